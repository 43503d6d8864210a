// Facts of the noise reduction family: one record per operator, everything
// the runtime needs to classify, dispatch and benchmark it.
#include <span>

#include "core/mp_params.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "runtime/kernel_benchmark.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::denoise {

namespace {

using namespace kf::runtime;
using namespace kf::runtime::neutral;

// Both values must be low for the operator to count as neutral. The radius input p[0][0] is not
// looked at, so a block with p[0][0] at 0 is still not neutral while either of these two values is
// not low.
bool neutralImageBloom(const MP_Params& b) { return low(b.p[1][0]) && low(b.p[4][0]); }

// Changes of the benchmark block before the comparisons.
void benchmarkDeNoiseMedian(MP_Params* p) {
    // The base table goes in first so that the single value set afterwards stands, whatever the
    // base writes to that slot. This preparation belongs to the median record, which is measured
    // at benchmark size 700 for force-CPU slot 3.
    MP_SetBenchmarkBaseTable(p);
    // The median's radius rule is a constant 1, so this value does not change the radius named in
    // its record.
    p->p[0][0] = 0.5f;
}
// Prepares the block for the HD luminance record, measured at benchmark size 500 for force-CPU
// slot 6. Unlike the median's preparation it does not load the base table: it writes rows 0 to 4
// only, and every slot it does not name keeps what the caller put there. A setting that the
// operator starts to read elsewhere therefore has to be added here if the measurement should not
// depend on the caller.
void benchmarkDeNoiseLumHD(MP_Params* p) {
    p->p[0][0] = 0.5f;
    // The masked variant passes this same slot through MP_DeNoiseQualityLevel to get the index of
    // its patch size, so a change here can alter the amount of work measured and not just the look
    // of the result.
    p->p[1][0] = 0.445f;
    // Each value from 0 to 1 in steps of 0.2 stands twice in a row. Read as pairs of input and
    // output, these are six points on the diagonal, such as (0.4, 0.4), where output equals input.
    const float curve[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
    // Only the first 12 slots of the row are replaced. The bound has to match the length of the
    // array above; a longer curve needs both changed together.
    for (int i = 0; i < 12; ++i) p->p[2][i] = curve[i];
    // Slots 0 and 1 of row 3 are set as a pair, 0 and 100; the rest of that row is left alone.
    p->p[3][0] = 0.0f;
    p->p[3][1] = 100.0f;
    // Row 4 is cleared over all MP_MAX_PARAMETERSETS slots, in contrast to the partial writes
    // above, so nothing from an earlier block survives in it.
    for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p->p[4][i] = 0.0f;
}

// The sub average prepares geometry row KF_DN_SUBAVERAGE_GEOMETRY_ROW in its
// entry; the classification names no geometry row for it.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelDeNoiseAverage", .entry = MP_calcPixelDeNoiseAverage, .neutral = neutral::lowRows02,
     .radius = {RadiusRule::Constant, 2.0f}, .splineRow = KF_DN_AVERAGE_SPLINE_ROW, .layerRow = KF_DN_AVERAGE_LAYER_ROW,
     .geometryRow = KF_DN_AVERAGE_GEOMETRY_ROW},
    {.name = "MP_calcPixelSubDeNoiseAverage", .entry = MP_calcPixelSubDeNoiseAverage,
     .radius = {RadiusRule::Constant, 2.0f}},
    {.name = "MP_calcPixelDeNoiseMedian", .entry = MP_calcPixelDeNoiseMedian, .neutral = neutral::lowRows02,
     .route = Route::ForceCpuFlag, .radius = {RadiusRule::Constant, 1.0f}, .splineRow = KF_DN_MEDIAN_SPLINE_ROW,
     .layerRow = KF_DN_MEDIAN_LAYER_ROW, .geometryRow = KF_DN_MEDIAN_GEOMETRY_ROW, .forceCpuSlot = 3,
     .forceCpuMeasured = true, .benchmarkSize = 700, .benchmarkPrepare = benchmarkDeNoiseMedian},
    {.name = "MP_calcPixelDeNoiseGapfill", .entry = MP_calcPixelDeNoiseGapfill, .radius = {RadiusRule::Constant, 1.0f},
     .splineRow = KF_DN_GAPFILL_SPLINE_ROW, .layerRow = KF_DN_GAPFILL_LAYER_ROW,
     .geometryRow = KF_DN_GAPFILL_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseVariance", .entry = MP_calcPixelDeNoiseVariance,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .splineRow = KF_DN_VARIANCE_SPLINE_ROW,
     .layerRow = KF_DN_VARIANCE_LAYER_ROW, .geometryRow = KF_DN_VARIANCE_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseMinMax", .entry = MP_calcPixelDeNoiseMinMax, .neutral = neutral::lowRows02,
     .radius = {RadiusRule::Constant, 1.0f}, .splineRow = KF_DN_MINMAX_SPLINE_ROW, .layerRow = KF_DN_MINMAX_LAYER_ROW,
     .geometryRow = KF_DN_MINMAX_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseIterative", .entry = MP_calcPixelDeNoiseIterative,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .splineRow = KF_DN_ITERATIVE_SPLINE_ROW,
     .layerRow = KF_DN_ITERATIVE_LAYER_ROW, .geometryRow = KF_DN_ITERATIVE_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseHD", .entry = MP_calcPixelDeNoiseHD, .radius = {RadiusRule::Constant, 80.0f},
     .splineRow = KF_DN_HD_SPLINE_ROW, .layerRow = KF_DN_HD_LAYER_ROW, .geometryRow = KF_DN_HD_GEOMETRY_ROW,
     .hdPack = HdPack::HD},
    {.name = "MP_calcPixelDeNoiseLumHD", .entry = MP_calcPixelDeNoiseLumHD, .route = Route::ForceCpuFlag,
     .radius = {RadiusRule::Constant, 80.0f}, .splineRow = KF_DN_HD_SPLINE_ROW, .layerRow = KF_DN_HD_LAYER_ROW,
     .geometryRow = KF_DN_HD_GEOMETRY_ROW, .hdPack = HdPack::HD, .forceCpuSlot = 6, .forceCpuMeasured = true,
     .benchmarkSize = 500, .benchmarkPrepare = benchmarkDeNoiseLumHD},
    {.name = "MP_calcPixelMaskDeNoiseLumHD", .entry = MP_calcPixelMaskDeNoiseLumHD,
     .radius = {RadiusRule::Constant, 80.0f}, .splineRow = KF_DN_MASKLUMHD_SPLINE_ROW,
     .layerRow = KF_DN_MASKLUMHD_LAYER_ROW, .geometryRow = KF_DN_MASKLUMHD_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseLumIterHD", .entry = MP_calcPixelDeNoiseLumIterHD,
     .radius = {RadiusRule::Constant, 80.0f}, .splineRow = KF_DN_LUMITERHD_SPLINE_ROW,
     .layerRow = KF_DN_LUMITERHD_LAYER_ROW, .geometryRow = KF_DN_LUMITERHD_GEOMETRY_ROW, .hdPack = HdPack::HD},
    {.name = "MP_calcPixelDeNoiseLumUHD", .entry = MP_calcPixelDeNoiseLumUHD, .radius = {RadiusRule::Constant, 80.0f},
     .splineRow = KF_DN_HD_SPLINE_ROW, .layerRow = KF_DN_HD_LAYER_ROW, .geometryRow = KF_DN_HD_GEOMETRY_ROW,
     .hdPack = HdPack::UHD},
    {.name = "MP_calcPixelDeNoiseBanding", .entry = MP_calcPixelDeNoiseBanding, .route = Route::Device,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_DN_WALK_SPLINE_ROW, .layerRow = KF_DN_WALK_LAYER_ROW,
     .geometryRow = KF_DN_WALK_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseColor", .entry = MP_calcPixelDeNoiseColor, .radius = {RadiusRule::P00Third, 50.0f},
     .splineRow = KF_DN_WALK_SPLINE_ROW, .layerRow = KF_DN_WALK_LAYER_ROW, .geometryRow = KF_DN_WALK_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseFlatten", .entry = MP_calcPixelDeNoiseFlatten,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .splineRow = KF_DN_WALK_SPLINE_ROW, .layerRow = KF_DN_WALK_LAYER_ROW,
     .geometryRow = KF_DN_WALK_GEOMETRY_ROW},
    {.name = "MP_calcPixelDeNoiseRecover", .entry = MP_calcPixelDeNoiseRecover, .needsOriginal = true,
     .radius = {RadiusRule::P00Scaled, 50.0f}, .splineRow = KF_DN_WALK_SPLINE_ROW, .layerRow = KF_DN_WALK_LAYER_ROW,
     .geometryRow = KF_DN_WALK_GEOMETRY_ROW},
    {.name = "MP_calcPixelColorSmooth", .entry = MP_calcPixelColorSmooth, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_DN_SMOOTH_LAYER_ROW, .geometryRow = KF_DN_SMOOTH_GEOMETRY_ROW},
    {.name = "MP_calcPixelSkySmooth", .entry = MP_calcPixelSkySmooth, .radius = {RadiusRule::P00Scaled, 500.0f},
     .layerRow = KF_DN_SMOOTH_LAYER_ROW, .geometryRow = KF_DN_SMOOTH_GEOMETRY_ROW},
    {.name = "MP_calcPixelImageBloom", .entry = MP_calcPixelImageBloom, .neutral = neutralImageBloom,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .splineRow = KF_DN_BLOOM_SPLINE_ROW, .layerRow = KF_DN_BLOOM_LAYER_ROW,
     .geometryRow = KF_DN_BLOOM_GEOMETRY_ROW},
    {.name = "MP_calcPixelNeonLight", .entry = MP_calcPixelNeonLight, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = KF_DN_BLOOM_LAYER_ROW, .geometryRow = KF_DN_BLOOM_GEOMETRY_ROW},
};

}  // namespace

// Hands the whole table over in one call, so a new operator of this family needs a record in
// kFacts and no further call here. The table has static storage and outlives the call. Fields that
// a record leaves out take the defaults of OperatorFacts, and those it names must follow the
// declaration order of that struct. Several records share row constants: changing
// KF_DN_WALK_LAYER_ROW, for example, moves the layer row of banding, colour, flatten and recover
// denoise together.
void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::denoise
