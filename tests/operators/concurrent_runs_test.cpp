// Operators started from two threads at once take turns: both finish, and
// each result equals the one a run on its own gives.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/child_run.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"

namespace {

struct Job {
    const char* name;
    int w, h;
    std::vector<uint16_t> source, result;
};

void runOnce(Job& j, bool viaKernelDispatcher) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 0.6f;
    p.p[2][1] = 100.0f;
    p.p[3][1] = 100.0f;
    kftest::flatGradation(p, 1, 1.0f);
    std::vector<uint16_t> in = j.source;
    j.result = j.source;
    if (viaKernelDispatcher)
        OpenCLManager::getInstance()->executeKernel(j.name, unsigned(j.w), unsigned(j.h), in.data(), j.result.data(), 6,
                                                    6, &p, -1, 0.0f, 1.0f);
    else
        MP_calcPixelOnCPU(j.name, unsigned(j.w), unsigned(j.h), in.data(), j.result.data(), 6, 6, &p, -1, 0.0f, 1.0f);
}

}  // namespace

// Run in a child process by the test below, so that a deadlock ends in a
// bounded failure instead of a hanging test program.
TEST(ConcurrentRunsChild, DISABLED_TwoThreads) {
    std::vector<Job> alone = {{"MP_calcPixelSharpen", 301, 217, {}, {}},
                              {"MP_calcPixelDeNoiseAverage", 157, 263, {}, {}},
                              {"MP_calcPixelDeNoiseMedian", 211, 199, {}, {}},
                              {"MP_calcPixelLocalContrast", 173, 151, {}, {}}};
    for (Job& j : alone) {
        j.source = kftest::noisyGradient(j.w, j.h, 0.05f, j.w).px;
        runOnce(j, true);
    }
    std::atomic<int> mismatches{0};
    auto worker = [&](int first, bool kernelDispatcher) {
        for (int round = 0; round < 12; ++round) {
            Job j = alone[size_t((first + round) % int(alone.size()))];
            runOnce(j, kernelDispatcher);
            if (j.result != alone[size_t((first + round) % int(alone.size()))].result) ++mismatches;
        }
    };
    std::thread a(worker, 0, true), b(worker, 1, false), c(worker, 2, true);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(ConcurrentRuns, ThreadsTakeTurnsInsteadOfDeadlocking) {
    const QString child = QStringLiteral("ConcurrentRunsChild.DISABLED_TwoThreads");
    const kftest::SChildResult r = kftest::RunChildTest(child, {}, 180000);
    EXPECT_FALSE(r.timedOut) << "the runs did not finish: deadlock";
    EXPECT_TRUE(kftest::PassedAlone(r, child));
}
