// Helpers shared by the sharpening operators: the Gaussian of a float plane,
// the sigma rules, the gradation table and the float luminance plane.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "core/simd_dispatch.h"
#include "core/mp_taskpool.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "runtime/dispatcher.h"

namespace {

// The tap loops are written on GCC vector types: every lane does the same
// multiplications and additions in the same order as the scalar loop (no
// contraction), so the results do not depend on the vector width. The
// bodies are compiled twice, for the baseline instruction set and for AVX2,
// and the wider one is chosen once at run time.
typedef float F4 __attribute__((vector_size(16)));
typedef float F8 __attribute__((vector_size(32)));
typedef float F16 __attribute__((vector_size(64)));

// Unaligned load and store (by reference: no vector in a signature's ABI).
template <typename V>
__attribute__((always_inline)) inline V& loadV(V& v, const float* p) {
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V>
__attribute__((always_inline)) inline void storeV(float* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}

// d[x] = sum over k = 0..2r of taps[k] line[x + k], summed from 0 in k order.
// Each sum is one chain of dependent additions, so four vectors of columns
// are summed side by side to keep the adder busy (every lane still adds in
// tap order).
template <typename V>
__attribute__((always_inline)) inline void rowLineBody(const float* line, float* d, int w, const float* taps, int r) {
    constexpr int L = int(sizeof(V) / sizeof(float));
    const int n = 2 * r + 1;
    int x = 0;
    for (; x + 4 * L <= w; x += 4 * L) {
        V a0 = V{} + 0.0f, a1 = a0, a2 = a0, a3 = a0, v0, v1, v2, v3;
        for (int k = 0; k < n; ++k) {
            const float t = taps[k];
            const float* s = line + x + k;
            a0 += t * loadV(v0, s);
            a1 += t * loadV(v1, s + L);
            a2 += t * loadV(v2, s + 2 * L);
            a3 += t * loadV(v3, s + 3 * L);
        }
        storeV(d + x, a0);
        storeV(d + x + L, a1);
        storeV(d + x + 2 * L, a2);
        storeV(d + x + 3 * L, a3);
    }
    for (; x + L <= w; x += L) {
        V a0 = V{} + 0.0f, v0;
        for (int k = 0; k < n; ++k) a0 += taps[k] * loadV(v0, line + x + k);
        storeV(d + x, a0);
    }
    for (; x < w; ++x) {
        float acc = 0.0f;
        for (int k = 0; k < n; ++k) acc += taps[k] * line[x + k];
        d[x] = acc;
    }
}

// d[x] = sum over k = 0..2r of taps[k] rows[k][x], summed from 0 in k order
// (four vectors side by side, as above).
template <typename V>
__attribute__((always_inline)) inline void columnBody(const float* const* rows, float* d, int w, const float* taps,
                                                      int r) {
    constexpr int L = int(sizeof(V) / sizeof(float));
    const int n = 2 * r + 1;
    int x = 0;
    for (; x + 4 * L <= w; x += 4 * L) {
        V a0 = V{} + 0.0f, a1 = a0, a2 = a0, a3 = a0, v0, v1, v2, v3;
        for (int k = 0; k < n; ++k) {
            const float t = taps[k];
            const float* s = rows[k] + x;
            a0 += t * loadV(v0, s);
            a1 += t * loadV(v1, s + L);
            a2 += t * loadV(v2, s + 2 * L);
            a3 += t * loadV(v3, s + 3 * L);
        }
        storeV(d + x, a0);
        storeV(d + x + L, a1);
        storeV(d + x + 2 * L, a2);
        storeV(d + x + 3 * L, a3);
    }
    for (; x + L <= w; x += L) {
        V a0 = V{} + 0.0f, v0;
        for (int k = 0; k < n; ++k) a0 += taps[k] * loadV(v0, rows[k] + x);
        storeV(d + x, a0);
    }
    for (; x < w; ++x) {
        float acc = 0.0f;
        for (int k = 0; k < n; ++k) acc += taps[k] * rows[k][x];
        d[x] = acc;
    }
}

void rowLineBase(const float* line, float* d, int w, const float* taps, int r) {
    rowLineBody<F4>(line, d, w, taps, r);
}
void columnBase(const float* const* rows, float* d, int w, const float* taps, int r) {
    columnBody<F4>(rows, d, w, taps, r);
}
__attribute__((target("avx2"))) void rowLineAvx2(const float* line, float* d, int w, const float* taps, int r) {
    rowLineBody<F8>(line, d, w, taps, r);
}
__attribute__((target("avx2"))) void columnAvx2(const float* const* rows, float* d, int w, const float* taps, int r) {
    columnBody<F8>(rows, d, w, taps, r);
}

// The blurs carry most of the sharpeners' arithmetic: where the processor
// has 16-lane vectors they take them too (still no fused multiply-adds).
__attribute__((target("avx512f"))) void rowLineAvx512(const float* line, float* d, int w, const float* taps, int r) {
    rowLineBody<F16>(line, d, w, taps, r);
}
__attribute__((target("avx512f"))) void columnAvx512(const float* const* rows, float* d, int w, const float* taps,
                                                     int r) {
    columnBody<F16>(rows, d, w, taps, r);
}

// The same sums with the taps folded: a Gaussian's taps are symmetric, so
// d[x] = taps[r] c + sum over k = r - 1 .. 0 of taps[k] (left + right), summed
// in that order, about half the multiplications of the plain sum. The
// rounding differs from the plain sum's, so only the deconvolution, whose
// result these sums define, uses them.
template <typename V>
__attribute__((always_inline)) inline void rowFoldedBody(const float* line, float* d, int w, const float* taps,
                                                         int r) {
    constexpr int L = int(sizeof(V) / sizeof(float));
    int x = 0;
    for (; x + 4 * L <= w; x += 4 * L) {
        const float* c = line + x + r;
        const float tc = taps[r];
        V v0, v1, v2, v3, u0, u1, u2, u3;
        V a0 = tc * loadV(v0, c), a1 = tc * loadV(v1, c + L), a2 = tc * loadV(v2, c + 2 * L),
          a3 = tc * loadV(v3, c + 3 * L);
        for (int k = r - 1; k >= 0; --k) {
            const float t = taps[k];
            const float* lo = line + x + k;
            const float* hi = line + x + 2 * r - k;
            a0 += t * (loadV(v0, lo) + loadV(u0, hi));
            a1 += t * (loadV(v1, lo + L) + loadV(u1, hi + L));
            a2 += t * (loadV(v2, lo + 2 * L) + loadV(u2, hi + 2 * L));
            a3 += t * (loadV(v3, lo + 3 * L) + loadV(u3, hi + 3 * L));
        }
        storeV(d + x, a0);
        storeV(d + x + L, a1);
        storeV(d + x + 2 * L, a2);
        storeV(d + x + 3 * L, a3);
    }
    for (; x < w; ++x) {
        float acc = taps[r] * line[x + r];
        for (int k = r - 1; k >= 0; --k) acc += taps[k] * (line[x + k] + line[x + 2 * r - k]);
        d[x] = acc;
    }
}

template <typename V>
__attribute__((always_inline)) inline void columnFoldedBody(const float* const* rows, float* d, int w,
                                                            const float* taps, int r) {
    constexpr int L = int(sizeof(V) / sizeof(float));
    int x = 0;
    for (; x + 4 * L <= w; x += 4 * L) {
        const float* c = rows[r] + x;
        const float tc = taps[r];
        V v0, v1, v2, v3, u0, u1, u2, u3;
        V a0 = tc * loadV(v0, c), a1 = tc * loadV(v1, c + L), a2 = tc * loadV(v2, c + 2 * L),
          a3 = tc * loadV(v3, c + 3 * L);
        for (int k = r - 1; k >= 0; --k) {
            const float t = taps[k];
            const float* lo = rows[k] + x;
            const float* hi = rows[2 * r - k] + x;
            a0 += t * (loadV(v0, lo) + loadV(u0, hi));
            a1 += t * (loadV(v1, lo + L) + loadV(u1, hi + L));
            a2 += t * (loadV(v2, lo + 2 * L) + loadV(u2, hi + 2 * L));
            a3 += t * (loadV(v3, lo + 3 * L) + loadV(u3, hi + 3 * L));
        }
        storeV(d + x, a0);
        storeV(d + x + L, a1);
        storeV(d + x + 2 * L, a2);
        storeV(d + x + 3 * L, a3);
    }
    for (; x < w; ++x) {
        float acc = taps[r] * rows[r][x];
        for (int k = r - 1; k >= 0; --k) acc += taps[k] * (rows[k][x] + rows[2 * r - k][x]);
        d[x] = acc;
    }
}

void rowFoldedBase(const float* line, float* d, int w, const float* taps, int r) {
    rowFoldedBody<F4>(line, d, w, taps, r);
}
void columnFoldedBase(const float* const* rows, float* d, int w, const float* taps, int r) {
    columnFoldedBody<F4>(rows, d, w, taps, r);
}
__attribute__((target("avx2"))) void rowFoldedAvx2(const float* line, float* d, int w, const float* taps, int r) {
    rowFoldedBody<F8>(line, d, w, taps, r);
}
__attribute__((target("avx2"))) void columnFoldedAvx2(const float* const* rows, float* d, int w, const float* taps,
                                                      int r) {
    columnFoldedBody<F8>(rows, d, w, taps, r);
}
__attribute__((target("avx512f"))) void rowFoldedAvx512(const float* line, float* d, int w, const float* taps,
                                                        int r) {
    rowFoldedBody<F16>(line, d, w, taps, r);
}
__attribute__((target("avx512f"))) void columnFoldedAvx512(const float* const* rows, float* d, int w,
                                                           const float* taps, int r) {
    columnFoldedBody<F16>(rows, d, w, taps, r);
}

using RowLineFn = void (*)(const float*, float*, int, const float*, int);
using ColumnFn = void (*)(const float* const*, float*, int, const float*, int);
const bool g_avx2 = __builtin_cpu_supports("avx2");
const bool g_avx512 = __builtin_cpu_supports("avx512f");
const RowLineFn g_rowLine = g_avx512 ? rowLineAvx512 : g_avx2 ? rowLineAvx2 : rowLineBase;
const ColumnFn g_column = g_avx512 ? columnAvx512 : g_avx2 ? columnAvx2 : columnBase;
const RowLineFn g_rowFolded = g_avx512 ? rowFoldedAvx512 : g_avx2 ? rowFoldedAvx2 : rowFoldedBase;
const ColumnFn g_columnFolded = g_avx512 ? columnFoldedAvx512 : g_avx2 ? columnFoldedAvx2 : columnFoldedBase;

struct GaussArgs {
    const float* src = nullptr;
    float* dst = nullptr;
    int width = 0;
    int height = 0;
    int radius = 0;
    bool wrap = false;
    const float* w = nullptr;  // 2 radius + 1 normalised taps
};

inline int wrapIndex(int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
}

void gaussRows(TaskFuncParams job) {
    const GaussArgs& a = *static_cast<const GaussArgs*>(job.args);
    const int w = a.width, r = a.radius;
    float* line = kf_sharpen::threadScratch(0, size_t(w) + 2 * size_t(r));
    for (int y = job.y0; y < job.y1; ++y) {
        const float* s = a.src + size_t(y) * size_t(w);
        float* d = a.dst + size_t(y) * size_t(w);
        kf_sharpen::padRow(s, line, w, r, a.wrap);
        kf_sharpen::gaussRowLine(line, d, w, a.w, r);
    }
}

void gaussCols(TaskFuncParams job) {
    const GaussArgs& a = *static_cast<const GaussArgs*>(job.args);
    const int w = a.width, h = a.height, r = a.radius;
    const float* rows[2 * kf_sharpen::kMaxGaussRadius + 1];
    for (int y = job.y0; y < job.y1; ++y) {
        kf_sharpen::columnRows(a.src, w, h, y, r, rows);
        kf_sharpen::gaussColumn(rows, a.dst + size_t(y) * size_t(w), w, a.w, r);
    }
}

}  // namespace

namespace kf_sharpen {

float* threadScratch(int slot, size_t count) {
    thread_local std::vector<float> buffers[kScratchSlots];
    std::vector<float>& b = buffers[slot];
    if (b.size() < count) b.resize(count);
    return b.data();
}

std::vector<float> gaussTaps(float sigma) {
    const int r = MP_SharpenGaussRadius(sigma);
    std::vector<float> w(size_t(2 * r + 1));
    float sum = 0.0f;
    const float s2 = std::max(sigma, 0.05f) * std::max(sigma, 0.05f);
    for (int k = -r; k <= r; ++k) sum += w[size_t(k + r)] = std::exp(-float(k * k) / (2.0f * s2));
    for (float& v : w) v /= sum;
    return w;
}

void padRow(const float* s, float* line, int w, int r, bool wrap) {
    std::memcpy(line + r, s, size_t(w) * sizeof(float));
    for (int i = -r; i < 0; ++i) line[i + r] = s[wrap ? wrapIndex(i, w) : 0];
    for (int i = w; i < w + r; ++i) line[i + r] = s[wrap ? wrapIndex(i, w) : w - 1];
}

void gaussRowLine(const float* line, float* d, int w, const float* taps, int r) { g_rowLine(line, d, w, taps, r); }

void gaussColumn(const float* const* rows, float* d, int w, const float* taps, int r) {
    g_column(rows, d, w, taps, r);
}

void gaussRowFolded(const float* line, float* d, int w, const float* taps, int r) { g_rowFolded(line, d, w, taps, r); }

void gaussColumnFolded(const float* const* rows, float* d, int w, const float* taps, int r) {
    g_columnFolded(rows, d, w, taps, r);
}

}  // namespace kf_sharpen

float MP_SharpenHDSigma(float previewScale) {
    const float psf = previewScale > 0.0f ? std::min(previewScale, 1.0f) : 1.0f;
    return 0.5f + 1.0f * psf;
}

int MP_SharpenGaussRadius(float sigma) {
    if (!(sigma > 0.0f)) return 1;
    return std::clamp(int(std::ceil(3.0f * sigma)), 1, kf_sharpen::kMaxGaussRadius);
}

void MP_SharpenGaussPlane(const float* src, float* dst, float* tmp, int width, int height, float sigma, bool wrap) {
    if (width <= 0 || height <= 0) return;
    const std::vector<float> w = kf_sharpen::gaussTaps(sigma);
    GaussArgs a{src, tmp, width, height, MP_SharpenGaussRadius(sigma), wrap, w.data()};
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(gaussRows, tmpl, height);
    a.src = tmp;
    a.dst = dst;
    MP_MT_RunRowBands(gaussCols, tmpl, height);
}

// ---------------------------------------------------------------------------
#include "operators/denoise/denoise_small.h"
#include "operators/sharpen/sharpen_internal.h"
#include "core/optables.h"

namespace {
struct GradArgs {
    int row = 0;
};
void gradationWorker(TaskFuncParams job) {
    const GradArgs& a = *static_cast<const GradArgs*>(job.args);
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_GradationTable, job.params, a.row);
}
}  // namespace

