// The calls the run makes, recorded without running any operator.
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/mp_settings.h"
#include "model/model_services.h"
#include "pipeline/run_lock.h"
#include "pipeline_support.h"
#include "runtime/classification.h"

using namespace kftest;

namespace {

// A tone-mapping operator with eight rows (row 7 is copied into the extra
// passes) and its geometry row.
SPPOperator toneMapping() {
    SPPOperator o = op("MP_calcPixelTMfattal");
    for (int j = 0; j < 8; ++j) o.Parameters.append(row(eSLIDER, {0.1f * (j + 1)}));
    o.Parameters[7] = row(eSPLINE, {0, 0.5f, 0.2f, 0.6f, 0.4f, 0.7f, 0.6f, 0.8f, 0.8f, 0.9f, 1, 1});
    o.Parameters.append(row(eGEO, {}));
    return o;
}

}  // namespace

class RunSequence : public PipelineTest {};

TEST_F(RunSequence, NoBufferRunsNothing) {
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f})})};
    kftest::runStack(p, 100, 100, false);
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(RunSequence, EmptyStackRunsOnlyTheAlwaysSteps) {
    fill(600, 400, false);
    CPostProcessing p;
    kftest::runStack(p, 1200, 800, false);
    // "Farbe" in the middle leaves the colours alone: no colour step.
    ASSERT_EQ(runner.names(), (std::vector<std::string>{"MP_calcPixelGradationLagrange", "MP_calcPixelLocalContrast"}));
    // Neutral sliders: the dispatcher finds nothing to do for the detail step.
    EXPECT_FLOAT_EQ(runner.calls[1].block.p[1][0], 0.25f);
    EXPECT_EQ(MP_HasKernelEffect("MP_calcPixelLocalContrast", &runner.calls[1].block), 0);
    // Without sharpening the general steps fill the progress step (x4).
    EXPECT_FLOAT_EQ(runner.calls[1].start, 0.4f);
    EXPECT_FLOAT_EQ(runner.calls[1].range, 0.6f);
    EXPECT_FLOAT_EQ(runner.calls[1].block.previewscalingfactor, 0.5f);
}

TEST_F(RunSequence, ToneMappingWithDepthRounds) {
    fill(600, 400, false);
    CPostProcessing p;
    p.m_vOperators = {toneMapping()};

    MP_UI_SetTM3d(0);
    MP_UI_SetToneMappingMultiple(0);
    kftest::runStack(p, 600, 400, false);
    // The operator, then the general steps (no colour step at "Farbe" 0.5).
    ASSERT_EQ(runner.names().size(), 3u);
    EXPECT_EQ(runner.calls[0].kernel, "MP_calcPixelTMfattal");
    EXPECT_TRUE(runner.calls[0].readBack);  // the chains after it run on the host
    EXPECT_FLOAT_EQ(runner.calls[0].range, 20.0f / 21.0f);

    runner.calls.clear();
    MP_UI_SetTM3d(2);
    kftest::runStack(p, 600, 400, false);
    const std::vector<std::string> expected = {"MP_calcPixelTMfattal",        "MP_calcPixelSubSharpen",
                                               "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSubSharpen",
                                               "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSubSharpen"};
    const std::vector<std::string> names = runner.names();
    ASSERT_GE(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), expected);
    EXPECT_FALSE(runner.calls[0].readBack);
    EXPECT_NEAR(runner.calls[1].block.p[1][0], 1.0f / 3.4f, 1e-6f);
    EXPECT_NEAR(runner.calls[3].block.p[1][0], 2.0f / 3.4f, 1e-6f);
    EXPECT_FLOAT_EQ(runner.calls[1].block.p[0][0], std::max(0.4f, 0.5f));  // max of p[3][0], p[4][0]
    EXPECT_EQ(runner.calls[1].block.p[2][1], 0.5f);                        // row 7 as the curve
    // 25 progress slots: 20 for the operator, two per round, one closing.
    EXPECT_FLOAT_EQ(runner.calls[0].range, 20.0f / 25.0f);
    EXPECT_FLOAT_EQ(runner.calls[5].start, 1.0f);
    EXPECT_TRUE(runner.calls[5].readBack);
}

