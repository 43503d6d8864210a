// Structure light and double exposure: a window onto a light (or second
// picture) texture, stretched over the image, recoloured and added in
// proportion to a luminance response curve. Structure light finally
// stretches its result to the full tonal range with the automatic black and
// white point operator; the double exposure may use the image itself as its
// second picture.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/image_ops.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/samplers.h"
#include "core/splines.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/common/heap_block.h"
#include "operators/common/hsv.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"
#include "operators/light/texture_frame.h"
#include "operators/tonemap/tonemap_iter.h"

// Fills one slice of two tables in a single job: the response spline through the six points of row
// 7, and the power curve of the highlight. The power comes from the job's arguments, so the caller
// has to set it before starting the pass.
void MP_MT_CalcGradationTable7(TaskFuncParams job) {
    const float* r = job.params->p[7];
    // Slices reaching past the tables are cut to 0..65536, and an empty one returns before the
    // spline is called.
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    if (end <= first) return;
    MP_cubicSplineTable(first, end, MP_GradationTable, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7],
                        r[9], r[11]);
    const float power = static_cast<const MP_EffectArgs*>(job.args)->power;
    // The index stands for a base value of 0 to 1: with power 2, entry 32768 holds about 0.25.
    for (int i = first; i < end; ++i) MP_CurveTable[i] = powf(float(i) * (1.0f / 65535.0f), power);
}