namespace kf_sharpen {
void fillGradation(const MP_Params* params, int row) {
    GradArgs a;
    a.row = row;
    TaskFuncParams tmpl;
    tmpl.params = const_cast<MP_Params*>(params);
    tmpl.args = &a;
    MP_MT_RunTablePass(gradationWorker, tmpl);
}
}  // namespace kf_sharpen

namespace {
struct LumArgs {
    const uint16_t* rgb = nullptr;
    float* lum = nullptr;
    int width = 0;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
};
// kf_sharpen::luminance of n pixels (the compiler widens the loop; the
// same operations per pixel).
KF_SIMD_CLONES void luminanceRow(const uint16_t* __restrict rgb, float* __restrict lum, size_t n, float lr, float lg,
                                 float lb) {
    for (size_t i = 0; i < n; ++i)
        lum[i] = (lr * float(rgb[3 * i]) + lg * float(rgb[3 * i + 1]) + lb * float(rgb[3 * i + 2])) * MP_SAMPLE_TO_FLOAT;
}

void luminanceWorker(TaskFuncParams job) {
    const LumArgs& a = *static_cast<const LumArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        luminanceRow(a.rgb + 3 * size_t(y) * w, a.lum + size_t(y) * w, w, a.lr, a.lg, a.lb);
    }
}
}  // namespace

