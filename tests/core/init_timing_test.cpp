/*
 * Pins the values the core holds after start-up, the effect of its global setters, and the small
 * maths, timing and parameter helpers around them. The InitTest cases run on the CoreTest fixture
 * and read tables and settings that outlive a single call, so the cases that spoil a table or shut
 * the core down end with a call that sets it up again. The TimingTest and ParamsTest cases do
 * without that fixture. Table entries and byte offsets are compared as fixed numbers, so a change
 * of scaling or layout fails here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/core_fixture.h"
#include "core/mp_align_settings.h"
#include "core/mp_params.h"
#include "platform/clock.h"

class InitTest : public CoreTest {};

TEST_F(InitTest, ThreadCountIsAtLeastOne) {
    // Zero and negative counts both end as one thread, so the count can serve as a divisor.
    for (int given : {0, -4}) {
        MP_UI_Init("", given);
        EXPECT_EQ(MP_UI_GetThreadCount(), 1) << given;
    }
    MP_UI_Init("tex/", 6);
    EXPECT_EQ(MP_UI_GetThreadCount(), 6);
    EXPECT_STREQ(MP_UI_GetTexturePath(), "tex/");
    EXPECT_EQ(MP_UI_GetKernelExponent(), 4.0f);
    EXPECT_EQ(MP_UI_GetLoopstepMultiplier(), 0.65f);
    EXPECT_EQ(MP_UI_GetGamma(), 2.2f);
}

TEST_F(InitTest, SharedTables) {
    EXPECT_EQ(MP_Log2Table[0], 0.001f);
    EXPECT_EQ(MP_Log2Table[65535], 1.0f);
    EXPECT_FLOAT_EQ(MP_ExpTable[65535], std::exp(-1.0f));
    EXPECT_EQ(MP_ExpTable[0], 1.0f);
    EXPECT_EQ(MP_SqrtTable[65535], 1.0f);
    // 65535 / 16 is whole-number division, so this reads entry 4095, the fourth root of 4095 /
    // 65535, about 0.49997.
    EXPECT_FLOAT_EQ(MP_Sqrt4Table[65535 / 16], std::sqrt(std::sqrt(float(65535 / 16) / 65535.0f)));
    struct ClampCase { int v; int16_t expected; };
    // The index is shifted by 65536 so that negative values can be looked up: -65536 reads entry
    // 0. The limits are symmetric, which turns -32768 into -32767.
    for (const ClampCase& c : {ClampCase{-65536, -32767}, {-32768, -32767}, {-32767, -32767}, {-5, -5},
                               {32767, 32767}, {32768, 32767}, {65535, 32767}})
        EXPECT_EQ(MP_ClampTable[c.v + 65536], c.expected) << c.v;
    // Weights are 14-bit fixed point with 16384 for 1.0, so entry 32768 gives 8192, a half.
    EXPECT_EQ(MP_ZoomTable[65535], 16384);
    EXPECT_EQ(MP_ZoomTable[32768], 8192);
    EXPECT_EQ(MP_ZoomTable[0], 0);
    EXPECT_EQ(MP_DirectionTable[0], 0);
    EXPECT_EQ(MP_DirectionTable[(31 * 32 + 0) * 32 + 0], 0xFE0000);
}

TEST_F(InitTest, SineTable) {
    MP_MT_CalcSineTable();
    EXPECT_EQ(MP_CurveTable[0], 0.0f);
    EXPECT_NEAR(MP_CurveTable[16384], 1.0f, 1e-4);
    EXPECT_NEAR(MP_CurveTable[49151], -1.0f, 1e-4);
}

TEST_F(InitTest, ZoomTableKindsAndAlignQuality) {
    MP_UI_CalcZoomTable(2);
    EXPECT_EQ(MP_ZoomTable[65535], 16384);
    EXPECT_EQ(MP_ZoomTable[0], 0);
    // Kind 9 must rewrite the table, or the last entry would still hold the 16384 left by kind 2.
    MP_UI_CalcZoomTable(9);
    EXPECT_EQ(MP_ZoomTable[65535], 0);
    MP_UI_CalcZoomTable(1);
    EXPECT_EQ(MP_ZoomTable[32768], 8192);

    MP_UI_SetAlignQuality(3);
    EXPECT_FLOAT_EQ(MP_align_scroll_radius, 0.24f);
    EXPECT_EQ(MP_align_rotate_anglesteps, 14);
    // 7 and -1 give the same settings as 1. Quality 3 was set just before, so the first pass also
    // proves that the values are replaced.
    for (int q : {7, -1, 1}) {
        MP_UI_SetAlignQuality(q);
        EXPECT_FLOAT_EQ(MP_align_scroll_radius, 0.1f) << q;
        EXPECT_EQ(MP_align_zoom_steps, 20) << q;
        EXPECT_EQ(MP_align_rotate_abtastrate, 100) << q;
    }
}

TEST_F(InitTest, ExitFreesWhatTheCoreOwns) {
    MP_UI_GetBuffer(4096);
    MP_UI_AllocGlobalBuffers(10, 10);
    MP_UI_AllocTextureSlot(3, 2, 2, 6, 0);
    MP_UI_Exit();
    EXPECT_EQ(MP_UI_GetBufferSize(), 0u);
    EXPECT_EQ(MP_UI_GetGlobalImageBuffer(), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSlotData(3), nullptr);
    // Brings the core back up before the fixture's teardown runs.
    MP_UI_Init("", 4);
}

TEST(TimingTest, MathsEdgeValues) {
    EXPECT_EQ(MP_sign(-0.0f), 0.0f);
    // NaN counts as negative here, while MP_clamp below passes it through.
    EXPECT_EQ(MP_sign(NAN), -1.0f);
    EXPECT_EQ(MP_sign(3.0f), 1.0f);
    EXPECT_EQ(MP_clamp(5, 0, 1), 1.0f);
    EXPECT_TRUE(std::isnan(MP_clamp(NAN, 0, 1)));
    EXPECT_EQ(MP_clampInt(-3, 0, 255), 0);
    // With the limits reversed, the lower one decides: 7 is below 10 and becomes 10, although the
    // upper limit is 5.
    EXPECT_EQ(MP_clampInt(7, 10, 5), 10);
    EXPECT_EQ(MP_fmin(2, 2), 2.0f);
    EXPECT_EQ(MP_min(3, 2), 2);
    EXPECT_FLOAT_EQ(MP_log2(8.0f), 3.0f);
    EXPECT_FLOAT_EQ(MP_logb(100.0f, 10.0f), 2.0f);
    float zero[3] = {0, 0, 0};
    // A zero vector has no direction, so each component becomes 0.57735, about 1 / sqrt(3). The
    // input array is overwritten as well as returned.
    const MP_Float3 z = MP_normalize3(zero);
    EXPECT_EQ(z.x, 0.57735f);
    EXPECT_EQ(zero[2], 0.57735f);
    float v[3] = {3, 0, 4};
    const MP_Float3 n = MP_normalize3(v);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
}

TEST(TimingTest, StopWatchAndDiskSpace) {
    const double ts = MP_UI_GetTimeStamp();
    const double ms = MP_UI_GetElapsedMs(ts);
    EXPECT_GE(ms, 0.0);
    EXPECT_LT(ms, 1000.0);
    MP_UI_StartTimer();
    EXPECT_GE(MP_UI_StopTimer(), 0.0);
    double total = 0, freeGb = 0;
    MP_UI_GetDiskSpaceGB("/nonexistent/path/xyz", &total, &freeGb);
    EXPECT_EQ(total, -1.0);
    EXPECT_EQ(freeGb, -1.0);
    MP_UI_GetDiskSpaceGB("/", &total, &freeGb);
    EXPECT_GT(total, 0.0);
    EXPECT_GE(total, freeGb);
}

TEST(TimingTest, ElapsedTimeFollowsAnInstalledCounter) {
    double stamp = 0;
    {
        // The manual counter drives the clock only while this object lives, so stamps taken inside
        // the block must be compared inside it.
        kf::platform::CScopedManualCounter clock;
        stamp = MP_UI_GetTimeStamp();
        EXPECT_EQ(MP_UI_GetElapsedMs(stamp), 0.0);
        clock.advanceMs(199.5);
        EXPECT_DOUBLE_EQ(MP_UI_GetElapsedMs(stamp), 199.5);
        MP_UI_StartTimer();
        clock.advanceMs(20);
        EXPECT_DOUBLE_EQ(MP_UI_StopTimer(), 20.0);
    }
    // Removed again: the system clock is back.
    const double now = MP_UI_GetTimeStamp();
    EXPECT_LT(MP_UI_GetElapsedMs(now), 1000.0);
}

TEST(ParamsTest, LayoutAndLoopstep) {
    MP_Params p;
    p.clear();
    auto off = [&](const void* field) { return static_cast<const char*>(field) - reinterpret_cast<const char*>(&p); };
    EXPECT_EQ(off(&p.width), 328);
    EXPECT_EQ(off(&p.y_offset), 336);
    EXPECT_EQ(off(&p.p[0][0]), 480);
    // p is laid out as rows of 256 floats from byte 480: 480 + (10 * 256 + 255) * 4 = 11740.
    EXPECT_EQ(off(&p.p[10][255]), 11740);
    EXPECT_EQ(off(&p.p[2][1]), 2532);
    EXPECT_EQ(off(&p.p[4][0]), 4576);
    EXPECT_EQ(off(&p.lx[0]), 11744);
    // The 1001 two-byte entries of lx lie between: 11744 + 2002 = 13746.
    EXPECT_EQ(off(&p.lx_max), 13746);
    EXPECT_EQ(sizeof(MP_Params), 13768u);
    // The expected 3 is 1 plus the whole part of 25 / 11.375, which is 2.
    EXPECT_EQ(MP_calcLoopstep(1, 25, 11.375f), 3);
    EXPECT_EQ(MP_calcLoopstep(2, 0, 7.0875f), 2);
}

TEST(ParamsTest, InitParamsTakesCoreSettings) {
    MP_Params p;
    MP_InitParams(&p, 0.25f);
    EXPECT_EQ(p.loopstep, 1);
    EXPECT_FLOAT_EQ(p.lumr + p.lumg + p.lumb, 1.0f);
    EXPECT_EQ(p.previewscalingfactor, 0.25f);
    EXPECT_EQ(p.kernel_exponent, MP_UI_GetKernelExponent());
    EXPECT_EQ(p.p[5][7], 0.0f);
}
