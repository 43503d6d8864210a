// Parameter-block helpers for operator tests.
#pragma once

#include "core/mp_params.h"

namespace kftest {

// Spline row with six points at x = 0, 0.2, ..., 1 and the same y.
inline void flatGradation(MP_Params& p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y;
    }
}

}  // namespace kftest
