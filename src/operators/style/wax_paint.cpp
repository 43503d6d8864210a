// Wax paint: the picture's luminance read as a relief lit by one light.
// Every pixel's colour is multiplied by a lighting factor from the angle
// between the relief's normal (the luminance slope of its window) and the
// light. The measurement written here (relief.h) serves every relief
// operator of the family.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "operators/style/relief.h"
#include "operators/style/relief_workers.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"

namespace kf::style {

namespace {
std::atomic<bool> g_failWrap{false};

void zeroWeights() {
    std::fill(std::begin(MP_SlopeWeights), std::end(MP_SlopeWeights), 0.0f);
    std::fill(std::begin(MP_SlopeWeightsAbs), std::end(MP_SlopeWeightsAbs), 0.0f);
}
}  // namespace

void failReliefWrapTableForTests(bool on) { g_failWrap.store(on, std::memory_order_relaxed); }

int reliefRadius(float value, float scale, const MP_Params* params) {
    const float psf = previewScale(params);
    const float ukm = params->unit_kernel_multiplier;
    return MP_TruncToRange(value * scale * psf * ukm, 1, KF_ST_RELIEF_MAX_RADIUS);
}

void reliefHyperbolicWeights(int ks) {
    zeroWeights();
    for (int o = -ks; o <= ks; ++o) {
        const float w = MP_sign(float(o)) * float(ks) / float(std::abs(o) + 1);
        MP_SlopeWeights[KF_ST_RELIEF_CENTRE + o] = w;
        MP_SlopeWeightsAbs[KF_ST_RELIEF_CENTRE + o] = std::fabs(w);
    }
}

void reliefGaussianWeights(int ks) {
    zeroWeights();
    const float k2 = float(ks * ks);
    for (int o = -ks; o <= ks; ++o) {
        const float w = MP_sign(float(o)) * MP_exp(-float(o * o) / k2) / (KF_ST_RELIEF_PI * k2);
        MP_SlopeWeights[KF_ST_RELIEF_CENTRE + o] = w;
        MP_SlopeWeightsAbs[KF_ST_RELIEF_CENTRE + o] = std::fabs(w);
    }
}

void reliefReflectorWeights(int ks) {
    zeroWeights();
    const float k2 = float(ks) * float(ks);
    for (int o = -ks; o <= ks; ++o) {
        const float w = MP_exp(-float(o * o) / k2) * MP_sign(float(o)) / (3.1415927f * k2);
        MP_SlopeWeights[KF_ST_RELIEF_CENTRE + o] = w;
        MP_SlopeWeightsAbs[KF_ST_RELIEF_CENTRE + o] = std::fabs(w);
    }
}

bool reliefSizeUsable(unsigned width, unsigned height) {
    // Sizes whose products would not fit the plane's index arithmetic are
    // refused as memory that cannot be had.
    return width <= 0x3FFFFFFFu && height <= 0x3FFFFFFFu;
}

bool reliefBegin(ReliefArgs& a, int width, int height, uint16_t* source, uint16_t* dest, const MP_Params* params,
                 int ks, kf::operators::HeapBlock& wrapBlock) {
    const size_t pixels = size_t(width) * size_t(height);
    auto* plane = static_cast<float*>(MP_UI_GetBuffer(pixels * sizeof(float)));
    if (!plane) return false;
    // The column table depends only on the width: made once here, so a job
    // never meets a missing table (and the run reports it instead).
    if (MP_UI_GetPanoramaMode() != 0) {
        if (!g_failWrap.load(std::memory_order_relaxed))
            wrapBlock = kf::operators::HeapBlock(size_t(width) * 3 * sizeof(int32_t));
        if (!wrapBlock) return false;
        int32_t* wrap = wrapBlock.as<int32_t>();
        for (size_t i = 0; i < size_t(width) * 3; ++i) wrap[i] = int32_t(i % size_t(width));
        a.wrap = wrap;
    } else {
        a.wrap = nullptr;
    }
    a.sizex = width;
    a.sizey = height;
    a.source = source;
    a.dest = dest;
    a.plane = plane;
    a.ks = ks;
    // Window half-widths from the kernel width table, at most the width (the
    // column table holds three widths) and the 500 offsets of the weights.
    const int limit = std::min(width, KF_ST_RELIEF_MAX_RADIUS);
    a.reach = 0;
    std::fill(std::begin(a.half), std::end(a.half), int16_t(0));
    for (int ky = -ks; ky <= ks; ++ky) {
        const int hw = std::clamp(int(params->lx[KF_ST_RELIEF_CENTRE + ky]), 0, limit);
        a.half[KF_ST_RELIEF_CENTRE + ky] = int16_t(hw);
        a.reach = std::max(a.reach, hw);
    }
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    return true;
}

void reliefSetLight(ReliefArgs& a, float lx, float ly, float lz) {
    a.lx = lx;
    a.ly = ly;
    a.lz = lz;
    a.lnorm = std::sqrt(lx * lx + ly * ly + lz * lz);
}

void reliefPlane(ReliefArgs& a, MP_Params* params) {
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunStripePass(MP_MT_CalcFloatLuminance, tmpl, a.sizey);
}

void reliefPowerCurve(ReliefArgs& a, MP_Params* params, float power) {
    a.power = power;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcBoostedPowerTable, tmpl);
}

