// Damaged photographs, format by format: every file opens as the intact one
// does, or is refused as damaged with its reason (ends early, cannot be
// read, too few bytes) in the message the user reads, and the test process
// lives through them all. The damage is what real files suffer: a flipped
// compression field, a broken LZW or Deflate code, a zeroed region, a length
// field grown, a cut. Files whose header claims a giant picture are refused
// in a fresh process that stays far below what the picture would take. The
// files are left in the test output folder (damaged_files) for other readers
// to be tried on.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <FreeImage.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "bad_image_files.h"
#include "common/child_run.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "dng_fixtures.h"
#include "model/image_header.h"
#include "model/image_loader.h"

using namespace kftest;
using kfload::EDamage;

namespace damaged_files_test {

// ---- what a row expects ----

struct SExpect {
    enum EKind { OpensSame, OpensChanged, Refused } kind = OpensSame;
    EDamage damage = EDamage::None;  // Refused: the reason
    bool early = false;              // Refused: when the file is looked at, before its picture is decoded
    std::string reference;           // OpensSame, OpensChanged: the file it equals or differs from (the
                                     // table's intact one when empty)
};
SExpect same(const std::string& reference = {}) { return {SExpect::OpensSame, EDamage::None, false, reference}; }
// A picture of the intact file's size whose pixels the damage changed, as
// every reader gives them.
SExpect changed(const std::string& reference = {}) { return {SExpect::OpensChanged, EDamage::None, false, reference}; }
// Refused by the file's structure, before any decoder reads it.
SExpect early(EDamage why) { return {SExpect::Refused, why, true, {}}; }
// Refused by what the decoder reports while it decodes (the file's
// structure and header hold).
SExpect reported(EDamage why) { return {SExpect::Refused, why, false, {}}; }

struct SRow {
    std::string name;
    QByteArray bytes;
    SExpect expect;
    bool giant = false;  // claims a giant picture: refused in a child that stays small
};

// ---- byte surgery ----

void put16le(QByteArray& b, qsizetype at, uint32_t v) { qToLittleEndian(uint16_t(v), b.data() + at); }
void put32le(QByteArray& b, qsizetype at, uint32_t v) { qToLittleEndian(v, b.data() + at); }
void put16be(QByteArray& b, qsizetype at, uint32_t v) { qToBigEndian(uint16_t(v), b.data() + at); }
void put32be(QByteArray& b, qsizetype at, uint32_t v) { qToBigEndian(v, b.data() + at); }
uint32_t get16le(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint16_t>(b.constData() + at); }
uint32_t get32le(const QByteArray& b, qsizetype at) { return qFromLittleEndian<uint32_t>(b.constData() + at); }
uint32_t get16be(const QByteArray& b, qsizetype at) { return qFromBigEndian<uint16_t>(b.constData() + at); }
uint32_t get32be(const QByteArray& b, qsizetype at) { return qFromBigEndian<uint32_t>(b.constData() + at); }

QByteArray zeroed(QByteArray b, qsizetype at, qsizetype n) {
    b.replace(at, n, QByteArray(n, '\0'));
    return b;
}
QByteArray xored(QByteArray b, qsizetype at, uint8_t mask) {
    b[at] = char(uint8_t(b[at]) ^ mask);
    return b;
}

// PackBits: runs of 3 to 128 equal bytes as a repeat, the rest as literals
// of up to 128.
QByteArray packBits(const QByteArray& row) {
    QByteArray out;
    qsizetype literal = -1;
    for (qsizetype x = 0; x < row.size();) {
        qsizetype run = 1;
        while (x + run < row.size() && run < 128 && row[x + run] == row[x]) ++run;
        if (run >= 3) {
            out.append(char(257 - run)).append(row[x]);
            literal = -1;
            x += run;
            continue;
        }
        if (literal < 0 || uint8_t(out[literal]) == 127) {
            literal = out.size();
            out.append('\0');
        } else {
            out[literal] = char(uint8_t(out[literal]) + 1);
        }
        out.append(row[x++]);
    }
    return out;
}

// The first directory of a little-endian TIFF: tag -> where its entry lies.
std::map<uint32_t, qsizetype> tiffEntries(const QByteArray& t) {
    std::map<uint32_t, qsizetype> out;
    const qsizetype ifd = get32le(t, 4);
    const uint32_t count = get16le(t, ifd);
    for (uint32_t i = 0; i < count; ++i) out[get16le(t, ifd + 2 + 12 * i)] = ifd + 2 + 12 * i;
    return out;
}
// The LONG values of an entry (strip offsets and byte counts).
std::vector<uint32_t> tiffLongs(const QByteArray& t, qsizetype entry) {
    const uint32_t count = get32le(t, entry + 4);
    const qsizetype at = count == 1 ? entry + 8 : get32le(t, entry + 8);
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(get32le(t, at + 4 * i));
    return out;
}

// The end of an OpenEXR file's (single) header: its offset table begins there.
qsizetype exrTable(const QByteArray& b) {
    qsizetype at = 8;
    while (b[at] != 0) {
        const qsizetype name = b.indexOf('\0', at), type = b.indexOf('\0', name + 1);
        at = type + 5 + qsizetype(get32le(b, type + 1));
    }
    return at + 1;
}

// Where the size field of an OpenEXR header's attribute lies.
qsizetype exrAttributeSize(const QByteArray& b, const char* name, const char* type) {
    const QByteArray key = QByteArray(name) + '\0' + QByteArray(type) + '\0';
    const qsizetype at = b.indexOf(key);
    return at < 0 ? -1 : at + key.size();
}

// A PNG chunk with its length and checksum.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray out(4, '\0');
    put32be(out, 0, uint32_t(data.size()));
    out += body;
    QByteArray crc(4, '\0');
    put32be(crc, 0, kfmodeltest::Crc32(body));
    return out + crc;
}

// Where each chunk of a PNG begins, by type.
std::vector<std::pair<QByteArray, qsizetype>> pngChunks(const QByteArray& png) {
    std::vector<std::pair<QByteArray, qsizetype>> out;
    for (qsizetype at = 8; at + 12 <= png.size(); at += 12 + qsizetype(get32be(png, at)))
        out.push_back({png.mid(at + 4, 4), at});
    return out;
}

// The offset of a GIF's first image descriptor (its 0x2C).
qsizetype gifPicture(const QByteArray& b) {
    qsizetype at = 13 + ((uint8_t(b[10]) & 0x80) ? 3 * (2 << (b[10] & 7)) : 0);
    while (uint8_t(b[at]) == 0x21) {
        at += 2;
        while (b[at] != 0) at += 1 + uint8_t(b[at]);
        ++at;
    }
    return at;
}

// An RLE8 BMP's header as ImageMagick writes it: the file's size and the
// picture data's (the library's writer gives the uncompressed sizes, which
// other readers refuse).
QByteArray rle8AsWritten(QByteArray b) {
    put32le(b, 2, uint32_t(b.size()));
    put32le(b, 34, uint32_t(b.size() - get32le(b, 10)));
    return b;
}

// The BMP with a version 5 header (124 bytes, as ImageMagick writes them)
// in place of its version 3 one: the colour masks, the sRGB colour space,
// no profile.
QByteArray version5(QByteArray b) {
    QByteArray more(84, '\0');
    if (get32le(b, 30) == 3) more.replace(0, 12, b.mid(54, 12));
    put32le(more, 16, 0x73524742u);  // "sRGB"
    if (get32le(b, 30) == 3) b.remove(54, 12);
    b.insert(54, more);
    put32le(b, 2, uint32_t(b.size()));
    put32le(b, 10, get32le(b, 10) + 84 - (get32le(b, 30) == 3 ? 12 : 0));
    put32le(b, 14, 124);
    return b;
}

// The photograph as an 8-bit RGB TIFF written by libtiff (uncompressed in
// strips of 16 rows, its samples interleaved, unless told otherwise), with
// an ImageDescription ASCII tag.
QByteArray libtiffPhoto(FIBITMAP* rgb, const QString& path, uint16_t compression = COMPRESSION_NONE,
                        uint32_t rowsPerStrip = 16, uint16_t planar = PLANARCONFIG_CONTIG) {
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t) return {};
    const uint32_t w = FreeImage_GetWidth(rgb), h = FreeImage_GetHeight(rgb);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, planar);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, "astronaut");
    std::vector<uint8_t> row(size_t(w) * 3);
    if (planar == PLANARCONFIG_SEPARATE) {
        for (int c = 0; c < 3; ++c)
            for (uint32_t y = 0; y < h; ++y) {
                for (uint32_t x = 0; x < w; ++x) row[x] = kfmodeltest::Sample(rgb, int(x), int(y), c);
                TIFFWriteScanline(t, row.data(), y, uint16_t(c));
            }
    } else {
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + size_t(c)] = kfmodeltest::Sample(rgb, int(x), int(y), c);
            TIFFWriteScanline(t, row.data(), y, 0);
        }
    }
    TIFFClose(t);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The photograph as 32-bit float RGB samples of 0 to 1, uncompressed in
// strips of 64 rows, as libtiff writes it.
QByteArray libtiffFloatPhoto(FIBITMAP* rgb, const QString& path) {
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t) return {};
    const uint32_t w = FreeImage_GetWidth(rgb), h = FreeImage_GetHeight(rgb);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<float> row(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = float(kfmodeltest::Sample(rgb, int(x), int(y), c)) / 255.0f;
        TIFFWriteScanline(t, row.data(), y, 0);
    }
    TIFFClose(t);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The photograph as an 8-bit RGB TIFF in Deflate-coded tiles of 128 x 128,
// as libtiff writes it.
QByteArray libtiffTiledPhoto(FIBITMAP* rgb, const QString& path) {
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t) return {};
    const uint32_t w = FreeImage_GetWidth(rgb), h = FreeImage_GetHeight(rgb), side = 128;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(t, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(t, TIFFTAG_TILELENGTH, side);
    std::vector<uint8_t> tile(size_t(side) * side * 3);
    for (uint32_t ty = 0; ty < h; ty += side)
        for (uint32_t tx = 0; tx < w; tx += side) {
            std::fill(tile.begin(), tile.end(), uint8_t(0));
            for (uint32_t y = ty; y < std::min(h, ty + side); ++y)
                for (uint32_t x = tx; x < std::min(w, tx + side); ++x)
                    for (int c = 0; c < 3; ++c)
                        tile[(size_t(y - ty) * side + (x - tx)) * 3 + size_t(c)] =
                            kfmodeltest::Sample(rgb, int(x), int(y), c);
            TIFFWriteTile(t, tile.data(), tx, ty, 0, 0);
        }
    TIFFClose(t);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- the table runner ----

bool samePixels(FIBITMAP* a, FIBITMAP* b) {
    if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetBPP(a) != FreeImage_GetBPP(b) || FreeImage_GetImageType(a) != FreeImage_GetImageType(b))
        return false;
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
        if (std::memcmp(FreeImage_GetScanLine(a, int(y)), FreeImage_GetScanLine(b, int(y)), FreeImage_GetLine(a)) != 0)
            return false;
    return true;
}

// What the message says of each reason.
QString reasonText(EDamage damage) {
    switch (damage) {
        case EDamage::TooFewBytes: return QString::fromUtf8("können kein Bild von");
        case EDamage::EndsEarly: return QString::fromUtf8("endet vor dem Ende des Bildes");
        case EDamage::Undecodable: return QString::fromUtf8("lässt sich nicht lesen");
        default: return QStringLiteral("?");
    }
}

class DamagedFiles : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);  // 89 megapixels, as the program's CPU mode
        kept = QDir(QString::fromLocal8Bit(outputDir())).filePath(QStringLiteral("damaged_files"));
        QDir().mkpath(kept);
    }
    void TearDown() override {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 0.0);
        CoreTest::TearDown();
    }
    QString write(const std::string& name, const QByteArray& bytes) {
        for (const QString& folder : {dir.path(), kept}) {
            QFile f(folder + QLatin1Char('/') + QString::fromStdString(name));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return {};
        }
        return dir.path() + QLatin1Char('/') + QString::fromStdString(name);
    }

    // Writes the intact file and every row, loads each as the program does
    // and holds it to its row.
    void check(const std::string& intactName, const QByteArray& intact, const std::vector<SRow>& rows) {
        ASSERT_GT(intact.size(), 0) << intactName << " was not written";
        const QString intactPath = write(intactName, intact);
        FIBITMAP* reference = kfload::LoadImageToFiBitmap(intactPath);
        ASSERT_TRUE(reference) << intactName << " does not open";
        std::printf("%-34s %9s  %s\n", "file", "bytes", "outcome");
        for (const SRow& row : rows) {
            SCOPED_TRACE(row.name);
            const QString path = write(row.name, row.bytes);
            ASSERT_FALSE(path.isEmpty());
            kfload::EHeader state = kfload::EHeader::Ok;
            kfload::SHeaderInfo info;
            FIBITMAP* loaded = kfload::LoadImageToFiBitmap(path, nullptr, &state, &info);
            const QString message = loaded ? QStringLiteral("opens") : kfload::RefusalMessage(path, state, info);
            switch (row.expect.kind) {
                case SExpect::OpensSame: {
                    EXPECT_TRUE(loaded) << message.toStdString();
                    FIBITMAP* same = reference;
                    if (!row.expect.reference.empty())
                        same = kfload::LoadImageToFiBitmap(dir.path() + QLatin1Char('/') +
                                                           QString::fromStdString(row.expect.reference));
                    ASSERT_TRUE(same);
                    if (loaded) {
                        EXPECT_TRUE(samePixels(loaded, same)) << "differs from " << row.expect.reference;
                    }
                    if (same != reference) FreeImage_Unload(same);
                    break;
                }
                case SExpect::OpensChanged: {
                    EXPECT_TRUE(loaded) << message.toStdString();
                    FIBITMAP* intact = reference;
                    if (!row.expect.reference.empty())
                        intact = kfload::LoadImageToFiBitmap(dir.path() + QLatin1Char('/') +
                                                             QString::fromStdString(row.expect.reference));
                    ASSERT_TRUE(intact);
                    if (loaded) {
                        EXPECT_EQ(FreeImage_GetWidth(loaded), FreeImage_GetWidth(intact));
                        EXPECT_EQ(FreeImage_GetHeight(loaded), FreeImage_GetHeight(intact));
                        EXPECT_FALSE(samePixels(loaded, intact)) << "the damage changed no pixel";
                    }
                    if (intact != reference) FreeImage_Unload(intact);
                    break;
                }
                case SExpect::Refused: {
                    kfload::SHeaderInfo header;
                    const kfload::EHeader inspected = kfload::InspectImageFile(path, &header);
                    if (row.expect.early) {
                        EXPECT_EQ(inspected, kfload::EHeader::Damaged) << "only the decode refuses it";
                        EXPECT_EQ(int(header.damage), int(row.expect.damage));
                    } else {
                        EXPECT_EQ(inspected, kfload::EHeader::Ok) << "refused before the decoder reports";
                    }
                    EXPECT_EQ(loaded, nullptr);
                    EXPECT_EQ(state, kfload::EHeader::Damaged) << message.toStdString();
                    EXPECT_EQ(int(info.damage), int(row.expect.damage)) << message.toStdString();
                    EXPECT_TRUE(message.contains(QString::fromUtf8("Datei ist beschädigt oder abgeschnitten")) &&
                                message.contains(reasonText(row.expect.damage)))
                        << message.toStdString();
                    break;
                }
            }
            if (loaded) FreeImage_Unload(loaded);
            QString outcome = message;
            if (row.giant) {
                // Refused before any decoder allocates the claimed picture.
                const QString child = QStringLiteral("WholeImageChild.DISABLED_IsRefusedAsDamaged");
                const SChildResult r = RunChildTest(child, {"KF_CHILD_IMAGE=" + path}, 120000);
                EXPECT_TRUE(PassedAlone(r, child));
                EXPECT_LT(r.maxRssKiB, UnderAddressSanitizer() ? 600 * 1024 : 200 * 1024);
                outcome += QStringLiteral(" (child: %1 KiB peak)").arg(r.maxRssKiB);
            }
            std::printf("%-34s %9lld  %s\n", row.name.c_str(), qint64(row.bytes.size()), qPrintable(outcome));
        }
        FreeImage_Unload(reference);
    }

    QTemporaryDir dir;
    QString kept;
};

