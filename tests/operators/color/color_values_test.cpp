// Values of the colour family's operators at their edge settings, the shared
// compose, opacity and histogram workers, the flatten-luminance workers, and
// the out-of-memory results of the level operators.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color_cases.h"
#include "common/core_fixture.h"
#include "common/progress_hook_support.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/compose.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {

// Checks computed pixel values against formulas written out in the tests. The operator tests build
// an image, start from a fresh parameter block, set a few cells and go through runEntry, while the
// worker tests fill an args struct by hand and start the pass themselves. Expected values come
// from the same arithmetic in closed form, so tolerances of one or two levels stand for rounding,
// and exact comparisons mark clamped ends or untouched data. The pre-pass flags and the flatten
// table live outside the fixture, so a test that depends on them sets them before the run.
class ColorValues : public CoreTest {};

// Every level 0..65535 once per channel (shifted per channel), 256 x 256.
Rgb16Image allLevels() {
    // 256 x 256 is 65536 pixels, so pixel i has red level i, and tests read the result for level v
    // at px[v * 3].
    Rgb16Image img(256, 256);
    for (int i = 0; i < 65536; ++i) {
        img.px[size_t(i) * 3] = uint16_t(i);
        // The mask wraps the shifted level: i = 43691 gives 65536, which becomes 0. Green
        // therefore still takes each level once, and the three channels of a pixel generally
        // differ.
        img.px[size_t(i) * 3 + 1] = uint16_t((i + 21845) & 0xFFFF);
        img.px[size_t(i) * 3 + 2] = uint16_t(65535 - i);
    }
    return img;
}

// The block is passed by reference, so whatever the entry writes into it is visible to the caller;
// the manual points test depends on that. The output is prefilled with 0x5A5A, so pixels the entry
// leaves unwritten show up in the comparison. The status check does not stop the test, and the
// image is returned even after a failure.
Rgb16Image runEntry(MP_OperatorEntry entry, const Rgb16Image& src, MP_Params& p) {
    Rgb16Image out(src.width, src.height, 0x5A5A);
    EXPECT_EQ(entry(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), out.data(), 6, 6, &p),
              MP_SUCCESS);
    return out;
}

// Tests set just the cells they need on top of what MP_InitParams leaves, so a changed default
// there can change expected values here.
MP_Params valuesBlock() {
    MP_Params p;
    MP_InitParams(&p);
    return p;
}

TEST_F(ColorValues, ReExposeWithEqualValuesIsTheIdentity) {
    const Rgb16Image src = allLevels();
    for (float v : {0.0f, 0.3f, 0.5f, 1.0f}) {
        MP_Params p = valuesBlock();
        // Equal cells have to act as exponent 1, at both ends of the slider as well as in between.
        p.p[0][0] = p.p[1][0] = v;
        EXPECT_LE(maxDiff(runEntry(MP_calcPixelReExposePicture, src, p), src), 1) << v;
    }
}

TEST_F(ColorValues, ReExposeFollowsThePowerCurve) {
    const Rgb16Image src = allLevels();
    MP_Params p = valuesBlock();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 1.0f;  // e = 0.5^1.3 ~ 0.406: brighter
    const Rgb16Image out = runEntry(MP_calcPixelReExposePicture, src, p);
    // Worked value: level 8192 is 0.125 of the range, and 0.125^0.406 is about 0.43, so the output
    // is near 28160.
    const double e = std::pow(0.5, 1.3);
    EXPECT_NEAR(e, 0.406, 0.001);
    for (int v : {0, 1, 100, 8192, 32768, 65535})
        EXPECT_NEAR(out.px[size_t(v) * 3], std::pow(v / 65535.0, e) * 65535.0, 1.0) << v;
    EXPECT_EQ(out.px[0], 0) << "0 stays 0 for every exponent";
}

