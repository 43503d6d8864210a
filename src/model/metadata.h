// Metadata of an image file read with Exiv2 from the file itself (JPEG,
// TIFF, PNG, WebP, JPEG 2000 and the camera RAW formats): camera, lens,
// exposure, resolution, GPS position, capture time and the tables the EXIF
// dock shows. The decoder's own metadata is never used: it loses PNG and
// IPTC fields and hands out damaged colour profiles for some TIFF files.
#pragma once

#include <QMap>
#include <QString>
#include <QtGlobal>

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

// Makes the metadata library safe for use from several threads; every
// function here calls it, callers that use the library directly too.
void InitMetadataLibrary();

// All fields above from the file at path (a regular file). The resolution
// comes from the TIFF resolution tags (which are the EXIF ones in a TIFF
// file), else the EXIF block, else a JPEG's JFIF header or a PNG's pHYs
// chunk; the capture time
// from DateTime, else DateTimeOriginal. Files the library cannot read give
// the defaults.
SImageMetadata ReadFileMetadata(const QString& path);

// "YYYY:MM:DD HH:MM:SS" -> seconds since 1980-01-01 00:00:00; -1 unless the
// text is a valid date and time of the years 1980 to 2054.
qint64 ParseCaptureTime(const QString& exifDateTime);

// The record of the EXIF dock built from the file's metadata; tag keys,
// values and descriptions are HTML-escaped.
SExifRecord ReadExifRecord(const QString& path, const QString& make);

}  // namespace kfmeta
