/*
 * Reads an add-on's descriptor into a record and supplies the checks by which the importer decides
 * whether to take the package and where its files may go. Reading comes first, since the version
 * and name checks work on the record's fields. The name checks look at the text alone, while the
 * containment check resolves links on disk and so depends on what exists at that moment. Nothing
 * here keeps state between calls.
 */
#include "files/addons/addon_info.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <limits>

#include "platform/safe_file.h"

namespace kf::files::addons {

// Returns no status: the record is reset first, so after a failed read it holds its defaults, and
// the importer judges it by family and hash.
void ReadAddonInfo(const QString& path, SAddonInfo& record) {
    record = SAddonInfo();
    // Only a regular file of a settings file's size: a pipe would block, a
    // device or a huge file flood the reader.
    kf::platform::CBoundedSettings bounded(path);
    if (bounded.status() != kf::platform::FileRead::Ok) return;
    QSettings& ini = bounded.settings();
    if (ini.status() != QSettings::NoError) return;
    ini.beginGroup(QStringLiteral("Addon"));
    // A key that is absent leaves the field at its default.
    auto text = [&](const char* key, QString& field) {
        if (ini.contains(QLatin1String(key))) field = ini.value(QLatin1String(key)).toString();
    };
    auto flag = [&](const char* key, bool& field) {
        if (ini.contains(QLatin1String(key))) field = ini.value(QLatin1String(key)).toBool();
    };
    auto number = [&](const char* key, int32_t& field) {
        if (!ini.contains(QLatin1String(key))) return;
        bool ok = false;
        const int v = ini.value(QLatin1String(key)).toInt(&ok);
        // A value that is no 32-bit number becomes 0, as the settings
        // library reads it.
        field = ok ? v : 0;
    };
    text("name", record.name);
    flag("textures_2d", record.textures_2d);
    flag("textures_3d", record.textures_3d);
    flag("textures_an", record.textures_an);
    flag("textures_li", record.textures_li);
    flag("textures_nat", record.textures_nat);
    flag("textures_cd0", record.textures_cd0);
    flag("textures_cd2", record.textures_cd2);
    text("ppxml", record.ppxml);
    text("settings", record.settings);
    text("textures", record.textures);
    text("xml", record.xml);
    text("presets", record.presets);
    number("hash", record.hash);
    number("addonversion", record.addonversion);
    number("family", record.family);
    number("majorversion", record.majorversion);
    number("minorversion", record.minorversion);
    number("buildversion", record.buildversion);
}

// Minor takes two decimal places and build five, so 3.2.1234 becomes 302 * 100000 + 1234 =
// 30201234.
int64_t AddonVersionNumber(int64_t major, int64_t minor, int64_t build) {
    return (major * 100 + minor) * 100000 + build;
}

int64_t ProgramAddonVersionNumber() { return AddonVersionNumber(kProgramMajor, kProgramMinor, kProgramBuild); }

bool AddonVersionAcceptable(const SAddonInfo& r) {
    // The parts are checked before they are combined, because a negative one would lower the sum
    // and make a version look older.
    for (int32_t part : {r.majorversion, r.minorversion, r.buildversion})
        if (part < 0 || part > 9999) return false;
    return AddonVersionNumber(r.majorversion, r.minorversion, r.buildversion) <= ProgramAddonVersionNumber();
}

bool AddonAcceptableAtStart(const SAddonInfo& r) { return r.family == kProgramFamily && AddonVersionAcceptable(r); }

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// An empty folder is the package folder itself. Backslashes count as separators for this check, so
// "a\..\b" is refused, while "a..b" passes because only whole parts are compared. Links are not
// looked at here.
bool IsPackageSubFolder(const QString& folder) {
    if (folder.isEmpty()) return true;
    if (folder.contains(QChar(0)) || QDir::isAbsolutePath(folder) || folder.startsWith(QLatin1Char('\\')))
        return false;
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& part : f.split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return false;
    return true;
}

namespace {
// The absolute form of path with every existing leading part resolved.
QString resolved(const QString& path) {
    QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    QString head = abs;
    // A canonical path exists only for something on disk, so missing parts move from head to rest
    // until an existing folder is found: with no "xml" folder yet, "/u/Addons/xml/a.xml" splits
    // into "/u/Addons" and "/xml/a.xml".
    while (!head.isEmpty() && !QFileInfo::exists(head)) {
        const int cut = head.lastIndexOf(QLatin1Char('/'));
        if (cut < 0) return abs;
        rest = head.mid(cut) + rest;
        head = head.left(cut);
        if (head.isEmpty()) head = QStringLiteral("/");
        if (head == QLatin1String("/")) break;
    }
    const QString canonical = QFileInfo(head).canonicalFilePath();
    if (canonical.isEmpty()) return abs;
    return QDir::cleanPath(canonical + rest);
}
}  // namespace

bool LiesInside(const QString& path, const QString& root) {
    const QString r = resolved(root);
    const QString p = resolved(path);
    if (r.isEmpty() || p.isEmpty()) return false;
    // The closing slash keeps "/u/AddonsOld/a" from passing as inside "/u/Addons". The root itself
    // does not count as inside; the length test matters when both paths are "/".
    const QString prefix = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
    return p.startsWith(prefix) && p.size() > prefix.size();
}

// Gives 0 when no readable regular file is there, as can happen for a listed file whose copy
// failed. The limit passed is the largest 64-bit value, so size excludes nothing.
qint64 InstalledFileSize(const QString& path) {
    if (kf::platform::checkRegularFile(path, std::numeric_limits<int64_t>::max()) != kf::platform::FileRead::Ok)
        return 0;
    const QFileInfo info(path);
    return info.isReadable() ? info.size() : 0;
}

QString FileListPath(const QString& descriptorPath) {
    const int dot = descriptorPath.lastIndexOf(QLatin1Char('.'));
    const int slash = descriptorPath.lastIndexOf(QLatin1Char('/'));
    // A dot before the last slash belongs to a folder: "/a.b/tool" becomes "/a.b/tool.ini", and
    // "/a.b/tool.x" gives the same.
    const QString base = dot > slash ? descriptorPath.left(dot) : descriptorPath;
    return base + QStringLiteral(".ini");
}

}  // namespace kf::files::addons
