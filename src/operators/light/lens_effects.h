// Pieces of the lens and sky operators (tilt, bokeh, flare, rainbow, moon)
// shared by their files and their tests.
#pragma once

#include <cstdint>

#include "core/mp_params.h"

namespace kf::light {

// Texture slot ranges.
constexpr int kMoonSlot = 1;        // the moon photograph, 1000 x 1000, 8-bit
constexpr int kBokehFirst = 68;     // 32 bokeh shapes, 64 x 64, 16-bit
constexpr int kBokehCount = 32;
constexpr int kLightBokehFirst = 660;  // 18 light-bokeh shapes, 64 x 64, 16-bit
constexpr int kLightBokehCount = 18;
constexpr int kFogFirst = 520;  // 8 fog banks, 512 x 512, 8-bit
constexpr int kFogCount = 8;
// Side of the generated bokeh shapes; a shape plane keeps the extents of its
// rows in bytes, so a slot wider than kBokehMaxWidth is refused.
constexpr int kBokehSide = 64;
constexpr int kBokehMaxWidth = 255;

// The tilt-shift's window radius (capped at 500, at least 1, a multiple of
// the step) and its step, from the block.
int tiltShiftRadius(const MP_Params* params, int* step);

// The bokeh sums the discs that lie wholly inside the reduced image through
// Fourier transforms when the shape is large (on by default). Tests switch it
// off to compare both ways.
void SetBokehTransformEnabled(bool on);
// The bokeh's exact shortcuts (the walks of discs cut off at the sides made
// once per column, the final pass without a mask written out row by row; on
// by default). Tests switch them off to compare with the pixel-by-pixel way.
void SetBokehShortcutsEnabled(bool on);

// Slots registered with procedural content for the lens and sky operators.
void registerLensTextures();

}  // namespace kf::light
