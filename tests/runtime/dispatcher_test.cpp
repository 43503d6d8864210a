// CPU dispatcher, operator frame and the CPU route of the kernel dispatcher,
// shown with a small operator-shaped entry that lives in this test only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "common/progress_hook_support.h"
#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "runtime/dispatcher.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_table.h"
#include "runtime/workpacks.h"

namespace {

// --- A test operator: inverts the image, layer row 0, geometry row 1 -------

struct InvertArgs {
    int width = 0;
    // Source and result are borrowed pointers, valid for the run that set them; the struct frees
    // nothing.
    const uint16_t* source = nullptr;
    uint16_t* result = nullptr;
    MP_LayerSettings layer;
    int abortAfterRow = -1;  // a worker sets the abort flag when it covers this row
};
// Shared by all workers of a pass. The entry fills the image fields before it starts the pass, and
// the workers only read them. abortAfterRow is set by the tests and left alone by the entry, so a
// second run at the same time would mix up the state.
InvertArgs g_invert;

// Jobs may run on several threads, and appending to a vector is not atomic, so g_jobs is changed
// under this lock. Tests read it after the run has returned.
std::mutex g_jobsMutex;
std::vector<std::pair<int, int>> g_jobs;  // rows of every started job
// The two counters show which worker a run chose; they are atomic because each job adds to them
// from its own thread.
std::atomic<int> g_fastJobs{0};
std::atomic<int> g_fullJobs{0};
std::atomic<int> g_entryCalls{0};
MP_Params g_seenParams;  // copy of the block the entry received

// Called at the end of a worker, so the job that sets the abort flag has already written its rows.
// Rows are half open, y0 up to but not including y1, and the default of -1 never lies in such a
// range.
void recordJob(const TaskFuncParams& job) {
    std::lock_guard<std::mutex> lock(g_jobsMutex);
    g_jobs.emplace_back(job.y0, job.y1);
    if (g_invert.abortAfterRow >= job.y0 && g_invert.abortAfterRow < job.y1) MP_UI_SetAbort(1);
}

// Inverts in whole numbers and ignores layer and geometry settings, so the result is exactly 65535
// minus the source.
void invertFast(TaskFuncParams job) {
    ++g_fastJobs;
    const auto* a = static_cast<const InvertArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y)
        for (int i = 0; i < a->width * 3; ++i) {
            // Flat sample index with three samples per pixel: width 5, row 2 and i = 4 give 2 * 5
            // * 3 + 4 = 34.
            const size_t k = size_t(y) * size_t(a->width) * 3 + size_t(i);
            a->result[k] = uint16_t(65535 - a->source[k]);
        }
    recordJob(job);
}

// Does the same inversion in float, then mixes it with the source by layer opacity, blend type and
// geometry opacity. It is needed as soon as one of these is not neutral.
void invertFull(TaskFuncParams job) {
    ++g_fullJobs;
    const auto* a = static_cast<const InvertArgs*>(job.args);
    const MP_Params* p = job.params;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a->width; ++x) {
            const size_t i = (size_t(y) * size_t(a->width) + size_t(x)) * 3;
            const MP_Float3 o{a->source[i] * k, a->source[i + 1] * k, a->source[i + 2] * k};
            const MP_Float3 e{1.0f - o.x, 1.0f - o.y, 1.0f - o.z};
            // The geometry opacity is asked for pixel by pixel only when a shape is in use;
            // otherwise 1 leaves the layer opacity alone in charge.
            const float m = p->geometry_needed ? MP_calcGeometryMethodOpacity(x, y, a->width, p->height, 1, p) : 1.0f;
            MP_FinalLayerStep(o, e, m, a->layer.blendtype, a->layer.opacity, a->result + i);
        }
    recordJob(job);
}

