// Framing and correction by inverse mapping: a black frame around the shrunk
// picture, keystone and one-sided stretch corrections, a logarithmic
// perspective tilt, and the straightening of a tilted horizon. Positions
// outside the image give black.
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/samplers.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_frame.h"
#include "operators/style/geometry_shared.h"

using kf::style::slider;
using kf::style::geo::angleIndex;
using kf::style::geo::inside;
using kf::style::geo::kAngleToIndex;

namespace {

struct FrameArgs : MP_EffectArgs {
    float cx = 0.0f, cy = 0.0f;
    float scale = 1.0f;  // sampling factor about the centre
    // Trapez: vertical and horizontal keystone, vertical and horizontal stretch.
    float k0 = 0.0f, k1 = 0.0f, sy = 0.0f, sx = 0.0f;
    // Perspective: tilts.
    float kx = 0.0f, ky = 0.0f;
    float angle = 0.0f;  // horizon
};

const FrameArgs& argsOf(const TaskFuncParams& job) { return *static_cast<const FrameArgs*>(job.args); }

inline void sample(const FrameArgs& a, float sx, float sy, int* v) {
    if (inside(sx, sy, a.sizex, a.sizey))
        MP_GetPixel16BilinearInt(sx, sy, a.sizex, a.sizey, a.source, &v[0], &v[1], &v[2]);
}

template <bool Full>
void addFrameRows(TaskFuncParams job) {
    const FrameArgs& a = argsOf(job);
    kf::style::geo::mapRows<Full>(job, KF_ST_ADDFRAME_GEOMETRY_ROW, [&](int x, int y, int* v) {
        sample(a, (float(x) - a.cx) * a.scale + a.cx, (float(y) - a.cy) * a.scale + a.cy, v);
    });
}

// Keystone along one axis: u is the coordinate it redistributes (extent
// n), w the coordinate it re-spreads about the middle (extent m).
inline void keystone(float k, float u, float w, float n, float m, float& uo, float& wo) {
    if (k < 0.0f) {
        uo = (2.0f / (2.0f - u / n) - 1.0f) * (-k) * n + (k + 1.0f) * u;
        const float f = (1.0f - uo / n) * (m * 0.25f * (-k));
        wo = f + (m - 2.0f * f) * (w / m);
    } else if (k > 0.0f) {
        uo = (1.0f - (2.0f / (u / n + 1.0f) - 1.0f)) * k * n + (1.0f - k) * u;
        const float f = m * 0.25f * k * (uo / n);
        wo = f + (m - 2.0f * f) * (w / m);
    } else {
        uo = u;
        wo = w;
    }
}

// One-sided stretch: below 0 distances from the far edge shrink, above 0
// those from the near edge.
inline float stretch(float s, float u, float n) {
    if (s < 0.0f) return n - (1.0f - (-s) * 0.5f) * (n - u);
    if (s > 0.0f) return u * (1.0f - s * 0.5f);
    return u;
}

template <bool Full>
void trapezRows(TaskFuncParams job) {
    const FrameArgs& a = argsOf(job);
    const float W = float(a.sizex), H = float(a.sizey);
    kf::style::geo::mapRows<Full>(job, KF_ST_TRAPEZ_GEOMETRY_ROW, [&](int x, int y, int* v) {
        float x1, y1, x2, y2;
        keystone(a.k0, float(y), float(x), H, W, y1, x1);
        keystone(a.k1, x1, y1, W, H, x2, y2);
        sample(a, stretch(a.sx, x2, W), stretch(a.sy, y2, H), v);
    });
}

template <bool Full>
void perspectiveRows(TaskFuncParams job) {
    const FrameArgs& a = argsOf(job);
    const float W = float(a.sizex), H = float(a.sizey);
    kf::style::geo::mapRows<Full>(job, KF_ST_PERSPECTIVE_GEOMETRY_ROW, [&](int x, int y, int* v) {
        const float y1 = (float(y) - a.cy) * a.scale + a.cy;
        // A logarithm of 0 or less gives an endless or undefined factor: the
        // position then falls outside.
        const float t = std::log((y1 - a.cy) * (a.ky / H) + 1.0f);
        const float y2 = y1 - (y1 - a.cy) * t;
        const float x1 = (float(x) - a.cx) * a.scale + a.cx;
        const float x2 = x1 - (x1 - a.cx) * t;
        const float m = std::log((x2 - a.cx) * (a.kx / W) + 1.0f);
        sample(a, x2 - (x2 - a.cx) * m, y2 - (y2 - a.cy) * m, v);
    });
}

template <bool Full>
void horizonRows(TaskFuncParams job) {
    const FrameArgs& a = argsOf(job);
    kf::style::geo::mapRows<Full>(job, KF_ST_HORIZON_GEOMETRY_ROW, [&](int x, int y, int* v) {
        const float dx = float(x) - a.cx, dy = float(y) - a.cy;
        const float rho = a.scale * std::sqrt(dx * dx + dy * dy);
        const uint32_t i = angleIndex((a.angle + std::atan2(dy, dx)) * kAngleToIndex);
        sample(a, a.cx - rho * MP_CurveTable[i], rho * MP_CurveTable[(i + 16384u) & 0xFFFFu] + a.cy, v);
    });
}

}  // namespace

