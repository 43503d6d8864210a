// Gap-fill denoise: fills small luminance gaps and specks. In 1 to 10
// passes, every pixel whose 3x3 neighbourhood deviates from it in luminance
// by a moderate amount (below a threshold, but not negligibly) becomes a mix
// of the neighbourhood's channel-wise median and mean. Smooth areas (tiny
// deviation) and real edges (large deviation) stay as they are. Threshold
// and mix weaken from pass to pass; a final compose applies layer blend,
// opacity and geometry against the source.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/dispatcher.h"

int MP_DeNoiseGapfillPassCount(float setting) {
    const float n = setting * 9.0f + 0.1f;
    if (!(n >= 0.0f)) return 1;
    if (n >= 9.0f) return 10;
    return int(n) + 1;
}

namespace {

constexpr int kGeometryRowDenoiseGapfill = KF_DN_GAPFILL_GEOMETRY_ROW;

struct GapfillArgs {
    int width = 0;
    int height = 0;
    int radius = 1;
    float threshold = 0.0f;  // T of the pass
    float meanShare = 0.0f;  // P of the pass
    const uint16_t* input = nullptr;
    uint16_t* output = nullptr;
};

template <bool Geometry>
void gapfillWorker(TaskFuncParams job) {
    const GapfillArgs& a = *static_cast<const GapfillArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.width;
    const int h = a.height;
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(params, &wr, &wg, &wb);
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float f = MP_SAMPLE_TO_FLOAT;
    const float T = a.threshold;
    const float P = a.meanShare;
    const float low = std::min(0.25f * T, 0.02f);
    const float medianWeight = 1.0f - P;
    const float meanWeight = P * f * 0.11111111f;
    const size_t stride = size_t(w) * 3;
    // Fixed-point luminance of the three window rows, once per sample.
    MP_DeNoiseWindowRows window(w);
    const uint16_t* const* row = window.row;
    int32_t* const* lumRow = window.lumRow;

    for (int y = job.y0; y < job.y1; ++y) {
        window.load(a.input, y, w, h, wr, wg, wb);
        uint16_t* out = a.output + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            const uint16_t* centre = row[1] + size_t(x) * 3;
            const float c[3] = {float(centre[0]) * f, float(centre[1]) * f, float(centre[2]) * f};
            uint16_t* o = out + size_t(x) * 3;
            const int cx[3] = {MP_DeNoiseEdgeColumn(x - 1, w, panorama), x, MP_DeNoiseEdgeColumn(x + 1, w, panorama)};
            const int L0 = MP_DeNoiseGradationIndex((lg * c[1] + lr * c[0] + lb * c[2]) * 65535.0f);
            int D = 0;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) D = std::max(D, std::abs(lumRow[k][cx[j]] - L0));
            const float dev = float(D) * f;
            bool fill = T > dev && dev >= low;
            if constexpr (Geometry) {
                if (fill) fill = MP_calcGeometryMethodOpacity(x, y, w, h, kGeometryRowDenoiseGapfill, params) > 0.0f;
            }
            float r[3] = {c[0], c[1], c[2]};
            if (fill) {
                const float g = MP_GradationTable[L0];
                for (int ch = 0; ch < 3; ++ch) {
                    uint16_t v[9];
                    int32_t S = 0;
                    for (int k = 0; k < 3; ++k)
                        for (int j = 0; j < 3; ++j) {
                            v[k * 3 + j] = row[k][size_t(cx[j]) * 3 + size_t(ch)];
                            S += v[k * 3 + j];
                        }
                    const float med = float(MP_DeNoiseMedian9(v));
                    r[ch] = (1.0f - g) * c[ch] + g * (med * medianWeight * f + float(S) * meanWeight);
                }
            }
            // Scaled back by the inverse of the reading (* f): a pixel that is
            // not filled keeps its sample exactly.
            for (int ch = 0; ch < 3; ++ch) o[ch] = MP_TruncToSample(std::clamp(r[ch], 0.0f, 1.0f) / f);
        }
    }
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseGapfill) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const float t0 = params->p[0][0];
    const int n = MP_DeNoiseGapfillPassCount(params->p[1][0]);
    const float p0 = params->p[2][0];
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_DN_GAPFILL_LAYER_ROW);

    // Two image buffers used alternately, so no pass copies its output.
    const size_t bytes = size_t(width) * size_t(height) * 3 * sizeof(uint16_t);
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    kf::operators::HeapBlock heapBlock(bytes);
    auto* heap = heapBlock.as<uint16_t>();
    if (!scratch || !heap) return MP_OUTOFMEMORY;

    MP_calcGeometryPrepare(w, h, kGeometryRowDenoiseGapfill, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);

    GapfillArgs a{};
    a.width = w;
    a.height = h;
    a.radius = 1;
    tmpl.args = &a;
    const MP_TaskFunc worker = params->geometry_needed != 0 ? gapfillWorker<true> : gapfillWorker<false>;
    const uint16_t* input = source;
    uint16_t* buffers[2] = {scratch, heap};
    for (int j = 0; j < n; ++j) {
        a.threshold = float(n - j) * t0 / float(n);
        a.meanShare = float(n - j) * p0 / float(n);
        a.input = input;
        a.output = buffers[j % 2];
        MP_RunBlockPass(worker, tmpl, w, h, 0);
        input = a.output;
        MP_ReportFrameProgress(j + 1, n);
    }

    if (MP_UseFullWorker(params, KF_DN_GAPFILL_LAYER_ROW)) {
        MP_ComposeEffect(params, w, h, layer, MP_COMPOSE_GEOMETRY_ROW_5, source, input, destination);
    } else {
        MP_CopyFrameResult(destination, input, bytes);
    }
    return MP_SUCCESS;
}
