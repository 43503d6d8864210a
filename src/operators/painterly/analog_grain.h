// Analog grain: helpers shared with the tests and the grain textures.
#pragma once

#include <cstdint>

namespace kf::painterly {

// The grain textures of the analog grain, fine (first) to coarse (last).
constexpr int kAnalogGrainFirstSlot = 900;
constexpr int kAnalogGrainSlotCount = 18;
constexpr int kAnalogGrainTextureSide = 512;

// Slot picked by p[0][0]: 900 + trunc(p * 17 + 0.05), kept within the
// family (NaN picks the first).
int analogGrainSlot(float choice);
// The tinted grain of one channel: (trunc(tint * 16384) * D) >> 14, the
// product in 64 bits (D reaches about +-230,000, so the product leaves the
// 32-bit range for a tint near 1).
inline int32_t analogGrainTinted(float tint, int32_t D) {
    const int64_t t = int64_t(tint * 16384.0f);
    return int32_t((t * int64_t(D)) >> 14);
}
// Registers the procedural grain textures.
void registerGrainTextures();

}  // namespace kf::painterly
