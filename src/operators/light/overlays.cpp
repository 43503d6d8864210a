// Full-image texture overlays: film frames and the camera obscura
// (stretched over the image), the texture vignette (a movable, warped
// window onto the texture), and the flag and motif pictures (a flag
// stretched and mixed in; a motif fitted without distortion and multiplied
// in).
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/samplers.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_shared.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

// Stretched texture position of pixel (x, y).
inline float stretchX(const TextureArgs& a, int x) { return (1.0f / float(a.sizex)) * float(a.tw) * float(x); }
// Rows run from 0 to sizey - 1, so the result stays below the texture height: row 99 of 100 on a
// texture 50 high gives 49.5. It divides by a.sizey, which therefore has to be set before the
// first call.
inline float stretchY(const TextureArgs& a, int y) { return float(y) / float(a.sizey) * float(a.th); }

// ---- film frame ----

enum { kS, kSClamped };

// Multiplies the image by the frame picture. effect() takes the strength as bounded, while fast()
// and fastRow() take the copy clamped to 0 .. 1, so the paths can differ for a strength outside
// that range.
struct FilmframeForm {
    static MP_Float3 mix(const TextureArgs& a, int x, int y, const uint16_t* s, float k) {
        float T[3];
        // With prepared taps the position is looked up by column and by row, so tapsX and tapsY
        // have to be set together. Without them the position is worked out for each pixel.
        if (a.tapsX) {
            using namespace mp_sampler_detail;
            const Corners c = corners(a.tapsX[x], a.tapsY[y], a.tw);
            T[0] = toFloat(interp<6>(a.tex, c, 0));
            T[1] = toFloat(interp<6>(a.tex, c, 1));
            T[2] = toFloat(interp<6>(a.tex, c, 2));
        } else {
            MP_GetPixel8Bilinear(stretchX(a, x), stretchY(a, y), a.tw, a.th, a.tex, T);
        }
        return blend(T, s, k);
    }
    // Works out as o * (1 - k + k * T): a white texel leaves the pixel as it is, and k = 0 does so
    // for any texel. With o = 0.8, T = 0.5 and k = 0.5 the result is 0.2 + 0.4 = 0.6.
    static MP_Float3 blend(const float* T, const uint16_t* s, float k) {
        const MP_Float3 o = sourcePixel(s);
        return MP_Float3{T[0] * o.x * k + (1.0f - k) * o.x, T[1] * o.y * k + (1.0f - k) * o.y,
                         T[2] * o.z * k + (1.0f - k) * o.z};
    }
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) { return mix(a, x, y, s, a.v[kS]); }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(mix(a, x, y, s, a.v[kSClamped]), o);
    }
    // The texture row mixed once; the same codes as fast().
    static void fastRow(const TextureArgs& a, int y, const uint16_t* s, uint16_t* o) {
        RowTexture3 row;
        // When the row cannot be mixed in advance, each pixel goes through fast(), which needs no
        // row data.
        if (!row.mix(a, y)) {
            for (int x = 0; x < a.sizex; ++x) fast(a, x, y, s + size_t(x) * 3, o + size_t(x) * 3);
            return;
        }
        const float k = a.v[kSClamped];
        for (int x = 0; x < a.sizex; ++x) {
            float T[3];
            row.at(a, x, T);
            writeClamped(blend(T, s + size_t(x) * 3, k), o + size_t(x) * 3);
        }
    }
};

// ---- projection ----

enum { kB, kC, kTurn };

// Projects the image onto a textured surface: the texture's green channel bends and darkens the
// projection, its red channel is the grey mixed in beneath. The image is read from a.source at a
// displaced position and not through the pixel pointer, so writing the result over the source
// would feed finished pixels back into later ones.
struct ProjectionForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        float t[2];
        MP_GetPixel8BilinearRG(stretchX(a, x), stretchY(a, y), a.tw, a.th, a.tex, t);
        // The scale about the image centre. With kC = 0, a green of 0 gives u = 1 and the whole
        // image shows; a green of 1 gives u = 0.5 and only its middle half is spread over the
        // area.
        const float u = 1.0f / (a.v[kC] + 1.0f + t[1]);
        float fx = (float(x) / float(a.sizex) - 0.5f) * u + 0.5f;
        float fy = (float(y) / float(a.sizey) - 0.5f) * u + 0.5f;
        // Mirroring both axes is a half turn, as a pinhole image stands upside down.
        if (a.v[kTurn] > 0.5f) {
            fx = 1.0f - fx;
            fy = 1.0f - fy;
        }
        float P[3] = {0.0f, 0.0f, 0.0f};
        // Positions outside the image keep P black, leaving just the texture's share. An infinite
        // or NaN position, possible when the divisor of u reaches zero, fails these comparisons
        // too and is never sampled.
        if (fx >= 0.0f && fx < 1.0f && fy >= 0.0f && fy < 1.0f)
            MP_GetPixel16Bilinear(fx * float(a.sizex), fy * float(a.sizey), a.sizex, a.sizey, a.source, P);
        const float b = a.v[kB];
        // Falls from 1 at green 0 to 0.5 at green 1, so the surface never loses more than half its
        // light.
        const float dark = (1.0f - t[1]) * 0.5f + 0.5f;
        return MP_Float3{(P[0] * b + (1.0f - b) * t[0]) * dark, (P[1] * b + (1.0f - b) * t[0]) * dark,
                         (P[2] * b + (1.0f - b) * t[0]) * dark};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// ---- texture vignette ----

