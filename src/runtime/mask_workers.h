// Workers of the operators that act through a 16-bit grey mask computed from
// the image itself: a luminance plane, an edge-strength mask, the minimum and
// maximum of a mask, stretching and inverting it, an overlay of the mask on
// the result, and the blend through the global mask that a mask operator
// leaves behind for the later operators of a post-processing run.
//
// The workers are task-pool jobs over rows [job.y0, job.y1) (all columns);
// they read the MP_MaskWorkerArgs in job.args and, where named, the
// parameter block in job.params. Each job writes only its own rows.
#pragma once

#include "core/blur.h"

#include <cstdint>

#include "core/mp_types.h"

struct MP_Params;

struct MP_MaskWorkerArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;   // operator input, interleaved RGB16
    uint16_t* image = nullptr;          // operator result, changed in place by the overlay
    uint16_t* luminance = nullptr;      // grey plane
    uint16_t* mask = nullptr;           // grey plane
    const uint16_t* prepass = nullptr;  // colour-proportion copy or null
    float invertSign = 1.0f;            // the edge mask is inverted when below 0
    float maskBase = 0.0f;              // 0..1, shapes the edge-mask curve
    float brightnessWeight = 0.0f;      // -1..1, brightness term of the edge mask
    int overlayStrength = 0;            // overlay strength S in 1/16384
    int geometryRow = 0;                // handed to the geometry opacity
    int* minValues = nullptr;           // one entry per job index
    int* maxValues = nullptr;
    int normMin = 0;                    // range stretched by MP_MT_NormalizePlane
    int normMax = 0;
    // Storage of the per-job statistics of an edge-mask build (the build
    // points minValues and maxValues here), so they live with the run.
    static constexpr int kStatJobs = 32;
    int minStore[kStatJobs] = {};
    int maxStore[kStatJobs] = {};
};

// Luminance plane from the source: with a pre-pass copy and pre-pass flags
// above 0, (R'R + G'G + B'B) >> 15 with the copy's weights; otherwise the
// 14-bit fixed-point weights of job.params (lumr, lumg, lumb).
void MP_MT_CalcMaskLuminance(TaskFuncParams job);

// Edge-strength mask from the 3x3 neighbourhood of the luminance plane:
// weighted spread V of the values around their mean, curved by the mask base
// to D = trunc(pow(V / 65535^2 * (1 - beta) + beta, gamma) * 65535), plus a
// brightness term, inverted for invertSign < 0. The two border columns wrap
// around in panorama mode. Needs a width of at least 2.
void MP_MT_CalcEdgeMask(TaskFuncParams job);

// Minimum and maximum of the non-zero mask values of the job's rows, stored
// at minValues[job.jobIndex] and maxValues[job.jobIndex] (65535 and 0 when
// every value is 0).
void MP_MT_CalcMaskMinMax(TaskFuncParams job);

// Every mask value v becomes 65535 - v.
void MP_MT_InvertMask(TaskFuncParams job);

// Stretches the mask from normMin..normMax to 0..65535:
// v -> 4 * trunc((v - min) * 16383 / (max - min)) in 32-bit integers, clamped
// to 0..65535; max is taken as min + 1 when it is not above min.
void MP_MT_NormalizePlane(TaskFuncParams job);

// Overlay of the mask on the result image (in place): G = the gradation
// table at the pixel's luminance times the mask value (14-bit), each channel
// mixed towards G by overlayStrength / 16384, then mixed with the pixel as
// it was by the geometry opacity (when job.params->geometry_needed is set).
void MP_MT_BlendByMask(TaskFuncParams job);

// Applies the global mask: each channel of result becomes
// (m * result + (16384 - m) * previous) >> 14 with m = mask >> 2. Runs its
// own stripe pass on all cores. Does nothing when a pointer is null.
void MP_MT_BlendWithGlobalMask(int width, int height, const uint16_t* previous, uint16_t* result,
                               const uint16_t* mask);

// Builds the edge mask of the masked operators into mask (width x height):
// luminance (from prepass when given), edge mask, stretch, box blur of
// radius p[3][0] * 50 * psf (wrapping left to right in panorama mode),
// stretch, and inversion when trunc(p[5][0] + 0.4) != 0. Rows: p[2][0] mask
// base, p[4][0] brightness term. Leaves args filled for MP_MT_BlendByMask
// (image = the picture the mask display is drawn over).
void MP_BuildEdgeMask(MP_MaskWorkerArgs& args, int width, int height, const uint16_t* source, uint16_t* image,
                      uint16_t* luminance, uint16_t* mask, const uint16_t* prepass, MP_Params* params,
                      int geometryRow);
// The mask display amount of the masked operators: trunc(p[6][0] * 16384),
// 0..16384; shown when above 2.
int MP_MaskDisplayAmount(const MP_Params* params);

// The edge-mask pipeline of the masked operators (masked HD denoise, masked
// HD sharpen): dest = source + (effect - source) * mask * (1 + 0.75 s),
// with the mask built from the source. Rows of params: p[0][0] strength s,
// p[2][0] mask base (sensitivity), p[3][0] mask blur radius p * 50 * psf,
// p[4][0] brightness term d = sign(p - 0.5) (2 |p - 0.5|)^2, p[5][0] invert
// when trunc(p + 0.4) != 0, p[6][0] mask display n = trunc(p * 16384) shown
// over the result when n > 2; geometryRow for the display's geometry. Steps:
// luminance (with the blurred-base copy when pre-pass flags are set), edge
// mask, stretch, box blur (wrapping in panorama mode), stretch, invert, then
// the fixed-point compose in row blocks with progress, then the display.
// effect must not be dest; source may be dest. Returns MP_SUCCESS, or
// MP_OUTOFMEMORY (dest untouched) when the two mask planes cannot be had.
int MP_ComposeThroughEdgeMask(int width, int height, const uint16_t* source, const uint16_t* effect, uint16_t* dest,
                              MP_Params* params, int bytesPerPixelIn, int bytesPerPixelOut, int geometryRow);