TEST_F(ColorValues, SyntheticExposureEnds) {
    struct Case {
        float p;
        uint16_t black, white, grey;  // results for 0, 65535 and 32768 (grey -1: not checked)
    };
    // p = 1: k = 1/3, lift 0.5; p = 0: k = 3, cut 0.125 (grey: 0.5^3 / 0.5
    // scaled by the luminance gain then cut).
    const float g0 = std::pow(float(32768) / 65535.0f + 0.001f, 2.0f);
    // Black at p = 1 is the lift alone, 0.5 * 65535 = 32767.5, cut to 32767. White at p = 0 is (1
    // - 0.125) * 65535 = 57343. Grey at p = 0 lands just above the cut: 0.501^2 * 0.5 = 0.1255,
    // less 0.125 leaves about 0.0005, or level 33.
    const Case cases[] = {
        {1.0f, 32767, 65535, 0},
        {0.0f, 0, 57343, uint16_t(std::max(0.0f, g0 * 0.5f - 0.125f) * 65535.0f)},
    };
    Rgb16Image src(3, 1);
    for (int c = 0; c < 3; ++c) {
        src.at(0, 0, c) = 0;
        src.at(1, 0, c) = 65535;
        src.at(2, 0, c) = 32768;
    }
    for (const Case& c : cases) {
        MP_Params p = valuesBlock();
        p.p[0][0] = c.p;
        const Rgb16Image out = runEntry(MP_calcPixelSyntheticExposePicture, src, p);
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_NEAR(out.at(0, 0, ch), c.black, 1) << c.p;
            EXPECT_NEAR(out.at(1, 0, ch), c.white, 1) << c.p;
            // Grey is compared for p = 0 alone; the grey entry of the p = 1 row is not read.
            if (c.p == 0.0f) {
                EXPECT_NEAR(out.at(2, 0, ch), c.grey, 2) << c.p;
            }
        }
    }
    // p = 0.5: every gain is 1 and the image stays.
    const Rgb16Image levels = allLevels();
    MP_Params p = valuesBlock();
    p.p[0][0] = 0.5f;
    EXPECT_LE(maxDiff(runEntry(MP_calcPixelSyntheticExposePicture, levels, p), levels), 1);
}

TEST_F(ColorValues, BlackAndWhitePoints) {
    Rgb16Image src(4, 1);
    // The points fall at 6553.5 and 58981.5, so 6553 lies just below black and 58982 just above
    // white. Both are clamped, which is why the results can be compared exactly.
    const uint16_t in[4] = {6553, 58982, 0, 65535};  // 0.1 and 0.9 of the range
    for (int x = 0; x < 4; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = in[x];
    MP_Params p = valuesBlock();
    p.p[KF_CO_AUTOBW_LAYER_ROW][1] = 100.0f;
    p.lummin = 0.1f;
    p.lummax = 0.9f;
    const Rgb16Image out = runEntry(MP_calcPixelautomaticbwpoint, src, p);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(out.at(0, 0, c), 0);
        EXPECT_EQ(out.at(1, 0, c), 65535);
    }
    // Identity range: within one level.
    const Rgb16Image levels = allLevels();
    // This is the other entry, MP_calcPixelbwpoint, which gets its points from the same two fields
    // but no layer row.
    MP_Params q = valuesBlock();
    q.lummin = 0.0f;
    q.lummax = 1.0f;
    EXPECT_LE(maxDiff(runEntry(MP_calcPixelbwpoint, levels, q), levels), 1);
}

