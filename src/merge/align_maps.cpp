/*
 * Turns 16-bit RGB images into byte maps of a few levels split at luminance percentiles, smooths
 * such maps and measures how many positions of two maps agree. Both kinds of map share one
 * routine: a histogram, three boundaries, then a table lookup per pixel. The comparison against a
 * reference chains map, blur and full congruence on buffers the caller owns. The pooled congruence
 * runs the same byte count in row bands, each with its own result slot, and waits for them before
 * summing. The last part turns available memory into a number of parallel jobs.
 */
#include "merge/align_maps.h"

#include <atomic>
#include <cassert>
#include <vector>

#include "core/heap_block.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "platform/memory_info.h"

namespace {

// Has to match the 0..16383 range of MP_LuminanceBin, whose result indexes the histogram and the
// table without a further check.
constexpr int kBins = 16384;

// Percentile search over a histogram that turns into its running sum as the
// search walks on: the first bin (from `bin` on, at most 16383) whose running
// count is above the limit. Later searches continue where the last stopped.
int nextPercentile(uint32_t* hist, int& bin, int64_t limit) {
    while (bin < kBins - 1 && int64_t(hist[bin]) <= limit) {
        // The carry overwrites the histogram, so a later search needs the same `bin` and a limit
        // no lower than the last. Counts 5, 3, 2 with limit 5 pass bin 0 (5 is not above 5) and
        // stop at bin 1 with 8.
        hist[bin + 1] += hist[bin];
        ++bin;
    }
    return bin;
}

// Histogram of the luminance bins (every xs-th column of every ys-th row),
// the three percentiles of `percent`, and the map of every pixel through a
// table giving levels[0] below the first boundary, levels[1] up to the
// second, levels[2] up to the third and levels[3] from there up.
void mapByPercentiles(const uint16_t* image, uint8_t* map, int width, int height, int xs, int ys,
                      const int percent[3], const uint8_t levels[4], float* out[3]) {
    // 64 KiB of stack here and 16 KiB more for the table below, which the calling thread must have
    // room for.
    uint32_t hist[kBins] = {};
    const MP_LevelWeights wt = MP_LevelMapWeights();
    int64_t n = 0;
    for (int y = 0; y < height; y += ys) {
        const uint16_t* row = image + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; x += xs) {
            ++hist[MP_LuminanceBin(wt, row + size_t(x) * 3)];
            ++n;
        }
    }
    int bin = 0;
    int bounds[3];
    for (int k = 0; k < 3; ++k) {
        // The percentages must ascend, as each search starts where the last one ended. With 160000
        // samples, 17 % gives a limit of 27200.
        const int p = nextPercentile(hist, bin, n * percent[k] / 100);
        const float t = MP_PercentileFraction(p);
        if (out[k]) *out[k] = t;
        // Taken from the fraction t rather than from p and then truncated, so float rounding may
        // put the boundary one bin below p.
        bounds[k] = int(t * 16383.0f);
    }
    uint8_t table[kBins];
    // Equal boundaries leave the level between them unused. In an image of a single luminance no
    // boundary lies above its bin, so every pixel gets levels[3].
    for (int i = 0; i < kBins; ++i)
        table[i] = i < bounds[0] ? levels[0] : (i < bounds[1] ? levels[1] : (i < bounds[2] ? levels[2] : levels[3]));
    const size_t count = size_t(width) * size_t(height);
    // The largest sum, 65535 * 32767 = 2147385345, stays below 2^31. Weights of zero or more rule
    // out a negative index, so only the upper end needs a clamp.
    if (wt.r >= 0 && wt.g >= 0 && wt.b >= 0 && wt.r + wt.g + wt.b <= 32767) {
        // The usual weights (adding up to about one): the sum fits 32 bits
        // and cannot leave 0..16383 by more than the top bin, so the loop
        // stays plain and vectorises.
        for (size_t i = 0; i < count; ++i) {
            const uint16_t* px = image + i * 3;
            const int bin = (int32_t(px[0]) * wt.r + int32_t(px[1]) * wt.g + int32_t(px[2]) * wt.b) >> 16;
            map[i] = table[bin < kBins ? bin : kBins - 1];
        }
    } else {
        for (size_t i = 0; i < count; ++i) map[i] = table[MP_LuminanceBin(wt, image + i * 3)];
    }
}

