// The lens and sky operators of the light family: tilt-shift blur and the
// tilt graduations, bokeh blur and light, lens flare and glow, rainbow and
// moon. What leaves the image unchanged, the slot rules and their checks,
// the shapes the bokeh draws, the focus band on a photograph, and the
// overflow and stale-output faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../painterly/painterly_support.h"
#include "../texture_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::runWith;

namespace {

using TexelFn = std::function<void(int x, int y, int* rgb)>;

void setSlot(int slot, int w, int h, int bytesPerTexel, const TexelFn& fn) {
    MP_UI_FreeTextureSlot(slot);
    const size_t n = size_t(w) * size_t(h) * 3;
    auto* block = static_cast<unsigned char*>(std::malloc(n * size_t(bytesPerTexel / 3)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int rgb[3];
            fn(x, y, rgb);
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) {
                if (bytesPerTexel == 3)
                    block[i + size_t(c)] = static_cast<unsigned char>(rgb[c]);
                else
                    reinterpret_cast<uint16_t*>(block)[i + size_t(c)] = static_cast<uint16_t>(rgb[c]);
            }
        }
    MP_UI_SetTextureSlot(slot, w, h, block, bytesPerTexel);
}
TexelFn uniform(int v) {
    return [v](int, int, int* rgb) { rgb[0] = rgb[1] = rgb[2] = v; };
}

void plain(MP_Params& p, int layerRow) {
    p.p[layerRow][0] = 0.0f;
    p.p[layerRow][1] = 100.0f;
    for (float& v : p.p[layerRow + 1]) v = 0.0f;
}

const uint16_t* pix(const Rgb16Image& im, int x, int y) { return &im.px[(size_t(y) * size_t(im.width) + size_t(x)) * 3]; }

class LensEffectsTest : public CoreTest {
protected:
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        MP_UI_FreeAllTextureSlots();
        CoreTest::TearDown();
    }
};

void tiltLine(MP_Params& p, int row, float x1, float y1, float x2, float y2) {
    p.p[row][0] = x1;
    p.p[row][1] = y1;
    p.p[row][2] = x2;
    p.p[row][3] = y2;
}

// ---- every operator: jobs and buffers do not change the result ----

struct OpRun {
    const char* name;
    MP_OperatorEntry entry;
    std::function<void(MP_Params&)> set;
};

const OpRun kOps[] = {
    {"MP_calcPixelTiltShift", MP_calcPixelTiltShift,
     [](MP_Params& p) {
         p.p[0][0] = 0.02f; p.p[1][0] = 0.5f; p.p[2][0] = 0.7f; tiltLine(p, 3, 0.1f, 0.3f, 0.9f, 0.6f); plain(p, 4);
         MP_calcKernelWidthTable(10, &p);
     }},
    {"MP_calcPixelTiltFog", MP_calcPixelTiltFog,
     [](MP_Params& p) {
         p.p[1][0] = 0.3f; p.p[2][0] = 0.8f; p.p[3][0] = 0.3f; tiltLine(p, 4, 0.0f, 0.5f, 1.0f, 0.4f);
         p.p[5][0] = 0.9f; p.p[5][1] = 0.8f; p.p[5][2] = 0.7f; plain(p, 6);
     }},
    {"MP_calcPixelTiltColor", MP_calcPixelTiltColor,
     [](MP_Params& p) {
         p.p[0][0] = 0.6f; p.p[1][0] = 0.5f; tiltLine(p, 2, 0.2f, 0.2f, 0.8f, 0.7f);
         p.p[3][2] = 1.0f; p.p[3][3] = 0.6f; p.p[3][4] = 0.2f; plain(p, 4);
     }},
    {"MP_calcPixelTiltGamma", MP_calcPixelTiltGamma,
     [](MP_Params& p) { p.p[0][0] = 0.2f; p.p[1][0] = 0.3f; tiltLine(p, 2, 0.0f, 0.4f, 1.0f, 0.5f); plain(p, 3); }},
    {"MP_calcPixelBokehBlur", MP_calcPixelBokehBlur,
     [](MP_Params& p) { p.p[0][0] = 0.3f; p.p[1][0] = 0.3f; p.p[2][0] = 0.2f; p.p[3][0] = 0.7f; p.p[4][1] = 0.5f; plain(p, 6); }},
    {"MP_calcPixelBokehLight", MP_calcPixelBokehLight,
     [](MP_Params& p) { p.p[0][0] = 0.6f; p.p[1][0] = 0.3f; p.p[3][0] = 0.6f; p.p[4][1] = 0.3f; p.p[5][0] = 1.0f; plain(p, 6); }},
    {"MP_calcPixelLensFlare", MP_calcPixelLensFlare,
     [](MP_Params& p) {
         p.p[0][0] = 0.6f; p.p[1][0] = 0.5f; p.p[2][0] = 0.5f; p.p[3][0] = 0.3f; p.p[4][0] = 0.5f;
         p.p[5][0] = 0.2f; p.p[5][1] = 0.3f; p.p[6][2] = 1.0f; p.p[6][3] = 0.8f; p.p[6][4] = 0.6f; plain(p, 7);
     }},
    {"MP_calcPixelLensGlow", MP_calcPixelLensGlow,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f; p.p[1][0] = 0.4f; p.p[2][0] = 0.3f; p.p[3][0] = 0.35f; p.p[4][0] = 0.7f;
         p.p[5][0] = 0.6f; p.p[5][1] = 0.4f; p.p[6][2] = 1.0f; p.p[6][3] = 0.9f; p.p[6][4] = 0.5f; plain(p, 7);
     }},
    {"MP_calcPixelRegenbogen", MP_calcPixelRegenbogen,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f; p.p[1][0] = 0.4f; p.p[2][0] = 0.5f; p.p[3][0] = 0.1f; p.p[4][0] = 0.9f;
         p.p[5][0] = 0.5f; p.p[5][1] = 0.4f; plain(p, 6);
     }},
    {"MP_calcPixelMoon", MP_calcPixelMoon,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f; p.p[1][0] = 0.4f; p.p[2][0] = 0.9f; p.p[3][0] = 0.3f; p.p[4][0] = 0.3f;
         p.p[5][0] = 0.4f; p.p[5][1] = 0.5f; plain(p, 6);
     }},
};

