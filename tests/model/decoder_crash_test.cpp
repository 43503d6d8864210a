// Damaged files that crash or abort their decoding library (as users found
// them), made from the test photograph: read in the decoder process, each
// is refused as damaged or cut short, and the program goes on. And a
// damaged file gives the same picture on every load.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "model/photo_reader.h"

namespace decoder_crash_test {

namespace {

struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

template <typename T>
QByteArray le(T v) {
    QByteArray d(int(sizeof(T)), '\0');
    qToLittleEndian(v, d.data());
    return d;
}

// The test photograph, 8 bits a sample, rows top-down.
struct SPhoto {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
SPhoto photo() {
    const kftest::Rgb16Image p = kftest::skimagePhoto("astronaut.png");
    SPhoto out;
    out.width = p.width;
    out.height = p.height;
    for (uint16_t v : p.px) out.rgb.push_back(uint8_t(v >> 8));
    return out;
}

// The photograph as a tiled TIFF (64 x 64 tiles, 8-bit RGB, uncompressed)
// whose SamplesPerPixel entry says `samples`.
QByteArray tiledTiff(const QString& path, const SPhoto& p, uint16_t samples) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return {};
    const uint32_t tile = 64;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(p.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(p.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
    std::vector<uint8_t> buffer(size_t(tile) * tile * 3);
    for (uint32_t ty = 0; ty < uint32_t(p.height); ty += tile)
        for (uint32_t tx = 0; tx < uint32_t(p.width); tx += tile) {
            std::fill(buffer.begin(), buffer.end(), uint8_t(0));
            for (uint32_t y = 0; y < tile && ty + y < uint32_t(p.height); ++y)
                for (uint32_t x = 0; x < tile && tx + x < uint32_t(p.width); ++x)
                    std::memcpy(&buffer[(size_t(y) * tile + x) * 3],
                                &p.rgb[(size_t(ty + y) * size_t(p.width) + tx + x) * 3], 3);
            TIFFWriteTile(tif, buffer.data(), tx, ty, 0, 0);
        }
    TIFFClose(tif);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    // The entry of tag 277 in the first directory says otherwise.
    const uint32_t ifd = qFromLittleEndian<uint32_t>(bytes.constData() + 4);
    const uint16_t count = qFromLittleEndian<uint16_t>(bytes.constData() + ifd);
    for (uint16_t i = 0; i < count; ++i) {
        const int at = int(ifd + 2 + 12 * i);
        if (qFromLittleEndian<uint16_t>(bytes.constData() + at) == 277) qToLittleEndian(samples, bytes.data() + at + 8);
    }
    return bytes;
}

// The photograph as a tiled OpenEXR file (32 x 32 tiles, one level, 32-bit
// float B, G, R, uncompressed) whose data window runs from row `yMin` (the
// photograph's first row) down.
QByteArray tiledExr(const SPhoto& p, int32_t yMin) {
    const int32_t tile = 32;
    auto attribute = [](const char* name, const char* type, const QByteArray& value) {
        return QByteArray(name) + '\0' + QByteArray(type) + '\0' + le<int32_t>(int32_t(value.size())) + value;
    };
    QByteArray channels;
    for (const char* c : {"B", "G", "R"})
        channels += QByteArray(c) + '\0' + le<int32_t>(2) + QByteArray(4, '\0') + le<int32_t>(1) + le<int32_t>(1);
    channels += '\0';
    const int32_t yMax = yMin + p.height - 1;
    const QByteArray window = le<int32_t>(0) + le<int32_t>(yMin) + le<int32_t>(p.width - 1) + le<int32_t>(yMax);
    QByteArray out = le<int32_t>(20000630) + le<int32_t>(2 | 0x200);
    out += attribute("channels", "chlist", channels);
    out += attribute("compression", "compression", QByteArray(1, '\0'));
    out += attribute("dataWindow", "box2i", window);
    out += attribute("displayWindow", "box2i", window);
    out += attribute("lineOrder", "lineOrder", QByteArray(1, '\0'));
    out += attribute("pixelAspectRatio", "float", le<float>(1.0f));
    out += attribute("screenWindowCenter", "v2f", le<float>(0.0f) + le<float>(0.0f));
    out += attribute("screenWindowWidth", "float", le<float>(1.0f));
    out += attribute("tiles", "tiledesc", le<uint32_t>(uint32_t(tile)) + le<uint32_t>(uint32_t(tile)) + QByteArray(1, '\0'));
    out += '\0';
    const int tilesX = (p.width + tile - 1) / tile, tilesY = (p.height + tile - 1) / tile;
    const int tableAt = int(out.size());
    out += QByteArray(tilesX * tilesY * 8, '\0');
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx) {
            qToLittleEndian(uint64_t(out.size()), out.data() + tableAt + (ty * tilesX + tx) * 8);
            const int w = std::min(tile, p.width - tx * tile), h = std::min(tile, p.height - ty * tile);
            QByteArray data;
            for (int y = 0; y < h; ++y)
                for (int c : {2, 1, 0})
                    for (int x = 0; x < w; ++x) {
                        const size_t at = (size_t(ty * tile + y) * size_t(p.width) + size_t(tx * tile + x)) * 3;
                        data += le<float>(float(p.rgb[at + size_t(c)]) / 255.0f);
                    }
            out += le<int32_t>(tx) + le<int32_t>(ty) + le<int32_t>(0) + le<int32_t>(0) + le<int32_t>(int32_t(data.size()));
            out += data;
        }
    return out;
}

class DecoderCrashes : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetProgressSink(&sink);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    }
    void TearDown() override {
        kfmodel::SetProgressSink(nullptr);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 0.0);
        CoreTest::TearDown();
    }
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Kept for a look and for other readers.
        QFile::remove(QString::fromLocal8Bit(kftest::outputDir()) + "/" + name);
        QFile::copy(path, QString::fromLocal8Bit(kftest::outputDir()) + "/" + name);
        return path;
    }
    QTemporaryDir dir;
    RecordingSink sink;
};

}  // namespace

