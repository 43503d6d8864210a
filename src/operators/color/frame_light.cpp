// Position-dependent brightness: a frame of one colour around the image
// (hard or soft inner edge), a cos^n vignette around a movable centre with
// an optional tint of the outer zone, and a centre light that raises the
// image to an exponent that depends on the distance from a centre. Pixel by
// pixel, in place; positions are relative to the whole image, which the
// runtime always hands over at once.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_init.h"  // MP_CurveTable
#include "core/simd_dispatch.h"
#include "core/sqrt_row.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"

namespace kf::color {

namespace {

struct PositionArgs : ColorArgs {
    float q = 0.0f;                 // border softness exponent
    float b = 0.0f;                 // border width, fraction of the longer side
    float colour[3] = {0, 0, 0};    // border colour / vignette tint
    bool tint = false;              // the vignette tint is not grey
    float strength = 0.0f;          // vignette a, centre light c
    float edge = 0.0f;              // centre light o
    float shape = 0.0f;             // k: 0 circle, 1 ellipse of the image's proportions
    float cx = 0.5f, cy = 0.5f;     // centre, fractions of width and height
    float lum[3] = {0, 0, 0};       // luminance weights (vignette tint)
};

// Scales of the centre distances: units of the shorter side for k = 0,
// fractions of width and height for k = 1.
struct CentreScale {
    float W, H, sx, sy;
    CentreScale(const PositionArgs& a) {
        W = float(a.sizex);
        H = float(a.sizey);
        const float M = std::min(W, H);
        sx = (W / M) * (1.0f - a.shape) + a.shape;
        sy = (H / M) * (1.0f - a.shape) + a.shape;
    }
    KF_PIXEL_INLINE float dx(int x, float cx) const { return (float(x) / W - cx) * sx; }
    KF_PIXEL_INLINE float dy(int y, float cy) const { return (float(y) / H - cy) * sy; }
};

// Worker over the job's rows. row(y) gives the row's pixel function
// effect(x, s) -> effect colour (0..1) for the source colour s. The full
// worker adds the geometry weight (weight 0 or less: the source, no effect)
// and the frame's layer step; the fast one clamps and writes.
template <bool Full, class Row>
void positionRows(const TaskFuncParams& job, Row&& row) {
    const auto* a = static_cast<const PositionArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a->sizex, h = a->sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y) {
        auto effect = row(y);
        const size_t base = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a->source + base;
        uint16_t* out = a->dest + base;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x) * 3;
            const MP_Float3 s = readPixel(src + i);
            if (Full) {
                const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a->geometryRow, params) : 1.0f;
                const MP_Float3 e = u > 0.0f ? effect(x, s) : s;
                MP_FinalLayerStep(s, e, u, a->blendtype, a->opacity, out + i);
            } else {
                writeLevels(effect(x, s), out + i);
            }
        }
    }
}

inline MP_Float3 mix(MP_Float3 f, MP_Float3 s, float w) {
    return {(1.0f - w) * f.x + w * s.x, (1.0f - w) * f.y + w * s.y, (1.0f - w) * f.z + w * s.z};
}

// MP_CurveTable at v * 65535, linear between neighbouring entries: equal to
// the entry at whole indices, and without the step of one entry that would
// make mirror-image pixels differ by many levels where the curve is steep.
inline float curveAt(float v) {
    const float s = v * 65535.0f;
    if (!(s > 0.0f)) return MP_CurveTable[0];
    if (!(s < 65535.0f)) return MP_CurveTable[65535];
    const int i = int(s);
    const float f = s - float(i);
    return MP_CurveTable[i] + (MP_CurveTable[i + 1] - MP_CurveTable[i]) * f;
}

// ---------------------------------------------------------------- border

// Distance of the row (column) from the nearer edge, less the frame width,
// as a fraction of the height (width); below 0 inside the frame.
inline float edgeDistance(int i, float n, float frame) { return 0.5f - std::fabs((n - 1.0f - float(i)) / n - 0.5f) - frame; }

