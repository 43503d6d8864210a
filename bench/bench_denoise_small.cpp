// Small-window denoise operators on 24 MP (6000 x 4000) and preview size:
// the 3x3 median (fast worker, should run near memory speed on all cores),
// the variance window at t = 5, 15 and 25, and the other 3x3 operators.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "operators/denoise/denoise_minmax.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/operator_entries.h"

namespace {

using bench::kSizes;
using bench::Size;

// The multiplier is set to 1 after the shared defaults are filled in, so a caller's p[0][0] maps
// to a radius without further scaling; BM_Variance relies on this.
MP_Params params(int gradationRow, int layerRow) {
    MP_Params p = bench::gradationParams(gradationRow, layerRow);
    p.unit_kernel_multiplier = 1.0f;
    return p;
}

// Times one operator entry. The buffers are made before the loop, so their allocation and first
// page touches stay out of the measured time.
void run(benchmark::State& st, MP_OperatorEntry e, const MP_Params& tmpl, const Size& sz) {
    const auto& src = bench::image(sz);
    // The entry takes a non-const source pointer, so it works on a private copy and the image from
    // bench::image stays const.
    std::vector<uint16_t> in = src, dst(src.size());
    for (auto _ : st) {
        // Each pass starts from the untouched template, because the entry gets a writable pointer
        // to its parameters.
        MP_Params p = tmpl;
        e(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * sz.w * sz.h);
    // Twelve bytes per pixel: 6 read and 6 written, so a 6000 x 4000 pass counts as 288 MB.
    st.SetBytesProcessed(int64_t(st.iterations()) * sz.w * sz.h * 12);
}

void BM_Median(benchmark::State& st) {
    MP_Params p = params(1, 2);
    p.p[0][0] = 1.0f;
    run(st, MP_calcPixelDeNoiseMedian, p, kSizes[st.range(0)]);
}
BENCHMARK(BM_Median)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plain copy of the same bytes, the memory-speed yardstick for the median.
void BM_MemoryCopy(benchmark::State& st) {
    const Size sz = kSizes[st.range(0)];
    const auto& src = bench::image(sz);
    std::vector<uint16_t> a(src.size()), b(src.size());
    for (auto _ : st) {
        std::copy(src.begin(), src.end(), a.begin());
        std::copy(a.begin(), a.end(), b.begin());
        benchmark::ClobberMemory();
    }
    // Two copies run per pass, each reading and writing 6 bytes a pixel, hence 24 against the 12
    // in run().
    st.SetBytesProcessed(int64_t(st.iterations()) * sz.w * sz.h * 24);
}
BENCHMARK(BM_MemoryCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Average(benchmark::State& st) {
    MP_Params p = params(1, 2);
    p.p[0][0] = 0.5f;
    run(st, MP_calcPixelDeNoiseAverage, p, kSizes[st.range(0)]);
}
BENCHMARK(BM_Average)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SubAverage(benchmark::State& st) {
    MP_Params p = params(1, 2);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    run(st, MP_calcPixelSubDeNoiseAverage, p, kSizes[st.range(0)]);
}
BENCHMARK(BM_SubAverage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MinMax(benchmark::State& st) {
    MP_Params p = params(1, 2);
    p.p[0][0] = 0.5f;
    run(st, MP_calcPixelDeNoiseMinMax, p, kSizes[st.range(0)]);
}
BENCHMARK(BM_MinMax)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gapfill(benchmark::State& st) {
    MP_Params p = params(3, 4);
    p.p[0][0] = 0.1f;
    // Maps the second argument from 0..9 to 0..1, so the registered 0 and 9 are the two ends.
    p.p[1][0] = float(st.range(1)) / 9.0f;
    run(st, MP_calcPixelDeNoiseGapfill, p, kSizes[st.range(0)]);
}
BENCHMARK(BM_Gapfill)->Args({1, 0})->Args({1, 9})->Unit(benchmark::kMillisecond)->UseRealTime();

// Variance window of radius t (p[0][0] = t / 50 at unit multiplier 1).
void BM_Variance(benchmark::State& st) {
    const int t = int(st.range(0));
    MP_Params p = params(2, 3);
    // Radius 5 gives 0.1, 15 gives 0.3 and 25 gives 0.5.
    p.p[0][0] = float(t) / 50.0f;
    p.p[1][0] = 0.5f;
    // Must follow the p[0][0] assignment, since the radius is read back from p. It runs once,
    // outside the timed loop.
    MP_calcKernelWidthTable(MP_DeNoiseVarianceRadius(&p), &p);
    run(st, MP_calcPixelDeNoiseVariance, p, kSizes[st.range(1)]);
}
// The radius comes first here and the size index second, the reverse of BM_Gapfill.
BENCHMARK(BM_Variance)
    ->ArgsProduct({{5, 15, 25}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
