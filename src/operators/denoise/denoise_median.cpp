// Median denoise: every channel of every pixel becomes the median of its 3x3
// neighbourhood, mixed with the pixel by a strength and by a gradation curve
// over the pixel's luminance. Removes hot pixels and single-pixel noise.
//
// The median of a row is computed for all interior samples at once: in the
// interleaved RGB row, the horizontal neighbours of sample i are i - 3 and
// i + 3, so a vector of samples (of any channel) runs through the selection
// side by side (medianSpan). Only the first and last pixel of a row need the
// edge rule (clamp, or wrap in panorama mode). With strength 1 and a
// gradation that never weakens it, the result is the median itself and the
// mix is skipped.
#include <algorithm>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/simd_dispatch.h"
#include "core/splines.h"
#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/dispatcher.h"

void MP_DeNoiseFillGradation(int first, int end, float* table, const MP_Params* params, int row) {
    if (!params || !table || row < 0 || row >= MP_MAX_PARAMETER) return;
    first = std::max(first, 0);
    end = std::min(end, 65536);
    if (end <= first) return;
    const float* s = params->p[row];
    MP_cubicSplineTable(first, end, table, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9], s[11]);
}

void MP_MT_CalcGradationTable1(TaskFuncParams job) {
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_GradationTable, job.params, 1);
}

