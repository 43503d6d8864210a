#include "files/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <cstdio>

#include "core/log.h"

namespace kf::files {

bool WriteIniValuesAtomically(const QString& path, const std::vector<std::pair<QString, QVariant>>& values) {
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QTemporaryFile temp(folder + QStringLiteral("/.XXXXXX.ini"));
    if (!temp.open()) {
        kf::log::write("%s could not be written (no temporary file)\n", qPrintable(QFileInfo(path).fileName()));
        return false;
    }
    // The other keys of the file survive: the temporary copy starts as it.
    if (QFileInfo(path).isFile()) {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly)) temp.write(old.readAll());
    }
    temp.close();
    {
        QSettings ini(temp.fileName(), QSettings::IniFormat);
        for (const auto& [key, value] : values) ini.setValue(key, value);
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            kf::log::write("%s could not be written\n", qPrintable(QFileInfo(path).fileName()));
            return false;
        }
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        kf::log::write("%s could not be replaced\n", qPrintable(QFileInfo(path).fileName()));
        return false;
    }
    temp.setAutoRemove(false);
    // QTemporaryFile creates owner-only files; the settings file keeps the
    // permissions an ordinary file gets.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace kf::files
