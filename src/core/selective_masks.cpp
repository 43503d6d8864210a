/*
 * Edits 16-bit grey masks laid over an RGB image: shapes a brush of weights, strokes with it,
 * selects by colour or luminance, grows, shrinks and smooths, and draws the overlay. A brush is
 * built from the image under a fixed window (copy, blur, edge map, shape, softness), and strokes
 * then read its weights, so it has to be built before the stroke; until then the weights are zero
 * and a stroke changes nothing. Picks compare pixels with a blurred copy of the image that is
 * cached between calls. Brush and cache are function statics without locks, while the pixel loops
 * run in row bands.
 */
#include "core/selective_masks.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/blur.h"
#include "core/heap_block.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "core/simd_dispatch.h"

namespace {

constexpr int kN = MP_SP_BRUSH_SIZE;
constexpr int kC = MP_SP_BRUSH_CENTRE;
constexpr size_t kCells = size_t(kN) * size_t(kN);

// The brush window, its work grids and the tables are shared by every call
// and not guarded: only the GUI thread may use them.
inline void assertGuiThread() {
#ifndef NDEBUG
    // Without an application object there is no GUI thread to compare with, so the check passes.
    const QCoreApplication* app = QCoreApplication::instance();
    assert(!app || QThread::currentThread() == app->thread());
#endif
}

// The brush and what it is made from. The grids have kN by kN cells and are addressed as row * kN
// + column, with the point of application at cell (kC, kC).
struct BrushState {
    std::vector<uint16_t> brush;   // the weights strokes read
    std::vector<uint16_t> window;  // the image under the window, three channels
    std::vector<uint16_t> edges;   // largest neighbour difference per cell
    std::vector<uint8_t> visited;  // fill: 0 free, 1 blocked, 2 done
    std::vector<uint16_t> attenuation = std::vector<uint16_t>(65536, 0);
    // Outside the 0..1 that edgeExponent returns, so the first brush builds the table.
    float attenuationExponent = -1.0f;
    // Every cell of the brush farther than this from the centre (in either
    // direction) is 0: strokes and the softness blur stay inside that square.
    int reach = kC;
    std::vector<uint16_t> softScratch;   // the square the softness blur runs on
    std::vector<uint16_t> lightScratch;  // the block the light blur runs on
};

// The weights are allocated here, not with the other grids, so that MP_UI_GetSPBrushBuffer has a
// block to return before a brush was made. The vector is not resized afterwards and its address
// stays the same.
BrushState& brushState() {
    static BrushState s;
    if (s.brush.empty()) s.brush.assign(kCells, 0);
    return s;
}

// One prepared copy of an image with the key it was built for. A call with another key replaces
// it, so alternating between two modes rebuilds each time.
struct CreateMaskCache {
    kf::core::HeapBlock<uint16_t> block;
    int width = 0;
    int height = -1;
    int mode = -1;
    const uint16_t* image = nullptr;
    uint64_t generation = 0;
    // Rises with each rebuild and survives a release, which shows whether a call reused the copy.
    uint64_t builds = 0;
};

CreateMaskCache& createMaskCache() {
    static CreateMaskCache c;
    return c;
}

// Part of the cache key. It starts at 1 while the empty cache holds 0.
std::atomic<uint64_t> g_contentGeneration{1};

bool verboseExactlyOne() { return MP_UI_GetVerbose() == 1; }

// Raises a cell to v unless it already holds more; rays of different bands
// can meet in one cell.
inline void raiseAtomic(uint16_t* cell, uint16_t v) {
    std::atomic_ref<uint16_t> ref(*cell);
    uint16_t cur = ref.load(std::memory_order_relaxed);
    // A failed exchange reloads cur, so the loop also ends once another ray has stored v or more.
    // Relaxed order is enough because no other data depends on the cell.
    while (cur < v && !ref.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
    }
}

// Exact integer division n / d for 0 <= n < 2^23 and 1 <= d <= 97 by a
// multiply: the weighted 3 x 3 neighbourhood never sums more than that.
struct Reciprocals {
    // Indexed by the divisor. The largest is 1 + 4 * 16 + 4 * 8 = 97, and the largest sum is 97 *
    // 65535 = 6356895, below 2^23.
    uint64_t m[98];
    Reciprocals() {
        m[0] = 0;
        // 2^32 / d rounded up. Rounded down, exact multiples would come out one short: for d = 17
        // the factor 252645135 turns 1700 into 99, while 252645136 gives 100.
        for (int d = 1; d < 98; ++d) m[d] = ((uint64_t(1) << 32) + uint64_t(d) - 1) / uint64_t(d);
    }
};
const Reciprocals g_recip;

// One pass over rows y0..y1-1. A cell becomes the mean of itself (weight 1) and of those
// neighbours that are darker (Erode) or lighter (otherwise), so it moves almost all the way
// towards them: dilating a 0 beside a single straight neighbour of 1700 gives 16 * 1700 / 17 =
// 1600. Flat areas divide by 1 and stay as they are. src and dst must differ, since neighbours are
// read while cells are written.
template <bool Erode>
void morphRows(int y0, int y1, int width, int height, const uint16_t* src, uint16_t* dst) {
    const size_t w = size_t(width);
    for (int y = y0; y < y1; ++y) {
        const uint16_t* up = src + size_t(y > 0 ? y - 1 : 0) * w;
        const uint16_t* mid = src + size_t(y) * w;
        const uint16_t* dn = src + size_t(y + 1 < height ? y + 1 : height - 1) * w;
        uint16_t* out = dst + size_t(y) * w;
        for (int x = 0; x < width; ++x) {
            // At a border the missing neighbour is replaced by the nearest cell inside. Where that
            // is the cell itself, the strict comparison in take drops it.
            const int xl = x > 0 ? x - 1 : 0;
            const int xr = x + 1 < width ? x + 1 : width - 1;
            const int c = mid[x];
            int num = c;
            int den = 1;
            auto take = [&](int n, int weight) {
                const bool use = Erode ? n < c : n > c;
                num += use ? weight * n : 0;
                den += use ? weight : 0;
            };
            take(up[x], 16);
            take(mid[xl], 16);
            take(mid[xr], 16);
            take(dn[x], 16);
            take(up[xl], 8);
            take(up[xr], 8);
            take(dn[xl], 8);
            take(dn[xr], 8);
            out[x] = uint16_t((uint64_t(num) * g_recip.m[den]) >> 32);
        }
    }
}

// Runs the passes back and forth between the mask and a scratch buffer. Zero or negative passes
// leave the mask unchanged and still need the scratch buffer; the elapsed time is logged on
// failure too.
template <bool Erode>
int morph(int passes, int width, int height, uint16_t* mask, const char* name) {
    assertGuiThread();
    const double t0 = MP_UI_GetTimeStamp();
    int result = MP_SUCCESS;
    if (width <= 0 || height <= 0) {
        result = MP_NORESOLUTION;
    } else if (!mask) {
        result = MP_ZEROPOINTER;
    } else {
        auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(width) * size_t(height) * 2));
        if (!scratch) {
            result = MP_OUTOFMEMORY;
        } else {
            for (int k = 0; k < passes; ++k) {
                // Each pass reads what the one before wrote, so a pass has to be complete before
                // the next begins.
                const uint16_t* src = (k % 2 == 0) ? mask : scratch;
                uint16_t* dst = (k % 2 == 0) ? scratch : mask;
                MP_MT_ForRowBands(0, height,
                                  [&](int y0, int y1) { morphRows<Erode>(y0, y1, width, height, src, dst); });
            }
            // After an odd number of passes the result lies in scratch: 3 passes go mask, scratch,
            // mask, scratch.
            if (passes > 0 && passes % 2 == 1)
                std::memcpy(mask, scratch, size_t(width) * size_t(height) * sizeof(uint16_t));
        }
    }
    if (MP_UI_GetVerbose()) kf::log::write("%s: %11.4f ms \r\n", name, MP_UI_GetElapsedMs(t0));
    return result;
}