// Unloads the bitmaps at the end of a test.
struct Bitmaps {
    std::vector<FIBITMAP*> list;
    FIBITMAP* keep(FIBITMAP* b) {
        list.push_back(b);
        return b;
    }
    ~Bitmaps() {
        for (FIBITMAP* b : list)
            if (b) FreeImage_Unload(b);
    }
};

// ---- TIFF ----

TEST_F(DamagedFiles, Tiff) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray plain = kfmodeltest::Encoded(photo, FIF_TIFF, TIFF_NONE);
    const QByteArray lzw = kfmodeltest::Encoded(photo, FIF_TIFF, TIFF_LZW);
    const QByteArray deflate = kfmodeltest::Encoded(photo, FIF_TIFF, TIFF_ADOBE_DEFLATE);
    const QByteArray described = libtiffPhoto(photo, dir.path() + "/described.tif");
    ASSERT_FALSE(described.isEmpty());

    const auto plainEntries = tiffEntries(plain), lzwEntries = tiffEntries(lzw), deflateEntries = tiffEntries(deflate);
    const std::vector<uint32_t> lzwStrips = tiffLongs(lzw, lzwEntries.at(273)), lzwCounts = tiffLongs(lzw, lzwEntries.at(279));
    const std::vector<uint32_t> deflateStrips = tiffLongs(deflate, deflateEntries.at(273)),
                                deflateCounts = tiffLongs(deflate, deflateEntries.at(279));
    const size_t middle = lzwStrips.size() / 2;
    auto withCompression = [](QByteArray b, const std::map<uint32_t, qsizetype>& e, uint32_t value) {
        put16le(b, e.at(259) + 8, value);
        return b;
    };
    auto withTag = [](QByteArray b, qsizetype at, uint32_t value) {
        put16le(b, at, value);
        return b;
    };
    QByteArray stripGrown = lzw;
    {
        // The last strip's byte count reaching past the end of the file.
        const qsizetype counts = get32le(lzw, lzwEntries.at(279) + 8);
        put32le(stripGrown, counts + 4 * qsizetype(lzwCounts.size() - 1), uint32_t(lzw.size()));
    }
    // Strip lengths never filled in: the counts entry without values, or
    // the first strip's length 0; of a picture in one strip and of one in
    // several.
    const QByteArray oneStrip = libtiffPhoto(photo, dir.path() + "/one-strip.tif", COMPRESSION_LZW,
                                             FreeImage_GetHeight(photo));
    ASSERT_FALSE(oneStrip.isEmpty());
    const auto oneStripEntries = tiffEntries(oneStrip);
    ASSERT_EQ(get32le(oneStrip, oneStripEntries.at(279) + 4), 1u);
    QByteArray oneCountWithoutValue = oneStrip, oneCountZero = oneStrip;
    put32le(oneCountWithoutValue, oneStripEntries.at(279) + 4, 0);
    put32le(oneCountZero, oneStripEntries.at(279) + 8, 0);
    QByteArray countsWithoutValues = lzw, firstCountZero = lzw;
    put32le(countsWithoutValues, lzwEntries.at(279) + 4, 0);
    put32le(firstCountZero, get32le(lzw, lzwEntries.at(279) + 8), 0);
    // A picture in one uncompressed strip whose byte count is wrong: the
    // entry's count 2 (its one value read as where two lie), the value
    // short of the rows or past the file's end. The TIFF library works the
    // length out from the rows when they lie in the file from the strip's
    // offset, as every reader opens such a file; a strip moved 4 KB on
    // ends early all the same.
    const QByteArray oneRaw = libtiffPhoto(photo, dir.path() + "/one-raw-strip.tif", COMPRESSION_NONE,
                                           FreeImage_GetHeight(photo));
    ASSERT_FALSE(oneRaw.isEmpty());
    const auto oneRawEntries = tiffEntries(oneRaw);
    ASSERT_EQ(get32le(oneRaw, oneRawEntries.at(279) + 4), 1u);
    ASSERT_EQ(get32le(oneRaw, oneRawEntries.at(279) + 8), 3u * 512u * 512u);
    QByteArray rawCountTwo = oneRaw, rawStripMoved = oneRaw;
    put32le(rawCountTwo, oneRawEntries.at(279) + 4, 2);
    put32le(rawStripMoved, oneRawEntries.at(273) + 8, get32le(oneRaw, oneRawEntries.at(273) + 8) + 4096);
    // Planes stored apart, in one strip each, whose planar configuration
    // entry was lost (its tag number damaged): the picture is taken as
    // interleaved, its one strip's length worked out as reaching over all
    // three planes.
    const QByteArray planes = libtiffPhoto(photo, dir.path() + "/planes.tif", COMPRESSION_NONE,
                                           FreeImage_GetHeight(photo), PLANARCONFIG_SEPARATE);
    ASSERT_FALSE(planes.isEmpty());
    QByteArray planesSaidInterleaved = planes;
    put16le(planesSaidInterleaved, tiffEntries(planes).at(284), 32768);
    QByteArray noNul = described;
    noNul[noNul.indexOf(QByteArray("astronaut\0", 10)) + 9] = 'x';

    check("photo.tif", plain,
          {
              // Every read of these files has the image library ask for the
              // EXIF tags in the main directory: a note, no damage.
              {"photo-lzw.tif", lzw, same()},
              {"photo-deflate.tif", deflate, same()},
              // An ASCII tag without its closing NUL: a note.
              {"described.tif", described, same()},
              {"ascii-without-nul.tif", noNul, same("described.tif")},
              // A compression field with one bit flipped (1 -> 4097, 5 ->
              // 4101): no decoder for the scheme.
              {"compression-4097.tif", withCompression(plain, plainEntries, 4097), early(EDamage::Undecodable)},
              {"lzw-compression-4101.tif", withCompression(lzw, lzwEntries, 4101), early(EDamage::Undecodable)},
              // A byte of a middle strip's LZW codes flipped: a code not yet
              // in the table, a code that ends the strip's data early, or
              // codes that still decode (to other pixels, as every reader
              // gives them).
              {"lzw-damaged-code.tif", xored(lzw, lzwStrips[middle] + lzwCounts[middle] / 2 + 2, 0xFF),
               reported(EDamage::Undecodable)},
              {"lzw-short-code.tif", xored(lzw, lzwStrips[middle] + lzwCounts[middle] / 2 + 1, 0xFF),
               reported(EDamage::EndsEarly)},
              {"lzw-changed-code.tif", xored(lzw, lzwStrips[middle] + lzwCounts[middle] / 2, 0xFF), changed()},
              // Two bytes changed in the second half of the strips.
              {"lzw-two-bytes.tif",
               xored(xored(lzw, lzwStrips[middle + 10] + 40, 0x5A), lzwStrips[middle + 20] + 7, 0xA5),
               reported(EDamage::Undecodable)},
              // 4 KB zeroed at half the file's length.
              {"lzw-zeroed.tif", zeroed(lzw, lzw.size() / 2, 4096), reported(EDamage::EndsEarly)},
              // One damaged Deflate code in a middle strip.
              {"deflate-damaged-code.tif",
               xored(deflate, deflateStrips[deflateStrips.size() / 2] + deflateCounts[deflateStrips.size() / 2] / 2, 0xFF),
               reported(EDamage::Undecodable)},
              // The photometric interpretation's entry damaged (its tag, its
              // type, its count): the decoder would open its guess at one.
              {"photometric-tag-260.tif", withTag(lzw, lzwEntries.at(262), 260), early(EDamage::Undecodable)},
              {"photometric-type-0.tif", withTag(plain, plainEntries.at(262) + 2, 0), early(EDamage::Undecodable)},
              {"photometric-count-33.tif", xored(plain, plainEntries.at(262) + 4, 0x20), early(EDamage::Undecodable)},
              // RGB samples said to be grey (white or black is zero): the
              // decoder opened one channel as a grey picture; the other
              // readers warn, each give another picture, or refuse.
              {"photometric-white-is-zero.tif", withTag(plain, plainEntries.at(262) + 8, 0), early(EDamage::Undecodable)},
              {"photometric-black-is-zero.tif", withTag(plain, plainEntries.at(262) + 8, 1), early(EDamage::Undecodable)},
              // The compression given as SSHORT instead of SHORT, and a strip
              // offsets entry claiming one strip more than the picture has:
              // every reader takes the value as it is and passes over the
              // extra offset.
              {"deflate-compression-sshort.tif", withTag(deflate, deflateEntries.at(259) + 2, 8), same()},
              {"lzw-one-offset-more.tif", withTag(lzw, lzwEntries.at(273) + 4, uint32_t(lzwStrips.size() + 1)), same()},
              // Strip lengths never filled in: the TIFF library works out
              // that of a single strip from its offset, as every reader
              // opens such a file; of several it works out none, and every
              // reader refuses the file.
              {"one-strip.tif", oneStrip, same("described.tif")},
              {"one-strip-count-without-value.tif", oneCountWithoutValue, same("described.tif")},
              {"one-strip-count-0.tif", oneCountZero, same("described.tif")},
              {"lzw-counts-without-values.tif", countsWithoutValues, early(EDamage::EndsEarly)},
              {"lzw-first-count-0.tif", firstCountZero, reported(EDamage::Undecodable)},
              {"one-raw-strip.tif", oneRaw, same("described.tif")},
              {"one-raw-strip-count-2.tif", rawCountTwo, same("described.tif")},
              // 0x0C0000 -> 0x080000 and 0x1C0000.
              {"one-raw-strip-count-short.tif", xored(oneRaw, oneRawEntries.at(279) + 10, 0x04), same("described.tif")},
              {"one-raw-strip-count-past-end.tif", xored(oneRaw, oneRawEntries.at(279) + 10, 0x10),
               same("described.tif")},
              {"one-raw-strip-moved.tif", rawStripMoved, early(EDamage::EndsEarly)},
              {"planes.tif", planes, same("described.tif")},
              {"planes-said-interleaved.tif", planesSaidInterleaved, early(EDamage::Undecodable)},
              // A strip's byte count reaching past the end.
              {"lzw-strip-count-grown.tif", stripGrown, early(EDamage::EndsEarly)},
              // Cut in the middle of the strips.
              {"lzw-cut.tif", lzw.left(lzwStrips[middle] + 100), early(EDamage::EndsEarly)},
          });

    // A float picture in strips of 64 rows (the image library scales it by
    // its largest value, so any stray value darkens the whole picture) and
    // an RGB picture in tiles. Fields that contradict the data: rows a strip
    // (63: one strip more than there are offsets, which the TIFF library
    // reads as missing; 65: each strip two rows short, read sheared), the
    // planes stored apart (three times the strips), two samples a pixel in
    // an RGB picture (the tiles hold three; the library's tile reader writes
    // past its buffer).
    const QByteArray floats = libtiffFloatPhoto(photo, dir.path() + "/float.tif");
    const QByteArray tiles = libtiffTiledPhoto(photo, dir.path() + "/tiles.tif");
    ASSERT_FALSE(floats.isEmpty());
    ASSERT_FALSE(tiles.isEmpty());
    const auto floatEntries = tiffEntries(floats), tileEntries = tiffEntries(tiles);
    ASSERT_EQ(tiffLongs(floats, floatEntries.at(273)).size(), 8u) << "512 rows in strips of 64";
    auto withValue = [](QByteArray b, qsizetype entry, uint32_t value) {
        if (get16le(b, entry + 2) == 4) put32le(b, entry + 8, value);
        else put16le(b, entry + 8, value);
        return b;
    };
    check("float.tif", floats,
          {
              {"float-rows-63.tif", withValue(floats, floatEntries.at(278), 63), early(EDamage::Undecodable)},
              {"float-rows-65.tif", withValue(floats, floatEntries.at(278), 65), early(EDamage::Undecodable)},
              {"float-planes-apart.tif", withValue(floats, floatEntries.at(284), 2), early(EDamage::Undecodable)},
          });
    check("tiles.tif", tiles,
          {{"tiles-2-samples.tif", withValue(tiles, tileEntries.at(277), 2), early(EDamage::Undecodable)}});
}

// ---- Photoshop ----

