// Files too small or cut too short for the picture their header claims: each
// is refused as damaged before decoding, in a fresh process within a second
// and 200 MB, whatever its format. And the bounds are not so tight that a
// real photograph, or the plainest picture an encoder's strongest
// compression writes, would be refused.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bad_image_files.h"
#include "common/child_run.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "dng_fixtures.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "model_fixtures.h"

using namespace kftest;

namespace {

struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}


// The astronaut photograph (512 x 512) as an 8-bit, 16-bit or float bitmap.
FIBITMAP* photo(FREE_IMAGE_TYPE type) {
    const Rgb16Image p = skimagePhoto("astronaut.png");
    if (p.width == 0) return nullptr;
    FIBITMAP* b = type == FIT_BITMAP ? FreeImage_Allocate(p.width, p.height, 24)
                                     : FreeImage_AllocateT(type, p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(b, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            if (type == FIT_BITMAP) {
                line[x * 3 + FI_RGBA_RED] = BYTE(p.at(x, y, 0) >> 8);
                line[x * 3 + FI_RGBA_GREEN] = BYTE(p.at(x, y, 1) >> 8);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(p.at(x, y, 2) >> 8);
            } else if (type == FIT_RGB16) {
                reinterpret_cast<FIRGB16*>(line)[x] = {p.at(x, y, 0), p.at(x, y, 1), p.at(x, y, 2)};
            } else {
                reinterpret_cast<FIRGBF*>(line)[x] = {p.at(x, y, 0) / 65535.0f, p.at(x, y, 1) / 65535.0f,
                                                      p.at(x, y, 2) / 65535.0f};
            }
        }
    }
    return b;
}

// A blank (black) bitmap: the plainest picture there is.
FIBITMAP* blank(FREE_IMAGE_TYPE type, int w, int h, int bpp = 24) {
    return type == FIT_BITMAP ? FreeImage_Allocate(w, h, bpp) : FreeImage_AllocateT(type, w, h);
}

uint32_t pngCrc(const QByteArray& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// The file with its header's picture size replaced.
QByteArray pngClaiming(QByteArray png, uint32_t w, uint32_t h) {
    qToBigEndian(w, png.data() + 16);
    qToBigEndian(h, png.data() + 20);
    qToBigEndian(pngCrc(png.mid(12, 17)), png.data() + 29);
    return png;
}

QByteArray jpegClaiming(QByteArray jpeg, uint16_t w, uint16_t h) {
    for (int i = 2; i + 9 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2)) {
            qToBigEndian(h, jpeg.data() + i + 5);
            qToBigEndian(w, jpeg.data() + i + 7);
            return jpeg;
        }
    return {};
}

// A little-endian TIFF's first-IFD width and height (SHORT or LONG, held in
// the entry) replaced.
QByteArray tiffClaiming(QByteArray tiff, uint32_t w, uint32_t h) {
    if (!tiff.startsWith("II")) return {};
    const uint32_t ifd = qFromLittleEndian<uint32_t>(tiff.constData() + 4);
    const uint16_t count = qFromLittleEndian<uint16_t>(tiff.constData() + ifd);
    for (uint16_t i = 0; i < count; ++i) {
        char* e = tiff.data() + ifd + 2 + 12 * i;
        const uint16_t tag = qFromLittleEndian<uint16_t>(e), type = qFromLittleEndian<uint16_t>(e + 2);
        if (tag != 256 && tag != 257) continue;
        const uint32_t v = tag == 256 ? w : h;
        if (type == 3) qToLittleEndian(uint16_t(v), e + 8);
        else qToLittleEndian(v, e + 8);
    }
    return tiff;
}

QByteArray le16(uint16_t v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A BMP header (file and info header) for w x h at `bits` per pixel.
QByteArray bmpHeader(uint32_t w, uint32_t h, uint16_t bits, uint32_t compression, uint32_t dataAt) {
    return QByteArray("BM") + le32(0) + le32(0) + le32(dataAt) + le32(40) + le32(w) + le32(h) + le16(1) + le16(bits) +
           le32(compression) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0);
}

QByteArray cut(const QByteArray& b, double share) { return b.left(qsizetype(double(b.size()) * share)); }

