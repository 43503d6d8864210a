// Geometric utilities over 16-bit buffers: mirroring and flipping in place,
// resampling of a source rectangle, the polar twist warp, the shrinking of
// signed maps, the film-strip layout and a natural cubic spline table.
#pragma once

#include <cstdint>

// Mirroring and flipping in place, rows split over the task pool. Every job
// does nothing while the core abort flag is set.
void MP_MT_MirrorRGB16(uint16_t* buffer, int width, int height);
void MP_MT_FlipRGB16(uint16_t* buffer, int width, int height);
void MP_MT_MirrorGrey8(uint8_t* buffer, int width, int height);
void MP_MT_FlipGrey8(uint8_t* buffer, int width, int height);

// Resampling of the source rectangle (x0, y0)-(x1, y1) into a destination of
// dstWidth x dstHeight with a row stride of dstStride pixels. The source row
// stride is srcWidth. Same size copies, a reduction below 2 in x or y is
// bilinear, larger reductions average areas. Null buffers or an empty
// destination do nothing.
int MP_UI_zoomPreviewPicture(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                             float srcHeight, float x0, float y0, float x1, float y1,
                             const uint16_t* src, uint16_t* dst);
void MP_MT_zoomPreviewPicture(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                              float srcHeight, float x0, float y0, float x1, float y1,
                              const uint16_t* src, uint16_t* dst);
// Bilinear resampling of a one-value-per-pixel 16-bit map, on the task pool.
void MP_MT_ResampleRectBilinear(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                                float srcHeight, float x0, float y0, float x1, float y1,
                                const uint16_t* src, uint16_t* dst);
// Area average of a signed 16-bit map (weight and ghost maps), single-threaded.
void MP_UI_ShrinkGrey16(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                        float srcHeight, float x0, float y0, float x1, float y1,
                        const int16_t* src, int16_t* dst);

// Polar twist warp of an RGB16 image. Returns 0, or MP_OUTOFMEMORY with the
// destination untouched (MP_ZEROPOINTER / MP_RESULT_INVALID for bad input).
// Uses MP_CurveTable as its sine table.
int MP_MT_PolarTwist(int width, int height, const uint16_t* src, uint16_t* dst, float angle,
                     float twist, float zoom, float centerX, float centerY, int wrap);

// Film strip of several RGB16 frames into an ARGB32 output with perforated
// top and bottom edges. Returns 0, -1 when a work buffer cannot be
// allocated, MP_ZEROPOINTER for a missing buffer or frame and
// MP_RESULT_INVALID for sizes that are not positive.
int MP_UI_RelayoutToAspect(int frameWidth, int frameHeight, int outWidth, int outHeight,
                           int frameCount, const uint16_t* const* frames, uint32_t* out,
                           int blend);

// Natural cubic spline through (x[i], y[i]) evaluated at count + 1 evenly
// spaced positions from..to into table. Up to 500 points.
void MP_CalcCubicSplineTable(float from, float to, int count, float* table, int points,
                             const float* x, const float* y);