namespace {

constexpr int kLayerRowDenoiseMedian = KF_DN_MEDIAN_LAYER_ROW;
constexpr int kGeometryRowDenoiseMedian = KF_DN_MEDIAN_GEOMETRY_ROW;

struct MedianArgs {
    int width = 0;
    int height = 0;
    int radius = 1;
    float strength = 0.0f;
    float opacity = 1.0f;
    int blendtype = 0;
    bool plain = false;  // the result is the median itself
    const uint16_t* source = nullptr;
    uint16_t* result = nullptr;
};

// By value: std::min's reference result turns the loads into gathers.
inline uint16_t minOf(uint16_t a, uint16_t b) { return a < b ? a : b; }
inline uint16_t maxOf(uint16_t a, uint16_t b) { return a < b ? b : a; }

// Median of the interior samples first..end-1 of a row (horizontal
// neighbours at i - 3 and i + 3). Each column of three is sorted once and
// serves the three windows it belongs to; the window's median is then the
// median of (largest of the three minima, median of the three middles,
// smallest of the three maxima). That is the fifth smallest of the nine
// values, the value the exchange network selects, so every path gives the
// same sample. Plain min/max loops: the compiler widens them to 16 (AVX2) or
// 8 (SSE2) lanes, and the chunk keeps the sorted columns in the L1 cache.
KF_SIMD_CLONES void medianSpan(const uint16_t* __restrict up, const uint16_t* __restrict mid,
                               const uint16_t* __restrict down, size_t first, size_t end, uint16_t* __restrict out) {
    constexpr size_t kChunk = 1536;
    alignas(64) uint16_t lo[kChunk + 6], me[kChunk + 6], hi[kChunk + 6];
    for (size_t a = first; a < end; a += kChunk) {
        const size_t n = std::min(kChunk, end - a);
        const uint16_t* u = up + a - 3;
        const uint16_t* m = mid + a - 3;
        const uint16_t* d = down + a - 3;
        for (size_t j = 0; j < n + 6; ++j) {
            const uint16_t p = u[j], q = m[j], r = d[j];
            const uint16_t l1 = minOf(p, q), h1 = maxOf(p, q);
            const uint16_t t = maxOf(l1, r);
            lo[j] = minOf(l1, r);
            me[j] = minOf(h1, t);
            hi[j] = maxOf(h1, t);
        }
        uint16_t* o = out + a;
        for (size_t j = 0; j < n; ++j) {
            const uint16_t x = maxOf(maxOf(lo[j], lo[j + 3]), lo[j + 6]);
            const uint16_t z = minOf(minOf(hi[j], hi[j + 3]), hi[j + 6]);
            const uint16_t m0 = me[j], m1 = me[j + 3], m2 = me[j + 6];
            const uint16_t y = maxOf(minOf(m0, m1), minOf(maxOf(m0, m1), m2));
            o[j] = maxOf(minOf(x, y), minOf(maxOf(x, y), z));
        }
    }
}

// Median of every sample of one row: up, mid and down are the rows above,
// at and below (already clamped), out receives 3 * width samples.
void medianRow(const uint16_t* up, const uint16_t* mid, const uint16_t* down, int width, bool panorama,
               uint16_t* out) {
    auto edgePixel = [&](int x) {
        const size_t l = size_t(MP_DeNoiseEdgeColumn(x - 1, width, panorama)) * 3;
        const size_t c = size_t(x) * 3;
        const size_t r = size_t(MP_DeNoiseEdgeColumn(x + 1, width, panorama)) * 3;
        for (int ch = 0; ch < 3; ++ch) {
            uint16_t v[9] = {up[l + ch],   up[c + ch],   up[r + ch],   mid[l + ch],  mid[c + ch],
                             mid[r + ch], down[l + ch], down[c + ch], down[r + ch]};
            out[c + size_t(ch)] = MP_DeNoiseMedian9(v);
        }
    };
    edgePixel(0);
    if (width > 1) edgePixel(width - 1);
    // Interior samples: columns 1 .. width - 2.
    if (width > 2) medianSpan(up, mid, down, 3, size_t(width - 1) * 3, out);
}

// Fast-worker mix of one row in sample units: m = s * med + (1 - s) * c,
// then r = v * m + (1 - v) * c where the gradation weight v is below 1,
// else m; written truncated (clamped, so settings outside 0..1 stay safe).
inline float mixSample(float c, float med, float v, float s) {
    const float m = s * med + (1.0f - s) * c;
    const float r = v < 1.0f ? v * m + (1.0f - v) * c : m;
    // NaN (from a NaN or infinite weight) counts as 0, as in the vector lanes.
    return r > 0.0f ? std::min(r, 65535.0f) : 0.0f;
}

#if defined(__SSE2__)
inline __m128i load8(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// Gradation weight of every pixel of a row from its luminance in sample
// units, spread to its three samples for the mix.
KF_SIMD_CLONES void weightRow(const uint16_t* __restrict mid, int width, float lr, float lg, float lb,
                              const float* __restrict table, float* __restrict weight) {
    for (int x = 0; x < width; ++x) {
        const size_t i = size_t(x) * 3;
        const float lum = lr * float(mid[i]) + lg * float(mid[i + 1]) + lb * float(mid[i + 2]);
        const float v = table[MP_DeNoiseGradationIndex(lum)];
        weight[i] = weight[i + 1] = weight[i + 2] = v;
    }
}

void mixRow(const uint16_t* in, const uint16_t* med, const float* weight, float s, size_t n, uint16_t* out) {
    size_t i = 0;
#if defined(__SSE2__)
    // The same operations in the same order on four lanes, so the result is
    // the scalar one bit for bit.
    const __m128 vs = _mm_set1_ps(s);
    const __m128 vs1 = _mm_set1_ps(1.0f - s);
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 zero = _mm_setzero_ps();
    const __m128 top = _mm_set1_ps(65535.0f);
    const __m128i z = _mm_setzero_si128();
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(int16_t(0x8000));
    auto lanes = [&](__m128 c, __m128 m, __m128 v) {
        const __m128 mm = _mm_add_ps(_mm_mul_ps(vs, m), _mm_mul_ps(vs1, c));
        const __m128 mixed = _mm_add_ps(_mm_mul_ps(v, mm), _mm_mul_ps(_mm_sub_ps(one, v), c));
        const __m128 lt = _mm_cmplt_ps(v, one);
        const __m128 r = _mm_or_ps(_mm_and_ps(lt, mixed), _mm_andnot_ps(lt, mm));
        return _mm_sub_epi32(_mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(r, zero), top)), bias);
    };
    for (; i + 8 <= n; i += 8) {
        const __m128i c = load8(in + i);
        const __m128i m = load8(med + i);
        const __m128i lo = lanes(_mm_cvtepi32_ps(_mm_unpacklo_epi16(c, z)), _mm_cvtepi32_ps(_mm_unpacklo_epi16(m, z)),
                                 _mm_loadu_ps(weight + i));
        const __m128i hi = lanes(_mm_cvtepi32_ps(_mm_unpackhi_epi16(c, z)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(m, z)),
                                 _mm_loadu_ps(weight + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(_mm_packs_epi32(lo, hi), flip));
    }
#endif
    for (; i < n; ++i) out[i] = uint16_t(mixSample(float(in[i]), float(med[i]), weight[i], s));
}

template <bool Full>
void medianWorker(TaskFuncParams job) {
    const MedianArgs& a = *static_cast<const MedianArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.width;
    const int h = a.height;
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const bool geometry = Full && params->geometry_needed != 0;
    const float s = a.strength;
    const float s1 = 1.0f - s;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float f = MP_SAMPLE_TO_FLOAT;
    const size_t stride = size_t(w) * 3;
    // The plain median goes straight into the result row.
    const bool plain = !Full && a.plain;
    thread_local std::vector<uint16_t> med;
    thread_local std::vector<float> weight;
    if (!plain && med.size() < stride) med.resize(stride);
    if (!Full && !plain && weight.size() < stride) weight.resize(stride);

    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* mid = a.source + size_t(y) * stride;
        const uint16_t* up = a.source + size_t(std::max(y - 1, 0)) * stride;
        const uint16_t* down = a.source + size_t(std::min(y + 1, h - 1)) * stride;
        uint16_t* out = a.result + size_t(y) * stride;
        if (plain) {
            medianRow(up, mid, down, w, panorama, out);
            continue;
        }
        medianRow(up, mid, down, w, panorama, med.data());
        if constexpr (!Full) {
            weightRow(mid, w, lr, lg, lb, MP_GradationTable, weight.data());
            mixRow(mid, med.data(), weight.data(), s, stride, out);
        } else {
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(x) * 3;
                const MP_Float3 o{float(mid[i]) * f, float(mid[i + 1]) * f, float(mid[i + 2]) * f};
                const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, kGeometryRowDenoiseMedian, params) : 1.0f;
                MP_Float3 e = o;
                if (g > 0.0f) {
                    const float c[3] = {o.x, o.y, o.z};
                    const float lum = lr * c[0] + lg * c[1] + lb * c[2];
                    const float v = MP_GradationTable[MP_DeNoiseGradationIndex(lum * 65535.0f)];
                    float r[3];
                    for (int ch = 0; ch < 3; ++ch) {
                        const float m = s * (float(med[i + size_t(ch)]) * f) + s1 * c[ch];
                        r[ch] = v < 1.0f ? v * m + (1.0f - v) * c[ch] : m;
                    }
                    e = MP_Float3{r[0], r[1], r[2]};
                }
                MP_FinalLayerStep(o, e, g, a.blendtype, a.opacity, out + i);
            }
        }
    }
}

