// Procedural content of the slots the light structures read, for slots
// without an installed texture file. Every operator of these families reads
// all three channels as a colour, so each generator paints coloured light
// on black (or, for the tone and double-exposure families, a full picture):
//   light       soft light pools and beams (16-bit)
//   tone        smooth gradients between four corner colours (16-bit)
//   glow        radial glows with faint rays, black at the rim
//   border      bright frames that fade inwards
//   firework    bursts of radial streaks
//   spot        a soft light cone from near the top-left corner
//   light leaks warm glows creeping in from an edge or a corner
//   double      simple landscapes and silhouettes
// Nothing depends on anything but the slot and the texel position.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "operators/common/texture_content.h"
#include "operators/light/light_structures.h"
#include "operators/light/texture_noise.h"

namespace kf::light {

namespace {

using kf::textures::TextureFormat;

constexpr float kTwoPi = 6.28318531f;

using noise::hash3;
using noise::unit;

struct Col {
    float r, g, b;
};

// Light colours: warm white, amber, rose, cyan, violet, green-gold.
const Col kLights[] = {{1.0f, 0.95f, 0.85f}, {1.0f, 0.7f, 0.3f}, {1.0f, 0.5f, 0.6f},
                       {0.4f, 0.85f, 1.0f},  {0.7f, 0.5f, 1.0f}, {0.8f, 1.0f, 0.4f}};
constexpr int kLightColours = 6;

Col lightColour(int k) { return kLights[((k % kLightColours) + kLightColours) % kLightColours]; }

// Writes a 0..1 colour into texel (x, y) at the slot's depth.
void put(unsigned char* data, const TextureFormat& f, int x, int y, Col c) {
    const size_t i = (size_t(y) * size_t(f.width) + size_t(x)) * 3;
    const float v[3] = {c.r, c.g, c.b};
    for (int ch = 0; ch < 3; ++ch) {
        const float u = std::clamp(v[ch], 0.0f, 1.0f);
        if (f.bytesPerTexel == 6)
            reinterpret_cast<uint16_t*>(data)[i + size_t(ch)] = static_cast<uint16_t>(u * 65535.0f + 0.5f);
        else
            data[i + size_t(ch)] = static_cast<unsigned char>(u * 255.0f + 0.5f);
    }
}

Col scaleLightStructureTextures(Col c, float k) { return Col{c.r * k, c.g * k, c.b * k}; }
Col addLightStructureTextures(Col a, Col b) { return Col{a.r + b.r, a.g + b.g, a.b + b.b}; }
Col lerp(Col a, Col b, float t) { return Col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// ---- light pools and beams ----

void genLight(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kLightFirst;
    const uint32_t seed = 21000u + uint32_t(k) * 41u;
    struct Pool {
        float x, y, r;
        Col c;
    } pools[4];
    const int count = 2 + k % 3;
    for (int i = 0; i < count; ++i)
        pools[i] = Pool{0.15f + 0.7f * unit(hash3(uint32_t(i), 1u, seed)), 0.15f + 0.7f * unit(hash3(uint32_t(i), 2u, seed)),
                        0.08f + 0.18f * unit(hash3(uint32_t(i), 3u, seed)), lightColour(k + i)};
    // A beam through the texture at an angle of its own.
    const float angle = kTwoPi * unit(hash3(7u, 7u, seed));
    const float nx = std::cos(angle), ny = std::sin(angle);
    const float beamWidth = 0.04f + 0.05f * float(k % 4) / 3.0f;
    const Col beamCol = lightColour(k + 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width), v = (float(y) + 0.5f) / float(f.height);
            Col c{0.0f, 0.0f, 0.0f};
            for (int i = 0; i < count; ++i) {
                const float dx = u - pools[i].x, dy = v - pools[i].y;
                c = addLightStructureTextures(c, scaleLightStructureTextures(pools[i].c, std::exp(-(dx * dx + dy * dy) / (pools[i].r * pools[i].r))));
            }
            const float d = (u - 0.5f) * nx + (v - 0.5f) * ny;
            c = addLightStructureTextures(c, scaleLightStructureTextures(beamCol, 0.5f * std::exp(-(d * d) / (beamWidth * beamWidth))));
            put(data, f, x, y, c);
        }
}

// ---- tone gradients ----

void genTone(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kToneFirst;
    const uint32_t seed = 22000u + uint32_t(k) * 43u;
    Col corner[4];
    for (int i = 0; i < 4; ++i) {
        // Hues around the circle, each corner a fair way from the last.
        const float h = std::fmod(float(k) * 0.137f + float(i) * (0.2f + 0.1f * unit(hash3(uint32_t(i), 5u, seed))), 1.0f);
        const float s = 0.5f + 0.4f * unit(hash3(uint32_t(i), 6u, seed));
        const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
        const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
        const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
        corner[i] = Col{1.0f - s + s * r, 1.0f - s + s * g, 1.0f - s + s * b};
    }
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(std::max(f.width - 1, 1)), v = float(y) / float(std::max(f.height - 1, 1));
            put(data, f, x, y, lerp(lerp(corner[0], corner[1], u), lerp(corner[2], corner[3], u), v));
        }
}

// ---- radial glows ----

TextureFormat glowFormat(int slot) {
    const int i = std::clamp(slot - kGlowFirst, 0, kGlowCount - 1);
    const int side = 600 + (800 * i) / (kGlowCount - 1);
    return TextureFormat{side, side, 3};
}

void genGlow(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kGlowFirst;
    const Col c = lightColour(k);
    const int rays = 6 + 2 * (k % 4);
    const float core = 0.02f + 0.01f * float(k % 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width) - 0.5f, v = (float(y) + 0.5f) / float(f.height) - 0.5f;
            const float r = std::sqrt(u * u + v * v) * 2.0f;  // 1 at the middle of an edge
            if (r >= 1.0f) {
                put(data, f, x, y, Col{0.0f, 0.0f, 0.0f});
                continue;
            }
            const float halo = core / (core + r * r) * (1.0f - r);
            // cos(n * angle) from cos(angle) by the Chebyshev recurrence.
            const float rr = std::sqrt(u * u + v * v);
            const float c1 = rr > 0.0f ? u / rr : 1.0f;
            float tPrev = 1.0f, cs = c1;
            for (int i = 1; i < rays / 2; ++i) {
                const float next = 2.0f * c1 * cs - tPrev;
                tPrev = cs;
                cs = next;
            }
            const float c2 = cs * cs, c4 = c2 * c2;
            const float ray = 0.25f * c4 * c4 * (1.0f - r) * (1.0f - r);
            put(data, f, x, y, scaleLightStructureTextures(c, halo + ray));
        }
}

