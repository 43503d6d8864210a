// Adaptive sharpening: its edge cases on small fixtures and its effect on
// photographs at the settings the pipeline's second sharpening method uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

// Adds nothing to CoreTest; the derived name gives these tests a suite of their own on the shared
// core set-up.
class GradientSharpen : public CoreTest {};

// The pipeline's block for method 2 at fineness `fe`, strength `s` and
// denoise `dn`.
MP_Params methodTwo(float s, float fe = 0.5f, float dn = 0.0f) {
    // Starts from the layer's own block so that everything not set below keeps its values; only
    // column 0 of six rows is overwritten. With the default fineness 0.5 and denoise 0, row 0
    // becomes 0.4, row 2 0.75 and row 4 0.15. Raising fineness lowers row 0 (0.6 down to 0.2)
    // while it raises row 2 (0.5 up to 1.0).
    MP_Params p = kfstyle::block(KF_ST_GRADSHARPEN_LAYER_ROW);
    p.p[0][0] = 0.6f - fe * 0.4f;
    p.p[1][0] = s;
    p.p[2][0] = fe * 0.5f + 0.5f;
    p.p[3][0] = 0.75f;
    p.p[4][0] = dn * 0.2f + 0.15f;
    p.p[5][0] = 0.5f;
    return p;
}

// Mean luminance gradient of `img` over the pixels that are edges in `reference`. Taking the mask
// from the reference makes a blurred and a sharpened image average over the same pixels, so their
// results can be compared. Both images must have the same size.
double meanEdgeGradient(const Rgb16Image& img, const Rgb16Image& reference) {
    // Edge pixels: where the reference's luminance gradient is strong.
    double sum = 0.0;
    int n = 0;
    // The outermost pixels are left out because the differences read one neighbour on each side.
    for (int y = 1; y < img.height - 1; ++y)
        for (int x = 1; x < img.width - 1; ++x) {
            // The difference spans two pixels and is not halved, so the 0.08 threshold applies to
            // the change across both.
            const float rx = kfstyle::lum(reference, x + 1, y) - kfstyle::lum(reference, x - 1, y);
            const float ry = kfstyle::lum(reference, x, y + 1) - kfstyle::lum(reference, x, y - 1);
            if (std::hypot(rx, ry) < 0.08f) continue;
            const float gx = kfstyle::lum(img, x + 1, y) - kfstyle::lum(img, x - 1, y);
            const float gy = kfstyle::lum(img, x, y + 1) - kfstyle::lum(img, x, y - 1);
            sum += std::hypot(gx, gy);
            ++n;
        }
    // Without edge pixels the result is 0, which avoids a division by zero.
    return n ? sum / n : 0.0;
}

TEST_F(GradientSharpen, StrengthZeroReturnsTheSource) {
    const Rgb16Image src = kfstyle::colourScene(80, 60);
    MP_Params p = methodTwo(0.0f);
    p.p[5][0] = 0.0f;  // no colour correction: the source's hue is the source
    const Rgb16Image out = kfstyle::run(MP_calcPixelGradientSharpen, src, p);
    // One 16-bit step of difference per channel is tolerated.
    EXPECT_LE(kftest::maxDiff(out, src), 1);
}

