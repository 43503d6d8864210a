// The compare dock: split geometry, the mouse on the view and on the
// luminance bar, enabled states and sizes, Reset, and the pixels the core
// draws on either side of the split.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <cmath>

#include "gui/gui_support.h"
#include "preview/compare_dock.h"
#include "preview_fixtures.h"
#include "viewer_fixtures.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace compare_dock_test {

using kfviewertest::FakeViewerHost;

namespace {

void process() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

Helper::CClampedRect rectOf(int l, int t, int r, int b) {
    Helper::CClampedRect rect;
    rect.SetHorizontalRange(0, 1000);
    rect.SetVerticalRange(0, 1000);
    rect.Set(l, t, r, b);
    return rect;
}

// Distance of a point from the infinite line through the segment.
double lineDistance(const QPoint& p1, const QPoint& p2, const QPointF& q) {
    const double dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
    return std::fabs(dy * (q.x() - p1.x()) - dx * (q.y() - p1.y())) / std::hypot(dx, dy);
}

struct CompareFixture : ::testing::Test {
    CompareFixture() {
        host.master = kfviewertest::PhotoPicture(600, 400);
        host.hdr = kfviewertest::PhotoPicture(600, 400, true);
    }
    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    FakeViewerHost host;
};

}  // namespace

TEST(CompareSplit, OrientationIdsAndTheSplitGeometry) {
    CCompareSplit s;
    // Right and bottom lose one pixel and become the bounds.
    s.SetImageRect(rectOf(100, 50, 301, 251));
    ASSERT_TRUE(s.HasImage());
    EXPECT_EQ(s.m_ImageRect.Right(), 300);
    EXPECT_EQ(s.m_ImageRect.Bottom(), 250);

    QPoint p1, p2;
    // Horizontal at position 0: 10 pixels above the bottom edge.
    s.m_iOrientation = 2;
    s.m_Position.Set(0.0f);
    s.Segment(p1, p2);
    EXPECT_EQ(p1, QPoint(100, 240));
    EXPECT_EQ(p2, QPoint(300, 240));
    // Vertical at 1: 10 pixels left of the right edge; at 0.5 in the middle.
    s.m_iOrientation = 1;
    s.m_Position.Set(1.0f);
    s.Segment(p1, p2);
    EXPECT_EQ(p1.x(), 290);
    EXPECT_EQ(p2.x(), 290);
    s.m_Position.Set(0.5f);
    EXPECT_EQ(s.Midpoint(), QPoint(200, 150));
    // Diagonal from top left at position 1: 20 pixels from the top-right corner.
    s.m_iOrientation = 4;
    s.m_Position.Set(1.0f);
    s.Segment(p1, p2);
    EXPECT_NEAR(lineDistance(p1, p2, QPointF(300, 50)), 20.0, 1.5);
    // ... and the clipped segment stays inside the rectangle.
    for (const QPoint& p : {p1, p2}) {
        EXPECT_GE(p.x(), 100);
        EXPECT_LE(p.x(), 300);
        EXPECT_GE(p.y(), 50);
        EXPECT_LE(p.y(), 250);
    }
    // The other diagonal at 0 lies 20 pixels from the top-left corner.
    s.m_iOrientation = 3;
    s.m_Position.Set(0.0f);
    s.Segment(p1, p2);
    EXPECT_NEAR(lineDistance(p1, p2, QPointF(100, 50)), 20.0, 1.5);

    // A travel of at most twice the margin keeps the line in the centre.
    s.SetImageRect(rectOf(0, 0, 200, 16));
    s.m_iOrientation = 2;
    for (float pos : {0.0f, 1.0f}) {
        s.m_Position.Set(pos);
        s.Segment(p1, p2);
        EXPECT_EQ(p1.y(), 8);
    }
    // Under 10 x 10 pixels the rectangle stays empty and nothing is drawn.
    s.SetImageRect(rectOf(0, 0, 200, 9));
    EXPECT_FALSE(s.HasImage());
    EXPECT_EQ(s.TravelLength(), 0.0f);
}

