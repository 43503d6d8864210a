#include "operators/common/compose.h"

#include "runtime/dispatcher.h"
#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "core/simd_dispatch.h"
#include "runtime/blend.h"
#include "runtime/blend_channel.h"

#include <algorithm>
#include <utility>

namespace {

// The layer step of MP_FinalLayerStep over a whole row without geometry
// (every pixel fully inside) for the blends that work per channel: the
// formula, the opacity mix, clamp01 and back to a sample by the same
// division. The same operations in the same order per sample, so the
// widened loop gives the per-pixel result bit for bit (no clone contracts to
// fused multiply-adds; the file is built without trapping math and errno,
// which only let the selects and sqrt widen). Most
// operators end in this case, where the per-pixel road (two calls and a
// switch per pixel) cost tens of times a copy of the same bytes.
template <int Type>
inline void composeChannelLoop(const uint16_t* src, const uint16_t* eff, uint16_t* out, size_t n, float opacity) {
    const float s = MP_SAMPLE_TO_FLOAT;
    const bool mix = opacity < 1.0f;
    const float k = 1.0f - opacity;
    for (size_t i = 0; i < n; ++i) {
        const float b = float(src[i]) * s;
        float v = float(eff[i]) * s;
        if constexpr (Type > 0) v = kf_blend::channelBlend(b, v, Type);
        if (mix) v = k * b + opacity * v;
        out[i] = uint16_t(int32_t(kf_blend::clamp01(v) / s));
    }
}

template <int... Types>
inline void composeChannelSwitch(int type, const uint16_t* src, const uint16_t* eff, uint16_t* out, size_t n,
                                 float opacity, std::integer_sequence<int, Types...>) {
    ((type == Types ? composeChannelLoop<Types>(src, eff, out, n, opacity) : void()), ...);
}

// type 0 (no blend) or one of kf_blend::isChannelBlend. The result may be
// written over the source or the effect (no restrict).
KF_SIMD_CLONES __attribute__((flatten)) void composeChannelRow(
    int type, const uint16_t* src, const uint16_t* eff, uint16_t* out, size_t n, float opacity) {
    composeChannelSwitch(type, src, eff, out, n, opacity, std::make_integer_sequence<int, 28>{});
    if (type == 31) composeChannelLoop<31>(src, eff, out, n, opacity);
}

// The integer opacity mix of a row; may write over either input.
KF_SIMD_CLONES void blendOpacityRow(const uint16_t* src, const uint16_t* eff, uint16_t* out, size_t n, int32_t k) {
    for (size_t i = 0; i < n; ++i) out[i] = uint16_t((k * int32_t(eff[i]) + (16384 - k) * int32_t(src[i])) >> 14);
}

}  // namespace

void MP_FinalComposeRows(const TaskFuncParams& job, int geometryRow) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    const MP_Params* params = job.params;
    if (!a || !params) return;
    const int w = a->sizex;
    const int h = a->sizey;
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    const int type = a->blendtype <= 0 || a->blendtype > MP_LAYERMETHOD_COUNT ? 0 : a->blendtype;
    if (!geometry && (type == 0 || kf_blend::isChannelBlend(type))) {
        const size_t n = size_t(w) * 3;
        for (int y = job.y0; y < job.y1; ++y) {
            const size_t row = size_t(y) * n;
            composeChannelRow(type, a->source + row, a->effect + row, a->dest + row, n, a->opacity);
        }
        return;
    }
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a->source + row;
        const uint16_t* eff = a->effect + row;
        uint16_t* out = a->dest + row;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x) * 3;
            const MP_Float3 o{float(src[i]) * k, float(src[i + 1]) * k, float(src[i + 2]) * k};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
            MP_Float3 e = o;
            if (m > 0.0f) e = MP_Float3{float(eff[i]) * k, float(eff[i + 1]) * k, float(eff[i + 2]) * k};
            MP_FinalLayerStep(o, e, m, a->blendtype, a->opacity, out + i);
        }
    }
}

void MP_MT_FinalComposeRow5b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_5); }
void MP_MT_FinalComposeRow4b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_4); }
void MP_MT_FinalComposeRow6b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_6); }
void MP_MT_FinalComposeRow7b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_7); }