TEST_F(LensEffectsTest, EveryOperatorGivesTheSameResultForAnyJobsBuffersAndPath) {
    const Rgb16Image in = kftest::noisyGradient(150, 100, 0.05f, 3);
    for (const OpRun& op : kOps) {
        SCOPED_TRACE(op.name);
        const kftest::ScopedOperatorTextures textures(op.name);
        MP_Params p = baseParams();
        op.set(p);
        int rc = 7;
        const Rgb16Image ref = runWith(op.entry, in, p, 1, false, &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_GT(maxDiff(ref, in), 100) << "no visible effect";
        for (const int jobs : {1, 8})
            for (const bool inPlace : {false, true}) {
                const Rgb16Image out = runWith(op.entry, in, p, jobs, inPlace, &rc);
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(maxDiff(out, ref), 0) << jobs << " jobs, in place " << inPlace;
            }
        // The full worker at full opacity without a blend gives the fast
        // worker's picture (up to the rounding of the two paths).
        int layerRow = -1;
        for (int r = 0; r < MP_MAX_PARAMETER; ++r)
            if (p.p[r][1] == 100.0f && p.p[r][0] == 0.0f) layerRow = r;
        ASSERT_GE(layerRow, 0);
        MP_Params q = p;
        q.p[layerRow][1] = 99.999f;
        EXPECT_LE(maxDiff(runWith(op.entry, in, q, 8, true), ref), 40);
    }
}

// ---- tilt-shift ----

TEST(TiltLineDistance, MeasuresInFractionsOfTheImageSides) {
    struct Case {
        int x, y, w, h;
        MP_TiltPoint p1, p2;
        float d;
    };
    const Case cases[] = {
        {50, 20, 100, 100, {0.0f, 0.5f}, {1.0f, 0.5f}, 0.3f},  // horizontal line
        {50, 50, 100, 100, {0.0f, 0.5f}, {1.0f, 0.5f}, 0.0f},  // on the line
        {10, 50, 100, 200, {0.5f, 0.0f}, {0.5f, 1.0f}, 0.4f},  // vertical line, offsets in widths
        {0, 0, 100, 100, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f},    // on the diagonal
        {100, 0, 100, 100, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.70710677f},
        // Equal points: the plain distance from the point, a circle in
        // normalised units (an ellipse in pixels on a wide image).
        {80, 50, 100, 100, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.3f},
        {50, 80, 100, 100, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.3f},
        {140, 50, 200, 100, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f},
        {100, 70, 200, 100, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MP_calcTiltLineDistance(c.x, c.y, c.w, c.h, c.p1, c.p2), c.d, 1e-5f) << c.x << "," << c.y;
}

TEST(TiltShiftRadius, FollowsTheSliderIsAStepMultipleAndStaysInTheWidthTable) {
    struct Case {
        float p00, unit;
        int loopstep;
        float cpuMul;
        int radius, step;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1, 17.5f, 1, 1},        // truncates to 0: becomes 1
        {0.0009f, 1.0f, 1, 17.5f, 1, 1},     // 0.45 pixels
        {0.05f, 1.0f, 1, 17.5f, 24, 2},      // 25 with step 2: 24
        {0.2f, 1.0f, 1, 17.5f, 96, 6},       // 100 with step 1 + 100 / 17
        {0.01f, 1.0f, 8, 17.5f, 1, 8},       // 5 with step 8: 0, becomes 1
        {1.0f, 4.0f, 1, 17.5f, 480, 30},     // 2000 capped at 500, step 30
        {1.0f, 1.0f, 0, 0.0f, 500, 500},     // divisor 0 taken as 1
    };
    for (const Case& c : cases) {
        MP_Params p = baseParams();
        p.p[0][0] = c.p00;
        p.unit_kernel_multiplier = c.unit;
        p.loopstep = c.loopstep;
        p.cpu_loopstep_mulitplier = c.cpuMul;
        int step = 0;
        EXPECT_EQ(kf::light::tiltShiftRadius(&p, &step), c.radius) << c.p00 << " x " << c.unit;
        EXPECT_EQ(step, c.step) << c.p00 << " x " << c.unit;
    }
}

MP_Params tiltShiftParams(float radius, float sharp, float colour) {
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = sharp;
    p.p[2][0] = colour;
    tiltLine(p, 3, 0.0f, 0.5f, 1.0f, 0.5f);
    plain(p, 4);
    int step = 0;
    MP_calcKernelWidthTable(kf::light::tiltShiftRadius(&p, &step), &p);
    return p;
}

TEST_F(LensEffectsTest, TiltShiftLineGetsOnlyTheColourCurveAndZeroIntensityTurnsGrey) {
    const Rgb16Image in = kftest::noisyGradient(120, 80, 0.08f, 9);
    // Row 40 lies on the line (v = 0.5): no blur whatever the radius.
    const Rgb16Image wide = runWith(MP_calcPixelTiltShift, in, tiltShiftParams(0.1f, 0.6f, 0.8f), 8, true);
    const Rgb16Image narrow = runWith(MP_calcPixelTiltShift, in, tiltShiftParams(0.0f, 0.6f, 0.8f), 8, true);
    for (int x = 0; x < in.width; ++x)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(wide.at(x, 40, c), narrow.at(x, 40, c)) << x;
    EXPECT_GT(maxDiff(wide, narrow), 500) << "away from the line the radius matters";
    // The curve keeps the channel sum on the line (where no channel is cut
    // at white).
    for (int x = 0; x < in.width; x += 7) {
        if (std::max({wide.at(x, 40, 0), wide.at(x, 40, 1), wide.at(x, 40, 2)}) == 65535) continue;
        const int sumIn = in.at(x, 40, 0) + in.at(x, 40, 1) + in.at(x, 40, 2);
        const int sumOut = wide.at(x, 40, 0) + wide.at(x, 40, 1) + wide.at(x, 40, 2);
        EXPECT_NEAR(sumOut, sumIn, 6) << x;
    }
    // Intensity 0: every pixel the grey of its mean.
    const Rgb16Image grey = runWith(MP_calcPixelTiltShift, in, tiltShiftParams(0.05f, 0.6f, 0.0f), 8, false);
    for (int y = 0; y < in.height; y += 3)
        for (int x = 0; x < in.width; x += 3) {
            const uint16_t* o = pix(grey, x, y);
            EXPECT_LE(std::abs(int(o[0]) - int(o[1])), 1);
            EXPECT_LE(std::abs(int(o[0]) - int(o[2])), 1);
        }
    for (int x = 0; x < in.width; x += 5) {
        const float mean = (in.at(x, 40, 0) + in.at(x, 40, 1) + in.at(x, 40, 2)) / 3.0f;
        EXPECT_NEAR(grey.at(x, 40, 0), mean, 2.0f);
    }
}

TEST_F(LensEffectsTest, TiltShiftWithEqualPointsKeepsADiscAroundThePointSharp) {
    // Both points in the middle of a square image: the sharp zone (blur
    // weight (2d)^3.991 at most 0.025, d below 0.199) is a disc around the
    // point, so the pixels there match a run with radius 1, and pixels
    // farther out differ in every direction, not only across a line.
    const int n = 81;
    const Rgb16Image in = kftest::noisyGradient(n, n, 0.2f, 21);
    MP_Params wide = tiltShiftParams(0.01f, 1.0f, 0.5f), narrow = tiltShiftParams(0.0f, 1.0f, 0.5f);
    tiltLine(wide, 3, 0.5f, 0.5f, 0.5f, 0.5f);
    tiltLine(narrow, 3, 0.5f, 0.5f, 0.5f, 0.5f);
    const Rgb16Image a = runWith(MP_calcPixelTiltShift, in, wide, 8, false);
    const Rgb16Image b = runWith(MP_calcPixelTiltShift, in, narrow, 8, false);
    int farDiffers[4] = {0, 0, 0, 0};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(float(x) / n - 0.5f, float(y) / n - 0.5f);
            const bool same = std::equal(pix(a, x, y), pix(a, x, y) + 3, pix(b, x, y));
            if (d < 0.19f) { ASSERT_TRUE(same) << x << "," << y; }
            if (d > 0.3f && !same) ++farDiffers[(x < 40 ? 0 : 1) + (y < 40 ? 0 : 2)];
        }
    for (int q = 0; q < 4; ++q) EXPECT_GT(farDiffers[q], 50) << "quadrant " << q;
}

