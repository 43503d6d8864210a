// The stack list and the pipeline's CPostProcessing in step: loading,
// checking, reordering, parameter edits, resets and the bulk actions.
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/spin_boxes.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"
#include "pp_dock_support.h"

using namespace kfpptest;

namespace {
// Walks the stack from first to last operator and notes the index of its kernel in the given
// table, so the result reads as old positions in new order: {3, 0, 1, 2, 4} means the operator of
// table entry 3 now comes first. An operator whose kernel is not in the table adds nothing, which
// makes the result too short and fails the comparison.
QList<int> order(const CPostProcessing& s, const char* const* kernels, int n) {
    QList<int> result;
    for (const SPPOperator& op : s.m_vOperators)
        for (int i = 0; i < n; ++i)
            if (op.Kernel == QLatin1String(kernels[i])) result << i;
    return result;
}
}  // namespace

// Fixture for a dock working on a stack of five operators. It loads nothing by itself: a test
// calls Load() first, then acts on the dock or the list and reads the outcome back from m_stack,
// the host's update counter and the recorded dialogs.
class StackTest : public DockTest {
protected:
    // The dock has to exist before it can take the stack, and the stack is filled before it is
    // handed over, so the dock sees all five rows at once. Afterwards row 0 is current, rows 2 and
    // 4 are unchecked and no update has been asked for.
    void Load() {
        Build();
        MakeFiveStack();
        m_dock->SetPostProcessing(&m_stack);
    }
    void Expert() {
        m_dock->m_pExpertButton->setChecked(true);
        m_dock->m_pFinishButton->setChecked(false);
        // setChecked() does not emit clicked(), so the new mode is applied by this explicit call.
        m_dock->SetupDockWidgetByMode();
    }
    QListWidget* list() const { return m_dock->m_pFilterStackList; }
};

TEST_F(StackTest, LoadingAStackShowsItsRowsAndAsksNothing) {
    Load();
    ASSERT_EQ(list()->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list()->item(i)->checkState() == Qt::Checked, i != 2 && i != 4) << i;
        EXPECT_EQ(m_stack.m_vOperators[i].Name, list()->item(i)->text());
    }
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(m_host.updates, 0);
    EXPECT_FALSE(m_stack.bChanged);
    EXPECT_EQ(m_dock->m_vActiveStates.size(), 5);
    // The parameter pages are ordered by operator definition, not by stack row, so the expected
    // page is looked up through the kernel's hash.
    const int d = m_dock->GetOperatorIndexByHash(PPKernelHash(QLatin1String(kFiveKernels[0])));
    EXPECT_EQ(m_dock->m_pParameterPages->currentIndex(), d);
    EXPECT_TRUE(m_dock->m_pChoosenFilterGroupBox->title().endsWith(QLatin1String("(3/5)")));
    // Every row has a combo at normal blend.
    EXPECT_EQ(list()->item(0)->data(Qt::UserRole + 1).toString(), QStringLiteral("Layer_00_normal"));
}

TEST_F(StackTest, CheckStatesBecomeActiveFlagsWithOneUpdateEach) {
    Load();
    list()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(m_stack.m_vOperators[1].bActive);
    EXPECT_TRUE(m_stack.bChanged);
    EXPECT_EQ(m_host.updates, 1);
    list()->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(m_stack.m_vOperators[1].bActive);
    EXPECT_EQ(m_host.updates, 2);
    m_stack.bChanged = false;
    // A new text reaches the dock through the same item-changed signal of the list as a new check
    // state. It must not count as an edit of the stack; bChanged was cleared above so that the
    // earlier toggles cannot hide a wrong mark.
    list()->item(1)->setText(QStringLiteral("renamed"));
    EXPECT_EQ(m_host.updates, 2);
    EXPECT_FALSE(m_stack.bChanged);
}

