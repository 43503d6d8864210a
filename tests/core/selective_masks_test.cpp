#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/selective_masks.h"

namespace {

using SelectiveMasks = CoreTest;

std::vector<uint16_t> randomMask(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint16_t> m(size_t(w) * size_t(h));
    for (auto& v : m) v = uint16_t(rng() & 0xFFFF);
    return m;
}

double meanOver(const std::vector<uint16_t>& m, int w, int x0, int y0, int x1, int y1) {
    double s = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s += m[size_t(y) * size_t(w) + size_t(x)];
    return s / double((x1 - x0) * (y1 - y0));
}

TEST_F(SelectiveMasks, ErodeAndDilatePasses) {
    struct Case {
        const char* name;
        bool erode;
        int passes;
        uint16_t centre;
        uint16_t around;
        uint16_t expectCentre;
    };
    // An isolated 65535 among zeros erodes to 65535 / 97; an isolated 0
    // among 65535 dilates to 96 * 65535 / 97; no pass changes nothing.
    const Case cases[] = {
        {"erode one pass", true, 1, 65535, 0, 675},
        {"erode no pass", true, 0, 65535, 0, 65535},
        {"dilate one pass", false, 1, 0, 65535, uint16_t(96 * 65535 / 97)},
        {"dilate keeps a peak", false, 1, 65535, 0, 65535},
        {"erode keeps a pit", true, 1, 0, 65535, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> m(9 * 9, c.around);
        m[4 * 9 + 4] = c.centre;
        const int r = c.erode ? MP_MT_CalcSPGrey16Erode(c.passes, 9, 9, m.data())
                              : MP_MT_CalcSPGrey16Dilate(c.passes, 9, 9, m.data());
        EXPECT_EQ(r, MP_SUCCESS) << c.name;
        EXPECT_EQ(m[4 * 9 + 4], c.expectCentre) << c.name;
    }
    // A uniform mask stays as it is; two passes end in the mask itself and
    // equal two single passes.
    std::vector<uint16_t> uniform(50 * 40, 31000);
    EXPECT_EQ(MP_MT_CalcSPGrey16Erode(3, 50, 40, uniform.data()), MP_SUCCESS);
    EXPECT_TRUE(std::all_of(uniform.begin(), uniform.end(), [](uint16_t v) { return v == 31000; }));
    std::vector<uint16_t> a = randomMask(61, 47, 3), b = a;
    EXPECT_EQ(MP_MT_CalcSPGrey16Erode(2, 61, 47, a.data()), MP_SUCCESS);
    MP_MT_CalcSPGrey16Erode(1, 61, 47, b.data());
    MP_MT_CalcSPGrey16Erode(1, 61, 47, b.data());
    EXPECT_EQ(a, b);
    // Failures write nothing.
    std::vector<uint16_t> keep = randomMask(8, 8, 9), copy = keep;
    EXPECT_EQ(MP_MT_CalcSPGrey16Erode(1, 0, 8, keep.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_MT_CalcSPGrey16Dilate(1, 8, 8, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_CalcSPGrey16Blur(1, 8, -1, keep.data()), MP_NORESOLUTION);
    EXPECT_EQ(MP_UI_CalcSPGrey16Blur(1, 8, 8, nullptr), MP_ZEROPOINTER);
    EXPECT_EQ(keep, copy);
}

TEST_F(SelectiveMasks, ErodeMatchesTheWeightedRuleAtEdges) {
    // A brute-force reading of the rule on a small random mask, image edges
    // included (neighbours clamped).
    const int w = 13, h = 11;
    const std::vector<uint16_t> src = randomMask(w, h, 17);
    std::vector<uint16_t> got = src;
    ASSERT_EQ(MP_MT_CalcSPGrey16Erode(1, w, h, got.data()), MP_SUCCESS);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = src[size_t(y * w + x)];
            long num = c, den = 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    const int n = src[size_t(std::clamp(y + dy, 0, h - 1) * w + std::clamp(x + dx, 0, w - 1))];
                    const int wt = (dx && dy) ? 8 : 16;
                    if (n < c) num += long(wt) * n, den += wt;
                }
            ASSERT_EQ(got[size_t(y * w + x)], uint16_t(num / den)) << x << "," << y;
        }
}

TEST_F(SelectiveMasks, BrushRadiusAndEdgeThreshold) {
    struct Radius {
        float size;
        int radius;
    };
    for (const Radius& r : {Radius{0.0f, 1}, Radius{0.001f, 1}, Radius{0.5f, 255}, Radius{1.0f, 510}})
        EXPECT_EQ(MP_UI_SPBrushRadius(r.size), r.radius) << r.size;
    struct Threshold {
        float tolerance;
        int threshold;
    };
    for (const Threshold& t : {Threshold{0.0f, 65536}, Threshold{0.0009f, 65536}, Threshold{0.1f, 5869},
                               Threshold{0.5f, 2021}, Threshold{1.0f, 20}})
        EXPECT_NEAR(MP_UI_SPBrushEdgeThreshold(t.tolerance), t.threshold, t.threshold == 65536 ? 0 : 2)
            << t.tolerance;
}

TEST_F(SelectiveMasks, BrushShapesWithoutEdgeStops) {
    // With edge tolerance 0 the fill is the whole disc as a parabola and the
    // rays a plain cone; size 1 stays inside the window, size 0 still paints.
    const kftest::Rgb16Image img = kftest::makeGradient(300, 200);
    for (const int mode : {1, 2}) {
        MP_UI_CreateSPBrush(mode, 150, 100, img.width, img.height, img.data(), 1.0f, 1.0f, 0.0f, 0.0f);
        const uint16_t* b = MP_UI_GetSPBrushBuffer();
        const int R = 510;
        EXPECT_GT(b[512 * 1024 + 512], 65000) << mode;
        EXPECT_EQ(b[0], 0) << mode;
        EXPECT_EQ(b[size_t(512 - 400) * 1024 + 512 - 400], 0) << mode;  // 566 cells out, beyond R
        // Half way out the parabola holds 3/4, the cone 1/2.
        const double expect = mode == 2 ? 0.75 : 0.5;
        EXPECT_NEAR(b[512 * 1024 + 512 + R / 2] / 65535.0, expect, 0.02) << mode;
        EXPECT_NEAR(b[(512 - R / 2) * 1024 + 512] / 65535.0, expect, 0.02) << mode;
        MP_UI_CreateSPBrush(mode, 0, 0, img.width, img.height, img.data(), 0.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_GT(b[512 * 1024 + 512], 0) << mode;
        EXPECT_EQ(b[512 * 1024 + 515], 0) << mode;
    }
}

TEST_F(SelectiveMasks, FillStopsAtAStrongEdge) {
    // A dark left half and a bright right half: a fill started on the left
    // with a low tolerance does not cross to the right.
    kftest::Rgb16Image img(400, 300, 8000);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            for (int c = 0; c < 3; ++c) img.at(x, y, c) = 60000;
    MP_UI_CreateSPBrush(2, 150, 150, img.width, img.height, img.data(), 0.3f, 1.0f, 0.5f, 0.0f);
    const uint16_t* b = MP_UI_GetSPBrushBuffer();
    EXPECT_GT(b[512 * 1024 + 512 + 20], 30000);
    EXPECT_EQ(b[512 * 1024 + 512 + 80], 0);  // image column 230
}

TEST_F(SelectiveMasks, FillFollowsAWindingCorridorAndNothingElse) {
    // A walled box whose inner walls leave gaps alternately at the bottom and
    // the top: the fill started in the first corridor must wind down and up
    // through every corridor to the last one, and never leave the box.
    kftest::Rgb16Image img(400, 300, 8000);
    const auto wall = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) img.at(x, y, c) = 60000;
    };
    wall(137, 77, 293, 80);    // top
    wall(137, 220, 293, 223);  // bottom
    wall(137, 77, 140, 223);   // left
    wall(290, 77, 293, 223);   // right
    wall(169, 80, 172, 190);   // gap below
    wall(199, 110, 202, 220);  // gap above
    wall(229, 80, 232, 190);
    wall(259, 110, 262, 220);
    const int sx = 155, sy = 150;
    MP_UI_CreateSPBrush(2, sx, sy, img.width, img.height, img.data(), 0.3f, 1.0f, 0.5f, 0.0f);
    const uint16_t* b = MP_UI_GetSPBrushBuffer();
    const auto at = [&](int x, int y) { return b[size_t(512 - sy + y) * 1024 + size_t(512 - sx + x)]; };
    for (const int corridorX : {155, 186, 215, 246, 275}) EXPECT_GT(at(corridorX, 150), 0) << corridorX;
    EXPECT_GT(at(186, 205), 0);  // the gap below the first wall
    EXPECT_GT(at(215, 95), 0);   // the gap above the second
    EXPECT_EQ(at(120, 150), 0);  // outside the box
    EXPECT_EQ(at(215, 240), 0);
}

TEST_F(SelectiveMasks, StrokesMoveOnlyTowardTheTarget) {
    const kftest::Rgb16Image img = kftest::makeGradient(700, 600);
    MP_UI_CreateSPBrush(2, 100, 80, img.width, img.height, img.data(), 0.2f, 1.0f, 0.0f, 0.5f);
    struct Case {
        const char* name;
        uint16_t target;
        int direction;
    };
    const Case cases[] = {{"add", 65535, 1}, {"remove", 0, -1}, {"up to value", 30000, 1},
                          {"down to value", 30000, -1}, {"target 0 upward", 0, 1}, {"no direction", 40000, 0}};
    for (const Case& c : cases) {
        const std::vector<uint16_t> before = randomMask(img.width, img.height, 5);
        std::vector<uint16_t> m = before;
        MP_UI_SPStroke(100, 80, img.width, img.height, m.data(), c.target, c.direction);
        size_t changed = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            if (m[i] == before[i]) continue;
            ++changed;
            if (c.direction > 0) {
                ASSERT_GT(m[i], before[i]) << c.name;
                ASSERT_LE(m[i], c.target) << c.name;
            } else {
                ASSERT_LT(m[i], before[i]) << c.name;
                ASSERT_GE(m[i], c.target) << c.name;
            }
        }
        const bool expectChange = c.direction != 0 && !(c.target == 0 && c.direction > 0);
        EXPECT_EQ(changed > 0, expectChange) << c.name;
    }
    // A stroke at the image corner stays inside the image (the sanitizer
    // build checks the bounds), and the full brush moves at most 75 %.
    MP_UI_CreateSPBrush(1, 0, 0, img.width, img.height, img.data(), 1.0f, 1.0f, 0.0f, 0.0f);
    std::vector<uint16_t> zero(size_t(img.width) * img.height, 0);
    MP_UI_SPStrokeAdd(0, 0, img.width, img.height, zero.data());
    EXPECT_GT(zero[0], 40000);
    EXPECT_LE(zero[0], 49200);
    MP_UI_SPStrokeSmooth(img.width - 1, img.height - 1, img.width, img.height, zero.data());
}

