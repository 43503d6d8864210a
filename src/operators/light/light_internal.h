// Helpers of the light family shared with its tests.
#pragma once

namespace kf::light {

// Height dz of Focus's viewpoint: 2 - |(1 - size)^0.33 * 1.99|.
float focusViewHeight(float size);
// Share of the pixel's own colour: dz^4 / (dx^2 + dy^2 + dz^2)^2, distances
// from the centre (cx, cy; fractions of the image) in shorter sides.
float focusAlpha(int x, int y, int width, int height, float cx, float cy, float dz);

}  // namespace kf::light
