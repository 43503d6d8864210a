// Procedural content of the texture slots the light family's structure and
// overlay operators read, for slots without an installed texture file. Each
// generator makes the channel structure its operator reads and nothing
// depends on anything but the slot and the texel position, so a slot is the
// same on every run:
//   glass            R/B relief about 0.5 (16-bit)
//   cubes            eight bands of 64 rows, one cube stamp each: red above
//                    0 marks the stamp; 65535 / 43690 / 26000 shade the top,
//                    left and right face (43690 keeps a colour)
//   cloth, linen,    green relief about 128 (grey texels); cloth a weave,
//   crack, stone     linen an uneven fine weave, crack cracked paint, stone
//                    a pebbled surface
//   paper            R/B shift about 128, G fibre shading
//   metal            R/B slopes (128 flat), G tint about 128
//   puzzle           piece outlines with knobs as R/B slopes about 128
//   wave             ripples as R/B slopes about 128
//   film frames      a dark frame with sprocket holes around a clear window
//   obscura          R light of its own, G zoom and darkening to the rim
//   vignette         green: bright middle falling to the rim
//   flags            32 made-up flags of stripes and crosses
//   motifs           simple drawn shapes on white (hand-drawn: wobbly ink)
// Tiled families wrap seamlessly; relief channels have their mean taken out
// before they are quantised, so they do not brighten or darken on average.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "operators/common/texture_content.h"
#include "operators/light/light_internal.h"
#include "operators/light/texture_noise.h"

namespace kf::light {

namespace {

using kf::textures::TextureFamily;
using kf::textures::TextureFormat;

constexpr float kPiLightTextures = 3.14159265f;
constexpr float kTwoPiLightTextures = 6.28318531f;

using namespace kf::light::noise;

// Per-texel float fields, quantised with their mean removed.
struct Field {
    int w, h;
    std::vector<float> v;
    Field(int width, int height) : w(width), h(height), v(size_t(width) * size_t(height), 0.0f) {}
    float& at(int x, int y) { return v[size_t(y) * size_t(w) + size_t(x)]; }
    float at(int x, int y) const { return v[size_t(y) * size_t(w) + size_t(x)]; }
    void removeMean() {
        double s = 0.0;
        for (float f : v) s += f;
        const float m = float(s / double(v.size()));
        for (float& f : v) f -= m;
    }
    // Scales so that the largest magnitude becomes `peak`.
    void normalise(float peak) {
        float m = 0.0f;
        for (float f : v) m = std::max(m, std::fabs(f));
        if (m > 0.0f)
            for (float& f : v) f *= peak / m;
    }
};

void put8(unsigned char* data, const TextureFormat& f, int x, int y, int ch, float value) {
    const float c = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
    data[(size_t(y) * size_t(f.width) + size_t(x)) * 3 + size_t(ch)] = static_cast<unsigned char>(std::lround(c));
}
void put16(unsigned char* data, const TextureFormat& f, int x, int y, int ch, float value) {
    const float c = value < 0.0f ? 0.0f : (value > 65535.0f ? 65535.0f : value);
    auto* p = reinterpret_cast<uint16_t*>(data);
    p[(size_t(y) * size_t(f.width) + size_t(x)) * 3 + size_t(ch)] = static_cast<uint16_t>(std::lround(c));
}

// Green relief about 128 from a zero-mean field (peak +-100), written grey.
void writeGreyRelief(Field& field, const TextureFormat& f, unsigned char* data) {
    field.removeMean();
    field.normalise(100.0f);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            for (int ch = 0; ch < 3; ++ch) put8(data, f, x, y, ch, 128.0f + field.at(x, y));
}

// Slopes of a periodic height field into R (horizontal) and B (vertical)
// about 128, G from `green`. Central differences of a periodic field sum to
// zero, so the slopes average out flat.
void writeSlopes(const Field& height, const TextureFormat& f, unsigned char* data, float peak, const Field* green) {
    Field sx(f.width, f.height), sy(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const int xl = (x + f.width - 1) % f.width, xr = (x + 1) % f.width;
            const int yu = (y + f.height - 1) % f.height, yd = (y + 1) % f.height;
            sx.at(x, y) = (height.at(xr, y) - height.at(xl, y)) * 0.5f;
            sy.at(x, y) = (height.at(x, yd) - height.at(x, yu)) * 0.5f;
        }
    float m = 0.0f;
    for (size_t i = 0; i < sx.v.size(); ++i) m = std::max(m, std::max(std::fabs(sx.v[i]), std::fabs(sy.v[i])));
    const float k = m > 0.0f ? peak / m : 0.0f;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            put8(data, f, x, y, 0, 128.0f + sx.at(x, y) * k);
            put8(data, f, x, y, 1, green ? 128.0f + green->at(x, y) : 128.0f);
            put8(data, f, x, y, 2, 128.0f + sy.at(x, y) * k);
        }
}

// ---- glass (slot 2) ----

void genGlass(int slot, const TextureFormat& f, unsigned char* data) {
    (void)slot;
    Field r(f.width, f.height), b(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            // Rounded glass blocks (6 x 6 per texture) with a wavy distortion.
            const float wob = fbm(u, v, 4, 3, 77u) * 0.6f;
            r.at(x, y) = std::sin(kTwoPiLightTextures * 6.0f * u + wob) + 0.35f * std::sin(kTwoPiLightTextures * 17.0f * u + 2.0f * wob);
            b.at(x, y) = std::sin(kTwoPiLightTextures * 6.0f * v + wob) + 0.35f * std::sin(kTwoPiLightTextures * 17.0f * v - 2.0f * wob);
        }
    r.removeMean();
    b.removeMean();
    r.normalise(26000.0f);
    b.normalise(26000.0f);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            put16(data, f, x, y, 0, 32768.0f + r.at(x, y));
            put16(data, f, x, y, 1, 32768.0f);
            put16(data, f, x, y, 2, 32768.0f + b.at(x, y));
        }
}

