// Lagrange gradation curves: the R, G and B of a pixel are multiplied by one
// gain read from a curve of the pixel's luminance, so the ratios between the
// channels stay while the brightness follows the curve.
#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/optables.h"
#include "core/simd_dispatch.h"
#include "core/splines.h"
#include "operators/common/heap_block.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::StyleArgs;

namespace {

// 1/32767: the pre-pass weights of a pixel sum to about 32767.
constexpr float kBaseWeight = 3.05185094e-05f;
constexpr size_t kGainTableBytes = 65536 * sizeof(float);

// Luminance of the raw (or float) channels c: the pixel's pre-pass weights
// when the run has them, else the block's luminance weights.
inline float luminance(const StyleArgs& a, size_t pixel, float r, float g, float b) {
    if (a.base) {
        const uint16_t* w = a.base + pixel * 3;
        return float(w[0]) * kBaseWeight * r + float(w[1]) * kBaseWeight * g + float(w[2]) * kBaseWeight * b;
    }
    return a.lum[0] * r + a.lum[1] * g + a.lum[2] * b;
}

// Entry i of a gain table = curve(i / 65535) / (i / 65535), entry 0 = 0.
void curveToGain(float* table, int first, int end) {
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int i = std::max(first, 0); i < std::min(end, 65536); ++i)
        table[i] = i > 0 ? table[i] / (float(i) * k) : 0.0f;
}

// Full worker of the three curves: geometry first (a masked-out pixel
// never reads the tables), then gain, cap at 1 and the layer step.
void applyGainFull(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    kf::style::fullPixels(job, job.extra, [&a](const uint16_t* c, size_t px, const MP_Float3& s) {
        // The index from the raw samples, as the fast worker forms it, so
        // both workers read the same gain.
        const float g = a.gain[kf::style::tableIndex(luminance(a, px, float(c[0]), float(c[1]), float(c[2])))];
        return MP_Float3{std::min(1.0f, g * s.x), std::min(1.0f, g * s.y), std::min(1.0f, g * s.z)};
    });
}

// Shared run of the two spline curves and the slider curve: gain table in
// the scratch block, pre-pass weights when the stack has them, geometry,
// the table (by `fillTable`), then the band schedule.
template <typename FillTable>
int runGainCurve(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                 int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int layerRow, int geometryRow,
                 MP_TaskFunc fast, MP_TaskFunc full, FillTable fillTable) {
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    auto* gain = static_cast<float*>(MP_UI_GetBuffer(kGainTableBytes));
    if (!gain) return MP_OUTOFMEMORY;
    // The weights exist only when the pre-pass selects a weight kind; flags
    // that select none leave the block's luminance weights in use.
    const bool weights = kf::style::prePassWeightsUsed();
    kf::operators::HeapBlock base;
    if (weights) {
        base = kf::operators::HeapBlock(size_t(width) * size_t(height) * 6 + 1);
        if (!base) return MP_OUTOFMEMORY;
        MP_calcBlurredBase(0.25f, source, base.as<uint16_t>(), w, h, bytesPerPixelIn, bytesPerPixelOut);
    }
    MP_calcGeometryPrepare(w, h, geometryRow, params);

    StyleArgs a;
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    a.gain = gain;
    a.base = weights ? base.as<uint16_t>() : nullptr;
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    for (int i = 0; i < 12; ++i) a.knots[0][i] = kf::style::slider(params, KF_ST_GRADATION_SPLINE_ROW, i);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    tmpl.extra = geometryRow;
    fillTable(a, tmpl);
    const bool useFull = kf::style::useFullWorker(params, layerRow);
    MP_RunBlockPass(useFull ? full : fast, tmpl, w, h, 8);
    return MP_SUCCESS;
}

void fillSplineGain(StyleArgs&, TaskFuncParams tmpl) { MP_MT_RunTablePass(MP_MT_CalcLuminanceGainTable, tmpl); }

// The fast worker runs a row in pieces of this many pixels: table indices,
// then the gains read from the table, then the scaled samples, each piece a
// loop of its own so the arithmetic ones widen (the table read cannot).
constexpr size_t kGainChunk = 512;

// kf::style::tableIndex written out: the clones below are compiled with
// their own options, and the compiler does not inline a function across
// them. Negative and NaN give 0, values past the int range 0xFFFF, the rest
// the low 16 bits of the truncation.
#define KF_GAIN_TABLE_INDEX(l)                                                     \
    ((((l) >= 0.0f ? (l) : 0.0f) >= 2147483520.0f ? int32_t(0x7FFFFFFF)           \
                                                  : int32_t((l) >= 0.0f ? (l) : 0.0f)) & 0xFFFF)

// Table indices of n pixels from the pre-pass weights w, the same
// operations in the same order as luminance() so each lane matches it.
KF_SIMD_CLONES_NO_TRAPS void weightedIndexRow(const uint16_t* __restrict c, const uint16_t* __restrict w,
                                              int32_t* __restrict index, int n) {
    for (int x = 0; x < n; ++x) {
        const float r = float(int32_t(c[3 * x])), g = float(int32_t(c[3 * x + 1])), b = float(int32_t(c[3 * x + 2]));
        const float l = float(int32_t(w[3 * x])) * kBaseWeight * r + float(int32_t(w[3 * x + 1])) * kBaseWeight * g +
                        float(int32_t(w[3 * x + 2])) * kBaseWeight * b;
        index[x] = KF_GAIN_TABLE_INDEX(l);
    }
}

