// Per-user folders of the desktop.
#pragma once
#include <QString>

namespace kf::platform {
// The user's application-data (configuration) folder, without creating it;
// empty when the system names none.
QString appDataPath();
// The program's per-user settings folder: home folder + "/Keenframe standard/"
// (ends in "/"); not created here.
QString userSettingsFolder();
}  // namespace kf::platform
