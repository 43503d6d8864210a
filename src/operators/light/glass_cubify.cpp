// Glass structure (a tiled relief refracts and shades the image) and
// Cubify (cube stamps from a texture on a staggered lattice, filled with the
// mean colour under them and mixed in by a brightness curve).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_init.h"
#include "core/safe_convert.h"
#include "core/samplers.h"
#include "operators/common/table_workers.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_shared.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

// Slots of the array a.v. MP_calcPixelGlasStruct fills the ones it needs once per image, and
// GlassForm::effect reads them for each pixel, so writer and reader must agree on the order.
enum { kGu, kGv, kCx, kCy, kH, kLx, kLy, kLight2, kShiftX, kShiftY, kH2 };

struct GlassForm {
    // The texture's first and third channels act as the relief's slopes along x and y, and 0.5 in
    // both is flat ground. The same pair tilts the normal used for shading and shifts the point at
    // which the source is sampled.
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        const float u = wrapCoord((float(x) - a.v[kCx]) * a.v[kGu], a.tw);
        const float v = wrapCoord((float(y) - a.v[kCy]) * a.v[kGv], a.th);
        float T[3];
        MP_GetPixel16BilinearWrapped(u, v, a.tw, a.th, reinterpret_cast<const uint16_t*>(a.tex), T);
        const float nx = 2.0f - 4.0f * T[0], ny = 2.0f - 4.0f * T[2];
        // Dot product of the normal (nx, ny, 1) with the light vector (kLx, kLy, 1). Dividing by
        // both lengths gives the cosine between them. Each squared length includes a 1, so the
        // root cannot be zero, and slopes turned away from the light get 0.
        float s = nx * a.v[kLx] + ny * a.v[kLy] + 1.0f;
        s = s > 0.0f ? s / std::sqrt((nx * nx + ny * ny + 1.0f) * a.v[kLight2]) : 0.0f;
        float c[3];
        MP_GetPixel16Bilinear(clampCoord(float(x) + a.v[kShiftX] * (T[0] - 0.5f), a.sizex),
                              clampCoord(float(y) + a.v[kShiftY] * (T[2] - 0.5f), a.sizey), a.sizex, a.sizey,
                              a.source, c);
        // Neutral at s = 0.5. With kH2 = 1, a slope facing the light (s = 1) is brightened by 1.5
        // and one turned away (s = 0) is dimmed to 0.5. With kH2 = 0 the factor stays 1.
        const float F = a.v[kH2] * (s - 0.5f) + 1.0f;
        return MP_Float3{c[0] * F, c[1] * F, c[2] * F};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// ---- Cubify ----

struct CubifyArgs : MP_EffectArgs {
    const uint16_t* cubes = nullptr;  // the cube layer
};

// Brightness of a pixel looked up in MP_CurveTable, which must already be filled. The factor just
// under a third turns full white into index 65534, and the mask keeps the index within 16 bits. A
// NaN entry fails m == m and counts as 0, so the source pixel is kept.
inline float curveAt(const uint16_t* s) {
    const int mean = int(float(int(s[0]) + int(s[1]) + int(s[2])) * 0.33333f);
    const float m = MP_CurveTable[mean & 0xFFFF];
    return m == m ? m : 0.0f;
}

// Mixes the finished cube layer over the source by the curve weight. The Full variant also applies
// geometry, blend type and opacity, while the other writes the mix directly.
template <bool Full>
void cubifyComposeWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const CubifyArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const int w = a.sizex, h = a.sizey;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            const size_t i = row + size_t(x) * 3;
            const uint16_t* s = a.source + i;
            const uint16_t* q = a.cubes + i;
            uint16_t* out = a.dest + i;
            const float m = curveAt(s);
            float e[3];
            for (int c = 0; c < 3; ++c) {
                // Where no cube was stamped the layer is 0, so the pixel is not left alone but
                // darkens to (1 - m) times its source value.
                const float v = (float(q[c]) * m + (1.0f - m) * float(s[c])) * MP_SAMPLE_TO_FLOAT;
                e[c] = v < 1.0f ? v : 1.0f;
            }
            if constexpr (Full) {
                const float gm = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, KF_LT_CUBIFY_GEOMETRY_ROW, params)
                                          : 1.0f;
                const MP_Float3 o = sourcePixel(s);
                MP_FinalLayerStep(o, MP_Float3{e[0], e[1], e[2]}, gm, a.blendtype, a.opacity, out);
            } else {
                for (int c = 0; c < 3; ++c) out[c] = toSample(e[c]);
            }
        }
    }
}

