// Automatic levels: the black and white points of the image's own histogram
// with a clip amount (WeighedBW), a brightness curve re-stretched by those
// levels (DynamicLuminance), and a tone curve that flattens the luminance
// histogram (HistogramEqualize). The post-processing pipeline runs
// WeighedBW and HistogramEqualize as its brilliance and haze blocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/geometry.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"

using kf::style::slider;

namespace {

constexpr int kHistogramJobs = 8;
constexpr int kBins = 16384;
// Sampled rows times width from which the sample is counted in bands.
constexpr size_t kParallelSamples = size_t(1) << 18;

// Luminance bin 0 .. 16383 of a pixel from integer weights (x 16383): the
// weights the user sets may sum above 1, which would count past the last
// bin, so the last bin takes those.
inline int luminanceBin(const uint16_t* c, const int64_t (&w)[3]) {
    const int64_t v = (w[0] * c[0] + w[1] * c[1] + w[2] * c[2]) >> 16;
    return int(std::min<int64_t>(v, kBins - 1));
}

// Histogram of every third pixel of every third row: the sample used by the
// brightness-dependent curves of this family.
void sampleLuminanceHistogram(const uint16_t* image, int width, int height, const MP_Params* params,
                              uint32_t* bins) {
    const int64_t w[3] = {MP_TruncToRange(params->lumr * 16383.0f, 0, 16383),
                          MP_TruncToRange(params->lumg * 16383.0f, 0, 16383),
                          MP_TruncToRange(params->lumb * 16383.0f, 0, 16383)};
    std::fill(bins, bins + kBins, 0u);
    const int rows = (height + 2) / 3;  // rows 0, 3, 6, ...
    const auto count = [&](int first, int end, uint32_t* into) {
        for (int r = first; r < end; ++r) {
            const uint16_t* row = image + size_t(r) * 3 * size_t(width) * 3;
            for (int x = 0; x < width; x += 3) ++into[luminanceBin(row + size_t(x) * 3, w)];
        }
    };
    // A preview's sample is a pass of its own on one core: bands of rows
    // count into their own tables, added up once (whole numbers, so the
    // split does not change the sums).
    if (MP_UI_GetThreadCount() <= 1 || size_t(rows) * size_t(width) < kParallelSamples) {
        count(0, rows, bins);
        return;
    }
    std::mutex merge;
    MP_MT_ForRowBands(0, rows, [&](int first, int end) {
        std::vector<uint32_t> own(kBins, 0u);
        count(first, end, own.data());
        std::lock_guard<std::mutex> lock(merge);
        for (int i = 0; i < kBins; ++i) bins[i] += own[i];
    });
}

}  // namespace

namespace kf::style {
uint32_t medianLuminanceBin(const uint16_t* image, int width, int height, const MP_Params* params) {
    static thread_local uint32_t bins[kBins];
    sampleLuminanceHistogram(image, width, height, params, bins);
    const uint64_t samples = uint64_t((height - 1) / 3 + 1) * uint64_t((width - 1) / 3 + 1);
    const uint64_t half = samples / 2;
    uint64_t run = 0;
    for (int i = 0; i < kBins; ++i) {
        run += bins[i];
        if (run >= half) return uint32_t(i);
    }
    return 8192;
}
}  // namespace kf::style

