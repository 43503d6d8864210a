// Output stage and small helpers shared by the sharpening sources.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "core/safe_convert.h"
#include "operators/common/heap_block.h"
#include "runtime/dispatcher.h"
#include "operators/sharpen/sharpen.h"

namespace kf_sharpen {

// Where a pixel's result goes: the fast stage writes the result rounded,
// clamped to 0..65535 (a result equal to the source writes the source back
// exactly); the full stage runs geometry, layer blend and opacity of the
// frame.
struct Output {
    const MP_Params* params = nullptr;
    int width = 0;
    int height = 0;
    int geometryRow = 0;
    MP_LayerSettings layer;
    bool full = false;
    bool geometry = false;

    void set(const MP_Params* p, int w, int h, int layerRow, int geomRow) {
        params = p;
        width = w;
        height = h;
        geometryRow = geomRow;
        layer = MP_GetLayerSettings(p, layerRow);
        full = MP_UseFullWorker(p, layerRow);
        geometry = full && p->geometry_needed != 0;
    }

    // c: the source pixel; r: the result in 0..1 units (unclamped).
    inline void write(int x, int y, const uint16_t* c, float r0, float r1, float r2, uint16_t* out) const {
        if (!full) {
            out[0] = MP_TruncToSample(std::floor(r0 * 65535.0f + 0.5f));
            out[1] = MP_TruncToSample(std::floor(r1 * 65535.0f + 0.5f));
            out[2] = MP_TruncToSample(std::floor(r2 * 65535.0f + 0.5f));
            return;
        }
        float g = 1.0f;
        if (geometry) g = MP_calcGeometryMethodOpacity(x, y, width, height, geometryRow, params);
        const MP_Float3 o{float(c[0]) * MP_SAMPLE_TO_FLOAT, float(c[1]) * MP_SAMPLE_TO_FLOAT,
                          float(c[2]) * MP_SAMPLE_TO_FLOAT};
        MP_FinalLayerStep(o, MP_Float3{r0, r1, r2}, g, layer.blendtype, layer.opacity, out);
    }
};

// A heap copy of a parameter block (the block is too large for the stack).
inline std::unique_ptr<MP_Params> copyParams(const MP_Params* p) {
    std::unique_ptr<MP_Params> c(new (std::nothrow) MP_Params);
    if (c) *c = *p;
    return c;
}

// Six-point spline row flat at y.
inline void flatRow(MP_Params* p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p->p[row][2 * k] = 0.2f * float(k);
        p->p[row][2 * k + 1] = y;
    }
}

// Clears a geometry row (no shapes) and a layer row (no blend, 100 %).
inline void neutralLayer(MP_Params* p, int layerRow, int geometryRow) {
    if (layerRow >= 0) {
        p->p[layerRow][0] = 0.0f;
        p->p[layerRow][1] = 100.0f;
    }
    if (geometryRow >= 0)
        for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p->p[geometryRow][i] = 0.0f;
    p->geometry_needed = 0;
}

// Gradation table index of a 0..1 luminance.
inline int gradIndex(float l) {
    const float v = l * 65535.0f;
    if (!(v > 0.0f)) return 0;
    return v >= 65535.0f ? 65535 : int(v);
}

inline int edgeCol(int x, int w, bool wrap) {
    if (wrap) {
        x %= w;
        return x < 0 ? x + w : x;
    }
    return x < 0 ? 0 : (x >= w ? w - 1 : x);
}

// Narrows the dispatcher's progress range to [a, b] of the current one for a
// stage; the destructor restores it.
struct ProgressStage {
    float start, range;
    ProgressStage(float a, float b) : start(MP_ProgressStart), range(MP_ProgressRange) {
        MP_ProgressStart = start + a * range;
        MP_ProgressRange = (b - a) * range;
    }
    ~ProgressStage() {
        MP_ProgressStart = start;
        MP_ProgressRange = range;
    }
};

// Heap blocks of a run (operators/common/heap_block.h).
using kf::operators::HeapBlock;

