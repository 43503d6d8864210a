// The before/after video's pieces: the wipe frames, their fit into the
// canvas, the caption and movie names, and the QuickTime container read
// back box by box and by ffprobe.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "common/core_fixture.h"
#include "common/ffprobe_support.h"
#include "files/image_writer.h"
#include "files/video/quicktime_movie.h"
#include "files/video/wipe_frames.h"

using namespace kf::files;

namespace {

// Checks the before/after video at three levels: frames and canvases as pixel buffers, the movie
// box built in memory, and a finished movie read back from a temporary folder. Container checks go
// through parseBoxes, which turns the bytes into a map from box path to offset and size; fields
// are then read with be32 and be16 at offsets counted from the start of a box, its 8-byte header
// included. The file tests first have writeFrames put JPEGs on disk, since WriteQuickTimeMovie
// takes frame paths and not pixels.
uint32_t be32(const QByteArray& b, qsizetype at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
// The bytes pass through uint8_t because char may be signed: 0xC4 would otherwise widen to a
// negative number and set all the high bits.
uint32_t be16(const QByteArray& b, qsizetype at) { return (uint32_t(uint8_t(b[at])) << 8) | uint32_t(uint8_t(b[at + 1])); }

// Every box of a QuickTime file by its path ("moov/trak/mdia/mdhd"): offset
// and size. Containers are descended into; the stsd entry is a box too.
struct SBox {
    // Counted from the start of the whole buffer, for nested boxes too, so a field lies at this
    // offset plus its place in the box.
    qsizetype at = 0;
    uint32_t size = 0;
};
// Walks the boxes in [from, to) one after another and recurses into containers with the path so
// far as the prefix. The multimap keeps duplicates, so a box written twice shows up as a count of
// 2.
void parseBoxes(const QByteArray& b, qsizetype from, qsizetype to, const QString& prefix,
                std::multimap<QString, SBox>& out) {
    static const QStringList containers = {"moov", "trak", "edts", "mdia", "minf", "dinf", "stbl", "udta"};
    qsizetype at = from;
    while (at + 8 <= to) {
        const uint32_t size = be32(b, at);
        // A size below 8 cannot even cover the box's own header, and a size of 0 would keep the
        // loop on the same spot for good.
        if (size < 8 || at + size > to) {
            ADD_FAILURE() << "bad box at " << at;
            return;
        }
        // Latin-1 maps each byte to one character, so the byte 0xA9 becomes the U+00A9 that the
        // swr path is looked up with; alone it would not be valid UTF-8.
        const QString type = QString::fromLatin1(b.mid(at + 4, 4));
        const QString path = prefix.isEmpty() ? type : prefix + QLatin1Char('/') + type;
        out.insert({path, {at, size}});
        if (containers.contains(type)) parseBoxes(b, at + 8, at + size, path, out);
        // Behind the header stand 4 bytes of version and flags and a 4-byte entry count, so the
        // entries start at 16: 16 + 86 for the jpeg entry make the 102 bytes of stsd.
        if (type == QLatin1String("stsd")) parseBoxes(b, at + 16, at + size, path, out);
        at += size;
    }
    // Children must fill their parent exactly. The loop stops when fewer than 8 bytes are left,
    // and such a remainder is reported here.
    EXPECT_EQ(at, to) << prefix.toStdString();
}

// Frames with distinct pictures, written by the image writer as JPEG.
QStringList writeFrames(const QString& folder, int count) {
    QStringList files;
    std::vector<uint16_t> canvas(size_t(kVideoWidth) * kVideoHeight * 3);
    for (int n = 0; n < count; ++n) {
        for (int y = 0; y < kVideoHeight; ++y)
            for (int x = 0; x < kVideoWidth; ++x) {
                uint16_t* p = &canvas[(size_t(y) * kVideoWidth + x) * 3];
                p[0] = uint16_t((x * 65535) / kVideoWidth);
                // The bright part grows by 50 columns a frame, from none in frame 0 to 650 of 800
                // in frame 13, so that swapped or repeated frames would be noticed in the movie's
                // bytes.
                p[1] = uint16_t(x < n * 50 ? 60000 : 5000);
                p[2] = uint16_t((y * 65535) / kVideoHeight);
            }
        const QString file = folder + QStringLiteral("/%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
        SImageWriteOptions o;
        o.quality = 90;
        EXPECT_TRUE(SaveImageFile(file, canvas.data(), kVideoWidth, kVideoHeight, o));
        files << file;
    }
    return files;
}

// A file that cannot be opened reads as empty, so callers have to compare size or content to
// notice it.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VideoExport : public CoreTest {};

}  // namespace

// The split steps through 0 to 4 fifths of the width twice, in frames 0 to 4 and 10 to 14 (the
// last step is not reached); between them it rests at 0 for five frames.
TEST_F(VideoExport, WipeSplitsAndFramesFollowTheSequence) {
    // frame -> split column of a 1000-pixel row
    const int expected[kVideoFrameCount] = {0, 200, 400, 600, 800, 0, 0, 0, 0, 0, 200, 400, 600, 800};
    for (int n = 0; n < kVideoFrameCount; ++n) EXPECT_EQ(WipeSplitColumn(n, 1000), expected[n]) << n;
    EXPECT_EQ(WipeSplitColumn(3, 7), 4);  // 3 * 7 / 5 in integers

    const int W = 10, H = 3;
    std::vector<uint16_t> before(W * H * 3, 100), after(W * H * 3, 200), frame(W * H * 3);
    for (int n = 0; n < kVideoFrameCount; ++n) {
        ComposeWipeFrame(before.data(), after.data(), W, H, n, frame.data());
        const int split = WipeSplitColumn(n, W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Frames 0..4: after on the left; 5..13: before on the left.
                const bool leftPart = x < split;
                // With W = 10, frame 12 splits at column 4: x = 3 is left of it and must be before
                // (100), x = 4 must be after (200). In frame 2, with the same split, the two are
                // exchanged.
                const uint16_t want = (n <= 4) == leftPart ? 200 : 100;
                ASSERT_EQ(frame[(y * W + x) * 3 + 1], want) << "frame " << n << " x " << x;
            }
    }
    // Frame 0 is the before image, frames 5..9 the after image.
    ComposeWipeFrame(before.data(), after.data(), W, H, 0, frame.data());
    EXPECT_EQ(frame, before);
    ComposeWipeFrame(before.data(), after.data(), W, H, 7, frame.data());
    EXPECT_EQ(frame, after);
}

TEST_F(VideoExport, PicturesAreFittedAndCentredInTheCanvas) {
    // The larger side relation decides the scale and the rest is halved in integers: 6000 x 4000
    // becomes 800 x 533, leaving 67 rows, of which 67 / 2 = 33 lie above.
    const struct {
        int w, h;
        SVideoFit fit;
    } cases[] = {
        {6000, 4000, {800, 533, 0, 33}},
        {4000, 6000, {400, 600, 200, 0}},
        {800, 600, {800, 600, 0, 0}},
        {1000, 1000, {600, 600, 100, 0}},
        {3000, 500, {800, 133, 0, 233}},
    };
    for (const auto& c : cases) {
        const SVideoFit f = FitVideoFrame(c.w, c.h);
        EXPECT_EQ(f.width, c.fit.width) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.fit.height) << c.w << "x" << c.h;
        EXPECT_EQ(f.left, c.fit.left) << c.w << "x" << c.h;
        EXPECT_EQ(f.top, c.fit.top) << c.w << "x" << c.h;
    }

    // A uniform portrait picture: black bars left and right, its colour inside.
    const int W = 400, H = 600;
    std::vector<uint16_t> frame(size_t(W) * H * 3, 30000);
    const SVideoFit fit = FitVideoFrame(W, H);
    std::vector<uint16_t> fitted(size_t(fit.width) * fit.height * 3);
    // Filled with 7 beforehand, so a 0 in the bars proves that they were painted and not just left
    // alone.
    std::vector<uint16_t> canvas(size_t(kVideoWidth) * kVideoHeight * 3, 7);
    RenderVideoCanvas(frame.data(), W, H, fit, fitted.data(), canvas.data());
    auto at = [&](int x, int y) { return canvas[(size_t(y) * kVideoWidth + x) * 3]; };
    // The picture fits unscaled at 400 x 600 with left = 200: columns 0 to 199 and 600 to 799 are
    // bars. Both edges are probed from either side to catch a shift by one column.
    EXPECT_EQ(at(0, 300), 0);
    EXPECT_EQ(at(fit.left - 1, 300), 0);
    EXPECT_EQ(at(fit.left, 300), 30000);
    EXPECT_EQ(at(fit.left + fit.width - 1, 599), 30000);
    EXPECT_EQ(at(fit.left + fit.width, 300), 0);
}

TEST_F(VideoExport, CaptionAndMovieNames) {
    EXPECT_EQ(VideoCaption("Hafen", "Anna"), QStringLiteral("Hafen - Anna"));
    EXPECT_EQ(VideoCaption("", "Anna"), QStringLiteral("Anna"));
    EXPECT_EQ(VideoCaption("Hafen", ""), QStringLiteral("Hafen"));
    EXPECT_EQ(VideoCaption("", ""), QString());
    // An existing .mov ending counts in any case; another ending is kept and .mov is put behind
    // it.
    EXPECT_EQ(MoviePathFor("/v/clip"), QStringLiteral("/v/clip.mov"));
    EXPECT_EQ(MoviePathFor("/v/Clip.MOV"), QStringLiteral("/v/Clip.MOV"));
    EXPECT_EQ(MoviePathFor("/v/clip.mp4"), QStringLiteral("/v/clip.mp4.mov"));
}

TEST_F(VideoExport, MovieBoxMatchesItsTableAndDurationsAgree) {
    QList<uint32_t> sizes;
    // Sizes from 40000 to 40221, no two alike, so that a wrong order in the sample size table
    // cannot go unnoticed.
    for (int i = 0; i < kVideoFrameCount; ++i) sizes << uint32_t(40000 + i * 17);
    const QByteArray moov = QuickTimeMovieBox(sizes, kVideoWidth, kVideoHeight, "Keenframe1.19");
    ASSERT_EQ(moov.size(), 736);
    std::multimap<QString, SBox> boxes;
    parseBoxes(moov, 0, moov.size(), QString(), boxes);
    const std::map<QString, uint32_t> table = {
        {"moov", 736},
        {"moov/mvhd", 108},
        {"moov/trak", 587},
        {"moov/trak/tkhd", 92},
        {"moov/trak/edts", 36},
        {"moov/trak/edts/elst", 28},
        {"moov/trak/mdia", 451},
        {"moov/trak/mdia/mdhd", 32},
        {"moov/trak/mdia/hdlr", 45},
        {"moov/trak/mdia/minf", 366},
        {"moov/trak/mdia/minf/vmhd", 20},
        {"moov/trak/mdia/minf/hdlr", 44},
        {"moov/trak/mdia/minf/dinf", 36},
        {"moov/trak/mdia/minf/dinf/dref", 28},
        {"moov/trak/mdia/minf/stbl", 258},
        {"moov/trak/mdia/minf/stbl/stsd", 102},
        {"moov/trak/mdia/minf/stbl/stsd/jpeg", 86},
        {"moov/trak/mdia/minf/stbl/stts", 24},
        {"moov/trak/mdia/minf/stbl/stsc", 28},
        {"moov/trak/mdia/minf/stbl/stsz", 76},
        {"moov/trak/mdia/minf/stbl/stco", 20},
        {"moov/udta", 33},
        {QStringLiteral("moov/udta/") + QChar(0xA9) + QStringLiteral("swr"), 25},
    };
    // Equal counts here and exactly one box per listed path below together rule out extra boxes as
    // well as missing ones.
    EXPECT_EQ(boxes.size(), table.size());
    for (const auto& [path, size] : table) {
        ASSERT_EQ(boxes.count(path), 1u) << path.toStdString();
        EXPECT_EQ(boxes.find(path)->second.size, size) << path.toStdString();
    }
    // Dereferences without a check, so it may only be given paths that the loop above has found.
    auto box = [&](const char* path) { return boxes.find(QLatin1String(path))->second.at; };

    // One length everywhere: 14 samples of 1024 at 15360 are 0.9333 s, the
    // movie, track and edit round it up to 934 ms.
    const qsizetype mvhd = box("moov/mvhd"), tkhd = box("moov/trak/tkhd"), elst = box("moov/trak/edts/elst");
    const qsizetype mdhd = box("moov/trak/mdia/mdhd"), stts = box("moov/trak/mdia/minf/stbl/stts");
    EXPECT_EQ(be32(moov, mvhd + 20), 1000u);
    EXPECT_EQ(be32(moov, mvhd + 24), 934u);
    EXPECT_EQ(be32(moov, mvhd + 28), 0x00010000u);
    EXPECT_EQ(be16(moov, mvhd + 32), 0x0100u);
    // The next free track number: the only track is number 1, as read from its header below.
    EXPECT_EQ(be32(moov, mvhd + 104), 2u);
    EXPECT_EQ(be32(moov, tkhd + 8), 3u);
    EXPECT_EQ(be32(moov, tkhd + 20), 1u);
    EXPECT_EQ(be32(moov, tkhd + 28), 934u);
    // Width and height are 16.16 fixed point, the pixel count in the upper half.
    EXPECT_EQ(be32(moov, tkhd + 84), 800u << 16);
    EXPECT_EQ(be32(moov, tkhd + 88), 600u << 16);
    EXPECT_EQ(be32(moov, elst + 16), 934u);
    EXPECT_EQ(be32(moov, elst + 24), 0x00010000u);
    EXPECT_EQ(be32(moov, mdhd + 20), 15360u);
    // In media units no rounding is needed: 14 * 1024 = 14336.
    EXPECT_EQ(be32(moov, mdhd + 24), 14336u);
    EXPECT_EQ(be32(moov, stts + 16), 14u);
    EXPECT_EQ(be32(moov, stts + 20), 1024u);
    EXPECT_EQ(MovieDuration(14), 934u);

    // The sample description: our vendor, 800 x 600, depth 24, no colour table.
    const qsizetype jpeg = box("moov/trak/mdia/minf/stbl/stsd/jpeg");
    EXPECT_EQ(moov.mid(jpeg + 20, 4), QByteArray(kMovieVendor));
    EXPECT_EQ(be16(moov, jpeg + 32), 800u);
    EXPECT_EQ(be16(moov, jpeg + 34), 600u);
    EXPECT_EQ(be16(moov, jpeg + 82), 24u);
    EXPECT_EQ(be16(moov, jpeg + 84), 0xFFFFu);
    // The sample sizes in order, the one chunk right after the mdat header.
    const qsizetype stsz = box("moov/trak/mdia/minf/stbl/stsz");
    EXPECT_EQ(be32(moov, stsz + 16), 14u);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(be32(moov, stsz + 20 + 4 * i), sizes.at(i));
    // An offset into the finished file, not into this box: the mdat header starts at byte 28 and
    // takes 8, so the first frame lies at 36.
    EXPECT_EQ(be32(moov, box("moov/trak/mdia/minf/stbl/stco") + 16), 36u);
    // The program text keeps 13 bytes whatever it is given.
    const qsizetype swr = boxes.find(QStringLiteral("moov/udta/") + QChar(0xA9) + QStringLiteral("swr"))->second.at;
    EXPECT_EQ(be16(moov, swr + 8), 13u);
    EXPECT_EQ(be16(moov, swr + 10), 0x55C4u);
    EXPECT_EQ(moov.mid(swr + 12, 13), QByteArray("Keenframe1.19"));
    // Shorter and longer texts must not change the size, or the boxes around the text would no
    // longer have their listed sizes.
    EXPECT_EQ(QuickTimeMovieBox(sizes, 800, 600, "Kf").size(), 736);
    EXPECT_EQ(QuickTimeMovieBox(sizes, 800, 600, "Keenframe 1.19 long").size(), 736);
}

TEST_F(VideoExport, WrittenMovieHoldsTheFramesAndPlays) {
    QTemporaryDir dir;
    const QStringList frames = writeFrames(dir.path(), kVideoFrameCount);
    QByteArray payload;
    for (const QString& f : frames) payload += readAll(f);
    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(WriteQuickTimeMovie(movie, frames, kVideoWidth, kVideoHeight, "Keenframe1.19"));

    const QByteArray file = readAll(movie);
    ASSERT_EQ(file.size(), kMovieHeaderBytes + payload.size() + 736);
    // The length is given because the text starts with null bytes. The literal is split after
    // \x14, as the f of ftyp would otherwise be read as another hex digit.
    EXPECT_EQ(file.left(4 + 4 + 4), QByteArray("\0\0\0\x14" "ftypqt  ", 12));
    // The box size includes its own 8-byte header.
    EXPECT_EQ(be32(file, 28), uint32_t(payload.size() + 8));
    EXPECT_EQ(file.mid(32, 4), QByteArray("mdat"));
    EXPECT_EQ(file.mid(kMovieHeaderBytes, payload.size()), payload);  // byte for byte
    // The movie box ends the file: its size stands 736 bytes before the end, its type 4 bytes
    // later.
    EXPECT_EQ(be32(file, file.size() - 736), 736u);
    EXPECT_EQ(file.mid(file.size() - 732, 4), QByteArray("moov"));

    // Fails rather than skips, so a machine without ffprobe cannot pass without the playback
    // check.
    if (kftest::FfprobePath().isEmpty()) FAIL() << "ffprobe (Debian package ffmpeg) is not installed (the set-up installs it)";
    kftest::ExpectPlayableMovie(movie, 14, 800, 600);
}

TEST_F(VideoExport, FailuresLeaveNoMovieAndKeepAnOlderOne) {
    QTemporaryDir dir;
    QStringList frames = writeFrames(dir.path(), 3);
    const QString movie = dir.filePath(QStringLiteral("old.mov"));
    {
        // The inner scope closes the file, and so flushes it, before the writer is called on the
        // same path.
        QFile f(movie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older movie");
    }
    QString error;
    // A missing frame, an empty frame, no frames at all.
    QStringList missing = frames;
    // Put behind a good frame, so that looking at the first file alone would not find the gap.
    missing.insert(1, dir.filePath(QStringLiteral("gone.jpg")));
    EXPECT_FALSE(WriteQuickTimeMovie(movie, missing, 800, 600, "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("gone.jpg")));
    // Opening for writing creates the file; the temporary object closes it at once, leaving 0
    // bytes.
    QFile(dir.filePath(QStringLiteral("empty.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteQuickTimeMovie(movie, {frames.at(0), dir.filePath(QStringLiteral("empty.jpg"))}, 800, 600, "x"));
    EXPECT_FALSE(WriteQuickTimeMovie(movie, {}, 800, 600, "x"));
    // Read after all three failed calls: none may have truncated or replaced the older movie.
    EXPECT_EQ(readAll(movie), QByteArray("older movie"));
    // A folder that does not exist.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/clip.mov"));
    EXPECT_FALSE(WriteQuickTimeMovie(nowhere, frames, 800, 600, "x"));
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    // No stray temporary files were left beside the movie.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("old.mov*")}, QDir::Files), QStringList{"old.mov"});
}
