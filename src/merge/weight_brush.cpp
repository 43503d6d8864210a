#include "merge/weight_brush.h"

#include <algorithm>
#include <cmath>

#include "core/blur.h"
#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"

namespace {

constexpr int kSoftMargin = 35;

inline int16_t saturate(int v) { return int16_t(std::clamp(v, -32767, 32767)); }

}  // namespace

void MP_UI_PaintWeightCorrection(int width, int height, float cx, float cy, int16_t* map, float r, float strength) {
    if (!map || width <= 0 || height <= 0) return;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(strength)) return;
    // Coordinates far outside any map cannot reach it; clamping them first
    // keeps the integer geometry from overflowing.
    if (std::fabs(cx) > 1e8f || std::fabs(cy) > 1e8f || std::fabs(r) > 1e5f) return;
    const int E = int(cx), G = int(cy), R = int(r);
    if (R < 0 || E + R < 0 || G + R < 0 || E - R >= width || G - R >= height) return;
    const float s = std::clamp(strength, -1.0f, 1.0f);
    const float M = r > 0.0f ? 32767.0f * s / (r * r) : 32767.0f * s;
    const int R2 = R * R;
    for (int dy = -R; dy <= R; ++dy) {
        const int y = G + dy;
        if (y < 0 || y >= height) continue;
        const int rest = R2 - dy * dy;
        const int N = int(std::sqrt(float(rest)));
        const int xa = std::max(E - N, 0), xb = std::min(E + N, width - 1);
        int16_t* row = map + size_t(y) * size_t(width);
        for (int x = xa; x <= xb; ++x) {
            const int dx = x - E;
            const int add = int(float(rest - dx * dx) * M);
            row[x] = saturate(int(row[x]) + add);
        }
    }
}

void MP_UI_SmoothWeightCorrection(int width, int height, float cx, float cy, int16_t* map, float r) {
    if (!map || width <= 0 || height <= 0) return;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r <= 0.0f) return;
    if (std::fabs(cx) > 1e8f || std::fabs(cy) > 1e8f || r > 1e4f) return;
    const int E = int(cx), G = int(cy), R = int(r);
    const int S = 2 * R + 2 * kSoftMargin;
    const int x0 = E - R - kSoftMargin, y0 = G - R - kSoftMargin;
    auto window = kf::core::allocBlock<int16_t>(size_t(S) * size_t(S));
    if (!window) return;
    int16_t* win = window.get();
    const bool wrap = MP_UI_GetPanoramaSource() == 1;
    const bool inside = x0 >= 0 && y0 >= 0 && x0 + S <= width && y0 + S <= height;
    // The window holds the map relative to the value under the stroke's
    // centre: the core's box blur truncates its fixed-point mean, which
    // would lower a flat map by a unit with every stroke, while a flat
    // window of zeros stays zero. (A difference beyond the 16-bit range, a
    // map holding both extremes within one window, is held at the range.)
    const int base = map[size_t(std::clamp(G, 0, height - 1)) * size_t(width) + size_t(std::clamp(E, 0, width - 1))];
    for (int j = 0; j < S; ++j) {
        const int y = inside ? y0 + j : std::clamp(y0 + j, 0, height - 1);
        const int16_t* src = map + size_t(y) * size_t(width);
        int16_t* dst = win + size_t(j) * size_t(S);
        for (int i = 0; i < S; ++i) {
            int x = x0 + i;
            if (!inside) x = wrap ? ((x % width) + width) % width : std::clamp(x, 0, width - 1);
            dst[i] = int16_t(std::clamp(int(src[x]) - base, -32767, 32767));
        }
    }
    MP_Params p{};
    p.p[0][0] = float(kSoftMargin);
    p.p[1][0] = 1.0f;
    MP_BoxBlurGrey16(S, S, win, win, 0, 2, &p);
    const float r2 = r * r;
    const int ya = std::clamp(G - R, 0, height - 1), yb = std::clamp(G + R, 0, height - 1);
    for (int y = ya; y < yb; ++y) {
        const int dy = y - G;
        const int rest = R * R - dy * dy;
        const int N = int(std::sqrt(float(rest)));
        const int xa = std::clamp(E - N, 0, width - 1), xb = std::clamp(E + N, 0, width - 1);
        int16_t* row = map + size_t(y) * size_t(width);
        const int16_t* wrow = win + size_t(y - y0) * size_t(S);
        for (int x = xa; x < xb; ++x) {
            const int dx = x - E;
            const float a = float(rest - dx * dx) / r2;
            // m + a (w - m) rather than (1 - a) m + a w: equal values stay
            // exactly as they are, whatever the rounding of a.
            const int blurred = int(wrow[x - x0]) + base;
            row[x] = int16_t(float(row[x]) + a * float(blurred - int(row[x])));
        }
    }
}
