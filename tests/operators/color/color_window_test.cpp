// The neighbourhood operators of the colour family (local white balance,
// enhance, colour enhance, artwork enhance, oil paint): what flat areas,
// casts, panorama wrap and straight edges do, the unclipped interior span of
// the fast workers against a plain clipped walk, and the limits on radius,
// loop-step divisor and table indices that hostile presets reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "color_cases.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/color_shared.h"
#include "operators/color/color_window.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::color::windowBlock;

namespace {

class ColorWindow : public CoreTest {
protected:
    void TearDown() override {
        kf::color::setFullWorkerForced(false);
        MP_UI_SetPanoramaMode(0);
        CoreTest::TearDown();
    }
};

MP_Params block(int layerRow, float radiusCell) {
    MP_Params p;
    MP_InitParams(&p);
    if (layerRow >= 0) p.p[layerRow][1] = 100.0f;
    windowBlock(p, radiusCell);
    return p;
}

Rgb16Image windowRun(MP_OperatorEntry entry, const Rgb16Image& src, MP_Params p) {
    Rgb16Image out(src.width, src.height, 0x5A5A);
    Rgb16Image in = src;
    EXPECT_EQ(entry(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    return out;
}

Rgb16Image randomImage(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Rgb16Image img(w, h);
    for (uint16_t& v : img.px) v = uint16_t(rng() & 0xFFFF);
    return img;
}

struct WindowOp {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    void (*set)(MP_Params&);
};

const WindowOp kWindowOps[] = {
    {"LocalWhitebalance", MP_calcPixelLocalWhitebalance, KF_CO_LOCALWB_LAYER_ROW,
     [](MP_Params& p) { p.p[1][0] = 1.0f; }},
    {"Enhance", MP_calcPixelEnhance, KF_CO_ENHANCE_LAYER_ROW,
     [](MP_Params& p) {
         p.p[1][0] = 1.0f;
         p.p[2][0] = 0.5f;
         kftest::color::flatCurve(p, 3, 1.0f);
     }},
    {"ColorEnhance", MP_calcPixelColorEnhance, KF_CO_ENHANCE_LAYER_ROW,
     [](MP_Params& p) {
         p.p[1][0] = 0.5f;
         p.p[2][0] = 0.5f;
         p.p[3][2] = p.p[3][3] = p.p[3][4] = 0.5f;
     }},
    {"ArtworkEnhance", MP_calcPixelArtworkEnhance, KF_CO_ARTWORK_LAYER_ROW, [](MP_Params& p) { p.p[1][0] = 0.5f; }},
    {"Oilpaint", MP_calcPixelOilpaint, KF_CO_OILPAINT_LAYER_ROW, [](MP_Params&) {}},
};

MP_Params opBlock(const WindowOp& op, float radiusCell) {
    MP_Params p = block(op.layerRow, radiusCell);
    op.set(p);
    return p;
}

}  // namespace

// A flat area has nothing to enhance or paint: every operator leaves it (up
// to the float round trip of one level); a flat grey area is no cast either.
TEST_F(ColorWindow, FlatAreasStayAsTheyAre) {
    const Rgb16Image coloured = kftest::uniformImage(70, 45, 41000, 30000, 12000);
    const Rgb16Image grey = kftest::uniformImage(70, 45, 30000, 30000, 30000);
    for (const WindowOp& op : kWindowOps) {
        for (float radius : {0.002f, 0.02f}) {
            for (bool full : {false, true}) {
                SCOPED_TRACE(std::string(op.name) + " r=" + std::to_string(radius) + (full ? " full" : " fast"));
                kf::color::setFullWorkerForced(full);
                MP_Params p = opBlock(op, radius);
                // The colour enhance acts only on the target's hue.
                p.p[3][2] = 41000.0f / 65535.0f;
                p.p[3][3] = 30000.0f / 65535.0f;
                p.p[3][4] = 12000.0f / 65535.0f;
                const Rgb16Image& src = op.entry == MP_calcPixelLocalWhitebalance ? grey : coloured;
                EXPECT_LE(maxDiff(windowRun(op.entry, src, p), src), 1);
            }
        }
    }
}

// A reddish neighbourhood gets a smaller gain on red than on green and blue,
// and without strength nothing changes.
TEST_F(ColorWindow, LocalWhitebalanceLowersTheRedOfAReddishArea) {
    const Rgb16Image src = kftest::uniformImage(40, 30, 50000, 30000, 30000);
    MP_Params p = opBlock(kWindowOps[0], 0.01f);
    const Rgb16Image out = windowRun(MP_calcPixelLocalWhitebalance, src, p);
    const double red = out.at(20, 15, 0) / 50000.0, green = out.at(20, 15, 1) / 30000.0;
    EXPECT_LT(red, 0.95);
    EXPECT_LT(red, green - 0.2);
    EXPECT_NEAR(out.at(20, 15, 1), out.at(20, 15, 2), 1);

    p.p[1][0] = 0.0f;
    EXPECT_LE(maxDiff(windowRun(MP_calcPixelLocalWhitebalance, src, p), src), 1);
}

// In panorama mode the window of a pixel at the left edge wraps round to the
// right edge; without it the right edge is out of reach.
TEST_F(ColorWindow, PanoramaWindowsWrapAcrossTheSideEdges) {
    // A red strip at the right edge, of the grey's luminance (so that the
    // bilateral weights treat it as the same surface).
    Rgb16Image src = kftest::uniformImage(200, 40, 30000, 30000, 30000);
    for (int y = 0; y < 40; ++y)
        for (int x = 196; x < 200; ++x) {
            src.at(x, y, 0) = 40000;
            src.at(x, y, 1) = src.at(x, y, 2) = 25000;
        }
    MP_Params p = opBlock(kWindowOps[0], 0.01f);  // radius 5
    p.lumr = p.lumg = p.lumb = 1.0f / 3.0f;
    const Rgb16Image plain = windowRun(MP_calcPixelLocalWhitebalance, src, p);
    EXPECT_LE(std::abs(plain.at(0, 20, 0) - 30000), 1);
    MP_UI_SetPanoramaMode(1);
    for (bool full : {false, true}) {
        kf::color::setFullWorkerForced(full);
        const Rgb16Image wrapped = windowRun(MP_calcPixelLocalWhitebalance, src, p);
        EXPECT_LT(wrapped.at(0, 20, 0), 29000) << (full ? "full" : "fast");  // the red nearby lowers red
        EXPECT_LE(std::abs(wrapped.at(100, 20, 0) - 30000), 1);  // the middle is out of the strip's reach
    }
}

// The fast workers walk the middle of every row without column tests; on
// random images of every awkward size (narrower than the window, exactly
// two windows, wide) they must give what the full worker's plain clipped
// walk gives, in and out of panorama mode.
TEST_F(ColorWindow, FastSpansEqualThePlainClippedWalk) {
    const int sizes[][2] = {{7, 5}, {23, 17}, {24, 9}, {61, 31}, {130, 12}};
    for (int panorama : {0, 1}) {
        MP_UI_SetPanoramaMode(panorama);
        for (const auto& size : sizes) {
            const Rgb16Image src = randomImage(size[0], size[1], uint32_t(size[0] * 31 + size[1]));
            for (const WindowOp& op : kWindowOps) {
                for (float radius : {0.01f, 0.024f}) {
                    SCOPED_TRACE(std::string(op.name) + " " + std::to_string(size[0]) + "x" +
                                 std::to_string(size[1]) + " r=" + std::to_string(radius) +
                                 " panorama=" + std::to_string(panorama));
                    kf::color::setFullWorkerForced(false);
                    const Rgb16Image fast = windowRun(op.entry, src, opBlock(op, radius));
                    kf::color::setFullWorkerForced(true);
                    const Rgb16Image full = windowRun(op.entry, src, opBlock(op, radius));
                    EXPECT_LE(maxDiff(fast, full), 1);
                }
            }
        }
    }
}

// Oil paint against a reference written here: the clipped window of the
// block's half-widths, the darker-cell count and the mean.
TEST_F(ColorWindow, OilpaintMatchesAPlainReference) {
    const Rgb16Image src = randomImage(45, 33, 7);
    MP_Params p = opBlock(kWindowOps[4], 0.012f);  // radius 6, step 1
    MP_calcKernelWidthTable(6, &p);
    const Rgb16Image out = windowRun(MP_calcPixelOilpaint, src, p);
    int worst = 0;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int s0 = src.at(x, y, 0) + src.at(x, y, 1) + src.at(x, y, 2);
            long n = 0, k = 0, sum[3] = {0, 0, 0};
            for (int ky = -6; ky <= 6; ++ky) {
                if (y + ky < 0 || y + ky >= src.height) continue;
                const int l = std::clamp(int(p.lx[500 + ky]), 1, 500);
                for (int kx = -l; kx <= l; ++kx) {
                    if (x + kx < 0 || x + kx >= src.width) continue;
                    ++n;
                    int s = 0;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += src.at(x + kx, y + ky, c);
                        s += src.at(x + kx, y + ky, c);
                    }
                    k += s < s0 ? 1 : 0;
                }
            }
            const bool keep = k < ((3 * n) >> 2) && k > (n >> 2);
            for (int c = 0; c < 3; ++c) {
                const double want = keep ? src.at(x, y, c) : double(sum[c]) / double(n);
                worst = std::max(worst, int(std::fabs(want - out.at(x, y, c)) + 0.5));
            }
        }
    EXPECT_LE(worst, 1);
}

