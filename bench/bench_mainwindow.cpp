// The main window's road from a change to the picture, and its pixmap bridge.
// - A change on the post-processing dock: updateCurrentPostProcessing through
//   the pixmap of the result, for the three-operator sharpening stack at the
//   1 MP preview (goal under 100 ms) and, for reference, at 24 MP full size.
// - The pixmap bridge: requests per second and the latency of one request
//   for 256 x 256 and 1 MP images from 1 to 8 worker threads, against a
//   BlockingQueuedConnection call and against QPixmap::fromImage on the GUI
//   thread itself.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <ctime>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "bench_common.h"
#include "bench_dialogs.h"
#include "bench_stack.h"
#include "gui/frame_host.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "operators/families.h"
#include "pipeline/post_processing.h"

namespace {

HDRMainWindow* g_window = nullptr;

using bench::op;
using bench::row;

using bench::risingCurve;

void sharpeningStack(CPostProcessing& p) {
    p.m_vOperators = {
        op("MP_calcPixelSharpen", {row(eSLIDER, {0.6f}), risingCurve(), row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelHDLumSharpen",
           {row(eSLIDER, {0.5f}), row(eSLIDER, {0.3f}), risingCurve(), row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelLocalContrast",
           {row(eSLIDER, {0.3f}), row(eSLIDER, {0.45f}), risingCurve(), row(eCOMBO, {0, 100}), row(eGEO, {})}),
    };
}

// A series holding the 24 MP picture and its 1 MP preview.
CExposureSeries* makeSeries() {
    auto* s = new CExposureSeries();
    s->m_iWidth = bench::kFull.w;
    s->m_iHeight = bench::kFull.h;
    s->m_vImage = bench::image24();
    s->m_iPreviewWidth = bench::kPreview.w;
    s->m_iPreviewHeight = bench::kPreview.h;
    s->m_vPreviewImage = bench::image(bench::kPreview);
    return s;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// A slider change in the dock: the stack is marked, then the main window
// recomputes and hands the new pixmap to the view.
void BM_ChangeToPixmap(benchmark::State& st) {
    const bool preview = st.range(0) != 0;
    CProgramSettings::Instance()->SetPreviewMode(preview);
    CProgramSettings::Instance()->m_bRealtimeMode = true;
    CPostProcessing stack;
    sharpeningStack(stack);
    g_window->ShowWorkflowDocks(4);
    g_window->Document().m_pStack = &stack;
    qint64 lastKey = 0;
    // The CPU column counts the bench thread only (which also runs pool
    // jobs while it waits); process_cpu_ms counts the work of all threads,
    // the figure to compare on a machine that is not quiet.
    const double cpu0 = processCpuMs();
    for (auto _ : st) {
        stack.bChanged = true;
        g_window->updateCurrentPostProcessing();
        const QPixmap pixmap = g_window->LastViewPixmap();
        if (pixmap.isNull() || pixmap.cacheKey() == lastKey) st.SkipWithError("no new pixmap");
        lastKey = pixmap.cacheKey();
    }
    st.counters["process_cpu_ms"] = (processCpuMs() - cpu0) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
    g_window->Document().m_pStack = nullptr;
    const bench::Size sz = preview ? bench::kPreview : bench::kFull;
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_ChangeToPixmap)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangeToPixmap)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ---- the bridge ----

constexpr int kRequestsPerThread = 64;

class Worker : public QThread {
public:
    explicit Worker(std::function<void()> f) : m_f(std::move(f)) {}
    void run() override { m_f(); }

private:
    std::function<void()> m_f;
};

QImage testImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(qRgb(40, 80, 120));
    return image;
}

// The workers make their requests while the GUI thread serves events; the
// counters give requests per second and the mean latency of one request.
template <typename Request>
void runWorkers(benchmark::State& st, int threads, const QImage& image, Request request) {
    std::atomic<qint64> latencyNs{0};
    qint64 requests = 0;
    for (auto _ : st) {
        std::vector<std::unique_ptr<Worker>> workers;
        for (int t = 0; t < threads; ++t)
            workers.push_back(std::make_unique<Worker>([&] {
                QElapsedTimer timer;
                for (int i = 0; i < kRequestsPerThread; ++i) {
                    timer.start();
                    QPixmap pixmap = request(image);
                    latencyNs.fetch_add(timer.nsecsElapsed(), std::memory_order_relaxed);
                    benchmark::DoNotOptimize(pixmap);
                }
            }));
        for (auto& w : workers) w->start();
        for (;;) {
            bool running = false;
            for (auto& w : workers) running = running || !w->isFinished();
            if (!running) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        for (auto& w : workers) w->wait();
        requests += qint64(threads) * kRequestsPerThread;
    }
    st.counters["requests_per_s"] = benchmark::Counter(double(requests), benchmark::Counter::kIsRate);
    st.counters["latency_us"] = double(latencyNs.load()) / 1000.0 / double(std::max<qint64>(requests, 1));
}

void BM_Bridge(benchmark::State& st) {
    const QImage image = testImage(int(st.range(1)));
    runWorkers(st, int(st.range(0)), image,
               [](const QImage& img) { return GUI::SThreadSafePixmap(&img).m_Pixmap; });
}

QObject* g_guiObject = nullptr;

void BM_BlockingQueued(benchmark::State& st) {
    const QImage image = testImage(int(st.range(1)));
    runWorkers(st, int(st.range(0)), image, [](const QImage& img) {
        QPixmap pixmap;
        QMetaObject::invokeMethod(
            g_guiObject, [&] { pixmap = QPixmap::fromImage(img); }, Qt::BlockingQueuedConnection);
        return pixmap;
    });
}

void BM_FromImageOnGuiThread(benchmark::State& st) {
    const QImage image = testImage(int(st.range(0)));
    for (auto _ : st) {
        QPixmap pixmap = QPixmap::fromImage(image);
        benchmark::DoNotOptimize(pixmap);
    }
    st.counters["requests_per_s"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}

void bridgeArgs(benchmark::internal::Benchmark* b) {
    for (int side : {256, 1000})
        for (int threads : {1, 2, 4, 8}) b->Args({threads, side});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_Bridge)->Apply(bridgeArgs);
BENCHMARK(BM_BlockingQueued)->Apply(bridgeArgs);
BENCHMARK(BM_FromImageOnGuiThread)->Arg(256)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The presets dock reads the shipped presets from the program's folder.
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_BENCH_MW_%1").arg(getpid()));
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    QObject guiObject;
    g_guiObject = &guiObject;
    bench::CNoDialogs noDialogs;
    g_window = new HDRMainWindow(QString(), QStringLiteral("Linux"));
    g_window->Document().m_pSeries = makeSeries();
    // The progress window would show at once above the preview budget; the
    // benchmark measures the computation, not the window. (Set after the
    // window is built: building it publishes the options' own setting.)
    // KF_BENCH_PROGRESS=1 keeps the options' setting, to measure the run
    // the way a user with the default options has it.
    if (qgetenv("KF_BENCH_PROGRESS") != "1") HDRProgressThread::SetProgressBarSetting(0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    MP_UI_Exit();
    return 0;
}
