/*
 * Drives the core's global settings through MP_UI calls and reads them back, pinning how
 * out-of-range input is clamped, ignored or normalised. A setting outlives the call that makes it,
 * so the order of lines inside a test matters: a later check often relies on what an earlier
 * setter left behind.
 */
#include <gtest/gtest.h>

#include "common/core_fixture.h"

using SettingsTest = CoreTest;

TEST_F(SettingsTest, CalcModeFallsBackToAvailableModes) {
    MP_UI_SetMaxMemAllocSize(2, 0);
    MP_UI_SetMaxMemAllocSize(3, 0);
    // A size of 0 makes a mode unavailable, and the request steps down to the next usable one:
    // asking for 3 gives 1 while modes 2 and 3 are at 0, then 2 once mode 2 has 1000.
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), 1);
    MP_UI_SetMaxMemAllocSize(2, 1000);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), 2);
    MP_UI_SetMaxMemAllocSize(3, 1000);
    MP_UI_SetCalcMode(3);
    EXPECT_EQ(MP_UI_GetCalcMode(), 3);
    // Requests outside 1 to 3 leave the current mode alone; they do not trigger the fallback.
    MP_UI_SetCalcMode(0);
    EXPECT_EQ(MP_UI_GetCalcMode(), 3);
    MP_UI_SetCalcMode(7);
    EXPECT_EQ(MP_UI_GetCalcMode(), 3);
    MP_UI_SetMaxMemAllocSize(1, 1073741824.0);
    // 1073741824 / 12 / 1000000 = 89.478485, a cost of 12 per pixel.
    EXPECT_NEAR(MP_UI_GetMaxPictureMegapixel(1), 89.478485, 1e-5);
    MP_UI_SetMaxMemAllocSize(2, 0);
    MP_UI_SetMaxMemAllocSize(3, 0);
}

TEST_F(SettingsTest, LimitImageSize) {
    struct Case { int w, h, outW, outH, factor; };
    // (400, 300) keeps the factor of the case before it.
    const Case cases[] = {{40000, 20000, 20000, 10000, 2}, {400, 300, 400, 300, 2}, {30000, 30000, 15000, 15000, 2},
                          {6000, 4000, 6000, 4000, 1}, {70000, 70000, 17500, 17500, 4}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        MP_UI_LimitImageSize(c.w, c.h, &w, &h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(MP_UI_GetImageReductionFactor(), c.factor) << c.w << "x" << c.h;
    }
}

TEST_F(SettingsTest, LuminanceWeightsAreNormalised) {
    float r, g, b;
    MP_UI_SetLuminanceWeights(2, 6, 2);
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.2f);
    EXPECT_FLOAT_EQ(g, 0.6f);
    EXPECT_FLOAT_EQ(b, 0.2f);
    // A zero sum cannot be divided by, so the weights must come back as 0 and not as NaN.
    MP_UI_SetLuminanceWeights(0, 0, 0);
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_EQ(r + g + b, 0.0f);
    MP_UI_GetLuminancePreset(2, &r, &g, &b);
    EXPECT_FLOAT_EQ(g, 0.7154f);
    // The -1 is a marker: it survives only if preset 4 writes nothing.
    r = -1;
    MP_UI_GetLuminancePreset(4, &r, nullptr, nullptr);
    EXPECT_EQ(r, -1);
}

TEST_F(SettingsTest, ClampedSettings) {
    MP_UI_SetGamma(0);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 0.01f);
    MP_UI_SetGamma(12);
    EXPECT_FLOAT_EQ(MP_UI_GetGamma(), 9.99f);
    MP_UI_SetCompressionLevel(7);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 5);
    MP_UI_SetMergeSmoothing(-1);
    EXPECT_EQ(MP_UI_GetMergeSmoothing(), 0.0f);
    MP_UI_SetScalingFactor(3);
    EXPECT_EQ(MP_UI_GetScalingFactor(), 1.0f);
    MP_UI_SetTM3d(-5);
    EXPECT_EQ(MP_UI_GetTM3d(), 0);
    EXPECT_NEAR(MP_UI_SetTMEdgeProtect(1.0f), 0.7f, 1e-6);
    EXPECT_NEAR(MP_UI_GetTMEdgeProtectExp(), 0.3f, 1e-6);
}

TEST_F(SettingsTest, ProgressOnlyRises) {
    // Progress never falls without a reset, so a higher value left from earlier would hide the
    // 0.5.
    MP_UI_ResetProgress();
    MP_UI_SetProgress(0.5f);
    MP_UI_SetProgress(0.3f);
    EXPECT_EQ(MP_UI_GetProgress(), 0.5f);
    MP_UI_SetProgress(2);
    EXPECT_EQ(MP_UI_GetProgress(), 1.0f);
    MP_UI_ResetProgress();
    EXPECT_EQ(MP_UI_GetProgress(), 0.0f);
}

TEST_F(SettingsTest, RandomGeneratorIsTheClassicLcg) {
    MP_UI_SetRandomSeed(0);
    // From seed 0 the state becomes 2531011, and the number returned is its upper part: 2531011 >>
    // 16 = 38.
    EXPECT_EQ(MP_UI_Random(), 38);
    EXPECT_EQ(MP_UI_GetRandomSeed(), 2531011);
    MP_UI_SetRandomSeed(0);
    MP_UI_AdvanceRandomSeed();
    // Advancing stores the returned number as the new seed, 38 here, where MP_UI_Random keeps the
    // full state.
    EXPECT_EQ(MP_UI_GetRandomSeed(), 38);
    MP_UI_SetRandomSeedAt(3, 0);
    EXPECT_EQ(MP_UI_RandomAt(3), 38);
    EXPECT_EQ(MP_UI_RandomAt(9), 0);
}

TEST_F(SettingsTest, Colours) {
    MP_UI_SetMarkerColor(0x8F8F8F);
    EXPECT_EQ(MP_UI_GetMarkerColor(3), 0xFFFFFF);
    // Index 0 halves each channel (0x8F / 2 = 0x47); index 2 below gives one and a half times
    // (0x40 to 0x60).
    EXPECT_EQ(MP_UI_GetMarkerColor(0), 0x474747);
    EXPECT_EQ(MP_UI_GetMarkerColor(1), 0x8F8F8F);
    MP_UI_SetMarkerColor(0x404040);
    EXPECT_EQ(MP_UI_GetMarkerColor(2), 0x606060);
    MP_UI_SetMarkerColor(0x8F8F8F);
    // accent (0xFF,0x85,0x28) mixed 7:3 with background 0x2E
    EXPECT_EQ(MP_UI_GetAccentColor(), ((0xFF * 7 + 0x2E * 3) / 10) << 16 | ((0x85 * 7 + 0x2E * 3) / 10) << 8 |
                                          ((0x28 * 7 + 0x2E * 3) / 10));
    EXPECT_EQ(MP_UI_GetScaledBackgroundColor(100), 0x353535);  // (46+60)*50/100 = 53
    EXPECT_EQ(MP_UI_GetScaledBackgroundColor(5000), 0xFFFFFF);
}