namespace kf_sharpen {
void luminancePlane(const uint16_t* rgb, float* lum, int width, int height, float lr, float lg, float lb) {
    LumArgs a{rgb, lum, width, lr, lg, lb};
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(luminanceWorker, tmpl, height);
}
}  // namespace kf_sharpen


namespace {

// out[x] = a[x] + b[x]: the sum P + D the row blur reads.
KF_SIMD_CLONES void addRow(const float* __restrict a, const float* __restrict b, float* __restrict out, int n) {
    for (int x = 0; x < n; ++x) out[x] = a[x] + b[x];
}

// out[x] = d[x] + p[x] - g[x]: one step of the series, D + P - G (P + D),
// added left to right as the recursion is written.
KF_SIMD_CLONES void stepRow(const float* __restrict d, const float* __restrict p, const float* __restrict g,
                            float* __restrict out, int n) {
    for (int x = 0; x < n; ++x) out[x] = d[x] + p[x] - g[x];
}

// The rolling state of one block of the series. Term k (1..n) holds the
// horizontal blurs of P + D_(k-1) in a ring of 2 r + 1 rows (the rows its
// column blur spans) and, for k < n, its own D_k in a ring of r + 1 rows
// (D_k row y is read by term k + 1 once that term's ring reaches y + r).
// A row entering term k's ring lets term k finish every row whose window is
// then complete; each finished row enters term k + 1 at once, so no ring is
// overrun and the block is walked top to bottom once. Term k covers the
// block's rows and columns widened by the reach of the n - k terms after it
// (clipped to the image).
class SeriesWalk {
public:
    SeriesWalk(const kf_sharpen::SeriesSpec& s, int y0, int y1, int x0, int x1, float* acc,
               kf_sharpen::SeriesSink sink, void* ctx)
        : s_(s), acc_(acc), sink_(sink), ctx_(ctx), w_(size_t(s.width)), r_(s.radius), n_(s.order),
          hSlots_(size_t(2 * s.radius + 1)), dSlots_(size_t(s.radius + 1)), lo_(size_t(n_ + 1)),
          hi_(size_t(n_ + 1)), next_(size_t(n_ + 1)), ca_(size_t(n_ + 1)), cb_(size_t(n_ + 1)) {
        for (size_t k = 0; k <= size_t(n_); ++k) {
            const int reach = (n_ - int(k)) * r_;
            lo_[k] = std::max(0, y0 - reach);
            hi_[k] = std::min(s.height, y1 + reach);
            next_[k] = lo_[k];
            ca_[k] = std::max(0, x0 - reach);
            cb_[k] = std::min(s.width, x1 + reach);
        }
        // Work block: padded line, a zero row (D_0), the column blur, the
        // output row, then the rings; rows of the widest term's width.
        stride_ = size_t(cb_[0] - ca_[0]);
        const size_t rings = size_t(n_) * hSlots_ + size_t(std::max(0, n_ - 1)) * dSlots_;
        const size_t need = stride_ + 2 * size_t(r_) + 3 * stride_ + rings * stride_;
        thread_local std::vector<float> block;
        if (block.size() < need) block.resize(need);
        float* b = block.data();
        line_ = b;
        zero_ = line_ + stride_ + 2 * size_t(r_);
        g_ = zero_ + stride_;
        out_ = g_ + stride_;
        hRing_ = out_ + stride_;
        dRing_ = hRing_ + size_t(n_) * hSlots_ * stride_;
        std::fill(zero_, zero_ + stride_, 0.0f);
    }

