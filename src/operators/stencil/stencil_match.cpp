// The automatic source search of a stencil: every pixel whose disc fits into
// the image and keeps clear of all destinations is a candidate; its rim ring
// (five radii on about R * pi / 2 rays) is compared with the destination's
// ring in colour and in colour direction. The jobs take rows from a shared
// counter; a candidate is abandoned as soon as its running error can no
// longer win against the best error any job has found so far.
//
// Where the processor has the vector units, sixteen (or eight) neighbouring
// candidates of a row are compared at once from planar copies of the colour
// and colour-direction channels. Each lane adds its directions' integer
// errors in the same order and with the same float rounding as the
// one-candidate loop, so every sum, and with it the answer, is the same.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
#include "core/scratch_pool.h"
#include "core/simd_dispatch.h"
#include "operators/stencil/stencil_core.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KF_STENCIL_VECTOR 1
#endif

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

// Planar copies of the image for the vector lanes: the colour channels and
// the colour direction of every pixel, each padded so that a full lane
// group at the end of the last row stays inside the buffer.
struct Planes {
    const uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    const uint8_t *dr = nullptr, *dg = nullptr, *db = nullptr;
};
constexpr size_t kPlanePad = 64;

struct SearchArgs {
    int width = 0, height = 0, rint = 0, jobs = 1;
    int lanes = 1;  // 16, 8 or 1 (one candidate at a time)
    const uint16_t* image = nullptr;
    const uint8_t* forbidden = nullptr;
    Planes planes;
    std::vector<Sample> samples;  // five per counting direction, direction by direction
    std::vector<ptrdiff_t> planeOffsets;  // the samples' offsets in plane pixels
    float limit = 0.0f;           // acceptance threshold t * 5 * 3 * 65535
    std::atomic<float> shared{0.0f};
    std::atomic<int> nextRow{0};
    JobResult results[kMaxJobs];
};

constexpr int kRowsPerClaim = 2;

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

// What one job keeps while it scans: its best error (an equal error later in
// its rows loses, the earlier one stays) and where it was found.
struct JobState {
    float best;
    int x = -1, y = -1;
    int64_t candidates = 0, abandoned = 0;
};

// Offers a candidate that ran through every direction: it becomes the job's
// best only when strictly better, so ties keep the first in row order.
inline void offer(SearchArgs& a, JobState& s, float sum, int x, int y) {
    if (!(sum < s.best)) return;
    s.best = sum;
    s.x = x;
    s.y = y;
    lowerShared(a.shared, sum);
}

// One candidate at a time, straight from the interleaved image.
void scanRowScalar(SearchArgs& a, JobState& s, int y) {
    const int W = a.width, R = a.rint;
    const uint8_t* mrow = a.forbidden + size_t(y) * size_t(W);
    const uint16_t* irow = a.image + size_t(y) * size_t(W) * 3;
    const Sample* samples = a.samples.data();
    const size_t count = a.samples.size();
    for (int x = R; x + R < W; ++x) {
        if (mrow[x]) continue;
        ++s.candidates;
        // Equal to this job's best loses (the earlier one stays); equal to
        // the shared bound (another job's best or the seed) survives for the
        // row-order tie-break.
        const float shared = a.shared.load(std::memory_order_relaxed);
        const float sum = shared < s.best ? ringError(samples, count, irow + size_t(x) * 3, shared, false)
                                          : ringError(samples, count, irow + size_t(x) * 3, s.best, true);
        if (!(sum < s.best)) {
            ++s.abandoned;
            continue;
        }
        offer(a, s, sum, x, y);
    }
}

