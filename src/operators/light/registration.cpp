// Facts of the light, weather and structure family.
#include <span>

#include "operators/light/light_entries.h"
#include "operators/light/light_shared.h"
#include "runtime/operator_registry.h"

namespace kf::operators::light {

namespace {

using namespace kf::runtime;

const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelFocus", .entry = MP_calcPixelFocus, .geometric = true,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .layerRow = KF_LT_FOCUS_LAYER_ROW,
     .geometryRow = KF_LT_FOCUS_GEOMETRY_ROW},
};

}  // namespace

void registerFamily() { kf::runtime::registerFamily(kFacts); }

}  // namespace kf::operators::light
