#include "files/addons/addon_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/log.h"
#include "files/bounded_xml.h"
#include "platform/safe_file.h"

namespace kf::files::addons {

namespace {

void logLine(const QString& text) { kf::log::write("%s\n", qPrintable(text)); }

const char* reasonText(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::Missing: return "missing";
        case LeftOutReason::NotRegular: return "no regular file";
        case LeftOutReason::OutsidePackage: return "outside the package";
        case LeftOutReason::TooLarge: return "too large";
        case LeftOutReason::XmlOutOfBounds: return "XML nested too deeply or too large";
        case LeftOutReason::DestinationRefused: return "no plain file may be written in its place";
        case LeftOutReason::CopyFailed: return "could not be copied";
    }
    return "";
}

// Every entry of a folder matching pattern, whatever its kind: links,
// pipes and devices are listed too, so that they are reported, not skipped
// without a word.
QStringList entriesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// True when folder, resolved through its links, is root or lies below it
// (root already resolved).
bool folderInside(const QString& folder, const QString& root) {
    const QString f = QFileInfo(folder).canonicalFilePath();
    return !f.isEmpty() && !root.isEmpty() && (f == root || f.startsWith(root + QLatin1Char('/')));
}

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads exactly bytes from fd in chunks and hands each to sink; false on a
// read fault or when the file ends early.
template <typename Sink>
bool readInChunks(int fd, int64_t bytes, Sink&& sink) {
    std::vector<char> buffer(size_t(1) << 20);
    int64_t done = 0;
    while (done < bytes) {
        const size_t want = size_t(std::min<int64_t>(int64_t(buffer.size()), bytes - done));
        const ssize_t n = ::read(fd, buffer.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        if (!sink(buffer.data(), int64_t(n))) return false;
        done += n;
    }
    return true;
}

struct SPackage {
    QString folder;  // the descriptor's folder, ending in "/"
    QString root;    // the same, resolved through links
    QString addons;  // the installation folder, ending in "/"
};

// Opens the file at relative (sub-folders and name, "/" between them) below
// the package folder step by step from the folder's own descriptor, never
// following a link on the way or in the file's place, and without blocking
// on a pipe: whatever is swapped in after the checks, nothing outside the
// package is read. -1 with errno set otherwise.
int openInsidePackage(const SPackage& p, const QString& relative) {
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    int folder = ::open(QFile::encodeName(p.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; folder >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(folder, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(folder);
        folder = next;
        errno = error;
    }
    if (folder < 0) return -1;
    const int fd = ::openat(folder, QFile::encodeName(parts.last()).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int error = errno;
    ::close(folder);
    errno = error;
    return fd;
}

// Copies one file of the package to destination through a temporary file
// beside it, so a failed copy never costs the installed file. A source whose
// folder resolves outside the package is refused with that reason; the
// source is then opened without following any link below the package
// folder and checked on the open descriptor, so no swap after the checks
// leads the read elsewhere. The operator file is read whole and
// checked against the XML bounds before it is written.
bool copyFile(const SPackage& p, const QString& source, const QString& destination, bool operatorFile,
              LeftOutReason* why) {
    // Importing the installed descriptor again: its files are their own
    // sources and stay as they are.
    const QString same = QFileInfo(source).canonicalFilePath();
    if (!same.isEmpty() && !QFileInfo(destination).isSymLink() && same == QFileInfo(destination).canonicalFilePath())
        return true;

    if (!folderInside(QFileInfo(source).absolutePath(), p.root)) {
        if (!QFileInfo(source).exists() && !QFileInfo(source).isSymLink()) {
            *why = LeftOutReason::Missing;
            return false;
        }
        *why = LeftOutReason::OutsidePackage;
        return false;
    }
    const CFd fd(openInsidePackage(p, source.mid(p.folder.size())));
    if (fd.get() < 0) {
        *why = errno == ENOENT ? LeftOutReason::Missing
               : errno == ELOOP || errno == ENOTDIR ? LeftOutReason::NotRegular
                                                    : LeftOutReason::CopyFailed;
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        *why = LeftOutReason::CopyFailed;
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = LeftOutReason::NotRegular;
        return false;
    }
    const int64_t size = int64_t(st.st_size);
    if (size > (operatorFile ? kMaxOperatorFileBytes : kMaxAddonFileBytes)) {
        *why = LeftOutReason::TooLarge;
        return false;
    }

    kf::platform::CSafeFileWriter writer(destination);
    QByteArray content;
    if (operatorFile) {
        content.reserve(qsizetype(size));
        if (!readInChunks(fd.get(), size, [&](const char* d, int64_t n) {
                content.append(d, qsizetype(n));
                return true;
            })) {
            *why = LeftOutReason::CopyFailed;
            return false;
        }
        const SXmlReadResult xml = ReadXmlBounded(content, OperatorFileLimits(), nullptr);
        if (xml.status == XmlRead::TooDeep || xml.status == XmlRead::TooManyElements) {
            logLine(QStringLiteral(" Addon import: ") + source + QStringLiteral(": ") + xml.message);
            *why = LeftOutReason::XmlOutOfBounds;
            return false;
        }
    }
    bool copied = writer.open();
    if (copied && operatorFile)
        copied = writer.write(content.constData(), content.size()) && writer.commit();
    else if (copied)
        copied = readInChunks(fd.get(), size, [&](const char* d, int64_t n) { return writer.write(d, n); }) &&
                 writer.commit();
    if (!copied) {
        const auto r = writer.result();
        if (r != kf::platform::FileWrite::Ok) logLine(QStringLiteral(" Addon import: ") + writer.errorText());
        *why = r == kf::platform::FileWrite::TargetIsLink || r == kf::platform::FileWrite::TargetNotRegular
                   ? LeftOutReason::DestinationRefused
                   : LeftOutReason::CopyFailed;
        return false;
    }
    return true;
}

bool writeFileList(const QString& path, const QStringList& listed, int presetsFirst, int presetsEnd) {
    kf::platform::CSafeFileWriter file(path);
    bool written = file.open();
    if (written) {
        QSettings list(file.temporaryPath(), QSettings::IniFormat);
        list.setValue(QStringLiteral("Amount"), int(listed.size()));
        for (int n = 0; n < listed.size(); ++n) {
            list.setValue(QStringLiteral("name%1").arg(n), listed[n]);
            list.setValue(QStringLiteral("size%1").arg(n), InstalledFileSize(listed[n]));
            list.setValue(QStringLiteral("remove%1").arg(n), n < 2);
            list.setValue(QStringLiteral("checksize%1").arg(n), !(n >= presetsFirst && n < presetsEnd));
        }
        list.sync();
        written = list.status() == QSettings::NoError;
    }
    written = written && file.commit();
    if (!written) logLine(QStringLiteral(" Addon import: the file list was not written: ") + file.errorText());
    return written;
}

}  // namespace

SImportResult ImportAddonPackage(const QString& descriptorPath, const QString& addonsFolder) {
    SImportResult r;
    const int cut = descriptorPath.lastIndexOf(QLatin1Char('/'));
    SPackage p;
    p.folder = descriptorPath.left(cut + 1);
    p.addons = addonsFolder;
    r.descriptorName = descriptorPath.mid(cut + 1);

    // The descriptor itself must be a regular file, not a link: the package
    // is the folder it stands in.
    const QFileInfo descriptor(descriptorPath);
    if (descriptor.isSymLink() || !descriptor.isFile()) {
        logLine(QStringLiteral(" Addon import refused: the descriptor is no regular file: ") + descriptorPath);
        return r;
    }
    ReadAddonInfo(descriptorPath, r.info);
    const SAddonInfo& info = r.info;
    if (info.family != kProgramFamily || info.hash != kAddonIdentifier) return r;
    if (!AddonVersionAcceptable(info)) {
        r.outcome = ImportOutcome::NeedsNewerProgram;
        return r;
    }
    // Every name the package gives becomes part of a path below "Addons/":
    // only plain file names and sub-folders inside the package are taken.
    if (!IsPlainFileName(r.descriptorName) || !IsPlainFileName(info.ppxml) || !IsPackageSubFolder(info.xml) ||
        !IsPackageSubFolder(info.settings) || !IsPackageSubFolder(info.textures)) {
        logLine(QStringLiteral(" Addon import refused: a file or folder name leads outside its folder: ") +
                descriptorPath);
        r.outcome = ImportOutcome::NameLeadsOutside;
        return r;
    }
    r.outcome = ImportOutcome::Imported;
    p.root = QFileInfo(p.folder).canonicalFilePath();
    auto sourceFolder = [&p](const QString& sub) {
        return sub.isEmpty() ? p.folder : p.folder + sub + QLatin1Char('/');
    };

    const QString& A = p.addons;
    QDir().mkpath(A + QStringLiteral("xml/"));
    auto install = [&](const QString& source, const QString& folder, const QString& name, bool operatorFile) {
        const QString destination = folder + name;
        LeftOutReason why = LeftOutReason::CopyFailed;
        if (!IsPlainFileName(name) || !LiesInside(destination, A)) {
            why = LeftOutReason::DestinationRefused;
        } else {
            // A failed copy is listed all the same: the file list names what
            // the add-on owns in "Addons/".
            r.listed << destination;
            if (copyFile(p, source, destination, operatorFile, &why)) return;
        }
        logLine(QStringLiteral(" Addon import: left out (%1): ").arg(QLatin1String(reasonText(why))) + source);
        r.leftOut.append({source, why});
    };
    install(p.folder + r.descriptorName, A, r.descriptorName, false);
    install(sourceFolder(info.xml) + info.ppxml, A + QStringLiteral("xml/"), info.ppxml, true);
    QDir().mkpath(A + QStringLiteral("settings/"));
    const int presetsFirst = int(r.listed.size());
    for (const QString& f : entriesIn(sourceFolder(info.settings), QStringLiteral("*.ini")))
        install(sourceFolder(info.settings) + f, A + QStringLiteral("settings/"), f, false);
    const int presetsEnd = int(r.listed.size());
    QDir().mkpath(A + QStringLiteral("textures/"));
    for (const QString& f : entriesIn(sourceFolder(info.textures), QStringLiteral("*.dat")))
        install(sourceFolder(info.textures) + f, A + QStringLiteral("textures/"), f, false);

    r.fileListWritten = writeFileList(FileListPath(A + r.descriptorName), r.listed, presetsFirst, presetsEnd);
    return r;
}

}  // namespace kf::files::addons
