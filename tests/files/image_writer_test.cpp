// The image file writer: the eleven endings read back with FreeImage, pixel
// conversions, save flags, metadata from a master file, crops and captions,
// the float and RGBA exposure writers, the series crop rectangle, unknown
// endings and the shared scratch buffer.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <thread>
#include <vector>

#include "common/core_fixture.h"
#include "decoder/freeimage_load.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "files/crop_data.h"
#include "files/image_writer.h"
#include "files/metadata_readback.h"

using namespace kf::files;

namespace {

// Records the writer's log lines.
class MessageRecorder final : public kf::core::IProgressHook {
public:
    struct Line {
        int step;
        QString text;
        int type;
    };
    MessageRecorder() { kf::core::setProgressHook(this); }
    ~MessageRecorder() override { kf::core::setProgressHook(nullptr); }
    void message(int step, const QString& text, int type, float) override { lines.push_back({step, text, type}); }
    int errors() const {
        int n = 0;
        for (const auto& l : lines) n += l.type == 2;
        return n;
    }
    bool has(const QString& part) const {
        for (const auto& l : lines)
            if (l.text.contains(part)) return true;
        return false;
    }
    std::vector<Line> lines;
};

struct BitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// FreeImage's PFM reader takes the first stored row for the top one, while
// PFM stores rows bottom to top: its PFM bitmaps are turned back here.
// Read back as the decoder process reads photos (with the TIFF entries that
// trip FreeImage's reader hidden), here in the test's own process.
Bitmap load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray bytes = f.readAll();
    const kfdec::SFileBytes file{reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size())};
    bool byContent = false;
    const FREE_IMAGE_FORMAT fif = kfdec::IdentifyType(file, nullptr, &byContent);
    if (fif == FIF_UNKNOWN) return nullptr;
    Bitmap b(kfdec::LoadBitmap(fif, file, 0));
    if (b && fif == FIF_PFM) FreeImage_FlipVertical(b.get());
    return b;
}

// The 16-bit test gradient: red across, green down, blue fixed; two marked
// pixels in the top row.
std::vector<uint16_t> gradient(int w, int h) {
    std::vector<uint16_t> buf(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* p = &buf[(size_t(y) * size_t(w) + size_t(x)) * 3];
            p[0] = uint16_t(int64_t(x) * 65535 / std::max(1, w - 1));
            p[1] = uint16_t(int64_t(y) * 65535 / std::max(1, h - 1));
            p[2] = 0x4000;
        }
    buf[0] = buf[1] = buf[2] = 0x1234;
    buf[3] = buf[4] = buf[5] = 32768;
    return buf;
}

// One entry of the first IFD of a TIFF file, read by hand: its type, count
// and value bytes (type 0 when the tag is missing).
struct TiffEntry {
    int type = 0;
    uint32_t count = 0;
    QByteArray value;
};
TiffEntry tiffEntry(const QString& path, int tag) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray d = f.readAll();
    if (d.size() < 8) return {};
    const bool le = d[0] == 'I';
    auto u16 = [&](qsizetype o) {
        const auto a = uint8_t(d[o]), b = uint8_t(d[o + 1]);
        return le ? int(a | (b << 8)) : int((a << 8) | b);
    };
    auto u32 = [&](qsizetype o) {
        return le ? uint32_t(u16(o)) | (uint32_t(u16(o + 2)) << 16) : (uint32_t(u16(o)) << 16) | uint32_t(u16(o + 2));
    };
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    const qsizetype ifd = qsizetype(u32(4));
    const int n = u16(ifd);
    for (int i = 0; i < n; ++i) {
        const qsizetype e = ifd + 2 + i * 12;
        if (u16(e) != tag) continue;
        TiffEntry t{u16(e + 2), u32(e + 4), {}};
        const qsizetype bytes = t.type > 0 && t.type < 13 ? sizes[t.type] * qsizetype(t.count) : 0;
        t.value = bytes <= 4 ? d.mid(e + 8, bytes) : d.mid(qsizetype(u32(e + 8)), bytes);
        return t;
    }
    return {};
}

// Value of TIFF tag 259 (compression) of the first image of a file.
int tiffCompression(const QString& path) {
    const TiffEntry t = tiffEntry(path, 259);
    if (t.type != 3 || t.value.size() < 2) return -1;
    return uint8_t(t.value[0]) | (uint8_t(t.value[1]) << 8);
}

