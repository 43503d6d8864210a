// The automatic source search of a stencil: every pixel whose disc fits into
// the image and keeps clear of all destinations is a candidate; its rim ring
// (five radii on about R * pi / 2 rays) is compared with the destination's
// ring in colour and in colour direction. The columns are interleaved over
// the jobs; a candidate is abandoned as soon as its running error can no
// longer win.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/log.h"
#include "core/mp_init.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "operators/stencil/stencil_core.h"

namespace {

constexpr int kMaxJobs = 32;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kRingRadii[5] = {1.0f, 0.9375f, 0.875f, 0.8125f, 0.75f};

// One ring sample of the destination: its colour and colour direction, and
// where it lies relative to the centre (a row offset in samples).
struct Sample {
    int r, g, b;
    int dr, dg, db;
    ptrdiff_t offset;
};

struct JobResult {
    bool found = false;
    float best = 0.0f;
    int x = -1, y = -1;
    int64_t candidates = 0, abandoned = 0;
};

struct SearchArgs {
    int width = 0, height = 0, rint = 0, jobs = 1;
    const uint16_t* image = nullptr;
    const uint8_t* forbidden = nullptr;
    std::vector<Sample> samples;  // five per counting direction, direction by direction
    float limit = 0.0f;           // acceptance threshold t * 5 * 3 * 65535
    std::atomic<float> shared{0.0f};
    JobResult results[kMaxJobs];
};

inline int32_t directionOf(int r, int g, int b) { return MP_DirectionTable[((r >> 11) * 32 + (g >> 11)) * 32 + (b >> 11)]; }

// Lowers the bound the jobs share (equal values stay: the row-order tie-break
// happens after the jobs).
void lowerShared(std::atomic<float>& shared, float v) {
    float cur = shared.load(std::memory_order_relaxed);
    while (v < cur && !shared.compare_exchange_weak(cur, v, std::memory_order_relaxed)) {
    }
}

// The summed ring error of the candidate centred at `centre`, given up (and
// returned as infinity) as soon as it reaches `bound` with `strict` (>=) or
// exceeds it otherwise.
inline float ringError(const Sample* samples, size_t count, const uint16_t* centre, float bound, bool strict) {
    float sum = 0.0f;
    for (size_t k = 0; k < count; k += 5) {
        int e = 0;
        for (size_t s = k; s < k + 5; ++s) {
            const Sample& p = samples[s];
            const uint16_t* q = centre + p.offset;
            const int qr = q[0], qg = q[1], qb = q[2];
            const int32_t d = directionOf(qr, qg, qb);
            e += std::abs(p.r - qr) + std::abs(p.g - qg) + std::abs(p.b - qb) +
                 256 * (std::abs(p.dr - ((d >> 16) & 255)) + std::abs(p.dg - ((d >> 8) & 255)) +
                        std::abs(p.db - (d & 255)));
        }
        sum += float(e);
        if (strict ? sum >= bound : sum > bound) return std::numeric_limits<float>::infinity();
    }
    return sum;
}

void searchJob(TaskFuncParams job) {
    SearchArgs& a = *static_cast<SearchArgs*>(job.args);
    JobResult& res = a.results[job.jobIndex];
    const int W = a.width, H = a.height, R = a.rint, n = a.jobs;
    const size_t count = a.samples.size();
    const Sample* samples = a.samples.data();
    float best = a.limit;
    int64_t candidates = 0, abandoned = 0;
    // First column of this job that lets the disc fit.
    int x0 = job.jobIndex;
    if (x0 < R) x0 += ((R - x0 + n - 1) / n) * n;
    for (int y = R; y + R < H; ++y) {
        const uint8_t* mrow = a.forbidden + size_t(y) * size_t(W);
        const uint16_t* irow = a.image + size_t(y) * size_t(W) * 3;
        for (int x = x0; x + R < W; x += n) {
            if (mrow[x]) continue;
            ++candidates;
            const uint16_t* centre = irow + size_t(x) * 3;
            // Equal to this job's best loses (the earlier one stays); equal
            // to the shared bound (another job's best or the seed) survives
            // for the row-order tie-break.
            const float shared = a.shared.load(std::memory_order_relaxed);
            const float sum = shared < best ? ringError(samples, count, centre, shared, false)
                                            : ringError(samples, count, centre, best, true);
            if (!(sum < best)) {
                ++abandoned;
                continue;
            }
            best = sum;
            res.found = true;
            res.x = x;
            res.y = y;
            lowerShared(a.shared, sum);
        }
    }
    res.best = best;
    res.candidates = candidates;
    res.abandoned = abandoned;
}

std::mutex g_searchMutex;
SStencilSearchStats g_lastStats;
int g_jobsOverride = 0;

}  // namespace