    // A band is a long job (one per thread, see runSeriesBlocks) and a row
    // of the series costs milliseconds at full size: the band ends early,
    // its rows unfinished, when a stop is requested.
    void run() {
        for (int y = lo_[0]; y < hi_[0]; ++y) {
            if (kf::core::stopRequested()) return;
            enter(1, y);
        }
    }

private:
    float* hRow(int k, int y) const { return hRing_ + (size_t(k - 1) * hSlots_ + size_t(y) % hSlots_) * stride_; }
    // D_k row y (k < n) from column ca_[k]: D_0 is the zero row.
    const float* dRow(int k, int y) const {
        return k == 0 ? zero_ : dRing_ + (size_t(k - 1) * dSlots_ + size_t(y) % dSlots_) * stride_;
    }

    // Row y of P + D_(k-1) enters term k as its horizontal blur; then term k
    // finishes what it can.
    void enter(int k, int y) {
        const int w = s_.width, r = r_;
        const int ca = ca_[size_t(k)], cb = cb_[size_t(k)], cw = cb - ca, pa = ca_[size_t(k - 1)];
        const float* p = s_.plane + size_t(y) * w_;
        // The padded line holds columns ca - r .. cb + r - 1: the sums where
        // the columns exist, beyond the image the edge rule's column.
        const int base = ca - r, ia = std::max(base, 0), ib = std::min(cb + r, w);
        addRow(p + ia, dRow(k - 1, y) + (ia - pa), line_ + (ia - base), ib - ia);
        for (int i = base; i < ia; ++i) line_[i - base] = line_[(s_.wrap ? wrapIndex(i, w) : 0) - base];
        for (int i = ib; i < cb + r; ++i) line_[i - base] = line_[(s_.wrap ? wrapIndex(i, w) : w - 1) - base];
        kf_sharpen::gaussRowLine(line_, hRow(k, y), cw, s_.taps, r);
        const int entered = y + 1;
        const int last = s_.height - 1;
        const float* rows[2 * kf_sharpen::kMaxGaussRadius + 1];
        while (next_[size_t(k)] < hi_[size_t(k)] && std::min(next_[size_t(k)] + r, last) < entered) {
            const int yy = next_[size_t(k)]++;
            for (int j = -r; j <= r; ++j) rows[j + r] = hRow(k, std::clamp(yy + j, 0, last));
            kf_sharpen::gaussColumn(rows, g_, cw, s_.taps, r);
            const float* pp = s_.plane + size_t(yy) * w_ + size_t(ca);
            const float* dp = dRow(k - 1, yy) + (ca - pa);
            if (k < n_) {
                stepRow(dp, pp, g_, const_cast<float*>(dRow(k, yy)), cw);
                enter(k + 1, yy);
                continue;
            }
            float* d = acc_ ? acc_ + size_t(yy) * w_ + size_t(ca) : out_;
            stepRow(dp, pp, g_, d, cw);
            if (sink_) sink_(ctx_, yy, ca, cb, d);
        }
    }