class ImageWriter : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir dir;
    MessageRecorder recorder;
};

}  // namespace

TEST_F(ImageWriter, ElevenEndingsReadBackAsTheTableSays) {
    const int W = 2000, H = 1500;
    const std::vector<uint16_t> buf = gradient(W, H);
    struct Case {
        const char* name;
        const char* written;
        FREE_IMAGE_FORMAT fif;
        FREE_IMAGE_TYPE type;
        unsigned bpp;
    } cases[] = {
        {"a.tif", "a.tif", FIF_TIFF, FIT_BITMAP, 24},     {"a.pn8", "a.png", FIF_PNG, FIT_BITMAP, 24},
        {"a.JPG", "a.JPG", FIF_JPEG, FIT_BITMAP, 24},     {"a.tiff", "a.tiff", FIF_TIFF, FIT_RGB16, 48},
        {"b.PNG", "b.PNG", FIF_PNG, FIT_RGB16, 48},       {"a.jp2", "a.jp2", FIF_JP2, FIT_RGB16, 48},
        {"a.ppm", "a.ppm", FIF_PPMRAW, FIT_RGB16, 48},    {"a.hdr", "a.hdr", FIF_HDR, FIT_RGBF, 96},
        {"a.exr", "a.exr", FIF_EXR, FIT_RGBF, 96},        {"c.tif32", "c.tif", FIF_TIFF, FIT_RGBF, 96},
        {"a.pfm", "a.pfm", FIF_PFM, FIT_RGBF, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.lines.clear();
        ASSERT_TRUE(SaveImageFile(path(c.name), buf.data(), W, H, {}));
        EXPECT_EQ(recorder.errors(), 0);
        EXPECT_TRUE(recorder.has(QStringLiteral("Speichern erfolgreich")));
        if (QString::fromLatin1(c.name) != QString::fromLatin1(c.written)) {
            EXPECT_FALSE(QFile::exists(path(c.name)));
        }
        const QByteArray p = QFile::encodeName(path(c.written));
        if (c.fif == FIF_PPMRAW) {
            // The library names every raw PNM by its first plugin; the header tells.
            QFile f(path(c.written));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.read(2), QByteArray("P6"));
        } else {
            EXPECT_EQ(FreeImage_GetFileType(p.constData(), 0), c.fif);
        }
        Bitmap b = load(path(c.written));
        ASSERT_TRUE(b);
        EXPECT_EQ(FreeImage_GetImageType(b.get()), c.type);
        EXPECT_EQ(FreeImage_GetBPP(b.get()), c.bpp);
        EXPECT_EQ(FreeImage_GetWidth(b.get()), unsigned(W));
        EXPECT_EQ(FreeImage_GetHeight(b.get()), unsigned(H));
        // No ICC profile in any output.
        const FIICCPROFILE* icc = FreeImage_GetICCProfile(b.get());
        EXPECT_TRUE(!icc || icc->size == 0);
        // The top row (FreeImage's last scan line) holds the marked pixels.
        const BYTE* top = FreeImage_GetScanLine(b.get(), H - 1);
        if (c.type == FIT_BITMAP && c.fif != FIF_JPEG) {
            EXPECT_EQ(top[FI_RGBA_RED], 0x12);
            EXPECT_EQ(top[FI_RGBA_GREEN], 0x12);
            EXPECT_EQ(top[3 + FI_RGBA_RED], 0x80);
            // Bottom row: green full.
            EXPECT_EQ(FreeImage_GetScanLine(b.get(), 0)[FI_RGBA_GREEN + 3 * 10], 0xFF);
        } else if (c.type == FIT_RGB16) {
            const auto* px = reinterpret_cast<const FIRGB16*>(top);
            // JPEG 2000 too: it is written lossless.
            EXPECT_EQ(px[0].red, 0x1234);
            EXPECT_EQ(px[1].red, 32768);
        } else if (c.type == FIT_RGBF) {
            const auto* px = reinterpret_cast<const FIRGBF*>(top);
            const double expected = std::pow(32768.0 / 65535.0, 2.2);
            EXPECT_NEAR(expected, 0.2176, 0.0005);
            EXPECT_NEAR(px[1].red, expected, c.fif == FIF_HDR ? 0.002 : (c.fif == FIF_EXR ? 0.0003 : 1e-6));
        }
    }
}

