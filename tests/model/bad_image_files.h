// A small generator of malformed image files for the bad-input tests: valid
// files cut at several points and with flipped header bytes, headers that
// claim absurd sizes, broken TIFF and DNG directories, OpenEXR files cut
// inside their header, and file-system oddities (a pipe, a folder, an
// unreadable file, a device, an empty name).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include <FreeImage.h>

namespace kfmodeltest {

struct SBadFile {
    QString name;        // what the case is
    QString path;        // where it was made
    bool mustRefuse;     // true: no decoder may turn it into a picture
};

// Writes every case into `folder` and returns them.
std::vector<SBadFile> MakeBadImageFiles(const QString& folder);

// Little-endian baseline TIFF of `bytes` bytes (16-bit RGB, one strip inside
// the file) whose header claims width x height.
QByteArray TiffClaiming(uint32_t width, uint32_t height, int bytes = 4096);
// The same with the DNG version tags and linear-raw photometric.
QByteArray DngClaiming(uint32_t width, uint32_t height, int bytes = 4096);
// A valid uncompressed 600 x 600 OpenEXR file (FreeImage's own writer).
QByteArray SmallExr();
// The bitmap encoded in the format, in memory (empty when FreeImage cannot);
// the bitmap stays the caller's.
QByteArray Encoded(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, int flags = 0);

// A photograph of python3-skimage's data folder ("astronaut.png", ...) as a
// 24-bit or float RGB bitmap, at w x h (its own size when 0); nullptr when
// it is missing. The caller unloads it.
FIBITMAP* Photograph(const char* name, FREE_IMAGE_TYPE type, int w = 0, int h = 0);
// A 24-bit bitmap's sample of channel c (0 red, 1 green, 2 blue) at x on
// the picture's row y counted from the top.
BYTE Sample(FIBITMAP* bmp, int x, int y, int c);
// A 24-bit SGI file of the 24-bit bitmap, uncompressed or run-length
// coded (literal runs of up to 127 bytes): the library writes none.
QByteArray SgiFile(FIBITMAP* bmp, bool rle);
// A 24-bit PCX file (three planes, run-length coded) of the 24-bit bitmap:
// the library writes none.
QByteArray PcxFile(FIBITMAP* bmp);
// The 8-bit palette picture as a run-length coded PCX of 256 colours: one
// plane of indices, the palette behind the rows after its byte 12.
QByteArray PcxPaletteFile(FIBITMAP* palettized);
// The CRC-32 of PNG chunks (and zlib).
uint32_t Crc32(const QByteArray& bytes);

// An uncompressed scan-line OpenEXR file of w x h with half R, G, B
// channels, every row a chunk of its own: whole (Distinct); with every
// entry of the offset table naming the first row's chunk, the only one
// stored (Repeated: a table that makes the decoder build the whole picture
// from a few bytes); or, written as ZIP coded (16 rows a chunk), with every
// chunk in its place and empty (Empty: a few kilobytes for any size, which
// the decoder gives as a blank picture).
enum class EExrChunks { Distinct, Repeated, Empty };
QByteArray ExrFile(int w, int h, EExrChunks chunks);

}  // namespace kfmodeltest
