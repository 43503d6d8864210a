// Image utilities: resampling a 24 MP image to preview size, rendering a
// 1920 x 1080 view, FreeImage conversions and full statistics on 24 MP.
// Every benchmark runs on all cores through the core's task pool.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>

#include <cstdint>
#include <vector>

#include "core/freeimage_convert.h"
#include "core/image_ops.h"
#include "core/mp_core.h"
#include "core/preview_render.h"
#include "core/split_preview.h"
#include "core/statistics.h"
#include "core/mp_params.h"
#include "operators/common/compose.h"

namespace {

// Size of the source image for nearly every benchmark below, taken from the shared constant so
// that buffers and calls agree with image24(): 6000 x 4000 pixels, three 16-bit samples each, 144
// MB.
constexpr int kW = bench::kFull.w, kH = bench::kFull.h;  // 24 MP
using bench::image24;

// Shrinks 6000 x 4000 to 1200 x 800, exactly 5:1 on both axes, so each output pixel stands for 25
// source pixels.
void BM_ResampleArea24MPToPreview(benchmark::State& st) {
    const auto& src = image24();
    // The cast comes first so that the product is computed in size_t rather than int. Allocating
    // here also keeps the vector's zero fill out of the timing.
    std::vector<uint16_t> dst(size_t(1200) * 800 * 3);
    for (auto _ : st) {
        MP_MT_zoomPreviewPicture(1200, 800, 1200, kW, kH, 0, 0, kW, kH, src.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    // The rate counts source pixels (24 MP per iteration), while the bilinear benchmark below
    // counts output pixels, so the two MP/s figures cannot be compared directly.
    st.counters["MP/s"] = benchmark::Counter(double(kW) * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ResampleBilinear24MP(benchmark::State& st) {
    const auto& src = image24();
    // A reduction below 2 keeps the bilinear path (3840 x 2560).
    std::vector<uint16_t> dst(size_t(3840) * 2560 * 3);
    for (auto _ : st) {
        // The ratio is 6000 / 3840 = 4000 / 2560 = 1.5625 on both axes. Raising it to 2 or more
        // would leave the path this benchmark is meant to time.
        MP_MT_zoomPreviewPicture(3840, 2560, 3840, kW, kH, 0, 0, kW, kH, src.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    // Counts the 9.83 MP written, not the 24 MP read.
    st.counters["MP/s"] = benchmark::Counter(3840.0 * 2560 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ResampleGreyBilinear24MPToPreview(benchmark::State& st) {
    // One sample per pixel, so neither buffer has the factor 3 of the colour benchmarks. Every
    // sample has the same value.
    std::vector<uint16_t> grey(size_t(kW) * kH, 12345);
    std::vector<uint16_t> dst(size_t(1920) * 1280);
    for (auto _ : st) {
        MP_MT_ResampleRectBilinear(1920, 1280, 1920, kW, kH, 0, 0, kW, kH, grey.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
}

void BM_RGB16ToARGB32_1080p(benchmark::State& st) {
    const auto& src = image24();
    std::vector<uint32_t> view(size_t(1920) * 1080);
    for (auto _ : st) {
        // The call takes no source stride, so the view is not a crop of the photograph: it reads
        // the first 1920 * 1080 * 3 samples in a row, about 346 full source rows. Only the
        // conversion cost matters here.
        MP_UI_RGB16ToARGB32(1920, 1080, src.data(), view.data());
        benchmark::DoNotOptimize(view.data());
    }
    st.counters["MP/s"] = benchmark::Counter(1920.0 * 1080 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RenderPreview_1080p(benchmark::State& st) {
    const auto& src = image24();
    std::vector<uint32_t> view(size_t(1920) * 1080);
    // 0 or 1, from the two Arg() calls at the registration; both cases share the same source and
    // view size.
    const int gamma = int(st.range(0));
    for (auto _ : st) {
        MP_UI_RenderPreview(1920, 1080, 1920, kW, 0, 0, kW, kH, src.data(), view.data(), gamma);
        benchmark::DoNotOptimize(view.data());
    }
}

void BM_FreeImageRGB16ToRGB16_24MP(benchmark::State& st) {
    // 48 bits per pixel are three 16-bit channels. The bitmap is never filled, so the conversion
    // reads the zeros FreeImage allocates.
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, kW, kH, 48);
    std::vector<uint16_t> dst(size_t(kW) * kH * 3);
    for (auto _ : st) {
        // The pitch is the row length in bytes, which FreeImage rounds up to a multiple of 4. A
        // row here is 6000 * 6 = 36000 bytes, so it carries no padding.
        MP_MT_RGB16BitmapToRGB16(kW, kH, bmp, int(FreeImage_GetPitch(bmp)), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    FreeImage_Unload(bmp);
}

void BM_FreeImageBitmap8ToRGB16_24MP(benchmark::State& st) {
    FIBITMAP* bmp = FreeImage_Allocate(kW, kH, 24);
    std::vector<uint16_t> dst(size_t(kW) * kH * 3);
    for (auto _ : st) {
        MP_MT_Bitmap8ToRGB16(kW, kH, bmp, int(FreeImage_GetPitch(bmp)), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    FreeImage_Unload(bmp);
}

void BM_FreeImageRGBFToRGB16_24MP(benchmark::State& st) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGBF, kW, kH, 96);
    for (int y = 0; y < kH; ++y) {
        float* p = reinterpret_cast<float*>(FreeImage_GetScanLine(bmp, y));
        // Samples run from 0 to 9.99 in steps of 0.01 and repeat every 1000, so about nine in ten
        // lie above 1.0 and the converter meets out-of-range values all along the row.
        for (int k = 0; k < kW * 3; ++k) p[k] = float(k % 1000) * 0.01f;
    }
    std::vector<uint16_t> dst(size_t(kW) * kH * 3);
    for (auto _ : st) {
        MP_MT_RGBFToRGB16(kW, kH, bmp, int(FreeImage_GetPitch(bmp)), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    FreeImage_Unload(bmp);
}

void BM_FreeImageCopyRowsGamma_24MP(benchmark::State& st) {
    const auto& src = image24();
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGBF, kW, kH, 96);
    for (auto _ : st) {
        MP_MT_CopyRowsGamma(kW, kH, bmp, src.data());
        // The output lands in the bitmap's own memory, which no vector exposes here, so the
        // barrier makes the compiler treat those writes as observed.
        benchmark::ClobberMemory();
    }
    FreeImage_Unload(bmp);
}

// The statistics the model and the pipeline take of a 24 MP image.
void BM_FullStatistics24MP(benchmark::State& st) {
    const auto& src = image24();
    for (auto _ : st) {
        // Left unset because the min/max and percentile calls below fill them; their sum is then
        // consumed so that the results count as used.
        float lo, hi, p1, p2, p3;
        benchmark::DoNotOptimize(MP_UI_GetAverageLuminance(kW, kH, src.data()));
        benchmark::DoNotOptimize(MP_MT_GetAverageLuminance(kW, kH, src.data()));
        MP_UI_GetMinMaxLuminance(kW, kH, src.data(), &lo, &hi);
        MP_UI_GetLuminancePercentiles(src.data(), kW, kH, 0.05f, 0.5f, 0.95f, &p1, &p2, &p3);
        benchmark::DoNotOptimize(MP_UI_EstimateDeNoise(kW, kH, src.data(), 2));
        benchmark::DoNotOptimize(MP_UI_CalcAutoLuminanceWeights(src.data(), kW, kH, 1));
        // The weights are shared state outside this function. Setting them to near-equal thirds,
        // which add up to 1, lets every later pass start from the same weights whatever the
        // automatic choice did.
        MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
        benchmark::DoNotOptimize(lo + hi + p1 + p2 + p3);
    }
}

// Times one statistic per argument to show where the full run spends its time. The parts do not
// add up to it, because the MP_UI average has no case here.
void BM_StatisticsPart24MP(benchmark::State& st) {
    const auto& src = image24();
    const int which = int(st.range(0));
    for (auto _ : st) {
        // Reset in each pass, so results a case does not write add zero to the sum below.
        float a = 0, b = 0, c = 0;
        switch (which) {
            case 0: a = MP_MT_GetAverageLuminance(kW, kH, src.data()); break;
            case 1: MP_UI_GetMinMaxLuminance(kW, kH, src.data(), &a, &b); break;
            case 2: MP_UI_GetLuminancePercentiles(src.data(), kW, kH, 0.05f, 0.5f, 0.95f, &a, &b, &c); break;
            case 3: a = MP_UI_EstimateDeNoise(kW, kH, src.data(), 2); break;
            case 4:
                a = MP_UI_CalcAutoLuminanceWeights(src.data(), kW, kH, 1);
                // Restores the weights inside the timed loop, so its cost belongs to this case.
                MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
                break;
        }
        benchmark::DoNotOptimize(a + b + c);
    }
    static const char* names[] = {"mean MT", "min/max", "percentiles", "noise step 2", "auto weights"};
    // The index is the case number: a new case needs a name here and a wider DenseRange at the
    // registration.
    st.SetLabel(names[which]);
}

// The final compose of an effect over its source on 24 MP (no geometry):
// 0 a plain copy of the same bytes (the memory-speed reference), 1 normal
// blend at full opacity, 2 normal at 60 %, 3 the first blend mode at 60 %.
void BM_Compose24MP(benchmark::State& st) {
    const auto& src = image24();
    std::vector<uint16_t> effect(src.size()), dst(src.size());
    // The effect is the source with its samples in reverse order, so it differs from the source
    // across the frame. The channel order turns round too: the last sample of the last pixel
    // becomes the first of the first.
    for (size_t i = 0; i < effect.size(); ++i) effect[i] = uint16_t(src[src.size() - 1 - i]);
    MP_Params params;
    params.clear();
    const int which = int(st.range(0));
    MP_LayerSettings layer;
    layer.opacity = which >= 2 ? 0.6f : 1.0f;
    layer.blendtype = which == 3 ? 1 : 0;
    for (auto _ : st) {
        if (which == 0)
            MP_CopyFrameResult(dst.data(), effect.data(), dst.size() * sizeof(uint16_t));
        else
            MP_ComposeEffect(&params, kW, kH, layer, 0, src.data(), effect.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    static const char* names[] = {"copy", "normal 100 %", "normal 60 %", "blend 1 at 60 %"};
    st.SetLabel(names[which]);
    st.counters["MP/s"] = benchmark::Counter(double(kW) * kH / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// DenseRange includes both ends, giving four runs. UseRealTime matters for this whole list: the
// work is spread over pool threads, and the calling thread's CPU time would miss their share.
BENCHMARK(BM_Compose24MP)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleArea24MPToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleBilinear24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleGreyBilinear24MPToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RGB16ToARGB32_1080p)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPreview_1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreeImageRGB16ToRGB16_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreeImageBitmap8ToRGB16_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreeImageRGBFToRGB16_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreeImageCopyRowsGamma_24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullStatistics24MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StatisticsPart24MP)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
