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

}  // namespace kfmodeltest
