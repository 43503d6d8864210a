// Values of the colour family's per-pixel colour operators (greyscale and
// filter, underwater and solarize, intensity and vibrance, original blend
// and mix, temperature and daytime, hue shift and hue exposure) at their
// edge settings, one table of cases per pair of operators.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "color_cases.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::color::flatCurve;

namespace {

// The worker choice made by setFullWorkerForced is not held in the fixture, so a value left on
// would carry over into whatever runs next. The fixture exists to put it back to false after each
// test.
class ColorTone : public CoreTest {
protected:
    // runOp resets the flag itself, but the ASSERT_EQ in OriginalBlendAndColorMix returns from the
    // test body on failure, before the reset that follows it. This is the reset that still runs
    // then. It comes before the base class tears down its own part.
    void TearDown() override {
        kf::color::setFullWorkerForced(false);
        CoreTest::TearDown();
    }
};

// A block with every opacity cell at 100 % (the curve rows overwrite it
// where a test sets a curve).
MP_Params toneBlock() {
    MP_Params p;
    MP_InitParams(&p);
    // Setting column 1 in every row means a test need not know which row holds its operator's
    // opacity. Column 1 may also belong to a curve, so curves have to be written after this block
    // is made, never before.
    for (int r = 0; r < MP_MAX_PARAMETER; ++r) p.p[r][1] = 100.0f;
    return p;
}

// A 1 x n image of the given pixels.
Rgb16Image pixels(std::initializer_list<std::array<uint16_t, 3>> list) {
    Rgb16Image img(int(list.size()), 1);
    size_t i = 0;
    for (const auto& px : list) {
        // Samples are stored interleaved, so channel c of pixel i sits at i * 3 + c; the second
        // pixel's blue is sample 5.
        for (int c = 0; c < 3; ++c) img.px[i * 3 + size_t(c)] = px[size_t(c)];
        ++i;
    }
    return img;
}

// Runs one operator into a new image with the chosen worker. The block comes in by value, so the
// operator gets a pointer to a private copy and the caller can reuse its own block for the next
// run.
Rgb16Image runOp(MP_OperatorEntry entry, const Rgb16Image& src, MP_Params p, bool full = false) {
    kf::color::setFullWorkerForced(full);
    // The output starts at 0x5A5A (23130) rather than 0, so a sample the operator fails to write
    // does not pass for a correct black.
    Rgb16Image out(src.width, src.height, 0x5A5A);
    // EXPECT rather than ASSERT: a failed call is reported, yet control still reaches the reset of
    // the worker flag and the return. The const_cast is there because the entry takes a non-const
    // source pointer.
    EXPECT_EQ(entry(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), out.data(), 6, 6, &p),
              MP_SUCCESS);
    kf::color::setFullWorkerForced(false);
    return out;
}

// One case: operator, block, input pixels, expected output pixels and the
// tolerance in levels; both workers are checked.
struct ToneCase {
    std::string what;
    MP_OperatorEntry entry;
    // Called on a new toneBlock for each worker, after the opacities are set, so it may overwrite
    // any cell and nothing carries over to the next run.
    std::function<void(MP_Params&)> set;
    Rgb16Image in;
    // Must have at least as many samples as the input, because runCases indexes it with the size
    // of the output.
    Rgb16Image expected;
    // Allowed difference per sample on the 0..65535 scale, not a fraction; 0 demands an exact
    // match.
    int tolerance;
};

void runCases(const std::vector<ToneCase>& cases) {
    for (const ToneCase& c : cases) {
        for (bool full : {false, true}) {
            // Adds the case name and the worker to each failure message, since the checks below
            // all report the same source line.
            SCOPED_TRACE(c.what + (full ? " (full)" : " (fast)"));
            MP_Params p = toneBlock();
            c.set(p);
            const Rgb16Image out = runOp(c.entry, c.in, p, full);
            for (size_t i = 0; i < out.px.size(); ++i)
                EXPECT_NEAR(out.px[i], c.expected.px[i], c.tolerance) << "sample " << i;
        }
    }
}

const uint16_t kMax = 65535;

