// HD denoise family on a full-size image (6000 x 4000, 24 MP): megapixels per
// second at quality levels 0, 4 and 9, on all cores and on one thread (the
// ratio of the two is the multi-core speed-up). Items are pixels, so the
// items/s column reads as pixels per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/mp_core.h"
#include "operators/denoise/denoise_hd.h"
#include "runtime/mp_params.h"

namespace {

constexpr int kW = 6000;
constexpr int kH = 4000;

// Smooth gradient with noise of about 2 % (fixed LCG, repeatable).
const std::vector<uint16_t>& noisyImage() {
    static std::vector<uint16_t> img = [] {
        std::vector<uint16_t> v(size_t(kW) * kH * 3);
        uint32_t s = 12345;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) {
                    s = s * 214013u + 2531011u;
                    const float n = (float((s >> 16) & 0x7fff) / 32767.0f - 0.5f) * 0.07f;
                    const float base = 0.2f + 0.6f * float(x + c * y) / float(kW + 2 * kH);
                    const float f = std::fmin(1.0f, std::fmax(0.0f, base + n));
                    v[(size_t(y) * kW + x) * 3 + c] = uint16_t(f * 65535.0f);
                }
        return v;
    }();
    return img;
}

MP_Params makeParams(int q, int gradationRow, int layerRow) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.5f;
    p.p[1][0] = float(q) / 9.0f;
    for (int k = 0; k < 6; ++k) {
        p.p[gradationRow][2 * k] = 0.2f * float(k);
        p.p[gradationRow][2 * k + 1] = 1.0f;
    }
    p.p[layerRow][1] = 100.0f;
    return p;
}

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

// range(0) = quality level, range(1) = 1 for one thread, 0 for all cores.
void runDenoise(benchmark::State& st, Entry entry, int gradationRow, int layerRow) {
    const int q = int(st.range(0));
    const bool single = st.range(1) != 0;
    MP_UI_ApplyStartValues(single ? 1 : QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    std::vector<uint16_t> dst(noisyImage().size());
    std::vector<uint16_t> src = noisyImage();
    for (auto _ : st) {
        MP_Params p = makeParams(q, gradationRow, layerRow);
        entry(kW, kH, src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * kW * kH);
    st.counters["MP/s"] =
        benchmark::Counter(double(st.iterations()) * kW * kH * 1e-6, benchmark::Counter::kIsRate);
    st.counters["threads"] = double(MP_UI_GetThreadCount());
    MP_UI_ApplyStartValues(QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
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
    // Core start may write per-user files: keep them in a temporary home.
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MP_UI_Exit();
    return 0;
}
