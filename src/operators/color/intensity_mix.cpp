// Saturation and mixing operators: colour intensity and vibrance (a power
// curve of log2(1 + x) per channel that keeps the channel sum, dosed per
// luminance by a tone curve), the blend with the unprocessed original, and
// the tint of a colour carried at each pixel's own luminance. All four work
// pixel by pixel, so they run in place; the film looks, the styles and the
// RAW chain call them directly with their own parameter copies.
#include <algorithm>
#include <cmath>

#include "core/simd_dispatch.h"
#include "core/sqrt_row.h"

#include "core/mp_init.h"  // MP_CurveTable
#include "core/optables.h"  // MP_GradationTable
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/denoise/denoise_small.h"  // MP_MT_CalcGradationTable1

namespace kf::color {

namespace {

constexpr int kProgressPeriodIntensityMix = 8;

bool runnableIntensityMix(const uint16_t* source, const uint16_t* destination, const MP_Params* params, unsigned width,
              unsigned height) {
    return source && destination && params && width != 0 && height != 0;
}

// ---- colour intensity and vibrance ----
// MP_CurveTable[i] = powf(logf(i/65535 + 1), power) * scale; the record's
// k is the power, a the scale.
void intensityTable(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i)
        MP_CurveTable[i] = std::pow(std::log(float(i) * KF_CO_LEVEL + 1.0f), a->k) * a->a;
}

// std::min and std::max of two values, spelled out for the vectorised
// clones (which do not inline the library templates).
KF_PIXEL_INLINE float minOf(float a, float b) { return b < a ? b : a; }
KF_PIXEL_INLINE float maxOf(float a, float b) { return a < b ? b : a; }

// The tables and luminance weights the pixel formulas read.
struct IntensityTables {
    const float* curve;      // MP_CurveTable
    const float* gradation;  // MP_GradationTable
    float lumr, lumg, lumb;
};

IntensityTables intensityTables(const MP_Params* p) { return {MP_CurveTable, MP_GradationTable, p->lumr, p->lumg, p->lumb}; }

// The adjusted colour of a pixel (0.001 .. 1, so the logarithm curve never
// sees 0) and the intensity effect on it.
struct Intensity {
    MP_Float3 c;
    MP_Float3 e;
};

// The effect in three steps around its two table reads, so that the
// vectorised rows can do the reads in passes of their own: the adjusted
// colour, then (with the curve values of its channels) the scale k keeping
// the channel sum and the luminance, then (with the gradation at that
// luminance) the effect.
KF_PIXEL_INLINE MP_Float3 intensityColour(const uint16_t* px) {
    const float s = MP_SAMPLE_TO_FLOAT * 0.999f;
    return {float(px[0]) * s + 0.001f, float(px[1]) * s + 0.001f, float(px[2]) * s + 0.001f};
}
KF_PIXEL_INLINE float intensityScale(const MP_Float3& c, float tr, float tg, float tb) {
    const float sumT = tr + tg + tb;
    return sumT > 0.0f ? (c.x + c.y + c.z) / sumT : 1.0f;
}
KF_PIXEL_INLINE float intensityLuminance(const IntensityTables& t, const MP_Float3& c) {
    return c.x * t.lumr + c.y * t.lumg + c.z * t.lumb;
}
KF_PIXEL_INLINE MP_Float3 intensityMix(const MP_Float3& c, float tr, float tg, float tb, float k, float g) {
    return {(1.0f - g) * c.x + g * minOf(tr * k, 1.0f), (1.0f - g) * c.y + g * minOf(tg * k, 1.0f),
            (1.0f - g) * c.z + g * minOf(tb * k, 1.0f)};
}

KF_PIXEL_INLINE Intensity intensityEffect(const IntensityTables& t, const uint16_t* px) {
    Intensity r;
    r.c = intensityColour(px);
    const float tr = t.curve[clampedIndex(r.c.x)];
    const float tg = t.curve[clampedIndex(r.c.y)];
    const float tb = t.curve[clampedIndex(r.c.z)];
    const float k = intensityScale(r.c, tr, tg, tb);
    const float g = t.gradation[clampedIndex(intensityLuminance(t, r.c))];
    r.e = intensityMix(r.c, tr, tg, tb, k, g);
    return r;
}

// Hue in degrees (0 .. 360) and saturation of a colour, channel maximum
// first (red, then green), as the greyscale operator forms them; both 0
// for black. Written as selects so that it vectorises.
KF_PIXEL_INLINE void hueSaturation(const MP_Float3& c, float& hue, float& sat) {
    const float mx = maxOf(c.x, maxOf(c.y, c.z));
    const float mn = minOf(c.x, minOf(c.y, c.z));
    float d = mx - mn;
    d = d > 0.0f ? d : 0.001f;
    const float h0 = mx == c.x ? (c.y - c.z) / d : (mx == c.y ? (c.z - c.x) / d + 2.0f : (c.x - c.y) / d + 4.0f);
    float h = h0 * 60.0f;
    h = h < 0.0f ? h + 360.0f : h;
    const bool lit = mx > 0.0f;
    const float s = d / mx;
    hue = lit ? h : 0.0f;
    sat = lit ? s : 0.0f;
}

// Vibrance: the intensity effect, spared where the colour is saturated
// already and (second mode) where its hue lies far from sky blue. The
// record's a holds p[0][0]. In two steps around the one square root, so
// the vectorised rows can take the roots in their own pass.
struct Vibrance {
    Intensity r;
    float sat;
    float rootArg;  // distance from sky blue / 180
};

KF_PIXEL_INLINE Vibrance vibranceStart(const Intensity& r) {
    Vibrance v;
    v.r = r;
    float hue;
    hueSaturation(v.r.c, hue, v.sat);
    const float d = hue < 30.0f ? hue + 150.0f : __builtin_fabsf(210.0f - hue);
    v.rootArg = d / 180.0f;
    return v;
}

// root is the square root of v.rootArg.
KF_PIXEL_INLINE MP_Float3 vibranceFinish(const Vibrance& v, float root, float amount) {
    const float sat = v.sat;
    const float protect = amount < 0.5f ? 0.6f * sat * sat + 0.4f * amount : (root + sat) * 0.5f;
    const float w = 1.0f - protect;
    const Intensity& r = v.r;
    return {(1.0f - w) * r.c.x + w * r.e.x, (1.0f - w) * r.c.y + w * r.e.y, (1.0f - w) * r.c.z + w * r.e.z};
}

inline MP_Float3 vibranceEffect(const ColorArgs& a, const IntensityTables& t, const uint16_t* px) {
    const Vibrance v = vibranceStart(intensityEffect(t, px));
    return vibranceFinish(v, std::sqrt(v.rootArg), a.a);
}

// The fast rows run a row in runs of pixels through vectorised loops, the
// table reads and the square roots in plain passes of their own; each lane
// computes exactly the scalar formula.
constexpr int kRunIntensityMix = 128;

struct IntensityRun {
    float cx[kRunIntensityMix], cy[kRunIntensityMix], cz[kRunIntensityMix];  // adjusted colour
    int index[3][kRunIntensityMix];                   // curve entries of the channels, then the gradation entry
    float tr[kRunIntensityMix], tg[kRunIntensityMix], tb[kRunIntensityMix];  // curve values
    float k[kRunIntensityMix];
    float g[kRunIntensityMix];                        // gradation value
    float ex[kRunIntensityMix], ey[kRunIntensityMix], ez[kRunIntensityMix];  // effect
    float sat[kRunIntensityMix], root[kRunIntensityMix];          // vibrance
};

KF_SIMD_CLONES_NO_TRAPS void intensityColours(int n, const uint16_t* __restrict px, IntensityRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        const MP_Float3 c = intensityColour(px + 3 * i);
        run->cx[i] = c.x;
        run->cy[i] = c.y;
        run->cz[i] = c.z;
        run->index[0][i] = clampedIndex(c.x);
        run->index[1][i] = clampedIndex(c.y);
        run->index[2][i] = clampedIndex(c.z);
    }
}

