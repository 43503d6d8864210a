// Colour gradation (one gain curve of the luminance per channel) and
// posterize (all channels scaled by the luminance rounded down to a step,
// as a share of the luminance).
#include <algorithm>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/optables.h"
#include "core/splines.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::StyleArgs;

namespace {

// Three tables of 65536 floats back to back; the workers find green at offset 65536 and blue at
// 131072.
constexpr size_t kColorTablesBytes = 3 * 65536 * sizeof(float);

// Posterize index: (wR R + wG G + wB B) >> 14 with 14-bit weights; capped at
// the table's end for weights that sum above 1.
inline int posterizeIndex(const int32_t* wt, const uint16_t* c) {
    // 64-bit products leave room for weights that sum above 16384. With a sum of 20000, white
    // gives 79998, which the clamp brings back to 65535.
    const int64_t l = (int64_t(wt[0]) * c[0] + int64_t(wt[1]) * c[1] + int64_t(wt[2]) * c[2]) >> 14;
    return int(std::clamp<int64_t>(l, 0, 65535));
}

// Both posterize workers cast job.args to this type, so they may only be started with a
// PosterizeArgs behind it.
struct PosterizeArgs : StyleArgs {
    int32_t weights[3] = {0, 0, 0};
};

}  // namespace

// Here y0 and y1 are a range of table indices, not image rows. The knots alternate position and
// value, hence even entries first and odd ones after. The spline is then divided by its own input
// to give a gain: where the input is 0.5 and the curve says 0.75, the entry is 1.5. Entry 0 is set
// to 0 to avoid dividing by zero.
void MP_MT_CalcColorGainTables(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int c = 0; c < 3; ++c) {
        const float* q = a.knots[c];
        float* t = a.gain + size_t(c) * 65536;
        MP_cubicSplineTable(job.y0, job.y1, t, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9],
                            q[11]);
        for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
            t[i] = i > 0 ? (1.0f / (float(i) * k)) * t[i] : 0.0f;
    }
}

// One luminance index per pixel selects a gain from each of the three tables, so a channel's
// change depends on the pixel's brightness, not on the channel's own level.
void MP_MT_ApplyColorGainTables(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const int w = a.sizex;
    const float* tr = a.gain;
    const float* tg = a.gain + 65536;
    const float* tb = a.gain + 131072;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const float r = float(c[0]), g = float(c[1]), b = float(c[2]);
            const int i = kf::style::tableIndex(a.lum[0] * r + a.lum[1] * g + a.lum[2] * b);
            uint16_t* o = a.dest + px * 3;
            // Capped before the cast, as a float beyond the uint16_t range has no defined
            // conversion: 50000 at gain 1.5 would be 75000 and is stored as 65535.
            o[0] = uint16_t(std::min(65535.0f, tr[i] * r));
            o[1] = uint16_t(std::min(65535.0f, tg[i] * g));
            o[2] = uint16_t(std::min(65535.0f, tb[i] * b));
        }
}

// The gains are ratios, so the tables of the fast worker also serve colours in 0..1; only the cap
// changes, from 65535 to 1.
void MP_MT_ApplyColorGainTablesFull(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const float* tr = a.gain;
    const float* tg = a.gain + 65536;
    const float* tb = a.gain + 131072;
    kf::style::fullPixels(job, KF_ST_COLORGRAD_GEOMETRY_ROW, [&](const uint16_t* c, size_t, const MP_Float3& s) {
        // Index from the raw samples, as in the fast worker.
        const int i = kf::style::tableIndex(a.lum[0] * float(c[0]) + a.lum[1] * float(c[1]) + a.lum[2] * float(c[2]));
        return MP_Float3{std::min(1.0f, tr[i] * s.x), std::min(1.0f, tg[i] * s.y), std::min(1.0f, tb[i] * s.z)};
    });
}

