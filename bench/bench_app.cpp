// Application services on the hot paths:
// - one progress report from an operator loop (the active progress with its
//   window on the GUI thread: step list, queued signals, pending events);
// - a 24 MP operator run that reports after every band of rows, with and
//   without an active progress, and the share of the run spent reporting;
// - one statistics count, which rewrites "statistic.ini" (every preset tile
//   run counts once).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <vector>

#include "app/progress_service.h"
#include "app/statistic.h"
#include "bench_common.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"

namespace {

std::atomic<int> g_reports{0};
void countReport(int, float) { g_reports.fetch_add(1, std::memory_order_relaxed); }

void BM_ProgressReport(benchmark::State& st) {
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(5, false);
    float f = 0.0f;
    for (auto _ : st) {
        f = f >= 1.0f ? 0.0f : f + 1e-6f;
        HDRProgressThread::reportProgress(5, f);
    }
    st.counters["us/report"] =
        benchmark::Counter(double(st.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProgressReport)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A 24 MP banding run: it reports after every block of rows. Arg 1 runs it
// inside an active progress, arg 0 without.
void BM_OperatorRunReporting(benchmark::State& st) {
    const bool withProgress = st.range(0) != 0;
    const bench::Size sz = bench::kFull;
    std::vector<uint16_t> src = bench::image(sz), dst(src.size());
    MP_Params p = bench::gradationParams(1, 2);
    p.p[0][0] = 0.5f;
    std::unique_ptr<HDRProgressThread> progress;
    if (withProgress) {
        progress = std::make_unique<HDRProgressThread>(1, 0);
        HDRProgressThread::beginStep(5, false);
    }
    HDRProgressThread::setProgressObserver(countReport);
    g_reports = 0;
    for (auto _ : st) {
        MP_Params run = p;
        MP_calcPixelOnCPU("MP_calcPixelDeNoiseBanding", unsigned(sz.w), unsigned(sz.h), src.data(), dst.data(), 6, 6,
                          &run, 5, 0.0f, 1.0f);
        benchmark::ClobberMemory();
    }
    HDRProgressThread::setProgressObserver(nullptr);
    st.counters["reports/run"] = double(g_reports.load()) / double(st.iterations());
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_OperatorRunReporting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatisticCount(benchmark::State& st) {
    QTemporaryDir dir;
    HDRStatistic statistic(dir.path() + QLatin1Char('/'));
    for (auto _ : st) statistic.count(QStringLiteral("m_iHighestPPCalcTime"), int(st.iterations()));
    st.counters["ms/count"] =
        benchmark::Counter(double(st.iterations()) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatisticCount)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_UI_Exit();
    return 0;
}