TEST_F(StackTest, MovingRowThreeToTheTopReordersTheStack) {
    Load();
    list()->setCurrentRow(3);  // the moved row becomes current; operator 3 is active
    // Taken after the row change, so that whatever the selection itself asks for stays out of the
    // count.
    const int before = m_host.updates;
    auto* stackList = m_dock->m_pFilterStackList;
    // The list's actions work on m_pContextItem; setting it here takes the place of opening the
    // context menu on that row.
    stackList->m_pContextItem = stackList->item(3);
    stackList->m_pToTopAct->trigger();
    EXPECT_EQ(g_vStackDropOrder, (QList<int>{3, 0, 1, 2, 4}));
    EXPECT_EQ(order(m_stack, kFiveKernels, 5), (QList<int>{3, 0, 1, 2, 4}));
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(m_host.updates, before + 1);
    // Active states moved with their operators.
    EXPECT_FALSE(m_stack.m_vOperators[3].bActive);
    // Index 3 now holds the former row 2, which was unchecked. The dock keeps its own list of
    // active states beside the stack's flags, and both have to be reordered alike.
    EXPECT_EQ(m_dock->m_vActiveStates[3], false);

    // Moving an inactive row to the end asks for nothing.
    stackList->m_pContextItem = stackList->item(3);
    stackList->m_pToBottomAct->trigger();
    // Row 3 held operator 2 after the first move; sending it to the end turns {3, 0, 1, 2, 4} into
    // {3, 0, 1, 4, 2}.
    EXPECT_EQ(order(m_stack, kFiveKernels, 5), (QList<int>{3, 0, 1, 4, 2}));
    EXPECT_EQ(m_host.updates, before + 1);
}

