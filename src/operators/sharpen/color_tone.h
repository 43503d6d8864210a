// Shared definitions of the colour operators and their device twins.
#pragma once

struct MP_Params;

// Encoding gamma of the working images used by the colour-space conversion.
constexpr float MP_COLORSPACE_GAMMA = 2.2f;

// The 3x3 matrix of the colour-space conversion from p[0][0..8].
void MP_ColorSpaceMatrix(const MP_Params* params, float m[9]);

// Vertical reach of the colour-cloud footprint: max(1, trunc(radius * ukm))
// with radius trunc(p[0][0] * 500 * psf), at most 500.
int MP_ColorCloudsReach(const MP_Params* params, float ukm);
