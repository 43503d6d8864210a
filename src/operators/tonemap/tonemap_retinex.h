// The Retinex core and its recursive Gaussian (Young - van Vliet), beside the
// two Retinex operators of tonemap_entries.h. Buffers come through the
// family's frame allocator, so tests can make them fail.
#pragma once

#include <cstdint>

struct MP_Params;

// Coefficients of the recursive Gaussian of one scale.
struct RetinexCoefficients {
    float B = 0.0f, b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, b3 = 0.0f;
};

// scales[i] = (largest / 2) * ((i + 1) / count)^2 + 2 for i < count.
void MP_calcRetinexScales(float* scales, int count, int largest);
void MP_calcGaussCoefficients(RetinexCoefficients* coefficients, float sigma);
// Forward then backward recursion over n elements `stride` apart; w and y are
// two buffers of at least n + 3 floats. in and out may be the same line.
void MP_GaussSmoothLineStrided(const float* in, float* out, float* w, float* y, int n, int stride,
                               const RetinexCoefficients& c);
void MP_GaussSmoothLine(const float* in, float* out, float* w, float* y, int n, const RetinexCoefficients& c);

// Multi-scale Retinex of every channel into result (interleaved RGB16);
// prints its six stage timings on every run. MP_OUTOFMEMORY (result
// untouched, only the "FreeMem" line printed) when its buffers cannot be had.
int MP_calcRetinexCore(const uint16_t* source, uint16_t* result, int width, int height, int channels, float dyn,
                       int scaleCount, int progressStep, float progressStart, float progressRange);
// The same on the luminance plane (with the pre-pass base when given), the
// result applied to all channels; prints nothing.
int MP_calcLumRetinexCore(float x, const uint16_t* source, uint16_t* result, int width, int height, int channels,
                          float dyn, int scaleCount, int progressStep, float progressStart, float progressRange,
                          const MP_Params* params, const uint16_t* base);

namespace kf::operators::tonemap {
// Test seam: called by every Retinex core run with its scale count and
// largest scale; null removes it.
using RetinexScaleObserver = void (*)(int scaleCount, int largest);
void setRetinexScaleObserver(RetinexScaleObserver observer);
}  // namespace kf::operators::tonemap
