// Local contrast family: shared effect pass of LocalContrast and
// MaskLocalContrast (also used by the contour operators' callers).
#pragma once

#include <cstdint>

#include "operators/sharpen/sharpen_entries.h"

struct MP_Params;

// Computes the local-contrast result of `source` into `effect` (RGB16, no
// layer or geometry): radius p[0][0] (footprint from the block's lx), strength
// p[1][0] with 0.25 neutral, gradation from spline row `gradationRow`. Runs
// a nested min/max denoise of which only the luminance is kept. Each row of
// `effect` is formed from its own row of `source`, so the two may be the
// same image. Returns MP_SUCCESS or MP_OUTOFMEMORY.
int MP_LocalContrastEffect(int width, int height, const uint16_t* source, uint16_t* effect, MP_Params* params,
                           int gradationRow);

// MP_GradationTable from the six-point spline of `row`, on all cores.
void MP_LocalContrastFillGradation(const MP_Params* params, int row);
