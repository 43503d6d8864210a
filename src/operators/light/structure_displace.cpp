// Displaced texture overlays: a small texture tiled over the image both
// shifts the image along the diagonal (the picture follows the relief of
// cloth, linen, cracked paint or stone) and shades it; paper shifts by two
// channels and shades in a paper colour. Every run samples the source at
// shifted positions across rows, so a run in place writes the scratch and
// copies.
#include <algorithm>
#include <cmath>

#include "core/heap_block.h"
#include "core/image_ops.h"
#include "core/samplers.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_shared.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

// Scalars of the pixel pass.
enum { kKx, kKy, kOx, kOy, kG, kC, kPaperR, kPaperG, kPaperB };

// Tiling rule: one texture spans `span` pixels (S / f; Stone 2 S / f) with a
// texture corner at the image centre, moved by (ox, oy) textures.
void setTiling(TextureArgs& a, int W, int H, float density, float originX, float originY) {
    const float S = std::min(float(W), float(H));
    const float k = density / S;
    a.v[kKx] = boundedScalar(float(a.tw) * k);
    a.v[kKy] = boundedScalar(float(a.th) * k);
    a.v[kOx] = boundedScalar(float(W) * 0.5f * float(a.tw) * k + boundedScalar(originX) * float(a.tw));
    a.v[kOy] = boundedScalar(float(H) * 0.5f * float(a.th) * k + boundedScalar(originY) * float(a.th));
}

inline float texX(const TextureArgs& a, int x) { return wrapCoord(float(x) * a.v[kKx] - a.v[kOx], a.tw); }
inline float texY(const TextureArgs& a, int y) { return wrapCoord(float(y) * a.v[kKy] - a.v[kOy], a.th); }

// Cloth, Linen, Crack: green relief v; shift d = (2v - 1) c along the
// diagonal, shading 1 - g + 1.8 v g.
struct BaseForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        using namespace mp_sampler_detail;
        const float v = a.tapsX ? toFloat(interp<6>(a.tex, corners(a.tapsX[x], a.tapsY[y], a.tw), 1))
                                : MP_GetPixel8BilinearWrappedG(texX(a, x), texY(a, y), a.tw, a.th, a.tex);
        const float d = (2.0f * v - 1.0f) * a.v[kC];
        float P[3];
        sourceBilinear(a, clampCoord(float(x) - d, a.sizex), clampCoord(float(y) + d, a.sizey), P);
        const float s = 1.0f - a.v[kG] + v * 1.8f * a.v[kG];
        return MP_Float3{P[0] * s, P[1] * s, P[2] * s};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// Stone: the turned 16-bit texture, shading 1 - g + 2.5 v g.
struct StoneForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        const float v = MP_GetPixel16BilinearWrappedG(texX(a, x), texY(a, y), a.tw, a.th,
                                                      reinterpret_cast<const uint16_t*>(a.tex));
        const float d = (2.0f * v - 1.0f) * a.v[kC];
        float P[3];
        MP_GetPixel16Bilinear(clampCoord(float(x) - d, a.sizex), clampCoord(float(y) + d, a.sizey), a.sizex,
                              a.sizey, a.source, P);
        const float s = 1.0f - a.v[kG] + v * 2.5f * a.v[kG];
        return MP_Float3{P[0] * s, P[1] * s, P[2] * s};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// Paper: channels 0 and 2 shift, channel 1 shades in the paper colour.
struct PaperForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        float T[3];
        MP_GetPixel8BilinearWrapped(texX(a, x), texY(a, y), a.tw, a.th, a.tex, T);
        const float c = a.v[kC];
        float P[3];
        MP_GetPixel16Bilinear(clampCoord(float(x) + (2.0f * T[0] - 1.0f) * c, a.sizex),
                              clampCoord(float(y) - (2.0f * T[2] - 1.0f) * c, a.sizey), a.sizex, a.sizey, a.source,
                              P);
        const float g = a.v[kG];
        const float base = 1.0f - g;
        return MP_Float3{(a.v[kPaperR] * g * T[1] + base) * P[0], (a.v[kPaperG] * g * T[1] + base) * P[1],
                         (a.v[kPaperB] * g * T[1] + base) * P[2]};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

