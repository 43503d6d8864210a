#include "files/export/export_target.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_names.h"

namespace kf::files {

namespace {

const char* const kFolderName = "KeenframeExport";

// The runtime folder is usable when it is a directory of this user that
// nobody else can enter.
bool usableRuntimeFolder(const QByteArray& path) {
    if (path.isEmpty() || !path.startsWith('/')) return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QString PrivateExportFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (usableRuntimeFolder(runtime))
        return QFile::decodeName(runtime) + QLatin1Char('/') + QLatin1String(kFolderName) + QLatin1Char('/');
    return QDir::tempPath() + QLatin1Char('/') + QLatin1String(kFolderName) + QLatin1Char('-') +
           QString::number(::getuid()) + QLatin1Char('/');
}

bool PreparePrivateFolder(const QString& folder, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // Opened without following a link, then checked on the open handle, so
    // the folder cannot be swapped between the test and the use.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(QStringLiteral("%1 is not a directory of its own (link or file)").arg(path));
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (ok && st.st_uid != ::getuid()) {
        ::close(fd);
        return fail(QStringLiteral("%1 belongs to another user").arg(path));
    }
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok) return fail(QStringLiteral("%1 cannot be made private").arg(path));
    return true;
}

QStringList CleanExportFolder(const QString& folder) {
    QStringList removed;
    // Listed by the names' bytes: a result named after a photo whose name is
    // no UTF-8 (an old Latin-1 name) is no file to Qt's folder classes. Links
    // are listed too, so they can be recognised and skipped.
    QStringList names = kf::platform::namesInFolder(folder);
    std::sort(names.begin(), names.end());
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString& name : names) {
        // "*.ti*" and "*.jp*" in any letter case (a pattern match would fail
        // on such a name's kept bytes, which are no valid UTF-16).
        if (!name.contains(QLatin1String(".ti"), Qt::CaseInsensitive) &&
            !name.contains(QLatin1String(".jp"), Qt::CaseInsensitive))
            continue;
        const QString path = base + name;
        if (kf::platform::entryKind(path) != kf::platform::EntryKind::RegularFile) continue;
        if (kf::platform::removeFile(path)) removed << path;
    }
    return removed;
}

// By the name's bytes (lstat: a dangling link is taken too): a result named
// after a Latin-1 photo must not replace the one exported before it.
bool PathTaken(const QString& path) { return kf::platform::pathExists(path); }

QString FolderOfPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : p.left(slash + 1);
}

QString ApplyExportAffixes(const QString& name, const QString& prefix, const QString& suffix) {
    QString n = name;
    if (!prefix.isEmpty()) n = prefix + QLatin1Char('_') + n;
    if (!suffix.isEmpty()) n += QLatin1Char('_') + suffix;
    return n;
}

SExportTarget FilterPluginTarget(const QString& exportPath, const QString& exportImage) {
    SExportTarget t;
    t.folder = exportPath;
    t.folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    t.folder += QLatin1Char('/');
    const qsizetype dot = exportImage.lastIndexOf(QLatin1Char('.'));
    t.name = dot < 0 ? exportImage : exportImage.left(dot);
    t.ending = dot < 0 ? QString() : exportImage.mid(dot);
    return t;
}

QString WrittenEnding(const QString& ending) {
    return ending.compare(QLatin1String(".tif32"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".tif") : ending;
}

QString ExportTimeStamp(const QDateTime& now) {
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("_%04d%02d%02d_%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

QString UniqueExportPath(const QString& folder, const QString& name, const QString& ending, const QDateTime& now) {
    const QString written = WrittenEnding(ending);
    if (!PathTaken(folder + name + written)) return folder + name + ending;
    const QString stamped = name + ExportTimeStamp(now);
    if (!PathTaken(folder + stamped + written)) return folder + stamped + ending;
    for (int n = 2;; ++n) {
        const QString candidate = stamped + QLatin1Char('_') + QString::number(n);
        if (!PathTaken(folder + candidate + written)) return folder + candidate + ending;
    }
}

}  // namespace kf::files
