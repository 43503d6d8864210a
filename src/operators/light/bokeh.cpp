// Bokeh blur and bokeh light: on a reduced copy of the image every pixel
// becomes the mean of its surroundings weighted by a turned shape texture
// scaled to the bokeh size and by a highlight curve, so that bright pixels
// spread into copies of the shape; the result is brought back to full size
// and laid over the source (bokeh light adds it as light).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/fft.h"
#include "core/image_ops.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "operators/common/heap_block.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"
#include "operators/light/texture_frame.h"
#include "runtime/blend.h"

namespace kf::light {

namespace {

constexpr int kLayerRowBokeh = 6;
constexpr int kGeometryRowBokeh = 7;

// A run of equal shape weight in one disc row: columns [from, to).
struct DiscSegment {
    int row, from, to, weight;
};

struct BokehArgs : MP_EffectArgs {
    int tw = 0, th = 0;
    float z = 0.0f;                 // bokeh size factor
    const uint8_t* plane = nullptr;  // tw x th weights, then left and right extents per row
    float* samples = nullptr;        // R, G, B (0..65535) and highlight weight per reduced pixel
    // Row sums of the samples: per reduced row, sizex + 1 entries of four
    // running sums (weight, weight times R, G and B), the first zero.
    double* rowSums = nullptr;
    // Per texel of the plane: the first column after it in its row with
    // another weight (tw at the end), so a disc row walks runs of equal
    // weight instead of single columns.
    const uint8_t* runEnd = nullptr;
    // The walk of a whole disc at the size without a geometry mask (wholeD),
    // shared by every pixel whose disc lies inside the image.
    int wholeD = -1;
    const DiscSegment* segments = nullptr;
    int segmentCount = 0;
    // Index of the whole disc's first segment of every row (wholeD + 1
    // entries), so a disc cut off at the top or bottom takes its rows' runs.
    const int* segmentRows = nullptr;
    // Pixels whose disc is cut off at the left or right border, already
    // summed column by column (null when that pass did not run).
    bool sidesDone = false;
    int jobs = 1;
    bool geometry = false;
    // Pixels the transform pass has written (null when it did not run).
    const uint8_t* done = nullptr;
    // Final pass.
    int rw = 0, rh = 0;  // reduced size
    float saturation = 0.0f;
    float light = 0.0f;  // light mix strength k (bokeh light), 0 for the blur
    bool lightMix = false;
    int lumw[3] = {0, 0, 0};
    // Taps of the reduced result for every full-size column and row (null
    // when they could not be had: the final pass then finds them per pixel).
    const mp_sampler_detail::Taps* tapsX = nullptr;
    const mp_sampler_detail::Taps* tapsY = nullptr;
    // Per job: one row of the reduced result interpolated vertically (rw + 1
    // triples), for the final pass without a geometry mask.
    int* rowScratch = nullptr;
    size_t rowScratchPerJob = 0;
};

// Off in tests only: every disc walks by itself and every pixel is laid over
// through the general layer step, to compare with the shortcuts.
std::atomic<bool> g_shortcutsEnabled{true};

void highlightTableWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BokehArgs*>(job.args);
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) {
        const float v = float(i) * (1.0f / 65535.0f);
        MP_CurveTable[i] = std::pow(v, a.power);
        if (a.lightMix) MP_GradationTable[i] = std::pow(v, a.light * 9.0f + 1.0f);
    }
}

void sampleWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BokehArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        double* sums = a.rowSums + size_t(y) * size_t(a.sizex + 1) * 4;
        sums[0] = sums[1] = sums[2] = sums[3] = 0.0;
        for (int x = 0; x < a.sizex; ++x) {
            const size_t i = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* s = a.source + i * 3;
            const int64_t l =
                (int64_t(a.lumw[0]) * s[0] + int64_t(a.lumw[1]) * s[1] + int64_t(a.lumw[2]) * s[2]) >> 14;
            float* rec = a.samples + i * 4;
            rec[0] = float(s[0]);
            rec[1] = float(s[1]);
            rec[2] = float(s[2]);
            rec[3] = MP_CurveTable[std::clamp<int64_t>(l, 0, 65535)];
            const double w = rec[3];
            double* next = sums + size_t(x + 1) * 4;
            next[0] = sums[x * 4 + 0] + w;
            next[1] = sums[x * 4 + 1] + w * rec[0];
            next[2] = sums[x * 4 + 2] + w * rec[1];
            next[3] = sums[x * 4 + 3] + w * rec[2];
        }
    }
}

// The disc walk of one pixel: for each visible disc row i (I0 <= i < I1)
// the runs of disc columns [from, to) that share one shape weight, as
// fn(i, from, to, weight); weight 0 is left out. Disc columns step through
// the texture in 16.16 fixed point; the row's extents bound the walk.
template <typename Fn>
void walkDisc(const BokehArgs& a, int D, int J, int K, int I0, int I1, Fn fn) {
    const int tw = a.tw, th = a.th;
    const float Hx = float(tw) / float(D), Hy = float(th) / float(D);
    const int64_t M = std::max<int64_t>(1, int64_t(Hx * 65536.0f));
    const int64_t Q = (int64_t(1) << 31) / M;
    const int tJ = int(float(J) * Hx), tK = int(float(K) * Hx);
    const uint8_t* left = a.plane + size_t(tw) * size_t(th);
    const uint8_t* right = left + th;
    for (int i = I0; i < I1; ++i) {
        const int V = std::min(int(float(i) * Hy), th - 1);
        const int l = left[V], r = right[V];
        if (l >= tw) continue;
        int b0 = J, at = tJ;
        if (tJ < l) {
            b0 = J + int(((int64_t(l) - tJ) * Q) >> 15);
            at = int(float(b0) * Hx);
        }
        const int b1 = r < tK ? K - int(((int64_t(tK) - r) * Q) >> 15) : K;
        const uint8_t* wrow = a.plane + size_t(V) * size_t(tw);
        const uint8_t* runs = a.runEnd + size_t(V) * size_t(tw);
        const int64_t base = int64_t(at) * 65536;
        // Texture column of disc column bx: (base + (bx - b0) * M) >> 16; a
        // run of equal weight ends at the first bx whose column reaches the
        // run's end.
        for (int bx = b0; bx < b1;) {
            const int64_t tx = (base + int64_t(bx - b0) * M) >> 16;
            if (tx >= tw) break;
            const int64_t past = (int64_t(runs[tx]) * 65536 - base + M - 1) / M;
            const int end = int(std::min<int64_t>(b1, std::max<int64_t>(int64_t(b0) + past, int64_t(bx) + 1)));
            if (wrow[tx] != 0) fn(i, bx, end, wrow[tx]);
            bx = end;
        }
    }
}