// With lummax not above lummin the scale is 1: the table is clamp(x -
// lummin, 0, 1), not black.
TEST_F(ColorValues, EmptyOrReversedRangeShiftsByTheBlackPoint) {
    const Rgb16Image levels = allLevels();
    // One equal and one reversed pair. For lo = 0.4, level 40000 becomes 40000 - 26214 = 13786,
    // and level 20000 falls below the point and gives 0.
    for (auto [lo, hi] : {std::pair{0.4f, 0.4f}, std::pair{0.6f, 0.3f}}) {
        MP_Params p = valuesBlock();
        p.lummin = lo;
        p.lummax = hi;
        const Rgb16Image out = runEntry(MP_calcPixelbwpoint, levels, p);
        for (int v : {0, 20000, 40000, 65535}) {
            const double expected = std::max(0.0, v / 65535.0 - lo) * 65535.0;
            EXPECT_NEAR(out.px[size_t(v) * 3], expected, 1.0) << lo << " " << v;
        }
    }
}

TEST_F(ColorValues, ManualPointsWriteTheBlockAndThresholdAtTheMiddle) {
    Rgb16Image src(3, 1);
    // The points 0.499 and 0.501 are levels 32702 and 32833, so 32000 and 33500 lie on either side
    // of a ramp about 131 levels wide and come out as exact black and white.
    const uint16_t in[3] = {32000, 33500, 65535};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = in[x];
    MP_Params p = valuesBlock();
    p.p[KF_CO_MANUALBW_LAYER_ROW][1] = 100.0f;
    p.p[0][0] = 1.0f;  // black 0.499
    p.p[1][0] = 0.0f;  // white 0.501
    const Rgb16Image out = runEntry(MP_calcPixelmanualbwpoint, src, p);
    // The entry stores the points it derived in the caller's block. Even with the sliders at
    // opposite ends, black stays 0.002 below white, so the range is not empty.
    EXPECT_FLOAT_EQ(p.lummin, 0.499f);
    EXPECT_FLOAT_EQ(p.lummax, 0.501f);
    EXPECT_EQ(out.at(0, 0, 0), 0);
    EXPECT_EQ(out.at(1, 0, 0), 65535);

    // Neutral sliders of every channel: the image stays, the block holds 0 / 1.
    const Rgb16Image levels = allLevels();
    MP_Params q = valuesBlock();
    q.p[KF_CO_MANUALRGB_LAYER_ROW][1] = 100.0f;
    // Rows 1, 3 and 5 are set to 1; rows 0, 2 and 4 keep what MP_InitParams left.
    for (int c = 0; c < 3; ++c) q.p[2 * c + 1][0] = 1.0f;
    EXPECT_LE(maxDiff(runEntry(MP_calcPixelManualRGBpoint, levels, q), levels), 1);
    EXPECT_FLOAT_EQ(q.lummin, 0.0f);
    EXPECT_FLOAT_EQ(q.lummax, 1.0f);
}

// Three rows per channel hold black, middle and white in that order: red in rows 0 to 2, green in
// 3 to 5, blue in 6 to 8. At 0, 0.5 and 1 the operator must leave the image as it is.
MP_Params neutralRGBTransform() {
    MP_Params p = valuesBlock();
    for (int c = 0; c < 3; ++c) {
        p.p[3 * c][0] = 0.0f;
        p.p[3 * c + 1][0] = 0.5f;
        p.p[3 * c + 2][0] = 1.0f;
    }
    p.p[KF_CO_RGBTRANSFORM_LAYER_ROW][1] = 100.0f;
    return p;
}

TEST_F(ColorValues, RGBTransformLevels) {
    const Rgb16Image levels = allLevels();
    MP_Params p = neutralRGBTransform();
    EXPECT_LE(maxDiff(runEntry(MP_calcPixelRGBTransform, levels, p), levels), 1);

    // Black slider above the white one: a steep ramp from 0.975 (w - 0.001)
    // to w on the red channel.
    MP_Params q = neutralRGBTransform();
    q.p[0][0] = 0.8f;
    q.p[2][0] = 0.5f;
    const Rgb16Image out = runEntry(MP_calcPixelRGBTransform, levels, q);
    // The white slider 0.5 maps to w = 0.5005, and the black point is held at w - 0.001 = 0.4995
    // although its slider is higher. The ramp then runs from 0.4870 to 0.5005, so one input level
    // is worth about 74 output levels.
    const float w = 0.5f * 0.999f + 0.001f;
    const float b = w - 0.001f;
    // 30000 lies below the ramp and 40000 above it, while 32000 and 32500 fall on it, at about
    // 0.095 and 0.66 of full scale.
    for (int v : {0, 30000, 32000, 32500, 40000, 65535}) {
        const double x = std::clamp((v / 65535.0 - 0.975 * b) / (w - 0.975 * b), 0.0, 1.0);
        EXPECT_NEAR(out.px[size_t(v) * 3], x * 65535.0, 1.0) << v;
    }
}

