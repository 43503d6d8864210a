/*
 * Looks the server address up afresh on each call, falling back to a built-in default, and builds
 * resource URLs on it.
 */
#include "app/server_address.h"

#include <QCoreApplication>
#include <QSettings>

#include "platform/safe_file.h"

namespace kfapp {
QString ServerUrl() {
    // A variable that is set but empty counts as unset.
    const QString env = qEnvironmentVariable("KEENFRAME_SERVER_URL");
    if (!env.isEmpty()) return env;
    const kf::platform::CBoundedSettings ini(QCoreApplication::applicationDirPath() +
                                             QStringLiteral("/settings/server.ini"));
    return ini.settings().value(QStringLiteral("serverUrl"), QStringLiteral("https://www.keenframe.example")).toString();
}

QUrl ServerResource(const QString& path) {
    QString base = ServerUrl();
    // Keeps one slash at the joint, provided the path brings none of its own.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return QUrl(base + path);
}
}  // namespace kfapp