TEST_F(ImageWriter, SaveFlagsFollowTheOptions) {
    const int W = 300, H = 200;
    const std::vector<uint16_t> buf = gradient(W, H);
    // TIFF compression by index, read from the file's own tag.
    const struct {
        int index;
        int tag;
    } tiff[] = {{0, 1}, {1, 32773}, {2, 32946}, {3, 5}};
    for (const auto& t : tiff) {
        SImageWriteOptions o;
        o.format.tifCompression = t.index;
        const QString p = path(QStringLiteral("t%1.tiff").arg(t.index));
        ASSERT_TRUE(SaveImageFile(p, buf.data(), W, H, o));
        EXPECT_EQ(tiffCompression(p), t.tag) << t.index;
    }
    // PNG: uncompressed files hold the raw rows; the interlace byte of IHDR.
    SImageWriteOptions png;
    png.format.pngCompression = 0;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("raw.png")), buf.data(), W, H, png));
    png.format.pngCompression = 3;
    png.format.pngInterlace = true;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("best.png")), buf.data(), W, H, png));
    EXPECT_GT(QFileInfo(path(QStringLiteral("raw.png"))).size(), qint64(W) * H * 6);
    EXPECT_LT(QFileInfo(path(QStringLiteral("best.png"))).size(), qint64(W) * H * 6 / 2);
    auto ihdrInterlace = [&](const QString& name) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return int(uint8_t(f.readAll().at(28)));
    };
    EXPECT_EQ(ihdrInterlace(QStringLiteral("raw.png")), 0);
    EXPECT_EQ(ihdrInterlace(QStringLiteral("best.png")), 1);
    // JPEG: 1..99 is used as passed, 0 and 100 take the options' quality.
    auto jpeg = [&](const QString& name, int quality, int optionsQuality) {
        SImageWriteOptions o;
        o.quality = quality;
        o.format.jpegQuality = optionsQuality;
        EXPECT_TRUE(SaveImageFile(path(name), buf.data(), W, H, o));
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray q10 = jpeg(QStringLiteral("q10.jpg"), 10, 90);
    const QByteArray q90 = jpeg(QStringLiteral("q90.jpg"), 90, 10);
    EXPECT_LT(q10.size(), q90.size());
    EXPECT_EQ(jpeg(QStringLiteral("q0.jpg"), 0, 10), q10);
    EXPECT_EQ(jpeg(QStringLiteral("q100.jpg"), 100, 90), q90);
    EXPECT_NE(jpeg(QStringLiteral("q99.jpg"), 99, 90), q90);
    SImageFormatOptions f;
    f.jpegOptimize = true;
    f.jpegProgressive = true;
    EXPECT_EQ(JpegSaveFlags(50, f), 50 | JPEG_OPTIMIZE | JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_420);
    EXPECT_EQ(JpegSaveFlags(90, f), 90 | JPEG_OPTIMIZE | JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_444);
    f.jpegQuality = 100;
    EXPECT_EQ(JpegSaveFlags(0, f), 100 | JPEG_OPTIMIZE | JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_444);
}

