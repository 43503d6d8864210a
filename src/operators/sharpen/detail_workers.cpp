/*
 * Per-pixel workers and frame helpers shared by the detail operators. An operator turns its radius
 * into a blur reach, blurs its 16-bit planes, runs its own worker over the rows and leaves the
 * result in a separate effect buffer. The finish step then brings that buffer to the destination,
 * by plain copy or by composing it with the source. Before any of this, an operator can ask
 * whether layer and geometry settings leave the output plain and skip the work at neutral
 * strength.
 */
#include "operators/sharpen/detail_workers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/blur.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "operators/common/compose.h"
#include "runtime/dispatcher.h"
#include "core/geometry.h"
#include "runtime/mask_workers.h"
#include "core/mp_params.h"
#include "core/optables.h"

// Both tables are indexed by 500 + offset, so entry 500 is the centre and offsets must stay within
// -500..500. The gradient pass reads them, so they have to be filled before it runs.
float MP_SlopeWeights[1001];
float MP_SlopeWeightsAbs[1001];

void MP_MT_CalcFloatLuminance(TaskFuncParams job) {
    const auto* a = static_cast<const MP_DetailArgs*>(job.args);
    if (!a || !job.params || !a->source || !a->plane) return;
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
    const size_t w = size_t(std::max(a->sizex, 0));
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a->source + size_t(y) * w * 3;
        float* out = a->plane + size_t(y) * w;
        size_t x = 0;
        // Four pixels per step: independent sums keep the pipeline busy.
        for (; x + 4 <= w; x += 4, in += 12) {
            // The weights are 14-bit fixed point. If they add up to 16384, white gives 65535 *
            // 16384 = 1073725440, which still fits int32_t, and the shift returns it to 65535.
            const int32_t l0 = (wb * int32_t(in[2]) + wr * int32_t(in[0]) + wg * int32_t(in[1])) >> 14;
            const int32_t l1 = (wb * int32_t(in[5]) + wr * int32_t(in[3]) + wg * int32_t(in[4])) >> 14;
            const int32_t l2 = (wb * int32_t(in[8]) + wr * int32_t(in[6]) + wg * int32_t(in[7])) >> 14;
            const int32_t l3 = (wb * int32_t(in[11]) + wr * int32_t(in[9]) + wg * int32_t(in[10])) >> 14;
            out[x] = float(l0) * MP_SAMPLE_TO_FLOAT;
            out[x + 1] = float(l1) * MP_SAMPLE_TO_FLOAT;
            out[x + 2] = float(l2) * MP_SAMPLE_TO_FLOAT;
            out[x + 3] = float(l3) * MP_SAMPLE_TO_FLOAT;
        }
        // The last 0 to 3 pixels of a row use the same integer formula, so a pixel's value doesn't
        // depend on its column.
        for (; x < w; ++x, in += 3)
            out[x] = float((wb * int32_t(in[2]) + wr * int32_t(in[0]) + wg * int32_t(in[1])) >> 14) *
                     MP_SAMPLE_TO_FLOAT;
    }
}

void MP_MT_CalcFloatLuminanceRows(TaskFuncParams job) { MP_MT_CalcFloatLuminance(job); }

void MP_MT_CalcPowerTable1(TaskFuncParams job) { MP_MT_CalcPowerTable1b(job); }

// Measures the slope around each pixel: differences between its own luminance and the plane are
// weighted by horizontal and vertical offset, normalised, and the summed magnitudes are looked up
// in MP_CurveTable.
void MP_MT_CalcGradientSharpenPass(TaskFuncParams job) {
    const auto* a = static_cast<const MP_DetailArgs*>(job.args);
    const MP_Params* p = job.params;
    if (!a || !p || !a->source || !a->plane || !a->dest) return;
    const int w = a->sizex, h = a->sizey;
    const int R = std::clamp(a->radius, 0, MP_MAX_KERNEL_HEIGHT);
    const float lr = p->lumr, lg = p->lumg, lb = p->lumb;
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint16_t* c = a->source + (size_t(y) * size_t(w) + size_t(x)) * 3;
            const float m = (lr * float(c[0]) + lg * float(c[1]) + lb * float(c[2])) * MP_SAMPLE_TO_FLOAT;
            float sx = 0.0f, ax = 0.0f, sy = 0.0f, ay = 0.0f;
            // The window is clipped at the frame edge, and the weight sums below cover only
            // visited samples, so border pixels are normalised by what they really read.
            const int dy0 = std::max(-R, -y), dy1 = std::min(R, h - 1 - y);
            for (int dy = dy0; dy <= dy1; ++dy) {
                // Half-width of the footprint in this row. A negative value makes dx0 exceed dx1,
                // which skips the row.
                const int lx = std::min<int>(p->lx[MP_MAX_KERNEL_HEIGHT + dy], MP_MAX_KERNEL_HEIGHT);
                const int dx0 = std::max(-lx, -x), dx1 = std::min(lx, w - 1 - x);
                const float* row = a->plane + size_t(y + dy) * size_t(w) + size_t(x);
                const float swy = MP_SlopeWeights[500 + dy];
                const float swya = MP_SlopeWeightsAbs[500 + dy];
                for (int dx = dx0; dx <= dx1; ++dx) {
                    const float d = m - row[dx];
                    sx += d * MP_SlopeWeights[500 + dx];
                    ax += MP_SlopeWeightsAbs[500 + dx];
                    sy += d * swy;
                    ay += swya;
                }
            }
            sx *= 5.0f;
            sy *= 5.0f;
            if (ax > 0.0f) sx /= ax;
            if (ay > 0.0f) sy /= ay;
            // Direction is dropped and strong edges saturate: sx = 0.25 and sy = -0.25 give v =
            // 0.5 and index 32767.
            const float v = std::min(1.0f, std::fabs(sx) + std::fabs(sy));
            const int idx = std::clamp(int(v * 65535.0f), 0, 65535);
            a->dest[size_t(y) * size_t(w) + size_t(x)] = uint16_t(MP_CurveTable[idx] * 65535.0f);
        }
    }
}

