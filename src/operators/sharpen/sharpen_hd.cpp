// HD sharpening: the image's blur, measured from its edges, is undone on a
// copy cleaned of noise by the HD denoise (non-local means), and the
// restored detail is added to the image.
//
// Three choices make it beat a tuned unsharp mask while keeping noise and
// halos down:
//  - The detail is a deconvolution, not an unsharp mask: the Van Cittert
//    series x_n = sum_j (I - G)^j y truncated at n terms inverts the
//    Gaussian blur G far better than y + a (y - G y), which matches the
//    inverse only at low frequencies. Written out it is a sum of Gaussians
//    of widths sigma sqrt(j), so it costs n separable blurs. The series has
//    5 terms on a clean image and 3 on a noisy one (6 and 4 for ultra HD;
//    see seriesOrder).
//  - The deconvolution runs on the similarity mean m of the HD denoise, and
//    its change D = x_n(m) - m is added to the image itself: the restored
//    detail carries little noise, the image keeps the noise it had (noise
//    gain about 1), and nothing is averaged away. The similarity width
//    follows the noise the image shows (h = 2 sigma_n^2 of its luminance):
//    a series of order n lifts what the mean removes by up to n, so a
//    fixed width either leaves the noise in or wipes out fine texture.
//  - The PSF width is the blur the image shows (the estimate of
//    MP_calcPSFKernel), so there is no radius to tune; the quality selects
//    the denoise's patch and search sizes as for the HD denoise.
// The result is held within the local range of the image widened by a
// share of it, so edges get no halo (HD); the ultra HD variant searches
// wider, takes one more term and lets more through, for the strongest
// recovery of the family. Strength p[0][0] scales the added detail;
// the gradation of the pixel's luminance mixes it in.
//
//   HDLumSharpen / UHDLumSharpen / MaskHDLumSharpen: the luminance HD
//   denoise as base (similarity on luminance, full colour averaged).
//   HDSharpen: the colour HD denoise as base (similarity per channel).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/simd_dispatch.h"
#include "operators/denoise/denoise_hd.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "operators/sharpen/sharpen_shared.h"
#include "runtime/hd_patch_tables.h"
#include "runtime/mask_workers.h"

using namespace kf_sharpen;

namespace {

constexpr int kPatchHD[10] = KF_HD_PATCH_SIZES;
constexpr int kPatchUHD[10] = KF_UHD_PATCH_SIZES;
// Similarity width of the base in units of the luminance noise variance:
// two patches that differ by noise alone lie 2 sigma_n^2 apart; at 32 the
// mean takes them in fully, which left the restored detail of a photo with
// 0.5 % noise with a noise gain of 1.3 (2 left 2.6) and cost nothing on a
// clean one (whose measured noise is its quantisation).
constexpr float kNoiseWidths = 32.0f;
// Share of the progress range taken by the similarity base.
constexpr float kBaseShare = 0.7f;

// What tells the variants apart.
struct Variant {
    const int* patchTab = kPatchHD;  // patch radius by quality level
    int searchAdd = 1;               // search radius = level + searchAdd
    int blocksPerWidthUnit = 1;      // column blocks of the denoise pass
    bool colourBase = false;         // colour HD denoise as base
    int orderClean = 5;              // terms of the Van Cittert series on a clean image
    int orderNoisy = 3;              // and on a noisy one
    float halo = 0.5f;               // overshoot allowed, share of the local range
};

struct HDArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const float* detail[3] = {};  // D per channel
    const float* plane[3] = {};   // the source's channels, 0..1 (the worker
                                  // reads neighbours only from these, so the
                                  // destination may be the source)
    float amount = 0.0f;
    float halo = 0.0f;
    int reach = 1;  // radius of the range window
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    bool wrap = false;
    Output out;
};

