// Level maps and their comparison: what exposure alignment and image stacking
// use to match exposures of different brightness.
//
// A level map gives every pixel one of four levels (0..3) by where its
// luminance falls among the image's own 17 %, 50 % and 83 % luminance
// percentiles, so two exposures of one scene give nearly the same map. Maps
// are smoothed with a radius-2 box blur and compared by their congruence, the
// share of positions holding the same level.
//
// Every function here except MP_MT_CalcBitmapCongruence is reentrant: it
// keeps its histogram and tables on the stack and touches only the buffers it
// is given, so many alignment jobs call them at once.
#pragma once

#include <cstddef>
#include <cstdint>

// Luminance bin 0..16383 of a 16-bit pixel with the core's luminance weights
// scaled to 16384 (wr, wg, wb as returned by MP_LevelMapWeights).
struct MP_LevelWeights {
    int32_t r, g, b;
};
MP_LevelWeights MP_LevelMapWeights();
inline int MP_LuminanceBin(const MP_LevelWeights& w, const uint16_t* px) {
    // 64-bit sum: weights that add up to more than one must not wrap.
    const int64_t s = int64_t(px[0]) * w.r + int64_t(px[1]) * w.g + int64_t(px[2]) * w.b;
    const int64_t bin = s >> 16;
    return bin < 0 ? 0 : (bin > 16383 ? 16383 : int(bin));
}

// The percentile fraction of a histogram bin (about bin / 16383).
inline float MP_PercentileFraction(int bin) { return float(bin) * 6.103888e-5f; }

// Level map (0..3) of a 16-bit RGB image from its 17/50/83 % luminance
// percentiles, counted on a grid of about 400 x 400 pixels (every pixel below
// 800 x 800). The fractions are written where their pointers are non-null.
void MP_UI_ConvertRGB16ToGrey8(const uint16_t* image, uint8_t* map, int width, int height, float* t17,
                               float* t50, float* t83);

// Highlight map: 1 where the luminance is at or above the image's 95 %
// percentile (every pixel counted), else 0. Writes t17, t50 and t95.
void MP_UI_CalcHighlightBitmap(const uint16_t* image, uint8_t* map, int width, int height, float* t17,
                               float* t50, float* t95);

// Box blur of a small-valued byte map in place (each output the mean of the
// 2r inputs x - r + 1 .. x + r, edges repeated, horizontally then
// vertically), with scratch of width x height bytes. ReduceGrey8 picks the
// radius-2 form when radius is 2 and both sides are above 4. The general
// form clamps the radius to width - 1 and leaves the map as it is for a
// radius below 1 or when its column sums cannot be allocated.
void MP_UI_ReduceGrey8(int radius, int width, int height, uint8_t* map, uint8_t* scratch);
void MP_BoxBlurGrey8(int radius, int width, int height, uint8_t* map, uint8_t* scratch);
void MP_BoxBlurGrey8Radius2(int width, int height, uint8_t* map, uint8_t* scratch);

// Sampled congruence: equal bytes at every 4th column of every 4th row,
// divided by width x height / 16. Not capped at 1: maps whose sides are not
// multiples of 4 have more samples than that (two identical 10 x 10 maps give
// 1.44). 0 for a null map.
float MP_UI_CalcBitmapCongruence(const uint8_t* a, const uint8_t* b, int width, int height);
// Share of equal bytes over every position; 0 for a null map.
float MP_UI_CalcBitmapCongruenceFull(const uint8_t* a, const uint8_t* b, int width, int height);
// The full congruence computed in row bands on the core task pool. One call
// at a time, from the thread that owns the current calculation (image
// stacking): its bands fill the shared pool, and the core's abort flag drops
// bands that have not started. Parallel alignment jobs use the
// single-threaded forms above. Debug builds assert against a second call
// running at once. 0 for a null map.
float MP_MT_CalcBitmapCongruence(const uint8_t* a, const uint8_t* b, int width, int height);

// Builds the level map of image into mapBuffer, blurs it with radius 2
// (scratch: width x height bytes) and returns its full congruence with the
// reference map.
float MP_UI_CompareGrey8(const uint8_t* referenceMap, uint8_t* scratch, uint8_t* mapBuffer, const uint16_t* image,
                         int width, int height);

// How many jobs needing a x b x c bytes each (width, height, bytes per pixel;
// alignment passes (width, height, 8)) fit into the memory available now
// (MemAvailable of /proc/meminfo), 1..32. Logs "Using up to n threads at
// 32BIT" while the verbose switch is on.
int MP_UI_CalcMaxJobsForMemory(int a, int b, int c);
// The same rule for a given number of available bytes.
int MP_UI_CalcMaxJobsForAvailable(uint64_t availableBytes, int a, int b, int c);
