// Mirrors about a vertical or horizontal axis (the mirrored colour blended
// with the pixel's own), a swirl about a centre that fades out at a radius,
// and a magnet that pushes pixels within a circle towards or away from its
// centre. All fetch from computed source positions; black outside.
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

namespace {

struct MirrorArgs : MP_EffectArgs {
    float share = 0.0f;  // mirrors: -1..1, the side and strength
    int axis = 0;        // mirrors: the axis column or row
    float cx = 0.0f, cy = 0.0f, radius = 0.0f;
    float rate = 0.0f;    // swirl: radians per pixel
    float push = 0.0f;    // magnet: largest displacement in pixels
    float factor = 1.0f;  // sampling scale (1 / zoom)
};

const MirrorArgs& argsOfMirrors(const TaskFuncParams& job) { return *static_cast<const MirrorArgs*>(job.args); }

// Mix of the pixel's own colour with the one at the mirrored place along one
// axis: u is the pixel's coordinate along the axis, n the image's extent,
// fetch(m) the colour at coordinate m.
template <class Fetch>
MP_Float3 mirrored(const MirrorArgs& a, int u, int n, MP_Float3 own, Fetch&& fetch) {
    const int64_t m = 2 * int64_t(a.axis) - u;
    float w = 0.0f;
    if (a.share < 0.0f && u < a.axis && m < n) w = -a.share;
    else if (a.share > 0.0f && u > a.axis && m >= 0) w = a.share;
    if (w <= 0.0f) return own;
    const uint16_t* c = fetch(int(m));
    const float k = MP_SAMPLE_TO_FLOAT;
    return MP_Float3{float(c[0]) * w * k + (1.0f - w) * own.x, float(c[1]) * w * k + (1.0f - w) * own.y,
                     float(c[2]) * w * k + (1.0f - w) * own.z};
}

template <bool Full>
void horMirrorRows(TaskFuncParams job) {
    const MirrorArgs& a = argsOfMirrors(job);
    kf::style::geo::effectRows<Full>(job, KF_ST_MIRROR_GEOMETRY_ROW, [&](int x, int y, MP_Float3 o) {
        return mirrored(a, x, a.sizex, o,
                        [&](int m) { return a.source + (size_t(y) * size_t(a.sizex) + size_t(m)) * 3; });
    });
}

template <bool Full>
void verMirrorRows(TaskFuncParams job) {
    const MirrorArgs& a = argsOfMirrors(job);
    kf::style::geo::effectRows<Full>(job, KF_ST_MIRROR_GEOMETRY_ROW, [&](int x, int y, MP_Float3 o) {
        return mirrored(a, y, a.sizey, o,
                        [&](int m) { return a.source + (size_t(m) * size_t(a.sizex) + size_t(x)) * 3; });
    });
}

template <bool Full>
void twirlRows(TaskFuncParams job) {
    const MirrorArgs& a = argsOfMirrors(job);
    kf::style::geo::mapRows<Full>(job, KF_ST_TWIRL_GEOMETRY_ROW, [&](int x, int y, int* v) {
        const float dx = float(x) - a.cx, dy = float(y) - a.cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        float theta = std::atan2(dy, dx) - 1.57079637f;
        if (a.radius > d) {
            const float fade = 1.0f - d / a.radius;
            theta = theta + d * a.rate * fade * fade;
        }
        const uint32_t i1 = angleIndex(theta * 10430.3779f), i2 = (i1 + 0x4000u) & 0xFFFFu;
        const float sx = -(d * MP_CurveTable[i1]) * a.factor + a.cx;
        const float sy = d * MP_CurveTable[i2] * a.factor + a.cy;
        if (inside(sx, sy, a.sizex, a.sizey))
            MP_GetPixel16BilinearInt(sx, sy, a.sizex, a.sizey, a.source, &v[0], &v[1], &v[2]);
    });
}

template <bool Full>
void magnetRows(TaskFuncParams job) {
    const MirrorArgs& a = argsOfMirrors(job);
    const float r2 = a.radius * a.radius;
    kf::style::geo::mapRows<Full>(job, KF_ST_MAGNET_GEOMETRY_ROW, [&](int x, int y, int* v) {
        float ux = a.cx - float(x), uy = a.cy - float(y);
        const float q = ux * ux + uy * uy;
        float xs = float(x), ys = float(y);
        // A radius of 0 moves nothing (the centre pixel would divide 0 by 0).
        if (q <= r2 && a.radius > 0.0f) {
            const float d = std::sqrt(q);
            if (d > 0.0f) {
                ux /= d;
                uy /= d;
            }
            const float u = std::fabs((d / a.radius - 0.5f) * 2.0f);
            const float u2 = u * u, u4 = u2 * u2;
            const float disp = (1.0f - u4 * u4) * a.push;
            xs = float(x) + disp * ux;
            ys = float(y) + disp * uy;
        }
        const float sx = (xs - a.cx) * a.factor + a.cx, sy = (ys - a.cy) * a.factor + a.cy;
        if (inside(sx, sy, a.sizex, a.sizey))
            MP_GetPixel16BilinearInt(sx, sy, a.sizex, a.sizey, a.source, &v[0], &v[1], &v[2]);
    });
}

int runMirror(MirrorArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
              uint16_t* destination, MP_TaskFunc fast, MP_TaskFunc full) {
    a.share = 2.0f * slider(params, 0, 0) - 1.0f;
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_MIRROR_LAYER_ROW,
                                     KF_ST_MIRROR_GEOMETRY_ROW, 8, fast, full);
}

}  // namespace