// A straight edge between a dark and a bright flat area: dark pixels within
// the radius take their window mean (nothing in it is darker) and lighten;
// the first bright pixels, with a window between a quarter and three
// quarters dark, keep their colour; far from the edge nothing changes.
TEST_F(ColorWindow, OilpaintOnAStraightEdge) {
    Rgb16Image src = kftest::uniformImage(80, 30, 10000, 10000, 10000);
    for (int y = 0; y < 30; ++y)
        for (int x = 40; x < 80; ++x)
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = 50000;
    MP_Params p = opBlock(kWindowOps[4], 0.01f);  // radius 5, step 1
    const Rgb16Image out = windowRun(MP_calcPixelOilpaint, src, p);
    EXPECT_GT(out.at(39, 15, 0), 12000);               // dark next to the edge: lightened
    EXPECT_GT(out.at(36, 15, 0), 10000);               // still within the radius
    EXPECT_LE(std::abs(out.at(30, 15, 0) - 10000), 1);  // beyond the radius
    EXPECT_EQ(out.at(40, 15, 0), 50000);               // bright, window about half dark: kept
    EXPECT_LT(out.at(44, 15, 0), 50000);                // less than a quarter dark: the mean
    EXPECT_LE(std::abs(out.at(60, 15, 0) - 50000), 1);
}

