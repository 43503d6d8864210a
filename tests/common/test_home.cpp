/*
 * Redirects a test process's environment and message output, and carries small files between disk
 * and memory. The environment has to be changed before the Qt application object is created, since
 * Qt picks its platform plugin at that moment. The handler being replaced is kept in a file-wide
 * pointer, through which unfiltered messages travel on.
 */
#include "common/test_home.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cstdlib>

namespace kftest {
namespace {

QtMessageHandler g_previous = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (g_previous) g_previous(type, context, text);
}

}  // namespace

void UseTemporaryHome(const QString& home) {
    const QByteArray h = home.toLocal8Bit();
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Call once per process: a second call would store filterMessages as its own predecessor, and the
// next forwarded message would recurse without end.
void QuietOffscreenPlatform() { g_previous = qInstallMessageHandler(filterMessages); }

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace kftest
