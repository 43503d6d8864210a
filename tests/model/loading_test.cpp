// Loading image files into a series: formats, orientation, metadata and the
// refusal rules.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <QTemporaryDir>
#include <vector>

#include "common/core_fixture.h"
#include "model/exposure_series.h"
#include "model/helpers.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/metadata.h"
#include "model/model_services.h"
#include "model_fixtures.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace loading_test {

using namespace kfmodeltest;

namespace {

// Collects the messages the model sends to the progress window.
struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors, infos;
    void error(int, const QString& text) override { errors << text; }
    void info(int, const QString& text, float) override { infos << text; }
};

class LoadingTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetProgressSink(&sink);
    }
    void TearDown() override {
        kfmodel::SetProgressSink(nullptr);
        kfmodel::SetImportSettingsProvider(nullptr);
        CoreTest::TearDown();
    }
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // Loads one file into a new series.
    int load(CExposureSeries& s, const QString& file) {
        VecSExp list(1);
        list[0].path = file;
        return s.LoadImages(list);
    }
    QTemporaryDir dir;
    RecordingSink sink;
};

struct FormatCase {
    const char* name;
    FREE_IMAGE_FORMAT fif;
    FREE_IMAGE_TYPE type;
    int flags;
    bool exactFirst;   // lossless: first pixel compared exactly
    bool eightBit;     // stored with 8 bits: values come back as byte << 8
};

}  // namespace

TEST_F(LoadingTest, EveryFormatGivesSizeAndFirstPixel) {
    const uint16_t first[3] = {0x1234, 0x5678, 0x9ABC};
    const FormatCase cases[] = {
        {"a8.tif", FIF_TIFF, FIT_BITMAP, 0, true, true},
        {"a16.tif", FIF_TIFF, FIT_RGB16, 0, true, false},
        {"a8.png", FIF_PNG, FIT_BITMAP, 0, true, true},
        {"a16.png", FIF_PNG, FIT_RGB16, 0, true, false},
        {"a.jpg", FIF_JPEG, FIT_BITMAP, JPEG_QUALITYSUPERB, false, true},
        {"a.exr", FIF_EXR, FIT_RGBF, 0, false, false},
        {"a.pfm", FIF_PFM, FIT_RGBF, 0, false, false},
        {"a.hdr", FIF_HDR, FIT_RGBF, 0, false, false},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        FIBITMAP* pattern = MakePattern(c.type, 640, 520, first);
        // The library's own PFM writer stores the top row first; turned, its
        // file holds the rows bottom to top, as PFM files do.
        if (c.fif == FIF_PFM) { ASSERT_TRUE(FreeImage_FlipVertical(pattern)); }
        const QString file = SaveAndUnload(pattern, c.fif, path(c.name), c.flags);
        ASSERT_FALSE(file.isEmpty());
        CExposureSeries s;
        ASSERT_EQ(load(s, file), 1) << sink.errors.join("; ").toStdString();
        ASSERT_EQ(s.GetExposureCount(), 1);
        CExposure* e = s.m_pMaster;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_iWidth, 640);
        EXPECT_EQ(e->m_iHeight, 520);
        EXPECT_EQ(s.m_iWidth, 640);
        EXPECT_EQ(e->GetFileName(), QString(c.name));
        EXPECT_GT(e->m_iPreviewWidth, 0);
        EXPECT_LE((qint64)e->m_iPreviewWidth * e->m_iPreviewHeight, 1000000);
        const uint16_t* px = e->GetImage();
        if (c.exactFirst) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(px[k], c.eightBit ? (uint16_t)(first[k] & 0xFF00) : first[k]) << "channel " << k;
        } else if (c.type == FIT_BITMAP) {
            // JPEG: a single pixel does not survive the DCT; its block stays red.
            EXPECT_GT(px[0], px[1]);
        } else {
            // Float sources are normalised by their range and the gamma: the
            // order of the channels survives, and the marker stays red.
            EXPECT_LT(px[0], px[1]);
            EXPECT_LT(px[1], px[2]);
            const uint16_t* m = px + (5 * 640 + 5) * 3;
            EXPECT_GT(m[0], 60000);
            EXPECT_LT(m[1], 1000);
        }
        // The marker block sits top-left (rows are top-down).
        const uint16_t* m = px + (10 * 640 + 10) * 3;
        EXPECT_GT(m[0], 60000);
        EXPECT_EQ(s.GetImage() != nullptr, true);  // first result computed
        EXPECT_EQ(std::equal(s.m_vImage.begin(), s.m_vImage.end(), e->m_vImage.begin()), true);
    }
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join("; ").toStdString();
}

