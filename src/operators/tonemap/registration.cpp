// Facts of the local tone-mapping family: one record per operator.
#include <span>

#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/operator_registry.h"

namespace kf::operators::tonemap {

namespace {

using namespace kf::runtime;

constexpr RadiusFacts kRadius{RadiusRule::P00Scaled, 500.0f};

const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelTMfattal", .entry = MP_calcPixelTMfattal, .tonemapping = true, .radius = kRadius,
     .splineRow = kSplineRow, .layerRow = kLayerRow, .geometryRow = kGeometryRow, .loopstepFactor = 0.9f},
};

}  // namespace

void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::tonemap
