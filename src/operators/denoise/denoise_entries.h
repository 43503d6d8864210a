// The noise reduction family: its operator entries and its registration
// with the runtime's operator registry (registration.cpp holds the facts).
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseAverage);
KF_OPERATOR_ENTRY(MP_calcPixelSubDeNoiseAverage);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseMedian);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseGapfill);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseVariance);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseMinMax);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseIterative);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseHD);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseLumHD);
KF_OPERATOR_ENTRY(MP_calcPixelMaskDeNoiseLumHD);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseLumIterHD);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseLumUHD);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseBanding);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseColor);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseFlatten);
KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseRecover);
KF_OPERATOR_ENTRY(MP_calcPixelColorSmooth);
KF_OPERATOR_ENTRY(MP_calcPixelSkySmooth);
KF_OPERATOR_ENTRY(MP_calcPixelImageBloom);
KF_OPERATOR_ENTRY(MP_calcPixelNeonLight);

namespace kf::operators::denoise {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::denoise