// Largest half-width of the direct Gaussian (MP_SharpenGaussRadius).
constexpr int kMaxGaussRadius = 64;

// Work buffer of at least `count` floats owned by the calling thread, one per
// slot (0..kScratchSlots-1); kept between calls, so row workers need no
// allocation of their own.
constexpr int kScratchSlots = 4;
float* threadScratch(int slot, size_t count);

// The 2 r + 1 normalised taps of the Gaussian of sigma, r =
// MP_SharpenGaussRadius(sigma).
std::vector<float> gaussTaps(float sigma);

// Row s (w values) into line with r values either side: the edge values
// repeated, or the row continued around when `wrap`. line holds w + 2 r.
void padRow(const float* s, float* line, int w, int r, bool wrap);

// One row of the horizontal Gaussian: d[x] = sum of taps[k] line[x + k] over
// k = 0..2r (line padded by r), summed from 0 in tap order.
void gaussRowLine(const float* line, float* d, int w, const float* taps, int r);

// One row of the vertical Gaussian: d[x] = sum of taps[k] rows[k][x] over
// k = 0..2r, summed from 0 in tap order.
void gaussColumn(const float* const* rows, float* d, int w, const float* taps, int r);

// The same two sums with the symmetric taps folded (taps[k] = taps[2r - k]):
// the centre tap first, then taps[k] times the sum of the pair k, 2r - k for
// k = r - 1 down to 0. Half the multiplications, other rounding.
void gaussRowFolded(const float* line, float* d, int w, const float* taps, int r);
void gaussColumnFolded(const float* const* rows, float* d, int w, const float* taps, int r);

// Row pointers of plane rows y - r .. y + r, clamped to the image.
inline void columnRows(const float* plane, int w, int h, int y, int r, const float** rows) {
    for (int k = -r; k <= r; ++k) rows[k + r] = plane + size_t(std::clamp(y + k, 0, h - 1)) * size_t(w);
}

// Gradation table of a spline row on all cores (table pass).
void fillGradation(const MP_Params* params, int row);

// First step of every entry: MP_ZEROPOINTER for a missing buffer or block,
// MP_SUCCESS for an empty image (nothing to do), kRunEntry to go on.
constexpr int kRunEntry = 1;
inline int checkEntry(unsigned width, unsigned height, const void* source, const void* dest, const MP_Params* p) {
    if (!source || !dest || !p) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    return kRunEntry;
}

// The block's preview factor, 1 when unset, at most 1.
inline float previewScale(const MP_Params* p) {
    const float psf = p->previewscalingfactor;
    return psf > 0.0f ? std::min(psf, 1.0f) : 1.0f;
}

// 0..1 luminance of an RGB16 pixel with the given weights.
inline float luminance(const uint16_t* c, float lr, float lg, float lb) {
    return (lr * float(c[0]) + lg * float(c[1]) + lb * float(c[2])) * MP_SAMPLE_TO_FLOAT;
}

// The change a Van Cittert deconvolution of order n makes to a plane blurred
// by a Gaussian G of sigma: D = x_n - P with x_n = sum_{j=0..n} (I - G)^j P,
// the n steps of x <- x + (P - G x) from x = P. The series inverts the blur
// far better than an unsharp mask, which matches the inverse only at low
// frequencies; each step costs one separable blur. acc receives D (w * h
// floats, distinct from plane). The whole series runs in one banded pass
// (vanCittertBand), so it needs no work plane.
void vanCittertDetail(const float* plane, float* acc, int w, int h, float sigma, int n, bool wrap);