// The four sums of the records under one disc from its walk made in
// advance: the segments of rows I0 <= i < I1 (rowStart[i] is the index of
// row i's first segment), in the walk's order, so that the sums come out the
// same to the last bit.
struct DiscSums {
    double w = 0.0, r = 0.0, g = 0.0, b = 0.0;
};

inline void addSegments(const BokehArgs& a, const DiscSegment* seg, const int* rowStart, int I0, int I1, int x0J,
                        int y0, int J, DiscSums& s) {
    const size_t stride = size_t(a.sizex + 1) * 4;
    for (int n = rowStart[I0], end = rowStart[I1]; n < end; ++n) {
        const DiscSegment& sgm = seg[n];
        const double* sums = a.rowSums + size_t(y0 + sgm.row) * stride + size_t(x0J) * 4;
        const double* s0 = sums + size_t(sgm.from - J) * 4;
        const double* s1 = sums + size_t(sgm.to - J) * 4;
        const double g = double(sgm.weight);
        s.w += g * (s1[0] - s0[0]);
        s.r += g * (s1[1] - s0[1]);
        s.g += g * (s1[2] - s0[2]);
        s.b += g * (s1[3] - s0[3]);
    }
}

// Writes the shape-weighted mean of one reduced pixel, mixed with the source
// by the geometry opacity f.
inline void writeMean(const uint16_t* c, uint16_t* out, const DiscSums& s, float f) {
    const MP_Float3 o = sourcePixel(c);
    MP_Float3 e = o;
    if (s.w > 0.0)
        e = MP_Float3{float(s.r / (65535.0 * s.w)), float(s.g / (65535.0 * s.w)), float(s.b / (65535.0 * s.w))};
    if (f < 1.0f) e = MP_Float3{(1.0f - f) * o.x + f * e.x, (1.0f - f) * o.y + f * e.y, (1.0f - f) * o.z + f * e.z};
    out[0] = MP_TruncToSample(e.x * 65535.0f);
    out[1] = MP_TruncToSample(e.y * 65535.0f);
    out[2] = MP_TruncToSample(e.z * 65535.0f);
}

// One reduced pixel: the shape-weighted mean of the sample records under
// the disc centred on it.
void gatherPixel(const BokehArgs& a, const MP_Params* params, int x, int y) {
    const int W = a.sizex, H = a.sizey, tw = a.tw;
    const uint16_t* c = a.source + (size_t(y) * size_t(W) + size_t(x)) * 3;
    uint16_t* out = a.dest + (size_t(y) * size_t(W) + size_t(x)) * 3;
    const float f = a.geometry ? MP_calcGeometryMethodOpacity(x, y, W, H, kGeometryRowBokeh, params) : 1.0f;
    const int D = MP_TruncToRange(float(tw) * f * f * a.z, 0, 1 << 20) & ~1;
    if (D < 2) {
        std::memcpy(out, c, 6);
        return;
    }
    const int x0 = x - D / 2, y0 = y - D / 2;
    const int J = std::max(0, -x0);
    const int K = x0 + D > W ? W - x0 : D;
    const int I0 = std::max(0, -y0);
    const int I1 = y0 + D > H ? H - y0 : D;
    DiscSums s;
    if (D == a.wholeD && J == 0 && K == D && a.segmentRows && g_shortcutsEnabled.load(std::memory_order_relaxed)) {
        // A disc at the common size not cut off at the sides: the walk made
        // once, its rows inside the image.
        addSegments(a, a.segments, a.segmentRows, I0, I1, x0 + J, y0, J, s);
    } else if (D == a.wholeD && J == 0 && K == D && I0 == 0 && I1 == D && a.segments) {
        int all[2] = {0, a.segmentCount};
        addSegments(a, a.segments, all - 0, 0, 1, x0, y0, 0, s);
    } else {
        // Sums of the records of row y0 + i from column x0 + from to x0 + to
        // (x0 + J is never left of the image).
        walkDisc(a, D, J, K, I0, I1, [&](int i, int from, int to, int weight) {
            const double* sums = a.rowSums + (size_t(y0 + i) * size_t(W + 1) + size_t(x0 + J)) * 4;
            const double* s0 = sums + size_t(from - J) * 4;
            const double* s1 = sums + size_t(to - J) * 4;
            const double g = double(weight);
            s.w += g * (s1[0] - s0[0]);
            s.r += g * (s1[1] - s0[1]);
            s.g += g * (s1[2] - s0[2]);
            s.b += g * (s1[3] - s0[3]);
        });
    }
    writeMean(c, out, s, f);
}

// End of job j's share of the columns (j = -1 gives 0): each job takes one
// run of whole columns, so no two jobs write into the same cache lines.
inline int jobColumnEnd(int width, int j, int jobs) {
    return j < 0 ? 0 : int(int64_t(width) * int64_t(j + 1) / int64_t(jobs));
}

// Columns whose whole-size disc is cut off at the left or right border: x
// below D / 2 or above W - D / 2.
inline bool sideColumn(int x, int W, int D) { return x < D / 2 || x > W - D / 2; }

void gatherWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BokehArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint8_t* done = a.done ? a.done + size_t(y) * size_t(a.sizex) : nullptr;
        // Interleaved columns: the walks at the left and right borders cost
        // far more than the pixels the transform pass wrote, and so are
        // shared by all jobs.
        for (int x = job.jobIndex; x < a.sizex; x += a.jobs) {
            if (done && done[x]) continue;
            if (a.sidesDone && sideColumn(x, a.sizex, a.wholeD)) continue;
            gatherPixel(a, job.params, x, y);
        }
    }
}

// ---- discs cut off at the sides ----
//
// Without a geometry mask a disc cut off at the left or right border starts
// its texture steps at the cut, so its walk depends on its column only:
// made once per column and summed for every row of it (rows cut off at the
// top or bottom take the walk's rows inside the image).

