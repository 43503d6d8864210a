#include "decoder/freeimage_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kf::core {
namespace {

constexpr uint16_t kIptcTag = 33723;
constexpr uint16_t kProfileTag = 34675;
constexpr uint16_t kSubImagesTag = 330;

// The file, read through FreeImage's handle interface, with the type field
// of some entries shown as 0.
struct MaskedFile {
    std::FILE* file = nullptr;
    std::vector<long> masked;  // offsets of two-byte type fields
};

unsigned DLL_CALLCONV readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* m = static_cast<MaskedFile*>(handle);
    const long at = std::ftell(m->file);
    const size_t got = std::fread(buffer, size, count, m->file);
    if (at >= 0 && size > 0) {
        const long end = at + long(got * size);
        for (const long field : m->masked)
            for (long p = field; p < field + 2; ++p)
                if (p >= at && p < end) static_cast<unsigned char*>(buffer)[p - at] = 0;
    }
    return unsigned(got);
}
unsigned DLL_CALLCONV writeProc(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV seekProc(fi_handle handle, long offset, int origin) {
    return std::fseek(static_cast<MaskedFile*>(handle)->file, offset, origin);
}
long DLL_CALLCONV tellProc(fi_handle handle) { return std::ftell(static_cast<MaskedFile*>(handle)->file); }

// The type fields of the IPTC and colour profile entries in the first
// directory of a classic TIFF file and in the directories it lists as its
// sub-images (the library writes a thumbnail there, with the same metadata).
std::vector<long> hiddenTypeFields(std::FILE* f) {
    std::vector<long> out;
    unsigned char head[8];
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(head, 1, 8, f) != 8) return out;
    const bool little = head[0] == 'I' && head[1] == 'I';
    if (!little && !(head[0] == 'M' && head[1] == 'M')) return out;
    auto u16 = [little](const unsigned char* p) {
        return uint16_t(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
    };
    auto u32 = [little](const unsigned char* p) {
        return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                      : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    if (u16(head + 2) != 42) return out;  // BigTIFF: the library does not read it
    std::vector<uint32_t> subImages;
    // Scans one directory; the first one also names the sub-images.
    auto scan = [&](uint32_t ifd, bool first) {
        unsigned char n[2];
        if (ifd < 8 || ifd > 0x7FFFFFF0u || std::fseek(f, long(ifd), SEEK_SET) != 0 || std::fread(n, 1, 2, f) != 2)
            return;
        const unsigned count = u16(n);
        std::vector<unsigned char> e(size_t(count) * 12);
        if (count == 0 || std::fread(e.data(), 1, e.size(), f) != e.size()) return;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char* entry = e.data() + size_t(i) * 12;
            const uint16_t tag = u16(entry), type = u16(entry + 2);
            const uint32_t values = u32(entry + 4);
            if (tag == kIptcTag || tag == kProfileTag) out.push_back(long(ifd) + 2 + long(i) * 12 + 2);
            if (!first || tag != kSubImagesTag || (type != 4 && type != 13) || values == 0 || values > 16) continue;
            if (values == 1) {
                subImages.push_back(u32(entry + 8));
            } else {
                unsigned char offsets[16 * 4];
                const long at = long(u32(entry + 8));
                const long back = std::ftell(f);
                if (std::fseek(f, at, SEEK_SET) == 0 && std::fread(offsets, 4, values, f) == values)
                    for (uint32_t k = 0; k < values; ++k) subImages.push_back(u32(offsets + 4 * k));
                std::fseek(f, back, SEEK_SET);
            }
        }
    };
    scan(u32(head + 4), true);
    for (const uint32_t sub : subImages) scan(sub, false);
    return out;
}

}  // namespace

FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT fif, const char* path, int flags) {
    if (!path) return nullptr;
    MaskedFile m;
    m.file = OpenRegularStream(path);
    if (!m.file) return nullptr;
    if (fif == FIF_TIFF) {
        m.masked = hiddenTypeFields(m.file);
        // Type 0 is no TIFF type: the TIFF library drops the entry with a
        // warning (which goes to the log) before the reader sees it.
        std::fseek(m.file, 0, SEEK_SET);
    }
    FreeImageIO io;
    io.read_proc = readProc;
    io.write_proc = writeProc;
    io.seek_proc = seekProc;
    io.tell_proc = tellProc;
    FIBITMAP* bmp = FreeImage_LoadFromHandle(fif, &io, static_cast<fi_handle>(&m), flags);
    std::fclose(m.file);
    return bmp;
}

std::FILE* OpenRegularStream(const char* path, long long* size) {
    // (This file is also built into a small tool without Qt, hence not
    // platform/safe_file.h's reader.)
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* stream = ::fdopen(fd, "rb");
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    if (size) *size = static_cast<long long>(st.st_size);
    return stream;
}

}  // namespace kf::core
