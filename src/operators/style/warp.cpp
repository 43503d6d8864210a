// Zoom-burst streaks: every pixel takes the mean of the source along a
// streak from the pixel towards a centre, the streak growing with the
// distance, brightened by a glow term; a tone curve over the pixel's
// luminance decides how much of the streak colour it takes. The device
// kernel of the same name (warp.cl) computes the same streaks.
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/optables.h"
#include "operators/common/table_workers.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_frame.h"
#include "operators/style/geometry_shared.h"

using kf::style::slider;

namespace {

struct WarpArgs : MP_EffectArgs {
    float length = 1.0f;  // sample budget of the longest streak
    float glow = 0.0f;
    float cx = 0.0f, cy = 0.0f;
    double diagonal2 = 1.0;  // squared diagonal
    float lum[3] = {0.0f, 0.0f, 0.0f};
};

// Mean colour (0..1) of the streak from (x, y) towards the centre with n
// samples at nearest pixels.
inline MP_Float3 streakMean(const WarpArgs& a, int x, int y, int n) {
    const float q = a.length * KF_ST_WARP_STEP_SHARE / float(n);
    float px = float(x), py = float(y);
    int64_t r = 0, g = 0, b = 0;
    const int lastX = a.sizex - 1, lastY = a.sizey - 1;
    for (int k = 0; k < n; ++k) {
        const int ix = std::clamp(int(px), 0, lastX), iy = std::clamp(int(py), 0, lastY);
        const uint16_t* c = a.source + (size_t(iy) * size_t(a.sizex) + size_t(ix)) * 3;
        r += c[0];
        g += c[1];
        b += c[2];
        px = px + (a.cx - px) * q;
        py = py + (a.cy - py) * q;
    }
    const float m = (1.0f / 65535.0f) / float(n);
    return MP_Float3{float(r) * m, float(g) * m, float(b) * m};
}

// Samples of the streak of (x, y): len x (d / diagonal)^0.6, at least 1.
// Formed in double precision from the single-precision squared distance,
// the same way for the plain and the composed run and in the device
// kernel, so that a count on the edge of an integer cannot come out one
// apart between them (one sample more or less moves a short streak's mean
// by many levels).
inline int streakSamples(const WarpArgs& a, int x, int y) {
    const float dx = a.cx - float(x), dy = a.cy - float(y);
    const double t = std::pow(double(dx * dx + dy * dy) / a.diagonal2, 0.5 * double(KF_ST_WARP_EXPONENT)) *
                     double(a.length);
    return std::max(1, int(std::clamp(t, 0.0, double(KF_ST_WARP_MAX_LENGTH) + 1.0)));
}

template <bool Full>
void warpRows(TaskFuncParams job) {
    const WarpArgs& a = *static_cast<const WarpArgs*>(job.args);
    kf::style::geo::effectRows<Full>(job, KF_ST_WARP_GEOMETRY_ROW, [&](int x, int y, MP_Float3 o) {
        const int n = streakSamples(a, x, y);
        const MP_Float3 m = streakMean(a, x, y, n);
        const float s[3] = {m.x, m.y, m.z}, own[3] = {o.x, o.y, o.z};
        const float l = o.y * a.lum[1] + o.x * a.lum[0] + o.z * a.lum[2];
        const float v = MP_CurveTable[kf::style::tableIndex(l * 65535.0f)];
        float e[3];
        for (int c = 0; c < 3; ++c) {
            const float g = std::min(1.0f, (s[c] * s[c] + own[c] * own[c]) * KF_ST_GLOW_FACTOR);
            const float lit = (1.0f - a.glow) * s[c] + a.glow * g;
            e[c] = (1.0f - v) * own[c] + v * lit;
        }
        return MP_Float3{e[0], e[1], e[2]};
    });
}

}  // namespace

void MP_MT_ComposeWarp(TaskFuncParams job) { warpRows<true>(job); }
void MP_MT_WriteWarp(TaskFuncParams job) { warpRows<false>(job); }

// p[0][0] streak length, p[1][0] glow, p[2][0..1] centre, row 3 the tone
// curve over luminance. The length is relative to the image size, so a
// preview looks like the full image.
KF_OPERATOR_ENTRY(MP_calcPixelWarp) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    WarpArgs a;
    const float W = float(width), H = float(height);
    a.length = slider(params, 0, 0) * KF_ST_WARP_MAX_LENGTH + 1.0f;
    a.glow = slider(params, 1, 0);
    a.cx = W * slider(params, 2, 0);
    a.cy = H * slider(params, 2, 1);
    if (a.cx >= W) a.cx = W - 1.0f;
    if (a.cy >= H) a.cy = H - 1.0f;
    a.diagonal2 = double(width) * double(width) + double(height) * double(height);
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_WARP_LAYER_ROW,
                                     KF_ST_WARP_GEOMETRY_ROW, 1, MP_MT_WriteWarp, MP_MT_ComposeWarp,
                                     [](TaskFuncParams t) { MP_MT_RunTablePass(MP_MT_CalcCurveTable3, t); });
}
