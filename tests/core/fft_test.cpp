// The power-of-two transforms against the defining sums, and their use for
// a correlation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/fft.h"

namespace {

using cd = std::complex<double>;

// Evaluates the sum term by term, with a negative exponent forward and a positive one for the
// inverse. Neither direction is scaled, so the plan's inverse is expected to leave out the
// division by n as well.
std::vector<cd> naiveDft(const std::vector<cd>& x, bool inverse) {
    const size_t n = x.size();
    std::vector<cd> out(n);
    const double sign = inverse ? 1.0 : -1.0;
    // Taking j * k modulo n keeps the angle within one turn, where sine and cosine lose less
    // precision than at large arguments.
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n; ++j)
            out[k] += x[j] * std::polar(1.0, sign * 2.0 * M_PI * double(j * k % n) / double(n));
    return out;
}

// The order of the two draws for the real and imaginary parts is left to the compiler, so tests
// may compare transforms of one signal but not rely on particular values.
std::vector<cd> randomSignal(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-1000.0, 1000.0);
    std::vector<cd> x(n);
    for (cd& v : x) v = cd(d(rng), d(rng));
    return x;
}

// The largest distance between matching elements. The second vector must be at least as long as
// the first.
double maxError(const std::vector<cd>& a, const std::vector<cd>& b) {
    double e = 0.0;
    for (size_t i = 0; i < a.size(); ++i) e = std::max(e, std::abs(a[i] - b[i]));
    return e;
}

TEST(Fft, OneDimensionMatchesTheDefiningSumBothWays) {
    for (int n : {2, 4, 8, 64, 512}) {
        const kf::core::FftPlan plan(n);
        const std::vector<cd> x = randomSignal(size_t(n), unsigned(n));
        for (bool inverse : {false, true}) {
            // The standard lets an array of complex doubles be read as alternating real and
            // imaginary doubles, which is the layout the plan works on in place.
            std::vector<cd> y = x;
            if (inverse) plan.inverse(reinterpret_cast<double*>(y.data()));
            else plan.forward(reinterpret_cast<double*>(y.data()));
            // The bound grows with the length and with the signal's range of 1000; for n = 512 it
            // is about 0.0005.
            EXPECT_LT(maxError(y, naiveDft(x, inverse)), 1e-9 * n * 1000.0) << "n " << n << " inverse " << inverse;
        }
    }
}

TEST(Fft, TwoDimensionsRoundTripAndCorrelate) {
    const int n = 32;
    const kf::core::FftPlan plan(n);
    // Work space for one column of n complex values, hence 2n doubles.
    std::vector<double> column(2 * n);
    // Round trip: forward then inverse gives n^2 times the block.
    std::vector<cd> x = randomSignal(size_t(n) * n, 7), y = x;
    plan.forward2D(reinterpret_cast<double*>(y.data()), column.data());
    plan.inverse2D(reinterpret_cast<double*>(y.data()), column.data());
    for (cd& v : y) v /= double(n) * n;
    EXPECT_LT(maxError(x, y), 1e-9);

    // Correlation of a real image with a 3 x 3 kernel through the spectra
    // equals the direct sum where the kernel does not wrap.
    std::vector<cd> img(size_t(n) * n), ker(size_t(n) * n);
    for (int i = 0; i < n * n; ++i) img[size_t(i)] = cd(double((i * 37) % 101), 0.0);
    const double k3[3][3] = {{1, 2, 1}, {0, 5, 0}, {-1, 3, 2}};
    // The kernel's top left corner lies at the origin, so the result at (y0, x0) belongs to the
    // window that starts there, not to one centred on it.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) ker[size_t(r) * n + size_t(c)] = k3[r][c];
    plan.forward2D(reinterpret_cast<double*>(img.data()), column.data());
    plan.forward2D(reinterpret_cast<double*>(ker.data()), column.data());
    // The conjugate makes the product a correlation; without it the kernel would be applied
    // mirrored, as a convolution. Dividing by n * n undoes the gain of the unscaled round trip.
    for (size_t i = 0; i < img.size(); ++i) img[i] *= std::conj(ker[i]) / (double(n) * n);
    plan.inverse2D(reinterpret_cast<double*>(img.data()), column.data());
    for (int y0 = 0; y0 + 2 < n; y0 += 5)
        for (int x0 = 0; x0 + 2 < n; x0 += 3) {
            double direct = 0.0;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) direct += k3[r][c] * double((((y0 + r) * n + x0 + c) * 37) % 101);
            EXPECT_NEAR(img[size_t(y0) * n + size_t(x0)].real(), direct, 1e-8);
        }
}

// The inverse that finishes only the left columns gives them the full
// inverse's bits, for column counts inside a block of eight, on one, past
// the end and none.
TEST(Fft, InverseOfTheLeftColumnsKeepsTheirBits) {
    const int n = 64;
    const kf::core::FftPlan plan(n);
    const std::vector<cd> x = randomSignal(size_t(n) * n, 11);
    std::vector<cd> full = x;
    // The full inverse also runs with a null pointer in place of the work column.
    plan.inverse2D(reinterpret_cast<double*>(full.data()), nullptr);
    for (const int columns : {0, 1, 13, 40, 64, 90}) {
        std::vector<cd> left = x;
        plan.inverse2DLeftColumns(reinterpret_cast<double*>(left.data()), columns);
        // Only the requested columns are compared, because the contents of the others are left
        // open. For a request of 90 the check stops at the 64 that exist.
        for (int y = 0; y < n; ++y)
            for (int c = 0; c < std::min(columns, n); ++c) {
                const size_t i = size_t(y) * size_t(n) + size_t(c);
                ASSERT_EQ(left[i].real(), full[i].real()) << columns << " columns, at " << c << ", " << y;
                ASSERT_EQ(left[i].imag(), full[i].imag()) << columns << " columns, at " << c << ", " << y;
            }
    }
}

TEST(Fft, RefusesLengthsThatAreNoPowerOfTwo) {
    // Length 1 is refused although it is 2 to the power 0, so the shortest plan has length 2.
    for (int n : {0, 1, 3, 12, -8}) EXPECT_THROW(kf::core::FftPlan{n}, std::invalid_argument) << n;
}

}  // namespace
