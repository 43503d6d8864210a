/*
 * Fills an operator's parameter block from the current settings and derives loop steps.
 */
#include "core/mp_params.h"

#include <QtGlobal>

#include "core/mp_settings.h"
#include "core/safe_convert.h"

void MP_InitParams(MP_Params* params, float previewScalingFactor) {
    // Comes first so that it cannot wipe the fields set below.
    params->clear();
    params->loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->previewscalingfactor = previewScalingFactor;
    params->kernel_exponent = MP_UI_GetKernelExponent();
}

int MP_calcLoopstep(int loopstep, int kernelsize, float divisor) {
    int d = MP_TruncToInt(divisor);
    if (d < 1) d = 1;  // the divisor is documented as at least 1; never divide by 0
    // Loopstep 2, kernel size 10 and divisor 2.9 give 2 + 10 / 2 = 7.
    return loopstep + kernelsize / d;
}
