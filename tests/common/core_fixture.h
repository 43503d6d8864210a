// Fixture for tests that change core settings: every test starts from the
// start values of core start (verbose off) and leaves no state behind.
#pragma once

#include <gtest/gtest.h>
#include <QThread>

#include "core/mp_core.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    static void restore() {
        MP_MT_WaitAllTasks();
        MP_UI_ApplyStartValues(QThread::idealThreadCount());
        MP_UI_SetVerbose(0);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
        MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
    }
};
