// HD sharpening: unsharp masking whose detail layer is measured on the
// patch-similarity (non-local means) result of the HD denoise.
//
// Plain unsharp masking adds c - gauss(c): it amplifies noise in flat areas
// and rings at strong edges. Here the detail is d = m - gauss(c), where m is
// the HD denoise's weighted mean of similar patches at the pixel. In a flat
// noisy area m and the Gaussian are both local means, so d stays near 0 and
// the noise is not raised; at an edge m keeps the edge (dissimilar patches
// get no weight) and d is the ordinary unsharp detail. The sharpened value
// is then held within the 3x3 range of the source widened by 10 % of that
// range, which removes the halo that unsharp masking draws along edges.
//
//   HDLumSharpen / UHDLumSharpen: d on luminance, added equally to R, G, B.
//   HDSharpen: per channel, with the colour HD denoise as base.
//   The result is mixed in by the gradation of the pixel's luminance.
//
// The base runs at a fixed similarity strength (MP_SHARPEN_HD_BASE_STRENGTH):
// the intensity p[0][0] only scales the added detail.
#include <algorithm>
#include <cmath>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "operators/denoise/denoise_hd.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "runtime/mask_workers.h"
#include "core/optables.h"

using namespace kf_sharpen;

namespace {

constexpr int kPatchHD[10] = {DN_K1, DN_K1, DN_K2, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};
constexpr int kPatchUHD[10] = {DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};
// Share of the progress range taken by the similarity base.
constexpr float kBaseShare = 0.8f;

struct HDArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const uint16_t* base = nullptr;  // similarity mean, interleaved RGB16
    const float* plane[3] = {};      // source planes (luminance only: plane[0])
    const float* gauss[3] = {};      // their Gaussians
    float amount = 0.0f;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    bool wrap = false;
    Output out;
};

HDArgs g_hd;

void hdLumWorker(TaskFuncParams job) {
    const HDArgs& a = *static_cast<const HDArgs*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float l0 = a.plane[0][i];
            const uint16_t* b = a.base + 3 * i;
            const float ml = luminance(b, a.lr, a.lg, a.lb);
            float lt = l0 + a.amount * (ml - a.gauss[0][i]);
            float mn, mx;
            range3x3(a.plane[0], w, h, x, y, a.wrap, mn, mx);
            const float halo = MP_SHARPEN_HD_HALO * (mx - mn);
            lt = std::clamp(lt, mn - halo, mx + halo);
            const float dl = MP_GradationTable[gradIndex(l0)] * (lt - l0);
            const uint16_t* c = a.source + 3 * i;
            a.out.write(x, y, c, float(c[0]) * MP_SAMPLE_TO_FLOAT + dl, float(c[1]) * MP_SAMPLE_TO_FLOAT + dl,
                        float(c[2]) * MP_SAMPLE_TO_FLOAT + dl, a.dest + 3 * i);
        }
}

void hdColourWorker(TaskFuncParams job) {
    const HDArgs& a = *static_cast<const HDArgs*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + 3 * i;
            const uint16_t* b = a.base + 3 * i;
            float cf[3], r[3];
            for (int k = 0; k < 3; ++k) cf[k] = float(c[k]) * MP_SAMPLE_TO_FLOAT;
            const float l0 = a.lr * cf[0] + a.lg * cf[1] + a.lb * cf[2];
            const float g = MP_GradationTable[gradIndex(l0)];
            for (int k = 0; k < 3; ++k) {
                float t = cf[k] + a.amount * (float(b[k]) * MP_SAMPLE_TO_FLOAT - a.gauss[k][i]);
                float mn, mx;
                range3x3(a.plane[k], w, h, x, y, a.wrap, mn, mx);
                const float halo = MP_SHARPEN_HD_HALO * (mx - mn);
                t = std::clamp(t, mn - halo, mx + halo);
                r[k] = cf[k] + g * (t - cf[k]);
            }
            a.out.write(x, y, c, r[0], r[1], r[2], a.dest + 3 * i);
        }
}