// The planes of an RGB photo (8 or 16 bits a sample), top row first, as a
// Photoshop file stores them: red, green, blue, big-endian samples.
std::array<QByteArray, 3> psdPlanes(FIBITMAP* photo) {
    const int w = int(FreeImage_GetWidth(photo)), h = int(FreeImage_GetHeight(photo));
    const bool deep = FreeImage_GetImageType(photo) == FIT_RGB16;
    std::array<QByteArray, 3> planes;
    for (QByteArray& p : planes) p.reserve(qsizetype(w) * h * (deep ? 2 : 1));
    for (int y = 0; y < h; ++y) {
        const BYTE* line = FreeImage_GetScanLine(photo, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            if (deep) {
                const auto* px = reinterpret_cast<const FIRGB16*>(line) + x;
                for (int c = 0; c < 3; ++c) {
                    const uint16_t v = c == 0 ? px->red : c == 1 ? px->green : px->blue;
                    planes[size_t(c)].append(char(v >> 8)).append(char(v & 0xFF));
                }
            } else {
                const BYTE* px = line + 3 * x;
                planes[0].append(char(px[FI_RGBA_RED]));
                planes[1].append(char(px[FI_RGBA_GREEN]));
                planes[2].append(char(px[FI_RGBA_BLUE]));
            }
        }
    }
    return planes;
}

// A layered Photoshop file of an RGB photo, as layered writers make one:
// the merged picture raw, behind one layer of the same pixels covering the
// canvas; the offsets of its fields, for the damage.
struct SLayeredPsd {
    QByteArray bytes;
    qsizetype flags = 0, opacity = 0, blend = 0, layerData = 0, merged = 0;
};
struct SLayerKind {
    // The layer's channels raw (0), run-length coded (1), deflated (2), or
    // deflated with each sample given as its difference from the one
    // before it in the row (3).
    int compression = 0;
    // The layer's channels in their order in the file (-1: transparency,
    // every pixel opaque unless `seeThrough`).
    std::vector<int> ids = {0, 1, 2};
    bool seeThrough = false;
    int shiftRight = 0;  // the layer's place: moved right by this many pixels
    bool mergedRle = false;  // the merged picture run-length coded
};
SLayeredPsd layeredPsd(FIBITMAP* photo, const SLayerKind& kind) {
    const int w = int(FreeImage_GetWidth(photo)), h = int(FreeImage_GetHeight(photo));
    const bool deep = FreeImage_GetImageType(photo) == FIT_RGB16;
    const qsizetype rowBytes = qsizetype(w) * (deep ? 2 : 1);
    const std::array<QByteArray, 3> planes = psdPlanes(photo);
    auto be = [](uint32_t v, int bytes) {
        QByteArray out(bytes, '\0');
        for (int k = 0; k < bytes; ++k) out[k] = char(v >> (8 * (bytes - 1 - k)));
        return out;
    };
    // A plane's rows run-length coded: the table of their lengths, the rows.
    auto coded = [&](const QByteArray& plane, QByteArray* table, QByteArray* rows) {
        for (int y = 0; y < h; ++y) {
            const QByteArray codes = packBits(plane.mid(qsizetype(y) * rowBytes, rowBytes));
            *table += be(uint32_t(codes.size()), 2);
            *rows += codes;
        }
    };
    // Each channel's data: its compression, then the rows.
    std::vector<QByteArray> channels;
    for (const int id : kind.ids) {
        QByteArray plane = id >= 0 ? planes[size_t(id)] : QByteArray(rowBytes * h, '\xFF');
        if (id < 0 && kind.seeThrough)
            for (qsizetype k = 0; k < plane.size(); k += 7) plane[k] = '\x40';
        QByteArray data = be(uint32_t(kind.compression), 2);
        if (kind.compression == 0) {
            data += plane;
        } else if (kind.compression == 1) {
            QByteArray table, rows;
            coded(plane, &table, &rows);
            data += table + rows;
        } else {
            if (kind.compression == 3) {
                for (qsizetype row = plane.size() - rowBytes; row >= 0; row -= rowBytes) {
                    const int step = deep ? 2 : 1;
                    for (qsizetype x = rowBytes - step; x >= step; x -= step) {
                        auto at = [&](qsizetype k) { return uint32_t(uint8_t(plane[row + k])); };
                        const uint32_t v = deep ? (at(x) << 8 | at(x + 1)) - (at(x - 2) << 8 | at(x - 1))
                                                : at(x) - at(x - 1);
                        if (deep) plane[row + x] = char(v >> 8);
                        plane[row + x + step - 1] = char(v);
                    }
                }
            }
            data += qCompress(plane).mid(4);  // a zlib stream behind Qt's length
        }
        channels.push_back(data);
    }
    SLayeredPsd out;
    QByteArray& f = out.bytes;
    f = "8BPS" + be(1, 2) + QByteArray(6, '\0') + be(3, 2) + be(uint32_t(h), 4) + be(uint32_t(w), 4) +
        be(deep ? 16 : 8, 2) + be(3, 2);
    f += be(0, 4) + be(0, 4);  // colour mode data, image resources
    // The layer record: its place, channels, blending, extra data (no mask,
    // no blending ranges, a name of four bytes).
    QByteArray record = be(0, 4) + be(uint32_t(kind.shiftRight), 4) + be(uint32_t(h), 4) +
                        be(uint32_t(w + kind.shiftRight), 4) + be(uint32_t(channels.size()), 2);
    for (size_t k = 0; k < channels.size(); ++k)
        record += be(uint16_t(int16_t(kind.ids[k])), 2) + be(uint32_t(channels[k].size()), 4);
    const qsizetype recordAt = f.size() + 4 + 4 + 2;  // the section's and the info's lengths, the count
    out.blend = recordAt + record.size() + 4;  // behind the signature
    out.opacity = out.blend + 4;
    out.flags = out.opacity + 2;
    record += "8BIMnorm" + be(255, 1) + be(0, 1) + be(0, 1) + be(0, 1) + be(12, 4) + be(0, 4) + be(0, 4) +
              QByteArray("\x03lay", 4);
    QByteArray info = be(1, 2) + record;
    out.layerData = recordAt + record.size();
    for (const QByteArray& c : channels) info += c;
    if (info.size() % 2) info += '\0';
    const QByteArray section = be(uint32_t(info.size()), 4) + info + be(0, 4);  // no global mask
    f += be(uint32_t(section.size()), 4) + section;
    out.merged = f.size();
    f += be(kind.mergedRle ? 1 : 0, 2);
    if (!kind.mergedRle) {
        for (const QByteArray& p : planes) f += p;
    } else {
        QByteArray table, rows;
        for (const QByteArray& p : planes) coded(p, &table, &rows);
        f += table + rows;
    }
    return out;
}

TEST_F(DamagedFiles, Photoshop) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray raw = kfmodeltest::Encoded(photo, FIF_PSD, PSD_NONE);
    const QByteArray rle = kfmodeltest::Encoded(photo, FIF_PSD, PSD_RLE);
    ASSERT_EQ(get32be(raw, 26), 0u) << "colour mode data in an RGB file";

    QByteArray colourMode = raw;
    put32be(colourMode, 26, 256);
    QByteArray version3 = raw, version0 = raw, noChannels = raw;
    put16be(version3, 4, 3);
    put16be(version0, 4, 0);
    put16be(noChannels, 12, 0);
    QByteArray depth15 = raw, depth1 = raw;
    put16be(depth15, 22, 15);
    put16be(depth1, 22, 1);
    // Three 8- and 16-bit channels labelled CMYK.
    FIBITMAP* photo16 = bitmaps.keep(FreeImage_ConvertToType(photo, FIT_RGB16));
    ASSERT_TRUE(photo16);
    QByteArray cmyk3 = raw, cmyk3Deep = kfmodeltest::Encoded(photo16, FIF_PSD, PSD_NONE);
    ASSERT_EQ(get16be(cmyk3Deep, 22), 16u);
    ASSERT_EQ(get16be(cmyk3Deep, 12), 3u);
    put16be(cmyk3, 24, 4);
    put16be(cmyk3Deep, 24, 4);
    QByteArray depth0 = raw, depth0Deep = kfmodeltest::Encoded(photo16, FIF_PSD, PSD_NONE);
    put16be(depth0, 22, 0);
    put16be(depth0Deep, 22, 0);
    // The sections' lengths, and where the picture's compression lies.
    const qsizetype resources = 30, layers = resources + 4 + get32be(raw, resources);
    const qsizetype compression = layers + 4 + get32be(raw, layers);
    QByteArray unknownCoding = raw, resourcesGrown = raw;
    // The image resources' blocks: resolution (1005, 16 bytes), then
    // display information (1007, 14 bytes).
    ASSERT_EQ(get16be(raw, resources + 8), 1005u);
    ASSERT_EQ(get16be(raw, resources + 4 + 28 + 4), 1007u);
    QByteArray resourceName = raw, resourceId = raw, resourceSignature = raw;
    resourceName[resources + 10] = char(127);  // the first block's name length
    put16be(resourceId, resources + 8, 1007);
    resourceSignature[resources + 4 + 28 + 3] = 'X';
    put16be(unknownCoding, compression, 7);
    put32be(resourcesGrown, resources, uint32_t(raw.size()));
    QByteArray rowTableGrown = rle, lastRowLonger = rle, lastRowShorter = rle;
    QByteArray middleRowShorter = rle, middleRowLonger = rle, runLonger = rle, runShorter = rle;
    {
        const qsizetype rleLayers = resources + 4 + get32be(rle, resources);
        const qsizetype table = rleLayers + 4 + get32be(rle, rleLayers) + 2;
        put16be(rowTableGrown, table, 0xFFFF);  // the first row's length
        put16be(rowTableGrown, table + 2, 0xFFFF);
        const qsizetype last = table + 2 * (3 * qsizetype(FreeImage_GetHeight(photo)) - 1);
        put16be(lastRowLonger, last, get16be(rle, last) + 4);
        put16be(lastRowShorter, last, get16be(rle, last) - 4);
        // A middle row's length two smaller: the library would read its
        // codes two bytes short and every row behind it two bytes off; the
        // codes read one row after the other give every row and end with
        // the file.
        const qsizetype rows = 3 * qsizetype(FreeImage_GetHeight(photo)), middle = rows / 2;
        put16be(middleRowShorter, table + 2 * middle, get16be(rle, table + 2 * middle) - 2);
        put16be(middleRowLonger, table + 2 * middle, get16be(rle, table + 2 * middle) + 2);
        // The low bit of a run's code flipped in a middle row: the run one
        // byte longer (an odd code) or shorter (an even one), the row's
        // codes giving a byte more or less than the row holds.
        qsizetype at = table + 2 * rows;
        for (qsizetype r = 0; r < rows; ++r) {
            const qsizetype end = at + get16be(rle, table + 2 * r);
            for (qsizetype p = at; r >= middle && p < end;) {
                const uint8_t c = uint8_t(rle[p]);
                QByteArray& into = c & 1 ? runLonger : runShorter;
                if (c > 129 && c < 255 && into == rle) into = xored(rle, p, 0x01);
                p += c < 128 ? c + 2 : c > 128 ? 2 : 1;
            }
            at = end;
        }
        ASSERT_NE(runLonger, rle);
        ASSERT_NE(runShorter, rle);
    }

    check("photo.psd", raw,
          {
              {"photo-rle.psd", rle, same()},
              // Colour mode data in an RGB picture (0 -> 256 bytes): the rows
              // would be read 256 bytes off, shifted sideways.
              {"colour-mode-256.psd", colourMode, early(EDamage::Undecodable)},
              // The signature with a version no writer gives, or no
              // channels: a damaged Photoshop file, not "not an image".
              {"version-3.psd", version3, early(EDamage::Undecodable)},
              {"version-0.psd", version0, early(EDamage::Undecodable)},
              {"no-channels.psd", noChannels, early(EDamage::Undecodable)},
              // 15 bits per channel: no writer gives it.
              {"depth-15.psd", depth15, early(EDamage::Undecodable)},
              // One bit per channel: only a bitmap picture has it, not an
              // RGB one (read so, it is dark noise).
              {"depth-1.psd", depth1, early(EDamage::Undecodable)},
              // 0 bits per channel: the library opened a 16-bit one.
              {"depth-0.psd", depth0, early(EDamage::Undecodable)},
              {"depth-0-16-bit.psd", depth0Deep, early(EDamage::Undecodable)},
              // A colour mode of more colours than the picture's channels.
              {"cmyk-3-channels.psd", cmyk3, early(EDamage::Undecodable)},
              {"cmyk-3-channels-16-bit.psd", cmyk3Deep, early(EDamage::Undecodable)},
              // A compression method beyond the four defined.
              {"compression-7.psd", unknownCoding, early(EDamage::Undecodable)},
              // A resource block damaged: its name's length grown, the
              // resolution labelled display information, the second
              // block's signature changed. The pixels are all there (the
              // other readers give them); the library, shown the damaged
              // block, reads no picture size.
              {"resource-name-grown.psd", resourceName, same()},
              {"resource-resolution-as-display.psd", resourceId, same()},
              {"resource-second-signature.psd", resourceSignature, same()},
              // Length fields: the image resources, the row table.
              {"resources-grown.psd", resourcesGrown, early(EDamage::EndsEarly)},
              {"rle-row-table-grown.psd", rowTableGrown, early(EDamage::EndsEarly)},
              // The last row's length four smaller (one bit) or larger,
              // claiming bytes past the end of the file: its codes are all
              // there and decoded until the row is full.
              {"rle-last-row-shorter.psd", lastRowShorter, same()},
              {"rle-last-row-longer.psd", lastRowLonger, same()},
              // A middle row's length changed: the table is rebuilt from the
              // codes (read at the entry, the library copies a negative
              // count of bytes, or garbles the rows).
              {"rle-middle-row-shorter.psd", middleRowShorter, same()},
              // Not where the data end, the codes give no proof that the
              // table alone is wrong; two larger, the table claims bytes
              // past the end (the other readers refuse both).
              {"rle-middle-row-shorter-bytes-behind.psd", middleRowShorter + QByteArray(4, '\0'),
               early(EDamage::Undecodable)},
              {"rle-middle-row-longer.psd", middleRowLonger, early(EDamage::EndsEarly)},
              // A run's code changed: the codes do not give the rows' bytes,
              // neither at the table's lengths nor one row after the other.
              {"rle-run-longer.psd", runLonger, early(EDamage::Undecodable)},
              {"rle-run-shorter.psd", runShorter, early(EDamage::Undecodable)},
              {"cut.psd", raw.left(raw.size() * 2 / 3), early(EDamage::EndsEarly)},
          });
}

