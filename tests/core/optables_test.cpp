// Operator lookup tables, kernel widths, pack sizes, luminance plane, pre-pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/blur.h"
#include "core/mp_params.h"
#include "core/optables.h"

namespace {

// One block is shared by the tests and keeps its contents between them, so each test that uses it
// calls clear() first.
MP_Params& block() {
    static MP_Params p;
    return p;
}

// Offsets run from -500 to 500 in both directions, with the centre weight at row 500, column 500.
// The function does not check the range.
float weightAt(int dx, int dy) {
    return MP_KernelWeightTable[size_t(dy + 500) * MP_KERNEL_WEIGHT_STRIDE + size_t(dx + 500)];
}

// The power tables remember the inputs they were last built from, and the pre-pass flags are
// global. Clearing them around each test keeps one test's values from deciding whether the next
// one rebuilds a table.
class OpTablesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MP_ResetPowerTableCaches();
    }
    void TearDown() override {
        MP_UI_SetPrePassFlags(0);
        MP_ResetPowerTableCaches();
        CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(OpTablesTest, KernelWidthTable) {
    MP_Params& p = block();
    p.clear();
    p.kernel_exponent = 1.0f;
    MP_calcKernelWidthTable(7, &p);
    // The values match a circle of radius 7, cut to whole numbers and then made odd. At k = 4,
    // sqrt(49 - 16) = 5.7 gives 5; at k = 5, sqrt(49 - 25) = 4.9 is cut to 4 and raised to 5; at k
    // = 7 the zero becomes 1.
    const int expect[8] = {7, 7, 7, 7, 5, 5, 3, 1};
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(p.lx[500 + k], expect[k]) << k;
        EXPECT_EQ(p.lx[500 - k], expect[k]) << k;
    }
    EXPECT_EQ(p.lx[508], 0);
    EXPECT_EQ(p.lx[492], 0);
    EXPECT_EQ(p.lx_max, 7);

    p.kernel_exponent = 2.0f;
    MP_calcKernelWidthTable(10, &p);
    EXPECT_EQ(p.lx[500], 11) << "even half-widths become odd";
    EXPECT_EQ(p.lx[510], 1);
    EXPECT_EQ(p.lx[490], 1);
    EXPECT_EQ(p.lx_max, 11);
    for (int k = -10; k <= 10; ++k) EXPECT_EQ(p.lx[500 + k] % 2, 1) << k;

    MP_calcKernelWidthTable(0, &p);
    EXPECT_EQ(p.lx[500], 1);
    EXPECT_EQ(p.lx_max, 1);
    EXPECT_EQ(p.lx[501], 0) << "entries of an earlier call are cleared";

    // Beyond radius 500 the rows are all zero while lx_max still reads 501, so lx_max alone does
    // not tell whether the table was filled.
    for (int r : {501, 600}) {
        MP_calcKernelWidthTable(r, &p);
        EXPECT_EQ(p.lx_max, 501);
        EXPECT_TRUE(std::all_of(std::begin(p.lx), std::end(p.lx), [](int16_t v) { return v == 0; })) << r;
    }
    MP_calcKernelWidthTable(-3, &p);
    EXPECT_EQ(p.lx_max, 0);
    EXPECT_EQ(p.lx[500], 0);

    MP_calcKernelWidthTable(500, &p);
    EXPECT_EQ(p.lx[500], 501) << "largest radius still fits the 1001-entry table";
    EXPECT_EQ(p.lx[0], 1);
    EXPECT_EQ(p.lx[1000], 1);
}

TEST_F(OpTablesTest, LoopstepUsesTruncatedMultiplier) {
    MP_Params& p = block();
    p.clear();
    p.cpu_loopstep_mulitplier = 17.5f;
    // 40 / 17 is 2 in whole numbers, plus the first argument 1. In the second case it is 2 + 40 /
    // 1 = 42.
    EXPECT_EQ(MP_calcLoopstep(1, 40, &p), 3);
    p.cpu_loopstep_mulitplier = 1.0f;
    EXPECT_EQ(MP_calcLoopstep(2, 40, &p), 42);
}

