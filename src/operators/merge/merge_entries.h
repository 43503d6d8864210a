// The weight-map family: operators that turn one exposure (16-bit RGB) into
// its weight map (16-bit grey, 1..65535) for the merge of an exposure series
// (exposure fusion and focus stacks), the smoothing of a weight map, and their
// registration with the runtime's operator registry.
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelHDRaverage);
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRentropy);
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRmaxentropy);
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRabsdist);
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRrgbabsdist);
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRdistance);
KF_OPERATOR_ENTRY(MP_calcPixelFastHDRrgrbgb);
KF_OPERATOR_ENTRY(MP_calcPixelHDRdetail);
KF_OPERATOR_ENTRY(MP_calcPixelHDRrgbdetail);
KF_OPERATOR_ENTRY(MP_calcPixelHDRlinear);
KF_OPERATOR_ENTRY(MP_calcPixelHDRlumrgb);
KF_OPERATOR_ENTRY(MP_calcPixelHDRloglinear);
KF_OPERATOR_ENTRY(MP_calcPixelHDRquadriclinear);
KF_OPERATOR_ENTRY(MP_calcPixelHDRsatlig);
KF_OPERATOR_ENTRY(MP_calcPixelHDRlumentropy);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstacklin);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstacklum);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstackrgb);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstackvar);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstackmse);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstackmce);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstackpyramidmse);
KF_OPERATOR_ENTRY(MP_calcPixelHDRfocusstackpyramidmce);
// Smooths a 16-bit weight map (source and destination grey), also in place.
KF_OPERATOR_ENTRY(MP_calcPixelHDRlinBlurHorVer);

namespace kf::operators::merge {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::merge
