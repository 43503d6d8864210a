// The main window's image-file utilities on small fixtures: orientation,
// the JPEG writer, program tags, the scaled loaders and non-ASCII paths.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "mainwindow/imagefiles.h"
#include "mainwindow/mainwindow.h"

namespace {

// A w x h 24-bit picture, grey with a red 4 x 4 block in its top-left corner
// (as stored, top row first).
FIBITMAP* markedPicture(int w, int h) {
    // The caller owns the returned bitmap and has to unload it. Both sides differ from the block's
    // 4 x 4, and the callers use 40 x 24, so a quarter turn shows in the width as well as in the
    // red corner.
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* line = FreeImage_GetScanLine(b, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const bool red = x < 4 && y < 4;
            line[x * 3 + FI_RGBA_RED] = red ? 255 : 128;
            line[x * 3 + FI_RGBA_GREEN] = red ? 0 : 128;
            line[x * 3 + FI_RGBA_BLUE] = red ? 0 : 128;
        }
    }
    return b;
}

// Which corner (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) is red.
int redCorner(FIBITMAP* b) {
    // Samples one pixel inside each corner, so a 40 x 24 picture is read at (1, 1), (38, 1), (1,
    // 22) and (38, 22), in the order of the returned numbers.
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    const QPoint corners[] = {{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}};
    for (int i = 0; i < 4; ++i) {
        RGBQUAD c;
        // The pixel getter also counts y from the bottom, hence the same flip as in markedPicture.
        FreeImage_GetPixelColor(b, unsigned(corners[i].x()), unsigned(h - 1 - corners[i].y()), &c);
        // Wide limits let JPEG losses pass, while the grey of 128 still fails the red test.
        if (c.rgbRed > 200 && c.rgbGreen < 80) return i;
    }
    return -1;
}

// A JPEG file with an EXIF block holding only the orientation.
QString jpegWithOrientation(const QTemporaryDir& dir, const QString& name, int orientation) {
    // FreeImage writes a plain JPEG first; the EXIF segment is then spliced into its bytes by
    // hand, so the loader meets the orientation in the file itself and not as a tag set in memory.
    const QString path = dir.filePath(name);
    FIBITMAP* b = markedPicture(40, 24);
    EXPECT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 100));
    FreeImage_Unload(b);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray data = f.readAll();
    f.close();
    // APP1: "Exif\0\0", little-endian TIFF header, one IFD entry 0x0112 SHORT.
    QByteArray exif("Exif\0\0", 6);
    // The explicit lengths matter: the literals contain zero bytes, at which a plain C string
    // would end. The offset 8 points to the directory right behind this header.
    exif += QByteArray("II*\0\x08\0\0\0", 8);
    exif += QByteArray("\x01\0", 2);
    // Tag 0x0112, type 3 (SHORT), count 1, all with the low byte first. The four-byte value field
    // follows: the orientation and three zeros.
    exif += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);
    exif += char(orientation);
    exif += QByteArray("\0\0\0", 3);
    // A next-directory offset of zero ends the chain.
    exif += QByteArray("\0\0\0\0", 4);
    // A JPEG segment length includes its own two bytes but not the marker: 32 bytes of EXIF give
    // 34, stored high byte first as 00 22, unlike the little-endian block inside.
    const int length = int(exif.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    // Offset 2 is just behind the start-of-image marker, which has to stay first.
    data.insert(2, segment);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed when f goes out of scope, so the data is on disk before the caller loads
    // the path.
    f.write(data);
    return path;
}

void setOrientationTag(FIBITMAP* b, WORD value) {
    FITAG* tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "Orientation");
    FreeImage_SetTagID(tag, 0x0112);
    FreeImage_SetTagType(tag, FIDT_SHORT);
    // Count and length describe one two-byte SHORT and are set before the value, because FreeImage
    // uses them to copy it.
    FreeImage_SetTagCount(tag, 1);
    FreeImage_SetTagLength(tag, 2);
    FreeImage_SetTagValue(tag, &value);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, b, "Orientation", tag);
    // The bitmap keeps its own copy of the tag, so this one is released here.
    FreeImage_DeleteTag(tag);
}

}  // namespace

