// The seeded scatter, stroke and sprite operators of the light family:
// runs that repeat bit for bit, parameters that leave the image as it was,
// the drawing rules that the pictures rely on (stars in the sky only and
// never adding up, the mirror, the symmetric ornament, wrapping rain,
// hatching strokes drawn once, the bubbles' orientation, the dust tile and
// the polar light profile), and the faults: textures or scratch checked
// before anything is drawn, the caller's source never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <chrono>
#include <thread>

#include "../painterly/painterly_support.h"
#include "../texture_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "operators/common/texture_content.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "operators/light/scatter_sprites.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::runWith;
namespace sc = kf::light::scatter;

namespace {

class ScatterTest : public CoreTest {};

struct Op {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
};
const Op kScatterOps[] = {
    {"MP_calcPixelFlash", MP_calcPixelFlash, 8},
    {"MP_calcPixelStars", MP_calcPixelStars, 5},
    {"MP_calcPixelReflection", MP_calcPixelReflection, 4},
    {"MP_calcPixelOrnament", MP_calcPixelOrnament, 8},
    {"MP_calcPixelRain", MP_calcPixelRain, 4},
    {"MP_calcPixelHatching", MP_calcPixelHatching, 4},
    {"MP_calcPixelSnow", MP_calcPixelSnow, 3},
    {"MP_calcPixelAirBubbles", MP_calcPixelAirBubbles, 5},
    {"MP_calcPixelSoapBubbles", MP_calcPixelSoapBubbles, 5},
    {"MP_calcPixelStructureDust", MP_calcPixelStructureDust, 6},
    {"MP_calcPixelPolarLight", MP_calcPixelPolarLight, 6},
};

// Mid-range settings that draw something visible in every operator.
MP_Params visibleParams(int layerRow) {
    MP_Params p = baseParams();
    for (int r = 0; r < 8; ++r)
        for (int s = 0; s < 6; ++s) p.p[r][s] = 0.5f;
    p.p[0][0] = 0.3f;
    p.p[3][0] = 0.8f;     // dark dust, visible
    p.p[3][1] = 0.5f;     // horizon in the middle
    p.p[4][0] = 0.2f;     // polar line / bubble cloud
    p.p[4][1] = 0.6f;
    p.p[4][2] = 0.8f;
    p.p[4][3] = 0.5f;
    p.p[6][0] = 0.1f;     // flash from the upper left ...
    p.p[6][1] = 0.1f;
    p.p[6][2] = 0.9f;     // ... to the lower right
    p.p[6][3] = 0.9f;
    for (int c = 2; c < 5; ++c) p.p[7][c] = p.p[5][c] = p.p[4][c] = 0.9f;
    kftest::painterly::plainLayer(p, layerRow);
    return p;
}

Rgb16Image scene(int w, int h) { return kftest::noisyGradient(w, h, 0.02f, 11); }

const Op& op(const char* name) {
    for (const Op& o : kScatterOps)
        if (std::string(o.name) == name) return o;
    return kScatterOps[0];
}

TEST_F(ScatterTest, EveryOperatorRepeatsBitForBitAndNeverWritesItsSource) {
    const Rgb16Image img = scene(96, 72);
    for (const Op& o : kScatterOps) {
        SCOPED_TRACE(o.name);
        const kftest::ScopedOperatorTextures textures(o.name);
        for (bool full : {false, true}) {
            MP_Params p = visibleParams(o.layerRow);
            if (full) p.p[o.layerRow][1] = 70.0f;
            kftest::painterly::clearStrayShapeTypes(o.entry, p);
            int rc = 0;
            const Rgb16Image a = runWith(o.entry, img, p, 4, true, &rc);
            ASSERT_EQ(rc, 0);
            // Whatever ran in between: the operators seed themselves.
            MP_UI_SetRandomSeed(987654);
            const Rgb16Image b = runWith(o.entry, img, p, 4, true);
            EXPECT_EQ(a.px, b.px);
            EXPECT_GT(maxDiff(a, img), 0) << "draws nothing visible";
            // Two buffers: the same picture, and the source as it was.
            MP_UI_ApplyStartValues(4);
            Rgb16Image src = img, dst(img.width, img.height, 3);
            MP_Params q = p;
            ASSERT_EQ(o.entry(unsigned(img.width), unsigned(img.height), src.data(), dst.data(), 6, 6, &q), 0);
            EXPECT_EQ(src.px, img.px);
            EXPECT_EQ(dst.px, a.px);
        }
    }
}

TEST_F(ScatterTest, NeutralSettingsLeaveTheImage) {
    const Rgb16Image img = scene(80, 60);
    struct Case {
        const char* name;
        int row, set;
        float value;
        int tolerance;  // 1 where the operator reads every sample through float
    };
    const Case cases[] = {
        {"MP_calcPixelFlash", 1, 0, 0.0f, 1},          // no life: no streak
        {"MP_calcPixelStars", 3, 1, 0.0f, 1},          // no sky
        {"MP_calcPixelSnow", 2, 0, 0.0f, 0},           // weightless flakes
        {"MP_calcPixelStructureDust", 3, 0, 0.5f, 0},  // neither dark nor light
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Op& o = op(c.name);
        const kftest::ScopedOperatorTextures textures(o.name);
        MP_Params p = visibleParams(o.layerRow);
        p.p[c.row][c.set] = c.value;
        for (bool inPlace : {true, false}) {
            int rc = -5;
            const Rgb16Image out = runWith(o.entry, img, p, 3, inPlace, &rc);
            EXPECT_EQ(rc, 0);
            EXPECT_LE(maxDiff(out, img), c.tolerance);
        }
    }
    // A polar light along a line of no length: one step of brightness 0.
    MP_Params p = visibleParams(6);
    p.p[4][2] = p.p[4][0];
    p.p[4][3] = p.p[4][1];
    for (bool inPlace : {true, false}) EXPECT_EQ(runWith(MP_calcPixelPolarLight, img, p, 3, inPlace).px, img.px);
}

TEST_F(ScatterTest, FlashVariationStepsAreWholeThousandthsAndStartEqualsEndDrawsOneDisc) {
    const Rgb16Image img(120, 90, 8000);
    MP_Params p = visibleParams(8);
    p.p[3][0] = 0.0f;  // no aura: only the streaks
    p.p[5][0] = 0.0f;
    const Rgb16Image a = runWith(MP_calcPixelFlash, img, p, 2, true);
    p.p[5][0] = 0.0005f;
    EXPECT_EQ(runWith(MP_calcPixelFlash, img, p, 2, true).px, a.px);
    p.p[5][0] = 0.5f;
    EXPECT_NE(runWith(MP_calcPixelFlash, img, p, 2, true).px, a.px);

    // Start on the end point: a single disc, laid while the streak is still
    // fading in (intensity 0), and the streak ends.
    p.p[6][2] = p.p[6][0];
    p.p[6][3] = p.p[6][1];
    p.p[1][0] = 1.0f;
    EXPECT_LE(maxDiff(runWith(MP_calcPixelFlash, img, p, 2, true), img), 1);
}

TEST_F(ScatterTest, FlashTimingLinesOnlyWithTheVerboseSwitch) {
    const Rgb16Image img(40, 30, 8000);
    MP_Params p = visibleParams(8);
    MP_UI_ApplyStartValues(2);
    MP_UI_SetVerbose(0);
    Rgb16Image work = img;
    MP_Params q = p;
    testing::internal::CaptureStdout();
    MP_calcPixelFlash(40, 30, work.data(), work.data(), 6, 6, &q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    MP_UI_SetVerbose(1);
    work = img;
    q = p;
    testing::internal::CaptureStdout();
    MP_calcPixelFlash(40, 30, work.data(), work.data(), 6, 6, &q);
    const std::string out = testing::internal::GetCapturedStdout();
    MP_UI_SetVerbose(0);
    for (const char* step : {"Clear Buffer", "Calc Streaks", "Add Streaks to Image", "gauss-soften Aura",
                             "Add Aura to Image"})
        EXPECT_NE(out.find(std::string(" ms ") + step + "\r\n"), std::string::npos) << step;
}

TEST_F(ScatterTest, StarsOnlyInTheSkyKeepTheBrighterChannelAndWrapAround) {
    const Rgb16Image img(64, 48, 20000);
    MP_Params p = visibleParams(5);
    p.p[0][0] = 1.0f;
    p.p[3][1] = 0.5f;  // horizon at row 24
    const Rgb16Image out = runWith(MP_calcPixelStars, img, p, 3, true);
    int changedSky = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c) {
                if (y >= 24)
                    EXPECT_LE(std::abs(int(out.at(x, y, c)) - 20000), 1) << x << "," << y;
                else if (out.at(x, y, c) != img.at(x, y, c))
                    ++changedSky;
            }
    EXPECT_GT(changedSky, 0);

    // Two overlapping stars: per channel the larger value, never the sum.
    std::vector<uint16_t> field(size_t(32) * 32 * 3, 0);
    const float red[3] = {60000, 1000, 1000}, blue[3] = {1000, 1000, 60000};
    sc::paintStar(field.data(), 32, 32, 10, 10, 0.0f, 0.0f, 5.0f, red);
    sc::paintStar(field.data(), 32, 32, 12, 10, 0.0f, 0.0f, 5.0f, blue);
    const uint16_t* mid = &field[(10 * 32 + 11) * 3];
    const int v = int(std::pow(1.0f - 1.0f / 5.0f, 3.0f) * 60000.0f);  // both one pixel away
    EXPECT_NEAR(mid[0], v, 1);
    EXPECT_NEAR(mid[2], v, 1);
    EXPECT_NEAR(mid[1], int(std::pow(0.8f, 3.0f) * 1000.0f), 1);
    // A star at the right edge reappears at the left.
    std::vector<uint16_t> edge(size_t(32) * 32 * 3, 0);
    sc::paintStar(edge.data(), 32, 32, 31, 5, 0.0f, 0.0f, 4.0f, red);
    EXPECT_GT(edge[(5 * 32 + 1) * 3], 0);
    EXPECT_GT(edge[(5 * 32 + 29) * 3], 0);
}

TEST_F(ScatterTest, ReflectionWithoutRippleMirrorsAboutTheHorizon) {
    const Rgb16Image img = scene(50, 64);
    MP_Params p = visibleParams(4);
    p.p[0][0] = 1.0f;   // the mirror alone below the horizon
    p.p[1][0] = 0.25f;  // vertical scale 1
    p.p[2][0] = 0.0f;   // no ripple
    p.p[3][1] = 0.5f;   // horizon at row 32
    for (int jobs : {1, 5}) {
        const Rgb16Image out = runWith(MP_calcPixelReflection, img, p, jobs, true);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 50; ++x)
                for (int c = 0; c < 3; ++c) {
                    if (y < 32) {
                        EXPECT_LE(std::abs(int(out.at(x, y, c)) - int(img.at(x, y, c))), 1);
                        continue;
                    }
                    const float g = 1.0f - std::sqrt(float(y - 32) / 64.0f);
                    const int mirror = std::max(0, 64 - y);
                    const float want = g * float(img.at(x, mirror, c));
                    ASSERT_NEAR(float(out.at(x, y, c)), want, 2.0f) << x << "," << y;
                }
    }
}