#ifdef KF_STENCIL_VECTOR
// Sixteen neighbouring candidates per step. A lane stays alive while its sum
// is below the job's best and not above the shared bound, the same rule as
// the one-candidate loop; the group stops when no lane is alive.
// GCC 12 reports the undefined start value inside its own AVX-512 intrinsics
// (_mm512_undefined_epi32) as maybe uninitialised; every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void scanRow16(SearchArgs& a, JobState& s, int y) {
    const int W = a.width, R = a.rint;
    const size_t rowBase = size_t(y) * size_t(W);
    const uint8_t* mrow = a.forbidden + rowBase;
    const Planes& pl = a.planes;
    const Sample* samples = a.samples.data();
    const ptrdiff_t* offsets = a.planeOffsets.data();
    const size_t count = a.samples.size();
    const int xEnd = W - R;  // candidates x < xEnd
    const __m512i zero = _mm512_setzero_si512();
    for (int x = R; x < xEnd; x += 16) {
        const int n = std::min(16, xEnd - x);
        __mmask16 valid = __mmask16((1u << n) - 1u);
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mrow + x));  // the mask is padded
        valid &= _mm512_cmpeq_epi32_mask(_mm512_cvtepu8_epi32(m), zero);
        if (!valid) continue;
        const int nValid = __builtin_popcount(unsigned(valid));
        s.candidates += nValid;
        __mmask16 alive = valid;
        __m512 acc = _mm512_setzero_ps();
        const size_t at = rowBase + size_t(x);
        for (size_t k = 0; k < count && alive; k += 5) {
            __m512i e = zero;
            for (size_t j = k; j < k + 5; ++j) {
                const Sample& p = samples[j];
                const size_t i = size_t(ptrdiff_t(at) + offsets[j]);
                const __m512i qr = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&pl.r[i])));
                const __m512i qg = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&pl.g[i])));
                const __m512i qb = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&pl.b[i])));
                const __m512i dr = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pl.dr[i])));
                const __m512i dg = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pl.dg[i])));
                const __m512i db = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pl.db[i])));
                const __m512i c = _mm512_add_epi32(
                    _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(qr, _mm512_set1_epi32(p.r))),
                                     _mm512_abs_epi32(_mm512_sub_epi32(qg, _mm512_set1_epi32(p.g)))),
                    _mm512_abs_epi32(_mm512_sub_epi32(qb, _mm512_set1_epi32(p.b))));
                const __m512i d = _mm512_add_epi32(
                    _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(dr, _mm512_set1_epi32(p.dr))),
                                     _mm512_abs_epi32(_mm512_sub_epi32(dg, _mm512_set1_epi32(p.dg)))),
                    _mm512_abs_epi32(_mm512_sub_epi32(db, _mm512_set1_epi32(p.db))));
                e = _mm512_add_epi32(e, _mm512_add_epi32(c, _mm512_slli_epi32(d, 8)));
            }
            acc = _mm512_add_ps(acc, _mm512_cvtepi32_ps(e));
            const float shared = a.shared.load(std::memory_order_relaxed);
            alive &= _mm512_cmp_ps_mask(acc, _mm512_set1_ps(s.best), _CMP_LT_OQ);
            alive &= _mm512_cmp_ps_mask(acc, _mm512_set1_ps(shared), _CMP_LE_OQ);
        }
        s.abandoned += nValid - __builtin_popcount(unsigned(alive));
        if (!alive) continue;
        alignas(64) float sums[16];
        _mm512_store_ps(sums, acc);
        for (int l = 0; l < n; ++l)
            if (alive & (1u << l)) offer(a, s, sums[l], x + l, y);
    }
}
#pragma GCC diagnostic pop

// The same with eight lanes.
__attribute__((target("avx2"))) void scanRow8(SearchArgs& a, JobState& s, int y) {
    const int W = a.width, R = a.rint;
    const size_t rowBase = size_t(y) * size_t(W);
    const uint8_t* mrow = a.forbidden + rowBase;
    const Planes& pl = a.planes;
    const Sample* samples = a.samples.data();
    const ptrdiff_t* offsets = a.planeOffsets.data();
    const size_t count = a.samples.size();
    const int xEnd = W - R;
    for (int x = R; x < xEnd; x += 8) {
        const int n = std::min(8, xEnd - x);
        unsigned valid = 0;
        for (int l = 0; l < n; ++l)
            if (!mrow[x + l]) valid |= 1u << l;
        if (!valid) continue;
        const int nValid = __builtin_popcount(valid);
        s.candidates += nValid;
        unsigned alive = valid;
        __m256 acc = _mm256_setzero_ps();
        const size_t at = rowBase + size_t(x);
        for (size_t k = 0; k < count && alive; k += 5) {
            __m256i e = _mm256_setzero_si256();
            for (size_t j = k; j < k + 5; ++j) {
                const Sample& p = samples[j];
                const size_t i = size_t(ptrdiff_t(at) + offsets[j]);
                const __m256i qr = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pl.r[i])));
                const __m256i qg = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pl.g[i])));
                const __m256i qb = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&pl.b[i])));
                const __m256i dr = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pl.dr[i])));
                const __m256i dg = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pl.dg[i])));
                const __m256i db = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pl.db[i])));
                const __m256i c = _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(qr, _mm256_set1_epi32(p.r))),
                                     _mm256_abs_epi32(_mm256_sub_epi32(qg, _mm256_set1_epi32(p.g)))),
                    _mm256_abs_epi32(_mm256_sub_epi32(qb, _mm256_set1_epi32(p.b))));
                const __m256i d = _mm256_add_epi32(
                    _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(dr, _mm256_set1_epi32(p.dr))),
                                     _mm256_abs_epi32(_mm256_sub_epi32(dg, _mm256_set1_epi32(p.dg)))),
                    _mm256_abs_epi32(_mm256_sub_epi32(db, _mm256_set1_epi32(p.db))));
                e = _mm256_add_epi32(e, _mm256_add_epi32(c, _mm256_slli_epi32(d, 8)));
            }
            acc = _mm256_add_ps(acc, _mm256_cvtepi32_ps(e));
            const float shared = a.shared.load(std::memory_order_relaxed);
            alive &= unsigned(_mm256_movemask_ps(_mm256_cmp_ps(acc, _mm256_set1_ps(s.best), _CMP_LT_OQ)));
            alive &= unsigned(_mm256_movemask_ps(_mm256_cmp_ps(acc, _mm256_set1_ps(shared), _CMP_LE_OQ)));
        }
        s.abandoned += nValid - __builtin_popcount(alive);
        if (!alive) continue;
        alignas(32) float sums[8];
        _mm256_store_ps(sums, acc);
        for (int l = 0; l < n; ++l)
            if (alive & (1u << l)) offer(a, s, sums[l], x + l, y);
    }
}

