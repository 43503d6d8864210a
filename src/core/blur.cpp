#include "core/blur.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "core/scratch_pool.h"
#include "core/simd_dispatch.h"

namespace {

// How a pass turns its running sum into an output value.
enum class Kind {
    Int16,      // (f * (S >> 8)) >> 8 with f = 65536 / (2r + 1), both passes
    Float,      // S / (2r + 1) in both passes, negative vertical results stored as 0
    FloatVec3,  // raw sums after the horizontal pass, S / (2r + 1)^2 after the vertical
};

// Element layout of one blur variant.
template <typename T, int Stride, int FirstChannel, int ChannelStep, int Channels, Kind K>
struct Layout {
    using Elem = T;
    using Acc = std::conditional_t<K == Kind::Int16, int64_t, float>;
    static constexpr int stride = Stride;
    static constexpr Kind kind = K;
    static constexpr int channel(int i) { return FirstChannel + i * ChannelStep; }
    static constexpr int channels = Channels;
};

using SignedGrey = Layout<int16_t, 1, 0, 1, 1, Kind::Int16>;
using UnsignedGrey = Layout<uint16_t, 1, 0, 1, 1, Kind::Int16>;
using Rgb16 = Layout<uint16_t, 3, 0, 1, 3, Kind::Int16>;
using Rb16 = Layout<uint16_t, 3, 0, 2, 2, Kind::Int16>;
using FloatGrey = Layout<float, 1, 0, 1, 1, Kind::Float>;
using FloatRgb = Layout<float, 3, 0, 1, 3, Kind::FloatVec3>;

inline int wrapIndex(int i, int n) {
    int m = i % n;
    return m < 0 ? m + n : m;
}

// The box of one iteration: samples x - lo .. x + hi. A radius r is the
// centred box lo = hi = r; an even box of 2c samples is lo = c - 1, hi = c.
struct Span {
    int lo = 0;
    int hi = 0;
    Span(int r) : lo(r), hi(r) {}  // NOLINT: a radius is a centred box
    Span(int l, int h) : lo(l), hi(h) {}
};

// Scale factors of one iteration with the box s (n = lo + hi + 1 samples).
struct Scale {
    int64_t f = 0;    // 16-bit: 65536 / n
    float inv = 0;    // float: 1 / n
    float inv2 = 0;   // float RGB vertical: 1 / n / n
    explicit Scale(Span s) {
        const int64_t n = int64_t(s.lo) + int64_t(s.hi) + 1;
        f = 65536 / n;
        inv = 1.0f / float(n);
        inv2 = 1.0f / float(n) / float(n);
    }
};

template <class L, bool Vertical>
inline typename L::Elem output(typename L::Acc s, const Scale& sc) {
    using T = typename L::Elem;
    if constexpr (L::kind == Kind::Int16) {
        // Arithmetic shifts: negative sums of signed maps round toward minus infinity.
        return T((sc.f * (s >> 8)) >> 8);
    } else if constexpr (L::kind == Kind::Float) {
        const float v = s * sc.inv;
        if constexpr (Vertical) return v < 0.0f ? 0.0f : v;
        return v;
    } else {
        if constexpr (Vertical) return s * sc.inv2;
        return s;
    }
}

// Horizontal pass over rows y0..y1-1, source to work buffer. All channels of
// a pixel advance together so each column index is computed once.
template <class L, bool Wrap>
void horizontalRows(const typename L::Elem* src, typename L::Elem* work, int w, int y0, int y1, Span r) {
    using Acc = typename L::Acc;
    constexpr int C = L::stride;
    constexpr int NC = L::channels;
    const Scale sc(r);
    for (int y = y0; y < y1; ++y) {
        // One band per thread: a stop ends it early, its rows unfinished.
        if (kf::core::stopRequestedAtRow(y - y0)) return;
        const typename L::Elem* in = src + size_t(y) * size_t(w) * C;
        typename L::Elem* out = work + size_t(y) * size_t(w) * C;
        Acc s[NC];
        for (int ci = 0; ci < NC; ++ci) s[ci] = 0;
        auto addCol = [&](int col, Acc factor) {
            const typename L::Elem* px = in + size_t(col) * C;
            for (int ci = 0; ci < NC; ++ci) s[ci] += factor * Acc(px[L::channel(ci)]);
        };
        auto step = [&](int x, int add, int rem) {
            typename L::Elem* o = out + size_t(x) * C;
            const typename L::Elem* pa = in + size_t(add) * C;
            const typename L::Elem* pr = in + size_t(rem) * C;
            for (int ci = 0; ci < NC; ++ci) {
                const int c = L::channel(ci);
                o[c] = output<L, false>(s[ci], sc);
                s[ci] += Acc(pa[c]) - Acc(pr[c]);
            }
        };
        if constexpr (Wrap) {
            for (int k = -r.lo; k <= r.hi; ++k) addCol(wrapIndex(k, w), Acc(1));
            int add = wrapIndex(r.hi + 1, w);
            int rem = wrapIndex(-r.lo, w);
            for (int x = 0; x < w; ++x) {
                step(x, add, rem);
                if (++add == w) add = 0;
                if (++rem == w) rem = 0;
            }
        } else {
            // (hi <= w - 1: the callers hold the box to the row)
            for (int k = 0; k <= r.hi; ++k) addCol(k, Acc(1));
            addCol(0, Acc(r.lo));
            const int last = w - 1;
            // Left edge, interior without clamping, right edge.
            const int leftEnd = std::min(r.lo, w);
            const int rightStart = std::max(leftEnd, w - r.hi - 1);
            int x = 0;
            for (; x < leftEnd; ++x) step(x, std::min(x + r.hi + 1, last), 0);
            for (; x < rightStart; ++x) step(x, x + r.hi + 1, x - r.lo);
            for (; x < w; ++x) step(x, last, std::max(x - r.lo, 0));
        }
    }
}

// Vertical pass over the pixel columns x0..x1-1, work buffer to destination,
// with one running sum per column and channel in `sums`.
template <class L, bool Wrap>
void verticalColumns(const typename L::Elem* work, typename L::Elem* dst, int w, int h, int x0, int x1, Span r,
                     typename L::Acc* sums) {
    using Acc = typename L::Acc;
    using T = typename L::Elem;
    constexpr int C = L::stride;
    if (x1 <= x0) return;
    const Scale sc(r);
    const size_t rowLen = size_t(w) * C;
    const int n = x1 - x0;
    auto row = [&](int y) { return work + size_t(y) * rowLen; };
    for (int i = 0; i < n * L::channels; ++i) sums[i] = 0;
    auto accumulate = [&](const T* rp, Acc factor) {
        Acc* sp = sums;
        for (int x = x0; x < x1; ++x)
            for (int ci = 0; ci < L::channels; ++ci) *sp++ += factor * Acc(rp[size_t(x) * C + L::channel(ci)]);
    };
    if constexpr (Wrap) {
        for (int k = -r.lo; k <= r.hi; ++k) accumulate(row(wrapIndex(k, h)), Acc(1));
    } else {
        for (int k = 0; k <= r.hi; ++k) accumulate(row(std::min(k, h - 1)), Acc(1));
        accumulate(row(0), Acc(r.lo));
    }
    for (int y = 0; y < h; ++y) {
        // A column job runs down the whole picture: a stop ends it early.
        if (kf::core::stopRequestedAtRow(y)) return;
        int addY, remY;
        if constexpr (Wrap) {
            addY = wrapIndex(y + r.hi + 1, h);
            remY = wrapIndex(y - r.lo, h);
        } else {
            addY = std::min(y + r.hi + 1, h - 1);
            remY = std::max(y - r.lo, 0);
        }
        const T* addRow = row(addY);
        const T* remRow = row(remY);
        T* out = dst + size_t(y) * rowLen;
        Acc* sp = sums;
        for (int x = x0; x < x1; ++x) {
            const size_t base = size_t(x) * C;
            for (int ci = 0; ci < L::channels; ++ci) {
                const size_t i = base + L::channel(ci);
                out[i] = output<L, true>(*sp, sc);
                *sp += Acc(addRow[i]) - Acc(remRow[i]);
                ++sp;
            }
        }
    }
}

size_t workBytes(int w, int h, int bytesPerPixel, size_t elemBytes) {
    // The caller's bytes per pixel size the buffer; never less than one element.
    const size_t bpp = std::max<size_t>(bytesPerPixel > 0 ? size_t(bytesPerPixel) : 0, elemBytes);
    return size_t(w) * size_t(h) * bpp;
}

// Radius schedules: the radius of iteration k (0-based), or 0 to skip it.
enum class Schedule { Even, Stepped };

struct Plan {
    int iterations = 0;
    bool evenBox = false;  // boxes of 2r samples (x - r + 1 .. x + r), else 2r + 1
    int radius = 0;  // Even: per-iteration radius; Stepped: total radius
    int step = 0;    // Stepped: step
    Schedule schedule = Schedule::Even;
    int radiusOf(int k, int& remaining) const {
        if (schedule == Schedule::Even) return radius;
        const int r = std::min(remaining, step);
        remaining -= step;
        return r;
    }
};

int truncToInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483520.0f) return INT_MIN;
    return int(v);
}

