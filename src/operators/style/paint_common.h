// What the painted, mosaic, retro and bubble looks share: the preview scale
// limited to a range that keeps every derived size finite, and the job
// split of the passes that hand each job its own index.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "operators/style/style_frame.h"

namespace kf::style {

// Preview scale of the block for sizes derived from sliders: above 0 and at
// most 16, so that squares and products of it stay far from overflow.
inline float paintScale(const MP_Params* params) { return std::min(previewScale(params), 16.0f); }

// Rows 0..height in N jobs (N = the thread count), job k ending at
// min(trunc(k / N * height), height), each with job.jobIndex = k - 1; empty
// jobs are not started; waits for all. Returns N.
inline int runIndexedStripes(MP_TaskFunc worker, TaskFuncParams tmpl, int height) {
    const int jobs = std::max(1, MP_UI_GetThreadCount());
    int start = 0;
    for (int k = 1; k <= jobs; ++k) {
        const int end = std::min(height, int(float(k) / float(jobs) * float(height)));
        if (end > start) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            tmpl.jobIndex = k - 1;
            MP_MT_StartTask(worker, &tmpl);
        }
        start = std::max(start, end);
    }
    MP_MT_WaitAllTasks();
    return jobs;
}

}  // namespace kf::style
