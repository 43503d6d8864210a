// Operator name table and the classification of operators by name.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "common/core_fixture.h"
#include "core/mp_params.h"
#include "runtime/classification.h"
#include "runtime/kernel_settings.h"
#include "runtime/operator_table.h"

namespace {

// The checks at fixed indices pin the order of the table, so a row that is inserted, dropped or
// moved shifts later names and fails here even if the count still matches.
TEST(OperatorTable, Holds282UniqueNamesInOrderNoneAPrefixOfAnother) {
    // ASSERT stops the test on a wrong count, because the fixed indices below reach up to 281 and
    // would read past the end of a shorter table.
    ASSERT_EQ(MP_OPERATOR_COUNT, 282);
    EXPECT_STREQ(MP_OperatorNames[0].name, "MP_calcPixelCombinedPrePass");
    EXPECT_STREQ(MP_OperatorNames[1].name, "MP_calcPixelRAWGeometry");
    EXPECT_STREQ(MP_OperatorNames[20].name, "MP_calcPixelMaskRemove");
    // Rows 32..43 and 82..89 (1-based) are the noise reduction operators.
    EXPECT_STREQ(MP_OperatorNames[31].name, "MP_calcPixelDeNoiseAverage");
    // The rows named above count from 1 and the array from 0: row 43 is index 42, row 82 is index
    // 81 and row 89 is index 88.
    EXPECT_STREQ(MP_OperatorNames[42].name, "MP_calcPixelDeNoiseLumUHD");
    EXPECT_STREQ(MP_OperatorNames[81].name, "MP_calcPixelDeNoiseBanding");
    EXPECT_STREQ(MP_OperatorNames[88].name, "MP_calcPixelNeonLight");
    EXPECT_STREQ(MP_OperatorNames[179].name, "MP_calcPixelWarp");
    EXPECT_STREQ(MP_OperatorNames[281].name, "MP_calcPixelHDRlinBlurHorVer");

    std::set<std::string> seen;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) {
        const std::string a = MP_OperatorNames[i].name;
        // rfind with position 0 can match only at the very start, so a result of 0 means "starts
        // with".
        EXPECT_EQ(a.rfind("MP_calcPixel", 0), 0u) << a;
        EXPECT_TRUE(seen.insert(a).second) << "duplicate " << a;
        // Lookup must return the index of the row itself, which ties the order of the table to
        // MP_FindOperator.
        EXPECT_EQ(MP_FindOperator(a), i);
        // Being a prefix is not symmetric, so each ordered pair is tested, 282 * 281 = 79242
        // comparisons. A name is a prefix of itself, which is why i == j is skipped.
        for (int j = 0; j < MP_OPERATOR_COUNT; ++j) {
            if (i != j) {
                EXPECT_NE(std::string(MP_OperatorNames[j].name).rfind(a, 0), 0u) << a << " prefixes another";
            }
        }
    }
}

// Each near miss must give -1: an empty name, a beginning shared by several rows, one letter too
// many, wrong case, and a string of 300 characters.
TEST(OperatorTable, LookupIsExact) {
    EXPECT_EQ(MP_FindOperator(""), -1);
    EXPECT_EQ(MP_FindOperator("MP_calcPixelDeNoise"), -1);
    EXPECT_EQ(MP_FindOperator("MP_calcPixelSharpenX"), -1);
    EXPECT_EQ(MP_FindOperator("mp_calcpixelsharpen"), -1);
    EXPECT_EQ(MP_FindOperator(std::string(300, 'M')), -1);
}

// One row per chosen operator: every classification function at once.
struct Row {
    const char* name;
    // The first four are flags of 0 or 1. In splineRow and geometryRow, -1 stands for "no such
    // row".
    int geometric, mask, tonemapping, original, splineRow, geometryRow, radius;
    float loopstep;
};

// Holds one parameter block for the tests. Googletest builds a new fixture object for each test,
// so changes to p do not carry over from one test to the next.
class Classification : public CoreTest {
protected:
    MP_Params p{};
    void SetUp() override {
        CoreTest::SetUp();
        p.clear();
        // With both scale values at 1 the radius rules show their unscaled result, for example 50
        // / 3 = 16.67, cut to 16, for DeNoiseColor.
        p.previewscalingfactor = 1.0f;
        p.p[0][0] = 1.0f;  // radius rules that scale with p[0][0]
    }
};

