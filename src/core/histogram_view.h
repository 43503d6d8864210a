// The histogram of a 16-bit RGB image drawn directly as an ARGB32 picture: a
// dark box with a dotted grid, the luminance histogram as a filled area
// shaded with a grey ramp, red, green and blue as tints above it, and the
// curves outlined in their colours. Single-threaded; samples sparsely.
#pragma once

#include <cstdint>

// Draws the histogram of a width x height image into a histWidth x
// histHeight picture with a row stride in pixels. Switches choose the
// curves, `cumulative` sums the bins, grid mode 1 draws the whole grid
// (other modes only its border lines). With a target the background and grid
// are drawn first, even when the image is null. Returns MP_SUCCESS,
// MP_OUTOFMEMORY, MP_ZEROPOINTER (image or target null) or MP_RESULT_INVALID
// (picture below 5 x 5, or a stride shorter than the width).
int MP_UI_calcHistogram(const uint16_t* image, uint32_t* target, int targetStride, int imageWidth,
                        int imageHeight, int histWidth, int histHeight, int luminance, int red, int green,
                        int blue, int cumulative, int gridMode);

// Straight segment of one-pixel dots, clipped to the target. Returns 0, or
// MP_ZEROPOINTER for a null target.
int MP_UI_DrawHistogramSegment(uint32_t* target, int stride, int width, int height, float x0, float y0, float x1,
                               float y1, int red, int green, int blue);
