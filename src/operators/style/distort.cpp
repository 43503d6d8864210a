// Four distortions by inverse mapping: a water surface with caustics, a
// radial bulge, a rotation with zoom and twist, and a zoom of each colour
// channel by its own amount. Positions outside the image give black.
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/optables.h"
#include "core/samplers.h"
#include "core/sincos_row.h"
#include "core/splines.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_frame.h"
#include "operators/style/geometry_shared.h"

using kf::style::slider;
using kf::style::geo::angleIndex;
using kf::style::geo::inside;

namespace {

constexpr float kTwoPiDistort = 6.2831855f;
constexpr float kTableStep = 0.000015259022f;  // 1 / 65535

struct DistortArgs : MP_EffectArgs {
    float cx = 0.0f, cy = 0.0f;
    // Waves.
    float ax = 0.0f, ay = 0.0f, zoom = 1.0f, phase = 0.0f;
    float kx = 0.0f, ky = 0.0f, kx3 = 0.0f, kx17 = 0.0f, ky3 = 0.0f, ky21 = 0.0f;
    float lum[3] = {0.0f, 0.0f, 0.0f};
    // Airbag: exponent and divisor of the radius curve.
    float exponent = 1.0f, divisor = 1.0f;
    // Rotate: angle, twist per pixel, 1 / zoom.
    float angle = 0.0f, twist = 0.0f, invZoom = 1.0f;
    // Chromatic zoom: red, green, blue factors and the diagonal.
    float chroma[3] = {0.0f, 0.0f, 0.0f}, diagonal = 1.0f;
};

const DistortArgs& argsOf(const TaskFuncParams& job) { return *static_cast<const DistortArgs*>(job.args); }

// ---- waves ----

inline float sineAt(float v) { return MP_GradationTable[angleIndex(v)]; }
inline float cosineAt(float v) { return MP_ThirdCurveTable[angleIndex(v)]; }

// Zoom of u about the middle of a side of length n.
inline float zoomed(float u, float n, float z) { return ((u * (1.0f / n) - 0.5f) * z + 0.5f) * n; }

template <bool Full>
void waveRows(TaskFuncParams job) {
    const DistortArgs& a = argsOf(job);
    const float W = float(a.sizex), H = float(a.sizey), t = a.phase;
    kf::style::geo::effectRows<Full>(job, KF_ST_WAVE_GEOMETRY_ROW, [&](int x, int y, MP_Float3) {
        const float fx = float(x), fy = float(y);
        const float sx = zoomed(a.ax * sineAt(a.kx * (float(x + y) + 5.0f * t)) + fx, W, a.zoom);
        const float sy = zoomed(a.ay * cosineAt(a.ky * (float(y - x) - 6.7f * t)) + fy, H, a.zoom);
        if (!inside(sx, sy, a.sizex, a.sizey)) return MP_Float3{0.0f, 0.0f, 0.0f};
        float K[3];
        MP_GetPixel16Bilinear(sx, sy, a.sizex, a.sizey, a.source, K);
        const float L = K[1] * a.lum[1] + K[0] * a.lum[0] + K[2] * a.lum[2];
        const float N = fy - L * H * 0.1f;
        const float O = L * W * 0.1f + fx;
        const float X2 = zoomed(a.ax * sineAt(a.kx3 * (N + O + 2.1f * t)) * 1.5f + O, W, a.zoom);
        const float Y2 = zoomed(a.ay * cosineAt(a.ky3 * (N - O - 2.5f * t)) * 1.5f + N, H, a.zoom);
        const float Q = cosineAt(a.ky21 * (Y2 - X2 + 1.9f * t)) + sineAt(a.kx17 * (Y2 + X2 - 1.3f * t));
        float R = 1.0f - std::fabs(Q) * 0.5f;
        R = R * R * R * R * 0.5f + 0.001f + 1.0f;
        const float w = MP_CurveTable[kf::style::tableIndex(L * 65535.0f)];
        return MP_Float3{R * K[0] * w + (1.0f - w) * K[0], R * K[1] * w + (1.0f - w) * K[1],
                         R * K[2] * w + (1.0f - w) * K[2]};
    });
}

// ---- airbag ----

template <bool Full>
void airbagRows(TaskFuncParams job) {
    const DistortArgs& a = argsOf(job);
    const float W = float(a.sizex), H = float(a.sizey);
    kf::style::geo::mapRows<Full>(job, KF_ST_AIRBAG_GEOMETRY_ROW, [&](int x, int y, int* v) {
        const float dx = (float(x) - a.cx) * (1.0f / W), dy = (float(y) - a.cy) * (1.0f / H);
        const float r = std::sqrt(dx * dx + dy * dy);
        const float f = MP_CurveTable[angleIndex(r * 32767.0f)] / (r + 0.0001f);
        const float sx = f * dx * W + a.cx, sy = f * dy * H + a.cy;
        if (inside(sx, sy, a.sizex, a.sizey))
            MP_GetPixel16BilinearInt(sx, sy, a.sizex, a.sizey, a.source, &v[0], &v[1], &v[2]);
    });
}

// ---- rotate ----

// A source position is the output position turned about the centre by
// angle + rho * twist and scaled by 1 / zoom. The turn is applied to the
// offset with the sine and cosine of that angle alone, so no pixel needs an
// arctangent, and the position is exact rather than snapped to the 65,536
// steps of a table (which left stair steps of up to a third of a pixel at
// the corners of a large photograph). With a twist the angles of a tile row
// are turned into sines and cosines together, which vectorises.
template <bool Full>
void rotateRows(TaskFuncParams job) {
    const DistortArgs& a = argsOf(job);
    const float scale = a.invZoom * 0.9995f;
    // Without twist every pixel turns by the same angle.
    const float c0 = scale * std::cos(a.angle), s0 = scale * std::sin(a.angle);
    float sines[kf::style::geo::kMapTile], cosines[kf::style::geo::kMapTile];
    int rowStart = 0;
    auto twistRow = [&](int y, int x0, int x1) {
        if (a.twist == 0.0f) return;
        const float dy = float(y) - a.cy;
        float phi[kf::style::geo::kMapTile];
        for (int x = x0; x < x1; ++x) {
            const float dx = float(x) - a.cx;
            phi[x - x0] = a.angle + scale * std::sqrt(dx * dx + dy * dy) * a.twist;
        }
        kf::core::sinCosRow(phi, sines, cosines, x1 - x0);
        for (int i = 0; i < x1 - x0; ++i) {
            sines[i] *= scale;
            cosines[i] *= scale;
        }
        rowStart = x0;
    };
    kf::style::geo::mapRows<Full>(
        job, KF_ST_ROTATE_GEOMETRY_ROW,
        [&](int x, int y, int* v) {
            const float dx = float(x) - a.cx, dy = float(y) - a.cy;
            float c = c0, s = s0;
            if (a.twist != 0.0f) {
                c = cosines[x - rowStart];
                s = sines[x - rowStart];
            }
            const float sx = a.cx - (dy * c + dx * s);
            const float sy = (dx * c - dy * s) + a.cy;
            if (inside(sx, sy, a.sizex, a.sizey))
                MP_GetPixel16BilinearInt(sx, sy, a.sizex, a.sizey, a.source, &v[0], &v[1], &v[2]);
        },
        twistRow);
}

// ---- chromatic zoom ----

template <bool Full>
void chromaticZoomRows(TaskFuncParams job) {
    const DistortArgs& a = argsOf(job);
    kf::style::geo::mapRows<Full>(job, KF_ST_CHROMZOOM_GEOMETRY_ROW, [&](int x, int y, int* v) {
        const float dx = float(x) - a.cx, dy = float(y) - a.cy;
        const float r = std::sqrt(dx * dx + dy * dy) / a.diagonal;
        for (int c = 0; c < 3; ++c) {
            const float f = r * a.chroma[c] + 1.0f;
            const float sx = f * dx * a.invZoom + a.cx, sy = f * dy * a.invZoom + a.cy;
            v[c] = inside(sx, sy, a.sizex, a.sizey)
                       ? MP_GetPixel16BilinearChannelInt(sx, sy, a.sizex, a.sizey, a.source, c)
                       : 0;
        }
    });
}

// (v - 0.5)^2 with the sign of v - 0.5, times 0.1.
float channelZoom(float v) {
    const float d = v - 0.5f;
    const float s = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    return d * d * s * 2.0f * 0.05f;
}

}  // namespace

