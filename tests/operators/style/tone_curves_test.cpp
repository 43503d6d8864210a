// Gradation curves, the slider curve, colour gradation and posterize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "core/splines.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

// Runs the tone curve operators on small synthetic images and one photograph, and checks the
// 16-bit results. A test fills a parameter block with curve knots, slider values or a step level
// and passes it to an entry, mostly through kfstyle::run, which copies image and block so that
// both can be reused. The expected values come from the core's spline table, a closed formula or
// another entry's output; other tests check only that order is kept. The pre-pass flags live
// outside the block, so the test that sets them must also clear them.
class ToneCurves : public CoreTest {};

// 256 x 256 grey ramp holding every 16-bit level once.
Rgb16Image greyRamp() {
    Rgb16Image img(256, 256);
    // The pixel index is also the level: pixel i lies at column i % 256 of row i / 256, so walking
    // px in order climbs the levels one by one.
    for (int i = 0; i < 65536; ++i)
        for (int c = 0; c < 3; ++c) img.px[size_t(i) * 3 + size_t(c)] = uint16_t(i);
    return img;
}

// Opacity stays at the 100 % set by block(), so the result is the curve's alone, with no source
// mixed in.
MP_Params gradation() {
    MP_Params p = kfstyle::block(KF_ST_GRADATION_LAYER_ROW);
    kfstyle::sCurve(p, 0);
    return p;
}

TEST_F(ToneCurves, DiagonalKnotsKeepTheSourceButBlackenLuminanceIndexZero) {
    MP_Params p = kfstyle::block(KF_ST_GRADATION_LAYER_ROW);
    kfstyle::diagonal(p, 0);
    Rgb16Image src = kfstyle::colourScene(120, 80);
    // Dark pixels whose weighted sum truncates to 0.
    src.at(0, 0, 0) = 3;
    src.at(0, 0, 1) = 0;
    src.at(0, 0, 2) = 0;
    src.at(1, 0, 0) = 0;
    src.at(1, 0, 1) = 1;
    src.at(1, 0, 2) = 0;
    // The curve through the knots with the outer ones moved to -0.01 and
    // 1.01, straight from the core's spline: the result is the source times
    // curve / luminance, one code either way.
    std::vector<float> curve(65536);
    MP_cubicSplineTable(0, 65536, curve.data(), 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f);
    for (MP_OperatorEntry entry : {&MP_calcPixelGradationLagrange, &MP_calcPixelLogGradationLagrange}) {
        MP_Params q = p;
        // The logarithmic entry squares its knots, so 0.2 goes in as about 0.447 and comes back as
        // 0.2. Both entries can then be held against the same table.
        if (entry == &MP_calcPixelLogGradationLagrange)  // squared knots on the diagonal again
            for (int k = 0; k < 12; ++k) q.p[0][k] = std::sqrt(q.p[0][k]);
        const Rgb16Image out = kfstyle::run(entry, src, q);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(out.at(0, 0, c), 0);
            EXPECT_EQ(out.at(1, 0, c), 0);
        }
        int worstCurve = 0, worstSource = 0;
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                const float l = 0.3f * src.at(x, y, 0) + 0.59f * src.at(x, y, 1) + 0.11f * src.at(x, y, 2);
                const int i = int(l);
                // Index 0 would divide by zero in the gain below; its two prepared pixels are
                // checked above.
                if (i == 0) continue;
                // One gain serves all three channels. It is taken at the truncated luminance, so
                // both numerator and denominator use i rather than l.
                const float gain = curve[size_t(i)] / (float(i) / 65535.0f);
                for (int c = 0; c < 3; ++c) {
                    const int expected = int(std::min(65535.0f, gain * float(src.at(x, y, c))));
                    worstCurve = std::max(worstCurve, std::abs(out.at(x, y, c) - expected));
                    // The gain is close to 1 away from black and white.
                    if (l > 0.4f * 65535.0f && l < 0.8f * 65535.0f)
                        worstSource = std::max(worstSource, std::abs(out.at(x, y, c) - src.at(x, y, c)));
                }
            }
        EXPECT_LE(worstCurve, 1);
        EXPECT_LE(worstSource, 80);  // 0.12 % of full scale
    }
}