// Follows the frame of an operator: get a result buffer, prepare geometry, fill the shared
// arguments, run the pass, then copy the result out. It reads 16-bit samples, and the unnamed
// parameter is not used.
int MP_calcPixelTestInvert(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination, int,
                           int bytesPerPixelOut, MP_Params* params) {
    ++g_entryCalls;
    // The copy is taken before MP_calcGeometryPrepare, so it shows the block as the caller handed
    // it over.
    g_seenParams = *params;
    // Each factor is widened first, so the product is not formed in 32-bit unsigned arithmetic
    // where size_t is wider.
    const size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixelOut);
    // Workers write here and not into the destination, which keeps the source readable during the
    // pass even if both pointers are equal.
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;
    // Has to come before the worker is chosen and before invertFull asks for the opacity of a
    // pixel.
    MP_calcGeometryPrepare(int(width), int(height), 1, params);
    g_invert.width = int(width);
    g_invert.source = source;
    g_invert.result = result;
    g_invert.layer = MP_GetLayerSettings(params, 0);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &g_invert;
    MP_RunBlockPass(MP_UseFullWorker(params, 0) ? invertFull : invertFast, tmpl, int(width), int(height), 1);
    // After an abort this call leaves the destination as it was. Its return value is not checked,
    // so an aborted run still returns MP_SUCCESS.
    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}

std::vector<std::pair<int, float>> g_reports;
void observe(int step, float fraction) { g_reports.emplace_back(step, fraction); }
// Lives as long as the program, so the pointer registered by a test stays valid until TearDown
// removes it.
FunctionProgressHook g_observeHook(observe);

// Repeatable test image. The seed shifts the values, so the first sample is 7 for seed 1 (977 >>
// 7) and 15 for seed 2, and an untouched destination can be told from its source.
std::vector<uint16_t> pattern(int w, int h, int seed = 1) {
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t((i * 2654435761u + unsigned(seed) * 977u) >> 7);
    return v;
}

// Swaps the test entry into a row of the name table for one test.
class Dispatcher : public CoreTest {
protected:
    const char* row = "MP_calcPixelNegative";
    // The entry found in the table row, kept so that TearDown can put it back.
    MP_OperatorEntry previous = nullptr;
    MP_Params params{};
    void SetUp() override {
        CoreTest::SetUp();
        previous = MP_ReplaceOperatorEntry(row, MP_calcPixelTestInvert);
        // A cleared block has opacity 0, which would select the full worker and return the source.
        // The opacity of 100 set below makes the fast worker the starting point of each test.
        params.clear();
        params.previewscalingfactor = 1.0f;
        params.kernel_exponent = 2.0f;
        params.p[0][1] = 100.0f;  // full opacity
        // These records are globals and outlive the fixture object, so they are emptied for each
        // test.
        g_jobs.clear();
        g_reports.clear();
        g_fastJobs = g_fullJobs = g_entryCalls = 0;
        g_invert.abortAfterRow = -1;
    }
    // Googletest runs this even after a failed ASSERT, so the table row, the progress hook and the
    // abort flag do not leak into later tests.
    void TearDown() override {
        MP_ReplaceOperatorEntry(row, previous);
        kf::core::setProgressHook(nullptr);
        MP_UI_SetAbort(0);
        CoreTest::TearDown();
    }
    // Passes 6 bytes per pixel for input and output, three samples of 16 bits. The default step is
    // -1 and the default range is 0 to 1.
    int run(const char* name, int w, int h, uint16_t* src, uint16_t* dst, int step = -1, float start = 0.0f,
            float range = 1.0f) {
        return MP_calcPixelOnCPU(name, unsigned(w), unsigned(h), src, dst, 6, 6, &params, step, start, range);
    }
};

TEST_F(Dispatcher, UnknownTruncatedEmptyOrOverlongNameRunsNothing) {
    auto src = pattern(16, 8);
    auto dst = pattern(16, 8, 2);
    const auto before = dst;
    // Begins with a valid name, so a lookup that cut long names or compared only the beginning
    // would find the row and run it.
    const std::string overlong = std::string(row) + std::string(300, 'x');
    for (const char* name : {"MP_calcPixelDoesNotExist", "MP_calcPixelNeg", "", "MP_calcPixel", overlong.c_str()}) {
        // A name without an entry is not an error: the call returns MP_SUCCESS and leaves the
        // destination alone.
        EXPECT_EQ(run(name, 16, 8, src.data(), dst.data()), MP_SUCCESS) << name;
        EXPECT_EQ(dst, before) << name;
    }
    // A row without a CPU entry in this program behaves the same.
    EXPECT_EQ(run("MP_calcPixelMaskRemove", 16, 8, src.data(), dst.data()), MP_SUCCESS);
    EXPECT_EQ(dst, before);
    EXPECT_EQ(g_entryCalls.load(), 0);
}

