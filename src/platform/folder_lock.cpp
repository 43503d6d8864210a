#include "platform/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QMutex>
#include <QSet>

#include "platform/file_names.h"
#include "platform/runtime_folder.h"

namespace kf::platform {
namespace folder_lock {

// The folders this process holds, so that it never counts itself as the
// other program.
QMutex g_heldMutex;
QSet<QString> g_held;

QString errorText(int error) { return QString::fromLocal8Bit(strerror(error)); }

// The folder opened for its lock: a folder (a link to one followed, as
// every program of the user follows it), never blocking on anything else
// that stands there. -1 with errno set otherwise.
int openFolder(const QString& folder) {
    return ::open(encodeFileName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// The stand-in lock file opened: a regular file in the private runtime
// folder, created when missing, never through a link. -1 with errno set
// otherwise (EINVAL for anything but a regular file).
int openStandIn(const QString& path, bool create) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const int fd = ::open(encodeFileName(path).constData(),
                          (create ? O_RDWR | O_CREAT : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Whether another open file holds a lock on fd's file: a shared lock is
// refused only while someone holds it exclusively.
bool heldByAnother(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

}  // namespace folder_lock

QString CFolderLock::normalisedFolder(const QString& folder) {
    const QString whole = folder.startsWith(QLatin1Char('/')) ? folder : currentFolder() + QLatin1Char('/') + folder;
    return QDir::cleanPath(whole);
}

QString CFolderLock::standInPath(const QString& folder) {
    const QString runtime = privateRuntimeFolder();
    if (runtime.isEmpty()) return QString();
    const QByteArray name = encodeFileName(normalisedFolder(folder));
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16));
    return runtime + QStringLiteral("/keenframe-folder-") + hash + QStringLiteral(".lock");
}

CFolderLock::CFolderLock(const QString& folder) : m_sFolder(normalisedFolder(folder)), m_sPath(m_sFolder) {}

CFolderLock::~CFolderLock() { unlock(); }

bool CFolderLock::tryLock() {
    if (m_iFd >= 0) return true;
    m_sWhy.clear();
    m_bUsable = true;
    m_sPath = m_sFolder;
    makeFolders(m_sFolder);
    int fd = folder_lock::openFolder(m_sFolder);
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_iFd = fd;
        } else {
            const int error = errno;
            ::close(fd);
            // Held by another program (a lock taken and given up at this
            // very moment reads the same: the caller tries again).
            if (error == EWOULDBLOCK || error == EINTR) return false;
            m_sWhy = QStringLiteral("%1: cannot be locked (%2)").arg(m_sFolder, folder_lock::errorText(error));
        }
    } else {
        m_sWhy = QStringLiteral("%1: cannot be opened (%2)").arg(m_sFolder, folder_lock::errorText(errno));
    }
    if (m_iFd < 0) {
        // The folder itself cannot be locked: its stand-in decides.
        const QString standIn = standInPath(m_sFolder);
        m_sPath = standIn.isEmpty() ? m_sFolder : standIn;
        fd = folder_lock::openStandIn(standIn, true);
        if (fd < 0) {
            m_sWhy += standIn.isEmpty() ? QStringLiteral("; no private runtime folder for a lock file")
                                        : QStringLiteral("; %1: cannot be opened (%2)")
                                              .arg(standIn, folder_lock::errorText(errno));
            m_bUsable = false;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK || error == EINTR) return false;
            m_sWhy += QStringLiteral("; %1: cannot be locked (%2)").arg(standIn, folder_lock::errorText(error));
            m_bUsable = false;
            return false;
        }
        m_iFd = fd;
    }
    QMutexLocker lock(&folder_lock::g_heldMutex);
    folder_lock::g_held.insert(m_sFolder);
    return true;
}

void CFolderLock::unlock() {
    if (m_iFd < 0) return;
    {
        QMutexLocker lock(&folder_lock::g_heldMutex);
        folder_lock::g_held.remove(m_sFolder);
    }
    ::flock(m_iFd, LOCK_UN);
    ::close(m_iFd);
    m_iFd = -1;
}

bool folderHeldElsewhere(const QString& folder) {
    const QString normal = CFolderLock::normalisedFolder(folder);
    {
        QMutexLocker lock(&folder_lock::g_heldMutex);
        if (folder_lock::g_held.contains(normal)) return false;
    }
    bool held = false;
    const int fd = folder_lock::openFolder(normal);
    if (fd >= 0) {
        held = folder_lock::heldByAnother(fd);
        ::close(fd);
    }
    // A program that could not lock the folder itself holds its stand-in.
    if (!held) {
        const int standIn = folder_lock::openStandIn(CFolderLock::standInPath(normal), false);
        if (standIn >= 0) {
            held = folder_lock::heldByAnother(standIn);
            ::close(standIn);
        }
    }
    return held;
}

}  // namespace kf::platform
