/*
 * Builds a grey mask from an image's own edges and uses it to set, pixel by pixel, how strongly an
 * effect replaces the source. MP_ComposeThroughEdgeMask allocates the planes, has MP_BuildEdgeMask
 * fill them, mixes source and effect, and may draw the mask over the result. The mask workers
 * share one MP_MaskWorkerArgs and split the image by rows, so each stage has to finish before the
 * next reads its plane. Blending through a global mask is a separate path with its own argument
 * block.
 */
#include "runtime/mask_workers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "runtime/dispatcher.h"

namespace {

inline const MP_MaskWorkerArgs& argsOf(const TaskFuncParams& job) {
    return *static_cast<const MP_MaskWorkerArgs*>(job.args);
}

inline int rowBegin(const TaskFuncParams& job, int height) { return std::max(0, job.y0); }
inline int rowEnd(const TaskFuncParams& job, int height) { return std::min(height, job.y1); }

// Edge-mask constants of one pass.
struct EdgeCurve {
    float beta, gamma, d, c;
    int mode;  // +1 highlights, -1 shadows, 0 no brightness term
    explicit EdgeCurve(const MP_MaskWorkerArgs& a) {
        const float base = a.maskBase;
        // Base 0 gives beta 0.0001 and gamma 0.8, base 1 gives beta 0.000001 and gamma 0.001. The
        // small exponent lifts weak edges: without a brightness term, a flat neighbourhood ends
        // near 41 at base 0 but near 64600 at base 1.
        beta = ((1.0f - base) * 0.99f + 0.01f) * 0.0001f;
        gamma = 0.8f - 0.799f * std::sqrt(base);
        d = a.brightnessWeight;
        c = a.invertSign;
        mode = d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
    }
    // Mask value from the spread V and the centre luminance v.
    uint16_t value(float V, int v) const {
        const float x = V * (1.0f / 65535.0f) * (1.0f / 65535.0f) * (1.0f - beta) + beta;
        // Saturating conversions: mask settings from outside can make x or
        // d absurd, and the sum must not overflow.
        const int64_t D = MP_TruncToInt(std::pow(x, gamma) * 65535.0f);
        int T = 0;
        // T is 0 or has the sign of d, so the product never lowers the mask. For highlights T runs
        // from 0 at v = 32768 to 65534 at 65535, for shadows from -65534 at v = 0 to 0 at 32767.
        if (mode > 0)
            T = std::max(0, v - 32768) * 2;
        else if (mode < 0)
            T = std::min(32767, v) * 2 - 65534;
        int64_t m = D + MP_TruncToInt(float(T) * d);
        m = std::min<int64_t>(65535, m);
        if (c < 0.0f) m = 65535 - m;
        return uint16_t(std::clamp<int64_t>(m, 0, 65535));
    }
};

// Border column x: only neighbours inside the image take part; in panorama
// mode columns wrap around, rows never do.
uint16_t edgeBorderPixel(const MP_MaskWorkerArgs& a, const EdgeCurve& curve, int x, int y, bool panorama) {
    // The spread is divided by the weights really used: 16 with all nine pixels, 9 in a corner
    // without panorama (4 + 2 + 2 + 1), 12 in the top row with panorama.
    static constexpr int weight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    const int w = a.width, h = a.height;
    int vals[9], wts[9], n = 0;
    for (int j = -1; j <= 1; ++j) {
        const int yy = y + j;
        // Rows outside are left out here, whereas the inner columns of MP_MT_CalcEdgeMask repeat
        // the nearest row.
        if (yy < 0 || yy >= h) continue;
        for (int i = -1; i <= 1; ++i) {
            int xx = x + i;
            if (xx < 0 || xx >= w) {
                if (!panorama) continue;
                xx = (xx + w) % w;
            }
            vals[n] = a.luminance[size_t(yy) * size_t(w) + size_t(xx)];
            wts[n] = weight[j + 1][i + 1];
            ++n;
        }
    }
    float sum = 0.0f;
    int wsum = 0;
    for (int k = 0; k < n; ++k) sum += float(vals[k]);
    // The mean is unweighted, as in the inner columns; only the squared deviations carry the
    // weights.
    const float mu = sum / float(n);
    float V = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float e = mu - float(vals[k]);
        V += float(wts[k]) * (e * e);
        wsum += wts[k];
    }
    V = V / float(wsum);
    return curve.value(V, a.luminance[size_t(y) * size_t(w) + size_t(x)]);
}

