// HD denoise family on a full-size image (6000 x 4000, 24 MP): megapixels per
// second at quality levels 0, 4 and 9, on all cores and on one thread (the
// ratio of the two is the multi-core speed-up). Items are pixels, so the
// items/s column reads as pixels per second.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/denoise/denoise_hd.h"

namespace {

constexpr int kW = bench::kFull.w;
constexpr int kH = bench::kFull.h;

MP_Params makeParams(int q, int gradationRow, int layerRow) {
    MP_Params p = bench::gradationParams(gradationRow, layerRow);
    p.p[0][0] = 0.5f;
    p.p[1][0] = float(q) / 9.0f;
    return p;
}

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

// range(0) = quality level, range(1) = 1 for one thread, 0 for all cores.
void runDenoise(benchmark::State& st, Entry entry, int gradationRow, int layerRow) {
    const int q = int(st.range(0));
    const bool single = st.range(1) != 0;
    bench::ThreadScope threads(single ? 1 : bench::allCores());
    std::vector<uint16_t> dst(bench::image24().size());
    std::vector<uint16_t> src = bench::image24();
    for (auto _ : st) {
        MP_Params p = makeParams(q, gradationRow, layerRow);
        entry(kW, kH, src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}

void BM_DeNoiseLumHD(benchmark::State& st) { runDenoise(st, MP_calcPixelDeNoiseLumHD, 2, 3); }
void BM_DeNoiseLumUHD(benchmark::State& st) { runDenoise(st, MP_calcPixelDeNoiseLumUHD, 2, 3); }
void BM_DeNoiseLumIterHD(benchmark::State& st) { runDenoise(st, MP_calcPixelDeNoiseLumIterHD, 3, 4); }
void BM_DeNoiseHD(benchmark::State& st) { runDenoise(st, MP_calcPixelDeNoiseHD, 2, 3); }
void BM_MaskDeNoiseLumHD(benchmark::State& st) { runDenoise(st, MP_calcPixelMaskDeNoiseLumHD, 7, 8); }

// All cores at q = 0, 4, 9, then one thread for the speed-up.
BENCHMARK(BM_DeNoiseLumHD)->ArgsProduct({{0, 4, 9}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DeNoiseLumUHD)->ArgsProduct({{0, 4, 9}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DeNoiseLumIterHD)->ArgsProduct({{0, 4, 9}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DeNoiseHD)->ArgsProduct({{0, 4, 9}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MaskDeNoiseLumHD)->ArgsProduct({{4}, {0}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
