// Small-window denoise operators: median, average and sub average, min/max,
// variance and iterative, gap fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "operators/denoise/denoise_minmax.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "runtime/operator_entries.h"
#include "core/optables.h"

using kftest::Rgb16Image;
using kftest::flatGradation;
using kftest::maxDiff;
using kftest::uniformImage;

namespace {

MP_Params smallBaseParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 0.5f;
    p.cpu_loopstep_mulitplier = 17.5f;
    return p;
}

// Blocks with the operators' rows: full strength, gradation flat at 1, no
// blend, full opacity, no geometry.
MP_Params medianParams(float s) {
    MP_Params p = smallBaseParams();
    p.p[0][0] = s;
    flatGradation(p, 1, 1.0f);
    p.p[2][1] = 100.0f;
    return p;
}
MP_Params averageParams(float s) { return medianParams(s); }
MP_Params minMaxParams(float s) { return medianParams(s); }
MP_Params subAverageParams(float w, float v) {
    MP_Params p = smallBaseParams();
    p.p[0][0] = w;
    p.p[1][0] = v;
    return p;
}
MP_Params varianceParams(float radius, float exponent) {
    MP_Params p = smallBaseParams();
    p.p[0][0] = radius;
    p.p[1][0] = exponent;
    flatGradation(p, 2, 1.0f);
    p.p[3][1] = 100.0f;
    return p;
}
MP_Params iterativeParams(float radius, float steps, float strength) {
    MP_Params p = smallBaseParams();
    p.p[0][0] = radius;
    p.p[1][0] = steps;
    p.p[2][0] = strength;
    flatGradation(p, 3, 1.0f);
    p.p[4][1] = 100.0f;
    return p;
}
MP_Params gapfillParams(float t0, float passes, float meanShare) {
    MP_Params p = smallBaseParams();
    p.p[0][0] = t0;
    p.p[1][0] = passes;
    p.p[2][0] = meanShare;
    flatGradation(p, 3, 1.0f);
    p.p[4][1] = 100.0f;
    return p;
}

int runEntry(MP_OperatorEntry e, Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
    return e(unsigned(src.width), unsigned(src.height), src.data(), dst.data(), 6, 6, &p);
}

Rgb16Image smallNoisy(int w, int h, int seed, float sigma = 0.05f) { return kftest::noisyGradient(w, h, sigma, seed); }


class DenoiseSmallTest : public CoreTest {};

// ---------------------------------------------------------------- median

// Median of the 3x3 window with rows clamped and columns clamped or wrapped.
uint16_t referenceMedian(const Rgb16Image& img, int x, int y, int ch, bool panorama) {
    std::vector<uint16_t> v;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int yy = std::clamp(y + dy, 0, img.height - 1);
            int xx = x + dx;
            xx = panorama ? (xx + img.width) % img.width : std::clamp(xx, 0, img.width - 1);
            v.push_back(img.at(xx, yy, ch));
        }
    std::nth_element(v.begin(), v.begin() + 4, v.end());
    return v[4];
}

TEST(DenoiseSmallNetwork, ExchangeNetworkSelectsTheFifthSmallest) {
    uint32_t s = 7;
    for (int trial = 0; trial < 20000; ++trial) {
        uint16_t v[9], sorted[9];
        for (int i = 0; i < 9; ++i) {
            s = s * 1664525u + 1013904223u;
            v[i] = uint16_t((s >> 16) % (trial % 2 ? 4u : 65536u));  // many ties in every other trial
            sorted[i] = v[i];
        }
        std::sort(sorted, sorted + 9);
        ASSERT_EQ(MP_DeNoiseMedian9(v), sorted[4]) << "trial " << trial;
    }
}

