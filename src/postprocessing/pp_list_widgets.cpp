/*
 * Runs the context menus of the post-processing lists and tracks reordering in the stack list. On
 * a context request a list stores the item under the cursor in m_pContextItem and fills a
 * temporary menu with actions that it keeps for its own lifetime. Choosing an action calls
 * contextClick(), which compares sender() with those actions to pick the response. The stack list
 * changes check states and row order itself and passes its other commands on as signals. A reorder
 * must run as snapshot, move, RecordStackOrder(), so that g_vStackDropOrder is already filled when
 * orderChanged() goes out.
 */
#include "postprocessing/pp_list_widgets.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <memory>

#include "gui/icons.h"
#include "postprocessing/postprocessing_dock.h"

QList<int> g_vStackDropOrder;

namespace {
// The owner becomes the Qt parent and deletes the action, so menus that show it only borrow it. A
// null icon leaves the action without one.
QAction* makeAction(QWidget* owner, const QString& text, const char* icon) {
    auto* a = new QAction(text, owner);
    if (icon) a->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    return a;
}
}  // namespace

// ---- tone-mapping list ----

HDRTonemappingListWidget::HDRTonemappingListWidget(QWidget* parent) : QListWidget(parent) {
    m_pAddAct = makeAction(this, tr("hinzufügen"), "KontextMenuTMadd");
    // contextClick() is virtual, so in a derived list this connection reaches the override. A
    // derived class must therefore handle m_pAddAct itself and not connect it again, or one click
    // would emit contextItemAdd() twice.
    connect(m_pAddAct, &QAction::triggered, this, &HDRTonemappingListWidget::contextClick);
}

void HDRTonemappingListWidget::contextClick() {
    // sender() is set only while a signal is calling the slot; a direct call matches no action and
    // emits nothing.
    if (sender() == m_pAddAct) emit contextItemAdd(m_pContextItem);
}

QMenu* HDRTonemappingListWidget::BuildContextMenu(const QPoint& pos) {
    // Stored before the menu opens because contextClick() reads it later. Over empty space it
    // becomes null, which also drops the item of the previous request.
    m_pContextItem = itemAt(pos);
    if (!m_pContextItem) return nullptr;
    auto* menu = new QMenu(this);
    menu->addAction(m_pAddAct);
    return menu;
}

void HDRTonemappingListWidget::contextMenuEvent(QContextMenuEvent* e) {
    // exec() blocks until the menu closes, so the menu outlives the handling of the chosen action
    // and is deleted on return. The actions survive, as the list is their parent.
    std::unique_ptr<QMenu> menu(BuildContextMenu(e->pos()));
    if (menu) menu->exec(e->globalPos());
    QAbstractScrollArea::contextMenuEvent(e);
}

// ---- list of the other operators ----

HDRPostProcessListWidget::HDRPostProcessListWidget(HDRPostProcessingDockWidget* dock)
    : HDRTonemappingListWidget(dock), m_pDock(dock) {
    m_pFilterAllAct = makeAction(this, tr("m_pFilterAllAct"), "FilterListAllActive");
    // No icon yet: for the actions in its row table, BuildContextMenu() chooses one from the
    // button state at the time the menu opens.
    m_pFilterEnhanceAct = makeAction(this, tr("m_pFilterEnhanceAct"), nullptr);
    m_pFilterGeometryAct = makeAction(this, tr("m_pFilterGeometryAct"), nullptr);
    m_pFilterExposureAct = makeAction(this, tr("m_pFilterExposureAct"), nullptr);
    m_pFilterColorizeAct = makeAction(this, tr("m_pFilterColorizeAct"), nullptr);
    m_pFilterSmoothAct = makeAction(this, tr("m_pFilterSmoothAct"), nullptr);
    m_pFilterArtisticAct = makeAction(this, tr("m_pFilterArtisticAct"), nullptr);
    m_pFilterMaskAct = makeAction(this, tr("m_pFilterMaskAct"), nullptr);
    m_pFilterPanoramaAct = makeAction(this, tr("m_pFilterPanoramaAct"), nullptr);
    m_pFilterNoneAct = makeAction(this, tr("m_pFilterNoneAct"), "FilterListAllInActive");
    for (QAction* a : {m_pFilterAllAct, m_pFilterEnhanceAct, m_pFilterGeometryAct, m_pFilterExposureAct,
                       m_pFilterColorizeAct, m_pFilterSmoothAct, m_pFilterArtisticAct, m_pFilterMaskAct,
                       m_pFilterPanoramaAct, m_pFilterNoneAct})
        connect(a, &QAction::triggered, this, &HDRPostProcessListWidget::contextClick);
}