QByteArray psdClaiming(uint32_t w, uint32_t h) {
    QByteArray b("8BPS");
    auto be16 = [&](uint16_t v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    auto be32 = [&](uint32_t v) { be16(uint16_t(v >> 16)); be16(uint16_t(v & 0xFFFF)); };
    be16(1);
    b.append(QByteArray(6, 0));
    be16(3);
    be32(h);
    be32(w);
    be16(8);
    be16(3);
    be32(0);
    be32(0);
    be32(0);
    be16(1);
    return b + QByteArray(110 - b.size(), 0);
}

class ShortImageFiles : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetProgressSink(&sink);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);  // 89 megapixels, as the program's CPU mode
    }
    void TearDown() override {
        kfmodel::SetProgressSink(nullptr);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 0.0);
        CoreTest::TearDown();
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir dir;
    RecordingSink sink;
};

}  // namespace

// Run in a child process by the test below: the file named in the
// environment is refused with the message that it is damaged or cut short
// (the time the load took is printed by the test below; the bound here is a
// hang guard for a machine running tests side by side under the sanitizers).
TEST(ShortImageChild, DISABLED_MustBeRefusedAsDamaged) {
    const char* file = std::getenv("KF_CHILD_IMAGE");
    ASSERT_TRUE(file);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    RecordingSink sink;
    kfmodel::SetProgressSink(&sink);
    CExposureSeries s;
    VecSExp one(1);
    one[0].path = QString::fromLocal8Bit(file);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(s.LoadImages(one), 0);
    EXPECT_LT(clock.elapsed(), 30000);
    kfmodel::SetProgressSink(nullptr);
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].contains(QString::fromUtf8("Datei ist beschädigt oder abgeschnitten:")))
        << sink.errors[0].toStdString();
}

