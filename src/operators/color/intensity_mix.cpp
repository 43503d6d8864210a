// Saturation and mixing operators: colour intensity and vibrance (a power
// curve of log2(1 + x) per channel that keeps the channel sum, dosed per
// luminance by a tone curve), the blend with the unprocessed original, and
// the tint of a colour carried at each pixel's own luminance. All four work
// pixel by pixel, so they run in place; the film looks, the styles and the
// RAW chain call them directly with their own parameter copies.
#include <cmath>

#include "core/mp_init.h"  // MP_CurveTable
#include "core/optables.h"  // MP_GradationTable
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/denoise/denoise_small.h"  // MP_MT_CalcGradationTable1

namespace kf::color {

namespace {

constexpr int kProgressPeriod = 8;

bool runnable(const uint16_t* source, const uint16_t* destination, const MP_Params* params, unsigned width,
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

// The adjusted colour of a pixel (0.001 .. 1, so the logarithm curve never
// sees 0) and the intensity effect on it.
struct Intensity {
    MP_Float3 c;
    MP_Float3 e;
};

inline Intensity intensityEffect(const MP_Params* p, const uint16_t* px) {
    const float s = MP_SAMPLE_TO_FLOAT * 0.999f;
    Intensity r;
    r.c = {float(px[0]) * s + 0.001f, float(px[1]) * s + 0.001f, float(px[2]) * s + 0.001f};
    const float tr = MP_CurveTable[clampedIndex(r.c.x)];
    const float tg = MP_CurveTable[clampedIndex(r.c.y)];
    const float tb = MP_CurveTable[clampedIndex(r.c.z)];
    const float sumT = tr + tg + tb;
    const float k = sumT > 0.0f ? (r.c.x + r.c.y + r.c.z) / sumT : 1.0f;
    const float lum = r.c.x * p->lumr + r.c.y * p->lumg + r.c.z * p->lumb;
    const float g = MP_GradationTable[clampedIndex(lum)];
    r.e = {(1.0f - g) * r.c.x + g * std::min(tr * k, 1.0f), (1.0f - g) * r.c.y + g * std::min(tg * k, 1.0f),
           (1.0f - g) * r.c.z + g * std::min(tb * k, 1.0f)};
    return r;
}

// Hue in degrees (0 .. 360) and saturation of a colour, channel maximum
// first (red, then green), as the greyscale operator forms them.
inline void hueSaturation(const MP_Float3& c, float& hue, float& sat) {
    const float mx = std::max(c.x, std::max(c.y, c.z));
    const float mn = std::min(c.x, std::min(c.y, c.z));
    float d = mx - mn;
    if (!(d > 0.0f)) d = 0.001f;
    if (!(mx > 0.0f)) {
        hue = 0.0f;
        sat = 0.0f;
        return;
    }
    sat = d / mx;
    float h;
    if (mx == c.x)
        h = (c.y - c.z) / d;
    else if (mx == c.y)
        h = (c.z - c.x) / d + 2.0f;
    else
        h = (c.x - c.y) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    hue = h;
}

// Vibrance: the intensity effect, spared where the colour is saturated
// already and (second mode) where its hue lies far from sky blue. The
// record's a holds p[0][0].
inline MP_Float3 vibranceEffect(const ColorArgs& a, const MP_Params* p, const uint16_t* px) {
    const Intensity r = intensityEffect(p, px);
    float hue, sat;
    hueSaturation(r.c, hue, sat);
    const float d = hue < 30.0f ? hue + 150.0f : std::fabs(210.0f - hue);
    const float protect = a.a < 0.5f ? 0.6f * sat * sat + 0.4f * a.a : (std::sqrt(d / 180.0f) + sat) * 0.5f;
    const float w = 1.0f - protect;
    return {(1.0f - w) * r.c.x + w * r.e.x, (1.0f - w) * r.c.y + w * r.e.y, (1.0f - w) * r.c.z + w * r.e.z};
}

void intensityFastRows(TaskFuncParams job) {
    const MP_Params* p = job.params;
    fastPixels(job, [p](const uint16_t* px, uint16_t* out) { writeTrunc(intensityEffect(p, px).e, out); });
}
void intensityFullRows(TaskFuncParams job) {
    const MP_Params* p = job.params;
    fullRows(job, [p](MP_Float3, const uint16_t* px) { return intensityEffect(p, px).e; });
}
void vibranceFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fastPixels(job, [a, p](const uint16_t* px, uint16_t* out) { writeTrunc(vibranceEffect(*a, p, px), out); });
}
void vibranceFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3, const uint16_t* px) { return vibranceEffect(*a, p, px); });
}

// Shared entry of intensity and vibrance: the power curve and the tone
// curve of row 1, then the pixel pass.
int runIntensity(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
                 MP_TaskFunc fast, MP_TaskFunc full) {
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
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
                        KF_CO_INTENSITY_LAYER_ROW, kProgressPeriod, fast, full);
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
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    MP_calcGeometryPrepare(w, h, KF_CO_ORIGINALBLEND_GEOMETRY_ROW, params);
    runTablePass(MP_MT_CalcGradationTable1, a, params);
    a.a = 2.0f * params->p[0][0] - 1.0f;
    a.base = source;  // the pass reads the destination and blends the original back in
    return runImagePass(a, params, w, h, destination, destination, KF_CO_ORIGINALBLEND_GEOMETRY_ROW,
                        KF_CO_ORIGINALBLEND_LAYER_ROW, kProgressPeriod, originalBlendFastRows, originalBlendFullRows);
}

// p[0][0]: amount of the tint, p[1][2..4]: tint colour (black gives a
// neutral grey); layer row 2, geometry row 3. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelColorMix) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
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
                        KF_CO_COLORMIX_LAYER_ROW, kProgressPeriod, mixFastRows, mixFullRows);
}