// d[i] = max(d[i], |a[i] - b[i]|) over a row of samples.
KF_SIMD_CLONES void raiseToAbsDiff(uint16_t* __restrict d, const uint16_t* __restrict a,
                                   const uint16_t* __restrict b, int n) {
    for (int i = 0; i < n; ++i) {
        const uint16_t x = a[i], y = b[i];
        // Larger minus smaller stays within 16 unsigned bits whichever sample is brighter.
        d[i] = std::max(d[i], uint16_t(std::max(x, y) - std::min(x, y)));
    }
}

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A fraction argument as given, or 0 when it is not a number, within 0..1.
inline float fraction(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Maps the tolerance to 0 or to about 0.32..1, rising steeply at the low end: 0.01 gives about
// 0.47 and 0.5 about 0.89. Below 0.001, and for a value that is not a number, the result is 0,
// which switches edge detection off in edgeThresholdOf.
float edgeExponent(float edgeTolerance) {
    const float t = edgeTolerance < 0.001f ? 0.0f : fraction(edgeTolerance);
    return std::pow(t, 0.166f);
}

// The neighbour difference from which a cell counts as an edge. For e = 0 it is 65536, above any
// 16-bit difference, so nothing stops the brush; e = 1 gives 20, and a tolerance of 0.5 about
// 2020.
int edgeThresholdOf(float e) {
    if (e < 0.001f) return 65536;
    return int((1.0f - e) * 16384.0f + (1.0f - 0.99f * e) * 2048.0f);
}

void buildAttenuation(BrushState& s, float e) {
    // The table depends on e alone, so brushes that differ only in place, size or strength share
    // it.
    if (e == s.attenuationExponent) return;
    uint16_t* table = s.attenuation.data();
    MP_MT_ForRowBands(0, 65536, [&](int i0, int i1) {
        const float p = 1.0f - 0.25f * e;
        for (int i = i0; i < i1; ++i) {
            // What a ray loses in a cell whose difference exceeds the threshold by i. The power
            // below 1 makes small excesses count more: with e = 1, i = 4096 is a sixteenth of the
            // range but costs about 8192, an eighth of a ray's 65535.
            const float v = e * 65535.0f * std::pow(float(i) / 65535.0f, p);
            table[i] = uint16_t(std::min(65535, int(v)));
        }
    });
    s.attenuationExponent = e;
}

// The fill reaches every disc cell connected to the centre through cells
// below the edge threshold (four neighbours), the centre itself always. The
// set does not depend on the order of the search, so a span fill finds it
// and the weights, which depend only on the distance, are written afterwards
// on all cores.
void shapeFill(BrushState& s, int R, int R2, float strength, int T) {
    uint16_t* brush = s.brush.data();
    uint8_t* visited = s.visited.data();
    const uint16_t* edges = s.edges.data();
    MP_MT_ForRowBands(0, kN, [&](int r0, int r1) {
        for (int row = r0; row < r1; ++row) {
            const int dy = row - kC;
            uint8_t* v = visited + size_t(row) * kN;
            for (int col = 0; col < kN; ++col) {
                const int dx = col - kC;
                v[col] = dx * dx + dy * dy <= R2 ? 0 : 1;
            }
        }
    });
    const int centre = kC * kN + kC;
    const auto open = [&](int cell) { return visited[cell] == 0 && edges[cell] < T; };
    std::vector<int> seeds{centre};
    seeds.reserve(8192);
    // Marked without the threshold test, so a brush applied right on an edge still has its centre.
    visited[centre] = 2;
    while (!seeds.empty()) {
        const int seed = seeds.back();
        seeds.pop_back();
        // The run is held within this row; without the limits, cell - 1 at column 0 would be the
        // last cell of the row above.
        const int rowStart = seed - seed % kN;
        int l = seed, r = seed;
        while (l - 1 >= rowStart && open(l - 1)) visited[--l] = 2;
        while (r + 1 < rowStart + kN && open(r + 1)) visited[++r] = 2;
        for (const int step : {-kN, kN}) {
            // The first and last rows of the window have a neighbour row on one side only.
            if (rowStart + step < 0 || rowStart + step >= int(kCells)) continue;
            bool inRun = false;
            for (int c = l + step; c <= r + step; ++c) {
                // A run already filled or queued covers the open cells it
                // touches, so only a run's first open cell becomes a seed.
                if (open(c)) {
                    if (!inRun) {
                        // Marked when queued, so that no cell is queued twice; the rest of its run
                        // is marked when the seed is taken.
                        visited[c] = 2;
                        seeds.push_back(c);
                    }
                    inRun = true;
                } else {
                    inRun = visited[c] == 2;
                }
            }
        }
    }
    // Weights fall with the square of the distance, from full strength at the centre to 0 at R.
    // With R = 10 and strength 1, a cell 5 away gets (100 - 25) * 655.35 = 49151.
    const float scale = strength * 65535.0f / float(R2);
    MP_MT_ForRowBands(0, kN, [&](int r0, int r1) {
        for (int row = r0; row < r1; ++row) {
            const int dy = row - kC;
            const uint8_t* v = visited + size_t(row) * kN;
            uint16_t* b = brush + size_t(row) * kN;
            for (int col = 0; col < kN; ++col) {
                const int dx = col - kC;
                b[col] = v[col] == 2 ? uint16_t(int(float(R2 - dx * dx - dy * dy) * scale)) : uint16_t(0);
            }
        }
    });
    // Sets the peak directly, so that rounding in scale cannot take a unit off it.
    brush[centre] = uint16_t(int(strength * 65535.0f));
}

// Walks rays from the centre outwards, each with a budget o that shrinks by a fixed amount per
// step and by more on edges; the weight written is the budget times the strength. Unlike the fill,
// a ray can cross a weak edge with a reduced weight, and cells behind a strong one stay dark
// unless another ray gets there.
void shapeRays(BrushState& s, int R, float strength, int T) {
    uint16_t* brush = s.brush.data();
    const uint16_t* edges = s.edges.data();
    const uint16_t* atten = s.attenuation.data();
    // The rays only raise cells, so weights of the previous brush would otherwise remain.
    std::fill(s.brush.begin(), s.brush.end(), uint16_t(0));
    // About one ray per cell of the circumference. R is at least 1, so n is at least 6 and the
    // division by n below is defined.
    const int n = int(float(R) * 6.2831855f);
    // Strength in 14-bit fixed point. At most 16384 * 65535, the product k * o fits a signed
    // 32-bit integer.
    const int k = int(strength * 16384.0f);
    MP_MT_ForRowBands(0, n, [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j) {
            const float a = float(j) / float(n) * 3.1415927f * 2.0f;
            const int ex = -int(std::cos(a) * float(R));
            const int ey = -int(std::sin(a) * float(R));
            const float L = std::sqrt(float(ex * ex + ey * ey));
            // These values serve a ray whose end truncates to the centre, as the slanted ones do
            // for R = 1: it writes the centre and its neighbours once, and then d uses up the
            // budget.
            int sx = 0, sy = 0, d = 65536;
            if (L > 0.0f) {
                sx = int(float(ex) / L * 65536.0f);
                sy = int(float(ey) / L * 65536.0f);
                // One step is one cell long, so the budget lasts about L steps: L = 10 gives d =
                // 6553, which leaves 32770 after 5 steps, half the weight, and 5 after 10.
                d = int(65536.0f / L);
            }
            int px = kC << 16, py = kC << 16;
            int o = 65535;
            while (o > 0) {
                const int cx = px >> 16, cy = py >> 16;
                if (cx < 0 || cy < 0 || cx >= kN || cy >= kN) break;
                const uint16_t v = uint16_t((k * o) >> 14);
                const size_t cell = size_t(cy) * kN + size_t(cx);
                raiseAtomic(brush + cell, v);
                // The four neighbours are raised too, which closes gaps between rays that have
                // spread apart.
                if (cy > 0) raiseAtomic(brush + cell - kN, v);
                if (cy + 1 < kN) raiseAtomic(brush + cell + kN, v);
                if (cx > 0) raiseAtomic(brush + cell - 1, v);
                if (cx + 1 < kN) raiseAtomic(brush + cell + 1, v);
                const int edge = edges[cell];
                // A cell at or below the threshold costs nothing extra. With T = 65536 this is
                // never reached, so the index stays inside the table.
                if (edge > T) o -= atten[edge - T];
                o -= d;
                px += sx;
                py += sy;
            }
        }
    });
}

