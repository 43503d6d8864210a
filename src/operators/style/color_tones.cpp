// Colour tones: negative, sepia, one power curve per channel, a power curve
// followed by an S-curve per channel, the coupled channel balance and the
// pairwise channel exchange. Every pixel depends on its own source pixel
// only, so all six run in place as well.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_init.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::slider;
using kf::style::StyleArgs;

namespace {

constexpr float kLevel = 0.000015259022f;  // 1/65535 as the tone workers form it
constexpr int kReportEvery = 8;

struct ToneArgs : StyleArgs {
    float tint[3] = {1.0f, 1.0f, 1.0f};    // sepia tint factors
    int32_t fixedTint[3] = {16383, 16383, 16383};
    int32_t fixedLum[3] = {0, 0, 0};       // luminance weights x 16384
    float exponent[3] = {1.0f, 1.0f, 1.0f};  // sigmoid exponents
    float steep[3] = {1.0f, 1.0f, 1.0f};     // sigmoid steepnesses
    float mix[3] = {0.0f, 0.0f, 0.0f};       // exchange a, b, c
};

const ToneArgs& argsColorTones(const TaskFuncParams& job) { return *static_cast<const ToneArgs*>(job.args); }

// Fast rows: pixel(in, out) for every pixel of the job's rows.
template <class Pixel>
void fastRows(const TaskFuncParams& job, Pixel&& pixel) {
    const ToneArgs& a = argsColorTones(job);
    const size_t w3 = size_t(a.sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a.source + size_t(y) * w3;
        uint16_t* out = a.dest + size_t(y) * w3;
        for (size_t i = 0; i < w3; i += 3) pixel(in + i, out + i);
    }
}

// Shared entry steps: geometry, the record, the table pass (when given),
// then the band plan with the fast or the full worker.
int runTone(ToneArgs& a, int width, int height, uint16_t* source, uint16_t* destination, MP_Params* params,
            int layerRow, int geometryRow, MP_TaskFunc table, MP_TaskFunc fast, MP_TaskFunc full) {
    MP_calcGeometryPrepare(width, height, geometryRow, params);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.sizex = width;
    a.sizey = height;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.source = source;
    a.dest = destination;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    tmpl.extra = geometryRow;
    if (table) MP_MT_RunTablePass(table, tmpl);
    MP_RunBlockPass(kf::style::useFullWorker(params, layerRow) ? full : fast, tmpl, width, height, kReportEvery);
    return MP_SUCCESS;
}

// ---- sigmoid ----
struct SigmoidEnds {
    float s0[3], s1[3];
};
SigmoidEnds sigmoidEnds(const ToneArgs& a) {
    SigmoidEnds e;
    for (int c = 0; c < 3; ++c) {
        e.s0[c] = 1.0f / (std::exp(a.steep[c]) + 1.0f);
        e.s1[c] = 1.0f / (std::exp(-a.steep[c]) + 1.0f);
    }
    return e;
}
inline float sigmoid(const ToneArgs& a, const SigmoidEnds& e, int c, float x) {
    const float u = std::pow(x, a.exponent[c]);
    const float s = 1.0f / (std::exp(-(2.0f * u - 1.0f) * a.steep[c]) + 1.0f);
    return (s - e.s0[c]) / (e.s1[c] - e.s0[c]);
}

// ---- exchange ----
inline MP_Float3 exchange(const float (&m)[3], float r, float g, float b) {
    const float r1 = (1.0f - m[0]) * r + m[0] * g;
    const float g1 = (1.0f - m[0]) * g + m[0] * r;
    const float r2 = (1.0f - m[1]) * r1 + m[1] * b;
    const float b1 = (1.0f - m[1]) * b + m[1] * r1;
    const float g2 = (1.0f - m[2]) * g1 + m[2] * b1;
    const float b2 = (1.0f - m[2]) * b1 + m[2] * g1;
    return {r2, g2, b2};
}

// Channel power-curve exponent of a slider 0..1 (0.5 gives exactly 1).
inline float channelExponent(float v) { return (1.0f - v) * 1.99f + 0.005f; }

}  // namespace

// ---- workers ----

void MP_MT_ComposeNegative(TaskFuncParams job) {
    kf::style::fullPixels(job, job.extra, [](const uint16_t*, size_t, const MP_Float3& s) {
        return MP_Float3{1.0f - s.x, 1.0f - s.y, 1.0f - s.z};
    });
}
void MP_MT_InvertRows(TaskFuncParams job) {
    fastRows(job, [](const uint16_t* in, uint16_t* out) {
        out[0] = uint16_t(65535 - in[0]);
        out[1] = uint16_t(65535 - in[1]);
        out[2] = uint16_t(65535 - in[2]);
    });
}