// True when no weight of the gradation table is below 1 (NaN included):
// with strength 1 the fast mix then gives the median itself, since
// 1 * med + 0 * c is med exactly and the weight selects that term.
bool gradationNeverBelowOne() {
    for (int i = 0; i < 65536; ++i)
        if (MP_GradationTable[i] < 1.0f) return false;
    return true;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseMedian) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowDenoiseMedian);

    // The workers read the neighbours of every pixel from the source: the
    // result goes straight into a separate destination, into the core's
    // scratch image for an in-place run.
    const size_t bytes = size_t(width) * size_t(height) * 3 * sizeof(uint16_t);
    uint16_t* result = MP_FrameResultTarget(source, destination, bytes);
    // A run in place on the core's scratch image itself gets a pooled block.
    kf::operators::HeapBlock own;
    const auto* s = reinterpret_cast<const uint8_t*>(source);
    const auto* r = reinterpret_cast<const uint8_t*>(result);
    if (result && r < s + bytes && s < r + bytes) {
        own = kf::operators::HeapBlock(bytes);
        result = own.as<uint16_t>();
    }
    if (!result) return MP_OUTOFMEMORY;

    MP_calcGeometryPrepare(w, h, kGeometryRowDenoiseMedian, params);

    // The run's arguments live on this stack and reach the workers through
    // job.args.
    MedianArgs a;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcGradationTable1, tmpl);

    a.width = w;
    a.height = h;
    a.radius = 1;
    a.strength = params->p[0][0];
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.result = result;
    const bool full = MP_UseFullWorker(params, kLayerRowDenoiseMedian);
    a.plain = !full && a.strength == 1.0f && gradationNeverBelowOne();
    const MP_TaskFunc worker = full ? medianWorker<true> : medianWorker<false>;
    MP_RunBlockPass(worker, tmpl, w, h, 8);

    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}