TEST_F(RunSequence, ToneMappingMultiplePasses) {
    fill(600, 400, false);
    CPostProcessing p;
    p.m_vOperators = {toneMapping()};
    MP_UI_SetTM3d(0);
    MP_UI_SetToneMappingMultiple(2);
    kftest::runStack(p, 600, 400, false);
    auto tm = runner.named("MP_calcPixelTMfattal");
    ASSERT_EQ(tm.size(), 3u);
    const float v = 0.2f;
    const float first = std::pow(v, 2.71f) * v + (1 - v) * v;
    EXPECT_FLOAT_EQ(tm[0]->block.p[1][0], first);
    EXPECT_FLOAT_EQ(tm[1]->block.p[1][0], first * 0.5f + 0.25f);
    EXPECT_EQ(tm[1]->block.p[0][0], 0.0f);
    EXPECT_FALSE(tm[0]->readBack);
    EXPECT_TRUE(tm[2]->readBack);  // the last pass hands its result to the host
}

TEST_F(RunSequence, IterativeDenoiseRounds) {
    fill(600, 400, false);
    const struct {
        float strength, rounds;
        size_t expected;
    } cases[] = {{0.001f, 1, 1}, {0.5f, 0, 1}, {1, 1, 200}, {0.5f, 1, 180}};
    for (const auto& c : cases) {
        runner.calls.clear();
        CPostProcessing p;
        p.m_vOperators = {op("MP_calcPixelDeNoiseLumIterHD",
                             {row(eSLIDER, {c.strength}), row(eSLIDER, {0.8f}), row(eSLIDER, {c.rounds}),
                              row(eCOMBO, {0, 100}), row(eGEO, {})})};
        kftest::runStack(p, 600, 400, false);
        auto it = runner.named("MP_calcPixelDeNoiseLumIterHD");
        ASSERT_EQ(it.size(), c.expected) << c.strength << " " << c.rounds;
        EXPECT_TRUE(it.front()->upload);
        EXPECT_TRUE(it.back()->readBack);
        if (it.size() > 1) {
            EXPECT_FALSE(it.front()->readBack);
            EXPECT_FALSE(it.back()->upload);
            EXPECT_FLOAT_EQ(it[1]->block.p[1][0], 0.4f);
            EXPECT_EQ(it[0]->block.p[4][1], 100.0f);  // geometry replaced by a layer row while not last
        }
    }
    // A preset run calls it once.
    runner.calls.clear();
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelDeNoiseLumIterHD", {row(eSLIDER, {1}), row(eSLIDER, {0.8f}), row(eSLIDER, {1}),
                                                          row(eCOMBO, {0, 100}), row(eGEO, {})})};
    fill(210, 160, true);
    kftest::runStack(p, 600, 400, true);
    EXPECT_EQ(runner.named("MP_calcPixelDeNoiseLumIterHD").size(), 1u);
}

TEST_F(RunSequence, HDDenoiseSplitsInMainRuns) {
    fill(600, 400, false);
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelDeNoiseLumHD", {row(eSLIDER, {0.6f}), row(eSLIDER, {0.4f}), row(eSPLINE, {}),
                                                      row(eCOMBO, {6, 50}), row(eGEO, {})})};
    kftest::runStack(p, 600, 400, false);
    auto d = runner.named("MP_calcPixelDeNoiseLumHD");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->block.p[3][0], 0.0f);
    EXPECT_EQ(d[0]->block.p[3][1], 100.0f);
    EXPECT_FALSE(d[0]->readBack);
    EXPECT_FLOAT_EQ(d[1]->block.p[0][0], 0.6f * 0.33333f);
    EXPECT_FLOAT_EQ(d[1]->block.p[1][0], 0.2f);
    EXPECT_EQ(d[1]->block.p[3][0], 6.0f);  // the kept block: own layer row
    EXPECT_FLOAT_EQ(d[0]->range, 0.75f);
    EXPECT_FLOAT_EQ(d[1]->start, 0.75f);
    EXPECT_FALSE(d[1]->upload);
}

TEST_F(RunSequence, MaskOperatorForcesCpuAndGlobalBuffers) {
    fill(600, 600, false);
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    CPostProcessing p;
    SPPOperator mask = op("MP_calcPixelMaskLuminance");
    for (int j = 0; j < 7; ++j) mask.Parameters.append(row(eSLIDER, {0.5f}));
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})}), mask,
                      op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    kftest::runStack(p, 600, 600, false);
    ASSERT_GE(runner.calls.size(), 3u);
    EXPECT_FALSE(runner.calls[0].globalBuffers);
    EXPECT_EQ(runner.calls[0].forceMode, MP_CALCMODE_NONE);
    EXPECT_TRUE(runner.calls[1].globalBuffers);
    EXPECT_EQ(runner.calls[1].forceMode, MP_CALCMODE_CPU);
    EXPECT_TRUE(runner.calls[2].globalBuffers);
    EXPECT_EQ(runner.calls[2].forceMode, MP_CALCMODE_CPU);
    // After the operators: freed and restored, also for the chains.
    EXPECT_FALSE(runner.calls.back().globalBuffers);
    EXPECT_EQ(runner.calls.back().forceMode, MP_CALCMODE_NONE);
    EXPECT_EQ(MP_UI_GetGlobalImageBuffer(), nullptr);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_NONE);
}

