/*
 * Finds where an exposure shows something different from the reference and paints corrections of
 * negative strength there. Each pixel is classed as 0 (dark), 1 (bright) or 2 (undecided), against
 * the whole image or its own neighbourhood as a core setting chooses. DeGhost then compares these
 * classes with the reference's in tiles from coarse to fine and paints a stroke for each tile that
 * differs enough. The reference bitmap must have the preview's size and come from the same setting
 * and method, since classes are compared index by index.
 */
#include "merge/deghost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/heap_block.h"
#include "core/mp_settings.h"
#include "core/mp_types.h"
#include "merge/align_maps.h"
#include "merge/weight_brush.h"

namespace {

// MP_LuminanceBin must stay below this count, because its result indexes the histogram and the
// class table unchecked. The 16383 that scales the thresholds is this count less one.
constexpr int kBinsDeghost = 16384;

// Radius r of the diamond window, which holds 2r(r + 1) + 1 pixels: 41 for radius 4, 61 for 5 and
// 85 for 6.
int localRadius(int method) {
    switch (method) {
        case 1: return 6;
        case 2: return 5;
        default: return 4;
    }
}

// Reduces a 16-bit pixel to 0..255. In method 1 the weights add up to 4, so white gives 262140 >>
// 10 = 255. The weighted sum needs 64 bits, and its clamp keeps the result in range whatever the
// weights are.
inline int greyValue(const uint16_t* px, int method, const MP_LevelWeights& w) {
    const int R = px[0], G = px[1], B = px[2];
    switch (method) {
        case 1: return (R + 2 * G + B) >> 10;
        case 2: return std::max({R, G, B}) >> 8;
        case 3: return (std::max({R, G, B}) - std::min({R, G, B})) >> 8;
        default: {
            const int64_t s = int64_t(w.r) * R + int64_t(w.g) * G + int64_t(w.b) * B;
            return int(std::clamp<int64_t>(s >> 22, 0, 255));
        }
    }
}

}  // namespace

void MP_UI_CalcThresholdBitmap(const uint16_t* image, uint8_t* bitmap, int width, int height, float* lowerOut,
                               float* upperOut) {
    float t45 = 0.0f, t55 = 1.0f;
    if (image && bitmap && width > 0 && height > 0) {
        const MP_LevelWeights w = MP_LevelMapWeights();
        // Samples a grid, since the percentiles need no full count: a width of 4000 gives a step
        // of 10, while widths below 800 use every column.
        const int rs = std::max(1, height / 400), cs = std::max(1, width / 400);
        std::vector<int64_t> hist(kBinsDeghost, 0);
        int64_t n = 0;
        for (int y = 0; y < height; y += rs) {
            const uint16_t* row = image + size_t(y) * size_t(width) * 3;
            for (int x = 0; x < width; x += cs) {
                ++hist[size_t(MP_LuminanceBin(w, row + size_t(x) * 3))];
                ++n;
            }
        }
        const int64_t target45 = n * 45 / 100, target55 = n * 55 / 100;
        bool found45 = false, found55 = false;
        int64_t c = hist[0];
        for (int i = 0; i < kBinsDeghost - 1; ++i) {
            const int64_t next = c + hist[size_t(i) + 1];
            // The threshold is the last bin whose running count is still below the target. If bin
            // 0 alone reaches the target, no crossing is found and the default of 0 or 1 stays,
            // which DeGhost rejects as unusable.
            if (!found45 && c < target45 && target45 <= next) {
                t45 = float(i) / 16383.0f;
                found45 = true;
            }
            if (!found55 && c < target55 && target55 <= next) {
                t55 = float(i) / 16383.0f;
                found55 = true;
            }
            c = next;
        }
        const int L = int(t45 * 16383.0f), U = int(t55 * 16383.0f);
        std::array<uint8_t, kBinsDeghost> cls;
        // Bins L to U inclusive are undecided, so pixels near the median never count as a
        // difference. With the default thresholds every bin falls in this class.
        for (int b = 0; b < kBinsDeghost; ++b) cls[size_t(b)] = b > U ? 1 : (b < L ? 0 : 2);
        const size_t pixels = size_t(width) * size_t(height);
        for (size_t i = 0; i < pixels; ++i) bitmap[i] = cls[size_t(MP_LuminanceBin(w, image + i * 3))];
    }
    if (lowerOut) *lowerOut = t45;
    if (upperOut) *upperOut = t55;
}

