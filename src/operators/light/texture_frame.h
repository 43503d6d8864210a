// The shared frame of the texture structure and overlay operators: the
// slot lookup with its checks, coordinates made safe for the samplers, and
// one pixel pass from the source into the scratch buffer with the fast or
// the full worker.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/heap_block.h"
#include "core/mp_buffers.h"
#include "core/mp_types.h"
#include "core/safe_convert.h"
#include "core/samplers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "operators/common/effect_args.h"
#include "runtime/dispatcher.h"

namespace kf::light {

// A texture slot as an operator reads it.
struct TextureRef {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int slot = -1;
};

// Looks up slot textureSlotIndex(choice, first, count) and checks that it
// holds a texture of `bytesPerTexel` bytes per texel and a positive size.
// False when it does not (empty slot, or a slot of another depth): the
// entry then returns MP_OUTOFMEMORY with the destination untouched.
bool pickTexture(float choice, int first, int count, int bytesPerTexel, TextureRef* out);

// A texture coordinate for the wrapping samplers: brought into 0..n (NaN
// and infinities give 0), so that the samplers' loops stay short for any
// parameter value.
inline float wrapCoord(float v, int n) {
    if (!std::isfinite(v)) return 0.0f;
    const float fn = static_cast<float>(n);
    if (v >= 0.0f && v < fn) return v;
    float r = std::fmod(v, fn);
    if (r < 0.0f) r += fn;
    return r < fn ? r : 0.0f;
}
// A coordinate for the edge-clamped samplers: finite and within one texel
// of the image, which the clamping reads as the edge anyway.
inline float clampCoord(float v, int n) {
    if (!(v > -1.0f)) return -1.0f;  // also NaN
    const float hi = static_cast<float>(n);
    return v < hi ? v : hi;
}

// A parameter-derived scalar kept finite and within +-limit (NaN gives 0),
// so that products with samples and texels stay finite.
inline float boundedScalar(float v, float limit = 1.0e6f) {
    if (!(v == v)) return 0.0f;
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// Argument record of a texture operator's pixel pass.
struct TextureArgs : MP_EffectArgs {
    const uint8_t* tex = nullptr;  // the texture's texels
    int tw = 0;                    // texture width and height
    int th = 0;
    int geometryRow = 0;
    float v[16] = {};              // the operator's scalars
    // Texture taps of every image column and row, for the operators whose
    // texture position depends on x alone and on y alone; null when they
    // could not be had (the taps are then found per pixel, with the same
    // result).
    const mp_sampler_detail::Taps* tapsX = nullptr;
    const mp_sampler_detail::Taps* tapsY = nullptr;
};

// Owner of the column and row taps of TextureArgs.
struct AxisTaps {
    kf::core::HeapBlock<mp_sampler_detail::Taps> x;
    kf::core::HeapBlock<mp_sampler_detail::Taps> y;

    // Fills the taps of columns 0..W-1 and rows 0..H-1 from the texture
    // positions tx(x) and ty(y), wrapped or clamped at the texture's edges
    // as the per-pixel sampler would; hands them to `a` when both could be
    // had.
    template <typename FX, typename FY>
    void build(TextureArgs& a, int W, int H, bool wrapped, FX tx, FY ty) {
        x = kf::core::allocBlock<mp_sampler_detail::Taps>(size_t(W));
        y = kf::core::allocBlock<mp_sampler_detail::Taps>(size_t(H));
        if (!x || !y) return;
        using namespace mp_sampler_detail;
        for (int i = 0; i < W; ++i) x[i] = wrapped ? wrappedTaps(tx(i), a.tw) : clampedTaps(tx(i), a.tw);
        for (int i = 0; i < H; ++i) y[i] = wrapped ? wrappedTaps(ty(i), a.th) : clampedTaps(ty(i), a.th);
        a.tapsX = x.get();
        a.tapsY = y.get();
    }
};

// MP_GetPixel16Bilinear of the source for coordinates that clampCoord gave
// (finite, -1 or above), with the floor taken by truncation: the same taps
// and the same values, without a library call per coordinate.
inline mp_sampler_detail::Taps sourceTaps(float v, int n) {
    int i = static_cast<int>(v);
    if (static_cast<float>(i) > v) --i;
    const int last = n - 1;
    mp_sampler_detail::Taps t;
    t.i0 = i < 0 ? 0 : (i > last ? last : i);
    t.i1 = i + 1 < 0 ? 0 : (i + 1 > last ? last : i + 1);
    t.f = static_cast<int>((v - static_cast<float>(i)) * 16384.0f);
    return t;
}
inline void sourceBilinear(const TextureArgs& a, float x, float y, float* rgb) {
    using namespace mp_sampler_detail;
    const Corners c = corners(sourceTaps(x, a.sizex), sourceTaps(y, a.sizey), a.sizex);
    int v[3];
    interp3(a.source, c, size_t(a.sizex) * size_t(a.sizey) * 3, v);
    rgb[0] = toFloat(v[0]);
    rgb[1] = toFloat(v[1]);
    rgb[2] = toFloat(v[2]);
}

inline MP_Float3 sourcePixel(const uint16_t* s) {
    return MP_Float3{float(s[0]) * MP_SAMPLE_TO_FLOAT, float(s[1]) * MP_SAMPLE_TO_FLOAT,
                     float(s[2]) * MP_SAMPLE_TO_FLOAT};
}

// Writes a 0..1-scaled value clamped to 0..65535 (NaN gives 0). Formed as
// v / MP_SAMPLE_TO_FLOAT, the exact inverse of reading a sample, so that an
// unchanged pixel comes back with the same codes.
inline uint16_t toSample(float v) {
    const float s = v / MP_SAMPLE_TO_FLOAT;
    if (!(s > 0.0f)) return 0;
    if (s >= 65535.0f) return 65535;
    return static_cast<uint16_t>(s);
}

// Widest texture whose row the row workers mix on the stack.
constexpr int kRowTextureMax = 4096;

// First step of interp<6> for a whole texture row pair: channel ch of the
// rows of `ty`, mixed down every texture column (col[i], i < tw).
inline void textureColumnMix(const TextureArgs& a, const mp_sampler_detail::Taps& ty, int ch, int* col) {
    const uint8_t* r0 = a.tex + size_t(ty.i0) * size_t(a.tw) * 3 + size_t(ch);
    const uint8_t* r1 = a.tex + size_t(ty.i1) * size_t(a.tw) * 3 + size_t(ch);
    const int gy = 16384 - ty.f, fy = ty.f;
    for (int i = 0; i < a.tw; ++i) col[i] = (int(r0[3 * size_t(i)]) * gy + int(r1[3 * size_t(i)]) * fy) >> 6;
}
// Its second step at texture taps tx.
inline int textureRowMix(const int* col, const mp_sampler_detail::Taps& tx) {
    return (col[tx.i0] * (16384 - tx.f) + col[tx.i1] * tx.f) >> 14;
}

// The three channels of one row's texture, mixed down the columns once:
// at(x) gives the 0..1 values interp<6> gives at the taps of column x.
struct RowTexture3 {
    int col[3][kRowTextureMax];
    // False when the row cannot be mixed this way (no column taps, or a
    // texture wider than the buffers).
    bool mix(const TextureArgs& a, int y) {
        if (!a.tapsX || !a.tapsY || a.tw > kRowTextureMax) return false;
        for (int ch = 0; ch < 3; ++ch) textureColumnMix(a, a.tapsY[y], ch, col[ch]);
        return true;
    }
    void at(const TextureArgs& a, int x, float* T) const {
        using mp_sampler_detail::toFloat;
        const mp_sampler_detail::Taps& tx = a.tapsX[x];
        T[0] = toFloat(textureRowMix(col[0], tx));
        T[1] = toFloat(textureRowMix(col[1], tx));
        T[2] = toFloat(textureRowMix(col[2], tx));
    }
};

// Source taps of a run of pixels, as sourceTaps gives them: the image
// positions X[k], Y[k] (from clampCoord) in, the rows' element offsets of
// the four corners and the fractions out.
struct SourceTapRun {
    static constexpr int kMax = 256;
    size_t o00[kMax], o10[kMax], o01[kMax], o11[kMax];
    int fx[kMax], fy[kMax];
};

#if defined(__SSE2__)
namespace rowsimd {
inline __m128i clampInt(__m128i v, __m128i lo, __m128i hi) {
    const __m128i below = _mm_cmplt_epi32(v, lo);
    v = _mm_or_si128(_mm_and_si128(below, lo), _mm_andnot_si128(below, v));
    const __m128i above = _mm_cmpgt_epi32(v, hi);
    return _mm_or_si128(_mm_and_si128(above, hi), _mm_andnot_si128(above, v));
}
// sourceTaps of four positions (from clampCoord: finite and -1 or above).
inline void sourceTaps4(__m128 v, int n, __m128i* i0, __m128i* i1, __m128i* f) {
    __m128i i = _mm_cvttps_epi32(v);
    i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), v)));
    const __m128i zero = _mm_setzero_si128(), last = _mm_set1_epi32(n - 1);
    *i0 = clampInt(i, zero, last);
    *i1 = clampInt(_mm_add_epi32(i, _mm_set1_epi32(1)), zero, last);
    *f = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(i)), _mm_set1_ps(16384.0f)));
}
// clampCoord of four finite values.
inline __m128 clampCoord4(__m128 v, int n) {
    return _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-1.0f)), _mm_set1_ps(static_cast<float>(n)));
}
}  // namespace rowsimd
#endif

