// Single-pass colour corrections and film looks: a light wash towards white
// dosed over luminance (tint), red-eye removal, white balance by a target
// colour that should have been neutral, the bleach-bypass look and the
// key-colour looks that keep (or drop) the colours near a key colour and
// turn the rest into grey. Pixel by pixel, in place.
#include <cmath>

#include "core/mp_init.h"  // MP_CurveTable
#include "core/optables.h"  // MP_GradationTable
#include "core/splines.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/denoise/denoise_small.h"  // MP_DeNoiseFillGradation, MP_MT_CalcGradationTable1

namespace kf::color {

namespace {

struct LookArgs : ColorArgs {
    float s = 0.0f;                                     // tint / bleach strength
    float gain[3] = {1.0f, 1.0f, 1.0f};                 // white balance gains
    float key[3] = {0.57735f, 0.57735f, 0.57735f};      // key colour, unit length
    float curve[6] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}; // S-curve y at x = 0, 0.2 .. 1
    float logPower = 3.0f;
    float logScale = 1.0f;
    int32_t w14[3] = {0, 0, 0};  // 14-bit luminance weights
};

inline uint16_t level16(float v) { return uint16_t(v > 0.0f ? (v < 65535.0f ? v : 65535.0f) : 0.0f); }

// ---- tint ----
void tintFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    fastPixels(job, [a](const uint16_t* px, uint16_t* out) {
        int32_t idx = (int32_t(px[0]) * a->w14[0] + int32_t(px[1]) * a->w14[1] + int32_t(px[2]) * a->w14[2]) >> 14;
        const float v = MP_GradationTable[std::clamp(idx, 0, 65535)];
        const float keep = (1.0f - a->s) * v + (1.0f - v);
        const float lift = v * a->s * 65535.0f;
        for (int c = 0; c < 3; ++c) out[c] = level16(float(px[c]) * keep + lift);
    });
}
void tintFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3 c, const uint16_t*) {
        const float v = MP_GradationTable[clampedIndex(p->lumr * c.x + p->lumg * c.y + p->lumb * c.z)];
        const float sv = a->s * v;
        return MP_Float3{c.x + sv * (1.0f - c.x), c.y + sv * (1.0f - c.y), c.z + sv * (1.0f - c.z)};
    });
}

// ---- red eyes: the record's k is the threshold T ----
inline float redEyesRed(float T, float r, float g, float b, float floor) {
    const float mean = (g + b) * 0.5f;
    const float ratio = r / (mean > 0.0f ? mean : floor);
    if (!(ratio > T)) return r;
    const float t = std::min((ratio - T) * 0.75f, 1.0f);
    return (1.0f - t) * r + t * mean;
}
void redEyesFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    fastPixels(job, [a](const uint16_t* px, uint16_t* out) {
        const uint16_t g = px[1], b = px[2];
        out[0] = level16(redEyesRed(a->k, float(px[0]), float(g), float(b), 0.001f));
        out[1] = g;
        out[2] = b;
    });
}
void redEyesFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    fullRows(job, [a](MP_Float3 c, const uint16_t*) {
        return MP_Float3{redEyesRed(a->k, c.x, c.y, c.z, 0.001f), c.y, c.z};
    });
}

// ---- white balance ----
void whitebalanceFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const float* k = a->gain;
    fastPixels(job, [k](const uint16_t* px, uint16_t* out) {
        for (int c = 0; c < 3; ++c) out[c] = truncLevel(float(px[c]) * MP_SAMPLE_TO_FLOAT * k[c]);
    });
}
void whitebalanceFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const float* k = a->gain;
    fullRows(job, [k](MP_Float3 c, const uint16_t*) { return MP_Float3{c.x * k[0], c.y * k[1], c.z * k[2]}; });
}

// ---- bleach bypass ----
// MP_CurveTable: gain of the S-curve (spline / x); MP_GradationTable: the
// mask curve of row 2.
void bleachTables(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const float* y = a->curve;
    MP_cubicSplineTable(job.y0, job.y1, MP_CurveTable, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, y[0], y[1], y[2], y[3],
                        y[4], y[5]);
    for (int i = job.y0; i < job.y1; ++i) MP_CurveTable[i] /= float(std::max(i, 1)) * KF_CO_LEVEL;
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_GradationTable, job.params, 2);
}

