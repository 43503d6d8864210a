// The presets dock: construction, filter, layout, project keys and the
// preview machinery. The commands on single presets are in
// presets_commands.cpp, import, export, gallery and browser in
// presets_files.cpp.
#include "presets/presets_dock.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/exposure_label.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "presets/preset_group_box.h"
#include "presets/presets_host.h"
#include "platform/safe_file.h"

namespace {

// Set as the last part of construction and cleared in the destructor, so Instance() gives null
// until all tiles are loaded and again once the dock is gone.
HDRPresetsDockWidget* g_dock = nullptr;

// Prints the milliseconds since t and then moves t to now, so consecutive calls time each step on
// its own: with t at 1000 and the clock at 1250 it prints 250.0000, and the next call counts from
// 1250. The flush makes the line appear even if a later step ends the process.
void logStep(qint64& t, const char* text) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::printf("%11.4f%s\n", double(now - t), text);
    std::fflush(stdout);
    t = now;
}

// The key is compared literally with a preset's GetCategory(). The label is the untranslated
// source text, passed through tr() when the button is made. A height of 0 leaves the height to the
// layout.
struct SFilter {
    const char* key;
    const char* label;
    int height;
};

// Keys and labels of the filter buttons, in button order.
const SFilter kFilters[] = {
    {"", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Alle"), 20},
    {"user", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Benutzer"), 20},
    {"natural", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Natürlich"), 0},
    {"surreal", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Surreal"), 0},
    {"landscape", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Landschaft"), 0},
    {"architecture", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Architektur"), 0},
    {"portrait", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Portrait"), 0},
    {"artistic", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Künstlerisch"), 0},
    {"style", QT_TRANSLATE_NOOP("HDRPresetsDockWidget", "Stile"), 0},
};

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole string.
QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

}  // namespace

// The plain label is kept beside the visible text because UpdateFilterButtonTexts() rewrites that
// text with a count; building on text() instead would pile one count onto the next.
_QPushButton::_QPushButton(QWidget* parent, const QString& label, const QString& key)
    : QPushButton(label, parent), m_strKey(key), m_strLabel(label) {}

HDRPresetsDockWidget* HDRPresetsDockWidget::Instance() { return g_dock; }

// Follows the working directory at the time of each call, so a change of directory moves it. The
// trailing slash lets callers append a bare file name.
QString HDRPresetsDockWidget::SystemFolder() { return QDir::currentPath() + QStringLiteral("/settings/"); }

QString HDRPresetsDockWidget::UserFolder() const { return kfpresets::PresetsHost().UserFolder(); }

// Returns bare names sorted by name, and an empty list when the folder does not exist. The sorting
// decides the order in which tiles are created and shown, which is why moving a preset swaps file
// names.
QStringList HDRPresetsDockWidget::presetFiles(const QString& folder, const QStringList& filters) const {
    return QDir(folder).entryList(filters, QDir::Files, QDir::Name);
}

// The order matters: the filter widget and the tile grid must exist before the first
// CreatePresetGroupBox(), which parents tiles to the grid's widget, and the filter buttons can
// only be enabled and counted once all tiles are loaded.
HDRPresetsDockWidget::HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags) {
    qint64 t = QDateTime::currentMSecsSinceEpoch();
    // A repeating timer, because a tick that finds the run lock taken does nothing and relies on
    // the next one.
    m_PreviewTimer.setSingleShot(false);

    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setContentsMargins(5, 11, 5, 11);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(
        QStringLiteral("QScrollArea { background-color: transparent; border: 0px solid #STYLE_MAINCOLOR-2; }"),
        0x7fffffff));
    setMinimumHeight(300);

    CreateFilterWidget();
    m_pContentLayout->addWidget(m_pFilterWidget);
    m_pTilesArea = new QScrollArea(this);
    m_pTilesArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTilesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Turns off Qt's own scroll bar menu; with this policy a right click is left to the parent
    // widget.
    m_pTilesArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTilesArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* tiles = new QWidget();
    m_pTilesGrid = new QGridLayout(tiles);
    m_pTilesGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps the tile widget at the grid's size hint, so it grows and shrinks with the tiles shown
    // and the scroll range follows.
    m_pTilesGrid->setSizeConstraint(QLayout::SetFixedSize);
    m_pTilesGrid->setContentsMargins(2, 2, 2, 2);
    m_pTilesGrid->setSpacing(5);
    m_pTilesArea->setWidget(tiles);
    m_pContentLayout->addWidget(m_pTilesArea);

    // System presets: the program cannot work without them.
    const QStringList system =
        presetFiles(SystemFolder(), {QStringLiteral("keenframepp_v%1_*.ini").arg(2)});
    logStep(t, " ms - System getPresetsFromFolder");
    if (system.isEmpty()) {
        GUI::Dialogs().Notice(nullptr, tr("Critical error"), tr("No post-processing presets found! Please reinstall..."),
                              QStringLiteral("OK"), QMessageBox::Critical);
        // Ends the process without unwinding the stack: the constructor never gets further, and
        // the dock is not published through g_dock.
        std::exit(-1);
    }
    // System tiles are created as not editable, so deleting one takes away the tile but leaves its
    // file. They come first in the tile list, followed by add-on and user tiles, and saved
    // selection indexes refer to that order.
    for (const QString& f : system) CreatePresetGroupBox(SystemFolder() + f, false);
    logStep(t, " ms - System CreatePresetGroupBoxes");

    const kfpresets::IPresetsHost& host = kfpresets::PresetsHost();
    for (int i = 0; i < 128; ++i) {
        const QString prefix = host.GetAddonPresets(i);
        // An empty prefix has to be skipped: the pattern would shrink to *.ini and load every
        // preset in the add-on folder for this slot.
        if (!host.IsAddonActive(i) || prefix.isEmpty()) continue;
        const QString folder = UserFolder() + QStringLiteral("Addons/settings/");
        const QStringList addon = presetFiles(folder, {prefix + QStringLiteral("*.ini")});
        logStep(t, " ms - Addon getPresetsFromFolder");
        for (const QString& f : addon) CreatePresetGroupBox(folder + f, true);
        logStep(t, " ms - Addon CreatePresetGroupBoxes");
    }

    // The same name pattern that createNewPresetFilePath() hands out. Its numbers are padded to
    // six digits, so sorting by name equals sorting by number (000009 before 000010) and a new
    // preset keeps its place at the end after a restart.
    const QStringList user = presetFiles(UserFolder(), {QStringLiteral("keenframepp_vu_*.ini")});
    logStep(t, " ms - User getPresetsFromFolder");
    for (const QString& f : user) CreatePresetGroupBox(UserFolder() + f, true);
    logStep(t, " ms - User CreatePresetGroupBoxes");

    // The main window's slots of the same signatures apply the presets.
    if (parent) {
        // The parent is known only as a QWidget, so its slots are looked up by signature at run
        // time. indexOfSlot() gives -1 for a missing one, and a parent may therefore offer both
        // forms, one or neither without a failing connect.
        const QMetaObject* mo = parent->metaObject();
        if (mo->indexOfSlot("updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*)") >= 0)
            connect(this, SIGNAL(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*)), parent,
                    SLOT(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*)));
        if (mo->indexOfSlot("updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*,bool)") >= 0)
            connect(this, SIGNAL(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*,bool)), parent,
                    SLOT(updatePostProcessing(CPostProcessing*,HDRPresetGroupBox*,bool)));
    }
    connect(&m_PreviewTimer, &QTimer::timeout, this, &HDRPresetsDockWidget::createOnePreview);
    logStep(t, " ms - Connect");
    logStep(t, " ms - FillFilterTagComboBoxFromPresets");
    // Published only now, so code that reaches the dock through Instance() or the pipeline never
    // meets a half-filled tile list.
    g_dock = this;
    kfpipeline::SetPresetsDock(this);

    resetLabelHighlights();
    logStep(t, " ms - resetLabelHighlights");
    EnableFilterButtons();
    logStep(t, " ms - EnableFilterButtons");
    setAllVisibleStates();
    logStep(t, " ms - ActivateFirstPresetInCategory");
}

// Each global pointer is cleared only if it still points here; a dock that has registered itself
// since then stays registered.
HDRPresetsDockWidget::~HDRPresetsDockWidget() {
    m_PreviewTimer.stop();
    if (kfpipeline::PresetsDock() == this) kfpipeline::SetPresetsDock(nullptr);
    if (g_dock == this) g_dock = nullptr;
}

// Lays the buttons out in rows of two by starting a new row at each even index. The nine filters
// give five rows, the last holding the button with index 8 alone.
void HDRPresetsDockWidget::CreateFilterWidget() {
    m_pFilterWidget = new QWidget(this);
    auto* column = new QVBoxLayout(m_pFilterWidget);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(2);
    column->setSizeConstraint(QLayout::SetFixedSize);
    QHBoxLayout* row = nullptr;
    int i = 0;
    for (const SFilter& f : kFilters) {
        if (i % 2 == 0) {
            row = new QHBoxLayout();
            column->addLayout(row);
        }
        AddFilterButton(m_pFilterWidget, tr(f.label), QString::fromLatin1(f.key), f.height);
        row->addWidget(m_vFilterButtons.last());
        ++i;
    }
}

void HDRPresetsDockWidget::AddFilterButton(QWidget* parent, const QString& label, const QString& key, int height) {
    auto* b = new _QPushButton(parent, label, key);
    b->setFixedWidth(126);
    b->setCheckable(true);
    // Only the first button added starts checked, since the list is still empty then. This must
    // stay ahead of the append below, or no filter would be active at the start.
    b->setChecked(m_vFilterButtons.isEmpty());
    if (MP_UI_GetVerbose()) std::printf(" Create Preset Category: %s\n", label.toLocal8Bit().constData());
    if (height > 0) b->setFixedHeight(height);
    // clicked comes from the user or from click(), not from setChecked(), so Load() can restore
    // the checked states without switching filters once per button.
    connect(b, &QPushButton::clicked, this, qOverload<>(&HDRPresetsDockWidget::filterButtonClicked));
    m_vFilterLabels.append(label);
    m_vFilterButtons.append(b);
}

// The new tile belongs to the grid's widget, goes to the end of the list and stays hidden until
// ArrangePresetGroupBoxes() puts it in the grid. Callers that add a tile later must refresh the
// filter buttons and the arrangement themselves, as showNewUserPreset() does.
HDRPresetGroupBox* HDRPresetsDockWidget::CreatePresetGroupBox(const QString& path, bool editable) {
    auto* tile = new HDRPresetGroupBox(m_pTilesArea->widget(), editable);
    tile->setToolTip(QStringLiteral("<H4><p>") + tr("tooltip Preset Groupbox") + QStringLiteral("</p></H4><p></p>"));
    tile->SetPresetFile(path);
    // Direct connections run in the order they were made: the preset is applied first, then the
    // highlights of all tiles, the clicked one included, are cleared.
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::labelClicked);
    connect(tile, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked), this,
            &HDRPresetsDockWidget::resetLabelHighlights);
    connect(tile, &HDRPresetGroupBox::copyPresetClicked, this, &HDRPresetsDockWidget::copyPresetClicked);
    connect(tile, &HDRPresetGroupBox::deletePresetClicked, this, &HDRPresetsDockWidget::deletePresetClicked);
    connect(tile, &HDRPresetGroupBox::movePresetUpClicked, this, &HDRPresetsDockWidget::movePresetUpClicked);
    connect(tile, &HDRPresetGroupBox::movePresetDownClicked, this, &HDRPresetsDockWidget::movePresetDownClicked);
    // Later tiles take the first tile's size hint, which gives a uniform grid;
    // ArrangePresetGroupBoxes() counts its columns from that one width.
    if (!m_vPresetGroupBoxes.isEmpty()) tile->setFixedSize(m_vPresetGroupBoxes.first()->sizeHint());
    tile->hide();
    m_vPresetGroupBoxes.append(tile);
    return tile;
}

