// Local contrast: the luminance detail of the image against a wide,
// Gaussian-like base is amplified (strength above 0.25) or reduced (below
// 0.25) and applied to the three channels as one factor, so hue and
// saturation stay.
//
// The base and the detail are taken from a min/max-denoised copy of the
// image and the noise the denoise removed is added back unchanged: detail
// gains contrast, grain does not. The detail is passed through a soft limit
// before it is amplified, so a strong edge (where the base of a wide kernel
// is far from either side) cannot throw a bright or dark halo: small
// structure is amplified nearly linearly, large steps only by a bounded
// amount.
//
// The footprint is given by the block's kernel-width table (lx), as the
// dispatcher or a composite caller filled it; the base is three iterated box
// blurs with that reach (O(1) per pixel at any radius) rather than the exact
// superquadric sum, which costs O(radius) per pixel and makes large radii on
// 24 MP images far too slow for a slider.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/blur.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "core/safe_convert.h"
#include "core/simd_dispatch.h"
#include "operators/denoise/denoise_minmax.h"
#include "operators/sharpen/detail_workers.h"
#include "operators/sharpen/local_contrast.h"
#include "operators/sharpen/sharpen_shared.h"
#include "runtime/dispatcher.h"
#include "runtime/mask_workers.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/splines.h"

namespace {

// Detail above this (luminance 0..1) is compressed: d * T / (T + |d|).
constexpr float kDetailKnee = 0.12f;

void fillGradationLocalContrast(const MP_Params* params, int row) {
    const float* p = params->p[row];
    auto f = [p](int first, int end) {
        MP_cubicSplineTable(first, end, MP_GradationTable, p[0], p[2], p[4], p[6], p[8], p[10], p[1], p[3], p[5],
                            p[7], p[9], p[11]);
    };
    MP_DetailStripePass(65536, f);
}

// The per-pixel terms of one row of the result: a pixel of some brightness
// is scaled by 1 + g f (g the gradation at its luminance, f the relative
// luminance change), a nearly black one gets g * change added instead. Both
// are written as one sum per sample, v + (g v) f + a + 0.5, with g = f = 0 or
// a = 0 for the unused kind: the zero terms add nothing (0 * v * 0 and x + 0
// are exact), so every sample is formed as by its own formula.
//
// First the luminance change of every pixel and its new luminance relative
// to the old, a loop of plain arithmetic that runs in vector lanes.
KF_SIMD_CLONES
void contrastChanges(int w, float k, const uint16_t* lum, const uint16_t* lumD, const uint16_t* base, float* change,
                     float* ratio) {
    const float t = kDetailKnee;
    for (int x = 0; x < w; ++x) {
        const float l0 = float(lum[x]) * MP_SAMPLE_TO_FLOAT;
        const float d = (float(lumD[x]) - float(base[x])) * MP_SAMPLE_TO_FLOAT;
        const float dl = d * t / (t + std::fabs(d));
        const float delta = k * dl;  // luminance change
        change[x] = delta;
        // Not used for a nearly black pixel (whose l0 may be 0).
        ratio[x] = (l0 + delta) / l0;
    }
}

// The terms of each pixel: the gradation and the choice of formula (a
// gather from the table and selects, in vector lanes).
KF_SIMD_CLONES_NO_TRAPS
void contrastTerms(int w, const uint16_t* __restrict lum, const float* __restrict change,
                   const float* __restrict ratio, const float* __restrict table, float* __restrict g,
                   float* __restrict f, float* __restrict a) {
    for (int x = 0; x < w; ++x) {
        const float gx = table[lum[x]];
        const bool lit = float(lum[x]) * MP_SAMPLE_TO_FLOAT > (1.0f / 1024.0f);
        const float r = ratio[x];
        // std::clamp(r, 0, 8) - 1 as selects (NaN stays NaN, as clamp leaves it).
        const float fx = (r < 0.0f ? 0.0f : (8.0f < r ? 8.0f : r)) - 1.0f;
        g[x] = lit ? gx : 0.0f;
        f[x] = lit ? fx : 0.0f;
        a[x] = lit ? 0.0f : gx * change[x] * 65535.0f;
    }
}

KF_SIMD_CLONES
void contrastSamples(int w, const uint16_t* c, const float* __restrict g, const float* __restrict f,
                     const float* __restrict a, uint16_t* o) {
    for (int x = 0; x < w; ++x)
        for (int k = 0; k < 3; ++k) {
            const float v = float(c[3 * x + k]);
            const float r = v + g[x] * v * f[x] + a[x] + 0.5f;
            // Truncated into 0..65535 (r is never NaN).
            o[3 * x + k] = uint16_t(int32_t(r > 0.0f ? std::min(r, 65535.0f) : 0.0f));
        }
}

// `terms` holds 5 * width floats.
void contrastRow(int w, float k, const uint16_t* src, const uint16_t* lum, const uint16_t* lumD,
                 const uint16_t* base, uint16_t* out, float* terms) {
    float* change = terms;
    float* ratio = terms + w;
    float* g = terms + 2 * size_t(w);
    float* f = g + size_t(w);
    float* a = f + size_t(w);
    contrastChanges(w, k, lum, lumD, base, change, ratio);
    contrastTerms(w, lum, change, ratio, MP_GradationTable, g, f, a);
    contrastSamples(w, src, g, f, a, out);
}

}  // namespace

