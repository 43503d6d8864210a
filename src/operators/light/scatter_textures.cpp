// Procedural content of the sprite textures where no texture file is
// installed: the snow sprite sheet, the six bubbles and the seven dust
// sheets. Only what the operators read matters: the sheet's green channel
// (flake shapes by size level and modulation cells), the bubbles' rim and
// highlight (grey for the air bubbles, colours for the soap bubbles), and
// the dust's green, where 65000 or more means "no dust".
#include <algorithm>
#include <cmath>
#include <cstring>

#include "operators/common/texture_content.h"
#include "operators/light/scatter.h"
#include "operators/light/texture_noise.h"

namespace kf::light::scatter {

namespace {

using kf::textures::TextureFormat;

inline void put16(unsigned char* data, const TextureFormat& f, int x, int y, int c, float v) {
    auto* t = reinterpret_cast<uint16_t*>(data);
    t[(size_t(y) * size_t(f.width) + size_t(x)) * 3 + size_t(c)] = uint16_t(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
}

// Snow: columns 0..7 hold eight flake shapes, row u the size level u (0 the
// largest, drawn in the whole 64 x 64 cell; level u keeps a margin of
// min(3 u, 31) texels); the ninth column holds ten modulation cells.
void genSnow(int, const TextureFormat& f, unsigned char* data) {
    std::memset(data, 0, f.bytes());
    for (int u = 0; u < 10 && (u + 1) * kSnowCell <= f.height; ++u) {
        const int margin = std::min(3 * u, 31);
        const float radius = std::max(1.5f, (32.0f - float(margin)) * 0.92f);
        for (int a = 0; a < 8; ++a) {
            const float arms = 6.0f;
            const float twist = 0.15f * float(a);
            const float core = 0.25f + 0.05f * float(a % 4);
            for (int oy = 0; oy < kSnowCell; ++oy)
                for (int ox = 0; ox < kSnowCell; ++ox) {
                    const float dx = float(ox) - 31.5f, dy = float(oy) - 31.5f;
                    const float d = std::sqrt(dx * dx + dy * dy) / radius;
                    if (d >= 1.0f) continue;
                    const float ang = std::atan2(dy, dx) + twist;
                    // Arms of a six-fold crystal with side branches for the
                    // larger sizes, a soft disc for the smallest.
                    const float arm = std::pow(std::fabs(std::cos(ang * arms * 0.5f)), 12.0f - float(a));
                    const float branch = u < 5 ? std::pow(std::fabs(std::cos(ang * arms * 1.5f + d * 6.0f)), 20.0f) *
                                                     (d > 0.35f ? 0.7f : 0.0f)
                                               : 0.0f;
                    const float disc = std::max(0.0f, 1.0f - d / core);
                    const float body = u >= 7 ? 1.0f - d * d : std::max({arm * (1.0f - d), branch * (1.0f - d), disc});
                    put16(data, f, a * kSnowCell + ox, u * kSnowCell + oy, 1, body);
                    put16(data, f, a * kSnowCell + ox, u * kSnowCell + oy, 0, body);
                    put16(data, f, a * kSnowCell + ox, u * kSnowCell + oy, 2, body);
                }
        }
    }
    // Modulation: soft brightness fields around 0.75, one per row.
    for (int d = 0; d < 10 && (d + 1) * kSnowCell <= f.height; ++d)
        for (int oy = 0; oy < kSnowCell; ++oy)
            for (int ox = 0; ox < kSnowCell && 512 + ox < f.width; ++ox) {
                const float n = noise::fbm(float(ox) / 64.0f, float(oy) / 64.0f, 4, 3, 7000u + uint32_t(d));
                const float v = 0.75f + 0.25f * n;
                for (int c = 0; c < 3; ++c) put16(data, f, 512 + ox, d * kSnowCell + oy, c, v);
            }
}

// Bubbles: a thin bright rim, a highlight towards the upper left and a
// nearly clear inside; the colours shift around the rim (soap film).
void genBubble(int slot, const TextureFormat& f, unsigned char* data) {
    const int i = slot - kBubbleFirst;
    const float cx = float(f.width) * 0.5f, cy = float(f.height) * 0.5f;
    const float R = std::min(cx, cy) - 1.0f;
    const float rimWidth = 0.06f + 0.02f * float(i % 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float dx = (float(x) + 0.5f - cx) / R, dy = (float(y) + 0.5f - cy) / R;
            const float d = std::sqrt(dx * dx + dy * dy);
            float rgb[3] = {0, 0, 0};
            if (d < 1.0f) {
                const float rim = std::exp(-std::pow((1.0f - d) / rimWidth, 2.0f));
                const float hx = dx + 0.38f, hy = dy + 0.38f;
                const float spot = std::exp(-(hx * hx + hy * hy) / (0.02f + 0.01f * float(i % 2)));
                const float inside = 0.04f * d * d;
                const float ang = std::atan2(dy, dx) + float(i) * 0.9f;
                for (int c = 0; c < 3; ++c) {
                    const float film = 0.6f + 0.4f * std::sin(ang * 2.0f + d * 9.0f + float(c) * 2.0944f);
                    rgb[c] = std::min(1.0f, rim * film + spot + inside);
                }
            }
            for (int c = 0; c < 3; ++c) put16(data, f, x, y, c, rgb[c]);
        }
}

// Dust: 4 x 4 tiles of 128 x 128; white (empty) with dark specks, fibres
// and hairs; the later sheets carry more and coarser dust.
void genDust(int slot, const TextureFormat& f, unsigned char* data) {
    const int sheet = slot - kDustFirst;
    auto* t = reinterpret_cast<uint16_t*>(data);
    std::fill(t, t + size_t(f.width) * size_t(f.height) * 3, uint16_t(65535));
    auto darken = [&](int x, int y, float v) {
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) return;
        uint16_t* p = t + (size_t(y) * size_t(f.width) + size_t(x)) * 3;
        const auto g = uint16_t(std::clamp(v, 0.0f, 1.0f) * 60000.0f);
        for (int c = 0; c < 3; ++c) p[c] = std::min(p[c], g);
    };
    for (int tile = 0; tile < 16; ++tile) {
        const int x0 = (tile % 4) * kDustTile, y0 = (tile / 4) * kDustTile;
        const uint32_t seed = uint32_t(sheet * 16 + tile);
        const int specks = 6 + sheet * 4 + int(noise::hash3(seed, 1, 0) % 8u);
        for (int s = 0; s < specks; ++s) {
            const float sx = 8.0f + noise::unit(noise::hash3(seed, uint32_t(s), 2)) * 112.0f;
            const float sy = 8.0f + noise::unit(noise::hash3(seed, uint32_t(s), 3)) * 112.0f;
            const float r = 0.8f + noise::unit(noise::hash3(seed, uint32_t(s), 4)) * (1.5f + 0.5f * float(sheet));
            for (int y = int(sy - r - 1); y <= int(sy + r + 1); ++y)
                for (int x = int(sx - r - 1); x <= int(sx + r + 1); ++x) {
                    const float d = std::hypot(float(x) - sx, float(y) - sy) / r;
                    if (d < 1.0f && x >= 0 && x < kDustTile && y >= 0 && y < kDustTile)
                        darken(x0 + x, y0 + y, 0.2f + 0.8f * d * d);
                }
        }
        // One fibre or hair per tile: a wavy line.
        const float a0 = noise::unit(noise::hash3(seed, 5, 5)) * 6.2831853f;
        float px = 64.0f, py = 64.0f;
        const int steps = 60 + sheet * 10;
        for (int s = 0; s < steps; ++s) {
            const float ang = a0 + std::sin(float(s) * 0.08f + float(tile)) * 0.8f;
            px += std::cos(ang) * 0.9f;
            py += std::sin(ang) * 0.9f;
            if (px < 1.0f || py < 1.0f || px > 126.0f || py > 126.0f) break;
            darken(x0 + int(px), y0 + int(py), 0.35f);
        }
    }
}

}  // namespace

void registerScatterTextures() {
    using kf::textures::registerTextureFamily;
    registerTextureFamily({kSnowSlot, 1, {kSnowWidth, kSnowHeight, 6}, nullptr, "nat_snow.dat", genSnow});
    registerTextureFamily(
        {kBubbleFirst, kBubbleCount, {kBubbleSide, kBubbleSide, 6}, nullptr, "2d_bubble%d.dat", genBubble});
    registerTextureFamily({kDustFirst, kDustCount, {kDustSide, kDustSide, 6}, nullptr, "an_Staub%02d.dat", genDust});
}

}  // namespace kf::light::scatter