struct SideArgs {
    const BokehArgs* a = nullptr;
    int columns = 0;  // D / 2 on the left, then the right border's columns
    int left = 0;     // columns 0 .. left - 1 on the left
    int rightFrom = 0;
    std::atomic<int> next{0};
};

// A run of one disc row as offsets of its end points from the record sums
// at the disc's top left corner.
struct SideSegment {
    ptrdiff_t from, to;
    double weight;
};

void sideWorker(TaskFuncParams job) {
    const auto& t = *static_cast<const SideArgs*>(job.args);
    const BokehArgs& a = *t.a;
    const int W = a.sizex, H = a.sizey, D = a.wholeD;
    auto& next = const_cast<SideArgs&>(t).next;
    kf::operators::HeapBlock block;
    size_t capacity = 0;
    for (int n = next.fetch_add(1); n < t.columns; n = next.fetch_add(1)) {
        if (MP_UI_GetAbort()) return;
        const int x = n < t.left ? n : t.rightFrom + (n - t.left);
        const int x0 = x - D / 2;
        const int J = std::max(0, -x0);
        const int K = x0 + D > W ? W - x0 : D;
        int count = 0;
        walkDisc(a, D, J, K, 0, D, [&](int, int, int, int) { ++count; });
        const size_t bytes = size_t(count) * sizeof(SideSegment) + size_t(D + 1) * sizeof(int);
        if (bytes > capacity) {
            block = kf::operators::HeapBlock(bytes);
            capacity = block ? bytes : 0;
        }
        if (!block) {
            for (int y = 0; y < H; ++y) gatherPixel(a, job.params, x, y);
            continue;
        }
        auto* seg = block.as<SideSegment>();
        int* rowStart = reinterpret_cast<int*>(block.as<uint8_t>() + size_t(count) * sizeof(SideSegment));
        int filled = 0, row = 0;
        const ptrdiff_t stride = ptrdiff_t(W + 1) * 4;
        walkDisc(a, D, J, K, 0, D, [&](int i, int from, int to, int weight) {
            while (row <= i) rowStart[row++] = filled;
            seg[filled++] = SideSegment{ptrdiff_t(i) * stride + ptrdiff_t(from - J) * 4,
                                        ptrdiff_t(i) * stride + ptrdiff_t(to - J) * 4, double(weight)};
        });
        while (row <= D) rowStart[row++] = filled;
        for (int y = 0; y < H; ++y) {
            const int y0 = y - D / 2;
            const int I0 = std::max(0, -y0);
            const int I1 = y0 + D > H ? H - y0 : D;
            // The sums of addSegments, formed lane by lane in the same order.
            const ptrdiff_t origin = ptrdiff_t(y0) * stride + ptrdiff_t(x0 + J) * 4;
            DiscSums s;
#if defined(__SSE2__)
            __m128d wr = _mm_setzero_pd(), gb = _mm_setzero_pd();
            for (int n = rowStart[I0], end = rowStart[I1]; n < end; ++n) {
                const SideSegment& sg = seg[n];
                const double* s0 = a.rowSums + (origin + sg.from);
                const double* s1 = a.rowSums + (origin + sg.to);
                const __m128d g = _mm_set1_pd(sg.weight);
                wr = _mm_add_pd(wr, _mm_mul_pd(g, _mm_sub_pd(_mm_loadu_pd(s1), _mm_loadu_pd(s0))));
                gb = _mm_add_pd(gb, _mm_mul_pd(g, _mm_sub_pd(_mm_loadu_pd(s1 + 2), _mm_loadu_pd(s0 + 2))));
            }
            alignas(16) double lanes[4];
            _mm_store_pd(lanes, wr);
            _mm_store_pd(lanes + 2, gb);
            s.w = lanes[0];
            s.r = lanes[1];
            s.g = lanes[2];
            s.b = lanes[3];
#else
            for (int n = rowStart[I0], end = rowStart[I1]; n < end; ++n) {
                const SideSegment& sg = seg[n];
                const double* s0 = a.rowSums + (origin + sg.from);
                const double* s1 = a.rowSums + (origin + sg.to);
                s.w += sg.weight * (s1[0] - s0[0]);
                s.r += sg.weight * (s1[1] - s0[1]);
                s.g += sg.weight * (s1[2] - s0[2]);
                s.b += sg.weight * (s1[3] - s0[3]);
            }
#endif
            const size_t i = (size_t(y) * size_t(W) + size_t(x)) * 3;
            writeMean(a.source + i, a.dest + i, s, 1.0f);
        }
    }
}

// The light mix of bokeh light for one channel (e the blurred value, sv the
// source's).
inline float lightMixChannel(float e, float sv, float k) {
    // A negative k puts an infinity at 0: kept finite.
    const float G = std::min(MP_GradationTable[MP_TruncToSample(sv * 65535.0f)], 1.0e6f);
    return std::min((1.0f - k) * sv + k * (e + e * G + (1.0f - e) * sv), 1.0f);
}

// The final pass through the general layer step, pixel by pixel: with a
// geometry mask, and when the taps could not be had.
void finalPixels(const BokehArgs& a, const MP_Params* params, int y, int xBegin, int xEnd) {
    const int W = a.sizex, H = a.sizey;
    const float b = a.saturation, k = a.light;
    for (int x = xBegin; x < xEnd; ++x) {
        const size_t i = (size_t(y) * size_t(W) + size_t(x)) * 3;
        const MP_Float3 s = sourcePixel(a.source + i);
        uint16_t* out = a.dest + i;
        const float I = a.geometry ? MP_calcGeometryMethodOpacity(x, y, W, H, kGeometryRowBokeh, params) : 1.0f;
        if (I <= 0.0f) {
            MP_FinalLayerStep(s, s, 0.0f, 0, 1.0f, out);
            continue;
        }
        float j[3];
        if (a.tapsX) {
            // The taps of MP_GetPixel16Bilinear at the same positions,
            // found once per column and row.
            using namespace mp_sampler_detail;
            int v[3];
            interp3(a.effect, corners(a.tapsX[x], a.tapsY[y], a.rw), size_t(a.rw) * size_t(a.rh) * 3, v);
            j[0] = toFloat(v[0]);
            j[1] = toFloat(v[1]);
            j[2] = toFloat(v[2]);
        } else {
            MP_GetPixel16Bilinear(float(x) * float(a.rw) / float(W), float(y) * float(a.rh) / float(H), a.rw, a.rh,
                                  a.effect, j);
        }
        const float grey = (j[0] + j[1] + j[2]) * 0.3333f * b;
        const float sv[3] = {s.x, s.y, s.z};
        float e[3];
        for (int ch = 0; ch < 3; ++ch) {
            e[ch] = ((1.0f - b) * j[ch] + grey) * I + (1.0f - I) * sv[ch];
            if (a.lightMix) e[ch] = lightMixChannel(e[ch], sv[ch], k);
        }
        MP_FinalLayerStep(s, MP_Float3{e[0], e[1], e[2]}, I, a.blendtype, a.opacity, out);
    }
}