inline int clampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

// Count of equal bytes of two runs.
inline int64_t countEqual(const uint8_t* a, const uint8_t* b, size_t n) {
    int64_t count = 0;
    size_t i = 0;
    // Blocks of 255 with an 8-bit counter per lane keep the loop vectorised.
    while (i < n) {
        // At most 255 matches fit the 8-bit counter; a block of 256 equal bytes would wrap to 0. A
        // run of 600 bytes is counted as 255 + 255 + 90.
        const size_t end = n - i > 255 ? i + 255 : n;
        uint8_t c = 0;
        for (size_t k = i; k < end; ++k) c = uint8_t(c + (a[k] == b[k] ? 1 : 0));
        count += c;
        i = end;
    }
    return count;
}

// Shared by all bands of one call. The maps are only read and each band writes the slot of its own
// jobIndex, so no lock is needed.
struct CongruenceBands {
    const uint8_t* a;
    const uint8_t* b;
    int width;
    int64_t* counts;
};

void congruenceBand(TaskFuncParams job) {
    auto* args = static_cast<CongruenceBands*>(job.args);
    const size_t w = size_t(args->width);
    args->counts[job.jobIndex] =
        countEqual(args->a + size_t(job.y0) * w, args->b + size_t(job.y0) * w, size_t(job.y1 - job.y0) * w);
}

#ifndef NDEBUG
std::atomic<int> g_congruenceCalls{0};
#endif

}  // namespace

MP_LevelWeights MP_LevelMapWeights() {
    float r = 0, g = 0, b = 0;
    // Fetched once per map by mapByPercentiles, so one set of weights serves both the histogram
    // and the lookup. Scaling truncates: 0.25 becomes 4096.
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    return {int32_t(r * 16384.0f), int32_t(g * 16384.0f), int32_t(b * 16384.0f)};
}

void MP_UI_ConvertRGB16ToGrey8(const uint16_t* image, uint8_t* map, int width, int height, float* t17,
                               float* t50, float* t83) {
    if (!image || !map || width <= 0 || height <= 0) return;
    // Integer division, at least 1: a width of 1000 gives step 2 and 500 sampled columns, a width
    // of 799 gives step 1.
    const int xs = width / 400 > 1 ? width / 400 : 1;
    const int ys = height / 400 > 1 ? height / 400 : 1;
    static constexpr int kPercent[3] = {17, 50, 83};
    static constexpr uint8_t kLevels[4] = {0, 1, 2, 3};
    float* out[3] = {t17, t50, t83};
    mapByPercentiles(image, map, width, height, xs, ys, kPercent, kLevels, out);
}

void MP_UI_CalcHighlightBitmap(const uint16_t* image, uint8_t* map, int width, int height, float* t17,
                               float* t50, float* t95) {
    if (!image || !map || width <= 0 || height <= 0) return;
    static constexpr int kPercent[3] = {17, 50, 95};
    // Three zeros merge everything below the 95 % boundary; the 17 % and 50 % boundaries are only
    // reported.
    static constexpr uint8_t kLevels[4] = {0, 0, 0, 1};
    float* out[3] = {t17, t50, t95};
    mapByPercentiles(image, map, width, height, 1, 1, kPercent, kLevels, out);
}

