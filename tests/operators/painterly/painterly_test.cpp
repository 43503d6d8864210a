// Smoothing, grain, HSL and soft operators: identity settings, the derived
// quantities the operators fix, reproducible grain, the faults their inputs
// can provoke, and their effect on real photographs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/common/compose.h"
#include "operators/common/hsv.h"
#include "operators/common/luminance_paint.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "painterly_support.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;
using kftest::flatGradation;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::clearStrayShapeTypes;
using kftest::painterly::plainLayer;
using kftest::painterly::runWith;

namespace {

// The grain operators read and reseed the core's global generator: every
// test leaves its state as it found it, so later runs in the same program see the same
// state whichever tests ran before.
class PainterlyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Read after the base set-up, so that the saved value is the state the test body starts
        // from. The value goes back before the base class tears down.
        seed_ = MP_UI_GetRandomSeed();
    }
    void TearDown() override {
        MP_UI_SetRandomSeed(seed_);
        CoreTest::TearDown();
    }

private:
    int seed_ = 0;
};

struct PainterlyVariant {
    int jobs;
    bool inPlace;
};
// The order matters to the identity test: the first variant that runs supplies the image with
// which the later ones are compared.
constexpr PainterlyVariant kPainterlyVariants[] = {{1, true}, {1, false}, {8, true}, {8, false}};

// ------------------------------------------------------------ identities

struct IdentityCase {
    // One identity setting: the block from setup must leave the image within tolerance. A case
    // that may change part of the image sets the tolerance to 65535, which switches that check
    // off, and states its own rule in extra.
    std::string name;
    MP_OperatorEntry entry;
    std::function<Rgb16Image()> image;
    std::function<void(MP_Params&)> setup;
    int tolerance;                                                     // levels per sample
    std::function<void(const Rgb16Image& in, const Rgb16Image& out)> extra;  // further checks, may be empty
};

// Three different channel values, so that a swap or mix of channels would show even though the
// image has no structure.
Rgb16Image flat(int w, int h) { return kftest::uniformImage(w, h, 30000, 21000, 41000); }
// The seed is fixed, so repeated calls with the same size return the same image and tests can
// compare runs made from separate copies.
Rgb16Image noisy(int w = 96, int h = 72) { return kftest::noisyGradient(w, h, 0.05f, 11); }
Rgb16Image saturated(int w = 64, int h = 48) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Fully saturated hues: one channel 0, one at the top of a ramp.
            const uint16_t v = uint16_t(20000 + (x * 45000) / w);
            const uint16_t u = uint16_t((y * 60000) / h);
            // The largest channel k moves with x + y, so each of the three channels leads in a
            // third of the pixels. At the top row u is 0 and the hue is pure. Further down the
            // second channel grows and the hue turns toward a mixed colour.
            const int k = (x + y) % 3;
            img.at(x, y, k) = v;
            // Limiting the second channel to v keeps channel k the largest. With the third channel
            // at 0 the minimum is 0 too, so saturation is full, as the neutral HSL case needs.
            img.at(x, y, (k + 1) % 3) = std::min(u, v);
            img.at(x, y, (k + 2) % 3) = 0;
        }
    return img;
}

// Rows shared by image smoothing and veiling glare: the radius in row 0 and a curve of constant 1
// in row 2. Channel smoothing cannot use this helper because its row 2 is the strength of a
// channel.
void smoothRows(MP_Params& p, float radius) {
    p.p[0][0] = radius;
    flatGradation(p, 2, 1.0f);
}

// The parameter rows mean something different for each operator, so each case fills the rows of
// its own operator and ends with its layer row. Settings not written keep the values of
// baseParams.
std::vector<IdentityCase> identityCases() {
    return {
        {"ChannelSmoothFlat2000x1500", MP_calcPixelChannelSmooth, [] { return flat(2000, 1500); },
         [](MP_Params& p) {
             p.p[0][0] = 0.02f;
             // Rows 1 to 3 are the strengths of red, green and blue. All are at full strength
             // here, so a loss of precision in the averages over this large image would show in
             // any channel.
             p.p[1][0] = p.p[2][0] = p.p[3][0] = 1.0f;
             plainLayer(p, 4);
         },
         1, {}},
        {"ImageSmoothFlat2000x1500", MP_calcPixelImageSmooth, [] { return flat(2000, 1500); },
         [](MP_Params& p) {
             smoothRows(p, 0.02f);
             p.p[1][0] = 0.5f;
             plainLayer(p, 3);
         },
         1, {}},
        {"VeilingGlareFlat2000x1500", MP_calcPixelVeilingGlare, [] { return flat(2000, 1500); },
         [](MP_Params& p) {
             smoothRows(p, 0.02f);
             p.p[1][0] = 0.7f;
             plainLayer(p, 3);
         },
         1, {}},
        {"ImageSmoothZeroCurve", MP_calcPixelImageSmooth, [] { return noisy(); },
         [](MP_Params& p) {
             p.p[0][0] = 0.05f;
             p.p[1][0] = 0.5f;
             // A curve of constant 0 takes the whole effect away. The tolerance is 0, because the
             // source must come back without even a rounding step.
             flatGradation(p, 2, 0.0f);
             plainLayer(p, 3);
         },
         0, {}},
        {"ChannelSmoothRedOnly", MP_calcPixelChannelSmooth, [] { return noisy(); },
         [](MP_Params& p) {
             p.p[0][0] = 0.02f;
             p.p[1][0] = 1.0f;
             plainLayer(p, 4);
         },
         65535,
         [](const Rgb16Image& in, const Rgb16Image& out) {
             int changed = 0;
             for (size_t i = 0; i < in.px.size(); i += 3) {
                 ASSERT_EQ(in.px[i + 1], out.px[i + 1]);
                 ASSERT_EQ(in.px[i + 2], out.px[i + 2]);
                 changed += in.px[i] != out.px[i];
             }
             // Dividing the sample count by 6 gives half the pixels: 96 * 72 * 3 / 6 = 3456 of
             // 6912. More than half must have a new red value, otherwise the untouched green and
             // blue would prove nothing.
             EXPECT_GT(changed, int(in.px.size() / 6));
         }},
        {"SoftContourZeroStrength", MP_calcPixelSoftContour, [] { return noisy(); },
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.5f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         1, {}},
        {"SoftRGBContrastZeroStrength", MP_calcPixelSoftRGBContrast, [] { return noisy(); },
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.0f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         1, {}},
        {"LuminanceContrastZeroStrength", MP_calcPixelLuminanceContrast, [] { return noisy(); },
         [](MP_Params& p) {
             p.p[0][0] = 0.0f;
             p.p[1][0] = 0.3f;
             p.p[2][0] = 0.2f;
             flatGradation(p, 3, 1.0f);
             plainLayer(p, 4);
         },
         1, {}},
        {"HSLNeutralSaturated", MP_calcPixelHSL, [] { return saturated(); },
         [](MP_Params& p) {
             // 0.5 is the neutral middle of hue, saturation and lightness. The input has no grey
             // pixels, since those lose 0.001 in two channels and would exceed the tolerance of 2.
             p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
             flatGradation(p, 3, 1.0f);
             plainLayer(p, 4);
         },
         2, {}},
        {"GaussSmoothBelowPassRadius", MP_calcPixelGaussSmooth, [] { return noisy(); },
         [](MP_Params& p) {
             // The product is 72 * 0.0204 * 0.48 = 0.70, which truncates to 0. With no radius
             // there is no pass, and the source must come back exactly.
             p.p[0][0] = 0.05f;  // radius trunc(72 * 0.05^1.3 * 0.48) = 0
             plainLayer(p, 1);
         },
         0, {}},
    };
}

