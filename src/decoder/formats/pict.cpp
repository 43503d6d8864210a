#include "decoder/formats/pict.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kfdec {

namespace {

bool pictRectangle(const SBytes& b, int64_t at, int64_t* width, int64_t* height) {
    const uint32_t top = b.be16(at), left = b.be16(at + 2), bottom = b.be16(at + 4), right = b.be16(at + 6);
    if (((top | left | bottom | right) & 0x8000) != 0 || bottom <= top || right <= left) return false;
    if (width) *width = int64_t(right) - left;
    if (height) *height = int64_t(bottom) - top;
    return true;
}

// The bytes a packed row's codes give: literal runs of (code + 1) units,
// repeats of (257 - code); 128 gives nothing. Units are one byte, or two
// for 16-bit pixels. Sets *exact when the codes end with the row's count,
// and *reached to the bytes of codes after which they have given exactly
// `row` bytes (-1 when they never do).
int64_t pictRowBytes(const SBytes& b, int64_t at, int64_t count, int64_t unit, int64_t row, bool* exact,
                     int64_t* reached) {
    const int64_t begin = at, end = at + count;
    int64_t given = 0;
    *reached = -1;
    while (at < end) {
        const int code = b.d[at++];
        if (code < 128) {
            given += (code + 1) * unit;
            at += (code + 1) * unit;
        } else if (code > 128) {
            given += (257 - code) * unit;
            at += unit;
        }
        if (given == row && *reached < 0 && at <= end) *reached = at - begin;
    }
    *exact = at == end;
    return given;
}

// The bounds of a pixel map with a bottom or right side of 0: the frame's
// size (as other readers take it, whatever the other side says), when the
// rows turn out to be coded for it.
bool pictBoundsByFrame(const SBytes& b, int64_t at, int64_t frameWidth, int64_t frameHeight, int64_t* width,
                       int64_t* height) {
    const uint32_t top = b.be16(at), left = b.be16(at + 2), bottom = b.be16(at + 4), right = b.be16(at + 6);
    if (((top | left | bottom | right) & 0x8000) != 0 || (bottom != 0 && right != 0)) return false;
    if (top + frameHeight > 0x7FFF || left + frameWidth > 0x7FFF) return false;
    *width = frameWidth;
    *height = frameHeight;
    return true;
}

// What the image library is to be shown other than the file has it: runs
// of bytes replaced by one value.
struct SPictMends {
    struct SRun {
        int64_t at, length;
        uint8_t value;
    };
    std::vector<SRun> runs;
    void put(int64_t at, uint8_t value, int64_t length = 1) { runs.push_back({at, length, value}); }
    void put16(int64_t at, uint32_t value) { put(at, uint8_t(value >> 8)), put(at + 1, uint8_t(value)); }
};

// A packed indexed row (its codes ending with its count) as one that gives
// its first `keep` bytes and nothing more: the code that crosses them
// shortened, every byte behind it a code that gives nothing (128), so the
// row still ends with its count.
void pictTrimRow(const SBytes& b, int64_t at, int64_t count, int64_t keep, SPictMends* mends) {
    const int64_t end = at + count;
    int64_t given = 0;
    while (at < end) {
        const int code = b.d[at];
        const int64_t gives = code < 128 ? code + 1 : code > 128 ? 257 - code : 0;
        if (given + gives > keep) {
            const int64_t rest = keep - given;
            int64_t from = at;  // where the codes that give nothing begin
            if (rest > 0 && code < 128) {
                mends->put(at, uint8_t(rest - 1));  // the literal's first bytes
                from = at + 1 + rest;
            } else if (rest > 1) {
                mends->put(at, uint8_t(257 - rest));  // a shorter repeat
                from = at + 2;
            } else if (rest == 1) {
                mends->put(at, 0);  // a repeat of one: a literal of its value
                from = at + 2;
            }
            if (from < end) mends->put(from, 128, end - from);
            return;
        }
        given += gives;
        at += code < 128 ? 1 + gives : code > 128 ? 2 : 1;
    }
}

EExtent pictWalk(const SBytes& b, SPictMends* mends) {
    if (!b.has(0, 526)) return EExtent::EndsEarly;
    // Version 1 (a byte opcode 0x11 0x01), or no version opcode at all.
    if (b.be16(522) != 0x0011 || b.be16(524) != 0x02FF) return EExtent::Holds;
    int64_t frameWidth = 0, frameHeight = 0;
    if (!pictRectangle(b, 514, &frameWidth, &frameHeight)) return EExtent::Broken;
    // A side of 16384 points (nearly six metres at 72 to the inch) is one
    // no writer gives; the picture's pixel map is far smaller (other readers
    // refuse such a frame).
    if (frameWidth > 16384 || frameHeight > 16384) return EExtent::Broken;
    int64_t at = 526;
    uint32_t op = 0;
    for (;;) {
        if (!b.has(at, 2)) return EExtent::EndsEarly;
        op = b.be16(at);
        at += 2;
        if (op >= 0x98 && op <= 0x9B) break;
        int64_t length = -1;
        switch (op) {
            case 0x0000: case 0x001E: length = 0; break;  // no operation, default highlight
            case 0x0004: length = 1; break;  // text face
            case 0x0003: case 0x0005: case 0x0008: case 0x000D: case 0x0011: case 0x0015: case 0x0016: case 0x00A0:
                length = 2;
                break;
            case 0x0006: case 0x0007: case 0x000B: case 0x000C: case 0x000E: case 0x000F: length = 4; break;
            case 0x001A: case 0x001B: case 0x001D: case 0x001F: length = 6; break;  // colours
            case 0x0002: case 0x0009: case 0x000A: case 0x0010: length = 8; break;  // patterns, text ratio
            case 0x0C00: length = 24; break;  // the version 2 header
            case 0x0001:  // the clip region, its size word counted in it
                if (!b.has(at, 2)) return EExtent::EndsEarly;
                length = b.be16(at);
                if (length < 10) return EExtent::Holds;
                break;
            case 0x00A1:  // a long comment: its kind, its size and its data
                if (!b.has(at, 4)) return EExtent::EndsEarly;
                length = 4 + int64_t(b.be16(at + 2));
                break;
            default:
                // Reserved opcodes, skipped by their size as the image
                // library skips them (which takes those from 8100 on, a
                // decimal number, as ones with a long size): the pixel map
                // behind them is the one it decodes, and its rows are to be
                // walked all the same.
                if (op >= 0x00A2 && op <= 0x00AF) {
                    if (!b.has(at, 2)) return EExtent::EndsEarly;
                    length = 2 + int64_t(b.be16(at));
                } else if ((op >= 0x00B0 && op <= 0x00CF) || (op >= 0x8000 && op <= 0x80FF)) {
                    length = 0;
                } else if (op != 0x00FF && op != 0xFFFF && op != 0x8200 &&
                           ((op >= 0x00D0 && op <= 0x00FE) || op >= 8100)) {
                    if (!b.has(at, 4)) return EExtent::EndsEarly;
                    length = 4 + int64_t(b.be32(at));
                } else if (op >= 0x0100 && op <= 0x7FFF) {
                    length = (op >> 7) & 0xFF;
                } else {
                    return EExtent::Holds;  // the end of the picture, or an opcode left to the decoder
                }
                break;
        }
        at += (length + 1) & ~int64_t(1);  // opcode data is padded to words
    }
    const bool direct = op == 0x9A || op == 0x9B;
    if (direct) at += 4;  // the base address
    if (!b.has(at, 10)) return EExtent::EndsEarly;
    const uint32_t rowBytesField = b.be16(at);
    const int64_t boundsAt = at + 2;
    int64_t width = 0, height = 0;
    // Bounds with a bottom or right side of 0: other readers take the
    // frame's size, and the picture is whole when every row is coded for
    // it (checked with the rows below).
    bool byFrame = false;
    if (!pictRectangle(b, boundsAt, &width, &height)) {
        if (!pictBoundsByFrame(b, boundsAt, frameWidth, frameHeight, &width, &height)) return EExtent::Broken;
        byFrame = true;
        mends->put16(boundsAt + 4, b.be16(boundsAt) + uint32_t(height));
        mends->put16(boundsAt + 6, b.be16(boundsAt + 2) + uint32_t(width));
    }
    at += 10;
    int64_t pixelSize = 1, packType = 0, components = 1;
    if (direct || (rowBytesField & 0x8000) != 0) {
        if (!b.has(at, 36)) return EExtent::EndsEarly;
        packType = b.be16(at + 2);
        pixelSize = b.be16(at + 18);
        components = b.be16(at + 20);
        const int64_t componentSize = b.be16(at + 22);
        at += 36;
        if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8 && pixelSize != 16 &&
            pixelSize != 32)
            return EExtent::Broken;
        // A count of components no pixel has, or a size of none (0, or
        // negative as a signed field): other readers refuse such a map. A
        // size beyond the pixel's bits is read by none of them: every
        // reader takes the pixel's size alone, and gives the picture.
        if (components < 1 || components > 4 || componentSize < 1 || componentSize > 0x7FFF)
            return EExtent::Broken;
        // 32-bit pixels are stored as one plane per component: three or
        // four. Fewer cannot give a colour; and for four the rows must
        // hold four planes (checked with the rows below).
        if (direct && pixelSize == 32 && components < 3) return EExtent::Broken;
        if (!direct) {
            if (!b.has(at, 8)) return EExtent::EndsEarly;
            at += 8 + (int64_t(b.be16(at + 6)) + 1) * 8;  // the colour table
        }
    }
    // The source and destination rectangles, and the transfer mode: the
    // image library takes the pixel map whole whatever they say, other
    // readers as well unless a side is negative.
    if (!b.has(at, 18)) return EExtent::EndsEarly;
    for (int64_t side = 0; side < 8; ++side)
        if ((b.be16(at + 2 * side) & 0x8000) != 0) return EExtent::Broken;
    at += 18;
    if (op == 0x99 || op == 0x9B) {  // the mask region
        if (!b.has(at, 2)) return EExtent::EndsEarly;
        at += b.be16(at);
    }
    // Direct pixels unpacked, or three bytes of each, or fewer than 16
    // bits (no writer gives them): left to the decoder, but for bounds
    // taken from the frame, which such rows cannot confirm.
    if (direct && (packType == 1 || packType == 2 || pixelSize < 16))
        return byFrame ? EExtent::Broken : EExtent::Holds;
    // A row's unpacked bytes; the image library takes a row field of 0 for
    // four bytes a pixel, as other readers take the row's pixels.
    int64_t rowBytes = rowBytesField & 0x7FFF;
    const int64_t pixelBytes = direct ? pixelSize / 8 : 0, unit = pixelSize == 16 ? 2 : 1;
    const int64_t least = direct ? width * (pixelSize == 32 ? 3 : 2) : (width * pixelSize + 7) / 8;
    if (rowBytes == 0) rowBytes = direct ? width * pixelBytes : least;
    // An indexed row field shorter than the row's pixels: a width grown
    // by damage, or the field itself damaged. When every packed row gives
    // exactly the width's pixels it is the field (the readers then unpack
    // each row whole and give the picture). When every row gives exactly
    // the field's bytes, at least the frame's narrower width of 8-bit
    // pixels, it is the width: other readers unpack the rows by the field
    // and give the frame, the picture whole. Else refused.
    const bool rowFieldShort = !direct && rowBytes < least;
    const int64_t frameLeast = (frameWidth * pixelSize + 7) / 8;
    const int64_t framePitch = (frameWidth * pixelSize + 31) / 32 * 4;
    bool byWidth = rowFieldShort;
    bool toFrame = rowFieldShort && !byFrame && pixelSize == 8 && frameWidth < width && rowBytes >= frameLeast &&
                   rowBytes <= framePitch && b.be16(boundsAt + 2) == b.be16(516);
    // Bounds from the frame need a row field of the frame's width: indexed
    // rows that give a longer field would hold a wider picture.
    if (byFrame && (rowFieldShort || (!direct && rowBytes > (width * pixelSize + 31) / 32 * 4)))
        return EExtent::Broken;
    if (rowBytes < 8) {
        // Unpacked rows tell nothing of the width they were made for.
        if (rowFieldShort || byFrame) return EExtent::Broken;
        return b.has(at, rowBytes * height) ? EExtent::Holds : EExtent::EndsEarly;
    }
    const int64_t countBytes = rowBytes > 250 ? 2 : 1, pitch = (width * pixelSize + 31) / 32 * 4;
    // The bytes of a row's pixels, the least a fitting row gives.
    const int64_t pixels = direct && pixelSize == 32 ? (components == 4 ? 4 : 3) * width : least;
    int64_t inexact = 0;
    for (int64_t y = 0; y < height; ++y) {
        if (!b.has(at, countBytes)) return EExtent::EndsEarly;
        const int64_t count = countBytes == 2 ? b.be16(at) : b.d[at];
        at += countBytes;
        if (count == 0) return EExtent::Broken;
        if (!b.has(at, count)) return EExtent::EndsEarly;
        bool exact = false;
        int64_t reached = -1;
        const int64_t given = pictRowBytes(b, at, count, unit, pixels, &exact, &reached);
        const bool fits = direct ? (pixelSize == 32 ? given == 3 * width || given == 4 * width : given == 2 * width)
                                 : given == rowBytes || given == least || (rowFieldShort && given == frameLeast);
        // The last row's count grown past its codes (over the picture's
        // end opcode): the image library would unpack the bytes behind the
        // row as more of it, an indexed row's excess into the row above in
        // the bitmap. Where the codes first give the row's pixels is the
        // row's end, as other readers read it.
        if (y + 1 == height && !byFrame && !rowFieldShort && (!exact || !fits) && reached > 0 && reached < count) {
            if (countBytes == 2)
                mends->put16(at - countBytes, uint32_t(reached));
            else
                mends->put(at - countBytes, uint8_t(reached));
            at += count;
            continue;
        }
        // The image library reads a row's codes to their end, even past
        // its count: every later row would be read from the wrong place.
        if (!exact && y + 1 < height) return EExtent::Broken;
        // It unpacks a direct row into a buffer of the row bytes: more
        // would be written past it.
        if (direct && given > rowBytes) return EExtent::Broken;
        // An indexed one straight into the bitmap, its rows bottom first
        // (the first row last in memory): what a row gives beyond its line
        // would be written over the start of the row above it, for the
        // first row past the picture's memory. Other readers keep a row's
        // pixels and drop the rest; the library is shown the codes of 8-bit
        // pixels trimmed to them. (Rows of fewer bits it expands run by
        // run, and a literal run of some lengths has it read bytes beyond
        // the run: no trimming makes their codes end where the row does.)
        if (!direct && given > pitch) {
            if (!exact || pixelSize != 8) return EExtent::Broken;
            pictTrimRow(b, at, count, least, mends);
        }
        if (rowFieldShort) {
            if (given != least) byWidth = false;
            if (!exact || (given != rowBytes && given != frameLeast)) toFrame = false;
            if (!byWidth && !toFrame) return EExtent::Broken;
        }
        // Indexed rows give their row bytes or just their pixels' bytes;
        // 32-bit rows three or four bytes a pixel (with or without alpha),
        // four when the map says it has four components: rows of three
        // planes read as four give every reader a picture of shifted planes.
        if (direct && pixelSize == 32 && components == 4 && given == 3 * width) return EExtent::Broken;
        if (!fits) ++inexact;
        // Bounds taken from the frame hold only over rows coded for it.
        if (byFrame && (!exact || !fits)) return EExtent::Broken;
        at += count;
    }
    if (rowFieldShort && !byWidth) {
        mends->put16(boundsAt + 6, b.be16(boundsAt + 2) + uint32_t(frameWidth));
    }
    return inexact * 2 > height ? EExtent::Broken : EExtent::Holds;
}

}  // namespace

EExtent PictStructure(const SBytes& b) {
    SPictMends mends;
    return pictWalk(b, &mends);
}

void ShapePictStream(const SFileBytes& file, SStreamShape* shape) {
    const SBytes b(file);
    SPictMends mends;
    if (pictWalk(b, &mends) != EExtent::Holds || mends.runs.empty()) return;
    // The head up to the last byte replaced, mended; the rest as the file
    // has it.
    int64_t upto = 0;
    for (const auto& run : mends.runs) upto = std::max(upto, run.at + run.length);
    std::string head(reinterpret_cast<const char*>(file.data), size_t(upto));
    for (const auto& run : mends.runs)
        head.replace(size_t(run.at), size_t(run.length), size_t(run.length), char(run.value));
    shape->head = std::move(head);
    shape->from = uint64_t(upto);
}

bool PictPictureSize(const SBytes& b, int64_t* width, int64_t* height) {
    if (!b.has(0, 522)) return false;
    const int64_t top = int16_t(b.be16(514)), left = int16_t(b.be16(516));
    const int64_t bottom = int16_t(b.be16(518)), right = int16_t(b.be16(520));
    *width = right - left;
    *height = bottom - top;
    return true;
}

}  // namespace kfdec
