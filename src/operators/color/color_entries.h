// The colour and levels family: exposure, black and white points, light and
// shadow, RGB levels; the workers of the flatten-luminance effect that run on
// this family's frame; and the family's registration with the runtime's
// operator registry (registration.cpp holds the facts).
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "operators/common/effect_args.h"
#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelSyntheticExposePicture);
KF_OPERATOR_ENTRY(MP_calcPixelReExposePicture);
KF_OPERATOR_ENTRY(MP_calcPixelbwpoint);
KF_OPERATOR_ENTRY(MP_calcPixelmanualbwpoint);
KF_OPERATOR_ENTRY(MP_calcPixelautomaticbwpoint);
KF_OPERATOR_ENTRY(MP_calcPixelManualRGBpoint);
KF_OPERATOR_ENTRY(MP_calcPixelLightShadow);
KF_OPERATOR_ENTRY(MP_calcPixelColorLightShadow);
KF_OPERATOR_ENTRY(MP_calcPixelRGBTransform);
KF_OPERATOR_ENTRY(MP_calcPixelWeighedRGB);
KF_OPERATOR_ENTRY(MP_calcPixelColorIntensity);
KF_OPERATOR_ENTRY(MP_calcPixelColorVibrance);
KF_OPERATOR_ENTRY(MP_calcPixelOriginalBlend);
KF_OPERATOR_ENTRY(MP_calcPixelColorMix);
KF_OPERATOR_ENTRY(MP_calcPixelColorTemperature);
KF_OPERATOR_ENTRY(MP_calcPixelDaytime);
KF_OPERATOR_ENTRY(MP_calcPixelHueShift);
KF_OPERATOR_ENTRY(MP_calcPixelHueExpose);
KF_OPERATOR_ENTRY(MP_calcPixelGreyscale);
KF_OPERATOR_ENTRY(MP_calcPixelColorFilter);
KF_OPERATOR_ENTRY(MP_calcPixelUnderWater);
KF_OPERATOR_ENTRY(MP_calcPixelColorSolarize);
KF_OPERATOR_ENTRY(MP_calcPixelColorTint);
KF_OPERATOR_ENTRY(MP_calcPixelRedEyes);
KF_OPERATOR_ENTRY(MP_calcPixelWhitebalance);
KF_OPERATOR_ENTRY(MP_calcPixelBleachBypass);
KF_OPERATOR_ENTRY(MP_calcPixelSinCity);
KF_OPERATOR_ENTRY(MP_calcPixelInvSinCity);
KF_OPERATOR_ENTRY(MP_calcPixelLocalWhitebalance);
KF_OPERATOR_ENTRY(MP_calcPixelEnhance);
KF_OPERATOR_ENTRY(MP_calcPixelColorEnhance);
KF_OPERATOR_ENTRY(MP_calcPixelArtworkEnhance);
KF_OPERATOR_ENTRY(MP_calcPixelOilpaint);
KF_OPERATOR_ENTRY(MP_calcPixelRAWGeometry);
KF_OPERATOR_ENTRY(MP_calcPixelBorder);
KF_OPERATOR_ENTRY(MP_calcPixelVignette);
KF_OPERATOR_ENTRY(MP_calcPixelCenterLight);
KF_OPERATOR_ENTRY(MP_calcPixelLensCorrection);
KF_OPERATOR_ENTRY(MP_calcPixelChromaticMove);

// Workers of the neighbourhood operators (rows job.y0 .. job.y1; the tables
// workers entries job.y0 .. job.y1 of 0 .. 65535). Full: geometry weight,
// layer blend and opacity; fast: none of these.
void MP_MT_LocalWhitebalanceFull(TaskFuncParams job);
void MP_MT_LocalWhitebalanceFast(TaskFuncParams job);
void MP_MT_EnhanceFull(TaskFuncParams job);
void MP_MT_EnhanceFast(TaskFuncParams job);
void MP_MT_ColorEnhanceFull(TaskFuncParams job);
void MP_MT_ColorEnhanceFast(TaskFuncParams job);
void MP_MT_ArtworkEnhanceFull(TaskFuncParams job);
void MP_MT_ArtworkEnhanceFast(TaskFuncParams job);
void MP_MT_OilpaintFull(TaskFuncParams job);
void MP_MT_OilpaintFast(TaskFuncParams job);

// RAW geometry: pixel worker (rows job.y0 .. job.y1 into the scratch image)
// and the auto-fit border test (counts the outside border pixels of its rows
// into counter job.jobIndex, 0 .. 63).
void MP_MT_RAWGeometryPixels(TaskFuncParams job);
void MP_MT_RAWGeometryBorderTest(TaskFuncParams job);
// The zoom the auto-fit search of the block finds for a width x height
// image (the smallest tested zoom at which the whole output border samples
// inside the source; 5.01 when none does).
float MP_RAWGeometryAutoFitZoom(int width, int height, MP_Params* params);

// Gains of the white balance for the target colour (tr, tg, tb) that
// should be neutral: (m + 1 - t_c)^2 with m the target's mean.
void MP_WhitebalanceGains(float tr, float tg, float tb, float* gains);

// Channel exponents (R, G, B) of the colour temperature operator at
// position t (0 cool .. 1 warm), balanced so that the green-blue and
// red-blue differences split evenly, each limited to 0..4.
void MP_ColorTemperatureExponents(float t, float* r, float* g, float* b);
// Brightness exponent of the daytime operator at time position 0..1 (the
// hour's brightness b interpolated, (1 - b/2) * 1.99 + 0.005, squared from 1
// on): midnight gives the darkest curve.
float MP_DaytimeExponent(float position);

// Table worker of the black and white point operators: entries job.y0 ..
// job.y1 of the 16-bit levels table in the ColorArgs of job.args, from
// lummin / lummax of job.params: clamp((i/65535 - lummin) * scale, 0, 1) as
// a level, scale = 1 / (lummax - lummin), or 1 when that difference is not
// above 0.
void MP_MT_CalcLevelsTable(TaskFuncParams job);

// ---- workers of the flatten-luminance effect ----
// Argument record of the two flatten workers (the effect's entry fills it):
// the frame's record with
//   plane worker: source, dest = flatness plane, luminance = brightness plane
//                 (one 16-bit value per pixel each);
//   pixel worker: source, luminance = brightness plane, effect = the blurred
//                 flatness plane, dest = the effect image (RGB16, rewritten
//                 in place), exponent = (1 - p[2][0]) * 1.9 + 0.05.
struct MP_FlattenArgs : MP_EffectArgs {
    float exponent = 1.0f;
};
// Rows job.y0 .. job.y1: for every pixel the flatness of its 7x7
// neighbourhood (65535 flat .. 0 busy) and its brightness (R+G+B)/3.
void MP_MT_FlattenLuminancePlane(TaskFuncParams job);
// The brightness band table: 65,536 entries 0 .. 16383 * strength around the
// target level, with a square-root falloff over 0.1 + 0.15 * width.
void MP_calcFlattenLuminanceTable(float target, float strength, float width);
// The band table (read by the pixel worker, valid until the next build).
const int32_t* MP_FlattenLuminanceTable();
// Rows job.y0 .. job.y1: pulls the effect image towards the source where the
// area is flat and its brightness in the band.
void MP_MT_FlattenLuminancePixels(TaskFuncParams job);

namespace kf::operators::color {
// Registers the family's facts (called by kf::operators::registerAllFamilies).
void registerFamily();
}  // namespace kf::operators::color
