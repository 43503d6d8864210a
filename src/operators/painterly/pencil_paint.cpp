// Pencil paints: where the luminance varies around a pixel (the mean of a
// power of the luminance differences over the kernel footprint) a stroke is
// drawn, grey on white paper (PencilPaint) or in the pixel's own colour on
// white (ColorPencilPaint); a gradation curve over the pixel's luminance
// decides how much of the drawing replaces the photograph. The main pass
// reads only the luminance plane, the tables and the pixel itself from the
// source, so it writes the destination directly, also in place. PencilPaint's
// OpenCL kernel (pencil_paint.cl) computes the same taps and tables.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/common/effect_args.h"
#include "operators/common/luminance_paint.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

int pencilRadius(const MP_Params* p) {
    return clampRadius(p->previewscalingfactor * KF_PT_PENCIL_RADIUS * p->unit_kernel_multiplier, 2);
}

namespace {

struct PencilArgs : MP_EffectArgs {
    const Footprint* fp = nullptr;
    float edgePower = 0.0f;  // exponent of the luminance differences
    float strength = 0.0f;   // exponent of the stroke
};

// E (signed curve table), V (gradation table of row 2) and S (curve table).
void pencilTables(TaskFuncParams job) {
    const auto& a = *static_cast<const PencilArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) {
        const float v = float(i) * k;
        MP_SetSignedEntry(MP_SignedCurveTable, i, std::pow(v, a.edgePower));
        MP_CurveTable[i] = std::pow(v, a.strength);
    }
    MP_MT_CalcGradationTable2b(job);
}

// Stroke F and gradation G of pixel (x, y) with plane luminance l0.
inline void stroke(const PencilArgs& a, int x, int y, int l0, float* F, float* G) {
    const Footprint& fp = *a.fp;
    const float* edge = MP_SignedTableCentre(MP_SignedCurveTable) - l0;
    const int dy0 = std::max(-fp.r, -y), dy1 = std::min(fp.r, a.sizey - 1 - y);
    float D = 0.0f;
    int n = 0;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = fp.half[MP_MAX_KERNEL_HEIGHT + dy];
        const uint16_t* lum = a.luminance + size_t(y + dy) * size_t(a.sizex);
        if (fp.panorama) {
            for (int dx = -hw; dx <= hw; ++dx) D += edge[lum[fp.column(x + dx)]];
            n += 2 * hw + 1;
        } else {
            const int dx0 = std::max(-hw, -x), dx1 = std::min(hw, a.sizex - 1 - x);
            for (int dx = dx0; dx <= dx1; ++dx) D += edge[lum[x + dx]];
            n += dx1 - dx0 + 1;
        }
    }
    const float t = (D / float(std::max(n, 1)) - KF_PT_PENCIL_STROKE_OFFSET) * KF_PT_PENCIL_STROKE_GAIN;
    *F = t < 0.0f ? 0.0f : MP_CurveTable[MP_TruncToRange(t * 65535.0f, 0, 65535)];
    *G = MP_GradationTable[l0];
}

template <bool Colour, bool Full>
void pencilWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const PencilArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* s = a.source + p * 3;
            uint16_t* out = a.dest + p * 3;
            const float v[3] = {float(s[0]), float(s[1]), float(s[2])};
            const MP_Float3 o{v[0] * k, v[1] * k, v[2] * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, KF_PT_PENCIL_GEOMETRY_ROW, params);
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out);
                    continue;
                }
            }
            float F, G;
            stroke(a, x, y, a.luminance[p], &F, &G);
            if constexpr (Full) {
                MP_Float3 e;
                if constexpr (Colour) {
                    e = MP_Float3{G * (F * o.x + (1.0f - F)) + (1.0f - G) * o.x,
                                  G * (F * o.y + (1.0f - F)) + (1.0f - G) * o.y,
                                  G * (F * o.z + (1.0f - F)) + (1.0f - G) * o.z};
                } else {
                    const float ink = G * (1.0f - F);
                    e = MP_Float3{ink + (1.0f - G) * o.x, ink + (1.0f - G) * o.y, ink + (1.0f - G) * o.z};
                }
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out);
            } else if constexpr (Colour) {
                const float oc[3] = {o.x, o.y, o.z};
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_TruncToSample(65535.0f * ((1.0f - G) * oc[c] + G * (F * oc[c] + 1.0f - F)));
            } else {
                const float ink = (1.0f - F) * 65535.0f * G;
                for (int c = 0; c < 3; ++c) out[c] = MP_TruncToSample(v[c] * (1.0f - G) + ink);
            }
        }
}

template <bool Colour>
int runPencil(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    auto* plane = static_cast<uint16_t*>(scratchBuffer(pixels * 2));
    if (!plane) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_PENCIL_GEOMETRY_ROW, params);

    Footprint fp;
    fp.init(W, H, pencilRadius(params), params, MP_UI_GetPanoramaMode() != 0);
    PencilArgs a;
    a.sizex = W;
    a.sizey = H;
    a.radius = fp.r;
    a.source = source;
    a.luminance = plane;
    a.dest = destination;
    a.fp = &fp;
    a.edgePower = 1.0f - (params->p[0][0] * 0.16f + 0.74f) + KF_PT_POWER_FLOOR;
    a.strength = (1.0f - params->p[1][0]) * 0.5f + 0.4f;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunStripePass(MP_MT_CalcLuminancePlanePaint, tmpl, H);
    MP_MT_RunTablePass(pencilTables, tmpl);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_PENCIL_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    const bool full = MP_UseFullWorker(params, KF_PT_PENCIL_LAYER_ROW);
    MP_RunBlockPass(full ? pencilWorker<Colour, true> : pencilWorker<Colour, false>, tmpl, W, H, 1);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelPencilPaint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runPencil<false>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelColorPencilPaint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runPencil<true>(width, height, source, destination, params);
}
