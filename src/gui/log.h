// Diagnostic lines of the widget library go to the program's log (standard
// output), one per call.
#pragma once
#include <QString>

#include "core/log.h"

namespace GUI {
inline void Log(const QString& line) { kf::log::write("%s\n", line.toLocal8Bit().constData()); }
}  // namespace GUI