// The window cells that lie on the image for a brush applied at (x, y).
struct WindowSpan {
    // Half-open ranges of window columns and rows.
    int c0, c1, r0, r1;
};
// Window cell (cx, cy) lies over image pixel (x - kC + cx, y - kC + cy). For x = 10 the first
// column is kC - 10, over image column 0. A window wholly off the image gives an end at or before
// its start, which callers test before looping.
WindowSpan windowSpan(int x, int y, int width, int height) {
    return {std::max(0, kC - x), std::min(kN, width - x + kC), std::max(0, kC - y), std::min(kN, height - y + kC)};
}

// The window span cut to the square of the brush's non-zero cells.
WindowSpan brushSpan(int x, int y, int width, int height) {
    const int reach = brushState().reach;
    WindowSpan span = windowSpan(x, y, width, height);
    span.c0 = std::max(span.c0, kC - reach);
    // One past the last column, as the ranges are half-open: a reach of 8 leaves the 17 columns kC
    // - 8 to kC + 8.
    span.c1 = std::min(span.c1, kC + reach + 1);
    span.r0 = std::max(span.r0, kC - reach);
    span.r1 = std::min(span.r1, kC + reach + 1);
    return span;
}

// Takes the key from the prepared copy and not from rgb48, so key and pixels have been through the
// same conversion and blur. The mean covers 7 by 7 pixels. The buffer belongs to the cache and
// must not be freed by the caller.
int pickPrepare(int x, int y, int width, int height, const uint16_t* rgb48, int mode, int* k0, int* k1, int* k2,
                const uint16_t** buffer) {
    const uint16_t* b = MP_UI_AllocCreateMaskBuffer(width, height, rgb48, mode);
    if (!b) return MP_OUTOFMEMORY;
    MP_CalcAverageRGB48At(x, y, width, height, b, 3, k0, k1, k2);
    *buffer = b;
    return MP_SUCCESS;
}

