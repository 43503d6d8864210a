// Banding and colour denoise on a 24-megapixel image at three radii, each at
// loop step 1 and 3: the walk samples every s-th row and column, so its cost
// falls roughly with s squared.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"

namespace {

constexpr int kW = bench::kFull.w, kH = bench::kFull.h;

void run(benchmark::State& state, const char* name) {
    const float radius = float(state.range(0)) / 100.0f;
    const int loopstep = int(state.range(1));
    std::vector<uint16_t> src = bench::image24();
    std::vector<uint16_t> dst(src.size());
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    for (auto _ : state) {
        MP_Params p = bench::gradationParams(2, 3);
        p.loopstep = loopstep;
        p.p[0][0] = radius;
        p.p[1][0] = 0.8f;
        OpenCLManager::getInstance()->executeKernel(name, kW, kH, src.data(), dst.data(), 6, 6, &p, -1, 0, 0);
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["MP/s"] = benchmark::Counter(double(kW) * kH * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DeNoiseBanding(benchmark::State& s) { run(s, "MP_calcPixelDeNoiseBanding"); }
void BM_DeNoiseColor(benchmark::State& s) { run(s, "MP_calcPixelDeNoiseColor"); }

// Arguments: radius fraction in percent (banding: 500 px x fraction x 0.5;
// colour: 50/3 px x fraction x 0.5), loop step.
BENCHMARK(BM_DeNoiseBanding)->Args({2, 1})->Args({2, 3})->Args({8, 1})->Args({8, 3})->Args({30, 1})->Args({30, 3})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DeNoiseColor)->Args({30, 1})->Args({60, 1})->Args({100, 1})->Args({100, 3})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