enum { kVs, kWinX, kWinY, kGamma };

// Scales each pixel by a factor read from the green channel of a warped texture window. The warp
// is a power curve on the distance from the centre, with the sign put back afterwards so that both
// halves bend alike.
struct VignetteForm {
    static float factor(const TextureArgs& a, int x, int y) {
        const float b = (float(y) / float(a.sizey) - 0.5f) * 2.0f;
        float wy = std::pow(std::fabs(b), a.v[kGamma]);
        if (b < 0.0f) wy = -wy;
        const float c = (float(x) / float(a.sizex) - 0.5f) * 2.0f;
        // The horizontal curve comes from MP_CurveTable, which has to be filled for the same
        // exponent that the vertical pow() uses. For exponent 2 and c = -0.5, i is 32767, the
        // entry is about 0.25 and wx becomes about -0.25.
        const int i = std::min(int(std::fabs(c) * 65535.0f), 65535);
        float wx = MP_CurveTable[i];
        if (c < 0.0f) wx = -wx;
        // The window spans three quarters of the texture on each axis. kWinX between 0 and 0.25
        // moves it from one edge to the other; clampCoord() below handles positions beyond that.
        const float tx = ((wx * 0.5f + 0.5f) * 0.75f + a.v[kWinX]) * float(a.tw);
        const float ty = ((wy * 0.5f + 0.5f) * 0.75f + a.v[kWinY]) * float(a.th);
        const int C = MP_GetPixel8BilinearG(clampCoord(tx, a.tw), clampCoord(ty, a.th), a.tw, a.th, a.tex);
        // Equals 1 + kVs * (C / 65535 - 1): full green leaves the pixel unchanged and green 0
        // gives 1 - kVs. A negative kVs therefore brightens, up to 3 at -2, and a kVs above 1 can
        // make the factor negative.
        return a.v[kVs] * float(C) / 65535.0f + 1.0f - a.v[kVs];
    }
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const float f = factor(a, x, y);
        const MP_Float3 o = sourcePixel(s);
        // Written so that NaN fails the first test and becomes 0.
        auto c01 = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
        return MP_Float3{c01(o.x * f), c01(o.y * f), c01(o.z * f)};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        const float f = factor(a, x, y);
        // The factor has no unit, so it is applied directly to the 16-bit codes without going
        // through 0 .. 1.
        for (int c = 0; c < 3; ++c) o[c] = MP_TruncToSample(float(s[c]) * f);
    }
};

void vignetteTableWorker(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    // Keeps the job's range within the 65536 table entries.
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) * (1.0f / 65535.0f), a->power);
}

// ---- flags and motifs ----

enum { kStrength, kKx, kKy };

// Multiply selects both the mapping and the mixing: true scales the picture about its centre by
// kKx and kKy and multiplies it in, false stretches it over the image and blends towards it.
template <bool Multiply>
struct PictureForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        float u, v;
        if constexpr (Multiply) {
            u = ((float(x) / float(a.sizex) - 0.5f) * a.v[kKx] + 0.5f) * float(a.tw);
            v = ((float(y) / float(a.sizey) - 0.5f) * a.v[kKy] + 0.5f) * float(a.th);
        } else {
            u = float(x) * ((1.0f / float(a.sizex)) * 1.0f * float(a.tw));
            v = float(y) * ((1.0f / float(a.sizey)) * 1.0f * float(a.th));
        }
        float t[3];
        MP_GetPixel8BilinearWrapped(wrapCoord(u, a.tw), wrapCoord(v, a.th), a.tw, a.th, a.tex, t);
        const MP_Float3 c = sourcePixel(s);
        const float k = a.v[kStrength];
        // At k = 1 a white texel leaves the pixel unchanged when multiplying, but replaces it with
        // white when mixing.
        if constexpr (Multiply)
            return MP_Float3{(1.0f - k) * c.x + k * t[0] * c.x, (1.0f - k) * c.y + k * t[1] * c.y,
                             (1.0f - k) * c.z + k * t[2] * c.z};
        else
            return MP_Float3{(1.0f - k) * c.x + k * t[0], (1.0f - k) * c.y + k * t[1], (1.0f - k) * c.z + k * t[2]};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