void MP_UI_CalcLocalThresholdBitmap(const uint16_t* image, uint8_t* bitmap, int width, int height,
                                    float* lowerOut, float* upperOut) {
    // Fixed values, as each pixel has its own thresholds here; they pass DeGhost's range check.
    if (lowerOut) *lowerOut = 0.45f;
    if (upperOut) *upperOut = 0.55f;
    if (!image || !bitmap || width <= 0 || height <= 0) return;
    const int method = std::clamp(MP_UI_GetDeGhostLocalMethod(), 0, 3);
    const int r = localRadius(method);
    const MP_LevelWeights w = MP_LevelMapWeights();
    const size_t pixels = size_t(width) * size_t(height);
    auto greyBlock = kf::core::allocBlock<uint16_t>(pixels);
    uint16_t* grey = greyBlock.get();
    // Without memory for the grey plane, at() computes each value on demand: slower, with the same
    // classes.
    if (grey)
        for (size_t i = 0; i < pixels; ++i) grey[i] = uint16_t(greyValue(image + i * 3, method, w));
    auto at = [&](int x, int y) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        return grey ? int(grey[i]) : greyValue(image + i * 3, method, w);
    };
    // A pixel's class needs only how many window values lie below and at or
    // below its own: g < lo (the first bin whose cumulative count passes
    // 45 %) exactly when at most n 45 / 100 values are <= g, and g > hi
    // exactly when more than n 55 / 100 values are < g.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int g = at(x, y);
            int n = 0, below = 0, atOrBelow = 0;
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= height) continue;
                // Rows get narrower away from the centre, forming a diamond. At the borders it is
                // clipped and n counts only what is left: a corner with radius 4 keeps 15 pixels,
                // giving limits of 6 and 8.
                const int span = r - std::abs(dy);
                const int xa = std::max(0, x - span), xb = std::min(width - 1, x + span);
                for (int xx = xa; xx <= xb; ++xx) {
                    const int v = at(xx, yy);
                    below += v < g;
                    atOrBelow += v <= g;
                }
                n += xb - xa + 1;
            }
            const int m45 = n * 45 / 100, m55 = n * 55 / 100;
            // Both cannot hold at once, because below never exceeds atOrBelow. A flat window gives
            // neither, so it stays undecided.
            const bool dark = atOrBelow <= m45, bright = below > m55;
            uint8_t c = 2;
            if (method == 0) {
                // Method 0 also leaves dark pixels under 9 and bright ones over 247 undecided.
                if (dark && g >= 9) c = 0;
                else if (bright && g <= 247) c = 1;
            } else {
                if (dark) c = 0;
                else if (bright) c = 1;
            }
            bitmap[size_t(y) * size_t(width) + size_t(x)] = c;
        }
}

void MP_CalcDeGhostBitmap(const uint16_t* image, uint8_t* bitmap, int width, int height, float* lowerOut,
                          float* upperOut) {
    if (MP_UI_GetDeGhostBitmapMode() != 0)
        MP_UI_CalcLocalThresholdBitmap(image, bitmap, width, height, lowerOut, upperOut);
    else
        MP_UI_CalcThresholdBitmap(image, bitmap, width, height, lowerOut, upperOut);
}

