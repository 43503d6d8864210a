// Colour-to-brightness and colour effects with one pass and no table:
// greyscale with a weight per hue sector, a coloured filter in front of the
// lens, the absorption of colour under water (deeper towards the bottom of
// the image, so it always gets the whole image) and a solarize that folds
// the luminance while keeping hue and saturation. Pixel by pixel, in place.
#include <cmath>

#include "core/safe_convert.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"

namespace kf::color {

namespace {

struct SectorArgs : ColorArgs {
    float weight[7] = {1, 1, 1, 1, 1, 1, 1};  // greyscale: a0 .. a5, a6 = a0
    float filter[3] = {0.5f, 0.5f, 0.5f};     // colour filter
};

// ---- greyscale, on the 0..65535 scale ----
inline float greyValue(const SectorArgs& a, float r, float g, float b) {
    const float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    float d = mx - mn;
    if (!(d > 0.0f)) d = 0.001f;
    const float mean = (r + g + b) * 0.3333f;
    if (!(mx > 0.0f)) return mean;
    const float s = d / mx;
    float h;
    if (mx == r)
        h = (g - b) / d;
    else if (mx == g)
        h = (b - r) / d + 2.0f;
    else
        h = (r - g) / d + 4.0f;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    const int k = std::clamp(int(h / 60.0f), 0, 5);
    const float w = ((60.0f * float(k + 1) - h) * a.weight[k] + (h - 60.0f * float(k)) * a.weight[k + 1]) * (1.0f / 60.0f);
    return (w * s + (1.0f - s)) * mean;
}

void greyFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const SectorArgs*>(job.args);
    fastPixels(job, [a](const uint16_t* px, uint16_t* out) {
        const float g = greyValue(*a, float(px[0]), float(px[1]), float(px[2]));
        out[0] = out[1] = out[2] = uint16_t(g > 0.0f ? (g < 65535.0f ? g : 65535.0f) : 0.0f);
    });
}
void greyFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const SectorArgs*>(job.args);
    fullRows(job, [a](MP_Float3, const uint16_t* px) {
        const float g = clamp01(greyValue(*a, float(px[0]), float(px[1]), float(px[2])) / 65535.0f);
        return MP_Float3{g, g, g};
    });
}

// ---- colour filter, on the scale `one` (1 or 65535) ----
inline void filterPixel(const SectorArgs& a, float one, const float in[3], float out[3]) {
    const float* f = a.filter;
    const float sum = f[0] + f[1] + f[2];
    const float q = sum > 0.0f ? 1.0f / sum : 1.0f;
    const float L = std::min((in[0] * f[0] + in[1] * f[1] + in[2] * f[2]) * q, one);
    // The bound only keeps the division finite: 0.001 of a level on either
    // scale, so both workers treat near-black pixels alike (a bound of 0.001
    // of full scale would darken every pixel below about 65 levels).
    const float mean = std::max((in[0] + in[1] + in[2]) * 0.33333f, 0.001f * (one / 65535.0f));
    const float gain = L / mean * a.k;
    for (int c = 0; c < 3; ++c) out[c] = std::clamp(gain * in[c] + (1.0f - a.k) * L, 0.0f, one);
}

void filterFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const SectorArgs*>(job.args);
    fastPixels(job, [a](const uint16_t* px, uint16_t* out) {
        const float in[3] = {float(px[0]), float(px[1]), float(px[2])};
        float r[3];
        filterPixel(*a, 65535.0f, in, r);
        for (int c = 0; c < 3; ++c) out[c] = uint16_t(r[c]);
    });
}
void filterFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const SectorArgs*>(job.args);
    fullRows(job, [a](MP_Float3 o, const uint16_t*) {
        const float in[3] = {o.x, o.y, o.z};
        float r[3];
        filterPixel(*a, 1.0f, in, r);
        return MP_Float3{r[0], r[1], r[2]};
    });
}

// ---- underwater: factors 16384 - trunc(absorption * 16384) per channel ----
inline void underwaterFactors(const ColorArgs& a, int y, int32_t f[3]) {
    const float d = float(y) / float(a.sizey) * 0.2f + a.a;
    const float abs[3] = {clamp01(d * 1.5f), clamp01((d - 0.25f) * 1.5f), clamp01((d - 0.5f) * 1.5f)};
    for (int c = 0; c < 3; ++c) f[c] = 16384 - int32_t(abs[c] * 16384.0f);
}

void underwaterFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const size_t w3 = size_t(a->sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        int32_t f[3];
        underwaterFactors(*a, y, f);
        const uint16_t* src = a->source + size_t(y) * w3;
        uint16_t* out = a->dest + size_t(y) * w3;
        for (size_t i = 0; i < w3; i += 3)
            for (int c = 0; c < 3; ++c) out[i + c] = uint16_t((int32_t(src[i + c]) * f[c]) >> 14);
    }
}
void underwaterFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    // One row per call keeps the row's factors at hand.
    for (int y = job.y0; y < job.y1; ++y) {
        int32_t f[3];
        underwaterFactors(*a, y, f);
        TaskFuncParams row = job;
        row.y0 = y;
        row.y1 = y + 1;
        fullRows(row, [&f](MP_Float3, const uint16_t* px) {
            float r[3];
            for (int c = 0; c < 3; ++c) r[c] = float((int32_t(px[c]) * f[c]) >> 14) / 65535.0f;
            return MP_Float3{r[0], r[1], r[2]};
        });
    }
}

