// The family applications a result can be sent to. Every installed member of
// the family registers itself with a small INI file in the family folder
// "Lumora Series" of the user's home folder; this reads them once and orders
// them for the send-to combo box.
#pragma once

#include <QString>
#include <QStringList>

namespace kffiles {

struct SFamilyApplications {
    // Display names for the combo box and, parallel to them, the executables
    // that were found to exist (the program started for the entry).
    QStringList names;
    QStringList executables;
};

// The family folder under a home folder.
QString FamilyFolder(const QString& homeFolder);

// The executable a registration stands for: "<path>/<display name>" or the
// same with ".exe", whichever is an existing executable file; empty when
// neither is, or when the display name is no plain file name.
QString FamilyExecutable(const QString& path, const QString& displayName);

// Reads every "*.ini" of the folder (by file name) and lists the entries by
// ascending family, within a family by version 4 down to 0, within both in
// file-name order. Left out: negative families, versions outside 0..4, the
// pair (11, 2) this program registers for itself, and entries without an
// executable. Logs the found names on standard output.
SFamilyApplications LoadFamilyApplications(const QString& folder);

}  // namespace kffiles
