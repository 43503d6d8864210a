// Focus: the sharp centre, the fall-off of sharpness with distance, the
// radius limit and the pixels a too coarse sampling grid leaves without
// samples.
#include <gtest/gtest.h>

#include "../painterly/painterly_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/painterly/painterly_entries.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::plainLayer;
using kftest::painterly::runWith;

namespace {

class FocusTest : public CoreTest {};

MP_Params focusParams(float radius, float size, float cx = 0.5f, float cy = 0.5f) {
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = size;
    p.p[2][0] = cx;
    p.p[2][1] = cy;
    plainLayer(p, 3);
    return p;
}

TEST_F(FocusTest, CentreStaysSharpAndSharpnessFallsWithDistance) {
    const Rgb16Image clean = kftest::makeGradient(100, 80);
    const Rgb16Image in = kftest::noisyGradient(100, 80, 0.08f, 21);
    const MP_Params p = focusParams(0.02f, 1.0f);
    Rgb16Image first;
    for (const int jobs : {1, 8})
        for (const bool inPlace : {true, false}) {
            const Rgb16Image out = runWith(MP_calcPixelFocus, in, p, jobs, inPlace);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(out.at(50, 40, c), in.at(50, 40, c));
            if (first.px.empty())
                first = out;
            else
                EXPECT_EQ(maxDiff(first, out), 0);
        }
    // A small sharp area: the noise is smoothed over most of the image.
    const Rgb16Image soft = runWith(MP_calcPixelFocus, in, focusParams(0.02f, 0.2f), 8, true);
    EXPECT_GT(kftest::psnr(clean, soft), kftest::psnr(clean, in) + 2.0);

    // With the full sharp area a pixel one shorter side from the centre keeps
    // 64 % of its own colour.
    const float dz = kf::light::focusViewHeight(1.0f);
    EXPECT_FLOAT_EQ(dz, 2.0f);
    EXPECT_FLOAT_EQ(kf::light::focusAlpha(250, 50, 300, 100, 0.5f, 0.5f, dz), 0.64f);
    EXPECT_FLOAT_EQ(kf::light::focusAlpha(150, 50, 300, 100, 0.5f, 0.5f, dz), 1.0f);
    EXPECT_NEAR(kf::light::focusViewHeight(0.0f), 0.01f, 1e-6);
    // The centre is not clamped: outside the image every pixel is blurred.
    EXPECT_LT(kf::light::focusAlpha(50, 50, 100, 100, 10.0f, 0.5f, dz), 0.01f);
}

// A large smoothing run before Focus leaves nothing in the shared tables
// that Focus reads.
TEST_F(FocusTest, ResultDoesNotDependOnAnEarlierWideRun) {
    const Rgb16Image in = kftest::noisyGradient(90, 70, 0.06f, 5);
    const MP_Params p = focusParams(0.01f, 0.3f, 0.2f, 0.7f);
    const Rgb16Image alone = runWith(MP_calcPixelFocus, in, p, 4, false);
    MP_Params wide = baseParams();
    wide.p[0][0] = 1.0f;
    wide.p[1][0] = 0.5f;
    kftest::flatGradation(wide, 2, 1.0f);
    plainLayer(wide, 3);
    runWith(MP_calcPixelImageSmooth, in, wide, 4, true);
    EXPECT_EQ(maxDiff(alone, runWith(MP_calcPixelFocus, in, p, 4, false)), 0);
}

// A kernel multiplier of 4 asks for radius 2000: cut to 500, the same run.
TEST_F(FocusTest, RadiusIsLimitedTo500) {
    const Rgb16Image in = kftest::noisyGradient(60, 50, 0.06f, 8);
    MP_Params p = focusParams(1.0f, 0.0f);
    const Rgb16Image at500 = runWith(MP_calcPixelFocus, in, p, 4, true);
    p.unit_kernel_multiplier = 4.0f;
    int rc = -5;
    const Rgb16Image big = runWith(MP_calcPixelFocus, in, p, 4, true, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(maxDiff(at500, big), 0);
    EXPECT_GT(maxDiff(at500, in), 0);
}

// A one-pixel-wide image with a loop step of 5 gives its pixels no samples: they keep
// their colour.
TEST_F(FocusTest, PixelsWithoutSamplesKeepTheirColour) {
    const Rgb16Image in = kftest::noisyGradient(1, 12, 0.1f, 2);
    MP_Params p = focusParams(0.0f, 0.0f, 5.0f, 5.0f);
    p.loopstep = 5;
    for (const float opacity : {100.0f, 50.0f}) {
        p.p[3][1] = opacity;
        EXPECT_EQ(maxDiff(in, runWith(MP_calcPixelFocus, in, p, 2, false)), 0) << opacity;
    }
}

}  // namespace
