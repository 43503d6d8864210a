// The lock by which one running program holds the per-user folder: a lock
// file in the folder, locked (flock) on a descriptor the program keeps open
// for its whole life. The system lets the lock go when the process ends, a
// crash and a kill included, so a lock never outlives its program.
#pragma once

#include <QString>

namespace kf::platform {

class CFolderLock {
public:
    // folder: the per-user folder (with or without a final "/").
    explicit CFolderLock(const QString& folder);
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Takes the lock when nobody holds it (without waiting); true when this
    // object holds it then. Creates the folder and the lock file when
    // missing. A link, a pipe or a folder in the lock file's place is not
    // used: false, with why() telling so.
    bool tryLock();
    // Lets the lock go (the destructor does so too).
    void unlock();
    bool isLocked() const { return m_iFd >= 0; }
    // Whether the lock can be had at all in this folder (false when the lock
    // file cannot be opened); the reason in why().
    bool usable() const { return m_sWhy.isEmpty(); }
    QString why() const { return m_sWhy; }
    QString path() const { return m_sPath; }

    // The lock file of a folder.
    static QString lockFilePath(const QString& folder);

private:
    QString m_sFolder;
    QString m_sPath;
    QString m_sWhy;
    int m_iFd = -1;
};

// Whether another process (a running program) holds the folder's lock. A
// folder this process holds, or one without a lock file, is held by nobody
// else. Code that removes what a program keeps in the folder asks this
// first.
bool folderHeldElsewhere(const QString& folder);

}  // namespace kf::platform