// On the scale `one` (1 or 65535); i is the luminance index.
inline void bleachPixel(const LookArgs& a, const MP_Params* p, float one, const float c[3], int i, float out[3]) {
    const float gain = MP_CurveTable[i];
    float cc[3];
    for (int k = 0; k < 3; ++k) cc[k] = std::min(gain * c[k], one);
    const float L = p->lumr * cc[0] + p->lumg * cc[1] + p->lumb * cc[2];
    const float E = MP_GradationTable[i];
    for (int k = 0; k < 3; ++k) out[k] = (1.0f - E) * c[k] + E * (cc[k] * (1.0f - a.s) + L * a.s);
}
void bleachFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const MP_Params* p = job.params;
    fastPixels(job, [a, p](const uint16_t* px, uint16_t* out) {
        const float c[3] = {float(px[0]), float(px[1]), float(px[2])};
        // The index is formed as the full worker forms it: the gain curve is
        // steep in the shadows, where one entry more or less shows.
        const MP_Float3 f = readPixel(px);
        const int i = clampedIndex(p->lumr * f.x + p->lumg * f.y + p->lumb * f.z);
        float r[3];
        bleachPixel(*a, p, 65535.0f, c, i, r);
        for (int k = 0; k < 3; ++k) out[k] = level16(r[k]);
    });
}
void bleachFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3 o, const uint16_t*) {
        const float c[3] = {o.x, o.y, o.z};
        float r[3];
        bleachPixel(*a, p, 1.0f, c, clampedIndex(p->lumr * o.x + p->lumg * o.y + p->lumb * o.z), r);
        return MP_Float3{r[0], r[1], r[2]};
    });
}

// ---- key-colour looks ----
// MP_CurveTable: grey tone curve of row 0; MP_GradationTable: log2(1 + x)
// to the power 3.
void sinCityTables(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_CurveTable, job.params, 0);
    for (int i = job.y0; i < job.y1; ++i)
        MP_GradationTable[i] = std::pow(std::log(1.0f + float(i) * KF_CO_LEVEL), a->logPower) * a->logScale;
}

// The boosted colour c*, the grey level q and the distance d from the key.
inline void keyAnalysis(const LookArgs& a, const MP_Params* p, const MP_Float3& c, MP_Float3& boosted, float& q,
                        float& d) {
    const float nx = c.x + 0.001f, ny = c.y + 0.001f, nz = c.z + 0.001f;
    const float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
    d = (std::fabs(nx * inv - a.key[0]) + std::fabs(ny * inv - a.key[1]) + std::fabs(nz * inv - a.key[2])) * 0.333333f;
    const float tr = MP_GradationTable[clampedIndex(c.x)];
    const float tg = MP_GradationTable[clampedIndex(c.y)];
    const float tb = MP_GradationTable[clampedIndex(c.z)];
    const float sum = tr + tg + tb;
    const float M = sum > 0.0f ? (c.x + c.y + c.z) / sum : 1.0f;
    boosted = {std::min(tr * M, 1.0f), std::min(tg * M, 1.0f), std::min(tb * M, 1.0f)};
    q = MP_CurveTable[clampedIndex(p->lumr * c.x + p->lumg * c.y + p->lumb * c.z)];
}
inline MP_Float3 mixGrey(const MP_Float3& colour, float keep, float q) {
    return {keep * colour.x + (1.0f - keep) * q, keep * colour.y + (1.0f - keep) * q,
            keep * colour.z + (1.0f - keep) * q};
}
inline MP_Float3 sinCity(const LookArgs& a, const MP_Params* p, const MP_Float3& c) {
    MP_Float3 b;
    float q, d;
    keyAnalysis(a, p, c, b, q, d);
    const float F = std::pow(std::max(1.0f - d, 0.0f), 8.0f);
    return mixGrey(b, F, q);
}
inline MP_Float3 invSinCity(const LookArgs& a, const MP_Params* p, const MP_Float3& c) {
    MP_Float3 b;
    float q, d;
    keyAnalysis(a, p, c, b, q, d);
    const float K = std::max(1.2f * d - 0.2f, 0.0f);
    const float Q = std::pow(std::max(1.0f - K, 0.0f), 4.0f);
    return mixGrey(b, 1.0f - Q, q);
}

template <MP_Float3 (*Effect)(const LookArgs&, const MP_Params*, const MP_Float3&)>
void keyFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const MP_Params* p = job.params;
    fastPixels(job, [a, p](const uint16_t* px, uint16_t* out) {
        const MP_Float3 e = Effect(*a, p, readPixel(px));
        out[0] = truncLevel(e.x);
        out[1] = truncLevel(e.y);
        out[2] = truncLevel(e.z);
    });
}
template <MP_Float3 (*Effect)(const LookArgs&, const MP_Params*, const MP_Float3&)>
void keyFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const LookArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3 c, const uint16_t*) { return Effect(*a, p, c); });
}

bool runnableTintLooks(const uint16_t* s, const uint16_t* d, const MP_Params* p, unsigned w, unsigned h) {
    return s && d && p && w != 0 && h != 0;
}

int finish(LookArgs& a, int layerRow, int geometryRow, int period, unsigned width, unsigned height, uint16_t* source,
           uint16_t* destination, MP_Params* params, MP_TaskFunc fast, MP_TaskFunc full) {
    return runImagePass(a, params, int(width), int(height), source, destination, geometryRow, layerRow, period,
                        fast, full);
}

