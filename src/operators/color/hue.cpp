// Hue-sector operators: turn the hue (HueShift) or change the brightness
// (HueExpose) of the colours of six sectors - red, yellow, green, cyan,
// blue, magenta - each with its own slider, strongest at the sector's
// centre and in saturated colours. The analysis works on squared channels,
// which keeps dark saturated colours from dominating. Pixel by pixel, so
// both run in place.
#include <cmath>

#include "core/safe_convert.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/heap_block.h"

namespace kf::color {

namespace {

constexpr int kProgressPeriod = 8;
constexpr int kRow = KF_CO_HUE_GEOMETRY_ROW;
constexpr int kLayer = KF_CO_HUE_LAYER_ROW;

// Per-run power tables of HueShift, 65,536 floats each at x = i / 65535.
enum HueTable { kPow01 = 0, kPow06 = 1, kPow08 = 2, kSqrt = 3 };

struct HueArgs : ColorArgs {
    float sector[6] = {0, 0, 0, 0, 0, 0};  // shift in degrees or exposure value
    const float* tables = nullptr;         // four tables, HueTable order
    float* writable = nullptr;
};

inline float look(const HueArgs& a, HueTable t, float v) { return a.tables[size_t(t) * 65536 + clampedIndex(v)]; }

void huePowerTables(TaskFuncParams job) {
    const auto* a = static_cast<const HueArgs*>(job.args);
    float* t = a->writable;
    for (int i = job.y0; i < job.y1; ++i) {
        const float x = float(i) * KF_CO_LEVEL;
        t[i] = std::pow(x, 0.1f);
        t[65536 + i] = std::pow(x, 0.6f);
        t[131072 + i] = std::pow(x, 0.8f);
        t[196608 + i] = std::sqrt(x);
    }
}

// Hue (degrees), saturation and value of the squared channels; the sector
// index 0..5 and the distance from its centre in degrees.
struct HueAnalysis {
    float hue = 0.0f;
    float sat = 0.0f;
    float value = 0.0f;
    int sector = 0;
    float distance = 0.0f;
};

inline HueAnalysis analyse(const MP_Float3& c) {
    HueAnalysis r;
    const float A = c.x * c.x, B = c.y * c.y, C = c.z * c.z;
    const float V = std::max(A, std::max(B, C));
    const float m = std::min(A, std::min(B, C));
    r.value = V;
    if (V > 0.0f) {
        r.sat = (V - m) / V;
        float d = V - m;
        if (!(d > 0.0f)) d = 0.001f;
        float h;
        if (A == V)
            h = 60.0f * (B - C) / d;
        else if (B == V)
            h = 60.0f * ((C - A) / d + 2.0f);
        else
            h = 60.0f * ((A - B) / d + 4.0f);
        if (h < 0.0f) h += 360.0f;
        r.hue = h;
    }
    // Sector k covers centre 60k +- 30 degrees; red wraps around 360.
    const float h = r.hue;
    if (h >= 330.0f || h < 30.0f) {
        r.sector = 0;
        r.distance = h >= 330.0f ? 360.0f - h : h;
    } else {
        r.sector = std::clamp(int((h + 30.0f) / 60.0f), 1, 5);
        r.distance = std::fabs(h - 60.0f * float(r.sector));
    }
    return r;
}

// ---- HueShift ----
// The shifted colour (unclamped mix with the source) and its weight W.
inline MP_Float3 shiftEffect(const HueArgs& a, const MP_Float3& c) {
    const HueAnalysis h = analyse(c);
    const float lin = 1.0f - h.distance * 0.033333335f;
    float w;
    switch (h.sector) {
        case 2: w = look(a, kPow08, lin); break;
        case 3:
        case 5: w = look(a, kPow06, lin); break;
        case 4: w = look(a, kSqrt, lin); break;
        default: w = std::max(lin, 0.0f); break;
    }
    const float S = std::clamp(h.sat, 0.001f, 1.0f);
    const float W = w * look(a, kPow01, S);
    float nh = h.hue + a.sector[h.sector];
    if (nh < 0.0f) nh += 360.0f;
    if (nh >= 360.0f) nh -= 360.0f;
    const float V = h.value;
    const float q = nh / 60.0f;
    const int i = MP_TruncToRange(std::floor(q), 0, 5);
    const float f = q - float(i);
    const float P = V * (1.0f - S), Q = V * (1.0f - f * S), T = V * (1.0f - (1.0f - f) * S);
    float r2, g2, b2;
    switch (i) {
        case 0: r2 = V, g2 = T, b2 = P; break;
        case 1: r2 = Q, g2 = V, b2 = P; break;
        case 2: r2 = P, g2 = V, b2 = T; break;
        case 3: r2 = P, g2 = Q, b2 = V; break;
        case 4: r2 = T, g2 = P, b2 = V; break;
        default: r2 = V, g2 = P, b2 = Q; break;
    }
    const float r = look(a, kSqrt, r2), g = look(a, kSqrt, g2), b = look(a, kSqrt, b2);
    return {W * r + (1.0f - W) * c.x, W * g + (1.0f - W) * c.y, W * b + (1.0f - W) * c.z};
}

// ---- HueExpose ----
inline MP_Float3 exposeEffect(const HueArgs& a, const MP_Params* p, const MP_Float3& c) {
    const HueAnalysis h = analyse(c);
    const float w = std::max(1.0f - h.distance * 0.0333333f, 0.0f);
    const float lum = p->lumr * c.x + p->lumg * c.y + p->lumb * c.z;
    const float lum2 = (std::sqrt(w) * h.sat * a.sector[h.sector] + 1.0f) * lum;
    const float F = lum2 / (lum + 0.001f);
    return {clamp01(c.x * F), clamp01(c.y * F), clamp01(c.z * F)};
}

template <class Effect>
void fastHueRows(const TaskFuncParams& job, Effect&& effect) {
    fastPixels(job, [&effect](const uint16_t* px, uint16_t* out) { writeTrunc(effect(readPixel(px)), out); });
}

void shiftFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const HueArgs*>(job.args);
    fastHueRows(job, [a](const MP_Float3& c) { return shiftEffect(*a, c); });
}
void shiftFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const HueArgs*>(job.args);
    fullRows(job, [a](MP_Float3 c, const uint16_t*) { return shiftEffect(*a, c); });
}
void exposeFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const HueArgs*>(job.args);
    const MP_Params* p = job.params;
    fastHueRows(job, [a, p](const MP_Float3& c) { return exposeEffect(*a, p, c); });
}
void exposeFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const HueArgs*>(job.args);
    const MP_Params* p = job.params;
    fullRows(job, [a, p](MP_Float3 c, const uint16_t*) { return exposeEffect(*a, p, c); });
}

}  // namespace

}  // namespace kf::color

