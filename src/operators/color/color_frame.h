// What the colour and levels operators share: their argument record (the
// frame's MP_EffectArgs plus the tables and scalars of these operators), the
// conversion of a result to a level, the passes they start and the full
// worker's per-pixel pipeline around an operator's colour formula.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "operators/color/color_shared.h"
#include "operators/common/effect_args.h"
#include "runtime/dispatcher.h"

// The per-pixel helpers below are forced inline so that the vectorised
// row functions (KF_SIMD_CLONES, compiled with their own options, into which
// the compiler would not inline them otherwise) share them with the scalar
// workers.
#define KF_PIXEL_INLINE [[gnu::always_inline]] inline

namespace kf::color {

// Argument record of one run of a colour operator. The entry fills it on
// its stack; the workers reach it through job.args.
struct ColorArgs : MP_EffectArgs {
    int layerRow = -1;
    int geometryRow = -1;
    uint16_t* levels = nullptr;  // 16-bit lookup table(s) of the run
    float* tableA = nullptr;     // float tables of the run (highlights, ...)
    float* tableB = nullptr;     // (... shadows)
    const uint16_t* base = nullptr;  // blurred base image of the light-shadow operator
    bool prePass = false;
    int channel = 0;       // channel index of a per-channel pass
    float a = 0.0f;        // per-operator scalars, named where they are set
    float k = 0.0f;
    float hi = 0.0f;
    float lo = 0.0f;
    float black[3] = {0.0f, 0.0f, 0.0f};
    float white[3] = {1.0f, 1.0f, 1.0f};
    float gamma[3] = {1.0f, 1.0f, 1.0f};
};

KF_PIXEL_INLINE float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }  // NaN gives 0

// A result 0..1 as a level: clamped (NaN gives 0), then divided by the
// single-precision 1/65535 so that an unchanged sample comes back exactly.
KF_PIXEL_INLINE uint16_t toLevel(float c) { return uint16_t(clamp01(c) / MP_SAMPLE_TO_FLOAT); }

// Index of a 65,536-entry table for a value 0..1: trunc(v * 65535), limited
// to the table. Luminance weights the user sets may sum above 1, and a
// NaN or negative value must not reach below the first entry either.
KF_PIXEL_INLINE int clampedIndex(float v) {
    // Clamped as a float, then converted once (the form that vectorises).
    const float s = v * 65535.0f;
    return int(s > 0.0f ? (s < 65535.0f ? s : 65535.0f) : 0.0f);
}

// trunc(v * 65535) of a result already limited to 0..1 by its formula
// (clamped all the same, so a rounding step never wraps a level).
KF_PIXEL_INLINE uint16_t truncLevel(float v) { return uint16_t(clampedIndex(v)); }

KF_PIXEL_INLINE MP_Float3 readPixel(const uint16_t* px) {
    const float k = MP_SAMPLE_TO_FLOAT;
    return {float(px[0]) * k, float(px[1]) * k, float(px[2]) * k};
}

// Layer blend type and opacity of layer row `row` into the record.
inline void setLayer(ColorArgs& a, const MP_Params* params, int row) {
    const MP_LayerSettings s = MP_GetLayerSettings(params, row);
    a.blendtype = s.blendtype;
    a.opacity = s.opacity;
}

inline TaskFuncParams jobTemplate(ColorArgs& a, MP_Params* params) {
    TaskFuncParams t;
    t.params = params;
    t.args = &a;
    return t;
}

// The frame's worker choice (MP_UseFullWorker) for layer row `layerRow`,
// or always the full worker while a test forces it.
bool chooseFullWorker(const MP_Params* params, int layerRow);
// Test and benchmark seam: the entries run the full worker even where the
// fast one would do (the two agree at layer 0, opacity 100, no geometry).
void setFullWorkerForced(bool forced);

// Table pass over the 65,536 entries (job.y0 .. job.y1 are entry indices).
inline void runTablePass(MP_TaskFunc worker, ColorArgs& a, MP_Params* params) {
    MP_MT_RunTablePass(worker, jobTemplate(a, params));
}
// Single pass: N jobs over the whole height, one wait, no progress.
inline void runSinglePass(MP_TaskFunc worker, ColorArgs& a, MP_Params* params, int height) {
    MP_MT_RunStripePass(worker, jobTemplate(a, params), height);
}
// Pixel pass by the band plan, progress after every reportEvery-th band
// (0: none).
inline void runBandPass(MP_TaskFunc worker, ColorArgs& a, MP_Params* params, int width, int height,
                        int reportEvery) {
    MP_RunBlockPass(worker, jobTemplate(a, params), width, height, reportEvery);
}

// A result written as three levels, cut towards zero / rounded to the
// nearest level.
KF_PIXEL_INLINE void writeTrunc(const MP_Float3& e, uint16_t* out) {
    out[0] = truncLevel(e.x);
    out[1] = truncLevel(e.y);
    out[2] = truncLevel(e.z);
}
KF_PIXEL_INLINE void writeLevels(const MP_Float3& e, uint16_t* out) {
    out[0] = toLevel(e.x);
    out[1] = toLevel(e.y);
    out[2] = toLevel(e.z);
}

// Fast worker over the job's rows: pixel(src, out) on every source pixel
// and its destination pixel, with no layer, geometry or blend step.
template <class Pixel>
void fastPixels(const TaskFuncParams& job, Pixel&& pixel) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const size_t w3 = size_t(a->sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a->source + size_t(y) * w3;
        uint16_t* out = a->dest + size_t(y) * w3;
        for (size_t i = 0; i < w3; i += 3) pixel(src + i, out + i);
    }
}

// Fast rows with each channel through its own 16-bit table (all three read
// before any is written, so the pass may run in place).
inline void levelTableRows(const TaskFuncParams& job, const uint16_t* tr, const uint16_t* tg, const uint16_t* tb) {
    fastPixels(job, [tr, tg, tb](const uint16_t* px, uint16_t* out) {
        const uint16_t r = px[0], g = px[1], b = px[2];
        out[0] = tr[r];
        out[1] = tg[g];
        out[2] = tb[b];
    });
}

// Binds the image, its size and the geometry and layer rows into the
// record, then runs the band pass with the fast or the full worker as the
// layer row asks. Always MP_SUCCESS.
inline int runImagePass(ColorArgs& a, MP_Params* params, int width, int height, uint16_t* source,
                        uint16_t* destination, int geometryRow, int layerRow, int reportEvery, MP_TaskFunc fast,
                        MP_TaskFunc full) {
    a.sizex = width;
    a.sizey = height;
    a.source = source;
    a.dest = destination;
    a.geometryRow = geometryRow;
    setLayer(a, params, layerRow);
    const bool useFull = chooseFullWorker(params, layerRow);
    runBandPass(useFull ? full : fast, a, params, width, height, reportEvery);
    return MP_SUCCESS;
}

// Full worker over the job's rows: source colour, geometry weight of the
// record's geometry row, the operator's effect (skipped where the weight is
// 0), then the frame's final layer step (blend, opacity, clamp, geometry).
// effect(o, px) gets the source colour and the source pixel.
template <class Effect>
void fullRows(const TaskFuncParams& job, Effect&& effect) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a->sizex;
    const int h = a->sizey;
    const bool geometry = params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a->source + row;
        uint16_t* out = a->dest + row;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x) * 3;
            const MP_Float3 o = readPixel(src + i);
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a->geometryRow, params) : 1.0f;
            const MP_Float3 e = u > 0.0f ? effect(o, src + i) : o;
            MP_FinalLayerStep(o, e, u, a->blendtype, a->opacity, out + i);
        }
    }
}

}  // namespace kf::color
