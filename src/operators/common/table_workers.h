// Table workers of the operator frame that several families share: each
// fills entries [job.y0, job.y1) of the core's MP_CurveTable and is run with
// the table pass (MP_MT_RunTablePass), which covers all 65,536 entries.
//
// They read their one scalar from an MP_TableArgs (or a family record
// derived from it) at job.args, which the entry fills before the pass.
#pragma once

#include "core/mp_types.h"
#include "operators/common/effect_args.h"

struct MP_TableArgs : MP_EffectArgs {
    float power = 1.0f;            // exponent P of the boosted power table
    float posterizeStep = 0.005f;  // step of the posterize table, above 0
};

// MP_CurveTable[i] = (i / 65535)^P * (P * 0.5 + 1) in single precision.
void MP_MT_CalcBoostedPowerTable(TaskFuncParams job);

// MP_CurveTable[i] = (v - fmod(v, step)) / v * 0.99 + 0.005 with v = i / 65535
// (entry 0 is 0): the value rounded down to a multiple of the step, as a
// share of the value, mapped into 0.005 .. 0.995.
void MP_MT_CalcPosterizeTable(TaskFuncParams job);
