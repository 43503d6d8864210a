// Deblurring with a point-spread kernel ("reduce camera shake") and the blur
// estimate that chooses its presets.
//
// KernelSharpen runs a damped Richardson-Lucy deconvolution of the luminance
// with a Gaussian PSF, and a short linear deconvolution of the chroma (see
// the chroma step). Richardson-Lucy keeps the estimate positive and, unlike a Wiener
// filter, needs no global frequency transform, so it stays local and runs in
// the same planes as the other operators. Plain Richardson-Lucy converges
// too slowly for blurs of a few pixels within the iterations a preview can
// afford, so every step starts from a point extrapolated along the last two
// steps (Biggs-Andrews acceleration), which reaches in 16 steps what plain
// iteration needs about 40 for. The damping threshold follows the image's
// own measured noise level, not a fixed value: a clean image is deconvolved
// fully, a noisy one only where the signal stands out of its noise; and
// where the observation is flat up to its noise the correction is shrunk
// away (see the final shrinkage), so flat areas keep no more noise than
// they had.
//
// Rows: p[0] PSF radius (sigma = 0.5 + 6.5 p full-size pixels, scaled by the
// preview factor), p[1] the hand-set PSF: [0] 1 when radius or fineness were
// moved by hand since the last preset, else 0, [1] and [2] the radius and
// fineness rows in force at the first such move (see the measured-blur
// limit below), p[2] correction
// strength (1.5 p times the deconvolved change), p[3] fineness (narrows the
// PSF core), p[4] quality (iterations), p[5] artefact suppression (limits
// the overshoot beyond the local range), p[6] noise handling (damping
// threshold in units of the measured noise), layer row 7, geometry row 8.
// Fineness and quality arrive as slider * 0.667: both are mapped so that
// 0.667 is their full range.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <vector>

#include "core/exp4.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "core/simd_dispatch.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "operators/sharpen/sharpen_shared.h"

using namespace kf_sharpen;

