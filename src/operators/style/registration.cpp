// Facts of the tone-curve, palette and style family: one record per
// operator, everything the runtime needs to classify and dispatch it.
#include <span>

#include "core/mp_params.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::style {

namespace {

using namespace kf::runtime;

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
};

}  // namespace

void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::style