// The series of plane P (width x height) with the 2 radius + 1 taps of the
// blur, order terms.
struct SeriesSpec {
    const float* plane = nullptr;
    int width = 0;
    int height = 0;
    const float* taps = nullptr;
    int radius = 1;
    int order = 0;
    bool wrap = false;
};
// The series of `order` terms (none below 0) over a plane at the blur of
// `sigma`, whose taps the caller keeps alive.
inline SeriesSpec seriesSpec(const float* plane, int width, int height, const std::vector<float>& taps, float sigma,
                             int order, bool wrap) {
    SeriesSpec s;
    s.plane = plane;
    s.width = width;
    s.height = height;
    s.taps = taps.data();
    s.radius = MP_SharpenGaussRadius(sigma);
    s.order = order > 0 ? order : 0;
    s.wrap = wrap;
    return s;
}
// Receives columns x0 .. x1 - 1 of row y of D (x1 - x0 values) as the
// block produces them.
using SeriesSink = void (*)(void* ctx, int y, int x0, int x1, const float* d);

// Rows y0 .. y1 - 1, columns x0 .. x1 - 1 of the series' change D, in one
// walk down the block: term k keeps only the rows of its horizontal blur
// that its column blur spans and the rows of its D that term k + 1 still
// reads, and the block recomputes the rows and columns around it that its
// last term reaches (order * radius each side). Every value is formed by the
// same operations in the same order as a pass over whole planes, so the
// result does not depend on the cut. With wrap the block spans whole rows
// (the row blur joins the far edge). Row y of D goes to acc + y * width + x0
// when acc is given, then to sink (when given), in increasing y; without acc
// the row handed to sink is only valid during the call. Uses a work block of
// the calling thread.
void vanCittertBand(const SeriesSpec& s, int y0, int y1, int x0, int x1, float* acc, SeriesSink sink, void* ctx);

// Strips of columns a band of the series is cut into so that a strip's rows
// stay in a core's cache: 1 for narrow images and wrapped rows.
constexpr size_t kSeriesStripBytes = size_t(640) << 10;
constexpr int kMinSeriesStrip = 256;
int seriesStrips(const SeriesSpec& s);
// First column of strip i of n over w columns (i = n gives w).
inline int stripStart(int w, int n, int i) { return int(int64_t(w) * i / n); }
// Runs worker on every block of the series over the image: a band of rows
// per thread (job.y0 .. job.y1), each cut into the strips of columns above
// (job.x0 .. job.x1), then waits. The blocks go to whichever thread is free,
// so a core that falls behind holds up one strip, not a whole band; the
// rows a band recomputes beyond its edges stay as they were.
void runSeriesBlocks(const SeriesSpec& s, MP_TaskFunc worker, TaskFuncParams tmpl);

// Order of a Van Cittert series for an image with luminance noise sigma
// `noise`: `clean` terms for a clean image, down to `noisy` as the noise
// reaches and passes 0.15 % of the range. Every term lifts the noise
// further: on photographs with 0.5 % noise a series of 6 restored less
// than one of 4, on clean ones more.
inline int seriesOrder(float noise, int clean, int noisy) {
    const float n2 = noise * noise, t2 = 0.0015f * 0.0015f;
    const float share = n2 / (n2 + t2);
    return std::clamp(clean - int(std::lround(share * float(clean - noisy))), std::min(clean, noisy),
                      std::max(clean, noisy));
}

// Robust noise sigma of a 0..1 plane (median absolute response of a 3x3
// second-difference mask over a grid of samples); 0 for planes under 3x3.
float estimateNoise(const float* plane, int width, int height);
// The k-th smallest value of v (0-based, k < v.size()): the value
// std::nth_element leaves at v[k]. v may be reordered.
float kthSmallest(std::vector<float>& v, size_t k);

// The least float b with sqrt(b) >= t (t positive and finite). The square
// root is correctly rounded and so never falls as its argument rises: for
// every square q (NaN aside, which passes both tests), sqrt(q) < t exactly
// when q < b, so a threshold on magnitudes can test their squares.
float sqrtBound(float t);

