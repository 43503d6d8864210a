// The four-lane exponential (and its wider forms) gives the C library's
// expf bit for bit over the range its callers use (the damping of the deconvolution: exp(-t^2) with
// t^2 up to 18), so the operators' outputs do not change with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/exp4.h"

namespace {

float fromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The sixteen-lane form with the table read by permutes, which only code
// compiled for AVX-512 takes.
__attribute__((target("avx512f"))) void expPermuted(const float* x, float* out) {
    kf::core::expLanes<16, true>(x, out);
}
const bool g_avx512 = __builtin_cpu_supports("avx512f");

// Every lane of exp4(x) against std::exp; the count of differences.
int mismatches(const float (&x)[4]) {
    kf::core::F4x v = {x[0], x[1], x[2], x[3]};
    const kf::core::F4x e = kf::core::exp4(v);
    // The sixteen-lane form the widest processors take, with the four
    // values in reverse order in every quarter.
    float wide[16], wideOut[16];
    for (int k = 0; k < 16; ++k) wide[k] = x[3 - k % 4];
    kf::core::expLanes<16>(wide, wideOut);
    int bad = 0;
    for (int k = 0; k < 4; ++k)
        if (bitsOf(e[k]) != bitsOf(std::exp(x[k]))) {
            ADD_FAILURE() << "exp(" << std::hexfloat << x[k] << "): " << e[k] << " instead of " << std::exp(x[k]);
            ++bad;
        }
    for (int k = 0; k < 16; ++k)
        if (bitsOf(wideOut[k]) != bitsOf(std::exp(wide[k]))) {
            ADD_FAILURE() << "16 lanes, exp(" << std::hexfloat << wide[k] << "): " << wideOut[k];
            ++bad;
        }
    if (g_avx512) {
        float permuted[16];
        expPermuted(wide, permuted);
        for (int k = 0; k < 16; ++k)
            if (bitsOf(permuted[k]) != bitsOf(std::exp(wide[k]))) {
                ADD_FAILURE() << "16 lanes permuted, exp(" << std::hexfloat << wide[k] << "): " << permuted[k];
                ++bad;
            }
    }
    return bad;
}

TEST(Exp4, EdgesOfTheRangeGiveTheLibraryBits) {
    const float edges[][4] = {{0.0f, -0.0f, -18.0f, -18.5f},
                              {-1e-45f, -1e-38f, -1e-10f, -1e-7f},
                              {-0.5f, -1.0f, -std::log(2.0f), -2.0f},
                              {-1.0f / 32.0f, -std::nextafter(1.0f, 0.0f), -std::nextafter(18.0f, 19.0f), -17.9999f}};
    for (const auto& x : edges) EXPECT_EQ(mismatches(x), 0);
}

TEST(Exp4, ASampleOfEveryFloatDownToMinus18GivesTheLibraryBits) {
    // Every 251st float from -0 to -18.5 (about 4.4 million; all of them
    // were compared when the function was written), with the step odd so
    // every low-bit pattern and every table entry is met.
    const uint32_t last = bitsOf(-18.5f);
    int bad = 0;
    float x[4];
    int n = 0;
    for (uint64_t b = 0x80000000u; b <= last && bad < 10; b += 251) {
        x[n++] = fromBits(uint32_t(b));
        if (n == 4) {
            bad += mismatches(x);
            n = 0;
        }
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
