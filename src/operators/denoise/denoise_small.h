// Shared helpers of the small-window denoise operators (median, average and
// sub average, gap fill, variance and iterative denoise, min/max denoise):
// the 3x3 window's edge rules, the nine-sample median, the gradation table
// workers and the counts of the variance and iterative denoise.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/mp_types.h"
#include "operators/common/table_workers.h"  // MP_MT_CalcGradationTable3
#include "operators/denoise/denoise_shared.h"

struct MP_Params;

// Column of a 3x3 window at the image edge: clamped to the image in normal
// mode, wrapped around the left and right edges in panorama mode.
inline int MP_DeNoiseClampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }
inline int MP_DeNoiseWrapIndex(int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
}
inline int MP_DeNoiseEdgeColumn(int x, int width, bool panorama) {
    return panorama ? MP_DeNoiseWrapIndex(x, width) : MP_DeNoiseClampIndex(x, width);
}

// One compare-exchange: the smaller value first.
template <typename T>
inline void MP_DeNoiseSortPair(T& a, T& b) {
    const T lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// The fifth smallest of nine values (v is reordered), through the family's
// one median network, the same as the OpenCL kernel's.
template <typename T>
inline T MP_DeNoiseMedian9(T* v) {
#define KF_SORT_PAIR_(a, b) MP_DeNoiseSortPair(v[a], v[b]);
    KF_MEDIAN9_NETWORK(KF_SORT_PAIR_)
#undef KF_SORT_PAIR_
    return v[4];
}

// The three rows of a 3x3 window around row y (clamped at the top and the
// bottom of the image) and the fixed-point luminance (wr*R + wg*G + wb*B) >> 14
// of every sample of them, with the operator's own 14-bit weights.
struct MP_DeNoiseWindowRows {
    std::vector<int32_t> lum;
    const uint16_t* row[3] = {};
    int32_t* lumRow[3] = {};
    explicit MP_DeNoiseWindowRows(int width) : lum(size_t(width) * 3) {
        for (int k = 0; k < 3; ++k) lumRow[k] = lum.data() + size_t(k) * size_t(width);
    }
    void load(const uint16_t* image, int y, int width, int height, int32_t wr, int32_t wg, int32_t wb) {
        const int ry[3] = {std::max(y - 1, 0), y, std::min(y + 1, height - 1)};
        const size_t stride = size_t(width) * 3;
        for (int k = 0; k < 3; ++k) {
            row[k] = image + size_t(ry[k]) * stride;
            for (int x = 0; x < width; ++x) {
                const uint16_t* px = row[k] + size_t(x) * 3;
                lumRow[k][x] = (wr * int32_t(px[0]) + wg * int32_t(px[1]) + wb * int32_t(px[2])) >> 14;
            }
        }
    }
};

// Fills table[first .. end) with the gradation spline of row `row` of the
// block (six points, x in the even columns, y in the odd ones).
void MP_DeNoiseFillGradation(int first, int end, float* table, const MP_Params* params, int row);

// Table-pass worker: MP_GradationTable[job.y0 .. job.y1) from the spline of
// row 1 of job.params (row 3: MP_MT_CalcGradationTable3, operators/common).
void MP_MT_CalcGradationTable1(TaskFuncParams job);

// Gradation index of a luminance on the 0..65535 scale (truncated, limited
// to the table).
inline int MP_DeNoiseGradationIndex(float lum) {
    if (!(lum > 0.0f)) return 0;
    if (lum >= 65535.0f) return 65535;
    return int(lum);
}

// Radius t of the variance window for a block: max(1, trunc(p[0][0] * 50 *
// previewscalingfactor * unit_kernel_multiplier)), limited to 500 (the
// extent of the kernel-width and kernel-weight tables; presets and a
// changed kernel multiplier can ask for more). NaN gives 1.
int MP_DeNoiseVarianceRadius(const MP_Params* params);

// Pass count of the gap fill: trunc(p[1][0] * 9 + 0.1) + 1, limited to 1..10.
int MP_DeNoiseGapfillPassCount(float setting);
// Step count of the iterative denoise: max(1, trunc(p[1][0] * 9 + 1)),
// limited to 10.
int MP_DeNoiseIterativeStepCount(float setting);
// Strength of min/max step j of n: a0 - a0 * j / n (falls from a0 to a0 / n).
inline float MP_DeNoiseIterativeStrength(float a0, int j, int n) { return a0 - a0 * float(j) / float(n); }