// ---- cubes (slot 3) ----

void genCubes(int slot, const TextureFormat& f, unsigned char* data) {
    (void)slot;
    std::fill(data, data + f.bytes(), 0);
    for (int h = 1; h <= kCubeBands; ++h) {
        // The stamp fills the smallest box of its band (spacing 0): 2o with
        // o = 2h + 1.
        const int s = 2 * (2 * h + 1);
        const float c = float(s) * 0.5f, R = float(s) * 0.5f;
        const int top = kCubeBandRows * (h - 1);
        for (int y = 0; y < s && top + y < f.height; ++y)
            for (int x = 0; x < s && x < f.width; ++x) {
                const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
                const float adx = std::fabs(dx);
                // A pointy-top hexagon: the cube seen along its diagonal.
                if (adx > R * 0.8660254f || std::fabs(dy) + adx * 0.57735f > R) continue;
                float shade;
                if (dy < -adx * 0.57735f)
                    shade = 65535.0f;  // top face, lit
                else if (dx < 0.0f)
                    shade = 43690.0f;  // left face, the colour itself
                else
                    shade = 26000.0f;  // right face, in shadow
                for (int ch = 0; ch < 3; ++ch) put16(data, f, x, top + y, ch, shade);
            }
    }
}

// ---- cloth, linen, crack, stone ----

// Woven threads: `n` threads across the texture, over and under in a plain
// (or, for odd variants, twill) order; `irregular` thickens and thins them.
void genWeave(int slot, const TextureFormat& f, unsigned char* data, int n, float irregular, uint32_t seed) {
    Field field(f.width, f.height);
    const bool twill = (slot % 2) == 1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width) * float(n), v = float(y) / float(f.height) * float(n);
            const int i = int(u), j = int(v);
            const float fu = u - float(i), fv = v - float(j);
            const float thick = 1.0f + irregular * periodicNoise(float(x) / float(f.width), 0.5f, n / 2, seed);
            const float thickV = 1.0f + irregular * periodicNoise(0.5f, float(y) / float(f.height), n / 2, seed + 9u);
            const float warp = std::pow(std::sin(kPiLightTextures * fu), 0.6f) * thick;  // vertical thread profile
            const float weft = std::pow(std::sin(kPiLightTextures * fv), 0.6f) * thickV;
            const bool warpOnTop = twill ? ((i + j) % 3) != 0 : ((i + j) % 2) == 0;
            float height = warpOnTop ? warp * (0.6f + 0.4f * std::sin(kPiLightTextures * fv)) : weft * (0.6f + 0.4f * std::sin(kPiLightTextures * fu));
            height += 0.15f * fbm(float(x) / float(f.width), float(y) / float(f.height), 16, 2, seed + 3u);
            field.at(x, y) = height;
        }
    writeGreyRelief(field, f, data);
}

