// Small files the user would miss (remembered choices, the time of an undo
// level, settings of windows, history entries) are written through the safe
// writer: a failed or interrupted write never leaves half a file. A link the
// user made in the file's place to a regular file of theirs is followed (the
// file it leads to is replaced, the link stays); a link to anything else or
// anything but a regular file in the file's place is left alone with a log
// line naming it (the program goes on with the old file).
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace kf::files {

// Sets keys of an INI file in the settings library's own layout, keeping its
// other keys (the file's folder is created as the library does). With
// start, the file starts from that content instead of its old one. False,
// with a log line naming the file, when it was refused or could not be
// written: the old file then stays as it was.
bool UpdateIniFile(const QString& path, const std::function<void(QSettings&)>& change,
                   const QByteArray* start = nullptr);

// Sets the keys of an INI file (keeping its other keys); false, with a log
// line, when it could not be written (the old file then stays as it was).
bool WriteIniValuesAtomically(const QString& path, const std::vector<std::pair<QString, QVariant>>& values);

// Replaces the whole content of a file (its folder must exist); false, with
// a log line naming the file, when it was refused or could not be written.
bool WriteWholeFile(const QString& path, const QByteArray& content);

}  // namespace kf::files
