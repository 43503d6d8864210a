// Basic tone tools: identity at the middle settings, the direction of each
// tone value, monotone grey ramps, in-place runs and the layer step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "operators/sharpen/sharpen_entries.h"

using kftest::Rgb16Image;

namespace {

// Builds the block from clear() instead of the usual initialiser, so the luminance weights, the
// preview scale, the gradation and the opacity have to be set here. Rows 0 to 2 are the tone
// values with 0.5 as the middle, row 3 the gradation and row 4 the layer step.
MP_Params toneBlock(float brightness, float contrast, float gamma) {
    MP_Params p;
    p.clear();
    p.lumr = 0.3f;
    p.lumg = 0.59f;
    p.lumb = 0.11f;
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = brightness;
    p.p[1][0] = contrast;
    p.p[2][0] = gamma;
    for (int k = 0; k < 6; ++k) {
        p.p[3][2 * k] = 0.2f * float(k);
        p.p[3][2 * k + 1] = 1.0f;  // flat gradation: full effect everywhere
    }
    p.p[4][1] = 100.0f;
    return p;
}

// Works on copies of the image and the block because the entry takes both through non-const
// pointers. The return code is checked with EXPECT, since ASSERT cannot be used in a function that
// returns a value.
Rgb16Image runTools(const Rgb16Image& src, MP_Params p) {
    Rgb16Image out(src.width, src.height);
    Rgb16Image in = src;
    EXPECT_EQ(MP_calcPixelBasicTools(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p), 0);
    return out;
}

double mean(const Rgb16Image& img) {
    double s = 0;
    for (uint16_t v : img.px) s += v;
    return s / double(img.px.size());
}
// Standard deviation over the samples of all three channels together, the measure for contrast.
// Like mean, it divides by the sample count and needs an image that is not empty.
double spread(const Rgb16Image& img) {
    const double m = mean(img);
    double s = 0;
    for (uint16_t v : img.px) s += (v - m) * (v - m);
    return std::sqrt(s / double(img.px.size()));
}

class BasicTools : public CoreTest {};

TEST_F(BasicTools, MiddleSettingsAreTheIdentity) {
    const Rgb16Image src = kftest::noisyGradient(97, 61, 0.05f, 3);
    EXPECT_LE(kftest::maxDiff(runTools(src, toneBlock(0.5f, 0.5f, 0.5f)), src), 1);
}

TEST_F(BasicTools, EachToneValueMovesTheImageItsWay) {
    const Rgb16Image src = kftest::makeGradient(128, 64);
    const double m0 = mean(src), s0 = spread(src);
    // Asks for a shift of at least 0.135 of full scale, about 8847 levels, for a step of 0.2 in
    // brightness. The next line wants the same downwards.
    EXPECT_GT(mean(runTools(src, toneBlock(0.7f, 0.5f, 0.5f))), m0 + 0.15 * 65535 * 0.9);
    EXPECT_LT(mean(runTools(src, toneBlock(0.3f, 0.5f, 0.5f))), m0 - 0.15 * 65535 * 0.9);
    EXPECT_GT(spread(runTools(src, toneBlock(0.5f, 0.7f, 0.5f))), s0 * 1.2);
    EXPECT_LT(spread(runTools(src, toneBlock(0.5f, 0.3f, 0.5f))), s0 * 0.8);
    // Gamma 0.75: exponent about 0.5, mid-grey rises towards 0.71.
    const Rgb16Image grey = kftest::uniformImage(8, 8, 32768, 32768, 32768);
    const Rgb16Image lifted = runTools(grey, toneBlock(0.5f, 0.5f, 0.75f));
    EXPECT_NEAR(lifted.at(3, 3, 1) / 65535.0, std::sqrt(0.5), 0.01);
    const Rgb16Image lowered = runTools(grey, toneBlock(0.5f, 0.5f, 0.25f));
    EXPECT_LT(lowered.at(3, 3, 1), 32768 - 8000);
}

TEST_F(BasicTools, GreyRampStaysMonotoneForAnyContrast) {
    Rgb16Image ramp(1024, 1);
    // The step of 64 ends at 1023 * 64 = 65472, so the ramp covers almost the whole range without
    // wrapping in 16 bits.
    for (int x = 0; x < 1024; ++x) ramp.at(x, 0, 0) = ramp.at(x, 0, 1) = ramp.at(x, 0, 2) = uint16_t(x * 64);
    for (float b : {0.0f, 0.3f, 0.5f, 0.9f})
        for (float c : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
            for (float g : {0.1f, 0.5f, 0.9f}) {
                const Rgb16Image out = runTools(ramp, toneBlock(b, c, g));
                for (int x = 1; x < 1024; ++x)
                    ASSERT_GE(out.at(x, 0, 0), out.at(x - 1, 0, 0)) << b << " " << c << " " << g << " at " << x;
            }
}

TEST_F(BasicTools, InPlaceEqualsTwoBuffersOnEveryPath) {
    const Rgb16Image src = kftest::noisyGradient(83, 57, 0.04f, 9);
    // Three blocks for three ways through the operator: a flat gradation, a bell-shaped one that
    // weights by tone, and a layer step with method 3 at 60 percent.
    MP_Params flat = toneBlock(0.62f, 0.71f, 0.6f);
    MP_Params weighted = flat;
    const float bell[12] = {0.0f, 0.0f, 0.2f, 0.8f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 0.8f, 1.0f, 0.0f};
    for (int i = 0; i < 12; ++i) weighted.p[3][i] = bell[i];
    MP_Params blended = flat;
    blended.p[4][0] = 3.0f;
    blended.p[4][1] = 60.0f;
    for (MP_Params p : {flat, weighted, blended}) {
        const Rgb16Image two = runTools(src, p);
        Rgb16Image one = src;
        MP_Params q = p;
        // Source and destination are the same buffer. A fresh copy of the block is passed so that
        // both runs start from equal settings.
        EXPECT_EQ(MP_calcPixelBasicTools(83, 57, one.data(), one.data(), 6, 6, &q), 0);
        EXPECT_EQ(one.px, two.px);
    }
    // The table path and the per-pixel path give the same numbers.
    MP_Params almostFlat = flat;
    almostFlat.p[3][1] = 0.99999f;  // not exactly flat: per pixel
    EXPECT_LE(kftest::maxDiff(runTools(src, flat), runTools(src, almostFlat)), 1);
}

TEST_F(BasicTools, GradationAndOpacityWeightTheChange) {
    const Rgb16Image src = kftest::makeGradient(64, 64);
    const Rgb16Image full = runTools(src, toneBlock(0.8f, 0.5f, 0.5f));
    MP_Params half = toneBlock(0.8f, 0.5f, 0.5f);
    half.p[4][1] = 50.0f;
    const Rgb16Image mixed = runTools(src, half);
    for (int x = 0; x < 64; x += 7) {
        // At 50 percent opacity the result is the average of the source and the full effect. The
        // tolerance of 2 covers the rounding of both runs.
        const int expect = (src.at(x, 20, 0) + full.at(x, 20, 0)) / 2;
        EXPECT_NEAR(mixed.at(x, 20, 0), expect, 2);
    }
    MP_Params none = toneBlock(0.8f, 0.5f, 0.5f);
    // Setting the y value of all six points to 0 gives the effect no weight at any tone, so the
    // source must come back although the brightness is far from neutral.
    for (int k = 0; k < 6; ++k) none.p[3][2 * k + 1] = 0.0f;
    EXPECT_LE(kftest::maxDiff(runTools(src, none), src), 1);
}

}  // namespace
