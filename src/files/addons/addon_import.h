// Importing an add-on package into the per-user "Addons/" folder, free of
// any window: the package is a folder that somebody else made, so every name
// it gives and every file it holds is checked before anything is copied.
// Only regular files that lie inside the package are copied, never through
// a link (in the package or in the place of an installed file); files are
// bounded in size and the operator file in nesting and element count. A
// package file that fails a check is left out and named in the result, so
// the caller can tell the user; the rest is installed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "files/addons/addon_info.h"

namespace kf::files::addons {

// Largest file a package may bring along (its textures are a few MB).
constexpr int64_t kMaxAddonFileBytes = 512ll * 1024 * 1024;

enum class ImportOutcome {
    Imported,           // installed, perhaps with files left out
    NotCompatible,      // another family or add-on identifier, or no readable descriptor
    NeedsNewerProgram,  // made for a newer version of the program
    NameLeadsOutside,   // a name in the descriptor leads out of its folder
};

// Why a file of the package was not installed.
enum class LeftOutReason {
    Missing,             // named by the descriptor, not in the package
    NotRegular,          // a link, a pipe, a device or a folder
    OutsidePackage,      // reached through a folder that leads out of the package
    TooLarge,            // above kMaxAddonFileBytes (the operator file: kMaxOperatorFileBytes)
    XmlOutOfBounds,      // the operator file nests too deeply or holds too many elements
    DestinationRefused,  // its place in "Addons/" holds a link or is no plain name there
    CopyFailed,          // reading or writing failed
};

struct SLeftOutFile {
    QString path;  // the package file as the import saw it
    LeftOutReason reason;
};

struct SImportResult {
    ImportOutcome outcome = ImportOutcome::NotCompatible;
    SAddonInfo info;         // the descriptor as read
    QString descriptorName;  // its file name, the add-on's name in "Addons/"
    QStringList listed;      // the file list's entries, in its order
    QList<SLeftOutFile> leftOut;
    bool fileListWritten = false;
};

// Imports the package whose descriptor is at descriptorPath (separators
// "/") into addonsFolder (ending in "/"): checks the descriptor, copies the
// descriptor, the operator file, the presets ("*.ini") and the textures
// ("*.dat") and writes the file list beside the installed descriptor. Lines
// for the program's log are written as it goes.
SImportResult ImportAddonPackage(const QString& descriptorPath, const QString& addonsFolder);

}  // namespace kf::files::addons
