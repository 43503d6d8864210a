// Soft contrast and soft detail (neutral strength and curve, the ignored
// source argument, the buffered forms' null buffers and progress, band
// schedule independence of the thread count, allocation failure), the
// iterative base pass (gain table, shared buffers, null buffers) and the four
// iterative operators (progress steps, the final mix's skip rule, allocation
// failure, the byte copy without layer and geometry, a real photograph).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/progress_hook.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "operators/tonemap/tonemap_iter.h"
#include "operators/tonemap/tonemap_soft.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;
using namespace kf::operators::tonemap;

namespace {

// Parameter block for the two soft operators: blur in row 0, strength in row 1, the curve flat at
// 1 in row 2, the layer values 0 and 100 in row 3. A strength of 0.5 is the neutral point, so
// tests that need a visible change pass 0.2 or 0.9.
MP_Params softParams(float blur = 0.2f, float strength = 0.5f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = blur;
    p.p[1][0] = strength;
    kftest::flatGradation(p, 2, 1.0f);
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    return p;
}

// Parameter block for the iterative operators and their base pass. The curve sits in row 5 here,
// not in row 2 as in softParams, so a test that changes it has to address that row. Both loop step
// multipliers get the same 17.5 * 0.9 = 15.75.
MP_Params iterParams(float strength = 0.65f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.01f;
    p.p[1][0] = strength;
    p.p[2][0] = 0.0f;
    kftest::flatGradation(p, 5, 1.0f);
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    p.tmedgeprotectexp = 0.3f;
    p.tmedgeprotectmul = 0.0f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier = 17.5f * 0.9f;
    return p;
}

// Collects the progress values in the order they are reported and drops the step number. The hook
// is set to the address of a recorder on a test's stack, so it has to be cleared before anything
// can report after the recorder is gone.
struct Recorder : kf::core::IProgressHook {
    std::vector<float> values;
    void stepProgress(int step, float progress) override {
        (void)step;
        values.push_back(progress);
    }
};

// Progress state is global, and the iterative operators move both start and range as they run. A
// test therefore sets it again before a run whose progress it checks.
void setProgress(float start, float range) {
    MP_ProgressStep = 0;
    MP_ProgressStart = start;
    MP_ProgressRange = range;
}

// Read by failing() on each request, so failure can be switched while the allocator stays
// installed.
bool g_fail = false;
void* failing(size_t bytes, bool scratch) {
    if (g_fail) return nullptr;
    return scratch ? nullptr : std::malloc(bytes);
}

class SoftIterTest : public CoreTest {
protected:
    // The allocator, observer and hook outlive a test, so they are reset here, which also covers a
    // test that an ASSERT left early. Otherwise the next test could run with a failing allocator
    // or report to a recorder that no longer exists.
    void TearDown() override {
        setFrameAllocator(nullptr);
        setIterMixObserver(nullptr);
        kf::core::setProgressHook(nullptr);
        setProgress(0.0f, 1.0f);
        CoreTest::TearDown();
    }
};

// The tests run these in place, on one image as source and destination, while the kIter entries
// below get a separate destination.
const MP_OperatorEntry kSoft[] = {MP_calcPixelSoftContrast, MP_calcPixelSoftDetail};
const MP_OperatorEntry kIter[] = {MP_calcPixelTMitercontrast, MP_calcPixelTMiterbrillance,
                                  MP_calcPixelTMiterHDcontrast, MP_calcPixelTMiterHDbrillance};

}  // namespace