TEST_F(Dispatcher, NullBuffersGiveZeroPointerAndStillStoreTheProgressContext) {
    auto img = pattern(4, 4);
    // The two calls use different step, start and range values, so the second set of checks cannot
    // pass on what the first call left behind.
    EXPECT_EQ(run(row, 4, 4, nullptr, img.data(), 7, 0.25f, 0.5f), MP_ZEROPOINTER);
    EXPECT_EQ(MP_ProgressStep, 7);
    EXPECT_EQ(MP_ProgressStart, 0.25f);
    EXPECT_EQ(MP_ProgressRange, 0.5f);
    EXPECT_EQ(run(row, 4, 4, img.data(), nullptr, 3, 0.125f, 0.75f), MP_ZEROPOINTER);
    EXPECT_EQ(MP_ProgressStep, 3);
    EXPECT_EQ(MP_ProgressStart, 0.125f);
    EXPECT_EQ(MP_ProgressRange, 0.75f);
    EXPECT_EQ(g_entryCalls.load(), 0);
}

TEST(FrameSplit, BlockCountAndJobEndsCoverEveryRowOnce) {
    struct Case {
        int height, jobs, blocks;
    };
    // The expected counts follow height / (64 * jobs) in whole numbers, but at least 1: 1000 / 256
    // gives 3, 100000 / 448 gives 223, and 63 rows for 4 jobs still make one block.
    for (const Case c : {Case{385, 1, 6}, Case{63, 4, 1}, Case{3, 8, 1}, Case{1000, 4, 3}, Case{4097, 16, 4},
                         Case{100000, 7, 223}}) {
        EXPECT_EQ(MP_BlockCount(c.height, c.jobs), c.blocks) << c.height << "/" << c.jobs;
        std::vector<int> hits(size_t(c.height), 0);
        // Carried over from job to job and from block to block, since each job begins where the
        // one before it ended.
        int start = 0;
        for (int b = 0; b < c.blocks; ++b)
            for (int k = 1; k <= c.jobs; ++k) {
                const int end = MP_BlockJobEnd(k, b, c.jobs, c.blocks, c.height);
                for (int y = start; y < end; ++y) ++hits[size_t(y)];
                // With 3 rows for 8 jobs some jobs get no row and an end can repeat; max keeps the
                // start from moving back.
                start = std::max(start, end);
            }
        EXPECT_EQ(start, c.height);
        EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](int n) { return n == 1; })) << c.height;
    }
    // Block 1 of 3 blocks of 4 jobs over 1000 rows: trunc(k*1000/12 + 333.33).
    EXPECT_EQ(MP_BlockJobEnd(1, 1, 4, 3, 1000), 416);
    // Job 4 ends the block: 4 * 1000 / 12 + 333.33 = 666.67, cut to 666, which is where block 2
    // begins.
    EXPECT_EQ(MP_BlockJobEnd(4, 1, 4, 3, 1000), 666);
}

TEST_F(Dispatcher, MainPassRunsBlocksReportsProgressAndPicksTheFastWorker) {
    const int n = MP_UI_GetThreadCount();
    // The height depends on the thread count so that there are three blocks on each machine. With
    // 4 threads it is 785, and 785 / 256 gives 3.
    const int w = 5, h = 3 * 64 * n + 17;  // three blocks
    auto src = pattern(w, h);
    std::vector<uint16_t> dst(src.size(), 0);
    kf::core::setProgressHook(&g_observeHook);
    MP_UI_ResetProgress();
    ASSERT_EQ(run(row, w, h, src.data(), dst.data(), 4, 0.5f, 0.25f), MP_SUCCESS);
    EXPECT_EQ(g_entryCalls.load(), 1);
    EXPECT_GT(g_fastJobs.load(), 0);
    EXPECT_EQ(g_fullJobs.load(), 0);
    for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(dst[i], 65535 - src[i]) << i;
    // Every row exactly once, no job larger than its share of a block (about
    // 64 rows; with few threads the 17 extra rows make it up to 67).
    const int blocks = MP_BlockCount(h, n);
    // Rounds the average job size up and adds one row of slack. With 4 threads, 785 rows over 12
    // jobs give 66, so the limit is 67.
    const int share = (h + n * blocks - 1) / (n * blocks) + 1;
    std::vector<int> hits(size_t(h), 0);
    for (auto [a, b] : g_jobs) {
        // A job without rows must not be started at all.
        EXPECT_LT(a, b);
        EXPECT_LE(b - a, share);
        for (int y = a; y < b; ++y) ++hits[size_t(y)];
    }
    EXPECT_TRUE(std::all_of(hits.begin(), hits.end(), [](int c) { return c == 1; }));
    // One report per block, end/height scaled into [0.5, 0.75], last one at the end.
    ASSERT_EQ(g_reports.size(), 3u);
    for (auto [step, f] : g_reports) {
        EXPECT_EQ(step, 4);
        EXPECT_GT(f, 0.5f);
        EXPECT_LE(f, 0.75f);
    }
    // The last block ends at the full height, so its report is 0.5 + 1 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(g_reports.back().second, 0.75f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.75f);
}