void setupCommon(HDArgs& a, int w, int h, const uint16_t* source, uint16_t* dest, const uint16_t* base,
                 MP_Params* params, int gradRow, int layerRow, int geomRow) {
    a = HDArgs{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = dest;
    a.base = base;
    a.amount = MP_SHARPEN_HD_AMOUNT * params->p[0][0];
    a.lr = params->lumr;
    a.lg = params->lumg;
    a.lb = params->lumb;
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    MP_calcGeometryPrepare(w, h, geomRow, params);
    fillGradation(params, gradRow);
    a.out.set(params, w, h, layerRow, geomRow);
}

// The HD luminance sharpen from source into dest with the given rows. The
// similarity base runs on a copy of the block with a full gradation and no
// layer or geometry, so it is the plain weighted mean.
int runHDLum(unsigned width, unsigned height, const uint16_t* source, uint16_t* dest, MP_Params* params,
             const int* patchTab, int searchAdd, int gradRow, int layerRow, int geomRow, int blocksPerWidthUnit) {
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const int q = MP_DeNoiseQualityLevel(params->p[1][0]);
    HeapBlock base(pixels * 6);
    std::unique_ptr<MP_Params> local = copyParams(params);
    if (!base.p || !local) return MP_OUTOFMEMORY;
    float* plane = static_cast<float*>(MP_UI_GetBuffer(pixels * 16));
    if (!plane) return MP_OUTOFMEMORY;
    flatRow(local.get(), gradRow, 1.0f);
    neutralLayer(local.get(), layerRow, geomRow);
    {
        ProgressStage stage(0.0f, kBaseShare);
        MP_DeNoiseLumHDPass(width, height, source, base.as<uint16_t>(), plane, local.get(), patchTab[q],
                            q + searchAdd, MP_SHARPEN_HD_BASE_STRENGTH, gradRow, layerRow, geomRow,
                            blocksPerWidthUnit);
    }
    // The pass leaves the source luminance in the first quarter of the
    // plane; the colour planes behind it are free now.
    float* lum = plane;
    float* gauss = plane + pixels;
    float* tmp = plane + 2 * pixels;
    HDArgs& a = g_hd;
    setupCommon(a, w, h, source, dest, base.as<uint16_t>(), params, gradRow, layerRow, geomRow);
    MP_SharpenGaussPlane(lum, gauss, tmp, w, h, MP_SharpenHDSigma(params->previewscalingfactor), a.wrap);
    a.plane[0] = lum;
    a.gauss[0] = gauss;
    ProgressStage stage(kBaseShare, 1.0f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(hdLumWorker, tmpl, w, h, 4);
    return MP_SUCCESS;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelHDLumSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    return runHDLum(width, height, source, destination, params, kPatchHD, 1, 2, 3, 4, 1);
}

KF_OPERATOR_ENTRY(MP_calcPixelUHDLumSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    // Wider search (q + 11) and larger patches: a base that follows longer
    // structures, in five times finer column blocks.
    return runHDLum(width, height, source, destination, params, kPatchUHD, 11, 2, 3, 4, 5);
}

KF_OPERATOR_ENTRY(MP_calcPixelHDSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    HeapBlock base(pixels * 6);
    HeapBlock planes(pixels * 16);  // three Gaussians and a work plane
    std::unique_ptr<MP_Params> local = copyParams(params);
    if (!base.p || !planes.p || !local) return MP_OUTOFMEMORY;
    local->p[0][0] = MP_SHARPEN_HD_BASE_STRENGTH;
    flatRow(local.get(), 2, 1.0f);
    neutralLayer(local.get(), 3, 4);
    int rc;
    {
        ProgressStage stage(0.0f, kBaseShare);
        rc = MP_calcPixelDeNoiseHD(width, height, source, base.as<uint16_t>(), 6, 6, local.get());
    }
    if (rc != MP_SUCCESS) return rc;
    // The colour denoise leaves the source as float planes in its argument
    // block (the scratch buffer).
    const MP_DeNoiseHDArgs& dn = MP_DeNoiseHDArguments;
    const float* src[3] = {dn.planeR, dn.planeG, dn.planeB};
    float* g = planes.as<float>();
    HDArgs& a = g_hd;
    setupCommon(a, w, h, source, destination, base.as<uint16_t>(), params, 2, 3, 4);
    const float sigma = MP_SharpenHDSigma(params->previewscalingfactor);
    for (int k = 0; k < 3; ++k) {
        MP_SharpenGaussPlane(src[k], g + size_t(k) * pixels, g + 3 * pixels, w, h, sigma, a.wrap);
        a.plane[k] = src[k];
        a.gauss[k] = g + size_t(k) * pixels;
    }
    ProgressStage stage(kBaseShare, 1.0f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(hdColourWorker, tmpl, w, h, 4);
    return MP_SUCCESS;
}

// HD luminance sharpening through an edge mask, built as the masked HD
// denoise: the sharpened image (gradation row 7, layer row 8, geometry row 9)
// is composed with the source by a mask that is bright at edges and texture
// (p[2] sensitivity, p[3] mask blur, p[4] brightness term, p[5] invert,
// p[6] mask display), so flat noisy areas are spared.
KF_OPERATOR_ENTRY(MP_calcPixelMaskHDLumSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    HeapBlock sharpened(size_t(width) * size_t(height) * 6);
    if (!sharpened.p) return MP_OUTOFMEMORY;
    int rc;
    {
        ProgressStage stage(0.0f, 0.9f);
        rc = runHDLum(width, height, source, sharpened.as<uint16_t>(), params, kPatchHD, 1, 7, 8, 9, 1);
    }
    if (rc != MP_SUCCESS) return rc;
    ProgressStage stage(0.9f, 1.0f);
    return MP_ComposeThroughEdgeMask(int(width), int(height), source, sharpened.as<uint16_t>(), destination, params,
                                     bytesPerPixelIn, bytesPerPixelOut, 9);
}
