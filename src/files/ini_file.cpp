/*
 * Sends both kinds of write, changed INI keys and whole contents, through the platform layer's
 * user-file writers and reduces their result code to a bool, logging one line for any result but
 * Ok.
 */
#include "files/ini_file.h"

#include <QDir>
#include <QFileInfo>

#include "core/log.h"
#include "platform/safe_file.h"

namespace kf::files {

namespace {
bool logged(kf::platform::FileWrite result, const QString& path) {
    if (result == kf::platform::FileWrite::Ok) return true;
    kf::log::write("%s\n", qPrintable(kf::platform::describe(result, path)));
    return false;
}
}  // namespace

bool UpdateIniFile(const QString& path, const std::function<void(QSettings&)>& change, const QByteArray* start) {
    // Needed before the write when the settings folder does not exist yet; an existing folder is
    // left as it is.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return logged(kf::platform::updateUserIni(path, change, start), path);
}

bool WriteIniValuesAtomically(const QString& path, const std::vector<std::pair<QString, QVariant>>& values) {
    return UpdateIniFile(path, [&](QSettings& ini) {
        // Set in list order, so a key listed twice ends with its later value.
        for (const auto& [key, value] : values) ini.setValue(key, value);
    });
}

bool WriteWholeFile(const QString& path, const QByteArray& content) {
    return logged(kf::platform::writeUserFile(path, content), path);
}

}  // namespace kf::files
