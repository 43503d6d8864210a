#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace kf::platform {

namespace {

std::atomic<WriteStepHook> g_hook{nullptr};
std::atomic<const char*> g_failingStep{nullptr};
std::mutex g_journalMutex;
QString g_journal;  // guarded by g_journalMutex

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString folderOf(const QString& path) {
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) return QStringLiteral(".");
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

bool writeAll(int fd, const char* p, int64_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<int64_t>(bytes, int64_t(1) << 30)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        bytes -= n;
    }
    return true;
}

void journal(const QString& temp) {
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    if (g_journal.isEmpty()) return;
    const int fd = ::open(native(g_journal).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const QByteArray line = native(temp) + '\n';
        writeAll(fd, line.constData(), line.size());
    }
    ::close(fd);
}

}  // namespace

QString describe(FileWrite result, const QString& path) {
    switch (result) {
        case FileWrite::Ok: return path + QStringLiteral(": written");
        case FileWrite::TargetIsLink: return path + QStringLiteral(": is a symbolic link, not replaced");
        case FileWrite::TargetNotRegular: return path + QStringLiteral(": is not a regular file, not replaced");
        case FileWrite::CannotCreate: return path + QStringLiteral(": no temporary file could be created beside it");
        case FileWrite::WriteFailed: return path + QStringLiteral(": could not be written");
        case FileWrite::ReplaceFailed: return path + QStringLiteral(": could not be replaced");
    }
    return path;
}

void setWriteStepHook(WriteStepHook hook) { g_hook.store(hook); }

void writeStep(const char* step) {
    if (WriteStepHook hook = g_hook.load()) hook(step);
}

void setFailingWriteStep(const char* step) { g_failingStep.store(step); }

namespace {
// Announces the step; false when a test made it fail.
bool stepRuns(const char* step) {
    writeStep(step);
    const char* failing = g_failingStep.load();
    return !failing || std::strcmp(failing, step) != 0;
}
}  // namespace

FileWrite checkWriteTarget(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) return FileWrite::Ok;  // nothing there yet
    if (S_ISLNK(st.st_mode)) return FileWrite::TargetIsLink;
    if (!S_ISREG(st.st_mode)) return FileWrite::TargetNotRegular;
    return FileWrite::Ok;
}

bool syncPath(const QString& path, bool folder) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                                                        (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

FileWrite replaceSafely(const QString& from, const QString& to) {
    const FileWrite target = checkWriteTarget(to);
    if (target != FileWrite::Ok) return target;
    if (!stepRuns("rename") || ::rename(native(from).constData(), native(to).constData()) != 0)
        return FileWrite::ReplaceFailed;
    writeStep("sync folder");
    syncPath(folderOf(to), true);
    return FileWrite::Ok;
}

CSafeFileWriter::CSafeFileWriter(QString path) : m_path(std::move(path)) {}

CSafeFileWriter::~CSafeFileWriter() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_temp.isEmpty()) ::unlink(native(m_temp).constData());
}

bool CSafeFileWriter::open() {
    m_result = checkWriteTarget(m_path);
    if (m_result != FileWrite::Ok) return false;
    struct stat old {};
    if (::stat(native(m_path).constData(), &old) == 0) m_mode = old.st_mode & 07777;
    const QString stem = folderOf(m_path) + QStringLiteral("/.") + nameOf(m_path) + QLatin1Char('.');
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const QString candidate = stem + suffix + QStringLiteral(".part");
        if (!stepRuns("create")) break;
        journal(candidate);
        m_fd = ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0) m_temp = candidate;
        else if (errno != EEXIST) break;
    }
    if (m_fd < 0) {
        m_result = FileWrite::CannotCreate;
        return false;
    }
    // Created owner-only, then given the intended permissions (the umask
    // applies to a new file as to any other).
    if (old.st_mode == 0) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = 0666 & ~mask;
    }
    ::fchmod(m_fd, mode_t(m_mode));
    return true;
}