// A layered file whose merged picture ends early: its only layer gives the
// picture when its pixels are what the merged picture shows (covering the
// canvas, normal blending, full opacity, visible, opaque where the merged
// picture has no transparency); otherwise it ends early as any other.
TEST_F(DamagedFiles, PhotoshopLayers) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    // 16 bits whose low byte is not the high one: a sample read in the
    // wrong byte order shows.
    FIBITMAP* deep = bitmaps.keep(FreeImage_ConvertToType(photo, FIT_RGB16));
    ASSERT_TRUE(deep);
    for (unsigned y = 0; y < FreeImage_GetHeight(deep); ++y) {
        auto* px = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(deep, y));
        for (unsigned x = 0; x < FreeImage_GetWidth(deep); ++x) {
            px[x].red ^= uint16_t((x * 7 + y) & 0xFF);
            px[x].green ^= uint16_t((x + y * 3) & 0xFF);
            px[x].blue ^= uint16_t((x * y) & 0xFF);
        }
    }
    const qsizetype plane = qsizetype(FreeImage_GetWidth(photo)) * FreeImage_GetHeight(photo);
    // Cut inside the merged picture's second plane (or its row table).
    auto cutInMerged = [&](const SLayeredPsd& f, qsizetype planeBytes) {
        return f.bytes.left(f.merged + 2 + planeBytes + planeBytes / 3);
    };
    const SLayeredPsd raw = layeredPsd(photo, {});
    const SLayeredPsd rle = layeredPsd(photo, {.compression = 1, .mergedRle = true});
    const SLayeredPsd alphaFirst = layeredPsd(photo, {.compression = 1, .ids = {-1, 2, 0, 1}});
    const SLayeredPsd deflated = layeredPsd(photo, {.compression = 2, .mergedRle = true});
    const SLayeredPsd predicted = layeredPsd(photo, {.compression = 3});
    const SLayeredPsd seeThrough = layeredPsd(photo, {.ids = {0, 1, 2, -1}, .seeThrough = true});
    const SLayeredPsd shifted = layeredPsd(photo, {.shiftRight = 1});
    QByteArray hidden = cutInMerged(raw, plane), halfOpaque = hidden, multiply = hidden;
    hidden[raw.flags] = char(hidden[raw.flags] | 0x02);
    halfOpaque[raw.opacity] = char(128);
    multiply.replace(raw.blend, 4, "mul ");
    // A row's table entry in the layer's first channel one larger: the
    // channel no longer whole.
    QByteArray layerRowLonger = cutInMerged(rle, plane);
    put16be(layerRowLonger, rle.layerData + 2 + 2 * 10, get16be(rle.bytes, rle.layerData + 2 + 2 * 10) + 1);
    check("layered.psd", raw.bytes,
          {
              {"layered-cut-in-merged.psd", cutInMerged(raw, plane), same()},
              {"layered-cut-before-merged.psd", raw.bytes.left(raw.merged), same()},
              {"layered-rle-cut-in-merged.psd", cutInMerged(rle, plane), same()},
              {"layered-deflated-cut-in-merged.psd", cutInMerged(deflated, plane), same()},
              {"layered-predicted-cut-in-merged.psd", cutInMerged(predicted, plane), same()},
              // The transparency channel first, the colours in another order.
              {"layered-alpha-first-cut.psd", cutInMerged(alphaFirst, plane), same()},
              // The layer's pixels are not the picture.
              {"layered-see-through-cut.psd", cutInMerged(seeThrough, plane), early(EDamage::EndsEarly)},
              {"layered-shifted-cut.psd", cutInMerged(shifted, plane), early(EDamage::EndsEarly)},
              {"layered-hidden-cut.psd", hidden, early(EDamage::EndsEarly)},
              {"layered-half-opaque-cut.psd", halfOpaque, early(EDamage::EndsEarly)},
              {"layered-multiply-cut.psd", multiply, early(EDamage::EndsEarly)},
              // The layer itself damaged or cut.
              {"layered-layer-row-longer-cut.psd", layerRowLonger, early(EDamage::EndsEarly)},
              {"layered-cut-in-layer.psd", raw.bytes.left(raw.merged - plane), early(EDamage::EndsEarly)},
          });
    const SLayeredPsd raw16 = layeredPsd(deep, {});
    const SLayeredPsd rle16 = layeredPsd(deep, {.compression = 1, .ids = {-1, 0, 1, 2}});
    const SLayeredPsd predicted16 = layeredPsd(deep, {.compression = 3});
    check("layered-16.psd", raw16.bytes,
          {
              {"layered-16-cut-in-merged.psd", cutInMerged(raw16, 2 * plane), same()},
              {"layered-16-rle-cut-in-merged.psd", cutInMerged(rle16, 2 * plane), same()},
              {"layered-16-predicted-cut-in-merged.psd", cutInMerged(predicted16, 2 * plane), same()},
          });
}

// ---- BMP ----

TEST_F(DamagedFiles, Bmp) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    FIBITMAP* palette = bitmaps.keep(FreeImage_ColorQuantize(photo, FIQ_WUQUANT));
    const QByteArray rgb = kfmodeltest::Encoded(photo, FIF_BMP);
    const QByteArray indexed = kfmodeltest::Encoded(palette, FIF_BMP);
    const QByteArray rle8 = rle8AsWritten(kfmodeltest::Encoded(palette, FIF_BMP, BMP_SAVE_RLE));
    ASSERT_TRUE(rle8.endsWith(QByteArray("\0\0\0\1", 4))) << "the codes do not end their last row, then the picture";

    QByteArray rle8Giant = rle8, rgbTaller = rgb, rgbAsRle8 = rgb, paletteGrown = indexed;
    put32le(rle8Giant, 18, 640);
    put32le(rle8Giant, 22, 30000);
    put32le(rgbTaller, 22, 1024);
    put32le(rgbAsRle8, 30, 1);
    put32le(paletteGrown, 46, 0x14000100);
    const qsizetype data = get32le(rle8, 10);
    auto withOffset = [](QByteArray b, uint32_t offset) {
        put32le(b, 10, offset);
        return b;
    };
    // The headers and palette of `b`, then its bytes from `from` on as the rows.
    auto fromPaletteOn = [](const QByteArray& b, uint32_t from) {
        const uint32_t rows = get32le(b, 10);
        QByteArray out = b.left(rows) + b.mid(from);
        put32le(out, 2, uint32_t(out.size()));
        return out;
    };

    check("indexed.bmp", indexed,
          {
              {"photo.bmp", rgb, same("photo.bmp")},  // opens
              // Version 5 headers.
              {"photo-v5.bmp", version5(rgb), same("photo.bmp")},
              {"indexed-v5.bmp", version5(indexed), same()},
              {"rle8-v5.bmp", version5(rle8), same()},
              // Its pixels' offset damaged to point inside the header: the
              // rows are read from there, as every reader reads them.
              {"photo-v5-offset-in-header.bmp", withOffset(version5(rgb), 136), changed("photo.bmp")},
              {"indexed-v5-offset-in-header.bmp", withOffset(version5(indexed), 136), changed()},
              // Behind the 40-byte header a palette picture's offset inside
              // the header is damaged: no reader makes a picture of
              // run-length codes read from there.
              {"rle8-offset-in-header.bmp", withOffset(rle8, 1), early(EDamage::Undecodable)},
              // One inside the palette: every reader takes the rows from
              // there (the library, shown the palette, too), as from a file
              // holding the palette, then those bytes.
              {"indexed-rows-from-454.bmp", fromPaletteOn(indexed, 14 + 40 + 4 * 100), changed()},
              {"indexed-offset-in-palette.bmp", withOffset(indexed, 14 + 40 + 4 * 100),
               same("indexed-rows-from-454.bmp")},
              // Run-length coded, as ImageMagick writes it: every row ended,
              // then the picture; the same pixels as uncompressed.
              {"rle8.bmp", rle8, same()},
              // The last row ended by the end of the picture alone, or no end
              // code at all.
              {"rle8-no-last-row-end.bmp", rle8AsWritten(rle8.left(rle8.size() - 4) + QByteArray("\0\1", 2)), same()},
              {"rle8-no-end.bmp", rle8AsWritten(rle8.left(rle8.size() - 2)), same()},
              // A header claiming 640 x 30000 over codes for 512 rows.
              {"rle8-640x30000.bmp", rle8Giant, early(EDamage::EndsEarly), true},
              // Zeroed codes read as rows ended one after the other, past
              // the last row.
              {"rle8-zeroed.bmp", zeroed(rle8, data + (rle8.size() - data) / 2, 4096), early(EDamage::Undecodable)},
              {"rle8-cut.bmp", rle8.left(data + (rle8.size() - data) / 2), early(EDamage::EndsEarly)},
              // RLE8 named for a 24-bit picture.
              {"rgb-as-rle8.bmp", rgbAsRle8, early(EDamage::Undecodable)},
              // A palette larger than 8-bit pixels can index.
              {"palette-grown.bmp", paletteGrown, early(EDamage::Undecodable)},
              // Length fields: a height grown; a cut.
              {"rgb-taller.bmp", rgbTaller, early(EDamage::EndsEarly)},
              {"rgb-cut.bmp", rgb.left(rgb.size() / 2), early(EDamage::EndsEarly)},
          });

    // The height made one row smaller: the codes of the top row, behind the
    // last one the header names, are passed over, as every reader does.
    QByteArray shorter = indexed, rle8Shorter = rle8;
    put32le(shorter, 22, FreeImage_GetHeight(palette) - 1);
    put32le(rle8Shorter, 22, FreeImage_GetHeight(palette) - 1);
    check("indexed-shorter.bmp", shorter, {{"rle8-shorter.bmp", rle8Shorter, same()}});
}

// ---- PCX ----

TEST_F(DamagedFiles, Pcx) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray pcx = kfmodeltest::PcxFile(photo);
    QByteArray wide = pcx, tall = pcx, rowsGrown = pcx;
    put16le(wide, 8, 32767);  // 32768 x 512 from rows of 512 bytes
    put16le(tall, 10, 32767);
    put16le(rowsGrown, 66, 32768);
    QByteArray version1 = pcx;
    version1[1] = 1;
    QByteArray encoding127 = pcx, encoding255 = pcx;
    encoding127[2] = 127;
    encoding255[2] = char(255);
    FIBITMAP* palettized = bitmaps.keep(FreeImage_ColorQuantize(photo, FIQ_WUQUANT));
    const QByteArray colours = kfmodeltest::PcxPaletteFile(palettized);
    QByteArray marker13 = colours, noPalette = colours.left(colours.size() - 769), version4 = colours;
    QByteArray coloursEncoding0 = colours;
    coloursEncoding0[2] = 0;
    marker13[colours.size() - 769] = 13;
    QByteArray kilobyteBehind = colours;
    for (int i = 0; i < 1024; ++i) kilobyteBehind.append(char(i * 7));
    version4[1] = 4;
    QByteArray noRowBytes = pcx;
    put16le(noRowBytes, 66, 0);
    // The encoding byte of run-length coded rows damaged to 0 (as they
    // are): Pillow reads the codes and gives the photo, ImageMagick reads
    // them as pixels. Rows really stored as they are open as they are.
    QByteArray encoding0 = pcx, plainRows = pcx.left(128);
    encoding0[2] = 0;
    plainRows[2] = 0;
    for (unsigned y = 0; y < FreeImage_GetHeight(photo); ++y)
        for (int c = 0; c < 3; ++c)
            for (unsigned x = 0; x < FreeImage_GetWidth(photo); ++x)
                plainRows.append(char(kfmodeltest::Sample(photo, int(x), int(y), c)));

    check("photo.pcx", pcx,
          {
              {"window-32768.pcx", wide, early(EDamage::Undecodable), true},
              {"window-taller.pcx", tall, early(EDamage::EndsEarly), true},
              {"row-bytes-grown.pcx", rowsGrown, early(EDamage::EndsEarly)},
              // Rows of no bytes: the library read them as rows of the width.
              {"row-bytes-0.pcx", noRowBytes, early(EDamage::Undecodable)},
              // A version no writer gives.
              {"version-1.pcx", version1, early(EDamage::Undecodable)},
              // An encoding byte other than 0 or 1: the rows read run-length
              // coded, as every other reader reads them.
              {"encoding-127.pcx", encoding127, same()},
              {"encoding-255.pcx", encoding255, same()},
              // Told by its content alone (the library's check refuses it).
              {"encoding-255.picture", encoding255, same()},
              {"encoding-0.pcx", encoding0, same()},
              {"plain-rows.pcx", plainRows, same()},
              {"cut.pcx", pcx.left(pcx.size() / 2), early(EDamage::EndsEarly)},
          });
    check("colours.pcx", colours,
          {
              // The palette behind the picture's data, not at the file's
              // end: its marker byte damaged, or bytes behind it (a
              // kilobyte, a megabyte of zeros). ImageMagick finds it there;
              // Pillow, looking only at the file's last bytes, shows the
              // indices as grey.
              {"palette-marker-13.pcx", marker13, same()},
              {"kilobyte-behind-palette.pcx", kilobyteBehind, same()},
              {"megabyte-behind-palette.pcx", colours + QByteArray(1 << 20, '\0'), same()},
              // Coded rows said to be stored as they are.
              {"palette-encoding-0.pcx", coloursEncoding0, same()},
              // No palette at all: readers disagree on its colours (the
              // last bytes taken for one, the indices as grey).
              {"palette-missing.pcx", noPalette, early(EDamage::Undecodable)},
              // An 8-bit picture of a version without that palette.
              {"version-4.pcx", version4, early(EDamage::Undecodable)},
          });
}

// ---- SGI ----

