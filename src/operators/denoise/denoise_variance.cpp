// Variance denoise: an edge-preserving (bilateral) mean over a superquadric
// window whose weights fall with distance and with luminance difference; the
// pixel's own value is mixed back in proportion to how different the
// window's luminances are from it.
//
// Iterative denoise: the variance denoise once, then 1 to 10 min/max steps
// of falling strength, then a compose with the source by layer blend,
// opacity and geometry.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's vector headers build some values from deliberately undefined
// registers and then warn about them; the warning says nothing about this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#endif

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_minmax.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/dispatcher.h"

int MP_DeNoiseVarianceRadius(const MP_Params* params) {
    if (!params) return 1;
    const float t = params->p[0][0] * float(MP_MAX_DN_KERNELSIZE) * params->previewscalingfactor *
                    params->unit_kernel_multiplier;
    if (!(t >= 1.0f)) return 1;
    if (t >= float(MP_MAX_KERNEL_HEIGHT)) return MP_MAX_KERNEL_HEIGHT;
    return int(t);
}

int MP_DeNoiseIterativeStepCount(float setting) {
    const float n = setting * 9.0f + 1.0f;
    if (!(n >= 1.0f)) return 1;
    if (n >= 10.0f) return 10;
    return int(n);
}

namespace {

constexpr int kLayerRowDenoiseVariance = KF_DN_VARIANCE_LAYER_ROW;
constexpr int kGeometryRowDenoiseVariance = KF_DN_VARIANCE_GEOMETRY_ROW;

struct VarianceArgs {
    int width = 0;
    int height = 0;
    int radius = 1;         // t
    int lxMax = 1;          // widest half-width read, at most 500
    float exponent = 1.0f;  // x
    float opacity = 1.0f;
    int blendtype = 0;
    const uint16_t* source = nullptr;
    const uint16_t* plane = nullptr;
    uint16_t* result = nullptr;
    // Half-width per row offset ky, limited to the weight table's columns.
    int16_t halfWidth[2 * MP_MAX_KERNEL_HEIGHT + 1] = {};
};

// The two signed-difference tables interleaved, (Qi[d], Pw[d]) at pair
// d + MP_SIGNED_TABLE_OFFSET: the vector path fetches both with one 64-bit
// gather per lane.
alignas(64) float g_variancePairs[2 * MP_SIGNED_TABLE_SIZE];

// Gradation of row 2 and the two signed-difference tables over |d| in
// [job.y0, job.y1): the curve table holds (|d| / 65535)^x, the divisor table
// 1 / (|d| / 65535 + 0.05).
void calcGradationTable2(TaskFuncParams job) {
    const auto& a = *static_cast<const VarianceArgs*>(job.args);
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_GradationTable, job.params, 2);
    const float f = MP_SAMPLE_TO_FLOAT;
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, MP_SIGNED_TABLE_OFFSET + 1); ++i) {
        const float d = float(i) * f;
        const float pw = std::pow(d, a.exponent);
        const float qi = 1.0f / (d + 0.05f);
        MP_SetSignedEntry(MP_SignedCurveTable, i, pw);
        MP_SetSignedEntry(MP_SignedDivisorTable, i, qi);
        for (const int k : {MP_SIGNED_TABLE_OFFSET + i, MP_SIGNED_TABLE_OFFSET - i}) {
            g_variancePairs[2 * size_t(k)] = qi;
            g_variancePairs[2 * size_t(k) + 1] = pw;
        }
    }
}

struct SumsDenoiseVariance {
    float sw = 0.0f, sp = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
};

// Adds the sample of window column kx read from image column col.
inline void addSample(const uint16_t* lum, const uint16_t* rgb, const float* weight, int kx, int col, int L0,
                      const float* qi, const float* pw, SumsDenoiseVariance& s) {
    const int d = int(lum[col]) - L0;
    const float wgt = qi[d] * weight[kx];
    const uint16_t* px = rgb + size_t(col) * 3;
    s.sw += wgt;
    s.sp += wgt * pw[d];
    s.sr += wgt * float(px[0]);
    s.sg += wgt * float(px[1]);
    s.sb += wgt * float(px[2]);
}

