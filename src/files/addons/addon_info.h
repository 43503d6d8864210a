// Add-on packages: the record read from a ".praddon" descriptor, the
// program's version and identity that a package must match, and the checks
// that keep an import inside the per-user "Addons/" folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>

namespace kf::files::addons {

// The add-on table holds at most this many records.
constexpr int kMaxAddons = 128;
// Product family of this program; a package for another family is refused.
constexpr int kProgramFamily = 11;
// The program's add-on identifier; packages made for it carry the same
// value in "Addon/hash".
constexpr int32_t kAddonIdentifier = 0x4B465241;
// The program's own version parts and text.
constexpr int kProgramMajor = 1;
constexpr int kProgramMinor = 19;
constexpr int kProgramBuild = 2658;
constexpr const char* kProgramVersionText = "V1.19.02658";
constexpr const char* kDescriptorEnding = ".praddon";

struct SAddonInfo {
    bool active = false;
    QString name;
    bool textures_2d = false, textures_3d = false, textures_an = false, textures_li = false,
         textures_nat = false, textures_cd0 = false, textures_cd2 = false;
    QString ppxml, settings, textures, xml, presets;
    int32_t addonversion = -1, family = -1, majorversion = -1, minorversion = -1, buildversion = -1;
    int32_t hash = 0;
    // 0 not refused; 1 another family or a newer program needed; 2 changed
    // files found.
    int32_t state = 0;
};

// Resets the record and fills it from the descriptor at path (group
// "Addon"); a missing or unreadable file, or anything but a regular file of
// a settings file's size, leaves the defaults.
void ReadAddonInfo(const QString& path, SAddonInfo& record);

// (major * 100 + minor) * 100000 + build, in 64 bits so that no descriptor
// value can wrap around into an acceptable number.
int64_t AddonVersionNumber(int64_t major, int64_t minor, int64_t build);
// The program's own number (11902658).
int64_t ProgramAddonVersionNumber();
// True when every version part of the record lies in 0..9999 and the
// version is at most the program's.
bool AddonVersionAcceptable(const SAddonInfo& record);
// True when the record is of this program's family and version.
bool AddonAcceptableAtStart(const SAddonInfo& record);

// A plain file name: not empty, no folder separator, not "." or "..".
bool IsPlainFileName(const QString& name);
// A sub-folder of a package: empty (the package folder itself) or a
// relative path without ".." parts.
bool IsPackageSubFolder(const QString& folder);
// True when path (existing or not) lies inside root, both resolved through
// symbolic links as far as they exist.
bool LiesInside(const QString& path, const QString& root);

// The size of an installed file as the file list records it: 0 when it is
// missing or no regular file (a pipe in its place is never opened).
qint64 InstalledFileSize(const QString& path);

// The file list beside a descriptor: the path cut before its last "." plus
// ".ini".
QString FileListPath(const QString& descriptorPath);

}  // namespace kf::files::addons
