// A camera RAW development written into rows the caller gives: the very
// picture LibRaw's own development of the file gives (its tone curve, its
// turn upright), top row first or bottom row first, whatever the step
// between the rows, for every turn a file's orientation asks for.
#include <gtest/gtest.h>

#include <libraw/libraw.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <vector>

#include "decoder/raw_develop.h"
#include "dng_fixtures.h"

namespace raw_rows_test {

namespace {

struct SPicture {
    int width = 0, height = 0;
    std::vector<uint16_t> rgb;  // top row first, without gaps
};

// LibRaw's own development of the file in memory with the options, as
// LibRaw hands it out (dcraw_make_mem_image).
SPicture librawsOwn(const QByteArray& file, const kfdec::SRawOptions& o) {
    auto raw = std::make_unique<LibRaw>();
    libraw_output_params_t& p = raw->imgdata.params;
    p.use_camera_wb = 1;
    p.use_auto_wb = 0;
    p.use_camera_matrix = 1;
    p.output_color = int(o.outputColor);
    p.output_bps = 16;
    p.gamm[0] = o.gammaPower;
    p.gamm[1] = o.toeSlope;
    p.no_auto_bright = 1;
    p.user_qual = 3;
    p.half_size = int(o.halfSize);
    SPicture out;
    int rc = raw->open_buffer(const_cast<char*>(file.constData()), size_t(file.size()));
    if (rc == LIBRAW_SUCCESS) rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
    libraw_processed_image_t* image = rc == LIBRAW_SUCCESS ? raw->dcraw_make_mem_image(&rc) : nullptr;
    if (!image) return out;
    out.width = image->width;
    out.height = image->height;
    const auto* samples = reinterpret_cast<const uint16_t*>(image->data);
    out.rgb.assign(samples, samples + size_t(out.width) * size_t(out.height) * 3);
    LibRaw::dcraw_clear_mem(image);
    return out;
}

// The decoder's development into rows `gap` bytes apart beyond the row's
// samples, stored bottom row first or top row first; read back top row
// first. The gaps must keep the filler they were given.
SPicture developedInto(const QByteArray& file, const kfdec::SRawOptions& o, bool bottomFirst, int gap,
                       bool* gapsKept) {
    std::vector<uint8_t> block;
    std::ptrdiff_t pitch = 0;
    kfdec::SDevelopedRaw notes;
    const kfdec::RawRows rows = [&](int width, int height, std::ptrdiff_t* step) {
        pitch = std::ptrdiff_t(width) * 6 + gap;
        block.assign(size_t(pitch) * size_t(height), 0xA5);
        *step = bottomFirst ? -pitch : pitch;
        return block.data() + (bottomFirst ? size_t(pitch) * size_t(height - 1) : 0);
    };
    SPicture out;
    if (!kfdec::DevelopRaw(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), o, rows, &notes))
        return out;
    out.width = notes.width;
    out.height = notes.height;
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    *gapsKept = true;
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = block.data() + size_t(pitch) * size_t(bottomFirst ? out.height - 1 - y : y);
        std::memcpy(out.rgb.data() + size_t(y) * size_t(out.width) * 3, row, size_t(out.width) * 6);
        for (int i = 0; i < gap; ++i) *gapsKept = *gapsKept && row[size_t(out.width) * 6 + size_t(i)] == 0xA5;
    }
    return out;
}

}  // namespace

TEST(RawRows, TheDevelopmentIsLibRawsOwnInEveryRowOrderAndTurn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kfdec::SRawOptions linearWide;
    linearWide.outputColor = kfdec::kRawProPhotoRGB;
    linearWide.gammaPower = 1.0;
    linearWide.toeSlope = 0.0;
    kfdec::SRawOptions half;
    half.halfSize = 1;
    struct SOptions {
        const char* what;
        kfdec::SRawOptions options;
    };
    const SOptions developments[] = {{"sRGB", kfdec::SRawOptions()}, {"linear ProPhoto", linearWide}, {"half size", half}};
    // A scene with no symmetry, on a picture wider than high: any turn or
    // mirror shows.
    kfdngtest::SDngSpec spec;
    spec.width = 66;
    spec.height = 44;
    spec.scene = [](int x, int y) {
        return std::array<double, 3>{0.1 + 0.8 * x / 66.0, 0.1 + 0.8 * y / 44.0, (x + 2 * y) % 7 < 3 ? 0.2 : 0.7};
    };
    // Row layouts: bottom row first (as FreeImage stores them) and top row
    // first, with and without bytes between the rows.
    const struct {
        bool bottomFirst;
        int gap;
    } layouts[] = {{true, 0}, {true, 2}, {false, 0}, {false, 10}};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        spec.orientation = orientation;
        const QString path = dir.filePath(QStringLiteral("o%1.dng").arg(orientation));
        ASSERT_TRUE(kfdngtest::WriteDng(path, spec));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        // Every turn in the default development, two of them in the others.
        for (const SOptions& d : developments) {
            if (&d != &developments[0] && orientation != 1 && orientation != 6) continue;
            const SPicture expected = librawsOwn(file, d.options);
            ASSERT_GT(expected.width, 0);
            EXPECT_EQ(expected.width > expected.height, orientation <= 4) << "the turn is LibRaw's";
            for (const auto& layout : layouts) {
                SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", " << d.what << ", "
                                                << (layout.bottomFirst ? "bottom row first" : "top row first")
                                                << ", gap " << layout.gap);
                bool gapsKept = false;
                const SPicture got = developedInto(file, d.options, layout.bottomFirst, layout.gap, &gapsKept);
                EXPECT_EQ(got.width, expected.width);
                EXPECT_EQ(got.height, expected.height);
                EXPECT_TRUE(got.rgb == expected.rgb);
                EXPECT_TRUE(gapsKept);
            }
        }
    }
}

TEST(RawRows, NoRowsNoDevelopment) {
    // Rows that cannot be given (no memory): nothing is written, the
    // development says why.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kfdngtest::SDngSpec spec;
    spec.scene = [](int, int) { return std::array<double, 3>{0.3, 0.4, 0.5}; };
    const QString path = dir.filePath(QStringLiteral("a.dng"));
    ASSERT_TRUE(kfdngtest::WriteDng(path, spec));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    kfdec::SDevelopedRaw notes;
    const kfdec::RawRows none = [](int, int, std::ptrdiff_t*) -> uint8_t* { return nullptr; };
    EXPECT_FALSE(kfdec::DevelopRaw(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()),
                                   kfdec::SRawOptions(), none, &notes));
    EXPECT_FALSE(notes.developed);
    EXPECT_EQ(notes.failure, "no memory for the developed picture");
    EXPECT_EQ(notes.make, "Canon");
}

}  // namespace raw_rows_test