// p[0][0]: clip amount; layer row 1, geometry row 2. Writes the black and
// white points into lummin and lummax of the block it is given.
KF_OPERATOR_ENTRY(MP_calcPixelWeighedBW) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float c = slider(params, 0, 0);
    const float m = std::clamp(c * c * 0.25f + 0.00005f, 0.0f, 1.0f);
    // One stripe per thread, eight at most; every job zeroes its table, even
    // one with no rows. The counts are whole numbers, so the sum does not
    // depend on the split.
    const int stripes = std::clamp(MP_UI_GetThreadCount(), 1, kHistogramJobs);
    kf::operators::HeapBlock histograms(size_t(stripes) * 65536 * sizeof(uint32_t));
    if (!histograms) return MP_OUTOFMEMORY;
    uint32_t* tables = histograms.as<uint32_t>();

    MP_HistogramArgs ha;
    ha.sizex = w;
    ha.sizey = h;
    ha.source = source;
    ha.histograms = tables;
    ha.histogramCount = stripes;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &ha;
    int start = 0;
    for (int i = 0; i < stripes; ++i) {
        const int cut = int(float(i + 1) * float(h) / float(stripes));
        const int end = i + 1 == stripes ? h : std::max(start, std::min(h, cut));
        tmpl.y0 = start;
        tmpl.y1 = end;
        tmpl.jobIndex = i;
        MP_MT_StartTask(MP_MT_CalcHistogram16, &tmpl);
        start = end;
    }
    MP_MT_WaitAllTasks();
    // Aborted: the jobs that did not start left their tables unset.
    if (MP_UI_GetAbort()) return MP_SUCCESS;
    // The tables are summed into the first in bands of values on all cores
    // (half a million additions at eight, a pass of its own on one core).
    if (stripes > 1)
        MP_MT_ForRowBands(0, 65536, [tables, stripes](int first, int end) {
            for (int t = 1; t < stripes; ++t) {
                const uint32_t* add = tables + size_t(t) * 65536;
                for (int k = first; k < end; ++k) tables[k] += add[k];
            }
        });

    const float s = 1.0f / (float(w) * float(h) * 3.0f);
    const float top = 1.0f - m * 0.25f;
    float black = 0.0f, white = 1.0f;
    bool whiteFound = false;
    uint64_t cumulative = 0;
    for (int k = 0; k < 65536; ++k) {
        cumulative += tables[k];
        const float q = float(cumulative) * s;
        if (q <= m) black = float(k) / 65535.0f;
        if (!whiteFound && q > top) {
            white = float(k) / 65535.0f;
            whiteFound = true;
        }
    }
    kf::style::reportSlice(0.5f);

    MP_calcGeometryPrepare(w, h, KF_ST_WEIGHEDBW_GEOMETRY_ROW, params);
    params->lummin = black;
    params->lummax = white;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_WEIGHEDBW_LAYER_ROW);
    if (params->geometry_needed != 0 || layer.blendtype > 0 || layer.opacity < 1.0f) {
        // With two buffers the destination holds the stretched picture until
        // the composition, which reads each sample of it before writing
        // that sample; only a run in place needs a frame of its own.
        kf::operators::HeapBlock own;
        uint16_t* effect = destination;
        if (destination == source) {
            own = kf::operators::HeapBlock(size_t(w) * size_t(h) * 6 + 2);
            if (!own) {
                kf::style::reportSlice(1.0f);
                return MP_OUTOFMEMORY;
            }
            effect = own.as<uint16_t>();
        }
        kf::style::runTableStage("MP_calcPixelbwpoint", w, h, source, effect, params);
        MP_EffectArgs a;
        a.sizex = w;
        a.sizey = h;
        a.blendtype = layer.blendtype;
        a.opacity = layer.opacity;
        a.source = source;
        a.effect = effect;
        a.dest = destination;
        TaskFuncParams compose;
        compose.params = params;
        compose.args = &a;
        const bool full = params->geometry_needed != 0 || layer.blendtype != 0;
        MP_RunBlockPass(full ? MP_MT_FinalComposeRow2 : MP_MT_BlendOpacity, compose, w, h, 0);
    } else {
        kf::style::runTableStage("MP_calcPixelbwpoint", w, h, source, destination, params);
    }
    kf::style::reportSlice(1.0f);
    return MP_SUCCESS;
}