template <bool Multiply>
int pictureEntry(int first, int count, unsigned width, unsigned height, uint16_t* src, uint16_t* dst,
                 MP_Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    TextureRef t;
    // The texture is picked before the size test, so a failed pick is reported even for an empty
    // image.
    if (!pickTexture(params->p[0][0], first, count, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_FLAGS_GEOMETRY_ROW;
    a.v[kStrength] = boundedScalar(params->p[1][0]);
    // Cover without distortion: along the relatively shorter image side only
    // the middle of the picture shows.
    const float ai = float(width) / float(height), at = float(t.width) / float(t.height);
    // An image of 3000 x 2000 with a square picture gives ai = 1.5 and at = 1, hence kKx = 1 and
    // kKy = 0.667: the full width shows, and the height from about 0.167 to 0.833. The stretched
    // form does not read these two values.
    a.v[kKx] = ai >= at ? 1.0f : ai / at;
    a.v[kKy] = ai >= at ? at / ai : 1.0f;
    return runTexturePass<PictureForm<Multiply>>(width, height, src, dst, params, a, KF_LT_FLAGS_LAYER_ROW);
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureFilmframe) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kFrameFirst, 30, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_FILMFRAME_GEOMETRY_ROW;
    a.v[kS] = boundedScalar(params->p[1][0]);
    a.v[kSClamped] = std::clamp(a.v[kS], 0.0f, 1.0f);
    // Set ahead of the pass because stretchX() and stretchY() divide by them while the taps are
    // built.
    a.sizex = int(width);
    a.sizey = int(height);
    AxisTaps taps;
    // Uses the same stretch functions as the untapped branch of mix(), so both sample the same
    // positions.
    taps.build(a, int(width), int(height), false, [&](int x) { return stretchX(a, x); },
               [&](int y) { return stretchY(a, y); });
    return runTexturePass<FilmframeForm>(width, height, source, destination, params, a, KF_LT_FILMFRAME_LAYER_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureProjection) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kObscuraFirst, 6, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_PROJECTION_GEOMETRY_ROW;
    // A slider of 0 .. 1 becomes 0.1 .. 0.9, so neither the image nor the surface vanishes
    // entirely.
    a.v[kB] = boundedScalar(params->p[1][0] * 0.8f + 0.1f);
    const float zoom = boundedScalar(params->p[2][0] * 0.9f + 0.1f);
    // Slider 1 gives zoom 1 and kC = 0; slider 0 gives zoom 0.1 and kC of about 0.684, which
    // enlarges the image. The max() keeps a negative zoom out of the square root.
    a.v[kC] = 1.0f - std::sqrt(std::max(zoom, 0.0f));
    a.v[kTurn] = boundedScalar(params->p[3][0]);
    return runTexturePass<ProjectionForm>(width, height, source, destination, params, a, KF_LT_PROJECTION_LAYER_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureVignette) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(params->p[0][0], kVignetteFirst, 21, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    if (!MP_UI_GetBuffer(size_t(width) * size_t(height) * 6)) return MP_OUTOFMEMORY;
    TextureArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = KF_LT_TEXVIGNETTE_GEOMETRY_ROW;
    // The middle of the slider, 0.5, gives 0 and so no effect; the ends give -2 and 2.
    a.v[kVs] = boundedScalar(params->p[1][0] * 4.0f - 2.0f);
    // Runs against the slider: 1 puts the window at the texture's start, 0 moves it by a quarter,
    // where its three quarters end exactly at the far edge.
    a.v[kWinX] = boundedScalar(1.0f - params->p[3][0]) * 0.25f;
    a.v[kWinY] = boundedScalar(1.0f - params->p[3][1]) * 0.25f;
    a.v[kGamma] = boundedScalar(params->p[2][0] + 1.0f, 1.0e3f);
    // The table worker reads power while factor() reads kGamma; the two must agree or the axes
    // would warp differently.
    a.power = a.v[kGamma];
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Has to come before the pixel pass, which reads the table. The table is shared and not part
    // of the arguments, so it is refilled on every call.
    MP_MT_RunTablePass(vignetteTableWorker, tmpl);
    return runTexturePass<VignetteForm>(width, height, source, destination, params, a, KF_LT_TEXVIGNETTE_LAYER_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelFlags) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::pictureEntry<false>(kf::light::kFlagFirst, 32, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelMotiv) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::pictureEntry<true>(kf::light::kMotivFirst, 10, width, height, source, destination, params);
}

// Differs from MP_calcPixelMotiv just in the range of textures it picks from; both multiply, and
// both use the flag rows for layer and geometry.
KF_OPERATOR_ENTRY(MP_calcPixelHWMotiv) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::pictureEntry<true>(kf::light::kHWMotivFirst, 18, width, height, source, destination, params);
}
