// The operator frame as the colour family uses it, over every entry of the
// family: full and fast worker agree, geometry weight 0 keeps the source, in
// place equals two buffers, every row is written for awkward heights and
// thread counts, and progress comes only from the bands the period names.
#include <gtest/gtest.h>

#include <QThread>
#include <mutex>
#include <string>
#include <vector>

#include "color_cases.h"
#include "common/core_fixture.h"
#include "common/progress_hook_support.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "operators/color/color_frame.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::color::kOps;
using kftest::color::Op;
using kftest::color::opParams;

namespace {

class ColorFrame : public CoreTest {
protected:
    void TearDown() override {
        kf::color::setFullWorkerForced(false);
        CoreTest::TearDown();
    }
    static const Rgb16Image& photoSized() {
        static const Rgb16Image img = kftest::noisyGradient(2000, 1500, 0.05f, 39);
        return img;
    }
    // For the comparisons of two runs: many bands on any thread count and
    // room for every window and resampling radius; their workers do the
    // same per pixel at any size, so the photo-sized picture would only
    // repeat the same comparisons four times over.
    static const Rgb16Image& comparisonSized() {
        static const Rgb16Image img = kftest::noisyGradient(1000, 750, 0.05f, 39);
        return img;
    }
    static Rgb16Image run(const Op& op, const Rgb16Image& src, MP_Params p) {
        Rgb16Image out(src.width, src.height, 0x5A5A);
        Rgb16Image in = src;
        EXPECT_EQ(op.entry(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p), MP_SUCCESS)
            << op.name;
        EXPECT_EQ(in.px, src.px) << op.name << ": the source was written";
        return out;
    }
};

TEST_F(ColorFrame, FullAndFastWorkersAgreeWithoutLayerSettings) {
    const Rgb16Image& src = comparisonSized();
    for (const Op& op : kOps) {
        if (op.layerRow < 0) continue;  // one worker only
        SCOPED_TRACE(op.name);
        const Rgb16Image fast = run(op, src, opParams(op));
        kf::color::setFullWorkerForced(true);
        const Rgb16Image full = run(op, src, opParams(op));
        kf::color::setFullWorkerForced(false);
        EXPECT_LE(maxDiff(fast, full), 1);
        EXPECT_GT(maxDiff(fast, src), 100) << "the block must have an effect for the comparison to mean anything";
    }
}

TEST_F(ColorFrame, GeometryWeightZeroKeepsTheSource) {
    const Rgb16Image& src = photoSized();
    for (const Op& op : kOps) {
        if (op.geometryRow < 0 || op.blendsIntoDestination) continue;  // keeps the destination there
        SCOPED_TRACE(op.name);
        MP_Params p = opParams(op);
        // One small additive ellipse in the middle: the corners lie outside.
        float* g = p.p[op.geometryRow];
        g[0] = 1.0f;    // additive
        g[1] = 0.05f;   // half-width
        g[2] = 0.05f;   // half-height
        g[3] = 0.1f;    // softness
        g[4] = 0.0f;    // shape
        g[5] = 1.0f;    // opacity
        g[6] = 0.5f;    // centre x
        g[7] = 0.5f;    // centre y
        const Rgb16Image out = run(op, src, p);
        int worst = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(out.at(x, y, c) - src.at(x, y, c)));
        EXPECT_LE(worst, 1);
        // Around the middle (the image centre itself is a fixed point of the
        // radial resamplers).
        int centre = 0;
        for (int y = 740; y <= 760; ++y)
            for (int x = 980; x <= 1020; ++x)
                for (int c = 0; c < 3; ++c) centre = std::max(centre, std::abs(out.at(x, y, c) - src.at(x, y, c)));
        EXPECT_GT(centre, 0) << "inside the shape the effect applies";
    }
}

TEST_F(ColorFrame, InPlaceEqualsTwoBuffers) {
    const Rgb16Image& src = comparisonSized();
    for (const Op& op : kOps) {
        if (op.blendsIntoDestination) continue;  // in place it blends the image with itself
        SCOPED_TRACE(op.name);
        for (bool full : {false, true}) {
            if (full && op.layerRow < 0) continue;
            kf::color::setFullWorkerForced(full);
            const Rgb16Image two = run(op, src, opParams(op));
            Rgb16Image inPlace = src;
            MP_Params p = opParams(op);
            ASSERT_EQ(op.entry(unsigned(src.width), unsigned(src.height), inPlace.data(), inPlace.data(), 6, 6, &p),
                      MP_SUCCESS);
            EXPECT_EQ(inPlace.px, two.px) << (full ? "full" : "fast");
        }
    }
}

