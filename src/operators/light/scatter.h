// Helpers of the seeded scatter, stroke and sprite operators of the light
// family (lightning, stars and reflection, ornament, rain and hatching,
// snow and bubbles, structure dust, polar light), shared with their tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mp_types.h"

struct MP_Params;

namespace kf::light::scatter {

// Texture slots of the sprite operators.
constexpr int kSnowSlot = 32;
constexpr int kSnowWidth = 576;
constexpr int kSnowHeight = 640;
constexpr int kSnowCell = 64;
constexpr int kBubbleFirst = 40;
constexpr int kBubbleCount = 6;
constexpr int kBubbleSide = 128;
constexpr int kDustFirst = 61;
constexpr int kDustCount = 7;
constexpr int kDustSide = 512;
constexpr int kDustTile = 128;
// Green at or above this marks an empty dust texel.
constexpr int kDustEmpty = 65000;

// A slider value kept within lo..hi; NaN gives lo. The counts, sizes and
// lengths these operators derive from their sliders drive loops on the
// entry thread, so values far outside the slider range are held at its
// ends instead of running for hours.
inline float slider(float v, float lo = 0.0f, float hi = 1.0f) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}
// The block's preview scale within 0..1 (NaN gives 0).
float previewScale(const MP_Params* params);

// One step of the core's generator on a private seed: 0..32767.
inline int lcgStep(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFFu);
}

// The compose pass of the stroke and sprite operators: dst = the final
// layer step of `untouched` (the source before drawing) and `drawn` (the
// image with the strokes or sprites in it), with the layer settings of
// layerRow and the geometry row of `worker` (already prepared), in the main
// pass's blocks; progress after the blocks whose index is a multiple of
// reportEvery (0: none).
void composeDrawn(MP_TaskFunc worker, MP_Params* params, int width, int height, int layerRow,
                  const uint16_t* untouched, uint16_t* drawn, uint16_t* dst, int reportEvery);

// A pass over column bands: B = max(1, trunc(height / (64 N))) blocks (as
// the row blocks count them), N jobs each, job l of block j ending at column
// min(width, trunc((l + 1) width / (N B) + j width / B)); each job gets its
// columns in job.x0 .. job.x1 and every row. Waits after every block;
// progress after the blocks whose index is a multiple of reportEvery.
void runColumnBlocks(MP_TaskFunc worker, TaskFuncParams tmpl, int width, int height, int reportEvery);

// The frame of the operators that draw into the image and keep an untouched
// copy for the compose step: takes the scratch buffer (null when it cannot
// be had), copies the source into it, and, when source and destination
// differ, copies the source into the destination, which is then the
// drawing surface: the caller's source is never written.
uint16_t* beginDrawing(int width, int height, const uint16_t* source, uint16_t* destination);

// Stars: paints one star of radius rho (sub-pixel offsets ox, oy, channel
// peaks P) centred at (xc, yc) into the star field, wrapping around the
// image as a torus; each channel keeps the larger of its value and the
// star's.
void paintStar(uint16_t* field, int W, int H, int xc, int yc, float ox, float oy, float rho, const float P[3]);

// Rain and hatching.
// Jobs of hatching's first drawing pass, whatever the thread count: which
// strokes a band draws and which wait for the job after the bands (and so
// the order in which overlapping strokes blend) follows the band borders.
constexpr int kHatchingBands = 4;
// The strokes of one chunk as parallel arrays; a flag of 0xffff marks a
// stroke still to be drawn, 0 one that is done.
struct StrokeChunk {
    float* y = nullptr;
    float* x = nullptr;
    float* intensity = nullptr;
    float* length = nullptr;
    uint16_t* flag = nullptr;
    int count = 0;
};
// Draws the pending hatching strokes of a chunk onto an RGB16 surface: a
// first pass of `bands` jobs over row bands, each drawing the strokes that
// lie wholly in its band, then one job for the rest (rows -H .. 2H).
void drawHatchingChunk(uint16_t* surface, int W, int H, float slant, const StrokeChunk& chunk, int bands);

// Structure dust: drawn edge trunc(s * 128) of a particle, s = max(w, h) *
// size / 640, kept within 0..4 * max(w, h) + 128.
int dustEdge(int width, int height, float size);
// Texture offset of particle sample j along an edge of n pixels:
// j * (128 / n), the division in single precision.
inline float dustStep(int j, int n) { return float(j) * (128.0f / float(n)); }

// Polar light: profile value of streak row i of a streak h rows high
// (t = i * (12 / h) in single precision, interpolated between the 13
// entries in 1/256 steps); 0 outside 0..h - 1.
int polarProfile(int i, int h);

// Procedural content of the snow sheet, the bubble and the dust textures.
void registerScatterTextures();

}  // namespace kf::light::scatter
