#include "model/image_extent.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/image_header.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace kfload {

namespace {

// The file's bytes, mapped; every read is checked against the end.
struct Bytes {
    const uchar* d = nullptr;
    qint64 n = 0;
    bool has(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at <= n && length <= n - at; }
    quint32 be16(qint64 at) const { return quint32(d[at]) << 8 | d[at + 1]; }
    quint32 be32(qint64 at) const { return be16(at) << 16 | be16(at + 2); }
    quint32 le16(qint64 at) const { return quint32(d[at + 1]) << 8 | d[at]; }
    quint32 le32(qint64 at) const { return le16(at + 2) << 16 | le16(at); }
};

// Beyond any side a picture file can have (the walks' sums stay far from
// overflowing with it).
constexpr qint64 kLargestSide = qint64(1) << 24;

// Pixels the bytes may claim at a given number of pixels a byte.
EExtent byRatio(qint64 pixels, qint64 bytes, qint64 pixelsPerByte) {
    if (pixelsPerByte <= 0) return EExtent::Holds;
    return pixels / pixelsPerByte > bytes ? EExtent::TooFewBytes : EExtent::Holds;
}

// ---- BMP ----

// The codes of a run-length coded picture (RLE8, or RLE4 with two pixels a
// byte), walked as the decoder reads them: a run, an end of row, a move
// ahead, the end of the picture, or pixels given as they are (padded to an
// even length). The picture's data is there when the codes reach its last
// row before they end, at the end code or the end of the file: a picture
// whose codes stop short (a height grown by damage, a file cut) would open
// with the rest blank. Codes that go on past the last row are passed over,
// as every reader does (a height made smaller by damage), unless rows ended
// one after the other with nothing in them came before: a run of zero
// bytes reads so, and the rows behind it were pushed down out of place.
// A run past the end of its row is cut there, as every reader does.
EExtent walkBmpRuns(const Bytes& b, qint64 at, qint64 height, bool fourBits) {
    constexpr qint64 kZeroedRows = 8;  // empty rows in a row that a run of zero bytes gives
    qint64 row = 0, empty = 0, mostEmpty = 0;
    bool given = false;  // anything given in the row since its start
    for (;;) {
        if (!b.has(at, 2)) return row >= height - 1 ? EExtent::Holds : EExtent::EndsEarly;
        const uchar count = b.d[at], code = b.d[at + 1];
        at += 2;
        if (row >= height) {
            if (count == 0 && code == 1) return EExtent::Holds;
            return mostEmpty >= kZeroedRows ? EExtent::Broken : EExtent::Holds;
        }
        if (count > 0 || (code != 0 && code != 1)) given = true;
        if (count > 0) continue;
        if (code == 0) {
            empty = given ? 0 : empty + 1;
            mostEmpty = std::max(mostEmpty, empty);
            given = false;
            ++row;
        } else if (code == 1) {
            return row >= height - 1 ? EExtent::Holds : EExtent::EndsEarly;
        } else if (code == 2) {
            if (!b.has(at, 2)) return EExtent::EndsEarly;
            row += b.d[at + 1];
            at += 2;
            if (row > height) return EExtent::Broken;
        } else {
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            at += (bytes + 1) & ~qint64(1);
            if (at > b.n) return EExtent::EndsEarly;
        }
    }
}

EExtent checkBmp(const Bytes& b, qint64 pixels) {
    if (!b.has(0, 18)) return EExtent::EndsEarly;
    const qint64 header = b.le32(14);
    if (!b.has(14, header) || header < 12) return EExtent::EndsEarly;
    qint64 width = 0, height = 0, bits = 0, compression = 0, colours = 0;
    if (header == 12) {
        width = b.le16(18);
        height = b.le16(20);
        bits = b.le16(24);
    } else {
        if (header < 36) return EExtent::EndsEarly;
        width = qint32(b.le32(18));
        height = qint32(b.le32(22));
        bits = b.le16(28);
        compression = b.le32(30);
        colours = b.le32(46);
    }
    height = std::abs(height);
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 64) return EExtent::Holds;  // the decoder decides
    // A palette larger than the pixels can index: a count grown by damage
    // (the library reads as many entries as the pixels can index, and the
    // picture from where it expects it).
    if (bits <= 8 && colours > (qint64(1) << bits)) return EExtent::Broken;
    qint64 data = b.le32(10);
    const qint64 masks = compression == 3 && header == 40 ? 12 : 0;
    const qint64 entries = bits <= 8 ? (colours > 0 ? colours : qint64(1) << bits) : colours;
    const qint64 paletteEnd = 14 + header + masks + entries * (header == 12 ? 3 : 4);
    // A palette picture whose offset points into its own headers or
    // palette: the offset is damaged. Behind an OS/2 header, or inside a
    // version 3 header, the library reads the rows from the end of the
    // palette, a picture no other reader gives (they read from the offset,
    // or refuse an offset inside the header); into a version 3 palette it
    // reads from the offset, as the others do, and the version 4 and 5
    // headers are rewritten for it to read from the offset.
    const bool readFromOffset =
        header == 52 || header == 56 || header == 108 || header == 124 || (header == 40 && data >= 14 + header);
    if (bits <= 8 && data > 0 && data < paletteEnd && !readFromOffset) return EExtent::Broken;
    // No offset given: the rows follow the masks and the palette.
    if (data < 14 + header) data = paletteEnd;
    if (compression == 1 || compression == 2) {
        // RLE8 codes 8-bit pixels, RLE4 4-bit ones; the library reads a
        // picture of more bits per pixel labelled so as if uncompressed.
        if (bits != (compression == 1 ? 8 : 4)) return EExtent::Broken;
        if (!b.has(data, 2)) return EExtent::EndsEarly;
        const EExtent runs = walkBmpRuns(b, data, height, compression == 2);
        if (runs != EExtent::Holds) return runs;
        return byRatio(pixels, b.n - data, MaxPixelsPerFileByte(FIF_BMP));
    }
    if (compression != 0 && compression != 3 && compression != 6) return EExtent::Holds;
    // Uncompressed: every row in full, each padded to four bytes.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return b.has(data, stride * height) ? EExtent::Holds : EExtent::EndsEarly;
}

// ---- PNM and PFM ----