TEST_F(ImageWriter, MasterMetadataAndResolution) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = gradient(W, H);
    auto tagText = [](FIBITMAP* b, FREE_IMAGE_MDMODEL model, const char* key) {
        FITAG* t = nullptr;
        if (!b || !FreeImage_GetMetadata(model, b, key, &t) || !t) return QString();
        return QString::fromUtf8(static_cast<const char*>(FreeImage_GetTagValue(t)));
    };
    // A master with a caption, 72 dpi and an ICC block that names no RGB
    // colour space (the outputs, all RGB, leave such a block out).
    const QString master = path(QStringLiteral("master.jpg"));
    {
        Bitmap m(FreeImage_Allocate(W, H, 24));
        FITAG* tag = FreeImage_CreateTag();
        const char caption[] = "Hafen am Morgen";
        FreeImage_SetTagKey(tag, "Caption-Abstract");
        FreeImage_SetTagType(tag, FIDT_ASCII);
        FreeImage_SetTagLength(tag, sizeof(caption));
        FreeImage_SetTagCount(tag, sizeof(caption));
        FreeImage_SetTagValue(tag, caption);
        FreeImage_SetMetadata(FIMD_IPTC, m.get(), "Caption-Abstract", tag);
        FreeImage_DeleteTag(tag);
        FreeImage_SetDotsPerMeterX(m.get(), 2835);
        FreeImage_SetDotsPerMeterY(m.get(), 2835);
        std::vector<char> profile(400, 7);
        FreeImage_CreateICCProfile(m.get(), profile.data(), long(profile.size()));
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, m.get(), QFile::encodeName(master).constData(), 0));
        Bitmap check = load(master);
        ASSERT_GT(FreeImage_GetICCProfile(check.get())->size, 0);
        ASSERT_EQ(tagText(check.get(), FIMD_IPTC, "Caption-Abstract"), QStringLiteral("Hafen am Morgen"));
    }
    SImageWriteOptions o;
    o.masterPath = master;
    QStringList written;
    for (const char* name : {"m.tif", "m.tiff", "m.jpg", "m.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveImageFile(path(name), buf.data(), W, H, o));
        written << path(name);
    }
    // Every output, TIFF included, carries the master's caption and the
    // program's tags, at the master's own 72 dpi; the non-RGB profile stays
    // out.
    const auto back = kftest::ReadMetadataBack(written);
    for (const QString& file : written) {
        SCOPED_TRACE(file.toStdString());
        const QJsonObject tags = back.value(file);
        EXPECT_EQ(tags.value("IPTC:Caption-Abstract").toString(), QStringLiteral("Hafen am Morgen"));
        EXPECT_FALSE(tags.value("IPTC:OriginatingProgram").toString().isEmpty());
        EXPECT_FALSE(tags.value("IPTC:ProgramVersion").toString().isEmpty());
        EXPECT_TRUE(kftest::ProfileOf(tags).isEmpty());
        const QVector<double> dpi = kftest::ResolutionsOf(tags);
        EXPECT_FALSE(dpi.isEmpty());
        for (double d : dpi) EXPECT_NEAR(d, 72.0, 0.5);
    }
    // The master exposure's resolution wins over the file's.
    o.masterDpi = 240;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("dpi.tiff")), buf.data(), W, H, o));
    EXPECT_NEAR(double(FreeImage_GetDotsPerMeterX(load(path(QStringLiteral("dpi.tiff"))).get())), 240 / 0.0254, 1.0);
    // Without a master (or with a missing one): no program tags.
    o.masterPath = path(QStringLiteral("missing.jpg"));
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("plain.jpg")), buf.data(), W, H, o));
    EXPECT_TRUE(tagText(load(path(QStringLiteral("plain.jpg"))).get(), FIMD_IPTC, "OriginatingProgram").isEmpty());
    EXPECT_EQ(recorder.errors(), 0);
}

TEST(ImageWriterCrop, RectangleFromTheRecord) {
    struct Case {
        float x1, y1, x2, y2, aspect;
        int W, H;
        int ex1, ey1, ex2, ey2;
    } cases[] = {
        {0, 0, 1, 1, -1, 3000, 2000, 0, 0, 3000, 2000},          // full, free
        {0, 0, 1, 1, 1.0f, 3000, 2000, 500, 0, 2500, 2000},      // square: centred 2000 x 2000
        {0, 0, 1, 1, 1.0005f, 3000, 2000, 500, 0, 2500, 2000},   // square within 0.001
        {0, 0, 1, 1, 2.0f, 3000, 2000, 0, 250, 3000, 1750},      // too high: cut height
        {0.9f, 0, 1, 1, 0.5f, 1000, 1000, 900, 400, 1000, 600},  // narrower than the aspect: cut height
        {0.f, 0.f, 0.5f, 0.2f, 1.0f, 1000, 1000, 150, 0, 350, 200},
    };
    for (const Case& c : cases) {
        SCropData crop;
        crop.rcCrop.Set(c.x1, c.y1, c.x2, c.y2);
        crop.fAspect = c.aspect;
        const SPixelRect r = OutputCropRect(crop, c.W, c.H);
        EXPECT_EQ(r.x1, c.ex1) << c.x1 << " " << c.aspect;
        EXPECT_EQ(r.y1, c.ey1) << c.x1 << " " << c.aspect;
        EXPECT_EQ(r.x2, c.ex2) << c.x1 << " " << c.aspect;
        EXPECT_EQ(r.y2, c.ey2) << c.x1 << " " << c.aspect;
    }
    // Touching the edge after the correction: shifted back inside, not shrunk.
    SCropData edge;
    edge.rcCrop.Set(0.0f, 0.0f, 0.1f, 1.0f);  // 100 x 1000 at the left edge
    edge.fAspect = 0.5f;
    SPixelRect r = OutputCropRect(edge, 1000, 1000);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_GE(r.x1, 0);
    // A right edge left of the left edge: nothing to crop.
    SCropData inverted;
    inverted.rcCrop.Set(0.8f, 0.0f, 0.2f, 1.0f);
    r = OutputCropRect(inverted, 1000, 1000);
    EXPECT_LE(r.Width(), 0);
}