TEST_F(RunSequence, PanoramaModeOffForSmallImages) {
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    const struct {
        int w, h, during;
    } cases[] = {{499, 800, 0}, {800, 499, 0}, {500, 500, 1}};
    for (const auto& c : cases) {
        runner.calls.clear();
        MP_UI_SetPanoramaMode(1);
        fill(c.w, c.h, false);
        kftest::runStack(p, c.w, c.h, false);
        ASSERT_FALSE(runner.calls.empty());
        EXPECT_EQ(runner.calls[0].panorama, c.during) << c.w << "x" << c.h;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    }
}

TEST_F(RunSequence, PresetRunLeavesMainStateAlone) {
    fill(210, 160, true);
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    p.bChanged = true;
    const int counter = kfmodel::ChangeCounter();
    kftest::runStack(p, 2000, 1500, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(kfmodel::ChangeCounter(), counter);
    EXPECT_TRUE(p.bChanged);
    EXPECT_TRUE(host.calls.empty());
    for (const SKernelCall& c : runner.calls) {
        EXPECT_EQ(c.calculationRunning, 0);
        EXPECT_EQ(c.step, -1);  // no progress
    }
    // The run time is counted for preset runs too.
    ASSERT_EQ(services.counts.size(), 1u);
    EXPECT_EQ(services.counts[0].first, QString("m_iHighestPPCalcTime"));
    EXPECT_EQ(services.weights, 1);

    // A main run clears the changed flag; the window's bookkeeping (title,
    // save action, change count) is its caller's: the run calls nothing up.
    fill(600, 400, false);
    runner.calls.clear();
    const kfpipeline::SRunOutputs outputs = kftest::runStack(p, 600, 400, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.bChanged);
    EXPECT_TRUE(outputs.ran);
    EXPECT_FALSE(outputs.stopped);
    EXPECT_EQ(kfmodel::ChangeCounter(), counter);
    EXPECT_EQ(runner.calls[0].calculationRunning, 1);
    EXPECT_EQ(MP_UI_GetCalculationRunning(), 0);
    EXPECT_TRUE(host.calls.empty());
    // The options' weights of the inputs are the core's for the run.
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.3f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.2f);
}

TEST_F(RunSequence, StoppedRunSaysSoInItsOutputs) {
    fill(600, 400, false);
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    runner.onCall = [](const SKernelCall&) { MP_UI_SetAbort(1); };
    const kfpipeline::SRunOutputs outputs = kftest::runStack(p, 600, 400, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(outputs.stopped);
    EXPECT_TRUE(kftest::runState().LastMainRunStopped());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(MP_UI_GetAbort(), 0);
}

// Two states keep their buffers apart: a run over one leaves the other's
// picture, and a second run over the same size reuses its buffer.
TEST_F(RunSequence, RunStatesKeepTheirOwnBuffers) {
    std::vector<uint16_t> img(size_t(600) * 400 * 3, 1000);
    const int size[2] = {600, 400};
    kfpipeline::CRunState first, second;
    ASSERT_TRUE(first.InitBuffer(img.data(), size, size, false));
    unsigned short* kept = first.WorkBuffer();
    img.assign(img.size(), 2000);
    ASSERT_TRUE(second.InitBuffer(img.data(), size, size, false));
    CPostProcessing p;
    p.Process(kfpipeline::SRunInputs(), second, 600, 400, false);
    EXPECT_EQ(first.WorkBuffer(), kept);
    EXPECT_EQ(first.WorkBuffer()[0], 1000);
    EXPECT_NE(second.WorkBuffer(), kept);
    // The last result is kept for a stop of the next run; the buffer after
    // it is the one the first run left before.
    unsigned short* run1 = second.WorkBuffer();
    ASSERT_TRUE(second.InitBuffer(img.data(), size, size, false));
    p.Process(kfpipeline::SRunInputs(), second, 600, 400, false);
    ASSERT_TRUE(second.InitBuffer(img.data(), size, size, false));
    EXPECT_EQ(second.WorkBuffer(), run1);
}

TEST_F(RunSequence, ExceptionFromAnOperatorLeavesNoRunState) {
    fill(300, 200, false);
    CPostProcessing p;
    SPPOperator mask = op("MP_calcPixelMaskLuminance");
    for (int j = 0; j < 7; ++j) mask.Parameters.append(row(eSLIDER, {0.5f}));
    p.m_vOperators = {mask, op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    MP_UI_SetPanoramaMode(1);
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    runner.onCall = [](const SKernelCall& c) {
        if (c.kernel == "MP_calcPixelSharpen") throw std::bad_alloc();
    };
    EXPECT_THROW(kftest::runStack(p, 300, 200, false), std::bad_alloc);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), MP_CALCMODE_NONE);
    EXPECT_EQ(MP_UI_GetCalculationRunning(), 0);
    EXPECT_EQ(MP_UI_GetGlobalImageBuffer(), nullptr);
    // The lock is free again, also for another thread.
    bool free = false;
    QThread* t = QThread::create([&] {
        kfpipeline::CRunGuard guard(kfpipeline::CRunGuard::TryOnly);
        free = guard.owns();
    });
    t->start();
    t->wait();
    delete t;
    EXPECT_TRUE(free);
}

