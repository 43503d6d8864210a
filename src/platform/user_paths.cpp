#include "platform/user_paths.h"

#include <QStandardPaths>

namespace kf::platform {
QString appDataPath() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
}  // namespace kf::platform