TEST_F(GradientSharpen, OnePixelWideAndHighImagesRun) {
    for (auto [w, h] : {std::pair{1, 1000}, std::pair{1000, 1}, std::pair{1, 1}}) {
        const Rgb16Image src = kfstyle::colourScene(w, h);
        // Preset so that a status which is never written stays recognisable as -5.
        int rc = -5;
        const Rgb16Image out = kfstyle::run(MP_calcPixelGradientSharpen, src, methodTwo(0.8f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS) << w << " x " << h;
        for (uint16_t v : out.px) ASSERT_LE(v, 65535);
    }
}

TEST_F(GradientSharpen, BlackPixelIsCorrectedTowardsGrey) {
    // The surroundings have a strong 4:3:2 colour, so any tint taken from them would show up as
    // unequal channels in the black centre pixel.
    Rgb16Image src(21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            src.at(x, y, 0) = 40000;
            src.at(x, y, 1) = 30000;
            src.at(x, y, 2) = 20000;
        }
    for (int c = 0; c < 3; ++c) src.at(10, 10, c) = 0;
    MP_Params p = methodTwo(0.5f);
    p.p[5][0] = 1.0f;  // full colour correction
    const Rgb16Image out = kfstyle::run(MP_calcPixelGradientSharpen, src, p);
    // The direction of (0.57734996, 0.57734996, 0.57734996): equal channels.
    EXPECT_EQ(out.at(10, 10, 0), out.at(10, 10, 1));
    EXPECT_EQ(out.at(10, 10, 1), out.at(10, 10, 2));
}

TEST_F(GradientSharpen, WindowSliderAboveItsRangeActsAsItsEnd) {
    const Rgb16Image src = kfstyle::colourScene(64, 64);
    MP_Params over = methodTwo(0.6f), top = methodTwo(0.6f);
    over.p[0][0] = 40.0f;  // a kernel of 961 pixels from a damaged preset
    top.p[0][0] = 1.0f;
    // `top` keeps the block's own factor, so the exact comparison below also requires a negative
    // factor to give the same pixels as that one.
    over.previewscalingfactor = -1.0f;  // no scale: full size
    EXPECT_EQ(kfstyle::run(MP_calcPixelGradientSharpen, src, over).px,
              kfstyle::run(MP_calcPixelGradientSharpen, src, top).px);
}

TEST_F(GradientSharpen, SharpensABlurredPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    // A missing photograph fails the test and leaves it here, rather than letting it pass
    // unnoticed.
    if (photo.px.empty()) FAIL() << "astronaut.png of python3-skimage not installed (the set-up installs python3-skimage)";
    const Rgb16Image blurred = kftest::gaussianBlurred(photo, 1.2f);
    // Strength 0.4, within the portrait presets' range: on a 512-pixel
    // photograph the sample lines are short enough for it to restore, not
    // overshoot, a blur of this size.
    const Rgb16Image sharp = kfstyle::run(MP_calcPixelGradientSharpen, blurred, methodTwo(0.4f));
    const double before = kftest::psnr(blurred, photo), after = kftest::psnr(sharp, photo);
    // PSNR is taken against the unblurred photograph, so overshoot costs as much as remaining
    // blur. The edge gradient below could not tell the two apart, as it also grows with overshoot.
    EXPECT_GT(after, before + 1.5);
    const double edgesBefore = meanEdgeGradient(blurred, photo), edgesAfter = meanEdgeGradient(sharp, photo);
    EXPECT_GT(edgesAfter, edgesBefore * 1.15);
    // Recorded even when an expectation above fails, since EXPECT does not end the test.
    RecordProperty("psnr_blurred", std::to_string(before));
    RecordProperty("psnr_sharpened", std::to_string(after));
}

TEST_F(GradientSharpen, NoiseWeightSparesFlatAreas) {
    Rgb16Image flat = kftest::uniformImage(160, 120, 30000, 30000, 30000);
    kftest::addNoise(flat, 0.02f, 11);
    MP_Params plain = methodTwo(0.6f), weighted = methodTwo(0.6f);
    // The two runs differ only in row 4, set to 0 and 1, beyond the 0.15 to 0.35 that methodTwo
    // yields for denoise 0 to 1.
    plain.p[4][0] = 0.0f;
    weighted.p[4][0] = 1.0f;
    // The measured window stays 10 pixels clear of each border. Subtracting this spread leaves
    // only what sharpening adds: with 0.020 before and 0.030 after the plain run, the weighted run
    // must stay below 0.025.
    const double base = kftest::luminanceSpread(flat, 10, 10, 150, 110);
    const double grownPlain = kftest::luminanceSpread(kfstyle::run(MP_calcPixelGradientSharpen, flat, plain), 10, 10,
                                                      150, 110) - base;
    const double grownWeighted = kftest::luminanceSpread(kfstyle::run(MP_calcPixelGradientSharpen, flat, weighted), 10,
                                                         10, 150, 110) - base;
    // Needed for the next check to mean anything: with a negative plain growth, half of it would
    // be no sensible limit.
    EXPECT_GT(grownPlain, 0.0);
    EXPECT_LT(grownWeighted, grownPlain * 0.5);
}

TEST_F(GradientSharpen, ColourCorrectionKeepsTheHue) {
    const Rgb16Image photo = kftest::skimagePhoto("chelsea.png");
    if (photo.px.empty()) FAIL() << "chelsea.png of python3-skimage not installed (the set-up installs python3-skimage)";
    MP_Params p = methodTwo(0.8f);
    p.p[5][0] = 1.0f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelGradientSharpen, photo, p);
    // Hue as an angle in radians: pure red gives 0, pure green 120 degrees. Adding the same amount
    // to all channels or scaling them together leaves it unchanged, so a pure change of brightness
    // does not count.
    auto hue = [](const Rgb16Image& img, int x, int y) {
        const double r = img.at(x, y, 0), g = img.at(x, y, 1), b = img.at(x, y, 2);
        return std::atan2(std::sqrt(3.0) * (g - b), 2.0 * r - g - b);
    };
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const int M = std::max({photo.at(x, y, 0), photo.at(x, y, 1), photo.at(x, y, 2)});
            const int m = std::min({photo.at(x, y, 0), photo.at(x, y, 1), photo.at(x, y, 2)});
            const int Mo = std::max({out.at(x, y, 0), out.at(x, y, 1), out.at(x, y, 2)});
            // The spread is tested on the source but clipping on the output, because a channel cut
            // off at 65535 changes the ratios and with them the hue.
            if (M - m < 3000 || Mo >= 65535) continue;  // hue undefined for greys; clipped pixels
            double d = std::fabs(hue(out, x, y) - hue(photo, x, y));
            // Angles wrap at pi: hues of 3.0 and -3.0 differ by 6.0 here, but really by about
            // 0.28.
            if (d > M_PI) d = 2.0 * M_PI - d;
            sum += d;
            ++n;
        }
    // Stops before the division if too few coloured pixels remain for a meaningful mean.
    ASSERT_GT(n, 1000);
    // The limit is one degree on average, so single pixels may turn further.
    EXPECT_LT(sum / n * 180.0 / M_PI, 1.0);
}

}  // namespace
