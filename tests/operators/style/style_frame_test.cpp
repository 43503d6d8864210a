// The operator frame as the style family uses it, as one table over the
// family's entries: every row written exactly once for any height and
// thread count, the progress cadence, fast and full workers agreeing at
// neutral layer settings, in place equal to two buffers; and the frame's
// shared table workers.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "core/mp_init.h"
#include "operators/common/table_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "runtime/dispatcher.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

// Runs one table of style entries through the same checks, so an entry added to kFrameEntries is
// covered by the looped tests. blockFor turns a table row into a fresh parameter block. The tests
// then call the entry directly, through kfstyle::run or by its operator name, and compare pixels,
// status or progress reports. The state they share is global: the thread count, the forced full
// worker, the pre-pass flags, g_rowCounts and MP_CurveTable. The fixture switches the forced
// worker off after each test.
struct FrameEntryCase {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    int reportEvery;  // progress after the rounds whose index is a multiple of this
    void (*setup)(MP_Params&);
};

void setupCurve(MP_Params& p) { kfstyle::sCurve(p, 0); }
// Eight rising values, from (1/9)^0.8 = 0.172 to (8/9)^0.8 = 0.910. The exponent below 1 puts each
// of them above its plain ninth.
void setupAdjust(MP_Params& p) {
    for (int k = 0; k < 8; ++k) p.p[k][0] = std::pow(float(k + 1) / 9.0f, 0.8f);
}
// Three different curves in rows 0 to 2, so that using one row in place of another would show in
// the pixels. Row 2 is lifted at the dark end (0 goes to 0.05, 0.2 to 0.25) and still ends at 1.
void setupColourCurves(MP_Params& p) {
    kfstyle::sCurve(p, 0);
    kfstyle::diagonal(p, 1);
    const float xy[12] = {0.0f, 0.05f, 0.2f, 0.25f, 0.4f, 0.45f, 0.6f, 0.62f, 0.8f, 0.82f, 1.0f, 1.0f};
    kfstyle::knots(p, 2, xy);
}
void setupPosterize(MP_Params& p) { p.p[0][0] = 0.6f; }
// The loop fills all eight rows first and the three uneven values replace it afterwards, so the
// order matters. Two entries share this set-up.
void setupPalette(MP_Params& p) {
    for (int k = 0; k < 8; ++k) p.p[k][0] = 0.5f;
    p.p[0][0] = 0.9f;
    p.p[3][0] = 0.2f;
    p.p[5][0] = 0.7f;
}
void setupMandelbrot(MP_Params& p) {
    p.p[3][0] = 0.5f;
    p.p[3][1] = 0.5f;
    p.p[4][2] = 0.5f;
    p.p[4][3] = 0.7f;
    p.p[4][4] = 0.7f;
}
void setupGradientSharpen(MP_Params& p) {
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.75f;
    p.p[4][0] = 0.75f;
    p.p[5][0] = 0.5f;
}

// The order matters as well as the content: the working-memory test takes its blocks from index 0
// (GradationLagrange) and index 9 (GradientSharpen). Each name must also be the operator's name
// without "MP_calcPixel", because the progress test builds the full name from it.
const FrameEntryCase kFrameEntries[] = {
    {"GradationLagrange", MP_calcPixelGradationLagrange, KF_ST_GRADATION_LAYER_ROW, 8, setupCurve},
    {"LogGradationLagrange", MP_calcPixelLogGradationLagrange, KF_ST_GRADATION_LAYER_ROW, 8, setupCurve},
    {"AdjustLuminance", MP_calcPixelAdjustLuminance, KF_ST_ADJUSTLUM_LAYER_ROW, 8, setupAdjust},
    {"ColorGradation", MP_calcPixelColorGradation, KF_ST_COLORGRAD_LAYER_ROW, 8, setupColourCurves},
    {"LogColorGradation", MP_calcPixelLogColorGradation, KF_ST_COLORGRAD_LAYER_ROW, 8, setupColourCurves},
    {"Posterize", MP_calcPixelPosterize, KF_ST_POSTERIZE_LAYER_ROW, 4, setupPosterize},
    {"ColorPalette", MP_calcPixelColorPalette, KF_ST_PALETTE_LAYER_ROW, 4, setupPalette},
    {"ColorSpectrum", MP_calcPixelColorSpectrum, KF_ST_PALETTE_LAYER_ROW, 4, setupPalette},
    {"Mandelbrot", MP_calcPixelMandelbrot, KF_ST_MANDELBROT_LAYER_ROW, 1, setupMandelbrot},
    {"GradientSharpen", MP_calcPixelGradientSharpen, KF_ST_GRADSHARPEN_LAYER_ROW, 1, setupGradientSharpen},
};

// The set-up runs after the basic block is made, so its values win. Callers build a new block for
// each call, because an entry gets a pointer it may write through.
MP_Params blockFor(const FrameEntryCase& c) {
    MP_Params p = kfstyle::block(c.layerRow);
    c.setup(p);
    return p;
}