TEST_F(DenoiseSmallTest, MedianRemovesHotPixelThroughDispatcher) {
    Rgb16Image src = uniformImage(16, 12, 1000, 1000, 1000);
    src.at(5, 5, 0) = 65535;
    Rgb16Image dst(16, 12);
    MP_Params p = medianParams(1.0f);
    ASSERT_EQ(MP_calcPixelOnCPU("MP_calcPixelDeNoiseMedian", 16, 12, src.data(), dst.data(), 6, 6, &p, -1, 0.0f, 1.0f),
              MP_SUCCESS);
    for (uint16_t v : dst.px) ASSERT_EQ(v, 1000);
}

// Strength 1 with a flat gradation of 1 gives the median itself: check every
// pixel against a plain median over odd sizes (SIMD body, tails, edges), in
// both modes, including a one-pixel-wide and a one-pixel image.
TEST_F(DenoiseSmallTest, MedianMatchesReferenceWindowInBothModes) {
    const int sizes[][2] = {{37, 23}, {2, 5}, {1, 4}, {1, 1}, {9, 1}};
    for (const bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        for (const auto& sz : sizes) {
            Rgb16Image src = smallNoisy(sz[0], sz[1], 3, 0.3f);
            Rgb16Image dst(sz[0], sz[1]);
            ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, src, dst, medianParams(1.0f)), MP_SUCCESS);
            for (int y = 0; y < sz[1]; ++y)
                for (int x = 0; x < sz[0]; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(dst.at(x, y, c), referenceMedian(src, x, y, c, panorama))
                            << sz[0] << "x" << sz[1] << " pano " << panorama << " at " << x << "," << y;
        }
    }
}

// The vector median and the fast mix give what the scalar rules give: the
// window's fifth smallest value, m = s med + (1 - s) c, r = v m + (1 - v) c
// for a gradation weight v below 1 (else m), clamped and truncated. Odd sizes
// (vector body, tails, edges), 1 and 8 jobs, both edge modes; the plain
// median (strength 1, weight never below 1: the mix is skipped), a strength
// below 1 and a gradation that dips below 1 (both mixed).
TEST_F(DenoiseSmallTest, MedianAndMixMatchScalarRulesAcrossSizesAndJobs) {
    const int sizes[][2] = {{101, 67}, {37, 23}, {3, 9}, {2, 5}, {7, 1}};
    MP_Params ramp = medianParams(1.0f);
    for (int k = 0; k < 6; ++k) {
        ramp.p[1][2 * k] = 0.2f * float(k);
        ramp.p[1][2 * k + 1] = 0.3f + 0.25f * float(k);
    }
    MP_Params mixed = ramp;
    mixed.p[0][0] = 0.8f;
    const struct {
        const char* name;
        MP_Params p;
    } settings[] = {{"plain", medianParams(1.0f)}, {"gradation", ramp}, {"strength 0.8", mixed}};
    for (const int jobs : {1, 8}) {
        MP_UI_ApplyStartValues(jobs);
        for (const bool panorama : {false, true}) {
            MP_UI_SetPanoramaMode(panorama ? 1 : 0);
            for (const auto& set : settings)
                for (const auto& sz : sizes) {
                    SCOPED_TRACE(testing::Message() << set.name << " " << sz[0] << "x" << sz[1] << " jobs " << jobs
                                                    << " panorama " << panorama);
                    Rgb16Image src = smallNoisy(sz[0], sz[1], 13, 0.3f);
                    Rgb16Image dst(sz[0], sz[1]);
                    MP_Params p = set.p;
                    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, src, dst, p), MP_SUCCESS);
                    const float st = p.p[0][0];
                    for (int y = 0; y < sz[1]; ++y)
                        for (int x = 0; x < sz[0]; ++x) {
                            const float lum = p.lumr * float(src.at(x, y, 0)) + p.lumg * float(src.at(x, y, 1)) +
                                              p.lumb * float(src.at(x, y, 2));
                            // The run filled the table from the same row.
                            const float v = MP_GradationTable[MP_DeNoiseGradationIndex(lum)];
                            for (int c = 0; c < 3; ++c) {
                                const float cv = float(src.at(x, y, c));
                                const float m =
                                    st * float(referenceMedian(src, x, y, c, panorama)) + (1.0f - st) * cv;
                                const float r = v < 1.0f ? v * m + (1.0f - v) * cv : m;
                                const auto want = uint16_t(r > 0.0f ? std::min(r, 65535.0f) : 0.0f);
                                ASSERT_EQ(dst.at(x, y, c), want) << "at " << x << "," << y << " channel " << c;
                            }
                        }
                }
        }
    }
}