TEST_F(ScatterTest, OrnamentIsSymmetricAndStaysInItsTables) {
    for (const std::array<int, 2>& size : {std::array<int, 2>{120, 80}, std::array<int, 2>{90, 90}}) {
        const int W = size[0], H = size[1];
        const Rgb16Image black(W, H, 0);
        MP_Params p = visibleParams(8);
        p.p[0][0] = 0.05f;
        p.p[1][0] = 0.1f;
        for (int c = 2; c < 5; ++c) p.p[7][c] = 1.0f;
        const Rgb16Image out = runWith(MP_calcPixelOrnament, black, p, 4, true);
        EXPECT_GT(maxDiff(out, black), 1000);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint16_t v = out.at(x, y, 0);
                ASSERT_EQ(v, out.at(W - 1 - x, y, 0));
                ASSERT_EQ(v, out.at(x, H - 1 - y, 0));
                if (W == H) {
                    ASSERT_EQ(v, out.at(y, x, 0));
                }
            }
    }
    // Length, size and strands beyond the slider: the width and taper tables
    // follow the point count (the sanitizer run checks every access).
    const Rgb16Image img = scene(64, 48);
    MP_Params p = visibleParams(8);
    p.p[0][0] = p.p[2][0] = p.p[3][0] = 1.5f;
    int rc = -5;
    runWith(MP_calcPixelOrnament, img, p, 4, true, &rc);
    EXPECT_EQ(rc, 0);
}

