// Facts of the colour and levels family: one record per operator, everything
// the runtime needs to classify, dispatch and benchmark it.
#include <span>

#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"
#include "runtime/kernel_benchmark.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::color {

namespace {

using namespace kf::runtime;
using namespace kf::runtime::neutral;

// Neutral test for MP_calcPixelLightShadow, reached only through the `.neutral` field of its
// record in kFacts. It reads column 0 of rows 0 to 4 and answers true only when all five pass, so
// a single slider away from its rest position makes the operator count as active.
bool neutralLightShadow(const MP_Params& b) {
    // The rest position differs from row to row: row 0 is tested with high, rows 1 and 4 with low,
    // rows 2 and 3 with mid. A slider moved to another row must take its own test along. The layer
    // and geometry rows of the record are not looked at here.
    return high(b.p[0][0]) && low(b.p[1][0]) && mid(b.p[2][0]) && mid(b.p[3][0]) && low(b.p[4][0]);
}
// Rows 0 and 2 are tested with low but row 1 with high, so the three tests cannot be folded into
// one loop with a common test. Only the record of MP_calcPixelmanualbwpoint uses this; the records
// of MP_calcPixelbwpoint and MP_calcPixelautomaticbwpoint set no neutral test.
bool neutralManualbwpoint(const MP_Params& b) { return low(b.p[0][0]) && high(b.p[1][0]) && low(b.p[2][0]); }
// Not interchangeable with neutralLightShadow although the operator names are alike: row 0 rests
// at mid here and at high there, row 1 at mid here and at low there, and this test stops after row
// 2.
bool neutralColorLightShadow(const MP_Params& b) { return mid(b.p[0][0]) && mid(b.p[1][0]) && low(b.p[2][0]); }

// Changes of the benchmark block before the comparisons; the block keeps
// what the earlier comparisons left in it.
void benchmarkReExposePicture(MP_Params* p) {
    // Both values are written out, not assumed, because the block is shared between comparisons.
    // MP_calcPixelSyntheticExposePicture's preparation writes 0.4 into this same cell, and without
    // this line that value could still be in place when this operator is measured.
    p->p[0][0] = 0.5f;
    // Row 1 needs its own assignment for the same reason. Every other cell is passed on as found,
    // so a measurement that comes to depend on a further row needs that row set here as well.
    p->p[1][0] = 0.5f;
}
// Sets one cell only; row 1 may still hold the 0.5 that benchmarkReExposePicture writes there. The
// record ties this function to force-CPU slot 1 and a benchmark size of 700, while
// MP_calcPixelReExposePicture uses slot 0 with the same size, so the two results are kept apart.
void benchmarkSyntheticExposePicture(MP_Params* p) { p->p[0][0] = 0.4f; }
// Sets no slider itself but hands the whole block to MP_SetBenchmarkBaseTable. The wrapper gives
// that call the signature the `.benchmarkPrepare` field is filled with elsewhere in the table. The
// result belongs to force-CPU slot 2.
void benchmarkColorIntensity(MP_Params* p) { MP_SetBenchmarkBaseTable(p); }

// The mix is neutral only at exactly zero strength.
bool neutralColorMix(const MP_Params& b) { return b.p[0][0] <= 0.0f && low(b.p[2][0]); }
// Both rows have to pass: if either p[0][0] or p[1][0] fails low, the operator is not neutral.
bool neutralRedEyes(const MP_Params& b) { return low(b.p[0][0]) && low(b.p[1][0]); }
// Unlike the other tests in this file, this one reads columns 2, 3 and 4 of row 0, not column 0.
// What counts is that the three values agree, not how large they are: 0.3, 0.3, 0.3 passes this
// part just as 0.7, 0.7, 0.7 does. Row 1 must be low in addition.
bool neutralWhitebalance(const MP_Params& b) {
    // All three pairs are compared because closeness within a tolerance does not carry over from
    // pair to pair. With a tolerance of d, the values v, v - 0.8d and v + 0.8d pass the first two
    // comparisons, yet the last two values lie 1.6d apart, and only the third comparison notices.
    return near(b.p[0][2], b.p[0][3]) && near(b.p[0][2], b.p[0][4]) && near(b.p[0][3], b.p[0][4]) && low(b.p[1][0]);
}
// Row 0 is left out on purpose of the test: the record derives the radius from it as p[0][0] *
// 500, so 0.1 gives a radius of 50. The answer therefore depends on rows 1 and 2 alone, whatever
// the radius is.
bool neutralLocalWhitebalance(const MP_Params& b) { return low(b.p[1][0]) && low(b.p[2][0]); }
// The rest position of row 0 is a named constant, so the test follows when that constant changes.
// Row 1, which the record names as its spline row, is not read. MP_calcPixelDaytime shares the
// spline, layer and geometry rows but has no neutral test in its record, so this function does not
// apply to it.
bool neutralColorTemperature(const MP_Params& b) { return near(b.p[0][0], KF_CO_TEMPERATURE_NEUTRAL) && low(b.p[2][0]); }

// The exposure operators may run on a device unless their force-CPU flag
// (measured by the kernel benchmark) says otherwise. The black and white
// point kernel exists, but the operator is classified as a whole-image one,
// so the dispatcher runs its CPU entry.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelSyntheticExposePicture", .entry = MP_calcPixelSyntheticExposePicture,
     .route = Route::ForceCpuFlag, .radius = {RadiusRule::Constant, 0.0f}, .forceCpuSlot = 1,
     .forceCpuMeasured = true, .benchmarkSize = 700, .benchmarkPrepare = benchmarkSyntheticExposePicture},
    {.name = "MP_calcPixelReExposePicture", .entry = MP_calcPixelReExposePicture, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::Constant, 0.0f}, .forceCpuSlot = 0, .forceCpuMeasured = true, .benchmarkSize = 700,
     .benchmarkPrepare = benchmarkReExposePicture},
    {.name = "MP_calcPixelWeighedRGB", .entry = MP_calcPixelWeighedRGB, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_WEIGHEDRGB_LAYER_ROW, .geometryRow = KF_CO_WEIGHEDRGB_GEOMETRY_ROW},
    {.name = "MP_calcPixelbwpoint", .entry = MP_calcPixelbwpoint, .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelmanualbwpoint", .entry = MP_calcPixelmanualbwpoint, .neutral = neutralManualbwpoint,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_MANUALBW_LAYER_ROW,
     .geometryRow = KF_CO_MANUALBW_GEOMETRY_ROW},
    {.name = "MP_calcPixelautomaticbwpoint", .entry = MP_calcPixelautomaticbwpoint,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_AUTOBW_LAYER_ROW,
     .geometryRow = KF_CO_AUTOBW_GEOMETRY_ROW},
    {.name = "MP_calcPixelManualRGBpoint", .entry = MP_calcPixelManualRGBpoint, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_MANUALRGB_LAYER_ROW, .geometryRow = KF_CO_MANUALRGB_GEOMETRY_ROW},
    {.name = "MP_calcPixelLightShadow", .entry = MP_calcPixelLightShadow, .neutral = neutralLightShadow,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_LIGHTSHADOW_LAYER_ROW,
     .geometryRow = KF_CO_LIGHTSHADOW_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorLightShadow", .entry = MP_calcPixelColorLightShadow,
     .neutral = neutralColorLightShadow, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_COLORLS_LAYER_ROW, .geometryRow = KF_CO_COLORLS_GEOMETRY_ROW},
    {.name = "MP_calcPixelRGBTransform", .entry = MP_calcPixelRGBTransform, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_RGBTRANSFORM_LAYER_ROW, .geometryRow = KF_CO_RGBTRANSFORM_GEOMETRY_ROW},
    // OriginalBlend gets the unprocessed original as its source and blends
    // into the working image it is handed as the destination.
    {.name = "MP_calcPixelOriginalBlend", .entry = MP_calcPixelOriginalBlend, .needsOriginal = true,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = 1, .layerRow = KF_CO_ORIGINALBLEND_LAYER_ROW,
     .geometryRow = KF_CO_ORIGINALBLEND_GEOMETRY_ROW},
    // ColorIntensity's kernel stays compiled out; its force-CPU slot is
    // still measured by the kernel benchmark.
    {.name = "MP_calcPixelColorIntensity", .entry = MP_calcPixelColorIntensity, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 1, .layerRow = KF_CO_INTENSITY_LAYER_ROW, .geometryRow = KF_CO_INTENSITY_GEOMETRY_ROW,
     .forceCpuSlot = 2, .forceCpuMeasured = true, .benchmarkSize = 700, .benchmarkPrepare = benchmarkColorIntensity},
    {.name = "MP_calcPixelColorVibrance", .entry = MP_calcPixelColorVibrance, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 1, .layerRow = KF_CO_INTENSITY_LAYER_ROW, .geometryRow = KF_CO_INTENSITY_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorMix", .entry = MP_calcPixelColorMix, .neutral = neutralColorMix,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_COLORMIX_LAYER_ROW,
     .geometryRow = KF_CO_COLORMIX_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorTemperature", .entry = MP_calcPixelColorTemperature,
     .neutral = neutralColorTemperature, .radius = {RadiusRule::Constant, 0.0f}, .splineRow = 1,
     .layerRow = KF_CO_TEMPERATURE_LAYER_ROW, .geometryRow = KF_CO_TEMPERATURE_GEOMETRY_ROW},
    {.name = "MP_calcPixelDaytime", .entry = MP_calcPixelDaytime, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 1, .layerRow = KF_CO_TEMPERATURE_LAYER_ROW, .geometryRow = KF_CO_TEMPERATURE_GEOMETRY_ROW},
    {.name = "MP_calcPixelHueShift", .entry = MP_calcPixelHueShift, .neutral = neutral::hueShift,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_HUE_LAYER_ROW, .geometryRow = KF_CO_HUE_GEOMETRY_ROW},
    {.name = "MP_calcPixelHueExpose", .entry = MP_calcPixelHueExpose, .neutral = neutral::hueShift,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_HUE_LAYER_ROW, .geometryRow = KF_CO_HUE_GEOMETRY_ROW},
    // The depth grows from the top row to the bottom one: the operator needs
    // the whole image at once, never a stripe.
    {.name = "MP_calcPixelUnderWater", .entry = MP_calcPixelUnderWater, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_UNDERWATER_LAYER_ROW,
     .geometryRow = KF_CO_UNDERWATER_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorSolarize", .entry = MP_calcPixelColorSolarize, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_UNDERWATER_LAYER_ROW, .geometryRow = KF_CO_UNDERWATER_GEOMETRY_ROW},
    {.name = "MP_calcPixelGreyscale", .entry = MP_calcPixelGreyscale, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_GREYSCALE_LAYER_ROW, .geometryRow = KF_CO_GREYSCALE_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorFilter", .entry = MP_calcPixelColorFilter, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_COLORFILTER_LAYER_ROW, .geometryRow = KF_CO_COLORFILTER_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorTint", .entry = MP_calcPixelColorTint, .neutral = neutral::lowRows02,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = 1, .layerRow = KF_CO_TINT_LAYER_ROW,
     .geometryRow = KF_CO_TINT_GEOMETRY_ROW},
    {.name = "MP_calcPixelRedEyes", .entry = MP_calcPixelRedEyes, .neutral = neutralRedEyes,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_REDEYES_LAYER_ROW,
     .geometryRow = KF_CO_REDEYES_GEOMETRY_ROW},
    {.name = "MP_calcPixelWhitebalance", .entry = MP_calcPixelWhitebalance, .neutral = neutralWhitebalance,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_WHITEBALANCE_LAYER_ROW,
     .geometryRow = KF_CO_WHITEBALANCE_GEOMETRY_ROW},
    {.name = "MP_calcPixelBleachBypass", .entry = MP_calcPixelBleachBypass, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 2, .layerRow = KF_CO_BLEACH_LAYER_ROW, .geometryRow = KF_CO_BLEACH_GEOMETRY_ROW},
    {.name = "MP_calcPixelSinCity", .entry = MP_calcPixelSinCity, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_SINCITY_LAYER_ROW, .geometryRow = KF_CO_SINCITY_GEOMETRY_ROW},
    {.name = "MP_calcPixelInvSinCity", .entry = MP_calcPixelInvSinCity, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_CO_SINCITY_LAYER_ROW, .geometryRow = KF_CO_SINCITY_GEOMETRY_ROW},
    // Neighbourhood operators: CPU only (their kernels stay compiled out),
    // radius p[0][0] * 500.
    {.name = "MP_calcPixelLocalWhitebalance", .entry = MP_calcPixelLocalWhitebalance,
     .neutral = neutralLocalWhitebalance, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_CO_LOCALWB_LAYER_ROW, .geometryRow = KF_CO_LOCALWB_GEOMETRY_ROW},
    {.name = "MP_calcPixelEnhance", .entry = MP_calcPixelEnhance, .radius = {RadiusRule::P00Scaled, 500.0f},
     .splineRow = 3, .layerRow = KF_CO_ENHANCE_LAYER_ROW, .geometryRow = KF_CO_ENHANCE_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorEnhance", .entry = MP_calcPixelColorEnhance, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_CO_ENHANCE_LAYER_ROW, .geometryRow = KF_CO_ENHANCE_GEOMETRY_ROW},
    {.name = "MP_calcPixelArtworkEnhance", .entry = MP_calcPixelArtworkEnhance,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .layerRow = KF_CO_ARTWORK_LAYER_ROW,
     .geometryRow = KF_CO_ARTWORK_GEOMETRY_ROW},
    {.name = "MP_calcPixelOilpaint", .entry = MP_calcPixelOilpaint, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_CO_OILPAINT_LAYER_ROW, .geometryRow = KF_CO_OILPAINT_GEOMETRY_ROW},
    // Position-dependent operators: always the whole image at once.
    {.name = "MP_calcPixelRAWGeometry", .entry = MP_calcPixelRAWGeometry, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}},
    {.name = "MP_calcPixelBorder", .entry = MP_calcPixelBorder, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_BORDER_LAYER_ROW,
     .geometryRow = KF_CO_BORDER_GEOMETRY_ROW},
    {.name = "MP_calcPixelVignette", .entry = MP_calcPixelVignette, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_VIGNETTE_LAYER_ROW,
     .geometryRow = KF_CO_VIGNETTE_GEOMETRY_ROW},
    {.name = "MP_calcPixelCenterLight", .entry = MP_calcPixelCenterLight, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_CENTERLIGHT_LAYER_ROW,
     .geometryRow = KF_CO_CENTERLIGHT_GEOMETRY_ROW},
    {.name = "MP_calcPixelLensCorrection", .entry = MP_calcPixelLensCorrection, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_LENS_LAYER_ROW,
     .geometryRow = KF_CO_LENS_GEOMETRY_ROW},
    {.name = "MP_calcPixelChromaticMove", .entry = MP_calcPixelChromaticMove, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_CO_CHROMATIC_LAYER_ROW,
     .geometryRow = KF_CO_CHROMATIC_GEOMETRY_ROW},
};

}  // namespace

// The qualified call picks the runtime's function, not this one of the same name. kFacts is passed
// as a whole array without a separate count, so adding an operator means adding a record and
// nothing here. The table has static storage duration and stays valid after the call returns. No
// state is kept here: a second call hands over the same table again. In a new record the named
// fields must follow the declaration order of OperatorFacts, as C++ requires for designated
// initialisers, and fields left out keep their defaults.
void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::color
