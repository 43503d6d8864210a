#include "decoder/formats/sgi.h"

#include <algorithm>
#include <string>

namespace kfdec {

namespace {

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

// The file with whole rows; empty when the file's rows are whole already,
// or it is not such a file.
std::string sgiWithWholeRows(const uint8_t* d, uint64_t n) {
    if (n < 512 || d[0] != 0x01 || d[1] != 0xDA || d[2] != 1) return {};
    const uint32_t bytes = d[3], dimension = be16(d + 4);
    if ((bytes != 1 && bytes != 2) || dimension < 1 || dimension > 3) return {};
    const uint64_t width = be16(d + 6), height = dimension >= 2 ? be16(d + 8) : 1;
    const uint64_t depth = dimension >= 3 ? be16(d + 10) : 1;
    const uint64_t rows = height * depth;
    if (width == 0 || rows == 0 || 512 + rows * 8 > n) return {};
    auto code = [&](uint64_t at) { return bytes == 1 ? uint32_t(d[at]) : be16(d + at); };
    // The codes of one row that give at most the width, and how many samples they give.
    auto walk = [&](uint64_t r, uint64_t* given, uint64_t* end, bool* closed) {
        const uint64_t start = be32(d + 512 + 4 * r), length = be32(d + 512 + 4 * rows + 4 * r);
        *given = 0;
        *closed = false;
        uint64_t at = start;
        while (start <= n && at + bytes <= std::min(n, start + length)) {
            const uint32_t c = code(at), count = c & 0x7F;
            if (count == 0) {
                *closed = true;
                break;
            }
            const uint64_t next = at + bytes + ((c & 0x80) ? count * bytes : bytes);
            if (*given + count > width || next > n) break;
            *given += count;
            at = next;
        }
        *end = at;
        return start;
    };
    bool whole = true;
    for (uint64_t r = 0; r < rows && whole; ++r) {
        uint64_t given = 0, end = 0;
        bool closed = false;
        walk(r, &given, &end, &closed);
        whole = given == width && closed;
    }
    if (whole) return {};
    std::string out(reinterpret_cast<const char*>(d), size_t(512 + rows * 8));
    auto putCode = [&](uint32_t c) {
        if (bytes == 2) out += char(c >> 8);
        out += char(c & 0xFF);
    };
    auto put32 = [&](uint64_t at, uint64_t v) {
        for (int k = 0; k < 4; ++k) out[size_t(at) + size_t(k)] = char((v >> (24 - 8 * k)) & 0xFF);
    };
    for (uint64_t r = 0; r < rows; ++r) {
        uint64_t given = 0, end = 0;
        bool closed = false;
        const uint64_t start = walk(r, &given, &end, &closed), from = out.size();
        if (end > start) out.append(reinterpret_cast<const char*>(d + start), size_t(end - start));
        for (uint64_t left = width - given; left > 0;) {
            const uint32_t count = uint32_t(std::min<uint64_t>(left, 127));
            putCode(count);
            putCode(0);
            left -= count;
        }
        putCode(0);
        put32(512 + 4 * r, from);
        put32(512 + 4 * rows + 4 * r, out.size() - from);
    }
    return out;
}

}  // namespace

EExtent SgiStructure(const SBytes& b) {
    if (!b.has(0, 512) || b.be16(0) != 474) return EExtent::Foreign;
    const int64_t storage = b.d[2], bytes = b.d[3], dimension = b.be16(4);
    if (storage > 1 || dimension < 1 || dimension > 3) return EExtent::Broken;
    const int64_t width = b.be16(6), height = dimension >= 2 ? b.be16(8) : 1, depth = dimension >= 3 ? b.be16(10) : 1;
    if ((bytes != 1 && bytes != 2) || width == 0 || height == 0 || depth == 0)
        return EExtent::Holds;  // the decoder refuses it
    const int64_t rows = height * depth;
    if (storage == 0) return b.has(512, rows * width * bytes) ? EExtent::Holds : EExtent::EndsEarly;
    if (!b.has(512, rows * 8)) return EExtent::EndsEarly;
    const int64_t data = 512 + rows * 8;
    int64_t pastEndRows = 0;
    for (int64_t r = 0; r < rows; ++r) {
        const int64_t start = b.be32(512 + 4 * r), stored = b.be32(512 + 4 * rows + 4 * r);
        if (!b.has(start, 1)) return EExtent::EndsEarly;
        if (start < data) return EExtent::Broken;
        // A length reaching past the file's end (grown by damage, or a
        // start moved late): the row is read as far as its codes go, as
        // Pillow and the decoder read it; codes that run out of the file
        // before they end the row end early. One row's only: a table of
        // such lengths was read from the wrong place (a depth changed by
        // damage takes the next channel's starts for the lengths).
        const bool pastEnd = !b.has(start, stored);
        if (pastEnd && ++pastEndRows > 1) return EExtent::EndsEarly;
        const int64_t length = pastEnd ? b.n - start : stored;
        int64_t given = 0;
        bool ended = false;
        for (int64_t at = start; at + bytes <= start + length;) {
            const int64_t code = bytes == 1 ? b.d[at] : b.be16(at), count = code & 0x7F;
            at += bytes;
            if (count == 0) {
                ended = true;
                break;
            }
            given += count;
            if (given > width) return EExtent::Broken;
            at += (code & 0x80) ? count * bytes : bytes;
            // A run reaching past the row's stored length: a length one
            // short of a whole row's codes is read past (Pillow and the
            // decoder give the whole row); a row left short so is damage
            // (the decoder would fill it up black, ImageMagick and Pillow
            // refuse such a file).
            if (at > start + length && given != width) return pastEnd ? EExtent::EndsEarly : EExtent::Broken;
        }
        if (pastEnd && !ended && given != width) return EExtent::EndsEarly;
    }
    return EExtent::Holds;
}

bool SgiPictureSize(const SBytes& b, int64_t* width, int64_t* height) {
    if (!b.has(0, 12) || b.be16(0) != 474) return false;
    *width = b.be16(6);
    *height = b.be16(8);
    return true;
}

void ShapeSgiStream(const SFileBytes& file, SStreamShape* shape) {
    std::string rows = sgiWithWholeRows(file.data, shape->size);
    if (rows.empty()) return;
    shape->head = std::move(rows);
    shape->from = shape->size;
}

}  // namespace kfdec
