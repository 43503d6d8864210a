// Pixel shuffling: pointillist blotches (the colours of the locally most
// vivid pixels spread over their surroundings pass by pass) and the
// reproducible random dissolve. Both ping-pong between two buffers and merge
// the last pass with the source at the end.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::slider;

namespace {

// Most passes an amount of 1 gives at full size.
constexpr int kMaxPasses = 50;
// The split is fixed and does not follow the thread count, because each job owns one random
// sequence. The factor 0.0625 in runSixteenths is 1/16 and must change together with this number.
constexpr int kDissolveJobs = 16;
// Eight entries, so three random bits index the table directly. Zero is listed twice, which gives
// no shift on an axis a chance of 2 in 8.
constexpr int kOffsets[8] = {-3, -2, -1, 0, 0, 1, 2, 3};

// One instance serves all jobs of a pass, and the operators repoint input and output between
// passes. The two must be different buffers, as the steps read neighbouring pixels of the input
// while other rows are being written.
struct ShuffleArgs : MP_EffectArgs {
    const uint16_t* input = nullptr;  // pass input (RGB16)
    uint16_t* output = nullptr;       // pass output (RGB16)
    uint16_t* map = nullptr;          // vividness map
    int32_t keep = 0;                 // own share in 1/256
    int32_t weights[3] = {0, 0, 0};   // luminance weights x 16384
    uint32_t seeds[kDissolveJobs] = {};
};

const ShuffleArgs& argsPointilize(const TaskFuncParams& job) { return *static_cast<const ShuffleArgs*>(job.args); }

// The weights k and 256 - k add up to 256, so equal colours come out unchanged and the sum, at
// most 256 * 65535, fits in 32 bits. With k = 64, own 1000 and fetched 2000 give 448000 >> 8 =
// 1750.
inline void mixPixel(const uint16_t* own, const uint16_t* fetched, int32_t k, uint16_t* out) {
    for (int c = 0; c < 3; ++c) out[c] = uint16_t((k * int32_t(own[c]) + (256 - k) * int32_t(fetched[c])) >> 8);
}

// Input and output of pass i: the source first, then B and A in turn.
void passBuffers(int i, const uint16_t* source, uint16_t* a, uint16_t* b, ShuffleArgs& s) {
    // Pass 0 goes from the source to B, pass 1 from B to A, pass 2 from A to B. The source is
    // never written, and an odd number of passes ends in B.
    s.input = i == 0 ? source : (i % 2 == 1 ? b : a);
    s.output = i % 2 == 0 ? b : a;
}

// Job j of the sixteenth split: rows [e(j), e(j + 1)), e(j) =
// min(height, trunc(j * height * 0.0625)); empty jobs are not started.
void runSixteenths(MP_TaskFunc worker, TaskFuncParams tmpl, int height) {
    int start = 0;
    for (int j = 0; j < kDissolveJobs; ++j) {
        // For height 100 the first bounds are 6 and 12 and the last is 100. For height 10 the
        // first bound is 0, so job 0 has no rows.
        const int end = std::min(height, int(float(j + 1) * float(height) * 0.0625f));
        if (end > start) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            // The index stays tied to the slice even when earlier jobs are empty, so a slice gets
            // the same seed in any case.
            tmpl.jobIndex = j;
            MP_MT_StartTask(worker, &tmpl);
        }
        start = std::max(start, end);
    }
    // The caller changes the seeds and swaps the buffers right after this returns, so no job may
    // still be running.
    MP_MT_WaitAllTasks();
}

}  // namespace

void MP_MT_CalcVividnessMap(TaskFuncParams job) {
    const ShuffleArgs& a = argsPointilize(job);
    const size_t w = size_t(a.sizex);
    const int64_t wr = a.weights[0], wg = a.weights[1], wb = a.weights[2];
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const uint16_t* c = a.source + p * 3;
            const int64_t hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
            // Half the channel spread plus half the luminance: the weights are scaled by 16384,
            // and the shift by 15 halves once more. Pure red at 65535 with a weight of 4915 gives
            // 32767 + 9829 = 42596. The 64-bit sum is needed because three full products can
            // exceed 32 bits.
            const int64_t v = ((hi - lo) >> 1) + ((c[0] * wr + c[1] * wg + c[2] * wb) >> 15);
            a.map[p] = uint16_t(std::min<int64_t>(v, 65535));
        }
}

