// Light and shadow operators, split by the luminance of each pixel.
//   LightShadow       caps the highlights, clips below a floor to black, then
//                     bends highlights and shadows by two power curves, each
//                     weighted by the pixel's brightness (measured against a
//                     blurred base image while the core's pre-pass flags are
//                     set)
//   ColorLightShadow  changes only the saturation of highlights and shadows:
//                     a log-power curve per channel, rescaled to keep the
//                     channel sum
// Both: table pass, band plan with a full and a fast worker, progress every
// eighth band.
#include <cmath>

#include "core/safe_convert.h"
#include "core/mp_settings.h"
#include "core/simd_dispatch.h"
#include "core/optables.h"  // MP_calcBlurredBase, MP_GradationTable, MP_PowerCurveTable
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/heap_block.h"

namespace kf::color {

namespace {

constexpr int kProgressPeriodLightShadow = 8;

inline int tableIndex(float c) { return MP_TruncToInt(c * 65535.0f) & 0xFFFF; }

// ---- light and shadow ----
// Tables: tableA = highlights x^(a*a), tableB = shadows (x*0.999 + 0.001)^b;
// the record's a and k hold the two exponents.
void lightShadowTables(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i) {
        const float x = float(i) * KF_CO_LEVEL;
        a->tableA[i] = clamp01(std::pow(x, a->a));
        a->tableB[i] = clamp01(std::pow(x * 0.999f + 0.001f, a->k));
    }
}

inline MP_Float3 lightShadowEffect(const ColorArgs& a, const MP_Params& p, MP_Float3 c, size_t pixel) {
    float L;
    if (a.prePass) {
        const uint16_t* b = a.base + pixel * 3;
        L = (float(b[0]) * c.x + float(b[1]) * c.y + float(b[2]) * c.z) / 32767.0f;
    } else {
        L = p.lumr * c.x + p.lumg * c.y + p.lumb * c.z;
    }
    float ch[3] = {c.x, c.y, c.z};
    if (L > a.hi) {
        const float s = a.hi / L;
        for (float& v : ch) v *= s;
    }
    if (a.lo > L)
        for (float& v : ch) v = 0.0f;
    const float l2 = L * L;
    const float w = (1.0f - L) * 0.5f;
    for (float& v : ch) {
        v = l2 * a.tableA[tableIndex(v)] + (1.0f - l2) * v;
        v = w * a.tableB[tableIndex(v)] + (1.0f - w) * v;
    }
    return {ch[0], ch[1], ch[2]};
}

// The fast worker runs a row in runs of kRun pixels: the arithmetic in
// widened loops, the table reads (which do not widen) as plain loops between
// them. Same operations in the same order as lightShadowEffect.
constexpr int kRunLightShadow = 128;

struct LightShadowRun {
    float v[3][kRunLightShadow];  // channels, then the results of each curve step
    float l2[kRunLightShadow], w[kRunLightShadow];
    float t[3][kRunLightShadow];  // table values of the current step
    int idx[3][kRunLightShadow];  // their indices
};

// tableIndex without the branches of MP_TruncToInt (same value for every
// input: NaN and anything below the int range give 0, anything above 0xFFFF).
KF_PIXEL_INLINE int tableIndexSelect(float c) {
    const float s = c * 65535.0f;
    const int t = int(s >= -2147483648.0f && s < 2147483520.0f ? s : 0.0f);
    return s >= 2147483520.0f ? 0xFFFF : (t & 0xFFFF);
}

KF_SIMD_CLONES_NO_TRAPS void lightShadowPrepare(int n, const uint16_t* __restrict src, const uint16_t* __restrict base,
                                                float lumr, float lumg, float lumb, float hi, float lo,
                                                LightShadowRun* __restrict run) {
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int i = 0; i < n; ++i) {
        float r = float(src[3 * i]) * k, g = float(src[3 * i + 1]) * k, b = float(src[3 * i + 2]) * k;
        const float L = base ? (float(base[3 * i]) * r + float(base[3 * i + 1]) * g + float(base[3 * i + 2]) * b) /
                                   32767.0f
                             : lumr * r + lumg * g + lumb * b;
        const bool cap = L > hi;
        const float s = hi / L;
        r = cap ? r * s : r;
        g = cap ? g * s : g;
        b = cap ? b * s : b;
        const bool black = lo > L;
        r = black ? 0.0f : r;
        g = black ? 0.0f : g;
        b = black ? 0.0f : b;
        run->v[0][i] = r;
        run->v[1][i] = g;
        run->v[2][i] = b;
        run->l2[i] = L * L;
        run->w[i] = (1.0f - L) * 0.5f;
        run->idx[0][i] = tableIndexSelect(r);
        run->idx[1][i] = tableIndexSelect(g);
        run->idx[2][i] = tableIndexSelect(b);
    }
}

