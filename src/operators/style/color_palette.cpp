// Colour palette and colour spectrum: the saturation of every pixel changes
// by the sliders of the colour anchors its hue direction is close to; the
// spectrum also moves the brightness against the saturation change.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_timing.h"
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

inline float powInt(float c, int e) {
    float r = 1.0f;
    for (int i = 0; i < e; ++i) r *= c;
    return r;
}

// Effect colour of one pixel (channels 0..1).
template <bool Spectrum>
MP_Float3 paletteColour(const StyleArgs& a, const UnitAnchors& u, MP_Float3 s) {
    // Hue direction and the weighted closeness to the anchors.
    const float x = s.x + 0.001f, y = s.y + 0.001f, z = s.z + 0.001f;
    const float inv = 1.0f / std::sqrt(x * x + y * y + z * z);
    const float nx = x * inv, ny = y * inv, nz = z * inv;
    float influence = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const float d = std::fabs(nx - u.v[k].x) + std::fabs(ny - u.v[k].y) + std::fabs(nz - u.v[k].z);
        influence += a.anchorWeight[k] * powInt(1.0f - d * 0.3333f, kAnchors[k].exponent);
    }
    // Hue, saturation, value of the source.
    const float M = std::max({s.x, s.y, s.z});
    const float mn = std::min({s.x, s.y, s.z});
    float D = M - mn;
    if (D <= 0.0f) D = 0.001f;
    float H = 0.0f, S = 0.0f, V = 0.0f;
    if (M > 0.0f) {
        S = D / M;
        V = M;
        if (s.x == M)
            H = (s.y - s.z) / D;
        else if (s.y == M)
            H = (s.z - s.x) / D + 2.0f;
        else
            H = (s.x - s.y) / D + 4.0f;
        H *= 60.0f;
        if (H < 0.0f) H += 360.0f;
    }
    float S2 = S + std::sqrt(S) * influence;
    S2 = std::clamp(S2, 0.001f, 1.0f);
    float V2 = V;
    if constexpr (Spectrum) V2 = std::clamp(V + influence * -0.5f, 0.001f, 1.0f);
    // Back to RGB.
    const float h = H / 60.0f;
    const float fl = std::floor(h);
    const int i = int(fl);
    const float f = h - fl;
    const float P = (1.0f - S2) * V2;
    const float Q = (1.0f - f * S2) * V2;
    const float T = (1.0f - (1.0f - f) * S2) * V2;
    switch (i) {
        case 0: return {V2, T, P};
        case 1: return {Q, V2, P};
        case 2: return {P, V2, T};
        case 3: return {P, Q, V2};
        case 4: return {T, P, V2};
        case 5: return {V2, P, Q};
        default: return s;  // a hue that rounded up to exactly 360
    }
}

template <bool Spectrum, bool Full>
void paletteWorker(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const MP_Params* params = job.params;
    const UnitAnchors u = unitAnchors();
    const int w = a.sizex, h = a.sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
            uint16_t* o = a.dest + px * 3;
            if constexpr (Full) {
                const float m =
                    geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, KF_ST_PALETTE_GEOMETRY_ROW, params) : 1.0f;
                const MP_Float3 e = m > 0.0f ? paletteColour<Spectrum>(a, u, s) : s;
                MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, o);
            } else {
                kf::style::storeFast(paletteColour<Spectrum>(a, u, s), o);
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
