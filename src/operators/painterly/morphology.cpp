// Erode, dilate and doppler: each pixel becomes a mix of itself and a
// weighted mean of its neighbours, where the neighbours that count (darker,
// brighter, or all in proportion to their luminance difference) depend on
// their luminance against the pixel's own; the share of the mean follows a
// gradation curve over the pixel's luminance. The effect is built in the
// scratch buffer, so the operators may run in place.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/common/compose.h"
#include "operators/common/effect_args.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

int morphologyPasses(float p) { return MP_TruncToRange(p * 9.0f + 1.01f, 1, 10); }

namespace {

constexpr int kWeightSide = 41;  // weights of offsets -20..20
constexpr int kMaxWindow = 20;

enum class Morph { Erode, Dilate };

struct MorphArgs : MP_EffectArgs {
    const float* weights = nullptr;  // kWeightSide x kWeightSide, centre at (20, 20)
    int window = 1;
    float sigma = 1.0f;  // Doppler
    float share = 0.0f;  // Doppler's Gaussian share m
    bool panorama = false;
};

inline int column(int x, int W, bool panorama) {
    if (x >= 0 && x < W) return x;
    if (!panorama) return -1;
    return ((x % W) + W) % W;
}

template <Morph mode>
void morphWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MorphArgs*>(job.args);
    const MP_Params* params = job.params;
    const int W = a.sizex, H = a.sizey;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            const uint16_t* c = a.source + p;
            const int Lc = MP_TruncToInt(params->lumr * float(c[0]) + params->lumg * float(c[1]) +
                                         params->lumb * float(c[2]));
            float S = 0.0f, A[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= H) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = column(x + dx, W, a.panorama);
                    if (xx < 0) continue;
                    const size_t q = size_t(yy) * size_t(W) + size_t(xx);
                    const int l = a.luminance[q];
                    if (mode == Morph::Erode ? !(l < Lc) : !(l > Lc)) continue;
                    const float w = a.weights[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow];
                    const uint16_t* n = a.source + q * 3;
                    S += w;
                    A[0] += w * float(n[0]);
                    A[1] += w * float(n[1]);
                    A[2] += w * float(n[2]);
                }
            }
            uint16_t* out = a.dest + p;
            if (S > 0.0f) {
                const float t = MP_GradationTable[std::clamp(Lc, 0, 65535)];
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = MP_TruncToSample((1.0f - t) * float(c[ch]) + t * A[ch] / S);
            } else {
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
            }
        }
}

template <bool Full>
void dopplerWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MorphArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const int W = a.sizex, H = a.sizey, r = a.window;
    // Every job keeps its own weight table.
    float w[kWeightSide * kWeightSide];
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            w[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow] =
                (1.0f - a.share) + a.share * std::exp(-float(dx * dx + dy * dy) / (a.sigma * a.sigma));
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            const uint16_t* s = a.source + p;
            uint16_t* out = a.dest + p;
            const MP_Float3 c{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, W, H, KF_PT_MORPH_GEOMETRY_ROW, params);
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(c, c, m, a.blendtype, a.opacity, out);
                    continue;
                }
            }
            const int Lc = MP_TruncToInt((params->lumr * c.x + params->lumg * c.y + params->lumb * c.z) * 65535.0f);
            float S = 0.0f, A[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= H) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    const int xx = column(x + dx, W, a.panorama);
                    if (xx < 0) continue;
                    const size_t q = size_t(yy) * size_t(W) + size_t(xx);
                    const int64_t d = int64_t(a.luminance[q]) - int64_t(Lc);
                    if (d == 0) continue;
                    const float g = float(d < 0 ? -d : d) * w[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow];
                    const uint16_t* n = a.source + q * 3;
                    S += g;
                    A[0] += g * float(n[0]);
                    A[1] += g * float(n[1]);
                    A[2] += g * float(n[2]);
                }
            }
            const float cc[3] = {c.x, c.y, c.z};
            const float t = MP_GradationTable[uint32_t(Lc) & 0xFFFFu];
            float e[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float mean = S > 0.0f ? A[ch] / (65535.0f * S) : cc[ch];
                e[ch] = (1.0f - t) * cc[ch] + t * mean;
            }
            if constexpr (Full) {
                MP_FinalLayerStep(c, MP_Float3{e[0], e[1], e[2]}, m, a.blendtype, a.opacity, out);
            } else {
                for (int ch = 0; ch < 3; ++ch) out[ch] = MP_TruncToSample(e[ch] * 65535.0f);
            }
        }
}

