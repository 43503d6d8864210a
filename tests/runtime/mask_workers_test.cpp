// Mask workers: luminance, edge mask, min/max, inversion, stretch, overlay,
// global-mask blend and the horizontally wrapping mask blur.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/core_fixture.h"
#include "core/blur.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "runtime/mask_workers.h"

namespace {

class MaskWorkersTest : public CoreTest {
protected:
    MP_Params params;
    MP_MaskWorkerArgs args;
    std::vector<uint16_t> lum, mask;
    int w = 0, h = 0;

    void setPlanes(int width, int height, uint16_t lumValue) {
        w = width;
        h = height;
        lum.assign(size_t(w) * h, lumValue);
        mask.assign(size_t(w) * h, 0);
        MP_InitParams(&params, 1.0f);
        args = MP_MaskWorkerArgs{};
        args.width = w;
        args.height = h;
        args.luminance = lum.data();
        args.mask = mask.data();
    }
    void runRows(MP_TaskFunc worker) {
        TaskFuncParams job;
        job.params = &params;
        job.args = &args;
        MP_MT_RunRowBands(worker, job, h);
    }
};

}  // namespace

// A flat luminance plane has no spread: D = trunc(beta^gamma * 65535).
TEST_F(MaskWorkersTest, EdgeMaskOfFlatPlane) {
    struct Case {
        float base, sign;
        uint16_t expect;
    };
    for (const Case c : {Case{0.0f, 1.0f, 41}, Case{1.0f, 1.0f, 64635}, Case{0.0f, -1.0f, 65494}}) {
        setPlanes(9, 5, 30000);
        args.maskBase = c.base;
        args.invertSign = c.sign;
        runRows(MP_MT_CalcEdgeMask);
        for (uint16_t v : mask) ASSERT_EQ(v, c.expect) << c.base << " " << c.sign;
    }
}

TEST_F(MaskWorkersTest, EdgeMaskBrightnessTerm) {
    // d = 1 on white adds 65534 (capped); d = -1 on black adds 65534 too.
    for (auto [d, l] : {std::pair{1.0f, uint16_t(65535)}, std::pair{-1.0f, uint16_t(0)}}) {
        setPlanes(6, 4, l);
        args.brightnessWeight = d;
        runRows(MP_MT_CalcEdgeMask);
        for (uint16_t v : mask) ASSERT_EQ(v, 65535);
    }
    // Mid grey: neither mode adds anything below the half.
    setPlanes(6, 4, 20000);
    args.brightnessWeight = 1.0f;
    runRows(MP_MT_CalcEdgeMask);
    EXPECT_EQ(mask[7], 41);
}

// A single bright column: the inner fast path and the border path agree on
// the spread where both apply the same rule, and edges are brighter than
// flat areas. In panorama mode the border columns see the far side.
TEST_F(MaskWorkersTest, EdgeMaskBorderColumnsAndPanorama) {
    setPlanes(8, 6, 10000);
    for (int y = 0; y < h; ++y) lum[size_t(y) * w + 7] = 50000;  // last column bright
    runRows(MP_MT_CalcEdgeMask);
    const std::vector<uint16_t> plain = mask;
    EXPECT_GT(plain[size_t(2) * w + 6], 41);   // next to the edge
    EXPECT_EQ(plain[size_t(2) * w + 3], 41);   // flat middle
    EXPECT_EQ(plain[size_t(2) * w + 0], 41);   // left border sees no edge
    MP_UI_SetPanoramaMode(1);
    runRows(MP_MT_CalcEdgeMask);
    MP_UI_SetPanoramaMode(0);
    EXPECT_GT(mask[size_t(2) * w + 0], 41);    // wraps to the bright column
    EXPECT_EQ(mask[size_t(2) * w + 3], 41);
    // Border rule on a vertical step: 6 values take part at column 0 (rows
    // inside the image only), weights 1 2 / 2 4 / 1 2 in the middle rows.
    setPlanes(4, 3, 0);
    for (int y = 0; y < 3; ++y) lum[size_t(y) * 4 + 1] = 6000;
    runRows(MP_MT_CalcEdgeMask);
    // Middle row, column 0: values 0 0 0 | 6000 6000 6000, mu = 3000,
    // V = (1+2+1 + 2+4+2) * 3000^2 / 12 = 9e6.
    const float beta = 0.0001f, x = 9e6f * (1.0f / 65535.0f) * (1.0f / 65535.0f) * (1.0f - beta) + beta;
    EXPECT_EQ(mask[4], uint16_t(int(std::pow(x, 0.8f) * 65535.0f)));
}

