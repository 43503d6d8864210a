// Development of camera RAW files. FreeImage's RAW decoder balances every
// photo by its average colour (automatic white balance) and hands over
// linear light; the program's pictures are sRGB-encoded as every other
// image file brings them. So the RAW data are developed here, through the
// same LibRaw that FreeImage embeds: the camera's own white balance (as
// shot) and colour matrix, demosaicked, in the colour space and tone curve
// the options ask for (sRGB primaries with the sRGB transfer curve unless
// asked otherwise), 16 bits per channel, no automatic brightening, upright
// by the file's orientation.
// LibRaw's and FreeImage's headers declare the same integer names
// differently, so this header includes neither and its source is compiled
// on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "decoder/decode_protocol.h"

namespace kfdec {

// Where a developed picture goes, told its size (upright, as DevelopRaw
// gives it): the first byte of its top row, and in *step the bytes from
// one row's start to the next one's below (negative for rows stored bottom
// row first, as FreeImage stores them); null when there is no room for it.
// The rows hold RGB samples, 16 bits each in the machine's order.
using RawRows = std::function<uint8_t*(int width, int height, std::ptrdiff_t* step)>;

// What a development came to (its picture went to the rows).
struct SDevelopedRaw {
    bool developed = false;
    int width = 0;
    int height = 0;
    std::string make, model;
    std::string library;  // "LibRaw <version>"
    int64_t milliseconds = 0;
    std::string failure;  // why nothing was developed
};

// Develops the file held in memory into the rows `rows` gives; false (with
// the reason in `failure`) when LibRaw cannot read it or the rows are not
// given, and, without LibRaw seeing them, for options RawOptionsValid
// refuses. LibRaw's own blocks are this process's (LargeBlocksShared off
// while it works): none of them is handed over.
bool DevelopRaw(const uint8_t* data, size_t size, const SRawOptions& options, const RawRows& rows,
                SDevelopedRaw* out);

// The size of the developed picture (upright, as DevelopRaw gives it) from
// the file's header alone; false when LibRaw cannot read the header.
bool RawPictureSize(const uint8_t* data, size_t size, uint64_t* width, uint64_t* height);

// The camera's embedded preview: a JPEG's bytes (jpeg true) or 8-bit RGB
// rows, with the turn that makes the developed picture upright (LibRaw's
// flip: 0 none, 3 half a turn, 5 a quarter counter-clockwise, 6 a quarter
// clockwise) and the developed picture's upright size.
struct SRawThumbnail {
    bool jpeg = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    int width = 0, height = 0;  // of RGB rows
    int flip = 0;
    int uprightWidth = 0, uprightHeight = 0;
    void* image = nullptr;
    SRawThumbnail() = default;
    SRawThumbnail(const SRawThumbnail&) = delete;
    SRawThumbnail& operator=(const SRawThumbnail&) = delete;
    ~SRawThumbnail();
};
bool RawThumbnail(const uint8_t* data, size_t size, SRawThumbnail* out);

}  // namespace kfdec
