// The tone-curve, palette and style family: its operator entries and its
// registration with the runtime's operator registry (registration.cpp holds
// the facts).
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelGradationLagrange);
// Squares the twelve knot values of row 0 in place in the block it is given
// before it runs (so a block run twice is squared twice). The dispatcher
// hands every operator a copy of the stack's block; a direct caller passes a
// copy of its own.
KF_OPERATOR_ENTRY(MP_calcPixelLogGradationLagrange);
KF_OPERATOR_ENTRY(MP_calcPixelAdjustLuminance);
KF_OPERATOR_ENTRY(MP_calcPixelColorGradation);
// Squares the 36 knot values of rows 0 to 2 in place, as the logarithmic
// gradation does with its row.
KF_OPERATOR_ENTRY(MP_calcPixelLogColorGradation);
KF_OPERATOR_ENTRY(MP_calcPixelPosterize);
KF_OPERATOR_ENTRY(MP_calcPixelColorPalette);
KF_OPERATOR_ENTRY(MP_calcPixelColorSpectrum);
KF_OPERATOR_ENTRY(MP_calcPixelMandelbrot);
KF_OPERATOR_ENTRY(MP_calcPixelGradientSharpen);

namespace kf::operators::style {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::style
