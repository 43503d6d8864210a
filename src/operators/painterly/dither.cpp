// Artifact removal and error-diffusion dithering. Both quantise the image to
// Q levels per channel and spread the quantisation error to the pixels not
// yet visited in the Floyd-Steinberg pattern, in one sweep on the calling
// thread (every pixel depends on the errors of those before it);
// RemoveArtifacts first smooths flat regions with a multi-scale mean and
// lets the error spread only as far as a pixel's surroundings are flat. They
// work on the destination: a source buffer that is not the destination is
// copied into it first, so callers with two buffers get the operator applied
// to their source.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

int artifactLargestScale(float p) {
    // Scales 0..L: at most ten scale weights (L = 9, the value p = 1 gives).
    return MP_TruncToRange(p * 8.0f + 1.0f, 0, kArtifactMaxScales - 1);
}

float ditherLevels(float p) { return (1.0f - std::pow(p, 0.001f)) * 65503.0f + 32.0f; }

float artifactLevels(float p) { return (1.0f - std::pow(p, 0.001f)) * 65521.0f + 14.0f; }

namespace {

constexpr float kMeanScale = 5.085832e-06f;  // 1 / (3 * 65535) in single precision

struct ArtifactArgs : MP_EffectArgs {
    float inverse = 0.0f;  // 1 - p[0][0]
    int largest = 1;       // L
    uint16_t* flatness = nullptr;
};

int sampleStep(int B) {
    int s = 1;
    for (int t = 4; t <= 512 && B >= t; t *= 2) s = t / 2;
    return s;
}

void smoothWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ArtifactArgs*>(job.args);
    const int W = a.sizex, H = a.sizey, L = a.largest;
    const float gamma = a.inverse * 8.0f + 1.0f;
    float weight[kArtifactMaxScales];
    for (int k = 0; k <= L; ++k) weight[k] = std::pow(1.0f - float(k) / float(2 * L + 1), gamma);
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            const uint16_t* c = a.source + p;
            const float mu = float(int(c[0]) + int(c[1]) + int(c[2])) * kMeanScale;
            float A[3] = {0.0f, 0.0f, 0.0f}, Wt = 0.0f, D = 0.0f, C = 0.0f;
            for (int k = 0; k <= L; ++k) {
                const int B = (1 << k) - 1;
                if (B >= W) break;
                const int s = sampleStep(B);
                int64_t sum[3] = {0, 0, 0};
                for (int dy = -B; dy <= B; dy += s) {
                    const int yy = std::clamp(y + dy, 0, H - 1);
                    const uint16_t* row = a.source + size_t(yy) * size_t(W) * 3;
                    for (int dx = -B; dx <= B; dx += s) {
                        const uint16_t* n = row + size_t(std::clamp(x + dx, 0, W - 1)) * 3;
                        sum[0] += n[0];
                        sum[1] += n[1];
                        sum[2] += n[2];
                        const float d = float(int(n[0]) + int(n[1]) + int(n[2])) * kMeanScale - mu;
                        D += d * d;
                    }
                }
                const int side = 2 * B / s + 1;
                const float nk = float(side * side);
                for (int ch = 0; ch < 3; ++ch) A[ch] += float(sum[ch]) * weight[k] / nk;
                Wt += weight[k];
                C += nk;
            }
            const float v = D / C;
            a.flatness[size_t(y) * size_t(W) + size_t(x)] = MP_TruncToSample((1.0f - v) * 65535.0f);
            const float s = std::min(1.5f * std::sqrt(v), 1.0f);
            uint16_t* out = a.dest + p;
            for (int ch = 0; ch < 3; ++ch) out[ch] = MP_TruncToSample(s * float(c[ch]) + (1.0f - s) * A[ch] / Wt);
        }
}

struct Sweep {
    float levels = 65535.0f;
    int errorScale = 512;
    const uint16_t* multiplier = nullptr;  // flatness plane (one value per pixel), or null: dst's channels
    int geometryRow = 2;
    MP_LayerSettings layer;
};

