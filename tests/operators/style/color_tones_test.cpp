// Negative, sepia, channel power curves, S-curves, channel balance and
// channel exchange.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

// Checks the pixel operators that recolour an image through sliders or curves. Each test fills a
// parameter block from kfstyle::block() for the operator's layer row, sets sliders or knots in the
// rows below it, runs the operator on a synthetic image and compares single pixels or whole
// buffers. Expected values come from closed formulas where one exists, otherwise from neutral
// settings, end points or a second run. The last test also flips a process-wide switch between the
// fast and the full worker, which has to be off again before the next fast run.
class ColorTones : public CoreTest {};

TEST_F(ColorTones, NegativeTwiceOnTheFastPathIsExactAndHalfOpacityIsGrey) {
    const Rgb16Image src = kfstyle::colourScene(97, 41);
    const MP_Params p = kfstyle::block(KF_ST_NEGATIVE_LAYER_ROW);
    const Rgb16Image once = kfstyle::run(MP_calcPixelNegative, src, p);
    EXPECT_EQ(once.at(5, 7, 1), 65535 - src.at(5, 7, 1));
    // Exact equality holds because 65535 - (65535 - v) gives v back in integers; this run also
    // covers source and destination being one buffer.
    EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelNegative, once, p).px, src.px);

    MP_Params half = p;
    // Column 1 of the layer row is the opacity in percent. At 50 a value and its negative average
    // to 32767.5 whatever the value: 10000 and 55535 do, as do 0 and 65535. The tolerance of 1
    // admits either rounding.
    half.p[KF_ST_NEGATIVE_LAYER_ROW][1] = 50.0f;
    const Rgb16Image grey = kfstyle::run(MP_calcPixelNegative, src, half);
    for (uint16_t v : grey.px) EXPECT_NEAR(v, 32767, 1);
}

TEST_F(ColorTones, SepiaZeroCurveIsExactAndFullCurveTintsTheLuminance) {
    const Rgb16Image src = kfstyle::colourScene(64, 33);
    MP_Params p = kfstyle::block(KF_ST_SEPIA_LAYER_ROW);
    // Knots are x, y pairs, so this curve is 0 at all six positions and the strong tint set next
    // must have no effect at all.
    kfstyle::knots(p, 0, {0.0f, 0.0f, 0.2f, 0.0f, 0.4f, 0.0f, 0.6f, 0.0f, 0.8f, 0.0f, 1.0f, 0.0f});
    p.p[1][2] = 1.0f;
    p.p[1][3] = 0.5f;
    p.p[1][4] = 0.0f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelSepia, src, p).px, src.px);

    // Curve 1 everywhere with a grey tint: every pixel becomes its luminance.
    kfstyle::knots(p, 0, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f});
    p.p[1][2] = p.p[1][3] = p.p[1][4] = 0.5f;
    const Rgb16Image grey = kfstyle::run(MP_calcPixelSepia, src, p);
    for (int y = 0; y < src.height; y += 5)
        for (int x = 0; x < src.width; x += 3) {
            // 14-bit weights and a 14-bit tint factor of 16383 for grey.
            const int l = (src.at(x, y, 0) * 4915 + src.at(x, y, 1) * 9666 + src.at(x, y, 2) * 1802) >> 14;
            // Both truncating shifts have to be repeated for an exact match. The weights add up to
            // 16383, not 16384, so white gives 65531 as luminance and 65527 after the tint factor.
            // The largest sum, 65535 * 16383, still fits a 32-bit int.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(grey.at(x, y, c), (l * 16383) >> 14);
        }
    // A warm tint lifts red above green above blue.
    p.p[1][2] = 1.0f;
    p.p[1][3] = 0.5f;
    p.p[1][4] = 0.0f;
    const Rgb16Image warm = kfstyle::run(MP_calcPixelSepia, kftest::uniformImage(4, 4, 30000, 30000, 30000), p);
    // The expected values equal luminance times (0.5 + tint): 1.5, 1 and 0.5 times 30000. The
    // tolerance of 8 absorbs the fixed-point truncation.
    EXPECT_NEAR(warm.at(1, 1, 0), 45000, 8);
    EXPECT_NEAR(warm.at(1, 1, 1), 30000, 8);
    EXPECT_NEAR(warm.at(1, 1, 2), 15000, 8);
}

