// Small settings files the user would miss (remembered choices, the time of
// an undo level) are updated through a temporary file renamed over the old
// one, so a failed or interrupted write never leaves half a file.
#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace kf::files {

// Sets the keys of an INI file (keeping its other keys); false, with a log
// line, when it could not be written (the old file then stays as it was).
bool WriteIniValuesAtomically(const QString& path, const std::vector<std::pair<QString, QVariant>>& values);

}  // namespace kf::files
