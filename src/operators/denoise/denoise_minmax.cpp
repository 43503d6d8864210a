/*
 * Smooths noise by scaling each pixel's three channels with one factor, which pulls its luminance
 * towards the mean of its 3x3 neighbourhood, less so the wider the gap between the neighbourhood's
 * largest and smallest luminance. The entry first fills a 16-bit luminance plane, then the setup
 * derives the strength and fills the two global tables, and last the row workers read plane,
 * tables and source. Neighbours come from the plane alone, so results go straight to the
 * destination. The fast path splits a row into a widened inner span and two border columns; the
 * full path adds geometry, blend type and opacity.
 */
#include "operators/denoise/denoise_minmax.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/simd_dispatch.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/dispatcher.h"

// Here y0 and y1 are table indices, not image rows. Both tables are indexed by a pixel's 16-bit
// luminance.
void MP_MT_CalcGradationInverseTable1(TaskFuncParams job) {
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_GradationTable, job.params, 1);
    // Holds one ninth of the reciprocal luminance, so a neighbourhood sum times the entry is mean
    // / centre: a sum of 9900 around a centre of 1000 gives 1.1. The 0.001 keeps entry 0 finite.
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_CurveTable[i] = 0.111111f / (float(i) + 0.001f);
}

namespace {

// By value, so the widened clones inline them (std::min takes references).
inline int minOfDenoiseMinmax(int a, int b) { return b < a ? b : a; }
inline int maxOfDenoiseMinmax(int a, int b) { return a < b ? b : a; }

// The fast worker's pixels between the first and the last column, where the
// neighbours x - 1 and x + 1 need no clamping or wrapping. The scalar steps
// in the same order, with both branches turned into selects so the loop
// widens; every lane computes what the per-pixel path computes.
template <bool Direct>
KF_SIMD_CLONES_NO_TRAPS void minMaxFastSpan(const uint16_t* __restrict up, const uint16_t* __restrict mid,
                                            const uint16_t* __restrict down, const uint16_t* __restrict in,
                                            uint16_t* __restrict out, int x0, int x1, float f, float G, float b,
                                            float b1, const float* __restrict curve,
                                            const float* __restrict gradation) {
    for (int x = x0; x < x1; ++x) {
        const int L0 = mid[x];
        const int u0 = up[x - 1], u1 = up[x], u2 = up[x + 1];
        const int m0 = mid[x - 1], m2 = mid[x + 1];
        const int d0 = down[x - 1], d1 = down[x], d2 = down[x + 1];
        const int M = maxOfDenoiseMinmax(maxOfDenoiseMinmax(maxOfDenoiseMinmax(u0, u1), maxOfDenoiseMinmax(u2, maxOfDenoiseMinmax(m0, L0))), maxOfDenoiseMinmax(maxOfDenoiseMinmax(m2, d0), maxOfDenoiseMinmax(d1, d2)));
        const int m = minOfDenoiseMinmax(minOfDenoiseMinmax(minOfDenoiseMinmax(u0, u1), minOfDenoiseMinmax(u2, minOfDenoiseMinmax(m0, L0))), minOfDenoiseMinmax(minOfDenoiseMinmax(m2, d0), minOfDenoiseMinmax(d1, d2)));
        // At most 9 * 65535 = 589815, which fits an int and converts to float exactly.
        const int Q = u0 + u1 + u2 + (m0 + L0 + m2) + (d0 + d1 + d2);
        const float y = float(M - m) * f * G;
        const float Y = y < 1.0f ? y : 1.0f;  // std::min(1.0f, y), NaN included
        // The two forms multiply and divide in a different order, so they may differ in the last
        // bits; the per-pixel path has to use the same form, or border columns would round
        // differently from the span.
        const float ratio = Direct ? float(Q) * 0.111111f / (float(L0) + 0.001f) : float(Q) * curve[L0];
        const float Fv = b1 + (ratio * (1.0f - Y) + Y) * b;
        // Fv is computed for every lane and dropped for black centres and flat neighbourhoods,
        // matching the two ifs of the per-pixel path.
        const float F = (L0 != 0 && M != m) ? Fv : 1.0f;
        const float g = gradation[L0];
        const float k = g * F + (1.0f - g);
        for (int c = 0; c < 3; ++c) {
            const float v = float(in[size_t(x) * 3 + size_t(c)]) * k;
            // The sample truncation, written as selects: NaN and values at
            // or below zero give 0, values from 65535 on give 65535.
            const float t = v > 0.0f ? (65535.0f < v ? 65535.0f : v) : 0.0f;
            out[size_t(x) * 3 + size_t(c)] = uint16_t(int(t));
        }
    }
}

// One row of the result into `out` from the plane rows y - 1, y, y + 1 (held
// to the image); the args' plane and dest are not used.
template <bool Full>
void minMaxRow(const MP_DeNoiseMinMaxArgs& a, const MP_Params* params, int y, const uint16_t* const prow[3],
               uint16_t* out) {
    const int w = a.width;
    const int h = a.height;
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const bool geometry = Full && params && params->geometry_needed != 0;
    const float f = MP_SAMPLE_TO_FLOAT;
    const float s = a.strength;
    // Contrast gain: 11 at strength 0, falling to about 1.39 at 0.99. Contrast times G reaching 1
    // means full protection, so a weak setting already leaves modest edges alone, while 0.99 still
    // smooths up to about 72% of the full range.
    const float G = 1.0f + 10.0f * (1.0f - s * s * s * s);
    // Share of the correction that is applied; strength 0 gives b = 0 and so F = 1, the unchanged
    // pixel.
    const float b = std::pow(s, 0.25f);
    const float b1 = 1.0f - b;

    const uint16_t* in = a.source + size_t(y) * size_t(w) * 3;
    // The fast worker runs the inner columns as one widened span and
    // only the two border columns through the per-pixel path.
    const bool span = !Full && w >= 3;
    if (span) {
        if (a.directRatio)
            minMaxFastSpan<true>(prow[0], prow[1], prow[2], in, out, 1, w - 1, f, G, b, b1, MP_CurveTable,
                                 MP_GradationTable);
        else
            minMaxFastSpan<false>(prow[0], prow[1], prow[2], in, out, 1, w - 1, f, G, b, b1, MP_CurveTable,
                                  MP_GradationTable);
    }
    // With the span active x goes 0, w - 1, w, so just the border columns run here; otherwise
    // every column does.
    for (int x = 0; x < w; x = (span && x == 0) ? w - 1 : x + 1) {
        const int L0 = prow[1][x];
        float F = 1.0f;
        // A black centre keeps F = 1, since its ratio would divide by 0.001 alone.
        if (L0 != 0) {
            const int xl = MP_DeNoiseEdgeColumn(x - 1, w, panorama);
            const int xr = MP_DeNoiseEdgeColumn(x + 1, w, panorama);
            int M = 0, m = 65535, Q = 0;
            for (int k = 0; k < 3; ++k) {
                const int v0 = prow[k][xl], v1 = prow[k][x], v2 = prow[k][xr];
                M = std::max({M, v0, v1, v2});
                m = std::min({m, v0, v1, v2});
                Q += v0 + v1 + v2;
            }
            // A flat neighbourhood must skip the formula: 9 * 0.111111 is slightly below 1, and
            // truncation could then lower a sample by one, 1000 to 999.
            if (M != m) {
                const float Y = std::min(1.0f, float(M - m) * f * G);
                const float ratio = a.directRatio ? float(Q) * 0.111111f / (float(L0) + 0.001f)
                                                  : float(Q) * MP_CurveTable[L0];
                // Equals 1 + b * (ratio - 1) * (1 - Y). With b = 0.955, ratio 1.1 and Y = 0.189, F
                // is about 1.077, so a sample of 1000 becomes about 1077 at full gradation weight.
                // Y = 1 gives F = 1.
                F = b1 + (ratio * (1.0f - Y) + Y) * b;
            }
        }
        const float g = MP_GradationTable[L0];
        const uint16_t* c = in + size_t(x) * 3;
        uint16_t* o = out + size_t(x) * 3;
        if constexpr (!Full) {
            const float k = g * F + (1.0f - g);
            o[0] = MP_TruncToSample(float(c[0]) * k);
            o[1] = MP_TruncToSample(float(c[1]) * k);
            o[2] = MP_TruncToSample(float(c[2]) * k);
        } else {
            const MP_Float3 src{float(c[0]) * f, float(c[1]) * f, float(c[2]) * f};
            const float gm = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a.geometryRow, params) : 1.0f;
            // The same gradation mix as the fast path, but in 0..1 floats and left unrounded for
            // the layer step.
            const MP_Float3 e{(1.0f - g) * src.x + g * (F * src.x), (1.0f - g) * src.y + g * (F * src.y),
                              (1.0f - g) * src.z + g * (F * src.z)};
            MP_FinalLayerStep(src, e, gm, a.blendtype, a.opacity, o);
        }
    }
}

