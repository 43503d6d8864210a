#include "decoder/formats/bmp.h"

#include <algorithm>
#include <cstdlib>

namespace kfdec {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// The codes of a run-length coded picture (RLE8, or RLE4 with two pixels a
// byte), walked as the decoder reads them: a run, an end of row, a move
// ahead, the end of the picture, or pixels given as they are (padded to an
// even length). The picture's data is there when the codes reach its last
// row before they end, at the end code or the end of the file: a picture
// whose codes stop short (a height grown by damage, a file cut) would open
// with the rest blank. Codes that go on past the last row are passed over,
// as every reader does (a height made smaller by damage), unless rows ended
// one after the other with nothing in them came before: a run of zero
// bytes reads so, and the rows behind it were pushed down out of place.
// A run past the end of its row is cut there, as every reader does.
EExtent walkBmpRuns(const SBytes& b, int64_t at, int64_t height, bool fourBits) {
    constexpr int64_t kZeroedRows = 8;  // empty rows in a row that a run of zero bytes gives
    int64_t row = 0, empty = 0, mostEmpty = 0;
    bool given = false;  // anything given in the row since its start
    for (;;) {
        if (!b.has(at, 2)) return row >= height - 1 ? EExtent::Holds : EExtent::EndsEarly;
        const uint8_t count = b.d[at], code = b.d[at + 1];
        at += 2;
        if (row >= height) {
            if (count == 0 && code == 1) return EExtent::Holds;
            return mostEmpty >= kZeroedRows ? EExtent::Broken : EExtent::Holds;
        }
        if (count > 0 || (code != 0 && code != 1)) given = true;
        if (count > 0) continue;
        if (code == 0) {
            empty = given ? 0 : empty + 1;
            mostEmpty = std::max(mostEmpty, empty);
            given = false;
            ++row;
        } else if (code == 1) {
            return row >= height - 1 ? EExtent::Holds : EExtent::EndsEarly;
        } else if (code == 2) {
            if (!b.has(at, 2)) return EExtent::EndsEarly;
            row += b.d[at + 1];
            at += 2;
            if (row > height) return EExtent::Broken;
        } else {
            const int64_t bytes = fourBits ? (code + 1) / 2 : code;
            at += (bytes + 1) & ~int64_t(1);
            if (at > b.n) return EExtent::EndsEarly;
        }
    }
}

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

EExtent BmpExtent(const SBytes& b, int64_t pixels) {
    if (!b.has(0, 18)) return EExtent::EndsEarly;
    const int64_t header = b.le32(14);
    if (!b.has(14, header) || header < 12) return EExtent::EndsEarly;
    int64_t width = 0, height = 0, bits = 0, compression = 0, colours = 0;
    if (header == 12) {
        width = b.le16(18);
        height = b.le16(20);
        bits = b.le16(24);
    } else {
        if (header < 36) return EExtent::EndsEarly;
        width = int32_t(b.le32(18));
        height = int32_t(b.le32(22));
        bits = b.le16(28);
        compression = b.le32(30);
        colours = b.le32(46);
    }
    height = std::abs(height);
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 64) return EExtent::Holds;  // the decoder decides
    // A palette larger than the pixels can index: a count grown by damage
    // (the library reads as many entries as the pixels can index, and the
    // picture from where it expects it).
    if (bits <= 8 && colours > (int64_t(1) << bits)) return EExtent::Broken;
    int64_t data = b.le32(10);
    const int64_t masks = compression == 3 && header == 40 ? 12 : 0;
    const int64_t entries = bits <= 8 ? (colours > 0 ? colours : int64_t(1) << bits) : colours;
    const int64_t paletteEnd = 14 + header + masks + entries * (header == 12 ? 3 : 4);
    // A palette picture whose offset points into its own headers or
    // palette: the offset is damaged. Behind an OS/2 header, or inside a
    // version 3 header, the library reads the rows from the end of the
    // palette, a picture no other reader gives (they read from the offset,
    // or refuse an offset inside the header); into a version 3 palette it
    // reads from the offset, as the others do, and the version 4 and 5
    // headers are rewritten for it to read from the offset.
    const bool readFromOffset =
        header == 52 || header == 56 || header == 108 || header == 124 || (header == 40 && data >= 14 + header);
    if (bits <= 8 && data > 0 && data < paletteEnd && !readFromOffset) return EExtent::Broken;
    // No offset given: the rows follow the masks and the palette.
    if (data < 14 + header) data = paletteEnd;
    if (compression == 1 || compression == 2) {
        // RLE8 codes 8-bit pixels, RLE4 4-bit ones; the library reads a
        // picture of more bits per pixel labelled so as if uncompressed.
        if (bits != (compression == 1 ? 8 : 4)) return EExtent::Broken;
        if (!b.has(data, 2)) return EExtent::EndsEarly;
        const EExtent runs = walkBmpRuns(b, data, height, compression == 2);
        if (runs != EExtent::Holds) return runs;
        return ByRatio(pixels, b.n - data, MaxPixelsPerFileByte(FIF_BMP));
    }
    if (compression != 0 && compression != 3 && compression != 6) return EExtent::Holds;
    // Uncompressed: every row in full, each padded to four bytes.
    const int64_t stride = (width * bits + 31) / 32 * 4;
    return b.has(data, stride * height) ? EExtent::Holds : EExtent::EndsEarly;
}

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

void ShapeBmpStream(const SFileBytes& file, SStreamShape* shape) {
    SBmpHead version3;
    if (Version3Head(file.data, shape->size, &version3)) {
        shape->head = std::move(version3.head);
        shape->from = version3.from;
    }
    const int64_t end = Rle8LastRowEnd(file.data, shape->size);
    if (end >= int64_t(shape->from)) shape->endOfPicture = end - int64_t(shape->from) + int64_t(shape->head.size());
}

}  // namespace kfdec
