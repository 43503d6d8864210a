// How the decoder shows a photo file to FreeImage's readers: from memory,
// JPEG, PNG and GIF with their end marker when it is missing (PNG up to its
// last whole chunk), WebP up to its container's end, TIFF with the entries
// that trip the reader hidden, BMP with a newer header as version 3 and an
// RLE8 picture ended after its last row, and every read that begins at or
// beyond the end counted.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <vector>

#include "decoder/freeimage_load.h"

namespace photo_stream_test {

namespace {

kfdec::SFileBytes bytesOf(const QByteArray& b) {
    return kfdec::SFileBytes{reinterpret_cast<const uint8_t*>(b.constData()), uint64_t(b.size())};
}

// Everything the reader gets from position 0 on, read in chunks of `chunk` bytes.
QByteArray readAll(kfdec::CPhotoStream& s, unsigned chunk) {
    QByteArray out;
    FreeImageIO* io = s.io();
    io->seek_proc(s.handle(), 0, SEEK_SET);
    std::vector<char> buffer(chunk);
    for (;;) {
        const unsigned got = io->read_proc(buffer.data(), 1, chunk, s.handle());
        out.append(buffer.data(), int(got));
        if (got < chunk) return out;
    }
}

}  // namespace

TEST(PhotoStream, ShowsEachFormatAsItsReaderTakesIt) {
    const QByteArray jpegEnd("\xFF\xD9", 2);
    const QByteArray pngEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(100, 'j');
    // A signature and one whole chunk (its length, type, data and check).
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("\0\0\0\x32IDAT", 8) + QByteArray(50, 'p') +
                           QByteArray("crc!");
    const QByteArray gif = QByteArray("GIF89a") + QByteArray(20, 'g');
    const QByteArray gifEnd(";");
    // A 1 x 1 GIF: its header and logical screen, the image descriptor,
    // the LZW code size, one block of codes and the terminator.
    const QByteArray picture = QByteArray("GIF89a\1\0\1\0\0\0\0", 13) + QByteArray(",\0\0\0\0\1\0\1\0\0", 10) +
                               QByteArray("\x02\x02\x44\x01\0", 5);
    // An 8 x 2 RLE8 BMP with a version 3 header: each row a run of 8 and an
    // end of row, then the end of the picture.
    auto bmp = [](uint32_t header, uint32_t compression, const QByteArray& pixels) {
        QByteArray d("BM");
        auto put32 = [&d](uint32_t v) {
            for (int i = 0; i < 4; ++i) d += char((v >> (8 * i)) & 0xFF);
        };
        auto put16 = [&d](uint32_t v) {
            d += char(v & 0xFF);
            d += char((v >> 8) & 0xFF);
        };
        const uint32_t palette = 256 * 4, data = 14 + header + palette;
        put32(data + uint32_t(pixels.size()));
        put32(0);
        put32(data);
        put32(header);
        put32(8);
        put32(2);
        put16(1);
        put16(8);
        put32(compression);
        put32(uint32_t(pixels.size()));
        put32(2835);
        put32(2835);
        put32(256);
        put32(0);
        d += QByteArray(int(header) - 40, 'h');  // the newer header's fields
        d += QByteArray(int(palette), 'c');
        return d + pixels;
    };
    const QByteArray rows = QByteArray("\x08\x01\0\0\x08\x02\0\0", 8);
    const QByteArray rle8 = bmp(40, 1, rows + QByteArray("\0\x01", 2));
    QByteArray rle8Read = rle8;
    rle8Read[rle8Read.size() - 3] = '\x01';  // the last end of row read as the end of the picture
    const QByteArray v5 = bmp(124, 0, QByteArray(16, 'x'));
    // Its size and offsets moved along by the 84 bytes of header left out.
    const QByteArray v5Read = bmp(40, 0, QByteArray(16, 'x'));
    QByteArray webp = QByteArray("RIFF") + QByteArray("\x20\0\0\0", 4) + QByteArray("WEBP") + QByteArray(28, 'w');
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT type;
        QByteArray file;
        QByteArray shown;
    } cases[] = {
        {"JPEG without its end", FIF_JPEG, jpeg, jpeg + jpegEnd},
        {"JPEG with its end", FIF_JPEG, jpeg + jpegEnd, jpeg + jpegEnd},
        // An end marker earlier with data after it: nothing is added.
        {"JPEG ended, data behind", FIF_JPEG, jpeg + jpegEnd + "xy", jpeg + jpegEnd + "xy" + jpegEnd},
        {"PNG without its end", FIF_PNG, png, png + pngEnd},
        {"PNG with its end", FIF_PNG, png + pngEnd, png + pngEnd},
        // Read up to the last whole chunk, then given its end.
        {"PNG cut inside its end", FIF_PNG, png + pngEnd.left(9), png + pngEnd},
        {"PNG cut inside a chunk", FIF_PNG, png + QByteArray("\0\0\0\x10tEXtab", 10), png + pngEnd},
        {"GIF without its trailer", FIF_GIF, gif, gif + gifEnd},
        {"GIF with its trailer", FIF_GIF, gif + gifEnd, gif + gifEnd},
        // Up to the first picture's end: a damaged trailer or a later frame
        // is not read.
        {"GIF, its trailer damaged", FIF_GIF, picture + "=", picture + gifEnd},
        {"GIF, a later frame", FIF_GIF, picture + QByteArray(",\0\0", 3) + gifEnd, picture + gifEnd},
        {"RLE8 BMP", FIF_BMP, rle8, rle8Read},
        {"BMP with a version 5 header", FIF_BMP, v5, v5Read},
        {"WebP with bytes behind", FIF_WEBP, webp + "trailing", webp},
        {"another format as it is", FIF_BMP, jpeg, jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const unsigned chunk : {1u, 7u, 4096u}) {
            kfdec::CPhotoStream s(bytesOf(c.file), c.type);
            ASSERT_TRUE(s.usable());
            EXPECT_EQ(readAll(s, chunk), c.shown) << chunk;
        }
    }
    // A WebP whose container claims more than the file holds is not read.
    EXPECT_FALSE(kfdec::CPhotoStream(bytesOf(webp.left(30)), FIF_WEBP).usable());
}