template <bool Full>
void minMaxWorker(TaskFuncParams job) {
    const MP_DeNoiseMinMaxArgs& a = *static_cast<const MP_DeNoiseMinMaxArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        // Rows above and below are held to the image, so row 0 counts itself twice and the sum
        // still has nine samples.
        const uint16_t* prow[3] = {a.plane + size_t(std::max(y - 1, 0)) * w, a.plane + size_t(y) * w,
                                   a.plane + size_t(std::min(y + 1, a.height - 1)) * w};
        minMaxRow<Full>(a, job.params, y, prow, a.dest + size_t(y) * w * 3);
    }
}

}  // namespace

void MP_MT_DeNoiseMinMaxFast(TaskFuncParams job) { minMaxWorker<false>(job); }
void MP_MT_DeNoiseMinMaxFull(TaskFuncParams job) { minMaxWorker<true>(job); }
// Computes one row from plane rows the caller supplies. MP_DeNoiseMinMaxSetup must have run first,
// because the row reads the global tables. Params are passed as null, which works because the fast
// path never dereferences them.
void MP_DeNoiseMinMaxFastRow(const MP_DeNoiseMinMaxArgs& a, int y, const uint16_t* const planeRows[3],
                             uint16_t* out) {
    minMaxRow<false>(a, nullptr, y, planeRows, out);
}