// Single-threaded driver; WrapX wraps the columns, WrapY the rows.
template <class L, bool WrapX, bool WrapY = WrapX>
int blurSingle(int w, int h, typename L::Elem* src, typename L::Elem* dst, int bytesPerPixel, const Plan& plan) {
    using T = typename L::Elem;
    using Acc = typename L::Acc;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (w <= 0 || h <= 0 || plan.iterations < 1) return MP_SUCCESS;
    const kf::core::PooledBlock workBlock = kf::core::acquirePooled(workBytes(w, h, bytesPerPixel, sizeof(T) * L::stride));
    T* const work = workBlock.as<T>();
    if (!work) return MP_OUTOFMEMORY;
    const std::unique_ptr<Acc[]> sums(new (std::nothrow) Acc[size_t(w) * L::channels]);
    if (!sums) return MP_OUTOFMEMORY;
    int remaining = plan.radius;
    for (int k = 0; k < plan.iterations; ++k) {
        int r = plan.radiusOf(k, remaining);
        if (r <= 0) continue;
        r = std::min(r, w - 1);
        if (plan.evenBox && r <= 0) continue;  // a one-column map has no box of two
        const Span box = plan.evenBox ? Span(r - 1, r) : Span(r);
        horizontalRows<L, WrapX>(src, work, w, 0, h, box);
        verticalColumns<L, WrapY>(work, dst, w, h, 0, w, box, sums.get());
        src = dst;  // the next iteration reads the previous result
    }
    return MP_SUCCESS;
}