void HDRPostProcessListWidget::contextClick() {
    QObject* s = sender();
    // The base version is not called from here, so the add action needs its own test.
    if (s == m_pAddAct) emit contextItemAdd(m_pContextItem);
    if (s == m_pFilterAllAct) emit contextFilterAll();
    else if (s == m_pFilterEnhanceAct) emit contextFilterEnhance();
    else if (s == m_pFilterGeometryAct) emit contextFilterGeometry();
    else if (s == m_pFilterExposureAct) emit contextFilterExposure();
    else if (s == m_pFilterColorizeAct) emit contextFilterColorize();
    else if (s == m_pFilterSmoothAct) emit contextFilterSmooth();
    else if (s == m_pFilterArtisticAct) emit contextFilterArtistic();
    else if (s == m_pFilterMaskAct) emit contextFilterMask();
    else if (s == m_pFilterPanoramaAct) emit contextFilterPanorama();
    else if (s == m_pFilterNoneAct) emit contextFilterNone();
}

QMenu* HDRPostProcessListWidget::BuildContextMenu(const QPoint& pos) {
    m_pContextItem = itemAt(pos);
    // Unlike the base version, this one returns a menu over empty space too, without the add
    // entry, because the filter entries need no item.
    auto* menu = new QMenu(this);
    if (m_pContextItem) {
        menu->addAction(m_pAddAct);
        menu->addSeparator();
    }
    menu->addAction(m_pFilterAllAct);
    menu->addAction(m_pFilterNoneAct);
    menu->addSeparator();
    struct SRow {
        QAction* action;
        QPushButton* button;
        const char* on;
        const char* off;
    };
    // Pairs each action with the dock button whose checked state it mirrors. The order of the rows
    // is the order in the menu. Without a dock the buttons are null and the inactive icons are
    // used.
    const SRow rows[] = {
        {m_pFilterMaskAct, m_pDock ? m_pDock->m_pFilterMaskButton : nullptr, "FilterListMaskActive",
         "FilterListMaskInActive"},
        {m_pFilterEnhanceAct, m_pDock ? m_pDock->m_pFilterEnhanceButton : nullptr, "FilterListEnhanceActive",
         "FilterListEnhanceInActive"},
        {m_pFilterGeometryAct, m_pDock ? m_pDock->m_pFilterGeometryButton : nullptr, "FilterListGeometryActive",
         "FilterListGeometryInActive"},
        {m_pFilterExposureAct, m_pDock ? m_pDock->m_pFilterExposureButton : nullptr, "FilterListLuminanceActive",
         "FilterListLuminanceInActive"},
        {m_pFilterColorizeAct, m_pDock ? m_pDock->m_pFilterColorizeButton : nullptr, "FilterListColorActive",
         "FilterListColorInActive"},
        {m_pFilterSmoothAct, m_pDock ? m_pDock->m_pFilterSmoothButton : nullptr, "FilterListSmoothActive",
         "FilterListSmoothInActive"},
        {m_pFilterArtisticAct, m_pDock ? m_pDock->m_pFilterArtisticButton : nullptr, "FilterListArtisticActive",
         "FilterListArtisticInActive"},
    };
    for (const SRow& r : rows) {
        const bool on = r.button && r.button->isChecked();
        // Set on every build, since the actions persist between menus while the buttons may have
        // changed. With the mask button checked, for example, the first row shows
        // FilterListMaskActive.
        r.action->setIcon(GUI::ThemeIcon(QLatin1String(on ? r.on : r.off)));
        menu->addAction(r.action);
    }
    return menu;
}

// ---- stack list ----

_QListWidget::_QListWidget(QWidget* parent) : QListWidget(parent) {
    // The icon names give the state the item has when the action is offered, not the state the
    // click leads to.
    m_pActivateAct = makeAction(this, tr("aktivieren"), "KontextMenuInactive");
    m_pDeactivateAct = makeAction(this, tr("deaktivieren"), "KontextMenuActive");
    m_pFilterAllActivateAct = makeAction(this, tr("m_pFilterAllActivateAct"), "StacklistAllActive");
    m_pFilterAllToggleAct = makeAction(this, tr("m_pFilterAllToggleAct"), "StacklistUptothis");
    m_pFilterAllSingleAct = makeAction(this, tr("m_pFilterAllSingleAct"), "StacklistOnlythis");
    m_pFilterAllDeactivateAct = makeAction(this, tr("m_pFilterAllDeactivateAct"), "StacklistAllInActive");
    m_pCopyAct = makeAction(this, tr("kopieren"), "KontextMenuDuplicate");
    m_pResetAct = makeAction(this, tr("zurücksetzen"), "KontextMenuToDefault");
    m_pToTopAct = makeAction(this, tr("zum Listenanfang"), "KontextMenuTop");
    m_pToBottomAct = makeAction(this, tr("zum Listenende"), "KontextMenuBottom");
    m_pRemoveAct = makeAction(this, tr("entfernen"), "KontextMenuDelete");
    m_pRemoveAllAct = makeAction(this, tr("alle entfernen"), "KontextMenuDeleteAll");
    for (QAction* a : {m_pActivateAct, m_pDeactivateAct, m_pFilterAllActivateAct, m_pFilterAllToggleAct,
                       m_pFilterAllSingleAct, m_pFilterAllDeactivateAct, m_pCopyAct, m_pResetAct, m_pToTopAct,
                       m_pToBottomAct, m_pRemoveAct, m_pRemoveAllAct})
        connect(a, &QAction::triggered, this, &_QListWidget::contextClick);
}

