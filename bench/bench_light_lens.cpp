// Lens effects on 24 MP (6000 x 4000, coffee.png scaled up; the synthetic
// image when it is not installed), 1 and 8 threads:
//  - BokehBlur at p[1][0] = 0.25 and 1; reference: OpenCV's filter2D with a
//    disc kernel of the same diameter on the same reduced image (its DFT
//    path for large kernels);
//  - TiltShift at p[0][0] = 0.05 and 0.2; reference: OpenCV's GaussianBlur
//    at the largest radius;
//  - LensFlare at p[1][0] = 1, the elements covering the whole image.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_params.h"
#include "core/optables.h"
#include "operators/common/texture_content.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using bench::Size;

// Shared by all benchmarks here and never written: runOperator copies it, while the OpenCV
// references wrap it in place.
const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

// Picked by the first benchmark argument. The OpenCV references index the same two tables, so a
// change moves both sides together, but the labels in BM_BokehBlur and BM_TiltShift are written
// out by hand.
const float kBokehSizes[] = {0.25f, 1.0f};
const float kTiltRadii[] = {0.05f, 0.2f};

// Only p[1][0] differs between the two runs, so the difference in time comes from the size alone.
MP_Params bokehParams(float size) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[1][0] = size;
    p.p[2][0] = 0.4834f;
    p.p[3][0] = 0.5f;
    p.p[4][1] = 0.5f;
    p.p[6][1] = 100.0f;
    return p;
}

MP_Params tiltParams(float radius) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.cpu_loopstep_mulitplier = 17.5f;
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = radius;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.0f;
    p.p[3][1] = 0.5f;
    p.p[3][2] = 1.0f;
    p.p[3][3] = 0.5f;
    p.p[4][1] = 100.0f;
    int step = 0;
    // Has to stay last: the radius is worked out from the values set above, and the kernel table
    // built from it is stored in the same struct. The step is only an output the call requires.
    MP_calcKernelWidthTable(kf::light::tiltShiftRadius(&p, &step), &p);
    return p;
}

MP_Params flareParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.6f;
    p.p[1][0] = 1.0f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.3f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.3f;
    p.p[5][1] = 0.3f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    p.p[7][1] = 100.0f;
    return p;
}

// Common loop of the three operators. The entry takes a non-const pointer to its parameters, so
// each run gets a fresh copy and none can see what an earlier one changed.
void runOperator(benchmark::State& st, MP_OperatorEntry entry, const MP_Params& tmpl, const char* label) {
    const Size sz = bench::kFull;
    std::vector<uint16_t> in = photo(), dst(in.size());
    {
        // An untimed run, so that work done only on a first call stays out of the loop. Its result
        // is not looked at, since a refusal shows up again in the first timed pass.
        MP_Params p = tmpl;
        entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p);
    }
    for (auto _ : st) {
        MP_Params p = tmpl;
        if (entry(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p) != 0) {
            st.SkipWithError("the operator refused the run");
            break;
        }
        benchmark::ClobberMemory();
    }
    st.SetLabel(label);
    bench::setPixelCounters(st, sz.w, sz.h);
}

void BM_BokehBlur(benchmark::State& st) {
    // A named object, so the thread count holds until the function returns; a temporary would end
    // at the semicolon, before the run.
    const bench::ThreadScope threads(int(st.range(1)));
    // Prepares the bokeh textures before the timer starts.
    kf::textures::ensureTextureSlots(kf::light::kBokehFirst, kf::light::kBokehCount, "");
    runOperator(st, MP_calcPixelBokehBlur, bokehParams(kBokehSizes[st.range(0)]),
                st.range(0) == 0 ? "size 0.25" : "size 1");
}
// Four runs: the first list is the index into the size table, the second the thread count.
BENCHMARK(BM_BokehBlur)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond);

void BM_TiltShift(benchmark::State& st) {
    const bench::ThreadScope threads(int(st.range(1)));
    runOperator(st, MP_calcPixelTiltShift, tiltParams(kTiltRadii[st.range(0)]), st.range(0) == 0 ? "0.05" : "0.2");
}
BENCHMARK(BM_TiltShift)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond);

void BM_LensFlare(benchmark::State& st) {
    // With no size to choose, the thread count is argument 0 here, not 1.
    const bench::ThreadScope threads(int(st.range(0)));
    runOperator(st, MP_calcPixelLensFlare, flareParams(), "whole image");
}
BENCHMARK(BM_LensFlare)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

#ifdef KF_BENCH_WITH_OPENCV
// The bokeh's reduced image (scale 0.3) and its disc diameter there.
void BM_OpenCVFilter2DDisc(benchmark::State& st) {
    // This setting is global to OpenCV, so the function ends by restoring the default with -1.
    cv::setNumThreads(int(st.range(1)));
    const Size sz = bench::kFull;
    const float A = 0.3f;
    // 6000 x 4000 becomes 1800 x 1200. The reduction and the float conversion happen before the
    // loop and are not timed.
    const int rw = int(float(sz.w) * A), rh = int(float(sz.h) * A);
    const auto& src = photo();
    // The matrix only wraps the photograph's memory. The cast is needed because the constructor
    // takes a plain void pointer; the data is just read.
    const cv::Mat full(sz.h, sz.w, CV_16UC3, const_cast<uint16_t*>(src.data()));
    cv::Mat reduced, in, out;
    cv::resize(full, reduced, cv::Size(rw, rh), 0, 0, cv::INTER_AREA);
    reduced.convertTo(in, CV_32FC3);
    // Forces an odd diameter of at least 3, so the disc has a centre pixel: size 0.25 gives 24,
    // then 25, and size 1 gives 96, then 97.
    const int D = std::max(3, int(64.0f * kBokehSizes[st.range(0)] * 5.0f * A) & ~1) | 1;
    cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(D, D));
    // Dividing by the number of set cells makes the weights add up to 1, which keeps the
    // brightness.
    kernel.convertTo(kernel, CV_32F, 1.0 / cv::sum(kernel)[0]);
    for (auto _ : st) {
        cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0.0, cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    st.SetLabel("disc " + std::to_string(D));
    // Counts the full 24 MP although the filter covers 2.16 MP, so the rate refers to the same
    // image as the operator's.
    bench::setPixelCounters(st, sz.w, sz.h);
    cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCVFilter2DDisc)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond);

void BM_OpenCVGaussianBlur(benchmark::State& st) {
    cv::setNumThreads(int(st.range(1)));
    const Size sz = bench::kFull;
    const auto& src = photo();
    const cv::Mat in(sz.h, sz.w, CV_16UC3, const_cast<uint16_t*>(src.data()));
    cv::Mat out;
    // Radius 25 or 100, hence kernels of 51 or 201 pixels. Sigma is a third of the radius, so the
    // kernel reaches three sigmas to each side.
    const int r = int(kTiltRadii[st.range(0)] * 500.0f);
    for (auto _ : st) {
        cv::GaussianBlur(in, out, cv::Size(2 * r + 1, 2 * r + 1), double(r) / 3.0);
        benchmark::ClobberMemory();
    }
    st.SetLabel("radius " + std::to_string(r));
    bench::setPixelCounters(st, sz.w, sz.h);
    cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCVGaussianBlur)->ArgsProduct({{0, 1}, {1, 8}})->Unit(benchmark::kMillisecond);
#endif

}  // namespace

// Without KF_BENCH_WITH_OPENCV only the three operators are registered and run.
int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
