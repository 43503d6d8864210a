// What every test program does first: HOME and the XDG folders in a fresh
// temporary folder, so that no test reads or writes a real user's settings,
// caches or sockets, and the offscreen platform's notices kept quiet.
#pragma once

#include <QByteArray>
#include <QString>

namespace kftest {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR into `home`, and picks the offscreen platform unless
// QT_QPA_PLATFORM names one.
void UseTemporaryHome(const QString& home);

// Drops the lines the offscreen platform writes for every window-manager
// call it cannot serve ("This plugin does not support ..."); every other
// message goes on to the handler installed before.
void QuietOffscreenPlatform();

// Writes bytes to path, creating its folder first; false when it cannot.
bool WriteBytes(const QString& path, const QByteArray& bytes);
// The whole file; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);

}  // namespace kftest