TEST(ImageFiles, RotationTurnsTheRightWay) {
    // Orientation tag -> corner where the stored top-left ends up.
    const std::pair<WORD, int> cases[] = {{1, 0}, {6, 1}, {8, 2}, {3, 3}, {2, 0}, {5, 0}};
    // Tag 6 needs a quarter turn clockwise, 8 one counter-clockwise and 3 a half turn. Tag 2
    // stands for a mirrored picture; expecting corner 0 pins that it is left as stored.
    for (const auto& [orientation, corner] : cases) {
        FIBITMAP* b = markedPicture(40, 24);
        setOrientationTag(b, orientation);
        // The call takes over b: only the result is unloaded, and it may be the same bitmap, as
        // the switched-off case below shows.
        FIBITMAP* r = kfimg::RotateByExifOrientation(b, true);
        EXPECT_EQ(redCorner(r), corner) << orientation;
        if (orientation == 6 || orientation == 8) { EXPECT_EQ(FreeImage_GetWidth(r), 24u) << orientation; }
        FreeImage_Unload(r);
    }
    // Switched off, nothing turns.
    FIBITMAP* b = markedPicture(40, 24);
    setOrientationTag(b, 6);
    FIBITMAP* r = kfimg::RotateByExifOrientation(b, false);
    EXPECT_EQ(r, b);
    EXPECT_EQ(redCorner(r), 0);
    FreeImage_Unload(r);
    EXPECT_EQ(kfimg::RotateByExifOrientation(nullptr, true), nullptr);
}

TEST(ImageFiles, JpegsWithOrientationEndUprightOnce) {
    QTemporaryDir dir;
    const std::pair<int, int> cases[] = {{6, 1}, {8, 2}};
    for (const auto& [orientation, corner] : cases) {
        const QString path = jpegWithOrientation(dir, QStringLiteral("o%1.jpg").arg(orientation), orientation);
        FIBITMAP* b = kfimg::LoadImageToFiBitmap(path);
        ASSERT_NE(b, nullptr) << orientation;
        EXPECT_EQ(redCorner(b), corner) << orientation;
        // The orientation step after loading must not turn it a second time.
        b = kfimg::RotateByExifOrientation(b, true);
        EXPECT_EQ(redCorner(b), corner) << orientation;
        // A second quarter turn would bring the width back to 40.
        EXPECT_EQ(FreeImage_GetWidth(b), 24u);
        FreeImage_Unload(b);
    }
}

TEST(ImageFiles, PathsWithUmlauts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bild ÄÖÜ äöüß.jpg"));
    FIBITMAP* b = markedPicture(40, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90));
    FreeImage_Unload(b);
    FIBITMAP* loaded = kfimg::LoadImageToFiBitmap(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(loaded), 40u);
    FreeImage_Unload(loaded);
    EXPECT_EQ(kfimg::LoadImageToFiBitmap(dir.filePath(QStringLiteral("missing.jpg"))), nullptr);
}

TEST(ImageFiles, SaveRGB48AsJpegOnlyForJpg) {
    QTemporaryDir dir;
    const int w = 32, h = 24;
    // Rows run top first, three interleaved 16-bit values per pixel. The background 0x2000 has the
    // high byte 0x20, which is looked for after the 8-bit JPEG is read back.
    std::vector<unsigned short> rgb(size_t(w) * h * 3, 0x2000);
    for (int y = 0; y < 8; ++y)  // a red block in the top-left corner
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c) rgb[size_t(y * w + x) * 3 + c] = c == 0 ? 0xFFFF : 0;
    const QString upper = dir.filePath(QStringLiteral("Ergebnis ü.JPG"));
    const QString jpeg = dir.filePath(QStringLiteral("result.jpeg"));
    kfimg::SaveRGB48AsJpeg(upper, rgb.data(), 100, w, h);
    kfimg::SaveRGB48AsJpeg(jpeg, rgb.data(), 100, w, h);
    kfimg::SaveRGB48AsJpeg(dir.filePath(QStringLiteral("null.jpg")), nullptr, 100, w, h);
    EXPECT_TRUE(QFile::exists(upper));
    EXPECT_FALSE(QFile::exists(jpeg));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("null.jpg"))));
    FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(upper).constData(), 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), unsigned(w));
    RGBQUAD c;
    // Two rows below the top edge, y = 21 from the bottom, well inside the 8 x 8 block.
    FreeImage_GetPixelColor(b, 2, unsigned(h - 3), &c);  // top-left
    EXPECT_GT(c.rgbRed, 150);
    FreeImage_GetPixelColor(b, unsigned(w - 1), 0, &c);
    EXPECT_NEAR(c.rgbRed, 0x20, 12);
    FreeImage_Unload(b);
}