// ---- Fused 16-bit passes ----------------------------------------------
// For the 16-bit maps and small boxes, one job makes both passes of an
// iteration over its band of rows: the horizontal sums of the rows the band
// needs go into a ring of rows, the vertical running sums over that ring
// give the band's output rows. Each iteration reads and writes the image
// once instead of twice, and the row loops run on 32-bit sums that the
// compiler widens (AVX2 or SSE2). The sums are the exact integer window sums
// of the two-pass path and the output rule is the same, so the results are
// identical bit for bit: a sum of at most 2^15 samples of 16 bits and
// f * (S >> 8) below 2^25 stay inside 32 bits.

// Boxes up to this many samples run fused (the ring holds one row more:
// some 130 rows of a 6000-pixel grey image, 1.5 MB per thread).
constexpr int kFusedMaxTaps = 129;
// Up to this many samples a row's horizontal sums add the taps directly
// (vector loops); wider boxes keep a running sum per channel.
constexpr int kDirectMaxTaps = 9;

// acc[i] = sum of taps samples in[i + k * step], k = 0 .. taps - 1.
KF_SIMD_CLONES void tapSums(const uint16_t* __restrict in, int32_t* __restrict acc, size_t n, int step, int taps) {
    for (size_t i = 0; i < n; ++i) acc[i] = in[i];
    for (int k = 1; k < taps; ++k) {
        const uint16_t* p = in + size_t(k) * size_t(step);
        for (size_t i = 0; i < n; ++i) acc[i] += p[i];
    }
}
KF_SIMD_CLONES void tapSums(const int16_t* __restrict in, int32_t* __restrict acc, size_t n, int step, int taps) {
    for (size_t i = 0; i < n; ++i) acc[i] = in[i];
    for (int k = 1; k < taps; ++k) {
        const int16_t* p = in + size_t(k) * size_t(step);
        for (size_t i = 0; i < n; ++i) acc[i] += p[i];
    }
}
// out[i] = (f * (acc[i] >> 8)) >> 8, the 16-bit output rule.
KF_SIMD_CLONES void boxOut(const int32_t* __restrict acc, uint16_t* __restrict out, size_t n, int32_t f) {
    for (size_t i = 0; i < n; ++i) out[i] = uint16_t((f * (acc[i] >> 8)) >> 8);
}
KF_SIMD_CLONES void boxOut(const int32_t* __restrict acc, int16_t* __restrict out, size_t n, int32_t f) {
    for (size_t i = 0; i < n; ++i) out[i] = int16_t((f * (acc[i] >> 8)) >> 8);
}
// sums[i] += add[i] - rem[i] (rem may be null: add only).
KF_SIMD_CLONES void slideSums(int32_t* __restrict sums, const uint16_t* __restrict add,
                              const uint16_t* __restrict rem, size_t n) {
    if (rem) {
        for (size_t i = 0; i < n; ++i) sums[i] += int32_t(add[i]) - int32_t(rem[i]);
    } else {
        for (size_t i = 0; i < n; ++i) sums[i] += add[i];
    }
}
KF_SIMD_CLONES void slideSums(int32_t* __restrict sums, const int16_t* __restrict add,
                              const int16_t* __restrict rem, size_t n) {
    if (rem) {
        for (size_t i = 0; i < n; ++i) sums[i] += int32_t(add[i]) - int32_t(rem[i]);
    } else {
        for (size_t i = 0; i < n; ++i) sums[i] += add[i];
    }
}

