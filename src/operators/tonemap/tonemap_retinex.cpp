// Multi-scale Retinex with colour restoration: every pixel is compared, in
// the log domain, with Gaussian-smoothed surroundings at several scales
// (recursive Young - van Vliet filter along rows, then columns), weighted by
// a colour-restoration factor, mapped through a fixed window into 16 bits and
// mixed with the source by a tone curve of the source's brightness.
#include "operators/tonemap/tonemap_retinex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/geometry.h"
#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/blend.h"
#include "runtime/dispatcher.h"

namespace kf::operators::tonemap {

namespace {

// runRetinex turns the sliders into a curve gain, a dynamic range and a scale count, fills
// TM_MemberTable with the tone curve, and calls one of two cores that share retinexCore. The core
// loads a float plane P, smooths its rows into Q and its columns back into P, and adds the
// logarithm to an accumulator for each scale. It then weights the pixel's log contrast by colour
// and maps it to 16 bits. Finally compose mixes that result with the source, using the table, so
// the table must stay untouched until compose ends.
constexpr int kMaxJobs = 32;
// Size of the scale array in retinexCore, which clamps the requested count to it.
constexpr int kMaxScales = 16;
// Columns smoothed together, so the column pass reads whole cache lines.
constexpr int kColumnBlock = 16;

// Owns one block that is released with free. Copying is disabled because two owners would free it
// twice, and reset releases the old block before it takes the new one.
struct FreeBlock {
    void* p = nullptr;
    FreeBlock() = default;
    explicit FreeBlock(void* q) : p(q) {}
    FreeBlock(const FreeBlock&) = delete;
    FreeBlock& operator=(const FreeBlock&) = delete;
    ~FreeBlock() { std::free(p); }
    void reset(void* q) {
        std::free(p);
        p = q;
    }
};

// Shared by all jobs of a core run. Only channel, the coefficients and the window change, and the
// coordinating thread changes them between passes, when no job is running. lines holds a forward
// and a backward buffer for each job, so jobs never share scratch space.
struct CoreArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    const uint16_t* base = nullptr;  // colour proportions of the pre-pass, or null
    float* acc = nullptr;            // three floats per pixel
    float* P = nullptr;
    float* Q = nullptr;
    float* lines[kMaxJobs][2] = {};
    RetinexCoefficients co;
    int channel = 0;
    float invScales = 1.0f;
    float mini = 0.0f;
    float windowScale = 1.0f;
    float lum[3] = {0.0f, 0.0f, 0.0f};
    uint16_t* result = nullptr;
};

const CoreArgs& coreOf(const TaskFuncParams& job) { return *static_cast<const CoreArgs*>(job.args); }

// Splits [0, count) into n jobs and waits; every job gets its index.
void runJobs(MP_TaskFunc worker, void* args, size_t count, int n, MP_Params* params = nullptr) {
    TaskFuncParams t;
    t.args = args;
    t.params = params;
    size_t start = 0;
    for (int i = 1; i <= n; ++i) {
        // Computed in double, so the last band ends exactly at count: 10 items in 4 jobs end at 2,
        // 5, 7 and 10. If there are fewer items than jobs, empty bands are skipped and start stays
        // put.
        const size_t end = std::min(count, size_t(double(i) * double(count) / double(n)));
        if (end <= start) continue;
        t.y0 = int32_t(start);
        t.y1 = int32_t(end);
        // Selects the scratch lines in the smoothing workers, so n must not exceed kMaxJobs.
        t.jobIndex = i - 1;
        MP_MT_StartTask(worker, &t);
        start = end;
    }
    MP_MT_WaitAllTasks();
}

// Pixel-index jobs carry 64-bit ranges through reserved0/1 so large images
// do not overflow the 32-bit row fields.
void runPixelJobs(MP_TaskFunc worker, void* args, size_t count, int n) {
    TaskFuncParams t;
    t.args = args;
    size_t start = 0;
    for (int i = 1; i <= n; ++i) {
        const size_t end = std::min(count, size_t(double(i) * double(count) / double(n)));
        if (end <= start) continue;
        t.reserved0 = int64_t(start);
        t.reserved1 = int64_t(end);
        t.jobIndex = i - 1;
        MP_MT_StartTask(worker, &t);
        start = end;
    }
    MP_MT_WaitAllTasks();
}

// Brings 0..65535 to 1..257. The added 1 keeps the later logarithm finite and at or above zero for
// black.
void channelPlaneWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i)
        a.P[i] = float(a.source[size_t(i) * 3 + size_t(a.channel)]) / 256.0f + 1.0f;
}

void lumPlaneWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i) {
        const uint16_t* s = a.source + size_t(i) * 3;
        // With a pre-pass image each pixel brings its own channel weights, otherwise the fixed
        // luminance weights apply to all.
        if (a.base) {
            const uint16_t* b = a.base + size_t(i) * 3;
            a.P[i] = (float(b[0]) * float(s[0]) + float(b[1]) * float(s[1]) + float(b[2]) * float(s[2])) *
                         3.0518509e-05f / 256.0f +
                     1.0f;
        } else {
            a.P[i] = (a.lum[0] * float(s[0]) + a.lum[1] * float(s[1]) + a.lum[2] * float(s[2])) / 256.0f + 1.0f;
        }
    }
}

// Reads P and writes Q. smoothColumnsWorker then goes the other way, so after both passes the
// smoothed plane is back in P.
void smoothRowsWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    const size_t w = size_t(a.width);
    float* fw = a.lines[job.jobIndex][0];
    float* bw = a.lines[job.jobIndex][1];
    for (int y = job.y0; y < job.y1; ++y)
        MP_GaussSmoothLine(a.P + size_t(y) * w, a.Q + size_t(y) * w, fw, bw, a.width, a.co);
}

// Columns [y0, y1) of Q into P, kColumnBlock at a time with the same
// arithmetic per column as MP_GaussSmoothLineStrided.
void smoothColumnsWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    const size_t w = size_t(a.width);
    const int n = a.height;
    float* fw = a.lines[job.jobIndex][0];
    float* bw = a.lines[job.jobIndex][1];
    const RetinexCoefficients& c = a.co;
    const float inv = 1.0f / c.b0;
    for (int x0 = job.y0; x0 < job.y1; x0 += kColumnBlock) {
        const int B = std::min(kColumnBlock, job.y1 - x0);
        // The last columns, when fewer than 16 remain, go one by one through the strided function.
        // From here on B equals kColumnBlock, so the inner loops can use the constant.
        if (B < kColumnBlock) {
            for (int x = x0; x < x0 + B; ++x)
                MP_GaussSmoothLineStrided(a.Q + x, a.P + x, fw, bw, n, a.width, c);
            continue;
        }
        // Forward: fw[(i + 3) * B + j].
        const float* q0 = a.Q + x0;
        // The three history rows repeat the first row, as if the image continued upwards with its
        // edge value. Zeros here would darken the top border.
        for (int j = 0; j < B; ++j) fw[j] = fw[B + j] = fw[2 * B + j] = q0[j];
        // Every row depends on the three before it, so rows go in order, while the 16 columns
        // inside a row are independent of each other.
        for (int i = 0; i < n; ++i) {
            const float* qi = q0 + size_t(i) * w;
            float* o = fw + size_t(i + 3) * B;
            const float* m1 = o - B;
            const float* m2 = o - 2 * B;
            const float* m3 = o - 3 * B;
            for (int j = 0; j < kColumnBlock; ++j)
                o[j] = c.B * qi[j] + (c.b1 * m1[j] + c.b2 * m2[j] + c.b3 * m3[j]) * inv;
        }
        // Backward: bw[i * B + j], written straight to P.
        for (int j = 0; j < B; ++j)
            bw[size_t(n) * B + j] = bw[size_t(n + 1) * B + j] = bw[size_t(n + 2) * B + j] = fw[size_t(n + 2) * B + j];
        // Runs from the bottom up over the forward result, which cancels the shift of the first
        // pass and makes the smoothing symmetric. Row n - 1 reads three rows past the image, hence
        // the height + 3 in the buffer size.
        for (int i = n - 1; i >= 0; --i) {
            float* o = bw + size_t(i) * B;
            const float* f = fw + size_t(i + 3) * B;
            const float* p1 = o + B;
            const float* p2 = o + 2 * B;
            const float* p3 = o + 3 * B;
            float* out = a.P + size_t(i) * w + size_t(x0);
            for (int j = 0; j < kColumnBlock; ++j) {
                o[j] = c.B * f[j] + (c.b1 * p1[j] + c.b2 * p2[j] + c.b3 * p3[j]) * inv;
                out[j] = o[j];
            }
        }
    }
}

