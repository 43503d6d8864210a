// Luminance sharpening and the "sub" sharpen of the tone-mapping rounds.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/simd_dispatch.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "operators/sharpen/sharpen_shared.h"

using namespace kf_sharpen;

namespace {

// Luminance sharpening: the luminance is deconvolved by a Van Cittert series
// (order 6 on a clean image, down to 4 on a noisy one) at the blur the image
// shows, the change is shrunk where the
// image is flat up to its measured noise, held within the local range
// widened by the whole of it, and added to R, G and B alike. A fixed 3x3
// sharpen can only undo a blur of about a pixel and raises the noise of
// flat areas; this one follows the image's own blur (the estimate of
// MP_calcPSFKernel) and leaves flat areas as they were.
constexpr int kSharpenOrderClean = 6;
constexpr int kSharpenOrderNoisy = 4;
// PSF width as a share of the measured blur. Without the denoised base of
// the HD family a series of order 4 at the full width rings on fine
// texture; at 0.8 with a little more gain a 1-pixel blur came out 0.25 dB
// better.
constexpr float kSharpenShare = 0.8f;
// Added change per unit of strength (strength 1 is the best restoration of
// a Gaussian blur of 1 to 2.5 pixels on photographs).
constexpr float kSharpenGain = 1.65f;
// Overshoot allowed beyond the local range, as a share of it: only gross
// ringing is stopped (a tighter limit cuts restored detail).
constexpr float kSharpenHalo = 1.0f;
// Noise variance factor of the shrinkage (see shrink below).
constexpr float kSharpenShrink = 16.0f;

struct SharpenArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const float* lum = nullptr;  // luminance
    kf_sharpen::SeriesSpec series;
    const float* meanTaps = nullptr;  // Gaussian of the local mean and variance
    int meanRadius = 1;
    float gain = 0.0f;
    float noiseVar = 0.0f;
    int reach = 1;
    bool wrap = false;
    Output out;
};

KF_SIMD_CLONES void squareRow(const float* __restrict l, float* __restrict q, int n) {
    for (int i = 0; i < n; ++i) q[i] = l[i] * l[i];
}

// Rolling separable Gaussian of columns x0 .. x1 - 1 of a plane given row
// by row: the horizontal blurs of the last 2 r + 1 rows in a ring, the
// vertical blur of a row formed from them with rows clamped to the image (as
// MP_SharpenGaussPlane forms every value; wrapped rows need x0 = 0, x1 = w).
class RollingGauss {
public:
    // Rows first .. of the plane (w x h) will be asked for, in increasing order.
    void start(int w, int h, int x0, int x1, const float* taps, int r, bool wrap, int first) {
        w_ = w;
        h_ = h;
        x0_ = x0;
        n_ = size_t(x1 - x0);
        taps_ = taps;
        r_ = r;
        wrap_ = wrap;
        slots_ = size_t(2 * r + 1);
        next_ = std::max(0, first - r);
        const size_t need = size_t(w) + (slots_ + 1) * n_ + 2 * size_t(r);
        if (block_.size() < need) block_.resize(need);
        src_ = block_.data();
        line_ = src_ + size_t(w);
        ring_ = line_ + n_ + 2 * size_t(r);
    }
    // Vertical blur of row y into out (x1 - x0 values); source(yy, row, a,
    // b) returns row yy of the plane with columns a .. b - 1 valid (it may
    // write them into row, w values).
    template <typename Source>
    void row(int y, Source&& source, float* out) {
        const int last = h_ - 1, r = r_, n = int(n_);
        // Columns of the padded line: x0 - r .. x1 + r - 1, beyond the image
        // the edge rule's column.
        const int base = x0_ - r, ia = std::max(base, 0), ib = std::min(x0_ + n + r, w_);
        for (const int want = std::min(y + r, last); next_ <= want; ++next_) {
            const float* s = source(next_, src_, wrap_ ? 0 : ia, wrap_ ? w_ : ib);
            std::copy(s + ia, s + ib, line_ + (ia - base));
            for (int i = base; i < ia; ++i) line_[i - base] = s[wrap_ ? wrapIndex(i, w_) : 0];
            for (int i = ib; i < x0_ + n + r; ++i) line_[i - base] = s[wrap_ ? wrapIndex(i, w_) : w_ - 1];
            gaussRowLine(line_, slot(next_), n, taps_, r);
        }
        const float* rows[2 * kMaxGaussRadius + 1];
        for (int j = -r; j <= r; ++j) rows[j + r] = slot(std::clamp(y + j, 0, last));
        gaussColumn(rows, out, n, taps_, r);
    }

private:
    static int wrapIndex(int i, int n) {
        i %= n;
        return i < 0 ? i + n : i;
    }
    float* slot(int y) { return ring_ + (size_t(y) % slots_) * n_; }
    std::vector<float> block_;
    size_t n_ = 0, slots_ = 1;
    int w_ = 0, h_ = 0, x0_ = 0, r_ = 0, next_ = 0;
    bool wrap_ = false;
    const float* taps_ = nullptr;
    float *src_ = nullptr, *line_ = nullptr, *ring_ = nullptr;
};