// Horizontal pass of one row into out (every sample of the row, all C
// channels of a pixel; a layout that leaves a channel out simply does not
// write it later). acc holds w * C sums.
template <typename T, int C, bool Wrap>
void fusedRow(const T* in, T* out, int32_t* acc, int w, Span r, int32_t f) {
    const int taps = r.lo + r.hi + 1;
    auto col = [&](int x) { return Wrap ? wrapIndex(x, w) : std::clamp(x, 0, w - 1); };
    const size_t n = size_t(w) * C;
    if (taps <= kDirectMaxTaps) {
        // Edge pixels by the index rule, the interior with the vector loops.
        const int x0 = std::min(r.lo, w), x1 = std::max(x0, w - r.hi);
        auto edge = [&](int x) {
            for (int c = 0; c < C; ++c) {
                int32_t s = 0;
                for (int k = -r.lo; k <= r.hi; ++k) s += in[size_t(col(x + k)) * C + c];
                acc[size_t(x) * C + c] = s;
            }
        };
        for (int x = 0; x < x0; ++x) edge(x);
        if (x1 > x0) tapSums(in + size_t(x0 - r.lo) * C, acc + size_t(x0) * C, size_t(x1 - x0) * C, C, taps);
        for (int x = x1; x < w; ++x) edge(x);
    } else {
        // A running sum per channel; the columns that enter and leave the
        // box need the edge rule only near the ends of the row.
        const int x0 = Wrap ? 0 : std::min(r.lo, w), x1 = Wrap ? 0 : std::max(x0, w - r.hi - 1);
        for (int c = 0; c < C; ++c) {
            int32_t s = 0;
            for (int k = -r.lo; k <= r.hi; ++k) s += in[size_t(col(k)) * C + c];
            auto edge = [&](int x) {
                acc[size_t(x) * C + c] = s;
                s += int32_t(in[size_t(col(x + r.hi + 1)) * C + c]) - int32_t(in[size_t(col(x - r.lo)) * C + c]);
            };
            int x = 0;
            for (; x < x0; ++x) edge(x);
            if (x < x1) {
                const T* add = in + size_t(x + r.hi + 1) * C + c;
                const T* rem = in + size_t(x - r.lo) * C + c;
                int32_t* a = acc + size_t(x) * C + c;
                for (; x < x1; ++x, add += C, rem += C, a += C) {
                    *a = s;
                    s += int32_t(*add) - int32_t(*rem);
                }
            }
            for (; x < w; ++x) edge(x);
        }
    }
    boxOut(acc, out, n, f);
}

