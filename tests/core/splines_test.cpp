// Gradation spline: values, shortcuts, coefficient layout and the table pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/splines.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace splines_test {

namespace {

// Six control points of one curve. Only the four inner x values place knots; the outer two are
// replaced by fixed knots, while all six y values count.
struct Points {
    float x[6];
    float y[6];
};

// Five evenly spaced inner points on the identity.
const Points kIdentity{{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}};
// The y values zigzag on purpose: the curve swings outside 0..1, which the clamping test needs.
const Points kBump{{0.0f, 0.15f, 0.3f, 0.7f, 0.9f, 1.0f}, {0.1f, 0.9f, 0.2f, 0.95f, 0.05f, 0.6f}};

float spline(const Points& p, float x, int clamp) {
    return MP_cubicSpline(x, p.x[0], p.x[1], p.x[2], p.x[3], p.x[4], p.x[5], p.y[0], p.y[1], p.y[2], p.y[3],
                          p.y[4], p.y[5], clamp);
}

// Entry i holds the curve at i / 65535, limited to 0..1. The -1 fill lies outside that range, so
// an entry the call skipped would show up in a comparison.
std::vector<float> table(const Points& p) {
    std::vector<float> t(65536, -1.0f);
    MP_cubicSplineTable(0, 65536, t.data(), p.x[0], p.x[1], p.x[2], p.x[3], p.x[4], p.x[5], p.y[0], p.y[1], p.y[2],
                        p.y[3], p.y[4], p.y[5]);
    return t;
}

// One static block shared by the tests that call this. Values from an earlier test remain in it,
// so clear() has to come before filling.
MP_Params& block() {
    static MP_Params p;
    return p;
}

// Points are stored as x, y pairs within a row: point 2 lands in columns 4 and 5.
void setRow(MP_Params& prm, int row, const Points& pts) {
    for (int k = 0; k < 6; ++k) {
        prm.p[row][2 * k] = pts.x[k];
        prm.p[row][2 * k + 1] = pts.y[k];
    }
}

class SplineTest : public CoreTest {};

}  // namespace

TEST_F(SplineTest, IdentityPointsGiveNearIdentityTable) {
    const auto t = table(kIdentity);
    // The outer knots sit at -0.01 and 1.01, so the ends miss 0 and 1 slightly.
    EXPECT_NEAR(t[0], 0.0094f, 5e-4f);
    // The points are symmetric about (0.5, 0.5), so the middle entry is not pulled off by the
    // outer knots.
    EXPECT_NEAR(t[32768], 0.5f, 5e-4f);
    EXPECT_NEAR(t[65535], 0.9906f, 5e-4f);
    EXPECT_GT(t[0], 0.0f);
    EXPECT_LT(t[65535], 1.0f);
    for (int i = 1; i < 65536; ++i) ASSERT_GE(t[i], t[i - 1]);
}

TEST_F(SplineTest, PassesThroughInnerPointsAndIgnoresOuterX) {
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(spline(kBump, kBump.x[k], 0), kBump.y[k], 1e-5f) << k;
    Points moved = kBump;
    // Both values break the ascending order (0.3 lies above x[1] = 0.15, 0.42 below x[4] = 0.9),
    // so a curve that used them would differ clearly.
    moved.x[0] = 0.3f;   // stored outer x values have no effect
    moved.x[5] = 0.42f;
    for (float x : {-0.2f, 0.0f, 0.05f, 0.5f, 0.99f, 1.0f, 1.2f}) EXPECT_EQ(spline(kBump, x, 0), spline(moved, x, 0));
}

TEST_F(SplineTest, EqualValuesShortcutAndClamping) {
    const Points flat{{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f}};
    const Points high{{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f}};
    for (float x : {-1.0f, 0.0f, 0.33f, 1.0f, 5.0f}) {
        EXPECT_EQ(spline(flat, x, 1), 0.7f);
        EXPECT_EQ(spline(high, x, 1), 1.2f) << "the shortcut skips the clamp";
    }
    // The table limits its values even when all y are equal: 1.2 becomes 1.0 here, though the
    // single evaluation above returns 1.2.
    for (float v : table(high)) ASSERT_EQ(v, 1.0f);
    // Without the shortcut the bump overshoots; the clamp only applies on request.
    bool over = false;
    // The unclamped result serves as the reference for the clamped one. Without at least one
    // overshoot the comparison would prove nothing, hence the flag.
    for (int i = 0; i <= 100; ++i) {
        const float x = i / 100.0f;
        const float raw = spline(kBump, x, 0);
        const float c = spline(kBump, x, 1);
        EXPECT_EQ(c, std::fmin(1.0f, std::fmax(0.0f, raw)));
        over = over || raw < 0.0f || raw > 1.0f;
    }
    EXPECT_TRUE(over) << "test points should overshoot somewhere";
}