TEST(ImageFiles, ProgramTagsAreUtf8Iptc) {
    FIBITMAP* b = FreeImage_Allocate(4, 4, 24);
    kfimg::AddProgramTags(b);
    FITAG* tag = nullptr;
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, b, "OriginatingProgram", &tag));
    EXPECT_EQ(FreeImage_GetTagType(tag), FIDT_ASCII);
    const QByteArray value(static_cast<const char*>(FreeImage_GetTagValue(tag)));
    EXPECT_FALSE(value.isEmpty());
    // The count includes the terminating zero byte.
    EXPECT_EQ(FreeImage_GetTagCount(tag), DWORD(value.size() + 1));
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, b, "ProgramVersion", &tag));
    EXPECT_TRUE(QByteArray(static_cast<const char*>(FreeImage_GetTagValue(tag))).endsWith("V1.19.02658"));
    kfimg::SetStringTag(FIMD_IPTC, b, "Caption-Abstract", "Größe");
    ASSERT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, b, "Caption-Abstract", &tag));
    EXPECT_EQ(QString::fromUtf8(static_cast<const char*>(FreeImage_GetTagValue(tag))), QStringLiteral("Größe"));
    FreeImage_Unload(b);
}

TEST(ImageFiles, ScaledLoaders) {
    std::vector<unsigned short> out(size_t(10) * 6 * 3);
    struct Case {
        unsigned short* buffer;
        int w, h;
        QString path;
        int expected;
    };
    // The rows fix the order of the checks: the first has a null buffer, no size and no path, yet
    // gives -2; a bad size (-7) goes before an empty path (-8), and a file that can't be loaded
    // gives -1.
    const Case cases[] = {
        {nullptr, 0, 0, QString(), -2},
        {out.data(), 0, 6, QString(), -7},
        {out.data(), 10, -1, QString(), -7},
        {out.data(), 10, 6, QString(), -8},
        {out.data(), 10, 6, QStringLiteral("/nonexistent/x.jpg"), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kfimg::LoadImageScaledRGB(c.path, c.w, c.h, c.buffer, nullptr, nullptr), c.expected);
        EXPECT_EQ(kfimg::LoadImageScaledGrey(c.path, c.w, c.h, c.buffer), c.expected);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Maske ö.png"));
    FIBITMAP* b = markedPicture(40, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, b, QFile::encodeName(path).constData(), 0));
    FreeImage_Unload(b);
    int fw = 0, fh = 0;
    // Both sides shrink by four, so the red block corresponds to the first target pixel. The two
    // outputs report the stored size, not the requested one.
    ASSERT_EQ(kfimg::LoadImageScaledRGB(path, 10, 6, out.data(), &fw, &fh), 0);
    EXPECT_EQ(fw, 40);
    EXPECT_EQ(fh, 24);
    EXPECT_GT(out[0], out[1]);  // top-left stays red
    std::vector<unsigned short> grey(size_t(10) * 6);
    ASSERT_EQ(kfimg::LoadImageScaledGrey(path, 10, 6, grey.data()), 0);
    // Grey is the truncated mean of the channels: pure red (65535, 0, 0) would give 21845.
    const unsigned expectedGrey = (unsigned(out[0]) + out[1] + out[2]) / 3;
    EXPECT_EQ(grey[0], expectedGrey);
    // Index 59 is the last pixel, column 9 of row 5. Multiplying by 257 spreads 8 bits over 16
    // (255 becomes 65535), so the tolerance is two 8-bit steps.
    EXPECT_NEAR(grey[9 * 1 + 5 * 10], 128 * 257, 2 * 257);
}

TEST(ImageFiles, MainWindowRotationFlagIsAPlainValue) {
    EXPECT_FALSE(HDRMainWindow::RotateByExifOrientationEnabled());
    HDRMainWindow::SetRotateByExifOrientation(true);
    EXPECT_TRUE(HDRMainWindow::RotateByExifOrientationEnabled());
    // The flag is static and outlives the test, so it goes back to its default.
    HDRMainWindow::SetRotateByExifOrientation(false);
}
