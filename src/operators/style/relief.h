// The relief measurement shared by the relief-lighting operators (wax paint,
// light tuner, soft relief, plastics, reflector): the luminance of the
// picture is read as a height field, and at every pixel the slope of a
// weighted window around it is measured as two sums, Sx across the columns
// and Sy across the rows, each normalised by the sum of the weights used.
//
// Written once here; the operators differ only in their weights, in where
// the centre luminance comes from and in what they do with the slope.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/mp_init.h"
#include "core/optables.h"
#include "core/mp_params.h"
#include "core/safe_convert.h"
#include "operators/common/heap_block.h"
#include "operators/sharpen/detail_workers.h"
#include "operators/style/relief_shared.h"
#include "runtime/dispatcher.h"

namespace kf::style {

// Argument record of one relief run. The plane and the common fields sit
// where the shared luminance and table workers read them (MP_DetailArgs).
struct ReliefArgs : MP_DetailArgs {
    int ks = 1;             // window radius in rows, 1..500
    int reach = 0;          // the widest row half-width in use
    float scale = 10.0f;    // factor of the normalised slopes
    float lx = 0.0f, ly = 0.0f, lz = 0.1f;  // light direction
    float lnorm = 1.0f;     // its length
    const int32_t* wrap = nullptr;  // panorama: column x + kx read as wrap[width + x + kx]; else null
    int16_t half[KF_ST_RELIEF_WEIGHTS];  // half-width of the window row ky at [500 + ky]
    // Soft relief: tint colour and strength.
    float tint[3] = {0.0f, 0.0f, 0.0f};
    float tintStrength = 0.0f;
    // Reflector colour and exponent.
    float reflector[3] = {0.0f, 0.0f, 0.0f};
    float exponent = 4.001f;
    float lum[3] = {0.0f, 0.0f, 0.0f};  // luminance weights of the block (float centre luminance)
};

// Window radius of the block: trunc(value * scale * preview scale * unit
// kernel multiplier), at least 1 and at most the 500 offsets the slope
// weights hold (a larger radius from a file would reach past them).
int reliefRadius(float value, float scale, const MP_Params* params);

// Slope weights for the offsets -ks..ks (MP_SlopeWeights and its absolute
// values); offsets beyond ks get 0, so a kernel-width table filled for a
// larger radius adds no weight of an older run.
// Wax paint, plastics, soft relief: sign(o) * ks / (|o| + 1).
void reliefHyperbolicWeights(int ks);
// Light tuner: sign(o) * exp(-o^2 / ks^2) / (pi * ks^2).
void reliefGaussianWeights(int ks);
// Reflector: exp(-o^2 / ks^2) * sign(o) / (pi * ks^2), ks^2 formed in floats.
void reliefReflectorWeights(int ks);

// What every relief entry does before its passes: takes the scratch block
// for the float plane and, in panorama mode, the column wrap table (held by
// `wrapBlock`), and fills the window half-widths from the block's kernel
// width table (each limited to 0 .. min(width, 500)). Returns false when
// memory is missing; nothing has been changed then.
bool reliefBegin(ReliefArgs& a, int width, int height, uint16_t* source, uint16_t* dest, const MP_Params* params,
                 int ks, kf::operators::HeapBlock& wrapBlock);

// Sizes the plane's index arithmetic can hold (else the entry reports
// missing memory).
bool reliefSizeUsable(unsigned width, unsigned height);
// Light direction and its length.
void reliefSetLight(ReliefArgs& a, float lx, float ly, float lz);
// The float luminance plane of the source (one stripe round).
void reliefPlane(ReliefArgs& a, MP_Params* params);
// MP_CurveTable = (i / 65535)^power * (power * 0.5 + 1) (one table fill).
void reliefPowerCurve(ReliefArgs& a, MP_Params* params, float power);
// Layer settings of `layerRow`, the worker choice and the band schedule
// with a progress report after every round.
void reliefShade(ReliefArgs& a, MP_Params* params, int layerRow, MP_TaskFunc fast, MP_TaskFunc full);

// Slope weights of a relief entry (the three functions above).
enum class ReliefWeighting { Hyperbolic, Gaussian, Reflector };

// What a relief entry chooses; the rest of its run is the same for every
// member of the family.
struct ReliefRun {
    float radiusValue = 1.0f;  // reliefRadius(radiusValue, kernelSize, ...)
    float kernelSize = 1.0f;
    float light[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;  // factor of the normalised slopes
    ReliefWeighting weights = ReliefWeighting::Hyperbolic;
    bool curve = true;   // fill MP_CurveTable with reliefPowerCurve(power)
    float power = 0.0f;
    int geometryRow = 0, layerRow = 0;
    MP_TaskFunc fast = nullptr, full = nullptr;
    // Fills a.plane in place of the source's float luminance; false when it
    // lacks memory. Null: the luminance plane of the source.
    bool (*plane)(ReliefArgs& a, MP_Params* params) = nullptr;
};

// A run with the sliders every lighting relief shares: the radius (row 0),
// the strength (row 1) as the power value * powerScale + epsilon, and the
// light position (row lightRow, values 0 and 1) centred on 0 and times
// lightScale, at the family's light height.
ReliefRun reliefSliders(const MP_Params* params, float powerScale, int lightRow, float lightScale);

// The whole run of a relief entry: an empty picture succeeds untouched, a
// size the plane cannot index or missing memory gives MP_OUTOFMEMORY;
// otherwise the radius, reliefBegin, the light and slope factor, the
// geometry mask, the plane, the weights, the power curve and the shading.
// Fields of `a` beyond the shared ones (tint, reflector) are set before.
int reliefRun(ReliefArgs& a, const ReliefRun& run, unsigned width, unsigned height, uint16_t* source,
              uint16_t* dest, MP_Params* params);

// Rows of a full worker: source colour s, geometry weight of `geometryRow`,
// effect(x, y, s) where the weight is above 0 (a pixel outside the mask is
// not measured), then the frame's final layer step into the destination.
template <class Effect>
void reliefFullRows(const TaskFuncParams& job, int geometryRow, Effect&& effect) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey;
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t o = (size_t(y) * size_t(w) + size_t(x)) * 3;
            const uint16_t* c = a.source + o;
            const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
            MP_Float3 e = s;
            if (m > 0.0f) e = effect(x, y, s);
            MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, a.dest + o);
        }
}

