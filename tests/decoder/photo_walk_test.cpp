// The walks of a photo file's structure in the decoder, on the bytes
// themselves (the verdicts of whole files through the program's loader are
// the model tests' DamagedFiles, ShortImage and WholeImage tables).
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QByteArray>
#include <cstdint>

#include "decoder/formats/exr.h"

namespace photo_walk_test {

namespace {

kfdec::SBytes bytesOf(const QByteArray& b) {
    return kfdec::SBytes(reinterpret_cast<const uint8_t*>(b.constData()), int64_t(b.size()));
}

// A 520 x 520 OpenEXR file of float RGB, uncompressed (a chunk a row).
QByteArray smallExr() {
    FIBITMAP* rgbf = FreeImage_AllocateT(FIT_RGBF, 520, 520);
    if (!rgbf) return {};
    for (unsigned y = 0; y < 520; ++y) {
        auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(rgbf, int(y)));
        for (unsigned x = 0; x < 520; ++x) row[x] = FIRGBF{float(x) / 520.0f, float(y) / 520.0f, 0.5f};
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    QByteArray out;
    if (FreeImage_SaveToMemory(FIF_EXR, rgbf, memory, EXR_NONE)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        out = QByteArray(reinterpret_cast<const char*>(data), int(size));
    }
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(rgbf);
    return out;
}

}  // namespace

// A complete OpenEXR file passes the walk; a cut inside its header or
// offset table, or a first offset that points outside the file, fails it.
TEST(PhotoWalk, ExrHeaderAndOffsetTableAreChecked) {
    const QByteArray exr = smallExr();
    ASSERT_GT(exr.size(), 1000);
    auto complete = [](const QByteArray& b) { return kfdec::ExrFileIsComplete(bytesOf(b)); };
    int64_t w = 0, h = 0;
    ASSERT_TRUE(complete(exr));
    EXPECT_TRUE(kfdec::ExrFileIsComplete(bytesOf(exr), &w, &h));
    EXPECT_EQ(w, 520);
    EXPECT_EQ(h, 520);
    // Uncompressed: one chunk per row, so 520 offsets of 8 bytes follow the header.
    auto offsetAt = [&](int k, int start) {
        quint64 v = 0;
        for (int b = 7; b >= 0; --b) v = v << 8 | (uchar)exr[start + 8 * k + b];
        return v;
    };
    // Find the table: the first offset points right behind 520 entries.
    int table = -1;
    for (int at = 300; at < 1000; ++at)
        if (offsetAt(0, at) == (quint64)at + 520 * 8) {
            table = at;
            break;
        }
    ASSERT_GT(table, 0);
    // Every cut inside the header or the offset table.
    int completeCuts = 0;
    for (int cut = 8; cut <= table + 8 * 520; cut += cut < table ? 1 : 8) completeCuts += complete(exr.left(cut));
    EXPECT_EQ(completeCuts, 0);
    const quint64 last = offsetAt(519, table);
    EXPECT_FALSE(complete(exr.left((int)last)));   // the last row's offset is the end of the file
    // Header and table hold, but the last row's data is cut.
    EXPECT_FALSE(complete(exr.left((int)last + 1)));
    EXPECT_FALSE(complete(exr.left(exr.size() - 1)));
    // The rows are stored from the top: the image library seeks to the
    // first entry's chunk and reads the others one after another, so an
    // entry pointing outside the file fails the file where it is the first
    // and is passed over elsewhere.
    QByteArray bad = exr;
    bad.replace(table, 8, QByteArray(8, '\xff'));
    EXPECT_FALSE(complete(bad));
    QByteArray passedOver = exr;
    passedOver.replace(table + 8 * 7, 8, QByteArray(8, '\xff'));
    EXPECT_TRUE(complete(passedOver));
}

}  // namespace photo_walk_test