TEST_F(DecoderCrashes, FilesThatCrashTheirDecoderAreRefusedAndTheProgramGoesOn) {
    const SPhoto p = photo();
    ASSERT_GT(p.width, 0) << "python3-skimage's astronaut.png is missing";
    // JPEG XR by jxrlib's own encoder (Debian's libjxr-tools), from a BMP.
    const QString encoder = QStandardPaths::findExecutable(QStringLiteral("JxrEncApp"));
    ASSERT_FALSE(encoder.isEmpty()) << "JxrEncApp (libjxr-tools) is missing";
    const QString bmp = dir.filePath(QStringLiteral("photo.bmp")), jxr = dir.filePath(QStringLiteral("photo.jxr"));
    {
        FIBITMAP* b = FreeImage_Allocate(p.width, p.height, 24);
        for (int y = 0; y < p.height; ++y) {
            BYTE* row = FreeImage_GetScanLine(b, p.height - 1 - y);
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* in = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
                row[x * 3 + FI_RGBA_RED] = in[0];
                row[x * 3 + FI_RGBA_GREEN] = in[1];
                row[x * 3 + FI_RGBA_BLUE] = in[2];
            }
        }
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, b, QFile::encodeName(bmp).constData(), 0));
        FreeImage_Unload(b);
    }
    ASSERT_EQ(QProcess::execute(encoder, {QStringLiteral("-i"), bmp, QStringLiteral("-o"), jxr}), 0);
    QFile f(jxr);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray jxrBytes = f.readAll();
    f.close();
    // The intact JPEG XR's header reads (the cases below are its damage,
    // not the format).
    kfload::SHeaderInfo intact;
    ASSERT_EQ(kfload::InspectImageFile(jxr, &intact), kfload::EHeader::Ok);
    EXPECT_EQ(intact.width, p.width);
    QByteArray badOrientation = jxrBytes, shiftedDirectory = jxrBytes;
    {
        const uint32_t ifd = qFromLittleEndian<uint32_t>(jxrBytes.constData() + 4);
        const uint16_t count = qFromLittleEndian<uint16_t>(jxrBytes.constData() + ifd);
        bool found = false;
        for (uint16_t i = 0; i < count; ++i) {
            const int at = int(ifd + 2 + 12 * i);
            if (qFromLittleEndian<uint16_t>(jxrBytes.constData() + at) != 0xBC02) continue;
            qToLittleEndian(uint32_t(200), badOrientation.data() + at + 8);
            found = true;
        }
        ASSERT_TRUE(found) << "the encoder wrote no orientation entry";
        qToLittleEndian(ifd + 2, shiftedDirectory.data() + 4);
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"tiled-samples.tif", tiledTiff(dir.filePath(QStringLiteral("tiled.tif")), p, 2)},
        {"tiled-window.exr", tiledExr(p, -1)},
        {"orientation.jxr", badOrientation},
        {"directory.jxr", shiftedDirectory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString file = write(QString::fromLatin1(c.name), c.bytes);
        testing::internal::CaptureStdout();
        kfload::EHeader state = kfload::EHeader::Ok;
        kfload::SHeaderInfo info;
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file, nullptr, &state, &info);
        const std::string out = testing::internal::GetCapturedStdout();
        std::printf("%s", out.c_str());
        EXPECT_EQ(bmp, nullptr);
        if (bmp) FreeImage_Unload(bmp);
        EXPECT_EQ(state, kfload::EHeader::Damaged);
        EXPECT_TRUE(kfload::RefusalMessage(file, state, info).contains(QString::fromUtf8("beschädigt oder abgeschnitten")));
        // A JPEG XR is refused at its header, and the log says why.
        if (QString::fromLatin1(c.name).endsWith(QLatin1String(".jxr"))) {
            EXPECT_NE(out.find("its header cannot be read: "), std::string::npos) << out;
        }
    }
    // The intact tiled files open.
    for (const QString& name : {QStringLiteral("tiled.tif"), QStringLiteral("tiled.exr")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = name.endsWith(QLatin1String(".tif"))
                                 ? write(name, tiledTiff(dir.filePath(QStringLiteral("intact.tif")), p, 3))
                                 : write(name, tiledExr(p, 0));
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(bmp), unsigned(p.width));
        FreeImage_Unload(bmp);
    }
    // And the intact JPEG XR opens whole: the encoder's default is lossless,
    // so every pixel is the photo's.
    FIBITMAP* opened = kfload::LoadImageToFiBitmap(jxr);
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(opened), unsigned(p.width));
    ASSERT_EQ(FreeImage_GetHeight(opened), unsigned(p.height));
    ASSERT_EQ(FreeImage_GetBPP(opened), 24u);
    int wrong = 0;
    for (int y = 0; y < p.height; ++y) {
        const BYTE* row = FreeImage_GetScanLine(opened, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* in = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
            wrong += row[x * 3 + FI_RGBA_RED] != in[0] || row[x * 3 + FI_RGBA_GREEN] != in[1] ||
                     row[x * 3 + FI_RGBA_BLUE] != in[2];
        }
    }
    EXPECT_EQ(wrong, 0);
    FreeImage_Unload(opened);
}

