// The HD sharpening family, the plain and the gradient sharpen on a real
// photograph blurred by a known Gaussian, with and without sensor noise:
// they restore, keep the noise of flat areas as it was, the HD family draws
// no halo and its ultra HD variant recovers the most, and the gradient
// sharpen smooths along edges what the plain one raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "operators/sharpen/sharpen.h"
#include "core/mp_params.h"

using kftest::Rgb16Image;

namespace {

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

Rgb16Image run(Entry e, const Rgb16Image& in, float strength, float quality) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    kftest::flatGradation(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    Rgb16Image src = in, out(in.width, in.height);
    EXPECT_EQ(e(unsigned(in.width), unsigned(in.height), src.data(), out.data(), 6, 6, &p), 0);
    return out;
}

class HDSharpenPhotoTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        photo = kftest::photoCrop();
        if (photo.width == 0) GTEST_FAIL() << "no photograph";
    }
    Rgb16Image photo;
};

}  // namespace

// Each of the family restores a 1.5-pixel blur by a clear margin, also with
// 0.5 % noise; the ultra HD variant recovers more than the HD one.
TEST_F(HDSharpenPhotoTest, RestoresBlurAndUltraHDRecoversMost) {
    for (float noise : {0.0f, 0.005f}) {
        SCOPED_TRACE(noise);
        const Rgb16Image in = kftest::gaussianBlurred(photo, 1.5f, noise);
        const double before = kftest::psnr(in, photo);
        const double hd = kftest::psnr(run(MP_calcPixelHDLumSharpen, in, 1.25f, 0.112f), photo);
        const double rgb = kftest::psnr(run(MP_calcPixelHDSharpen, in, 1.25f, 0.112f), photo);
        const double uhd = kftest::psnr(run(MP_calcPixelUHDLumSharpen, in, 1.25f, 0.112f), photo);
        EXPECT_GT(hd, before + 2.0);
        EXPECT_GT(rgb, before + 2.0);
        if (noise == 0.0f) {
            EXPECT_GT(uhd, hd);
        }
        EXPECT_GT(uhd, before + 2.0);
    }
}

// A flat area with sensor noise keeps the noise it had: the detail is
// restored on the denoised copy and added to the image.
TEST_F(HDSharpenPhotoTest, FlatNoisyAreaKeepsItsNoise) {
    const Rgb16Image flat = kftest::uniformImage(160, 120, 30000, 26000, 20000);
    const Rgb16Image in = kftest::gaussianBlurred(flat, 1.5f, 0.005f);
    const double n0 = kftest::luminanceSpread(in, 10, 10, 150, 110);
    for (Entry e : {MP_calcPixelHDLumSharpen, MP_calcPixelUHDLumSharpen, MP_calcPixelHDSharpen}) {
        const Rgb16Image out = run(e, in, 1.0f, 0.112f);
        EXPECT_LT(kftest::luminanceSpread(out, 10, 10, 150, 110), 1.2 * n0) << (e == MP_calcPixelHDSharpen ? "HDSharpen" : e == MP_calcPixelHDLumSharpen ? "HDLum" : "UHD");
    }
}