TEST_F(ToneCurves, HalfOpacityIsTheMeanOfSourceAndCurve) {
    const Rgb16Image src = kfstyle::colourScene(90, 70);
    const std::pair<MP_OperatorEntry, int> cases[] = {{MP_calcPixelGradationLagrange, KF_ST_GRADATION_LAYER_ROW},
                                                      {MP_calcPixelAdjustLuminance, KF_ST_ADJUSTLUM_LAYER_ROW}};
    for (auto [entry, layerRow] : cases) {
        MP_Params p = kfstyle::block(layerRow);
        kfstyle::sCurve(p, 0);
        // Eight slider values in column 0 of rows 0 to 7, from about 0.21 to 0.92; the exponent
        // below 1 lifts them above the straight line (k + 1) / 9.
        for (int k = 0; k < 8; ++k) p.p[k][0] = std::pow(float(k + 1) / 9.0f, 0.7f);
        // The slider loop has overwritten the first knot's x in row 0 with about 0.21; writing the
        // S-curve again puts it back to 0.
        if (layerRow == KF_ST_GRADATION_LAYER_ROW) kfstyle::sCurve(p, 0);
        const Rgb16Image full = kfstyle::run(entry, src, p);
        p.p[layerRow][1] = 50.0f;
        const Rgb16Image half = kfstyle::run(entry, src, p);
        int worst = 0;
        for (size_t i = 0; i < src.px.size(); ++i)
            worst = std::max(worst, std::abs(2 * int(half.px[i]) - int(src.px[i]) - int(full.px[i])));
        EXPECT_LE(worst, 3);  // |half - mean| <= 1 code
        // Without a visible change at full opacity, an entry that merely copied the source would
        // pass the mean check.
        EXPECT_GT(kftest::maxDiff(full, src), 1000);
    }
}

TEST_F(ToneCurves, PrePassFlagsWithoutWeightBitsKeepTheLuminanceWeights) {
    const Rgb16Image src = kfstyle::colourScene(64, 48);
    const Rgb16Image off = kfstyle::run(MP_calcPixelGradationLagrange, src, gradation());
    MP_UI_SetPrePassFlags(0x20);  // two blur passes, no weight kind
    const Rgb16Image noWeights = kfstyle::run(MP_calcPixelGradationLagrange, src, gradation());
    MP_UI_SetPrePassFlags(0x120);  // the same with proportional weights
    const Rgb16Image weights = kfstyle::run(MP_calcPixelGradationLagrange, src, gradation());
    // The flags persist from one run to the next, so they are cleared before the checks and cannot
    // leak into later runs.
    MP_UI_SetPrePassFlags(0);
    EXPECT_EQ(noWeights.px, off.px);
    // Shows that the flags do reach the operator; otherwise the equality above would prove
    // nothing.
    EXPECT_GT(kftest::maxDiff(weights, off), 100);
}

TEST_F(ToneCurves, ThreeEqualColourCurvesAreTheGradation) {
    const Rgb16Image src = kfstyle::colourScene(100, 60);
    MP_Params c = kfstyle::block(KF_ST_COLORGRAD_LAYER_ROW);
    for (int row = 0; row < 3; ++row) kfstyle::sCurve(c, row);
    const Rgb16Image colour = kfstyle::run(MP_calcPixelColorGradation, src, c);
    const Rgb16Image grad = kfstyle::run(MP_calcPixelGradationLagrange, src, gradation());
    EXPECT_LE(kftest::maxDiff(colour, grad), 1);
    // The logarithmic twin squares all 36 knots in place.
    MP_Params l = c;
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 12; ++k) l.p[row][k] = std::sqrt(c.p[row][k]);
    // Called directly because run() takes the block by value, which would hide the squared knots
    // from the check on l below.
    Rgb16Image in = src, out(src.width, src.height);
    MP_calcPixelLogColorGradation(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &l);
    EXPECT_LE(kftest::maxDiff(out, colour), 1);
    EXPECT_NEAR(l.p[2][3], c.p[2][3], 1e-6f);
}