void MP_MT_ComposeAddFrame(TaskFuncParams job) { addFrameRows<true>(job); }
void MP_MT_WarpAddFrame(TaskFuncParams job) { addFrameRows<false>(job); }
void MP_MT_ComposeTrapez(TaskFuncParams job) { trapezRows<true>(job); }
void MP_MT_WarpTrapez(TaskFuncParams job) { trapezRows<false>(job); }
void MP_MT_ComposePerspective(TaskFuncParams job) { perspectiveRows<true>(job); }
void MP_MT_WarpPerspective(TaskFuncParams job) { perspectiveRows<false>(job); }
void MP_MT_ComposeHorizon(TaskFuncParams job) { horizonRows<true>(job); }
void MP_MT_WarpHorizon(TaskFuncParams job) { horizonRows<false>(job); }

// p[0][0] size (1: no frame), p[1][0..1] the point the picture shrinks to.
KF_OPERATOR_ENTRY(MP_calcPixelAddFrame) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    FrameArgs a;
    a.scale = (1.0f / (slider(params, 0, 0) * 0.5f + 0.5f)) * 0.9995f;
    a.cx = float(width) * slider(params, 1, 0);
    a.cy = float(height) * slider(params, 1, 1);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_ADDFRAME_LAYER_ROW,
                                     KF_ST_ADDFRAME_GEOMETRY_ROW, 8, MP_MT_WarpAddFrame, MP_MT_ComposeAddFrame);
}

// p[0][0], p[1][0] vertical and horizontal keystone, p[2][0], p[3][0]
// vertical and horizontal stretch; 0.5 each is no change.
KF_OPERATOR_ENTRY(MP_calcPixelTrapez) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    FrameArgs a;
    a.k0 = (slider(params, 0, 0) - 0.5f) * 2.0f;
    a.k1 = (slider(params, 1, 0) - 0.5f) * 2.0f;
    a.sy = (slider(params, 2, 0) - 0.5f) * 2.0f;
    a.sx = (slider(params, 3, 0) - 0.5f) * 2.0f;
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_TRAPEZ_LAYER_ROW,
                                     KF_ST_TRAPEZ_GEOMETRY_ROW, 8, MP_MT_WarpTrapez, MP_MT_ComposeTrapez);
}

// p[0][0], p[1][0] vertical and horizontal tilt (0.5 none), p[2][0] zoom,
// p[3][0..1] centre.
KF_OPERATOR_ENTRY(MP_calcPixelPerspective) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    FrameArgs a;
    a.ky = -(slider(params, 0, 0) - 0.5f);
    a.kx = -(slider(params, 1, 0) - 0.5f);
    a.scale = 1.0f / (slider(params, 2, 0) + 1.0f);
    a.cx = float(width) * slider(params, 3, 0);
    a.cy = float(height) * slider(params, 3, 1);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_PERSPECTIVE_LAYER_ROW,
                                     KF_ST_PERSPECTIVE_GEOMETRY_ROW, 8, MP_MT_WarpPerspective,
                                     MP_MT_ComposePerspective);
}

// p[0][0] angle, up to 10 degrees either way (0.5 none), p[1][0] zoom,
// p[2][0..1] centre.
KF_OPERATOR_ENTRY(MP_calcPixelHorizon) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    FrameArgs a;
    a.angle = ((1.0f - (slider(params, 0, 0) - 0.5f) / 18.0f) + 0.5f - 0.75f) * 2.0f * 3.14159274f;
    a.scale = (1.0f / (slider(params, 1, 0) + 1.0f)) * 0.9995f;
    a.cx = float(width) * slider(params, 2, 0);
    a.cy = float(height) * slider(params, 2, 1);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_HORIZON_LAYER_ROW,
                                     KF_ST_HORIZON_GEOMETRY_ROW, 8, MP_MT_WarpHorizon, MP_MT_ComposeHorizon,
                                     kf::style::geo::sineTable);
}
