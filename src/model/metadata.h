// A photo's metadata: camera, lens, exposure, resolution, GPS position,
// capture time and the tables the EXIF dock shows, all from the block the
// decoder process read at load (model/photo_reader.h, decoder/metadata_read.h):
// what Exiv2 understood of the file's EXIF, IPTC, XMP, comment and colour
// profile, written by Exiv2 into an .exv block, the profile saved again by
// Little CMS. The photo keeps that block: what the program shows or writes
// of its metadata comes from it, never from the file read again (a file
// replaced after the load gives nothing of its own). The decoder's pixel
// readers' own metadata is never used: they lose PNG and IPTC fields and
// hand out damaged colour profiles for some TIFF files.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace kfload {
class CPhotoReader;
}

// Metadata record of one exposure: per group (0 comments, 1 main, 2
// advanced, 3 GPS, 4 maker note, 5 interoperability, 6 IPTC, 7 XMP) the
// group title and an HTML table of its tags. A group without tags has no
// entry.
struct SExifRecord {
    QMap<int, QString> titles;
    QMap<int, QString> tables;
    bool read = false;
};

struct SImageMetadata {
    QString make;
    QString model;
    QString lens;               // empty when the file names none
    int iso = -1;               // -1: the file gives no ISO speed
    double exposureTime = -1;   // seconds, -1 when absent
    double fNumber = -1;        // aperture as f-number, -1 when absent
    int orientation = 0;        // EXIF orientation 1..8 as stored, 0 when absent
    int resolutionDpi = 300;    // 300 when the file has no resolution
    QString gpsLatitude;        // "%.8f" decimal degrees or empty
    QString gpsLongitude;
    qint64 captureTime = -1;    // seconds since 1980-01-01, -1 when invalid
};

namespace kfmeta {

// What the decoder read of a photo file's metadata.
struct SPhotoMetadata {
    // The .exv block as the decoder's Exiv2 wrote it, the file's colour
    // profile inside as the file holds it (what outputs carry); empty when
    // the file held nothing it reads.
    QByteArray exv;
    // That colour profile as the decoder's Little CMS saved it again, every
    // tag written anew: the copy the program's own Little CMS reads (its
    // space, description, primaries, conversions); empty when none.
    QByteArray icc;
    // The file holds a colour profile Little CMS refuses: left out.
    bool profileRefused = false;
    // The parts the decoder read but could not write into the block
    // (kfdec::kMetadataExif ...): a save names them as left out.
    quint32 leftOut = 0;
    // A JPEG's JFIF or a PNG's pHYs density (dots per inch), 0 when none.
    double densityDpi = 0;
};
// Shared by the photo, its copies and the saves that carry it; never changed.
using PhotoMetadata = std::shared_ptr<const SPhotoMetadata>;

// Makes the metadata library safe for use from several threads; every
// function here calls it, callers that use the library directly too.
void InitMetadataLibrary();

// The metadata of the file the reader holds, from its decoder session
// (before the pixels are delivered). A decoder that ends while it reads
// them (a damaged container) is logged and replaced by a new session on the
// same open file, so that the pixels are still to be had; the photo then
// has no metadata (an empty one). Null only when the user's stop ended it.
PhotoMetadata TakePhotoMetadata(kfload::CPhotoReader& reader, int boundMs);

// The metadata of a file no load holds (a picture written by the program,
// one named to a writer without its load, a project's stored block), in a
// decoder session of its own; an empty one when there is none.
PhotoMetadata ReadPhotoMetadata(const QString& path);

// All fields above from the block. The resolution comes from the TIFF
// resolution tags (which are the EXIF ones in a TIFF file), else the EXIF
// block, else a JPEG's JFIF header or a PNG's pHYs chunk; the capture time
// from DateTime, else DateTimeOriginal. Null or an empty block gives the
// defaults.
SImageMetadata MetadataOf(const SPhotoMetadata* metadata);

// MetadataOf(ReadPhotoMetadata(path)).
SImageMetadata ReadFileMetadata(const QString& path);

// "YYYY:MM:DD HH:MM:SS" -> seconds since 1980-01-01 00:00:00; -1 unless the
// text is a valid date and time of the years 1980 to 2054.
qint64 ParseCaptureTime(const QString& exifDateTime);

// The record of the EXIF dock built from the block; tag keys, values and
// descriptions are HTML-escaped.
SExifRecord ExifRecordOf(const SPhotoMetadata* metadata, const QString& make);

}  // namespace kfmeta