// A stop request reaches the strand loops: the run ends without finishing
// its quarters and the destination keeps its content.
TEST_F(ScatterTest, OrnamentStopsInsideItsStrandLoops) {
    Rgb16Image img = scene(600, 500);
    MP_Params p = visibleParams(8);
    p.p[0][0] = p.p[1][0] = p.p[2][0] = p.p[3][0] = 2.0f;  // preset values beyond the slider: many seconds
    for (bool early : {true, false}) {
        Rgb16Image dst(600, 500, 777);
        MP_UI_ResetProgress();
        int rc = -5;
        if (early) MP_UI_SetAbort(1);
        std::thread run([&] { rc = MP_calcPixelOrnament(600, 500, img.data(), dst.data(), 6, 6, &p); });
        if (!early) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            MP_UI_SetAbort(1);
        }
        run.join();
        MP_UI_SetAbort(0);
        MP_MT_WaitAllTasks();
        EXPECT_EQ(rc, 0) << early;
        EXPECT_LT(MP_UI_GetProgress(), 1.0f) << early;  // not every quarter was drawn
        EXPECT_EQ(maxDiff(dst, Rgb16Image(600, 500, 777)), 0) << early;
    }
}

// Orientation of the drawn strokes from the structure tensor of the green
// channel, smoothed by a 5 x 5 box twice (the strokes step from row to row):
// the angle of the dominant gradient, in degrees.
double gradientAngle(const Rgb16Image& img) {
    const int W = img.width, H = img.height;
    std::vector<double> a(size_t(W) * H), b(a.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = img.px[i * 3 + 1];
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double s = 0;
                for (int d = -2; d <= 2; ++d) s += a[size_t(y) * W + size_t(std::clamp(x + d, 0, W - 1))];
                b[size_t(y) * W + x] = s / 5.0;
            }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                double s = 0;
                for (int d = -2; d <= 2; ++d) s += b[size_t(std::clamp(y + d, 0, H - 1)) * W + x];
                a[size_t(y) * W + x] = s / 5.0;
            }
    }
    double jxx = 0, jyy = 0, jxy = 0;
    for (int y = 1; y + 1 < H; ++y)
        for (int x = 1; x + 1 < W; ++x) {
            const double gx = a[size_t(y) * W + x + 1] - a[size_t(y) * W + x - 1];
            const double gy = a[size_t(y + 1) * W + x] - a[size_t(y - 1) * W + x];
            jxx += gx * gx;
            jyy += gy * gy;
            jxy += gx * gy;
        }
    return 0.5 * std::atan2(2.0 * jxy, jxx - jyy) * 180.0 / M_PI;
}