TEST_F(ToneCurves, PosterizeLevelsZeroAndOne) {
    // Grey pixels: luminance = value (weights summing to 1).
    Rgb16Image src(64, 1);
    for (int x = 0; x < 64; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = uint16_t(std::min(65535, 1000 + x * 1020));
    MP_Params p = kfstyle::block(KF_ST_POSTERIZE_LAYER_ROW);
    // These weights are exact in binary, so a grey pixel's luminance is exactly its value; with
    // 0.3, 0.59 and 0.11 rounding could shift it.
    p.lumr = 0.25f;
    p.lumg = 0.5f;
    p.lumb = 0.25f;
    struct Case {
        float level, step;
    };
    for (Case k : {Case{0.0f, 0.302f}, Case{1.0f, 0.005f}}) {
        p.p[0][0] = k.level;
        const Rgb16Image out = kfstyle::run(MP_calcPixelPosterize, src, p);
        for (int x = 0; x < 64; ++x) {
            const float L = float(src.at(x, 0, 0)) / 65535.0f;
            // Rounds down to a multiple of the step: for x = 31, L is about 0.498, q is 0.302 and
            // the expected result about 0.3015.
            const float q = L - std::fmod(L, k.step);
            const float expected = 0.99f * q + 0.005f * L;
            EXPECT_NEAR(float(out.at(x, 0, 0)) / 65535.0f, expected, 2.0f / 65535.0f) << "level " << k.level << " x " << x;
            // q never exceeds L, so 0.99 q + 0.005 L is at most 0.995 L; the added 1 allows for
            // rounding.
            EXPECT_LE(out.at(x, 0, 1), uint16_t(src.at(x, 0, 1) * 0.995f + 1.0f));
        }
    }
    // A luminance exactly on a multiple of the step keeps 0.995 of itself.
    Rgb16Image on(1, 1);
    const uint16_t v = 32770;  // luminance just above 100 steps of 0.005
    for (int c = 0; c < 3; ++c) on.at(0, 0, c) = v;
    p.p[0][0] = 1.0f;
    const Rgb16Image o = kfstyle::run(MP_calcPixelPosterize, on, p);
    // Falling one step lower would cost about 324 codes, far beyond the tolerance of 10.
    EXPECT_NEAR(o.at(0, 0, 0), v * 0.995f, 10.0f);
}

TEST_F(ToneCurves, IncreasingCurvesMapAGreyRampMonotonically) {
    const Rgb16Image ramp = greyRamp();
    // ASSERT_GE leaves only this lambda, so a failing curve stops at its first bad level while the
    // remaining curves are still checked.
    auto check = [&](const Rgb16Image& out, const char* what, int channel) {
        for (int i = 1; i < 65536; ++i)
            ASSERT_GE(out.px[size_t(i) * 3 + size_t(channel)], out.px[size_t(i - 1) * 3 + size_t(channel)])
                << what << " channel " << channel << " at level " << i;
    };
    auto weights = [](MP_Params& p) {
        p.lumr = 0.25f;
        p.lumg = 0.5f;
        p.lumb = 0.25f;
    };
    MP_Params g = gradation();
    weights(g);
    check(kfstyle::run(MP_calcPixelGradationLagrange, ramp, g), "gradation", 1);
    MP_Params a = kfstyle::block(KF_ST_ADJUSTLUM_LAYER_ROW);
    weights(a);
    for (int k = 0; k < 8; ++k) a.p[k][0] = std::pow(float(k + 1) / 9.0f, 0.8f);
    check(kfstyle::run(MP_calcPixelAdjustLuminance, ramp, a), "slider curve", 1);
    MP_Params c = kfstyle::block(KF_ST_COLORGRAD_LAYER_ROW);
    weights(c);
    kfstyle::sCurve(c, 0);
    kfstyle::diagonal(c, 1);
    // Increasing, but running from 0.1 to 0.95, so this curve reaches neither black nor white at
    // its ends.
    const float xy[12] = {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.5f, 0.7f, 0.65f, 0.85f, 0.8f, 1.0f, 0.95f};
    kfstyle::knots(c, 2, xy);
    const Rgb16Image colour = kfstyle::run(MP_calcPixelColorGradation, ramp, c);
    for (int ch = 0; ch < 3; ++ch) check(colour, "colour gradation", ch);
}

TEST_F(ToneCurves, CurveKeepsTheLuminanceOrderOfAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.px.empty()) FAIL() << "coffee.png of python3-skimage not installed (the set-up installs python3-skimage)";
    const Rgb16Image out = kfstyle::run(MP_calcPixelGradationLagrange, photo, gradation());
    struct Px {
        float src, res;
    };
    std::vector<Px> px;
    px.reserve(size_t(photo.width) * size_t(photo.height));
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            // A channel capped at 65535 has lost part of its gain, which lowers the result's
            // luminance and could break the order for reasons unrelated to the curve.
            if (out.at(x, y, 0) == 65535 || out.at(x, y, 1) == 65535 || out.at(x, y, 2) == 65535) continue;
            px.push_back({kfstyle::lum(photo, x, y) * 65535.0f, kfstyle::lum(out, x, y) * 65535.0f});
        }
    std::sort(px.begin(), px.end(), [](const Px& a, const Px& b) { return a.src < b.src; });
    float highest = 0.0f;
    float worstLoss = 0.0f;
    // Going from dark to bright, each result is compared with the highest one so far: 100, 105,
    // 103.5 gives a loss of 1.5 codes and would fail.
    for (const Px& p : px) {
        worstLoss = std::max(worstLoss, highest - p.res);
        highest = std::max(highest, p.res);
    }
    EXPECT_LE(worstLoss, 1.0f);
}

}  // namespace
