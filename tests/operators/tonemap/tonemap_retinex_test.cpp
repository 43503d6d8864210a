// The Retinex operators: scale count and largest scale, the value of a
// uniform grey, the stage log lines (and the lone line of a failed run), the
// tone curve that leaves the source, the dark-channel floor of the luminance
// form, the recursive Gaussian against a direct one, allocation failure, and
// a real photograph whose illumination gradient falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "operators/tonemap/tonemap_retinex.h"

using kftest::Rgb16Image;
using namespace kf::operators::tonemap;

namespace {

// Rows 0, 1 and 2 carry the scale setting, the strength and the window setting. The rest is
// neutral: gradation flat at 1, and row 6 at type 0 with opacity 100, so a test sees the
// operator's own result at full effect.
MP_Params retinexParams(float scales = 0.0f, float strength = 1.0f, float dyn = 0.0f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = scales;
    p.p[1][0] = strength;
    p.p[2][0] = dyn;
    kftest::flatGradation(p, 5, 1.0f);
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    return p;
}

// The block is taken by value, so nothing an operator writes into it reaches the caller's copy or
// the next run.
int run(MP_OperatorEntry e, const Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
    return e(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p);
}

// The fixed seed makes each image repeatable, and both ends of the 16-bit range can occur.
Rgb16Image retinexNoisy(int w, int h, int seed = 3) {
    Rgb16Image img(w, h);
    std::mt19937 rng{uint32_t(seed)};
    std::uniform_int_distribution<int> d(0, 65535);
    for (auto& v : img.px) v = uint16_t(d(rng));
    return img;
}

// Maps the window 20 - 3 * dyn to 20 + 3 * dyn linearly onto 0 to 65535 and clamps outside it.
// With dyn = 1 the window is 17 to 23, so 20 gives 32767.5. dyn must not be zero, since it is the
// divisor.
float windowed(float a, float dyn) {
    const float mini = 20.0f - 3.0f * dyn;
    return std::clamp((a - mini) * (65535.0f / (6.0f * dyn)), 0.0f, 65535.0f);
}

// The state is static because the observer is installed as a plain function and has no object to
// write to. It therefore outlives a run and has to be reset between cases.
struct ScaleLog {
    static inline int count = 0, largest = 0;
    static void observe(int c, int l) { count = c, largest = l; }
};

bool g_failScratch = false;
// Exactly one kind of request fails at a time: scratch buffers while g_failScratch is set, the
// result image while it is clear. The other kind is still served, which separates the two failure
// paths.
void* failingAllocator(size_t bytes, bool scratch) {
    if (scratch && g_failScratch) return nullptr;
    if (!scratch && !g_failScratch) return nullptr;  // the result image
    return scratch ? MP_UI_GetBuffer(bytes) : std::malloc(bytes);
}

class RetinexTest : public CoreTest {
protected:
    // The hooks are global, so they are removed here, which also happens when a fatal assertion
    // ends a test early. Otherwise the next test would run with a failing allocator.
    void TearDown() override {
        setRetinexScaleObserver(nullptr);
        setFrameAllocator(nullptr);
        CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(RetinexTest, ScaleCountAndLargestScale) {
    setRetinexScaleObserver(ScaleLog::observe);
    struct Case {
        int w, h;
        float p0;
        int count, largest;
    };
    // The expected largest scale fits a twentieth of the longer side with the fraction dropped:
    // 419 / 20 = 20.95 gives 20 in either orientation, and 5000 / 20 gives 250. The counts 1, 3
    // and 5 belong to settings 0, 0.5 and 1.
    const Case cases[] = {
        {2000, 1500, 0.0f, 1, 100}, {2000, 1500, 1.0f, 5, 100}, {2000, 1500, 0.5f, 3, 100},
        {419, 8, 0.0f, 1, 20},      {8, 419, 0.0f, 1, 20},      {5000, 4, 0.0f, 1, 250},
    };
    for (const Case& c : cases) {
        const Rgb16Image src = retinexNoisy(c.w, c.h);
        Rgb16Image dst(c.w, c.h);
        // Neighbouring cases expect equal values, so without this reset a run that never reported
        // would pass on the numbers of the case before.
        ScaleLog::count = ScaleLog::largest = -1;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(run(MP_calcPixelRetinex, src, dst, retinexParams(c.p0)), MP_SUCCESS);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(ScaleLog::count, c.count) << c.w << "x" << c.h << " p0=" << c.p0;
        EXPECT_EQ(ScaleLog::largest, c.largest) << c.w << "x" << c.h;
    }
    float scales[5];
    MP_calcRetinexScales(scales, 5, 250);
    // Half of the largest scale plus 2: 250 / 2 + 2 = 127. The first entry takes 4 percent of that
    // half, 125 * 0.04 + 2 = 7, so the list ascends.
    EXPECT_FLOAT_EQ(scales[4], 127.0f);
    EXPECT_FLOAT_EQ(scales[0], 125.0f * 0.04f + 2.0f);
}

TEST_F(RetinexTest, UniformGreyGivesTheFixedWindowValue) {
    for (const uint16_t V : {uint16_t(8000), uint16_t(32768), uint16_t(60000)}) {
        const Rgb16Image src = kftest::uniformImage(64, 40, V, V, V);
        Rgb16Image dst(64, 40);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(run(MP_calcPixelRetinex, src, dst, retinexParams(1.0f, 1.0f, 0.0f)), MP_SUCCESS);
        ::testing::internal::GetCapturedStdout();
        const double v = double(V);
        // Smoothing leaves a uniform image unchanged, so all five scales agree and one closed form
        // suffices. The first factor is log(128 * (v + 1)) - log(3 * (v + 1)), where v + 1
        // cancels. For 32768 the product is about 20.78, which the window turns into roughly
        // 41300.
        const float a = float(std::log(128.0 / 3.0) * (std::log(v + 1.0) - std::log(v / 256.0 + 1.0)));
        const float expect = windowed(a, 1.0f);
        for (uint16_t out : dst.px) ASSERT_NEAR(float(out), expect, 4.0f) << V;
    }
}

TEST_F(RetinexTest, SixLogLinesInOrderAndOnlyFreeMemWhenTheCoreFails) {
    const Rgb16Image src = retinexNoisy(50, 30);
    Rgb16Image dst(50, 30);
    // The second pass shows that the lines are printed on each run, not just on the first.
    for (int runNo = 0; runNo < 2; ++runNo) {
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(run(MP_calcPixelRetinex, src, dst, retinexParams()), MP_SUCCESS);
        const std::string out = ::testing::internal::GetCapturedStdout();
        size_t at = 0;
        for (const char* stage : {"memset: ", "Smooth&Sum: ", "Saturate: ", "Variance: ", "Finalize: ", "FreeMem: "}) {
            // Each search starts just past the previous hit, so a stage printed out of order is
            // not found.
            const size_t pos = out.find(stage, at);
            ASSERT_NE(pos, std::string::npos) << stage << " in " << out;
            at = pos + 1;
        }
    }
    // The luminance form prints nothing.
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(run(MP_calcPixelLumRetinex, src, dst, retinexParams()), MP_SUCCESS);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    // The core's buffers fail: one line, -1, destination untouched.
    g_failScratch = true;
    setFrameAllocator(failingAllocator);
    // A different seed from the source, so that a source copied into the destination would be
    // noticed as well as a processed result.
    Rgb16Image untouched = retinexNoisy(50, 30, 9);
    const Rgb16Image before = untouched;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run(MP_calcPixelRetinex, src, untouched, retinexParams()), MP_OUTOFMEMORY);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the line.
    EXPECT_EQ(out.rfind("FreeMem: ", 0), 0u) << out;
    EXPECT_EQ(out.find("memset"), std::string::npos);
    EXPECT_EQ(kftest::maxDiff(untouched, before), 0);
    EXPECT_EQ(run(MP_calcPixelLumRetinex, src, untouched, retinexParams()), MP_OUTOFMEMORY);
    EXPECT_EQ(kftest::maxDiff(untouched, before), 0);

    // The result image fails: -1 at once, nothing printed.
    g_failScratch = false;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run(MP_calcPixelRetinex, src, untouched, retinexParams()), MP_OUTOFMEMORY);
    EXPECT_EQ(run(MP_calcPixelLumRetinex, src, untouched, retinexParams()), MP_OUTOFMEMORY);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(kftest::maxDiff(untouched, before), 0);
}

TEST_F(RetinexTest, AZeroCurveOrZeroStrengthCopiesTheSource) {
    const Rgb16Image src = retinexNoisy(40, 30);
    for (MP_OperatorEntry e : {MP_calcPixelRetinex, MP_calcPixelLumRetinex}) {
        // Strength stays at 1 here and the curve stays at 1 in the other block, so each of the two
        // settings has to stop the effect by itself.
        MP_Params zeroCurve = retinexParams(0.5f, 1.0f);
        kftest::flatGradation(zeroCurve, 5, 0.0f);
        for (const MP_Params& p : {zeroCurve, retinexParams(0.5f, 0.0f)}) {
            Rgb16Image dst(40, 30);
            ::testing::internal::CaptureStdout();
            ASSERT_EQ(run(e, src, dst, p), MP_SUCCESS);
            ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(kftest::maxDiff(dst, src), 0);
        }
        // In place, the same.
        Rgb16Image inplace = src;
        MP_Params p = zeroCurve;
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(e(40, 30, inplace.data(), inplace.data(), 6, 6, &p), MP_SUCCESS);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(kftest::maxDiff(inplace, src), 0);
    }
}

// Uniform dark greys: the luminance form's colour restoration takes every
// channel value below 7 as 7.
TEST_F(RetinexTest, LumRetinexTreatsDarkChannelsAsSeven) {
    // A window setting of 1 gives 3.5, so the window runs from 9.5 to 30.5.
    const float dyn = 1.0f * 2.25f + 1.25f;
    for (const int c : {0, 3, 6, 7, 50}) {
        const Rgb16Image src = kftest::uniformImage(32, 24, uint16_t(c), uint16_t(c), uint16_t(c));
        Rgb16Image dst(32, 24);
        ASSERT_EQ(run(MP_calcPixelLumRetinex, src, dst, retinexParams(0.3f, 1.0f, 1.0f)), MP_SUCCESS);
        // The floor of 7 plus 1. Values 0, 3, 6 and 7 all give 8, with 7 exactly on the boundary,
        // while 50 gives 51 and shows that brighter channels are left alone.
        const double h = std::max(double(c) + 1.0, 8.0);
        const double P = (0.3333 * c + 0.3334 * c + 0.3333 * c) / 256.0 + 1.0;
        // Only h is floored; the channel sum and P keep the real value. For black this is (log
        // 1024 - log 3) * log 8, about 12.13, or roughly 8200 after the window. With h = 1 the
        // second factor would be zero and the output black.
        const float a = float((std::log(128.0 * h) - std::log(3.0 * c + 3.0)) * (std::log(h) - std::log(P)));
        const float expect = windowed(a, dyn);
        // Black takes the floor: without it the restoration would be 0.
        if (c == 0) { ASSERT_GT(expect, 1000.0f); }
        for (uint16_t out : dst.px) ASSERT_NEAR(float(out), expect, 4.0f) << c;
    }
}

// The recursive filter approximates a Gaussian of the scale's sigma and
// keeps a constant line constant.
TEST_F(RetinexTest, RecursiveGaussianMatchesADirectOne) {
    for (const float sigma : {0.3f, 1.5f, 5.0f, 30.0f}) {
        RetinexCoefficients c;
        MP_calcGaussCoefficients(&c, sigma);
        const int n = 801;
        std::vector<float> in(n, 0.0f), out(n), w(n + 3), y(n + 3);
        // A unit impulse makes the output the filter's kernel. The centre is 400 samples from
        // either end, over 13 sigma even at 30, so the tails are not cut off.
        in[n / 2] = 1.0f;
        MP_GaussSmoothLine(in.data(), out.data(), w.data(), y.data(), n, c);
        double sum = 0.0, var = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += out[i];
            var += out[i] * double(i - n / 2) * double(i - n / 2);
        }
        EXPECT_NEAR(sum, 1.0, 1e-3) << sigma;
        // A sigma of 0.3 is smaller than the sample spacing, so its width cannot be judged on
        // whole samples; only the sum is checked there.
        if (sigma >= 1.0f) {
            // Forward and backward recursion widen the kernel a little.
            const double eff = std::sqrt(var / sum);
            EXPECT_GE(eff, 0.95 * sigma) << sigma;
            EXPECT_LE(eff, 1.2 * sigma) << sigma;
        }
        // Each entry is checked, the ends included, so a filter that took the line as zero beyond
        // its borders would fail here.
        std::vector<float> flat(n, 5.0f);
        MP_GaussSmoothLine(flat.data(), out.data(), w.data(), y.data(), n, c);
        for (float v : out) ASSERT_NEAR(v, 5.0f, 5e-3f);
    }
}