namespace {

constexpr float kSliderFull = 0.667f;
constexpr float kDivFloor = 1.0e-4f;
// Cap of the extrapolation factor (below 1 keeps the accelerated iteration
// stable).
constexpr float kMaxAlpha = 0.95f;
// Largest sigma: the kernel's support of radius 25 holds about 3 sigma.
constexpr float kMaxSigmaFull = 25.0f / 3.0f;
// Step of the chroma's Landweber iteration (below 2 for a normalised PSF;
// 1.8 converges about twice as fast as 1).
constexpr float kChromaStep = 1.8f;
// The PSF sigma up to which the rows' width is taken as it is, as a share of
// the measured blur of the image (see the operator).
constexpr float kMeasuredShare = 0.9f;
// The final shrinkage (see the operator): the steps whose result is its
// base; the local variance of the observation, in units of the noise
// variance, up to which it counts as flat, and the least share of the image
// (1 / kFlatShareMin) that counts as flat; the factor on the noise energy of
// the late steps and their window, in PSF sigmas. 3 steps, factor 2 and
// window 2.5 gave the lowest noise on the flat blocks of blurred noisy
// photographs with the PSNR of the best setting kept (factor 1 left 0.2 more
// noise, 3 cost 0.1 dB; after 6 or 12 steps the base itself held more noise).
constexpr int kEarlySteps = 3;
constexpr float kFlatVariance = 2.0f;
constexpr size_t kFlatShareMin = 20;
constexpr float kLateNoiseFactor = 2.0f;
constexpr float kLateWindow = 2.5f;
// The share of the measured noise sigma below which the rms of a step
// counts as converged, at the middle of the quality slider. Accelerated
// Richardson-Lucy on a sharp photograph with the narrowest PSF falls below
// it after about 12 of its 24 steps (each further step moving the picture by
// a few 16-bit codes, far under its noise of hundreds), while a blurred one
// (a PSF of a pixel and more) keeps changing beyond the 24 steps. On the
// real photographs of the quality tests the restoration at the middle of
// the slider was the same or better (0.02 dB in the mean over blurs of 1 to
// 2.5 pixels with 0.5 % noise; the chroma, whose steps follow the
// luminance's, 0.05 to 0.15 dB better and with fewer colour fringes), and
// 1.5 times the share already cost 0.08 dB on a 1.5-pixel blur.
constexpr float kConvergedShare = 0.02f;
// The fewest steps the quality slider gives.
constexpr int kFewestSteps = 6;
// Bound of the noise energy of the late steps, in units of the noise
// variance (see the final shrinkage).
constexpr float kLateNoiseMost = 25.0f;

float kthSmallestParallel(float* v, size_t n, size_t k);

// The PSF's taps: the Gaussian of sigma over its 3-sigma support, except
// at the narrowest PSFs (sigma up to about 0.55, what a sharp photograph
// gets), whose support rounds up to two pixels: there the outer pair holds
// under kPsfTailShare of the weight along an axis (0.05 % at sigma 0.5) and
// is left out, which saves two fifths of every blur of the iteration. The
// restoration of photographs blurred by 0.4 to 0.6 pixels, with and without
// noise, was 0.02 to 0.13 dB better without it, not worse. Wider supports
// keep every tap: a pair that small at the rim of three or four pixels
// moved the quality photographs by 0.01 dB either way and saves less.
constexpr double kPsfTailShare = 0.002;
std::vector<float> psfTaps(float sigma) {
    std::vector<float> w = gaussTaps(sigma);
    if (w.size() != 5 || 2.0 * double(w[4]) >= kPsfTailShare) return w;
    std::vector<float> cut(w.begin() + 1, w.begin() + 4);
    const float sum = cut[0] + cut[1] + cut[2];
    for (float& v : cut) v /= sum;
    return cut;
}

// The steps go in place: a band writes its own rows of the estimate's planes
// once it has read them for the last time. Its neighbours read rows beyond
// their own edges too (up to the reach of the sweep's blurs) and must see
// the values from before the sweep: those rows, every row within the reach
// of an edge between two bands as MP_MT_RunRowBands cuts them, are copied
// aside before the sweep, and a band reads the rows outside its own from
// the copies. Five planes instead of seven for the run: the block stays
// small enough for the pool of working blocks to keep it between runs (a
// fresh one is faulted in again on every slider change).
class BandShadow {
public:
    // Copies the rows of `planes` (K of them, w x h) near the band edges;
    // false when the memory cannot be had.
    bool prepare(std::initializer_list<const float*> planes, int w, int h, int reach) {
        w_ = size_t(w);
        k_ = planes.size();
        try {
            slot_.assign(size_t(h), -1);
            std::vector<int> rows;
            const int n = std::max(1, MP_UI_GetThreadCount());
            for (int i = 1; i < n; ++i) {
                const int e = MP_MT_BandEnd(i, n, h);
                if (e <= 0 || e >= h) continue;
                for (int s = std::max(e - reach, 0); s < std::min(e + reach, h); ++s)
                    if (slot_[size_t(s)] < 0) {
                        slot_[size_t(s)] = int(rows.size());
                        rows.push_back(s);
                    }
            }
            copies_.resize(rows.size() * k_ * w_);
            const std::vector<const float*> src(planes);
            MP_MT_ForRowBands(0, int(rows.size()), [&](int r0, int r1) {
                for (int r = r0; r < r1; ++r)
                    for (size_t k = 0; k < k_; ++k)
                        std::memcpy(copies_.data() + (size_t(r) * k_ + k) * w_, src[k] + size_t(rows[size_t(r)]) * w_,
                                    w_ * sizeof(float));
            });
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    // Row s of plane k (`plane`, given to prepare in place k) as the band
    // y0 .. y1 - 1 sees it.
    const float* row(size_t k, const float* plane, int s, int y0, int y1) const {
        if (s >= y0 && s < y1) return plane + size_t(s) * w_;
        return copies_.data() + (size_t(slot_[size_t(s)]) * k_ + k) * w_;
    }

private:
    size_t w_ = 0, k_ = 0;
    std::vector<int> slot_;
    std::vector<float> copies_;
};

struct KSArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const float* l0 = nullptr;  // observed luminance
    // The current estimate x_k and the previous one x_(k-1); a sweep
    // leaves its last two estimates in them (see BandShadow).
    float* x = nullptr;
    float* xp = nullptr;
    const BandShadow* shadow = nullptr;  // rows beyond the bands' edges
    float* early = nullptr;   // the estimate after kEarlySteps steps
    int firstStep = 0;     // number of the sweep's first step
    int stages = 1;        // steps in one sweep
    float* gp = nullptr;   // working plane; during the steps it holds gs
    // The last step g_(k-1) = x_k - y_(k-1) in 16 bits (see stepBits),
    // in the first half of gp's plane: kept for a next sweep of one step
    // (keepStep), which reads it back; one of several steps has the steps
    // before its last in its rings.
    uint16_t* gs = nullptr;
    bool keepStep = false;
    float* b = nullptr;    // working plane
    float* xs = nullptr;   // the estimate after the final shrinkage
    float alpha = 0.0f;    // extrapolation factor of the sweep's first step
    float alphaTrend = 0.0f;  // its change per step over the last sweep
    double* dots = nullptr;  // per row: <g, gp>, <gp, gp>
    int reach = 1;         // range window radius
    int radius = 1;        // Gaussian half-width
    const float* taps = nullptr;  // 2 radius + 1 Gaussian taps
    float noise = 0.0f;    // residual level treated as noise
    float noiseLevel = 0.0f;  // measured noise sigma of the luminance
    // The final shrinkage (see levelShrinkWorker): a level of the
    // correction is hi - lo; flatVar bounds the local variance of the
    // observation where it counts as flat; noiseEnergy is the level's energy
    // that noise alone brings, times its factor.
    const float* hi[2] = {};
    const float* lo[2] = {};
    float flatVar = 0.0f;
    float noiseEnergy[2] = {};
    // The Gaussians of the shrinkage's current sweep (of its two levels).
    int varRadius[2] = {1, 1};
    const float* varTaps[2] = {};
    float gain = 0.0f;     // 1.5 p[2]
    // Chroma (channel minus luminance) of red and blue: the deconvolved
    // estimates (planes of the luminance iteration that are free by then),
    // each sweep's in place; before the first sweep they are the
    // observation's (fromSource).
    float* cr = nullptr;
    float* cb = nullptr;
    bool fromSource = false;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
    float widen = 0.0f;    // allowed overshoot beyond the local range, fraction of it
    bool wrap = false;
    Output out;
};

// The steps of both iterations run over the planes in row bands, one job
// per band, each band streaming its rows through the stages of one or more
// steps (runSteps), so each plane is read and written once per sweep and the
// rows in between stay in the cache. The blurs are the separable Gaussian
// with its symmetric taps folded (gaussRowFolded, gaussColumnFolded): about
// half the multiplications of the plain sums, whose rounding they do not
// share.

// Rows y - r .. y + r (clamped to the image) of a ring that holds plane row
// k in slot k mod (2 r + 1).
inline void ringRows(float* ring, int w, int h, int y, int r, const float** rows) {
    const int n = 2 * r + 1;
    for (int k = -r; k <= r; ++k) rows[k + r] = ring + size_t(std::clamp(y + k, 0, h - 1) % n) * size_t(w);
}

// The margins of a padded line whose middle w values are in place, as
// padRow fills them.
inline void padMargins(float* line, int w, int r, bool wrap) {
    float* row = line + r;
    for (int i = -r; i < 0; ++i) row[i] = row[edgeCol(i, w, wrap)];
    for (int i = w; i < w + r; ++i) row[i] = row[edgeCol(i, w, wrap)];
}

// The Richardson-Lucy ratio of a row: b (the blurred start point) becomes
// 1 + damp * (l0 - b) / b, with residuals at the noise level faded out
// (damped RL) so noise is not deconvolved: the fade 1 - exp(-t^2) of t =
// residual / threshold is 0 at 0, 0.63 at the threshold and 1 well above it
// (exactly 1 in float once t^2 > 18).
template <int N, bool Permute = false>
__attribute__((always_inline)) inline void ratioBody(float* row, const float* l0, int w, float inv) {
    typedef typename kf::core::Lanes<N>::F FN;
    int i = 0;
    // N at a time: the same operations per lane, exp included (with the C
    // library's bits), so the width does not change a value.
    for (; i + N <= w; i += N) {
        FN b4, l4;
        std::memcpy(&b4, row + i, sizeof b4);
        std::memcpy(&l4, l0 + i, sizeof l4);
        const FN bu = b4 < kDivFloor ? FN{} + kDivFloor : b4;
        const FN res = l4 - bu;
        const FN t = res * inv;
        FN damp = FN{} + 1.0f;
        if (inv > 0.0f) {
            const FN tt = t * t;
            const FN minus = -tt;
            FN e;
            kf::core::expLanes<N, Permute>(reinterpret_cast<const float*>(&minus), reinterpret_cast<float*>(&e));
            damp = tt > 18.0f ? damp : 1.0f - e;
        }
        const FN r4 = 1.0f + damp * res / bu;
        std::memcpy(row + i, &r4, sizeof r4);
    }
    for (; i < w; ++i) {
        const float bu = std::max(row[i], kDivFloor);
        const float res = l0[i] - bu;
        const float t = res * inv;
        const float damp = inv > 0.0f ? (t * t > 18.0f ? 1.0f : 1.0f - std::exp(-t * t)) : 1.0f;
        row[i] = 1.0f + damp * res / bu;
    }
}
void ratioRowBase(float* row, const float* l0, int w, float inv) { ratioBody<4>(row, l0, w, inv); }
__attribute__((target("avx2"))) void ratioRowAvx2(float* row, const float* l0, int w, float inv) {
    ratioBody<8>(row, l0, w, inv);
}
__attribute__((target("avx512f"))) void ratioRowAvx512(float* row, const float* l0, int w, float inv) {
    ratioBody<16, true>(row, l0, w, inv);
}

// The step of a pixel is kept only for the extrapolation factor, a ratio of
// two sums over the whole image: its upper 16 bits (sign, exponent and 7
// bits of mantissa, rounded to nearest even) hold it to 0.4 % of itself,
// which moves the factor by far less than a step changes it, and halve the
// bytes the steps read and write for it. Steps are finite (the estimate is
// held to 0 .. 2).
inline uint16_t stepBits(float g) {
    uint32_t u;
    std::memcpy(&u, &g, sizeof u);
    u += 0x7fffu + ((u >> 16) & 1u);
    return uint16_t(u >> 16);
}
inline float stepValue(uint16_t h) {
    const uint32_t u = uint32_t(h) << 16;
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The update of a row from its blurred ratio: the new estimate x = y *
// ratio (held to 0 .. 2) into xout, the step g = x - y as its upper 16 bits
// into gout, and, with the kept previous step gprev, the dot products <g,
// gprev> and <gprev, gprev> that feed the next extrapolation into dots[0..1]
// (0 without gprev). gprev may be gout itself. The products of two floats are
// exact in double; each row sums them in four double lanes (column i in lane
// i mod 4, in column order), the lanes added in a fixed order at the end, so
// a row's sums do not depend on the bands or the vector width.
template <int N>
__attribute__((always_inline)) inline void updateBody(const float* yr, const float* ratio, const uint16_t* gprev,
                                                      uint16_t* gout, float* xout, size_t w, double* dots) {
    typedef typename kf::core::Lanes<N>::F FN;
    typedef typename kf::core::Lanes<N>::U32 UN;
    typedef typename kf::core::Lanes<N>::U16 HN;
    typedef typename kf::core::Lanes<N>::D DN;
    typedef double D4 __attribute__((vector_size(32)));
    const bool sums = gprev != nullptr;
    D4 s1 = D4{} + 0.0, s2 = s1;
    size_t i = 0;
    for (; i + N <= w; i += N) {
        FN yi, rt;
        std::memcpy(&yi, yr + i, sizeof yi);
        std::memcpy(&rt, ratio + i, sizeof rt);
        FN p{};
        if (sums) {
            // stepValue, N lanes at a time.
            HN ph;
            std::memcpy(&ph, gprev + i, sizeof ph);
            const UN pu = __builtin_convertvector(ph, UN) << 16;
            std::memcpy(&p, &pu, sizeof p);
        }
        // std::clamp(v, 0, 2): v < 0 ? 0 : (2 < v ? 2 : v).
        FN xn = yi * rt;
        xn = xn < 0.0f ? FN{} : xn;
        xn = 2.0f < xn ? FN{} + 2.0f : xn;
        const FN g = xn - yi;
        // stepBits, N lanes at a time.
        UN gu;
        std::memcpy(&gu, &g, sizeof gu);
        gu += 0x7fffu + ((gu >> 16) & 1u);
        const HN gh = __builtin_convertvector(gu >> 16, HN);
        std::memcpy(gout + i, &gh, sizeof gh);
        std::memcpy(xout + i, &xn, sizeof xn);
        if (sums) {
            // Added four lanes at a time in column order.
            const DN gd = __builtin_convertvector(g, DN), pd = __builtin_convertvector(p, DN);
            const DN m1 = gd * pd, m2 = pd * pd;
            for (int k = 0; k < N; k += 4) {
                D4 q1, q2;
                std::memcpy(&q1, reinterpret_cast<const double*>(&m1) + k, sizeof q1);
                std::memcpy(&q2, reinterpret_cast<const double*>(&m2) + k, sizeof q2);
                s1 += q1;
                s2 += q2;
            }
        }
    }
    double d1 = (s1[0] + s1[1]) + (s1[2] + s1[3]), d2 = (s2[0] + s2[1]) + (s2[2] + s2[3]);
    for (; i < w; ++i) {
        const float yi = yr[i];
        const float xn = std::clamp(yi * ratio[i], 0.0f, 2.0f);
        const float g = xn - yi;
        if (sums) {
            const float p = stepValue(gprev[i]);
            d1 += double(g) * double(p);
            d2 += double(p) * double(p);
        }
        gout[i] = stepBits(g);
        xout[i] = xn;
    }
    if (dots) {
        dots[0] = d1;
        dots[1] = d2;
    }
}
using UpdateFn = void (*)(const float*, const float*, const uint16_t*, uint16_t*, float*, size_t, double*);
void updateRowBase(const float* yr, const float* ratio, const uint16_t* gprev, uint16_t* gout, float* xout, size_t w,
                   double* dots) {
    updateBody<4>(yr, ratio, gprev, gout, xout, w, dots);
}
__attribute__((target("avx2"))) void updateRowAvx2(const float* yr, const float* ratio, const uint16_t* gprev,
                                                   uint16_t* gout, float* xout, size_t w, double* dots) {
    updateBody<8>(yr, ratio, gprev, gout, xout, w, dots);
}
__attribute__((target("avx512f"))) void updateRowAvx512(const float* yr, const float* ratio, const uint16_t* gprev,
                                                       uint16_t* gout, float* xout, size_t w, double* dots) {
    updateBody<16>(yr, ratio, gprev, gout, xout, w, dots);
}

// The widest of each row function the processor runs, chosen once.
const bool g_kernelAvx2 = __builtin_cpu_supports("avx2");
const bool g_kernelAvx512 = __builtin_cpu_supports("avx512f");
void (*const g_ratioRow)(float*, const float*, int, float) =
    g_kernelAvx512 ? ratioRowAvx512 : g_kernelAvx2 ? ratioRowAvx2 : ratioRowBase;
const UpdateFn g_updateRow = g_kernelAvx512 ? updateRowAvx512 : g_kernelAvx2 ? updateRowAvx2 : updateRowBase;

// The extrapolated start point of a row, kept positive.
KF_SIMD_CLONES void extrapolateRow(const float* __restrict x, const float* __restrict xp, float al,
                                   float* __restrict out, int w) {
    for (int i = 0; i < w; ++i) out[i] = std::max(x[i] + al * (x[i] - xp[i]), 0.0f);
}

// Several steps in one sweep. A step of either iteration (the luminance's
// and the chroma's) is three stages over rows: (A) the start point of a row
// blurred along the row, (B) the blur down the columns, a pointwise
// transform (the Richardson-Lucy ratio, the chroma residual) and the blur
// along the row, (C) the blur down the columns and the update. A sweep per
// step reads and writes whole planes each time. A sweep of several steps
// instead streams every band's rows through a chain of steps, each keeping
// the rows its successors still need in small rings (step j + 1 reads the
// rows of step j as its estimate, the luminance's step j + 2 as the one
// before), and only what the next sweep needs goes back to planes. A row of
// a step depends on the rows of the step before up to 2 r away (two
// Gaussians), so step j of a band computes its rows also for 2 r (steps - 1
// - j) rows beyond the band's edges, from the same inputs with the same
// operations as the neighbouring band: every band gets the values a sweep
// over the whole plane gives, whatever the bands. Rows are made once and
// only when a later stage asks for them, in rising order.
constexpr int kMaxStages = 4;
// Two steps of the luminance per sweep: half the planes' traffic; a third
// and fourth step per sweep added less than the rows beyond the bands cost
// at full size and took 0.01 to 0.05 dB from the restoration.
constexpr int kFusedSteps = 2;
// The largest Gaussian half-width whose steps are fused (see the operator).
constexpr int kFuseRadiusMost = 6;
constexpr int kFusedChromaSteps = 4;

// Rows of a step's output ring: its successor reads up to 2 r rows behind
// the newest, a step that also reads the rows of the step two before up to
// 4 r (step j + 2 at row u, when step j + 1 has made its rows up to u + 2 r
// and step j up to u + 4 r).
inline int outRows(int r, bool twoBack) { return twoBack ? 4 * r + 2 : 2 * r + 2; }

struct StageRows {
    int nextA = 0, nextB = 0, nextC = 0;
    // The start points of stage A, 2 r + 1 padded lines: the row blur reads
    // them, and the update reads them again 2 r rows later.
    float* ringS = nullptr;
    float* ringA = nullptr;  // stage A's rows, 2 r + 1
    float* ringB = nullptr;  // stage B's rows, 2 r + 1
    float* out = nullptr;    // the step's new rows, outRows(r)
    float* aux = nullptr;    // as many rows of 16 bits for the step's own use
};

// Runs `steps` steps over the band y0 .. y1 - 1. ops.start(j, s, buf, st)
// gives row s of step j's start point (in buf or elsewhere), ops.middle(t,
// row) transforms the column-blurred row t in place, and ops.finish(j, u,
// blurred, start, st) makes row u of step j from its blurred transform and
// its start point. Both read the earlier steps' rows through st[k].out and
// st[k].aux (slot row % outRows(r, ops.twoBack)); finish writes step j's row
// there unless j is the last step.
template <class Ops>
void runSteps(const KSArgs& a, int y0, int y1, int steps, Ops& ops) {
    const int w = a.width, h = a.height, r = a.radius;
    const int n = 2 * r + 1, R = outRows(r, ops.twoBack);
    const size_t W = size_t(w);
    // Padded lines of the start points, each on a 64-byte boundary.
    const size_t S = (W + 2 * size_t(r) + 15) & ~size_t(15);
    const size_t perStage = size_t(n) * S + 2 * size_t(n) * W + size_t(R) * W + (size_t(R) * W + 1) / 2;
    float* block = threadScratch(1, size_t(steps) * perStage);
    float* line = threadScratch(0, W + 2 * size_t(r));
    float* blurred = threadScratch(2, W);
    StageRows st[kMaxStages];
    for (int j = 0; j < steps; ++j) {
        StageRows& t = st[j];
        const int first = std::max(y0 - 2 * r * (steps - 1 - j), 0);
        t.nextA = std::max(first - 2 * r, 0);
        t.nextB = std::max(first - r, 0);
        t.nextC = first;
        t.ringS = block + size_t(j) * perStage;
        float* base = t.ringS + size_t(n) * S;
        t.ringA = base;
        t.ringB = base + size_t(n) * W;
        t.out = base + 2 * size_t(n) * W;
        t.aux = t.out + size_t(R) * W;
    }
    const float* rows[2 * kMaxGaussRadius + 1];
    // Makes the rows of step j up to `last` (clamped to the image).
    auto ensure = [&](auto&& self, int j, int last) -> void {
        StageRows& t = st[j];
        last = std::min(last, h - 1);
        for (; t.nextC <= last; ++t.nextC) {
            const int u = t.nextC;
            for (const int needB = std::min(u + r, h - 1); t.nextB <= needB; ++t.nextB) {
                for (const int needA = std::min(t.nextB + r, h - 1); t.nextA <= needA; ++t.nextA) {
                    const int sa = t.nextA;
                    if (j > 0) self(self, j - 1, sa);
                    float* start = t.ringS + size_t(sa % n) * S;
                    const float* y = ops.start(j, sa, start + r, st);
                    if (y != start + r) std::memcpy(start + r, y, W * sizeof(float));
                    padMargins(start, w, r, a.wrap);
                    gaussRowFolded(start, t.ringA + size_t(sa % n) * W, w, a.taps, r);
                }
                const int tb = t.nextB;
                ringRows(t.ringA, w, h, tb, r, rows);
                gaussColumnFolded(rows, line + r, w, a.taps, r);
                ops.middle(tb, line + r);
                padMargins(line, w, r, a.wrap);
                gaussRowFolded(line, t.ringB + size_t(tb % n) * W, w, a.taps, r);
            }
            ringRows(t.ringB, w, h, u, r, rows);
            gaussColumnFolded(rows, blurred, w, a.taps, r);
            ops.finish(j, u, blurred, t.ringS + size_t(u % n) * S + r, st);
        }
    };
    // A band is a long job (one per thread, see BandShadow): it ends early
    // when a stop is requested, leaving its rows unfinished.
    for (int u = y0; u < y1; ++u) {
        if (kf::core::stopRequestedAtRow(u - y0)) return;
        ensure(ensure, steps - 1, u);
    }
}

// The luminance's steps. Step 0 of the iteration starts from l0, step 1
// from x (no previous step to extrapolate along), later ones from x + alpha
// (x - xp) kept positive. The extrapolation factor needs sums over the whole
// image after a step, so only the first step of a sweep has its own (the
// previous sweep's last step gives it); the later ones take it moved on by
// its mean change per step over the previous sweep. It changes by a few
// hundredths per step, and the restoration of the real photographs of the
// quality tests is the same (with the first step's factor unchanged it lost
// up to 0.01 dB). Only the last step forms the sums for the
// next factor; it keeps its step (gs) for the next sweep. The last two
// estimates go back to the planes in place (the last to x, the one before
// to xp; a sweep of one step leaves its estimate in xp, and the caller swaps
// the two), once the band has read their rows for the last time; the
// estimate after kEarlySteps steps goes to `early`.
struct LuminanceSteps {
    const KSArgs& a;
    int y0, y1;
    float inv;
    size_t W = size_t(a.width);
    int M = a.stages;
    bool twoBack = M > 2;
    int R = outRows(a.radius, twoBack);

    // The sweep's inputs as the band sees them (planes 0 and 1 of the shadow).
    const float* xIn(int s) const { return a.shadow->row(0, a.x, s, y0, y1); }
    const float* xpIn(int s) const { return a.shadow->row(1, a.xp, s, y0, y1); }
    const float* xRow(int j, int s, const StageRows* st) const {
        return j == 0 ? xIn(s) : st[j - 1].out + size_t(s % R) * W;
    }
    const float* xpRow(int j, int s, const StageRows* st) const {
        return j == 0 ? xpIn(s) : j == 1 ? xIn(s) : st[j - 2].out + size_t(s % R) * W;
    }
    const float* start(int j, int s, float* buf, const StageRows* st) const {
        if (a.firstStep + j == 0) return a.l0 + size_t(s) * W;
        float al = a.firstStep + j >= 2 ? a.alpha : 0.0f;
        if (j > 0 && a.firstStep >= 2) al = std::clamp(al + float(j) * a.alphaTrend, 0.0f, kMaxAlpha);
        if (!(al > 0.0f)) return xRow(j, s, st);
        extrapolateRow(xRow(j, s, st), xpRow(j, s, st), al, buf, a.width);
        return buf;
    }
    void middle(int t, float* row) const { g_ratioRow(row, a.l0 + size_t(t) * W, a.width, inv); }
    void finish(int j, int u, const float* ratios, const float* y, StageRows* st) const {
        const bool last = j == M - 1, own = u >= y0 && u < y1;
        float* xout = !last ? st[j].out + size_t(u % R) * W : (M == 1 ? a.xp : a.x) + size_t(u) * W;
        uint16_t* const kept = a.gs + size_t(u) * W;
        uint16_t* gout = last && a.keepStep ? kept : reinterpret_cast<uint16_t*>(st[j].aux) + size_t(u % R) * W;
        const uint16_t* gprev = nullptr;
        if (last && a.firstStep + j > 0)
            gprev = M == 1 ? kept : reinterpret_cast<const uint16_t*>(st[j - 1].aux) + size_t(u % R) * W;
        g_updateRow(y, ratios, gprev, gout, xout, W, last ? a.dots + 2 * size_t(u) : nullptr);
        if (own && j == M - 2) std::memcpy(a.xp + size_t(u) * W, xout, W * sizeof(float));
        if (own && a.firstStep + j == kEarlySteps - 1) std::memcpy(a.early + size_t(u) * W, xout, W * sizeof(float));
    }
};

void sweepWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    const LuminanceSteps ops{a, job.y0, job.y1, a.noise > 0.0f ? 1.0f / a.noise : 0.0f};
    runSteps(a, job.y0, job.y1, a.stages, ops);
}

// The separable Gaussian (plain sums, as MP_SharpenGaussPlane forms them,
// tap for tap) of K planes at once over the rows of band y0 .. y1 - 1,
// without whole work planes: plane k by the Gaussian of half-width radii[k]
// and taps[k]. fill(s, lines) puts row s of each of the K planes at
// lines[k] (w values), the row blurs go to a ring of 2 r + 1 rows per plane
// (r the widest half-width: the band's rows and the r rows beyond its
// edges, made from the same inputs with the same operations as a sweep over
// the whole plane), and done(u, out) receives row u of each blurred plane.
// Every band thus gets the values of the whole-plane passes, whatever the
// bands.
template <int K, class Fill, class Done>
void blurBand(int y0, int y1, int w, int h, const int* radii, const float* const* taps, bool wrap, Fill&& fill,
              Done&& done) {
    const int r = *std::max_element(radii, radii + K);
    const int n = 2 * r + 1;
    const size_t pad = size_t(w) + 2 * size_t(r);
    float* lineBlock = threadScratch(0, K * pad);
    float* ringBlock = threadScratch(1, K * size_t(n) * size_t(w));
    float* outBlock = threadScratch(2, K * size_t(w));
    float* lines[K];
    float* rings[K];
    float* outs[K];
    for (int k = 0; k < K; ++k) {
        lines[k] = lineBlock + size_t(k) * pad + size_t(r);
        rings[k] = ringBlock + size_t(k) * size_t(n) * size_t(w);
        outs[k] = outBlock + size_t(k) * size_t(w);
    }
    const float* rows[2 * kMaxGaussRadius + 1];
    int next = std::max(y0 - r, 0);
    for (int u = y0; u < y1; ++u) {
        // One band per thread: a stop ends it early, its rows unfinished.
        if (kf::core::stopRequestedAtRow(u - y0)) return;
        for (const int need = std::min(u + r, h - 1); next <= need; ++next) {
            fill(next, lines);
            for (int k = 0; k < K; ++k) {
                padMargins(lines[k] - radii[k], w, radii[k], wrap);
                gaussRowLine(lines[k] - radii[k], rings[k] + size_t(next % n) * size_t(w), w, taps[k], radii[k]);
            }
        }
        for (int k = 0; k < K; ++k) {
            for (int d = -radii[k]; d <= radii[k]; ++d)
                rows[d + radii[k]] = rings[k] + size_t(std::clamp(u + d, 0, h - 1) % n) * size_t(w);
            gaussColumn(rows, outs[k], w, taps[k], radii[k]);
        }
        done(u, static_cast<const float* const*>(outs));
    }
}

// var = m2 - m1^2 held at 0 or above, along a row.
KF_SIMD_CLONES void varianceRow(const float* __restrict m2, const float* __restrict m1, float* __restrict var, int w) {
    for (int i = 0; i < w; ++i) var[i] = std::max(m2[i] - m1[i] * m1[i], 0.0f);
}

// out = (hi - lo)^2 along a row.
KF_SIMD_CLONES void squaredDifferenceRow(const float* __restrict hi, const float* __restrict lo, float* __restrict out,
                                         int w) {
    for (int i = 0; i < w; ++i) {
        const float d = hi[i] - lo[i];
        out[i] = d * d;
    }
}

// gp = the local variance of the observation, G l0^2 - (G l0)^2 held at 0
// or above; b = G l0. One sweep in row bands.
void observedVarianceWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    const int w = a.width;
    const int radii[2] = {a.varRadius[0], a.varRadius[0]};
    const float* const taps[2] = {a.varTaps[0], a.varTaps[0]};
    blurBand<2>(
        job.y0, job.y1, w, a.height, radii, taps, a.wrap,
        [&](int s, float* const* lines) {
            const float* l = a.l0 + size_t(s) * size_t(w);
            for (int i = 0; i < w; ++i) {
                lines[0][i] = l[i] * l[i];
                lines[1][i] = l[i];
            }
        },
        [&](int u, const float* const* out) {
            const size_t o = size_t(u) * size_t(w);
            varianceRow(out[0], out[1], a.gp + o, w);
            std::memcpy(a.b + o, out[1], size_t(w) * sizeof(float));
        });
}

// b = G l0 over one pixel (the observation's finest level is l0 - b).
void fineBlurWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    const int w = a.width;
    blurBand<1>(
        job.y0, job.y1, w, a.height, a.varRadius, a.varTaps, a.wrap,
        [&](int s, float* const* lines) { std::memcpy(lines[0], a.l0 + size_t(s) * size_t(w), size_t(w) * sizeof(float)); },
        [&](int u, const float* const* out) {
            std::memcpy(a.b + size_t(u) * size_t(w), out[0], size_t(w) * sizeof(float));
        });
}

