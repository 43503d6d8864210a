// How the decoder shows a photo file to FreeImage's readers: from memory,
// JPEG and PNG with their end marker when it is missing, WebP up to its
// container's end, TIFF with the entries that trip the reader hidden, and
// every read that begins at or beyond the end counted. And what the
// decoding libraries' messages say about the picture.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <vector>

#include "decoder/decoder_reports.h"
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
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(50, 'p');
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

// The libraries' words: JPEG's and PNG's reports of data that ran out, in
// any case; anything else, or from another format, is a note.
TEST(DecoderReports, JpegAndPngReportsOfMissingData) {
    using kfdec::EReport;
    const struct {
        FREE_IMAGE_FORMAT type;
        const char* message;
        EReport report;
    } cases[] = {
        {FIF_JPEG, "Premature end of JPEG file", EReport::MissingData},
        {FIF_JPEG, "Corrupt JPEG data: found marker 0xd9 instead of RST2", EReport::MissingData},
        {FIF_JPEG, "Corrupt JPEG data: bad Huffman code", EReport::MissingData},
        {FIF_JPEG, "Corrupt JPEG data: 12 extraneous bytes before marker 0xd9", EReport::Note},
        {FIF_PNG, "Not enough image data", EReport::MissingData},
        {FIF_PNG, "Read Error", EReport::MissingData},
        {FIF_PNG, "iCCP: known incorrect sRGB profile", EReport::Note},
        {FIF_TIFF, "Premature end of JPEG file", EReport::Note},
    };
    for (const auto& c : cases) EXPECT_EQ(kfdec::ClassifyDecoderMessage(c.type, c.message), c.report) << c.message;
    EXPECT_EQ(kfdec::ClassifyDecoderMessage(FIF_JPEG, nullptr), EReport::Note);
}

}  // namespace photo_stream_test