// The median writes a separate destination directly and an in-place run
// into the core's scratch image; a run in place on that scratch image itself
// must still read only source pixels.
TEST_F(DenoiseSmallTest, MedianInPlaceOnTheScratchImage) {
    const Rgb16Image src = smallNoisy(41, 29, 17, 0.3f);
    Rgb16Image copy = src, separate(41, 29);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, copy, separate, medianParams(1.0f)), MP_SUCCESS);
    const size_t bytes = src.px.size() * sizeof(uint16_t);
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    ASSERT_NE(scratch, nullptr);
    std::memcpy(scratch, src.px.data(), bytes);
    MP_Params p = medianParams(1.0f);
    ASSERT_EQ(MP_calcPixelDeNoiseMedian(41, 29, scratch, scratch, 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(std::memcmp(scratch, separate.px.data(), bytes), 0);
}

TEST_F(DenoiseSmallTest, MedianEdgeWindows) {
    // Rows 100, 200, 300, 300: the top row's window holds row 0 twice (median
    // 100); mirroring row 1 instead would give 200.
    Rgb16Image rows(5, 4);
    const uint16_t rowValue[4] = {100, 200, 300, 300};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) rows.at(x, y, c) = rowValue[y];
    Rgb16Image out(5, 4);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, rows, out, medianParams(1.0f)), MP_SUCCESS);
    EXPECT_EQ(out.at(2, 0, 0), 100);
    EXPECT_EQ(out.at(2, 1, 0), 200);

    // Column 1 and the last column bright, column 0 dark: column 0 stays dark
    // in normal mode (columns 0, 0, 1) and turns bright in panorama mode
    // (columns 5, 0, 1).
    Rgb16Image cols(6, 3);
    for (int y = 0; y < 3; ++y)
        for (int c = 0; c < 3; ++c) {
            cols.at(1, y, c) = 50000;
            cols.at(5, y, c) = 50000;
        }
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, cols, out = Rgb16Image(6, 3), medianParams(1.0f)), MP_SUCCESS);
    EXPECT_EQ(out.at(0, 1, 0), 0);
    MP_UI_SetPanoramaMode(1);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, cols, out, medianParams(1.0f)), MP_SUCCESS);
    EXPECT_EQ(out.at(0, 1, 0), 50000);
}

TEST_F(DenoiseSmallTest, MedianStrengthZeroAndOpacityHalf) {
    Rgb16Image src = smallNoisy(20, 15, 5, 0.2f);
    Rgb16Image dst(20, 15);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, src, dst, medianParams(0.0f)), MP_SUCCESS);
    for (size_t i = 0; i < src.px.size(); ++i) ASSERT_LE(int(src.px[i]) - int(dst.px[i]), 1);

    // Opacity 50 selects the full worker: every output half-way back to the
    // source, up to the conversions.
    Rgb16Image full(20, 15), half(20, 15);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, src, full, medianParams(1.0f)), MP_SUCCESS);
    MP_Params p = medianParams(1.0f);
    p.p[2][1] = 50.0f;
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMedian, src, half, p), MP_SUCCESS);
    for (size_t i = 0; i < src.px.size(); ++i)
        ASSERT_NEAR(float(half.px[i]), 0.5f * (float(src.px[i]) + float(full.px[i])), 1.5f);
}

// ------------------------------------------------------- average, sub average

