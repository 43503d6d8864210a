// Focus-stack weights: each exposure of a focus series weighs most where it
// is sharp. Six local sharpness measures, two of them also over a pyramid of
// three scales, and the smoothing of a weight map with even box filters.
#pragma once

#include <cstdint>

// The threshold a focus-stack weight is cut by: a (the threshold row times
// the member's factor), lowered by m^P for images of m > 1 megapixels, and
// scaled by the radius row (3.625 at 0, 1 at 0.75, 0.55 at 1).
float MP_calcFocusThreshold(float a, float sizeExponent, float radiusRow, int width, int height);

namespace kf::operators::merge {

// Size of level k (0, 1, 2: full, half and quarter size) of the focus
// pyramid of a width x height exposure; truncated, so a level may be empty.
struct LevelSize {
    int width = 0;
    int height = 0;
};
LevelSize focusPyramidLevel(int width, int height, int level);
constexpr int kFocusPyramidLevels = 3;

}  // namespace kf::operators::merge