// Test hook: the next relief runs behave as if the column wrap table could
// not be allocated.
void failReliefWrapTableForTests(bool on);

// Sums of the measurement at pixel (x, y) with the centre luminance l0.
struct ReliefSums {
    float sx = 0.0f, sy = 0.0f, ax = 0.0f, ay = 0.0f;
};

// The measurement of one pixel: rows ky of the window limited to the
// image (never wrapped), columns -half..half limited to the image or, in
// panorama mode, wrapped; d = l0 - plane; Sx += d * w[kx], Ax += |w[kx]|,
// row sum r += d; after each row Sy += r * w[ky], Ay += n * |w[ky]|.
inline ReliefSums reliefMeasure(const ReliefArgs& a, int x, int y, float l0) {
    const int w = a.sizex, h = a.sizey, ks = a.ks;
    const float* W = MP_SlopeWeights + KF_ST_RELIEF_CENTRE;
    const float* WA = MP_SlopeWeightsAbs + KF_ST_RELIEF_CENTRE;
    const int dy0 = std::max(-ks, -y), dy1 = std::min(ks, h - 1 - y);
    ReliefSums s;
    for (int ky = dy0; ky <= dy1; ++ky) {
        const int hw = a.half[KF_ST_RELIEF_CENTRE + ky];
        const float* row = a.plane + size_t(y + ky) * size_t(w);
        float r = 0.0f;
        int n;
        if (a.wrap) {
            const int32_t* col = a.wrap + w + x;
            for (int kx = -hw; kx <= hw; ++kx) {
                const float d = l0 - row[col[kx]];
                s.sx += d * W[kx];
                s.ax += WA[kx];
                r += d;
            }
            n = 2 * hw + 1;
        } else {
            const int kx0 = std::max(-hw, -x), kx1 = std::min(hw, w - 1 - x);
            for (int kx = kx0; kx <= kx1; ++kx) {
                const float d = l0 - row[x + kx];
                s.sx += d * W[kx];
                s.ax += WA[kx];
                r += d;
            }
            n = kx1 - kx0 + 1;
        }
        s.sy += r * W[ky];
        s.ay += float(n) * WA[ky];
    }
    return s;
}

