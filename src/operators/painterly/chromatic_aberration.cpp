// Chromatic aberration removal: where a pixel differs in colour from the
// neighbours of similar brightness around it (a bilateral mean of the colour
// differences over the kernel footprint), it is pulled toward its own grey
// value. The luminance plane and the RGB result share the scratch buffer;
// the result is copied to the destination at the end, so the operator may run
// in place. The OpenCL kernel of the same name (chromatic_aberration.cl)
// computes the same taps and weights.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/luminance_paint.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

int chromaticRadius(const MP_Params* p) {
    return clampRadius(p->p[0][0] * KF_PT_MAX_CA_KERNELSIZE * p->previewscalingfactor * p->unit_kernel_multiplier, 1);
}

namespace {

struct ChromaticArgs : MP_EffectArgs {
    const Footprint* fp = nullptr;
    int geometryRow = KF_PT_CHROMATIC_GEOMETRY_ROW;
};

void rangeTableWorker(TaskFuncParams job) {
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_SetSignedEntry(MP_SignedDivisorTable, i, 1.0f / (float(i) * k + KF_PT_CA_RANGE_OFFSET));
}

// Strength f of pixel (x, y) whose centre colour (for the differences) is
// c0 and luminance l0.
inline float fringeStrength(const ChromaticArgs& a, int x, int y, const int c0[3], int l0) {
    const Footprint& fp = *a.fp;
    const float* range = MP_SignedTableCentre(MP_SignedDivisorTable) - l0;
    const int dy0 = std::max(-fp.r, -y), dy1 = std::min(fp.r, a.sizey - 1 - y);
    float S = 0.0f, W = 0.0f;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = fp.half[MP_MAX_KERNEL_HEIGHT + dy];
        const float* kw = MP_KernelWeightTable + size_t(dy + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE +
                          MP_MAX_KERNEL_HEIGHT;
        const size_t row = size_t(y + dy) * size_t(a.sizex);
        const uint16_t* lum = a.luminance + row;
        const uint16_t* rgb = a.source + row * 3;
        auto tap = [&](int dx, int xx) {
            const uint16_t* c = rgb + size_t(xx) * 3;
            const float w = range[lum[xx]] * kw[dx];
            S += float(std::abs(c0[0] - int(c[0])) + std::abs(c0[1] - int(c[1])) + std::abs(c0[2] - int(c[2]))) * w;
            W += w;
        };
        if (fp.panorama) {
            for (int dx = -hw; dx <= hw; ++dx) tap(dx, fp.column(x + dx));
        } else {
            const int dx0 = std::max(-hw, -x), dx1 = std::min(hw, a.sizex - 1 - x);
            for (int dx = dx0; dx <= dx1; ++dx) tap(dx, x + dx);
        }
    }
    const float f = ((S * KF_PT_CA_DIFF_SCALE) / W - KF_PT_CA_THRESHOLD) * a.power;
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

template <bool Full>
void chromaticWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ChromaticArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* s = a.source + p * 3;
            uint16_t* out = a.dest + p * 3;
            const int l0 = a.luminance[p];
            if constexpr (Full) {
                const MP_Float3 o{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
                float m = 1.0f;
                if (geometry) {
                    m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, a.geometryRow, params);
                    if (!(m > 0.0f)) {
                        MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out);
                        continue;
                    }
                }
                // Centre values as the float path writes them back.
                const int c0[3] = {int(o.x * 65535.0f), int(o.y * 65535.0f), int(o.z * 65535.0f)};
                const float f = fringeStrength(a, x, y, c0, l0);
                const float g = float(l0) * k;
                const MP_Float3 e{(1.0f - f) * o.x + f * g, (1.0f - f) * o.y + f * g, (1.0f - f) * o.z + f * g};
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out);
            } else {
                const int c0[3] = {s[0], s[1], s[2]};
                const float f = fringeStrength(a, x, y, c0, l0);
                const float gl = float(l0) * f;
                for (int c = 0; c < 3; ++c) out[c] = MP_TruncToSample(float(s[c]) * (1.0f - f) + gl);
            }
        }
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelChromaticAberration) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const int r = chromaticRadius(params);
    auto* scratch = static_cast<uint16_t*>(scratchBuffer(pixels * 8));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_CHROMATIC_GEOMETRY_ROW, params);

    Footprint fp;
    fp.init(W, H, r, params, MP_UI_GetPanoramaMode() != 0);
    ChromaticArgs a;
    a.sizex = W;
    a.sizey = H;
    a.radius = fp.r;
    a.radiusnorm = 65535.0f / float(fp.r * fp.r);
    a.power = params->p[1][0] * KF_PT_CA_POWER_SCALE;
    a.source = source;
    a.luminance = scratch;
    a.dest = scratch + pixels;
    a.fp = &fp;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunStripePass(MP_MT_CalcLuminancePlanePaint, tmpl, H);
    MP_MT_RunKernelWeightTable(fp.r, a.radiusnorm, fp.lxMax);
    MP_MT_RunTablePass(rangeTableWorker, tmpl);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_CHROMATIC_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    const bool full = MP_UseFullWorker(params, KF_PT_CHROMATIC_LAYER_ROW);
    MP_RunBlockPass(full ? chromaticWorker<true> : chromaticWorker<false>, tmpl, W, H, 1);
    MP_CopyFrameResult(destination, a.dest, pixels * 6);
    return MP_SUCCESS;
}