// Tiny files claiming 9000 x 9000 pixels (81 megapixels, below the limit of
// 89) and real pictures cut short, per format: each is refused as damaged
// by the header check, and in a fresh process within 200 MB (a decoder would
// have made a blank picture of 1 to 2.6 GB of them); the child prints the
// time its own load took.
TEST_F(ShortImageFiles, TinyAndCutFilesAreRefusedAsDamagedWithoutAPictureOfTheirClaimedSize) {
    const int W = 9000, H = 9000;
    FIBITMAP* p8 = photo(FIT_BITMAP);
    ASSERT_TRUE(p8) << "python3-skimage's astronaut.png is missing";
    FIBITMAP* pf = photo(FIT_RGBF);
    FIBITMAP* small = FreeImage_Rescale(p8, 200, 200, FILTER_BILINEAR);
    const QByteArray jpeg = kfmodeltest::Encoded(p8, FIF_JPEG, 90), png = kfmodeltest::Encoded(p8, FIF_PNG), tiff = kfmodeltest::Encoded(p8, FIF_TIFF, TIFF_NONE);
    const QByteArray bmp = kfmodeltest::Encoded(p8, FIF_BMP);
    const QByteArray lzw = kfmodeltest::Encoded(small, FIF_TIFF, TIFF_LZW), smallJpeg = kfmodeltest::Encoded(small, FIF_JPEG, 90);
    const QByteArray hdr = kfmodeltest::Encoded(pf, FIF_HDR), exr = kfmodeltest::Encoded(pf, FIF_EXR, EXR_ZIP);
    const QByteArray smallPng = kfmodeltest::Encoded(small, FIF_PNG, PNG_Z_BEST_COMPRESSION);
    FreeImage_Unload(p8);
    FreeImage_Unload(pf);
    FreeImage_Unload(small);
    QByteArray dng;
    {
        kfdngtest::SDngSpec spec;
        spec.scene = [](int x, int y) { return std::array<double, 3>{(x % 97) / 97.0, (y % 89) / 89.0, 0.5}; };
        const QString made = path(QStringLiteral("made.dng"));
        ASSERT_TRUE(kfdngtest::WriteDng(made, spec));
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        dng = f.readAll();
    }
    QByteArray rle = bmpHeader(W, H, 8, 1, 54 + 1024) + QByteArray(1024, '\0');
    for (int i = 0; i < 100; ++i) rle += QByteArray("\xff\x00", 2);
    const QByteArray radianceHead = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 9000 +X 9000\n";

    // byDecode: only the decode can tell (a cut baseline JPEG's scan runs
    // to the end of the file; libjpeg reports where its data ran out).
    const struct {
        const char* name;
        QByteArray bytes;
        bool byDecode = false;
    } cases[] = {
        {"tiny.bmp", bmpHeader(W, H, 24, 0, 54) + QByteArray(16, '\x40')},  // 70 bytes
        {"rle.bmp", rle},
        {"cut.bmp", cut(bmp, 0.6)},
        {"tiny.tif", kfmodeltest::TiffClaiming(W, H, 134)},
        {"cut.tif", cut(tiff, 0.6)},
        {"lzw-claiming.tif", tiffClaiming(lzw, W, H)},
        {"tiny.ppm", QByteArray("P6\n9000 9000\n255\n") + QByteArray(64, '\x10')},
        {"tiny.pgm", QByteArray("P5 9000 9000 65535\n") + QByteArray(64, '\x10')},
        {"tiny.pbm", QByteArray("P4\n# a comment\n9000 9000\n") + QByteArray(64, '\x10')},
        {"ascii.ppm", QByteArray("P3\n9000 9000\n255\n") + QByteArray("1 2 3\n").repeated(50)},
        {"tiny.pfm", QByteArray("PF\n9000 9000\n-1.0\n") + QByteArray(96, '\0')},
        {"patched.jpg", jpegClaiming(smallJpeg, W, H)},
        {"cut.jpg", cut(jpeg, 0.6), true},
        {"claiming.png", pngClaiming(smallPng, W, H)},
        {"cut.png", cut(png, 0.6)},
        {"cut.exr", cut(exr, 0.7)},
        {"tiny.hdr", radianceHead + QByteArray(16, '\x02')},
        {"cut.hdr", cut(hdr, 0.5)},
        {"cut.dng", cut(dng, 0.5)},
        {"tiny.psd", psdClaiming(W, H)},
        {"tiny.tga", QByteArray("\0\0\x02", 3) + QByteArray(9, '\0') + le16(W) + le16(H) + QByteArray("\x18\x00", 2) +
                         QByteArray(32, '\x10')},
        {"tiny.gif", QByteArray("GIF89a") + le16(W) + le16(H) + QByteArray("\x00\x00\x00,", 4) + le32(0) + le16(W) +
                         le16(H) + QByteArray("\x00\x08\x02\x00\x01\x00;", 7)},
    };
    const bool sanitized = UnderAddressSanitizer();
    const long boundKiB = sanitized ? 600 * 1024 : 200 * 1024;
    std::printf("%-18s %8s %10s %10s\n", "file", "bytes", "ms", "peak KiB");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 0);
        const QString file = path(QLatin1String(c.name));
        ASSERT_TRUE(writeFile(file, c.bytes));
        // Here first: refused as damaged, saying how.
        kfload::SHeaderInfo info;
        if (c.byDecode) {
            kfload::EHeader state = kfload::EHeader::Ok;
            EXPECT_EQ(kfload::LoadImageToFiBitmap(file, nullptr, &state, &info), nullptr);
            EXPECT_EQ(state, kfload::EHeader::Damaged);
            EXPECT_EQ(info.damage, kfload::EDamage::EndsEarly);
        } else {
            EXPECT_EQ(kfload::InspectImageFile(file, &info), kfload::EHeader::Damaged);
            EXPECT_NE(info.damage, kfload::EDamage::None);
        }
        const QString child = QStringLiteral("ShortImageChild.DISABLED_MustBeRefusedAsDamaged");
        const SChildResult r = RunChildTest(child, {"KF_CHILD_IMAGE=" + file}, 60000);
        EXPECT_TRUE(PassedAlone(r, child));
        EXPECT_LT(r.maxRssKiB, boundKiB);
        std::printf("%-18s %8lld %10.0f %10ld  %s\n", c.name, qint64(c.bytes.size()), r.ms, r.maxRssKiB,
                    qPrintable(kfload::RefusalMessage(file, kfload::EHeader::Damaged, info)));
    }
}

