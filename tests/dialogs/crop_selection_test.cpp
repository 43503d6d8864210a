// The crop frame without a widget: placement, aspect lock, handle drags and
// their minimum size, keyboard steps, double-click, relative crop, the
// composition guides (golden spiral construction and orientation), and the
// aspect-ratio presets.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "dialogs/crop/aspect_ratio.h"
#include "dialogs/crop/crop_selection.h"

namespace {

enum { kTL, kTR, kBR, kBL, kTop, kBottom, kLeft, kRight, kMove };

// A 900 x 600 image placed at (10, 20) in the view, handle size 3 (minimum
// frame side 40).
struct Frame {
    SCropData data;
    CAspectRatio aspect;
    CCropSelection sel{3, &data, &aspect};

    void place(int l = 10, int t = 20, int w = 900, int h = 600) {
        Helper::CClampedRect p;
        p.SetHorizontalRange(0, 5000);
        p.SetVerticalRange(0, 5000);
        p.Set(l, t, l + w, t + h);
        sel.SetFrame(p);
    }
    void lock(int preset) {
        aspect.SelectPreset(preset);
        data.fAspect = aspect.Aspect();
        sel.Reset();
        place();
    }
    // Hover, press, move and release as the view feeds them.
    void drag(int handle, QPoint to) {
        const QPoint from = sel.Handle(handle).m_ptPos;
        sel.OnMouseMove(from, Qt::NoButton);
        sel.OnMousePress(from, Qt::LeftButton);
        sel.OnMouseMove(to, Qt::LeftButton);
        sel.OnMouseRelease(to, Qt::LeftButton, Qt::NoButton);
    }
    QRect frame() const { return sel.Frame().GetRect(); }
};

TEST(CropSelection, PlacementSetsImageInitialFrameAndRatioLimitsOnce) {
    Frame f;
    EXPECT_FALSE(f.sel.IsImageValid());
    EXPECT_FALSE(f.sel.IsUsed());
    f.place();
    EXPECT_EQ(f.sel.Image().GetRect(), QRect(QPoint(10, 20), QPoint(909, 619)));
    EXPECT_EQ(f.frame(), f.sel.Image().GetRect());
    EXPECT_FLOAT_EQ(f.sel.m_fMinAspect, 40.0f / 600.0f);
    EXPECT_FLOAT_EQ(f.sel.m_fMaxAspect, 22.5f);
    EXPECT_FALSE(f.sel.IsUsed());
    const Helper::SClampedRectF whole = f.sel.GetRelativeCrop();
    EXPECT_EQ(whole.x1.value + whole.y1.value, 0.0f);
    EXPECT_EQ(whole.x2.value * whole.y2.value, 1.0f);
    // A second placement changes nothing until a reset.
    f.place(0, 0, 300, 300);
    EXPECT_EQ(f.sel.Image().Left(), 10);
    f.sel.Reset();
    EXPECT_FALSE(f.sel.IsImageValid());
    EXPECT_EQ(f.sel.m_iSpiralOrientation, -1);
}

TEST(CropSelection, LockedAspectPlacesTheLargestCentredFrame) {
    Frame f;
    f.lock(32);  // 2 : 1 in an image of 899 x 599 pixels between its edges
    EXPECT_EQ(f.frame(), QRect(QPoint(10, 95), QPoint(909, 544)));
    EXPECT_TRUE(f.sel.IsUsed());
    const Helper::SClampedRectF rc = f.sel.GetRelativeCrop();
    EXPECT_FLOAT_EQ(rc.y1.value, 75.0f / 599.0f);
    EXPECT_FLOAT_EQ(rc.y2.value, 524.0f / 599.0f);
    // The image's own ratio: the initial frame is the image and not used
    // until it moves.
    f.aspect.fCustomA = 1.5f;
    f.aspect.fCustomB = 1.0f;
    f.lock(CAspectRatio::eImage);
    EXPECT_FALSE(f.sel.IsUsed());
    f.sel.UpdateHandles();
    f.drag(kRight, QPoint(700, 300));
    EXPECT_TRUE(f.sel.IsUsed());
}

TEST(CropSelection, EdgeDragsStopAtTheMinimumSide) {
    struct {
        int handle;
        QPoint to;
        QRect expected;
    } cases[] = {
        {kRight, {0, 300}, QRect(QPoint(10, 20), QPoint(50, 619))},
        {kLeft, {2000, 300}, QRect(QPoint(869, 20), QPoint(909, 619))},
        {kBottom, {400, 0}, QRect(QPoint(10, 20), QPoint(909, 60))},
        {kTop, {400, 2000}, QRect(QPoint(10, 579), QPoint(909, 619))},
        {kTL, {500, 400}, QRect(QPoint(500, 400), QPoint(909, 619))},
        {kBR, {-50, -50}, QRect(QPoint(10, 20), QPoint(50, 60))},
    };
    for (const auto& c : cases) {
        Frame f;
        f.place();
        f.drag(c.handle, c.to);
        EXPECT_EQ(f.frame(), c.expected) << c.handle;
        EXPECT_TRUE(f.sel.IsUsed()) << c.handle;
    }
}

TEST(CropSelection, LockedAspectHidesCornersAndKeepsTheRatioOnEdgeDrags) {
    Frame f;
    f.lock(2);  // the editable preset at 1 : 1
    f.sel.UpdateHandles();
    for (int h : {kTL, kTR, kBR, kBL}) EXPECT_FALSE(f.sel.Handle(h).m_bVisible) << h;
    for (int h : {kTop, kBottom, kLeft, kRight, kMove}) EXPECT_TRUE(f.sel.Handle(h).m_bVisible) << h;
    const QRect start = f.frame();
    ASSERT_EQ(start.width(), start.height());
    // A corner position (just outside the frame, so the move handle is not
    // hit) does nothing.
    const QPoint corner = start.topLeft() - QPoint(2, 2);
    f.sel.OnMouseMove(corner, Qt::NoButton);
    f.sel.OnMousePress(corner, Qt::LeftButton);
    f.sel.OnMouseMove(corner + QPoint(100, 100), Qt::LeftButton);
    f.sel.OnMouseRelease(corner + QPoint(100, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.frame(), start);
    // The right edge pulled in: still square, centred on the old middle row.
    const int cy = (start.top() + start.bottom()) / 2;
    f.drag(kRight, QPoint(start.left() + 200, cy));
    const QRect r = f.frame();
    EXPECT_NEAR(r.width(), r.height(), 2);
    EXPECT_NEAR((r.top() + r.bottom()) / 2, cy, 1);
    EXPECT_EQ(r.left(), start.left());
    // Pulled further than the minimum: both sides keep at least 40.
    f.drag(kRight, QPoint(0, cy));
    EXPECT_GE(f.frame().right() - f.frame().left(), 40);
    EXPECT_GE(f.frame().bottom() - f.frame().top(), 40);
    // Out again past the image: it stops where the height leaves the image.
    f.drag(kRight, QPoint(5000, cy));
    EXPECT_GE(f.frame().top(), 20);
    EXPECT_LE(f.frame().bottom(), 619);
}

TEST(CropSelection, TheMoveHandleMovesOnlyAUsedFrame) {
    Frame f;
    f.place();
    f.sel.UpdateHandles();
    f.drag(kMove, QPoint(300, 300));
    EXPECT_EQ(f.frame(), f.sel.Image().GetRect());
    f.sel.SetFrameRect(100, 100, 300, 250);
    f.sel.OnMouseMove(QPoint(200, 200), Qt::NoButton);
    f.sel.OnMousePress(QPoint(200, 200), Qt::LeftButton);
    f.sel.OnMouseMove(QPoint(250, 180), Qt::LeftButton);
    EXPECT_EQ(f.frame(), QRect(QPoint(150, 80), QPoint(350, 230)));
    // Handles are hidden from painting while one is dragged.
    EXPECT_TRUE(f.sel.IsDragging());
    f.sel.OnMouseMove(QPoint(-500, -500), Qt::LeftButton);
    EXPECT_EQ(f.frame(), QRect(QPoint(10, 20), QPoint(210, 170)));
    f.sel.OnLeave();
    EXPECT_FALSE(f.sel.IsDragging());
}

TEST(CropSelection, KeyboardStepsMoveByOneFiveTenAndStopAtTheBorder) {
    const QPoint steps[12] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-5, 0}, {5, 0},
                              {0, -5}, {0, 5}, {-10, 0}, {10, 0}, {0, -10}, {0, 10}};
    for (int id = 0; id < 12; ++id) {
        EXPECT_EQ(CCropSelection::KeyboardStep(id), steps[id]) << id;
        Frame f;
        f.place();
        f.sel.SetFrameRect(400, 300, 500, 380);
        f.sel.MoveBy(CCropSelection::KeyboardStep(id));
        EXPECT_EQ(f.frame().topLeft(), QPoint(400, 300) + steps[id]) << id;
        // Far towards the border: the frame keeps its size and stops there.
        for (int n = 0; n < 1000; ++n) f.sel.MoveBy(CCropSelection::KeyboardStep(id));
        const QRect r = f.frame();
        EXPECT_EQ(r.size(), QSize(101, 81)) << id;
        EXPECT_TRUE(r.left() == 10 || r.right() == 909 || r.top() == 20 || r.bottom() == 619) << id;
    }
    EXPECT_EQ(CCropSelection::KeyboardStep(12), QPoint(0, 0));
    EXPECT_EQ(CCropSelection::KeyboardStep(-1), QPoint(0, 0));
}