// Table indices of n pixels from the block's luminance weights.
KF_SIMD_CLONES_NO_TRAPS void lumIndexRow(const uint16_t* __restrict c, float lr, float lg, float lb,
                                         int32_t* __restrict index, int n) {
    for (int x = 0; x < n; ++x) {
        const float l = lr * float(int32_t(c[3 * x])) + lg * float(int32_t(c[3 * x + 1])) +
                        lb * float(int32_t(c[3 * x + 2]));
        index[x] = KF_GAIN_TABLE_INDEX(l);
    }
}

#undef KF_GAIN_TABLE_INDEX

// Each sample times its pixel's gain, capped at 65535 (NaN gives 65535, as
// std::min(65535.0f, x) does). The conversion goes through a 32-bit integer,
// as the processor's scalar conversion does, so the widened loop keeps the
// low 16 bits exactly as the scalar one.
#define KF_GAIN_SCALED(k, v)                                                  \
    uint16_t(int32_t((k) * float(int32_t(v)) < 65535.0f ? (k) * float(int32_t(v)) : 65535.0f))

KF_SIMD_CLONES_NO_TRAPS void scaleRow(const uint16_t* __restrict c, const float* __restrict k, uint16_t* __restrict o,
                                      int n) {
    for (int x = 0; x < n; ++x)
        for (int ch = 0; ch < 3; ++ch) o[3 * x + ch] = KF_GAIN_SCALED(k[x], c[3 * x + ch]);
}

// The same with source and destination one buffer (each sample is read
// before it is written).
KF_SIMD_CLONES_NO_TRAPS void scaleRowInPlace(uint16_t* p, const float* __restrict k, int n) {
    for (int x = 0; x < n; ++x)
        for (int ch = 0; ch < 3; ++ch) p[3 * x + ch] = KF_GAIN_SCALED(k[x], p[3 * x + ch]);
}

#undef KF_GAIN_SCALED

}  // namespace

void MP_MT_CalcLuminanceGainTable(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const float* q = a.knots[0];
    MP_cubicSplineTable(job.y0, job.y1, a.gain, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9],
                        q[11]);
    curveToGain(a.gain, job.y0, job.y1);
}

void MP_MT_ApplyLuminanceGainTable(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const size_t w = size_t(a.sizex);
    int32_t index[kGainChunk];
    float k[kGainChunk];
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x0 = 0; x0 < w; x0 += kGainChunk) {
            const size_t px = row + x0;
            const int n = int(std::min(w - x0, kGainChunk));
            const uint16_t* c = a.source + px * 3;
            if (a.base)
                weightedIndexRow(c, a.base + px * 3, index, n);
            else
                lumIndexRow(c, a.lum[0], a.lum[1], a.lum[2], index, n);
            // The table read stays scalar: a gather is no faster here.
            for (int x = 0; x < n; ++x) k[x] = a.gain[index[x]];
            if (a.source == a.dest)
                scaleRowInPlace(a.dest + px * 3, k, n);
            else
                scaleRow(c, k, a.dest + px * 3, n);
        }
    }
}

void MP_MT_ApplyLuminanceGainTableFull(TaskFuncParams job) { applyGainFull(job); }
void MP_MT_ApplyAdjustLuminanceFull(TaskFuncParams job) { applyGainFull(job); }

void MP_MT_ApplyAdjustLuminanceFast(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const int w = a.sizex;
    const float f = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const MP_Float3 s{float(c[0]) * f, float(c[1]) * f, float(c[2]) * f};
            const float k = a.gain[kf::style::tableIndex(luminance(a, px, float(c[0]), float(c[1]), float(c[2])))];
            kf::style::storeFast(MP_Float3{std::min(1.0f, k * s.x), std::min(1.0f, k * s.y), std::min(1.0f, k * s.z)},
                              a.dest + px * 3);
        }
}

KF_OPERATOR_ENTRY(MP_calcPixelGradationLagrange) {
    return runGainCurve(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params,
                        KF_ST_GRADATION_LAYER_ROW, KF_ST_GRADATION_GEOMETRY_ROW, MP_MT_ApplyLuminanceGainTable,
                        MP_MT_ApplyLuminanceGainTableFull, fillSplineGain);
}

KF_OPERATOR_ENTRY(MP_calcPixelLogGradationLagrange) {
    // In place, before anything else: the curve runs through the squares.
    for (int i = 0; i < 12; ++i) params->p[KF_ST_GRADATION_SPLINE_ROW][i] *= params->p[KF_ST_GRADATION_SPLINE_ROW][i];
    return MP_calcPixelGradationLagrange(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut,
                                         params);
}

KF_OPERATOR_ENTRY(MP_calcPixelAdjustLuminance) {
    // Ten knots: (0, 0), the eight sliders at the ninths, (1, 1). Filled on
    // the calling thread; values above 1 stay (the gain caps each channel).
    auto fill = [params](StyleArgs& a, TaskFuncParams) {
        float x[10], y[10];
        for (int k = 0; k < 10; ++k) x[k] = float(k) / 9.0f;
        y[0] = 0.0f;
        for (int k = 1; k <= 8; ++k) y[k] = kf::style::slider(params, k - 1, 0);
        y[9] = 1.0f;
        MP_CalcCubicSplineTable(0.0f, 1.0f, 65535, a.gain, 10, x, y);
        curveToGain(a.gain, 0, 65536);
    };
    return runGainCurve(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params,
                        KF_ST_ADJUSTLUM_LAYER_ROW, KF_ST_ADJUSTLUM_GEOMETRY_ROW, MP_MT_ApplyAdjustLuminanceFast,
                        MP_MT_ApplyAdjustLuminanceFull, fill);
}
