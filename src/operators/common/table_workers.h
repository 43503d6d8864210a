// Table workers that operators of several families start in their table
// passes: each fills entries [job.y0, job.y1) of one of the core's 65,536
// entry tables and is run with the table pass (MP_MT_RunTablePass).
//
// Workers with a scalar read it from the MP_EffectArgs (or MP_TableArgs, or
// a family record derived from them) at job.args, which the entry fills
// before the pass.
#pragma once

#include "core/mp_types.h"
#include "operators/common/effect_args.h"

struct MP_TableArgs : MP_EffectArgs {
    float posterizeStep = 0.005f;  // step of the posterize table, above 0
    float powers[3] = {1.0f, 1.0f, 1.0f};  // exponents of MP_MT_CalcPowerTables3
};

// MP_GradationTable[i] = the six-point spline of row 3 of job.params at
// i / 65535 (points (p[3][2k], p[3][2k + 1])), clamped to 0..1.
void MP_MT_CalcGradationTable3(TaskFuncParams job);

// MP_CurveTable[i] = the six-point spline of row 3 of job.params at
// i / 65535 (points (p[3][2k], p[3][2k + 1])), clamped to 0..1. Reads nothing
// from job.args.
void MP_MT_CalcCurveTable3(TaskFuncParams job);

// MP_CurveTable[i] = powf(i * 1.5259022e-05, power), `power` read from the
// MP_EffectArgs in job.args.
void MP_MT_CalcPowerTable1b(TaskFuncParams job);

// One power curve per channel: with v = i * (1/65535) in single precision,
// MP_CurveTable[i] = v^e1, MP_GradationTable[i] = v^e2 and
// MP_ThirdCurveTable[i] = v^e3, e1..e3 the `powers` of the MP_TableArgs in
// job.args.
void MP_MT_CalcPowerTables3(TaskFuncParams job);

// MP_CurveTable[i] = (i / 65535)^P * (P * 0.5 + 1) in single precision, P the
// `power` of the MP_EffectArgs in job.args.
void MP_MT_CalcBoostedPowerTable(TaskFuncParams job);

// MP_CurveTable[i] = (v - fmod(v, step)) / v * 0.99 + 0.005 with v = i / 65535
// (entry 0 is 0): the value rounded down to a multiple of the step, as a
// share of the value, mapped into 0.005 .. 0.995. The step is the
// posterizeStep of the MP_TableArgs in job.args.
void MP_MT_CalcPosterizeTable(TaskFuncParams job);
