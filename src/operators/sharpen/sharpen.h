// Sharpening operators: the small-window luminance sharpen and its "sub"
// twin, the HD family (unsharp masking on a patch-similarity base shared
// with the HD denoise), the masked HD variant, deconvolution with a
// point-spread kernel and its blur estimate, and the structure-guided
// gradient sharpen/soften pair.
//
// Every entry accepts the same buffer as source and destination: neighbours
// are read only from planes completed before the pass that writes.
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/sharpen/sharpen_shared.h"

struct MP_Params;

// ---- shared tuning of the HD family ----
// Added detail per unit of intensity p[0][0] (the sharpening chain runs the
// family with layer mode 6, which doubles it).
constexpr float MP_SHARPEN_HD_AMOUNT = 1.0f;
// PSF width of the HD family as a share of the measured blur.
constexpr float kMeasuredShareHD = 0.9f;

// PSF sigma (buffer pixels) of the HD family when the image shows no
// measurable edge.
float MP_SharpenHDSigma(float previewScale);
// Half-width in taps of a Gaussian of sigma (ceil(3 sigma), 1..64).
int MP_SharpenGaussRadius(float sigma);

// Separable Gaussian of a float plane on all cores: rows clamped, columns
// clamped (wrapped when `wrap`). tmp holds width * height floats; dst may be
// src. Direct taps over MP_SharpenGaussRadius(sigma).
void MP_SharpenGaussPlane(const float* src, float* dst, float* tmp, int width, int height, float sigma, bool wrap);

// Blur estimate of an image: about sigma of the Gaussian blur (full-size
// pixels) / 100; larger = blurrier, below 0.005 = sharp. scratch may be null
// or hold at least width * height * 8 bytes. Logs the time when verbose.
float MP_calcPSFKernel(int width, int height, const uint16_t* rgb, void* scratch, MP_Params* params);

// Sigma in full-size pixels of the PSF of KernelSharpen for radius p[0][0].
float MP_KernelSharpenSigma(float radius);
// The deconvolution steps of the last KernelSharpen run on the calling
// thread: the budget its quality gave and the steps it ran, fewer when the
// iteration converged before the budget ran out (both 0 before the first
// run and after a run that ended before its iteration).
struct SKernelSharpenSteps {
    int budget = 0;
    int run = 0;
};
SKernelSharpenSteps MP_KernelSharpenLastSteps();
