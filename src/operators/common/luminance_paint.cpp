/*
 * Lets passes that carry an effect record use the core's luminance-plane worker.
 */
#include "operators/common/luminance_paint.h"

#include "core/optables.h"
#include "operators/common/effect_args.h"

void MP_MT_CalcLuminancePlanePaint(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    if (!a || !a->source || !a->luminance) return;
    MP_LuminancePlaneArgs plane;
    plane.width = a->sizex;
    plane.source = a->source;
    plane.plane = a->luminance;
    // The job is a by-value copy, so pointing it at the local record does not affect the caller.
    job.args = &plane;
    MP_MT_CalcLuminancePlane(job);
}