struct FusedArgs {
    const void* src = nullptr;
    void* dst = nullptr;
    int width = 0;
    int height = 0;
    Span box{0};
    int bands = 1;
};

// One band of one iteration: rows y0 .. y1 - 1 of the output.
template <class L, bool WrapX>
void fusedBand(TaskFuncParams job) {
    using T = typename L::Elem;
    constexpr int C = L::stride;
    const auto& a = *static_cast<const FusedArgs*>(job.args);
    const int w = a.width, h = a.height;
    const Span r = a.box;
    const int ringRows = r.lo + r.hi + 2;
    const size_t n = size_t(w) * C;
    const int32_t f = int32_t(Scale(r).f);
    thread_local std::vector<T> ring;
    thread_local std::vector<int32_t> acc, sums;
    thread_local std::vector<T> outRow;
    ring.resize(n * size_t(ringRows));
    acc.resize(n);
    sums.assign(n, 0);
    if constexpr (L::channels != C) outRow.resize(n);
    const T* src = static_cast<const T*>(a.src);
    T* dst = static_cast<T*>(a.dst);
    // Ring slot of the virtual row v (rows outside the image repeat the edge row).
    auto slot = [&](int v) { return ring.data() + size_t(((v % ringRows) + ringRows) % ringRows) * n; };
    auto produce = [&](int v) {
        T* o = slot(v);
        fusedRow<T, C, WrapX>(src + size_t(std::clamp(v, 0, h - 1)) * n, o, acc.data(), w, r, f);
        return o;
    };
    for (int v = job.y0 - r.lo; v <= job.y0 + r.hi; ++v) slideSums(sums.data(), produce(v), nullptr, n);
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        T* out = dst + size_t(y) * n;
        if constexpr (L::channels == C) {
            boxOut(sums.data(), out, n, f);
        } else {
            boxOut(sums.data(), outRow.data(), n, f);
            for (int x = 0; x < w; ++x)
                for (int ci = 0; ci < L::channels; ++ci) {
                    const size_t i = size_t(x) * C + L::channel(ci);
                    out[i] = outRow[i];
                }
        }
        if (y + 1 < job.y1) {
            // slot(y + hi + 1) reuses the row of y - lo - 1, no longer needed.
            const T* add = produce(y + r.hi + 1);
            slideSums(sums.data(), add, slot(y - r.lo), n);
        }
    }
}

// Copies the channels of the layout from one image to another.
template <class L>
void copyChannels(const typename L::Elem* from, typename L::Elem* to, int w, int h) {
    constexpr int C = L::stride;
    MP_MT_ForRowBands(0, h, [&](int y0, int y1) {
        const size_t n = size_t(w) * C;
        for (int y = y0; y < y1; ++y) {
            const auto* s = from + size_t(y) * n;
            auto* d = to + size_t(y) * n;
            if constexpr (L::channels == C) {
                std::copy(s, s + n, d);
            } else {
                for (int x = 0; x < w; ++x)
                    for (int ci = 0; ci < L::channels; ++ci) d[size_t(x) * C + L::channel(ci)] = s[size_t(x) * C + L::channel(ci)];
            }
        }
    });
}

