/*
 * Fills the core's shared lookup tables with spline, power and posterize curves. Each worker takes
 * its settings from job.params or job.args, clips the job's row range to the table and writes only
 * the entries in that range, so a pass can split one table between jobs. Most of the workers write
 * MP_CurveTable, and a later pass replaces what an earlier one left there.
 */
#include "operators/common/table_workers.h"

#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/splines.h"

namespace {
struct Range {
    int first;
    int end;
};
// A job of 65000 .. 70000 is cut to 65000 .. 65536; a range wholly outside the table comes out
// empty.
Range tableRange(const TaskFuncParams& job) { return {std::max(job.y0, 0), std::min(job.y1, 65536)}; }
}  // namespace

void MP_MT_CalcGradationTable3(TaskFuncParams job) {
    const MP_Params* params = job.params;
    if (!params) return;
    const Range r = tableRange(job);
    if (r.end <= r.first) return;
    const float* s = params->p[3];
    // The row stores x and y alternately, while the spline takes all six x values first and then
    // the six y values.
    MP_cubicSplineTable(r.first, r.end, MP_GradationTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5],
                        s[7], s[9], s[11]);
}

void MP_MT_CalcCurveTable3(TaskFuncParams job) {
    const MP_Params* params = job.params;
    if (!params) return;
    const Range r = tableRange(job);
    if (r.end <= r.first) return;
    const float* s = params->p[3];
    MP_cubicSplineTable(r.first, r.end, MP_CurveTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7],
                        s[9], s[11]);
}

void MP_MT_CalcPowerTable1b(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    if (!a) return;
    const Range r = tableRange(job);
    for (int i = r.first; i < r.end; ++i) MP_CurveTable[i] = std::pow(float(i) * 1.5259022e-05f, a->power);
}

void MP_MT_CalcPowerTables3(TaskFuncParams job) {
    const auto* a = static_cast<const MP_TableArgs*>(job.args);
    if (!a) return;
    const float e1 = a->powers[0], e2 = a->powers[1], e3 = a->powers[2];
    const Range r = tableRange(job);
    for (int i = r.first; i < r.end; ++i) {
        const float v = float(i) * 1.5259022e-05f;
        MP_CurveTable[i] = std::pow(v, e1);
        MP_GradationTable[i] = std::pow(v, e2);
        MP_ThirdCurveTable[i] = std::pow(v, e3);
    }
}

void MP_MT_CalcBoostedPowerTable(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    if (!a) return;
    const float p = a->power;
    // Entries may exceed 1: with a power of 1 the factor is 1.5, so the last entry is about 1.5.
    const float boost = p * 0.5f + 1.0f;
    const float k = 1.0f / 65535.0f;
    const Range r = tableRange(job);
    for (int i = r.first; i < r.end; ++i) MP_CurveTable[i] = std::pow(float(i) * k, p) * boost;
}

void MP_MT_CalcPosterizeTable(TaskFuncParams job) {
    const auto* a = static_cast<const MP_TableArgs*>(job.args);
    if (!a) return;
    // A step of 0 or below (or NaN) would make every entry NaN: the finest
    // step the operators use stands in.
    const float step = a->posterizeStep > 0.0f ? a->posterizeStep : 0.005f;
    const float k = 1.0f / 65535.0f;
    const Range r = tableRange(job);
    for (int i = r.first; i < r.end; ++i) {
        // The formula divides by v, which is 0 here.
        if (i == 0) {
            MP_CurveTable[0] = 0.0f;
            continue;
        }
        const float v = float(i) * k;
        // With step 0.25 and v = 0.6 the remainder is 0.1, so the entry is 0.5 / 0.6 * 0.99 +
        // 0.005 = 0.83. Values below one step give 0.005.
        MP_CurveTable[i] = (v - std::fmod(v, step)) / v * 0.99f + 0.005f;
    }
}