// The first scale assigns instead of adding, so whatever the accumulator held before does not
// matter. logAddWorker adds the later scales.
void logFirstWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i) a.acc[size_t(i) * 3 + size_t(a.channel)] = std::log(a.P[i]);
}

void logAddWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i) a.acc[size_t(i) * 3 + size_t(a.channel)] += std::log(a.P[i]);
}

void saturateWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i) {
        const uint16_t* s = a.source + size_t(i) * 3;
        // The 3 matches the 1 added to each channel in v1, so a neutral pixel has a sum of exactly
        // 3 * v1 and black does not reach log(0).
        const float sum = std::log(float(s[0]) + float(s[1]) + float(s[2]) + 3.0f);
        float* A = a.acc + size_t(i) * 3;
        for (int c = 0; c < 3; ++c) {
            const float v1 = float(s[c]) + 1.0f;
            // The first factor weighs the channel's share of the pixel, the second compares the
            // pixel with the mean log of its surroundings. On an evenly lit white area they are
            // about 3.75 and 5.54, which gives 20.8, close to the window centre of 20 used by
            // retinexCore.
            A[c] = (std::log(128.0f * v1) - sum) * (std::log(v1) - A[c] * a.invScales);
        }
    }
}

// Channel values below 7 count as 7.
void lumSaturateWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i) {
        const uint16_t* s = a.source + size_t(i) * 3;
        const float sum = std::log(float(s[0]) + float(s[1]) + float(s[2]) + 3.0f);
        float* A = a.acc + size_t(i) * 3;
        // In luminance mode retinexCore gathers the logs in slot 2 only, and all three channels
        // are compared with this one surrounding.
        const float acc = A[2];
        for (int c = 0; c < 3; ++c) {
            const float h = std::max(float(s[c]) + 1.0f, 8.0f);
            A[c] = (std::log(128.0f * h) - sum) * (std::log(h) - acc * a.invScales);
        }
    }
}

// Counts single channel values, not pixels. The clamp comes before the conversion, so values
// outside the window saturate instead of wrapping.
void finalizeWorker(TaskFuncParams job) {
    const CoreArgs& a = coreOf(job);
    for (int64_t i = job.reserved0; i < job.reserved1; ++i)
        a.result[i] = uint16_t(MP_TruncToInt(std::clamp((a.acc[i] - a.mini) * a.windowScale, 0.0f, 65535.0f)));
}

void logLine(const char* format, double ms, bool enabled) {
    if (!enabled) return;
    std::printf(format, ms);
    std::fflush(stdout);
}

RetinexScaleObserver g_scaleObserver = nullptr;