TEST_F(SelectiveMasks, PickingCombinesAndRejectsUnknownKinds) {
    const kftest::Rgb16Image img = kftest::noisyGradient(160, 120, 0.02f, 4);
    const std::vector<uint16_t> before = randomMask(img.width, img.height, 11);
    for (const int kind : {0, 1}) {
        std::vector<uint16_t> m = before;
        ASSERT_EQ(MP_UI_CreateMaskAtPos(kind, 1, 80, 60, img.width, img.height, m.data(), img.data(), 0.4f),
                  MP_SUCCESS);
        for (size_t i = 0; i < m.size(); ++i) ASSERT_GE(m[i], before[i]) << kind;
        std::vector<uint16_t> o = before;
        ASSERT_EQ(MP_UI_CreateMaskAtPos(kind, 0, 80, 60, img.width, img.height, o.data(), img.data(), 0.4f),
                  MP_SUCCESS);
        EXPECT_EQ(o[60 * 160 + 80] > 50000, true) << kind;
        EXPECT_NE(o, before) << kind;
    }
    std::vector<uint16_t> m = before;
    EXPECT_EQ(MP_UI_CreateMaskAtPos(2, 1, 80, 60, img.width, img.height, m.data(), img.data(), 0.4f),
              MP_RESULT_INVALID);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(1, 1, 80, 60, img.width, img.height, nullptr, img.data(), 0.4f),
              MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_CreateMaskAtPos(0, 1, 80, 60, img.width, img.height, m.data(), nullptr, 0.4f), MP_ZEROPOINTER);
    EXPECT_EQ(m, before);
}