// Weights each pixel by its closeness to the colour or luminance at (x, y). With replace equal to
// 1 the mask is overwritten; with any other value cells are only raised, which joins the new
// selection to the old. On an error return the mask is untouched.
template <bool Colour>
int pick(int replace, int x, int y, int width, int height, uint16_t* mask, const uint16_t* rgb48, float tolerance,
         const char* name) {
    assertGuiThread();
    const double t0 = MP_UI_GetTimeStamp();
    if (!mask || !rgb48) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_NORESOLUTION;
    const float tol = fraction(tolerance);
    // The tolerance acts squared, 0.5 giving 4095. The minimum of 1 prevents a division by zero
    // and makes tolerance 0 select just the pixels whose distance is 0.
    const int t = std::max(1, int(tol * tol * 16383.0f));
    int k0 = 0, k1 = 0, k2 = 0;
    const uint16_t* b = nullptr;
    if (const int r = pickPrepare(x, y, width, height, rgb48, Colour ? 1 : 0, &k0, &k1, &k2, &b); r != MP_SUCCESS)
        return r;
    const int keyLum = (k0 + 2 * k1 + k2) >> 2;
    const size_t w = size_t(width);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (int yy = y0; yy < y1; ++yy) {
            const uint16_t* p = b + size_t(yy) * w * 3;
            uint16_t* m = mask + size_t(yy) * w;
            for (size_t xx = 0; xx < w; ++xx, p += 3) {
                int d;
                if constexpr (Colour) {
                    // Channel weights 1, 2, 1 and the shift by 4 bring the distance to 0..16383,
                    // the same scale as t.
                    d = (std::abs(k0 - p[0]) + 2 * std::abs(k1 - p[1]) + std::abs(k2 - p[2])) >> 4;
                } else {
                    // The first shift gives a luminance of 0..65535, the second brings the
                    // difference to the scale of t.
                    d = std::abs(keyLum - ((p[0] + 2 * p[1] + p[2]) >> 2)) >> 2;
                }
                // Falls linearly from 65535 at d = 0 to 0 at d = t: t = 4095 and d = 1000 give
                // 49531. The products stay below 2^31 because t is at most 16383.
                const int v = d < t ? (t * 65535 - d * 65535) / t : 0;
                if (replace == 1)
                    m[xx] = uint16_t(v);
                else if (v > m[xx])
                    m[xx] = uint16_t(v);
            }
        }
    });
    if (verboseExactlyOne()) kf::log::write("%s %10.4f ms \r\n", name, MP_UI_GetElapsedMs(t0));
    return MP_SUCCESS;
}

}  // namespace

// Colours a rectangle of the mask into argb through a 256-entry table indexed by the high byte of
// each mask cell. The first output pixel belongs to the rectangle's corner after clipping to the
// mask, and dstWidth is the distance between output rows.
void MP_UI_RenderSPMaskOverlay(int srcWidth, int srcHeight, int x0, int y0, int x1, int y1, int dstWidth,
                               int dstHeight, const uint16_t* mask, uint32_t* argb, int alphaMode, float gamma,
                               int red, int green, int blue) {
    assertGuiThread();
    if (!mask || !argb || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
    if (!(gamma >= 0.001f)) gamma = 0.001f;  // also a gamma that is not a number
    gamma = std::min(gamma, 1.0e9f);
    red = clampInt(red, 0, 255);
    green = clampInt(green, 0, 255);
    blue = clampInt(blue, 0, 255);
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) {
        const uint32_t v = uint32_t(std::pow(float(i) / 255.0f, gamma) * 255.0f);
        // Copies v into the colour bytes, and into alpha as well unless alphaMode is 0, where
        // alpha is 255. With the tint applied next, the colour is then already scaled by its
        // alpha.
        const uint32_t e = alphaMode != 0 ? v * 0x01010101u : 0xFF000000u + v * 0x010101u;
        const uint32_t R = (e >> 16) & 0xFF, G = (e >> 8) & 0xFF, B = e & 0xFF;
        // Dividing by 256 and not by 255 makes a full tint slightly darker: 255 * 255 / 256 gives
        // 254.
        table[i] = (e & 0xFF000000u) | (((R * uint32_t(red)) >> 8) << 16) | (((G * uint32_t(green)) >> 8) << 8) |
                   ((B * uint32_t(blue)) / 256);
    }
    x0 = clampInt(x0, 0, srcWidth);
    x1 = clampInt(x1, 0, srcWidth);
    y0 = clampInt(y0, 0, srcHeight);
    y1 = clampInt(y1, 0, srcHeight);
    if (x1 <= x0 || y1 <= y0) return;
    MP_MT_ForRowBands(y0, y1, [&](int r0, int r1) {
        for (int y = r0; y < r1; ++y) {
            const uint16_t* m = mask + size_t(y) * size_t(srcWidth);
            uint32_t* out = argb + size_t(y - y0) * size_t(dstWidth);
            for (int x = x0; x < x1; ++x) out[x - x0] = table[m[x] >> 8];
        }
    });
}