TEST_F(ColorValues, WeighedRGBBlackPointFromTheHistogram) {
    // Half the pixels at 0 (more than any clip fraction): unchanged.
    Rgb16Image img = kftest::noisyGradient(64, 64, 0.05f, 5);
    // Samples are interleaved, so the first 6144 of 12288 are 2048 whole pixels, and each channel
    // has at least half of its counts at level 0.
    for (size_t i = 0; i < img.px.size() / 2; ++i) img.px[i] = 0;
    MP_Params p = valuesBlock();
    p.p[KF_CO_WEIGHEDRGB_LAYER_ROW][1] = 100.0f;
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 1.0f;
    EXPECT_LE(maxDiff(runEntry(MP_calcPixelWeighedRGB, img, p), img), 1);

    // A constant channel at level L: k = (L - 1) / 65535, out = 65535 / (65536 - L).
    for (uint16_t level : {uint16_t(1000), uint16_t(60000), uint16_t(65535)}) {
        // With k one level below L, the output is (L - (L - 1)) / (1 - k) = 65535 / (65536 - L):
        // about 1 for 1000, 11.8 for 60000 and full white for 65535. Because k stays below 1, the
        // divisor is not zero even at the top level.
        const Rgb16Image flat = kftest::uniformImage(16, 16, level, level, level);
        MP_Params q = valuesBlock();
        q.p[KF_CO_WEIGHEDRGB_LAYER_ROW][1] = 100.0f;
        const Rgb16Image out = runEntry(MP_calcPixelWeighedRGB, flat, q);
        EXPECT_NEAR(out.px[0], 65535.0 / (65536.0 - level), 1.0) << level;
    }
}

TEST_F(ColorValues, LightShadowFloorCeilingAndNeutralLift) {
    Rgb16Image src(3, 1);
    const uint16_t in[3] = {0, 30000, 60000};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = in[x];
    // Builds a new block for each run, since runEntry hands the entry a block it can write to. Row
    // 1, the floor, is left at its initial value; row 0 is the ceiling, and 1 means no limit.
    auto neutral = [] {
        MP_Params p = valuesBlock();
        p.p[0][0] = 1.0f;
        p.p[2][0] = 0.5f;
        p.p[3][0] = 0.5f;
        p.p[KF_CO_LIGHTSHADOW_LAYER_ROW][1] = 100.0f;
        return p;
    };
    // Neutral: black is lifted to 0.0005 (level 32), nothing else moves much.
    MP_Params p = neutral();
    Rgb16Image out = runEntry(MP_calcPixelLightShadow, src, p);
    // 0.0005 * 65535 is 32.8, which is truncated to 32.
    EXPECT_EQ(out.at(0, 0, 0), 32);
    // Floor 0.5: everything darker than 0.5 turns black; the shadow curve
    // still weighs by the pixel's own luminance L: w = (1 - L) / 2.
    p = neutral();
    p.p[1][0] = 1.0f;
    out = runEntry(MP_calcPixelLightShadow, src, p);
    const double L = 30000.0 / 65535.0;
    // Here L is 0.458, so the expected level is about 18. With L = 0 the same formula gives the
    // 0.0005 lift of the neutral case.
    EXPECT_NEAR(out.at(1, 0, 0), 0.001 * (1.0 - L) * 0.5 * 65535.0, 1.0);
    EXPECT_GT(out.at(2, 0, 0), 50000);
    // Ceiling 0.5: brighter pixels come down to luminance 0.5 before the curves.
    p = neutral();
    p.p[0][0] = 0.0f;
    out = runEntry(MP_calcPixelLightShadow, src, p);
    // 60000 is 0.916 of the range and is brought down to 0.5, level 32768; the wide tolerance
    // leaves room for the curves that follow.
    EXPECT_NEAR(out.at(2, 0, 0), 32768, 200);
}

