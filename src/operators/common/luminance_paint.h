// The luminance-plane worker of the effect operators, reading its fields
// from the MP_EffectArgs of the running operator.
#pragma once

#include "core/mp_types.h"

// Rows job.y0 .. job.y1 - 1: luminance[y * sizex + x] = (wr R + wg G + wb B)
// >> 14 with the 14-bit weights of job.params, from `source`; sizex, source
// and luminance come from the MP_EffectArgs in job.args. The computation is
// MP_MT_CalcLuminancePlane's (core/optables.h); this name only reads its
// fields from the effect record.
void MP_MT_CalcLuminancePlanePaint(TaskFuncParams job);
