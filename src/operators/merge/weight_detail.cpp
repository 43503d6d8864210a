// The two detail members: the local gradient energy of the exposure (from
// the luminance level or from the channels), summed over a window or a
// cross and weighted by a day/night preference of the pixel's mean level.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_buffers.h"
#include "operators/merge/merge_entries.h"
#include "operators/merge/weight_frame.h"

namespace kf::operators::merge {

namespace {

// Reaches the table workers as dnScale. With w = 1 and dn = 0.5 the entry of j = 65535 is (1 -
// 0.5) * 1 * 0.2 = 0.1.
constexpr float kDetailDayNight = 0.2f;

// DN[j] = (1 - |dn - j f|) w k in g_levelB.
inline void fillDayNightWeightDetail(const WeightArgs& a, int j) {
    // A dn far enough outside 0..1 turns the entry negative; the product in detailWeight is then
    // not above zero and encodeWeight returns 1.
    g_levelB[j] = (1.0f - std::fabs(a.dn - float(j) * kF)) * a.w * a.dnScale;
}

// Ld[j] = (j f)^sqrt(ev) * 65535 in g_levelA.
void MP_MT_CalcHDRdetailTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    // With ev = 4 the exponent is 2, so half level maps to a quarter of 65535. With ev = 0 each
    // entry is 65535, since pow(0, 0) is 1 too; all differences vanish and the whole map gets
    // weight 1.
    const float e = std::sqrt(a.ev);
    for (int j = job.y0; j < job.y1; ++j) {
        g_levelA[j] = std::pow(float(j) * kF, e) * 65535.0f;
        fillDayNightWeightDetail(a, j);
    }
}

// Li[j] = int((j f)^(ev^1.5) * 65535) in g_levelInt.
void MP_MT_CalcHDRrgbdetailTables(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float e = std::pow(a.ev, 1.5f);
    for (int j = job.y0; j < job.y1; ++j) {
        // The clamp to 0..65535, with NaN as 0, keeps the difference of two entries in the plane
        // pass within an int.
        g_levelInt[j] = levelValue(std::pow(float(j) * kF, e) * 65535.0f);
        fillDayNightWeightDetail(a, j);
    }
}

// Four-wide sums of one row of A (columns x <= W - 4).
inline void fourWideRow(const WeightArgs& a, size_t row) {
    // The window worker runs only with a radius above 1, so B stays unwritten for the cross
    // worker, which reads A alone. Below four columns no full group exists and the window worker
    // adds single columns.
    if (a.rp <= 1 || a.width < 4) return;
    const float* A = a.planeA + row;
    float* B = a.planeB + row;
    for (int x = 0; x <= a.width - 4; ++x) B[x] = A[x] + A[x + 1] + A[x + 2] + A[x + 3];
}

void MP_MT_CalcHDRdetailPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const float* Ld = g_levelA;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) {
            const Cross c = crossOf(x, y, a.width, a.height);
            const float l0 = Ld[levelL14(a.source + (row + size_t(x)) * 3, a.lum)];
            float s = 0.0f;
            // On the border crossOf returns the pixel itself for a missing neighbour, so that term
            // is zero.
            for (size_t n : {c.up, c.left, c.right, c.down}) {
                const float d = Ld[levelL14(a.source + n * 3, a.lum)] - l0;
                s += d * d;
            }
            a.planeA[row + size_t(x)] = s;
        }
        // The sums need only this row of A, so the job can form them without waiting for
        // neighbouring jobs.
        fourWideRow(a, row);
    }
}

void MP_MT_CalcHDRrgbdetailPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int32_t* Li = g_levelInt;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) {
            const Cross c = crossOf(x, y, a.width, a.height);
            const uint16_t* p0 = a.source + (row + size_t(x)) * 3;
            float s = 0.0f;
            for (size_t n : {c.up, c.left, c.right, c.down}) {
                const uint16_t* pn = a.source + n * 3;
                int m = 0;
                // Only the channel that changes most counts: differences of 10, -40 and 5 add 40.
                for (int ch = 0; ch < 3; ++ch) m = std::max(m, std::abs(Li[pn[ch]] - Li[p0[ch]]));
                s += float(m);
            }
            a.planeA[row + size_t(x)] = s;
        }
        fourWideRow(a, row);
    }
}

