// A parameter change on the post-processing dock to the new picture on the
// preview: the page slider's valueUpdated, through the dock's change handler
// and the main window's recompute, to the pixmap on the view, for the
// three-operator sharpening stack at the 1 MP preview. The dock's share
// (finding the control, the change test, storing the row and marking the
// stack) is measured separately, with the recompute left out, and so is the
// recompute alone.
//
// The sharpening area's goals, each a slider of its method block to the new
// pixmap on a 24 MP photograph with its 1 MP preview:
//   - the default sharpening preset, 1 MP preview: under 80 ms on 8 cores,
//     under 200 ms on 2 (run the program under taskset -c 0,1);
//   - the same at full size (preview mode off, what saving and the 1:1 view
//     compute): under 1.5 s on 8 cores;
//   - the strongest camera-shake correction, 1 MP preview: under 400 ms on
//     8 cores (and measured at full size).
// The core runs on as many threads as the process may use cores.
#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <sys/resource.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KF_BENCH_CALLGRIND 1
#else
#define KF_BENCH_CALLGRIND 0
#endif

#include "app/application.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "bench_common.h"
#include "bench_dialogs.h"
#include "core/progress_hook.h"
#include "document/edit_document.h"
#include "gui/hdr_slider.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "operators/families.h"
#include "pipeline/post_processing.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"
#include "postprocessing/sharpen_presets.h"
#include "pipeline/presets_link.h"
#include "presets/preset_group_box.h"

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

// The 24 MP photograph (the photo tiled at its own sharpness) and its 1 MP
// preview, an area mean of the full-size pixels.
CExposureSeries* makeSeries() {
    const std::vector<uint16_t>& full = bench::photoTiled24(QStringLiteral("astronaut.png"));
    const int W = bench::kFull.w, H = bench::kFull.h, w = bench::kPreview.w, h = bench::kPreview.h;
    auto* s = new CExposureSeries();
    s->m_iWidth = W;
    s->m_iHeight = H;
    s->m_vImage = full;
    s->m_iPreviewWidth = w;
    s->m_iPreviewHeight = h;
    s->m_vPreviewImage.assign(size_t(w) * size_t(h) * 3, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * W / w, x1 = (x + 1) * W / w, y0 = y * H / h, y1 = (y + 1) * H / h;
            for (int c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (int yy = y0; yy < y1; ++yy)
                    for (int xx = x0; xx < x1; ++xx) sum += full[(size_t(yy) * size_t(W) + size_t(xx)) * 3 + size_t(c)];
                s->m_vPreviewImage[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] =
                    uint16_t(sum / uint64_t((x1 - x0) * (y1 - y0)));
            }
        }
    return s;
}

// Under valgrind --tool=callgrind --instr-atstart=no only the roads' loops
// are counted (every thread), so their instruction counts, which do not
// change with the machine's load, divide by the iterations printed.
void instructionsCounted(bool on) {
#if KF_BENCH_CALLGRIND
    if (on) CALLGRIND_START_INSTRUMENTATION;
    else CALLGRIND_STOP_INSTRUMENTATION;
#else
    (void)on;
#endif
}

// Page faults of the process so far (minor and major).
double processFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_minflt) + double(u.ru_majflt);
}

// CPU time of the whole process (every thread) in ms: the work a road costs,
// whatever else the machine runs.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) * 1e-3;
}

// Waits until the view shows a pixmap other than `lastKey` (the road may
// finish within the signal or later through the event loop); false after
// `timeoutMs`.
bool newPixmap(qint64& lastKey, int timeoutMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QPixmap pixmap = g_window->LastViewPixmap();
        if (!pixmap.isNull() && pixmap.cacheKey() != lastKey) {
            lastKey = pixmap.cacheKey();
            return true;
        }
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(100);
    }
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
    g_window->Document().m_pStack = nullptr;
}

