// Entry of the main-window tests: the program's own application object
// offscreen (on a channel key of its own), HOME and the XDG folders in a
// fresh temporary folder, the build folder (with the program's settings and
// translations) as the current folder, the Fusion style, the core started
// once with every operator family and the progress service installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <unistd.h>

#include "app/application.h"
#include "common/test_home.h"
#include "app/progress_service.h"
#include "core/mp_core.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "model/photo_reader.h"
#include "operators/families.h"

int main(int argc, char** argv) {
    kftest::QuietOffscreenPlatform();
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    kftest::UseTemporaryHome(home.path());
    // The start-up downloads go to a closed local port, never to the network;
    // the web tests serve their own.
    setenv("KEENFRAME_WEB_BASE", "http://127.0.0.1:9/", 1);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_MW_TEST_%1").arg(getpid()));
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    // Formats decoded in a process of their own use the program's decoder.
    kfload::SetDecodeProgram(QStringLiteral(KF_PROGRAM_DIR "/kf_decode"));
    GUI::ApplyDefaultDarkLook();
    GUI::InitIconTheme();
    kf::operators::installAllFamilies();
    HDRProgressThread::install();
    ::testing::InitGoogleTest(&argc, argv);
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    const int rc = RUN_ALL_TESTS();
    MP_UI_Exit();
    return rc;
}
