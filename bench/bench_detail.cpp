// Local contrast and the colour-cloud reduction on a full-size image (24 MP,
// 6000 x 4000) and at preview size (1 MP, 1224 x 816), all cores, through the
// entries as the styles and the assistant call them (block without runtime
// fields: the footprint comes from the radius). Items are pixels.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "runtime/operator_entries.h"

namespace {

// Fills a w x h image of three interleaved 16-bit values per pixel from a fixed seed, so repeated
// calls with the same size give identical pixels. The pattern is laid out in pixels, not scaled to
// the image: the 300 x 200 tiles form a 20 x 20 grid at 6000 x 4000, but only about 4 x 4 at 1224
// x 816.
std::vector<uint16_t> makeImage(int w, int h) {
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    uint32_t s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                s = s * 214013u + 2531011u;
                // Bits 16 to 30 of the state give 0 to 32767, mapped to noise between -0.02 and
                // 0.02, drawn separately for each channel.
                const float n = (float((s >> 16) & 0x7fff) / 32767.0f - 0.5f) * 0.04f;
                const float base = 0.3f + 0.3f * std::sin(float(x) * 0.01f) * std::cos(float(y) * 0.013f) +
                                   0.2f * float((x / 300 + y / 200) % 2);
                // The base spans 0 to 0.8, so noise can push it down to -0.02; without the clamp,
                // converting a negative float to uint16_t would be undefined.
                v[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] =
                    uint16_t(std::fmin(1.0f, std::fmax(0.0f, base + n)) * 65535.0f);
            }
    return v;
}

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

// range(0): 1 = 24 MP, 0 = 1 MP preview (psf = 0.2).
void run(benchmark::State& st, Entry entry, float radius, float strength) {
    const bool full = st.range(0) != 0;
    const bench::Size sz = full ? bench::kFull : bench::kPreview;
    const int w = sz.w, h = sz.h;
    const float psf = full ? 1.0f : 0.2f;
    // Built before the loop, so making the image is not timed.
    std::vector<uint16_t> src = makeImage(w, h), dst(src.size());
    for (auto _ : st) {
        // Fresh parameters in each iteration keep anything the entry writes into them from
        // reaching the next one.
        MP_Params p = bench::gradationParams(2, 3, psf);
        p.p[0][0] = radius;
        p.p[1][0] = strength;
        entry(unsigned(w), unsigned(h), src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, w, h);
}

void BM_LocalContrast(benchmark::State& st) { run(st, MP_calcPixelLocalContrast, 0.2f, 0.875f); }
void BM_LocalContour(benchmark::State& st) { run(st, MP_calcPixelLocalContour, 0.2f, 0.8f); }
void BM_ColorClouds(benchmark::State& st) { run(st, MP_calcPixelColorClouds, 0.05f, 0.8f); }
void BM_ColorSpaceConversion(benchmark::State& st) { run(st, MP_calcPixelColorSpaceConversion, 0.6f, 0.45f); }

// Wall time is reported because CPU time would by default cover only the calling thread, not the
// workers.
BENCHMARK(BM_LocalContrast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LocalContour)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ColorClouds)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ColorSpaceConversion)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
