// The edit document driven without a window: its main run gives the
// pipeline's own pixels, keeps its working buffers between runs, leaves the
// previous result when it is stopped, runs once more when a change
// supersedes it, and tells its listeners in a fixed order.
#include <QPixmap>
#include <QStringList>
#include <functional>

#include "document/edit_document.h"
#include "model/exposure_series.h"
#include "pipeline/pipeline_support.h"
#include "pipeline/run_lock.h"

using namespace kftest;

namespace edit_document_test {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Sharpening, detail sharpening and local contrast with a rising curve.
CPostProcessing sharpeningStack(float strength) {
    CPostProcessing p;
    const float rising[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    SPPParameter curve = row(eSPLINE, {});
    std::copy(rising, rising + 12, curve.pfValues);
    p.m_vOperators = {
        op("MP_calcPixelSharpen", {row(eSLIDER, {strength}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelLocalContrast",
           {row(eSLIDER, {0.3f}), row(eSLIDER, {0.45f}), curve, row(eCOMBO, {0, 100}), row(eGEO, {})}),
    };
    return p;
}

// Passes every call to the program's runner; the script sees it first.
class CScriptedRunner : public kfpipeline::IKernelRunner {
public:
    std::function<void(const char* kernel)> before;
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bin, int bout,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        if (before) before(kernel);
        return kfpipeline::IKernelRunner::Run(kernel, width, height, source, destination, bin, bout, params, step,
                                              start, range, upload, readBack);
    }
};

class CRecordingControl : public kfdocument::IRunControl {
public:
    QStringList calls;
    void SetStoppable(bool on) override { calls << (on ? "on" : "off"); }
};

std::vector<uint16_t> copyOf(const kfpipeline::CRunState& state) {
    int w = 0, h = 0;
    state.WorkBufferSize(&w, &h);
    const unsigned short* b = state.WorkBuffer();
    return b ? std::vector<uint16_t>(b, b + size_t(w) * size_t(h) * 3) : std::vector<uint16_t>();
}

class EditDocumentTest : public CoreTest {
protected:
    CExposureSeries series{false};
    kfdocument::CEditDocument document;
    CScriptedRunner runner;
    QStringList events;

    void SetUp() override {
        CoreTest::SetUp();
        kfpipeline::SetKernelRunner(&runner);
        kfpipeline::SetPostProcessingDock(nullptr);
        kfmodel::SetPreviewMode(false);
        series.m_iWidth = kWidth;
        series.m_iHeight = kHeight;
        series.m_vImage.resize(size_t(kWidth) * kHeight * 3);
        for (size_t i = 0; i < series.m_vImage.size(); ++i)
            series.m_vImage[i] = uint16_t((i * 977 + (i / 3) * 131) % 60000);
        document.m_pSeries = &series;
        QObject::connect(&document, &kfdocument::CEditDocument::changed, [this] { events << "changed"; });
        QObject::connect(&document, &kfdocument::CEditDocument::runFinished,
                         [this](const kfpipeline::SRunOutputs& o) { events << (o.stopped ? "stopped" : "finished"); });
        QObject::connect(&document, &kfdocument::CEditDocument::result, [this](const QPixmap& p) {
            events << QStringLiteral("result %1x%2").arg(p.width()).arg(p.height());
        });
        QObject::connect(&document, &kfdocument::CEditDocument::histogramChanged, [this] { events << "histogram"; });
    }
    void TearDown() override {
        kfpipeline::SetKernelRunner(nullptr);
        document.FreeBuffers();
        kftest::runState().Free();
        CoreTest::TearDown();
    }
    // The same stack run directly through the pipeline on the series image.
    std::vector<uint16_t> directRun(float strength) {
        CPostProcessing stack = sharpeningStack(strength);
        stack.SetExposureSeries(&series);
        const int size[2] = {kWidth, kHeight};
        kfpipeline::CRunGuard lock;
        kftest::runState().InitBuffer(series.GetImage(), size, size, false);
        stack.Process(kfpipeline::SRunInputs(), kftest::runState(), kWidth, kHeight, false);
        return copyOf(kftest::runState());
    }
};

TEST_F(EditDocumentTest, MainRunGivesThePipelinesPixelsAndKeepsItsBuffers) {
    CPostProcessing stack = sharpeningStack(0.6f);
    document.m_pStack = &stack;
    document.MainRun(&stack);
    document.PublishResult();
    const std::vector<uint16_t> ran = copyOf(document.RunState());
    ASSERT_EQ(ran.size(), size_t(kWidth) * kHeight * 3);
    EXPECT_EQ(ran, directRun(0.6f));
    EXPECT_NE(ran, series.m_vImage);  // the stack did change the picture
    EXPECT_EQ(events, QStringList({"changed", "finished", "result 64x48", "histogram"}));

    // The getters by stage: the series image in the exposure stage, the
    // working buffer in post-processing.
    int w = 0, h = 0;
    EXPECT_EQ(document.CurrentImage(true, w, h), series.GetImage());
    EXPECT_EQ(document.CurrentImage(false, w, h), document.RunState().WorkBuffer());
    EXPECT_EQ(document.ResultImage(true, w, h), nullptr);
    EXPECT_EQ(document.ResultImage(false, w, h), document.RunState().WorkBuffer());
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    // The main buffer and the kept previous result take turns: from the
    // third run on no run allocates.
    const unsigned short* first = document.RunState().WorkBuffer();
    document.MainRun(&stack);
    const unsigned short* second = document.RunState().WorkBuffer();
    document.MainRun(&stack);
    EXPECT_EQ(document.RunState().WorkBuffer(), first);
    document.MainRun(&stack);
    EXPECT_EQ(document.RunState().WorkBuffer(), second);
    EXPECT_EQ(copyOf(document.RunState()), ran);
}

TEST_F(EditDocumentTest, StoppedRunLeavesThePreviousResult) {
    CPostProcessing stack = sharpeningStack(0.6f);
    document.m_pStack = &stack;
    CRecordingControl control;
    document.SetRunControl(&control);
    document.MainRun(&stack);
    const std::vector<uint16_t> before = copyOf(document.RunState());

    // A stronger sharpening, stopped at its first operator (the progress
    // window's stop button sets the core's abort flag).
    CPostProcessing stronger = sharpeningStack(0.9f);
    bool activeDuringRun = false;
    runner.before = [&](const char*) {
        activeDuringRun = document.MainRunActive();
        MP_UI_SetAbort(1);
    };
    events.clear();
    document.MainRun(&stronger);
    runner.before = nullptr;
    EXPECT_TRUE(activeDuringRun);
    EXPECT_FALSE(document.MainRunActive());
    EXPECT_TRUE(document.RunState().LastMainRunStopped());
    EXPECT_EQ(copyOf(document.RunState()), before);
    EXPECT_EQ(events, QStringList({"changed", "stopped"}));
    EXPECT_EQ(control.calls, QStringList({"on", "off", "on", "off"}));
    EXPECT_EQ(document.SupersededRuns(), 0);
    // Run to its end the stronger stack gives another picture.
    document.MainRun(&stronger);
    EXPECT_FALSE(document.RunState().LastMainRunStopped());
    EXPECT_NE(copyOf(document.RunState()), before);
}

// The first run of a photo has no result to go back to: stopped in its
// second operator, after the first had changed the buffer, it leaves the
// photo as it started, not half-sharpened pixels. When the picture changed
// under it, nothing is put back.
TEST_F(EditDocumentTest, StoppedFirstRunLeavesTheStartPicture) {
    CPostProcessing stack = sharpeningStack(0.9f);
    document.m_pStack = &stack;
    runner.before = [&](const char* kernel) {
        if (std::string(kernel) == "MP_calcPixelLocalContrast") MP_UI_SetAbort(1);
    };
    document.MainRun(&stack);
    EXPECT_TRUE(document.RunState().LastMainRunStopped());
    EXPECT_EQ(copyOf(document.RunState()), series.m_vImage);

    document.FreeBuffers();
    kfpipeline::CRunState& state = kftest::runState();
    const int size[2] = {kWidth, kHeight};
    {
        kfpipeline::CRunGuard lock;
        ASSERT_TRUE(state.InitBuffer(series.GetImage(), size, size, false));
        stack.SetExposureSeries(&series);
        ASSERT_TRUE(stack.Process(kfpipeline::SRunInputs(), state, kWidth, kHeight, false).stopped);
    }
    runner.before = nullptr;
    const std::vector<uint16_t> unfinished = copyOf(state);
    EXPECT_NE(unfinished, series.m_vImage);
    std::vector<uint16_t> other = series.m_vImage;
    other[0] ^= 1;
    EXPECT_FALSE(state.PutBackStartPicture(other.data(), size));
    EXPECT_EQ(copyOf(state), unfinished);
    EXPECT_TRUE(state.PutBackStartPicture(series.GetImage(), size));
    EXPECT_EQ(copyOf(state), series.m_vImage);
    EXPECT_FALSE(state.PutBackStartPicture(series.GetImage(), size));
}

TEST_F(EditDocumentTest, ChangeDuringARunSupersedesItOnce) {
    // The inputs are read before every pass: the first pass sees the
    // neutral detail value, the pass after the change sees the new one.
    float detail = 0.5f;
    document.SetInputsSource([&] {
        kfpipeline::SRunInputs in;
        in.fromDock = true;
        in.sharpen.fDetail = detail;
        return in;
    });
    CPostProcessing stack = sharpeningStack(0.6f);
    document.m_pStack = &stack;
    int calls = 0;
    runner.before = [&](const char*) {
        // A slider moved during the first pass: the window's slot calls the
        // run again, which stops this one and asks for one more.
        if (++calls == 1) {
            detail = 0.8f;
            document.MainRun(&stack);
        }
    };
    document.MainRun(&stack);
    runner.before = nullptr;
    EXPECT_EQ(document.SupersededRuns(), 1);
    EXPECT_FALSE(document.RunState().LastMainRunStopped());
    EXPECT_EQ(events, QStringList({"changed", "stopped", "changed", "finished"}));
    const std::vector<uint16_t> superseded = copyOf(document.RunState());

    // The same as one run with the newest value.
    kfdocument::CEditDocument fresh;
    fresh.m_pSeries = &series;
    fresh.SetInputsSource([&] {
        kfpipeline::SRunInputs in;
        in.fromDock = true;
        in.sharpen.fDetail = 0.8f;
        return in;
    });
    fresh.MainRun(&stack);
    EXPECT_EQ(copyOf(fresh.RunState()), superseded);
    // ... and not the same as a run with the value before the change.
    detail = 0.5f;
    document.MainRun(&stack);
    EXPECT_NE(copyOf(document.RunState()), superseded);
    fresh.FreeBuffers();
}

TEST_F(EditDocumentTest, TileRunFillsOnlyThePresetBuffer) {
    CPostProcessing stack = sharpeningStack(0.6f);
    document.MainRun(&stack);
    const std::vector<uint16_t> main = copyOf(document.RunState());
    events.clear();
    const QPixmap tile = document.TileRun(&stack, series.GetImage(), kWidth, kHeight, QSize(32, 32));
    EXPECT_EQ(tile.size(), QSize(32, 24));
    EXPECT_EQ(events, QStringList({"finished"}));  // no change of the edit, no result
    EXPECT_EQ(copyOf(document.RunState()), main);

    // Nothing to run: no series, no stack, no image.
    kfdocument::CEditDocument empty;
    empty.MainRun(&stack);
    EXPECT_EQ(empty.RunState().WorkBuffer(), nullptr);
    EXPECT_TRUE(document.TileRun(nullptr, series.GetImage(), kWidth, kHeight, QSize(32, 32)).isNull());
    EXPECT_TRUE(document.TileRun(&stack, nullptr, kWidth, kHeight, QSize(32, 32)).isNull());
}

}  // namespace edit_document_test
