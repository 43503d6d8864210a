// What the pipeline tests share: a recording kernel runner, a
// post-processing dock and a main-window host whose values the tests set,
// and a fixture that installs them and restores the core afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QThread>
#include <QCoreApplication>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "pipeline/pipeline_services.h"
#include "model/model_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_state.h"

namespace kftest {

// The working buffers of the pipeline tests' runs (the callers' part in
// the program: the edit document keeps its own).
inline kfpipeline::CRunState& runState() {
    // The object is built on the first call and then shared by every test in the program, so
    // buffers and the recorded size carry over from one test to the next unless a fixture calls
    // Free().
    static kfpipeline::CRunState state;
    return state;
}

// A run as a caller without values of its own makes it: the inputs the
// installed dock, options and stencil painter hold at its start, and its
// outputs handed back to them afterwards.
inline kfpipeline::SRunOutputs runStack(CPostProcessing& stack, int fullWidth, int fullHeight, bool presetBuffer) {
    // The inputs are read here, before the first step, so a test must set up its dock and options
    // before it calls this helper.
    const kfpipeline::SRunOutputs outputs =
        stack.Process(kfpipeline::InstalledRunInputs(), runState(), fullWidth, fullHeight, presetBuffer);
    kfpipeline::DeliverRunOutputs(outputs);
    return outputs;
}

// One entry for each Run() call. source and destination are the run's own pointers and not copies
// of the pixels, so a test that wants the picture of a certain step must copy it inside onCall;
// after the run the same memory may hold a later result.
struct SKernelCall {
    std::string kernel;
    int width = 0, height = 0;
    const uint16_t* source = nullptr;
    uint16_t* destination = nullptr;
    int step = 0;
    float start = 0, range = 0;
    bool upload = false, readBack = false;
    // Copied by value from the caller's block, so a later change to that block does not alter the
    // log.
    MP_Params block;
    // Core state at the time of the call.
    bool globalBuffers = false;
    int forceMode = 0;
    int panorama = 0;
    int calculationRunning = 0;
};

// Logs every call and runs nothing (or, with passThrough, the real runner).
class CRecordingRunner : public kfpipeline::IKernelRunner {
public:
    // When this is false Run() returns 0 and leaves the destination untouched, so a test sees the
    // order and the arguments of the steps but no new pixels.
    bool passThrough = false;
    // Called after the entry is logged and before the real kernel starts, so the source still
    // holds what this step is about to read.
    std::function<void(const SKernelCall&)> onCall;
    std::vector<SKernelCall> calls;
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bin, int bout,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        SKernelCall c;
        c.kernel = kernel;
        c.width = width;
        c.height = height;
        c.source = source;
        c.destination = destination;
        c.step = step;
        c.start = start;
        c.range = range;
        c.upload = upload;
        c.readBack = readBack;
        // The block is dereferenced without a check, so params must point to a valid block for
        // every recorded call.
        c.block = *params;
        // The core state is sampled now because a run may change it between steps or put it back
        // at its end.
        c.globalBuffers = MP_UI_GetGlobalImageBuffer() != nullptr;
        c.forceMode = MP_UI_GetCalcForceMode();
        c.panorama = MP_UI_GetPanoramaMode();
        c.calculationRunning = MP_UI_GetCalculationRunning();
        calls.push_back(c);
        // The callback gets a reference into the vector, which is good only until the next call is
        // appended; keep a copy if it is needed longer.
        if (onCall) onCall(calls.back());
        if (passThrough)
            return kfpipeline::IKernelRunner::Run(kernel, width, height, source, destination, bin, bout, params,
                                                  step, start, range, upload, readBack);
        return 0;
    }
    // The pointers lead into calls, so ask for them after the run: a further recorded call can
    // move the entries and leave the pointers dangling.
    std::vector<const SKernelCall*> named(const std::string& k) const {
        std::vector<const SKernelCall*> r;
        for (const SKernelCall& c : calls)
            if (c.kernel == k) r.push_back(&c);
        return r;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> r;
        for (const SKernelCall& c : calls) r.push_back(c.kernel);
        return r;
    }
};

