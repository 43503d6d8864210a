// Soft contrast (overlay of each pixel's luminance on the blurred luminance)
// and soft detail (square root of the ratio of the two), with their buffered
// forms.
#include "operators/tonemap/tonemap_soft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/blend.h"
#include "runtime/dispatcher.h"

namespace kf::operators::tonemap {

namespace {

// Parameters of one run, shared read-only by all row bands. The plane fill sees only the base
// part, while the gain workers read the fields added here. source and dest are the same image: the
// plane is filled completely before any gain is written, and after that each pixel reads only
// itself and its plane value, so bands can work in place.
struct SoftArgs : MP_SoftPlaneArgs {
    float strength = 0.0f;
    int layertype = 0;
    float layeropa = 1.0f;
    bool detail = false;
};

const SoftArgs& softOf(const TaskFuncParams& job) { return *static_cast<const SoftArgs*>(job.args); }

// L (0..1) of a pixel and its curve weight.
inline float luminanceOf(const SoftArgs& a, const MP_Params* p, size_t i) {
    // Reads dest, which the workers overwrite, so it has to run before the pixel is stored. With
    // the pre-pass on, the per-pixel weights replace the global lumr, lumg and lumb, 32767
    // standing for a weight of 1.
    const uint16_t* s = a.dest + i * 3;
    if (a.usePrePass) {
        const uint16_t* w = a.prePass + i * 3;
        const float f = 1.0f / 32767.0f;
        return (float(w[0]) * f * float(s[0]) + float(w[1]) * f * float(s[1]) + float(w[2]) * f * float(s[2])) /
               65535.0f;
    }
    return (p->lumr * float(s[0]) + p->lumg * float(s[1]) + p->lumb * float(s[2])) / 65535.0f;
}

// Multiplier for a pixel of luminance L on blurred luminance b; the 0.001 keeps black from
// dividing by zero. Detail at strength 0.5 with L = 0.2 and b = 0.05 gives sqrt(3.92) = 1.98, so a
// gain of about 1.49.
inline float gainOf(const SoftArgs& a, float L, float b) {
    if (a.detail) return 1.0f - a.strength + a.strength * std::sqrt(L / (b + 0.001f));
    // At b = 0.5 both branches return L, so the gain stays near 1. L = 0.25 on b = 0.75 gives o =
    // 0.375, about 1.49 at strength 1.
    const float o = L < 0.5f ? 2.0f * L * b : 1.0f - 2.0f * (1.0f - L) * (1.0f - b);
    // The sign has already been used to invert the plane, so only the size counts here. Above
    // strength 1 the mix can go negative: strength 4 with a ratio of 0.5 gives -1, which the max
    // turns into 0.
    const float s = std::fabs(a.strength);
    return std::max(0.0f, 1.0f - s + s * o / (L + 0.001f));
}

void plainWorker(TaskFuncParams job) {
    const SoftArgs& a = softOf(job);
    const size_t w = size_t(a.sizex);
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) {
        const float L = luminanceOf(a, job.params, i);
        const float b = float(a.plane[i]) / 32767.0f;
        // The mask keeps the index within 0..65535 even if the weights push L above 1.
        const float g = MP_GradationTable[MP_TruncToInt(L * 65535.0f) & 0xFFFF];
        const float k = gainOf(a, L, b);
        uint16_t* d = a.dest + i * 3;
        // The curve weight g fades the gain towards 1. One factor serves all three channels, so
        // their ratios hold until a channel clips.
        const float f = g * k + 1.0f - g;
        for (int c = 0; c < 3; ++c) {
            const float v = float(d[c]) * f;
            d[c] = uint16_t(MP_TruncToInt(std::clamp(v, 0.0f, 65535.0f)));
        }
    }
}

// Slower path with layer method, opacity and geometry mask. It clips the scaled colour before
// mixing by g, where plainWorker clips afterwards: input 0.8, k = 2, g = 0.5 gives 0.9 here but
// 1.0 there.
void blendWorker(TaskFuncParams job) {
    const SoftArgs& a = softOf(job);
    const MP_Params* p = job.params;
    const int w = a.sizex;
    const float inv = 1.0f / 65535.0f;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float m = p->geometry_needed ? MP_calcGeometryMethodOpacity(x, y, w, a.sizey, 4, p) : 1.0f;
            if (m <= 0.0f) continue;  // the input colour stays
            const float L = luminanceOf(a, p, i);
            const float b = float(a.plane[i]) / 32767.0f;
            const float g = MP_GradationTable[MP_TruncToInt(L * 65535.0f) & 0xFFFF];
            const float k = gainOf(a, L, b);
            uint16_t* d = a.dest + i * 3;
            // Copied because d is overwritten channel by channel while the mixes below still need
            // the input colour.
            const float in[3] = {float(d[0]) * inv, float(d[1]) * inv, float(d[2]) * inv};
            float c1[3];
            for (int c = 0; c < 3; ++c) {
                // The detail gain can be negative, as with strength -1 and a ratio above 4, so it
                // needs the lower bound too; the contrast gain is never below 0.
                const float scaled = a.detail ? std::clamp(k * in[c], 0.0f, 1.0f) : std::min(1.0f, k * in[c]);
                c1[c] = (1.0f - g) * in[c] + g * scaled;
            }
            if (a.layertype > 0) {
                const MP_Float3 r = MP_calcLayerMethod({in[0], in[1], in[2]}, {c1[0], c1[1], c1[2]}, a.layertype);
                c1[0] = r.x, c1[1] = r.y, c1[2] = r.z;
            }
            for (int c = 0; c < 3; ++c) {
                if (a.layeropa < 1.0f) c1[c] = (1.0f - a.layeropa) * in[c] + a.layeropa * c1[c];
                c1[c] = std::clamp(c1[c], 0.0f, 1.0f);
                // The mask comes last, so it fades the finished result, layer method and opacity
                // included, back to the input.
                if (m < 1.0f) c1[c] = (1.0f - m) * in[c] + m * c1[c];
                d[c] = uint16_t(MP_TruncToInt(c1[c] * 65535.0f));
            }
        }
}

