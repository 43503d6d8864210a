// Task pool: start/wait overhead of a pass of small jobs, and the speed-up of
// a row-band job over 1..N threads on a 24-megapixel 16-bit RGB buffer.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <atomic>
#include <vector>

#include "core/mp_core.h"

namespace {

void emptyJob(TaskFuncParams) {}

struct BandArgs {
    const uint16_t* src;
    uint16_t* dst;
    int width;
};
BandArgs g_args;

// A typical per-pixel pass: weighted luminance written to all channels.
void lumBand(TaskFuncParams job) {
    const auto* a = static_cast<const BandArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a->src + size_t(y) * size_t(a->width) * 3;
        uint16_t* d = a->dst + size_t(y) * size_t(a->width) * 3;
        for (int x = 0; x < a->width; ++x, s += 3, d += 3) {
            const float l = 0.2125f * s[0] + 0.7154f * s[1] + 0.0721f * s[2];
            d[0] = d[1] = d[2] = uint16_t(l);
        }
    }
}

void BM_StartWaitSmallJobs(benchmark::State& state) {
    const int jobs = int(state.range(0));
    TaskFuncParams job;
    for (auto _ : state) {
        for (int i = 0; i < jobs; ++i) MP_MT_StartTask(emptyJob, &job);
        MP_MT_WaitAllTasks();
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_StartWaitSmallJobs)->Arg(8)->Arg(64)->Arg(512)->UseRealTime();

// A chain of operators at preview size: passes of eight short jobs (about
// 20 us each) with a short serial step between them (a table, a setting),
// the pattern in which the hand-off to sleeping threads used to cost as
// much as the work.
std::atomic<uint64_t> g_sink{0};
void spinWork(int rounds) {
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < rounds; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    g_sink.fetch_add(x & 1, std::memory_order_relaxed);
}
void shortJob(TaskFuncParams job) { spinWork(job.y1 - job.y0); }

void BM_ChainOfShortPasses(benchmark::State& state) {
    const int gap = int(state.range(0));
    TaskFuncParams tmpl;
    for (auto _ : state) {
        for (int pass = 0; pass < 100; ++pass) {
            MP_MT_RunRowBands(shortJob, tmpl, 8 * 20000);
            spinWork(gap);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ChainOfShortPasses)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_RowBands24MP(benchmark::State& state) {
    const int w = bench::kFull.w, h = bench::kFull.h;
    static std::vector<uint16_t> dst(size_t(w) * h * 3);
    const std::vector<uint16_t>& src = bench::image24();
    bench::ThreadScope threads(int(state.range(0)));
    g_args = {src.data(), dst.data(), w};
    TaskFuncParams tmpl;
    tmpl.args = &g_args;
    for (auto _ : state) MP_MT_RunRowBands(lumBand, tmpl, h);
    state.counters["MPix/s"] = benchmark::Counter(double(w) * h * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RowBands24MP)->DenseRange(1, 8, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