// The header's numbers, separated by white space and comments; *data
// receives the offset of the first data byte (one white-space character
// after the last number).
bool pnmNumbers(const Bytes& b, int count, qint64* values, qint64* data) {
    qint64 at = 2;
    for (int i = 0; i < count; ++i) {
        for (;;) {
            if (!b.has(at, 1)) return false;
            const uchar c = b.d[at];
            if (c == '#') {
                while (b.has(at, 1) && b.d[at] != '\n' && b.d[at] != '\r') ++at;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at;
            } else {
                break;
            }
        }
        qint64 v = 0;
        int digits = 0;
        while (b.has(at, 1) && b.d[at] >= '0' && b.d[at] <= '9' && digits < 12) {
            v = v * 10 + (b.d[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0) return false;
        values[i] = v;
    }
    *data = at + 1;
    return true;
}

EExtent checkPnm(const Bytes& b) {
    if (!b.has(0, 2) || b.d[0] != 'P' || b.d[1] < '1' || b.d[1] > '6') return EExtent::Holds;
    const int kind = b.d[1] - '0';
    const bool bilevel = kind == 1 || kind == 4;
    qint64 v[3] = {0, 0, 1};
    qint64 data = 0;
    if (!pnmNumbers(b, bilevel ? 2 : 3, v, &data)) return EExtent::EndsEarly;
    const qint64 width = v[0], height = v[1], maxValue = v[2];
    if (width <= 0 || height <= 0 || maxValue <= 0) return EExtent::Holds;
    if (width > kLargestSide || height > kLargestSide) return EExtent::TooFewBytes;
    const qint64 samples = width * height * (kind == 3 || kind == 6 ? 3 : 1);
    qint64 need = 0;
    switch (kind) {
        case 1: need = samples; break;              // a digit per pixel, spaces optional
        case 2: case 3: need = samples * 2 - 1; break;  // a digit and a space per sample
        case 4: need = (width + 7) / 8 * height; break;
        default: need = samples * (maxValue > 255 ? 2 : 1); break;
    }
    return b.has(data, need) ? EExtent::Holds : EExtent::EndsEarly;
}

EExtent checkPfm(const Bytes& b) {
    if (!b.has(0, 2) || b.d[0] != 'P' || (b.d[1] != 'F' && b.d[1] != 'f')) return EExtent::Holds;
    qint64 v[2] = {0, 0};
    qint64 at = 0;
    if (!pnmNumbers(b, 2, v, &at)) return EExtent::EndsEarly;
    if (v[0] > kLargestSide || v[1] > kLargestSide) return EExtent::TooFewBytes;
    // The scale, a decimal number, and one white-space character.
    while (b.has(at, 1) && (b.d[at] == ' ' || b.d[at] == '\t' || b.d[at] == '\n' || b.d[at] == '\r')) ++at;
    while (b.has(at, 1) && b.d[at] != '\n' && b.d[at] != '\r' && b.d[at] != ' ' && b.d[at] != '\t') ++at;
    const qint64 need = v[0] * v[1] * (b.d[1] == 'F' ? 3 : 1) * 4;
    return b.has(at + 1, need) ? EExtent::Holds : EExtent::EndsEarly;
}

// ---- TIFF and DNG ----

struct TiffFile {
    Bytes b;
    bool little = true;
    quint32 u16(qint64 at) const { return little ? b.le16(at) : b.be16(at); }
    quint32 u32(qint64 at) const { return little ? b.le32(at) : b.be32(at); }
};

struct TiffEntry {
    quint32 type = 0;
    qint64 count = 0;
    qint64 at = 0;  // where the values are
};

// Bytes of one value of the integer types a reader takes for a size, an
// offset or a code (BYTE, SHORT, LONG, their signed kinds, IFD); 1 for the
// other types, whose values are not read here.
qint64 tiffTypeSize(quint32 type) {
    switch (type) {
        case 3: case 8: return 2;
        case 4: case 9: case 13: return 4;
        default: return 1;
    }
}

// The entries of the IFD at `ifd`; false when it does not lie in the file.
bool readIfd(const TiffFile& t, qint64 ifd, std::vector<std::pair<quint32, TiffEntry>>* out) {
    if (!t.b.has(ifd, 2)) return false;
    const qint64 count = t.u16(ifd);
    if (!t.b.has(ifd + 2, count * 12)) return false;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 e = ifd + 2 + i * 12;
        TiffEntry entry;
        entry.type = t.u16(e + 2);
        entry.count = t.u32(e + 4);
        const qint64 size = tiffTypeSize(entry.type);
        entry.at = size * entry.count <= 4 ? e + 8 : qint64(t.u32(e + 8));
        out->push_back({t.u16(e), entry});
    }
    return true;
}

// The integer values of an entry; false when they do not lie in the file,
// are of another type or are negative. The TIFF library takes any integer
// type for a tag that holds sizes, offsets or codes (a writer's SSHORT
// compression, a LONG width) as long as its values fit: so does the walk.
bool tiffValues(const TiffFile& t, const TiffEntry& e, std::vector<qint64>* out) {
    const bool known = e.type == 1 || e.type == 3 || e.type == 4 || e.type == 6 || e.type == 8 || e.type == 9 ||
                       e.type == 13;
    const bool isSigned = e.type == 6 || e.type == 8 || e.type == 9;
    const qint64 size = tiffTypeSize(e.type);
    if (!known || e.count > (qint64(1) << 24) || !t.b.has(e.at, e.count * size)) return false;
    out->resize(size_t(e.count));
    for (qint64 i = 0; i < e.count; ++i) {
        const qint64 at = e.at + size * i;
        qint64 v = size == 1 ? qint64(t.b.d[at]) : size == 2 ? qint64(t.u16(at)) : qint64(t.u32(at));
        if (isSigned && v >= (qint64(1) << (8 * size - 1))) return false;
        (*out)[size_t(i)] = v;
    }
    return true;
}

// Uncompressed sample bytes one byte of the given TIFF compression can
// give at most; 0 where no bound holds (the fax codings give a blank row in
// a bit).
qint64 tiffRatio(qint64 compression, qint64 bytesPerPixel) {
    switch (compression) {
        case 1: return 1;
        case 32773: return kPackBitsRatio;
        case 5: return kLzwRatio;
        case 8: case 32946: return kDeflateRatio;
        case 6: case 7: return kJpegPixelsPerByte * std::max<qint64>(1, bytesPerPixel);
        case 2: case 3: case 4: return 0;
        default: return 65536;
    }
}

// The strips or tiles of one IFD: each must lie in the file. With `exact`
// (the picture FreeImage decodes) their bytes must also hold the picture:
// in full when uncompressed, within the compression's bound otherwise.
EExtent checkTiffIfd(const TiffFile& t, qint64 ifd, bool exact) {
    std::vector<std::pair<quint32, TiffEntry>> entries;
    if (!readIfd(t, ifd, &entries)) return EExtent::EndsEarly;
    auto find = [&](quint32 tag) -> const TiffEntry* {
        for (const auto& e : entries)
            if (e.first == tag) return &e.second;
        return nullptr;
    };
    auto first = [&](quint32 tag, qint64 missing) {
        std::vector<qint64> v;
        const TiffEntry* e = find(tag);
        return e && tiffValues(t, *e, &v) && !v.empty() ? v[0] : missing;
    };
    const bool tiled = find(324) != nullptr;
    const qint64 width = first(256, 0), height = first(257, 0), samples = first(277, 1);
    const bool planar = first(284, 1) == 2;
    const qint64 planes = planar ? samples : 1;
    const bool sized = width > 0 && height > 0 && samples > 0 && width <= kLargestSide && height <= kLargestSide &&
                       samples <= 64;
    const qint64 tileWidth = tiled ? first(322, 0) : 0, tileHeight = tiled ? first(323, 0) : 0;
    const bool tilesSized = tileWidth > 0 && tileHeight > 0 && tileWidth <= kLargestSide && tileHeight <= kLargestSide;
    // How many strips or tiles the picture is stored in; 0 when its size
    // tags do not say.
    const qint64 strips = [&]() -> qint64 {
        if (!sized) return 0;
        if (tiled) {
            if (!tilesSized) return 0;
            return (width + tileWidth - 1) / tileWidth * ((height + tileHeight - 1) / tileHeight) * planes;
        }
        qint64 rows = first(278, height);
        if (rows <= 0 || rows > height) rows = height;
        return (height + rows - 1) / rows * planes;
    }();
    const TiffEntry* offsetsEntry = find(tiled ? 324 : 273);
    const TiffEntry* countsEntry = find(tiled ? 325 : 279);
    if (!offsetsEntry) return EExtent::Holds;  // no picture data named: the decoder decides
    std::vector<qint64> offsets, counts;
    if (!tiffValues(t, *offsetsEntry, &offsets)) return EExtent::EndsEarly;
    if (countsEntry && !tiffValues(t, *countsEntry, &counts)) return EExtent::EndsEarly;
    // The length of a picture's one strip never filled in (the tag without
    // values, or 0 for a strip that does start somewhere): the TIFF library
    // works it out from the strip's offset and the file's end, as the other
    // readers open such a file, so it is taken as absent. Of several strips
    // it works out nothing, and the file is refused below as by them.
    if (countsEntry && !tiled && strips == 1 &&
        (counts.empty() || (counts[0] == 0 && !offsets.empty() && offsets[0] != 0))) {
        countsEntry = nullptr;
        counts.clear();
    }
    // The TIFF library takes as many offsets and counts as the picture has
    // strips or tiles and passes over any more a damaged count claims.
    if (strips > 0) {
        if (qint64(offsets.size()) > strips) offsets.resize(size_t(strips));
        if (qint64(counts.size()) > strips) counts.resize(size_t(strips));
    }
    if (countsEntry && counts.size() != offsets.size()) return EExtent::EndsEarly;
    qint64 stored = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const qint64 count = counts.empty() ? 1 : counts[i];
        if (!t.b.has(offsets[i], count)) return EExtent::EndsEarly;
        stored += count;
    }
    if (!exact || counts.empty()) return EExtent::Holds;

    const qint64 bits = first(258, 1), compression = first(259, 1);
    if (!sized || bits <= 0 || bits > 64) return EExtent::Holds;
    const qint64 perPlane = planar ? 1 : samples;
    qint64 need = 0;
    if (tiled) {
        if (!tilesSized) return EExtent::Holds;
        need = strips * ((tileWidth * perPlane * bits + 7) / 8 * tileHeight);
    } else {
        need = height * planes * ((width * perPlane * bits + 7) / 8);
    }
    // Subsampled colour (YCbCr) stores fewer bytes than that when uncompressed.
    if (compression == 1 && first(262, 2) == 6) return EExtent::Holds;
    const qint64 ratio = tiffRatio(compression, (samples * bits + 7) / 8);
    if (ratio <= 0) return EExtent::Holds;
    if (compression == 1) return stored >= need ? EExtent::Holds : EExtent::EndsEarly;
    return need / ratio > stored ? EExtent::TooFewBytes : EExtent::Holds;
}