TEST(ImageWriterCrop, SeriesCropRectangle) {
    SCropData crop;
    int x1 = -1, x2 = -1, y1 = -1, y2 = -1;
    // No record: -2 with 0/500/0/500.
    EXPECT_EQ(CalcSeriesCropRect(nullptr, 4000, 3000, &x1, &x2, &y1, &y2), -2);
    EXPECT_EQ((std::vector<int>{x1, x2, y1, y2}), (std::vector<int>{0, 500, 0, 500}));
    EXPECT_EQ(CalcSeriesCropRect(&crop, 0, 0, &x1, nullptr, nullptr, nullptr), -2);
    // Full frame: the whole series.
    EXPECT_EQ(CalcSeriesCropRect(&crop, 4000, 3000, &x1, &x2, &y1, &y2), 0);
    EXPECT_EQ((std::vector<int>{x1, x2, y1, y2}), (std::vector<int>{0, 4000, 0, 3000}));
    // 300 px wide in the middle of 4000: 500 around the same centre.
    crop.rcCrop.Set(0.4625f, 0.0f, 0.5375f, 1.0f);  // 1850..2150
    EXPECT_EQ(CalcSeriesCropRect(&crop, 4000, 3000, &x1, &x2, &y1, &y2), -9);
    EXPECT_EQ(x1, 1750);
    EXPECT_EQ(x2, 2250);
    // At the left edge it grows to the right once x1 is 0.
    crop.rcCrop.Set(0.0f, 0.0f, 0.05f, 1.0f);  // 0..200
    EXPECT_EQ(CalcSeriesCropRect(&crop, 4000, 3000, &x1, &x2, &y1, &y2), -9);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 500);
    // Aspect 1 on 3000 x 2000 keeps the height and cuts the width.
    crop.rcCrop.Set(0.0f, 0.0f, 1.0f, 1.0f);
    crop.fAspect = 1.0f;
    EXPECT_EQ(CalcSeriesCropRect(&crop, 3000, 2000, &x1, &x2, &y1, &y2), 0);
    EXPECT_EQ((std::vector<int>{x1, x2, y1, y2}), (std::vector<int>{500, 2500, 0, 2000}));
    // A series narrower than the minimum: the widening stops at its edges.
    crop.fAspect = -1.0f;
    crop.rcCrop.Set(0.2f, 0.2f, 0.4f, 0.4f);
    EXPECT_EQ(CalcSeriesCropRect(&crop, 400, 300, &x1, &x2, &y1, &y2), -9);
    EXPECT_EQ((std::vector<int>{x1, x2, y1, y2}), (std::vector<int>{0, 400, 0, 300}));
}

