// Edge-glow effects. An edge map of the luminance (gradient magnitude above
// a threshold) is turned into a glow and screen-blended over the image:
// - Kirlian: a coloured inner glow and a wider corona of the neighbouring hue;
// - Fire: the edges burn upwards (flames decay with height, modulated by a
//   deterministic turbulence field) in a red-orange-yellow palette;
// - Smoke: the same upward drift, longer, softer and grey;
// - SoftKirlian: one soft glow of a single hue;
// - FluidKirlian: the glow is smeared along the edges (line integral along
//   the isophote direction), so it flows around the contours.
// The turbulence is a value-noise field seeded with a fixed value, so
// previews and full runs show the same flames; it depends on the pixel
// position, which makes these operators position-dependent.
//
// Rows of Kirlian, Fire, Smoke: p[0][0] strength, p[1][0] size, p[2][0] hue
// (Kirlian) or colour shift, p[3][0] edge threshold, p[4][0] turbulence;
// layer row 8, geometry row 9. SoftKirlian, FluidKirlian: p[0][0] strength,
// p[1][0] size, p[2][0] hue; layer row 3, geometry row 4.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/blur.h"
#include "operators/sharpen/detail_workers.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "runtime/operator_entries.h"
#include "core/optables.h"

namespace {

// Grows a glow out of luminance edges and screens it over the picture. Each entry point calls
// runGlow with its Glow value, and runGlow runs one chain: luminance plane, thresholded edge
// plane, a spreading step chosen by the kind, colouring and blending into a separate effect image,
// then MP_DetailFinish. The passes are small functors that split the picture into rows or columns
// and share the grey planes, so each pass relies on the one before it being complete. The planes
// change roles on the way, most of all for Fluid, which reuses the edge plane as output.
enum class Glow { Kirlian, Fire, Smoke, Soft, Fluid };

constexpr uint32_t kSeed = 0x12345678u;

// Hashes a lattice point to [0, 1). Unsigned arithmetic wraps by definition, so the
// multiplications may overflow and negative coordinates are allowed. The low 24 bits are kept
// because a float holds them exactly; the largest result stays just below 1. No shared state is
// involved, so jobs may call it in any order.
inline float hash01(int x, int y) {
    uint32_t h = kSeed ^ (uint32_t(x) * 0x27d4eb2du) ^ (uint32_t(y) * 0x165667b1u);
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return float(h & 0xffffffu) * (1.0f / 16777216.0f);
}

// Smooth value noise 0..1 with cells of `cell` pixels.
inline float valueNoise(int x, int y, int cell) {
    // Division rounded down, so that cells keep their size across zero: with cell 4, x = -1 gives
    // (-1 - 4 + 1) / 4 = -1, where plain division would give 0. `cell` must be positive.
    const int cx = x >= 0 ? x / cell : (x - cell + 1) / cell;
    const int cy = y >= 0 ? y / cell : (y - cell + 1) / cell;
    float fx = float(x - cx * cell) / float(cell), fy = float(y - cy * cell) / float(cell);
    // Smoothstep has zero slope at 0 and 1, so cell borders do not show as creases. Adjacent cells
    // hash the same shared corners, which keeps the field continuous.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = hash01(cx, cy), b = hash01(cx + 1, cy), c = hash01(cx, cy + 1), d = hash01(cx + 1, cy + 1);
    return (a + (b - a) * fx) * (1.0f - fy) + (c + (d - c) * fx) * fy;
}

// Fully saturated colour of a cyclic hue, where whole numbers are red: 0.5 gives h = 3, f = 0 and
// so (0, 1, 1), cyan.
MP_Float3 hueColor(float hue) {
    float h = hue - std::floor(hue);
    h *= 6.0f;
    const float f = h - std::floor(h);
    // The remainder matters for a tiny negative hue: hue - floor(hue) can round up to 1, h becomes
    // 6, and 6 % 6 leads back to red.
    switch (int(h) % 6) {
        case 0: return {1.0f, f, 0.0f};
        case 1: return {1.0f - f, 1.0f, 0.0f};
        case 2: return {0.0f, 1.0f, f};
        case 3: return {0.0f, 1.0f - f, 1.0f};
        case 4: return {f, 0.0f, 1.0f};
        default: return {1.0f, 0.0f, 1.0f - f};
    }
}

// Replaces NaN, the one value unequal to itself. std::clamp would let a NaN through, and
// converting it to int is undefined. Compiler options that assume no NaN would defeat the test.
inline float safe(float v, float fallback) { return v == v ? v : fallback; }

// Null pointers are refused and an empty picture counts as success. The destination is handed on
// only in the final MP_DetailFinish call, so a failed allocation leaves it unwritten.
int runGlow(Glow kind, unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    // The two small kinds keep layer and geometry in rows 3 and 4, where the others have threshold
    // and turbulence. Those rows must not be read as sliders for them, hence the constants chosen
    // through `small` below.
    const bool small = kind == Glow::Soft || kind == Glow::Fluid;
    const int layerRow = small ? 3 : 8, geometryRow = small ? 4 : 9;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(w) * size_t(h);

    const float strength = std::clamp(safe(params->p[0][0], 0.0f), 0.0f, 1.0f);
    const float psf = params->previewscalingfactor > 0.0f ? params->previewscalingfactor : 1.0f;
    // At full scale the slider spans 5 to 25 pixels (0.2 * 25 and 1.0 * 25). The preview factor
    // shrinks this with the picture, and the lower bound of 1 keeps later divisions and loops
    // valid.
    const int size = std::clamp(int((0.2f + 0.8f * std::clamp(safe(params->p[1][0], 0.5f), 0.0f, 1.0f)) * 25.0f * psf),
                                1, 500);
    const float hue = safe(params->p[2][0], 0.0f);
    const float threshold = small ? 0.02f : 0.1f * std::clamp(safe(params->p[3][0], 0.2f), 0.0f, 1.0f);
    const float turbulence = small ? 0.0f : std::clamp(safe(params->p[4][0], 0.5f), 0.0f, 1.0f);

    MP_DetailHeap heap;
    auto* effect = static_cast<uint16_t*>(heap.get(pixels * 6));
    auto* lum = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* edge = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* glowA = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* glowB = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!effect || !lum || !edge || !glowA || !glowB) return MP_OUTOFMEMORY;

