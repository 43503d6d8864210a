// Relief-lit texture overlays: a texture read as a relief map lit from a
// chosen direction. Metal (tiled) and Wave (stretched once) shift the image
// by the slopes of channels 0 and 2 and multiply it by a diffuse gain; Metal
// tints by channel 1, Wave by the shifted image's own brightness. Puzzle
// only shades, through a power curve of the cosine between relief and
// light.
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

enum { kKxStructureRelief, kKyStructureRelief, kOxStructureRelief, kOyStructureRelief, kE, kShift, kLx, kLy, kLight2, kSqrtE, kSqrtGain };

// Sets the strength e, the shift per slope unit m * e and the light.
void setRelief(TextureArgs& a, float e, float m, float lx, float ly) {
    a.v[kE] = boundedScalar(e);
    a.v[kShift] = boundedScalar(boundedScalar(m) * a.v[kE]);
    a.v[kLx] = boundedScalar(lx, 1.0e3f);
    a.v[kLy] = boundedScalar(ly, 1.0e3f);
    a.v[kLight2] = a.v[kLx] * a.v[kLx] + a.v[kLy] * a.v[kLy] + 1.0f;
    // A negative strength has no square root: no tint and no highlight.
    a.v[kSqrtE] = a.v[kE] > 0.0f ? std::sqrt(a.v[kE]) : 0.0f;
    a.v[kSqrtGain] = a.v[kE] > 0.0f ? std::sqrt(a.v[kE] / 0.4f) : 0.0f;
}

// Diffuse term of the normal (nx, ny, 1) under the light (lx, ly, 1).
inline float diffuse(const TextureArgs& a, float nx, float ny) {
    const float q = nx * a.v[kLx] + ny * a.v[kLy] + 1.0f;
    return q > 0.0f ? q / std::sqrt((nx * nx + ny * ny + 1.0f) * a.v[kLight2]) : 0.0f;
}

// Wrapped texture position of column x and row y.
inline float texXStructureRelief(const TextureArgs& a, int x) { return wrapCoord(float(x) * a.v[kKxStructureRelief] - a.v[kOxStructureRelief], a.tw); }
inline float texYStructureRelief(const TextureArgs& a, int y) { return wrapCoord(float(y) * a.v[kKyStructureRelief] - a.v[kOyStructureRelief], a.th); }

template <bool Tiled>
struct MetalWave {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t*) {
        float T[3];
        if (a.tapsX) {
            using namespace mp_sampler_detail;
            const Corners c = corners(a.tapsX[x], a.tapsY[y], a.tw);
            T[0] = toFloat(interp<6>(a.tex, c, 0));
            T[1] = toFloat(interp<6>(a.tex, c, 1));
            T[2] = toFloat(interp<6>(a.tex, c, 2));
        } else {
            MP_GetPixel8BilinearWrapped(texXStructureRelief(a, x), texYStructureRelief(a, y), a.tw, a.th, a.tex, T);
        }
        return lit(a, x, y, T);
    }
    // The effect at texture values T.
    static MP_Float3 lit(const TextureArgs& a, int x, int y, const float* T) {
        const float nx = 8.0f - 16.0f * T[0], ny = 8.0f - 16.0f * T[2];
        float P[3];
        sourceBilinear(a, clampCoord(float(x) - nx * a.v[kShift], a.sizex),
                       clampCoord(float(y) + ny * a.v[kShift], a.sizey), P);
        const float D = diffuse(a, nx, ny);
        const float e = a.v[kE];
        // Metal tints by the texture, Wave by the shifted image.
        const float n = Tiled ? 2.0f * T[1] - 1.0f : (P[1] + P[0] + P[2]) * 0.33333f * 2.0f - 1.0f;
        const float t = n * a.v[kSqrtE];
        const float G = Tiled ? 1.0f - e + n * e + D * D * a.v[kSqrtGain] : D * D * a.v[kSqrtGain] + 1.0f - e + n * e;
        return MP_Float3{((1.0f - t) * P[0] + t) * G, ((1.0f - t) * P[1] + t) * G, ((1.0f - t) * P[2] + t) * G};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
    // The texture row mixed once; the same codes as fast().
    static void fastRow(const TextureArgs& a, int y, const uint16_t* s, uint16_t* o) {
        RowTexture3 row;
        if (!row.mix(a, y)) {
            for (int x = 0; x < a.sizex; ++x) fast(a, x, y, s + size_t(x) * 3, o + size_t(x) * 3);
            return;
        }
        for (int x = 0; x < a.sizex; ++x) {
            float T[3];
            row.at(a, x, T);
            writeClamped(lit(a, x, y, T), o + size_t(x) * 3);
        }
    }
};

enum { kPuzzleKx = 0, kPuzzleKy = 1, kPuzzleLx = 6, kPuzzleLy = 7, kPuzzleLight2 = 8 };

