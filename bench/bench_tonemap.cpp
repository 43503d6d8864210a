// Local tone mapping (Fattal) at its default radius (slider 0.5) on a 24 MP
// image and on a 1 MP preview, over 1/2/4/8 threads, with each worker
// variant (blend, window, 3x3) and three loop-step settings.
//
// Goal: at 24 MP on 8 cores no slower than an edge-preserving bilateral
// filter of the same reach; at preview size the run must leave room for a
// stack of operators within the dock's 100 ms slider-to-preview budget.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "operators/tonemap/tonemap_entries.h"
#include "runtime/classification.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"

namespace {

// range(0): 0 = 24 MP, 1 = preview; range(1): threads; range(2): variant
// (0 blend, 1 window, 2 3x3); range(3): loop-step multiplier in tenths.
void BM_TMfattal(benchmark::State& st) {
    const bool preview = st.range(0) != 0;
    const bench::Size sz = preview ? bench::kPreview : bench::kFull;
    const int threads = int(st.range(1));
    const int variant = int(st.range(2));
    const float loopMul = float(st.range(3)) / 10.0f;
    bench::ThreadScope scope(threads);
    const std::vector<uint16_t>& img = bench::image(sz);
    std::vector<uint16_t> src = img, dst(img.size());
    // The dock scales the radius by the preview's share of the full width.
    const float psf = preview ? float(bench::kPreview.w) / float(bench::kFull.w) : 1.0f;
    MP_Params base = bench::gradationParams(5, 6, psf);
    base.p[0][0] = variant == 2 ? 0.0f : 0.5f;
    base.p[1][0] = 0.65f;
    base.p[2][0] = 0.25f;
    base.p[3][0] = 0.5f;
    if (variant == 0) base.p[6][1] = 90.0f;  // opacity below 1: blend worker
    base.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    base.cpu_loopstep_mulitplier =
        MP_GetLoopstepFactor("MP_calcPixelTMfattal") * loopMul * MP_LOOPSTEP_CONSTANT;
    OpenCLManager::buildKernelWidthTable(
        std::max(1, int(float(MP_GetKernelRadius("MP_calcPixelTMfattal", &base)) * base.unit_kernel_multiplier)),
        &base);
    for (auto _ : st) {
        MP_Params p = base;
        MP_calcPixelTMfattal(unsigned(sz.w), unsigned(sz.h), src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}

BENCHMARK(BM_TMfattal)
    ->ArgNames({"preview", "threads", "variant", "loopstep10"})
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}, {1}, {10}})
    ->ArgsProduct({{0, 1}, {8}, {0, 2}, {10}})
    ->ArgsProduct({{0, 1}, {8}, {1}, {5, 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
