/*
 * Computes a merge result band by band. RunMergeBands cuts the image into row ranges and hands
 * them to the task pool; bandWorker passes each range to RunMergeRowOp, which picks the operation.
 * The operation clips the range to the image and writes straight into the buffers the record
 * points to. Bands share only data they read, so they need no locking among themselves. Those
 * buffers belong to the caller and have to stay valid until the final wait returns.
 */
#include "merge/merge_record.h"

#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"

namespace kf::merge {

namespace {

// An entry with an image but no weight map is left out of the fusion, yet still enters the
// luminance map.
bool complete(const SMergeEntry& e) { return e.image && e.weight; }

// Every loop over the entries takes its bound from here, so a negative or oversized entryCount
// cannot index outside the fixed array.
int usedEntries(const SMergeData& d) { return std::clamp(d.entryCount, 0, kMaxMergeEntries); }

// One instance serves all bands of a run; only the row range differs per task and travels in
// TaskFuncParams.
struct BandJob {
    const SMergeData* record = nullptr;
    EMergeRowOp op = EMergeRowOp::FuseRows;
    int flag = 0;
};

void bandWorker(TaskFuncParams job) {
    const auto& b = *static_cast<const BandJob*>(job.args);
    RunMergeRowOp(b.op, *b.record, job.y0, job.y1, b.flag);
}

}  // namespace

int SMergeData::FusionCount() const {
    int k = 0;
    for (int i = 0; i < usedEntries(*this); ++i) k += complete(entries[size_t(i)]) ? 1 : 0;
    return k;
}

int SMergeData::ImageCount() const {
    int k = 0;
    for (int i = 0; i < usedEntries(*this); ++i) k += entries[size_t(i)].image ? 1 : 0;
    return k;
}

void SMergeData::FuseRows(int first, int end) const {
    if (!result || width <= 0) return;
    first = std::max(first, 0);
    end = std::min(end, height);
    if (first >= end) return;
    // The entries that take part; with none there is no weight to divide by.
    const SMergeEntry* use[kMaxMergeEntries];
    int K = 0;
    for (int i = 0; i < usedEntries(*this); ++i)
        if (complete(entries[size_t(i)])) use[K++] = &entries[size_t(i)];
    if (K == 0) return;
    const int16_t* table = correctionTable ? correctionTable : MP_SignedPowerTable;
    // The table's value for a correction of 0, so a missing correction map gives the same weights
    // as a map of zeros.
    const int32_t noCorrection = table[32768];

    // One pass per pixel with the K weights in registers: the same integer
    // steps as row-wise scratch, without writing and rereading rows.
    const size_t w = size_t(width);
    for (int y = first; y < end; ++y) {
        const size_t row = size_t(y) * w;
        uint16_t* out = result + row * 3;
        for (size_t x = 0; x < w; ++x) {
            // 1. combined weights, raised to at least 32, and their sum
            int32_t wk[kMaxMergeEntries];
            int32_t sum = 0;
            for (int k = 0; k < K; ++k) {
                const int16_t* correction = use[k]->correction;
                const int32_t c = correction ? table[int(correction[row + x]) + 32768] : noCorrection;
                const int32_t v = int32_t(use[k]->weight[row + x]) + 2 * c;
                // A negative correction can pull v below zero. Where all exposures sit at the
                // floor they weigh the same, and the pixel becomes their plain average.
                wk[k] = std::max(v, kMinFusionWeight);
                sum += wk[k];
            }
            // 2. reciprocal, 3. factors about 8192 w / S, 4. weighted sums
            const int32_t rho = (int32_t(1) << 30) / sum;
            // The factors round down and add up to at most 8192, so each sum stays below 2^29 and
            // fits 32 bits.
            int32_t a0 = 0, a1 = 0, a2 = 0;
            for (int k = 0; k < K; ++k) {
                // Weights 100 and 300 give S = 400 and rho = 2684354, hence factors 2047 and 6143,
                // close to a quarter and three quarters of 8192.
                const int32_t f = ((rho >> 1) * (wk[k] >> 1)) >> 15;
                const uint16_t* px = use[k]->image + (row + x) * 3;
                a0 += f * int32_t(px[0]);
                a1 += f * int32_t(px[1]);
                a2 += f * int32_t(px[2]);
            }
            // 5. back to 16 bits
            out[3 * x] = a0 < 0 ? 0 : uint16_t(std::min(a0 >> 13, 65535));
            out[3 * x + 1] = a1 < 0 ? 0 : uint16_t(std::min(a1 >> 13, 65535));
            out[3 * x + 2] = a2 < 0 ? 0 : uint16_t(std::min(a2 >> 13, 65535));
        }
    }
}

const std::array<std::array<uint16_t, 3>, 256>& LuminanceRamp() {
    // Built once on first use; the language makes bands that arrive at the same time wait for it.
    static const std::array<std::array<uint16_t, 3>, 256> ramp = [] {
        static const float stops[6][3] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
        std::array<std::array<uint16_t, 3>, 256> r{};
        for (int i = 0; i < 256; ++i) {
            const float t = float(i) / 256.0f * 5.0f;
            // Dividing by 256 keeps t below 5, so j is at most 4 and stops[j + 1] exists. For i =
            // 128, t is 2.5: halfway from cyan to green, stored as 0, 65535, 32767.
            const int j = int(std::floor(t));
            const float phi = t - float(j);
            for (int c = 0; c < 3; ++c)
                r[size_t(i)][size_t(c)] =
                    uint16_t(((1.0f - phi) * stops[j][c] + phi * stops[j + 1][c]) * 65535.0f);
        }
        return r;
    }();
    return ramp;
}

void SMergeData::LuminanceMapRows(int first, int end) const {
    if (!result || width <= 0) return;
    first = std::max(first, 0);
    end = std::min(end, height);
    const int K = ImageCount();
    if (K == 0 || first >= end) return;
    const auto& ramp = LuminanceRamp();
    const int q = 65536 / K;
    const size_t w = size_t(width);
    for (int y = first; y < end; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            int s = 0;
            for (int i = 0; i < usedEntries(*this); ++i) {
                const uint16_t* px = entries[size_t(i)].image;
                if (!px) continue;
                px += (row + x) * 3;
                s += int(px[0]) + int(px[1]) + int(px[2]);
            }
            // Multiplying by q and shifting by 16 divides by the image count. Two images at 32768
            // in all channels give s / 3 = 65536, then 256 * 32768 >> 16 = 128, the middle of the
            // ramp.
            const int index = std::clamp((((s / 3) >> 8) * q) >> 16, 0, 255);
            uint16_t* out = result + (row + x) * 3;
            out[0] = ramp[size_t(index)][0];
            out[1] = ramp[size_t(index)][1];
            out[2] = ramp[size_t(index)][2];
        }
    }
}

