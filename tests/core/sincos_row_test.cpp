#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/sincos_row.h"

namespace {

// Against libm over the angles a turn with twist meets (a few turns either
// way, finely spaced, the quadrant borders included) and far beyond them.
TEST(SinCosRow, MatchesLibmOverManyTurns) {
    std::vector<float> angle;
    for (int i = -200000; i <= 200000; ++i) angle.push_back(float(i) * 0.00031f);
    for (int k = -64; k <= 64; ++k) angle.push_back(float(k) * 1.57079637f);
    for (float big : {1000.5f, -4321.25f, 8191.0f, -8191.9f, 65535.0f}) angle.push_back(big);
    std::vector<float> s(angle.size()), c(angle.size());
    // Odd lengths and offsets reach the tail of the vector loop too.
    kf::core::sinCosRow(angle.data(), s.data(), c.data(), 7);
    kf::core::sinCosRow(angle.data() + 7, s.data() + 7, c.data() + 7, int(angle.size()) - 7);
    double worst = 0.0;
    for (size_t i = 0; i < angle.size(); ++i) {
        const double x = double(angle[i]);
        worst = std::max({worst, std::fabs(double(s[i]) - std::sin(x)), std::fabs(double(c[i]) - std::cos(x))});
    }
    EXPECT_LT(worst, 1.2e-7) << "largest error";
}

TEST(SinCosRow, AnglesBeyondTheReductionGoThroughLibm) {
    const float inf = std::numeric_limits<float>::infinity();
    const float angle[] = {1.0e6f, -3.0e9f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    float s[6], c[6];
    kf::core::sinCosRow(angle, s, c, 6);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(s[i], std::sin(angle[i]));
        EXPECT_FLOAT_EQ(c[i], std::cos(angle[i]));
    }
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(std::isnan(s[i]) && std::isnan(c[i])) << i;
    EXPECT_NEAR(s[5], std::sin(0.5), 1e-7);
}

}  // namespace
