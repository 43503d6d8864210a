// A parameter change on the post-processing dock to the new picture on the
// preview: the page slider's valueUpdated, through the dock's change handler
// and the main window's recompute, to the pixmap on the view, for the
// three-operator sharpening stack at the 1 MP preview (goal under 100 ms on
// 8 cores). The dock's share (finding the control, the change test, storing
// the row and marking the stack) is measured separately, with the recompute
// left out, and so is the recompute alone.
#include <QTemporaryDir>

#include "app/application.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "bench_common.h"
#include "gui/hdr_slider.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "operators/families.h"
#include "pipeline/post_processing.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"

namespace {

HDRMainWindow* g_window = nullptr;

SPPOperator fromPage(HDRPostProcessingDockWidget* dock, const char* kernel) {
    SPPOperator op;
    op.Kernel = QLatin1String(kernel);
    op.uiHash = PPKernelHash(op.Kernel);
    const int d = dock->GetOperatorIndexByHash(op.uiHash);
    if (d < 0) return op;
    const SPPOperatorControls& c = dock->m_vOperatorControls[d];
    auto add = [&](int kind) -> SPPParameter& {
        op.Parameters.append(SPPParameter());
        op.Parameters.last().eType = kind;
        return op.Parameters.last();
    };
    for (HDRSlider* s : c.vSliders) add(eSLIDER).pfValues[0] = s->getDefaultValueF();
    for (auto* p : c.vSplinePickers) std::copy(p->DefaultValues(), p->DefaultValues() + kPPValues, add(eSPLINE).pfValues);
    for (int i = 0; i < c.vComboBoxes.size(); ++i) add(eCOMBO).pfValues[1] = 100.0f;
    for (int i = 0; i < c.vGeometryPickers.size(); ++i) add(eGEO);
    return op;
}

// A series holding the 1 MP preview (and the same picture as its full size).
CExposureSeries* makeSeries() {
    auto* s = new CExposureSeries();
    s->m_iWidth = bench::kPreview.w;
    s->m_iHeight = bench::kPreview.h;
    s->m_vImage = bench::image(bench::kPreview);
    s->m_iPreviewWidth = bench::kPreview.w;
    s->m_iPreviewHeight = bench::kPreview.h;
    s->m_vPreviewImage = bench::image(bench::kPreview);
    return s;
}

struct SSetup {
    CPostProcessing stack;
    HDRPostProcessingDockWidget* dock = nullptr;
    HDRSlider* slider = nullptr;
};

void prepare(SSetup& s) {
    CProgramSettings::Instance()->SetPreviewMode(true);
    CProgramSettings::Instance()->m_bRealtimeMode = true;
    s.dock = g_window->m_pPostProcessingDockWidget;
    for (const char* k : {"MP_calcPixelHDLumSharpen", "MP_calcPixelKernelSharpen", "MP_calcPixelDeNoiseLumHD"})
        s.stack.m_vOperators.append(fromPage(s.dock, k));
    g_window->ShowWorkflowDocks(4);
    g_window->updatePostProcessing(&s.stack, nullptr, false);
    s.dock->m_pFilterStackList->setCurrentRow(0);
    const int d = s.dock->GetOperatorIndexByHash(s.stack.m_vOperators[0].uiHash);
    s.slider = s.dock->m_vOperatorControls[d].vSliders[0];
}

void finish(SSetup&) {
    g_window->m_pPostProcessingDockWidget->SetPostProcessing(nullptr);
    g_window->m_pCurrentPostProcessing = nullptr;
}

// The whole road: the slider reports a new value, the view shows a new pixmap.
void BM_SliderToPixmap(benchmark::State& st) {
    SSetup s;
    prepare(s);
    qint64 lastKey = 0;
    int step = 0;
    for (auto _ : st) {
        s.slider->setValueFSilent((step++ % 2) ? 0.4f : 0.6f);
        emit s.slider->valueUpdated();
        const QPixmap pixmap = g_window->LastViewPixmap();
        if (pixmap.isNull() || pixmap.cacheKey() == lastKey) st.SkipWithError("no new pixmap");
        lastKey = pixmap.cacheKey();
    }
    finish(s);
    bench::setPixelCounters(st, bench::kPreview.w, bench::kPreview.h);
}
BENCHMARK(BM_SliderToPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dock's share: the same signal with a host that does not recompute.
void BM_DockShareOnly(benchmark::State& st) {
    SSetup s;
    prepare(s);
    kfpp::IPostProcessingDockHost quiet;
    kfpp::SetDockHost(&quiet);
    int step = 0;
    for (auto _ : st) {
        s.slider->setValueFSilent((step++ % 2) ? 0.4f : 0.6f);
        emit s.slider->valueUpdated();
        benchmark::DoNotOptimize(s.stack.bChanged);
    }
    kfpp::SetDockHost(nullptr);
    finish(s);
}
BENCHMARK(BM_DockShareOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The pipeline's share: the main window's recompute of the marked stack.
void BM_RecomputeOnly(benchmark::State& st) {
    SSetup s;
    prepare(s);
    for (auto _ : st) {
        s.stack.bChanged = true;
        g_window->updateCurrentPostProcessing();
    }
    finish(s);
    bench::setPixelCounters(st, bench::kPreview.w, bench::kPreview.h);
}
BENCHMARK(BM_RecomputeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sharpening area: releasing the general sharpening strength slider
// ("Schärfe" of the first method block) on a stack without operators, so
// the run is the sharpening assistant's chain (photographic settings, then
// denoise and sharpen of the method), to the new pixmap on the view.
void BM_SharpenSliderToPixmap(benchmark::State& st) {
    CProgramSettings::Instance()->SetPreviewMode(true);
    CProgramSettings::Instance()->m_bRealtimeMode = true;
    CPostProcessing stack;
    HDRPostProcessingDockWidget* dock = g_window->m_pPostProcessingDockWidget;
    g_window->ShowWorkflowDocks(4);
    g_window->updatePostProcessing(&stack, nullptr, false);
    dock->SetSharpenPresetByIndex(6);  // general sharpening, quality 3, denoise
    HDRSlider* slider = dock->m_pSharpenCat1IntensitySlider;
    qint64 lastKey = 0;
    int step = 0;
    for (auto _ : st) {
        slider->setValueFSilent((step++ % 2) ? 0.4f : 0.6f);
        emit slider->valueUpdated();
        const QPixmap pixmap = g_window->LastViewPixmap();
        if (pixmap.isNull() || pixmap.cacheKey() == lastKey) st.SkipWithError("no new pixmap");
        lastKey = pixmap.cacheKey();
    }
    dock->SetSharpenPresetByIndex(1);
    dock->SetPostProcessing(nullptr);
    g_window->m_pCurrentPostProcessing = nullptr;
    bench::setPixelCounters(st, bench::kPreview.w, bench::kPreview.h);
}
BENCHMARK(BM_SharpenSliderToPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_BENCH_DOCK_%1").arg(getpid()));
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    HDRProgressThread::SetProgressBarSetting(0);
    g_window = new HDRMainWindow(QString(), QStringLiteral("Linux"));
    g_window->m_pCurrentSeries = makeSeries();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    CPostProcessing::FreeWorkBuffers();
    MP_UI_Exit();
    return 0;
}
