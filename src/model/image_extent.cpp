#include "model/image_extent.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/image_header.h"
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

// Pixels the bytes may claim at a given number of pixels a byte.
EExtent byRatio(qint64 pixels, qint64 bytes, qint64 pixelsPerByte) {
    if (pixelsPerByte <= 0) return EExtent::Holds;
    return pixels / pixelsPerByte > bytes ? EExtent::TooFewBytes : EExtent::Holds;
}

// ---- BMP ----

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
    qint64 data = b.le32(10);
    if (data < 14 + header) {
        // No offset given: the rows follow the masks and the palette.
        const qint64 masks = compression == 3 && header == 40 ? 12 : 0;
        const qint64 entries = bits <= 8 ? (colours > 0 ? colours : qint64(1) << bits) : colours;
        data = 14 + header + masks + entries * (header == 12 ? 3 : 4);
    }
    if (compression == 1 || compression == 2) {
        // Run lengths: a two-byte code gives at most 255 pixels; the other
        // codes skip rows and the rest, which no encoder uses for whole
        // pictures.
        if (!b.has(data, 2)) return EExtent::EndsEarly;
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
        const qint64 size = entry.type == 3 ? 2 : entry.type == 4 || entry.type == 13 ? 4 : 1;
        entry.at = size * entry.count <= 4 ? e + 8 : qint64(t.u32(e + 8));
        out->push_back({t.u16(e), entry});
    }
    return true;
}

// The SHORT or LONG values of an entry; false when they do not lie in the
// file or are of another type.
bool tiffValues(const TiffFile& t, const TiffEntry& e, std::vector<qint64>* out) {
    const qint64 size = e.type == 3 ? 2 : e.type == 4 || e.type == 13 ? 4 : 0;
    if (size == 0 || e.count > (qint64(1) << 24) || !t.b.has(e.at, e.count * size)) return false;
    out->resize(size_t(e.count));
    for (qint64 i = 0; i < e.count; ++i) (*out)[size_t(i)] = size == 2 ? t.u16(e.at + 2 * i) : t.u32(e.at + 4 * i);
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
    const TiffEntry* offsetsEntry = find(tiled ? 324 : 273);
    const TiffEntry* countsEntry = find(tiled ? 325 : 279);
    if (!offsetsEntry) return EExtent::Holds;  // no picture data named: the decoder decides
    std::vector<qint64> offsets, counts;
    if (!tiffValues(t, *offsetsEntry, &offsets)) return EExtent::EndsEarly;
    if (countsEntry && (!tiffValues(t, *countsEntry, &counts) || counts.size() != offsets.size()))
        return EExtent::EndsEarly;
    qint64 stored = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const qint64 count = counts.empty() ? 1 : counts[i];
        if (!t.b.has(offsets[i], count)) return EExtent::EndsEarly;
        stored += count;
    }
    if (!exact || counts.empty()) return EExtent::Holds;

    const qint64 width = first(256, 0), height = first(257, 0);
    const qint64 bits = first(258, 1), samples = first(277, 1), compression = first(259, 1);
    const bool planar = first(284, 1) == 2;
    if (width <= 0 || height <= 0 || bits <= 0 || samples <= 0) return EExtent::Holds;
    const qint64 planes = planar ? samples : 1, perPlane = planar ? 1 : samples;
    qint64 need = 0;
    if (tiled) {
        const qint64 tw = first(322, 0), th = first(323, 0);
        if (tw <= 0 || th <= 0) return EExtent::Holds;
        need = (width + tw - 1) / tw * ((height + th - 1) / th) * planes * ((tw * perPlane * bits + 7) / 8 * th);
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

EExtent checkPng(const Bytes& b) {
    if (!b.has(0, 33) || b.be32(8) != 13 || std::memcmp(b.d + 12, "IHDR", 4) != 0) return EExtent::EndsEarly;
    const qint64 width = b.be32(16), height = b.be32(20);
    const int depth = b.d[24], colour = b.d[25];
    const int channels = colour == 0 || colour == 3 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (channels == 0 || depth == 0) return EExtent::Holds;
    qint64 at = 8, data = 0;
    bool sawData = false;
    for (;;) {
        if (!b.has(at, 12)) return EExtent::EndsEarly;
        const qint64 length = b.be32(at);
        if (!b.has(at + 8, length + 4)) return EExtent::EndsEarly;
        if (std::memcmp(b.d + at + 4, "IDAT", 4) == 0) {
            data += length;
            sawData = true;
        }
        if (std::memcmp(b.d + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    if (!sawData) return EExtent::EndsEarly;
    // The rows the deflate stream must give: a filter byte and the row's
    // samples each (an interlaced picture's passes add a little).
    const qint64 rows = height * (1 + (width * channels * depth + 7) / 8);
    return rows / kDeflateRatio > data ? EExtent::TooFewBytes : EExtent::Holds;
}

// ---- JPEG ----

EExtent checkJpeg(const Bytes& b, qint64 pixels) {
    if (!b.has(0, 4) || b.d[0] != 0xFF || b.d[1] != 0xD8) return EExtent::EndsEarly;
    qint64 at = 2, entropy = 0;
    bool arithmetic = false, sawScan = false;
    for (;;) {
        // A marker, after any fill bytes.
        if (!b.has(at, 2)) return EExtent::EndsEarly;
        if (b.d[at] != 0xFF) return EExtent::Holds;  // no marker where one belongs: the decoder decides
        const uchar marker = b.d[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9) break;  // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!b.has(at, 2)) return EExtent::EndsEarly;
        const qint64 length = b.be16(at);
        if (length < 2 || !b.has(at, length)) return EExtent::EndsEarly;
        if (marker >= 0xC9 && marker <= 0xCF && marker != 0xCC) arithmetic = true;
        at += length;
        if (marker != 0xDA) continue;
        // The scan's coded data runs to the next marker that is not a
        // restart marker.
        sawScan = true;
        const qint64 start = at;
        for (;;) {
            const void* ff = std::memchr(b.d + at, 0xFF, size_t(b.n - at));
            if (!ff) return EExtent::EndsEarly;
            at = static_cast<const uchar*>(ff) - b.d;
            if (!b.has(at, 2)) return EExtent::EndsEarly;
            const uchar next = b.d[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
        entropy += at - start;
    }
    if (!sawScan) return EExtent::EndsEarly;
    // Arithmetic coding can code a blank block in a small fraction of a bit.
    return byRatio(pixels, entropy, arithmetic ? MaxPixelsPerFileByte(FIF_JPEG) : kJpegPixelsPerByte);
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

EExtent CheckPictureExtent(const QString& path, FREE_IMAGE_FORMAT type, qint64 width, qint64 height) {
    QFile f;
    if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return EExtent::Holds;
    Bytes b;
    b.n = f.size();
    if (b.n <= 0) return EExtent::EndsEarly;
    b.d = f.map(0, b.n);
    if (!b.d) return EExtent::Holds;  // cannot be looked at here: the decoder decides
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
        default: break;
    }
    // Every format is held to its ratio as well.
    if (e == EExtent::Holds && type != FIF_JPEG && type != FIF_PNG && type != FIF_TIFF && type != FIF_RAW &&
        type != FIF_BMP)
        e = byRatio(pixels, b.n, MaxPixelsPerFileByte(type));
    f.unmap(const_cast<uchar*>(b.d));
    return e;
}

}  // namespace kfload