// The inputs are plain fields that the getters hand out unchanged, so a test can alter them at any
// time. The two setters work the other way: they count their calls and keep the last values they
// were given.
class CFakeDock : public kfpipeline::IPostProcessingDock {
public:
    QStringList known;
    float fog = 0, brillance = 0, brightness = 0.5f, color = 0.5f, detail = 0.5f;
    int category = 0, cat1Typ = 0;
    float c1i = 0, c1q = 0, c1d = 0, c2i = 0, c2r = 0, c2q = 0, c2f = 0, c2d = 0, c3i = 0, c3f = 0, c3d = 0;
    bool autoWeights = false;
    bool c2PsfByHand = false;
    float c2AnchorRadius = 0, c2AnchorFeinheit = 0;
    int filmType = 0;
    float filmIntensity = 0, filmGraining = 0;
    // One record for each film type, found by its index. It starts empty, so the count is 0 and
    // every record lookup gives nullptr until a test fills it.
    std::vector<std::array<float, kfpipeline::kFilmTypeValues>> table;
    int psfCalls = 0, levelCalls = 0;
    // The value -1 stays in place until a setter is called, which tells an estimate that never
    // arrived from one that arrived as 0.
    float psf = -1, levels[3] = {-1, -1, -1};

    // Letter case is ignored, so the entry "mp_calcpixelsharpen" answers for MP_calcPixelSharpen.
    // With an empty list no operator is known.
    bool HasOperator(const QString& k) const override { return known.contains(k, Qt::CaseInsensitive); }
    float GetSharpenGeneralFog() const override { return fog; }
    float GetSharpenGeneralBrillance() const override { return brillance; }
    float GetSharpenGeneralBrightness() const override { return brightness; }
    float GetSharpenGeneralColor() const override { return color; }
    float GetSharpenGeneralDetail() const override { return detail; }
    int GetSharpenCategory() const override { return category; }
    int GetSharpenCat1Typ() const override { return cat1Typ; }
    float GetSharpenCat1Intensity() const override { return c1i; }
    float GetSharpenCat1Quality() const override { return c1q; }
    float GetSharpenCat1DeNoise() const override { return c1d; }
    float GetSharpenCat2Intensity() const override { return c2i; }
    float GetSharpenCat2Radius() const override { return c2r; }
    float GetSharpenCat2Quality() const override { return c2q; }
    float GetSharpenCat2Feinheit() const override { return c2f; }
    float GetSharpenCat2DeNoise() const override { return c2d; }
    bool GetSharpenCat2PsfByHand() const override { return c2PsfByHand; }
    float GetSharpenCat2PsfAnchorRadius() const override { return c2AnchorRadius; }
    float GetSharpenCat2PsfAnchorFeinheit() const override { return c2AnchorFeinheit; }
    float GetSharpenCat3Intensity() const override { return c3i; }
    float GetSharpenCat3Feinheit() const override { return c3f; }
    float GetSharpenCat3DeNoise() const override { return c3d; }
    bool AutomaticLuminanceWeights() const override { return autoWeights; }
    int GetFilmTypeSelection() const override { return filmType; }
    float GetFilmIntensity() const override { return filmIntensity; }
    float GetFilmGraining() const override { return filmGraining; }
    int GetFilmTypeCount() const override { return (int)table.size(); }
    // The pointer leads into the table itself and holds only while the table is not resized or
    // replaced.
    const float* GetFilmTypeRecord(int t) const override {
        return t >= 0 && t < (int)table.size() ? table[t].data() : nullptr;
    }
    void SetPSFEstimate(float v) override {
        ++psfCalls;
        psf = v;
    }
    void SetLuminanceLevels(float a, float b, float c) override {
        ++levelCalls;
        levels[0] = a;
        levels[1] = b;
        levels[2] = c;
    }
    // A neutral film record: every value at its neutral point.
    static std::array<float, kfpipeline::kFilmTypeValues> neutralRecord() {
        // The braces set all values to 0 first, so any value not named below is neutral at 0.
        std::array<float, kfpipeline::kFilmTypeValues> r{};
        using namespace kfpipeline;
        r[eFilmBrightness] = r[eFilmContrast] = r[eFilmSaturation] = 0.5f;
        r[eFilmTemperature] = 0.36f;
        // The loop relies on the palette enumerators being consecutive, with both ends included.
        for (int k = eFilmPalRed; k <= eFilmPalMag; ++k) r[k] = 0.5f;
        r[eFilmWhitepoint] = 1.0f;
        return r;
    }
};