TEST_F(RunSequence, PrePassTakesTheOperatorsLayerAndGeometry) {
    fill(600, 400, false);
    const char* K = "MP_calcPixelSharpen";
    const int g = MP_GetGeometryRow(K);
    ASSERT_GE(g, 1);
    SPPOperator o = op(K);
    for (int j = 0; j < g - 1; ++j) o.Parameters.append(row(eSLIDER, {0.5f}));
    o.Parameters.append(row(eCOMBO, {3, 40}));
    o.Parameters.append(row(eGEO, {0.25f, 0.5f, 0.75f}));
    o.iprecalcSmooth = 1;
    CPostProcessing p;
    p.m_vOperators = {o};
    kftest::runStack(p, 600, 400, false);
    ASSERT_GE(runner.calls.size(), 2u);
    const SKernelCall& pre = runner.calls[0];
    EXPECT_EQ(pre.kernel, "MP_calcPixelLocalContrast");
    EXPECT_FLOAT_EQ(pre.block.p[0][0], 0.05f);
    EXPECT_EQ(pre.block.p[3][0], 0.0f);
    EXPECT_EQ(pre.block.p[3][1], 40.0f);
    EXPECT_EQ(pre.block.p[4][2], 0.75f);
    EXPECT_FLOAT_EQ(pre.range, 0.5f);
    EXPECT_EQ(runner.calls[1].kernel, K);
    EXPECT_FLOAT_EQ(runner.calls[1].start, 0.5f);
    EXPECT_EQ(runner.calls[1].block.p[g][2], 0.75f);
}

TEST_F(RunSequence, OriginalImageOperatorReadsTheCopy) {
    std::vector<uint16_t> img = fill(600, 400, false);
    CPostProcessing p;
    const char* K = "MP_calcPixelDeNoiseRecover";
    ASSERT_NE(MP_NeedsOriginalImage(K), 0);
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})}),
                      op(K, {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    std::vector<uint16_t> seen;
    runner.onCall = [&](const SKernelCall& c) {
        if (c.kernel == K) seen.assign(c.source, c.source + img.size());
    };
    kftest::runStack(p, 600, 400, false);
    auto r = runner.named(K);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->destination, kftest::runState().WorkBuffer());
    EXPECT_NE(r[0]->source, kftest::runState().WorkBuffer());
    EXPECT_EQ(seen, img);
}