// ---- solarize: the record's a is the fold frequency ----
inline MP_Float3 solarize(const ColorArgs& a, const MP_Params* p, const MP_Float3& c) {
    const float L = c.x * p->lumr + c.y * p->lumg + c.z * p->lumb;
    float u = L * a.a;
    if (u >= 2.0f) u -= 2.0f;
    if (u >= 2.0f) u -= 2.0f;
    if (!(u > 0.0f && L > 0.0f)) return c;
    const float inv = 1.0f / std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + 0.001f);
    const MP_Float3 n{c.x * inv, c.y * inv, c.z * inv};
    const float m = std::max(n.x, std::max(n.y, n.z));
    const float T = u > 1.0f ? 2.0f - u : u;
    const float s = m > 0.0f ? T / m : 0.0f;
    return {n.x * s, n.y * s, n.z * s};
}
void solarizeFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fastPixels(job, [a, p](const uint16_t* px, uint16_t* out) { writeLevels(solarize(*a, p, readPixel(px)), out); });
}
void solarizeFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3 c, const uint16_t*) { return solarize(*a, p, c); });
}

// Common part of the four entries: geometry, record, worker choice, pass.
int runPass(ColorArgs& a, int layerRow, int geometryRow, int period, unsigned width, unsigned height,
            uint16_t* source, uint16_t* destination, MP_Params* params, MP_TaskFunc fast, MP_TaskFunc full) {
    const int w = int(width), h = int(height);
    MP_calcGeometryPrepare(w, h, geometryRow, params);
    return runImagePass(a, params, w, h, source, destination, geometryRow, layerRow, period, fast, full);
}

bool runnable(const uint16_t* s, const uint16_t* d, const MP_Params* p, unsigned w, unsigned h) {
    return s && d && p && w != 0 && h != 0;
}

// Filter colours of the hue circle: red, yellow, green, cyan, blue, magenta.
constexpr float kFilterColours[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                        {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};

}  // namespace

}  // namespace kf::color

using namespace kf::color;

// p[0..5][0]: weights of the hue sectors red .. magenta (0.5 neutral);
// layer row 6, geometry row 7. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelGreyscale) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
    SectorArgs a;
    for (int k = 0; k < 6; ++k) a.weight[k] = 2.0f * params->p[k][0];
    a.weight[6] = a.weight[0];
    return runPass(a, KF_CO_GREYSCALE_LAYER_ROW, KF_CO_GREYSCALE_GEOMETRY_ROW, 4, width, height, source, destination,
                   params, greyFastRows, greyFullRows);
}

// p[0][0]: filter hue around the circle, p[1][0]: strength (times 4),
// p[2][0]: loss of colour; layer row 3, geometry row 4. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelColorFilter) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
    SectorArgs a;
    const float hue = 6.0f * params->p[0][0];
    const int i = ((MP_TruncToInt(hue) % 6) + 6) % 6;
    const int j = (i + 1) % 6;
    const float t = hue - std::floor(hue);
    const float c = 4.0f * params->p[1][0];
    for (int ch = 0; ch < 3; ++ch)
        a.filter[ch] = ((1.0f - t) * kFilterColours[i][ch] + t * kFilterColours[j][ch]) * c + (1.0f - c) * 0.5f;
    a.k = 1.0f - params->p[2][0];
    return runPass(a, KF_CO_COLORFILTER_LAYER_ROW, KF_CO_COLORFILTER_GEOMETRY_ROW, 4, width, height, source,
                   destination, params, filterFastRows, filterFullRows);
}

// p[0][0]: depth at the top row (grows by 0.2 to the bottom); layer row 1,
// geometry row 2. Needs the whole image. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelUnderWater) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
    ColorArgs a;
    a.a = params->p[0][0];
    return runPass(a, KF_CO_UNDERWATER_LAYER_ROW, KF_CO_UNDERWATER_GEOMETRY_ROW, 8, width, height, source,
                   destination, params, underwaterFastRows, underwaterFullRows);
}

// p[0][0]: number of folds (frequency p * 5 + 0.999); layer row 1, geometry
// row 2. Always succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelColorSolarize) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!runnable(source, destination, params, width, height)) return MP_SUCCESS;
    ColorArgs a;
    a.a = params->p[0][0] * 5.0f + 0.999f;
    return runPass(a, KF_CO_UNDERWATER_LAYER_ROW, KF_CO_UNDERWATER_GEOMETRY_ROW, 8, width, height, source,
                   destination, params, solarizeFastRows, solarizeFullRows);
}
