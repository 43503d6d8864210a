// Kernel sharpening on a real photograph blurred by a known Gaussian: the
// rows the sharpening chain passes for its "fine shake" preset, which the
// automatic sharpening picks for blurs of 1 to 2 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "operators/sharpen/sharpen.h"
#include "core/mp_params.h"

using kftest::Rgb16Image;

namespace {

Rgb16Image blurred(const Rgb16Image& src, float sigma, float noise = 0.0f) {
    return kftest::gaussianBlurred(src, sigma, noise);
}

// The chain's rows for the "fine shake" preset: radius 0.25, correction
// 0.7, fineness 0.9 and quality 0.5 (both * 0.667), artefact suppression
// 0.75, noise 0.4 * 0.5 + 0.25.
MP_Params fineShakeRows() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.25f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 0.9f * 0.667f;
    p.p[4][0] = 0.5f * 0.667f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = 0.45f;
    p.p[7][1] = 100.0f;
    return p;
}

Rgb16Image sharpened(const Rgb16Image& in, MP_Params p) {
    Rgb16Image src = in, out(in.width, in.height);
    EXPECT_EQ(MP_calcPixelKernelSharpen(unsigned(in.width), unsigned(in.height), src.data(), out.data(), 6, 6, &p), 0);
    return out;
}

// Mean squared error of the chroma (channel minus the mean of the three)
// against the original, away from the border.
double chromaError(const Rgb16Image& a, const Rgb16Image& ref) {
    double s = 0.0;
    size_t n = 0;
    for (int y = 8; y < a.height - 8; ++y)
        for (int x = 8; x < a.width - 8; ++x) {
            const double la = (a.at(x, y, 0) + a.at(x, y, 1) + a.at(x, y, 2)) / 3.0;
            const double lr = (ref.at(x, y, 0) + ref.at(x, y, 1) + ref.at(x, y, 2)) / 3.0;
            for (int c : {0, 2}) {
                const double d = (a.at(x, y, c) - la) - (ref.at(x, y, c) - lr);
                s += d * d;
                ++n;
            }
        }
    return s / double(n);
}

class KernelSharpenPhotoTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        photo = kftest::photoCrop();
        if (photo.width == 0) GTEST_FAIL() << "no photograph";
    }
    Rgb16Image photo;
};

}  // namespace

// The preset restores a 1.5-pixel blur, and leaves a 1-pixel blur better
// than it came although its PSF (1.45 pixels) is wider than that blur: the
// PSF is held to the blur the image shows.
TEST_F(KernelSharpenPhotoTest, FineShakePresetRestoresAndDoesNotOvercorrect) {
    struct Case {
        float sigma;
        double minGain;  // dB over the blurred input
    };
    for (const Case c : {Case{1.5f, 2.0}, Case{1.0f, 2.0}}) {
        SCOPED_TRACE(c.sigma);
        const Rgb16Image in = blurred(photo, c.sigma);
        const Rgb16Image out = sharpened(in, fineShakeRows());
        EXPECT_GT(kftest::psnr(out, photo), kftest::psnr(in, photo) + c.minGain);
    }
}

// Colour edges are blurred as much as the luminance; the deconvolution of
// the chroma restores most of what the blur took (a luminance-only
// correction leaves the chroma error as it was).
TEST_F(KernelSharpenPhotoTest, RestoresColourDetail) {
    const Rgb16Image in = blurred(photo, 1.5f);
    const Rgb16Image out = sharpened(in, fineShakeRows());
    EXPECT_LT(chromaError(out, photo), 0.7 * chromaError(in, photo));
}

// On a flat area with sensor noise the deconvolution finds nothing to
// restore: the noise stays about as it was (a plain deconvolution of a
// 1.5-pixel blur raises it well over 1.5 times).
TEST_F(KernelSharpenPhotoTest, FlatNoisyAreaKeepsItsNoise) {
    const Rgb16Image flat = kftest::uniformImage(160, 120, 30000, 26000, 20000);
    const Rgb16Image in = blurred(flat, 1.5f, 0.005f);
    const Rgb16Image out = sharpened(in, fineShakeRows());
    auto spread = [](const Rgb16Image& img) {
        return kftest::luminanceSpread(img, 10, 10, img.width - 10, img.height - 10);
    };
    EXPECT_LT(spread(out), 1.15 * spread(in));
}