// Order matters: the pre-pass base feeds the plane, the plane is blurred in place, and the gain
// workers then need the blurred plane, the gradation table and the prepared geometry.
int runSoft(bool detail, unsigned width, unsigned height, uint16_t* image, int bytesIn, int bytesOut,
            MP_Params* params, int16_t* plane, uint16_t* prePass, bool reportBands) {
    const int w = int(width), h = int(height);
    SoftArgs a;
    a.detail = detail;
    a.sizex = w;
    a.sizey = h;
    a.source = image;
    a.dest = image;
    a.plane = plane;
    a.prePass = prePass;
    const float p0 = params->p[0][0];
    const float longSide = MP_fmax(float(w), float(h));
    int r;
    if (detail) {
        // A slider at 0.5 is neutral in both modes; detail spans -1..1 and contrast -4..4 for
        // sliders of 0..1.
        a.strength = params->p[1][0] * 2.0f - 1.0f;
        // The 0.01 keeps a minimum radius: a long side of 4000 with p0 = 0 gives 40, where
        // contrast gives 0. The limit of 2^29 lets the doubling fit an int.
        r = 2 * MP_TruncToRange(longSide * (p0 * 0.25f + 0.01f) * 0.5f, -(1 << 29), 1 << 29);
    } else {
        a.strength = params->p[1][0] * 8.0f - 4.0f;
        r = 2 * MP_TruncToRange(longSide * p0 * 0.25f * 0.5f, -(1 << 29), 1 << 29);
    }
    // A negative factor makes the plane fill invert the luminance; detail passes 0 so that its
    // plane is never inverted.
    a.factor = detail ? 0.0f : a.strength;
    a.layeropa = params->p[3][1] * 0.01f;
    a.layertype = MP_TruncToInt(params->p[3][0]);

    MP_calcGeometryPrepare(w, h, 4, params);
    a.usePrePass = MP_UI_GetPrePassFlags() > 0;
    // Without the pre-pass, prePass stays unfilled and the workers do not read it.
    if (a.usePrePass) MP_calcBlurredBase(p0, image, prePass, w, h, bytesIn, bytesOut);
    MP_MT_CalcGradationTable2bPass(params);
    runRowBands(MP_MT_CalcSoftContrastPlane, static_cast<MP_SoftPlaneArgs*>(&a), h, params, false);
    if (MP_UI_GetPanoramaMode() != 0) {
        // A panorama's seam is continuous, its top and bottom are not: wrap
        // the columns only. The plane holds 0..32767, so it reads the same
        // as unsigned values.
        auto* u = reinterpret_cast<uint16_t*>(plane);
        MP_MT_BoxBlurGrey16WrapH(r, 2, w, h, u, u);
    } else {
        MP_MT_BoxBlurSignedGrey16(r, 2, w, h, plane, plane, 2, 2);
    }
    // plainWorker ignores layer method, opacity and mask, so any of these being active requires
    // blendWorker.
    const bool blend = a.layertype > 0 || a.layeropa < 1.0f || params->geometry_needed != 0;
    runRowBands(blend ? blendWorker : plainWorker, &a, h, params, reportBands);
    return MP_SUCCESS;
}

