/*
 * Pins the exact results of the helper functions and small value types, mostly at their edges:
 * halves, swapped bounds, empty input and values out of range. Tables of inputs and expected
 * results cover the pure functions, with the input printed on failure. The file tests work in a
 * temporary folder of their own, and the buffer tests also compare the log lines written to
 * standard output. Text widths depend on the installed font, so those checks are looser than the
 * rest.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <climits>
#include <cstring>

#include "gui/helper.h"
#include "gui_support.h"

using namespace Helper;

TEST(HelperNumbers, RoundingAndInterpolation) {
    struct {
        float x;
        // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
        int expected;
    } rounds[] = {{2.5f, 3}, {-2.5f, -3}, {-0.4f, 0}, {0.49f, 0}, {-1.5f, -2}};
    for (const auto& c : rounds) EXPECT_EQ(Round(c.x), c.expected) << c.x;

    EXPECT_EQ(Interpolate(10, 0, 0.25f), 8);   // 7.5 away from zero
    EXPECT_EQ(Interpolate(0, 10, 1.7f), 10);   // clamped
    EXPECT_EQ(Interpolate(10, 0, -1.0f), 10);  // bounds in either order
    // The factor is limited to 1, so the result stops at 65535 instead of running past 16 bits.
    EXPECT_EQ(InterpolateU16(uint16_t(0), uint16_t(65535), 2.0f), 65535);

    // Rises to the second value at t = 0.5 and falls back by t = 1: 0.25 and 0.75 both give 50.
    // Beyond the ends t is clamped, not repeated, so 3.0 counts as 1.0 and gives 0.
    struct {
        float t;
        int expected;
    } pingPong[] = {{0.25f, 50}, {0.5f, 100}, {0.75f, 50}, {1.0f, 0}, {3.0f, 0}, {-1.0f, 0}};
    for (const auto& c : pingPong) EXPECT_EQ(InterpolatePingPong(0, 100, c.t), c.expected) << c.t;
    const QColor mid = InterpolateColor(QColor(0, 0, 0, 0), QColor(200, 100, 50, 255), 0.5f);
    // Colours follow the same up-and-down course: factor 0.5 gives the full second colour, not the
    // average (100, 50, 25).
    EXPECT_EQ(mid, QColor(200, 100, 50, 255));

    // 1.25 times 10 is 12.5, which rounds away from zero to 13 and gives 1.3.
    EXPECT_FLOAT_EQ(RoundToDecimals(1.25f, 1), 1.3f);
    EXPECT_FLOAT_EQ(RoundToDecimals(1.23456789f, 9), 1.23456789f);
    EXPECT_FLOAT_EQ(RoundToDecimals(-2.5f, 0), -3.0f);
    // The true logarithm would be about -7.3, yet 0 is expected. Base 1 also gives 0, where ln 8 /
    // ln 1 would divide by zero.
    EXPECT_EQ(LogBase(1.1f, 0.5f), 0.0f);
    EXPECT_EQ(LogBase(1.0f, 8.0f), 0.0f);
    EXPECT_FLOAT_EQ(LogBase(2.0f, 8.0f), 3.0f);
}

TEST(HelperNumbers, PhaseAndWrapping) {
    struct {
        // 500 of 2000 is 0.25, and the offset 0.5 makes it 0.75. A value past the period does not
        // wrap at offset 0: 3000 gives 1, not 0.5. Zero or negative values and a zero period give
        // 0.
        float value, period, offset, expected;
    } phases[] = {{3000, 2000, 0, 1.0f}, {3000, 2000, 0.5f, 0.0f}, {500, 2000, 0.5f, 0.75f},
                  {0, 2000, 0.5f, 0.0f}, {-5, 2000, 0, 0.0f},       {500, 0, 0, 0.0f}};
    for (const auto& c : phases) EXPECT_FLOAT_EQ(NormalizedPhase(c.value, c.period, c.offset), c.expected) << c.value;

    struct {
        // Both bounds belong to the range, so 0 to 9 has ten values: 23 becomes 3, and -11 becomes
        // -11 + 20 = 9. Swapped bounds mean the same range.
        int v, lo, hi, expected;
    } wraps[] = {{-1, 0, 9, 9}, {23, 0, 9, 3}, {5, 9, 0, 5}, {-11, 0, 9, 9}, {4, 0, 3, 0}, {-1, 0, 3, 3}, {7, 0, 9, 7}};
    for (const auto& c : wraps) EXPECT_EQ(WrapIntoRange(c.v, c.lo, c.hi), c.expected) << c.v << " " << c.lo << " " << c.hi;

    EXPECT_FALSE(IsValidIndex(0, 0));
    EXPECT_FALSE(IsValidIndex(-1, 5));
    EXPECT_TRUE(IsValidIndex(4, 5));
    // The tolerance lies between about one and two millionths.
    EXPECT_TRUE(IsEqualF(1.0f, 1.0f + 1.0e-6f));
    EXPECT_FALSE(IsEqualF(1.0f, 1.0f + 2.0e-6f));
}

TEST(HelperGeometry, FittingAndClamping) {
    // The width limits the first case: 400 / 16 * 9 = 225. The height limits the second: 100 * 2 =
    // 200.
    EXPECT_EQ(FitToAspect(QSize(400, 400), QSize(16, 9)), QSize(400, 225));
    EXPECT_EQ(FitToAspect(QSize(400, 100), QSize(2, 1)), QSize(200, 100));
    EXPECT_EQ(FitToAspect(QSize(0, 100), QSize(2, 1)), QSize(0, 100));  // unchanged
    // True rounds halves away from zero, false cuts the fraction off towards zero.
    EXPECT_EQ(ToPoint(QPointF(-1.5, 2.5), true), QPoint(-2, 3));
    EXPECT_EQ(ToPoint(QPointF(-1.5, 2.5), false), QPoint(-1, 2));
    // The corners come in swapped order here, and each coordinate is still limited to 0 to 10.
    EXPECT_EQ(ClampPoint(QPoint(50, -5), QPoint(10, 10), QPoint(0, 0)), QPoint(10, 0));
    QRect r(QPoint(-10, 5), QPoint(300, 90));
    ClampRectToRect(r, QRect(0, 0, 100, 50));
    // QRect's corner points are inclusive, so a rectangle 100 wide and 50 high from the origin
    // ends at (99, 49).
    EXPECT_EQ(r, QRect(QPoint(0, 5), QPoint(99, 49)));
    EXPECT_TRUE(IsRectLargerThan(QRect(0, 0, 1, 1), QPoint(0, 0)));
    EXPECT_FALSE(IsRectLargerThan(QRect(0, 0, 0, 0), QPoint(0, 0)));
}

TEST(HelperText, EllipsisAndMemorySize) {
    // The limit counts the kept characters, not the ellipsis: 5 leaves two in front and three
    // behind, eight in all. A limit of 1 gives an empty string.
    EXPECT_EQ(ElideMiddle(QStringLiteral("abcdefgh"), QStringLiteral("..."), 5), QStringLiteral("ab...fgh"));
    EXPECT_EQ(ElideMiddle(QStringLiteral("abc"), QStringLiteral("..."), 5), QStringLiteral("abc"));
    EXPECT_EQ(ElideMiddle(QStringLiteral("abcdefgh"), QStringLiteral("..."), 1), QString());

    const QFont font;
    const QString text = QStringLiteral("a rather long file name of a photograph.tif");
    EXPECT_EQ(ElideToWidth(text, QStringLiteral("..."), font, 4000), text);
    // With no room even for the ellipsis the result is empty.
    EXPECT_EQ(ElideToWidth(text, QStringLiteral("..."), font, 1), QString());
    const QString cut = ElideToWidth(text, QStringLiteral("..."), font, 160);
    EXPECT_TRUE(cut.contains(QStringLiteral("..."))) << cut.toStdString();
    // How many letters fit in 160 px depends on the font, so two possible beginnings are accepted.
    EXPECT_TRUE(cut.startsWith(QStringLiteral("a rather")) || cut.startsWith(QStringLiteral("a ra")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral(".tif")));

    struct {
        uint64_t bytes;
        // Units are powers of 1024, but GB starts at 1000 MB: 1048576000 bytes are exactly 1000 MB
        // and read "1 GB" (0.98 rounded), while 999 MB stays in MB. A zero decimal is not written.
        const char* text;
    } sizes[] = {{0, "0 MB"},
                 {536870912ull, "512 MB"},
                 {1610612736ull, "1.5 GB"},
                 {1048576000ull, "1 GB"},
                 {1047527424ull, "999 MB"},
                 {1572864ull, "1.5 MB"}};
    for (const auto& c : sizes) EXPECT_EQ(FormatMemorySize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(HelperFiles, CopyRecursiveAndAppData) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.filePath(QStringLiteral("plugin"));
    // The dotted folder one level down checks that hidden entries are copied as well.
    QDir().mkpath(src + QStringLiteral("/sub/.hidden"));
    // ASSERT_TRUE returns only from the lambda, so a failed write marks the test as failed but
    // does not stop it.
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(src + QStringLiteral("/a.txt"), "new");
    write(src + QStringLiteral("/sub/.hidden/b.txt"), "hidden");
    const QString dst = dir.filePath(QStringLiteral("copy"));
    EXPECT_TRUE(CopyRecursive(src, dst, false));
    EXPECT_TRUE(QFile::exists(dst + QStringLiteral("/sub/.hidden/b.txt")));

    // An existing file stays untouched without overwrite and is replaced with it.
    write(dst + QStringLiteral("/a.txt"), "old");
    // Leaving an existing file alone still counts as success.
    EXPECT_TRUE(CopyRecursive(src + QStringLiteral("/a.txt"), dst + QStringLiteral("/a.txt"), false));
    QFile kept(dst + QStringLiteral("/a.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // Must be closed here, because a QFile that is already open cannot be opened again to read the
    // new content.
    kept.close();
    EXPECT_TRUE(CopyRecursive(src + QStringLiteral("/a.txt"), dst + QStringLiteral("/a.txt"), true));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("new"));

    // A folder whose target parent is missing fails at the folder creation.
    EXPECT_FALSE(CopyRecursive(src, dir.filePath(QStringLiteral("missing/parent/copy")), false));

    // The application-data folder follows the XDG configuration folder.
    EXPECT_EQ(GetAppDataPath(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
}

TEST(HelperImages, CheckerboardCellsAndConversion) {
    QImage image(100, 50, QImage::Format_RGB32);
    // The 24 is a number of cells, not a size in pixels.
    ASSERT_TRUE(FillCheckerboard(image, 24, QColor(0x58, 0x58, 0x58), QColor(0xA8, 0xA8, 0xA8)));
    const QRgb base = qRgb(0x58, 0x58, 0x58), cell = qRgb(0xA8, 0xA8, 0xA8);
    // 100 / 24 is below 16, so cells are 16 pixels: (0,0) base, (16,0) cell, (16,16) base.
    EXPECT_EQ(image.pixel(0, 0), base);
    EXPECT_EQ(image.pixel(15, 15), base);
    EXPECT_EQ(image.pixel(16, 0), cell);
    EXPECT_EQ(image.pixel(31, 15), cell);
    EXPECT_EQ(image.pixel(32, 0), base);
    EXPECT_EQ(image.pixel(0, 16), cell);
    EXPECT_EQ(image.pixel(16, 16), base);
    EXPECT_EQ(image.pixel(96, 48), cell);  // row 3 (odd), column 6

    QImage none;
    EXPECT_FALSE(FillCheckerboard(none, 24, Qt::black, Qt::white));
    EXPECT_FALSE(FillCheckerboard(image, 0, Qt::black, Qt::white));
    // A default-constructed QColor is invalid, which is refused just like the null image and the
    // zero cell count above.
    EXPECT_FALSE(FillCheckerboard(image, 4, QColor(), Qt::white));

    CRGB48Buffer buffer(QSize(40, 20));
    kftest::StdoutCapture out;
    EXPECT_TRUE(buffer.SetCheckerboard());
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CRGB48Buffer::SetCheckerboard()")));
    // Each 8-bit value is widened by repeating its byte: 0x58 becomes 0x5858. A pixel takes three
    // 16-bit values, so green of pixel 16 is at 16 * 3 + 1 = 49.
    EXPECT_EQ(buffer.Data()[0], 0x5858);
    EXPECT_EQ(buffer.Data()[16 * 3 + 1], 0xA8A8);  // pixel (16, 0), green
}

TEST(HelperRecords, ClampedValuesAndBufferViews) {
    SClampedValue v;
    v.Init(1.5f);
    // A new value has an upper limit of 1, so 1.5 is cut to 1.
    EXPECT_EQ(v.value, 1.0f);
    v.min = 1;
    v.max = 0;
    // Limits in the wrong order still span 0 to 1: 2 becomes 1 and -1 becomes 0.
    EXPECT_EQ(v.Set(2.0f), 1.0f);
    EXPECT_EQ(v.Set(-1.0f), 0.0f);

    SClampedRectF f;
    EXPECT_EQ(f.x2.Set(5.0f), 0.0f);  // default ranges are [0, 0]
    // Opens the ranges to 0 to 1. Without this call first, Set would press every coordinate to 0.
    f.Reset();
    f.Set(0.2f, -1.0f, 2.0f, 0.5f);
    EXPECT_EQ(f.y1.value, 0.0f);
    EXPECT_EQ(f.x2.value, 1.0f);

    CClampedRect r;  // the same record as SClampedRectI
    // The third number is the upper limit, which is why the 120 below ends at 100.
    r.x1 = {0, 0, 100};
    r.y1 = {0, 0, 50};
    r.x2 = {0, 0, 100};
    r.y2 = {0, 0, 50};
    r.Set(-5, 10, 120, 40);
    EXPECT_EQ(r.GetRect(), QRect(QPoint(0, 10), QPoint(100, 40)));
    static_assert(std::is_same_v<CClampedRect, SClampedRectI>);
    static_assert(std::is_same_v<CClampedPoint, SClampedPointI>);

    uint16_t pixels[12] = {};
    SImageBufferRef a, b(pixels, QSize(2, 2));
    EXPECT_FALSE(a.IsValid());
    EXPECT_TRUE(b.IsValid());
    SImageBufferRef c(pixels, QSize(2, 2));
    EXPECT_TRUE(b.IsEqual(c));
    uint16_t other[12] = {};
    EXPECT_FALSE(b.IsEqual(SImageBufferRef(other, QSize(2, 2))));  // the pointer, not the pixels
    b.Clear();
    EXPECT_EQ(b.data, nullptr);
    // Clear leaves -1 as the size while SetNull leaves 0, so a test for an empty view should not
    // compare with just one of them.
    EXPECT_EQ(b.width, -1);
    EXPECT_EQ(b.height, -1);
    b.SetNull();
    EXPECT_EQ(b.width, 0);
}

TEST(GrowingBuffer, GrowsOnlyAndLogs) {
    CGrowingBuffer<unsigned int> buffer;
    {
        kftest::StdoutCapture out;
        EXPECT_TRUE(buffer.Create(100));
        EXPECT_EQ(out.Text(), QStringLiteral("CGrowingBuffer::Create-> 100\n"));
    }
    ASSERT_NE(buffer.m_pData, nullptr);
    // New memory comes zeroed.
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(buffer.m_pData[i], 0u);
    buffer.m_pData[7] = 42;
    // False means that nothing had to be allocated, not that the call failed: content and capacity
    // stay as they were.
    EXPECT_FALSE(buffer.Create(50));
    EXPECT_EQ(buffer.m_pData[7], 42u);
    EXPECT_EQ(buffer.m_nCapacity, 100u);
    {
        kftest::StdoutCapture out;
        EXPECT_TRUE(buffer.Create(200));
        // Growing frees the old block before making the new one and copies nothing, so the 42
        // written above is lost, as the check after this block shows.
        EXPECT_EQ(out.Text(), QStringLiteral("CGrowingBuffer::Destroy-> 100\nCGrowingBuffer::Create-> 200\n"));
    }
    EXPECT_EQ(buffer.m_pData[7], 0u);

    CGrowingBuffer<unsigned short> empty;
    // Even size 0 counts as a creation the first time. Only the second call finds the buffer
    // already large enough.
    EXPECT_TRUE(empty.Create(0));
    EXPECT_FALSE(empty.Create(0));

    // Declared before the inner block so that it is still capturing when the buffer's destructor
    // runs. A buffer that was never created logs nothing.
    kftest::StdoutCapture out;
    { CGrowingBuffer<unsigned short> never; }
    EXPECT_TRUE(out.Text().isEmpty());
}