TEST_F(CompareFixture, OrientationButtonsResetAndTheLuminanceModeCycle) {
    CCompareDockWidget dock;
    CCompareSplit* s = dock.CompareLabel()->Split();
    // The start state (Reset at the end of construction).
    EXPECT_TRUE(dock.OrientationButton(0)->isChecked());
    EXPECT_EQ(s->m_iOrientation, 1);
    EXPECT_FLOAT_EQ(s->m_Position.value, 0.5f);
    EXPECT_FALSE(dock.FlipButton()->isChecked());
    EXPECT_FALSE(dock.LuminanceButton()->isChecked());

    const int orientations[4] = {1, 2, 3, 4};
    for (int id = 0; id < 4; ++id) {
        s->m_Position.Set(0.1f);
        dock.OnOrientationChanged(id);
        EXPECT_EQ(s->m_iOrientation, orientations[id]);
        EXPECT_FLOAT_EQ(s->m_Position.value, 0.5f);
    }
    s->m_Position.Set(0.3f);
    dock.OnOrientationChanged(4);
    dock.OnOrientationChanged(-1);
    EXPECT_EQ(s->m_iOrientation, 4);
    EXPECT_FLOAT_EQ(s->m_Position.value, 0.3f);

    // Three overlay rules: the mode never reaches 3.
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        dock.OnLuminanceMode();
        modes.push_back(dock.LuminanceMode());
    }
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 0, 1}));

    dock.FlipButton()->setChecked(true);
    dock.LuminanceButton()->setChecked(true);
    dock.OnGreyEnable(true);
    EXPECT_TRUE(dock.Flip() && dock.Luminance() && dock.Grey());
    dock.LuminanceLabel()->SetThreshold(0, 0.5f);
    dock.Reset();
    EXPECT_TRUE(dock.OrientationButton(0)->isChecked());
    EXPECT_EQ(s->m_iOrientation, 1);
    EXPECT_FLOAT_EQ(s->m_Position.value, 0.5f);
    EXPECT_FALSE(dock.Flip() || dock.Luminance() || dock.Grey());
    EXPECT_EQ(dock.LuminanceMode(), 0);
    EXPECT_FALSE(dock.FlipButton()->isChecked());
    EXPECT_FALSE(dock.LuminanceButton()->isChecked());
    EXPECT_FLOAT_EQ(dock.LuminanceLabel()->Threshold(0), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(dock.LuminanceLabel()->Threshold(1), 21.0f / 22.0f);
}

TEST_F(CompareFixture, AClickMovesTheLineThroughItAndStartsADrag) {
    CCompareDockWidget dock;
    kftest::ShowAndWait(&dock);
    process();
    CCompareLabel* label = dock.CompareLabel();
    CCompareSplit* s = label->Split();
    ASSERT_TRUE(s->HasImage());
    ASSERT_FALSE(label->pixmap().isNull());
    for (int id : {0, 1, 3}) {
        dock.OnOrientationChanged(id);
        const Helper::CClampedRect& r = s->m_ImageRect;
        const QPoint click(r.Left() + (r.Right() - r.Left()) / 4, r.Top() + (r.Bottom() - r.Top()) * 2 / 3);
        kftest::Move(label, click, Qt::NoButton);
        kftest::Press(label, click);
        EXPECT_TRUE(s->m_bDragging) << id;
        EXPECT_LT(std::fabs(s->Distance(QPointF(click))), 2.0f) << id;
        // Dragging follows the mouse.
        const QPoint further = click + QPoint(30, 20);
        kftest::Move(label, further);
        EXPECT_LT(std::fabs(s->Distance(QPointF(further))), 3.0f) << id;
        kftest::Release(label, further);
        EXPECT_FALSE(s->m_bDragging);
        EXPECT_TRUE(s->m_bHover);
    }
    // A press outside the image moves nothing.
    const float before = s->m_Position.value;
    kftest::Press(label, QPoint(1, 1));
    EXPECT_FALSE(s->m_bDragging);
    EXPECT_FLOAT_EQ(s->m_Position.value, before);
    kftest::Release(label, QPoint(1, 1));
}