// The local energy of levels k0 .. k0 + K - 1 of the correction, G (hi -
// lo)^2 with each level's own Gaussian, handed row by row to done(u,
// energies).
template <int K, class Done>
void levelEnergyBand(const KSArgs& a, int k0, int y0, int y1, Done&& done) {
    const int w = a.width;
    blurBand<K>(
        y0, y1, w, a.height, a.varRadius + k0, a.varTaps + k0, a.wrap,
        [&](int s, float* const* lines) {
            const size_t o = size_t(s) * size_t(w);
            for (int k = 0; k < K; ++k) squaredDifferenceRow(a.hi[k0 + k] + o, a.lo[k0 + k] + o, lines[k], w);
        },
        done);
}

// Per row, the summed energy of both levels over the pixels where the
// observation is flat up to its noise (gp at most flatVar) and their count,
// each row summed from the left; the rows are added in row order
// afterwards, so the totals do not depend on the bands. The first level's
// energy then replaces the row of gp.
void levelEnergyWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    const int w = a.width;
    levelEnergyBand<2>(a, 0, job.y0, job.y1, [&](int u, const float* const* out) {
        const size_t o = size_t(u) * size_t(w);
        double e0 = 0.0, e1 = 0.0, n = 0.0;
        for (int i = 0; i < w; ++i) {
            if (a.gp[o + size_t(i)] <= a.flatVar) {
                e0 += double(out[0][i]);
                e1 += double(out[1][i]);
                n += 1.0;
            }
            a.gp[o + size_t(i)] = out[0][i];
        }
        a.dots[3 * size_t(u)] = e0;
        a.dots[3 * size_t(u) + 1] = e1;
        a.dots[3 * size_t(u) + 2] = n;
    });
}

