// Building blocks of the operators' neutral-parameter tests (the facts'
// `neutral`): the comparisons against single-precision bounds and the tests
// that several operators share.
#pragma once

#include <cmath>

#include "core/mp_params.h"

namespace kf::runtime::neutral {

// Bounds are single-precision constants; "near" compares the
// single-precision difference in double precision against the
// single-precision 0.001.
constexpr float kEps = 0.001f;
inline bool low(float v) { return v <= kEps; }
inline bool high(float v) { return v >= 0.999f; }
inline bool mid(float v) { return v >= 0.499f && v <= 0.501f; }
inline bool near(float a, float b) { return double(std::fabs(a - b)) <= double(kEps); }

// p[0][0] and p[2][0] at most 0.001.
inline bool lowRows02(const MP_Params& b) { return low(b.p[0][0]) && low(b.p[2][0]); }
// Column 0 of rows 0 to 2 in the middle, p[4][0] low (p[3][0] not tested).
inline bool hsl(const MP_Params& b) { return mid(b.p[0][0]) && mid(b.p[1][0]) && mid(b.p[2][0]) && low(b.p[4][0]); }
// Column 0 of rows 0 to 7 in the middle, p[8][0] low.
inline bool palette(const MP_Params& b) {
    for (int r = 0; r < 8; ++r)
        if (!mid(b.p[r][0])) return false;
    return low(b.p[8][0]);
}
// Column 0 of rows 0 to 5 in the middle, p[6][0] low.
inline bool hueShift(const MP_Params& b) {
    for (int r = 0; r < 6; ++r)
        if (!mid(b.p[r][0])) return false;
    return low(b.p[6][0]);
}
// All six points of the row-0 curve on the diagonal, p[1][0] low.
inline bool gradation(const MP_Params& b) {
    for (int k = 0; k < 6; ++k)
        if (!near(b.p[0][2 * k], b.p[0][2 * k + 1])) return false;
    return low(b.p[1][0]);
}

}  // namespace kf::runtime::neutral