TEST_F(Dispatcher, LayerSettingsSelectTheFullWorkerAndMixAsTheFinalStep) {
    const int w = 7, h = 9;
    auto src = pattern(w, h);
    struct Case {
        float blend, opacity;
        bool full;
    };
    // At full opacity, blend 0.9 still takes the fast worker and 1.0 the full one. Opacity below
    // 100 takes the full worker even when the blend value is 0.
    for (const Case c : {Case{0.9f, 100.0f, false}, Case{0.0f, 50.0f, true}, Case{0.0f, 0.0f, true},
                         Case{1.0f, 100.0f, true}}) {
        params.p[0][0] = c.blend;
        params.p[0][1] = c.opacity;
        g_fastJobs = g_fullJobs = 0;
        std::vector<uint16_t> dst(src.size(), 0);
        ASSERT_EQ(run(row, w, h, src.data(), dst.data()), MP_SUCCESS);
        EXPECT_EQ(g_fullJobs.load() > 0, c.full) << c.blend << "/" << c.opacity;
        EXPECT_EQ(g_fastJobs.load() > 0, !c.full);
        // Only blend value 0 has its pixels recomputed here; for blend value 1 just the choice of
        // worker is checked.
        if (c.blend == 0.0f && c.full) {
            // (1 - o) * s + o * e, clamped, times 65535 (formed as the
            // inverse of the reading), truncated; opacity 0 gives the source
            // back exactly.
            const float op = c.opacity * 0.01f;
            for (size_t i = 0; i < src.size(); ++i) {
                const float s = src[i] * MP_SAMPLE_TO_FLOAT;
                float r = (1.0f - op) * s + op * (1.0f - s);
                r = std::min(1.0f, std::max(0.0f, r));
                // Divides by the reading factor because multiplying by 65535 may round
                // differently, and truncation would turn a tiny difference into a whole step.
                ASSERT_EQ(dst[i], uint16_t(r / MP_SAMPLE_TO_FLOAT)) << i;
                if (op == 0.0f) { ASSERT_EQ(dst[i], src[i]) << i; }
            }
        }
    }
    // A geometry shape in row 1 selects the full worker as well.
    params.p[0][0] = 0.0f;
    // The layer is put back to neutral, so only the shape can be the reason for the full worker.
    params.p[0][1] = 100.0f;
    const float shape[8] = {1.0f, 0.3f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
    // Fills the first eight columns of geometry row 1, the row that the test entry passes to the
    // geometry functions.
    std::memcpy(&params.p[1][0], shape, sizeof(shape));
    g_fastJobs = g_fullJobs = 0;
    std::vector<uint16_t> dst(src.size(), 0);
    ASSERT_EQ(run(row, w, h, src.data(), dst.data()), MP_SUCCESS);
    // The entry copies the block before it prepares the geometry, so the flag may show in the copy
    // or in the fixture's own block; the sum accepts either.
    EXPECT_NE(g_seenParams.geometry_needed + params.geometry_needed, 0);
    EXPECT_GT(g_fullJobs.load(), 0);
    EXPECT_EQ(g_fastJobs.load(), 0);
}

TEST_F(Dispatcher, SourceEqualToDestinationGivesTheSameResult) {
    const int w = 11, h = 70;
    auto src = pattern(w, h);
    std::vector<uint16_t> separate(src.size(), 0);
    ASSERT_EQ(run(row, w, h, src.data(), separate.data()), MP_SUCCESS);
    auto inPlace = src;
    // Works because the pass writes into its own buffer, and the destination is overwritten only
    // after the last job has finished.
    ASSERT_EQ(run(row, w, h, inPlace.data(), inPlace.data()), MP_SUCCESS);
    EXPECT_EQ(inPlace, separate);
}

TEST_F(Dispatcher, AbortAfterThePassesLeavesTheDestinationUnchanged) {
    // The height gives two blocks, so the abort raised in the first one comes while work is still
    // left.
    const int w = 8, h = 64 * MP_UI_GetThreadCount() * 2;
    auto src = pattern(w, h);
    auto dst = pattern(w, h, 3);
    const auto before = dst;
    g_invert.abortAfterRow = 0;  // the first job sets the abort flag
    EXPECT_EQ(run(row, w, h, src.data(), dst.data()), MP_SUCCESS);
    // The run does not clear the flag; whoever set it has to reset it.
    EXPECT_EQ(MP_UI_GetAbort(), 1);
    EXPECT_EQ(dst, before);
    // Tests the copy step on its own: it refuses and returns false while the flag is set, and
    // copies once it is cleared. The size is in bytes, two per sample.
    EXPECT_FALSE(MP_CopyFrameResult(dst.data(), src.data(), src.size() * 2));
    MP_UI_SetAbort(0);
    EXPECT_TRUE(MP_CopyFrameResult(dst.data(), src.data(), src.size() * 2));
    EXPECT_EQ(dst, src);
}

// --- The kernel dispatcher's CPU route ------------------------------------

class ExecuteKernel : public Dispatcher {
protected:
    const char* erode = "MP_calcPixelErode";
    MP_OperatorEntry previousErode = nullptr;
    void SetUp() override {
        // The base class goes first, since it clears the counters and sets the neutral parameters
        // these tests build on.
        Dispatcher::SetUp();
        previousErode = MP_ReplaceOperatorEntry(erode, MP_calcPixelTestInvert);
        OpenCLManager::getInstance();
    }
    void TearDown() override {
        // Undone in reverse order of SetUp: first this row, then the row and the flags of the base
        // class.
        MP_ReplaceOperatorEntry(erode, previousErode);
        Dispatcher::TearDown();
    }
    int exec(const char* name, int w, int h, uint16_t* src, uint16_t* dst) {
        return OpenCLManager::getInstance()->executeKernel(name, unsigned(w), unsigned(h), src, dst, 6, 6, &params,
                                                           -1, 0.0f, 1.0f);
    }
};

TEST_F(ExecuteKernel, NeutralParametersOrAbortReturnAtOnce) {
    auto src = pattern(8, 8);
    auto dst = pattern(8, 8, 5);
    const auto before = dst;
    // The test entry is put into the Sharpen row so that an unwanted call would show up in
    // g_entryCalls.
    const MP_OperatorEntry prevSharpen = MP_ReplaceOperatorEntry("MP_calcPixelSharpen", MP_calcPixelTestInvert);
    params.p[0][0] = 0.0f;  // Sharpen with zero strength and zero gradation row
    EXPECT_EQ(exec("MP_calcPixelSharpen", 8, 8, src.data(), dst.data()), 0);
    EXPECT_EQ(dst, before);
    EXPECT_EQ(g_entryCalls.load(), 0);
    EXPECT_EQ(params.width, 0);  // no run-time field was written
    // Strength 0.5 is no longer neutral, so only the abort flag can explain why the entry is not
    // called.
    params.p[0][0] = 0.5f;
    MP_UI_SetAbort(1);
    EXPECT_EQ(exec("MP_calcPixelSharpen", 8, 8, src.data(), dst.data()), 0);
    EXPECT_EQ(g_entryCalls.load(), 0);
    MP_UI_SetAbort(0);
    MP_ReplaceOperatorEntry("MP_calcPixelSharpen", prevSharpen);
    // An overlong name is never copied anywhere: nothing runs.
    const std::string overlong = std::string(erode) + std::string(400, 'z');
    EXPECT_EQ(exec(overlong.c_str(), 8, 8, src.data(), dst.data()), 0);
    EXPECT_EQ(dst, before);
}

TEST_F(ExecuteKernel, CpuRouteFillsTheRunTimeFieldsAndCallsTheEntry) {
    const int w = 12, h = 10;
    auto src = pattern(w, h);
    std::vector<uint16_t> dst(src.size(), 0);
    MP_UI_SetUnitKernelMultiplier(2.0f);
    const float loopMul = MP_UI_GetLoopstepMultiplier();
    // Shapes are eight columns apart, so column 16 begins shape 2, counting from 0. The expected
    // geometry_needed is 3 although shapes 0 and 1 are empty: it covers the shapes up to the last
    // used one and does not count the used ones.
    params.p[4][16] = 1.0f;  // only shape 2 of geometry row 4 is used
    // Spline row 2: six points on the diagonal.
    for (int k = 0; k < 6; ++k) params.p[2][2 * k] = params.p[2][2 * k + 1] = 0.2f * k;
    ASSERT_EQ(exec(erode, w, h, src.data(), dst.data()), 0);
    EXPECT_EQ(g_entryCalls.load(), 1);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    EXPECT_EQ(g_seenParams.width, w);
    EXPECT_EQ(g_seenParams.height, h);
    EXPECT_EQ(g_seenParams.y_offset, 0);
    EXPECT_EQ(g_seenParams.geometry_needed, 3);
    EXPECT_EQ(g_seenParams.unit_kernel_multiplier, 2.0f);
    // Written as the same float product, with 1.0 as the loop-step factor of Erode, because the
    // comparison is exact.
    EXPECT_EQ(g_seenParams.cpu_loopstep_mulitplier, 1.0f * loopMul * 17.5f);
    EXPECT_EQ(g_seenParams.gpu_loopstep_mulitplier, 1.0f * loopMul * 17.5f);
    // The six points run from 0 to 1, but the stored ends are -0.01 and 1.01, so the first and
    // last point are moved outwards by 0.01.
    EXPECT_EQ(g_seenParams.xp[1], -0.01f);  // spline coefficients were computed
    EXPECT_EQ(g_seenParams.xp[6], 1.01f);
    // Erode has radius 10: the width table is that of trunc(10 * 2) = 20.
    MP_Params expected;
    expected.clear();
    // The expected table has to be built with the same exponent as the run, or the widths would
    // not be comparable.
    expected.kernel_exponent = params.kernel_exponent;
    MP_calcKernelWidthTable(20, &expected);
    EXPECT_EQ(g_seenParams.lx_max, expected.lx_max);
    EXPECT_EQ(0, std::memcmp(g_seenParams.lx, expected.lx, sizeof(expected.lx)));
    for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(dst[i], 65535 - src[i]);

    // The iterative tone-mapping operators take the loop-step factor 0.9.
    const MP_OperatorEntry prevTM = MP_ReplaceOperatorEntry("MP_calcPixelTMfattal", MP_calcPixelTestInvert);
    params.p[0][0] = 0.02f;  // radius trunc(0.02 * 500 * 1) = 10
    ASSERT_EQ(exec("MP_calcPixelTMfattal", w, h, src.data(), dst.data()), 0);
    EXPECT_EQ(g_seenParams.cpu_loopstep_mulitplier, 0.9f * loopMul * 17.5f);
    MP_ReplaceOperatorEntry("MP_calcPixelTMfattal", prevTM);
}

TEST_F(ExecuteKernel, ForcedDeviceModeWithoutOpenCLFallsBackToTheCpu) {
    const int w = 6, h = 6;
    auto src = pattern(w, h);
    std::vector<uint16_t> dst(src.size(), 0);
    // Reports a large memory limit for the device, so the forced mode is not turned down for lack
    // of memory.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 1e9);
    MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_GPU);
    // Warp may run on a device; without a device program the run ends on the CPU.
    const MP_OperatorEntry prevWarp = MP_ReplaceOperatorEntry("MP_calcPixelWarp", MP_calcPixelTestInvert);
    params.p[0][0] = 0.01f;
    EXPECT_EQ(exec("MP_calcPixelWarp", w, h, src.data(), dst.data()), 0);
    // Exactly one call: the fallback must neither skip the operator nor run it twice.
    EXPECT_EQ(g_entryCalls.load(), 1);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    MP_ReplaceOperatorEntry("MP_calcPixelWarp", prevWarp);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
}