// A JPEG 2000 file with its chroma at half size (libvips writes YCbCr so)
// opens as the colour photo, not as its luma in grey: every pixel close to
// the source, the red block red.
TEST_F(LoadingTest, SubsampledJpeg2000OpensInColour) {
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    ASSERT_FALSE(vips.isEmpty()) << "vips (libvips-tools) is missing";
    const int w = 641, h = 520;  // odd: the last chroma column covers one pixel
    FIBITMAP* source = FreeImage_Allocate(w, h, 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    ASSERT_NE(source, nullptr);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);  // top-down
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(source, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            const bool block = x >= 10 && x < 50 && y >= 10 && y < 40;
            p[0] = block ? 200 : uint8_t(x * 255 / (w - 1));
            p[1] = block ? 30 : uint8_t(y * 255 / (h - 1));
            p[2] = block ? 40 : uint8_t(255 - (x + y) * 255 / (w + h));
            line[x * 3 + FI_RGBA_RED] = p[0];
            line[x * 3 + FI_RGBA_GREEN] = p[1];
            line[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    const QString png = SaveAndUnload(source, FIF_PNG, path("source.png"));
    ASSERT_FALSE(png.isEmpty());
    const QString jp2 = path("subsampled.jp2");
    QProcess tool;
    tool.start(vips, {"copy", png, jp2 + "[subsample-mode=on]"});
    ASSERT_TRUE(tool.waitForFinished(300000) && tool.exitCode() == 0) << tool.readAllStandardError().toStdString();

    CExposureSeries s;
    ASSERT_EQ(load(s, jp2), 1) << sink.errors.join("; ").toStdString();
    CExposure* e = s.m_pMaster;
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->m_iWidth, w);
    ASSERT_EQ(e->m_iHeight, h);
    const uint16_t* px = e->GetImage();
    double sum = 0;
    for (size_t k = 0; k < rgb.size(); ++k) sum += std::fabs(px[k] / 256.0 - rgb[k]);
    // Lossy coding and chroma at half size: a few levels on average (the
    // luma of a grey picture would be tens of levels off).
    EXPECT_LT(sum / double(rgb.size()), 4.0);
    const uint16_t* red = px + (size_t(25) * w + 30) * 3;
    // (200, 30, 40) in the source; in grey all three would be its luma, 82.
    EXPECT_GT(red[0] / 256, 170);
    EXPECT_LT(red[1] / 256, 60);
    EXPECT_LT(red[2] / 256, 60);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join("; ").toStdString();
}

TEST_F(LoadingTest, JpegOrientationEndsUpright) {
    // Stored 640 x 520 with the red marker at the stored top-left.
    // Orientation 6 (right side, top) turns it clockwise: marker top-right.
    // Orientation 8 (left side, bottom) turns it counter-clockwise: marker bottom-left.
    const uint16_t first[3] = {65535, 0, 0};
    struct Case { int orientation; int mx, my; } cases[] = {{6, 520 - 10, 10}, {8, 10, 640 - 10}, {1, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        FIBITMAP* bmp = MakePattern(FIT_BITMAP, 640, 520, first);
        SExifSpec spec;
        spec.orientation = c.orientation;
        ASSERT_TRUE(AttachExif(bmp, BuildExifBlock(spec)));
        const QString file = SaveAndUnload(bmp, FIF_JPEG, path(QString("o%1.jpg").arg(c.orientation)), JPEG_QUALITYSUPERB);
        ASSERT_FALSE(file.isEmpty());
        CExposureSeries s;
        ASSERT_EQ(load(s, file), 1);
        CExposure* e = s.m_pMaster;
        const bool turned = c.orientation != 1;
        EXPECT_EQ(e->m_iWidth, turned ? 520 : 640);
        EXPECT_EQ(e->m_iHeight, turned ? 640 : 520);
        const uint16_t* m = e->GetImage() + ((size_t)c.my * e->m_iWidth + c.mx) * 3;
        EXPECT_GT(m[0], 60000);
        EXPECT_LT(m[1], 4000);
    }
}

TEST_F(LoadingTest, PhotoCdOpensAsStoredAndTurnedByItsAttributeByte) {
    // A Photo CD base picture (768 x 512, two luma rows and their shared
    // chroma row at a time) stores its top row first; the attribute byte at
    // 0xE02 turns it a quarter counter-clockwise (1) or clockwise (3), as
    // ImageMagick shows such files. A bright block marks the stored
    // top-left corner on black; (mx, my) is where it ends.
    struct Case { int turn; int w, h, mx, my; } cases[] = {
        {0, 768, 512, 8, 8},
        {1, 512, 768, 8, 767 - 8},
        {3, 512, 768, 511 - 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        QByteArray file(0x30000, '\0');
        std::memset(file.data(), 0xFF, 2048);
        std::memcpy(file.data() + 0x800, "PCD_IPI", 7);
        file[0xE02] = char(c.turn);
        for (int pair = 0; pair < 256; ++pair) {
            QByteArray rows(3 * 768, '\0');
            for (int x = 0; x < 768; ++x) {
                const bool marker = pair < 8 && x < 16;
                rows[x] = rows[768 + x] = char(marker ? 255 : 0);
            }
            // Neutral chroma: blue 156 and red 137 add no colour.
            for (int x = 0; x < 384; ++x) {
                rows[2 * 768 + x] = char(156);
                rows[2 * 768 + 384 + x] = char(137);
            }
            file += rows;
        }
        const QString name = path(QString("turn%1.pcd").arg(c.turn));
        QFile out(name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(file), file.size());
        out.close();
        CExposureSeries s;
        ASSERT_EQ(load(s, name), 1) << sink.errors.join("; ").toStdString();
        CExposure* e = s.m_pMaster;
        ASSERT_EQ(e->m_iWidth, c.w);
        ASSERT_EQ(e->m_iHeight, c.h);
        auto at = [&](int x, int y) { return e->GetImage()[((size_t)y * e->m_iWidth + x) * 3]; };
        EXPECT_GT(at(c.mx, c.my), 60000);
        // The opposite corner is black.
        EXPECT_LT(at(c.w - 1 - c.mx, c.h - 1 - c.my), 1000);
        // Without the pack's name at 0x800 the same bytes are no Photo CD
        // picture (the library would read them as one all the same).
        if (c.turn == 0) {
            QByteArray unnamed = file;
            unnamed[0x800] = 'X';
            const QString other = path("unnamed.pcd");
            QFile o(other);
            ASSERT_TRUE(o.open(QIODevice::WriteOnly));
            ASSERT_EQ(o.write(unnamed), unnamed.size());
            o.close();
            EXPECT_EQ(kfload::InspectImageFile(other, nullptr), kfload::EHeader::NotAnImage);
        }
    }
}

TEST_F(LoadingTest, TiffOrientationEndsUprightWhateverTheCheckBox) {
    // A TIFF comes upright by its Orientation tag as a JPEG does, so the
    // writers' "upright" tag holds for every source. Stored 640 x 520 with a
    // distinct first pixel and the red marker at the stored top-left; (fx, fy)
    // is where the first pixel ends once turned upright.
    struct On : kfmodel::IImportSettingsProvider {
        kfmodel::SImportSettings settings() const override {
            kfmodel::SImportSettings s;
            s.rotateByExifOrientation = true;
            return s;
        }
    } on;
    const uint16_t first[3] = {0x1234, 0x5678, 0x9ABC};
    struct Case { int orientation; int w, h, fx, fy; } cases[] = {
        {6, 520, 640, 519, 0},    // right side, top: clockwise quarter turn
        {8, 520, 640, 0, 639},    // left side, bottom: counter-clockwise
        {3, 640, 520, 639, 519},  // bottom, right side: half turn
        {2, 640, 520, 639, 0},    // mirrored left to right
        {4, 640, 520, 0, 519},    // mirrored top to bottom
        {5, 520, 640, 0, 0},      // transposed
        {7, 520, 640, 519, 639},  // transversed
        {1, 640, 520, 0, 0},      // upright already
    };
    auto firstAt = [&](CExposureSeries& s, int x, int y) {
        const uint16_t* p = s.m_pMaster->GetImage() + ((size_t)y * s.m_iWidth + x) * 3;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p[k], first[k]) << "channel " << k;
    };
    for (const Case& c : cases) {
        const QString file = path(QString("o%1.tif").arg(c.orientation));
        ASSERT_TRUE(WriteOrientedTiff(file, 640, 520, first, c.orientation));
        for (bool checked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << " check box " << checked);
            kfmodel::SetImportSettingsProvider(checked ? &on : nullptr);
            CExposureSeries s;
            ASSERT_EQ(load(s, file), 1) << sink.errors.join("; ").toStdString();
            EXPECT_EQ(s.m_iWidth, c.w);
            EXPECT_EQ(s.m_iHeight, c.h);
            EXPECT_EQ(s.m_pMaster->m_iWidth, c.w);
            EXPECT_EQ(s.m_pMaster->m_iHeight, c.h);
            firstAt(s, c.fx, c.fy);
            // The marker came along with the first pixel: 10 pixels in from that corner.
            const int mx = c.fx == 0 ? 10 : c.fx - 10, my = c.fy == 0 ? 10 : c.fy - 10;
            const uint16_t* m = s.m_pMaster->GetImage() + ((size_t)my * s.m_iWidth + mx) * 3;
            EXPECT_EQ(m[0], 65535);
            EXPECT_EQ(m[1], 0);
        }
    }
    kfmodel::SetImportSettingsProvider(nullptr);
    EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join("; ").toStdString();
}

TEST_F(LoadingTest, MetadataFromExif) {
    const uint16_t first[3] = {0, 0, 0};
    FIBITMAP* bmp = MakePattern(FIT_BITMAP, 600, 600, first);
    SExifSpec spec;
    spec.make = "NIKON CORPORATION";
    spec.model = "NIKON D750";
    spec.iso = 400;
    spec.xResolution = 240;
    spec.dateTime = "2050:01:01 00:00:00";
    spec.lat[0] = 48, spec.lat[1] = 8, spec.lat[2] = 15.5;
    spec.lon[0] = 11, spec.lon[1] = 34, spec.lon[2] = 30;
    spec.latRef = "N";
    spec.lonRef = "W";
    ASSERT_TRUE(AttachExif(bmp, BuildExifBlock(spec)));
    const QString file = SaveAndUnload(bmp, FIF_JPEG, path("meta.jpg"), JPEG_QUALITYGOOD);
    CExposureSeries s;
    ASSERT_EQ(load(s, file), 1);
    CExposure* e = s.m_pMaster;
    EXPECT_EQ(e->GetCameraMake(), "NIKON CORPORATION");
    EXPECT_EQ(e->GetCameraModel(), "NIKON D750");
    EXPECT_EQ(e->m_iIso, 400);
    EXPECT_EQ(e->m_iResolutionDpi, 240);
    // 2050 lies beyond a 32-bit count of seconds since 1980.
    EXPECT_EQ(e->m_iCaptureTime, kfmeta::ParseCaptureTime("2050:01:01 00:00:00"));
    EXPECT_GT(e->m_iCaptureTime, (qint64)INT32_MAX);
    EXPECT_EQ(e->GetGPSLatitude(), QString::asprintf("%.8f", 48 + 8 / 60.0 + 15.5 / 3600.0));
    EXPECT_EQ(e->GetGPSLongitude(), QString::asprintf("%.8f", -(11 + 34 / 60.0 + 30 / 3600.0)));
    EXPECT_EQ(s.GetCameraLabel(0), "Nikon D750 - ISO 400");
    const SExifRecord& rec = e->GetExif();
    EXPECT_EQ(rec.titles.value(1), "Exif - main info");
    EXPECT_EQ(rec.titles.value(3), "Exif GPS");
    EXPECT_TRUE(rec.tables.value(1).contains("NIKON D750"));
    EXPECT_FALSE(rec.titles.contains(6));  // no IPTC tags
}

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray be16(int v) { return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF)); }
QByteArray be32(quint32 v) { return be16(int(v >> 16)) + be16(int(v & 0xFFFF)); }

