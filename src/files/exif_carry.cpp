#include "files/exif_carry.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace kf::files {
namespace {

struct Field {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    QByteArray data;  // little-endian values
};
using Fields = std::vector<Field>;

constexpr uint16_t kExifPointer = 0x8769;
constexpr uint16_t kGpsPointer = 0x8825;
constexpr uint16_t kIptcTag = 33723;

// Fields that describe the stored pixels, point elsewhere in the source or
// carry other profiles (written by the library itself): never copied.
bool layoutOrPointer(uint16_t tag) {
    static const std::set<uint16_t> skipped = {
        254,   255,   256,   257,   258,   259,   262,   263,   266,   273,   274,   277,   278,   279,
        280,   281,   282,   283,   284,   296,   317,   320,   322,   323,   324,   325,   330,   338,
        339,   340,   341,   513,   514,   530,   531,   532,   700,   33723, 34377, 34665, 34675, 34853,
        40965, 37500, 40962, 40963};
    return skipped.count(tag) != 0;
}

QByteArray le16(uint16_t v) {
    QByteArray d(2, '\0');
    qToLittleEndian(v, d.data());
    return d;
}
QByteArray le32(uint32_t v) {
    QByteArray d(4, '\0');
    qToLittleEndian(v, d.data());
    return d;
}

// The fields of one metadata model, in tag order, as stored (FreeImage keeps
// values in the machine's order; the writers here are little-endian).
Fields fieldsOf(FIBITMAP* source, FREE_IMAGE_MDMODEL model) {
    Fields out;
    // The library hands out a stray first tag for a model that exists but
    // holds none: such a model is not searched.
    if (FreeImage_GetMetadataCount(model, source) == 0) return out;
    FITAG* tag = nullptr;
    FIMETADATA* it = FreeImage_FindFirstMetadata(model, source, &tag);
    if (!it) return out;
    do {
        if (!tag) continue;
        const int type = int(FreeImage_GetTagType(tag));
        const auto* value = static_cast<const char*>(FreeImage_GetTagValue(tag));
        const DWORD length = FreeImage_GetTagLength(tag);
        const DWORD count = FreeImage_GetTagCount(tag);
        if (type < 1 || type > 12 || !value || length == 0 || count == 0) continue;
        const uint16_t id = FreeImage_GetTagID(tag);
        if (layoutOrPointer(id)) continue;
        out.push_back({id, uint16_t(type), uint32_t(count), QByteArray(value, qsizetype(length))});
    } while (FreeImage_FindNextMetadata(it, &tag));
    FreeImage_FindCloseMetadata(it);
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "metadata values are copied as little-endian");
    std::sort(out.begin(), out.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    return out;
}

Field rationalField(uint16_t tag, double value) {
    return {tag, 5, 1, le32(uint32_t(std::lround(std::max(0.0, value)))) + le32(1)};
}
Field shortField(uint16_t tag, uint16_t v) { return {tag, 3, 1, le16(v)}; }

// Appends one IFD (its out-of-line values behind it) to out, whose first
// byte sits at offset `origin` of the TIFF structure; `next` is its next-IFD
// offset. Fields must be sorted by tag. Returns the IFD's offset.
uint32_t appendIfd(QByteArray& out, const Fields& fields, uint32_t next, uint32_t origin = 0) {
    const uint32_t at = origin + uint32_t(out.size());
    uint32_t dataAt = at + 2 + 12 * uint32_t(fields.size()) + 4;
    QByteArray extra;
    out += le16(uint16_t(fields.size()));
    for (const Field& f : fields) {
        out += le16(f.tag) + le16(f.type) + le32(f.count);
        if (f.data.size() <= 4) {
            out += f.data + QByteArray(4 - f.data.size(), '\0');
        } else {
            out += le32(dataAt + uint32_t(extra.size()));
            extra += f.data;
            if (extra.size() & 1) extra.append('\0');
        }
    }
    out += le32(next);
    out += extra;
    return at;
}

qsizetype ifdSize(const Fields& fields) {
    qsizetype n = 2 + 12 * qsizetype(fields.size()) + 4;
    for (const Field& f : fields)
        if (f.data.size() > 4) n += (f.data.size() + 1) & ~qsizetype(1);
    return n;
}

void sortFields(Fields& f) {
    std::sort(f.begin(), f.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
}

// The GPS IFD of a classic TIFF file, read from the file: the library's
// TIFF reader leaves it out. Values come out little-endian.
Fields gpsOfTiffFile(const QString& path) {
    Fields out;
    if (path.isEmpty()) return out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return out;
    const QByteArray head = file.read(8);
    if (head.size() < 8) return out;
    const bool little = head.startsWith("II");
    if (!little && !head.startsWith("MM")) return out;
    const qint64 size = file.size();
    auto u16 = [little](const char* p) {
        const auto* b = reinterpret_cast<const uint8_t*>(p);
        return little ? qFromLittleEndian<uint16_t>(b) : qFromBigEndian<uint16_t>(b);
    };
    auto u32 = [little](const char* p) {
        const auto* b = reinterpret_cast<const uint8_t*>(p);
        return little ? qFromLittleEndian<uint32_t>(b) : qFromBigEndian<uint32_t>(b);
    };
    if (u16(head.constData() + 2) != 42) return out;
    // The entries of the IFD at `at` (at most a few hundred).
    auto entriesAt = [&](qint64 at) {
        QByteArray none;
        if (at <= 0 || at + 2 > size || !file.seek(at)) return none;
        const QByteArray n = file.read(2);
        if (n.size() != 2) return none;
        const int count = u16(n.constData());
        if (count > 1000) return none;
        const QByteArray e = file.read(qint64(count) * 12);
        return e.size() == qsizetype(count) * 12 ? e : none;
    };
    const QByteArray first = entriesAt(u32(head.constData() + 4));
    qint64 gpsAt = 0;
    for (qsizetype i = 0; i + 12 <= first.size(); i += 12)
        if (u16(first.constData() + i) == kGpsPointer) gpsAt = u32(first.constData() + i + 8);
    const QByteArray gps = entriesAt(gpsAt);
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    static const int units[] = {0, 1, 1, 2, 4, 4, 1, 1, 2, 4, 4, 4, 8};  // byte-swapped pieces
    for (qsizetype i = 0; i + 12 <= gps.size(); i += 12) {
        const char* e = gps.constData() + i;
        const uint16_t type = u16(e + 2);
        const uint32_t count = u32(e + 4);
        if (type < 1 || type > 12 || count == 0 || count > 4096) continue;
        const qint64 bytes = qint64(sizes[type]) * count;
        QByteArray data;
        if (bytes <= 4) {
            data = QByteArray(e + 8, qsizetype(bytes));
        } else {
            const qint64 at = u32(e + 8);
            if (at + bytes > size || !file.seek(at)) continue;
            data = file.read(bytes);
            if (data.size() != bytes) continue;
        }
        if (!little && units[type] > 1)
            for (qsizetype k = 0; k + units[type] <= data.size(); k += units[type])
                std::reverse(data.begin() + k, data.begin() + k + units[type]);
        out.push_back({u16(e), type, count, data});
    }
    sortFields(out);
    return out;
}

Fields gpsFields(FIBITMAP* source, const QString& sourcePath) {
    Fields gps = fieldsOf(source, FIMD_EXIF_GPS);
    return gps.empty() ? gpsOfTiffFile(sourcePath) : gps;
}

}  // namespace

QByteArray IptcBlockOf(FIBITMAP* bitmap) {
    if (!bitmap || FreeImage_GetMetadataCount(FIMD_IPTC, bitmap) == 0) return {};
    // Record 2 (application), version 4 first, each dataset in standard
    // form (values of 32 KiB and more would need the extended form, which
    // few readers know: they are left out).
    QByteArray out("\x1c\x02\x00\x00\x02\x00\x04", 7);
    auto append = [&out](uint8_t dataset, const QByteArray& value) {
        if (value.isEmpty() || value.size() >= 0x8000) return;
        out += QByteArray("\x1c\x02", 2);
        out += char(dataset);
        out += char(uint8_t(value.size() >> 8));
        out += char(uint8_t(value.size()));
        out += value;
    };
    FITAG* tag = nullptr;
    FIMETADATA* it = FreeImage_FindFirstMetadata(FIMD_IPTC, bitmap, &tag);
    if (!it) return {};
    do {
        if (!tag || !FreeImage_GetTagValue(tag)) continue;
        const WORD id = FreeImage_GetTagID(tag);
        if ((id >> 8) != 2 || (id & 0xFF) == 0) continue;  // record 2 only; the version is written above
        QByteArray value(static_cast<const char*>(FreeImage_GetTagValue(tag)), qsizetype(FreeImage_GetTagLength(tag)));
        while (value.endsWith('\0')) value.chop(1);
        // The library joins repeated keywords and categories with ';'.
        const uint8_t dataset = uint8_t(id & 0xFF);
        if (dataset == 20 || dataset == 25) {
            for (const QByteArray& part : value.split(';')) append(dataset, part);
        } else {
            append(dataset, value);
        }
    } while (FreeImage_FindNextMetadata(it, &tag));
    FreeImage_FindCloseMetadata(it);
    return out.size() > 7 ? out : QByteArray();
}

QByteArray BuildExifBlock(FIBITMAP* source, double dpi, const QString& sourcePath) {
    if (!source) return {};
    Fields main = fieldsOf(source, FIMD_EXIF_MAIN);
    const Fields exif = fieldsOf(source, FIMD_EXIF_EXIF);
    const Fields gps = gpsFields(source, sourcePath);
    if (main.empty() && exif.empty() && gps.empty()) return {};
    main.push_back(shortField(274, 1));
    main.push_back(rationalField(282, dpi));
    main.push_back(rationalField(283, dpi));
    main.push_back(shortField(296, 2));
    // The pointers' values are known once the first IFD's size is.
    if (!exif.empty()) main.push_back({kExifPointer, 4, 1, le32(0)});
    if (!gps.empty()) main.push_back({kGpsPointer, 4, 1, le32(0)});
    sortFields(main);
    const uint32_t exifAt = uint32_t(8 + ifdSize(main));
    const uint32_t gpsAt = exifAt + uint32_t(exif.empty() ? 0 : ifdSize(exif));
    for (Field& f : main) {
        if (f.tag == kExifPointer) f.data = le32(exifAt);
        if (f.tag == kGpsPointer) f.data = le32(gpsAt);
    }
    QByteArray tiff("II*\0", 4);
    tiff += le32(8);
    appendIfd(tiff, main, 0);
    if (!exif.empty()) appendIfd(tiff, exif, 0);
    if (!gps.empty()) appendIfd(tiff, gps, 0);
    return QByteArray("Exif\0\0", 6) + tiff;
}

bool SetExifResolution(QByteArray& block, double dpi) {
    if (block.size() < 14 || !block.startsWith(QByteArray("Exif\0\0", 6))) return false;
    auto* tiff = reinterpret_cast<uint8_t*>(block.data()) + 6;
    const size_t size = size_t(block.size()) - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return false;
    auto get16 = [&](size_t at) { return little ? qFromLittleEndian<uint16_t>(tiff + at) : qFromBigEndian<uint16_t>(tiff + at); };
    auto get32 = [&](size_t at) { return little ? qFromLittleEndian<uint32_t>(tiff + at) : qFromBigEndian<uint32_t>(tiff + at); };
    auto put16 = [&](size_t at, uint16_t v) { little ? qToLittleEndian(v, tiff + at) : qToBigEndian(v, tiff + at); };
    auto put32 = [&](size_t at, uint32_t v) { little ? qToLittleEndian(v, tiff + at) : qToBigEndian(v, tiff + at); };
    const size_t ifd = get32(4);
    if (ifd + 2 > size) return false;
    const size_t count = get16(ifd);
    for (size_t i = 0; i < count; ++i) {
        const size_t e = ifd + 2 + i * 12;
        if (e + 12 > size) return false;
        const uint16_t tag = get16(e), type = get16(e + 2);
        if ((tag == 282 || tag == 283) && type == 5 && get32(e + 4) >= 1) {
            const size_t at = get32(e + 8);
            if (at + 8 > size) continue;
            put32(at, uint32_t(std::lround(std::max(0.0, dpi))));
            put32(at + 4, 1);
        } else if (tag == 296 && type == 3 && get32(e + 4) >= 1) {
            put16(e + 8, 2);
        }
    }
    return true;
}

bool AddExifToTiffFile(const QString& path, FIBITMAP* source, const QString& sourcePath, const QByteArray& iptc) {
    if (!source && iptc.isEmpty()) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    // Only the header and the first IFD are read: the pixels stay on disk.
    const QByteArray head = file.read(8);
    if (head.size() < 8 || !head.startsWith(QByteArray("II*\0", 4))) return true;  // only classic little-endian
    const qint64 fileSize = file.size();
    const uint32_t first = qFromLittleEndian<uint32_t>(reinterpret_cast<const uint8_t*>(head.constData()) + 4);
    if (qint64(first) + 2 > fileSize || !file.seek(first)) return false;
    const QByteArray countBytes = file.read(2);
    if (countBytes.size() != 2) return false;
    const uint16_t count = qFromLittleEndian<uint16_t>(reinterpret_cast<const uint8_t*>(countBytes.constData()));
    const QByteArray entries = file.read(qint64(count) * 12 + 4);
    if (entries.size() != qsizetype(count) * 12 + 4) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(entries.constData());
    // The entries already there stay as written (their values stay where
    // they are in the file).
    struct Raw {
        uint16_t tag;
        QByteArray entry;
    };
    std::vector<Raw> existing;
    std::set<uint16_t> present;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t tag = qFromLittleEndian<uint16_t>(b + i * 12);
        existing.push_back({tag, entries.mid(i * 12, 12)});
        present.insert(tag);
    }
    const uint32_t next = qFromLittleEndian<uint32_t>(b + count * 12);