TEST_F(ColorValues, ColorLightShadowCurves) {
    Rgb16Image src(3, 1);
    // 32760 sits just below the middle of the range, 32767.5, where the curves have almost no
    // weight; black and white are the two ends.
    const uint16_t in[3][3] = {{0, 0, 0}, {32760, 32760, 32760}, {65535, 65535, 65535}};
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = in[x][c];
    MP_Params p = valuesBlock();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[KF_CO_COLORLS_LAYER_ROW][1] = 100.0f;
    const Rgb16Image out = runEntry(MP_calcPixelColorLightShadow, src, p);
    EXPECT_EQ(out.at(0, 0, 0), 0) << "black: table sum 0, k = 1";
    EXPECT_NEAR(out.at(1, 0, 0), 32760, 2) << "mid-grey: weight close to 0";
    EXPECT_NEAR(out.at(2, 0, 0), 65535, 1) << "white: the highlight table alone, rescaled to the sum";
}

// Allocation failures: the destination stays, MP_OUTOFMEMORY is reported
// (the level operators once reported success without writing).
TEST_F(ColorValues, LevelOperatorsReportOutOfMemory) {
    // The product 2^40 does not fit in 32 bits and would wrap to 0, so an entry has to work out
    // its buffer size in a wider type for the allocation to fail. The real arrays hold six values,
    // so the entry must give up before it touches a pixel.
    const unsigned huge = 1u << 20;  // 2^40 pixels
    uint16_t tiny[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        MP_OperatorEntry entry;
        // Pre-pass flags for the case; LightShadow runs with 1 so that the path using the blurred
        // base is the one that meets the failure.
        int prePass;
    };
    const Case cases[] = {{"RGBTransform", MP_calcPixelRGBTransform, 0},
                          {"WeighedRGB", MP_calcPixelWeighedRGB, 0},
                          {"LightShadow", MP_calcPixelLightShadow, 1}};
    for (const Case& c : cases) {
        MP_UI_SetPrePassFlags(c.prePass);
        uint16_t dest[6] = {9, 9, 9, 9, 9, 9};
        MP_Params p = valuesBlock();
        EXPECT_EQ(c.entry(huge, huge, tiny, dest, 6, 6, &p), MP_OUTOFMEMORY) << c.name;
        for (uint16_t v : dest) EXPECT_EQ(v, 9) << c.name;
        // The flags outlast the call, so they are cleared before the next case. The expectations
        // above do not leave the loop, so this line is reached even when one fails.
        MP_UI_SetPrePassFlags(0);
    }
}

// With the pre-pass flags set the luminance comes from the blurred base.
TEST_F(ColorValues, LightShadowWithPrePassFlagsRuns) {
    const Rgb16Image src = kftest::noisyGradient(96, 64, 0.05f, 9);
    MP_Params p = valuesBlock();
    p.p[0][0] = 0.8f;
    p.p[3][0] = 0.8f;
    p.p[2][0] = 0.5f;
    p.p[KF_CO_LIGHTSHADOW_LAYER_ROW][1] = 100.0f;
    // Copied before the first run, because the entry can write to its block and both runs must
    // start from the same values.
    MP_Params q = p;
    const Rgb16Image plain = runEntry(MP_calcPixelLightShadow, src, p);
    MP_UI_SetPrePassFlags(1);
    const Rgb16Image based = runEntry(MP_calcPixelLightShadow, src, q);
    MP_UI_SetPrePassFlags(0);
    // Checks that the base changes the result, not by how much.
    EXPECT_GT(maxDiff(plain, based), 0);
}