TEST_F(SelectiveMasks, PickingReusesTheBufferOnlyWhileTheContentIsTheSame) {
    kftest::Rgb16Image img = kftest::noisyGradient(120, 90, 0.02f, 6);
    std::vector<uint16_t> m(size_t(img.width) * img.height, 0);
    MP_UI_CreateMaskAtPos(1, 0, 10, 10, img.width, img.height, m.data(), img.data(), 0.3f);
    const uint64_t builds = MP_UI_GetCreateMaskBufferBuilds();
    MP_UI_CreateMaskAtPos(1, 0, 50, 40, img.width, img.height, m.data(), img.data(), 0.3f);
    EXPECT_EQ(MP_UI_GetCreateMaskBufferBuilds(), builds);
    // Another mode, another image buffer or a new content generation rebuild it.
    MP_UI_CreateMaskAtPos(0, 0, 50, 40, img.width, img.height, m.data(), img.data(), 0.3f);
    EXPECT_EQ(MP_UI_GetCreateMaskBufferBuilds(), builds + 1);
    const kftest::Rgb16Image other = img;
    MP_UI_CreateMaskAtPos(0, 0, 50, 40, img.width, img.height, m.data(), other.data(), 0.3f);
    EXPECT_EQ(MP_UI_GetCreateMaskBufferBuilds(), builds + 2);
    MP_UI_BumpSPContentGeneration();
    MP_UI_CreateMaskAtPos(0, 0, 50, 40, img.width, img.height, m.data(), other.data(), 0.3f);
    EXPECT_EQ(MP_UI_GetCreateMaskBufferBuilds(), builds + 3);
}

