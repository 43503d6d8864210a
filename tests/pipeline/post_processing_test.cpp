#include "pipeline_support.h"
#include "runtime/classification.h"

using namespace kftest;

TEST(PostProcessingObject, NewObjectHasDefaults) {
    CPostProcessing p;
    EXPECT_TRUE(p.m_vOperators.isEmpty());
    EXPECT_EQ(p.m_iTimeStamp, 0);
    EXPECT_EQ(p.m_iFilmType, 0);
    EXPECT_TRUE(p.m_strSearchTagTranslated.isEmpty());
    EXPECT_FALSE(p.m_strSearchTagTranslated.isNull());
    EXPECT_TRUE(p.m_strSearchTag.isNull());
    EXPECT_TRUE(p.m_strDisplayName.isNull());
    EXPECT_FALSE(p.bChanged || p.bPanelChanged || p.bForceRecompute || p.m_bAppendMode);
    SPPOperator o;
    EXPECT_TRUE(o.bActive);
    EXPECT_EQ(o.uiHash, 0u);
    EXPECT_TRUE(o.Parameters.isEmpty());
}

TEST(PostProcessingObject, NamesAndCategories) {
    CPostProcessing p;
    p.SetDisplayName("Natur");
    EXPECT_EQ(p.GetCategoryAndName(), QString("Natur"));  // no leading blank
    p.SetCategory("user");
    EXPECT_EQ(p.GetDisplayName(), QString("Natur"));
    EXPECT_EQ(p.GetCategoryAndName(), QString("user Natur"));
    // Names outside the user category go through the translation, and come
    // back whole when there is none, umlauts included.
    p.SetCategory(QString::fromUtf8("natürlich"));
    p.SetDisplayName(QString::fromUtf8("Schärfe"));
    EXPECT_EQ(p.GetDisplayName(), QString::fromUtf8("Schärfe"));
    EXPECT_EQ(p.GetCategoryAndName(), QString::fromUtf8("natürlich Schärfe"));
}

TEST(PostProcessingObject, CopyIsDeep) {
    CPostProcessing a;
    a.m_vOperators.append(op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})}));
    CPostProcessing b = a;
    b.m_vOperators[0].Parameters[0].pfValues[0] = 0.9f;
    EXPECT_FLOAT_EQ(a.m_vOperators[0].Parameters[0].pfValues[0], 0.5f);
    EXPECT_EQ(b.m_vOperators[0].Parameters.size(), 2);
}

TEST(PostProcessingObject, LayerModeTable) {
    CPostProcessing p;
    p.m_vOperators.append(op("A", {row(eSLIDER, {1}), row(eGEO, {})}));                  // no combo row
    p.m_vOperators.append(op("B", {row(eCOMBO, {0.7f, 100})}));                         // truncates to 0
    p.m_vOperators.append(op("C", {row(eCOMBO, {5, 100})}));                            // any other mode
    p.m_vOperators.append(op("D", {row(eCOMBO, {5, 100}), row(eCOMBO, {0, 50})}));      // last wins: 0
    p.m_vOperators.append(op("E", {row(eCOMBO, {0, 100}), row(eCOMBO, {42, 50})}));     // last wins: 1
    const struct {
        int index, expected;
    } cases[] = {{-1, 4}, {5, 4}, {0, 4}, {1, 0}, {2, 1}, {3, 0}, {4, 1}};
    for (const auto& c : cases) EXPECT_EQ(p.GetOperatorLayerMode(c.index), c.expected) << c.index;
}

// Step placement with operators whose classification is known: bwpoint and
// LocalContrast run on the CPU only, ColorClouds may run on a device.
class StepPlacement : public CoreTest {};

TEST_F(StepPlacement, FollowsTheNeighbouringSteps) {
    ASSERT_EQ(MP_IsFullImageKernel("MP_calcPixelbwpoint"), 1);
    ASSERT_EQ(MP_IsFullImageKernel("MP_calcPixelLocalContrast"), 1);
    ASSERT_EQ(MP_IsFullImageKernel("MP_calcPixelColorClouds"), 0);
    SPPOperator device = op("MP_calcPixelColorClouds", {row(eSLIDER, {0.5f}), row(eSLIDER, {0.5f}),
                                                        row(eSPLINE, {}), row(eCOMBO, {0, 100}), row(eGEO, {})});
    ASSERT_TRUE(CPostProcessing::HasOperatorEffect(device));

    CPostProcessing p;
    p.m_vOperators = {device, device, device};
    // Nothing before the first or after the last step: the host.
    EXPECT_TRUE(p.IsPreviousStepOnHost(0));
    EXPECT_TRUE(p.IsNextStepOnHost(2));
    EXPECT_FALSE(p.IsPreviousStepOnHost(1));
    EXPECT_FALSE(p.IsNextStepOnHost(1));

    // An inactive neighbour is passed over.
    p.m_vOperators[1].bActive = false;
    EXPECT_FALSE(p.IsNextStepOnHost(0));
    p.m_vOperators[1].bActive = true;

    // A black/white step after an operator ends it on the CPU...
    p.m_vOperators[0].bCalcBW = true;
    EXPECT_TRUE(p.IsPreviousStepOnHost(1));
    // ...and a LocalContrast pre-pass starts the next one there.
    p.m_vOperators[2].iprecalcSmooth = 1;
    EXPECT_TRUE(p.IsNextStepOnHost(1));
}
