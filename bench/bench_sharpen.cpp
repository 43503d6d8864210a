// Sharpening on the CPU: Sharpen, HDLumSharpen and KernelSharpen on a 24 MP
// image and at preview size (1 MP), all cores.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/mp_core.h"
#include "operators/sharpen/sharpen.h"
#include "runtime/mp_params.h"

namespace {

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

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

void flatRow(MP_Params& p, int row) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = 1.0f;
    }
}

// range(0): 0 = 24 MP (6000 x 4000), 1 = preview 1 MP (1224 x 816).
void run(benchmark::State& st, Entry e, int which) {
    const bool preview = st.range(0) != 0;
    const int w = preview ? 1224 : 6000, h = preview ? 816 : 4000;
    std::vector<uint16_t> src = image(w, h), dst(src.size());
    for (auto _ : st) {
        MP_Params p;
        MP_InitParams(&p, preview ? 0.204f : 1.0f);
        if (which == 0) {  // Sharpen
            p.p[0][0] = 0.5f;
            flatRow(p, 1);
            p.p[2][1] = 100;
        } else if (which == 1) {  // HDLumSharpen, assistant default quality
            p.p[0][0] = 0.5f;
            p.p[1][0] = 0.112f;
            flatRow(p, 2);
            p.p[3][1] = 100;
        } else {  // KernelSharpen, benchmark-window stage 1 rows
            p.p[0][0] = 0.25f;
            p.p[2][0] = 1.0f;
            p.p[3][0] = 0.25f;
            p.p[4][0] = 0.5f;
            p.p[5][0] = 0.75f;
            p.p[6][0] = 0.5f;
            p.p[7][1] = 100;
        }
        e(unsigned(w), unsigned(h), src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    st.counters["MP/s"] = benchmark::Counter(double(st.iterations()) * w * h * 1e-6, benchmark::Counter::kIsRate);
    st.counters["threads"] = double(MP_UI_GetThreadCount());
}

void BM_Sharpen(benchmark::State& st) { run(st, MP_calcPixelSharpen, 0); }
void BM_HDLumSharpen(benchmark::State& st) { run(st, MP_calcPixelHDLumSharpen, 1); }
void BM_KernelSharpen(benchmark::State& st) { run(st, MP_calcPixelKernelSharpen, 2); }

BENCHMARK(BM_Sharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HDLumSharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KernelSharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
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
