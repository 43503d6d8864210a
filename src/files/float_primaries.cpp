/*
 * Reads the primaries and white point out of an ICC profile with Little CMS and builds replacement
 * file beginnings that state them in OpenEXR or Radiance headers. The profile side yields eight
 * chromaticity numbers; the patch side parses an encoded file in memory, checks its layout and
 * returns new leading bytes with the count of old bytes they replace. Nothing here modifies the
 * encoded file. Each refusal returns an empty optional, with a reason if the caller passed a place
 * for it.
 */
#include "files/float_primaries.h"

#include <lcms2.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/log.h"
#include "decoder/formats/exr.h"
#include "files/metadata_carry.h"

namespace kf::files {

namespace {

using Matrix3 = std::array<double, 9>;  // row-major

// Divides the transposed cofactors by the determinant; a, b and c are the first row's cofactors
// and so form the first column of the result. A determinant that is not finite or is nearly zero
// gives nothing instead of huge or infinite entries.
std::optional<Matrix3> inverted(const Matrix3& m) {
    const double a = m[4] * m[8] - m[5] * m[7];
    const double b = m[5] * m[6] - m[3] * m[8];
    const double c = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * a + m[1] * b + m[2] * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
    return Matrix3{a / det,
                   (m[2] * m[7] - m[1] * m[8]) / det,
                   (m[1] * m[5] - m[2] * m[4]) / det,
                   b / det,
                   (m[0] * m[8] - m[2] * m[6]) / det,
                   (m[2] * m[3] - m[0] * m[5]) / det,
                   c / det,
                   (m[1] * m[6] - m[0] * m[7]) / det,
                   (m[0] * m[4] - m[1] * m[3]) / det};
}

cmsCIEXYZ times(const Matrix3& m, const cmsCIEXYZ& v) {
    return {m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
            m[6] * v.X + m[7] * v.Y + m[8] * v.Z};
}

// Projects XYZ to xy by dividing by the sum: D50 at about (0.9642, 1, 0.8249) sums to 2.7891 and
// gives (0.3457, 0.3585). The lower bound on the sum keeps black or negative totals out of the
// division.
bool chromaticity(const cmsCIEXYZ& v, double* x, double* y) {
    const double sum = v.X + v.Y + v.Z;
    if (!std::isfinite(sum) || sum <= 1e-9) return false;
    *x = v.X / sum;
    *y = v.Y / sum;
    return std::isfinite(*x) && std::isfinite(*y);
}

// Little CMS handles are plain void pointers, so the unique_ptr needs this deleter to close the
// profile on every return path.
struct ProfileCloser {
    void operator()(void* p) const {
        if (p) cmsCloseProfile(p);
    }
};

// The colorant of a D50-adapted matrix-shaper profile back under the
// profile's own white.
std::optional<SPrimaries> primariesOf(cmsHPROFILE profile, QString* why) {
    auto fail = [why](const char* text) {
        if (why) *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    if (cmsGetColorSpace(profile) != cmsSigRgbData) return fail("not an RGB profile");
    if (!cmsIsMatrixShaper(profile)) return fail("not a matrix-shaper profile");
    const auto* r = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigRedColorantTag));
    const auto* g = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigGreenColorantTag));
    const auto* b = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigBlueColorantTag));
    if (!r || !g || !b) return fail("colorant tags missing");

    // From the connection space (D50) back to the profile's white: the
    // inverse of its adaptation matrix (version 4 and some version 2
    // profiles), else Bradford from D50 to the media white point, the
    // adaptation version 2 profiles imply.
    std::array<cmsCIEXYZ, 3> colorants = {*r, *g, *b};
    // The tag holds nine doubles, row by row, that lead from the profile's white to D50, so the
    // inverse is applied. It is tried first; the media white point counts only when this tag is
    // absent.
    if (const auto* chad = static_cast<const cmsFloat64Number*>(cmsReadTag(profile, cmsSigChromaticAdaptationTag))) {
        Matrix3 m;
        std::copy(chad, chad + 9, m.begin());
        const std::optional<Matrix3> back = inverted(m);
        if (!back) return fail("chromatic adaptation matrix cannot be inverted");
        for (cmsCIEXYZ& c : colorants) c = times(*back, c);
    } else if (const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag))) {
        const cmsCIEXYZ* d50 = cmsD50_XYZ();
        // A white point within 0.001 of D50 on each axis needs no adaptation, and the colorants
        // stay as they were read.
        const bool isD50 = std::fabs(white->X - d50->X) < 1e-3 && std::fabs(white->Y - d50->Y) < 1e-3 &&
                           std::fabs(white->Z - d50->Z) < 1e-3;
        if (!isD50) {
            for (cmsCIEXYZ& c : colorants) {
                // The result goes into a separate variable first, so a failed call leaves no
                // half-written colorant behind.
                cmsCIEXYZ adapted;
                if (!cmsAdaptToIlluminant(&adapted, d50, white, &c)) return fail("media white point unusable");
                c = adapted;
            }
        }
    }
    // Full red, green and blue add up to the profile's white, so the sum of the adapted colorants
    // gives a white point that matches them exactly.
    const cmsCIEXYZ white = {colorants[0].X + colorants[1].X + colorants[2].X,
                             colorants[0].Y + colorants[1].Y + colorants[2].Y,
                             colorants[0].Z + colorants[1].Z + colorants[2].Z};
    SPrimaries p;
    if (!chromaticity(colorants[0], &p.rx, &p.ry) || !chromaticity(colorants[1], &p.gx, &p.gy) ||
        !chromaticity(colorants[2], &p.bx, &p.by) || !chromaticity(white, &p.wx, &p.wy))
        return fail("colorants without chromaticity");
    return p;
}

