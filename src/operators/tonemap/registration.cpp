// Facts of the local tone-mapping family: one record per operator.
#include <span>

#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/neutral_tests.h"
#include "runtime/operator_registry.h"

namespace kf::operators::tonemap {

namespace {

using namespace kf::runtime;

// Shared by fourteen records: the ten TM operators on the common frame and the four iterative
// ones. Changing the rule or the 500 therefore moves all of them together. The tonemapping flag
// does not imply this radius: both Retinex records set the flag too, but carry a Constant radius
// of 0 written inline. These fourteen are also the only records here whose radius follows a rule
// other than Constant.
constexpr RadiusFacts kRadius{RadiusRule::P00Scaled, 500.0f};
// Every mask record uses this, MaskRemove included, so the family's mask operators carry a
// constant radius of 1 where the soft and Retinex operators carry 0. The mask records differ from
// each other only in name, entry and geometry row: 1 for MaskRemove, 7 for MaskColor and
// MaskMinMax, 6 for the rest. They name no spline or layer row, so those fields keep the defaults
// of OperatorFacts.
constexpr RadiusFacts kMaskRadius{RadiusRule::Constant, 1.0f};
// Used by soft contrast and soft detail, the two records that set neither the tonemapping nor the
// mask flag and the only ones with a neutral test. The Retinex records spell out the same rule and
// value themselves, so an edit here does not reach them.
constexpr RadiusFacts kNoRadiusRegistration{RadiusRule::Constant, 0.0f};

// Soft contrast and soft detail leave the image as it is at strength 0.5
// without a layer blend.
bool neutralSoft(const MP_Params& b) { return neutral::near(b.p[1][0], 0.5f) && neutral::low(b.p[3][0]); }

// The intensity member keeps the pre-pass route rule of the device path.
const OperatorFacts kFactsRegistration[] = {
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
    {.name = "MP_calcPixelTMitercontrast", .entry = MP_calcPixelTMitercontrast, .tonemapping = true, .radius = kRadius,
     .splineRow = 5, .geometryRow = 7, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMiterbrillance", .entry = MP_calcPixelTMiterbrillance, .tonemapping = true, .radius = kRadius,
     .splineRow = 5, .geometryRow = 7, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMiterHDcontrast", .entry = MP_calcPixelTMiterHDcontrast, .tonemapping = true, .radius = kRadius,
     .splineRow = 5, .geometryRow = 7, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelTMiterHDbrillance", .entry = MP_calcPixelTMiterHDbrillance, .tonemapping = true, .radius = kRadius,
     .splineRow = 5, .geometryRow = 7, .loopstepFactor = 0.9f},
    {.name = "MP_calcPixelRetinex", .entry = MP_calcPixelRetinex, .tonemapping = true, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 5, .geometryRow = 7},
    {.name = "MP_calcPixelLumRetinex", .entry = MP_calcPixelLumRetinex, .tonemapping = true, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = 5, .geometryRow = 7},
    {.name = "MP_calcPixelSoftContrast", .entry = MP_calcPixelSoftContrast, .neutral = neutralSoft, .radius = kNoRadiusRegistration,
     .splineRow = 2, .geometryRow = 4},
    {.name = "MP_calcPixelSoftDetail", .entry = MP_calcPixelSoftDetail, .neutral = neutralSoft, .radius = kNoRadiusRegistration,
     .splineRow = 2, .geometryRow = 4},
    // Mask operators (CPU only; the run forces the CPU mode before them).
    {.name = "MP_calcPixelMaskRemove", .entry = MP_calcPixelMaskRemove, .mask = true, .radius = kMaskRadius, .geometryRow = 1},
    {.name = "MP_calcPixelMaskDetail", .entry = MP_calcPixelMaskDetail, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskLuminance", .entry = MP_calcPixelMaskLuminance, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskSaturation", .entry = MP_calcPixelMaskSaturation, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskColor", .entry = MP_calcPixelMaskColor, .mask = true, .radius = kMaskRadius, .geometryRow = 7},
    {.name = "MP_calcPixelMaskHighlights", .entry = MP_calcPixelMaskHighlights, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskShadows", .entry = MP_calcPixelMaskShadows, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskChannelR", .entry = MP_calcPixelMaskChannelR, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskChannelG", .entry = MP_calcPixelMaskChannelG, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskChannelB", .entry = MP_calcPixelMaskChannelB, .mask = true, .radius = kMaskRadius, .geometryRow = 6},
    {.name = "MP_calcPixelMaskMinMax", .entry = MP_calcPixelMaskMinMax, .mask = true, .radius = kMaskRadius, .geometryRow = 7},
};

}  // namespace

// Hands over the whole table in one call. No count is passed, so a record added to the array is
// registered without a change here; its entry must be declared in tonemap_entries.h first, because
// the record refers to the function itself. Designated initialisers have to follow the member
// order of OperatorFacts, and a field left out takes its default, as the loop step factor does for
// TMsigmoid and TMintense. The table has static storage, so a pointer or view into it stays valid
// after this function returns. The qualified name selects the runtime's function rather than this
// one, which has the same name but takes no argument.
void registerFamily() { kf::runtime::registerFamily(kFactsRegistration); }

}  // namespace kf::operators::tonemap