TEST_F(ImageWriter, CropWritesThePartAndCaptionsWithThePainter) {
    const int W = 400, H = 300;
    const std::vector<uint16_t> buf = gradient(W, H);
    // Full rectangle, no aspect, no caption: the whole image, unchanged.
    SCropData full;
    SImageWriteOptions o;
    o.crop = &full;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("full.ppm")), buf.data(), W, H, o));
    Bitmap b = load(path(QStringLiteral("full.ppm")));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b.get()), unsigned(W));
    EXPECT_EQ(reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b.get(), H - 1))[0].red, 0x1234);

    // A part: the pixels of that part.
    SCropData part;
    part.rcCrop.Set(0.25f, 0.5f, 0.75f, 1.0f);  // x 100..300, y 150..300
    o.crop = &part;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("part.ppm")), buf.data(), W, H, o));
    b = load(path(QStringLiteral("part.ppm")));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b.get()), 200u);
    EXPECT_EQ(FreeImage_GetHeight(b.get()), 150u);
    const auto* topLeft = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b.get(), 149));
    EXPECT_EQ(topLeft[0].red, buf[(150 * size_t(W) + 100) * 3]);
    EXPECT_EQ(topLeft[0].green, buf[(150 * size_t(W) + 100) * 3 + 1]);

    // A caption: white text pixels over the darkened image in the bottom
    // band of the crop, with a shadow around them and the background box.
    part.strText = QStringLiteral("Hafen");
    part.iSubTitleSize = 2;
    part.bSubTitleBackground = 1;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("caption.ppm")), buf.data(), W, H, o));
    b = load(path(QStringLiteral("caption.ppm")));
    ASSERT_TRUE(b);
    auto pixel = [&](int x, int y) {  // y from the top of the crop
        return reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b.get(), 149 - y))[x];
    };
    auto source = [&](int x, int y, int c) { return int(buf[((150 + size_t(y)) * size_t(W) + 100 + size_t(x)) * 3 + c]); };
    int brightest = 0, brightRow = -1, changedTop = 150;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            if (pixel(x, y).blue != source(x, y, 2)) changedTop = std::min(changedTop, y);
            if (pixel(x, y).blue > brightest) {
                brightest = pixel(x, y).blue;
                brightRow = y;
            }
        }
    // Text pixels: (copy x 76 + 65535 x 180) >> 8, in the lower part (the
    // margin is 150 / 20 = 7 rows).
    EXPECT_GT(brightest, (65535 * 180) >> 8);
    EXPECT_GE(brightRow, 100);
    EXPECT_LT(brightRow, 150 - 7);
    // Shadow and box stay near the text: the upper part is unchanged.
    EXPECT_GT(changedTop, 90);
    EXPECT_EQ(pixel(100, 20).blue, source(100, 20, 2));
}

TEST_F(ImageWriter, UnknownEndingsWriteNothingAndSaySo) {
    const int W = 40, H = 30;
    const std::vector<uint16_t> buf = gradient(W, H);
    for (const char* name : {"a.jpeg", "a.bmp", "noending", "a.tif.bak"}) {
        recorder.lines.clear();
        EXPECT_FALSE(SaveImageFile(path(name), buf.data(), W, H, {})) << name;
        EXPECT_EQ(recorder.errors(), 1) << name;
        EXPECT_TRUE(recorder.has(QStringLiteral("Unbekanntes Dateiformat:"))) << name;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Only the ending is replaced: a folder named like an ending keeps its name.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x.tif32/y.pn8")));
    EXPECT_TRUE(SaveImageFile(path(QStringLiteral("x.tif32/y.pn8/z.tif32")), buf.data(), W, H, {}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("x.tif32/y.pn8/z.tif"))));
    EXPECT_TRUE(SaveImageFile(path(QStringLiteral("x.tif32/y.pn8/z.pn8")), buf.data(), W, H, {}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("x.tif32/y.pn8/z.png"))));
    // A missing folder: the file error, no file.
    recorder.lines.clear();
    EXPECT_FALSE(SaveImageFile(path(QStringLiteral("missing/a.tif")), buf.data(), W, H, {}));
    EXPECT_TRUE(recorder.has(QStringLiteral("Dateifehler:")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing/a.tif"))));
    // No image: the memory error.
    recorder.lines.clear();
    EXPECT_FALSE(SaveImageFile(path(QStringLiteral("empty.tif")), nullptr, 0, 0, {}));
    EXPECT_TRUE(recorder.has(QStringLiteral("Nicht genug Arbeitsspeicher zum Speichern verfügbar.")));
}

TEST_F(ImageWriter, OverwritingKeepsNoTemporaryFile) {
    const std::vector<uint16_t> a = gradient(50, 40), b = gradient(60, 40);
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("o.tiff")), a.data(), 50, 40, {}));
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("o.tiff")), b.data(), 60, 40, {}));
    EXPECT_EQ(FreeImage_GetWidth(load(path(QStringLiteral("o.tiff"))).get()), 60u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("o.tiff")});
}

TEST_F(ImageWriter, SeriesResultWritesTheMergedExposure) {
    const int W = 32, H = 24;
    const std::vector<uint16_t> buf(size_t(W) * H * 3, 0);  // not read
    std::vector<uint16_t> image = gradient(W, H);
    std::vector<uint16_t> weight(size_t(W) * H, 65535);
    std::vector<int16_t> correction(size_t(W) * H, 0);
    SImageWriteOptions o;
    o.seriesResult = true;
    o.merge = {W, H, image.data(), weight.data(), correction.data()};
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("merged.pfm")), buf.data(), W, H, o));
    Bitmap merged = load(path(QStringLiteral("merged.pfm")));
    ASSERT_TRUE(merged);
    // The merge normalises the data: the image is not all black.
    const auto* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(merged.get(), H / 2));
    EXPECT_GT(row[W - 1].red, 0.5f);
    // With a crop record the cropped buffer is converted instead.
    SCropData full;
    o.crop = &full;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("cropped.pfm")), buf.data(), W, H, o));
    Bitmap cropped = load(path(QStringLiteral("cropped.pfm")));
    EXPECT_EQ(reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(cropped.get(), H / 2))[W - 1].red, 0.0f);
}

