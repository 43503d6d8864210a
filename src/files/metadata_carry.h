// The source picture's metadata carried into a written image: EXIF, IPTC,
// XMP and the colour profile, as the source's load read them (the decoder's
// block, model/metadata.h; the source file is not read again), written
// into the encoded output (TIFF of any depth, JPEG, PNG, JPEG 2000) with
// Exiv2, before the bytes reach the disk.
//
// What is carried and what is replaced: every EXIF field of the main,
// Exif, GPS, interoperability and maker-note groups except those that
// describe the source's stored pixels (sizes, strips, compression,
// thumbnails, raw-sensor data); Orientation becomes 1 (the written pixels
// are upright), the resolution and the pixel dimensions are the output's
// own, so every header of one file says the same. IPTC gets the program's
// own tags. The colour profile is carried byte for byte once Little CMS has
// opened it (in the decoder) and found it describes RGB (here, in the copy
// the decoder saved anew); a PNG output gets it in an iCCP
// chunk named after the profile, and its EXIF in an eXIf chunk. A block that
// cannot be written, and a profile that cannot be carried, is left out and
// named; the picture itself is always written.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/metadata.h"

namespace kf::files {

struct SCarryTarget {
    // The metadata carried (null: none), and the name of their file for
    // the log.
    kfmeta::PhotoMetadata source;
    QString sourceName;
    double dpi = 300;     // the output's resolution
    int width = 0;        // the output's pixel size
    int height = 0;
    bool programTags = true;
    // The colour profile of the written values when they are not in the
    // source's colour (a camera RAW file developed into Adobe RGB): written
    // instead of the source's. Empty: the source's profile is carried.
    QByteArray profile;
};

// Receives the finished file's bytes; false when they could not be stored.
using ByteSink = std::function<bool(const char* data, qint64 size)>;

// Hands `encoded` (a complete image file in memory) to sink with the
// source's metadata added. Blocks that could not be written are named in
// *leftOut ("EXIF", "IPTC", "XMP", "ICC"), and so is a source profile that
// is no carriable one (IsCarriableProfile, or one the decoder's Little CMS
// refused); the bytes then go out without them. Returns the sink's answer.
bool WriteWithMetadata(const QByteArray& encoded, const SCarryTarget& target, const ByteSink& sink,
                       QStringList* leftOut);

// The colour profile a file holds (an ICC block, or a camera RAW file's
// embedded one) as the file holds it, read by the decoder, for a file no
// load holds (one the program wrote); empty when it has none, the
// decoder's Little CMS refuses it or the file cannot be read.
QByteArray ReadSourceProfile(const QString& sourcePath);

// The name a PNG file's colour profile chunk gives the profile: its
// description as a PNG keyword (printable Latin-1, 1 to 79 bytes, no
// leading, trailing or doubled spaces), "ICC profile" when it has none.
QByteArray PngProfileName(const QByteArray& icc);

// Whether a colour profile may be carried into an RGB output: Little CMS
// opens it and its colour space is RGB. *why names the reason otherwise.
bool IsCarriableProfile(const QByteArray& icc, QString* why = nullptr);

}  // namespace kf::files
