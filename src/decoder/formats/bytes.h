// What every format's module works on: the photo file's bytes, the verdict
// of a walk of its structure, and the bounds of the codings a walk holds a
// file to.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kfdec {

// The photo file's bytes (the descriptor the program handed over, mapped).
struct SFileBytes {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

// The file's bytes as a walk reads them: every read is checked against the
// end first (has()).
struct SBytes {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    SBytes() = default;
    SBytes(const uint8_t* data, int64_t size) : d(data), n(size) {}
    explicit SBytes(const SFileBytes& file) : d(file.data), n(int64_t(file.size)) {}
    bool has(int64_t at, int64_t length) const { return at >= 0 && length >= 0 && at <= n && length <= n - at; }
    uint32_t be16(int64_t at) const { return uint32_t(d[at]) << 8 | d[at + 1]; }
    uint32_t be32(int64_t at) const { return be16(at) << 16 | be16(at + 2); }
    uint32_t le16(int64_t at) const { return uint32_t(d[at + 1]) << 8 | d[at]; }
    uint32_t le32(int64_t at) const { return le16(at + 2) << 16 | le16(at); }
    // The first `bytes` bytes (all of a shorter file).
    SBytes head(int64_t bytes) const { return SBytes(d, n < bytes ? n : bytes); }
};

// What a walk of a file's structure finds.
enum class EExtent {
    Holds,        // the data is there, as far as can be told without decoding
    TooFewBytes,  // no compression gets the claimed picture into these bytes
    EndsEarly,    // the file ends (or its data points) before the picture's end
    Broken,       // the structure does not add up (a field no writer sets, a
                  // length that does not fit what it counts, a code a
                  // decoder cannot take): the picture cannot be read right
    Foreign,      // the bytes are not of this format at all (a file merely named so)
};

// Beyond any side a picture file can have (the walks' sums stay far from
// overflowing with it).
constexpr int64_t kLargestSide = int64_t(1) << 24;

// Most bytes of uncompressed samples one byte of a compressed stream can
// give: deflate's longest match (258 bytes) in a code of two bits is at most
// 1032, LZW with 12-bit codes about 1400 (both rounded up), a PackBits run
// 128 in two bytes.
constexpr int64_t kDeflateRatio = 1100;
constexpr int64_t kLzwRatio = 1500;
constexpr int64_t kPackBitsRatio = 64;
// JPEG's Huffman coding needs at least one bit for every 8 x 8 block of its
// full-resolution component (the DC code of the first scan): 512 pixels a
// byte at most.
constexpr int64_t kJpegPixelsPerByte = 512;

// Whether `bytes` can hold `pixels` at most `pixelsPerByte` pixels a byte
// (0: no bound).
inline EExtent ByRatio(int64_t pixels, int64_t bytes, int64_t pixelsPerByte) {
    if (pixelsPerByte <= 0) return EExtent::Holds;
    return pixels / pixelsPerByte > bytes ? EExtent::TooFewBytes : EExtent::Holds;
}

// Most pixels a file of this format can claim per byte of its own: what its
// strongest compression can give for the plainest picture, with room to
// spare. 0 where no bound holds (a valid file of such a format may claim
// any size in a few bytes). A file claiming more is refused as damaged; the
// formats whose structure is walked are held to finer bounds there.
int64_t MaxPixelsPerFileByte(FREE_IMAGE_FORMAT type);

// How a format's reader is shown the file (CPhotoStream): the file's bytes
// from `from` up to `size`, `head` in place of the bytes before `from`, the
// end marker `end` behind them; two-byte fields at the offsets `masked`
// read as 0, the byte at `endOfPicture` (as the reader sees the file) as 1.
// Each format's module fills in what its reader needs (nothing: the file as
// it is).
struct SStreamShape {
    uint64_t size = 0;
    std::string head;
    uint64_t from = 0;
    const uint8_t* end = nullptr;
    uint64_t endBytes = 0;
    int64_t endOfPicture = -1;
    std::vector<uint64_t> masked;
    // The largest sample value of a PGM or PPM file whose header the reader
    // is shown giving the full value: its samples are the caller's to scale.
    uint32_t storedMaxValue = 0;
    // False when the file cannot be shown as the format needs.
    bool usable = true;
};

// The text of a decimal integer, as Qt's toLongLong reads it: an optional
// sign and digits, white space around them, nothing else; false when it is
// not one or does not fit.
bool ParseDecimal(const std::string& text, int64_t* value);

// The words of a line, split at runs of white space (space, tab, line
// feed, carriage return, vertical tab, form feed), none empty.
std::vector<std::string> Words(const std::string& line);

}  // namespace kfdec