// xs = x less (1 - f) (hi - lo) of each level in turn, with the Wiener
// factor f = max(E - m, 0) / E of the level's local energy E (the first
// level's in gp, the second's formed again as levelEnergyWorker formed it)
// and its noise energy m: where the level holds no more energy than noise
// brings it is taken out, where it holds much more it stays whole. xs may be
// gp.
KF_SIMD_CLONES void shrinkRow(const float* __restrict x, const float* __restrict e0, const float* __restrict e1,
                              const float* __restrict hi0, const float* __restrict lo0, const float* __restrict hi1,
                              const float* __restrict lo1, float m0, float m1, float* __restrict out, int w) {
    for (int i = 0; i < w; ++i) {
        float v = x[i];
        const float f0 = std::max(e0[i] - m0, 0.0f) / (e0[i] + 1e-20f);
        v -= (1.0f - f0) * (hi0[i] - lo0[i]);
        const float f1 = std::max(e1[i] - m1, 0.0f) / (e1[i] + 1e-20f);
        v -= (1.0f - f1) * (hi1[i] - lo1[i]);
        out[i] = v;
    }
}

void levelShrinkWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    const size_t w = size_t(a.width);
    float* row = threadScratch(3, w);
    levelEnergyBand<1>(a, 1, job.y0, job.y1, [&](int u, const float* const* out) {
        const size_t o = size_t(u) * w;
        shrinkRow(a.x + o, a.gp + o, out[0], a.hi[0] + o, a.lo[0] + o, a.hi[1] + o, a.lo[1] + o, a.noiseEnergy[0],
                  a.noiseEnergy[1], row, a.width);
        std::memcpy(a.xs + o, row, w * sizeof(float));
    });
}

// Observed chroma of a channel at pixel i: the sample minus the luminance.
inline float observedChroma(const KSArgs& a, size_t i, int ch) {
    return float(a.source[3 * i + size_t(ch)]) * MP_SAMPLE_TO_FLOAT - a.l0[i];
}

// The observed chroma of a row of channel ch: the samples minus the
// luminance.
KF_SIMD_CLONES void observedChromaRow(const uint16_t* __restrict source, const float* __restrict l0, int ch,
                                      float* __restrict out, int w) {
    for (int i = 0; i < w; ++i) out[i] = float(source[3 * size_t(i) + size_t(ch)]) * MP_SAMPLE_TO_FLOAT - l0[i];
}

// The residual of a chroma row: the observed chroma of channel ch less the
// blurred estimate (in row).
KF_SIMD_CLONES void chromaResidualRow(const uint16_t* __restrict source, const float* __restrict l0, int ch,
                                      float* __restrict row, int w) {
    for (int i = 0; i < w; ++i)
        row[i] = (float(source[3 * size_t(i) + size_t(ch)]) * MP_SAMPLE_TO_FLOAT - l0[i]) - row[i];
}

// next = c + beta * step along a row.
KF_SIMD_CLONES void chromaUpdateRow(const float* __restrict c, const float* __restrict step, float* __restrict next,
                                    int w) {
    for (int i = 0; i < w; ++i) next[i] = c[i] + kChromaStep * step[i];
}

// a.stages Landweber steps of both chroma estimates over a band, in the
// stages of runSteps: the estimate blurred (G c), the residual observation
// - G c blurred again, and the new estimate c + beta G (observation - G c).
// The steps hold no sums over the image, so a sweep of several steps gives
// the values of one sweep per step. The first sweep starts from the
// observation itself, formed row by row; later ones from c (plane k of the
// shadow). The last estimate goes to c in place, as the luminance's does.
struct ChromaSteps {
    const KSArgs& a;
    int ch;
    float* c;
    size_t k;
    int y0, y1;
    size_t W = size_t(a.width);
    int M = a.stages;
    bool twoBack = false;
    int R = outRows(a.radius, twoBack);

    const float* start(int j, int s, float* buf, const StageRows* st) const {
        if (j > 0) return st[j - 1].out + size_t(s % R) * W;
        if (!a.fromSource) return a.shadow->row(k, c, s, y0, y1);
        const size_t o = size_t(s) * W;
        observedChromaRow(a.source + 3 * o, a.l0 + o, ch, buf, a.width);
        return buf;
    }
    void middle(int t, float* row) const {
        const size_t o = size_t(t) * W;
        chromaResidualRow(a.source + 3 * o, a.l0 + o, ch, row, a.width);
    }
    void finish(int j, int u, const float* step, const float* from, StageRows* st) const {
        float* out = j == M - 1 ? c + size_t(u) * W : st[j].out + size_t(u % R) * W;
        chromaUpdateRow(from, step, out, a.width);
    }
};

void chromaStepWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    for (const int ch : {0, 2}) {
        const ChromaSteps ops{a, ch, ch == 0 ? a.cr : a.cb, ch == 0 ? 0u : 1u, job.y0, job.y1};
        runSteps(a, job.y0, job.y1, a.stages, ops);
    }
}

// Row minima and maxima of the observed luminance of row y over +-reach
// columns, the first half of a separable range filter.
void rowRange(const KSArgs& a, int y, float* line, float* __restrict mn, float* __restrict mx) {
    const int w = a.width, r = a.reach;
    padRow(a.l0 + size_t(y) * size_t(w), line, w, r, a.wrap);
    std::memcpy(mn, line, size_t(w) * sizeof(float));
    std::memcpy(mx, line, size_t(w) * sizeof(float));
    for (int d = 1; d <= 2 * r; ++d) minMaxInto(mn, mx, line + d, line + d, w);
}

