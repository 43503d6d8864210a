// Views that draw an image centred into a window's ARGB32 view buffer (row
// length = view width) with the view background around it, plus what the
// window edits on top: the before/after compare view with its split line and
// luminance markers, the luminance scale, the crop view, the geometry view
// with its shape mask and the texture-slot preview. The two rectangle
// functions give the windows the image rectangle in view fractions.
//
// The multi-threaded renderers share file-static state (argument block,
// marker table, the shared gamma table): call them from one thread at a time.
#pragma once

#include <cstdint>

// Image rectangle of a w x h image fitted into a W x H view, as fractions of
// the view. Null outs are skipped. Returns 1, or 0 (outs untouched) when a
// size is not positive.
int MP_UI_CalcCompareViewRect(int viewWidth, int viewHeight, int imageWidth, int imageHeight, float* left,
                              float* top, float* right, float* bottom);

// Before/after view: the first image left of the split line through
// (x1, y1)-(x2, y2), the second right of it (the other way round with swap);
// luminance markers by thresholds t1, t2 and marker mode 0..3; grey unless
// colour is set. Returns 1, or 0 for a null buffer, a size not positive or
// when the split table cannot be allocated.
int MP_UI_RenderCompareView(int viewWidth, int viewHeight, uint32_t* view, int imageWidth, int imageHeight,
                            const uint16_t* first, const uint16_t* second, int gammaFirst, int gammaSecond,
                            float splitX1, float splitY1, float splitX2, float splitY2, int swap, float threshold1,
                            float threshold2, int markerMode, int colour);

// Grey scale strip with ticks and an animated hatch over the marked levels.
// Returns 1, or 0 for a null view or a size not positive.
int MP_UI_RenderLuminanceView(int width, int height, uint32_t* view, float threshold1, float threshold2,
                              int markerMode, int hatchPhase);

// Crop view: the image in colour inside the crop frame, grey outside. Draws
// only when at least one of the left, top and right outs is null; the
// non-null outs receive the image rectangle as view fractions. Returns 1, or
// 0 with every non-null out -1 when the view or the image is null.
int MP_UI_RenderCropView(int viewWidth, int viewHeight, uint32_t* view, int imageWidth, int imageHeight,
                         const uint16_t* image, float cropLeft, float cropTop, float cropRight, float cropBottom,
                         float* left, float* top, float* right, float* bottom);

// Image rectangle of the geometry view (float fit without truncation), as
// fractions of the view. Null outs are skipped. Returns 1, or 0 (outs
// untouched) when a size is not positive.
int MP_UI_CalcGeometryViewRect(int viewWidth, int viewHeight, int imageWidth, int imageHeight, float* left,
                               float* top, float* right, float* bottom);

// Geometry editor view: the image at half brightness with the shape mask of
// the shape table (one parameter row of floats) lifted toward mid grey by
// the opacity. Returns 1, or 0 while a calculation runs, for a null buffer
// or a size not positive.
int MP_UI_RenderGeometryView(int viewWidth, int viewHeight, uint32_t* view, int imageWidth, int imageHeight,
                             const uint16_t* image, const float* shapes, int shapeCount, float opacity);

// Preview of texture slot `slot` by its tag. Returns 1, or 0 for an index
// outside 0..1023, an empty slot, a pixel format other than 3 or 6 bytes or
// a null view.
int MP_UI_RenderTextureSlotPreview(int viewWidth, int viewHeight, uint32_t* view, int slot);

// Nearest pixel with clamped coordinates; the 8-bit one returns channel << 8.
void MP_GetPixel8Clamped(float x, float y, int width, int height, const uint8_t* image, int* red, int* green,
                         int* blue);
void MP_GetPixel16Clamped(float x, float y, int width, int height, const uint16_t* image, int* red, int* green,
                          int* blue);
