// The selective painter's result: up to 32 locally weighted effects, each
// driven by a 16-bit grey mask the user painted, applied to the processed
// image in a fixed order (4 composite pictures, 16 textures, 12 standard
// effects). Masks may have another resolution than the image; every image
// pixel reads the mask cell it falls on. The work can be limited to a square
// around the last brush position, so that painting recomputes only what the
// brush touched.
//
// GUI thread only, one call at a time (the tables and the core's scratch
// buffer are shared); the loops run in row bands on the core's task pool.
#pragma once

#include <cstdint>

constexpr int SP_STANDARD_MASKS = 12;
constexpr int SP_COMPOSITE_MASKS = 4;
constexpr int SP_TEXTURE_MASKS = 16;

// Indices of the standard masks.
enum SPStandardEffect {
    SP_ORIGINAL_BLEND = 0,
    SP_EXPOSE = 1,      // darkens along f^4
    SP_EXPOSE_NEG = 2,  // brightens along the fourth root
    SP_COLOR_UP = 3,
    SP_COLOR_DOWN = 4,
    SP_COLOR_SHIFT = 5,
    SP_SHARPEN = 6,
    SP_BLUR = 7,
    SP_DETAILS_UP = 8,
    SP_DETAILS_DOWN = 9,
    SP_CONTRAST_UP = 10,
    SP_CONTRAST_DOWN = 11,
};

// Translation keys of the standard masks, by index.
extern const char* const SP_StandardMaskKeys[SP_STANDARD_MASKS];

struct SSPEffectsData {
    // The region: the square of half size trunc(512 * regionScale) image
    // pixels around image pixel (regionX, regionY); either coordinate < 0
    // means the whole image. It is widened to the mask cells it touches.
    int32_t regionX = -1;
    int32_t regionY = -1;
    float regionScale = 1.0f;
    int32_t width = 0;
    int32_t height = 0;
    const uint16_t* original = nullptr;  // unprocessed image, 16-bit RGB
    const uint16_t* input = nullptr;     // processed image
    uint16_t* output = nullptr;          // result; may be input
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;

    uint16_t* standardMask[SP_STANDARD_MASKS] = {};
    int32_t standardActive[SP_STANDARD_MASKS] = {};
    float standardIntensity[SP_STANDARD_MASKS] = {};

    uint16_t* compositeMask[SP_COMPOSITE_MASKS] = {};
    const uint16_t* compositeImage[SP_COMPOSITE_MASKS] = {};  // maskWidth x maskHeight, 16-bit RGB
    int32_t compositeActive[SP_COMPOSITE_MASKS] = {};
    float compositeOpacity[SP_COMPOSITE_MASKS] = {};
    float compositeZoom[SP_COMPOSITE_MASKS] = {1.0f, 1.0f, 1.0f, 1.0f};
    float compositeScrollH[SP_COMPOSITE_MASKS] = {};
    float compositeScrollV[SP_COMPOSITE_MASKS] = {};
    int32_t compositeTiling[SP_COMPOSITE_MASKS] = {};
    float compositeLuminance[SP_COMPOSITE_MASKS] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t compositeAutoAspect[SP_COMPOSITE_MASKS] = {};
    float compositeAspect[SP_COMPOSITE_MASKS] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t compositeImageWidth[SP_COMPOSITE_MASKS] = {};
    int32_t compositeImageHeight[SP_COMPOSITE_MASKS] = {};

    uint16_t* textureMask[SP_TEXTURE_MASKS] = {};
    int32_t textureActive[SP_TEXTURE_MASKS] = {};
    float textureIntensity[SP_TEXTURE_MASKS] = {};
    int32_t textureIndex[SP_TEXTURE_MASKS] = {};
    float textureScale[SP_TEXTURE_MASKS] = {};
    float textureShininess[SP_TEXTURE_MASKS] = {};
    float textureLuminance[SP_TEXTURE_MASKS] = {};
    float textureStructure[SP_TEXTURE_MASKS] = {};
    float textureDistortH[SP_TEXTURE_MASKS] = {};
    float textureDistortV[SP_TEXTURE_MASKS] = {};
    float textureColorSource[SP_TEXTURE_MASKS] = {};
};

// Image-space rectangle [x0, x1) x [y0, y1) that a call with `data` may
// change (empty for sizes that are not positive).
struct SSPRegion {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
SSPRegion MP_CalcSPEffectsRegion(const SSPEffectsData* data);

// Computes the result. MP_ZEROPOINTER for a null record, original, input or
// output; MP_NORESOLUTION for an image or mask size that is not positive;
// MP_OUTOFMEMORY when a temporary buffer cannot be had (nothing written);
// else MP_SUCCESS. Only output pixels inside the region change; a change
// bumps the content generation that picking's cache reads.
int MP_UI_CalcSPEffects(SSPEffectsData* data);

// The texture slots of the texture masks: 64 slots from 800, 8-bit RGB,
// 512 x 512, made by the program where no texture file is installed.
constexpr int SP_TEXTURE_FIRST_SLOT = 800;
constexpr int SP_TEXTURE_SLOT_COUNT = 64;

namespace kf::operators::selective {
// Registers the texture slots of the family.
void registerFamily();
}  // namespace kf::operators::selective
