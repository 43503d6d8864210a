// Opening a picture file with FreeImage, with one flaw of its TIFF reader
// kept out of reach.
//
// The library reads a TIFF file's IPTC block (tag 33723) as a count of
// 32-bit words, while the TIFF library it sits on hands the block out as a
// count of bytes: the reader then copies up to four times the block's size
// from a buffer of the block's size. Every TIFF with captions or keywords
// from another program would make it read past the end of that buffer. The
// block is therefore hidden from the reader: the entry's type is shown to it
// as one it ignores, while the file itself is not touched.
#pragma once

#include <FreeImage.h>

namespace kf::core {

// FreeImage_Load with the IPTC entries of a TIFF file's first directory
// and its sub-images hidden; any other format is loaded as FreeImage_Load does. `path` is the
// file name's bytes as the file system holds them.
FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT fif, const char* path, int flags);

}  // namespace kf::core