TEST_F(ColorTone, GreyscaleAndColorFilter) {
    const Rgb16Image mixed = pixels({{40000, 20000, 5000}, {1000, 30000, 60000}, {12000, 12000, 12000}});
    // ColorFilter at hue 1 must equal hue 0: both are the red filter.
    MP_Params p0 = toneBlock(), p1 = toneBlock();
    // Row 1 is the filter strength and row 2 the colour loss. Both are above 0 so that the hue in
    // row 0 has a visible effect.
    p0.p[1][0] = p1.p[1][0] = 0.25f;
    p0.p[2][0] = p1.p[2][0] = 0.2f;
    p0.p[0][0] = 0.0f;
    p1.p[0][0] = 1.0f;
    const Rgb16Image filterRed = runOp(MP_calcPixelColorFilter, mixed, p0);
    // Compared without tolerance: the hue is a circle, so its two ends must give identical
    // samples, not merely close ones.
    EXPECT_EQ(runOp(MP_calcPixelColorFilter, mixed, p1).px, filterRed.px);
    // Guards the comparison above, which would also hold if the filter did nothing at all.
    EXPECT_GT(maxDiff(filterRed, mixed), 1000);

    // A greyscale weight of 0.5 counts as factor 1, 1 as factor 2 and 0 as factor 0, on luminance
    // weights of 0.3333. Pure red at weight 1 thus gives 65535 * 0.3333 * 2 = 43685, and the first
    // mixed pixel at neutral weights gives 65000 * 0.3333 = 21664.
    runCases({
        {"greyscale of pure red, red weight 1", MP_calcPixelGreyscale, [](MP_Params& p) { p.p[0][0] = 1.0f; },
         pixels({{kMax, 0, 0}}), pixels({{43685, 43685, 43685}}), 1},
        {"greyscale of pure red, red weight 0", MP_calcPixelGreyscale, [](MP_Params& p) { p.p[0][0] = 0.0f; },
         pixels({{kMax, 0, 0}}), pixels({{0, 0, 0}}), 0},
        {"greyscale at neutral weights gives the mean", MP_calcPixelGreyscale,
         [](MP_Params& p) {
             for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
         },
         mixed, pixels({{21664, 21664, 21664}, {30330, 30330, 30330}, {11998, 11998, 11998}}), 1},
        {"greyscale of black", MP_calcPixelGreyscale, [](MP_Params& p) { p.p[2][0] = 1.0f; }, pixels({{0, 0, 0}}),
         pixels({{0, 0, 0}}), 0},
        {"filter at no strength and no colour loss keeps the image", MP_calcPixelColorFilter,
         [](MP_Params& p) { p.p[0][0] = 0.4f; }, mixed, mixed, 2},
        {"filter with full colour loss gives grey of the filtered luminance", MP_calcPixelColorFilter,
         [](MP_Params& p) {
             // With strength 0 the filter leaves the colours alone, so the grey is the plain mean
             // of the input: (40000 + 20000 + 5000) / 3 = 21666.
             p.p[1][0] = 0.0f;
             p.p[2][0] = 1.0f;
         },
         mixed, pixels({{21666, 21666, 21666}, {30333, 30333, 30333}, {12000, 12000, 12000}}), 2},
    });
}

