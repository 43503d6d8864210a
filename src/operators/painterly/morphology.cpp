// Erode, dilate and doppler: each pixel becomes a mix of itself and a
// weighted mean of its neighbours, where the neighbours that count (darker,
// brighter, or all in proportion to their luminance difference) depend on
// their luminance against the pixel's own; the share of the mean follows a
// gradation curve over the pixel's luminance. The effect is built in the
// scratch buffer, so the operators may run in place.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <limits>

#include "core/geometry.h"
#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/common/compose.h"
#include "operators/common/effect_args.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

int morphologyPasses(float p) { return MP_TruncToRange(p * 9.0f + 1.01f, 1, 10); }

namespace {

constexpr int kWeightSide = 41;  // weights of offsets -20..20
constexpr int kMaxWindow = 20;

enum class Morph { Erode, Dilate };

struct MorphArgs : MP_EffectArgs {
    const float* weights = nullptr;  // kWeightSide x kWeightSide, centre at (20, 20)
    int window = 1;
    int32_t lum14[3] = {0, 0, 0};  // Erode and Dilate: the luminance plane's 14-bit weights
    float sigma = 1.0f;             // Doppler
    float share = 0.0f;  // Doppler's Gaussian share m
    bool panorama = false;
};

inline int columnMorphology(int x, int W, bool panorama) {
    if (x >= 0 && x < W) return x;
    if (!panorama) return -1;
    return ((x % W) + W) % W;
}

// Rows of the 3 x 3 pass, in tiles of kTileColumns columns with one column
// of margin on each side: the colours as floats and the luminance as 32-bit
// integers, so that four pixels are worked at once. A column or row outside
// the image carries a luminance no neighbour test accepts, so the border
// needs no special case.
constexpr int kTileColumns = 512;
constexpr int kTileStride = kTileColumns + 4;

struct TileRow {
    alignas(16) float r[kTileStride];
    alignas(16) float g[kTileStride];
    alignas(16) float b[kTileStride];
    alignas(16) int32_t l[kTileStride];
};

template <Morph mode>
constexpr int32_t outsideLuminance() {
    // Erode takes neighbours darker than the pixel, dilate brighter ones.
    return mode == Morph::Erode ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

// Fills tile columns 0..n+1 with image columns x0-1 .. x0+n of row yy.
template <Morph mode>
void loadTileRow(const MorphArgs& a, int yy, int x0, int n, TileRow& t) {
    const int W = a.sizex;
    if (yy < 0 || yy >= a.sizey) {
        for (int i = 0; i < n + 2; ++i) {
            t.r[i] = t.g[i] = t.b[i] = 0.0f;
            t.l[i] = outsideLuminance<mode>();
        }
        return;
    }
    const uint16_t* rgb = a.source + size_t(yy) * size_t(W) * 3;
    const int64_t wr = a.lum14[0], wg = a.lum14[1], wb = a.lum14[2];
    auto put = [&](int i, int xx) {
        if (xx < 0) {
            t.r[i] = t.g[i] = t.b[i] = 0.0f;
            t.l[i] = outsideLuminance<mode>();
            return;
        }
        const uint16_t* c = rgb + size_t(xx) * 3;
        t.r[i] = float(c[0]);
        t.g[i] = float(c[1]);
        t.b[i] = float(c[2]);
        // The core's luminance plane: 14-bit weights, in 64 bits, capped.
        t.l[i] = int32_t(std::clamp<int64_t>((wr * c[0] + wg * c[1] + wb * c[2]) >> 14, 0, 65535));
    };
    put(0, columnMorphology(x0 - 1, W, a.panorama));
    for (int i = 1; i <= n; ++i) put(i, x0 + i - 1);
    put(n + 1, columnMorphology(x0 + n, W, a.panorama));
}

// The centre luminance trunc(lumr R + lumg G + lumb B) of four pixels, with
// MP_TruncToInt's rules for NaN (0) and values beyond the int range.
inline __m128i centreLuminance4(__m128 r, __m128 g, __m128 b, const float lum[3]) {
    const __m128 v = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(lum[0]), r), _mm_mul_ps(_mm_set1_ps(lum[1]), g)),
                                _mm_mul_ps(_mm_set1_ps(lum[2]), b));
    __m128i t = _mm_cvttps_epi32(v);  // INT_MIN for NaN and out of range
    const __m128i high = _mm_castps_si128(_mm_cmpge_ps(v, _mm_set1_ps(2147483520.0f)));
    t = _mm_or_si128(_mm_andnot_si128(high, t), _mm_and_si128(high, _mm_set1_epi32(0x7FFFFFFF)));
    const __m128i nan = _mm_castps_si128(_mm_cmpunord_ps(v, v));
    return _mm_andnot_si128(nan, t);
}

