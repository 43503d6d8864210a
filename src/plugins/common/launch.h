#pragma once
// Finding Keenframe through "plugin.ini" in the user's settings folder and
// starting it with one argument, optionally waiting for it to end.

#include <cstdint>
#include <string>

#include "plugins/common/host_api.h"

// The settings folder under the home folder and the program's file name:
// one constant each of the build, shared with the program.
#ifndef KF_USER_FOLDER_NAME
#define KF_USER_FOLDER_NAME "Keenframe standard"
#endif
#ifndef KF_PROGRAM_FILE_NAME
#define KF_PROGRAM_FILE_NAME "keenframe"
#endif

namespace kfpi {

// A small INI file in memory: at most 1022 bytes, lines ended by CR LF,
// 16 entries; names and values are cut out of the text in place.
class CIniReader {
public:
    enum EKind : int32_t { kNone = 0, kSection = 1, kKey = 2 };
    struct SEntry {
        int32_t kind = kNone;
        int32_t nameOffset = -1;
        int32_t valueOffset = -1;
    };
    static constexpr uint32_t kMaxEntries = 16;
    static constexpr uint32_t kTextSize = 1024;

    CIniReader() { Reset(); }
    ~CIniReader() { Reset(); }
    CIniReader(const CIniReader&) = delete;
    CIniReader& operator=(const CIniReader&) = delete;

    void Reset();
    bool Load(const std::string& path);
    // Parses text of 1..1022 bytes (what Load does after reading).
    bool LoadText(const char* text, uint32_t size);
    // The value of `key` after the first entry named `section`; null when
    // there is none. Throws EError for null names or an empty reader.
    const char* Lookup(const char* section, const char* key) const;
    uint32_t Count() const { return count_; }
    const SEntry& Entry(uint32_t i) const { return entries_[i]; }
    const char* Text(int32_t offset) const { return offset < 0 ? nullptr : text_ + offset; }

private:
    bool parse();
    int file_ = -1;
    uint32_t size_ = 0;
    uint32_t count_ = 0;
    SEntry entries_[kMaxEntries];
    char text_[kTextSize];
};

// "<home>/<settings folder>/plugin.ini".
std::string PluginIniPath();
// The program folder from "plugin.ini" ("General"/"ApplicationPath"), with a
// trailing "/".
bool FindProgramFolder(std::string* folder);

// Starts the program with argv {program, argument}: no shell, nothing of
// the module's open files inherited. Without `wait` the code is 0 once
// started. With `wait` the host's pump runs between looks at the process
// every 100 ms until it ends (0); a quit from the pump gives -30901, a
// failing pump -50 unless the process has ended by then. -30901 when
// nothing could be started (no host window, no settings, a path longer than
// the 260-character fields, no program).
OSErr StartKeenframe(const std::string& argument, bool wait, const PlatformData* platform);

}  // namespace kfpi
