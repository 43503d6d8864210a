// Facts of the local tone-mapping family: one record per operator.
#include <span>

#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/operator_registry.h"

namespace kf::operators::tonemap {

namespace {

using namespace kf::runtime;

constexpr RadiusFacts kRadius{RadiusRule::P00Scaled, 500.0f};

// The intensity member keeps the pre-pass route rule of the device path.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelTMmeandiff", .entry = MP_calcPixelTMmeandiff, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMmeanlog", .entry = MP_calcPixelTMmeanlog, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMmeanlin", .entry = MP_calcPixelTMmeanlin, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMmeanexp", .entry = MP_calcPixelTMmeanexp, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMfattal", .entry = MP_calcPixelTMfattal, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMgradlum", .entry = MP_calcPixelTMgradlum, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMconstgradlum", .entry = MP_calcPixelTMconstgradlum, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMsigmoid", .entry = MP_calcPixelTMsigmoid, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow},
    {.name = "MP_calcPixelTMlummeangrad", .entry = MP_calcPixelTMlummeangrad, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMintense", .entry = MP_calcPixelTMintense, .route = Route::DeviceUnlessPrePass, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow},
};

}  // namespace

void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::tonemap
