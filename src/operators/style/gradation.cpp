// Lagrange gradation curves: the R, G and B of a pixel are multiplied by one
// gain read from a curve of the pixel's luminance, so the ratios between the
// channels stay while the brightness follows the curve.
#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/optables.h"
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
    const int w = a.sizex;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const size_t px = row + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const float r = float(c[0]), g = float(c[1]), b = float(c[2]);
            const float k = a.gain[kf::style::tableIndex(luminance(a, px, r, g, b))];
            uint16_t* o = a.dest + px * 3;
            o[0] = uint16_t(std::min(65535.0f, k * r));
            o[1] = uint16_t(std::min(65535.0f, k * g));
            o[2] = uint16_t(std::min(65535.0f, k * b));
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
