/*
 * Builds image files and raw metadata blocks byte by byte or through FreeImage, and reads process
 * facts from /proc. The small entry builders turn values into tag entries, and serialise lays
 * lists of them out as a TIFF stream; the EXIF block and both hand-written image files go through
 * it. MakePattern draws the bitmap that WriteOrientedTiff re-encodes and that callers can hand to
 * AttachExif and SaveAndUnload. A block has to be attached before saving, because SaveAndUnload
 * frees the bitmap.
 */
#include "model_fixtures.h"

#include <QFile>
#include <unistd.h>
#include <map>
#include <vector>

namespace kfmodeltest {

namespace {
// Little-endian TIFF writer of IFDs whose entries are laid out in order.
struct IfdEntry {
    uint16_t tag, type;
    // Number of values of the given type, not bytes: three SHORTs have count 3 and 6 bytes of
    // data.
    uint32_t count;
    QByteArray data;  // little-endian values
    // Index into the vector given to serialise, which replaces the data with that IFD's offset; -1
    // means a plain entry.
    int childIfd = -1;  // LONG offset to another IFD of the list
};
using Ifd = std::vector<IfdEntry>;

void put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); }
void putLe32(QByteArray& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF)); }

IfdEntry ascii(uint16_t tag, const QString& s) {
    QByteArray d = s.toLatin1();
    // The terminating NUL is part of the value and of the count, so "N" is stored as 2 bytes with
    // count 2.
    d.append('\0');
    return {tag, 2, (uint32_t)d.size(), d};
}
IfdEntry shortv(uint16_t tag, std::vector<uint16_t> v) {
    QByteArray d;
    for (uint16_t x : v) put16(d, x);
    return {tag, 3, (uint32_t)v.size(), d};
}
IfdEntry longv(uint16_t tag, std::vector<uint32_t> v) {
    QByteArray d;
    for (uint32_t x : v) putLe32(d, x);
    return {tag, 4, (uint32_t)v.size(), d};
}
IfdEntry rational(uint16_t tag, std::vector<double> v) {
    QByteArray d;
    for (double x : v) {
        // Each value becomes a numerator over 10000, rounded to the nearest step: 12.34 gives
        // 123400/10000. Values must not be negative, and must stay below about 429496 to fit 32
        // bits.
        putLe32(d, (uint32_t)(x * 10000.0 + 0.5));
        putLe32(d, 10000);
    }
    return {tag, 5, (uint32_t)v.size(), d};
}
IfdEntry srational(uint16_t tag, std::vector<double> v) {
    QByteArray d;
    for (double x : v) {
        // The cast through int32_t keeps the sign as two's complement: -0.5 is stored as
        // -5000/10000. Digits beyond the fourth decimal are cut off, not rounded.
        putLe32(d, (uint32_t)(int32_t)(x * 10000.0));
        putLe32(d, 10000);
    }
    return {tag, 10, (uint32_t)v.size(), d};
}
IfdEntry bytev(uint16_t tag, std::vector<uint8_t> v) {
    QByteArray d((const char*)v.data(), (int)v.size());
    return {tag, 1, (uint32_t)v.size(), d};
}