// Widest lane group this processor runs: 16, 8 or 1.
int searchLanes() {
    static const int lanes = __builtin_cpu_supports("avx512f") ? 16 : __builtin_cpu_supports("avx2") ? 8 : 1;
    return lanes;
}
#else
int searchLanes() { return 1; }
#endif

void searchJob(TaskFuncParams job) {
    SearchArgs& a = *static_cast<SearchArgs*>(job.args);
    JobResult& res = a.results[job.jobIndex];
    const int R = a.rint;
    JobState s;
    s.best = a.limit;
    // Rows are claimed in ascending order, so each job meets its candidates
    // in row order and its strict comparison keeps the first of equal errors.
    for (;;) {
        const int y0 = a.nextRow.fetch_add(kRowsPerClaim, std::memory_order_relaxed);
        if (y0 + R >= a.height) break;
        const int y1 = std::min(y0 + kRowsPerClaim, a.height - R);
        for (int y = y0; y < y1; ++y) {
#ifdef KF_STENCIL_VECTOR
            if (a.lanes == 16) scanRow16(a, s, y);
            else if (a.lanes == 8) scanRow8(a, s, y);
            else scanRowScalar(a, s, y);
#else
            scanRowScalar(a, s, y);
#endif
        }
    }
    res.found = s.x >= 0;
    res.best = s.best;
    res.x = s.x;
    res.y = s.y;
    res.candidates = s.candidates;
    res.abandoned = s.abandoned;
}

// The planar copies of n pixels from the interleaved image.
KF_SIMD_CLONES void planesOf(const uint16_t* __restrict p, size_t n, uint16_t* __restrict r, uint16_t* __restrict g,
                             uint16_t* __restrict b, uint8_t* __restrict dr, uint8_t* __restrict dg,
                             uint8_t* __restrict db) {
    for (size_t i = 0; i < n; ++i) {
        const int pr = p[3 * i], pg = p[3 * i + 1], pb = p[3 * i + 2];
        r[i] = uint16_t(pr);
        g[i] = uint16_t(pg);
        b[i] = uint16_t(pb);
        const int32_t d = directionOf(pr, pg, pb);
        dr[i] = uint8_t((d >> 16) & 255);
        dg[i] = uint8_t((d >> 8) & 255);
        db[i] = uint8_t(d & 255);
    }
}

// The search's working memory: the forbidden mask, then (for the vector
// lanes) the colour planes and the direction planes, each padded. It comes
// from the core's pool, so a search after the first finds its pages mapped
// (a 24 MP search touches a few hundred megabytes); a fresh one is on
// large pages where the system offers them (the pool sees to that).
struct Scratch {
    kf::core::PooledBlock block;
    uint8_t* forbidden = nullptr;
    uint16_t* colour = nullptr;  // red, green, blue planes, `stride` apart
    uint8_t* direction = nullptr;
    size_t stride = 0;