TEST_F(DamagedFiles, Sgi) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray raw = kfmodeltest::SgiFile(photo, false), rle = kfmodeltest::SgiFile(photo, true);
    const qsizetype rows = qsizetype(FreeImage_GetHeight(photo)) * 3;
    QByteArray storage2 = raw, dimension = raw, startInTables = rle, runGrown = rle;
    storage2[2] = 2;
    put16be(dimension, 4, 0x83);
    put32be(startInTables, 512 + 4 * (rows / 2), 600);
    // A middle row's last literal run (behind those of 127) one longer.
    {
        const qsizetype width = qsizetype(FreeImage_GetWidth(photo));
        ASSERT_NE(width % 127, 0);
        const qsizetype last = get32be(rle, 512 + 4 * (rows / 2)) + 128 * (width / 127);
        runGrown[last] = char(uint8_t(runGrown[last]) + 1);
    }

    // A middle row's stored length ending inside its last run, and inside
    // its first.
    QByteArray lastRunPastLength = rle, firstRunPastLength = rle;
    {
        const qsizetype row = rows / 2, start = get32be(rle, 512 + 4 * row), length = get32be(rle, 512 + 4 * (rows + row));
        qsizetype at = start, last = start;
        while (at < start + length && (uint8_t(rle[at]) & 0x7F) != 0) {
            last = at;
            const uint8_t code = uint8_t(rle[at]);
            at += 1 + ((code & 0x80) ? (code & 0x7F) : 1);
        }
        put32be(lastRunPastLength, 512 + 4 * (rows + row), uint32_t(last - start + 1));
        put32be(firstRunPastLength, 512 + 4 * (rows + row), 1);
    }

    // The last row's entries (the top row of the blue samples, stored last):
    // its length grown past the file's end, its codes still ending the row
    // inside the file; its start a byte late, the row's codes read from
    // there ending it early (the rest black).
    QByteArray lastLonger = rle, lastLater = rle, oneChannel = rle;
    put16be(oneChannel, 10, 1);
    put32be(lastLonger, 512 + 4 * (2 * rows - 1), get32be(rle, 512 + 4 * (2 * rows - 1)) + 1);
    put32be(lastLater, 512 + 4 * (rows - 1), get32be(rle, 512 + 4 * (rows - 1)) + 1);
    ASSERT_EQ(qsizetype(get32be(rle, 512 + 4 * (rows - 1)) + get32be(rle, 512 + 4 * (2 * rows - 1))), rle.size())
        << "the last row is the file's last bytes";

    check("photo.sgi", raw,
          {
              {"photo-rle.sgi", rle, same()},
              {"last-row-length-past-the-end.sgi", lastLonger, same("photo-rle.sgi")},
              {"last-row-a-byte-late.sgi", lastLater, changed("photo-rle.sgi")},
              // One channel named of three: the second channel's starts are
              // read for the lengths, every one past the file's end.
              {"one-channel-of-three.sgi", oneChannel, early(EDamage::EndsEarly)},
              // A storage or dimension field no writer gives.
              {"storage-2.sgi", storage2, early(EDamage::Undecodable)},
              {"dimension-0x83.sgi", dimension, early(EDamage::Undecodable)},
              // A row's offset pointing into the tables.
              {"row-in-tables.sgi", startInTables, early(EDamage::Undecodable)},
              // A run that gives more than the row.
              {"run-overruns-row.sgi", runGrown, early(EDamage::Undecodable)},
              // A row's length ending inside its last run: its codes give
              // the whole row, as Pillow reads it. Ending inside its first
              // run, the row would be left short.
              {"last-run-past-row-length.sgi", lastRunPastLength, same("photo-rle.sgi")},
              {"first-run-past-row-length.sgi", firstRunPastLength, early(EDamage::Undecodable)},
              // Zeroed codes in a row: a count of 0 ends it early, the rest
              // black, as ImageMagick gives it.
              {"rle-row-zeroed.sgi", zeroed(rle, get32be(rle, 512 + 4 * (rows / 2)) + 200, 64), changed()},
              // Every row's codes zeroed: every row ends at once, a black
              // picture.
              {"black.sgi", zeroed(raw, 512, raw.size() - 512), changed()},
              {"rle-rows-all-zeroed.sgi", zeroed(rle, 512 + rows * 8, rle.size() - 512 - rows * 8), same("black.sgi")},
          });

    // The width grown by one over rows coded for the old one: each row ends
    // a sample short, its last column black.
    const unsigned w = FreeImage_GetWidth(photo), h = FreeImage_GetHeight(photo);
    FIBITMAP* wider = bitmaps.keep(FreeImage_Allocate(int(w + 1), int(h), 24));
    ASSERT_TRUE(wider && FreeImage_Paste(wider, photo, 0, 0, 256));
    QByteArray widthGrown = rle;
    put16be(widthGrown, 6, w + 1);
    check("wider.sgi", kfmodeltest::SgiFile(wider, false), {{"rle-width-grown.sgi", widthGrown, same()}});
}

// ---- PICT ----

// A version 2 PICT as ImageMagick writes one: a 32-bit DirectBitsRect
// (PackBits of each row's red, green and blue planes) or an 8-bit
// PackBitsRect with its colour table, behind the header opcode, a default
// highlight and a clip region. The offsets of its fields, for the damage.
struct SPict {
    QByteArray bytes;
    qsizetype bounds = 0, components = 0, source = 0, destination = 0, rows = 0;
};
SPict pictFile(FIBITMAP* b, bool direct) {
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    SPict p;
    QByteArray& o = p.bytes;
    auto word = [&o](uint32_t v) { o.append(char(v >> 8)).append(char(v)); };
    auto dword = [&](uint32_t v) { word(v >> 16), word(v & 0xFFFF); };
    auto rect = [&] { word(0), word(0), word(uint32_t(h)), word(uint32_t(w)); };
    o = QByteArray(512, '\0');
    word(0);
    rect();
    word(0x0011), word(0x02FF);
    word(0x0C00), word(0xFFFE), word(0), dword(0x00480000), dword(0x00480000), rect(), dword(0);
    word(0x001E);
    word(0x0001), word(10), rect();
    word(direct ? 0x009A : 0x0098);
    if (direct) dword(0xFF);
    word(0x8000 | uint32_t(direct ? 4 * w : w));
    p.bounds = o.size();
    rect();
    word(0), word(direct ? 4 : 0), dword(0), dword(0x00480000), dword(0x00480000);
    word(direct ? 16 : 0), word(direct ? 32 : 8);
    p.components = o.size();
    word(direct ? 3 : 1), word(8), dword(0), dword(0), dword(0);
    if (!direct) {
        const RGBQUAD* palette = FreeImage_GetPalette(b);
        dword(0), word(0), word(255);
        for (uint32_t i = 0; i < 256; ++i)
            word(i), word(palette[i].rgbRed * 257u), word(palette[i].rgbGreen * 257u), word(palette[i].rgbBlue * 257u);
    }
    p.source = o.size();
    rect();
    p.destination = o.size();
    rect();
    word(0);
    p.rows = o.size();
    for (int y = 0; y < h; ++y) {
        QByteArray row;
        if (direct) {
            for (int c = 0; c < 3; ++c)
                for (int x = 0; x < w; ++x) row.append(char(kfmodeltest::Sample(b, x, y, c)));
        } else {
            row = QByteArray(reinterpret_cast<const char*>(FreeImage_GetScanLine(b, h - 1 - y)), w);
        }
        const QByteArray coded = packBits(row);
        word(uint32_t(coded.size()));
        o += coded;
    }
    if (o.size() % 2) o.append('\0');
    word(0x00FF);
    return p;
}

TEST_F(DamagedFiles, Pict) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    FIBITMAP* palettized = bitmaps.keep(FreeImage_ColorQuantize(photo, FIQ_WUQUANT));
    ASSERT_TRUE(palettized);
    const unsigned w = FreeImage_GetWidth(photo), h = FreeImage_GetHeight(photo);

    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "32-bit" : "8-bit");
        const SPict p = pictFile(direct ? photo : palettized, direct);
        const QByteArray& pict = p.bytes;
        const std::string kind = direct ? "direct-" : "indexed-";
        const qsizetype row1 = p.rows + 2 + qsizetype(get16be(pict, p.rows));  // the second row's count
        const qsizetype middle = p.rows + (pict.size() - p.rows) / 2;
        auto set16 = [&pict](qsizetype at, uint32_t v) {
            QByteArray b = pict;
            put16be(b, at, v);
            return b;
        };
        // The codes of a row (at its count): where each begins.
        auto codes = [&pict](qsizetype row) {
            std::vector<qsizetype> out;
            for (qsizetype at = row + 2; at < row + 2 + qsizetype(get16be(pict, row));) {
                out.push_back(at);
                const int code = uint8_t(pict[at]);
                at += code < 128 ? code + 2 : 2;
            }
            return out;
        };
        auto coded = [&](qsizetype at, uint8_t code) {
            QByteArray b = pict;
            b[at] = char(code);
            return b;
        };
        // From the middle on: the first row with a repeat, the first whose
        // last code is a literal run.
        qsizetype repeatRow = p.rows;
        for (unsigned y = 0; y < h / 2; ++y) repeatRow += 2 + get16be(pict, repeatRow);
        qsizetype literalRow = repeatRow, repeat = -1, lastLiteral = -1;
        for (; repeat < 0; repeatRow += 2 + get16be(pict, repeatRow))
            for (const qsizetype at : codes(repeatRow))
                if (repeat < 0 && uint8_t(pict[at]) > 128) repeat = at;
        for (; lastLiteral < 0; literalRow += 2 + get16be(pict, literalRow))
            if (uint8_t(pict[codes(literalRow).back()]) < 127) lastLiteral = codes(literalRow).back();
        qsizetype lastRow = p.rows;
        for (unsigned y = 0; y + 1 < h; ++y) lastRow += 2 + get16be(pict, lastRow);
        // The pixel map's bounds with a side of 0, over rows coded for the
        // frame's size: the frame is the picture, as other readers take it.
        QByteArray frameWider = set16(p.bounds + 6, 0), rightGrown = set16(p.bounds + 4, 0);
        put16be(frameWider, 520, w + 1);
        put16be(rightGrown, p.bounds + 6, w + 1);
        QByteArray boundsAndFrameWider = set16(p.bounds + 6, w + 1);
        QByteArray headerOpAndCount = set16(row1, get16be(pict, row1) - 1);
        put16be(headerOpAndCount, 526, 0x0C01);
        put16be(boundsAndFrameWider, 520, w + 1);
        check(kind + "photo.pict", pict,
              {
                  // Rows' byte counts of 0.
                  {kind + "rows-zeroed.pict", zeroed(pict, p.rows, pict.size() - p.rows), early(EDamage::Undecodable)},
                  {kind + "4k-of-rows-zeroed.pict", zeroed(pict, middle, 4096), early(EDamage::Undecodable)},
                  // One byte short: the row's codes go on past its count, and
                  // every later count is read from inside row data.
                  {kind + "row-count-1-short.pict", set16(row1, get16be(pict, row1) - 1), early(EDamage::Undecodable)},
                  // The header opcode one more, a reserved one of the same
                  // size: read past as such, the rows behind it as well.
                  {kind + "header-op-0C01.pict", set16(526, 0x0C01), same()},
                  {kind + "header-op-0C01-row-count-1-short.pict", headerOpAndCount, early(EDamage::Undecodable)},
                  {kind + "row-run-past-count.pict", coded(lastLiteral, uint8_t(pict[lastLiteral]) + 1),
                   early(EDamage::Undecodable)},
                  // Direct rows that unpack to more than the image
                  // library's row holds: written past the picture's memory.
                  // Indexed rows are unpacked into the bitmap's own rows:
                  // a row field short of the width whose rows each give
                  // the width's pixels is the field damaged, and every
                  // reader gives the picture.
                  {kind + "row-bytes-too-few.pict", set16(p.bounds - 2, 0x8000 | (direct ? 2 * w : w / 2)),
                   direct ? early(EDamage::Undecodable) : same()},
                  {kind + "row-bytes-2-short.pict", set16(p.bounds - 2, 0x8000 | (direct ? 4 * w - 2 : w - 2)),
                   same()},
                  // Sides of 32768 and more, or rectangles upside down.
                  {kind + "frame-top-32768.pict", set16(514, 32768), early(EDamage::Undecodable)},
                  {kind + "frame-left-65535.pict", set16(516, 65535), early(EDamage::Undecodable)},
                  {kind + "frame-right-32767.pict", set16(520, 32767), early(EDamage::Undecodable)},
                  {kind + "bounds-top-32767.pict", set16(p.bounds, 32767), early(EDamage::Undecodable)},
                  {kind + "bounds-right-65535.pict", set16(p.bounds + 6, 65535), early(EDamage::Undecodable)},
                  {kind + "source-right-32768.pict", set16(p.source + 6, 32768), early(EDamage::Undecodable)},
                  {kind + "destination-bottom-65535.pict", set16(p.destination + 4, 65535),
                   early(EDamage::Undecodable)},
                  // Components no pixel holds.
                  {kind + "components-0.pict", set16(p.components, 0), early(EDamage::Undecodable)},
                  {kind + "components-5.pict", set16(p.components, 5), early(EDamage::Undecodable)},
                  {kind + "component-size-32768.pict", set16(p.components + 2, 32768), early(EDamage::Undecodable)},
                  // A component size beyond the pixel's bits: every reader
                  // goes by the pixel's size and gives the picture.
                  {kind + "component-size-4104.pict", set16(p.components + 2, 4104), same()},
                  // A count of components the rows do not hold: direct
                  // pixels are stored a plane per component, and read as two
                  // or four planes they are another picture; an indexed
                  // pixel is its index whatever the count.
                  {kind + "components-2.pict", set16(p.components, 2), direct ? early(EDamage::Undecodable) : same()},
                  {kind + "components-4.pict", set16(p.components, 4), direct ? early(EDamage::Undecodable) : same()},
                  // The width one more than the rows were coded for: direct
                  // rows are read as planes of the wider width, a picture
                  // of shifted planes; indexed ones by their row field, of
                  // the frame's width, which other readers give whole.
                  {kind + "bounds-right-grown.pict", set16(p.bounds + 6, w + 1),
                   direct ? early(EDamage::Undecodable) : same()},
                  {kind + "bounds-and-frame-right-grown.pict", boundsAndFrameWider, early(EDamage::Undecodable)},
                  {kind + "cut.pict", pict.left(middle), early(EDamage::EndsEarly)},
                  {kind + "header-cut.pict", pict.left(p.bounds + 4), early(EDamage::EndsEarly)},
                  // A run in a row one shorter, or 128 long: the row's
                  // codes give fewer or more bytes than the row, its pixels
                  // change as other readers show them.
                  {kind + "row-run-shorter.pict", coded(repeat, uint8_t(pict[repeat]) + 1), changed()},
                  {kind + "row-run-longer.pict", coded(repeat, 0x81), changed()},
                  // A frame a little larger than the pixel map: the picture
                  // is the pixel map.
                  {kind + "frame-bottom-grown.pict", set16(518, h + 1), same()},
                  // A source or destination rectangle empty: the pixel map
                  // is drawn whole all the same, by every reader.
                  {kind + "source-right-0.pict", set16(p.source + 6, 0), same()},
                  {kind + "destination-bottom-0.pict", set16(p.destination + 4, 0), same()},
                  {kind + "bounds-right-0.pict", set16(p.bounds + 6, 0), same()},
                  {kind + "bounds-bottom-0.pict", set16(p.bounds + 4, 0), same()},
                  {kind + "bounds-bottom-0-right-grown.pict", rightGrown, same()},
                  // ... but not when the rows were coded for another width.
                  {kind + "bounds-right-0-frame-wider.pict", frameWider, early(EDamage::Undecodable)},
                  // The last row's count grown over the picture's end
                  // opcode: its codes give the row, and one more byte the
                  // row has no room for.
                  {kind + "last-row-count-2-more.pict", set16(lastRow, get16be(pict, lastRow) + 2), same()},
              });
    }

    // Indexed rows are unpacked into the bitmap, bottom row first in its
    // memory: the first row's excess would be written past its end, a
    // later row's over the start of the row above it. Other readers keep
    // each row's pixels.
    const SPict p = pictFile(palettized, false);
    qsizetype repeat = p.rows + 2;
    while (uint8_t(p.bytes[repeat]) <= 128 || uint8_t(p.bytes[repeat]) > 250)
        repeat += uint8_t(p.bytes[repeat]) < 128 ? uint8_t(p.bytes[repeat]) + 2 : 2;
    ASSERT_LT(repeat, p.rows + 2 + qsizetype(get16be(p.bytes, p.rows)));
    QByteArray longer = p.bytes;
    longer[repeat] = char(0x81);
    // Bounds 12 pixels narrower than the rows were coded for (the row
    // field still theirs): every row gives 12 bytes more than its line, and
    // the picture is the photo's left part.
    const unsigned narrow = w - 12;
    FIBITMAP* left = bitmaps.keep(FreeImage_Copy(palettized, 0, 0, int(narrow), int(h)));
    ASSERT_TRUE(left);
    ASSERT_FALSE(write("indexed-photo-left.pict", pictFile(left, false).bytes).isEmpty());
    QByteArray narrower = p.bytes, pixelSize1 = p.bytes;
    put16be(pixelSize1, p.components - 2, 1);
    put16be(narrower, p.bounds + 6, narrow);
    put16be(narrower, 520, narrow);
    check("indexed-photo.pict", p.bytes,
          {
              {"indexed-first-row-run-longer.pict", longer, changed()},
              {"indexed-bounds-narrower.pict", narrower, same("indexed-photo-left.pict")},
              // One bit a pixel over rows of 8-bit codes: every row gives far
              // more than its line, and the image library cannot be shown
              // them trimmed.
              {"indexed-pixel-size-1.pict", pixelSize1, early(EDamage::Undecodable)},
          });
}

