// Where a result handed to another program is written: the private export
// folder of the user, its clean-up, the names next to the source image and
// the target of a filter plug-in, and a name that no earlier export holds.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kf::files {

// The export folder of this user, ending in "/": "$XDG_RUNTIME_DIR/
// KeenframeExport/" when the runtime folder is set and usable, else
// "<temp>/KeenframeExport-<uid>/". A shared folder of a fixed name would let
// another local user plant files or links where the editor reads.
QString PrivateExportFolder();

// Makes sure the folder exists as a real directory (not a link) owned by this
// user with mode 0700, creating it so when missing. False, with a reason in
// `error`, when it cannot be had safely: then nothing may be written there.
bool PreparePrivateFolder(const QString& folder, QString* error = nullptr);

// Deletes the regular files of the folder whose names match "*.ti*" or
// "*.jp*" (any letter case), in name order; links and other entries are left alone, so nothing
// outside the folder is touched. Returns the removed paths.
QStringList CleanExportFolder(const QString& folder);

// Whether anything (also a dangling link) occupies the path.
bool PathTaken(const QString& path);

// The folder part of a path, "\\" turned into "/", everything after the last
// "/" cut (the folder keeps its trailing "/"); empty without a "/".
QString FolderOfPath(const QString& path);

// "<prefix>_<name>_<suffix>", each part only when it is given.
QString ApplyExportAffixes(const QString& name, const QString& prefix, const QString& suffix);

// A filter plug-in's target: folder = export path + "/" ("\\" turned into
// "/"), name and ending split at the export image's last "." (no ending
// when it has none).
struct SExportTarget {
    QString folder;
    QString name;
    QString ending;  // with the dot
    QString path() const { return folder + name + ending; }
};
SExportTarget FilterPluginTarget(const QString& exportPath, const QString& exportImage);

// The ending the image writer really uses: ".tif32" is written as ".tif".
QString WrittenEnding(const QString& ending);

// The time-stamp suffix "_YYYYMMDD_hhmmss" of a moment.
QString ExportTimeStamp(const QDateTime& now);

// folder + name + ending when that is free; else with the time stamp between
// name and ending, and "_2", "_3", ... after the time stamp until the name is
// free, so two exports within one second never overwrite each other. The
// ending is tested as it is written (".tif32" as ".tif").
QString UniqueExportPath(const QString& folder, const QString& name, const QString& ending, const QDateTime& now);

}  // namespace kf::files
