// The add-ons installed in the per-user "Addons/" folder: the two start-up
// steps (deleting what no file list claims any more, then reading and
// checking every installed descriptor into the add-on table) and the
// deletion of an add-on's files on removal. The folder's content may have
// been placed or changed by hand, so file lists and installed files are read
// within bounds: only regular files of a settings file's size, and entry
// numbers as they occur in the list, however large its "Amount".
#pragma once

#include <QString>

#include "files/addons/addon_info.h"

namespace kf::files::addons {

// First start-up step: deletes the installed preset and texture files that
// no file list names, then the add-on folders left without files. Logs each
// step and deletion.
void RemoveUnusedAddonFiles(const QString& addonsFolder);

// Second start-up step: resets the kMaxAddons records of table and reads the
// first kMaxAddons descriptors (by name) into them; a record of this
// program's family and version whose checked files have their listed sizes
// is switched active, another family or version gets state 1, a changed file
// state 2. Logs the outcome of each.
void LoadInstalledAddons(const QString& addonsFolder, SAddonInfo* table);

// Deletes the files that the file list of the installed descriptor
// descriptorName marks for removal and that lie inside addonsFolder, then
// the file list. False, with nothing deleted, without a positive "Amount".
bool RemoveAddonFiles(const QString& addonsFolder, const QString& descriptorName);

}  // namespace kf::files::addons
