// Recover denoise: gives an already denoised image back the luminance of the
// unprocessed image where the denoised image still shows structure. The
// weighted mean absolute luminance difference around each pixel of the
// current image (times four, limited to 1, times the strength) says how far
// each channel moves towards its value at the unprocessed luminance; the
// move is weighted by the channel itself, so bright channels move more.
//
// Source: the unprocessed image. Destination: on entry the current image,
// on return the result; the workers read it and write a result buffer that
// is copied at the end.
#include <algorithm>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/splines.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"

void MP_MT_DeNoiseRecoverPixels(TaskFuncParams job);
void MP_MT_DeNoiseRecoverPixelsFast(TaskFuncParams job);

namespace {

constexpr int kLayerRowDenoiseRecover = KF_DN_WALK_LAYER_ROW;
constexpr int kGeometryRowDenoiseRecover = KF_DN_WALK_GEOMETRY_ROW;

template <bool Full>
void recoverWorker(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float st = a.strength;
    const uint16_t* plane = a.plane;
    MP_WalkForEachPixel(job, a.current, [&](const MP_WalkPixel& px, const int* cols) {
        const int x = px.x, y = px.y;
        const size_t idx = px.idx;
        const uint16_t* cp = px.in;
        uint16_t* out = px.out;
        const MP_Float3 c = MP_WalkPixelFloat(cp);
        float g = 1.0f;
        if (Full && !MP_WalkFullPixelStart(a, params, px, &g)) return;
        const float lc = lr * c.x + lg * c.y + lb * c.z;
        const int L0 = MP_DeNoiseGradationIndex(lc * 65535.0f);
        float sw = 0.0f, sd = 0.0f;
        MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int kx, int ky, size_t n) {
            const float k = MP_WalkWeightRow(ky)[kx];
            const int d = L0 - int(plane[n]);
            sw += k;
            sd += float(d < 0 ? -d : d) * k;
        });
        const float M = sw > 0.0f ? std::clamp(sd / sw * MP_SAMPLE_TO_FLOAT * 4.0f, 0.0f, 1.0f) * st : 0.0f;
        const uint16_t* op = a.source + idx * 3;
        const float lo = (lr * float(op[0]) + lg * float(op[1]) + lb * float(op[2])) * MP_SAMPLE_TO_FLOAT;
        const float rho = lc > 0.0f ? lo / lc : lo;
        const float v = MP_GradationTable[L0];
        auto channel = [&](float ch) {
            const float mc = M * ch;
            const float r = std::min((1.0f - mc) * ch + mc * (ch * rho), 1.0f);
            // v r + (1 - v) ch, formed so that r = ch (strength 0) gives ch
            // exactly whatever v is.
            return ch + v * (r - ch);
        };
        const MP_Float3 r{channel(c.x), channel(c.y), channel(c.z)};
        if (Full) {
            MP_FinalLayerStep(c, r, g, a.layerType, a.opacity, out);
        } else {
            MP_FastResultStep(r, out);
        }
    });
}

}  // namespace

void MP_MT_DeNoiseRecoverPixels(TaskFuncParams job) { recoverWorker<true>(job); }
void MP_MT_DeNoiseRecoverPixelsFast(TaskFuncParams job) { recoverWorker<false>(job); }

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseRecover) {
    (void)bytesPerPixelIn;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusStep4(params, 50.0f);

    const size_t pixels = size_t(width) * size_t(height);
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, bytesPerPixelOut)) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.strength = params->p[1][0];
    a.current = destination;
    MP_WalkSetup(&a, params, W, H, rad, kLayerRowDenoiseRecover, kGeometryRowDenoiseRecover, source, buf.result, buf.plane.get(), 2.0f);
    // The walk measures the structure of the current image.
    MP_MT_RunLuminancePlane(W, H, destination, buf.plane.get(), params);
    MP_MT_CalcGradationTable2bPass(params);

    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    const MP_TaskFunc worker =
        MP_UseFullWorker(params, kLayerRowDenoiseRecover) ? MP_MT_DeNoiseRecoverPixels : MP_MT_DeNoiseRecoverPixelsFast;
    MP_RunBlockPass(worker, tmpl, W, H, 1);

    // After an abort the destination keeps the current image.
    MP_CopyFrameResult(destination, buf.result, pixels * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}
