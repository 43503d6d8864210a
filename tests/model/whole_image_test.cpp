// A photograph whose picture data cover the whole picture opens as the
// intact file does, whatever trails it and whether its end marker is there;
// one whose data end before the picture does is refused as damaged, in
// every format the program opens, and hostile lengths and offsets are
// refused before any library allocates what they claim.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bad_image_files.h"
#include "common/child_run.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"

using namespace kftest;

namespace whole_image_test {

struct Sink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray be32(uint32_t v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}
QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(uint32_t(data.size())) + body + be32(kfmodeltest::Crc32(body));
}

// A text chunk after the header whose length field claims 0x7FFFFFF0 bytes;
// the rest of the file is intact.
QByteArray pngWithGiantText(const QByteArray& png) {
    QByteArray text = pngChunk("tEXt", QByteArray("Comment\0a photograph", 20));
    qToBigEndian(uint32_t(0x7FFFFFF0u), text.data());
    return png.left(33) + text + png.mid(33);
}

// A PNG header claiming w x h and nothing behind it but two bytes: 35 bytes.
QByteArray pngHeaderOnly(uint32_t w, uint32_t h) {
    QByteArray ihdr = be32(w) + be32(h) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + QByteArray(2, '\0');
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

// Bits written least significant first, as WebP's lossless coding packs them.
struct BitWriter {
    QByteArray bytes;
    int used = 8;
    void put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used == 8) {
                bytes.append('\0');
                used = 0;
            }
            if (value >> i & 1) bytes[bytes.size() - 1] = char(uint8_t(bytes[bytes.size() - 1]) | (1u << used));
            ++used;
        }
    }
};

// A lossless WebP of w x h in one colour: every prefix code has a single
// symbol, which takes no bits, so the file is a few dozen bytes whatever
// the picture's size.
QByteArray losslessWebpOfOneColour(int w, int h) {
    BitWriter b;
    b.put(0x2F, 8);
    b.put(uint32_t(w - 1), 14);
    b.put(uint32_t(h - 1), 14);
    b.put(0, 1);  // no alpha
    b.put(0, 3);  // version
    b.put(0, 1);  // no transform
    b.put(0, 1);  // no colour cache
    b.put(0, 1);  // no meta prefix codes
    // Green, red, blue, alpha and distance: one symbol each.
    for (const uint32_t symbol : {0x60u, 0xC0u, 0x20u, 0xFFu, 0x00u}) {
        b.put(1, 1);  // simple code
        b.put(0, 1);  // one symbol
        b.put(1, 1);  // of eight bits
        b.put(symbol, 8);
    }
    QByteArray chunk = QByteArray("VP8L") + le32(uint32_t(b.bytes.size())) + b.bytes;
    if (b.bytes.size() & 1) chunk += '\0';
    return QByteArray("RIFF") + le32(uint32_t(4 + chunk.size())) + QByteArray("WEBP") + chunk;
}

// A 24-bit Sun raster file, uncompressed: a format without a walk of its
// own, whose decoder tells when it reads beyond the file's end.
QByteArray rasFile(FIBITMAP* b) {
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    QByteArray out = be32(0x59A66A95u) + be32(uint32_t(w)) + be32(uint32_t(h)) + be32(24) +
                     be32(uint32_t(w * h * 3)) + be32(1) + be32(0) + be32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (const int c : {2, 1, 0}) out.append(char(kfmodeltest::Sample(b, x, y, c)));
        if ((w * 3) & 1) out.append('\0');
    }
    return out;
}

enum class EOutcome { OpensSame, Damaged };

struct Case {
    std::string name;
    QByteArray bytes;
    EOutcome outcome;
    QString intact;     // for OpensSame: the intact file it must equal
    bool hostile = false;  // refused in a child within 200 MB
};

// The bitmaps' pixels are the same (size, type, every row).
bool samePixels(FIBITMAP* a, FIBITMAP* b) {
    if (FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b) ||
        FreeImage_GetBPP(a) != FreeImage_GetBPP(b) || FreeImage_GetImageType(a) != FreeImage_GetImageType(b))
        return false;
    const unsigned bytes = FreeImage_GetLine(a);
    for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
        if (std::memcmp(FreeImage_GetScanLine(a, int(y)), FreeImage_GetScanLine(b, int(y)), bytes) != 0) return false;
    return true;
}

class WholeImageFiles : public CoreTest {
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
    QString path(const std::string& name) const { return dir.path() + QLatin1Char('/') + QString::fromStdString(name); }
    QTemporaryDir dir;
    Sink sink;
};