void lightShadowGather(int n, const float* table, LightShadowRun* run) {
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i) run->t[c][i] = table[run->idx[c][i]];
}

// v = l2 * tableA + (1 - l2) * v, and the indices of the shadow table.
KF_SIMD_CLONES_NO_TRAPS void lightShadowHighlights(int n, LightShadowRun* __restrict run) {
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < n; ++i) {
            const float l2 = run->l2[i];
            const float v = l2 * run->t[c][i] + (1.0f - l2) * run->v[c][i];
            run->v[c][i] = v;
            run->idx[c][i] = tableIndexSelect(v);
        }
}

// v = w * tableB + (1 - w) * v, written as levels.
KF_SIMD_CLONES_NO_TRAPS void lightShadowStore(int n, const LightShadowRun* __restrict run, uint16_t* __restrict out) {
    for (int i = 0; i < n; ++i) {
        const float w = run->w[i];
        out[3 * i] = toLevel(w * run->t[0][i] + (1.0f - w) * run->v[0][i]);
        out[3 * i + 1] = toLevel(w * run->t[1][i] + (1.0f - w) * run->v[1][i]);
        out[3 * i + 2] = toLevel(w * run->t[2][i] + (1.0f - w) * run->v[2][i]);
    }
}

void lightShadowFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const MP_Params& p = *job.params;
    const int w = a->sizex;
    LightShadowRun run;
    for (int y = job.y0; y < job.y1; ++y)
        for (int first = 0; first < w; first += kRunLightShadow) {
            const int n = std::min(kRunLightShadow, w - first);
            const size_t px = (size_t(y) * size_t(w) + size_t(first)) * 3;
            lightShadowPrepare(n, a->source + px, a->prePass ? a->base + px : nullptr, p.lumr, p.lumg, p.lumb, a->hi,
                               a->lo, &run);
            lightShadowGather(n, a->tableA, &run);
            lightShadowHighlights(n, &run);
            lightShadowGather(n, a->tableB, &run);
            lightShadowStore(n, &run, a->dest + px);
        }
}

void lightShadowFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const uint16_t* src0 = a->source;
    fullRows(job, [&](MP_Float3 o, const uint16_t* px) {
        return lightShadowEffect(*a, *job.params, o, size_t(px - src0) / 3);
    });
}

// ---- colour light and shadow ----
float colorCurveExponent(float p) {
    const float h = p * 0.99f + 0.01f;
    return h < 0.5f ? h * 0.25f * 10.0f : (h - 0.375f) * 10.0f;
}

// tableA = highlight curve (log2(1 + x))^e1, tableB = shadow curve with e2
// (the record's a and k).
void colorLightShadowTables(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const float ln2 = std::log(2.0f);
    const float na = std::pow(ln2, a->a);
    const float nb = std::pow(ln2, a->k);
    for (int i = job.y0; i < job.y1; ++i) {
        const float l = std::log(1.0f + float(i) * KF_CO_LEVEL);
        a->tableA[i] = std::pow(l, a->a) / na;
        a->tableB[i] = std::pow(l, a->k) / nb;
    }
}

