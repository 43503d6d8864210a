// The levels and exposure operators on real photographs ("coffee.png" and
// "astronaut.png" of python3-skimage, CC0 / public domain, read where the
// package installs them): a squeezed copy comes back from the automatic
// black and white point like a plain min/max stretch, an exposure step up
// and down returns the photo, and the light-and-shadow operator lifts the
// shadows while the highlights stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"

using kftest::Rgb16Image;

namespace {

// Fixture for tests that run once per photo: the parameter is the file name, and photo() loads it
// afresh, so no test sees pixels changed by another.
class ColorPhoto : public CoreTest, public testing::WithParamInterface<const char*> {
protected:
    Rgb16Image photo() {
        Rgb16Image img = kftest::skimagePhoto(GetParam());
        return img;
    }
};

MP_Params block() {
    MP_Params p;
    MP_InitParams(&p);
    return p;
}

TEST_P(ColorPhoto, AutomaticPointsUndoASqueeze) {
    const Rgb16Image orig = photo();
    // A missing photo arrives as an empty buffer. FAIL also returns from the test here, before the
    // minimum and maximum of an empty range would be dereferenced.
    if (orig.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    Rgb16Image squeezed = orig;
    // Maps 0..65535 onto about 13107..45875, so both ends of the range are left unused.
    for (uint16_t& v : squeezed.px) v = uint16_t(std::lround((0.2 + 0.5 * (v / 65535.0)) * 65535.0));
    // One minimum and one maximum over all three channels together. Both are iterators into
    // squeezed.px and are read again after the operator has run, so squeezed must not be resized
    // or altered until then.
    const auto [mn, mx] = std::minmax_element(squeezed.px.begin(), squeezed.px.end());
    MP_Params p = block();
    p.p[KF_CO_AUTOBW_LAYER_ROW][1] = 100.0f;
    p.lummin = float(*mn) / 65535.0f;
    p.lummax = float(*mx) / 65535.0f;
    Rgb16Image out(orig.width, orig.height);
    ASSERT_EQ(MP_calcPixelautomaticbwpoint(unsigned(orig.width), unsigned(orig.height), squeezed.data(), out.data(), 6,
                                           6, &p),
              MP_SUCCESS);
    // The stretch written out: (v - min) / (max - min), full range.
    int worst = 0;
    for (size_t i = 0; i < out.px.size(); ++i) {
        // The expected value comes from the squeezed levels, not from orig, so the rounding lost
        // in the squeeze does not count against the tolerance of 2.
        const double s = double(squeezed.px[i] - *mn) / double(*mx - *mn) * 65535.0;
        worst = std::max(worst, int(std::lround(std::fabs(s - out.px[i]))));
    }
    EXPECT_LE(worst, 2);
}

TEST_P(ColorPhoto, ExposureUpAndDownReturnsThePhoto) {
    const Rgb16Image orig = photo();
    if (orig.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    Rgb16Image img = orig;
    MP_Params up = block();
    up.p[0][0] = 0.5f;
    up.p[1][0] = 0.65f;
    MP_Params down = block();
    down.p[0][0] = 0.65f;
    down.p[1][0] = 0.5f;
    const unsigned w = unsigned(img.width), h = unsigned(img.height);
    // Source and destination are the same buffer, so the second call starts from the rounded
    // 16-bit result of the first.
    ASSERT_EQ(MP_calcPixelReExposePicture(w, h, img.data(), img.data(), 6, 6, &up), MP_SUCCESS);
    // Without this check an operator that did nothing would pass the round trip.
    EXPECT_GT(kftest::maxDiff(img, orig), 1000) << "the step must change the photo";
    ASSERT_EQ(MP_calcPixelReExposePicture(w, h, img.data(), img.data(), 6, 6, &down), MP_SUCCESS);
    // With a peak of 65535, 45 dB allows an RMS error of about 369 levels.
    EXPECT_GT(kftest::psnr(img, orig), 45.0);
}

// The entries of pixels count whole pixels, so entry i starts at px[i * 3]. The list must not be
// empty, as the sum is divided by its size.
double meanLuminance(const Rgb16Image& img, const std::vector<size_t>& pixels) {
    double s = 0.0;
    for (size_t i : pixels) s += 0.3 * img.px[i * 3] + 0.5 * img.px[i * 3 + 1] + 0.2 * img.px[i * 3 + 2];
    return s / double(pixels.size());
}

TEST_P(ColorPhoto, LightShadowLiftsShadowsAndKeepsHighlights) {
    const Rgb16Image orig = photo();
    if (orig.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    const size_t n = size_t(orig.width) * size_t(orig.height);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    auto lum = [&](size_t i) { return 0.3 * orig.px[i * 3] + 0.5 * orig.px[i * 3 + 1] + 0.2 * orig.px[i * 3 + 2]; };
    // Ranks pixel indices by the original's luminance. Both pictures are then measured at the same
    // positions, even if the operator changes the ranking.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lum(a) < lum(b); });
    // The darkest tenth, rounded down: 240000 pixels give 24000.
    const std::vector<size_t> darkest(order.begin(), order.begin() + ptrdiff_t(n / 10));
    const std::vector<size_t> brightest(order.end() - ptrdiff_t(n / 10), order.end());

    MP_Params p = block();
    p.p[0][0] = 1.0f;   // no ceiling
    p.p[1][0] = 0.0f;   // no floor
    p.p[2][0] = 0.5f;   // highlights straight
    p.p[3][0] = 0.7f;   // shadows lifted
    p.p[KF_CO_LIGHTSHADOW_LAYER_ROW][1] = 100.0f;
    Rgb16Image out(orig.width, orig.height);
    // The entry takes a non-const source pointer. The test relies on orig staying unchanged, since
    // its means are taken afterwards.
    ASSERT_EQ(MP_calcPixelLightShadow(unsigned(orig.width), unsigned(orig.height), const_cast<uint16_t*>(orig.data()),
                                      out.data(), 6, 6, &p),
              MP_SUCCESS);
    const double dark0 = meanLuminance(orig, darkest), dark1 = meanLuminance(out, darkest);
    const double bright0 = meanLuminance(orig, brightest), bright1 = meanLuminance(out, brightest);
    EXPECT_GT(dark1, dark0 * 1.2) << dark0 << " -> " << dark1;
    EXPECT_NEAR(bright1 / bright0, 1.0, 0.01) << bright0 << " -> " << bright1;
}

INSTANTIATE_TEST_SUITE_P(Photos, ColorPhoto, testing::Values("coffee.png", "astronaut.png"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Cuts the name at the first dot, "coffee.png" to "coffee", because
                             // GoogleTest does not accept dots in test names.
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
