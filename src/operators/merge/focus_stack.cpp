// The focus-stack members: a per-pixel sharpness plane (the luminance level,
// or a contrast to the neighbours), averaged over the clipped disc of the
// window radius, scaled by the exposure's weight and cut by a threshold that
// follows the image size and the radius. The two pyramid members run the
// squared-error and cube-error measures at full, half and quarter size and
// average the three maps, so that coarse blur counts as well as fine.
//
// Window sums: the disc is summed as running sums along the row (a column
// enters on the right and one leaves on the left in every disc row), in
// double precision, so a pixel costs two reads per disc row whatever the
// radius. The mean-absolute-difference member depends on the centre level
// in every term and sums the whole disc, a row vector at a time.
#include "operators/merge/focus_stack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/scratch_pool.h"
#include "operators/merge/merge_entries.h"
#include "operators/merge/weight_frame.h"

float MP_calcFocusThreshold(float a, float sizeExponent, float radiusRow, int width, int height) {
    const float m = float(int64_t(width) * int64_t(height)) / 1000000.0f;
    if (m > 1.0f) a = a / std::pow(m, sizeExponent);
    const float c = radiusRow > 0.75f ? 1.8f : 3.5f;
    return a * (1.0f + (0.75f - radiusRow) * c);
}

namespace kf::operators::merge {

LevelSize focusPyramidLevel(int width, int height, int level) {
    const float s = level <= 0 ? 1.0f : level == 1 ? 0.5f : 0.25f;
    return {int(float(width) * s), int(float(height) * s)};
}

namespace {

enum class Measure { Lin, Lum, Rgb, Var, Mse, Mce };

constexpr bool levelPlane(Measure m) { return m == Measure::Lin || m == Measure::Lum; }

// ---------------------------------------------------------------------------
// Plane pass: the 16-bit level plane (lin, lum) or the float plane A.

template <Measure K>
void MP_MT_CalcFocusPlane(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int w = a.width, h = a.height;
    const uint16_t* src = a.source;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const size_t i = row + size_t(x);
            const uint16_t* p0 = src + i * 3;
            if constexpr (levelPlane(K)) {
                a.table16[i] = uint16_t(levelL16(p0, a.lum));
            } else if constexpr (K == Measure::Rgb) {
                const Cross c = crossOf(x, y, w, h);
                int s = 0;
                for (size_t n : {c.up, c.left, c.right, c.down})
                    for (int ch = 0; ch < 3; ++ch) s += std::abs(int(src[n * 3 + size_t(ch)]) - int(p0[ch]));
                a.planeA[i] = float(s / 12);
            } else if constexpr (K == Measure::Var) {
                const Cross c = crossOf(x, y, w, h);
                const int l[5] = {levelL16(p0, a.lum), levelL16(src + c.up * 3, a.lum),
                                  levelL16(src + c.left * 3, a.lum), levelL16(src + c.right * 3, a.lum),
                                  levelL16(src + c.down * 3, a.lum)};
                const int m = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
                int dev = 0;
                for (int v : l) dev += std::abs(v - m);
                a.planeA[i] = float(dev / 5);
            } else if constexpr (K == Measure::Mse) {
                const Cross c = crossOf(x, y, w, h);
                int64_t s = 0;
                for (size_t n : {c.up, c.left, c.right, c.down})
                    for (int ch = 0; ch < 3; ++ch) {
                        const int64_t d = int64_t(src[n * 3 + size_t(ch)]) - int64_t(p0[ch]);
                        s += d * d;
                    }
                a.planeA[i] = float(s);
            } else {  // Mce: the eight neighbours of the 3 x 3 ring, clamped
                const int xm = std::max(x - 1, 0), xp = std::min(x + 1, w - 1);
                const size_t rows[3] = {size_t(std::max(y - 1, 0)) * size_t(w), row,
                                        size_t(std::min(y + 1, h - 1)) * size_t(w)};
                const int s0 = int(p0[0]) + int(p0[1]) + int(p0[2]);
                float acc = 0.0f;
                for (int ry = 0; ry < 3; ++ry)
                    for (int cx : {xm, x, xp}) {
                        if (ry == 1 && cx == x) continue;
                        const uint16_t* pn = src + (rows[ry] + size_t(cx)) * 3;
                        const float e = float(std::abs(int(pn[0]) + int(pn[1]) + int(pn[2]) - s0)) * kF * 0.33333f;
                        acc += e * e * e;
                    }
                a.planeA[i] = std::sqrt(acc / 12.0f);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Window pass.

// The row scratch of one job: the absolute-difference accumulators, window
// sums and position counts of one image row (in that order, so every part
// is aligned for its type).
struct RowScratch {
    void* acc;
    double* sum;
    int32_t* count;
};
inline RowScratch rowScratch(const WeightArgs& a, int jobIndex) {
    auto* base = static_cast<unsigned char*>(a.jobRows) + size_t(jobIndex) * a.jobRowBytes;
    const size_t w = size_t(a.width);
    return {base, reinterpret_cast<double*>(base + w * sizeof(uint64_t)),
            reinterpret_cast<int32_t*>(base + w * (sizeof(uint64_t) + sizeof(double)))};
}
// Bytes of one job's row scratch for rows of w pixels (64-byte multiples).
size_t rowScratchBytes(int w) {
    const size_t b = size_t(w) * (sizeof(double) + sizeof(int32_t) + sizeof(uint64_t));
    return (b + 63) & ~size_t(63);
}

// Number of disc positions inside the image for every pixel of row y.
void windowCounts(const WeightArgs& a, int ky0, int ky1, int32_t* count) {
    const int w = a.width;
    const int16_t* hw = a.shape->hw + MP_MAX_KERNEL_HEIGHT;
    int32_t full = 0, widest = 0;
    for (int ky = ky0; ky <= ky1; ++ky) {
        full += 2 * hw[ky] + 1;
        widest = std::max(widest, int32_t(hw[ky]));
    }
    auto edge = [&](int x) {
        int32_t n = 0;
        for (int ky = ky0; ky <= ky1; ++ky) n += std::min(int(hw[ky]), x) + std::min(int(hw[ky]), w - 1 - x) + 1;
        return n;
    };
    for (int x = 0; x < w; ++x) {
        if (x >= widest && x <= w - 1 - widest) {
            const int end = w - widest;
            std::fill(count + x, count + end, full);
            x = end - 1;
        } else {
            count[x] = edge(x);
        }
    }
}

// Sum of the plane over the clipped disc of every pixel of row y, as running
// sums along the row: sum[x + 1] = sum[x] + (columns entering - leaving).
template <typename T>
void windowSums(const WeightArgs& a, const T* plane, int y, int ky0, int ky1, double* sum) {
    const int w = a.width;
    const int16_t* hwOf = a.shape->hw + MP_MAX_KERNEL_HEIGHT;
    std::fill(sum, sum + w, 0.0);
    double first = 0.0;
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int hw = hwOf[ky];
        const T* r = plane + size_t(y + ky) * size_t(w);
        const int c1 = std::min(hw, w - 1);
        for (int c = 0; c <= c1; ++c) first += double(r[c]);
        // delta[x] (stored in sum[x]) moves the window from x to x + 1
        for (int x = 0; x <= w - 2 - hw; ++x) sum[x] += double(r[x + 1 + hw]);
        for (int x = hw; x <= w - 2; ++x) sum[x] -= double(r[x - hw]);
    }
    double s = first;
    for (int x = 0; x < w; ++x) {
        const double d = sum[x];
        sum[x] = s;
        s += d;
    }
}

// Sum of abs(centre level - level) over the clipped disc of every pixel of
// row y, into acc (Acc wide enough for the disc).
template <typename Acc>
void absDifferenceSums(const WeightArgs& a, int y, int ky0, int ky1, Acc* acc) {
    const int w = a.width;
    const int16_t* hwOf = a.shape->hw + MP_MAX_KERNEL_HEIGHT;
    const uint16_t* l0 = a.table16 + size_t(y) * size_t(w);
    std::fill(acc, acc + w, Acc(0));
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int hw = hwOf[ky];
        const uint16_t* r = a.table16 + size_t(y + ky) * size_t(w);
        for (int kx = -hw; kx <= hw; ++kx) {
            const int x0 = std::max(0, -kx), x1 = std::min(w, w - kx);
            if (x1 <= x0) continue;  // the offset reaches past the row
            const uint16_t* rk = r + ptrdiff_t(x0 + kx);
            const uint16_t* c = l0 + x0;
            Acc* o = acc + x0;
            for (int i = 0, n = x1 - x0; i < n; ++i) o[i] += Acc(std::abs(int(c[i]) - int(rk[i])));
        }
    }
}

// Whether the absolute-difference sums of a disc fit 32 bits.
bool fitsThirtyTwoBits(const WindowShape& s, int rp) {
    int64_t positions = 0;
    for (int ky = -rp; ky <= rp; ++ky) positions += 2 * int64_t(s.hw[MP_MAX_KERNEL_HEIGHT + ky]) + 1;
    return positions * 65535 < (int64_t(1) << 32);
}

template <Measure K>
void MP_MT_CalcFocusWindow(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const int w = a.width, h = a.height, rp = a.rp;
    const RowScratch rs = rowScratch(a, job.jobIndex);
    const bool narrowAcc = K == Measure::Lum && fitsThirtyTwoBits(*a.shape, rp);
    for (int y = job.y0; y < job.y1; ++y) {
        const int ky0 = std::max(-rp, -y), ky1 = std::min(rp, h - 1 - y);
        windowCounts(a, ky0, ky1, rs.count);
        if constexpr (K == Measure::Lum) {
            if (narrowAcc)
                absDifferenceSums(a, y, ky0, ky1, static_cast<uint32_t*>(rs.acc));
            else
                absDifferenceSums(a, y, ky0, ky1, static_cast<uint64_t*>(rs.acc));
        } else if constexpr (K == Measure::Lin) {
            windowSums(a, a.table16, y, ky0, ky1, rs.sum);
        } else {
            windowSums(a, a.planeA, y, ky0, ky1, rs.sum);
        }
        const size_t row = size_t(y) * size_t(w);
        uint16_t* d = a.destination + row;
        for (int x = 0; x < w; ++x) {
            const float n = float(rs.count[x]);
            float m;
            if constexpr (K == Measure::Lin) {
                const double l0 = double(a.table16[row + size_t(x)]);
                m = float(std::fabs(double(rs.count[x]) * l0 - rs.sum[x])) * kF / n;
            } else if constexpr (K == Measure::Lum) {
                const double s = narrowAcc ? double(static_cast<const uint32_t*>(rs.acc)[x])
                                           : double(static_cast<const uint64_t*>(rs.acc)[x]);
                m = float(s) * kF / n;
            } else if constexpr (K == Measure::Rgb || K == Measure::Var) {
                const uint16_t* px = a.source + (row + size_t(x)) * 3;
                const float lum = float(px[0]) * a.lum.fr + float(px[1]) * a.lum.fg + float(px[2]) * a.lum.fb;
                const float s = float(rs.sum[x]);
                if constexpr (K == Measure::Rgb)
                    m = (12.0f * s) * kF / (4.0f * n) * 0.3333f / (lum + 0.001f);
                else
                    m = (5.0f * s) * kF / (5.0f * n) / (lum + 0.001f);
            } else if constexpr (K == Measure::Mse) {
                m = float(std::sqrt(rs.sum[x] * double(kF) * double(kF))) / n;
            } else {
                m = float(rs.sum[x]) / n;
            }
            d[x] = encodeWeight(m * a.w - a.threshold);
        }
    }
}

// ---------------------------------------------------------------------------
// Pyramid passes over the full-size map.

void MP_MT_AccumulateWeightMap(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const size_t i0 = size_t(job.y0) * size_t(a.width), i1 = size_t(job.y1) * size_t(a.width);
    for (size_t i = i0; i < i1; ++i) a.accumulator[i] += int32_t(a.destination[i]);
}

void MP_MT_DivideWeightMap(TaskFuncParams job) {
    const auto& a = *static_cast<const WeightArgs*>(job.args);
    const size_t i0 = size_t(job.y0) * size_t(a.width), i1 = size_t(job.y1) * size_t(a.width);
    const int32_t n = std::max(a.levels, 1);
    for (size_t i = i0; i < i1; ++i) a.destination[i] = uint16_t(a.accumulator[i] / n);
}

// ---------------------------------------------------------------------------
// Dispatching.

struct Member {
    MP_TaskFunc plane;
    MP_TaskFunc window;
    bool levelPlane;
    float thresholdFactor;  // K
    float sizeExponent;     // P
};

template <Measure K>
constexpr Member memberFocusStack(float k, float p) {
    return {&MP_MT_CalcFocusPlane<K>, &MP_MT_CalcFocusWindow<K>, levelPlane(K), k, p};
}

int runFocus(unsigned int width, unsigned int height, const uint16_t* source, uint16_t* destination,
             const MP_Params* params, const Member& m, bool pyramid) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    RunGuard guard;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const Derived d = deriveValues(params);
    // The radius row enters the threshold as the window does: held to 0..1.
    const float radiusRow = std::isfinite(params->p[0][0]) ? std::clamp(params->p[0][0], 0.0f, 1.0f) : 0.0f;
    const float threshold =
        MP_calcFocusThreshold(params->p[3][0] * m.thresholdFactor, m.sizeExponent, radiusRow, W, H);