TEST_F(PainterlyTest, IdentitySettingsKeepTheImageWithAnyJobCountAndBuffering) {
    for (const IdentityCase& c : identityCases()) {
        SCOPED_TRACE(c.name);
        const Rgb16Image in = c.image();
        MP_Params p = baseParams();
        c.setup(p);
        // The large flat images run once (8 jobs, in place); the rest in
        // every variant, all bit-identical.
        const bool large = in.width >= 1000;
        // Stays empty until the first variant has run; an empty px marks that there is no
        // reference yet. The later variants must equal it exactly, even where the case allows a
        // tolerance against the input.
        Rgb16Image first;
        for (const PainterlyVariant& v : kPainterlyVariants) {
            if (large && !(v.jobs == 8 && v.inPlace)) continue;
            int rc = -5;
            const Rgb16Image out = runWith(c.entry, in, p, v.jobs, v.inPlace, &rc);
            ASSERT_EQ(rc, MP_SUCCESS);
            EXPECT_LE(maxDiff(in, out), c.tolerance) << "jobs " << v.jobs << " in place " << v.inPlace;
            if (c.extra) c.extra(in, out);
            if (first.px.empty())
                first = out;
            else
                EXPECT_EQ(maxDiff(first, out), 0) << "jobs " << v.jobs << " in place " << v.inPlace;
        }
    }
}

// A grey pixel has saturation 0.001 / V, so the neutral HSL run takes 0.001
// off its other two channels.
TEST_F(PainterlyTest, NeutralHslTurnsGreyIntoValueAndTwoLowerChannels) {
    // In numbers: V = 40000 / 65535 = 0.6104 and S = 0.001 / V, so V * (1 - S) = V - 0.001. That
    // is 65.5 levels less, about 39934 in green and blue, while red carries V itself.
    const Rgb16Image in = kftest::uniformImage(8, 6, 40000, 40000, 40000);
    MP_Params p = baseParams();
    p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
    flatGradation(p, 3, 1.0f);
    plainLayer(p, 4);
    const Rgb16Image out = runWith(MP_calcPixelHSL, in, p, 4, true);
    EXPECT_NEAR(out.at(3, 3, 0), 40000, 1);
    EXPECT_NEAR(out.at(3, 3, 1), 40000 - 65.535, 1.5);
    EXPECT_NEAR(out.at(3, 3, 2), 40000 - 65.535, 1.5);
}

TEST_F(PainterlyTest, HueShiftOf180DegreesTurnsRedIntoCyan) {
    const Rgb16Image in = kftest::uniformImage(4, 4, 65535, 0, 0);
    MP_Params p = baseParams();
    // The slider covers half a turn on each side of its middle: 0.5 is no shift and 1.0 is +180
    // degrees. Hue 0 moves to 180, where green and blue are full and red is empty.
    p.p[0][0] = 1.0f;
    p.p[1][0] = p.p[2][0] = 0.5f;
    flatGradation(p, 3, 1.0f);
    plainLayer(p, 4);
    const Rgb16Image out = runWith(MP_calcPixelHSL, in, p, 2, false);
    EXPECT_LE(out.at(1, 1, 0), 1);
    EXPECT_GE(out.at(1, 1, 1), 65534);
    EXPECT_GE(out.at(1, 1, 2), 65534);
}

