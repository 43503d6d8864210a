// Deterministic noise for the procedural texture generators of the light
// family: a position hash, value noise on a lattice that wraps at the
// texture edge, and its octave sum.
#pragma once

#include <cmath>
#include <cstdint>

namespace kf::light::noise {

inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
inline float unit(uint32_t h) { return float(h & 0xFFFFFFu) / float(0xFFFFFF); }  // 0..1

inline float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a lattice of `cells` x `cells` that wraps at the texture
// edge: u, v in 0..1 of the texture.
inline float periodicNoise(float u, float v, int cells, uint32_t seed) {
    const float x = u * float(cells), y = v * float(cells);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = smooth(x - float(ix)), fy = smooth(y - float(iy));
    auto at = [&](int i, int j) {
        const int a = ((i % cells) + cells) % cells, b = ((j % cells) + cells) % cells;
        return unit(hash3(uint32_t(a), uint32_t(b), seed)) * 2.0f - 1.0f;
    };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

inline float fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * periodicNoise(u, v, cells << o, seed + uint32_t(o) * 101u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Cells of a jittered grid that wraps: distance to the nearest and second
// nearest feature point (in texture fractions).
inline void cellDistances(float u, float v, int cells, uint32_t seed, float* d1, float* d2) {
    const float x = u * float(cells), y = v * float(cells);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float a = 1e9f, b = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const int cx = ix + i, cy = iy + j;
            const uint32_t hx = uint32_t(((cx % cells) + cells) % cells), hy = uint32_t(((cy % cells) + cells) % cells);
            const float px = float(cx) + 0.15f + 0.7f * unit(hash3(hx, hy, seed));
            const float py = float(cy) + 0.15f + 0.7f * unit(hash3(hx, hy, seed + 1u));
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < a) {
                b = a;
                a = d;
            } else if (d < b) {
                b = d;
            }
        }
    *d1 = a;
    *d2 = b;
}

}  // namespace kf::light::noise