// Starts with the highest byte and shifts it up: 01 02 00 00 gives 0x0201, or 513. The cast to
// uint8_t stops a negative char from spreading its sign bits. There is no bounds check, so callers
// must make sure that four bytes exist at the position.
uint32_t readLe32(const QByteArray& d, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(d[at + i]);
    return v;
}

uint64_t readLe64(const QByteArray& d, qsizetype at) {
    return uint64_t(readLe32(d, at)) | (uint64_t(readLe32(d, at + 4)) << 32);
}

// Writes the lowest byte first whatever the machine's byte order: 32 in four bytes becomes 20 00
// 00 00 in hexadecimal.
void appendLe(QByteArray* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out->append(char(uint8_t(v >> (8 * i))));
}

// The eight values as the OpenEXR attribute stores them: little-endian floats.
QByteArray exrChromaticityValues(const SPrimaries& p) {
    QByteArray out;
    // The order red, green, blue, white, with x before y, is part of the attribute's format. The
    // bit pattern is copied with memcpy because reading a float through an integer pointer is
    // undefined in C++.
    for (double v : {p.rx, p.ry, p.gx, p.gy, p.bx, p.by, p.wx, p.wy}) {
        const auto f = float(v);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        appendLe(&out, bits, 4);
    }
    return out;
}

}  // namespace

std::optional<SPrimaries> PrimariesOfProfile(const QByteArray& icc, QString* why) {
    // An ICC header alone takes 128 bytes, so shorter data, empty data included, is refused
    // without calling the library.
    std::unique_ptr<void, ProfileCloser> profile(
        icc.size() >= 128 ? cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())) : nullptr);
    if (!profile) {
        if (why) *why = QStringLiteral("not a valid ICC profile");
        return std::nullopt;
    }
    return primariesOf(profile.get(), why);
}

std::optional<SPrimaries> PrimariesOfSource(const QByteArray& icc, const QString& source) {
    // An empty profile is the ordinary untagged case and returns without a log line.
    if (icc.isEmpty()) return std::nullopt;
    QString why;
    std::optional<SPrimaries> p;
    if (IsCarriableProfile(icc, &why)) p = PrimariesOfProfile(icc, &why);
    if (!p)
        kf::log::write("Colour primaries of %s not written into the float output: %s\n", qPrintable(source),
                       qPrintable(why));
    return p;
}

