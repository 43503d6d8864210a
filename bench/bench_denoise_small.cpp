// Small-window denoise operators on 24 MP (6000 x 4000) and preview size:
// the 3x3 median (fast worker, should run near memory speed on all cores),
// the variance window at t = 5, 15 and 25, and the other 3x3 operators.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/mp_core.h"
#include "operators/denoise/denoise_minmax.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/mp_params.h"
#include "runtime/operator_entries.h"
#include "runtime/optables.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1224, 816}, {6000, 4000}};

std::vector<uint16_t>& image(int w, int h) {
    static std::vector<uint16_t> img;
    const size_t n = size_t(w) * size_t(h) * 3;
    if (img.size() != n) {
        img.resize(n);
        uint32_t s = 1;
        for (size_t i = 0; i < n; ++i) {
            s = s * 214013u + 2531011u;
            img[i] = uint16_t(20000 + (i / 3 % 6000) * 5 + ((s >> 16) & 2047));
        }
    }
    return img;
}

MP_Params params(int gradationRow, int layerRow) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    for (int k = 0; k < 6; ++k) {
        p.p[gradationRow][2 * k] = 0.2f * float(k);
        p.p[gradationRow][2 * k + 1] = 1.0f;
    }
    p.p[layerRow][1] = 100.0f;
    return p;
}

void run(benchmark::State& st, MP_OperatorEntry e, const MP_Params& tmpl, const Size& sz) {
    auto& src = image(sz.w, sz.h);
    std::vector<uint16_t> dst(src.size());
    for (auto _ : st) {
        MP_Params p = tmpl;
        e(unsigned(sz.w), unsigned(sz.h), src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * sz.w * sz.h);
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
    auto& src = image(sz.w, sz.h);
    std::vector<uint16_t> a(src.size()), b(src.size());
    for (auto _ : st) {
        std::copy(src.begin(), src.end(), a.begin());
        std::copy(a.begin(), a.end(), b.begin());
        benchmark::ClobberMemory();
    }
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
    p.p[1][0] = float(st.range(1)) / 9.0f;
    run(st, MP_calcPixelDeNoiseGapfill, p, kSizes[st.range(0)]);
}
BENCHMARK(BM_Gapfill)->Args({1, 0})->Args({1, 9})->Unit(benchmark::kMillisecond)->UseRealTime();

// Variance window of radius t (p[0][0] = t / 50 at unit multiplier 1).
void BM_Variance(benchmark::State& st) {
    const int t = int(st.range(0));
    MP_Params p = params(2, 3);
    p.p[0][0] = float(t) / 50.0f;
    p.p[1][0] = 0.5f;
    MP_calcKernelWidthTable(MP_DeNoiseVarianceRadius(&p), &p);
    run(st, MP_calcPixelDeNoiseVariance, p, kSizes[st.range(1)]);
}
BENCHMARK(BM_Variance)
    ->ArgsProduct({{5, 15, 25}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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
