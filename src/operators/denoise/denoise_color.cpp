// Colour denoise and flatten denoise.
//
// Colour denoise keeps luminance and replaces chromaticity: the pixel takes
// the colour of an edge-preserving weighted mean of its neighbourhood
// (range weight 1 / (|dL| / 65535 + 0.001), Gaussian spatial weight, every
// fourth row and column), rescaled to its own luminance, mixed in by the
// strength and by the gradation of its luminance.
//
// Flatten denoise evens out luminance: the pixel is scaled by the ratio of
// the neighbourhood's mean luminance to its own, faded out by the mean
// absolute luminance difference raised to 1.49 strength + 0.01, so grainy
// flat areas become flat while structure survives. It reads only the
// luminance plane besides its own pixel, so it writes the destination
// directly and still runs in place.
#include <algorithm>
#include <cmath>

#include "core/safe_convert.h"
#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"

// These two operators share one scheme. Each entry point derives a 16-bit luminance plane from the
// source, fills global tables indexed by 16-bit values, then runs a per-pixel worker over
// rectangles of the image. The workers walk each pixel's neighbourhood through a common helper,
// reduce it to a few sums and turn those into the new pixel. Plane and tables have to be complete
// before the first pixel worker starts, because the workers read them without any check. Each
// operator has a full worker, which ends in the layer step, and a fast one that writes samples
// directly.
void MP_MT_CalcDeNoiseColorTables(TaskFuncParams job);
void MP_MT_DeNoiseColorPixels(TaskFuncParams job);
void MP_MT_DeNoiseColorPixelsFast(TaskFuncParams job);
void MP_MT_CalcFlattenTables(TaskFuncParams job);
void MP_MT_DeNoiseFlattenPixels(TaskFuncParams job);
void MP_MT_DeNoiseFlattenPixelsFast(TaskFuncParams job);

namespace {

// The flatten entry and its table pass use these three rows too, so changing one affects both
// operators.
constexpr int kLayerRowDenoiseColor = KF_DN_WALK_LAYER_ROW;
constexpr int kGeometryRowDenoiseColor = KF_DN_WALK_GEOMETRY_ROW;
constexpr int kSplineRowDenoiseColor = KF_DN_WALK_SPLINE_ROW;

// Sums in 16-bit sample units, not yet divided by w. If the walk visits no neighbour, w stays 0,
// which both workers test before dividing.
struct ColorSums {
    float w = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
};

inline ColorSums colorSums(const MP_WalkArgs& a, const int* cols, int x, int y, int L0) {
    ColorSums s;
    const uint16_t* src = a.source;
    const uint16_t* plane = a.plane;
    MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int kx, int ky, size_t n) {
        // The difference runs from -65535 to 65535, so the offset is needed to keep the index
        // inside the table. With the 0.001 floor an equal luminance weighs 1000, while one 655
        // steps away weighs 1 / (0.01 + 0.001), about 91.
        const float w =
            MP_SignedDivisorTable[MP_SIGNED_TABLE_OFFSET + int(plane[n]) - L0] * MP_WalkWeightRow(ky)[kx];
        // n counts pixels, which suits the one-value plane; the interleaved source needs three
        // samples per pixel.
        const uint16_t* p = src + n * 3;
        s.w += w;
        s.r += w * float(p[0]);
        s.g += w * float(p[1]);
        s.b += w * float(p[2]);
    });
    return s;
}

struct FlatSums {
    int n = 0;
    float d = 0.0f;
    float l = 0.0f;
};

inline FlatSums flatSums(const MP_WalkArgs& a, const int* cols, int x, int y, int L0) {
    FlatSums s;
    // Integer sums stay exact whatever the visiting order. 32 bits would not do: 32769 white
    // neighbours already exceed the signed range.
    int64_t sd = 0, sl = 0;
    const uint16_t* plane = a.plane;
    MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int, int, size_t n) {
        const int p = plane[n];
        const int d = L0 - p;
        sd += d < 0 ? -d : d;
        sl += p;
        ++s.n;
    });
    s.d = float(sd);
    s.l = float(sl);
    return s;
}

// Flatten factor f of a pixel with float luminance lf and gradation index L0.
inline float flattenFactor(const FlatSums& s, int L0, float lf) {
    // An empty neighbourhood has no mean to divide by; factor 1 keeps the pixel.
    if (s.n <= 0) return 1.0f;
    // The factor 16 spreads small differences over the curve: a mean difference of 256 reads entry
    // 4096, and from about 4096 upwards the last entry is used, where t is 1 and the pixel stays
    // as it is.
    const float mean = s.d / float(s.n) * 16.0f;
    const float t = MP_CurveTable[mean < 65535.0f ? int(mean) : 65535];
    const float v = MP_GradationTable[L0];
    // t moves the luminance ratio towards 1, then v moves the result towards 1 again. With mean
    // 0.55, own luminance 0.5, t = 0.2 and v = 1, the factor is 0.55 / 0.501 * 0.8 + 0.2, about
    // 1.08. The 0.001 avoids a division by zero on black pixels.
    return 1.0f - v + v * ((s.l / float(s.n) * MP_SAMPLE_TO_FLOAT) / (lf + 0.001f) * (1.0f - t) + t);
}

}  // namespace