// A single factor scales all three channels, which keeps their proportions until one hits the cap.
// A factor of 0.8 turns 10000, 20000, 30000 into 8000, 16000, 24000. The factor comes from the
// global MP_CurveTable, so the posterize table must be in place before this runs.
void MP_MT_ApplyPosterizeTable(TaskFuncParams job) {
    const PosterizeArgs& a = *static_cast<const PosterizeArgs*>(job.args);
    const int w = a.sizex;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const float t = MP_CurveTable[posterizeIndex(a.weights, c)];
            uint16_t* o = a.dest + px * 3;
            o[0] = uint16_t(std::min(65535.0f, float(c[0]) * t));
            o[1] = uint16_t(std::min(65535.0f, float(c[1]) * t));
            o[2] = uint16_t(std::min(65535.0f, float(c[2]) * t));
        }
}

void MP_MT_ApplyPosterizeTableFull(TaskFuncParams job) {
    const PosterizeArgs& a = *static_cast<const PosterizeArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    kf::style::fullPixels(job, KF_ST_POSTERIZE_GEOMETRY_ROW, [&](const uint16_t* c, size_t, const MP_Float3&) {
        // Folding k into the factor takes the raw samples straight to 0..1.
        const float t = MP_CurveTable[posterizeIndex(a.weights, c)] * k;
        return MP_Float3{std::min(1.0f, float(c[0]) * t), std::min(1.0f, float(c[1]) * t),
                         std::min(1.0f, float(c[2]) * t)};
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelColorGradation) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_COLORGRAD_LAYER_ROW);
    auto* tables = static_cast<float*>(MP_UI_GetBuffer(kColorTablesBytes));
    // Without the tables nothing is written to destination.
    if (!tables) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, KF_ST_COLORGRAD_GEOMETRY_ROW, params);
    StyleArgs a;
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    a.gain = tables;
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    // Rows 0 to 2 hold one channel each: six knots as position and value pairs.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 12; ++i) a.knots[c][i] = kf::style::slider(params, c, i);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Has to come after the knots and a.gain are set and before the pixel pass, which reads the
    // finished tables.
    MP_MT_RunTablePass(MP_MT_CalcColorGainTables, tmpl);
    const bool full = kf::style::useFullWorker(params, KF_ST_COLORGRAD_LAYER_ROW);
    MP_RunBlockPass(full ? MP_MT_ApplyColorGainTablesFull : MP_MT_ApplyColorGainTables, tmpl, w, h, 8);
    return MP_SUCCESS;
}

// Squares knot positions and values alike, so 0.5 becomes 0.25 while 0 and 1 stay put, then runs
// the plain gradation. The squares are written into the caller's params, where the gradation picks
// up its knots, and remain there after the return.
KF_OPERATOR_ENTRY(MP_calcPixelLogColorGradation) {
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 12; ++i) params->p[c][i] *= params->p[c][i];
    return MP_calcPixelColorGradation(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}

// Same course as the gradation, but with one shared curve table instead of a buffer of three, so
// there is no allocation that can fail.
KF_OPERATOR_ENTRY(MP_calcPixelPosterize) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_POSTERIZE_LAYER_ROW);
    PosterizeArgs a;
    // Level control 0 (coarse, step 0.302) .. 1 (fine, step 0.005).
    a.posterizeStep = (0.3f - 0.3f * kf::style::slider(params, 0, 0)) * 0.99f + 0.005f;
    MP_calcGeometryPrepare(w, h, KF_ST_POSTERIZE_GEOMETRY_ROW, params);
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    // Whole-number weights for posterizeIndex, where 16384 stands for 1.
    MP_LuminanceWeights14(params, &a.weights[0], &a.weights[1], &a.weights[2]);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // The step must already be in a.posterizeStep, and the pixel pass may only follow once
    // MP_CurveTable is filled.
    MP_MT_RunTablePass(MP_MT_CalcPosterizeTable, tmpl);
    const bool full = kf::style::useFullWorker(params, KF_ST_POSTERIZE_LAYER_ROW);
    MP_RunBlockPass(full ? MP_MT_ApplyPosterizeTableFull : MP_MT_ApplyPosterizeTable, tmpl, w, h, 4);
    return MP_SUCCESS;
}
