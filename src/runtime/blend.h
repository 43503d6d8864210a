// Layer blending: lays an operator's result (the effect) over the pixel it
// started from (the base) with one of 42 blend formulas and an opacity.
// Colours are float triples (x = red, y = green, z = blue), nominally 0..1.
#pragma once

#include "core/mp_timing.h"  // MP_Float3

// Number of the last blend formula; 0 and every value outside 1..42 mean
// "no blend" (the effect passes unchanged).
constexpr int MP_LAYERMETHOD_COUNT = 42;

// The blended triple for blend type 1..42, the effect itself for any other
// type. No opacity, no clamping: values outside 0..1 are passed on.
MP_Float3 MP_calcLayerMethod(MP_Float3 base, MP_Float3 effect, int type);

// Blend (type > 0), then mix with the base by the opacity when it is below 1,
// then clamp every channel to 0..1 (a NaN channel becomes 0).
MP_Float3 MP_calcLayerMethodOpacity(MP_Float3 base, MP_Float3 effect, int type, float opacity);