// ---------------------------------------------------------------------------
// Colour denoise

void MP_MT_CalcDeNoiseColorTables(TaskFuncParams job) {
    // In the table passes y0 and y1 are table indices, not image rows, and are limited to the
    // 65536 entries.
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    MP_DeNoiseFillGradation(first, end, MP_GradationTable, job.params, kSplineRowDenoiseColor);
    MP_FillSignedDivisor(first, end, 0.001f);
}

void MP_MT_DeNoiseColorPixels(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float st = a.strength;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        float g;
        // On false this worker writes nothing further for the pixel; otherwise g goes on to the
        // final layer step.
        if (!MP_WalkFullPixelStart(a, params, px, &g)) return;
        const MP_Float3 c0 = MP_WalkPixelFloat(px.in);
        const int L0 = a.plane[px.idx];
        const ColorSums s = colorSums(a, cols, px.x, px.y, L0);
        MP_Float3 r = c0;
        if (s.w > 0.0f) {
            // One factor both normalises by the weight sum and converts to the 0..1 range of c0.
            const float inv = 1.0f / s.w * MP_SAMPLE_TO_FLOAT;
            const MP_Float3 m{s.r * inv, s.g * inv, s.b * inv};
            const float lm = lr * m.x + lg * m.y + lb * m.z;
            // Own luminance 0.5, mean luminance 0.4 and strength 0.8 give q = 0.5 / 0.401 * 0.8,
            // about 0.998. The strength is already inside q, so only c0 still needs its 1 - st
            // share below.
            const float q = (float(L0) * MP_SAMPLE_TO_FLOAT) / (lm + 0.001f) * st;
            r.x = std::min(m.x * q + (1.0f - st) * c0.x, 1.0f);
            r.y = std::min(m.y * q + (1.0f - st) * c0.y, 1.0f);
            r.z = std::min(m.z * q + (1.0f - st) * c0.z, 1.0f);
            const float v = MP_GradationTable[L0];
            if (v < 1.0f) {
                r.x = v * r.x + (1.0f - v) * c0.x;
                r.y = v * r.y + (1.0f - v) * c0.y;
                r.z = v * r.z + (1.0f - v) * c0.z;
            }
        }
        MP_FinalLayerStep(c0, r, g, a.layerType, a.opacity, px.out);
    });
}

// Stays in 16-bit units and folds both mixes of the full worker into one: strength 0.8 and
// gradation 0.5 keep 1 - 0.4 = 0.6 of the pixel, the same as 0.5 * 0.2 + 0.5.
void MP_MT_DeNoiseColorPixelsFast(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float st = a.strength;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        const uint16_t* sp = px.in;
        const int L0 = a.plane[px.idx];
        const ColorSums s = colorSums(a, cols, px.x, px.y, L0);
        // The output is a separate buffer, so an unchanged pixel still has to be copied. The
        // negated test also catches a NaN sum.
        if (!(s.w > 0.0f)) {
            MP_WalkCopyPixel(sp, px.out);
            return;
        }
        const float inv = 1.0f / s.w;
        const float mr = s.r * inv, mg = s.g * inv, mb = s.b * inv;
        const float lm = lr * mr + lg * mg + lb * mb;
        const float v = MP_GradationTable[L0];
        const float q16 = float(L0) / (lm + 0.001f) * st * v;
        const float keep = 1.0f - st * v;
        px.out[0] = MP_TruncToSample(float(sp[0]) * keep + mr * q16);
        px.out[1] = MP_TruncToSample(float(sp[1]) * keep + mg * q16);
        px.out[2] = MP_TruncToSample(float(sp[2]) * keep + mb * q16);
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseColor) {
    (void)bytesPerPixelIn;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusStep4(params, 50.0f, 3.0f);

    const size_t pixels = size_t(width) * size_t(height);
    // Neighbours are read in colour from the source, so results go to their own buffer and reach
    // the destination only after the last block; writing in place would feed finished pixels into
    // later means.
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, bytesPerPixelOut)) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.strength = params->p[1][0];
    MP_WalkSetup(&a, params, W, H, rad, kLayerRowDenoiseColor, kGeometryRowDenoiseColor, source, buf.result, buf.plane.get(), 2.0f);
    MP_MT_RunLuminancePlane(W, H, source, buf.plane.get(), params);
    TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    MP_MT_RunRowBandsAll(MP_MT_CalcDeNoiseColorTables, tmpl, 65536);

    const MP_TaskFunc worker =
        MP_UseFullWorker(params, kLayerRowDenoiseColor) ? MP_MT_DeNoiseColorPixels : MP_MT_DeNoiseColorPixelsFast;
    // Blocks of about 64 N rows, each cut into N column jobs.
    const int n = std::max(1, MP_UI_GetThreadCount());
    const int blocks = MP_BlockCount(H, n);
    for (int b = 0; b < blocks; ++b) {
        const int y0 = int(float(b) / float(blocks) * float(H));
        // Each block ends where the same formula starts the next, so rows neither overlap nor go
        // missing: 1000 rows in 3 blocks split at 333 and 666. The last block takes H itself, so
        // rounding cannot drop rows.
        const int y1 = b == blocks - 1 ? H : std::min(H, int(float(b + 1) / float(blocks) * float(H)));
        for (int j = 0; j < n && y1 > y0; ++j) {
            const int x0 = std::max(0, int(float(j) / float(n) * float(W)));
            const int x1 = j == n - 1 ? W : std::min(W, int(float(j + 1) / float(n) * float(W)));
            // With fewer columns than threads some slices are empty: 3 columns over 8 jobs start
            // only three tasks.
            if (x1 <= x0) continue;
            tmpl.x0 = x0;
            tmpl.x1 = x1;
            tmpl.y0 = y0;
            tmpl.y1 = y1;
            // tmpl is overwritten for the next slice, so this relies on the call having taken its
            // values before it returns.
            MP_MT_StartTask(worker, &tmpl);
        }
        MP_MT_WaitAllTasks();
        if (b % 4 == 0) MP_ReportFrameProgress(y1, H);
    }

    MP_CopyFrameResult(destination, buf.result, pixels * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Flatten denoise

void MP_MT_CalcFlattenTables(TaskFuncParams job) {
    const auto* a = static_cast<const MP_WalkArgs*>(job.args);
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    MP_DeNoiseFillGradation(first, end, MP_GradationTable, job.params, kSplineRowDenoiseColor);
    // The exponent runs from 0.01 at strength 0 to 1.5 at strength 1. For entry 4096 that lowers t
    // from about 0.97 to 0.016, so more of the luminance ratio gets through.
    const float e = 1.49f * a->strength + 0.01f;
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) / 65535.0f, e);
}