    const kf_sharpen::SeriesSpec& s_;
    float* acc_;
    kf_sharpen::SeriesSink sink_;
    void* ctx_;
    size_t w_;
    int r_, n_;
    size_t hSlots_, dSlots_;
    std::vector<int> lo_, hi_, next_, ca_, cb_;
    size_t stride_ = 0;
    float *line_ = nullptr, *zero_ = nullptr, *g_ = nullptr, *out_ = nullptr, *hRing_ = nullptr,
          *dRing_ = nullptr;
};

struct SeriesArgs {
    kf_sharpen::SeriesSpec spec;
    float* acc = nullptr;
};

void seriesBlockWorker(TaskFuncParams job) {
    const SeriesArgs& a = *static_cast<const SeriesArgs*>(job.args);
    kf_sharpen::vanCittertBand(a.spec, job.y0, job.y1, job.x0, job.x1, a.acc, nullptr, nullptr);
}

}  // namespace

namespace kf_sharpen {

int seriesStrips(const SeriesSpec& s) {
    if (s.wrap || s.order <= 0 || s.width <= 0) return 1;
    // Rows a strip keeps: the rings of all terms and the work rows.
    const size_t rows = size_t(s.order) * size_t(2 * s.radius + 1) + size_t(s.order - 1) * size_t(s.radius + 1) + 4;
    const size_t columns = std::max(kSeriesStripBytes / (rows * sizeof(float)), size_t(kMinSeriesStrip));
    const size_t w = size_t(s.width);
    // A strip must be wide against the columns its terms add either side.
    const size_t minColumns = std::max(columns, size_t(8) * size_t(s.order) * size_t(s.radius));
    if (w < 2 * minColumns) return 1;
    return int((w + minColumns - 1) / minColumns);
}

void runSeriesBlocks(const SeriesSpec& s, MP_TaskFunc worker, TaskFuncParams tmpl) {
    const int bands = std::max(1, MP_UI_GetThreadCount());
    const int strips = seriesStrips(s);
    const int64_t h = s.height;
    for (int b = 0; b < bands; ++b) {
        tmpl.y0 = int(h * b / bands);
        tmpl.y1 = int(h * (b + 1) / bands);
        if (tmpl.y1 <= tmpl.y0) continue;
        for (int i = 0; i < strips; ++i) {
            tmpl.x0 = stripStart(s.width, strips, i);
            tmpl.x1 = stripStart(s.width, strips, i + 1);
            tmpl.jobIndex = b * strips + i;
            MP_MT_StartTask(worker, &tmpl);
        }
    }
    MP_MT_WaitAllTasks();
}

void vanCittertBand(const SeriesSpec& s, int y0, int y1, int x0, int x1, float* acc, SeriesSink sink, void* ctx) {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, s.height);
    // Wrapped rows join the far edge: only whole rows.
    if (s.wrap) {
        x0 = 0;
        x1 = s.width;
    }
    x0 = std::max(x0, 0);
    x1 = std::min(x1, s.width);
    if (y1 <= y0 || x1 <= x0) return;
    if (s.order <= 0) {
        // No term: D is zero.
        thread_local std::vector<float> zero;
        const size_t w = size_t(s.width), n = size_t(x1 - x0);
        if (!acc && zero.size() < n) zero.assign(n, 0.0f);
        for (int y = y0; y < y1; ++y) {
            float* d = acc ? acc + size_t(y) * w + size_t(x0) : zero.data();
            if (acc) std::fill(d, d + n, 0.0f);
            if (sink) sink(ctx, y, x0, x1, d);
        }
        return;
    }
    SeriesWalk walk(s, y0, y1, x0, x1, acc, sink, ctx);
    walk.run();
}

