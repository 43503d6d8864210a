// The operating system as the program names it in reports.
#pragma once
#include <QString>

namespace kf::platform {
// The system's product name and version with the processor architecture,
// for example "Debian GNU/Linux 12 (bookworm) (x64)".
QString osText();
}  // namespace kf::platform