TEST_F(ScatterTest, RainStrokesFollowTheSlantAndWrapAroundTheEdges) {
    const Rgb16Image black(2000, 1500, 0);
    MP_Params p = visibleParams(4);
    p.p[0][0] = 0.05f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.75f;  // half a pixel per row
    p.p[3][0] = 0.0f;
    const Rgb16Image out = runWith(MP_calcPixelRain, black, p, 4, true);
    // Strokes run along (0.5, 1); the gradient across them along (1, -0.5).
    EXPECT_NEAR(gradientAngle(out), -std::atan(0.5) * 180.0 / M_PI, 2.0);

    // On a small image many streaks cross the edges: with wrapping the first
    // row and the first column get as much rain as any other.
    const Rgb16Image small(60, 40, 0);
    p.p[0][0] = 0.2f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 1.0f;  // one pixel right per row
    const Rgb16Image wet = runWith(MP_calcPixelRain, small, p, 2, true);
    std::vector<double> rows(40, 0.0), cols(60, 0.0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            rows[size_t(y)] += wet.at(x, y, 0);
            cols[size_t(x)] += wet.at(x, y, 0);
        }
    double rowMean = 0, colMean = 0;
    for (double v : rows) rowMean += v / 40.0;
    for (double v : cols) colMean += v / 60.0;
    EXPECT_GT(rows[0], 0.6 * rowMean);
    EXPECT_GT(cols[0], 0.6 * colMean);
}