// The shared body of both cores. lumMode: one luminance plane, no log lines.
int retinexCore(bool lumMode, const uint16_t* source, uint16_t* result, int width, int height, float dyn,
                int scaleCount, int largest, int progressStep, float progressStart, float progressRange,
                const MP_Params* params, const uint16_t* base) {
    const bool log = !lumMode;
    // At least one job, and no more than there are line buffers.
    const int n = std::clamp(MP_UI_GetThreadCount(), 1, kMaxJobs);
    const int S = std::clamp(scaleCount, 1, kMaxScales);
    const size_t pixels = size_t(width) * size_t(height);
    // Three extra entries hold the filter's start values, for a row as well as for a column.
    const size_t lineLen = size_t(std::max(width + 3, height + 3));
    // The column pass keeps 16 columns side by side in a buffer: an image of 4000 x 3000 needs
    // 3003 * 16 = 48048 floats, far more than the 4003 of a row.
    const size_t blockLen = std::max(lineLen, size_t(height + 3) * kColumnBlock);

    CoreArgs a;
    a.width = width;
    a.height = height;
    a.source = source;
    a.result = result;
    a.acc = static_cast<float*>(frameAllocate(pixels * 3 * sizeof(float), true));
    FreeBlock P(frameAllocate(pixels * sizeof(float), false));
    FreeBlock Q(frameAllocate(pixels * sizeof(float), false));
    FreeBlock lines[kMaxJobs][2];
    bool ok = a.acc && P.p && Q.p;
    // Both loops stop at the first failure, so ok tells whether every job has its two buffers.
    for (int j = 0; j < n && ok; ++j)
        for (int k = 0; k < 2 && ok; ++k) {
            lines[j][k].reset(frameAllocate(blockLen * sizeof(float), false));
            a.lines[j][k] = static_cast<float*>(lines[j][k].p);
            ok = lines[j][k].p != nullptr;
        }
    if (!ok) {
        const double t = MP_UI_GetTimeStamp();
        P.reset(nullptr);
        Q.reset(nullptr);
        for (auto& l : lines) l[0].reset(nullptr), l[1].reset(nullptr);
        logLine("FreeMem: %f ms \r\n", MP_UI_GetElapsedMs(t), log);
        return MP_OUTOFMEMORY;
    }
    a.P = static_cast<float*>(P.p);
    a.Q = static_cast<float*>(Q.p);
    // Turns the sum of logs over the scales into their mean in the saturate workers.
    a.invScales = 1.0f / float(S);
    a.base = base;
    if (params) {
        a.lum[0] = params->lumr;
        a.lum[1] = params->lumg;
        a.lum[2] = params->lumb;
    }
    double stamp = MP_UI_GetTimeStamp();
    logLine("memset: %f ms \r\n", MP_UI_GetElapsedMs(stamp), log);

    float scales[kMaxScales];
    MP_calcRetinexScales(scales, S, largest);
    if (g_scaleObserver) g_scaleObserver(S, largest);

    stamp = MP_UI_GetTimeStamp();
    const int channels = lumMode ? 1 : 3;
    int m = 0;
    for (int c = 0; c < channels; ++c) {
        a.channel = lumMode ? 2 : c;
        // The plane is loaded once per channel. Each scale smooths what the scale before it left
        // in P, so the order of the scales affects the result.
        runPixelJobs(lumMode ? lumPlaneWorker : channelPlaneWorker, &a, pixels, n);
        for (int j = 0; j < S; ++j) {
            // Written between passes, when no job is running, because all jobs read the same
            // coefficients.
            MP_calcGaussCoefficients(&a.co, scales[j]);
            // Rows must be finished everywhere before columns start: a column job reads Q in every
            // row. runJobs guarantees this by waiting.
            runJobs(smoothRowsWorker, &a, size_t(height), n);
            runJobs(smoothColumnsWorker, &a, size_t(width), n);
            runPixelJobs(j == 0 ? logFirstWorker : logAddWorker, &a, pixels, n);
            ++m;
            // Smoothing takes 70 percent of the progress range in equal steps, for instance six
            // for three channels at two scales.
            kf::core::reportProgress(progressStep, progressStart + 0.7f * progressRange * float(m) / float(channels * S));
        }
    }
    kf::core::reportProgress(progressStep, progressStart + 0.7f * progressRange);
    logLine("Smooth&Sum: %f ms \r\n", MP_UI_GetElapsedMs(stamp), log);

    stamp = MP_UI_GetTimeStamp();
    runPixelJobs(lumMode ? lumSaturateWorker : saturateWorker, &a, pixels, n);
    kf::core::reportProgress(progressStep, progressStart + 0.8f * progressRange);
    logLine("Saturate: %f ms \r\n", MP_UI_GetElapsedMs(stamp), log);

    stamp = MP_UI_GetTimeStamp();
    // A fixed window around level 20: no statistics of the image.
    a.mini = 20.0f - 3.0f * dyn;
    // Equals 6 * dyn: with dyn = 1 the window is 17..23, and the 20.8 of an evenly lit white area
    // becomes about 41500. A larger dyn widens the window and lowers the contrast.
    float range = (3.0f * dyn + 20.0f) - a.mini;
    // A dyn of 0 would otherwise divide by zero in the next line.
    if (range == 0.0f) range = 1.0f;
    a.windowScale = 65535.0f / range;
    logLine("Variance: %f ms \r\n", MP_UI_GetElapsedMs(stamp), log);

    stamp = MP_UI_GetTimeStamp();
    runPixelJobs(finalizeWorker, &a, pixels * 3, n);
    kf::core::reportProgress(progressStep, progressStart + 0.9f * progressRange);
    logLine("Finalize: %f ms \r\n", MP_UI_GetElapsedMs(stamp), log);

    stamp = MP_UI_GetTimeStamp();
    // Freed here rather than by the destructors, so that the time logged below covers it. The
    // destructors then find null.
    P.reset(nullptr);
    Q.reset(nullptr);
    for (auto& l : lines) l[0].reset(nullptr), l[1].reset(nullptr);
    logLine("FreeMem: %f ms \r\n", MP_UI_GetElapsedMs(stamp), log);
    return MP_SUCCESS;
}