// The fused driver: `boxes` are the iterations' boxes in order. The
// iterations alternate between the destination and the pooled work image so
// that the last one lands in the destination; no iteration writes the image
// it reads (bands read rows of their neighbours). An in-place run with an
// odd count starts in the work image and copies the result at the end.
template <class L, bool WrapX>
int blurFused(int w, int h, typename L::Elem* src, typename L::Elem* dst, int bytesPerPixel,
              const std::vector<Span>& boxes) {
    using T = typename L::Elem;
    const int k = int(boxes.size());
    if (k == 0) return MP_SUCCESS;
    const size_t bytes = workBytes(w, h, bytesPerPixel, sizeof(T) * L::stride);
    const size_t imageBytes = size_t(w) * size_t(h) * sizeof(T) * L::stride;
    const auto* sb = reinterpret_cast<const uint8_t*>(src);
    const auto* db = reinterpret_cast<const uint8_t*>(dst);
    const bool overlap = db < sb + imageBytes && sb < db + imageBytes;
    const bool copyAtEnd = overlap && (k % 2 == 1);
    kf::core::PooledBlock workBlock;
    if (k > 1 || overlap) {
        workBlock = kf::core::acquirePooled(bytes);
        if (!workBlock) return MP_OUTOFMEMORY;
    }
    T* const work = workBlock.as<T>();
    const int threads = std::max(1, MP_UI_GetThreadCount());
    // A few bands per thread even out a busy core; each band recomputes the
    // box's rows above and below it, so a wide box takes taller bands.
    int taps = 1;
    for (const Span& b : boxes) taps = std::max(taps, b.lo + b.hi + 1);
    const int bands = std::clamp(h / std::max(32, 2 * taps), std::min(threads, std::max(1, h / 32)), threads * 4);
    FusedArgs args;
    args.width = w;
    args.height = h;
    const T* in = src;
    for (int i = 0; i < k; ++i) {
        // Counted from the end: the last output is the destination, the one
        // before the work image, and so on (all shifted by one with copyAtEnd).
        const int fromEnd = k - 1 - i + (copyAtEnd ? 1 : 0);
        T* out = (fromEnd % 2 == 0) ? dst : work;
        args.src = in;
        args.dst = out;
        args.box = boxes[size_t(i)];
        TaskFuncParams tmpl;
        tmpl.args = &args;
        for (int b = 0; b < bands; ++b) {
            tmpl.y0 = int(int64_t(h) * b / bands);
            tmpl.y1 = int(int64_t(h) * (b + 1) / bands);
            if (tmpl.y1 > tmpl.y0) MP_MT_StartTask(&fusedBand<L, WrapX>, &tmpl);
        }
        MP_MT_WaitAllTasks();
        in = out;
    }
    if (copyAtEnd) copyChannels<L>(work, dst, w, h);
    return MP_SUCCESS;
}

// Argument block of the multi-threaded blurs, on the stack of the run; the
// workers reach it through job.args.
struct BlurArgs {
    const void* src = nullptr;
    void* work = nullptr;
    void* dst = nullptr;
    int width = 0;
    int height = 0;
    int radius = 0;
};

template <class L, bool WrapX>
void rowWorker(TaskFuncParams job) {
    const auto* a = static_cast<const BlurArgs*>(job.args);
    horizontalRows<L, WrapX>(static_cast<const typename L::Elem*>(a->src), static_cast<typename L::Elem*>(a->work),
                             a->width, job.y0, job.y1, a->radius);
}

template <class L>
void columnWorker(TaskFuncParams job) {
    using Acc = typename L::Acc;
    const auto* a = static_cast<const BlurArgs*>(job.args);
    const int n = job.extra > 0 ? job.extra : 1;
    const int x0 = int(int64_t(a->width) * job.jobIndex / n);
    const int x1 = int(int64_t(a->width) * (job.jobIndex + 1) / n);
    if (x1 <= x0) return;
    const std::unique_ptr<Acc[]> sums(new (std::nothrow) Acc[size_t(x1 - x0) * L::channels]);
    if (!sums) return;  // this job's columns stay unwritten
    verticalColumns<L, false>(static_cast<const typename L::Elem*>(a->work), static_cast<typename L::Elem*>(a->dst),
                              a->width, a->height, x0, x1, a->radius, sums.get());
}

