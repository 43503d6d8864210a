/*
 * Composes both folder paths afresh on each call, from Qt's standard locations and home folder.
 */
#include "platform/user_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace kf::platform {
QString appDataPath() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
QString userSettingsFolder() { return QDir::homePath() + QStringLiteral("/" KF_USER_FOLDER_NAME "/"); }
}  // namespace kf::platform