// Blurs the mask in place. The strong setting spreads a cell by up to 21 * 3 = 63 cells, the other
// by 6 * 2 = 12.
int MP_UI_CalcSPGrey16Blur(int strong, int width, int height, uint16_t* mask) {
    assertGuiThread();
    if (width <= 0 || height <= 0) return MP_NORESOLUTION;
    if (!mask) return MP_ZEROPOINTER;
    if (strong != 0)
        MP_MT_BoxBlurGrey16(21, 3, width, height, mask, mask, 0, 2);
    else
        MP_MT_BoxBlurGrey16(6, 2, width, height, mask, mask, 0, 2);
    return MP_SUCCESS;
}

int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, uint16_t* mask) {
    return morph<true>(passes, width, height, mask, "MP_MT_CalcSPGrey16Erode");
}

int MP_MT_CalcSPGrey16Dilate(int passes, int width, int height, uint16_t* mask) {
    return morph<false>(passes, width, height, mask, "MP_MT_CalcSPGrey16Dilate");
}

// The live weights, overwritten by the next brush. Strokes look no farther than the reach of the
// current brush, so values written by a caller beyond that square have no effect.
uint16_t* MP_UI_GetSPBrushBuffer() { return brushState().brush.data(); }

// In cells, 1 to 510: a size of 0.5 gives 255, and 0 or a value that is not a number gives 1.
int MP_UI_SPBrushRadius(float size) { return std::max(1, int(fraction(size) * 510.0f)); }

int MP_UI_SPBrushEdgeThreshold(float edgeTolerance) { return edgeThresholdOf(edgeExponent(edgeTolerance)); }

namespace {

// The softness blur of the brush. The cells outside the brush's square are
// 0, and a box blur spreads them by radius x passes at most; so the blur runs
// on a square that holds that spread and a border of zeros wider than the
// radius, whose clamped reads give the zeros the whole window would give.
// The result equals a blur of the whole window, at a fraction of the cells.
void blurSoftness(BrushState& s, int radius, int passes) {
    // Room for the spread (passes * radius), one more radius of zeros and 2 spare cells. A reach
    // of 58 with radius 5 and 2 passes gives 75, so a square of 150 cells a side.
    const int half = s.reach + (passes + 1) * radius + 2;
    // The square would not fit in the window, so the whole window is blurred, and with it the
    // bound on non-zero cells is given up.
    if (half >= kC) {
        MP_MT_BoxBlurGrey16(radius, passes, kN, kN, s.brush.data(), s.brush.data(), 0, 2);
        s.reach = kC;
        return;
    }
    const int side = 2 * half, first = kC - half;
    s.softScratch.resize(size_t(side) * size_t(side));
    uint16_t* square = s.softScratch.data();
    for (int row = 0; row < side; ++row)
        std::memcpy(square + size_t(row) * size_t(side), s.brush.data() + size_t(first + row) * kN + size_t(first),
                    size_t(side) * sizeof(uint16_t));
    MP_MT_BoxBlurGrey16(radius, passes, side, side, square, square, 0, 2);
    for (int row = 0; row < side; ++row)
        std::memcpy(s.brush.data() + size_t(first + row) * kN + size_t(first), square + size_t(row) * size_t(side),
                    size_t(side) * sizeof(uint16_t));
    // The blur has widened the brush; strokes limited to the old reach would cut off its soft rim.
    s.reach = std::min(kC, s.reach + passes * radius);
}

}  // namespace