// The two neutral settings differ in strictness: strength 0.5 may move a sample by one level, but
// a zero curve must return the image exactly, even at strength 0.9.
TEST_F(SoftIterTest, NeutralStrengthOrZeroCurveLeavesTheImage) {
    const Rgb16Image src = kftest::noisyGradient(90, 60, 0.05f, 4);
    for (MP_OperatorEntry e : kSoft) {
        Rgb16Image img = src;
        MP_Params p = softParams(0.3f, 0.5f);
        ASSERT_EQ(e(90, 60, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_LE(kftest::maxDiff(img, src), 1);

        Rgb16Image flat = src;
        MP_Params z = softParams(0.3f, 0.9f);
        kftest::flatGradation(z, 2, 0.0f);
        ASSERT_EQ(e(90, 60, flat.data(), flat.data(), 6, 6, &z), MP_SUCCESS);
        EXPECT_EQ(kftest::maxDiff(flat, src), 0);

        // A strong setting does change it, and the source argument is never read.
        Rgb16Image a = src, b = src;
        // The source argument is a constant 123 image while b holds the picture. If an operator
        // read its source argument, b would come out different from a.
        Rgb16Image other(90, 60, 123);
        MP_Params s = softParams(0.3f, 0.9f);
        MP_Params s2 = s;
        ASSERT_EQ(e(90, 60, a.data(), a.data(), 6, 6, &s), MP_SUCCESS);
        ASSERT_EQ(e(90, 60, other.data(), b.data(), 6, 6, &s2), MP_SUCCESS);
        EXPECT_GT(kftest::maxDiff(a, src), 100);
        EXPECT_EQ(kftest::maxDiff(a, b), 0);
    }
}

// 301 rows do not divide evenly by 3 or 8 (remainders 1 and 5), so equal bands are impossible. The
// operators run in place, so a row processed twice or left out would show up against the
// single-thread result.
TEST_F(SoftIterTest, EveryRowOnceWhateverTheThreadCount) {
    const Rgb16Image src = kftest::noisyGradient(50, 301, 0.05f, 8);
    for (MP_OperatorEntry e : kSoft) {
        std::vector<Rgb16Image> results;
        for (int threads : {1, 3, 8}) {
            MP_UI_ApplyStartValues(threads);
            Rgb16Image img = src;
            MP_Params p = softParams(0.1f, 0.2f);
            ASSERT_EQ(e(50, 301, img.data(), img.data(), 6, 6, &p), MP_SUCCESS);
            results.push_back(img);
        }
        EXPECT_EQ(kftest::maxDiff(results[0], results[1]), 0);
        EXPECT_EQ(kftest::maxDiff(results[0], results[2]), 0);
        // Without this check an operator that did nothing would pass the two comparisons above.
        EXPECT_GT(kftest::maxDiff(results[0], src), 0);
    }
}

TEST_F(SoftIterTest, BufferedFormsRefuseNullBuffersAndPlainFormsFailedAllocation) {
    const Rgb16Image src = kftest::noisyGradient(40, 30, 0.05f, 2);
    std::vector<int16_t> plane(40 * 30);
    std::vector<uint16_t> pre(40 * 30 * 3);
    Recorder rec;
    kf::core::setProgressHook(&rec);
    setProgress(0.2f, 0.3f);
    Rgb16Image img = src;
    MP_Params p = softParams(0.2f, 0.9f);
    EXPECT_EQ(MP_calcPixelSoftContrastBuffered(40, 30, img.data(), img.data(), 6, 6, &p, nullptr, pre.data()),
              MP_OUTOFMEMORY);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_EQ(MP_calcPixelSoftDetailBuffered(40, 30, img.data(), img.data(), 6, 6, &p, plane.data(), nullptr),
              MP_OUTOFMEMORY);
    // Soft detail refuses as well, but still reports the end of its share: 0.2 + 0.3 = 0.5. The
    // contrast call before it reported nothing, so this is the only value.
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_FLOAT_EQ(rec.values[0], 0.5f);
    EXPECT_EQ(kftest::maxDiff(img, src), 0);

    // From here on every request to the frame allocator fails. The soft operators must leave the
    // image alone and the iterative ones their destination, which is prefilled with 7 so that a
    // write shows.
    setFrameAllocator(failing);
    g_fail = true;
    for (MP_OperatorEntry e : kSoft) {
        EXPECT_EQ(e(40, 30, img.data(), img.data(), 6, 6, &p), MP_OUTOFMEMORY);
        EXPECT_EQ(kftest::maxDiff(img, src), 0);
    }
    for (MP_OperatorEntry e : kIter) {
        MP_Params q = iterParams();
        Rgb16Image dst(40, 30, 7);
        EXPECT_EQ(e(40, 30, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &q), MP_OUTOFMEMORY);
        EXPECT_TRUE(std::all_of(dst.px.begin(), dst.px.end(), [](uint16_t v) { return v == 7; }));
    }
    // TearDown removes the allocator but does not touch this flag, so it is put back here.
    g_fail = false;
}

TEST_F(SoftIterTest, BaseGainTable) {
    struct Case {
        float p10, gain;
    };
    std::vector<uint16_t> plane(16 * 16), pre(16 * 16 * 3);
    for (const Case c : {Case{0.65f, 1.18179f}, Case{0.0f, 0.999003f}}) {
        const Rgb16Image src = kftest::uniformImage(16, 16, 32767, 32767, 32767);
        Rgb16Image dst(16, 16);
        MP_Params p = iterParams(c.p10);
        ASSERT_EQ(MP_calcTMiterBase(16, 16, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p, plane.data(),
                                    pre.data()),
                  MP_SUCCESS);
        EXPECT_NEAR(TM_MemberTable[32767], c.gain, 2e-5f) << c.p10;
        // The strength range 0..1 is mapped to 0.001..1 and the table starts at 1 - s. For 0.65, s
        // is 0.65035 and entry 0 is 0.34965; for 0, s is 0.001 and entry 0 is 0.999.
        const float s = c.p10 * 0.999f + 0.001f;
        EXPECT_FLOAT_EQ(TM_MemberTable[0], 1.0f - s);
    }
    // Same buffer in and out equals separate buffers; null buffers refuse.
    const Rgb16Image src = kftest::noisyGradient(40, 30, 0.05f, 6);
    Rgb16Image sep(40, 30), inplace = src;
    std::vector<uint16_t> plane2(40 * 30), pre2(40 * 30 * 3);
    MP_Params p = iterParams(0.8f);
    MP_Params p2 = p;
    ASSERT_EQ(MP_calcTMiterBase(40, 30, const_cast<uint16_t*>(src.data()), sep.data(), 6, 6, &p, plane2.data(),
                                pre2.data()),
              MP_SUCCESS);
    ASSERT_EQ(MP_calcTMiterBase(40, 30, inplace.data(), inplace.data(), 6, 6, &p2, plane2.data(), pre2.data()),
              MP_SUCCESS);
    EXPECT_EQ(kftest::maxDiff(sep, inplace), 0);
    EXPECT_GT(kftest::maxDiff(sep, src), 0);
    // Prefilled with 9, so a write made before either null buffer is noticed shows up in the final
    // check.
    Rgb16Image untouched(40, 30, 9);
    EXPECT_EQ(MP_calcTMiterBase(40, 30, const_cast<uint16_t*>(src.data()), untouched.data(), 6, 6, &p, nullptr,
                                pre2.data()),
              MP_OUTOFMEMORY);
    EXPECT_EQ(MP_calcTMiterBase(40, 30, const_cast<uint16_t*>(src.data()), untouched.data(), 6, 6, &p,
                                plane2.data(), nullptr),
              MP_OUTOFMEMORY);
    EXPECT_TRUE(std::all_of(untouched.px.begin(), untouched.px.end(), [](uint16_t v) { return v == 9; }));
}

// The range is split evenly over the passes: 0.125 each for 8 passes, 0.05 each for 20. After a
// run the global range is still one share, and the start has moved to the end of the last share.
TEST_F(SoftIterTest, IterativeProgressMovesInEqualSteps) {
    struct Case {
        MP_OperatorEntry entry;
        int passes;
        bool detail;
    };
    const Rgb16Image src = kftest::noisyGradient(40, 30, 0.05f, 3);
    for (const Case c : {Case{MP_calcPixelTMitercontrast, 8, true}, Case{MP_calcPixelTMiterHDcontrast, 20, true},
                         Case{MP_calcPixelTMiterbrillance, 8, false}, Case{MP_calcPixelTMiterHDbrillance, 20, false}}) {
        Recorder rec;
        kf::core::setProgressHook(&rec);
        // The previous case left both globals changed, so each case starts again from the full
        // range.
        setProgress(0.0f, 1.0f);
        Rgb16Image dst(40, 30);
        MP_Params p = iterParams();
        ASSERT_EQ(c.entry(40, 30, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p), MP_SUCCESS);
        const float step = 1.0f / float(c.passes);
        EXPECT_FLOAT_EQ(MP_ProgressRange, step);
        EXPECT_NEAR(MP_ProgressStart, 1.0f, 1e-5f);
        if (c.detail) {
            // Soft detail reports the end of its share once: after pass 2, 4, ...
            ASSERT_EQ(rec.values.size(), size_t(c.passes / 2));
            // With 8 passes this expects four reports, at 0.25, 0.5, 0.75 and 1; with 20 passes,
            // ten reports 0.1 apart.
            for (size_t i = 0; i < rec.values.size(); ++i)
                EXPECT_NEAR(rec.values[i], float(2 * (i + 1)) * step, 1e-5f);
        } else {
            // For the brillance forms the number of reports is left open; they must only never
            // fall and never pass the end of the range.
            ASSERT_FALSE(rec.values.empty());
            EXPECT_TRUE(std::is_sorted(rec.values.begin(), rec.values.end()));
            EXPECT_LE(rec.values.back(), 1.0f + 1e-5f);
        }
        // The recorder dies at the end of this iteration, so the hook is detached first.
        kf::core::setProgressHook(nullptr);
    }
}

TEST_F(SoftIterTest, FinalMixSkippedOnlyWhenEveryKnotIsAboveTheTop) {
    // Static, so that the observer lambda can count without a capture.
    static int runs = 0, skips = 0;
    setIterMixObserver([](bool mix) { mix ? ++runs : ++skips; });
    const Rgb16Image src = kftest::noisyGradient(30, 20, 0.05f, 3);
    struct Case {
        float knot;
        bool mix;
    };
    // Lowering a single value of the flat curve row is enough to bring the mix back. The switch
    // lies between 0.999, which still mixes, and 0.9995, which counts as full strength.
    for (const Case c : {Case{1.0f, false}, Case{0.9995f, false}, Case{0.999f, true}, Case{0.5f, true}}) {
        runs = skips = 0;
        MP_Params p = iterParams();
        p.p[5][7] = c.knot;
        Rgb16Image dst(30, 20);
        ASSERT_EQ(MP_calcPixelTMitercontrast(30, 20, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p),
                  MP_SUCCESS);
        // Checking both counters shows that the observer is called exactly once in a run, with the
        // right answer.
        EXPECT_EQ(runs, c.mix ? 1 : 0) << c.knot;
        EXPECT_EQ(skips, c.mix ? 0 : 1) << c.knot;
    }
    // A curve of zeros gives the source back through the mix.
    MP_Params p = iterParams();
    kftest::flatGradation(p, 5, 0.0f);
    Rgb16Image dst(30, 20);
    ASSERT_EQ(MP_calcPixelTMiterHDbrillance(30, 20, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p),
              MP_SUCCESS);
    EXPECT_EQ(kftest::maxDiff(dst, src), 0);
}

TEST_F(SoftIterTest, HDContrastRaisesLocalContrastOfAPhotoWithoutClipping) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.px.empty()) FAIL() << "python3-skimage not installed (the set-up installs python3-skimage)";
    auto localContrast = [](const Rgb16Image& img) {
        // Mean absolute deviation of the luminance from its 16 x 16 block
        // mean, relative to that mean.
        double total = 0.0;
        for (int by = 0; by + 16 <= img.height; by += 16)
            for (int bx = 0; bx + 16 <= img.width; bx += 16) {
                // Works on R + G + B without dividing by 3, so the 3000 added to the divisor below
                // is on that scale too. It keeps a black block from dividing by zero and very dark
                // blocks from dominating the total.
                double mean = 0.0;
                for (int y = by; y < by + 16; ++y)
                    for (int x = bx; x < bx + 16; ++x) mean += img.at(x, y, 0) + img.at(x, y, 1) + img.at(x, y, 2);
                mean /= 256.0;
                for (int y = by; y < by + 16; ++y)
                    for (int x = bx; x < bx + 16; ++x)
                        total += std::fabs(img.at(x, y, 0) + img.at(x, y, 1) + img.at(x, y, 2) - mean) / (mean + 3000.0);
            }
        // A plain sum over the whole blocks, not an average, so it can only be compared between
        // images of the same size.
        return total;
    };
    // Pixels clipped by the run that were not clipped before.
    auto isClipped = [](const Rgb16Image& img, size_t i) {
        // The index must be that of a pixel's first sample, a multiple of 3. One channel at either
        // end of the range is enough to count the pixel.
        return std::any_of(&img.px[i], &img.px[i] + 3, [](uint16_t v) { return v == 0 || v == 65535; });
    };
    Rgb16Image dst(photo.width, photo.height);
    MP_Params p = iterParams(0.3f);
    p.p[0][0] = 0.02f;
    ASSERT_EQ(MP_calcPixelTMiterHDcontrast(unsigned(photo.width), unsigned(photo.height),
                                           const_cast<uint16_t*>(photo.data()), dst.data(), 6, 6, &p),
              MP_SUCCESS);
    EXPECT_GT(localContrast(dst), 1.02 * localContrast(photo));
    size_t extra = 0;
    // Counts pixels, not samples, and leaves out those the photograph had already clipped. The
    // limit is half a percent of the pixels, for example 1310 in a 512 x 512 picture.
    for (size_t i = 0; i < photo.px.size(); i += 3) extra += isClipped(dst, i) && !isClipped(photo, i);
    EXPECT_LE(double(extra), 0.005 * double(photo.width) * photo.height);
}