// Global-mask blend arguments (own block: the blend runs outside operators).
struct GlobalBlendArgs {
    int width = 0;
    const uint16_t* previous = nullptr;
    uint16_t* result = nullptr;
    const uint16_t* mask = nullptr;
};

void globalBlendWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const GlobalBlendArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            // m reaches 16383, not 16384, so a full mask still lets a trace of previous through:
            // result 65535 over previous 0 gives 65531. The weights sum to 16384, so the products
            // fit into 32 bits.
            const int32_t m = a.mask[row + x] >> 2;
            const size_t i = (row + x) * 3;
            for (int c = 0; c < 3; ++c)
                a.result[i + c] = uint16_t((m * int32_t(a.result[i + c]) + (16384 - m) * int32_t(a.previous[i + c])) >> 14);
        }
    }
}

// Wrap blur: horizontal pass with wrapped columns, vertical pass with
// clamped rows, 16-bit running sums scaled by (f * (S >> 8)) >> 8.
}  // namespace

void MP_MT_CalcMaskLuminance(TaskFuncParams job) {
    const MP_MaskWorkerArgs& a = argsOf(job);
    const size_t w = size_t(a.width);
    // The copy counts only while the pre-pass flags are set. Without it and without job.params the
    // weights stay 0 and the plane becomes black.
    const bool usePrepass = a.prepass && MP_UI_GetPrePassFlags() > 0;
    int32_t wr = 0, wg = 0, wb = 0;
    if (!usePrepass && job.params) MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
    for (int y = rowBegin(job, a.height); y < rowEnd(job, a.height); ++y) {
        const size_t row = size_t(y) * w;
        const uint16_t* s = a.source + row * 3;
        uint16_t* out = a.luminance + row;
        if (usePrepass) {
            const uint16_t* p = a.prepass + row * 3;
            for (size_t x = 0; x < w; ++x)
                out[x] = uint16_t((int64_t(p[3 * x]) * s[3 * x] + int64_t(p[3 * x + 1]) * s[3 * x + 1] +
                                   int64_t(p[3 * x + 2]) * s[3 * x + 2]) >> 15);
        } else {
            for (size_t x = 0; x < w; ++x)
                out[x] = uint16_t((wr * int32_t(s[3 * x]) + wg * int32_t(s[3 * x + 1]) + wb * int32_t(s[3 * x + 2])) >> 14);
        }
    }
}

void MP_MT_CalcEdgeMask(TaskFuncParams job) {
    const MP_MaskWorkerArgs& a = argsOf(job);
    const int w = a.width, h = a.height;
    if (w <= 0 || h <= 0) return;
    const EdgeCurve curve(a);
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const uint16_t* lum = a.luminance;
    // Each row also reads the luminance rows above and below, which can belong to another job's
    // band, so the whole luminance plane must be finished first.
    for (int y = rowBegin(job, h); y < rowEnd(job, h); ++y) {
        // Inner columns: rows clamped, fixed weights 1 2 1 / 2 4 2 / 1 2 1.
        const uint16_t* up = lum + size_t(std::max(0, y - 1)) * size_t(w);
        const uint16_t* mid = lum + size_t(y) * size_t(w);
        const uint16_t* dn = lum + size_t(std::min(h - 1, y + 1)) * size_t(w);
        uint16_t* out = a.mask + size_t(y) * size_t(w);
        for (int x = 1; x < w - 1; ++x) {
            const float v0 = up[x - 1], v1 = up[x], v2 = up[x + 1];
            const float v3 = mid[x - 1], v4 = mid[x], v5 = mid[x + 1];
            const float v6 = dn[x - 1], v7 = dn[x], v8 = dn[x + 1];
            const float mu = (v0 + v1 + v2 + v3 + v4 + v5 + v6 + v7 + v8) * 0.11111111f;
            const float e0 = mu - v0, e1 = mu - v1, e2 = mu - v2, e3 = mu - v3, e4 = mu - v4, e5 = mu - v5,
                        e6 = mu - v6, e7 = mu - v7, e8 = mu - v8;
            // 0.0625 is 1/16, the sum of the weights. A single pixel of 9000 among zeros has the
            // mean 1000 and V = (4 * 8000^2 + 12 * 1000^2) / 16 = 16750000.
            const float V = (e0 * e0 + 2.0f * (e1 * e1) + e2 * e2 + 2.0f * (e3 * e3) + 4.0f * (e4 * e4) +
                             2.0f * (e5 * e5) + e6 * e6 + 2.0f * (e7 * e7) + e8 * e8) *
                            0.0625f;
            out[x] = curve.value(V, mid[x]);
        }
        out[0] = edgeBorderPixel(a, curve, 0, y, panorama);
        if (w > 1) out[w - 1] = edgeBorderPixel(a, curve, w - 1, y, panorama);
    }
}