TEST(CropSelection, DoubleClickPutsAUsedFrameBack) {
    Frame f;
    f.place();
    EXPECT_FALSE(f.sel.OnDoubleClick(QPoint(300, 300)));  // not used
    f.sel.SetFrameRect(100, 100, 300, 250);
    EXPECT_FALSE(f.sel.OnDoubleClick(QPoint(500, 500)));  // outside
    EXPECT_TRUE(f.sel.IsUsed());
    EXPECT_TRUE(f.sel.OnDoubleClick(QPoint(300, 250)));  // on the border
    EXPECT_FALSE(f.sel.IsImageValid());
    f.place();
    EXPECT_EQ(f.frame(), f.sel.Image().GetRect());
}

TEST(CropSelection, NarrowFramesLoseTheirEdgeHandles) {
    Frame f;
    f.place();
    f.sel.SetFrameRect(100, 100, 139, 300);  // 39 wide, 200 high
    for (int h : {kTL, kTR, kBR, kBL, kLeft, kRight}) EXPECT_FALSE(f.sel.Handle(h).m_bVisible) << h;
    for (int h : {kTop, kBottom, kMove}) EXPECT_TRUE(f.sel.Handle(h).m_bVisible) << h;
}

// ---- guides ----

Frame* spiralFrame(bool flipX, bool flipY) {
    auto* f = new Frame;
    f->place(0, 0, 1001, 619);  // image 0..1000 x 0..618
    f->data.iHelpType = 2;
    f->data.fHelpRatio = 0.381966f;
    f->data.bFlipX = flipX;
    f->data.bFlipY = flipY;
    f->sel.SetFrameRect(0, 0, 1000, 618);
    return f;
}