// Rolling window range of columns x0 .. x1 - 1 of a plane: the row windows
// of the last 2 r + 1 rows in a ring, combined per output row as
// WindowRange::row does.
class RollingRange {
public:
    void start(const float* p, int w, int h, int x0, int x1, int r, bool wrap, int first) {
        p_ = p;
        w_ = w;
        h_ = h;
        x0_ = x0;
        x1_ = x1;
        n_ = size_t(x1 - x0);
        r_ = r;
        wrap_ = wrap;
        slots_ = size_t(2 * r + 1);
        next_ = std::max(0, first - r);
        if (lo_.size() < slots_ * n_) {
            lo_.resize(slots_ * n_);
            hi_.resize(slots_ * n_);
        }
    }
    void row(int y, float* mn, float* mx) {
        const int last = h_ - 1;
        for (const int want = std::min(y + r_, last); next_ <= want; ++next_)
            WindowRange::rowWindows(p_ + size_t(next_) * size_t(w_), w_, x0_, x1_, r_, wrap_, lo(next_), hi(next_));
        std::copy(lo(y), lo(y) + n_, mn);
        std::copy(hi(y), hi(y) + n_, mx);
        for (int dy = -r_; dy <= r_; ++dy) {
            if (dy == 0) continue;
            const int yy = std::clamp(y + dy, 0, last);
            minMaxInto(mn, mx, lo(yy), hi(yy), int(n_));
        }
    }

private:
    float* lo(int y) { return lo_.data() + (size_t(y) % slots_) * n_; }
    float* hi(int y) { return hi_.data() + (size_t(y) % slots_) * n_; }
    const float* p_ = nullptr;
    std::vector<float> lo_, hi_;
    size_t n_ = 0, slots_ = 1;
    int w_ = 0, h_ = 0, x0_ = 0, x1_ = 0, r_ = 0, next_ = 0;
    bool wrap_ = false;
};

// Per pixel: the change f gain D, f = s / (s + k n^2) with s the local
// variance above the noise variance n^2 (nothing to restore where the image
// is flat up to its noise); the result held within the range over the blur's
// reach widened by half of it; mixed in by the gradation of the luminance
// and added to R, G and B. changeRow forms the added change of n pixels
// with the same operations in the same order as one pixel would (the
// compiler widens the loop; no clone contracts to fused multiply-adds), so
// the vector lanes give the scalar result bit for bit.
// Without trapping math the selects may run on every lane (the program never
// reads the floating-point exception flags; the values are the same).
KF_SIMD_CLONES __attribute__((optimize("O3", "no-trapping-math"))) void changeRow(const float* __restrict lum, const float* __restrict meanSq,
                              const float* __restrict mean, const float* __restrict detail,
                              const float* __restrict mnRow, const float* __restrict mxRow, int n, float gain,
                              float noiseVar, const float* __restrict table, int32_t* __restrict index,
                              float* __restrict dl) {
    const float shrink = kSharpenShrink * noiseVar;
    // std::max, std::clamp and gradIndex spelt out as selects (branches and
    // reference results keep the loop from widening); the same comparisons.
    for (int x = 0; x < n; ++x) {
        const float l0 = lum[x];
        const float var = meanSq[x] - mean[x] * mean[x];
        const float d = var - noiseVar;
        const float s = d < 0.0f ? 0.0f : d;
        const float f = s / (s + shrink + 1e-20f);
        const float mn = mnRow[x], mx = mxRow[x];
        const float widen = kSharpenHalo * (mx - mn);
        const float v = l0 + gain * f * detail[x], lo = mn - widen, hi = mx + widen;
        const float l1 = v < lo ? lo : (hi < v ? hi : v);
        const float g = l0 * 65535.0f;
        index[x] = int32_t(g > 0.0f ? (g < 65535.0f ? g : 65535.0f) : 0.0f);
        dl[x] = l1 - l0;
    }
    // The table lookup: a gather, kept scalar.
    for (int x = 0; x < n; ++x) dl[x] = table[index[x]] * dl[x];
}

