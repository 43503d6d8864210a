// HSL and selective HSL adjustment: hue, saturation and value shifts in the
// hexcone model, for every pixel mixed by a gradation curve over its
// luminance (HSL), or weighted by each pixel's similarity to a key colour
// (AdjustHSL).
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/hsv.h"
#include "operators/common/table_workers.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

// Maps the setting to tau, where a higher value means a narrower hue range. The tenth root rises
// steeply: 0 gives 0.55, 0.1 about 0.87 and 1 gives 0.95. In hslWorker the weight reaches zero at
// a hue distance of (1 - tau) * 360, so 162 degrees at 0.55 and 18 at 0.95.
float adjustHslTolerance(float p) {
    const float t = 0.4f * std::pow(p, 0.1f) + 0.55f;
    // The weight divides by 1 - tau: keep tau inside the slider's range
    // 0.55..0.95 (a negative or NaN setting is the lowest tolerance).
    if (!(t >= 0.55f)) return 0.55f;
    return std::min(t, 0.95f);
}

// Shortest way round the colour circle: 350 and 10 differ by 340, which becomes 20. Both hues must
// lie within 0..360 degrees, or the result can be negative.
float hueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

namespace {

// Adds the colour settings to the shared image and layer arguments. tau and key matter to the
// AdjustHSL variant only; the HSL variant leaves them at their defaults.
struct HslArgs : MP_EffectArgs {
    float hue = 0.0f;  // shift in degrees (p[0][0] - 0.5) * 360
    float sat = 0.0f;  // 2 p[1][0] - 1
    float val = 0.0f;  // 2 p[2][0] - 1
    float tau = 0.55f;
    // Key colour in RGB; the worker converts it to HSV once per job.
    float key[3] = {0.0f, 0.0f, 0.0f};
    int geometryRow = 5;
};

// Corrects by a single turn, which is enough for a hue in 0..360 shifted by at most 180 degrees.
// The order of the tests matters: a tiny negative hue can round to exactly 360 in the first and is
// then brought to 0 by the second.
inline float wrapHue(float h) {
    if (h < 0.0f) h += 360.0f;
    if (h >= 360.0f) h -= 360.0f;
    return h;
}

// Adjust selects the key-colour weighting over the curve, and Full adds geometry, blend mode and
// opacity. Both are template parameters, so these choices are settled at compile time instead of
// per pixel.
template <bool Adjust, bool Full>
void hslWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const HslArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    float hk = 0.0f, sk = 0.0f, vk = 0.0f;
    if constexpr (Adjust) MP_calcRGBToHSV(a.key[0], a.key[1], a.key[2], &hk, &sk, &vk);
    const size_t stride = size_t(a.sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a.source + size_t(y) * stride;
        uint16_t* out = a.dest + size_t(y) * stride;
        for (int x = 0; x < a.sizex; ++x) {
            const size_t i = size_t(x) * 3;
            const MP_Float3 o{float(in[i]) * k, float(in[i + 1]) * k, float(in[i + 2]) * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, a.geometryRow, params);
                // Also true for NaN. The original is passed as both layers, so the destination
                // pixel is written even where the mask is empty.
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out + i);
                    continue;
                }
            }
            float h, s, v;
            MP_calcRGBToHSV(o.x, o.y, o.z, &h, &s, &v);
            MP_Float3 e = o;
            if constexpr (!Adjust) {
                // Taken from the unshifted pixel, so the curve weight does not depend on the
                // adjustment itself.
                const float lum = lr * o.x + lg * o.y + lb * o.z;
                v = std::clamp(v + a.val, 0.0f, 1.0f);
                // The shift is added, not multiplied: a.sat = 0.2 takes 0.3 to 0.5. The floor of
                // 0.001 keeps saturation above zero.
                s = std::clamp(s + a.sat, 0.001f, 1.0f);
                h = wrapHue(h + a.hue);
                MP_Float3 c = o;
                MP_calcHSVToRGB(h, s, v, &c.x, &c.y, &c.z);
                // The curve decides how much of the shifted colour c replaces the original o:
                // weight 0 leaves the pixel as it was.
                const float w = MP_GradationTable[MP_TruncToRange(lum * 65535.0f, 0, 65535)];
                e = MP_Float3{(1.0f - w) * o.x + w * c.x, (1.0f - w) * o.y + w * c.y, (1.0f - w) * o.z + w * c.z};
            } else {
                const float d = hueDistance(hk, h);
                // Product of hue, saturation and value similarity, 1 for a pixel equal to the key.
                // With tau = 0.55, a hue 36 degrees away and equal saturation and value, it is (1
                // - 0.1 - 0.55) / 0.45, about 0.78. The max stops distant hues from getting a
                // negative weight.
                const float wgt = std::max(0.0f, 1.0f - d / 360.0f - a.tau) / (1.0f - a.tau) *
                                  (1.0f - std::fabs(sk - s)) * (1.0f - std::fabs(vk - v));
                // A quarter of the shift is used, so the value slider at its end moves a matching
                // pixel by 0.25.
                v = std::clamp(v + wgt * a.val * 0.25f, 0.0f, 1.0f);
                // Relative to the pixel's own saturation, unlike the HSL variant: weight 1 and
                // a.sat = 0.5 turn 0.3 into 0.6, while near-grey pixels stay near grey.
                s = std::clamp(s + wgt * a.sat * s * 2.0f, 0.001f, 1.0f);
                h = wrapHue(h + a.hue * wgt);
                MP_calcHSVToRGB(h, s, v, &e.x, &e.y, &e.z);
            }
            if constexpr (Full)
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out + i);
            else {
                // The fast variant stores the result directly, without blend mode or opacity.
                out[i] = MP_TruncToSample(e.x * 65535.0f);
                out[i + 1] = MP_TruncToSample(e.y * 65535.0f);
                out[i + 2] = MP_TruncToSample(e.z * 65535.0f);
            }
        }
    }
}

