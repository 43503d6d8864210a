// The blend formulas that combine each channel on its own, inline so the
// row loops of the compose step can widen them; the pixel road
// (MP_calcLayerMethod) uses the very same functions.
#pragma once

#include <cmath>

namespace kf_blend {

constexpr float kEps = 0.001f;  // keeps the divisions of the dodge/burn family finite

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

// NaN fails both tests and becomes 0, so a broken formula cannot reach the
// integer conversion of the caller.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Types whose formula works per channel.
inline bool isChannelBlend(int type) { return (type >= 1 && type <= 27) || type == 31; }

}  // namespace kf_blend