void MP_MT_PointilizeStep(TaskFuncParams job) {
    static constexpr int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    const ShuffleArgs& a = argsPointilize(job);
    const int w = a.sizex, h = a.sizey;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w);
        // Border pixels are copied, so the neighbour search below needs no bounds tests and the
        // next pass still finds a complete image.
        if (y == 0 || y == h - 1) {
            std::memcpy(a.output + row * 3, a.input + row * 3, size_t(w) * 6);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const size_t p = row + size_t(x);
            if (x == 0 || x == w - 1) {
                std::memcpy(a.output + p * 3, a.input + p * 3, 6);
                continue;
            }
            size_t best = p;
            uint16_t bestV = a.map[p];
            for (const auto& d : kNeighbours) {
                const size_t q = size_t(y + d[1]) * size_t(w) + size_t(x + d[0]);
                // The strict comparison lets a pixel keep its own colour on a tie, and among equal
                // neighbours the first in the table wins. The map stays the same in every pass, so
                // colours travel one pixel per pass towards less vivid places.
                if (a.map[q] > bestV) {
                    bestV = a.map[q];
                    best = q;
                }
            }
            mixPixel(a.input + p * 3, a.input + best * 3, a.keep, a.output + p * 3);
        }
    }
}

void MP_MT_DissolveStep(TaskFuncParams job) {
    const ShuffleArgs& a = argsPointilize(job);
    // The index selects the seed, so a job outside the sixteenth split must not read the array.
    if (job.jobIndex < 0 || job.jobIndex >= kDissolveJobs) return;
    const int w = a.sizex, h = a.sizey;
    uint32_t g = a.seeds[job.jobIndex];
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps at 32 bits, as this linear congruential generator needs.
            // Bits 16 to 18 are used because the low bits repeat after short periods. The state
            // runs on from pixel to pixel, so the visiting order is part of the result.
            g = g * 214013u + 2531011u;
            const int dx = kOffsets[(g >> 16) & 7];
            g = g * 214013u + 2531011u;
            const int dy = kOffsets[(g >> 16) & 7];
            // Fetches beyond the image take the nearest edge pixel: x = 1 with dx = -3 reads
            // column 0.
            const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* fetched = a.input + (size_t(sy) * size_t(w) + size_t(sx)) * 3;
            uint16_t* out = a.output + p * 3;
            // A plain copy gives the same result as mixPixel with a share of 0, without the
            // multiplications.
            if (a.keep == 0) {
                out[0] = fetched[0];
                out[1] = fetched[1];
                out[2] = fetched[2];
            } else {
                mixPixel(a.input + p * 3, fetched, a.keep, out);
            }
        }
}