// Run in a child process by the table below: the file named in the
// environment is refused as damaged or cut short (its peak memory is the
// parent's to judge).
TEST(WholeImageChild, DISABLED_IsRefusedAsDamaged) {
    const char* file = std::getenv("KF_CHILD_IMAGE");
    ASSERT_TRUE(file);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    Sink sink;
    kfmodel::SetProgressSink(&sink);
    CExposureSeries s;
    VecSExp one(1);
    one[0].path = QString::fromLocal8Bit(file);
    EXPECT_EQ(s.LoadImages(one), 0);
    kfmodel::SetProgressSink(nullptr);
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_TRUE(sink.errors[0].contains(QString::fromUtf8("Datei ist beschädigt oder abgeschnitten:")))
        << sink.errors[0].toStdString();
}

// Every format the program opens: the photograph intact, whole but odd (no
// end marker, zero padding, data trailing it) and damaged (cut at 10, 50
// and 99 %, a header claiming more than the data holds, a giant chunk
// length, an offset table naming one chunk many times, a coded stream
// zeroed in its second half). The files are left in the test output folder
// for other readers to be tried on.
TEST_F(WholeImageFiles, PhotographsOpenWholeOrAreRefusedAsDamaged) {
    FIBITMAP* p8 = kfmodeltest::Photograph("astronaut.png", FIT_BITMAP);
    ASSERT_TRUE(p8) << "python3-skimage's astronaut.png is missing";
    FIBITMAP* pf = kfmodeltest::Photograph("chelsea.png", FIT_RGBF);
    ASSERT_TRUE(pf) << "python3-skimage's chelsea.png is missing";
    FIBITMAP* wide = kfmodeltest::Photograph("coffee.png", FIT_BITMAP, 600, 400);
    ASSERT_TRUE(wide) << "python3-skimage's coffee.png is missing";
    FIBITMAP* grey = FreeImage_ConvertToGreyscale(p8);
    FIBITMAP* p32 = FreeImage_ConvertTo32Bits(p8);
    FIBITMAP* palette = FreeImage_ColorQuantize(p8, FIQ_WUQUANT);

    struct Source {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Source> sources = {
        {"baseline.jpg", kfmodeltest::Encoded(p8, FIF_JPEG, 90)},
        {"progressive.jpg", kfmodeltest::Encoded(p8, FIF_JPEG, 90 | JPEG_PROGRESSIVE)},
        {"grey.jpg", kfmodeltest::Encoded(grey, FIF_JPEG, 90)},
        {"photo.png", kfmodeltest::Encoded(p8, FIF_PNG)},
        {"photo.tif", kfmodeltest::Encoded(p8, FIF_TIFF, TIFF_NONE)},
        {"photo-lzw.tif", kfmodeltest::Encoded(p8, FIF_TIFF, TIFF_LZW)},
        {"photo.bmp", kfmodeltest::Encoded(p8, FIF_BMP)},
        {"photo.tga", kfmodeltest::Encoded(p8, FIF_TARGA, TARGA_DEFAULT)},
        {"photo-rle.tga", kfmodeltest::Encoded(p8, FIF_TARGA, TARGA_SAVE_RLE)},
        {"photo.psd", kfmodeltest::Encoded(p8, FIF_PSD)},
        {"photo.ppm", kfmodeltest::Encoded(p8, FIF_PPMRAW)},
        {"photo.gif", kfmodeltest::Encoded(palette, FIF_GIF)},
        {"photo.webp", kfmodeltest::Encoded(p32, FIF_WEBP, 90)},
        {"photo-lossless.webp", kfmodeltest::Encoded(p32, FIF_WEBP, WEBP_LOSSLESS)},
        {"photo.exr", kfmodeltest::Encoded(pf, FIF_EXR, EXR_ZIP)},
        {"photo.hdr", kfmodeltest::Encoded(pf, FIF_HDR)},
        {"photo.pfm", kfmodeltest::Encoded(pf, FIF_PFM)},
        {"photo.jp2", kfmodeltest::Encoded(p8, FIF_JP2)},
        {"photo.j2k", kfmodeltest::Encoded(p8, FIF_J2K)},
        {"photo.pcx", kfmodeltest::PcxFile(p8)},
        {"photo.sgi", kfmodeltest::SgiFile(p8, false)},
        {"photo-rle.sgi", kfmodeltest::SgiFile(p8, true)},
        {"photo.ras", rasFile(p8)},
    };
    const QByteArray wideJpeg = kfmodeltest::Encoded(wide, FIF_JPEG, 90);
    const QByteArray widePng = kfmodeltest::Encoded(wide, FIF_PNG);
    for (FIBITMAP* b : {p8, pf, wide, grey, p32, palette}) FreeImage_Unload(b);

    std::vector<Case> cases;
    for (const Source& s : sources) {
        ASSERT_GT(s.bytes.size(), 0) << s.name << " was not written";
        const QString intact = path(s.name);
        ASSERT_TRUE(writeFile(intact, s.bytes));
        const std::string name = s.name;
        const std::string stem = name.substr(0, name.find('.')), ending = name.substr(name.find('.'));
        auto variant = [&](const char* what) { return stem + "-" + what + ending; };
        cases.push_back({variant("trailing"), s.bytes + QByteArray("trailing bytes of another program ").repeated(30),
                         EOutcome::OpensSame, intact});
        for (const double share : {0.1, 0.5, 0.99})
            cases.push_back({variant(("cut" + std::to_string(int(share * 100))).c_str()),
                             s.bytes.left(qsizetype(double(s.bytes.size()) * share)), EOutcome::Damaged, {}});
    }
    // JPEG: the end marker missing or replaced by zeros decodes whole.
    for (const char* name : {"baseline.jpg", "progressive.jpg", "grey.jpg"}) {
        const QByteArray& jpeg = std::find_if(sources.begin(), sources.end(), [&](const Source& s) {
                                     return std::strcmp(s.name, name) == 0;
                                 })->bytes;
        ASSERT_TRUE(jpeg.endsWith("\xff\xd9"));
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        const QByteArray body = jpeg.left(jpeg.size() - 2);
        cases.push_back({stem + "-no-end.jpg", body, EOutcome::OpensSame, path(name)});
        cases.push_back({stem + "-zero-end.jpg", body + QByteArray(2, '\0'), EOutcome::OpensSame, path(name)});
        cases.push_back({stem + "-zeros.jpg", body + QByteArray(4096, '\0'), EOutcome::OpensSame, path(name)});
    }
    // PNG cut between two picture data chunks (every chunk whole, the
    // picture not), and one lacking only its end chunk.
    {
        const QByteArray& png = sources[3].bytes;
        std::vector<qsizetype> dataEnds;
        for (qsizetype at = 8; at + 12 <= png.size();) {
            const qsizetype length = qFromBigEndian<uint32_t>(png.constData() + at);
            if (png.mid(at + 4, 4) == "IDAT") dataEnds.push_back(at + 12 + length);
            at += 12 + length;
        }
        ASSERT_GT(dataEnds.size(), 2u);
        cases.push_back({"photo-between-chunks.png", png.left(dataEnds[dataEnds.size() / 2]), EOutcome::Damaged, {}});
        cases.push_back({"photo-no-end.png", png.left(png.size() - 12), EOutcome::OpensSame, path("photo.png")});
    }
    // Headers claiming more than the data hold.
    // Only the decode tells this one: it costs the claimed picture, no more.
    cases.push_back({"wide-claiming.jpg", jpegClaiming(wideJpeg, 2000, 2000), EOutcome::Damaged, {}, true});
    {
        QByteArray png = widePng;
        qToBigEndian(uint32_t(2000), png.data() + 20);
        qToBigEndian(kfmodeltest::Crc32(png.mid(12, 17)), png.data() + 29);
        cases.push_back({"wide-claiming.png", png, EOutcome::Damaged, {}, true});
    }
    {
        const QByteArray& tga = sources[7].bytes;
        QByteArray claiming = tga;
        qToLittleEndian(uint16_t(2000), claiming.data() + 14);
        cases.push_back({"photo-claiming.tga", claiming, EOutcome::Damaged, {}, true});
    }
    cases.push_back({"header-only.png", pngHeaderOnly(30000, 30000), EOutcome::Damaged, {}, true});
    // Hostile lengths and offsets.
    cases.push_back({"giant-text.png", pngWithGiantText(sources[3].bytes), EOutcome::Damaged, {}, true});
    cases.push_back({"repeated-offsets.exr", kfmodeltest::ExrFile(9000, 9000, kfmodeltest::EExrChunks::Repeated), EOutcome::Damaged, {}, true});
    for (const char* name : {"photo.webp", "photo-lossless.webp"}) {
        const QByteArray& webp = std::find_if(sources.begin(), sources.end(), [&](const Source& s) {
                                     return std::strcmp(s.name, name) == 0;
                                 })->bytes;
        const qsizetype half = webp.size() / 2;
        cases.push_back({std::string("zeroed-") + name, webp.left(half) + QByteArray(webp.size() - half, '\0'),
                         EOutcome::Damaged, {}});
    }

    const bool sanitized = UnderAddressSanitizer();
    const long boundKiB = sanitized ? 600 * 1024 : 200 * 1024;
    const QString kept = QDir(QString::fromLocal8Bit(outputDir())).filePath(QStringLiteral("whole_image_files"));
    QDir(kept).removeRecursively();
    QDir().mkpath(kept);
    for (const Source& s : sources) writeFile(kept + QLatin1Char('/') + QLatin1String(s.name), s.bytes);
    std::printf("%-30s %9s  %s\n", "file", "bytes", "outcome");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        ASSERT_TRUE(writeFile(file, c.bytes));
        writeFile(kept + QLatin1Char('/') + QString::fromStdString(c.name), c.bytes);
        kfload::EHeader state = kfload::EHeader::Ok;
        kfload::SHeaderInfo info;
        FIBITMAP* loaded = kfload::LoadImageToFiBitmap(file, nullptr, &state, &info);
        QString outcome = loaded ? QStringLiteral("opens") : kfload::RefusalMessage(file, state, info);
        if (c.outcome == EOutcome::OpensSame) {
            EXPECT_TRUE(loaded) << outcome.toStdString();
            FIBITMAP* reference = kfload::LoadImageToFiBitmap(c.intact);
            ASSERT_TRUE(reference);
            if (loaded) {
                EXPECT_TRUE(samePixels(loaded, reference)) << "differs from the intact file";
                outcome += samePixels(loaded, reference) ? QStringLiteral(", as the intact file") : QStringLiteral(", differs");
            }
            FreeImage_Unload(reference);
        } else {
            EXPECT_EQ(loaded, nullptr);
            EXPECT_EQ(state, kfload::EHeader::Damaged) << outcome.toStdString();
            EXPECT_NE(info.damage, kfload::EDamage::None);
        }
        if (loaded) FreeImage_Unload(loaded);
        if (c.hostile) {
            const QString child = QStringLiteral("WholeImageChild.DISABLED_IsRefusedAsDamaged");
            const SChildResult r = RunChildTest(child, {"KF_CHILD_IMAGE=" + file}, 120000);
            EXPECT_TRUE(PassedAlone(r, child));
            EXPECT_LT(r.maxRssKiB, boundKiB);
            outcome += QStringLiteral(" (child: %1 KiB peak)").arg(r.maxRssKiB);
        }
        std::printf("%-30s %9lld  %s\n", c.name.c_str(), qint64(c.bytes.size()), qPrintable(outcome));
    }
}