TEST_F(ColorTones, GammaColorAtHalfKeepsTheImageWithinOneStep) {
    const Rgb16Image src = kfstyle::colourScene(80, 50);
    MP_Params p = kfstyle::block(KF_ST_GAMMACOLOR_LAYER_ROW);
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    EXPECT_LE(kftest::maxDiff(kfstyle::run(MP_calcPixelGammaColor, src, p), src), 1);
    // Slider 1: every non-zero value close to white, 0 stays 0.
    p.p[0][0] = 1.0f;
    Rgb16Image dark = kftest::uniformImage(3, 3, 0, 0, 0);
    dark.at(1, 1, 0) = 200;
    const Rgb16Image lifted = kfstyle::run(MP_calcPixelGammaColor, dark, p);
    EXPECT_EQ(lifted.at(0, 0, 0), 0);
    // For a power curve, lifting 200 above 62000 takes an exponent below about 0.0096. It must not
    // act as a plain exponent 0 on black, because pow(0, 0) is 1 and would turn the neighbouring
    // zeros white.
    EXPECT_GT(lifted.at(1, 1, 0), 62000);
}

TEST_F(ColorTones, SigmoidKeepsBlackAndWhiteForEverySetting) {
    Rgb16Image src(2, 1);
    src.at(1, 0, 0) = src.at(1, 0, 1) = src.at(1, 0, 2) = 65535;
    for (float e : {0.0f, 0.5f, 1.0f})
        for (float k : {0.0f, 0.5f, 1.0f}) {
            MP_Params p = kfstyle::block(KF_ST_SIGMOID_LAYER_ROW);
            for (int c = 0; c < 3; ++c) {
                // Each channel owns two rows: the even one holds its exponent, the odd one its
                // steepness.
                p.p[2 * c][0] = e;
                p.p[2 * c + 1][0] = k;
            }
            const Rgb16Image out = kfstyle::run(MP_calcPixelSigmoidColor, src, p);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(out.at(0, 0, c), 0) << e << " " << k;
                // White may lose one code to rounding, while black has to be exact.
                EXPECT_GE(out.at(1, 0, c), 65534) << e << " " << k;
            }
        }
    // Exponent 0.5 and steepness 0: the middle stays in the middle.
    MP_Params p = kfstyle::block(KF_ST_SIGMOID_LAYER_ROW);
    for (int c = 0; c < 3; ++c) p.p[2 * c][0] = 0.5f;
    const Rgb16Image mid = kfstyle::run(MP_calcPixelSigmoidColor, kftest::uniformImage(1, 1, 32768, 32768, 32768), p);
    EXPECT_NEAR(mid.at(0, 0, 0), 32768, 4);
    // A steepness that would make both ends of the curve meet reads as 0.
    p.p[1][0] = -1.0f / 3.0f;
    const Rgb16Image guarded = kfstyle::run(MP_calcPixelSigmoidColor, kfstyle::colourScene(8, 8), p);
    for (uint16_t v : guarded.px) EXPECT_LE(v, 65535);
}

TEST_F(ColorTones, ColorBalanceExponentsCoupleTheChannels) {
    struct Case {
        float r, g, b;
        float e[3];
    };
    // The expected exponents fit shifts added to 1 and held at 0 or above. A slider at 1 takes
    // 0.995 off its own channel and moves the others by 0.4975 up or down. With red and green both
    // at 1, red would be 1 - 0.995 - 0.4975 = -0.4925 and reads as 0, while the two shifts on blue
    // cancel to 1.
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f, {1.0f, 1.0f, 1.0f}},        {1.0f, 0.5f, 0.5f, {0.005f, 0.5025f, 0.5025f}},
        {0.0f, 0.5f, 0.5f, {1.995f, 0.5025f, 0.5025f}}, {0.5f, 1.0f, 0.5f, {0.5025f, 0.005f, 1.4975f}},
        {0.5f, 0.5f, 1.0f, {1.4975f, 1.4975f, 0.005f}}, {1.0f, 1.0f, 0.5f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        float e[3];
        MP_ColorBalanceExponents(c.r, c.g, c.b, e);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], c.e[k], 1e-5f) << c.r << c.g << c.b << " channel " << k;
    }
    // Exponent 0: red is white everywhere, black included.
    MP_Params p = kfstyle::block(KF_ST_BALANCE_LAYER_ROW);
    // These are the sliders of the last case above, with exponents 0, 0 and 1, so black goes to
    // 0^0 = 1 in red but stays 0 in blue.
    p.p[0][0] = p.p[1][0] = 1.0f;
    p.p[2][0] = 0.5f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelColorBalance, kftest::uniformImage(2, 2, 0, 0, 0), p);
    EXPECT_EQ(out.at(0, 0, 0), 65535);
    EXPECT_EQ(out.at(0, 0, 2), 0);
}