// ---- light borders ----

void genBorder(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kBorderFirst;
    const Col c = lightColour(k);
    const float fall = 0.04f + 0.015f * float(k % 5);
    const bool rounded = (k % 2) == 1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width), v = (float(y) + 0.5f) / float(f.height);
            const float du = std::min(u, 1.0f - u), dv = std::min(v, 1.0f - v);
            float d = std::min(du, dv);
            if (rounded) d = std::sqrt(du * dv);  // brighter in the corners
            put(data, f, x, y, scaleLightStructureTextures(c, std::exp(-d / fall)));
        }
}

// ---- fireworks ----

void genFirework(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kFireworkFirst;
    const uint32_t seed = 23000u + uint32_t(k) * 47u;
    const int streaks = 24 + 8 * (k % 5);
    const Col c = lightColour(k);
    const Col tip = lightColour(k + 2);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width) - 0.5f, v = (float(y) + 0.5f) / float(f.height) - 0.5f;
            const float r = std::sqrt(u * u + v * v) * 2.0f;
            const float a = (std::atan2(v, u) / kTwoPi + 0.5f) * float(streaks);
            const int s = int(a) % streaks;
            const float reach = 0.6f + 0.35f * unit(hash3(uint32_t(s), 1u, seed));  // length of streak s
            const float across = std::fabs(a - float(int(a)) - 0.5f) * 2.0f;  // 0 on the streak
            const float width = std::max(0.02f, 0.25f * (1.0f - r));          // thinner towards the tip
            float b = 0.0f;
            if (r < reach) b = std::exp(-(across * across) / (width * width)) * (0.4f + 0.6f * r / reach);
            b += 0.3f * std::exp(-r * r / 0.004f);  // the bright centre
            put(data, f, x, y, scaleLightStructureTextures(lerp(c, tip, std::min(r / reach, 1.0f)), std::min(b, 1.0f)));
        }
}

// ---- spot cones ----

void genSpot(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kSpotFirst;
    // The cone starts near the texel that lands on the canvas centre (the
    // turn's pivot) and opens towards the opposite corner.
    const float ax = 88.0f / 600.0f, ay = 88.0f / 600.0f;
    const float half = 0.2f + 0.05f * float(k % 4);  // half opening angle, radians
    const float soft = 0.3f + 0.1f * float(k / 4);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width) - ax, v = (float(y) + 0.5f) / float(f.height) - ay;
            const float r = std::sqrt(u * u + v * v);
            const float off = std::fabs(std::atan2(v, u) - 0.785398f);
            const float edge = std::clamp((half - off) / (half * soft) + 0.5f, 0.0f, 1.0f);
            const float len = std::clamp(1.0f - r / 1.1f, 0.0f, 1.0f);
            put(data, f, x, y, scaleLightStructureTextures(Col{1.0f, 0.97f, 0.9f}, edge * edge * len));
        }
}