TEST_F(StackTest, ADropOrderThatIsNoPermutationRebuildsTheListFromTheStack) {
    Load();
    const QVector<SPPOperator> before = m_stack.m_vOperators;
    // A degenerate drop: one row doubled, one lost.
    for (const QList<int>& bad : {QList<int>{0, 0, 1, 2, 3}, QList<int>{0, 1, 2}, QList<int>{4, 3, 2, 1, 9}}) {
        // orderChanged() carries no arguments: the order travels in this global, which must be set
        // before the signal. The three orders fail differently: row 0 doubled with 4 lost, too few
        // entries, and an index 9 outside the five rows.
        g_vStackDropOrder = bad;
        emit m_dock->m_pFilterStackList->orderChanged();
        ASSERT_EQ(m_stack.m_vOperators.size(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(m_stack.m_vOperators[i].Kernel, before[i].Kernel);
        ASSERT_EQ(list()->count(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(list()->item(i)->text(), m_stack.m_vOperators[i].Name);
    }
    EXPECT_EQ(m_dock->m_pFilterStackList->dragDropMode(), QAbstractItemView::InternalMove);
}

TEST_F(StackTest, SliderEditsWriteTheRowAndMarkOnlyRealChanges) {
    Load();
    // The dock's own signal is declared for connections only; edits recompute
    // through the host.
    QSignalSpy ownSignal(m_dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    // Operator 1 (local contrast): sliders rows 0 and 1.
    list()->setCurrentRow(1);
    // Two indexes are in play: d finds the controls of the operator's definition, while 1 is its
    // row in the stack.
    const int d = m_dock->GetOperatorIndexByHash(m_stack.m_vOperators[1].uiHash);
    HDRSlider* second = m_dock->m_vOperatorControls[d].vSliders[1];
    float* row1 = m_stack.m_vOperators[1].Parameters[1].pfValues;
    row1[0] = 0.5f;
    // Selecting again loads the 0.5 just written to the row into the slider, so the edit below
    // starts from a known difference.
    m_dock->selectOperator(1);
    const int before = m_host.updates;
    second->setValueFSilent(0.6f);
    emit second->valueUpdated();
    EXPECT_FLOAT_EQ(row1[0], 0.6f);
    EXPECT_TRUE(m_stack.bChanged);
    EXPECT_EQ(m_host.updates, before + 1);

    // Below 0.0002: stored, not marked, still asked.
    m_stack.bChanged = false;
    // The slider still stands at 0.6, so the row differs by 0.00015, just under the threshold.
    row1[0] = 0.60015f;
    emit second->valueUpdated();
    EXPECT_FLOAT_EQ(row1[0], 0.6f);
    EXPECT_FALSE(m_stack.bChanged);
    EXPECT_EQ(m_host.updates, before + 2);

    // A NaN in the row counts as a change.
    row1[0] = std::nanf("");
    // Comparisons with NaN are false, so a plain test for a difference above the threshold would
    // miss this case and leave the stack unmarked.
    emit second->valueUpdated();
    EXPECT_TRUE(m_stack.bChanged);

    // On an unchecked row: stored, nothing asked.
    list()->setCurrentRow(2);
    const int d2 = m_dock->GetOperatorIndexByHash(m_stack.m_vOperators[2].uiHash);
    HDRSlider* s2 = m_dock->m_vOperatorControls[d2].vSliders[0];
    m_stack.bChanged = false;
    const int quiet = m_host.updates;
    s2->setValueFSilent(0.9f);
    emit s2->valueUpdated();
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[2].Parameters[0].pfValues[0], 0.9f);
    EXPECT_FALSE(m_stack.bChanged);
    EXPECT_EQ(m_host.updates, quiet);
    EXPECT_EQ(ownSignal.count(), 0);
}

TEST_F(StackTest, ComboAndOpacityWriteTheirRow) {
    Load();
    list()->setCurrentRow(0);  // sharpen: slider, spline, combo (row 2), geometry
    const int d = m_dock->GetOperatorIndexByHash(m_stack.m_vOperators[0].uiHash);
    // vComboBoxes counts combos alone, so its entry 0 belongs to parameter row 2. That row stores
    // the mode's code in value 0 and the opacity in percent in value 1; the code is not the combo
    // index, as index 4 gives code 3.
    QComboBox* combo = m_dock->m_vOperatorControls[d].vComboBoxes[0];
    float* row = m_stack.m_vOperators[0].Parameters[2].pfValues;
    ASSERT_EQ(m_stack.m_vOperators[0].Parameters[2].eType, eCOMBO);
    combo->setCurrentIndex(4);  // "Blendmode Multiplizieren", code 3
    EXPECT_EQ(row[0], 3.0f);
    EXPECT_EQ(row[1], 100.0f);
    EXPECT_TRUE(m_stack.bChanged);
    EXPECT_EQ(list()->item(0)->data(Qt::UserRole + 1).toString(), QStringLiteral("Layer_01_lighten"));

    // The same mode again with the same opacity: nothing changed.
    m_stack.bChanged = false;
    // Setting a combo to the index it already has emits nothing, so the signal is sent by hand.
    emit combo->currentIndexChanged(4);
    EXPECT_FALSE(m_stack.bChanged);
    // Lowering the opacity does.
    GUI::CDoubleSpinBox* spin = m_dock->m_vOperatorControls[d].vOpacitySpinBoxes[0];
    spin->setValue(90.0);
    EXPECT_EQ(row[1], 90.0f);
    EXPECT_TRUE(m_stack.bChanged);
    // Selecting the row again shows the stored mode.
    combo->blockSignals(true);
    // With signals blocked, index 0 does not reach the dock and the stored mode survives.
    // selectOperator() then has to translate code 3 back to index 4.
    combo->setCurrentIndex(0);
    combo->blockSignals(false);
    m_dock->selectOperator(0);
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_EQ(spin->value(), 90.0);
}

TEST_F(StackTest, PickerEditsWriteTheirRow) {
    Load();
    list()->setCurrentRow(3);  // Fattal: sliders 0-4, spline 5
    const int d = m_dock->GetOperatorIndexByHash(m_stack.m_vOperators[3].uiHash);
    kfpp::CParameterPicker* spline = m_dock->m_vOperatorControls[d].vSplinePickers[0];
    // Points are stored as x, y pairs, so point 2 lands in values 4 and 5.
    spline->SetPoint(2, 0.4f, 0.3f);
    emit spline->valueUpdated();
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[3].Parameters[5].pfValues[4], 0.4f);
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[3].Parameters[5].pfValues[5], 0.3f);
    EXPECT_TRUE(m_stack.bChanged);
}

TEST_F(StackTest, ResetRestoresTheDefinitionsDefaults) {
    Load();
    float* combo = m_stack.m_vOperators[0].Parameters[2].pfValues;
    combo[0] = 7.0f;
    combo[1] = 40.0f;
    m_stack.m_vOperators[0].Parameters[0].pfValues[0] = 0.99f;
    // The values above were written past the dock. Refreshing the icons first makes row 0 show a
    // mode other than normal, so the check after the reset proves that the reset updates the icon
    // too.
    m_dock->UpdateLayerModeIcons();
    const int before = m_host.updates;
    m_dock->resetOperator(list()->item(0));
    EXPECT_EQ(combo[0], 0.0f);
    EXPECT_EQ(combo[1], 100.0f);
    EXPECT_NEAR(m_stack.m_vOperators[0].Parameters[0].pfValues[0], 0.45f, 0.01f);
    EXPECT_EQ(list()->item(0)->data(Qt::UserRole + 1).toString(), QStringLiteral("Layer_00_normal"));
    EXPECT_EQ(m_host.updates, before + 1);
    // An unchecked row is reset without an update.
    m_dock->resetOperator(list()->item(2));
    EXPECT_EQ(m_host.updates, before + 1);
}

TEST_F(StackTest, RemoveAllAsksThroughTheDialogService) {
    Load();
    m_dialogs.AnswerNo();
    m_dock->m_pFilterStackList->m_pRemoveAllAct->trigger();
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    EXPECT_EQ(m_dialogs.Requests()[0].title, HDRPostProcessingDockWidget::tr("Alle Operatoren entfernen"));
    EXPECT_EQ(m_stack.m_vOperators.size(), 5);
    EXPECT_EQ(m_host.updates, 0);
    // With safety off the removal asks no question, so the request count stays at the one from the
    // refused attempt.
    m_host.safety = false;
    m_dock->removeAllOperators();
    EXPECT_EQ(m_dialogs.Requests().size(), 1);
    EXPECT_TRUE(m_stack.m_vOperators.isEmpty());
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(m_host.updates, 1);
}

TEST_F(StackTest, BulkCheckActionsSetEveryRow) {
    Load();
    struct SCase {
        QPushButton* HDRPostProcessingDockWidget::*button;
        QList<int> selected;
        QList<bool> expected;
    };
    // The cases build on one another: each starts from the check states the previous one left and
    // changes at least one row, so a mark and an update are due every time. With rows 1 and 3
    // selected, "up to this" reaches the lower one, row 3; without a selection row 0 alone stays
    // checked. The last case shows that the all-inactive button ignores the selection.
    const SCase cases[] = {
        {&HDRPostProcessingDockWidget::m_pStackUpToThisButton, {1, 3}, {true, true, true, true, false}},
        {&HDRPostProcessingDockWidget::m_pStackUpToThisButton, {}, {true, false, false, false, false}},
        {&HDRPostProcessingDockWidget::m_pStackOnlyThisButton, {1, 3}, {false, true, false, true, false}},
        {&HDRPostProcessingDockWidget::m_pStackAllActiveButton, {}, {true, true, true, true, true}},
        {&HDRPostProcessingDockWidget::m_pStackAllInActiveButton, {2}, {false, false, false, false, false}},
    };
    int updates = 0;
    for (const SCase& c : cases) {
        list()->clearSelection();
        for (int r : c.selected) list()->item(r)->setSelected(true);
        m_stack.bChanged = false;
        (m_dock->*c.button)->click();
        // One click asks for one update, however many rows it switches.
        ++updates;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(list()->item(i)->checkState() == Qt::Checked, c.expected[i]) << i;
            EXPECT_EQ(m_stack.m_vOperators[i].bActive, c.expected[i]) << i;
        }
        EXPECT_TRUE(m_stack.bChanged);
        EXPECT_EQ(m_host.updates, updates);
    }
    // The stack list's context entries click the same hidden buttons.
    list()->clearSelection();
    // The last case left all rows unchecked, so this action has a visible effect.
    m_dock->m_pFilterStackList->m_pFilterAllActivateAct->trigger();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(m_stack.m_vOperators[i].bActive);
    m_dock->m_pFilterStackList->m_pContextItem = list()->item(0);
    m_dock->m_pFilterStackList->m_pDeactivateAct->trigger();
    EXPECT_FALSE(m_stack.m_vOperators[0].bActive);
}

TEST_F(StackTest, PagesShowOnlyInExpertModeWithRows) {
    Load();
    // isHidden() tells the widget's own hide state and does not depend on the main window being
    // shown, as isVisible() would. Five rows are loaded here, so it is the mode that keeps the
    // pages hidden.
    EXPECT_TRUE(m_dock->m_pParameterPages->isHidden());
    Expert();
    EXPECT_FALSE(m_dock->m_pParameterPages->isHidden());
    EXPECT_FALSE(m_dock->m_pChoosenFilterGroupBox->isHidden());
    // Switches the question off so that the removal goes through. Expert mode stays on, so the
    // pages now hide because the stack is empty.
    m_host.safety = false;
    m_dock->removeAllOperators();
    EXPECT_TRUE(m_dock->m_pParameterPages->isHidden());
    EXPECT_EQ(m_dock->m_pFilterStackList->height(), 19);
}