// The blur estimate of MP_calcPSFKernel from a 0..1 luminance plane of a
// buffer at preview factor psf: about the full-size sigma / 100, 0 for a
// sharp picture, kNoEdgeFound (negative) when no usable edge is found.
constexpr float kNoEdgeFound = -1.0f;
float blurEstimate(const float* lumPlane, int width, int height, float psf);
// The narrowest blur in (buffer) pixels the sharpeners work at. The
// estimate's 0 is a perfectly sampled step, yet a photograph's sharpest
// edges still carry the pixel's own area and the lens' and demosaicing's
// blur, which a restoration can take back; narrower than half a pixel a
// restoration changes next to nothing a viewer sees, and a sharp small
// photograph is changed about as much as the same scene at a larger size.
constexpr float kMinMeasuredSigma = 0.5f;

// The same measures, kept for the few last planes: while a sharpening
// slider moves, the picture a sharpener measures stays the same. `print` is
// planeFingerprint of the plane (a hash of its contents and size, the same
// on any number of threads).
uint64_t planeFingerprint(const float* plane, int width, int height);
float keptBlurEstimate(uint64_t print, const float* lumPlane, int width, int height, float psf);
float keptNoiseEstimate(uint64_t print, const float* plane, int width, int height);
// Drops what is kept (tests).
void forgetKeptEstimates();

// What a sharpener reads off its luminance plane: the noise level and the
// blur width it works at, `share` of the measured blur (in buffer pixels),
// at least kMinMeasuredSigma and at most 8 preview pixels; a plane without
// any measurable edge is worked at the width of a typical slight blur.
struct PlaneMeasures {
    float noise = 0.0f;
    float sigma = 0.0f;
};
PlaneMeasures measurePlane(const float* lum, int width, int height, float psf, float share,
                           float previewScalingFactor);

// Float luminance plane of an RGB16 image on all cores.
void luminancePlane(const uint16_t* rgb, float* lum, int width, int height, float lr, float lg, float lb);