void MP_MT_CalcWaveTables(TaskFuncParams job) {
    const MP_Params* params = job.params;
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    if (!params || end <= first) return;
    const float* s = params->p[KF_ST_WAVE_CURVE_ROW];
    MP_cubicSplineTable(first, end, MP_CurveTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9],
                        s[11]);
    for (int i = first; i < end; ++i) {
        const float t = float(i) * kTableStep * 3.14159274f * 2.0f;
        MP_GradationTable[i] = std::sin(t);
        MP_ThirdCurveTable[i] = std::cos(t);
    }
}

void MP_MT_CalcAirbagTable(TaskFuncParams job) {
    const auto& a = *static_cast<const DistortArgs*>(job.args);
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i)
        MP_CurveTable[i] = (1.0f / a.divisor) * std::pow(float(i) * 2.0f * kTableStep, a.exponent);
}

void MP_MT_ComposeWaveDistort(TaskFuncParams job) { waveRows<true>(job); }
void MP_MT_WarpWaves(TaskFuncParams job) { waveRows<false>(job); }
void MP_MT_ComposeAirbag(TaskFuncParams job) { airbagRows<true>(job); }
void MP_MT_WarpAirbag(TaskFuncParams job) { airbagRows<false>(job); }
void MP_MT_ComposeRotate(TaskFuncParams job) { rotateRows<true>(job); }
void MP_MT_WarpRotate(TaskFuncParams job) { rotateRows<false>(job); }
void MP_MT_ComposeChromaticZoom(TaskFuncParams job) { chromaticZoomRows<true>(job); }
void MP_MT_WarpChromaticZoom(TaskFuncParams job) { chromaticZoomRows<false>(job); }