// Gradation table index of the luminance of n pixels (gradIndex of lr c0 +
// lg c1 + lb c2, the sum in that order, spelt out as selects).
KF_SIMD_CLONES void hdIndexRow(const float* __restrict c0, const float* __restrict c1, const float* __restrict c2,
                               float lr, float lg, float lb, int32_t* __restrict index, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        F32x8 v0, v1, v2;
        std::memcpy(&v0, c0 + x, sizeof v0);
        std::memcpy(&v1, c1 + x, sizeof v1);
        std::memcpy(&v2, c2 + x, sizeof v2);
        const F32x8 v = (lr * v0 + lg * v1 + lb * v2) * 65535.0f;
        const F32x8 zero = F32x8{}, top = F32x8{} + 65535.0f;
        const I32x8 i = __builtin_convertvector(v > zero ? (v < top ? v : top) : zero, I32x8);
        std::memcpy(index + x, &i, sizeof i);
    }
    for (; x < n; ++x) index[x] = gradIndex(lr * c0[x] + lg * c1[x] + lb * c2[x]);
}

// One channel of n pixels of the fast output: t = c + amount D held within
// [lo - widen, hi + widen], widen = halo (hi - lo), r = c + g (t - c), written
// as Output::write's fast stage rounds it.
KF_SIMD_CLONES void hdChannelRow(const float* __restrict c, const float* __restrict d, const float* __restrict mn,
                                 const float* __restrict mx, const float* __restrict g, float amount, float halo,
                                 uint16_t* __restrict q, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        F32x8 cv, dv, lo, hi, gv;
        std::memcpy(&cv, c + x, sizeof cv);
        std::memcpy(&dv, d + x, sizeof dv);
        std::memcpy(&lo, mn + x, sizeof lo);
        std::memcpy(&hi, mx + x, sizeof hi);
        std::memcpy(&gv, g + x, sizeof gv);
        const F32x8 widen = halo * (hi - lo);
        const F32x8 v = cv + amount * dv, l = lo - widen, u = hi + widen;
        const F32x8 t = v < l ? l : (u < v ? u : v);
        const F32x8 r = cv + gv * (t - cv);
        const U16x8 o = floorToSample(r * 65535.0f + 0.5f);
        std::memcpy(q + x, &o, sizeof o);
    }
    for (; x < n; ++x) {
        const float widen = halo * (mx[x] - mn[x]);
        const float t = std::clamp(c[x] + amount * d[x], mn[x] - widen, mx[x] + widen);
        const float r = c[x] + g[x] * (t - c[x]);
        q[x] = MP_TruncToSample(std::floor(r * 65535.0f + 0.5f));
    }
}

