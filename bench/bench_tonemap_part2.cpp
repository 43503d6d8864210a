// Retinex, the iterative tone mapping and a mask operator at 24 MP on
// 8 threads, each beside the library routine that does its dominant work
// (where OpenCV's imgproc is installed).
//
// Goals: one Retinex scale within 2x of an OpenCV GaussianBlur (CV_32F) of
// the same sigma; one iterative pass within 2x of a cv::blur of the same box
// radius; the mask operator is recorded beside minMaxLoc + blur.
// Counters: s_per_scale / s_per_pass, and peak_rss_mb (the process's peak
// resident size after the run).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/tonemap/tonemap_entries.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void flatCurve(MP_Params& p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y;
    }
}

// range(0): scale count 1 or 5.
void BM_Retinex(benchmark::State& st) {
    const int scales = int(st.range(0));
    bench::ThreadScope scope(8);
    const bench::Size sz = bench::kFull;
    const std::vector<uint16_t>& img = bench::image(sz);
    std::vector<uint16_t> dst(img.size());
    MP_Params base;
    MP_InitParams(&base, 1.0f);
    base.p[0][0] = float(scales - 1) / 4.0f;
    base.p[1][0] = 1.0f;
    base.p[2][0] = 0.5f;
    flatCurve(base, 5, 1.0f);
    base.p[6][1] = 100.0f;
    // The stage timings go to standard output on every run: keep them out
    // of the benchmark's report.
    std::fflush(stdout);
    const int saved = dup(1);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    for (auto _ : st) {
        MP_Params p = base;
        MP_calcPixelRetinex(unsigned(sz.w), unsigned(sz.h), const_cast<uint16_t*>(img.data()), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
    }
    if (devnull >= 0) close(devnull);
    // Seconds per smoothed plane (three channels per scale).
    st.counters["s_per_scale"] = benchmark::Counter(double(st.iterations()) * 3.0 * double(scales),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    st.counters["peak_rss_mb"] = peakRssMb();
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_Retinex)->ArgName("scales")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): 0 = total run of TMiterHDcontrast (20 passes).
void BM_TMiterHDcontrast(benchmark::State& st) {
    bench::ThreadScope scope(8);
    const bench::Size sz = bench::kFull;
    const std::vector<uint16_t>& img = bench::image(sz);
    std::vector<uint16_t> dst(img.size());
    MP_Params base;
    MP_InitParams(&base, 1.0f);
    base.p[0][0] = 0.01f;
    base.p[1][0] = 0.5f;
    flatCurve(base, 5, 1.0f);
    base.p[6][1] = 100.0f;
    base.unit_kernel_multiplier = 1.0f;
    base.cpu_loopstep_mulitplier = base.gpu_loopstep_mulitplier = 0.9f * 17.5f;
    for (auto _ : st) {
        MP_Params p = base;
        MP_calcPixelTMiterHDcontrast(unsigned(sz.w), unsigned(sz.h), const_cast<uint16_t*>(img.data()), dst.data(),
                                     6, 6, &p);
        benchmark::ClobberMemory();
    }
    st.counters["s_per_pass"] = benchmark::Counter(double(st.iterations()) * 20.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    st.counters["peak_rss_mb"] = peakRssMb();
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_TMiterHDcontrast)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaskLuminance(benchmark::State& st) {
    bench::ThreadScope scope(8);
    const bench::Size sz = bench::kFull;
    const std::vector<uint16_t>& img = bench::image(sz);
    std::vector<uint16_t> work = img;
    MP_Params base;
    MP_InitParams(&base, 1.0f);
    base.p[0][0] = 0.5f;
    base.p[1][0] = 0.1f;  // softness: radius 5, two passes
    base.p[2][0] = 0.5f;
    MP_UI_AllocGlobalBuffers(sz.w, sz.h);
    for (auto _ : st) {
        MP_Params p = base;
        MP_calcPixelMaskLuminance(unsigned(sz.w), unsigned(sz.h), work.data(), work.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    MP_UI_FreeGlobalBuffers();
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_MaskLuminance)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_WITH_OPENCV
// One Retinex scale's reference: a CV_32F Gaussian of the largest sigma of
// a 24 MP run (l = 250: sigma 127) and of the smallest of five (7).
void BM_OpenCVGaussianBlur(benchmark::State& st) {
    cv::setNumThreads(8);
    const double sigma = double(st.range(0));
    cv::Mat src(bench::kFull.h, bench::kFull.w, CV_32F, cv::Scalar(100.0f)), dst;
    cv::randu(src, 1.0f, 256.0f);
    for (auto _ : st) {
        cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}
BENCHMARK(BM_OpenCVGaussianBlur)->ArgName("sigma")->Arg(7)->Arg(127)->Unit(benchmark::kMillisecond)->UseRealTime();

// One soft pass's blur: a 16-bit box of the widest soft-detail radius
// (388 at 24 MP, two passes of half of it) and of the narrowest (40).
void BM_OpenCVBoxBlur(benchmark::State& st) {
    cv::setNumThreads(8);
    const int r = int(st.range(0));
    cv::Mat src(bench::kFull.h, bench::kFull.w, CV_16U), dst;
    cv::randu(src, 0, 32767);
    for (auto _ : st) {
        cv::blur(src, dst, cv::Size(r + 1, r + 1));
        cv::blur(dst, dst, cv::Size(r + 1, r + 1));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}
BENCHMARK(BM_OpenCVBoxBlur)->ArgName("radius")->Arg(40)->Arg(388)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mask operator's reference: range search and a radius-5 box blur.
void BM_OpenCVMinMaxBlur(benchmark::State& st) {
    cv::setNumThreads(8);
    cv::Mat src(bench::kFull.h, bench::kFull.w, CV_16U), dst;
    cv::randu(src, 0, 65535);
    for (auto _ : st) {
        double mn = 0, mx = 0;
        cv::minMaxLoc(src, &mn, &mx);
        cv::blur(src, dst, cv::Size(11, 11));
        benchmark::DoNotOptimize(mn + mx);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}
BENCHMARK(BM_OpenCVMinMaxBlur)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
