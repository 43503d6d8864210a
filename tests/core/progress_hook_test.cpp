/*
 * Checks how progress reports split between the core's own value and an installed hook. The
 * fixture's hook passes step and fraction to a file-wide list, which the tests read beside
 * MP_UI_GetProgress. The list and the core value outlive a test, so SetUp resets both.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "common/progress_hook_support.h"
#include "core/progress_hook.h"

namespace {

std::vector<std::pair<int, float>> g_reports;
void observe(int step, float fraction) { g_reports.emplace_back(step, fraction); }

class ProgressHook : public CoreTest {
protected:
    FunctionProgressHook hook{observe};
    void SetUp() override {
        CoreTest::SetUp();
        g_reports.clear();
        MP_UI_ResetProgress();
    }
    void TearDown() override {
        // The hook is a fixture member and dies with it, so it must be uninstalled here or the
        // core would keep a dangling pointer.
        kf::core::setProgressHook(nullptr);
        CoreTest::TearDown();
    }
};

TEST_F(ProgressHook, WithoutStepOnlyTheCoreValueMoves) {
    kf::core::setProgressHook(&hook);
    kf::core::reportProgress(-1, 0.4f);
    // A step of -1 moves the core value without reaching the hook.
    EXPECT_TRUE(g_reports.empty());
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.4f);
    kf::core::reportProgress(2, 0.3f);  // the core value keeps the largest
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].first, 2);
    EXPECT_FLOAT_EQ(g_reports[0].second, 0.3f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.4f);
    kf::core::stepProgress(3, 0.9f);  // a pure step report leaves the core value alone
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.4f);
}

TEST_F(ProgressHook, DefaultReceiverIgnoresReportsAndNullRestoresIt) {
    kf::core::reportProgress(1, 0.5f);  // nothing installed: no receiver, no crash
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.5f);
    kf::core::setProgressHook(&hook);
    EXPECT_EQ(&kf::core::progressHook(), &hook);
    kf::core::setProgressHook(nullptr);
    EXPECT_NE(&kf::core::progressHook(), &hook);
    kf::core::stepProgress(1, 0.6f);
    EXPECT_TRUE(g_reports.empty());
}

}  // namespace