// Compose pass of both operators.
struct ComposeArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    const uint16_t* result = nullptr;
    uint16_t* dest = nullptr;
    const float* table = nullptr;
    int layertype = 0;
    float layeropa = 1.0f;
};

// Fills its part of the table with the spline from row 5 and scales it by k, the strength passed
// through job.args. The table thus holds the final mixing weight for each brightness.
void curveWorker(TaskFuncParams job) {
    const MP_Params* p = job.params;
    const float k = *static_cast<const float*>(job.args);
    const float* r = p->p[5];
    MP_cubicSplineTable(job.y0, job.y1, TM_MemberTable, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7],
                        r[9], r[11]);
    for (int i = job.y0; i < job.y1; ++i) TM_MemberTable[i] *= k;
}

void composeWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ComposeArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) {
        const uint16_t* s = a.source + i * 3;
        const uint16_t* r = a.result + i * 3;
        // The plain mean of the three channels is the index. The factor 0.33333 lies just under a
        // third, so white gives 65534, and the mask keeps the index within the table.
        const float t = a.table[MP_TruncToInt((float(s[0]) + float(s[1]) + float(s[2])) * 0.33333f) & 0xFFFF];
        uint16_t out[3];
        // A weight of 1 takes the retinex result, 0 keeps the source.
        for (int c = 0; c < 3; ++c) out[c] = uint16_t(MP_TruncToInt(float(r[c]) * t + (1.0f - t) * float(s[c])));
        uint16_t* d = a.dest + i * 3;  // the source pixel is read before it is written
        d[0] = out[0], d[1] = out[1], d[2] = out[2];
    }
}

void composeBlendWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ComposeArgs*>(job.args);
    const MP_Params* p = job.params;
    const float inv = 1.0f / 65535.0f;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            const uint16_t* s = a.source + i;
            const uint16_t* r = a.result + i;
            uint16_t* d = a.dest + i;
            const float u = p->geometry_needed ? MP_calcGeometryMethodOpacity(x, y, a.width, a.height, 7, p) : 1.0f;
            if (u <= 0.0f) {
                // Outside the mask the source stays exact. When source and destination are the
                // same image there is nothing to copy.
                if (d != s) d[0] = s[0], d[1] = s[1], d[2] = s[2];
                continue;
            }
            const MP_Float3 src{float(s[0]) * inv, float(s[1]) * inv, float(s[2]) * inv};
            const MP_Float3 res{float(r[0]) * inv, float(r[1]) * inv, float(r[2]) * inv};
            // Same index as in composeWorker, scaled back from 0..1 to 16 bits.
            const float t =
                a.table[MP_TruncToInt((src.x + src.y + src.z) * 0.33333f * 65535.0f) & 0xFFFF];
            const MP_Float3 mixed{(1.0f - t) * src.x + t * res.x, (1.0f - t) * src.y + t * res.y,
                                  (1.0f - t) * src.z + t * res.z};
            // The curve mix is what the layer method sees as the new colour. The geometry opacity
            // then fades the outcome against the source.
            const MP_Float3 layered = MP_calcLayerMethodOpacity(src, mixed, a.layertype, a.layeropa);
            const MP_Float3 out = MP_calcGeometryMethodBlend(src, layered, u);
            // Layer methods may leave 0..1, and without the clamp the 16-bit value would wrap.
            d[0] = uint16_t(MP_TruncToInt(std::clamp(out.x, 0.0f, 1.0f) * 65535.0f));
            d[1] = uint16_t(MP_TruncToInt(std::clamp(out.y, 0.0f, 1.0f) * 65535.0f));
            d[2] = uint16_t(MP_TruncToInt(std::clamp(out.z, 0.0f, 1.0f) * 65535.0f));
        }
}