// One row of the result, columns x0 .. x1 - 1, from the range (mn, mx) of
// each column.
inline void finalPixel(const KSArgs& a, int x, int y, float lo, float hi) {
    const size_t i = size_t(y) * size_t(a.width) + size_t(x);
    const float l0 = a.l0[i];
    const float widen = a.widen * (hi - lo);
    const float ln = std::clamp(a.x[i], lo - widen, hi + widen);
    const float dl = a.gain * (ln - l0);
    // The luminance change goes to R, G and B alike, the chroma
    // change of red and blue to their channels and, weighted
    // against them, to green, so that the luminance change stays
    // dl. (A luminance ratio on R, G and B would scale the chroma
    // with the luminance and shift the colours of dark pixels.)
    const float dr = a.gain * (a.cr[i] - observedChroma(a, i, 0));
    const float db = a.gain * (a.cb[i] - observedChroma(a, i, 2));
    const float dg = a.lg > 0.05f ? -(a.lr * dr + a.lb * db) / a.lg : 0.0f;
    const uint16_t* c = a.source + 3 * i;
    a.out.write(x, y, c, float(c[0]) * MP_SAMPLE_TO_FLOAT + dl + dr, float(c[1]) * MP_SAMPLE_TO_FLOAT + dl + dg,
                float(c[2]) * MP_SAMPLE_TO_FLOAT + dl + db, a.dest + 3 * i);
}

// The fast stage eight pixels at a time: the operations of finalPixel in
// the same order, lane by lane, rounded as Output::write rounds.
KF_SIMD_CLONES void finalRowFast(const KSArgs& a, int y, int x0, int x1, const float* mn, const float* mx) {
    const size_t o = size_t(y) * size_t(a.width);
    const float gain = a.gain, lr = a.lr, lg = a.lg, lb = a.lb;
    const bool green = lg > 0.05f;
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const size_t i = o + size_t(x);
        F32x8 l0, xv, lo, hi, cr, cb, s0, s1, s2;
        std::memcpy(&l0, a.l0 + i, sizeof l0);
        std::memcpy(&xv, a.x + i, sizeof xv);
        std::memcpy(&lo, mn + (x - x0), sizeof lo);
        std::memcpy(&hi, mx + (x - x0), sizeof hi);
        std::memcpy(&cr, a.cr + i, sizeof cr);
        std::memcpy(&cb, a.cb + i, sizeof cb);
        const uint16_t* c = a.source + 3 * i;
        for (int k = 0; k < 8; ++k) {
            s0[k] = float(c[3 * k]) * MP_SAMPLE_TO_FLOAT;
            s1[k] = float(c[3 * k + 1]) * MP_SAMPLE_TO_FLOAT;
            s2[k] = float(c[3 * k + 2]) * MP_SAMPLE_TO_FLOAT;
        }
        const F32x8 widen = a.widen * (hi - lo);
        const F32x8 l = lo - widen, u = hi + widen;
        const F32x8 ln = xv < l ? l : (u < xv ? u : xv);
        const F32x8 dl = gain * (ln - l0);
        const F32x8 dr = gain * (cr - (s0 - l0));
        const F32x8 db = gain * (cb - (s2 - l0));
        const F32x8 dg = green ? -(lr * dr + lb * db) / lg : F32x8{};
        const U16x8 q0 = floorToSample((s0 + dl + dr) * 65535.0f + 0.5f);
        const U16x8 q1 = floorToSample((s1 + dl + dg) * 65535.0f + 0.5f);
        const U16x8 q2 = floorToSample((s2 + dl + db) * 65535.0f + 0.5f);
        uint16_t* d = a.dest + 3 * i;
        for (int k = 0; k < 8; ++k) {
            d[3 * k] = q0[k];
            d[3 * k + 1] = q1[k];
            d[3 * k + 2] = q2[k];
        }
    }
    for (; x < x1; ++x) finalPixel(a, x, y, mn[x - x0], mx[x - x0]);
}

void finalRow(const KSArgs& a, int y, int x0, int x1, const float* mn, const float* mx) {
    if (!a.out.full) return finalRowFast(a, y, x0, x1, mn, mx);
    for (int x = x0; x < x1; ++x) finalPixel(a, x, y, mn[x - x0], mx[x - x0]);
}

// Result: the deconvolved luminance held within the range of the observed
// one over the PSF's reach, widened by a fraction of that range (ringing of
// a deconvolution shows as excursions beyond the local range: a blurred
// value is a mean of the scene over that reach, so the scene lies about
// within it), scaled by the strength.
void kernelFinalWorker(TaskFuncParams job) {
    const KSArgs& a = *static_cast<const KSArgs*>(job.args);
    const int w = a.width, h = a.height, r = a.reach;
    const int n = job.x1 - job.x0;
    if (n <= 0) return;
    // The row ranges of rows y - r .. y + r in a ring (row k in slot k mod
    // 2 r + 1), made once each as the rows go down.
    const int depth = 2 * r + 1;
    const size_t W = size_t(w);
    float* line = threadScratch(0, W + 2 * size_t(r));
    float* ringMin = threadScratch(1, 2 * size_t(depth) * W);
    float* ringMax = ringMin + size_t(depth) * W;
    float* __restrict mn = threadScratch(2, size_t(n));
    float* __restrict mx = threadScratch(3, size_t(n));
    int next = std::max(job.y0 - r, 0);
    for (int y = job.y0; y < job.y1; ++y) {
        for (const int need = std::min(y + r, h - 1); next <= need; ++next)
            rowRange(a, next, line, ringMin + size_t(next % depth) * W, ringMax + size_t(next % depth) * W);
        // Column half of the range filter; the row minima and maxima already
        // hold the pixel itself.
        {
            const size_t j = size_t(std::clamp(y - r, 0, h - 1) % depth) * W + size_t(job.x0);
            std::memcpy(mn, ringMin + j, size_t(n) * sizeof(float));
            std::memcpy(mx, ringMax + j, size_t(n) * sizeof(float));
        }
        for (int dy = -r + 1; dy <= r; ++dy) {
            const size_t j = size_t(std::clamp(y + dy, 0, h - 1) % depth) * W + size_t(job.x0);
            minMaxInto(mn, mx, ringMin + j, ringMax + j, n);
        }
        finalRow(a, y, job.x0, job.x1, mn, mx);
    }
}

}  // namespace

namespace {

// With the verbose switch on, the time of each step of a run, one line each.
struct StepLog {
    bool on = MP_UI_GetVerbose() == 1;
    double t = on ? MP_UI_GetTimeStamp() : 0.0;
    void step(const char* what, int n = -1) {
        if (!on) return;
        if (n >= 0) std::printf("%11.4f ms Kernel sharpen: %s %d\n", MP_UI_GetElapsedMs(t), what, n);
        else std::printf("%11.4f ms Kernel sharpen: %s\n", MP_UI_GetElapsedMs(t), what);
        t = MP_UI_GetTimeStamp();
    }
};

thread_local SKernelSharpenSteps g_kernelSharpenSteps;

}  // namespace

SKernelSharpenSteps MP_KernelSharpenLastSteps() { return g_kernelSharpenSteps; }

float MP_KernelSharpenSigma(float radius) {
    const float r = std::isfinite(radius) ? std::clamp(radius, 0.0f, 1.0f) : 0.5f;
    return 0.5f + 6.5f * r;
}

