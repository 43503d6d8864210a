// Written files' metadata as a reader independent of the program reads it:
// exiftool, run once over a list of files.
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

}  // namespace kftest