// Rebuilds the shared brush for one position, so an edge-aware brush must be made again when it
// moves or the image changes. The steps depend on each other in the order below. Unusable
// arguments return early and leave the previous brush in force.
void MP_UI_CreateSPBrush(int mode, int x, int y, int width, int height, const uint16_t* rgb48, float size,
                         float strength, float edgeTolerance, float softness) {
    assertGuiThread();
    if (!rgb48 || width <= 0 || height <= 0) return;
    BrushState& s = brushState();
    if (s.window.empty()) {
        s.window.assign(kCells * 3, 0);
        s.edges.assign(kCells, 0);
        s.visited.assign(kCells, 0);
    }
    size = fraction(size);
    strength = fraction(strength);
    const int R = MP_UI_SPBrushRadius(size);
    const int R2 = std::max(1, R * R);
    // 1, 2: edge threshold and the attenuation table of the rays.
    const float e = edgeExponent(edgeTolerance);
    const int T = edgeThresholdOf(e);
    buildAttenuation(s, e);
    // Only the edge map inside the disc (and its neighbours one cell on)
    // reads the window, after the light blur, whose rows reach 4 cells: so
    // the columns within 8 of the disc and the rows of the blur and of the
    // disc are all that is copied and blurred. The rest of the window is
    // never read.
    const int rp = std::max(1, int(size * 509.0f));
    const int colFirst = std::max(0, kC - rp - 8), colEnd = std::min(kN, kC + rp + 8);
    const int blurFirst = 514 - R, blurEnd = 510 + R;
    // Covers the disc with one row of neighbours, and the blurred rows if there is a blur. Without
    // one, kN here and 0 in the next line are the values that leave min and max undecided by it.
    const int rowFirst = std::max(0, std::min(kC - rp - 1, R > 2 ? blurFirst : kN));
    const int rowEnd = std::min(kN, std::max(kC + rp + 2, R > 2 ? blurEnd : 0));
    // 3: the image under the window, edges clamped.
    uint16_t* win = s.window.data();
    MP_MT_ForRowBands(rowFirst, rowEnd, [&](int r0, int r1) {
        for (int cy = r0; cy < r1; ++cy) {
            // A window that overhangs the image repeats the border pixels, so the image border
            // makes no edge of its own.
            const int iy = clampInt(y - kC + cy, 0, height - 1);
            const uint16_t* src = rgb48 + size_t(iy) * size_t(width) * 3;
            uint16_t* dst = win + size_t(cy) * kN * 3;
            for (int cx = colFirst; cx < colEnd; ++cx) {
                const int ix = clampInt(x - kC + cx, 0, width - 1);
                std::memcpy(dst + size_t(cx) * 3, src + size_t(ix) * 3, 3 * sizeof(uint16_t));
            }
        }
    });
    // 4: a light blur over the rows the brush can reach (its columns as
    // above: the columns read stay 4 cells clear of the block's side edges).
    if (R > 2) {
        // This is 2 * R - 4 rows, which the test R > 2 keeps positive: R = 3 gives 2 rows, R = 2
        // would give none.
        const int rows = blurEnd - blurFirst, cols = colEnd - colFirst;
        const size_t rowBytes = size_t(cols) * 3 * sizeof(uint16_t);
        s.lightScratch.resize(size_t(rows) * size_t(cols) * 3);
        uint16_t* block = s.lightScratch.data();
        for (int r = 0; r < rows; ++r)
            std::memcpy(block + size_t(r) * size_t(cols) * 3, win + (size_t(blurFirst + r) * kN + size_t(colFirst)) * 3,
                        rowBytes);
        MP_MT_BoxBlurRGB16(4, 1, cols, rows, block, block, 0, 6);
        for (int r = 0; r < rows; ++r)
            std::memcpy(win + (size_t(blurFirst + r) * kN + size_t(colFirst)) * 3, block + size_t(r) * size_t(cols) * 3,
                        rowBytes);
    }
    // 5: edge map inside the disc; everything outside it is an edge.
    uint16_t* edges = s.edges.data();
    MP_MT_ForRowBands(0, kN, [&](int r0, int r1) {
        for (int cy = r0; cy < r1; ++cy) {
            const int dy = std::abs(cy - kC);
            // Half the width of the disc in this row: rp = 5 and dy = 3 give 4, the columns kC - 4
            // to kC + 3. Beyond the disc it is 0, the two fills below meet and the whole row is an
            // edge.
            const int half = dy <= rp ? int(std::sqrt(float(rp * rp - dy * dy))) : 0;
            uint16_t* row = edges + size_t(cy) * kN;
            const int c0 = kC - half, c1 = kC + half;
            for (int cx = 0; cx < c0; ++cx) row[cx] = 65535;
            for (int cx = c1; cx < kN; ++cx) row[cx] = 65535;
            if (c1 <= c0) continue;
            // Rows above, at and below the cell, repeated at the window's top and bottom.
            const uint16_t* rows[3] = {win + size_t(std::max(0, cy - 1)) * kN * 3, win + size_t(cy) * kN * 3,
                                       win + size_t(std::min(kN - 1, cy + 1)) * kN * 3};
            // Channel by channel over the interleaved samples first (the same
            // channel of a neighbour lies three samples on per column), so the
            // differences run in vector lanes; then the largest channel.
            uint16_t diff[kN * 3];
            const int i0 = c0 * 3, i1 = c1 * 3;
            const uint16_t* centre = rows[1];
            std::fill(diff + i0, diff + i1, uint16_t(0));
            for (int ry = 0; ry < 3; ++ry)
                for (int dx = -1; dx <= 1; ++dx)
                    if (ry != 1 || dx != 0) raiseToAbsDiff(diff + i0, centre + i0, rows[ry] + dx * 3 + i0, i1 - i0);
            for (int cx = c0; cx < c1; ++cx) {
                const uint16_t* d = diff + cx * 3;
                // The strongest channel decides, so a change of hue at equal brightness is still
                // an edge.
                row[cx] = std::max({d[0], d[1], d[2]});
            }
        }
    });
    // 6: the shape. The fill stays inside the disc of radius R; a ray
    // walks at most about R + R * R / 65536 + 1 cells and raises its four
    // neighbours, so R + 8 holds both.
    if (mode == 2)
        shapeFill(s, R, R2, strength, T);
    else if (mode == 1)
        shapeRays(s, R, strength, T);
    // A mode other than 1 or 2 keeps the existing weights, whose extent is not tracked here, so
    // the whole window counts.
    s.reach = mode == 1 || mode == 2 ? std::min(kC, R + 8) : kC;
    // 7: softness.
    const int soft = int(std::pow(fraction(softness), 1.5f) * float(R) * 0.1f);
    if (soft >= 1) blurSoftness(s, soft, soft == 1 ? 1 : 2);
}

