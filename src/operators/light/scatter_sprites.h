// Sprite drawing of the snow and bubble operators, shared with their tests.
#pragma once

#include <cstdint>

#include "operators/light/scatter.h"

namespace kf::light::scatter {

// Draws one bubble of radius r centred at (cx, cy) from a 16-bit RGB texture
// of tw x th texels into an RGB16 image: the air bubble adds the texel's
// grey g = (R + 2 G + B) >> 2, where above 128, as (g b) >> 14 to every
// channel; the soap bubble reads the texture upside down and adds each
// channel (t b) >> 14. Columns wrap in panorama mode, else are cut.
void drawBubble(uint16_t* image, int W, int H, int cx, int cy, int r, const uint16_t* tex, int tw, int th, int b,
                bool soap, bool panorama);

// The snow sheet of its slot (false when the slot is empty or too small
// for the layout, or not 16-bit) and the six bubble textures (false when
// one is missing or differs in size or depth from the first).
bool snowTexture(const uint16_t** tex, int* stride);
bool bubbleTextures(const uint16_t* tex[kBubbleCount], int* tw, int* th);

}  // namespace kf::light::scatter
