// Geometric style operators at 24 MP, on 1 and 8 threads.
//
// - Rotate (a turn with twist about the centre). Goal: within 2x of
//   OpenCV's warpAffine (bilinear, CV_16UC3) on the same thread count;
//   recorded beside libvips' affine.
// - Twirl and Perspective, recorded beside OpenCV's remap with a prepared
//   map (the mapping's cost excluded there).
// - Warp at the longest streak on the CPU, and through the kernel on the
//   OpenCL CPU device. Goal on the CPU: 8 threads at least 6x faster than 1.
// - DirBlur at 500 samples, recorded beside filter2D with a line kernel of
//   the same length.
// libvips before Qt (bench_common.h), whose keywords clash with its headers.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"
#include "bench_opencl_cpu.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_params.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_shared.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
namespace {

using bench::kFull;

MP_Params rotateBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.45f;
    p.p[1][0] = 0.52f;
    p.p[2][0] = 0.1f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[KF_ST_ROTATE_LAYER_ROW][1] = 100.0f;
    return p;
}

MP_Params twirlBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.2f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[KF_ST_TWIRL_LAYER_ROW][1] = 100.0f;
    return p;
}

MP_Params perspectiveBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.7f;
    p.p[1][0] = 0.4f;
    p.p[2][0] = 0.1f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    p.p[KF_ST_PERSPECTIVE_LAYER_ROW][1] = 100.0f;
    return p;
}

void flatCurve(MP_Params& p, int row) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = 1.0f;
    }
}

MP_Params warpBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 1.0f;  // the longest streak
    p.p[1][0] = 0.9f;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.85f;
    flatCurve(p, KF_ST_WARP_CURVE_ROW);
    p.p[KF_ST_WARP_LAYER_ROW][1] = 100.0f;
    return p;
}

MP_Params dirBlurBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.0f;  // a line across the whole width: 1500 px segments, 500 samples
    p.p[1][1] = 0.5f;
    p.p[1][2] = 1.0f;
    p.p[1][3] = 0.5f;
    flatCurve(p, KF_ST_DIRBLUR_CURVE_ROW);
    p.p[KF_ST_DIRBLUR_LAYER_ROW][1] = 100.0f;
    return p;
}

// range(0): threads.
void runEntry(benchmark::State& st, MP_OperatorEntry entry, const MP_Params& block) {
    bench::ThreadScope threads(int(st.range(0)));
    const std::vector<uint16_t>& src = bench::image24();
    std::vector<uint16_t> out(src.size());
    std::vector<uint16_t> in = src;
    for (auto _ : st) {
        MP_Params p = block;
        entry(unsigned(kFull.w), unsigned(kFull.h), in.data(), out.data(), 6, 6, &p);
        benchmark::DoNotOptimize(out.data());
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}

void BM_Rotate(benchmark::State& st) { runEntry(st, MP_calcPixelRotate, rotateBlock()); }
BENCHMARK(BM_Rotate)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Twirl(benchmark::State& st) { runEntry(st, MP_calcPixelTwirl, twirlBlock()); }
BENCHMARK(BM_Twirl)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_Perspective(benchmark::State& st) { runEntry(st, MP_calcPixelPerspective, perspectiveBlock()); }
BENCHMARK(BM_Perspective)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_WarpCpu(benchmark::State& st) { runEntry(st, MP_calcPixelWarp, warpBlock()); }
BENCHMARK(BM_WarpCpu)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_DirBlur500(benchmark::State& st) { runEntry(st, MP_calcPixelDirBlur, dirBlurBlock()); }
BENCHMARK(BM_DirBlur500)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The streak kernel through the kernel dispatcher on the OpenCL CPU device.
void BM_WarpOpenCLCpu(benchmark::State& st) {
    if (!bench::forceCalcMode(st, MP_CALCMODE_OPENCL_CPU)) return;
    const std::vector<uint16_t>& src = bench::image24();
    std::vector<uint16_t> in = src, out(src.size());
    for (auto _ : st) {
        MP_Params p = warpBlock();
        OpenCLManager::getInstance()->executeKernel("MP_calcPixelWarp", unsigned(kFull.w), unsigned(kFull.h),
                                                    in.data(), out.data(), 6, 6, &p, -1, 0, 0);
        benchmark::DoNotOptimize(out.data());
    }
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_WarpOpenCLCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

#ifdef KF_BENCH_WITH_OPENCV
cv::Mat cvImage() {
    const std::vector<uint16_t>& src = bench::image24();
    return cv::Mat(kFull.h, kFull.w, CV_16UC3, const_cast<uint16_t*>(src.data())).clone();
}

void BM_OpenCvWarpAffine(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const cv::Mat in = cvImage();
    cv::Mat out;
    const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(kFull.w * 0.5f, kFull.h * 0.5f), 18.0, 1.1);
    for (auto _ : st) {
        cv::warpAffine(in, out, m, in.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_OpenCvWarpAffine)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// remap with a swirl map built once.
void BM_OpenCvRemap(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const cv::Mat in = cvImage();
    cv::Mat mx(kFull.h, kFull.w, CV_32F), my(kFull.h, kFull.w, CV_32F), out;
    const float cx = kFull.w * 0.5f, cy = kFull.h * 0.5f, R = kFull.h * 0.4f;
    for (int y = 0; y < kFull.h; ++y)
        for (int x = 0; x < kFull.w; ++x) {
            const float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            const float t = d < R ? 0.003f * d * (1 - d / R) * (1 - d / R) : 0.0f;
            mx.at<float>(y, x) = cx + dx * std::cos(t) - dy * std::sin(t);
            my.at<float>(y, x) = cy + dx * std::sin(t) + dy * std::cos(t);
        }
    for (auto _ : st) {
        cv::remap(in, out, mx, my, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_OpenCvRemap)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// filter2D with a horizontal line kernel of 500 taps on the 16-bit image
// (as float, the operator's sums are integers).
void BM_OpenCvFilter2DLine500(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    cv::Mat in;
    cvImage().convertTo(in, CV_32FC3);
    const cv::Mat kernel = cv::Mat::ones(1, 500, CV_32F) / 500.0f;
    cv::Mat out;
    for (auto _ : st) {
        cv::filter2D(in, out, CV_32F, kernel);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_OpenCvFilter2DLine500)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef KF_BENCH_WITH_VIPS
void BM_VipsAffine(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const std::vector<uint16_t>& src = bench::image24();
    VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * 2, kFull.w, kFull.h, 3, VIPS_FORMAT_USHORT);
    const double a = 18.0 * 3.14159265 / 180.0, s = 1.1;
    for (auto _ : st) {
        VipsImage* out = nullptr;
        vips_affine(in, &out, s * std::cos(a), -s * std::sin(a), s * std::sin(a), s * std::cos(a), nullptr);
        if (out) {
            size_t n = 0;
            void* mem = vips_image_write_to_memory(out, &n);
            g_free(mem);
            g_object_unref(out);
        }
    }
    g_object_unref(in);
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_VipsAffine)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        [&] {
#ifdef KF_BENCH_WITH_VIPS
            VIPS_INIT(argv[0]);
#endif
            bench::startOpenCLCpu();
        },
        [] { bench::stopOpenCL(); });
}