TEST_F(Classification, TableOfChosenOperators) {
    // The last rows fix the answers for names in no list: no flags, no rows, loop step 1 and
    // radius 500, the largest radius in this table.
    const Row rows[] = {
        // name                                  geo mask tm orig spl geoRow radius loop
        {"MP_calcPixelCombinedPrePass",            0, 0, 0, 0, -1, -1, 2, 1.0f},
        {"MP_calcPixelRAWGeometry",                1, 0, 0, 0, -1, -1, 0, 1.0f},
        {"MP_calcPixelTMfattal",                   0, 0, 1, 0, 5, 7, 500, 0.9f},
        {"MP_calcPixelTMsigmoid",                  0, 0, 1, 0, 5, 7, 500, 1.0f},
        {"MP_calcPixelTMintense",                  0, 0, 1, 0, 5, 7, 500, 1.0f},
        {"MP_calcPixelMaskRemove",                 0, 1, 0, 0, -1, 1, 1, 1.0f},
        {"MP_calcPixelMaskMinMax",                 0, 1, 0, 0, -1, 7, 1, 1.0f},
        {"MP_calcPixelDeNoiseAverage",             0, 0, 0, 0, 1, 3, 2, 1.0f},
        {"MP_calcPixelDeNoiseLumHD",               0, 0, 0, 0, 2, 4, 80, 1.0f},
        {"MP_calcPixelMaskDeNoiseLumHD",           0, 0, 0, 0, 7, 9, 80, 1.0f},
        {"MP_calcPixelDeNoiseVariance",            0, 0, 0, 0, 2, 4, 50, 1.0f},
        {"MP_calcPixelDeNoiseColor",               0, 0, 0, 0, 2, 4, 16, 1.0f},
        {"MP_calcPixelDeNoiseRecover",             0, 0, 0, 1, 2, 4, 50, 1.0f},
        {"MP_calcPixelOriginalBlend",              0, 0, 0, 1, 1, 3, 0, 1.0f},
        {"MP_calcPixelNeonLight",                  0, 0, 0, 0, -1, 5, 0, 1.0f},
        {"MP_calcPixelDeNoiseBanding",             0, 0, 0, 0, 2, 4, 500, 1.0f},
        {"MP_calcPixelSkySmooth",                  0, 0, 0, 0, -1, 4, 500, 1.0f},
        {"MP_calcPixelDeNoiseGapfill",             0, 0, 0, 0, 3, 5, 1, 1.0f},
        {"MP_calcPixelDeNoiseIterative",           0, 0, 0, 0, 3, 5, 50, 1.0f},
        {"MP_calcPixelDeNoiseLumIterHD",           0, 0, 0, 0, 3, 5, 80, 1.0f},
        {"MP_calcPixelHDLumSharpen",               0, 0, 0, 0, 2, 4, 80, 1.0f},
        {"MP_calcPixelMaskLocalContrast",          0, 0, 0, 0, 2, 9, 500, 1.0f},
        {"MP_calcPixelChromaticAberration",        0, 0, 0, 0, -1, 3, 30, 1.0f},
        {"MP_calcPixelRadialBlur",                 1, 0, 0, 0, -1, 3, 200, 1.0f},
        {"MP_calcPixelWarp",                       1, 0, 0, 0, 3, 5, 500, 1.0f},
        {"MP_calcPixelGradientHDSharpen",          0, 0, 0, 0, 4, 6, 50, 1.0f},
        {"MP_calcPixelRGBTransform",               0, 0, 0, 0, -1, 10, 0, 1.0f},
        {"MP_calcPixelBokehBlur",                  0, 0, 0, 0, -1, 7, 256, 1.0f},  // 6 is its blend row
        {"MP_calcPixelKernelSharpen",              1, 0, 0, 0, -1, 8, 25, 1.0f},
        {"MP_calcPixelStyleHolga",                 0, 0, 0, 0, -1, 5, 80, 1.0f},
        {"MP_calcPixelPaintbrush",                 1, 0, 0, 0, -1, 8, 5, 1.0f},
        {"MP_calcPixelErode",                      0, 0, 0, 0, 2, 4, 10, 1.0f},
        {"MP_calcPixelHDRlinBlurHorVer",           0, 0, 0, 0, -1, -1, 1, 1.0f},
        // 3D effects: classified, but not in the operator table.
        {"MP_calcPixel3draytrace",                 0, 0, 0, 0, -1, 9, 500, 1.0f},
        // Names in no list.
        {"MP_calcPixelDoesNotExist",               0, 0, 0, 0, -1, -1, 500, 1.0f},
        {"MP_calcPixelDeNoise",                    0, 0, 0, 0, -1, -1, 500, 1.0f},
        {"",                                       0, 0, 0, 0, -1, -1, 500, 1.0f},
    };
    for (const Row& r : rows) {
        // The expectations below do not print the operator, so the trace adds its name to each
        // failure message.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(MP_IsGeometricKernel(r.name), r.geometric);
        EXPECT_EQ(MP_IsMaskKernel(r.name), r.mask);
        EXPECT_EQ(MP_IsTonemappingKernel(r.name), r.tonemapping);
        EXPECT_EQ(MP_NeedsOriginalImage(r.name), r.original);
        EXPECT_EQ(MP_GetSplineRow(r.name), r.splineRow);
        EXPECT_EQ(MP_GetGeometryRow(r.name), r.geometryRow);
        EXPECT_EQ(MP_GetKernelRadius(r.name, &p), r.radius);
        // Exact float comparison works here because the expected values are float literals such as
        // 0.9f and no arithmetic is done on them in the test.
        EXPECT_EQ(MP_GetLoopstepFactor(r.name), r.loopstep);
        // Zero parameters: only the listed neutral conditions can say 0.
        if (std::strcmp(r.name, "MP_calcPixelDeNoiseAverage") != 0) {
            // The block is zero apart from p[0][0] and the scaling factor, both 1. RadialBlur
            // therefore counts as having an effect, since its neutral value is p[1][0] = 0.5, and
            // unknown names give 1 as well.
            EXPECT_EQ(MP_HasKernelEffect(r.name, &p), 1);
        }
    }
}

