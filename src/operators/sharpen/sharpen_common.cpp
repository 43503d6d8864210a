// Helpers shared by the sharpening operators: the Gaussian of a float plane,
// the sigma rules, the gradation table and the float luminance plane.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_settings.h"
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
template <typename V>
__attribute__((always_inline)) inline void rowLineBody(const float* line, float* d, int w, const float* taps, int r) {
    constexpr int L = int(sizeof(V) / sizeof(float));
    const int n = 2 * r + 1;
    int x = 0;
    for (; x + 2 * L <= w; x += 2 * L) {
        V a0 = V{} + 0.0f, a1 = a0, v0, v1;
        for (int k = 0; k < n; ++k) {
            const float t = taps[k];
            a0 += t * loadV(v0, line + x + k);
            a1 += t * loadV(v1, line + x + k + L);
        }
        storeV(d + x, a0);
        storeV(d + x + L, a1);
    }
    for (; x < w; ++x) {
        float acc = 0.0f;
        for (int k = 0; k < n; ++k) acc += taps[k] * line[x + k];
        d[x] = acc;
    }
}

// d[x] = sum over k = 0..2r of taps[k] rows[k][x], summed from 0 in k order.
template <typename V>
__attribute__((always_inline)) inline void columnBody(const float* const* rows, float* d, int w, const float* taps,
                                                      int r) {
    constexpr int L = int(sizeof(V) / sizeof(float));
    const int n = 2 * r + 1;
    int x = 0;
    for (; x + 2 * L <= w; x += 2 * L) {
        V a0 = V{} + 0.0f, a1 = a0, v0, v1;
        for (int k = 0; k < n; ++k) {
            const float t = taps[k];
            a0 += t * loadV(v0, rows[k] + x);
            a1 += t * loadV(v1, rows[k] + x + L);
        }
        storeV(d + x, a0);
        storeV(d + x + L, a1);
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

using RowLineFn = void (*)(const float*, float*, int, const float*, int);
using ColumnFn = void (*)(const float* const*, float*, int, const float*, int);
const bool g_avx2 = __builtin_cpu_supports("avx2");
const RowLineFn g_rowLine = g_avx2 ? rowLineAvx2 : rowLineBase;
const ColumnFn g_column = g_avx2 ? columnAvx2 : columnBase;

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
void luminanceWorker(TaskFuncParams job) {
    const LumArgs& a = *static_cast<const LumArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            a.lum[i] = kf_sharpen::luminance(a.rgb + 3 * i, a.lr, a.lg, a.lb);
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
struct VanCittertArgs {
    const float* plane = nullptr;  // P
    float* acc = nullptr;          // D
    float* sum = nullptr;          // P + D, then its blur
    int width = 0;
};

// D = 0, sum = P + D: the start of the series in one pass.
void startWorker(TaskFuncParams job) {
    const VanCittertArgs& a = *static_cast<const VanCittertArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t i = size_t(y) * w, e = i + w; i < e; ++i) {
            a.acc[i] = 0.0f;
            a.sum[i] = a.plane[i] + a.acc[i];
        }
}

// D = D + P - G (P + D)
void stepWorker(TaskFuncParams job) {
    const VanCittertArgs& a = *static_cast<const VanCittertArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t i = size_t(y) * w, e = i + w; i < e; ++i) a.acc[i] = a.acc[i] + a.plane[i] - a.sum[i];
}

// The step and the next term's sum = P + D in one pass: each value is
// computed and stored as by the two passes apart, with one hand-off to the
// workers and one sweep over the planes less.
void stepSumWorker(TaskFuncParams job) {
    const VanCittertArgs& a = *static_cast<const VanCittertArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t i = size_t(y) * w, e = i + w; i < e; ++i) {
            const float d = a.acc[i] + a.plane[i] - a.sum[i];
            a.acc[i] = d;
            a.sum[i] = a.plane[i] + d;
        }
}
}  // namespace

namespace kf_sharpen {
void vanCittertDetail(const float* plane, float* acc, float* blurred, float* tmp, int w, int h, float sigma, int n,
                      bool wrap) {
    // The series by its recursion x_(k+1) = x_k + (P - G x_k) from x_0 = P,
    // keeping D = x_k - P: D <- D + P - G (P + D). Each step is one blur of
    // sigma (the closed form would need blurs of sigma sqrt(j), whose reach
    // grows with j).
    VanCittertArgs a{};
    a.plane = plane;
    a.acc = acc;
    a.sum = blurred;
    a.width = w;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(startWorker, tmpl, h);  // D = 0, blurred = P + D
    for (int k = 0; k < n; ++k) {
        MP_SharpenGaussPlane(blurred, blurred, tmp, w, h, sigma, wrap);  // blurred = G (P + D)
        // D = D + P - blurred, and for the next term blurred = P + D
        MP_MT_RunRowBands(k + 1 < n ? stepSumWorker : stepWorker, tmpl, h);
    }
}
}  // namespace kf_sharpen

#include "core/simd_dispatch.h"

namespace kf_sharpen {

KF_SIMD_CLONES void minMaxInto(float* __restrict mn, float* __restrict mx, const float* __restrict lo,
                               const float* __restrict hi, int n) {
    for (int i = 0; i < n; ++i) {
        mn[i] = std::min(mn[i], lo[i]);
        mx[i] = std::max(mx[i], hi[i]);
    }
}

}  // namespace kf_sharpen