class StyleFrame : public CoreTest {
protected:
    // Done here and not at the end of the tests, so that a failed assertion which leaves a test
    // early cannot carry the full worker into the next one.
    void TearDown() override {
        kf::style::forceFullWorkerForTests(false);
        CoreTest::TearDown();
    }
};

// The band schedule itself, with a counting worker.
std::vector<std::atomic<int>>* g_rowCounts = nullptr;
// Several workers run this at the same time, hence the atomic counters. The band is half open: y1
// belongs to the next job, and counting it too would give that row 2.
void countRows(TaskFuncParams job) {
    for (int y = job.y0; y < job.y1; ++y) (*g_rowCounts)[size_t(y)].fetch_add(1);
}

TEST_F(StyleFrame, EveryRowIsWrittenExactlyOnceForEveryHeightAndThreadCount) {
    const int widths = 2;
    for (int n : {1, 3, 8, 16}) {
        MP_UI_ApplyStartValues(n);
        ASSERT_EQ(MP_UI_GetThreadCount(), n);
        // The heights cover no rows, one row, fewer rows than threads, and one row below and
        // exactly 64 rows per thread, then twenty times that. For 3 threads they are 0, 1, 2, 191,
        // 192 and 3840.
        for (int h : {0, 1, n - 1, 64 * n - 1, 64 * n, 20 * 64 * n}) {
            if (h < 0) continue;
            SCOPED_TRACE("threads " + std::to_string(n) + ", height " + std::to_string(h));
            std::vector<std::atomic<int>> counts(size_t(std::max(h, 1)));
            // The worker finds the counters through this global, so it has to be set before the
            // pass starts.
            g_rowCounts = &counts;
            TaskFuncParams tmpl;
            MP_RunBlockPass(countRows, tmpl, widths, h, 0);
            for (int y = 0; y < h; ++y) ASSERT_EQ(counts[size_t(y)].load(), 1) << "row " << y;
            g_rowCounts = nullptr;
            // Every entry writes every row of its destination: two runs into
            // differently pre-filled destinations agree everywhere.
            if (h == 0) {
                for (const FrameEntryCase& c : kFrameEntries) {
                    Rgb16Image none(2, 1, 777);
                    MP_Params p = blockFor(c);
                    // Source and destination are the two pixels of one small image. With height 0
                    // the call must succeed and leave the second pixel at 777.
                    EXPECT_EQ(c.entry(2, 0, none.data(), none.data() + 3, 6, 6, &p), MP_SUCCESS) << c.name;
                    EXPECT_EQ(none.at(1, 0, 0), 777) << c.name;
                }
                continue;
            }
            const Rgb16Image src = kfstyle::colourScene(widths, h);
            for (const FrameEntryCase& c : kFrameEntries) {
                // A sample that no worker writes stays 0 in one image and 65535 in the other, so
                // comparing the two finds it without knowing the right result.
                Rgb16Image a(widths, h, 0), b(widths, h, 0xFFFF);
                Rgb16Image in = src;
                MP_Params pa = blockFor(c), pb = blockFor(c);
                ASSERT_EQ(c.entry(unsigned(widths), unsigned(h), in.data(), a.data(), 6, 6, &pa), MP_SUCCESS) << c.name;
                ASSERT_EQ(c.entry(unsigned(widths), unsigned(h), in.data(), b.data(), 6, 6, &pb), MP_SUCCESS) << c.name;
                ASSERT_EQ(a.px, b.px) << c.name << ": rows left unwritten";
            }
        }
    }
}

TEST_F(StyleFrame, ProgressFollowsEachOperatorsCadence) {
    // One thread and 20 x 64 rows: 20 rounds of one job each.
    MP_UI_ApplyStartValues(1);
    const int h = 20 * 64;
    const Rgb16Image src = kfstyle::colourScene(3, h);
    for (const FrameEntryCase& c : kFrameEntries) {
        kfstyle::ProgressRecorder rec;
        Rgb16Image in = src, out(3, h);
        MP_Params p = blockFor(c);
        ASSERT_EQ(MP_calcPixelOnCPU((std::string("MP_calcPixel") + c.name).c_str(), 3, h, in.data(), out.data(), 6, 6,
                                    &p, 0, 0.0f, 1.0f),
                  MP_SUCCESS)
            << c.name;
        // The expected values are the finished share after a reporting round. A cadence of 8
        // reports after rounds 0, 8 and 16, giving 0.05, 0.45 and 0.85; a cadence of 4 gives five
        // reports, and a cadence of 1 gives twenty, ending at 1.
        std::vector<float> expected;
        for (int round = 0; round < 20; ++round)
            if (round % c.reportEvery == 0) expected.push_back(float(round + 1) / 20.0f);
        ASSERT_EQ(rec.reports.size(), expected.size()) << c.name;
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(rec.reports[i], expected[i], 1e-5f) << c.name;
    }
}

