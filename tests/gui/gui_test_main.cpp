// Entry of the widget tests: a QApplication offscreen, HOME and the XDG
// folders in a fresh temporary folder, the Fusion style pinned (stable mouse
// geometry) with the default dark look, and the core started once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>

#include "common/test_home.h"
#include "core/mp_core.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "operators/families.h"

int main(int argc, char** argv) {
    kftest::QuietOffscreenPlatform();
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    kftest::UseTemporaryHome(home.path());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    GUI::ApplyDefaultDarkLook();
    GUI::InitIconTheme();
    kf::operators::installAllFamilies();
    ::testing::InitGoogleTest(&argc, argv);
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    const int rc = RUN_ALL_TESTS();
    MP_UI_Exit();
    return rc;
}
