// Facts of the tone-curve, palette and style family: one record per
// operator, everything the runtime needs to classify and dispatch it.
#include <span>

#include "core/mp_params.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "operators/style/style_entries.h"
#include "operators/style/relief_shared.h"
#include "operators/style/style_looks.h"
#include "operators/style/style_shared.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::style {

namespace {

using namespace kf::runtime;
using neutral::low;
using neutral::mid;

// Describes the operators of this family as data and hands them to the runtime when registerFamily
// is called. Each record in kFacts ties an entry function to its radius rule and to the parameter
// rows that hold its layer and geometry settings; some add a spline row, texture slots, a
// geometric mark or a neutral test. The two functions at the top are such tests for one operator
// each, while other records use shared tests or give none. The tests read nothing but the
// parameter block. registerFamily passes on the table and then triggers two registrations that are
// kept outside it.
bool neutralColorBalance(const MP_Params& b) {
    // The first three sliders rest in the middle and the fourth at its low end, and all four must
    // be at rest: one slider moved is enough for false. A setting that affects the picture has to
    // be part of this test, or the operator could be reported as neutral while it still has work
    // to do.
    return mid(b.p[0][0]) && mid(b.p[1][0]) && mid(b.p[2][0]) && low(b.p[3][0]);
}
// Neutral test for nine sliders with two kinds of resting position: rows 0 to 7 rest at one half,
// row 8 at its low end. It gives up at the first slider found away from rest.
bool neutralBWcorrection(const MP_Params& b) {
    // The narrow band absorbs float rounding around one half: 0.50005 still counts as untouched,
    // 0.501 does not. The range is written as a negated "inside" test, so a value that is not a
    // number also fails it and the operator is not taken for neutral.
    for (int r = 0; r < 8; ++r)
        if (!(b.p[r][0] >= 0.4999f && b.p[r][0] <= 0.5001f)) return false;
    // Reached only when the eight sliders above are all at rest, so this last one decides the
    // result.
    return low(b.p[8][0]);
}

// Shorthand for the constant rule with radius 0. Records that spell out the same pair mean exactly
// the same, so a change to this constant would not reach them.
constexpr RadiusFacts kNoRadius{RadiusRule::Constant, 0.0f};

// Fields left out of a record take their defaults, and C++ requires the named ones in declaration
// order. An explicit splineRow = 0 names row 0 and differs in intent from leaving the field out.
// Rows must agree with those the operator reads itself: MP_calcPixelPolygonize uses
// KF_ST_POLYGONIZE_LAYER_ROW and KF_ST_POLYGONIZE_GEOMETRY_ROW in its own code too. Some operators
// share rows, such as MP_calcPixelColorBalance and MP_calcPixelColorExchange, so moving a shared
// row affects both. The radius of 50 for MP_calcPixelWaxPaint is also built into the mosaic, which
// calls it with 0.25 and 12.5.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelGradationLagrange", .entry = MP_calcPixelGradationLagrange, .neutral = neutral::gradation,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_ST_GRADATION_SPLINE_ROW,
     .layerRow = KF_ST_GRADATION_LAYER_ROW, .geometryRow = KF_ST_GRADATION_GEOMETRY_ROW},
    {.name = "MP_calcPixelLogGradationLagrange", .entry = MP_calcPixelLogGradationLagrange,
     .neutral = neutral::gradation, .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_ST_GRADATION_SPLINE_ROW,
     .layerRow = KF_ST_GRADATION_LAYER_ROW, .geometryRow = KF_ST_GRADATION_GEOMETRY_ROW},
    {.name = "MP_calcPixelAdjustLuminance", .entry = MP_calcPixelAdjustLuminance,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_ST_ADJUSTLUM_LAYER_ROW,
     .geometryRow = KF_ST_ADJUSTLUM_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorGradation", .entry = MP_calcPixelColorGradation, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 0, .layerRow = KF_ST_COLORGRAD_LAYER_ROW, .geometryRow = KF_ST_COLORGRAD_GEOMETRY_ROW},
    {.name = "MP_calcPixelLogColorGradation", .entry = MP_calcPixelLogColorGradation,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = 0, .layerRow = KF_ST_COLORGRAD_LAYER_ROW,
     .geometryRow = KF_ST_COLORGRAD_GEOMETRY_ROW},
    {.name = "MP_calcPixelPosterize", .entry = MP_calcPixelPosterize, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_ST_POSTERIZE_LAYER_ROW, .geometryRow = KF_ST_POSTERIZE_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorPalette", .entry = MP_calcPixelColorPalette, .neutral = neutral::palette,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_ST_PALETTE_LAYER_ROW,
     .geometryRow = KF_ST_PALETTE_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorSpectrum", .entry = MP_calcPixelColorSpectrum, .neutral = neutral::palette,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_ST_PALETTE_LAYER_ROW,
     .geometryRow = KF_ST_PALETTE_GEOMETRY_ROW},
    {.name = "MP_calcPixelMandelbrot", .entry = MP_calcPixelMandelbrot, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_ST_MANDELBROT_LAYER_ROW,
     .geometryRow = KF_ST_MANDELBROT_GEOMETRY_ROW},
    // The adaptive sharpening of the pipeline's second sharpening method; a
    // separate operator from the sharpening family's gradient HD sharpen.
    {.name = "MP_calcPixelGradientSharpen", .entry = MP_calcPixelGradientSharpen, .geometric = true,
     .radius = {RadiusRule::Constant, 25.0f}, .layerRow = KF_ST_GRADSHARPEN_LAYER_ROW,
     .geometryRow = KF_ST_GRADSHARPEN_GEOMETRY_ROW},
    // Colour tones.
    {.name = "MP_calcPixelNegative", .entry = MP_calcPixelNegative, .radius = kNoRadius,
     .layerRow = KF_ST_NEGATIVE_LAYER_ROW, .geometryRow = KF_ST_NEGATIVE_GEOMETRY_ROW},
    {.name = "MP_calcPixelGammaColor", .entry = MP_calcPixelGammaColor, .radius = kNoRadius,
     .layerRow = KF_ST_GAMMACOLOR_LAYER_ROW, .geometryRow = KF_ST_GAMMACOLOR_GEOMETRY_ROW},
    {.name = "MP_calcPixelSigmoidColor", .entry = MP_calcPixelSigmoidColor, .radius = kNoRadius,
     .layerRow = KF_ST_SIGMOID_LAYER_ROW, .geometryRow = KF_ST_SIGMOID_GEOMETRY_ROW},
    {.name = "MP_calcPixelSepia", .entry = MP_calcPixelSepia, .radius = kNoRadius, .splineRow = 0,
     .layerRow = KF_ST_SEPIA_LAYER_ROW, .geometryRow = KF_ST_SEPIA_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorBalance", .entry = MP_calcPixelColorBalance, .neutral = neutralColorBalance,
     .radius = kNoRadius, .layerRow = KF_ST_BALANCE_LAYER_ROW, .geometryRow = KF_ST_BALANCE_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorExchange", .entry = MP_calcPixelColorExchange, .radius = kNoRadius,
     .layerRow = KF_ST_BALANCE_LAYER_ROW, .geometryRow = KF_ST_BALANCE_GEOMETRY_ROW},
    // Pixel shuffling.
    {.name = "MP_calcPixelPointilize", .entry = MP_calcPixelPointilize, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_POINTILIZE_LAYER_ROW, .geometryRow = KF_ST_POINTILIZE_GEOMETRY_ROW},
    {.name = "MP_calcPixelDissolve", .entry = MP_calcPixelDissolve, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_DISSOLVE_LAYER_ROW, .geometryRow = KF_ST_DISSOLVE_GEOMETRY_ROW},
    // Automatic levels.
    {.name = "MP_calcPixelWeighedBW", .entry = MP_calcPixelWeighedBW, .radius = kNoRadius,
     .layerRow = KF_ST_WEIGHEDBW_LAYER_ROW, .geometryRow = KF_ST_WEIGHEDBW_GEOMETRY_ROW},
    {.name = "MP_calcPixelHistogramEqualize", .entry = MP_calcPixelHistogramEqualize, .radius = kNoRadius,
     .layerRow = KF_ST_HISTEQ_LAYER_ROW, .geometryRow = KF_ST_HISTEQ_GEOMETRY_ROW},
    {.name = "MP_calcPixelDynamicLuminance", .entry = MP_calcPixelDynamicLuminance, .radius = kNoRadius,
     .layerRow = KF_ST_DYNLUM_LAYER_ROW, .geometryRow = KF_ST_DYNLUM_GEOMETRY_ROW},
    // Composites. Polfilter and ReduceFog get the kernel widths of their
    // local-contrast stage from the dispatcher's radius.
    {.name = "MP_calcPixelYeartime", .entry = MP_calcPixelYeartime, .radius = kNoRadius,
     .layerRow = KF_ST_YEARTIME_LAYER_ROW, .geometryRow = KF_ST_YEARTIME_GEOMETRY_ROW},
    {.name = "MP_calcPixelPolfilter", .entry = MP_calcPixelPolfilter, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_ST_POLFILTER_LAYER_ROW, .geometryRow = KF_ST_POLFILTER_GEOMETRY_ROW},
    {.name = "MP_calcPixelReduceFog", .entry = MP_calcPixelReduceFog, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_ST_REDUCEFOG_LAYER_ROW, .geometryRow = KF_ST_REDUCEFOG_GEOMETRY_ROW},
    {.name = "MP_calcPixelFlattenLuminance", .entry = MP_calcPixelFlattenLuminance, .radius = kNoRadius,
     .layerRow = KF_ST_FLATTEN_LAYER_ROW, .geometryRow = KF_ST_FLATTEN_GEOMETRY_ROW},
    {.name = "MP_calcPixelBWcorrection", .entry = MP_calcPixelBWcorrection, .neutral = neutralBWcorrection,
     .radius = kNoRadius, .layerRow = KF_ST_BWCORRECTION_LAYER_ROW, .geometryRow = KF_ST_BWCORRECTION_GEOMETRY_ROW},
    {.name = "MP_calcPixelToneCalibrate", .entry = MP_calcPixelToneCalibrate, .radius = kNoRadius,
     .layerRow = KF_ST_TONECAL_LAYER_ROW, .geometryRow = KF_ST_TONECAL_GEOMETRY_ROW},
    {.name = "MP_calcPixelAutoRGBTransform", .entry = MP_calcPixelAutoRGBTransform, .radius = kNoRadius,
     .layerRow = KF_ST_AUTORGB_LAYER_ROW, .geometryRow = KF_ST_AUTORGB_GEOMETRY_ROW},
    // Relief lighting. The device kernels of four of them are kept for
    // comparison only: whole-image operators, they run on the CPU.
    {.name = "MP_calcPixelLightTuner", .entry = MP_calcPixelLightTuner, .radius = {RadiusRule::P00Scaled, 50.0f},
     .layerRow = KF_ST_LIGHTTUNER_LAYER_ROW, .geometryRow = KF_ST_LIGHTTUNER_GEOMETRY_ROW},
    {.name = "MP_calcPixelWaxPaint", .entry = MP_calcPixelWaxPaint, .radius = {RadiusRule::P00Scaled, 50.0f},
     .layerRow = KF_ST_WAXPAINT_LAYER_ROW, .geometryRow = KF_ST_WAXPAINT_GEOMETRY_ROW},
    {.name = "MP_calcPixelSoftRelief", .entry = MP_calcPixelSoftRelief, .radius = {RadiusRule::P00Scaled, 50.0f},
     .layerRow = KF_ST_SOFTRELIEF_LAYER_ROW, .geometryRow = KF_ST_SOFTRELIEF_GEOMETRY_ROW},
    {.name = "MP_calcPixelPlastics", .entry = MP_calcPixelPlastics, .radius = {RadiusRule::P00Scaled, 50.0f},
     .layerRow = KF_ST_PLASTICS_LAYER_ROW, .geometryRow = KF_ST_PLASTICS_GEOMETRY_ROW},
    {.name = "MP_calcPixelAddReflector", .entry = MP_calcPixelAddReflector, .radius = {RadiusRule::Scaled, 25.0f},
     .layerRow = KF_ST_REFLECTOR_LAYER_ROW, .geometryRow = KF_ST_REFLECTOR_GEOMETRY_ROW},
    {.name = "MP_calcPixelPolygonize", .entry = MP_calcPixelPolygonize, .radius = {RadiusRule::P00Scaled, 50.0f},
     .layerRow = KF_ST_POLYGONIZE_LAYER_ROW, .geometryRow = KF_ST_POLYGONIZE_GEOMETRY_ROW},
    // Style looks. The first four run their kernel stages with the widths
    // the dispatcher prepared for the look's own radius.
    {.name = "MP_calcPixelStyleButtercream", .entry = MP_calcPixelStyleButtercream,
     .radius = {RadiusRule::Scaled, 50.0f}, .layerRow = KF_ST_BUTTERCREAM_LAYER_ROW, .geometryRow = 5},
    {.name = "MP_calcPixelStyleHolga", .entry = MP_calcPixelStyleHolga, .radius = {RadiusRule::Scaled, 80.0f},
     .layerRow = KF_ST_HOLGA_LAYER_ROW, .geometryRow = 5},
    {.name = "MP_calcPixelStyleOrton", .entry = MP_calcPixelStyleOrton, .radius = {RadiusRule::Scaled, 100.0f},
     .layerRow = KF_ST_ORTON_LAYER_ROW, .geometryRow = 4},
    {.name = "MP_calcPixelStyleLomo", .entry = MP_calcPixelStyleLomo, .radius = {RadiusRule::Scaled, 100.0f},
     .layerRow = KF_ST_LOMO_LAYER_ROW, .geometryRow = 5},
    {.name = "MP_calcPixelStyleDragan", .entry = MP_calcPixelStyleDragan, .radius = {RadiusRule::Scaled, 500.0f},
     .layerRow = KF_ST_DRAGAN_LAYER_ROW, .geometryRow = 5},
    {.name = "MP_calcPixelStyleLithPrint", .entry = MP_calcPixelStyleLithPrint,
     .radius = {RadiusRule::Scaled, 500.0f}, .layerRow = KF_ST_LITHPRINT_LAYER_ROW, .geometryRow = 5},
    {.name = "MP_calcPixelStyleInfrared", .entry = MP_calcPixelStyleInfrared, .radius = {RadiusRule::Scaled, 500.0f},
     .layerRow = KF_ST_INFRARED_LAYER_ROW, .geometryRow = 4},
    {.name = "MP_calcPixelStyleHighKey", .entry = MP_calcPixelStyleHighKey, .radius = {RadiusRule::Scaled, 500.0f},
     .layerRow = KF_ST_HIGHKEY_LAYER_ROW, .geometryRow = 6},
    {.name = "MP_calcPixelStyleLowKey", .entry = MP_calcPixelStyleLowKey, .radius = {RadiusRule::Scaled, 500.0f},
     .layerRow = KF_ST_LOWKEY_LAYER_ROW, .geometryRow = 5},
    {.name = "MP_calcPixelStyleCross", .entry = MP_calcPixelStyleCross, .radius = {RadiusRule::Scaled, 500.0f},
     .layerRow = KF_ST_CROSS_LAYER_ROW, .geometryRow = 7},
    {.name = "MP_calcPixelStyleIndianSummer", .entry = MP_calcPixelStyleIndianSummer,
     .radius = {RadiusRule::Scaled, 500.0f}, .layerRow = KF_ST_INDIANSUMMER_LAYER_ROW, .geometryRow = 6},
    // Painted, mosaic, retro and bubble looks. Oelbild and Paintbrush get
    // the kernel widths of their wax pass from the dispatcher's radius.
    {.name = "MP_calcPixelPainting", .entry = MP_calcPixelPainting, .radius = kNoRadius,
     .layerRow = KF_ST_PAINTING_LAYER_ROW, .geometryRow = KF_ST_PAINTING_GEOMETRY_ROW},
    {.name = "MP_calcPixelOelbild", .entry = MP_calcPixelOelbild, .geometric = true,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .layerRow = KF_ST_OELBILD_LAYER_ROW,
     .geometryRow = KF_ST_OELBILD_GEOMETRY_ROW},
    {.name = "MP_calcPixelPaintbrush", .entry = MP_calcPixelPaintbrush, .geometric = true,
     .radius = {RadiusRule::Scaled, 5.0f}, .layerRow = KF_ST_PAINTBRUSH_LAYER_ROW,
     .geometryRow = KF_ST_PAINTBRUSH_GEOMETRY_ROW, .textureFirstSlot = KF_ST_BRUSH_FIRST_SLOT,
     .textureSlotCount = KF_ST_BRUSH_SLOT_COUNT},
    {.name = "MP_calcPixelChalkPaint", .entry = MP_calcPixelChalkPaint, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_CHALK_LAYER_ROW, .geometryRow = KF_ST_CHALK_GEOMETRY_ROW,
     .textureFirstSlot = KF_ST_CHALK_FIRST_SLOT, .textureSlotCount = KF_ST_CHALK_SLOT_COUNT},
    {.name = "MP_calcPixelFotoMosaik", .entry = MP_calcPixelFotoMosaik, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_MOSAIC_LAYER_ROW, .geometryRow = KF_ST_MOSAIC_GEOMETRY_ROW},
    {.name = "MP_calcPixelThemeMosaik", .entry = MP_calcPixelThemeMosaik, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_MOSAIC_LAYER_ROW, .geometryRow = KF_ST_MOSAIC_GEOMETRY_ROW,
     .textureFirstSlot = KF_ST_THEME_FIRST_SLOT, .textureSlotCount = KF_ST_THEME_SLOT_COUNT - 1},
    {.name = "MP_calcPixelC64", .entry = MP_calcPixelC64, .radius = kNoRadius, .layerRow = KF_ST_C64_LAYER_ROW,
     .geometryRow = KF_ST_C64_GEOMETRY_ROW},
    {.name = "MP_calcPixelHalftone", .entry = MP_calcPixelHalftone, .radius = kNoRadius,
     .layerRow = KF_ST_HALFTONE_LAYER_ROW, .geometryRow = KF_ST_HALFTONE_GEOMETRY_ROW},
    {.name = "MP_calcPixelBubble", .entry = MP_calcPixelBubble, .radius = kNoRadius,
     .layerRow = KF_ST_BUBBLE_LAYER_ROW, .geometryRow = KF_ST_BUBBLE_GEOMETRY_ROW},
};

}  // namespace

// The table does nothing by itself; its records reach the runtime only through this call, so it
// has to run before the operators are looked up there.
void registerFamily() {
    // The full qualification keeps the runtime's function apart from this one of the same name.
    // The array is passed whole, so a new record in kFacts needs no count to be adjusted here.
    kf::runtime::registerFamily(kFacts);
    // Geometry operators are registered by their own function, so they are not to be looked for,
    // or added a second time, in kFacts.
    registerGeometry();
    // The table holds only slot numbers for textures, as in the records of MP_calcPixelPaintbrush
    // and MP_calcPixelChalkPaint. The paint textures themselves are registered by this separate
    // call, so a change to a slot range has to be matched on both sides.
    kf::style::registerPaintTextures();
}

}  // namespace kf::operators::style