// Fast output of n samples: the source plus the change of its pixel (dl3,
// one per sample), rounded and held to the sample range (Output::write's rule
// without blend, opacity or geometry). Written on vector types: the selects
// and conversions would keep the compiler's vectoriser out, and each lane
// does exactly what the scalar tail does.
KF_SIMD_CLONES void addChangeRow(const uint16_t* __restrict c, const float* __restrict dl3, int n,
                                 uint16_t* __restrict out) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        U16x8 cv;
        F32x8 d;
        std::memcpy(&cv, c + i, sizeof cv);
        std::memcpy(&d, dl3 + i, sizeof d);
        const F32x8 x = (__builtin_convertvector(cv, F32x8) * MP_SAMPLE_TO_FLOAT + d) * 65535.0f + 0.5f;
        const U16x8 o = floorToSample(x);
        std::memcpy(out + i, &o, sizeof o);
    }
    for (; i < n; ++i) {
        float x = (float(c[i]) * MP_SAMPLE_TO_FLOAT + dl3[i]) * 65535.0f + 0.5f;
        // floor() is a call on the baseline: held to -1 .. 65536 first (NaN
        // to -1, as it gives 0 either way), where truncating and stepping
        // down below a negative fraction is the floor exactly.
        x = x > -1.0f ? x : -1.0f;
        x = x < 65536.0f ? x : 65536.0f;
        const float t0 = float(int32_t(x));
        const float r = t0 > x ? t0 - 1.0f : t0;
        out[i] = uint16_t(int32_t(r > 0.0f ? (r < 65535.0f ? r : 65535.0f) : 0.0f));
    }
}

// One band of the sharpen: the series hands over its change row by row, and
// each row is finished at once from the rolling local mean, mean of squares
// and window range of the luminance, so no plane besides the luminance is
// written.
struct SharpenBand {
    const SharpenArgs* a = nullptr;
    RollingGauss mean, meanSq;
    RollingRange range;
    std::vector<float> rows;  // mean, mean of squares, window min and max, change, change per sample
    std::vector<int32_t> index;
};

void sharpenRow(void* ctx, int y, int x0, int x1, const float* detail) {
    SharpenBand& b = *static_cast<SharpenBand*>(ctx);
    const SharpenArgs& a = *b.a;
    const int w = a.width, cw = x1 - x0;
    const size_t n = size_t(cw);
    float* mean = b.rows.data();
    float* meanSq = mean + n;
    float* mnRow = meanSq + n;
    float* mxRow = mnRow + n;
    float* dl = mxRow + n;
    float* dl3 = dl + n;
    const float* lum = a.lum;
    b.mean.row(y, [lum, w](int yy, float*, int, int) { return lum + size_t(yy) * size_t(w); }, mean);
    b.meanSq.row(
        y,
        [lum, w](int yy, float* q, int ca, int cb) {
            squareRow(lum + size_t(yy) * size_t(w) + size_t(ca), q + ca, cb - ca);
            return static_cast<const float*>(q);
        },
        meanSq);
    b.range.row(y, mnRow, mxRow);
    const size_t i0 = size_t(y) * size_t(w) + size_t(x0);
    changeRow(lum + i0, meanSq, mean, detail, mnRow, mxRow, cw, a.gain, a.noiseVar, MP_GradationTable,
              b.index.data(), dl);
    if (!a.out.full) {
        for (size_t x = 0; x < n; ++x) dl3[3 * x] = dl3[3 * x + 1] = dl3[3 * x + 2] = dl[x];
        addChangeRow(a.source + 3 * i0, dl3, 3 * cw, a.dest + 3 * i0);
        return;
    }
    for (int x = x0; x < x1; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        const float d = dl[x - x0];
        const uint16_t* c = a.source + 3 * i;
        a.out.write(x, y, c, float(c[0]) * MP_SAMPLE_TO_FLOAT + d, float(c[1]) * MP_SAMPLE_TO_FLOAT + d,
                    float(c[2]) * MP_SAMPLE_TO_FLOAT + d, a.dest + 3 * i);
    }
}

// A block of the series (a strip of columns of a band; whole rows when
// they wrap), walked top to bottom.
void sharpenWorker(TaskFuncParams job) {
    const SharpenArgs& a = *static_cast<const SharpenArgs*>(job.args);
    if (job.y1 <= job.y0 || job.x1 <= job.x0 || a.width <= 0) return;
    thread_local SharpenBand b;
    b.a = &a;
    const int x0 = job.x0, x1 = job.x1;
    const size_t n = size_t(x1 - x0);
    if (b.rows.size() < 8 * n) b.rows.resize(8 * n);
    if (b.index.size() < n) b.index.resize(n);
    b.mean.start(a.width, a.height, x0, x1, a.meanTaps, a.meanRadius, a.wrap, job.y0);
    b.meanSq.start(a.width, a.height, x0, x1, a.meanTaps, a.meanRadius, a.wrap, job.y0);
    b.range.start(a.lum, a.width, a.height, x0, x1, a.reach, a.wrap, job.y0);
    vanCittertBand(a.series, job.y0, job.y1, x0, x1, nullptr, sharpenRow, &b);
}