    SafeSource src(source, destination, W, H);
    void* plane = MP_UI_GetBuffer(pixels * (m.levelPlane ? sizeof(uint16_t) : sizeof(float)));
    const int jobs = std::max(1, MP_UI_GetThreadCount());
    const size_t rowBytes = rowScratchBytes(W);
    const kf::core::PooledBlock jobRows = kf::core::acquirePooled(size_t(jobs) * rowBytes);
    // Pyramid: the reduced source and the weight map of the half-size level
    // (the largest reduced one), and the sum of the level maps.
    kf::core::PooledBlock level, accumulator;
    if (pyramid) {
        const LevelSize half = focusPyramidLevel(W, H, 1);
        level = kf::core::acquirePooled(std::max<size_t>(1, size_t(half.width) * size_t(half.height)) * 4 *
                                        sizeof(uint16_t));
        accumulator = kf::core::acquirePooled(pixels * sizeof(int32_t));
    }
    if (!src.ok() || !plane || !jobRows || (pyramid && (!level || !accumulator))) return MP_OUTOFMEMORY;

    WindowShape shape;
    buildWindowShape(params, d.rp, &shape);
    WeightArgs a;
    a.rp = d.rp;
    a.ls = d.ls;
    a.w = d.w;
    a.threshold = threshold;
    a.lum = lumWeights(params);
    a.shape = &shape;
    a.jobRows = jobRows.get();
    a.jobRowBytes = rowBytes;
    a.table16 = static_cast<uint16_t*>(plane);
    a.planeA = static_cast<float*>(plane);

