// Radial resampling: lens correction (barrel and pincushion distortion about
// a movable centre, with a zoom that grows with the strength) and chromatic
// move (each colour channel magnified by its own amount, so that colour
// fringes grow towards the edges). Every output pixel is fetched from its
// mapped source position with the core's integer bilinear sampler (14-bit
// weights); the result is built in the core's scratch image and copied at
// the end, so both run in place.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/samplers.h"
#include "core/simd_dispatch.h"
#include "core/sqrt_row.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/run_taps.h"

namespace kf::color {

namespace {

struct LensArgs : ColorArgs {
    float p = 0.5f;        // lens: p[0][0]
    float strength = 0.0f; // lens: k; chromatic: base a
    float offset[3] = {0, 0, 0};  // chromatic: channel offsets
    float cx = 0.5f, cy = 0.5f;
};

// Distances from the centre in units of the shorter side, and the image
// centre the mapping scales about.
struct Radial {
    float W, H, M, halfW, halfH;
    explicit Radial(const ColorArgs& a)
        : W(float(a.sizex)), H(float(a.sizey)), M(std::min(W, H)), halfW(W * 0.5f), halfH(H * 0.5f) {}
    float dx(int x, float cx) const { return (float(x) / W - cx) * W / M; }
    float dy(int y, float cy) const { return (float(y) / H - cy) * H / M; }
};

// Worker over the job's rows: sample(x, y, v) writes the three channel
// values 0..65535 of output pixel (x, y). Full: geometry weight first (weight
// 0 or less keeps the source, also where the position is outside), then the
// frame's layer step on value / 65535; fast: the values as they are.
template <bool Full, class Sample>
void resampleRows(const TaskFuncParams& job, Sample&& sample) {
    const auto* a = static_cast<const LensArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a->sizex, h = a->sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t base = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a->source + base;
        uint16_t* out = a->dest + base;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x) * 3;
            int v[3];
            if (!Full) {
                sample(x, y, v);
                out[i] = uint16_t(v[0]);
                out[i + 1] = uint16_t(v[1]);
                out[i + 2] = uint16_t(v[2]);
                continue;
            }
            const MP_Float3 s = readPixel(src + i);
            const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a->geometryRow, params) : 1.0f;
            MP_Float3 e = s;
            if (u > 0.0f) {
                sample(x, y, v);
                e = {float(v[0]) * MP_SAMPLE_TO_FLOAT, float(v[1]) * MP_SAMPLE_TO_FLOAT,
                     float(v[2]) * MP_SAMPLE_TO_FLOAT};
            }
            MP_FinalLayerStep(s, e, u, a->blendtype, a->opacity, out + i);
        }
    }
}

template <bool Full>
void lensRows(TaskFuncParams job) {
    const auto* a = static_cast<const LensArgs*>(job.args);
    const Radial r(*a);
    const float d = std::fabs(a->p - 0.5f) * 2.0f;
    const float lambda = 10.0f - a->strength;
    const float z0 = 1.0f / (1.0f + 0.4f * d * d * d * d);
    const float z = a->p > 0.5f ? 1.0f / z0 : z0;
    const int sigma = a->p > 0.5f ? 1 : (a->p < 0.5f ? -1 : 0);
    const float lastX = r.W - 1.0f, lastY = r.H - 1.0f;
    resampleRows<Full>(job, [&](int x, int y, int* v) {
        const float dx = r.dx(x, a->cx), dy = r.dy(y, a->cy);
        float g = 1.0f;
        if (sigma != 0) {
            const float rho = std::sqrt(dx * dx + dy * dy + lambda * lambda);
            g = sigma > 0 ? lambda / rho : rho / lambda;
        }
        const float sx = (float(x) - r.halfW) * g * z + r.halfW;
        const float sy = (float(y) - r.halfH) * g * z + r.halfH;
        if (sx >= 0.0f && sx <= lastX && sy >= 0.0f && sy <= lastY) {
            MP_GetPixel16BilinearInt(sx, sy, a->sizex, a->sizey, a->source, &v[0], &v[1], &v[2]);
        } else {
            v[0] = v[1] = v[2] = 0;
        }
    });
}

// Chromatic move in runs of a row: the per-pixel arithmetic of the radial
// scale g = E / sqrt(E^2 + d^2) and of the source positions runs as
// vectorised loops over the run, the square roots in their own pass; only
// the bilinear fetch stays per pixel. Every lane computes exactly what the
// per-pixel formula did (no fused multiply-adds), so the result is the same
// bit for bit.
constexpr int kRunLens = kf::color::kTapRun;

using kf::color::RunTaps;

// E^2 + d^2 of the run's pixels for the three channels (t holds three
// blocks of kRun), d measured in units of the shorter side M.
KF_SIMD_CLONES void chromaticSquares(int first, int n, float W, float M, float cx, float dy, const float* E,
                                     float* t) {
    const float dy2 = dy * dy;
    const float e0 = E[0] * E[0], e1 = E[1] * E[1], e2 = E[2] * E[2];
    for (int i = 0; i < n; ++i) {
        const float dx = (float(first + i) / W - cx) * W / M;
        const float d2 = dx * dx + dy2;
        t[i] = e0 + d2;
        t[kRunLens + i] = e1 + d2;
        t[2 * kRunLens + i] = e2 + d2;
    }
}

