// The clickable picture of the exposure list, the preset tiles, the batch
// window and the timeline.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>

#include "gui/exposure_label.h"
#include "gui/gui_support.h"

namespace {
void Enter(QWidget* w) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &e);
}
void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST(ExposureLabelTest, ClickSignalsBeforeTheStateChanges) {
    kftest::FakeFrameHost frame;
    struct Row {
        bool selectable, keep, ignore, before, after;
        int emitted;
    } rows[] = {
        {true, false, false, false, true, 1},   // toggles on
        {true, false, false, true, false, 1},   // toggles off
        {true, true, false, true, true, 1},     // stays selected when clicked again
        {true, true, false, false, true, 1},    // an unselected one is still selected
        {false, false, false, false, false, 1}, // not selectable: signal only
        {true, false, true, false, false, 0},   // ignores clicks
    };
    for (const Row& r : rows) {
        HDRExposureLabel label;
        EXPECT_EQ(label.size(), QSize(104, 60));
        EXPECT_TRUE(label.styleSheet().isEmpty());  // no look until the first selection
        label.m_bSelected = r.before;
        label.m_bSelectable = r.selectable;
        label.m_bKeepSelected = r.keep;
        label.m_bIgnoreClicks = r.ignore;
        bool stateAtSignal = !r.before;
        QObject::connect(&label, &HDRExposureLabel::clicked, [&] { stateAtSignal = label.m_bSelected; });
        QSignalSpy spy(&label, &HDRExposureLabel::clicked);
        kftest::Click(&label, QPoint(10, 10));
        EXPECT_EQ(spy.count(), r.emitted);
        if (r.emitted) { EXPECT_EQ(stateAtSignal, r.before); }
        EXPECT_EQ(label.IsSelected(), r.after);
    }
}

TEST(ExposureLabelTest, AListenerChangingTheSelectionIsOverwritten) {
    // Radio-like thumbnails: the receivers unselect everything while the
    // signal runs; the clicked label then takes its toggled state.
    kftest::FakeFrameHost frame;
    HDRExposureLabel label;
    QObject::connect(&label, &HDRExposureLabel::clicked, [&] { label.SetSelected(false); });
    kftest::Click(&label, QPoint(10, 10));
    EXPECT_TRUE(label.IsSelected());
    label.disconnect();
    QObject::connect(&label, &HDRExposureLabel::clicked, [&] { label.SetSelected(true); });
    kftest::Click(&label, QPoint(10, 10));
    EXPECT_FALSE(label.IsSelected());
}

TEST(ExposureLabelTest, SelectionStyleFollowsTheBorderWidth) {
    kftest::FakeFrameHost frame;
    HDRExposureLabel label;
    label.m_iBorderWidth = 3;
    label.SetSelected(true);
    EXPECT_TRUE(label.IsSelected());
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 5px")));
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("#57af57")));  // the theme's selection colour
    EXPECT_FALSE(label.styleSheet().contains(QStringLiteral("STYLE_")));
    // Restyling only: the stored state stays, and the unselected border is 1 pixel.
    label.ApplySelectionStyle(false);
    EXPECT_TRUE(label.IsSelected());
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 1px")));
    label.m_bSelectable = false;
    label.SetSelected(false);
    EXPECT_TRUE(label.IsSelected());
    label.m_iBorderWidth = 2;
    label.ApplySelectionStyle(true);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 4px")));
}

TEST(ExposureLabelTest, DoubleClickCountsAsTwoTogglesThenReportsIt) {
    kftest::FakeFrameHost frame;
    HDRExposureLabel label;
    QStringList order;
    QObject::connect(&label, &HDRExposureLabel::clicked, [&] { order << QStringLiteral("clicked"); });
    QObject::connect(&label, &HDRExposureLabel::doubleClicked, [&] { order << QStringLiteral("double"); });
    kftest::DoubleClick(&label, QPoint(10, 10));
    EXPECT_EQ(order, QStringList({"clicked", "clicked", "double"}));
    EXPECT_FALSE(label.IsSelected());  // ends where it started
}

// Every user of the label in the program, with the size and switches it sets:
// the selection and click behaviour each relies on.
TEST(ExposureLabelTest, EachUserKeepsItsSelectionAndClickBehaviour) {
    kftest::FakeFrameHost frame;
    struct Row {
        const char* user;
        QSize size;
        bool keep, selectable, ignore, scaled;
        int lineWidth, border;
        const char* ownSheet;
        // Expected: clicks reported by two clicks, state after one and after two.
        int clicks;
        bool afterOne, afterTwo;
        // SetSelected(true) selects, and the selected border then.
        bool settable;
        int selectedBorder;
    };
    const Row rows[] = {
        {"exposure thumbnails", QSize(104, 60), false, true, false, false, 1, 2, nullptr, 2, true, false, true, 4},
        {"preset tile", QSize(210, 160), true, true, false, false, 1, 3, nullptr, 2, true, true, true, 5},
        {"batch thumbnails", QSize(44, 34), false, false, false, true, 0, 2, nullptr, 2, false, false, false, 0},
        {"batch preview", QSize(84, 68), false, false, false, true, 1, 2, "QLabel { border: 1px solid #101010; }", 2,
         false, false, false, 0},
        {"timeline entries", QSize(160, 120), true, true, true, true, 1, 2, nullptr, 0, false, false, true, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.user);
        HDRExposureLabel label;
        label.setFixedSize(r.size);
        label.setLineWidth(r.lineWidth);
        label.setScaledContents(r.scaled);
        label.m_bKeepSelected = r.keep;
        label.m_bSelectable = r.selectable;
        label.m_bIgnoreClicks = r.ignore;
        label.m_iBorderWidth = r.border;
        if (r.ownSheet) label.setStyleSheet(QLatin1String(r.ownSheet));
        QSignalSpy clicks(&label, &HDRExposureLabel::clicked);
        QSignalSpy doubles(&label, &HDRExposureLabel::doubleClicked);
        QSignalSpy entered(&label, &HDRExposureLabel::entered);
        QSignalSpy left(&label, &HDRExposureLabel::left);

        kftest::Click(&label, QPoint(8, 8));
        EXPECT_EQ(label.IsSelected(), r.afterOne);
        kftest::Click(&label, QPoint(8, 8));
        EXPECT_EQ(label.IsSelected(), r.afterTwo);
        EXPECT_EQ(clicks.count(), r.clicks);
        // Mouse entry, exit and the double click reach every user.
        Enter(&label);
        Leave(&label);
        EXPECT_EQ(entered.count(), 1);
        EXPECT_EQ(left.count(), 1);
        kftest::DoubleClick(&label, QPoint(8, 8));
        EXPECT_EQ(doubles.count(), 1);

        label.SetSelected(false);
        label.SetSelected(true);
        EXPECT_EQ(label.IsSelected(), r.settable);
        if (r.settable) {
            EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: %1px").arg(r.selectedBorder)))
                << label.styleSheet().toStdString();
        }
        if (r.ownSheet) { EXPECT_EQ(label.styleSheet(), QLatin1String(r.ownSheet)); }  // its look is its own
        EXPECT_EQ(label.size(), r.size);
    }
}