// n values clamped to 0..1 (NaN gives 0) and written as MP_FinalLayerStep
// writes them: trunc(v / MP_SAMPLE_TO_FLOAT). Four at a time with the same
// single-precision division and truncation.
void writeClampedBokeh(const float* v, int n, uint16_t* out) {
    int i = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), unit = _mm_set1_ps(MP_SAMPLE_TO_FLOAT);
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    for (; i + 8 <= n; i += 8) {
        __m128 a = _mm_loadu_ps(v + i), b = _mm_loadu_ps(v + i + 4);
        // v > 0 keeps v (NaN and v <= 0 give +0), then at most 1.
        a = _mm_min_ps(_mm_and_ps(_mm_cmpgt_ps(a, zero), a), one);
        b = _mm_min_ps(_mm_and_ps(_mm_cmpgt_ps(b, zero), b), one);
        const __m128i ia = _mm_sub_epi32(_mm_cvttps_epi32(_mm_div_ps(a, unit)), bias);
        const __m128i ib = _mm_sub_epi32(_mm_cvttps_epi32(_mm_div_ps(b, unit)), bias);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(_mm_packs_epi32(ia, ib), flip));
    }
#endif
    for (; i < n; ++i) out[i] = uint16_t((v[i] > 0.0f ? (v[i] < 1.0f ? v[i] : 1.0f) : 0.0f) / MP_SAMPLE_TO_FLOAT);
}

#if defined(__SSE2__)
// finalRowNoMask for blend type 0 at full opacity without the light mix,
// the three channels of a pixel in one vector: the reduced row interpolated
// vertically into 16-bit values biased by -32768, then along the row with
// interp3Vector's multiply-adds (the same integers as interp<14>), the
// floats formed by the same operations in the same order.
void finalRowPlainVector(const BokehArgs& a, int16_t* vert, int y, int xBegin, int xEnd, int c0, int c1) {
    using namespace mp_sampler_detail;
    const int W = a.sizex;
    const Taps ty = a.tapsY[y];
    {
        const uint16_t* r0 = a.effect + size_t(ty.i0) * size_t(a.rw) * 3;
        const uint16_t* r1 = a.effect + size_t(ty.i1) * size_t(a.rw) * 3;
        const int gy = 16384 - ty.f, fy = ty.f;
        for (int n = c0 * 3, end = (c1 + 1) * 3; n < end; ++n)
            vert[n] = int16_t(((int(r0[n]) * gy + int(r1[n]) * fy) >> 14) - 32768);
        // The fourth lane read after the last column: any value, but a set one.
        vert[(c1 + 1) * 3] = 0;
    }
    const __m128i half = _mm_set1_epi32(1 << 29);
    const __m128 inv = _mm_set1_ps(kInv65535), third = _mm_set_ss(0.3333f), bs = _mm_set_ss(a.saturation);
    const __m128 nb = _mm_set1_ps(1.0f - a.saturation);
    constexpr int kPending = 128;
    float pending[3 * kPending + 1];  // the last pixel's fourth lane lands in the spare value
    uint16_t* out = a.dest + (size_t(y) * size_t(W) + size_t(xBegin)) * 3;
    for (int x = xBegin; x < xEnd;) {
        const int count = std::min(kPending, xEnd - x);
        for (int n = 0; n < count; ++n, ++x) {
            const Taps& tx = a.tapsX[x];
            const __m128i v0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vert + tx.i0 * 3));
            const __m128i v1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(vert + tx.i1 * 3));
            const __m128i wx = _mm_set1_epi32(
                static_cast<int>((static_cast<unsigned>(tx.f) << 16) | static_cast<unsigned>(16384 - tx.f)));
            const __m128i v = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v0, v1), wx), half), 14);
            const __m128 j = _mm_mul_ps(_mm_cvtepi32_ps(v), inv);  // j0, j1, j2, -
            // grey = (j0 + j1 + j2) * 0.3333 * b, summed left to right.
            __m128 g = _mm_add_ss(j, _mm_shuffle_ps(j, j, 1));
            g = _mm_add_ss(g, _mm_shuffle_ps(j, j, 2));
            g = _mm_mul_ss(_mm_mul_ss(g, third), bs);
            const __m128 e = _mm_add_ps(_mm_mul_ps(nb, j), _mm_shuffle_ps(g, g, 0));
            _mm_storeu_ps(pending + 3 * n, e);
        }
        writeClampedBokeh(pending, 3 * count, out);
        out += 3 * count;
    }
}
#endif