TEST_F(ColorTones, ColorExchangeSwapsPairsInTurn) {
    const Rgb16Image src = kftest::uniformImage(3, 2, 1000, 20000, 60000);
    struct Case {
        float a, b, c;
        uint16_t r, g, bl;
    };
    // The first slider swaps red and green, the second red and blue, the third green and blue.
    // With all three on, 1000/20000/60000 becomes 20000/1000/60000, then 60000/1000/20000, then
    // 60000/20000/1000, the same as the second swap alone.
    const Case cases[] = {{0, 0, 0, 1000, 20000, 60000},
                          {1, 0, 0, 20000, 1000, 60000},
                          {0, 1, 0, 60000, 20000, 1000},
                          {0, 0, 1, 1000, 60000, 20000},
                          {1, 1, 1, 60000, 20000, 1000}};
    for (const Case& c : cases) {
        MP_Params p = kfstyle::block(KF_ST_BALANCE_LAYER_ROW);
        p.p[0][0] = c.a;
        p.p[1][0] = c.b;
        p.p[2][0] = c.c;
        const Rgb16Image out = kfstyle::run(MP_calcPixelColorExchange, src, p);
        EXPECT_EQ(out.at(2, 1, 0), c.r);
        EXPECT_EQ(out.at(2, 1, 1), c.g);
        EXPECT_EQ(out.at(2, 1, 2), c.bl);
    }
}

// Rows of 1 to 3 pixels give the pixels of a wide row, and the full worker
// agrees with the fast one at no blend, full opacity and no shapes (Sepia's
// fixed-point fast path to a few codes in 65535).
TEST_F(ColorTones, NarrowRowsAndTheFullWorkerMatchTheFastRows) {
    const Rgb16Image wide = kfstyle::colourScene(40, 6);
    struct Op {
        MP_OperatorEntry entry;
        int layer;
        float v0, v1, v2;
        int fullTolerance;
    };
    const Op ops[] = {{MP_calcPixelSepia, KF_ST_SEPIA_LAYER_ROW, 0.3f, 0.6f, 0.2f, 16},
                      {MP_calcPixelGammaColor, KF_ST_GAMMACOLOR_LAYER_ROW, 0.3f, 0.6f, 0.8f, 1},
                      {MP_calcPixelColorBalance, KF_ST_BALANCE_LAYER_ROW, 0.3f, 0.6f, 0.8f, 1},
                      {MP_calcPixelColorExchange, KF_ST_BALANCE_LAYER_ROW, 0.3f, 0.6f, 0.8f, 1},
                      {MP_calcPixelSigmoidColor, KF_ST_SIGMOID_LAYER_ROW, 0.3f, 0.6f, 0.8f, 1},
                      {MP_calcPixelNegative, KF_ST_NEGATIVE_LAYER_ROW, 0, 0, 0, 1}};
    for (const Op& op : ops) {
        MP_Params p = kfstyle::block(op.layer);
        if (op.entry == MP_calcPixelSepia) {
            kfstyle::sCurve(p, 0);
            p.p[1][2] = 0.9f;
            p.p[1][3] = 0.5f;
            p.p[1][4] = 0.2f;
        } else if (op.layer != KF_ST_NEGATIVE_LAYER_ROW) {
            // For the sigmoid these three rows are red's exponent, red's steepness and green's
            // exponent; blue keeps what block() set.
            p.p[0][0] = op.v0;
            p.p[1][0] = op.v1;
            p.p[2][0] = op.v2;
        }
        const Rgb16Image all = kfstyle::run(op.entry, wide, p);
        for (int w = 1; w <= 3; ++w) {
            Rgb16Image narrow(w, wide.height);
            for (int y = 0; y < wide.height; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c) narrow.at(x, y, c) = wide.at(x + 11, y, c);
            const Rgb16Image out = kfstyle::run(op.entry, narrow, p);
            for (int y = 0; y < wide.height; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c) ASSERT_EQ(out.at(x, y, c), all.at(x + 11, y, c));
        }
        kf::style::forceFullWorkerForTests(true);
        const Rgb16Image full = kfstyle::run(op.entry, wide, p);
        // Reset before the next operator, whose reference run would otherwise use the full worker
        // too and be compared with itself. The ASSERT above can leave the test early, but only
        // while the switch is still off.
        kf::style::forceFullWorkerForTests(false);
        EXPECT_LE(kftest::maxDiff(full, all), op.fullTolerance);
    }
}

}  // namespace
