// Sharpening: Sharpen, HDLumSharpen and KernelSharpen on a 24 MP image and
// at preview size (1 MP), all cores. (HDLumSharpen has no OpenCL kernel: it
// measures the whole image and deconvolves a denoised copy.)
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "runtime/opencl_manager.h"

namespace {

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

// Checkerboard of 40-pixel squares with noise: hard edges for the
// sharpeners to work on.
std::vector<uint16_t> image(int w, int h) {
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    uint32_t s = 0x12345678u;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const size_t px = i / 3;
        const int x = int(px % size_t(w)), y = int(px / size_t(w));
        v[i] = uint16_t(((x / 40 + y / 40) % 2 ? 40000 : 20000) + int(s >> 22));
    }
    return v;
}

// range(0): 0 = 24 MP, 1 = preview 1 MP.
bool isPreview(const benchmark::State& st) { return st.range(0) != 0; }
bench::Size sizeOf(const benchmark::State& st) { return isPreview(st) ? bench::kPreview : bench::kFull; }

// Rows of one operator: 0 Sharpen, 1 HDLumSharpen (assistant default
// quality), 2 KernelSharpen (benchmark-window stage 1 rows).
MP_Params paramsFor(int which, bool preview) {
    const float psf = preview ? 0.204f : 1.0f;
    if (which == 0) {
        MP_Params p = bench::gradationParams(1, 2, psf);
        p.p[0][0] = 0.5f;
        return p;
    }
    if (which == 1) {
        MP_Params p = bench::gradationParams(2, 3, psf);
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.112f;
        return p;
    }
    MP_Params p;
    MP_InitParams(&p, psf);
    p.p[0][0] = 0.25f;
    p.p[2][0] = 1.0f;
    p.p[3][0] = 0.25f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = 0.5f;
    p.p[7][1] = 100;
    return p;
}

void run(benchmark::State& st, Entry e, int which) {
    const int w = sizeOf(st).w, h = sizeOf(st).h;
    std::vector<uint16_t> src = image(w, h), dst(src.size());
    for (auto _ : st) {
        MP_Params p = paramsFor(which, isPreview(st));
        e(unsigned(w), unsigned(h), src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, w, h);
}

void BM_Sharpen(benchmark::State& st) { run(st, MP_calcPixelSharpen, 0); }
void BM_HDLumSharpen(benchmark::State& st) { run(st, MP_calcPixelHDLumSharpen, 1); }
void BM_KernelSharpen(benchmark::State& st) { run(st, MP_calcPixelKernelSharpen, 2); }

BENCHMARK(BM_Sharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HDLumSharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KernelSharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Van Cittert series alone (order 6, sigma 1: radius 3) on a float
// plane; range(0) as above, range(1) the thread count (0 = all cores).
void BM_SharpenSeries(benchmark::State& st) {
    const int w = sizeOf(st).w, h = sizeOf(st).h;
    bench::ThreadScope threads(st.range(1) > 0 ? int(st.range(1)) : bench::allCores());
    const std::vector<uint16_t> src = image(w, h);
    std::vector<float> plane(size_t(w) * size_t(h)), d(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) plane[i] = float(src[3 * i]) / 65535.0f;
    for (auto _ : st) {
        kf_sharpen::vanCittertDetail(plane.data(), d.data(), w, h, 1.0f, 6, false);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, w, h);
}

BENCHMARK(BM_SharpenSeries)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