// Moves the cells under the brush towards target. Direction 1 changes only cells below it and -1
// only cells above it, so a stroke never pulls a cell back from beyond the target; other
// directions do nothing.
void MP_UI_SPStroke(int x, int y, int width, int height, uint16_t* mask, uint16_t target, int direction) {
    assertGuiThread();
    if (!mask || width <= 0 || height <= 0 || (direction != 1 && direction != -1)) return;
    // A cell of weight 0 keeps its value, so only the brush's square counts.
    const WindowSpan span = brushSpan(x, y, width, height);
    if (span.c1 <= span.c0 || span.r1 <= span.r0) return;
    const uint16_t* brush = brushState().brush.data();
    const int tgt = target;
    // The second pass starts from the values of the first, so the two have to run one after the
    // other.
    for (int pass = 0; pass < 2; ++pass) {
        MP_MT_ForRowBands(span.r0, span.r1, [&](int r0, int r1) {
            for (int cy = r0; cy < r1; ++cy) {
                const uint16_t* b = brush + size_t(cy) * kN;
                uint16_t* m = mask + size_t(y - kC + cy) * size_t(width);
                for (int cx = span.c0; cx < span.c1; ++cx) {
                    uint16_t& cell = m[x - kC + cx];
                    const int v = cell;
                    if (direction > 0 ? v >= tgt : v <= tgt) continue;
                    // Brings the weight to 0..8191 on a scale where 16384 is 1, so a pass covers
                    // at most about half the remaining way. At full weight a cell at 0 aimed at
                    // 65535 goes to 32763, then to 49146.
                    const int w = b[cx] >> 3;
                    cell = uint16_t(((16384 - w) * v + w * tgt) >> 14);
                }
            }
        });
    }
}

void MP_UI_SPStrokeAdd(int x, int y, int width, int height, uint16_t* mask) {
    MP_UI_SPStroke(x, y, width, height, mask, 65535, 1);
}

void MP_UI_SPStrokeRemove(int x, int y, int width, int height, uint16_t* mask) {
    MP_UI_SPStroke(x, y, width, height, mask, 0, -1);
}

void MP_UI_SPStrokeAddToValue(int x, int y, int width, int height, uint16_t* mask, uint16_t value) {
    MP_UI_SPStroke(x, y, width, height, mask, value, 1);
}

void MP_UI_SPStrokeRemoveToValue(int x, int y, int width, int height, uint16_t* mask, uint16_t value) {
    MP_UI_SPStroke(x, y, width, height, mask, value, -1);
}

// Blends each cell under the brush with the mean of the square around it. The means come from a
// copy, because other bands and earlier cells change the mask during the loop.
void MP_UI_SPStrokeSmooth(int x, int y, int width, int height, uint16_t* mask) {
    assertGuiThread();
    if (!mask || width <= 0 || height <= 0) return;
    const double mp = double(width) * double(height) / 1000000.0;
    // The square grows with the image: 24 megapixels use r = 5, a mean of 11 by 11 cells.
    const int r = mp < 8.0 ? 4 : (mp < 33.0 ? 5 : 6);
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(width) * size_t(height) * 2));
    if (!scratch) return;
    // Only the window and r cells around it are copied, at the same offsets as in the mask; the
    // rest of scratch holds unrelated data and must not be read.
    const int cx0 = clampInt(x - kC - r, 0, width), cx1 = clampInt(x + kC + r, 0, width);
    const int cy0 = clampInt(y - kC - r, 0, height), cy1 = clampInt(y + kC + r, 0, height);
    for (int yy = cy0; yy < cy1; ++yy) {
        const size_t o = size_t(yy) * size_t(width) + size_t(cx0);
        std::memcpy(scratch + o, mask + o, size_t(cx1 - cx0) * sizeof(uint16_t));
    }
    // Cells of weight 7 and less are skipped, so only the brush's square counts.
    const WindowSpan span = brushSpan(x, y, width, height);
    if (span.c1 <= span.c0 || span.r1 <= span.r0) return;
    const uint16_t* brush = brushState().brush.data();
    MP_MT_ForRowBands(span.r0, span.r1, [&](int r0, int r1) {
        for (int cy = r0; cy < r1; ++cy) {
            const int iy = y - kC + cy;
            const int ya = std::max(0, iy - r), yb = std::min(height - 1, iy + r);
            const uint16_t* b = brush + size_t(cy) * kN;
            uint16_t* m = mask + size_t(iy) * size_t(width);
            for (int cx = span.c0; cx < span.c1; ++cx) {
                const int v = b[cx];
                // Such weights become 0 after the shift by 3, so the costly mean would change
                // nothing.
                if (v <= 7) continue;
                const int ix = x - kC + cx;
                const int xa = std::max(0, ix - r), xb = std::min(width - 1, ix + r);
                int64_t sum = 0;
                for (int yy = ya; yy <= yb; ++yy) {
                    const uint16_t* s = scratch + size_t(yy) * size_t(width);
                    for (int xx = xa; xx <= xb; ++xx) sum += s[xx];
                }
                // Divides by the cells actually summed, so borders do not darken: in a corner with
                // r = 4 that is 25 and not 81.
                const int mean = int(sum / (int64_t(yb - ya + 1) * int64_t(xb - xa + 1)));
                const int w = v >> 3;
                m[ix] = uint16_t(((16384 - w) * int(m[ix]) + mean * w) >> 14);
            }
        }
    });
}

int MP_UI_CreateMaskAtPos(int kind, int combine, int x, int y, int width, int height, uint16_t* mask,
                          const uint16_t* rgb48, float tolerance) {
    // Only combine 1 keeps the old mask and raises it; other values overwrite.
    const int replace = combine == 1 ? 0 : 1;
    if (kind == 0) return MP_UI_CreateMaskAtPosFromLuminance(replace, x, y, width, height, mask, rgb48, tolerance);
    if (kind == 1) return MP_UI_CreateMaskAtPosFromColor(replace, x, y, width, height, mask, rgb48, tolerance);
    return MP_RESULT_INVALID;
}