void genCloth(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kClothFirst;
    genWeave(slot, f, data, 16 + 4 * k, 0.1f, 1000u + uint32_t(k));
}

void genLinen(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kLinenFirst;
    genWeave(slot, f, data, 32 + 8 * k, 0.45f, 2000u + uint32_t(k));
}

void genCrack(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kCrackFirst;
    const int cells = 5 + 2 * k;
    const uint32_t seed = 3000u + uint32_t(k) * 7u;
    Field field(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            float d1, d2;
            // The crack lines wander a little.
            const float wu = u + 0.01f * periodicNoise(u, v, 8, seed + 5u);
            const float wv = v + 0.01f * periodicNoise(u, v, 8, seed + 6u);
            cellDistances(wu - std::floor(wu), wv - std::floor(wv), cells, seed, &d1, &d2);
            const float edge = d2 - d1;  // 0 on a crack
            const float groove = edge < 0.06f ? -1.0f + edge / 0.06f : 0.0f;
            // Paint plates bulge slightly towards their middle.
            field.at(x, y) = groove * 1.2f + 0.35f * std::min(edge, 0.5f) +
                             0.1f * fbm(u, v, 32, 2, seed + 9u);
        }
    writeGreyRelief(field, f, data);
}

void genStone(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kStoneFirst;
    const uint32_t seed = 4000u + uint32_t(k) * 13u;
    const int cells = 3 + (k % 7) * 2;
    const float pebbles = float(k % 4) * 0.25f;  // share of the pebble relief
    Field field(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            float d1, d2;
            cellDistances(u, v, cells, seed, &d1, &d2);
            const float rock = fbm(u, v, 4 + (k % 3) * 2, 5, seed);
            field.at(x, y) = rock * (1.0f - pebbles) + pebbles * std::min(d2 - d1, 0.4f);
        }
    writeGreyRelief(field, f, data);
}

// ---- paper ----

void genPaper(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kPaperFirst;
    const uint32_t seed = 5000u + uint32_t(k) * 17u;
    Field shift(f.width, f.height), shade(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            shift.at(x, y) = fbm(u, v, 8 + k * 2, 3, seed);
            // Fibres: noise stretched along one direction, plus grain.
            const float fibre = periodicNoise(u, v * 0.125f + u * 0.02f, 64, seed + 3u);
            shade.at(x, y) = 0.6f * fibre + 0.4f * fbm(u, v, 32, 3, seed + 7u);
        }
    shift.removeMean();
    shift.normalise(60.0f);
    shade.removeMean();
    shade.normalise(40.0f);
    Field shiftB(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) shiftB.at(x, y) = shift.at((x + f.width / 3) % f.width, (y + f.height / 2) % f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            put8(data, f, x, y, 0, 128.0f + shift.at(x, y));
            // About 170: 1.5 x 170 / 255 keeps the brightness at full strength.
            put8(data, f, x, y, 1, 170.0f + shade.at(x, y));
            put8(data, f, x, y, 2, 128.0f + shiftB.at(x, y));
        }
}

// ---- metal ----

void genMetal(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kMetalFirst;
    const uint32_t seed = 6000u + uint32_t(k) * 19u;
    Field height(f.width, f.height), tint(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = float(x) / float(f.width), v = float(y) / float(f.height);
            float hgt;
            if (k % 2 == 0) {
                // Brushed: fine streaks along the rows.
                hgt = periodicNoise(u * 0.0625f, v, 128, seed) * 0.7f + 0.3f * fbm(u, v, 8, 2, seed + 1u);
            } else {
                // Hammered: round dents on a jittered grid.
                float d1, d2;
                cellDistances(u, v, 6 + k, seed, &d1, &d2);
                hgt = d1 * d1 + 0.1f * fbm(u, v, 16, 2, seed + 2u);
            }
            height.at(x, y) = hgt;
            tint.at(x, y) = fbm(u, v, 4, 3, seed + 5u);
        }
    tint.removeMean();
    tint.normalise(30.0f);
    writeSlopes(height, f, data, 90.0f, &tint);
}

// ---- puzzle ----