KF_SIMD_CLONES_NO_TRAPS void intensityScales(int n, const IntensityTables& tables, IntensityRun* __restrict run) {
    const IntensityTables t = tables;
    for (int i = 0; i < n; ++i) {
        const MP_Float3 c{run->cx[i], run->cy[i], run->cz[i]};
        run->k[i] = intensityScale(c, run->tr[i], run->tg[i], run->tb[i]);
        run->index[0][i] = clampedIndex(intensityLuminance(t, c));
    }
}

KF_SIMD_CLONES_NO_TRAPS void intensityMixes(int n, IntensityRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        const MP_Float3 c{run->cx[i], run->cy[i], run->cz[i]};
        const MP_Float3 e = intensityMix(c, run->tr[i], run->tg[i], run->tb[i], run->k[i], run->g[i]);
        run->ex[i] = e.x;
        run->ey[i] = e.y;
        run->ez[i] = e.z;
    }
}

// The intensity effect of the run's pixels into run->e*.
void intensityRun(int n, const IntensityTables& t, const uint16_t* px, IntensityRun& run) {
    intensityColours(n, px, &run);
    for (int i = 0; i < n; ++i) {
        run.tr[i] = t.curve[run.index[0][i]];
        run.tg[i] = t.curve[run.index[1][i]];
        run.tb[i] = t.curve[run.index[2][i]];
    }
    intensityScales(n, t, &run);
    for (int i = 0; i < n; ++i) run.g[i] = t.gradation[run.index[0][i]];
    intensityMixes(n, &run);
}