// The key-colour looks share their tables and entry.
int runKeyLook(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
               MP_TaskFunc fast, MP_TaskFunc full) {
    if (!runnableTintLooks(source, destination, params, width, height)) return MP_SUCCESS;
    LookArgs a;
    float k[3] = {params->p[1][2] + 0.001f, params->p[1][3] + 0.001f, params->p[1][4] + 0.001f};
    const float len = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    if (len > 0.0f && std::isfinite(len))
        for (int c = 0; c < 3; ++c) a.key[c] = k[c] / len;
    a.logPower = 3.0f;
    a.logScale = float(1.0 / std::pow(std::log(2.0), 3.0));
    MP_calcGeometryPrepare(int(width), int(height), KF_CO_SINCITY_GEOMETRY_ROW, params);
    runTablePass(sinCityTables, a, params);
    return finish(a, KF_CO_SINCITY_LAYER_ROW, KF_CO_SINCITY_GEOMETRY_ROW, 8, width, height, source, destination, params,
                  fast, full);
}

}  // namespace

}  // namespace kf::color

using namespace kf::color;

// p[0][0]: strength, row 1 the amount over luminance; layer row 2,
// geometry row 3. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelColorTint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnableTintLooks(source, destination, params, width, height)) return MP_SUCCESS;
    LookArgs a;
    a.s = params->p[0][0];
    a.w14[0] = int32_t(params->lumr * 16384.0f);
    a.w14[1] = int32_t(params->lumg * 16384.0f);
    a.w14[2] = int32_t(params->lumb * 16384.0f);
    MP_calcGeometryPrepare(int(width), int(height), KF_CO_TINT_GEOMETRY_ROW, params);
    runTablePass(MP_MT_CalcGradationTable1, a, params);
    return finish(a, KF_CO_TINT_LAYER_ROW, KF_CO_TINT_GEOMETRY_ROW, 8, width, height, source, destination, params,
                  tintFastRows, tintFullRows);
}

// p[0][0]: strength (threshold (1 - p) * 5 on red over the green-blue
// mean); layer row 1, geometry row 2. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelRedEyes) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnableTintLooks(source, destination, params, width, height)) return MP_SUCCESS;
    LookArgs a;
    a.k = (1.0f - params->p[0][0]) * 5.0f;
    MP_calcGeometryPrepare(int(width), int(height), KF_CO_REDEYES_GEOMETRY_ROW, params);
    return finish(a, KF_CO_REDEYES_LAYER_ROW, KF_CO_REDEYES_GEOMETRY_ROW, 8, width, height, source, destination, params,
                  redEyesFastRows, redEyesFullRows);
}

void MP_WhitebalanceGains(float tr, float tg, float tb, float* gains) {
    const float m = (tr + tg + tb) / 3.0f;
    const float t[3] = {tr, tg, tb};
    for (int c = 0; c < 3; ++c) gains[c] = (m + 1.0f - t[c]) * (m + 1.0f - t[c]);
}

// p[0][2..4]: the colour that should be neutral; layer row 1, geometry
// row 2. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelWhitebalance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnableTintLooks(source, destination, params, width, height)) return MP_SUCCESS;
    LookArgs a;
    // Both workers use the same gains: dividing by 3 (not multiplying by
    // 0.33333) keeps a grey target exactly neutral in either.
    MP_WhitebalanceGains(params->p[0][2], params->p[0][3], params->p[0][4], a.gain);
    MP_calcGeometryPrepare(int(width), int(height), KF_CO_WHITEBALANCE_GEOMETRY_ROW, params);
    return finish(a, KF_CO_WHITEBALANCE_LAYER_ROW, KF_CO_WHITEBALANCE_GEOMETRY_ROW, 8, width, height, source,
                  destination, params, whitebalanceFastRows, whitebalanceFullRows);
}

// p[0][0]: contrast of the S-curve, p[1][0]: bleach, row 2 the mask over
// luminance; layer row 3, geometry row 4. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelBleachBypass) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnableTintLooks(source, destination, params, width, height)) return MP_SUCCESS;
    LookArgs a;
    const float e = 1.0f + params->p[0][0];
    const float y2 = std::pow(0.2f, e), y4 = std::pow(0.4f, e);
    const float curve[6] = {0.0f, y2, y4, 1.0f - y4, 1.0f - y2, 1.0f};
    std::copy(curve, curve + 6, a.curve);
    a.s = params->p[1][0];
    MP_calcGeometryPrepare(int(width), int(height), KF_CO_BLEACH_GEOMETRY_ROW, params);
    runTablePass(bleachTables, a, params);
    return finish(a, KF_CO_BLEACH_LAYER_ROW, KF_CO_BLEACH_GEOMETRY_ROW, 4, width, height, source, destination, params,
                  bleachFastRows, bleachFullRows);
}

// Row 0: grey tone curve, p[1][2..4]: key colour; layer row 2, geometry
// row 3. Colours near the key keep (boosted) colour, the rest turn grey.
KF_OPERATOR_ENTRY(MP_calcPixelSinCity) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runKeyLook(width, height, source, destination, params, keyFastRows<sinCity>, keyFullRows<sinCity>);
}

// As SinCity the other way round: colours near the key turn grey.
KF_OPERATOR_ENTRY(MP_calcPixelInvSinCity) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runKeyLook(width, height, source, destination, params, keyFastRows<invSinCity>, keyFullRows<invSinCity>);
}
