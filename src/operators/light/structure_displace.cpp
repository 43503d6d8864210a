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
    // The short edge sets the scale, so portrait and landscape images of the same size get equal
    // tiles. It divides below, so callers must turn away empty images first.
    const float S = std::min(float(W), float(H));
    const float k = density / S;
    // Texels per pixel: with S = 1000, density 2 and a texture 512 wide, one tile spans 500 pixels
    // and each pixel steps 1.024 texels.
    a.v[kKx] = boundedScalar(float(a.tw) * k);
    a.v[kKy] = boundedScalar(float(a.th) * k);
    // Subtracted in texX, this makes the coordinate 0 at x = W / 2 when the origin is 0, which
    // puts the texture corner at the centre.
    a.v[kOx] = boundedScalar(float(W) * 0.5f * float(a.tw) * k + boundedScalar(originX) * float(a.tw));
    a.v[kOy] = boundedScalar(float(H) * 0.5f * float(a.th) * k + boundedScalar(originY) * float(a.th));
}

inline float texX(const TextureArgs& a, int x) { return wrapCoord(float(x) * a.v[kKx] - a.v[kOx], a.tw); }
inline float texY(const TextureArgs& a, int y) { return wrapCoord(float(y) * a.v[kKy] - a.v[kOy], a.th); }

// Cloth, Linen, Crack: green relief v; shift d = (2v - 1) c along the
// diagonal, shading 1 - g + 1.8 v g.
struct BaseForm {
    // The pixel-by-pixel form. fastRow repeats this arithmetic, so a change to the shift or
    // shading here must be made in its vector and scalar branches too.
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        using namespace mp_sampler_detail;
        // Uses the precomputed axis taps when there are any, otherwise finds the wrapped position
        // directly; either way channel 1 is the relief.
        const float v = a.tapsX ? toFloat(interp<6>(a.tex, corners(a.tapsX[x], a.tapsY[y], a.tw), 1))
                                : MP_GetPixel8BilinearWrappedG(texX(a, x), texY(a, y), a.tw, a.th, a.tex);
        // Mid-grey relief does not shift. With a shift scalar of 10, v = 0.75 gives d = 5 and the
        // pixel reads the source 5 to the left and 5 further down.
        const float d = (2.0f * v - 1.0f) * a.v[kC];
        float P[3];
        sourceBilinear(a, clampCoord(float(x) - d, a.sizex), clampCoord(float(y) + d, a.sizey), P);
        // Neutral at v = 1 / 1.8, about 0.56. At full strength v = 0 gives black and v = 1
        // brightens by 1.8, which is why the fast path clamps.
        const float s = 1.0f - a.v[kG] + v * 1.8f * a.v[kG];
        return MP_Float3{P[0] * s, P[1] * s, P[2] * s};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
    // The same codes a row at a time: the texture row mixed once, the
    // positions and taps of a run of pixels in vector steps, then one
    // vector sample per pixel.
    static void fastRow(const TextureArgs& a, int y, const uint16_t* s, uint16_t* o) {
        // The row method needs the taps and a column buffer of fixed size; without taps, or with a
        // wider texture, it goes pixel by pixel.
        if (!a.tapsX || a.tw > kRowTextureMax) {
            for (int x = 0; x < a.sizex; ++x) fast(a, x, y, s + size_t(x) * 3, o + size_t(x) * 3);
            return;
        }
        using namespace mp_sampler_detail;
        int col[kRowTextureMax];
        // All pixels of a row share the same two texture rows and fraction, so the vertical mix is
        // done once per texture column. Each pixel then needs only the horizontal mix.
        textureColumnMix(a, a.tapsY[y], 1, col);
        const int W = a.sizex, H = a.sizey;
        const size_t limit = size_t(W) * size_t(H) * 3;
        const float c = a.v[kC], g = a.v[kG];
        const float yf = float(y);
        SourceTapRun run;
        float shade[SourceTapRun::kMax];
        // The row is cut into runs that fit the fixed arrays in run and shade; the last run may be
        // shorter.
        for (int x0 = 0; x0 < W; x0 += SourceTapRun::kMax) {
            const int n = std::min(SourceTapRun::kMax, W - x0);
            int k = 0;
#if defined(__SSE2__)
            // Only whole groups of four are done here, and k carries on into the scalar loop. A
            // run of 10 does 8 pixels here and 2 below; without SSE2 the scalar loop does them
            // all.
            for (; k + 4 <= n; k += 4) {
                const int x = x0 + k;
                // The table lookups stay scalar, one per lane; the vector arithmetic starts from
                // the mixed integers.
                const __m128i vi = _mm_setr_epi32(textureRowMix(col, a.tapsX[x]), textureRowMix(col, a.tapsX[x + 1]),
                                                  textureRowMix(col, a.tapsX[x + 2]), textureRowMix(col, a.tapsX[x + 3]));
                const __m128 v = _mm_mul_ps(_mm_cvtepi32_ps(vi), _mm_set1_ps(kInv65535));
                // Same order of operations as the scalar (2v - 1) * c. Regrouping could round
                // differently and make pixels depend on whether they fall in a group of four.
                const __m128 d =
                    _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(2.0f), v), _mm_set1_ps(1.0f)), _mm_set1_ps(c));
                const __m128 xs = _mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
                const __m128 X = rowsimd::clampCoord4(_mm_sub_ps(xs, d), W);
                const __m128 Y = rowsimd::clampCoord4(_mm_add_ps(_mm_set1_ps(yf), d), H);
                __m128i x0i, x1i, fx, y0i, y1i, fy;
                rowsimd::sourceTaps4(X, W, &x0i, &x1i, &fx);
                rowsimd::sourceTaps4(Y, H, &y0i, &y1i, &fy);
                // Grouped as (v * 1.8) * g, the way the scalar expression is evaluated, for the
                // same reason.
                const __m128 sh = _mm_add_ps(_mm_set1_ps(1.0f - g), _mm_mul_ps(_mm_mul_ps(v, _mm_set1_ps(1.8f)),
                                                                               _mm_set1_ps(g)));
                _mm_storeu_ps(shade + k, sh);
                // _mm_store_si128 requires 16-byte alignment. The rows hold left column, right
                // column, x fraction, first row, second row and y fraction.
                alignas(16) int t[6][4];
                _mm_store_si128(reinterpret_cast<__m128i*>(t[0]), x0i);
                _mm_store_si128(reinterpret_cast<__m128i*>(t[1]), x1i);
                _mm_store_si128(reinterpret_cast<__m128i*>(t[2]), fx);
                _mm_store_si128(reinterpret_cast<__m128i*>(t[3]), y0i);
                _mm_store_si128(reinterpret_cast<__m128i*>(t[4]), y1i);
                _mm_store_si128(reinterpret_cast<__m128i*>(t[5]), fy);
                for (int j = 0; j < 4; ++j) {
                    // Widened to size_t before multiplying, so offsets in large images do not
                    // overflow 32 bits.
                    const size_t r0 = size_t(t[3][j]) * size_t(W), r1 = size_t(t[4][j]) * size_t(W);
                    // Offsets count 16-bit samples, three per pixel: with W = 100, column 5 of row
                    // 2 is at 615. In the names the first digit picks the column tap, the second
                    // the row tap.
                    run.o00[k + j] = (r0 + size_t(t[0][j])) * 3;
                    run.o10[k + j] = (r0 + size_t(t[1][j])) * 3;
                    run.o01[k + j] = (r1 + size_t(t[0][j])) * 3;
                    run.o11[k + j] = (r1 + size_t(t[1][j])) * 3;
                    run.fx[k + j] = t[2][j];
                    run.fy[k + j] = t[5][j];
                }
            }
