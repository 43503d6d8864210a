// The list classes, their menus and order records, the blend modes, the
// offer lists' filter, the editing modes and the radar; with screenshots.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>
#include <memory>
#include <set>

#include "gui/collapsible.h"
#include "gui/controls.h"
#include "gui/spin_boxes.h"
#include "gui/hdr_slider.h"
#include "gui/helper.h"
#include "postprocessing/pp_list_widgets.h"
#include "pp_dock_support.h"

using namespace kfpptest;

namespace {

// Separators come out as "-", so one list comparison checks a menu's entries, their order and
// their grouping together.
QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The item is created without a list; the caller has to add it to one, which then owns and deletes
// it. Setting a check state is what gives the row a check box at all.
QListWidgetItem* checkableItem(const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

TEST(PostProcessingLists, RecordStackOrderTable) {
    struct SCase {
        int from, to;
        // For each row after the move, the row it had before. Moving 3 to 0 turns 0 1 2 3 into 3 0
        // 1 2, so new row 0 came from old row 3.
        QList<int> order;
        int emitted;
    };
    const SCase cases[] = {
        {3, 0, {3, 0, 1, 2}, 1},  // the last of four to the top
        {0, 0, {0, 1, 2, 3}, 0},  // a drop that leaves everything in place
        {0, 3, {1, 2, 3, 0}, 1},
        {1, 2, {0, 2, 1, 3}, 1},
    };
    for (const SCase& c : cases) {
        _QListWidget list;
        for (int i = 0; i < 4; ++i) list.addItem(QString::number(i));
        QSignalSpy spy(&list, &_QListWidget::orderChanged);
        // Has to be taken before the move: RecordStackOrder is handed it afterwards and works out
        // from it where each row came from.
        auto snapshot = list.TakeOrderSnapshot();
        ASSERT_EQ(snapshot.size(), 4u);
        // takeItem gives the item up without deleting it, and the target row counts in the
        // shortened list. For 0 to 3 the rows left are 1 2 3, so inserting at 3 appends and gives
        // 1 2 3 0.
        QListWidgetItem* item = list.takeItem(c.from);
        list.insertItem(c.to, item);
        list.RecordStackOrder(snapshot);
        // The global order is rewritten even by a drop that moves nothing: the second case expects
        // 0 1 2 3 although the case before left 3 0 1 2 there. Just the signal is held back then.
        EXPECT_EQ(g_vStackDropOrder, c.order) << c.from << "->" << c.to;
        EXPECT_EQ(spy.count(), c.emitted);
    }
}

TEST(PostProcessingLists, StackListMenuFollowsTheClickPosition) {
    _QListWidget list;
    list.resize(230, 200);
    list.addItem(checkableItem(QStringLiteral("a"), true));
    list.addItem(checkableItem(QStringLiteral("b"), false));
    const QPoint onChecked = list.visualItemRect(list.item(0)).center();
    const QPoint onUnchecked = list.visualItemRect(list.item(1)).center();
    // Near the bottom of the 200 pixel high list, below its two rows, so that no item is hit.
    const QPoint empty(10, 190);
    using T = _QListWidget;
    // The keys go through the list class's own tr(), so the comparison holds with or without a
    // translator installed. The separator mark is passed on as it is.
    auto expected = [](std::initializer_list<const char*> keys) {
        QStringList l;
        for (const char* k : keys) l << (QLatin1String(k) == QLatin1String("-") ? QStringLiteral("-") : T::tr(k));
        return l;
    };
    // The caller owns the menu it gets back. Each later reset() receives the next menu first and
    // then deletes the previous one.
    std::unique_ptr<QMenu> m(list.BuildContextMenu(empty));
    EXPECT_EQ(menuTexts(m.get()), expected({"m_pFilterAllActivateAct", "m_pFilterAllDeactivateAct", "-"}));
    EXPECT_EQ(list.m_pContextItem, nullptr);
    m.reset(list.BuildContextMenu(onChecked));
    // A click on a row adds the entries that concern this row. The first one offers the opposite
    // of its state: "deaktivieren" for a checked row, "aktivieren" for an unchecked one.
    EXPECT_EQ(menuTexts(m.get()),
              expected({"deaktivieren", "-", "m_pFilterAllActivateAct", "m_pFilterAllToggleAct", "m_pFilterAllSingleAct",
                        "m_pFilterAllDeactivateAct", "-", "zurücksetzen"}));
    kftest::Screenshot(m.get(), QStringLiteral("pp_stack_context_menu"));
    m.reset(list.BuildContextMenu(onUnchecked));
    EXPECT_EQ(menuTexts(m.get()).first(), T::tr("aktivieren"));
    // Copy, move and remove exist but are in no menu.
    for (QAction* a : {list.m_pCopyAct, list.m_pToTopAct, list.m_pToBottomAct, list.m_pRemoveAct, list.m_pRemoveAllAct})
        EXPECT_FALSE(m->actions().contains(a));
    // "zum Listenanfang" on the first row changes nothing and says nothing.
    QSignalSpy spy(&list, &_QListWidget::orderChanged);
    // The last menu was built over the second row, so the context item is pointed at the first one
    // by hand before the action is triggered. The order recorded is then 0 1, with no signal.
    list.m_pContextItem = list.item(0);
    list.m_pToTopAct->trigger();
    EXPECT_EQ(g_vStackDropOrder, (QList<int>{0, 1}));
    EXPECT_EQ(spy.count(), 0);
}

TEST(PostProcessingLists, CaseInsensitiveOrder) {
    EXPECT_TRUE(Helper::CaseInsensitiveLessThan(QStringLiteral("abc"), QStringLiteral("ABD")));
    // Texts that differ in case alone are not less than each other in either direction. A sort
    // needs this strict order to treat them as equal.
    EXPECT_FALSE(Helper::CaseInsensitiveLessThan(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_FALSE(Helper::CaseInsensitiveLessThan(QStringLiteral("abc"), QStringLiteral("ABC")));
}

TEST(PostProcessingLists, BlendModesInDisplayOrderWithEveryCodeOnce) {
    QComboBox box;
    HDRPostProcessingDockWidget::FillBlendModeComboBox(&box);
    ASSERT_EQ(box.count(), 43);
    EXPECT_EQ(box.itemText(0), HDRPostProcessingDockWidget::tr("Blendmode Normal"));
    EXPECT_EQ(box.itemData(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(box.itemText(4), HDRPostProcessingDockWidget::tr("Blendmode Multiplizieren"));
    // Display position and blend code differ: the entry at position 4 carries code 3. Code that
    // reads the choice must take the item's user data and not its index.
    EXPECT_EQ(box.itemData(4, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(box.itemData(42, Qt::UserRole).toInt(), 42);
    // 43 different codes with 0 as the smallest and 42 as the largest leave no gap, so each code
    // from 0 to 42 occurs exactly once.
    std::set<int> codes;
    for (int i = 0; i < box.count(); ++i) codes.insert(box.itemData(i, Qt::UserRole).toInt());
    EXPECT_EQ(codes.size(), 43u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 42);
    // Filling appends without clearing, so a second call doubles the 43 entries to 86. A null box
    // has to be accepted as well.
    HDRPostProcessingDockWidget::FillBlendModeComboBox(&box);
    EXPECT_EQ(box.count(), 86);
    HDRPostProcessingDockWidget::FillBlendModeComboBox(nullptr);
}

TEST_F(DockTest, StackListHeightFollowsItsRows) {
    Build();
    struct SCase {
        int rows, height;
    };
    // The first row adds 18 to the empty list's 19. At that rate 199 rows would need 3601 and 250
    // rows 4519, but both stay at 3582: the height is capped.
    for (const SCase& c : {SCase{0, 19}, SCase{1, 37}, SCase{199, 3582}, SCase{250, 3582}}) {
        m_dock->m_pFilterStackList->clear();
        for (int i = 0; i < c.rows; ++i) m_dock->m_pFilterStackList->addItem(checkableItem(QString::number(i), i % 2));
        m_dock->updateListHeader();
        EXPECT_EQ(m_dock->m_pFilterStackList->height(), c.height) << c.rows;
    }
    // Still the state of the last pass: of its 250 rows the odd ones are checked, which makes 125.
    EXPECT_TRUE(m_dock->m_pChoosenFilterGroupBox->title().endsWith(QLatin1String("(125/250)")));
}

TEST_F(DockTest, CategoryFilterHidesOfferedRows) {
    Build();
    QListWidget* offer = m_dock->m_pPostProcessList;
    ASSERT_GT(offer->count(), 0);
    // The filter hides rows and does not remove them, so count() stays the same and the visible
    // rows have to be counted one by one.
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < offer->count(); ++i) n += offer->item(i)->isHidden() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(shown(), offer->count()) << "the constructor clicked the all button";
    m_dock->m_pFilterNoneButton->click();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(m_dock->m_pFilterPanoramaButton->isChecked());
    EXPECT_TRUE(m_dock->m_pFilterCollapsible->title().endsWith(QStringLiteral("(0/%1)").arg(offer->count())));
    m_dock->m_pFilterAllButton->click();
    m_dock->m_pFilterPanoramaButton->click();
    for (int i = 0; i < offer->count(); ++i) {
        // The row number is no index into the definitions, because the offer list is sorted. Each
        // row carries its operator's hash, and the lookup leads from there to the definition.
        const int d = m_dock->GetOperatorIndexByHash(offer->item(i)->data(Qt::UserRole).toUInt());
        EXPECT_EQ(offer->item(i)->isHidden(), !m_dock->m_vOperatorDefinitions[d].bPano) << i;
    }
    // A second click lifts the panorama restriction, and all rows are offered again.
    m_dock->m_pFilterPanoramaButton->click();
    m_dock->updateFilterList();
    EXPECT_EQ(shown(), offer->count());
    // The offer list's context entry clicks the hidden category button.
    m_dock->m_pPostProcessList->m_pFilterEnhanceAct->trigger();
    EXPECT_FALSE(m_dock->m_pFilterEnhanceButton->isChecked());
    std::unique_ptr<QMenu> menu(m_dock->m_pPostProcessList->BuildContextMenu(QPoint(5, 5)));
    EXPECT_FALSE(menu->actions().contains(m_dock->m_pPostProcessList->m_pFilterPanoramaAct));
    EXPECT_TRUE(menu->actions().contains(m_dock->m_pPostProcessList->m_pAddAct));
    kftest::Screenshot(menu.get(), QStringLiteral("pp_offer_context_menu"));
    // Hovering puts the operator's text on the whole list.
    emit offer->itemEntered(offer->item(0));
    EXPECT_TRUE(offer->toolTip().startsWith(QLatin1String("<H4><p>")));
    // Sorted without regard to case within a type.
    for (int i = 1; i < offer->count(); ++i) {
        // Rows of one type share a background, so neighbours with different backgrounds belong to
        // different types and are not compared. Equal names pass, since the check only demands
        // that the later row is not less.
        if (offer->item(i)->background() == offer->item(i - 1)->background()) {
            EXPECT_FALSE(Helper::CaseInsensitiveLessThan(offer->item(i)->text(), offer->item(i - 1)->text()));
        }
    }
}

TEST_F(DockTest, OnlyFinishIsVisibleAndTheModeTableHolds) {
    Build();
    MakeFiveStack();
    m_dock->show();
    EXPECT_TRUE(m_dock->m_pFinishButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFinishButton->isHidden());
    EXPECT_TRUE(m_dock->m_pExpertButton->isHidden());
    EXPECT_EQ(m_dock->titleBarWidget()->width(), 272);

    // The group needs expert mode without finish mode; the parameter pages also need at least one
    // row in the stack list.
    struct SCase {
        bool expert, finish, rows;
        bool groupShown, pagesShown;
    };
    const SCase cases[] = {
        {true, false, true, true, true},
        {true, false, false, true, false},
        {false, true, true, false, false},
        {true, true, true, false, false},  // the finish column wins
    };
    for (const SCase& c : cases) {
        m_dock->SetPostProcessing(c.rows ? &m_stack : nullptr);
        if (!c.rows) m_dock->m_pFilterStackList->clear();
        // setChecked() emits no clicked(), so both buttons can be put into a state that clicking
        // would not leave, and the mode has to be applied by the explicit call.
        m_dock->m_pExpertButton->setChecked(c.expert);
        m_dock->m_pFinishButton->setChecked(c.finish);
        m_dock->SetupDockWidgetByMode();
        // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also
        // depend on its parents being shown.
        EXPECT_EQ(!m_dock->m_pChoosenFilterGroupBox->isHidden(), c.groupShown);
        EXPECT_EQ(!m_dock->m_pParameterPages->isHidden(), c.pagesShown);
        EXPECT_TRUE(m_dock->m_pTonemappingCollapsible->isHidden());
        EXPECT_TRUE(m_dock->m_pFilterCollapsible->isHidden());
        EXPECT_TRUE(m_dock->m_pWebAnimGroupBox->isHidden());
    }
    // Neither checked: nothing changes.
    m_dock->m_pExpertButton->setChecked(false);
    m_dock->m_pFinishButton->setChecked(false);
    const bool group = m_dock->m_pChoosenFilterGroupBox->isHidden();
    m_dock->SetupDockWidgetByMode();
    EXPECT_EQ(m_dock->m_pChoosenFilterGroupBox->isHidden(), group);
    // The mode buttons switch each other.
    m_dock->m_pFinishButton->click();
    EXPECT_TRUE(m_dock->m_pFinishButton->isChecked());
    EXPECT_FALSE(m_dock->m_pExpertButton->isChecked());
}

TEST_F(DockTest, RadarKeepsItsFocusForAZeroY) {
    Build();
    m_dock->ResetRadar();
    // A zero y rejects the whole position: x stays at 0.5 too, although 0.3 was given. The last
    // requested position is recorded all the same.
    m_dock->UpdateRadar(0.3f, 0.0f);
    EXPECT_EQ(m_dock->m_fRadarActualX, 0.5f);
    EXPECT_EQ(m_dock->m_fRadarActualY, 0.5f);
    EXPECT_EQ(m_dock->m_fRadarLastX, 0.3f);
    EXPECT_EQ(m_dock->m_fRadarLastY, 0.0f);
    m_dock->UpdateRadar(0.25f, 0.75f);
    EXPECT_GT(m_dock->m_fRadarActualY, 0.5f);
    m_dock->m_bRadarLocked = true;
    // Unlocked, a y of 0.1 would pull the focus above the middle. It stays below, so the lock
    // holds the focus while the requested position is still noted.
    m_dock->UpdateRadar(0.1f, 0.1f);
    EXPECT_GT(m_dock->m_fRadarActualY, 0.5f);
    EXPECT_EQ(m_dock->m_fRadarLastX, 0.1f);
    // A press with any button toggles the radar mode.
    QTest::mouseClick(m_dock->m_pRadarLabel, Qt::RightButton);
    EXPECT_EQ(m_dock->m_iRadarMode, 1);
    // Locking needs the mouse over the preview image.
    m_dock->m_bRadarLocked = false;
    m_dock->OnRadarLock();
    EXPECT_FALSE(m_dock->m_bRadarLocked);
}

TEST_F(DockTest, WebAnimationQualityFromTheSlider) {
    Build();
    for (float position : {0.0f, 1.0f, 0.5f}) {
        m_dock->m_pWebAnimJpgQualitySlider->setValueFSilent(position);
        m_dock->webAnimSaveButtonClicked();
    }
    ASSERT_EQ(m_host.webQualities.size(), 3u);
    // The quality runs linearly from 10 to 100 over the slider: 10 + 90 * 0.5 = 55 in the middle.
    EXPECT_EQ(m_host.webQualities[0], 10);
    EXPECT_EQ(m_host.webQualities[1], 100);
    EXPECT_EQ(m_host.webQualities[2], 55);
}

TEST_F(DockTest, Screenshots) {
    // The program's own language, as a user sees it.
    QTranslator german;
    ASSERT_TRUE(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
    // Installed before Build(), so that texts set while the dock is constructed are already
    // translated.
    QCoreApplication::installTranslator(&german);
    Build();
    MakeFiveStack();
    m_main->resize(600, 900);
    kftest::ShowAndWait(m_main.get());
    m_dock->SetPostProcessing(&m_stack);
    kftest::Screenshot(m_dock, QStringLiteral("pp_dock_finish_mode"));
    // Finish mode: no stack list.
    EXPECT_TRUE(m_dock->m_pFinishButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFilterStackList->isVisible());
    m_dock->m_pExpertButton->setChecked(true);
    m_dock->m_pFinishButton->setChecked(false);
    m_dock->SetupDockWidgetByMode();
    m_dock->m_pFilterStackList->setCurrentRow(1);
    QApplication::processEvents();
    kftest::Screenshot(m_dock, QStringLiteral("pp_dock_expert_mode"));
    // Expert mode: the five operators listed, the second one's page open.
    EXPECT_TRUE(m_dock->m_pFilterStackList->isVisible());
    EXPECT_EQ(m_dock->m_pFilterStackList->count(), 5);
    // Kept to show later that selecting another row really changes the page.
    QWidget* secondPage = m_dock->m_pParameterPages->currentWidget();
    ASSERT_NE(secondPage, nullptr);
    EXPECT_TRUE(secondPage->isVisible());
    m_dock->m_pFilterStackList->setCurrentRow(3);
    QApplication::processEvents();
    kftest::Screenshot(m_dock, QStringLiteral("pp_dock_fattal_page"));
    // The controls are stored by operator definition, not by place in the stack, so the fourth
    // operator's hash has to be resolved first.
    const int d = m_dock->GetOperatorIndexByHash(m_stack.m_vOperators[3].uiHash);
    QComboBox* combo = m_dock->m_vOperatorControls[d].vComboBoxes[0];
    // The fourth operator's page, with its layer combo box.
    EXPECT_NE(m_dock->m_pParameterPages->currentWidget(), secondPage);
    EXPECT_TRUE(combo->isVisible());
    combo->showPopup();
    QApplication::processEvents();
    // The open list is a window of its own and not part of the dock's picture, so it is fetched as
    // the active popup.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "the layer combo box opened no list";
    kftest::Screenshot(popup, QStringLiteral("pp_layer_combo_open"));
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_GT(combo->count(), 1);
    // Closed again, and the translator removed, so that neither carries over into the tests that
    // follow in this process.
    combo->hidePopup();
    QCoreApplication::removeTranslator(&german);
}