TEST_F(RunSequence, RowsBeyondTheEleventhStayOut) {
    fill(600, 400, false);
    SPPOperator o = op("MP_calcPixelSharpen");
    for (int j = 0; j < 13; ++j) o.Parameters.append(row(eSLIDER, {0.01f * (j + 1)}));
    CPostProcessing p;
    p.m_vOperators = {o};
    testing::internal::CaptureStdout();
    kftest::runStack(p, 600, 400, false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(runner.calls[0].block.p[10][0], 0.11f);
    EXPECT_NE(out.find("only the first 11"), std::string::npos);
}

class StencilFake : public kfpipeline::IStencilProvider {
public:
    int reads = 0;
    float source = 0.2f;
    unsigned int GetStencilTable(float* dx, float* dy, float* sx, float* sy, float* r) override {
        ++reads;
        dx[0] = 0.5f, dy[0] = 0.5f, sx[0] = source, sy[0] = source, r[0] = 0.1f;
        return 1;
    }
};

// The painter's table is read into the inputs before the run and painted on
// the working buffer in place while the core's stencil switch is on.
TEST_F(RunSequence, StencilStepPaintsTheTableOfTheInputs) {
    CPostProcessing p;
    auto runAndCopy = [&] {
        fill(600, 400, false);
        kftest::runStack(p, 600, 400, false);
        const unsigned short* b = kftest::runState().WorkBuffer();
        return std::vector<uint16_t>(b, b + size_t(600) * 400 * 3);
    };
    MP_UI_SetStencilActive(1);
    const std::vector<uint16_t> unpainted = runAndCopy();  // no provider: skipped
    StencilFake stencil;
    kfpipeline::SetStencilProvider(&stencil);
    const std::vector<uint16_t> painted = runAndCopy();
    EXPECT_EQ(stencil.reads, 1);
    EXPECT_NE(painted, unpainted);
    // The table is the one of the run's start: a change while it runs
    // reaches the next run only.
    runner.onCall = [&](const SKernelCall&) { stencil.source = 0.8f; };
    EXPECT_EQ(runAndCopy(), painted);
    runner.onCall = nullptr;
    EXPECT_NE(runAndCopy(), painted);
    stencil.source = 0.2f;
    MP_UI_SetStencilActive(0);
    EXPECT_EQ(runAndCopy(), unpainted);
}

TEST_F(RunSequence, VerboseMainRunLogsItsSections) {
    fill(600, 400, false);
    CPostProcessing p;
    MP_UI_SetVerbose(1);
    MP_UI_SetFilmTypPrePost(0);
    testing::internal::CaptureStdout();
    kftest::runStack(p, 600, 400, false);
    const std::string out = testing::internal::GetCapturedStdout();
    MP_UI_SetVerbose(0);
    EXPECT_NE(out.find("BEGIN\n"), std::string::npos);
    EXPECT_NE(out.find("Prcoess Filmtype (Pre) --------------------------------------------\n"), std::string::npos);
    EXPECT_NE(out.find("Post-Processing ---------------------------------------------------\n"), std::string::npos);
    EXPECT_NE(out.find("END\n"), std::string::npos);
    EXPECT_NE(out.find(" ms Process()\n"), std::string::npos);
}

// --- film type and the dock's chains ---

class DockChains : public PipelineTest {
protected:
    CFakeDock dock;
    void SetUp() override {
        PipelineTest::SetUp();
        dock.table = {CFakeDock::neutralRecord(), CFakeDock::neutralRecord()};
        kfpipeline::SetPostProcessingDock(&dock);
        fill(600, 400, false);
    }
};

TEST_F(DockChains, FilmPaletteAndDenoise) {
    using namespace kfpipeline;
    dock.table[1][eFilmPalRed] = 1.0f;
    dock.table[1][eFilmDenoiseSharp] = -0.4f;
    dock.filmType = 1;
    dock.filmIntensity = 1.0f;
    MP_UI_SetFilmTypPrePost(0);
    CPostProcessing p;
    kftest::runStack(p, 600, 400, false);
    EXPECT_EQ(p.m_iFilmType, 1);
    auto pal = runner.named("MP_calcPixelColorPalette");
    ASSERT_EQ(pal.size(), 1u);
    EXPECT_NEAR(pal[0]->block.p[0][0], 1.0946f, 1e-4f);
    EXPECT_FLOAT_EQ(pal[0]->block.p[1][0], 0.5f);
    EXPECT_EQ(pal[0]->block.p[8][1], 100.0f);
    auto dn = runner.named("MP_calcPixelDeNoiseAverage");
    ASSERT_EQ(dn.size(), 1u);
    EXPECT_FLOAT_EQ(dn[0]->block.p[0][0], 0.4f);
    EXPECT_TRUE(runner.named("MP_calcPixelSharpen").empty());
    EXPECT_EQ(runner.calls[0].kernel, "MP_calcPixelColorPalette");  // film type before the operators
}

TEST_F(DockChains, FilmBrightnessAndContrastChangeThePicture) {
    using namespace kfpipeline;
    runner.passThrough = true;
    dock.filmType = 1;
    dock.filmIntensity = 1.0f;
    MP_UI_SetFilmTypPrePost(0);
    const struct {
        float brightness, contrast;
        int direction;  // of the mean: +1 up, -1 down, 0 the spread grows
    } cases[] = {{0.7f, 0.5f, 1}, {0.3f, 0.5f, -1}, {0.5f, 0.75f, 0}};
    for (const auto& c : cases) {
        dock.table[1][eFilmBrightness] = c.brightness;
        dock.table[1][eFilmContrast] = c.contrast;
        const std::vector<uint16_t> src = fill(600, 400, false);
        runner.calls.clear();
        CPostProcessing p;
        kftest::runStack(p, 600, 400, false);
        ASSERT_EQ(runner.named("MP_calcPixelBasicTools").size(), 1u);
        const uint16_t* out = kftest::runState().WorkBuffer();
        double m0 = 0, m1 = 0, v0 = 0, v1 = 0;
        for (size_t i = 0; i < src.size(); ++i) {
            m0 += src[i];
            m1 += out[i];
        }
        m0 /= double(src.size());
        m1 /= double(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            v0 += (src[i] - m0) * (src[i] - m0);
            v1 += (out[i] - m1) * (out[i] - m1);
        }
        if (c.direction > 0) { EXPECT_GT(m1, m0 + 5000) << c.brightness; }
        if (c.direction < 0) { EXPECT_LT(m1, m0 - 5000) << c.brightness; }
        if (c.direction == 0) { EXPECT_GT(v1, v0 * 1.2) << c.contrast; }
    }
}

TEST_F(DockChains, FilmTypeZeroOrBeyondTheTableRunsNothing) {
    using namespace kfpipeline;
    dock.table[1][eFilmPalRed] = 1.0f;
    dock.table[1][eFilmBlackpoint] = 0.1f;
    dock.filmIntensity = 1.0f;
    for (int t : {0, 2, 100, -3}) {
        runner.calls.clear();
        dock.filmType = t;
        CPostProcessing p;
        kftest::runStack(p, 600, 400, false);
        EXPECT_EQ(runner.names(),
                  (std::vector<std::string>{"MP_calcPixelGradationLagrange", "MP_calcPixelLocalContrast"}))
            << t;
    }
}

TEST_F(DockChains, FilmIntensityZeroKeepsUnscaledStages) {
    using namespace kfpipeline;
    dock.table[1][eFilmColorizeR] = 1.0f;  // colour alone does nothing
    dock.table[1][eFilmPalRed] = 1.0f;
    dock.table[1][eFilmBlackpoint] = 0.1f;
    dock.filmType = 1;
    dock.filmIntensity = 0.0f;
    dock.filmGraining = 0.3f;
    MP_UI_SetFilmTypPrePost(1);
    CPostProcessing p;
    kftest::runStack(p, 600, 400, false);
    const std::vector<std::string> n = runner.names();
    ASSERT_GE(n.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(n.end() - 2, n.end()),
              (std::vector<std::string>{"MP_calcPixelAddGrain", "MP_calcPixelmanualbwpoint"}));
    EXPECT_TRUE(runner.named("MP_calcPixelColorMix").empty());
    EXPECT_TRUE(runner.named("MP_calcPixelColorPalette").empty());
}

TEST_F(DockChains, SharpeningCategories) {
    dock.c1i = 0.6f;
    dock.c1q = 0.3f;
    dock.c1d = 0.4f;
    const struct {
        int typ;
        const char* kernel;
        float start, range;
    } cases[] = {{1, "MP_calcPixelHDSharpen", 0.25f, 1.0f}, {0, "MP_calcPixelHDLumSharpen", 0.6f, 0.4f}};
    for (const auto& c : cases) {
        runner.calls.clear();
        dock.cat1Typ = c.typ;
        CPostProcessing p;
        kftest::runStack(p, 600, 400, false);
        const std::vector<std::string> n = runner.names();
        ASSERT_GE(n.size(), 2u);
        EXPECT_EQ(n[n.size() - 2], "MP_calcPixelDeNoiseLumHD");
        EXPECT_EQ(n.back(), c.kernel);
        const SKernelCall& s = runner.calls.back();
        EXPECT_FLOAT_EQ(s.start, c.start);
        EXPECT_FLOAT_EQ(s.range, c.range);
        EXPECT_EQ(s.block.p[3][0], 6.0f);
        EXPECT_FLOAT_EQ(s.block.p[0][0], 0.6f);
        EXPECT_FLOAT_EQ(runner.calls[runner.calls.size() - 2].block.p[0][0], 0.1f);
    }
    // Category 2 with its gradient sharpen; the general steps stay unscaled.
    runner.calls.clear();
    dock.category = 2;
    dock.c3i = 0.5f;
    dock.c3f = 0.5f;
    CPostProcessing p;
    kftest::runStack(p, 600, 400, false);
    EXPECT_EQ(runner.calls.back().kernel, "MP_calcPixelGradientSharpen");
    EXPECT_FLOAT_EQ(runner.calls.back().block.p[0][0], 0.4f);
    EXPECT_FLOAT_EQ(runner.named("MP_calcPixelLocalContrast").back()->start, 0.1f);
}

TEST_F(DockChains, GeneralSteps) {
    dock.brillance = 0.4f;
    dock.fog = 0.25f;
    dock.brightness = 0.0f;
    dock.color = 0.7f;
    dock.detail = 0.5f;
    CPostProcessing p;
    kftest::runStack(p, 600, 400, false);
    EXPECT_EQ(runner.names(),
              (std::vector<std::string>{"MP_calcPixelWeighedBW", "MP_calcPixelHistogramEqualize", "MP_calcPixelWeighedBW",
                                        "MP_calcPixelLightShadow", "MP_calcPixelLocalContrast",
                                        "MP_calcPixelGradationLagrange", "MP_calcPixelColorIntensity",
                                        "MP_calcPixelLocalContrast"}));
    EXPECT_FLOAT_EQ(runner.calls[0].block.p[1][1], 40.0f);
    EXPECT_FLOAT_EQ(runner.calls[2].block.p[1][1], 50.0f);
    EXPECT_FLOAT_EQ(runner.calls[5].block.p[0][3], 0.05f);  // 0.2 + 0.15 x -1
    EXPECT_FLOAT_EQ(runner.calls[7].block.p[1][0], 0.25f);
}

// The dock's values are read once, before the run: a slider moved while it
// runs reaches the next run and never half of this one.
TEST_F(DockChains, DockChangeDuringARunReachesTheNextRun) {
    dock.category = 1;
    dock.c2i = 0.5f;
    dock.c2r = 0.3f;
    CPostProcessing p;
    runner.onCall = [&](const SKernelCall&) { dock.c2r = 0.9f; };
    kftest::runStack(p, 600, 400, false);
    auto first = runner.named("MP_calcPixelKernelSharpen");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_FLOAT_EQ(first[0]->block.p[0][0], 0.3f);
    runner.onCall = nullptr;
    runner.calls.clear();
    kftest::runStack(p, 600, 400, false);
    auto second = runner.named("MP_calcPixelKernelSharpen");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FLOAT_EQ(second[0]->block.p[0][0], 0.9f);
}

// The deblur learns in its row 1 whether radius and fineness were set by
// hand (1) or come from a preset (0), and the radius and fineness the hand
// started from, in the units of its rows 0 and 3; the rest of the row is 0
// whatever an earlier chain left there.
TEST_F(DockChains, HandSetPsfReachesTheDeblurRow) {
    dock.category = 1;
    dock.c2i = 0.5f;
    dock.c2r = 0.3f;
    dock.c2f = 0.8f;
    dock.c2AnchorRadius = 0.25f;
    dock.c2AnchorFeinheit = 0.9f;
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand);
        dock.c2PsfByHand = byHand;
        runner.calls.clear();
        CPostProcessing p;
        kftest::runStack(p, 600, 400, false);
        auto calls = runner.named("MP_calcPixelKernelSharpen");
        ASSERT_EQ(calls.size(), 1u);
        const MP_Params& b = calls[0]->block;
        EXPECT_FLOAT_EQ(b.p[1][0], byHand ? 1.0f : 0.0f);
        EXPECT_EQ(b.p[1][1], 0.25f);
        EXPECT_EQ(b.p[1][2], 0.9f * 0.667f);
        EXPECT_EQ(b.p[3][0], 0.8f * 0.667f);
        for (int c = 3; c < MP_MAX_PARAMETERSETS; ++c) EXPECT_EQ(b.p[1][c], 0.0f) << c;
    }
}

