// What every weight-map operator shares: the weight encoding, the values the
// operators derive from their parameter rows, the two integer luminance
// levels, the window of a pixel, the look-up tables and their mirror rule,
// the argument record the entries hand to their workers and the three job
// schedules on the core's task pool.
//
// The tables are process-wide (the operators fill them at the start of each
// run and read them in the pixel pass), so two weight operators must never
// run at the same time; the runtime runs operators one at a time, and a
// debug build checks it.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

#include "core/mp_params.h"
#include "core/mp_types.h"

namespace kf::operators::merge {

// 1/65535 in single precision: every division of a level by 65535 in the
// weight formulas is a multiplication by this.
constexpr float kF = 1.0f / 65535.0f;
constexpr int kLevels = 65536;
// Symmetric difference tables: entry d (d = -65536..65535) at index
// d + kSymCentre.
constexpr int kSymSize = 131072;
constexpr int kSymCentre = 65536;
// Squared-log power table of the log-linear operator.
constexpr int kQ2Size = 524288;
constexpr int kQ2Mask = 524287;

// Weight encoding: v in 0..1 to 1..65535 (never 0); NaN and v <= 0 give 1.
inline uint16_t encodeWeight(float v) {
    if (!(v > 0.0f)) return 1;
    if (v >= 1.0f) return 65535;
    return uint16_t(int(v * MP_HDR_MUL + MP_HDR_ADD));
}

// Truncation clamped to 0..hi; NaN gives 0.
inline int clampedIndex(float v, int hi) {
    if (!(v > 0.0f)) return 0;
    if (v >= float(hi)) return hi;
    return int(v);
}
// Truncation of a table value that must fit a 32-bit level (0..65535).
inline int32_t levelValue(float v) { return clampedIndex(v, 65535); }
// Truncation toward zero for any float, NaN to 0, huge values held inside
// 64 bits (only their low bits are used).
inline int64_t truncWide(float v) {
    if (!(v == v)) return 0;
    if (v >= 4.0e18f) return int64_t(4000000000000000000ll);
    if (v <= -4.0e18f) return -int64_t(4000000000000000000ll);
    return int64_t(v);
}

// Values every member derives from its rows.
struct Derived {
    float w = 1.0f;   // (2 p[2][0])^3
    float dn = 0.0f;  // p[3][0]
    float ev = 0.0f;  // p[5][0]
    float bp = 1.0f;  // (1 - p[1][0]) * scale + 0.001
    int r = 0;        // window radius after the step reduction
    int ls = 1;       // loop step
    int rp = 1;       // radius the workers use, max(r, 1), at most 500
    bool window = false;  // r > 1: window worker, else the cross worker
};
// bpScale is 1.99 (1.999 for the log-linear operator).
Derived deriveValues(const MP_Params* p, float bpScale = 1.99f);

// Luminance weights in 1/16383 (level L14) and 1/16384 (level L16) fixed
// point, each clamped to 0..16384 so no product can overflow.
struct LumWeights {
    int32_t r14 = 0, g14 = 0, b14 = 0;
    int32_t r16 = 0, g16 = 0, b16 = 0;
    float fr = 0.0f, fg = 0.0f, fb = 0.0f;  // float weights, times kF
};
LumWeights lumWeights(const MP_Params* p);
inline int levelL14(const uint16_t* px, const LumWeights& l) {
    const int v = (int(px[0]) * l.r14 + int(px[1]) * l.g14 + int(px[2]) * l.b14) >> 14;
    return v > 65535 ? 65535 : v;
}
inline int levelL16(const uint16_t* px, const LumWeights& l) {
    const int v = (int(px[0]) * l.r16 + int(px[1]) * l.g16 + int(px[2]) * l.b16) >> 14;
    return v > 65535 ? 65535 : v;
}
inline int maxChannel(const uint16_t* px) {
    int m = px[0] > px[1] ? px[0] : px[1];
    return m > px[2] ? m : px[2];
}

// Cross neighbours of (x, y) as pixel indices, coordinates clamped to the
// image (on the border the pixel stands for a missing neighbour).
struct Cross {
    size_t up, left, right, down;
};
inline Cross crossOf(int x, int y, int w, int h) {
    const size_t W = size_t(w);
    return {size_t(y > 0 ? y - 1 : 0) * W + size_t(x), size_t(y) * W + size_t(x > 0 ? x - 1 : 0),
            size_t(y) * W + size_t(x + 1 < w ? x + 1 : w - 1), size_t(y + 1 < h ? y + 1 : h - 1) * W + size_t(x)};
}

// Half-widths of the window rows ky = -rp..rp (index 500 + ky): the
// runtime's table when it filled one, else the table of rp; every width is
// held to 0..500 so no reach leaves the spatial weight table.
struct WindowShape {
    int16_t hw[2 * MP_MAX_KERNEL_HEIGHT + 1] = {};
    int widest = 0;
};
void buildWindowShape(const MP_Params* p, int rp, WindowShape* shape);

// Spatial weight table W[ky][kx] = E[min(int((kx^2 + ky^2) / rp^2), 65535)]
// for |ky| <= rp and |kx| <= widest (the core's kernel weight table).
void fillSpatialWeights(int rp, int widest);
// Row ky of W, centred on kx = 0.
const float* spatialRow(int ky);

// The process-wide tables of the family.
extern float g_levelA[kLevels];
extern float g_levelB[kLevels];
extern float g_levelC[kLevels];
extern int32_t g_levelInt[kLevels];
extern int32_t g_levelInt2[kLevels];
extern float g_symA[kSymSize];
extern float g_symB[kSymSize];
extern float g_symC[kSymSize];
extern int32_t g_symInt[kSymSize];
inline float* symCentre(float* t) { return t + kSymCentre; }
inline int32_t* symCentre(int32_t* t) { return t + kSymCentre; }
// Stores v for difference d >= 0 and for its mirror -d - 1.
template <typename T>
inline void setSym(T* centre, int d, T v) {
    centre[d] = v;
    centre[-d - 1] = v;
}

// The argument record: one per run, on the entry's stack; its address
// travels in every job record.
struct WeightArgs {
    int width = 0;
    int height = 0;
    int rp = 1;
    int ls = 1;
    uint16_t fill = 1;
    float dn = 0.0f;
    float w = 1.0f;
    float threshold = 0.0f;
    float bp = 1.0f;
    float ev = 0.0f;
    float dnScale = 1.0f;  // k of the day/night table
    int levels = 0;
    const uint16_t* source = nullptr;
    uint16_t* destination = nullptr;
    uint16_t* table16 = nullptr;  // weight table or 16-bit plane
    int32_t* accumulator = nullptr;
    void* pairs = nullptr;        // plane of value pairs
    float* floatTable = nullptr;  // the log-linear power table
    float* planeA = nullptr;
    float* planeB = nullptr;
    uint16_t* plane16b = nullptr;  // second 16-bit plane (saturation-lightness)
    void* jobRows = nullptr;       // per-job row scratch, jobRowBytes for each job index
    size_t jobRowBytes = 0;
    LumWeights lum;
    const WindowShape* shape = nullptr;
};

// Table schedule: indices 0..count in N jobs, every job started; waits.
void runTableSchedule(MP_TaskFunc worker, WeightArgs* args, const MP_Params* p, int count = kLevels);
// Row schedule: rows 0..height in N jobs, empty ones skipped; waits.
void runRowSchedule(MP_TaskFunc worker, WeightArgs* args, const MP_Params* p);
// Banded schedule of the pixel pass: about 64 rows per thread and band,
// a wait after each band.
void runBandedSchedule(MP_TaskFunc worker, WeightArgs* args, const MP_Params* p);

// The source the workers read: the caller's, or a copy of it when the
// destination overlaps it (a run in place would otherwise read samples that
// neighbouring jobs have already overwritten with weights).
class SafeSource {
public:
    SafeSource(const uint16_t* source, const uint16_t* destination, int width, int height);
    ~SafeSource();
    SafeSource(const SafeSource&) = delete;
    SafeSource& operator=(const SafeSource&) = delete;
    const uint16_t* get() const { return p_; }
    bool ok() const { return p_ != nullptr; }

private:
    uint16_t* copy_ = nullptr;
    const uint16_t* p_ = nullptr;
};

// Marks the family busy for one run; a debug build stops when a second
// weight operator starts while one runs (the tables are shared).
class RunGuard {
public:
    RunGuard();
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};
// Whether a weight operator is running (for tests of the guard).
bool familyBusy();

}  // namespace kf::operators::merge