// Per pixel and channel: t = c + amount D, held within the range of the
// channel over the window of radius reach widened by halo of it, mixed in
// by the gradation of the pixel's luminance.
void hdWorker(TaskFuncParams job) {
    const HDArgs& a = *static_cast<const HDArgs*>(job.args);
    const int w = a.width, h = a.height, rc = a.reach;
    const int n = job.x1 - job.x0;
    if (n <= 0) return;
    // The window ranges of the block, per channel (the worker's own scratch).
    thread_local WindowRange range[3];
    thread_local std::vector<float> rowRange;
    thread_local std::vector<int32_t> index;
    thread_local std::vector<uint16_t> samples;
    if (rowRange.size() < size_t(n) * 7) rowRange.resize(size_t(n) * 7);
    if (index.size() < size_t(n)) index.resize(size_t(n));
    if (samples.size() < size_t(n) * 3) samples.resize(size_t(n) * 3);
    for (int k = 0; k < 3; ++k) range[k].fill(a.plane[k], w, h, job.x0, job.x1, job.y0, job.y1, rc, a.wrap);
    // The window ranges cost as much as many rows, and a row of the three
    // channels a good part of a millisecond at full size: a stop is looked
    // for after the ranges and at every row.
    if (kf::core::stopRequested()) return;
    float* mnRow[3] = {rowRange.data(), rowRange.data() + n, rowRange.data() + 2 * n};
    float* mxRow[3] = {rowRange.data() + 3 * n, rowRange.data() + 4 * n, rowRange.data() + 5 * n};
    float* gRow = rowRange.data() + 6 * n;
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequested()) return;
        for (int k = 0; k < 3; ++k) range[k].row(y, mnRow[k], mxRow[k]);
        const size_t i0 = size_t(y) * size_t(w) + size_t(job.x0);
        if (!a.out.full) {
            hdIndexRow(a.plane[0] + i0, a.plane[1] + i0, a.plane[2] + i0, a.lr, a.lg, a.lb, index.data(), n);
            for (int x = 0; x < n; ++x) gRow[x] = MP_GradationTable[index[size_t(x)]];
            uint16_t* q[3] = {samples.data(), samples.data() + n, samples.data() + 2 * n};
            for (int k = 0; k < 3; ++k)
                hdChannelRow(a.plane[k] + i0, a.detail[k] + i0, mnRow[k], mxRow[k], gRow, a.amount, a.halo, q[k], n);
            uint16_t* out = a.dest + 3 * i0;
            for (int x = 0; x < n; ++x) {
                out[3 * x] = q[0][x];
                out[3 * x + 1] = q[1][x];
                out[3 * x + 2] = q[2][x];
            }
            continue;
        }
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const int xi = x - job.x0;
            const uint16_t* c = a.source + 3 * i;
            float cf[3], r[3];
            for (int k = 0; k < 3; ++k) cf[k] = a.plane[k][i];
            const float g = MP_GradationTable[gradIndex(a.lr * cf[0] + a.lg * cf[1] + a.lb * cf[2])];
            for (int k = 0; k < 3; ++k) {
                const float lo = mnRow[k][xi], hi = mxRow[k][xi];
                const float widen = a.halo * (hi - lo);
                const float t = std::clamp(cf[k] + a.amount * a.detail[k][i], lo - widen, hi + widen);
                r[k] = cf[k] + g * (t - cf[k]);
            }
            a.out.write(x, y, c, r[0], r[1], r[2], a.dest + 3 * i);
        }
    }
}

struct PlaneArgs {
    const uint16_t* rgb = nullptr;
    float* plane = nullptr;
    int width = 0;
    int channel = 0;
};

// plane = channel of rgb on the 0..1 scale.
void channelWorker(TaskFuncParams job) {
    const PlaneArgs& a = *static_cast<const PlaneArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        for (size_t i = size_t(y) * w, e = i + w; i < e; ++i)
            a.plane[i] = float(a.rgb[3 * i + size_t(a.channel)]) * MP_SAMPLE_TO_FLOAT;
    }
}

struct PlanesArgs {
    const uint16_t* rgb = nullptr;
    float* plane[3] = {};
    int width = 0;
};

// The three channels of rgb on the 0..1 scale into their planes in one sweep.
void channelsWorker(TaskFuncParams job) {
    const PlanesArgs& a = *static_cast<const PlanesArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        for (size_t i = size_t(y) * w, e = i + w; i < e; ++i)
            for (int k = 0; k < 3; ++k) a.plane[k][i] = float(a.rgb[3 * i + size_t(k)]) * MP_SAMPLE_TO_FLOAT;
    }
}