// ---- selection and filter ----

void HDRPresetsDockWidget::labelClicked(HDRPresetGroupBox* tile) {
    if (tile) emit updatePostProcessing(tile->GetPostProcessing(), tile);
}

void HDRPresetsDockWidget::resetLabelHighlights() {
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) t->SetSelected(false);
}

// The calculated mark tells RecalculatePresets() which tile to select again, so it is cleared on
// all tiles before another preset becomes the active one.
void HDRPresetsDockWidget::resetCalculatedStates() {
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) t->m_bCalculated = false;
}

void HDRPresetsDockWidget::SetTileCalculated(HDRPresetGroupBox* tile, bool calculated) {
    // contains() compares addresses only, so a pointer to a tile that has left the list is ignored
    // without being dereferenced.
    if (tile && m_vPresetGroupBoxes.contains(tile)) tile->m_bCalculated = calculated;
}

void HDRPresetsDockWidget::EnableTileButtons(HDRPresetGroupBox* tile) {
    if (tile && m_vPresetGroupBoxes.contains(tile)) tile->SetModified(true);
}

QSize HDRPresetsDockWidget::TileLabelSize(HDRPresetGroupBox* tile) const {
    return tile ? tile->GetLabel()->size() : QSize();
}

void HDRPresetsDockWidget::SetTilePixmap(HDRPresetGroupBox* tile, const QPixmap& pixmap) {
    if (tile) tile->SetPreviewPixmap(pixmap);
}