    MP_MT_RunLuminancePlane(w, h, source, lum, params);
    // Sobel gradient with replicated borders. The factor 1/8 makes it the luminance change per
    // pixel: a ramp rising by s per pixel gives (1 + 2 + 1) * 2s / 8 = s.
    struct Edges {
        int w, h;
        float threshold;
        const uint16_t* lum;
        uint16_t* edge;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y) {
                const uint16_t* up = lum + size_t(std::max(y - 1, 0)) * size_t(w);
                const uint16_t* mid = lum + size_t(y) * size_t(w);
                const uint16_t* dn = lum + size_t(std::min(y + 1, h - 1)) * size_t(w);
                for (int x = 0; x < w; ++x) {
                    const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
                    const float gx = (float(up[r]) + 2.0f * float(mid[r]) + float(dn[r]) - float(up[l]) -
                                      2.0f * float(mid[l]) - float(dn[l])) * (1.0f / 8.0f);
                    const float gy = (float(dn[l]) + 2.0f * float(dn[x]) + float(dn[r]) - float(up[l]) -
                                      2.0f * float(up[x]) - float(up[r])) * (1.0f / 8.0f);
                    // The threshold is subtracted, not just compared, so edges fade in from zero.
                    // With threshold 0.02 a gradient of 0.12 gives 0.1 * 4 = 0.4 of full scale; a
                    // gradient 0.25 above the threshold saturates.
                    const float m = std::sqrt(gx * gx + gy * gy) * MP_SAMPLE_TO_FLOAT - threshold;
                    edge[size_t(y) * size_t(w) + size_t(x)] = uint16_t(std::clamp(m * 4.0f, 0.0f, 1.0f) * 65535.0f);
                }
            }
        }
    } edges{w, h, threshold, lum, edge};
    MP_DetailStripePass(h, edges);

    // Upward propagation (fire, smoke), column by column.
    if (kind == Glow::Fire || kind == Glow::Smoke) {
        // Carries edge strength up each column. `length` is the distance over which a flame falls
        // to 1/e without turbulence: at size 25 that is 50 rows for Fire and 100 for Smoke, with
        // noise cells of 12 pixels.
        struct Rise {
            int w, h, length, cell;
            float turbulence;
            const uint16_t* edge;
            uint16_t* out;
            // The range is one of columns, because f is carried from row to row; splitting by rows
            // would cut the flames at each job border.
            void operator()(int x0, int x1) const {
                const float base = std::exp(-1.0f / float(length));
                for (int x = x0; x < x1; ++x) {
                    float f = 0.0f;
                    // Starts at the bottom row, since every pixel needs the finished value of the
                    // one below it.
                    for (int y = h - 1; y >= 0; --y) {
                        const float n = valueNoise(x, y, cell);
                        // Noise can only shorten a flame: at turbulence 1 the factor per row drops
                        // by up to 15 percent, at 0 it is `base` alone.
                        const float decay = base * (1.0f - turbulence * 0.15f * n);
                        const float e = float(edge[size_t(y) * size_t(w) + size_t(x)]);
                        // The maximum lets a stronger edge restart the flame and, unlike a sum,
                        // never exceeds the edge range, so the conversion to 16 bits fits.
                        f = std::max(e, f * decay);
                        out[size_t(y) * size_t(w) + size_t(x)] = uint16_t(f);
                    }
                }
            }
        } rise{w, h, kind == Glow::Fire ? size * 2 : size * 4, std::max(4, size / 2), turbulence, edge, glowA};
        MP_DetailStripePass(w, rise);
        // Blurred in place, which MP_DetailBlurPlane permits. It also blends neighbouring columns,
        // which were propagated independently.
        if (MP_DetailBlurPlane(std::max(1, kind == Glow::Fire ? size / 3 : size), w, h, glowA, glowA) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
    } else {
        if (MP_DetailBlurPlane(kind == Glow::Soft ? size * 2 : size, w, h, edge, glowA) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
        // The corona comes from the edge plane again, at three times the reach of the inner glow.
        // Of the kinds coloured below, only Kirlian reads glowB as a glow.
        if (kind == Glow::Kirlian && MP_DetailBlurPlane(size * 3, w, h, edge, glowB) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
        if (kind == Glow::Fluid) {
            // Line integral of the glow along the isophote of the blurred luminance.
            if (MP_DetailBlurPlane(std::max(1, size / 2), w, h, lum, glowB) != MP_SUCCESS) return MP_OUTOFMEMORY;
            struct Flow {
                int w, h, n;
                const uint16_t *glow, *guide;
                uint16_t* out;
                void operator()(int y0, int y1) const {
                    for (int y = y0; y < y1; ++y)
                        for (int x = 0; x < w; ++x) {
                            const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
                            const int u = std::max(y - 1, 0), d = std::min(y + 1, h - 1);
                            // Differences stay unscaled, since only their direction is used.
                            const float gx = float(guide[size_t(y) * size_t(w) + size_t(r)]) -
                                             float(guide[size_t(y) * size_t(w) + size_t(l)]);
                            const float gy = float(guide[size_t(d) * size_t(w) + size_t(x)]) -
                                             float(guide[size_t(u) * size_t(w) + size_t(x)]);
                            const float len = std::sqrt(gx * gx + gy * gy);
                            // The gradient turned by 90 degrees, as a unit vector. At a vertical
                            // edge (gy = 0, gx > 0) it is (0, 1), so the walk runs down along the
                            // edge. Flat spots have no direction and use the horizontal one, which
                            // also avoids dividing by zero.
                            const float tx = len > 0.0f ? -gy / len : 1.0f, ty = len > 0.0f ? gx / len : 0.0f;
                            float sum = 0.0f;
                            int cnt = 0;
                            // Averages 2n + 1 samples on a straight segment whose direction is
                            // fixed at the centre pixel, so the cost per pixel grows with size: 51
                            // reads at size 25. Positions beyond the border repeat the border
                            // pixel and still count.
                            for (int k = -n; k <= n; ++k) {
                                const int xx = std::clamp(int(std::lround(float(x) + tx * float(k))), 0, w - 1);
                                const int yy = std::clamp(int(std::lround(float(y) + ty * float(k))), 0, h - 1);
                                sum += float(glow[size_t(yy) * size_t(w) + size_t(xx)]);
                                ++cnt;
                            }
                            out[size_t(y) * size_t(w) + size_t(x)] = uint16_t(sum / float(cnt));
                        }
                }
            } flow{w, h, size, glowA, glowB, edge};  // edge plane is free now
            MP_DetailRowPass(w, h, flow, 0);
            // Flow reads glowA at distant pixels and so cannot write into it. Swapping the
            // pointers gives Compose the smeared plane under the usual name.
            std::swap(glowA, edge);
        }
    }

    struct Compose {
        int w;
        Glow kind;
        float strength;
        MP_Float3 colA, colB;
        const uint16_t *src, *ga, *gb;
        uint16_t* out;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    // Spreading thins the edges out, so the gain restores brightness: a third of
                    // full scale already gives a = 1.
                    const float a = std::min(1.0f, float(ga[i]) * MP_SAMPLE_TO_FLOAT * 3.0f);
                    MP_Float3 g{0.0f, 0.0f, 0.0f};
                    switch (kind) {
                        case Glow::Kirlian: {
                            // The wider blur is fainter still and gets a larger gain. glowB must
                            // be read only in this case; for other kinds it holds no glow.
                            const float b = std::min(1.0f, float(gb[i]) * MP_SAMPLE_TO_FLOAT * 4.0f);
                            g = {colA.x * a + colB.x * b, colA.y * a + colB.y * b, colA.z * a + colB.z * b};
                            break;
                        }
                        case Glow::Fire:  // black body: red, then orange, then yellow-white
                            // The channels start one after another: a = 0.2 gives (0.5, 0, 0), a =
                            // 0.4 gives (1, 0.4, 0) and a = 1 gives (1, 1, 0.9).
                            g = {std::min(1.0f, a * 2.5f), std::clamp(a * 2.5f - 0.6f, 0.0f, 1.0f),
                                 std::clamp(a * 2.5f - 1.6f, 0.0f, 1.0f)};
                            break;
                        case Glow::Smoke:
                            g = {a * 0.8f, a * 0.8f, a * 0.82f};
                            break;
                        default:
                            g = {colA.x * a, colA.y * a, colA.z * a};
                            break;
                    }
                    const uint16_t* c = src + i * 3;
                    uint16_t* o = out + i * 3;
                    const float gc[3] = {g.x, g.y, g.z};
                    for (int ch = 0; ch < 3; ++ch) {
                        const float v = float(c[ch]) * MP_SAMPLE_TO_FLOAT;
                        // The clamp is needed because Kirlian adds two colours, whose sum in one
                        // channel can pass 1.
                        const float s = std::clamp(strength * gc[ch], 0.0f, 1.0f);
                        // Screening only brightens: v = 0.5 with s = 0.4 gives 1 - 0.5 * 0.6 =
                        // 0.7, and s = 0 returns v.
                        const float r = 1.0f - (1.0f - v) * (1.0f - s);  // screen
                        // Adding 0.5 rounds to nearest; the largest value, 65535.5, still
                        // truncates to 65535.
                        o[ch] = uint16_t(std::clamp(r, 0.0f, 1.0f) * 65535.0f + 0.5f);
                    }
                }
        }
    } compose{w, kind, strength, hueColor(hue), hueColor(hue + 0.33f), source, glowA, glowB, effect};
    MP_DetailRowPass(w, h, compose, 4);
    MP_DetailFinish(w, h, source, destination, effect, params, layerRow, geometryRow);
    return MP_SUCCESS;
}

}  // namespace

// The pixel sizes are ignored here and in the entries below: runGlow always works on three 16-bit
// samples per pixel.
KF_OPERATOR_ENTRY(MP_calcPixelKirlian) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runGlow(Glow::Kirlian, width, height, source, destination, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelFire) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runGlow(Glow::Fire, width, height, source, destination, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelSmoke) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runGlow(Glow::Smoke, width, height, source, destination, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelSoftKirlian) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runGlow(Glow::Soft, width, height, source, destination, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelFluidKirlian) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runGlow(Glow::Fluid, width, height, source, destination, params);
}
