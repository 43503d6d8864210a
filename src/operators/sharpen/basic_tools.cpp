// Basic tone tools: brightness, contrast and gamma in one per-pixel step.
//
// Per channel value v (0..1): the gamma curve t = v^e from the power table,
// then contrast about mid-grey and a brightness shift,
//   t' = clamp((t - 0.5) * c + 0.5 + 0.5 * b, 0, 1),
// mixed into the pixel by the gradation of row 3 at the pixel's luminance,
//   r = v + g(L) * (t' - v).
// Rows: p[0][0] brightness (b = (p - 0.5) * 2), p[1][0] contrast (c = p * 2),
// p[2][0] gamma (e = (1 - p) * 1.99 + 0.005, squared when it is 1 or more),
// gradation row 3, layer row 4, geometry row 5. At 0.5, 0.5, 0.5 the three
// derived values are 0, 1 and 1: the identity.
//
// The film-type stage of the pipeline and the style looks call it in place
// with a flat gradation; then every channel value maps through one 16-bit
// table, built once per run (the fast path). The operator has no failure
// result: every run returns 0.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/common/table_workers.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/sharpen/sharpen_shared.h"
#include "runtime/dispatcher.h"

namespace kf::sharpen {

namespace {

inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// A slider of a preset or project file can hold anything: outside 0..1 it
// acts as the nearest end, NaN as the neutral middle.
inline float toneSlider(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 0.5f; }

struct BasicToolsArgs : MP_EffectArgs {
    float brightness = 0.0f;  // b, added as 0.5 * b
    float contrast = 1.0f;    // c
    float lum[3] = {0.0f, 0.0f, 0.0f};
    bool flat = true;            // gradation 1 everywhere: the table path
    const uint16_t* lut = nullptr;  // 65,536 results of the table path
    bool full = false;
    int geometryRow = KF_SH_BASICTOOLS_GEOMETRY_ROW;
};

inline float toneOf(const BasicToolsArgs& a, float t) {
    return clamp01((t - 0.5f) * a.contrast + 0.5f + 0.5f * a.brightness);
}

// One result per 16-bit value for the table path, formed as the frame's fast
// output forms its values.
void lutWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BasicToolsArgs*>(job.args);
    auto* lut = const_cast<uint16_t*>(a.lut);
    for (int i = std::max(job.y0, 0), e = std::min(job.y1, 65536); i < e; ++i) {
        const float r = toneOf(a, MP_CurveTable[i]);
        lut[i] = uint16_t(r / MP_SAMPLE_TO_FLOAT);
    }
}

void pixelWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BasicToolsArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey;
    const bool geometry = a.full && params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a.source + size_t(y) * size_t(w) * 3;
        uint16_t* out = a.dest + size_t(y) * size_t(w) * 3;
        if (a.flat && !a.full) {
            const uint16_t* lut = a.lut;
            for (size_t i = 0, n = size_t(w) * 3; i < n; ++i) out[i] = lut[in[i]];
            continue;
        }
        for (int x = 0; x < w; ++x, in += 3, out += 3) {
            const uint16_t c[3] = {in[0], in[1], in[2]};
            const MP_Float3 o{float(c[0]) * MP_SAMPLE_TO_FLOAT, float(c[1]) * MP_SAMPLE_TO_FLOAT,
                              float(c[2]) * MP_SAMPLE_TO_FLOAT};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a.geometryRow, params) : 1.0f;
            MP_Float3 r = o;
            if (m > 0.0f) {
                float g = 1.0f;
                if (!a.flat) {
                    const float l = a.lum[0] * o.x + a.lum[1] * o.y + a.lum[2] * o.z;
                    g = MP_GradationTable[MP_TruncToRange(l * 65535.0f, 0, 65535)];
                }
                r.x = o.x + g * (toneOf(a, MP_CurveTable[c[0]]) - o.x);
                r.y = o.y + g * (toneOf(a, MP_CurveTable[c[1]]) - o.y);
                r.z = o.z + g * (toneOf(a, MP_CurveTable[c[2]]) - o.z);
            }
            if (a.full)
                MP_FinalLayerStep(o, r, m, a.blendtype, a.opacity, out);
            else
                MP_FastResultStep(r, out);
        }
    }
}

float basicToolsExponent(float gamma) {
    float e = (1.0f - toneSlider(gamma)) * 1.99f + 0.005f;
    if (e >= 1.0f) e *= e;
    return e;
}

}  // namespace

}  // namespace kf::sharpen

KF_OPERATOR_ENTRY(MP_calcPixelBasicTools) {
    using namespace kf::sharpen;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    BasicToolsArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.dest = destination;
    a.brightness = (toneSlider(params->p[0][0]) - 0.5f) * 2.0f;
    a.contrast = toneSlider(params->p[1][0]) * 2.0f;
    a.power = basicToolsExponent(params->p[2][0]);
    // A block handed over without luminance weights (a zeroed standard
    // block) weights the gradation by the usual video luminance.
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    if (!(a.lum[0] + a.lum[1] + a.lum[2] > 0.0f) || !(a.lum[0] + a.lum[1] + a.lum[2] < 4.0f)) {
        a.lum[0] = 0.299f;
        a.lum[1] = 0.587f;
        a.lum[2] = 0.114f;
    }

    MP_calcGeometryPrepare(w, h, KF_SH_BASICTOOLS_GEOMETRY_ROW, params);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_SH_BASICTOOLS_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.full = MP_UseFullWorker(params, KF_SH_BASICTOOLS_LAYER_ROW);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcPowerTable1b, tmpl);
    MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);
    a.flat = std::all_of(MP_GradationTable, MP_GradationTable + 65536, [](float g) { return g == 1.0f; });

    // Without its 128 KiB table the run takes the per-pixel path.
    kf::operators::HeapBlock lut;
    if (a.flat && !a.full) {
        lut = kf::operators::HeapBlock(65536 * sizeof(uint16_t));
        if (lut) {
            a.lut = lut.as<uint16_t>();
            MP_MT_RunTablePass(lutWorker, tmpl);
        } else {
            a.flat = false;
        }
    }
    MP_RunBlockPass(pixelWorker, tmpl, w, h, 8);
    return MP_SUCCESS;
}