// How the combined weight should enter the output map is not settled; the
// map is filled with the constant of the flag.
void SMergeData::NormalizeWeightRows(int first, int end, int flag) const {
    if (!result || !outputMap || width <= 0 || FusionCount() == 0) return;
    first = std::max(first, 0);
    end = std::min(end, height);
    if (first >= end) return;
    const uint16_t v = flag ? 65535 : 0;
    std::fill(outputMap + size_t(first) * size_t(width), outputMap + size_t(end) * size_t(width), v);
}

void RunMergeRowOp(EMergeRowOp op, const SMergeData& record, int first, int end, int flag) {
    switch (op) {
        case EMergeRowOp::FuseRows:
            record.FuseRows(first, end);
            break;
        case EMergeRowOp::LuminanceMapRows:
            record.LuminanceMapRows(first, end);
            break;
        case EMergeRowOp::NormalizeRows:
            record.NormalizeWeightRows(first, end, flag);
            break;
    }
}

int MergeBandEnd(int j, int bands, int height) {
    if (bands <= 0 || j >= bands - 1) return height;
    return std::min(height, int(float(j + 1) * float(height) / float(bands)));
}

bool RunMergeBands(EMergeRowOp op, const SMergeData& record, int bands, int flag) {
    BandJob b;
    b.record = &record;
    b.op = op;
    b.flag = flag;
    TaskFuncParams job;
    job.args = &b;
    // The bands go out a few per thread at a time: between two such rounds
    // the user's stop is taken (the cut of the bands, and so the result, is
    // the same however they are grouped).
    const int round = std::max(1, MP_UI_GetThreadCount()) * 2;
    int start = 0;
    for (int j = 0; j < bands; ++j) {
        const int end = MergeBandEnd(j, bands, record.height);
        // With fewer rows than bands some ends truncate to the same row: 10 rows in 32 bands give
        // the first three bands nothing, and no task is started for them.
        if (end > start) {
            job.y0 = start;
            job.y1 = end;
            job.jobIndex = j;
            MP_MT_StartTask(&bandWorker, &job);
        }
        start = std::max(start, end);
        if ((j + 1) % round == 0 && j + 1 < bands) MP_MT_WaitAllTasks();
    }
    // Tasks hold a pointer to the local b, so returning before they finish would leave them
    // reading a dead object.
    MP_MT_WaitAllTasks();
    return !MP_UI_GetAbort();
}

}  // namespace kf::merge