// ---- GIF ----

TEST_F(DamagedFiles, Gif) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    FIBITMAP* palette = bitmaps.keep(FreeImage_ColorQuantize(photo, FIQ_WUQUANT));
    const QByteArray gif = kfmodeltest::Encoded(palette, FIF_GIF);
    const qsizetype picture = gifPicture(gif);
    ASSERT_EQ(uint8_t(gif[picture]), 0x2C);
    const qsizetype codes = picture + 10 + ((uint8_t(gif[picture + 9]) & 0x80) ? 3 * (2 << (gif[picture + 9] & 7)) : 0);

    QByteArray screen = gif, giant = gif, badCode = gif;
    put16le(screen, 6, 65535);
    put16le(screen, 8, 65535);
    put16le(giant, 6, 65535);
    put16le(giant, 8, 65535);
    put16le(giant, picture + 5, 65535);
    put16le(giant, picture + 7, 65535);
    // The first code, a value beyond the table.
    badCode[codes + 1] = badCode[codes + 2] = badCode[codes + 3] = char(0xFF);

    check("photo.gif", gif,
          {
              // A logical screen grown around the intact picture: the
              // decoder gives the picture.
              {"screen-65535.gif", screen, same()},
              {"no-trailer.gif", gif.left(gif.size() - 1), same()},
              // Cut behind the picture's last data sub-block: its block
              // terminator and the trailer missing, every pixel there.
              {"no-terminator.gif", gif.left(gif.size() - 2), same()},
              // The trailer damaged behind the whole picture.
              {"trailer-damaged.gif", gif.left(gif.size() - 1) + "=", same()},
              // The picture claiming 65535 x 65535 over codes for 512 x 512.
              {"picture-65535.gif", giant, early(EDamage::EndsEarly), true},
              {"code-not-in-table.gif", badCode, early(EDamage::Undecodable)},
              {"cut.gif", gif.left(gif.size() / 2), early(EDamage::EndsEarly)},
          });
}

// ---- JPEG 2000 ----

TEST_F(DamagedFiles, Jpeg2000) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray jp2 = kfmodeltest::Encoded(photo, FIF_JP2);
    // The code stream box, the file's last.
    qsizetype box = 0;
    while (box + 8 <= jp2.size() && jp2.mid(box + 4, 4) != "jp2c") box += qsizetype(get32be(jp2, box));
    ASSERT_LE(box + 8, jp2.size()) << "no code stream box";
    ASSERT_EQ(box + qsizetype(get32be(jp2, box)), jp2.size()) << "the code stream box is not the last";
    QByteArray boxLonger = jp2, boxMuchLonger = jp2, boxShorter = jp2;
    put32be(boxLonger, box, get32be(jp2, box) + 1);
    put32be(boxShorter, box, get32be(jp2, box) - 1);
    put32be(boxMuchLonger, box, get32be(jp2, box) + 4096);

    check("photo.jp2", jp2,
          {
              // A code stream box claiming more than the file holds, its
              // code stream whole up to its end marker.
              {"box-one-longer.jp2", boxLonger, same()},
              {"box-4096-longer.jp2", boxMuchLonger, same()},
              // One byte shorter than the file, the code stream whole to its
              // end marker behind it: every reader takes the code stream.
              {"box-one-shorter.jp2", boxShorter, same()},
              // Cut in the code stream: its box and the code stream end early.
              {"cut.jp2", jp2.left(jp2.size() - 100), early(EDamage::EndsEarly)},
              {"cut-box-longer.jp2", boxLonger.left(jp2.size() - 100), early(EDamage::EndsEarly)},
          });
}

// A sample depth damaged: the code stream's depth of a component (one byte
// of its size segment), or the JP2 image header's. Decoded at the damaged
// depth the picture comes out clipped, shifted or as noise; the rest of the
// file still tells the depth it was coded with (the colour transform's
// three components share one, a reversible wavelet's lowest band has as
// many bit planes as the samples have bits). The image header damaged alone
// leaves the code stream's picture, which every reader gives.
TEST_F(DamagedFiles, Jpeg2000Depth) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    FIBITMAP* grey = bitmaps.keep(FreeImage_ConvertToGreyscale(photo));
    ASSERT_TRUE(grey);
    // The depth byte (bits less one) of component `c` in the size segment,
    // and the image header's.
    auto depthAt = [](const QByteArray& b, int c) { return b.indexOf(QByteArray("\xFF\x4F\xFF\x51", 4)) + 42 + 3 * c; };
    auto withDepths = [&](const QByteArray& b, std::initializer_list<int> components, uint8_t bits) {
        QByteArray out = b;
        for (int c : components) out[depthAt(b, c)] = char(bits - 1);
        return out;
    };
    auto withHeaderDepth = [](const QByteArray& b, uint8_t bits) {
        QByteArray out = b;
        out[b.indexOf("ihdr") + 14] = char(bits - 1);
        return out;
    };
    const QByteArray jp2 = kfmodeltest::Encoded(photo, FIF_JP2), j2k = kfmodeltest::Encoded(photo, FIF_J2K);
    const QByteArray greyJp2 = kfmodeltest::Encoded(grey, FIF_JP2), greyJ2k = kfmodeltest::Encoded(grey, FIF_J2K);
    for (const QByteArray* b : {&jp2, &j2k, &greyJp2, &greyJ2k}) ASSERT_EQ(uint8_t(b->at(depthAt(*b, 0))), 7);
    ASSERT_EQ(uint8_t(jp2[jp2.indexOf("ihdr") + 14]), 7);
    ASSERT_EQ(uint8_t(greyJp2[greyJp2.indexOf("ihdr") + 14]), 7);

    check("depth-photo.jp2", jp2,
          {
              {"depth-first-2.jp2", withDepths(jp2, {0}, 2), early(EDamage::Undecodable)},
              {"depth-first-15.jp2", withDepths(jp2, {0}, 15), early(EDamage::Undecodable)},
              {"depth-third-9.jp2", withDepths(jp2, {2}, 9), early(EDamage::Undecodable)},
              {"depth-all-2.jp2", withDepths(jp2, {0, 1, 2}, 2), early(EDamage::Undecodable)},
              {"depth-all-12.jp2", withDepths(jp2, {0, 1, 2}, 12), early(EDamage::Undecodable)},
              {"header-depth-2.jp2", withHeaderDepth(jp2, 2), same()},
              {"header-depth-15.jp2", withHeaderDepth(jp2, 15), same()},
          });
    check("depth-photo.j2k", j2k,
          {
              {"depth-first-2.j2k", withDepths(j2k, {0}, 2), early(EDamage::Undecodable)},
              {"depth-second-15.j2k", withDepths(j2k, {1}, 15), early(EDamage::Undecodable)},
              {"depth-all-16.j2k", withDepths(j2k, {0, 1, 2}, 16), early(EDamage::Undecodable)},
          });
    check("depth-grey.jp2", greyJp2,
          {
              {"depth-grey-2.jp2", withDepths(greyJp2, {0}, 2), early(EDamage::Undecodable)},
              {"depth-grey-15.jp2", withDepths(greyJp2, {0}, 15), early(EDamage::Undecodable)},
              {"header-depth-grey-2.jp2", withHeaderDepth(greyJp2, 2), same()},
          });
    // The exponents damaged instead, the depth whole: they tell no depth,
    // and the picture decodes as every reader gives it.
    const qsizetype exponents = greyJ2k.indexOf(QByteArray("\xFF\x5C", 2)) + 5;
    ASSERT_EQ(uint8_t(greyJ2k[exponents - 1]) & 0x1F, 0) << "the code stream is quantized";
    ASSERT_EQ(uint8_t(greyJ2k[exponents]) >> 3, 8);
    check("depth-grey.j2k", greyJ2k,
          {
              {"depth-grey-2.j2k", withDepths(greyJ2k, {0}, 2), early(EDamage::Undecodable)},
              {"depth-grey-15.j2k", withDepths(greyJ2k, {0}, 15), early(EDamage::Undecodable)},
              {"exponents-zeroed.j2k", zeroed(greyJ2k, exponents, 16), changed()},
              {"exponent-lowest-9.j2k", xored(greyJ2k, exponents, 0x08), changed()},
          });
}

// ---- WebP ----

// The simple (lossy) WebP in the extended container, as writers that keep
// metadata give it: the VP8X header saying an EXIF chunk follows, the
// picture's chunk, the EXIF chunk (a TIFF header and an empty directory).
QByteArray webpWithExif(const QByteArray& simple) {
    const QByteArray picture = simple.mid(12);
    const uint32_t w = 0x3FFF & get16le(simple, 26), h = 0x3FFF & get16le(simple, 28);
    QByteArray vp8x = QByteArray("VP8X") + QByteArray(15, '\0');
    put32le(vp8x, 4, 10);
    vp8x[8] = char(0x08);
    put32le(vp8x, 12, w - 1);  // 24 bits each, the next field's byte rewritten below
    put32le(vp8x, 15, h - 1);
    vp8x.truncate(18);
    const QByteArray tiff("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
    QByteArray exif = QByteArray("EXIF") + QByteArray(4, '\0') + tiff;
    put32le(exif, 4, uint32_t(tiff.size()));
    QByteArray out = QByteArray("RIFF") + QByteArray(4, '\0') + QByteArray("WEBP") + vp8x + picture + exif;
    put32le(out, 4, uint32_t(out.size() - 8));
    return out;
}

TEST_F(DamagedFiles, WebP) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray simple = kfmodeltest::Encoded(photo, FIF_WEBP, 90);
    ASSERT_EQ(simple.mid(12, 4), QByteArray("VP8 "));
    const QByteArray webp = webpWithExif(simple);
    const qsizetype exif = webp.lastIndexOf("EXIF");

    QByteArray renamed = webp;
    renamed[exif + 3] = 'G';
    check("photo.webp", webp,
          {
              {"simple.webp", simple, same()},
              // The EXIF chunk's name damaged: an unknown chunk, passed over
              // as every reader does; the picture is whole.
              {"exif-chunk-renamed.webp", renamed, same()},
              // The header's flag for the EXIF chunk lost while the chunk is
              // there.
              {"exif-flag-lost.webp", xored(webp, 20, 0x08), same()},
          });
}

// ---- PNM ----

// The photograph's first channel as a binary PGM, or all three as a PPM, of
// the given largest sample value (above 255: two bytes a sample, the 8-bit
// samples times 257).
QByteArray pnmPhoto(FIBITMAP* rgb, bool colour, uint32_t maxValue) {
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    QByteArray out = QByteArray(colour ? "P6\n" : "P5\n") + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n' +
                     QByteArray::number(maxValue) + '\n';
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < (colour ? 3 : 1); ++c) {
                const uint32_t v = kfmodeltest::Sample(rgb, x, y, c);
                if (maxValue > 255) out.append(char((v * 257) >> 8));
                out.append(char(maxValue > 255 ? (v * 257) & 0xFF : v));
            }
    return out;
}

