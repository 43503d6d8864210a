#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "core/freeimage_load.h"

namespace {

// A value's bytes, least significant first.
template <typename T>
QByteArray le(T v) {
    QByteArray d(sizeof(T), '\0');
    qToLittleEndian(v, d.data());
    return d;
}

// An 8 x 2 grey TIFF, as another program would write it, whose first
// directory holds an IPTC block of `iptcBytes` bytes (type UNDEFINED, the
// count in bytes).
QByteArray tiffWithIptc(int iptcBytes) {
    const int w = 8, h = 2;
    QByteArray pixels;
    for (int i = 0; i < w * h; ++i) pixels.append(char(i * 16));
    QByteArray iptc("\x1c\x02\x00\x00\x02\x00\x04\x1c\x02\x78", 10);
    const int text = iptcBytes - 12;
    iptc += char(uint8_t(text >> 8));
    iptc += char(uint8_t(text));
    iptc += QByteArray(text, 'k');
    struct E {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t pixelsAt = 8, iptcAt = pixelsAt + uint32_t(pixels.size());
    const uint32_t ifdAt = iptcAt + uint32_t(iptc.size()) + (iptc.size() & 1);
    const E entries[] = {{256, 3, 1, w},       {257, 3, 1, h},       {258, 3, 1, 8},
                         {259, 3, 1, 1},       {262, 3, 1, 1},       {273, 4, 1, pixelsAt},
                         {277, 3, 1, 1},       {278, 3, 1, h},       {279, 4, 1, uint32_t(pixels.size())},
                         {33723, 7, uint32_t(iptc.size()), iptcAt}};
    QByteArray out = QByteArray("II*\0", 4) + le<uint32_t>(ifdAt) + pixels + iptc;
    if (out.size() & 1) out.append('\0');
    out += le<uint16_t>(uint16_t(std::size(entries)));
    for (const E& e : entries) out += le(e.tag) + le(e.type) + le(e.count) + le(e.value);
    return out + le<uint32_t>(0);
}

// A TIFF with an IPTC block opens with its pixels; the library's IPTC reader
// (which takes the block's count as 32-bit words and would read past its
// buffer, seen under the address checker) never sees the block.
TEST(LoadBitmap, TiffWithAnIptcBlockOpensWithItsPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int bytes : {25, 64, 301}) {
        SCOPED_TRACE(bytes);
        const QString path = dir.filePath(QStringLiteral("iptc%1.tif").arg(bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tiffWithIptc(bytes));
        f.close();
        FIBITMAP* b = kf::core::LoadBitmap(FIF_TIFF, QFile::encodeName(path).constData(), 0);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(b), 8u);
        EXPECT_EQ(FreeImage_GetHeight(b), 2u);
        // Top row first in the file; FreeImage's scan line 0 is the bottom.
        EXPECT_EQ(FreeImage_GetScanLine(b, 1)[3], 3 * 16);
        EXPECT_EQ(FreeImage_GetScanLine(b, 0)[7], (8 + 7) * 16);
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_IPTC, b), 0u);
        FreeImage_Unload(b);
    }
    // Other formats and missing files behave as FreeImage_Load does.
    EXPECT_EQ(kf::core::LoadBitmap(FIF_TIFF, QFile::encodeName(dir.filePath(QStringLiteral("none.tif"))).constData(), 0),
              nullptr);
}

}  // namespace