HDRPresetGroupBox* HDRPresetsDockWidget::GetSelectedPresetGroupBox() const {
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
        if (t->IsSelected()) return t;
    return nullptr;
}

HDRPresetGroupBox* HDRPresetsDockWidget::GetPresetGroupBox(int index) const {
    return index >= 0 && index < m_vPresetGroupBoxes.size() ? m_vPresetGroupBoxes[index] : nullptr;
}

void HDRPresetsDockWidget::favouritePresetClicked(HDRPresetGroupBox*) { EnableFilterButtons(); }

void HDRPresetsDockWidget::combineButtonClicked() {
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetCombinerOpened"), 1);
    emit combineClicked();
}

void HDRPresetsDockWidget::updateSearchFilterList() { setAllVisibleStates(); }

// Starts at 1 because button 0 shows all presets and is never disabled here. A button can become
// disabled while it is still checked; deletePresetClicked() and Load() handle that for the user
// filter by going back to button 0.
void HDRPresetsDockWidget::EnableFilterButtons() {
    for (int b = 1; b < m_vFilterButtons.size(); ++b) {
        bool any = false;
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (!t->m_bLoadFailed && t->GetPostProcessing()->GetCategory() == m_vFilterButtons[b]->m_strKey) {
                any = true;
                break;
            }
        m_vFilterButtons[b]->setEnabled(any);
    }
    UpdateFilterButtonTexts();
}

