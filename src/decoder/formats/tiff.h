// TIFF and the files built like it (DNG, camera RAW files): the walks of
// their directories, strips and tiles, what the decoder reads of their first
// directory itself, and the file as the image library's reader is shown it.
//
// The reader takes a file's IPTC block (tag 33723) as a count of 32-bit
// words, while the TIFF library it sits on hands the block out as a count
// of bytes: the reader then copies up to four times the block's size from a
// buffer of the block's size. Every TIFF with captions or keywords from
// another program would make it read past the end of that buffer. The
// reader also takes the address of the colour profile (tag 34675) from the
// first directory, then reads the EXIF and GPS directories, which frees
// that directory's fields, and copies the profile from the freed address
// afterwards. Both entries (in the first directory and in the sub-images it
// lists) are therefore hidden from the reader: their type field reads as 0,
// a type the TIFF library drops with a warning. The file's metadata and
// profile are read apart, by Exiv2 and Little CMS (decoder/metadata_read.h).
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/formats/bytes.h"

namespace kfdec {

// A classic TIFF structure whose first directory, which holds the picture's
// size, lies wholly or partly beyond the file's end: a file cut short, since
// writers often put the directory behind the picture data.
bool DirectoryLiesBeyondTheEnd(const SBytes& b);

// The first directory's strips or tiles lie in the file, its compression is
// one the TIFF library decodes, and it says how its samples give colours.
// A file that is no classic TIFF (BigTIFF, the camera makers' variants)
// holds: the decoder decides.
EExtent TiffStructure(const SBytes& b);

// The strips or tiles of the first directory hold the picture of `pixels`
// pixels: in full when uncompressed, within the compression's bound
// otherwise.
EExtent TiffExtent(const SBytes& b, int64_t pixels);

// A DNG file: the main directory and the sub-images it lists (the raw data,
// the previews) each have their data in the file. Any other camera RAW file
// holds.
EExtent RawStructure(const SBytes& b);

// The DNG structure, and at least a bit or two of the file per pixel.
EExtent RawExtent(const SBytes& b, int64_t pixels);

// A classic TIFF file whose first directory carries the DNG version tag.
bool CarriesDngVersion(const SFileBytes& file);

// The Orientation tag (274) of a classic TIFF file's first directory, the
// page FreeImage decodes; 0 when absent or unreadable. FreeImage keeps the
// TIFF tags it interprets itself out of the bitmap's metadata.
int TiffOrientation(const SFileBytes& file);

// Whether a classic TIFF file's first directory says how its samples give
// colours, with at least as many samples a pixel as its colour model has
// channels (RGB, YCbCr and the Lab models three). The TIFF reader takes the
// tiles of a file with fewer for a picture of fewer bytes a pixel than they
// hold and writes their rows past its bitmap's end.
bool ColourSamplesHold(const SFileBytes& file);

// The TIFF entries hidden from the reader: offsets of their type fields.
std::vector<uint64_t> HiddenTiffTypeFields(const SFileBytes& file);

// The file with those entries hidden; unusable when its colour samples do
// not hold.
void ShapeTiffStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