KF_OPERATOR_ENTRY(MP_calcPixelKernelSharpen) {
    g_kernelSharpenSteps = {};
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    StepLog log;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const float psf = previewScale(params);
    // Rows from files or sliders: a value that is not a number counts as 0.
    auto row = [params](int r) { return std::isfinite(params->p[r][0]) ? params->p[r][0] : 0.0f; };
    const float quality = std::clamp(row(4) / kSliderFull, 0.0f, 1.0f);
    // The PSF width the radius and fineness rows ask for, in buffer pixels.
    // Fineness narrows the PSF core: 1.15 at 0 down to 0.63 at full. The
    // factors are set so that the deblur presets that the automatic
    // sharpening picks from the blur estimate land on their blur: "fine
    // shake" (radius 0.25, fineness 0.9, for estimates of 1 to 2 pixels)
    // gives sigma 1.45, radius 0.5 at fineness 0.5 (2 to 3.5) 3.3, radius
    // 0.7 (3.5 to 5.5) 4.5, radius 1 at fineness 0.6 (5.5 to 8) 5.9.
    auto rowsWidth = [psf](float radius, float fineRow) {
        const float f = std::isfinite(fineRow) ? fineRow : 0.0f;
        const float fine = std::clamp(f / kSliderFull, 0.0f, 1.0f);
        return std::min(MP_KernelSharpenSigma(radius), kMaxSigmaFull) * psf * (1.15f - 0.52f * fine);
    };
    float sigma = rowsWidth(params->p[0][0], row(3));
    // Quality is the effort: 6 to 32 steps, 24 at the middle of the slider
    // (a blur of 1.5 pixels is restored to within 0.15 dB of convergence
    // there; 9 steps left it 0.5 dB short).
    const int iterations = kFewestSteps + int(std::lround(26.0f * std::sqrt(quality)));

    // Five planes: l0, the estimates x and xp, gs (later the observation's
    // local variance, then the shrunk estimate) and `early` (later b).
    HeapBlock planes(pixels * 5 * sizeof(float));
    if (!planes) return MP_OUTOFMEMORY;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    float* l0 = planes.as<float>();
    luminancePlane(source, l0, w, h, lr, lg, lb);
    // A PSF wider than the blur in the image does not restore, it rings:
    // deconvolving a 1-pixel blur with the 1.45 pixels of the preset that
    // covers blurs of 1 to 2 pixels left the photo worse than it came. For
    // the rows a preset gives (the automatic sharpening picks its preset from
    // the blur estimate) the PSF is therefore held to `limit`, 0.9 times the
    // image's own blur as that estimate measures it, and not below the
    // sharpeners' narrowest blur when it calls the image sharp.
    //
    // Radius and fineness moved by hand (p[1][0] at 1) would lose their
    // action that way wherever they ask for more than the limit (on a sharp
    // photo every radius above it gives the same picture). Their PSF starts
    // instead from the one in force before the first move: the rows then in
    // force (p[1][1] and p[1][2], the anchor) give the anchor's PSF, and the
    // hand's rows are mapped on the line through that PSF at the anchor's
    // width and the narrowest width the rows give. At the anchor's position
    // the PSF is the preset's to the bit, so the first move starts from the
    // picture on show; from there both controls act over their whole range,
    // a step moving the PSF by a fixed share (at most all) of what it moves
    // the rows' width, and the limit is lifted step by step as the hand
    // widens the PSF beyond the anchor. An anchor within the limit leaves
    // the rows' width as it is. A rule of the positions alone cannot do
    // both: the presets' positions lie on the same sliders, and a PSF that
    // grows beyond the limit for their rows too (as a power 0.1 of the rows'
    // width over the limit, say) cost the presets of strong shake 8 to 9 dB
    // on sharp photographs and up to 16 dB on photographs blurred by half a
    // pixel, while one that grows less leaves the controls without visible
    // action. Beyond the limit the overshoot the result may take beyond the
    // local range shrinks by the square of limit / PSF (see the result), so
    // a PSF widened by hand steepens the edges without the halos of a full
    // deconvolution at that width. An image without measurable edges keeps
    // the rows' PSF.
    const uint64_t print = planeFingerprint(l0, w, h);
    const float measured = keptBlurEstimate(print, l0, w, h, psf) * 100.0f * psf;
    float guard = 1.0f;
    if (measured >= 0.0f) {
        const float limit = std::max(kMinMeasuredSigma, kMeasuredShare * measured);
        if (row(1) >= 0.5f) {
            const float anchor = rowsWidth(params->p[1][1], params->p[1][2]);
            if (anchor > limit) {
                // sigma - anchor is exactly 0 at the anchor. The narrowest
                // width (under a third of a pixel) lies below every limit, so
                // the slope lies in 0..1.
                const float narrowest = rowsWidth(0.0f, kSliderFull);
                sigma = limit + (sigma - anchor) * ((limit - narrowest) / (anchor - narrowest));
            }
        } else {
            sigma = std::min(sigma, limit);
        }
        if (sigma > limit) guard = (limit / sigma) * (limit / sigma);
    }
    log.step("luminance and blur estimate");
    std::vector<double> dots;
    std::vector<float> taps;
    try {
        dots.resize(3 * size_t(h));
        taps = psfTaps(sigma);
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    KSArgs a{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = destination;
    a.l0 = l0;
    a.x = l0 + pixels;
    a.xp = l0 + 2 * pixels;
    a.gp = l0 + 3 * pixels;
    a.gs = reinterpret_cast<uint16_t*>(a.gp);
    // The estimate after the first kEarlySteps steps (fewer than the 6
    // steps of the lowest quality), the base of the final shrinkage.
    float* early = l0 + 4 * pixels;
    a.dots = dots.data();
    a.radius = int(taps.size() / 2);
    a.taps = taps.data();
    // A Gaussian holds all but 0.3 % of its weight within 3 sigma: the scene
    // behind a blurred value lies within the observed range over that reach.
    a.reach = std::clamp(int(std::lround(3.0f * sigma)), 1, 25);
    a.gain = 1.5f * row(2);
    const float A = std::clamp(row(5), 0.0f, 1.0f);
    // Overshoot allowed beyond that range: ((1 - A) / 0.25)^2 of it (times
    // the guard of a PSF set by hand beyond the measured blur). A
    // deconvolution with the right PSF restores detail well beyond the
    // blurred local range (a thin line's peak, fine texture), so a tight
    // limit costs real detail: at 6 % of the range the restoration of a
    // 1.5-pixel blur lost 0.4 dB. The default A = 0.75 allows the whole
    // range again and only stops gross ringing (a PSF far too wide); A = 1
    // holds the result within the observed range, A = 0.5 lets through
    // four times the range.
    a.widen = guard * ((1.0f - A) / 0.25f) * ((1.0f - A) / 0.25f);
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    MP_calcGeometryPrepare(w, h, KF_SH_KERNEL_GEOMETRY_ROW, params);
    a.out.set(params, w, h, KF_SH_KERNEL_LAYER_ROW, KF_SH_KERNEL_GEOMETRY_ROW);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Residuals below 3.6 p[6] times the image's own noise level (1.6 sigma
    // at the chain's usual 0.45) are treated as noise; a clean image is
    // deconvolved fully, a noisy one only where the signal stands out of its
    // noise. (A threshold of 2.7 sigma there cost 0.1 dB on a 1.5-pixel blur
    // with 0.5 % noise and lowered the noise hardly further than the final
    // shrinkage does.)
    a.noiseLevel = keptNoiseEstimate(print, l0, w, h);
    a.noise = 3.6f * std::max(row(6), 0.0f) * std::max(a.noiseLevel, 1.0f / 65535.0f);
    if (log.on) std::printf("Kernel sharpen: sigma %.3f, radius %d, %d steps, noise %g\n", double(sigma), a.radius,
                            iterations, double(a.noiseLevel));
    log.step("noise level");
    a.early = early;
    // Wide blurs compute more than they move: their rows beyond the bands
    // and rings that leave the cache cost more than the fused sweep saves.
    const int fused = a.radius <= kFuseRadiusMost ? kFusedSteps : 1;
    BandShadow shadow;
    a.shadow = &shadow;
    // The iteration ends early once its steps have shrunk below
    // kConvergedShare of the measured noise, a share that falls to 0 at full
    // quality (every step of the slider is run there) so the slider acts
    // over its whole range. A clean picture (no measured noise) runs all
    // its steps.
    const double converged = double(kConvergedShare) * 2.0 * (1.0 - double(quality)) * double(a.noiseLevel);
    // Steps run so far (at the end, the steps the iteration took).
    int done = 0;
    while (done < iterations) {
        // The first sweep holds the first two steps at most: the third is
        // the first to extrapolate, along the factor the second gives.
        a.firstStep = done;
        a.stages = std::min(done == 0 ? std::min(2, fused) : fused, iterations - done);
        a.keepStep = std::min(fused, iterations - done - a.stages) == 1;
        // The first sweep reads neither x nor xp; later ones read their rows
        // up to the reach of two Gaussians per step beyond the bands.
        const bool copied = done == 0 ? shadow.prepare({}, w, h, 0)
                                      : shadow.prepare({a.x, a.xp}, w, h, 2 * a.radius * a.stages);
        if (!copied) return MP_OUTOFMEMORY;
        MP_MT_RunRowBands(sweepWorker, tmpl, h);
        // A stopped run's planes are unfinished: nothing after this reads them.
        if (MP_UI_GetAbort()) return MP_SUCCESS;
        if (a.stages == 1) std::swap(a.x, a.xp);
        done += a.stages;
        double d1 = 0.0, d2 = 0.0;
        for (int y = 0; y < h; ++y) {
            d1 += dots[2 * size_t(y)];
            d2 += dots[2 * size_t(y) + 1];
        }
        const float before = a.alpha;
        a.alpha = (done >= 2 && d2 > 0.0) ? float(std::clamp(d1 / d2, 0.0, double(kMaxAlpha))) : 0.0f;
        a.alphaTrend = a.firstStep >= 2 ? (a.alpha - before) / float(a.stages) : 0.0f;
        MP_ReportFrameProgress(int(float(done) / float(iterations + 1) * float(h)), h);
        if (log.on)
            std::printf("Kernel sharpen: steps %d to %d, alpha %.3f, rms of the step before the last %.3f codes\n",
                        a.firstStep, done - 1, double(a.alpha), std::sqrt(d2 / double(pixels)) * 65535.0);
        log.step("sweep to step", done - 1);
        // A picture whose steps have shrunk to a small share of its own
        // noise has converged for what it shows (see kConvergedShare).
        if (done >= kFewestSteps && done < iterations && std::sqrt(d2 / double(pixels)) < converged) {
            if (log.on) std::printf("Kernel sharpen: converged after %d steps\n", done);
            break;
        }
    }
    g_kernelSharpenSteps = {iterations, done};
    if (a.noiseLevel > 0.0f) {
        // The final shrinkage, in two levels of the luminance correction,
        // each scaled by a local Wiener factor (levelShrinkWorker): the steps
        // after the first kEarlySteps (x - early), and the observation's
        // own finest detail (l0 - G l0 over 1 pixel), which the correction
        // takes out where it is no more than noise. The first steps of the
        // deconvolution restore the coarse detail and raise the noise
        // little; the later ones restore the fine detail and raise the noise
        // most. Shrinking the whole correction towards the observation (as
        // by the local variance of the observation) took out the coarse
        // detail with the noise: the run on a noisy photograph then lost
        // what the run on the clean one restored, and the noise left in
        // flat areas was the observation's own. Shrinking only the late
        // steps keeps the coarse detail, and the observation's finest level
        // holds in flat areas little but noise, so the result holds less
        // noise there than the input (as a Wiener deconvolution does, whose
        // gain falls below 1 where the noise outweighs the signal). The
        // noise energy of a level is its mean local energy where the
        // observation is flat up to its noise (a flat area has nothing to
        // restore), over at least the flattest twentieth of the image, so a
        // photograph with hardly a flat area still finds its noise; it is
        // bounded by what noise can bring: white noise holds at most its
        // variance in the finest level, and the late steps raised it to
        // below 4 times its sigma on blurred noisy photographs (so a clean
        // photograph, whose flattest twentieth holds detail, keeps it).
        const float n2 = a.noiseLevel * a.noiseLevel;
        const float sv = std::max(1.0f, sigma);
        std::vector<float> varTaps[2];
        auto useGauss = [&](int k, float s) {
            varTaps[k] = gaussTaps(s);
            a.varTaps[k] = varTaps[k].data();
            a.varRadius[k] = MP_SharpenGaussRadius(s);
        };
        // x and xp are free now: b goes to xp's plane, the shrunk estimate
        // (xs) to gp's once its variance is no longer read.
        a.b = a.xp;
        useGauss(0, sv);
        MP_MT_RunRowBands(observedVarianceWorker, tmpl, h);
        if (MP_UI_GetAbort()) return MP_SUCCESS;
        log.step("shrinkage: local variance");
        // gp holds finite values of 0 or more: the count finds the order
        // statistic without moving them.
        a.flatVar = std::max(kFlatVariance * n2, kthSmallestParallel(a.gp, pixels, pixels / kFlatShareMin));
        log.step("shrinkage: flat bound");
        // G l0 over one pixel; the sweep above made it already when sv is 1.
        if (sv != 1.0f) {
            useGauss(0, 1.0f);
            MP_MT_RunRowBands(fineBlurWorker, tmpl, h);
        }
        // The two levels: the late steps (window kLateWindow sigma) and the
        // observation's finest (window sigma).
        a.hi[0] = a.x;
        a.lo[0] = early;
        a.hi[1] = a.l0;
        a.lo[1] = a.b;
        useGauss(0, std::max(1.0f, kLateWindow * sigma));
        useGauss(1, std::max(1.0f, sigma));
        MP_MT_RunRowBands(levelEnergyWorker, tmpl, h);
        if (MP_UI_GetAbort()) return MP_SUCCESS;
        log.step("shrinkage: noise energies");
        double e0 = 0.0, e1 = 0.0, n = 0.0;
        for (int y = 0; y < h; ++y) {
            e0 += dots[3 * size_t(y)];
            e1 += dots[3 * size_t(y) + 1];
            n += dots[3 * size_t(y) + 2];
        }
        a.noiseEnergy[0] = kLateNoiseFactor * std::min(n > 0.0 ? float(e0 / n) : 0.0f, kLateNoiseMost * n2);
        a.noiseEnergy[1] = 1.0f * std::min(n > 0.0 ? float(e1 / n) : 0.0f, 1.0f * n2);
        a.xs = a.gp;
        MP_MT_RunRowBands(levelShrinkWorker, tmpl, h);
        // The estimate is the shrunk one; the planes of x and b are free.
        float* const freed[2] = {a.x, a.b};
        a.x = a.xs;
        a.xp = freed[0];
        a.gp = freed[1];
        log.step("shrinkage: shrunk estimate");
    }
    // Chroma: a few Landweber steps x += beta G (y - G x) on red and blue
    // minus luminance. Colour edges are blurred as much as the luminance;
    // deconvolving only the luminance leaves colour bleeding across them.
    // Chroma takes negative values, which Richardson-Lucy cannot; a short
    // linear iteration restores most of the colour detail and, being short,
    // amplifies little chroma noise. A third as many steps as the
    // luminance ran: a picture whose luminance converged early needs no
    // longer chroma iteration either.
    a.lr = lr;
    a.lg = lg;
    a.lb = lb;
    a.cr = a.xp;
    a.cb = a.gp;
    a.fromSource = true;
    const int chromaSteps = std::max(2, done / 3);
    for (int k = 0; k < chromaSteps; k += a.stages) {
        a.stages = std::min(kFusedChromaSteps, chromaSteps - k);
        const bool copied = a.fromSource ? shadow.prepare({}, w, h, 0)
                                         : shadow.prepare({a.cr, a.cb}, w, h, 2 * a.radius * a.stages);
        if (!copied) return MP_OUTOFMEMORY;
        MP_MT_RunRowBands(chromaStepWorker, tmpl, h);
        if (MP_UI_GetAbort()) return MP_SUCCESS;
        a.fromSource = false;
        log.step("chroma sweep to step", k + a.stages - 1);
    }
    ProgressStage stage(float(iterations) / float(iterations + 1), 1.0f);
    // Jobs of 16 reach rows at least: each makes the row ranges of reach rows
    // beyond its edges again.
    const int jobs = std::max(1, MP_UI_GetThreadCount());
    MP_RunBlockPass(kernelFinalWorker, tmpl, w, h, 8,
                    std::max(1, std::min(MP_BlockCount(h, jobs), h / (jobs * 16 * a.reach))));
    log.step("result");
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Blur estimate. At the centre of an edge blurred by a Gaussian of sigma the
// slope is C / (sigma sqrt(2 pi)) for an edge of contrast C, so the edge
// width C / slope measures sigma. The estimate takes the strongest edges
// (local maxima of the gradient along its direction, in the top 2 % of
// gradient magnitudes), reads C along the gradient direction, and returns
// the median width converted to a full-size sigma / 100. The width a
// perfectly sharp, pixel-sampled step shows is removed in quadrature, so a
// sharp image gives 0. That width depends on the edge's direction: central
// differences give 2 across an edge along a pixel axis, but towards the
// diagonal both differences see the step and the magnitude grows, down to
// about 1.5. Taking 2 for every edge read a photograph whose edges run in
// all directions as sharper than it is: its median width fell below 2 and
// the estimate to 0 for blurs up to about half a pixel, so that soft
// pictures looked as sharp as sharp ones. Edges are therefore
// corrected one by one with the sharp width of their own direction.
//
// No usable edge at all (a flat or tiny picture) is kNoEdgeFound, which the
// sharpeners tell apart from 0 (sharp).

namespace {

inline float bilinear(const float* p, int w, int h, float x, float y) {
    x = std::clamp(x, 0.0f, float(w - 1));
    y = std::clamp(y, 0.0f, float(h - 1));
    const int x0 = std::min(int(x), w - 2 < 0 ? 0 : w - 2), y0 = std::min(int(y), h - 2 < 0 ? 0 : h - 2);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const float a = p[size_t(y0) * size_t(w) + size_t(x0)] * (1 - fx) + p[size_t(y0) * size_t(w) + size_t(x1)] * fx;
    const float b = p[size_t(y1) * size_t(w) + size_t(x0)] * (1 - fx) + p[size_t(y1) * size_t(w) + size_t(x1)] * fx;
    return a * (1 - fy) + b * fy;
}

// Central-difference width of a perfectly sharp step sampled by square
// pixels (mean over sub-pixel positions of the step), by the angle between
// the edge's normal and the nearer pixel axis in steps of 5 degrees.
constexpr float kSharpWidth[10] = {2.0f, 1.971f, 1.891f, 1.80f, 1.708f, 1.63f, 1.552f, 1.494f, 1.471f, 1.561f};

// The sharp width for a gradient (gx, gy), interpolated in the angle.
inline float sharpWidth(float gx, float gy) {
    const float ax = std::fabs(gx), ay = std::fabs(gy);
    const float hi = std::max(ax, ay), lo = std::min(ax, ay);
    if (!(hi > 0.0f)) return kSharpWidth[0];
    const float deg = std::atan(lo / hi) * (180.0f / 3.14159265f);
    const float f = std::clamp(deg / 5.0f, 0.0f, 9.0f);
    const int i = std::min(int(f), 8);
    const float t = f - float(i);
    return kSharpWidth[i] * (1.0f - t) + kSharpWidth[i + 1] * t;
}

// Largest squared sharp width: added to every entry so that the list the
// median is taken from holds no negative value.
constexpr float kWidthOffset = 4.0f;

// The edge-width scan of the blur estimate over rows job.y0 .. job.y1 - 1
// into the job's own list: per edge its squared width less the squared sharp
// width of its direction, plus kWidthOffset.
struct EdgeScan {
    const float* lumPlane;
    int w, h, reach;
    float bound;  // sqrtBound of the magnitude threshold
    std::vector<std::vector<float>> widths;  // one list per job
};

// Squared central-difference gradient of row r (columns 1 .. n), formed as
// the scan's grad() forms it, in a loop the compiler widens.
KF_SIMD_CLONES void gradSquaredRow(const float* __restrict up, const float* __restrict r,
                                   const float* __restrict down, int n, float* __restrict g2) {
    for (int x = 1; x <= n; ++x) {
        const float gx = 0.5f * (r[x + 1] - r[x - 1]);
        const float gy = 0.5f * (down[x] - up[x]);
        g2[x - 1] = gx * gx + gy * gy;
    }
}

// Whether any of v[0 .. n - 1] fails v < bound (NaN included), in a loop
// the compiler widens.
constexpr int kScanChunk = 64;
KF_SIMD_CLONES bool anyAtLeast(const float* __restrict v, int n, float bound) {
    int any = 0;
    for (int i = 0; i < n; ++i) any |= !(v[i] < bound);
    return any != 0;
}

void edgeScanWorker(TaskFuncParams job) {
    EdgeScan& s = *static_cast<EdgeScan*>(job.args);
    const float* lumPlane = s.lumPlane;
    const int w = s.w, h = s.h, reach = s.reach;
    std::vector<float>& out = s.widths[size_t(job.jobIndex)];
    auto grad = [&](int x, int y, float& gx, float& gy) {
        const float* r = lumPlane + size_t(y) * size_t(w);
        gx = 0.5f * (r[x + 1] - r[x - 1]);
        gy = 0.5f * (r[x + size_t(w)] - r[x - size_t(w)]);
    };
    if (w <= 2) return;
    // Only about one pixel in fifty passes the threshold: the squared
    // magnitudes of a row are formed in one widened pass and compared with
    // the square bound, chunks without a passing pixel are skipped whole,
    // and the root and the edge walk run per passing pixel.
    const float bound = s.bound;
    thread_local std::vector<float> mags;
    if (mags.size() < size_t(w - 2)) mags.resize(size_t(w - 2));
    for (int y = job.y0; y < job.y1; ++y) {
        // A stopped scan's widths are never kept (see keptBlurEstimate).
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        const float* row = lumPlane + size_t(y) * size_t(w);
        gradSquaredRow(row - w, row, row + w, w - 2, mags.data());
        for (int c = 1; c < w - 1; c += kScanChunk) {
            const int end = std::min(c + kScanChunk, w - 1);
            if (!anyAtLeast(mags.data() + (c - 1), end - c, bound)) continue;
            for (int x = c; x < end; ++x) {
                if (mags[size_t(x - 1)] < bound) continue;
                const float g = std::sqrt(mags[size_t(x - 1)]);
                float gx, gy;
                grad(x, y, gx, gy);
                // Centre of the edge: not smaller than the neighbours along the
                // dominant gradient axis.
                const int ax = std::fabs(gx) >= std::fabs(gy) ? 1 : 0, ay = 1 - ax;
                if (x - 2 * ax < 1 || x + 2 * ax >= w - 1 || y - 2 * ay < 1 || y + 2 * ay >= h - 1) continue;
                float g1x, g1y, g2x, g2y;
                grad(x - ax, y - ay, g1x, g1y);
                grad(x + ax, y + ay, g2x, g2y);
                if (g < std::sqrt(g1x * g1x + g1y * g1y) || g < std::sqrt(g2x * g2x + g2y * g2y)) continue;
                const float dx = gx / g, dy = gy / g;
                float mn = 1e9f, mx = -1e9f, prev = bilinear(lumPlane, w, h, float(x), float(y));
                mn = mx = prev;
                // Follow the profile both ways until it stops rising/falling.
                for (int dir = -1; dir <= 1; dir += 2) {
                    float last = prev;
                    for (int t = 1; t <= reach; ++t) {
                        const float v = bilinear(lumPlane, w, h, float(x) + dir * t * dx, float(y) + dir * t * dy);
                        if ((dir > 0 && v < last) || (dir < 0 && v > last)) break;
                        last = v;
                        mn = std::min(mn, v);
                        mx = std::max(mx, v);
                    }
                }
                if (mx >= 0.995f || mn <= 0.0f) continue;  // clipped
                const float width = (mx - mn) / g, sharp = sharpWidth(gx, gy);
                out.push_back(width * width - sharp * sharp + kWidthOffset);
            }
        }
    }
}

}  // namespace

namespace kf_sharpen {

// Non-negative floats (and +inf) order as their bit patterns do, so the k-th
// smallest is found by two counting passes over the upper and the lower 16
// bits, in linear time and without moving the values. Anything else (a sign
// bit, NaN) takes std::nth_element. The value is the same either way: the
// k-th order statistic does not depend on how it is found.
float kthSmallest(std::vector<float>& v, size_t k) {
    const size_t n = v.size();
    if (k >= n) return 0.0f;
    if (n < 4096) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
        return v[k];
    }
    std::vector<uint32_t> count(65536, 0u);
    uint32_t worst = 0;
    for (const float f : v) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        worst = std::max(worst, b);
        ++count[b >> 16];
    }
    if (worst > 0x7f800000u) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
        return v[k];
    }
    uint32_t high = 0;
    size_t before = 0;
    while (before + count[high] <= k) before += count[high++];
    const size_t rank = k - before;
    std::fill(count.begin(), count.end(), 0u);
    for (const float f : v) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        if ((b >> 16) == high) ++count[b & 0xffffu];
    }
    uint32_t low = 0;
    before = 0;
    while (before + count[low] <= rank) before += count[low++];
    const uint32_t bits = (high << 16) | low;
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}


}  // namespace kf_sharpen