// Tiles that failed to load are not counted. Twelve presets in a category turn "Surreal" into
// "Surreal: 12", while a count of zero restores the bare label.
void HDRPresetsDockWidget::UpdateFilterButtonTexts() {
    for (int b = 0; b < m_vFilterButtons.size(); ++b) {
        int count = 0;
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (!t->m_bLoadFailed && (b == 0 || t->GetPostProcessing()->GetCategory() == m_vFilterButtons[b]->m_strKey))
                ++count;
        _QPushButton* button = m_vFilterButtons[b];
        button->setText(count > 0 ? button->m_strLabel + QStringLiteral(": %1").arg(count) : button->m_strLabel);
    }
}

// Decides for each tile whether the filter lets it through. Button 0 passes every tile that
// loaded; otherwise a tile passes if any checked button has its category, so several checked
// buttons add up and none checked shows nothing.
void HDRPresetsDockWidget::setAllVisibleStates() {
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) t->hide();
    const bool all = !m_vFilterButtons.isEmpty() && m_vFilterButtons[0]->isChecked();
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
        bool pass = !t->m_bLoadFailed;
        if (pass && !all) {
            pass = false;
            for (int b = 1; b < m_vFilterButtons.size(); ++b)
                if (m_vFilterButtons[b]->isChecked() &&
                    m_vFilterButtons[b]->m_strKey == t->GetPostProcessing()->GetCategory())
                    pass = true;
        }
        t->m_bVisibleState = pass;
    }
    // While this flag is set the call only fills in the visible states, clears the flag and leaves
    // all tiles hidden; a later call or a resize arranges them.
    if (m_bFirstVisibleStates) {
        m_bFirstVisibleStates = false;
        return;
    }
    ArrangePresetGroupBoxes();
}

void HDRPresetsDockWidget::filterButtonClicked() {
    // sender() is null when the slot was not called through a signal. The overload below then only
    // refreshes the view.
    filterButtonClicked(qobject_cast<_QPushButton*>(sender()));
}

void HDRPresetsDockWidget::filterButtonClicked(_QPushButton* button) {
    if (button) {
        // A click has already toggled the button, so its state is set again here: exactly the
        // clicked button ends up checked, even when it was checked before.
        for (_QPushButton* b : m_vFilterButtons) b->setChecked(b == button);
    }
    setAllVisibleStates();
    // A null button means refresh only: the checked states stay and no preset is applied. Load()
    // relies on this to show the restored filters without starting a run.
    if (!button) return;
    HDRPresetGroupBox* selected = GetSelectedPresetGroupBox();
    // The selection survives a filter change if its tile is still shown. Otherwise the first
    // visible preset is applied, so the active preset is one the user can see.
    if (!selected || !selected->m_bVisibleState) ActivateFirstPresetInCategory();
    else ScrollToSelectedPreset();
}

