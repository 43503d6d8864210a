// A folder private to the current user for sockets and lock files, and in
// it the scratch folder of each process.
#pragma once
#include <QString>

namespace kf::platform {
// $XDG_RUNTIME_DIR when it is a real folder owned by the user and closed to
// everybody else; otherwise "<temp>/keenframe-<uid>", created with mode 0700
// and checked the same way. Empty when neither is safe to use.
QString privateRuntimeFolder();
// The numeric id of the current user.
unsigned currentUserId();

// The scratch folder of this process, for files a library can only write
// or read by name (the settings library): "keenframe-scratch-<pid>-XXXXXX"
// in the private runtime folder, made with mode 0700 at the first call in a
// process (a forked child makes its own) and locked (flock on the folder)
// for the process's life; removed with what it holds when the process ends
// normally. A kill leaves it, unlocked: the next process that makes its own
// folder removes it (removeAbandonedScratchFolders), and with it every other
// one whose process is gone; *removed (when given) tells how many went on
// this call. Made anew when it was removed under the process. Empty when
// there is no private runtime folder or nothing can be made in it.
QString processScratchFolder(int* removed = nullptr);

// Removes the scratch folders of processes that ended without removing
// theirs: entries of the private runtime folder with the scratch folders'
// name, that are folders of the user's (a link is no folder here) and whose
// lock no process holds, with everything in them (links in them removed,
// never followed). Nothing else is touched. Returns how many went.
int removeAbandonedScratchFolders();

// Called with a new scratch folder's path between its making and its lock,
// the moment a clean-up of another process may take it for an ended
// process's: tests put a clean-up there. nullptr (the default) for none.
using ScratchFolderMadeHook = void (*)(const char* path);
void setScratchFolderMadeHook(ScratchFolderMadeHook hook);

// A folder of its own within the process's scratch folder, for the scratch
// files of one task (a settings write's), removed with what it holds when
// the object goes. A kill leaves it within the process's folder, which the
// next process removes.
class CScratchFolder {
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
};
}  // namespace kf::platform