// The whole road: the slider reports a new value, the view shows a new pixmap.
void BM_SliderToPixmap(benchmark::State& st) {
    SSetup s;
    prepare(s);
    qint64 lastKey = 0;
    int step = 0;
    const double cpu0 = processCpuMs();
    for (auto _ : st) {
        s.slider->setValueFSilent((step++ % 2) ? 0.4f : 0.6f);
        emit s.slider->valueUpdated();
        if (!newPixmap(lastKey)) {
            st.SkipWithError("no new pixmap");
            break;
        }
    }
    st.counters["cpu_ms"] = (processCpuMs() - cpu0) / double(std::max<int64_t>(1, st.iterations()));
    finish(s);
    bench::setPixelCounters(st, bench::kPreview.w, bench::kPreview.h);
}
BENCHMARK(BM_SliderToPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dock's share: the same signal with a host that does not recompute.
void BM_DockShareOnly(benchmark::State& st) {
    SSetup s;
    prepare(s);
    kfpp::IPostProcessingDockHost quiet;
    // The main window's host is put back afterwards: the roads after this one
    // recompute through it.
    kfpp::IPostProcessingDockHost* host = &kfpp::DockHost();
    kfpp::SetDockHost(&quiet);
    int step = 0;
    for (auto _ : st) {
        s.slider->setValueFSilent((step++ % 2) ? 0.4f : 0.6f);
        emit s.slider->valueUpdated();
        benchmark::DoNotOptimize(s.stack.bChanged);
    }
    kfpp::SetDockHost(host);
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

// The sharpening area: releasing a strength slider of a method block, so the
// run is the selected preset tile's stack and then the sharpening
// assistant's chain (photographic settings, then denoise and sharpen of the
// method), to the new pixmap on the view (the label names the stack). `preset` is the dock's sharpening preset the road
// starts from; the slider goes between `a` and `b`.
// The window set up for a sharpening preset: the preview mode, the finishing
// docks shown, the preset picked. Returns the stack of the preset tile the
// presets dock has selected, as in the program, where the main stack is
// always the selected tile's (with a stack of its own the dock's preset
// refresh after the first change would put the tile's stack in its place
// with one more main run); `own` when there is no tile.
CPostProcessing* presetStack(int preset, bool previewMode, CPostProcessing& own, HDRPresetGroupBox** tileOut) {
    CProgramSettings::Instance()->SetPreviewMode(previewMode);
    CProgramSettings::Instance()->m_bRealtimeMode = true;
    g_window->ShowWorkflowDocks(4);
    g_window->m_pPostProcessingDockWidget->SetSharpenPresetByIndex(preset);
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    // Without a selected tile yet, the refresh a change starts selects one.
    if (presets && !presets->GetSelectedPresetGroupBox()) presets->RecalculatePresets(1);
    HDRPresetGroupBox* tile = presets ? presets->GetSelectedPresetGroupBox() : nullptr;
    *tileOut = tile;
    return tile && tile->GetPostProcessing() ? tile->GetPostProcessing() : &own;
}

void sharpenRoad(benchmark::State& st, int preset, HDRSlider* HDRPostProcessingDockWidget::*slider, float a, float b,
                 bool previewMode) {
    CPostProcessing own;
    HDRPostProcessingDockWidget* dock = g_window->m_pPostProcessingDockWidget;
    HDRPresetGroupBox* tile = nullptr;
    CPostProcessing* stack = presetStack(preset, previewMode, own, &tile);
    QString label;
    for (const SPPOperator& op : stack->m_vOperators)
        if (op.bActive) label += (label.isEmpty() ? QString() : QStringLiteral("+")) + op.Kernel;
    st.SetLabel(("stack: " + (label.isEmpty() ? QStringLiteral("-") : label)).toStdString());
    g_window->updatePostProcessing(stack, tile, false);
    HDRSlider* s = dock->*slider;
    qint64 lastKey = g_window->LastViewPixmap().cacheKey();
    int step = 0;
    const double cpu0 = processCpuMs();
    const double faults0 = processFaults();
    instructionsCounted(true);
    for (auto _ : st) {
        s->setValueFSilent((step++ % 2) ? a : b);
        emit s->valueUpdated();
        if (!newPixmap(lastKey)) {
            st.SkipWithError("no new pixmap");
            break;
        }
    }
    instructionsCounted(false);
    st.counters["cpu_ms"] = (processCpuMs() - cpu0) / double(std::max<int64_t>(1, st.iterations()));
    st.counters["page_faults"] = (processFaults() - faults0) / double(std::max<int64_t>(1, st.iterations()));
    dock->SetSharpenPresetByIndex(1);
    dock->SetPostProcessing(nullptr);
    g_window->Document().m_pStack = nullptr;
    CProgramSettings::Instance()->SetPreviewMode(true);
    const bench::Size size = previewMode ? bench::kPreview : bench::kFull;
    bench::setPixelCounters(st, size.w, size.h);
}

// General sharpening, quality 3, denoise: the first block's strength.
void BM_SharpenSliderToPixmap(benchmark::State& st) {
    sharpenRoad(st, 6, &HDRPostProcessingDockWidget::m_pSharpenCat1IntensitySlider, 0.4f, 0.6f, true);
}
BENCHMARK(BM_SharpenSliderToPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default preset of a new photo (the camera-shake block at rest): its
// correction slider pulled up, at the 1 MP preview and at full size.
void BM_DefaultPresetSliderToPixmap(benchmark::State& st) {
    sharpenRoad(st, 1, &HDRPostProcessingDockWidget::m_pSharpenCat2IntensitySlider, 0.4f, 0.6f, true);
}
BENCHMARK(BM_DefaultPresetSliderToPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DefaultPresetSliderFullSize(benchmark::State& st) {
    sharpenRoad(st, 1, &HDRPostProcessingDockWidget::m_pSharpenCat2IntensitySlider, 0.4f, 0.6f, false);
}
BENCHMARK(BM_DefaultPresetSliderFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The strongest camera-shake correction ("maximale Verwacklung"), its
// correction slider at the top of its range.
void BM_StrongestShakeSliderToPixmap(benchmark::State& st) {
    sharpenRoad(st, 18, &HDRPostProcessingDockWidget::m_pSharpenCat2IntensitySlider, 0.95f, 1.0f, true);
}
BENCHMARK(BM_StrongestShakeSliderToPixmap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same at full size (preview mode off).
void BM_StrongestShakeFullSize(benchmark::State& st) {
    sharpenRoad(st, 18, &HDRPostProcessingDockWidget::m_pSharpenCat2IntensitySlider, 0.95f, 1.0f, false);
}
BENCHMARK(BM_StrongestShakeFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Escape during a full-size run ----
//
// The time from Escape to the end of the stopped run, with the key posted
// from another thread at a random moment of a full-size run (preview mode
// off), as the desktop delivers it: the run sees it when it next takes the
// user's input. Each sample is filed under the progress window's title at
// that moment, the title the window could last show (it is painted when the
// run takes the user's input), so a stage whose steps take no input for a
// while shows as the title before it. The probe sits between the core's
// reports and the progress service and notes the titles and the moments the
// run took the user's input.
class CStopProbe final : public kf::core::IProgressHook {
public:
    using Clock = std::chrono::steady_clock;
    void stepProgress(int step, float progress) override {
        noteInput();
        HDRProgressThread::stepProgress(step, progress);
    }
    void beginStep(int step, bool lock) override { HDRProgressThread::beginStep(step, lock); }
    void message(int step, const QString& text, int type, float progress) override {
        HDRProgressThread::message(step, text, type, progress);
    }
    void setProgressTitle(const QString& title) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_titles.push_back({Clock::now(), title});
        }
        HDRProgressThread::setProgressTitle(title);
    }
    void takeUserInput() override {
        noteInput();
        HDRProgressThread::takeUserInput();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_titles.clear();
        m_inputs.clear();
    }
    // The title set last before `t`, and the one set before the last input
    // taken before `t` (what the window could show).
    std::pair<QString, QString> titlesAt(Clock::time_point t) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Clock::time_point shownAt{};
        for (const Clock::time_point& i : m_inputs)
            if (i <= t) shownAt = i;
        QString set, shown;
        for (const auto& [at, title] : m_titles) {
            if (at <= t) set = title;
            if (at <= shownAt) shown = title;
        }
        return {set, shown};
    }
    // The longest stretch of the run without taking input, and the title
    // set when it began.
    std::pair<double, QString> longestGap(Clock::time_point from, Clock::time_point to) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Clock::time_point last = from;
        double worst = 0.0;
        Clock::time_point worstAt = from;
        auto take = [&](Clock::time_point t) {
            const double ms = std::chrono::duration<double, std::milli>(t - last).count();
            if (ms > worst) {
                worst = ms;
                worstAt = last;
            }
            last = t;
        };
        for (const Clock::time_point& i : m_inputs)
            if (i >= from && i <= to) take(i);
        take(to);
        QString title;
        for (const auto& [at, t] : m_titles)
            if (at <= worstAt) title = t;
        return {worst, title};
    }

private:
    // The progress service takes the input at most every 40 ms; so are the
    // moments noted.
    void noteInput() {
        if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_inputs.empty() && now - m_inputs.back() < std::chrono::milliseconds(40)) return;
        m_inputs.push_back(now);
    }
    std::mutex m_mutex;
    std::vector<std::pair<Clock::time_point, QString>> m_titles;
    std::vector<Clock::time_point> m_inputs;
};

struct SLatencies {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double max() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
    double median() const {
        if (ms.empty()) return 0.0;
        std::vector<double> v = ms;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
};

// Arguments: the sharpening preset, and which slider the change moves
// (0: the preset's method strength, 1: the structure slider).
void BM_EscapeFullSize(benchmark::State& st) {
    using Clock = CStopProbe::Clock;
    const int preset = int(st.range(0));
    CPostProcessing own;
    HDRPostProcessingDockWidget* dock = g_window->m_pPostProcessingDockWidget;
    HDRPresetGroupBox* tile = nullptr;
    CPostProcessing* stack = presetStack(preset, false, own, &tile);
    g_window->updatePostProcessing(stack, tile, false);
    const kfpp::SSharpenPreset* p = kfpp::SharpenPreset(preset);
    HDRSlider* s = st.range(1) == 1 ? dock->m_pSharpenGeneralDetailSlider
                   : p->method == 0 ? dock->m_pSharpenCat1IntensitySlider
                   : p->method == 1 ? dock->m_pSharpenCat2IntensitySlider
                                    : dock->m_pSharpenCat3IntensitySlider;
    const float a = st.range(1) == 1 ? 0.55f : 0.4f, b = st.range(1) == 1 ? 0.7f : 0.6f;

    CStopProbe probe;
    kf::core::setProgressHook(&probe);
    Clock::time_point ended{};
    bool stopped = false;
    const QMetaObject::Connection finished = QObject::connect(
        &g_window->Document(), &kfdocument::CEditDocument::runFinished, [&](const kfpipeline::SRunOutputs& o) {
            if (!o.mainRun) return;
            ended = Clock::now();
            stopped = o.stopped;
        });
    int step = 0;
    auto change = [&] {
        s->setValueFSilent((step++ % 2) ? a : b);
        emit s->valueUpdated();
    };
    // Unstopped runs first: their length, and the longest stretch without
    // taking the user's input.
    double full = 0.0, gap = 0.0;
    QString gapTitle;
    for (int i = 0; i < 2; ++i) {
        probe.clear();
        const Clock::time_point t0 = Clock::now();
        change();
        full = std::max(full, std::chrono::duration<double, std::milli>(ended - t0).count());
        const auto [g, title] = probe.longestGap(t0, ended);
        if (g > gap) {
            gap = g;
            gapTitle = title;
        }
    }
    std::mt19937 random(uint32_t(preset * 7919 + int(st.range(1))));
    std::map<QString, SLatencies> byShown, bySet;
    SLatencies all;
    int missed = 0;
    for (auto _ : st) {
        probe.clear();
        std::uniform_real_distribution<double> moment(0.0, full * 0.9);
        const Clock::time_point t0 = Clock::now();
        const Clock::time_point escapeAt = t0 + std::chrono::microseconds(int64_t(moment(random) * 1000.0));
        std::thread key([escapeAt] {
            std::this_thread::sleep_until(escapeAt);
            QCoreApplication::postEvent(g_window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        stopped = false;
        change();
        key.join();
        // A key that came after the run is taken by the next event loop pass.
        QCoreApplication::processEvents();
        if (!stopped || ended < escapeAt) {
            ++missed;
            continue;
        }
        const double ms = std::chrono::duration<double, std::milli>(ended - escapeAt).count();
        const auto [set, shown] = probe.titlesAt(escapeAt);
        byShown[shown].add(ms);
        bySet[set].add(ms);
        all.add(ms);
    }
    QObject::disconnect(finished);
    kf::core::setProgressHook(nullptr);
    HDRProgressThread::install();
    std::printf("\npreset %d, slider %d, %d threads: full run %.0f ms, longest stretch without input %.0f ms (%s); "
                "%d runs ended before the key\n",
                preset, int(st.range(1)), MP_UI_GetThreadCount(), full, gap, qPrintable(gapTitle), missed);
    std::printf("  %-44s %5s %9s %9s\n", "title shown at the key", "n", "median", "max");
    for (const auto& [title, l] : byShown) {
        std::printf("  %-44s %5zu %7.0f ms %7.0f ms\n", qPrintable(title.isEmpty() ? QStringLiteral("-") : title),
                    l.ms.size(), l.median(), l.max());
    }
    for (const auto& [title, l] : bySet)
        std::printf("  set: %-39s %5zu %7.0f ms %7.0f ms\n", qPrintable(title.isEmpty() ? QStringLiteral("-") : title),
                    l.ms.size(), l.median(), l.max());
    st.counters["full_ms"] = full;
    st.counters["no_input_ms"] = gap;
    st.counters["stop_median_ms"] = all.median();
    st.counters["stop_max_ms"] = all.max();
    dock->SetSharpenPresetByIndex(1);
    dock->SetPostProcessing(nullptr);
    g_window->Document().m_pStack = nullptr;
    CProgramSettings::Instance()->SetPreviewMode(true);
}
BENCHMARK(BM_EscapeFullSize)
    ->Args({1, 0})
    ->Args({12, 0})
    ->Args({7, 0})
    ->Args({22, 0})
    ->Args({12, 1})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The window reads the shipped presets from the program's folder, as when
    // started; without them it stops with a notice.
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_BENCH_DOCK_%1").arg(getpid()));
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    HDRProgressThread::SetProgressBarSetting(0);
    bench::CNoDialogs noDialogs;
    // KF_BENCH_VERBOSE=1 logs what each step of a run costs.
    if (const char* v = getenv("KF_BENCH_VERBOSE"); v && *v == '1') MP_UI_SetVerbose(1);
    g_window = new HDRMainWindow(QString(), QStringLiteral("Linux"));
    g_window->Document().m_pSeries = makeSeries();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    MP_UI_Exit();
    return 0;
}
