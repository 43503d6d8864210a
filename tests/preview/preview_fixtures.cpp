/*
 * Builds the input that preview tests work on: small JPEG files with or without an EXIF block, an
 * installed translator and a test photo. For EXIF, tag entries are collected in ascending tag
 * order, serialised to a little-endian TIFF block and attached to a generated bitmap, which is
 * then saved and released. A failed write shows up as an empty path, so callers can check the
 * returned string.
 */
#include "preview_fixtures.h"

#include <FreeImage.h>

#include <QByteArray>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QtEndian>
#include <vector>

#include "common/test_images.h"

namespace kfpreviewtest {

namespace {

// Up to four bytes of data go into the IFD entry itself; longer data follows the IFD and the entry
// holds its offset.
struct Entry {
    uint16_t tag;
    uint16_t type;  // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL
    uint32_t count;
    QByteArray data;  // little-endian value bytes
    bool gpsLink = false;
};

// The count includes the terminating NUL, as the TIFF ASCII type requires.
Entry ascii(uint16_t tag, const QString& text) {
    QByteArray d = text.toLatin1();
    d.append('\0');
    return {tag, 2, uint32_t(d.size()), d};
}
Entry shortv(uint16_t tag, uint16_t v) {
    QByteArray d(2, 0);
    qToLittleEndian<uint16_t>(v, d.data());
    return {tag, 3, 1, d};
}
// Each value becomes a numerator over 100, rounded to hundredths: 15.5 is stored as 1550/100.
// Values must not be negative, since the numerator is unsigned. The count is in rationals, not
// bytes.
Entry rationals(uint16_t tag, std::initializer_list<double> values) {
    QByteArray d;
    for (double v : values) {
        char b[8];
        qToLittleEndian<uint32_t>(uint32_t(v * 100.0 + 0.5), b);
        qToLittleEndian<uint32_t>(100u, b + 4);
        d.append(b, 8);
    }
    return {tag, 5, uint32_t(values.size()), d};
}

// Serialises the IFDs one after the other; an entry marked gpsLink points at
// the second IFD.
QByteArray serialise(std::vector<std::vector<Entry>> ifds) {
    // Must agree with the layout written below, including the padding to even length: a 17-byte
    // text takes 18 bytes.
    auto ifdSize = [](const std::vector<Entry>& ifd) {
        int extra = 0;
        for (const Entry& e : ifd)
            if (e.data.size() > 4) extra += (e.data.size() + 1) & ~1;
        return 2 + 12 * int(ifd.size()) + 4 + extra;
    };
    // All offsets are fixed before anything is written, because the link in the first IFD needs
    // the start of the second. The first IFD starts at 8, right behind the header.
    std::vector<int> offsets;
    int at = 8;
    for (const auto& ifd : ifds) {
        offsets.push_back(at);
        at += ifdSize(ifd);
    }
    // The explicit length keeps the NUL, which would otherwise end the string. Offsets in the
    // block count from this header.
    QByteArray out("II*\0", 4);
    char b[4];
    qToLittleEndian<uint32_t>(8u, b);
    out.append(b, 4);
    for (size_t i = 0; i < ifds.size(); ++i) {
        const auto& ifd = ifds[i];
        QByteArray head, tail;
        int dataAt = offsets[i] + 2 + 12 * int(ifd.size()) + 4;
        char s[2];
        qToLittleEndian<uint16_t>(uint16_t(ifd.size()), s);
        head.append(s, 2);
        for (const Entry& e : ifd) {
            char r[12] = {};
            qToLittleEndian<uint16_t>(e.tag, r);
            qToLittleEndian<uint16_t>(e.type, r + 2);
            qToLittleEndian<uint32_t>(e.count, r + 4);
            if (e.gpsLink) {
                // Needs a second IFD in the list; the entry's own data is ignored.
                qToLittleEndian<uint32_t>(uint32_t(offsets[1]), r + 8);
            } else if (e.data.size() <= 4) {
                memcpy(r + 8, e.data.constData(), size_t(e.data.size()));
            } else {
                // The offset is taken before the append, so it points at the start of this value.
                qToLittleEndian<uint32_t>(uint32_t(dataAt + tail.size()), r + 8);
                tail.append(e.data);
                if (e.data.size() & 1) tail.append('\0');
            }
            head.append(r, 12);
        }
        // A zero next-IFD offset ends the chain, so the GPS IFD is reached only through its link.
        qToLittleEndian<uint32_t>(0u, b);
        head.append(b, 4);
        out.append(head);
        out.append(tail);
    }
    return out;
}

bool attach(FIBITMAP* bmp, const QByteArray& block) {
    FITAG* tag = FreeImage_CreateTag();
    if (!tag) return false;
    FreeImage_SetTagKey(tag, "ExifRaw");
    // FreeImage wants length, count and type set before the value, which it copies by that length.
    FreeImage_SetTagLength(tag, DWORD(block.size()));
    FreeImage_SetTagCount(tag, DWORD(block.size()));
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagValue(tag, block.constData());
    const bool ok = FreeImage_SetMetadata(FIMD_EXIF_RAW, bmp, "ExifRaw", tag);
    // The bitmap keeps its own copy of the tag, so this one is released whether or not setting it
    // worked.
    FreeImage_DeleteTag(tag);
    return ok;
}

FIBITMAP* pattern() {
    FIBITMAP* bmp = FreeImage_Allocate(64, 48, 24);
    if (!bmp) return nullptr;
    for (int y = 0; y < 48; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < 64; ++x) {
            // The factors keep the gradients within a byte: 63 * 4 = 252 and 47 * 5 = 235.
            line[x * 3 + FI_RGBA_RED] = BYTE(x * 4);
            line[x * 3 + FI_RGBA_GREEN] = BYTE(y * 5);
            line[x * 3 + FI_RGBA_BLUE] = 128;
        }
    }
    return bmp;
}

// Takes ownership of the bitmap and unloads it even if saving fails. Null is accepted and gives an
// empty path.
QString save(FIBITMAP* bmp, const QString& path) {
    const bool ok = bmp && FreeImage_Save(FIF_JPEG, bmp, QFile::encodeName(path).constData(), JPEG_QUALITYGOOD);
    if (bmp) FreeImage_Unload(bmp);
    return ok ? path : QString();
}

}  // namespace

