// Light paint: the edges of the photograph in their own colours, spread into
// a glow by repeated blurring and accumulation, laid over the photograph
// with adjustable colour saturation and strength. Two planes of its own (the
// edge image and the light accumulator); the result is built in the
// accumulator and copied to the destination, so the operator may run in
// place.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/blur.h"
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

// A setting of 0.5 gives 5.5, truncated to 5 layers. The lower bound of 1 also keeps the progress
// division by the layer count defined.
int lightPaintLayers(float p) { return MP_TruncToRange(p * 9.0f + 1.0f, 1, 10); }

// Later, more blurred layers count slightly less: at psf = 1 the weights run 0.3, 0.29 and so on,
// down to 0.21 for the tenth layer.
float lightPaintLayerWeight(float psf, int j) { return std::pow(psf, 0.85f) * (0.3f - 0.01f * float(j)); }

namespace {

// One argument block serves all three passes, and the inherited source, dest and effect pointers
// change meaning between them. The entry function repoints them only between passes, when no
// worker is reading them.
struct LightArgs : MP_EffectArgs {
    float threshold = 0.0f;  // t
    float weight = 0.0f;     // w_j
    float strength = 0.0f;   // c
    // Works as a pull towards grey: 1 makes the light grey, 0 keeps its colours and -1 strengthens
    // them.
    float saturation = 0.0f; // d
    float keep = 0.0f;       // s
    int jobCount = 1;
};

// Measures the brightness gradient over a 3 x 3 neighbourhood and scales the pixel's own colour by
// it, so flat areas turn black. It reads neighbouring pixels and therefore needs a destination
// separate from the source.
void edgeWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const LightArgs*>(job.args);
    const int W = a.sizex, H = a.sizey;
    // Averages the three channels and scales to float in one factor.
    const float k3 = MP_SAMPLE_TO_FLOAT / 3.0f;
    auto mean = [&](int x, int y) {
        const uint16_t* c = a.source + (size_t(y) * size_t(W) + size_t(x)) * 3;
        return float(int(c[0]) + int(c[1]) + int(c[2])) * k3;
    };
    const float t = a.threshold;
    for (int y = job.y0; y < job.y1; ++y) {
        // Rows and columns beyond the border repeat the edge pixel, so no read leaves the image.
        const int yu = std::max(y - 1, 0), yd = std::min(y + 1, H - 1);
        for (int x = 0; x < W; ++x) {
            const int xl = std::max(x - 1, 0), xr = std::min(x + 1, W - 1);
            // Direct neighbours count three times and diagonal ones once, so a full black-to-white
            // vertical edge gives a magnitude of 5.
            const float gx = 3.0f * mean(xl, y) - 3.0f * mean(xr, y) + mean(xl, yu) - mean(xr, yu) + mean(xl, yd) -
                             mean(xr, yd);
            const float gy = 3.0f * mean(x, yu) - 3.0f * mean(x, yd) + mean(xl, yu) + mean(xr, yu) - mean(xl, yd) -
                             mean(xr, yd);
            // Cuts off gradients below the threshold and stretches the rest: magnitude 0.6 with t
            // = 0.2 gives 0.5. The caller scales t by 0.95, which keeps the divisor above zero for
            // settings up to 1.
            float h = (std::sqrt(gx * gx + gy * gy) - t) / (1.0f - t);
            // The comparison form turns NaN into 0 as well.
            h = h > 0.0f ? (h < 1.0f ? h : 1.0f) : 0.0f;
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) a.dest[p + size_t(c)] = MP_TruncToSample(float(a.source[p + size_t(c)]) * h);
        }
    }
}

// The pointer roles are reversed here: source is the light accumulator and is written, dest is the
// edge image and is only read. An edge sample of 20000 at weight 0.3 raises a light sample from
// 1000 to 7000.
void accumulateWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const LightArgs*>(job.args);
    const size_t first = size_t(job.y0) * size_t(a.sizex) * 3, end = size_t(job.y1) * size_t(a.sizex) * 3;
    for (size_t i = first; i < end; ++i)
        a.source[i] = MP_TruncToSample(float(a.dest[i]) * a.weight + float(a.source[i]));
}

