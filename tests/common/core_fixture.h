// Fixture for tests that change core settings: every test starts from the
// start values of core start (verbose off) and leaves no state behind.
#pragma once

#include <gtest/gtest.h>
#include <QThread>

#include "core/mp_core.h"

// State of the core's global random generator right after core start; the
// test main pins it before any test runs.
inline int coreStartSeed() {
    static const int seed = MP_UI_GetRandomSeed();
    return seed;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    // `threads` is the thread count core start is given (the machine's by
    // default); the operators split their passes by it.
    static void restore(int threads = QThread::idealThreadCount()) {
        MP_MT_WaitAllTasks();
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
        // The global random generator as the core started it: grain and
        // scatter operators read its state, and a test that ran an operator
        // which reseeds it must not change what the next test sees.
        MP_UI_SetRandomSeed(coreStartSeed());
    }
};
