// Gaussian smoothing and aura: a four-pass box blur whose radius is a
// fraction of the image's shorter side (so preview and full size look
// alike). GaussSmooth replaces the image by the blur; GaussAura darkens the
// image by a power curve, screens its blur over it and stretches the
// result's luminance range to full range.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/statistics.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "operators/common/table_workers.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_registry.h"

namespace kf::painterly {

int gaussBlurRadius(int width, int height, float size) {
    const float m = float(std::min(width, height));
    const float v = m * std::pow(size, 1.3f) * 0.48f;
    // The box blur caps its pass radius at the image width itself; NaN and
    // negative sizes mean no blur.
    return MP_TruncToRange(v, 0, 1 << 24);
}

namespace {

struct GaussArgs : MP_EffectArgs {
    const uint16_t* blurred = nullptr;
    float aura = 0.0f;  // GaussAura's screen strength a
    int geometryRow = 2;
};

template <bool Aura, bool Full>
void gaussWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const GaussArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    const size_t stride = size_t(a.sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a.source + size_t(y) * stride;
        const uint16_t* bl = a.blurred + size_t(y) * stride;
        uint16_t* out = a.dest + size_t(y) * stride;
        for (int x = 0; x < a.sizex; ++x) {
            const size_t i = size_t(x) * 3;
            const MP_Float3 o{float(in[i]) * k, float(in[i + 1]) * k, float(in[i + 2]) * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, a.geometryRow, params);
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out + i);
                    continue;
                }
            }
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float b = float(bl[i + j]) * k;
                if constexpr (Aura) {
                    // The fast worker indexes by the sample itself; the full
                    // one by the sample read as a float and scaled back.
                    const int idx = Full ? MP_TruncToRange((&o.x)[j] * 65535.0f, 0, 65535) : int(in[i + j]);
                    const float d = MP_CurveTable[idx];
                    e[j] = std::clamp(d + a.aura * b * (1.0f - d), 0.0f, 1.0f);
                } else {
                    e[j] = b;
                }
            }
            if constexpr (Full)
                MP_FinalLayerStep(o, MP_Float3{e[0], e[1], e[2]}, m, a.blendtype, a.opacity, out + i);
            else if constexpr (Aura)
                for (int j = 0; j < 3; ++j) out[i + j] = MP_TruncToSample(e[j] * 65535.0f);
            else
                MP_FastResultStep(MP_Float3{e[0], e[1], e[2]}, out + i);
        }
    }
}

// Copies the source into `copy` and blurs it in place: four passes of radius
// trunc(r / 4). A failed blur leaves the copy unblurred.
void blurredCopy(int w, int h, const uint16_t* source, uint16_t* copy, int r) {
    MP_MT_CopyBytes(copy, source, size_t(w) * size_t(h) * 6);
    MP_MT_BoxBlurRGB16(r, 4, w, h, copy, copy, 6, 6);
}

}  // namespace

}  // namespace kf::painterly

using namespace kf::painterly;

KF_OPERATOR_ENTRY(MP_calcPixelGaussSmooth) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const int r = gaussBlurRadius(W, H, params->p[0][0]);
    MP_calcGeometryPrepare(W, H, KF_PT_GAUSSSMOOTH_GEOMETRY_ROW, params);
    const bool full = MP_UseFullWorker(params, KF_PT_GAUSSSMOOTH_LAYER_ROW);
    if (!full) {
        // Without blend, opacity or mask the result is the blurred image
        // itself (a sample read as a float and written back is unchanged):
        // the blur runs straight in the destination.
        if (source != destination) std::memcpy(destination, source, size_t(W) * size_t(H) * 6);
        MP_MT_BoxBlurRGB16(r, 4, W, H, destination, destination, 6, 6);
        return MP_SUCCESS;
    }
    kf::operators::HeapBlock copy(size_t(W) * size_t(H) * 6);
    if (!copy) return MP_OUTOFMEMORY;
    blurredCopy(W, H, source, copy.as<uint16_t>(), r);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_GAUSSSMOOTH_LAYER_ROW);
    GaussArgs a;
    a.sizex = W;
    a.sizey = H;
    a.radius = r;
    a.source = source;
    a.dest = destination;
    a.blurred = copy.as<uint16_t>();
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.geometryRow = KF_PT_GAUSSSMOOTH_GEOMETRY_ROW;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(gaussWorker<false, true>, tmpl, W, H, 1);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelGaussAura) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    float savedShapes[MP_MAX_PARAMETERSETS];
    std::memcpy(savedShapes, params->p[KF_PT_GAUSSAURA_GEOMETRY_ROW], sizeof(savedShapes));
    const int r = gaussBlurRadius(W, H, params->p[0][0]);
    const float aura = params->p[1][0];
    // An exponent below 0 would make the darkening curve infinite at 0.
    const float power = std::max(3.0f * params->p[2][0] + 1.0f, 0.0f);
    kf::operators::HeapBlock copy(size_t(W) * size_t(H) * 6);
    if (!copy) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_GAUSSAURA_GEOMETRY_ROW, params);

    MP_EffectArgs tables;
    tables.power = power;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &tables;
    MP_MT_RunTablePass(MP_MT_CalcPowerTable1b, tmpl);
    blurredCopy(W, H, source, copy.as<uint16_t>(), r);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_GAUSSAURA_LAYER_ROW);
    GaussArgs a;
    a.sizex = W;
    a.sizey = H;
    a.radius = r;
    a.source = source;
    a.dest = destination;
    a.blurred = copy.as<uint16_t>();
    a.aura = aura;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.geometryRow = KF_PT_GAUSSAURA_GEOMETRY_ROW;
    tmpl.args = &a;
    const bool full = MP_UseFullWorker(params, KF_PT_GAUSSAURA_LAYER_ROW);
    MP_RunBlockPass(full ? gaussWorker<true, true> : gaussWorker<true, false>, tmpl, W, H, 4);
    copy.reset();

    // Levels step: blend type 0, opacity 100 % and the aura's own shapes as
    // geometry row 1; the record keeps these values afterwards.
    for (auto& row : params->p) std::fill(std::begin(row), std::end(row), 0.0f);
    params->p[0][1] = 100.0f;
    std::memcpy(params->p[1], savedShapes, sizeof(savedShapes));
    MP_UI_GetMinMaxLuminance(float(W), float(H), destination, &params->lummin, &params->lummax);
    // The colour family's automatic black/white point is this step, reached
    // by name so that the families stay independent of each other.
    const kf::runtime::OperatorFacts* bw = kf::runtime::findFacts("MP_calcPixelautomaticbwpoint");
    if (!bw || !bw->entry) return MP_SUCCESS;
    return bw->entry(width, height, destination, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