// Minimum and maximum of a float plane over the 3x3 window at (x, y): rows
// clamped, columns clamped (wrapped when `wrap`).
inline void range3x3(const float* p, int w, int h, int x, int y, bool wrap, float& mn, float& mx) {
    mn = mx = p[size_t(y) * size_t(w) + size_t(x)];
    for (int dy = -1; dy <= 1; ++dy) {
        const float* row = p + size_t(std::clamp(y + dy, 0, h - 1)) * size_t(w);
        for (int dx = -1; dx <= 1; ++dx) {
            const float v = row[edgeCol(x + dx, w, wrap)];
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
    }
}

// mn[i] = min(mn[i], lo[i]), mx[i] = max(mx[i], hi[i]) for i < n (exact in
// every SIMD clone).
void minMaxInto(float* mn, float* mx, const float* lo, const float* hi, int n);

// l[i], u[i] = minimum and maximum of row[x] and then row[x + dx] for dx =
// -r .. r in that order, x = x0 + i, i < n (every window inside the row).
void windowInterior(const float* row, int x0, int n, int r, float* l, float* u);

// Minimum and maximum of a float plane over the (2r + 1)^2 window of the
// pixels of a block, rows clamped, columns clamped (wrapped when `wrap`), in
// two steps: the row window of every row the block's windows touch, then per
// output row the column window over those. Minimum and maximum are exact,
// so this is the direct scan's result at 2 (2r + 1) instead of (2r + 1)^2
// reads per pixel.
struct WindowRange {
    std::vector<float> lo, hi;  // row windows, (rb - ra + 1) rows of n
    int ra = 0, rb = -1, n = 0, x0 = 0, r = 0, h = 0;

    // Row windows for the block's columns x0 .. x1 - 1 and rows y0 .. y1 - 1.
    void fill(const float* p, int w, int hgt, int bx0, int bx1, int y0, int y1, int radius, bool wrap) {
        x0 = bx0;
        n = bx1 - bx0;
        r = radius;
        h = hgt;
        ra = std::max(0, y0 - r);
        rb = std::min(h - 1, y1 - 1 + r);
        if (n <= 0 || rb < ra) return;
        const size_t cells = size_t(rb - ra + 1) * size_t(n);
        if (lo.size() < cells) {
            lo.resize(cells);
            hi.resize(cells);
        }
        for (int yy = ra; yy <= rb; ++yy)
            rowWindows(p + size_t(yy) * size_t(w), w, bx0, bx1, r, wrap, lo.data() + size_t(yy - ra) * size_t(n),
                       hi.data() + size_t(yy - ra) * size_t(n));
    }

    // The row windows of one row for columns x0 .. x1 - 1 into l and u
    // (x1 - x0 values): per column the minimum and maximum of the column
    // itself and then of columns x - radius .. x + radius in that order.
    static void rowWindows(const float* row, int w, int bx0, int bx1, int radius, bool wrap, float* l, float* u) {
        // Columns whose window stays inside the row: one pass per offset over
        // all of them (the same order per column).
        const int in0 = std::clamp(radius, bx0, bx1), in1 = std::clamp(w - radius, in0, bx1);
        for (int x = bx0; x < bx1; ++x) {
            if (x == in0 && in1 > in0) {
                windowInterior(row, in0, in1 - in0, radius, l + (in0 - bx0), u + (in0 - bx0));
                x = in1 - 1;
                continue;
            }
            float mn = row[x], mx = row[x];
            for (int dx = -radius; dx <= radius; ++dx) {
                const float v = row[edgeCol(x + dx, w, wrap)];
                mn = std::min(mn, v);
                mx = std::max(mx, v);
            }
            l[x - bx0] = mn;
            u[x - bx0] = mx;
        }
    }

    // The window minimum and maximum of the block's columns in row y.
    void row(int y, float* mn, float* mx) const {
        const float* l0 = lo.data() + size_t(y - ra) * size_t(n);
        const float* u0 = hi.data() + size_t(y - ra) * size_t(n);
        std::copy(l0, l0 + n, mn);
        std::copy(u0, u0 + n, mx);
        for (int dy = -r; dy <= r; ++dy) {
            if (dy == 0) continue;
            const int yy = std::clamp(y + dy, 0, h - 1);
            minMaxInto(mn, mx, lo.data() + size_t(yy - ra) * size_t(n), hi.data() + size_t(yy - ra) * size_t(n), n);
        }
    }
};

typedef float F32x8 __attribute__((vector_size(32)));
typedef int32_t I32x8 __attribute__((vector_size(32)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));

// The samples of eight values x (value * 65535 + 0.5): floor(x) held to 0 ..
// 65535, NaN to 0 (MP_TruncToSample of the floor), lane by lane: held to -1
// .. 65536 first, where truncating and stepping down below a negative
// fraction is the floor exactly (floor() is a call on the baseline).
__attribute__((always_inline)) inline U16x8 floorToSample(F32x8 x) {
    const F32x8 lo = F32x8{} - 1.0f, top = F32x8{} + 65536.0f, zero = F32x8{}, maxv = F32x8{} + 65535.0f;
    x = x > lo ? x : lo;
    x = x < top ? x : top;
    const F32x8 t0 = __builtin_convertvector(__builtin_convertvector(x, I32x8), F32x8);
    F32x8 r = t0 > x ? t0 - 1.0f : t0;
    r = r > zero ? (r < maxv ? r : maxv) : zero;
    return __builtin_convertvector(__builtin_convertvector(r, I32x8), U16x8);
}

// Hue-preserving change of a pixel's luminance from l0 to lout: one factor
// lout / l0 (at most 4) on R, G and B; a black pixel gets the change added
// equally. r: the result in 0..1 units.
inline void applyLuminance(const uint16_t* c, float l0, float lout, float r[3]) {
    if (l0 >= 1.0f / 65535.0f) {
        const float f = std::clamp(lout / l0, 0.0f, 4.0f);
        for (int k = 0; k < 3; ++k) r[k] = float(c[k]) * MP_SAMPLE_TO_FLOAT * f;
    } else {
        for (int k = 0; k < 3; ++k) r[k] = float(c[k]) * MP_SAMPLE_TO_FLOAT + (lout - l0);
    }
}

}  // namespace kf_sharpen
