// The colour family's costly operators at 24 MP (6000 x 4000, a photo
// scaled up) on 8 threads:
//  - the window operators (local white balance, enhance, artwork enhance, oil
//    paint) at radii 10, 50, 200 and 500, fast and full worker; the loop-step
//    lattice (divisor 17.5, the dispatcher's default) keeps large radii
//    bounded. Reference: OpenCV's bilateral filter on a float RGB copy at
//    diameter 2r + 1 (r <= 50; beyond that OpenCV's full window is out of
//    reach), sigmas alike (colour 0.1, space r / 2).
//  - RAW geometry (a 3 degree rotation) with and without auto-fit against
//    OpenCV's warpAffine (bilinear, 16-bit RGB).
//  - lens correction and chromatic move against OpenCV's remap with maps
//    computed beforehand (bilinear, 16-bit RGB).
//  - centre light (three powers per pixel) against the vignette (one table
//    lookup per pixel).
// The references are built when OpenCV's image processing is found.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/color_shared.h"

#ifdef KF_BENCH_WITH_OPENCV_IMGPROC
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = bench::kFull.w;
constexpr int kH = bench::kFull.h;
constexpr int kThreads = 8;
const int kRadii[] = {10, 50, 200, 500};

const std::vector<uint16_t>& photo24() { return bench::photo24(QStringLiteral("coffee.png")); }

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

struct WindowOp {
    Entry entry;
    int layerRow;
    void (*set)(MP_Params&);
};

const WindowOp kWindowOps[] = {
    {MP_calcPixelLocalWhitebalance, KF_CO_LOCALWB_LAYER_ROW, [](MP_Params& p) { p.p[1][0] = 1.0f; }},
    {MP_calcPixelEnhance, KF_CO_ENHANCE_LAYER_ROW,
     [](MP_Params& p) {
         p.p[1][0] = 0.8f;
         p.p[2][0] = 0.5f;
         for (int k = 0; k < 6; ++k) {
             p.p[3][2 * k] = float(k) / 5.0f;
             p.p[3][2 * k + 1] = 1.0f;
         }
     }},
    {MP_calcPixelArtworkEnhance, KF_CO_ARTWORK_LAYER_ROW, [](MP_Params& p) { p.p[1][0] = 0.5f; }},
    {MP_calcPixelOilpaint, KF_CO_OILPAINT_LAYER_ROW, [](MP_Params&) {}},
};

MP_Params windowParams(const WindowOp& op, int radius) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[op.layerRow][1] = 100.0f;
    p.p[0][0] = float(radius) / 500.0f + 0.0001f;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.loopstep = 1;
    op.set(p);
    return p;
}

