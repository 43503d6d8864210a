// Opening a picture file with FreeImage, with two flaws of its TIFF reader
// kept out of reach.
//
// The library reads a TIFF file's IPTC block (tag 33723) as a count of
// 32-bit words, while the TIFF library it sits on hands the block out as a
// count of bytes: the reader then copies up to four times the block's size
// from a buffer of the block's size. Every TIFF with captions or keywords
// from another program would make it read past the end of that buffer. The
// block is therefore hidden from the reader: the entry's type is shown to it
// as one it ignores, while the file itself is not touched.
//
// The reader also takes the address of the colour profile (tag 34675) from
// the first directory, then reads the EXIF and GPS directories, which
// frees that directory's fields, and copies the profile from the freed
// address afterwards: every TIFF with a profile and an EXIF or GPS
// directory (what cameras and raw converters write) made it read freed
// memory, and a profile large enough to be given back to the system would
// crash the load. The program never uses the reader's copy of the profile
// (it carries the one in the file, read by the metadata library), so that
// entry is hidden the same way.
#pragma once

#include <FreeImage.h>

#include <cstdio>

namespace kf::core {

// FreeImage_Load with the IPTC and colour profile entries of a TIFF file's
// first directory and its sub-images hidden; any other format is loaded as
// FreeImage_Load does. `path` is the file name's bytes as the file system
// holds them; anything but a regular file there (a pipe, a device) loads
// nothing, without blocking.
FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT fif, const char* path, int flags);

// The file at `path` as a stream for reading, only when it is a regular
// file: opened without blocking and checked on the open descriptor, so a
// pipe put in the picture's place after any check cannot hold the read.
// *size, when given, is the file's size then. Null for anything else.
std::FILE* OpenRegularStream(const char* path, long long* size = nullptr);

}  // namespace kf::core
