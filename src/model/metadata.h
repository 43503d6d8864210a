// Metadata of an image file read through FreeImage's metadata API: camera,
// ISO, resolution, GPS position, capture time and the tables the EXIF dock
// shows.
#pragma once

#include <FreeImage.h>
#include <QMap>
#include <QString>
#include <QtGlobal>

// Metadata record of one exposure: per FreeImage metadata model (0 comments,
// 1 main, 2 advanced, 3 GPS, 4 maker note, 5 interoperability, 6 IPTC,
// 8 GeoTIFF) the group title and an HTML table of its tags. A model without
// tags has no entry.
struct SExifRecord {
    QMap<int, QString> titles;
    QMap<int, QString> tables;
    bool read = false;
};

struct SImageMetadata {
    QString make;
    QString model;
    int iso = -1;             // -1: the file gives no ISO speed
    int resolutionDpi = 300;  // 300 when the file has no resolution
    QString gpsLatitude;      // "%.8f" decimal degrees or empty
    QString gpsLongitude;
    qint64 captureTime = -1;  // seconds since 1980-01-01, -1 when invalid
};

namespace kfmeta {

// Reads all fields above from the bitmap's metadata (any pointer may be null).
SImageMetadata ReadMetadata(FIBITMAP* bmp);

// "YYYY:MM:DD HH:MM:SS" -> seconds since 1980-01-01 00:00:00; -1 unless the
// text is a valid date and time of the years 1980 to 2054.
qint64 ParseCaptureTime(const QString& exifDateTime);

// Decimal degrees from the three rationals degrees, minutes, seconds and the
// reference letter ("S" and "W" negative); empty when the tags are missing.
QString GpsCoordinate(FIBITMAP* bmp, const char* valueKey, const char* refKey);

// The record of the EXIF dock built from the bitmap's metadata; tag keys,
// values and descriptions are HTML-escaped.
SExifRecord BuildExifRecord(FIBITMAP* bmp, const QString& make);

// Whether the loader reads metadata from files of this type.
bool TypeHasMetadata(FREE_IMAGE_FORMAT fif);

// Text of a tag of the given model, empty when absent.
QString TagText(FIBITMAP* bmp, FREE_IMAGE_MDMODEL model, const char* key);

}  // namespace kfmeta