namespace {

// A grid of samples of a plane, one float per point (x, y) with x in
// 1, 1 + step, ... < w - 1 and y likewise below h - 1, in row order. The rows
// are computed in bands on the task pool; every point gets the value a single
// sweep would give it, in the same place. The storage is a working block of
// the pool: a fresh one would be faulted in page by page on every run.
struct SampleGrid {
    HeapBlock block;
    float* data = nullptr;
    size_t size = 0;

    template <class Fn>  // fn(x, y) -> float
    bool fill(int w, int h, int step, Fn&& fn) {
        if (w < 3 || h < 3) return false;
        const int cols = (w - 2 + step - 1) / step;
        const int rows = (h - 2 + step - 1) / step;
        size = size_t(cols) * size_t(rows);
        block = HeapBlock(size * sizeof(float));
        data = block.as<float>();
        if (!data) return false;
        float* out = data;
        MP_MT_ForRowBands(0, rows, [&, out](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const int y = 1 + r * step;
                float* o = out + size_t(r) * size_t(cols);
                for (int x = 1, c = 0; x < w - 1; x += step, ++c) o[c] = fn(x, y);
            }
        });
        return true;
    }
};

// The k-th smallest of n values (k < n), counted in bands on the task pool
// with the two 16-bit passes of kthSmallest; the same value as the serial
// count (an order statistic does not depend on how it is found).
float kthSmallestParallel(float* v, size_t n, size_t k) {
    const int bands = std::max(1, MP_UI_GetThreadCount());
    if (n < (size_t(1) << 16) || bands == 1) {
        std::vector<float> copy(v, v + n);
        return kthSmallest(copy, k);
    }
    constexpr size_t kBins = 65536;
    std::vector<uint32_t> counts(size_t(bands) * kBins);
    std::vector<uint32_t> worst(size_t(bands), 0u);
    const auto bandRange = [&](int b, size_t& first, size_t& last) {
        first = n * size_t(b) / size_t(bands);
        last = n * size_t(b + 1) / size_t(bands);
    };
    MP_MT_ForRowBands(0, bands, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            uint32_t* count = counts.data() + size_t(b) * kBins;
            std::fill(count, count + kBins, 0u);
            size_t first, last;
            bandRange(b, first, last);
            uint32_t top = 0;
            for (size_t i = first; i < last; ++i) {
                uint32_t bits;
                std::memcpy(&bits, v + i, sizeof bits);
                top = std::max(top, bits);
                ++count[bits >> 16];
            }
            worst[size_t(b)] = top;
        }
    });
    // A stop skips the bands not started yet: their counts stay empty and
    // the value would be made of nothing. The run ends anyway; any number
    // serves it, none may be looked for beyond the counts.
    if (MP_UI_GetAbort()) return 0.0f;
    if (*std::max_element(worst.begin(), worst.end()) > 0x7f800000u) {
        std::nth_element(v, v + std::ptrdiff_t(k), v + n);
        return v[k];
    }
    const auto binTotal = [&](uint32_t bin) {
        size_t total = 0;
        for (int b = 0; b < bands; ++b) total += counts[size_t(b) * kBins + bin];
        return total;
    };
    uint32_t high = 0;
    size_t before = 0;
    for (size_t c = binTotal(high); before + c <= k && high + 1 < kBins; c = binTotal(high)) {
        before += c;
        ++high;
    }
    const size_t rank = k - before;
    MP_MT_ForRowBands(0, bands, [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            uint32_t* count = counts.data() + size_t(b) * kBins;
            std::fill(count, count + kBins, 0u);
            size_t first, last;
            bandRange(b, first, last);
            for (size_t i = first; i < last; ++i) {
                uint32_t bits;
                std::memcpy(&bits, v + i, sizeof bits);
                if ((bits >> 16) == high) ++count[bits & 0xffffu];
            }
        }
    });
    if (MP_UI_GetAbort()) return 0.0f;
    uint32_t low = 0;
    before = 0;
    for (size_t c = binTotal(low); before + c <= rank && low + 1 < kBins; c = binTotal(low)) {
        before += c;
        ++low;
    }
    const uint32_t bits = (high << 16) | low;
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

}  // namespace