// Walks the header once to find the attributes it needs, then validates the whole offset table
// before building anything. An existing attribute is overwritten in place; otherwise a new one
// goes in after the last attribute and the table is rewritten.
std::optional<SHeaderPatch> ExrChromaticitiesPatch(const QByteArray& exr, const SPrimaries& p, QString* why) {
    auto fail = [why](const char* text) {
        if (why) *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    const qsizetype size = exr.size();
    // The minimum of eight bytes covers the magic number and the version field read next.
    if (size < 8 || !exr.startsWith(QByteArray("\x76\x2f\x31\x01", 4))) return fail("not an OpenEXR file");
    const uint32_t version = readLe32(exr, 4);
    // Tiled, deep and multi-part files keep other tables: left alone.
    if ((version & 0xFF) != 2 || (version & (0x200u | 0x800u | 0x1000u)) != 0)
        return fail("not a single-part scan-line OpenEXR file");

    // The header: name, type, size, value, ... up to an empty name.
    qsizetype at = 8, chromaticitiesAt = -1, windowAt = -1;
    int compression = -1;
    // Names and types longer than 255 bytes count as unreadable, as does a string without its
    // terminating null.
    auto cString = [&](qsizetype from) -> qsizetype {  // the terminating null, or -1
        const qsizetype end = exr.indexOf('\0', from);
        return end < 0 || end - from > 255 ? -1 : end;
    };
    while (true) {
        if (at >= size) return fail("header without end");
        if (exr[at] == '\0') break;
        const qsizetype nameEnd = cString(at);
        const qsizetype typeEnd = nameEnd < 0 ? -1 : cString(nameEnd + 1);
        // Five bytes must follow the type's text: its null and the four-byte size. This also keeps
        // the remaining length below from going negative.
        if (typeEnd < 0 || typeEnd + 5 > size) return fail("header attribute unreadable");
        const QByteArray name = exr.mid(at, nameEnd - at);
        const QByteArray type = exr.mid(nameEnd + 1, typeEnd - nameEnd - 1);
        const uint32_t length = readLe32(exr, typeEnd + 1);
        const qsizetype value = typeEnd + 5;
        // The length is compared with what remains before the position moves, so a bad size cannot
        // carry the walk past the end.
        if (length > uint32_t(size - value)) return fail("header attribute unreadable");
        if (name == "chromaticities") {
            if (type != "chromaticities" || length != 32) return fail("chromaticities attribute of another type");
            chromaticitiesAt = value;
        } else if (name == "dataWindow" && type == "box2i" && length == 16) {
            windowAt = value;
        } else if (name == "compression" && type == "compression" && length == 1) {
            compression = uint8_t(exr[value]);
        }
        at = value + qsizetype(length);
    }
    const qsizetype headerEnd = at;  // the empty name

    // The offset table: one absolute file offset per chunk of scan lines.
    const int lines = kfdec::ExrLinesPerChunk(compression);
    if (windowAt < 0 || lines == 0) return fail("data window or compression unknown");
    // A box2i stores xMin, yMin, xMax, yMax, which puts the y values at offsets 4 and 12. They are
    // signed and may be negative; 64-bit variables keep their difference from overflowing.
    const int64_t yMin = int32_t(readLe32(exr, windowAt + 4)), yMax = int32_t(readLe32(exr, windowAt + 12));
    if (yMax < yMin) return fail("empty data window");
    const int64_t chunks = (yMax - yMin + 1 + lines - 1) / lines;
    const qsizetype tableStart = headerEnd + 1;
    // Dividing the remaining bytes by 8 bounds the count before it is used to compute the table's
    // end.
    if (chunks > (size - tableStart) / 8) return fail("offset table beyond the end of the file");
    const qsizetype tableEnd = tableStart + qsizetype(chunks) * 8;
    for (int64_t i = 0; i < chunks; ++i) {
        const uint64_t offset = readLe64(exr, tableStart + qsizetype(i) * 8);
        // The upper bound leaves room for the eight bytes, line number and data size, that begin a
        // scan-line chunk.
        if (offset < uint64_t(tableEnd) || offset > uint64_t(size - 8))
            return fail("offset table points outside the pixel data");
    }

    SHeaderPatch patch;
    const QByteArray values = exrChromaticityValues(p);
    if (chromaticitiesAt >= 0) {
        // Same size: the values are replaced, nothing moves.
        patch.head = exr.left(chromaticitiesAt + 32);
        patch.head.replace(chromaticitiesAt, 32, values);
        patch.replaced = patch.head.size();
        return patch;
    }
    // Each length of 15 takes in the terminating null after 14 letters, once for the name and once
    // for the type.
    QByteArray attribute = QByteArray("chromaticities", 15) + QByteArray("chromaticities", 15);
    appendLe(&attribute, 32, 4);
    attribute += values;
    // Two strings of 15 bytes, a four-byte size and 32 bytes of values make 66, so a chunk offset
    // of 500 becomes 566.
    const auto shift = uint64_t(attribute.size());
    patch.head = exr.left(headerEnd);
    patch.head += attribute;
    // The copied header stops before its closing empty name, so that null is written again after
    // the new attribute.
    patch.head += '\0';
    for (int64_t i = 0; i < chunks; ++i) appendLe(&patch.head, readLe64(exr, tableStart + qsizetype(i) * 8) + shift, 8);
    patch.replaced = tableEnd;
    return patch;
}

// Works on text lines and needs no offsets corrected, because the pixel data simply follows the
// resolution line.
std::optional<SHeaderPatch> HdrPrimariesPatch(const QByteArray& hdr, const SPrimaries& p, QString* why) {
    auto fail = [why](const char* text) {
        if (why) *why = QString::fromLatin1(text);
        return std::nullopt;
    };
    if (!hdr.startsWith("#?")) return fail("not a Radiance file");
    // Header lines up to an empty one; the resolution line follows it.
    constexpr qsizetype kLongestHeader = 64 * 1024;
    qsizetype at = 0, primariesAt = -1, primariesEnd = -1;
    while (true) {
        const qsizetype end = hdr.indexOf('\n', at);
        if (end < 0 || end > kLongestHeader) return fail("header without end");
        // Two line feeds in a row end the header; the position now rests on the second one.
        if (end == at) break;
        if (hdr.mid(at, 10) == "PRIMARIES=") {
            primariesAt = at;
            primariesEnd = end + 1;
        }
        at = end + 1;
    }
    // Checks only the start of the line, a sign, an axis letter and a blank, as in "-Y ".
    const QByteArray resolution = hdr.mid(at + 1, 3);
    if (resolution.size() < 3 || (resolution[0] != '-' && resolution[0] != '+') ||
        (resolution[1] != 'Y' && resolution[1] != 'X') || resolution[2] != ' ')
        return fail("no resolution line after the header");

    QByteArray line("PRIMARIES=");
    // Four fixed decimals, each value after a blank: 0.64 is written as " 0.6400".
    for (double v : {p.rx, p.ry, p.gx, p.gy, p.bx, p.by, p.wx, p.wy}) line += ' ' + QByteArray::number(v, 'f', 4);
    line += '\n';
    SHeaderPatch patch;
    if (primariesAt >= 0) {
        // The old line is cut out and the new one takes its place; if it was the last header line,
        // the middle part after it is empty.
        patch.head = hdr.left(primariesAt) + line + hdr.mid(primariesEnd, at - primariesEnd);
    } else {
        patch.head = hdr.left(at) + line;
    }
    // The empty line and everything after it stay in the file, so the new head must end with
    // exactly one line feed.
    patch.replaced = at;
    return patch;
}

}  // namespace kf::files