namespace kf::light {

// Turns the hue by degrees and shifts the saturation in HSV while the value is passed on as
// converted. The glow passes share it with the two operators below.
MP_Float3 recolourLight(MP_Float3 t, float hueTurn, float satShift, bool mixBack) {
    float h = 0.0f, s = 0.0f, v = 0.0f;
    MP_calcRGBToHSV(t.x, t.y, t.z, &h, &s, &v, MP_HsvOptions{.clampValue = true});
    s += satShift;
    if (s > 1.0f) s = 1.0f;
    if (!(s >= 0.001f)) s = 0.001f;  // also NaN
    h += hueTurn;
    // One correction is enough for turns of up to a whole circle: 300 plus a turn of 120 gives 420
    // and wraps to 60. Larger or non-finite results go on to the block below.
    if (h < 0.0f) h += 360.0f;
    if (h >= 360.0f) h -= 360.0f;
    // A turn beyond a whole circle (parameter values outside 0..1).
    if (!(h >= 0.0f && h < 360.0f)) {
        h = std::isfinite(h) ? std::fmod(h, 360.0f) : 0.0f;
        if (h < 0.0f) h += 360.0f;
        if (!(h < 360.0f)) h = 0.0f;
    }
    MP_Float3 c = t;
    // If the conversion reports failure the colour goes back to the input, so no partly written
    // result is passed on.
    if (!MP_calcHSVToRGB(h, s, v, &c.x, &c.y, &c.z, MP_HsvOptions{.wrapSector6 = true})) c = t;
    // When saturation is raised, bright colours are drawn back to the input in proportion to their
    // mean. For (0.9, 0.9, 0.6) the mean is about 0.8, so only a fifth of the new colour remains,
    // and the hue turn is weakened with it.
    if (mixBack && satShift > 0.0f) {
        const float mean = (t.x + t.y + t.z) * 0.33333f;
        c.x = (1.0f - mean) * c.x + mean * t.x;
        c.y = (1.0f - mean) * c.y + mean * t.y;
        c.z = (1.0f - mean) * c.z + mean * t.z;
    }
    return c;
}

namespace {

// Luminance index of a base colour, as an unsigned 16-bit value.
inline int luminanceIndex(MP_Float3 o, const MP_Params* p) {
    return MP_TruncToInt((o.y * p->lumg + o.x * p->lumr + o.z * p->lumb) * 65535.0f) & 0xFFFF;
}

// Position of the texture window: half the texture, stretched to the image.
inline float windowX(const TextureArgs& a, int x, float pos) {
    // The window spans half the texture and pos slides it backwards: pos 1 starts at column 0, pos
    // 0 at the middle. For a texture 1000 wide, an image 500 wide and pos 0.5, column 0 reads 250
    // and column 499 reads 749.
    return clampCoord((float(x) * (0.5f / float(a.sizex)) + (1.0f - pos) * 0.5f) * float(a.tw), a.tw);
}
inline float windowY(const TextureArgs& a, int y, float pos) {
    return clampCoord((float(y) / float(a.sizey) * 0.5f + (1.0f - pos) * 0.5f) * float(a.th), a.th);
}

// ---- structure light ----

enum { kStrengthStructureLight, kHueStructureLight, kSatStructureLight, kPosX, kPosY, kLumRStructureLight, kLumGStructureLight, kLumBStructureLight };

// Returns the response weight from the table, not the index. The mask keeps the lookup inside the
// table for any luminance weights.
inline float lumIndexArgs(const TextureArgs& a, MP_Float3 o) {
    return MP_GradationTable[MP_TruncToInt((o.y * a.v[kLumGStructureLight] + o.x * a.v[kLumRStructureLight] + o.z * a.v[kLumBStructureLight]) * 65535.0f) &
                             0xFFFF];
}

struct LightForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const MP_Float3 o = sourcePixel(s);
        float T[3];
        // The light textures hold 16 bits per channel, hence the cast of the byte pointer; the
        // operator asks for six bytes per texel when it picks them.
        MP_GetPixel16Bilinear(windowX(a, x, a.v[kPosX]), windowY(a, y, a.v[kPosY]), a.tw, a.th,
                              reinterpret_cast<const uint16_t*>(a.tex), T);
        const MP_Float3 c = recolourLight(MP_Float3{T[0], T[1], T[2]}, a.v[kHueStructureLight], a.v[kSatStructureLight], true);
        const float w = lumIndexArgs(a, o);
        const float k = a.v[kStrengthStructureLight];
        // This reduces to oc + w * k * cc, so the base is never darkened by a positive light: 0.5
        // with w = 0.5, k = 0.8 and cc = 0.5 gives 0.7. Only the upper end is capped here.
        auto mix = [&](float oc, float cc) { return std::min((1.0f - w) * oc + (cc * k + oc) * w, 1.0f); };
        return MP_Float3{mix(o.x, c.x), mix(o.y, c.y), mix(o.z, c.z)};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// Both operators use it, so the weights sit in slots that the strengths, shifts and window
// positions of either one leave free.
void fillLumWeights(TextureArgs& a, const MP_Params* p) {
    a.v[kLumRStructureLight] = boundedScalar(p->lumr, 1.0e3f);
    a.v[kLumGStructureLight] = boundedScalar(p->lumg, 1.0e3f);
    a.v[kLumBStructureLight] = boundedScalar(p->lumb, 1.0e3f);
}

// ---- double exposure ----

enum { kDa = 0, kDk = 1, kDd = 2 };  // strength, contrast, saturation shift (window at kPosX, kPosY)

struct DoubleForm {
    static MP_Float3 q(const TextureArgs& a, int x, int y, MP_Float3 o) {
        float T[3];
        MP_GetPixel8Bilinear(windowX(a, x, a.v[kPosX]), windowY(a, y, a.v[kPosY]), a.tw, a.th, a.tex, T);
        const MP_Float3 c = recolourLight(MP_Float3{T[0], T[1], T[2]}, 0.0f, a.v[kDd], false);
        const float A = a.v[kDa], k = a.v[kDk];
        // Contrast k works around mid grey before the pictures are mixed by A: cc = 0.8 at k = 1.5
        // becomes 0.95, and with A = 0.5 over oc = 0.4 the result is 0.675. It may leave 0..1; the
        // callers deal with that.
        auto mix = [&](float oc, float cc) { return (1.0f - A) * oc + ((cc - 0.5f) * k + 0.5f) * A; };
        return MP_Float3{mix(o.x, c.x), mix(o.y, c.y), mix(o.z, c.z)};
    }
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const MP_Float3 o = sourcePixel(s);
        const MP_Float3 Q = q(a, x, y, o);
        const float w = lumIndexArgs(a, o);
        auto mix = [&](float oc, float qc) { return std::min((1.0f - w) * oc + w * qc, 1.0f); };
        return MP_Float3{mix(o.x, Q.x), mix(o.y, Q.y), mix(o.z, Q.z)};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* out) {
        const MP_Float3 o = sourcePixel(s);
        const MP_Float3 Q = q(a, x, y, o);
        const float w = lumIndexArgs(a, o);
        // The mixed picture is clamped before it is weighted, so overshoot from the contrast does
        // not count: with oc = 0.4, qc = 1.4 and w = 0.5 the result is 0.7, whereas effect() caps
        // only the final sum.
        auto mix = [&](float oc, float qc) { return (1.0f - w) * oc + w * std::clamp(qc, 0.0f, 1.0f); };
        writeClamped(MP_Float3{mix(o.x, Q.x), mix(o.y, Q.y), mix(o.z, Q.z)}, out);
    }
};

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureLight) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kLightFirst, kLightCount, 6, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    // The pointer is not kept; the call makes sure that a frame of this size can be had before any
    // pixel is changed.
    if (!MP_UI_GetBuffer(size_t(width) * size_t(height) * 6)) return MP_OUTOFMEMORY;
    // The shapes of row 7 as the caller gave them: preparing the row rewrites
    // it, and the closing level stretch prepares them again.
    float shapes[MP_MAX_PARAMETERSETS];
    std::memcpy(shapes, params->p[7], sizeof shapes);
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = 7;
    a.v[kStrengthStructureLight] = boundedScalar(params->p[1][0]);
    a.v[kHueStructureLight] = boundedScalar((params->p[2][0] - 0.5f) * 360.0f);
    a.v[kSatStructureLight] = boundedScalar(params->p[3][0] * 2.0f - 1.0f);
    a.v[kPosX] = boundedScalar(params->p[4][0]);
    a.v[kPosY] = boundedScalar(params->p[4][1]);
    fillLumWeights(a, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // LightForm reads the response table for every pixel, so the table has to be filled before the
    // texture pass starts.
    MP_MT_RunTablePass(MP_MT_CalcGradationTable5, tmpl);
    const int rc = runTexturePass<LightForm>(width, height, source, destination, params, a, 6);
    // After a failure or an abort the level stretch is left out.
    if (rc != MP_SUCCESS || MP_UI_GetAbort()) return rc;
    // The level stretch with the operator's own layer settings and shapes, on
    // a block of its own.
    const MP_LayerSettings layer = MP_GetLayerSettings(params, 6);
    // The stretch expects its settings in other rows than this operator, so it gets a copy whose
    // rows are cleared and refilled; the caller's block keeps its own values.
    auto stretch = std::make_unique<MP_Params>(*params);
    std::memset(stretch->p, 0, sizeof stretch->p);
    stretch->p[0][0] = float(layer.blendtype);
    // The layer opacity is a fraction here and the stretch takes percent: 0.8 is handed over as
    // 80.
    stretch->p[0][1] = layer.opacity * 100.0f;
    std::memcpy(stretch->p[1], shapes, sizeof shapes);
    // Measured on the result of the light pass, because the added light has moved the darkest and
    // brightest values away from those of the source.
    MP_UI_GetMinMaxLuminance(float(width), float(height), destination, &stretch->lummin, &stretch->lummax);
    MP_calcPixelautomaticbwpoint(width, height, destination, destination, 6, 6, stretch.get());
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureDouble) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kDoubleFirst, kDoubleCount, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    kf::operators::HeapBlock resample(size_t(t.width) * size_t(t.height) * 6);
    if (!resample || !MP_UI_GetBuffer(size_t(width) * size_t(height) * 6)) return MP_OUTOFMEMORY;
    // Only the first slot of the range stands for the image itself. It is refilled on each call,
    // before the pass samples it, so it follows the current source.
    if (t.slot == kDoubleFirst) {
        // The image itself as the second exposure: resampled to the slot and
        // kept there in 8 bits.
        uint16_t* r = resample.as<uint16_t>();
        MP_MT_zoomPreviewPicture(float(t.width), float(t.height), float(t.width), float(width), float(height), 0.0f,
                                 0.0f, float(width), float(height), source, r);
        unsigned char* texels = MP_UI_GetTextureSlotData(t.slot);
        const size_t n = size_t(t.width) * size_t(t.height) * 3;
        // Keeps the high byte of each channel, so 65535 becomes 255.
        for (size_t i = 0; i < n; ++i) texels[i] = static_cast<unsigned char>(r[i] >> 8);
    }
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = 7;
    // At a setting of 1 the second picture gets a share of 0.75, so a quarter of the base remains
    // even where the response is full.
    a.v[kDa] = boundedScalar(params->p[1][0] * 0.75f);
    // A setting of 0.5 gives the factor 1 and leaves the contrast alone; 0 flattens the second
    // picture to mid grey.
    a.v[kDk] = boundedScalar(params->p[2][0] * 2.0f);
    a.v[kDd] = boundedScalar(params->p[3][0] * 2.0f - 1.0f);
    a.v[kPosX] = boundedScalar(params->p[4][0]);
    a.v[kPosY] = boundedScalar(params->p[4][1]);
    fillLumWeights(a, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcGradationTable5, tmpl);
    return runTexturePass<DoubleForm>(width, height, source, destination, params, a, 6);
}