QString WriteExifJpeg(const QString& path, int mainRows, const QString& description, bool gps) {
    // Known IFD0 tags in ascending order; the first ones are texts.
    std::vector<Entry> all = {
        ascii(0x010D, QStringLiteral("Fixture document")), ascii(0x010E, description),
        ascii(0x010F, QStringLiteral("Testmaker")),        ascii(0x0110, QStringLiteral("Model 7")),
        shortv(0x0112, 1),                                 rationals(0x011A, {240.0}),
        rationals(0x011B, {240.0}),                        ascii(0x011D, QStringLiteral("Page one")),
        shortv(0x0128, 2),                                 ascii(0x0131, QStringLiteral("Fixture writer 1.0")),
        ascii(0x0132, QStringLiteral("2026:01:02 03:04:05")), ascii(0x013B, QStringLiteral("A. Tester")),
        ascii(0x013C, QStringLiteral("testhost")),         shortv(0x0213, 1),
        ascii(0x8298, QStringLiteral("Public domain")),
    };
    std::vector<Entry> ifd0;
    // The GPS link is not listed among the main tags.
    const int wanted = mainRows;
    // With mainRows 3 only the first three tags are used; with 17 all fifteen are, and the loop
    // below adds 0xA500 and 0xA501.
    for (int i = 0; i < int(all.size()) && int(ifd0.size()) < wanted; ++i) ifd0.push_back(all[size_t(i)]);
    // Further rows as numbered private text tags.
    for (uint16_t t = 0xA500; int(ifd0.size()) < wanted; ++t)
        ifd0.push_back(ascii(t, QStringLiteral("extra %1").arg(t - 0xA500 + 1)));
    std::vector<std::vector<Entry>> ifds;
    if (gps) {
        // The four zero bytes are a placeholder that keeps the entry inline; serialise writes the
        // real offset.
        Entry link{0x8825, 4, 1, QByteArray(4, 0), true};
        // 0x8825 sorts after every listed tag but before the private ones.
        auto pos = ifd0.begin();
        while (pos != ifd0.end() && pos->tag < 0x8825) ++pos;
        ifd0.insert(pos, link);
        std::vector<Entry> g = {{0x0000, 1, 4, QByteArray("\x02\x03\x00\x00", 4)},
                                ascii(0x0001, QStringLiteral("N")), rationals(0x0002, {48.0, 8.0, 15.5}),
                                ascii(0x0003, QStringLiteral("E")), rationals(0x0004, {11.0, 34.0, 30.0})};
        ifds = {ifd0, g};
    } else {
        ifds = {ifd0};
    }
    FIBITMAP* bmp = pattern();
    // The Exif identifier precedes the TIFF header and is not counted in the offsets.
    QByteArray block("Exif\0\0", 6);
    block.append(serialise(ifds));
    if (!bmp || !attach(bmp, block)) {
        // save is not reached on this path, so the bitmap has to be released here.
        if (bmp) FreeImage_Unload(bmp);
        return QString();
    }
    return save(bmp, path);
}

QString WritePlainJpeg(const QString& path) { return save(pattern(), path); }

EnglishTexts::EnglishTexts() {
    auto* t = new QTranslator();
    // Beside the test program, so the texts do not depend on where it is started.
    if (t->load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_en_GB.qm")) && QCoreApplication::installTranslator(t)) m_pTranslator = t;
    else delete t;
}

EnglishTexts::~EnglishTexts() {
    if (m_pTranslator) QCoreApplication::removeTranslator(m_pTranslator);
    // Null when loading or installing failed; deleting it then does nothing.
    delete m_pTranslator;
}

// Scales to exactly w x h without keeping the proportions. If the photo can't be read, a built-in
// crop replaces it, its 16-bit channels cut to their high byte.
QPixmap Photo(int w, int h) {
    QImage src(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/coffee.png"));
    if (src.isNull()) {
        const kftest::Rgb16Image crop = kftest::photoCrop();
        src = QImage(crop.width, crop.height, QImage::Format_RGB32);
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x)
                src.setPixel(x, y, qRgb(crop.at(x, y, 0) >> 8, crop.at(x, y, 1) >> 8, crop.at(x, y, 2) >> 8));
    }
    return QPixmap::fromImage(src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace kfpreviewtest
