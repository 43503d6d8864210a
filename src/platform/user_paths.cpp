#include "platform/user_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace kf::platform {
QString appDataPath() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
QString userSettingsFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }
}  // namespace kf::platform
