// Relief lighting and the polygon mosaic: speed goals.
//
// - WaxPaint at 2000 x 1500 and 6000 x 4000 with p[0][0] = 1 (window radius
//   25 at the dispatcher's kernel multiplier 0.5), on 1 and 8 threads.
//   Goals: 8 threads at least 6x faster than 1, and 2000 x 1500 under 2 s
//   on 8 cores. Recorded beside it, when OpenCV is built in: filter2D with
//   a 51 x 51 kernel on the float luminance plane (the same memory
//   traffic).
// - Polygonize at density 1 with merging on, same sizes and threads.
// - The region merge alone over the regions of a 200-cell grid: the plain
//   pair loop against the bucketed search (identical results, checked by
//   the tests).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/mp_params.h"
#include "core/optables.h"
#include "operators/style/polygonize.h"
#include "operators/style/style_entries.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

const bench::Size kRelief[] = {{2000, 1500}, {6000, 4000}};

const std::vector<uint16_t>& picture(int which) {
    static const std::vector<uint16_t> small = bench::makeNoisyGradient(2000, 1500, 0.07f);
    return which == 0 ? small : bench::image24();
}

MP_Params reliefBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 0.5f;
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[2][1] = 0.6f;
    p.p[3][1] = 100.0f;
    MP_calcKernelWidthTable(25, &p);
    return p;
}

MP_Params polygonBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 0.5f;
    p.p[0][0] = 0.2f;
    p.p[1][0] = 1.0f;
    p.p[6][0] = 0.05f;
    p.p[8][1] = 100.0f;
    MP_calcKernelWidthTable(5, &p);
    return p;
}

// range(0): size index, range(1): threads.
void runEntry(benchmark::State& st, MP_OperatorEntry entry, const MP_Params& block) {
    bench::ThreadScope threads(int(st.range(1)));
    const bench::Size s = kRelief[st.range(0)];
    const std::vector<uint16_t>& src = picture(int(st.range(0)));
    std::vector<uint16_t> in = src, out = src;
    for (auto _ : st) {
        MP_Params p = block;
        entry(unsigned(s.w), unsigned(s.h), in.data(), out.data(), 6, 6, &p);
        benchmark::DoNotOptimize(out.data());
    }
    bench::setPixelCounters(st, s.w, s.h);
}

void BM_WaxPaint(benchmark::State& st) { runEntry(st, MP_calcPixelWaxPaint, reliefBlock()); }
BENCHMARK(BM_WaxPaint)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Polygonize(benchmark::State& st) { runEntry(st, MP_calcPixelPolygonize, polygonBlock()); }
BENCHMARK(BM_Polygonize)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Region merge alone: 60,000 regions of a smooth picture's colours.
void BM_RegionMerge(benchmark::State& st) {
    const int count = 60000;
    std::vector<uint16_t> colours(size_t(count) * 3);
    std::mt19937 rng(5);
    std::normal_distribution<float> n(0.0f, 1500.0f);
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            colours[size_t(i) * 3 + c] =
                uint16_t(std::clamp(20000.0f + 30000.0f * float(i) / float(count) + n(rng), 0.0f, 65535.0f));
    std::vector<int32_t> parent(count);
    for (auto _ : st) {
        kf::style::polygonizeMergeRegions(colours.data(), count, 205, parent.data(), st.range(0) != 0);
        benchmark::DoNotOptimize(parent.data());
    }
}
BENCHMARK(BM_RegionMerge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_WITH_OPENCV
// filter2D with a 51 x 51 kernel over the float luminance plane, OpenCV's
// own threads limited to the same count.
void BM_OpenCvFilter2D51(benchmark::State& st) {
    cv::setNumThreads(int(st.range(1)));
    const bench::Size s = kRelief[st.range(0)];
    const std::vector<uint16_t>& src = picture(int(st.range(0)));
    cv::Mat plane(s.h, s.w, CV_32F), out;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const uint16_t* c = src.data() + (size_t(y) * size_t(s.w) + size_t(x)) * 3;
            plane.at<float>(y, x) = (0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]) / 65535.0f;
        }
    cv::Mat kernel(51, 51, CV_32F);
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 51; ++x) kernel.at<float>(y, x) = float(x - 25) / float(std::abs(x - 25) + 1) + 0.01f * float(y);
    for (auto _ : st) {
        cv::filter2D(plane, out, CV_32F, kernel);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, s.w, s.h);
}
BENCHMARK(BM_OpenCvFilter2D51)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