TEST_F(LensEffectsTest, TiltShiftRadiusAboveTheWidthTableRunsInsideIt) {
    // A unit multiplier of 4 asks for a radius of 2000: it is capped at the
    // table's 500 rows (the sanitizer build checks every read).
    const Rgb16Image in = kftest::noisyGradient(64, 48, 0.05f, 2);
    MP_Params p = tiltShiftParams(1.0f, 0.2f, 0.5f);
    p.unit_kernel_multiplier = 4.0f;
    MP_calcKernelWidthTable(500, &p);
    int rc = 7;
    const Rgb16Image out = runWith(MP_calcPixelTiltShift, in, p, 8, false, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_GT(maxDiff(out, in), 100);
}

// Gradient energy of the luminance, per row.
std::vector<double> rowEnergy(const Rgb16Image& im) {
    std::vector<double> e(size_t(im.height), 0.0);
    auto lum = [&](int x, int y) {
        const uint16_t* p = pix(im, x, y);
        return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    };
    for (int y = 0; y + 1 < im.height; ++y)
        for (int x = 0; x + 1 < im.width; ++x) {
            const double gx = lum(x + 1, y) - lum(x, y), gy = lum(x, y + 1) - lum(x, y);
            e[size_t(y)] += gx * gx + gy * gy;
        }
    return e;
}

TEST_F(LensEffectsTest, TiltShiftKeepsTheFocusBandOfAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.px.empty()) FAIL() << "coffee.png of python3-skimage not installed (the set-up installs python3-skimage)";
    const Rgb16Image blurred = runWith(MP_calcPixelTiltShift, photo, tiltShiftParams(0.05f, 1.0f, 0.5f), 8, false);
    const Rgb16Image sharp = runWith(MP_calcPixelTiltShift, photo, tiltShiftParams(0.0f, 1.0f, 0.5f), 8, false);
    const std::vector<double> eb = rowEnergy(blurred), es = rowEnergy(sharp);
    const int H = photo.height, mid = H / 2;
    auto band = [&](int y0, int y1) {
        double b = 0.0, s = 0.0;
        for (int y = std::max(0, y0); y < std::min(H - 1, y1); ++y) {
            b += eb[size_t(y)];
            s += es[size_t(y)];
        }
        return b / s;
    };
    const int near = H * 2 / 100;
    std::printf("tilt-shift gradient energy: line %.3f, top %.3f, bottom %.3f\n", band(mid - near, mid + near),
                band(0, H / 10), band(H - H / 10, H - 1));
    EXPECT_NEAR(band(mid - near, mid + near), 1.0, 0.05);
    EXPECT_LT(band(0, H / 10), 0.5);
    EXPECT_LT(band(H - H / 10, H - 1), 0.5);
    // Bands of 5 % of the height on both sides together, outward.
    const int step = H / 20;
    double last = 2.0;
    for (int k = 0; k * step < mid; ++k) {
        const double both = (band(mid + k * step, mid + (k + 1) * step) + band(mid - (k + 1) * step, mid - k * step)) / 2.0;
        EXPECT_LE(both, last + 0.02) << "band " << k;
        last = both;
    }
}

