#include "platform/folder_lock.h"

#include <errno.h>
#include <string.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>

namespace kf::platform {
namespace folder_lock {

// The folders this process holds, so that it never counts itself as the
// other program.
QMutex g_heldMutex;
QSet<QString> g_held;

QString normalised(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

}  // namespace folder_lock

QString CFolderLock::lockFilePath(const QString& folder) {
    return folder_lock::normalised(folder) + QStringLiteral("/keenframe.lock");
}

CFolderLock::CFolderLock(const QString& folder)
    : m_sFolder(folder_lock::normalised(folder)), m_sPath(lockFilePath(folder)) {}

CFolderLock::~CFolderLock() { unlock(); }

bool CFolderLock::tryLock() {
    if (m_iFd >= 0) return true;
    m_sWhy.clear();
    QDir().mkpath(m_sFolder);
    const QByteArray name = QFile::encodeName(m_sPath);
    // Not followed through a link, never blocking on a pipe; only a regular
    // file is used. Nothing is written into it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_sWhy = QStringLiteral("%1: cannot be opened (%2)").arg(m_sPath, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_sWhy = m_sPath + QStringLiteral(": is not a regular file, not used");
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            m_sWhy = QStringLiteral("%1: cannot be locked (%2)").arg(m_sPath, QString::fromLocal8Bit(strerror(error)));
        return false;
    }
    m_iFd = fd;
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
    const QString normal = folder_lock::normalised(folder);
    {
        QMutexLocker lock(&folder_lock::g_heldMutex);
        if (folder_lock::g_held.contains(normal)) return false;
    }
    const QByteArray name = QFile::encodeName(CFolderLock::lockFilePath(normal));
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A shared lock is refused only while a program holds the folder.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) ::flock(fd, LOCK_UN);
        else held = errno == EWOULDBLOCK;
    }
    ::close(fd);
    return held;
}

}  // namespace kf::platform