TEST_F(ScatterTest, HatchingDrawsAStrokeAcrossABandBoundaryOnce) {
    const int W = 40, H = 80;
    // Bands of four jobs: 0..20, 20..40, 40..60, 60..80; the stroke covers
    // rows 15..27.
    std::vector<float> y = {15.0f}, x = {10.3f}, I = {0.4f}, len = {6.0f};
    std::vector<uint16_t> flag = {0xffff};
    sc::StrokeChunk chunk{y.data(), x.data(), I.data(), len.data(), flag.data(), 1};
    std::vector<Rgb16Image> results;
    for (int bands : {1, 4}) {
        Rgb16Image img = scene(W, H);
        flag[0] = 0xffff;
        sc::drawHatchingChunk(img.data(), W, H, 0.25f, chunk, bands);
        EXPECT_EQ(flag[0], 0);
        results.push_back(img);
    }
    EXPECT_EQ(results[0].px, results[1].px);
    EXPECT_GT(maxDiff(results[0], scene(W, H)), 0);
    static_assert(sc::kHatchingBands == 4, "the bands decide the blending order: fixed, whatever the threads");
}

TEST_F(ScatterTest, SoapBubblesReadTheTextureUpsideDown) {
    const int tw = 128, th = 128;
    std::vector<uint16_t> tex(size_t(tw) * th * 3), flipped(tex.size());
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto v = uint16_t(200 + x * 300 + y * 150);  // grey, above 128
                tex[(size_t(y) * tw + x) * 3 + c] = v;
                flipped[(size_t(th - 1 - y) * tw + x) * 3 + c] = v;
            }
    Rgb16Image air(100, 80, 1000), soap(100, 80, 1000);
    sc::drawBubble(air.data(), 100, 80, 45, 38, 25, flipped.data(), tw, th, 12000, false, false);
    sc::drawBubble(soap.data(), 100, 80, 45, 38, 25, tex.data(), tw, th, 12000, true, false);
    EXPECT_EQ(air.px, soap.px);
    EXPECT_GT(maxDiff(air, Rgb16Image(100, 80, 1000)), 1000);
    // Across the left edge: cut, or continued at the right in panorama mode.
    Rgb16Image cut(100, 80, 0), wrapped(100, 80, 0);
    sc::drawBubble(cut.data(), 100, 80, 2, 40, 10, tex.data(), tw, th, 12000, false, false);
    sc::drawBubble(wrapped.data(), 100, 80, 2, 40, 10, tex.data(), tw, th, 12000, false, true);
    EXPECT_EQ(cut.at(95, 40, 0), 0);
    EXPECT_GT(wrapped.at(95, 40, 0), 0);
}