QString HDRPresetsDockWidget::GetCheckedFilterLabel() const {
    QString label;
    for (_QPushButton* b : m_vFilterButtons)
        if (b->isChecked()) label = b->m_strLabel;
    return label;
}

void HDRPresetsDockWidget::ActivateFirstPresetInCategory() {
    // showNewUserPreset() clears m_bActivate around its click on the user filter; without that,
    // the switch would apply the first user preset.
    if (!m_bActivate || m_vPresetGroupBoxes.isEmpty()) return;
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
        if (!t->m_bVisibleState) continue;
        resetCalculatedStates();
        resetLabelHighlights();
        t->SetSelected(true);
        emit updatePostProcessing(t->GetPostProcessing(), t);
        ScrollToSelectedPreset();
        return;
    }
}

void HDRPresetsDockWidget::ScrollToSelectedPreset() {
    if (m_vPresetGroupBoxes.isEmpty()) return;
    // Falls back to the first tile when no visible tile is selected, so the call always has a
    // target.
    HDRPresetGroupBox* target = m_vPresetGroupBoxes.first();
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
        if (t->m_bVisibleState && t->IsSelected()) {
            target = t;
            break;
        }
    m_pTilesArea->ensureWidgetVisible(target, 50, 50);
}

void HDRPresetsDockWidget::ScrollToEnd() {
    m_pTilesArea->verticalScrollBar()->setValue(m_pTilesArea->verticalScrollBar()->maximum());
    m_pTilesArea->horizontalScrollBar()->setValue(m_pTilesArea->horizontalScrollBar()->maximum());
}

void HDRPresetsDockWidget::ArrangePresetGroupBoxes() {
    // A filled tile list also means that the filter widget and the grid exist, as both are built
    // before the first tile. The return thus covers resize events that arrive early in
    // construction.
    if (m_vPresetGroupBoxes.isEmpty()) return;
    const int W = width(), H = height();
    const int T = m_vPresetGroupBoxes.first()->sizeHint().width();
    const int F = m_pFilterWidget->sizeHint().height();
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) m_pTilesGrid->removeWidget(t);
    if (isFloating()) {
        QVector<HDRPresetGroupBox*> shown;
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (t->m_bVisibleState) shown.append(t);
        // Floating, tiles fill rows from left to right. With W = 600 and T = 135 there are 600 /
        // 143 = 4 columns, and tile k = 5 lands in row 1, column 1. The minimum of 1 keeps a
        // narrow window from dividing by zero below.
        const int columns = std::max(1, W / (T + 8));
        for (int k = 0; k < shown.size(); ++k) {
            m_pTilesGrid->addWidget(shown[k], k / columns, k % columns);
            shown[k]->show();
        }
    } else {
        int row = 0;
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (t->m_bVisibleState) {
                m_pTilesGrid->addWidget(t, row++, 0);
                t->show();
            }
    }
    if (W - 12 > 0) m_pTilesArea->setFixedWidth(W - 12);
    // The tile area gets what the filter widget leaves over: H = 800 and F = 150 give 595 docked
    // and 620 floating. Results of zero or less are dropped and the former height stays.
    const int h = H - F - (isFloating() ? 30 : 55);
    if (h > 0) m_pTilesArea->setFixedHeight(h);
}

void HDRPresetsDockWidget::getInfoText(QString& text) {
    text = tr("HDRPresetsDockWidget keenframe") + QStringLiteral("</br>");
    m_strInfoText = text;
}

void HDRPresetsDockWidget::showEvent(QShowEvent* event) {
    if (isFloating()) {
        setMinimumWidth(282);
        // Qt's largest widget size. It lifts the upper limit that setFixedWidth() set while the
        // dock was docked; without it a floating dock could not be widened.
        setMaximumWidth(16777215);
    } else {
        setFixedWidth(282);
    }
    m_pContentWidget->adjustSize();
    QDockWidget::showEvent(event);
}

void HDRPresetsDockWidget::resizeEvent(QResizeEvent* event) {
    HDRDockWidget::resizeEvent(event);
    ArrangePresetGroupBoxes();
}

QMenu* HDRPresetsDockWidget::CreateContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addAction(GUI::ThemeIcon(QStringLiteral("PresetCombine")), tr("Kombinieren…"), this,
                    &HDRPresetsDockWidget::combineButtonClicked);
    menu->addAction(tr("Importieren…"), this, &HDRPresetsDockWidget::importButtonClicked);
    menu->addAction(tr("Exportieren…"), this, &HDRPresetsDockWidget::exportButtonClicked);
    menu->addSeparator();
    menu->addAction(tr("Galerie erzeugen…"), this, &HDRPresetsDockWidget::galleryButtonClicked);
    menu->addAction(tr("Voreinstellungen durchsuchen…"), this, &HDRPresetsDockWidget::presetBrowserButtonClicked);
    return menu;
}

void HDRPresetsDockWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    // popup() returns at once, so the menu must outlive this function; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// Only hands the values to each tile's stack. No preview run is started and no tile is marked as
// modified here; the two setters below work the same way.
void HDRPresetsDockWidget::SetGreyScaleForAll(float hue, float intensity) {
    for (int i = m_vPresetGroupBoxes.size() - 1; i >= 0; --i) {
        m_vPresetGroupBoxes[i]->GetPostProcessing()->SetGreyScaleHue(hue);
        m_vPresetGroupBoxes[i]->GetPostProcessing()->SetGreyScaleIntensity(intensity);
    }
}

void HDRPresetsDockWidget::SetFilmTypeForAll(int filmType) {
    for (int i = m_vPresetGroupBoxes.size() - 1; i >= 0; --i)
        m_vPresetGroupBoxes[i]->GetPostProcessing()->SetFilmType(filmType);
}

void HDRPresetsDockWidget::SetStructureForAll(int type, float f1, float f2, float f3, float f4, float f5, bool flag,
                                              int i1, int i2, int i3, int i4) {
    for (int i = m_vPresetGroupBoxes.size() - 1; i >= 0; --i)
        m_vPresetGroupBoxes[i]->GetPostProcessing()->SetStructure(type, f1, f2, f3, f4, f5, flag, i1, i2, i3, i4);
}

// The timer goes first, otherwise later ticks could fill the cleared tiles again. The preview
// marks stay as they are; RecalculatePresets() resets them.
void HDRPresetsDockWidget::ClearPreviews() {
    m_PreviewTimer.stop();
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) t->ClearPreview();
}

void HDRPresetsDockWidget::ReloadAllPresets() {
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
        // The result of the load feeds the filter: a tile that fails here drops out of view with
        // the next setAllVisibleStates(), and one that loads again can return.
        t->m_bLoadFailed = !t->GetPostProcessing()->LoadPreset();
        t->SetModified(false);
    }
}

// ---- project ----

void HDRPresetsDockWidget::Save(QSettings* settings, const QString& dataFolder) {
    // Stays -1 when nothing is selected; with several selected tiles the last one counts.
    int selected = -1;
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
        if (m_vPresetGroupBoxes[i]->IsSelected()) selected = i;
    settings->setValue(QStringLiteral("PresetsDock/Selected"), selected);
    settings->setValue(QStringLiteral("PresetsDock/ScrollVerPos"), m_pTilesArea->verticalScrollBar()->value());
    settings->setValue(QStringLiteral("PresetsDock/ScrollHorPos"), m_pTilesArea->horizontalScrollBar()->value());
    for (int b = 0; b < m_vFilterButtons.size(); ++b)
        settings->setValue(QStringLiteral("Filter/Button%1").arg(b), m_vFilterButtons[b]->isChecked());
    // Only the preset files this dock writes are replaced: the data folder
    // also holds the files of the other project participants.
    QDir data(dataFolder);
    const QStringList old = data.entryList({QStringLiteral("keenframepp_v2_*.ini"),
                                            QStringLiteral("keenframepp_vu_*.ini"), QStringLiteral("*_va_*.ini")},
                                           QDir::Files);
    // Files of an earlier save have to go, because Load() would otherwise bring back changes to
    // presets that are no longer modified.
    for (const QString& f : old) data.remove(f);
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
        if (!t->IsModified()) continue;
        CPostProcessing* p = t->GetPostProcessing();
        // Only modified presets are written, each under its own file name, since Load() uses that
        // name to find the tile again.
        p->SavePresetAs(dataFolder + QLatin1Char('/') + fileNameOf(p->GetFilePath()), false);
    }
}