KF_SIMD_CLONES_NO_TRAPS void intensityStore(int n, const IntensityRun* __restrict run, uint16_t* __restrict out) {
    for (int i = 0; i < n; ++i) writeTrunc({run->ex[i], run->ey[i], run->ez[i]}, out + 3 * i);
}

KF_SIMD_CLONES_NO_TRAPS void vibranceStarts(int n, IntensityRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        Intensity r;
        r.c = {run->cx[i], run->cy[i], run->cz[i]};
        r.e = {run->ex[i], run->ey[i], run->ez[i]};
        const Vibrance v = vibranceStart(r);
        run->sat[i] = v.sat;
        run->root[i] = v.rootArg;
    }
}

KF_SIMD_CLONES_NO_TRAPS void vibranceFinishes(int n, float amount, const IntensityRun* __restrict run,
                                              uint16_t* __restrict out) {
    for (int i = 0; i < n; ++i) {
        Vibrance v;
        v.r.c = {run->cx[i], run->cy[i], run->cz[i]};
        v.r.e = {run->ex[i], run->ey[i], run->ez[i]};
        v.sat = run->sat[i];
        writeTrunc(vibranceFinish(v, run->root[i], amount), out + 3 * i);
    }
}

// Rows of the job in runs: run(first, n, source, out) for each.
template <class Run>
void fastRuns(const TaskFuncParams& job, Run&& run) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const int w = a->sizex;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w) * 3;
        for (int first = 0; first < w; first += kRunIntensityMix) {
            const int n = std::min(kRunIntensityMix, w - first);
            const size_t at = row + size_t(first) * 3;
            run(n, a->source + at, a->dest + at);
        }
    }
}

void intensityFastRows(TaskFuncParams job) {
    const IntensityTables t = intensityTables(job.params);
    IntensityRun run;
    fastRuns(job, [&](int n, const uint16_t* px, uint16_t* out) {
        intensityRun(n, t, px, run);
        intensityStore(n, &run, out);
    });
}
void intensityFullRows(TaskFuncParams job) {
    const IntensityTables t = intensityTables(job.params);
    fullRows(job, [&t](MP_Float3, const uint16_t* px) { return intensityEffect(t, px).e; });
}
void vibranceFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const IntensityTables t = intensityTables(job.params);
    IntensityRun run;
    fastRuns(job, [&](int n, const uint16_t* px, uint16_t* out) {
        intensityRun(n, t, px, run);
        vibranceStarts(n, &run);
        kf::core::sqrtRow(run.root, size_t(n));
        vibranceFinishes(n, a->a, &run, out);
    });
}
void vibranceFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const IntensityTables t = intensityTables(job.params);
    fullRows(job, [a, &t](MP_Float3, const uint16_t* px) { return vibranceEffect(*a, t, px); });
}

// Shared entry of intensity and vibrance: the power curve and the tone
// curve of row 1, then the pixel pass.
int runIntensity(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
                 MP_TaskFunc fast, MP_TaskFunc full) {
    if (!runnableIntensityMix(source, destination, params, width, height)) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const float p = params->p[0][0];
    ColorArgs a;
    a.k = p < 0.5f ? p * 2.5f : (p - 0.375f) * 10.0f;
    a.a = float(1.0 / std::pow(std::log(2.0), double(a.k)));
    MP_calcGeometryPrepare(w, h, KF_CO_INTENSITY_GEOMETRY_ROW, params);
    runTablePass(intensityTable, a, params);
    runTablePass(MP_MT_CalcGradationTable1, a, params);
    a.a = p;  // the vibrance workers read p[0][0] here
    return runImagePass(a, params, w, h, source, destination, KF_CO_INTENSITY_GEOMETRY_ROW,
                        KF_CO_INTENSITY_LAYER_ROW, kProgressPeriodIntensityMix, fast, full);
}

// ---- original blend ----
// The record's source is the current image, base the unprocessed one; a
// is the amount 2 * p[0][0] - 1.
inline const uint16_t* originalPixel(const ColorArgs& a, const uint16_t* px) { return a.base + (px - a.source); }

void originalBlendFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    const float amount = a->a;
    fastPixels(job, [a, p, amount](const uint16_t* px, uint16_t* out) {
        const uint16_t* o = originalPixel(*a, px);
        const float c0 = float(px[0]), c1 = float(px[1]), c2 = float(px[2]);
        const float lum = (c0 * p->lumr + c1 * p->lumg + c2 * p->lumb) * MP_SAMPLE_TO_FLOAT;
        const float ga = MP_GradationTable[clampedIndex(lum)] * amount;
        const float r[3] = {c0 + ga * (float(o[0]) - c0), c1 + ga * (float(o[1]) - c1), c2 + ga * (float(o[2]) - c2)};
        for (int c = 0; c < 3; ++c) out[c] = uint16_t(r[c] > 0.0f ? (r[c] < 65535.0f ? r[c] : 65535.0f) : 0.0f);
    });
}
void originalBlendFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    const float amount = a->a;
    fullRows(job, [a, p, amount](MP_Float3 c, const uint16_t* px) {
        const MP_Float3 o = readPixel(originalPixel(*a, px));
        const float lum = c.x * p->lumr + c.y * p->lumg + c.z * p->lumb;
        const float ga = MP_GradationTable[clampedIndex(lum)] * amount;
        return MP_Float3{c.x + ga * (o.x - c.x), c.y + ga * (o.y - c.y), c.z + ga * (o.z - c.z)};
    });
}

// ---- colour mix ----
// The record's gamma holds the tint colour, a the amount, k the tint's
// scale amount / (luminance of the tint + 0.001).
inline MP_Float3 mixEffect(const ColorArgs& a, const MP_Params* p, const MP_Float3& c) {
    const float lk = (c.x * p->lumr + c.y * p->lumg + c.z * p->lumb) * a.k;
    const float keep = 1.0f - a.a;
    return {keep * c.x + lk * a.gamma[0], keep * c.y + lk * a.gamma[1], keep * c.z + lk * a.gamma[2]};
}
void mixFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fastPixels(job, [a, p](const uint16_t* px, uint16_t* out) { writeTrunc(mixEffect(*a, p, readPixel(px)), out); });
}
void mixFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3 c, const uint16_t*) { return mixEffect(*a, p, c); });
}

}  // namespace

}  // namespace kf::color

using namespace kf::color;

// p[0][0]: intensity (0 grey, 0.5 about unchanged, 1 strongest), row 1 the
// tone curve of the dose over luminance; layer row 2, geometry row 3.
// Grey pixels keep their value. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelColorIntensity) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runIntensity(width, height, source, destination, params, intensityFastRows, intensityFullRows);
}

// As ColorIntensity, sparing saturated colours; p[0][0] below 0.5 spares
// by saturation and the setting, from 0.5 on by saturation and the hue's
// distance from sky blue.
KF_OPERATOR_ENTRY(MP_calcPixelColorVibrance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runIntensity(width, height, source, destination, params, vibranceFastRows, vibranceFullRows);
}

// source: the unprocessed original; destination: the current image, blended
// in place. p[0][0]: amount (0.5 none, 1 the original, 0 the processing
// doubled), row 1 the tone curve over luminance; layer row 2, geometry
// row 3. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelOriginalBlend) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnableIntensityMix(source, destination, params, width, height)) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    MP_calcGeometryPrepare(w, h, KF_CO_ORIGINALBLEND_GEOMETRY_ROW, params);
    runTablePass(MP_MT_CalcGradationTable1, a, params);
    a.a = 2.0f * params->p[0][0] - 1.0f;
    a.base = source;  // the pass reads the destination and blends the original back in
    return runImagePass(a, params, w, h, destination, destination, KF_CO_ORIGINALBLEND_GEOMETRY_ROW,
                        KF_CO_ORIGINALBLEND_LAYER_ROW, kProgressPeriodIntensityMix, originalBlendFastRows, originalBlendFullRows);
}

// p[0][0]: amount of the tint, p[1][2..4]: tint colour (black gives a
// neutral grey); layer row 2, geometry row 3. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelColorMix) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnableIntensityMix(source, destination, params, width, height)) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    float* t = a.gamma;
    t[0] = params->p[1][2];
    t[1] = params->p[1][3];
    t[2] = params->p[1][4];
    if (!(t[0] * t[0] + t[1] * t[1] + t[2] * t[2] > 0.0f)) t[0] = t[1] = t[2] = 0.57734996f;
    a.a = params->p[0][0];
    a.k = a.a / (t[0] * params->lumr + t[1] * params->lumg + t[2] * params->lumb + 0.001f);
    MP_calcGeometryPrepare(w, h, KF_CO_COLORMIX_GEOMETRY_ROW, params);
    return runImagePass(a, params, w, h, source, destination, KF_CO_COLORMIX_GEOMETRY_ROW,
                        KF_CO_COLORMIX_LAYER_ROW, kProgressPeriodIntensityMix, mixFastRows, mixFullRows);
}