// A JPEG with a segment of its own right after the start of image and its
// JFIF header.
QByteArray withSegment(const QByteArray& jpeg, int marker, const QByteArray& payload) {
    qsizetype at = 2;
    if (jpeg.size() > 6 && quint8(jpeg[2]) == 0xFF && quint8(jpeg[3]) == 0xE0)
        at += 2 + (quint8(jpeg[4]) << 8 | quint8(jpeg[5]));
    return jpeg.left(at) + QByteArray(1, char(0xFF)) + QByteArray(1, char(marker)) + be16(int(payload.size()) + 2) +
           payload + jpeg.mid(at);
}

// A PNG with a chunk of its own right after its header chunk.
QByteArray withChunk(const QByteArray& png, const char* type, const QByteArray& body) {
    const QByteArray typed = QByteArray(type, 4) + body;
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : typed) {
        crc ^= quint8(b);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    const qsizetype afterHeader = 8 + 25;  // signature, then IHDR (13 bytes and 12 around them)
    return png.left(afterHeader) + be32(quint32(body.size())) + typed + be32(crc ^ 0xFFFFFFFFu) + png.mid(afterHeader);
}

}  // namespace

// A metadata container that is damaged or beyond what the metadata block
// holds costs the photo that part only: the photo loads, the rest of its
// metadata is there, and a log line says what was left out. Exiv2 and
// Little CMS read them in the decoder process, never in the program.
TEST_F(LoadingTest, DamagedMetadataLeaveThePhotoAndTheRestOfItsMetadata) {
    const uint16_t first[3] = {0, 0, 0};
    SExifSpec spec;
    spec.make = "Lumen";
    spec.model = "Lumen X7";
    FIBITMAP* tagged = MakePattern(FIT_BITMAP, 600, 600, first);
    ASSERT_TRUE(AttachExif(tagged, BuildExifBlock(spec)));
    const QByteArray jpeg = fileBytes(SaveAndUnload(tagged, FIF_JPEG, path("tagged.jpg"), JPEG_QUALITYGOOD));
    const QByteArray plainJpeg = fileBytes(SaveAndUnload(MakePattern(FIT_BITMAP, 600, 600, first), FIF_JPEG,
                                                         path("plain.jpg"), JPEG_QUALITYGOOD));
    const QByteArray png = fileBytes(SaveAndUnload(MakePattern(FIT_BITMAP, 600, 600, first), FIF_PNG, path("plain.png")));
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_FALSE(png.isEmpty());

    // XMP whose XML breaks off.
    const QByteArray brokenXml = QByteArray("http://ns.adobe.com/xap/1.0/", 29) +
                                 "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                 "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                                 "rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:format>image/jpeg";
    // EXIF whose camera name and Exif directory lie far past the block's end.
    const QByteArray pastEnd = QByteArray("Exif\0\0II*\0\x08\0\0\0\x02\0", 16) +
                               QByteArray("\x0f\x01\x02\0\x1e\0\0\0\0\0\xf0\x7f", 12) +
                               QByteArray("\x69\x87\x04\0\x01\0\0\0\0\0\xf0\x7f", 12) + QByteArray(4, '\0');
    // A colour profile of the right size and nothing else.
    QByteArray garbage(600, '\x5a');
    qToBigEndian<quint32>(quint32(garbage.size()), garbage.data());
    const QByteArray iccSegment = QByteArray("ICC_PROFILE\0\x01\x01", 14) + garbage;
    // A "Description" text beyond what a block's comment holds.
    const QByteArray giantText = QByteArray("Description\0", 12) + QByteArray(300000, 'w');

    const struct {
        const char* name;
        QByteArray bytes;
        const char* log;     // in the log line "Metadata of <name>: ..."
        const char* model;   // the camera model still read
        bool profileRefused;
        int dpi;             // the resolution still read
    } cases[] = {
        {"broken-xmp.jpg", withSegment(jpeg, 0xE1, brokenXml), "XMP", "Lumen X7", false, 72},
        {"exif-past-end.jpg", withSegment(plainJpeg, 0xE1, pastEnd), "Exiv2: ", "", false, 72},
        {"refused-profile.jpg", withSegment(jpeg, 0xE2, iccSegment), "colour profile left out: Little CMS: ",
         "Lumen X7", true, 72},
        {"giant-text.png", withChunk(png, "tEXt", giantText), "the comment left out", "", false, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(file, c.bytes));
        testing::internal::CaptureStdout();
        CExposureSeries s;
        const int loaded = load(s, file);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        ASSERT_EQ(loaded, 1) << out.toStdString();
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join("; ").toStdString();
        const CExposure* e = s.m_pMaster;
        ASSERT_NE(e->m_FileMetadata, nullptr);
        const QString line = QStringLiteral("Metadata of %1: ").arg(QLatin1String(c.name));
        const qsizetype at = out.indexOf(line);
        ASSERT_GE(at, 0) << out.toStdString();
        EXPECT_TRUE(out.mid(at, out.indexOf('\n', at) - at).contains(QLatin1String(c.log))) << out.toStdString();
        EXPECT_EQ(e->GetCameraModel(), QLatin1String(c.model));
        EXPECT_EQ(e->m_FileMetadata->profileRefused, c.profileRefused);
        EXPECT_TRUE(e->m_FileMetadata->icc.isEmpty());
        EXPECT_EQ(e->m_iResolutionDpi, c.dpi);
        const SExifRecord record = kfmeta::ExifRecordOf(e->m_FileMetadata.get(), e->GetCameraMake());
        EXPECT_FALSE(record.titles.contains(0));  // no comment
        EXPECT_FALSE(record.titles.contains(7));  // no XMP
    }
}