// The decoder program run with its C library's allocator handing out
// memory filled with `fill` (MALLOC_PERTURB_): what a decoder took from it
// uncleared shows that byte. A small script in `folder` that starts the
// built decoder so; its path.
QString decoderWithDirtyMemory(const QString& folder, int fill) {
    const QString script = folder + QStringLiteral("/kf_decode_fill_%1").arg(fill);
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write("#!/bin/sh\nMALLOC_PERTURB_=" + QByteArray::number(fill) + " exec '" +
            QFile::encodeName(kfload::DecodeProgram()) + "' \"$@\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// OpenEXR files whose data window claims more columns than their data hold: the decoding library leaves part of the picture unfilled, and
// that part held whatever memory it was given (a different picture on every
// load, in the program). Now every load gives the same picture, whatever
// the memory the decoder process is given held before: each load here runs
// a decoder whose allocator hands out memory filled with another byte.
TEST_F(DecoderCrashes, ADamagedFileGivesTheSamePictureOnEveryLoad) {
    const SPhoto p = photo();
    ASSERT_GT(p.width, 0) << "python3-skimage's astronaut.png is missing";
    // The photograph as a half-float OpenEXR file of w x h (ZIP, 16 rows a
    // chunk), repeated across when wider, and where its data window sits.
    auto exrOf = [&p](int w, int h, int* window) {
        FIBITMAP* rgbf = FreeImage_AllocateT(FIT_RGBF, w, h);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(rgbf, h - 1 - y));
            for (int x = 0; x < w; ++x) {
                const uint8_t* in = &p.rgb[(size_t(y % p.height) * size_t(p.width) + size_t(x % p.width)) * 3];
                row[x] = FIRGBF{in[0] / 255.0f, in[1] / 255.0f, in[2] / 255.0f};
            }
        }
        FIMEMORY* memory = FreeImage_OpenMemory();
        const bool saved = FreeImage_SaveToMemory(FIF_EXR, rgbf, memory, EXR_ZIP);
        FreeImage_Unload(rgbf);
        BYTE* data = nullptr;
        DWORD size = 0;
        if (saved) FreeImage_AcquireMemory(memory, &data, &size);
        const QByteArray exr(reinterpret_cast<const char*>(data), int(size));
        FreeImage_CloseMemory(memory);
        *window = int(exr.indexOf(QByteArray("dataWindow\0box2i\0", 17))) + 17 + 4;
        return exr;
    };
    int window = 0, wideWindow = 0;
    const QByteArray exr = exrOf(p.width, p.height, &window);
    ASSERT_GT(window, 21);
    // 11264 columns: the decoding library's buffer of a chunk of such rows
    // twice as wide is a large block of the decoder's allocator.
    const int wide = 22 * p.width, wideHeight = 64;
    const QByteArray wideExr = exrOf(wide, wideHeight, &wideWindow);
    ASSERT_GT(wideWindow, 21);
    QByteArray wider = exr, widest = exr, wideWidest = wideExr;
    qToLittleEndian(int32_t(-1), wider.data() + window);                  // xMin: a column more
    qToLittleEndian(int32_t(2 * p.width - 1), widest.data() + window + 8);  // xMax: twice the columns
    qToLittleEndian(int32_t(2 * wide - 1), wideWidest.data() + wideWindow + 8);
    const struct {
        const char* name;
        QByteArray bytes;
        int blackRows;
    } cases[] = {{"wider.exr", wider, 0}, {"widest.exr", widest, p.height / 2}, {"wide widest.exr", wideWidest, wideHeight / 2}};
    // Written before any decoder starts: a script open for writing cannot
    // be started.
    QStringList dirtyDecoders;
    for (const int fill : {0x55, 0xAA, 0x0F}) {
        dirtyDecoders << decoderWithDirtyMemory(dir.path(), fill);
        ASSERT_FALSE(dirtyDecoders.last().isEmpty());
    }
    struct SRestore {
        QString program;
        ~SRestore() {
            kfload::SetDecodeProgram(program);
            // The decoders kept waiting are the program's own again.
            kfload::KeepDecoderReady();
        }
    } restore{kfload::DecodeProgram()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QString::fromLatin1(c.name), c.bytes);
        std::vector<QByteArray> pictures;
        for (const QString& dirty : dirtyDecoders) {
            kfload::SetDecodeProgram(dirty);
            FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file);
            // Such a file opens: a refusal would leave nothing to compare.
            ASSERT_NE(bmp, nullptr) << sink.errors.join(QLatin1Char('\n')).toStdString();
            QByteArray bytes;
            for (unsigned y = 0; y < FreeImage_GetHeight(bmp); ++y)
                bytes.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(bmp, int(y))), int(FreeImage_GetLine(bmp)));
            // Rows of the picture no data of the file reaches are black.
            int blackRows = 0;
            for (unsigned y = 0; y < FreeImage_GetHeight(bmp); ++y) {
                const auto* row = reinterpret_cast<const float*>(FreeImage_GetScanLine(bmp, int(y)));
                blackRows += std::all_of(row, row + FreeImage_GetWidth(bmp) * 3, [](float v) { return v == 0.0f; });
            }
            EXPECT_EQ(blackRows, c.blackRows);
            FreeImage_Unload(bmp);
            pictures.push_back(bytes);
        }
        ASSERT_EQ(pictures.size(), 3u);
        for (size_t i = 1; i < pictures.size(); ++i) EXPECT_TRUE(pictures[i] == pictures[0]) << "load " << i;
    }
}

}  // namespace decoder_crash_test
