// Facts of the geometric style operators. All of them are position
// dependent and run as one whole-image pass on the CPU, except the streaks,
// which the runtime may send to a device.
#include <span>

#include "core/mp_params.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_shared.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::style {

namespace {

using namespace kf::runtime;

constexpr RadiusFacts kNoRadius{RadiusRule::Constant, 0.0f};

// The spin blur has no effect without samples, or with an arc of 0.
bool neutralRadialBlur(const MP_Params& b) {
    return neutral::low(b.p[0][0]) && neutral::mid(b.p[1][0]) && neutral::low(b.p[2][0]);
}

// The streaks with the values of the speed test's last stage (at its start):
// a long streak with strong glow about a centre low in the middle, the
// curve flat at 1, full opacity.
void benchmarkWarp(MP_Params* p) {
    p->p[0][0] = 0.4f;
    p->p[1][0] = 0.9f;
    p->p[2][0] = 0.5f;
    p->p[2][1] = 0.85f;
    for (int k = 0; k < 6; ++k) {
        p->p[KF_ST_WARP_CURVE_ROW][2 * k] = 0.2f * float(k);
        p->p[KF_ST_WARP_CURVE_ROW][2 * k + 1] = 1.0f;
    }
    p->p[KF_ST_WARP_LAYER_ROW][0] = 0.0f;
    p->p[KF_ST_WARP_LAYER_ROW][1] = 100.0f;
    for (float& v : p->p[KF_ST_WARP_GEOMETRY_ROW]) v = 0.0f;
}

const OperatorFacts kGeometryFacts[] = {
    {.name = "MP_calcPixelAirbag", .entry = MP_calcPixelAirbag, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_AIRBAG_LAYER_ROW, .geometryRow = KF_ST_AIRBAG_GEOMETRY_ROW},
    {.name = "MP_calcPixelRotate", .entry = MP_calcPixelRotate, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_ROTATE_LAYER_ROW, .geometryRow = KF_ST_ROTATE_GEOMETRY_ROW},
    {.name = "MP_calcPixelChromaticZoom", .entry = MP_calcPixelChromaticZoom, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_CHROMZOOM_LAYER_ROW, .geometryRow = KF_ST_CHROMZOOM_GEOMETRY_ROW},
    {.name = "MP_calcPixelKaleidoskop", .entry = MP_calcPixelKaleidoskop, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_KALEIDO_LAYER_ROW, .geometryRow = KF_ST_KALEIDO_GEOMETRY_ROW},
    {.name = "MP_calcPixelAddFrame", .entry = MP_calcPixelAddFrame, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_ADDFRAME_LAYER_ROW, .geometryRow = KF_ST_ADDFRAME_GEOMETRY_ROW},
    {.name = "MP_calcPixelTrapez", .entry = MP_calcPixelTrapez, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_TRAPEZ_LAYER_ROW, .geometryRow = KF_ST_TRAPEZ_GEOMETRY_ROW},
    {.name = "MP_calcPixelPerspective", .entry = MP_calcPixelPerspective, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_PERSPECTIVE_LAYER_ROW, .geometryRow = KF_ST_PERSPECTIVE_GEOMETRY_ROW},
    {.name = "MP_calcPixelHorizon", .entry = MP_calcPixelHorizon, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_HORIZON_LAYER_ROW, .geometryRow = KF_ST_HORIZON_GEOMETRY_ROW},
    {.name = "MP_calcPixelHorMirror", .entry = MP_calcPixelHorMirror, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_MIRROR_LAYER_ROW, .geometryRow = KF_ST_MIRROR_GEOMETRY_ROW},
    {.name = "MP_calcPixelVerMirror", .entry = MP_calcPixelVerMirror, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_MIRROR_LAYER_ROW, .geometryRow = KF_ST_MIRROR_GEOMETRY_ROW},
    {.name = "MP_calcPixelTwirl", .entry = MP_calcPixelTwirl, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_TWIRL_LAYER_ROW, .geometryRow = KF_ST_TWIRL_GEOMETRY_ROW},
    {.name = "MP_calcPixelMagnet", .entry = MP_calcPixelMagnet, .geometric = true, .radius = kNoRadius,
     .layerRow = KF_ST_MAGNET_LAYER_ROW, .geometryRow = KF_ST_MAGNET_GEOMETRY_ROW},
    {.name = "MP_calcPixelWaveDistort", .entry = MP_calcPixelWaveDistort, .geometric = true, .radius = kNoRadius,
     .splineRow = KF_ST_WAVE_CURVE_ROW, .layerRow = KF_ST_WAVE_LAYER_ROW, .geometryRow = KF_ST_WAVE_GEOMETRY_ROW},
    // The only one of them with a device kernel the runtime may use.
    {.name = "MP_calcPixelWarp", .entry = MP_calcPixelWarp, .route = Route::Device, .geometric = true,
     .radius = {RadiusRule::P00Scaled, KF_ST_WARP_MAX_LENGTH}, .splineRow = KF_ST_WARP_CURVE_ROW,
     .layerRow = KF_ST_WARP_LAYER_ROW, .geometryRow = KF_ST_WARP_GEOMETRY_ROW, .benchmarkSize = 700,
     .benchmarkPrepare = benchmarkWarp},
    {.name = "MP_calcPixelDirBlur", .entry = MP_calcPixelDirBlur, .geometric = true,
     .radius = {RadiusRule::Scaled, KF_ST_DIRBLUR_MAX_SAMPLES}, .splineRow = KF_ST_DIRBLUR_CURVE_ROW,
     .layerRow = KF_ST_DIRBLUR_LAYER_ROW, .geometryRow = KF_ST_DIRBLUR_GEOMETRY_ROW},
    {.name = "MP_calcPixelDirSharpen", .entry = MP_calcPixelDirSharpen, .geometric = true,
     .radius = {RadiusRule::Scaled, KF_ST_DIRBLUR_MAX_SAMPLES}, .splineRow = KF_ST_DIRBLUR_CURVE_ROW,
     .layerRow = KF_ST_DIRBLUR_LAYER_ROW, .geometryRow = KF_ST_DIRBLUR_GEOMETRY_ROW},
    {.name = "MP_calcPixelRadialBlur", .entry = MP_calcPixelRadialBlur, .neutral = neutralRadialBlur,
     .geometric = true, .radius = {RadiusRule::P00Scaled, KF_ST_RADIALBLUR_MAX_SAMPLES},
     .layerRow = KF_ST_RADIALBLUR_LAYER_ROW, .geometryRow = KF_ST_RADIALBLUR_GEOMETRY_ROW},
};

}  // namespace

void registerGeometry() { kf::runtime::registerFamily(kGeometryFacts); }

}  // namespace kf::operators::style
