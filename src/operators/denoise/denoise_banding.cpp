// Banding denoise: an edge-preserving (bilateral) mean of the neighbourhood,
// blended back towards the pixel by a local detail measure, so that only the
// flat steps of coarse quantisation are smoothed while texture and edges
// keep their input pixels.
//
// Per pixel, over the neighbourhood walk: w = 1 / (|L0 - P| / 65535 + 0.01) *
// K(kx, ky) with K the Gaussian exp(-(kx^2 + ky^2) / 2k^2); D = the weighted
// mean |L0 - P|; t = min(1, 32 D / 65535)^(1.45 strength + 0.05); m = the
// weighted mean colour; r = (t c0 + (1 - t) m) v + (1 - v) c0 with v the
// gradation at the pixel's luminance. All weights and powers are tables.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/simd_dispatch.h"
#include "core/optables.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"

void MP_MT_CalcBandingTables(TaskFuncParams job);
void MP_MT_DeNoiseBandingPixels(TaskFuncParams job);
void MP_MT_DeNoiseBandingPixelsFast(TaskFuncParams job);

namespace {

constexpr int kLayerRow = KF_DN_WALK_LAYER_ROW;
constexpr int kGeometryRow = KF_DN_WALK_GEOMETRY_ROW;
constexpr int kSplineRow = KF_DN_WALK_SPLINE_ROW;

// c of the range weight 1 / (|L0 - P| / 65535 + c).
constexpr float kBandingDivisorOffset = 0.01f;

struct Sums {
    float w = 0.0f, d = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
};

inline Sums walkSums(const MP_WalkArgs& a, const int* cols, int x, int y, int L0) {
    Sums s;
    const uint16_t* src = a.source;
    const uint16_t* plane = a.plane;
    MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int kx, int ky, size_t n) {
        const int diff = int(plane[n]) - L0;
        const float w = MP_SignedDivisorTable[MP_SIGNED_TABLE_OFFSET + diff] * MP_WalkWeightRow(ky)[kx];
        const uint16_t* p = src + n * 3;
        s.w += w;
        s.d += float(diff < 0 ? -diff : diff) * w;
        s.r += w * float(p[0]);
        s.g += w * float(p[1]);
        s.b += w * float(p[2]);
    });
    return s;
}

// Detail weight t from the weighted mean difference.
inline float detailWeight(const Sums& s) {
    const float q = s.d / s.w * 32.0f;
    const int i = q < 65535.0f ? int(q) : 65535;
    return MP_CurveTable[i];
}

}  // namespace

void MP_MT_CalcBandingTables(TaskFuncParams job) {
    const auto* a = static_cast<const MP_WalkArgs*>(job.args);
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    MP_DeNoiseFillGradation(first, end, MP_GradationTable, job.params, kSplineRow);
    MP_FillSignedDivisor(first, end, kBandingDivisorOffset);
    const float e = 1.45f * a->strength + 0.05f;
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) / 65535.0f, e);
}

void MP_MT_DeNoiseBandingPixels(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        float g;
        if (!MP_WalkFullPixelStart(a, params, px, &g)) return;
        const MP_Float3 c0 = MP_WalkPixelFloat(px.in);
        const int L0 = MP_DeNoiseGradationIndex((lr * c0.x + lg * c0.y + lb * c0.z) * 65535.0f);
        const Sums s = walkSums(a, cols, px.x, px.y, L0);
        MP_Float3 r = c0;
        if (s.w > 0.0f) {
            const float t = detailWeight(s);
            const float inv = 1.0f / s.w * MP_SAMPLE_TO_FLOAT;
            const MP_Float3 m{s.r * inv, s.g * inv, s.b * inv};
            const float v = MP_GradationTable[L0];
            r.x = (t * c0.x + (1.0f - t) * m.x) * v + (1.0f - v) * c0.x;
            r.y = (t * c0.y + (1.0f - t) * m.y) * v + (1.0f - v) * c0.y;
            r.z = (t * c0.z + (1.0f - t) * m.z) * v + (1.0f - v) * c0.z;
        }
        MP_FinalLayerStep(c0, r, g, a.layerType, a.opacity, px.out);
    });
}