TEST_F(DenoiseSmallTest, AverageUniformUnchangedAndNoiseReduced) {
    Rgb16Image src = uniformImage(23, 17, 12345, 40000, 777);
    Rgb16Image dst(23, 17);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseAverage, src, dst, averageParams(0.5f)), MP_SUCCESS);
    EXPECT_LE(maxDiff(src, dst), 1);

    // A flat noisy area moves toward the box mean.
    Rgb16Image clean = uniformImage(40, 30, 30000, 30000, 30000);
    Rgb16Image noise = clean;
    kftest::addNoise(noise, 0.01f, 9);
    Rgb16Image out(40, 30);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseAverage, noise, out, averageParams(1.0f)), MP_SUCCESS);
    EXPECT_GT(kftest::psnr(out, clean), kftest::psnr(noise, clean) + 3.0);
}

TEST_F(DenoiseSmallTest, SubAverageWeightZeroIsIdentity) {
    for (const bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        Rgb16Image src = smallNoisy(19, 13, 4, 0.3f);
        Rgb16Image dst(19, 13);
        ASSERT_EQ(runEntry(MP_calcPixelSubDeNoiseAverage, src, dst, subAverageParams(0.0f, 0.7f)), MP_SUCCESS);
        EXPECT_EQ(dst.px, src.px);
    }
}

// Sub average of one pixel, all in 64-bit integers: the window counts
// (9 inside, 6 at the left edge) and the mix.
uint16_t referenceSubAverage(const Rgb16Image& img, int x, int y, int ch, float w, float v, const MP_Params& p) {
    const int64_t wr = int64_t(p.lumr * 16383.0f), wg = int64_t(p.lumg * 16383.0f), wb = int64_t(p.lumb * 16383.0f);
    int64_t S[3] = {0, 0, 0};
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int xx = x + dx;
            if (xx < 0 || xx >= img.width) continue;
            const int yy = std::clamp(y + dy, 0, img.height - 1);
            for (int c = 0; c < 3; ++c) S[c] += img.at(xx, yy, c);
            ++n;
        }
    const int64_t Lc = (wr * img.at(x, y, 0) + wg * img.at(x, y, 1) + wb * img.at(x, y, 2)) >> 14;
    const int64_t s16 = int64_t(v * 16384.0f);
    const int64_t Lm = ((wr * S[0] + wg * S[1] + wb * S[2]) / n) >> 14;
    const int64_t D = Lc - ((((16384 - s16) * Lc + s16 * Lm) >> 14) / n);
    const float q = float(std::llabs(D)) * (1.0f / float(n)) * MP_SAMPLE_TO_FLOAT;
    const float k = w * v * (1.0f - q);
    const float c = float(img.at(x, y, ch));
    return uint16_t(float(S[ch]) * (k / float(n)) + c * (1.0f - w + ((1.0f - v) * (1.0f - q) + q) * w));
}

TEST_F(DenoiseSmallTest, SubAverageBrightAreaAndEdgeCounts) {
    // Bright samples: the weighted window sums exceed 32 bits here.
    Rgb16Image src(12, 8);
    uint32_t s = 11;
    for (auto& v : src.px) {
        s = s * 1664525u + 1013904223u;
        v = uint16_t(50000 + (s >> 16) % 15000);
    }
    Rgb16Image dst(12, 8);
    const float w = 0.9f, v = 0.6f;
    MP_Params p = subAverageParams(w, v);
    ASSERT_EQ(runEntry(MP_calcPixelSubDeNoiseAverage, src, dst, p), MP_SUCCESS);
    for (const auto& xy : {std::pair{5, 4}, std::pair{0, 3}, std::pair{11, 0}})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(dst.at(xy.first, xy.second, c), referenceSubAverage(src, xy.first, xy.second, c, w, v, p))
                << xy.first << "," << xy.second;
}

// ------------------------------------------------------------------ min/max