inline uint16_t detailWeight(const WeightArgs& a, const uint16_t* px, float s) {
    // 5461 / 16384 is just under a third and saves a division. White gives 196605 * 5461 >> 14 =
    // 65531, inside the table, and the product stays below 2^31.
    const int mean = ((int(px[0]) + int(px[1]) + int(px[2])) * 5461) >> 14;
    const float v = std::sqrt(s * kF * kF) * g_levelB[mean];
    return encodeWeight(std::min(v, 1.0f));
}

// Sum of A over the clipped disc of radius rp, every position (step 1),
// four columns at a time from B.
void MP_MT_CalcHDRdetailWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int w = a.width, h = a.height, rp = a.rp;
    for (int y = job.y0; y < job.y1; ++y) {
        uint16_t* d = a.destination + size_t(y) * size_t(w);
        // Rows outside the image are dropped, so a sum near the border covers fewer positions; it
        // is not rescaled.
        const int ky0 = std::max(-rp, -y), ky1 = std::min(rp, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            float s = 0.0f;
            for (int ky = ky0; ky <= ky1; ++ky) {
                const int hw = a.shape->hw[MP_MAX_KERNEL_HEIGHT + ky];
                const size_t row = size_t(y + ky) * size_t(w);
                const float* A = a.planeA + row;
                const float* B = a.planeB + row;
                int c = x + std::max(-hw, -x);
                const int c1 = x + std::min(hw, w - 1 - x);
                // For x = 10 and hw = 5, away from the borders, columns 5..15 are B[5] + B[9] +
                // A[13] + A[14] + A[15]. As c1 is at most w - 1, B is not read past column w - 4,
                // where fourWideRow stops writing.
                for (; c + 3 <= c1; c += 4) s += B[c];
                for (; c <= c1; ++c) s += A[c];
            }
            d[x] = detailWeight(a, a.source + (size_t(y) * size_t(w) + size_t(x)) * 3, s);
        }
    }
}

// A at the pixel and its four clamped cross neighbours.
void MP_MT_CalcHDRdetailCross(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y) {
        uint16_t* d = a.destination + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const Cross c = crossOf(x, y, w, h);
            // The rows above and below may belong to other jobs, so the plane pass must be
            // complete before this one starts.
            const float s = a.planeA[i] + a.planeA[c.up] + a.planeA[c.left] + a.planeA[c.right] + a.planeA[c.down];
            d[x] = detailWeight(a, a.source + i * 3, s);
        }
    }
}

int runDetailMember(unsigned int width, unsigned int height, const uint16_t* source, uint16_t* destination,
                    MP_Params* params, MP_TaskFunc tableWorker, MP_TaskFunc planeWorker) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    RunGuard guard;
    const Derived d = deriveValues(params);
    const size_t pixels = size_t(width) * size_t(height);
    SafeSource src(source, destination, int(width), int(height));
    auto* planes = static_cast<float*>(MP_UI_GetBuffer(pixels * 2 * sizeof(float)));
    // Both allocations are tested before any worker starts; the guard and the source copy are
    // released by their destructors on this return too.
    if (!planes || !src.ok()) return MP_OUTOFMEMORY;
    WindowShape shape;
    if (d.window) buildWindowShape(params, d.rp, &shape);
    WeightArgs a;
    a.width = int(width);
    a.height = int(height);
    a.rp = d.rp;
    a.ls = d.ls;
    a.dn = d.dn;
    a.w = d.w;
    a.ev = d.ev;
    a.bp = d.bp;
    a.dnScale = kDetailDayNight;
    a.lum = lumWeights(params);
    // The order is fixed: the plane workers read the tables and the last pass reads the planes.
    // Each schedule waits for its jobs, so a stage finds its input complete.
    runTableSchedule(tableWorker, &a, params);
    a.source = src.get();
    a.planeA = planes;
    a.planeB = planes + pixels;
    runRowSchedule(planeWorker, &a, params);
    a.destination = destination;
    a.shape = &shape;
    runBandedSchedule(d.window ? &MP_MT_CalcHDRdetailWindow : &MP_MT_CalcHDRdetailCross, &a, params);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::operators::merge

using namespace kf::operators::merge;

KF_OPERATOR_ENTRY(MP_calcPixelHDRdetail) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runDetailMember(width, height, source, destination, params, &MP_MT_CalcHDRdetailTables,
                           &MP_MT_CalcHDRdetailPlane);
}

KF_OPERATOR_ENTRY(MP_calcPixelHDRrgbdetail) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runDetailMember(width, height, source, destination, params, &MP_MT_CalcHDRrgbdetailTables,
                           &MP_MT_CalcHDRrgbdetailPlane);
}
