#include "core/sincos_row.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/simd_dispatch.h"

namespace kf::core {

namespace {

// Quarter turns q are counted by adding and removing 1.5 * 2^23, which
// rounds to the nearest integer in any rounding-exact build. The first two
// parts of pi/2 have 8 and 11 bits, so q times either is exact while q stays
// below 2^13: angles below this bound.
constexpr float kMaxReduced = 8192.0f;

KF_SIMD_CLONES void polynomialRow(const float* angle, float* s, float* c, int n) {
    for (int i = 0; i < n; ++i) {
        // Angles the reduction cannot take are redone through libm below; here
        // they only must not overflow the quadrant count.
        const float x = std::fabs(angle[i]) < kMaxReduced ? angle[i] : 0.0f;
        const float q = (x * 0.63661977f + 12582912.0f) - 12582912.0f;
        // pi/2 in three parts whose products with q are exact.
        const float t = ((x - q * 1.5703125f) - q * 4.83751297e-4f) - q * 7.54978995e-8f;
        const float t2 = t * t;
        const float sp = t + t * t2 * (-1.66666546e-1f + t2 * (8.33216087e-3f + t2 * -1.95152959e-4f));
        const float cp =
            1.0f - 0.5f * t2 + t2 * t2 * (4.16666456e-2f + t2 * (-1.38873163e-3f + t2 * 2.44331571e-5f));
        const int k = static_cast<int>(q);
        const bool swap = (k & 1) != 0;
        const float sv = swap ? cp : sp;
        const float cv = swap ? sp : cp;
        s[i] = (k & 2) != 0 ? -sv : sv;
        c[i] = ((k + 1) & 2) != 0 ? -cv : cv;
    }
}

}  // namespace

void sinCosRow(const float* angle, float* s, float* c, int n) {
    polynomialRow(angle, s, c, n);
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(angle[i]) < kMaxReduced)) {
            s[i] = std::sin(angle[i]);
            c[i] = std::cos(angle[i]);
        }
}

}  // namespace kf::core