void MP_MT_ComposeHorMirror(TaskFuncParams job) { horMirrorRows<true>(job); }
void MP_MT_WriteHorMirror(TaskFuncParams job) { horMirrorRows<false>(job); }
void MP_MT_ComposeVerMirror(TaskFuncParams job) { verMirrorRows<true>(job); }
void MP_MT_WriteVerMirror(TaskFuncParams job) { verMirrorRows<false>(job); }
void MP_MT_ComposeTwirl(TaskFuncParams job) { twirlRows<true>(job); }
void MP_MT_WriteTwirl(TaskFuncParams job) { twirlRows<false>(job); }
void MP_MT_ComposeMagnet(TaskFuncParams job) { magnetRows<true>(job); }
void MP_MT_WriteMagnet(TaskFuncParams job) { magnetRows<false>(job); }

// p[0][0] side and strength (0.5 none, below: the left side takes the
// mirror of the right, above: the other way), p[1][0] the axis column.
KF_OPERATOR_ENTRY(MP_calcPixelHorMirror) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    MirrorArgs a;
    a.axis = MP_TruncToInt(float(width) * slider(params, 1, 0));
    return runMirror(a, params, width, height, source, destination, MP_MT_WriteHorMirror, MP_MT_ComposeHorMirror);
}

// As the horizontal mirror, with the axis row in p[1][1].
KF_OPERATOR_ENTRY(MP_calcPixelVerMirror) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    MirrorArgs a;
    a.axis = MP_TruncToInt(float(height) * slider(params, 1, 1));
    return runMirror(a, params, width, height, source, destination, MP_MT_WriteVerMirror, MP_MT_ComposeVerMirror);
}

// p[0][0] radius, p[1][0] twist (0.5 none), p[2][0] zoom, p[3][0..1] centre.
// The twist is per pixel of the full-size image.
KF_OPERATOR_ENTRY(MP_calcPixelTwirl) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    MirrorArgs a;
    const float W = float(width), H = float(height);
    a.cx = W * slider(params, 3, 0);
    a.cy = H * slider(params, 3, 1);
    a.radius = std::min(W, H) * (slider(params, 0, 0) + 0.001f) * 0.5f;
    a.rate = ((1.0f - slider(params, 1, 0)) - 0.5f) * 0.01f / kf::style::previewScale(params);
    a.factor = (1.0f / (slider(params, 2, 0) + 1.0f)) * 0.9995f;
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_TWIRL_LAYER_ROW,
                                     KF_ST_TWIRL_GEOMETRY_ROW, 8, MP_MT_WriteTwirl, MP_MT_ComposeTwirl,
                                     kf::style::geo::sineTable);
}

// p[0][0] push (0.5 none), p[1][0] radius as a share of the shorter side,
// p[2][0] zoom, p[3][0..1] centre.
KF_OPERATOR_ENTRY(MP_calcPixelMagnet) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    MirrorArgs a;
    const float W = float(width), H = float(height);
    a.cx = W * slider(params, 3, 0);
    a.cy = H * slider(params, 3, 1);
    a.radius = std::min(W, H) * slider(params, 1, 0);
    a.push = a.radius * ((2.0f * slider(params, 0, 0) - 1.0f) * 0.05f);
    a.factor = 1.0f / (slider(params, 2, 0) + 1.0f);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_MAGNET_LAYER_ROW,
                                     KF_ST_MAGNET_GEOMETRY_ROW, 8, MP_MT_WriteMagnet, MP_MT_ComposeMagnet);
}