// MP_TruncToSample of four values: NaN and values up to 0 give 0, values
// from 65535 on give 65535.
inline __m128i toSample4(__m128 v) {
    v = _mm_max_ps(v, _mm_setzero_ps());  // the second operand for NaN
    v = _mm_min_ps(v, _mm_set1_ps(65535.0f));
    return _mm_cvttps_epi32(v);
}

// One row of a tile: rows[0..2] hold the rows above, at and below it
// (tile columns 1..n are the pixels, 0 and n+1 the margins); writes the n
// result pixels to out. The weighted sums take the neighbours in the order
// dy = -1..1, dx = -1..1; a refused neighbour adds +0 to each sum, which
// leaves every sum exactly as skipping it would.
template <Morph mode>
void morphRow(const TileRow* const rows[3], const float* w9, const float lum[3], int n, uint16_t* out) {
    const TileRow& mid = *rows[1];
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 cr = _mm_loadu_ps(mid.r + i + 1), cg = _mm_loadu_ps(mid.g + i + 1),
                     cb = _mm_loadu_ps(mid.b + i + 1);
        const __m128i lc = centreLuminance4(cr, cg, cb, lum);
        __m128 s = _mm_setzero_ps(), a0 = _mm_setzero_ps(), a1 = _mm_setzero_ps(), a2 = _mm_setzero_ps();
        for (int dy = 0; dy < 3; ++dy) {
            const TileRow& t = *rows[dy];
            for (int dx = 0; dx < 3; ++dx) {
                const int k = i + dx;  // tile column of x + dx - 1
                const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.l + k));
                const __m128i ok = mode == Morph::Erode ? _mm_cmplt_epi32(l, lc) : _mm_cmpgt_epi32(l, lc);
                const __m128 w = _mm_and_ps(_mm_castsi128_ps(ok), _mm_set1_ps(w9[dy * 3 + dx]));
                s = _mm_add_ps(s, w);
                a0 = _mm_add_ps(a0, _mm_mul_ps(w, _mm_loadu_ps(t.r + k)));
                a1 = _mm_add_ps(a1, _mm_mul_ps(w, _mm_loadu_ps(t.g + k)));
                a2 = _mm_add_ps(a2, _mm_mul_ps(w, _mm_loadu_ps(t.b + k)));
            }
        }
        // (1 - t) c + t A / S where S > 0, else the pixel itself.
        alignas(16) int32_t li[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(li), lc);
        const __m128 t = _mm_setr_ps(MP_GradationTable[std::clamp(li[0], 0, 65535)],
                                     MP_GradationTable[std::clamp(li[1], 0, 65535)],
                                     MP_GradationTable[std::clamp(li[2], 0, 65535)],
                                     MP_GradationTable[std::clamp(li[3], 0, 65535)]);
        const __m128 u = _mm_sub_ps(_mm_set1_ps(1.0f), t);
        const __m128 use = _mm_cmpgt_ps(s, _mm_setzero_ps());
        auto mix = [&](__m128 c, __m128 acc) {
            const __m128 v = _mm_add_ps(_mm_mul_ps(u, c), _mm_div_ps(_mm_mul_ps(t, acc), s));
            return toSample4(_mm_or_ps(_mm_and_ps(use, v), _mm_andnot_ps(use, c)));
        };
        alignas(16) int32_t o[3][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(o[0]), mix(cr, a0));
        _mm_store_si128(reinterpret_cast<__m128i*>(o[1]), mix(cg, a1));
        _mm_store_si128(reinterpret_cast<__m128i*>(o[2]), mix(cb, a2));
        uint16_t* px = out + size_t(i) * 3;
        for (int q = 0; q < 4; ++q) {
            px[q * 3 + 0] = uint16_t(o[0][q]);
            px[q * 3 + 1] = uint16_t(o[1][q]);
            px[q * 3 + 2] = uint16_t(o[2][q]);
        }
    }
    for (; i < n; ++i) {
        const float c[3] = {mid.r[i + 1], mid.g[i + 1], mid.b[i + 1]};
        const int32_t lc = MP_TruncToInt(lum[0] * c[0] + lum[1] * c[1] + lum[2] * c[2]);
        float s = 0.0f, acc[3] = {0.0f, 0.0f, 0.0f};
        for (int dy = 0; dy < 3; ++dy) {
            const TileRow& t = *rows[dy];
            for (int dx = 0; dx < 3; ++dx) {
                const int k = i + dx;
                const bool ok = mode == Morph::Erode ? t.l[k] < lc : t.l[k] > lc;
                if (!ok) continue;
                const float w = w9[dy * 3 + dx];
                s += w;
                acc[0] += w * t.r[k];
                acc[1] += w * t.g[k];
                acc[2] += w * t.b[k];
            }
        }
        uint16_t* px = out + size_t(i) * 3;
        if (s > 0.0f) {
            const float t = MP_GradationTable[std::clamp(lc, 0, 65535)];
            for (int ch = 0; ch < 3; ++ch) px[ch] = MP_TruncToSample((1.0f - t) * c[ch] + t * acc[ch] / s);
        } else {
            for (int ch = 0; ch < 3; ++ch) px[ch] = uint16_t(c[ch]);
        }
    }
}

