// Procedural content of the lens and sky operators' texture slots, for slots
// without an installed texture file:
//   bokeh shapes   discs, hexagons, pentagons, octagons, rings, stars and
//                  hearts on black, in every channel; the operators weigh by
//                  the high byte of green, and a texel counts as inside from
//                  9 up. Even slots have a hard rim (flat with a brighter
//                  edge), odd ones a soft rim that fades outwards.
//   fog banks      soft cloud banks in green (grey texels), wrapping.
//   moon           a cratered grey disc filling the square, black outside.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "operators/common/texture_content.h"
#include "operators/light/lens_effects.h"
#include "operators/light/texture_noise.h"

namespace kf::light {

namespace {

using kf::textures::TextureFormat;
using namespace kf::light::noise;

constexpr float kPi = 3.14159265f;

void putGrey(unsigned char* data, const TextureFormat& f, int x, int y, float v) {
    const size_t i = (size_t(y) * size_t(f.width) + size_t(x)) * 3;
    const float u = std::clamp(v, 0.0f, 1.0f);
    for (int ch = 0; ch < 3; ++ch) {
        if (f.bytesPerTexel == 6)
            reinterpret_cast<uint16_t*>(data)[i + size_t(ch)] = static_cast<uint16_t>(u * 65535.0f + 0.5f);
        else
            data[i + size_t(ch)] = static_cast<unsigned char>(u * 255.0f + 0.5f);
    }
}

// ---- bokeh shapes ----

enum Shape { kDisc, kHexagon, kPentagon, kOctagon, kRing, kStar, kHeart, kShapeCount };

// Radius of a regular n-gon (circumradius 1) in direction a.
float polygonRadius(float a, int n, float turn) {
    const float sector = 2.0f * kPi / float(n);
    float t = std::fmod(a - turn, sector);
    if (t < 0.0f) t += sector;
    return std::cos(kPi / float(n)) / std::cos(t - kPi / float(n));
}

// Edge distance of (u, v) (centre 0, rim of the shape's box at 1) as a share
// of the shape's radius in that direction: below 1 inside.
float shapeRadius(Shape s, float u, float v) {
    const float rho = std::sqrt(u * u + v * v);
    const float a = std::atan2(v, u);
    switch (s) {
    case kDisc:
    case kRing: return rho;
    case kHexagon: return rho / polygonRadius(a, 6, 0.0f);
    case kPentagon: return rho / polygonRadius(a, 5, -kPi / 2.0f);
    case kOctagon: return rho / polygonRadius(a, 8, kPi / 8.0f);
    case kStar: {
        // Five points: the radius swings between 0.5 and 1.
        const float k = 0.5f + 0.5f * std::pow(std::fabs(std::cos(2.5f * (a + kPi / 2.0f))), 3.0f);
        return rho / k;
    }
    case kHeart: {
        // The classic implicit heart, point down, scaled into the box.
        const float x = u * 1.25f, y = -v * 1.25f + 0.25f;
        const float q = x * x + y * y - 1.0f;
        const float f = q * q * q - x * x * y * y * y;
        return f <= 0.0f ? std::max(0.0f, 1.0f + f) * 0.9f : 1.0f + f;
    }
    default: return rho;
    }
}

void genBokeh(int slot, const TextureFormat& f, unsigned char* data) {
    const int index = slot >= kLightBokehFirst ? slot - kLightBokehFirst + 3 : slot - kBokehFirst;
    const Shape shape = Shape(index % kShapeCount);
    const bool soft = (index / kShapeCount) % 2 == 1;
    const float size = 0.9f - 0.05f * float((index / (2 * kShapeCount)) % 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = ((float(x) + 0.5f) / float(f.width) * 2.0f - 1.0f) / size;
            const float v = ((float(y) + 0.5f) / float(f.height) * 2.0f - 1.0f) / size;
            const float r = shapeRadius(shape, u, v);
            float w = 0.0f;
            if (shape == kRing) {
                if (r < 1.0f && r > 0.7f) w = soft ? 1.0f - std::fabs(r - 0.85f) / 0.15f : 1.0f;
            } else if (r < 1.0f) {
                w = soft ? std::min(1.0f, (1.0f - r) / 0.35f) : (r > 0.88f ? 1.0f : 0.8f);
            }
            putGrey(data, f, x, y, w);
        }
}

// ---- fog banks ----

void genFog(int slot, const TextureFormat& f, unsigned char* data) {
    const uint32_t seed = 0x6F67u + uint32_t(slot) * 977u;
    const int cells = 2 + (slot - kFogFirst) % 3;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            // Banks stretched along the rows, then softened into 0..1.
            const float n = fbm(u, v * 0.5f + 0.25f * fbm(u, v, cells, 2, seed + 7u), cells, 5, seed);
            putGrey(data, f, x, y, smooth(std::clamp(0.55f + n * 0.9f, 0.0f, 1.0f)));
        }
}

// ---- moon ----

void genMoon(int, const TextureFormat& f, unsigned char* data) {
    struct Crater {
        float x, y, r;
    };
    Crater craters[48];
    for (int i = 0; i < 48; ++i) {
        const float a = 2.0f * kPi * unit(hash3(uint32_t(i), 1u, 0x6D6Fu));
        const float d = 0.95f * std::sqrt(unit(hash3(uint32_t(i), 2u, 0x6D6Fu)));
        craters[i] = Crater{d * std::cos(a), d * std::sin(a), 0.02f + 0.1f * std::pow(unit(hash3(uint32_t(i), 3u, 0x6D6Fu)), 2.0f)};
    }
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width) * 2.0f - 1.0f;
            const float v = (float(y) + 0.5f) / float(f.height) * 2.0f - 1.0f;
            if (u * u + v * v >= 1.0f) {
                putGrey(data, f, x, y, 0.0f);
                continue;
            }
            // Maria as broad dark blotches, then craters: a darker floor and a
            // bright rim.
            float g = 0.78f - 0.22f * std::max(0.0f, fbm(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 3, 4, 0x6D61u) * 1.8f);
            g += 0.04f * fbm(u * 0.5f + 0.5f, v * 0.5f + 0.5f, 32, 3, 0x6D62u);
            for (const Crater& c : craters) {
                const float d = std::sqrt((u - c.x) * (u - c.x) + (v - c.y) * (v - c.y)) / c.r;
                if (d < 0.85f)
                    g -= 0.1f;
                else if (d < 1.1f)
                    g += 0.1f * (1.0f - std::fabs(d - 0.97f) / 0.13f);
            }
            putGrey(data, f, x, y, g);
        }
}

}  // namespace

void registerLensTextures() {
    using kf::textures::registerTextureFamily;
    registerTextureFamily({kBokehFirst, kBokehCount, {kBokehSide, kBokehSide, 6}, nullptr, "an_Bokeh%02d.dat", genBokeh});
    registerTextureFamily(
        {kLightBokehFirst, kLightBokehCount, {kBokehSide, kBokehSide, 6}, nullptr, "li_bokeh%02d.dat", genBokeh});
    registerTextureFamily({kFogFirst, kFogCount, {512, 512, 3}, nullptr, "nat_fog%02d.dat", genFog});
    registerTextureFamily({kMoonSlot, 1, {1000, 1000, 3}, nullptr, "nat_moon.dat", genMoon});
}

}  // namespace kf::light