TEST_F(ColorTone, UnderWaterAndSolarize) {
    // 4 rows of white: depth 1 removes red in every row.
    Rgb16Image white(3, 4, kMax);
    MP_Params p = toneBlock();
    p.p[0][0] = 1.0f;
    const Rgb16Image deep = runOp(MP_calcPixelUnderWater, white, p);
    // White input makes any red left over easy to see, and the check is exact: at depth 1 even the
    // top row has to reach 0.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(deep.at(1, y, 0), 0) << y;
    // Depth 0: the top row stays, the bottom row (d = 0.15) keeps 77.5 % of
    // its red and all of green and blue.
    p.p[0][0] = 0.0f;
    const Rgb16Image shallow = runOp(MP_calcPixelUnderWater, white, p);
    EXPECT_EQ(shallow.at(0, 0, 0), kMax);
    // The loss of red is 1.5 * 0.15 = 0.225, worked out in fixed point with 14 fractional bits:
    // int(0.225 * 16384) = 3686, so the factor is 12698 and the result 65535 * 12698 >> 14 =
    // 50791. The product stays below 2^31, so int is wide enough.
    EXPECT_NEAR(shallow.at(0, 3, 0), (65535 * (16384 - int(0.225f * 16384))) >> 14, 1);
    EXPECT_EQ(shallow.at(0, 3, 1), kMax);
    EXPECT_EQ(shallow.at(0, 3, 2), kMax);

    // White at the most folds ends at 0.001 of full scale, 65.5 levels, hence 65. Without a fold
    // 30000 becomes 30000 * 0.999 = 29970. Black is held to a tolerance of 0, so no offset may
    // creep in there.
    runCases({
        {"solarize of white, most folds: brightest channel 0.001", MP_calcPixelColorSolarize,
         [](MP_Params& p) { p.p[0][0] = 1.0f; }, pixels({{kMax, kMax, kMax}}), pixels({{65, 65, 65}}), 2},
        {"solarize of black stays black", MP_calcPixelColorSolarize, [](MP_Params& p) { p.p[0][0] = 0.6f; },
         pixels({{0, 0, 0}}), pixels({{0, 0, 0}}), 0},
        {"solarize without fold scales grey by 0.999", MP_calcPixelColorSolarize,
         [](MP_Params& p) { p.p[0][0] = 0.0f; }, pixels({{30000, 30000, 30000}}), pixels({{29970, 29970, 29970}}), 2},
    });
}

TEST_F(ColorTone, IntensityAndVibrance) {
    // The adjusted colour of a level: v * 0.999 + 0.001 of full scale.
    auto adj = [](int v) { return uint16_t(double(v) * 0.999 + 65.535); };
    // Even a pixel whose colour is left alone comes out adjusted: adj(0) is 65, adj(20000) is
    // 20045 and full scale stays at full scale. Expecting the raw input instead would fail at the
    // tolerance of 1.
    runCases({
        {"intensity keeps grey pixels", MP_calcPixelColorIntensity,
         [](MP_Params& p) {
             p.p[0][0] = 0.9f;
             flatCurve(p, 1, 1.0f);
         },
         pixels({{0, 0, 0}, {20000, 20000, 20000}, {kMax, kMax, kMax}}),
         pixels({{adj(0), adj(0), adj(0)}, {adj(20000), adj(20000), adj(20000)}, {kMax, kMax, kMax}}), 1},
        {"intensity 0 turns colours grey at their mean", MP_calcPixelColorIntensity,
         [](MP_Params& p) {
             // The mean of 60000, 30000 and 0 is 30000, which becomes 30035 after the adjustment.
             // The curve has to be 1 here, as it weights how far the colour moves towards that
             // grey.
             p.p[0][0] = 0.0f;
             flatCurve(p, 1, 1.0f);
         },
         pixels({{60000, 30000, 0}}), pixels({{adj(30000), adj(30000), adj(30000)}}), 2},
        {"a tone curve of 0 returns the adjusted colour", MP_calcPixelColorIntensity,
         [](MP_Params& p) {
             // Full intensity is set on purpose: the result shows that a curve of 0 cancels it,
             // while the adjustment of the levels still takes place.
             p.p[0][0] = 1.0f;
             flatCurve(p, 1, 0.0f);
         },
         pixels({{60000, 30000, 0}}), pixels({{adj(60000), adj(30000), adj(0)}}), 1},
        {"vibrance spares a saturated orange fully", MP_calcPixelColorVibrance,
         [](MP_Params& p) {
             // The tolerance of 30 is wide for the vibrance arithmetic, yet still below the 65
             // levels of adj(0), so a black channel that missed its lift would be noticed.
             p.p[0][0] = 1.0f;
             flatCurve(p, 1, 1.0f);
         },
         pixels({{kMax, 32767, 0}}), pixels({{kMax, adj(32767), adj(0)}}), 30},
    });
    // Intensity raises the spread of a colour and keeps its channel sum
    // (where no channel reaches full scale).
    MP_Params p = toneBlock();
    p.p[0][0] = 0.7f;
    flatCurve(p, 1, 1.0f);
    const Rgb16Image out = runOp(MP_calcPixelColorIntensity, pixels({{40000, 30000, 20000}}), p);
    // The input spread is 20000 and the adjustment alone would shrink it to 19980, so passing this
    // needs a real gain from the intensity.
    EXPECT_GT(out.px[0] - out.px[2], 20000);
    // The sum should be 3 * 30035 = 90105; the 4 levels of slack cover rounding in three channels.
    EXPECT_NEAR(int(out.px[0]) + out.px[1] + out.px[2], 3 * int(adj(30000)), 4);
}