void MP_LocalContrastFillGradation(const MP_Params* params, int row) { fillGradationLocalContrast(params, row); }

int MP_LocalContrastEffect(int width, int height, const uint16_t* source, uint16_t* effect, MP_Params* params,
                           int gradationRow) {
    const int w = width, h = height;
    const size_t pixels = size_t(w) * size_t(h);
    const float k = MP_LocalContrastStrength(params->p[1][0]);
    const float psf = params->previewscalingfactor;
    const float ukm = MP_DetailUnitKernelMultiplier(params);
    const float rf = params->p[0][0] * 500.0f * psf * ukm;
    const int radius = rf > 0.0f ? int(std::min(rf, 500.0f)) : 0;
    const int reach = std::max(1, MP_DetailFootprintReach(params, radius));
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(params, &wr, &wg, &wb);

    // Two grey planes: the luminance of the denoised picture and its wide
    // base. The luminance of the picture itself and the fine detail are
    // formed row by row where they are read.
    kf::operators::HeapBlocks heap;
    auto* lumD = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* base = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!lumD || !base) return MP_OUTOFMEMORY;

    // A nested min/max denoise (strength 0.5, flat gradation, plain output),
    // of which only the luminance is kept: each denoised row is formed in a
    // row buffer from the luminance rows around it and reduced to its own
    // luminance at once, so neither the denoised picture nor the luminance
    // of the picture is stored. Its progress takes a tenth of the range.
    auto nested = std::make_unique<MP_Params>(*params);
    nested->p[0][0] = 0.5f;
    for (int i = 0; i < 6; ++i) {
        nested->p[1][2 * i] = 0.2f * float(i);
        nested->p[1][2 * i + 1] = 1.0f;
    }
    struct Denoised {
        MP_DeNoiseMinMaxArgs args;
        uint16_t* plane;
        int32_t wr, wg, wb;
    } denoised{MP_DeNoiseMinMaxSetup(w, h, source, nullptr, nullptr, nested.get()), lumD, wr, wg, wb};
    TaskFuncParams denoiseJob;
    denoiseJob.params = nested.get();
    denoiseJob.args = &denoised;
    const float range = MP_ProgressRange;
    MP_ProgressRange = range * 0.1f;
    MP_RunBlockPass(
        [](TaskFuncParams job) {
            const auto& d = *static_cast<const Denoised*>(job.args);
            const int rw = d.args.width, rh = d.args.height;
            const size_t n = size_t(rw);
            // The luminance rows in a ring of three: row v in slot v % 3.
            thread_local std::vector<uint16_t> ring, row;
            ring.resize(3 * n);
            row.resize(3 * n);
            auto slot = [&](int v) { return ring.data() + size_t(v % 3) * n; };
            int next = std::max(job.y0 - 1, 0);
            for (int y = job.y0; y < job.y1; ++y) {
                for (; next <= std::min(y + 1, rh - 1); ++next)
                    MP_LuminanceRow14(d.args.source + size_t(next) * n * 3, slot(next), rw, d.wr, d.wg, d.wb);
                const uint16_t* rows[3] = {slot(std::max(y - 1, 0)), slot(y), slot(std::min(y + 1, rh - 1))};
                MP_DeNoiseMinMaxFastRow(d.args, y, rows, row.data());
                MP_LuminanceRow14(row.data(), d.plane + size_t(y) * n, rw, d.wr, d.wg, d.wb);
            }
        },
        denoiseJob, w, h, 8);
    MP_ProgressRange = range;

    if (MP_DetailBlurPlane(reach, w, h, lumD, base) != MP_SUCCESS) return MP_OUTOFMEMORY;
    fillGradationLocalContrast(params, gradationRow);

    // Row by row, each row of the result from its own row of the source
    // (read before the row is written), so `effect` may be the source. The
    // detail is taken at 3x3 resolution: local contrast works on structure
    // above the pixel scale (sharpening is the pixel-scale tool), and what the
    // denoise left of the grain is not amplified with it.
    struct Pass {
        int w, h;
        float k;
        int32_t wr, wg, wb;
        const uint16_t *src, *lumD, *base;
        uint16_t* out;
        void operator()(int y0, int y1) const {
            std::vector<float> terms(size_t(w) * 5);
            std::vector<uint16_t> rows(2 * static_cast<size_t>(w));
            uint16_t* lumRow = rows.data();
            uint16_t* detailRow = lumRow + w;
            MP_BoxBlurGrey16Rows detail;
            MP_DetailBlurRows3(detail, w, h, lumD);
            for (int y = y0; y < y1; ++y) {
                if (kf::core::stopRequestedAtRow(y - y0)) return;
                const size_t row = size_t(y) * size_t(w);
                MP_LuminanceRow14(src + row * 3, lumRow, w, wr, wg, wb);
                detail.row(y, detailRow);
                contrastRow(w, k, src + row * 3, lumRow, detailRow, base + row, out + row * 3, terms.data());
            }
        }
    } pass{w, h, k, wr, wg, wb, source, lumD, base, effect};
    MP_DetailRowPass(w, h, pass, 4);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelLocalContrast) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    // A plain output is the effect itself, formed in the destination (or, in
    // place, in the scratch image); a layer or shape needs it apart.
    kf::operators::HeapBlocks heap;
    uint16_t* effect = MP_DetailPlainOutput(params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW)
                           ? MP_FrameResultTarget(source, destination, bytes)
                           : static_cast<uint16_t*>(heap.get(bytes));
    if (!effect) return MP_OUTOFMEMORY;
    const int st = MP_LocalContrastEffect(w, h, source, effect, params, KF_SH_DETAIL_SPLINE_ROW);
    if (st != MP_SUCCESS) return st;
    MP_DetailFinish(w, h, source, destination, effect, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    return MP_SUCCESS;
}