// ---- tilt fog, colour and gamma ----

TEST_F(LensEffectsTest, TiltGammaAtTheNeutralValueIsTheIdentity) {
    Rgb16Image in = kftest::noisyGradient(90, 60, 0.05f, 4);
    in.at(3, 3, 0) = 0;
    MP_Params p = baseParams();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.2f;
    tiltLine(p, 2, 0.0f, 0.1f, 1.0f, 0.2f);
    plain(p, 3);
    const Rgb16Image fast = runWith(MP_calcPixelTiltGamma, in, p, 8, false);
    for (size_t i = 0; i < in.px.size(); ++i)
        if (in.px[i] != 0) { ASSERT_LE(std::abs(int(fast.px[i]) - int(in.px[i])), 1) << i; }
    // Value 0 maps to the curve's value at 1 (T[0] = T[1]) far from the line.
    EXPECT_LE(fast.at(3, 3, 0), 1);
    EXPECT_EQ(MP_CurveTableFixed[0], MP_CurveTableFixed[1]);
    p.p[3][1] = 99.99f;
    EXPECT_LE(maxDiff(runWith(MP_calcPixelTiltGamma, in, p, 8, true), in), 2);
    // Pixels on the line keep their value; far away the gamma shows.
    p = baseParams();
    p.p[0][0] = 0.1f;
    p.p[1][0] = 0.0f;
    tiltLine(p, 2, 0.0f, 0.5f, 1.0f, 0.5f);
    plain(p, 3);
    const Rgb16Image g = runWith(MP_calcPixelTiltGamma, in, p, 8, false);
    for (int x = 0; x < in.width; ++x) ASSERT_EQ(g.at(x, 30, 1), in.at(x, 30, 1));
    EXPECT_GT(maxDiff(g, in), 3000);
}

TEST_F(LensEffectsTest, TiltColorAtZeroScaleIsUnchanged) {
    const Rgb16Image in = kftest::noisyGradient(90, 60, 0.05f, 5);
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.0f;
    tiltLine(p, 2, 0.1f, 0.1f, 0.7f, 0.9f);
    p.p[3][2] = 1.0f;
    p.p[3][3] = 0.2f;
    p.p[3][4] = 0.1f;
    plain(p, 4);
    EXPECT_LE(maxDiff(runWith(MP_calcPixelTiltColor, in, p, 8, false), in), 1);
    p.p[0][0] = 1.0f;
    // Far from the line: the luminance times the tint; black stays black.
    Rgb16Image black = in;
    for (uint16_t& v : black.px) v = 0;
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelTiltColor, black, p, 8, false), black), 0);
    EXPECT_GT(maxDiff(runWith(MP_calcPixelTiltColor, in, p, 8, false), in), 3000);
}