// ---- light leaks ----

void genLeak(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kLeakFirst;
    const uint32_t seed = 24000u + uint32_t(k) * 53u;
    // Source of the leak: a corner or the middle of an edge.
    const float sx = (k % 3) * 0.5f, sy = ((k / 3) % 3 == 1) ? 0.5f : float((k / 3) % 2);
    const Col warm{1.0f, 0.45f + 0.1f * float(k % 3), 0.15f};
    const Col hot{1.0f, 0.9f, 0.6f};
    const float reach = 0.45f + 0.2f * unit(hash3(1u, 2u, seed));
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width), v = (float(y) + 0.5f) / float(f.height);
            const float d = std::sqrt((u - sx) * (u - sx) + (v - sy) * (v - sy)) / reach;
            const float wobble = 0.1f * std::sin(u * 9.0f + float(k)) * std::sin(v * 7.0f - float(k));
            const float b = std::clamp(1.0f - d + wobble, 0.0f, 1.0f);
            put(data, f, x, y, scaleLightStructureTextures(lerp(warm, hot, b * b), b));
        }
}

// ---- second exposures ----

void genDouble(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kDoubleFirst;
    const uint32_t seed = 25000u + uint32_t(k) * 59u;
    const Col skyTop = lerp(Col{0.25f, 0.45f, 0.8f}, Col{0.9f, 0.5f, 0.3f}, float(k % 4) / 3.0f);
    const Col skyLow{0.95f, 0.9f, 0.8f};
    const Col hills[2] = {{0.35f, 0.4f, 0.45f}, {0.12f, 0.15f, 0.18f}};
    const float sunX = 0.2f + 0.6f * unit(hash3(1u, 1u, seed)), sunY = 0.25f + 0.2f * unit(hash3(2u, 2u, seed));
    const bool silhouette = (k % 2) == 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width), v = (float(y) + 0.5f) / float(f.height);
            Col c = lerp(skyTop, skyLow, v);
            const float ds = std::sqrt((u - sunX) * (u - sunX) + (v - sunY) * (v - sunY));
            if (ds < 0.06f) c = Col{1.0f, 0.95f, 0.8f};
            for (int l = 0; l < 2; ++l) {
                const float horizon = 0.55f + 0.15f * float(l) + 0.06f * std::sin(u * (5.0f + 3.0f * float(l)) + float(k)) +
                                      0.03f * std::sin(u * 17.0f - float(k + l));
                if (v > horizon) c = hills[l];
            }
            if (silhouette) {
                // A head and shoulders in profile, dark against the scene.
                const float hx = (u - 0.5f) / 0.16f, hy = (v - 0.42f) / 0.2f;
                const float body = (u - 0.5f) * (u - 0.5f) / 0.09f + (v - 1.0f) * (v - 1.0f) / 0.12f;
                if (hx * hx + hy * hy < 1.0f || body < 1.0f) c = Col{0.05f, 0.05f, 0.06f};
            }
            put(data, f, x, y, c);
        }
}

}  // namespace

void registerStructureTextures() {
    using kf::textures::registerTextureFamily;
    registerTextureFamily({kLightFirst, kLightCount, {512, 512, 6}, nullptr, "an_light%02d.dat", genLight});
    registerTextureFamily({kToneFirst, kToneCount, {128, 128, 6}, nullptr, "an_tone%02d.dat", genTone});
    registerTextureFamily({kDoubleFirst, kDoubleCount, {768, 768, 3}, nullptr, "an_double%02d.dat", genDouble});
    registerTextureFamily({kGlowFirst, kGlowCount, {}, glowFormat, "li_glow%02d.dat", genGlow});
    registerTextureFamily({kBorderFirst, kBorderCount, {1000, 1000, 3}, nullptr, "li_border%02d.dat", genBorder});
    registerTextureFamily({kLeakFirst, kLeakCount, {1024, 1024, 3}, nullptr, "li_lierr%02d.dat", genLeak});
    registerTextureFamily({kFireworkFirst, kFireworkCount, {512, 512, 3}, nullptr, "li_firework%02d.dat",
                           genFirework});
    registerTextureFamily({kSpotFirst, kSpotCount, {600, 600, 3}, nullptr, "li_spot%02d.dat", genSpot});
}

}  // namespace kf::light