// ---- masked local contrast ----
// Rows: p[0] radius, p[1] strength (0.25 neutral), p[2] edge-mask
// sensitivity, p[3] mask blur radius (p * 50 * psf), p[4] brightness term,
// p[5] invert the mask, p[6] mask display amount, p[7] gradation, p[8]
// layer, row 9 geometry. The seven sliders come first so that definition
// files keep the usual row order; the classification's spline row 2 is only
// read for device kernels, and this operator runs on the CPU.

KF_OPERATOR_ENTRY(MP_calcPixelMaskLocalContrast) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    kf::operators::HeapBlocks heap;
    auto* effect = static_cast<uint16_t*>(heap.get(pixels * 6));
    auto* lum = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* mask = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!effect || !lum || !mask) return MP_OUTOFMEMORY;
    const int st = MP_LocalContrastEffect(w, h, source, effect, params, KF_SH_MASKDETAIL_SPLINE_ROW);
    if (st != MP_SUCCESS) return st;

    const int display = MP_MaskDisplayAmount(params);
    MP_MaskWorkerArgs maskArgs{};
    MP_BuildEdgeMask(maskArgs, w, h, source, destination, lum, mask, nullptr, params, KF_SH_MASKDETAIL_GEOMETRY_ROW);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &maskArgs;

    // effect := source + (effect - source) * mask, so the local contrast
    // reaches detailed areas and spares flat ones.
    struct Mix {
        int w;
        const uint16_t* src;
        const uint16_t* mask;
        uint16_t* eff;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const int32_t m = mask[i] >> 2;  // 14 bit
                    for (int c = 0; c < 3; ++c) {
                        const int32_t s = src[i * 3 + c];
                        const int32_t e = eff[i * 3 + c];
                        eff[i * 3 + c] = uint16_t(std::clamp(s + (((e - s) * m) >> 14), 0, 65535));
                    }
                }
        }
    } mix{w, source, mask, effect};
    MP_DetailRowPass(w, h, mix, 0);
    MP_DetailFinish(w, h, source, destination, effect, params, KF_SH_MASKDETAIL_LAYER_ROW,
                    KF_SH_MASKDETAIL_GEOMETRY_ROW);
    if (display > 2) {
        fillGradationLocalContrast(params, KF_SH_MASKDETAIL_SPLINE_ROW);
        maskArgs.overlayStrength = display;
        MP_MT_RunRowBands(MP_MT_BlendByMask, tmpl, h);
    }
    return MP_SUCCESS;
}
