// Plastics and reflector: two more lightings of the luminance relief.
// Plastics lifts every channel to at least the lighting factor (a glossy,
// moulded look); the reflector adds light of a chosen colour where the
// relief faces the light, in proportion to the pixel's luminance.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "operators/style/relief.h"
#include "operators/style/relief_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"

using kf::style::ReliefArgs;

namespace {

// The factor f is one curve table entry, looked up from the cosine between the relief and the
// light. Taking the maximum per channel means a pixel can only get brighter, and dark channels are
// levelled up to the same value: f = 0.6 turns (0.8, 0.5, 0.2) into (0.8, 0.6, 0.6). Both plastics
// workers share this step, so a change here keeps them in agreement.
inline MP_Float3 plasticColour(const ReliefArgs& a, MP_Float3 s, float sx, float sy) {
    const float f = MP_CurveTable[kf::style::reliefCurveIndex(kf::style::reliefCosine(a, sx, sy))];
    return MP_Float3{std::max(s.x, f), std::max(s.y, f), std::max(s.z, f)};
}

inline MP_Float3 reflectedColour(const ReliefArgs& a, MP_Float3 s, float l0, float sx, float sy) {
    // Dot product of (sx, sy, slope height) with the light, divided by the length of the first
    // vector and by a.lnorm. On flat relief, where sx and sy are 0, only the height constant is
    // left in the root.
    const float c = (sx * a.lx + sy * a.ly + KF_ST_REFLECTOR_SLOPE_HEIGHT * a.lz) /
                    (std::sqrt(sx * sx + sy * sy + KF_ST_REFLECTOR_SLOPE_HEIGHT * KF_ST_REFLECTOR_SLOPE_HEIGHT) * a.lnorm);
    const float P = a.exponent;
    // fabs keeps the base of pow non-negative, because a negative base with a fractional exponent
    // gives NaN; c = -0.5 and c = 0.5 therefore give the same gain. The factor P * 0.5 + 1 raises
    // the peak as a larger exponent narrows the highlight. A pixel with l0 = 0 gains nothing.
    const float gain = std::pow(std::fabs(c), P) * (P * 0.5f + 1.0f) * (l0 * 0.95f) * a.lnorm;
    // The sum may exceed 1. The fast worker caps it in storeClamped, while the full worker hands
    // it on uncapped to reliefFullRows.
    return MP_Float3{s.x + gain * a.reflector[0], s.y + gain * a.reflector[1], s.z + gain * a.reflector[2]};
}

// The offset o counts samples, not pixels, so callers multiply the pixel index by 3 first.
inline MP_Float3 sourceColour(const ReliefArgs& a, size_t o) {
    const float k = MP_SAMPLE_TO_FLOAT;
    return MP_Float3{float(a.source[o]) * k, float(a.source[o + 1]) * k, float(a.source[o + 2]) * k};
}

// Only the upper end is capped here: a channel lit to 1.2 is stored as 1.0.
inline void storeClamped(MP_Float3 e, uint16_t* out) {
    MP_FastResultStep(MP_Float3{std::min(e.x, 1.0f), std::min(e.y, 1.0f), std::min(e.z, 1.0f)}, out);
}

}  // namespace

void MP_MT_ShadePlasticsFast(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    // The unnamed float is the pixel's own luminance, which the plastics colour does not need; the
    // reflector's callback uses it.
    kf::style::reliefFastRows(a, job.y0, job.y1, [&](int x, int y, float, float sx, float sy) {
        const size_t o = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
        storeClamped(plasticColour(a, sourceColour(a, o), sx, sy), a.dest + o);
    });
}

void MP_MT_ShadePlasticsFull(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    // The callback only returns the effect colour. It receives the source colour as s and leaves
    // the writing to reliefFullRows, which is why no destination offset appears here.
    kf::style::reliefFullRows(job, KF_ST_PLASTICS_GEOMETRY_ROW, [&](int x, int y, MP_Float3 s) {
        const float l0 = a.plane[size_t(y) * size_t(a.sizex) + size_t(x)];
        float sx, sy;
        kf::style::reliefNormalise(a, kf::style::reliefMeasure(a, x, y, l0), sx, sy);
        return plasticColour(a, s, sx, sy);
    });
}

void MP_MT_ShadeAddReflectorFast(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFastRows(a, job.y0, job.y1, [&](int x, int y, float l0, float sx, float sy) {
        const size_t o = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
        storeClamped(reflectedColour(a, sourceColour(a, o), l0, sx, sy), a.dest + o);
    });
}

void MP_MT_ShadeAddReflectorFull(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFullRows(job, KF_ST_REFLECTOR_GEOMETRY_ROW, [&](int x, int y, MP_Float3 s) {
        const float l0 = a.plane[size_t(y) * size_t(a.sizex) + size_t(x)];
        float sx, sy;
        // Here the slopes are worked out inside the callback: reliefMeasure starts from the
        // pixel's own luminance, and reliefNormalise fills sx and sy, which hold no value before
        // that call.
        kf::style::reliefNormalise(a, kf::style::reliefMeasure(a, x, y, l0), sx, sy);
        return reflectedColour(a, s, l0, sx, sy);
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelPlastics) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    // The wax paint's relief and light; only the colour step differs.
    kf::style::ReliefRun run = kf::style::reliefSliders(params, 2.0f, 2, 1.0f);
    // These fields complete the run that reliefSliders began, so they have to be set before
    // reliefRun is called.
    run.scale = KF_ST_WAXPAINT_SLOPE_SCALE;
    run.geometryRow = KF_ST_PLASTICS_GEOMETRY_ROW;
    run.layerRow = KF_ST_PLASTICS_LAYER_ROW;
    run.fast = MP_MT_ShadePlasticsFast;
    run.full = MP_MT_ShadePlasticsFull;
    ReliefArgs a;
    return kf::style::reliefRun(a, run, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelAddReflector) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using kf::style::slider;
    // A slider value of 0.5 puts the light in the middle of its axis, and 1.0 moves it by 0.25.
    const kf::style::ReliefRun run{
        .radiusValue = 1.0f,
        .kernelSize = KF_ST_REFLECTOR_KERNEL_SIZE,
        .light = {(slider(params, 0, 0) - 0.5f) * 0.5f, (slider(params, 0, 1) - 0.5f) * 0.5f,
                  KF_ST_REFLECTOR_LIGHT_HEIGHT},
        .scale = 1.0f,
        .weights = kf::style::ReliefWeighting::Reflector,
        .curve = false,
        .geometryRow = KF_ST_REFLECTOR_GEOMETRY_ROW,
        .layerRow = KF_ST_REFLECTOR_LAYER_ROW,
        .fast = MP_MT_ShadeAddReflectorFast,
        .full = MP_MT_ShadeAddReflectorFull,
    };
    ReliefArgs a;
    // The exponent and the reflector colour must be in the arguments before reliefRun, since the
    // shading workers read them from there.
    a.exponent = KF_ST_REFLECTOR_EXPONENT;
    const float colour[3] = {slider(params, 1, 2), slider(params, 1, 3), slider(params, 1, 4)};
    const float top = MP_fmax(MP_fmax(colour[0], colour[1]), colour[2]);
    // Scales the colour by its brightest channel, so the sliders choose the hue and hardly the
    // strength: (0.2, 0.4, 0.1) becomes about (0.499, 0.998, 0.249). The added 0.001 keeps black
    // from dividing by zero.
    for (int c = 0; c < 3; ++c) a.reflector[c] = colour[c] * (1.0f / (top + 0.001f));
    return kf::style::reliefRun(a, run, width, height, source, destination, params);
}