// The mask of a pick made on a fresh cache.
std::vector<uint16_t> freshPick(int kind, int x, int y, const kftest::Rgb16Image& img, float tol) {
    MP_UI_ReleaseCreateMaskBuffer();
    std::vector<uint16_t> m(size_t(img.width) * img.height, 0);
    MP_UI_CreateMaskAtPos(kind, 0, x, y, img.width, img.height, m.data(), img.data(), tol);
    return m;
}

// Points on the white porcelain of the cup in coffee.png: its rim, the
// left and right inner walls and the front lip.
const std::pair<int, int> kCupWhite[] = {{185, 120}, {300, 22}, {330, 28}, {395, 120}, {250, 190}, {300, 200}};

TEST_F(SelectiveMasks, ColourPickOnAPhotoSelectsTheCupAndFollowsNewContent) {
    kftest::Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.px.empty()) FAIL() << "coffee.png of python3-skimage is not installed (the set-up installs python3-skimage)";
    const int w = photo.width, h = photo.height;
    // The cup's white inner wall, picked by colour.
    std::vector<uint16_t> m(size_t(w) * h, 0);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(1, 1, 185, 120, w, h, m.data(), photo.data(), 0.25f), MP_SUCCESS);
    double cup = 0;
    for (const auto& [cx, cy] : kCupWhite) cup += meanOver(m, w, cx - 2, cy - 2, cx + 3, cy + 3) / std::size(kCupWhite);
    const double wood = std::max(meanOver(m, w, 500, 180, 580, 260), meanOver(m, w, 20, 300, 80, 380));
    EXPECT_GT(cup, 40000.0);
    EXPECT_LT(wood, 3000.0);
    EXPECT_EQ(m, freshPick(1, 185, 120, photo, 0.25f));

    // The result image changes in place (the painter's effects): a second
    // pick on the same buffer must see the new content, not the old one.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            photo.at(x, y, 0) = 65535;
            photo.at(x, y, 1) = 65535;
            photo.at(x, y, 2) = 65535;
        }
    MP_UI_BumpSPContentGeneration();
    std::vector<uint16_t> again(size_t(w) * h, 0);
    ASSERT_EQ(MP_UI_CreateMaskAtPos(1, 1, 185, 120, w, h, again.data(), photo.data(), 0.25f), MP_SUCCESS);
    EXPECT_GT(meanOver(again, w, 20, 300, 80, 380), 40000.0);  // the now white wood is selected
    EXPECT_EQ(again, freshPick(1, 185, 120, photo, 0.25f));
}

