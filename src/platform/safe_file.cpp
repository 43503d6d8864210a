#include "platform/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// What tells one file from every other: its device and inode, and (where
// the file system keeps it) its birth time, in nanoseconds, 0 when unknown.
// The inode number of a removed file is soon given to a new one; its birth
// time then differs.
struct SIdentity {
    quint64 device = 0, inode = 0, born = 0;
    bool operator==(const SIdentity& o) const { return device == o.device && inode == o.inode && born == o.born; }
};

// The identity of the open file, or of the entry at path itself (a link is
// not followed) when fd is AT_FDCWD; false when it cannot be had.
bool identityOf(int fd, const char* path, SIdentity* id, bool* regular = nullptr) {
    struct statx sx {};
    const bool byDescriptor = fd != AT_FDCWD;
    if (::statx(fd, byDescriptor ? "" : path, byDescriptor ? AT_EMPTY_PATH : AT_SYMLINK_NOFOLLOW,
                STATX_TYPE | STATX_INO | STATX_BTIME, &sx) != 0)
        return false;
    id->device = (quint64(sx.stx_dev_major) << 32) | quint64(sx.stx_dev_minor);
    id->inode = quint64(sx.stx_ino);
    id->born = (sx.stx_mask & STATX_BTIME) ? quint64(sx.stx_btime.tv_sec) * 1000000000ull + sx.stx_btime.tv_nsec : 0;
    if (regular) *regular = S_ISREG(sx.stx_mode);
    return true;
}

// The journal of temporary files. A line per event, the path as hex of its
// bytes (any byte may occur in a name, a line end too):
//   "+ <device> <inode> <birth> <hex path>"  a temporary file was made (it
//       may not have its name yet: it is recorded before it gets one)
//   "? <device> 0 <not before> <hex path>"  a temporary file is about to be
//       created under that name, on a file system where it cannot be made
//       without one first (device: the folder's; not before: a time in
//       nanoseconds no later than its creation)
//   "- <the same four fields>"  the record is done with: the file was renamed
//       over its target or removed, or the creation failed
// A record is live from its "+" or "?" line to its "-" line; a "+" line ends
// the "?" record of its name (the file has its identity then). Lines that do
// not parse (a line cut short by a crash, text of an older journal) are no
// record: nothing is ever removed on their account.
struct SRecord {
    SIdentity id;  // for a pending record: the folder's device, 0, the time no later than its creation
    QByteArray path;
    bool pending() const { return id.inode == 0; }  // no file has inode 0
    bool operator==(const SRecord& o) const { return id == o.id && path == o.path; }
};

QByteArray recordLine(char sign, const SRecord& r) {
    return QByteArray(1, sign) + ' ' + QByteArray::number(r.id.device) + ' ' + QByteArray::number(r.id.inode) + ' ' +
           QByteArray::number(r.id.born) + ' ' + r.path.toHex() + '\n';
}

// The live records of a journal's text, in the order they were created.
std::vector<SRecord> liveRecords(const QByteArray& text) {
    std::vector<SRecord> live;
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();  // whole lines only: the text after the last line end was cut short
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 5 || (parts[0] != "+" && parts[0] != "-" && parts[0] != "?")) continue;
        bool okDevice = false, okInode = false, okBorn = false;
        SRecord r;
        r.id.device = parts[1].toULongLong(&okDevice);
        r.id.inode = parts[2].toULongLong(&okInode);
        r.id.born = parts[3].toULongLong(&okBorn);
        r.path = QByteArray::fromHex(parts[4]);
        if (!okDevice || !okInode || !okBorn || r.path.isEmpty() || r.path.toHex() != parts[4].toLower()) continue;
        if (parts[0] == "-") {
            const auto it = std::find(live.begin(), live.end(), r);
            if (it != live.end()) live.erase(it);
            continue;
        }
        if ((parts[0] == "?") != r.pending()) continue;
        if (!r.pending()) {
            // The file under that name has its identity now.
            live.erase(std::remove_if(live.begin(), live.end(),
                                      [&](const SRecord& o) { return o.pending() && o.path == r.path; }),
                       live.end());
        }
        live.push_back(r);
    }
    return live;
}

// A line of the program's log, which is its standard output (see
// core/log.h): one locked write with its flush, as every other line.
void logLine(const QString& text) {
    const QByteArray line = (text + QLatin1Char('\n')).toUtf8();
    flockfile(stdout);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    funlockfile(stdout);
}

// Whether a refusal of the journal was told already: the journal is opened
// at every write, and one line says it.
std::atomic<bool> g_journalRefusalTold{false};