TextureFormat puzzleFormat(int slot) {
    static const int sizes[kPuzzleCount][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                                               {1024, 768}, {768, 1024}, {512, 512}};
    const int i = std::clamp(slot - kPuzzleFirst, 0, kPuzzleCount - 1);
    return TextureFormat{sizes[i][0], sizes[i][1], 3};
}

// Distance (texels) from (x, y) to the outline of the puzzle pieces: a grid
// of cols x rows pieces whose inner edges carry a round knob on one side or
// the other; the texture's own border is a straight edge, so the tiles join.
float puzzleDistance(float x, float y, int cols, int rows, float pw, float ph, uint32_t seed) {
    const int i = std::clamp(int(x / pw), 0, cols - 1), j = std::clamp(int(y / ph), 0, rows - 1);
    float best = 1e9f;
    const float r = 0.18f * std::min(pw, ph);
    const float open = r * 0.8f;
    // Vertical edges at the left and right of the piece.
    for (int e = 0; e <= 1; ++e) {
        const int ex = i + e;
        const float lx = float(ex) * pw;
        const float my = (float(j) + 0.5f) * ph;
        const bool knob = ex > 0 && ex < cols;
        const bool toRight = (hash3(uint32_t(ex), uint32_t(j), seed) & 1u) != 0;
        const float dy = y - my;
        if (!knob || std::fabs(dy) > open) best = std::min(best, std::fabs(x - lx));
        if (knob) {
            const float cx = lx + (toRight ? 0.6f : -0.6f) * r;
            const float d = std::sqrt((x - cx) * (x - cx) + dy * dy);
            const bool far = toRight ? x >= lx : x <= lx;
            if (far) best = std::min(best, std::fabs(d - r));
        }
    }
    for (int e = 0; e <= 1; ++e) {
        const int ey = j + e;
        const float ly = float(ey) * ph;
        const float mx = (float(i) + 0.5f) * pw;
        const bool knob = ey > 0 && ey < rows;
        const bool down = (hash3(uint32_t(i), uint32_t(ey), seed + 1u) & 1u) != 0;
        const float dx = x - mx;
        if (!knob || std::fabs(dx) > open) best = std::min(best, std::fabs(y - ly));
        if (knob) {
            const float cy = ly + (down ? 0.6f : -0.6f) * r;
            const float d = std::sqrt(dx * dx + (y - cy) * (y - cy));
            const bool far = down ? y >= ly : y <= ly;
            if (far) best = std::min(best, std::fabs(d - r));
        }
    }
    return best;
}

void genPuzzle(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kPuzzleFirst;
    const uint32_t seed = 7000u + uint32_t(k) * 23u;
    // Pieces of about 128 to 256 texels, by variant.
    const int piece = k < 4 ? 128 + 32 * k : 192;
    const int cols = std::max(1, f.width / piece), rows = std::max(1, f.height / piece);
    const float pw = float(f.width) / float(cols), ph = float(f.height) / float(rows);
    const float bevel = 5.0f;
    Field height(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float d = puzzleDistance(float(x) + 0.5f, float(y) + 0.5f, cols, rows, pw, ph, seed);
            height.at(x, y) = std::min(d, bevel) / bevel;
        }
    writeSlopes(height, f, data, 110.0f, nullptr);
}

// ---- wave ----

void genWave(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kWaveFirst;
    const uint32_t seed = 8000u + uint32_t(k) * 29u;
    const int centres = 1 + k;
    float cx[4], cy[4];
    for (int c = 0; c < centres; ++c) {
        cx[c] = (0.2f + 0.6f * unit(hash3(uint32_t(c), 1u, seed))) * float(f.width);
        cy[c] = (0.2f + 0.6f * unit(hash3(uint32_t(c), 2u, seed))) * float(f.height);
    }
    const float wavelength = float(f.width) / (18.0f + 6.0f * float(k));
    Field height(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            float hgt = 0.0f;
            for (int c = 0; c < centres; ++c) {
                const float d = std::sqrt((float(x) - cx[c]) * (float(x) - cx[c]) + (float(y) - cy[c]) * (float(y) - cy[c]));
                hgt += std::sin(kTwoPiLightTextures * d / wavelength) * std::exp(-d / (0.6f * float(f.width)));
            }
            height.at(x, y) = hgt;
        }
    writeSlopes(height, f, data, 100.0f, nullptr);
}