TEST_F(OpTablesTest, HDKernelPackSize) {
    MP_Params& p = block();
    p.clear();
    struct Case {
        const char* name;
        float p10;
        int expect;
    };
    // For the HD names the size halves from 64 with each 2/9 of the parameter: 0.8 is still in the
    // step that began at 6/9 and gives 8, while 0.9 is past 8/9 and gives 4. Negative values
    // matter only for MP_calcPixelDeNoiseLumUHD, where they raise 4 to 6 and 8.
    const Case cases[] = {
        {"MP_calcPixelDeNoiseHD", 0.0f, 64},        {"MP_calcPixelDeNoiseHD", 1.0f, 4},
        {"MP_calcPixelDeNoiseLumHD", 2.0f / 9, 32}, {"MP_calcPixelDeNoiseLumIterHD", 4.0f / 9, 16},
        {"MP_calcPixelHDSharpen", 6.0f / 9, 8},     {"MP_calcPixelHDLumSharpen", 0.8f, 8},
        {"MP_calcPixelHDLumSharpen", 0.9f, 4},      {"MP_calcPixelUHDLumSharpen", 0.0f, 2},
        {"MP_calcPixelUHDLumSharpen", 0.5f, 2},     {"MP_calcPixelUHDLumSharpen", 1.0f, 2},
        {"MP_calcPixelDeNoiseLumUHD", -0.4f, 4},    {"MP_calcPixelDeNoiseLumUHD", -0.6f, 6},
        {"MP_calcPixelDeNoiseLumUHD", -1.0f, 8},    {"MP_calcPixelDeNoiseHD", -1.0f, 64},
        // Exact names only: prefixes, extensions and unknown names give 0.
        {"MP_calcPixelDeNoise", 0.0f, 0},           {"MP_calcPixelDeNoiseHDX", 0.0f, 0},
        {"", 0.0f, 0},                              {"MP_calcPixelBlur", 0.0f, 0},
    };
    for (const Case& c : cases) {
        p.p[1][0] = c.p10;
        EXPECT_EQ(MP_calcHDKernelPackSize(c.name, &p), c.expect) << c.name << " " << c.p10;
    }
}

TEST_F(OpTablesTest, PowerTablesRebuildOnlyOnChange) {
    MP_MT_CalcPowerTable(1.0f);  // p = 2.0
    EXPECT_FLOAT_EQ(MP_PowerTable[32768], std::pow(32768.0f / 65535.0f, 2.0f));
    EXPECT_EQ(MP_PowerTable[0], 0.0f);
    EXPECT_EQ(MP_PowerTable[65535], 1.0f);
    // A value no power could yield marks the entry. It survives only if the next call skips the
    // rebuild.
    MP_PowerTable[100] = -7.0f;
    MP_MT_CalcPowerTable(1.0f);
    EXPECT_EQ(MP_PowerTable[100], -7.0f) << "same input: no pass";
    MP_MT_CalcPowerTable(0.0f);  // p = 1.001
    EXPECT_NEAR(MP_PowerTable[32768], std::pow(32768.0f / 65535.0f, 1.001f), 1e-6f);
    EXPECT_NE(MP_PowerTable[100], -7.0f);

    MP_MT_CalcPowerCurveTable(1.0f, 0.5f);
    EXPECT_NEAR(MP_PowerCurveTable[65535], 0.5f, 1e-6f);
    EXPECT_EQ(MP_PowerCurveTable[0], 1.0f);
    MP_PowerCurveTable[10] = -3.0f;
    MP_MT_CalcPowerCurveTable(1.0f, 0.5f);
    EXPECT_EQ(MP_PowerCurveTable[10], -3.0f);
    MP_MT_CalcPowerCurveTable(2.0f, 0.0005f);  // too weak to build, but remembered
    EXPECT_EQ(MP_PowerCurveTable[10], -3.0f);
    // The weak call left the contents of the earlier build in place, so the table and the
    // remembered inputs no longer belong together. That is why the next call has to rebuild even
    // though its arguments match the table.
    EXPECT_NEAR(MP_PowerCurveTable[65535], 0.5f, 1e-6f);
    MP_MT_CalcPowerCurveTable(1.0f, 0.5f);  // differs from the remembered pair: rebuilt
    EXPECT_NE(MP_PowerCurveTable[10], -3.0f);
}

TEST_F(OpTablesTest, SignedPowerTable) {
    MP_MT_CalcSignedPowerTable(1.0f);  // g = 2: clamped linear
    EXPECT_EQ(MP_SignedPowerTable[32768], 0);
    // Entry 49152 lies halfway up the positive side, and a gain of 2 takes it to full scale. At
    // 8192 above the centre, 0.25 * 2 * 32767 = 16383.5 is cut to 16383.
    EXPECT_EQ(MP_SignedPowerTable[49152], 32767);
    EXPECT_EQ(MP_SignedPowerTable[0], -32767);
    EXPECT_EQ(MP_SignedPowerTable[32768 + 8192], 16383);
    MP_MT_CalcSignedPowerTable(0.25f);  // g = 0.5: power 0.75, scaled by 0.5
    EXPECT_EQ(MP_SignedPowerTable[32768], 0);
    // Both halves must mirror each other and the upper one must never fall. Entry 0 has no
    // partner, as that would be entry 65536, so it is checked separately below.
    for (int k = 1; k < 32768; k += 111) {
        ASSERT_EQ(MP_SignedPowerTable[32768 + k], -MP_SignedPowerTable[32768 - k]) << k;
        ASSERT_GE(MP_SignedPowerTable[32768 + k], MP_SignedPowerTable[32768 + k - 1]);
    }
    EXPECT_EQ(MP_SignedPowerTable[0], -16383);
}

