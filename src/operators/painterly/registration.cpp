// Facts of the smoothing, grain and painterly family: one record per
// operator, everything the runtime needs to classify, dispatch and benchmark
// it.
#include <span>

#include "core/mp_params.h"
#include "operators/painterly/analog_grain.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::painterly {

namespace {

using namespace kf::runtime;
using namespace kf::runtime::neutral;

// Both values have to pass; one of them alone leaves the operator active. p[0][0], from which the
// record below derives the radius, is not consulted, so a block with a large radius still counts
// as neutral when the two tested values are low.
bool neutralImageSmooth(const MP_Params& b) { return low(b.p[1][0]) && low(b.p[3][0]); }
// Here p[0][0] is part of the test, unlike in neutralImageSmooth: this operator's record has a
// constant radius, so the value is not a kernel size.
bool neutralAddGrain(const MP_Params& b) { return low(b.p[0][0]) && low(b.p[3][0]); }
// MP_calcPixelSoftRGBContrast computes its strength as p[1][0] * 2, so the strength vanishes at 0.
// The same test would not fit soft contour or soft border light, whose strengths p[1][0] * 6 - 3
// and p[1][0] * 8 - 4 vanish at 0.5. p[0][0] sets only the blur radius there and is left out of
// the test.
bool neutralSoftRGBContrast(const MP_Params& b) { return near(b.p[1][0], 0.0f) && low(b.p[3][0]); }

// Kernel benchmark blocks of the two device operators: a typical size and
// strength, plain layer, a rising gradation for the pencil.
void benchmarkChromatic(MP_Params* p) {
    // This value matters most for the timing, because the operator's record scales its kernel
    // radius by p[0][0]; a change here changes the work done per pixel.
    p->p[0][0] = 0.3f;
    p->p[1][0] = 0.5f;
    p->p[KF_PT_CHROMATIC_LAYER_ROW][0] = 0.0f;
    p->p[KF_PT_CHROMATIC_LAYER_ROW][1] = 100.0f;
}
// The pencil's radius does not come from this block's p[0][0], as its record uses the Scaled rule
// and pencilRadius works from the preview scaling and the kernel multiplier. The values here
// therefore shape the tables, not the number of taps.
void benchmarkPencil(MP_Params* p) {
    // Traced through runPencil, 0.5 gives an edge exponent of 1 - (0.08 + 0.74) = 0.18 plus
    // KF_PT_POWER_FLOOR, and the next value, also 0.5, gives a stroke exponent of 0.5 * 0.5 + 0.4
    // = 0.65.
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
    // Writes six pairs into columns 0 to 11 of the spline row: the even columns run 0, 0.2, 0.4 up
    // to 1.0, and the odd columns hold 1.0 throughout.
    for (int i = 0; i < 6; ++i) {
        p->p[KF_PT_PENCIL_SPLINE_ROW][2 * i] = 0.2f * float(i);
        p->p[KF_PT_PENCIL_SPLINE_ROW][2 * i + 1] = 1.0f;
    }
    p->p[KF_PT_PENCIL_LAYER_ROW][0] = 0.0f;
    p->p[KF_PT_PENCIL_LAYER_ROW][1] = 100.0f;
}

// The row constants have to be the ones the operator itself reads; runPencil, for example, uses
// KF_PT_PENCIL_LAYER_ROW and KF_PT_PENCIL_GEOMETRY_ROW. Operators may share rows, as the two
// pencils do, and likewise erode, dilate and doppler. Designated initialisers must follow the
// declaration order of OperatorFacts, and a field left out keeps its default: Popart names no
// spline row because it fills a posterise table instead of a gradation. The two records with
// Route::Device are also the ones that carry a benchmark size and a prepare function.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelChannelSmooth", .entry = MP_calcPixelChannelSmooth,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .layerRow = KF_PT_CHANNELSMOOTH_LAYER_ROW,
     .geometryRow = KF_PT_CHANNELSMOOTH_GEOMETRY_ROW},
    {.name = "MP_calcPixelImageSmooth", .entry = MP_calcPixelImageSmooth, .neutral = neutralImageSmooth,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_PT_IMAGESMOOTH_SPLINE_ROW,
     .layerRow = KF_PT_IMAGESMOOTH_LAYER_ROW, .geometryRow = KF_PT_IMAGESMOOTH_GEOMETRY_ROW},
    {.name = "MP_calcPixelGaussSmooth", .entry = MP_calcPixelGaussSmooth, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_PT_GAUSSSMOOTH_LAYER_ROW,
     .geometryRow = KF_PT_GAUSSSMOOTH_GEOMETRY_ROW},
    {.name = "MP_calcPixelGaussAura", .entry = MP_calcPixelGaussAura, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_PT_GAUSSAURA_LAYER_ROW,
     .geometryRow = KF_PT_GAUSSAURA_GEOMETRY_ROW},
    {.name = "MP_calcPixelVeilingGlare", .entry = MP_calcPixelVeilingGlare, .radius = {RadiusRule::P00Scaled, 500.0f},
     .splineRow = KF_PT_VEILINGGLARE_SPLINE_ROW, .layerRow = KF_PT_VEILINGGLARE_LAYER_ROW,
     .geometryRow = KF_PT_VEILINGGLARE_GEOMETRY_ROW},
    {.name = "MP_calcPixelAddGrain", .entry = MP_calcPixelAddGrain, .neutral = neutralAddGrain,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_PT_ADDGRAIN_SPLINE_ROW,
     .layerRow = KF_PT_ADDGRAIN_LAYER_ROW, .geometryRow = KF_PT_ADDGRAIN_GEOMETRY_ROW},
    {.name = "MP_calcPixelFractalGrain", .entry = MP_calcPixelFractalGrain, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = KF_PT_FRACTALGRAIN_SPLINE_ROW, .layerRow = KF_PT_FRACTALGRAIN_LAYER_ROW,
     .geometryRow = KF_PT_FRACTALGRAIN_GEOMETRY_ROW},
    // Stamped film grain: its curve sits in row 4 and its grain textures in
    // slots of their own.
    {.name = "MP_calcPixelAnalogGrain", .entry = MP_calcPixelAnalogGrain, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 4, .layerRow = 6, .geometryRow = 7, .textureFirstSlot = kf::painterly::kAnalogGrainFirstSlot,
     .textureSlotCount = kf::painterly::kAnalogGrainSlotCount},
    {.name = "MP_calcPixelHSL", .entry = MP_calcPixelHSL, .neutral = neutral::hsl,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_PT_HSL_SPLINE_ROW, .layerRow = KF_PT_HSL_LAYER_ROW,
     .geometryRow = KF_PT_HSL_GEOMETRY_ROW},
    {.name = "MP_calcPixelAdjustHSL", .entry = MP_calcPixelAdjustHSL, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_PT_ADJUSTHSL_LAYER_ROW, .geometryRow = KF_PT_ADJUSTHSL_GEOMETRY_ROW},
    {.name = "MP_calcPixelLuminanceContrast", .entry = MP_calcPixelLuminanceContrast,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_PT_LUMCONTRAST_SPLINE_ROW,
     .layerRow = KF_PT_LUMCONTRAST_LAYER_ROW, .geometryRow = KF_PT_LUMCONTRAST_GEOMETRY_ROW},
    {.name = "MP_calcPixelSoftContour", .entry = MP_calcPixelSoftContour, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = KF_PT_SOFTCONTOUR_SPLINE_ROW, .layerRow = KF_PT_SOFTCONTOUR_LAYER_ROW,
     .geometryRow = KF_PT_SOFTCONTOUR_GEOMETRY_ROW},
    {.name = "MP_calcPixelSoftRGBContrast", .entry = MP_calcPixelSoftRGBContrast, .neutral = neutralSoftRGBContrast,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_PT_SOFTRGB_SPLINE_ROW,
     .layerRow = KF_PT_SOFTRGB_LAYER_ROW, .geometryRow = KF_PT_SOFTRGB_GEOMETRY_ROW},
    {.name = "MP_calcPixelSoftBorderlight", .entry = MP_calcPixelSoftBorderlight,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_PT_SOFTBORDER_SPLINE_ROW,
     .layerRow = KF_PT_SOFTBORDER_LAYER_ROW, .geometryRow = KF_PT_SOFTBORDER_GEOMETRY_ROW},
    {.name = "MP_calcPixelChromaticAberration", .entry = MP_calcPixelChromaticAberration, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, KF_PT_MAX_CA_KERNELSIZE}, .layerRow = KF_PT_CHROMATIC_LAYER_ROW,
     .geometryRow = KF_PT_CHROMATIC_GEOMETRY_ROW, .benchmarkSize = 700, .benchmarkPrepare = benchmarkChromatic},
    {.name = "MP_calcPixelLightPaint", .entry = MP_calcPixelLightPaint, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_PT_LIGHTPAINT_LAYER_ROW,
     .geometryRow = KF_PT_LIGHTPAINT_GEOMETRY_ROW},
    // The kernel of the comic paint is disabled: the operator runs on the CPU.
    {.name = "MP_calcPixelComicPaint", .entry = MP_calcPixelComicPaint,
     .radius = {RadiusRule::P00Scaled, KF_PT_MAX_PA_KERNELSIZE}, .layerRow = KF_PT_COMIC_LAYER_ROW,
     .geometryRow = KF_PT_COMIC_GEOMETRY_ROW},
    {.name = "MP_calcPixelPencilPaint", .entry = MP_calcPixelPencilPaint, .route = Route::Device,
     .radius = {RadiusRule::Scaled, KF_PT_PENCIL_RADIUS}, .splineRow = KF_PT_PENCIL_SPLINE_ROW,
     .layerRow = KF_PT_PENCIL_LAYER_ROW, .geometryRow = KF_PT_PENCIL_GEOMETRY_ROW, .benchmarkSize = 700,
     .benchmarkPrepare = benchmarkPencil},
    {.name = "MP_calcPixelColorPencilPaint", .entry = MP_calcPixelColorPencilPaint,
     .radius = {RadiusRule::Scaled, KF_PT_PENCIL_RADIUS}, .splineRow = KF_PT_PENCIL_SPLINE_ROW,
     .layerRow = KF_PT_PENCIL_LAYER_ROW, .geometryRow = KF_PT_PENCIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelPopart", .entry = MP_calcPixelPopart, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_PT_POPART_LAYER_ROW,
     .geometryRow = KF_PT_POPART_GEOMETRY_ROW},
    {.name = "MP_calcPixelPsycho", .entry = MP_calcPixelPsycho, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = KF_PT_PSYCHO_SPLINE_ROW, .layerRow = KF_PT_PSYCHO_LAYER_ROW,
     .geometryRow = KF_PT_PSYCHO_GEOMETRY_ROW},
    {.name = "MP_calcPixelRemoveArtifacts", .entry = MP_calcPixelRemoveArtifacts,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_PT_ARTIFACTS_LAYER_ROW,
     .geometryRow = KF_PT_ARTIFACTS_GEOMETRY_ROW},
    {.name = "MP_calcPixelDitherFS", .entry = MP_calcPixelDitherFS, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_PT_DITHER_LAYER_ROW, .geometryRow = KF_PT_DITHER_GEOMETRY_ROW},
    {.name = "MP_calcPixelErode", .entry = MP_calcPixelErode, .radius = {RadiusRule::Constant, 10.0f},
     .splineRow = KF_PT_MORPH_SPLINE_ROW, .layerRow = KF_PT_MORPH_LAYER_ROW, .geometryRow = KF_PT_MORPH_GEOMETRY_ROW},
    {.name = "MP_calcPixelDilate", .entry = MP_calcPixelDilate, .radius = {RadiusRule::Constant, 10.0f},
     .splineRow = KF_PT_MORPH_SPLINE_ROW, .layerRow = KF_PT_MORPH_LAYER_ROW, .geometryRow = KF_PT_MORPH_GEOMETRY_ROW},
    {.name = "MP_calcPixelDoppler", .entry = MP_calcPixelDoppler, .radius = {RadiusRule::Constant, 10.0f},
     .splineRow = KF_PT_MORPH_SPLINE_ROW, .layerRow = KF_PT_MORPH_LAYER_ROW, .geometryRow = KF_PT_MORPH_GEOMETRY_ROW},
};

}  // namespace

// The table has no effect by itself; its operators become known to the runtime through this call.
// A new operator of the family needs a record in kFacts and no further step here, unless it brings
// textures of its own.
void registerFamily() {
    // The full qualification separates the runtime's function from this one of the same name.
    // kFacts has static storage, so a view of it stays valid after this function returns.
    kf::runtime::registerFamily(kFacts);
    // The analog grain record holds just the first slot and the slot count, so the textures need
    // this call of their own.
    kf::painterly::registerGrainTextures();
}

}  // namespace kf::operators::painterly
