// RGB levels operators: black point, white point and gamma set by hand per
// channel (RGBTransform), and an automatic black point per channel taken
// from its histogram at a clip fraction (WeighedRGB). Both build the levelled
// image first (into the destination straight away when no layer setting or
// geometry asks for the full worker) and merge it with a compose worker.
#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"

namespace kf::color {

namespace {

constexpr int kProgressPeriodRgbLevels = 8;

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
    levelTableRows(job, tr, tg, tb);
}

// Gamma of a slider: 0.5 gives 1, 0 gives 1.99, 1 gives 0.01.
float sliderGamma(float p) {
    const float m = 1.0f - 2.0f * p;
    const float sign = m > 0.0f ? 1.0f : (m < 0.0f ? -1.0f : 0.0f);
    return 1.0f + sign * std::pow(std::fabs(m), 1.5f) * 0.99f;
}

void reportEnd() { MP_ReportFrameProgress(1, 1); }

// ---- WeighedRGB ----
// Per-job channel histograms: the job with index j counts its rows into
// blocks 3j (R), 3j + 1 (G) and 3j + 2 (B) of 65,536 counters each.
struct HistogramJobArgs {
    int width = 0;
    const uint16_t* source = nullptr;
    uint32_t* counters = nullptr;  // jobs x 3 x 65536
};

void channelHistograms(TaskFuncParams job) {
    const auto* a = static_cast<const HistogramJobArgs*>(job.args);
    uint32_t* h = a->counters + size_t(job.jobIndex) * 3 * 65536;
    std::fill(h, h + 3 * 65536, 0u);
    const size_t w3 = size_t(a->width) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a->source + size_t(y) * w3;
        for (size_t i = 0; i < w3; i += 3) {
            ++h[src[i]];
            ++h[65536 + src[i + 1]];
            ++h[131072 + src[i + 2]];
        }
    }
}

// The three channel histograms of the image into `total` (3 x 65536): one
// block of counters per job, added up after the wait. Counting is split
// over the pool; the sums are those of one sweep in the calling thread.
// False when the counters cannot be had.
bool weighedHistograms(const uint16_t* source, int width, int height, uint32_t* total,
                       kf::operators::HeapBlocks& heap) {
    // One job per quarter megapixel at most: zeroing and adding the
    // counters of a job costs about as much as counting that many pixels.
    const double perJob = double(width) * double(height) / 262144.0;
    const int n = std::clamp(int(std::min(perJob, 1e6)), 1, std::max(1, MP_UI_GetThreadCount()));
    auto* counters = static_cast<uint32_t*>(heap.get(size_t(n) * 3 * 65536 * sizeof(uint32_t)));
    if (!counters) return false;
    HistogramJobArgs a;
    a.width = width;
    a.source = source;
    a.counters = counters;
    TaskFuncParams t;
    t.args = &a;
    int start = 0, jobs = 0;
    for (int i = 1; i <= n; ++i) {
        const int end = MP_MT_BandEnd(i, n, height);
        if (end <= start) continue;
        t.y0 = start;
        t.y1 = end;
        t.jobIndex = jobs++;
        MP_MT_StartTask(channelHistograms, &t);
        start = end;
    }
    MP_MT_WaitAllTasks();
    std::fill(total, total + 3 * 65536, 0u);
    if (MP_UI_GetAbort()) return true;  // jobs not started left their counters unset
    for (int j = 0; j < jobs; ++j) {
        const uint32_t* h = counters + size_t(j) * 3 * 65536;
        for (size_t v = 0; v < 3 * 65536; ++v) total[v] += h[v];
    }
    heap.release(counters);
    return true;
}

// Stretch tables of the three channels: clamp((i/65535 - k) * scale, 0, 1)
// with the record's black[c] = k and white[c] = scale.
void stretchTables(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    for (int c = 0; c < 3; ++c) {
        uint16_t* t = a->levels + size_t(c) * 65536;
        for (int i = job.y0; i < job.y1; ++i) t[i] = toLevel((float(i) * KF_CO_LEVEL - a->black[c]) * a->white[c]);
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
    runBandPass(tableRows, a, params, w, h, kProgressPeriodRgbLevels);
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
    // The temporary image holds the stretched channels for the compose
    // pass; the fast path writes the destination directly and leaves it
    // untouched (never paged in).
    const size_t imageBytes = size_t(width) * size_t(height) * size_t(std::max(bytesPerPixelOut, 6));
    auto* temporary = static_cast<uint16_t*>(heap.get(imageBytes));
    auto* histogram = static_cast<uint32_t*>(heap.get(3 * 65536 * sizeof(uint32_t)));
    ColorArgs a;
    a.levels = static_cast<uint16_t*>(heap.get(3 * 65536 * sizeof(uint16_t)));
    if (!temporary || !histogram || !a.levels || !weighedHistograms(source, w, h, histogram, heap))
        return MP_OUTOFMEMORY;

    const double pixels = double(width) * double(height);
    for (int c = 0; c < 3; ++c) {
        const float black = histogramBlackPoint(histogram + size_t(c) * 65536, pixels, clip[c]);
        a.black[c] = black;
        a.white[c] = 1.0f - black > 0.0f ? 1.0f / (1.0f - black) : 1.0f;  // the stretch scale
    }
    runTablePass(stretchTables, a, params);
    kf::core::reportProgress(MP_ProgressStep, 0.5f * MP_ProgressRange + MP_ProgressStart);

    MP_calcGeometryPrepare(w, h, KF_CO_WEIGHEDRGB_GEOMETRY_ROW, params);
    const bool full = chooseFullWorker(params, KF_CO_WEIGHEDRGB_LAYER_ROW);
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.dest = full ? temporary : destination;
    runBandPass(tableRows, a, params, w, h, 0);
    if (full) {
        setLayer(a, params, KF_CO_WEIGHEDRGB_LAYER_ROW);
        a.effect = temporary;
        a.dest = destination;
        runBandPass(MP_MT_FinalComposeRow4, a, params, w, h, 0);
    }
    reportEnd();
    return MP_SUCCESS;
}