TEST_F(ScatterTest, DustSamplesTheWholeTileAndBandsDoNotMatter) {
    // Tile 0 holds dust in its right half only; one dark particle.
    const int side = 512;
    MP_UI_FreeTextureSlot(sc::kDustFirst);
    auto* block = static_cast<unsigned char*>(std::malloc(size_t(side) * side * 6));
    auto* t = reinterpret_cast<uint16_t*>(block);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c) t[(size_t(y) * side + x) * 3 + c] = (x < 128 && x >= 64 && y < 128) ? 0 : 65535;
    MP_UI_SetTextureSlot(sc::kDustFirst, side, side, block, 6);

    const int W = 1280, H = 300;  // drawn edge 256: wider than the tile
    EXPECT_EQ(sc::dustEdge(W, H, 1.0f), 256);
    EXPECT_EQ(sc::dustEdge(6000, 4000, 1.0f), 1200);
    EXPECT_GT(sc::dustStep(1199, 1200), 127.0f);
    const Rgb16Image img(W, H, 30000);
    MP_Params p = visibleParams(6);
    p.p[0][0] = 0.0f;  // slot 61
    p.p[1][0] = 0.0f;  // one particle
    p.p[2][0] = 1.0f;
    p.p[3][0] = 1.0f;  // darkest dust
    p.p[4][0] = 0.0f;
    p.p[5][0] = p.p[5][1] = 0.0f;
    const Rgb16Image one = runWith(MP_calcPixelStructureDust, img, p, 1, true);
    // Where the particle lies: the first two draws of the fixed seed.
    uint32_t seed = 305419896u;
    const int px = int(float(sc::lcgStep(seed)) / 32767.0f * float(W));
    const int py = int(float(sc::lcgStep(seed)) / 32767.0f * float(H));
    int darkLeft = 0, darkRight = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (one.at(x, y, 0) < 30000) (x < px - 1 ? darkLeft : darkRight)++;
    EXPECT_EQ(darkLeft, 0);
    EXPECT_GT(darkRight, 1000);
    (void)py;
    for (int jobs : {3, 8}) EXPECT_EQ(runWith(MP_calcPixelStructureDust, img, p, jobs, true).px, one.px);
    p.p[1][0] = 1.0f;  // 128 particles over several bands
    const Rgb16Image many = runWith(MP_calcPixelStructureDust, img, p, 1, false);
    EXPECT_EQ(runWith(MP_calcPixelStructureDust, img, p, 7, false).px, many.px);
    MP_UI_FreeTextureSlot(sc::kDustFirst);
}

TEST_F(ScatterTest, PolarLightStreaksFollowTheProfile) {
    // Row t = i * 12 / h of the 13-entry profile, in 1/256 steps.
    EXPECT_EQ(sc::polarProfile(0, 40), 256);
    EXPECT_EQ(sc::polarProfile(30, 40), 145 * 256);
    EXPECT_EQ(sc::polarProfile(40, 40), 0);
    int peak = 0, peakRow = 0;
    for (int i = 0; i < 40; ++i)
        if (sc::polarProfile(i, 40) > peak) peak = sc::polarProfile(i, 40), peakRow = i;
    EXPECT_EQ(peakRow, 33);  // just above the lower end
    // A horizontal curtain across a dark image: tall streaks with their
    // brightest rows near the lower end.
    const Rgb16Image dark(200, 150, 2000);
    MP_Params p = visibleParams(6);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    p.p[4][0] = 0.1f;
    p.p[4][1] = 0.7f;
    p.p[4][2] = 0.9f;
    p.p[4][3] = 0.7f;
    const Rgb16Image out = runWith(MP_calcPixelPolarLight, dark, p, 4, false);
    std::vector<long> rows(150, 0);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) rows[size_t(y)] += long(out.at(x, y, 1)) - 2000;
    int lit = 0;
    for (long v : rows) lit += v > 0;
    EXPECT_GT(lit, 12);
    EXPECT_EQ(runWith(MP_calcPixelPolarLight, dark, p, 1, true).px, out.px);
}