TEST_F(CompareFixture, LuminanceHandlesKeepTheirGapAndReturnOnDoubleClick) {
    CCompareDockWidget dock;
    kftest::ShowAndWait(&dock);
    dock.LuminanceButton()->setChecked(true);
    process();
    CLuminanceLabel* bar = dock.LuminanceLabel();
    ASSERT_TRUE(bar->isEnabled());
    ASSERT_FALSE(bar->pixmap().isNull());
    const int y = 5;
    const QPoint lower(bar->HandleX(bar->Threshold(0)), y);
    kftest::Move(bar, lower, Qt::NoButton);
    EXPECT_TRUE(bar->Handle(0)->m_bHover);
    kftest::Press(bar, lower);
    kftest::Move(bar, QPoint(bar->width() + 50, y));
    kftest::Release(bar, QPoint(bar->width() + 50, y));
    EXPECT_FLOAT_EQ(bar->Threshold(0), 0.95f);
    EXPECT_FLOAT_EQ(bar->Threshold(1), 1.0f);
    // Double-click the hovered lower handle: back to 1/22 (the upper stays).
    const QPoint at(bar->HandleX(bar->Threshold(0)), y);
    kftest::Move(bar, at, Qt::NoButton);
    kftest::DoubleClick(bar, at);
    EXPECT_FLOAT_EQ(bar->Threshold(0), 1.0f / 22.0f);
    EXPECT_FLOAT_EQ(bar->Threshold(1), 1.0f);
    // The upper one pushes the lower down.
    bar->SetThreshold(1, 0.02f);
    EXPECT_FLOAT_EQ(bar->Threshold(1), 0.02f);
    EXPECT_FLOAT_EQ(bar->Threshold(0), 0.0f);
    const QPoint upper(bar->HandleX(bar->Threshold(1)), y);
    kftest::Move(bar, QPoint(bar->width() - 2, y), Qt::NoButton);
    kftest::Move(bar, upper + QPoint(4, 0), Qt::NoButton);
    ASSERT_TRUE(bar->Handle(1)->m_bHover);
    kftest::DoubleClick(bar, upper + QPoint(4, 0));
    // The first hovered handle wins: both sit at the left end.
    EXPECT_TRUE(bar->Threshold(0) == 1.0f / 22.0f || bar->Threshold(1) == 21.0f / 22.0f);
}

TEST_F(CompareFixture, ButtonStatesAndSizes) {
    // An image too thin for a 10 x 10 rectangle disables the split buttons.
    host.master = kfviewertest::UniformPicture(2000, 8, 20000, 20000, 20000);
    host.hdr = kfviewertest::UniformPicture(2000, 8, 40000, 40000, 40000);
    CCompareDockWidget dock;
    kftest::ShowAndWait(&dock);
    process();
    EXPECT_FALSE(dock.CompareLabel()->Split()->HasImage());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(dock.OrientationButton(i)->isEnabled());
    EXPECT_FALSE(dock.FlipButton()->isEnabled());
    EXPECT_FALSE(dock.LuminanceModeButton()->isEnabled());
    EXPECT_TRUE(dock.LuminanceButton()->isEnabled());
    dock.LuminanceButton()->setChecked(true);
    EXPECT_TRUE(dock.LuminanceModeButton()->isEnabled());
    EXPECT_TRUE(dock.LuminanceLabel()->isEnabled());

    host.master = kfviewertest::PhotoPicture(600, 400);
    host.hdr = kfviewertest::PhotoPicture(600, 400, true);
    EXPECT_TRUE(dock.Refresh());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(dock.OrientationButton(i)->isEnabled());

    // Floating: free above 282 x 282.
    ASSERT_TRUE(dock.isFloating());
    EXPECT_EQ(dock.minimumSize(), QSize(282, 282));
    // (the platform may cap the largest window size)
    EXPECT_GE(dock.maximumWidth(), 500000);
    EXPECT_GE(dock.maximumHeight(), 500000);
    dock.resize(500, 420);
    process();
    EXPECT_EQ(dock.size(), QSize(500, 420));
    dock.hide();
    EXPECT_FALSE(dock.Refresh());

    // Docked: 282 x 282.
    QMainWindow window;
    window.resize(900, 600);
    auto* docked = new CCompareDockWidget(&window);
    window.addDockWidget(Qt::LeftDockWidgetArea, docked);
    kftest::ShowAndWait(&window);
    process();
    EXPECT_FALSE(docked->isFloating());
    EXPECT_EQ(docked->size(), QSize(282, 282));
    EXPECT_EQ(docked->minimumSize(), docked->maximumSize());
}