namespace kf_sharpen {

float sqrtBound(float t) {
    float b = t * t;
    while (std::sqrt(b) < t) b = std::nextafter(b, std::numeric_limits<float>::infinity());
    while (b > 0.0f && std::sqrt(std::nextafter(b, 0.0f)) >= t) b = std::nextafter(b, 0.0f);
    return b;
}

// Robust noise sigma of a plane: median absolute response of the 3x3
// mask [1 -2 1; -2 4 -2; 1 -2 1] (norm 6) over a grid of samples; edges
// and texture are a minority and do not move the median.
float estimateNoise(const float* l, int w, int h) {
    if (w < 3 || h < 3) return 0.0f;
    const size_t pixels = size_t(w) * size_t(h);
    const int step = std::max(1, int(std::sqrt(double(pixels) / 2.5e5)));
    SampleGrid r;
    const bool filled = r.fill(w, h, step, [l, w](int x, int y) {
        const float* a = l + size_t(y - 1) * size_t(w);
        const float* b = a + w;
        const float* c = b + w;
        const float v = (a[x - 1] + a[x + 1] + c[x - 1] + c[x + 1]) - 2.0f * (a[x] + c[x] + b[x - 1] + b[x + 1]) +
                        4.0f * b[x];
        return std::fabs(v);
    });
    if (!filled || r.size == 0) return 0.0f;
    return kthSmallestParallel(r.data, r.size, r.size / 2) / (0.6745f * 6.0f);
}

float blurEstimate(const float* lumPlane, int width, int height, float psf) {
    if (!lumPlane || width < 8 || height < 8) return kNoEdgeFound;
    const size_t pixels = size_t(width) * size_t(height);
    const int reach = std::max(8, int(std::ceil(24.0f * psf)));
    const int w = width, h = height;
    auto grad = [&](int x, int y, float& gx, float& gy) {
        const float* r = lumPlane + size_t(y) * size_t(w);
        gx = 0.5f * (r[x + 1] - r[x - 1]);
        gy = 0.5f * (r[x + size_t(w)] - r[x - size_t(w)]);
    };
    // Gradient magnitudes on a sparse grid for the threshold.
    const int step = std::max(1, int(std::sqrt(double(pixels) / 250000.0)));
    SampleGrid mags;
    const bool filled = mags.fill(w, h, step, [&grad](int x, int y) {
        float gx, gy;
        grad(x, y, gx, gy);
        return std::sqrt(gx * gx + gy * gy);
    });
    if (!filled || mags.size == 0) return kNoEdgeFound;
    const size_t k = size_t(double(mags.size) * 0.98);
    const float thr = std::max(kthSmallestParallel(mags.data, mags.size, std::min(k, mags.size - 1)), 0.01f);

    // The edge widths, row bands on the task pool; joined in band order (the
    // median below depends only on the values, not on their order).
    EdgeScan scan{lumPlane, w, h, reach, sqrtBound(thr), {}};
    const int bands = std::clamp((h - 2) / 16, 1, 4 * std::max(1, MP_UI_GetThreadCount()));
    scan.widths.resize(size_t(bands));
    TaskFuncParams tmpl;
    tmpl.args = &scan;
    for (int b = 0; b < bands; ++b) {
        tmpl.jobIndex = b;
        tmpl.y0 = 1 + int(int64_t(h - 2) * b / bands);
        tmpl.y1 = 1 + int(int64_t(h - 2) * (b + 1) / bands);
        MP_MT_StartTask(edgeScanWorker, &tmpl);
    }
    MP_MT_WaitAllTasks();
    std::vector<float> widths;
    size_t total = 0;
    for (const auto& part : scan.widths) total += part.size();
    widths.reserve(total);
    for (const auto& part : scan.widths) widths.insert(widths.end(), part.begin(), part.end());
    if (widths.empty()) return kNoEdgeFound;
    // The median excess of the squared width over the sharp one; the width
    // of a Gaussian edge is sigma sqrt(2 pi).
    const float excess = kthSmallest(widths, widths.size() / 2) - kWidthOffset;
    const float sigmaBuf = std::sqrt(std::max(0.0f, excess) / 6.2831853f);
    return sigmaBuf / psf / 100.0f;
}

}  // namespace kf_sharpen

float MP_calcPSFKernel(int width, int height, const uint16_t* rgb, void* scratch, MP_Params* params) {
    const double t0 = MP_UI_GetTimeStamp();
    if (!rgb || width < 8 || height < 8) return 0.0f;
    const size_t pixels = size_t(width) * size_t(height);
    // The scratch argument has no stated size: use our own plane.
    (void)scratch;
    HeapBlock lumBlock(pixels * sizeof(float));
    float* lum = lumBlock.as<float>();
    if (!lum) return 0.0f;
    // The block's weights; the default ones when it has none.
    const bool weights = params && params->lumr + params->lumg + params->lumb > 0.0f;
    luminancePlane(rgb, lum, width, height, weights ? params->lumr : 0.3f, weights ? params->lumg : 0.5f,
                   weights ? params->lumb : 0.2f);
    if (MP_UI_GetAbort()) return 0.0f;
    // The automatic sharpening reads 0 as "nothing to sharpen"; a picture
    // without edges has nothing to sharpen either.
    const float psf = params ? previewScale(params) : 1.0f;
    const float estimate =
        std::max(0.0f, keptBlurEstimate(planeFingerprint(lum, width, height), lum, width, height, psf));
    if (MP_UI_GetVerbose() == 1)
        std::printf("%11.4f ms Create PSF Kernel - %f\n", MP_UI_GetElapsedMs(t0), double(estimate));
    return estimate;
}