// Whether the TIFF library this process decodes with has a decoder for the
// compression scheme, asked of the library itself (it comes in with the
// image library, without headers of its own in the build); true when it
// cannot be asked. A scheme no decoder knows (one bit flipped: 1 -> 4097)
// would leave every strip black.
bool tiffDecodes(qint64 compression) {
    using Configured = int (*)(uint16_t);
    static const auto configured = reinterpret_cast<Configured>(dlsym(RTLD_DEFAULT, "TIFFIsCODECConfigured"));
    if (compression < 0 || compression > 0xFFFF) return false;
    return !configured || configured(uint16_t(compression)) != 0;
}

// The first directory's picture, as the decoder will take it: its
// compression must be one the decoder has, and it must say how its samples
// give colours. Without one readable photometric interpretation (the tag
// gone, its type or count damaged) the TIFF library guesses one and the
// image library opens the guess; the other readers refuse such a file.
EExtent checkTiffCoding(const TiffFile& t, qint64 ifd) {
    std::vector<std::pair<quint32, TiffEntry>> entries;
    if (!readIfd(t, ifd, &entries)) return EExtent::EndsEarly;
    bool photometric = false;
    for (const auto& e : entries) {
        if (e.first == 262) {
            std::vector<qint64> v;
            photometric = e.second.count == 1 && tiffValues(t, e.second, &v);
        }
        if (e.first != 259) continue;
        std::vector<qint64> v;
        if (!tiffValues(t, e.second, &v) || v.empty()) continue;  // the decoder decides
        if (!tiffDecodes(v[0])) return EExtent::Broken;
    }
    return photometric ? EExtent::Holds : EExtent::Broken;
}

bool openTiff(const Bytes& b, TiffFile* t) {
    if (!b.has(0, 8)) return false;
    t->b = b;
    if (b.d[0] == 'I' && b.d[1] == 'I') t->little = true;
    else if (b.d[0] == 'M' && b.d[1] == 'M') t->little = false;
    else return false;
    return t->u16(2) == 42;  // BigTIFF and the camera makers' variants: not walked
}

EExtent checkTiff(const Bytes& b, qint64 pixels) {
    TiffFile t;
    if (!openTiff(b, &t)) return byRatio(pixels, b.n, 65536);
    return checkTiffIfd(t, t.u32(4), true);
}

// A DNG file: the main IFD and the sub-IFDs it lists (the raw data, the
// previews) each have their data in the file.
EExtent checkDng(const TiffFile& t) {
    const qint64 ifd0 = t.u32(4);
    std::vector<std::pair<quint32, TiffEntry>> entries;
    if (!readIfd(t, ifd0, &entries)) return EExtent::EndsEarly;
    EExtent e = checkTiffIfd(t, ifd0, false);
    for (const auto& entry : entries) {
        if (entry.first != 330 || e != EExtent::Holds) continue;
        std::vector<qint64> subs;
        if (!tiffValues(t, entry.second, &subs) || subs.size() > 64) return EExtent::EndsEarly;
        for (const qint64 sub : subs)
            if (e == EExtent::Holds) e = checkTiffIfd(t, sub, false);
    }
    return e;
}

EExtent checkRaw(const Bytes& b, qint64 pixels) {
    TiffFile t;
    if (openTiff(b, &t)) {
        std::vector<std::pair<quint32, TiffEntry>> entries;
        readIfd(t, t.u32(4), &entries);
        const bool dng = std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.first == 50706; });
        if (dng) {
            const EExtent e = checkDng(t);
            if (e != EExtent::Holds) return e;
        }
    }
    return byRatio(pixels, b.n, MaxPixelsPerFileByte(FIF_RAW));
}

// ---- PNG ----

EExtent walkPng(const Bytes& b);