    bool acquire(size_t pixels, bool withPlanes) {
        stride = pixels + kPlanePad;
        const size_t colourBytes = withPlanes ? 3 * stride * sizeof(uint16_t) : 0;
        const size_t directionBytes = withPlanes ? 3 * stride : 0;
        block = kf::core::acquirePooled(colourBytes + directionBytes + stride);
        if (!block) return false;
        char* p = block.as<char>();
        if (withPlanes) {
            colour = reinterpret_cast<uint16_t*>(p);
            direction = reinterpret_cast<uint8_t*>(p + colourBytes);
        }
        forbidden = reinterpret_cast<uint8_t*>(p + colourBytes + directionBytes);
        return true;
    }
    Planes planes() const {
        Planes pl;
        if (!colour) return pl;
        pl.r = colour;
        pl.g = colour + stride;
        pl.b = colour + 2 * stride;
        pl.dr = direction;
        pl.dg = direction + stride;
        pl.db = direction + 2 * stride;
        return pl;
    }
};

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

    auto args = std::make_unique<SearchArgs>();
    SearchArgs& a = *args;
    a.width = width;
    a.height = height;
    a.rint = int(R);
    a.image = image;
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
            a.planeOffsets.push_back(ptrdiff_t(sy) * width + sx);
        }
    }
    a.limit = t * 5.0f * 3.0f * 65535.0f;
    a.shared.store(a.limit);
    const int samples = int(a.samples.size());
    const int threads = MP_UI_GetThreadCount() > 0 ? MP_UI_GetThreadCount() : 1;
    a.jobs = std::clamp(g_jobsOverride > 0 ? g_jobsOverride : threads, 1, kMaxJobs);
    const bool scan = 2 * a.rint + 1 <= shorter && !a.samples.empty();

    // Without the memory for the planar copies the search still runs, one
    // candidate at a time.
    const size_t pixels = size_t(width) * size_t(height);
    a.lanes = scan ? searchLanes() : 1;
    Scratch scratch;
    if (!scratch.acquire(pixels, a.lanes > 1)) {
        a.lanes = 1;
        if (!scratch.acquire(pixels, false)) return finish(MP_OUTOFMEMORY);
    }
    a.forbidden = scratch.forbidden;
    a.planes = scratch.planes();

    // One pass in row bands sets up everything the scan reads: the mask, the
    // planar copies, and a bound from a coarse grid of real candidates that
    // lets the scan give up on poor candidates early. The bound is the error
    // of an actual candidate, so the minimum and its row-order tie-break stay
    // what the full scan finds. The grid rows of a band need only the mask
    // rows of that band.
    const size_t W = size_t(width);
    const int step = std::max(8, a.rint / 2);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        uint8_t* const mask = scratch.forbidden;
        std::memset(mask + size_t(y0) * W, 0, size_t(y1 - y0) * W);
        // A source centre closer than R_i + R_index + 1 px to a destination
        // would let the source disc reach that destination disc.
        for (int i = 0; i < count; ++i) {
            if (!std::isfinite(dstx[i]) || !std::isfinite(dsty[i]) || !std::isfinite(radius[i])) continue;
            const int cx = int(float(width) * dstx[i]), cy = int(float(height) * dsty[i]);
            float rho = (radius[i] + radius[index] + 1.0f / float(shorter)) * float(shorter);
            if (rho <= 0.0f) rho = 0.001f;
            const int reach = int(std::min(rho, float(std::max(width, height))));
            const float rho2 = rho * rho;
            const int r0 = int(std::max<int64_t>(int64_t(cy) - reach, y0));
            const int r1 = int(std::min<int64_t>(int64_t(cy) + reach, int64_t(y1) - 1));
            for (int row = r0; row <= r1; ++row) {
                const int dy = row - cy;
                const float lim = rho2 - float(dy) * float(dy);
                uint8_t* m = mask + size_t(row) * W;
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int col = cx + dx;
                    if (col < 0 || col >= width) continue;
                    if (float(dx) * float(dx) < lim) m[col] = 1;
                }
            }
        }
        if (a.lanes > 1) {
            const Planes& pl = a.planes;
            const size_t at = size_t(y0) * W, n = size_t(y1 - y0) * W;
            planesOf(image + at * 3, n, const_cast<uint16_t*>(pl.r) + at, const_cast<uint16_t*>(pl.g) + at,
                     const_cast<uint16_t*>(pl.b) + at, const_cast<uint8_t*>(pl.dr) + at,
                     const_cast<uint8_t*>(pl.dg) + at, const_cast<uint8_t*>(pl.db) + at);
        }
        if (!scan) return;
        // The grid rows rint + j * step inside this band; every band lowers
        // the shared bound at once, so the others give up earlier too.
        const int first = y0 <= a.rint ? 0 : (y0 - a.rint + step - 1) / step;
        float seed = a.shared.load(std::memory_order_relaxed);
        for (int y = a.rint + first * step; y < y1 && y + a.rint < height; y += step)
            for (int x = a.rint; x + a.rint < width; x += step) {
                if (mask[size_t(y) * W + size_t(x)]) continue;
                seed = std::min(seed, a.shared.load(std::memory_order_relaxed));
                const float e =
                    ringError(a.samples.data(), a.samples.size(), image + (size_t(y) * W + size_t(x)) * 3, seed, true);
                if (e < seed) {
                    seed = e;
                    lowerShared(a.shared, seed);
                }
            }
    });
    // The padding is only ever read into lanes that are not candidates.
    std::memset(scratch.forbidden + pixels, 0, kPlanePad);
    if (a.lanes > 1)
        for (size_t c = 0; c < 3; ++c) {
            std::fill_n(scratch.colour + c * scratch.stride + pixels, kPlanePad, uint16_t(0));
            std::fill_n(scratch.direction + c * scratch.stride + pixels, kPlanePad, uint8_t(0));
        }

    if (scan) {
        a.nextRow.store(a.rint);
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
