// The steps every relief-lighting entry shares (relief.h): the window
// radius, the slope weights, the scratch plane and column wrap table, the
// luminance plane, the power curve and the band schedule of the shading.
#include "operators/style/relief.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "operators/style/style_frame.h"

namespace kf::style {

namespace {
// Relaxed order is enough because the flag guards no other data. It stays set until a call passes
// false.
std::atomic<bool> g_failWrap{false};

// Both tables are globals that outlive a run, so the weight functions call this before writing
// their own 2 * ks + 1 entries.
void zeroWeights() {
    std::fill(std::begin(MP_SlopeWeights), std::end(MP_SlopeWeights), 0.0f);
    std::fill(std::begin(MP_SlopeWeightsAbs), std::end(MP_SlopeWeightsAbs), 0.0f);
}
}  // namespace

void failReliefWrapTableForTests(bool on) { g_failWrap.store(on, std::memory_order_relaxed); }

// With a value of 0.5, a scale of 50 and both multipliers at 1 the radius is 25. The lower bound
// of 1 also keeps the weight functions from dividing by ks^2 = 0.
int reliefRadius(float value, float scale, const MP_Params* params) {
    const float psf = previewScale(params);
    const float ukm = params->unit_kernel_multiplier;
    return MP_TruncToRange(value * scale * psf * ukm, 1, KF_ST_RELIEF_MAX_RADIUS);
}

void reliefHyperbolicWeights(int ks) {
    zeroWeights();
    for (int o = -ks; o <= ks; ++o) {
        // For ks = 4, offset 1 weighs 4 / 2 = 2 and offset -3 weighs -4 / 4 = -1, so near
        // neighbours dominate the slope.
        const float w = MP_sign(float(o)) * float(ks) / float(std::abs(o) + 1);
        MP_SlopeWeights[KF_ST_RELIEF_CENTRE + o] = w;
        MP_SlopeWeightsAbs[KF_ST_RELIEF_CENTRE + o] = std::fabs(w);
    }
}

void reliefGaussianWeights(int ks) {
    zeroWeights();
    const float k2 = float(ks * ks);
    for (int o = -ks; o <= ks; ++o) {
        // At o = ks = 10 this is exp(-1) / (pi * 100), about 0.00117. The constant divisor scales
        // the slope sums and the absolute sums alike, so it cancels in reliefNormalise.
        const float w = MP_sign(float(o)) * MP_exp(-float(o * o) / k2) / (KF_ST_RELIEF_PI * k2);
        MP_SlopeWeights[KF_ST_RELIEF_CENTRE + o] = w;
        MP_SlopeWeightsAbs[KF_ST_RELIEF_CENTRE + o] = std::fabs(w);
    }
}

void reliefReflectorWeights(int ks) {
    zeroWeights();
    const float k2 = float(ks) * float(ks);
    for (int o = -ks; o <= ks; ++o) {
        // The factors are multiplied in another order than in reliefGaussianWeights, which can
        // change the last bits of a weight; merging the two functions could change pixels.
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
    // Widened before multiplying: 50000 x 50000 pixels already exceed a 32-bit int.
    const size_t pixels = size_t(width) * size_t(height);
    auto* plane = static_cast<float*>(MP_UI_GetBuffer(pixels * sizeof(float)));
    if (!plane) return false;
    // The column table depends only on the width: made once here, so a job
    // never meets a missing table (and the run reports it instead).
    if (MP_UI_GetPanoramaMode() != 0) {
        // With the hook on, the empty block passed by reliefRun stays empty and takes the same
        // exit as a failed allocation.
        if (!g_failWrap.load(std::memory_order_relaxed))
            wrapBlock = kf::operators::HeapBlock(size_t(width) * 3 * sizeof(int32_t));
        if (!wrapBlock) return false;
        int32_t* wrap = wrapBlock.as<int32_t>();
        // Holds 0..width-1 three times. For width 4, column 0 with kx = -1 reads entry 3, which is
        // column 3; column 3 with kx = 1 reads entry 8, which is column 0.
        for (size_t i = 0; i < size_t(width) * 3; ++i) wrap[i] = int32_t(i % size_t(width));
        // Only borrowed: wrapBlock must outlive every pass that measures slopes.
        a.wrap = wrap;
    } else {
        // Null makes reliefMeasure cut the window at the left and right edges instead of wrapping.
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
        // Clamped before the narrowing to int16_t. A negative table entry becomes 0, which leaves
        // just the centre column in that row.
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
    // Divisor in reliefCosine, so the vector must not be zero; reliefSliders ensures that with its
    // fixed height of 0.1.
    a.lnorm = std::sqrt(lx * lx + ly * ly + lz * lz);
}

// Needs reliefBegin first, for the source, plane and sizes it stores in the record.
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

// Fills only the shared choices. The workers stay null and the rows 0, so the caller sets them
// before reliefRun.
ReliefRun reliefSliders(const MP_Params* params, float powerScale, int lightRow, float lightScale) {
    ReliefRun run;
    run.radiusValue = slider(params, 0, 0);
    run.kernelSize = KF_ST_RELIEF_KERNEL_SIZE;
    // The epsilon keeps the power above 0 when the strength slider is at 0.
    run.power = slider(params, 1, 0) * powerScale + KF_ST_RELIEF_EPSILON;
    run.light[0] = (slider(params, lightRow, 0) - 0.5f) * lightScale;
    run.light[1] = (slider(params, lightRow, 1) - 0.5f) * lightScale;
    run.light[2] = KF_ST_RELIEF_LIGHT_HEIGHT;
    return run;
}

int reliefRun(ReliefArgs& a, const ReliefRun& run, unsigned width, unsigned height, uint16_t* source,
              uint16_t* dest, MP_Params* params) {
    if (width == 0 || height == 0) return MP_SUCCESS;
    if (!reliefSizeUsable(width, height)) return MP_OUTOFMEMORY;
    const int w = int(width), h = int(height);
    const int ks = reliefRadius(run.radiusValue, run.kernelSize, params);
    // Declared here so that the column table lives until the shading has returned.
    kf::operators::HeapBlock wrap;
    if (!reliefBegin(a, w, h, source, dest, params, ks, wrap)) return MP_OUTOFMEMORY;
    reliefSetLight(a, run.light[0], run.light[1], run.light[2]);
    a.scale = run.scale;
    MP_calcGeometryPrepare(w, h, run.geometryRow, params);
    // A custom plane function runs after reliefBegin, so it finds a.plane already allocated.
    if (run.plane) {
        if (!run.plane(a, params)) return MP_OUTOFMEMORY;
    } else {
        reliefPlane(a, params);
    }
    // Uses the same ks that reliefBegin stored, so the weights cover exactly the window rows that
    // are measured.
    switch (run.weights) {
        case ReliefWeighting::Hyperbolic: reliefHyperbolicWeights(ks); break;
        case ReliefWeighting::Gaussian: reliefGaussianWeights(ks); break;
        case ReliefWeighting::Reflector: reliefReflectorWeights(ks); break;
    }
    if (run.curve) reliefPowerCurve(a, params, run.power);
    reliefShade(a, params, run.layerRow, run.fast, run.full);
    return MP_SUCCESS;
}

}  // namespace kf::style
