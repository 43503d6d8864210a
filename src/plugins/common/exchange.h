#pragma once
// Exchange folders, file names and the two exchange image formats (16-bit
// PPM and little-endian PFM, top row first), with the small path and file
// routines both modules share.
//
// The exchange folders live in a per-user base folder that only the user can
// reach ($XDG_RUNTIME_DIR, else <tmp>/keenframe-<uid>, made 0700), never
// directly in a shared temporary folder: there another user could plant a
// folder or a link and have the emptying step delete files of his choice.

#include <cstddef>
#include <cstdint>
#include <string>

#include "plugins/common/host_api.h"

namespace kfpi {

constexpr size_t kPathField = 260;
constexpr const char* kFilterFolder = "keenframefilter";
constexpr const char* kExportFolder = "keenframeimport";

struct SPnmHeader {
    std::string magic;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maxval = 0;
};
bool SameHeader(const SPnmHeader& a, const SPnmHeader& b);

// The per-user base folder, made when missing; false when it cannot be made
// or is not a real folder owned by this user and closed to everyone else.
bool ExchangeBase(std::string* base);
// Prepares base/name (made 0700 when missing). With `empty`, removes every
// entry that is not a folder; links are removed themselves, never followed.
bool PrepareExchangeFolder(const char* name, bool empty, std::string* folder);

std::string JoinPath(const std::string& base, const std::string& name);
std::string AddTrailingSlash(const std::string& path);
std::string RemoveTrailingSlash(const std::string& path);

// Every character outside A-Z, a-z, 0-9 and "+-()_" becomes "_".
std::string SanitizeName(const std::string& name);
// The export module's file name from the record's length-prefixed file name:
// after the last "\" or "/", cut from the last dot, sanitised, plus ".ppm" or
// ".pfm". Empty when nothing remains.
std::string ExportImageName(const unsigned char* pascalName, bool pfm);
const char* ExchangeExtension(bool pfm);

// Plain descriptors, all close-on-exec so a started program inherits none.
int OpenForWriting(const std::string& path);
int OpenForReading(const std::string& path);
// Move the full count (looping over short transfers); a count of 0, a null
// buffer or a closed descriptor throws EError.
bool WriteExactly(int fd, const void* data, size_t count);
bool ReadExactly(int fd, void* buffer, size_t count);
// Closing -1 succeeds; otherwise the slot becomes -1 and close decides.
bool CloseFile(int* fd);
int64_t FileLength(int fd);

// Four tokens, each followed by one line feed. Tokens of `tokenLimit` or more
// characters fail with -50; a short write with -20. `scaleText` (when not
// null) is written in place of the maxval number.
OSErr WriteHeader(int fd, const SPnmHeader& header, size_t tokenLimit, const char* scaleText = nullptr);
// Reads the four tokens (one line feed or blank ends each); -50 when a token
// has no delimiter within 33 bytes.
OSErr ReadHeader(int fd, SPnmHeader* header);

}  // namespace kfpi

namespace kfpi {
// The document's pixel layout from the host's mode, planes and depth: 1..3
// for RGB at 8, 16, 32 bits, 4..6 for grey, 0 for everything else.
int32_t DocumentFormat(int16_t imageMode, int16_t planes, int16_t depth);
}  // namespace kfpi