TEST_F(OpTablesTest, KernelWeightTableIsGaussianAndCoversReaderWidth) {
    // Radius 5 gives 11 rows, so 16 threads also cover the case of more workers than rows.
    for (int threads : {1, 4, 16}) {
        MP_UI_ApplyStartValues(threads);
        // Weights come from an exponential and are positive, so -1 marks entries that were never
        // written.
        std::fill(std::begin(MP_KernelWeightTable), std::end(MP_KernelWeightTable), -1.0f);
        const int r = 5;
        // Scales the squared distance of the corner, 2 * 25 = 50, to the last index 65535; one
        // unit of squared distance is 1310.7 entries.
        const float s = 65535.0f / float(2 * r * r);
        // Half-widths are odd, so a reader walks up to r + 1 columns.
        MP_MT_RunKernelWeightTable(r, s, r + 1);
        EXPECT_EQ(weightAt(0, 0), MP_ExpTable[0]);
        // The corner lands on (or, by float rounding of s, one entry before) exp(-1).
        EXPECT_NEAR(weightAt(r, r), std::exp(-1.0f), 1e-5f);
        EXPECT_EQ(weightAt(-r, r), weightAt(r, -r));
        // 3 * 3 + 2 * 2 = 13, and 13 * 1310.7 reads entry 17039.
        EXPECT_EQ(weightAt(3, -2), MP_ExpTable[int(13.0f * s)]);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) ASSERT_GE(weightAt(dx, dy), MP_ExpTable[65535]) << threads;
        EXPECT_EQ(weightAt(r + 1, 0), MP_ExpTable[int(36.0f * s)]);
        // The squared distance 36 + 25 = 61 exceeds 50, so the index would pass the end of the
        // table and is held at 65535.
        EXPECT_EQ(weightAt(-(r + 1), r), MP_ExpTable[65535]);
        // The extra column is granted only sideways: column r + 2 and the rows just outside r keep
        // their marker.
        EXPECT_EQ(weightAt(r + 2, 0), -1.0f);
        EXPECT_EQ(weightAt(0, r + 1), -1.0f);
        EXPECT_EQ(weightAt(0, -(r + 1)), -1.0f);
    }
}

TEST_F(OpTablesTest, KernelWeightRadiusIsClampedToTable) {
    std::fill(std::begin(MP_KernelWeightTable), std::end(MP_KernelWeightTable), -1.0f);
    MP_MT_RunKernelWeightTable(600, 65535.0f / (2.0f * 600 * 600), 501);
    EXPECT_NE(weightAt(-500, -500), -1.0f);
    EXPECT_NE(weightAt(500, 500), -1.0f);
    // A worker handed a larger radius directly stays inside the table too.
    MP_KernelWeightArgs args;
    args.radius = 5000;
    args.scale = 1.0f;
    // Radius, width and the row range of the job all exceed the table, so the worker has to limit
    // each of them itself.
    args.lxMax = 5001;
    TaskFuncParams job;
    job.y0 = -5000;
    job.y1 = 5000;
    job.args = &args;
    MP_MT_CalcKernelWeightTable(job);
    EXPECT_EQ(weightAt(0, 0), MP_ExpTable[0]);
    // 500 * 500 * 2 = 500000 at scale 1, far past the last index, so the last entry is used.
    EXPECT_EQ(weightAt(500, 500), MP_ExpTable[65535]);
}

TEST_F(OpTablesTest, LuminanceInFixedPoint) {
    MP_Params& p = block();
    p.clear();
    MP_UI_GetLuminancePreset(2, &p.lumr, &p.lumg, &p.lumb);
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(&p, &wr, &wg, &wb);
    // The three weights sum to 16383, one short of 16384. White therefore gives (65535 * 16383) >>
    // 14 = 65531.
    EXPECT_EQ(wr, 3481);
    EXPECT_EQ(wg, 11721);
    EXPECT_EQ(wb, 1181);

    const int w = 13, h = 11;
    kftest::Rgb16Image img = kftest::makeGradient(w, h);
    img.at(0, 0, 0) = img.at(0, 0, 1) = img.at(0, 0, 2) = 65535;
    img.at(1, 0, 0) = 65535;
    img.at(1, 0, 1) = img.at(1, 0, 2) = 0;
    std::vector<uint16_t> plane(size_t(w) * h, 1);
    MP_UI_ApplyStartValues(4);
    MP_MT_RunLuminancePlane(w, h, img.data(), plane.data(), &p);
    EXPECT_EQ(plane[0], 65531) << "white is not quite full scale";
    EXPECT_EQ(plane[1], (3481 * 65535) >> 14);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The largest sum, 16383 * 65535, is about 1.07 billion and fits a signed 32-bit
            // integer.
            const int expect = (wr * img.at(x, y, 0) + wg * img.at(x, y, 1) + wb * img.at(x, y, 2)) >> 14;
            ASSERT_EQ(plane[size_t(y) * w + x], expect);
        }
}