TEST_F(MaskWorkersTest, MinMaxSkipsZeros) {
    setPlanes(5, 4, 0);
    int mins[2] = {-1, -1}, maxs[2] = {-1, -1};
    args.minValues = mins;
    args.maxValues = maxs;
    mask[size_t(3) * 5 + 1] = 700;
    mask[size_t(3) * 5 + 2] = 90;
    TaskFuncParams job;
    job.args = &args;
    job.y0 = 0;
    job.y1 = 2;
    job.jobIndex = 0;
    MP_MT_CalcMaskMinMax(job);
    job.y0 = 2;
    job.y1 = 4;
    job.jobIndex = 1;
    MP_MT_CalcMaskMinMax(job);
    EXPECT_EQ(mins[0], 65535);
    EXPECT_EQ(maxs[0], 0);
    EXPECT_EQ(mins[1], 90);
    EXPECT_EQ(maxs[1], 700);
}

TEST_F(MaskWorkersTest, InvertTwiceRestores) {
    setPlanes(7, 3, 0);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = uint16_t(i * 3001);
    const std::vector<uint16_t> orig = mask;
    runRows(MP_MT_InvertMask);
    EXPECT_EQ(mask[1], 65535 - 3001);
    runRows(MP_MT_InvertMask);
    EXPECT_EQ(mask, orig);
}

TEST_F(MaskWorkersTest, NormalizeStretchesRange) {
    setPlanes(4, 1, 0);
    mask = {100, 200, 300, 50};
    args.mask = mask.data();
    args.normMin = 100;
    args.normMax = 300;
    runRows(MP_MT_NormalizePlane);
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[1], 4 * (100 * 16383 / 200));
    EXPECT_EQ(mask[2], 65532);
    EXPECT_EQ(mask[3], 0);  // below the minimum
    // An empty range is taken as min + 1.
    mask = {100, 101, 0, 0};
    args.normMin = 100;
    args.normMax = 100;
    runRows(MP_MT_NormalizePlane);
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[1], 65532);
    // An all-zero mask reports min 65535 and max 0: the stretch must not
    // overflow and leaves every value at 0.
    mask = {0, 0, 0, 0};
    args.normMin = 65535;
    args.normMax = 0;
    runRows(MP_MT_NormalizePlane);
    EXPECT_EQ(mask, (std::vector<uint16_t>{0, 0, 0, 0}));
}

TEST_F(MaskWorkersTest, LuminanceFixedPointAndPrepass) {
    MP_UI_SetLuminanceWeights(0.2125f, 0.7154f, 0.0721f);
    setPlanes(2, 1, 0);
    std::vector<uint16_t> src = {65535, 65535, 65535, 1000, 2000, 3000};
    args.source = src.data();
    runRows(MP_MT_CalcMaskLuminance);
    EXPECT_EQ(lum[0], 65531);
    EXPECT_EQ(lum[1], (3481 * 1000 + 11721 * 2000 + 1181 * 3000) >> 14);
    // The colour-proportion copy replaces the weights only while pre-pass flags are set.
    std::vector<uint16_t> pre = {32767, 0, 0, 0, 0, 32767};
    args.prepass = pre.data();
    runRows(MP_MT_CalcMaskLuminance);
    EXPECT_EQ(lum[1], (3481 * 1000 + 11721 * 2000 + 1181 * 3000) >> 14);
    MP_UI_SetPrePassFlags(0x110);
    runRows(MP_MT_CalcMaskLuminance);
    MP_UI_SetPrePassFlags(0);
    EXPECT_EQ(lum[0], (32767 * 65535) >> 15);
    EXPECT_EQ(lum[1], (32767 * 3000) >> 15);
}

