// Colour palette and colour spectrum: the saturation of every pixel changes
// by the sliders of the colour anchors its hue direction is close to; the
// spectrum also moves the brightness against the saturation change.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_timing.h"
#include "core/simd_dispatch.h"
#include "core/sqrt_row.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::StyleArgs;

namespace {

struct Anchor {
    float r, g, b;
    int exponent;
};
// Red, orange, yellow, green, cyan, blue, magenta, rose: the order of the
// sliders p[0][0] .. p[7][0]. A higher exponent narrows the anchor.
constexpr Anchor kAnchors[8] = {
    {1.0f, 0.01f, 0.01f, 4},  {1.0f, 0.5f, 0.01f, 12}, {1.0f, 1.0f, 0.01f, 12}, {0.01f, 1.0f, 0.01f, 3},
    {0.01f, 1.0f, 1.0f, 7},   {0.01f, 0.01f, 1.0f, 2}, {1.0f, 0.01f, 1.0f, 12}, {1.0f, 0.05f, 0.5f, 12},
};

struct UnitAnchors {
    MP_Float3 v[8];
};

UnitAnchors unitAnchors() {
    UnitAnchors u;
    for (int k = 0; k < 8; ++k) {
        float a[3] = {kAnchors[k].r, kAnchors[k].g, kAnchors[k].b};
        u.v[k] = MP_normalize3(a);
    }
    return u;
}

// c to the power E by E multiplications from 1 (E fixed per anchor).
template <int E>
[[gnu::always_inline]] inline float powFixed(float c) {
    float r = 1.0f;
    for (int i = 0; i < E; ++i) r *= c;
    return r;
}
static_assert(kAnchors[0].exponent == 4 && kAnchors[1].exponent == 12 && kAnchors[2].exponent == 12 &&
                  kAnchors[3].exponent == 3 && kAnchors[4].exponent == 7 && kAnchors[5].exponent == 2 &&
                  kAnchors[6].exponent == 12 && kAnchors[7].exponent == 12,
              "the anchor loop below spells the exponents out");

// The effect runs over a row in runs of pixels, each step a loop the
// compiler vectorises (the square roots in their own pass). Every lane
// computes exactly the scalar formula, in the same order and without fused
// multiply-adds, so the result is the same bit for bit.
constexpr int kRun = 128;

struct PaletteRun {
    float r[kRun], g[kRun], b[kRun];  // source colour 0..1
    float len[kRun];                  // |s + 0.001|^2, then its root
    float S[kRun], rootS[kRun], H[kRun], V[kRun], influence[kRun];
    float ox[kRun], oy[kRun], oz[kRun];  // effect colour
};

// Source colour and the squared length of its hue direction.
KF_SIMD_CLONES void paletteLoad(const uint16_t* __restrict c, int n, PaletteRun* __restrict run) {
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int i = 0; i < n; ++i) {
        const float sx = float(c[3 * i]) * k, sy = float(c[3 * i + 1]) * k, sz = float(c[3 * i + 2]) * k;
        run->r[i] = sx;
        run->g[i] = sy;
        run->b[i] = sz;
        const float x = sx + 0.001f, y = sy + 0.001f, z = sz + 0.001f;
        run->len[i] = x * x + y * y + z * z;
    }
}

// Weighted closeness to the anchors, and hue, saturation and value of the
// source (all 0 for black). rootS receives S for the root pass.
KF_SIMD_CLONES_NO_TRAPS void paletteHsv(int n, const UnitAnchors& u, const float* weight, PaletteRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        const float sx = run->r[i], sy = run->g[i], sz = run->b[i];
        const float x = sx + 0.001f, y = sy + 0.001f, z = sz + 0.001f;
        const float inv = 1.0f / run->len[i];
        const float nx = x * inv, ny = y * inv, nz = z * inv;
        float influence = 0.0f;
        const auto closeness = [&](int k) __attribute__((always_inline)) {
            const float d = __builtin_fabsf(nx - u.v[k].x) + __builtin_fabsf(ny - u.v[k].y) + __builtin_fabsf(nz - u.v[k].z);
            return 1.0f - d * 0.3333f;
        };
        influence += weight[0] * powFixed<4>(closeness(0));
        influence += weight[1] * powFixed<12>(closeness(1));
        influence += weight[2] * powFixed<12>(closeness(2));
        influence += weight[3] * powFixed<3>(closeness(3));
        influence += weight[4] * powFixed<7>(closeness(4));
        influence += weight[5] * powFixed<2>(closeness(5));
        influence += weight[6] * powFixed<12>(closeness(6));
        influence += weight[7] * powFixed<12>(closeness(7));
        run->influence[i] = influence;
        // std::max / std::min of the three, spelled out (the vectorised clone
        // does not inline the library templates).
        const float M1 = sx < sy ? sy : sx;
        const float M = M1 < sz ? sz : M1;
        const float mn1 = sy < sx ? sy : sx;
        const float mn = sz < mn1 ? sz : mn1;
        float D = M - mn;
        D = D <= 0.0f ? 0.001f : D;
        const bool xm = sx == M, ym = sy == M;
        const float t = (xm ? sy - sz : (ym ? sz - sx : sx - sy)) / D;
        float H = xm ? t : t + (ym ? 2.0f : 4.0f);
        H *= 60.0f;
        H = H < 0.0f ? H + 360.0f : H;
        const bool lit = M > 0.0f;
        const float S = lit ? D / M : 0.0f;
        run->S[i] = S;
        run->rootS[i] = S;
        run->H[i] = lit ? H : 0.0f;
        run->V[i] = lit ? M : 0.0f;
    }
}