// The error-diffusion sweep over dst, reading and updating the working image.
void sweep(int W, int H, uint16_t* dst, uint16_t* work, const Sweep& s, MP_Params* params) {
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    const float Q = s.levels;
    auto diffuse = [&](int x, int y, int ch, int64_t e, int weight) {
        const size_t t = size_t(y) * size_t(W) + size_t(x);
        const int64_t m = s.multiplier ? s.multiplier[t] : dst[t * 3 + size_t(ch)];
        uint16_t& w = work[t * 3 + size_t(ch)];
        w = uint16_t(std::min<int64_t>(int64_t(w) + ((m * e * weight) >> 11), 65535));
    };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            uint16_t* out = dst + p;
            const MP_Float3 u{float(out[0]) * k, float(out[1]) * k, float(out[2]) * k};
            float g = 1.0f;
            if (geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, W, H, s.geometryRow, params);
                if (!(g > 0.0f)) {
                    MP_FinalLayerStep(u, u, g, s.layer.blendtype, s.layer.opacity, out);
                    continue;
                }
            }
            float q[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float v = float(work[p + size_t(ch)]) * k;
                q[ch] = float(MP_TruncToInt(v * Q)) / Q;
                // Error of at most one level, scaled: never negative for Q
                // above 0, kept within 0..E for any Q.
                const int64_t e = MP_TruncToRange((v - q[ch]) * float(s.errorScale), 0, s.errorScale);
                if (e == 0) continue;
                if (x < W - 1) diffuse(x + 1, y, ch, e, 7);
                if (y < H - 1) {
                    if (x >= 2) diffuse(x - 1, y + 1, ch, e, 3);
                    diffuse(x, y + 1, ch, e, 5);
                    if (x < W - 1) diffuse(x + 1, y + 1, ch, e, 1);
                }
            }
            MP_FinalLayerStep(u, MP_Float3{q[0], q[1], q[2]}, g, s.layer.blendtype, s.layer.opacity, out);
        }
        if (y % 1024 == 0)
            kf::core::reportProgress(MP_ProgressStep,
                                     MP_ProgressStart + MP_ProgressRange * (0.7f + 0.3f * float(y) / float(H)));
    }
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelRemoveArtifacts) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    auto work = kf::core::allocBlock<uint16_t>(pixels * 3);
    auto flat = work ? kf::core::allocBlock<uint16_t>(pixels) : kf::core::HeapBlock<uint16_t>();
    if (!flat) return MP_OUTOFMEMORY;
    if (source != destination) std::memmove(destination, source, pixels * 6);
    MP_calcGeometryPrepare(W, H, KF_PT_ARTIFACTS_GEOMETRY_ROW, params);

    ArtifactArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = destination;
    a.dest = work.get();
    a.flatness = flat.get();
    a.inverse = 1.0f - params->p[0][0];
    a.largest = artifactLargestScale(params->p[1][0]);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // The main-pass blocks, with the sweep's share of the progress after
    // each one.
    const int N = std::max(1, MP_UI_GetThreadCount());
    const int blocks = MP_BlockCount(H, N);
    int start = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int m = 1; m <= N; ++m) {
            const int end = MP_BlockJobEnd(m, b, N, blocks, H);
            if (end <= start) continue;
            TaskFuncParams job = tmpl;
            job.y0 = start;
            job.y1 = end;
            MP_MT_StartTask(smoothWorker, &job);
            start = end;
        }
        MP_MT_WaitAllTasks();
        kf::core::reportProgress(MP_ProgressStep,
                                 MP_ProgressStart + MP_ProgressRange * 0.7f * float(start) / float(H));
    }

    Sweep s;
    s.levels = artifactLevels(params->p[2][0]);
    s.errorScale = 128;
    s.multiplier = flat.get();
    s.geometryRow = KF_PT_ARTIFACTS_GEOMETRY_ROW;
    s.layer = MP_GetLayerSettings(params, KF_PT_ARTIFACTS_LAYER_ROW);
    sweep(W, H, destination, work.get(), s, params);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelDitherFS) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    auto* work = static_cast<uint16_t*>(scratchBuffer(bytes));
    if (!work) return MP_OUTOFMEMORY;
    if (source != destination) std::memmove(destination, source, bytes);
    MP_calcGeometryPrepare(W, H, KF_PT_DITHER_GEOMETRY_ROW, params);
    std::memcpy(work, destination, bytes);
    Sweep s;
    s.levels = ditherLevels(params->p[0][0]);
    s.errorScale = 512;
    s.geometryRow = KF_PT_DITHER_GEOMETRY_ROW;
    s.layer = MP_GetLayerSettings(params, KF_PT_DITHER_LAYER_ROW);
    sweep(W, H, destination, work, s, params);
    return MP_SUCCESS;
}