void MP_MT_CalcSepiaCurveTable(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const float* q = a.knots[0];
    MP_cubicSplineTable(std::max(job.y0, 0), std::min(job.y1, 65536), MP_CurveTable, q[0], q[2], q[4], q[6], q[8],
                        q[10], q[1], q[3], q[5], q[7], q[9], q[11]);
}
void MP_MT_ComposeSepia(TaskFuncParams job) {
    const ToneArgs& a = argsColorTones(job);
    kf::style::fullPixels(job, job.extra, [&a](const uint16_t*, size_t, const MP_Float3& s) {
        const float l = s.x * a.lum[0] + s.y * a.lum[1] + s.z * a.lum[2];
        const float w = MP_CurveTable[kf::style::tableIndex(l * 65535.0f)];
        const float lw = l * w;
        return MP_Float3{(1.0f - w) * s.x + lw * a.tint[0], (1.0f - w) * s.y + lw * a.tint[1],
                         (1.0f - w) * s.z + lw * a.tint[2]};
    });
}
void MP_MT_TintSepiaFixed(TaskFuncParams job) {
    const ToneArgs& a = argsColorTones(job);
    const int64_t lr = a.fixedLum[0], lg = a.fixedLum[1], lb = a.fixedLum[2];
    fastRows(job, [&a, lr, lg, lb](const uint16_t* in, uint16_t* out) {
        // Weights that sum above 1 would index past the table: the top entry
        // stands in.
        const int64_t y = std::min<int64_t>((in[0] * lr + in[1] * lg + in[2] * lb) >> 14, 65535);
        const int64_t w = int64_t(MP_CurveTable[y] * 16384.0f);
        for (int c = 0; c < 3; ++c) {
            const int64_t v = ((((y * a.fixedTint[c]) >> 14) * w + (16384 - w) * int64_t(in[c])) >> 14);
            out[c] = uint16_t(std::clamp<int64_t>(v, 0, 65535));
        }
    });
}

void MP_MT_ComposeGammaColor(TaskFuncParams job) {
    kf::style::fullPixels(job, job.extra, [](const uint16_t* c, size_t, const MP_Float3&) {
        return MP_Float3{MP_CurveTable[c[0]], MP_GradationTable[c[1]], MP_ThirdCurveTable[c[2]]};
    });
}
void MP_MT_ApplyGammaTables(TaskFuncParams job) {
    fastRows(job, [](const uint16_t* in, uint16_t* out) {
        out[0] = MP_TruncToSample(MP_CurveTable[in[0]] * 65535.0f);
        out[1] = MP_TruncToSample(MP_GradationTable[in[1]] * 65535.0f);
        out[2] = MP_TruncToSample(MP_ThirdCurveTable[in[2]] * 65535.0f);
    });
}
// The balance applies the same three tables; its workers are the gamma
// workers under the names its callers know.
void MP_MT_ComposeColorBalance(TaskFuncParams job) { MP_MT_ComposeGammaColor(job); }
void MP_MT_ApplyColorBalanceTables(TaskFuncParams job) { MP_MT_ApplyGammaTables(job); }

void MP_MT_ComposeSigmoidColor(TaskFuncParams job) {
    const ToneArgs& a = argsColorTones(job);
    const SigmoidEnds e = sigmoidEnds(a);
    kf::style::fullPixels(job, job.extra, [&a, &e](const uint16_t*, size_t, const MP_Float3& s) {
        return MP_Float3{sigmoid(a, e, 0, s.x), sigmoid(a, e, 1, s.y), sigmoid(a, e, 2, s.z)};
    });
}
void MP_MT_ApplySigmoidColor(TaskFuncParams job) {
    const ToneArgs& a = argsColorTones(job);
    const SigmoidEnds e = sigmoidEnds(a);
    fastRows(job, [&a, &e](const uint16_t* in, uint16_t* out) {
        for (int c = 0; c < 3; ++c) out[c] = MP_TruncToSample(sigmoid(a, e, c, float(in[c]) * kLevel) * 65535.0f);
    });
}

void MP_MT_ComposeColorExchange(TaskFuncParams job) {
    const ToneArgs& a = argsColorTones(job);
    kf::style::fullPixels(job, job.extra, [&a](const uint16_t*, size_t, const MP_Float3& s) {
        return exchange(a.mix, s.x, s.y, s.z);
    });
}
void MP_MT_ExchangeChannels(TaskFuncParams job) {
    const ToneArgs& a = argsColorTones(job);
    fastRows(job, [&a](const uint16_t* in, uint16_t* out) {
        const MP_Float3 e = exchange(a.mix, float(in[0]), float(in[1]), float(in[2]));
        out[0] = MP_TruncToSample(e.x);
        out[1] = MP_TruncToSample(e.y);
        out[2] = MP_TruncToSample(e.z);
    });
}

// ---- entries ----