TEST_F(SelectiveMasks, OverlayTintsAndClips) {
    std::vector<uint16_t> mask = {0, 0x8000, 0xFFFF, 0x4000, 0x1234, 0xFFFF};
    std::vector<uint32_t> view(4 * 2, 0xDEADBEEF);
    // Columns 1..2 of both rows, opaque, gamma 1, tinted red only.
    MP_UI_RenderSPMaskOverlay(3, 2, 1, 0, 3, 9, 4, 2, mask.data(), view.data(), 0, 1.0f, 255, 0, 0);
    EXPECT_EQ(view[0] & 0xFF00FFFFu, 0xFF000000u);
    EXPECT_NEAR(double((view[0] >> 16) & 0xFF), 127.0, 1.0);
    EXPECT_EQ(view[1], 0xFFFE0000u);  // 255 * 255 >> 8
    EXPECT_EQ(view[2], 0xDEADBEEFu);  // outside the rectangle
    EXPECT_EQ(view[4] & 0xFF00FFFFu, 0xFF000000u);
    EXPECT_EQ(view[5], 0xFFFE0000u);
    EXPECT_EQ(view[6], 0xDEADBEEFu);
    // Alpha mode: alpha carries the value; gamma 0 counts as 0.001.
    MP_UI_RenderSPMaskOverlay(3, 2, 0, 0, 1, 1, 4, 2, mask.data() + 2, view.data(), 1, 0.0f, 255, 255, 255);
    EXPECT_EQ(view[0], 0xFFFEFEFEu);
    MP_UI_RenderSPMaskOverlay(3, 2, 0, 0, 1, 1, 4, 2, mask.data(), view.data(), 1, 0.0f, 255, 255, 255);
    EXPECT_EQ(view[0], 0u);
}

TEST_F(SelectiveMasks, AverageClampsAtTheEdges) {
    kftest::Rgb16Image img(4, 4, 0);
    img.at(0, 0, 0) = 4900;
    int a = -1, b = -1, c = -1;
    MP_CalcAverageRGB48At(0, 0, 4, 4, img.data(), 3, &a, &b, &c);
    // The corner pixel counts 4 x 4 times in the 7 x 7 square.
    EXPECT_EQ(a, 4900 * 16 / 49);
    EXPECT_EQ(b, 0);
    MP_CalcAverageRGB48At(0, 0, 4, 4, nullptr, 3, &a, nullptr, &c);
    EXPECT_EQ(a, 0);
}

TEST_F(SelectiveMasks, CoreExitReleasesThePickCacheOnce) {
    struct Case {
        int verbose;
        std::string lines;
    };
    for (const Case& c : {Case{1, "MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n"}, Case{0, ""}, Case{2, ""}}) {
        const kftest::Rgb16Image img = kftest::makeGradient(40, 30);
        std::vector<uint16_t> m(40 * 30, 0);
        MP_UI_CreateMaskAtPos(0, 0, 5, 5, 40, 30, m.data(), img.data(), 0.3f);
        MP_UI_SetVerbose(c.verbose);
        testing::internal::CaptureStdout();
        MP_UI_Exit();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.lines) << c.verbose;
        MP_UI_SetVerbose(0);
        // A second exit finds nothing to free.
        MP_UI_Exit();
        MP_UI_Init("", 4);
        MP_UI_SetVerbose(0);
        // The next pick rebuilds the buffer.
        const uint64_t builds = MP_UI_GetCreateMaskBufferBuilds();
        MP_UI_CreateMaskAtPos(0, 0, 5, 5, 40, 30, m.data(), img.data(), 0.3f);
        EXPECT_EQ(MP_UI_GetCreateMaskBufferBuilds(), builds + 1);
    }
}

}  // namespace