void runEntry(benchmark::State& st, Entry entry, const MP_Params& block, bool full) {
    bench::ThreadScope threads(kThreads);
    std::vector<uint16_t> src = photo24();
    std::vector<uint16_t> dst(src.size());
    kf::color::setFullWorkerForced(full);
    for (auto _ : st) {
        MP_Params p = block;
        entry(kW, kH, src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    kf::color::setFullWorkerForced(false);
    bench::setPixelCounters(st, kW, kH);
}

// range(0): operator (0 LocalWhitebalance, 1 Enhance, 2 ArtworkEnhance, 3
// Oilpaint); range(1): radius; range(2): 1 = full worker forced.
void BM_Window(benchmark::State& st) {
    const WindowOp& op = kWindowOps[st.range(0)];
    runEntry(st, op.entry, windowParams(op, int(st.range(1))), st.range(2) != 0);
}
void windowArgs(benchmark::internal::Benchmark* b) {
    for (int op = 0; op < 4; ++op)
        for (int r : kRadii)
            for (int full : {0, 1}) b->Args({op, r, full});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_Window)->Apply(windowArgs);

MP_Params geometryParams(bool autoFit) {
    MP_Params p;
    MP_InitParams(&p);
    for (int r = 0; r < 8; ++r) p.p[r][0] = 0.5f;
    p.p[3][0] = 0.65f;  // three degrees
    p.p[4][0] = 0.0f;
    p.p[6][1] = p.p[7][1] = 0.5f;
    p.p[8][0] = autoFit ? 1.0f : 0.0f;
    for (int i = 0; i < 4; ++i) p.p[9][i] = 0.5f;
    return p;
}

// range(0): 1 = auto-fit on.
void BM_RAWGeometry(benchmark::State& st) { runEntry(st, MP_calcPixelRAWGeometry, geometryParams(st.range(0) != 0), false); }
BENCHMARK(BM_RAWGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The search alone: auto-fit's share of the run with auto-fit.
void BM_RAWGeometryAutoFitSearch(benchmark::State& st) {
    bench::ThreadScope threads(kThreads);
    MP_Params p = geometryParams(true);
    for (auto _ : st) benchmark::DoNotOptimize(MP_RAWGeometryAutoFitZoom(kW, kH, &p));
}
BENCHMARK(BM_RAWGeometryAutoFitSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

MP_Params lensParams() {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 0.3f;
    p.p[1][0] = p.p[1][1] = 0.5f;
    p.p[KF_CO_LENS_LAYER_ROW][1] = 100.0f;
    return p;
}
MP_Params chromaticParams() {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.1f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.9f;
    p.p[4][0] = p.p[4][1] = 0.5f;
    p.p[KF_CO_CHROMATIC_LAYER_ROW][1] = 100.0f;
    return p;
}
MP_Params vignetteParams() {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.4f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[KF_CO_VIGNETTE_LAYER_ROW][1] = 100.0f;
    return p;
}
MP_Params centerLightParams() {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[KF_CO_CENTERLIGHT_LAYER_ROW][1] = 100.0f;
    return p;
}

// range(0): 0 LensCorrection, 1 ChromaticMove, 2 Vignette, 3 CenterLight;
// range(1): 1 = full worker forced.
void BM_Resample(benchmark::State& st) {
    const Entry entries[] = {MP_calcPixelLensCorrection, MP_calcPixelChromaticMove, MP_calcPixelVignette,
                             MP_calcPixelCenterLight};
    const MP_Params blocks[] = {lensParams(), chromaticParams(), vignetteParams(), centerLightParams()};
    runEntry(st, entries[st.range(0)], blocks[st.range(0)], st.range(1) != 0);
}
BENCHMARK(BM_Resample)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

#ifdef KF_BENCH_WITH_OPENCV_IMGPROC
cv::Mat photoMat16() {
    const auto& src = photo24();
    cv::Mat m(kH, kW, CV_16UC3);
    std::copy(src.begin(), src.end(), m.ptr<uint16_t>());
    return m;
}

// range(0): radius (10 or 50).
void BM_OpenCVBilateral(benchmark::State& st) {
    cv::setNumThreads(kThreads);
    const auto& src = photo24();
    cv::Mat in(kH, kW, CV_32FC3), out;
    for (size_t i = 0; i < src.size(); ++i) in.ptr<float>()[i] = float(src[i]) / 65535.0f;
    const int r = int(st.range(0));
    for (auto _ : st) {
        cv::bilateralFilter(in, out, 2 * r + 1, 0.1, double(r) * 0.5);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVBilateral)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenCVWarpAffine(benchmark::State& st) {
    cv::setNumThreads(kThreads);
    const cv::Mat in = photoMat16();
    cv::Mat out;
    const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(kW * 0.5f, kH * 0.5f), 3.0, 1.0 / 0.9995);
    for (auto _ : st) {
        cv::warpAffine(in, out, m, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVWarpAffine)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A radial map like the lens correction's at 0.3 (one map for all three
// channels; the chromatic move would need three remaps).
void BM_OpenCVRemap(benchmark::State& st) {
    cv::setNumThreads(kThreads);
    const cv::Mat in = photoMat16();
    cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1), out;
    const float M = float(std::min(kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dx = (x - kW * 0.5f) / M, dy = (y - kH * 0.5f) / M;
            const float g = std::sqrt(dx * dx + dy * dy + 4.0f) / 2.0f * 0.98f;
            mapX.at<float>(y, x) = (x - kW * 0.5f) * g + kW * 0.5f;
            mapY.at<float>(y, x) = (y - kH * 0.5f) * g + kH * 0.5f;
        }
    for (auto _ : st) {
        cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVRemap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
#endif

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