TEST(CropGuides, FirstSquareIsTheLeftColumnsThenRowsWithTheSquareOnTop) {
    std::unique_ptr<Frame> f(spiralFrame(false, false));
    const std::vector<SSpiralStep> steps = f->sel.SpiralSteps();
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, 0);
    EXPECT_EQ(steps[0].square, (SSpiralRect{0, 0, 618, 618}));
    EXPECT_EQ(steps[0].rest, (SSpiralRect{618, 0, 1000, 618}));
    // The arc's ellipse is centred on the square's bottom-right corner.
    EXPECT_EQ(steps[0].quadrant, 0);
    EXPECT_EQ(steps[0].startAngle, 90);
    EXPECT_EQ(steps[0].arcBox.center(), QPoint(618, 618));
    EXPECT_EQ(steps[1].kind, 1);
    EXPECT_EQ(steps[1].square, (SSpiralRect{618, 0, 1000, 382}));
    EXPECT_EQ(steps[1].rest, (SSpiralRect{618, 382, 1000, 618}));
    // It ends before 32 steps, once the rest is smaller than 5 pixels.
    EXPECT_LT(steps.size(), 32u);
    const SSpiralRect& last = steps.back().rest;
    EXPECT_LT(std::min(last.right - last.left + 1, last.bottom - last.top + 1), 5 + 4);
}