struct SubArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* result = nullptr;
    const MP_Params* params = nullptr;
    float w = 0.0f, v = 0.0f;
    int32_t wr = 0, wg = 0, wb = 0;
    bool wrap = false;
    bool geometry = false;
};

// The sharpening twin of the sub average: the 3x3 window (normal mode: rows
// clamped, outer columns only inside; panorama: columns wrap, outer rows only
// inside), k = w v (1 - |Lc - Lm| / 65535) (strong edges get less), r = c + k
// (c - mean), clamped (sharpening can leave the range).
void subWorker(TaskFuncParams job) {
    const SubArgs& a = *static_cast<const SubArgs*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            int32_t s[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                int yy = y + dy;
                if (a.wrap) {
                    if (yy < 0 || yy >= h) continue;
                } else {
                    yy = std::clamp(yy, 0, h - 1);
                }
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    if (a.wrap) {
                        xx = edgeCol(xx, w, true);
                    } else if (xx < 0 || xx >= w) {
                        continue;
                    }
                    const uint16_t* p = a.source + (size_t(yy) * size_t(w) + size_t(xx)) * 3;
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                    ++n;
                }
            }
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            const uint16_t* c = a.source + i;
            const int32_t lc = (a.wr * c[0] + a.wg * c[1] + a.wb * c[2]) >> 14;
            const int32_t lm = int32_t((int64_t(a.wr) * s[0] + int64_t(a.wg) * s[1] + int64_t(a.wb) * s[2]) / n) >> 14;
            const float q = float(std::abs(lc - lm)) * MP_SAMPLE_TO_FLOAT;
            const float k = a.w * a.v * (1.0f - std::min(q, 1.0f));
            float m = 1.0f;
            if (a.geometry) m = MP_calcGeometryMethodOpacity(x, y, w, h, 2, a.params);
            for (int ch = 0; ch < 3; ++ch) {
                const float cv = float(c[ch]);
                float r = cv + k * (cv - float(s[ch]) / float(n));
                if (a.geometry) r = m <= 0.0f ? cv : (1.0f - m) * cv + m * r;
                a.result[i + ch] = MP_TruncToSample(std::floor(r + 0.5f));
            }
        }
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    // The luminance plane in the core's scratch buffer; the series, the
    // local mean and variance and the result are formed band by band from
    // it in one pass, so no other plane is needed.
    auto* lum = static_cast<float*>(MP_UI_GetBuffer(pixels * sizeof(float)));
    if (!lum) return MP_OUTOFMEMORY;
    const float psf = previewScale(params);
    const bool wrap = MP_UI_GetPanoramaMode() != 0;
    luminancePlane(source, lum, w, h, params->lumr, params->lumg, params->lumb);
    const PlaneMeasures measures = measurePlane(lum, w, h, psf, kSharpenShare, params->previewscalingfactor);
    const float noise = measures.noise, sigma = measures.sigma;
    const int order = seriesOrder(noise, kSharpenOrderClean, kSharpenOrderNoisy);
    const std::vector<float> seriesTaps = gaussTaps(sigma);
    // Local variance over the blur's scale (at least a pixel).
    const float sv = std::max(1.0f, sigma);
    const std::vector<float> meanTaps = gaussTaps(sv);
    SharpenArgs a{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = destination;
    a.lum = lum;
    a.series = seriesSpec(lum, w, h, seriesTaps, sigma, order, wrap);
    a.meanTaps = meanTaps.data();
    a.meanRadius = MP_SharpenGaussRadius(sv);
    a.gain = kSharpenGain * params->p[0][0];
    a.noiseVar = noise * noise;
    a.reach = std::clamp(int(std::lround(sigma)), 1, 8);
    a.wrap = wrap;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_calcGeometryPrepare(w, h, KF_SH_SHARPEN_GEOMETRY_ROW, params);
    fillGradation(params, KF_SH_SHARPEN_SPLINE_ROW);
    a.out.set(params, w, h, KF_SH_SHARPEN_LAYER_ROW, KF_SH_SHARPEN_GEOMETRY_ROW);
    // One band per thread: every band recomputes the rows its series
    // reaches beyond it, so fewer, taller bands waste less.
    runSeriesBlocks(a.series, sharpenWorker, tmpl);
    MP_ReportFrameProgress(h, h);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelSubSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    const int w = int(width), h = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    // The caller copies a geometry row into row 2.
    MP_calcGeometryPrepare(w, h, KF_SH_SUBSHARPEN_GEOMETRY_ROW, params);
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;
    SubArgs a{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.result = result;
    a.params = params;
    a.w = params->p[0][0];
    a.v = params->p[1][0];
    MP_LuminanceWeights14(params, &a.wr, &a.wg, &a.wb);
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    a.geometry = params->geometry_needed != 0;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(subWorker, tmpl, w, h, 8);
    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}