// Adds the samples kx = k0 .. k1 of one window row whose columns x + kx all
// lie inside the image.
inline void addSpan(const uint16_t* lum, const uint16_t* rgb, const float* weight, int x, int k0, int k1, int L0,
                    const float* qi, const float* pw, SumsDenoiseVariance& s) {
    for (int kx = k0; kx <= k1; ++kx) addSample(lum, rgb, weight, kx, x + kx, L0, qi, pw, s);
}

// Panorama edge columns: every kx is taken, its column wrapped.
inline void addSpanWrapped(const uint16_t* lum, const uint16_t* rgb, const float* weight, int x, int k0, int k1,
                           int width, int L0, const float* qi, const float* pw, SumsDenoiseVariance& s) {
    for (int kx = k0; kx <= k1; ++kx)
        addSample(lum, rgb, weight, kx, MP_DeNoiseWrapIndex(x + kx, width), L0, qi, pw, s);
}

// Sums of one pixel's window, scalar path: rows ky0..ky1, each row's columns
// in ascending kx, clipped or wrapped near the edges.
inline SumsDenoiseVariance windowSums(const VarianceArgs& a, int x, int y, int ky0, int ky1, int L0, bool inside, bool panorama,
                       const float* qi, const float* pw) {
    const int w = a.width;
    const size_t stride = size_t(w) * 3;
    SumsDenoiseVariance s;
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int hw = a.halfWidth[MP_MAX_KERNEL_HEIGHT + ky];
        const size_t ry = size_t(y + ky);
        const uint16_t* lum = a.plane + ry * size_t(w);
        const uint16_t* rgb = a.source + ry * stride;
        const float* weight =
            MP_KernelWeightTable + size_t(ky + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE + MP_MAX_KERNEL_HEIGHT;
        if (inside)
            addSpan(lum, rgb, weight, x, -hw, hw, L0, qi, pw, s);
        else if (panorama)
            addSpanWrapped(lum, rgb, weight, x, -hw, hw, w, L0, qi, pw, s);
        else
            addSpan(lum, rgb, weight, x, std::max(-hw, -x), std::min(hw, w - 1 - x), L0, qi, pw, s);
    }
    return s;
}

#if defined(__x86_64__) || defined(__i386__)
#define KF_VARIANCE_SIMD 1

// Per-job scratch of the vector path: one window row as int32 luminance and
// float channel planes, the centre row's luminance, and the running sums of
// the middle-zone pixels (so each window row is read once per image row).
struct VarianceRowScratch {
    std::vector<int32_t> lum, centre;
    std::vector<float> r, g, b;
    std::vector<float> sw, sp, sr, sg, sb;
    explicit VarianceRowScratch(int w, int n)
        : lum(size_t(w)), centre(size_t(w)), r(size_t(w)), g(size_t(w)), b(size_t(w)), sw(size_t(n)),
          sp(size_t(n)), sr(size_t(n)), sg(size_t(n)), sb(size_t(n)) {}
};

// Row set-up shared by the vector paths: the centre row's luminance and
// cleared sums.
inline void beginVarianceRow(const VarianceArgs& a, int y, VarianceRowScratch& m) {
    const uint16_t* c = a.plane + size_t(y) * size_t(a.width);
    for (int i = 0; i < a.width; ++i) m.centre[size_t(i)] = c[i];
    std::fill(m.sw.begin(), m.sw.end(), 0.0f);
    std::fill(m.sp.begin(), m.sp.end(), 0.0f);
    std::fill(m.sr.begin(), m.sr.end(), 0.0f);
    std::fill(m.sg.begin(), m.sg.end(), 0.0f);
    std::fill(m.sb.begin(), m.sb.end(), 0.0f);
}

// Columns c0..c1-1 of window row ry as contiguous luminance and float RGB.
inline void loadVarianceWindowRow(const VarianceArgs& a, size_t ry, int c0, int c1, VarianceRowScratch& m) {
    const uint16_t* lum = a.plane + ry * size_t(a.width);
    const uint16_t* rgb = a.source + ry * size_t(a.width) * 3;
    for (int i = c0; i < c1; ++i) {
        m.lum[size_t(i)] = lum[i];
        m.r[size_t(i)] = float(rgb[size_t(i) * 3]);
        m.g[size_t(i)] = float(rgb[size_t(i) * 3 + 1]);
        m.b[size_t(i)] = float(rgb[size_t(i) * 3 + 2]);
    }
}