// Each pixel: the weighted mean of the 3 x 3 neighbours darker (erode) or
// brighter (dilate) than itself, mixed in by the gradation share of its
// luminance; a pixel without such neighbours stays as it is.
template <Morph mode>
void morphWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MorphArgs*>(job.args);
    const MP_Params* params = job.params;
    const int W = a.sizex;
    const float lum[3] = {params->lumr, params->lumg, params->lumb};
    float w9[9];
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            w9[(dy + 1) * 3 + dx + 1] = a.weights[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow];
    TileRow ring[3];
    for (int x0 = 0; x0 < W; x0 += kTileColumns) {
        const int n = std::min(kTileColumns, W - x0);
        const TileRow* rows[3] = {&ring[0], &ring[1], &ring[2]};
        loadTileRow<mode>(a, job.y0 - 1, x0, n, ring[0]);
        loadTileRow<mode>(a, job.y0, x0, n, ring[1]);
        int next = 2;
        for (int y = job.y0; y < job.y1; ++y) {
            loadTileRow<mode>(a, y + 1, x0, n, ring[next]);
            rows[0] = &ring[(next + 1) % 3];
            rows[1] = &ring[(next + 2) % 3];
            rows[2] = &ring[next];
            next = (next + 1) % 3;
            morphRow<mode>(rows, w9, lum, n, a.dest + (size_t(y) * size_t(W) + size_t(x0)) * 3);
        }
    }
}

template <bool Full>
void dopplerWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MorphArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const int W = a.sizex, H = a.sizey, r = a.window;
    // Every job keeps its own weight table.
    float w[kWeightSide * kWeightSide];
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            w[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow] =
                (1.0f - a.share) + a.share * std::exp(-float(dx * dx + dy * dy) / (a.sigma * a.sigma));
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            const uint16_t* s = a.source + p;
            uint16_t* out = a.dest + p;
            const MP_Float3 c{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, W, H, KF_PT_MORPH_GEOMETRY_ROW, params);
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(c, c, m, a.blendtype, a.opacity, out);
                    continue;
                }
            }
            const int Lc = MP_TruncToInt((params->lumr * c.x + params->lumg * c.y + params->lumb * c.z) * 65535.0f);
            float S = 0.0f, A[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= H) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    const int xx = columnMorphology(x + dx, W, a.panorama);
                    if (xx < 0) continue;
                    const size_t q = size_t(yy) * size_t(W) + size_t(xx);
                    const int64_t d = int64_t(a.luminance[q]) - int64_t(Lc);
                    if (d == 0) continue;
                    const float g = float(d < 0 ? -d : d) * w[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow];
                    const uint16_t* n = a.source + q * 3;
                    S += g;
                    A[0] += g * float(n[0]);
                    A[1] += g * float(n[1]);
                    A[2] += g * float(n[2]);
                }
            }
            const float cc[3] = {c.x, c.y, c.z};
            const float t = MP_GradationTable[uint32_t(Lc) & 0xFFFFu];
            float e[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float mean = S > 0.0f ? A[ch] / (65535.0f * S) : cc[ch];
                e[ch] = (1.0f - t) * cc[ch] + t * mean;
            }
            if constexpr (Full) {
                MP_FinalLayerStep(c, MP_Float3{e[0], e[1], e[2]}, m, a.blendtype, a.opacity, out);
            } else {
                for (int ch = 0; ch < 3; ++ch) out[ch] = MP_TruncToSample(e[ch] * 65535.0f);
            }
        }
}