// Serialises the IFDs (the first is IFD0) starting at TIFF offset 8, then
// the tail (e.g. pixel data). `tailOffsetTag` entries receive the tail's
// offset. Returns the whole TIFF stream.
QByteArray serialise(std::vector<Ifd> ifds, const QByteArray& tail = QByteArray(), uint16_t tailOffsetTag = 0) {
    // TIFF wants the entries of an IFD in ascending tag order, so callers may append them in any
    // order. Links survive the sort because childIfd counts IFDs, not entries.
    for (Ifd& ifd : ifds)
        std::sort(ifd.begin(), ifd.end(), [](const IfdEntry& a, const IfdEntry& b) { return a.tag < b.tag; });
    // First pass: fix the position of every IFD before writing, since a link in IFD0 points
    // forward to an IFD not yet written.
    std::vector<uint32_t> ifdPos(ifds.size());
    uint32_t pos = 8;
    for (size_t i = 0; i < ifds.size(); ++i) {
        ifdPos[i] = pos;
        // Entry count (2 bytes), 12 bytes per entry, next-IFD offset (4 bytes), then the values
        // too long for an entry, each padded to an even length. With 11 entries and one 6-byte
        // value, the values start at 8 + 138 = 146 and the tail at 152. The second pass must write
        // exactly this layout, or all later offsets are wrong.
        pos += 2 + 12 * (uint32_t)ifds[i].size() + 4;
        for (const IfdEntry& e : ifds[i])
            if (e.data.size() > 4) pos += (uint32_t)((e.data.size() + 1) & ~1);
    }
    const uint32_t tailPos = pos;
    QByteArray out("II*\0", 4);
    putLe32(out, 8);
    for (size_t i = 0; i < ifds.size(); ++i) {
        uint32_t dataPos = ifdPos[i] + 2 + 12 * (uint32_t)ifds[i].size() + 4;
        QByteArray extra;
        put16(out, (uint16_t)ifds[i].size());
        for (IfdEntry e : ifds[i]) {
            // Works on a copy of the entry. The placeholder from longv is already 4 bytes, so
            // putting the real offset in its place does not change the sizes computed in the first
            // pass.
            if (e.childIfd >= 0) e.data = QByteArray(), putLe32(e.data, ifdPos[(size_t)e.childIfd]);
            if (e.tag == tailOffsetTag && tailOffsetTag) e.data = QByteArray(), putLe32(e.data, tailPos);
            put16(out, e.tag);
            put16(out, e.type);
            putLe32(out, e.count);
            if (e.data.size() <= 4) {
                QByteArray v = e.data;
                // Values of up to 4 bytes sit in the offset field itself, left-aligned: SHORT 1
                // becomes 01 00 00 00.
                v.append(QByteArray(4 - v.size(), '\0'));
                out.append(v);
            } else {
                putLe32(out, dataPos + (uint32_t)extra.size());
                extra.append(e.data);
                // Keeps the next value on an even offset, matching the rounding in the first pass.
                if (extra.size() & 1) extra.append('\0');
            }
        }
        // No next IFD: the others are reached only through link entries, not as further images in
        // a chain.
        putLe32(out, 0);
        out.append(extra);
    }
    out.append(tail);
    return out;
}
}  // namespace

QByteArray BuildExifBlock(const SExifSpec& s) {
    Ifd ifd0, exif, gps;
    if (!s.make.isEmpty()) ifd0.push_back(ascii(0x010F, s.make));
    if (!s.model.isEmpty()) ifd0.push_back(ascii(0x0110, s.model));
    if (s.orientation > 0) ifd0.push_back(shortv(0x0112, {(uint16_t)s.orientation}));
    if (s.xResolution > 0) {
        ifd0.push_back(rational(0x011A, {(double)s.xResolution}));
        ifd0.push_back(rational(0x011B, {(double)s.xResolution}));
        ifd0.push_back(shortv(0x0128, {2}));
    }
    if (!s.dateTime.isEmpty()) ifd0.push_back(ascii(0x0132, s.dateTime));
    // The list holds a copy of ifd0, so links added from here on must go into list[0].
    std::vector<Ifd> list{ifd0};
    if (s.iso >= 0) {
        exif.push_back(shortv(0x8827, {(uint16_t)s.iso}));
        IfdEntry link = longv(0x8769, {0});
        // Taken before the push_back below, so it is the index the new IFD will get. The GPS IFD
        // is 2 after an Exif IFD, but 1 when iso is negative.
        link.childIfd = (int)list.size();
        list[0].push_back(link);
        list.push_back(exif);
    }
    if (!s.latRef.isEmpty()) {
        gps.push_back(bytev(0x0000, {2, 3, 0, 0}));
        gps.push_back(ascii(0x0001, s.latRef));
        gps.push_back(rational(0x0002, {s.lat[0], s.lat[1], s.lat[2]}));
        gps.push_back(ascii(0x0003, s.lonRef));
        gps.push_back(rational(0x0004, {s.lon[0], s.lon[1], s.lon[2]}));
        IfdEntry link = longv(0x8825, {0});
        link.childIfd = (int)list.size();
        list[0].push_back(link);
        list.push_back(gps);
    }
    QByteArray block("Exif\0\0", 6);
    // Offsets inside the stream count from its "II" mark, so the 6-byte prefix is put in front
    // without shifting them.
    block.append(serialise(list));
    return block;
}

