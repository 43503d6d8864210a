// Combined pre-pass: the import corrections of an image in one pass over the
// pixels (local 3 x 3 luminance equalisation, shadow lift, channel gains and
// two 3 x 3 colour matrices). The runtime's own operator: its facts are in
// operator_residual.cpp.
#pragma once

#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelCombinedPrePass);

// Progress text of an image conversion whose pre-pass lifts the dark areas
// (shadow strength p[1][0] = 1).
inline constexpr const char* MP_CombinedPrePassShadowText = "dunkle Bereiche werden optimiert";

// Shadow lift of one pixel with normalised luminance ln (below 0.5) and
// strength d: each channel x (sample units) becomes
// (1 - d) x + d ((1 - h) x + T) with h = ((0.5 - ln) 2)^2 and
// T = h * 2 ln (1 - ln) * 65535. Exposed for the tests.
float MP_CombinedPrePassShadowTerm(float ln, float h);
