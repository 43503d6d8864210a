/*
 * Checks the opacity mask that up to 32 elliptical shapes draw over an image. A test writes shapes
 * as groups of eight floats into one row of the parameter table, runs the preparation for an image
 * size, then reads the mask pixel by pixel. The preparation replaces the row's values with
 * prepared ones and fills tables kept outside the parameters. A further case therefore clears the
 * parameters, sets its shapes again and prepares again before it reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/core_fixture.h"
#include "core/geometry.h"
#include "core/mp_params.h"

namespace {

constexpr int kRow = 4;

// The fields stand in the order of the eight floats of a shape. dir selects adding (1) or
// subtracting (2), and the half-axes rx, ry and the centre cx, cy are fractions of the image size.
struct Shape {
    float dir, rx, ry, soft, kind, opacity, cx, cy;
};

// Ellipse (n = 2) with a hard profile exponent of 2 unless told otherwise.
Shape ellipse(float dir, float rx, float ry, float cx, float cy, float opacity = 1.0f) {
    // Preparation turns soft 0 into the exponent 1.999 + 0.001 = 2 and kind 0.5 into n = 2, which
    // the first test checks.
    return {dir, rx, ry, 0.0f, 0.5f, opacity, cx, cy};
}

class GeometryMask : public CoreTest {
protected:
    std::unique_ptr<MP_Params> params = std::make_unique<MP_Params>();
    int w = 0, h = 0;

    void SetUp() override {
        // The override hides the fixture's own set-up, so it has to be called here.
        CoreTest::SetUp();
        params->clear();
    }
    void set(int i, const Shape& s) {
        // Shape i occupies floats 8 * i to 8 * i + 7, so shape 3 starts at float 24.
        float* p = &params->p[kRow][8 * i];
        const float v[8] = {s.dir, s.rx, s.ry, s.soft, s.kind, s.opacity, s.cx, s.cy};
        for (int k = 0; k < 8; ++k) p[k] = v[k];
    }
    void prepare(int width, int height) {
        w = width;
        h = height;
        // A failed ASSERT leaves only this helper; the calling test would go on.
        ASSERT_EQ(MP_calcGeometryPrepare(w, h, kRow, params.get()), MP_SUCCESS);
    }
    // Valid only after prepare, since it reads the mask for the size stored there.
    float at(int x, int y) const { return MP_calcGeometryMethodOpacity(x, y, w, h, kRow, params.get()); }
};

TEST_F(GeometryMask, CentreGivesShapeOpacityAndOutsideIsZero) {
    set(3, ellipse(1, 0.2f, 0.2f, 0.5f, 0.5f, 0.8f));
    prepare(100, 100);
    EXPECT_EQ(params->geometry_needed, 1);
    EXPECT_EQ(params->geometry_addam, 1);
    EXPECT_EQ(params->geometry_addidx[0], 3);
    EXPECT_EQ(params->geometry_subam, 0);
    EXPECT_FLOAT_EQ(at(50, 50), 0.8f);
    EXPECT_EQ(at(0, 0), 0.0f);
    EXPECT_EQ(at(50, 75), 0.0f);  // beyond the half-height of 20 px
    // The row now holds the prepared values.
    const float* s = &params->p[kRow][24];
    // The row keeps the reciprocal of the half-width in pixels: (0.2 * 0.999 + 0.001) * 100 =
    // 20.08. The added 0.001 keeps a zero half-width from dividing by zero.
    EXPECT_FLOAT_EQ(s[1], 1.0f / ((0.2f * 0.999f + 0.001f) * 100.0f));
    EXPECT_FLOAT_EQ(s[3], 1.999f + 0.001f);
    EXPECT_NEAR(s[4], 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s[6], 50.0f);
    EXPECT_FLOAT_EQ(s[7], 50.0f);
    // Hard-edged ellipse: (1 - len^(1/(0.08 n + 0.92)))^2 * opacity about
    // half-way out (10 px of a 20.08 px half-width), up to the tabulation.
    const float d = 10.0f / 20.08f;
    // With n = 2 the root is 1 / 1.08. d is about 0.498, its square 0.248, the root of that 0.275,
    // so the result is 0.725 squared times 0.8, about 0.42.
    const float want = std::pow(1.0f - std::pow(d * d, 1.0f / 1.08f), 2.0f) * 0.8f;
    EXPECT_NEAR(at(60, 50), want, 1e-3f);
    EXPECT_NEAR(at(50, 40), want, 1e-3f);
}

TEST_F(GeometryMask, OverlapTakesMaximumAndSubtractionTheDifference) {
    const Shape a = ellipse(1, 0.3f, 0.3f, 0.4f, 0.5f, 0.9f);
    const Shape b = ellipse(1, 0.3f, 0.3f, 0.6f, 0.5f, 0.7f);
    const Shape cut = ellipse(2, 0.1f, 0.1f, 0.5f, 0.5f, 0.5f);
    // The columns lie around both centres, 40 and 60, and mirror each other about the cut's centre
    // at 50.
    const int xs[] = {35, 45, 50, 55, 65};
    float va[5], vb[5], vc[5];
    set(0, a);
    prepare(100, 100);
    for (int i = 0; i < 5; ++i) va[i] = at(xs[i], 50);
    params->clear();
    set(1, b);
    prepare(100, 100);
    for (int i = 0; i < 5; ++i) vb[i] = at(xs[i], 50);
    params->clear();
    set(2, cut);
    prepare(100, 100);
    // A mask with nothing but a subtractive shape starts from 1, so 1 minus the mask recovers what
    // the cut takes away.
    for (int i = 0; i < 5; ++i) vc[i] = 1.0f - at(xs[i], 50);  // the cut's own profile
    params->clear();
    set(0, a);
    set(1, b);
    prepare(100, 100);
    // Overlapping additive shapes do not sum up; the stronger one wins at each pixel.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(at(xs[i], 50), std::fmax(va[i], vb[i])) << xs[i];
    params->clear();
    set(0, a);
    set(1, b);
    set(2, cut);
    prepare(100, 100);
    EXPECT_EQ(params->geometry_subam, 1);
    EXPECT_EQ(params->geometry_subidx[0], 2);
    for (int i = 0; i < 5; ++i) {
        const float d = std::fmax(va[i], vb[i]) - vc[i];
        // Columns 35 and 65 are 15 px from the cut's centre, beyond its half-width of 10.09 px, so
        // nothing is taken off there. Differences under 0.0025 are expected as 0.
        EXPECT_NEAR(at(xs[i], 50), d < 0.0025f ? 0.0f : d, 1e-6f) << xs[i];
    }
    // A cut stronger than the selection leaves 0.
    params->clear();
    set(0, ellipse(1, 0.3f, 0.3f, 0.5f, 0.5f, 0.3f));
    set(1, ellipse(2, 0.1f, 0.1f, 0.5f, 0.5f, 0.9f));
    prepare(100, 100);
    // 0.3 - 0.9 would be negative; the mask stops at 0.
    EXPECT_EQ(at(50, 50), 0.0f);
}

TEST_F(GeometryMask, OnlySubtractiveStartsFromFullSelection) {
    set(5, ellipse(2, 0.2f, 0.2f, 0.5f, 0.5f, 0.6f));
    prepare(80, 60);
    EXPECT_EQ(at(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(at(40, 30), 1.0f - 0.6f);
}

TEST_F(GeometryMask, LowOpacitiesAreCutToZero) {
    set(0, ellipse(1, 0.2f, 0.2f, 0.5f, 0.5f, 0.002f));
    prepare(100, 100);
    // 0.002 lies below the threshold of 0.0025 and is dropped, while 0.003 below passes unchanged.
    EXPECT_EQ(at(50, 50), 0.0f);
    params->clear();
    set(0, ellipse(1, 0.2f, 0.2f, 0.5f, 0.5f, 0.003f));
    prepare(100, 100);
    EXPECT_FLOAT_EQ(at(50, 50), 0.003f);
    params->clear();
    set(0, ellipse(1, 0.2f, 0.2f, 0.5f, 0.5f, 1.7f));
    prepare(100, 100);
    // An opacity above 1 is limited to 1.
    EXPECT_EQ(at(50, 50), 1.0f);
}

TEST_F(GeometryMask, PanoramaWrapsColumnsButNotRows) {
    const Shape s = ellipse(1, 0.1f, 0.1f, 1.0f, 0.5f);
    const Shape bottom = ellipse(1, 0.1f, 0.1f, 0.5f, 1.0f);
    set(0, s);
    set(1, bottom);
    prepare(100, 100);
    // The shape's centre is column 100, one past the last. Without wrapping, column 2 is 98 px
    // away from it and column 98 is 2 px away.
    EXPECT_EQ(at(2, 50), 0.0f);
    EXPECT_GT(at(98, 50), 0.5f);
    params->clear();
    set(0, s);
    set(1, bottom);
    MP_UI_SetPanoramaMode(1);
    prepare(100, 100);
    // The mode is switched off before the mask is read, yet the wrap remains: it is fixed during
    // preparation. Resetting here also keeps the mode from reaching later tests.
    MP_UI_SetPanoramaMode(0);
    EXPECT_FLOAT_EQ(at(2, 50), at(98, 50));  // both 2 px from the edge
    EXPECT_GT(at(2, 50), 0.5f);
    // The second shape is centred on row 100. Row 98 is inside it, but row 2 stays empty because
    // rows do not wrap.
    EXPECT_GT(at(50, 98), 0.5f);
    EXPECT_EQ(at(50, 2), 0.0f);
}

// Type floats read as the geometry painter reads them: rounded half away
// from zero, 1 additive, 2 subtractive, anything else unused.
TEST_F(GeometryMask, TypeFloatsAreRoundedAsThePainterReadsThem) {
    struct Case {
        float type;
        int type_read, addam, subam;
        float centre;  // opacity at the shape's centre
    } cases[] = {
        {1.4f, 1, 1, 0, 1.0f}, {0.5f, 1, 1, 0, 1.0f}, {1.6f, 2, 0, 1, 0.0f}, {2.49f, 2, 0, 1, 0.0f},
        {3.0f, 0, 0, 0, 1.0f}, {2.5f, 0, 0, 0, 1.0f}, {0.4f, 0, 0, 0, 1.0f}, {NAN, 0, 0, 0, 1.0f},
        {-1.0f, 0, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MP_GeometryShapeType(c.type), c.type_read);
        params->clear();
        set(0, ellipse(c.type, 0.2f, 0.2f, 0.5f, 0.5f));
        prepare(50, 50);
        // Any type but 0 counts; one read as none joins neither list.
        EXPECT_EQ(params->geometry_needed, 1);
        // The centre value alone cannot separate an additive shape from an ignored one, since an
        // empty pair of lists leaves the full selection of 1. The two counts tell them apart.
        EXPECT_EQ(params->geometry_addam, c.addam);
        EXPECT_EQ(params->geometry_subam, c.subam);
        if (params->geometry_needed) {
            EXPECT_FLOAT_EQ(at(25, 25), c.centre);
        }
    }
}

TEST_F(GeometryMask, ZeroHalfWidthIsOneThousandthOfTheImage) {
    set(0, ellipse(1, 0.0f, 0.5f, 0.5f, 0.5f));
    // 0 * 0.999 + 0.001 of 1000 columns makes a half-width of exactly one pixel.
    prepare(1000, 100);
    EXPECT_EQ(at(500, 50), 1.0f);
    EXPECT_EQ(at(501, 50), 0.0f);  // one pixel away is the boundary
}

TEST_F(GeometryMask, TablesGrowAndAreReused) {
    // The sizes grow, then shrink in one direction while growing in the other, then shrink in
    // both, so tables from a larger image are also used for a smaller one.
    const int sizes[][2] = {{40, 30}, {640, 480}, {20, 900}, {16, 16}};
    for (const auto& sz : sizes) {
        params->clear();
        set(9, ellipse(1, 0.3f, 0.3f, 0.25f, 0.5f, 0.75f));
        prepare(sz[0], sz[1]);
        const int cx = sz[0] / 4;
        const int cy = sz[1] / 2;
        // The centre, at a quarter of the width and half of the height, falls on a whole pixel
        // only if the size divides evenly.
        if (sz[0] % 4 == 0 && sz[1] % 2 == 0) { EXPECT_FLOAT_EQ(at(cx, cy), 0.75f) << sz[0]; }
        EXPECT_EQ(at(sz[0] - 1, 0), 0.0f) << sz[0];
    }
    // After the tables are released, the next preparation has to build them again from nothing.
    MP_FreeGeometryTables();
    params->clear();
    set(0, ellipse(1, 0.3f, 0.3f, 0.5f, 0.5f, 0.5f));
    prepare(10, 10);
    EXPECT_FLOAT_EQ(at(5, 5), 0.5f);
}

// All shapes' tables are filled in one pass split over the threads, with
// the split falling inside the profile, column and row tables of different
// shapes: every thread count gives the same mask, with the profiles rebuilt
// and with them kept from the preparation before.
TEST_F(GeometryMask, MaskIsTheSameOnEveryThreadCount) {
    auto fill = [&] {
        // The row holds prepared values after a run, so it has to be cleared and filled anew
        // before the next one.
        params->clear();
        for (int i = 0; i < 32; ++i)
            set(i, {i % 5 == 4 ? 2.0f : 1.0f, 0.04f + 0.01f * float(i % 9), 0.05f + 0.01f * float(i % 4),
                    0.1f * float(i % 8), 0.12f * float(i % 7), 0.5f + 0.015f * float(i), 0.03f * float(i),
                    1.0f - 0.029f * float(i)});
    };
    std::vector<float> want;
    for (int threads : {1, 2, 3, 8, 13})
        for (bool rebuild : {true, false}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, profiles rebuilt " << rebuild);
            MP_UI_ApplyStartValues(threads);
            MP_UI_SetVerbose(0);
            if (rebuild) {  // a first preparation with other opacities makes the next one rebuild
                fill();
                // Float 5 of a shape is its opacity. Halving it leaves the geometry alone but
                // makes the kept profiles unusable for the following preparation.
                for (int i = 0; i < 32; ++i) params->p[kRow][8 * i + 5] *= 0.5f;
                prepare(173, 91);
            }
            fill();
            prepare(173, 91);
            std::vector<float> got;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) got.push_back(at(x, y));
            // The first run, on one thread with rebuilt profiles, becomes the reference. The
            // others must match it bit for bit, without a tolerance.
            if (want.empty()) want = got;
            ASSERT_EQ(got, want);
        }
    // Guards against masks that agree merely because they are empty.
    EXPECT_GT(*std::max_element(want.begin(), want.end()), 0.5f);
}

TEST_F(GeometryMask, BadArgumentsLeaveNoGeometry) {
    set(0, ellipse(1, 0.3f, 0.3f, 0.5f, 0.5f));
    // MP_MAX_PARAMETER is the first row number past the valid range, -1 the last one before it.
    EXPECT_EQ(MP_calcGeometryPrepare(10, 10, MP_MAX_PARAMETER, params.get()), MP_RESULT_INVALID);
    EXPECT_EQ(MP_calcGeometryPrepare(10, 10, -1, params.get()), MP_RESULT_INVALID);
    EXPECT_EQ(params->geometry_needed, 0);
    EXPECT_EQ(MP_calcGeometryPrepare(10, 10, kRow, nullptr), MP_ZEROPOINTER);
}

TEST(GeometryBlend, MixesUnclamped) {
    // The third component gives 0.5 + 0.25 * (1.5 - 0.5) = 0.75. If 1.5 were limited to 1 first,
    // the result would be 0.625.
    const MP_Float3 r = MP_calcGeometryMethodBlend({0.0f, 1.0f, 0.5f}, {1.0f, 0.0f, 1.5f}, 0.25f);
    EXPECT_FLOAT_EQ(r.x, 0.25f);
    EXPECT_FLOAT_EQ(r.y, 0.75f);
    EXPECT_FLOAT_EQ(r.z, 0.75f);
}

}  // namespace
