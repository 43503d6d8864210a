/*
 * Checks that the pixel data the header promises lie in the file, by one multiplication for
 * uncompressed kinds and packet by packet for kinds 9 to 11, without decoding pixels.
 */
#include "decoder/formats/targa.h"

namespace kfdec {

EExtent TargaStructure(const SBytes& b) {
    if (!b.has(0, 18)) return EExtent::EndsEarly;
    const int idLength = b.d[0], mapType = b.d[1], kind = b.d[2];
    const int64_t mapLength = b.le16(5), mapBits = b.d[7];
    const int64_t width = b.le16(12), height = b.le16(14), bits = b.d[16];
    const bool known = kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11;
    if (!known || mapType > 1 || width == 0 || height == 0 ||
        (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32))
        return EExtent::Foreign;
    // Map entries take whole bytes: 256 of 15 bits are 512 bytes.
    int64_t at = 18 + idLength + (mapType == 1 ? mapLength * ((mapBits + 7) / 8) : 0);
    const int64_t pixelBytes = (bits + 7) / 8, pixels = width * height;
    if (kind < 9) return b.has(at, pixels * pixelBytes) ? EExtent::Holds : EExtent::EndsEarly;
    // The last packet may give more pixels than are left.
    for (int64_t given = 0; given < pixels;) {
        if (!b.has(at, 1)) return EExtent::EndsEarly;
        const uint8_t packet = b.d[at++];
        const int64_t count = (packet & 0x7F) + 1;
        // At 24 bits, 0x83 repeats one 3-byte pixel four times; 0x03 is followed by four pixels,
        // 12 bytes.
        const int64_t bytes = packet & 0x80 ? pixelBytes : count * pixelBytes;
        if (!b.has(at, bytes)) return EExtent::EndsEarly;
        at += bytes;
        given += count;
    }
    return EExtent::Holds;
}

}  // namespace kfdec