#endif
            // Finishes the run with the same formulas and fills the same arrays, so the write loop
            // below need not know which branch produced a pixel.
            for (; k < n; ++k) {
                const int x = x0 + k;
                const float v = toFloat(textureRowMix(col, a.tapsX[x]));
                const float d = (2.0f * v - 1.0f) * c;
                const Corners cr = corners(sourceTaps(clampCoord(float(x) - d, W), W),
                                           sourceTaps(clampCoord(yf + d, H), H), W);
                run.o00[k] = cr.o00;
                run.o10[k] = cr.o10;
                run.o01[k] = cr.o01;
                run.o11[k] = cr.o11;
                run.fx[k] = cr.fx;
                run.fy[k] = cr.fy;
                shade[k] = 1.0f - g + v * 1.8f * g;
            }
            // Sampling waits until the whole run has its offsets, fractions and shading.
            for (k = 0; k < n; ++k) writeShadedSource(a, run, k, limit, shade[k], o + size_t(x0 + k) * 3);
        }
        (void)s;
    }
};

// Stone: the turned 16-bit texture, shading 1 - g + 2.5 v g.
struct StoneForm {
    // Here a.tex holds 16-bit texels behind a byte pointer; the Stone entry stores it that way,
    // and the cast restores the real type.
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        const float v = MP_GetPixel16BilinearWrappedG(texX(a, x), texY(a, y), a.tw, a.th,
                                                      reinterpret_cast<const uint16_t*>(a.tex));
        const float d = (2.0f * v - 1.0f) * a.v[kC];
        float P[3];
        MP_GetPixel16Bilinear(clampCoord(float(x) - d, a.sizex), clampCoord(float(y) + d, a.sizey), a.sizex,
                              a.sizey, a.source, P);
        // Neutral at v = 0.4; at full strength the brightest relief multiplies by up to 2.5.
        const float s = 1.0f - a.v[kG] + v * 2.5f * a.v[kG];
        return MP_Float3{P[0] * s, P[1] * s, P[2] * s};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// Paper: channels 0 and 2 shift, channel 1 shades in the paper colour.
struct PaperForm {
    // The two shifts are independent, unlike the diagonal shift of the other forms.
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        float T[3];
        MP_GetPixel8BilinearWrapped(texX(a, x), texY(a, y), a.tw, a.th, a.tex, T);
        const float c = a.v[kC];
        float P[3];
        // With c = 10, a channel 0 value of 0.75 reads 5 pixels to the right, and the same value
        // in channel 2 reads 5 pixels up.
        MP_GetPixel16Bilinear(clampCoord(float(x) + (2.0f * T[0] - 1.0f) * c, a.sizex),
                              clampCoord(float(y) - (2.0f * T[2] - 1.0f) * c, a.sizey), a.sizex, a.sizey, a.source,
                              P);
        const float g = a.v[kG];
        const float base = 1.0f - g;
        // Each factor is 1 - g plus the paper colour times g * T[1], so g = 0 leaves the sampled
        // pixel as it is and dark paper texels darken it.
        return MP_Float3{(a.v[kPaperR] * g * T[1] + base) * P[0], (a.v[kPaperG] * g * T[1] + base) * P[1],
                         (a.v[kPaperB] * g * T[1] + base) * P[2]};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// Shared body of Cloth, Linen and Crack, which differ only in the first texture of their group.
// The texture is picked before the size test, so a failed pick is reported even for an empty
// image.
int baseEntry(int first, unsigned width, unsigned height, uint16_t* src, uint16_t* dst, MP_Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], first, 7, 3, &t)) return MP_OUTOFMEMORY;
    // Must stay ahead of setTiling, which divides by the shorter edge.
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_DISPLACE_GEOMETRY_ROW;
    // The density runs from 1 at slider 0 to 6 at slider 1, so a tile spans the short edge or a
    // sixth of it.
    setTiling(a, int(width), int(height), boundedScalar(params->p[1][0] * 5.0f + 1.0f), 0.0f, 0.0f);
    a.v[kG] = boundedScalar(params->p[2][0]);
    // Shift in pixels, up to 20 at slider 1 before the preview factor scales it with the image.
    a.v[kC] = boundedScalar(params->p[3][0] * 20.0f * params->previewscalingfactor);
    AxisTaps taps;
    // Built after setTiling because both lambdas read the tiling scalars. taps stays in scope
    // until the pass has returned.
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
    // Two blocks, because the turn reads scattered texels of one while writing the other. turned
    // must outlive the pass, since a.tex points into it.
    auto widened = kf::core::allocBlock<uint16_t>(texels * 3);
    auto turned = kf::core::allocBlock<uint16_t>(texels * 3);
    if (!widened || !turned) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    // Widens 8 to 16 bits: 255 becomes 65280, so the relief tops out just under 1.
    for (size_t i = 0; i < texels * 3; ++i) widened[i] = uint16_t(t.data[i] * 256u);
    // Half a turn at 1; the turn repeats every two units of the slider.
    float turn = std::isfinite(params->p[4][0]) ? std::fmod(params->p[4][0], 2.0f) : 0.0f;
    // The turn samples with wrap-around, so the turned texture still tiles.
    if (MP_MT_PolarTwist(t.width, t.height, widened.get(), turned.get(), turn * 0.5f + 0.5f, 0.5f, 0.0f, 0.5f, 0.5f,
                         1) != MP_SUCCESS)
        std::memcpy(turned.get(), widened.get(), texels * 6);
    // By now turned holds either the turned texture or, if the turn failed, a plain copy, so the
    // pass has a texture in both cases.
    TextureArgs a;
    a.tex = reinterpret_cast<const uint8_t*>(turned.get());
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_STONE_GEOMETRY_ROW;
    // Half the density doubles the span: slider 0 gives a tile of twice the short edge, slider 1
    // half of it. An origin of 0.5 means no displacement.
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
    // Comes from the same slider as the shading strength, so at 0 the paper neither shifts nor
    // shades.
    a.v[kC] = boundedScalar(params->p[2][0] * 30.0f * params->previewscalingfactor);
    // Paper colour: each value at least 0.001; the largest shades with 1.5.
    float k[3];
    // The comparison is false for NaN, which therefore also becomes 0.001. The lower limit keeps M
    // above zero for the division.
    for (int i = 0; i < 3; ++i) {
        const float v = params->p[3][2 + i];
        k[i] = v >= 0.001f ? boundedScalar(v) : 0.001f;
    }
    const float M = std::max(k[0], std::max(k[1], k[2]));
    // Only the ratio of the channels counts: (1, 0.5, 0.25) gives 1.5, 1 and 0.75, and so does
    // (0.4, 0.2, 0.1).
    a.v[kPaperR] = k[0] / M + 0.5f;
    a.v[kPaperG] = k[1] / M + 0.5f;
    a.v[kPaperB] = k[2] / M + 0.5f;
    return runTexturePass<PaperForm>(width, height, source, destination, params, a, KF_LT_DISPLACE_LAYER_ROW);
}
