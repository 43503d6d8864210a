// Image statistics: means, extremes, colour temperature, megapixel fit,
// noise estimate, percentiles, automatic weights and frame sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/statistics.h"

using kftest::Rgb16Image;

namespace {
class StatisticsTest : public CoreTest {};
}  // namespace

TEST_F(StatisticsTest, MeansOfWhiteAndNullBuffers) {
    Rgb16Image white(64, 48, 65535);
    // The 8-bit weights sum to 255/256 and row sums are scaled by 2^-16.
    const float sampled = MP_UI_GetAverageLuminance(64, 48, white.data());
    EXPECT_NEAR(sampled, 0.996f, 0.001f);
    EXPECT_LT(sampled, 1.0f);
    // A side that is not a multiple of 4 counts fewer cells than samples: clamped.
    Rgb16Image odd(66, 48, 65535);
    EXPECT_EQ(MP_UI_GetAverageLuminance(66, 48, odd.data()), 1.0f);

    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(64, 48, white.data()), 1.0f, 1e-5f);
    EXPECT_NEAR(MP_MT_GetAverageLuminance(64, 48, white.data()), 1.0f, 1e-5f);
    EXPECT_EQ(MP_UI_GetAverageLuminance(64, 48, nullptr), 0.0f);
    EXPECT_EQ(MP_UI_GetAverageLuminanceFull(64, 48, nullptr), 0.0f);
    EXPECT_EQ(MP_MT_GetAverageLuminance(64, 48, nullptr), 0.0f);
}

TEST_F(StatisticsTest, FullAndMultiThreadedMeansAgree) {
    Rgb16Image img = kftest::makeGradient(257, 133);
    const float full = MP_UI_GetAverageLuminanceFull(257, 133, img.data());
    // Partials are summed in job order; the split differs from the single
    // pass, so compare within single-precision tolerance.
    EXPECT_NEAR(MP_MT_GetAverageLuminance(257, 133, img.data()), full, 1e-4f);
    // Wide rows switch to per-pixel float sums.
    Rgb16Image wide(30000, 2, 32768);
    EXPECT_NEAR(MP_UI_GetAverageLuminanceFull(30000, 2, wide.data()), 0.5f, 1e-3f);
    EXPECT_NEAR(MP_MT_GetAverageLuminance(30000, 2, wide.data()), 0.5f, 1e-3f);
}

