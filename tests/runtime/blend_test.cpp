/*
 * Checks the layer blend functions channel by channel against fixed numbers. Two tables hold the
 * unclamped result of each blend type for one pixel pair, and checkTable runs both
 * MP_calcLayerMethod and MP_calcLayerMethodOpacity over them, the second at full opacity, where
 * the result must equal the table value clamped to 0..1. The tests after that take single points
 * the tables do not reach: type numbers out of range, partial and zero opacity, NaN, division near
 * zero and exact branch limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "runtime/blend.h"

namespace {

// One table row. The value is the plain blend result before clamping, so it may lie below 0 or
// above 1.
struct Expected {
    int type;
    MP_Float3 v;
};

// Expected results of every blend type for two (base, effect) pixels, worked
// out independently from the blend formulas in double precision. The two
// pixels put each channel on both sides of the branches (b <= 0.5, b < e,
// e < 2b - 1, grey value of the effect below or above 0.5).
const MP_Float3 kBase0{0.75f, 0.3f, 0.1f};
const MP_Float3 kEffect0{0.2f, 0.6f, 0.9f};
// The rows must stand in the order of their type, starting at 1 without gaps, because checkTable
// compares each type with its index. Red in row 3, for example, is the product 0.75 * 0.2 = 0.15,
// and in row 6 it is 2 * 0.2 - 0.75 = -0.35.
const Expected kTable0[] = {
        {1, {0.75f, 0.6f, 0.9f}},
        {2, {0.2f, 0.3f, 0.1f}},
        {3, {0.15f, 0.18f, 0.09f}},
        {4, {0.475f, 0.45f, 0.5f}},
        {5, {0.266926956f, 0.284604989f, 0.212132034f}},
        {6, {-0.35f, 0.9f, 1.7f}},
        {7, {0.55f, 0.3f, 0.8f}},
        {8, {0.95f, 0.9f, 1.0f}},
        {9, {0.8f, 0.72f, 0.91f}},
        {10, {0.65f, 0.54f, 0.82f}},
        {11, {0.0532623169f, 0.149750416f, 0.0110987791f}},
        {12, {0.323606798f, 0.504f, 0.828f}},
        {13, {0.6f, 0.36f, 0.18f}},
        {14, {0.796812749f, 0.855920114f, 0.998890122f}},
        {15, {-0.0652463382f, -0.328903654f, 0.0099009901f}},
        {16, {0.95f, 0.9f, 1.0f}},
        {17, {-0.05f, -0.1f, 0.0f}},
        {18, {0.7f, 0.2f, 0.1f}},
        {19, {0.399201597f, 0.334442596f, 0.502487562f}},
        {20, {0.5f, 0.6f, 0.2f}},
        {21, {0.0f, 0.0f, 1.0f}},
        {22, {0.15936255f, 0.513552068f, 0.89900111f}},
        {23, {0.702247191f, 0.224438903f, 0.099009901f}},
        {24, {0.45f, 0.7f, 0.2f}},
        {25, {0.266311585f, 1.99335548f, 8.91089109f}},
        {26, {0.655648534f, 0.492950302f, 0.854400375f}},
        {27, {0.54886246f, 0.474341649f, 0.640312424f}},
        {28, {0.29195f, 0.46695f, 0.66695f}},
        {29, {0.10805f, 0.73305f, 1.13305f}},
        {30, {0.6f, 0.44f, 0.82f}},
        {31, {0.91f, 0.54f, 0.19f}},
        {32, {0.4106225f, 0.485115f, 0.59364f}},
        {33, {0.328755f, 0.52977f, 0.71272f}},
        {34, {0.5393775f, 0.414885f, 0.40636f}},
        {35, {0.570409395f, 0.397958512f, 0.361222698f}},
        {36, {0.363417371f, 0.510863252f, 0.662302006f}},
        {37, {0.2f, 0.3f, 0.1f}},
        {38, {0.75f, 0.6f, 0.1f}},
        {39, {0.75f, 0.3f, 0.9f}},
        {40, {0.75f, 0.6f, 0.9f}},
        {41, {0.2f, 0.3f, 0.9f}},
        {42, {0.2f, 0.6f, 0.1f}},
};

const MP_Float3 kBase1{0.4f, 0.55f, 0.9f};
const MP_Float3 kEffect1{0.8f, 0.35f, 0.05f};
// The second pixel swaps the sides: red of the base is now below 0.5 and green and blue above it.
// In row 14 red is 0.8 / (1 - 0.4 + 0.001) = 1.3311, which shows the small epsilon in the divisor.
const Expected kTable1[] = {
        {1, {0.8f, 0.55f, 0.9f}},
        {2, {0.4f, 0.35f, 0.05f}},
        {3, {0.32f, 0.1925f, 0.045f}},
        {4, {0.6f, 0.45f, 0.475f}},
        {5, {0.438178046f, 0.294321253f, 0.146201915f}},
        {6, {1.2f, 0.15f, -0.8f}},
        {7, {0.4f, 0.2f, 0.85f}},
        {8, {0.8f, 0.9f, 0.95f}},
        {9, {0.88f, 0.7075f, 0.905f}},
        {10, {0.56f, 0.515f, 0.86f}},
        {11, {0.199750312f, 0.222323049f, 0.00277469478f}},
        {12, {0.768f, 0.374160798f, 0.188885438f}},
        {13, {0.64f, 0.415f, 0.81f}},
        {14, {1.33111481f, 0.776053215f, 0.495049505f}},
        {15, {0.501246883f, -0.179673321f, -0.0543840178f}},
        {16, {1.2f, 0.9f, 0.95f}},
        {17, {0.2f, -0.1f, -0.05f}},
        {18, {0.6f, 0.45f, 0.85f}},
        {19, {0.75031211f, 0.38845727f, 0.248756219f}},
        {20, {0.8f, 0.35f, 0.8f}},
        {21, {1.0f, 0.0f, 0.0f}},
        {22, {1.06489185f, 0.271618625f, 0.0247524752f}},
        {23, {0.7960199f, 0.464669739f, 0.851735016f}},
        {24, {0.6f, 0.8f, 0.15f}},
        {25, {1.99501247f, 0.635208711f, 0.0554938957f}},
        {26, {0.758946638f, 0.45743852f, 0.853888166f}},
        {27, {0.632455532f, 0.460977223f, 0.637377439f}},
        {28, {0.8002f, 0.4252f, 0.3002f}},
        {29, {0.7998f, 0.2748f, -0.2002f}},
        {30, {0.64f, 0.385f, 0.09f}},
        {31, {0.56f, 0.7775f, 0.9475f}},
        {32, {0.55358f, 0.47321f, 0.5736425f}},
        {33, {0.70716f, 0.39642f, 0.247285f}},
        {34, {0.64642f, 0.42679f, 0.3763575f}},
        {35, {0.573470464f, 0.463264768f, 0.531375264f}},
        {36, {0.663563186f, 0.418218407f, 0.33992823f}},
        {37, {0.8f, 0.55f, 0.9f}},
        {38, {0.4f, 0.35f, 0.9f}},
        {39, {0.4f, 0.55f, 0.05f}},
        {40, {0.4f, 0.35f, 0.05f}},
        {41, {0.8f, 0.55f, 0.05f}},
        {42, {0.8f, 0.35f, 0.9f}},
};

void expectNear(MP_Float3 got, MP_Float3 want, const char* what) {
    const float g[3] = {got.x, got.y, got.z};
    const float w[3] = {want.x, want.y, want.z};
    for (int c = 0; c < 3; ++c) {
        // The tolerance is absolute up to a value of 1 and grows with larger ones. For 8.91 in row
        // 25 it is about 3.6e-5, as float results of that size carry a larger rounding error.
        const float tol = 4e-6f * std::fmax(1.0f, std::fabs(w[c]));
        EXPECT_NEAR(g[c], w[c], tol) << what << " channel " << c;
    }
}

void checkTable(const Expected* table, size_t n, MP_Float3 b, MP_Float3 e) {
    // A blend type added without a row in the tables stops the check here. A failed ASSERT leaves
    // only this function, so the other table is still checked.
    ASSERT_EQ(n, size_t(MP_LAYERMETHOD_COUNT));
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(table[i].type, int(i) + 1);
        const std::string what = "type " + std::to_string(table[i].type);
        expectNear(MP_calcLayerMethod(b, e, table[i].type), table[i].v, what.c_str());
        // With full opacity the blend only gets clamped.
        const MP_Float3 c = MP_calcLayerMethodOpacity(b, e, table[i].type, 1.0f);
        // The expected value is clamped in the test itself: 8.91 becomes 1 and -0.35 becomes 0.
        const auto cl = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
        expectNear(c, {cl(table[i].v.x), cl(table[i].v.y), cl(table[i].v.z)}, (what + " clamped").c_str());
    }
}

}  // namespace

TEST(LayerBlend, AllTypesMatchFormulas) {
    checkTable(kTable0, std::size(kTable0), kBase0, kEffect0);
    checkTable(kTable1, std::size(kTable1), kBase1, kEffect1);
}

TEST(LayerBlend, PinLightTakesTwoBMinusOne) {
    // The effect 0.2 lies below 2 * 0.75 - 1 = 0.5, so the result is 0.5 and not the effect.
    const MP_Float3 r = MP_calcLayerMethod({0.75f, 0.75f, 0.75f}, {0.2f, 0.2f, 0.2f}, 20);
    EXPECT_FLOAT_EQ(r.x, 0.5f);
}

TEST(LayerBlend, TypesOutsideRangeAreNormal) {
    const MP_Float3 b{0.2f, 0.4f, 0.9f};
    const MP_Float3 e{0.6f, 0.8f, 1.3f};
    // 0 and 43 are the direct neighbours of the valid range 1 to 42. The effect comes back
    // unchanged, even the 1.3 in blue, as only the opacity function clamps. At half opacity red is
    // 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
    for (int type : {0, -1, -42, 43, 1000}) {
        const MP_Float3 r = MP_calcLayerMethod(b, e, type);
        EXPECT_EQ(r.x, e.x) << type;
        EXPECT_EQ(r.z, e.z) << type;
        const MP_Float3 h = MP_calcLayerMethodOpacity(b, e, type, 0.5f);
        EXPECT_FLOAT_EQ(h.x, 0.4f) << type;
        EXPECT_FLOAT_EQ(h.y, 0.6f) << type;
        EXPECT_FLOAT_EQ(h.z, 1.0f) << type;  // 1.1 clamped
    }
}

TEST(LayerBlend, OpacityEndsAndClamp) {
    const MP_Float3 b{-0.1f, 0.5f, 1.2f};
    const MP_Float3 e{0.9f, 0.1f, 0.3f};
    // At zero opacity the base is left, but still clamped: -0.1 becomes 0 and 1.2 becomes 1.
    const MP_Float3 zero = MP_calcLayerMethodOpacity(b, e, 3, 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.5f);
    EXPECT_EQ(zero.z, 1.0f);
    const MP_Float3 full = MP_calcLayerMethodOpacity(b, e, 3, 1.0f);
    EXPECT_EQ(full.x, 0.0f);  // -0.09 clamped
    EXPECT_FLOAT_EQ(full.y, 0.05f);
    // 1.2 * 0.3 = 0.36 shows that the result is clamped and not the inputs; a base cut to 1
    // beforehand would give 0.3.
    EXPECT_FLOAT_EQ(full.z, 0.36f);
    // Colour dodge at b = 1 divides by the epsilon only.
    const MP_Float3 dodge = MP_calcLayerMethod({1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, 14);
    // The divisor is 1 - 1 + 0.001, so 0.5 / 0.001 = 500. The value stays finite and the opacity
    // function then cuts it to 1.
    EXPECT_FLOAT_EQ(dodge.x, 500.0f);
    EXPECT_EQ(MP_calcLayerMethodOpacity({1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}, 14, 1.0f).x, 1.0f);
    // A NaN channel cannot leave the clamp as NaN.
    EXPECT_EQ(MP_calcLayerMethodOpacity(b, {NAN, 0.0f, 0.0f}, 0, 1.0f).x, 0.0f);
}

TEST(LayerBlend, EdgeCasesOfSingleFormulas) {
    // Soft light treats a negative effect as 0.
    const MP_Float3 soft = MP_calcLayerMethod({0.3f, 0.8f, 0.5f}, {-0.5f, -0.5f, -0.5f}, 12);
    EXPECT_EQ(soft.x, 0.0f);
    EXPECT_EQ(soft.y, 0.0f);
    // Hard mix on the CPU: a vivid-light value of exactly 0.5 gives 1.
    const MP_Float3 b{0.4995f, 0.4995f, 0.4995f};
    const MP_Float3 e{0.5f, 0.5f, 0.5f};
    ASSERT_EQ(MP_calcLayerMethod(b, e, 19).x, 0.5f);
    EXPECT_EQ(MP_calcLayerMethod(b, e, 21).x, 1.0f);
    // Channel picks.
    const MP_Float3 cb{0.1f, 0.2f, 0.3f};
    const MP_Float3 ce{0.7f, 0.8f, 0.9f};
    const MP_Float3 r37 = MP_calcLayerMethod(cb, ce, 37);
    EXPECT_EQ(r37.x, 0.7f);
    EXPECT_EQ(r37.y, 0.2f);
    EXPECT_EQ(r37.z, 0.3f);
    const MP_Float3 r40 = MP_calcLayerMethod(cb, ce, 40);
    EXPECT_EQ(r40.x, 0.1f);
    EXPECT_EQ(r40.y, 0.8f);
    EXPECT_EQ(r40.z, 0.9f);
    // With r = 0 (a black base: the grey factor 0.333 leaves a small r on
    // other grey pixels) "Farben dominieren" keeps the base and
    // "Graustufen dominieren" takes the effect.
    const MP_Float3 black{0.0f, 0.0f, 0.0f};
    const MP_Float3 r36 = MP_calcLayerMethod(black, ce, 36);
    EXPECT_EQ(r36.x, 0.0f);
    EXPECT_EQ(r36.z, 0.0f);
    const MP_Float3 r35 = MP_calcLayerMethod(black, ce, 35);
    EXPECT_EQ(r35.x, 0.7f);
    EXPECT_EQ(r35.z, 0.9f);
}
