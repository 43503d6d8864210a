// Entry of the widget tests: a QApplication offscreen, HOME and the XDG
// folders in a fresh temporary folder, the Fusion style pinned (stable mouse
// geometry) with the default dark look, and the core started once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "core/mp_core.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "operators/families.h"

namespace {
// The offscreen platform reports window-manager calls it cannot serve on
// every dialog; those lines carry nothing for the tests.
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
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
