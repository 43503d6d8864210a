// Wax paint: the picture's luminance read as a relief lit by one light.
// Every pixel's colour is multiplied by a lighting factor from the angle
// between the relief's normal (the luminance slope of its window) and the
// light. The measurement and the run every relief operator of the family
// shares are in relief.h.
#include "core/geometry.h"
#include "operators/style/relief.h"
#include "operators/style/relief_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"

using kf::style::ReliefArgs;

namespace {

// Lighting factor of the wax paint and light tuner: the power curve at the
// cosine of the light angle.
inline float lightFactor(const ReliefArgs& a, float sx, float sy) {
    return MP_CurveTable[kf::style::reliefCurveIndex(kf::style::reliefCosine(a, sx, sy))];
}

}  // namespace

void MP_MT_ShadeWaxPaintFast(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFastRows(a, job.y0, job.y1, [&](int x, int y, float, float sx, float sy) {
        const float f = lightFactor(a, sx, sy);
        const size_t o = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
        for (int c = 0; c < 3; ++c) a.dest[o + c] = MP_TruncToSample(float(a.source[o + c]) * f);
    });
}

void MP_MT_ShadeWaxPaintFull(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFullRows(job, KF_ST_WAXPAINT_GEOMETRY_ROW, [&](int x, int y, MP_Float3 s) {
        // The centre from the colour itself, in floats.
        const float l0 = a.lum[0] * s.x + a.lum[1] * s.y + a.lum[2] * s.z;
        float sx, sy;
        kf::style::reliefNormalise(a, kf::style::reliefMeasure(a, x, y, l0), sx, sy);
        const float f = lightFactor(a, sx, sy);
        return MP_Float3{s.x * f, s.y * f, s.z * f};
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelWaxPaint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    kf::style::ReliefRun run = kf::style::reliefSliders(params, 2.0f, 2, 1.0f);
    run.scale = KF_ST_WAXPAINT_SLOPE_SCALE;
    run.geometryRow = KF_ST_WAXPAINT_GEOMETRY_ROW;
    run.layerRow = KF_ST_WAXPAINT_LAYER_ROW;
    run.fast = MP_MT_ShadeWaxPaintFast;
    run.full = MP_MT_ShadeWaxPaintFull;
    ReliefArgs a;
    return kf::style::reliefRun(a, run, width, height, source, destination, params);
}
