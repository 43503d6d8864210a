// BMP: the walk of its headers, palette and rows (run-length codes walked
// as the decoder reads them), and the file as its reader takes it.
//
// The reader, as the distribution has patched it against writes beyond the
// picture, refuses two kinds of whole files without a word:
// - RLE8 pictures whose last row ends with an end-of-row code and then the
//   end-of-picture code, as most writers end them: it stops once its rows
//   are done and never reads the end code. Reading that last end-of-row
//   code as the end of the picture gives it the same pixels and the end it
//   looks for.
// - Pictures with a header of version 2 to 5 (52 to 124 bytes; ImageMagick
//   and others write version 5): it takes only the 40-byte header of
//   version 3. The same picture behind that header (and the colour masks a
//   bit-field picture needs right behind it) reads as the file does.
#pragma once

#include <cstdint>
#include <string>

#include "decoder/formats/bytes.h"

namespace kfdec {

// The rows of a picture of `pixels` pixels: uncompressed, every row in full;
// run-length coded, codes that reach the last row; a palette and an offset
// to the rows that the reader takes as the file means them.
EExtent BmpExtent(const SBytes& b, int64_t pixels);

// The offset of the second byte of the code that ends the last row of an
// RLE8 BMP picture ("0 0", to be read as "0 1", the end of the picture) in
// the file's `size` bytes at `data`; -1 when the file is no RLE8 BMP or its
// codes do not reach the last row.
int64_t Rle8LastRowEnd(const uint8_t* data, uint64_t size);

// A BMP file with a header of version 2 to 5 given the version 3 header:
// `head` (the file header, the 40-byte header, and the colour masks of a
// bit-field picture) is read first, then the file from `from` on (the
// palette or the pixels), the offsets moved along; for an offset of the
// pixels inside the header (damaged) the palette is part of `head` and the
// file is read from that offset on. False for any other file.
struct SBmpHead {
    std::string head;
    uint64_t from = 0;
};
bool Version3Head(const uint8_t* data, uint64_t size, SBmpHead* out);

// The file as the reader takes it: a newer header as version 3, an RLE8
// picture's last end-of-row code as the end of the picture.
void ShapeBmpStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