namespace {
// Mean over all three channels of a 64 x 64 block. Nothing is clipped, so the caller must keep the
// whole block inside the image.
double blockMean(const Rgb16Image& img, int bx, int by) {
    double s = 0.0;
    for (int y = by; y < by + 64; ++y)
        for (int x = bx; x < bx + 64; ++x) s += img.at(x, y, 0) + img.at(x, y, 1) + img.at(x, y, 2);
    return s / (64.0 * 64.0 * 3.0);
}
// Mean absolute step between horizontal neighbours, used as a measure of detail. The width must be
// at least 2, or the divisor is zero.
double retinexMeanGradient(const Rgb16Image& img) {
    double s = 0.0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 1; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) s += std::abs(int(img.at(x, y, c)) - int(img.at(x - 1, y, c)));
    return s / (double(img.height) * (img.width - 1) * 3.0);
}
}  // namespace

TEST_F(RetinexTest, PhotoIlluminationGradientFallsAndEdgesStay) {
    const Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.px.empty()) FAIL() << "python3-skimage not installed (the set-up installs python3-skimage)";
    Rgb16Image dst(photo.width, photo.height);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(run(MP_calcPixelRetinex, photo, dst, retinexParams(1.0f, 1.0f, 0.5f)), MP_SUCCESS);
    ::testing::internal::GetCapturedStdout();
    // The darkest and brightest 64 x 64 blocks of the source.
    int dx = 0, dy = 0, bx = 0, by = 0;
    // Both start outside the possible means of 0 to 65535, so the first block replaces each of
    // them.
    double lo = 1e9, hi = -1.0;
    for (int y = 0; y + 64 <= photo.height; y += 32)
        for (int x = 0; x + 64 <= photo.width; x += 32) {
            const double m = blockMean(photo, x, y);
            if (m < lo) lo = m, dx = x, dy = y;
            if (m > hi) hi = m, bx = x, by = y;
        }
    const double before = hi - lo;
    // The positions found in the source are reused, so the same two places are compared instead of
    // the extremes of the result.
    const double after = blockMean(dst, bx, by) - blockMean(dst, dx, dy);
    EXPECT_LT(after, 0.8 * before) << before << " -> " << after;
    // Flattening the whole picture would also pass the check above; keeping half of the local
    // steps rules that out.
    EXPECT_GT(retinexMeanGradient(dst), 0.5 * retinexMeanGradient(photo));
}