TEST_F(DenoiseSmallTest, MinMaxStrengthZeroIsIdentityAndBlackStaysBlack) {
    Rgb16Image src = smallNoisy(21, 14, 6, 0.2f);
    Rgb16Image dst(21, 14);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMinMax, src, dst, minMaxParams(0.0f)), MP_SUCCESS);
    EXPECT_EQ(dst.px, src.px);

    // A black pixel in a bright noisy area at full strength stays black, and
    // so does a black image.
    src.at(7, 7, 0) = src.at(7, 7, 1) = src.at(7, 7, 2) = 0;
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMinMax, src, dst, minMaxParams(1.0f)), MP_SUCCESS);
    EXPECT_EQ(dst.at(7, 7, 0), 0);
    EXPECT_EQ(dst.at(7, 7, 1), 0);
    EXPECT_EQ(dst.at(7, 7, 2), 0);
    Rgb16Image black(9, 9), out(9, 9, 1);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMinMax, black, out, minMaxParams(1.0f)), MP_SUCCESS);
    EXPECT_EQ(out.px, black.px);
}

TEST_F(DenoiseSmallTest, MinMaxPullsSpeckTowardMeanKeepingHue) {
    Rgb16Image src = uniformImage(9, 9, 20000, 30000, 10000);
    src.at(4, 4, 0) = 18000;  // a darker speck of the same hue
    src.at(4, 4, 1) = 27000;
    src.at(4, 4, 2) = 9000;
    Rgb16Image dst(9, 9);
    Rgb16Image keep = src;
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseMinMax, src, dst, minMaxParams(1.0f)), MP_SUCCESS);
    EXPECT_EQ(src.px, keep.px);  // the source is only read
    EXPECT_GT(dst.at(4, 4, 1), 27000);
    EXPECT_LT(dst.at(4, 4, 1), 30000);
    // One factor for all channels keeps the channel ratios.
    EXPECT_NEAR(double(dst.at(4, 4, 0)) / dst.at(4, 4, 1), 18000.0 / 27000.0, 1e-3);
    EXPECT_NEAR(double(dst.at(4, 4, 2)) / dst.at(4, 4, 1), 9000.0 / 27000.0, 1e-3);
    // A uniform area far from the speck is unchanged.
    EXPECT_EQ(dst.at(0, 0, 1), 30000);
}

// ---------------------------------------------------- variance and iterative

TEST_F(DenoiseSmallTest, VarianceUniformUnchanged) {
    for (const float radius : {0.0f, 0.3f}) {
        Rgb16Image src = uniformImage(30, 20, 1000, 33000, 65535);
        Rgb16Image dst(30, 20);
        ASSERT_EQ(runEntry(MP_calcPixelDeNoiseVariance, src, dst, varianceParams(radius, 0.5f)), MP_SUCCESS);
        EXPECT_LE(maxDiff(src, dst), 1) << radius;
    }
}

TEST_F(DenoiseSmallTest, VarianceRadiusZeroIsThreeByThree) {
    // Whether the kernel-width table comes from the dispatcher's radius 1 or
    // is left empty for the entry to fill, the window is 3x3: a bright pixel
    // changes its direct neighbours only.
    for (const bool dispatcherTable : {true, false}) {
        Rgb16Image src = uniformImage(21, 21, 30000, 30000, 30000);
        for (int c = 0; c < 3; ++c) src.at(10, 10, c) = 40000;
        Rgb16Image dst(21, 21);
        MP_Params p = varianceParams(0.0f, 0.0f);
        if (dispatcherTable) MP_calcKernelWidthTable(1, &p);
        ASSERT_EQ(MP_DeNoiseVarianceRadius(&p), 1);
        ASSERT_EQ(runEntry(MP_calcPixelDeNoiseVariance, src, dst, p), MP_SUCCESS);
        EXPECT_GT(dst.at(11, 10, 0), 30050);
        EXPECT_GT(dst.at(9, 9, 0), 30050);
        for (const auto& xy : {std::pair{12, 10}, std::pair{10, 8}, std::pair{12, 12}, std::pair{0, 0}})
            EXPECT_NEAR(dst.at(xy.first, xy.second, 0), 30000, 1) << xy.first << "," << xy.second;
    }
}