// Samples the source at the taps of run entry k and writes the three
// values times `s` as toSample does.
inline void writeShadedSource(const TextureArgs& a, const SourceTapRun& r, int k, size_t limit, float s,
                              uint16_t* o) {
    using namespace mp_sampler_detail;
    Corners c;
    c.o00 = r.o00[k];
    c.o10 = r.o10[k];
    c.o01 = r.o01[k];
    c.o11 = r.o11[k];
    c.fx = r.fx[k];
    c.fy = r.fy[k];
#if defined(__SSE2__)
    if (c.o11 + 4 <= limit) {
        const __m128 P = _mm_mul_ps(_mm_cvtepi32_ps(interp3Vector(a.source, c)), _mm_set1_ps(kInv65535));
        const __m128 q = _mm_div_ps(_mm_mul_ps(P, _mm_set1_ps(s)), _mm_set1_ps(MP_SAMPLE_TO_FLOAT));
        // !(q > 0) gives 0 (NaN included: maxps returns its second operand).
        const __m128i v =
            _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(q, _mm_setzero_ps()), _mm_set1_ps(65535.0f)));
        o[0] = static_cast<uint16_t>(_mm_cvtsi128_si32(v));
        o[1] = static_cast<uint16_t>(_mm_extract_epi16(v, 2));
        o[2] = static_cast<uint16_t>(_mm_extract_epi16(v, 4));
        return;
    }