// Common body of both operators: checks the input, prepares geometry and tables, turns the sliders
// into HslArgs and runs the matching worker. Null pointers are reported before the size test, so
// they fail even for an empty image.
template <bool Adjust>
int runHsl(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const int layerRow = Adjust ? KF_PT_ADJUSTHSL_LAYER_ROW : KF_PT_HSL_LAYER_ROW;
    const int geometryRow = Adjust ? KF_PT_ADJUSTHSL_GEOMETRY_ROW : KF_PT_HSL_GEOMETRY_ROW;
    MP_calcGeometryPrepare(W, H, geometryRow, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    // Only the HSL variant reads MP_GradationTable, and it must be filled before the block pass
    // below.
    if constexpr (!Adjust) MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    HslArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.geometryRow = geometryRow;
    // The slider centre 0.5 means no shift, and 0.75 gives +90 degrees. Saturation and value are
    // centred the same way but run from -1 to 1.
    a.hue = (params->p[0][0] - 0.5f) * 360.0f;
    a.sat = 2.0f * params->p[1][0] - 1.0f;
    a.val = 2.0f * params->p[2][0] - 1.0f;
    if constexpr (Adjust) {
        a.tau = adjustHslTolerance(params->p[3][0]);
        // Columns 2 to 4 of row 4 hold the key colour's three channels.
        a.key[0] = params->p[4][2];
        a.key[1] = params->p[4][3];
        a.key[2] = params->p[4][4];
    }
    tmpl.args = &a;
    const bool full = MP_UseFullWorker(params, layerRow);
    MP_RunBlockPass(full ? hslWorker<Adjust, true> : hslWorker<Adjust, false>, tmpl, W, H, 8);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelHSL) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runHsl<false>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelAdjustHSL) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runHsl<true>(width, height, source, destination, params);
}