// ---- shared workers ----

TEST_F(ColorValues, ComposeWorkersWithOpacityZeroWriteTheSource) {
    const Rgb16Image src = kftest::noisyGradient(40, 30, 0.05f, 1);
    const Rgb16Image eff = kftest::noisyGradient(40, 30, 0.2f, 2);
    for (MP_TaskFunc worker : {MP_MT_FinalComposeRow2, MP_MT_FinalComposeRow4, MP_MT_FinalComposeRow8,
                               MP_MT_FinalComposeRow10}) {
        MP_Params p = valuesBlock();
        // Prefilled with 7, and source and effect come from different seeds, so a skipped pixel or
        // one taken from the effect breaks the exact comparison below.
        Rgb16Image out(40, 30, 7);
        MP_EffectArgs a;
        a.sizex = 40;
        a.sizey = 30;
        a.opacity = 0.0f;
        a.source = const_cast<uint16_t*>(src.data());
        a.effect = const_cast<uint16_t*>(eff.data());
        a.dest = out.data();
        // The task holds pointers to the block and the args, so both must stay alive until the
        // pass has finished.
        TaskFuncParams t;
        t.params = &p;
        t.args = &a;
        MP_RunBlockPass(worker, t, 40, 30, 0);
        EXPECT_EQ(out.px, src.px);
    }
}

TEST_F(ColorValues, BlendOpacityAndHistogramWorkers) {
    const Rgb16Image src = kftest::noisyGradient(50, 37, 0.05f, 3);
    const Rgb16Image eff = kftest::noisyGradient(50, 37, 0.3f, 4);
    Rgb16Image out(50, 37);
    // The same args serve the blend pass and then the histogram pass, which adds its table fields
    // further down.
    MP_HistogramArgs a;
    a.sizex = 50;
    a.sizey = 37;
    a.opacity = 0.3f;
    a.source = const_cast<uint16_t*>(src.data());
    a.effect = const_cast<uint16_t*>(eff.data());
    a.dest = out.data();
    MP_Params p = valuesBlock();
    TaskFuncParams t;
    t.params = &p;
    t.args = &a;
    MP_MT_RunStripePass(MP_MT_BlendOpacity, t, 37);
    // The opacity becomes a 14-bit weight, 0.3 * 16384 = 4915 after truncation. Effect 20000 over
    // source 10000 gives (4915 * 20000 + 11469 * 10000) >> 14 = 12999. The sum stays below 2^30,
    // so int is wide enough.
    const int k = int(0.3f * 16384.0f);
    // 97 is not a multiple of 3, so the samples move through all three channels.
    for (size_t i = 0; i < out.px.size(); i += 97)
        EXPECT_EQ(out.px[i], (k * int(eff.px[i]) + (16384 - k) * int(src.px[i])) >> 14) << i;

    // Room for 64 separate tables of 65536 counters, zeroed by the vector; histogramCount tells
    // the pass how many tables there are.
    std::vector<uint32_t> histograms(size_t(64) * 65536), total(65536);
    a.histograms = histograms.data();
    a.histogramCount = 64;
    const int jobs = MP_RunHistogram16Pass(a, &p, 37, total.data());
    EXPECT_GE(jobs, 1);
    // The reference counts the source samples of the three channels together, in one table, not
    // the effect or the blended output.
    std::vector<uint32_t> expected(65536, 0);
    for (uint16_t v : src.px) ++expected[v];
    EXPECT_EQ(total, expected);
}

// ---- flatten-luminance workers ----