// ---- film frames ----

void genFrame(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kFrameFirst;
    const uint32_t seed = 9000u + uint32_t(k) * 31u;
    const float W = float(f.width), H = float(f.height);
    const bool holesTopBottom = (k % 2) == 0;
    const float border = (0.06f + 0.015f * float(k % 5)) * W;  // dark band with the holes
    const float inner = border + (0.02f + 0.01f * float(k % 3)) * W;  // window edge
    const float corner = (0.01f + 0.02f * float(k % 4)) * W;
    const float holePitch = W / float(10 + (k % 6));
    const float holeW = holePitch * 0.45f, holeH = border * 0.45f;
    const float base = 20.0f + 10.0f * float(k % 3);  // film base, nearly black
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Position along and across the strip.
            const float along = holesTopBottom ? px : py;
            const float across = holesTopBottom ? std::min(py, H - py) : std::min(px, W - px);
            const float side = holesTopBottom ? std::min(px, W - px) : std::min(py, H - py);
            float v = base;
            // The clear window with rounded corners and a soft edge.
            const float ex = std::max(0.0f, inner + corner - across), ey = std::max(0.0f, inner * 0.4f + corner - side);
            const float outside = std::sqrt(ex * ex + ey * ey) - corner;  // > 0 outside the window
            const float soft = std::clamp(1.0f - outside / 3.0f, 0.0f, 1.0f);
            v = base + (250.0f - base) * soft;
            // Sprocket holes in the dark band: clear, rounded rectangles.
            if (across < border) {
                const float t = std::fmod(along, holePitch) - holePitch * 0.5f;
                const float c = border * 0.5f - across;
                if (std::fabs(t) < holeW * 0.5f && std::fabs(c) < holeH * 0.5f) v = 235.0f;
            }
            // Dust and hairline scratches in the window.
            if (soft > 0.5f) {
                const uint32_t hh = hash3(uint32_t(x), uint32_t(y), seed);
                if ((hh & 0x3FFFu) == 0) v *= 0.3f;
                const float sx = W * (0.2f + 0.6f * unit(hash3(1u, 0u, seed)));
                if (k % 3 == 0 && std::fabs(px - sx - 6.0f * std::sin(py * 0.01f)) < 0.8f) v *= 0.75f;
            }
            for (int ch = 0; ch < 3; ++ch) put8(data, f, x, y, ch, v);
        }
}

// ---- obscura ----

void genObscura(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kObscuraFirst;
    const float W = float(f.width), H = float(f.height);
    const float lx = 0.5f + 0.12f * float((k % 3) - 1), ly = 0.35f + 0.1f * float(k / 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / W - 0.5f, v = (float(y) + 0.5f) / H - 0.5f;
            const float r = std::sqrt(u * u + v * v) / 0.7071f;  // 0 centre .. 1 corner
            // G: the projection grows and darkens towards the rim.
            const float zoom = std::clamp(std::pow(r, 1.5f + 0.25f * float(k)), 0.0f, 1.0f);
            // R: light falling through the opening, a soft spot.
            const float du = (float(x) + 0.5f) / W - lx, dv = (float(y) + 0.5f) / H - ly;
            const float light = 0.15f + 0.75f * std::exp(-(du * du + dv * dv) / (0.02f + 0.01f * float(k)));
            put8(data, f, x, y, 0, light * 255.0f);
            put8(data, f, x, y, 1, zoom * 255.0f);
            put8(data, f, x, y, 2, light * 200.0f);
        }
}

// ---- vignette ----

void genVignette(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kVignetteFirst;
    const float W = float(f.width), H = float(f.height);
    const float aspect = 1.0f + 0.15f * float(k % 3);         // ellipse
    const float power = 2.0f + float(k % 4);                   // roundness (2 round .. 5 near box)
    const float inner = 0.4f + 0.05f * float((k / 4) % 4);     // start of the fall
    const float width = 0.45f + 0.15f * float(k % 2);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = std::fabs((float(x) + 0.5f) / W - 0.5f) * 2.0f;
            const float v = std::fabs((float(y) + 0.5f) / H - 0.5f) * 2.0f * aspect;
            const float r = std::pow(std::pow(u, power) + std::pow(v, power), 1.0f / power);
            const float t = std::clamp((r - inner) / width, 0.0f, 1.0f);
            const float g = 255.0f * (1.0f - smooth(t));
            put8(data, f, x, y, 0, g);
            put8(data, f, x, y, 1, g);
            put8(data, f, x, y, 2, g);
        }
}