EExtent checkPng(const Bytes& b) {
    const EExtent structure = walkPng(b);
    if (structure != EExtent::Holds) return structure;
    const qint64 width = b.be32(16), height = b.be32(20);
    const int depth = b.d[24], colour = b.d[25];
    const int channels = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (!b.has(0, 33) || channels == 0 || depth == 0) return EExtent::Holds;
    qint64 data = 0;
    for (qint64 at = 8; b.has(at, 12);) {
        const qint64 length = b.be32(at);
        if (std::memcmp(b.d + at + 4, "IDAT", 4) == 0) data += length;
        if (std::memcmp(b.d + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    // The rows the deflate stream must give: a filter byte and the row's
    // samples each (an interlaced picture's passes add a little).
    const qint64 rows = height * (1 + (width * channels * depth + 7) / 8);
    return rows / kDeflateRatio > data ? EExtent::TooFewBytes : EExtent::Holds;
}

// ---- JPEG ----

// What a walk of a JPEG file's markers finds.
struct JpegWalk {
    EExtent verdict = EExtent::Holds;
    qint64 entropy = 0;        // bytes of coded scan data
    bool arithmetic = false;
    bool ended = false;        // the end marker was found
};

// Walks the markers and scans. The end marker may be missing, and anything
// may follow it; a marker segment that runs past the end, or a file that
// ends before its scans have coded every coefficient of every component (a
// progressive file cut between two scans), ends early.
JpegWalk walkJpeg(const Bytes& b) {
    JpegWalk w;
    if (!b.has(0, 4) || b.d[0] != 0xFF || b.d[1] != 0xD8) {
        w.verdict = EExtent::Foreign;
        return w;
    }
    // Per component id: the coefficients whose last bit has come.
    quint64 done[256] = {};
    int components[256];
    int componentCount = 0;
    bool sawFrame = false, sawScan = false;
    qint64 at = 2;
    for (;;) {
        // A marker, after any fill bytes; the end of the file between
        // segments is a file without its end marker.
        if (at >= b.n) break;
        if (!b.has(at, 2)) {
            w.verdict = EExtent::EndsEarly;
            return w;
        }
        if (b.d[at] != 0xFF) return w;  // no marker where one belongs: the decoder decides
        const uchar marker = b.d[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9) {
            w.ended = true;
            break;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!b.has(at, 2)) {
            w.verdict = EExtent::EndsEarly;
            return w;
        }
        const qint64 length = b.be16(at);
        if (length < 2 || !b.has(at, length)) {
            w.verdict = EExtent::EndsEarly;
            return w;
        }
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8) {
            sawFrame = true;
            if (marker >= 0xC9) w.arithmetic = true;
            componentCount = std::min<int>(b.d[at + 7], (int(length) - 8) / 3);
            for (int i = 0; i < componentCount; ++i) components[i] = b.d[at + 8 + 3 * i];
        }
        if (marker == 0xDA && length >= 6) {
            // Which coefficients of which components this scan finishes:
            // those of its spectral band, when its approximation is the last.
            const int n = std::min<int>(b.d[at + 2], (int(length) - 6) / 2);
            const qint64 params = at + 3 + 2 * n;
            const int ss = b.d[params], se = std::min<int>(63, b.d[params + 1]), al = b.d[params + 2] & 0x0F;
            if (al == 0 && ss <= se) {
                const quint64 band = (se - ss == 63 ? ~quint64(0) : ((quint64(1) << (se - ss + 1)) - 1)) << ss;
                for (int i = 0; i < n; ++i) done[b.d[at + 3 + 2 * i]] |= band;
            }
        }
        at += length;
        if (marker != 0xDA) continue;
        // The scan's coded data runs to the next marker that is not a
        // restart marker, or to the end of a file without its end marker.
        sawScan = true;
        const qint64 start = at;
        for (;;) {
            const void* ff = at < b.n ? std::memchr(b.d + at, 0xFF, size_t(b.n - at)) : nullptr;
            if (!ff) {
                at = b.n;
                break;
            }
            at = static_cast<const uchar*>(ff) - b.d;
            if (!b.has(at, 2)) {
                at = b.n;
                break;
            }
            const uchar next = b.d[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
        w.entropy += at - start;
    }
    if (!sawFrame || !sawScan) {
        w.verdict = EExtent::EndsEarly;
        return w;
    }
    // A file that says where it ends may leave coefficients out (the
    // decoder takes them as zero); one cut short must not have.
    if (!w.ended)
        for (int i = 0; i < componentCount; ++i)
            if (done[components[i]] != ~quint64(0)) {
                w.verdict = EExtent::EndsEarly;
                return w;
            }
    return w;
}

EExtent checkJpeg(const Bytes& b, qint64 pixels) {
    const JpegWalk w = walkJpeg(b);
    if (w.verdict != EExtent::Holds) return w.verdict;
    // Arithmetic coding can code a blank block in a small fraction of a bit.
    return byRatio(pixels, w.entropy, w.arithmetic ? MaxPixelsPerFileByte(FIF_JPEG) : kJpegPixelsPerByte);
}

// ---- PNG chunks ----

// The chunks up to the end chunk each lie in the file (a length field is
// what libpng allocates before it reads), and the picture data is there.
// Behind the picture data the file may end anywhere, in the end chunk or
// without it: whether the data before is complete, the decoder reports (it
// is given the whole chunks and an end chunk, see decoder/freeimage_load.h). A
// chunk of picture data that the file cuts ends early.
EExtent walkPng(const Bytes& b) {
    static const uchar signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!b.has(0, 8) || std::memcmp(b.d, signature, 8) != 0) return EExtent::Foreign;
    constexpr quint32 kData = 0x49444154u, kEnd = 0x49454E44u;  // IDAT, IEND
    qint64 at = 8;
    bool sawData = false;
    for (;;) {
        const bool whole = b.has(at, 12) && b.be32(at) <= 0x7FFFFFFF && b.has(at + 8, qint64(b.be32(at)) + 4);
        if (!whole) {
            if (!sawData) return EExtent::EndsEarly;
            return b.has(at, 8) && b.be32(at + 4) == kData ? EExtent::EndsEarly : EExtent::Holds;
        }
        const qint64 length = b.be32(at);
        const quint32 type = b.be32(at + 4);
        if (type == kData) sawData = true;
        if (type == kEnd) break;
        at += 12 + length;
    }
    return sawData ? EExtent::Holds : EExtent::EndsEarly;
}

// ---- Targa ----

// Uncompressed: every pixel's bytes in the file after the header, the
// identification field and the colour map. Run-length coded: the packets
// walked until they have given every pixel.
EExtent checkTarga(const Bytes& b) {
    if (!b.has(0, 18)) return EExtent::EndsEarly;
    const int idLength = b.d[0], mapType = b.d[1], kind = b.d[2];
    const qint64 mapLength = b.le16(5), mapBits = b.d[7];
    const qint64 width = b.le16(12), height = b.le16(14), bits = b.d[16];
    const bool known = kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11;
    if (!known || mapType > 1 || width == 0 || height == 0 ||
        (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32))
        return EExtent::Foreign;
    qint64 at = 18 + idLength + (mapType == 1 ? mapLength * ((mapBits + 7) / 8) : 0);
    const qint64 pixelBytes = (bits + 7) / 8, pixels = width * height;
    if (kind < 9) return b.has(at, pixels * pixelBytes) ? EExtent::Holds : EExtent::EndsEarly;
    for (qint64 given = 0; given < pixels;) {
        if (!b.has(at, 1)) return EExtent::EndsEarly;
        const uchar packet = b.d[at++];
        const qint64 count = (packet & 0x7F) + 1;
        const qint64 bytes = packet & 0x80 ? pixelBytes : count * pixelBytes;
        if (!b.has(at, bytes)) return EExtent::EndsEarly;
        at += bytes;
        given += count;
    }
    return EExtent::Holds;
}

// ---- Photoshop ----

// The header (a version no writer gives is a damaged file, not another
// format: the signature says what it is), the sections (colour mode data,
// image resources, layers and masks) and the merged picture's data: raw,
// every row in full; run-length coded, the table of row lengths and the
// rows it names; deflated, at least some data. Only indexed pictures (a
// palette of 768 bytes) and duotone ones (the inks) have colour mode data:
// a length grown by damage in another mode would have the decoder take the
// next sections from inside it, and the rows from a few bytes off (a
// picture shifted sideways).
EExtent checkPsd(const Bytes& b) {
    if (!b.has(0, 4) || std::memcmp(b.d, "8BPS", 4) != 0) return EExtent::Foreign;
    if (!b.has(0, 26)) return EExtent::EndsEarly;
    const quint32 version = b.be16(4);
    if (version != 1 && version != 2) return EExtent::Broken;
    const bool big = version == 2;
    const qint64 channels = b.be16(12), height = b.be32(14), width = b.be32(18), depth = b.be16(22);
    const quint32 mode = b.be16(24);
    // Out of the format's range: a damaged header (the image library opens
    // one of depth 0 all the same, from the bytes of another picture).
    if (channels == 0 || width == 0 || height == 0 || depth == 0 || channels > 64 || depth > 32 ||
        width > kLargestSide || height > kLargestSide)
        return EExtent::Broken;
    // Bits per channel no writer gives: the image library's reader writes
    // rows of such a picture past its buffers.
    if (depth != 1 && depth != 8 && depth != 16 && depth != 32) return EExtent::Broken;
    // Fewer channels than the colour mode's colours (three for a CMYK
    // picture, say): a mode or a count changed by damage; the library would
    // read the picture of one from the rows of the other.
    const qint64 colours = mode == 4 ? 4 : mode == 3 || mode == 9 ? 3 : 1;
    if (channels < colours) return EExtent::Broken;
    const qint64 colourData = b.be32(26);
    if ((mode == 2 && colourData != 768) || (mode != 2 && mode != 8 && colourData != 0)) return EExtent::Broken;
    qint64 at = 26;
    for (int section = 0; section < 3; ++section) {
        const bool wide = big && section == 2;
        if (!b.has(at, wide ? 8 : 4)) return EExtent::EndsEarly;
        const qint64 length = wide ? (qint64(b.be32(at)) << 32 | b.be32(at + 4)) : qint64(b.be32(at));
        at += wide ? 8 : 4;
        if (length < 0 || !b.has(at, length)) return EExtent::EndsEarly;
        at += length;
    }
    if (!b.has(at, 2)) return EExtent::EndsEarly;
    const quint32 compression = b.be16(at);
    at += 2;
    const qint64 rows = channels * height, rowBytes = (width * depth + 7) / 8;
    if (compression == 0) return b.has(at, rows * rowBytes) ? EExtent::Holds : EExtent::EndsEarly;
    if (compression == 1) {
        const qint64 entry = big ? 4 : 2;
        if (!b.has(at, rows * entry)) return EExtent::EndsEarly;
        qint64 data = 0;
        for (qint64 r = 0; r < rows; ++r) data += big ? qint64(b.be32(at + r * 4)) : qint64(b.be16(at + r * 2));
        return b.has(at + rows * entry, data) ? EExtent::Holds : EExtent::EndsEarly;
    }
    // Deflated, with or without prediction; nothing else is defined.
    if (compression > 3) return EExtent::Broken;
    return b.has(at, 1) ? EExtent::Holds : EExtent::EndsEarly;
}

// ---- WebP ----

// The RIFF container's chunks lie in the file, the picture's own chunk is
// among them, and its coded data does not end in a long run of zero bytes:
// a file cut short and padded to its old size does (the decoder takes the
// zeros as data and gives a smeared picture without a word).
EExtent checkWebp(const Bytes& b) {
    if (!b.has(0, 12) || std::memcmp(b.d, "RIFF", 4) != 0 || std::memcmp(b.d + 8, "WEBP", 4) != 0)
        return EExtent::Foreign;
    const qint64 riffEnd = 8 + qint64(b.le32(4));
    if (riffEnd > b.n) return EExtent::EndsEarly;
    qint64 at = 12;
    bool picture = false, animated = false;
    while (at + 8 <= riffEnd) {
        const qint64 length = b.le32(at + 4);
        if (!b.has(at + 8, length) || at + 8 + length > riffEnd) return EExtent::EndsEarly;
        const bool vp8 = std::memcmp(b.d + at, "VP8 ", 4) == 0, vp8l = std::memcmp(b.d + at, "VP8L", 4) == 0;
        if (std::memcmp(b.d + at, "ANIM", 4) == 0) animated = true;
        if (vp8 || vp8l) {
            picture = true;
            qint64 zeros = 0;
            while (zeros < length && b.d[at + 8 + length - 1 - zeros] == 0) ++zeros;
            // A lossy picture of one colour ends in zeros too, but in at most
            // a twentieth of its data (its empty blocks cost a fraction of a
            // bit each); an eighth or more was never coded.
            if (zeros >= 64 && zeros * 8 >= length) return EExtent::EndsEarly;
        }
        at += 8 + length + (length & 1);
    }
    return picture || animated ? EExtent::Holds : EExtent::EndsEarly;
}

// ---- PCX ----

// Every row of every plane in the file: run-length coded, the codes walked
// until they have given them all (a run may cross into the next row). A
// plane's row holds the picture's width: a window grown by damage beyond
// the bytes of a row would have the decoder allocate the claimed picture
// and fill it from the wrong bytes.
//
// An encoding byte of 0 gives the rows as they are; any other is read as
// run-length coded (1), as every reader but the image library reads it
// (the decoder shows the library a header saying 1).
EExtent checkPcx(const Bytes& b) {
    if (!b.has(0, 128) || b.d[0] != 0x0A) return EExtent::Foreign;
    // The versions writers give: 0, 2 to 5 (1 was never used).
    if (b.d[1] > 5 || b.d[1] == 1) return EExtent::Broken;
    const qint64 width = qint64(b.le16(8)) - b.le16(4) + 1, height = qint64(b.le16(10)) - b.le16(6) + 1;
    const qint64 bits = b.d[3], planes = b.d[65], rowBytes = b.le16(66);
    if (width <= 0 || height <= 0 || planes == 0) return EExtent::Holds;  // the decoder refuses it
    // Rows shorter than the width (none at all, say): the image library
    // reads them as rows of the width and fills a picture from the wrong
    // bytes, where every other reader refuses the file.
    if (rowBytes == 0 || ((bits == 1 || bits == 2 || bits == 4 || bits == 8) && rowBytes < (width * bits + 7) / 8))
        return EExtent::Broken;
    const qint64 need = height * planes * rowBytes;
    // Where the rows end: their bytes as they are, or their run-length codes.
    qint64 at = 128;
    if (b.d[2] == 0) {
        if (!b.has(at, need)) return EExtent::EndsEarly;
        at += need;
    } else {
        for (qint64 given = 0; given < need;) {
            if (!b.has(at, 1)) return EExtent::EndsEarly;
            const uchar code = b.d[at++];
            if ((code & 0xC0) == 0xC0) {
                if (!b.has(at, 1)) return EExtent::EndsEarly;
                ++at;
                given += code & 0x3F;
            } else {
                ++given;
            }
        }
    }
    // A picture of 256 colours has its palette behind the rows, after a
    // byte 12, and only version 5 has it. Without that byte readers disagree
    // on the picture: some take the last 768 bytes as the palette all the
    // same, others show the indices as grey, the image library drops the
    // colours. An earlier version's 8-bit picture has only the header's 16
    // colours, which every other reader refuses or shows wrong; the image
    // library would take the palette behind the rows all the same.
    if (bits == 8 && planes == 1 && (b.d[1] != 5 || b.n - 769 < at || b.d[b.n - 769] != 12)) return EExtent::Broken;
    return EExtent::Holds;
}

// ---- SGI ----

// Uncompressed: every channel's rows after the 512-byte header. Run-length
// coded: the tables of row offsets and lengths, and every row they name,
// in the file behind the tables, its runs giving no more than the
// picture's width (a run of `count` samples given as they are when its high
// bit is set, else one sample repeated; a count of 0 ends the row, the rest
// of it left black, as every reader does). The image library reads a
// storage or dimension field no writer gives, and a row whose runs overrun
// it, and fills the picture from whatever it finds.
EExtent checkSgi(const Bytes& b) {
    if (!b.has(0, 512) || b.be16(0) != 474) return EExtent::Foreign;
    const qint64 storage = b.d[2], bytes = b.d[3], dimension = b.be16(4);
    if (storage > 1 || dimension < 1 || dimension > 3) return EExtent::Broken;
    const qint64 width = b.be16(6), height = dimension >= 2 ? b.be16(8) : 1, depth = dimension >= 3 ? b.be16(10) : 1;
    if ((bytes != 1 && bytes != 2) || width == 0 || height == 0 || depth == 0)
        return EExtent::Holds;  // the decoder refuses it
    const qint64 rows = height * depth;
    if (storage == 0) return b.has(512, rows * width * bytes) ? EExtent::Holds : EExtent::EndsEarly;
    if (!b.has(512, rows * 8)) return EExtent::EndsEarly;
    const qint64 data = 512 + rows * 8;
    for (qint64 r = 0; r < rows; ++r) {
        const qint64 start = b.be32(512 + 4 * r), length = b.be32(512 + 4 * rows + 4 * r);
        if (!b.has(start, length)) return EExtent::EndsEarly;
        if (start < data) return EExtent::Broken;
        qint64 given = 0;
        for (qint64 at = start; at + bytes <= start + length;) {
            const qint64 code = bytes == 1 ? b.d[at] : b.be16(at), count = code & 0x7F;
            at += bytes;
            if (count == 0) break;
            given += count;
            if (given > width) return EExtent::Broken;
            at += (code & 0x80) ? count * bytes : bytes;
            // A run reaching past the row's stored length: a length one
            // short of a whole row's codes is read past (Pillow and the
            // decoder give the whole row); a row left short so is damage
            // (the decoder would fill it up black, ImageMagick and Pillow
            // refuse such a file).
            if (at > start + length && given != width) return EExtent::Broken;
        }
    }
    return EExtent::Holds;
}

// ---- PICT ----

// A version 2 picture: the 512-byte preamble, the picture's size word and
// frame, the version opcodes, then opcodes up to the first pixel map (the
// one the decoder reads), its header, colour table and rectangles, and its
// rows. The frame and the pixel map's bounds hold sides of 0 to 32767 in
// order (other readers refuse any else; the image library reads a side of
// 65535 as a giant picture).
// A packed row has a byte count of its own; a count of 0, or counts that
// run out of the file, end the picture before its last row (a count off by
// one has every later count read from the middle of row data). A row whose
// codes give a little more or less than its bytes is read as other readers
// read it (damaged pixels in one row), unless the image library would
// write the excess past its memory or read on past the row's count; rows
// that all give another length were coded for another width than the pixel
// map claims. A version 1 picture, and an opcode not known here, are left
// to the decoder.
bool pictRectangle(const Bytes& b, qint64 at, qint64* width, qint64* height) {
    const quint32 top = b.be16(at), left = b.be16(at + 2), bottom = b.be16(at + 4), right = b.be16(at + 6);
    if (((top | left | bottom | right) & 0x8000) != 0 || bottom <= top || right <= left) return false;
    if (width) *width = qint64(right) - left;
    if (height) *height = qint64(bottom) - top;
    return true;
}

// The bytes a packed row's codes give: literal runs of (code + 1) units,
// repeats of (257 - code); 128 gives nothing. Units are one byte, or two
// for 16-bit pixels. Sets *exact when the codes end with the row's count.
qint64 pictRowBytes(const Bytes& b, qint64 at, qint64 count, qint64 unit, bool* exact) {
    const qint64 end = at + count;
    qint64 given = 0;
    while (at < end) {
        const int code = b.d[at++];
        if (code < 128) {
            given += (code + 1) * unit;
            at += (code + 1) * unit;
        } else if (code > 128) {
            given += (257 - code) * unit;
            at += unit;
        }
    }
    *exact = at == end;
    return given;
}

EExtent checkPict(const Bytes& b) {
    if (!b.has(0, 526)) return EExtent::EndsEarly;
    // Version 1 (a byte opcode 0x11 0x01), or no version opcode at all.
    if (b.be16(522) != 0x0011 || b.be16(524) != 0x02FF) return EExtent::Holds;
    qint64 frameWidth = 0, frameHeight = 0;
    if (!pictRectangle(b, 514, &frameWidth, &frameHeight)) return EExtent::Broken;
    // A side of 16384 points (nearly six metres at 72 to the inch) is one
    // no writer gives; the picture's pixel map is far smaller (other readers
    // refuse such a frame).
    if (frameWidth > 16384 || frameHeight > 16384) return EExtent::Broken;
    qint64 at = 526;
    quint32 op = 0;
    for (;;) {
        if (!b.has(at, 2)) return EExtent::EndsEarly;
        op = b.be16(at);
        at += 2;
        if (op >= 0x98 && op <= 0x9B) break;
        qint64 length = -1;
        switch (op) {
            case 0x0000: case 0x001E: length = 0; break;  // no operation, default highlight
            case 0x0004: length = 1; break;  // text face
            case 0x0003: case 0x0005: case 0x0008: case 0x000D: case 0x0011: case 0x0015: case 0x0016: case 0x00A0:
                length = 2;
                break;
            case 0x0006: case 0x0007: case 0x000B: case 0x000C: case 0x000E: case 0x000F: length = 4; break;
            case 0x001A: case 0x001B: case 0x001D: case 0x001F: length = 6; break;  // colours
            case 0x0002: case 0x0009: case 0x000A: case 0x0010: length = 8; break;  // patterns, text ratio
            case 0x0C00: length = 24; break;  // the version 2 header
            case 0x0001:  // the clip region, its size word counted in it
                if (!b.has(at, 2)) return EExtent::EndsEarly;
                length = b.be16(at);
                if (length < 10) return EExtent::Holds;
                break;
            case 0x00A1:  // a long comment: its kind, its size and its data
                if (!b.has(at, 4)) return EExtent::EndsEarly;
                length = 4 + qint64(b.be16(at + 2));
                break;
            default: return EExtent::Holds;  // the end of the picture, or an opcode left to the decoder
        }
        at += (length + 1) & ~qint64(1);  // opcode data is padded to words
    }
    const bool direct = op == 0x9A || op == 0x9B;
    if (direct) at += 4;  // the base address
    if (!b.has(at, 10)) return EExtent::EndsEarly;
    const quint32 rowBytesField = b.be16(at);
    qint64 width = 0, height = 0;
    if (!pictRectangle(b, at + 2, &width, &height)) return EExtent::Broken;
    at += 10;
    qint64 pixelSize = 1, packType = 0;
    if (direct || (rowBytesField & 0x8000) != 0) {
        if (!b.has(at, 36)) return EExtent::EndsEarly;
        packType = b.be16(at + 2);
        pixelSize = b.be16(at + 18);
        const qint64 components = b.be16(at + 20), componentSize = b.be16(at + 22);
        at += 36;
        if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8 && pixelSize != 16 &&
            pixelSize != 32)
            return EExtent::Broken;
        // Components no pixel holds (other readers refuse such a map).
        if (components < 1 || components > 4 || componentSize < 1 || components * componentSize > pixelSize)
            return EExtent::Broken;
        if (!direct) {
            if (!b.has(at, 8)) return EExtent::EndsEarly;
            at += 8 + (qint64(b.be16(at + 6)) + 1) * 8;  // the colour table
        }
    }
    // The source and destination rectangles, and the transfer mode: the
    // image library takes the pixel map whole whatever they say, other
    // readers as well unless a side is negative.
    if (!b.has(at, 18)) return EExtent::EndsEarly;
    for (qint64 side = 0; side < 8; ++side)
        if ((b.be16(at + 2 * side) & 0x8000) != 0) return EExtent::Broken;
    at += 18;
    if (op == 0x99 || op == 0x9B) {  // the mask region
        if (!b.has(at, 2)) return EExtent::EndsEarly;
        at += b.be16(at);
    }
    // Direct pixels unpacked, or three bytes of each, or fewer than 16
    // bits (no writer gives them): left to the decoder.
    if (direct && (packType == 1 || packType == 2 || pixelSize < 16)) return EExtent::Holds;
    // A row's unpacked bytes; the image library takes a row field of 0 for
    // four bytes a pixel, as other readers take the row's pixels.
    qint64 rowBytes = rowBytesField & 0x7FFF;
    const qint64 pixelBytes = direct ? pixelSize / 8 : 0, unit = pixelSize == 16 ? 2 : 1;
    const qint64 least = direct ? width * (pixelSize == 32 ? 3 : 2) : (width * pixelSize + 7) / 8;
    if (rowBytes == 0) rowBytes = direct ? width * pixelBytes : least;
    // An indexed row shorter than its pixels: a width grown by damage.
    if (!direct && rowBytes < least) return EExtent::Broken;
    if (rowBytes < 8) return b.has(at, rowBytes * height) ? EExtent::Holds : EExtent::EndsEarly;
    const qint64 countBytes = rowBytes > 250 ? 2 : 1, pitch = (width * pixelSize + 31) / 32 * 4;
    qint64 inexact = 0;
    for (qint64 y = 0; y < height; ++y) {
        if (!b.has(at, countBytes)) return EExtent::EndsEarly;
        const qint64 count = countBytes == 2 ? b.be16(at) : b.d[at];
        at += countBytes;
        if (count == 0) return EExtent::Broken;
        if (!b.has(at, count)) return EExtent::EndsEarly;
        bool exact = false;
        const qint64 given = pictRowBytes(b, at, count, unit, &exact);
        // The image library reads a row's codes to their end, even past
        // its count: every later row would be read from the wrong place.
        if (!exact && y + 1 < height) return EExtent::Broken;
        // It unpacks a direct row into a buffer of the row bytes, an
        // indexed one into the bitmap, its rows bottom first (the first
        // row last): more than that holds is written past the picture's
        // memory.
        if (direct ? given > rowBytes : given > std::max(rowBytes, pitch) + y * pitch) return EExtent::Broken;
        // Indexed rows give their row bytes or just their pixels' bytes;
        // 32-bit rows three or four bytes a pixel (with or without alpha).
        const bool fits = direct ? (pixelSize == 32 ? given == 3 * width || given == 4 * width : given == 2 * width)
                                 : given == rowBytes || given == least;
        if (!fits) ++inexact;
        at += count;
    }
    return inexact * 2 > height ? EExtent::Broken : EExtent::Holds;
}

// ---- Photo CD ----

// An image pack names itself at 0x800; without that name a file called .pcd
// is no Photo CD picture (the image library would read any bytes at the
// base picture's offset as one), and an overview pack is laid out otherwise.
EExtent checkPcd(const Bytes& b) {
    return b.has(0x800, 7) && std::memcmp(b.d + 0x800, "PCD_IPI", 7) == 0 ? EExtent::Holds : EExtent::Foreign;
}

// ---- JPEG 2000 ----

// The code stream's main header segments and tile-parts lie in the file,
// and the end-of-code-stream marker follows them; a tile-part without a
// length runs to that marker.
EExtent checkCodestream(const Bytes& b, qint64 at, qint64 end) {
    if (end - at < 4 || b.be16(at) != 0xFF4F) return EExtent::Foreign;
    at += 2;
    // The main header, up to the first tile-part.
    for (;;) {
        if (at + 4 > end) return EExtent::EndsEarly;
        const quint32 marker = b.be16(at);
        if (marker == 0xFF90) break;
        if ((marker & 0xFF00) != 0xFF00) return EExtent::Holds;  // the decoder decides
        const qint64 length = b.be16(at + 2);
        if (length < 2 || at + 2 + length > end) return EExtent::EndsEarly;
        at += 2 + length;
    }
    while (at + 2 <= end && b.be16(at) == 0xFF90) {
        if (at + 12 > end) return EExtent::EndsEarly;
        const qint64 length = b.be32(at + 6);
        if (length == 0) {
            // Coded data never holds the end marker (a 0xFF byte is never
            // followed by one above 0x8F there): it may have data behind it.
            for (qint64 i = end - 2; i >= at + 12; --i)
                if (b.d[i] == 0xFF && b.d[i + 1] == 0xD9) return EExtent::Holds;
            return EExtent::EndsEarly;
        }
        if (length < 14 || at + length > end) return EExtent::EndsEarly;
        at += length;
    }
    return at + 2 <= end && b.be16(at) == 0xFFD9 ? EExtent::Holds : EExtent::EndsEarly;
}

// A JP2 file's boxes lie in the file and one of them holds the code stream.
EExtent checkJp2(const Bytes& b) {
    if (!b.has(0, 12) || b.be32(0) != 12 || b.be32(4) != 0x6A502020u) return EExtent::Foreign;
    for (qint64 at = 0; at < b.n;) {
        if (!b.has(at, 8)) return EExtent::EndsEarly;
        qint64 length = b.be32(at), head = 8;
        if (length == 1) {
            if (!b.has(at, 16)) return EExtent::EndsEarly;
            length = qint64(b.be32(at + 8)) << 32 | b.be32(at + 12);
            head = 16;
        } else if (length == 0) {
            length = b.n - at;
        }
        const bool codestream = b.be32(at + 4) == 0x6A703263u;
        if (length < head) return EExtent::EndsEarly;
        // A code stream box claiming more than the file holds: the code
        // stream is whole when it reaches its end marker in the file (a box
        // length grown by damage; every reader takes the code stream).
        if (!b.has(at, length)) {
            if (!codestream) return EExtent::EndsEarly;
            length = b.n - at;
        }
        if (codestream) {
            const EExtent e = checkCodestream(b, at + head, at + length);
            return e == EExtent::Foreign ? EExtent::EndsEarly : e;
        }
        at += length;
    }
    return EExtent::EndsEarly;
}

// ---- GIF ----

// Where the first picture's image descriptor begins (behind its 0x2C), past
// the logical screen's colour table and the extensions before it; -1 when
// the file ends first or holds something else.
qint64 gifFirstPicture(const Bytes& b) {
    if (!b.has(0, 13) || std::memcmp(b.d, "GIF", 3) != 0) return -1;
    qint64 at = 13;
    if (b.d[10] & 0x80) at += 3 * (qint64(2) << (b.d[10] & 7));
    for (;;) {
        if (!b.has(at, 1)) return -1;
        const uchar kind = b.d[at++];
        if (kind == 0x2C) return b.has(at, 9) ? at : -1;
        if (kind != 0x21 || !b.has(at, 1)) return -1;  // the trailer or garbage before any picture
        ++at;  // the extension's label, then its sub-blocks
        for (;;) {
            if (!b.has(at, 1)) return -1;
            const qint64 n = b.d[at++];
            if (n == 0) break;
            at += n;
        }
    }
}

// The first picture's LZW codes, read from its data sub-blocks from `at`
// as the decoder reads them, counting the pixels they give by the lengths
// of the strings the code table holds (nothing is decoded), until the
// picture's `wanted` pixels are there. Codes that end first (the end code,
// the last sub-block, the end of the file) leave the rest of the picture
// blank; a code the table does not hold yet is no encoder's.
EExtent walkGifCodes(const Bytes& b, qint64 at, int minimum, qint64 wanted) {
    if (wanted <= 0) return EExtent::Holds;  // the decoder decides
    if (minimum < 1 || minimum > 11) return EExtent::Broken;
    const int clear = 1 << minimum, end = clear + 1;
    static constexpr int kTable = 4096;
    quint32 lengths[kTable];
    for (int i = 0; i < clear; ++i) lengths[i] = 1;
    int next = clear + 2, size = minimum + 1, previous = -1;
    quint32 bits = 0;
    int held = 0;
    qint64 blockLeft = 0, given = 0;
    for (;;) {
        while (held < size) {
            if (blockLeft == 0) {
                if (!b.has(at, 1)) return EExtent::EndsEarly;
                blockLeft = b.d[at++];
                if (blockLeft == 0) return EExtent::EndsEarly;
            }
            if (!b.has(at, 1)) return EExtent::EndsEarly;
            bits |= quint32(b.d[at++]) << held;
            held += 8;
            --blockLeft;
        }
        const int code = int(bits & ((1u << size) - 1));
        bits >>= size;
        held -= size;
        if (code == clear) {
            next = clear + 2;
            size = minimum + 1;
            previous = -1;
            continue;
        }
        if (code == end) return EExtent::EndsEarly;
        quint32 length = 0;
        if (previous < 0) {
            if (code > end) return EExtent::Broken;
            length = 1;
        } else if (code < next) {
            length = lengths[code];
            if (next < kTable) lengths[next++] = lengths[previous] + 1;
        } else if (code == next && next < kTable) {
            length = lengths[previous] + 1;
            lengths[next++] = length;
        } else {
            return EExtent::Broken;
        }
        given += length;
        if (given >= wanted) return EExtent::Holds;
        previous = code;
        if (next == (1 << size) && size < 12) ++size;
    }
}

// The blocks up to the first picture and its codes: a file cut in the first
// picture, or whose codes give fewer pixels than its image descriptor
// claims (a size grown by damage: the decoder would allocate the claimed
// picture), ends early; its trailer may be missing.
EExtent checkGif(const Bytes& b) {
    if (!b.has(0, 13) || std::memcmp(b.d, "GIF", 3) != 0) return EExtent::Foreign;
    qint64 at = gifFirstPicture(b);
    if (at < 0) return EExtent::EndsEarly;
    const qint64 width = b.le16(at + 4), height = b.le16(at + 6);
    const uchar flags = b.d[at + 8];
    at += 9;
    if (flags & 0x80) at += 3 * (qint64(2) << (flags & 7));
    if (!b.has(at, 1)) return EExtent::EndsEarly;
    const int minimum = b.d[at++];
    return walkGifCodes(b, at, minimum, width * height);
}

// ---- Radiance HDR ----

// Walks the scan lines as the decoder reads them: run-length coded lines
// (two 2s and the width, then each channel's runs) or, from the first line
// that is not, flat pixels of four bytes to the end.
EExtent checkHdr(const Bytes& b) {
    // Text lines up to an empty one, then the size line.
    qint64 at = 0;
    bool empty = false;
    while (!empty) {
        const qint64 start = at;
        while (b.has(at, 1) && b.d[at] != '\n') ++at;
        if (!b.has(at, 1)) return EExtent::EndsEarly;
        empty = at == start;
        ++at;
    }
    const qint64 sizeLine = at;
    while (b.has(at, 1) && b.d[at] != '\n') ++at;
    if (!b.has(at, 1)) return EExtent::EndsEarly;
    const QByteArray line(reinterpret_cast<const char*>(b.d + sizeLine), at - sizeLine);
    ++at;
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() != 4) return EExtent::Holds;
    const qint64 height = words[1].toLongLong(), width = words[3].toLongLong();
    if (width <= 0 || height <= 0) return EExtent::Holds;
    if (width > kLargestSide || height > kLargestSide) return EExtent::TooFewBytes;
    if (width < 8 || width > 0x7FFF) return b.has(at, width * height * 4) ? EExtent::Holds : EExtent::EndsEarly;
    for (qint64 y = 0; y < height; ++y) {
        if (!b.has(at, 4)) return EExtent::EndsEarly;
        if (b.d[at] != 2 || b.d[at + 1] != 2 || (b.d[at + 2] & 0x80)) {
            // Flat from here: the rest of the picture, less the four bytes read.
            return b.has(at, (height - y) * width * 4) ? EExtent::Holds : EExtent::EndsEarly;
        }
        if ((qint64(b.d[at + 2]) << 8 | b.d[at + 3]) != width) return EExtent::Holds;  // the decoder refuses it
        at += 4;
        for (int channel = 0; channel < 4; ++channel) {
            for (qint64 x = 0; x < width;) {
                if (!b.has(at, 1)) return EExtent::EndsEarly;
                const qint64 code = b.d[at++];
                const qint64 count = code > 128 ? code - 128 : code;
                if (count == 0 || count > width - x) return EExtent::Holds;
                const qint64 bytes = code > 128 ? 1 : count;
                if (!b.has(at, bytes)) return EExtent::EndsEarly;
                at += bytes;
                x += count;
            }
        }
    }
    return EExtent::Holds;
}

}  // namespace

