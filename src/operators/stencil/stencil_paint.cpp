// Painting the stencil table: one soft disc per entry, 12-bit fixed-point
// weights falling from 4096 at the centre to 0 at the rim.
//
// A disc is painted row by row, rows ascending. Within a row the weights of
// the disc's chord are worked out first and the chord is then blended in one
// pass that the compiler widens to vectors. When the picture is painted in
// place and the source chord overlaps the destination chord on the same row,
// the pass runs in pieces no longer than their distance, so every pixel
// reads exactly what the pixel-by-pixel order would have let it read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/mp_types.h"
#include "core/simd_dispatch.h"
#include "operators/stencil/stencil_core.h"

namespace {

bool inUnit(float v) { return v >= 0.0f && v <= 1.0f; }  // NaN fails

// dst = (a * src + (4096 - a) * dst) >> 12 for n channel values, a given per
// channel value. src and dst do not overlap.
KF_SIMD_CLONES void blendChord(uint16_t* __restrict dst, const uint16_t* __restrict src,
                               const int32_t* __restrict weight, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t a = weight[i];
        dst[i] = uint16_t((a * int32_t(src[i]) + (4096 - a) * int32_t(dst[i])) >> 12);
    }
}

// The weights of the chord dx = first..last of row dy, three per pixel.
KF_SIMD_CLONES void chordWeights(int32_t* __restrict weight, int first, int last, int dy, float inv2) {
    for (int dx = first; dx <= last; ++dx) {
        const float q = float(dx * dx + dy * dy) * inv2;
        const int32_t a = int32_t((1.0f - q * q) * 4096.0f);
        int32_t* w = weight + 3 * (dx - first);
        w[0] = w[1] = w[2] = a;
    }
}

int paintDisc(float dstx, float dsty, float radius, float srcx, float srcy, int width, int height, uint16_t* dst,
              const uint16_t* src, std::vector<int32_t>& weights) {
    if (!dst || !src) return MP_ZEROPOINTER;
    const int cdx = int(float(width) * dstx), cdy = int(float(height) * dsty);
    const int csx = int(float(width) * srcx), csy = int(float(height) * srcy);
    const int shorter = std::min(width, height);
    float R = float(shorter) * radius;
    if (!std::isfinite(R)) return MP_SUCCESS;
    // A reach beyond the image would only walk empty rows; an absurd radius
    // from a project would walk them for a very long time.
    if (R > float(shorter)) return MP_SUCCESS;
    const int Rint = int(R);
    if (R <= 0.0f) R = 0.001f;
    const float R2 = R * R;
    const float inv = 1.0f / R;
    const float inv2 = inv * inv;
    weights.resize(size_t(6 * Rint + 3));
    const bool inPlace = static_cast<const uint16_t*>(dst) == src;
    for (int dy = -Rint; dy <= Rint; ++dy) {
        const int ty = cdy + dy, sy = csy + dy;
        if (ty < 0 || ty >= height || sy < 0 || sy >= height) continue;
        int first = std::max({-Rint, -cdx, -csx});
        int last = std::min({Rint, width - 1 - cdx, width - 1 - csx});
        // The disc's pixels on this row form one run -h..h around dx = 0;
        // find h with the same float test the weights come from (a margin
        // above the estimate covers its rounding).
        const auto inside = [&](int dx) { return float(dx * dx + dy * dy) < R2; };
        int h = std::min(int(std::sqrt(std::max(R2 - float(dy) * float(dy), 0.0f))) + 2, Rint);
        while (h >= 0 && !inside(h)) --h;
        if (h < 0) continue;
        first = std::max(first, -h);
        last = std::min(last, h);
        if (first > last) continue;
        chordWeights(weights.data(), first, last, dy, inv2);
        uint16_t* drow = dst + (size_t(ty) * size_t(width) + size_t(cdx + first)) * 3;
        const uint16_t* srow = src + (size_t(sy) * size_t(width) + size_t(csx + first)) * 3;
        const int n = 3 * (last - first + 1);
        const int shift = 3 * (csx - cdx);  // source minus destination, in channel values
        if (!inPlace || ty != sy || std::abs(shift) >= n) {
            blendChord(drow, srow, weights.data(), n);
        } else if (shift != 0) {
            // Source and destination overlap on this row: pieces no longer
            // than their distance never read what the same piece writes.
            const int step = std::abs(shift);
            for (int i = 0; i < n; i += step)
                blendChord(drow + i, srow + i, weights.data() + i, std::min(step, n - i));
        }
        // shift 0 in place: a * v + (4096 - a) * v is 4096 v, the row stays.
    }
    return MP_SUCCESS;
}

}  // namespace

void MP_StencilPaint(int count, const float* dstx, const float* dsty, const float* radius, const float* srcx,
                     const float* srcy, int width, int height, uint16_t* dst, const uint16_t* src) {
    if (!dstx || !dsty || !radius || !srcx || !srcy || width <= 0 || height <= 0) return;
    std::vector<int32_t> weights;
    for (int i = 0; i < count; ++i) {
        if (!inUnit(dstx[i]) || !inUnit(dsty[i]) || !inUnit(srcx[i]) || !inUnit(srcy[i])) continue;
        (void)paintDisc(dstx[i], dsty[i], radius[i], srcx[i], srcy[i], width, height, dst, src, weights);
    }
}