// The column pass smooths blocks of columns together where a job has enough
// of them, and single columns otherwise: both give the same result.
TEST_F(RetinexTest, ColumnBlocksAndSingleColumnsAgree) {
    // One thread can take all 83 columns in one job, while 16 threads sharing them evenly get
    // about five each, which is meant to reach both ways of smoothing.
    const Rgb16Image src = retinexNoisy(83, 57, 11);
    std::vector<Rgb16Image> results;
    for (int threads : {1, 16}) {
        MP_UI_ApplyStartValues(threads);
        for (MP_OperatorEntry e : {MP_calcPixelRetinex, MP_calcPixelLumRetinex}) {
            Rgb16Image dst(83, 57);
            ::testing::internal::CaptureStdout();
            ASSERT_EQ(run(e, src, dst, retinexParams(1.0f, 0.8f, 0.3f)), MP_SUCCESS);
            ::testing::internal::GetCapturedStdout();
            results.push_back(dst);
        }
    }
    // Results are stored by thread count first and operator second: 0 and 2 are
    // MP_calcPixelRetinex, 1 and 3 the luminance form.
    EXPECT_EQ(kftest::maxDiff(results[0], results[2]), 0);
    EXPECT_EQ(kftest::maxDiff(results[1], results[3]), 0);
    // Two untouched copies of the source would agree as well, so the operator must also have
    // changed something.
    EXPECT_GT(kftest::maxDiff(results[0], src), 0);
}