// Radius, step and the loop-step divisor a preset or add-on can carry:
// the radius stops at 500, a divisor below 1 counts as 1 (no division by
// zero), the loop step stays at least 1.
TEST_F(ColorWindow, RadiusAndStepLimits) {
    struct Case {
        float cell, multiplier;
        int loopstep;
        int k, s;
    };
    const Case cases[] = {
        {0.1f, 17.5f, 1, 48, 3},   // k0 50, s = 1 + 50 / 17, k = 50 - 50 mod 3
        {0.1f, 4.0f, 1, 39, 13},   // s = 1 + 12, k = 50 - 50 mod 13
        {0.1f, 0.0f, 1, 1, 51},    // divisor 0 -> 1: s = 1 + 50
        {50.0f, 0.5f, 1, 1, 501},  // the preset case: radius 500, divisor 1
        {50.0f, 17.5f, 1, 480, 30},
        {1.0f, 17.5f, 1, 480, 30},  // p0 = 50 gives what p0 = 1 gives
        {0.001f, 17.5f, 1, 1, 1},
        {0.1f, 17.5f, 0, 48, 3},    // loop step 0 -> 1
        {0.1f, 17.5f, -5, 48, 3},
        {-3.0f, 17.5f, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " / " + std::to_string(c.multiplier));
        MP_Params p = block(-1, c.cell);
        p.cpu_loopstep_mulitplier = c.multiplier;
        p.loopstep = c.loopstep;
        const MP_WalkRadius r = kf::color::windowRadius(&p);
        EXPECT_EQ(r.k, c.k);
        EXPECT_EQ(r.s, c.s);
    }
}

