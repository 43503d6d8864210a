// Application services on the hot paths:
// - one progress report from an operator loop (the active progress with its
//   window on the GUI thread: step list, and ten times a second queued
//   signals, a repainted bar and the pending events);
// - a 24 MP operator run that reports after every block of rows, with and
//   without an active progress, and a single-threaded 24 MP loop that
//   reports after every band of 16 rows: the share of the run spent
//   reporting (goal: under 1 %);
// - one statistics count, which rewrites "statistic.ini" (every preset tile
//   run counts once).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <vector>

#include "app/progress_service.h"
#include "app/statistic.h"
#include "bench_common.h"
#include "core/mp_params.h"
#include "core/progress_hook.h"
#include "platform/clock.h"
#include "runtime/dispatcher.h"

namespace {

std::atomic<int> g_reports{0};

// Forwards the core's step reports to the progress service and adds up the
// time they take.
class CTimingHook final : public kf::core::IProgressHook {
public:
    void stepProgress(int step, float progress) override {
        QElapsedTimer t;
        t.start();
        HDRProgressThread::stepProgress(step, progress);
        m_ns.fetch_add(t.nsecsElapsed(), std::memory_order_relaxed);
        g_reports.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<qint64> m_ns{0};
};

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

// A report that reaches the window: queued signals, the bar repainted and the
// pending events processed (at most ten of them a second).
void BM_ProgressReportDelivered(benchmark::State& st) {
    kf::platform::CScopedManualCounter clock;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(5, false);
    int i = 0;
    for (auto _ : st) {
        clock.advanceMs(150.0);
        HDRProgressThread::reportProgress(5, float(++i % 100) / 100.0f);
    }
    st.counters["us/report"] =
        benchmark::Counter(double(st.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProgressReportDelivered)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
    CTimingHook hook;
    kf::core::setProgressHook(&hook);
    g_reports = 0;
    QElapsedTimer total;
    total.start();
    for (auto _ : st) {
        MP_Params run = p;
        MP_calcPixelOnCPU("MP_calcPixelDeNoiseBanding", unsigned(sz.w), unsigned(sz.h), src.data(), dst.data(), 6, 6,
                          &run, 5, 0.0f, 1.0f);
        benchmark::ClobberMemory();
    }
    const double runNs = double(total.nsecsElapsed());
    HDRProgressThread::install();
    st.counters["reports/run"] = double(g_reports.load()) / double(st.iterations());
    st.counters["reporting_%"] = 100.0 * double(hook.m_ns.load()) / runNs;
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_OperatorRunReporting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An operator loop over 24 MP that reports after every band of 16 rows
// (250 reports per run) inside an active progress: the share of the run
// spent reporting.
void BM_RowBandLoopReporting(benchmark::State& st) {
    const bench::Size sz = bench::kFull;
    const std::vector<uint16_t>& src = bench::image(sz);
    std::vector<uint16_t> dst(src.size());
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(5, false);
    qint64 reportNs = 0, totalNs = 0;
    const int band = 16;
    for (auto _ : st) {
        QElapsedTimer total;
        total.start();
        for (int y0 = 0; y0 < sz.h; y0 += band) {
            const int y1 = std::min(sz.h, y0 + band);
            // A light per-pixel operation, about what a cheap operator does.
            for (size_t i = size_t(y0) * sz.w * 3; i < size_t(y1) * sz.w * 3; ++i)
                dst[i] = uint16_t((uint32_t(src[i]) * 3u + 1u) >> 2);
            QElapsedTimer t;
            t.start();
            kf::core::reportProgress(5, float(y1) / float(sz.h));
            reportNs += t.nsecsElapsed();
        }
        benchmark::ClobberMemory();
        totalNs += total.nsecsElapsed();
    }
    st.counters["reports/run"] = double((sz.h + band - 1) / band);
    st.counters["reporting_%"] = 100.0 * double(reportNs) / double(totalNs);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_RowBandLoopReporting)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    return bench::runBenchmarks<QApplication>(argc, argv, [] { HDRProgressThread::install(); });
}
