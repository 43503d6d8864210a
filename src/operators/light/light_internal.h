// Helpers of the light family shared with its tests.
#pragma once

#include <cstdint>

namespace kf::light {

// Height dz of Focus's viewpoint: 2 - |(1 - size)^0.33 * 1.99|.
float focusViewHeight(float size);
// Share of the pixel's own colour: dz^4 / (dx^2 + dy^2 + dz^2)^2, distances
// from the centre (cx, cy; fractions of the image) in shorter sides.
float focusAlpha(int x, int y, int width, int height, float cx, float cy, float dz);

// Texture slot ranges of the structure and overlay operators.
constexpr int kGlassSlot = 2;
constexpr int kCubesSlot = 3;
constexpr int kClothFirst = 4;
constexpr int kCrackFirst = 11;
constexpr int kPaperFirst = 18;
constexpr int kMetalFirst = 25;
constexpr int kPuzzleFirst = 33;
constexpr int kPuzzleCount = 7;
constexpr int kLinenFirst = 46;
constexpr int kStoneFirst = 200;
constexpr int kVignetteFirst = 240;
constexpr int kFrameFirst = 300;
constexpr int kObscuraFirst = 340;
constexpr int kFlagFirst = 360;
constexpr int kWaveFirst = 400;
constexpr int kMotivFirst = 420;
constexpr int kHWMotivFirst = 480;
// The cube texture: eight stamps, one per band of 64 rows.
constexpr int kCubeBands = 8;
constexpr int kCubeBandRows = 64;

// Slot picked by a slider value: first + trunc(choice * (count - 1) + 0.05),
// kept inside first .. first + count - 1 (a value above 1 would otherwise
// land in the next family, whose slots may even have another depth; NaN
// picks the first).
int textureSlotIndex(float choice, int first, int count);

// Cube size index h = trunc(choice * 7 + 1), kept to the texture's 1..8.
int cubifySizeIndex(float choice);

// Registers the procedural content of the family's texture slots.
void registerTextures();

}  // namespace kf::light