TEST_F(DenoiseSmallTest, VarianceHugeRadiusStaysInTables) {
    // A preset radius far above 500 (and the dispatcher's empty table for
    // it, or a radius-500 table whose half-widths reach 501) is limited to
    // the 1001 x 1001 weight table.
    MP_Params p = varianceParams(1000.0f, 0.5f);
    p.unit_kernel_multiplier = 1.0f;
    EXPECT_EQ(MP_DeNoiseVarianceRadius(&p), 500);
    for (const int tableRadius : {501, 500}) {
        MP_calcKernelWidthTable(tableRadius, &p);
        Rgb16Image src = uniformImage(40, 12, 20000, 20000, 20000);
        Rgb16Image dst(40, 12);
        ASSERT_EQ(runEntry(MP_calcPixelDeNoiseVariance, src, dst, p), MP_SUCCESS);
        EXPECT_LE(maxDiff(src, dst), 1);
    }
    // NaN and negative settings give the smallest radius.
    p.p[0][0] = std::nanf("");
    EXPECT_EQ(MP_DeNoiseVarianceRadius(&p), 1);
    p.p[0][0] = -3.0f;
    EXPECT_EQ(MP_DeNoiseVarianceRadius(&p), 1);
}

TEST_F(DenoiseSmallTest, VarianceSignedDifferenceTables) {
    Rgb16Image src = smallNoisy(10, 10, 2);
    Rgb16Image dst(10, 10);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseVariance, src, dst, varianceParams(0.1f, 1.0f)), MP_SUCCESS);
    const float* pw = MP_SignedTableCentre(MP_SignedCurveTable);
    const float* qi = MP_SignedTableCentre(MP_SignedDivisorTable);
    EXPECT_EQ(qi[0], 20.0f);
    EXPECT_EQ(pw[0], 0.0f);
    for (const int d : {1, 77, 32768, 65535}) {
        EXPECT_EQ(pw[-d], pw[d]);
        EXPECT_EQ(qi[-d], qi[d]);
    }
    EXPECT_FLOAT_EQ(pw[65535], 1.0f);  // exponent 1: (65535 / 65535)^1
    EXPECT_FLOAT_EQ(qi[65535], 1.0f / 1.05f);
}

TEST(DenoiseSmallCounts, IterationAndPassCounts) {
    EXPECT_EQ(MP_DeNoiseIterativeStepCount(0.0f), 1);
    EXPECT_EQ(MP_DeNoiseIterativeStepCount(1.0f), 10);
    EXPECT_EQ(MP_DeNoiseIterativeStepCount(0.5f), 5);
    EXPECT_EQ(MP_DeNoiseIterativeStepCount(7.0f), 10);
    EXPECT_EQ(MP_DeNoiseIterativeStepCount(-1.0f), 1);
    EXPECT_FLOAT_EQ(MP_DeNoiseIterativeStrength(0.99f, 0, 10), 0.99f);
    EXPECT_NEAR(MP_DeNoiseIterativeStrength(0.99f, 9, 10), 0.099f, 1e-6f);
    EXPECT_EQ(MP_DeNoiseGapfillPassCount(0.0f), 1);
    EXPECT_EQ(MP_DeNoiseGapfillPassCount(1.0f), 10);
    EXPECT_EQ(MP_DeNoiseGapfillPassCount(0.5f), 5);
    EXPECT_EQ(MP_DeNoiseGapfillPassCount(std::nanf("")), 1);
}

