// Rainbow: a circular colour band of a chosen centre, radius and width,
// drawn as an arc over the top of its centre between two angles, with faded
// ends, a slowly varying band profile and a varying share of white. Each
// pixel is computed from the source pixel at the same place, so the
// destination is written directly.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/optables.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

constexpr int kLayerRowRainbow = 6;
// Has to match geometryRow in the operator's registration entry, as the layer row above has to
// match layerRow.
constexpr int kGeometryRow = 7;
constexpr float kPi = 3.14159265f;

// The colour ramp from the inner (0) to the outer (22) edge, in 1/256.
constexpr int kRampSize = 23;
const uint8_t kRampRed[kRampSize] = {0,   135, 125, 69,  18,  8,   4,   5,   9,   27,  70, 135,
                                     196, 235, 250, 253, 254, 254, 253, 253, 250, 176, 0};
const uint8_t kRampGreen[kRampSize] = {0,   2,   6,   21,  57,  118, 183, 229, 248, 253, 254, 254,
                                       252, 247, 234, 209, 172, 126, 83,  49,  26,  12,  0};
const uint8_t kRampBlue[kRampSize] = {0,  127, 182, 228, 244, 249, 238, 203, 143, 78, 31, 10,
                                      5,  4,   4,   4,   5,   11,  19,  25,  21,  12, 0};

// Slots of TextureArgs::v. The entry computes them once per image and effect reads them for each
// pixel, so a new value needs a slot here and an assignment there.
enum { kIntensity, kCx, kCy, kInner, kStart, kEndShift, kRin2, kRout2, kInvRout2, kInvSpan };

// Here y0 and y1 are table indices, not image rows. They are limited to the 65536 entries written,
// and entry i becomes (i / 65535) to the power 0.85.
void gradationPowerWorker(TaskFuncParams job) {
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) MP_GradationTable[i] = std::pow(float(i) * (1.0f / 65535.0f), 0.85f);
}

