// Local mesh alignment: control points find their local displacement by
// patch matching on the level maps; the smoothed field warps the image
// triangle by triangle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/mp_align_settings.h"
#include "core/samplers.h"
#include "merge/align.h"
#include "merge/align_common.h"

using namespace kf::merge::align;

namespace {

constexpr int kMaxGrid = 101;
constexpr int kMaxPatchRadius = 64;
// Samples of a diamond of radius 64 on a 4-pixel lattice (at most 33 rows of
// at most 33 columns).
constexpr int kMaxPatchSamples = 33 * 33;

// The per-call grids and patch: about 260 KB, too much for a job thread's
// stack, so they live on the heap.
struct DetailWork {
    float regularX[kMaxGrid * kMaxGrid];
    float regularY[kMaxGrid * kMaxGrid];
    float movedX[kMaxGrid * kMaxGrid];
    float movedY[kMaxGrid * kMaxGrid];
    float snapX[kMaxGrid * kMaxGrid];
    float snapY[kMaxGrid * kMaxGrid];
    int sampleX[kMaxPatchSamples];
    int sampleY[kMaxPatchSamples];
    uint8_t patch[kMaxPatchSamples];
};

inline int clampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct PointSearch {
    const uint8_t* ref;
    const uint8_t* map;
    int width, height;
    const DetailWork* work;
    int samples, required, patience;

    uint8_t refAt(int x, int y) const {
        return ref[size_t(clampI(y, 0, height - 1)) * size_t(width) + size_t(clampI(x, 0, width - 1))];
    }
    uint8_t mapAt(int x, int y) const {
        return map[size_t(clampI(y, 0, height - 1)) * size_t(width) + size_t(clampI(x, 0, width - 1))];
    }

    // Matches of the patch at candidate (cx, cy), or -1 once the misses
    // rule the candidate out.
    int patchMatches(int cx, int cy) const {
        const int allowedMisses = samples - required;
        int matches = 0, misses = 0;
        for (int s = 0; s < samples; ++s) {
            if (mapAt(cx + work->sampleX[s], cy + work->sampleY[s]) == work->patch[s]) {
                ++matches;
            } else if (++misses >= allowedMisses) {
                return -1;
            }
        }
        return matches;
    }

    // Best displacement (dx, dy) of the point at (px, py) within (rx, ry);
    // false when no candidate beats the required share.
    bool find(int px, int py, int rx, int ry, int* outDx, int* outDy) const {
        const uint8_t c0 = refAt(px, py), up = refAt(px, py - 2), down = refAt(px, py + 2);
        const uint8_t lf = refAt(px - 2, py), rt = refAt(px + 2, py);
        int best = required;
        bool moved = false;
        int unchanged = 0;
        for (int ki = 0; ki <= 2 * ry && best < samples; ++ki) {
            const int dy = searchOffset(ki);
            const int before = best;
            const int cy = py + dy;
            for (int kj = 0; kj <= 2 * rx && best < samples; ++kj) {
                const int dx = searchOffset(kj);
                const int cx = px + dx;
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                if (mapAt(cx, cy) != c0 || mapAt(cx, cy - 2) != up || mapAt(cx, cy + 2) != down ||
                    mapAt(cx - 2, cy) != lf || mapAt(cx + 2, cy) != rt)
                    continue;
                const int m = patchMatches(cx, cy);
                if (m > best) {
                    best = m;
                    *outDx = dx;
                    *outDy = dy;
                    moved = true;
                }
            }
            if (best == before) {
                if (++unchanged > patience) break;
            } else {
                unchanged = 0;
            }
        }
        return moved;
    }
};

// Warps one triangle of the regular grid (a, b, c) whose corners move to
// (A, B, C): output pixels of the regular triangle read the image through the
// affine map between the two. `upper` is the triangle above the diagonal
// (its left side the diagonal), else the one below (its right side).
void warpTriangle(const float* rx, const float* ry, const float* mx, const float* my, int ia, int ib, int ic,
                  bool upper, int width, int height, int resampling, const uint16_t* image, uint16_t* out) {
    // Affine map from regular to moved coordinates.
    const float ux = rx[ib] - rx[ia], uy = ry[ib] - ry[ia];
    const float vx = rx[ic] - rx[ia], vy = ry[ic] - ry[ia];
    const float det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-12f) return;
    const float Ux = mx[ib] - mx[ia], Uy = my[ib] - my[ia];
    const float Vx = mx[ic] - mx[ia], Vy = my[ic] - my[ia];
    // (x, y) - a = s u + t v  =>  source = A + s U + t V.
    auto source = [&](float x, float y, float* sx, float* sy) {
        const float px = x - rx[ia], py = y - ry[ia];
        const float s = (px * vy - py * vx) / det, t = (ux * py - uy * px) / det;
        *sx = mx[ia] + s * Ux + t * Vx;
        *sy = my[ia] + s * Uy + t * Vy;
    };
    // The diagonal runs from the top-left corner (index of the cell's
    // top-left) to the bottom-right one; the regular cell is axis-aligned.
    float top = ry[ia], bottom = upper ? ry[ic] : ry[ib];
    float xLeft = rx[ia], xRight = upper ? rx[ib] : rx[ic];
    const size_t w = size_t(width);
    const int yStart = int(std::ceil(top));
    int yEnd = int(std::floor(bottom));
    if (yEnd > height - 1) yEnd = height - 1;
    for (int y = yStart < 0 ? 0 : yStart; y <= yEnd; ++y) {
        const float f = bottom > top ? (float(y) - top) / (bottom - top) : 0.0f;
        const float diag = xLeft + f * (xRight - xLeft);
        const float l = upper ? diag : xLeft, r = upper ? xRight : diag;
        const int xa = int(l) < 0 ? 0 : int(l);
        const int xb = int(r) > width - 1 ? width - 1 : int(r);
        if (xb < xa) continue;
        float sx0, sy0, sx1, sy1;
        source(float(xa), float(y), &sx0, &sy0);
        if (sy0 < 0.0f || sy0 >= float(height)) continue;
        source(float(xa + 1), float(y), &sx1, &sy1);
        const float stepX = sx1 - sx0, stepY = sy1 - sy0;
        uint16_t* row = out + size_t(y) * w * 3;
        for (int x = xa; x <= xb; ++x) {
            float sx = sx0 + float(x - xa) * stepX, sy = sy0 + float(x - xa) * stepY;
            sx = sx < 0.0f ? 0.0f : (sx > float(width - 1) ? float(width - 1) : sx);
            sy = sy < 0.0f ? 0.0f : (sy > float(height - 1) ? float(height - 1) : sy);
            if (resampling < 1)
                std::memcpy(row + size_t(x) * 3, image + (size_t(int(sy)) * w + size_t(int(sx))) * 3,
                            3 * sizeof(uint16_t));
            else
                MP_GetPixel16BilinearZoomTable(sx, sy, width, height, image, row + size_t(x) * 3);
        }
    }
}

}  // namespace