// Results are cut to whole pixels, not rounded, so the expected values are chosen with fractions
// that would show the difference.
TEST_F(Classification, RadiusRulesScaleInSinglePrecision) {
    p.p[0][0] = 0.5f;
    p.previewscalingfactor = 0.5f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelEnhance", &p), 125);            // 0.5*500*0.5
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelStyleIndianSummer", &p), 250);  // psf*500
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseColor", &p), 4);         // 0.5*50/3*0.5 = 4.17
    p.p[0][0] = 7.9f;
    // Truncation gives 7 where rounding would give 8. The scaling factor is still 0.5 here, and
    // applying it would give 3.95 and so 3.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelHDRlinBlurHorVer", &p), 7);     // independent of psf
    p.p[0][0] = 1.0f;
    p.previewscalingfactor = 1.0f;
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelDeNoiseColor", &p), 16);
}

TEST_F(Classification, NeutralParameters) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; a setter that
        // captures a variable would not compile here.
        void (*set)(MP_Params&);
        int effect;
    };
    // Several pairs sit on both sides of a tolerance: Sharpen is neutral at 0.001 but not at
    // 0.0011, and Whitebalance accepts gains 0.0009 apart but not 0.0015. For the Lagrange curves,
    // neutral means six points on the diagonal; p[0][5] is the y value of point 2, so 0.5 in place
    // of 0.4 bends the curve. HSL ignores p[3][0], while BasicTools does react to p[4][0].
    const Case cases[] = {
        {"MP_calcPixelColorMix", [](MP_Params& q) { q.p[0][0] = 0.0005f; q.p[2][0] = 0.0f; }, 1},
        {"MP_calcPixelColorMix", [](MP_Params& q) { q.p[0][0] = 0.0f; q.p[2][0] = 0.001f; }, 0},
        {"MP_calcPixelSharpen", [](MP_Params& q) { q.p[0][0] = 0.001f; q.p[2][0] = 0.001f; }, 0},
        {"MP_calcPixelSharpen", [](MP_Params& q) { q.p[0][0] = 0.0011f; q.p[2][0] = 0.0f; }, 1},
        {"MP_calcPixelColorTemperature", [](MP_Params& q) { q.p[0][0] = 0.3548f; }, 0},
        {"MP_calcPixelColorTemperature", [](MP_Params& q) { q.p[0][0] = 0.3552f; }, 1},
        {"MP_calcPixelHSL", [](MP_Params& q) { q.p[0][0] = q.p[1][0] = q.p[2][0] = 0.5f; q.p[3][0] = 0.9f; }, 0},
        {"MP_calcPixelBasicTools", [](MP_Params& q) { q.p[0][0] = q.p[1][0] = q.p[2][0] = 0.5f; q.p[4][0] = 0.2f; }, 1},
        {"MP_calcPixelLightShadow",
         [](MP_Params& q) { q.p[0][0] = 1.0f; q.p[2][0] = 0.5f; q.p[3][0] = 0.5f; }, 0},
        {"MP_calcPixelColorPalette", [](MP_Params& q) { for (int r = 0; r < 8; ++r) q.p[r][0] = 0.5f; }, 0},
        {"MP_calcPixelColorSpectrum",
         [](MP_Params& q) { for (int r = 0; r < 8; ++r) q.p[r][0] = 0.5f; q.p[7][0] = 0.502f; }, 1},
        {"MP_calcPixelBWcorrection", [](MP_Params& q) { for (int r = 0; r < 8; ++r) q.p[r][0] = 0.5f; }, 0},
        {"MP_calcPixelBWcorrection", [](MP_Params& q) { for (int r = 0; r < 8; ++r) q.p[r][0] = 0.5f; q.p[3][0] = 0.5002f; }, 1},
        {"MP_calcPixelWhitebalance", [](MP_Params& q) { q.p[0][2] = 0.3f; q.p[0][3] = 0.3005f; q.p[0][4] = 0.3009f; }, 0},
        {"MP_calcPixelWhitebalance", [](MP_Params& q) { q.p[0][2] = 0.3f; q.p[0][3] = 0.3005f; q.p[0][4] = 0.3015f; }, 1},
        {"MP_calcPixelGradationLagrange",
         [](MP_Params& q) { for (int k = 0; k < 6; ++k) q.p[0][2 * k] = q.p[0][2 * k + 1] = 0.2f * k; }, 0},
        {"MP_calcPixelLogGradationLagrange",
         [](MP_Params& q) { for (int k = 0; k < 6; ++k) q.p[0][2 * k] = q.p[0][2 * k + 1] = 0.2f * k; q.p[0][5] = 0.5f; }, 1},
        {"MP_calcPixelLocalContrast", [](MP_Params& q) { q.p[1][0] = 0.25f; }, 0},
        {"MP_calcPixelSoftRGBContrast", [](MP_Params& q) { q.p[1][0] = 0.0f; q.p[3][0] = 0.002f; }, 1},
        {"MP_calcPixelRadialBlur", [](MP_Params& q) { q.p[1][0] = 0.5f; }, 0},
        {"MP_calcPixelWarp", [](MP_Params&) {}, 1},
        // A truncated name matches nothing, so it never takes a neutral rule.
        {"MP_calcPixelColorTemp", [](MP_Params& q) { q.p[0][0] = 0.3538f; }, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from its own cleared block, so values set by one case cannot decide the
        // next. The fixture's p is not used.
        MP_Params q;
        q.clear();
        c.set(q);
        EXPECT_EQ(MP_HasKernelEffect(c.name, &q), c.effect) << c.name << " p00=" << q.p[0][0];
    }
}

