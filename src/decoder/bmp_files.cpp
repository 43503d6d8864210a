#include "decoder/bmp_files.h"

namespace kfdec {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// The codes from `at` on, as the reader reads them: a run (a count and a
// value), or a zero and then the end of a row (0), of the picture (1), a
// move ahead (2, then two bytes) or pixels given as they are (padded to an
// even length).
int64_t lastRowEnd(const uint8_t* data, uint64_t size, uint64_t at, int64_t height) {
    int64_t row = 0;
    while (at + 2 <= size) {
        const uint8_t count = data[at], code = data[at + 1];
        at += 2;
        if (count > 0) continue;
        if (code == 0) {
            if (row == height - 1) return int64_t(at) - 1;
            ++row;
        } else if (code == 1) {
            return -1;
        } else if (code == 2) {
            if (at + 2 > size) return -1;
            row += data[at + 1];
            at += 2;
        } else {
            at += (uint64_t(code) + 1) & ~uint64_t(1);
        }
        if (row >= height) return -1;
    }
    return -1;
}

}  // namespace

int64_t Rle8LastRowEnd(const uint8_t* data, uint64_t size) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return -1;
    const uint32_t header = le32(data + 14), offset = le32(data + 10);
    const int32_t height = int32_t(le32(data + 22));
    // Windows' headers from version 3 on and OS/2's second one: width,
    // height, planes, bits, compression at the same places.
    if (header < 40 || le16(data + 28) != 8 || le32(data + 30) != 1 || height <= 0 || offset < 14 + uint64_t(header) ||
        offset >= size)
        return -1;
    return lastRowEnd(data, size, offset, height);
}

bool Version3Head(const uint8_t* data, uint64_t size, SBmpHead* out) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t header = le32(data + 14), offset = le32(data + 10), compression = le32(data + 30);
    if (header != 52 && header != 56 && header != 108 && header != 124) return false;
    // A bit-field picture's masks: inside the larger header, right behind
    // the 40-byte one, where the reader looks for them.
    const uint64_t masks = compression == 3 ? 12 : 0;
    if (14 + uint64_t(header) > size || offset > size || header < 40 + masks) return false;
    out->from = 14 + uint64_t(header);
    out->head.assign(reinterpret_cast<const char*>(data), size_t(54 + masks));
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out->head[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    if (offset >= out->from) {
        // The palette and the pixels as they lie, their offset moved along.
        put(10, uint32_t(offset - (out->from - out->head.size())));
    } else {
        // An offset inside the header (damaged): the palette behind the
        // header, then the pixels from where the offset says, as other
        // readers take them.
        const uint32_t bits = le16(data + 28), colours = le32(data + 46);
        const uint64_t entries = bits <= 8 ? (colours > 0 ? colours : uint64_t(1) << bits) : colours;
        if (entries > 256 || out->from + entries * 4 > size) return false;
        out->head.append(reinterpret_cast<const char*>(data + out->from), size_t(entries * 4));
        put(10, uint32_t(out->head.size()));
        out->from = offset;
    }
    put(2, uint32_t(out->head.size() + (size - out->from)));  // the file's size, as read
    put(14, 40);
    return true;
}

}  // namespace kfdec
