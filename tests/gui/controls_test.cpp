/*
 * Checks the small GUI controls one at a time, mostly by counting signals with QSignalSpy while
 * state is changed silently, by program call or by simulated input. Tests that depend on focus or
 * on being shown put the widget on screen first, and some behaviour is read from captured standard
 * output because the controls log it. The tests share no state: each builds its own widgets, and a
 * FakeFrameHost where one is used.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "gui/controls.h"
#include "gui/opacity_widgets.h"
#include "gui_support.h"

using namespace GUI;
using kftest::FakeFrameHost;

TEST(CheckBox, ReportsChangesOnceAndColoursAgainstReference) {
    CCheckBox box;
    QSignalSpy changed(&box, &CCheckBox::SigValueChanged);
    box.SetValue(false);
    EXPECT_EQ(changed.count(), 0);  // already unchecked
    // The second argument suppresses the signal while the state still changes, so the click below
    // unchecks the box instead of checking it.
    box.SetValue(true, true);
    EXPECT_EQ(changed.count(), 0);  // silent, but remembered
    box.click();                    // back to unchecked
    EXPECT_EQ(changed.count(), 1);

    box.SetHasReference(true);
    box.SetReferenceState(false);
    box.SetColor(QColor(0x3a, 0x8e, 0xd0));
    // Checked differs from the reference state false, so the indicator gets the colour set above,
    // with 0x3a, 0x8e, 0xd0 written as #3a8ed0. Unchecking matches the reference again and drops
    // the style sheet.
    box.SetValue(true);
    EXPECT_TRUE(box.styleSheet().contains(QStringLiteral("QCheckBox::indicator:checked { background: #3a8ed0; }")));
    EXPECT_FALSE(box.IsAtReference());
    box.SetValue(false);
    EXPECT_TRUE(box.styleSheet().isEmpty());
    EXPECT_TRUE(box.IsAtReference());
}

TEST(Dialog, ShowTellsHowItEnded) {
    // Each row pairs a way of ending the dialog with the result and log text it must give. The
    // code 2 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so it counts as a
    // controlled close.
    struct {
        const char* name;
        std::function<void(CDialog&)> end;
        CDialog::EShowResult expected;
        const char* log;
    } cases[] = {
        {"accept", [](CDialog& d) { d.accept(); }, CDialog::eACCEPTED, "eACCEPTED"},
        {"reject", [](CDialog& d) { d.reject(); }, CDialog::eREJECTED, "eREJECTED"},
        {"done(2)", [](CDialog& d) { d.done(2); }, CDialog::eCONTROLLED_CLOSED, "eCONTROLLED_CLOSED"},
        {"controlled", [](CDialog& d) { d.CloseControlled(); }, CDialog::eCONTROLLED_CLOSED, "eCONTROLLED_CLOSED"},
    };
    for (auto& c : cases) {
        CDialog dialog;
        // The ending is queued before Show() because that call returns only once the dialog has
        // ended; the zero timer fires when the event loop runs.
        QTimer::singleShot(0, &dialog, [&] { c.end(dialog); });
        kftest::StdoutCapture out;
        EXPECT_EQ(dialog.Show(), c.expected) << c.name;
        EXPECT_TRUE(out.Text().contains(QStringLiteral("GUI::CDialog::Show() -> Return value: ") + QLatin1String(c.log)))
            << c.name;
    }
    CDialog hidden;
    kftest::StdoutCapture out;
    hidden.CloseControlled();
    EXPECT_TRUE(out.Text().isEmpty());
    // A controlled close does not stick to the next showing.
    QTimer::singleShot(0, &hidden, [&] { hidden.accept(); });
    EXPECT_EQ(hidden.Show(), CDialog::eACCEPTED);
}

TEST(BaseLabel, BorderGeometryAndThemeColours) {
    FakeFrameHost host;
    CBaseLabel label;
    label.resize(15, 40);
    label.SetBorder(-3);
    EXPECT_EQ(label.Border(), 0.0f);
    // A border of 10 takes 20 pixels from each dimension, so 100 by 60 leaves 80 by 40 starting at
    // (10, 10). At 15 by 40 the width alone is too small, yet the whole inner rectangle becomes
    // empty.
    label.SetBorder(10);
    EXPECT_EQ(label.InnerRectF(), QRectF(0, 0, 0, 0));  // 15 is not wider than 20
    EXPECT_EQ(label.InnerRect(), QRect(0, 0, -1, -1));
    label.resize(100, 60);
    EXPECT_EQ(label.InnerRectF(), QRectF(10, 10, 80, 40));
    EXPECT_EQ(label.InnerRect(), QRect(10, 10, 80, 40));
    // Positions are clamped to the range 0 to 1: x 150 lies beyond the right edge and gives 1.0,
    // while y 30 is halfway down and gives 0.5.
    EXPECT_EQ(label.RelativePosF(QPoint(150, 30)), QPointF(1.0, 0.5));
    EXPECT_EQ(label.RelativePosF(QPoint(-5, 0)), QPointF(0.0, 0.0));
    EXPECT_EQ(label.PixmapRect(), QRectF(0, 0, 0, 0));
    QPixmap pm(20, 10);
    pm.fill(Qt::gray);
    label.setPixmap(pm);
    EXPECT_EQ(label.PixmapRect(), QRectF(0, 0, 20, 10));
    EXPECT_EQ(label.BackgroundColor(), QColor(0x35, 0x36, 0x38));

    QImage canvas(100, 60, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    label.DrawBorder(&p);
    p.end();
    // The left edge and the bottom right corner carry the border colour, while the centre keeps
    // the white fill, so only the border is painted.
    EXPECT_EQ(canvas.pixel(0, 30), qRgb(0x1c, 0x1d, 0x1f));
    EXPECT_EQ(canvas.pixel(99, 59), qRgb(0x1c, 0x1d, 0x1f));
    EXPECT_EQ(canvas.pixel(50, 30), qRgb(255, 255, 255));
    static_assert(std::is_same_v<iCBaseLabel, CBaseLabel>);
}

TEST(ButtonGroup, ExclusiveSelectionAndDeselection) {
    QWidget parent;
    CButtonGroup group;
    // The parent is declared before the buttons so that they are destroyed first and detach
    // themselves; in the other order it would delete objects living on the stack.
    CPushButton a(&parent), b(&parent);
    for (CPushButton* btn : {&a, &b}) btn->setCheckable(true);
    group.AddButton(&a, 7);
    group.AddButton(&b, 9);
    QSignalSpy pressed(&group, &CButtonGroup::SigButtonPressed);
    a.click();
    b.click();
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    b.click();  // the selected one again clears the selection
    EXPECT_FALSE(b.isChecked());
    // The spy is indexed below, so a wrong count has to stop the test here. Deselecting reports -1
    // in place of a button id.
    ASSERT_EQ(pressed.count(), 3);
    EXPECT_EQ(pressed[0][0].toInt(), 7);
    EXPECT_EQ(pressed[1][0].toInt(), 9);
    EXPECT_EQ(pressed[2][0].toInt(), -1);
    // Select takes a position, not an id: 0 picks the first button, whose id is 7. Neither this
    // call nor the silent clear emits, so the count stays at 3. The non-silent clear then emits
    // although nothing is selected any more.
    group.Select(0);
    EXPECT_TRUE(a.isChecked());
    group.ClearSelection(true);
    EXPECT_EQ(pressed.count(), 3);
    group.ClearSelection(false);
    EXPECT_EQ(pressed.count(), 4);
    group.SetEnabled(false);
    EXPECT_FALSE(b.isEnabled());
}

TEST(ComboBox, WheelOnlyWithFocus) {
    QScrollArea area;
    // Allocated on the heap because the scroll area takes ownership in setWidget.
    auto* box = new CComboBox();
    box->addItems({QStringLiteral("Normal"), QStringLiteral("Multiplizieren"), QStringLiteral("Negativ multiplizieren")});
    area.setWidget(box);
    kftest::ShowAndWait(&area);
    box->clearFocus();
    {
        kftest::StdoutCapture out;
        kftest::Wheel(box, -120);
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_TRUE(out.Text().contains(QStringLiteral("GUI::CComboBox::wheelEvent -> Ignored.")));
    }
    QSignalSpy changed(box, &QComboBox::currentIndexChanged);
    // The true flag keeps the move from 0 to 2 silent; the move to 1 is then the single reported
    // change.
    box->SetCurrentIndex(2, true);
    EXPECT_EQ(changed.count(), 0);
    box->SetCurrentIndex(1, false);
    EXPECT_EQ(changed.count(), 1);
}

TEST(LineEdit, ReturnFinishesOnceAndKeepsTheDefaultButton) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEditExt(&dialog);
    auto* other = new QLineEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(edit);
    layout->addWidget(other);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    // With a default button wired to accept, a Return that got past the line edit would close the
    // dialog, and the accepted spy would record it.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QSignalSpy finished(edit, &QLineEditExt::SigEditingFinished);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    kftest::ShowAndWait(&dialog);
    dialog.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, QStringLiteral("Nebel"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    // Leaving with the mouse (focus to another field) reports nothing.
    QTest::keyClicks(edit, QStringLiteral("x"));
    // The text has been edited again by now, so the unchanged count comes from the mouse focus
    // reason and not from a lack of changes.
    other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

namespace {
// Counts style changes on the watched object and returns false so that the events still reach it.
struct StyleChangeCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::StyleChange) ++count;
        return false;
    }
};
}  // namespace

TEST(PushButton, FrameHighlightIsSetOnlyWhenItChanges) {
    CPushButton button;
    button.SetColor(QColor(0xff, 0x80, 0x00));
    button.SetFrameHighlight(true);
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton { border: 2px solid #ff8000; }"));
    // Setting the same sheet again would repolish the button.
    StyleChangeCounter counter;
    // Installed after the first highlight, so the style change that one caused is not counted.
    button.installEventFilter(&counter);
    button.SetFrameHighlight(true);
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton { border: 2px solid #ff8000; }"));
    button.SetFrameHighlight(false);
    EXPECT_TRUE(button.styleSheet().isEmpty());
    button.setCheckable(true);
    QSignalSpy toggled(&button, &QPushButton::toggled);
    button.SetCheckedSilent(true, true);
    EXPECT_EQ(toggled.count(), 0);
    // A silent change must not leave signals blocked, or later clicks would go unreported.
    EXPECT_FALSE(button.signalsBlocked());
}

TEST(SectionFrame, ThemedBorderOnShow) {
    FakeFrameHost host;
    CSectionFrame frame;
    // The style sheet below selects by #Frame, so the border applies only while the object name
    // matches.
    EXPECT_EQ(frame.objectName(), QStringLiteral("Frame"));
    kftest::ShowAndWait(&frame);
    EXPECT_EQ(frame.styleSheet(), QStringLiteral("#Frame { border: 1px solid; border-color: #1c1d1f; }"));
}

TEST(ContextMenuButton, ReportsRightClicksWithItsId) {
    // The first three rows each break one condition: an id of -1, a disabled button, or an
    // unchecked button that reports only when checked. The last two meet them all.
    struct {
        int id;
        bool enabled, onlyChecked, checked, emits;
    } cases[] = {{-1, true, false, false, false},
                 {3, false, false, false, false},
                 {3, true, true, false, false},
                 {3, true, true, true, true},
                 {3, true, false, false, true}};
    for (const auto& c : cases) {
        CContextMenuPushButton button;
        button.SetId(c.id);
        button.setEnabled(c.enabled);
        button.SetOnlyWhenChecked(c.onlyChecked);
        button.setCheckable(true);
        button.setChecked(c.checked);
        QSignalSpy spy(&button, &CContextMenuPushButton::SigContextMenu);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(200, 300));
        QApplication::sendEvent(&button, &e);
        ASSERT_EQ(spy.count(), c.emits ? 1 : 0) << c.id << c.enabled << c.onlyChecked << c.checked;
        if (c.emits) {
            EXPECT_EQ(spy[0][0].toInt(), 3);
            // The signal carries the global position of the event, not the local (2, 2).
            EXPECT_EQ(spy[0][1].toPoint(), QPoint(200, 300));
        }
    }
}