// The photograph as a plain (text) PPM, and as a plain bitmap (P1) of its
// red samples' top bit.
QByteArray plainPpm(FIBITMAP* rgb) {
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    QByteArray out = "P3\n" + QByteArray::number(w) + ' ' + QByteArray::number(h) + "\n255\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) out += QByteArray::number(kfmodeltest::Sample(rgb, x, y, c)) + ' ';
        out += '\n';
    }
    return out;
}
QByteArray plainBitmap(FIBITMAP* rgb) {
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    QByteArray out = "P1\n# red above half\n" + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out += kfmodeltest::Sample(rgb, x, y, 0) >= 128 ? "1 " : "0 ";
        out += '\n';
    }
    return out;
}

// A PNM file with another largest sample value in its header.
QByteArray withMaxValue(const QByteArray& pnm, uint32_t maxValue) {
    const qsizetype at = pnm.indexOf('\n', 3) + 1, end = pnm.indexOf('\n', at);
    QByteArray out = pnm;
    return out.replace(at, end - at, QByteArray::number(maxValue));
}

TEST_F(DamagedFiles, Pnm) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray ppm16 = pnmPhoto(photo, true, 65535), pgm = pnmPhoto(photo, false, 255);
    // Every sample but 0 white.
    QByteArray white = pgm;
    for (qsizetype at = pgm.indexOf("255\n") + 4; at < white.size(); ++at)
        if (white[at] != 0) white[at] = char(255);

    // A largest value one below the full one: the samples above it (those
    // of full value) stay at full value, as every reader gives them; the
    // others scale by a factor that leaves them as they are.
    check("photo16.ppm", ppm16, {{"max-65534.ppm", withMaxValue(ppm16, 65534), same()}});
    // A largest value of 1 over samples up to 255: every sample above 0 is
    // white, as most readers give it.
    check("photo.pgm", pgm,
          {
              {"white.pgm", white, changed()},  // the picture the readers give
              {"max-1.pgm", withMaxValue(pgm, 1), same("white.pgm")},
          });
    // A text PPM whose magic number became P1: its numbers' digits were
    // opened as the pixels of a bitmap. A real text bitmap opens.
    QByteArray asBitmap = plainPpm(photo);
    asBitmap[1] = '1';
    check("plain.ppm", plainPpm(photo), {{"plain-magic-p1.ppm", asBitmap, early(EDamage::Undecodable)}});
    check("plain.pbm", plainBitmap(photo), {});
}

// ---- Radiance ----

TEST_F(DamagedFiles, Radiance) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_RGBF));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray hdr = kfmodeltest::Encoded(photo, FIF_HDR);
    const qsizetype size = hdr.indexOf("\n-Y ") + 1;
    ASSERT_GT(size, 0);
    QByteArray upward = hdr;
    upward[size] = '+';
    check("photo.hdr", hdr,
          {
              // The size line's sign of the rows flipped (-Y to +Y): every
              // reader gives the rows as stored, the first on top.
              {"rows-plus-y.hdr", upward, same()},
          });
}

// ---- PNG ----

TEST_F(DamagedFiles, Png) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray png = kfmodeltest::Encoded(photo, FIF_PNG);
    ASSERT_TRUE(png.endsWith(pngChunk("IEND", {})));
    const auto chunks = pngChunks(png);
    std::vector<qsizetype> data;
    for (const auto& c : chunks)
        if (c.first == "IDAT") data.push_back(c.second);
    ASSERT_GT(data.size(), 4u);
    const qsizetype header = chunks[1].second;  // behind IHDR

    // A text chunk with a wrong checksum; a data chunk with one, or with a
    // changed byte under a right one.
    QByteArray text = pngChunk("tEXt", QByteArray("Comment\0a photograph", 20));
    text[text.size() - 1] = char(uint8_t(text[text.size() - 1]) ^ 0xFF);
    QByteArray dataChecksum = png, dataByte = png;
    const qsizetype d = data[data.size() / 2], length = get32be(png, d);
    dataChecksum[d + 8 + length] = char(uint8_t(dataChecksum[d + 8 + length]) ^ 0xFF);
    dataByte[d + 8 + length / 2] = char(uint8_t(dataByte[d + 8 + length / 2]) ^ 0xFF);
    put32be(dataByte, d + 8 + length, kfmodeltest::Crc32(dataByte.mid(d + 4, length + 4)));
    const qsizetype end = png.size() - 12;  // the end chunk

    check("photo.png", png,
          {
              // Every picture byte there, whatever the end: cut inside the
              // end chunk or its checksum, no end chunk, a chunk cut behind
              // the picture data.
              {"cut-in-end-chunk.png", png.left(end + 6), same()},
              {"cut-in-end-checksum.png", png.left(png.size() - 2), same()},
              {"no-end-chunk.png", png.left(end), same()},
              {"cut-chunk-behind-data.png", png.left(end) + text.left(10), same()},
              // A text chunk failing its checksum: skipped with a note.
              {"text-checksum.png", png.left(header) + text + png.mid(header), same()},
              // A gamma other than the display's (0.32767, as damage may
              // give it): the pixels as stored, as every reader gives them.
              {"gamma-changed.png", png.left(header) + pngChunk("gAMA", QByteArray("\0\0\x7f\xff", 4)) + png.mid(header),
               same()},
              {"data-checksum.png", dataChecksum, reported(EDamage::Undecodable)},
              {"data-byte.png", dataByte, reported(EDamage::Undecodable)},
              {"cut-in-data.png", png.left(data[data.size() / 2] + 100), early(EDamage::EndsEarly)},
          });
}

// ---- JPEG ----

// The photograph as a JPEG with a restart marker behind every row of
// blocks, Huffman or arithmetic coded, as libjpeg writes it.
QByteArray libjpegPhoto(FIBITMAP* rgb, bool arithmetic) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = FreeImage_GetWidth(rgb);
    c.image_height = FreeImage_GetHeight(rgb);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    c.restart_in_rows = 1;
    c.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(c.image_width) * 3);
    for (JDIMENSION y = 0; y < c.image_height; ++y) {
        for (JDIMENSION x = 0; x < c.image_width; ++x)
            for (int k = 0; k < 3; ++k) row[size_t(x) * 3 + size_t(k)] = kfmodeltest::Sample(rgb, int(x), int(y), k);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// Where a JPEG's marker segment of the given kind begins (its 0xFF), walked
// segment by segment up to the first scan; -1 when there is none.
qsizetype jpegSegment(const QByteArray& b, uint8_t marker) {
    for (qsizetype at = 2; at + 4 <= b.size() && uint8_t(b[at]) == 0xFF; at += 2 + qsizetype(get16be(b, at + 2))) {
        if (uint8_t(b[at + 1]) == marker) return at;
        if (uint8_t(b[at + 1]) == 0xDA) break;
    }
    return -1;
}

TEST_F(DamagedFiles, Jpeg) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    const QByteArray jpeg = kfmodeltest::Encoded(photo, FIF_JPEG, 90);
    const qsizetype scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    ASSERT_GT(scan, 0);
    // Bytes of the scan's last quarter, none part of a marker or stuffing.
    const qsizetype quarter = scan + (jpeg.size() - scan) * 3 / 4;
    for (qsizetype at = quarter; at < quarter + 40; ++at)
        ASSERT_TRUE(uint8_t(jpeg[at]) != 0xFF && uint8_t(jpeg[at - 1]) != 0xFF) << "a marker at " << at;
    const qsizetype table = jpeg.indexOf(QByteArray("\xFF\xC4", 2));
    ASSERT_GT(table, 0);
    auto withByte = [](QByteArray b, qsizetype at, uint8_t v) {
        b[at] = char(v);
        return b;
    };

    check("photo.jpg", jpeg,
          {
              // A corrupt byte in the scan: libjpeg decodes on, noting extra
              // bytes before the end marker; or it loses its step and runs
              // out of data before the picture's end, which it gives grey.
              {"scan-byte.jpg", xored(jpeg, quarter + 6, 0x24), changed()},
              {"scan-byte-out-of-step.jpg", xored(jpeg, quarter + 36, 0x24), reported(EDamage::EndsEarly)},
              // 4 KB zeroed in the scan: the rest decodes as grey.
              {"scan-zeroed.jpg", zeroed(jpeg, scan + (jpeg.size() - scan) / 2, 4096), reported(EDamage::EndsEarly)},
              {"cut.jpg", jpeg.left(jpeg.size() / 2), reported(EDamage::EndsEarly)},
              // A Huffman table's marker damaged into one libjpeg does not
              // know: the table is lost.
              {"huffman-marker.jpg", withByte(jpeg, table + 1, 0x80), reported(EDamage::Undecodable)},
          });

    // The frame's kind changed by a bit, so that it names the other coding
    // than its scans have (Huffman tables before arithmetic coded ones, or
    // the reverse): libjpeg decodes the scans into noise.
    const QByteArray restarts = libjpegPhoto(photo, false), arithmetic = libjpegPhoto(photo, true);
    const qsizetype baseline = jpegSegment(restarts, 0xC0), conditioned = jpegSegment(arithmetic, 0xC9);
    ASSERT_GT(baseline, 0);
    ASSERT_GT(conditioned, 0);
    ASSERT_GT(jpegSegment(restarts, 0xDD), 0) << "restart markers";
    check("restarts.jpg", restarts,
          {{"restarts-as-arithmetic.jpg", withByte(restarts, baseline + 1, 0xC9), early(EDamage::Undecodable)}});
    check("arithmetic.jpg", arithmetic,
          {{"arithmetic-as-huffman.jpg", withByte(arithmetic, conditioned + 1, 0xC1), early(EDamage::Undecodable)}});
}

// ---- OpenEXR ----

// A half float of a value from 0 to 1 (rounded; the smallest values as 0).
uint16_t halfOf(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    if (exponent <= 0) return 0;
    return uint16_t((uint32_t(exponent) << 10) + (((bits & 0x7FFFFF) + 0x1000) >> 13));
}

// A tile's samples ZIP coded as OpenEXR codes them: the bytes split into
// the even and the odd ones, each byte as its difference to the one before,
// deflated; kept as they are when that is no smaller.
QByteArray exrZip(const QByteArray& raw) {
    QByteArray t(raw.size(), '\0');
    for (qsizetype i = 0, a = 0, b = (raw.size() + 1) / 2; i < raw.size(); i += 2) {
        t[a++] = raw[i];
        if (i + 1 < raw.size()) t[b++] = raw[i + 1];
    }
    for (qsizetype i = t.size() - 1; i > 0; --i) t[i] = char(uint8_t(t[i]) - uint8_t(t[i - 1]) + 128);
    const QByteArray z = qCompress(t, 9).mid(4);
    return z.size() < raw.size() ? z : raw;
}

// The photograph as a tiled OpenEXR file: half B, G and R samples (the
// 8-bit ones over 255) in tiles of 64 x 64 of one level, uncompressed or
// ZIP coded. *table receives where its offset table begins.
QByteArray exrTiles(FIBITMAP* rgb, bool zip, qsizetype* table) {
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb)), side = 64;
    auto le32 = [](uint32_t v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto attribute = [&](const char* name, const char* type, const QByteArray& value) {
        return QByteArray(name) + '\0' + QByteArray(type) + '\0' + le32(uint32_t(value.size())) + value;
    };
    QByteArray channels;
    for (const char* c : {"B", "G", "R"}) channels += QByteArray(c) + '\0' + le32(1) + le32(0) + le32(1) + le32(1);
    channels += '\0';
    const QByteArray window = le32(0) + le32(0) + le32(uint32_t(w - 1)) + le32(uint32_t(h - 1));
    const float one = 1.0f;
    QByteArray out = QByteArray("\x76\x2f\x31\x01", 4) + le32(2 | 0x200);
    out += attribute("channels", "chlist", channels);
    out += attribute("compression", "compression", QByteArray(1, zip ? '\x03' : '\0'));
    out += attribute("dataWindow", "box2i", window);
    out += attribute("displayWindow", "box2i", window);
    out += attribute("lineOrder", "lineOrder", QByteArray(1, '\0'));
    out += attribute("pixelAspectRatio", "float", QByteArray(reinterpret_cast<const char*>(&one), 4));
    out += attribute("screenWindowCenter", "v2f", QByteArray(8, '\0'));
    out += attribute("screenWindowWidth", "float", QByteArray(reinterpret_cast<const char*>(&one), 4));
    out += attribute("tiles", "tiledesc", le32(side) + le32(side) + QByteArray(1, '\0'));
    out += '\0';
    std::vector<QByteArray> chunks;
    for (int ty = 0; ty < h; ty += side)
        for (int tx = 0; tx < w; tx += side) {
            QByteArray raw;
            for (int y = ty; y < std::min(h, ty + side); ++y)
                for (const int c : {2, 1, 0})
                    for (int x = tx; x < std::min(w, tx + side); ++x) {
                        const uint16_t v = halfOf(float(kfmodeltest::Sample(rgb, x, y, c)) / 255.0f);
                        raw.append(char(v & 0xFF)).append(char(v >> 8));
                    }
            const QByteArray data = zip ? exrZip(raw) : raw;
            chunks.push_back(le32(uint32_t(tx / side)) + le32(uint32_t(ty / side)) + le32(0) + le32(0) +
                             le32(uint32_t(data.size())) + data);
        }
    *table = out.size();
    qsizetype at = out.size() + 8 * qsizetype(chunks.size());
    for (const QByteArray& c : chunks) {
        QByteArray entry(8, '\0');
        qToLittleEndian(uint64_t(at), entry.data());
        out += entry;
        at += c.size();
    }
    for (const QByteArray& c : chunks) out += c;
    return out;
}

