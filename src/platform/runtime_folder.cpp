#include "platform/runtime_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_names.h"

namespace kf::platform {
namespace {
// A directory (not a link to one), owned by the user, with no rights for
// group or others.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    if (path.isEmpty() || lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

constexpr char kScratchPrefix[] = "keenframe-scratch-";
// Folders within a scratch folder are followed no deeper than this when it
// is removed (the program makes one level; more is no folder of its own).
constexpr int kMaxDepth = 8;

// "keenframe-scratch-<pid>-XXXXXX", the six letters as mkdtemp makes them.
bool isScratchFolderName(const char* name) {
    const size_t prefix = sizeof(kScratchPrefix) - 1;
    if (std::strncmp(name, kScratchPrefix, prefix) != 0) return false;
    const char* p = name + prefix;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == digits || *p != '-') return false;
    ++p;
    int letters = 0;
    for (; *p; ++p, ++letters)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))) return false;
    return letters == 6;
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// Whether the entry name of the folder at (not followed) is the open folder.
bool namesOpenFolder(int at, const char* name, int fd) {
    struct stat byName {}, open {};
    return ::fstatat(at, name, &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

// The names in the open folder, "." and ".." left out.
std::vector<std::string> namesIn(int fd) {
    std::vector<std::string> names;
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listing < 0) return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    ::rewinddir(dir);  // the copy shares the position of every earlier listing
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
}

// Removes everything in the open folder: a link is removed, never followed;
// a folder is entered by its descriptor, never through a link.
void removeContents(int fd, int depth) {
    for (const std::string& name : namesIn(fd)) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlinkat(fd, name.c_str(), 0);
            continue;
        }
        if (depth < kMaxDepth) {
            const int sub = ::openat(fd, name.c_str(), kFolderFlags);
            if (sub >= 0) {
                removeContents(sub, depth + 1);
                ::close(sub);
            }
        }
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
}

std::atomic<ScratchFolderMadeHook> g_madeHook{nullptr};

// A new scratch folder in the runtime folder, locked; -1 when none can be
// made. A process that removes abandoned folders at the same moment may
// take the new one for one of them between its making and its lock: the
// lock and a look at the name afterwards tell, and another one is made.
int makeLockedFolder(const QByteArray& runtime, QByteArray* path) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray name = runtime + '/' + kScratchPrefix + QByteArray::number(qint64(::getpid())) + "-XXXXXX";
        if (!::mkdtemp(name.data())) return -1;
        const int fd = ::open(name.constData(), kFolderFlags);
        if (fd < 0) continue;
        if (const ScratchFolderMadeHook hook = g_madeHook.load()) hook(name.constData());
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !namesOpenFolder(AT_FDCWD, name.constData(), fd)) {
            ::close(fd);
            continue;
        }
        *path = name;
        return fd;
    }
    return -1;
}

// The process's scratch folder: its descriptor holds the lock. After a
// fork, the child holds the parent's descriptor (and its lock) until it
// makes its own folder.
struct SProcessFolder {
    std::mutex mutex;
    pid_t pid = 0;
    int fd = -1;
    QByteArray path;
    ~SProcessFolder() {
        if (fd < 0) return;
        if (pid == ::getpid() && namesOpenFolder(AT_FDCWD, path.constData(), fd)) {
            removeContents(fd, 0);
            ::rmdir(path.constData());
        }
        ::close(fd);
    }
};

SProcessFolder& processFolder() {
    static SProcessFolder folder;
    return folder;
}

std::atomic<quint64> g_scratchFolders{0};

}  // namespace

unsigned currentUserId() { return unsigned(getuid()); }

void setScratchFolderMadeHook(ScratchFolderMadeHook hook) { g_madeHook = hook; }

QString privateRuntimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(xdg)) return QString::fromLocal8Bit(xdg);
    const QByteArray own = QFile::encodeName(QDir::tempPath() + QStringLiteral("/keenframe-%1").arg(getuid()));
    // mkdir fails harmlessly when the folder exists; the check below decides.
    (void)mkdir(own.constData(), 0700);
    if (isPrivateFolder(own)) return QFile::decodeName(own);
    return QString();
}

int removeAbandonedScratchFolders() {
    const QString runtime = privateRuntimeFolder();
    if (runtime.isEmpty()) return 0;
    const int at = ::open(encodeFileName(runtime).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (at < 0) return 0;
    int removed = 0;
    for (const std::string& name : namesIn(at)) {
        if (!isScratchFolderName(name.c_str())) continue;
        const int fd = ::openat(at, name.c_str(), kFolderFlags);
        if (fd < 0) continue;  // a link, or no folder
        struct stat st {};
        // A living process holds its folder's lock; this process's own
        // folder too, against this new descriptor.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && namesOpenFolder(at, name.c_str(), fd)) {
            removeContents(fd, 0);
            if (::unlinkat(at, name.c_str(), AT_REMOVEDIR) == 0) ++removed;
        }
        ::close(fd);
    }
    ::close(at);
    return removed;
}

QString processScratchFolder(int* removed) {
    if (removed) *removed = 0;
    SProcessFolder& folder = processFolder();
    const std::lock_guard<std::mutex> lock(folder.mutex);
    const pid_t self = ::getpid();
    if (folder.fd >= 0 && folder.pid == self && namesOpenFolder(AT_FDCWD, folder.path.constData(), folder.fd))
        return decodeFileName(folder.path);
    // The parent's folder after a fork (its lock stays with the parent), or
    // this process's, removed under it.
    if (folder.fd >= 0) ::close(folder.fd);
    folder.fd = -1;
    folder.pid = self;
    folder.path.clear();
    const QString runtime = privateRuntimeFolder();
    if (runtime.isEmpty()) return QString();
    const int gone = removeAbandonedScratchFolders();
    if (removed) *removed = gone;
    folder.fd = makeLockedFolder(encodeFileName(runtime), &folder.path);
    return folder.fd >= 0 ? decodeFileName(folder.path) : QString();
}

CScratchFolder::CScratchFolder() {
    const QString within = processScratchFolder();
    if (within.isEmpty()) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = within + QStringLiteral("/write-%1").arg(++g_scratchFolders);
        if (::mkdir(encodeFileName(path).constData(), 0700) == 0) {
            m_path = path;
            return;
        }
        if (errno != EEXIST) return;
    }
}

CScratchFolder::~CScratchFolder() {
    if (m_path.isEmpty()) return;
    const QByteArray path = encodeFileName(m_path);
    const int fd = ::open(path.constData(), kFolderFlags);
    if (fd >= 0) {
        removeContents(fd, 0);
        ::close(fd);
    }
    ::rmdir(path.constData());
}

}  // namespace kf::platform