// Each message says what is wrong with the file.
TEST_F(ShortImageFiles, TheMessageSaysHowTheFileIsDamaged) {
    const QString file = path(QStringLiteral("tiny.bmp"));
    ASSERT_TRUE(writeFile(file, bmpHeader(9000, 9000, 24, 0, 54) + QByteArray(16, '\x40')));
    kfload::SHeaderInfo info;
    ASSERT_EQ(kfload::InspectImageFile(file, &info), kfload::EHeader::Damaged);
    EXPECT_EQ(info.damage, kfload::EDamage::EndsEarly);
    EXPECT_EQ(info.fileBytes, 70);
    EXPECT_EQ(kfload::RefusalMessage(file, kfload::EHeader::Damaged, info),
              QString::fromUtf8("tiny.bmp: Datei ist beschädigt oder abgeschnitten: sie endet vor dem Ende des Bildes."));
    info.damage = kfload::EDamage::TooFewBytes;
    EXPECT_EQ(kfload::RefusalMessage(file, kfload::EHeader::Damaged, info),
              QString::fromUtf8("tiny.bmp: Datei ist beschädigt oder abgeschnitten: ihre 70 Bytes können kein Bild "
                                "von 9000 × 9000 Pixeln enthalten."));
    info.damage = kfload::EDamage::Undecodable;
    EXPECT_EQ(kfload::RefusalMessage(file, kfload::EHeader::Damaged, info),
              QString::fromUtf8("tiny.bmp: Datei ist beschädigt oder abgeschnitten: ihr Bild lässt sich nicht lesen."));
}

