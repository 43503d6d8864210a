// The selective painter's family: no operator of the runtime's table, only
// the texture slots its texture masks read. Where no texture file is
// installed the program makes each of the 64 textures itself: eight kinds of
// surface (canvas, marble, brick, wood, hammered metal, paper, leather,
// tiles) in eight variants of scale and tint, all seamless, since the
// effects sample them with wrapped edges.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "operators/common/texture_content.h"
#include "operators/light/texture_noise.h"
#include "operators/selective/selective_effects.h"

namespace kf::operators::selective {

namespace {

using kf::textures::TextureFormat;
namespace nz = kf::light::noise;

constexpr int kSide = 512;

struct Tint {
    float r, g, b;
};
// Base colours of the variants: warm, neutral, cool and earthy tones.
constexpr Tint kTints[8] = {{0.86f, 0.80f, 0.70f}, {0.75f, 0.75f, 0.75f}, {0.70f, 0.55f, 0.42f},
                            {0.55f, 0.62f, 0.70f}, {0.80f, 0.68f, 0.50f}, {0.62f, 0.50f, 0.45f},
                            {0.90f, 0.88f, 0.84f}, {0.48f, 0.52f, 0.44f}};

float frac(float v) { return v - std::floor(v); }

// Brightness 0..1 of one kind of surface at (u, v) of the texture.
float surface(int kind, int variant, float u, float v, uint32_t seed) {
    const int scale = 1 + (variant % 4);
    switch (kind) {
        case 0: {  // canvas: two sets of threads over and under each other
            const float n = float(24 * scale);
            const float tx = std::sin(u * n * 6.2831853f), ty = std::sin(v * n * 6.2831853f);
            const bool over = (int(std::floor(u * n)) + int(std::floor(v * n))) % 2 == 0;
            const float weave = over ? 0.5f + 0.4f * std::fabs(ty) : 0.5f + 0.4f * std::fabs(tx);
            return weave + 0.15f * nz::fbm(u, v, 16, 3, seed);
        }
        case 1: {  // marble: veins along a turbulent sine
            const float t = nz::fbm(u, v, 4 * scale, 5, seed);
            return 0.55f + 0.45f * std::pow(std::fabs(std::sin((u + v + 1.6f * t) * 3.1415927f * 2.0f)), 0.35f) - 0.2f;
        }
        case 2: {  // brick: staggered rows with mortar joints
            const int rows = 4 * scale;
            const float ry = v * float(rows);
            const float shift = (int(std::floor(ry)) % 2) * 0.5f;
            const float rx = u * float(rows / 2 > 0 ? rows / 2 : 1) + shift;
            const float fy = frac(ry), fx = frac(rx);
            const float joint = std::min({fy, 1.0f - fy, (fx < 0.5f ? fx : 1.0f - fx) * 2.0f});
            const float mortar = joint < 0.06f ? 0.35f : 0.75f;
            return mortar + 0.15f * nz::fbm(u, v, 32, 3, seed);
        }
        case 3: {  // wood: rings bent by noise
            const float t = nz::fbm(u, v, 2 * scale, 4, seed);
            const float rings = frac((v + 0.3f * t) * float(10 * scale));
            return 0.45f + 0.35f * std::pow(rings, 3.0f) + 0.15f * nz::periodicNoise(u, v, 64, seed + 3u);
        }
        case 4: {  // hammered metal: round dents
            float d1 = 0, d2 = 0;
            nz::cellDistances(u, v, 6 * scale, seed, &d1, &d2);
            return 0.35f + 0.55f * std::min(1.0f, d1 * d1 * 2.0f) + 0.08f * nz::fbm(u, v, 64, 2, seed);
        }
        case 5: {  // paper: fibres and a soft cloud
            const float fibres = nz::fbm(u, v, 64 * scale, 2, seed);
            return 0.8f + 0.1f * nz::fbm(u, v, 4, 4, seed + 1u) + 0.08f * fibres;
        }
        case 6: {  // leather: cells with creased borders
            float d1 = 0, d2 = 0;
            nz::cellDistances(u, v, 10 * scale, seed, &d1, &d2);
            return 0.4f + 0.5f * std::min(1.0f, (d2 - d1) * 4.0f) + 0.1f * nz::fbm(u, v, 32, 3, seed);
        }
        default: {  // tiles: square tiles with a bevel
            const float n = float(2 * scale);
            const float fx = frac(u * n), fy = frac(v * n);
            const float edge = std::min({fx, 1.0f - fx, fy, 1.0f - fy});
            return 0.3f + 0.6f * std::min(1.0f, edge * 12.0f) + 0.08f * nz::fbm(u, v, 16, 3, seed);
        }
    }
}

void generate(int slot, const TextureFormat& f, unsigned char* data) {
    const int i = slot - SP_TEXTURE_FIRST_SLOT;
    const int kind = (i / 8) % 8, variant = i % 8;
    const Tint tint = kTints[(variant + kind) % 8];
    const uint32_t seed = 0x5E1EC7u + uint32_t(slot) * 977u;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            const float s = std::clamp(surface(kind, variant, u, v, seed), 0.0f, 1.0f);
            unsigned char* p = data + (size_t(y) * size_t(f.width) + size_t(x)) * 3;
            p[0] = uint8_t(std::clamp(s * tint.r * 255.0f + 20.0f * s, 0.0f, 255.0f));
            p[1] = uint8_t(std::clamp(s * tint.g * 255.0f + 20.0f * s, 0.0f, 255.0f));
            p[2] = uint8_t(std::clamp(s * tint.b * 255.0f + 20.0f * s, 0.0f, 255.0f));
        }
}

}  // namespace

void registerFamily() {
    kf::textures::registerTextureFamily({SP_TEXTURE_FIRST_SLOT, SP_TEXTURE_SLOT_COUNT, {kSide, kSide, 3}, nullptr,
                                         "sp_texture%02d.dat", generate});
}

}  // namespace kf::operators::selective