TEST(CropGuides, SpiralQuadrantsFollowTheFlips) {
    struct {
        bool fx, fy;
        int quadrants[4];
        bool squareRight;  // the first square on the right
    } cases[] = {
        {false, false, {0, 1, 2, 3}, false},
        {true, false, {1, 0, 3, 2}, true},
        {false, true, {3, 2, 1, 0}, false},
        {true, true, {2, 3, 0, 1}, true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Frame> f(spiralFrame(c.fx, c.fy));
        const std::vector<SSpiralStep> steps = f->sel.SpiralSteps();
        ASSERT_GE(steps.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(steps[size_t(i)].kind, i);
            EXPECT_EQ(steps[size_t(i)].quadrant, c.quadrants[i]) << c.fx << c.fy << " step " << i;
        }
        EXPECT_EQ(steps[0].square.left == 0, !c.squareRight) << c.fx << c.fy;
        // The square is the larger part either way: 61.8 % of the width.
        EXPECT_NEAR(steps[0].square.right - steps[0].square.left, 618, 1);
        // The second square sits at the bottom when mirrored top to bottom.
        EXPECT_EQ(steps[1].square.bottom == 618, c.fy) << c.fx << c.fy;
    }
}

TEST(CropGuides, OrientationHoldsInsideItsBand) {
    Frame f;
    const struct {
        float q;
        int expected;
    } walk[] = {{1.0f, 0}, {0.96f, 0}, {0.951f, 0}, {0.949f, 1}, {1.0f, 1}, {1.05f, 1}, {1.051f, 0}, {0.5f, 1}};
    for (const auto& w : walk) EXPECT_EQ(f.sel.UpdateSpiralOrientation(w.q), w.expected) << w.q;
    // From a reset a square frame starts landscape.
    f.sel.Reset();
    EXPECT_EQ(f.sel.UpdateSpiralOrientation(1.0f), 0);
    f.sel.Reset();
    EXPECT_EQ(f.sel.UpdateSpiralOrientation(0.99f), 1);
}

// Lit pixels of the guides painted over black.
int litPixels(Frame& f, QRect area) {
    QImage img(1100, 700, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    f.sel.PaintGuides(&p);
    p.end();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0;
    return n;
}

TEST(CropGuides, CentreMarkNeedsRoomBesideLines) {
    Frame f;
    f.place(0, 0, 1001, 619);
    f.data.bCenterMark = 1;
    // The ring around the centre (498, 310), clear of the third lines.
    const QRect ring(490, 302, 17, 17);
    f.sel.SetFrameRect(450, 260, 545, 360);  // 95 wide
    EXPECT_GT(litPixels(f, ring), 0);        // no lines: always drawn
    f.data.iHelpType = 1;
    f.data.fHelpRatio = 1.0f / 3.0f;
    EXPECT_EQ(litPixels(f, ring), 0);        // thirds in a small frame: no mark
    f.sel.SetFrameRect(450, 260, 546, 360);  // 96 wide
    EXPECT_GT(litPixels(f, ring), 0);
    // Thirds stand at a third of the frame, dashed.
    f.data.bCenterMark = 0;
    f.sel.SetFrameRect(0, 0, 900, 600);
    EXPECT_GT(litPixels(f, QRect(300, 10, 1, 180)), 90);
    EXPECT_EQ(litPixels(f, QRect(450, 210, 1, 180)), 0);
    // The flips leave lines and mark alone.
    f.data.bFlipX = f.data.bFlipY = 1;
    EXPECT_GT(litPixels(f, QRect(300, 10, 1, 180)), 90);
}

// ---- presets ----

TEST(AspectPresets, TableHasSeventyTwoEntriesInOrder) {
    int separators = 0;
    for (int id = 0; id < CAspectRatio::eCount; ++id) {
        const CAspectRatio::SPreset& p = CAspectRatio::Preset(id);
        EXPECT_EQ(p.id, id);
        separators += p.separatorBefore;
    }
    EXPECT_EQ(separators, 8);
    for (int id : {3, 19, 26, 32, 38, 46, 48, 56}) EXPECT_TRUE(CAspectRatio::Preset(id).separatorBefore) << id;
    struct {
        int id;
        float a, b;
        const char* key;
        bool upright;
    } rows[] = {
        {3, 10, 7, "ItemDesc_Aspect_Foto", false},        {18, 20, 30, "ItemDesc_Aspect_Foto", false},
        {20, 3, 4, "ItemDesc_Aspect_Mittelformat_Kleinst", true},
        {28, 28, 28, "ItemDesc_Aspect_Instamatic_Filme", false},
        {29, 24, 24, "ItemDesc_Aspect_Kleinbild_Halbformate", false},
        {43, 22.9f, 32.4f, "ItemDesc_Aspect_Din_C4", true}, {46, 16.18f, 10, "ItemDesc_Aspect_Goldener_Schnitt", false},
        {64, 16, 9, "ItemDesc_Aspect_Monitor", false},    {71, 16, 25, "ItemDesc_Aspect_Monitor", true},
    };
    for (const auto& r : rows) {
        const CAspectRatio::SPreset& p = CAspectRatio::Preset(r.id);
        EXPECT_EQ(p.a, r.a) << r.id;
        EXPECT_EQ(p.b, r.b) << r.id;
        EXPECT_STREQ(p.key, r.key) << r.id;
        EXPECT_EQ(p.upright, r.upright) << r.id;
    }
    EXPECT_STREQ(CAspectRatio::Preset(3).suffix, "(10 x 7)");
    EXPECT_STREQ(CAspectRatio::Preset(65).suffix, "9:16");
}

TEST(AspectPresets, SelectionClampsAndLocksTheRatio) {
    CAspectRatio r;
    r.SetFree();
    EXPECT_EQ(r.fA, 1.0f);
    EXPECT_EQ(r.Aspect(), -1.0f);
    r.fCustomA = 1.0f;
    r.fCustomB = 1.5f;
    r.SelectPreset(CAspectRatio::eImage);
    EXPECT_FLOAT_EQ(r.Aspect(), 1.0f / 1.5f);
    r.SelectPreset(32);
    EXPECT_FLOAT_EQ(r.Aspect(), 2.0f);
    r.SelectPreset(29);
    EXPECT_FLOAT_EQ(r.Aspect(), 1.0f);
    r.SelectPreset(99);
    EXPECT_EQ(r.eRatio, 0);
    EXPECT_EQ(r.Aspect(), -1.0f);
    r.Set(0.5f, 5000.0f, 2);
    EXPECT_EQ(r.fA, 1.0f);
    EXPECT_FLOAT_EQ(r.fB, 999.99f);
}

TEST(AspectPresets, TypedValuesKeepTheRatioInsideTheImage) {
    // A 900 x 600 placement with s = 3: ratios from 40 / 600 to 900 / 40.
    const float minA = 40.0f / 600.0f, maxA = 22.5f;
    float a = 999.0f, b = 1.0f;
    ASSERT_TRUE(CAspectRatio::FollowTypedValue(0, a, b, minA, maxA));
    EXPECT_FLOAT_EQ(b, 44.4f);
    EXPECT_NEAR(a / b, 22.5f, 0.01f);
    a = 1.0f;
    b = 999.0f;
    ASSERT_TRUE(CAspectRatio::FollowTypedValue(1, a, b, minA, maxA));
    EXPECT_FLOAT_EQ(a, 66.6f);
    a = 3.0f;
    b = 2.0f;
    ASSERT_TRUE(CAspectRatio::FollowTypedValue(0, a, b, minA, maxA));
    EXPECT_EQ(b, 2.0f);  // inside the limits: unchanged
    EXPECT_FALSE(CAspectRatio::FollowTypedValue(2, a, b, minA, maxA));
}

}  // namespace