// Multi-threaded driver: rows split into bands, then N column jobs. WrapX
// wraps the columns around the left and right edge (a panorama's seam) while
// rows stay clamped. Every iteration after the first reads the previous
// result, so the blur also compounds when source and destination differ.
template <class L, bool WrapX = false>
int blurMulti(int w, int h, typename L::Elem* src, typename L::Elem* dst, int bytesPerPixel, const Plan& plan) {
    using T = typename L::Elem;
    if (!src || !dst) return MP_ZEROPOINTER;
    if (w <= 0 || h <= 0 || plan.iterations < 1) return MP_SUCCESS;
    if constexpr (L::kind == Kind::Int16) {
        std::vector<Span> boxes;
        bool small = true;
        int remaining = plan.radius;
        for (int k = 0; k < plan.iterations && small; ++k) {
            const int r = plan.radiusOf(k, remaining);
            if (r <= 0) continue;
            const int c = std::min(r, w - 1);
            small = 2 * c + 1 <= kFusedMaxTaps;
            boxes.push_back(Span(c));
        }
        if (small) return blurFused<L, WrapX>(w, h, src, dst, bytesPerPixel, boxes);
    }
    const kf::core::PooledBlock workBlock = kf::core::acquirePooled(workBytes(w, h, bytesPerPixel, sizeof(T) * L::stride));
    T* const work = workBlock.as<T>();
    if (!work) return MP_OUTOFMEMORY;
    BlurArgs args;
    args.src = src;
    args.work = work;
    args.dst = dst;
    args.width = w;
    args.height = h;
    const int n = std::max(1, MP_UI_GetThreadCount());
    int remaining = plan.radius;
    for (int k = 0; k < plan.iterations; ++k) {
        int r = plan.radiusOf(k, remaining);
        if (r <= 0) continue;
        args.radius = std::min(r, w - 1);
        TaskFuncParams tmpl;
        tmpl.args = &args;
        MP_MT_RunRowBands(&rowWorker<L, WrapX>, tmpl, h);
        for (int j = 0; j < n; ++j) {
            tmpl.jobIndex = j;
            tmpl.extra = n;
            tmpl.y0 = 0;
            tmpl.y1 = h;
            MP_MT_StartTask(&columnWorker<L>, &tmpl);
        }
        MP_MT_WaitAllTasks();
        args.src = dst;
    }
    return MP_SUCCESS;
}

Plan evenPlan(int radius, int iterations) {
    Plan p;
    p.iterations = iterations;
    p.radius = iterations >= 1 ? radius / iterations : 0;
    return p;
}

Plan ceilPlan(int radius, int iterations) {
    Plan p;
    p.schedule = Schedule::Stepped;
    p.iterations = iterations;
    p.radius = radius;
    p.step = iterations >= 1 ? int((int64_t(radius) + iterations - 1) / iterations) : 0;
    return p;
}

// Radius and iterations from p[0][0] and p[1][0]: radius trunc(R / I).
Plan paramsPlan(const MP_Params* params) {
    Plan p;
    if (!params) return p;
    const float R = params->p[0][0];
    const float I = params->p[1][0];
    p.iterations = truncToInt(I);
    if (p.iterations >= 1) p.radius = truncToInt(R / I);
    return p;
}

}  // namespace

int MP_BoxBlurGrey16(int width, int height, int16_t* src, int16_t* dst, int, int bytesPerPixel,
                     MP_Params* params) {
    return blurSingle<SignedGrey, false>(width, height, src, dst, bytesPerPixel, paramsPlan(params));
}

int MP_BoxBlurGrey16Wrap(int width, int height, int16_t* src, int16_t* dst, int, int bytesPerPixel,
                         MP_Params* params) {
    return blurSingle<SignedGrey, true>(width, height, src, dst, bytesPerPixel, paramsPlan(params));
}

int MP_BoxBlurGrey16Stepped(int width, int height, uint16_t* src, uint16_t* dst, int, int bytesPerPixel,
                            MP_Params* params) {
    Plan p;
    if (params) {
        const int R = truncToInt(params->p[0][0]);
        const int I = truncToInt(params->p[1][0]);
        p.schedule = Schedule::Stepped;
        p.iterations = I;
        p.radius = R;
        p.step = I >= 1 ? int((int64_t(R) + 1) / I) : 0;
    }
    return blurSingle<UnsignedGrey, true>(width, height, src, dst, bytesPerPixel, p);
}

constexpr int kMaxEvenBoxPasses = 64;

int MP_BoxBlurGrey16EvenBox(int width, int height, const uint16_t* src, uint16_t* dst, int sampleBytes,
                            const MP_Params* params, bool wrapColumns) {
    Plan p = paramsPlan(params);
    p.evenBox = true;
    // Repeated boxes converge on the mean long before this many passes; a
    // huge pass row must not keep the caller's thread for hours.
    p.iterations = std::min(p.iterations, kMaxEvenBoxPasses);
    // The source is only read: the first horizontal pass writes the work buffer.
    auto* in = const_cast<uint16_t*>(src);
    return wrapColumns ? blurSingle<UnsignedGrey, true, false>(width, height, in, dst, sampleBytes, p)
                       : blurSingle<UnsignedGrey, false, false>(width, height, in, dst, sampleBytes, p);
}

