#include "runtime/blend.h"

#include <cmath>

namespace {

constexpr float kEps = 0.001f;  // keeps the divisions of the dodge/burn family finite

inline float mixf(float b, float e, float t) { return b * (1.0f - t) + e * t; }

inline float vividLight(float b, float e) {
    return b <= 0.5f ? 1.0f - (1.0f - e) / (2.0f * b + kEps) : e / (2.0f * (1.0f - b) + kEps);
}

// The formulas that combine each channel on its own (types 1-27 and 31).
inline float channelBlend(float b, float e, int type) {
    switch (type) {
        case 1: return b > e ? b : e;
        case 2: return b < e ? b : e;
        case 3: return b * e;
        case 4: return (b + e) * 0.5f;
        case 5: return std::sqrt(b * e * (b + e) * 0.5f);
        case 6: return 2.0f * (e - b) + b;
        case 7: return std::fabs(e - b);
        case 8: return 1.0f - std::fabs(1.0f - e - b);
        case 9: return 1.0f - (1.0f - b) * (1.0f - e);
        case 10: return b + e - 2.0f * b * e;
        case 11: return b < e ? b * b / (e + kEps) : e * e / (b + kEps);
        case 12: {
            const float ep = e > 0.0f ? e : 0.0f;
            if (b <= 0.5f) return (ep - ep * ep) * (2.0f * b - 1.0f) + ep;
            return (std::sqrt(ep) - ep) * (2.0f * b - 1.0f) + ep;
        }
        case 13: return b <= 0.5f ? 2.0f * b * e : 1.0f - 2.0f * (1.0f - b) * (1.0f - e);
        case 14: return e / (1.0f - b + kEps);
        case 15: return 1.0f - (1.0f - e) / (b + kEps);
        case 16: return b + e;
        case 17: return b + e - 1.0f;
        case 18: return 2.0f * b + e - 1.0f;
        case 19: return vividLight(b, e);
        case 20: {
            const float lo = 2.0f * b - 1.0f;
            const float hi = 2.0f * b;
            if (e < lo) return lo;
            if (e > hi) return hi;
            return e;
        }
        case 21: return vividLight(b, e) < 0.5f ? 0.0f : 1.0f;
        case 22: return e * e / (1.0f - b + kEps);
        case 23: {
            const float d = 1.0f - e;
            return b * b / ((d > 0.0f ? d : 0.0f) + kEps);
        }
        case 24: return (b < e ? b : e) - (b > e ? b : e) + 1.0f;
        case 25: return e / (b + kEps);
        case 26: return std::sqrt(b * b * b + e * e * e);
        case 27: return std::sqrt((b * b + e * e) * 0.5f);
        case 31: return (1.0f - e) * e + b;
        default: return e;
    }
}

inline float grey(const MP_Float3& c) { return (c.x + c.y + c.z) * 0.333f; }

inline MP_Float3 mix3(const MP_Float3& b, const MP_Float3& e, float t) {
    return {mixf(b.x, e.x, t), mixf(b.y, e.y, t), mixf(b.z, e.z, t)};
}

// NaN fails both tests and becomes 0, so a broken formula cannot reach the
// integer conversion of the caller.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace

MP_Float3 MP_calcLayerMethod(MP_Float3 b, MP_Float3 e, int type) {
    if (type <= 0 || type > MP_LAYERMETHOD_COUNT) return e;
    if (type <= 27 || type == 31)
        return {channelBlend(b.x, e.x, type), channelBlend(b.y, e.y, type), channelBlend(b.z, e.z, type)};
    switch (type) {
        case 28: {
            const float q = grey(e);
            return {e.x - (q - b.x) * 0.5f, e.y - (q - b.y) * 0.5f, e.z - (q - b.z) * 0.5f};
        }
        case 29: {
            const float q = grey(e);
            return {e.x + (q - b.x) * 0.5f, e.y + (q - b.y) * 0.5f, e.z + (q - b.z) * 0.5f};
        }
        case 30: {
            // One decision for the whole pixel, by the effect's grey value.
            if ((e.x + e.y + e.z) * 0.33333f < 0.5f)
                return {2.0f * b.x * e.x, 2.0f * b.y * e.y, 2.0f * b.z * e.z};
            return {1.0f - 2.0f * (1.0f - b.x) * (1.0f - e.x), 1.0f - 2.0f * (1.0f - b.y) * (1.0f - e.y),
                    1.0f - 2.0f * (1.0f - b.z) * (1.0f - e.z)};
        }
        case 32: return mix3(b, e, 1.0f - grey(b));
        case 33: return mix3(b, e, 1.0f - std::fabs(0.5f - grey(b)) * 2.0f);
        case 34: return mix3(b, e, grey(b));
        case 35:
        case 36: {
            const float q = grey(b);
            // How far the base pixel is from grey.
            const float r = (std::fabs(q - b.x) + std::fabs(q - b.y) + std::fabs(q - b.z)) * 0.333f;
            if (type == 35) {
                const float g = 1.0f - r;
                const float g2 = g * g;
                return mix3(b, e, g2 * g2);
            }
            return mix3(b, e, std::pow(r, 0.25f));
        }
        case 37: return {e.x, b.y, b.z};
        case 38: return {b.x, e.y, b.z};
        case 39: return {b.x, b.y, e.z};
        case 40: return {b.x, e.y, e.z};
        case 41: return {e.x, b.y, e.z};
        case 42: return {e.x, e.y, b.z};
        default: return e;
    }
}

MP_Float3 MP_calcLayerMethodOpacity(MP_Float3 base, MP_Float3 effect, int type, float opacity) {
    if (type > 0) effect = MP_calcLayerMethod(base, effect, type);
    if (opacity < 1.0f) {
        const float k = 1.0f - opacity;
        effect = {k * base.x + opacity * effect.x, k * base.y + opacity * effect.y, k * base.z + opacity * effect.z};
    }
    return {clamp01(effect.x), clamp01(effect.y), clamp01(effect.z)};
}