void compose(ComposeArgs& a, MP_Params* params) {
    const int N = MP_UI_GetThreadCount();
    const int h = a.height;
    // The plain integer path is taken only when the layer type, the opacity and the geometry are
    // all neutral.
    const bool blend = params->geometry_needed != 0 || a.layertype > 0 || a.layeropa < 1.0f;
    TaskFuncParams t;
    t.args = &a;
    t.params = params;
    // Splits the rows into rounds of N bands with at least 64 rows each on larger images: 3000
    // rows and 8 threads give 5 rounds of bands of 75 rows.
    const int D = std::max(1, h / (N * 64));
    int start = 0;
    for (int j = 0; j < D; ++j) {
        for (int i = 1; i <= N; ++i) {
            int end = std::min(h, MP_TruncToInt(float(i) * float(h) / float(N * D) + float(j) * float(h) / float(D)));
            // Float rounding could end the last band short of h and leave rows unwritten, so its
            // end is set outright.
            if (j == D - 1 && i == N) end = h;
            if (end <= start) continue;
            t.y0 = start;
            t.y1 = end;
            MP_MT_StartTask(blend ? composeBlendWorker : composeWorker, &t);
            start = end;
        }
        MP_MT_WaitAllTasks();
    }
}

int runRetinex(bool lum, unsigned width, unsigned height, uint16_t* source, uint16_t* dest, int bytesIn, int bytesOut,
               MP_Params* params) {
    const int w = int(width), h = int(height);
    // The progress globals are read once at entry, and every later report is computed from these
    // copies.
    const int step = MP_ProgressStep;
    const float start = MP_ProgressStart, range = MP_ProgressRange;
    if (!source || !dest || !params || w <= 0 || h <= 0) return MP_ZEROPOINTER;
    const float p0 = params->p[0][0];
    // The cores derive the largest scale from the image size (and x).
    float k, dyn, x = 0.0f;
    int S;
    if (lum) {
        // Scales the largest blur: p0 = 0 gives 0.25, 0.5 gives about 0.87 and 1 gives 2.
        x = std::pow(p0, 1.5f) * 1.75f + 0.25f;
        k = std::pow(params->p[1][0], 0.8f);
        dyn = params->p[2][0] * 2.25f + 1.25f;
        S = 2;
    } else {
        // One to five scales: p0 = 0.5 gives 3, and only p0 = 1 reaches 5.
        S = MP_TruncToInt(p0 * 4.0f + 1.0f);
        k = params->p[1][0];
        dyn = params->p[2][0] * 1.5f + 1.0f;
    }
    ComposeArgs c;
    c.layertype = MP_TruncToInt(params->p[6][0]);
    c.layeropa = params->p[6][1] * 0.01f;

    const size_t pixels = size_t(w) * size_t(h);
    // At least 6 bytes per pixel, since the core writes three 16-bit values whatever bytesOut
    // says.
    FreeBlock result(frameAllocate(pixels * size_t(std::max(bytesOut, 6)), false));
    FreeBlock base;
    if (lum && result.p) base.reset(frameAllocate(pixels * 6, false));
    if (!result.p || (lum && !base.p)) {
        // Reports the full range on failure too, so the overall progress does not stall at this
        // operator.
        kf::core::reportProgress(step, start + range);
        return MP_OUTOFMEMORY;
    }
    // Without pre-pass flags the base buffer stays unfilled, so the core is given null and falls
    // back to the fixed luminance weights.
    const bool prePass = lum && MP_UI_GetPrePassFlags() > 0;
    if (prePass) MP_calcBlurredBase(0.25f, source, static_cast<uint16_t*>(base.p), w, h, bytesIn, bytesOut);

    TaskFuncParams t;
    // The workers read k from this stack frame, so it must stay alive until the table is complete.
    t.args = &k;
    t.params = params;
    MP_MT_RunRowBandsAll(curveWorker, t, 65536);

    auto* res = static_cast<uint16_t*>(result.p);
    const int rc = lum ? MP_calcLumRetinexCore(x, source, res, w, h, 3, dyn, 2, step, start, range, params,
                                               prePass ? static_cast<uint16_t*>(base.p) : nullptr)
                       : MP_calcRetinexCore(source, res, w, h, 3, dyn, S, step, start, range);
    if (rc != MP_SUCCESS) {
        kf::core::reportProgress(step, start + range);
        return MP_OUTOFMEMORY;
    }
    // Has to precede compose, which chooses its worker by geometry_needed.
    MP_calcGeometryPrepare(w, h, 7, params);
    c.width = w;
    c.height = h;
    c.source = source;
    c.result = res;
    c.dest = dest;
    c.table = TM_MemberTable;
    compose(c, params);
    kf::core::reportProgress(step, start + range);
    return MP_SUCCESS;
}

}  // namespace

void setRetinexScaleObserver(RetinexScaleObserver observer) { g_scaleObserver = observer; }

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

