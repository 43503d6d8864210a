// Per-pixel colour operators at 24 MP (6000 x 4000, a photo scaled up) on 8
// threads: hue shift, colour temperature, white balance and bleach bypass,
// each through the fast and the full worker. References on the same image:
// libvips' linear (a * in + b per channel, 16-bit in and out) for the cost
// of a plain per-pixel pass, and OpenCV's HSV round trip (cvtColor there and
// back on an 8-bit copy, as OpenCV's HSV takes 8-bit or float input) for
// the hue shift. The references are built when their libraries are found.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QImage>
#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/color_shared.h"

#ifdef KF_BENCH_WITH_VIPS
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif
#ifdef KF_BENCH_WITH_OPENCV_IMGPROC
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = bench::kFull.w;
constexpr int kH = bench::kFull.h;

const std::vector<uint16_t>& photo24() { return bench::photo24(QStringLiteral("coffee.png")); }

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

struct Op {
    Entry entry;
    int layerRow;
    void (*set)(MP_Params&);
};

void flatCurve(MP_Params& p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = float(k) / 5.0f;
        p.p[row][2 * k + 1] = y;
    }
}

const Op kOps[] = {
    {MP_calcPixelHueShift, KF_CO_HUE_LAYER_ROW,
     [](MP_Params& p) {
         for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f + 30.0f / 360.0f;
     }},
    {MP_calcPixelColorTemperature, KF_CO_TEMPERATURE_LAYER_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f;
         flatCurve(p, 1, 1.0f);
     }},
    {MP_calcPixelWhitebalance, KF_CO_WHITEBALANCE_LAYER_ROW,
     [](MP_Params& p) {
         p.p[0][2] = 0.6f;
         p.p[0][3] = 0.5f;
         p.p[0][4] = 0.4f;
     }},
    {MP_calcPixelBleachBypass, KF_CO_BLEACH_LAYER_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f;
         p.p[1][0] = 0.6f;
         flatCurve(p, 2, 1.0f);
     }},
};

// range(0): operator (0 HueShift, 1 ColorTemperature, 2 Whitebalance, 3
// BleachBypass); range(1): threads; range(2): 1 = full worker forced.
void BM_ColorPixel(benchmark::State& st) {
    const Op& op = kOps[st.range(0)];
    const bool full = st.range(2) != 0;
    bench::ThreadScope threads(int(st.range(1)));
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> dst(src.size());
    kf::color::setFullWorkerForced(full);
    for (auto _ : st) {
        MP_Params p;
        MP_InitParams(&p);
        p.p[op.layerRow][1] = 100.0f;
        op.set(p);
        op.entry(kW, kH, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    kf::color::setFullWorkerForced(false);
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_ColorPixel)
    ->ArgNames({"op", "threads", "full"})
    ->ArgsProduct({{0, 1, 2, 3}, {8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KF_BENCH_WITH_VIPS
// vips linear on the 16-bit photo, 16-bit out (uchar = false keeps the
// float result, so the cast back to ushort is part of the pass), into
// memory; range(0) threads.
void BM_VipsLinear(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    VipsImage* in =
        vips_image_new_from_memory(src.data(), src.size() * sizeof(uint16_t), kW, kH, 3, VIPS_FORMAT_USHORT);
    double a[3] = {0.81, 1.0, 1.21};
    double b[3] = {0.0, 0.0, 0.0};
    auto once = [&] {
        VipsImage* lin = nullptr;
        VipsImage* out = nullptr;
        if (vips_linear(in, &lin, a, b, 3, nullptr) != 0) return false;
        if (vips_cast(lin, &out, VIPS_FORMAT_USHORT, nullptr) != 0) return false;
        size_t size = 0;
        g_free(vips_image_write_to_memory(out, &size));
        g_object_unref(out);
        g_object_unref(lin);
        return true;
    };
    once();  // the library's start-up is not measured
    for (auto _ : st)
        if (!once()) {
            st.SkipWithError(vips_error_buffer());
            break;
        }
    g_object_unref(in);
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_VipsLinear)->ArgNames({"threads"})->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef KF_BENCH_WITH_OPENCV_IMGPROC
// OpenCV's HSV round trip with +15 on H (30 degrees in its 0..180 scale)
// on an 8-bit copy; range(0) threads.
void BM_OpenCvHsvRoundTrip(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    cv::Mat in16(kH, kW, CV_16UC3, const_cast<uint16_t*>(src.data()));
    cv::Mat in8;
    in16.convertTo(in8, CV_8UC3, 1.0 / 257.0);
    cv::Mat hsv, out;
    for (auto _ : st) {
        cv::cvtColor(in8, hsv, cv::COLOR_RGB2HSV);
        cv::add(hsv, cv::Scalar(15, 0, 0), hsv);
        cv::cvtColor(hsv, out, cv::COLOR_HSV2RGB);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCvHsvRoundTrip)->ArgNames({"threads"})->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        [&] {
#ifdef KF_BENCH_WITH_VIPS
            if (VIPS_INIT(argv[0]) == 0) vips_cache_set_max(0);  // every run computes
#endif
        },
        [] {
#ifdef KF_BENCH_WITH_VIPS
            vips_shutdown();
#endif
        });
}