    Fields added;
    if (source)
        for (const Field& f : fieldsOf(source, FIMD_EXIF_MAIN))
            if (!present.count(f.tag)) added.push_back(f);
    // The IPTC block as bytes (type UNDEFINED), as current readers expect.
    if (!iptc.isEmpty() && !present.count(kIptcTag)) added.push_back({kIptcTag, 7, uint32_t(iptc.size()), iptc});
    const Fields exif = !source || present.count(kExifPointer) ? Fields() : fieldsOf(source, FIMD_EXIF_EXIF);
    const Fields gps = !source || present.count(kGpsPointer) ? Fields() : gpsFields(source, sourcePath);
    if (added.empty() && exif.empty() && gps.empty()) return true;

    // Behind the file: the Exif IFD, the GPS IFD, then the new first IFD.
    QByteArray tail;
    if (fileSize > 0xFFFFFFFFll) return true;
    const uint32_t origin = uint32_t(fileSize);
    if (fileSize & 1) tail.append('\0');  // IFDs start on a word boundary
    if (!exif.empty()) added.push_back({kExifPointer, 4, 1, le32(appendIfd(tail, exif, 0, origin))});
    if (!gps.empty()) added.push_back({kGpsPointer, 4, 1, le32(appendIfd(tail, gps, 0, origin))});
    sortFields(added);