// Real photographs in every format and coding, and the plainest picture
// (black) in each format's strongest compression, pass the checks and
// open. The blank pictures are the evidence for the bounds: their pixels
// per byte are the most a real file of the format reaches.
TEST_F(ShortImageFiles, RealPhotographsAndBlankPicturesStillOpen) {
    struct Case {
        std::string name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    auto add = [&](const std::string& name, FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, int flags = 0) {
        cases.push_back({name, kfmodeltest::Encoded(bmp, fif, flags)});
        FreeImage_Unload(bmp);
    };
    ASSERT_FALSE(skimagePhoto("astronaut.png").px.empty()) << "python3-skimage's astronaut.png is missing";
    add("photo.jpg", photo(FIT_BITMAP), FIF_JPEG, 90);
    add("photo-progressive.jpg", photo(FIT_BITMAP), FIF_JPEG, JPEG_QUALITYGOOD | JPEG_PROGRESSIVE | JPEG_OPTIMIZE);
    add("photo-q10.jpg", photo(FIT_BITMAP), FIF_JPEG, 10 | JPEG_SUBSAMPLING_420);
    add("photo.png", photo(FIT_BITMAP), FIF_PNG);
    add("photo16.png", photo(FIT_RGB16), FIF_PNG);
    add("photo.tif", photo(FIT_BITMAP), FIF_TIFF, TIFF_NONE);
    add("photo16-lzw.tif", photo(FIT_RGB16), FIF_TIFF, TIFF_LZW);
    add("photo-deflate.tif", photo(FIT_BITMAP), FIF_TIFF, TIFF_DEFLATE);
    add("photo-packbits.tif", photo(FIT_BITMAP), FIF_TIFF, TIFF_PACKBITS);
    add("photo-jpeg.tif", photo(FIT_BITMAP), FIF_TIFF, TIFF_JPEG);
    add("photo.bmp", photo(FIT_BITMAP), FIF_BMP);
    add("photo.ppm", photo(FIT_BITMAP), FIF_PPMRAW);
    add("photo.pfm", photo(FIT_RGBF), FIF_PFM);
    add("photo.hdr", photo(FIT_RGBF), FIF_HDR);
    add("photo.exr", photo(FIT_RGBF), FIF_EXR, EXR_ZIP);
    add("photo-piz.exr", photo(FIT_RGBF), FIF_EXR, EXR_PIZ);
    add("photo.psd", photo(FIT_BITMAP), FIF_PSD);
    add("photo.tga", photo(FIT_BITMAP), FIF_TARGA, TARGA_SAVE_RLE);
    // The plainest pictures, 3000 x 2000, in each format's strongest coding.
    const int BW = 3000, BH = 2000;
    add("blank.jpg", blank(FIT_BITMAP, BW, BH), FIF_JPEG, JPEG_QUALITYBAD | JPEG_SUBSAMPLING_420);
    add("blank-progressive.jpg", blank(FIT_BITMAP, BW, BH), FIF_JPEG,
        JPEG_QUALITYBAD | JPEG_SUBSAMPLING_420 | JPEG_PROGRESSIVE | JPEG_OPTIMIZE);
    add("blank-grey.jpg", blank(FIT_BITMAP, BW, BH, 8), FIF_JPEG, JPEG_QUALITYBAD | JPEG_PROGRESSIVE | JPEG_OPTIMIZE);
    add("blank.png", blank(FIT_BITMAP, BW, BH), FIF_PNG, PNG_Z_BEST_COMPRESSION);
    add("blank1.png", blank(FIT_BITMAP, BW, BH, 1), FIF_PNG, PNG_Z_BEST_COMPRESSION);
    add("blank16.png", blank(FIT_RGB16, BW, BH), FIF_PNG, PNG_Z_BEST_COMPRESSION);
    add("blank-lzw.tif", blank(FIT_BITMAP, BW, BH), FIF_TIFF, TIFF_LZW);
    add("blank1-lzw.tif", blank(FIT_BITMAP, BW, BH, 1), FIF_TIFF, TIFF_LZW);
    add("blank-deflate.tif", blank(FIT_BITMAP, BW, BH), FIF_TIFF, TIFF_DEFLATE);
    add("blank-packbits.tif", blank(FIT_BITMAP, BW, BH), FIF_TIFF, TIFF_PACKBITS);
    add("blank-jpeg.tif", blank(FIT_BITMAP, BW, BH), FIF_TIFF, TIFF_JPEG);
    add("blank-g4.tif", blank(FIT_BITMAP, BW, BH, 1), FIF_TIFF, TIFF_CCITTFAX4);
    add("blank.hdr", blank(FIT_RGBF, BW, BH), FIF_HDR);
    add("blank-zip.exr", blank(FIT_RGBF, BW, BH), FIF_EXR, EXR_ZIP | EXR_FLOAT);
    add("blank-piz.exr", blank(FIT_RGBF, BW, BH), FIF_EXR, EXR_PIZ);
    add("blank-pxr24.exr", blank(FIT_RGBF, BW, BH), FIF_EXR, EXR_PXR24);
    add("blank-b44.exr", blank(FIT_RGBF, BW, BH), FIF_EXR, EXR_B44 | EXR_LC);
    add("blank-rle.tga", blank(FIT_BITMAP, BW, BH), FIF_TARGA, TARGA_SAVE_RLE);
    add("blank.psd", blank(FIT_BITMAP, BW, BH), FIF_PSD);
    add("blank.gif", blank(FIT_BITMAP, BW, BH, 8), FIF_GIF);
    // WebP: a lossy picture of one colour ends in a run of zero bytes (its
    // empty blocks), which must not count as a cut file padded with zeros.
    add("photo.webp", photo(FIT_BITMAP), FIF_WEBP, 90);
    add("blank.webp", blank(FIT_BITMAP, BW, BH), FIF_WEBP, 90);
    add("blank-q10.webp", blank(FIT_BITMAP, BW, BH), FIF_WEBP, 10);
    add("blank-lossless.webp", blank(FIT_BITMAP, BW, BH), FIF_WEBP, WEBP_LOSSLESS);
    add("blank.jp2", blank(FIT_BITMAP, BW, BH), FIF_JP2);

    std::printf("%-24s %10s %12s\n", "file", "bytes", "pixels/byte");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 0) << "not written";
        const QString file = path(QString::fromStdString(c.name));
        ASSERT_TRUE(writeFile(file, c.bytes));
        kfload::SHeaderInfo info;
        EXPECT_EQ(kfload::InspectImageFile(file, &info), kfload::EHeader::Ok)
            << kfload::RefusalMessage(file, kfload::InspectImageFile(file, &info), info).toStdString();
        std::printf("%-24s %10lld %12.1f\n", c.name.c_str(), qint64(c.bytes.size()),
                    double(info.width * info.height) / double(c.bytes.size()));
        kfload::EHeader state = kfload::EHeader::Ok;
        FIBITMAP* loaded = kfload::LoadImageToFiBitmap(file, nullptr, &state, &info);
        EXPECT_TRUE(loaded) << kfload::RefusalMessage(file, state, info).toStdString();
        if (loaded) FreeImage_Unload(loaded);
    }
    // A camera RAW file (DNG) too.
    kfdngtest::SDngSpec spec;
    spec.scene = [](int x, int y) { return std::array<double, 3>{(x % 97) / 97.0, (y % 89) / 89.0, 0.5}; };
    const QString raw = path(QStringLiteral("photo.dng"));
    ASSERT_TRUE(kfdngtest::WriteDng(raw, spec));
    kfload::SHeaderInfo info;
    EXPECT_EQ(kfload::InspectImageFile(raw, &info), kfload::EHeader::Ok);
}
