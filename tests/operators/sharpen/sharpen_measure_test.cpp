// The sharpeners' measurements of noise and blur split their sampling and
// their median over the cores; the value must be the one a single sweep and
// a plain order statistic give, on any thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "operators/sharpen/sharpen_internal.h"

namespace {

// The noise measure written out serially: the median absolute response of
// the second-difference mask over the sample grid.
float serialNoise(const std::vector<float>& l, int w, int h) {
    const int step = std::max(1, int(std::sqrt(double(size_t(w) * size_t(h)) / 2.5e5)));
    std::vector<float> r;
    for (int y = 1; y < h - 1; y += step)
        for (int x = 1; x < w - 1; x += step) {
            const float* a = l.data() + size_t(y - 1) * size_t(w);
            const float* b = a + w;
            const float* c = b + w;
            const float v = (a[x - 1] + a[x + 1] + c[x - 1] + c[x + 1]) - 2.0f * (a[x] + c[x] + b[x - 1] + b[x + 1]) +
                            4.0f * b[x];
            r.push_back(std::fabs(v));
        }
    std::nth_element(r.begin(), r.begin() + std::ptrdiff_t(r.size() / 2), r.end());
    return r[r.size() / 2] / (0.6745f * 6.0f);
}

// A plane with edges (a blurred checkerboard) and noise.
std::vector<float> testPlane(int w, int h, float noise, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<float> n(0.0f, noise);
    std::vector<float> p(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float s = std::sin(float(x) * 0.07f) * std::sin(float(y) * 0.05f);
            p[size_t(y) * size_t(w) + size_t(x)] = std::clamp(0.5f + 0.4f * std::tanh(3.0f * s) + n(gen), 0.0f, 1.0f);
        }
    return p;
}

class SharpenMeasure : public CoreTest {};

TEST_F(SharpenMeasure, NoiseAndBlurAreTheSameOnEveryThreadCount) {
    struct Case {
        int w, h;
        float noise;
    };
    // Small (serial count), preview size (grid step 1) and a grid step of 2.
    for (const Case c : {Case{40, 30, 0.01f}, Case{1224, 816, 0.02f}, Case{1500, 1100, 0.005f}}) {
        SCOPED_TRACE(c.w);
        const std::vector<float> plane = testPlane(c.w, c.h, c.noise, unsigned(c.w));
        const float expected = serialNoise(plane, c.w, c.h);
        float blur1 = -1.0f;
        for (const int threads : {1, 8, 5}) {
            MP_UI_ApplyStartValues(threads);
            MP_UI_SetVerbose(0);
            EXPECT_EQ(kf_sharpen::estimateNoise(plane.data(), c.w, c.h), expected) << threads;
            const float blur = kf_sharpen::blurEstimate(plane.data(), c.w, c.h, 0.3f);
            if (blur1 < 0.0f) blur1 = blur;
            EXPECT_EQ(blur, blur1) << threads;
        }
        EXPECT_GT(expected, 0.0f);
    }
}

// The measures kept per picture are the measures of the plane as it is now:
// the same values as measured afresh, a changed pixel or another size is
// another picture, and the fingerprint does not depend on the thread count.
TEST_F(SharpenMeasure, KeptMeasuresFollowThePlanesContents) {
    const int w = 700, h = 500;
    std::vector<float> plane = testPlane(w, h, 0.01f, 3u);
    kf_sharpen::forgetKeptEstimates();
    uint64_t print1 = 0;
    for (const int threads : {1, 3, 8}) {
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
        const uint64_t print = kf_sharpen::planeFingerprint(plane.data(), w, h);
        if (print1 == 0) print1 = print;
        EXPECT_EQ(print, print1) << threads;
    }
    restore();
    const float blur = kf_sharpen::blurEstimate(plane.data(), w, h, 0.3f);
    const float noise = kf_sharpen::estimateNoise(plane.data(), w, h);
    for (int pass = 0; pass < 2; ++pass) {  // measured, then found again
        EXPECT_EQ(kf_sharpen::keptBlurEstimate(print1, plane.data(), w, h, 0.3f), blur);
        EXPECT_EQ(kf_sharpen::keptNoiseEstimate(print1, plane.data(), w, h), noise);
    }
    // Another preview factor is another blur estimate of the same plane.
    EXPECT_EQ(kf_sharpen::keptBlurEstimate(print1, plane.data(), w, h, 0.6f),
              kf_sharpen::blurEstimate(plane.data(), w, h, 0.6f));

    // One pixel changed, or the same values read as another size: another
    // fingerprint, and the kept measures are those of the new picture.
    std::vector<float> changed = plane;
    changed[size_t(h / 2) * size_t(w) + size_t(w / 2)] += 1e-6f;
    const uint64_t print2 = kf_sharpen::planeFingerprint(changed.data(), w, h);
    EXPECT_NE(print2, print1);
    EXPECT_NE(kf_sharpen::planeFingerprint(plane.data(), h, w), print1);
    EXPECT_NE(kf_sharpen::planeFingerprint(plane.data(), w, h - 1), print1);
    std::vector<float> noisy = testPlane(w, h, 0.05f, 4u);
    const uint64_t print3 = kf_sharpen::planeFingerprint(noisy.data(), w, h);
    EXPECT_EQ(kf_sharpen::keptNoiseEstimate(print3, noisy.data(), w, h),
              kf_sharpen::estimateNoise(noisy.data(), w, h));
    EXPECT_NE(kf_sharpen::keptNoiseEstimate(print3, noisy.data(), w, h), noise);
    kf_sharpen::forgetKeptEstimates();
}

// A measurement a stop cut short (the pool left its parts out) serves the
// stopped run only: the next run of the same picture measures afresh
// instead of finding what the stopped one made of nothing.
TEST_F(SharpenMeasure, AMeasurementAStopCutShortIsNotKept) {
    const int w = 700, h = 500;
    const std::vector<float> plane = testPlane(w, h, 0.01f, 5u);
    const uint64_t print = kf_sharpen::planeFingerprint(plane.data(), w, h);
    const float blur = kf_sharpen::blurEstimate(plane.data(), w, h, 0.3f);
    const float noise = kf_sharpen::estimateNoise(plane.data(), w, h);
    ASSERT_GE(blur, 0.0f);
    ASSERT_GT(noise, 0.0f);
    kf_sharpen::forgetKeptEstimates();
    MP_UI_SetAbort(1);
    (void)kf_sharpen::keptBlurEstimate(print, plane.data(), w, h, 0.3f);
    (void)kf_sharpen::keptNoiseEstimate(print, plane.data(), w, h);
    MP_UI_SetAbort(0);
    EXPECT_EQ(kf_sharpen::keptBlurEstimate(print, plane.data(), w, h, 0.3f), blur);
    EXPECT_EQ(kf_sharpen::keptNoiseEstimate(print, plane.data(), w, h), noise);
    kf_sharpen::forgetKeptEstimates();
}

// The edge scan tests squared magnitudes against sqrtBound(t) instead of
// magnitudes against t: the two tests must agree on every float near the
// bound (and on NaN, which passes both).
TEST(SharpenThreshold, SquareBoundAgreesWithTheRootTest) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> any(0.01f, 4.0f);
    std::vector<float> thresholds{0.01f, 0.0137f, 0.1f, 0.3333333f, 0.5f, 1.0f, 1.0000001f, 3.7f};
    for (int i = 0; i < 200; ++i) thresholds.push_back(any(gen));
    for (const float t : thresholds) {
        const float b = kf_sharpen::sqrtBound(t);
        float q = b;
        for (int i = 0; i < 64; ++i) q = std::nextafter(q, 0.0f);
        for (int i = 0; i < 128; ++i, q = std::nextafter(q, 1e30f))
            ASSERT_EQ(std::sqrt(q) < t, q < b) << "t " << t << " q " << q;
        const float nan = std::nanf("");
        EXPECT_EQ(std::sqrt(nan) < t, nan < b);
    }
}

}  // namespace