void HDRPresetsDockWidget::Load(QSettings* settings, const QString& dataFolder) {
    const int s = settings->value(QStringLiteral("PresetsDock/Selected"), 0).toInt();
    // The saved index sets the calculated mark and not the selection; RecalculatePresets() turns
    // it into the highlight. With -1 no tile matches, and that method picks the first visible one.
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i) m_vPresetGroupBoxes[i]->m_bCalculated = (i == s);
    resetLabelHighlights();
    // Kept until the end of the next RecalculatePresets(), which applies both positions once and
    // sets them back to -1.
    m_iPendingScrollVer = settings->value(QStringLiteral("PresetsDock/ScrollVerPos"), 0).toInt();
    m_iPendingScrollHor = settings->value(QStringLiteral("PresetsDock/ScrollHorPos"), 0).toInt();

    const QStringList files =
        presetFiles(dataFolder, {QStringLiteral("keenframepp_v%1_*.ini").arg(2), QStringLiteral("keenframepp_vu_*.ini"),
                                 QStringLiteral("*_va_*.ini")});
    for (const QString& n : files) {
        const QString path = dataFolder + QLatin1Char('/') + n;
        // A file without the key yields 0.
        const int stamp =
            kf::platform::CBoundedSettings(path).settings().value(QStringLiteral("TimeStamp")).toInt();
        HDRPresetGroupBox* found = nullptr;
        // The file name decides how a tile is found: user presets by name and then by time stamp,
        // _va_ files by time stamp among all tiles, and the rest by name among tiles that are not
        // user presets. A file without a matching tile is skipped.
        if (n.contains(QLatin1String("_vu_"))) {
            // Time stamps need not be unique: the file name decides first.
            for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
                if (t->m_bUserPreset && fileNameOf(t->GetPostProcessing()->GetFilePath()) == n) {
                    found = t;
                    break;
                }
            if (!found)
                for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
                    if (t->m_bUserPreset && t->GetPostProcessing()->m_iTimeStamp == stamp) {
                        found = t;
                        break;
                    }
        } else if (n.contains(QLatin1String("_va_"))) {
            for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
                if (t->GetPostProcessing()->m_iTimeStamp == stamp) {
                    found = t;
                    break;
                }
        } else {
            for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
                if (!t->m_bUserPreset && fileNameOf(t->GetPostProcessing()->GetFilePath()) == n) {
                    found = t;
                    break;
                }
        }
        if (!found) continue;
        CPostProcessing* p = found->GetPostProcessing();
        const QString previous = p->GetFilePath();
        // The path points to the project's copy only while it is read. Putting the old path back
        // makes later saves go to the preset's own file again. The tile is then marked as
        // modified, so the next project save includes it.
        p->SetFilePath(path);
        p->LoadPreset();
        p->SetFilePath(previous);
        found->SetModified(true);
    }
    for (int b = 0; b < m_vFilterButtons.size(); ++b)
        m_vFilterButtons[b]->setChecked(settings->value(QStringLiteral("Filter/Button%1").arg(b), false).toBool());
    EnableFilterButtons();
    // The project may have been saved with user presets that are absent here. Rather than an empty
    // list under a disabled button, all presets are shown.
    if (m_vFilterButtons.size() > 1 && !m_vFilterButtons[1]->isEnabled() && m_vFilterButtons[1]->isChecked()) {
        m_vFilterButtons[0]->setChecked(true);
        m_vFilterButtons[1]->setChecked(false);
    }
    filterButtonClicked(nullptr);
}

// ---- preview machinery ----

void HDRPresetsDockWidget::StopTileTimer() { m_PreviewTimer.stop(); }

void HDRPresetsDockWidget::StartTileTimer(int intervalMs) { m_PreviewTimer.start(intervalMs); }

void HDRPresetsDockWidget::PausePreviews() { kfpipeline::PauseTileRefresh(); }

void HDRPresetsDockWidget::scheduleRefresh() { kfpipeline::ResumeTileRefresh(); }

// Waits up to two seconds for a run to end and then returns either way. The lock is released at
// once, so the caller neither holds it nor learns whether the run has finished.
void HDRPresetsDockWidget::waitForRunLock() {
    if (kfpipeline::RunMutex().tryLock(2000)) kfpipeline::RunMutex().unlock();
}

// Called within a tick, this only notes the request and returns while that preview is still being
// worked on; createOnePreview() then does not restart the timer and stops it at its end.
void HDRPresetsDockWidget::StopPreviewTimer() {
    m_PreviewTimer.stop();
    if (m_iRunningPreview > 0) {
        // Reached through event processing inside a tick: waiting here would
        // wait for ourselves. The tick stops the timer when it returns.
        m_bStopRequested = true;
        return;
    }
    // A run on another thread (batch) may hold the lock; it ends on its own.
    waitForRunLock();
}