namespace {

// The copy as built by hand: proportions to the power k, then the RGB16 blur.
kftest::Rgb16Image expectedPrePass(const kftest::Rgb16Image& src, int power, int passes, int radius) {
    kftest::Rgb16Image out(src.width, src.height);
    for (size_t i = 0; i < src.px.size(); i += 3) {
        float v[3];
        for (int c = 0; c < 3; ++c) {
            // The small offset keeps the sum below from being zero. A black pixel gets three equal
            // parts of 32767 / 3, cut to 10922, instead of a division by zero.
            const float s = float(src.px[i + c]) * (1.0f / 65535.0f) + 0.001f;
            v[c] = s;
            for (int k = 1; k < power; ++k) v[c] *= s;
        }
        // Only proportions survive: at power 1, pure red becomes 1.001 / 1.003 * 32767 = 32701,
        // and the other two channels get 32 each.
        const float ratio = 32767.0f / (v[0] + v[1] + v[2]);
        for (int c = 0; c < 3; ++c) out.px[i + c] = uint16_t(int(v[c] * ratio));
    }
    MP_MT_BoxBlurRGB16(radius, passes, out.width, out.height, out.data(), out.data(), 0, 6);
    return out;
}

}  // namespace

TEST_F(OpTablesTest, PrePassFlags) {
    const int w = 64, h = 48;
    kftest::Rgb16Image src = kftest::makeGradient(w, h);
    kftest::addNoise(src, 0.05f, 3);
    struct Case {
        int flags;
        float x;
        int power, passes, radius;
    };
    // Bits 0x100 to 0x800 choose the power 1 to 4 and bits 0x10 to 0x80 the number of passes 1 to
    // 4, with the highest set bit winning in each group and one pass when none is set. Bits 0x1000
    // and 0x2000 replace the radius factor 0.2 with 0.05 and 0.1.
    const Case cases[] = {
        {0x100, 0.25f, 1, 1, 2},           // min 48 * (0.2 * 0.25) = 2.4 -> 2
        {0x10 | 0x200, 0.25f, 2, 1, 2},    // 0x10 is one pass
        {0x100 | 0x800, 0.25f, 4, 1, 2},   // highest normalisation bit wins
        {0x400 | 0x20, 1.0f, 3, 2, 9},     // 48 * 0.2 = 9.6 -> 9
        {0x100 | 0x40 | 0x20, 1.0f, 1, 3, 9},
        {0x100 | 0x80, 1.0f, 1, 4, 9},
        {0x100 | 0x1000, 1.0f, 1, 1, 2},   // 48 * 0.05 = 2.4 -> 2
        {0x100 | 0x3000, 1.0f, 1, 1, 4},   // 0x2000 over 0x1000: 48 * 0.1 = 4.8 -> 4
        {0x100 | 0x80, 0.0f, 1, 4, 4},     // at least one per pass
    };
    for (const Case& c : cases) {
        MP_UI_SetPrePassFlags(c.flags);
        // The fill value 7 makes a pixel that was not written stand out in the comparison.
        kftest::Rgb16Image copy(w, h, 7);
        ASSERT_EQ(MP_calcBlurredBase(c.x, src.data(), copy.data(), w, h, 6, 6), 0);
        const auto expect = expectedPrePass(src, c.power, c.passes, c.radius);
        EXPECT_EQ(copy.px, expect.px) << std::hex << c.flags;
    }
    // The three weights of a pixel sum to about 32767 (blur truncation aside).
    MP_UI_SetPrePassFlags(0x100);
    kftest::Rgb16Image copy(w, h);
    MP_calcBlurredBase(0.0f, src.data(), copy.data(), w, h, 6, 6);
    for (size_t i = 0; i < copy.px.size(); i += 3) {
        const int sum = copy.px[i] + copy.px[i + 1] + copy.px[i + 2];
        // Cutting each weight to a whole number can only lower the sum, so 32767 is a hard upper
        // limit; the lower bound allows 300 per channel for losses in the blur.
        ASSERT_LE(sum, 32767);
        ASSERT_GE(sum, 32767 - 3 * 300);
    }
    // An empty width is refused with an error code.
    EXPECT_EQ(MP_calcBlurredBase(1.0f, src.data(), copy.data(), 0, h, 6, 6), MP_RESULT_INVALID);
}
