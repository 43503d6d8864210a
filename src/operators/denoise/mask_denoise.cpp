// Masked HD luminance denoise: the HD luminance denoise runs into an
// intermediate image, and an edge mask built from the source's own local
// variation decides, per pixel, how much of it (up to 1.75 times the denoised
// difference) reaches the destination.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/blur.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "operators/denoise/denoise_hd.h"
#include "runtime/dispatcher.h"
#include "runtime/mask_workers.h"
#include "runtime/mp_params.h"
#include "runtime/optables.h"

namespace {

constexpr int kMaxStatJobs = 32;
constexpr int kPatchMasked[10] = {DN_K1, DN_K1, DN_K2, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};

struct ComposeArgs {
    int width = 0;
    const uint16_t* source = nullptr;
    const uint16_t* denoised = nullptr;
    const uint16_t* mask = nullptr;
    uint16_t* dest = nullptr;
    int32_t boost = 256;  // trunc((1 + 0.75 s) * 256)
};

ComposeArgs g_compose;
MP_MaskWorkerArgs g_mask;
int g_minValues[kMaxStatJobs];
int g_maxValues[kMaxStatJobs];

// Per pixel: e = (boost * m) >> 10, out = source + ((denoised - source) * e) >> 14,
// clamped. Reads each pixel before writing it, so the destination may be the source.
void composeWorker(TaskFuncParams job) {
    const ComposeArgs& a = *static_cast<const ComposeArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const int32_t e = (a.boost * int32_t(a.mask[row + x])) >> 10;
            const size_t i = (row + x) * 3;
            for (int c = 0; c < 3; ++c) {
                const int32_t s = a.source[i + c];
                const int32_t d = a.denoised[i + c];
                const int32_t v = s + (((d - s) * e) >> 14);
                a.dest[i + c] = uint16_t(std::clamp(v, 0, 65535));
            }
        }
    }
}

// Minimum and maximum of the non-zero mask values over up to 32 row slices,
// then the stretch of the mask to 0..65535.
void normaliseMask(int height) {
    const int jobs = std::clamp(MP_UI_GetThreadCount(), 0, kMaxStatJobs);
    TaskFuncParams tmpl;
    tmpl.args = &g_mask;
    bool ran[kMaxStatJobs] = {};
    int start = 0;
    for (int j = 0; j < jobs; ++j) {
        const int end = std::min(height, int(float(j + 1) * float(height) / float(jobs)));
        if (end > start) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            tmpl.jobIndex = j;
            ran[j] = true;
            MP_MT_StartTask(MP_MT_CalcMaskMinMax, &tmpl);
            start = end;
        }
    }
    MP_MT_WaitAllTasks();
    int mn = 65535, mx = 0;
    for (int j = 0; j < jobs; ++j) {
        if (!ran[j]) continue;
        mn = std::min(mn, g_minValues[j]);
        mx = std::max(mx, g_maxValues[j]);
    }
    g_mask.normMin = mn;
    g_mask.normMax = mx;
    tmpl.jobIndex = 0;
    MP_MT_RunRowBands(MP_MT_NormalizePlane, tmpl, height);
}

struct HeapBlocks {
    void* blocks[5] = {};
    void* get(int i, size_t bytes) { return blocks[i] = std::malloc(bytes); }
    void release(int i) {
        std::free(blocks[i]);
        blocks[i] = nullptr;
    }
    ~HeapBlocks() {
        for (void* b : blocks) std::free(b);
    }
};

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelMaskDeNoiseLumHD) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);

    const float s = params->p[0][0];
    const float psf = params->previewscalingfactor;
    const int q = MP_DeNoiseQualityLevel(params->p[1][0]);
    const int K = kPatchMasked[q];
    const int L = q + 1;
    const float sensitivity = params->p[2][0];
    const float r = params->p[3][0] * 50.0f * psf;
    const float c4 = params->p[4][0] - 0.5f;
    const float d = (c4 > 0.0f ? 1.0f : (c4 < 0.0f ? -1.0f : 0.0f)) * ((2.0f * std::fabs(c4)) * (2.0f * std::fabs(c4)));
    const float inv = params->p[5][0] + 0.4f;
    const bool invert = inv >= 1.0f || inv <= -1.0f;  // trunc(p[5][0] + 0.4) != 0 (NaN: no)
    const float showAmount = params->p[6][0] * 16384.0f;
    const int display = showAmount > 0.0f ? int(std::min(showAmount, 16384.0f)) : 0;

    enum { kPlane, kDenoised, kLum, kMask, kPrepass };
    HeapBlocks heap;
    float* plane = static_cast<float*>(heap.get(kPlane, pixels * 16));
    uint16_t* denoised = static_cast<uint16_t*>(heap.get(kDenoised, pixels * 6));
    if (!plane || !denoised) return MP_OUTOFMEMORY;

    MP_DeNoiseLumHDPass(width, height, source, denoised, plane, params, K, L, s, 7, 8, 9, 1);
    heap.release(kPlane);

    uint16_t* lum = static_cast<uint16_t*>(heap.get(kLum, pixels * 2));
    uint16_t* mask = static_cast<uint16_t*>(heap.get(kMask, pixels * 2));
    if (!lum || !mask) return MP_OUTOFMEMORY;
    uint16_t* prepass = nullptr;
    if (MP_UI_GetPrePassFlags() > 0) {
        prepass = static_cast<uint16_t*>(heap.get(kPrepass, pixels * 6));
        if (prepass) MP_calcBlurredBase(s, source, prepass, w, h, bytesPerPixelIn, bytesPerPixelOut);
    }

    g_mask = MP_MaskWorkerArgs{};
    g_mask.width = w;
    g_mask.height = h;
    g_mask.source = source;
    g_mask.image = destination;
    g_mask.luminance = lum;
    g_mask.mask = mask;
    g_mask.prepass = prepass;
    g_mask.invertSign = 1.0f;
    g_mask.maskBase = sensitivity;
    g_mask.brightnessWeight = d;
    g_mask.geometryRow = 9;
    g_mask.minValues = g_minValues;
    g_mask.maxValues = g_maxValues;

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &g_mask;
    MP_MT_RunRowBands(MP_MT_CalcMaskLuminance, tmpl, h);
    MP_MT_RunRowBands(MP_MT_CalcEdgeMask, tmpl, h);
    normaliseMask(h);

    if (r >= 1.0f) {
        const int iterations = r > 1.0f ? 2 : 1;
        if (MP_UI_GetPanoramaMode() != 0)
            // The mask is unsigned and a panorama wraps only left to right.
            MP_MT_BoxBlurGrey16WrapH(int(r), iterations, w, h, mask, mask);
        else
            MP_MT_BoxBlurGrey16(int(r), iterations, w, h, mask, mask, 0, 2);
    }
    normaliseMask(h);
    if (invert) MP_MT_RunRowBands(MP_MT_InvertMask, tmpl, h);

    g_compose = ComposeArgs{};
    g_compose.width = w;
    g_compose.source = source;
    g_compose.denoised = denoised;
    g_compose.mask = mask;
    g_compose.dest = destination;
    g_compose.boost = int32_t((1.0f + 0.75f * s) * 256.0f);
    TaskFuncParams ctmpl;
    ctmpl.params = params;
    ctmpl.args = &g_compose;
    MP_RunBlockPass(composeWorker, ctmpl, w, h, 0);

    if (display > 2) {
        g_mask.overlayStrength = display;
        MP_MT_RunRowBands(MP_MT_BlendByMask, tmpl, h);
    }
    return MP_SUCCESS;
}