template <bool Full>
void borderRows(TaskFuncParams job) {
    const auto* a = static_cast<const PositionArgs*>(job.args);
    const float W = float(a->sizex), H = float(a->sizey), M = std::min(W, H);
    const MP_Float3 F{a->colour[0], a->colour[1], a->colour[2]};
    const float frameV = a->b * W / M, frameU = a->b * H / M;
    const bool hard = !(a->q > 0.1f);
    positionRows<Full>(job, [&](int y) {
        const float v = edgeDistance(y, H, frameV);
        const bool frameRow = !(v >= 0.0f && v <= 1.0f);
        const float vq = frameRow || hard ? 0.0f : std::pow(v, a->q);
        return [=](int x, MP_Float3 s) {
            const float u = edgeDistance(x, W, frameU);
            if (frameRow || !(u >= 0.0f && u <= 1.0f)) return F;
            if (hard) return s;
            const float t = clamp01(vq + curveAt(u));
            const float t2 = t * t, t4 = t2 * t2;
            return mix(F, s, t4 * t4);
        };
    });
}

void MP_MT_CalcBorderPowerTable(TaskFuncParams job) {
    const auto* a = static_cast<const PositionArgs*>(job.args);
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_CurveTable[i] = std::pow(float(i) * MP_SAMPLE_TO_FLOAT, a->q);
}

// ---------------------------------------------------------------- vignette

// The run-invariant values of the vignette.
struct VignetteShape {
    float A = 0.0f;  // 2 - |a|
    float w = 0.0f;  // sqrt(|2a|); 0 leaves the source
    bool brighten = false;
    bool tint = false;
    float Tx = 0.0f, Ty = 0.0f, Tz = 0.0f;        // tint
    float lumR = 0.0f, lumG = 0.0f, lumB = 0.0f;  // luminance weights

    explicit VignetteShape(const PositionArgs& a) {
        A = 2.0f - std::fabs(a.strength);
        w = std::sqrt(std::fabs(2.0f * a.strength));
        brighten = a.strength > 0.0f;
        tint = a.tint;
        Tx = a.colour[0];
        Ty = a.colour[1];
        Tz = a.colour[2];
        lumR = a.lum[0];
        lumG = a.lum[1];
        lumB = a.lum[2];
    }
};

// dx^2 + dy^2 + A^2, whose root V gives the falloff f = curve(A / V).
KF_PIXEL_INLINE float vignetteSquare(float dx, float dy, float A) { return dx * dx + dy * dy + A * A; }
inline float vignetteFalloff(float V, float A) { return V > 0.0f ? curveAt(A / V) : MP_CurveTable[0]; }

// The vignette's colour for source colour s at falloff f.
KF_PIXEL_INLINE MP_Float3 vignetteColour(const VignetteShape& v, MP_Float3 s, float f) {
    // Channels count as at least one level, so that a black pixel under an
    // infinite gain (f underflowing to 0) is not 0 * inf.
    constexpr float kFloor = MP_SAMPLE_TO_FLOAT;
    const float w = v.w;
    const float rx = s.x < kFloor ? kFloor : s.x, ry = s.y < kFloor ? kFloor : s.y, rz = s.z < kFloor ? kFloor : s.z;
    // The tint (component by component, so that the selects vectorise).
    const float X = clamp01((f - 0.25f) * 2.0f);
    const float lum = v.lumR * rx + v.lumG * ry + v.lumB * rz;
    const float cx = v.tint ? lum * v.Tx * (1.0f - X) + X * rx : rx;
    const float cy = v.tint ? lum * v.Ty * (1.0f - X) + X * ry : ry;
    const float cz = v.tint ? lum * v.Tz * (1.0f - X) + X * rz : rz;
    const float z = v.brighten ? 1.0f / f : f;
    // Strength 0: the source, whatever the tint.
    const bool on = w > 0.0f;
    return {on ? cx * w * z + (1.0f - w) * s.x : s.x, on ? cy * w * z + (1.0f - w) * s.y : s.y,
            on ? cz * w * z + (1.0f - w) * s.z : s.z};
}