// p[0][0]: amount (passes); p[1][0]: keep; layer row 2, geometry row 3.
KF_OPERATOR_ENTRY(MP_calcPixelPointilize) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float s = kf::style::previewScale(params);
    // The pass count follows the square of the preview scale: amount 1 gives 50 passes at scale 1
    // and 13 at scale 0.5. It is never below 1, so the map is always built and a result buffer
    // always filled.
    const int passes = MP_TruncToRange(1.0f + 49.0f * slider(params, 0, 0) * std::pow(s, 2.0f), 1, kMaxPasses);
    // A slider at 1 gives 250 of 256, so a little of the fetched colour still enters in each pass.
    const int32_t keep = MP_TruncToRange(256.0f * 0.98f * std::pow(slider(params, 1, 0), 0.9f), 0, 256);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_POINTILIZE_LAYER_ROW);
    const size_t pixels = size_t(w) * size_t(h);
    // Two bytes per map pixel and six per RGB pixel; the extra two keep the size above zero.
    kf::operators::HeapBlock map(pixels * 2 + 2), bufA(pixels * 6 + 2), bufB(pixels * 6 + 2);
    if (!map || !bufA || !bufB) return MP_OUTOFMEMORY;
    ShuffleArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.map = map.as<uint16_t>();
    a.keep = keep;
    a.weights[0] = MP_TruncToRange(params->lumr * 16384.0f, 0, 16384);
    a.weights[1] = MP_TruncToRange(params->lumg * 16384.0f, 0, 16384);
    a.weights[2] = MP_TruncToRange(params->lumb * 16384.0f, 0, 16384);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    for (int i = 0; i < passes; ++i) {
        // The map is built from the source once, blurred in place and then reused by all passes.
        if (i == 0) {
            MP_MT_RunStripePass(MP_MT_CalcVividnessMap, tmpl, h);
            MP_MT_BoxBlurGrey16(2, 2, w, h, a.map, a.map, 0, 2);
        }
        passBuffers(i, source, bufA.as<uint16_t>(), bufB.as<uint16_t>(), a);
        MP_MT_RunStripePass(MP_MT_PointilizeStep, tmpl, h);
        if (i % 8 == 0) kf::style::reportSlice(0.9f * float(i + 1) / float(passes));
    }
    // Has to match the alternation in passBuffers: after three passes the last output is B.
    const uint16_t* result = passes % 2 == 1 ? bufB.as<uint16_t>() : bufA.as<uint16_t>();
    kf::style::finishComposite(params, w, h, KF_ST_POINTILIZE_GEOMETRY_ROW, own, MP_MT_FinalComposeRow3, source,
                               result, destination);
    kf::style::reportSlice(1.0f);
    return MP_SUCCESS;
}

// p[0][0]: amount (passes); p[1][0]: pattern; p[2][0]: keep; layer row 3,
// geometry row 4. Seeded at every run: equal inputs give equal outputs
// whatever the thread count.
KF_OPERATOR_ENTRY(MP_calcPixelDissolve) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float s = kf::style::previewScale(params);
    // Here the count follows the scale linearly: amount 1 at scale 0.5 gives 25 passes.
    const int passes = MP_TruncToRange(1.0f + 49.0f * slider(params, 0, 0) * s, 1, kMaxPasses);
    const int draws = MP_TruncToRange(100.0f * slider(params, 1, 0), 0, 100);
    const int32_t keep = MP_TruncToRange(256.0f * 0.25f * slider(params, 2, 0), 0, 64);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_DISSOLVE_LAYER_ROW);
    const size_t pixels = size_t(w) * size_t(h);
    kf::operators::HeapBlock bufA(pixels * 6 + 2), bufB(pixels * 6 + 2);
    if (!bufA || !bufB) return MP_OUTOFMEMORY;
    ShuffleArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.keep = keep;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Restarting from a fixed seed makes the draws below repeat on every run.
    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < passes; ++i) {
        // All seeds are drawn here, one after another and before any job starts, so thread timing
        // cannot change their order.
        for (int j = 0; j < kDissolveJobs; ++j) {
            uint32_t hi = uint32_t(MP_UI_Random()), lo = uint32_t(MP_UI_Random());
            uint32_t seed = hi * 65536u + lo;
            MP_UI_SetRandomSeedAt(j, int(seed));
            // The pattern slider sets how often the seed is replaced by one drawn from its own
            // generator: 0.25 gives 25 rounds, and 0 keeps the first seed. Each count leads to
            // another pattern.
            for (int k = 0; k < draws; ++k) {
                hi = uint32_t(MP_UI_RandomAt(j));
                lo = uint32_t(MP_UI_RandomAt(j));
                seed = hi * 65536u + lo;
                MP_UI_SetRandomSeedAt(j, int(seed));
            }
            a.seeds[j] = seed;
        }
        passBuffers(i, source, bufA.as<uint16_t>(), bufB.as<uint16_t>(), a);
        runSixteenths(MP_MT_DissolveStep, tmpl, h);
        kf::style::reportSlice(0.9f * float(i + 1) / float(passes));
    }
    const uint16_t* result = passes % 2 == 1 ? bufB.as<uint16_t>() : bufA.as<uint16_t>();
    kf::style::finishComposite(params, w, h, KF_ST_DISSOLVE_GEOMETRY_ROW, own, MP_MT_FinalComposeRow4, source,
                               result, destination);
    kf::style::reportSlice(1.0f);
    return MP_SUCCESS;
}