// The final pass without a geometry mask (mask opacity 1 everywhere), one
// row: the reduced result is interpolated vertically once per reduced
// column, then along the row; the layer step is written out for blend type
// 0 (no blend formula) and calls the blend formula otherwise. Every value is
// formed by the same operations in the same order as in finalPixels and
// MP_FinalLayerStep, so the pixels are the same to the last bit.
void finalRowNoMask(const BokehArgs& a, int* vert, int y, int xBegin, int xEnd) {
    using namespace mp_sampler_detail;
    if (xEnd <= xBegin) return;
    const int W = a.sizex;
    const float b = a.saturation, k = a.light, opacity = a.opacity;
    const Taps ty = a.tapsY[y];
    const int c0 = a.tapsX[xBegin].i0, c1 = std::max(a.tapsX[xEnd - 1].i1, a.tapsX[xEnd - 1].i0);
    const bool blend = a.blendtype > 0 && a.blendtype <= MP_LAYERMETHOD_COUNT;
    const bool needSource = a.lightMix || blend || opacity < 1.0f;
#if defined(__SSE2__)
    if (!needSource) {
        finalRowPlainVector(a, reinterpret_cast<int16_t*>(vert), y, xBegin, xEnd, c0, c1);
        return;
    }
#endif
    {
        const uint16_t* r0 = a.effect + size_t(ty.i0) * size_t(a.rw) * 3;
        const uint16_t* r1 = a.effect + size_t(ty.i1) * size_t(a.rw) * 3;
        const int gy = 16384 - ty.f, fy = ty.f;
        for (int n = c0 * 3, end = (c1 + 1) * 3; n < end; ++n) vert[n] = (int(r0[n]) * gy + int(r1[n]) * fy) >> 14;
    }
    const float keep = 1.0f - opacity;
    const float nb = 1.0f - b;
    const uint16_t* src = a.source + (size_t(y) * size_t(W) + size_t(xBegin)) * 3;
    uint16_t* out = a.dest + (size_t(y) * size_t(W) + size_t(xBegin)) * 3;
    constexpr int kPending = 128;
    float pending[3 * kPending];
    int count = 0;
    for (int x = xBegin; x < xEnd; ++x, src += 3, out += 3) {
        const Taps& tx = a.tapsX[x];
        const int gx = 16384 - tx.f, fx = tx.f;
        const int* v0 = vert + tx.i0 * 3;
        const int* v1 = vert + tx.i1 * 3;
        const float j0 = toFloat((v0[0] * gx + v1[0] * fx) >> 14);
        const float j1 = toFloat((v0[1] * gx + v1[1] * fx) >> 14);
        const float j2 = toFloat((v0[2] * gx + v1[2] * fx) >> 14);
        const float grey = (j0 + j1 + j2) * 0.3333f * b;
        // ((1 - b) j + grey) * 1 + 0 * source: the mask's factors drop out
        // exactly.
        float e0 = nb * j0 + grey, e1 = nb * j1 + grey, e2 = nb * j2 + grey;
        if (!needSource) {
            // Collected for writeClamped, which forms the codes four at a time.
            float* e = pending + 3 * size_t(count);
            e[0] = e0;
            e[1] = e1;
            e[2] = e2;
            if (++count == kPending) {
                writeClampedBokeh(pending, 3 * count, out - 3 * (count - 1));
                count = 0;
            }
            continue;
        }
        const MP_Float3 s = sourcePixel(src);
        if (a.lightMix) {
            e0 = lightMixChannel(e0, s.x, k);
            e1 = lightMixChannel(e1, s.y, k);
            e2 = lightMixChannel(e2, s.z, k);
        }
        MP_Float3 r;
        if (blend) {
            r = MP_calcLayerMethodOpacity(s, MP_Float3{e0, e1, e2}, a.blendtype, opacity);
        } else {
            if (opacity < 1.0f) {
                e0 = keep * s.x + opacity * e0;
                e1 = keep * s.y + opacity * e1;
                e2 = keep * s.z + opacity * e2;
            }
            r = MP_Float3{e0 > 0.0f ? (e0 < 1.0f ? e0 : 1.0f) : 0.0f, e1 > 0.0f ? (e1 < 1.0f ? e1 : 1.0f) : 0.0f,
                          e2 > 0.0f ? (e2 < 1.0f ? e2 : 1.0f) : 0.0f};
        }
        out[0] = uint16_t(r.x / MP_SAMPLE_TO_FLOAT);
        out[1] = uint16_t(r.y / MP_SAMPLE_TO_FLOAT);
        out[2] = uint16_t(r.z / MP_SAMPLE_TO_FLOAT);
    }
    if (count > 0) writeClampedBokeh(pending, 3 * count, out - 3 * count);
}

void finalWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BokehArgs*>(job.args);
    const int W = a.sizex;
    const int xBegin = jobColumnEnd(W, job.jobIndex - 1, a.jobs), xEnd = jobColumnEnd(W, job.jobIndex, a.jobs);
    const bool fast = !a.geometry && a.tapsX && a.rowScratch && g_shortcutsEnabled.load(std::memory_order_relaxed);
    int* vert = fast ? a.rowScratch + size_t(job.jobIndex) * a.rowScratchPerJob : nullptr;
    for (int y = job.y0; y < job.y1; ++y) {
        if (fast)
            finalRowNoMask(a, vert, y, xBegin, xEnd);
        else
            finalPixels(a, job.params, y, xBegin, xEnd);
    }
}

// ---- the transform path ----
//
// Without a geometry mask every disc has the whole-disc size, and a disc
// not cut off at the left or right border is the same kernel everywhere
// (records outside the image count as zeros): its four weighted sums are a
// correlation of the sample records with that kernel. Square tiles of
// T x T records are correlated through 2-D Fourier transforms
// (overlap-save: each tile yields (T - D + 1)^2 disc sums), two sums per
// complex transform (weight + i weight red, weight green + i weight blue,
// the kernel being real). Discs cut off at the left or right border and
// pixels whose weight sum is too small to divide reliably (dark
// surroundings under a steep highlight curve) go through the walk
// afterwards.

std::atomic<bool> g_transformEnabled{true};
// Weight sums below this share of the kernel's weight are left to the walk
// (a photograph with a quarter of its rows at a 64th of their brightness
// still matched the walk to a code with a floor 1000 times lower).
constexpr double kTransformWeightFloor = 1.0e-6;

struct TransformArgs {
    const BokehArgs* a = nullptr;
    const kf::core::FftPlan* plan = nullptr;
    const double* kernelHat = nullptr;  // conj(FFT(kernel)) / T^2, T x T complex
    double* scratch = nullptr;          // per job: two tiles
    size_t scratchPerJob = 0;
    uint8_t* done = nullptr;
    int D = 0, T = 0, V = 0;
    int X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;  // output pixels whose disc is inside
    int tilesX = 0;
    int tiles = 0;
    // The next tile to take: every job takes tiles until none is left, so
    // all jobs stay busy to the end whatever the number of tiles.
    std::atomic<int> next{0};
    double threshold = 0.0;
};