TEST_F(ScatterTest, MissingTexturesOrScratchLeaveTheDestination) {
    const Rgb16Image img = scene(40, 30);
    for (const char* name : {"MP_calcPixelSnow", "MP_calcPixelAirBubbles", "MP_calcPixelSoapBubbles",
                             "MP_calcPixelStructureDust"}) {
        SCOPED_TRACE(name);
        const Op& o = op(name);
        const kftest::ScopedOperatorTextures textures(o.name);
        // One slot of the family empty.
        int first = 0, count = 0;
        ASSERT_TRUE(kf::textures::operatorTextureRange(o.name, &first, &count));
        MP_UI_FreeTextureSlot(first);
        Rgb16Image src = img, dst(40, 30, 77);
        MP_Params p = visibleParams(o.layerRow);
        p.p[0][0] = 0.0f;
        EXPECT_EQ(o.entry(40, 30, src.data(), dst.data(), 6, 6, &p), -1);
        EXPECT_EQ(dst.px, Rgb16Image(40, 30, 77).px);
        EXPECT_EQ(src.px, img.px);
    }
    // A snow sheet too small for its layout counts as missing.
    MP_UI_FreeTextureSlot(sc::kSnowSlot);
    MP_UI_SetTextureSlot(sc::kSnowSlot, 64, 64, static_cast<unsigned char*>(std::calloc(64 * 64, 6)), 6);
    Rgb16Image work = img;
    MP_Params p = visibleParams(3);
    EXPECT_EQ(MP_calcPixelSnow(40, 30, work.data(), work.data(), 6, 6, &p), -1);
    EXPECT_EQ(work.px, img.px);
    MP_UI_FreeTextureSlot(sc::kSnowSlot);
}

}  // namespace

namespace {

std::vector<uint16_t> generated(int slot, kf::textures::TextureFormat* f) {
    EXPECT_TRUE(kf::textures::textureFormat(slot, f));
    std::vector<uint16_t> data(f->bytes() / 2, 0xABAB);
    EXPECT_TRUE(kf::textures::generateTexture(slot, reinterpret_cast<unsigned char*>(data.data())));
    return data;
}

TEST(ScatterTextures, SheetsHaveTheLayoutTheOperatorsRead) {
    struct Row {
        int slot, width, height;
        const char* file;
    } const rows[] = {{sc::kSnowSlot, 576, 640, "nat_snow.dat"}, {40, 128, 128, "2d_bubble1.dat"},
                      {45, 128, 128, "2d_bubble6.dat"},          {61, 512, 512, "an_Staub01.dat"},
                      {67, 512, 512, "an_Staub07.dat"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        kf::textures::TextureFormat f;
        const std::vector<uint16_t> a = generated(r.slot, &f);
        EXPECT_EQ(f.width, r.width);
        EXPECT_EQ(f.height, r.height);
        EXPECT_EQ(f.bytesPerTexel, 6);
        EXPECT_EQ(kf::textures::textureFileName(r.slot), r.file);
        EXPECT_EQ(generated(r.slot, &f), a);
    }
    // Snow: a flake of size level u stays inside its margin min(3 u, 31);
    // the modulation cells are never dark.
    kf::textures::TextureFormat f;
    const std::vector<uint16_t> snow = generated(sc::kSnowSlot, &f);
    auto green = [&](int x, int y) { return snow[(size_t(y) * f.width + x) * 3 + 1]; };
    for (int u = 0; u < 10; ++u) {
        const int margin = std::min(3 * u, 31);
        long inside = 0;
        for (int a = 0; a < 8; ++a)
            for (int oy = 0; oy < 64; ++oy)
                for (int ox = 0; ox < 64; ++ox) {
                    const bool in = ox >= margin && ox <= 63 - margin && oy >= margin && oy <= 63 - margin;
                    const uint16_t g = green(a * 64 + ox, u * 64 + oy);
                    if (!in) {
                        ASSERT_EQ(g, 0) << u;
                    }
                    inside += g;
                }
        EXPECT_GT(inside, 0) << u;
        for (int oy = 0; oy < 64; ++oy)
            for (int ox = 0; ox < 64; ++ox) ASSERT_GT(green(512 + ox, u * 64 + oy), 30000);
    }
    // Dust: every tile holds some dust, and most of it is empty.
    for (int slot = sc::kDustFirst; slot < sc::kDustFirst + sc::kDustCount; ++slot) {
        const std::vector<uint16_t> dust = generated(slot, &f);
        for (int t = 0; t < 16; ++t) {
            int dusty = 0;
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    dusty += dust[((size_t((t / 4) * 128 + y)) * 512 + size_t((t % 4) * 128 + x)) * 3 + 1] <
                             sc::kDustEmpty;
            EXPECT_GT(dusty, 0) << slot << " tile " << t;
            EXPECT_LT(dusty, 128 * 128 / 4) << slot << " tile " << t;
        }
    }
}

}  // namespace