TEST_F(ColorValues, FlattenPlaneWindowsAtCornersAndEdges) {
    // Black with one white pixel at (1, 1): the corner (0, 0) sees it in a
    // 4 x 4 window, the edge pixel (0, 4) in a 4 x 7 window.
    Rgb16Image src(10, 10, 0);
    for (int c = 0; c < 3; ++c) src.at(1, 1, c) = 65535;
    std::vector<uint16_t> flat(100), bright(100);
    MP_FlattenArgs a;
    a.sizex = 10;
    a.sizey = 10;
    a.source = src.data();
    a.dest = flat.data();
    a.luminance = bright.data();
    MP_Params p = valuesBlock();
    TaskFuncParams t;
    t.params = &p;
    t.args = &a;
    MP_RunBlockPass(MP_MT_FlattenLuminancePlane, t, 10, 10, 0);
    // Repeats the worker's arithmetic for a window of n pixels containing the white one. For n =
    // 16 the mean is 0.0625, v is 0.0385, and 1 - 2 * sqrt(v) = 0.608 gives about level 39830; for
    // n = 28 it is about 51795. The divisor is the clipped pixel count, not the full 49. Results
    // are compared exactly, so the order of the float operations matters.
    auto expected = [](int n) {
        const float d = float((3 * 65535) / 3) / float(n);
        const float v = std::clamp((d / 65535.0f - 0.025f) / 0.975f, 0.0f, 1.0f);
        return uint16_t((1.0f - std::clamp(2.0f * std::sqrt(v), 0.0f, 1.0f)) * 65535.0f);
    };
    EXPECT_EQ(flat[0], expected(16));
    // Index 40 is pixel (0, 4): its window spans columns 0 to 3 and rows 1 to 7, so the white
    // pixel is in its top row.
    EXPECT_EQ(flat[40], expected(28));
    EXPECT_EQ(flat[99], 65535) << "a flat neighbourhood";
    // Index 11 is the white pixel itself: the luminance plane holds each pixel's own value, not a
    // window mean.
    EXPECT_EQ(bright[11], 65535);
    EXPECT_EQ(bright[0], 0);
}

TEST_F(ColorValues, FlattenPixelsFollowTheBandTable) {
    const Rgb16Image src = kftest::uniformImage(8, 8, 30000, 30000, 30000);
    // 65535 is the value the plane worker gives a flat neighbourhood, so the band table alone
    // decides the blend here.
    const std::vector<uint16_t> bright(64, 30000), flat(64, 65535);
    for (float strength : {0.0f, 1.0f}) {
        // Rebuilds the shared table the pixel worker reads, so it must run before the pass. The
        // band is centred on the image's own level, where the entry reaches its full 16383 *
        // strength.
        MP_calcFlattenLuminanceTable(30000.0f / 65535.0f, strength, 0.5f);
        EXPECT_EQ(MP_FlattenLuminanceTable()[30000], int32_t(16383 * strength));
        // Created anew for each strength, because the pass works in place: dest holds the effect
        // colours on entry and the result afterwards, while the effect pointer carries the
        // flatness plane.
        Rgb16Image effect = kftest::uniformImage(8, 8, 50000, 50000, 50000);
        MP_FlattenArgs a;
        a.sizex = 8;
        a.sizey = 8;
        a.source = const_cast<uint16_t*>(src.data());
        a.luminance = const_cast<uint16_t*>(bright.data());
        a.effect = const_cast<uint16_t*>(flat.data());
        a.dest = effect.data();
        a.exponent = 1.0f;
        MP_Params p = valuesBlock();
        TaskFuncParams t;
        t.params = &p;
        t.args = &a;
        MP_RunBlockPass(MP_MT_FlattenLuminancePixels, t, 8, 8, 0);
        if (strength == 0.0f)
            EXPECT_EQ(effect.px, src.px) << "no band: the source";
        else
            EXPECT_NEAR(effect.px[0], 50000, 5) << "flat and in the band: the effect value";
    }
}

}  // namespace
