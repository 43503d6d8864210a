// Exposure operators: a synthetic exposure (luminance-dependent gain plus a
// lift or a cut) and a re-exposure from one exposure value to another (one
// power curve for every channel). Both work pixel by pixel, so they run in
// place; the image stacking and the exposure model rely on that. Neither has
// layer settings or geometry. Their OpenCL twins (exposure.cl) evaluate the
// same formulas per pixel without tables.
#include <cmath>

#include "core/mp_init.h"  // MP_CurveTable
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/heap_block.h"

namespace kf::color {

namespace {

// ---- synthetic exposure ----
// MP_CurveTable[i] = (i/65535)^(k - 1); the record's k is that exponent.
void syntheticTable(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const float e = a->k - 1.0f;
    for (int i = job.y0; i < job.y1; ++i) MP_CurveTable[i] = std::pow(float(i) * KF_CO_LEVEL, e);
}

// Gain of a pixel: the table at its luminance (plus the offset that keeps
// the index at 65 or above).
inline float syntheticGain(const MP_Params* p, float r, float g, float b) {
    const float lum = r * p->lumr + g * p->lumg + b * p->lumb + KF_CO_SYNTH_LUM_OFFSET;
    const float scaled = lum * 65535.0f;
    const int index = scaled > 0.0f ? (scaled < 65535.0f ? int(scaled) : 65535) : 0;
    return MP_CurveTable[index];
}

// a: the lift (brighten) or cut (darken) fraction; the record's `channel`
// is 1 for brighten.
void syntheticRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    const bool brighten = a->channel == 1;
    const float lift = a->a * KF_CO_SYNTH_LIFT;
    const float cut = a->a * KF_CO_SYNTH_CUT;
    const size_t w = size_t(a->sizex);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a->source + size_t(y) * w * 3;
        uint16_t* out = a->dest + size_t(y) * w * 3;
        for (size_t x = 0; x < w * 3; x += 3) {
            const MP_Float3 c = readPixel(src + x);
            const float f = syntheticGain(p, c.x, c.y, c.z);
            float r, g, b;
            if (brighten) {
                r = std::min(f * c.x + lift, 1.0f);
                g = std::min(f * c.y + lift, 1.0f);
                b = std::min(f * c.z + lift, 1.0f);
            } else {
                r = std::max(f * c.x - cut, 0.0f);
                g = std::max(f * c.y - cut, 0.0f);
                b = std::max(f * c.z - cut, 0.0f);
            }
            out[x] = toLevel(r);
            out[x + 1] = toLevel(g);
            out[x + 2] = toLevel(b);
        }
    }
}

// ---- re-exposure ----
// levels[i] = (i/65535)^e as a level; the record's k is e.
void reexposeTable(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i) a->levels[i] = toLevel(std::pow(float(i) * KF_CO_LEVEL, a->k));
}

void reexposeRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const uint16_t* t = a->levels;
    const size_t w3 = size_t(a->sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a->source + size_t(y) * w3;
        uint16_t* out = a->dest + size_t(y) * w3;
        for (size_t i = 0; i < w3; ++i) out[i] = t[src[i]];
    }
}

}  // namespace

// Channel exponent of a re-exposure from exposure value `from` to `to`
// (both 0..1): (1.5 - to)^1.3 / (1.5 - from)^1.3, as the kernel forms it.
float reexposeExponent(float from, float to) {
    const float oldev = (1.0f - clamp01(from)) + 0.5f;
    const float newev = (1.0f - clamp01(to)) + 0.5f;
    const float inv = 1.0f / std::pow(oldev, KF_CO_REEXPOSE_POWER);
    return std::pow(newev, KF_CO_REEXPOSE_POWER) * inv;
}

}  // namespace kf::color

using namespace kf::color;

// p[0][0]: exposure shift, 0.5 unchanged, above brightens (lift up to 0.5),
// below darkens (cut up to 0.125). Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelSyntheticExposePicture) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const float p = clamp01(params->p[0][0]);
    ColorArgs a;
    if (p > 0.5f) {
        a.a = (p - 0.5f) * 2.0f;
        a.k = 1.0f / (1.0f + 2.0f * a.a);
        a.channel = 1;
    } else {
        a.a = (0.5f - p) * 2.0f;
        a.k = 1.0f + 2.0f * a.a;
        a.channel = 0;
    }
    runTablePass(syntheticTable, a, params);
    a.sizex = int(width);
    a.sizey = int(height);
    a.source = source;
    a.dest = destination;
    runSinglePass(syntheticRows, a, params, int(height));
    return MP_SUCCESS;
}

// p[0][0]: exposure value of the image now, p[1][0]: the value wanted.
// MP_OUTOFMEMORY when the table cannot be had (nothing written).
KF_OPERATOR_ENTRY(MP_calcPixelReExposePicture) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    ColorArgs a;
    a.k = reexposeExponent(params->p[0][0], params->p[1][0]);
    kf::operators::HeapBlock table(65536 * sizeof(uint16_t));
    if (!table) return MP_OUTOFMEMORY;
    a.levels = table.as<uint16_t>();
    runTablePass(reexposeTable, a, params);
    a.sizex = int(width);
    a.sizey = int(height);
    a.source = source;
    a.dest = destination;
    runSinglePass(reexposeRows, a, params, int(height));
    return MP_SUCCESS;
}