bool AttachExif(FIBITMAP* bmp, const QByteArray& block) {
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return false;
    FreeImage_SetTagKey(tag, "ExifRaw");
    // Length, count and type have to be set before the value, because FreeImage uses them to copy
    // the bytes.
    FreeImage_SetTagLength(tag, (DWORD)block.size());
    FreeImage_SetTagCount(tag, (DWORD)block.size());
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagValue(tag, block.constData());
    const bool ok = FreeImage_SetMetadata(FIMD_EXIF_RAW, bmp, "ExifRaw", tag);
    // FreeImage_SetMetadata stores its own copy, so this tag is released whether or not that
    // worked.
    FreeImage_DeleteTag(tag);
    return ok;
}

// The caller owns the returned bitmap; null means the allocation failed. Any type other than
// FIT_BITMAP and FIT_RGB16 is written as FIRGBF pixels, so pass only the three types named in the
// header.
FIBITMAP* MakePattern(FREE_IMAGE_TYPE type, int w, int h, const uint16_t first[3]) {
    FIBITMAP* bmp = type == FIT_BITMAP ? FreeImage_Allocate(w, h, 24) : FreeImage_AllocateT(type, w, h);
    if (!bmp) return nullptr;
    for (int y = 0; y < h; ++y) {
        // FreeImage stores the bottom row first, hence the flipped index.
        BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);  // row y from the top
        for (int x = 0; x < w; ++x) {
            // Red grows to the right, green downwards, and blue along the diagonal up to about
            // half range. For w = 256 the last column has red 255 * 65535 / 256 = 65279. The
            // products are computed in int, which holds for x and y up to 32768.
            uint16_t c[3] = {(uint16_t)(x * 65535 / w), (uint16_t)(y * 65535 / h), (uint16_t)((x + y) * 32767 / (w + h))};
            if (x < 32 && y < 32) c[0] = 65535, c[1] = 0, c[2] = 0;  // red marker at the top-left
            // Must follow the marker, which also covers pixel (0, 0) and would overwrite the given
            // colour.
            if (x == 0 && y == 0) c[0] = first[0], c[1] = first[1], c[2] = first[2];
            if (type == FIT_BITMAP) {
                line[x * 3 + FI_RGBA_RED] = (BYTE)(c[0] >> 8);
                line[x * 3 + FI_RGBA_GREEN] = (BYTE)(c[1] >> 8);
                line[x * 3 + FI_RGBA_BLUE] = (BYTE)(c[2] >> 8);
            } else if (type == FIT_RGB16) {
                FIRGB16* p = (FIRGB16*)line + x;
                p->red = c[0], p->green = c[1], p->blue = c[2];
            } else {
                FIRGBF* p = (FIRGBF*)line + x;
                p->red = c[0] / 65535.0f, p->green = c[1] / 65535.0f, p->blue = c[2] / 65535.0f;
            }
        }
    }
    return bmp;
}

// Takes ownership of the bitmap: it is freed even when saving fails. A null bitmap gives an empty
// path, so a failed MakePattern can be passed straight in.
QString SaveAndUnload(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, const QString& path, int flags) {
    if (!bmp) return QString();
    const bool ok = FreeImage_Save(fif, bmp, QFile::encodeName(path).constData(), flags);
    FreeImage_Unload(bmp);
    return ok ? path : QString();
}