// ---- flags ----

struct Rgb {
    float r, g, b;
};

// Soft, uncommon flag colours (lavender, salmon, mint, ...): every made-up
// flag takes at least two of them, so none comes out as a real one.
const Rgb kFlagColours[] = {
    {181, 160, 220}, {240, 150, 130}, {160, 225, 190}, {235, 200, 120}, {120, 160, 180}, {200, 120, 160},
    {150, 150, 90},  {250, 235, 200}, {90, 110, 140},  {230, 170, 200}, {110, 180, 170}, {190, 140, 100},
};
constexpr int kFlagColourCount = int(sizeof kFlagColours / sizeof kFlagColours[0]);

Rgb flagColour(int k, int i) { return kFlagColours[(k * 5 + i * 7 + i * i) % kFlagColourCount]; }

void genFlag(int slot, const TextureFormat& f, unsigned char* data) {
    const int k = slot - kFlagFirst;
    const int layout = k % 8;
    const int stripes = 3 + (k / 8) % 4;  // 3..6
    const float W = float(f.width), H = float(f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / W, v = (float(y) + 0.5f) / H;
            int idx = 0;
            switch (layout) {
                case 0: idx = int(v * float(stripes)); break;                              // horizontal stripes
                case 1: idx = int(u * float(stripes)); break;                              // vertical stripes
                case 2: idx = int((u + v) * 0.5f * float(stripes + 2)); break;             // diagonal bands
                case 3: {                                                                   // off-centre cross
                    const bool cross = std::fabs(u - 0.36f) < 0.07f || std::fabs(v - 0.5f) < 0.09f;
                    idx = cross ? 1 : 0;
                    break;
                }
                case 4: {                                                                   // saltire
                    const float a = std::fabs((u - 0.5f) * W - (v - 0.5f) * H) / W;
                    const float b = std::fabs((u - 0.5f) * W + (v - 0.5f) * H) / W;
                    idx = (a < 0.06f || b < 0.06f) ? 1 : (v < 0.5f ? 0 : 2);
                    break;
                }
                case 5: {                                                                   // chevron and stripes
                    const float c = u * 1.6f - (0.5f - std::fabs(v - 0.5f));
                    idx = c < 0.0f ? 3 : int(v * float(stripes));
                    break;
                }
                case 6: {                                                                   // quarters with a centred cross
                    const bool cross = std::fabs(u - 0.5f) < 0.05f || std::fabs(v - 0.5f) < 0.07f;
                    idx = cross ? 2 : ((u < 0.5f) == (v < 0.5f) ? 0 : 1);
                    break;
                }
                default: {                                                                  // border and stripes
                    const bool border = u < 0.06f || u > 0.94f || v < 0.08f || v > 0.92f;
                    idx = border ? 3 : int(u * float(stripes));
                    break;
                }
            }
            const Rgb c = flagColour(k, idx);
            put8(data, f, x, y, 0, c.r);
            put8(data, f, x, y, 1, c.g);
            put8(data, f, x, y, 2, c.b);
        }
}

// ---- motifs ----

// Signed distance-like value of shape `shape` at (u, v) (centred, units of
// the shorter side): below 0 inside.
float shapeValue(int shape, float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    const float a = std::atan2(v, u);
    switch (shape % 6) {
        case 0: return r - 0.3f;                                         // disc
        case 1: return std::max(std::fabs(u), std::fabs(v)) - 0.26f;    // square
        case 2: return r - (0.22f + 0.1f * std::cos(5.0f * a));          // star
        case 3: {                                                        // heart
            const float x = u * 2.6f, y = -v * 2.6f + 0.3f;
            const float q = x * x + y * y - 1.0f;
            return q * q * q - x * x * y * y * y;
        }
        case 4: return std::max(-v - 0.25f, std::fabs(u) * 1.7f + v - 0.25f);  // triangle
        default: return std::fabs(r - 0.27f) - 0.05f;                   // ring
    }
}