// The normalised slopes: S * scale / A where A is above 0, else S.
inline void reliefNormalise(const ReliefArgs& a, const ReliefSums& s, float& sx, float& sy) {
    sx = s.ax > 0.0f ? s.sx * a.scale / s.ax : s.sx;
    sy = s.ay > 0.0f ? s.sy * a.scale / s.ay : s.sy;
}

// Rows of a fast worker whose centre luminance is the plane value: each row
// in three stretches, the columns whose window may reach an edge measured
// one by one, the columns between (no window reaches an edge) measured a
// run of columns at a time with the same order of sums, so both give the
// same values. pixel(x, y, l0, sx, sy) gets the normalised slopes.
template <class Pixel>
void reliefFastRows(const ReliefArgs& a, int y0, int y1, Pixel&& pixel) {
    const int w = a.sizex, h = a.sizey, ks = a.ks, reach = a.reach;
    const float* W = MP_SlopeWeights + KF_ST_RELIEF_CENTRE;
    const float* WA = MP_SlopeWeightsAbs + KF_ST_RELIEF_CENTRE;
    constexpr int kRun = 64;
    for (int y = y0; y < y1; ++y) {
        const float* centre = a.plane + size_t(y) * size_t(w);
        const int edge1 = std::min(reach, w);
        const int edge2 = std::max(reach, w - 1 - reach);
        auto one = [&](int x) {
            const float l0 = centre[x];
            float sx, sy;
            reliefNormalise(a, reliefMeasure(a, x, y, l0), sx, sy);
            pixel(x, y, l0, sx, sy);
        };
        for (int x = 0; x < edge1; ++x) one(x);
        // Weight sums of an interior pixel: the same for every column.
        const int dy0 = std::max(-ks, -y), dy1 = std::min(ks, h - 1 - y);
        if (reach < std::min(edge2, w)) {
            float ax = 0.0f, ay = 0.0f;
            for (int ky = dy0; ky <= dy1; ++ky) {
                const int hw = a.half[KF_ST_RELIEF_CENTRE + ky];
                for (int kx = -hw; kx <= hw; ++kx) ax += WA[kx];
                ay += float(2 * hw + 1) * WA[ky];
            }
            // Whole runs of kRun columns (a fixed count the compiler turns
            // into vector code); the few columns left go one by one.
            int xs = reach;
            for (; xs + kRun <= edge2; xs += kRun) {
                float sx[kRun], sy[kRun], r[kRun];
                const float* l0 = centre + xs;
                for (int i = 0; i < kRun; ++i) sx[i] = sy[i] = 0.0f;
                for (int ky = dy0; ky <= dy1; ++ky) {
                    const int hw = a.half[KF_ST_RELIEF_CENTRE + ky];
                    const float* row = a.plane + size_t(y + ky) * size_t(w) + size_t(xs);
                    for (int i = 0; i < kRun; ++i) r[i] = 0.0f;
                    for (int kx = -hw; kx <= hw; ++kx) {
                        const float wk = W[kx];
                        const float* p = row + kx;
                        for (int i = 0; i < kRun; ++i) {
                            const float d = l0[i] - p[i];
                            sx[i] += d * wk;
                            r[i] += d;
                        }
                    }
                    const float wy = W[ky];
                    for (int i = 0; i < kRun; ++i) sy[i] += r[i] * wy;
                }
                for (int i = 0; i < kRun; ++i) {
                    const float nx = ax > 0.0f ? sx[i] * a.scale / ax : sx[i];
                    const float ny = ay > 0.0f ? sy[i] * a.scale / ay : sy[i];
                    pixel(xs + i, y, l0[i], nx, ny);
                }
            }
            for (; xs < edge2; ++xs) one(xs);
        }
        for (int x = std::max(edge2, edge1); x < w; ++x) one(x);
    }
}

// Cosine of the angle between the relief normal (sx, sy, height) and the
// light: (sx * lx + sy * ly + height * lz) / (|(sx, sy, height)| * |L|).
inline float reliefCosine(const ReliefArgs& a, float sx, float sy) {
    return (sx * a.lx + sy * a.ly + a.lz) / (std::sqrt(sx * sx + sy * sy + 1.0f) * a.lnorm);
}

// Index of |c| into a 65,536-entry curve.
inline int reliefCurveIndex(float c) { return MP_TruncToRange(std::fabs(c) * 65535.0f, 0, 65535); }

}  // namespace kf::style
