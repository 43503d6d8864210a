#include "decoder/formats/png.h"

#include <algorithm>
#include <cstring>

namespace kfdec {

namespace {

const uint8_t kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

// Where a PNG file's last whole chunk ends, the end chunk's end when that
// is whole; the signature's end when no chunk is.
uint64_t pngWholeChunksEnd(const uint8_t* d, uint64_t size) {
    uint64_t at = 8, end = 8;
    while (at + 12 <= size) {
        const uint64_t length = be32(d + at);
        if (length > 0x7FFFFFFF || at + 12 + length > size) break;
        const bool last = std::memcmp(d + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        end = at;
        if (last) break;
    }
    return std::min(end, size);
}

}  // namespace

EExtent PngStructure(const SBytes& b) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!b.has(0, 8) || std::memcmp(b.d, signature, 8) != 0) return EExtent::Foreign;
    constexpr uint32_t kData = 0x49444154u, kEnd = 0x49454E44u;  // IDAT, IEND
    int64_t at = 8;
    bool sawData = false;
    for (;;) {
        const bool whole = b.has(at, 12) && b.be32(at) <= 0x7FFFFFFF && b.has(at + 8, int64_t(b.be32(at)) + 4);
        if (!whole) {
            if (!sawData) return EExtent::EndsEarly;
            return b.has(at, 8) && b.be32(at + 4) == kData ? EExtent::EndsEarly : EExtent::Holds;
        }
        const int64_t length = b.be32(at);
        const uint32_t type = b.be32(at + 4);
        if (type == kData) sawData = true;
        if (type == kEnd) break;
        at += 12 + length;
    }
    return sawData ? EExtent::Holds : EExtent::EndsEarly;
}

EExtent PngExtent(const SBytes& b) {
    const EExtent structure = PngStructure(b);
    if (structure != EExtent::Holds) return structure;
    const int64_t width = b.be32(16), height = b.be32(20);
    const int depth = b.d[24], colour = b.d[25];
    const int channels = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (!b.has(0, 33) || channels == 0 || depth == 0) return EExtent::Holds;
    int64_t data = 0;
    for (int64_t at = 8; b.has(at, 12);) {
        const int64_t length = b.be32(at);
        if (std::memcmp(b.d + at + 4, "IDAT", 4) == 0) data += length;
        if (std::memcmp(b.d + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    // The rows the deflate stream must give: a filter byte and the row's
    // samples each (an interlaced picture's passes add a little).
    const int64_t rows = height * (1 + (width * channels * depth + 7) / 8);
    return rows / kDeflateRatio > data ? EExtent::TooFewBytes : EExtent::Holds;
}

void ShapePngStream(const SFileBytes& file, SStreamShape* shape) {
    shape->size = pngWholeChunksEnd(file.data, shape->size);
    // Behind a file with an end chunk earlier (and data after it) the
    // added one is never read.
    const bool ended = shape->size >= sizeof kPngEnd &&
                       std::memcmp(file.data + shape->size - sizeof kPngEnd, kPngEnd, sizeof kPngEnd) == 0;
    if (!ended && shape->size > 0) {
        shape->end = kPngEnd;
        shape->endBytes = sizeof kPngEnd;
    }
}

bool MngPictureSize(const SBytes& b, int64_t* w, int64_t* h) {
    // The frame size and the sizes of the embedded PNG and JNG images.
    const int64_t n = b.n;
    bool found = false;
    *w = *h = 0;
    for (int64_t pos = 8; pos + 16 <= n;) {
        const int64_t len = b.be32(pos);
        const uint32_t type = b.be32(pos + 4);
        if (type == 0x4D484452 || type == 0x49484452 || type == 0x4A484452) {  // MHDR, IHDR, JHDR
            *w = std::max<int64_t>(*w, b.be32(pos + 8));
            *h = std::max<int64_t>(*h, b.be32(pos + 12));
            found = true;
        }
        if (len > n) break;
        pos += 12 + len;
    }
    return found;
}

}  // namespace kfdec