void MP_MT_FinalComposeRow5(TaskFuncParams job) { MP_FinalComposeRows(job, 5); }
void MP_MT_FinalComposeRow6(TaskFuncParams job) { MP_FinalComposeRows(job, 6); }
void MP_MT_FinalComposeRow7(TaskFuncParams job) { MP_FinalComposeRows(job, 7); }
void MP_MT_FinalComposeRow2(TaskFuncParams job) { MP_FinalComposeRows(job, 2); }
void MP_MT_FinalComposeRow3(TaskFuncParams job) { MP_FinalComposeRows(job, 3); }
void MP_MT_FinalComposeRow4(TaskFuncParams job) { MP_FinalComposeRows(job, 4); }
void MP_MT_FinalComposeRow8(TaskFuncParams job) { MP_FinalComposeRows(job, 8); }
void MP_MT_FinalComposeRow9(TaskFuncParams job) { MP_FinalComposeRows(job, 9); }
void MP_MT_FinalComposeRow10(TaskFuncParams job) { MP_FinalComposeRows(job, 10); }

void MP_MT_BlendOpacity(TaskFuncParams job) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    if (!a) return;
    const float o = a->opacity > 0.0f ? (a->opacity < 1.0f ? a->opacity : 1.0f) : 0.0f;
    const int32_t k = int32_t(o * 16384.0f);
    const size_t w3 = size_t(a->sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * w3;
        blendOpacityRow(a->source + row, a->effect + row, a->dest + row, w3, k);
    }
}

void MP_MT_CalcHistogram16(TaskFuncParams job) {
    const auto* a = static_cast<const MP_HistogramArgs*>(job.args);
    if (!a || !a->histograms || job.jobIndex < 0 || job.jobIndex >= a->histogramCount) return;
    uint32_t* h = a->histograms + size_t(job.jobIndex) * 65536;
    std::fill(h, h + 65536, 0u);
    const size_t w3 = size_t(a->sizex) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        // One stripe per thread: a stop ends it early (the caller sees the
        // stop and leaves the counts unread).
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        const uint16_t* src = a->source + size_t(y) * w3;
        for (size_t i = 0; i < w3; ++i) ++h[src[i]];
    }
}

int MP_RunHistogram16Pass(MP_HistogramArgs& args, MP_Params* params, int height, uint32_t* total) {
    const int n = std::max(1, std::min(MP_UI_GetThreadCount(), args.histogramCount));
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &args;
    int start = 0;
    int jobs = 0;
    for (int i = 1; i <= n; ++i) {
        const int end = MP_MT_BandEnd(i, n, height);
        if (end <= start) continue;
        tmpl.y0 = start;
        tmpl.y1 = end;
        tmpl.jobIndex = jobs++;
        MP_MT_StartTask(MP_MT_CalcHistogram16, &tmpl);
        start = end;
    }
    MP_MT_WaitAllTasks();
    if (total) {
        std::fill(total, total + 65536, 0u);
        // After an abort the jobs that did not start left their counters
        // unset: the total stays empty.
        if (MP_UI_GetAbort()) return jobs;
        for (int j = 0; j < jobs; ++j) {
            const uint32_t* h = args.histograms + size_t(j) * 65536;
            for (int v = 0; v < 65536; ++v) total[v] += h[v];
        }
    }
    return jobs;
}

namespace {
void composeAnyRow(TaskFuncParams job) { MP_FinalComposeRows(job, job.extra); }
}  // namespace

void MP_ComposeEffect(MP_Params* params, int width, int height, MP_LayerSettings layer, int geometryRow,
                      const uint16_t* source, const uint16_t* effect, uint16_t* dest) {
    MP_EffectArgs c;
    c.sizex = width;
    c.sizey = height;
    c.opacity = layer.opacity;
    c.blendtype = layer.blendtype;
    c.source = const_cast<uint16_t*>(source);
    c.effect = const_cast<uint16_t*>(effect);
    c.dest = dest;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &c;
    tmpl.extra = geometryRow;
    MP_RunBlockPass(composeAnyRow, tmpl, width, height, 0);
}
