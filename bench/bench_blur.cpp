// Box blurs at several radii (time must not grow with the radius) and the
// per-run table builders at preview (~1 MP) and full (24 MP) size.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cstdint>
#include <vector>

#include "core/blur.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/splines.h"

namespace {

using bench::kSizes;
using bench::Size;


// Takes the radius from range(0) and an index into kSizes from range(1). As source and destination
// are the same buffer, each iteration after the first blurs the previous result.
void BM_BoxBlurRGB16(benchmark::State& st) {
    const Size sz = kSizes[st.range(1)];
    const int r = int(st.range(0));
    std::vector<uint16_t> img = bench::image(sz);  // blurred in place
    for (auto _ : st) {
        MP_MT_BoxBlurRGB16(r, 1, sz.w, sz.h, img.data(), img.data(), 0, 6);
        // Makes the compiler treat the blur's stores as observed, so they can't be optimised away.
        benchmark::ClobberMemory();
    }
    // Items are pixels, so the reported rate is pixels per second. The 64-bit factor comes first
    // to keep the whole product 64-bit: at 24 MP, 90 iterations already give 2.16 billion, more
    // than a 32-bit int holds.
    st.SetItemsProcessed(int64_t(st.iterations()) * sz.w * sz.h);
}
// Three radii times two sizes make six runs. Wall-clock time is used because the default CPU time
// is the main thread's and would miss work done on other threads.
BENCHMARK(BM_BoxBlurRGB16)->ArgsProduct({{2, 20, 200}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoxBlurGrey16(benchmark::State& st) {
    const Size sz = kSizes[st.range(1)];
    const int r = int(st.range(0));
    std::vector<uint16_t> plane(size_t(sz.w) * sz.h, 30000);
    for (auto _ : st) {
        MP_MT_BoxBlurGrey16(r, 1, sz.w, sz.h, plane.data(), plane.data(), 0, 2);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(int64_t(st.iterations()) * sz.w * sz.h);
}
BENCHMARK(BM_BoxBlurGrey16)->ArgsProduct({{2, 20, 200}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Here the radius travels in the parameter block instead of as an argument, and the size is fixed
// at kSizes[0], so the only range is the radius.
void BM_BoxBlurGrey16Stepped(benchmark::State& st) {
    const Size sz = kSizes[0];
    static MP_Params p;
    // The block is static and the library may enter this function several times, so values left by
    // an earlier entry are cleared first.
    p.clear();
    p.p[0][0] = float(st.range(0));
    p.p[1][0] = 1.0f;
    std::vector<uint16_t> plane(size_t(sz.w) * sz.h, 30000);
    for (auto _ : st) {
        MP_BoxBlurGrey16Stepped(sz.w, sz.h, plane.data(), plane.data(), 0, 2, &p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoxBlurGrey16Stepped)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoxBlurVec3(benchmark::State& st) {
    const Size sz = kSizes[0];
    std::vector<float> img(size_t(sz.w) * sz.h * 3, 0.5f);
    for (auto _ : st) {
        MP_MT_BoxBlurVec3(int(st.range(0)), 1, sz.w, sz.h, img.data(), img.data(), 0, 12);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoxBlurVec3)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GradationTable(benchmark::State& st) {
    static MP_Params p;
    p.clear();
    const float pts[12] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1};
    for (int k = 0; k < 12; ++k) p.p[2][k] = pts[k];
    for (auto _ : st) MP_MT_CalcGradationTable2bPass(&p);
}
BENCHMARK(BM_GradationTable)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PowerTables(benchmark::State& st) {
    float x = 0.0f;
    for (auto _ : st) {
        // x climbs by 0.001 until it reaches 0.5, then restarts at 0, so two consecutive calls
        // never get the same value.
        x = x < 0.5f ? x + 0.001f : 0.0f;  // a new input each time: every call rebuilds
        MP_MT_CalcPowerTable(x);
        MP_MT_CalcPowerCurveTable(x + 1.0f, 0.5f);
        MP_MT_CalcSignedPowerTable(x);
    }
}
BENCHMARK(BM_PowerTables)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_KernelWeightTable(benchmark::State& st) {
    const int r = int(st.range(0));
    // The factor shrinks with the square of the radius: 327.675 at r = 10, 3.27675 at r = 100.
    // Starting with 2.0f keeps the divisor in float; r must not be 0.
    for (auto _ : st) MP_MT_RunKernelWeightTable(r, 65535.0f / (2.0f * r * r), r + 1);
}
BENCHMARK(BM_KernelWeightTable)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LuminancePlane(benchmark::State& st) {
    const Size sz = kSizes[st.range(0)];
    const auto& img = bench::image(sz);
    std::vector<uint16_t> plane(size_t(sz.w) * sz.h);
    static MP_Params p;
    MP_InitParams(&p);
    for (auto _ : st) MP_MT_RunLuminancePlane(sz.w, sz.h, img.data(), plane.data(), &p);
    st.SetItemsProcessed(int64_t(st.iterations()) * sz.w * sz.h);
}
BENCHMARK(BM_LuminancePlane)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrePass(benchmark::State& st) {
    const Size sz = kSizes[st.range(0)];
    const auto& img = bench::image(sz);
    // A separate output leaves the source intact, so every iteration starts from the same pixels.
    std::vector<uint16_t> copy(img.size());
    MP_UI_SetPrePassFlags(0x100 | 0x20);
    for (auto _ : st) MP_calcBlurredBase(0.25f, img.data(), copy.data(), sz.w, sz.h, 6, 6);
    // The flags are set outside the call being timed, so they are put back to 0 to keep them from
    // reaching later benchmarks in this process.
    MP_UI_SetPrePassFlags(0);
    st.SetItemsProcessed(int64_t(st.iterations()) * sz.w * sz.h);
}
BENCHMARK(BM_PrePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The BENCHMARK lines register their functions during static initialisation, before main starts.
int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
