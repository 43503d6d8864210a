// A stop requested while an operator runs makes the task pool skip every
// band it has not started yet. Whatever the operator computes after such a
// pass from the bands' results (counts, sums, order statistics) is then
// made of untouched memory: it must still end cleanly, without reading or
// writing outside its buffers. Every operator of the table is stopped
// before it starts and at its first and second progress report, and the
// stop must be seen to reach the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/progress_hook.h"
#include "core/optables.h"
#include "runtime/classification.h"
#include "runtime/operator_table.h"

namespace {

// Asks for a stop at the n-th progress report of the run (0: never) and
// keeps how many stops had been noticed before it.
class StopAtReport : public kf::core::IProgressHook {
public:
    explicit StopAtReport(int n) : m_left(n) { kf::core::setProgressHook(this); }
    ~StopAtReport() override { kf::core::setProgressHook(nullptr); }
    StopAtReport(const StopAtReport&) = delete;
    StopAtReport& operator=(const StopAtReport&) = delete;
    void stepProgress(int, float) override {
        if (m_left > 0 && --m_left == 0) {
            noticedBefore = MP_UI_StopsNoticed();
            stopped = true;
            MP_UI_SetAbort(1);
        }
    }
    bool stopped = false;
    long noticedBefore = 0;

private:
    int m_left;
};

class StoppedRuns : public CoreTest {
protected:
    // More bands than a small CI machine has cores: the pool's parallel
    // paths are what a stop cuts short.
    void SetUp() override { restore(4); }
};

// The layer row blends fully; every other row at a typical strength.
MP_Params typicalParams(const char* name) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.lummin = 0.05f;
    p.lummax = 0.95f;
    const float cols[7] = {0.5f, 0.25f, 0.75f, 0.4f, 0.6f, 0.2f, 0.8f};
    for (int r = 0; r < MP_MAX_PARAMETER; ++r) {
        p.p[r][0] = 0.30f + 0.04f * float(r);
        for (int c = 1; c < 8; ++c) p.p[r][c] = cols[c - 1];
    }
    const int spline = MP_GetSplineRow(name);
    if (spline >= 0) {
        const float curve[12] = {0, 0.1f, 0.2f, 0.35f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 0.9f, 1, 1};
        for (int i = 0; i < 12; ++i) p.p[spline][i] = curve[i];
    }
    const int geometry = MP_GetGeometryRow(name);
    if (geometry >= 0)
        for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p.p[geometry][i] = 0.0f;
    if (geometry >= 1 && geometry - 1 != spline) {
        p.p[geometry - 1][0] = 0.0f;
        p.p[geometry - 1][1] = 100.0f;
    }
    return p;
}

TEST_F(StoppedRuns, EveryOperatorEndsCleanlyWhenStoppedBeforeOrWhileItRuns) {
    // Above the size where the operators' order statistics count on the pool.
    constexpr int W = 320, H = 240;
    const kftest::Rgb16Image source = kftest::noisyGradient(W, H, 0.03f, 11);
    // The operators that ran to their end although stopped before they
    // started.
    std::vector<std::string> ranThrough;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) {
        const char* name = MP_OperatorNames[i].name;
        if (!MP_OperatorNames[i].entry) continue;
        // Mask operators write the global mask, which a masked section
        // makes at the picture's size before it runs them.
        const bool mask = MP_IsMaskKernel(name) != 0;
        for (int stopAt : {-1, 1, 2}) {
            SCOPED_TRACE(std::string(name) + " stopped at report " + std::to_string(stopAt));
            kftest::Rgb16Image src = source, dst = source;
            if (mask) MP_UI_AllocGlobalBuffers(W, H);
            MP_Params p = typicalParams(name);
            {
                StopAtReport stop(stopAt > 0 ? stopAt : 0);
                const long noticedBefore = MP_UI_StopsNoticed();
                if (stopAt < 0) MP_UI_SetAbort(1);
                // Texture operators answer that their textures are missing;
                // returning at all is what is checked here, and the sanitizer
                // pass sees any read or write beyond the buffers.
                const int rc = MP_OperatorNames[i].entry(W, H, src.data(), dst.data(), 6, 6, &p);
                // The stop took effect: the run (or the pool under it) saw
                // it after it was asked for. An operator stopped before it
                // starts may instead refuse to run for a reason of its own
                // (missing textures) - or be one of the few that run one
                // short pass on the calling thread without looking.
                const long noticed = MP_UI_StopsNoticed();
                if (stopAt < 0) {
                    if (noticed == noticedBefore && rc == MP_SUCCESS) ranThrough.push_back(name);
                } else if (stop.stopped) {
                    EXPECT_GT(noticed, stop.noticedBefore) << "the stop at a progress report went unnoticed";
                }
            }
            MP_UI_SetAbort(0);
            MP_MT_WaitAllTasks();
            if (mask) MP_UI_FreeGlobalBuffers();
        }
    }
    // Ending a masked section and the weight maps' box blur (one pass on the
    // calling thread, its passes bounded) are the only ones.
    EXPECT_EQ(ranThrough, (std::vector<std::string>{"MP_calcPixelMaskRemove", "MP_calcPixelHDRlinBlurHorVer"}));
}

}  // namespace
