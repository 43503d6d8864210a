// Table workers that operators of several families start in their table
// passes (65,536 entries split over the jobs, job.y0 .. job.y1 - 1).
#pragma once

#include "core/mp_types.h"

// MP_GradationTable[i] = the six-point spline of row 3 of job.params at
// i / 65535 (points (p[3][2k], p[3][2k + 1])), clamped to 0..1.
void MP_MT_CalcGradationTable3(TaskFuncParams job);

// MP_CurveTable[i] = powf(i * 1.5259022e-05, power), `power` read from the
// MP_EffectArgs in job.args.
void MP_MT_CalcPowerTable1b(TaskFuncParams job);