TEST_F(LensEffectsTest, TiltFogCoversEvenlyAtFullWidthAndRefusesAnEmptySlot) {
    const Rgb16Image in(80, 50, 20000);
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;  // band factor 0: the same fog everywhere
    p.p[2][0] = 0.6f;
    p.p[3][0] = 0.0f;
    tiltLine(p, 4, 0.0f, 0.5f, 1.0f, 0.5f);
    p.p[5][0] = 1.0f;
    p.p[5][1] = 1.0f;
    p.p[5][2] = 1.0f;
    plain(p, 6);
    setSlot(kf::light::kFogFirst, 512, 512, 3, uniform(255));
    int rc = 7;
    const Rgb16Image out = runWith(MP_calcPixelTiltFog, in, p, 8, false, &rc);
    EXPECT_EQ(rc, 0);
    const uint16_t v = out.at(0, 0, 0);
    EXPECT_GT(v, 40000);
    for (uint16_t s : out.px) ASSERT_EQ(s, v);

    // An empty slot: failure, and the caller's destination is not written.
    MP_UI_FreeTextureSlot(kf::light::kFogFirst);
    Rgb16Image src = in, dst(80, 50, 7);
    const int status = MP_calcPixelTiltFog(80, 50, src.data(), dst.data(), 6, 6, &p);
    EXPECT_EQ(status, MP_OUTOFMEMORY);
    for (uint16_t s : dst.px) ASSERT_EQ(s, 7);
    // A slot of the wrong depth is refused the same way.
    setSlot(kf::light::kFogFirst, 512, 512, 6, uniform(65535));
    EXPECT_EQ(MP_calcPixelTiltFog(80, 50, src.data(), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
    for (uint16_t s : dst.px) ASSERT_EQ(s, 7);
}

// ---- bokeh ----

MP_Params bokehParams(float size, float k) {
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = size;
    p.p[2][0] = 0.4834f;
    p.p[3][0] = k;
    p.p[4][1] = 0.5f;
    p.p[5][0] = 0.0f;
    plain(p, 6);
    return p;
}

TEST_F(LensEffectsTest, BokehKeepsWhatItShouldLeaveAlone) {
    const kftest::ScopedOperatorTextures t1("MP_calcPixelBokehBlur");
    const kftest::ScopedOperatorTextures t2("MP_calcPixelBokehLight");
    // Size 0: no disc, only the way down to the reduced size and back.
    const Rgb16Image flat(90, 60, 30000);
    EXPECT_LE(maxDiff(runWith(MP_calcPixelBokehBlur, flat, bokehParams(0.0f, 0.5f), 8, false), flat), 1);
    const Rgb16Image ramp = kftest::makeGradient(90, 60);
    const Rgb16Image soft = runWith(MP_calcPixelBokehBlur, ramp, bokehParams(0.0f, 0.5f), 8, false);
    EXPECT_LE(maxDiff(soft, ramp), 2500);
    // Light at k = 0 with blend type 0: the source, exactly.
    const Rgb16Image in = kftest::noisyGradient(90, 60, 0.08f, 6);
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelBokehLight, in, bokehParams(0.5f, 0.0f), 8, false), in), 0);
    // Saturation 0.5 keeps the colours of a flat image, 0 turns it grey.
    Rgb16Image colour(90, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x) {
            colour.at(x, y, 0) = 50000;
            colour.at(x, y, 1) = 20000;
            colour.at(x, y, 2) = 9000;
        }
    EXPECT_LE(maxDiff(runWith(MP_calcPixelBokehBlur, colour, bokehParams(0.4f, 0.5f), 8, false), colour), 2);
    MP_Params g = bokehParams(0.4f, 0.5f);
    g.p[4][1] = 0.0f;
    const Rgb16Image grey = runWith(MP_calcPixelBokehBlur, colour, g, 8, false);
    EXPECT_LE(std::abs(int(grey.at(40, 30, 0)) - int(grey.at(40, 30, 2))), 2);
}

TEST(BokehSlots, TheSliderPicksInsideTheFamily) {
    struct Case {
        float v;
        int first, count, slot;
    };
    const Case cases[] = {
        {0.0f, kf::light::kBokehFirst, kf::light::kBokehCount, 68},
        {1.0f, kf::light::kBokehFirst, kf::light::kBokehCount, 99},
        {0.0f, kf::light::kLightBokehFirst, kf::light::kLightBokehCount, 660},
        {1.0f, kf::light::kLightBokehFirst, kf::light::kLightBokehCount, 677},
        {7.0f, kf::light::kBokehFirst, kf::light::kBokehCount, 99},  // would reach the next family
        {-3.0f, kf::light::kLightBokehFirst, kf::light::kLightBokehCount, 660},
        {1.0f, kf::light::kFogFirst, kf::light::kFogCount, 527},
    };
    for (const Case& c : cases) EXPECT_EQ(kf::light::textureSlotIndex(c.v, c.first, c.count), c.slot) << c.v;
}

