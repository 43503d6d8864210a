// Fast Fourier transforms for convolutions with large kernels.
//
// A plan holds the twiddle factors and the bit-reversal order of one
// power-of-two length. Data are interleaved doubles (re, im, re, im, ...).
// Transforms run in place; the inverse is not scaled (callers fold 1 / n
// into a factor they apply anyway). A plan is read-only after construction,
// so one plan serves any number of threads.
#pragma once

#include <cstdint>
#include <vector>

namespace kf::core {

class FftPlan {
public:
    // n: a power of two, at least 2.
    explicit FftPlan(int n);

    int size() const { return n_; }
    void forward(double* data) const { transform(data, false); }
    void inverse(double* data) const { transform(data, true); }

    // A square n x n block (row-major, n complex values a row): rows, then
    // columns, the columns in blocks in place. `column` (2 * n doubles) is
    // not needed by the blocked column pass; callers may pass null.
    void forward2D(double* data, double* column) const { transform2D(data, column, false); }
    void inverse2D(double* data, double* column) const { transform2D(data, column, true); }
    // inverse2D for a caller that reads only the first `columns` columns of
    // the result: their values are the same bits as inverse2D's, the other
    // columns are left half transformed.
    void inverse2DLeftColumns(double* data, int columns) const;

private:
    void transform(double* data, bool inverse) const;
    void transform2D(double* data, double* column, bool inverse) const;
    void transformColumns(double* data, int x0, int x1, bool inverse) const;

    int n_;
    std::vector<double> twiddle_;     // e^(-2 pi i k / n), k < n / 2, interleaved
    std::vector<uint32_t> reversed_;  // bit-reversed index of every k
};

bool IsPowerOfTwo(int n);

}  // namespace kf::core
