// The maker's web server: one address, read by the home page link and the
// welcome page download. The environment variable KEENFRAME_SERVER_URL
// overrides the program's setting ("serverUrl" in settings/server.ini of the
// program folder).
#pragma once
#include <QString>
#include <QUrl>

namespace kfapp {
QString ServerUrl();
// The server address joined with a path ("welcome.html").
QUrl ServerResource(const QString& path);
}  // namespace kfapp
