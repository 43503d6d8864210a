// RGB levels operators: black point, white point and gamma set by hand per
// channel (RGBTransform), and an automatic black point per channel taken
// from its histogram at a clip fraction (WeighedRGB). Both build the levelled
// image first (into the destination straight away when no layer setting or
// geometry asks for the full worker) and merge it with a compose worker.
#include <algorithm>
#include <cmath>

#include "core/progress_hook.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"

namespace kf::color {

namespace {

constexpr int kProgressPeriod = 8;

// ---- RGBTransform ----
// Three tables (R, G, B one after the other) of the channel's levels and
// gamma, from the record's black, white and gamma.
void rgbTransformTables(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    for (int c = 0; c < 3; ++c) {
        const float lo = 0.975f * a->black[c];
        const float span = a->white[c] - lo;
        uint16_t* t = a->levels + size_t(c) * 65536;
        for (int i = job.y0; i < job.y1; ++i) {
            const float v = clamp01((float(i) * KF_CO_LEVEL - lo) / span);
            t[i] = toLevel(std::pow(v, a->gamma[c]));
        }
    }
}

// Rows through the three tables into a.dest.
void tableRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const uint16_t* tr = a->levels;
    const uint16_t* tg = tr + 65536;
    const uint16_t* tb = tr + 131072;
    const size_t w3 = size_t(a->sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a->source + size_t(y) * w3;
        uint16_t* out = a->dest + size_t(y) * w3;
        for (size_t i = 0; i < w3; i += 3) {
            const uint16_t r = src[i], g = src[i + 1], b = src[i + 2];
            out[i] = tr[r];
            out[i + 1] = tg[g];
            out[i + 2] = tb[b];
        }
    }
}

// Gamma of a slider: 0.5 gives 1, 0 gives 1.99, 1 gives 0.01.
float sliderGamma(float p) {
    const float m = 1.0f - 2.0f * p;
    const float sign = m > 0.0f ? 1.0f : (m < 0.0f ? -1.0f : 0.0f);
    return 1.0f + sign * std::pow(std::fabs(m), 1.5f) * 0.99f;
}

void reportEnd() { MP_ReportFrameProgress(1, 1); }

// ---- WeighedRGB ----
// One channel of the temporary image: clamp((c - k) * scale, 0, 1) with the
// record's a = k, k = scale and channel.
void stretchChannel(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const size_t w3 = size_t(a->sizex) * 3;
    const int c = a->channel;
    const float black = a->a;
    const float scale = a->k;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a->source + size_t(y) * w3;
        uint16_t* out = a->effect + size_t(y) * w3;
        for (size_t i = size_t(c); i < w3; i += 3) out[i] = toLevel((float(src[i]) * KF_CO_LEVEL - black) * scale);
    }
}

}  // namespace

// Black point of a channel from its histogram: i / 65535 for the largest i
// whose cumulative count is at most the fraction f of all pixels, 0 when no
// level qualifies.
float histogramBlackPoint(const uint32_t* histogram, double pixels, float f) {
    double cumulative = 0.0;
    int black = -1;
    for (int i = 0; i < 65536; ++i) {
        cumulative += double(histogram[i]);
        if (cumulative / pixels <= double(f))
            black = i;
        else
            break;
    }
    return black > 0 ? float(double(black) / 65535.0) : 0.0f;
}

}  // namespace kf::color

using namespace kf::color;