// Stamps the cubes into `layer` (cleared), row after row, left to right.
void stampCubes(int W, int H, const uint16_t* src, uint16_t* layer, const TextureRef& t, int h, int o, float detail) {
    const auto* tex = reinterpret_cast<const uint16_t*>(t.data);
    // The texture holds one band of kCubeBandRows rows for each cube size, and size h uses band h
    // - 1.
    const int band = kCubeBandRows * (h - 1);
    auto texel = [&](int tx, int ty) -> const uint16_t* {
        // Only the stamp's band of the texture: anything beyond it (or
        // beyond a smaller texture) is outside the stamp.
        if (tx < 0 || tx >= t.width || ty < band || ty >= band + kCubeBandRows || ty >= t.height) return nullptr;
        const uint16_t* p = tex + (size_t(ty) * size_t(t.width) + size_t(tx)) * 3;
        // A zero first channel marks a transparent texel, which neither counts towards the mean
        // nor gets drawn.
        return p[0] != 0 ? p : nullptr;
    };
    int q = 0;
    // (D, w) is a stamp's centre and o half its side. Rows lie 2 * o - h apart, so neighbouring
    // rows overlap by h pixels and the later row covers the earlier one. q shifts every other row
    // by half a stamp. Starting outside the image lets cut-off stamps fill the borders.
    for (int w = -2 * o; w < H + 2 * o; w += 2 * o - h, q ^= 1) {
        const int y0 = std::max(w - o, 0), y1 = std::min(w + o, H);
        for (int D = q * o - 2 * o; D < W + (q + 2) * o; D += 2 * o) {
            const int x0 = std::max(D - o, 0), x1 = std::min(D + o, W);
            if (y0 >= y1 || x0 >= x1) continue;
            uint64_t sum[3] = {0, 0, 0}, count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    // The mean covers just the pixels under opaque texels, and it reads the source
                    // rather than the layer, so overlapping stamps do not influence each other's
                    // colour.
                    if (!texel(x - D + o, y - w + o + band)) continue;
                    const uint16_t* s = src + (size_t(y) * size_t(W) + size_t(x)) * 3;
                    for (int c = 0; c < 3; ++c) sum[c] += s[c];
                    ++count;
                }
            float mean[3] = {0.0f, 0.0f, 0.0f};
            // With no opaque texel in the visible part, count stays 0 and the division is skipped.
            // The drawing loop uses the same test and then writes nothing.
            if (count)
                for (int c = 0; c < 3; ++c) mean[c] = float(sum[c] / count);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint16_t* T = texel(x - D + o, y - w + o + band);
                    if (!T) continue;
                    const size_t i = (size_t(y) * size_t(W) + size_t(x)) * 3;
                    for (int c = 0; c < 3; ++c) {
                        // detail blends from the flat mean (0) to the source pixels (1), and the
                        // texel shades the result. A texel of 43690 leaves the colour unchanged,
                        // while 65535 raises a mean of 20000 to 30000.
                        const float v = (float(src[i + c]) * detail + (1.0f - detail) * mean[c]) * float(T[c]) *
                                        1.5f / 65535.0f;
                        layer[i + c] = MP_TruncToSample(v);
                    }
                }
        }
    }
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelGlasStruct) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    // The texture is picked before the size check, so a failed pick is reported even for an empty
    // image.
    if (!pickTexture(0.0f, kGlassSlot, 1, 6, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_GLASS_GEOMETRY_ROW;
    const float W = float(width), H = float(height);
    const float g = boundedScalar(params->p[0][0] * 2.5f + 0.1f);
    const float h = boundedScalar(params->p[1][0], 1.0e3f);
    // Texels advanced per pixel, so g is the number of texture repeats across the image on either
    // axis. A slider at 0.5 gives 1.35 repeats, and the 0.1 keeps the scale above zero when the
    // slider is at 0.
    a.v[kGu] = boundedScalar(g * float(t.width) / W);
    a.v[kGv] = boundedScalar(g * float(t.height) / H);
    a.v[kCx] = W * 0.5f;
    a.v[kCy] = H * 0.5f;
    // A light point in the middle of the image (0.5, 0.5) becomes (0, 0), which is light from
    // straight above.
    a.v[kLx] = boundedScalar(params->p[2][0] - 0.5f, 1.0e3f);
    a.v[kLy] = boundedScalar(params->p[2][1] - 0.5f, 1.0e3f);
    a.v[kLight2] = a.v[kLx] * a.v[kLx] + a.v[kLy] * a.v[kLy] + 1.0f;
    // The texture value departs from 0.5 by at most half, so with h = 1 an image 1000 pixels wide
    // is displaced by up to 25 pixels. Displacement grows with h but shading with its square:
    // halving h quarters the shading.
    a.v[kShiftX] = W * 0.05f * h;
    a.v[kShiftY] = H * 0.05f * h;
    a.v[kH2] = h * h;
    return runTexturePass<GlassForm>(width, height, source, destination, params, a, KF_LT_GLASS_LAYER_ROW);
}

// Draws all cubes into a separate layer first, then composes that layer with the source in a block
// pass. The source must stay untouched until stamping ends, because each stamp averages a whole
// box of it.
KF_OPERATOR_ENTRY(MP_calcPixelCubify) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(0.0f, kCubesSlot, 1, 6, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    auto* layer = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!layer) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_LT_CUBIFY_GEOMETRY_ROW, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    // The curve table has to be complete before the compose workers read it through curveAt.
    MP_MT_RunTablePass(MP_MT_CalcCurveTable3, tmpl);
    // Stamping writes opaque texels alone, so the gaps between cubes keep whatever the buffer held
    // unless it is cleared here.
    std::memset(layer, 0, bytes);

    const int h = cubifySizeIndex(params->p[0][0]);
    // The spacing slider covers 0..8; beyond it the stamp box would leave
    // its band of the texture, and below 0 the lattice would stop
    // advancing.
    const int o = MP_TruncToRange(params->p[2][0] * 8.0f + 0.05f, 0, 8) + 2 * h + 1;
    stampCubes(W, H, source, layer, t, h, o, boundedScalar(params->p[1][0]));

    CubifyArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;
    a.cubes = layer;
    const MP_LayerSettings layerSettings = MP_GetLayerSettings(params, KF_LT_CUBIFY_LAYER_ROW);
    a.blendtype = layerSettings.blendtype;
    a.opacity = layerSettings.opacity;
    tmpl.args = &a;
    MP_RunBlockPass(MP_UseFullWorker(params, KF_LT_CUBIFY_LAYER_ROW) ? cubifyComposeWorker<true>
                                                                     : cubifyComposeWorker<false>,
                    tmpl, W, H, 8);
    return MP_SUCCESS;
}