// Two runs into destinations filled with different sentinels must agree:
// a row no job wrote would keep its sentinel. The band rule in float can
// otherwise leave the last row out (8 jobs at height 3074).
TEST_F(ColorFrame, EveryRowIsWrittenForAnyHeightAndThreadCount) {
    const int heights[] = {1, 63, 64, 501, 1537, 3074};
    const int threads[] = {1, 3, 8, 64};
    const int w = 5;
    for (int h : heights) {
        const Rgb16Image src = kftest::noisyGradient(w, h, 0.05f, h);
        for (int n : threads) {
            MP_UI_ApplyStartValues(n);
            MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
            ASSERT_EQ(MP_UI_GetThreadCount(), n);
            for (const Op& op : kOps) {
                if (op.blendsIntoDestination) continue;  // the sentinels are its input
                for (bool full : {false, true}) {
                    if (full && op.layerRow < 0) continue;
                    kf::color::setFullWorkerForced(full);
                    Rgb16Image a(w, h, 0x1234), b(w, h, 0xFEDC);
                    MP_Params pa = opParams(op), pb = opParams(op);
                    ASSERT_EQ(op.entry(w, h, const_cast<uint16_t*>(src.data()), a.data(), 6, 6, &pa), MP_SUCCESS);
                    ASSERT_EQ(op.entry(w, h, const_cast<uint16_t*>(src.data()), b.data(), 6, 6, &pb), MP_SUCCESS);
                    ASSERT_EQ(a.px, b.px) << op.name << " h=" << h << " N=" << n << (full ? " full" : " fast");
                }
            }
        }
    }
}

std::mutex g_reportsMutex;
std::vector<float> g_reports;
void recordReport(int step, float progress) {
    if (step != 7) return;
    std::lock_guard<std::mutex> lock(g_reportsMutex);
    g_reports.push_back(progress);
}
FunctionProgressHook g_hook(recordReport);

// One thread: bands of 64 rows. Period 8: 5 bands report band 0 only, 9
// bands report bands 0 and 8. The reported fraction is the band's end row
// over the height, placed into the dispatcher's range.
TEST_F(ColorFrame, ProgressComesFromEveryEighthBand) {
    MP_UI_ApplyStartValues(1);
    MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
    kf::core::setProgressHook(&g_hook);
    struct Case {
        const char* name;
        int height;
        std::vector<float> fractions;  // rows done / height of each report
        bool reportsEnd;               // the operator reports the end of its range when done
    };
    const Case cases[] = {
        {"MP_calcPixelLightShadow", 330, {66.0f / 330.0f}, false},
        {"MP_calcPixelColorLightShadow", 330, {66.0f / 330.0f}, false},
        {"MP_calcPixelLightShadow", 600, {66.0f / 600.0f, 600.0f / 600.0f}, false},
        {"MP_calcPixelRGBTransform", 330, {66.0f / 330.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " h=" + std::to_string(c.height));
        const Op* op = nullptr;
        for (const Op& o : kOps)
            if (std::string(o.name) == c.name) op = &o;
        ASSERT_NE(op, nullptr);
        const Rgb16Image src = kftest::noisyGradient(8, c.height, 0.05f, 3);
        Rgb16Image dst(8, c.height);
        MP_Params p = opParams(*op);
        g_reports.clear();
        ASSERT_EQ(MP_calcPixelOnCPU(c.name, 8, unsigned(c.height), const_cast<uint16_t*>(src.data()), dst.data(), 6,
                                    6, &p, 7, 0.2f, 0.5f),
                  MP_SUCCESS);
        std::vector<float> expected;
        for (float f : c.fractions) expected.push_back(0.2f + 0.5f * f);
        if (c.reportsEnd) expected.push_back(0.7f);
        ASSERT_EQ(g_reports.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(g_reports[i], expected[i], 1e-5f) << i;
    }
    kf::core::setProgressHook(nullptr);
}

}  // namespace

// The light-shadow fast worker measures brightness against the blurred base
// while the pre-pass flags are set; it works in runs of pixels, so widths
// around a run's length and a lone column are the edges.
TEST_F(ColorFrame, LightShadowFastWorkerWithBlurredBaseAgreesWithFullWorker) {
    const Op* op = nullptr;
    for (const Op& o : kOps)
        if (std::string(o.name) == "MP_calcPixelLightShadow") op = &o;
    ASSERT_NE(op, nullptr);
    for (int width : {1, 127, 129, 301}) {
        SCOPED_TRACE(width);
        const Rgb16Image src = kftest::noisyGradient(width, 9, 0.3f, 7 + width);
        MP_UI_SetPrePassFlags(0x10);
        const Rgb16Image fast = run(*op, src, opParams(*op));
        kf::color::setFullWorkerForced(true);
        const Rgb16Image full = run(*op, src, opParams(*op));
        kf::color::setFullWorkerForced(false);
        MP_UI_SetPrePassFlags(0);
        EXPECT_LE(maxDiff(fast, full), 1);
        EXPECT_GT(maxDiff(fast, src), 100);
    }
}