bool DirectoryLiesBeyondTheEnd(const QString& path) {
    QFile f;
    if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return false;
    const QByteArray head = f.read(8);
    Bytes b;
    b.d = reinterpret_cast<const uchar*>(head.constData());
    b.n = head.size();
    TiffFile t;
    if (!openTiff(b, &t)) return false;
    const qint64 ifd = t.u32(4);
    uchar count[2];
    if (ifd + 2 > f.size() || !f.seek(ifd) || f.read(reinterpret_cast<char*>(count), 2) != 2) return true;
    const qint64 entries = t.little ? qint64(count[1]) << 8 | count[0] : qint64(count[0]) << 8 | count[1];
    return ifd + 2 + entries * 12 > f.size();
}

namespace {

// The file mapped for a walk; empty when it cannot be.
struct Mapped {
    QFile f;
    Bytes b;
    bool ok = false;
    explicit Mapped(const QString& path) {
        if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return;
        b.n = f.size();
        if (b.n <= 0) {
            ok = true;
            return;
        }
        b.d = f.map(0, b.n);
        ok = b.d != nullptr;
    }
    ~Mapped() {
        if (b.d) f.unmap(const_cast<uchar*>(b.d));
    }
};

bool gifSize(const Bytes& b, qint64* width, qint64* height) {
    const qint64 at = gifFirstPicture(b);
    if (at < 0) return false;
    *width = b.le16(at + 4);
    *height = b.le16(at + 6);
    return true;
}

}  // namespace

