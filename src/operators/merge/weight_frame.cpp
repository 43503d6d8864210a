/*
 * Turns an operator's parameter block into ready values, window shapes and jobs, and holds the
 * tables that the weight operators share. A run takes a RunGuard, derives its radius and
 * exponents, and gets a readable source from SafeSource. It then passes one WeightArgs record
 * through the schedules, first to fill tables and later to process rows. Each schedule returns
 * only after its jobs have finished, so the record can live on the caller's stack and the next
 * stage can read what the last one wrote.
 */
#include "operators/merge/weight_frame.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"

namespace kf::operators::merge {

alignas(64) float g_levelA[kLevels];
alignas(64) float g_levelB[kLevels];
alignas(64) float g_levelC[kLevels];
alignas(64) int32_t g_levelInt[kLevels];
alignas(64) int32_t g_levelInt2[kLevels];
alignas(64) float g_symA[kSymSize];
alignas(64) float g_symB[kSymSize];
alignas(64) float g_symC[kSymSize];
alignas(64) int32_t g_symInt[kSymSize];

namespace {

std::atomic<bool> g_busy{false};

// std::clamp lets NaN through, so values are made finite before they are clamped.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// At least one, because the schedules divide by this count.
int threadCount() { return std::max(1, MP_UI_GetThreadCount()); }

TaskFuncParams jobTemplate(WeightArgs* args, const MP_Params* p) {
    TaskFuncParams t;
    t.params = const_cast<MP_Params*>(p);
    t.args = args;
    return t;
}

}  // namespace

Derived deriveValues(const MP_Params* p, float bpScale) {
    Derived d;
    // A row value of 0.5 is neutral: the base is 1 and so is w.
    d.w = std::pow(2.0f * p->p[2][0], HDR_WEIGHT_POWER);
    d.dn = p->p[3][0];
    d.ev = p->p[5][0];
    // The epsilon keeps the exponent above zero when p[1][0] is 1.
    d.bp = (1.0f - p->p[1][0]) * bpScale + MP_EPSILON;
    // The radius row is a fraction of the largest window: held to 0..1, and
    // the radius to the 500 rows of the width and spatial weight tables, so
    // that no scaling factor can reach past them.
    const float frac = std::clamp(finiteOr(p->p[0][0], 0.0f), 0.0f, 1.0f);
    const float t = frac * float(MP_MAX_HDR_KERNELSIZE) * p->previewscalingfactor * p->unit_kernel_multiplier;
    int r = clampedIndex(t, MP_MAX_KERNEL_HEIGHT);
    const int loopstep = std::clamp(int(p->loopstep), 1, 64);
    const int ls = std::max(1, MP_calcLoopstep(loopstep, r, p->cpu_loopstep_mulitplier));
    // Rounds the radius down to a multiple of the step: r = 23 with ls = 4 gives 20, while r = 3
    // gives 0 and selects the cross worker. The lower bound of 1 on ls keeps the remainder
    // defined.
    r -= r % ls;
    d.r = r;
    d.ls = ls;
    d.rp = std::clamp(r, 1, MP_MAX_KERNEL_HEIGHT);
    d.window = r > 1;
    return d;
}

LumWeights lumWeights(const MP_Params* p) {
    LumWeights l;
    // Truncates, with negative or NaN weights as 0: a weight of 0.25 gives 4095 in r14 and 4096 in
    // r16.
    auto scaled = [](float v, float s) { return int32_t(clampedIndex(v * s, 16384)); };
    l.r14 = scaled(p->lumr, 16383.0f);
    l.g14 = scaled(p->lumg, 16383.0f);
    l.b14 = scaled(p->lumb, 16383.0f);
    l.r16 = scaled(p->lumr, 16384.0f);
    l.g16 = scaled(p->lumg, 16384.0f);
    l.b16 = scaled(p->lumb, 16384.0f);
    l.fr = finiteOr(p->lumr, 0.0f) * kF;
    l.fg = finiteOr(p->lumg, 0.0f) * kF;
    l.fb = finiteOr(p->lumb, 0.0f) * kF;
    return l;
}

void buildWindowShape(const MP_Params* p, int rp, WindowShape* shape) {
    rp = std::clamp(rp, 1, MP_MAX_KERNEL_HEIGHT);
    const int16_t* lx = p->lx;
    MP_Params* own = nullptr;
    if (p->lx_max <= 0 || p->lx_max > MP_MAX_KERNEL_HEIGHT + 1) {
        // No table from the runtime: the one of rp, built on a copy (the
        // block is read only).
        own = new (std::nothrow) MP_Params(*p);
        if (own) {
            MP_calcKernelWidthTable(rp, own);
            lx = own->lx;
        }
    }
    shape->widest = 0;
    for (int k = 0; k < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++k) {
        const int ky = k - MP_MAX_KERNEL_HEIGHT;
        int v = 0;
        // If the copy could not be allocated and lx_max is not positive, each row gets half-width
        // rp, a square window. Rows beyond rp get 0.
        if (std::abs(ky) <= rp) v = own || p->lx_max > 0 ? std::clamp(int(lx[k]), 0, MP_MAX_KERNEL_HEIGHT) : rp;
        shape->hw[k] = int16_t(v);
        shape->widest = std::max(shape->widest, v);
    }
    // Freed only after the loop, since lx may point to the copy's table.
    delete own;
}

void fillSpatialWeights(int rp, int widest) {
    rp = std::clamp(rp, 1, MP_MAX_KERNEL_HEIGHT);
    MP_MT_RunKernelWeightTable(rp, 1.0f / float(rp * rp), std::min(widest, MP_MAX_KERNEL_HEIGHT));
}

const float* spatialRow(int ky) {
    // The second offset puts kx = 0 at index 0 of the returned pointer, so callers may index it
    // from -500 to 500.
    return MP_KernelWeightTable + size_t(ky + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE + MP_MAX_KERNEL_HEIGHT;
}

void runTableSchedule(MP_TaskFunc worker, WeightArgs* args, const MP_Params* p, int count) {
    const int n = threadCount();
    TaskFuncParams job = jobTemplate(args, p);
    int start = 0;
    for (int j = 1; j <= n; ++j) {
        // Each range begins where the last ended, so none overlap: 65536 entries in three jobs end
        // at 21845, 43690 and 65536.
        const int end = std::min(count, int(float(j) * float(count) / float(n)));
        job.y0 = start;
        job.y1 = end;
        job.jobIndex = j - 1;
        MP_MT_StartTask(worker, &job);
        start = end;
    }
    MP_MT_WaitAllTasks();
}

void runRowSchedule(MP_TaskFunc worker, WeightArgs* args, const MP_Params* p) {
    const int n = threadCount();
    const int h = args->height;
    TaskFuncParams job = jobTemplate(args, p);
    int start = 0;
    for (int j = 1; j <= n; ++j) {
        const int end = std::min(h, int(float(j) * float(h) / float(n)));
        // With 2 rows and 4 threads the ends are 0, 1, 1 and 2, so only the second and fourth jobs
        // start.
        if (end > start) {
            job.y0 = start;
            job.y1 = end;
            job.jobIndex = j - 1;
            MP_MT_StartTask(worker, &job);
            start = end;
        }
    }
    MP_MT_WaitAllTasks();
}

void runBandedSchedule(MP_TaskFunc worker, WeightArgs* args, const MP_Params* p) {
    const int n = threadCount();
    const int h = args->height;
    // 1080 rows on 4 threads give int(1080 / 256) = 4 bands; the first band's jobs end at rows 67,
    // 135, 202 and 270.
    const int bands = std::max(1, int(float(h) / float(64 * n)));
    TaskFuncParams job = jobTemplate(args, p);
    int start = 0;
    for (int b = 0; b < bands; ++b) {
        for (int j = 1; j <= n; ++j) {
            int end = std::min(h, int(float(j) * float(h) / float(n * bands) + float(b) / float(bands) * float(h)));
            // The schedule is computed in float; the last job of the last
            // band always ends at the image's last row.
            if (b == bands - 1 && j == n) end = h;
            if (end > start) {
                job.y0 = start;
                job.y1 = end;
                job.jobIndex = j - 1;
                MP_MT_StartTask(worker, &job);
                start = end;
            }
        }
        // Job indices repeat in the next band, so this wait keeps two running jobs from sharing
        // one.
        MP_MT_WaitAllTasks();
    }
}

SafeSource::SafeSource(const uint16_t* source, const uint16_t* destination, int width, int height) {
    const size_t pixels = size_t(width) * size_t(height);
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(source);
    const uintptr_t s1 = s0 + pixels * 3 * sizeof(uint16_t);
    const uintptr_t d0 = reinterpret_cast<uintptr_t>(destination);
    const uintptr_t d1 = d0 + pixels * sizeof(uint16_t);
    // Both ranges are half open, so buffers that merely touch need no copy.
    if (s0 < d1 && d0 < s1) {
        copy_ = static_cast<uint16_t*>(std::malloc(pixels * 3 * sizeof(uint16_t)));
        if (copy_) std::memcpy(copy_, source, pixels * 3 * sizeof(uint16_t));
        // A failed allocation leaves p_ null, which ok() reports to the caller.
        p_ = copy_;
    } else {
        p_ = source;
    }
}

SafeSource::~SafeSource() { std::free(copy_); }

RunGuard::RunGuard() {
    // Sets the flag and reads its old value in one atomic step, so two guards starting together
    // cannot both see it clear.
    const bool wasBusy = g_busy.exchange(true);
    assert(!wasBusy && "two weight operators at once share one set of tables");
    (void)wasBusy;
}

RunGuard::~RunGuard() { g_busy = false; }

bool familyBusy() { return g_busy.load(); }

}  // namespace kf::operators::merge