#endif
    int v[3];
    interp3(a.source, c, limit, v);
    o[0] = toSample(toFloat(v[0]) * s);
    o[1] = toSample(toFloat(v[1]) * s);
    o[2] = toSample(toFloat(v[2]) * s);
}

// Pixel pass worker over rows job.y0..job.y1: Op::effect(args, x, y, src)
// gives the unclamped effect (0..1 units); the fast worker writes it by
// Op::fast, the full worker through the final layer step after the
// geometry mask (where the mask is 0 or less the source is written and the
// effect is not computed).
template <typename Op, bool Full>
void texturePixelWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const TextureArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey;
    const bool geometry = Full && params && params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a.source + row;
        uint16_t* out = a.dest + row;
        for (int x = 0; x < w; ++x) {
            const uint16_t* s = src + size_t(x) * 3;
            uint16_t* o = out + size_t(x) * 3;
            if constexpr (Full) {
                const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a.geometryRow, params) : 1.0f;
                const MP_Float3 in = sourcePixel(s);
                if (m <= 0.0f) {
                    MP_FinalLayerStep(in, in, m, a.blendtype, a.opacity, o);
                    continue;
                }
                MP_FinalLayerStep(in, Op::effect(a, x, y, s), m, a.blendtype, a.opacity, o);
            } else {
                Op::fast(a, x, y, s, o);
            }
        }
    }
}