// Eight adjacent pixels per lane group, each lane adding its samples in the
// same order as the scalar path, so every sum is bit-identical to it (no
// FMA: products and sums round separately as in the scalar code).
__attribute__((target("avx2"))) void varianceRowAvx2(const VarianceArgs& a, int y, int ky0, int ky1, int xv0,
                                                     int nv, VarianceRowScratch& m) {
    const double* pairs = reinterpret_cast<const double*>(g_variancePairs) + MP_SIGNED_TABLE_OFFSET;
    // Lanes 0,1,4,5 and 2,3,6,7 go to the two pair gathers, so that one
    // in-lane shuffle restores the lane order.
    const __m256i split = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    beginVarianceRow(a, y, m);
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int hw = a.halfWidth[MP_MAX_KERNEL_HEIGHT + ky];
        const size_t ry = size_t(y + ky);
        // Only the columns this row's window spans over the vector zone.
        const int c0 = xv0 - hw, c1 = xv0 + nv + hw;
        loadVarianceWindowRow(a, ry, c0, c1, m);
        const float* weight =
            MP_KernelWeightTable + size_t(ky + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE + MP_MAX_KERNEL_HEIGHT;
        for (int i = 0; i < nv; i += 8) {
            const int x = xv0 + i;
            __m256 sw = _mm256_loadu_ps(&m.sw[size_t(i)]);
            __m256 sp = _mm256_loadu_ps(&m.sp[size_t(i)]);
            __m256 sr = _mm256_loadu_ps(&m.sr[size_t(i)]);
            __m256 sg = _mm256_loadu_ps(&m.sg[size_t(i)]);
            __m256 sb = _mm256_loadu_ps(&m.sb[size_t(i)]);
            const __m256i L0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&m.centre[size_t(x)]));
            for (int kx = -hw; kx <= hw; ++kx) {
                const size_t col = size_t(x + kx);
                const __m256i d =
                    _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&m.lum[col])), L0);
                const __m256i ds = _mm256_permutevar8x32_epi32(d, split);
                const __m256 lo = _mm256_castpd_ps(_mm256_i32gather_pd(pairs, _mm256_castsi256_si128(ds), 8));
                const __m256 hi = _mm256_castpd_ps(_mm256_i32gather_pd(pairs, _mm256_extracti128_si256(ds, 1), 8));
                const __m256 q = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
                const __m256 p = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
                const __m256 wgt = _mm256_mul_ps(q, _mm256_set1_ps(weight[kx]));
                sw = _mm256_add_ps(sw, wgt);
                sp = _mm256_add_ps(sp, _mm256_mul_ps(wgt, p));
                sr = _mm256_add_ps(sr, _mm256_mul_ps(wgt, _mm256_loadu_ps(&m.r[col])));
                sg = _mm256_add_ps(sg, _mm256_mul_ps(wgt, _mm256_loadu_ps(&m.g[col])));
                sb = _mm256_add_ps(sb, _mm256_mul_ps(wgt, _mm256_loadu_ps(&m.b[col])));
            }
            _mm256_storeu_ps(&m.sw[size_t(i)], sw);
            _mm256_storeu_ps(&m.sp[size_t(i)], sp);
            _mm256_storeu_ps(&m.sr[size_t(i)], sr);
            _mm256_storeu_ps(&m.sg[size_t(i)], sg);
            _mm256_storeu_ps(&m.sb[size_t(i)], sb);
        }
    }
}