// Tile side for disc size D over an iw x ih block of disc sums: the power of
// two with the least transform work in all, or 0 when no tile up to 512
// fits the disc with room to spare.
int transformTile(int D, int iw, int ih) {
    int best = 0;
    double bestCost = 0.0;
    for (int T = 64, lg = 6; T <= 512; T <<= 1, ++lg) {
        const int V = T - D + 1;
        if (V < 16) continue;
        const double tiles = double((iw + V - 1) / V) * double((ih + V - 1) / V);
        const double cost = tiles * double(T) * double(T) * double(lg);
        if (best == 0 || cost < bestCost) {
            best = T;
            bestCost = cost;
        }
    }
    return best;
}

void transformWorker(TaskFuncParams job) {
    const auto& t = *static_cast<const TransformArgs*>(job.args);
    const BokehArgs& a = *t.a;
    const int T = t.T, V = t.V, D = t.D, W = a.sizex;
    double* z1 = t.scratch + size_t(job.jobIndex) * t.scratchPerJob;
    double* z2 = z1 + 2 * size_t(T) * size_t(T);
    auto& next = const_cast<TransformArgs&>(t).next;
    for (int tile = next.fetch_add(1); tile < t.tiles; tile = next.fetch_add(1)) {
        if (MP_UI_GetAbort()) return;
        const int oy = t.Y0 + (tile / t.tilesX) * V;
        const int rows = std::min(V, t.Y1 - oy);
        const int ox = t.X0 + (tile % t.tilesX) * V;
        const int cols = std::min(V, t.X1 - ox);
        // Records from the top left corner of the first disc on; a tile at
        // the right or bottom end reads only what its discs cover.
        const int iy = oy - D / 2, ix = ox - D / 2;
        const int inRows = rows + D - 1, inCols = cols + D - 1;
        // Outside the image there are no records: zeros, as the walk leaves
        // the disc's rows and columns out there. Every value of both tiles
        // is written once (the transforms leave them all changed).
        const int u0 = std::max(0, -ix), u1 = std::max(u0, std::min(inCols, W - ix));
        const int v0 = std::max(0, -iy), v1 = std::max(v0, std::min(inRows, a.sizey - iy));
        const size_t rowBytes = 2 * sizeof(double) * size_t(T);
        for (int v = 0; v < T; ++v) {
            double* r1 = z1 + 2 * size_t(v) * size_t(T);
            double* r2 = z2 + 2 * size_t(v) * size_t(T);
            if (v < v0 || v >= v1) {
                std::memset(r1, 0, rowBytes);
                std::memset(r2, 0, rowBytes);
                continue;
            }
            std::memset(r1, 0, 2 * sizeof(double) * size_t(u0));
            std::memset(r2, 0, 2 * sizeof(double) * size_t(u0));
            std::memset(r1 + 2 * size_t(u1), 0, 2 * sizeof(double) * size_t(T - u1));
            std::memset(r2 + 2 * size_t(u1), 0, 2 * sizeof(double) * size_t(T - u1));
            const float* rec = a.samples + (size_t(iy + v) * size_t(W) + size_t(ix + u0)) * 4;
            for (int u = u0; u < u1; ++u, rec += 4) {
                const double w = rec[3];
                r1[2 * u] = w;
                r1[2 * u + 1] = w * rec[0];
                r2[2 * u] = w * rec[1];
                r2[2 * u + 1] = w * rec[2];
            }
        }
        t.plan->forward2D(z1, nullptr);
        t.plan->forward2D(z2, nullptr);
        for (size_t k = 0, n = size_t(T) * size_t(T); k < n; ++k) {
            const double kr = t.kernelHat[2 * k], ki = t.kernelHat[2 * k + 1];
            for (double* z : {z1, z2}) {
                const double zr = z[2 * k], zi = z[2 * k + 1];
                z[2 * k] = zr * kr - zi * ki;
                z[2 * k + 1] = zr * ki + zi * kr;
            }
        }
        // Only the first `cols` columns hold disc sums that are read.
        t.plan->inverse2DLeftColumns(z1, cols);
        t.plan->inverse2DLeftColumns(z2, cols);
        for (int r = 0; r < rows; ++r) {
            const int y = oy + r;
            const double* r1 = z1 + 2 * size_t(r) * size_t(T);
            const double* r2 = z2 + 2 * size_t(r) * size_t(T);
            for (int q = 0; q < cols; ++q) {
                const double sw = r1[2 * q];
                if (!(sw > t.threshold)) continue;
                const double sr = r1[2 * q + 1], sg = r2[2 * q], sb = r2[2 * q + 1];
                const size_t i = size_t(y) * size_t(W) + size_t(ox + q);
                uint16_t* out = a.dest + i * 3;
                // The same expression as the walk's, so both ways round alike.
                out[0] = MP_TruncToSample(float(sr / (65535.0 * sw)) * 65535.0f);
                out[1] = MP_TruncToSample(float(sg / (65535.0 * sw)) * 65535.0f);
                out[2] = MP_TruncToSample(float(sb / (65535.0 * sw)) * 65535.0f);
                t.done[i] = 1;
            }
        }
    }
}