    if (!pyramid) {
        a.width = W;
        a.height = H;
        a.source = src.get();
        runRowSchedule(m.plane, &a, params);
        a.destination = destination;
        runBandedSchedule(m.window, &a, params);
        return MP_SUCCESS;
    }

    auto* sum = accumulator.as<int32_t>();
    std::memset(sum, 0, pixels * sizeof(int32_t));
    auto* levelImage = level.as<uint16_t>();
    int used = 0;
    for (int k = 0; k < kFocusPyramidLevels; ++k) {
        const LevelSize ls = focusPyramidLevel(W, H, k);
        if (ls.width < 1 || ls.height < 1) continue;  // a level below one pixel has no weights
        // reduced levels: the image, then its weight map, in the level buffer
        uint16_t* levelMap = k > 0 ? levelImage + size_t(ls.width) * size_t(ls.height) * 3 : nullptr;
        if (k > 0)
            MP_MT_zoomPreviewPicture(float(ls.width), float(ls.height), float(ls.width), float(W), float(H), 0.0f,
                                     0.0f, float(W), float(H), src.get(), levelImage);
        a.width = ls.width;
        a.height = ls.height;
        a.source = k > 0 ? levelImage : src.get();
        runRowSchedule(m.plane, &a, params);
        a.destination = k > 0 ? levelMap : destination;
        runBandedSchedule(m.window, &a, params);
        if (k > 0)
            MP_MT_ResampleRectBilinear(float(W), float(H), float(W), float(ls.width), float(ls.height), 0.0f, 0.0f,
                                       float(ls.width), float(ls.height), levelMap, destination);
        a.width = W;
        a.height = H;
        a.destination = destination;
        a.accumulator = sum;
        runRowSchedule(&MP_MT_AccumulateWeightMap, &a, params);
        ++used;
    }
    a.levels = used;
    runRowSchedule(&MP_MT_DivideWeightMap, &a, params);
    return MP_SUCCESS;
}

const Member kLin = memberFocusStack<Measure::Lin>(0.13f, 0.0f);
const Member kLum = memberFocusStack<Measure::Lum>(0.29f, 0.01f);
const Member kRgb = memberFocusStack<Measure::Rgb>(0.32f, 0.05f);
const Member kVar = memberFocusStack<Measure::Var>(0.2f, 0.05f);
const Member kMse = memberFocusStack<Measure::Mse>(0.05f, 0.45f);
const Member kMce = memberFocusStack<Measure::Mce>(0.006f, 0.11f);
// The pyramids use the measures of mse and mce with their own factors.
const Member kPyramidMse = memberFocusStack<Measure::Mse>(0.08f, 0.45f);
const Member kPyramidMce = memberFocusStack<Measure::Mce>(0.007f, 0.11f);

}  // namespace

}  // namespace kf::operators::merge

using namespace kf::operators::merge;

#define KF_FOCUS_ENTRY(entryName, memberRecord, pyramid)                                                \
    KF_OPERATOR_ENTRY(entryName) {                                                                      \
        (void)bytesPerPixelIn;                                                                          \
        (void)bytesPerPixelOut;                                                                         \
        return runFocus(width, height, source, destination, params, memberRecord, pyramid);            \
    }

KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstacklin, kLin, false)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstacklum, kLum, false)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstackrgb, kRgb, false)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstackvar, kVar, false)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstackmse, kMse, false)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstackmce, kMce, false)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstackpyramidmse, kPyramidMse, true)
KF_FOCUS_ENTRY(MP_calcPixelHDRfocusstackpyramidmce, kPyramidMce, true)