// Saturation moved by the influence (the spectrum also moves the value
// against it), back to RGB. The hue is 0..360, so its sector is the
// truncation of H / 60; a hue that rounded up to exactly 360 keeps the
// source colour.
template <bool Spectrum>
KF_SIMD_CLONES_NO_TRAPS void paletteRgb(int n, PaletteRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        const float S = run->S[i], V = run->V[i], influence = run->influence[i];
        float S2 = S + run->rootS[i] * influence;
        S2 = S2 < 0.001f ? 0.001f : (1.0f < S2 ? 1.0f : S2);
        float V2 = V;
        if constexpr (Spectrum) {
            const float v = V + influence * -0.5f;
            V2 = v < 0.001f ? 0.001f : (1.0f < v ? 1.0f : v);
        }
        const float h = run->H[i] / 60.0f;
        const int sector = int(h);
        const float f = h - float(sector);
        const float P = (1.0f - S2) * V2;
        const float Q = (1.0f - f * S2) * V2;
        const float T = (1.0f - (1.0f - f) * S2) * V2;
        float ox = run->r[i], oy = run->g[i], oz = run->b[i];
        // One select per sector rather than a chain (a chain becomes a
        // switch, which does not vectorise).
        const bool s0 = sector == 0, s1 = sector == 1, s2 = sector == 2;
        const bool s3 = sector == 3, s4 = sector == 4, s5 = sector == 5;
        ox = s0 | s5 ? V2 : ox;
        ox = s1 ? Q : ox;
        ox = s2 | s3 ? P : ox;
        ox = s4 ? T : ox;
        oy = s1 | s2 ? V2 : oy;
        oy = s0 ? T : oy;
        oy = s3 ? Q : oy;
        oy = s4 | s5 ? P : oy;
        oz = s3 | s4 ? V2 : oz;
        oz = s0 | s1 ? P : oz;
        oz = s2 ? T : oz;
        oz = s5 ? Q : oz;
        run->ox[i] = ox;
        run->oy[i] = oy;
        run->oz[i] = oz;
    }
}

// The fast worker's output of the run (kf::style::storeFast per pixel).
KF_SIMD_CLONES_NO_TRAPS void paletteStore(int n, const PaletteRun* __restrict run, uint16_t* __restrict out) {
    for (int i = 0; i < n; ++i) {
        const float r = run->ox[i], g = run->oy[i], b = run->oz[i];
        out[3 * i] = uint16_t(int((r > 0.0f ? r : 0.0f) / MP_SAMPLE_TO_FLOAT));
        out[3 * i + 1] = uint16_t(int((g > 0.0f ? g : 0.0f) / MP_SAMPLE_TO_FLOAT));
        out[3 * i + 2] = uint16_t(int((b > 0.0f ? b : 0.0f) / MP_SAMPLE_TO_FLOAT));
    }
}

template <bool Spectrum, bool Full>
void paletteWorker(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const MP_Params* params = job.params;
    const UnitAnchors u = unitAnchors();
    const int w = a.sizex, h = a.sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    PaletteRun run;
    for (int y = job.y0; y < job.y1; ++y)
        for (int first = 0; first < w; first += kRun) {
            const int n = std::min(kRun, w - first);
            const size_t px = size_t(y) * size_t(w) + size_t(first);
            paletteLoad(a.source + px * 3, n, &run);
            kf::core::sqrtRow(run.len, size_t(n));
            paletteHsv(n, u, a.anchorWeight, &run);
            kf::core::sqrtRow(run.rootS, size_t(n));
            paletteRgb<Spectrum>(n, &run);
            if constexpr (!Full) {
                paletteStore(n, &run, a.dest + px * 3);
            } else {
                for (int i = 0; i < n; ++i) {
                    const int x = first + i;
                    uint16_t* o = a.dest + (px + size_t(i)) * 3;
                    const MP_Float3 s{run.r[i], run.g[i], run.b[i]};
                    const float m =
                        geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, KF_ST_PALETTE_GEOMETRY_ROW, params) : 1.0f;
                    const MP_Float3 e = m > 0.0f ? MP_Float3{run.ox[i], run.oy[i], run.oz[i]} : s;
                    MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, o);
                }
            }
        }
}

int runPalette(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination, MP_Params* params,
               MP_TaskFunc fast, MP_TaskFunc full) {
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_PALETTE_LAYER_ROW);
    StyleArgs a;
    for (int k = 0; k < 8; ++k) a.anchorWeight[k] = kf::style::slider(params, k, 0) * 2.0f - 1.0f;
    MP_calcGeometryPrepare(w, h, KF_ST_PALETTE_GEOMETRY_ROW, params);
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const bool useFull = kf::style::useFullWorker(params, KF_ST_PALETTE_LAYER_ROW);
    MP_RunBlockPass(useFull ? full : fast, tmpl, w, h, 4);
    return MP_SUCCESS;
}

}  // namespace

void MP_MT_ApplyColorPalette(TaskFuncParams job) { paletteWorker<false, false>(job); }
void MP_MT_ComposeColorPalette(TaskFuncParams job) { paletteWorker<false, true>(job); }
void MP_MT_ApplyColorSpectrum(TaskFuncParams job) { paletteWorker<true, false>(job); }
void MP_MT_ComposeColorSpectrum(TaskFuncParams job) { paletteWorker<true, true>(job); }

KF_OPERATOR_ENTRY(MP_calcPixelColorPalette) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runPalette(width, height, source, destination, params, MP_MT_ApplyColorPalette, MP_MT_ComposeColorPalette);
}

KF_OPERATOR_ENTRY(MP_calcPixelColorSpectrum) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runPalette(width, height, source, destination, params, MP_MT_ApplyColorSpectrum,
                      MP_MT_ComposeColorSpectrum);
}
