// Image bloom and neon light, and the luminance plane that honours the input
// pre-pass. The style operators call the bloom entry directly, in place, with
// a parameter block of their own; the sharpening operators use the plane
// worker.
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "operators/denoise/denoise_entries.h"

// Argument block of MP_MT_CalcLuminancePlaneFlags.
struct MP_LuminancePlaneFlagsArgs {
    int width = 0;
    const uint16_t* source = nullptr;   // interleaved RGB16
    const uint16_t* prepass = nullptr;  // colour-proportion copy (weights summing to about 32767), or null
    uint16_t* plane = nullptr;          // one value per pixel
};

// Stripe-pass worker over rows job.y0 .. job.y1 (args: MP_LuminancePlaneFlagsArgs,
// params: luminance weights). With pre-pass flags 0 or less, or no copy, the
// plane is (wr R + wg G + wb B) >> 14 with the 14-bit weights (the same as
// MP_MT_CalcLuminancePlane); otherwise (pR R + pG G + pB B) >> 15 with the
// copy's weights of the pixel.
void MP_MT_CalcLuminancePlaneFlags(TaskFuncParams job);

// Bloom: p[0][0] radius fraction (up to 500 pixels), p[1][0] strength,
// p[2][0] colour temperature (1000 + 15500 x kelvin), row 3 gradation,
// p[4][0]/p[4][1] layer type and opacity, row 5 geometry.
// Neon light: p[0][0] glow intensity, p[1][0] glow size, p[2][0] darkening,
// p[3][2..4] neon colour, p[4][0]/p[4][1] layer type and opacity, row 5
// geometry.