bool WriteLinearDng(const QString& path, int w, int h, const uint16_t first[3]) {
    QByteArray pixels;
    pixels.reserve(w * h * 6);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unlike MakePattern, blue is constant and there is no marker block. Rows are appended
            // top first, as the strip needs them.
            uint16_t c[3] = {(uint16_t)(x * 65535 / w), (uint16_t)(y * 65535 / h), 20000};
            if (x == 0 && y == 0) c[0] = first[0], c[1] = first[1], c[2] = first[2];
            for (uint16_t v : c) put16(pixels, v);
        }
    Ifd ifd0{
        longv(0x00FE, {0}),                       // NewSubFileType: main image
        longv(0x0100, {(uint32_t)w}), longv(0x0101, {(uint32_t)h}),
        shortv(0x0102, {16, 16, 16}),            // BitsPerSample
        shortv(0x0103, {1}),                     // no compression
        shortv(0x0106, {34892}),                 // LinearRaw
        ascii(0x010F, "Keenframe Test"), ascii(0x0110, "Linear DNG"),
        longv(0x0111, {0}),                      // StripOffsets (tail)
        shortv(0x0112, {1}),
        shortv(0x0115, {3}),                     // SamplesPerPixel
        longv(0x0116, {(uint32_t)h}),            // RowsPerStrip
        longv(0x0117, {(uint32_t)pixels.size()}),
        shortv(0x011C, {1}),                     // planar: chunky
        bytev(0xC612, {1, 4, 0, 0}),             // DNGVersion
        bytev(0xC613, {1, 1, 0, 0}),             // DNGBackwardVersion
        ascii(0xC614, "Keenframe Test Linear DNG"),
        srational(0xC621, {1, 0, 0, 0, 1, 0, 0, 0, 1}),  // ColorMatrix1
        shortv(0xC65A, {21}),                    // CalibrationIlluminant1 D65
        rational(0xC628, {1, 1, 1}),             // AsShotNeutral
    };
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The zero placed under StripOffsets is replaced by the position where serialise appends the
    // pixels.
    return f.write(serialise({ifd0}, pixels, 0x0111)) > 0;
}

bool WriteOrientedTiff(const QString& path, int w, int h, const uint16_t first[3], int orientation) {
    FIBITMAP* bmp = MakePattern(FIT_RGB16, w, h, first);
    if (!bmp) return false;
    QByteArray pixels;
    pixels.reserve((int)((size_t)w * h * 6));
    for (int y = 0; y < h; ++y) {
        const FIRGB16* line = (const FIRGB16*)FreeImage_GetScanLine(bmp, h - 1 - y);  // row y from the top
        for (int x = 0; x < w; ++x) {
            // Channels are read by name and written in R, G, B order, so the bitmap's memory
            // layout does not reach the file.
            put16(pixels, line[x].red);
            put16(pixels, line[x].green);
            put16(pixels, line[x].blue);
        }
    }
    // Freed before the file is opened, so the early return below leaks nothing.
    FreeImage_Unload(bmp);
    Ifd ifd0{
        longv(0x0100, {(uint32_t)w}), longv(0x0101, {(uint32_t)h}),
        shortv(0x0102, {16, 16, 16}),            // BitsPerSample
        shortv(0x0103, {1}),                     // no compression
        shortv(0x0106, {2}),                     // RGB
        longv(0x0111, {0}),                      // StripOffsets (tail)
        shortv(0x0115, {3}),                     // SamplesPerPixel
        longv(0x0116, {(uint32_t)h}),            // RowsPerStrip
        longv(0x0117, {(uint32_t)pixels.size()}),
        shortv(0x011C, {1}),                     // planar: chunky
    };
    if (orientation > 0) ifd0.push_back(shortv(0x0112, {(uint16_t)orientation}));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray data = serialise({ifd0}, pixels, 0x0111);
    return f.write(data) == data.size();
}

QByteArray ProcStatusValue(pid_t pid, const QByteArray& name) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return {};
    // Files in /proc report size 0, so everything is read at once rather than relying on the size.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':')) return line.mid(name.size() + 1).trimmed();
    return {};
}

QByteArray ProcLinkText(const QString& path) {
    char text[256];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    // readlink adds no terminating NUL, so the length comes from n. A target longer than 256 bytes
    // is cut, and a failure (-1) gives an empty array.
    return n > 0 ? QByteArray(text, int(n)) : QByteArray();
}

}  // namespace kfmodeltest