void vanCittertDetail(const float* plane, float* acc, int w, int h, float sigma, int n, bool wrap) {
    // The series by its recursion x_(k+1) = x_k + (P - G x_k) from x_0 = P,
    // keeping D = x_k - P: D <- D + P - G (P + D). Each step is one blur of
    // sigma (the closed form would need blurs of sigma sqrt(j), whose reach
    // grows with j). All terms run in one banded pass: the planes are read
    // once and D written once, and each block's rows stay in cache between
    // the terms.
    if (w <= 0 || h <= 0) return;
    const std::vector<float> taps = gaussTaps(sigma);
    SeriesArgs a;
    a.spec = seriesSpec(plane, w, h, taps, sigma, n, wrap);
    a.acc = acc;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    runSeriesBlocks(a.spec, seriesBlockWorker, tmpl);
}
}  // namespace kf_sharpen


namespace kf_sharpen {

KF_SIMD_CLONES void minMaxInto(float* __restrict mn, float* __restrict mx, const float* __restrict lo,
                               const float* __restrict hi, int n) {
    for (int i = 0; i < n; ++i) {
        mn[i] = std::min(mn[i], lo[i]);
        mx[i] = std::max(mx[i], hi[i]);
    }
}

}  // namespace kf_sharpen

namespace kf_sharpen {

KF_SIMD_CLONES void windowInterior(const float* __restrict row, int x0, int n, int r, float* __restrict l,
                                   float* __restrict u) {
    const float* c = row + x0;
    for (int i = 0; i < n; ++i) l[i] = u[i] = c[i];
    for (int dx = -r; dx <= r; ++dx) {
        const float* s = c + dx;
        for (int i = 0; i < n; ++i) {
            l[i] = std::min(l[i], s[i]);
            u[i] = std::max(u[i], s[i]);
        }
    }
}

}  // namespace kf_sharpen
