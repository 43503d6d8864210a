// The shared frame of the texture structure and overlay operators: the
// slot lookup with its checks, coordinates made safe for the samplers, and
// one pixel pass from the source into the scratch buffer with the fast or
// the full worker.
#pragma once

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
    MP_RunBlockPass(MP_UseFullWorker(params, layerRow) ? texturePixelWorker<Op, true> : texturePixelWorker<Op, false>,
                    tmpl, W, H, 4);
    MP_CopyFrameResult(dst, scratch, bytes);
    return MP_SUCCESS;
}

}  // namespace kf::light