TEST_F(LensEffectsTest, BokehRefusesShapesItCannotMeasure) {
    const Rgb16Image in = kftest::noisyGradient(40, 30, 0.05f, 2);
    MP_Params p = bokehParams(0.4f, 0.5f);
    for (const auto& bad : {std::array<int, 3>{300, 64, 6}, std::array<int, 3>{64, 64, 3}}) {
        setSlot(kf::light::kBokehFirst, bad[0], bad[1], bad[2], uniform(200));
        Rgb16Image src = in, dst(40, 30, 7);
        EXPECT_EQ(MP_calcPixelBokehBlur(40, 30, src.data(), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
        for (uint16_t s : dst.px) ASSERT_EQ(s, 7);
    }
    MP_UI_FreeTextureSlot(kf::light::kBokehFirst);
    Rgb16Image src = in, dst(40, 30, 7);
    EXPECT_EQ(MP_calcPixelBokehBlur(40, 30, src.data(), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
}

// A flat hexagon on black, corners left and right.
void hexagonSlot(int slot) {
    setSlot(slot, 64, 64, 6, [](int x, int y, int* rgb) {
        const float u = (float(x) + 0.5f - 32.0f) / 28.0f, v = (float(y) + 0.5f - 32.0f) / 28.0f;
        const float au = std::fabs(u), av = std::fabs(v);
        const bool in = av <= 0.8660254f && au * 0.8660254f + av * 0.5f <= 0.8660254f;
        rgb[0] = rgb[1] = rgb[2] = in ? 65535 : 0;
    });
}

// The shape as the operator turns it: the twist of the slot's texture,
// inside where the high byte of green is 9 or more.
std::vector<uint8_t> turnedShape(float rotation) {
    const uint16_t* tex = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureSlotData(kf::light::kBokehFirst));
    std::vector<uint16_t> out(64 * 64 * 3);
    MP_MT_PolarTwist(64, 64, tex, out.data(), kf::light::turnValue(1.0f - rotation - 0.0166f), 0.0f, 0.0f, 0.5f, 0.5f,
                     0);
    std::vector<uint8_t> inside(64 * 64);
    for (size_t i = 0; i < inside.size(); ++i) inside[i] = (out[i * 3 + 1] >> 8) >= 9;
    return inside;
}

// IoU of the non-black region around (cx, cy) with the shape scaled to
// `diameter` pixels and centred there.
double shapeIoU(const Rgb16Image& out, int cx, int cy, float diameter, const std::vector<uint8_t>& shape) {
    const int reach = int(diameter);
    int both = 0, either = 0;
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x) {
            if (x < 0 || y < 0 || x >= out.width || y >= out.height) continue;
            const bool lit = out.at(x, y, 1) > 300;
            const float tx = 32.0f + float(x - cx) * 64.0f / diameter, ty = 32.0f + float(y - cy) * 64.0f / diameter;
            bool in = false;
            if (tx >= 0.0f && ty >= 0.0f && tx < 64.0f && ty < 64.0f) in = shape[size_t(int(ty)) * 64 + size_t(int(tx))];
            both += lit && in;
            either += lit || in;
        }
    return either ? double(both) / double(either) : 0.0;
}

TEST_F(LensEffectsTest, BokehDrawsTheTurnedShapeAroundABrightDot) {
    Rgb16Image in(1200, 800);
    for (int y = 398; y < 403; ++y)
        for (int x = 598; x < 603; ++x)
            for (int c = 0; c < 3; ++c) in.at(x, y, c) = 65535;
    hexagonSlot(kf::light::kBokehFirst);
    MP_Params p = bokehParams(0.5f, 1.0f);
    const float A = 0.3f;
    const float D = float(int(64.0f * 0.5f * 5.0f * A) & ~1);  // on the reduced image
    const Rgb16Image out = runWith(MP_calcPixelBokehBlur, in, p, 8, false);
    const double iou = shapeIoU(out, 600, 400, D / A, turnedShape(0.4834f));
    std::printf("bokeh shape IoU %.3f\n", iou);
    EXPECT_GE(iou, 0.8);
    // A twelfth of a turn more turns the region by 30 degrees.
    MP_Params q = p;
    q.p[2][0] = 0.4834f + 1.0f / 12.0f;
    const Rgb16Image turned = runWith(MP_calcPixelBokehBlur, in, q, 8, false);
    const double iouTurned = shapeIoU(turned, 600, 400, D / A, turnedShape(0.4834f + 1.0f / 12.0f));
    std::printf("bokeh turned shape IoU %.3f (against the unturned shape %.3f)\n", iouTurned,
                shapeIoU(turned, 600, 400, D / A, turnedShape(0.4834f)));
    EXPECT_GE(iouTurned, 0.8);
    EXPECT_LT(shapeIoU(turned, 600, 400, D / A, turnedShape(0.4834f)), iouTurned - 0.05);
}

// ---- lens flare and glow ----

MP_Params flareParams() {
    MP_Params p = baseParams();
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.2f;
    p.p[5][1] = 0.25f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    plain(p, 7);
    return p;
}

TEST_F(LensEffectsTest, LensFlareSizeZeroAddsNothingAndOnlyTheColourDirectionCounts) {
    const Rgb16Image in = kftest::noisyGradient(120, 80, 0.05f, 8);
    MP_Params p = flareParams();
    p.p[1][0] = 0.0f;
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelLensFlare, in, p, 8, false), in), 0);
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelLensGlow, in, p, 8, false), in), 0);
    p = flareParams();
    const Rgb16Image white = runWith(MP_calcPixelLensFlare, in, p, 8, false);
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 0.5f;
    EXPECT_LE(maxDiff(runWith(MP_calcPixelLensFlare, in, p, 8, false), white), 1);
    EXPECT_GT(maxDiff(white, in), 5000);
}

TEST_F(LensEffectsTest, LensFlareOnAPhotographOnlyBrightensAlongItsLine) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.px.empty()) FAIL() << "astronaut.png of python3-skimage not installed (the set-up installs python3-skimage)";
    MP_Params p = flareParams();
    p.p[1][0] = 0.15f;
    p.p[3][0] = 0.0f;
    p.p[4][0] = 0.0f;
    const Rgb16Image out = runWith(MP_calcPixelLensFlare, photo, p, 8, false);
    const int W = photo.width, H = photo.height;
    const float sx = W * 0.2f, sy = H * 0.25f, ex = W * 0.5f - sx, ey = H * 0.5f - sy;
    const float len = std::sqrt(ex * ex + ey * ey);
    // The widest elements (the source glows, size 2) reach this far from the
    // line.
    const float reach = std::fmin(float(W), float(H)) * 0.5f * 2.0f * 0.3f + 2.0f;
    int brighter = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                const int d = int(out.at(x, y, c)) - int(photo.at(x, y, c));
                ASSERT_GE(d, 0) << x << "," << y;
                if (d > 0) {
                    ++brighter;
                    const float dist = std::fabs((float(x) - sx) * ey - (float(y) - sy) * ex) / len;
                    ASSERT_LE(dist, reach) << x << "," << y;
                }
            }
    EXPECT_GT(brighter, 1000);
}

