// The picture label of the exposure list and the preset tiles.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/exposure_label.h"
#include "gui/gui_support.h"

TEST(ExposureLabelTest, ClickSignalsBeforeTheStateChanges) {
    kftest::FakeFrameHost frame;
    struct Row {
        bool selectable, stays, ignore, before, after;
        int emitted;
    } rows[] = {
        {true, false, false, false, true, 1},   // toggles on
        {true, false, false, true, false, 1},   // toggles off
        {true, true, false, true, true, 1},     // stays selected when clicked again
        {false, false, false, false, false, 1}, // not selectable: signal only
        {true, false, true, false, false, 0},   // ignores clicks
    };
    for (const Row& r : rows) {
        HDRExposureLabel label;
        EXPECT_EQ(label.size(), QSize(104, 60));
        label.m_bSelected = r.before;
        label.SetSelectable(r.selectable);
        label.SetStaysSelected(r.stays);
        label.SetIgnoreClicks(r.ignore);
        bool stateAtSignal = !r.before;
        QObject::connect(&label, &HDRExposureLabel::clicked, [&] { stateAtSignal = label.m_bSelected; });
        QSignalSpy spy(&label, &HDRExposureLabel::clicked);
        kftest::Click(&label, QPoint(10, 10));
        EXPECT_EQ(spy.count(), r.emitted);
        if (r.emitted) EXPECT_EQ(stateAtSignal, r.before);
        EXPECT_EQ(label.IsSelected(), r.after);
    }
}

TEST(ExposureLabelTest, SelectedStyleWidensTheBorder) {
    kftest::FakeFrameHost frame;
    HDRExposureLabel label;
    label.SetBorderWidth(3);
    label.SetSelected(true);
    EXPECT_TRUE(label.IsSelected());
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("5px")));
    // Restyling only: the stored state stays.
    label.ShowStyle(false);
    EXPECT_TRUE(label.IsSelected());
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("1px")));
    label.SetSelectable(false);
    label.SetSelected(false);
    EXPECT_TRUE(label.IsSelected());
}