// Returns 1 when at least one tile was corrected, 0 when none was, or MP_OUTOFMEMORY before either
// map is touched. fullCorrection may be null.
int DeGhost(int width, int height, int fullWidth, int fullHeight, const uint16_t* image,
            const uint8_t* referenceBitmap, int16_t* previewCorrection, int16_t* fullCorrection, float strength) {
    if (!image || !referenceBitmap || !previewCorrection || width <= 0 || height <= 0) return 0;
    const size_t pixels = size_t(width) * size_t(height);
    auto own = kf::core::allocBlock<uint8_t>(pixels);
    if (!own) return MP_OUTOFMEMORY;
    uint8_t* bits = own.get();
    const bool local = MP_UI_GetDeGhostBitmapMode() != 0;
    float t45 = 0.0f, t55 = 1.0f;
    MP_CalcDeGhostBitmap(image, bits, width, height, &t45, &t55);
    // Smallest share of differing pixels that marks a tile; more strength lowers it. Strength 0.5
    // gives 0.11 with the global bitmap and 0.15 with the local one.
    const float minError = (local ? 0.18f : 0.14f) - 0.06f * strength;
    std::printf("DeGhost MinError: %f - mtb45: %f / mtb55: %f \r\n", double(minError), double(t45), double(t55));
    std::fflush(stdout);
    if (t45 <= 0.02f || t45 >= 0.98f || t55 <= 0.02f || t55 >= 0.98f) return 0;

    const int method = MP_UI_GetDeGhostLocalMethod();
    static constexpr int kSizes[] = {16, 14, 12, 10, 8, 6, 4, 2, 1};
    const int sizeCount = method == 3 ? 9 : 7;
    const bool panorama = MP_UI_GetPanoramaSource() == 1;
    // Preview to full size. The core's scaling factor is the import scale
    // of the image here, not this ratio, so the ratio comes from the two
    // map sizes; a factor at or below 0 still leaves the full map alone.
    const float k = MP_UI_GetScalingFactor() > 0.0f && fullWidth > 0 ? float(width) / float(fullWidth) : 0.0f;
    int result = 0;
    for (int si = 0; si < sizeCount; ++si) {
        const int s = kSizes[si];
        // Shrinks more slowly than the tile, so fine strokes still reach well past it: 66 for size
        // 16, about 22 for size 4.
        const float radius = 66.0f * std::pow(float(s) / 16.0f, 0.8f);
        for (int y0 = 0; y0 < height; y0 += s)
            for (int x0 = 0; x0 < width; x0 += s) {
                const int y1 = std::min(y0 + s, height), x1 = std::min(x0 + s, width);
                int n = 0, X = 0, D = 0;
                for (int y = y0; y < y1; ++y) {
                    const size_t o = size_t(y) * size_t(width);
                    for (int x = x0; x < x1; ++x) {
                        const uint8_t a = bits[o + size_t(x)], b = referenceBitmap[o + size_t(x)];
                        ++n;
                        if (a == 2 || b == 2)
                            ++X;
                        else if (a != b)
                            ++D;
                    }
                }
                // Both shares are of all pixels in the tile, undecided ones included. A full 16 x
                // 16 tile at a limit of 0.11 needs at least 29 differing and at most 166 undecided
                // pixels.
                if (n == 0 || !(float(D) / float(n) > minError) || !(float(X) / float(n) < 0.65f)) continue;
                result = 1;
                // Marks the tile undecided in the private bitmap, so later, smaller tiles do not
                // correct the same pixels again.
                for (int y = y0; y < y1; ++y) std::fill_n(bits + size_t(y) * size_t(width) + size_t(x0), x1 - x0, 2);
                // The fourth root keeps small shares strong: at strength 0.5 a share of 0.16 gives
                // about -0.32, a full tile -0.5.
                const float sigma = -std::pow(float(D) / float(n), 0.25f) * strength;
                const int cx = x0 + s / 2, cy = y0 + s / 2;
                MP_UI_PaintWeightCorrection(width, height, float(cx), float(cy), previewCorrection, radius, sigma);
                // A panorama joins at its left and right edges, so the stroke is repeated one
                // width to either side and its overhang lands at the opposite edge.
                if (panorama) {
                    MP_UI_PaintWeightCorrection(width, height, float(cx + width), float(cy), previewCorrection, radius,
                                                sigma);
                    MP_UI_PaintWeightCorrection(width, height, float(cx - width), float(cy), previewCorrection, radius,
                                                sigma);
                }
                // Without a usable scaling factor the full-size strokes
                // would land at infinity; they are left out.
                if (!fullCorrection || !(k > 0.0f) || fullWidth <= 0 || fullHeight <= 0) continue;
                // With a preview 1000 wide and a full image 4000 wide, k is 0.25, so radius 66
                // becomes 264.
                const float fx = float(cx) / k, fy = float(cy) / k, fr = radius / k;
                MP_UI_PaintWeightCorrection(fullWidth, fullHeight, fx, fy, fullCorrection, fr, sigma);
                if (panorama) {
                    MP_UI_PaintWeightCorrection(fullWidth, fullHeight, fx + float(fullWidth), fy, fullCorrection, fr,
                                                sigma);
                    MP_UI_PaintWeightCorrection(fullWidth, fullHeight, fx - float(fullWidth), fy, fullCorrection, fr,
                                                sigma);
                }
            }
    }
    return result;
}