namespace {

// The result of one pixel of the fast worker from its sums.
inline void bandingFastPixel(const Sums& s, int L0, const uint16_t* sp, uint16_t* out) {
    if (!(s.w > 0.0f)) {
        MP_WalkCopyPixel(sp, out);
        return;
    }
    const float t = detailWeight(s);
    const float v = MP_GradationTable[L0];
    const float keep = 1.0f - v + v * t;
    const float mix = (1.0f - t) * v / s.w;
    out[0] = uint16_t(std::min(float(sp[0]) * keep + s.r * mix, 65535.0f));
    out[1] = uint16_t(std::min(float(sp[1]) * keep + s.g * mix, 65535.0f));
    out[2] = uint16_t(std::min(float(sp[2]) * keep + s.b * mix, 65535.0f));
}

// Adds the tap at one offset to n adjacent pixels whose neighbours at that
// offset are plane[i] and rgb[3i..3i+2]. The weight is the divisor table's
// entry computed in place (the same float expression) times the kernel
// weight, and every pixel adds its taps in the walk's order, so the sums
// are the per-pixel walk's bit for bit while the loop runs across pixels.
KF_SIMD_CLONES void bandingTapSpan(const uint16_t* __restrict plane, const uint16_t* __restrict rgb,
                                   const int* __restrict L0, int n, float kw, float* __restrict sw,
                                   float* __restrict sd, float* __restrict sr, float* __restrict sg,
                                   float* __restrict sb) {
    for (int i = 0; i < n; ++i) {
        const int diff = int(plane[i]) - L0[i];
        const float ad = float(diff < 0 ? -diff : diff);
        const float w = 1.0f / (ad / 65535.0f + kBandingDivisorOffset) * kw;
        sw[i] += w;
        sd[i] += ad * w;
        sr[i] += w * float(rgb[3 * i]);
        sg[i] += w * float(rgb[3 * i + 1]);
        sb[i] += w * float(rgb[3 * i + 2]);
    }
}

}  // namespace

void MP_MT_DeNoiseBandingPixelsFast(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Walk& walk = a.walk;
    if (walk.panorama) {
        // Wrapped columns: the per-pixel walk.
        MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
            bandingFastPixel(walkSums(a, cols, px.x, px.y, a.plane[px.idx]), a.plane[px.idx], px.in, px.out);
        });
        return;
    }
    // Row by row, every tap offset at once for all pixels that take it.
    const int x0 = job.x0, n = job.x1 - job.x0;
    if (n <= 0) return;
    std::vector<float> acc(size_t(n) * 5);
    std::vector<int> L0(static_cast<size_t>(n));
    float* sw = acc.data();
    float* sd = sw + n;
    float* sr = sd + n;
    float* sg = sr + n;
    float* sb = sg + n;
    const uint16_t* src = a.source;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t rowIdx = size_t(y) * size_t(walk.width);
        for (int i = 0; i < n; ++i) L0[size_t(i)] = a.plane[rowIdx + size_t(x0 + i)];
        std::fill(acc.begin(), acc.end(), 0.0f);
        MP_WalkRowSpans(walk, y, x0, job.x1, [&](int kx, int ky, int xa, int xb, size_t rowBase) {
            const int o = xa - x0;
            const size_t first = rowBase + size_t(xa + kx);
            bandingTapSpan(a.plane + first, src + first * 3, L0.data() + o, xb - xa, MP_WalkWeightRow(ky)[kx],
                           sw + o, sd + o, sr + o, sg + o, sb + o);
        });
        for (int i = 0; i < n; ++i) {
            const size_t idx = rowIdx + size_t(x0 + i);
            const Sums sum{sw[i], sd[i], sr[i], sg[i], sb[i]};
            bandingFastPixel(sum, L0[size_t(i)], src + idx * 3, a.result + idx * 3);
        }
    }
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseBanding) {
    (void)bytesPerPixelIn;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, 500.0f);

    const size_t pixels = size_t(width) * size_t(height);
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, bytesPerPixelOut)) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.strength = params->p[1][0];
    MP_WalkSetup(&a, params, W, H, rad, kLayerRow, kGeometryRow, source, buf.result, buf.plane.get(), 2.0f);
    MP_MT_RunLuminancePlane(W, H, source, buf.plane.get(), params);
    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    MP_MT_RunRowBandsAll(MP_MT_CalcBandingTables, tmpl, 65536);

    const MP_TaskFunc worker =
        MP_UseFullWorker(params, kLayerRow) ? MP_MT_DeNoiseBandingPixels : MP_MT_DeNoiseBandingPixelsFast;
    MP_RunBlockPass(worker, tmpl, W, H, 1);

    // After an abort the result holds rows of no pass: the destination keeps its image.
    MP_CopyFrameResult(destination, buf.result, pixels * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}
