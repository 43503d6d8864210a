#include "decoder/formats/hdr.h"

#include <string>
#include <vector>

namespace kfdec {

namespace {

// Where the sign of the rows lies in the size line (the line behind the
// empty one that ends the header, "-Y 512 +X 640" with the rows first); -1
// when there is none.
int64_t rowsSign(const SBytes& b) {
    int64_t at = 0;
    for (bool empty = false; !empty;) {
        const int64_t start = at;
        while (b.has(at, 1) && b.d[at] != '\n') ++at;
        if (!b.has(at, 1)) return -1;
        empty = at == start;
        ++at;
    }
    while (b.has(at, 1) && b.d[at] == ' ') ++at;
    return b.has(at, 2) && (b.d[at] == '-' || b.d[at] == '+') && b.d[at + 1] == 'Y' ? at : -1;
}

}  // namespace

EExtent HdrExtent(const SBytes& b) {
    // Text lines up to an empty one, then the size line.
    int64_t at = 0;
    bool empty = false;
    while (!empty) {
        const int64_t start = at;
        while (b.has(at, 1) && b.d[at] != '\n') ++at;
        if (!b.has(at, 1)) return EExtent::EndsEarly;
        empty = at == start;
        ++at;
    }
    const int64_t sizeLine = at;
    while (b.has(at, 1) && b.d[at] != '\n') ++at;
    if (!b.has(at, 1)) return EExtent::EndsEarly;
    const std::string line(reinterpret_cast<const char*>(b.d + sizeLine), size_t(at - sizeLine));
    ++at;
    const std::vector<std::string> words = Words(line);
    if (words.size() != 4) return EExtent::Holds;
    int64_t height = 0, width = 0;
    ParseDecimal(words[1], &height);
    ParseDecimal(words[3], &width);
    if (width <= 0 || height <= 0) return EExtent::Holds;
    if (width > kLargestSide || height > kLargestSide) return EExtent::TooFewBytes;
    if (width < 8 || width > 0x7FFF) return b.has(at, width * height * 4) ? EExtent::Holds : EExtent::EndsEarly;
    for (int64_t y = 0; y < height; ++y) {
        if (!b.has(at, 4)) return EExtent::EndsEarly;
        if (b.d[at] != 2 || b.d[at + 1] != 2 || (b.d[at + 2] & 0x80)) {
            // Flat from here: the rest of the picture, less the four bytes read.
            return b.has(at, (height - y) * width * 4) ? EExtent::Holds : EExtent::EndsEarly;
        }
        if ((int64_t(b.d[at + 2]) << 8 | b.d[at + 3]) != width) return EExtent::Holds;  // the decoder refuses it
        at += 4;
        for (int channel = 0; channel < 4; ++channel) {
            for (int64_t x = 0; x < width;) {
                if (!b.has(at, 1)) return EExtent::EndsEarly;
                const int64_t code = b.d[at++];
                const int64_t count = code > 128 ? code - 128 : code;
                if (count == 0 || count > width - x) return EExtent::Holds;
                const int64_t bytes = code > 128 ? 1 : count;
                if (!b.has(at, bytes)) return EExtent::EndsEarly;
                at += bytes;
                x += count;
            }
        }
    }
    return EExtent::Holds;
}

void ShapeHdrStream(const SFileBytes& file, SStreamShape* shape) {
    const int64_t sign = rowsSign(SBytes(file.data, int64_t(shape->size)));
    if (sign < 0 || file.data[sign] != '+') return;
    shape->head.assign(reinterpret_cast<const char*>(file.data), size_t(sign) + 1);
    shape->head[size_t(sign)] = '-';
    shape->from = uint64_t(sign) + 1;
}

}  // namespace kfdec