// Mode 0 runs every preview before returning. Any other mode runs only the selected tile now and
// leaves the rest to timer ticks. Both then emit a last update with false for the selected tile.
void HDRPresetsDockWidget::RecalculatePresets(int mode) {
    const bool timerDriven = mode != 0;
    StopPreviewTimer();
    if (m_vPresetGroupBoxes.isEmpty()) return;
    bool any = false;
    // Tiles marked as calculated are highlighted again; if there are none, the first visible tile
    // takes their place.
    for (int i = m_vPresetGroupBoxes.size() - 1; i >= 0; --i)
        if (m_vPresetGroupBoxes[i]->m_bCalculated) {
            m_vPresetGroupBoxes[i]->SetSelected(true);
            any = true;
        }
    if (!any)
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
            if (t->m_bVisibleState) {
                t->SetSelected(true);
                break;
            }
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) t->m_bPreviewCalculated = false;
    // The last selected tile wins. Index 0 is a valid fallback because an empty list has already
    // returned.
    int s = 0;
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
        if (m_vPresetGroupBoxes[i]->IsSelected()) s = i;
    if (!timerDriven) {
        for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
            emit updatePostProcessing(t->GetPostProcessing(), t, true);
            t->m_bPreviewCalculated = true;
        }
    } else {
        HDRPresetGroupBox* t = m_vPresetGroupBoxes[s];
        emit updatePostProcessing(t->GetPostProcessing(), t, true);
        t->m_bPreviewCalculated = true;
    }
    // value() gives null for an index out of range, which covers a tile list that a slot shortened
    // during the updates above.
    HDRPresetGroupBox* selected = m_vPresetGroupBoxes.value(s);
    if (selected) emit updatePostProcessing(selected->GetPostProcessing(), selected, false);
    // While refreshing is paused the timer stays off and the remaining tiles keep their unfinished
    // mark.
    if (timerDriven && kfpipeline::TileRefreshPauseCount() == 0) m_PreviewTimer.start(kfpipeline::kTileTimerIntervalMs);
    if (m_iPendingScrollVer >= 0) {
        m_pTilesArea->verticalScrollBar()->setValue(m_iPendingScrollVer);
        m_iPendingScrollVer = -1;
    }
    if (m_iPendingScrollHor >= 0) {
        m_pTilesArea->horizontalScrollBar()->setValue(m_iPendingScrollHor);
        m_iPendingScrollHor = -1;
    }
}

void HDRPresetsDockWidget::createOnePreview() {
    // Ticks never overlap: one reached through event processing inside a
    // running tick does nothing.
    if (m_iRunningPreview > 0 || kfpipeline::TileRefreshPauseCount() > 0) return;
    // A run elsewhere (batch, main run) holds the lock: skip this tick, the
    // timer tries again.
    kfpipeline::CRunGuard guard(kfpipeline::CRunGuard::TryOnly);
    if (!guard.owns()) return;
    // Raised only once the lock is held, so StopPreviewTimer() can tell a stop from inside this
    // tick from a run elsewhere.
    ++m_iRunningPreview;
    // A hidden dock calculates nothing, but the timer goes on and the work resumes when the dock
    // is shown.
    if (isVisible()) {
        QString key;
        for (int b = 1; b < m_vFilterButtons.size(); ++b)
            if (m_vFilterButtons[b]->isChecked()) {
                key = m_vFilterButtons[b]->m_strKey;
                break;
            }
        // Two passes, each doing at most one tile: the first prefers the checked filter's
        // category, the second takes the first unfinished tile of any category. With the user
        // filter on, a tick does one user preset and one other unfinished preset. If button 0 is
        // checked the key is empty and both passes take the next tile in line.
        for (int pass = 0; pass < 2; ++pass) {
            const QString k = pass == 0 ? key : QString();
            for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
                if (t->m_bPreviewCalculated) continue;
                if (!k.isEmpty() && t->GetPostProcessing()->GetCategory() != k) continue;
                t->CalculatePreview();
                // Set whatever CalculatePreview() returned, so a tile with nothing to run on does
                // not hold up those behind it.
                t->m_bPreviewCalculated = true;
                // Starting a running timer begins its interval anew, so the pause counts from the
                // end of this preview. After a stop request it must not be started again.
                if (!m_bStopRequested) m_PreviewTimer.start(kfpipeline::kTileTimerIntervalMs);
                break;
            }
        }
    }
    --m_iRunningPreview;
    // Carries out the stop that StopPreviewTimer() could only note during this tick, and clears
    // the request for the next start.
    if (m_bStopRequested) {
        m_PreviewTimer.stop();
        m_bStopRequested = false;
    }
}