// Black / gamma / white sliders: R p[0..2][0], G p[3..5][0], B p[6..8][0];
// layer row 9, geometry row 10. MP_OUTOFMEMORY when the temporary image or
// the tables cannot be had (the progress still reaches the end).
KF_OPERATOR_ENTRY(MP_calcPixelRGBTransform) {
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    for (int c = 0; c < 3; ++c) {
        float b = params->p[3 * c][0] * 0.999f;
        const float white = params->p[3 * c + 2][0] * 0.999f + 0.001f;
        if (b > white) b = white - 0.001f;
        a.black[c] = b;
        a.white[c] = white;
        a.gamma[c] = sliderGamma(params->p[3 * c + 1][0]);
    }
    kf::operators::HeapBlocks heap;
    const size_t imageBytes = size_t(width) * size_t(height) * size_t(std::max(bytesPerPixelIn, 6));
    auto* temporary = static_cast<uint16_t*>(heap.get(imageBytes));
    a.levels = static_cast<uint16_t*>(heap.get(3 * 65536 * sizeof(uint16_t)));
    if (!temporary || !a.levels) {
        reportEnd();
        return MP_OUTOFMEMORY;
    }
    MP_calcGeometryPrepare(w, h, KF_CO_RGBTRANSFORM_GEOMETRY_ROW, params);
    const bool full = chooseFullWorker(params, KF_CO_RGBTRANSFORM_LAYER_ROW);
    runTablePass(rgbTransformTables, a, params);

    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.dest = full ? temporary : destination;
    runBandPass(tableRows, a, params, w, h, kProgressPeriod);
    if (full) {
        setLayer(a, params, KF_CO_RGBTRANSFORM_LAYER_ROW);
        a.effect = temporary;
        a.dest = destination;
        runBandPass(MP_MT_FinalComposeRow10, a, params, w, h, 0);
    }
    reportEnd();
    return MP_SUCCESS;
}

// Clip strength of R, G, B in p[0..2][0]; layer row 3, geometry row 4.
// MP_OUTOFMEMORY when the temporary image cannot be had.
KF_OPERATOR_ENTRY(MP_calcPixelWeighedRGB) {
    (void)bytesPerPixelIn;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    float clip[3];
    for (int c = 0; c < 3; ++c) clip[c] = std::pow(clamp01(params->p[c][0]), 1.5f) * 0.25f + 0.0001f;
    kf::operators::HeapBlocks heap;
    const size_t imageBytes = size_t(width) * size_t(height) * size_t(std::max(bytesPerPixelOut, 6));
    auto* temporary = static_cast<uint16_t*>(heap.get(imageBytes));
    auto* histogram = static_cast<uint32_t*>(heap.get(3 * 65536 * sizeof(uint32_t)));
    if (!temporary || !histogram) return MP_OUTOFMEMORY;

    // The three histograms in one sweep of the calling thread.
    std::fill(histogram, histogram + 3 * 65536, 0u);
    const size_t samples = size_t(width) * size_t(height) * 3;
    for (size_t i = 0; i < samples; i += 3) {
        ++histogram[source[i]];
        ++histogram[65536 + source[i + 1]];
        ++histogram[131072 + source[i + 2]];
    }
    const double pixels = double(width) * double(height);
    ColorArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.effect = temporary;
    for (int c = 0; c < 3; ++c) {
        const float black = histogramBlackPoint(histogram + size_t(c) * 65536, pixels, clip[c]);
        a.a = black;
        a.k = 1.0f - black > 0.0f ? 1.0f / (1.0f - black) : 1.0f;
        a.channel = c;
        runSinglePass(stretchChannel, a, params, h);
    }
    kf::core::reportProgress(MP_ProgressStep, 0.5f * MP_ProgressRange + MP_ProgressStart);

    MP_calcGeometryPrepare(w, h, KF_CO_WEIGHEDRGB_GEOMETRY_ROW, params);
    if (chooseFullWorker(params, KF_CO_WEIGHEDRGB_LAYER_ROW)) {
        setLayer(a, params, KF_CO_WEIGHEDRGB_LAYER_ROW);
        a.dest = destination;
        runBandPass(MP_MT_FinalComposeRow4, a, params, w, h, 0);
    } else {
        MP_CopyFrameResult(destination, temporary, size_t(width) * size_t(height) * 6);
    }
    reportEnd();
    return MP_SUCCESS;
}
