#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/progress_service.h"
#include "common/core_fixture.h"
#include "core/progress_hook.h"

namespace {

std::vector<std::pair<int, float>> g_reports;
void observe(int step, float fraction) { g_reports.emplace_back(step, fraction); }

class ProgressService : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_reports.clear();
        MP_UI_ResetProgress();
    }
    void TearDown() override {
        HDRProgressThread::setProgressObserver(nullptr);
        kf::core::setProgressHook(nullptr);
        CoreTest::TearDown();
    }
};

// The lower layers report through the core's hook; once the service is
// installed, their reports reach the active progress.
TEST_F(ProgressService, ReceivesTheCoresReportsWhileAProgressIsActive) {
    HDRProgressThread::install();
    kf::core::reportProgress(4, 0.25f);  // no active progress yet
    EXPECT_TRUE(g_reports.empty());
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.25f);

    HDRProgressThread::setProgressObserver(observe);
    kf::core::reportProgress(4, 0.5f);
    kf::core::stepProgress(5, 0.125f);
    kf::core::reportProgress(-1, 0.75f);  // no step: only the core value
    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0], std::make_pair(4, 0.5f));
    EXPECT_EQ(g_reports[1], std::make_pair(5, 0.125f));
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.75f);
}

TEST_F(ProgressService, ReportMovesTheCoreValueFirstAndSendsSteppedReports) {
    HDRProgressThread::setProgressObserver(observe);
    HDRProgressThread::reportProgress(-1, 0.4f);
    EXPECT_TRUE(g_reports.empty());
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.4f);
    HDRProgressThread::reportProgress(2, 0.3f);  // the core value keeps the largest
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].first, 2);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.4f);
}

}  // namespace