int runPlain(bool detail, unsigned width, unsigned height, uint16_t* image, int bytesIn, int bytesOut,
             MP_Params* params) {
    if (!image || !params || width == 0 || height == 0) return MP_ZEROPOINTER;
    const size_t pixels = size_t(width) * size_t(height);
    // Two bytes per pixel for the plane, six for three pre-pass weights. The second allocation is
    // skipped if the first fails, and freeing null is harmless.
    void* plane = frameAllocate(pixels * 2, false);
    void* prePass = plane ? frameAllocate(pixels * 6, false) : nullptr;
    if (!plane || !prePass) {
        std::free(plane);
        std::free(prePass);
        return MP_OUTOFMEMORY;
    }
    const int rc = runSoft(detail, width, height, image, bytesIn, bytesOut, params, static_cast<int16_t*>(plane),
                           static_cast<uint16_t*>(prePass), true);
    std::free(plane);
    std::free(prePass);
    return rc;
}

}  // namespace

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

void MP_MT_CalcSoftContrastPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const MP_SoftPlaneArgs*>(job.args);
    const size_t w = size_t(a.sizex);
    int32_t wr = 0, wg = 0, wb = 0;
    if (!a.usePrePass) MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) {
        const uint16_t* s = a.source + i * 3;
        int32_t v;
        if (a.usePrePass) {
            const uint16_t* p = a.prePass + i * 3;
            // A weight of 32767 times 65535 is 2147385345, just within int32. Halving each product
            // before adding leaves room for the sum.
            v = ((int32_t(p[0]) * s[0] >> 1) + (int32_t(p[1]) * s[1] >> 1) + (int32_t(p[2]) * s[2] >> 1)) >> 15;
        } else {
            v = (wr * int32_t(s[0]) + wg * int32_t(s[1]) + wb * int32_t(s[2])) >> 15;
        }
        v = std::clamp(v, 0, 32767);
        // Inversion stays within 0..32767, so 8000 becomes 24767 and still fits the signed plane.
        a.plane[i] = int16_t(a.factor < 0.0f ? 32767 - v : v);
    }
}

// Works in place on destination, with caller-owned buffers of width * height plane values and
// three times as many pre-pass values. A null buffer is reported as MP_OUTOFMEMORY before the
// other arguments are checked.
int MP_calcPixelSoftContrastBuffered(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                                     int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int16_t* plane,
                                     uint16_t* prePass) {
    (void)source;
    if (!plane || !prePass) return MP_OUTOFMEMORY;
    if (!destination || !params || width == 0 || height == 0) return MP_ZEROPOINTER;
    return runSoft(false, width, height, destination, bytesPerPixelIn, bytesPerPixelOut, params, plane, prePass, true);
}

int MP_calcPixelSoftDetailBuffered(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                                   int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int16_t* plane,
                                   uint16_t* prePass) {
    (void)source;
    int rc;
    if (!plane || !prePass)
        rc = MP_OUTOFMEMORY;
    else if (!destination || !params || width == 0 || height == 0)
        rc = MP_ZEROPOINTER;
    else
        rc = runSoft(true, width, height, destination, bytesPerPixelIn, bytesPerPixelOut, params, plane, prePass, false);
    // Reached on failure as well, so the progress step is reported complete whatever rc holds; the
    // bands themselves were run without reporting.
    kf::core::reportProgress(MP_ProgressStep, MP_ProgressStart + MP_ProgressRange);
    return rc;
}

// destination must already hold the image, since it is both input and output.
KF_OPERATOR_ENTRY(MP_calcPixelSoftContrast) {
    (void)source;
    return runPlain(false, width, height, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelSoftDetail) {
    (void)source;
    return runPlain(true, width, height, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