TEST_F(DockChains, BatchModeSkipsTheMeasurements) {
    dock.c2i = 0.5f;
    dock.category = 1;
    CPostProcessing p;
    kftest::runStack(p, 600, 400, false);
    EXPECT_EQ(dock.psfCalls, 1);
    EXPECT_EQ(dock.levelCalls, 1);
    EXPECT_GT(dock.levels[2], dock.levels[0]);

    MP_UI_SetBatchMode(1);
    runner.calls.clear();
    kftest::runStack(p, 600, 400, false);
    MP_UI_SetBatchMode(0);
    EXPECT_EQ(dock.psfCalls, 1);
    EXPECT_EQ(dock.levelCalls, 1);
    EXPECT_EQ(runner.calls.back().kernel, "MP_calcPixelKernelSharpen");

    // Preset runs never measure.
    fill(210, 160, true);
    kftest::runStack(p, 600, 400, true);
    EXPECT_EQ(dock.psfCalls, 1);
}

// A main run with every step of the chains on (the stack, the photographic
// settings, denoise and camera-shake correction, a film type with every
// effect), run by the real operators and stopped from another thread while
// its n-th step runs, for every n: the run says it stopped and ends soon
// after the stop, no step begins after it, and the buffer holds the picture
// the last run that went through left (not half of this one).
TEST_F(DockChains, AStopWhileAnyStepRunsLeavesTheRestOutAndKeepsThePicture) {
    using Clock = std::chrono::steady_clock;
    using namespace kfpipeline;
    restore(2);
    dock.fog = 0.5f;
    dock.brillance = 0.4f;
    dock.brightness = 0.6f;
    dock.color = 0.6f;
    dock.detail = 0.7f;
    dock.category = 1;
    dock.c2i = 0.6f;
    dock.c2r = 0.4f;
    dock.c2q = 0.5f;
    dock.c2f = 0.5f;
    dock.c2d = 0.8f;
    dock.filmType = 1;
    dock.filmIntensity = 1.0f;
    dock.filmGraining = 0.3f;
    std::array<float, kFilmTypeValues>& film = dock.table[1];
    film[eFilmGradation] = 0.1f;
    film[eFilmBrightness] = 0.55f;
    film[eFilmContrast] = 0.6f;
    film[eFilmDenoiseSharp] = 0.3f;
    film[eFilmSaturation] = 0.6f;
    film[eFilmTemperature] = 0.45f;
    film[eFilmGrainSize] = 0.4f;
    film[eFilmPalRed] = 0.7f;
    film[eFilmInfrared] = 0.2f;
    film[eFilmColorizeI] = 0.3f;
    film[eFilmColorizeR] = 0.8f;
    film[eFilmAura] = 0.3f;
    film[eFilmVignette] = 0.3f;
    film[eFilmBlackpoint] = 0.02f;
    film[eFilmWhitepoint] = 0.97f;
    const SPPParameter curve = row(eSPLINE, {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1});
    CPostProcessing p;
    p.m_vOperators = {
        op("MP_calcPixelSharpen", {row(eSLIDER, {0.4f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelLocalContrast",
           {row(eSLIDER, {0.3f}), row(eSLIDER, {0.4f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
    };
    runner.passThrough = true;
    constexpr int W = 900, H = 600;
    fill(W, H, false);
    kftest::runStack(p, W, H, false);
    const size_t steps = runner.calls.size();
    ASSERT_GE(steps, 20u) << "every chain's steps run";
    const unsigned short* buffer = kftest::runState().WorkBuffer();
    const std::vector<uint16_t> previous(buffer, buffer + size_t(W) * H * 3);

    for (size_t n = 0; n < steps; ++n) {
        SCOPED_TRACE(n);
        runner.calls.clear();
        std::vector<Clock::time_point> began;
        Clock::time_point stopAt{};
        std::thread stopper;
        runner.onCall = [&](const SKernelCall&) {
            began.push_back(Clock::now());
            if (began.size() != n + 1) return;
            // Within the step, a moment after it began.
            stopper = std::thread([&stopAt] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                MP_UI_SetAbort(1);
                stopAt = Clock::now();
            });
        };
        fill(W, H, false);
        const kfpipeline::SRunOutputs outputs = kftest::runStack(p, W, H, false);
        const Clock::time_point end = Clock::now();
        ASSERT_TRUE(stopper.joinable());
        stopper.join();
        // The step may have ended before the stop: then the stop lands in
        // the next one or after the last.
        EXPECT_TRUE(outputs.stopped || began.size() == steps);
        if (!outputs.stopped) continue;
        // At most the one step whose look at the flag came in the instant it
        // was raised (stopAt is taken just after it), as the operator count
        // below allows; no later step.
        const auto late = std::count_if(began.begin(), began.end(), [&](const Clock::time_point& t) { return t >= stopAt; });
        EXPECT_LE(late, 1) << "a step began after the stop";
        // Nor did any job of the pool or fill (two threads: one each at
        // most, begun in the instant the flag was raised); the bands that
        // were running ended at the next block of rows they reached.
        EXPECT_LE(MP_UI_WorkAfterStop(MP_STOPWORK_JOBS), 2);
        EXPECT_LE(MP_UI_WorkAfterStop(MP_STOPWORK_OPERATORS), 1);
        EXPECT_EQ(MP_UI_WorkAfterStop(MP_STOPWORK_FILL_SLICES), 0);
        EXPECT_LE(MP_UI_WorkAfterStop(MP_STOPWORK_ROW_BLOCKS), 8);
        std::printf("[ measure ] stop in step %zu: the run ended %.1f ms after it\n", n,
                    std::chrono::duration<double, std::milli>(end - stopAt).count());
        buffer = kftest::runState().WorkBuffer();
        EXPECT_TRUE(std::equal(previous.begin(), previous.end(), buffer)) << "the stopped run's pixels stayed";
        EXPECT_EQ(MP_UI_GetAbort(), 0);
    }
    runner.onCall = nullptr;
}
