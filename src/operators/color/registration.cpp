// Facts of the colour and levels family: one record per operator, everything
// the runtime needs to classify, dispatch and benchmark it.
#include <span>

#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::color {

namespace {

using namespace kf::runtime;
using namespace kf::runtime::neutral;

bool neutralLightShadow(const MP_Params& b) {
    return high(b.p[0][0]) && low(b.p[1][0]) && mid(b.p[2][0]) && mid(b.p[3][0]) && low(b.p[4][0]);
}
bool neutralManualbwpoint(const MP_Params& b) { return low(b.p[0][0]) && high(b.p[1][0]) && low(b.p[2][0]); }
bool neutralColorLightShadow(const MP_Params& b) { return mid(b.p[0][0]) && mid(b.p[1][0]) && low(b.p[2][0]); }

// Changes of the benchmark block before the comparisons; the block keeps
// what the earlier comparisons left in it.
void benchmarkReExposePicture(MP_Params* p) {
    p->p[0][0] = 0.5f;
    p->p[1][0] = 0.5f;
}
void benchmarkSyntheticExposePicture(MP_Params* p) { p->p[0][0] = 0.4f; }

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
};

}  // namespace

void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::color
