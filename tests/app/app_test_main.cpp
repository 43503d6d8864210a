// Entry of the application-service tests: the program's own application
// object offscreen (on a channel key of its own), HOME and the XDG folders in
// a fresh temporary folder, the Fusion style with the default dark look, and
// the core started once with every operator family registered.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <unistd.h>

#include "app/application.h"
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
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_TEST_%1").arg(getpid()));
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