// An operator whose fast worker can take a whole row at once provides
// Op::fastRow(args, y, sourceRow, outputRow); it gives the same codes as
// Op::fast pixel by pixel.
template <typename Op>
concept HasFastRow = requires(const TextureArgs& a, const uint16_t* s, uint16_t* o) { Op::fastRow(a, 0, s, o); };

template <typename Op>
void textureRowWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const TextureArgs*>(job.args);
    const size_t stride = size_t(a.sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y)
        Op::fastRow(a, y, a.source + size_t(y) * stride, a.dest + size_t(y) * stride);
}

// A row pass whose N jobs take small runs of rows from a shared counter
// until a quarter of the image is done, then report progress: a job held
// up (the machine busy with other work) delays only its own few rows, not
// a fixed share of the image.
struct RowPullPass {
    static constexpr int kRows = 8;
    std::atomic<int> next{0};
    int end = 0;
    MP_TaskFunc worker = nullptr;
    TaskFuncParams tmpl;

    static void pull(TaskFuncParams job) {
        auto& p = *static_cast<RowPullPass*>(job.args);
        for (int y = p.next.fetch_add(kRows); y < p.end; y = p.next.fetch_add(kRows)) {
            TaskFuncParams t = p.tmpl;
            t.jobIndex = job.jobIndex;
            t.y0 = y;
            t.y1 = std::min(p.end, y + kRows);
            p.worker(t);
        }
    }
    static void run(MP_TaskFunc worker, const TaskFuncParams& tmpl, int width, int height) {
        RowPullPass p;
        p.worker = worker;
        p.tmpl = tmpl;
        p.tmpl.x0 = 0;
        p.tmpl.x1 = width;
        const int jobs = std::max(1, MP_UI_GetThreadCount());
        constexpr int kParts = 4;
        for (int part = 1; part <= kParts && !MP_UI_GetAbort(); ++part) {
            const int start = p.end;
            p.end = int(int64_t(height) * part / kParts);
            if (p.end <= start) continue;
            p.next.store(start);
            TaskFuncParams job;
            job.args = &p;
            for (int j = 0; j < jobs; ++j) {
                job.jobIndex = j;
                MP_MT_StartTask(pull, &job);
            }
            MP_MT_WaitAllTasks();
            MP_ReportFrameProgress(p.end, height);
        }
    }
};

// Default fast output: each channel clamped to 0..1, written trunc(e * 65535).
inline void writeClamped(MP_Float3 e, uint16_t* o) {
    o[0] = toSample(e.x);
    o[1] = toSample(e.y);
    o[2] = toSample(e.z);
}

// The common part of an entry after its texture is found: the result
// buffer (dst itself, or the scratch buffer for a run in place), the
// geometry row, the pixel pass (progress after every fourth block) and the
// copy into dst. Returns MP_SUCCESS or MP_OUTOFMEMORY (no scratch; dst
// untouched).
template <typename Op>
int runTexturePass(unsigned width, unsigned height, uint16_t* src, uint16_t* dst, MP_Params* params,
                   TextureArgs& a, int layerRow) {
    const size_t bytes = size_t(width) * size_t(height) * 6;
    uint16_t* scratch = MP_FrameResultTarget(src, dst, bytes);
    if (!scratch) return MP_OUTOFMEMORY;
    const int W = int(width), H = int(height);
    MP_calcGeometryPrepare(W, H, a.geometryRow, params);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.sizex = W;
    a.sizey = H;
    a.source = src;
    a.dest = scratch;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    if constexpr (HasFastRow<Op>) {
        if (!MP_UseFullWorker(params, layerRow)) {
            RowPullPass::run(textureRowWorker<Op>, tmpl, W, H);
            MP_CopyFrameResult(dst, scratch, bytes);
            return MP_SUCCESS;
        }
    }
    MP_RunBlockPass(MP_UseFullWorker(params, layerRow) ? texturePixelWorker<Op, true> : texturePixelWorker<Op, false>,
                    tmpl, W, H, 4);
    MP_CopyFrameResult(dst, scratch, bytes);
    return MP_SUCCESS;
}

}  // namespace kf::light