void MP_MT_CalcMaskMinMax(TaskFuncParams job) {
    const MP_MaskWorkerArgs& a = argsOf(job);
    int mn = 65535, mx = 0;
    const size_t w = size_t(a.width);
    for (int y = rowBegin(job, a.height); y < rowEnd(job, a.height); ++y) {
        const uint16_t* row = a.mask + size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const int v = row[x];
            // Zeros do not count, so the smallest non-zero value becomes the lower end of the
            // stretch, and the zeros are clamped to 0 there.
            if (v == 0) continue;
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
    }
    if (a.minValues) a.minValues[job.jobIndex] = mn;
    if (a.maxValues) a.maxValues[job.jobIndex] = mx;
}

void MP_MT_InvertMask(TaskFuncParams job) {
    const MP_MaskWorkerArgs& a = argsOf(job);
    const size_t w = size_t(a.width);
    for (int y = rowBegin(job, a.height); y < rowEnd(job, a.height); ++y) {
        uint16_t* row = a.mask + size_t(y) * w;
        for (size_t x = 0; x < w; ++x) row[x] = uint16_t(65535 - row[x]);
    }
}

void MP_MT_NormalizePlane(TaskFuncParams job) {
    const MP_MaskWorkerArgs& a = argsOf(job);
    // 64-bit products: an all-zero plane reports min 65535, and
    // 4 * (0 - 65535) * 16383 does not fit into 32 bits.
    const int64_t mn = a.normMin;
    // Prevents a division by zero. A mask with the same value everywhere, say 500, gets range 1
    // and becomes 0 throughout.
    const int64_t mx = a.normMax > a.normMin ? int64_t(a.normMax) : mn + 1;
    const int64_t range = mx - mn;
    const size_t w = size_t(a.width);
    for (int y = rowBegin(job, a.height); y < rowEnd(job, a.height); ++y) {
        uint16_t* row = a.mask + size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            // From 1000..5000 the value 2000 gives 1000 * 16383 / 4000 = 4095, then 16380. Results
            // are multiples of 4 and the maximum lands on 65532, unless the clamp acts.
            const int64_t v = 4 * ((int64_t(row[x]) - mn) * 16383 / range);
            row[x] = uint16_t(std::clamp<int64_t>(v, 0, 65535));
        }
    }
}

void MP_MT_BlendByMask(TaskFuncParams job) {
    const MP_MaskWorkerArgs& a = argsOf(job);
    const int w = a.width, h = a.height;
    const bool geometry = job.params && job.params->geometry_needed != 0;
    const int32_t S = a.overlayStrength;
    for (int y = rowBegin(job, h); y < rowEnd(job, h); ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            float e = 1.0f;
            if (geometry) e = MP_calcGeometryMethodOpacity(x, y, w, h, a.geometryRow, job.params);
            // Written as a negation so that NaN is skipped as well; the pixel then keeps its
            // composed value.
            if (!(e > 0.0f)) continue;
            // The luminance comes from its own plane, not from the image being changed. A table
            // value of 1 under a full mask gives G = 65531.
            const int64_t G = (int64_t(MP_TruncToInt(MP_GradationTable[a.luminance[i]] * 16383.0f)) * a.mask[i]) >> 14;
            uint16_t* px = a.image + i * 3;
            for (int c = 0; c < 3; ++c) {
                const int64_t before = px[c];
                const int64_t after = (before * (16384 - S) + S * G) >> 14;
                const float fb = float(before) * (1.0f / 65535.0f);
                const float fa = float(after) * (1.0f / 65535.0f);
                px[c] = MP_TruncToSample(((1.0f - e) * fb + e * fa) * 65535.0f);
            }
        }
    }
}

void MP_MT_BlendWithGlobalMask(int width, int height, const uint16_t* previous, uint16_t* result,
                               const uint16_t* mask) {
    if (!previous || !result || !mask || width <= 0 || height <= 0) return;
    // One block serves all calls, so two calls must not overlap.
    static GlobalBlendArgs args;
    args.width = width;
    args.previous = previous;
    args.result = result;
    args.mask = mask;
    TaskFuncParams tmpl;
    tmpl.args = &args;
    MP_MT_RunRowBands(globalBlendWorker, tmpl, height);
}