void reliefShade(ReliefArgs& a, MP_Params* params, int layerRow, MP_TaskFunc fast, MP_TaskFunc full) {
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(useFullWorker(params, layerRow) ? full : fast, tmpl, a.sizex, a.sizey, 1);
}

}  // namespace kf::style

using kf::style::ReliefArgs;

namespace {

// Lighting factor of the wax paint and light tuner: the power curve at the
// cosine of the light angle.
inline float lightFactor(const ReliefArgs& a, float sx, float sy) {
    return MP_CurveTable[kf::style::reliefCurveIndex(kf::style::reliefCosine(a, sx, sy))];
}

}  // namespace

void MP_MT_ShadeWaxPaintFast(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFastRows(a, job.y0, job.y1, [&](int x, int y, float, float sx, float sy) {
        const float f = lightFactor(a, sx, sy);
        const size_t o = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
        for (int c = 0; c < 3; ++c) a.dest[o + c] = MP_TruncToSample(float(a.source[o + c]) * f);
    });
}

void MP_MT_ShadeWaxPaintFull(TaskFuncParams job) {
    const ReliefArgs& a = *static_cast<const ReliefArgs*>(job.args);
    kf::style::reliefFullRows(job, KF_ST_WAXPAINT_GEOMETRY_ROW, [&](int x, int y, MP_Float3 s) {
        // The centre from the colour itself, in floats.
        const float l0 = a.lum[0] * s.x + a.lum[1] * s.y + a.lum[2] * s.z;
        float sx, sy;
        kf::style::reliefNormalise(a, kf::style::reliefMeasure(a, x, y, l0), sx, sy);
        const float f = lightFactor(a, sx, sy);
        return MP_Float3{s.x * f, s.y * f, s.z * f};
    });
}

KF_OPERATOR_ENTRY(MP_calcPixelWaxPaint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using kf::style::slider;
    if (width == 0 || height == 0) return MP_SUCCESS;
    if (!kf::style::reliefSizeUsable(width, height)) return MP_OUTOFMEMORY;
    const int w = int(width), h = int(height);
    const int ks = kf::style::reliefRadius(slider(params, 0, 0), KF_ST_RELIEF_KERNEL_SIZE, params);
    const float power = slider(params, 1, 0) * 2.0f + KF_ST_RELIEF_EPSILON;
    ReliefArgs a;
    kf::operators::HeapBlock wrap;
    if (!kf::style::reliefBegin(a, w, h, source, destination, params, ks, wrap)) return MP_OUTOFMEMORY;
    kf::style::reliefSetLight(a, slider(params, 2, 0) - 0.5f, slider(params, 2, 1) - 0.5f, KF_ST_RELIEF_LIGHT_HEIGHT);
    a.scale = KF_ST_WAXPAINT_SLOPE_SCALE;
    MP_calcGeometryPrepare(w, h, KF_ST_WAXPAINT_GEOMETRY_ROW, params);
    kf::style::reliefPlane(a, params);
    kf::style::reliefHyperbolicWeights(ks);
    kf::style::reliefPowerCurve(a, params, power);
    kf::style::reliefShade(a, params, KF_ST_WAXPAINT_LAYER_ROW, MP_MT_ShadeWaxPaintFast, MP_MT_ShadeWaxPaintFull);
    return MP_SUCCESS;
}
