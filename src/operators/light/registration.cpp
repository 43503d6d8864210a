// Facts of the light, weather and structure family.
#include <span>

#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_shared.h"
#include "operators/light/light_structures.h"
#include "operators/light/scatter.h"
#include "runtime/operator_registry.h"

namespace kf::operators::light {

namespace {

using namespace kf::runtime;

// One row per operator: its name, its entry point, how its radius is found, which parameter rows
// hold its curve, layer and geometry settings, and which texture slots it reads. The row numbers
// repeat constants kept with the operators, such as 6 and 7 for polar light and rainbow or 4 and 5
// for rain and hatching, so change both places together. The two macros build name and entry from
// one token: Flags becomes the string MP_calcPixelFlags and the function of that name, with 32
// slots from kFlagFirst. Rows written out by hand state the name twice, and the two must agree.
// Fields left out keep the defaults of OperatorFacts, and those given must follow its declaration
// order, as designated initializers require.
const OperatorFacts kFacts[] = {
    {.name = "MP_calcPixelFocus", .entry = MP_calcPixelFocus, .geometric = true,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .layerRow = KF_LT_FOCUS_LAYER_ROW,
     .geometryRow = KF_LT_FOCUS_GEOMETRY_ROW},
    // Texture structures and overlays: CPU only, no kernel radius; each
    // names the texture slots it reads.
#define KF_LT_TEXTURE_OP(op, layer, geometry, first, count)                                                 \
    {.name = "MP_calcPixel" #op, .entry = MP_calcPixel##op, .radius = {RadiusRule::Constant, 0.0f},          \
     .layerRow = layer, .geometryRow = geometry, .textureFirstSlot = first, .textureSlotCount = count}
    KF_LT_TEXTURE_OP(GlasStruct, KF_LT_GLASS_LAYER_ROW, KF_LT_GLASS_GEOMETRY_ROW, kf::light::kGlassSlot, 1),
    {.name = "MP_calcPixelCubify", .entry = MP_calcPixelCubify, .radius = {RadiusRule::Constant, 0.0f},
     .splineRow = KF_LT_CUBIFY_SPLINE_ROW, .layerRow = KF_LT_CUBIFY_LAYER_ROW,
     .geometryRow = KF_LT_CUBIFY_GEOMETRY_ROW, .textureFirstSlot = kf::light::kCubesSlot, .textureSlotCount = 1},
    KF_LT_TEXTURE_OP(StructureFilmframe, KF_LT_FILMFRAME_LAYER_ROW, KF_LT_FILMFRAME_GEOMETRY_ROW,
                     kf::light::kFrameFirst, 30),
    KF_LT_TEXTURE_OP(StructureProjection, KF_LT_PROJECTION_LAYER_ROW, KF_LT_PROJECTION_GEOMETRY_ROW,
                     kf::light::kObscuraFirst, 6),
    KF_LT_TEXTURE_OP(StructureVignette, KF_LT_TEXVIGNETTE_LAYER_ROW, KF_LT_TEXVIGNETTE_GEOMETRY_ROW,
                     kf::light::kVignetteFirst, 21),
    KF_LT_TEXTURE_OP(StructureCloth, KF_LT_DISPLACE_LAYER_ROW, KF_LT_DISPLACE_GEOMETRY_ROW, kf::light::kClothFirst,
                     7),
    KF_LT_TEXTURE_OP(StructureLinen, KF_LT_DISPLACE_LAYER_ROW, KF_LT_DISPLACE_GEOMETRY_ROW, kf::light::kLinenFirst,
                     7),
    KF_LT_TEXTURE_OP(StructureCrack, KF_LT_DISPLACE_LAYER_ROW, KF_LT_DISPLACE_GEOMETRY_ROW, kf::light::kCrackFirst,
                     7),
    KF_LT_TEXTURE_OP(StructureStone, KF_LT_STONE_LAYER_ROW, KF_LT_STONE_GEOMETRY_ROW, kf::light::kStoneFirst, 28),
    KF_LT_TEXTURE_OP(StructurePaper, KF_LT_DISPLACE_LAYER_ROW, KF_LT_DISPLACE_GEOMETRY_ROW, kf::light::kPaperFirst,
                     7),
    KF_LT_TEXTURE_OP(StructureMetal, KF_LT_METAL_LAYER_ROW, KF_LT_METAL_GEOMETRY_ROW, kf::light::kMetalFirst, 7),
    KF_LT_TEXTURE_OP(StructureWave, KF_LT_WAVE_LAYER_ROW, KF_LT_WAVE_GEOMETRY_ROW, kf::light::kWaveFirst, 4),
    KF_LT_TEXTURE_OP(StructurePuzzle, KF_LT_WAVE_LAYER_ROW, KF_LT_WAVE_GEOMETRY_ROW, kf::light::kPuzzleFirst,
                     kf::light::kPuzzleCount),
    KF_LT_TEXTURE_OP(Flags, KF_LT_FLAGS_LAYER_ROW, KF_LT_FLAGS_GEOMETRY_ROW, kf::light::kFlagFirst, 32),
    KF_LT_TEXTURE_OP(Motiv, KF_LT_FLAGS_LAYER_ROW, KF_LT_FLAGS_GEOMETRY_ROW, kf::light::kMotivFirst, 10),
    KF_LT_TEXTURE_OP(HWMotiv, KF_LT_FLAGS_LAYER_ROW, KF_LT_FLAGS_GEOMETRY_ROW, kf::light::kHWMotivFirst, 18),
#undef KF_LT_TEXTURE_OP
    // Light structures, glows, spot and tone: CPU only, no kernel radius.
#define KF_LT_LIGHT_OP(op, spline, layer, geometry, first, count)                                           \
    {.name = "MP_calcPixel" #op, .entry = MP_calcPixel##op, .radius = {RadiusRule::Constant, 0.0f},          \
     .splineRow = spline, .layerRow = layer, .geometryRow = geometry, .textureFirstSlot = first,              \
     .textureSlotCount = count}
    KF_LT_LIGHT_OP(StructureLight, 5, 6, 7, kf::light::kLightFirst, kf::light::kLightCount),
    KF_LT_LIGHT_OP(StructureGlow, 7, 8, 9, kf::light::kGlowFirst, kf::light::kGlowCount),
    KF_LT_LIGHT_OP(LightBorder, 7, 8, 9, kf::light::kBorderFirst, kf::light::kBorderCount),
    KF_LT_LIGHT_OP(StructureFirework, -1, 8, 9, kf::light::kFireworkFirst, kf::light::kFireworkCount),
    KF_LT_LIGHT_OP(StructureSpot, -1, 7, 8, kf::light::kSpotFirst, kf::light::kSpotCount),
    KF_LT_LIGHT_OP(FaultExposure, 7, 8, 9, kf::light::kLeakFirst, kf::light::kLeakCount),
    KF_LT_LIGHT_OP(StructureDouble, 5, 6, 7, kf::light::kDoubleFirst, kf::light::kDoubleCount),
    KF_LT_LIGHT_OP(StructureTone, 7, 8, 9, kf::light::kToneFirst, kf::light::kToneCount),
#undef KF_LT_LIGHT_OP
    // Luminance levels: no texture; the adaptive black and white has a
    // window radius and its gradation curve in row 2.
    {.name = "MP_calcPixelpercentbwpoint", .entry = MP_calcPixelpercentbwpoint,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 3, .geometryRow = 4},
    {.name = "MP_calcPixelBlackWhite", .entry = MP_calcPixelBlackWhite, .radius = {RadiusRule::P00Scaled, 500.0f},
     .splineRow = 2, .layerRow = 3, .geometryRow = 4},
    // Tilt-shift blur and the tilt graduations: position-dependent, CPU only
    // (the tilt-shift's kernel is disabled; its window radius follows p[0][0]).
    {.name = "MP_calcPixelTiltShift", .entry = MP_calcPixelTiltShift, .geometric = true,
     .radius = {RadiusRule::P00Scaled, 500.0f}, .layerRow = 4, .geometryRow = 5},
    {.name = "MP_calcPixelTiltFog", .entry = MP_calcPixelTiltFog, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 6, .geometryRow = 7,
     .textureFirstSlot = kf::light::kFogFirst, .textureSlotCount = kf::light::kFogCount},
    {.name = "MP_calcPixelTiltColor", .entry = MP_calcPixelTiltColor, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 4, .geometryRow = 5},
    {.name = "MP_calcPixelTiltGamma", .entry = MP_calcPixelTiltGamma, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 3, .geometryRow = 4},
    // Bokeh: the shapes of two texture families; the geometry shapes sit in
    // row 7 (row 6 is the blend row).
    {.name = "MP_calcPixelBokehBlur", .entry = MP_calcPixelBokehBlur, .radius = {RadiusRule::Constant, 256.0f},
     .layerRow = 6, .geometryRow = 7, .textureFirstSlot = kf::light::kBokehFirst,
     .textureSlotCount = kf::light::kBokehCount},
    {.name = "MP_calcPixelBokehLight", .entry = MP_calcPixelBokehLight, .radius = {RadiusRule::Constant, 256.0f},
     .layerRow = 6, .geometryRow = 7, .textureFirstSlot = kf::light::kLightBokehFirst,
     .textureSlotCount = kf::light::kLightBokehCount},
    // Lens flare and glow, rainbow and moon: drawn per pixel, CPU only.
    {.name = "MP_calcPixelLensFlare", .entry = MP_calcPixelLensFlare, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 7, .geometryRow = 8},
    {.name = "MP_calcPixelLensGlow", .entry = MP_calcPixelLensGlow, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 7, .geometryRow = 8},
    {.name = "MP_calcPixelRegenbogen", .entry = MP_calcPixelRegenbogen, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 6, .geometryRow = 7},
    {.name = "MP_calcPixelMoon", .entry = MP_calcPixelMoon, .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 6,
     .geometryRow = 7, .textureFirstSlot = kf::light::kMoonSlot, .textureSlotCount = 1},
    // Seeded scatter, strokes and sprites: CPU only, no kernel radius.
    {.name = "MP_calcPixelFlash", .entry = MP_calcPixelFlash, .geometric = true,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 8, .geometryRow = 9},
    {.name = "MP_calcPixelStars", .entry = MP_calcPixelStars, .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 5,
     .geometryRow = 6},
    {.name = "MP_calcPixelOrnament", .entry = MP_calcPixelOrnament, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 8, .geometryRow = 9},
    {.name = "MP_calcPixelReflection", .entry = MP_calcPixelReflection, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 4, .geometryRow = 5},
    {.name = "MP_calcPixelStructureDust", .entry = MP_calcPixelStructureDust,
     .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 6, .geometryRow = 7,
     .textureFirstSlot = kf::light::scatter::kDustFirst, .textureSlotCount = kf::light::scatter::kDustCount},
    {.name = "MP_calcPixelRain", .entry = MP_calcPixelRain, .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 4,
     .geometryRow = 5},
    {.name = "MP_calcPixelHatching", .entry = MP_calcPixelHatching, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 4, .geometryRow = 5},
    {.name = "MP_calcPixelSnow", .entry = MP_calcPixelSnow, .radius = {RadiusRule::Constant, 0.0f}, .layerRow = 3,
     .geometryRow = 4, .textureFirstSlot = kf::light::scatter::kSnowSlot, .textureSlotCount = 1},
    {.name = "MP_calcPixelAirBubbles", .entry = MP_calcPixelAirBubbles, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 5, .geometryRow = 6, .textureFirstSlot = kf::light::scatter::kBubbleFirst,
     .textureSlotCount = kf::light::scatter::kBubbleCount},
    {.name = "MP_calcPixelSoapBubbles", .entry = MP_calcPixelSoapBubbles, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 5, .geometryRow = 6, .textureFirstSlot = kf::light::scatter::kBubbleFirst,
     .textureSlotCount = kf::light::scatter::kBubbleCount},
    {.name = "MP_calcPixelPolarLight", .entry = MP_calcPixelPolarLight, .radius = {RadiusRule::Constant, 0.0f},
     .layerRow = 6, .geometryRow = 7},
};

}  // namespace

// Hands over the whole family in one call: first the operator facts, then four groups of textures.
// The facts refer to textures only by first slot and count, so an operator that reads a new slot
// needs its row in kFacts and the texture's own registration kept in step.
void registerFamily() {
    // The full qualification matters: a plain registerFamily would find this function itself,
    // which takes no argument. The array goes in without a count or end marker, so a new row in
    // kFacts needs no change here. kFacts has static storage, so its rows stay valid for the whole
    // run of the program.
    kf::runtime::registerFamily(kFacts);
    kf::light::registerTextures();
    kf::light::registerStructureTextures();
    kf::light::registerLensTextures();
    // The scatter operators keep their slot constants in the nested scatter namespace, as the
    // dust, snow and bubble rows of kFacts show, and their textures have a registration call of
    // their own there.
    kf::light::scatter::registerScatterTextures();
}

}  // namespace kf::operators::light