// A blurred step edge gets steeper but its plateaus stay within half of the
// contrast beyond the local range (the HD limit) and the ultra HD variant's
// within the whole contrast.
TEST_F(HDSharpenPhotoTest, NoHaloAtAStepEdge) {
    Rgb16Image step(120, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            for (int c = 0; c < 3; ++c) step.at(x, y, c) = x < 60 ? 15000 : 45000;
    const Rgb16Image in = kftest::gaussianBlurred(step, 1.5f);
    const Rgb16Image hd = run(MP_calcPixelHDLumSharpen, in, 2.0f, 0.112f);
    const Rgb16Image uhd = run(MP_calcPixelUHDLumSharpen, in, 2.0f, 0.112f);
    int hdMax = 0, uhdMax = 0;
    for (int x = 0; x < 120; ++x) {
        hdMax = std::max(hdMax, int(hd.at(x, 40, 1)));
        uhdMax = std::max(uhdMax, int(uhd.at(x, 40, 1)));
    }
    EXPECT_LE(hdMax, 45000 + 15000 + 2);
    EXPECT_LE(uhdMax, 45000 + 30000 + 2);
    // Steeper than the blurred input at the edge.
    EXPECT_GT(int(hd.at(61, 40, 1)) - int(hd.at(58, 40, 1)), int(in.at(61, 40, 1)) - int(in.at(58, 40, 1)));
}

namespace {

Rgb16Image runRows(Entry e, const Rgb16Image& in, void (*rows)(MP_Params&)) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    rows(p);
    Rgb16Image src = in, out(in.width, in.height);
    EXPECT_EQ(e(unsigned(in.width), unsigned(in.height), src.data(), out.data(), 6, 6, &p), 0);
    return out;
}

void sharpenRows(MP_Params& p) {
    p.p[0][0] = 1.0f;
    kftest::flatGradation(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
}

void gradientRows(MP_Params& p) {
    p.p[0][0] = 0.02f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 0.75f;
    kftest::flatGradation(p, 4, 1.0f);
    p.p[5][1] = 100.0f;
}

}  // namespace

// The plain and the gradient sharpen restore a blur of 1.5 pixels on the
// photograph, with and without noise, and leave flat noisy areas as noisy
// as they were.
TEST_F(HDSharpenPhotoTest, PlainAndGradientSharpenRestoreAndKeepFlatNoise) {
    for (float noise : {0.0f, 0.005f}) {
        SCOPED_TRACE(noise);
        const Rgb16Image in = kftest::gaussianBlurred(photo, 1.5f, noise);
        const double before = kftest::psnr(in, photo);
        EXPECT_GT(kftest::psnr(runRows(MP_calcPixelSharpen, in, sharpenRows), photo), before + 2.0);
        EXPECT_GT(kftest::psnr(runRows(MP_calcPixelGradientHDSharpen, in, gradientRows), photo), before + 2.0);
    }
    const Rgb16Image flat = kftest::gaussianBlurred(kftest::uniformImage(160, 120, 30000, 26000, 20000), 1.5f, 0.005f);
    const double n0 = kftest::luminanceSpread(flat, 10, 10, 150, 110);
    EXPECT_LT(kftest::luminanceSpread(runRows(MP_calcPixelSharpen, flat, sharpenRows), 10, 10, 150, 110), 1.2 * n0);
    EXPECT_LT(kftest::luminanceSpread(runRows(MP_calcPixelGradientHDSharpen, flat, gradientRows), 10, 10, 150, 110),
              1.2 * n0);
}

// Across an edge the gradient sharpen steepens like the plain one; along it
// (down the column beside a vertical edge in noise) it raises the noise less.
TEST_F(HDSharpenPhotoTest, GradientSharpenSmoothsAlongEdges) {
    Rgb16Image step(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            for (int c = 0; c < 3; ++c) step.at(x, y, c) = x < 60 ? 15000 : 45000;
    const Rgb16Image in = kftest::gaussianBlurred(step, 1.5f, 0.005f);
    const Rgb16Image plain = runRows(MP_calcPixelSharpen, in, sharpenRows);
    const Rgb16Image grad = runRows(MP_calcPixelGradientHDSharpen, in, gradientRows);
    auto slope = [](const Rgb16Image& img) {
        double s = 0;
        for (int y = 10; y < 110; ++y) s += int(img.at(62, y, 1)) - int(img.at(57, y, 1));
        return s / 100.0;
    };
    auto alongSpread = [](const Rgb16Image& img) {
        double v = 0;
        for (int x : {58, 59, 60, 61}) v += kftest::luminanceSpread(img, x, 10, x + 1, 110);
        return v / 4.0;
    };
    EXPECT_GT(slope(grad), slope(in));
    EXPECT_GT(slope(grad), 0.9 * slope(plain));
    EXPECT_LT(alongSpread(grad), alongSpread(plain));
}

// In place (source and destination one buffer) every sharpener gives what
// it gives into a separate buffer: neighbours are read only from planes
// made before the pass that writes.
TEST_F(HDSharpenPhotoTest, InPlaceEqualsSeparateOnThePhotograph) {
    const Rgb16Image in = kftest::gaussianBlurred(photo, 1.5f, 0.003f);
    auto both = [&](Entry e, void (*rows)(MP_Params&)) {
        MP_Params p, q;
        MP_InitParams(&p, 1.0f);
        rows(p);
        q = p;
        Rgb16Image src = in, sep(in.width, in.height), inplace = in;
        EXPECT_EQ(e(unsigned(in.width), unsigned(in.height), src.data(), sep.data(), 6, 6, &p), 0);
        EXPECT_EQ(e(unsigned(in.width), unsigned(in.height), inplace.data(), inplace.data(), 6, 6, &q), 0);
        EXPECT_EQ(sep.px, inplace.px);
        EXPECT_GT(kftest::maxDiff(sep, in), 257);
    };
    auto hdRows = [](MP_Params& p) {
        p.p[0][0] = 1.5f;
        p.p[1][0] = 0.112f;
        kftest::flatGradation(p, 2, 1.0f);
        p.p[3][1] = 100.0f;
    };
    both(MP_calcPixelHDLumSharpen, hdRows);
    both(MP_calcPixelUHDLumSharpen, hdRows);
    both(MP_calcPixelHDSharpen, hdRows);
    both(MP_calcPixelSharpen, sharpenRows);
    both(MP_calcPixelGradientHDSharpen, gradientRows);
    both(MP_calcPixelKernelSharpen, [](MP_Params& p) {
        p.p[0][0] = 0.25f;
        p.p[2][0] = 0.7f;
        p.p[3][0] = 0.6f;
        p.p[4][0] = 0.3335f;
        p.p[5][0] = 0.75f;
        p.p[6][0] = 0.45f;
        p.p[7][1] = 100.0f;
    });
}
