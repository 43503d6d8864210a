// The program-wide pick state: who is told what, which events the receiver
// sees, and that an event ending the state still reaches its widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QWheelEvent>

#include "gui/global_state.h"
#include "gui_support.h"

namespace {

// Logs each call in order as text, so a test can compare the whole sequence. Returning true from
// OnGlobalStateEvent asks for the state to end. The default endOn, QEvent::None, matches no event
// sent here, so the state then lasts until it is released.
struct FakeReceiver : IGlobalStateReceiver {
    void OnGlobalStateStart() override { calls << QStringLiteral("start"); }
    void OnGlobalStateEnd() override { calls << QStringLiteral("end"); }
    bool OnGlobalStateEvent(QObject*, QEvent* e) override {
        calls << QStringLiteral("event %1").arg(int(e->type()));
        return endOn == e->type();
    }
    QStringList calls;
    QEvent::Type endOn = QEvent::None;
};

// Counts before passing presses and releases on to QPushButton, so a count shows what arrived at
// the widget, not what was sent. The wheel is counted only.
struct CountingButton : QPushButton {
    int presses = 0, releases = 0, wheels = 0;
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        QPushButton::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        ++releases;
        QPushButton::mouseReleaseEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override { ++wheels; }
};

TEST(GlobalState, SecondStartReplacesTheFirstWithoutEnd) {
    FakeReceiver first, second;
    CGlobalState::Start(&first);
    CGlobalState* firstState = CGlobalState::Current();
    CGlobalState::Start(&second);
    EXPECT_EQ(first.calls, QStringList{QStringLiteral("start")});
    EXPECT_EQ(second.calls, QStringList{QStringLiteral("start")});
    EXPECT_TRUE(CGlobalState::IsActive());
    (void)firstState;

    CountingButton button;
    // The button is shown while the second receiver is already active, so the later count of 2
    // (start and one press) also proves that showing and painting are not reported.
    kftest::ShowAndWait(&button);
    kftest::Press(&button, QPoint(5, 5));
    // Only the second receiver sees it, and swallows it.
    EXPECT_EQ(first.calls.size(), 1);
    EXPECT_EQ(second.calls.size(), 2);
    EXPECT_EQ(button.presses, 0);
    CGlobalState::Release();
    EXPECT_EQ(CGlobalState::Current(), nullptr);
    kftest::Press(&button, QPoint(5, 5));
    EXPECT_EQ(button.presses, 1);
}

TEST(GlobalState, EndingReleaseStillReachesTheWidget) {
    FakeReceiver receiver;
    receiver.endOn = QEvent::MouseButtonRelease;
    CountingButton button;
    kftest::ShowAndWait(&button);
    CGlobalState::Start(&receiver);
    kftest::Press(&button, QPoint(5, 5));
    kftest::Wheel(&button, 120);  // not shown to the receiver, delivered
    // Forces a paint during the active state. The expected list below has no entry for it, nor for
    // the wheel.
    button.update();
    QApplication::processEvents();
    kftest::Release(&button, QPoint(5, 5));
    EXPECT_EQ(button.presses, 0);
    // The release arrives although its press was swallowed, so a widget can get a release without
    // a press.
    EXPECT_EQ(button.releases, 1);
    EXPECT_EQ(button.wheels, 1);
    // In QEvent::Type, 2 is MouseButtonPress and 3 is MouseButtonRelease.
    const QStringList expected = {QStringLiteral("start"), QStringLiteral("event 2"), QStringLiteral("event 3"),
                                  QStringLiteral("end")};
    EXPECT_EQ(receiver.calls, expected);
    // Ended: the object stays current but filters no more.
    EXPECT_NE(CGlobalState::Current(), nullptr);
    EXPECT_FALSE(CGlobalState::IsActive());
    kftest::Press(&button, QPoint(5, 5));
    EXPECT_EQ(button.presses, 1);
    // Still the four entries from before: this last press went to the button alone.
    EXPECT_EQ(receiver.calls.size(), 4);
    CGlobalState::Release();
    CGlobalState::Release();  // safe when there is none
}

}  // namespace