// Records the bookkeeping calls and the thread each came on.
class CFakeHost : public kfpipeline::IPostProcessingHost {
public:
    std::mutex mutex;
    std::vector<std::string> calls;
    // Atomic because note() raises it before taking the mutex, possibly from several threads at
    // once.
    std::atomic<int> offGuiThread{0};
    void note(const char* what) {
        // Without an application object there is no GUI thread to compare with, so nothing is
        // counted then.
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offGuiThread;
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(what);
    }
    void ReportOutOfMemory() override { note("memory"); }
};

// The weights are fixed and add up to 1 (0.3 + 0.5 + 0.2), so a result does not depend on the
// picture. The counter is mutable because LuminanceWeights() is const.
class CCountingServices : public kfpipeline::IPipelineServices {
public:
    mutable int weights = 0;
    std::vector<std::pair<QString, int>> counts;
    bool LuminanceWeights(float* rgb) const override {
        ++weights;
        rgb[0] = 0.3f;
        rgb[1] = 0.5f;
        rgb[2] = 0.2f;
        return true;
    }
    void CountStatistic(const QString& name, int value) override { counts.push_back({name, value}); }
};

// The values fill pfValues from slot 0 and the remaining slots keep their defaults. The list must
// not be longer than pfValues.
inline SPPParameter row(int kind, std::initializer_list<float> values) {
    SPPParameter r;
    r.eType = kind;
    int k = 0;
    for (float v : values) r.pfValues[k++] = v;
    return r;
}

// Only the rows passed in are added, so a caller that needs the geometry row must give row(eGEO,
// {}) itself.
inline SPPOperator op(const char* kernel, std::initializer_list<SPPParameter> rows = {}) {
    SPPOperator o;
    o.Kernel = QString::fromLatin1(kernel);
    o.uiHash = PPKernelHash(o.Kernel);
    for (const SPPParameter& r : rows) o.Parameters.append(r);
    return o;
}

// Fixture: core start values, the recorder, no dock, a recording host.
class PipelineTest : public CoreTest {
protected:
    CRecordingRunner runner;
    CFakeHost host;
    CCountingServices services;
    // This clears the dock, so a derived fixture has to call it first and install its own dock
    // afterwards.
    void SetUp() override {
        CoreTest::SetUp();
        kfpipeline::SetKernelRunner(&runner);
        kfpipeline::SetHost(&host);
        kfpipeline::SetServices(&services);
        kfpipeline::SetPostProcessingDock(nullptr);
    }
    void TearDown() override {
        // Queued events are handled while the host and the services are still installed; once the
        // pointers are cleared they could no longer be reached.
        QCoreApplication::processEvents();
        kfpipeline::SetKernelRunner(nullptr);
        kfpipeline::SetHost(nullptr);
        kfpipeline::SetServices(nullptr);
        kfpipeline::SetPostProcessingDock(nullptr);
        // SetUp() installs no stencil provider, but a test may have done so, and it must not last
        // into the next test.
        kfpipeline::SetStencilProvider(nullptr);
        kftest::runState().Free();
        CoreTest::TearDown();
    }
    // Fills a working buffer of w x h with a gradient.
    static std::vector<uint16_t> fill(int w, int h, bool preset) {
        std::vector<uint16_t> img((size_t)w * h * 3);
        // Neighbouring samples differ by 37 and wrap at 65536: sample 1771 is 65527 and sample
        // 1772 is 28.
        for (size_t i = 0; i < img.size(); ++i) img[i] = (uint16_t)((i * 37) % 65536);
        const int size[2] = {w, h};
        // A box of -1 by -1 keeps the picture at its full size.
        const int box[2] = {-1, -1};
        kftest::runState().InitBuffer(img.data(), size, box, preset);
        return img;
    }
};

}  // namespace kftest