bool CSafeFileWriter::write(const void* data, int64_t bytes) {
    if (m_fd < 0 || m_result != FileWrite::Ok) return false;
    if (!stepRuns("write") || !writeAll(m_fd, static_cast<const char*>(data), bytes)) {
        m_result = FileWrite::WriteFailed;
        return false;
    }
    return true;
}

bool CSafeFileWriter::commit() {
    if (m_temp.isEmpty() || m_result != FileWrite::Ok) return false;
    const bool syncRuns = stepRuns("sync");
    if (m_fd < 0) {
        // Written by name (and perhaps replaced by its writer): reopen it,
        // never through a link.
        m_fd = ::open(native(m_temp).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (m_fd >= 0) ::fchmod(m_fd, mode_t(m_mode));
    }
    struct stat st {};
    if (!syncRuns || m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fsync(m_fd) != 0) {
        m_result = FileWrite::WriteFailed;
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    m_result = replaceSafely(m_temp, m_path);
    if (m_result != FileWrite::Ok) return false;
    m_committed = true;
    return true;
}

FileWrite writeFileSafely(const QString& path, const QByteArray& content) {
    CSafeFileWriter writer(path);
    if (writer.open() && writer.write(content.constData(), content.size()) && writer.commit()) return FileWrite::Ok;
    return writer.result();
}

void setTemporaryFileJournal(const QString& journalPath) {
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    g_journal = journalPath;
}

bool isTemporaryFileName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\..+\\.[A-Za-z0-9]{6}\\.part|.+\\.[A-Za-z0-9]{6}\\.saving)$"));
    return pattern.match(fileName).hasMatch();
}

int removeJournalledLeftovers() {
    QString journalPath;
    {
        const std::lock_guard<std::mutex> lock(g_journalMutex);
        journalPath = g_journal;
    }
    if (journalPath.isEmpty()) return 0;
    QByteArray content;
    int removed = 0;
    if (readRegularFile(journalPath, 64 * 1024 * 1024, &content) == FileRead::Ok) {
        for (const QByteArray& line : content.split('\n')) {
            if (line.isEmpty()) continue;
            const QString path = QFile::decodeName(line);
            if (!isTemporaryFileName(nameOf(path))) continue;
            struct stat st {};
            if (::lstat(line.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (::unlink(line.constData()) == 0) ++removed;
        }
    }
    ::unlink(native(journalPath).constData());
    return removed;
}

FileRead checkRegularFile(const QString& path, int64_t maxBytes) {
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0) return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    if (!S_ISREG(st.st_mode)) return FileRead::NotRegular;
    if (int64_t(st.st_size) > maxBytes) return FileRead::TooLarge;
    return FileRead::Ok;
}

FileRead readRegularFile(const QString& path, int64_t maxBytes, QByteArray* content) {
    if (content) content->clear();
    // Non-blocking: opening a pipe for reading would otherwise wait for a
    // writer. Checked on the open descriptor, so a swap after the check
    // cannot lead the read elsewhere.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    struct stat st {};
    FileRead result = FileRead::Ok;
    if (::fstat(fd, &st) != 0) result = FileRead::Unreadable;
    else if (!S_ISREG(st.st_mode)) result = FileRead::NotRegular;
    else if (int64_t(st.st_size) > maxBytes) result = FileRead::TooLarge;
    if (result == FileRead::Ok && content) {
        content->resize(qsizetype(st.st_size));
        int64_t got = 0;
        while (got < int64_t(st.st_size)) {
            const ssize_t n = ::read(fd, content->data() + got, size_t(int64_t(st.st_size) - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        content->resize(qsizetype(got));  // a file that shrank meanwhile
    }
    ::close(fd);
    return result;
}

CBoundedSettings::CBoundedSettings(const QString& path, int64_t maxBytes)
    : m_status(checkRegularFile(path, maxBytes)) {
    if (m_status == FileRead::Ok) {
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    m_empty = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<QSettings>(m_empty->filePath(QStringLiteral("empty.ini")), QSettings::IniFormat);
}

}  // namespace kf::platform
