/*
 * Walks a WebP file's RIFF chunks for two separate ends. WebpStructure judges whether the data is
 * whole, by chunk bounds and trailing zeros. ShapeWebpStream prepares the view CPhotoStream reads
 * through, and needs the file's size in shape->size on entry.
 */
#include "decoder/formats/webp.h"

#include <cstring>

namespace kfdec {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

EExtent WebpStructure(const SBytes& b) {
    if (!b.has(0, 12) || std::memcmp(b.d, "RIFF", 4) != 0 || std::memcmp(b.d + 8, "WEBP", 4) != 0)
        return EExtent::Foreign;
    // The size field leaves out the eight bytes up to its own end: a value of 100 puts the end at
    // 108.
    const int64_t riffEnd = 8 + int64_t(b.le32(4));
    if (riffEnd > b.n) return EExtent::EndsEarly;
    int64_t at = 12;
    bool picture = false, animated = false;
    while (at + 8 <= riffEnd) {
        const int64_t length = b.le32(at + 4);
        if (!b.has(at + 8, length) || at + 8 + length > riffEnd) return EExtent::EndsEarly;
        const bool vp8 = std::memcmp(b.d + at, "VP8 ", 4) == 0, vp8l = std::memcmp(b.d + at, "VP8L", 4) == 0;
        if (std::memcmp(b.d + at, "ANIM", 4) == 0) animated = true;
        if (vp8 || vp8l) {
            picture = true;
            int64_t zeros = 0;
            while (zeros < length && b.d[at + 8 + length - 1 - zeros] == 0) ++zeros;
            // A lossy picture of one colour ends in zeros too, but in at most
            // a twentieth of its data (its empty blocks cost a fraction of a
            // bit each); an eighth or more was never coded.
            if (zeros >= 64 && zeros * 8 >= length) return EExtent::EndsEarly;
        }
        // Chunks are padded to even length: a length of 5 moves on by 14.
        at += 8 + length + (length & 1);
    }
    // An animation's frames lie inside ANMF chunks, which this walk does not enter, so ANIM counts
    // in place of a picture chunk.
    return picture || animated ? EExtent::Holds : EExtent::EndsEarly;
}

void ShapeWebpStream(const SFileBytes& file, SStreamShape* shape) {
    const uint8_t* d = file.data;
    // Under 12 bytes the end becomes the largest value, which fails the next test.
    const uint64_t riffEnd = shape->size >= 12 ? 8 + uint64_t(le32(d + 4)) : ~uint64_t(0);
    shape->usable = riffEnd <= shape->size;
    if (!shape->usable) return;
    shape->size = riffEnd;
    if (shape->size < 30 || std::memcmp(d + 12, "VP8X", 4) != 0) return;
    uint8_t present = 0;
    for (uint64_t at = 12; at + 8 <= shape->size;) {
        const uint64_t length = le32(d + at + 4);
        if (std::memcmp(d + at, "ICCP", 4) == 0) present |= 0x20;
        if (std::memcmp(d + at, "EXIF", 4) == 0) present |= 0x08;
        if (std::memcmp(d + at, "XMP ", 4) == 0) present |= 0x04;
        at += 8 + length + (length & 1);
    }
    // 0x2C joins the three bits gathered above; the others, such as alpha and animation, stay as
    // stored.
    const uint8_t flags = uint8_t((d[20] & ~0x2C) | present);
    if (flags != d[20]) {
        shape->head.assign(reinterpret_cast<const char*>(d), 30);
        shape->head[20] = char(flags);
        shape->from = 30;
    }
}

}  // namespace kfdec
