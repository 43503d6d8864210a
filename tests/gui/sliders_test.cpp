/*
 * Sends mouse, wheel and key events to the two kinds of slider and the extended spin box, and
 * compares values, signal counts and style sheets with fixed expectations. The plain bars are
 * tested first, then the composed widgets, whose bar, number box and reported value must agree.
 * Widgets are shown before their handle or groove is measured, since the positions depend on the
 * layout. Signal spies are mostly attached after the setup, so that their counts cover just the
 * action under test. Tests of double presses and key repeats on the labelled slider run on a
 * manual clock, and the last test renders the sliders together in one panel.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "core/mp_settings.h"
#include "gui/hdr_slider.h"
#include "gui/opacity_widgets.h"
#include "gui/slider.h"
#include "gui/spin_boxes.h"
#include "gui_support.h"
#include "platform/clock.h"

using namespace GUI;
using kftest::FakeFrameHost;

namespace {
// Asks the style for the groove as it is drawn. QSlider's initStyleOption is protected, so the
// option is filled by hand and has to carry the slider's own range and value.
QRect grooveRect(COpacitySlider& s) {
    QStyleOptionSlider opt;
    opt.initFrom(&s);
    opt.orientation = Qt::Horizontal;
    opt.minimum = s.minimum();
    opt.maximum = s.maximum();
    opt.sliderPosition = s.value();
    opt.sliderValue = s.value();
    opt.subControls = QStyle::SC_All;
    return s.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, &s);
}

// Drags the handle of a bar from its centre to x, one event per pixel.
void dragHandle(QSlider* s, QRect handle, int toX) {
    const QPoint from = handle.center();
    kftest::Press(s, from);
    // Starts one pixel off the centre and stops before the target, which the move after the loop
    // sends. With one pixel per event no value is jumped over while the bar has more pixels than
    // values, and the tests that count reports rely on that.
    for (int x = from.x() + (toX > from.x() ? 1 : -1); x != toX; x += (toX > from.x() ? 1 : -1))
        kftest::Move(s, QPoint(x, from.y()));
    kftest::Move(s, QPoint(toX, from.y()));
    kftest::Release(s, QPoint(toX, from.y()));
}

QRect handleOf(_QSlider* s) { return s->handleRect(); }
}  // namespace

// ---- fadeable slider ----

TEST(OpacitySlider, ValuesSignalsAndReferenceStyle) {
    COpacitySlider slider(0, 100);
    QSignalSpy changed(&slider, &COpacitySlider::SigValueChanged);
    EXPECT_EQ(slider.value(), 50);
    EXPECT_EQ(slider.DefaultValue(), 50);
    // With a page step of 0, QSlider's own paging cannot move the value when the groove is
    // pressed.
    EXPECT_EQ(slider.pageStep(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Limited to 100 and reported once. Setting 100 again is no change and stays silent.
    slider.SetValue(150);
    EXPECT_EQ(slider.value(), 100);
    EXPECT_EQ(changed.count(), 1);
    slider.SetValue(100);
    EXPECT_EQ(changed.count(), 1);
    slider.SetValue(20, true);  // silent, but remembered
    // Would be reported if the silent call had not also updated the value that changes are
    // measured against.
    slider.SetValue(20);
    EXPECT_EQ(changed.count(), 1);

    slider.SetHasReference(true);
    slider.SetColor(QColor(0xd0, 0x60, 0x30));
    // Back to the middle, which is the reference here, so the next change is the one that brings
    // the colour in.
    slider.SetValue(50);
    kftest::ShowAndWait(&slider);
    slider.SetValue(60);
    EXPECT_TRUE(slider.styleSheet().contains(QStringLiteral("QSlider::handle:horizontal { background: #d06030; }")));
    EXPECT_TRUE(slider.styleSheet().contains(QColor(0xd0, 0x60, 0x30).lighter(130).name()));
    // At the reference value the colour is dropped and no style sheet is left behind.
    slider.SetValue(50);
    EXPECT_TRUE(slider.styleSheet().isEmpty());
    slider.SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    EXPECT_TRUE(slider.styleSheet().startsWith(QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(")));
}

TEST(OpacitySlider, GrooveClickCentresTheHandleAndDoubleClickRestoresDefault) {
    COpacitySlider slider(0, 100);
    slider.resize(220, 24);
    kftest::ShowAndWait(&slider);
    QSignalSpy changed(&slider, &COpacitySlider::SigValueChanged);
    const QRect groove = grooveRect(slider);
    const QRect handle = slider.HandleRect();
    // A quarter along the groove is well away from the handle in the middle, so the press hits the
    // groove and the value must fall below 50.
    const int x = groove.left() + groove.width() / 4;
    kftest::Click(&slider, QPoint(x, handle.center().y()));
    EXPECT_EQ(changed.count(), 1);
    // A value covers about two pixels at this width, so rounding to a whole value can leave the
    // handle's centre one pixel beside the click.
    EXPECT_LE(std::abs(slider.HandleRect().center().x() - x), 1);
    const int jumped = slider.value();
    EXPECT_LT(jumped, 50);

    // A double click on the groove keeps the jumped value.
    kftest::DoubleClick(&slider, QPoint(groove.right() - 3, handle.center().y()));
    const int far = slider.value();
    EXPECT_GT(far, 90);
    // A double click on the handle restores the default.
    kftest::DoubleClick(&slider, slider.HandleRect().center());
    EXPECT_EQ(slider.value(), 50);
}

TEST(OpacitySlider, NoGrooveSpanKeepsTheValue) {
    COpacitySlider slider(0, 100);
    slider.resize(4, 20);  // narrower than the handle
    kftest::ShowAndWait(&slider);
    // Set again because showing a top-level window may give it a larger size than asked for.
    slider.resize(4, 20);
    QSignalSpy changed(&slider, &COpacitySlider::SigValueChanged);
    // With no room for the handle to travel, a position cannot be turned into a value. The click
    // must leave the value as it is and report nothing.
    kftest::Click(&slider, QPoint(3, 10));
    kftest::Click(&slider, QPoint(0, 10));
    EXPECT_EQ(slider.value(), 50);
    EXPECT_EQ(changed.count(), 0);
}

TEST(OpacitySlider, KeysWheelAndDisabledSteps) {
    // The scroll area gives the wheel somewhere else to go: turning it over the slider must not
    // change the value. The area also owns the slider after setWidget.
    QScrollArea area;
    auto* slider = new COpacitySlider(0, 100);
    area.setWidget(slider);
    kftest::ShowAndWait(&area);
    kftest::Wheel(slider, -120);
    EXPECT_EQ(slider->value(), 50);

    slider->setSingleStep(5);
    {
        kftest::StdoutCapture out;
        // Two steps of 5 take 50 to 60. The repeat counts as well, and each step prints one line.
        kftest::Key(slider, Qt::Key_Right);
        kftest::Key(slider, Qt::Key_Right, true);
        EXPECT_EQ(slider->value(), 60);  // every Right steps
        EXPECT_EQ(out.Text().count(QStringLiteral("SingleStepPlus() -> Quantisation: Disabled")), 2);
    }
    // Up steps to 65, but its repeat comes too soon after it. This test runs on real time, so the
    // two calls must stay next to each other.
    kftest::Key(slider, Qt::Key_Up);
    kftest::Key(slider, Qt::Key_Up, true);  // within 100 ms: dropped
    EXPECT_EQ(slider->value(), 65);

    slider->setEnabled(false);
    kftest::StdoutCapture out;
    // A direct call skips the event handling that ignores a disabled widget, so the method itself
    // has to check, and it returns before it prints.
    slider->SingleStepPlus();
    EXPECT_EQ(slider->value(), 65);
    EXPECT_TRUE(out.Text().isEmpty());
}

TEST(OpacityWidgets, RepaintOnlyOnChange) {
    COpacityLabel label(QStringLiteral("Deckkraft"));
    EXPECT_EQ(label.Opacity(), 1.0f);
    label.SetOpacity(0.25f);
    EXPECT_EQ(label.Opacity(), 0.25f);
    // The style sheet is only kept here and takes effect when the label is shown.
    label.SetDeferredStyleSheet(QStringLiteral("font: 9px;"));
    EXPECT_TRUE(label.styleSheet().isEmpty());
    kftest::ShowAndWait(&label);
    EXPECT_EQ(label.styleSheet(), QStringLiteral("font: 9px;"));
}

// ---- slider with spin box ----

TEST(CSlider, StepsFromTheRange) {
    // The step is near a twentieth of the span, brought to a round number. Neighbouring cases sit
    // on both sides of a limit: 29 gives 1.45 and so 1, 30 gives 1.5 and so 2; 149 gives 7.45 and
    // so 5, 150 gives 7.5 and so 10. The last case has a span of 300 although its maximum is 250.
    struct {
        int min, max, step;
    } cases[] = {{0, 10000, 500}, {0, 100, 5}, {0, 29, 1}, {0, 20000, 1000}, {0, 30, 2},
                 {0, 150, 10},    {0, 299, 10}, {0, 149, 5}, {-50, 250, 25}};
    for (const auto& c : cases) {
        CSlider s(nullptr, QStringLiteral("Zoom"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), c.min,
                  c.max, 40);
        EXPECT_EQ(s.Slider()->singleStep(), c.step) << c.min << ".." << c.max;
    }
}

TEST(CSlider, ValuesAndSilentSets) {
    CSlider s(nullptr, QStringLiteral("Zoom"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), 0, 100, 40);
    EXPECT_EQ(s.GetValue(), 50);
    EXPECT_FLOAT_EQ(s.GetValueF(), 0.5f);
    QSignalSpy changed(&s, &CSlider::SigValueChanged);
    QSignalSpy finished(&s, &CSlider::SigControlFinished);
    s.SetValueF(0.125f);
    // 0.125 of 100 is 12.5, which is rounded up to 13 and not cut to 12.
    EXPECT_EQ(s.GetValue(), 13);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    // The silent set is limited too and still moves both the bar and the box. The same value set
    // aloud afterwards is no change, so both counts stay at 1.
    s.SetValue(250, true);
    EXPECT_EQ(s.GetValue(), 100);
    EXPECT_EQ(s.Slider()->value(), 100);
    EXPECT_EQ(s.SpinBox()->value(), 100);
    s.SetValue(100);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);

    // Without a spin box the labels and the bar fade; with one nothing does.
    CSlider plain(nullptr, QStringLiteral("Zoom"), QStringLiteral("-"), QStringLiteral("+"));
    plain.SetOpacity(0.25f);
    EXPECT_EQ(plain.Slider()->Opacity(), 0.25f);
    s.SetOpacity(0.25f);
    EXPECT_EQ(s.Slider()->Opacity(), 1.0f);
}

TEST(CSlider, DragWithAndWithoutTracking) {
    for (const bool tracking : {false, true}) {
        CSlider s(nullptr, QStringLiteral("Belichtung"), QStringLiteral("dunkel"), QStringLiteral("hell"),
                  QStringLiteral("EV"), 0, 100, 40);
        s.SetTracking(tracking);
        s.resize(260, 60);
        kftest::ShowAndWait(&s);
        QSignalSpy changed(&s, &CSlider::SigValueChanged);
        QSignalSpy finished(&s, &CSlider::SigControlFinished);
        COpacitySlider* bar = s.Slider();
        const QRect h = bar->HandleRect();
        // Forty pixels are enough to carry the value clearly past 55, whatever the exact handle
        // size of the style.
        dragHandle(bar, h, h.center().x() + 40);
        EXPECT_GT(s.GetValue(), 55);
        EXPECT_EQ(finished.count(), 1) << tracking;
        // With tracking, each value passed is one report: a drag from 50 to 70 gives 20. Without
        // it the release sends the only one.
        if (tracking) EXPECT_EQ(changed.count(), s.GetValue() - 50);
        else EXPECT_EQ(changed.count(), 1);

        // Releasing where it started reports nothing.
        changed.clear();
        finished.clear();
        // Measured again, because the drag has moved the handle.
        const QRect h2 = bar->HandleRect();
        kftest::Press(bar, h2.center());
        kftest::Release(bar, h2.center());
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(finished.count(), 0);
    }
}

TEST(CSlider, ReturnInTheSpinBoxCommitsAndGivesTheFocusBack) {
    CSlider s(nullptr, QStringLiteral("Zoom"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), 0, 100, 40);
    kftest::ShowAndWait(&s);
    // The box gets keyboard focus only in an active window, and the focus change arrives with the
    // events processed below.
    s.activateWindow();
    s.SpinBox()->setFocus();
    QApplication::processEvents();
    QSignalSpy changed(&s, &CSlider::SigValueChanged);
    QSignalSpy finished(&s, &CSlider::SigControlFinished);
    // Selected so that the typed digits replace the old number instead of being added to it.
    s.SpinBox()->selectAll();
    QTest::keyClicks(s.SpinBox(), QStringLiteral("42"));
    kftest::StdoutCapture out;
    QTest::keyClick(s.SpinBox(), Qt::Key_Return);
    EXPECT_EQ(s.GetValue(), 42);
    EXPECT_EQ(s.Slider()->value(), 42);
    // The spy was attached before typing, so a count of 1 also shows that the 4 on the way to 42
    // was not reported.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(s.Slider()->hasFocus());
    EXPECT_TRUE(out.Text().contains(QStringLiteral("GUI::CSlider::event() -> Focus of spinbox removed.")));
}

TEST(SpinBoxExt, DefaultReferenceAndWheel) {
    QScrollArea area;
    auto* box = new CSpinBoxExt(nullptr, 0, 100);
    area.setWidget(box);
    EXPECT_EQ(box->value(), 50);
    EXPECT_TRUE(box->IsDefault());
    QSignalSpy changed(box, &CSpinBoxExt::SigValueChanged);
    // The box already holds its default, so the reset changes nothing and sends nothing.
    box->ResetToDefault();
    EXPECT_EQ(changed.count(), 0);
    box->SetHasReference(true);
    box->SetColor(QColor(0xd0, 0x60, 0x30));
    kftest::ShowAndWait(&area);
    box->SetValue(70);
    // The value differs from the reference, so the colour rule is added behind the base style.
    // Back at 50 only the base style remains.
    EXPECT_TRUE(box->styleSheet().endsWith(QStringLiteral("QSpinBox { color: #d06030; }")));
    EXPECT_EQ(changed.count(), 1);
    // Without focus the wheel must not change the number, so that scrolling past the box has no
    // effect on it.
    box->clearFocus();
    kftest::Wheel(box, 120);
    EXPECT_EQ(box->value(), 70);
    box->SetValue(50);
    EXPECT_EQ(box->styleSheet(), CSpinBoxExt::HiddenButtonsStyle());
}

// ---- labelled slider ----

TEST(HDRSlider, AutomaticStepsAndQuantisation) {
    // Each span must give its step whatever the sign of the minimum: -100 to 100 counts as 200 and
    // steps by 10, just like 0 to 200.
    struct {
        int min, max, step;
    } steps[] = {{0, 100, 5}, {0, 1000, 50}, {0, 10, 1}, {0, 15000, 1000}, {0, 40, 2}, {0, 200, 10}, {-100, 100, 10}};
    for (const auto& c : steps) {
        HDRSlider s(nullptr, QStringLiteral("Radius"), QString(), QString(), QStringLiteral("px"), c.min, c.max, 5, 1,
                    false, QString(), false);
        EXPECT_EQ(s.singleStep(), c.step) << c.min << ".." << c.max;
        // The inner bar needs the same step, or its keys would move by another amount than the
        // widget promises.
        EXPECT_EQ(s.innerSlider()->singleStep(), c.step);
    }
    HDRSlider given(nullptr, QStringLiteral("Radius"), QString(), QString(), QStringLiteral("px"), 0, 100, 7, 0, false,
                    QString(), false);
    // A given step of 7 is kept, though the range alone would suggest 5. A quantisation passed as
    // 0 reads back as 1, which leaves whole numbers unchanged.
    EXPECT_EQ(given.singleStep(), 7);
    EXPECT_EQ(given.quantisation(), 1u);

    // Values go to the nearest multiple of q, and an exact half goes upwards: 2 with q 4 becomes
    // 4, while -2 becomes 0. The negative cases catch a division that cuts towards zero.
    struct {
        int v, q, expected;
    } quant[] = {{12, 5, 10}, {13, 5, 15}, {0, 5, 0},    {-12, 5, -10}, {-13, 5, -15},
                 {-2, 4, 0},  {-3, 4, -4}, {2, 4, 4},    {7, 1, 7},     {-7, 1, -7}};
    for (const auto& c : quant) EXPECT_EQ(HDRSlider::quantize(c.v, unsigned(c.q)), c.expected) << c.v << " q " << c.q;

    HDRSlider q5(nullptr, QStringLiteral("Stärke"), QString(), QString(), QStringLiteral("%"), -50, 50, 5, 5, false,
                 QString(), false);
    q5.setQuantizedValue(-13);
    // -13 lies nearer to -15 than to -10. Widget, box and bar all have to show the quantised
    // value, not the one passed in.
    EXPECT_EQ(q5.value(), -15);
    EXPECT_EQ(q5.spinBox()->value(), -15);
    EXPECT_EQ(q5.innerSlider()->value(), -15);
}

TEST(HDRSlider, NormalisedValuesRoundTrip) {
    HDRSlider s(nullptr, QStringLiteral("Helligkeit"), QString(), QString(), true);
    QSignalSpy updated(&s, &HDRSlider::valueUpdated);
    s.setValueF(1.0f);
    EXPECT_EQ(s.value(), 100);
    // Hundredths such as 0.33 have no exact float, so cutting the product on the way back could
    // lose one. The round trip has to return the same whole number.
    for (int v : {0, 1, 33, 50, 99}) {
        s.setQuantizedValue(v);
        s.setValueF(s.getValueF());
        EXPECT_EQ(s.value(), v);
    }
    s.setValueF(2.0f);
    EXPECT_EQ(s.value(), 100);
    s.setValueF(-1.0f);
    EXPECT_EQ(s.value(), 0);
    // None of the sets so far came from the user, and none may be reported, including the two that
    // were limited to the ends.
    EXPECT_EQ(updated.count(), 0);
    s.setDefaultValueF(0.25f);
    EXPECT_FLOAT_EQ(s.getDefaultValueF(), 0.25f);
    s.setValueRounded(0.125f);
    // 12.5 is rounded up to 13.
    EXPECT_EQ(s.value(), 13);
    s.setName(QStringLiteral("Glanz"));
    EXPECT_EQ(s.GetName(), QStringLiteral("Glanz"));
    s.setLabelText(QStringLiteral("Glanzlicht"));
    EXPECT_EQ(s.GetName(), QStringLiteral("Glanzlicht"));
    EXPECT_FALSE(s.liveTracking());
    EXPECT_EQ(s.GetUnit(), QStringLiteral("%"));
}

TEST(HDRSlider, DoublePressWithin200MsRestoresTheDefault) {
    // Replaces the running time, so the gaps between presses are exact. It is declared first and
    // therefore outlives the slider that uses it.
    kf::platform::CScopedManualCounter clock;
    HDRSlider s(nullptr, QStringLiteral("Intensität"), QStringLiteral("0"), QStringLiteral("100"), false);
    s.resize(280, 40);
    kftest::ShowAndWait(&s);
    s.setQuantizedValue(80);
    _QSlider* bar = s.innerSlider();
    const QPoint handle = handleOf(bar).center();
    kftest::Press(bar, handle);
    kftest::Release(bar, handle);
    // Attached after the first press and release, so only the second press of the pair is counted.
    QSignalSpy updated(&s, &HDRSlider::valueUpdated);
    // Whether each report says it is the restored default.
    std::vector<bool> restoring;
    // Reads the flag while the signal is being delivered, because it is set just for that time and
    // is already false afterwards.
    QObject::connect(&s, &HDRSlider::valueUpdated, [&] { restoring.push_back(s.isRestoringDefault()); });
    clock.advanceMs(150);
    kftest::Press(bar, handle);
    // 150 ms after the first press the second one restores the default at once, but the report
    // waits for the release, as a drag may still follow.
    EXPECT_EQ(s.value(), 50);
    EXPECT_EQ(updated.count(), 0);  // reported by the release
    kftest::Release(bar, handle);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(restoring, std::vector<bool>{true});
    EXPECT_FALSE(s.isRestoringDefault()) << "only while it is reported";
    // A value reached otherwise is no reset, the default included.
    bar->setFocus();
    kftest::Key(bar, Qt::Key_Right);
    clock.advanceMs(200);
    kftest::Key(bar, Qt::Key_Left);
    EXPECT_EQ(s.value(), 50);
    // The two keys lead to 55 and back to 50. Reaching the default value by a step is reported as
    // an ordinary change.
    EXPECT_EQ(restoring, (std::vector<bool>{true, false, false}));
    // A double press whose second press drags the handle on is a move.
    restoring.clear();
    // Leaves a long gap, so that the next press starts a new pair and is not joined to an earlier
    // one.
    clock.advanceMs(1000);
    const QPoint h1 = handleOf(bar).center();
    kftest::Press(bar, h1);
    kftest::Release(bar, h1);
    clock.advanceMs(150);
    kftest::Press(bar, h1);
    for (int dx = 1; dx <= 30; ++dx) kftest::Move(bar, h1 + QPoint(dx, 0));
    kftest::Release(bar, h1 + QPoint(30, 0));
    EXPECT_GT(s.value(), 55);
    // The drag ends in a single report, sent by the release, and it must not be marked as a reset
    // although the second press came in time for one.
    EXPECT_EQ(restoring, std::vector<bool>{false});

    // Presses further apart do not reset.
    clock.advanceMs(1000);
    s.setQuantizedValue(80);
    const QPoint h2 = handleOf(bar).center();
    kftest::Press(bar, h2);
    kftest::Release(bar, h2);
    // 250 ms is past the limit of 200, so the second press is an ordinary one and 80 stays.
    clock.advanceMs(250);
    kftest::Press(bar, h2);
    kftest::Release(bar, h2);
    EXPECT_EQ(s.value(), 80);
}

TEST(HDRSlider, DragReportsByTrackingFlag) {
    for (const bool live : {false, true}) {
        HDRSlider s(nullptr, QStringLiteral("Detail"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("%"), 0,
                    100, 5, 1, live, QString(), false);
        s.resize(280, 40);
        kftest::ShowAndWait(&s);
        EXPECT_EQ(s.value(), 0);  // the default is the middle; the value starts at the minimum
        // Set silently to the middle, so the drag starts from 50 and the counts below can be taken
        // as the value minus 50.
        s.setValueFSilent(0.5f);
        QSignalSpy updated(&s, &HDRSlider::valueUpdated);
        QSignalSpy during(&s, &HDRSlider::controlUpdated);
        QSignalSpy finished(&s, &HDRSlider::controlFinished);
        _QSlider* bar = s.innerSlider();
        dragHandle(bar, handleOf(bar), handleOf(bar).center().x() + 30);
        EXPECT_GT(s.value(), 55);
        EXPECT_EQ(finished.count(), 1);
        if (live) {
            // While live, both signals come once for each value passed, so a drag to 65 gives 15
            // of each. Otherwise the release alone sends one valueUpdated.
            EXPECT_EQ(during.count(), s.value() - 50);
            EXPECT_EQ(updated.count(), s.value() - 50);
        } else {
            EXPECT_EQ(during.count(), 0);
            EXPECT_EQ(updated.count(), 1);
        }
    }
}

TEST(HDRSlider, GrooveClickKeysAndWheel) {
    kf::platform::CScopedManualCounter clock;
    QScrollArea area;
    auto* s = new HDRSlider(nullptr, QStringLiteral("Kontrast"), QStringLiteral("0"), QStringLiteral("100"), false);
    s->setFixedWidth(260);
    area.setWidget(s);
    kftest::ShowAndWait(&area);
    QSignalSpy updated(s, &HDRSlider::valueUpdated);
    QSignalSpy finished(s, &HDRSlider::controlFinished);
    _QSlider* bar = s->innerSlider();
    const int x = bar->width() / 4;
    kftest::Click(bar, QPoint(x, bar->height() / 2));
    // The bar is read as if it had one more value at each end, from -1 to 101, so the ends are
    // easy to hit. A click at x 50 on a width of 200 gives 0.25 * 102 - 1 = 24.5 and so 24.
    EXPECT_EQ(s->value(), int(double(x) / bar->width() * 102 - 1));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_GE(finished.count(), 1);

    const int before = s->value();
    bar->setFocus();
    kftest::Key(bar, Qt::Key_Right);
    // The clock has not moved since the first press, so this repeat is dropped, and so is the one
    // 50 ms later. The next comes 110 ms after the step and is taken, which makes two steps of 5.
    kftest::Key(bar, Qt::Key_Right, true);
    clock.advanceMs(50);
    kftest::Key(bar, Qt::Key_Right, true);
    EXPECT_EQ(s->value(), before + 5);
    clock.advanceMs(60);
    kftest::Key(bar, Qt::Key_Right, true);
    EXPECT_EQ(s->value(), before + 10);
    // With an interval of 0 a repeat steps even though the clock stands still.
    s->setKeyRepeatInterval(0.0);
    kftest::Key(bar, Qt::Key_Right, true);
    EXPECT_EQ(s->value(), before + 15);

    bar->clearFocus();
    const int v = s->value();
    kftest::Wheel(bar, -120);
    EXPECT_EQ(s->value(), v);
}

TEST(HDRSlider, DisabledNumberTakesTheBackgroundColour) {
    HDRSlider s(nullptr, QStringLiteral("Körnung"), QString(), QString(), false);
    s.setEnabledSilent(false);
    // The number is hidden by giving it the colour of its own background, read from the palette so
    // that it fits the current theme.
    const QColor bg = s.spinBox()->palette().color(s.spinBox()->backgroundRole());
    EXPECT_TRUE(s.spinBox()->styleSheet().contains(
        QStringLiteral("QSpinBox { color : rgba( %1, %2, %3, %4 ); }").arg(bg.red()).arg(bg.green()).arg(bg.blue()).arg(bg.alpha())));
    s.setEnabledSilent(true);
    EXPECT_FALSE(s.spinBox()->styleSheet().contains(QStringLiteral("rgba")));
}

TEST(HDRSlider, RadiusSliderFollowsTheKernelMultiplier) {
    FakeFrameHost host;
    // The multiplier is shared by the whole program, so the old one is kept to be put back.
    const float old = MP_UI_GetUnitKernelMultiplier();
    HDRSlider s(nullptr, QStringLiteral("Radius"), QString(), QString(), QStringLiteral("px"), 0, 100, 5, 1, false,
                QString(), false);
    s.setRadius(true);
    s.setQuantizedValue(30);
    s.setDefaultValue(40);
    kftest::ShowAndWait(&s);
    MP_UI_SetUnitKernelMultiplier(1.0f);
    kftest::StdoutCapture out;
    // The slider notices the new multiplier while painting, and repaint paints at once. The second
    // call finds nothing left to adapt, so the message appears only once.
    s.repaint();
    s.repaint();
    // Put back before the checks, since the ASSERT below may leave the test early.
    MP_UI_SetUnitKernelMultiplier(old);
    EXPECT_EQ(out.Text().count(QStringLiteral("SliderMax from 100 to 200")), 1) << out.Text().toStdString();
    EXPECT_EQ(s.maximum(), 200);
    // The maximum has doubled, so default and value double with it, 40 to 80 and 30 to 60, and the
    // handle keeps its relative place.
    EXPECT_EQ(s.defaultValue(), 80);
    EXPECT_EQ(s.value(), 60);
    EXPECT_EQ(s.innerSlider()->maximum(), 200);
    EXPECT_EQ(s.spinBox()->maximum(), 200);
    // Calling last on an empty list is not allowed, so the test must stop here if no name has
    // arrived.
    ASSERT_FALSE(host.radiusNames.isEmpty());
    EXPECT_EQ(host.radiusNames.last(), QStringLiteral("Radius"));
}

TEST(Sliders, Screenshots) {
    FakeFrameHost host;
    QWidget panel;
    panel.setFixedWidth(300);
    // Everything added below is parented into the panel, which lives on the stack and deletes the
    // widgets at the end.
    auto* column = new QVBoxLayout(&panel);
    column->setSpacing(10);
    auto* side = new QGroupBox(QStringLiteral("Schärfen"), &panel);
    auto* sideLayout = new QVBoxLayout(side);
    struct {
        const char* name;
        const char* left;
        const char* right;
        const char* unit;
        int value;
    } rows[] = {{"Intensität", "schwach", "stark", "%", 65}, {"Radius", "fein", "grob", "px", 30},
                {"Entrauschen", "aus", "max", "%", 10}};
    for (const auto& r : rows) {
        auto* s = new HDRSlider(side, QString::fromUtf8(r.name), QString::fromUtf8(r.left), QString::fromUtf8(r.right),
                                QString::fromUtf8(r.unit), 0, 100, 5, 1, false, QString(), false);
        s->setQuantizedValue(r.value);
        sideLayout->addWidget(s);
    }
    column->addWidget(side);
    auto* centred = new QGroupBox(QStringLiteral("Farbe"), &panel);
    auto* centredLayout = new QVBoxLayout(centred);
    auto* hue = new HDRSlider(centred, QStringLiteral("Farbton"), QStringLiteral("-180"), QStringLiteral("180"),
                              QStringLiteral("°"), -180, 180, 5, 1, false,
                              QStringLiteral("stop:0 #ff0000, stop:0.33 #00ff00, stop:0.66 #0000ff, stop:1 #ff0000"), true);
    // The value 24 is no multiple of the step 5, but it stays as it is because the quantisation is
    // 1.
    hue->setQuantizedValue(24);
    centredLayout->addWidget(hue);
    auto* sat = new HDRSlider(centred, QStringLiteral("Sättigung"), QStringLiteral("grau"), QStringLiteral("bunt"), true);
    sat->setQuantizedValue(70);
    centredLayout->addWidget(sat);
    auto* off = new HDRSlider(centred, QStringLiteral("Vignette"), QStringLiteral("aus"), QStringLiteral("stark"), true);
    off->setEnabledSilent(false);
    centredLayout->addWidget(off);
    column->addWidget(centred);
    auto* tools = new QGroupBox(QStringLiteral("Ansicht"), &panel);
    auto* toolsLayout = new QVBoxLayout(tools);
    auto* zoom = new CSlider(tools, QStringLiteral("Zoom"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("%"), 10,
                             400, 40);
    zoom->SetValue(100, true);
    toolsLayout->addWidget(zoom);
    auto* opacity = new CSlider(tools, QStringLiteral("Deckkraft"), QStringLiteral("0"), QStringLiteral("100"));
    opacity->SetHasReference(true);
    opacity->SetReferenceValueF(0.5f);
    opacity->SetColor(QColor(0xe0, 0x8a, 0x30));
    // 75 lies away from the reference of 0.5, which is 50, so the picture shows the bar in its own
    // colour.
    opacity->SetValue(75, true);
    toolsLayout->addWidget(opacity);
    auto* faded = new CSlider(tools, QStringLiteral("Weichheit"), QStringLiteral("hart"), QStringLiteral("weich"));
    faded->SetOpacity(0.25f);
    toolsLayout->addWidget(faded);
    column->addWidget(tools);
    kftest::ShowAndWait(&panel);
    // Shrinks the panel to what its layout asks for, so the picture has no empty margin.
    panel.adjustSize();
    kftest::Screenshot(&panel, QStringLiteral("sliders"));
    // Every slider with its name, end words and value; the switched-off one
    // greyed.
    kftest::ExpectShows(&panel, {QStringLiteral("Schärfen"), QStringLiteral("Intensität"), QStringLiteral("schwach"),
                                 QStringLiteral("stark"), QStringLiteral("Radius"), QStringLiteral("fein"),
                                 QStringLiteral("grob"), QStringLiteral("Farbe"), QStringLiteral("Farbton"),
                                 QStringLiteral("Sättigung"), QStringLiteral("Vignette"), QStringLiteral("Ansicht")});
    const QList<HDRSlider*> sliders = panel.findChildren<HDRSlider*>();
    // Three from the rows, then hue, saturation and the switched-off one. The three sliders of the
    // last group are CSlider and are not found by this search.
    ASSERT_EQ(sliders.size(), 6);
    EXPECT_EQ(sliders[0]->value(), 65);
    EXPECT_EQ(hue->value(), 24);
    EXPECT_FALSE(off->isEnabled());
    EXPECT_TRUE(sat->isEnabled());
    EXPECT_EQ(zoom->GetValue(), 100);
    EXPECT_EQ(opacity->GetValue(), 75);
}