TEST_F(ImageWriter, HdrBitmapWriter) {
    Bitmap f(FreeImage_AllocateT(FIT_RGBF, 20, 10));
    reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(f.get(), 9))[0] = {1.5f, 0.25f, 0.125f};
    for (const char* name : {"h.hdr", "h.exr", "h.pfm"}) {
        ASSERT_TRUE(SaveHDRBitmapFile(path(name), f.get())) << name;
        Bitmap b = load(path(name));
        ASSERT_TRUE(b);
        EXPECT_NEAR(reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(b.get(), 9))[0].red, 1.5f, 0.02f);
    }
    // ".tif32": a float TIFF named ".tif", LZW whatever the options say.
    ASSERT_TRUE(SaveHDRBitmapFile(path(QStringLiteral("h.tif32")), f.get()));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("h.tif32"))));
    EXPECT_EQ(tiffCompression(path(QStringLiteral("h.tif"))), 5);
    EXPECT_EQ(FreeImage_GetImageType(load(path(QStringLiteral("h.tif"))).get()), FIT_RGBF);
    // Other endings: nothing written, an error message; no bitmap: memory error.
    for (const char* name : {"h.tiff", "h.png"}) {
        recorder.lines.clear();
        EXPECT_FALSE(SaveHDRBitmapFile(path(name), f.get()));
        EXPECT_EQ(recorder.errors(), 1);
        EXPECT_FALSE(QFile::exists(path(name)));
    }
    recorder.lines.clear();
    EXPECT_FALSE(SaveHDRBitmapFile(path(QStringLiteral("n.hdr")), nullptr));
    EXPECT_TRUE(recorder.has(QStringLiteral("Nicht genug Arbeitsspeicher zum Speichern verfügbar.")));
}

TEST_F(ImageWriter, ExposureExportCarriesTheWeightAsAlpha) {
    const unsigned W = 4, H = 3;
    std::vector<uint16_t> image = gradient(int(W), int(H));
    std::vector<uint16_t> weight(W * H, 30000);
    std::vector<int16_t> correction(W * H, 0);
    // Top-left pixel: 20000 - 30000 is below 0 -> 0 (a correction of -50000
    // does not fit the signed 16-bit map); the next: 60000 + 10000 -> full.
    weight[0] = 20000;
    correction[0] = -30000;
    weight[1] = 60000;
    correction[1] = 10000;
    struct Case {
        const char* name;
        int flag;
        unsigned bpp;
        unsigned a0, a1, a2, full;
    } cases[] = {{"e.tif", 0, 32, 255, 255, 255, 255},
                 {"e.tiff", 0, 64, 65535, 65535, 65535, 65535},
                 {"w.tif", 1, 32, 0, 255, 30000 >> 8, 255},
                 {"w.tiff", 2, 64, 0, 65535, 30000, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveExposureImageFile(path(c.name), image.data(), weight.data(), correction.data(), W, H, c.flag,
                                          QString(), 0));
        EXPECT_EQ(tiffCompression(path(c.name)), 1);
        Bitmap b = load(path(c.name));
        ASSERT_TRUE(b);
        EXPECT_EQ(FreeImage_GetBPP(b.get()), c.bpp);
        const BYTE* top = FreeImage_GetScanLine(b.get(), H - 1);
        if (c.bpp == 32) {
            EXPECT_EQ(top[FI_RGBA_ALPHA], c.a0);
            EXPECT_EQ(top[4 + FI_RGBA_ALPHA], c.a1);
            EXPECT_EQ(top[8 + FI_RGBA_ALPHA], c.a2);
            EXPECT_EQ(top[FI_RGBA_RED], 0x12);
        } else {
            const auto* px = reinterpret_cast<const FIRGBA16*>(top);
            EXPECT_EQ(px[0].alpha, c.a0);
            EXPECT_EQ(px[1].alpha, c.a1);
            EXPECT_EQ(px[2].alpha, c.a2);
            EXPECT_EQ(px[0].red, 0x1234);
        }
    }
    EXPECT_FALSE(SaveExposureImageFile(path(QStringLiteral("e.png")), image.data(), weight.data(), correction.data(),
                                       W, H, 1, QString(), 0));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("e.png"))));
}