// Blocks of about 16 rows per job.
int morphBlocks(int height) {
    const int n = std::max(1, MP_UI_GetThreadCount());
    return std::max(1, MP_TruncToInt(float(height) / (16.0f * float(n))));
}

template <Morph mode>
int runMorph(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    float weights[kWeightSide * kWeightSide] = {};
    const float falloff = (0.98f * params->p[1][0] * 2.0f + 1.0f) * 0.5f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            weights[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow] = std::exp(-falloff * float(dx * dx + dy * dy));
    // The result and the second buffer of the passes share the scratch
    // buffer, which stays with the core between runs: no fresh pages to
    // fault in on every run. The luminance of the neighbours is found as
    // their rows are read.
    auto* effect = static_cast<uint16_t*>(scratchBuffer(pixels * 12));
    if (!effect) return MP_OUTOFMEMORY;
    uint16_t* const work = effect + pixels * 3;
    MP_calcGeometryPrepare(W, H, KF_PT_MORPH_GEOMETRY_ROW, params);
    MP_MT_CalcGradationTable2bPass(params);

    MorphArgs a;
    a.sizex = W;
    a.sizey = H;
    MP_LuminanceWeights14(params, &a.lum14[0], &a.lum14[1], &a.lum14[2]);
    a.weights = weights;
    a.window = 1;
    a.panorama = MP_UI_GetPanoramaMode() != 0;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // The passes alternate between the scratch and the work buffer, the
    // first one reading the source; the last one writes the scratch.
    const int passes = morphologyPasses(params->p[0][0]);
    const uint16_t* from = source;
    for (int k = 0; k < passes; ++k) {
        uint16_t* to = (passes - 1 - k) % 2 == 0 ? effect : work;
        a.source = const_cast<uint16_t*>(from);
        a.dest = to;
        MP_RunBlockPass(morphWorker<mode>, tmpl, W, H, 0);
        from = to;
        MP_ReportFrameProgress(k + 1, passes);
    }
    if (MP_UseFullWorker(params, KF_PT_MORPH_LAYER_ROW)) {
        const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_MORPH_LAYER_ROW);
        MP_EffectArgs c;
        c.sizex = W;
        c.sizey = H;
        c.blendtype = layer.blendtype;
        c.opacity = layer.opacity;
        c.source = source;
        c.effect = effect;
        c.dest = destination;
        TaskFuncParams compose;
        compose.params = params;
        compose.args = &c;
        MP_RunBlockPass(MP_MT_FinalComposeRow4b, compose, W, H, 0);
    } else {
        MP_CopyFrameResult(destination, effect, pixels * 6);
    }
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelErode) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runMorph<kf::painterly::Morph::Erode>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelDilate) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runMorph<kf::painterly::Morph::Dilate>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelDoppler) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    // A radius of 0 (negative sizes) would make the Gaussian width 0: the
    // window keeps at least its 3 x 3 core.
    const int r = MP_TruncToRange(params->p[0][0] * 9.0f + 1.01f, 1, kMaxWindow);
    auto plane = kf::core::allocBlock<uint16_t>(pixels);
    auto* effect = plane ? static_cast<uint16_t*>(scratchBuffer(pixels * 6)) : nullptr;
    if (!effect) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_MORPH_GEOMETRY_ROW, params);
    MP_MT_RunLuminancePlane(W, H, source, plane.get(), params);
    MP_MT_CalcGradationTable2bPass(params);

    MorphArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = effect;
    a.luminance = plane.get();
    a.window = r;
    a.sigma = (0.5f * params->p[1][0] + 0.5f) * float(r);
    a.share = std::pow(params->p[1][0], 0.75f);
    a.panorama = MP_UI_GetPanoramaMode() != 0;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_MORPH_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const bool full = MP_UseFullWorker(params, KF_PT_MORPH_LAYER_ROW);
    MP_RunBlockPass(full ? dopplerWorker<true> : dopplerWorker<false>, tmpl, W, H, r > 4 ? 4 : 8, morphBlocks(H));
    MP_CopyFrameResult(destination, effect, pixels * 6);
    return MP_SUCCESS;
}