struct PuzzleForm {
    static float factor(const TextureArgs& a, int x, int y) {
        float T[3];
        MP_GetPixel8BilinearWrapped(wrapCoord(float(x) * a.v[kPuzzleKx], a.tw),
                                    wrapCoord(float(y) * a.v[kPuzzleKy], a.th), a.tw, a.th, a.tex, T);
        const float s = T[2] - 0.5f, w = T[0] - 0.5f;
        const float q = s * a.v[kPuzzleLy] + w * a.v[kPuzzleLx] + 2.0f;
        float k = q / std::sqrt((s * s + w * w + 4.0f) * a.v[kPuzzleLight2]);
        // Light values beyond 0..1 can turn the cosine negative: the table
        // holds 0..1 only.
        k = k > 0.0f ? (k < 1.0f ? k : 1.0f) : 0.0f;
        return MP_CurveTable[int(k * 65535.0f)];
    }
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const float F = factor(a, x, y);
        const MP_Float3 o = sourcePixel(s);
        return MP_Float3{o.x * F, o.y * F, o.z * F};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        const float F = factor(a, x, y);
        for (int c = 0; c < 3; ++c) {
            const float v = float(s[c]) * F;
            o[c] = v < 65535.0f ? uint16_t(v) : uint16_t(65535);
        }
    }
};

// MP_CurveTable[i] = (i / 65535)^power * 1.2, kept finite.
void puzzleCurveWorker(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) {
        const float v = std::pow(float(i) / 65535.0f, a->power) * 1.2f;
        MP_CurveTable[i] = v < 65535.0f ? v : 65535.0f;
    }
}

bool setupTexture(MP_Params* params, int first, int count, TextureArgs& a) {
    TextureRef t;
    if (!pickTexture(params->p[0][0], first, count, 3, &t)) return false;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    return true;
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureMetal) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureArgs a;
    if (!setupTexture(params, kMetalFirst, 7, a)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    a.geometryRow = KF_LT_METAL_GEOMETRY_ROW;
    // The tiling rule of the displaced overlays: one texture per S / f
    // pixels, a texture corner at the image centre.
    const float S = std::min(float(width), float(height));
    const float k = boundedScalar(params->p[1][0] * 1.5f + 1.0f) / S;
    a.v[kKxStructureRelief] = boundedScalar(float(a.tw) * k);
    a.v[kKyStructureRelief] = boundedScalar(float(a.th) * k);
    a.v[kOxStructureRelief] = boundedScalar(float(width) * 0.5f * float(a.tw) * k);
    a.v[kOyStructureRelief] = boundedScalar(float(height) * 0.5f * float(a.th) * k);
    setRelief(a, params->p[2][0] * 0.4f, params->p[3][0] * 16.0f * params->previewscalingfactor,
              params->p[4][0] - 0.5f, params->p[4][1] - 0.5f);
    AxisTaps taps;
    taps.build(a, int(width), int(height), true, [&](int x) { return texXStructureRelief(a, x); }, [&](int y) { return texYStructureRelief(a, y); });
    return runTexturePass<MetalWave<true>>(width, height, source, destination, params, a, KF_LT_METAL_LAYER_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureWave) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureArgs a;
    if (!setupTexture(params, kWaveFirst, 4, a)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    a.geometryRow = KF_LT_WAVE_GEOMETRY_ROW;
    // Stretched once over the image.
    a.v[kKxStructureRelief] = 1.0f / float(width) * float(a.tw);
    a.v[kKyStructureRelief] = 1.0f / float(height) * float(a.th);
    a.v[kOxStructureRelief] = 0.0f;
    a.v[kOyStructureRelief] = 0.0f;
    setRelief(a, params->p[1][0] * 0.4f, params->p[2][0] * 256.0f * params->previewscalingfactor,
              params->p[3][0] - 0.5f, params->p[3][1] - 0.5f);
    AxisTaps taps;
    taps.build(a, int(width), int(height), true, [&](int x) { return texXStructureRelief(a, x); }, [&](int y) { return texYStructureRelief(a, y); });
    return runTexturePass<MetalWave<false>>(width, height, source, destination, params, a, KF_LT_WAVE_LAYER_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructurePuzzle) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureArgs a;
    if (!setupTexture(params, kPuzzleFirst, kPuzzleCount, a)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    if (!MP_UI_GetBuffer(size_t(width) * size_t(height) * 6)) return MP_OUTOFMEMORY;
    a.geometryRow = KF_LT_WAVE_GEOMETRY_ROW;
    const float f = boundedScalar(params->p[1][0] * 3.0f + 1.0f);
    a.v[kPuzzleKx] = boundedScalar(1.0f / float(width) * f * float(a.tw));
    a.v[kPuzzleKy] = boundedScalar(1.0f / float(height) * f * float(a.th));
    a.v[kPuzzleLx] = boundedScalar(params->p[3][0] - 0.5f, 1.0e3f);
    a.v[kPuzzleLy] = boundedScalar(params->p[3][1] - 0.5f, 1.0e3f);
    a.v[kPuzzleLight2] = a.v[kPuzzleLx] * a.v[kPuzzleLx] + a.v[kPuzzleLy] * a.v[kPuzzleLy] + 1.0f;
    a.power = boundedScalar(params->p[2][0] * 4.0f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(puzzleCurveWorker, tmpl);
    return runTexturePass<PuzzleForm>(width, height, source, destination, params, a, KF_LT_WAVE_LAYER_ROW);
}
