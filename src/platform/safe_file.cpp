#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/file_names.h"

namespace kf::platform {

namespace {

std::atomic<WriteStepHook> g_hook{nullptr};
std::atomic<const char*> g_failingStep{nullptr};
std::mutex g_journalMutex;
QString g_journal;  // guarded by g_journalMutex

QByteArray native(const QString& path) { return encodeFileName(path); }
// What a writer by name may put in its scratch copy: no bound of its own.
constexpr int64_t kMaxScratchBytes = int64_t(1) << 40;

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
        case FileWrite::SourceUnreadable: return path + QStringLiteral(": its source could not be read");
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

namespace {
FileWrite replaceInFolder(const QString& from, const QString& to, bool replaceLink, bool syncFolder) {
    const FileWrite target = checkWriteTarget(to);
    if (target != FileWrite::Ok && !(replaceLink && target == FileWrite::TargetIsLink)) return target;
    if (!stepRuns("rename") || ::rename(native(from).constData(), native(to).constData()) != 0)
        return FileWrite::ReplaceFailed;
    writeStep("sync folder");
    if (syncFolder) syncPath(folderOf(to), true);
    return FileWrite::Ok;
}
}  // namespace

FileWrite replaceSafely(const QString& from, const QString& to, bool replaceLink) {
    return replaceInFolder(from, to, replaceLink, true);
}

CSafeFileWriter::CSafeFileWriter(QString path) : m_path(std::move(path)) {}

CSafeFileWriter::~CSafeFileWriter() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_temp.isEmpty()) ::unlink(native(m_temp).constData());
}

bool CSafeFileWriter::open() {
    m_result = checkWriteTarget(m_path);
    if (m_result == FileWrite::TargetIsLink && m_replaceLink) m_result = FileWrite::Ok;
    if (m_result != FileWrite::Ok) return false;
    struct stat old {};
    if (::lstat(native(m_path).constData(), &old) == 0 && S_ISREG(old.st_mode)) m_mode = old.st_mode & 07777;
    else old.st_mode = 0;
    const QString stem = folderOf(m_path) + QStringLiteral("/.") + nameOf(m_path) + QLatin1Char('.');
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const QString candidate = stem + suffix + QStringLiteral(".part");
        if (!stepRuns("create")) break;
        journal(candidate);
        m_fd = ::open(native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            m_temp = candidate;
            // Held until the file is renamed or removed: the mark of a
            // living writer (removeAbandonedTemporaryFiles).
            ::flock(m_fd, LOCK_EX | LOCK_NB);
        } else if (errno != EEXIST) {
            break;
        }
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

QString CSafeFileWriter::temporaryPath() const {
    if (m_temp.isEmpty() || QFile::encodeName(m_temp) == native(m_temp)) return m_temp;
    if (m_scratchFile.isEmpty()) {
        m_scratch = std::make_unique<QTemporaryDir>();
        if (!m_scratch->isValid()) return QString();
        m_scratchFile = m_scratch->filePath(QStringLiteral("content"));
        QByteArray sofar;
        readRegularFile(m_temp, kMaxScratchBytes, &sofar);
        if (writeFileSafely(m_scratchFile, sofar) != FileWrite::Ok) return QString();
    }
    return m_scratchFile;
}

bool CSafeFileWriter::commit() {
    if (m_temp.isEmpty() || m_result != FileWrite::Ok) return false;
    if (!m_scratchFile.isEmpty()) {
        // The content written by name in the scratch folder becomes the
        // temporary file's.
        QByteArray content;
        if (readRegularFile(m_scratchFile, kMaxScratchBytes, &content) != FileRead::Ok) {
            m_result = FileWrite::WriteFailed;
            return false;
        }
        if (m_fd < 0) m_fd = ::open(native(m_temp).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0 || ::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0 ||
            !writeAll(m_fd, content.constData(), content.size())) {
            m_result = FileWrite::WriteFailed;
            return false;
        }
    }
    const bool syncRuns = stepRuns("sync");
    if (m_fd < 0) {
        // Written by name (and perhaps replaced by its writer): reopen it,
        // never through a link.
        m_fd = ::open(native(m_temp).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (m_fd >= 0) ::fchmod(m_fd, mode_t(m_mode));
    }
    struct stat st {};
    if (!syncRuns || m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (m_durable && ::fsync(m_fd) != 0)) {
        m_result = FileWrite::WriteFailed;
        return false;
    }
    // Closed (and its lock given up) only once renamed.
    m_result = replaceInFolder(m_temp, m_path, m_replaceLink, m_durable);
    ::close(m_fd);
    m_fd = -1;
    if (m_result != FileWrite::Ok) return false;
    m_committed = true;
    return true;
}

void CSafeFileWriter::closeTemporary() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool CSafeFileWriter::restart() {
    if (m_temp.isEmpty() || m_result != FileWrite::Ok) return false;
    closeTemporary();
    m_scratchFile.clear();
    m_scratch.reset();
    // A writer by name may have put a file of its own under the temporary
    // name: reopened without following a link, and only a regular file.
    m_fd = ::open(native(m_temp).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_result = FileWrite::WriteFailed;
        return false;
    }
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    ::fchmod(m_fd, mode_t(m_mode));
    return true;
}

FileWrite updateIniSafely(const QString& path, const std::function<void(QSettings&)>& change,
                          const QByteArray* start) {
    CSafeFileWriter writer(path);
    if (!writer.open()) return writer.result();
    QByteArray old;
    const FileRead read = start ? FileRead::Ok : readRegularFile(path, kMaxSettingsFileBytes, &old);
    if (start) old = *start;
    if (read == FileRead::Ok && !writer.write(old.constData(), old.size())) return writer.result();
    writer.closeTemporary();
    {
        QSettings ini(writer.temporaryPath(), QSettings::IniFormat);
        change(ini);
        ini.sync();
        if (ini.status() != QSettings::NoError) return FileWrite::WriteFailed;
    }
    writer.commit();
    return writer.result();
}

int openLogFile(const QString& path, bool truncate, FileWrite* result) {
    FileWrite r = checkWriteTarget(path);
    int fd = -1;
    if (r == FileWrite::Ok) {
        // Non-blocking, so a pipe planted in the log's place cannot hold the
        // open; checked on the descriptor, so a swap after the check above
        // cannot lead the writes elsewhere.
        fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    0644);
        struct stat st {};
        if (fd < 0) r = errno == ELOOP ? FileWrite::TargetIsLink : errno == ENXIO ? FileWrite::TargetNotRegular
                                                                                   : FileWrite::CannotCreate;
        else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) r = FileWrite::TargetNotRegular;
        else if (truncate && ::ftruncate(fd, 0) != 0) r = FileWrite::WriteFailed;
        if (r != FileWrite::Ok && fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0) ::fcntl(fd, F_SETFL, O_APPEND);  // blocking writes from here on
    }
    if (result) *result = r;
    return fd;
}