void MP_MT_DeNoiseFlattenPixels(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        float g;
        if (!MP_WalkFullPixelStart(a, params, px, &g)) return;
        const MP_Float3 c0 = MP_WalkPixelFloat(px.in);
        const float lf = lr * c0.x + lg * c0.y + lb * c0.z;
        // The index comes from the pixel's own float luminance here, while the fast worker takes
        // it from the plane.
        const int L0 = MP_DeNoiseGradationIndex(lf * 65535.0f);
        const float f = flattenFactor(flatSums(a, cols, px.x, px.y, L0), L0, lf);
        const MP_Float3 r{std::min(f * c0.x, 1.0f), std::min(f * c0.y, 1.0f), std::min(f * c0.z, 1.0f)};
        MP_FinalLayerStep(c0, r, g, a.layerType, a.opacity, px.out);
    });
}

void MP_MT_DeNoiseFlattenPixelsFast(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        const uint16_t* sp = px.in;
        const int L0 = a.plane[px.idx];
        // flattenFactor expects luminance in 0..1, hence the scaling of L0; the factor itself has
        // no unit and applies directly to 16-bit samples.
        const float f = flattenFactor(flatSums(a, cols, px.x, px.y, L0), L0, float(L0) * MP_SAMPLE_TO_FLOAT);
        const float r = float(sp[0]) * f, g = float(sp[1]) * f, b = float(sp[2]) * f;
        // The limit must come before the cast, since converting a float beyond the uint16_t range
        // is undefined: 60000 * 1.2 = 72000 becomes 65535.
        px.out[0] = uint16_t(std::min(r, 65535.0f));
        px.out[1] = uint16_t(std::min(g, 65535.0f));
        px.out[2] = uint16_t(std::min(b, 65535.0f));
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseFlatten) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, 50.0f);

    const size_t pixels = size_t(width) * size_t(height);
    auto* plane = static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * 2));
    if (!plane) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.strength = params->p[1][0];
    // Unweighted walk (no kernel weights); the result is written in place.
    MP_WalkSetup(&a, params, W, H, rad, kLayerRowDenoiseColor, kGeometryRowDenoiseColor, source, destination, plane, 0.0f);
    // Has to finish before any pixel is written: when source and destination are the same buffer,
    // the plane is the only record of the neighbours' original luminance.
    MP_MT_RunLuminancePlane(W, H, source, plane, params);
    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    MP_MT_RunRowBandsAll(MP_MT_CalcFlattenTables, tmpl, 65536);

    const MP_TaskFunc worker =
        MP_UseFullWorker(params, kLayerRowDenoiseColor) ? MP_MT_DeNoiseFlattenPixels : MP_MT_DeNoiseFlattenPixelsFast;
    MP_RunBlockPass(worker, tmpl, W, H, 1);
    return MP_SUCCESS;
}
