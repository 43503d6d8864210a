// The lock by which one running program holds the per-user folder: the
// folder itself, opened and locked (flock) on a descriptor the program keeps
// open for its whole life. The system lets the lock go when the process
// ends, a crash and a kill included, so a lock never outlives its program.
// Nothing in the folder takes part: whatever stands under any name there (a
// pipe, a link, a file nobody may change) cannot make a second program
// think the folder free, and no file of the folder can be put in the lock's
// place while a program holds it.
//
// Where the folder cannot be opened or locked (it cannot be read, it is no
// folder, its file system has no locks on folders), a lock file in the
// user's private runtime folder named after the folder stands in: that
// folder is the user's alone and closed to everybody else.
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
    // object holds it then. Creates the folder when missing.
    bool tryLock();
    // Lets the lock go (the destructor does so too).
    void unlock();
    bool isLocked() const { return m_iFd >= 0; }
    // Whether the lock can be had at all (false when neither the folder nor
    // its stand-in could be opened and locked); the reason in why().
    bool usable() const { return m_bUsable; }
    // Why the folder itself could not be locked (and, when not usable, why
    // its stand-in could not either); empty when it could.
    QString why() const { return m_sWhy; }
    // What is locked, or was tried last: the folder, or its stand-in.
    QString path() const { return m_sPath; }

    // A folder's name as the lock knows it: whole, cleaned, without a final
    // "/". Two names of one folder that differ only so are one lock.
    static QString normalisedFolder(const QString& folder);
    // The stand-in lock file of a folder in the private runtime folder;
    // empty when there is no private runtime folder.
    static QString standInPath(const QString& folder);

private:
    QString m_sFolder;
    QString m_sPath;
    QString m_sWhy;
    bool m_bUsable = true;
    int m_iFd = -1;
};

// Whether another process (a running program) holds the folder. A folder
// this process holds is held by nobody else. Code that removes what a
// program keeps in the folder asks this first.
bool folderHeldElsewhere(const QString& folder);

}  // namespace kf::platform
