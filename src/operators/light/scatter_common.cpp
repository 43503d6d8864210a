// The shared frame of the scatter, stroke and sprite operators.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/effect_args.h"
#include "operators/light/scatter.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "runtime/dispatcher.h"

namespace kf::light::scatter {

float previewScale(const MP_Params* params) { return slider(params->previewscalingfactor, 0.0f, 1.0f); }

void composeDrawn(MP_TaskFunc worker, MP_Params* params, int width, int height, int layerRow,
                  const uint16_t* untouched, uint16_t* drawn, uint16_t* dst, int reportEvery) {
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    MP_EffectArgs a;
    a.sizex = width;
    a.sizey = height;
    a.source = const_cast<uint16_t*>(untouched);
    a.effect = drawn;
    a.dest = dst;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(worker, tmpl, width, height, reportEvery);
}

uint16_t* beginDrawing(int width, int height, const uint16_t* source, uint16_t* destination) {
    const size_t bytes = size_t(width) * size_t(height) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return nullptr;
    std::memcpy(scratch, source, bytes);
    if (destination != source) std::memcpy(destination, source, bytes);
    return scratch;
}



int dustEdge(int width, int height, float size) {
    const float s = float(std::max(width, height)) * size / 640.0f;
    return MP_TruncToRange(s * 128.0f, 0, 4 * std::max(width, height) + 128);
}

int polarProfile(int i, int h) {
    static const int kProfile[14] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1, 1};
    if (h <= 0 || i < 0 || i >= h) return 0;
    // In single precision: an integer 12 / h would read entry 0 for every
    // row of a streak taller than 12 rows.
    const float t = float(i) * (12.0f / float(h));
    const int k = std::min(int(t), 12);
    const int w = int((t - float(k)) * 256.0f);
    return kProfile[k] * (256 - w) + kProfile[k + 1] * w;
}

// The column split of a pass over column bands: B blocks counted from the
// height as the row blocks are, N jobs each; progress after every eighth
// block when reportEvery is 8 (0: none).
void runColumnBlocks(MP_TaskFunc worker, TaskFuncParams tmpl, int width, int height, int reportEvery) {
    const int N = std::max(1, MP_UI_GetThreadCount());
    const int B = MP_BlockCount(height, N);
    int start = 0;
    for (int j = 0; j < B; ++j) {
        for (int l = 0; l < N; ++l) {
            int end = MP_TruncToRange(float(l + 1) * float(width) / float(N * B) + float(j) * float(width) / float(B),
                                      0, width);
            if (j == B - 1 && l == N - 1) end = width;
            if (end <= start) continue;
            TaskFuncParams job = tmpl;
            job.x0 = start;
            job.x1 = end;
            job.y0 = 0;
            job.y1 = height;
            MP_MT_StartTask(worker, &job);
            start = end;
        }
        MP_MT_WaitAllTasks();
        if (reportEvery > 0 && j % reportEvery == 0) MP_ReportFrameProgress(start, width);
    }
}

}  // namespace kf::light::scatter