TEST_F(PainterlyTest, HsvConversionsAndTheirOptions) {
    float h, s, v, r, g, b;
    MP_calcRGBToHSV(0.0f, 1.0f, 1.0f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 180.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    MP_calcRGBToHSV(0.5f, 0.5f, 0.5f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 0.0f);
    // The small constant 0.001 is divided by the value, so grey 0.5 reports 0.001 / 0.5 = 0.002,
    // not 0.
    EXPECT_FLOAT_EQ(s, 0.002f);
    // Channels above 1 keep their value unless the caller asks for a clamp.
    MP_calcRGBToHSV(1.5f, 0.2f, 0.2f, &h, &s, &v);
    EXPECT_FLOAT_EQ(v, 1.5f);
    MP_calcRGBToHSV(1.5f, 0.2f, 0.2f, &h, &s, &v, MP_HsvOptions{.clampValue = true});
    EXPECT_FLOAT_EQ(v, 1.0f);
    // A hue just past 360 degrees lands in sector 6.
    r = g = b = -1.0f;
    // 360.01 / 60 is just above 6, one past the sectors 0 to 5. Without the option the conversion
    // returns false and leaves the outputs alone, so the preset -1 must still be there. A caller
    // that ignores the result keeps its old colour.
    EXPECT_FALSE(MP_calcHSVToRGB(360.01f, 1.0f, 1.0f, &r, &g, &b));
    EXPECT_FLOAT_EQ(r, -1.0f);
    // With wrapSector6 the hue is taken as the start of the circle, which gives red full and blue
    // empty.
    EXPECT_TRUE(MP_calcHSVToRGB(360.01f, 1.0f, 1.0f, &r, &g, &b, MP_HsvOptions{.wrapSector6 = true}));
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
}

TEST_F(PainterlyTest, AdjustHslMeasuresHueDistanceAcrossZero) {
    // The plain difference is 340 degrees, while the way through zero is 360 - 340 = 20. Both
    // orders of the arguments are tested, as is the largest possible distance, 180.
    EXPECT_FLOAT_EQ(kf::painterly::hueDistance(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(kf::painterly::hueDistance(10.0f, 350.0f), 20.0f);
    EXPECT_FLOAT_EQ(kf::painterly::hueDistance(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(kf::painterly::adjustHslTolerance(0.0f), 0.55f);
    EXPECT_NEAR(kf::painterly::adjustHslTolerance(1.0f), 0.95f, 1e-6);
    // Outside the slider the tolerance stays where the weight is defined.
    EXPECT_FLOAT_EQ(kf::painterly::adjustHslTolerance(-1.0f), 0.55f);
    EXPECT_FLOAT_EQ(kf::painterly::adjustHslTolerance(1e9f), 0.95f);

    // A pixel of hue 10 against the key hue 350 is changed; one of hue 190
    // is not.
    Rgb16Image in(2, 1);
    float r, g, b;
    MP_calcHSVToRGB(10.0f, 0.8f, 0.8f, &r, &g, &b);
    // The two pixels lie 20 and 160 degrees from the key hue 350. Only the first is inside the
    // reach of 27.6 degrees, and only if the distance is measured through zero.
    in.at(0, 0, 0) = uint16_t(r * 65535), in.at(0, 0, 1) = uint16_t(g * 65535), in.at(0, 0, 2) = uint16_t(b * 65535);
    MP_calcHSVToRGB(190.0f, 0.8f, 0.8f, &r, &g, &b);
    in.at(1, 0, 0) = uint16_t(r * 65535), in.at(1, 0, 1) = uint16_t(g * 65535), in.at(1, 0, 2) = uint16_t(b * 65535);
    MP_Params p = baseParams();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.0f;  // darken
    p.p[3][0] = 0.5f;  // tolerance 0.923: hues within 27.6 degrees of the key
    // The key colour is kept as three fractions in cells 2 to 4 of row 4, so the conversion can
    // write straight into the block.
    MP_calcHSVToRGB(350.0f, 0.8f, 0.8f, &p.p[4][2], &p.p[4][3], &p.p[4][4]);
    plainLayer(p, 5);
    const Rgb16Image out = runWith(MP_calcPixelAdjustHSL, in, p, 1, false);
    // Red is the largest channel at hue 10 and blue the largest at hue 190, so each check looks at
    // the channel where darkening shows most.
    EXPECT_LT(out.at(0, 0, 0) + 500, in.at(0, 0, 0));
    EXPECT_LE(std::abs(out.at(1, 0, 2) - in.at(1, 0, 2)), 1);
}

// ------------------------------------------------------------ Gaussian

TEST_F(PainterlyTest, GaussRadiusFollowsTheShorterSide) {
    // The radius is 0.48 of the shorter side at full strength: 3000 * 0.48 = 1440 and 300 * 0.48 =
    // 144. The longer side plays no part.
    EXPECT_EQ(kf::painterly::gaussBlurRadius(4000, 3000, 1.0f), 1440);
    EXPECT_EQ(kf::painterly::gaussBlurRadius(4000, 3000, 1.0f) / 4, 360);
    EXPECT_EQ(kf::painterly::gaussBlurRadius(400, 300, 1.0f), 144);
    EXPECT_EQ(kf::painterly::gaussBlurRadius(400, 300, 0.0f), 0);
    EXPECT_EQ(kf::painterly::gaussBlurRadius(400, 300, -1.0f), 0);
    // NaN fails ordinary range comparisons, so it needs its own check here. Like negative
    // strength, it must end as radius 0, not as an undefined integer.
    EXPECT_EQ(kf::painterly::gaussBlurRadius(400, 300, std::nanf("")), 0);
}

TEST_F(PainterlyTest, GaussSmoothBlursAndIsTheSameForAnyVariant) {
    // The base is flat, so the spread measured in the window is the noise alone, and a fall to
    // less than half can only come from blurring.
    Rgb16Image in = kftest::uniformImage(120, 90, 30000, 30000, 30000);
    kftest::addNoise(in, 0.05f, 6);
    MP_Params p = baseParams();
    p.p[0][0] = 0.5f;
    plainLayer(p, 1);
    const Rgb16Image a = runWith(MP_calcPixelGaussSmooth, in, p, 1, true);
    EXPECT_LT(kftest::luminanceSpread(a, 10, 10, 40, 40), 0.5 * kftest::luminanceSpread(in, 10, 10, 40, 40));
    // The first variant repeats the reference run itself, which shows that a second run gives the
    // same image. The other three vary the jobs and the buffering.
    for (const PainterlyVariant& v : kPainterlyVariants) EXPECT_EQ(maxDiff(a, runWith(MP_calcPixelGaussSmooth, in, p, v.jobs, v.inPlace)), 0);
}

TEST_F(PainterlyTest, GaussAuraLeavesTheLevelsRowsInItsBlock) {
    const Rgb16Image in = noisy(64, 48);
    MP_Params p = baseParams();
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.2f;
    plainLayer(p, 3);
    p.p[5][7] = 0.25f;  // a stray cell: cleared by the levels preparation
    // Row 4 is emptied so that the marker at cell 3 is its only content. runWith resets odd shape
    // types only in cells 0, 8, 16 and so on, so a fraction in cell 3 survives until the operator
    // sees it.
    for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p.p[4][i] = 0.0f;
    p.p[4][3] = 0.125f;  // an unprepared value in the geometry row
    MP_Params after;
    int rc = -5;
    // runWith takes the block by value, so the changes the operator makes are visible only through
    // the copy in after.
    runWith(MP_calcPixelGaussAura, in, p, 4, false, &rc, &after);
    ASSERT_EQ(rc, MP_SUCCESS);
    // The aura finishes with a levels step and rewrites the block for it. Row 0 now holds blend
    // type 0 and opacity 100, and the marker 0.125 has moved from geometry row 4 to row 1. The old
    // opacity in row 3 and the stray cell in row 5 are gone.
    EXPECT_EQ(after.p[0][0], 0.0f);
    EXPECT_EQ(after.p[0][1], 100.0f);
    EXPECT_EQ(after.p[1][3], 0.125f);
    EXPECT_EQ(after.p[3][1], 0.0f);
    EXPECT_EQ(after.p[5][7], 0.0f);
    EXPECT_GE(after.lummax, after.lummin);
    EXPECT_GT(after.lummax, 0.0f);
}

// A flat result has equal minimum and maximum: the levels table then uses
// the factor 1 (v / 65535 - lummin), not a division by zero.
TEST_F(PainterlyTest, GaussAuraOnAFlatResultStretchesWithFactorOne) {
    const Rgb16Image in = kftest::uniformImage(32, 24, 40000, 40000, 40000);
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.0f;  // no glow
    p.p[2][0] = 0.0f;  // power 1
    plainLayer(p, 3);
    MP_Params after;
    const Rgb16Image out = runWith(MP_calcPixelGaussAura, in, p, 2, true, nullptr, &after);
    // The expected value is computed from the lummin the run reported, so the test does not depend
    // on how the aura rounds grey. If lummin equals the grey itself, the result is black.
    EXPECT_FLOAT_EQ(after.lummin, after.lummax);
    const float expected = std::clamp(40000.0f / 65535.0f - after.lummin, 0.0f, 1.0f) * 65535.0f;
    EXPECT_NEAR(out.at(5, 5, 0), expected, 2.0f);
    // Compares red in one corner area with blue in another: a flat neutral input must stay flat
    // and neutral.
    EXPECT_EQ(out.at(5, 5, 0), out.at(30, 20, 2));
}

// ------------------------------------------------------------ grain

Rgb16Image grey(int w, int h) { return kftest::uniformImage(w, h, 32768, 32768, 32768); }

// The block for AddGrain: strength in row 0, grain size in row 1, a full curve in row 2 and the
// layer in row 3.
MP_Params addGrainParams(float strength, float size) {
    MP_Params p = baseParams();
    p.p[0][0] = strength;
    p.p[1][0] = size;
    flatGradation(p, 2, 1.0f);
    plainLayer(p, 3);
    return p;
}

// The block for FractalGrain, whose curve and layer sit one row lower than for AddGrain because
// row 2 is the coarseness. The variation is fixed at 0.3, and fractalFinestNoise must be called
// with the same value.
MP_Params fractalParams(float strength, float coarseness) {
    MP_Params p = baseParams();
    p.p[0][0] = strength;
    p.p[1][0] = 0.3f;
    p.p[2][0] = coarseness;
    flatGradation(p, 3, 1.0f);
    plainLayer(p, 4);
    return p;
}

// FractalGrain's noise of its full-size level, as the entry seeds it: job l
// of 8 covers a band of rows and draws from a copy of generator l.
std::vector<int> fractalFinestNoise(int w, int h, float strength, float variation, int levels) {
    // The amplitude is shared among the levels. For strength 0.7 and 50 levels a0 is 25076 and t =
    // 25076 / (7.071 + 1) = 3106. The cap keeps the product formed below within a 32-bit int.
    const int a0 = std::min(int(std::pow(strength, 0.75f) * 32766.0f + 1.0f), 32767);
    const int t = int(float(a0) / (std::pow(float(levels), 0.5f) + 1.0f));
    // The generator starts from a constant and discards a fixed number of draws, so the noise does
    // not depend on the state before the call. Seed, count and order of draws must match the
    // operator exactly, or each later number differs.
    MP_UI_SetRandomSeed(305419896);
    for (int i = 0; i < 17351; ++i) MP_UI_Random();
    uint32_t seeds[8];
    const int reseeds = int(variation * 1000.0f);
    for (int i = 0; i < 8; ++i) {
        // The two draws are separate declarators and so happen from left to right. Writing both
        // calls in one expression would leave their order open and could swap the halves of the
        // seed.
        const int a = MP_UI_Random(), b = MP_UI_Random();
        MP_UI_SetRandomSeedAt(i, (a << 16) + b);
        seeds[i] = uint32_t((a << 16) + b);
        // A variation of 0.3 gives 300 further rounds, in which generator i draws two numbers and
        // is reseeded with them. Only the last pair survives in seeds[i].
        for (int k = 0; k < reseeds; ++k) {
            const int c = MP_UI_RandomAt(i), d = MP_UI_RandomAt(i);
            MP_UI_SetRandomSeedAt(i, (c << 16) + d);
            seeds[i] = uint32_t((c << 16) + d);
        }
    }
    std::vector<int> n(size_t(w) * size_t(h));
    for (int l = 0; l < 8; ++l) {
        uint32_t s = seeds[l];
        // The bands are cut at truncated eighths of the height. For h = 20 they start at rows 0,
        // 2, 5, 7, 10, 12, 15 and 17. There are eight of them whatever the number of jobs, which
        // is why the result does not depend on it.
        for (int y = std::max(0, int(float(l) * 0.125f * float(h))); y < std::min(h, int(float(l + 1) * 0.125f * float(h)));
             ++y)
            for (int x = 0; x < w; ++x) {
                s = s * 214013u + 2531011u;
                // Maps a 15-bit draw to -t .. t - 1. With t = 3106, draw 0 gives -3106 and draw
                // 32767 gives 6211 - 3106 = 3105. There is one draw per pixel, in row order, so
                // skipping a pixel would shift the noise of the rest of the band.
                n[size_t(y) * size_t(w) + size_t(x)] = ((int((s >> 16) & 0x7FFF) * t) >> 14) - t;
            }
    }
    return n;
}

TEST_F(PainterlyTest, GrainIsSeededAndReproducible) {
    const Rgb16Image in = noisy(80, 60);
    // Each case is a name and a self-contained check. The checks that need the shared noisy image
    // capture it by reference, so they must run inside this test.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"AddGrainSameSeedSameGrainOtherSeedOther",
         [&] {
             const MP_Params p = addGrainParams(0.6f, 0.2f);
             // The seed is set before each run so that the runs stand on their own. The second
             // uses another job count and buffering, and the grain must still be identical.
             MP_UI_SetRandomSeed(1234);
             const Rgb16Image a = runWith(MP_calcPixelAddGrain, in, p, 1, true);
             EXPECT_EQ(MP_UI_GetRandomSeed(), 1234);  // read, not advanced
             MP_UI_SetRandomSeed(1234);
             const Rgb16Image b = runWith(MP_calcPixelAddGrain, in, p, 8, false);
             EXPECT_EQ(maxDiff(a, b), 0);
             MP_UI_SetRandomSeed(98765);
             const Rgb16Image c = runWith(MP_calcPixelAddGrain, in, p, 8, true);
             EXPECT_GT(maxDiff(a, c), 100);
         }},
        {"AddGrainAmplitudeCapsAt4000Pixels",
         [] {
             EXPECT_EQ(kf::painterly::addGrainAmplitude(4000, 3000, 1.0f), 32767);
             EXPECT_EQ(kf::painterly::addGrainAmplitude(6000, 10, 1.0f), 32767);
             // The amplitude grows with the longer side up to 4000 pixels: 400 / 4000 * 32767 =
             // 3276.7, expected as 3277. The 6000 x 10 case shows that the longer side decides and
             // that growth stops at the cap.
             EXPECT_EQ(kf::painterly::addGrainAmplitude(400, 300, 1.0f), 3277);
             EXPECT_EQ(kf::painterly::addGrainAmplitude(400, 300, -1.0f), 0);
             for (int y = 0; y < 50; ++y)
                 for (int x = 0; x < 50; ++x) {
                     const int n = kf::painterly::addGrainNoise(x * 977, y * 131, 0xDEADBEEFu, 32767);
                     // The range is lopsided by one: the lowest value is minus the amplitude, the
                     // highest is the amplitude less 1.
                     ASSERT_GE(n, -32767);
                     ASSERT_LE(n, 32766);
                 }
         }},
        {"FractalGrainSmallImageUsesOnlyTheLastLevel",
         [] {
             const Rgb16Image g = grey(20, 20);
             const MP_Params p = fractalParams(0.7f, 1.0f);
             const Rgb16Image out = runWith(MP_calcPixelFractalGrain, g, p, 3, false);
             const std::vector<int> n = fractalFinestNoise(20, 20, 0.7f, 0.3f, 50);
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 20; ++x)
                     ASSERT_EQ(int(out.at(x, y, 0)), 32768 + n[size_t(y) * 20 + size_t(x)]) << x << "," << y;
         }},
        {"FractalGrainBelow16PixelsReturnsTheSource",
         [] {
             const Rgb16Image s = kftest::noisyGradient(15, 15, 0.05f, 3);
             for (const PainterlyVariant& v : kPainterlyVariants)
                 EXPECT_EQ(maxDiff(s, runWith(MP_calcPixelFractalGrain, s, fractalParams(1.0f, 0.3f), v.jobs, v.inPlace)),
                           0);
         }},
        {"FractalGrainRepeatsWhateverTheGeneratorState",
         [&] {
             const MP_Params p = fractalParams(0.5f, 0.2f);
             MP_UI_SetRandomSeed(5);
             const Rgb16Image a = runWith(MP_calcPixelFractalGrain, in, p, 1, true);
             MP_UI_SetRandomSeed(77);
             const Rgb16Image b = runWith(MP_calcPixelFractalGrain, in, p, 8, false);
             EXPECT_EQ(maxDiff(a, b), 0);
             EXPECT_GT(maxDiff(a, in), 100);
         }},
        {"FractalGrainOutOfRangeSettingsStayBounded",
         [&] {
             // Level counts are held to 0..50. The run below puts 1e9 into coarseness and
             // variation together and must still finish with success.
             EXPECT_EQ(kf::painterly::fractalGrainLevels(1e6f), 50);
             EXPECT_EQ(kf::painterly::fractalGrainLevels(-3.0f), 0);
             MP_Params p = fractalParams(0.5f, 1e9f);
             p.p[1][0] = 1e9f;
             int rc = -5;
             runWith(MP_calcPixelFractalGrain, in, p, 4, true, &rc);
             EXPECT_EQ(rc, MP_SUCCESS);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Differences out - in over the three channels of every pixel.
struct GrainStats {
    // The fields describe the grain as a signal: its average shift, its spread, how alike pixels
    // four columns apart are, and how far it follows the brightness of the picture. The last two
    // are correlations, near 0 when unrelated and 1 when fully alike.
    double mean = 0, sd = 0, lag4 = 0, lumCorr = 0;
};
// Pixels whose green lies within `margin` of black or white are left out
// of the mean, spread and correlation: there the clamp, not the grain,
// decides the difference.
GrainStats grainStats(const Rgb16Image& in, const Rgb16Image& out, int margin) {
    const int w = in.width, h = in.height;
    std::vector<double> d(size_t(w) * size_t(h)), l(d.size());
    std::vector<char> use(d.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // The difference is taken from green alone, the same channel that decides below
            // whether a pixel is used.
            d[i] = double(out.at(x, y, 1)) - double(in.at(x, y, 1));
            l[i] = 0.3 * in.at(x, y, 0) + 0.5 * in.at(x, y, 1) + 0.2 * in.at(x, y, 2);
            // With the grain amplitude as margin, adding grain cannot push a used pixel past
            // either end. An amplitude of 1000 admits green from 1000 to 64535.
            use[i] = in.at(x, y, 1) >= margin && in.at(x, y, 1) <= 65535 - margin;
        }
    GrainStats s;
    double ml = 0, n = 0;
    for (size_t i = 0; i < d.size(); ++i)
        if (use[i]) s.mean += d[i], ml += l[i], ++n;
    s.mean /= n;
    ml /= n;
    double vd = 0, vl = 0, cov = 0, c4 = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        if (!use[i]) continue;
        vd += (d[i] - s.mean) * (d[i] - s.mean);
        vl += (l[i] - ml) * (l[i] - ml);
        cov += (d[i] - s.mean) * (l[i] - ml);
    }
    size_t n4 = 0;
    // Stopping at x + 4 < w keeps both pixels of a pair in the same row. Both must be usable, so
    // there are fewer pairs than pixels and they get their own count n4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 4 < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!use[i] || !use[i + 4]) continue;
            c4 += (d[i] - s.mean) * (d[i + 4] - s.mean);
            ++n4;
        }
    s.sd = std::sqrt(vd / n);
    // The mean product of the pairs divided by the variance, so the figure does not change with
    // the strength of the grain and only reflects its size.
    s.lag4 = (c4 / double(n4)) / (vd / n);
    s.lumCorr = cov / std::sqrt(vd * vl);
    return s;
}

TEST_F(PainterlyTest, AddGrainStatisticsOnPhotographs) {
    for (const char* file : {"coffee.png", "astronaut.png"}) {
        SCOPED_TRACE(file);
        const Rgb16Image photo = kftest::skimagePhoto(file);
        if (photo.px.empty()) FAIL() << "python3-skimage photos not installed (the set-up installs python3-skimage)";
        // One call is enough for all runs on this photograph, since AddGrain reads the seed
        // without advancing it. The settings are thus compared on the same random numbers.
        MP_UI_SetRandomSeed(4242);
        double lastSd = 0;
        for (const float strength : {0.2f, 0.5f, 1.0f}) {
            const int margin = kf::painterly::addGrainAmplitude(photo.width, photo.height, strength);
            const GrainStats s = grainStats(photo, runWith(MP_calcPixelAddGrain, photo, addGrainParams(strength, 0.2f), 8, true), margin);
            EXPECT_LT(std::fabs(s.mean), 0.005 * 65535) << strength;
            // Spread must rise strictly from strength to strength. The mean may move by at most
            // 0.005 * 65535 = 328 levels, so stronger grain must not brighten or darken the
            // photograph as a whole.
            EXPECT_GT(s.sd, lastSd) << strength;
            EXPECT_LT(std::fabs(s.lumCorr), 0.05) << strength;
            lastSd = s.sd;
        }
        double lastLag = -1;
        for (const float size : {0.0f, 0.3f, 1.0f}) {
            const int margin = kf::painterly::addGrainAmplitude(photo.width, photo.height, 0.5f);
            const GrainStats s = grainStats(photo, runWith(MP_calcPixelAddGrain, photo, addGrainParams(0.5f, size), 8, true), margin);
            // Larger grains cover neighbouring pixels with similar values, so the correlation at
            // four pixels must rise with each size.
            EXPECT_GT(s.lag4, lastLag) << size;
            lastLag = s.lag4;
        }
    }
}

// ------------------------------------------------------------ smoothing

// 10-90 % rise (in pixels) of the luminance profile of column x over rows
// y0..y1 around its steepest step.
double edgeWidth(const Rgb16Image& img, int x, int y0, int y1) {
    std::vector<double> p;
    for (int y = y0; y <= y1; ++y) p.push_back(0.3 * img.at(x, y, 0) + 0.5 * img.at(x, y, 1) + 0.2 * img.at(x, y, 2));
    const double lo = *std::min_element(p.begin(), p.end()), hi = *std::max_element(p.begin(), p.end());
    const bool rising = p.back() > p.front();
    // Returns the first place where the profile passes the level in the direction of the edge,
    // interpolated between two rows. With a = 100 and b = 300 at i = 4, level 150 gives 4.25. If
    // no row passes the level the result is 0.
    auto crossing = [&](double level) {
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            const double a = p[i], b = p[i + 1];
            if ((rising && a < level && b >= level) || (!rising && a > level && b <= level))
                return double(i) + (level - a) / (b - a);
        }
        return 0.0;
    };
    // A hard step between two adjacent rows gives 0.9 - 0.1 = 0.8 pixels, the smallest width a
    // clean edge can show.
    return std::fabs(crossing(lo + 0.9 * (hi - lo)) - crossing(lo + 0.1 * (hi - lo)));
}

TEST_F(PainterlyTest, ImageSmoothRemovesNoiseAndKeepsTheHelmetEdge) {
    const Rgb16Image clean = kftest::skimagePhoto("astronaut.png");
    if (clean.px.empty()) FAIL() << "python3-skimage photos not installed (the set-up installs python3-skimage)";
    const Rgb16Image noisyPhoto = kftest::gaussianBlurred(clean, 0.01f, 0.03f, 9);
    MP_Params p = baseParams();
    p.p[0][0] = 0.002f;  // radius 1 on the 512 px photo
    p.p[1][0] = 0.3f;
    flatGradation(p, 2, 1.0f);
    plainLayer(p, 3);
    const Rgb16Image out = runWith(MP_calcPixelImageSmooth, noisyPhoto, p, 8, true);
    const double before = kftest::psnr(clean, noisyPhoto), after = kftest::psnr(clean, out);
    // A gain of 3 dB means the mean squared error against the clean photograph is about halved.
    EXPECT_GE(after, before + 3.0) << before << " -> " << after;
    // The white rim of the helmet against the dark backdrop.
    for (const int x : {395, 405, 415}) {
        SCOPED_TRACE(x);
        // The width is compared with the clean photograph, not the noisy one, so the filter is
        // allowed one extra pixel of softness and no more.
        EXPECT_LE(edgeWidth(out, x, 325, 360), edgeWidth(clean, x, 325, 360) + 1.0);
    }
}

// ------------------------------------------------------------ faults

// Radius 1 with a loop step of 3 samples no row for the first image row:
// such pixels keep their colour (fast and full worker).
TEST_F(PainterlyTest, TrioKeepsPixelsWithoutSamples) {
    const Rgb16Image in = noisy(24, 16);
    for (const MP_OperatorEntry e : {MP_calcPixelChannelSmooth, MP_calcPixelImageSmooth, MP_calcPixelVeilingGlare}) {
        for (const float opacity : {100.0f, 60.0f}) {
            MP_Params p = baseParams();
            p.p[0][0] = 0.0f;
            p.loopstep = 3;
            p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.8f;
            flatGradation(p, 2, 1.0f);
            const int layer = e == MP_calcPixelChannelSmooth ? 4 : 3;
            // The layer is written after the strengths because row 3 is a strength for channel
            // smoothing but the layer row for the other two. The earlier 0.8 would otherwise
            // remain there as blend type.
            p.p[layer][0] = 0.0f;
            p.p[layer][1] = opacity;
            const Rgb16Image out = runWith(e, in, p, 2, false);
            for (int x = 0; x < in.width; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(out.at(x, 0, c), in.at(x, 0, c)) << x;
        }
    }
}

// A preset radius or kernel multiplier beyond the 500 of the tables is cut
// to 500: the run equals the run at 500.
TEST_F(PainterlyTest, TrioRadiusIsLimitedTo500) {
    const Rgb16Image in = noisy(48, 40);
    for (const MP_OperatorEntry e : {MP_calcPixelChannelSmooth, MP_calcPixelImageSmooth, MP_calcPixelVeilingGlare}) {
        MP_Params p = baseParams();
        p.p[0][0] = 1.0f;
        p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.6f;
        flatGradation(p, 2, 1.0f);
        p.p[e == MP_calcPixelChannelSmooth ? 4 : 3][1] = 100.0f;
        const Rgb16Image at500 = runWith(e, in, p, 4, true);
        // The multiplier 4 asks for a radius beyond the first run, which already uses the full
        // slider. An exact match shows that both end at the same limit.
        p.unit_kernel_multiplier = 4.0f;
        int rc = -5;
        const Rgb16Image big = runWith(e, in, p, 4, true, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_EQ(maxDiff(at500, big), 0);
    }
}

// The soft operators read their image from the destination; with two
// buffers the source is copied in first, so both ways agree and the source
// stays untouched.
TEST_F(PainterlyTest, SoftOperatorsUseTheSourceWithTwoBuffers) {
    const Rgb16Image in = noisy(64, 48);
    struct Case {
        const char* name;
        MP_OperatorEntry e;
        int spline, layer;
        float p0, p1;
    };
    const Case cases[] = {{"LuminanceContrast", MP_calcPixelLuminanceContrast, 3, 4, 0.7f, 0.3f},
                          {"SoftContour", MP_calcPixelSoftContour, 2, 3, 0.2f, 0.9f},
                          {"SoftRGBContrast", MP_calcPixelSoftRGBContrast, 2, 3, 0.2f, 0.8f},
                          {"SoftBorderlight", MP_calcPixelSoftBorderlight, 6, 7, 0.2f, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MP_Params p = baseParams();
        p.p[0][0] = c.p0;
        p.p[1][0] = c.p1;
        p.p[2][0] = 0.1f;  // border levels / curve power
        p.p[3][0] = 0.9f;
        // Rows 2 to 5 are filled for the border light, which uses them as levels. For the other
        // three operators some of them are curve or layer rows, so flatGradation and plainLayer
        // must come afterwards to overwrite them.
        p.p[4][0] = 0.2f;
        p.p[5][0] = 0.8f;
        flatGradation(p, c.spline, 1.0f);
        plainLayer(p, c.layer);
        // runWith cleans its own copy of the block, but the direct call below does not pass
        // through it. Without this line the two runs could use different geometry.
        clearStrayShapeTypes(c.e, p);
        const Rgb16Image inPlace = runWith(c.e, in, p, 4, true);
        EXPECT_GT(maxDiff(inPlace, in), 200);
        // The direct call is needed to look at the source buffer afterwards, and so the start
        // values that runWith would set must be applied here. The job count differs from the
        // reference on purpose.
        MP_UI_ApplyStartValues(8);
        Rgb16Image src = in, dst(in.width, in.height, 0);
        MP_Params q = p;
        ASSERT_EQ(c.e(unsigned(in.width), unsigned(in.height), src.data(), dst.data(), 6, 6, &q), MP_SUCCESS);
        EXPECT_EQ(maxDiff(src, in), 0);
        EXPECT_EQ(maxDiff(dst, inPlace), 0);
    }
}

TEST_F(PainterlyTest, SoftBorderlightOnOneRowCarriesTheTopLevel) {
    // Top level 0 (brightening), bottom 1 (darkening): a one-row image is
    // brightened.
    const Rgb16Image in = kftest::uniformImage(40, 1, 30000, 30000, 30000);
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = p.p[3][0] = 0.5f;
    p.p[4][0] = 0.0f;
    p.p[5][0] = 1.0f;
    flatGradation(p, 6, 1.0f);
    plainLayer(p, 7);
    const Rgb16Image out = runWith(MP_calcPixelSoftBorderlight, in, p, 2, true);
    // A gain of more than 1000 at the middle column shows that the top level won. If the bottom
    // level were used, the row would get darker.
    EXPECT_GT(out.at(20, 0, 0), 30000 + 1000);
}

// ------------------------------------------------------------ full worker

// An opacity a hair below 100 % selects the full worker; its result must
// match the fast worker's within the rounding of the float path.
TEST_F(PainterlyTest, FullAndFastWorkersAgree) {
    const Rgb16Image in = noisy(72, 56);
    struct Case {
        const char* name;
        MP_OperatorEntry e;
        int spline, layer;
    };
    // A spline of -1 marks an operator without a curve row. The layer number must be right for
    // each entry, because the switch to the full worker is made through the opacity cell of that
    // row.
    const Case cases[] = {{"ChannelSmooth", MP_calcPixelChannelSmooth, -1, 4},
                          {"ImageSmooth", MP_calcPixelImageSmooth, 2, 3},
                          {"VeilingGlare", MP_calcPixelVeilingGlare, 2, 3},
                          {"GaussSmooth", MP_calcPixelGaussSmooth, -1, 1},
                          {"GaussAura", MP_calcPixelGaussAura, -1, 3},
                          {"HSL", MP_calcPixelHSL, 3, 4},
                          {"AdjustHSL", MP_calcPixelAdjustHSL, -1, 5},
                          {"AddGrain", MP_calcPixelAddGrain, 2, 3},
                          {"FractalGrain", MP_calcPixelFractalGrain, 3, 4},
                          {"LuminanceContrast", MP_calcPixelLuminanceContrast, 3, 4},
                          {"SoftContour", MP_calcPixelSoftContour, 2, 3},
                          {"SoftRGBContrast", MP_calcPixelSoftRGBContrast, 2, 3},
                          {"SoftBorderlight", MP_calcPixelSoftBorderlight, 6, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MP_Params p = baseParams();
        for (int r = 0; r < 3; ++r) p.p[r][0] = 0.3f + 0.1f * float(r);
        p.p[2][1] = 0.4f;
        // Comes after the general values, since for several operators the curve sits in row 2,
        // which the loop above has just filled.
        if (c.spline >= 0) flatGradation(p, c.spline, 0.8f);
        if (c.e == MP_calcPixelAdjustHSL) p.p[4][2] = 0.8f, p.p[4][3] = 0.3f, p.p[4][4] = 0.2f;  // key colour
        plainLayer(p, c.layer);
        // Set again before the second run, so that both workers of the grain operators start from
        // the same generator state. Otherwise the difference would measure the seed and not the
        // worker.
        MP_UI_SetRandomSeed(99);
        const Rgb16Image fast = runWith(c.e, in, p, 4, false);
        EXPECT_GT(maxDiff(fast, in), 0);
        // Leaves a share of one millionth to the source, at most 0.07 of a level, so the change of
        // opacity itself cannot explain a difference of 2.
        p.p[c.layer][1] = 99.9999f;
        MP_UI_SetRandomSeed(99);
        const Rgb16Image full = runWith(c.e, in, p, 4, false);
        EXPECT_LE(maxDiff(fast, full), 2);
    }
}

// ------------------------------------------------------------ shared workers

TEST_F(PainterlyTest, NamedComposeWorkersAndLuminancePaintMatchTheirGeneralForms) {
    const Rgb16Image src = noisy(20, 10), eff = kftest::noisyGradient(20, 10, 0.1f, 4);
    MP_Params p = baseParams();
    for (const auto& [worker, row] : {std::pair<MP_TaskFunc, int>{MP_MT_FinalComposeRow4b, 4},
                                      {MP_MT_FinalComposeRow6b, 6}, {MP_MT_FinalComposeRow7b, 7}}) {
        Rgb16Image a(20, 10), b(20, 10);
        MP_EffectArgs args;
        args.sizex = 20;
        args.sizey = 10;
        args.opacity = 0.6f;
        args.blendtype = 3;
        args.source = const_cast<uint16_t*>(src.data());
        args.effect = const_cast<uint16_t*>(eff.data());
        // The job holds a pointer to args, so changing args.dest between the two calls redirects
        // the second one without rebuilding the job. Rows 0 to 10 cover the image, and both calls
        // run directly on this thread.
        TaskFuncParams job;
        job.y0 = 0;
        job.y1 = 10;
        job.params = &p;
        job.args = &args;
        args.dest = a.data();
        worker(job);
        args.dest = b.data();
        MP_FinalComposeRows(job, row);
        EXPECT_EQ(maxDiff(a, b), 0) << row;
        // Each worker must also change something, because two calls that both left a copy of the
        // source would agree as well.
        EXPECT_GT(maxDiff(a, src), 0);
    }
    // A luminance plane has one value per pixel, here 20 * 10 = 200. The paint worker fills it in
    // one direct call and the core through its own run, and both must give identical values.
    std::vector<uint16_t> viaPaint(200), viaCore(200);
    MP_EffectArgs args;
    args.sizex = 20;
    args.source = const_cast<uint16_t*>(src.data());
    args.luminance = viaPaint.data();
    TaskFuncParams job;
    job.y0 = 0;
    job.y1 = 10;
    job.params = &p;
    job.args = &args;
    MP_MT_CalcLuminancePlanePaint(job);
    MP_MT_RunLuminancePlane(20, 10, src.data(), viaCore.data(), &p);
    EXPECT_EQ(viaPaint, viaCore);
}

}  // namespace
