// Smoothing and grain on 24 MP (6000 x 4000, a photograph scaled up; the
// synthetic noisy gradient when the photograph is not installed):
//  - ImageSmooth and Focus at p[0][0] = 0.1 / 0.5 / 1.0, loop step 1 and the
//    default loop step, against OpenCV's bilateral filter (float RGB) at the
//    same diameter;
//  - GaussSmooth at p = 0.05 / 0.5 / 1 against libvips' Gaussian blur of the
//    matching sigma (its time should not depend on the radius);
//  - AddGrain against libvips' Gaussian noise, blur and add.
// Every case on 1 and 8 threads (last argument). Arguments: size (0 preview,
// 1 full), setting index, loop step mode (0 step 1, 1 default), threads.
// libvips (through glib) names a member "signals", which Qt defines as a
// keyword: it comes before any Qt header.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QImage>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "operators/light/light_entries.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using bench::Size;

constexpr float kBilateralSettings[] = {0.1f, 0.5f, 1.0f};
constexpr float kGaussSettings[] = {0.05f, 0.5f, 1.0f};

// The photograph scaled to the size (or the synthetic image), built once per
// size in a row.
const std::vector<uint16_t>& photo(Size sz) {
    static std::vector<uint16_t> img;
    static Size built{0, 0};
    if (built.w == sz.w && built.h == sz.h) return img;
    const QImage src(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/astronaut.png"));
    if (src.isNull()) {
        img = bench::image(sz);
    } else {
        const QImage big = src.convertToFormat(QImage::Format_RGBX64)
                               .scaled(sz.w, sz.h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        img.assign(size_t(sz.w) * size_t(sz.h) * 3, 0);
        for (int y = 0; y < sz.h; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(big.constScanLine(y));
            for (int x = 0; x < sz.w; ++x)
                for (int c = 0; c < 3; ++c) img[(size_t(y) * size_t(sz.w) + size_t(x)) * 3 + size_t(c)] = row[x * 4 + c];
        }
    }
    built = sz;
    return img;
}

void run(benchmark::State& st, MP_OperatorEntry e, const MP_Params& tmpl, Size sz) {
    const bench::ThreadScope threads(int(st.range(3)));
    const auto& src = photo(sz);
    std::vector<uint16_t> in = src, dst(src.size());
    for (auto _ : st) {
        MP_Params p = tmpl;
        e(unsigned(sz.w), unsigned(sz.h), in.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}

MP_Params bilateralParams(benchmark::State& st) {
    MP_Params p = bench::gradationParams(2, 3);
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = kBilateralSettings[st.range(1)];
    p.p[1][0] = 0.5f;
    // Loop step 1 everywhere: a multiplier so large that the radius adds
    // nothing to the step; the default is 17.5 times the program's setting.
    p.loopstep = 1;
    p.cpu_loopstep_mulitplier = st.range(2) == 0 ? 1.0e6f : 17.5f;
    return p;
}

void BM_ImageSmooth(benchmark::State& st) {
    run(st, MP_calcPixelImageSmooth, bilateralParams(st), bench::kSizes[st.range(0)]);
}
void BM_Focus(benchmark::State& st) {
    MP_Params p = bilateralParams(st);
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.5f;
    p.p[2][1] = 0.5f;
    p.p[3][0] = 0.0f;
    p.p[3][1] = 100.0f;
    run(st, MP_calcPixelFocus, p, bench::kSizes[st.range(0)]);
}

void bilateralArgs(benchmark::internal::Benchmark* b) {
    for (int size : {0, 1})
        for (int s = 0; s < 3; ++s)
            for (int step : {0, 1})
                for (int threads : {1, 8}) b->Args({size, s, step, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_ImageSmooth)->Apply(bilateralArgs);
BENCHMARK(BM_Focus)->Apply(bilateralArgs);

void gaussArgs(benchmark::internal::Benchmark* b) {
    for (int size : {0, 1})
        for (int s = 0; s < 3; ++s)
            for (int threads : {1, 8}) b->Args({size, s, 0, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_GaussSmooth(benchmark::State& st) {
    MP_Params p = bench::gradationParams(5, 1);
    p.p[0][0] = kGaussSettings[st.range(1)];
    run(st, MP_calcPixelGaussSmooth, p, bench::kSizes[st.range(0)]);
}
BENCHMARK(BM_GaussSmooth)->Apply(gaussArgs);

void BM_AddGrain(benchmark::State& st) {
    MP_Params p = bench::gradationParams(2, 3);
    p.p[0][0] = 0.5f;
    p.p[1][0] = kGaussSettings[st.range(1)];
    run(st, MP_calcPixelAddGrain, p, bench::kSizes[st.range(0)]);
}
BENCHMARK(BM_AddGrain)->Apply(gaussArgs);

// Sigma of four box passes of radius r / 4 (the variance of each pass is
// ((2q + 1)^2 - 1) / 12).
double boxSigma(int r) {
    const double q = double(r / 4);
    return std::sqrt(4.0 * ((2.0 * q + 1.0) * (2.0 * q + 1.0) - 1.0) / 12.0);
}

#ifdef KF_BENCH_WITH_OPENCV
// OpenCV's bilateral filter on float RGB at the operator's diameter 2h + 1.
void BM_OpenCVBilateral(benchmark::State& st) {
    const Size sz = bench::kSizes[st.range(0)];
    cv::setNumThreads(int(st.range(3)));
    const auto& src = photo(sz);
    cv::Mat in(sz.h, sz.w, CV_32FC3), out;
    for (size_t i = 0; i < src.size(); ++i) in.ptr<float>()[i] = float(src[i]) / 65535.0f;
    const int h = std::max(1, int(kBilateralSettings[st.range(1)] * 500.0f));
    for (auto _ : st) {
        cv::bilateralFilter(in, out, 2 * h + 1, 0.1, double(h));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_OpenCVBilateral)->Apply(bilateralArgs);
#endif

#ifdef KF_BENCH_WITH_VIPS
VipsImage* vipsImage(Size sz) {
    const auto& src = photo(sz);
    return vips_image_new_from_memory(src.data(), src.size() * 2, sz.w, sz.h, 3, VIPS_FORMAT_USHORT);
}
// Forces the lazy pipeline into memory.
void vipsRealise(VipsImage* img) {
    size_t n = 0;
    void* mem = vips_image_write_to_memory(img, &n);
    g_free(mem);
}

void BM_VipsGaussBlur(benchmark::State& st) {
    const Size sz = bench::kSizes[st.range(0)];
    vips_concurrency_set(int(st.range(3)));
    VipsImage* in = vipsImage(sz);
    const double sigma = std::max(0.5, boxSigma(kf::painterly::gaussBlurRadius(sz.w, sz.h, kGaussSettings[st.range(1)])));
    for (auto _ : st) {
        VipsImage* out = nullptr;
        vips_gaussblur(in, &out, sigma, nullptr);
        vipsRealise(out);
        g_object_unref(out);
    }
    g_object_unref(in);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsGaussBlur)->Apply(gaussArgs);

void BM_VipsNoiseBlurAdd(benchmark::State& st) {
    const Size sz = bench::kSizes[st.range(0)];
    vips_concurrency_set(int(st.range(3)));
    VipsImage* in = vipsImage(sz);
    const float m = float(std::max(sz.w, sz.h));
    const double sigma = std::max(0.5, double(m * kGaussSettings[st.range(1)] * 0.05f * 0.48f) / 2.0);
    for (auto _ : st) {
        VipsImage *noise = nullptr, *blurred = nullptr, *sum = nullptr;
        vips_gaussnoise(&noise, sz.w, sz.h, "sigma", 3000.0, "mean", 0.0, nullptr);
        vips_gaussblur(noise, &blurred, sigma, nullptr);
        vips_add(in, blurred, &sum, nullptr);
        vipsRealise(sum);
        g_object_unref(sum);
        g_object_unref(blurred);
        g_object_unref(noise);
    }
    g_object_unref(in);
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_VipsNoiseBlurAdd)->Apply(gaussArgs);
#endif

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [&] {
#ifdef KF_BENCH_WITH_VIPS
        VIPS_INIT(argv[0]);
#endif
    });
}
