// The clamped integer rectangle and point: one clamping rule for every write,
// bounds in either order.
#include <gtest/gtest.h>

#include <array>

#include "gui/helper.h"

using Helper::CClampedPoint;
using Helper::CClampedRect;

namespace {
Helper::SClampedRectF relative(float x1, float y1, float x2, float y2) {
    Helper::SClampedRectF r;
    r.Reset();
    r.Set(x1, y1, x2, y2);
    return r;
}
std::array<int, 12> all(const CClampedRect& r) {
    return {r.x1.value, r.x1.min, r.x1.max, r.y1.value, r.y1.min, r.y1.max,
            r.x2.value, r.x2.min, r.x2.max, r.y2.value, r.y2.min, r.y2.max};
}
}  // namespace

TEST(ClampedRect, OperationsTable) {
    // Reverse bounds: minimum 10, maximum 0.
    {
        CClampedRect r;
        r.SetHorizontalRange(10, 0);
        struct Row { int in, out; } rows[] = {{20, 10}, {-5, 0}, {7, 7}, {0, 0}, {10, 10}};
        for (const Row& row : rows) {
            r.SetLeft(row.in);
            r.SetRight(row.in);
            EXPECT_EQ(r.Left(), row.out) << row.in;
            EXPECT_EQ(r.Right(), row.out) << row.in;
        }
    }
    // A default rectangle: all twelve integers 0, and it accepts only 0.
    {
        CClampedRect r;
        EXPECT_EQ(all(r), (std::array<int, 12>{}));
        r.Set(5, -3, 100, 7);
        r.SetTop(9);
        EXPECT_EQ(r.GetRect(), QRect(QPoint(0, 0), QPoint(0, 0)));
        CClampedPoint p;
        p.Set(4, -4);
        EXPECT_EQ(p.GetPoint(), QPoint(0, 0));
        p.x.min = -10, p.x.max = 10, p.y.min = 2, p.y.max = 8;
        p.Set(-20, 3);
        EXPECT_EQ(p.GetPoint(), QPoint(-10, 3));
        p.Clear();
        EXPECT_EQ(p.GetPoint(), QPoint(0, 2));
    }
    // Ranges, SetToRange and a copy.
    {
        CClampedRect r;
        r.SetHorizontalRange(0, 640);
        r.SetVerticalRange(0, 480);
        r.Set(-10, 20, 700, 300);
        EXPECT_EQ(r.GetRect(), QRect(QPoint(0, 20), QPoint(640, 300)));
        r.SetHorizontalRange(100, 200);  // values are clamped again
        EXPECT_EQ(r.Left(), 100);
        EXPECT_EQ(r.Right(), 200);
        r.SetToRange();
        EXPECT_EQ(r.GetRect(), QRect(QPoint(100, 0), QPoint(200, 480)));
        const CClampedRect copy(r);
        EXPECT_EQ(all(copy), all(r));
    }
    // SetRangeToRect with left > right: bounds (left, right) in that order, values stay.
    {
        CClampedRect r;
        r.SetHorizontalRange(0, 1000);
        r.SetVerticalRange(0, 1000);
        r.Set(300, 50, 100, 400);
        r.SetRangeToRect();
        EXPECT_EQ(r.x1.min, 300);
        EXPECT_EQ(r.x1.max, 100);
        EXPECT_EQ(r.x2.min, 300);
        EXPECT_EQ(r.x2.max, 100);
        EXPECT_EQ(r.y1.min, 50);
        EXPECT_EQ(r.y2.max, 400);
        EXPECT_EQ(r.GetRect(), QRect(QPoint(300, 50), QPoint(100, 400)));
        r.SetLeft(500);
        EXPECT_EQ(r.Left(), 300);
        r.SetLeft(-1);
        EXPECT_EQ(r.Left(), 100);
    }
    // FromRelative: the whole reference, a part of it, and a reference of width 0.
    {
        CClampedRect ref;
        ref.SetHorizontalRange(0, 800);
        ref.SetVerticalRange(0, 600);
        ref.Set(100, 50, 700, 450);
        const CClampedRect whole = CClampedRect::FromRelative(ref, relative(0, 0, 1, 1));
        EXPECT_EQ(whole.GetRect(), ref.GetRect());
        EXPECT_EQ(whole.x1.max, 800);
        EXPECT_EQ(whole.y2.max, 600);
        const CClampedRect part = CClampedRect::FromRelative(ref, relative(0.25f, 0.5f, 0.75f, 0.9f));
        EXPECT_EQ(part.GetRect(), QRect(QPoint(250, 250), QPoint(550, 410)));
        // Rounding half away from zero: 3 * 0.5 = 1.5 -> 2.
        CClampedRect narrow = ref;
        narrow.Set(100, 50, 103, 450);
        EXPECT_EQ(CClampedRect::FromRelative(narrow, relative(0.5f, 0, 1, 1)).Left(), 102);

        CClampedRect flat = ref;
        flat.Set(500, 50, 200, 450);  // right left of left: width 0
        const CClampedRect r = CClampedRect::FromRelative(flat, relative(0.1f, 0, 0.9f, 1));
        EXPECT_EQ(r.Left(), 500);
        EXPECT_EQ(r.Right(), 500);
        EXPECT_EQ(r.Bottom(), 450);
        EXPECT_EQ(flat.GetRect(), QRect(QPoint(500, 50), QPoint(200, 450)));  // unchanged
    }
}
