/*
 * Readies private exchange folders, builds file names for them and moves image headers and raw
 * bytes through plain descriptors. PrepareExchangeFolder gets its base from ExchangeBase, and each
 * level must pass the same privacy check before anything in it is deleted. The header routines sit
 * on WriteExactly and ReadExactly and work from the descriptor's current position, so a header has
 * to be handled before the pixels that follow it. No state is kept between calls; the caller owns
 * each descriptor. Failed transfers come back as values, while misuse of the transfer routines
 * throws.
 */
#include "plugins/common/exchange.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugins/common/piutil.h"

namespace kfpi {

bool SameHeader(const SPnmHeader& a, const SPnmHeader& b) {
    return a.magic == b.magic && a.width == b.width && a.height == b.height && a.maxval == b.maxval;
}

namespace {

// A real folder (not a link) owned by this user that nobody else can enter.
bool privateFolder(const std::string& path) {
    // lstat, not stat: a link must be judged as a link, or one leading to a private folder
    // elsewhere would pass.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    // The mask 077 covers all group and other bits: 0700 passes, 0750 fails.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const std::string& path) {
    // EEXIST is no success yet: whatever already has the name, perhaps a file, a link or another
    // user's folder, still has to pass privateFolder.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return privateFolder(path);
}

}  // namespace

bool ExchangeBase(std::string* base) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (runtime && *runtime) {
        // The slash goes before the check because lstat on "link/" would resolve the link instead
        // of seeing it.
        path = RemoveTrailingSlash(runtime);
        // The runtime folder is only checked, never made, and a bad one fails the call without
        // falling back to the temporary folder.
        if (!privateFolder(path)) return false;
    } else {
        const char* tmp = std::getenv("TMPDIR");
        path = JoinPath(RemoveTrailingSlash(tmp && *tmp ? tmp : "/tmp"),
                        "keenframe-" + std::to_string(static_cast<unsigned long>(::getuid())));
        if (!makePrivateFolder(path)) return false;
    }
    if (path.empty() || path.size() >= kPathField) return false;
    if (base) *base = path;
    return true;
}

bool PrepareExchangeFolder(const char* name, bool empty, std::string* folder) {
    std::string base;
    if (!name || !*name || !ExchangeBase(&base)) return false;
    const std::string path = RemoveTrailingSlash(JoinPath(base, name));
    if (!makePrivateFolder(path)) return false;
    if (empty) {
        // Entries are examined and removed relative to this descriptor, so renaming or swapping
        // the path meanwhile cannot redirect the deletions.
        const int dfd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dfd < 0) return false;
        // On success the stream owns dfd and closedir closes it; only when this fails must dfd be
        // closed by hand.
        DIR* dir = ::fdopendir(dfd);
        if (!dir) {
            ::close(dfd);
            return false;
        }
        while (dirent* e = ::readdir(dir)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            struct stat st {};
            if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(st.st_mode)) continue;  // subfolders stay
            ::unlinkat(dfd, e->d_name, 0);  // a link goes itself; its target is never touched
        }
        ::closedir(dir);
    }
    if (folder) *folder = path;
    return true;
}

std::string JoinPath(const std::string& base, const std::string& name) {
    std::string out = base;
    if (!out.empty() && out.back() != '/') out += '/';
    return out + name;
}

std::string AddTrailingSlash(const std::string& path) {
    // An empty path stays empty; adding a slash would turn it into the root folder.
    if (path.empty() || path.back() == '/') return path;
    return path + '/';
}

std::string RemoveTrailingSlash(const std::string& path) {
    if (!path.empty() && path.back() == '/') return path.substr(0, path.size() - 1);
    return path;
}

std::string SanitizeName(const std::string& name) {
    // Works byte by byte, so the length stays the same and a two-byte UTF-8 letter becomes "__".
    std::string out = name;
    for (char& c : out) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                          c == '-' || c == '(' || c == ')' || c == '_';
        if (!keep) c = '_';
    }
    return out;
}

const char* ExchangeExtension(bool pfm) { return pfm ? "pfm" : "ppm"; }

std::string ExportImageName(const unsigned char* pascalName, bool pfm) {
    if (!pascalName) return {};
    // The first byte is the length, the text follows without needing a terminator.
    // "C:\a\my.pic.psd" is cut to "my.pic", sanitised to "my_pic" and returned as "my_pic.ppm";
    // ".psd" leaves nothing and gives an empty name.
    std::string name(reinterpret_cast<const char*>(pascalName + 1), pascalName[0]);
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    name = SanitizeName(name);
    if (name.empty()) return {};
    return name + '.' + ExchangeExtension(pfm);
}

