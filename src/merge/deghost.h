// Automatic de-ghosting by three-level threshold bitmaps. Each pixel is
// classed darker than the lower threshold (0), brighter than the upper one
// (1) or undecided (2). DeGhost compares an exposure's bitmap with the
// reference bitmap block by block, from large blocks to small ones, and
// stamps negative hard-brush strokes into the exposure's preview and
// full-size weight-correction maps where a block disagrees, so the merge
// takes those regions from the reference.
//
// Settings read (set before the jobs start): the local-bitmap flag, the
// local method, the panorama source flag, the luminance weights and the
// scaling factor (at or below 0: no full-size strokes). Full-size strokes
// are placed by the ratio of the two map widths. Stateless and reentrant: many
// exposures are de-ghosted at once, sharing the reference bitmap read-only.
#pragma once

#include <cstdint>

// Global builder: thresholds at the 45 % and 55 % points of the image's
// luminance histogram (sampled on about 400 x 400 pixels). The thresholds
// (0..1) go where the pointers are non-null.
void MP_UI_CalcThresholdBitmap(const uint16_t* image, uint8_t* bitmap, int width, int height, float* lowerOut,
                               float* upperOut);
// Local builder: thresholds from a diamond around every pixel (radius and
// grey value by the local method). Reports 0.45 and 0.55.
void MP_UI_CalcLocalThresholdBitmap(const uint16_t* image, uint8_t* bitmap, int width, int height,
                                    float* lowerOut, float* upperOut);
// The builder the settings choose (the local one while the local flag is set).
void MP_CalcDeGhostBitmap(const uint16_t* image, uint8_t* bitmap, int width, int height, float* lowerOut,
                          float* upperOut);

// De-ghosts one exposure: width x height preview image and reference bitmap,
// fullWidth x fullHeight full-size correction map, strength 0..1. 1 when a
// ghost block was found (both maps changed), 0 when none was or the
// thresholds are unusable, MP_OUTOFMEMORY (maps untouched) when its bitmap
// cannot be allocated.
int DeGhost(int width, int height, int fullWidth, int fullHeight, const uint16_t* image,
            const uint8_t* referenceBitmap, int16_t* previewCorrection, int16_t* fullCorrection, float strength);
