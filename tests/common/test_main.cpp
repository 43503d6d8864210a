// Test entry: every test binary runs with HOME and the XDG folders in a fresh
// temporary folder so no test ever touches a real settings folder, with the
// core started once after the start steps of the test area.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include "common/core_fixture.h"
#include "common/start_steps.h"
#include "common/test_home.h"
#include "core/mp_core.h"

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    kftest::UseTemporaryHome(home.path());
    QGuiApplication app(argc, argv);
    // What the test area needs before the core starts (the operator
    // families of the areas from the operators up).
    kftest::RunStartSteps();
    ::testing::InitGoogleTest(&argc, argv);
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    coreStartSeed();  // pinned before any test draws from the generator
    int rc = RUN_ALL_TESTS();
    MP_UI_Exit();
    return rc;
}