// ---- compose through the edge mask ----

namespace {

constexpr int kMaxStatJobs = MP_MaskWorkerArgs::kStatJobs;

struct ComposeArgs {
    int width = 0;
    const uint16_t* source = nullptr;
    const uint16_t* effect = nullptr;
    const uint16_t* mask = nullptr;
    uint16_t* dest = nullptr;
    // 256 is a factor of 1: a full mask makes e 16383, just under the 16384 that the last shift
    // treats as 1. A strength of 1 gives 448 and e = 28671, about 1.75.
    int32_t boost = 256;  // trunc((1 + 0.75 s) * 256)
};

// Per pixel: e = (boost * m) >> 10, out = source + ((effect - source) * e) >> 14,
// clamped. Reads each pixel before writing it, so dest may be the source.
void composeWorker(TaskFuncParams job) {
    const ComposeArgs& a = *static_cast<const ComposeArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            // 64-bit products: a strength of 255 already makes the boost
            // 49216, and 49216 * 65535 does not fit into 32 bits.
            const int64_t e = (int64_t(a.boost) * int64_t(a.mask[row + x])) >> 10;
            const size_t i = (row + x) * 3;
            for (int c = 0; c < 3; ++c) {
                const int64_t s = a.source[i + c];
                const int64_t d = a.effect[i + c];
                // With e above 16384 the result goes past the effect, hence the clamp: source
                // 60000, effect 64000 and e = 28671 give 66999, stored as 65535.
                a.dest[i + c] = uint16_t(std::clamp<int64_t>(s + (((d - s) * e) >> 14), 0, 65535));
            }
        }
    }
}

// Minimum and maximum of the non-zero mask values over up to 32 row slices,
// then the stretch of the mask to 0..65535.
void normaliseMask(MP_MaskWorkerArgs& m, int height) {
    const int jobs = std::clamp(MP_UI_GetThreadCount(), 1, kMaxStatJobs);
    TaskFuncParams tmpl;
    tmpl.args = &m;
    // Marks the slices that really ran. A skipped job's entries are not written in this pass, and
    // a leftover minimum would spoil the merge.
    bool ran[kMaxStatJobs] = {};
    int start = 0;
    for (int j = 0; j < jobs; ++j) {
        // Ten rows in four jobs split as 2, 3, 2, 3; two rows in four jobs leave jobs 0 and 2
        // without work.
        const int end = std::min(height, int(float(j + 1) * float(height) / float(jobs)));
        if (end > start) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            tmpl.jobIndex = j;
            ran[j] = true;
            MP_MT_StartTask(MP_MT_CalcMaskMinMax, &tmpl);
            start = end;
        }
    }
    MP_MT_WaitAllTasks();
    int mn = 65535, mx = 0;
    for (int j = 0; j < jobs; ++j)
        if (ran[j]) {
            mn = std::min(mn, m.minValues[j]);
            mx = std::max(mx, m.maxValues[j]);
        }
    // The stretch workers read the range through m, so it has to be stored before they start.
    m.normMin = mn;
    m.normMax = mx;
    tmpl.jobIndex = 0;
    MP_MT_RunRowBands(MP_MT_NormalizePlane, tmpl, height);
}

// Owns an uninitialised buffer, sized in 16-bit samples. A null p means a failed allocation or a
// size of 0. Copying is forbidden because both copies would free the same memory.
struct Plane16 {
    uint16_t* p = nullptr;
    explicit Plane16(size_t samples) : p(samples ? static_cast<uint16_t*>(std::malloc(samples * 2)) : nullptr) {}
    ~Plane16() { std::free(p); }
    Plane16(const Plane16&) = delete;
    Plane16& operator=(const Plane16&) = delete;
};

}  // namespace