// Runs the transform pass when it pays; returns the map of the pixels it
// wrote (an empty block when it did not run, for instance for lack of
// memory: the walk then does all).
kf::operators::HeapBlock runTransformPass(BokehArgs& a, const MP_Params* params) {
    kf::operators::HeapBlock none;
    if (!g_transformEnabled.load() || a.geometry || !a.segments || a.segmentCount < 48) return none;
    if (!(a.power >= 0.0f) || !std::isfinite(a.power)) return none;  // the curve could reach infinity
    const int D = a.wholeD, W = a.sizex, H = a.sizey;
    TransformArgs t;
    t.a = &a;
    t.D = D;
    t.X0 = D / 2;
    t.X1 = W - D / 2 + 1;
    // Rows: all. A disc cut off at the top or bottom walks the whole disc's
    // runs of its rows inside the image, which is the correlation with
    // zero records outside. Columns: only discs inside, since a disc cut
    // off at the left or right starts its texture steps at the cut.
    t.Y0 = 0;
    t.Y1 = H;
    // Too few inner discs to pay for the kernel's transform.
    if (int64_t(t.X1 - t.X0) * int64_t(t.Y1 - t.Y0) < 64 * 64 || t.X1 - t.X0 < 16 || t.Y1 - t.Y0 < 16) return none;
    const int T = transformTile(D, t.X1 - t.X0, t.Y1 - t.Y0);
    if (T == 0) return none;
    t.T = T;
    t.V = T - D + 1;
    t.tilesX = (t.X1 - t.X0 + t.V - 1) / t.V;
    const int tilesY = (t.Y1 - t.Y0 + t.V - 1) / t.V;

    const size_t cells = size_t(T) * size_t(T);
    kf::operators::HeapBlock done(size_t(W) * size_t(H)), kernel(2 * cells * sizeof(double)),
        scratch(size_t(a.jobs) * 4 * cells * sizeof(double));
    if (!done || !kernel || !scratch) return none;
    std::memset(done.get(), 0, size_t(W) * size_t(H));
    const kf::core::FftPlan plan(T);
    double* k = kernel.as<double>();
    std::memset(k, 0, 2 * cells * sizeof(double));
    double weightSum = 0.0;
    for (int n = 0; n < a.segmentCount; ++n) {
        const DiscSegment& s = a.segments[n];
        for (int c = s.from; c < s.to; ++c) k[2 * (size_t(s.row) * size_t(T) + size_t(c))] = double(s.weight);
        weightSum += double(s.weight) * double(s.to - s.from);
    }
    plan.forward2D(k, nullptr);
    // Correlation: the conjugate spectrum; the inverse's 1 / T^2 folded in.
    const double scale = 1.0 / double(cells);
    for (size_t i = 0; i < cells; ++i) {
        k[2 * i] *= scale;
        k[2 * i + 1] *= -scale;
    }
    t.plan = &plan;
    t.kernelHat = k;
    t.scratch = scratch.as<double>();
    t.scratchPerJob = 4 * cells;
    t.done = done.as<uint8_t>();
    // Rounding in the transforms is about 1e-16 of the largest sums; far
    // below the full weight a quotient could move by a code.
    t.threshold = kTransformWeightFloor * weightSum;

    TaskFuncParams tmpl;
    tmpl.params = const_cast<MP_Params*>(params);
    tmpl.args = &t;
    t.tiles = t.tilesX * tilesY;
    tmpl.y0 = 0;
    tmpl.y1 = 1;
    for (int j = 0; j < a.jobs; ++j) {
        tmpl.jobIndex = j;
        MP_MT_StartTask(transformWorker, &tmpl);
    }
    MP_MT_WaitAllTasks();
    return done;
}

}  // namespace

void SetBokehTransformEnabled(bool on) { g_transformEnabled.store(on); }

void SetBokehShortcutsEnabled(bool on) { g_shortcutsEnabled.store(on); }

namespace {

// A pass whose blocks of rows are shared by all N jobs, each job taking its
// share of the columns; progress after every block.
void runInterleavedPass(MP_TaskFunc worker, TaskFuncParams tmpl, int height, int jobs) {
    const int blocks = std::max(1, int(float(height) / float(64 * jobs)));
    for (int b = 0; b < blocks; ++b) {
        const int y0 = std::min(height, int(float(b) / float(blocks) * float(height)));
        const int y1 = b + 1 == blocks ? height : std::min(height, int(float(b + 1) / float(blocks) * float(height)));
        if (y1 <= y0) continue;
        tmpl.y0 = y0;
        tmpl.y1 = y1;
        for (int j = 0; j < jobs; ++j) {
            tmpl.jobIndex = j;
            MP_MT_StartTask(worker, &tmpl);
        }
        MP_MT_WaitAllTasks();
        MP_ReportFrameProgress(y1, height);
    }
}

int runBokeh(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
             bool light) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    // The slot is kept inside the operator's family, and a shape wider than
    // a byte can measure is refused like an empty slot.
    TextureRef t;
    const int first = light ? kLightBokehFirst : kBokehFirst;
    const int count = light ? kLightBokehCount : kBokehCount;
    if (!pickTexture(params->p[0][0], first, count, 6, &t) || t.width > kBokehMaxWidth) return MP_OUTOFMEMORY;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const float A = std::clamp(boundedScalar(params->p[5][0]) * 0.2f + 0.3f, 0.01f, 1.0f);
    const int rw = std::max(1, int(float(W) * A)), rh = std::max(1, int(float(H) * A));
    const size_t texels = size_t(t.width) * size_t(t.height);
    const size_t reduced = size_t(rw) * size_t(rh);
    kf::operators::HeapBlock rotated(texels * 6), plane(size_t(t.width) * size_t(t.height + 2)),
        redSource(reduced * 6), redResult(reduced * 6), runEnds(texels),
        rowSums((size_t(rw) + 1) * size_t(rh) * 4 * sizeof(double));
    auto* samples = static_cast<float*>(MP_UI_GetBuffer(reduced * 4 * sizeof(float)));
    if (!rotated || !plane || !redSource || !redResult || !runEnds || !rowSums || !samples) return MP_OUTOFMEMORY;