// A caller that hands its buffer over is told once its pixels are taken:
// freed (overwritten here) at that point, the file still holds the picture.
TEST_F(ImageWriter, BufferCanGoOnceItsPixelsAreTaken) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> picture = gradient(W, H);
    for (const char* name : {"handed.ppm", "handed.tiff"}) {
        std::vector<uint16_t> buf = picture;
        int calls = 0;
        SImageWriteOptions o;
        o.pixelsTaken = [&] {
            ++calls;
            std::fill(buf.begin(), buf.end(), uint16_t(0));
        };
        ASSERT_TRUE(SaveImageFile(path(QString::fromLatin1(name)), buf.data(), W, H, o)) << name;
        EXPECT_EQ(calls, 1) << name;
        Bitmap b = load(path(QString::fromLatin1(name)));
        ASSERT_TRUE(b) << name;
        const auto* bottom = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b.get(), 0));
        const size_t last = (size_t(H - 1) * W + (W - 1)) * 3;
        EXPECT_EQ(bottom[W - 1].red, picture[last]) << name;
        EXPECT_EQ(bottom[W - 1].blue, picture[last + 2]) << name;
    }
}

TEST_F(ImageWriter, ScratchBufferIsFreedOnlyOnTheGuiThread) {
    const std::vector<uint16_t> buf = gradient(40, 30);
    ASSERT_NE(MP_UI_GetBuffer(4096), nullptr);
    bool ok = false;
    std::thread worker([&] { ok = SaveImageFile(path(QStringLiteral("w.tif")), buf.data(), 40, 30, {}); });
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(MP_UI_GetBufferSize(), 4096u);
    Bitmap f(FreeImage_AllocateT(FIT_RGBF, 4, 4));
    EXPECT_TRUE(SaveHDRBitmapFile(path(QStringLiteral("w.hdr")), f.get()));
    EXPECT_EQ(MP_UI_GetBufferSize(), 4096u);
    EXPECT_TRUE(SaveImageFile(path(QStringLiteral("g.tif")), buf.data(), 40, 30, {}));
    EXPECT_EQ(MP_UI_GetBufferSize(), 0u);
}

// The loader shows a turned master upright, so the written file must not
// carry the master's turn a second time.
TEST_F(ImageWriter, CopiedMetadataSaysUpright) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = gradient(W, H);
    const QString master = path(QStringLiteral("turned.jpg"));
    {
        // "Exif\0\0", a little-endian TIFF header and one IFD entry:
        // Orientation (0x0112), SHORT, count 1, value 6 (turned 90 degrees).
        const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                                0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
        Bitmap m(FreeImage_Allocate(W, H, 24));
        FITAG* tag = FreeImage_CreateTag();
        FreeImage_SetTagKey(tag, "ExifRaw");
        FreeImage_SetTagType(tag, FIDT_BYTE);
        FreeImage_SetTagLength(tag, sizeof(exif));
        FreeImage_SetTagCount(tag, sizeof(exif));
        FreeImage_SetTagValue(tag, exif);
        FreeImage_SetMetadata(FIMD_EXIF_RAW, m.get(), "ExifRaw", tag);
        FreeImage_DeleteTag(tag);
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, m.get(), QFile::encodeName(master).constData(), 0));
    }
    auto orientation = [](FIBITMAP* b) {
        FITAG* t = nullptr;
        if (!b || !FreeImage_GetMetadata(FIMD_EXIF_MAIN, b, "Orientation", &t) || !t) return 0;
        return int(*static_cast<const WORD*>(FreeImage_GetTagValue(t)));
    };
    {
        Bitmap check = load(master);
        ASSERT_EQ(orientation(check.get()), 6) << "fixture without its turn";
    }
    SImageWriteOptions o;
    o.masterPath = master;
    for (const char* name : {"upright.jpg", "upright.tif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveImageFile(path(name), buf.data(), W, H, o));
        Bitmap b = load(path(name));
        ASSERT_TRUE(b);
        const int o2 = orientation(b.get());
        EXPECT_TRUE(o2 == 0 || o2 == 1) << o2;
    }
}
