// Soft relief: the wax-paint lighting measured on a blurred copy of the
// luminance, so only broad forms take light and shade; the shaded colour is
// then pulled towards a tint colour while its luminance is kept.
#include <algorithm>
#include <cmath>

#include "core/blur.h"
#include "core/geometry.h"
#include "operators/style/relief.h"
#include "operators/style/relief_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"

using kf::style::ReliefArgs;

namespace {

// Direction of a colour; grey for a colour of no length.
constexpr float kGreyUnit = 0.57734996f;

// Grey buffer of a soft-relief run: half the 16-bit luminance, 0..32767,
// the range of the wrapping box blur.
struct SoftReliefArgs : ReliefArgs {
    uint16_t* grey = nullptr;
    kf::operators::HeapBlock greyBlock;
};

inline float lumOf(const ReliefArgs& a, MP_Float3 v) { return a.lum[0] * v.x + a.lum[1] * v.y + a.lum[2] * v.z; }

inline MP_Float3 direction(MP_Float3 v) {
    const float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!(len2 > 0.0f)) return MP_Float3{kGreyUnit, kGreyUnit, kGreyUnit};
    const float inv = 1.0f / std::sqrt(len2);
    return MP_Float3{v.x * inv, v.y * inv, v.z * inv};
}

// Shading and the two tint steps of one pixel; clamped to 0..1.
inline MP_Float3 softColour(const ReliefArgs& a, int x, int y, MP_Float3 s) {
    const float l0 = lumOf(a, s);
    float sx, sy;
    kf::style::reliefNormalise(a, kf::style::reliefMeasure(a, x, y, l0), sx, sy);
    const float f = MP_CurveTable[kf::style::reliefCurveIndex(kf::style::reliefCosine(a, sx, sy))];
    const MP_Float3 h{s.x * f, s.y * f, s.z * f};
    const float k = a.tintStrength;
    const MP_Float3 n = direction(MP_Float3{h.x + a.tint[0], h.y + a.tint[1], h.z + a.tint[2]});
    const float q1 = k * lumOf(a, h) / (lumOf(a, n) + 0.001f);
    const MP_Float3 h1{q1 * n.x + (1.0f - k) * h.x, q1 * n.y + (1.0f - k) * h.y, q1 * n.z + (1.0f - k) * h.z};
    const MP_Float3 n2 = direction(MP_Float3{h1.x + a.tint[0], h1.y + a.tint[1], h1.z + a.tint[2]});
    const float q2 = k * lumOf(a, h1) / (lumOf(a, n2) + 0.001f);
    // The second step mixes with the shaded colour, not with the first step.
    const MP_Float3 h2{q2 * n2.x + (1.0f - k) * h.x, q2 * n2.y + (1.0f - k) * h.y, q2 * n2.z + (1.0f - k) * h.z};
    return MP_Float3{std::clamp(h2.x, 0.0f, 1.0f), std::clamp(h2.y, 0.0f, 1.0f), std::clamp(h2.z, 0.0f, 1.0f)};
}

}  // namespace

void MP_MT_CalcReliefGrey(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftReliefArgs*>(job.args);
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
    const size_t w = size_t(a.sizex);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a.source + size_t(y) * w * 3;
        uint16_t* out = a.grey + size_t(y) * w;
        for (size_t x = 0; x < w; ++x, in += 3) {
            const int64_t v = (int64_t(wr) * in[0] + int64_t(wg) * in[1] + int64_t(wb) * in[2]) >> 15;
            out[x] = uint16_t(std::clamp<int64_t>(v, 0, 32767));
        }
    }
}

void MP_MT_ConvertReliefGrey(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftReliefArgs*>(job.args);
    const size_t w = size_t(a.sizex);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            a.plane[i] = float(a.grey[i]) * 0.000030517578f;
        }
}

void MP_MT_ShadeSoftReliefFast(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t o = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
            const MP_Float3 s{float(a.source[o]) * k, float(a.source[o + 1]) * k, float(a.source[o + 2]) * k};
            MP_FastResultStep(softColour(a, x, y, s), a.dest + o);
        }
}

void MP_MT_ShadeSoftReliefFull(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFullRows(job, KF_ST_SOFTRELIEF_GEOMETRY_ROW,
                              [&](int x, int y, MP_Float3 s) { return softColour(a, x, y, s); });
}

namespace {

// The plane of a soft-relief run: the luminance halved into 16 bits, blurred
// by two wrapping passes of half the radius (the blur follows the picture's
// size in pixels; a blur that cannot get its memory leaves the grey
// unblurred), then back to floats.
bool softReliefPlane(ReliefArgs& base, MP_Params* params) {
    auto& a = static_cast<SoftReliefArgs&>(base);
    const int w = a.sizex, h = a.sizey;
    a.greyBlock = kf::operators::HeapBlock(size_t(w) * size_t(h) * sizeof(uint16_t));
    if (!a.greyBlock) return false;
    a.grey = a.greyBlock.as<uint16_t>();
    const float size = kf::style::slider(params, 2, 0) * 0.05f + 0.001f;
    const int blur = 2 * MP_TruncToRange(float(std::max(w, h)) * size * 0.5f, 0, 1 << 29);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &base;
    MP_MT_RunStripePass(MP_MT_CalcReliefGrey, tmpl, h);
    MP_Params record;
    record.clear();
    record.p[0][0] = float(blur);
    record.p[1][0] = 2.0f;
    auto* plane16 = reinterpret_cast<int16_t*>(a.grey);
    MP_BoxBlurGrey16Wrap(w, h, plane16, plane16, 2, 2, &record);
    MP_MT_RunStripePass(MP_MT_ConvertReliefGrey, tmpl, h);
    return true;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelSoftRelief) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using kf::style::slider;
    kf::style::ReliefRun run = kf::style::reliefSliders(params, 1.5f, 4, 0.95f);
    run.scale = KF_ST_SOFTRELIEF_SLOPE_SCALE;
    run.geometryRow = KF_ST_SOFTRELIEF_GEOMETRY_ROW;
    run.layerRow = KF_ST_SOFTRELIEF_LAYER_ROW;
    run.fast = MP_MT_ShadeSoftReliefFast;
    run.full = MP_MT_ShadeSoftReliefFull;
    run.plane = softReliefPlane;
    SoftReliefArgs a;
    a.tintStrength = slider(params, 3, 0);
    for (int c = 0; c < 3; ++c) a.tint[c] = slider(params, 5, 2 + c);
    return kf::style::reliefRun(a, run, width, height, source, destination, params);
}