TEST_F(LoadingTest, MetadataDefaultsWithoutExif) {
    const uint16_t first[3] = {0, 0, 0};
    const QString file = SaveAndUnload(MakePattern(FIT_RGB16, 600, 500, first), FIF_PNG, path("plain.png"));
    CExposureSeries s;
    ASSERT_EQ(load(s, file), 1);
    CExposure* e = s.m_pMaster;
    EXPECT_EQ(e->m_iIso, -1);
    // No EXIF resolution: the pHYs chunk's (the library writes 2835 dots per metre).
    EXPECT_EQ(e->m_iResolutionDpi, 72);
    EXPECT_EQ(e->m_iCaptureTime, -1);
    EXPECT_TRUE(e->GetGPSLatitude().isEmpty());
    EXPECT_EQ(s.GetCameraLabel(0), "Unknown");
    // A file that states no resolution at all gets 300 dpi.
    const QString plain = SaveAndUnload(MakePattern(FIT_BITMAP, 600, 500, first), FIF_PPMRAW, path("plain.ppm"));
    CExposureSeries p;
    ASSERT_EQ(load(p, plain), 1);
    EXPECT_EQ(p.m_pMaster->m_iResolutionDpi, 300);
}

TEST_F(LoadingTest, ExifTextIsEscapedForHtml) {
    const uint16_t first[3] = {0, 0, 0};
    FIBITMAP* bmp = MakePattern(FIT_BITMAP, 600, 600, first);
    SExifSpec spec;
    spec.model = "<b>Cam</b> & <script>";
    ASSERT_TRUE(AttachExif(bmp, BuildExifBlock(spec)));
    const QString file = SaveAndUnload(bmp, FIF_JPEG, path("html.jpg"));
    CExposure e;
    e.SetFile(file);
    const QString table = e.GetExif().tables.value(1);
    EXPECT_TRUE(table.contains("&lt;b&gt;Cam&lt;/b&gt; &amp; &lt;script&gt;"));
    EXPECT_FALSE(table.contains("<script>"));
    EXPECT_TRUE(table.startsWith("<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">"));
}

TEST_F(LoadingTest, RefusalsLeaveTheSeriesUnchanged) {
    const uint16_t first[3] = {0, 0, 0};
    const QString small = SaveAndUnload(MakePattern(FIT_RGB16, 499, 600, first), FIF_TIFF, path("small.tif"));
    const QString edge = SaveAndUnload(MakePattern(FIT_RGB16, 500, 500, first), FIF_TIFF, path("edge.tif"));
    const QString second = SaveAndUnload(MakePattern(FIT_RGB16, 600, 600, first), FIF_TIFF, path("second.tif"));
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not an image\n");
    text.close();

    MP_UI_SetScalingFactor(0.5f);
    CExposureSeries s;
    EXPECT_EQ(load(s, small), 0);
    EXPECT_EQ(load(s, text.fileName()), 0);
    EXPECT_EQ(s.GetExposureCount(), 0);
    EXPECT_EQ(s.m_iWidth, 0);
    EXPECT_TRUE(s.m_vImage.empty());
    EXPECT_EQ(MP_UI_GetScalingFactor(), 0.5f);  // nothing changed
    ASSERT_EQ(sink.errors.size(), 2);
    EXPECT_EQ(sink.errors[0], QString::fromUtf8("small.tif: Bild ist kleiner als 500 × 500 Pixel."));
    EXPECT_EQ(sink.errors[1], "notes.txt: Datei ist kein Bild");

    EXPECT_EQ(load(s, edge), 1);
    EXPECT_EQ(load(s, second), 0);  // one image only
    EXPECT_EQ(s.GetExposureCount(), 1);
    EXPECT_EQ(s.m_iWidth, 500);
    EXPECT_EQ(sink.errors.last(), "second.tif: Nur ein Bild kann geladen werden.");

    // Two files in one list: the first is taken, the second refused.
    CExposureSeries t;
    VecSExp both(2);
    both[0].path = second;
    both[1].path = edge;
    EXPECT_EQ(t.LoadImages(both), 1);
    EXPECT_EQ(t.m_iWidth, 600);
}

TEST_F(LoadingTest, CheckModeReportsNonImages) {
    const uint16_t first[3] = {0, 0, 0};
    const QString good = SaveAndUnload(MakePattern(FIT_BITMAP, 64, 64, first), FIF_PNG, path("good.png"));
    QFile bad(path("fake.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("JFIF? no.");
    bad.close();
    CImageLoader loader;
    loader.AddFile(good, false);
    loader.AddFile(bad.fileName(), false);
    loader.AddFile(path("missing.tif"), false);
    loader.Load();
    EXPECT_TRUE(loader.GetResult(0).ok);
    EXPECT_FALSE(loader.GetResult(1).ok);
    EXPECT_FALSE(loader.GetResult(2).ok);
    EXPECT_EQ(loader.GetResult(0).bitmap, nullptr);  // check mode decodes no pixels
    EXPECT_TRUE(sink.errors.contains("fake.jpg: Datei ist kein Bild"));
    // A missing file is told as missing.
    EXPECT_TRUE(sink.errors.contains("missing.tif: Datei nicht gefunden"));
}

TEST_F(LoadingTest, LinearDngFixture) {
    // A camera RAW file made by our own writer: a linear DNG, its first pixel
    // (1000, 2000, 3000), the rest a gradient of red to the right and green
    // downwards over a blue of 20000. It takes the RAW route when FreeImage
    // reports it as RAW (Debian's does), else the TIFF route.
    const uint16_t first[3] = {1000, 2000, 3000};
    const QString file = path("tiny.dng");
    ASSERT_TRUE(WriteLinearDng(file, 640, 520, first));
    const FREE_IMAGE_FORMAT fif = kfload::ReadableType(file);
    ASSERT_NE(fif, FIF_UNKNOWN) << "the linear DNG is not recognised as an image";
    CExposureSeries s;
    ASSERT_EQ(load(s, file), 1) << "the DNG (type " << fif << ") is recognised but not decoded";
    EXPECT_EQ(s.m_iWidth, 640);
    EXPECT_EQ(s.m_iHeight, 520);
    EXPECT_EQ(s.m_pMaster->m_eFileType, fif);
    EXPECT_EQ(s.m_pMaster->GetCameraMake(), "Keenframe Test");
    const uint16_t* px = s.m_pMaster->GetImage();
    auto at = [&](int x, int y) {
        const uint16_t* p = px + (size_t(y) * 640 + size_t(x)) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    if (fif == FIF_TIFF) {
        EXPECT_EQ(at(0, 0), (std::vector<int>{1000, 2000, 3000}));
    } else {
        ASSERT_EQ(fif, FIF_RAW);
        EXPECT_EQ(s.m_pMaster->GetCameraModel(), "Linear DNG");
        // Developed by LibRaw: the file's colour matrix says the camera sees
        // XYZ, so the linear values go through XYZ to sRGB (negative red
        // clipped to 0, red beyond white to 65535), then the sRGB curve, at
        // the file's white level 65535, upright. The sRGB formula gives
        // (0, 15434, 15782), (0, 7486, 41113), (52502, 47809, 36816) and
        // (65535, 64557, 31788); LibRaw's integer curve lands within 0.1 %.
        const struct {
            int x, y;
            std::vector<int> rgb;
        } cases[] = {{0, 0, {0, 15445, 15791}},
                     {1, 0, {0, 7491, 41140}},
                     {320, 260, {52538, 47842, 36841}},
                     {639, 519, {65535, 64600, 31810}}};
        for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.rgb) << c.x << ", " << c.y;
    }
    RecordProperty("dng_type", (int)fif);
}

TEST_F(LoadingTest, RotateByExifOrientationTurnsUpright) {
    // FreeImage keeps no orientation in the TIFF files it writes, so the
    // turn is checked on a bitmap carrying the tag in memory.
    const uint16_t first[3] = {65535, 0, 0};
    struct Case { WORD orientation; int w, h, mx, my; } cases[] = {
        {6, 520, 640, 519 - 10, 10}, {8, 520, 640, 10, 639 - 10}, {3, 640, 520, 639 - 10, 519 - 10}, {2, 640, 520, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        FIBITMAP* bmp = MakePattern(FIT_RGB16, 640, 520, first);
        FITAG* tag = FreeImage_CreateTag();
        FreeImage_SetTagKey(tag, "Orientation");
        FreeImage_SetTagID(tag, 0x0112);
        FreeImage_SetTagType(tag, FIDT_SHORT);
        FreeImage_SetTagCount(tag, 1);
        FreeImage_SetTagLength(tag, 2);
        FreeImage_SetTagValue(tag, &c.orientation);
        FreeImage_SetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", tag);
        FreeImage_DeleteTag(tag);
        bmp = kfload::RotateByExifOrientation(bmp);
        ASSERT_EQ((int)FreeImage_GetWidth(bmp), c.w);
        ASSERT_EQ((int)FreeImage_GetHeight(bmp), c.h);
        std::vector<uint16_t> rgb((size_t)c.w * c.h * 3);
        ASSERT_TRUE(own_FreeImage_ConvertToRGB16(bmp, rgb.data()));
        EXPECT_EQ(rgb[((size_t)c.my * c.w + c.mx) * 3], 65535);
        FreeImage_Unload(bmp);
    }
}

}  // namespace loading_test
