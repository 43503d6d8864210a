#include "core/fft.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kf::core {

bool IsPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

FftPlan::FftPlan(int n) : n_(n) {
    if (!IsPowerOfTwo(n)) throw std::invalid_argument("FFT length must be a power of two");
    twiddle_.resize(size_t(n));
    for (int k = 0; k < n / 2; ++k) {
        const double a = -2.0 * M_PI * double(k) / double(n);
        twiddle_[2 * size_t(k)] = std::cos(a);
        twiddle_[2 * size_t(k) + 1] = std::sin(a);
    }
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    reversed_.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
        uint32_t r = 0;
        for (int b = 0; b < bits; ++b)
            if (k & (1 << b)) r |= 1u << (bits - 1 - b);
        reversed_[size_t(k)] = r;
    }
}

namespace {

// One butterfly on the complex values at a and b with the twiddle (wr, wi):
// x = b w; b = a - x; a = a + x, written out as xr = br wr - bi wi and
// xi = br wi + bi wr. The vector form computes the same products and sums
// (xr as br wr + (-(bi wi)), xi as bi wr + br wi: the same IEEE results).
inline void butterfly(double* a, double* b, double wr, double wi) {
#if defined(__SSE2__)
    const __m128d bv = _mm_loadu_pd(b);
    const __m128d t1 = _mm_mul_pd(bv, _mm_set1_pd(wr));                              // br wr, bi wr
    const __m128d t2 = _mm_mul_pd(_mm_shuffle_pd(bv, bv, 1), _mm_set1_pd(wi));      // bi wi, br wi
    const __m128d x = _mm_add_pd(t1, _mm_xor_pd(t2, _mm_set_pd(0.0, -0.0)));        // xr, xi
    const __m128d av = _mm_loadu_pd(a);
    _mm_storeu_pd(b, _mm_sub_pd(av, x));
    _mm_storeu_pd(a, _mm_add_pd(av, x));
#else
    const double xr = b[0] * wr - b[1] * wi;
    const double xi = b[0] * wi + b[1] * wr;
    b[0] = a[0] - xr;
    b[1] = a[1] - xi;
    a[0] += xr;
    a[1] += xi;
#endif
}

}  // namespace

// Iterative radix-2 decimation in time. The arithmetic is written out on
// doubles: complex<double>'s operator* checks for infinities on every
// product, which costs more than the butterfly itself.
void FftPlan::transform(double* d, bool inverse) const {
    const int n = n_;
    for (int k = 0; k < n; ++k) {
        const int r = int(reversed_[size_t(k)]);
        if (k < r) {
            std::swap(d[2 * k], d[2 * r]);
            std::swap(d[2 * k + 1], d[2 * r + 1]);
        }
    }
    // The first stage has only the twiddle 1.
    for (int i = 0; i < n; i += 2) {
        double* a = d + 2 * i;
        const double br = a[2], bi = a[3];
        a[2] = a[0] - br;
        a[3] = a[1] - bi;
        a[0] += br;
        a[1] += bi;
    }
    const double sign = inverse ? -1.0 : 1.0;
    for (int len = 4, step = n / 4; len <= n; len <<= 1, step >>= 1) {
        const int half = len / 2;
        for (int i = 0; i < n; i += len) {
            double* a = d + 2 * i;
            double* b = a + 2 * half;
            for (int k = 0; k < half; ++k) {
                const double wr = twiddle_[2 * size_t(k) * size_t(step)];
                const double wi = sign * twiddle_[2 * size_t(k) * size_t(step) + 1];
                butterfly(a + 2 * k, b + 2 * k, wr, wi);
            }
        }
    }
}

// The column transforms of a block of columns [x0, x1) at once, in place:
// every butterfly of the one-dimensional transform done for all columns of
// the block, each with exactly the arithmetic of transform(), so the
// results are the same bits. The block's rows stay in the cache across the
// stages, and the inner loops run along contiguous memory.
void FftPlan::transformColumns(double* data, int x0, int x1, bool inverse) const {
    const int n = n_;
    const size_t rowDoubles = 2 * size_t(n);
    const size_t from = 2 * size_t(x0), to = 2 * size_t(x1);
    auto row = [&](int y) { return data + size_t(y) * rowDoubles; };
    for (int k = 0; k < n; ++k) {
        const int r = int(reversed_[size_t(k)]);
        if (k < r) {
            double* a = row(k);
            double* b = row(r);
            for (size_t j = from; j < to; ++j) std::swap(a[j], b[j]);
        }
    }
    for (int i = 0; i < n; i += 2) {
        double* a = row(i);
        double* b = row(i + 1);
        for (size_t j = from; j < to; j += 2) {
            const double br = b[j], bi = b[j + 1];
            b[j] = a[j] - br;
            b[j + 1] = a[j + 1] - bi;
            a[j] += br;
            a[j + 1] += bi;
        }
    }
    const double sign = inverse ? -1.0 : 1.0;
    for (int len = 4, step = n / 4; len <= n; len <<= 1, step >>= 1) {
        const int half = len / 2;
        for (int i = 0; i < n; i += len) {
            for (int k = 0; k < half; ++k) {
                const double wr = twiddle_[2 * size_t(k) * size_t(step)];
                const double wi = sign * twiddle_[2 * size_t(k) * size_t(step) + 1];
                double* a = row(i + k);
                double* b = row(i + k + half);
                for (size_t j = from; j < to; j += 2) butterfly(a + j, b + j, wr, wi);
            }
        }
    }
}

void FftPlan::transform2D(double* data, double* column, bool inverse) const {
    (void)column;
    const int n = n_;
    const size_t rowDoubles = 2 * size_t(n);
    for (int y = 0; y < n; ++y) transform(data + size_t(y) * rowDoubles, inverse);
    // Blocks of 8 columns: 128 bytes of every row.
    constexpr int kBlock = 8;
    for (int x = 0; x < n; x += kBlock) transformColumns(data, x, std::min(n, x + kBlock), inverse);
}

void FftPlan::inverse2DLeftColumns(double* data, int columns) const {
    const int n = n_;
    const int used = std::clamp(columns, 0, n);
    const size_t rowDoubles = 2 * size_t(n);
    for (int y = 0; y < n; ++y) transform(data + size_t(y) * rowDoubles, true);
    constexpr int kBlock = 8;
    for (int x = 0; x < used; x += kBlock) transformColumns(data, x, std::min(n, x + kBlock), true);
}

}  // namespace kf::core
