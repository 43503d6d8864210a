// The source picture's EXIF fields carried into written TIFF and JPEG files,
// whatever the source's format: the image library copies an EXIF block only
// from a JPEG source into a JPEG, and writes into a TIFF only the first
// IFD's fields it knows itself. Pixel-layout fields are never carried (the
// output has its own), the orientation is upright and the resolution is the
// output's own, so every header of one file says the same.
#pragma once

#include <FreeImage.h>

#include <QByteArray>
#include <QString>

namespace kf::files {

// "Exif\0\0" and a little-endian TIFF structure (IFD0 with the main fields,
// the Exif IFD and the GPS IFD) from the bitmap's parsed EXIF metadata, with
// Orientation 1 and the given resolution in dots per inch; empty when the
// bitmap has no EXIF field to carry. The GPS fields of a TIFF source, which
// the library does not read, come from its file at sourcePath.
QByteArray BuildExifBlock(FIBITMAP* source, double dpi, const QString& sourcePath = QString());

// Sets XResolution and YResolution (dpi / 1) and ResolutionUnit (inch) where
// an EXIF block holds them, leaving its layout as it is. False when the
// block is no EXIF block.
bool SetExifResolution(QByteArray& block, double dpi);

// The bitmap's IPTC fields (record 2) as an IPTC block, or empty. The
// library's TIFF writer stores only a quarter of such a block (it gives the
// size in 32-bit words where the TIFF library takes bytes): TIFF files get
// this block through AddExifToTiffFile instead.
QByteArray IptcBlockOf(FIBITMAP* bitmap);

// Adds to a written classic little-endian TIFF file the main EXIF fields of
// `source` (may be null) its first IFD lacks, the Exif and GPS IFDs and the
// IPTC block `iptc` when not empty (appended, with the first IFD rewritten
// behind them). True when the file was extended or had nothing to add. GPS
// fields as for BuildExifBlock.
bool AddExifToTiffFile(const QString& path, FIBITMAP* source, const QString& sourcePath = QString(),
                       const QByteArray& iptc = QByteArray());

}  // namespace kf::files
