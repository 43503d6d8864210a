#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QtEndian>

#include "decoder/freeimage_load.h"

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
// count in bytes; none at 0), a colour profile of `profileBytes` bytes
// (none at 0) and, with `exif`, an EXIF directory holding the ISO speed.
QByteArray tiffWith(int iptcBytes, int profileBytes = 0, bool exif = false) {
    const int w = 8, h = 2;
    QByteArray pixels;
    for (int i = 0; i < w * h; ++i) pixels.append(char(i * 16));
    QByteArray iptc;
    if (iptcBytes > 0) {
        iptc = QByteArray("\x1c\x02\x00\x00\x02\x00\x04\x1c\x02\x78", 10);
        const int text = iptcBytes - 12;
        iptc += char(uint8_t(text >> 8));
        iptc += char(uint8_t(text));
        iptc += QByteArray(text, 'k');
    }
    // Only its size matters here: the reader copies the block as it is.
    QByteArray profile(profileBytes, 'p');
    struct E {
        uint16_t tag, type;
        uint32_t count, value;
    };
    auto even = [](uint32_t n) { return n + (n & 1); };
    const uint32_t pixelsAt = 8, iptcAt = pixelsAt + uint32_t(pixels.size());
    const uint32_t profileAt = even(iptcAt + uint32_t(iptc.size()));
    const uint32_t exifAt = even(profileAt + uint32_t(profile.size()));
    const uint32_t ifdAt = exifAt + (exif ? 2 + 12 + 4 : 0);
    std::vector<E> entries = {{256, 3, 1, w},  {257, 3, 1, h},        {258, 3, 1, 8},
                              {259, 3, 1, 1},  {262, 3, 1, 1},        {273, 4, 1, pixelsAt},
                              {277, 3, 1, 1},  {278, 3, 1, h},        {279, 4, 1, uint32_t(pixels.size())}};
    if (iptcBytes > 0) entries.push_back({33723, 7, uint32_t(iptc.size()), iptcAt});
    if (exif) entries.push_back({34665, 4, 1, exifAt});
    if (profileBytes > 0) entries.push_back({34675, 7, uint32_t(profile.size()), profileAt});
    std::sort(entries.begin(), entries.end(), [](const E& a, const E& b) { return a.tag < b.tag; });
    QByteArray out = QByteArray("II*\0", 4) + le<uint32_t>(ifdAt) + pixels + iptc;
    out.append(QByteArray(int(profileAt) - out.size(), '\0'));
    out += profile;
    out.append(QByteArray(int(exifAt) - out.size(), '\0'));
    if (exif) out += le<uint16_t>(1) + le<uint16_t>(34855) + le<uint16_t>(3) + le<uint32_t>(1) + le<uint32_t>(200) +
                     le<uint32_t>(0);
    out += le<uint16_t>(uint16_t(entries.size()));
    for (const E& e : entries) out += le(e.tag) + le(e.type) + le(e.count) + le(e.value);
    return out + le<uint32_t>(0);
}

// Opens the file's bytes as a TIFF, as the decoder does.
FIBITMAP* loadTiff(const QByteArray& bytes) {
    const kfdec::SFileBytes file{reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size())};
    return kfdec::LoadBitmap(FIF_TIFF, file, 0);
}

// The pixels of tiffWith's picture.
void expectPixels(FIBITMAP* b) {
    EXPECT_EQ(FreeImage_GetWidth(b), 8u);
    EXPECT_EQ(FreeImage_GetHeight(b), 2u);
    // Top row first in the file; FreeImage's scan line 0 is the bottom.
    EXPECT_EQ(FreeImage_GetScanLine(b, 1)[3], 3 * 16);
    EXPECT_EQ(FreeImage_GetScanLine(b, 0)[7], (8 + 7) * 16);
}

// A TIFF with an IPTC block opens with its pixels; the library's IPTC reader
// (which takes the block's count as 32-bit words and would read past its
// buffer, seen under the address checker) never sees the block.
TEST(LoadBitmap, TiffWithAnIptcBlockOpensWithItsPixels) {
    for (const int bytes : {25, 64, 301}) {
        SCOPED_TRACE(bytes);
        FIBITMAP* b = loadTiff(tiffWith(bytes));
        ASSERT_NE(b, nullptr);
        expectPixels(b);
        EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_IPTC, b), 0u);
        FreeImage_Unload(b);
    }
    // A file cut inside its directory reads as FreeImage reads it: nothing.
    EXPECT_EQ(loadTiff(tiffWith(64).left(20)), nullptr);
}

// A camera's TIFF: a colour profile and an EXIF directory. The library's
// reader copied the profile from the first directory's fields after reading
// the EXIF directory had freed them (seen under the address checker for
// every size; a profile of a few hundred KB, given back to the system when
// freed, crashed the load). The profile is hidden from the reader; the
// pixels and the EXIF metadata arrive as before.
TEST(LoadBitmap, ACameraTiffWithAProfileAndExifOpensWithItsPixelsAndExif) {
    for (const int profile : {560, 3144, 600 * 1024}) {
        for (const int iptc : {0, 64}) {
            SCOPED_TRACE(testing::Message() << profile << " " << iptc);
            FIBITMAP* b = loadTiff(tiffWith(iptc, profile, true));
            ASSERT_NE(b, nullptr);
            expectPixels(b);
            EXPECT_EQ(FreeImage_GetICCProfile(b)->size, 0u);
            FITAG* iso = nullptr;
            EXPECT_TRUE(FreeImage_GetMetadata(FIMD_EXIF_EXIF, b, "ISOSpeedRatings", &iso));
            if (iso) { EXPECT_EQ(*static_cast<const uint16_t*>(FreeImage_GetTagValue(iso)), 200); }
            FreeImage_Unload(b);
        }
    }
}

}  // namespace