// The fast rows go in runs of a row: the squares in a vectorised loop, the
// roots in their own pass, the falloffs (table reads) per pixel, then the
// colours in a vectorised loop; each lane computes exactly the scalar
// formula.
constexpr int kRun = 128;

KF_SIMD_CLONES_NO_TRAPS void vignetteSquares(int first, int n, const CentreScale& scale, float cx, float dy,
                                             float A, float* __restrict t) {
    const CentreScale cs = scale;
    for (int i = 0; i < n; ++i) t[i] = vignetteSquare(cs.dx(first + i, cx), dy, A);
}

KF_SIMD_CLONES_NO_TRAPS void vignettePixels(int n, VignetteShape v, const float* __restrict f,
                                            const uint16_t* __restrict src, uint16_t* __restrict out) {
    for (int i = 0; i < n; ++i) writeLevels(vignetteColour(v, readPixel(src + 3 * i), f[i]), out + 3 * i);
}

template <bool Full>
void vignetteRows(TaskFuncParams job) {
    const auto* a = static_cast<const PositionArgs*>(job.args);
    const CentreScale cs(*a);
    const VignetteShape v(*a);
    if constexpr (!Full) {
        const int w = a->sizex;
        alignas(32) float f[kRun];
        for (int y = job.y0; y < job.y1; ++y) {
            const float dy = cs.dy(y, a->cy);
            const size_t row = size_t(y) * size_t(w) * 3;
            for (int first = 0; first < w; first += kRun) {
                const int n = std::min(kRun, w - first);
                vignetteSquares(first, n, cs, a->cx, dy, v.A, f);
                kf::core::sqrtRow(f, size_t(n));
                for (int i = 0; i < n; ++i) f[i] = vignetteFalloff(f[i], v.A);
                const size_t at = row + size_t(first) * 3;
                vignettePixels(n, v, f, a->source + at, a->dest + at);
            }
        }
        return;
    }
    positionRows<Full>(job, [&](int y) {
        const float dy = cs.dy(y, a->cy);
        return [=](int x, MP_Float3 s) {
            if (!(v.w > 0.0f)) return s;
            const float f = vignetteFalloff(std::sqrt(vignetteSquare(cs.dx(x, a->cx), dy, v.A)), v.A);
            return vignetteColour(v, s, f);
        };
    });
}

void MP_MT_CalcVignettePowerTable(TaskFuncParams job) {
    const auto* a = static_cast<const PositionArgs*>(job.args);
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_CurveTable[i] = std::pow(float(i) * MP_SAMPLE_TO_FLOAT, a->q);
}

// ---------------------------------------------------------------- centre light

inline float centreLightExponent(float rho, float c, float o) {
    const float j = 1.0f - (2.0f * rho - 0.5f);
    if (j > 0.5f) return 1.0f - std::min(j - 0.5f, 1.0f) * c;
    const float t = clamp01(1.0f - (j + 0.5f));
    const float g = 1.0f + t * o;
    return g * g * g;
}

// The exponent changes from pixel to pixel, so the three powers cannot be
// one table each; the logarithms of the 65,536 levels are (MP_CurveTable
// holds log2(i / 65535)) and each power is one exp2: s^g = 2^(g log2 s).
// 0^0 stays 1.
inline float tablePower(const uint16_t level, float g) {
    return g == 0.0f ? 1.0f : std::exp2(g * MP_CurveTable[level]);
}

void MP_MT_CalcCenterLightLogTable(TaskFuncParams job) {
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_CurveTable[i] = std::log2(float(i) * MP_SAMPLE_TO_FLOAT);
}

