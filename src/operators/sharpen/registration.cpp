// Facts of the sharpening and detail family: one record per operator,
// everything the runtime needs to classify, dispatch and benchmark it.
#include <span>

#include "core/mp_params.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/sharpen/sharpen_shared.h"
#include "runtime/kernel_benchmark.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::sharpen {

namespace {

using namespace kf::runtime;
using namespace kf::runtime::neutral;

// True when a parameter block holds the resting values of the local contrast: strength p[1][0]
// close to 0.25, the neutral point of MP_LocalContrastEffect, and p[3][0] low. Both must hold, so
// a block at strength 0.25 with a raised p[3][0] fails. The neutral point lies at 0.25 rather than
// 0, so a zeroed strength is a real setting. The radius p[0][0] and the gradation row take no part
// in the test. The record of the masked variant carries no such test, although it shares the
// effect pass.
bool neutralLocalContrast(const MP_Params& b) { return near(b.p[1][0], 0.25f) && low(b.p[3][0]); }
// The same pair of conditions with the neutral point at 0.5 instead of 0.25: with p[3][0] low,
// p[1][0] = 0.5 passes here. The contour therefore can't share the predicate of the local
// contrast, and a change to the neutral strength of one operator must not be carried over to the
// other.
bool neutralLocalContour(const MP_Params& b) { return near(b.p[1][0], 0.5f) && low(b.p[3][0]); }
// Tests the same two values against the same limits as neutralLocalContrast, but is named by the
// record of the colour contrast alone. A change to one of the two predicates doesn't reach the
// other operator.
bool neutralColorContrast(const MP_Params& b) { return near(b.p[1][0], 0.25f) && low(b.p[3][0]); }

// Changes of the benchmark block before the comparisons; the block keeps
// what the earlier comparisons left in it.
void benchmarkSharpen(MP_Params* p) {
    // The base table goes in before the strength is set, so that p[0][0] ends at the value below
    // whatever this call writes to the block.
    MP_SetBenchmarkBaseTable(p);
    // For MP_calcPixelSharpen p[0][0] is the strength, not a radius as in the local contrast: it
    // is multiplied by kSharpenGain, so 0.5 gives a gain of 0.5 * 1.65 = 0.825. At 0 the gain
    // would be 0 and changeRow would form no change at all.
    p->p[0][0] = 0.5f;
}
// Unlike benchmarkSharpen this one doesn't load the base table. It sets the start of row 0 and
// nothing else, so whatever the operator reads from other rows is what earlier comparisons left
// there, and may vary with the order in which they ran.
void benchmarkColorSpaceConversion(MP_Params* p) {
    // Overwrites p[0][0] to p[0][8], so none of these nine entries keeps an earlier value. Row 0
    // must have at least nine columns.
    for (int i = 0; i < 9; ++i) p->p[0][i] = 0.5f;
}

// The sub sharpen prepares geometry row KF_SH_SUBSHARPEN_GEOMETRY_ROW in its
// entry, and the masked local contrast reads its gradation from row
// KF_SH_MASKDETAIL_SPLINE_ROW; the classification names other rows (none,
// and row 2).
const OperatorFacts kFactsRegistration[] = {
    {.name = "MP_calcPixelLocalContrast", .entry = MP_calcPixelLocalContrast, .neutral = neutralLocalContrast,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_SH_DETAIL_SPLINE_ROW,
     .layerRow = KF_SH_DETAIL_LAYER_ROW, .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelMaskLocalContrast", .entry = MP_calcPixelMaskLocalContrast,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = 2, .layerRow = KF_SH_MASKDETAIL_LAYER_ROW,
     .geometryRow = KF_SH_MASKDETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelLocalContour", .entry = MP_calcPixelLocalContour, .neutral = neutralLocalContour,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_SH_DETAIL_SPLINE_ROW,
     .layerRow = KF_SH_DETAIL_LAYER_ROW, .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorContrast", .entry = MP_calcPixelColorContrast, .neutral = neutralColorContrast,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_SH_DETAIL_SPLINE_ROW,
     .layerRow = KF_SH_DETAIL_LAYER_ROW, .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorClouds", .entry = MP_calcPixelColorClouds, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_SH_DETAIL_SPLINE_ROW,
     .layerRow = KF_SH_DETAIL_LAYER_ROW, .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelBalanceChroma", .entry = MP_calcPixelBalanceChroma, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = KF_SH_DETAIL_SPLINE_ROW, .layerRow = KF_SH_DETAIL_LAYER_ROW,
     .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelSharpen", .entry = MP_calcPixelSharpen, .neutral = neutral::lowRows02,
     .radius = {RadiusRule::Constant, 1.0f}, .splineRow = KF_SH_SHARPEN_SPLINE_ROW, .layerRow = KF_SH_SHARPEN_LAYER_ROW,
     .geometryRow = KF_SH_SHARPEN_GEOMETRY_ROW, .forceCpuSlot = 4, .forceCpuMeasured = true, .benchmarkSize = 700,
     .benchmarkPrepare = benchmarkSharpen},
    {.name = "MP_calcPixelHDSharpen", .entry = MP_calcPixelHDSharpen, .radius = {RadiusRule::Constant, 80.0f},
     .splineRow = KF_SH_HD_SPLINE_ROW, .layerRow = KF_SH_HD_LAYER_ROW, .geometryRow = KF_SH_HD_GEOMETRY_ROW,
     .hdPack = HdPack::HD},
    {.name = "MP_calcPixelHDLumSharpen", .entry = MP_calcPixelHDLumSharpen, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::Constant, 80.0f}, .splineRow = KF_SH_HD_SPLINE_ROW, .layerRow = KF_SH_HD_LAYER_ROW,
     .geometryRow = KF_SH_HD_GEOMETRY_ROW, .hdPack = HdPack::HD, .forceCpuSlot = 7, .forceCpuMeasured = true,
     .forceCpuFrom = "MP_calcPixelDeNoiseLumHD"},
    {.name = "MP_calcPixelMaskHDLumSharpen", .entry = MP_calcPixelMaskHDLumSharpen,
     .radius = {RadiusRule::Constant, 80.0f}, .splineRow = KF_SH_MASKHD_SPLINE_ROW, .layerRow = KF_SH_MASKHD_LAYER_ROW,
     .geometryRow = KF_SH_MASKHD_GEOMETRY_ROW},
    {.name = "MP_calcPixelUHDLumSharpen", .entry = MP_calcPixelUHDLumSharpen, .radius = {RadiusRule::Constant, 80.0f},
     .splineRow = KF_SH_HD_SPLINE_ROW, .layerRow = KF_SH_HD_LAYER_ROW, .geometryRow = KF_SH_HD_GEOMETRY_ROW,
     .hdPack = HdPack::UHD},
    {.name = "MP_calcPixelSubSharpen", .entry = MP_calcPixelSubSharpen, .radius = {RadiusRule::Constant, 1.0f}},
    {.name = "MP_calcPixelBasicTools", .entry = MP_calcPixelBasicTools, .neutral = neutral::hsl,
     .radius = {RadiusRule::Constant, 0.0f}, .splineRow = KF_SH_BASICTOOLS_SPLINE_ROW,
     .layerRow = KF_SH_BASICTOOLS_LAYER_ROW, .geometryRow = KF_SH_BASICTOOLS_GEOMETRY_ROW},
    {.name = "MP_calcPixelHighlightProtect", .entry = MP_calcPixelHighlightProtect,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_SH_DETAIL_LAYER_ROW,
     .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelHighlightRecover", .entry = MP_calcPixelHighlightRecover,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = KF_SH_DETAIL_LAYER_ROW,
     .geometryRow = KF_SH_DETAIL_GEOMETRY_ROW},
    {.name = "MP_calcPixelGradientHDSharpen", .entry = MP_calcPixelGradientHDSharpen,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .splineRow = KF_SH_GRADIENT_SPLINE_ROW,
     .layerRow = KF_SH_GRADIENT_LAYER_ROW, .geometryRow = KF_SH_GRADIENT_GEOMETRY_ROW},
    {.name = "MP_calcPixelGradientSoften", .entry = MP_calcPixelGradientSoften,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .splineRow = KF_SH_GRADIENT_SPLINE_ROW,
     .layerRow = KF_SH_GRADIENT_LAYER_ROW, .geometryRow = KF_SH_GRADIENT_GEOMETRY_ROW},
    {.name = "MP_calcPixelKirlian", .entry = MP_calcPixelKirlian, .geometric = true,
     .radius = {RadiusRule::Scaled, 25.0f}, .layerRow = KF_SH_GLOW_LAYER_ROW, .geometryRow = KF_SH_GLOW_GEOMETRY_ROW},
    {.name = "MP_calcPixelFire", .entry = MP_calcPixelFire, .geometric = true, .radius = {RadiusRule::Scaled, 25.0f},
     .layerRow = KF_SH_GLOW_LAYER_ROW, .geometryRow = KF_SH_GLOW_GEOMETRY_ROW},
    {.name = "MP_calcPixelSmoke", .entry = MP_calcPixelSmoke, .geometric = true, .radius = {RadiusRule::Scaled, 25.0f},
     .layerRow = KF_SH_GLOW_LAYER_ROW, .geometryRow = KF_SH_GLOW_GEOMETRY_ROW},
    {.name = "MP_calcPixelSoftKirlian", .entry = MP_calcPixelSoftKirlian, .geometric = true,
     .radius = {RadiusRule::Scaled, 25.0f}, .layerRow = KF_SH_SOFTGLOW_LAYER_ROW,
     .geometryRow = KF_SH_SOFTGLOW_GEOMETRY_ROW},
    {.name = "MP_calcPixelFluidKirlian", .entry = MP_calcPixelFluidKirlian, .geometric = true,
     .radius = {RadiusRule::Scaled, 25.0f}, .layerRow = KF_SH_SOFTGLOW_LAYER_ROW,
     .geometryRow = KF_SH_SOFTGLOW_GEOMETRY_ROW},
    {.name = "MP_calcPixelKernelSharpen", .entry = MP_calcPixelKernelSharpen, .geometric = true,
     .radius = {RadiusRule::Constant, 25.0f}, .layerRow = KF_SH_KERNEL_LAYER_ROW,
     .geometryRow = KF_SH_KERNEL_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorSpaceConversion", .entry = MP_calcPixelColorSpaceConversion,
     .route = Route::ForceCpuFlag, .radius = {RadiusRule::Constant, 0.0f}, .forceCpuSlot = 5, .forceCpuMeasured = true,
     .benchmarkSize = 700, .benchmarkPrepare = benchmarkColorSpaceConversion},
};

}  // namespace

// Hands the whole array to the runtime's function of the same name, hence the full qualification.
// The array's type carries its length, so a record added to the table is passed on without a count
// to update. The table and its name strings have static storage and stay valid after this call
// returns. Operator names are plain strings that the compiler can't check: the HD luminance
// sharpen refers through forceCpuFrom to an operator that has no record in this table, so renaming
// that operator means changing the string here too.
void registerFamily() { kf::runtime::registerFamily(kFactsRegistration); }

}  // namespace kf::operators::sharpen