// The same with sixteen lanes.
__attribute__((target("avx512f"))) void varianceRowAvx512(const VarianceArgs& a, int y, int ky0, int ky1, int xv0,
                                                          int nv, VarianceRowScratch& m) {
    const double* pairs = reinterpret_cast<const double*>(g_variancePairs) + MP_SIGNED_TABLE_OFFSET;
    const __m512i split = _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    beginVarianceRow(a, y, m);
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int hw = a.halfWidth[MP_MAX_KERNEL_HEIGHT + ky];
        const size_t ry = size_t(y + ky);
        const int c0 = xv0 - hw, c1 = xv0 + nv + hw;
        loadVarianceWindowRow(a, ry, c0, c1, m);
        const float* weight =
            MP_KernelWeightTable + size_t(ky + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE + MP_MAX_KERNEL_HEIGHT;
        for (int i = 0; i < nv; i += 16) {
            const int x = xv0 + i;
            __m512 sw = _mm512_loadu_ps(&m.sw[size_t(i)]);
            __m512 sp = _mm512_loadu_ps(&m.sp[size_t(i)]);
            __m512 sr = _mm512_loadu_ps(&m.sr[size_t(i)]);
            __m512 sg = _mm512_loadu_ps(&m.sg[size_t(i)]);
            __m512 sb = _mm512_loadu_ps(&m.sb[size_t(i)]);
            const __m512i L0 = _mm512_loadu_si512(&m.centre[size_t(x)]);
            for (int kx = -hw; kx <= hw; ++kx) {
                const size_t col = size_t(x + kx);
                const __m512i d = _mm512_sub_epi32(_mm512_loadu_si512(&m.lum[col]), L0);
                const __m512i ds = _mm512_permutexvar_epi32(split, d);
                const __m512 lo = _mm512_castpd_ps(_mm512_i32gather_pd(_mm512_castsi512_si256(ds), pairs, 8));
                const __m512 hi =
                    _mm512_castpd_ps(_mm512_i32gather_pd(_mm512_extracti64x4_epi64(ds, 1), pairs, 8));
                const __m512 q = _mm512_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
                const __m512 p = _mm512_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
                const __m512 wgt = _mm512_mul_ps(q, _mm512_set1_ps(weight[kx]));
                sw = _mm512_add_ps(sw, wgt);
                sp = _mm512_add_ps(sp, _mm512_mul_ps(wgt, p));
                sr = _mm512_add_ps(sr, _mm512_mul_ps(wgt, _mm512_loadu_ps(&m.r[col])));
                sg = _mm512_add_ps(sg, _mm512_mul_ps(wgt, _mm512_loadu_ps(&m.g[col])));
                sb = _mm512_add_ps(sb, _mm512_mul_ps(wgt, _mm512_loadu_ps(&m.b[col])));
            }
            _mm512_storeu_ps(&m.sw[size_t(i)], sw);
            _mm512_storeu_ps(&m.sp[size_t(i)], sp);
            _mm512_storeu_ps(&m.sr[size_t(i)], sr);
            _mm512_storeu_ps(&m.sg[size_t(i)], sg);
            _mm512_storeu_ps(&m.sb[size_t(i)], sb);
        }
    }
}

// Widest vector unit of this CPU: 16 lanes, 8 lanes or none (scalar path).
int varianceLanes() {
    static const int lanes = __builtin_cpu_supports("avx512f") ? 16 : __builtin_cpu_supports("avx2") ? 8 : 0;
    return lanes;
}
#endif

