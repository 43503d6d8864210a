// Light tuner: relights the picture like the wax paint, with Gaussian
// slope weights (a smoother relief), the light moved half as far and no
// factor on the normalised slopes.
#include <cmath>

#include "core/geometry.h"
#include "operators/style/relief.h"
#include "operators/style/relief_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"

using kf::style::ReliefArgs;

namespace {
// Each pixel's normalised slopes are turned into a cosine, the cosine into an index of
// MP_CurveTable, and the entry found there scales all three channels alike. Both workers share
// this lookup and differ in where the slopes come from and how the result is stored. The entry at
// the end fills a ReliefRun with the sliders, weighting, layer and geometry rows and both workers,
// then leaves the pass to reliefRun.
inline float tunerFactor(const ReliefArgs& a, float sx, float sy) {
    return MP_CurveTable[kf::style::reliefCurveIndex(kf::style::reliefCosine(a, sx, sy))];
}
}  // namespace

void MP_MT_ShadeLightTunerFast(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFastRows(a, job.y0, job.y1, [&](int x, int y, float, float sx, float sy) {
        const float k = tunerFactor(a, sx, sy);
        const size_t o = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
        // The gain acts on raw sample values, so the product goes through MP_TruncToSample before
        // it is stored.
        for (int c = 0; c < 3; ++c) a.dest[o + c] = MP_TruncToSample(k * float(a.source[o + c]));
    });
}

void MP_MT_ShadeLightTunerFull(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFullRows(job, KF_ST_LIGHTTUNER_GEOMETRY_ROW, [&](int x, int y, MP_Float3 s) {
        const float l0 = a.plane[size_t(y) * size_t(a.sizex) + size_t(x)];
        float sx, sy;
        // The slopes are measured here from the plane, with this pixel's own plane value as
        // reference.
        kf::style::reliefNormalise(a, kf::style::reliefMeasure(a, x, y, l0), sx, sy);
        const float k = tunerFactor(a, sx, sy);
        return MP_Float3{k * s.x, k * s.y, k * s.z};
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelLightTuner) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    kf::style::ReliefRun run = kf::style::reliefSliders(params, 2.0f, 2, 0.5f);
    run.weights = kf::style::ReliefWeighting::Gaussian;
    // Must name the same row that the full worker passes to reliefFullRows.
    run.geometryRow = KF_ST_LIGHTTUNER_GEOMETRY_ROW;
    run.layerRow = KF_ST_LIGHTTUNER_LAYER_ROW;
    run.fast = MP_MT_ShadeLightTunerFast;
    run.full = MP_MT_ShadeLightTunerFull;
    ReliefArgs a;
    return kf::style::reliefRun(a, run, width, height, source, destination, params);
}