    // The new first IFD: old and added entries merged in tag order, the
    // added values behind it.
    const uint32_t ifdAt = origin + uint32_t(tail.size());
    const size_t total = existing.size() + added.size();
    uint32_t dataAt = ifdAt + 2 + 12 * uint32_t(total) + 4;
    QByteArray ifd = le16(uint16_t(total)), extra;
    size_t i = 0, j = 0;
    while (i < existing.size() || j < added.size()) {
        if (j >= added.size() || (i < existing.size() && existing[i].tag < added[j].tag)) {
            ifd += existing[i++].entry;
            continue;
        }
        const Field& f = added[j++];
        ifd += le16(f.tag) + le16(f.type) + le32(f.count);
        if (f.data.size() <= 4) {
            ifd += f.data + QByteArray(4 - f.data.size(), '\0');
        } else {
            ifd += le32(dataAt + uint32_t(extra.size()));
            extra += f.data;
            if (extra.size() & 1) extra.append('\0');
        }
    }
    ifd += le32(next);
    tail += ifd + extra;
    if (quint64(origin) + quint64(tail.size()) > 0xFFFFFFFFull) return true;  // a classic TIFF ends at 4 GiB
    if (!file.seek(fileSize) || file.write(tail) != tail.size()) return false;
    if (!file.seek(4) || file.write(le32(ifdAt)) != 4) return false;
    return file.flush();
}

}  // namespace kf::files
