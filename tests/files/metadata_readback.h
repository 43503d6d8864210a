// Written files' metadata as readers independent of the program read them:
// exiftool, run once over a list of files, and for PNG files ImageMagick and
// libvips, whose PNG readers are libpng's (what most programs read PNG files
// with).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QVector>

namespace kftest {

// Per file path its tags as "Group:Tag" -> value (numbers as numbers,
// binary values as "base64:..."), every group, the colour profile included.
QMap<QString, QJsonObject> ReadMetadataBack(const QStringList& files);

// The colour profile's bytes; empty when the file has none.
QByteArray ProfileOf(const QJsonObject& tags);

// The horizontal resolution of every header that states one (JFIF, TIFF/EXIF
// main IFD, PNG pHYs), in dots per inch.
QVector<double> ResolutionsOf(const QJsonObject& tags);

// A PNG file as ImageMagick and libvips read it: their reports (warnings
// included) and the colour profile ImageMagick takes from the file.
struct SLibpngReading {
    bool ran = false;
    QString imageMagick;  // `identify -verbose`, standard output and errors
    QString vips;         // `vipsheader -a`, standard output and errors
    QByteArray profile;   // `convert file icc:-`; empty when it finds none
};
SLibpngReading ReadPngWithLibpng(const QString& file);

}  // namespace kftest
