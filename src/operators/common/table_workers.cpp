#include "operators/common/table_workers.h"

#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/splines.h"
#include "operators/common/effect_args.h"

void MP_MT_CalcGradationTable3(TaskFuncParams job) {
    const MP_Params* params = job.params;
    if (!params) return;
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    if (end <= first) return;
    const float* s = params->p[3];
    MP_cubicSplineTable(first, end, MP_GradationTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7],
                        s[9], s[11]);
}

void MP_MT_CalcPowerTable1b(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    if (!a) return;
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) * 1.5259022e-05f, a->power);
}