// A valid lossless WebP of one colour holds any picture in a few dozen
// bytes: within the size limit it is no damaged file, beyond it it is too
// large, never damaged.
TEST_F(WholeImageFiles, ATinyLosslessWebpIsHeldToNoRatio) {
    const QString small = path("one-colour.webp");
    ASSERT_TRUE(writeFile(small, losslessWebpOfOneColour(1500, 1000)));
    FIBITMAP* b = kfload::LoadImageToFiBitmap(small);
    ASSERT_TRUE(b) << "the hand-made file does not decode";
    EXPECT_EQ(FreeImage_GetWidth(b), 1500u);
    EXPECT_EQ(FreeImage_GetHeight(b), 1000u);
    FreeImage_Unload(b);

    const QString within = path("9000.webp");
    const QByteArray bytes = losslessWebpOfOneColour(9000, 9000);
    EXPECT_LT(bytes.size(), 50);
    ASSERT_TRUE(writeFile(within, bytes));
    kfload::SHeaderInfo info;
    EXPECT_EQ(kfload::InspectImageFile(within, &info), kfload::EHeader::Ok);
    EXPECT_EQ(info.width, 9000);

    const QString beyond = path("16000.webp");
    ASSERT_TRUE(writeFile(beyond, losslessWebpOfOneColour(16000, 16000)));
    EXPECT_EQ(kfload::InspectImageFile(beyond, &info), kfload::EHeader::TooLarge);
}

// A valid OpenEXR file made the same way as the hostile one opens: the
// hostile one is refused for its table, not for how it was made.
TEST_F(WholeImageFiles, AnExrWithDistinctChunksOpens) {
    const QString file = path("rows.exr");
    ASSERT_TRUE(writeFile(file, kfmodeltest::ExrFile(300, 200, kfmodeltest::EExrChunks::Distinct)));
    FIBITMAP* b = kfload::LoadImageToFiBitmap(file);
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b), 300u);
    FreeImage_Unload(b);
    // The first row's entry naming another row's chunk: refused before
    // decoding (the decoder reads the rows on from the chunk it names).
    const QString twice = path("twice.exr");
    QByteArray same = kfmodeltest::ExrFile(300, 200, kfmodeltest::EExrChunks::Distinct);
    const qsizetype header = same.size() - 200 * (8 + 300 * 6) - 200 * 8;
    same.replace(header, 8, same.mid(header + 8, 8));  // the first row's entry names the second row
    ASSERT_TRUE(writeFile(twice, same));
    kfload::SHeaderInfo info;
    EXPECT_EQ(kfload::InspectImageFile(twice, &info), kfload::EHeader::Damaged);
}

}  // namespace whole_image_test