void MP_BuildEdgeMask(MP_MaskWorkerArgs& m, int width, int height, const uint16_t* source, uint16_t* image,
                      uint16_t* luminance, uint16_t* mask, const uint16_t* prepass, MP_Params* params,
                      int geometryRow) {
    const int w = width, h = height;
    const float r = params->p[3][0] * 50.0f * params->previewscalingfactor;
    const float c4 = params->p[4][0] - 0.5f;
    // Signed square of the distance from the middle: a setting of 0.5 gives 0, 1 gives 1, 0.25
    // gives -0.25.
    const float d = (c4 > 0.0f ? 1.0f : (c4 < 0.0f ? -1.0f : 0.0f)) * ((2.0f * std::fabs(c4)) * (2.0f * std::fabs(c4)));
    const float inv = params->p[5][0] + 0.4f;
    // Inverts from a setting of about 0.6 upwards, or about -1.4 downwards.
    const bool invert = inv >= 1.0f || inv <= -1.0f;  // trunc(p[5][0] + 0.4) != 0 (NaN: no)

    // Clears whatever an earlier run left, including overlayStrength, so a caller that wants the
    // overlay sets it after this call.
    m = MP_MaskWorkerArgs{};
    m.width = w;
    m.height = h;
    m.source = source;
    m.image = image;
    m.luminance = luminance;
    m.mask = mask;
    m.prepass = prepass;
    m.invertSign = 1.0f;
    m.maskBase = params->p[2][0];
    m.brightnessWeight = d;
    m.geometryRow = geometryRow;
    // These point into m itself: a copy of the struct would still refer to the original's arrays,
    // and m must outlive the tasks.
    m.minValues = m.minStore;
    m.maxValues = m.maxStore;

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &m;
    MP_MT_RunRowBands(MP_MT_CalcMaskLuminance, tmpl, h);
    MP_MT_RunRowBands(MP_MT_CalcEdgeMask, tmpl, h);
    normaliseMask(m, h);
    // A radius below 1 skips the blur, exactly 1 blurs once, anything larger twice. The blur works
    // in place on the mask.
    if (r >= 1.0f) {
        const int iterations = r > 1.0f ? 2 : 1;
        if (MP_UI_GetPanoramaMode() != 0)
            // The mask is unsigned and a panorama wraps only left to right.
            MP_MT_BoxBlurGrey16WrapH(MP_TruncToInt(r), iterations, w, h, mask, mask);
        else
            MP_MT_BoxBlurGrey16(MP_TruncToInt(r), iterations, w, h, mask, mask, 0, 2);
    }
    // Blurring can pull the extremes towards each other, so the range is measured and stretched
    // again.
    normaliseMask(m, h);
    // Inverts last, because the measuring step ignores zeros: a stretched 65532 becomes 3, and 0
    // becomes 65535.
    if (invert) MP_MT_RunRowBands(MP_MT_InvertMask, tmpl, h);
}

int MP_MaskDisplayAmount(const MP_Params* params) {
    const float showAmount = params->p[6][0] * 16384.0f;
    return showAmount > 0.0f ? int(std::min(showAmount, 16384.0f)) : 0;
}

int MP_ComposeThroughEdgeMask(int width, int height, const uint16_t* source, const uint16_t* effect, uint16_t* dest,
                              MP_Params* params, int bytesPerPixelIn, int bytesPerPixelOut, int geometryRow) {
    const int w = width, h = height;
    const size_t pixels = size_t(w) * size_t(h);
    const float s = params->p[0][0];
    const int display = MP_MaskDisplayAmount(params);

    Plane16 lum(pixels), mask(pixels);
    if (!lum.p || !mask.p) return MP_OUTOFMEMORY;
    // The blurred-base copy only refines the luminance: without it the
    // plain weights are used.
    Plane16 prepass(MP_UI_GetPrePassFlags() > 0 ? pixels * 3 : 0);
    if (prepass.p) MP_calcBlurredBase(s, source, prepass.p, w, h, bytesPerPixelIn, bytesPerPixelOut);

    MP_MaskWorkerArgs m;
    // Must run before the compose: dest may be the source, and the mask has to come from the
    // unchanged pixels.
    MP_BuildEdgeMask(m, w, h, source, dest, lum.p, mask.p, prepass.p, params, geometryRow);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &m;

    ComposeArgs compose;
    compose.width = w;
    compose.source = source;
    compose.effect = effect;
    compose.mask = mask.p;
    compose.dest = dest;
    // Clamped so that boost * 65535 * 65535 stays inside 64 bits.
    compose.boost = MP_TruncToRange((1.0f + 0.75f * s) * 256.0f, -(1 << 24), 1 << 24);
    TaskFuncParams ctmpl;
    ctmpl.params = params;
    ctmpl.args = &compose;
    MP_RunBlockPass(composeWorker, ctmpl, w, h, 0);

    // Drawn after the compose, which would otherwise overwrite it.
    if (display > 2) {
        m.overlayStrength = display;
        MP_MT_RunRowBands(MP_MT_BlendByMask, tmpl, h);
    }
    return MP_SUCCESS;
}
