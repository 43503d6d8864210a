// Split-preview tiles, RGB16 conversions, the caption text shadow and the
// two-texture sampler of the selective-painting windows.
#pragma once

#include <cstdint>

// Takes only the tile and its measures, no picture and no centre, so there is nothing to look up
// before calling it.
int MP_UI_RenderEmptySplitPreview(uint32_t* tile, int width, int height, int stride);
// Both pictures are const, so the tile is the only buffer written.
int MP_UI_RenderSplitPreview(uint32_t* tile, int width, int height, int stride, float centerX,
                             float centerY, int imageWidth, int imageHeight, const uint16_t* before,
                             const uint16_t* after, int mode, int highlight);
void MP_UI_RGB16ToARGB32(int width, int height, const uint16_t* src, uint32_t* dst);
void MP_UI_RGB16ToRGB8(int width, int height, const uint16_t* src, uint8_t* dst);
// No image height is passed, so the caller must keep top and bottom inside the picture.
void MP_MT_PaintTextShadow(uint16_t* image, const uint16_t* mask, int imageWidth, int maskWidth,
                           int maskHeight, int left, int right, int top, int bottom, int maskLeft,
                           int maskRight, int maskTop, int maskBottom);
// Both textures share one width and height.
void MP_GetPixel8BilinearWrapped256(float x, float y, int width, int height, const uint8_t* first,
                                    const uint8_t* second, float* rgb, float* secondOut);