TEST_F(Classification, FullImageKernels) {
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelTMlummeangrad"), 1);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelSharpen"), 1);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelDeNoiseLumIterHD"), 1);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelWarp"), 0);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelHDRfocusstackmce"), 0);
    // The name is known to the classification functions, with geometry row 9 in the table above,
    // yet the answer is 0 because it has no row in the operator table.
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixel3draytrace"), 0);  // outside the table
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelWar"), 0);

    // TMintense: CPU only while pre-pass flags are set.
    MP_UI_SetPrePassFlags(0);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelTMintense"), 0);
    // One set bit is enough to turn the answer for TMintense from 0 to 1.
    MP_UI_SetPrePassFlags(0x10);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelTMintense"), 1);
    // The flags live outside the fixture, so they are put back to 0 before the next checks.
    MP_UI_SetPrePassFlags(0);

    // Force-CPU flags decide for their operators, not for Sharpen.
    MP_KernelSettingsState saved = MP_KernelSettings();
    // Without its flag the median operator gives 0, which proves that the 1 further down comes
    // from MP_SetForceCPUFlag.
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelDeNoiseMedian"), 0);
    MP_SetForceCPUFlag("MP_calcPixelDeNoiseMedian", 1);
    MP_SetForceCPUFlag("MP_calcPixelHDRsatlig", 1);
    // Clearing the flag for Sharpen must not matter; its answer stays 1.
    MP_SetForceCPUFlag("MP_calcPixelSharpen", 0);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelDeNoiseMedian"), 1);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelHDRsatlig"), 1);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixelSharpen"), 1);
    // Writes the saved settings back for later tests. The checks above use EXPECT, which does not
    // leave the test on failure, so this line is still reached.
    MP_KernelSettings() = saved;
}

}  // namespace