int MP_BoxBlurFloat(int radius, int iterations, int width, int height, float* src, float* dst, int,
                    int bytesPerPixel) {
    return blurSingle<FloatGrey, false>(width, height, src, dst, bytesPerPixel, evenPlan(radius, iterations));
}

int MP_MT_BoxBlurSignedGrey16(int radius, int iterations, int width, int height, int16_t* src, int16_t* dst, int,
                              int bytesPerPixel) {
    return blurMulti<SignedGrey>(width, height, src, dst, bytesPerPixel, evenPlan(radius, iterations));
}

int MP_MT_BoxBlurGrey16(int radius, int iterations, int width, int height, uint16_t* src, uint16_t* dst, int,
                        int bytesPerPixel) {
    return blurMulti<UnsignedGrey>(width, height, src, dst, bytesPerPixel, ceilPlan(radius, iterations));
}

void MP_BoxBlurGrey16Rows::start(int radius, int width, int height, const uint16_t* src, bool wrapColumns) {
    src_ = src;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The box of the multi-threaded drivers: held to the row (width - 1).
    radius_ = std::max(0, std::min(std::max(radius, 1), width_ - 1));
    slots_ = 2 * radius_ + 1;
    wrap_ = wrapColumns;
    ring_.resize(size_t(slots_) * size_t(width_));
    acc_.resize(size_t(width_));
    sums_.resize(size_t(width_));
    first_ = next_ = 0;
}

void MP_BoxBlurGrey16Rows::row(int y, uint16_t* out) {
    if (!src_ || !out || width_ <= 0 || y < 0 || y >= height_) return;
    const Span box(radius_);
    const size_t n = size_t(width_);
    const int32_t f = int32_t(Scale(box).f);
    const int lo = std::max(y - radius_, 0), hi = std::min(y + radius_, height_ - 1);
    // The rows formed for an earlier y that this one shares stay in the ring.
    if (lo < first_ || lo > next_) next_ = lo;
    first_ = lo;
    for (; next_ <= hi; ++next_) {
        const uint16_t* in = src_ + size_t(next_) * n;
        if (wrap_)
            fusedRow<uint16_t, 1, true>(in, slot(next_), acc_.data(), width_, box, f);
        else
            fusedRow<uint16_t, 1, false>(in, slot(next_), acc_.data(), width_, box, f);
    }
    std::fill(sums_.begin(), sums_.end(), 0);
    for (int v = y - radius_; v <= y + radius_; ++v) slideSums(sums_.data(), slot(std::clamp(v, 0, height_ - 1)), nullptr, n);
    boxOut(sums_.data(), out, n, f);
}

int MP_MT_BoxBlurGrey16WrapH(int radius, int iterations, int width, int height, const uint16_t* src,
                             uint16_t* dst) {
    // The source is only read: the first horizontal pass writes the work buffer.
    return blurMulti<UnsignedGrey, true>(width, height, const_cast<uint16_t*>(src), dst, 0,
                                         ceilPlan(radius, iterations));
}

int MP_MT_BoxBlurRGB16(int radius, int iterations, int width, int height, uint16_t* src, uint16_t* dst, int,
                       int bytesPerPixel) {
    if (width <= 0 || height <= 0) return MP_RESULT_INVALID;
    return blurMulti<Rgb16>(width, height, src, dst, bytesPerPixel, evenPlan(radius, iterations));
}

int MP_MT_BoxBlurRB16(int radius, int iterations, int width, int height, uint16_t* src, uint16_t* dst, int,
                      int bytesPerPixel) {
    return blurMulti<Rb16>(width, height, src, dst, bytesPerPixel, evenPlan(radius, iterations));
}

int MP_MT_BoxBlurVec3(int radius, int iterations, int width, int height, float* src, float* dst, int,
                      int bytesPerPixel) {
    return blurMulti<FloatRgb>(width, height, src, dst, bytesPerPixel, evenPlan(radius, iterations));
}