TEST_F(DamagedFiles, OpenExr) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("chelsea.png", FIT_RGBF));
    ASSERT_TRUE(photo) << "python3-skimage's chelsea.png is missing";
    const QByteArray zip = kfmodeltest::Encoded(photo, FIF_EXR, EXR_ZIP);
    const QByteArray rows = kfmodeltest::ExrFile(300, 200, kfmodeltest::EExrChunks::Distinct);
    const QByteArray empty = kfmodeltest::ExrFile(9000, 9000, kfmodeltest::EExrChunks::Empty);
    EXPECT_LT(empty.size(), 10000);

    // Chunks of the one-row-a-chunk file: row y's chunk is the y-th.
    const qsizetype table = exrTable(rows);
    auto chunk = [&](int y) { return qsizetype(get32le(rows, table + 8 * y)); };
    QByteArray noData = rows, otherRow = rows, swapped = rows;
    put32le(noData, chunk(100) + 4, 0);
    put32le(otherRow, chunk(100), 101);
    swapped.replace(table + 8 * 10, 8, rows.mid(table + 8 * 11, 8));
    swapped.replace(table + 8 * 11, 8, rows.mid(table + 8 * 10, 8));
    // One chunk of the photograph's ZIP file replaced by a few bytes of a
    // valid stream (an eighth of its rows' bytes, as zeros), the table moved
    // along.
    QByteArray fewBytes = zip;
    {
        const qsizetype zipTable = exrTable(zip);
        const qsizetype at = qsizetype(get32le(zip, zipTable + 8 * 5)), size = qsizetype(get32le(zip, at + 4));
        const QByteArray stream = qCompress(QByteArray(int(FreeImage_GetWidth(photo)) * 16 * 6 / 8, '\0'), 9).mid(4);
        QByteArray replaced = zip.mid(at, 4);
        replaced += QByteArray(4, '\0');
        put32le(replaced, 4, uint32_t(stream.size()));
        replaced += stream;
        fewBytes.replace(at, 8 + size, replaced);
        const qsizetype shift = replaced.size() - (8 + size);
        for (qsizetype i = zipTable; i < zipTable + 8 * ((FreeImage_GetHeight(photo) + 15) / 16); i += 8)
            if (qsizetype(get32le(zip, i)) > at) put32le(fewBytes, i, uint32_t(get32le(zip, i) + shift));
    }

    // The chunks of rows 10 and 11 trade places in the file, the table
    // following them: the image library reads the rows stored from the top
    // one chunk after another and finds row 11 where row 10 must follow.
    QByteArray stored = swapped;
    {
        const qsizetype bytes = chunk(11) - chunk(10);
        stored.replace(chunk(10), bytes, rows.mid(chunk(11), bytes));
        stored.replace(chunk(11), bytes, rows.mid(chunk(10), bytes));
    }
    std::vector<SRow> photoRows = {{"photo-zip.exr", zip, same("photo-zip.exr")}};  // opens
    // A header attribute's size field changed: the image library reads a
    // value of a known type by its type and goes on behind it, whatever the
    // field says; a negative size it refuses.
    const struct {
        const char *name, *type;
        uint32_t size;
    } sizes[] = {{"dataWindow", "box2i", 15},   {"dataWindow", "box2i", 18},      {"displayWindow", "box2i", 0},
                 {"compression", "compression", 0}, {"compression", "compression", 32767},
                 {"lineOrder", "lineOrder", 3}, {"channels", "chlist", 1},       {"screenWindowCenter", "v2f", 1},
                 {"screenWindowWidth", "float", 2}, {"channels", "chlist", 0x80000000u}};
    for (const auto& c : sizes) {
        QByteArray b = zip;
        const qsizetype at = exrAttributeSize(zip, c.name, c.type);
        ASSERT_GT(at, 0) << c.name;
        put32le(b, at, c.size);
        photoRows.push_back({std::string("size-of-") + c.name + "-" + std::to_string(c.size) + ".exr", b,
                             int32_t(c.size) < 0 ? early(EDamage::EndsEarly) : same("photo-zip.exr")});
    }
    // An offset table entry changed. The library reads rows stored from
    // the top one chunk after another from where the first entry points:
    // the other entries may say anything but 0, which marks a table never
    // written and has it walk the chunks from behind the table.
    const qsizetype zipTable = exrTable(zip);
    const quint64 firstChunk = get32le(zip, zipTable) | quint64(get32le(zip, zipTable + 4)) << 32;
    const struct {
        const char* name;
        int entry;
        quint64 value;
        SExpect expect;
    } entries[] = {
        {"entry-beyond-the-file", 3, ~quint64(0), same("photo-zip.exr")},
        {"entry-2-63", 3, quint64(1) << 63, same("photo-zip.exr")},
        {"entry-2-bytes-early", 5, get32le(zip, zipTable + 8 * 5) - 2u, same("photo-zip.exr")},
        {"entry-into-the-table", 5, quint64(zipTable), same("photo-zip.exr")},
        {"first-entry-2-bytes-late", 0, firstChunk + 2, early(EDamage::EndsEarly)},
        {"first-entry-beyond-the-file", 0, quint64(zip.size()) + 100, early(EDamage::EndsEarly)},
        {"first-entry-unwritten", 0, 0, same("photo-zip.exr")},
        {"later-entry-unwritten", 5, 0, same("photo-zip.exr")},
    };
    for (const auto& e : entries) {
        QByteArray b = zip;
        put32le(b, zipTable + 8 * e.entry, uint32_t(e.value));
        put32le(b, zipTable + 8 * e.entry + 4, uint32_t(e.value >> 32));
        photoRows.push_back({std::string("table-") + e.name + ".exr", b, e.expect});
    }
    {
        // A table never written (a writer stopped before its end): every
        // chunk is there, found by walking them.
        QByteArray b = zip;
        for (qsizetype at = zipTable; at < qsizetype(firstChunk); ++at) b[at] = 0;
        photoRows.push_back({"table-never-written.exr", b, same("photo-zip.exr")});
    }
    check("rows.exr", rows,
          {
              {"photo-zip.exr", zip, same("photo-zip.exr")},  // opens
              // The table's entries in another order: each chunk says its
              // row, the decoder finds it.
              {"table-swapped.exr", swapped, same()},
              // 9000 x 9000 in 9 KB: every chunk in its place and empty.
              {"empty-chunks-9000.exr", empty, early(EDamage::EndsEarly), true},
              {"chunk-without-data.exr", noData, early(EDamage::EndsEarly)},
              // A chunk naming the next one's row: row 100 would keep
              // whatever the decoder's memory held.
              {"chunk-of-another-row.exr", otherRow, early(EDamage::EndsEarly)},
              // Fewer bytes than ZIP needs for a chunk's rows.
              {"zip-chunk-too-small.exr", fewBytes, early(EDamage::EndsEarly)},
              {"cut.exr", rows.left(rows.size() / 2), early(EDamage::EndsEarly)},
              {"chunks-swapped-in-the-file.exr", stored, early(EDamage::EndsEarly)},
          });
    check("photo-zip.exr", zip, photoRows);

    // Tiled files: an offset table never written (all zero), a tile's data
    // size grown by one or two (ZIP's stream ends before the bytes the size
    // adds, inside the next tile; past the file's end behind the last one;
    // uncompressed, a tile of another size), the level mode damaged into
    // mipmap or ripmap levels (the full-size level, the one decoded, whole).
    FIBITMAP* photo8 = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo8);
    qsizetype tilesTable = 0, zipTilesTable = 0;
    const QByteArray tiles = exrTiles(photo8, false, &tilesTable), zipTiles = exrTiles(photo8, true, &zipTilesTable);
    const int tileCount = 8 * 8;
    auto tileSize = [](const QByteArray& b, qsizetype table, int tile) {
        return qsizetype(get32le(b, table + 8 * tile)) + 16;
    };
    auto grown = [&](const QByteArray& b, qsizetype table, int tile, int by) {
        QByteArray out = b;
        const qsizetype at = tileSize(b, table, tile);
        put32le(out, at, get32le(b, at) + uint32_t(by));
        return out;
    };
    auto levels = [](const QByteArray& b, char mode) {
        QByteArray out = b;
        const qsizetype at = exrAttributeSize(b, "tiles", "tiledesc") + 4 + 8;
        out[at] = mode;
        return out;
    };
    check("tiles-zip.exr", zipTiles,
          {
              {"tiles-zip-table-never-written.exr", zeroed(zipTiles, zipTilesTable, 8 * tileCount), same()},
              {"tiles-zip-size-plus-1.exr", grown(zipTiles, zipTilesTable, 20, 1), same()},
              {"tiles-zip-size-plus-2.exr", grown(zipTiles, zipTilesTable, 0, 2), same()},
              {"tiles-zip-last-size-plus-1.exr", grown(zipTiles, zipTilesTable, tileCount - 1, 1),
               early(EDamage::EndsEarly)},
              {"tiles-zip-mipmap.exr", levels(zipTiles, 1), same()},
              {"tiles-zip-ripmap.exr", levels(zipTiles, 2), same()},
          });
    check("tiles.exr", tiles,
          {
              {"tiles-table-never-written.exr", zeroed(tiles, tilesTable, 8 * tileCount), same()},
              {"tiles-size-plus-1.exr", grown(tiles, tilesTable, 20, 1), early(EDamage::EndsEarly)},
          });
}

// ---- DNG ----

TEST_F(DamagedFiles, Dng) {
    kfdngtest::SDngSpec spec;
    spec.scene = [](int x, int y) { return std::array<double, 3>{0.2 + 0.6 * x / 640.0, 0.5, 0.8 - 0.6 * y / 520.0}; };
    const QString path = dir.path() + "/written.dng";
    ASSERT_TRUE(kfdngtest::WriteDng(path, spec));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dng = f.readAll();
    const qsizetype first = get32le(dng, 4) + 2;  // the first directory's first entry
    ASSERT_EQ(get16le(dng, first), 254u) << "NewSubFileType first";
    const qsizetype bits = tiffEntries(dng).at(258);
    ASSERT_EQ(get32le(dng, bits + 4), 1u);
    ASSERT_EQ(get16le(dng, bits + 8), 16u);
    QByteArray bits15 = dng;
    put16le(bits15, bits + 8, 15);
    // The raw directory's fields against its data: the one strip's offset
    // inside the file's header; the orientation entry's tag number damaged
    // to that of the strip offsets (a second entry, whose value 1 the
    // development takes); a white level below the black level.
    const auto entries = tiffEntries(dng);
    ASSERT_EQ(get32le(dng, entries.at(273) + 4), 1u) << "one strip";
    QByteArray stripInHeader = dng, orientationAsOffsets = dng, whiteBelowBlack = dng;
    put32le(stripInHeader, entries.at(273) + 8, 1);
    put16le(orientationAsOffsets, entries.at(274), 273);
    ASSERT_EQ(get32le(dng, entries.at(50717) + 4), 1u);
    if (get16le(dng, entries.at(50717) + 2) == 4) put32le(whiteBelowBlack, entries.at(50717) + 8, 1);
    else put16le(whiteBelowBlack, entries.at(50717) + 8, 1);

    check("photo.dng", dng,
          {
              // One bit flipped in the first entry (the main picture's
              // NewSubFileType: its value, its type): the image library no
              // longer takes the file for a camera RAW file.
              {"first-entry-value.dng", xored(dng, first + 8, 0x01), early(EDamage::Undecodable)},
              {"first-entry-type.dng", xored(dng, first + 2, 0x01), early(EDamage::Undecodable)},
              {"first-entry-count.dng", xored(dng, first + 4, 0x02), early(EDamage::Undecodable)},
              // 15 bits per sample over strips of 16-bit samples: developed
              // from samples read 15 bits at a time, far too bright.
              {"bits-15.dng", bits15, early(EDamage::Undecodable)},
              // Developed from samples read elsewhere, or all clipped white.
              {"strip-in-header.dng", stripInHeader, early(EDamage::Undecodable)},
              {"orientation-as-strip-offsets.dng", orientationAsOffsets, early(EDamage::Undecodable)},
              {"white-below-black.dng", whiteBelowBlack, early(EDamage::Undecodable)},
          });
}

// ---- JPEG XR ----

TEST_F(DamagedFiles, JpegXr) {
    Bitmaps bitmaps;
    FIBITMAP* photo = bitmaps.keep(kfmodeltest::Photograph("astronaut.png", FIT_BITMAP));
    ASSERT_TRUE(photo) << "python3-skimage's astronaut.png is missing";
    // Written by jxrlib's reference encoder from a 24-bit BMP, lossy.
    const QString bmp = dir.path() + "/photo-for-jxr.bmp", jxrPath = dir.path() + "/encoded.jxr";
    {
        QFile f(bmp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kfmodeltest::Encoded(photo, FIF_BMP));
    }
    QProcess encoder;
    encoder.start(QStringLiteral(KF_JXR_ENCODER), {"-i", bmp, "-o", jxrPath, "-c", "0", "-q", "0.9"});
    ASSERT_TRUE(encoder.waitForFinished(300000) && encoder.exitCode() == 0) << "JxrEncApp (libjxr-tools)";
    QFile f(jxrPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray jxr = f.readAll();
    // Its directory, a little-endian TIFF one.
    const auto entries = tiffEntries(jxr);
    const qsizetype directory = get32le(jxr, 4), count = get16le(jxr, directory);
    ASSERT_EQ(get16le(jxr, directory + 2 + 12 * (count - 1)), 0xBCC1u) << "the byte count last";
    const qsizetype width = entries.at(0xBC80), height = entries.at(0xBC81), bytes = entries.at(0xBCC1);
    auto set32 = [&jxr](qsizetype at, uint32_t v) {
        QByteArray b = jxr;
        put32le(b, at, v);
        return b;
    };
    const uint32_t w = get32le(jxr, width + 8), h = get32le(jxr, height + 8);
    ASSERT_EQ(w, FreeImage_GetWidth(photo));
    QByteArray oneEntryFewer = jxr;
    put16le(oneEntryFewer, directory, uint32_t(count - 1));

    check("photo.jxr", jxr,
          {
              // The directory's size entries a pixel off, or with no value:
              // the code stream gives the size, as the reference decoder
              // takes it.
              {"width-plus-1.jxr", set32(width + 8, w + 1), same()},
              {"width-minus-1.jxr", set32(width + 8, w - 1), same()},
              {"height-plus-1.jxr", set32(height + 8, h + 1), same()},
              {"height-minus-1.jxr", set32(height + 8, h - 1), same()},
              {"width-count-0.jxr", set32(width + 4, 0), same()},
              {"height-count-0.jxr", set32(height + 4, 0), same()},
              // The picture's byte count one past the file's end, or the
              // entry gone (one entry fewer): the code stream runs to the
              // file's end.
              {"byte-count-one-past-the-end.jxr", set32(bytes + 8, get32le(jxr, bytes + 8) + 1), same()},
              {"one-entry-fewer.jxr", oneEntryFewer, same()},
              // Cut by a kilobyte: its last macroblocks' data are missing.
              {"cut.jxr", jxr.left(jxr.size() - 1024), early(EDamage::Undecodable)},
          });
}

}  // namespace damaged_files_test
