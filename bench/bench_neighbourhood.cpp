// Banding and colour denoise on a 24-megapixel image at three radii, each at
// loop step 1 and 3: the walk samples every s-th row and column, so its cost
// falls roughly with s squared.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "core/mp_core.h"
#include "runtime/mp_params.h"
#include "runtime/opencl_manager.h"

namespace {

constexpr int kW = 6000, kH = 4000;

std::vector<uint16_t>& image() {
    static std::vector<uint16_t> img = [] {
        std::vector<uint16_t> v(size_t(kW) * kH * 3);
        uint32_t r = 12345;
        for (size_t i = 0; i < v.size(); ++i) {
            r = r * 1664525u + 1013904223u;
            const size_t px = i / 3;
            v[i] = uint16_t((px / kW) * 16 + ((r >> 24) & 0x3F));
        }
        return v;
    }();
    return img;
}

void run(benchmark::State& state, const char* name) {
    const float radius = float(state.range(0)) / 100.0f;
    const int loopstep = int(state.range(1));
    std::vector<uint16_t>& src = image();
    std::vector<uint16_t> dst(src.size());
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    for (auto _ : state) {
        MP_Params p;
        MP_InitParams(&p, 1.0f);
        p.loopstep = loopstep;
        p.p[0][0] = radius;
        p.p[1][0] = 0.8f;
        for (int k = 0; k < 6; ++k) {
            p.p[2][2 * k] = 0.2f * float(k);
            p.p[2][2 * k + 1] = 1.0f;
        }
        p.p[3][1] = 100.0f;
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
    MP_UI_Init("", int(std::thread::hardware_concurrency()));
    MP_UI_SetVerbose(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_UI_Exit();
    return 0;
}
