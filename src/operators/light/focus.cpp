// Focus: a shallow depth of field around a point. Pixels near the focus
// centre stay sharp; farther ones are replaced more and more by an
// edge-preserving (bilateral) mean over the neighbourhood walk of the area
// operators. The sharpness falls as the fourth power of the cosine of the
// angle under which the pixel is seen from a point above the centre.
#include <algorithm>
#include <cmath>

#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_shared.h"
#include "runtime/dispatcher.h"

namespace kf::light {

float focusViewHeight(float size) {
    const float base = 1.0f - size;
    const float vignette = base > 0.0f ? std::pow(base, 0.33f) * 1.99f : 0.0f;
    return 2.0f - std::fabs(vignette);
}

float focusAlpha(int x, int y, int width, int height, float cx, float cy, float dz) {
    const float m = float(std::min(width, height));
    const float dx = (float(x) / float(width) - cx) * float(width) / m;
    const float dy = (float(y) / float(height) - cy) * float(height) / m;
    const float z2 = dz * dz;
    const float den = dx * dx + dy * dy + z2;
    return z2 * z2 / (den * den);
}

namespace {

constexpr int kCentreX = 0, kCentreY = 1, kViewHeight = 2;

template <bool Full>
void focusWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float* div = MP_SignedTableCentre(MP_SignedDivisorTable);
    const uint16_t* plane = a.plane;
    const uint16_t* src = a.source;
    const int W = a.walk.width, H = a.walk.height;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        float gm = 1.0f;
        if constexpr (Full) {
            if (!MP_WalkFullPixelStart(a, params, px, &gm)) return;
        }
        const int l0 = plane[px.idx];
        float S = 0.0f, A[3] = {0.0f, 0.0f, 0.0f};
        MP_WalkNeighbourhood(a.walk, cols, px.x, px.y, [&](int kx, int ky, size_t i) {
            const float w = div[int(plane[i]) - l0] * MP_WalkWeightRow(ky)[kx];
            const uint16_t* q = src + i * 3;
            S += w;
            A[0] += w * float(q[0]);
            A[1] += w * float(q[1]);
            A[2] += w * float(q[2]);
        });
        // An image narrower than the step can leave a pixel without samples:
        // it keeps its colour.
        if (!(S > 0.0f)) {
            MP_WalkCopyPixel(px.in, px.out);
            return;
        }
        const float alpha =
            focusAlpha(px.x, px.y, W, H, a.value[kCentreX], a.value[kCentreY], a.value[kViewHeight]);
        float e[3];
        for (int j = 0; j < 3; ++j) e[j] = alpha * float(px.in[j]) + (1.0f - alpha) * (A[j] / S);
        if constexpr (!Full) {
            for (int j = 0; j < 3; ++j) px.out[j] = MP_TruncToSample(e[j]);
        } else {
            const float k = MP_SAMPLE_TO_FLOAT;
            MP_FinalLayerStep(MP_WalkPixelFloat(px.in), MP_Float3{e[0] * k, e[1] * k, e[2] * k}, gm, a.layerType,
                              a.opacity, px.out);
        }
    });
}

void rangeWeightWorker(TaskFuncParams job) { MP_FillSignedDivisor(job.y0, job.y1, 0.25f); }

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelFocus) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    // Radius limited to 1..500 (the kernel width and weight tables), also
    // for a large kernel multiplier or preset value.
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, float(MP_MAX_BL_KERNELSIZE));
    const size_t pixels = size_t(width) * size_t(height);
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, 6)) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.value[kf::light::kCentreX] = params->p[2][0];
    a.value[kf::light::kCentreY] = params->p[2][1];
    a.value[kf::light::kViewHeight] = kf::light::focusViewHeight(params->p[1][0]);
    MP_WalkSetup(&a, params, W, H, rad, KF_LT_FOCUS_LAYER_ROW, KF_LT_FOCUS_GEOMETRY_ROW, source, buf.result,
                 buf.plane.get(), 2.0f);
    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    MP_MT_RunLuminancePlane(W, H, source, buf.plane.get(), params);
    MP_MT_RunTablePass(kf::light::rangeWeightWorker, tmpl);
    MP_RunBlockPass(MP_UseFullWorker(params, KF_LT_FOCUS_LAYER_ROW) ? kf::light::focusWorker<true>
                                                                    : kf::light::focusWorker<false>,
                    tmpl, W, H, 1);
    MP_CopyFrameResult(destination, buf.result, pixels * 6);
    return MP_SUCCESS;
}