// Columns jobIndex, jobIndex + N, ... of the job's rows.
void finalWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const LightArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    // The stride must equal the number of jobs started per block, or columns would be missed or
    // done twice. With 4 jobs, job 1 takes columns 1, 5, 9 and so on.
    const int step = std::max(1, a.jobCount);
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.jobIndex; x < a.sizex; x += step) {
            const size_t p = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
            const uint16_t* s = a.source + p;
            uint16_t* out = a.dest + p;
            const MP_Float3 o{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
            float D = 1.0f;
            if (geometry) {
                D = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, KF_PT_LIGHTPAINT_GEOMETRY_ROW, params);
                // The untouched photograph still has to be written, because out lies in the
                // accumulator and would otherwise show raw light after the final copy.
                if (!(D > 0.0f)) {
                    MP_FinalLayerStep(o, o, D, a.blendtype, a.opacity, out);
                    continue;
                }
            }
            const uint16_t* l = a.effect + p;
            // Copied to locals before the output is written, since effect and dest are the same
            // buffer in this pass.
            const float L[3] = {float(l[0]) * k, float(l[1]) * k, float(l[2]) * k};
            // Grey part of the light. With saturation -1, light of (0.6, 0.3, 0.3) gives g of
            // about -0.4 and becomes (0.8, 0.2, 0.2) in the sum below.
            const float g = (L[0] + L[1] + L[2]) * 0.3333f * a.saturation;
            const float oc[3] = {o.x, o.y, o.z};
            float e[3];
            for (int c = 0; c < 3; ++c) {
                e[c] = D * (a.strength * ((1.0f - a.saturation) * L[c] + g) + a.keep * oc[c]) + (1.0f - D) * oc[c];
                // Strength and the kept photograph can add up to more than 1, so the sum is capped
                // before blending.
                if (e[c] > 1.0f) e[c] = 1.0f;
            }
            MP_FinalLayerStep(o, MP_Float3{e[0], e[1], e[2]}, D, a.blendtype, a.opacity, out);
        }
}

// Maps a fraction from 0 to 1 into the progress span given to this step. The edge pass ends at
// 0.25, the layers at 0.75 and the final pass at 1.
void reportFraction(float f) { kf::core::reportProgress(MP_ProgressStep, MP_ProgressStart + MP_ProgressRange * f); }

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelLightPaint) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t samples = size_t(width) * size_t(height) * 3;
    auto edges = kf::core::allocBlock<uint16_t>(samples);
    // The second plane is requested only if the first succeeded, so one test below covers both
    // failures.
    auto light = edges ? kf::core::allocBlock<uint16_t>(samples) : kf::core::HeapBlock<uint16_t>();
    if (!edges || !light) return MP_OUTOFMEMORY;
    const float psf = params->previewscalingfactor;
    const int n = lightPaintLayers(params->p[3][0]);
    MP_calcGeometryPrepare(W, H, KF_PT_LIGHTPAINT_GEOMETRY_ROW, params);

    LightArgs a;
    a.sizex = W;
    a.sizey = H;
    a.threshold = params->p[1][0] * 0.95f;
    // The preview scale lowers the strength: at psf = 1 a setting of 0.5 gives 0.7 * 3 = 2.1.
    a.strength = (1.0f - psf * 0.3f) * (params->p[0][0] * 6.0f);
    // Reverses the slider: 0 gives 1 (grey light), 0.5 gives 0 and 1 gives -1 (stronger colours).
    a.saturation = (1.0f - params->p[2][0]) * 2.0f - 1.0f;
    a.keep = params->p[4][0];
    a.source = source;
    a.dest = edges.get();
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(edgeWorker, tmpl, W, H, 0);
    reportFraction(0.25f);
    // The accumulate pass adds onto this buffer, so it must start at zero.
    std::memset(light.get(), 0, samples * sizeof(uint16_t));

    // The radius follows the preview scale, 30 pixels at 1 and 15 at 0.5, to keep the glow similar
    // in proportion.
    const int blurRadius = MP_TruncToRange(psf * 30.0f, 0, 1 << 20);
    a.source = light.get();
    a.dest = edges.get();
    // Adds the edge image to the light, then blurs it further for the next round. The first layer
    // is therefore sharp and later ones wider; after the last layer no blur is needed. The passes
    // depend on each other and cannot be reordered.
    for (int j = 0; j < n; ++j) {
        a.weight = lightPaintLayerWeight(psf, j);
        MP_RunBlockPass(accumulateWorker, tmpl, W, H, 0);
        // A blur that runs out of memory leaves the edge image as it is.
        if (j + 1 < n) (void)MP_MT_BoxBlurRGB16(blurRadius, 2, W, H, edges.get(), edges.get(), 0, 6);
        reportFraction(0.25f + 0.5f * float(j + 1) / float(n));
    }

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_LIGHTPAINT_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    // The final pass reads the photograph and the light and writes back over the light, leaving
    // the photograph intact until the copy at the end.
    a.source = source;
    a.effect = light.get();
    a.dest = light.get();
    const int N = std::max(1, MP_UI_GetThreadCount());
    a.jobCount = N;
    const int blocks = MP_BlockCount(H, N);
    for (int b = 0; b < blocks; ++b) {
        // Neighbouring blocks share the same boundary expression, so rows are neither lost nor
        // repeated: 1000 rows in 3 blocks split at 333 and 666. Empty blocks are skipped.
        const int y0 = std::min(H, int(float(b) * float(H) / float(blocks)));
        const int y1 = std::min(H, int(float(b + 1) * float(H) / float(blocks)));
        if (y1 <= y0) continue;
        for (int l = 0; l < N; ++l) {
            TaskFuncParams job = tmpl;
            job.y0 = y0;
            job.y1 = y1;
            job.jobIndex = l;
            MP_MT_StartTask(finalWorker, &job);
        }
        // Finishes one block before the next starts; after the last block this also ensures that
        // the copy below sees complete pixels.
        MP_MT_WaitAllTasks();
    }
    reportFraction(1.0f);
    MP_CopyFrameResult(destination, light.get(), samples * sizeof(uint16_t));
    return MP_SUCCESS;
}