// The journal opened: a regular file, or the regular file a link the user
// made leads to (nothing is ever created through a link); never blocking on
// a pipe and never opening a device. -1 with the reason in *why otherwise
// (Missing when there is none and flags do not create one). Caller holds
// g_journalMutex.
int openJournal(const QByteArray& path, int flags, FileRead* why = nullptr) {
    FileRead local = FileRead::Ok;
    FileRead& r = why ? *why : local;
    struct stat st {};
    int follow = O_NOFOLLOW;
    if (::lstat(path.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (::stat(path.constData(), &st) != 0) {
                r = FileRead::BrokenLink;
                return -1;
            }
            follow = 0;
            flags &= ~O_CREAT;
        }
        if (!S_ISREG(st.st_mode)) {
            r = FileRead::NotRegular;
            return -1;
        }
    }
    const int fd = ::open(path.constData(), flags | follow | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        r = errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r = FileRead::NotRegular;
        return -1;
    }
    r = FileRead::Ok;
    return fd;
}

// Tells a refused journal once in the log (a missing one is no fault).
void tellJournalRefused(FileRead why, const QByteArray& path) {
    if (why == FileRead::Ok || why == FileRead::Missing || g_journalRefusalTold.exchange(true)) return;
    logLine(describe(why, decodeFileName(path)) + QStringLiteral(", temporary files are not recorded"));
}

// The journal's text, read within its bound; false when it is larger. A
// journal the program wrote never grows so far (it is compacted as it grows
// and emptied at every start): so large a file holds nothing to go by.
bool readJournalText(int fd, QByteArray* text) {
    text->clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || int64_t(st.st_size) > kMaxJournalBytes) return false;
    text->resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (got < text->size()) {
        const ssize_t n = ::pread(fd, text->data() + got, size_t(text->size() - got), off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    text->resize(got);  // a journal that shrank meanwhile; one that grew is read to its old size
    return true;
}

// Whether recording stopped for this journal: one beyond the bound that a
// link leads to is the user's file, not emptied; nothing more is added to it.
// Caller holds g_journalMutex.
bool g_journalLeftAlone = false;

// Empties a journal beyond the bound (opened for writing), with a log line:
// recording starts afresh. One a link leads to is left as it is, and
// nothing is recorded in it any more.
void resetOversizedJournal(int fd, const QByteArray& path) {
    struct stat st {};
    const long long bytes = ::fstat(fd, &st) == 0 ? (long long)st.st_size : -1;
    const bool linked = ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    const bool emptied = !linked && ::ftruncate(fd, 0) == 0;
    if (!emptied) g_journalLeftAlone = true;
    logLine(decodeFileName(path) +
            QStringLiteral(": is too large (%1 bytes) for a journal of temporary files, ").arg(bytes) +
            (emptied ? QStringLiteral("its records are dropped and recording starts afresh")
                     : QStringLiteral("left as it is, temporary files are not recorded")));
}

// Rewrites the journal with only its live records (the new text is never
// longer than the old one, so it goes over the old text in place; a crash
// midway leaves whole old lines after the new ones, which keep their sense,
// and at most one cut line, which parses as nothing). Caller holds
// g_journalMutex.
void compactJournal(const QByteArray& journalPath, const std::vector<SRecord>* keep) {
    const int fd = openJournal(journalPath, O_RDWR);
    if (fd < 0) return;
    std::vector<SRecord> live;
    if (keep) {
        live = *keep;
    } else {
        QByteArray old;
        if (!readJournalText(fd, &old)) {
            resetOversizedJournal(fd, journalPath);
            ::close(fd);
            return;
        }
        live = liveRecords(old);
    }
    QByteArray text;
    for (const SRecord& r : live) text += recordLine(r.pending() ? '?' : '+', r);
    if (::pwrite(fd, text.constData(), size_t(text.size()), 0) == ssize_t(text.size()))
        (void)!::ftruncate(fd, off_t(text.size()));
    ::close(fd);
}

// Past this size a journal is compacted when a record is done with: a long
// session writes many files, almost all of them long done.
constexpr off_t kJournalCompactBytes = 256 * 1024;

// Appends lines to the journal; caller holds g_journalMutex.
void appendToJournal(const QByteArray& lines, bool mayCompact) {
    if (g_journal.isEmpty() || lines.isEmpty() || g_journalLeftAlone) return;
    const QByteArray path = native(g_journal);
    FileRead why = FileRead::Ok;
    const int fd = openJournal(path, O_RDWR | O_APPEND | O_CREAT, &why);
    if (fd < 0) {
        tellJournalRefused(why, path);
        return;
    }
    struct stat st {};
    // A line a crash cut short ends here first: the new lines must not
    // continue it (it would take the first of them along as no record).
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        writeAll(fd, "\n", 1);
    writeAll(fd, lines.constData(), lines.size());
    const bool large = ::fstat(fd, &st) == 0 && st.st_size > kJournalCompactBytes;
    ::close(fd);
    if (mayCompact && large) compactJournal(path, nullptr);
}

QByteArray absoluteNative(const QString& path) {
    QByteArray bytes = native(path);
    if (bytes.startsWith('/')) return bytes;
    char here[4096];
    if (!::getcwd(here, sizeof(here))) return bytes;
    return QByteArray(here) + '/' + bytes;
}

// Caller holds g_journalMutex.
void recordLocked(char sign, const SIdentity& id, const QString& temp) {
    if (g_journal.isEmpty()) return;
    appendToJournal(recordLine(sign, SRecord{id, absoluteNative(temp)}), sign == '-');
}

void record(char sign, const SIdentity& id, const QString& temp) {
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    recordLocked(sign, id, temp);
}

// Removes the recorded temporary files (of the folder with the given
// device and inode, or every one when folder is null) that are not in use:
// still the file recorded, a regular file, its lock free. Records whose file
// is gone or is another file now are done with; only those still in use
// stay live. Caller holds g_journalMutex.
struct SFolderId {
    quint64 device, inode;
};
bool folderIdOf(const char* path, SFolderId* id) {
    struct statx sx {};
    if (::statx(AT_FDCWD, path, 0, STATX_TYPE | STATX_INO, &sx) != 0 || !S_ISDIR(sx.stx_mode)) return false;
    id->device = (quint64(sx.stx_dev_major) << 32) | quint64(sx.stx_dev_minor);
    id->inode = quint64(sx.stx_ino);
    return true;
}
// Whether the open file is the one a writer killed between a pending
// record and the record of the file's identity left: nothing was written
// into it yet, so it is an empty regular file of this user with one name,
// created for the owner alone, on the recorded folder's device, and made
// no earlier than the record. The name (random, recorded) decides only
// together with all of these; a file of the user's that merely has that
// name fails one of them.
bool madeUnderPendingRecord(int fd, const SRecord& r) {
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_MODE | STATX_UID | STATX_NLINK | STATX_SIZE |
                                              STATX_BTIME | STATX_CTIME, &sx) != 0)
        return false;
    const quint64 device = (quint64(sx.stx_dev_major) << 32) | quint64(sx.stx_dev_minor);
    // Where the file system keeps no birth time, the time of the last
    // change of the file's entry: never earlier than its creation.
    const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
    const quint64 made = quint64(t.tv_sec) * 1000000000ull + t.tv_nsec;
    return S_ISREG(sx.stx_mode) && sx.stx_uid == ::geteuid() && sx.stx_nlink == 1 && sx.stx_size == 0 &&
           (sx.stx_mode & 077) == 0 && device == r.id.device && made >= r.id.born;
}

