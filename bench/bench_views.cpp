// A 1920 x 1080 perspective frame of a 360-degree panorama, rendered by the
// block interpolation and by the exact per-pixel projection.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/views_panorama.h"

namespace {

// Compares two panorama renderers with the same signature on one synthetic source. The source is
// built once, on first use and before timing starts, and the shared runner gives both renderers
// the same sequence of view angles, so their times are directly comparable.
struct Panorama {
    int w = 4096, h = 2048;
    std::vector<uint16_t> px;
    // Relies on w and h being declared before px, since members are initialised in that order.
    Panorama() : px(size_t(w) * size_t(h) * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
                // One full sine period spans the width, so red joins smoothly at the wrap; values
                // stay between 2768 and 62768.
                p[0] = uint16_t(32768 + 30000 * std::sin(6.2831853f * float(x) / float(w)));
                p[1] = uint16_t(65535 * y / h);
                // The XOR is at most 4095, so the product peaks at 65520 and fits 16 bits.
                p[2] = uint16_t((x ^ y) * 16);
            }
    }
};

const Panorama& source() {
    static Panorama p;
    return p;
}

using PanoramaRenderer = void (*)(float, float, float, int, int, int, int, int, const uint16_t*, uint32_t*);

// A 1920 x 1080 view turning by 0.05 per run.
void runPanorama(benchmark::State& state, PanoramaRenderer render) {
    const Panorama& src = source();
    std::vector<uint32_t> view(1920 * 1080);
    float yaw = 0.0f;
    for (auto _ : state) {
        render(yaw, 0.3f, 1.2f, 1920, 1080, 1920, src.w, src.h, src.px.data(), view.data());
        benchmark::DoNotOptimize(view.data());
        yaw += 0.05f;
    }
    // Counts output pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}

void BM_PanoramaBlocks(benchmark::State& state) { runPanorama(state, MP_UI_RenderPanoramaView); }
BENCHMARK(BM_PanoramaBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanoramaPerPixel(benchmark::State& state) { runPanorama(state, MP_UI_RenderPanoramaViewExact); }
BENCHMARK(BM_PanoramaPerPixel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