bool GifPictureSize(const QString& path, qint64* width, qint64* height) {
    Mapped m(path);
    return m.ok && gifSize(m.b, width, height);
}

EExtent CheckFileStructure(const QString& path, FREE_IMAGE_FORMAT type) {
    Mapped m(path);
    if (!m.ok) return EExtent::Holds;  // cannot be looked at here: the decoder decides
    const Bytes& b = m.b;
    if (b.n <= 0) return EExtent::EndsEarly;
    switch (type) {
        case FIF_PNG: return walkPng(b);
        case FIF_JPEG: return walkJpeg(b).verdict;
        case FIF_TARGA: return checkTarga(b);
        case FIF_PSD: return checkPsd(b);
        case FIF_WEBP: return checkWebp(b);
        case FIF_GIF: return checkGif(b);
        case FIF_PCX: return checkPcx(b);
        case FIF_SGI: return checkSgi(b);
        case FIF_PICT: return checkPict(b);
        case FIF_PCD: return checkPcd(b);
        case FIF_JP2: return checkJp2(b);
        case FIF_J2K: return checkCodestream(b, 0, b.n);
        case FIF_TIFF: {
            TiffFile t;
            if (!openTiff(b, &t)) return EExtent::Holds;
            const EExtent e = checkTiffIfd(t, t.u32(4), false);
            return e == EExtent::Holds ? checkTiffCoding(t, t.u32(4)) : e;
        }
        case FIF_RAW: {
            TiffFile t;
            if (!openTiff(b, &t)) return EExtent::Holds;
            std::vector<std::pair<quint32, TiffEntry>> entries;
            if (!readIfd(t, t.u32(4), &entries)) return EExtent::EndsEarly;
            const bool dng =
                std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.first == 50706; });
            return dng ? checkDng(t) : EExtent::Holds;
        }
        default: return EExtent::Holds;
    }
}

