/*
 * Joins Qt's product name with the processor architecture in brackets; only x86_64 is renamed, so
 * arm64 stays arm64.
 */
#include "platform/os_info.h"

#include <QSysInfo>

namespace kf::platform {
QString osText() {
    const QString arch = QSysInfo::currentCpuArchitecture();
    const QString shortArch = arch == QLatin1String("x86_64") ? QStringLiteral("x64") : arch;
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + shortArch + QLatin1Char(')');
}
}  // namespace kf::platform