// ---- frame ----

float MP_DetailUnitKernelMultiplier(const MP_Params* params) {
    // Null params, zero, negative and NaN values all fall back to the UI multiplier.
    const float u = params ? params->unit_kernel_multiplier : 0.0f;
    return u > 0.0f ? u : MP_UI_GetUnitKernelMultiplier();
}

// Largest extent, vertical or horizontal, of the rows with a positive half-width: rows -3..3 with
// a widest lx of 5 give 5. Without a usable lx_max the clamped radius is returned. The result can
// be 0.
int MP_DetailFootprintReach(const MP_Params* params, int radius) {
    const int r = std::clamp(radius, 0, MP_MAX_KERNEL_HEIGHT);
    if (!params || params->lx_max <= 0 || params->lx_max > MP_MAX_KERNEL_HEIGHT) return r;
    int reach = 0;
    for (int dy = -MP_MAX_KERNEL_HEIGHT; dy <= MP_MAX_KERNEL_HEIGHT; ++dy) {
        const int l = params->lx[MP_MAX_KERNEL_HEIGHT + dy];
        if (l > 0) reach = std::max({reach, std::abs(dy), std::min(l, MP_MAX_KERNEL_HEIGHT)});
    }
    return reach;
}

int MP_DetailBlurPlane(int reach, int width, int height, const uint16_t* src, uint16_t* dst) {
    if (reach < 1) {
        if (dst != src) std::memcpy(dst, src, size_t(width) * size_t(height) * 2);
        return MP_SUCCESS;
    }
    // Small reaches get fewer iterations: 1 for reach 1, 2 for reach 2, otherwise 3.
    const int iterations = std::min(3, reach);
    if (MP_UI_GetPanoramaMode() != 0) return MP_MT_BoxBlurGrey16WrapH(reach, iterations, width, height, src, dst);
    // The first iteration reads the source, every later one the previous
    // result: the same as blurring a copy in place, without the copy.
    return MP_MT_BoxBlurGrey16(reach, iterations, width, height, const_cast<uint16_t*>(src), dst, 0, 2);
}

void MP_DetailBlurRows3(MP_BoxBlurGrey16Rows& rows, int width, int height, const uint16_t* src) {
    rows.start(1, width, height, src, MP_UI_GetPanoramaMode() != 0);
}

// The effect buffer holds three 16-bit samples per pixel, hence 6 bytes. Geometry is prepared
// ahead of the branch, so this happens for the plain copy too.
void MP_DetailFinish(int width, int height, const uint16_t* source, uint16_t* destination, const uint16_t* effect,
                     MP_Params* params, int layerRow, int geometryRow) {
    MP_calcGeometryPrepare(width, height, geometryRow, params);
    if (!MP_UseFullWorker(params, layerRow)) {
        MP_CopyFrameResult(destination, effect, size_t(width) * size_t(height) * 6);
        return;
    }
    MP_ComposeEffect(params, width, height, MP_GetLayerSettings(params, layerRow), geometryRow, source, effect,
                     destination);
}

bool MP_DetailPlainOutput(const MP_Params* params, int layerRow, int geometryRow) {
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    if (layer.blendtype > 0 || layer.opacity < 1.0f) return false;
    // Each geometry set takes 8 consecutive values, and a nonzero first one is enough to rule out
    // plain output.
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        if (params->p[geometryRow][8 * i] != 0.0f) return false;
    return true;
}

// The worker must cast args back to the type its caller passed. Callers may pass a local struct
// and use its output right afterwards, so the pass has to be complete on return.
void MP_DetailRowPassImpl(MP_TaskFunc worker, void* args, int width, int height, int reportEvery) {
    TaskFuncParams tmpl;
    tmpl.args = args;
    MP_RunBlockPass(worker, tmpl, width, height, reportEvery);
}

void MP_DetailStripePassImpl(MP_TaskFunc worker, void* args, int count) {
    TaskFuncParams tmpl;
    tmpl.args = args;
    MP_MT_RunRowBands(worker, tmpl, count);
}

float MP_LocalContrastStrength(float v) {
    const float d = v - 0.25f;
    if (d > 0.0f) return std::pow(d / 0.75f, 0.75f) * 0.75f * 2.0f;
    return d < 0.0f ? d : 0.0f;  // NaN counts as neutral
}