int baseEntry(int first, unsigned width, unsigned height, uint16_t* src, uint16_t* dst, MP_Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], first, 7, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_DISPLACE_GEOMETRY_ROW;
    setTiling(a, int(width), int(height), boundedScalar(params->p[1][0] * 5.0f + 1.0f), 0.0f, 0.0f);
    a.v[kG] = boundedScalar(params->p[2][0]);
    a.v[kC] = boundedScalar(params->p[3][0] * 20.0f * params->previewscalingfactor);
    AxisTaps taps;
    taps.build(a, int(width), int(height), true, [&](int x) { return texX(a, x); }, [&](int y) { return texY(a, y); });
    return runTexturePass<BaseForm>(width, height, src, dst, params, a, KF_LT_DISPLACE_LAYER_ROW);
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureCloth) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::baseEntry(kf::light::kClothFirst, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureLinen) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::baseEntry(kf::light::kLinenFirst, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureCrack) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::baseEntry(kf::light::kCrackFirst, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureStone) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kStoneFirst, 28, 3, &t)) return MP_OUTOFMEMORY;
    const size_t texels = size_t(t.width) * size_t(t.height);
    auto widened = kf::core::allocBlock<uint16_t>(texels * 3);
    auto turned = kf::core::allocBlock<uint16_t>(texels * 3);
    if (!widened || !turned) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    for (size_t i = 0; i < texels * 3; ++i) widened[i] = uint16_t(t.data[i] * 256u);
    // Half a turn at 1; the turn repeats every two units of the slider.
    float turn = std::isfinite(params->p[4][0]) ? std::fmod(params->p[4][0], 2.0f) : 0.0f;
    // The turn samples with wrap-around, so the turned texture still tiles.
    if (MP_MT_PolarTwist(t.width, t.height, widened.get(), turned.get(), turn * 0.5f + 0.5f, 0.5f, 0.0f, 0.5f, 0.5f,
                         1) != MP_SUCCESS)
        std::memcpy(turned.get(), widened.get(), texels * 6);
    TextureArgs a;
    a.tex = reinterpret_cast<const uint8_t*>(turned.get());
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_STONE_GEOMETRY_ROW;
    setTiling(a, int(width), int(height), boundedScalar(params->p[1][0] * 3.0f + 1.0f) * 0.5f,
              params->p[5][0] - 0.5f, params->p[5][1] - 0.5f);
    a.v[kG] = boundedScalar(params->p[2][0]);
    a.v[kC] = boundedScalar(params->p[3][0] * 20.0f * params->previewscalingfactor);
    return runTexturePass<StoneForm>(width, height, source, destination, params, a, KF_LT_STONE_LAYER_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructurePaper) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kPaperFirst, 7, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_DISPLACE_GEOMETRY_ROW;
    setTiling(a, int(width), int(height), boundedScalar(params->p[1][0] * 5.0f + 1.0f), 0.0f, 0.0f);
    a.v[kG] = boundedScalar(params->p[2][0]);
    a.v[kC] = boundedScalar(params->p[2][0] * 30.0f * params->previewscalingfactor);
    // Paper colour: each value at least 0.001; the largest shades with 1.5.
    float k[3];
    for (int i = 0; i < 3; ++i) {
        const float v = params->p[3][2 + i];
        k[i] = v >= 0.001f ? boundedScalar(v) : 0.001f;
    }
    const float M = std::max(k[0], std::max(k[1], k[2]));
    a.v[kPaperR] = k[0] / M + 0.5f;
    a.v[kPaperG] = k[1] / M + 0.5f;
    a.v[kPaperB] = k[2] / M + 0.5f;
    return runTexturePass<PaperForm>(width, height, source, destination, params, a, KF_LT_DISPLACE_LAYER_ROW);
}