TEST_F(CompareFixture, PixelsOnEachSideComeFromTheirImageAndSwapWithFlip) {
    host.master = kfviewertest::UniformPicture(2000, 1500, 60000, 0, 0);
    host.hdr = kfviewertest::UniformPicture(2000, 1500, 0, 0, 60000);
    CCompareDockWidget dock;
    kftest::ShowAndWait(&dock);
    process();
    CCompareLabel* label = dock.CompareLabel();
    CCompareSplit* s = label->Split();
    ASSERT_TRUE(s->HasImage());
    auto colourAt = [&](const QPoint& p) { return label->pixmap().toImage().pixelColor(p); };
    struct SCase {
        int id;
        QPoint firstSide, secondSide;  // offsets from the image centre
    };
    const SCase cases[] = {
        {0, {-30, 0}, {30, 0}},     // vertical: first image on the left
        {1, {0, -30}, {0, 30}},     // horizontal: first image above
        {3, {-25, 25}, {25, -25}},  // diagonal from top left: first image below it
    };
    for (const SCase& c : cases) {
        dock.OnOrientationChanged(c.id);
        const QPoint centre = s->Midpoint();
        for (bool flip : {false, true}) {
            dock.FlipButton()->setChecked(flip);
            const QColor a = colourAt(centre + c.firstSide), b = colourAt(centre + c.secondSide);
            const QColor& red = flip ? b : a;
            const QColor& blue = flip ? a : b;
            EXPECT_GT(red.red(), 150) << c.id << flip;
            EXPECT_LT(red.blue(), 60) << c.id << flip;
            EXPECT_GT(blue.blue(), 150) << c.id << flip;
            EXPECT_LT(blue.red(), 60) << c.id << flip;
        }
    }
    // In the post-processing workflow the merged image is first and the
    // result second.
    host.workflow = true;
    host.result = kfviewertest::UniformPicture(2000, 1500, 0, 60000, 0);
    dock.FlipButton()->setChecked(false);
    dock.OnOrientationChanged(0);
    const QPoint centre = s->Midpoint();
    EXPECT_GT(colourAt(centre + QPoint(-30, 0)).blue(), 150);
    EXPECT_GT(colourAt(centre + QPoint(30, 0)).green(), 150);
    // Images of different sizes keep the last picture.
    const QImage before = label->pixmap().toImage();
    host.result = kfviewertest::UniformPicture(1000, 1500, 60000, 60000, 60000);
    dock.OnUpdate();
    EXPECT_EQ(label->pixmap().toImage(), before);
}

TEST_F(CompareFixture, ScreenshotsOfEachOrientationWithLuminance) {
    ASSERT_TRUE(english.loaded());
    CCompareDockWidget dock;
    dock.resize(420, 360);
    kftest::ShowAndWait(&dock);
    dock.resize(420, 360);
    dock.LuminanceButton()->setChecked(true);
    dock.LuminanceLabel()->SetThreshold(1, 0.8f);
    dock.LuminanceLabel()->SetThreshold(0, 0.62f);
    const char* names[4] = {"compare_dock_vertical", "compare_dock_horizontal", "compare_dock_diagonal1",
                            "compare_dock_diagonal2"};
    QImage before;
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(names[id]);
        dock.OrientationButton(id)->setChecked(true);
        dock.OnOrientationChanged(id);
        if (id == 2) dock.OnLuminanceMode();
        if (id == 3) dock.FlipButton()->setChecked(true);
        process();
        const QImage shot = kftest::Screenshot(&dock, QLatin1String(names[id]));
        kftest::ExpectShows(&dock, {QStringLiteral("Compare window")});
        // Each picture shows its own split, over the luminance overlay with
        // the thresholds set; the third on in the next overlay rule, the
        // fourth with the sides swapped.
        for (int other = 0; other < 4; ++other) EXPECT_EQ(dock.OrientationButton(other)->isChecked(), other == id);
        EXPECT_EQ(dock.CompareLabel()->Split()->m_iOrientation, id + 1);
        EXPECT_TRUE(dock.Luminance());
        EXPECT_EQ(dock.LuminanceMode(), id >= 2 ? 1 : 0);
        EXPECT_EQ(dock.Flip(), id == 3);
        EXPECT_FLOAT_EQ(dock.LuminanceLabel()->Threshold(0), 0.62f);
        EXPECT_FLOAT_EQ(dock.LuminanceLabel()->Threshold(1), 0.8f);
        EXPECT_NE(shot, before);
        before = shot;
    }
}

}  // namespace compare_dock_test
