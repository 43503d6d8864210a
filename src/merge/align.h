// Exposure alignment: shift, rotation, zoom and local mesh alignment of one
// exposure to a reference, all compared through blurred level maps
// (merge/align_maps.h), so exposures of different brightness match.
//
// Common rules of the alignment functions:
// - reference: the reference image is only tested for null; the comparison
//   uses referenceMap, its level map blurred with radius 2
//   (MP_UI_ConvertRGB16ToGrey8, then MP_UI_ReduceGrey8(2, ...)), of the same
//   size.
// - scratch: null, or 8 x width x height bytes owned by the calling job
//   (level map, blur buffer, result image); without it the areas are
//   allocated for the call.
// - image: 16-bit interleaved RGB, replaced by its aligned form only when
//   the result is 0.
// - content rectangle (x0, y0, x1, y1; the part of the aligned image that
//   holds image content, x1/y1 exclusive): the caller sets it to (0, 0,
//   width, height) once before the first step of an image and hands the same
//   rectangle to every later step; each step narrows it by its own move.
//   Callers intersect it with the image (a shift leaves it partly outside).
// - results: 0 changed, -1 no memory or no reference map, -2 a null image,
//   -3 too little information (nearly black or white, or flat for the
//   shift), -4 already aligned (score before >= MP_align_maxscore), -5 no
//   better alignment found.
// - settings: read from core/mp_align_settings.h (MP_UI_SetAlignQuality and
//   MP_UI_CalcZoomTable run before alignment starts, never during).
// Reentrant: no statics; many calls run at once, each on its own image and
// scratch block, sharing the reference map read-only.
// The alignment jobs of the exposure series and of image stacking run these
// per exposure, size their batches with MP_UI_CalcMaxJobsForMemory(width,
// height, 8) and report the results.
#pragma once

#include <cstdint>

// Results beyond the core's MP_SUCCESS (0, changed), MP_OUTOFMEMORY (-1)
// and MP_ZEROPOINTER (-2, a null image).
constexpr int MP_ALIGN_NOINFORMATION = -3;
constexpr int MP_ALIGN_ALIGNED = -4;
constexpr int MP_ALIGN_NOGAIN = -5;

// What a call found (filled when non-null, whatever the result): the best
// shift, angle (radians) and centre, scale and centre, or the detail grid.
struct MP_AlignFound {
    int dx = 0, dy = 0;
    float angle = 0.0f;
    float scale = 1.0f;
    float cx = 0.0f, cy = 0.0f;
    int gridN = 0;        // detail: control points per side
    int movedPoints = 0;  // detail: control points that found a better place
};

// Whole-pixel shift. The search radius is radiusFactor x
// MP_align_scroll_radius x the mean image side. A shift (dx, dy) writes
// output (x, y) from input (x + dx, y + dy), edges repeated, and moves the
// rectangle by (-dx, -dy).
int AlignScroll(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                float radiusFactor, float* scoreBefore, float* scoreAfter, int* x0, int* y0, int* x1, int* y1,
                const uint8_t* referenceMap, MP_AlignFound* found = nullptr);

// Rotation by a searched angle about a searched centre; resampling below 1
// takes the nearest pixel, else bilinear weights from MP_ZoomTable.
int AlignRotate(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                int resampling, float* scoreBefore, float* scoreAfter, int* x0, int* y0, int* x1, int* y1,
                const uint8_t* referenceMap, MP_AlignFound* found = nullptr);

// Scale by a searched factor about a searched centre; resampling as above.
int AlignZoom(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
              int resampling, float* scoreBefore, float* scoreAfter, int* x0, int* y0, int* x1, int* y1,
              const uint8_t* referenceMap, MP_AlignFound* found = nullptr);

// Local mesh alignment: a grid of control points (cellSize pixels apart, 2
// to 101 per side) each finds the displacement at which a diamond patch of
// the level map matches the reference best (at least requiredShare of its
// samples, 0.8..0.9999999), the field is smoothed, and the image is warped
// by the grid's triangles. quality 0..1 sizes the patch (radius 10..64),
// radius widens the search beyond 4 pixels by half a percent of width +
// height per unit. The rectangle is not touched.
int AlignDetail(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                int resampling, float quality, float radius, int cellSize, float requiredShare,
                float* scoreBefore, float* scoreAfter, const uint8_t* referenceMap,
                MP_AlignFound* found = nullptr);
// AlignDetail with quality 0, radius 0, cell size 10 and share 0.9.
int AlignMicroDetail(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                     int resampling, float* scoreBefore, float* scoreAfter, const uint8_t* referenceMap,
                     MP_AlignFound* found = nullptr);

// Sampled congruence of the reference map with the image map read through
// a rotation by angle (radians) about (cx, cy): output (x, y) reads the map
// at (x, y) turned about the centre. Stops early once threshold (when above
// 0) can no longer be reached.
float MP_UI_CalcRotateCongruence(const uint8_t* referenceMap, const uint8_t* imageMap, int width, int height,
                                 float angle, float cx, float cy, float threshold);
// The same for a scale about (cx, cy): output (x, y) reads (cx + (x - cx) z,
// cy + (y - cy) z). columnTable: at least 30000 ints (one per sampled column).
float MP_UI_CalcZoomCongruence(int* columnTable, const uint8_t* referenceMap, const uint8_t* imageMap, int width,
                               int height, float scale, float cx, float cy, float threshold);

// One output row of a scaled image: pixel i reads source x = start + i x
// step on source row y, bilinear with MP_ZoomTable weights, edges clamped.
void MP_AlignZoomSampleRow(float start, float step, float y, int width, int height, const uint16_t* image,
                           uint16_t* outRow);
// The same, leaving pixels whose source column is outside the image as they
// are.
void MP_AlignZoomSampleRowInside(float start, float step, float y, int width, int height, const uint16_t* image,
                                 uint16_t* outRow);

// The content rectangle after a rotation / zoom: the incoming rectangle
// (clamped to the image) becomes the largest axis-parallel rectangle of
// output positions whose source lies inside it.
void MP_AlignRotateRect(int width, int height, float angle, float cx, float cy, int* x0, int* y0, int* x1,
                        int* y1);
void MP_AlignZoomRect(int width, int height, float scale, float cx, float cy, int* x0, int* y0, int* x1, int* y1);

// Control points per side of the detail grid for an image and cell size.
int MP_AlignDetailGridSize(int width, int height, int cellSize);