// --- Host arithmetic of the device runs ------------------------------------

TEST_F(ExecuteKernel, PackSizesWorkPlansStripesAndWidthTables) {
    MP_UI_SetMaxPixelPerKernelPack(8192);
    params.previewscalingfactor = 0.5f;  // IndianSummer: radius trunc(0.5 * 500) = 250
    params.unit_kernel_multiplier = 0.5f;
    params.kernel_exponent = 4.0f;
    EXPECT_EQ(MP_calcKernelPackFactor("MP_calcPixelStyleIndianSummer", &params), 140);
    // The pack factor times the configured pixels per pack: 140 * 8192 = 1146880.
    EXPECT_EQ(MP_calcPixelPerKernelPack("MP_calcPixelStyleIndianSummer", &params), 1146880);
    params.unit_kernel_multiplier = 1.0f;
    EXPECT_EQ(MP_calcKernelPackFactor("MP_calcPixelMaskRemove", &params), 128);  // k = 1: no scaling
    params.kernel_exponent = 9.0f;
    EXPECT_EQ(MP_calcKernelPackFactor("MP_calcPixelErode", &params), 256);  // 5 * 112 clamped
    params.p[1][0] = 1.0f;
    EXPECT_EQ(MP_calcKernelPackFactor("MP_calcPixelDeNoiseHD", &params), 4);  // HD pack size decides

    // Width 1000 holds 3 groups of 256, so the main part is 768 wide and 232 columns remain. Each
    // part gets as many rows as the pack allows: 1146880 / 768 = 1493 and 1146880 / 232 = 4943,
    // both cut to whole rows.
    const MP_WorkPackPlan gpu = MP_calcWorkPackPlan(1024, 1024, 1000, 100000, 1146880);
    EXPECT_EQ(gpu.groupWidth, 256);
    EXPECT_EQ(gpu.groupsPerRow, 3);
    EXPECT_EQ(gpu.mainWidth, 768);
    EXPECT_EQ(gpu.mainRows, 1493);
    EXPECT_EQ(gpu.restWidth, 232);
    EXPECT_EQ(gpu.restRows, 4943);
    // A width below 256 becomes one group with no rest. The pack would hold 5734 rows, so the
    // image height of 300 is the limit.
    const MP_WorkPackPlan narrow = MP_calcWorkPackPlan(1024, 1024, 200, 300, 1146880);
    EXPECT_EQ(narrow.groupWidth, 200);
    EXPECT_EQ(narrow.restWidth, 0);
    EXPECT_EQ(narrow.mainRows, 300);
    EXPECT_EQ(MP_calcWorkPackPlan(1024, 1024, 20000, 100, 16384).mainRows, 0);  // a pack holds no row

    // Stripes compute up to 500 rows and upload a border of 100 more on each side that has rows.
    // The middle one starts at 400 and uploads 100 + 500 + 100 = 700; the last computes the
    // remaining 200 and uploads 300.
    const MP_StripeRows s0 = MP_calcStripeRows(0, 1200, 100);
    const MP_StripeRows s1 = MP_calcStripeRows(500, 1200, 100);
    const MP_StripeRows s2 = MP_calcStripeRows(1000, 1200, 100);
    EXPECT_EQ((std::vector<int>{s0.top, s0.computed, s0.uploaded}), (std::vector<int>{0, 500, 600}));
    EXPECT_EQ((std::vector<int>{s1.top, s1.computed, s1.uploaded}), (std::vector<int>{400, 500, 700}));
    EXPECT_EQ((std::vector<int>{s2.top, s2.computed, s2.uploaded}), (std::vector<int>{900, 200, 300}));
    // 599 rows are fewer than one stripe plus its border, 500 + 100. Warp takes the whole image
    // even with 5000 rows.
    EXPECT_TRUE(MP_UseWholeImagePass("MP_calcPixelErode", 100, 599, 6, 6, 100, MP_CALCMODE_OPENCL_GPU));
    EXPECT_TRUE(MP_UseWholeImagePass("MP_calcPixelWarp", 100, 5000, 6, 6, 1, MP_CALCMODE_OPENCL_GPU));

    params.kernel_exponent = 1.0f;
    OpenCLManager::buildKernelWidthTable(7, &params);
    // Widths from the centre outwards for radius 7, eight entries with the centre included. The
    // table is symmetric around index 500, so both sides are compared.
    const int16_t want[8] = {7, 7, 7, 7, 5, 5, 3, 1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(params.lx[500 + i], want[i]) << i;
        EXPECT_EQ(params.lx[500 - i], want[i]) << i;
    }
    EXPECT_EQ(params.lx_max, 7);
    OpenCLManager::buildKernelWidthTable(600, &params);
    // For radius 600, lx_max becomes 501 instead of the radius. The centre entry, 7 after the
    // previous call, must now be 0, which shows that old widths do not stay behind.
    EXPECT_EQ(params.lx_max, 501);
    EXPECT_EQ(params.lx[500], 0);
}

}  // namespace
