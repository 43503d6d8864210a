#include "decoder/formats/gif.h"

#include <cstring>

namespace kfdec {

namespace {

const uint8_t kGifEnd[1] = {0x3B};
const uint8_t kGifDataEnd[2] = {0x00, 0x3B};  // a picture's block terminator, then the trailer

// Where the first picture's image descriptor begins (behind its 0x2C), past
// the logical screen's colour table and the extensions before it; -1 when
// the file ends first or holds something else.
int64_t gifFirstPicture(const SBytes& b) {
    if (!b.has(0, 13) || std::memcmp(b.d, "GIF", 3) != 0) return -1;
    int64_t at = 13;
    if (b.d[10] & 0x80) at += 3 * (int64_t(2) << (b.d[10] & 7));
    for (;;) {
        if (!b.has(at, 1)) return -1;
        const uint8_t kind = b.d[at++];
        if (kind == 0x2C) return b.has(at, 9) ? at : -1;
        if (kind != 0x21 || !b.has(at, 1)) return -1;  // the trailer or garbage before any picture
        ++at;  // the extension's label, then its sub-blocks
        for (;;) {
            if (!b.has(at, 1)) return -1;
            const int64_t n = b.d[at++];
            if (n == 0) break;
            at += n;
        }
    }
}

// The first picture's LZW codes, read from its data sub-blocks from `at`
// as the decoder reads them, counting the pixels they give by the lengths
// of the strings the code table holds (nothing is decoded), until the
// picture's `wanted` pixels are there. Codes that end first (the end code,
// the last sub-block, the end of the file) leave the rest of the picture
// blank; a code the table does not hold yet is no encoder's.
EExtent walkGifCodes(const SBytes& b, int64_t at, int minimum, int64_t wanted) {
    if (wanted <= 0) return EExtent::Holds;  // the decoder decides
    if (minimum < 1 || minimum > 11) return EExtent::Broken;
    const int clear = 1 << minimum, end = clear + 1;
    static constexpr int kTable = 4096;
    uint32_t lengths[kTable];
    for (int i = 0; i < clear; ++i) lengths[i] = 1;
    int next = clear + 2, size = minimum + 1, previous = -1;
    uint32_t bits = 0;
    int held = 0;
    int64_t blockLeft = 0, given = 0;
    for (;;) {
        while (held < size) {
            if (blockLeft == 0) {
                if (!b.has(at, 1)) return EExtent::EndsEarly;
                blockLeft = b.d[at++];
                if (blockLeft == 0) return EExtent::EndsEarly;
            }
            if (!b.has(at, 1)) return EExtent::EndsEarly;
            bits |= uint32_t(b.d[at++]) << held;
            held += 8;
            --blockLeft;
        }
        const int code = int(bits & ((1u << size) - 1));
        bits >>= size;
        held -= size;
        if (code == clear) {
            next = clear + 2;
            size = minimum + 1;
            previous = -1;
            continue;
        }
        if (code == end) return EExtent::EndsEarly;
        uint32_t length = 0;
        if (previous < 0) {
            if (code > end) return EExtent::Broken;
            length = 1;
        } else if (code < next) {
            length = lengths[code];
            if (next < kTable) lengths[next++] = lengths[previous] + 1;
        } else if (code == next && next < kTable) {
            length = lengths[previous] + 1;
            lengths[next++] = length;
        } else {
            return EExtent::Broken;
        }
        given += length;
        if (given >= wanted) return EExtent::Holds;
        previous = code;
        if (next == (1 << size) && size < 12) ++size;
    }
}

// Where a GIF file's first picture ends: behind the block terminator of its
// data; 0 when the blocks up to there do not lie in the file. *unterminated
// tells a file whose picture's last data sub-block is whole and ends the
// file, its terminator (and the trailer) cut off.
uint64_t gifFirstPictureEnd(const uint8_t* d, uint64_t size, bool* unterminated) {
    *unterminated = false;
    if (size < 13) return 0;
    uint64_t at = 13 + ((d[10] & 0x80) ? 3 * (uint64_t(2) << (d[10] & 7)) : 0);
    bool picture = false;
    auto subBlocks = [&] {
        while (at < size) {
            const uint64_t n = d[at];
            at += 1 + n;
            if (n == 0) return at <= size;
        }
        *unterminated = picture && at == size;
        return false;
    };
    while (at < size) {
        if (d[at] == 0x21) {
            at += 2;
            if (!subBlocks()) return 0;
        } else if (d[at] == 0x2C) {
            if (at + 10 > size) return 0;
            const uint8_t flags = d[at + 9];
            at += 10 + ((flags & 0x80) ? 3 * (uint64_t(2) << (flags & 7)) : 0) + 1;  // the LZW code size
            picture = true;
            return subBlocks() ? at : 0;
        } else {
            return 0;
        }
    }
    return 0;
}

}  // namespace

EExtent GifStructure(const SBytes& b) {
    if (!b.has(0, 13) || std::memcmp(b.d, "GIF", 3) != 0) return EExtent::Foreign;
    int64_t at = gifFirstPicture(b);
    if (at < 0) return EExtent::EndsEarly;
    const int64_t width = b.le16(at + 4), height = b.le16(at + 6);
    const uint8_t flags = b.d[at + 8];
    at += 9;
    if (flags & 0x80) at += 3 * (int64_t(2) << (flags & 7));
    if (!b.has(at, 1)) return EExtent::EndsEarly;
    const int minimum = b.d[at++];
    return walkGifCodes(b, at, minimum, width * height);
}

bool GifPictureSize(const SBytes& b, int64_t* width, int64_t* height) {
    const int64_t at = gifFirstPicture(b);
    if (at < 0) return false;
    *width = b.le16(at + 4);
    *height = b.le16(at + 6);
    return true;
}

void ShapeGifStream(const SFileBytes& file, SStreamShape* shape) {
    bool unterminated = false;
    const uint64_t end = gifFirstPictureEnd(file.data, shape->size, &unterminated);
    if (end > 0) shape->size = end;
    const uint8_t* marker = unterminated ? kGifDataEnd : kGifEnd;
    const uint64_t bytes = unterminated ? sizeof kGifDataEnd : sizeof kGifEnd;
    // Behind a file with a trailer there (and data after it) the added one
    // is never read.
    const bool ended = shape->size >= bytes && std::memcmp(file.data + shape->size - bytes, marker, bytes) == 0;
    if (!ended && shape->size > 0) {
        shape->end = marker;
        shape->endBytes = bytes;
    }
}

}  // namespace kfdec