std::vector<QListWidgetItem*> _QListWidget::TakeOrderSnapshot() const {
    std::vector<QListWidgetItem*> snapshot;
    snapshot.reserve(count());
    for (int i = 0; i < count(); ++i) snapshot.push_back(item(i));
    return snapshot;
}

// Compares pointers only and never dereferences the snapshot. For A, B, C, D with D moved to the
// top, the rows read D, A, B, C and the recorded order is 3, 0, 1, 2. An unmoved list records 0,
// 1, 2, 3 and emits nothing.
void _QListWidget::RecordStackOrder(std::vector<QListWidgetItem*> snapshot) {
    const int n = count();
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (i >= int(snapshot.size()) || snapshot[i] != item(i)) {
            changed = true;
            break;
        }
    }
    g_vStackDropOrder.clear();
    for (int i = 0; i < n; ++i) {
        QListWidgetItem* it = item(i);
        for (int j = 0; j < int(snapshot.size()); ++j) {
            if (snapshot[j] == it) {
                // Entries line up with rows only while every item was in the snapshot, because an
                // unknown item appends nothing.
                g_vStackDropOrder.append(j);
                break;
            }
        }
    }
    if (changed) emit orderChanged();
}

QMenu* _QListWidget::BuildContextMenu(const QPoint& pos) {
    m_pContextItem = itemAt(pos);
    auto* menu = new QMenu(this);
    if (m_pContextItem) {
        // A partially checked item counts as not checked and is offered activation.
        menu->addAction(m_pContextItem->checkState() == Qt::Checked ? m_pDeactivateAct : m_pActivateAct);
        menu->addSeparator();
    }
    menu->addAction(m_pFilterAllActivateAct);
    if (m_pContextItem) {
        menu->addAction(m_pFilterAllToggleAct);
        menu->addAction(m_pFilterAllSingleAct);
    }
    menu->addAction(m_pFilterAllDeactivateAct);
    menu->addSeparator();
    if (m_pContextItem) menu->addAction(m_pResetAct);
    return menu;
}

void _QListWidget::contextMenuEvent(QContextMenuEvent* e) {
    std::unique_ptr<QMenu> menu(BuildContextMenu(e->pos()));
    // Needs no null test, since this BuildContextMenu() returns a menu even over empty space.
    menu->exec(e->globalPos());
    QAbstractScrollArea::contextMenuEvent(e);
}

void _QListWidget::moveContextItem(bool toTop) {
    // row() gives -1 for an item that is not in this list; then nothing moves and the recorded
    // order stays as it was.
    const int from = m_pContextItem ? row(m_pContextItem) : -1;
    if (from < 0) return;
    std::vector<QListWidgetItem*> snapshot = TakeOrderSnapshot();
    // Keeps listeners of this list from seeing the half-done move and the change of current row.
    // The model is a separate object, so the view still updates.
    blockSignals(true);
    QListWidgetItem* it = takeItem(from);
    // Counted after takeItem(), which removes the item without deleting it. With four items, three
    // remain, and inserting at 3 makes it the last row.
    const int to = toTop ? 0 : count();
    insertItem(to, it);
    setCurrentRow(to);
    blockSignals(false);
    // Must follow the unblocking, or orderChanged() would be swallowed.
    RecordStackOrder(std::move(snapshot));
}

void _QListWidget::contextClick() {
    QObject* s = sender();
    if (s == m_pActivateAct) {
        // No signal of its own is emitted here; the change of check state is reported through
        // QListWidget's itemChanged().
        if (m_pContextItem) m_pContextItem->setCheckState(Qt::Checked);
    } else if (s == m_pDeactivateAct) {
        if (m_pContextItem) m_pContextItem->setCheckState(Qt::Unchecked);
    } else if (s == m_pFilterAllActivateAct) {
        emit contextFilterAllActivate();
    } else if (s == m_pFilterAllToggleAct) {
        // Carries no item; a receiver that needs the clicked one can read m_pContextItem.
        emit contextFilterAllToggle();
    } else if (s == m_pFilterAllSingleAct) {
        emit contextFilterAllSingle();
    } else if (s == m_pFilterAllDeactivateAct) {
        emit contextFilterAllDeactivate();
    } else if (s == m_pCopyAct) {
        emit itemContextCopyClicked(m_pContextItem);
    } else if (s == m_pResetAct) {
        emit itemContextResetClicked(m_pContextItem);
    } else if (s == m_pToTopAct) {
        moveContextItem(true);
    } else if (s == m_pToBottomAct) {
        moveContextItem(false);
    } else if (s == m_pRemoveAct) {
        emit itemContextRemoveClicked(m_pContextItem);
    } else if (s == m_pRemoveAllAct) {
        emit itemContextRemoveAllClicked();
    }
}

void _QListWidget::dropEvent(QDropEvent* e) {
    // Taken before the base class handles the drop, because that call rearranges the rows.
    std::vector<QListWidgetItem*> snapshot = TakeOrderSnapshot();
    QListWidget::dropEvent(e);
    RecordStackOrder(std::move(snapshot));
}

// ---- radar label ----

void _QRadarLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    // Sent on the press, not the release, and after the label has done its own handling.
    emit clicked();
}