int OpenForWriting(const std::string& path) {
    // The mode 0600 counts only for a new file; an existing one is emptied and keeps its
    // permissions.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int OpenForReading(const std::string& path) {
    // Non-blocking, so that a pipe in the file's place cannot hang the host
    // program while opening; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    // Checked on the open descriptor, so the file tested is the very one read later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteExactly(int fd, const void* data, size_t count) {
    if (fd < 0 || !data || count == 0) throw kError;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= size_t(n);
    }
    return true;
}

bool ReadExactly(int fd, void* buffer, size_t count) {
    if (fd < 0 || !buffer || count == 0) throw kError;
    char* p = static_cast<char*>(buffer);
    while (count > 0) {
        const ssize_t n = ::read(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the file ended early; the buffer may then be partly filled.
        if (n <= 0) return false;
        p += n;
        count -= size_t(n);
    }
    return true;
}

bool CloseFile(int* fd) {
    if (!fd || *fd == -1) return true;
    // The slot is cleared before closing, so a repeated call cannot close a number the system has
    // since given to another file.
    const int f = *fd;
    *fd = -1;
    return ::close(f) == 0;
}

int64_t FileLength(int fd) {
    struct stat st {};
    // A failure gives 0 too, the same as an empty file.
    if (fd < 0 || ::fstat(fd, &st) != 0) return 0;
    return int64_t(st.st_size);
}

OSErr WriteHeader(int fd, const SPnmHeader& header, size_t tokenLimit, const char* scaleText) {
    char tokens[4][33] = {};
    std::snprintf(tokens[0], sizeof tokens[0], "%s", header.magic.c_str());
    std::snprintf(tokens[1], sizeof tokens[1], "%d", int(header.width));
    std::snprintf(tokens[2], sizeof tokens[2], "%d", int(header.height));
    if (scaleText)
        std::snprintf(tokens[3], sizeof tokens[3], "%s", scaleText);
    else
        std::snprintf(tokens[3], sizeof tokens[3], "%d", int(header.maxval));
    // Tests the full magic, since the copy in tokens was cut to 32 characters and could hide an
    // overlong one.
    if (header.magic.size() >= tokenLimit) return paramErr;
    for (char* token : tokens) {
        const size_t length = std::strlen(token);
        if (length >= tokenLimit) return paramErr;
        // The line feed takes the terminator's place, so the token is no longer a C string and is
        // written by its counted length.
        token[length] = '\n';
        if (!WriteExactly(fd, token, length + 1)) return writErr;
    }
    return noErr;
}

OSErr ReadHeader(int fd, SPnmHeader* header) {
    if (!header) throw kError;
    *header = SPnmHeader{};
    // 33 bytes hold up to 32 characters and a zero: a token accepted below had its delimiter by
    // index 32 at the latest, so it stays terminated.
    char tokens[4][33];
    for (char* token : tokens) {
        std::memset(token, 0, 33);
        bool ended = false;
        for (int i = 0; i < 33; ++i) {
            char c = 0;
            // Single-byte reads leave the descriptor right behind the last delimiter, at the first
            // pixel byte. At the end of the file c stays 0, which is no delimiter, so a header cut
            // short ends as paramErr.
            if (!ReadExactly(fd, &c, 1)) c = 0;
            if (c == '\n' || c == ' ') {
                ended = true;
                break;
            }
            token[i] = c;
        }
        if (!ended) return paramErr;
    }
    header->magic = tokens[0];
    // Text that is no number reads as 0, and a negative size is raised to 0.
    header->width = int32_t(std::max(0L, std::strtol(tokens[1], nullptr, 10)));
    header->height = int32_t(std::max(0L, std::strtol(tokens[2], nullptr, 10)));
    // The sign is kept here and parsing stops at the first non-digit: "-1.0" gives -1.
    header->maxval = int32_t(std::strtol(tokens[3], nullptr, 10));
    return noErr;
}

}  // namespace kfpi

namespace kfpi {
int32_t DocumentFormat(int16_t imageMode, int16_t planes, int16_t depth) {
    // The depth picks the offset within each group: 16-bit RGB gives 1 + 1 = 2, 32-bit grey 4 + 2
    // = 6. Planes beyond the required 3 or 1 do not change the result.
    const int index = depth == 8 ? 0 : depth == 16 ? 1 : depth == 32 ? 2 : -1;
    if (index < 0) return 0;
    const bool colour = (imageMode == plugInModeRGBColor || imageMode == plugInModeRGB48 || imageMode == plugInModeRGB96) &&
                        planes >= 3;
    const bool grey = (imageMode == plugInModeGrayScale || imageMode == plugInModeGray16 ||
                       imageMode == plugInModeGray32) &&
                      planes >= 1;
    if (colour) return 1 + index;
    if (grey) return 4 + index;
    return 0;
}
}  // namespace kfpi