// Blocks of about 16 rows per job.
int morphBlocks(int height) {
    const int n = std::max(1, MP_UI_GetThreadCount());
    return std::max(1, MP_TruncToInt(float(height) / (16.0f * float(n))));
}

template <Morph mode>
int runMorph(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    float weights[kWeightSide * kWeightSide] = {};
    const float falloff = (0.98f * params->p[1][0] * 2.0f + 1.0f) * 0.5f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            weights[(dy + kMaxWindow) * kWeightSide + dx + kMaxWindow] = std::exp(-falloff * float(dx * dx + dy * dy));
    auto plane = kf::core::allocBlock<uint16_t>(pixels);
    auto work = plane ? kf::core::allocBlock<uint16_t>(pixels * 3) : kf::core::HeapBlock<uint16_t>();
    auto* effect = work ? static_cast<uint16_t*>(scratchBuffer(pixels * 6)) : nullptr;
    if (!effect) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_MORPH_GEOMETRY_ROW, params);
    MP_MT_CalcGradationTable2bPass(params);
    std::memcpy(work.get(), source, pixels * 6);

    MorphArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = work.get();
    a.dest = effect;
    a.luminance = plane.get();
    a.weights = weights;
    a.window = 1;
    a.panorama = MP_UI_GetPanoramaMode() != 0;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const int passes = morphologyPasses(params->p[0][0]);
    for (int k = 0; k < passes; ++k) {
        MP_MT_RunLuminancePlane(W, H, work.get(), plane.get(), params);
        MP_RunBlockPass(morphWorker<mode>, tmpl, W, H, 0, morphBlocks(H));
        if (k + 1 < passes) std::memcpy(work.get(), effect, pixels * 6);
        MP_ReportFrameProgress(k + 1, passes);
    }
    if (MP_UseFullWorker(params, KF_PT_MORPH_LAYER_ROW)) {
        const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_MORPH_LAYER_ROW);
        MP_EffectArgs c;
        c.sizex = W;
        c.sizey = H;
        c.blendtype = layer.blendtype;
        c.opacity = layer.opacity;
        c.source = source;
        c.effect = effect;
        c.dest = destination;
        TaskFuncParams compose;
        compose.params = params;
        compose.args = &c;
        MP_RunBlockPass(MP_MT_FinalComposeRow4b, compose, W, H, 0);
    } else {
        MP_CopyFrameResult(destination, effect, pixels * 6);
    }
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelErode) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runMorph<kf::painterly::Morph::Erode>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelDilate) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runMorph<kf::painterly::Morph::Dilate>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelDoppler) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    // A radius of 0 (negative sizes) would make the Gaussian width 0: the
    // window keeps at least its 3 x 3 core.
    const int r = MP_TruncToRange(params->p[0][0] * 9.0f + 1.01f, 1, kMaxWindow);
    auto plane = kf::core::allocBlock<uint16_t>(pixels);
    auto* effect = plane ? static_cast<uint16_t*>(scratchBuffer(pixels * 6)) : nullptr;
    if (!effect) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_MORPH_GEOMETRY_ROW, params);
    MP_MT_RunLuminancePlane(W, H, source, plane.get(), params);
    MP_MT_CalcGradationTable2bPass(params);

    MorphArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = effect;
    a.luminance = plane.get();
    a.window = r;
    a.sigma = (0.5f * params->p[1][0] + 0.5f) * float(r);
    a.share = std::pow(params->p[1][0], 0.75f);
    a.panorama = MP_UI_GetPanoramaMode() != 0;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_MORPH_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const bool full = MP_UseFullWorker(params, KF_PT_MORPH_LAYER_ROW);
    MP_RunBlockPass(full ? dopplerWorker<true> : dopplerWorker<false>, tmpl, W, H, r > 4 ? 4 : 8, morphBlocks(H));
    MP_CopyFrameResult(destination, effect, pixels * 6);
    return MP_SUCCESS;
}
