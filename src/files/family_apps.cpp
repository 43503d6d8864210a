/*
 * Turns the INI registrations in a folder into two parallel lists for a send-to choice. Each file
 * is read into a temporary record, dropped if its numbers or its program fail the checks, and the
 * survivors are sorted before names and paths are copied out together. A missing folder or one
 * without valid entries gives empty lists, not an error.
 */
#include "files/family_apps.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <vector>

#include "core/log.h"
#include "platform/safe_file.h"

namespace kffiles {
namespace {

struct SRegistration {
    QString displayName;
    QString executable;
    int family = 0;
    int version = 0;
};

// A folder can carry the execute permission too, so the regular-file test must come with it.
bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

}  // namespace

// The slash is added only when absent, so "/home/a" and "/home/a/" give the same folder.
QString FamilyFolder(const QString& homeFolder) {
    QString home = homeFolder;
    if (!home.endsWith(QLatin1Char('/'))) home += QLatin1Char('/');
    return home + QStringLiteral("Lumora Series");
}

// The name without an ending wins when both files exist.
QString FamilyExecutable(const QString& path, const QString& displayName) {
    // The display name is the executable's base name: a name that reaches
    // into another folder names no program of the registering application.
    if (displayName.isEmpty() || displayName.contains(QLatin1Char('/')) || displayName == QLatin1String(".") ||
        displayName == QLatin1String(".."))
        return QString();
    const QString base = path + QLatin1Char('/') + displayName;
    if (isExecutableFile(base)) return base;
    if (isExecutableFile(base + QStringLiteral(".exe"))) return base + QStringLiteral(".exe");
    return QString();
}

SFamilyApplications LoadFamilyApplications(const QString& folder) {
    std::vector<SRegistration> found;
    const QDir dir(folder);
    const QStringList files =
        dir.exists() ? dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name) : QStringList();
    for (const QString& file : files) {
        // Written by the family's other programs: a link is followed, but
        // only a regular file within the bound is read.
        const kf::platform::CBoundedSettings stored(dir.filePath(file));
        const QSettings& ini = stored.settings();
        SRegistration r;
        r.displayName = ini.value(QStringLiteral("Display_Name")).toString();
        // A missing or non-numeric value reads as 0, which passes the range check below.
        r.family = ini.value(QStringLiteral("Version_Family"), 0).toInt();
        r.version = ini.value(QStringLiteral("Version_Version"), 0).toInt();
        if (r.family < 0 || r.version < 0 || r.version > 4) continue;
        if (r.family == 11 && r.version == 2) continue;
        r.executable = FamilyExecutable(ini.value(QStringLiteral("Path")).toString(), r.displayName);
        if (r.executable.isEmpty()) continue;
        found.push_back(r);
    }
    // The sort must be stable to keep file-name order among equals: (12,4), (11,3), (11,4) becomes
    // (11,4), (11,3), (12,4).
    std::stable_sort(found.begin(), found.end(), [](const SRegistration& a, const SRegistration& b) {
        if (a.family != b.family) return a.family < b.family;
        return a.version > b.version;
    });
    SFamilyApplications result;
    const QByteArray rule(61, '_');
    kf::log::write("%s\n", rule.constData());
    kf::log::write("Looking for installed Lumora products\n");
    for (const SRegistration& r : found) {
        result.names.append(r.displayName);
        result.executables.append(r.executable);
        kf::log::write("%s\n", r.displayName.toUtf8().constData());
    }
    kf::log::write("%s\n", rule.constData());
    return result;
}

}  // namespace kffiles
