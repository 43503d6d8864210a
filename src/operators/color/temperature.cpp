// Colour balance operators: colour temperature (one power curve per
// channel, dosed by a tone curve over luminance) and the light of a time of
// day (the image normalised towards mid-grey by its mean luminance, then the
// hour's light colour and brightness mixed in, in fixed point). Both work
// pixel by pixel and run in place; the seasonal composite calls the
// temperature entry directly.
#include <cmath>

#include "core/safe_convert.h"
#include "core/optables.h"  // MP_GradationTable
#include "core/splines.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_small.h"  // MP_MT_CalcGradationTable1, MP_DeNoiseFillGradation

namespace kf::color {

namespace {

constexpr int kProgressPeriodTemperature = 8;
constexpr int kRowTemperature = KF_CO_TEMPERATURE_GEOMETRY_ROW;
constexpr int kLayerTemperature = KF_CO_TEMPERATURE_LAYER_ROW;

// ---- colour temperature ----
// tableA holds TR, TG, TB one after the other; the record's gamma the
// three exponents.
void powerTables3(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    for (int c = 0; c < 3; ++c) {
        float* t = a->tableA + size_t(c) * 65536;
        const float e = a->gamma[c];
        for (int i = job.y0; i < job.y1; ++i) t[i] = std::pow(float(i) * KF_CO_LEVEL, e);
    }
}

inline MP_Float3 temperatureEffect(const ColorArgs& a, const MP_Params* p, const uint16_t* px) {
    const MP_Float3 c = readPixel(px);
    const float lum = p->lumr * c.x + p->lumg * c.y + p->lumb * c.z;
    const float v = MP_GradationTable[clampedIndex(lum)];
    const float* t = a.tableA;
    return {(1.0f - v) * c.x + v * t[px[0]], (1.0f - v) * c.y + v * t[65536 + px[1]],
            (1.0f - v) * c.z + v * t[131072 + px[2]]};
}

void temperatureFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fastPixels(job, [a, p](const uint16_t* px, uint16_t* out) { writeTrunc(temperatureEffect(*a, p, px), out); });
}
void temperatureFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3, const uint16_t* px) { return temperatureEffect(*a, p, px); });
}

// ---- daytime ----
// Light of the whole hours 0 .. 24: temperature position and brightness.
constexpr float kDayTemperature[25] = {0.25f, 0.25f, 0.26f, 0.28f, 0.32f, 0.38f, 0.43f, 0.42f, 0.41f,
                                       0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f, 0.45f,
                                       0.35f, 0.31f, 0.28f, 0.26f, 0.25f, 0.25f, 0.25f};
constexpr float kDayBrightness[25] = {0.0f, 0.08f, 0.15f, 0.3f, 0.55f, 0.7f, 0.8f, 0.86f, 0.92f,
                                      0.95f, 0.98f, 1.01f, 1.0f, 0.98f, 0.95f, 0.91f, 0.86f, 0.8f,
                                      0.7f, 0.55f, 0.3f, 0.15f, 0.08f, 0.0f, 0.0f};

// Integer tables of a daytime run and its fixed-point constants.
struct DaytimeArgs : ColorArgs {
    int32_t* weight = nullptr;      // W: spline of row 1 times 32767
    int32_t* brightness = nullptr;  // Tb: x^o * 65535
    float* normal = nullptr;        // Ta: x^e * 65535
    float o = 1.0f;
    float e = 1.0f;
    int32_t m = 0;
    int32_t kc[3] = {0, 0, 0};
    int32_t wl[3] = {0, 0, 0};
};

void daytimeTables(TaskFuncParams job) {
    const auto* a = static_cast<const DaytimeArgs*>(job.args);
    const float* s = job.params->p[1];
    for (int i = job.y0; i < job.y1; ++i) {
        const float x = float(i) * KF_CO_LEVEL;
        const float sp = MP_cubicSpline(x, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9],
                                        s[11], 1);
        a->weight[i] = int32_t(clamp01(sp) * 32767.0f);
        a->brightness[i] = MP_TruncToInt(std::pow(x, a->o) * 65535.0f);
        a->normal[i] = std::pow(x, a->e) * 65535.0f;
    }
}

// The effect of a pixel as three levels.
inline void daytimePixel(const DaytimeArgs& a, const uint16_t* px, int32_t* out) {
    int32_t A[3];
    for (int c = 0; c < 3; ++c) A[c] = int32_t(a.normal[px[c]]);
    int32_t L = (a.wl[0] * A[0] + a.wl[1] * A[1] + a.wl[2] * A[2]) >> 14;
    L = std::clamp(L, 0, 65535);  // weights summing above 1 must not leave the table
    const int32_t w = a.weight[L];
    for (int c = 0; c < 3; ++c) {
        const int64_t x = (int64_t(a.m - a.kc[c] + 16384) * A[c]) >> 14;
        const int32_t X = int32_t(std::clamp<int64_t>(x, 0, 65535));
        out[c] = int32_t((int64_t(w) * a.brightness[X] + int64_t(32767 - w) * A[c]) >> 15);
    }
}

void daytimeFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const DaytimeArgs*>(job.args);
    fastPixels(job, [a](const uint16_t* px, uint16_t* out) {
        int32_t v[3];
        daytimePixel(*a, px, v);
        for (int c = 0; c < 3; ++c) out[c] = uint16_t(std::clamp(v[c], 0, 65535));
    });
}
void daytimeFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const DaytimeArgs*>(job.args);
    fullRows(job, [a](MP_Float3, const uint16_t* px) {
        int32_t v[3];
        daytimePixel(*a, px, v);
        return MP_Float3{float(v[0]) / 65535.0f, float(v[1]) / 65535.0f, float(v[2]) / 65535.0f};
    });
}

}  // namespace

}  // namespace kf::color

using namespace kf::color;

void MP_ColorTemperatureExponents(float t, float* r, float* g, float* b) {
    const float n = KF_CO_TEMPERATURE_NEUTRAL;
    float er, eg, eb;
    if (double(t) < 0.353851852) {
        const float d = n - t;
        er = 1.0f + 0.4f * d / n;
        eg = 1.0f + 0.05f * d / n;
        eb = 1.0f - 0.3f * d / n;
    } else {
        const float d = t - n;
        er = 1.0f - 0.7f * d / 0.64614815f;
        eg = 1.0f - 0.12f * d / 0.64614815f;
        eb = 1.0f + 0.6f * d / 0.64614815f;
    }
    const float dr = std::fabs(1.0f - er), dg = std::fabs(1.0f - eg), db = std::fabs(1.0f - eb);
    *r = std::clamp(er - (dg - db) / 2.0f, 0.0f, 4.0f);
    *g = std::clamp(eg - (dr - db) / 2.0f, 0.0f, 4.0f);
    *b = std::clamp(eb - (dr - dg) / 2.0f, 0.0f, 4.0f);
}

// p[0][0]: temperature position (0 cool, 1 warm, 0.35385185 neutral), row 1
// the tone curve of the dose over luminance; layer row 2, geometry row 3.
// MP_OUTOFMEMORY when the power tables cannot be had (nothing written).
KF_OPERATOR_ENTRY(MP_calcPixelColorTemperature) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    MP_ColorTemperatureExponents(params->p[0][0], &a.gamma[0], &a.gamma[1], &a.gamma[2]);
    kf::operators::HeapBlock tables(3 * 65536 * sizeof(float));
    if (!tables) return MP_OUTOFMEMORY;
    a.tableA = tables.as<float>();
    MP_calcGeometryPrepare(w, h, kRowTemperature, params);
    runTablePass(MP_MT_CalcGradationTable1, a, params);
    runTablePass(powerTables3, a, params);
    return runImagePass(a, params, w, h, source, destination, kRowTemperature, kLayerTemperature, kProgressPeriodTemperature, temperatureFastRows,
                        temperatureFullRows);
}

// p[0][0]: time of day (0 = 0 h .. 1 = 24 h), row 1 the weight of the
// day's light over luminance; layer row 2, geometry row 3. MP_OUTOFMEMORY
// when the tables cannot be had (nothing written).
KF_OPERATOR_ENTRY(MP_calcPixelDaytime) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    DaytimeArgs a;
    const float hours = params->p[0][0] * 24.0f * 0.9999f;
    const int hour = MP_TruncToRange(hours, 0, 23);
    const float f = hours - float(hour);
    a.o = MP_DaytimeExponent(params->p[0][0]);
    const float kelvin = (f * kDayTemperature[hour + 1] + (1.0f - f) * kDayTemperature[hour]) * 15500.0f + 1000.0f;
    float fr = 1.0f, fg = 1.0f, fb = 1.0f;
    MP_UI_KelvinToRGB(kelvin, &fr, &fg, &fb);
    kf::operators::HeapBlocks heap;
    a.weight = static_cast<int32_t*>(heap.get(65536 * sizeof(int32_t)));
    a.brightness = static_cast<int32_t*>(heap.get(65536 * sizeof(int32_t)));
    a.normal = static_cast<float*>(heap.get(65536 * sizeof(float)));
    if (!a.weight || !a.brightness || !a.normal) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, kRowTemperature, params);
    const float mean = MP_UI_GetAverageLuminance(float(w), float(h), source);
    a.e = (mean - 0.5f) * 1.7f + 1.0f;
    runTablePass(daytimeTables, a, params);
    a.m = int32_t((fr + fg + fb) / 3.0f * 16384.0f);
    a.kc[0] = int32_t(fr * 16384.0f);
    a.kc[1] = int32_t(fg * 16384.0f);
    a.kc[2] = int32_t(fb * 16384.0f);
    a.wl[0] = int32_t(params->lumr * 16384.0f);
    a.wl[1] = int32_t(params->lumg * 16384.0f);
    a.wl[2] = int32_t(params->lumb * 16384.0f);
    return runImagePass(a, params, w, h, source, destination, kRowTemperature, kLayerTemperature, kProgressPeriodTemperature, daytimeFastRows,
                        daytimeFullRows);
}

float MP_DaytimeExponent(float position) {
    const float hours = position * 24.0f * 0.9999f;
    const int hour = MP_TruncToRange(hours, 0, 23);
    const float f = hours - float(hour);
    const float b = f * kf::color::kDayBrightness[hour + 1] + (1.0f - f) * kf::color::kDayBrightness[hour];
    float o = (1.0f - b * 0.5f) * 1.99f + 0.005f;
    if (o >= 1.0f) o = o * o;
    return o;
}