TEST_F(StatisticsTest, MinMaxAndAverageColour) {
    Rgb16Image img(8, 8, 20000);
    img.at(3, 3, 0) = img.at(3, 3, 1) = img.at(3, 3, 2) = 65535;
    img.at(5, 6, 0) = img.at(5, 6, 1) = img.at(5, 6, 2) = 0;
    float lo = -1, hi = -1;
    MP_UI_GetMinMaxLuminance(8, 8, img.data(), &lo, &hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_NEAR(hi, 1.0f, 0.001f);
    MP_UI_GetMinMaxLuminance(8, 8, nullptr, &lo, &hi);
    EXPECT_NEAR(lo, 2147483647.0f / 1073725440.0f, 1e-6f);
    EXPECT_EQ(hi, 0.0f);

    Rgb16Image colour(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            colour.at(x, y, 0) = 65535;
            colour.at(x, y, 1) = (x % 4 == 0 && y % 4 == 0) ? 32768 : 0;  // only the samples
        }
    float r, g, b;
    MP_UI_GetAverageRGB(8, 8, colour.data(), &r, &g, &b);
    EXPECT_NEAR(r, 1.0f, 1e-6f);
    EXPECT_NEAR(g, 32768.0f / 65535.0f, 1e-6f);
    EXPECT_EQ(b, 0.0f);
}

TEST_F(StatisticsTest, BorderColourOfAView) {
    const int w = 100, h = 50;  // bands 4 columns and 2 rows wide
    std::vector<uint32_t> view(size_t(w) * h, 0xFF000000u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (y < 2 || y >= h - 2 || x < 4 || x >= w - 4) view[size_t(y) * w + size_t(x)] = 0xFF204060u;
    uint8_t r = 0, g = 0, b = 0;
    MP_UI_GetBorderColor(w, h, view.data(), &r, &g, &b);
    EXPECT_EQ(r, 0x20);
    EXPECT_EQ(g, 0x40);
    EXPECT_EQ(b, 0x60);
    MP_UI_GetBorderColor(w, h, view.data(), nullptr, &g, nullptr);  // outputs may be null
}

TEST_F(StatisticsTest, KelvinToRgbAndWhiteValue) {
    float r, g, b;
    MP_UI_KelvinToRGB(6500.0f, &r, &g, &b);
    EXPECT_EQ(r, 1.0f);
    MP_UI_KelvinToRGB(799.0f, &r, &g, &b);
    EXPECT_EQ(r, 0.0f);
    MP_UI_KelvinToRGB(1700.0f, &r, &g, &b);
    EXPECT_EQ(b, 0.0f);
    MP_UI_KelvinToRGB(1800.0f, &r, &g, &b);
    EXPECT_GT(b, 0.0f);
    MP_UI_KelvinToRGB(500.0f, nullptr, &g, nullptr);
    EXPECT_EQ(g, 0.0f);

    Rgb16Image img(8, 8, 32768);
    MP_GetWhiteValue(-1.0f, 8, 8, img.data(), &r, &g, &b);
    const float a = 32768.0f / 65535.0f;
    EXPECT_NEAR(r, a * a, 1e-6f);
    float kr, kg, kb;
    MP_UI_KelvinToRGB(5000.0f, &kr, &kg, &kb);
    MP_GetWhiteValue(5000.0f, 8, 8, img.data(), &r, &g, &b);
    EXPECT_EQ(g, kg);
}

TEST_F(StatisticsTest, FitMegapixel) {
    float w = 0, h = 0, f = 0;
    MP_UI_FitMegapixel(4000, 3000, 1.0f, &w, &h, &f);
    EXPECT_EQ(w, 1154.0f);
    EXPECT_EQ(h, 865.0f);
    EXPECT_NEAR(f, 0.2886f, 0.0001f);
    EXPECT_FLOAT_EQ(MP_UI_GetScalingFactor(), f);

    MP_UI_FitMegapixel(800, 600, 1.0f, &w, &h, nullptr);
    EXPECT_EQ(w, 800.0f);
    EXPECT_EQ(h, 600.0f);
    EXPECT_EQ(MP_UI_GetScalingFactor(), 1.0f);
}

TEST_F(StatisticsTest, NoiseEstimateRisesWithNoise) {
    Rgb16Image base(160, 120, 30000);
    EXPECT_EQ(MP_UI_EstimateDeNoise(160, 120, base.data(), 2), 0.0f);
    float last = 0.0f;
    for (float sigma : {0.005f, 0.02f, 0.05f}) {
        Rgb16Image noisy = base;
        kftest::addNoise(noisy, sigma, 1234);
        const float est = MP_UI_EstimateDeNoise(160, 120, noisy.data(), 2);
        EXPECT_GT(est, last) << sigma;
        last = est;
    }
    // Immerkaer's estimate of the channel sum scales with the noise level.
    Rgb16Image a = base, b = base;
    kftest::addNoise(a, 0.01f, 7);
    kftest::addNoise(b, 0.04f, 7);
    const float ratio = MP_UI_EstimateDeNoise(160, 120, b.data(), 1) / MP_UI_EstimateDeNoise(160, 120, a.data(), 1);
    EXPECT_NEAR(ratio, 4.0f, 0.6f);
}

TEST_F(StatisticsTest, NoiseEstimateOfTinyImagesGivesNoEstimate) {
    Rgb16Image tiny(7, 7);
    kftest::addNoise(tiny, 0.1f, 3);
    // The divisor 6 * (floor((w - 2) / s) - 2) * (floor((h - 2) / s) - 2)
    // is 0 or negative up to width 4 at step 1 and width 7 at step 2.
    struct Case {
        int width, step;
        bool estimate;
    } cases[] = {{1, 1, false}, {3, 1, false}, {4, 1, false}, {5, 1, true},
                 {6, 2, false}, {7, 2, false}, {7, 3, false}, {7, 1, true}};
    for (const Case& c : cases) {
        const float v = MP_UI_EstimateDeNoise(c.width, 7, tiny.data(), c.step);
        EXPECT_TRUE(std::isfinite(v));
        if (c.estimate)
            EXPECT_GT(v, 0.0f) << c.width << " step " << c.step;
        else
            EXPECT_EQ(v, 0.0f) << c.width << " step " << c.step;
    }
    EXPECT_EQ(MP_UI_EstimateDeNoise(7, 7, nullptr, 1), 0.0f);
    EXPECT_TRUE(std::isfinite(MP_UI_EstimateDeNoise(7, 7, tiny.data(), 1)));
}

TEST_F(StatisticsTest, LuminancePercentiles) {
    // 100 pixels with grey levels i * 600.
    Rgb16Image img(10, 10);
    for (int i = 0; i < 100; ++i) img.px[size_t(i) * 3] = img.px[size_t(i) * 3 + 1] = img.px[size_t(i) * 3 + 2] = uint16_t(i * 600);
    float a = -1, b = -1, c = -1;
    MP_UI_GetLuminancePercentiles(img.data(), 10, 10, 0.05f, 0.5f, 1.5f, &a, &b, &c);
    EXPECT_EQ(c, 0.0f);  // a fraction above 1 is never reached
    // The 50th pixel (level 49 * 600) lies in bin (16382 * 29400) >> 16.
    EXPECT_NEAR(b, float((uint64_t(16382) * 29400) >> 16) / 16384.0f, 1.0f / 16384.0f);
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, b);
    // A target met in bin 0 ends as 1/16384.
    Rgb16Image black(4, 4, 0);
    MP_UI_GetLuminancePercentiles(black.data(), 4, 4, 0.5f, 0.0f, 1.0f, &a, &b, &c);
    EXPECT_EQ(a, 1.0f / 16384.0f);
    EXPECT_EQ(c, 1.0f / 16384.0f);
}

TEST_F(StatisticsTest, LuminancePercentilesOfALargePictureOnAnyThreadCount) {
    // Large enough to be counted in row bands, with odd sides; levels from a
    // fixed pseudo-random sequence, none in bin 0.
    const int w = 331, h = 211;
    Rgb16Image img(w, h);
    uint32_t state = 12345u;
    for (uint16_t& v : img.px) {
        state = state * 1664525u + 1013904223u;
        v = uint16_t(1000u + (state >> 16) % 64000u);
    }
    MP_UI_SetLuminanceWeights(0.3f, 0.5f, 0.2f);
    // The expected levels: the bin of the pixel at each target's rank.
    const uint64_t iR = uint64_t(0.3f * 16384.0f), iG = uint64_t(0.5f * 16384.0f), iB = uint64_t(0.2f * 16384.0f);
    std::vector<uint64_t> bins;
    for (int k = 0; k < w * h; ++k) {
        const uint16_t* p = img.data() + size_t(k) * 3;
        bins.push_back(std::min<uint64_t>((iR * p[0] + iG * p[1] + iB * p[2]) >> 16, 16383));
    }
    std::sort(bins.begin(), bins.end());
    const float fractions[3] = {0.05f, 0.5f, 0.95f};
    float expected[3];
    for (int t = 0; t < 3; ++t) {
        const auto rank = size_t(std::trunc(float(w) * float(h) * fractions[t]));
        ASSERT_GT(rank, 0u);
        expected[t] = float(bins[rank - 1]) / 16384.0f;
    }
    for (int threads : {1, 2, 3, 7}) {
        restore(threads);
        MP_UI_SetLuminanceWeights(0.3f, 0.5f, 0.2f);
        float got[3] = {-1.0f, -1.0f, -1.0f};
        MP_UI_GetLuminancePercentiles(img.data(), w, h, fractions[0], fractions[1], fractions[2], &got[0], &got[1],
                                      &got[2]);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(got[t], expected[t]) << threads << " threads, fraction " << fractions[t];
    }
}

// A stop cuts the counts of a full-size picture short: the measurement then
// ends with what says "nothing measured" (levels 0, the whole range)
// instead of counting the whole picture again on the caller's thread.
TEST_F(StatisticsTest, AStoppedMeasurementEndsWithoutMeasuring) {
    const int w = 1500, h = 1000;
    Rgb16Image img(w, h, 20000);
    img.at(7, 9, 0) = img.at(7, 9, 1) = img.at(7, 9, 2) = 65535;
    float levels[3] = {-1.0f, -1.0f, -1.0f};
    float lo = -1.0f, hi = -1.0f;
    MP_UI_GetLuminancePercentiles(img.data(), w, h, 0.05f, 0.5f, 0.95f, &levels[0], &levels[1], &levels[2]);
    MP_UI_GetMinMaxLuminance(float(w), float(h), img.data(), &lo, &hi);
    ASSERT_GT(levels[0], 0.2f);
    ASSERT_GT(lo, 0.2f);
    ASSERT_LT(hi, 1.0f + 1e-6f);
    MP_UI_SetAbort(1);
    MP_UI_GetLuminancePercentiles(img.data(), w, h, 0.05f, 0.5f, 0.95f, &levels[0], &levels[1], &levels[2]);
    MP_UI_GetMinMaxLuminance(float(w), float(h), img.data(), &lo, &hi);
    MP_UI_SetAbort(0);
    for (const float level : levels) EXPECT_EQ(level, 0.0f);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
}

TEST_F(StatisticsTest, AutoLuminanceWeights) {
    Rgb16Image grey(64, 64, 30000);
    for (int mt : {0, 1}) {
        MP_UI_SetLuminanceWeights(0.2f, 0.7f, 0.1f);
        const float sum = MP_UI_CalcAutoLuminanceWeights(grey.data(), 64, 64, mt);
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        float r, g, b;
        MP_UI_GetLuminanceWeights(&r, &g, &b);
        EXPECT_NEAR(r, 1.0f / 3.0f, 1e-5f) << mt;
        EXPECT_NEAR(g, 1.0f / 3.0f, 1e-5f) << mt;
        EXPECT_NEAR(b, 1.0f / 3.0f, 1e-5f) << mt;
    }
    Rgb16Image black(64, 64, 0);
    EXPECT_EQ(MP_UI_CalcAutoLuminanceWeights(black.data(), 64, 64, 1), 0.33333334f);
    float r, g, b;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_EQ(r, 0.33333334f);
    EXPECT_EQ(b, 0.33333334f);
}

TEST_F(StatisticsTest, AccumulateFrames) {
    Rgb16Image a(33, 17, 65535), b(33, 17, 2);
    std::vector<uint32_t> sums(size_t(33) * 17 * 3, 1);
    EXPECT_EQ(MP_MT_AccumulateRGB16(33, 17, a.data(), sums.data()), 0);
    EXPECT_EQ(MP_MT_AccumulateRGB16(33, 17, b.data(), sums.data()), 0);
    for (uint32_t s : sums) ASSERT_EQ(s, 65538u);
}