int MP_UI_CreateMaskAtPosFromColor(int replace, int x, int y, int width, int height, uint16_t* mask,
                                   const uint16_t* rgb48, float tolerance) {
    return pick<true>(replace, x, y, width, height, mask, rgb48, tolerance, "MP_UI_CreateMaskAtPosFromColor");
}

int MP_UI_CreateMaskAtPosFromLuminance(int replace, int x, int y, int width, int height, uint16_t* mask,
                                       const uint16_t* rgb48, float tolerance) {
    return pick<false>(replace, x, y, width, height, mask, rgb48, tolerance, "MP_UI_CreateMaskAtPosFromLuminance");
}

// Returns the copy that picks compare against, rebuilt when size, mode, image address or content
// generation differ. The cache owns it: the pointer is valid until the next rebuild or release.
uint16_t* MP_UI_AllocCreateMaskBuffer(int width, int height, const uint16_t* rgb48, int mode) {
    assertGuiThread();
    CreateMaskCache& c = createMaskCache();
    // Read once, before the pixels: if the counter is raised during the build, the copy carries
    // the old number and is rebuilt at the next call.
    const uint64_t generation = g_contentGeneration.load();
    if (c.block && c.width == width && c.height == height && c.mode == mode && c.image == rgb48 &&
        c.generation == generation)
        return c.block.get();
    // Frees the old copy before allocating, so two never exist at once. It also happens when the
    // arguments are then rejected.
    MP_UI_ReleaseCreateMaskBuffer();
    if (width <= 0 || height <= 0 || !rgb48) return nullptr;
    const size_t n = size_t(width) * size_t(height);
    c.block = kf::core::allocZeroedBlock<uint16_t>(n * 3);
    if (!c.block) return nullptr;
    c.width = width;
    c.height = height;
    c.mode = mode;
    c.image = rgb48;
    c.generation = generation;
    ++c.builds;
    uint16_t* b = c.block.get();
    if (mode == 0) {
        std::memcpy(b, rgb48, n * 3 * sizeof(uint16_t));
    } else if (mode == 1) {
        MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
            const size_t w = size_t(width);
            for (size_t i = size_t(y0) * w; i < size_t(y1) * w; ++i) {
                float q[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const float f = float(rgb48[i * 3 + ch]) / 65535.0f;
                    // The small offset keeps the length above zero for black and pulls very dark
                    // pixels towards grey, where their channel ratios would be mostly noise.
                    q[ch] = f * f + 0.001f;
                }
                const float len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
                // Scaling to unit length removes the brightness and leaves the ratio of the
                // channels: a grey of any level gives 37836 in each. No component exceeds the
                // length, so the result fits 16 bits.
                for (int ch = 0; ch < 3; ++ch) b[i * 3 + ch] = uint16_t(int(q[ch] * 65535.0f / len));
            }
        });
    }
    const double mp = double(width) * double(height) / 1000000.0;
    const int z = mp < 3.0 ? 2 : (mp < 18.0 ? 4 : 6);
    // Smooths noise so that a pick does not follow single pixels; the radius grows with the image
    // size.
    MP_MT_BoxBlurRGB16(z, 2, width, height, b, b, 0, 6);
    if (verboseExactlyOne()) kf::log::write("MP ---> MP_UI_AllocCreateMaskBuffer - Blursize: %d \r\n", z);
    return b;
}

// Pointers handed out earlier are invalid after this. The build count is kept.
void MP_UI_ReleaseCreateMaskBuffer() {
    CreateMaskCache& c = createMaskCache();
    c.block.reset();
    c.width = 0;
    c.height = -1;
    c.mode = -1;
    c.image = nullptr;
    if (verboseExactlyOne()) kf::log::write("MP ---> MP_UI_ReleaseCreateMaskBuffer \r\n");
}

// To be called after pixels were changed in place: the cache knows an image by its address and
// size, which stay the same then, and would go on serving the old copy.
void MP_UI_BumpSPContentGeneration() { g_contentGeneration.fetch_add(1); }

uint64_t MP_UI_GetSPContentGeneration() { return g_contentGeneration.load(); }

uint64_t MP_UI_GetCreateMaskBufferBuilds() { return createMaskCache().builds; }

void MP_CalcAverageRGB48At(int x, int y, int width, int height, const uint16_t* rgb48, int radius, int* mean0,
                           int* mean1, int* mean2) {
    int64_t sum[3] = {0, 0, 0};
    radius = std::max(0, radius);
    // Pixels off the image are replaced by the nearest border pixel and counted, so the divisor is
    // fixed. At (0, 0) with radius 1 the corner pixel counts 4 times out of 9.
    const int64_t count = int64_t(2 * radius + 1) * int64_t(2 * radius + 1);
    if (rgb48 && width > 0 && height > 0) {
        for (int dy = -radius; dy <= radius; ++dy) {
            const int yy = clampInt(y + dy, 0, height - 1);
            for (int dx = -radius; dx <= radius; ++dx) {
                const int xx = clampInt(x + dx, 0, width - 1);
                const uint16_t* p = rgb48 + (size_t(yy) * size_t(width) + size_t(xx)) * 3;
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            }
        }
    }
    // Without a usable image the sums are still zero, and the means come out as 0.
    if (mean0) *mean0 = int(sum[0] / count);
    if (mean1) *mean1 = int(sum[1] / count);
    if (mean2) *mean2 = int(sum[2] / count);
}