// The preset case run through every operator: p0 = 50 with a divisor of
// 0.5 runs and gives the result of p0 = 1, the largest radius.
TEST_F(ColorWindow, HugeRadiusAndSmallDivisorRun) {
    const Rgb16Image src = kftest::noisyGradient(90, 60, 0.05f, 3);
    for (const WindowOp& op : kWindowOps) {
        SCOPED_TRACE(op.name);
        MP_Params huge = opBlock(op, 50.0f), largest = opBlock(op, 1.0f);
        huge.cpu_loopstep_mulitplier = largest.cpu_loopstep_mulitplier = 0.5f;
        EXPECT_EQ(windowRun(op.entry, src, huge).px, windowRun(op.entry, src, largest).px);
        huge.cpu_loopstep_mulitplier = largest.cpu_loopstep_mulitplier = 17.5f;
        EXPECT_EQ(windowRun(op.entry, src, huge).px, windowRun(op.entry, src, largest).px);
    }
}

// Table indices stay inside their tables: a target colour opposite to the
// pixel's puts the hue distance above 1 (a negative index before the
// clamp), which must leave the pixel alone; luminance weights that sum far
// above 1 and response exponents from absurd cells stay in range as well.
TEST_F(ColorWindow, TableIndicesAreClamped) {
    const Rgb16Image src = kftest::noisyGradient(50, 40, 0.05f, 9);
    MP_Params p = opBlock(kWindowOps[2], 0.01f);
    p.p[3][2] = p.p[3][3] = p.p[3][4] = -1.0f;
    for (bool full : {false, true}) {
        kf::color::setFullWorkerForced(full);
        EXPECT_LE(maxDiff(windowRun(MP_calcPixelColorEnhance, src, p), src), 1);
    }
    for (const WindowOp& op : kWindowOps) {
        SCOPED_TRACE(op.name);
        MP_Params q = opBlock(op, 0.01f);
        q.lumr = q.lumg = q.lumb = 1.0f;
        q.p[1][0] = 40.0f;
        const Rgb16Image out = windowRun(op.entry, src, q);
        EXPECT_EQ(out.px.size(), src.px.size());
    }
}

// One table worker per operator; the response table is odd in the
// difference and the weight table even.
TEST_F(ColorWindow, DifferenceTablesAreSymmetric) {
    const Rgb16Image src = kftest::noisyGradient(20, 10, 0.05f, 1);
    windowRun(MP_calcPixelEnhance, src, opBlock(kWindowOps[1], 0.01f));
    const float* tr = kf::color::windowResponseTable() + MP_SIGNED_TABLE_OFFSET;
    const float* tw = MP_SignedDivisorTable + MP_SIGNED_TABLE_OFFSET;
    for (int d : {1, 100, 30000, 65535}) {
        EXPECT_FLOAT_EQ(tr[d], -tr[-d]) << d;
        EXPECT_LT(tr[d], 0.0f) << "a brighter neighbour pushes the centre down";
        EXPECT_FLOAT_EQ(tw[d], tw[-d]) << d;
        EXPECT_NEAR(tr[-d], std::sqrt(d / 65535.0f), 1e-5f);
    }
    EXPECT_EQ(tr[0], 0.0f);
}