// ---- rainbow ----

TEST_F(LensEffectsTest, RainbowPaintsOnlyAboveItsCentre) {
    const Rgb16Image in = kftest::noisyGradient(160, 100, 0.05f, 11);
    MP_Params p = baseParams();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.6f;
    p.p[3][0] = -2.0f;  // an arc start below the horizontal paints no more
    p.p[4][0] = 1.0f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.3f;  // centre at 0.6 of the height
    plain(p, 6);
    const Rgb16Image out = runWith(MP_calcPixelRegenbogen, in, p, 8, false);
    const int cy = int(100 * 0.6f);
    for (int y = cy + 1; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(out.at(x, y, c), in.at(x, y, c)) << x << "," << y;
    EXPECT_GT(maxDiff(out, in), 5000);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelRegenbogen, in, p, 8, false), in), 0);
}

// ---- moon ----

MP_Params moonParams(float phase, float strength) {
    MP_Params p = baseParams();
    p.p[0][0] = 0.5f;
    p.p[1][0] = phase;
    p.p[2][0] = strength;
    p.p[3][0] = 0.0f;
    p.p[4][0] = 0.0f;
    p.p[5][0] = 0.5f;
    p.p[5][1] = 0.5f;
    plain(p, 6);
    return p;
}

TEST_F(LensEffectsTest, MoonPhasesLightTheRightSide) {
    setSlot(kf::light::kMoonSlot, 100, 100, 3, uniform(200));
    const Rgb16Image in(101, 101, 5000);
    // New moon: nothing drawn, the source exactly.
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelMoon, in, moonParams(0.0f, 1.0f), 8, false), in), 0);
    // Full moon: the whole disc lit (radius 0.5 * 0.5 * 101 + 1 = 26).
    const Rgb16Image full = runWith(MP_calcPixelMoon, in, moonParams(0.5f, 1.0f), 8, false);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x) {
            const float r = std::hypot(float(x - 50), float(y - 50));
            if (r < 24.0f) { ASSERT_GT(full.at(x, y, 0), 6000) << x << "," << y; }
            if (r > 27.0f) { ASSERT_EQ(full.at(x, y, 0), 5000) << x << "," << y; }
        }
    // Quarter phases: half moons lit from opposite sides.
    const Rgb16Image first = runWith(MP_calcPixelMoon, in, moonParams(0.25f, 1.0f), 8, false);
    const Rgb16Image last = runWith(MP_calcPixelMoon, in, moonParams(0.75f, 1.0f), 8, false);
    EXPECT_GT(first.at(40, 50, 0), 6000);
    EXPECT_EQ(first.at(60, 50, 0), 5000);
    EXPECT_GT(last.at(60, 50, 0), 6000);
    EXPECT_EQ(last.at(40, 50, 0), 5000);
}

TEST_F(LensEffectsTest, MoonContinuesAcrossTheEdgeInPanoramaMode) {
    setSlot(kf::light::kMoonSlot, 100, 100, 3, uniform(200));
    const Rgb16Image in(120, 80, 3000);
    MP_Params p = moonParams(0.5f, 1.0f);
    p.p[5][0] = 0.99f;
    const Rgb16Image cut = runWith(MP_calcPixelMoon, in, p, 8, false);
    EXPECT_EQ(cut.at(3, 40, 0), 3000);
    MP_UI_ApplyStartValues(8);
    MP_UI_SetPanoramaMode(1);
    Rgb16Image src = in, wrapped(120, 80);
    ASSERT_EQ(MP_calcPixelMoon(120, 80, src.data(), wrapped.data(), 6, 6, &p), 0);
    EXPECT_GT(wrapped.at(3, 40, 0), 4000);
    // The right edge is drawn the same either way.
    EXPECT_EQ(wrapped.at(118, 40, 0), cut.at(118, 40, 0));
}

TEST_F(LensEffectsTest, MoonStrengthAboveOneMatchesA64BitReference) {
    setSlot(kf::light::kMoonSlot, 100, 100, 3, [](int x, int y, int* rgb) {
        rgb[0] = 150 + (x * 3) % 100;
        rgb[1] = 120 + (y * 5) % 130;
        rgb[2] = 200;
    });
    // The moon layer alone: strength 1 on black.
    const Rgb16Image black(90, 70);
    MP_Params p = moonParams(0.5f, 1.0f);
    p.p[4][0] = 0.4f;  // with the glow
    const Rgb16Image layer = runWith(MP_calcPixelMoon, black, p, 1, false);
    const Rgb16Image in = kftest::noisyGradient(90, 70, 0.05f, 12);
    p.p[2][0] = 3.0f;
    const Rgb16Image out = runWith(MP_calcPixelMoon, in, p, 8, false);
    const int64_t f = int64_t(3.0f * 16384.0f);
    for (size_t i = 0; i < in.px.size(); ++i) {
        const int64_t s = in.px[i], m = layer.px[i];
        const int64_t ref = std::min<int64_t>((f * (m + s) + (16384 - f) * s) >> 14, 65535);
        ASSERT_EQ(int64_t(out.px[i]), ref) << i;
    }
    EXPECT_GT(maxDiff(out, in), 20000);
}

}  // namespace

