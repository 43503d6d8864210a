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
// Colour tones.
KF_OPERATOR_ENTRY(MP_calcPixelNegative);
KF_OPERATOR_ENTRY(MP_calcPixelSepia);
KF_OPERATOR_ENTRY(MP_calcPixelGammaColor);
KF_OPERATOR_ENTRY(MP_calcPixelSigmoidColor);
KF_OPERATOR_ENTRY(MP_calcPixelColorBalance);
KF_OPERATOR_ENTRY(MP_calcPixelColorExchange);
// Pixel shuffling.
KF_OPERATOR_ENTRY(MP_calcPixelPointilize);
KF_OPERATOR_ENTRY(MP_calcPixelDissolve);
// Automatic levels. WeighedBW writes the black and white points it found
// into lummin and lummax of the block it is given, and HistogramEqualize
// writes its curve into row 0 (so a block run twice is neutral the second
// time).
KF_OPERATOR_ENTRY(MP_calcPixelWeighedBW);
KF_OPERATOR_ENTRY(MP_calcPixelDynamicLuminance);
KF_OPERATOR_ENTRY(MP_calcPixelHistogramEqualize);
// Composites (a chain of other operators, merged through their own rows).
KF_OPERATOR_ENTRY(MP_calcPixelYeartime);
KF_OPERATOR_ENTRY(MP_calcPixelPolfilter);
KF_OPERATOR_ENTRY(MP_calcPixelBWcorrection);
KF_OPERATOR_ENTRY(MP_calcPixelReduceFog);
KF_OPERATOR_ENTRY(MP_calcPixelFlattenLuminance);
KF_OPERATOR_ENTRY(MP_calcPixelToneCalibrate);
KF_OPERATOR_ENTRY(MP_calcPixelAutoRGBTransform);
// Relief lighting over the luminance slope. Each keeps its luminance plane
// in the core's scratch block; source and destination may be one buffer.
KF_OPERATOR_ENTRY(MP_calcPixelWaxPaint);
KF_OPERATOR_ENTRY(MP_calcPixelLightTuner);
KF_OPERATOR_ENTRY(MP_calcPixelSoftRelief);
KF_OPERATOR_ENTRY(MP_calcPixelPlastics);
KF_OPERATOR_ENTRY(MP_calcPixelAddReflector);
// The polygon mosaic reads its input from the destination buffer (the
// source argument is not read) and writes its result there.
KF_OPERATOR_ENTRY(MP_calcPixelPolygonize);
// Style looks: fixed chains of other operators' entries, composed with the
// source by the look's own layer and geometry rows. Source and destination
// may be one buffer; MP_OUTOFMEMORY only when the work buffer cannot be had.
KF_OPERATOR_ENTRY(MP_calcPixelStyleButtercream);
KF_OPERATOR_ENTRY(MP_calcPixelStyleHolga);
KF_OPERATOR_ENTRY(MP_calcPixelStyleOrton);
KF_OPERATOR_ENTRY(MP_calcPixelStyleLomo);
KF_OPERATOR_ENTRY(MP_calcPixelStyleDragan);
KF_OPERATOR_ENTRY(MP_calcPixelStyleLithPrint);
KF_OPERATOR_ENTRY(MP_calcPixelStyleInfrared);
KF_OPERATOR_ENTRY(MP_calcPixelStyleHighKey);
KF_OPERATOR_ENTRY(MP_calcPixelStyleLowKey);
KF_OPERATOR_ENTRY(MP_calcPixelStyleCross);
KF_OPERATOR_ENTRY(MP_calcPixelStyleIndianSummer);

// The six knot heights (x = 0, 0.2, ..., 1) of the brightness curve for the
// tone shift t (0.5 neutral) and range compression k; the pipeline's
// brightness block uses the same curve.
void MP_DynamicLuminanceCurve(float t, float k, float* y);
// The six knot heights of the equalising curve of strength s for the
// image's sampled luminance histogram; the identity when no sample lies in
// the counted bins.
void MP_HistogramEqualizeCurve(const uint16_t* image, int width, int height, const MP_Params* params, float s,
                               float* y);
// The coupled channel exponents (each 0..4) of the balance sliders.
void MP_ColorBalanceExponents(float red, float green, float blue, float* exponents);

namespace kf::operators::style {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::style