    // The shape turned by the rotation slider (the twist's small swirl
    // included), then mirrored into the weight plane with its row extents.
    const float turn = turnValue(1.0f - params->p[2][0] - 0.0166f);
    if (MP_MT_PolarTwist(t.width, t.height, reinterpret_cast<const uint16_t*>(t.data), rotated.as<uint16_t>(), turn,
                         0.0f, 0.0f, 0.5f, 0.5f, 0) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    const uint16_t* rot = rotated.as<uint16_t>();
    uint8_t* weights = plane.as<uint8_t>();
    uint8_t* left = weights + texels;
    uint8_t* right = left + t.height;
    for (int y = 0; y < t.height; ++y) {
        int l = t.width, r = 0;
        for (int x = 0; x < t.width; ++x) {
            const size_t from = (size_t(t.height - 1 - y) * size_t(t.width) + size_t(t.width - 1 - x)) * 3 + 1;
            const uint8_t w = uint8_t(rot[from] >> 8);
            weights[size_t(y) * size_t(t.width) + size_t(x)] = w;
            if (w >= 9) {
                l = std::min(l, x);
                r = x;
            }
        }
        left[y] = uint8_t(l);
        right[y] = uint8_t(r);
        uint8_t* runs = runEnds.as<uint8_t>() + size_t(y) * size_t(t.width);
        const uint8_t* row = weights + size_t(y) * size_t(t.width);
        int end = t.width;
        for (int x = t.width - 1; x >= 0; --x) {
            if (x + 1 < t.width && row[x + 1] != row[x]) end = x + 1;
            runs[x] = uint8_t(end);
        }
    }

    MP_MT_zoomPreviewPicture(float(rw), float(rh), float(rw), float(W), float(H), 0.0f, 0.0f, float(W), float(H),
                             source, redSource.as<uint16_t>());

    // The highlight curve goes into the table the twist used for its sines,
    // so it is filled only now.
    BokehArgs a;
    const float k = boundedScalar(params->p[3][0], 1.0e3f);
    a.power = (light ? 4.0f : 2.0f) * k;
    a.light = light ? k : 0.0f;
    a.lightMix = light;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(highlightTableWorker, tmpl);

    float savedRow[MP_MAX_PARAMETERSETS];
    std::memcpy(savedRow, params->p[kGeometryRowBokeh], sizeof savedRow);
    MP_calcGeometryPrepare(rw, rh, kGeometryRowBokeh, params);

    a.jobs = std::max(1, MP_UI_GetThreadCount());
    a.tw = t.width;
    a.th = t.height;
    a.z = boundedScalar(params->p[1][0] * params->previewscalingfactor * 5.0f * A);
    a.plane = weights;
    a.samples = samples;
    a.rowSums = rowSums.as<double>();
    a.runEnd = runEnds.as<uint8_t>();
    // The whole disc's walk, counted, then kept (left out for absurd sizes).
    kf::operators::HeapBlock segmentBlock(0);
    const int wholeD = MP_TruncToRange(float(t.width) * a.z, 0, 1 << 20) & ~1;
    if (wholeD >= 2 && wholeD <= 4096) {
        int count = 0;
        walkDisc(a, wholeD, 0, wholeD, 0, wholeD, [&](int, int, int, int) { ++count; });
        segmentBlock = kf::operators::HeapBlock(size_t(std::max(count, 1)) * sizeof(DiscSegment) +
                                                size_t(wholeD + 1) * sizeof(int));
        if (segmentBlock) {
            DiscSegment* seg = segmentBlock.as<DiscSegment>();
            int* rowStart =
                reinterpret_cast<int*>(segmentBlock.as<uint8_t>() + size_t(std::max(count, 1)) * sizeof(DiscSegment));
            int n = 0, row = 0;
            walkDisc(a, wholeD, 0, wholeD, 0, wholeD, [&](int i, int from, int to, int weight) {
                while (row <= i) rowStart[row++] = n;
                seg[n++] = DiscSegment{i, from, to, weight};
            });
            while (row <= wholeD) rowStart[row++] = n;
            a.wholeD = wholeD;
            a.segments = seg;
            a.segmentCount = n;
            a.segmentRows = rowStart;
        }
    }
    a.sizex = rw;
    a.sizey = rh;
    a.source = redSource.as<uint16_t>();
    a.dest = redResult.as<uint16_t>();
    a.geometry = params->geometry_needed != 0;
    a.lumw[0] = MP_TruncToRange(params->lumr * 16384.0f, -(1 << 16), 1 << 16);
    a.lumw[1] = MP_TruncToRange(params->lumg * 16384.0f, -(1 << 16), 1 << 16);
    a.lumw[2] = MP_TruncToRange(params->lumb * 16384.0f, -(1 << 16), 1 << 16);
    MP_MT_RunStripePass(sampleWorker, tmpl, rh);
    const kf::operators::HeapBlock done = runTransformPass(a, params);
    a.done = done ? done.as<uint8_t>() : nullptr;
    if (!a.geometry && a.segmentRows && g_shortcutsEnabled.load()) {
        SideArgs side;
        side.a = &a;
        side.left = std::min(a.wholeD / 2, rw);
        side.rightFrom = std::max(rw - a.wholeD / 2 + 1, side.left);
        side.columns = side.left + std::max(0, rw - side.rightFrom);
        TaskFuncParams sideJob = tmpl;
        sideJob.args = &side;
        sideJob.y0 = 0;
        sideJob.y1 = rh;
        for (int j = 0; j < a.jobs; ++j) {
            sideJob.jobIndex = j;
            MP_MT_StartTask(sideWorker, &sideJob);
        }
        MP_MT_WaitAllTasks();
        a.sidesDone = true;
    }
    runInterleavedPass(gatherWorker, tmpl, rh, a.jobs);

    std::memcpy(params->p[kGeometryRowBokeh], savedRow, sizeof savedRow);
    MP_calcGeometryPrepare(W, H, kGeometryRowBokeh, params);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowBokeh);
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;
    a.effect = redResult.as<uint16_t>();
    a.rw = rw;
    a.rh = rh;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.saturation = boundedScalar((1.0f - params->p[4][1]) * 2.0f - 1.0f);
    a.geometry = params->geometry_needed != 0;
    kf::operators::HeapBlock taps((size_t(W) + size_t(H)) * sizeof(mp_sampler_detail::Taps));
    if (taps) {
        auto* tx = taps.as<mp_sampler_detail::Taps>();
        auto* ty = tx + W;
        for (int x = 0; x < W; ++x) tx[x] = mp_sampler_detail::clampedTaps(float(x) * float(rw) / float(W), rw);
        for (int y = 0; y < H; ++y) ty[y] = mp_sampler_detail::clampedTaps(float(y) * float(rh) / float(H), rh);
        a.tapsX = tx;
        a.tapsY = ty;
    }
    a.rowScratchPerJob = (size_t(rw) + 1) * 3;
    kf::operators::HeapBlock rowScratch(size_t(a.jobs) * a.rowScratchPerJob * sizeof(int));
    if (rowScratch) a.rowScratch = rowScratch.as<int>();
    runInterleavedPass(finalWorker, tmpl, H, a.jobs);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelBokehBlur) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::runBokeh(width, height, source, destination, params, false);
}

KF_OPERATOR_ENTRY(MP_calcPixelBokehLight) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::runBokeh(width, height, source, destination, params, true);
}