// p[0][0]: tone shift (0.5 neutral); p[1][0]: range compression; layer row
// 2, geometry row 3. The caller's block changes only in its geometry row.
KF_OPERATOR_ENTRY(MP_calcPixelDynamicLuminance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float t = slider(params, 0, 0), k = slider(params, 1, 0);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_DYNLUM_LAYER_ROW);
    // With a plain own layer (no blend, full opacity, no geometry) nothing
    // reads the source once the curve ran: both stages then work straight in
    // the destination, in place as well, without a frame of their own or the
    // copies into and out of it. Both stages are per pixel, so running them
    // in place gives the same samples.
    // (The caller's block is prepared for its composition after the stages,
    // as they replace the geometry tables; here a copy tells the plan.)
    auto probe = std::make_unique<MP_Params>(*params);
    MP_calcGeometryPrepare(w, h, KF_ST_DYNLUM_GEOMETRY_ROW, probe.get());
    const bool plain = own.blendtype <= 0 && own.opacity >= 1.0f && probe->geometry_needed == 0;
    probe.reset();
    kf::operators::HeapBlock frame;
    if (!plain) frame = kf::operators::HeapBlock(size_t(w) * size_t(h) * 6 + 1);
    uint16_t* stages = plain ? destination : frame.as<uint16_t>();
    if (!stages) return MP_OUTOFMEMORY;
    MP_Params local = *params;
    float y[6];
    MP_DynamicLuminanceCurve(t, k, y);
    kf::style::curveRow(local, 0, {y[0], y[1], y[2], y[3], y[4], y[5]});
    kf::style::layerRow(local, 1);
    kf::style::clearRow(local, 2);
    // The curve writes every pixel; only when it cannot run do the stages
    // start from the picture as it is.
    if (MP_calcPixelGradationLagrange(width, height, source, stages, 6, 6, &local) != MP_SUCCESS &&
        stages != source)
        std::memcpy(stages, source, size_t(w) * size_t(h) * 6);
    local = *params;
    local.p[0][0] = 0.0f;
    kf::style::layerRow(local, 1);
    kf::style::clearRow(local, 2);
    MP_calcPixelWeighedBW(width, height, stages, stages, 6, 6, &local);
    kf::style::finishComposite(params, w, h, KF_ST_DYNLUM_GEOMETRY_ROW, own, MP_MT_FinalComposeRow3, source, stages,
                               destination);
    return MP_SUCCESS;
}

void MP_DynamicLuminanceCurve(float t, float k, float* y) {
    const float h = (t - 0.5f) * 2.0f;
    const float a = std::fabs(t - 0.5f) * 2.0f * k;
    y[0] = 0.0f;
    y[5] = 1.0f;
    if (h < 0.0f) {
        y[1] = 0.2f + 0.16f * a + 0.15f * h;
        y[2] = 0.4f + 0.08f * a + 0.24f * h;
        y[3] = 0.6f - 0.08f * a + 0.26f * h;
        y[4] = 0.8f - 0.16f * a + 0.19f * h;
    } else {
        y[1] = 0.2f + 0.16f * a + 0.16f * h;
        y[2] = 0.4f + 0.08f * a + 0.21f * h;
        y[3] = 0.6f - 0.08f * a + 0.19f * h;
        y[4] = 0.8f - 0.16f * a + 0.14f * h;
    }
}

void MP_HistogramEqualizeCurve(const uint16_t* image, int width, int height, const MP_Params* params, float s,
                               float* y) {
    static thread_local uint32_t bins[kBins];
    sampleLuminanceHistogram(image, width, height, params, bins);
    static thread_local uint64_t cumulative[kBins];
    uint64_t run = 0;
    for (int i = 10; i <= 16374; ++i) cumulative[i] = (run += bins[i]);
    const uint64_t total = run;
    const float x[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    const int at[4] = {3276, 6553, 9830, 13107};
    const float pull[4] = {0.35f, 0.7f, 0.7f, 0.35f};
    y[0] = 0.0f;
    y[5] = 1.0f;
    for (int i = 0; i < 4; ++i) {
        // A nearly black or white picture has no sample inside the counted
        // bins: the curve stays the identity instead of dividing by 0.
        const float f = total ? float(double(cumulative[at[i]]) / double(total)) : x[i];
        y[i + 1] = x[i] - (x[i] - f) * pull[i] * s;
    }
}

// p[0][0]: strength; layer row 1; the gradation it runs keeps its geometry
// in row 2. Rewrites rows 0 and 1 of the block it is given (row 0 holds
// the curve afterwards, so a second run with the same block is neutral).
KF_OPERATOR_ENTRY(MP_calcPixelHistogramEqualize) {
    const int w = int(width), h = int(height);
    const float s = slider(params, 0, 0);
    float y[6];
    MP_HistogramEqualizeCurve(source, w, h, params, s, y);
    kf::style::curveRow(*params, 0, {y[0], y[1], y[2], y[3], y[4], y[5]});
    params->p[1][0] = std::trunc(params->p[1][0]);
    params->p[1][1] = params->p[1][1] * 0.01f * 100.0f;
    MP_calcPixelGradationLagrange(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
    return MP_SUCCESS;
}