KF_OPERATOR_ENTRY(MP_calcPixelNegative) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    ToneArgs a;
    return runTone(a, int(width), int(height), source, destination, params, KF_ST_NEGATIVE_LAYER_ROW,
                   KF_ST_NEGATIVE_GEOMETRY_ROW, nullptr, MP_MT_InvertRows, MP_MT_ComposeNegative);
}

// Row 0: the strength curve over luminance (six knots); p[1][2..4]: the
// tint colour; layer row 2, geometry row 3.
KF_OPERATOR_ENTRY(MP_calcPixelSepia) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    ToneArgs a;
    for (int i = 0; i < 12; ++i) a.knots[0][i] = slider(params, 0, i);
    const float cr = slider(params, 1, 2), cg = slider(params, 1, 3), cb = slider(params, 1, 4);
    const float m = ((cg + cr) + cb) / 3.0f;
    a.tint[0] = cr - m + 1.0f;
    a.tint[1] = cg - m + 1.0f;
    a.tint[2] = cb - m + 1.0f;
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    for (int c = 0; c < 3; ++c) {
        a.fixedTint[c] = MP_TruncToInt(a.tint[c] * 16383.0f);
        a.fixedLum[c] = MP_TruncToRange(a.lum[c] * 16384.0f, 0, 16384);
    }
    return runTone(a, int(width), int(height), source, destination, params, KF_ST_SEPIA_LAYER_ROW,
                   KF_ST_SEPIA_GEOMETRY_ROW, MP_MT_CalcSepiaCurveTable, MP_MT_TintSepiaFixed, MP_MT_ComposeSepia);
}

// p[0][0], p[1][0], p[2][0]: red, green and blue (0.5 neutral); layer row
// 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelGammaColor) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    ToneArgs a;
    for (int c = 0; c < 3; ++c) a.powers[c] = channelExponent(slider(params, c, 0));
    return runTone(a, int(width), int(height), source, destination, params, KF_ST_GAMMACOLOR_LAYER_ROW,
                   KF_ST_GAMMACOLOR_GEOMETRY_ROW, MP_MT_CalcPowerTables3, MP_MT_ApplyGammaTables,
                   MP_MT_ComposeGammaColor);
}

// Per channel an exponent slider and a steepness slider (rows 0/1, 2/3,
// 4/5); layer row 6, geometry row 7. The sliders are read within 0..1, so
// the steepness is 1 .. 4 and the curve's two ends never meet.
KF_OPERATOR_ENTRY(MP_calcPixelSigmoidColor) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    ToneArgs a;
    for (int c = 0; c < 3; ++c) {
        a.exponent[c] = (1.0f - slider(params, 2 * c, 0)) + 0.5f;
        a.steep[c] = slider(params, 2 * c + 1, 0) * 3.0f + 1.0f;
    }
    return runTone(a, int(width), int(height), source, destination, params, KF_ST_SIGMOID_LAYER_ROW,
                   KF_ST_SIGMOID_GEOMETRY_ROW, nullptr, MP_MT_ApplySigmoidColor, MP_MT_ComposeSigmoidColor);
}

void MP_ColorBalanceExponents(float red, float green, float blue, float* exponents) {
    const float gr = channelExponent(red), gg = channelExponent(green), gb = channelExponent(blue);
    const float dr = std::fabs(1.0f - gr), dg = std::fabs(1.0f - gg), db = std::fabs(1.0f - gb);
    exponents[0] = std::clamp(gr - (dg - db) * 0.5f, 0.0f, 4.0f);
    exponents[1] = std::clamp(gg - (dr - db) * 0.5f, 0.0f, 4.0f);
    exponents[2] = std::clamp(gb - (dr - dg) * 0.5f, 0.0f, 4.0f);
}

// p[0][0], p[1][0], p[2][0]: red, green and blue balance (0.5 neutral);
// layer row 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelColorBalance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    ToneArgs a;
    MP_ColorBalanceExponents(slider(params, 0, 0), slider(params, 1, 0), slider(params, 2, 0), a.powers);
    return runTone(a, int(width), int(height), source, destination, params, KF_ST_BALANCE_LAYER_ROW,
                   KF_ST_BALANCE_GEOMETRY_ROW, MP_MT_CalcPowerTables3, MP_MT_ApplyColorBalanceTables,
                   MP_MT_ComposeColorBalance);
}

// p[0][0] red-green, p[1][0] red-blue, p[2][0] green-blue exchange; layer
// row 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelColorExchange) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    ToneArgs a;
    for (int c = 0; c < 3; ++c) a.mix[c] = slider(params, c, 0);
    return runTone(a, int(width), int(height), source, destination, params, KF_ST_BALANCE_LAYER_ROW,
                   KF_ST_BALANCE_GEOMETRY_ROW, nullptr, MP_MT_ExchangeChannels, MP_MT_ComposeColorExchange);
}