EExtent CheckPictureExtent(const QString& path, FREE_IMAGE_FORMAT type, qint64 width, qint64 height) {
    QFile f;
    if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return EExtent::Holds;
    Bytes b;
    b.n = f.size();
    if (b.n <= 0) return EExtent::EndsEarly;
    b.d = f.map(0, b.n);
    if (!b.d) return EExtent::Holds;  // cannot be looked at here: the decoder decides
    // A side no file holds: only a giant file could claim it, and no
    // coding gives more than the loosest ratio.
    if (width > kLargestSide || height > kLargestSide) {
        f.unmap(const_cast<uchar*>(b.d));
        const double perByte = double(width) * double(height) / double(b.n);
        return perByte > 65536.0 ? EExtent::TooFewBytes : EExtent::Holds;
    }
    const qint64 pixels = width * height;
    EExtent e = EExtent::Holds;
    switch (type) {
        case FIF_BMP: e = checkBmp(b, pixels); break;
        case FIF_PBM: case FIF_PBMRAW: case FIF_PGM: case FIF_PGMRAW: case FIF_PPM: case FIF_PPMRAW:
            e = checkPnm(b);
            break;
        case FIF_PFM: e = checkPfm(b); break;
        case FIF_TIFF: e = checkTiff(b, pixels); break;
        case FIF_RAW: e = checkRaw(b, pixels); break;
        case FIF_PNG: e = checkPng(b); break;
        case FIF_JPEG: e = checkJpeg(b, pixels); break;
        case FIF_HDR: e = checkHdr(b); break;
        case FIF_TARGA: e = checkTarga(b); break;
        case FIF_PSD: e = checkPsd(b); break;
        case FIF_WEBP: e = checkWebp(b); break;
        case FIF_GIF: e = checkGif(b); break;
        case FIF_PCX: e = checkPcx(b); break;
        case FIF_SGI: e = checkSgi(b); break;
        default: break;
    }
    // Walked for a type the name gave: bytes of another kind are no picture
    // of it, which the decoder finds out.
    if (e == EExtent::Foreign) e = EExtent::Holds;
    // Every format is held to its ratio as well.
    if (e == EExtent::Holds && type != FIF_JPEG && type != FIF_PNG && type != FIF_TIFF && type != FIF_RAW &&
        type != FIF_BMP)
        e = byRatio(pixels, b.n, MaxPixelsPerFileByte(type));
    f.unmap(const_cast<uchar*>(b.d));
    return e;
}

}  // namespace kfload