// Builds the arguments and fills both tables from params, so it has to come before any row is
// computed. The returned struct merely points at the caller's source, dest and plane, which must
// outlive its use.
MP_DeNoiseMinMaxArgs MP_DeNoiseMinMaxSetup(int width, int height, const uint16_t* source, uint16_t* dest,
                                           const uint16_t* plane, MP_Params* params) {
    // A negative strength from a preset would make the fourth root NaN.
    const float p = std::max(params->p[0][0], 0.0f);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_DN_MINMAX_LAYER_ROW);
    MP_DeNoiseMinMaxArgs a{};
    a.width = width;
    a.height = height;
    a.source = source;
    a.dest = dest;
    a.plane = plane;
    // The fourth root makes s^4 in the row code proportional to the setting: 0.5 gives s = 0.83, G
    // = 6.2 and b = 0.955.
    a.strength = 0.99f * std::pow(p, 0.25f);
    a.directRatio = false;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.geometryRow = KF_DN_MINMAX_GEOMETRY_ROW;
    TaskFuncParams tmpl;
    tmpl.params = params;
    MP_MT_RunTablePass(MP_MT_CalcGradationInverseTable1, tmpl);
    return a;
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseMinMax) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);

    // One luminance sample per pixel; on failure the destination has not been written.
    auto* plane = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(width) * size_t(height) * sizeof(uint16_t)));
    if (!plane) return MP_OUTOFMEMORY;

    MP_calcGeometryPrepare(w, h, KF_DN_MINMAX_GEOMETRY_ROW, params);
    MP_MT_RunLuminancePlane(w, h, source, plane, params);
    MP_DeNoiseMinMaxArgs a = MP_DeNoiseMinMaxSetup(w, h, source, destination, plane, params);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const bool full = MP_UseFullWorker(params, KF_DN_MINMAX_LAYER_ROW);
    MP_RunBlockPass(full ? MP_MT_DeNoiseMinMaxFull : MP_MT_DeNoiseMinMaxFast, tmpl, w, h, 8);
    return MP_SUCCESS;
}