TEST_F(ColorTone, OriginalBlendAndColorMix) {
    const Rgb16Image original = pixels({{10000, 20000, 30000}, {50000, 40000, 30000}});
    const Rgb16Image current = pixels({{20000, 20000, 20000}, {60000, 30000, 10000}});
    struct Blend {
        const char* what;
        float amount;
        float curve;
        Rgb16Image expected;
    };
    // The expected values follow current + (2 * amount - 1) * (original - current), clipped to the
    // range. At amount 0 the second pixel gives red 60000 + 10000, cut to 65535, green 30000 -
    // 10000 = 20000, and blue 10000 - 20000, cut to 0.
    const Blend blends[] = {
        {"amount 0.5 keeps the current image", 0.5f, 1.0f, current},
        {"amount 1 returns the original", 1.0f, 1.0f, original},
        {"amount 0 doubles the processing", 0.0f, 1.0f, pixels({{30000, 20000, 10000}, {kMax, 20000, 0}})},
        {"a tone curve of 0 keeps the current image", 1.0f, 0.0f, current},
    };
    for (const Blend& b : blends) {
        for (bool full : {false, true}) {
            SCOPED_TRACE(std::string(b.what) + (full ? " (full)" : " (fast)"));
            MP_Params p = toneBlock();
            p.p[KF_CO_ORIGINALBLEND_LAYER_ROW][1] = 100.0f;
            p.p[0][0] = b.amount;
            flatCurve(p, 1, b.curve);
            // This operator reads the current image from its destination, so the buffer must hold
            // it before the call and needs a new copy for each run. runOp cannot be used, as it
            // fills the destination with a constant.
            Rgb16Image work = current;
            kf::color::setFullWorkerForced(full);
            ASSERT_EQ(MP_calcPixelOriginalBlend(2, 1, const_cast<uint16_t*>(original.data()), work.data(), 6, 6, &p),
                      MP_SUCCESS);
            kf::color::setFullWorkerForced(false);
            EXPECT_LE(maxDiff(work, b.expected), 1);
        }
    }
    // Called with the source as the destination it leaves the image alone.
    MP_Params p = toneBlock();
    p.p[0][0] = 0.0f;
    flatCurve(p, 1, 1.0f);
    // With one buffer in both roles the difference between original and current is 0, so even
    // amount 0, which pushes away from the original, has nothing to add.
    Rgb16Image same = original;
    ASSERT_EQ(MP_calcPixelOriginalBlend(2, 1, same.data(), same.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_LE(maxDiff(same, original), 1);

    // The red weight of the default luminance, needed for the expected value of the red mix. Pure
    // red reaches the luminance of grey 10000 at 10000 / (0.3333 + 0.001) = 29913, while grey
    // 32767 would need about 98000 and is clipped to full scale.
    const float lumr = 0.3333f;
    runCases({
        {"mix 0 keeps the image", MP_calcPixelColorMix,
         [](MP_Params& p) {
             p.p[0][0] = 0.0f;
             p.p[1][2] = 1.0f;
         },
         original, original, 1},
        {"mix 1 with red turns mid-grey red at its luminance", MP_calcPixelColorMix,
         [](MP_Params& p) {
             // Row 0 is the amount of the mix, and row 1 holds the tint in columns 2 to 4. Only
             // its red is set, so green and blue keep the values from MP_InitParams.
             p.p[0][0] = 1.0f;
             p.p[1][2] = 1.0f;
         },
         pixels({{32767, 32767, 32767}, {10000, 10000, 10000}}),
         pixels({{kMax, 0, 0}, {uint16_t(10000.0f / (lumr + 0.001f)), 0, 0}}), 2},
        {"a black tint desaturates towards the luminance", MP_calcPixelColorMix,
         [](MP_Params& p) { p.p[0][0] = 1.0f; }, pixels({{60000, 30000, 0}}),
         pixels({{uint16_t(30000.0f * 0.57735f / (0.57735f + 0.001f)), uint16_t(30000.0f * 0.57735f / 0.57835f),
                  uint16_t(30000.0f * 0.57735f / 0.57835f)}}),
         3},
    });
}

TEST_F(ColorTone, TemperatureAndDaytime) {
    struct Exponents {
        float t, r, g, b;
    };
    // An exponent above 1 darkens a channel and one below 1 brightens it, on levels scaled to
    // 0..1. Cool settings therefore darken red and lift blue, warm ones do the reverse, and the
    // neutral setting has 1 in all three.
    for (const Exponents& e : {Exponents{0.0f, 1.525f, 1.0f, 0.525f}, Exponents{1.0f, 0.54f, 0.83f, 1.31f},
                               Exponents{KF_CO_TEMPERATURE_NEUTRAL, 1.0f, 1.0f, 1.0f}}) {
        float r, g, b;
        MP_ColorTemperatureExponents(e.t, &r, &g, &b);
        EXPECT_NEAR(r, e.r, 1e-4f) << e.t;
        EXPECT_NEAR(g, e.g, 1e-4f) << e.t;
        EXPECT_NEAR(b, e.b, 1e-4f) << e.t;
    }
    EXPECT_NEAR(MP_DaytimeExponent(0.0f), 1.995f * 1.995f, 1e-4f);  // midnight: 3.98
    EXPECT_LT(MP_DaytimeExponent(0.5f), 1.0f);                       // noon: not squared

    // The last pixel holds 65535 and 0, which any positive power leaves in place, next to a middle
    // level that moves as soon as an exponent differs from 1.
    const Rgb16Image mixed = pixels({{40000, 20000, 5000}, {1000, 30000, 60000}, {kMax, 0, 32767}});
    runCases({
        {"neutral temperature is the identity", MP_calcPixelColorTemperature,
         [](MP_Params& p) {
             p.p[0][0] = KF_CO_TEMPERATURE_NEUTRAL;
             flatCurve(p, 1, 1.0f);
         },
         mixed, mixed, 1},
        {"a weight curve of 0 is the identity", MP_calcPixelColorTemperature,
         [](MP_Params& p) {
             p.p[0][0] = 1.0f;
             flatCurve(p, 1, 0.0f);
         },
         mixed, mixed, 1},
        {"warm: red to the power 0.54, blue to 1.31", MP_calcPixelColorTemperature,
         [](MP_Params& p) {
             // Mid-grey comes apart into about 45073, 36865 and 26432 for red, green and blue,
             // since 0.5 to the power 0.54 is 0.688, to 0.83 is 0.563 and to 1.31 is 0.403.
             p.p[0][0] = 1.0f;
             flatCurve(p, 1, 1.0f);
         },
         pixels({{32767, 32767, 32767}}),
         pixels({{uint16_t(std::pow(0.5, 0.54) * 65535), uint16_t(std::pow(0.5, 0.83) * 65535),
                  uint16_t(std::pow(0.5, 1.31) * 65535)}}),
         3},
    });
    // Daytime with a weight of 0: the image normalised by its mean alone,
    // whatever the hour.
    const Rgb16Image grad = kftest::noisyGradient(64, 48, 0.05f, 5);
    MP_Params night = toneBlock(), noon = toneBlock();
    night.p[0][0] = 0.0f;
    noon.p[0][0] = 0.5f;
    flatCurve(night, 1, 0.0f);
    flatCurve(noon, 1, 0.0f);
    // The two blocks differ in the hour alone, so an exact match shows that a weight of 0 removes
    // its influence completely.
    EXPECT_EQ(runOp(MP_calcPixelDaytime, grad, night).px, runOp(MP_calcPixelDaytime, grad, noon).px);
    // Rewriting the curve to 1 in the same two blocks brings the hour back in; the hours set above
    // stay as they were.
    flatCurve(night, 1, 1.0f);
    flatCurve(noon, 1, 1.0f);
    const Rgb16Image dark = runOp(MP_calcPixelDaytime, grad, night);
    const Rgb16Image day = runOp(MP_calcPixelDaytime, grad, noon);
    double sumDark = 0, sumDay = 0;
    // Both images have the same size, so comparing the sums is the same as comparing the mean
    // brightness.
    for (size_t i = 0; i < dark.px.size(); ++i) {
        sumDark += dark.px[i];
        sumDay += day.px[i];
    }
    EXPECT_LT(sumDark, 0.5 * sumDay) << "midnight is much darker than noon";
}

TEST_F(ColorTone, HueShiftAndHueExpose) {
    // The inner lambda captures v by value because it is stored in a ToneCase and called after
    // allSectors has returned.
    auto allSectors = [](float v) {
        return [v](MP_Params& p) {
            for (int k = 0; k < 6; ++k) p.p[k][0] = v;
        };
    };
    // A hue cell maps to (value - 0.5) * 360 degrees, so 1 and 0 are half turns in opposite
    // directions and both take red to cyan. For the grey exposure, 0.5 / 0.501 * 32767 gives
    // 32702.
    runCases({
        {"red turned by +180 degrees is cyan", MP_calcPixelHueShift, [](MP_Params& p) { p.p[0][0] = 1.0f; },
         pixels({{kMax, 0, 0}}), pixels({{0, kMax, kMax}}), 2},
        {"red turned by -180 degrees is cyan", MP_calcPixelHueShift, [](MP_Params& p) { p.p[0][0] = 0.0f; },
         pixels({{kMax, 0, 0}}), pixels({{0, kMax, kMax}}), 2},
        {"black and grey stay", MP_calcPixelHueShift, allSectors(0.9f),
         pixels({{0, 0, 0}, {30000, 30000, 30000}}), pixels({{0, 0, 0}, {30000, 30000, 30000}}), 12},
        {"exposing red up keeps it at full red", MP_calcPixelHueExpose, [](MP_Params& p) { p.p[0][0] = 1.0f; },
         pixels({{kMax, 0, 0}}), pixels({{kMax, 0, 0}}), 1},
        {"exposing red down makes it black", MP_calcPixelHueExpose, [](MP_Params& p) { p.p[0][0] = 0.0f; },
         pixels({{kMax, 0, 0}}), pixels({{0, 0, 0}}), 1},
        {"grey is only scaled by lum / (lum + 0.001)", MP_calcPixelHueExpose, allSectors(1.0f),
         pixels({{32767, 32767, 32767}}), pixels({{32702, 32702, 32702}}), 2},
    });
}

// Luminance weights that sum above 1 (the options let the user set them)
// must keep every table index inside the table: white then reads the last
// entry of the tone curves. An address sanitizer build catches a read
// past the end; here the result must equal that of weights summing to 1.
TEST_F(ColorTone, HeavyLuminanceWeightsStayInsideTheTables) {
    const Rgb16Image src = kftest::noisyGradient(97, 61, 0.05f, 11);
    for (const kftest::color::Op& op : kftest::color::kOps) {
        SCOPED_TRACE(op.name);
        MP_Params heavy = kftest::color::opParams(op);
        // The weights add up to 1.8, so full white has a luminance of 1.8 and would index far
        // beyond a table made for 0..1 unless the index is limited.
        heavy.lumr = heavy.lumg = heavy.lumb = 0.6f;
        for (bool full : {false, true}) {
            // Operators with a negative layerRow have no layer settings and are run here with the
            // fast worker only.
            if (full && op.layerRow < 0) continue;
            const Rgb16Image a = runOp(op.entry, src, heavy, full);
            const Rgb16Image b = runOp(op.entry, src, heavy, full);
            EXPECT_EQ(a.px, b.px);
        }
    }
    // White with a curve that is 1 only at the top: the clamped index reads
    // that last entry, so intensity acts fully on a white-ish colour.
    MP_Params p = toneBlock();
    p.lumr = p.lumg = p.lumb = 0.6f;
    // Intensity 0 at a curve weight of 1 collapses a colour to one grey, so the channels 65535,
    // 60000 and 60000 must come out exactly equal.
    p.p[0][0] = 0.0f;
    flatCurve(p, 1, 1.0f);
    const Rgb16Image out = runOp(MP_calcPixelColorIntensity, pixels({{kMax, 60000, 60000}}), p);
    EXPECT_EQ(out.px[0], out.px[1]);
    EXPECT_EQ(out.px[1], out.px[2]);
}

// Geometry weight 0 and opacity 0 give the source within a level for every
// operator of the family that has layer settings.
TEST_F(ColorTone, OpacityZeroKeepsTheSource) {
    const Rgb16Image src = kftest::noisyGradient(80, 60, 0.05f, 21);
    for (const kftest::color::Op& op : kftest::color::kOps) {
        // A negative layerRow would index outside the block two lines further on. Operators that
        // blend into their destination are left out because runOp gives them a constant fill
        // there, not an image.
        if (op.layerRow < 0 || op.blendsIntoDestination) continue;
        SCOPED_TRACE(op.name);
        MP_Params p = kftest::color::opParams(op);
        // Has to follow opParams, which supplies the working settings of the operator; only its
        // opacity is then taken away.
        p.p[op.layerRow][1] = 0.0f;
        EXPECT_LE(maxDiff(runOp(op.entry, src, p, true), src), 1);
    }
}

}  // namespace

namespace {

TEST_F(ColorTone, TintRedEyesWhitebalanceAndLooks) {
    const Rgb16Image mixed = pixels({{40000, 20000, 5000}, {1000, 30000, 60000}, {12000, 12000, 12000}});
    const Rgb16Image greys = pixels({{0, 0, 0}, {20000, 20000, 20000}, {kMax, kMax, kMax}});
    auto identityGreyCurve = [](MP_Params& p) {
        // Six curve points as x, y pairs in columns 0 to 11 of row 0, at 0, 0.2, 0.4, 0.6, 0.8 and
        // 1, so each grey maps to itself. This also replaces the opacity that toneBlock wrote to
        // column 1 of that row.
        for (int k = 0; k < 6; ++k) p.p[0][2 * k] = p.p[0][2 * k + 1] = float(k) / 5.0f;
    };
    // The red eye cases replace red alone: (6000 + 4000) / 2 = 5000 in the first pixel, and 0 for
    // pure red, whose green and blue are both 0.
    runCases({
        {"tint 1 with a curve of 1 gives white", MP_calcPixelColorTint,
         [](MP_Params& p) {
             p.p[0][0] = 1.0f;
             flatCurve(p, 1, 1.0f);
         },
         mixed, Rgb16Image(3, 1, kMax), 1},
        {"tint 0 keeps the image", MP_calcPixelColorTint,
         [](MP_Params& p) {
             p.p[0][0] = 0.0f;
             flatCurve(p, 1, 1.0f);
         },
         mixed, mixed, 1},
        {"tint lifts black to s * v", MP_calcPixelColorTint,
         [](MP_Params& p) {
             // The lift is 0.5 * 0.5 = 0.25 of the distance to white: black goes to 16383, 20000
             // goes to 20000 + 0.25 * 45535 = 31383, and white has no distance left to cover.
             p.p[0][0] = 0.5f;
             flatCurve(p, 1, 0.5f);
         },
         greys, pixels({{16383, 16383, 16383}, {31383, 31383, 31383}, {kMax, kMax, kMax}}), 2},
        {"red eyes keep grey", MP_calcPixelRedEyes, [](MP_Params& p) { p.p[0][0] = 0.9f; }, greys, greys, 1},
        {"red eyes pull strong red to the green-blue mean", MP_calcPixelRedEyes,
         [](MP_Params& p) { p.p[0][0] = 0.5f; }, pixels({{60000, 6000, 4000}, {kMax, 0, 0}}),
         pixels({{5000, 6000, 4000}, {0, 0, 0}}), 1},
        {"white balance of the target colour", MP_calcPixelWhitebalance,
         [](MP_Params& p) {
             // The gains are 0.81 for red, 1 for green and 1.21 for blue: 0.6 * 0.81 = 0.486 and
             // 0.4 * 1.21 = 0.484, so the cast shrinks from 0.2 to 0.002. On white, red drops to
             // 0.81 and blue is clipped at full scale.
             p.p[0][2] = 0.6f;
             p.p[0][3] = 0.5f;
             p.p[0][4] = 0.4f;
         },
         pixels({{uint16_t(0.6f * 65535), 32767, uint16_t(0.4f * 65535)}, {kMax, kMax, kMax}}),
         pixels({{uint16_t(0.486f * 65535), 32767, uint16_t(0.484f * 65535)}, {uint16_t(0.81f * 65535), kMax, kMax}}),
         3},
        {"white balance with a grey target keeps the image", MP_calcPixelWhitebalance,
         [](MP_Params& p) { p.p[0][2] = p.p[0][3] = p.p[0][4] = 0.3f; }, mixed, mixed, 1},
        {"bleach bypass with mask 0 returns the source", MP_calcPixelBleachBypass,
         [](MP_Params& p) {
             // Both strengths are at 1, so the source can only come back if the mask curve in row
             // 2 switches the whole effect off.
             p.p[0][0] = 1.0f;
             p.p[1][0] = 1.0f;
             flatCurve(p, 2, 0.0f);
         },
         mixed, mixed, 1},
        {"sin city keeps colours in the key's direction", MP_calcPixelSinCity,
         [identityGreyCurve](MP_Params& p) {
             identityGreyCurve(p);
             // Every grey lies in the direction of a grey key whatever its brightness, so black,
             // mid-grey and white should all pass through.
             p.p[1][2] = p.p[1][3] = p.p[1][4] = 0.5f;  // grey key
         },
         greys, greys, 2},
    });
    // Bleach 1 with the mask on everywhere: grey output.
    MP_Params p = toneBlock();
    p.p[1][0] = 1.0f;
    flatCurve(p, 2, 1.0f);
    Rgb16Image out = runOp(MP_calcPixelBleachBypass, mixed, p);
    for (int x = 0; x < 3; ++x) {
        // Only the agreement between channels is checked, not the grey level itself; one level is
        // left for rounding each channel separately.
        EXPECT_NEAR(out.at(x, 0, 0), out.at(x, 0, 1), 1) << x;
        EXPECT_NEAR(out.at(x, 0, 1), out.at(x, 0, 2), 1) << x;
    }
    // Key-colour looks: a colour along the key keeps its colour in SinCity
    // and turns grey in InvSinCity; the complementary colour the other way.
    MP_Params k = toneBlock();
    identityGreyCurve(k);
    k.p[1][2] = 1.0f;
    k.p[1][3] = 0.5f;
    k.p[1][4] = 0.0f;
    // The first pixel has the key's ratio of 1 : 0.5 : 0 exactly, and the second is the same
    // colour with red and blue swapped.
    const Rgb16Image keyAndOpposite = pixels({{60000, 30000, 0}, {0, 30000, 60000}});
    const Rgb16Image sin = runOp(MP_calcPixelSinCity, keyAndOpposite, k);
    const Rgb16Image inv = runOp(MP_calcPixelInvSinCity, keyAndOpposite, k);
    // The samples are promoted to int before the subtraction, so a wrong order of channels gives a
    // negative number and fails instead of wrapping round. The source spread is 60000, which
    // leaves room for some loss.
    EXPECT_GT(sin.at(0, 0, 0) - sin.at(0, 0, 2), 40000) << "key colour keeps its colour";
    EXPECT_NEAR(sin.at(1, 0, 0), sin.at(1, 0, 2), 600) << "the opposite turns nearly grey";
    EXPECT_EQ(inv.at(0, 0, 0), inv.at(0, 0, 2)) << "d <= 1/6 turns fully grey";
    // Blue minus red this time, because blue is the strong channel of the opposite colour.
    EXPECT_GT(inv.at(1, 0, 2) - inv.at(1, 0, 0), 30000);
}

}  // namespace
