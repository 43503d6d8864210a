// Pieces of the light structure, glow, spot, tone and black-and-white
// operators shared by their files and their tests.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/mp_timing.h"  // MP_Float3

namespace kf::light {

// Texture slot ranges of the light structures.
constexpr int kLightFirst = 110;  // 30 light pools, 512 x 512, 16-bit
constexpr int kLightCount = 30;
constexpr int kToneFirst = 140;  // 32 colour gradients, 128 x 128, 16-bit
constexpr int kToneCount = 32;
constexpr int kDoubleFirst = 280;  // 12 second exposures, 768 x 768, 8-bit; 280 is the image itself
constexpr int kDoubleCount = 12;
constexpr int kGlowFirst = 600;  // 12 radial glows, square 600 .. 1400, 8-bit
constexpr int kGlowCount = 12;
constexpr int kBorderFirst = 630;  // 10 light frames, 1000 x 1000, 8-bit
constexpr int kBorderCount = 10;
constexpr int kLeakFirst = 680;  // 10 light leaks, 1024 x 1024, 8-bit
constexpr int kLeakCount = 10;
constexpr int kFireworkFirst = 720;  // 18 bursts, 512 x 512, 8-bit
constexpr int kFireworkCount = 18;
constexpr int kSpotFirst = 760;  // 8 light cones, 600 x 600, 8-bit
constexpr int kSpotCount = 8;

// Side of the square canvas the spot texture is turned on.
constexpr int kSpotCanvas = 1174;

// A turn value for MP_MT_PolarTwist brought into one period (0..1): whole
// turns are no turn, so values a whole turn apart give the same texels
// (the twist's sine table would otherwise round them differently).
// Non-finite values give 0.5, no turn.
inline float turnValue(float r) {
    if (!(r - r == 0.0f)) return 0.5f;
    const float f = r - std::floor(r);
    return f < 1.0f ? f : 0.0f;
}

// The recolouring of a light colour t (channels 0..1): hue turned by
// `hueTurn` degrees, saturation shifted by `satShift` (kept to 0.001..1);
// with a positive shift the result is mixed back towards t by t's mean
// when `mixBack` is set.
MP_Float3 recolourLight(MP_Float3 t, float hueTurn, float satShift, bool mixBack);

// Zoom of the structure tone's texture window for turn value `turn`: 0.95
// at quarter turns, 0.525 at an eighth of a turn.
float toneZoom(float turn);

// The firework's jitter map (tw x th texels, 3 codes each, code 16384 is no
// offset) for jitter j (0..1000); leaves the core generator at its last draw.
void fireworkJitterMap(int tw, int th, int j, uint16_t* map);

// Slots registered with procedural content for the light structures.
void registerStructureTextures();

}  // namespace kf::light
