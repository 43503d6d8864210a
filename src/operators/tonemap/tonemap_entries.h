// The local tone-mapping family: ten operators on one frame (edge-aware
// neighbourhood statistics in a 16-bit luminance plane, a member mapping,
// and a fixed chain of finishing steps). registration.cpp holds the facts.
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelTMmeandiff);
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanlog);
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanlin);
KF_OPERATOR_ENTRY(MP_calcPixelTMmeanexp);
KF_OPERATOR_ENTRY(MP_calcPixelTMfattal);
KF_OPERATOR_ENTRY(MP_calcPixelTMintense);
KF_OPERATOR_ENTRY(MP_calcPixelTMgradlum);
KF_OPERATOR_ENTRY(MP_calcPixelTMconstgradlum);
KF_OPERATOR_ENTRY(MP_calcPixelTMsigmoid);
KF_OPERATOR_ENTRY(MP_calcPixelTMlummeangrad);

// Mask operators: each narrows the core's global mask, through which the
// post-processing run confines the operators after it; MaskRemove ends the
// masked section.
KF_OPERATOR_ENTRY(MP_calcPixelMaskRemove);
KF_OPERATOR_ENTRY(MP_calcPixelMaskDetail);
KF_OPERATOR_ENTRY(MP_calcPixelMaskLuminance);
KF_OPERATOR_ENTRY(MP_calcPixelMaskSaturation);
KF_OPERATOR_ENTRY(MP_calcPixelMaskColor);
KF_OPERATOR_ENTRY(MP_calcPixelMaskHighlights);
KF_OPERATOR_ENTRY(MP_calcPixelMaskShadows);
KF_OPERATOR_ENTRY(MP_calcPixelMaskChannelR);
KF_OPERATOR_ENTRY(MP_calcPixelMaskChannelG);
KF_OPERATOR_ENTRY(MP_calcPixelMaskChannelB);
KF_OPERATOR_ENTRY(MP_calcPixelMaskMinMax);

// Multi-scale Retinex per channel and on the luminance.
KF_OPERATOR_ENTRY(MP_calcPixelRetinex);
KF_OPERATOR_ENTRY(MP_calcPixelLumRetinex);

// Local contrast against a heavily blurred luminance (tonemap_soft.h holds
// their buffered forms).
KF_OPERATOR_ENTRY(MP_calcPixelSoftContrast);
KF_OPERATOR_ENTRY(MP_calcPixelSoftDetail);

// Iterative tone mapping: tone-mapping and soft passes in 4 or 10 iterations.
KF_OPERATOR_ENTRY(MP_calcPixelTMitercontrast);
KF_OPERATOR_ENTRY(MP_calcPixelTMiterbrillance);
KF_OPERATOR_ENTRY(MP_calcPixelTMiterHDcontrast);
KF_OPERATOR_ENTRY(MP_calcPixelTMiterHDbrillance);

namespace kf::operators::tonemap {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::tonemap