// Goes through the live records of a journal (of the folder with the given
// device and inode, or every one when folder is null): removes each
// recorded temporary file that is not in use (still the file recorded, a
// regular file, its lock free) and adds its "-" line to *done; records whose
// file is gone or is another file now are done with too. Those still in use
// go to *keep. Returns how many files were removed.
int removeUnused(const std::vector<SRecord>& live, const SFolderId* folder, std::vector<SRecord>* keep,
                 QByteArray* done) {
    int removed = 0;
    for (const SRecord& r : live) {
        if (folder) {
            const int slash = int(r.path.lastIndexOf('/'));
            SFolderId dir{};
            if (slash < 0 || !folderIdOf(slash == 0 ? "/" : r.path.left(slash).constData(), &dir) ||
                dir.device != folder->device || dir.inode != folder->inode) {
                keep->push_back(r);
                continue;
            }
        }
        const int file = ::open(r.path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        SIdentity id;
        bool regular = false;
        const bool same = file >= 0 && identityOf(file, nullptr, &id, &regular) && regular &&
                          (r.pending() ? madeUnderPendingRecord(file, r) : id == r.id);
        if (same && ::flock(file, LOCK_EX | LOCK_NB) != 0) {
            keep->push_back(r);  // a living writer holds it
        } else {
            SIdentity again;
            // Still the same file under that name when it goes.
            if (same && identityOf(AT_FDCWD, r.path.constData(), &again) && again == id &&
                ::unlink(r.path.constData()) == 0)
                ++removed;
            *done += recordLine('-', r);
        }
        if (file >= 0) ::close(file);
    }
    return removed;
}

int removeRecorded(const SFolderId* folder, bool compactAlways) {
    if (g_journal.isEmpty() || g_journalLeftAlone) return 0;
    const QByteArray journalPath = native(g_journal);
    FileRead why = FileRead::Ok;
    const int fd = openJournal(journalPath, O_RDWR, &why);
    if (fd < 0) {
        tellJournalRefused(why, journalPath);
        return 0;
    }
    QByteArray text;
    if (!readJournalText(fd, &text)) {
        resetOversizedJournal(fd, journalPath);
        ::close(fd);
        return 0;
    }
    ::close(fd);
    std::vector<SRecord> keep;
    QByteArray done;
    const int removed = removeUnused(liveRecords(text), folder, &keep, &done);
    if (compactAlways) {
        // Nothing left to record: the journal goes, unless a link the user
        // made stands in its place (it is emptied then).
        struct stat st {};
        if (keep.empty() && !(::lstat(journalPath.constData(), &st) == 0 && S_ISLNK(st.st_mode)))
            ::unlink(journalPath.constData());
        else compactJournal(journalPath, &keep);
    } else {
        appendToJournal(done, true);
    }
    return removed;
}

// ---- journals of their own ----
// A process that writes while a program holds the per-user folder records
// its temporary files in a journal of its own in that folder,
// "temporary-files.XXXXXX.journal", which it holds locked (flock) while it
// lives: the program's journal stays the program's alone. A journal whose
// lock is free belongs to a process that has ended; what it names is
// cleaned up as a start cleans up its own journal's, and it goes.

constexpr char kOwnJournalPrefix[] = "temporary-files.";
constexpr char kOwnJournalSuffix[] = ".journal";

// "temporary-files.XXXXXX.journal", the six letters as mkstemps makes them.
bool isOwnJournalName(const char* name) {
    const size_t prefix = sizeof(kOwnJournalPrefix) - 1, suffix = sizeof(kOwnJournalSuffix) - 1;
    const size_t length = std::strlen(name);
    if (length != prefix + 6 + suffix || std::strncmp(name, kOwnJournalPrefix, prefix) != 0 ||
        std::strcmp(name + prefix + 6, kOwnJournalSuffix) != 0)
        return false;
    for (size_t i = prefix; i < prefix + 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Whether the entry name of the open folder is the open file.
bool namesOpenFile(int folderFd, const char* name, int fd) {
    struct stat byName {}, open {};
    return ::fstatat(folderFd, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// This process's own journal: its path and the descriptor that holds its
// lock. Guarded by g_journalMutex.
QString g_ownJournal;
int g_ownJournalFd = -1;

// Cleans up after the own journals of ended processes in the folder (their
// lock free; this process's own is locked by it): every temporary file they
// name that no living writer holds goes, then the journal. Returns how many
// temporary files went. Caller holds g_journalMutex.
int removeEndedOwnJournals(const QByteArray& folder) {
    const int at = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (at < 0) return 0;
    std::vector<QByteArray> names;
    const int copy = ::fcntl(at, F_DUPFD_CLOEXEC, 0);
    if (DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr) {
        while (const dirent* e = ::readdir(listing))
            if (isOwnJournalName(e->d_name)) names.emplace_back(e->d_name);
        ::closedir(listing);
    } else if (copy >= 0) {
        ::close(copy);
    }
    int removed = 0;
    for (const QByteArray& name : names) {
        const int fd = ::openat(at, name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        QByteArray text;
        // Its process lives while it holds the lock.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesOpenFile(at, name.constData(), fd)) {
            std::vector<SRecord> keep;
            QByteArray done;
            // One beyond the bound is no journal of this program's: it goes
            // without a file removed on its account.
            if (readJournalText(fd, &text)) removed += removeUnused(liveRecords(text), nullptr, &keep, &done);
            if (keep.empty()) {
                ::unlinkat(at, name.constData(), 0);
            } else {
                // A writer that outlived its journal's process (a child,
                // say) still holds a file: its records stay for later.
                QByteArray rest;
                for (const SRecord& r : keep) rest += recordLine(r.pending() ? '?' : '+', r);
                if (::pwrite(fd, rest.constData(), size_t(rest.size()), 0) == ssize_t(rest.size()))
                    (void)!::ftruncate(fd, off_t(rest.size()));
            }
        }
        ::close(fd);
    }
    ::close(at);
    return removed;
}

// The process's scratch folder (made at the first call); the folders of
// ended processes removed on the way are told in the log.
QString scratchFolder() {
    int removed = 0;
    const QString folder = processScratchFolder(&removed);
    if (removed > 0) logLine(QStringLiteral("Removed %1 scratch folders of ended processes").arg(removed));
    return folder;
}

// A new file in a private folder this process has just made (a scratch
// copy): created exclusively, never through a link.
bool writePrivateFile(const QString& path, const QByteArray& content) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, content.constData(), content.size());
    return ::close(fd) == 0 && ok;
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
        case FileWrite::LinkNotFollowed:
            return path + QStringLiteral(": is a symbolic link to no regular file of the user's, not written");
        case FileWrite::TargetTooLarge: return path + QStringLiteral(": is too large to be read, not replaced");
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

namespace {

// Where a write to path lands when links are followed: path itself when no
// link stands there, otherwise the regular file of this user that the link
// (or a chain of links) leads to, by its whole path without links.
FileWrite followLink(const QString& path, QString* target) {
    const QByteArray name = native(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        *target = path;
        return FileWrite::Ok;
    }
    char* resolved = ::realpath(name.constData(), nullptr);
    if (!resolved) return FileWrite::LinkNotFollowed;  // leads to nothing, or round in a circle
    const QByteArray bytes(resolved);
    std::free(resolved);
    if (::lstat(bytes.constData(), &st) != 0) return FileWrite::LinkNotFollowed;
    if (!S_ISREG(st.st_mode)) return FileWrite::TargetNotRegular;
    // Replacing another user's file would make it this user's.
    if (st.st_uid != ::geteuid()) return FileWrite::LinkNotFollowed;
    *target = decodeFileName(bytes);
    return FileWrite::Ok;
}

}  // namespace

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
    if (!m_committed && !m_temp.isEmpty()) {
        // Removed only while the name still holds the file this writer made.
        const QByteArray temp = native(m_temp);
        SIdentity now;
        const SIdentity made{m_device, m_inode, m_born};
        if (identityOf(AT_FDCWD, temp.constData(), &now) && now == made) ::unlink(temp.constData());
        record('-', made, m_temp);
    }
    if (m_fd >= 0) ::close(m_fd);
}

namespace {

// How a way of making the temporary file under a name went.
enum class Made {
    Ok,          // the file is there under the name, recorded and locked
    NameTaken,   // something stands under the name: another one is tried
    NotThisWay,  // this file system cannot make the file this way
    Failed       // no temporary file can be made here
};

struct SMade {
    int fd = -1;
    SIdentity id;
};

// Gives an unnamed file (O_TMPFILE) its name: through its descriptor's
// entry in /proc, or by the descriptor itself where /proc is missing and
// the process may (AT_EMPTY_PATH). Never over anything that stands there,
// never through a link there.
int linkUnnamed(int fd, const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return -1;
    return ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
}

// The file is made without a name in the folder, locked, recorded with its
// identity under the name it is to get, and only then given that name: a
// kill before the record leaves no file (the system frees an unnamed one
// with the process), a kill after it a file the journal names. Holds the
// journal's lock throughout, so that a clean-up of this process never sees
// the record without the file's lock.
Made createUnnamed(const QString& folder, const QString& name, SMade* made) {
    if (!stepRuns("create unnamed")) return Made::NotThisWay;
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    const int fd = ::open(native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // No O_TMPFILE on this file system (EOPNOTSUPP), or any other fault:
    // the named way decides whether a file can be made here at all.
    if (fd < 0) return Made::NotThisWay;
    // Held until the file is renamed or removed: the mark of a living
    // writer (removeAbandonedTemporaryFiles).
    ::flock(fd, LOCK_EX | LOCK_NB);
    SIdentity id;
    if (!identityOf(fd, nullptr, &id)) {
        ::close(fd);
        return Made::NotThisWay;
    }
    writeStep("record");
    recordLocked('+', id, name);
    if (!stepRuns("name")) {
        recordLocked('-', id, name);
        ::close(fd);
        return Made::Failed;
    }
    if (linkUnnamed(fd, native(name)) != 0) {
        const int error = errno;
        recordLocked('-', id, name);
        ::close(fd);
        return error == EEXIST ? Made::NameTaken : Made::NotThisWay;
    }
    made->fd = fd;
    made->id = id;
    return Made::Ok;
}

// A time in nanoseconds no later than the birth (or change) time the file
// system gives a file created from now on: the coarse clock the system
// stamps files with, down to the whole even second (the coarsest file
// systems keep times in steps of 2 s).
quint64 notBeforeNow() {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return quint64(now.tv_sec > 0 ? now.tv_sec & ~time_t(1) : 0) * 1000000000ull;
}

// Where no unnamed file can be made: the name is recorded as pending
// before the file is created under it (exclusively, never through a link),
// and the file's identity once it exists. A kill between the two leaves an
// empty file that only the writer can have made (see
// madeUnderPendingRecord); the journal's lock is held throughout, as above.
Made createNamed(const QString& folder, const QString& name, SMade* made) {
    SFolderId dir{};
    if (!folderIdOf(native(folder).constData(), &dir)) return Made::Failed;
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    const SIdentity pending{dir.device, 0, notBeforeNow()};
    writeStep("record");
    recordLocked('?', pending, name);
    if (!stepRuns("name")) {
        recordLocked('-', pending, name);
        return Made::Failed;
    }
    const int fd = ::open(native(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        recordLocked('-', pending, name);
        return error == EEXIST ? Made::NameTaken : Made::Failed;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    writeStep("record identity");
    SIdentity id;
    if (!identityOf(fd, nullptr, &id)) {
        // Not to be recorded: it goes at once (made exclusively a moment ago).
        ::unlink(native(name).constData());
        recordLocked('-', pending, name);
        ::close(fd);
        return Made::Failed;
    }
    recordLocked('+', id, name);
    made->fd = fd;
    made->id = id;
    return Made::Ok;
}

}  // namespace

bool CSafeFileWriter::open() {
    m_target = m_path;
    if (m_links == LinkAtTarget::Follow) {
        m_result = followLink(m_path, &m_target);
        if (m_result != FileWrite::Ok) return false;
    }
    m_result = checkWriteTarget(m_target);
    if (m_result == FileWrite::TargetIsLink && m_links == LinkAtTarget::Replace) m_result = FileWrite::Ok;
    if (m_result != FileWrite::Ok) return false;
    struct stat old {};
    if (::lstat(native(m_target).constData(), &old) == 0 && S_ISREG(old.st_mode)) m_mode = old.st_mode & 07777;
    else old.st_mode = 0;
    // The temporary file goes into the target's own folder, so that it can
    // be renamed over the target in one step. Made without a name first
    // where the file system can; the name is recorded before the file has
    // it either way, so that no kill leaves a temporary file the next start
    // does not know of.
    const QString folder = folderOf(m_target);
    const QString stem = folder + QStringLiteral("/.") + nameOf(m_target) + QLatin1Char('.');
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    bool unnamed = true;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        QString suffix;
        for (int i = 0; i < 6; ++i) suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const QString candidate = stem + suffix + QStringLiteral(".part");
        if (!stepRuns("create")) break;
        SMade made;
        Made how = Made::NotThisWay;
        if (unnamed) {
            how = createUnnamed(folder, candidate, &made);
            if (how == Made::NotThisWay) unnamed = false;
        }
        if (!unnamed) how = createNamed(folder, candidate, &made);
        if (how == Made::Failed) break;
        if (how != Made::Ok) continue;
        m_fd = made.fd;
        m_temp = candidate;
        m_device = made.id.device;
        m_inode = made.id.inode;
        m_born = made.id.born;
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
    if (m_temp.isEmpty() || m_fd < 0) return QString();
    if (m_scratchFile.isEmpty()) {
        if (scratchFolder().isEmpty()) return QString();
        m_scratch = std::make_unique<CScratchFolder>();
        if (!m_scratch->isValid()) return QString();
        // What write() put into the temporary file so far.
        struct stat st {};
        QByteArray sofar;
        if (::fstat(m_fd, &st) == 0 && st.st_size > 0) {
            sofar.resize(qsizetype(st.st_size));
            qsizetype got = 0;
            while (got < sofar.size()) {
                const ssize_t n = ::pread(m_fd, sofar.data() + got, size_t(sofar.size() - got), off_t(got));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += n;
            }
            sofar.resize(got);
        }
        const QString file = m_scratch->filePath(QStringLiteral("content"));
        if (!writePrivateFile(file, sofar)) return QString();
        m_scratchFile = file;
    }
    return m_scratchFile;
}

bool CSafeFileWriter::commit() {
    if (m_temp.isEmpty() || m_fd < 0 || m_result != FileWrite::Ok) return false;
    if (!m_scratchFile.isEmpty()) {
        // What the writer by name left in the scratch file becomes the
        // temporary file's content.
        QByteArray content;
        if (readRegularFile(m_scratchFile, kMaxScratchBytes, &content) != FileRead::Ok || !stepRuns("write") ||
            ::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0 ||
            !writeAll(m_fd, content.constData(), content.size())) {
            m_result = FileWrite::WriteFailed;
            return false;
        }
    }
    struct stat st {};
    if (!stepRuns("sync") || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || (m_durable && ::fsync(m_fd) != 0)) {
        m_result = FileWrite::WriteFailed;
        return false;
    }
    if (m_links == LinkAtTarget::Follow) {
        // The link must still lead where the temporary file was made.
        QString now;
        m_result = followLink(m_path, &now);
        if (m_result == FileWrite::Ok && now != m_target) m_result = FileWrite::LinkNotFollowed;
        if (m_result != FileWrite::Ok) return false;
    }
    // Closed (and its lock given up) only once renamed.
    m_result = replaceInFolder(m_temp, m_target, m_links == LinkAtTarget::Replace, m_durable);
    if (m_result != FileWrite::Ok) return false;
    m_committed = true;
    record('-', SIdentity{m_device, m_inode, m_born}, m_temp);
    ::close(m_fd);
    m_fd = -1;
    return true;
}

bool CSafeFileWriter::restart() {
    if (m_temp.isEmpty() || m_fd < 0 || m_result != FileWrite::Ok) return false;
    m_scratchFile.clear();
    m_scratch.reset();
    if (::ftruncate(m_fd, 0) != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_result = FileWrite::WriteFailed;
        return false;
    }
    return true;
}

FileWrite updateIniSafely(const QString& path, const std::function<void(QSettings&)>& change,
                          const QByteArray* start, LinkAtTarget links) {
    CSafeFileWriter writer(path);
    writer.setLinkAtTarget(links);
    if (!writer.open()) return writer.result();
    QByteArray old;
    const FileRead read =
        start ? FileRead::Ok
              : readRegularFile(writer.targetPath(), kMaxSettingsFileBytes, &old,
                                links == LinkAtTarget::Replace ? Links::Follow : Links::Refuse);
    if (start) old = *start;
    if (read == FileRead::TooLarge) return FileWrite::TargetTooLarge;
    if (read != FileRead::Ok && read != FileRead::Missing) return FileWrite::SourceUnreadable;
    if (read == FileRead::Ok && !writer.write(old.constData(), old.size())) return writer.result();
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

FileWrite writeFileSafely(const QString& path, const QByteArray& content, LinkAtTarget links) {
    CSafeFileWriter writer(path);
    writer.setLinkAtTarget(links);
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
    g_journalLeftAlone = false;
    g_journalRefusalTold = false;
}

bool isTemporaryFileName(const QString& fileName) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\..+\\.[A-Za-z0-9]{6}\\.part|.+\\.[A-Za-z0-9]{6}\\.saving)$"));
    return pattern.match(fileName).hasMatch();
}

int removeAbandonedTemporaryFiles(const QString& folder) {
    SFolderId id{};
    if (!folderIdOf(native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), &id)) return 0;
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    return removeRecorded(&id, false);
}

int removeJournalledLeftovers() {
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    const int removed = removeRecorded(nullptr, true);
    if (g_journal.isEmpty()) return removed;
    return removed + removeEndedOwnJournals(native(folderOf(g_journal)));
}

bool useOwnTemporaryFileJournal(const QString& folder) {
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    const QByteArray dir = native(folder.endsWith(QLatin1Char('/')) && folder.size() > 1 ? folder.chopped(1) : folder);
    // What ended processes left first, so that a name of theirs is free.
    const int removed = removeEndedOwnJournals(dir);
    if (removed > 0) logLine(QStringLiteral("Removed %1 temporary files of interrupted writes").arg(removed));
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray name = dir + '/' + kOwnJournalPrefix + "XXXXXX" + kOwnJournalSuffix;
        const int fd = ::mkostemps(name.data(), int(sizeof(kOwnJournalSuffix) - 1), O_CLOEXEC);
        if (fd < 0) return false;
        // Locked, and still the file of that name: a clean-up of another
        // process may have come upon it unlocked and removed it meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            // Taken by a clean-up for an ended process's (which removes
            // it): another name. Where no lock can be had at all, the
            // journal would be taken for an ended process's: nothing is
            // recorded then.
            if (error == EWOULDBLOCK) continue;
            ::unlink(name.constData());
            return false;
        }
        struct stat byName {}, open {};
        if (::lstat(name.constData(), &byName) != 0 || ::fstat(fd, &open) != 0 || byName.st_ino != open.st_ino ||
            byName.st_dev != open.st_dev) {
            ::close(fd);
            continue;
        }
        if (g_ownJournalFd >= 0) ::close(g_ownJournalFd);
        g_ownJournalFd = fd;
        g_ownJournal = decodeFileName(name);
        g_journal = g_ownJournal;
        g_journalLeftAlone = false;
        g_journalRefusalTold = false;
        return true;
    }
    return false;
}

void endOwnTemporaryFileJournal() {
    const std::lock_guard<std::mutex> lock(g_journalMutex);
    if (g_ownJournalFd < 0) return;
    if (g_journal == g_ownJournal) g_journal.clear();
    // Every write it names is done: it goes (a write still under way keeps
    // it, for a clean-up after this process).
    QByteArray text;
    if (readJournalText(g_ownJournalFd, &text) && liveRecords(text).empty()) ::unlink(native(g_ownJournal).constData());
    ::close(g_ownJournalFd);
    g_ownJournalFd = -1;
    g_ownJournal.clear();
}

QString describe(FileRead result, const QString& path) {
    switch (result) {
        case FileRead::Ok: return path + QStringLiteral(": read");
        case FileRead::Missing: return path + QStringLiteral(": not found");
        case FileRead::NotRegular: return path + QStringLiteral(": is not a regular file (a pipe, a device or a folder), not read");
        case FileRead::TooLarge: return path + QStringLiteral(": is too large, not read");
        case FileRead::Unreadable: return path + QStringLiteral(": could not be read");
        case FileRead::Link: return path + QStringLiteral(": is a symbolic link, not read");
        case FileRead::BrokenLink: return path + QStringLiteral(": is a symbolic link to nothing, not read");
    }
    return path;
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
int openChecked(const QString& path, int64_t maxBytes, Links links, FileRead* result, int64_t* size) {
    const QByteArray name = native(path);
    // A look before the open: a device is not even opened (opening some has
    // effects of its own), a link that leads nowhere is told apart from a
    // missing file.
    struct stat seen {};
    if (links != Links::Follow && ::lstat(name.constData(), &seen) == 0 && S_ISLNK(seen.st_mode)) {
        if (links == Links::Refuse) {
            *result = FileRead::Link;
            return -1;
        }
        if (::stat(name.constData(), &seen) != 0) {
            *result = errno == ENOENT || errno == ELOOP || errno == ENOTDIR ? FileRead::BrokenLink
                                                                             : FileRead::Unreadable;
            return -1;
        }
    }
    if (::stat(name.constData(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        *result = FileRead::NotRegular;
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                                (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // A folder on the way that is a file: no such file either.
        *result = errno == ENOENT || errno == ENOTDIR ? FileRead::Missing
                  : errno == ELOOP && links == Links::Refuse ? FileRead::Link
                                                              : FileRead::Unreadable;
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

void logRefused(FileRead result, const QString& path) {
    logLine(describe(result, path) + QStringLiteral(", its defaults are used"));
}

}  // namespace

FileRead readRegularFile(const QString& path, int64_t maxBytes, QByteArray* content, Links links) {
    if (content) content->clear();
    FileRead result = FileRead::Ok;
    int64_t size = 0;
    const int fd = openChecked(path, maxBytes, links, &result, &size);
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

FileRead openRegularFile(const QString& path, int64_t maxBytes, QFile* file, Links links) {
    FileRead result = FileRead::Ok;
    int64_t size = 0;
    const int fd = openChecked(path, maxBytes, links, &result, &size);
    if (fd < 0) return result;
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    return FileRead::Ok;
}

FILE* openRegularStream(const QString& path, int64_t maxBytes, FileRead* result) {
    FileRead local = FileRead::Ok;
    FileRead& r = result ? *result : local;
    int64_t size = 0;
    const int fd = openChecked(path, maxBytes, Links::Follow, &r, &size);
    if (fd < 0) return nullptr;
    // A regular file: blocking reads from here on, as a stream expects.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        r = FileRead::Unreadable;
    }
    return stream;
}

FileRead readUserFile(const QString& path, int64_t maxBytes, QByteArray* content) {
    const FileRead result = readRegularFile(path, maxBytes, content, Links::FollowOwn);
    if (result != FileRead::Ok && result != FileRead::Missing) logRefused(result, path);
    return result;
}

namespace {

// The private copies the settings library parses lie in the process's
// scratch folder. Each copy gets a name never used before in the process,
// so that the library's cache of parsed files (kept by name while size and
// time stamp look unchanged) can never hand out an older copy's values.
std::atomic<quint64> g_copies{0};

}  // namespace

CBoundedSettings::CBoundedSettings(const QString& path, int64_t maxBytes, Links links) {
    QByteArray content;
    m_status = readRegularFile(path, maxBytes, &content, links);
    if (m_status != FileRead::Ok && m_status != FileRead::Missing) logRefused(m_status, path);
    // The settings library opens files by name, which would block on a pipe
    // put in the file's place after the check: it parses a private copy of
    // the bytes read instead. Without a file the copy is missing: no values.
    // The copy keeps the file's own name at its end (log lines of readers
    // name it), unless that name is one Qt's file classes cannot reach.
    const QString name = nameOf(path);
    const bool reachable = !name.isEmpty() && QFile::encodeName(name) == native(name);
    const QString folder = scratchFolder();
    // Without a folder, no name: the settings library then reads nothing and
    // writes nowhere.
    if (!folder.isEmpty())
        m_copy = folder + QStringLiteral("/read-%1-").arg(++g_copies) + (reachable ? name : QStringLiteral("settings.ini"));
    if (m_status == FileRead::Ok && (m_copy.isEmpty() || !writePrivateFile(m_copy, content))) {
        m_status = FileRead::Unreadable;
        logRefused(m_status, path);
    }
    m_settings = std::make_unique<QSettings>(m_copy, QSettings::IniFormat);
}

CBoundedSettings::~CBoundedSettings() {
    m_settings.reset();
    if (!m_copy.isEmpty()) ::unlink(native(m_copy).constData());
}

}  // namespace kf::platform
