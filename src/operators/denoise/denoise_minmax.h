// Min/max denoise: smooths luminance noise while keeping colour. All three
// channels of a pixel are multiplied by one factor that moves its luminance
// toward the mean luminance of its 3x3 neighbourhood; the pull is damped
// where the neighbourhood's luminance range (maximum - minimum) is large, so
// edges and texture stay.
//
// Other operators call the entry directly (local contrast, masked local
// contrast, chalk painting) with a copy of their own block. They can rely on
// this:
// - the destination receives the denoised image for every pixel, the source
//   is only read, and source equal to destination is allowed;
// - the result is MP_SUCCESS, or MP_OUTOFMEMORY when the shared scratch
//   buffer cannot be had (the destination is then untouched);
// - the luminance plane lives in the shared scratch buffer (MP_UI_GetBuffer),
//   so a caller must not keep its own data there across the call;
// - progress goes into the running progress range (MP_ProgressStep,
//   MP_ProgressStart, MP_ProgressRange), which a caller may narrow first.
// Parameter rows: p[0][0] strength 0..1; row 1 gradation spline over
// luminance; p[2][0] blend type, p[2][1] opacity in percent; row 3 geometry.
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "operators/denoise/denoise_entries.h"

struct MP_Params;


// Table-pass worker: MP_GradationTable from the spline of row 1 and the
// ratio table MP_CurveTable[i] = 0.111111 / (i + 0.001) over [job.y0, job.y1).
void MP_MT_CalcGradationInverseTable1(TaskFuncParams job);

// Argument block of the min/max step workers.
struct MP_DeNoiseMinMaxArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;  // RGB16 input (only the written pixel is read)
    uint16_t* dest = nullptr;          // RGB16 output, may be the source
    const uint16_t* plane = nullptr;   // 16-bit luminance plane of the input
    float strength = 0.0f;             // s: range gain 1 + 10 (1 - s^4), pull s^0.25
    // false: the ratio term reads the table of MP_MT_CalcGradationInverseTable1;
    // true: it is computed per pixel (the iterative denoise).
    bool directRatio = false;
    int blendtype = 0;
    float opacity = 1.0f;
    int geometryRow = 3;
};

// Main-pass workers over rows [job.y0, job.y1) reading the MP_DeNoiseMinMaxArgs
// in job.args and the gradation in MP_GradationTable. The fast worker works
// on the 16-bit samples; the full one adds blend, opacity and geometry.
void MP_MT_DeNoiseMinMaxFast(TaskFuncParams job);
void MP_MT_DeNoiseMinMaxFull(TaskFuncParams job);

// The arguments of the entry's run for `params` (strength p[0][0], layer row
// 2) over the luminance `plane` of `source`, with the tables the workers read
// (MP_GradationTable from spline row 1, MP_CurveTable) filled on all cores.
MP_DeNoiseMinMaxArgs MP_DeNoiseMinMaxSetup(int width, int height, const uint16_t* source, uint16_t* dest,
                                           const uint16_t* plane, MP_Params* params);
// Row y of the fast worker's result into `out` (width RGB16 pixels) for a
// caller that consumes the denoised image row by row and forms the
// luminance rows itself: planeRows are rows y - 1, y and y + 1 of the plane
// (held to the image); a.plane and a.dest are not used.
void MP_DeNoiseMinMaxFastRow(const MP_DeNoiseMinMaxArgs& a, int y, const uint16_t* const planeRows[3],
                             uint16_t* out);