// Plugged into texturePixelWorker as its template argument: effect computes the colour of one
// pixel, and fast writes that same colour straight out with clamping.
struct RainbowForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        MP_Float3 o = sourcePixel(s);
        const float dx = a.v[kCx] - float(x), dy = a.v[kCy] - float(y);
        const float d2 = dx * dx + dy * dy;
        // Compares squared distances, so pixels outside the ring cost no square root or angle.
        // With a radius of 0 both limits are 0 and no pixel passes.
        if (!(a.v[kRin2] < d2 && d2 < a.v[kRout2])) return o;
        // Both differences are centre minus pixel, so q is 0 directly left of the centre, 0.5
        // straight above it and 1 directly right.
        const float q = std::atan2(dy, dx) / kPi;
        // Below the centre (q < 0) is never painted, whatever the arc start.
        const float s0 = a.v[kStart], e1 = a.v[kEndShift];
        if (q < 0.0f || !(s0 <= q && q <= 1.0f - e1)) return o;
        const float c = a.v[kInner];
        // The root times 2 - c is the distance in units of the middle radius, so k runs from 0 at
        // the inner edge to 1 at the outer. With c = 0.9, a pixel at exactly the middle radius
        // gives (1 - 0.9) / 0.2 = 0.5.
        const float k = (std::sqrt(d2 * a.v[kInvRout2]) * (2.0f - c) - c) * a.v[kInvSpan];
        const float e = (std::sin(q * 6.35f * kPi) + std::cos(q * 5.39f * kPi)) * 0.03f + 1.0f;
        // The exponent stays between 0.94 and 1.06 and changes with the angle, so the colours
        // shift slightly along the arc. Bending each half separately keeps the power's base from
        // going negative and leaves 0, 0.5 and 1 where they are.
        const float P = k > 0.5f ? 0.5f + 0.5f * std::pow((k - 0.5f) * 2.0f, e)
                                 : 0.5f - 0.5f * std::pow((0.5f - k) * 2.0f, e);
        const float Q = P * 22.0f;
        // A triangle over the band, 1 in the middle (Q = 11) and 0 at both edges, then softened by
        // the table. Q = 5.5 gives 0.5, index 32767 and a weight of about 0.55. The mask keeps the
        // index inside the table.
        float w = MP_GradationTable[MP_TruncToInt((1.0f - std::fabs(Q - 11.0f) * 0.0909091f) * 65535.0f) & 0xFFFF];
        const int j = MP_TruncToRange(Q, 0, kRampSize - 1);
        const float f = Q - float(j);
        const auto ramp = [&](const uint8_t* t) {
            const float lo = float(t[j]) / 256.0f;
            // The last entry has no successor to interpolate with.
            if (j >= kRampSize - 1) return lo;
            return lo + (float(t[j + 1]) / 256.0f - lo) * f;
        };
        // Fades the first tenth of the angle range in, and the next line fades the last tenth out.
        // For sliders from 0 to 1 the arc starts at 0.4 or less and ends at 0.6 or more, so the
        // two fades do not overlap.
        if (q < s0 + 0.1f) w *= std::pow((q - s0) * 10.0f, 0.75f);
        if (q > 0.9f - e1) w *= std::pow(1.0f - (q - (0.9f - e1)) * 10.0f, 0.75f);
        // Share of white, 0.01 to 0.59 depending on the angle, times the band weight. It mixes the
        // ramp colour with an even 0.5 in all three channels.
        const float z = ((std::sin(q * 7.31f * kPi) + std::cos(q * 5.73f * kPi)) * 0.5f * 0.29f + 0.3f) * w;
        const float gain = w * a.v[kIntensity];
        // Light is only added to the source pixel, and each channel is capped at 1.
        o.x = std::min(o.x + ((1.0f - z) * ramp(kRampRed) + z * 0.5f) * gain, 1.0f);
        o.y = std::min(o.y + ((1.0f - z) * ramp(kRampGreen) + z * 0.5f) * gain, 1.0f);
        o.z = std::min(o.z + ((1.0f - z) * ramp(kRampBlue) + z * 0.5f) * gain, 1.0f);
        return o;
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelRegenbogen) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    MP_calcGeometryPrepare(W, H, kGeometryRow, params);
    TextureArgs a;
    a.geometryRow = kGeometryRow;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // effect looks its band weight up in MP_GradationTable, so the table has to be filled before
    // the pixel pass starts.
    MP_MT_RunTablePass(gradationPowerWorker, tmpl);

    const float R0 = std::fmax(float(W), float(H)) * 0.5f * boundedScalar(params->p[1][0] * 2.0f);
    // For a slider from 0 to 1, c runs from 0.99 down to 0.75, so the ring reaches from c to 2 - c
    // times R0 and keeps a width of at least 0.02 R0.
    const float c = 1.0f - (boundedScalar(params->p[2][0]) * 0.24f + 0.01f);
    a.v[kIntensity] = boundedScalar(params->p[0][0]);
    a.v[kInner] = c;
    a.v[kStart] = boundedScalar(params->p[3][0]) * 0.4f;
    // Counts back from the right-hand end: slider 0 gives 0.4, ending the arc at q = 0.6, and
    // slider 1 gives 0, ending it at q = 1.
    a.v[kEndShift] = 0.5f - (boundedScalar(params->p[4][0]) * 0.4f + 0.1f);
    a.v[kCx] = float(W) * boundedScalar(params->p[5][0]);
    a.v[kCy] = float(H) * (boundedScalar(params->p[5][1]) + 0.3f);
    a.v[kRin2] = (c * R0) * (c * R0);
    a.v[kRout2] = ((2.0f - c) * R0) * ((2.0f - c) * R0);
    // A radius of 0 would divide by zero here; the ring test then rejects every pixel, so the
    // stand-by value of 1 is not used.
    a.v[kInvRout2] = a.v[kRout2] > 0.0f ? 1.0f / a.v[kRout2] : 1.0f;
    a.v[kInvSpan] = (2.0f - c) - c > 0.0f ? 1.0f / ((2.0f - c) - c) : 1.0f;

    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowRainbow);
    // tmpl already points to a, so these fields can be set after it, but they must be complete
    // before MP_RunBlockPass.
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    // The full worker is chosen once for the whole image, so the choice between the two instances
    // is not repeated per pixel.
    MP_RunBlockPass(MP_UseFullWorker(params, kLayerRowRainbow) ? texturePixelWorker<RainbowForm, true>
                                                         : texturePixelWorker<RainbowForm, false>,
                    tmpl, W, H, 8);
    return MP_SUCCESS;
}
