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
#include "app/progress_service.h"
#include "core/mp_core.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "model/isolated_decode.h"
#include "operators/families.h"

namespace {
QtMessageHandler g_previous = nullptr;
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_previous) g_previous(type, context, text);
}
}  // namespace

int main(int argc, char** argv) {
    g_previous = qInstallMessageHandler(filterMessages);
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    const QByteArray h = home.path().toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    // The start-up downloads go to a closed local port, never to the network;
    // the web tests serve their own.
    setenv("KEENFRAME_WEB_BASE", "http://127.0.0.1:9/", 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