void genMotif(int slot, const TextureFormat& f, unsigned char* data, bool handDrawn, int k) {
    const uint32_t seed = (handDrawn ? 11000u : 10000u) + uint32_t(k) * 37u;
    const float S = float(std::min(f.width, f.height));
    const Rgb ink = handDrawn ? Rgb{40, 35, 60} : flagColour(k, 1);
    const Rgb fill = flagColour(k, 2);
    const int shape = k;
    const int copies = handDrawn ? 1 : 1 + k % 3;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            Rgb c{250, 248, 242};  // paper white
            for (int n = 0; n < copies; ++n) {
                const float ox = (copies == 1 ? 0.5f : 0.25f + 0.5f * float(n) / float(copies - 1)) * float(f.width);
                const float sc = copies == 1 ? 1.0f : 0.6f;
                float u = (float(x) - ox) / (S * sc), v = (float(y) - 0.5f * float(f.height)) / (S * sc);
                if (handDrawn) {
                    // A trembling hand: the outline wanders by a few texels.
                    u += 0.012f * periodicNoise(float(x) / float(f.width), float(y) / float(f.height), 12, seed);
                    v += 0.012f * periodicNoise(float(x) / float(f.width), float(y) / float(f.height), 12, seed + 1u);
                }
                const float d = shapeValue(shape + n, u, v);
                const float line = handDrawn ? 0.012f : 0.008f;
                if (std::fabs(d) < line * (shape % 6 == 3 ? 3.0f : 1.0f))
                    c = ink;
                else if (d < 0.0f && !handDrawn)
                    c = fill;
            }
            put8(data, f, x, y, 0, c.r);
            put8(data, f, x, y, 1, c.g);
            put8(data, f, x, y, 2, c.b);
        }
}

void genMotiv(int slot, const TextureFormat& f, unsigned char* data) {
    genMotif(slot, f, data, false, slot - kMotivFirst);
}
void genHWMotiv(int slot, const TextureFormat& f, unsigned char* data) {
    genMotif(slot, f, data, true, slot - kHWMotivFirst);
}

}  // namespace

void registerTextures() {
    using kf::textures::registerTextureFamily;
    const TextureFormat s512{512, 512, 3};
    const TextureFormat s1024{1024, 1024, 3};
    const TextureFormat s1024x768{1024, 768, 3};
    registerTextureFamily({kGlassSlot, 1, {993, 993, 6}, nullptr, "2d_structure.dat", genGlass});
    registerTextureFamily({kCubesSlot, 1, {512, 512, 6}, nullptr, "2d_cubes.dat", genCubes});
    registerTextureFamily({kClothFirst, 7, s512, nullptr, "2d_Fabric%02d.dat", genCloth});
    registerTextureFamily({kCrackFirst, 7, s512, nullptr, "2d_crack%02d.dat", genCrack});
    registerTextureFamily({kPaperFirst, 7, s512, nullptr, "2d_paper%02d.dat", genPaper});
    registerTextureFamily({kMetalFirst, 7, s512, nullptr, "2d_metal%02d.dat", genMetal});
    registerTextureFamily({kPuzzleFirst, kPuzzleCount, {}, puzzleFormat, "2d_puzzle%d.dat", genPuzzle});
    registerTextureFamily({kLinenFirst, 7, s512, nullptr, "2d_linen%02d.dat", genLinen});
    registerTextureFamily({kStoneFirst, 28, s512, nullptr, "an_stone%02d.dat", genStone});
    registerTextureFamily({kVignetteFirst, 21, {320, 320, 3}, nullptr, "an_vignette%02d.dat", genVignette});
    registerTextureFamily({kFrameFirst, 30, s1024, nullptr, "an_frame%02d.dat", genFrame});
    registerTextureFamily({kObscuraFirst, 6, s1024, nullptr, "an_obscura%02d.dat", genObscura});
    registerTextureFamily({kFlagFirst, 32, s1024x768, nullptr, "cd0_flag%02d.dat", genFlag});
    registerTextureFamily({kWaveFirst, 4, s1024, nullptr, "2d_wave%02d.dat", genWave});
    registerTextureFamily({kMotivFirst, 10, s1024x768, nullptr, "cd0_motiv_%02d.dat", genMotiv});
    registerTextureFamily({kHWMotivFirst, 18, s1024, nullptr, "cd2_hwmotiv%02d.dat", genHWMotiv});
}

}  // namespace kf::light
