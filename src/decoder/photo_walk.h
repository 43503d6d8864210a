// Looking at a photo file before its pixels are decoded, in the decoder
// process, over the bytes it was handed: the file's structure (each
// format's walk, formats/), the picture's size from its header, and whether
// the file can hold that picture.
//
// A header is a few bytes; the picture behind it may be missing, cut short
// or far smaller than the header says, and a decoder then allocates the
// claimed picture and fills what it cannot read with black (a blank giant
// from a file of 70 bytes), or fails only after it has spent seconds and
// gigabytes. And a decoding library trusts the lengths and offsets it
// meets (a PNG text chunk claiming 2 GB is read into memory before the
// picture's size is known). So before any library reads the header, the
// file's structure is walked: every length and offset the walk meets (PNG
// chunks, JPEG segments and the scans' coverage of the picture, TIFF
// directories and strips, OpenEXR offset tables, Photoshop sections, WebP
// chunks, Targa and GIF data) lies inside the file. Then the header's size,
// and the picture's extent: uncompressed pictures (BMP, TIFF, PNM, PFM,
// Targa, Photoshop, SGI, PCX) must have every byte of their rows in the
// file; compressed ones must have their data in the file and at least as
// many bytes as the strongest compression of the plainest picture needs for
// the claimed size, in the formats that have such a bound. Whatever follows
// the picture's data, and a missing end marker, do not count: other readers
// open such files whole.
#pragma once

#include <FreeImage.h>

#include <cstdint>
#include <string>

#include "decoder/decode_protocol.h"
#include "decoder/formats/bytes.h"

namespace kfdec {

struct SWalkResult {
    EVerdict verdict = EVerdict::Holds;
    // The header's picture size (the decoded size; for a camera RAW file
    // the developed one), when the look got as far as the header.
    bool sized = false;
    uint64_t width = 0, height = 0;
    // What the picture decoded as a photo will most likely be (ReadHeader;
    // imageType 0 when the header does not tell).
    SPicture photo;
    // Why the verdict is what it is, for the program's log.
    std::string reason;
};

// The look at a file of `type` (the type IdentifyType gave): the structure
// first, then the header's size, then the extent. A file of a format
// without a walk of its own is held to MaxPixelsPerFileByte.
SWalkResult WalkPhoto(FREE_IMAGE_FORMAT type, const SFileBytes& file);

}  // namespace kfdec
