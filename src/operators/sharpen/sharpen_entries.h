// The sharpening and detail family: its operator entries and its
// registration with the runtime's operator registry (registration.cpp holds
// the facts).
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelLocalContrast);
KF_OPERATOR_ENTRY(MP_calcPixelMaskLocalContrast);
KF_OPERATOR_ENTRY(MP_calcPixelLocalContour);
KF_OPERATOR_ENTRY(MP_calcPixelColorContrast);
KF_OPERATOR_ENTRY(MP_calcPixelColorClouds);
KF_OPERATOR_ENTRY(MP_calcPixelBalanceChroma);
KF_OPERATOR_ENTRY(MP_calcPixelSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelHDSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelHDLumSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelMaskHDLumSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelUHDLumSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelSubSharpen);
// Brightness, contrast and gamma per pixel; source and destination may be
// one buffer; always returns 0.
KF_OPERATOR_ENTRY(MP_calcPixelBasicTools);
KF_OPERATOR_ENTRY(MP_calcPixelHighlightProtect);
KF_OPERATOR_ENTRY(MP_calcPixelHighlightRecover);
KF_OPERATOR_ENTRY(MP_calcPixelGradientHDSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelGradientSoften);
KF_OPERATOR_ENTRY(MP_calcPixelKirlian);
KF_OPERATOR_ENTRY(MP_calcPixelFire);
KF_OPERATOR_ENTRY(MP_calcPixelSmoke);
KF_OPERATOR_ENTRY(MP_calcPixelSoftKirlian);
KF_OPERATOR_ENTRY(MP_calcPixelFluidKirlian);
KF_OPERATOR_ENTRY(MP_calcPixelKernelSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelColorSpaceConversion);

namespace kf::operators::sharpen {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::sharpen