SStencilSearchStats MP_StencilLastSearchStats() {
    std::lock_guard<std::mutex> lock(g_searchMutex);
    return g_lastStats;
}

void MP_StencilSetSearchJobs(int jobs) {
    std::lock_guard<std::mutex> lock(g_searchMutex);
    g_jobsOverride = std::clamp(jobs, 0, kMaxJobs);
}

int MP_StencilFindBestMatch(int count, int index, const float* dstx, const float* dsty, const float* radius,
                            int width, int height, const uint16_t* image, float* outX, float* outY) {
    const double t0 = MP_UI_GetTimeStamp();
    if (!dstx || !dsty || !radius || !outX || !outY || !image) return MP_ZEROPOINTER;
    // The parameters and results are shared by the jobs: one search at a time.
    std::lock_guard<std::mutex> lock(g_searchMutex);
    float chosenME = 0.0f;
    auto finish = [&](int rc) {
        kf::log::write("%6.2f ms - MP_StencilFindBestMatch - ME: %8.6f\n", MP_UI_GetElapsedMs(t0), chosenME);
        if (rc != MP_SUCCESS) *outX = *outY = -1.0f;
        return rc;
    };
    count = std::clamp(count, 0, MP_STENCIL_MAX);
    if (index < 0 || index >= count || width <= 0 || height <= 0) return finish(MP_STENCIL_NOMATCH);
    const float tx = dstx[index], ty = dsty[index];
    if (!(tx >= 0.0f && tx <= 1.0f && ty >= 0.0f && ty <= 1.0f)) return finish(MP_STENCIL_NOMATCH);
    const int shorter = std::min(width, height);
    const float R = float(shorter) * radius[index];
    if (!std::isfinite(R) || R < 0.0f || R > float(shorter)) return finish(MP_STENCIL_NOMATCH);

    std::vector<uint8_t> forbidden;
    try {
        forbidden.assign(size_t(width) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return finish(MP_OUTOFMEMORY);
    }
    // A source centre closer than R_i + R_index + 1 px to a destination would
    // let the source disc reach that destination disc.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(dstx[i]) || !std::isfinite(dsty[i]) || !std::isfinite(radius[i])) continue;
        const int cx = int(float(width) * dstx[i]), cy = int(float(height) * dsty[i]);
        float rho = (radius[i] + radius[index] + 1.0f / float(shorter)) * float(shorter);
        if (rho <= 0.0f) rho = 0.001f;
        const int reach = int(std::min(rho, float(std::max(width, height))));
        const float rho2 = rho * rho;
        for (int dy = -reach; dy <= reach; ++dy) {
            const int row = cy + dy;
            if (row < 0 || row >= height) continue;
            const float lim = rho2 - float(dy) * float(dy);
            uint8_t* m = forbidden.data() + size_t(row) * size_t(width);
            for (int dx = -reach; dx <= reach; ++dx) {
                const int col = cx + dx;
                if (col < 0 || col >= width) continue;
                if (float(dx) * float(dx) < lim) m[col] = 1;
            }
        }
    }

    auto args = std::make_unique<SearchArgs>();
    SearchArgs& a = *args;
    a.width = width;
    a.height = height;
    a.rint = int(R);
    a.image = image;
    a.forbidden = forbidden.data();
    const float t = std::max(1.0f, R * kHalfPi);
    const int K = int(t);
    const int cdx = int(float(width) * tx), cdy = int(float(height) * ty);
    for (int k = 0; k < K; ++k) {
        const float theta = float(k) / t * kTwoPi;
        const float sn = std::sin(theta), cs = std::cos(theta);
        const int ox = int(R * sn), oy = int(R * cs);
        // Only directions whose outer point lies inside the image around the
        // destination count; a candidate's disc always fits.
        if (cdx + ox < 0 || cdx + ox >= width || cdy + oy < 0 || cdy + oy >= height) continue;
        for (float f : kRingRadii) {
            const float r = R * f;
            const int sx = int(r * sn), sy = int(r * cs);
            const uint16_t* p = image + (size_t(cdy + sy) * size_t(width) + size_t(cdx + sx)) * 3;
            const int32_t d = directionOf(p[0], p[1], p[2]);
            a.samples.push_back({p[0], p[1], p[2], (d >> 16) & 255, (d >> 8) & 255, d & 255,
                                 (ptrdiff_t(sy) * width + sx) * 3});
        }
    }
    a.limit = t * 5.0f * 3.0f * 65535.0f;
    a.shared.store(a.limit);
    const int samples = int(a.samples.size());
    const int threads = MP_UI_GetThreadCount() > 0 ? MP_UI_GetThreadCount() : 1;
    a.jobs = std::clamp(g_jobsOverride > 0 ? g_jobsOverride : threads, 1, kMaxJobs);

    const bool fits = 2 * a.rint + 1 <= shorter;
    // A bound from a coarse grid of real candidates lets the full scan give
    // up on poor candidates early. It is the error of an actual candidate, so
    // the minimum and its row-order tie-break stay what the full scan finds.
    if (fits && !a.samples.empty()) {
        const int step = std::max(8, a.rint / 2);
        float seed = a.limit;
        for (int y = a.rint; y + a.rint < height; y += step)
            for (int x = a.rint; x + a.rint < width; x += step) {
                if (a.forbidden[size_t(y) * size_t(width) + size_t(x)]) continue;
                const float e = ringError(a.samples.data(), a.samples.size(),
                                          image + (size_t(y) * size_t(width) + size_t(x)) * 3, seed, true);
                if (e < seed) seed = e;
            }
        a.shared.store(seed);
    }
    if (fits) {
        TaskFuncParams tmpl;
        tmpl.args = &a;
        for (int j = 0; j < a.jobs; ++j) {
            tmpl.jobIndex = j;
            MP_MT_StartTask(searchJob, &tmpl);
        }
        MP_MT_WaitAllTasks();
    }

    // The smallest error wins; equal errors go to the first position in row
    // order, so the job count never changes the answer.
    int chosen = -1;
    SStencilSearchStats stats;
    stats.jobs = a.jobs;
    for (int j = 0; j < a.jobs; ++j) {
        const JobResult& r = a.results[j];
        stats.candidates += r.candidates;
        stats.abandoned += r.abandoned;
        if (!r.found) continue;
        if (chosen < 0) {
            chosen = j;
            continue;
        }
        const JobResult& c = a.results[chosen];
        if (r.best < c.best || (r.best == c.best && (r.y < c.y || (r.y == c.y && r.x < c.x)))) chosen = j;
    }
    g_lastStats = stats;
    if (chosen < 0 || samples == 0) return finish(MP_STENCIL_NOMATCH);
    const JobResult& c = a.results[chosen];
    chosenME = c.best / 65535.0f / 3.0f / float(samples);
    *outX = float(c.x) / float(width);
    *outY = float(c.y) / float(height);
    return finish(MP_SUCCESS);
}