int MP_AlignDetailGridSize(int width, int height, int cellSize) {
    if (width <= 0 || height <= 0) return 2;
    const int64_t cell = cellSize > 0 ? cellSize : 1;
    const int64_t q = int64_t(width) * int64_t(height) / (cell * cell) + 1;
    const int n = int(std::sqrt(double(q)));
    return n < 2 ? 2 : (n > kMaxGrid ? kMaxGrid : n);
}

int AlignDetail(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                int resampling, float quality, float radius, int cellSize, float requiredShare,
                float* scoreBefore, float* scoreAfter, const uint8_t* referenceMap, MP_AlignFound* found) {
    const int maxShift = 4 - int(float(width + height) * -0.5f * 0.01f * radius);
    int patchRadius = 10 - int(quality * -54.0f);
    patchRadius = patchRadius > kMaxPatchRadius ? kMaxPatchRadius : (patchRadius < 0 ? 0 : patchRadius);
    const float share = requiredShare < 0.8f ? 0.8f : (requiredShare > 0.9999999f ? 0.9999999f : requiredShare);
    if (nullImages(referenceImage, image, width, height)) return -2;
    Call call(scoreBefore, scoreAfter);
    const int rc = call.start(scratch, image, width, height, referenceMap, false);
    if (rc != kGoOn) return rc;
    std::unique_ptr<DetailWork> work(new (std::nothrow) DetailWork);
    if (!work) return -1;
    Areas& areas = call.areas;

    const int n = MP_AlignDetailGridSize(width, height, cellSize);
    DetailWork& g = *work;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int k = i * n + j;
            g.regularX[k] = float(j) * float(width) / float(n - 1);
            const float y = float(i) * float(height) / float(n - 1);
            g.regularY[k] = y > float(height - 1) ? float(height - 1) : y;
            g.movedX[k] = g.regularX[k];
            g.movedY[k] = g.regularY[k];
        }
    // The diamond of the patch on a 4-pixel lattice.
    int samples = 0;
    for (int dy = -patchRadius; dy <= patchRadius; dy += 4) {
        const int half = patchRadius - (dy < 0 ? -dy : dy);
        for (int dx = -half; dx <= half; dx += 4) {
            g.sampleX[samples] = dx;
            g.sampleY[samples] = dy;
            ++samples;
        }
    }
    PointSearch search{referenceMap, areas.map, width, height, &g, samples, int(float(samples) * share),
                       MP_align_detail_patience};
    const int rangeX = std::min(int(float(width) / float(n) * 0.25f), maxShift);
    const int rangeY = std::min(int(float(height) / float(n) * 0.25f), maxShift);
    int movedPoints = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int k = i * n + j;
            // Border points slide only along their border; corners stay.
            const int rx = (j == 0 || j == n - 1) ? 0 : rangeX;
            const int ry = (i == 0 || i == n - 1) ? 0 : rangeY;
            const int px = int(g.regularX[k]), py = int(g.regularY[k]);
            for (int s = 0; s < samples; ++s) g.patch[s] = search.refAt(px + g.sampleX[s], py + g.sampleY[s]);
            int dx = 0, dy = 0;
            if (search.find(px, py, rx, ry, &dx, &dy)) {
                g.movedX[k] = g.regularX[k] + float(dx);
                g.movedY[k] = g.regularY[k] + float(dy);
                ++movedPoints;
            }
        }
    // Smooth the interior displacements with a 1 2 1 / 2 8 2 / 1 2 1 kernel.
    std::memcpy(g.snapX, g.movedX, sizeof(float) * size_t(n) * size_t(n));
    std::memcpy(g.snapY, g.movedY, sizeof(float) * size_t(n) * size_t(n));
    static constexpr float kKernel[3][3] = {{1, 2, 1}, {2, 8, 2}, {1, 2, 1}};
    for (int i = 1; i < n - 1; ++i)
        for (int j = 1; j < n - 1; ++j) {
            float sx = 0, sy = 0;
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b) {
                    const int q = (i + a) * n + (j + b);
                    sx += kKernel[a + 1][b + 1] * (g.snapX[q] - g.regularX[q]);
                    sy += kKernel[a + 1][b + 1] * (g.snapY[q] - g.regularY[q]);
                }
            const int k = i * n + j;
            g.movedX[k] = g.regularX[k] + sx * 0.05f;
            g.movedY[k] = g.regularY[k] + sy * 0.05f;
        }
    if (found) {
        found->gridN = n;
        found->movedPoints = movedPoints;
    }

    const size_t pixels = size_t(width) * size_t(height);
    std::memcpy(areas.work, image, pixels * 3 * sizeof(uint16_t));
    auto still = [&](int k) { return g.movedX[k] == g.regularX[k] && g.movedY[k] == g.regularY[k]; };
    for (int i = 0; i < n - 1; ++i)
        for (int j = 0; j < n - 1; ++j) {
            const int tl = i * n + j, tr = tl + 1, bl = tl + n, br = bl + 1;
            if (!(still(tl) && still(tr) && still(br)))
                warpTriangle(g.regularX, g.regularY, g.movedX, g.movedY, tl, tr, br, true, width, height, resampling,
                             image, areas.work);
            if (!(still(tl) && still(bl) && still(br)))
                warpTriangle(g.regularX, g.regularY, g.movedX, g.movedY, tl, bl, br, false, width, height, resampling,
                             image, areas.work);
        }
    return call.finish(image, width, height, referenceMap);
}

int AlignMicroDetail(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                     int resampling, float* scoreBefore, float* scoreAfter, const uint8_t* referenceMap,
                     MP_AlignFound* found) {
    return AlignDetail(scratch, referenceImage, image, width, height, resampling, 0.0f, 0.0f, 10, 0.9f, scoreBefore,
                       scoreAfter, referenceMap, found);
}
