// Shared definitions of the colour operators and their device twins.
#pragma once

#include "operators/sharpen/sharpen_shared.h"

struct MP_Params;

// Encoding gamma of the working images used by the colour-space conversion
// (sharpen_shared.h, the OpenCL kernel's too).
constexpr float MP_COLORSPACE_GAMMA = KF_COLORSPACE_GAMMA;

// The 3x3 matrix of the colour-space conversion from p[0][0..8].
void MP_ColorSpaceMatrix(const MP_Params* params, float m[9]);

// Vertical reach of the colour-cloud footprint: max(1, trunc(radius * ukm))
// with radius trunc(p[0][0] * 500 * psf), at most 500.
int MP_ColorCloudsReach(const MP_Params* params, float ukm);