// ---- bokeh through transforms ----

// The inner discs summed through Fourier transforms give the walk's picture:
// a photograph (tiled to 1536 x 1024, so the reduced image has inner discs
// for whole tiles and partial ones; its lower half at a 64th of the
// brightness, where the weight sums get small) at a small and a large
// shape, for the blur and the light, differs by at most one code, in few
// pixels.
TEST_F(LensEffectsTest, BokehTransformGivesTheWalksPicture) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.px.empty()) FAIL() << "astronaut.png of python3-skimage not installed (the set-up installs python3-skimage)";
    Rgb16Image in(1536, 1024);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 3; ++c)
                in.at(x, y, c) = uint16_t(photo.at(x % photo.width, y % photo.height, c) / (y < 512 ? 1 : 64));
    const kftest::ScopedOperatorTextures t1("MP_calcPixelBokehBlur");
    const kftest::ScopedOperatorTextures t2("MP_calcPixelBokehLight");
    struct Case {
        MP_OperatorEntry entry;
        float size, k;
    };
    for (const Case& c : {Case{MP_calcPixelBokehBlur, 0.25f, 1.0f}, Case{MP_calcPixelBokehBlur, 1.0f, 1.0f},
                          Case{MP_calcPixelBokehLight, 0.5f, 0.6f}}) {
        MP_Params p = bokehParams(c.size, c.k);
        p.p[5][0] = 1.0f;  // reduced to half size
        kf::light::SetBokehTransformEnabled(false);
        const Rgb16Image walk = runWith(c.entry, in, p, 8, false);
        kf::light::SetBokehTransformEnabled(true);
        const Rgb16Image fast = runWith(c.entry, in, p, 8, false);
        size_t differing = 0;
        for (size_t i = 0; i < walk.px.size(); ++i) differing += walk.px[i] != fast.px[i];
        EXPECT_LE(maxDiff(walk, fast), 1) << "size " << c.size;
        EXPECT_LT(double(differing) / double(walk.px.size()), 0.01) << "size " << c.size;
        EXPECT_GT(maxDiff(walk, in), 1000) << "the shape blurs the photograph";
    }
}

// The exact shortcuts (the walks of discs cut off at the sides made once per
// column, the final pass without a mask written out row by row) give the
// pixel-by-pixel picture to the last bit: blur and light, with and without
// the transforms, opacity below 100 % and a blend formula, on 1 and 8 jobs,
// and an image narrower than the disc (discs cut off at both sides).
TEST_F(LensEffectsTest, BokehShortcutsGiveThePixelByPixelPicture) {
    const kftest::ScopedOperatorTextures t1("MP_calcPixelBokehBlur");
    const kftest::ScopedOperatorTextures t2("MP_calcPixelBokehLight");
    struct Case {
        MP_OperatorEntry entry;
        int w, h;
        float size, k, blend, opacity;
        bool transform;
        int jobs;
    };
    const Case cases[] = {
        {MP_calcPixelBokehBlur, 640, 420, 0.25f, 1.0f, 0.0f, 100.0f, true, 8},
        {MP_calcPixelBokehBlur, 640, 420, 1.0f, 1.0f, 0.0f, 100.0f, true, 1},
        {MP_calcPixelBokehBlur, 640, 420, 1.0f, 1.0f, 0.0f, 100.0f, false, 8},
        {MP_calcPixelBokehBlur, 500, 300, 0.6f, 0.5f, 0.0f, 60.0f, true, 8},
        {MP_calcPixelBokehBlur, 500, 300, 0.6f, 0.5f, 5.0f, 100.0f, true, 8},
        {MP_calcPixelBokehLight, 500, 300, 0.5f, 0.6f, 0.0f, 100.0f, true, 8},
        {MP_calcPixelBokehLight, 500, 300, 0.5f, 0.6f, 12.0f, 70.0f, false, 1},
        {MP_calcPixelBokehBlur, 150, 400, 1.0f, 1.0f, 0.0f, 100.0f, true, 8},  // narrower than the disc
    };
    for (const Case& c : cases) {
        const Rgb16Image in = kftest::noisyGradient(c.w, c.h, 0.3f, 17);
        MP_Params p = bokehParams(c.size, c.k);
        p.p[5][0] = 1.0f;
        p.p[6][0] = c.blend;
        p.p[6][1] = c.opacity;
        kf::light::SetBokehTransformEnabled(c.transform);
        kf::light::SetBokehShortcutsEnabled(false);
        const Rgb16Image slow = runWith(c.entry, in, p, c.jobs, false);
        kf::light::SetBokehShortcutsEnabled(true);
        const Rgb16Image fast = runWith(c.entry, in, p, c.jobs, true);
        kf::light::SetBokehTransformEnabled(true);
        EXPECT_EQ(maxDiff(slow, fast), 0) << c.w << " x " << c.h << " size " << c.size << " blend " << c.blend;
        EXPECT_GT(maxDiff(slow, in), 500) << "the shape blurs the picture";
    }
}