TEST_F(DenoiseSmallTest, IterativeStrengthZeroIsVarianceComposed) {
    // With p[2][0] = 0 the min/max steps change nothing: the result is the
    // variance denoise with exponent 0.001 and the gradation of row 3; the
    // compose's float path gives those samples back exactly.
    Rgb16Image src = smallNoisy(33, 21, 8, 0.1f);
    Rgb16Image iter(33, 21), var(33, 21);
    MP_Params pi = iterativeParams(0.1f, 1.0f, 0.0f);
    MP_calcKernelWidthTable(MP_DeNoiseVarianceRadius(&pi), &pi);
    MP_Params pv = varianceParams(0.1f, 0.0f);
    MP_calcKernelWidthTable(MP_DeNoiseVarianceRadius(&pv), &pv);
    MP_ProgressStart = 0.2f;
    MP_ProgressRange = 0.6f;
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseIterative, src, iter, pi), MP_SUCCESS);
    // The variance pass took the first half of the range, the steps the second.
    EXPECT_FLOAT_EQ(MP_ProgressRange, 0.3f);
    EXPECT_FLOAT_EQ(MP_ProgressStart, 0.5f);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseVariance, src, var, pv), MP_SUCCESS);
    for (size_t i = 0; i < var.px.size(); ++i) ASSERT_EQ(iter.px[i], var.px[i]) << i;
}

TEST_F(DenoiseSmallTest, IterativeStepsSmoothNoise) {
    Rgb16Image clean = uniformImage(40, 30, 25000, 30000, 20000);
    Rgb16Image noise = clean;
    kftest::addNoise(noise, 0.01f, 12);
    Rgb16Image one(40, 30), ten(40, 30);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseIterative, noise, one, iterativeParams(0.1f, 0.0f, 1.0f)), MP_SUCCESS);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseIterative, noise, ten, iterativeParams(0.1f, 1.0f, 1.0f)), MP_SUCCESS);
    EXPECT_GT(kftest::psnr(one, clean), kftest::psnr(noise, clean));
    EXPECT_GT(kftest::psnr(ten, clean), kftest::psnr(one, clean));
}

// ----------------------------------------------------------------- gap fill

TEST_F(DenoiseSmallTest, GapfillFillsSpeckKeepsEdges) {
    // A speck 3 % of full scale brighter than a flat surround, and a hard
    // black/white edge on the right.
    Rgb16Image src = uniformImage(24, 16, 30000, 30000, 30000);
    for (int c = 0; c < 3; ++c) src.at(6, 8, c) = 31966;
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 24; ++x)
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = 65000;
    for (int y = 0; y < 16; ++y)
        for (int c = 0; c < 3; ++c) src.at(15, y, c) = 0;

    Rgb16Image dst(24, 16);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseGapfill, src, dst, gapfillParams(0.1f, 0.0f, 0.0f)), MP_SUCCESS);
    EXPECT_NEAR(dst.at(6, 8, 0), 30000, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 14; x < 18; ++x)
            ASSERT_EQ(dst.at(x, y, 1), src.at(x, y, 1)) << x << "," << y;

    // T0 = 0 fills nothing, over any number of passes.
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseGapfill, src, dst, gapfillParams(0.0f, 1.0f, 0.5f)), MP_SUCCESS);
    for (size_t i = 0; i < src.px.size(); ++i) ASSERT_EQ(dst.px[i], src.px[i]);
}

TEST_F(DenoiseSmallTest, GapfillPanoramaComparesAcrossTheSeam) {
    // Column 0 flat, the last column 3 % brighter: in panorama mode the
    // pixels of column 0 see the bright column, pass the deviation test and
    // take the window mean (P0 = 1); in normal mode they see only column 0
    // and 1 and stay.
    Rgb16Image src = uniformImage(10, 5, 30000, 30000, 30000);
    for (int y = 0; y < 5; ++y)
        for (int c = 0; c < 3; ++c) src.at(9, y, c) = 31966;
    Rgb16Image normal(10, 5), pano(10, 5);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseGapfill, src, normal, gapfillParams(0.1f, 0.0f, 1.0f)), MP_SUCCESS);
    MP_UI_SetPanoramaMode(1);
    ASSERT_EQ(runEntry(MP_calcPixelDeNoiseGapfill, src, pano, gapfillParams(0.1f, 0.0f, 1.0f)), MP_SUCCESS);
    EXPECT_EQ(normal.at(0, 2, 0), 30000);
    EXPECT_NEAR(pano.at(0, 2, 0), (3 * 31966 + 6 * 30000) / 9, 2);
}