// From the last knot at 1.01 onwards the curve is constant and not extrapolated, so an exact
// comparison with y[5] holds.
TEST_F(SplineTest, BeyondLastKnotIsLastValueExactly) {
    EXPECT_EQ(spline(kBump, 1.01f, 0), kBump.y[5]);
    EXPECT_EQ(spline(kBump, 3.0f, 0), kBump.y[5]);
}

TEST_F(SplineTest, CoincidingInnerKnotsStayFinite) {
    // Points 2 and 3 share x = 0.5 but differ in y, giving a segment of width 0, where a plain
    // division by the width would yield infinity or NaN. Step 100 of the loop hits that x exactly.
    const Points twin{{0, 0.2f, 0.5f, 0.5f, 0.8f, 1}, {0.0f, 0.3f, 0.4f, 0.6f, 0.7f, 1.0f}};
    for (int i = 0; i <= 200; ++i) {
        const float v = spline(twin, i / 200.0f, 0);
        ASSERT_TRUE(std::isfinite(v)) << i;
    }
    // NaN fails both comparisons, so this range check also covers finiteness.
    for (float v : table(twin)) ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
}

TEST_F(SplineTest, CoefficientLayoutAndKernelEvaluationMatchTheCurve) {
    MP_Params& p = block();
    p.clear();
    const Points& b = kBump;
    MP_calcSplineCoefficients(b.x[0], b.x[1], b.x[2], b.x[3], b.x[4], b.x[5], b.y[0], b.y[1], b.y[2], b.y[3],
                              b.y[4], b.y[5], &p);
    // Seven knots for six points: entry 0 is an extra one with all coefficients 0, and point k
    // sits at entry k + 1. Entry 6 keeps only its constant term, which makes the curve flat past
    // 1.01.
    const float xp[7] = {-0.02f, -0.01f, b.x[1], b.x[2], b.x[3], b.x[4], 1.01f};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(p.xp[k], xp[k]) << k;
    EXPECT_EQ(p.a[0], 0.0f);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(p.a[k], b.y[k - 1]);
    EXPECT_EQ(p.b[0], 0.0f);
    EXPECT_EQ(p.c[0], 0.0f);
    EXPECT_EQ(p.d[0], 0.0f);
    EXPECT_EQ(p.b[6], 0.0f);
    EXPECT_EQ(p.c[6], 0.0f);
    EXPECT_EQ(p.d[6], 0.0f);
    EXPECT_EQ(p.c[1], 0.0f) << "natural end condition";
    const auto t = table(b);
    for (int i = 0; i < 65536; i += 97) {
        // Multiplying by the reciprocal can round differently from dividing by 65535, and the
        // exact comparisons below need the same x as the table pass.
        const float x = float(i) * (1.0f / 65535.0f);
        ASSERT_EQ(MP_cubicSplineFromCoefficients(x, &p), spline(b, x, 1)) << i;
        ASSERT_EQ(t[i], spline(b, x, 1)) << i;
    }
}

TEST_F(SplineTest, GradationTablePassUsesRowTwoAndAnyThreadCount) {
    const auto expected = table(kBump);
    MP_Params& p = block();
    for (int threads : {1, 3, 7}) {
        MP_UI_ApplyStartValues(threads);
        p.clear();
        setRow(p, 2, kBump);
        setRow(p, 1, kIdentity);  // other rows are not read
        // Refilled for each thread count, so results of the previous round cannot pass for new
        // ones. The curve is limited to 0..1 and never yields -5.
        std::fill(std::begin(MP_GradationTable), std::end(MP_GradationTable), -5.0f);
        MP_MT_CalcGradationTable2bPass(&p);
        for (int i = 0; i < 65536; ++i) ASSERT_EQ(MP_GradationTable[i], expected[i]) << threads << " " << i;
    }
    // A single job fills exactly its own range.
    std::fill(std::begin(MP_GradationTable), std::end(MP_GradationTable), -5.0f);
    TaskFuncParams job;
    // The middle third of the table, 65536 / 3 = 21845 rounded down. y1 is exclusive: 43689 is
    // written and 43690 keeps its marker. Row 2 still holds kBump from the last round.
    job.y0 = 21845;
    job.y1 = 43690;
    job.params = &p;
    MP_MT_CalcGradationTable2b(job);
    EXPECT_EQ(MP_GradationTable[21844], -5.0f);
    EXPECT_EQ(MP_GradationTable[21845], expected[21845]);
    EXPECT_EQ(MP_GradationTable[43689], expected[43689]);
    EXPECT_EQ(MP_GradationTable[43690], -5.0f);
}

}  // namespace splines_test
