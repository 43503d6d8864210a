// The iterative tone mapping's own pieces besides its four entries (in
// tonemap_entries.h): the base pass on the family's frame, the row-5 table
// worker other families share, and the final gradation mix.
#pragma once

#include <cstdint>

#include "core/mp_types.h"

struct MP_Params;

// One tone-mapping pass with a fixed-exponent gain, on the caller's plane
// (w*h) and pre-pass image (w*h*3); src may be dst. MP_OUTOFMEMORY with dst
// untouched when either buffer is null. Reports no progress.
int MP_calcTMiterBase(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                      int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, uint16_t* plane,
                      uint16_t* prePass);

// Fills MP_GradationTable[job.y0, job.y1) from spline row 5 of job.params.
void MP_MT_CalcGradationTable5(TaskFuncParams job);

// work = mix of work and source by the row-5 gradation at the source's
// luminance (14-bit fixed point); nothing when all six y knots exceed 0.999.
void MP_calcTMiterGradationMix(int width, int height, const uint16_t* source, uint16_t* work, MP_Params* params);

namespace kf::operators::tonemap {
// Test seam: told by every final mix whether it runs.
using IterObserver = void (*)(bool mixRuns);
void setIterMixObserver(IterObserver observer);
}  // namespace kf::operators::tonemap