// --------------------------------------------------------------- all entries

struct EntryCase {
    const char* name;
    MP_OperatorEntry entry;
    std::function<MP_Params()> params;
};

TEST_F(DenoiseSmallTest, InPlaceEqualsSeparateBuffers) {
    const EntryCase cases[] = {
        {"median", MP_calcPixelDeNoiseMedian, [] { return medianParams(0.8f); }},
        {"median full", MP_calcPixelDeNoiseMedian,
         [] {
             MP_Params p = medianParams(0.8f);
             p.p[2][0] = 3;
             p.p[2][1] = 70.0f;
             return p;
         }},
        {"average", MP_calcPixelDeNoiseAverage, [] { return averageParams(0.7f); }},
        {"sub average", MP_calcPixelSubDeNoiseAverage, [] { return subAverageParams(0.8f, 0.5f); }},
        {"minmax", MP_calcPixelDeNoiseMinMax, [] { return minMaxParams(0.9f); }},
        {"minmax full", MP_calcPixelDeNoiseMinMax,
         [] {
             MP_Params p = minMaxParams(0.9f);
             p.p[2][1] = 60.0f;
             return p;
         }},
        {"variance", MP_calcPixelDeNoiseVariance, [] { return varianceParams(0.15f, 0.4f); }},
        {"iterative", MP_calcPixelDeNoiseIterative, [] { return iterativeParams(0.1f, 0.3f, 0.8f); }},
        {"gap fill", MP_calcPixelDeNoiseGapfill, [] { return gapfillParams(0.2f, 0.2f, 0.5f); }},
    };
    for (const bool panorama : {false, true}) {
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
        for (const EntryCase& c : cases) {
            const Rgb16Image src = smallNoisy(45, 70, 21, 0.08f);
            Rgb16Image separate(45, 70), inPlace = src;
            Rgb16Image srcCopy = src;
            ASSERT_EQ(runEntry(c.entry, srcCopy, separate, c.params()), MP_SUCCESS) << c.name;
            EXPECT_EQ(srcCopy.px, src.px) << c.name << ": source written";
            ASSERT_EQ(runEntry(c.entry, inPlace, inPlace, c.params()), MP_SUCCESS) << c.name;
            EXPECT_EQ(inPlace.px, separate.px) << c.name << " panorama " << panorama;
            EXPECT_NE(separate.px, src.px) << c.name << ": no effect";
        }
    }
}

TEST_F(DenoiseSmallTest, NullBuffersAndEmptyImages) {
    MP_Params p = medianParams(1.0f);
    Rgb16Image img(4, 4, 5);
    for (MP_OperatorEntry e : {MP_calcPixelDeNoiseMedian, MP_calcPixelDeNoiseAverage, MP_calcPixelSubDeNoiseAverage,
                               MP_calcPixelDeNoiseMinMax, MP_calcPixelDeNoiseVariance, MP_calcPixelDeNoiseIterative,
                               MP_calcPixelDeNoiseGapfill}) {
        EXPECT_EQ(e(4, 4, nullptr, img.data(), 6, 6, &p), MP_ZEROPOINTER);
        EXPECT_EQ(e(4, 4, img.data(), img.data(), 6, 6, nullptr), MP_ZEROPOINTER);
        EXPECT_EQ(e(0, 4, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
    }
}

}  // namespace