namespace {

// A straight edge from 0.25 to 0.75 through the middle of a w x w plane,
// its normal at `degrees` to the x axis, blurred by a Gaussian of sigma and
// sampled by square pixels (8 x 8 points per pixel).
std::vector<float> edgePlane(int w, float degrees, float sigma) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    std::vector<float> p(size_t(w) * size_t(w));
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const float px = float(x) + (float(i) + 0.5f) / 8.0f - 0.5f * float(w) - 0.137f;
                    const float py = float(y) + (float(j) + 0.5f) / 8.0f - 0.5f * float(w) - 0.311f;
                    const float d = px * c + py * s;
                    sum += sigma > 0.0f ? 0.5 * std::erfc(-d / (sigma * std::sqrt(2.0f))) : (d > 0.0f ? 1.0 : 0.0);
                }
            p[size_t(y) * size_t(w) + size_t(x)] = 0.25f + 0.5f * float(sum / 64.0);
        }
    return p;
}

}  // namespace

// The blur estimate reads the blur of an edge whatever its direction: a
// slightly soft edge is not taken for a sharp one, also towards the
// diagonal, where central differences make every edge look narrower.
TEST_F(SharpenMeasure, BlurEstimateReadsEdgesInEveryDirection) {
    const int w = 96;
    for (const float sigma : {0.0f, 0.5f, 0.8f, 1.2f})
        for (const float degrees : {0.0f, 15.0f, 30.0f, 45.0f, 60.0f, 80.0f}) {
            const std::vector<float> plane = edgePlane(w, degrees, sigma);
            const float blur = kf_sharpen::blurEstimate(plane.data(), w, w, 1.0f) * 100.0f;
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << " at " << degrees << " degrees");
            // A sharp edge stays below the narrowest blur the sharpeners
            // work at (where it falls between pixels moves it a little).
            if (sigma == 0.0f)
                EXPECT_LT(blur, kf_sharpen::kMinMeasuredSigma);
            else
                EXPECT_NEAR(blur, sigma, 0.05f + 0.05f * sigma);
        }
}

// A picture without any edge, or too small to look for one, is told apart
// from a sharp one: the sharpeners then assume a typical blur instead of the
// narrowest.
TEST_F(SharpenMeasure, NoEdgeIsNotSharp) {
    const std::vector<float> flat(size_t(64) * 64, 0.5f);
    EXPECT_EQ(kf_sharpen::blurEstimate(flat.data(), 64, 64, 1.0f), kf_sharpen::kNoEdgeFound);
    const std::vector<float> tiny = edgePlane(6, 0.0f, 0.0f);
    EXPECT_EQ(kf_sharpen::blurEstimate(tiny.data(), 6, 6, 1.0f), kf_sharpen::kNoEdgeFound);
    EXPECT_LT(kf_sharpen::kNoEdgeFound, 0.0f);
    const std::vector<float> sharp = edgePlane(64, 0.0f, 0.0f);
    EXPECT_EQ(kf_sharpen::blurEstimate(sharp.data(), 64, 64, 1.0f), 0.0f);
}
