/*
 * Combines a base and an effect pixel by a numbered formula, then fades and clamps the outcome.
 * Types that treat each channel alone go to channelBlend; the others weigh the whole pixel by a
 * grey value or pick channels from either side. Only the opacity function clamps, so formula
 * results may leave 0..1 on the way.
 */
#include "runtime/blend.h"

#include "runtime/blend_channel.h"

#include <cmath>

namespace {

using kf_blend::channelBlend;
using kf_blend::clamp01;

inline float mixf(float b, float e, float t) { return b * (1.0f - t) + e * t; }

// The weights add up to 0.999, so pure white yields 0.999, not 1.
inline float grey(const MP_Float3& c) { return (c.x + c.y + c.z) * 0.333f; }

inline MP_Float3 mix3(const MP_Float3& b, const MP_Float3& e, float t) {
    return {mixf(b.x, e.x, t), mixf(b.y, e.y, t), mixf(b.z, e.z, t)};
}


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
        // The base's grey sets the effect's share: 32 favours shadows, 33 midtones, 34 highlights.
        // Grey 0.25 gives 0.75, 0.5 and 0.25.
        case 32: return mix3(b, e, 1.0f - grey(b));
        case 33: return mix3(b, e, 1.0f - std::fabs(0.5f - grey(b)) * 2.0f);
        case 34: return mix3(b, e, grey(b));
        case 35:
        case 36: {
            const float q = grey(b);
            // How far the base pixel is from grey.
            const float r = (std::fabs(q - b.x) + std::fabs(q - b.y) + std::fabs(q - b.z)) * 0.333f;
            // Type 35 spares coloured pixels: r = 0.1 leaves the effect 0.9^4 = 0.656.
            if (type == 35) {
                const float g = 1.0f - r;
                const float g2 = g * g;
                return mix3(b, e, g2 * g2);
            }
            // Type 36 favours coloured pixels, and the fourth root rises fast: r = 0.0625 already
            // gives 0.5.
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
    // Fades unblended effects too: base 0.8, effect 0.4, opacity 0.25 give 0.7.
    if (opacity < 1.0f) {
        const float k = 1.0f - opacity;
        effect = {k * base.x + opacity * effect.x, k * base.y + opacity * effect.y, k * base.z + opacity * effect.z};
    }
    // Clamping comes after the mix: type 16 with 0.8, 0.6 and opacity 0.5 reaches 1.1, hence 1;
    // clamping the sum first would give 0.9.
    return {clamp01(effect.x), clamp01(effect.y), clamp01(effect.z)};
}
