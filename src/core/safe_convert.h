// Float-to-integer conversions that are defined for every input. A plain
// int(x) is undefined when x is NaN or outside the integer's range, and
// parameter values come from files and sliders: these saturate instead
// (NaN gives 0), truncating toward zero like int(x) everywhere else.
#pragma once

#include <cstdint>
#include <limits>

// trunc(x) clamped to [INT32_MIN, INT32_MAX]; NaN gives 0.
inline int32_t MP_TruncToInt(float x) {
    if (!(x == x)) return 0;
    if (x >= 2147483520.0f) return std::numeric_limits<int32_t>::max();  // largest float below 2^31
    if (x <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return int32_t(x);
}
inline int32_t MP_TruncToInt(double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(x);
}
// trunc(x) clamped to [lo, hi]; NaN counts as 0.
inline int32_t MP_TruncToRange(float x, int32_t lo, int32_t hi) {
    const int32_t v = MP_TruncToInt(x);
    return v < lo ? lo : (v > hi ? hi : v);
}
// A 16-bit sample from v * 65535 (or any scaled value): truncated and
// clamped to 0..65535; NaN gives 0.
inline uint16_t MP_TruncToSample(float x) {
    if (!(x > 0.0f)) return 0;
    if (x >= 65535.0f) return 65535;
    return uint16_t(x);
}