FileWrite writeFileSafely(const QString& path, const QByteArray& content) {
    CSafeFileWriter writer(path);
    if (writer.open() && writer.write(content.constData(), content.size()) && writer.commit()) return FileWrite::Ok;
    return writer.result();
}

FileWrite copyFileSafely(const QString& from, const QString& to) {
    QFile source;
    if (openRegularFile(from, std::numeric_limits<int64_t>::max(), &source) != FileRead::Ok)
        return FileWrite::SourceUnreadable;
    CSafeFileWriter writer(to);
    if (!writer.open()) return writer.result();
    // Undo levels hold pixel files of hundreds of megabytes.
    constexpr qint64 kChunk = 1 << 20;
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    for (;;) {
        const qint64 n = source.read(buffer.data(), kChunk);
        if (n < 0) return FileWrite::SourceUnreadable;
        if (n == 0) break;
        if (!writer.write(buffer.data(), n)) return writer.result();
    }
    writer.commit();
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

int removeAbandonedTemporaryFiles(const QString& folder, int minAgeSeconds) {
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.part$"));
    const QByteArray dirName = native(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* dir = ::opendir(dirName.constData());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!pattern.match(QFile::decodeName(name)).hasMatch()) continue;
        const QByteArray path = dirName + '/' + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Only a regular file whose writer is gone: its lock is free.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= minAgeSeconds &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat again {};
            // Still the same file under that name when it goes.
            if (::lstat(path.constData(), &again) == 0 && again.st_ino == st.st_ino && again.st_dev == st.st_dev &&
                ::unlink(path.constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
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
            const QString path = decodeFileName(line);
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

namespace {

// A descriptor for reading a regular file of at most maxBytes, -1 with the
// reason in *result otherwise. Non-blocking: opening a pipe for reading
// would otherwise wait for a writer. Checked on the open descriptor, so a
// swap after the check cannot lead the read elsewhere.
int openChecked(const QString& path, int64_t maxBytes, FileRead* result, int64_t* size) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *result = errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
        return -1;
    }
    struct stat st {};
    *result = FileRead::Ok;
    if (::fstat(fd, &st) != 0) *result = FileRead::Unreadable;
    else if (!S_ISREG(st.st_mode)) *result = FileRead::NotRegular;
    else if (int64_t(st.st_size) > maxBytes) *result = FileRead::TooLarge;
    if (*result != FileRead::Ok) {
        ::close(fd);
        return -1;
    }
    *size = int64_t(st.st_size);
    return fd;
}

}  // namespace

FileRead readRegularFile(const QString& path, int64_t maxBytes, QByteArray* content) {
    if (content) content->clear();
    FileRead result = FileRead::Ok;
    int64_t size = 0;
    const int fd = openChecked(path, maxBytes, &result, &size);
    if (fd < 0) return result;
    if (content) {
        content->resize(qsizetype(size));
        int64_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, content->data() + got, size_t(size - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        content->resize(qsizetype(got));  // a file that shrank meanwhile
    }
    ::close(fd);
    return result;
}

FileRead openRegularFile(const QString& path, int64_t maxBytes, QFile* file) {
    FileRead result = FileRead::Ok;
    int64_t size = 0;
    const int fd = openChecked(path, maxBytes, &result, &size);
    if (fd < 0) return result;
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    return FileRead::Ok;
}

CBoundedSettings::CBoundedSettings(const QString& path, int64_t maxBytes)
    : m_status(checkRegularFile(path, maxBytes)) {
    if (m_status == FileRead::Ok && QFile::encodeName(path) == native(path)) {
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
    // Qt's settings class cannot reach a name whose bytes are no UTF-8: it
    // reads a private copy. Without a file the copy is missing: no values.
    m_scratch = std::make_unique<QTemporaryDir>();
    const QString copy = m_scratch->filePath(QStringLiteral("settings.ini"));
    if (m_status == FileRead::Ok) {
        QByteArray content;
        m_status = readRegularFile(path, maxBytes, &content);
        if (m_status == FileRead::Ok && writeFileSafely(copy, content) != FileWrite::Ok) m_status = FileRead::Unreadable;
    }
    m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
}

}  // namespace kf::platform
