// The one step that makes a parameter block from outside (preset files,
// operator definitions, sliders, other programs) safe to run: both
// dispatchers take it before an operator sees the block.
//
// - NaN becomes the operator's neutral value: the value at which the
//   operator has no effect where its classification names one, else 0 (no
//   strength, no blend, no opacity, no shape).
// - Infinities and absurd magnitudes are clamped into the row's meaningful
//   range: geometry shapes (direction 0, 1 or 2; sizes, softness, shape and
//   opacity as fractions), the six points of a gradation curve (0..1), and
//   every other value to +-65535 (no setting of this program goes beyond
//   the sample range).
// - The fields of the block's head get their meaningful ranges: loop step
//   1..4, luminance weights that are finite and sum above 0 (else the
//   core's), preview scale 0..1, kernel exponent 0.01..999, loop-step
//   divisors 0..65535 (below 1: none), kernel widths 0..501.
//
// Values already in range are left bit for bit as they are, so a valid
// block runs exactly as before.
#pragma once

struct MP_Params;

constexpr float MP_PARAM_MAGNITUDE_LIMIT = 65535.0f;

// Sanitises the block in place for the operator `kernelName`. Returns the
// number of values it changed (0 for a valid block).
int MP_SanitizeParams(const char* kernelName, MP_Params* params);
