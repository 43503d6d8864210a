// Diagnostic lines of the widget library go to standard output, one per call.
#pragma once
#include <QString>
#include <cstdio>

namespace GUI {
inline void Log(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}
}  // namespace GUI