void MP_BoxBlurGrey8(int radius, int width, int height, uint8_t* map, uint8_t* scratch) {
    if (!map || !scratch || width <= 0 || height <= 0) return;
    const int r = radius > width - 1 ? width - 1 : radius;
    if (r < 1) return;
    // The reciprocal of the window size in 20-bit fixed point, rounded down. Radius 2 gives
    // 262144, and a window sum of 12 becomes 12 * 262144 >> 20 = 3.
    const int64_t d = (int64_t(1) << 20) / (2 * r);
    auto cols = kf::core::allocBlock<int32_t>(size_t(width));
    if (!cols) return;
    const size_t w = size_t(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = map + size_t(y) * w;
        uint8_t* out = scratch + size_t(y) * w;
        int32_t sum = 0;
        for (int i = -r + 1; i <= r; ++i) sum += in[clampIndex(i, width)];
        for (int x = 0; x < width; ++x) {
            out[x] = uint8_t((sum * d) >> 20);
            // Slides the window from x - r + 1 .. x + r to the next one. Both indices are clamped
            // just as in the first sum, so repeated edge pixels enter and leave equally often.
            sum += in[clampIndex(x + r + 1, width)] - in[clampIndex(x - r + 1, width)];
        }
    }
    // One running sum per column lets the vertical pass go row by row through memory instead of
    // down each column.
    int32_t* sum = cols.get();
    for (size_t x = 0; x < w; ++x) sum[x] = 0;
    for (int i = -r + 1; i <= r; ++i) {
        const uint8_t* in = scratch + size_t(clampIndex(i, height)) * w;
        for (size_t x = 0; x < w; ++x) sum[x] += in[x];
    }
    // Reads only scratch and writes only map, so rows already finished do not disturb the sums of
    // later ones.
    for (int y = 0; y < height; ++y) {
        uint8_t* out = map + size_t(y) * w;
        for (size_t x = 0; x < w; ++x) out[x] = uint8_t((sum[x] * d) >> 20);
        const uint8_t* enter = scratch + size_t(clampIndex(y + r + 1, height)) * w;
        const uint8_t* leave = scratch + size_t(clampIndex(y - r + 1, height)) * w;
        for (size_t x = 0; x < w; ++x) sum[x] += int32_t(enter[x]) - int32_t(leave[x]);
    }
}

void MP_BoxBlurGrey8Radius2(int width, int height, uint8_t* map, uint8_t* scratch) {
    if (!map || !scratch) return;
    // The edge formulas below reach in[2] and in[last - 2] without a check; small maps go to the
    // general form, which clamps its indices.
    if (width < 5 || height < 5) {
        MP_BoxBlurGrey8(2, width, height, map, scratch);
        return;
    }
    const size_t w = size_t(width);
    const int last = width - 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = map + size_t(y) * w;
        uint8_t* out = scratch + size_t(y) * w;
        // The window of x = 0 is -1 .. 2, with in[0] standing in for in[-1]. The last two columns
        // repeat in[last] in the same way.
        out[0] = uint8_t((in[0] + in[0] + in[1] + in[2]) >> 2);
        for (int x = 1; x < width - 2; ++x)
            out[x] = uint8_t((uint16_t(in[x - 1]) + in[x] + in[x + 1] + in[x + 2]) >> 2);
        out[last - 1] = uint8_t((in[last - 2] + in[last - 1] + in[last] + in[last]) >> 2);
        out[last] = uint8_t((in[last - 1] + in[last] + in[last] + in[last]) >> 2);
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* r0 = scratch + size_t(clampIndex(y - 1, height)) * w;
        const uint8_t* r1 = scratch + size_t(y) * w;
        const uint8_t* r2 = scratch + size_t(clampIndex(y + 1, height)) * w;
        const uint8_t* r3 = scratch + size_t(clampIndex(y + 2, height)) * w;
        uint8_t* out = map + size_t(y) * w;
        for (size_t x = 0; x < w; ++x) out[x] = uint8_t((uint16_t(r0[x]) + r1[x] + r2[x] + r3[x]) >> 2);
    }
}

void MP_UI_ReduceGrey8(int radius, int width, int height, uint8_t* map, uint8_t* scratch) {
    // Both forms give the same bytes here, since sum * 262144 >> 20 equals sum >> 2.
    if (radius == 2 && width > 4 && height > 4)
        MP_BoxBlurGrey8Radius2(width, height, map, scratch);
    else
        MP_BoxBlurGrey8(radius, width, height, map, scratch);
}

float MP_UI_CalcBitmapCongruence(const uint8_t* a, const uint8_t* b, int width, int height) {
    if (!a || !b || width <= 0 || height <= 0) return 0.0f;
    int64_t count = 0;
    const size_t w = size_t(width);
    for (int y = 0; y < height; y += 4) {
        const uint8_t* ra = a + size_t(y) * w;
        const uint8_t* rb = b + size_t(y) * w;
        for (size_t x = 0; x < w; x += 4) count += ra[x] == rb[x];
    }
    return float(count) / (float(double(width) * double(height)) * 0.0625f);
}