TEST_F(MaskWorkersTest, OverlayByMask) {
    setPlanes(3, 1, 0);
    for (int i = 0; i < 65536; ++i) MP_GradationTable[i] = 1.0f;
    std::vector<uint16_t> img = {257, 1000, 65535, 257, 1000, 65535, 257, 1000, 65535};
    args.image = img.data();
    mask = {65535, 0, 16384};
    args.mask = mask.data();
    args.overlayStrength = 16384;
    std::vector<uint16_t> a = img;
    args.image = a.data();
    runRows(MP_MT_BlendByMask);
    const int g0 = (16383 * 65535) >> 14, g2 = (16383 * 16384) >> 14;
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(a[c], g0, 1);
        EXPECT_EQ(a[3 + c], 0);
        EXPECT_NEAR(a[6 + c], g2, 1);
    }
    // S = 0: only the float round trip, which lowers 257 to 256.
    std::vector<uint16_t> b = img;
    args.image = b.data();
    args.overlayStrength = 0;
    runRows(MP_MT_BlendByMask);
    EXPECT_EQ(b[0], 256);
    EXPECT_EQ(b[2], 65535);
}

TEST_F(MaskWorkersTest, GlobalMaskBlend) {
    const int n = 5;
    std::vector<uint16_t> prev(size_t(n) * 3, 0), res(size_t(n) * 3, 65535), m(n, 0);
    m[1] = 65535;
    m[2] = 32768;
    MP_MT_BlendWithGlobalMask(n, 1, prev.data(), res.data(), m.data());
    EXPECT_EQ(res[0], 0);           // mask 0 keeps the previous image
    EXPECT_EQ(res[3], 65531);       // m = 16383: not quite the result
    EXPECT_EQ(res[6], (8192 * 65535) >> 14);
    // Any null pointer: nothing changes.
    std::vector<uint16_t> keep(size_t(n) * 3, 777);
    MP_MT_BlendWithGlobalMask(n, 1, nullptr, keep.data(), m.data());
    MP_MT_BlendWithGlobalMask(n, 1, prev.data(), keep.data(), nullptr);
    MP_MT_BlendWithGlobalMask(n, 1, prev.data(), nullptr, m.data());
    EXPECT_EQ(keep, std::vector<uint16_t>(size_t(n) * 3, 777));
}

// The panorama mask blur wraps columns, clamps rows, and otherwise equals the
// clamping unsigned blur.
TEST_F(MaskWorkersTest, WrapBlurHorizontalOnly) {
    const int W = 40, H = 30;
    std::vector<uint16_t> a(size_t(W) * H, 0);
    a[0] = 65535;  // top-left corner
    std::vector<uint16_t> wrapped = a, clamped = a;
    ASSERT_EQ(MP_MT_BoxBlurGrey16WrapH(3, 1, W, H, wrapped.data(), wrapped.data()), 0);
    ASSERT_EQ(MP_MT_BoxBlurGrey16(3, 1, W, H, clamped.data(), clamped.data(), 0, 2), 0);
    EXPECT_GT(wrapped[W - 1], 0);                    // reaches the right edge of row 0
    EXPECT_EQ(clamped[W - 1], 0);
    EXPECT_EQ(wrapped[size_t(H - 1) * W], 0);        // never the bottom rows
    EXPECT_EQ(wrapped[size_t(H - 1) * W + W - 1], 0);
    // Away from the left and right edges both blurs agree, with iterations.
    std::vector<uint16_t> b(size_t(W) * H);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint16_t((i * 7919) % 65536);
    std::vector<uint16_t> bw = b, bc = b;
    ASSERT_EQ(MP_MT_BoxBlurGrey16WrapH(5, 2, W, H, bw.data(), bw.data()), 0);
    ASSERT_EQ(MP_MT_BoxBlurGrey16(5, 2, W, H, bc.data(), bc.data(), 0, 2), 0);
    for (int y = 0; y < H; ++y)
        for (int x = 6; x < W - 6; ++x) ASSERT_EQ(bw[size_t(y) * W + x], bc[size_t(y) * W + x]) << x << "," << y;
}