// Source position of each pixel of the run for one channel (root holds
// sqrt(E^2 + d^2)) and its bilinear taps. Inside means the truncated
// position is a pixel; there the taps are those of the clamped sampler
// (a position of at least 0 truncates to its floor). Outside, the taps are
// those of position `park` (the caller passes 0; as an argument rather than
// a constant it keeps the conversions unconditional, so the loop
// vectorises) and are not used.
KF_SIMD_CLONES void chromaticTaps(int first, int n, float fy, float E, const float* __restrict root, float halfW,
                                  float halfH, int w, int h, float park, RunTaps* __restrict taps) {
    const float W = float(w), H = float(h);
    const int lastX = w - 1, lastY = h - 1;
    for (int i = 0; i < n; ++i) {
        const float g = E / root[i];
        const float sx = (float(first + i) - halfW) * g + halfW;
        const float sy = (fy - halfH) * g + halfH;
        kf::color::setRunTap(taps, i, sx, sy, W, H, park, lastX, lastY);
    }
}

// Channel c of pixel i of the run, 0 outside the image.
inline int fetchChannel(const RunTaps& t, int i, const uint16_t* image, int width, int c) {
    if (!t.inside[i]) return 0;
    const mp_sampler_detail::Taps tx{t.x0[i], t.x1[i], t.fx[i]};
    const mp_sampler_detail::Taps ty{t.y0[i], t.y1[i], t.fy[i]};
    return mp_sampler_detail::interp<14>(image, mp_sampler_detail::corners(tx, ty, width), c);
}

template <bool Full>
void chromaticRows(TaskFuncParams job) {
    const auto* a = static_cast<const LensArgs*>(job.args);
    const MP_Params* params = job.params;
    const Radial r(*a);
    const int w = a->sizex, h = a->sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    float E[3];
    for (int c = 0; c < 3; ++c) E[c] = a->offset[c] + 10.0f - a->strength;
    alignas(32) float t[3 * kRunLens];
    RunTaps taps[3];
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t base = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a->source + base;
        uint16_t* out = a->dest + base;
        const float dy = r.dy(y, a->cy);
        for (int first = 0; first < w; first += kRunLens) {
            const int n = std::min(kRunLens, w - first);
            chromaticSquares(first, n, r.W, r.M, a->cx, dy, E, t);
            for (int c = 0; c < 3; ++c) {
                kf::core::sqrtRow(t + c * kRunLens, size_t(n));
                chromaticTaps(first, n, float(y), E[c], t + c * kRunLens, r.halfW, r.halfH, w, h, 0.0f, &taps[c]);
            }
            for (int i = 0; i < n; ++i) {
                const size_t o = size_t(first + i) * 3;
                int v[3];
                if (!Full) {
                    for (int c = 0; c < 3; ++c) out[o + c] = uint16_t(fetchChannel(taps[c], i, a->source, w, c));
                    continue;
                }
                const int x = first + i;
                const MP_Float3 s = readPixel(src + o);
                const float u = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a->geometryRow, params) : 1.0f;
                MP_Float3 e = s;
                if (u > 0.0f) {
                    for (int c = 0; c < 3; ++c) v[c] = fetchChannel(taps[c], i, a->source, w, c);
                    e = {float(v[0]) * MP_SAMPLE_TO_FLOAT, float(v[1]) * MP_SAMPLE_TO_FLOAT,
                         float(v[2]) * MP_SAMPLE_TO_FLOAT};
                }
                MP_FinalLayerStep(s, e, u, a->blendtype, a->opacity, out + o);
            }
        }
    }
}

int runResample(LensArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
                uint16_t* destination, int layerRow, int geometryRow, MP_TaskFunc fast, MP_TaskFunc full) {
    const size_t bytes = size_t(width) * size_t(height) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(int(width), int(height), geometryRow, params);
    runImagePass(a, params, int(width), int(height), source, scratch, geometryRow, layerRow, 8, fast, full);
    MP_CopyFrameResult(destination, scratch, bytes);
    return MP_SUCCESS;
}

inline float signOf(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

}  // namespace
}  // namespace kf::color

using namespace kf::color;

// p[0][0] distortion (0.5 none), p[1][0..1] distortion centre; layer row 2,
// geometry row 3. -1 when the scratch image cannot be had.
KF_OPERATOR_ENTRY(MP_calcPixelLensCorrection) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    LensArgs a;
    a.p = params->p[0][0];
    const float dp = a.p - 0.5f;
    const float u = 0.5f + signOf(dp) * std::pow(std::fabs(dp) * 2.0f, 0.5f) * 0.5f;
    a.strength = 9.5f * std::pow(std::fabs(u - 0.5f) * 2.0f, 0.25f);
    a.cx = params->p[1][0];
    a.cy = params->p[1][1];
    return runResample(a, params, width, height, source, destination, KF_CO_LENS_LAYER_ROW, KF_CO_LENS_GEOMETRY_ROW,
                       lensRows<false>, lensRows<true>);
}

// p[0][0] strength, p[1..3][0] red, green and blue offsets, p[4][0..1]
// centre; layer row 5, geometry row 6. -1 when the scratch image cannot be
// had.
KF_OPERATOR_ENTRY(MP_calcPixelChromaticMove) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    LensArgs a;
    const float c = std::pow(params->p[0][0] + 0.001f, 0.125f);
    a.strength = 8.0f * c;
    for (int k = 0; k < 3; ++k) a.offset[k] = 0.25f * params->p[1 + k][0] / c;
    a.cx = params->p[4][0];
    a.cy = params->p[4][1];
    return runResample(a, params, width, height, source, destination, KF_CO_CHROMATIC_LAYER_ROW,
                       KF_CO_CHROMATIC_GEOMETRY_ROW, chromaticRows<false>, chromaticRows<true>);
}
