// Projects on disk: an INI file ending in ".keenframeProject" beside a data
// folder of the same base name ending in ".keenframedata". The writer puts
// the main window's keys into the INI file, lets every project participant
// save its group and files, and copies the user's undo levels with a small
// "timeline.ini" into the data folder. The recursive folder operations
// beside it serve the writer, the project reader and the undo machinery.
//
// A save is atomic as a whole: the pixel files are written under staged
// names ("<file>.<save id>.new"), the INI file, which names the save id and
// the files' digests, to a temporary file renamed over the old one; only
// then are the staged files renamed into place. Interrupted before that
// rename, the old project stays; after it, RecoverProjectSave() finishes
// the renames. No write follows a link: a link or a special file among the
// project's files is refused with a message naming it. Errors are reported through the core's
// progress hook as errors of the step; the caller runs the progress service.
// GUI thread only.
#pragma once

#include <QString>

#include "files/handoff.h"  // kProjectEnding, ".keenframeProject"
#include "model/model_services.h"

namespace kf::files {

// Progress steps of the writer and of clearing the undo levels.
constexpr int kProjectWriteStep = 9;
constexpr int kClearUndoStep = 17;
// The last stale undo level the writer looks for in a data folder.
constexpr int kMaxStaleUndoLevel = 50000;

extern const char* const kDataFolderEnding;  // ".keenframedata"

struct SProjectWriteRequest {
    QString projectPath;     // full path of the project file
    QString userFolder;      // holds the undo levels "temp<n>" (final "/")
    bool postProcessing = false;  // the window shows the post-processing stage
    int saveMode = kfmodel::kLosslessCodingMode;
    bool isActualProjectUndo = false;
    int undoLevel = -1;      // current undo level, -1 for none
    bool undoSave = false;   // keep the undo levels with the project
};

// The data folder of a project file: its folder + base name (up to the last
// ".") + ".keenframedata", without a final "/".
QString ProjectDataFolder(const QString& projectPath);
// The path with ".keenframeProject" appended unless it ends with it
// (case-sensitive).
QString WithProjectEnding(const QString& path);

// Writes the project; true when the project file was written. False, with
// an error report, when its folder, the file or the data folder cannot be
// made; the old project file then stays as it was.
bool WriteProjectFile(const SProjectWriteRequest& request);

// Finishes or clears an interrupted save of the project: staged pixel
// files of the save the project file names are renamed into place, other
// staged files removed, and so are the temporary files of killed writes
// beside the project file and in the data folder that the journal of
// temporary files proves the program's own (platform/safe_file.h). Called before a project is read or written; the number of
// files renamed or removed.
int RecoverProjectSave(const QString& projectPath);

// Copies every sub-folder (first) and file of source below destination,
// each file through the safe writer; an existing target file is replaced
// only with overwrite. The destination itself is not created: it comes with
// the first sub-folder. A symbolic link to a folder is copied as a link,
// never followed. Names go by their bytes. True when nothing failed; false
// at once when source does not exist.
bool CopyDir(const QString& source, const QString& destination, bool overwrite);
// Deletes the folder with everything in it; true when it is gone (or was
// never there). A symbolic link is removed as a file, never followed. Stops
// at the first entry that cannot be deleted.
bool RemoveDir(const QString& folder);

// Whether a folder name is one of an undo level ("temp" and digits).
bool IsUndoFolderName(const QString& name);
// Removes every undo level folder of the user folder (final "/"), reporting
// into step 17; the number of folders removed. Nothing is removed while
// another program holds the folder (platform/folder_lock.h).
int ClearUndoFolders(const QString& userFolder);

}  // namespace kf::files