void MP_calcRetinexScales(float* scales, int count, int largest) {
    for (int i = 0; i < count; ++i) {
        const float f = float(i + 1) / float(count);
        // Quadratic spacing puts more scales at the small end: three scales with a largest of 250
        // give about 15.9, 57.6 and 127. The added 2 keeps each of them above 2.
        scales[i] = (float(largest) * 0.5f) * (f * f) + 2.0f;
    }
}

// Turns a blur width into the coefficients of the recursive filter, whose cost per sample does not
// depend on that width. The constant for widths below 0.5 is the value the middle formula reaches
// at 0.5, so the filter never gets narrower than that.
void MP_calcGaussCoefficients(RetinexCoefficients* c, float sigma) {
    float q;
    if (sigma >= 2.5f)
        q = 0.98711f * sigma - 0.96330f;
    else if (sigma >= 0.5f)
        q = 3.97156f - 4.14554f * float(std::sqrt(1.0 - 0.26891 * double(sigma)));
    else
        q = 0.1147705f;
    const float q2 = q * q, q3 = q2 * q;
    c->b0 = 1.57825f + 2.44413f * q + 1.4281f * q2 + 0.422205f * q3;
    c->b1 = 2.44413f * q + 2.85619f * q2 + 1.26661f * q3;
    c->b2 = -(1.4281f * q2 + 1.26661f * q3);
    c->b3 = 0.422205f * q3;
    // Chosen so that B plus the three feedback terms over b0 add up to 1. A constant line
    // therefore passes unchanged, and smoothing does not shift the brightness.
    c->B = 1.0f - (c->b1 + c->b2 + c->b3) / c->b0;
}

// Both scratch lines need n + 3 entries. The forward pass has read the whole input before the
// first output is written, so in and out may be the same line.
void MP_GaussSmoothLineStrided(const float* in, float* out, float* w, float* y, int n, int stride,
                               const RetinexCoefficients& c) {
    if (n <= 0) return;
    const float inv = 1.0f / c.b0;
    const size_t s = size_t(stride);
    w[0] = w[1] = w[2] = in[0];
    for (int i = 0; i < n; ++i) w[i + 3] = c.B * in[size_t(i) * s] + (c.b1 * w[i + 2] + c.b2 * w[i + 1] + c.b3 * w[i]) * inv;
    // The backward pass starts as if the line went on with its last forward value, the counterpart
    // of the start values above.
    y[n] = y[n + 1] = y[n + 2] = w[n + 2];
    for (int i = n - 1; i >= 0; --i) {
        y[i] = c.B * w[i + 3] + (c.b1 * y[i + 1] + c.b2 * y[i + 2] + c.b3 * y[i + 3]) * inv;
        out[size_t(i) * s] = y[i];
    }
}

void MP_GaussSmoothLine(const float* in, float* out, float* w, float* y, int n, const RetinexCoefficients& c) {
    MP_GaussSmoothLineStrided(in, out, w, y, n, 1, c);
}

int MP_calcRetinexCore(const uint16_t* source, uint16_t* result, int width, int height, int channels, float dyn,
                       int scaleCount, int progressStep, float progressStart, float progressRange) {
    (void)channels;
    // A twentieth of the longer side, limited to 20..250: 4000 pixels give 200, and from 5000 on
    // it stays at 250.
    const int largest = std::clamp(std::max(width, height) / 20, 20, 250);
    return retinexCore(false, source, result, width, height, dyn, scaleCount, largest, progressStep, progressStart,
                       progressRange, nullptr, nullptr);
}

int MP_calcLumRetinexCore(float x, const uint16_t* source, uint16_t* result, int width, int height, int channels,
                          float dyn, int scaleCount, int progressStep, float progressStart, float progressRange,
                          const MP_Params* params, const uint16_t* base) {
    (void)channels;
    // As in the other core but scaled by x, so 4000 pixels with x = 0.5 give 100. The limits still
    // apply after the scaling.
    const int largest = std::clamp(MP_TruncToInt(float(std::max(width, height)) * x / 20.0f), 20, 250);
    return retinexCore(true, source, result, width, height, dyn, scaleCount, largest, progressStep, progressStart,
                       progressRange, params, base);
}

KF_OPERATOR_ENTRY(MP_calcPixelRetinex) {
    return runRetinex(false, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelLumRetinex) {
    return runRetinex(true, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
