// Helpers shared inside the smoothing, grain and painterly family (and with
// the tests): derived quantities, the grain step, the soft-family gain.
#pragma once

#include <cstdint>

#include "core/mp_timing.h"  // MP_Float3
#include "core/mp_types.h"

struct MP_Params;

namespace kf::painterly {

// ---- Gaussian smoothing ----
// trunc(min(width, height) * size^1.3 * 0.48), 0 for a negative or NaN size.
int gaussBlurRadius(int width, int height, float size);

// ---- HSL ----
// AdjustHSL's tolerance 0.4 p^0.1 + 0.55, kept within 0.55..0.95.
float adjustHslTolerance(float p);
// Angular distance of two hues in degrees (0..180).
float hueDistance(float a, float b);

// ---- grain ----
// AddGrain's amplitude min(trunc(M (p 32766) / 4000 + 1), 32767), at least 0.
int addGrainAmplitude(int width, int height, float strength);
// AddGrain's noise before the blur at (x, y) for generator state `state`,
// in -a .. a - 1.
int addGrainNoise(int x, int y, uint32_t state, int amplitude);
// FractalGrain's level count minus one, trunc(p 50), within 0..50.
int fractalGrainLevels(float coarseness);

// The curve table of the grain step in float and 14-bit fixed point.
extern int32_t g_grainCurveFixed[65536];
// Fills MP_CurveTable[job.y0 .. job.y1) with the spline of row job.extra and
// g_grainCurveFixed with trunc(value * 16384).
void grainCurveWorker(TaskFuncParams job);

// Arguments of the grain step's main pass.
struct GrainStepArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const int16_t* grain = nullptr;    // signed grain per pixel, or
    const uint16_t* accum = nullptr;   // accumulator around 32639
    int blendtype = 0;
    float opacity = 1.0f;
    int geometryRow = 4;
};
// Main-pass workers of the grain step (fast: 14-bit fixed point; full: final
// layer step).
void grainStepFast(TaskFuncParams job);
void grainStepFull(TaskFuncParams job);

// ---- soft family ----
// Gain of the overlay of t with guide D (plane value * 1/32767) at weight s.
inline float softGain(float t, float d, float s) {
    const float o = t < 0.5f ? 2.0f * t * d : 1.0f - 2.0f * (1.0f - t) * (1.0f - d);
    const float v = o / (t + 0.001f) * s + (1.0f - s);
    return v < 0.0f ? 0.0f : v;
}
// Even blur radius 2 trunc(M f 0.5) of the soft operators, M the longer side.
int softBlurRadius(int width, int height, float f);

// ---- painterly operators ----
// Kernel radius of ChromaticAberration trunc(p 30 psf ukm) and of the pencil
// paints trunc(psf 25 ukm), at least 1 and 2, at most 500.
int chromaticRadius(const MP_Params* p);
int pencilRadius(const MP_Params* p);
// ComicPaint's posterise step (0.30 - 0.30 p) 0.99 + 0.005.
float comicSteps(float p);
// LightPaint's glow layer count trunc(9 p + 1) (1..10) and the weight of
// layer j, psf^0.85 (0.3 - 0.01 j).
int lightPaintLayers(float p);
float lightPaintLayerWeight(float psf, int j);
// Popart's tiles per side trunc(9.01 p + 1) (1..10), its posterise step
// (0.5 - 0.5 p) 0.99 + 0.005, and the tile index floor(v n / size) of a
// column or row v.
int popartTiles(float p);
float popartPosterizeStep(float p);
int popartTileIndex(int v, int n, int size);
// Erode and Dilate's pass count trunc(9 p + 1.01), kept within 1..10.
int morphologyPasses(float p);
// RemoveArtifacts keeps at most this many scale weights; its largest scale
// index trunc(8 p + 1) is kept below it.
constexpr int kArtifactMaxScales = 10;
int artifactLargestScale(float p);
// Levels per channel of DitherFS and RemoveArtifacts.
float ditherLevels(float p);
float artifactLevels(float p);

}  // namespace kf::painterly