template <bool Full>
void centerLightRows(TaskFuncParams job) {
    const auto* a = static_cast<const PositionArgs*>(job.args);
    const CentreScale cs(*a);
    const uint16_t* source = a->source;
    const size_t w = size_t(a->sizex);
    positionRows<Full>(job, [&](int y) {
        const float dy = cs.dy(y, a->cy);
        const uint16_t* row = source + size_t(y) * w * 3;
        return [=](int x, MP_Float3) {
            const float dx = cs.dx(x, a->cx);
            const float g = centreLightExponent(std::sqrt(dx * dx + dy * dy), a->strength, a->edge);
            const uint16_t* px = row + size_t(x) * 3;
            return MP_Float3{tablePower(px[0], g), tablePower(px[1], g), tablePower(px[2], g)};
        };
    });
}

int runPosition(PositionArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
                uint16_t* destination, int layerRow, int geometryRow, int period, MP_TaskFunc table,
                MP_TaskFunc fast, MP_TaskFunc full) {
    MP_calcGeometryPrepare(int(width), int(height), geometryRow, params);
    if (table) runTablePass(table, a, params);
    return runImagePass(a, params, int(width), int(height), source, destination, geometryRow, layerRow, period, fast,
                        full);
}

}  // namespace
}  // namespace kf::color

using namespace kf::color;

// p[0][0] softness (q = p * 0.25 + 0.1), p[1][0] width (b = p * 0.32 +
// 0.001 of the longer side), p[2][2..4] colour; layer row 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelBorder) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    PositionArgs a;
    a.q = params->p[0][0] * 0.25f + 0.1f;
    a.b = params->p[1][0] * 0.32f + 0.001f;
    for (int c = 0; c < 3; ++c) a.colour[c] = params->p[2][2 + c];
    a.sizex = int(width);
    a.sizey = int(height);
    return runPosition(a, params, width, height, source, destination, KF_CO_BORDER_LAYER_ROW,
                       KF_CO_BORDER_GEOMETRY_ROW, 8, MP_MT_CalcBorderPowerTable, borderRows<false>, borderRows<true>);
}

// p[0][0] strength (a = 3.9 (p - 0.5)), p[1][0] falloff (n = 3 (5p + 1)^2),
// p[2][0] shape, p[3][0..1] centre, p[4][2..4] tint; layer row 5, geometry
// row 6.
KF_OPERATOR_ENTRY(MP_calcPixelVignette) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    PositionArgs a;
    const float base = 5.0f * params->p[1][0] + 1.0f;
    a.q = 3.0f * base * base;
    a.strength = 3.9f * (params->p[0][0] - 0.5f);
    a.shape = params->p[2][0];
    a.cx = params->p[3][0];
    a.cy = params->p[3][1];
    for (int c = 0; c < 3; ++c) a.colour[c] = params->p[4][2 + c];
    a.tint = a.colour[0] != a.colour[1] || a.colour[1] != a.colour[2];
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    a.sizex = int(width);
    a.sizey = int(height);
    return runPosition(a, params, width, height, source, destination, KF_CO_VIGNETTE_LAYER_ROW,
                       KF_CO_VIGNETTE_GEOMETRY_ROW, 4, MP_MT_CalcVignettePowerTable, vignetteRows<false>,
                       vignetteRows<true>);
}

// p[0][0] centre light (c = 2p - 1), p[1][0] edge light (o = 1 - 2p), p[2][0]
// shape, p[3][0..1] centre; layer row 4, geometry row 5.
KF_OPERATOR_ENTRY(MP_calcPixelCenterLight) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    PositionArgs a;
    a.strength = 2.0f * params->p[0][0] - 1.0f;
    a.edge = 1.0f - 2.0f * params->p[1][0];
    a.shape = params->p[2][0];
    a.cx = params->p[3][0];
    a.cy = params->p[3][1];
    a.sizex = int(width);
    a.sizey = int(height);
    return runPosition(a, params, width, height, source, destination, KF_CO_CENTERLIGHT_LAYER_ROW,
                       KF_CO_CENTERLIGHT_GEOMETRY_ROW, 4, MP_MT_CalcCenterLightLogTable, centerLightRows<false>, centerLightRows<true>);
}
