// The colour meaning of the floating-point outputs. OpenEXR and Radiance
// HDR files hold no ICC profile; their linear RGB values are read as
// Rec. 709 / sRGB primaries unless the header names others. For a source
// photo with an RGB matrix-shaper profile (Adobe RGB, ProPhoto, ...) the
// profile's primaries and white point are written into the header: the
// OpenEXR attribute "chromaticities", the Radiance line "PRIMARIES=".
// Without a profile nothing is written: the untagged pixels are sRGB, which
// is what readers assume.
//
// The encoded file is not copied: a patch names the bytes that replace the
// file's beginning (header, and for OpenEXR the offset table, whose file
// offsets all move by the inserted size); the pixel data after it is
// written unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace kf::files {

// CIE 1931 xy of the red, green and blue primaries and the white point.
struct SPrimaries {
    double rx = 0, ry = 0, gx = 0, gy = 0, bx = 0, by = 0, wx = 0, wy = 0;
};

// The primaries of an RGB matrix-shaper profile, its colorants taken back
// from the D50 connection space to the profile's own white (with the
// profile's chromatic adaptation matrix, else by Bradford from its media
// white point). Nothing, with *why saying so, for another kind of profile.
std::optional<SPrimaries> PrimariesOfProfile(const QByteArray& icc, QString* why = nullptr);

// The primaries of a source photo's colour profile (the one its load read,
// kfmeta::SPhotoMetadata::icc) when it can be carried; nothing when it is
// empty or its primaries cannot be told (one log line naming `source` then).
std::optional<SPrimaries> PrimariesOfSource(const QByteArray& icc, const QString& source);

// The first `replaced` bytes of the file are to be written as `head`.
struct SHeaderPatch {
    QByteArray head;
    qsizetype replaced = 0;
};

// The patch giving a single-part scan-line OpenEXR file the chromaticities
// attribute (replacing one that is there). Nothing, with *why, for another
// layout or a header that does not parse.
std::optional<SHeaderPatch> ExrChromaticitiesPatch(const QByteArray& exr, const SPrimaries& p, QString* why = nullptr);

// The patch giving a Radiance HDR file the PRIMARIES= line (replacing one
// that is there). Nothing, with *why, when the header does not parse.
std::optional<SHeaderPatch> HdrPrimariesPatch(const QByteArray& hdr, const SPrimaries& p, QString* why = nullptr);

}  // namespace kf::files