// Reads that begin at or beyond the end are counted (the small readers fill
// the rest of a picture with whatever their buffers held); seeks and tells
// behave as on a file.
TEST(PhotoStream, CountsReadsBeyondTheEnd) {
    const QByteArray file(10, 'x');
    kfdec::CPhotoStream s(bytesOf(file), FIF_PPM);
    FreeImageIO* io = s.io();
    char buffer[8];
    EXPECT_EQ(io->read_proc(buffer, 1, 8, s.handle()), 8u);
    EXPECT_EQ(io->read_proc(buffer, 4, 1, s.handle()), 0u);  // two bytes left: no whole item
    EXPECT_EQ(io->tell_proc(s.handle()), 10);
    EXPECT_EQ(s.readsPastEnd(), 0);
    EXPECT_EQ(io->read_proc(buffer, 1, 1, s.handle()), 0u);
    EXPECT_EQ(s.readsPastEnd(), 1);
    EXPECT_EQ(io->seek_proc(s.handle(), -3, SEEK_END), 0);
    EXPECT_EQ(io->read_proc(buffer, 1, 8, s.handle()), 3u);
    EXPECT_EQ(io->seek_proc(s.handle(), 20, SEEK_SET), 0);
    EXPECT_EQ(io->read_proc(buffer, 1, 1, s.handle()), 0u);
    EXPECT_EQ(s.readsPastEnd(), 2);
    EXPECT_EQ(io->seek_proc(s.handle(), -1, SEEK_SET), -1);
}

}  // namespace photo_stream_test