inline MP_Float3 colorLightShadowEffect(const ColorArgs& a, const int32_t w14[3], const uint16_t* px) {
    const int32_t m = (w14[0] * int32_t(px[0]) + w14[1] * int32_t(px[1]) + w14[2] * int32_t(px[2])) >> 14;
    const float L = float(m) * KF_CO_LEVEL;
    float w;
    const float* t;
    if (m < 32767) {
        w = (0.5f - L) * 2.0f;
        t = a.tableB;
    } else {
        w = (L - 0.5f) * 2.0f;
        t = a.tableA;
    }
    const float c[3] = {float(px[0]) * KF_CO_LEVEL, float(px[1]) * KF_CO_LEVEL, float(px[2]) * KF_CO_LEVEL};
    const float tv[3] = {t[px[0]], t[px[1]], t[px[2]]};
    const float denominator = tv[0] + tv[1] + tv[2];
    const float k = denominator > 0.0f ? (c[0] + c[1] + c[2]) / denominator : 1.0f;
    return {(1.0f - w) * c[0] + tv[0] * k * w, (1.0f - w) * c[1] + tv[1] * k * w, (1.0f - w) * c[2] + tv[2] * k * w};
}

// Fast worker in runs as above: the luminance (which picks the table) and
// the colour step widened, the table reads a plain loop.
struct ColorLightShadowRun {
    int m[kRunLightShadow];
    float c[3][kRunLightShadow];  // source colour (read here so that the pass may run in place)
    float t[3][kRunLightShadow];
};

KF_SIMD_CLONES_NO_TRAPS void colorLightShadowLuminance(int n, const uint16_t* __restrict src, int32_t w0, int32_t w1,
                                                       int32_t w2, ColorLightShadowRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        run->m[i] = (w0 * int32_t(src[3 * i]) + w1 * int32_t(src[3 * i + 1]) + w2 * int32_t(src[3 * i + 2])) >> 14;
        run->c[0][i] = float(src[3 * i]) * KF_CO_LEVEL;
        run->c[1][i] = float(src[3 * i + 1]) * KF_CO_LEVEL;
        run->c[2][i] = float(src[3 * i + 2]) * KF_CO_LEVEL;
    }
}

KF_SIMD_CLONES_NO_TRAPS void colorLightShadowStore(int n, const ColorLightShadowRun* __restrict run,
                                                   uint16_t* __restrict out) {
    for (int i = 0; i < n; ++i) {
        const int m = run->m[i];
        const float L = float(m) * KF_CO_LEVEL;
        const float w = m < 32767 ? (0.5f - L) * 2.0f : (L - 0.5f) * 2.0f;
        const float c0 = run->c[0][i], c1 = run->c[1][i], c2 = run->c[2][i];
        const float t0 = run->t[0][i], t1 = run->t[1][i], t2 = run->t[2][i];
        const float denominator = t0 + t1 + t2;
        const float k = denominator > 0.0f ? (c0 + c1 + c2) / denominator : 1.0f;
        out[3 * i] = toLevel((1.0f - w) * c0 + t0 * k * w);
        out[3 * i + 1] = toLevel((1.0f - w) * c1 + t1 * k * w);
        out[3 * i + 2] = toLevel((1.0f - w) * c2 + t2 * k * w);
    }
}

void colorLightShadowFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    int32_t w14[3];
    MP_LuminanceWeights14(job.params, &w14[0], &w14[1], &w14[2]);
    const int w = a->sizex;
    ColorLightShadowRun run;
    for (int y = job.y0; y < job.y1; ++y)
        for (int first = 0; first < w; first += kRunLightShadow) {
            const int n = std::min(kRunLightShadow, w - first);
            const size_t px = (size_t(y) * size_t(w) + size_t(first)) * 3;
            const uint16_t* src = a->source + px;
            colorLightShadowLuminance(n, src, w14[0], w14[1], w14[2], &run);
            for (int i = 0; i < n; ++i) {
                const float* t = run.m[i] < 32767 ? a->tableB : a->tableA;
                for (int c = 0; c < 3; ++c) run.t[c][i] = t[src[3 * i + c]];
            }
            colorLightShadowStore(n, &run, a->dest + px);
        }
}

void colorLightShadowFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    int32_t w14[3];
    MP_LuminanceWeights14(job.params, &w14[0], &w14[1], &w14[2]);
    fullRows(job, [&](MP_Float3, const uint16_t* px) { return colorLightShadowEffect(*a, w14, px); });
}

}  // namespace

}  // namespace kf::color

using namespace kf::color;

// p[0][0] highlight ceiling (0.5 + p / 2), p[1][0] black floor (p / 2),
// p[2][0] highlight curve, p[3][0] shadow curve; layer row 4, geometry row 5.
// MP_OUTOFMEMORY (destination untouched) when the base image the pre-pass
// flags ask for cannot be had or built.
KF_OPERATOR_ENTRY(MP_calcPixelLightShadow) {
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    a.prePass = MP_UI_GetPrePassFlags() > 0;
    kf::operators::HeapBlocks heap;
    // The base image is needed only while the pre-pass flags are set.
    if (a.prePass) {
        auto* base = static_cast<uint16_t*>(heap.get(size_t(width) * size_t(height) * 6));
        if (!base) return MP_OUTOFMEMORY;
        if (MP_calcBlurredBase(0.25f, source, base, w, h, bytesPerPixelIn, bytesPerPixelOut) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
        a.base = base;
    }
    a.tableA = static_cast<float*>(heap.get(65536 * sizeof(float)));
    a.tableB = static_cast<float*>(heap.get(65536 * sizeof(float)));
    if (!a.tableA || !a.tableB) return MP_OUTOFMEMORY;

    MP_calcGeometryPrepare(w, h, KF_CO_LIGHTSHADOW_GEOMETRY_ROW, params);
    a.hi = params->p[0][0] * 0.5f + 0.5f;
    a.lo = params->p[1][0] * 0.5f;
    const float ah = (1.0f - params->p[2][0]) * 1.9f + 0.05f;
    a.a = ah * ah;
    a.k = (1.0f - params->p[3][0]) * 1.9f + 0.05f;
    runTablePass(lightShadowTables, a, params);

    return runImagePass(a, params, w, h, source, destination, KF_CO_LIGHTSHADOW_GEOMETRY_ROW,
                        KF_CO_LIGHTSHADOW_LAYER_ROW, kProgressPeriodLightShadow, lightShadowFastRows, lightShadowFullRows);
}

// p[0][0] highlight colour curve, p[1][0] shadow colour curve; layer row 2,
// geometry row 3. Always succeeds (the two curve tables are the run's own;
// MP_OUTOFMEMORY only when even they cannot be had).
KF_OPERATOR_ENTRY(MP_calcPixelColorLightShadow) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ColorArgs a;
    kf::operators::HeapBlocks heap;
    a.tableA = static_cast<float*>(heap.get(65536 * sizeof(float)));
    a.tableB = static_cast<float*>(heap.get(65536 * sizeof(float)));
    if (!a.tableA || !a.tableB) return MP_OUTOFMEMORY;
    a.a = colorCurveExponent(params->p[0][0]);
    a.k = colorCurveExponent(params->p[1][0]);
    MP_calcGeometryPrepare(w, h, KF_CO_COLORLS_GEOMETRY_ROW, params);
    runTablePass(colorLightShadowTables, a, params);

    return runImagePass(a, params, w, h, source, destination, KF_CO_COLORLS_GEOMETRY_ROW,
                        KF_CO_COLORLS_LAYER_ROW, kProgressPeriodLightShadow, colorLightShadowFastRows, colorLightShadowFullRows);
}