template <bool Full>
void varianceWorker(TaskFuncParams job) {
    const VarianceArgs& a = *static_cast<const VarianceArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.width;
    const int h = a.height;
    const int t = a.radius;
    const int edge = a.lxMax;
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const bool geometry = Full && params->geometry_needed != 0;
    const float f = MP_SAMPLE_TO_FLOAT;
    // Indexed by the signed difference d directly.
    const float* qi = MP_SignedTableCentre(MP_SignedDivisorTable);
    const float* pw = MP_SignedTableCentre(MP_SignedCurveTable);
    const size_t stride = size_t(w) * 3;

    // Middle zone: columns at least lx_max away from both edges, whose whole
    // window lies inside the image; the vector path takes whole groups of 8.
    const int xm0 = std::min(edge, w);
    const int xm1 = std::max(w - edge, xm0);
    int nv = 0;
#ifdef KF_VARIANCE_SIMD
    std::unique_ptr<VarianceRowScratch> scratch;
    const int lanes = varianceLanes();
    if (lanes > 0 && xm1 - xm0 >= lanes) {
        nv = (xm1 - xm0) / lanes * lanes;
        scratch = std::make_unique<VarianceRowScratch>(w, nv);
    }
#endif

    for (int y = job.y0; y < job.y1; ++y) {
        const int ky0 = std::max(-t, -y);
        const int ky1 = std::min(t, h - 1 - y);
        const uint16_t* in = a.source + size_t(y) * stride;
        uint16_t* out = a.result + size_t(y) * stride;
#ifdef KF_VARIANCE_SIMD
        if (nv > 0) {
            if (lanes == 16)
                varianceRowAvx512(a, y, ky0, ky1, xm0, nv, *scratch);
            else
                varianceRowAvx2(a, y, ky0, ky1, xm0, nv, *scratch);
        }
#endif
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = in + size_t(x) * 3;
            float gm = 1.0f;
            if constexpr (Full) {
                const MP_Float3 src{float(c[0]) * f, float(c[1]) * f, float(c[2]) * f};
                gm = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, kGeometryRowDenoiseVariance, params) : 1.0f;
                if (!(gm > 0.0f)) {
                    MP_FinalLayerStep(src, src, gm, a.blendtype, a.opacity, out + size_t(x) * 3);
                    continue;
                }
            }
            const int L0 = a.plane[size_t(y) * size_t(w) + size_t(x)];
            SumsDenoiseVariance s;
#ifdef KF_VARIANCE_SIMD
            if (x >= xm0 && x < xm0 + nv) {
                const size_t i = size_t(x - xm0);
                s.sw = scratch->sw[i];
                s.sp = scratch->sp[i];
                s.sr = scratch->sr[i];
                s.sg = scratch->sg[i];
                s.sb = scratch->sb[i];
            } else
#endif
            {
                // Columns at least lx_max away from both edges need no test.
                const bool inside = x >= edge && x + edge < w;
                s = windowSums(a, x, y, ky0, ky1, L0, inside, panorama, qi, pw);
            }
            const float lam = s.sp / s.sw;
            const float g = MP_GradationTable[L0];
            const float mean[3] = {s.sr / s.sw, s.sg / s.sw, s.sb / s.sw};
            uint16_t* o = out + size_t(x) * 3;
            if constexpr (!Full) {
                for (int ch = 0; ch < 3; ++ch) {
                    const float cv = float(c[ch]);
                    const float smooth = (1.0f - lam) * mean[ch] + lam * cv;
                    o[ch] = MP_TruncToSample((1.0f - g) * cv + g * smooth);
                }
            } else {
                const MP_Float3 src{float(c[0]) * f, float(c[1]) * f, float(c[2]) * f};
                const float cv[3] = {src.x, src.y, src.z};
                float r[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const float smooth = (1.0f - lam) * (mean[ch] * f) + lam * cv[ch];
                    r[ch] = (1.0f - g) * cv[ch] + g * smooth;
                }
                MP_FinalLayerStep(src, MP_Float3{r[0], r[1], r[2]}, gm, a.blendtype, a.opacity, o);
            }
        }
    }
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseVariance) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    // The radius is limited to the 1..500 rows of the kernel-width and
    // kernel-weight tables, whatever a preset or the kernel multiplier asks.
    const int t = MP_DeNoiseVarianceRadius(params);
    const float u = 65535.0f / float(2 * t * t);
    // The exponent must stay positive: 0^x would be infinite otherwise.
    const float x = std::max(params->p[1][0] * 0.999f + MP_EPSILON, MP_EPSILON);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowDenoiseVariance);

    const size_t pixels = size_t(width) * size_t(height);
    kf::operators::HeapBlock planeBlock(pixels * sizeof(uint16_t));
    auto* plane = planeBlock.as<uint16_t>();
    auto* result = plane ? static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * 3 * sizeof(uint16_t))) : nullptr;
    if (!plane || !result) return MP_OUTOFMEMORY;

    MP_calcGeometryPrepare(w, h, kGeometryRowDenoiseVariance, params);

    // The kernel dispatcher fills the kernel-width table for the operator's
    // radius; a direct call with an empty table gets the table of t.
    if (params->lx_max <= 0) MP_calcKernelWidthTable(t, params);

    VarianceArgs a{};
    a.width = w;
    a.height = h;
    a.radius = t;
    a.exponent = x;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.plane = plane;
    a.result = result;
    // Half-widths are read only within the weight table's 1001 columns (a
    // kernel of radius 500 has odd half-widths of up to 501) and never
    // beyond the columns the weight pass fills.
    const int filled = std::min(std::max(t, int(params->lx_max)), MP_MAX_KERNEL_HEIGHT);
    int widest = 0;
    for (int k = 0; k < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++k) {
        const int hw = std::clamp(int(params->lx[k]), 0, filled);
        a.halfWidth[k] = int16_t(hw);
        if (k >= MP_MAX_KERNEL_HEIGHT - t && k <= MP_MAX_KERNEL_HEIGHT + t) widest = std::max(widest, hw);
    }
    a.lxMax = widest;

    MP_MT_RunLuminancePlane(w, h, source, plane, params);
    MP_MT_RunKernelWeightTable(t, u, filled);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(calcGradationTable2, tmpl);

    MP_RunBlockPass(MP_UseFullWorker(params, kLayerRowDenoiseVariance) ? varianceWorker<true> : varianceWorker<false>, tmpl, w, h,
                    1);
    MP_CopyFrameResult(destination, result, pixels * 3 * sizeof(uint16_t));
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseIterative) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const int n = MP_DeNoiseIterativeStepCount(params->p[1][0]);
    const float a0 = 0.99f * params->p[2][0];
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_DN_ITERATIVE_LAYER_ROW);

    // Images A and B and a luminance plane in one block.
    const size_t pixels = size_t(width) * size_t(height);
    kf::operators::HeapBlock images(pixels * 7 * sizeof(uint16_t));
    auto* block = images.as<uint16_t>();
    if (!block) return MP_OUTOFMEMORY;
    uint16_t* imageA = block;
    uint16_t* imageB = block + pixels * 3;
    uint16_t* plane = block + pixels * 6;

    // The variance pass runs on a copy of the block with its own rows: the
    // exponent from p[2][0], the gradation of row 3, no blend, no geometry.
    MP_Params v;
    std::memcpy(static_cast<void*>(&v), params, sizeof(MP_Params));
    v.p[1][0] = params->p[2][0];
    std::memcpy(v.p[2], params->p[3], sizeof(v.p[2]));
    v.p[3][0] = 0.0f;
    v.p[3][1] = 100.0f;
    std::memset(v.p[4], 0, sizeof(v.p[4]));

    // The variance pass takes the first half of the progress range, the
    // min/max steps the second.
    MP_ProgressRange *= 0.5f;
    if (MP_calcPixelDeNoiseVariance(width, height, source, imageA, bytesPerPixelIn, bytesPerPixelOut, &v) ==
        MP_OUTOFMEMORY)
        return MP_OUTOFMEMORY;
    MP_ProgressStart += MP_ProgressRange;

    MP_calcGeometryPrepare(w, h, KF_DN_ITERATIVE_GEOMETRY_ROW, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);

    MP_DeNoiseMinMaxArgs step;
    step.width = w;
    step.height = h;
    step.plane = plane;
    step.directRatio = true;
    tmpl.args = &step;
    for (int j = 0; j < n; ++j) {
        MP_MT_RunLuminancePlane(w, h, imageA, plane, params);
        step.strength = MP_DeNoiseIterativeStrength(a0, j, n);
        step.source = imageA;
        step.dest = imageB;
        MP_RunBlockPass(MP_MT_DeNoiseMinMaxFast, tmpl, w, h, 0);
        // The step's output is the next step's input.
        std::swap(imageA, imageB);
        MP_ReportFrameProgress(j + 1, n);
    }

    // The compose always runs, so the result passes through the float
    // conversion even without blend, opacity or geometry.
    MP_ComposeEffect(params, w, h, layer, MP_COMPOSE_GEOMETRY_ROW_5, source, imageA, destination);
    return MP_SUCCESS;
}

#pragma GCC diagnostic pop
