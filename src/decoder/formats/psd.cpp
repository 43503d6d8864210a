#include "decoder/formats/psd.h"

#include <cstring>
#include <string>

namespace kfdec {

namespace {

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

// The file's head with the last row's table entry mended; empty for any
// other file.
std::string psdWithLastRowLength(const uint8_t* d, uint64_t n) {
    if (n < 26 || std::memcmp(d, "8BPS", 4) != 0 || be16(d + 4) != 1) return {};
    const uint64_t channels = be16(d + 12), height = be32(d + 14), width = be32(d + 18), depth = be16(d + 22);
    if (channels == 0 || channels > 64 || height == 0 || width == 0 || height > (1u << 24) || width > (1u << 24) ||
        (depth != 8 && depth != 16))
        return {};
    uint64_t at = 26;
    for (int section = 0; section < 3; ++section) {
        if (at + 4 > n) return {};
        at += 4 + uint64_t(be32(d + at));
    }
    if (at + 2 > n || be16(d + at) != 1) return {};
    const uint64_t table = at + 2, rows = channels * height, rowBytes = width * depth / 8;
    if (table + rows * 2 > n) return {};
    uint64_t start = table + rows * 2;
    for (uint64_t r = 0; r + 1 < rows; ++r) start += be16(d + table + 2 * r);
    // The last row's codes (PackBits): n + 1 bytes as they are for 0 <= n <
    // 128, one byte 257 - n times for n > 128, 128 passed over.
    uint64_t given = 0, p = start;
    while (given < rowBytes) {
        if (p >= n) return {};
        const uint8_t c = d[p++];
        if (c < 128) {
            given += c + 1u;
            p += c + 1u;
        } else if (c > 128) {
            given += 257u - c;
            ++p;
        }
    }
    if (given != rowBytes || p > n || p - start > 0xFFFF || p - start == be16(d + table + 2 * (rows - 1))) return {};
    std::string out(reinterpret_cast<const char*>(d), size_t(table + rows * 2));
    out[size_t(table + 2 * (rows - 1))] = char((p - start) >> 8);
    out[size_t(table + 2 * (rows - 1) + 1)] = char((p - start) & 0xFF);
    return out;
}

// The bytes PackBits codes give (n + 1 bytes as they are for a code n
// below 128, one byte 257 - n times above it, 128 passed over); -1 when a
// code's bytes reach past the data.
int64_t packBitsBytes(const uint8_t* d, int64_t n) {
    int64_t given = 0, p = 0;
    while (p < n) {
        const uint8_t c = d[p++];
        if (c < 128) {
            if (c + 1 > n - p) return -1;
            given += c + 1;
            p += c + 1;
        } else if (c > 128) {
            if (p >= n) return -1;
            given += 257 - c;
            ++p;
        }
    }
    return given;
}

}  // namespace

EExtent PsdStructure(const SBytes& b) {
    if (!b.has(0, 4) || std::memcmp(b.d, "8BPS", 4) != 0) return EExtent::Foreign;
    if (!b.has(0, 26)) return EExtent::EndsEarly;
    const uint32_t version = b.be16(4);
    if (version != 1 && version != 2) return EExtent::Broken;
    const bool big = version == 2;
    const int64_t channels = b.be16(12), height = b.be32(14), width = b.be32(18), depth = b.be16(22);
    const uint32_t mode = b.be16(24);
    // Out of the format's range: a damaged header (the image library opens
    // one of depth 0 all the same, from the bytes of another picture).
    if (channels == 0 || width == 0 || height == 0 || depth == 0 || channels > 64 || depth > 32 ||
        width > kLargestSide || height > kLargestSide)
        return EExtent::Broken;
    // Bits per channel no writer gives: the image library's reader writes
    // rows of such a picture past its buffers.
    if (depth != 1 && depth != 8 && depth != 16 && depth != 32) return EExtent::Broken;
    // A depth the colour mode does not have: one bit a channel is a bitmap
    // picture's alone, and a bitmap picture has no other; an indexed one has
    // eight. (An RGB picture read at one bit is dark noise.)
    if ((depth == 1) != (mode == 0) || (mode == 2 && depth != 8)) return EExtent::Broken;
    // Fewer channels than the colour mode's colours (three for a CMYK
    // picture, say): a mode or a count changed by damage; the library would
    // read the picture of one from the rows of the other.
    const int64_t colours = mode == 4 ? 4 : mode == 3 || mode == 9 ? 3 : 1;
    if (channels < colours) return EExtent::Broken;
    const int64_t colourData = b.be32(26);
    if ((mode == 2 && colourData != 768) || (mode != 2 && mode != 8 && colourData != 0)) return EExtent::Broken;
    int64_t at = 26;
    for (int section = 0; section < 3; ++section) {
        const bool wide = big && section == 2;
        if (!b.has(at, wide ? 8 : 4)) return EExtent::EndsEarly;
        const int64_t length = wide ? (int64_t(b.be32(at)) << 32 | b.be32(at + 4)) : int64_t(b.be32(at));
        at += wide ? 8 : 4;
        if (length < 0 || !b.has(at, length)) return EExtent::EndsEarly;
        at += length;
    }
    if (!b.has(at, 2)) return EExtent::EndsEarly;
    const uint32_t compression = b.be16(at);
    at += 2;
    const int64_t rows = channels * height, rowBytes = (width * depth + 7) / 8;
    if (compression == 0) return b.has(at, rows * rowBytes) ? EExtent::Holds : EExtent::EndsEarly;
    if (compression == 1) {
        const int64_t entry = big ? 4 : 2;
        if (!b.has(at, rows * entry)) return EExtent::EndsEarly;
        int64_t data = 0;
        for (int64_t r = 0; r < rows; ++r) data += big ? int64_t(b.be32(at + r * 4)) : int64_t(b.be16(at + r * 2));
        if (!b.has(at + rows * entry, data)) return EExtent::EndsEarly;
        // Every row's codes, read at its length, give the row's bytes and
        // no other count: the library's reader fills a row by its codes
        // with no check of either (copies of a negative size when they give
        // more), and a row of fewer bytes leaves the rows behind it
        // garbled. The last row's length is passed over when the mended
        // table (ShapePsdStream) gives it right.
        const bool lastMended = !psdWithLastRowLength(b.d, uint64_t(b.n)).empty();
        int64_t start = at + rows * entry;
        for (int64_t r = 0; r < rows; ++r) {
            const int64_t length = big ? int64_t(b.be32(at + r * 4)) : int64_t(b.be16(at + r * 2));
            if (!(r + 1 == rows && lastMended) && packBitsBytes(b.d + start, length) != rowBytes)
                return EExtent::Broken;
            start += length;
        }
        return EExtent::Holds;
    }
    // Deflated, with or without prediction; nothing else is defined.
    if (compression > 3) return EExtent::Broken;
    return b.has(at, 1) ? EExtent::Holds : EExtent::EndsEarly;
}

void ShapePsdStream(const SFileBytes& file, SStreamShape* shape) {
    // The file's head with its table mended, shown in place of as many of
    // its bytes (none when the table needs no mending).
    shape->head = psdWithLastRowLength(file.data, shape->size);
    shape->from = shape->head.size();
}

}  // namespace kfdec