// p[0][0], p[1][0] wave frequencies, p[2][0], p[3][0] amplitudes, p[4][0]
// zoom, row 5 the caustic curve over luminance; the block's anim_count is
// the phase.
KF_OPERATOR_ENTRY(MP_calcPixelWaveDistort) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    DistortArgs a;
    const float W = float(width), H = float(height);
    const float fx = slider(params, 0, 0) * 3.0f * 2.0f * 3.14159274f;
    const float fy = slider(params, 1, 0) * 3.0f * 2.0f * 3.14159274f;
    a.ax = W * (slider(params, 2, 0) * 0.1f);
    a.ay = H * (slider(params, 3, 0) * 0.1f);
    a.zoom = 1.0f / (slider(params, 4, 0) + 1.0f);
    // The phase only moves the waves: any finite value is a phase, and a
    // value that is none stands still.
    a.phase = std::isfinite(params->anim_count) ? params->anim_count : 0.0f;
    const float ix = W > 0.0f ? 1.0f / W : 0.0f, iy = H > 0.0f ? 1.0f / H : 0.0f;
    a.kx = ix * fx / kTwoPiDistort * 65535.0f;
    a.ky = iy * fy / kTwoPiDistort * 65535.0f;
    a.kx3 = ix * (fx * 3.0f) / kTwoPiDistort * 65535.0f;
    a.kx17 = ix * (fx * 1.7f) / kTwoPiDistort * 65535.0f;
    a.ky3 = iy * (fy * 3.0f) / kTwoPiDistort * 65535.0f;
    a.ky21 = iy * (fy * 2.1f) / kTwoPiDistort * 65535.0f;
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_WAVE_LAYER_ROW,
                                     KF_ST_WAVE_GEOMETRY_ROW, 4, MP_MT_WarpWaves, MP_MT_ComposeWaveDistort,
                                     [](TaskFuncParams t) { MP_MT_RunTablePass(MP_MT_CalcWaveTables, t); });
}

// p[0][0] exponent, p[1][0] divisor, p[2][0..1] centre.
KF_OPERATOR_ENTRY(MP_calcPixelAirbag) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    DistortArgs a;
    a.exponent = slider(params, 0, 0) * 0.5f + 1.0f;
    a.divisor = slider(params, 1, 0) + 1.0f;
    a.cx = float(width) * slider(params, 2, 0);
    a.cy = float(height) * slider(params, 2, 1);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_AIRBAG_LAYER_ROW,
                                     KF_ST_AIRBAG_GEOMETRY_ROW, 8, MP_MT_WarpAirbag, MP_MT_ComposeAirbag,
                                     [](TaskFuncParams t) { MP_MT_RunTablePass(MP_MT_CalcAirbagTable, t); });
}

// p[0][0] angle (0.5 none), p[1][0] twist (0.5 none), p[2][0] zoom, p[3][0..1]
// centre. The twist is per pixel of the full-size image.
KF_OPERATOR_ENTRY(MP_calcPixelRotate) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    DistortArgs a;
    a.angle = ((1.0f - slider(params, 0, 0)) - 0.75f) * 2.0f * 3.14159274f;
    a.twist = ((1.0f - slider(params, 1, 0)) - 0.5f) * 0.01f / kf::style::previewScale(params);
    a.invZoom = 1.0f / (slider(params, 2, 0) + 1.0f);
    a.cx = float(width) * slider(params, 3, 0);
    a.cy = float(height) * slider(params, 3, 1);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_ROTATE_LAYER_ROW,
                                     KF_ST_ROTATE_GEOMETRY_ROW, 8, MP_MT_WarpRotate, MP_MT_ComposeRotate);
}

// p[0][0], p[1][0], p[2][0]: zoom of green, blue and red (0.5 none);
// p[4][0..1] centre.
KF_OPERATOR_ENTRY(MP_calcPixelChromaticZoom) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    DistortArgs a;
    const float g = slider(params, 0, 0), b = slider(params, 1, 0), r = slider(params, 2, 0);
    a.chroma[0] = channelZoom(r);
    a.chroma[1] = channelZoom(g);
    a.chroma[2] = channelZoom(b);
    float m = 0.0f;
    for (float v : {g, b, r})
        if (v > 0.5f) m = std::max(m, (2.0f * std::fabs(v - 0.5f)) * (2.0f * std::fabs(v - 0.5f)));
    a.invZoom = 1.0f / (1.0f + 0.015f * m);
    const float W = float(width), H = float(height);
    a.diagonal = std::max(std::sqrt(W * W + H * H), 1.0f);
    a.cx = W * slider(params, 4, 0);
    a.cy = H * slider(params, 4, 1);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_CHROMZOOM_LAYER_ROW,
                                     KF_ST_CHROMZOOM_GEOMETRY_ROW, 8, MP_MT_WarpChromaticZoom,
                                     MP_MT_ComposeChromaticZoom);
}
