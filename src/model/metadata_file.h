// The metadata library's own view of a file, for code that copies metadata
// from one file into another (the image writer).
#pragma once

#include <exiv2/exiv2.hpp>

#include <QString>

namespace kfmeta {

// The file opened and its metadata read; null when the library does not
// know the format, cannot read it or the file is no regular file (a pipe
// would block it). Never throws.
Exiv2::Image::AutoPtr OpenMetadata(const QString& path);

}  // namespace kfmeta