TEST_F(StyleFrame, FastAndFullWorkersAgreeAtNeutralLayerSettings) {
    const Rgb16Image src = kfstyle::colourScene(97, 61);
    for (const FrameEntryCase& c : kFrameEntries) {
        kf::style::forceFullWorkerForTests(false);
        const Rgb16Image fast = kfstyle::run(c.entry, src, blockFor(c));
        kf::style::forceFullWorkerForTests(true);
        const Rgb16Image full = kfstyle::run(c.entry, src, blockFor(c));
        EXPECT_LE(kftest::maxDiff(fast, full), 1) << c.name;
        // Without this, two workers that both just copy the source would pass the comparison
        // above.
        EXPECT_GT(kftest::maxDiff(fast, src), 100) << c.name << " changed nothing";
    }
}

TEST_F(StyleFrame, InPlaceEqualsTwoBuffers) {
    const Rgb16Image src = kfstyle::colourScene(83, 77);
    for (bool full : {false, true}) {
        kf::style::forceFullWorkerForTests(full);
        for (const FrameEntryCase& c : kFrameEntries) {
            const Rgb16Image two = kfstyle::run(c.entry, src, blockFor(c));
            const Rgb16Image one = kfstyle::runInPlace(c.entry, src, blockFor(c));
            EXPECT_EQ(two.px, one.px) << c.name << (full ? " (full worker)" : " (fast worker)");
        }
    }
}

TEST_F(StyleFrame, WorkingMemoryNotObtainedLeavesTheDestination) {
    // A size whose working planes cannot be had (terabytes): the entries
    // give up before they read a pixel, so small buffers are safe here.
    const unsigned huge = 1u << 20;
    Rgb16Image src(4, 4, 1000), dst(4, 4, 4321);
    MP_Params sharpen = blockFor(kFrameEntries[9]);
    EXPECT_EQ(MP_calcPixelGradientSharpen(huge, huge, src.data(), dst.data(), 6, 6, &sharpen), MP_OUTOFMEMORY);
    MP_UI_SetPrePassFlags(0x100);  // the curves then need an image-sized weight buffer
    MP_Params curve = blockFor(kFrameEntries[0]);
    EXPECT_EQ(MP_calcPixelGradationLagrange(huge, huge, src.data(), dst.data(), 6, 6, &curve), MP_OUTOFMEMORY);
    // The flags are global, so they are cleared before the assertions, one of which can end the
    // test early.
    MP_UI_SetPrePassFlags(0);
    for (uint16_t v : dst.px) ASSERT_EQ(v, 4321);
    EXPECT_EQ(curve.geometry_needed, 0);
}

TEST_F(StyleFrame, SharedTableWorkers) {
    // The template keeps a pointer to these arguments, so changing a field between passes is
    // enough. The passes all fill the same MP_CurveTable; each result must be checked before the
    // next pass overwrites it.
    MP_TableArgs a;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    // Boosted power: (i / 65535)^P * (P / 2 + 1).
    a.power = 2.0f;
    MP_MT_RunTablePass(MP_MT_CalcBoostedPowerTable, tmpl);
    EXPECT_FLOAT_EQ(MP_CurveTable[65535], 2.0f);
    EXPECT_FLOAT_EQ(MP_CurveTable[0], 0.0f);
    EXPECT_NEAR(MP_CurveTable[32768], std::pow(32768.0f / 65535.0f, 2.0f) * 2.0f, 1e-6f);
    // Posterize: the ratio of the value rounded down to the step.
    a.posterizeStep = 0.302f;
    MP_MT_RunTablePass(MP_MT_CalcPosterizeTable, tmpl);
    EXPECT_EQ(MP_CurveTable[0], 0.0f);
    EXPECT_NEAR(MP_CurveTable[int(0.2f * 65535)], 0.005f, 1e-6f);           // below one step
    // 0.5 rounds down to one step, 0.302, so the ratio is 0.604 and the entry 0.604 x 0.99 + 0.005
    // = 0.603. A ratio of at most 1 gives the 0.995 limit checked below.
    EXPECT_NEAR(MP_CurveTable[int(0.5f * 65535)], 0.302f / 0.5f * 0.99f + 0.005f, 1e-4f);
    for (int i = 1; i < 65536; ++i) ASSERT_LE(MP_CurveTable[i], 0.995f + 1e-6f);
    // The sine table is the core's one function.
    MP_MT_CalcSineTable();
    // A quarter of the way through the table is the peak and the last entry is back at zero, as
    // for one full sine period.
    EXPECT_NEAR(MP_CurveTable[16384], 1.0f, 1e-4f);
    EXPECT_NEAR(MP_CurveTable[65535], 0.0f, 1e-4f);
}

}  // namespace
