// Whether an image file's bytes can hold the picture its header claims,
// looked at before anything is decoded.
//
// A header is a few bytes; the picture behind it may be missing, cut short
// or far smaller than the header says, and a decoder then allocates the
// claimed picture and fills what it cannot read with black (a blank giant
// from a file of 70 bytes), or fails only after it has spent seconds and
// gigabytes. Here the file's structure is walked without decoding pixels:
// uncompressed pictures (BMP, TIFF, PNM, PFM, Targa, Photoshop, SGI, PCX)
// must have every byte of their rows in the file; compressed ones must have
// their data in the file (PNG chunks up to the end chunk, JPEG scans that
// code every coefficient, TIFF and DNG strips and tiles, every OpenEXR
// chunk, Radiance scan lines, Targa and PCX runs, Photoshop and SGI row
// tables, PICT packed rows, WebP and GIF data; a Photo CD file names its
// image pack) and at least as many bytes as the strongest
// compression of the plainest picture needs for the claimed size, in the
// formats that have such a bound. Whatever follows the picture's data, and
// a missing end marker, do not count: other readers open such files whole.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <QtGlobal>

namespace kfload {

enum class EExtent {
    Holds,        // the data is there, as far as can be told without decoding
    TooFewBytes,  // no compression gets the claimed picture into these bytes
    EndsEarly,    // the file ends (or its data points) before the picture's end
    Broken,       // the structure does not add up (a field no writer sets, a
                  // length that does not fit what it counts, a code a
                  // decoder cannot take): the picture cannot be read right
    Foreign,      // the bytes are not of this format at all (a file merely named so)
};

// The file's own structure, walked before any library reads its header:
// every length and offset the walk meets (PNG chunks, JPEG segments and
// the scans' coverage of the picture, TIFF directories and strips, OpenEXR
// offset tables, Photoshop sections, WebP chunks, Targa and GIF data) lies
// inside the file. A decoder trusts such a field and allocates what it
// claims (a PNG text chunk claiming 2 GB is read into memory before the
// picture's size is known). Formats without a walk hold.
EExtent CheckFileStructure(const QString& path, FREE_IMAGE_FORMAT type);

// The verdict for the file at `path` of type `type` whose header claims
// width x height pixels (the decoded size; for a camera RAW file the
// developed one). Formats without a walk of their own are held to
// MaxPixelsPerFileByte.
EExtent CheckPictureExtent(const QString& path, FREE_IMAGE_FORMAT type, qint64 width, qint64 height);

// The size of a GIF file's first picture (its first image descriptor), the
// picture the decoder gives; the logical screen around it may be larger or
// smaller. False when the file holds no image descriptor.
bool GifPictureSize(const QString& path, qint64* width, qint64* height);

// A TIFF-structured file (TIFF, DNG and the camera RAW files built the
// same way) whose first directory, which holds the picture's size, lies
// wholly or partly beyond the file's end: a file cut short, since writers
// often put the directory behind the picture data.
bool DirectoryLiesBeyondTheEnd(const QString& path);

// Most bytes of uncompressed samples one byte of a compressed stream can
// give: deflate's longest match (258 bytes) in a code of two bits is at most
// 1032, LZW with 12-bit codes about 1400 (both rounded up), a PackBits run
// 128 in two bytes.
constexpr qint64 kDeflateRatio = 1100;
constexpr qint64 kLzwRatio = 1500;
constexpr qint64 kPackBitsRatio = 64;
// JPEG's Huffman coding needs at least one bit for every 8 x 8 block of its
// full-resolution component (the DC code of the first scan): 512 pixels a
// byte at most.
constexpr qint64 kJpegPixelsPerByte = 512;

}  // namespace kfload
