#include "decoder/bmp_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Plain C++: the decoder process builds this file.

namespace kfdec {

namespace {

uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// The codes from `data` on, as the reader reads them: a run (a count and a
// value), or a zero and then the end of a row (0), of the picture (1), a
// move ahead (2, then two bytes) or pixels given as they are (padded to an
// even length).
long lastRowEnd(const std::vector<unsigned char>& codes, long data, long height) {
    long row = 0;
    for (size_t at = 0; at + 2 <= codes.size();) {
        const unsigned char count = codes[at], code = codes[at + 1];
        at += 2;
        if (count > 0) continue;
        if (code == 0) {
            if (row == height - 1) return data + long(at) - 1;
            ++row;
        } else if (code == 1) {
            return -1;
        } else if (code == 2) {
            if (at + 2 > codes.size()) return -1;
            row += codes[at + 1];
            at += 2;
        } else {
            at += (size_t(code) + 1) & ~size_t(1);
        }
        if (row >= height) return -1;
    }
    return -1;
}

}  // namespace

long Rle8LastRowEnd(std::FILE* file, long size) {
    const long position = std::ftell(file);
    long result = -1;
    unsigned char head[54];
    if (size >= long(sizeof head) && std::fseek(file, 0, SEEK_SET) == 0 &&
        std::fread(head, 1, sizeof head, file) == sizeof head && head[0] == 'B' && head[1] == 'M') {
        const uint32_t header = le32(head + 14), data = le32(head + 10);
        const int32_t height = int32_t(le32(head + 22));
        // Windows' headers from version 3 on and OS/2's second one: width,
        // height, planes, bits, compression at the same places.
        if (header >= 40 && le16(head + 28) == 8 && le32(head + 30) == 1 && height > 0 && data >= 14 + header &&
            long(data) < size) {
            std::vector<unsigned char> codes(size_t(size - long(data)));
            if (std::fseek(file, long(data), SEEK_SET) == 0 && std::fread(codes.data(), 1, codes.size(), file) == codes.size())
                result = lastRowEnd(codes, long(data), height);
        }
    }
    std::fseek(file, position, SEEK_SET);
    return result;
}

bool Version3Head(std::FILE* file, long size, SBmpHead* out) {
    const long position = std::ftell(file);
    unsigned char head[70] = {};
    const bool read = size >= 54 && std::fseek(file, 0, SEEK_SET) == 0 && std::fread(head, 1, 54, file) == 54;
    const uint32_t header = le32(head + 14), data = le32(head + 10), compression = le32(head + 30);
    const bool version = header == 52 || header == 56 || header == 108 || header == 124;
    // A bit-field picture's masks: inside the larger header, right behind
    // the 40-byte one, where the reader looks for them.
    const long masks = compression == 3 ? 12 : 0;
    bool ok = read && head[0] == 'B' && head[1] == 'M' && version && long(14 + header) <= size && data >= 14 + header &&
              long(data) <= size && (masks == 0 || header >= 40 + masks) &&
              (masks == 0 || (std::fseek(file, 54, SEEK_SET) == 0 && std::fread(head + 54, 1, size_t(masks), file) == size_t(masks)));
    if (ok) {
        out->from = long(14 + header);
        out->head.assign(reinterpret_cast<const char*>(head), size_t(54 + masks));
        auto put = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) out->head[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
        };
        const uint32_t shift = uint32_t(out->from) - uint32_t(out->head.size());
        put(2, uint32_t(size) - shift);  // the file's size, as read
        put(10, data - shift);           // where the pixels begin
        put(14, 40);
    }
    std::fseek(file, position, SEEK_SET);
    return ok;
}

}  // namespace kfdec
