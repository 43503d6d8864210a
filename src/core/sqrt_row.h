// Square roots of a row of floats in place, four lanes at a time.
//
// The vectorised pixel loops cannot take std::sqrt: the call the compiler
// keeps for a negative argument (it must set errno) stops the
// auto-vectoriser, and a per-function option does not lift it. The loops
// therefore leave the square roots to this pass. The vector square root is
// correctly rounded as the scalar one is, so every lane equals std::sqrt.
#pragma once

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kf::core {

inline void sqrtRow(float* v, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) _mm_storeu_ps(v + i, _mm_sqrt_ps(_mm_loadu_ps(v + i)));
#endif
    for (; i < n; ++i) v[i] = std::sqrt(v[i]);
}

}  // namespace kf::core