float MP_UI_CalcBitmapCongruenceFull(const uint8_t* a, const uint8_t* b, int width, int height) {
    if (!a || !b || width <= 0 || height <= 0) return 0.0f;
    const size_t n = size_t(width) * size_t(height);
    return float(double(countEqual(a, b, n)) / double(n));
}

float MP_MT_CalcBitmapCongruence(const uint8_t* a, const uint8_t* b, int width, int height) {
    if (!a || !b || width <= 0 || height <= 0) return 0.0f;
#ifndef NDEBUG
    const int running = g_congruenceCalls.fetch_add(1);
    assert(running == 0 && "MP_MT_CalcBitmapCongruence runs one call at a time");
    (void)running;
#endif
    const int n = MP_UI_GetThreadCount() > 0 ? MP_UI_GetThreadCount() : 1;
    std::vector<int64_t> counts;
    float result = 0.0f;
    try {
        counts.assign(size_t(n), 0);
    } catch (const std::bad_alloc&) {
        // Without the slots no band is started and the result stays 0, but the debug counter below
        // is still lowered.
        counts.clear();
    }
    if (!counts.empty()) {
        CongruenceBands args{a, b, width, counts.data()};
        TaskFuncParams job;
        job.args = &args;
        int start = 0;
        for (int j = 0; j < n; ++j) {
            const int end = MP_MT_BandEnd(j + 1, n, height);
            // With more threads than rows some bands are empty; start stays put, so no row is
            // skipped or counted twice.
            if (end <= start) continue;
            job.y0 = start;
            job.y1 = end;
            job.jobIndex = j;
            MP_MT_StartTask(congruenceBand, &job);
            start = end;
        }
        // The bands read args and write counts, both local to this call, so they must have ended
        // before the sum and the return.
        MP_MT_WaitAllTasks();
        int64_t sum = 0;
        // A slot whose band did not run still holds its initial 0, so those rows count as unequal.
        for (int64_t c : counts) sum += c;
        result = float(double(sum) / (double(width) * double(height)));
    }
#ifndef NDEBUG
    g_congruenceCalls.fetch_sub(1);
#endif
    return result;
}

float MP_UI_CompareGrey8(const uint8_t* referenceMap, uint8_t* scratch, uint8_t* mapBuffer, const uint16_t* image,
                         int width, int height) {
    if (!referenceMap || !scratch || !mapBuffer || !image) return 0.0f;
    MP_UI_ConvertRGB16ToGrey8(image, mapBuffer, width, height, nullptr, nullptr, nullptr);
    MP_UI_ReduceGrey8(2, width, height, mapBuffer, scratch);
    // A size of zero or less makes the two steps above return early and gives 0 here. Otherwise
    // mapBuffer is left holding the blurred map.
    return MP_UI_CalcBitmapCongruenceFull(referenceMap, mapBuffer, width, height);
}

int MP_UI_CalcMaxJobsForAvailable(uint64_t availableBytes, int a, int b, int c) {
    // 64-bit sizes: a 24 MP alignment job needs about 190 MB, and s wraps in
    // 32 bits from about 16.7 MP on.
    const uint64_t s = uint64_t(a > 0 ? a : 0) * uint64_t(b > 0 ? b : 0) * uint64_t(c > 0 ? c : 0);
    if (s == 0) return 32;
    // The largest k whose block of k * s + 64 KiB still fits.
    if (availableBytes < 65536) return 1;
    // With 1000000000 bytes available and 6000 x 4000 x 8 = 192000000 per job, this gives 5.
    const uint64_t k = (availableBytes - 65536) / s;
    return k < 2 ? 1 : (k > 32 ? 32 : int(k));
}

int MP_UI_CalcMaxJobsForMemory(int a, int b, int c) {
    const int64_t avail = kf::platform::availableMemoryBytes();
    // A negative reading gives a single job.
    const int n = avail < 0 ? 1 : MP_UI_CalcMaxJobsForAvailable(uint64_t(avail), a, b, c);
    kf::log::verbose("Using up to %d threads at 32BIT\r\n", n);
    return n;
}
