// A run that meets an operator reading texture slots has those slots
// loaded first, through the replaceable texture hook, in the run's order.
#include "core/mp_buffers.h"
#include "pipeline_support.h"

using namespace kftest;

namespace {

class CRecordingSlots : public kfpipeline::ITextureSlots {
public:
    std::vector<std::pair<int, int>> asks;
    bool passThrough = true;
    void EnsureTextureSlots(int first, int count) override {
        asks.emplace_back(first, count);
        if (passThrough) kfpipeline::ITextureSlots::EnsureTextureSlots(first, count);
    }
};

class TextureSlotsRun : public PipelineTest {
protected:
    CRecordingSlots recorder;
    void SetUp() override {
        PipelineTest::SetUp();
        // A fresh program state: no slot enabled, none loaded.
        MP_UI_FreeAllTextureSlots();
        for (int s = 0; s < MP_TEXTURE_SLOTS; ++s) MP_UI_SetTextureSlotEnabled(s, 0);
        kfpipeline::SetTextureSlots(&recorder);
        runner.passThrough = true;
    }
    void TearDown() override {
        kfpipeline::SetTextureSlots(nullptr);
        MP_UI_FreeAllTextureSlots();
        PipelineTest::TearDown();
    }
    static SPPOperator cloth() {
        return op("MP_calcPixelStructureCloth", {row(eSLIDER, {0.3f}), row(eSLIDER, {0.4f}), row(eSLIDER, {0.6f}),
                                                 row(eSLIDER, {0.5f}), row(eCOMBO, {0, 100}), row(eGEO, {})});
    }
};

}  // namespace

TEST_F(TextureSlotsRun, ClothOnAFreshStateChangesTheImage) {
    const int w = 160, h = 120;
    const std::vector<uint16_t> before = fill(w, h, false);
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.2f})}), cloth()};
    kftest::runStack(p, w, h, false);
    const uint16_t* out = kftest::runState().WorkBuffer();
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += out[i] != before[i];
    EXPECT_GT(changed, before.size() / 2);
    // Only the texture operator asked, for its own range, which is now
    // enabled and loaded.
    ASSERT_EQ(recorder.asks.size(), 1u);
    EXPECT_EQ(recorder.asks[0], std::make_pair(4, 7));
    for (int s = 4; s < 11; ++s) {
        EXPECT_EQ(MP_UI_IsTextureSlotEnabled(s), 1) << s;
        EXPECT_NE(MP_UI_GetTextureSlotData(s), nullptr) << s;
    }
    EXPECT_EQ(MP_UI_GetTextureSlotData(11), nullptr);
}

// A hook that loads nothing leaves the slot empty: the operator then
// refuses (-1) and the image stays as the step before left it.
TEST_F(TextureSlotsRun, WithoutLoadedSlotsTheOperatorChangesNothing) {
    recorder.passThrough = false;
    const int w = 80, h = 60;
    // The run without the operator (inactive) ...
    fill(w, h, false);
    CPostProcessing without;
    without.m_vOperators = {cloth()};
    without.m_vOperators[0].bActive = false;
    kftest::runStack(without, w, h, false);
    const std::vector<uint16_t> expected(kftest::runState().WorkBuffer(),
                                         kftest::runState().WorkBuffer() + size_t(w) * h * 3);
    EXPECT_TRUE(recorder.asks.empty());
    // ... and with it, its slots left empty.
    fill(w, h, false);
    CPostProcessing p;
    p.m_vOperators = {cloth()};
    kftest::runStack(p, w, h, false);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), kftest::runState().WorkBuffer()));
    EXPECT_EQ(recorder.asks.size(), 1u);
    EXPECT_EQ(MP_UI_GetTextureSlotData(4), nullptr);
}
