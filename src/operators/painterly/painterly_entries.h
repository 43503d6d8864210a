// The smoothing, grain and painterly family: its operator entries and its
// registration with the runtime's operator registry (registration.cpp holds
// the facts).
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelChannelSmooth);
KF_OPERATOR_ENTRY(MP_calcPixelImageSmooth);
KF_OPERATOR_ENTRY(MP_calcPixelVeilingGlare);
KF_OPERATOR_ENTRY(MP_calcPixelGaussSmooth);
KF_OPERATOR_ENTRY(MP_calcPixelGaussAura);
KF_OPERATOR_ENTRY(MP_calcPixelHSL);
KF_OPERATOR_ENTRY(MP_calcPixelAdjustHSL);
KF_OPERATOR_ENTRY(MP_calcPixelAddGrain);
KF_OPERATOR_ENTRY(MP_calcPixelFractalGrain);
// Reads its grain texture from slots 900 to 917 (-1 while the chosen slot is
// empty).
KF_OPERATOR_ENTRY(MP_calcPixelAnalogGrain);
KF_OPERATOR_ENTRY(MP_calcPixelLuminanceContrast);
KF_OPERATOR_ENTRY(MP_calcPixelSoftContour);
KF_OPERATOR_ENTRY(MP_calcPixelSoftRGBContrast);
KF_OPERATOR_ENTRY(MP_calcPixelSoftBorderlight);
KF_OPERATOR_ENTRY(MP_calcPixelChromaticAberration);
KF_OPERATOR_ENTRY(MP_calcPixelComicPaint);
KF_OPERATOR_ENTRY(MP_calcPixelPencilPaint);
KF_OPERATOR_ENTRY(MP_calcPixelColorPencilPaint);
KF_OPERATOR_ENTRY(MP_calcPixelLightPaint);
KF_OPERATOR_ENTRY(MP_calcPixelPopart);
KF_OPERATOR_ENTRY(MP_calcPixelPsycho);
KF_OPERATOR_ENTRY(MP_calcPixelErode);
KF_OPERATOR_ENTRY(MP_calcPixelDilate);
KF_OPERATOR_ENTRY(MP_calcPixelDoppler);
KF_OPERATOR_ENTRY(MP_calcPixelRemoveArtifacts);
KF_OPERATOR_ENTRY(MP_calcPixelDitherFS);

namespace kf::operators::painterly {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::painterly