// The HD sharpen from source into dest with the given rows.
int runHD(unsigned width, unsigned height, const uint16_t* source, uint16_t* dest, MP_Params* params,
          const Variant& v, int gradRow, int layerRow, int geomRow) {
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const int q = MP_DeNoiseQualityLevel(params->p[1][0]);
    const float psf = previewScale(params);
    HeapBlock base(pixels * 6);
    HeapBlock planes(pixels * 6 * sizeof(float));  // D of R, G, B, a channel, two work planes
    std::unique_ptr<MP_Params> local = copyParams(params);
    if (!base || !planes || !local) return MP_OUTOFMEMORY;
    float* D[3] = {planes.as<float>(), planes.as<float>() + pixels, planes.as<float>() + 2 * pixels};
    float* work = planes.as<float>() + 3 * pixels;
    float* blurred = work + pixels;
    float* tmp = blurred + pixels;

    // The measurements: noise and blur of the luminance.
    luminancePlane(source, work, w, h, params->lumr, params->lumg, params->lumb);
    const PlaneMeasures measures = measurePlane(work, w, h, psf, kMeasuredShareHD, params->previewscalingfactor);
    const float noise = measures.noise, sigma = measures.sigma;

    // Similarity width of the base (kNoiseWidths sigma_n^2), as the strength
    // whose noise width h = 0.09 s^2 psf (1 - (1 - psf)^0.5) gives it (0.27
    // for the colour denoise).
    const float psfTerm = psf * (1.0f - std::sqrt(1.0f - psf));
    const float factor = v.colourBase ? 0.27f : 0.09f;
    float variance = noise * noise;
    if (v.colourBase) {
        // The colour denoise compares channels: their own noise, which is
        // larger than the luminance's (the weights average it).
        variance = 0.0f;
        PlaneArgs channel{};
        channel.rgb = source;
        channel.width = w;
        channel.plane = blurred;
        for (int k = 0; k < 3; ++k) {
            channel.channel = k;
            TaskFuncParams tmpl;
            tmpl.args = &channel;
            MP_MT_RunRowBands(channelWorker, tmpl, h);
            const float n = estimateNoise(blurred, w, h);
            variance += n * n / 3.0f;
        }
    }
    const float hWanted = kNoiseWidths * variance;
    const float strength =
        psfTerm > 0.0f && hWanted > 0.000001f ? std::sqrt((hWanted - 0.000001f) / (factor * psfTerm)) : 0.0f;
    flatRow(local.get(), gradRow, 1.0f);
    neutralLayer(local.get(), layerRow, geomRow);
    int rc = MP_SUCCESS;
    {
        ProgressStage stage(0.0f, kBaseShare);
        if (v.colourBase) {
            local->p[0][0] = strength;
            rc = MP_calcPixelDeNoiseHD(width, height, const_cast<uint16_t*>(source), base.as<uint16_t>(), 6, 6,
                                       local.get());
        } else {
            float* plane = static_cast<float*>(MP_UI_GetBuffer(pixels * 16));
            if (!plane) return MP_OUTOFMEMORY;
            MP_DeNoiseLumHDPass(width, height, source, base.as<uint16_t>(), plane, local.get(), v.patchTab[q],
                                q + v.searchAdd, strength, gradRow, layerRow, geomRow, v.blocksPerWidthUnit);
        }
    }
    if (rc != MP_SUCCESS) return rc;
    // A stopped run's planes are unfinished: nothing after this reads them.
    if (MP_UI_GetAbort()) return MP_SUCCESS;

    HDArgs a{};
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    const int order = seriesOrder(noise, v.orderClean, v.orderNoisy);
    {
        ProgressStage stage(kBaseShare, 0.9f);
        PlaneArgs channel{};
        channel.rgb = base.as<uint16_t>();
        channel.width = w;
        for (int k = 0; k < 3; ++k) {
            channel.plane = work;
            channel.channel = k;
            TaskFuncParams tmpl;
            tmpl.args = &channel;
            MP_MT_RunRowBands(channelWorker, tmpl, h);
            vanCittertDetail(work, D[k], w, h, sigma, order, a.wrap);
            if (MP_UI_GetAbort()) return MP_SUCCESS;
        }
    }
    // The source's channels into the three work planes, free by now.
    {
        PlanesArgs copy{};
        copy.rgb = source;
        copy.width = w;
        copy.plane[0] = work;
        copy.plane[1] = blurred;
        copy.plane[2] = tmp;
        TaskFuncParams tmpl;
        tmpl.args = &copy;
        MP_MT_RunRowBands(channelsWorker, tmpl, h);
        for (int k = 0; k < 3; ++k) a.plane[k] = copy.plane[k];
    }
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = dest;
    for (int k = 0; k < 3; ++k) a.detail[k] = D[k];
    a.amount = MP_SHARPEN_HD_AMOUNT * params->p[0][0];
    a.halo = v.halo;
    // The range window spans the blur: a blurred edge is about 2 sigma wide.
    a.reach = std::clamp(int(std::lround(sigma)), 1, 8);
    a.lr = params->lumr;
    a.lg = params->lumg;
    a.lb = params->lumb;
    MP_calcGeometryPrepare(w, h, geomRow, params);
    fillGradation(params, gradRow);
    a.out.set(params, w, h, layerRow, geomRow);
    ProgressStage stage(0.9f, 1.0f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(hdWorker, tmpl, w, h, 4);
    return MP_SUCCESS;
}

Variant hdLumVariant() { return Variant{}; }

// Behind the edge mask flat areas keep the source whatever the sharpened
// copy holds, so the masked variant can take one more term of the series and
// let edges overshoot a little more: what it restores lands only where the
// mask opens. With the plain HD settings it stayed below a tuned unsharp mask
// on clean blur (about 0.3 dB at blur 1.0 even at full sensitivity).
Variant maskedVariant() {
    Variant v;
    v.orderClean = 6;
    v.halo = 0.75f;
    return v;
}

Variant uhdVariant() {
    Variant v;
    v.patchTab = kPatchUHD;
    v.searchAdd = 11;
    v.blocksPerWidthUnit = 5;
    v.orderClean = 6;
    v.orderNoisy = 4;
    v.halo = 1.0f;
    return v;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelHDLumSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    return runHD(width, height, source, destination, params, hdLumVariant(), KF_SH_HD_SPLINE_ROW, KF_SH_HD_LAYER_ROW,
                 KF_SH_HD_GEOMETRY_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelUHDLumSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    return runHD(width, height, source, destination, params, uhdVariant(), KF_SH_HD_SPLINE_ROW, KF_SH_HD_LAYER_ROW,
                 KF_SH_HD_GEOMETRY_ROW);
}

KF_OPERATOR_ENTRY(MP_calcPixelHDSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    Variant v;
    v.colourBase = true;
    return runHD(width, height, source, destination, params, v, KF_SH_HD_SPLINE_ROW, KF_SH_HD_LAYER_ROW, KF_SH_HD_GEOMETRY_ROW);
}

// HD luminance sharpening through an edge mask, built as the masked HD
// denoise: the sharpened image (gradation row 7, layer row 8, geometry row 9)
// is composed with the source by a mask that is bright at edges and texture
// (p[2] sensitivity, p[3] mask blur, p[4] brightness term, p[5] invert,
// p[6] mask display), so flat noisy areas are spared.
KF_OPERATOR_ENTRY(MP_calcPixelMaskHDLumSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    HeapBlock sharpened(size_t(width) * size_t(height) * 6);
    if (!sharpened) return MP_OUTOFMEMORY;
    int rc;
    {
        ProgressStage stage(0.0f, 0.9f);
        rc = runHD(width, height, source, sharpened.as<uint16_t>(), params, maskedVariant(), KF_SH_MASKHD_SPLINE_ROW,
                   KF_SH_MASKHD_LAYER_ROW, KF_SH_MASKHD_GEOMETRY_ROW);
    }
    if (rc != MP_SUCCESS) return rc;
    ProgressStage stage(0.9f, 1.0f);
    return MP_ComposeThroughEdgeMask(int(width), int(height), source, sharpened.as<uint16_t>(), destination, params,
                                     bytesPerPixelIn, bytesPerPixelOut, KF_SH_MASKHD_GEOMETRY_ROW);
}
