/*
 * Measures elapsed time in milliseconds from the platform counter, wraps float and integer maths
 * helpers, and reports disk sizes in units of 2^30 bytes. The start and stop timer share one pair
 * of file-level variables, so a second start discards the first; a time stamp stays with the
 * caller, so stamped measurements may overlap.
 */
#include "core/mp_timing.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/diskspace.h"

namespace {
double g_start = 0;
double g_stop = 0;
}  // namespace

void MP_UI_StartTimer() { g_start = double(kf::platform::counterNow()); }

double MP_UI_StopTimer() {
    g_stop = double(kf::platform::counterNow());
    return (g_stop - g_start) / double(kf::platform::counterFrequency()) * 1000.0;
}

double MP_UI_GetTimeStamp() { return double(kf::platform::counterNow()); }

// timeStamp must be raw counter ticks from MP_UI_GetTimeStamp; dividing by the frequency gives
// seconds.
double MP_UI_GetElapsedMs(double timeStamp) {
    return (double(kf::platform::counterNow()) - timeStamp) / double(kf::platform::counterFrequency()) * 1000.0;
}

float MP_fabs(float x) { return std::fabs(x); }
float MP_log(float x) { return std::log(x); }
float MP_log2(float x) {
    const float a = std::log(x);
    const float b = std::log(2.0f);
    return a / b;
}
float MP_logb(float a, float b) {
    const float la = std::log(a);
    const float lb = std::log(b);
    return la / lb;
}
float MP_exp(float x) { return std::exp(x); }
float MP_sqrt(float x) { return std::sqrt(x); }
float MP_pow(float base, float exponent) { return std::pow(base, exponent); }
// If either argument is NaN the comparison fails and b is returned.
float MP_fmin(float a, float b) { return a <= b ? a : b; }
float MP_fmax(float a, float b) { return a >= b ? a : b; }
int MP_min(int a, int b) { return a < b ? a : b; }
int MP_max(int a, int b) { return a > b ? a : b; }
float MP_sign(float x) {
    if (x == 0.0f) return 0.0f;
    if (x > 0.0f) return 1.0f;
    return -1.0f;
}
float MP_clamp(float a, float lo, float hi) {
    if (a < lo) return lo;
    if (a > hi) return hi;
    return a;
}
int MP_clampInt(int a, int lo, int hi) {
    if (a < lo) return lo;
    if (a > hi) return hi;
    return a;
}
// Normalizes v in place and also returns the result. A zero or NaN length fails the test and gives
// the diagonal, whose components are about 1/sqrt(3).
MP_Float3 MP_normalize3(float* v) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(len > 0.0f)) {
        v[0] = v[1] = v[2] = 0.57735f;
    } else {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
    return MP_Float3{v[0], v[1], v[2]};
}

// Writes -1 to both outputs when the query fails; null outputs are skipped.
void MP_UI_GetDiskSpaceGB(const char* path, double* totalGB, double* freeGB) {
    int64_t total = -1, freeBytes = -1;
    const double gib = 1073741824.0;
    if (kf::platform::diskSpace(path, &total, &freeBytes)) {
        if (totalGB) *totalGB = double(total) / gib;
        if (freeGB) *freeGB = double(freeBytes) / gib;
    } else {
        if (totalGB) *totalGB = -1;
        if (freeGB) *freeGB = -1;
    }
}