using namespace kf::color;

// p[0..5][0]: sector shifts (p * 360 - 180 degrees) of red, yellow, green,
// cyan, blue, magenta; layer row 6, geometry row 7. MP_OUTOFMEMORY when the
// power tables cannot be had (nothing written).
KF_OPERATOR_ENTRY(MP_calcPixelHueShift) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    HueArgs a;
    for (int k = 0; k < 6; ++k) a.sector[k] = params->p[k][0] * 360.0f - 180.0f;
    kf::operators::HeapBlock tables(4 * 65536 * sizeof(float));
    if (!tables) return MP_OUTOFMEMORY;
    a.writable = tables.as<float>();
    a.tables = a.writable;
    MP_calcGeometryPrepare(w, h, kRow, params);
    MP_MT_RunTablePass(huePowerTables, jobTemplate(a, params));
    return runImagePass(a, params, w, h, source, destination, kRow, kLayer, kProgressPeriod, shiftFastRows,
                        shiftFullRows);
}

// p[0..5][0]: sector exposure values (p * 2 - 1) of red .. magenta; layer
// row 6, geometry row 7. Grey pixels get no exposure change. Always
// succeeds.
KF_OPERATOR_ENTRY(MP_calcPixelHueExpose) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    HueArgs a;
    for (int k = 0; k < 6; ++k) a.sector[k] = params->p[k][0] * 2.0f - 1.0f;
    MP_calcGeometryPrepare(w, h, kRow, params);
    return runImagePass(a, params, w, h, source, destination, kRow, kLayer, kProgressPeriod, exposeFastRows,
                        exposeFullRows);
}
