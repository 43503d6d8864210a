// Undo levels on disk: the preview canvas and its thumbnail, the raw
// thumbnail file, the date file, the pruning rule and the renumbering of
// the level folders, also when a folder cannot be moved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <unistd.h>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "files/ini_file.h"
#include "files/undo/undo_levels.h"

using namespace kf::files;

namespace {

std::vector<uint16_t> flatImage(int w, int h, uint16_t r, uint16_t g, uint16_t b) {
    std::vector<uint16_t> v(size_t(w) * h * 3);
    for (size_t i = 0; i < v.size(); i += 3) {
        v[i] = r;
        v[i + 1] = g;
        v[i + 2] = b;
    }
    return v;
}

const uint16_t* pixel(const SRgb16Picture& p, int x, int y) { return p.pixels.data() + (size_t(y) * p.width + x) * 3; }

bool isColour(const SRgb16Picture& p, int x, int y, uint16_t r, uint16_t g, uint16_t b) {
    const uint16_t* q = pixel(p, x, y);
    return q[0] == r && q[1] == g && q[2] == b;
}

void writeUndoFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readUndoFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder that cannot be deleted or renamed while the object lives.
class LockedUndoFolder {
public:
    explicit LockedUndoFolder(const QString& path) : m_path(path) {
        if (geteuid() == 0) m_locked = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~LockedUndoFolder() {
        if (m_locked) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    }
    bool locked() const { return m_locked; }

private:
    QString m_path;
    bool m_locked = false;
};

class UndoLevelsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        user = m_root.path() + "/Keenframe standard/";
        QDir().mkpath(user);
    }
    // Level n with a marker file naming its original number.
    void makeLevel(int n) { writeUndoFile(user + QStringLiteral("temp%1/marker").arg(n), QByteArray::number(n)); }
    QString markerOf(int n) const { return QString::fromLatin1(readUndoFile(user + QStringLiteral("temp%1/marker").arg(n))); }

    QTemporaryDir m_root;
    QString user;
};

}  // namespace

TEST_F(UndoLevelsTest, CanvasOfALargeResultOnAFullHdScreen) {
    int w = 0, h = 0;
    UndoCanvasSize(1920, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    const auto image = flatImage(6000, 4000, 40000, 30000, 20000);
    const SRgb16Picture canvas = BuildUndoCanvas(image.data(), 6000, 4000, w, h, 0x102030);
    ASSERT_EQ(canvas.width, 640);
    ASSERT_EQ(canvas.height, 480);
    int sw = 0, sh = 0;
    ASSERT_TRUE(UndoScaledSize(6000, 4000, 640, 480, &sw, &sh));
    EXPECT_EQ(sw, 640);
    EXPECT_EQ(sh, 427);
    // Background bands above row 26 and below row 26 + 427.
    for (int x : {0, 320, 639}) {
        EXPECT_TRUE(isColour(canvas, x, 25, 0x1000, 0x2000, 0x3000)) << x;
        EXPECT_TRUE(isColour(canvas, x, 26, 40000, 30000, 20000)) << x;
        EXPECT_TRUE(isColour(canvas, x, 452, 40000, 30000, 20000)) << x;
        EXPECT_TRUE(isColour(canvas, x, 453, 0x1000, 0x2000, 0x3000)) << x;
    }
}

TEST_F(UndoLevelsTest, ScaledSizesAndEmptyInput) {
    struct Case {
        int iw, ih, cw, ch, sw, sh;
        bool ok;
    } cases[] = {
        {6000, 4000, 640, 480, 640, 427, true},
        {800, 400, 640, 480, 640, 320, true},   // wider than the canvas: shrunk
        {400, 200, 640, 480, 400, 200, true},   // smaller: never enlarged
        {640, 480, 640, 480, 640, 480, true},
        {1, 100000, 640, 480, 0, 480, false},   // shrinks to nothing wide
        {0, 400, 640, 480, 0, 0, false},        // an empty image would never fit
        {400, 0, 640, 480, 0, 0, false},
        {400, 300, 0, 0, 0, 0, false},          // no screen: no canvas
    };
    for (const Case& c : cases) {
        int sw = -1, sh = -1;
        EXPECT_EQ(UndoScaledSize(c.iw, c.ih, c.cw, c.ch, &sw, &sh), c.ok) << c.iw << "x" << c.ih;
        if (c.ok) {
            EXPECT_EQ(sw, c.sw) << c.iw << "x" << c.ih;
            EXPECT_EQ(sh, c.sh) << c.iw << "x" << c.ih;
        }
    }
    const auto small = flatImage(400, 200, 1, 2, 3);
    const SRgb16Picture canvas = BuildUndoCanvas(small.data(), 400, 200, 640, 480, 0x000000);
    ASSERT_FALSE(canvas.IsEmpty());
    EXPECT_TRUE(isColour(canvas, 120, 140, 1, 2, 3));
    EXPECT_TRUE(isColour(canvas, 519, 339, 1, 2, 3));
    EXPECT_TRUE(isColour(canvas, 119, 140, 0, 0, 0));
    EXPECT_TRUE(isColour(canvas, 120, 139, 0, 0, 0));
    EXPECT_TRUE(isColour(canvas, 520, 339, 0, 0, 0));
    EXPECT_TRUE(BuildUndoCanvas(nullptr, 400, 200, 640, 480, 0).IsEmpty());
    EXPECT_TRUE(BuildUndoCanvas(small.data(), 0, 0, 640, 480, 0).IsEmpty());
    EXPECT_TRUE(BuildUndoThumbnail(SRgb16Picture()).IsEmpty());
}

TEST_F(UndoLevelsTest, ThumbnailFileIsRawLittleEndianAndMatchesTheGolden) {
    // A gradient exactly the canvas size; its thumbnail is kept as a golden
    // file (written once by KF_WRITE_GOLDEN=1).
    SRgb16Picture image;
    image.width = 640;
    image.height = 480;
    image.pixels.resize(640 * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint16_t* p = image.pixels.data() + (size_t(y) * 640 + x) * 3;
            p[0] = uint16_t(x * 100);
            p[1] = uint16_t(y * 130);
            p[2] = uint16_t((x + y) * 50);
        }
    const SRgb16Picture canvas = BuildUndoCanvas(image.pixels.data(), 640, 480, 640, 480, 0);
    EXPECT_EQ(canvas.pixels, image.pixels);  // the same size is copied
    const SRgb16Picture thumb = BuildUndoThumbnail(canvas);
    ASSERT_EQ(thumb.width, 160);
    ASSERT_EQ(thumb.height, 120);
    // A thumbnail pixel sits near the gradient at its block.
    for (int ty : {0, 60, 119})
        for (int tx : {0, 80, 159}) {
            const uint16_t* q = pixel(thumb, tx, ty);
            EXPECT_NEAR(q[0], (tx * 4 + 1.5) * 100, 300) << tx << "," << ty;
            EXPECT_NEAR(q[1], (ty * 4 + 1.5) * 130, 390) << tx << "," << ty;
        }
    const QString golden = QString::fromUtf8(kftest::dataDir()) + QStringLiteral("/undo_gradient.dat");
    if (qEnvironmentVariableIntValue("KF_WRITE_GOLDEN") == 1) WriteUndoThumbnail(golden, thumb);
    SRgb16Picture expected;
    ASSERT_TRUE(ReadUndoThumbnail(golden, &expected)) << golden.toStdString();
    EXPECT_EQ(thumb.pixels, expected.pixels);

    const QString path = user + "undo.dat";
    ASSERT_TRUE(WriteUndoThumbnail(path, thumb));
    const QByteArray bytes = readUndoFile(path);
    ASSERT_EQ(bytes.size(), 115200);
    // Pixel (1, 0), red sample: low byte first.
    const uint16_t red = pixel(thumb, 1, 0)[0];
    EXPECT_EQ(uint8_t(bytes[6]), red & 0xFF);
    EXPECT_EQ(uint8_t(bytes[7]), red >> 8);
    SRgb16Picture back;
    ASSERT_TRUE(ReadUndoThumbnail(path, &back));
    EXPECT_EQ(back.pixels, thumb.pixels);

    // A file of another size is no thumbnail; a thumbnail of another size
    // is not written.
    writeUndoFile(user + "short.dat", QByteArray(115199, 'x'));
    EXPECT_FALSE(ReadUndoThumbnail(user + "short.dat", &back));
    EXPECT_FALSE(ReadUndoThumbnail(user + "missing.dat", &back));
    SRgb16Picture wrong = thumb;
    wrong.width = 150;
    EXPECT_FALSE(WriteUndoThumbnail(user + "wrong.dat", wrong));
    EXPECT_FALSE(QFileInfo::exists(user + "wrong.dat"));
}

TEST_F(UndoLevelsTest, DateFileIsWrittenWholeAndKeepsCommas) {
    const QString level = user + "temp0/";
    QDir().mkpath(level);
    ASSERT_TRUE(WriteUndoDateTime(level, QStringLiteral("Monday, 14 December 2026 - 06:30:00")));
    EXPECT_EQ(ReadUndoDateTime(level), QStringLiteral("Monday, 14 December 2026 - 06:30:00"));
    ASSERT_TRUE(WriteUndoDateTime(level, QStringLiteral("14.12.26 - 06:31:00")));
    EXPECT_EQ(ReadUndoDateTime(level), QStringLiteral("14.12.26 - 06:31:00"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(level).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("datetime.ini")});

    // Other keys of a shared settings file survive an update.
    const QString shared = user + "lastsaveformat.ini";
    writeUndoFile(shared, "[General]\nlastDialogPath=/home/fotos\nlastSavedFormat=1\n");
    ASSERT_TRUE(WriteIniValuesAtomically(shared, {{QStringLiteral("lastSavedFormat"), 5}}));
    const QSettings ini(shared, QSettings::IniFormat);
    EXPECT_EQ(ini.value("lastSavedFormat").toInt(), 5);
    EXPECT_EQ(ini.value("lastDialogPath").toString(), QStringLiteral("/home/fotos"));
    // A missing folder is made; a file in the way of the folder fails.
    EXPECT_TRUE(WriteIniValuesAtomically(user + "neu/x.ini", {{QStringLiteral("a"), 1}}));
    EXPECT_FALSE(WriteIniValuesAtomically(shared + "/x.ini", {{QStringLiteral("a"), 1}}));
}

TEST(UndoPruning, PointsToRemove) {
    struct Case {
        int highest;
        double usage, freeGB;
        int maxCount;
        double reserve;
        int expected;
    } cases[] = {
        {6, 1.0, 100.0, 5, 0.0, 2},     // seven points, five allowed
        {5, 3.0, 4.0, 50, 10.0, 12},    // (10 - 4) / (3 / 6)
        {6, 1.0, 1.0, 5, 3.0, 14},      // both limits: the larger count
        {4, 1.0, 100.0, 5, 0.0, -1},    // within the limits
        {0, 1.0, 1.0, 0, 10.0, -1},     // one point is never removed
        {6, 1.0, -1.0, 5, 0.0, -1},     // free space unknown
        {6, -1.0, 100.0, 5, 0.0, -1},   // no usage
        {6, 1.0, 0.0, 5, 0.0, -1},      // a full disk reads as unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(UndoPointsToRemove(c.highest, c.usage, c.freeGB, c.maxCount, c.reserve), c.expected)
            << c.highest << " " << c.usage << " " << c.freeGB;
}

TEST_F(UndoLevelsTest, RemovingRenumbersTheLaterLevels) {
    for (int i = 0; i < 3; ++i) makeLevel(i);
    QString failed;
    ASSERT_TRUE(RemoveUndoLevel(user, 1, 2, &failed));
    EXPECT_EQ(CountUndoLevelsOnDisk(user), 2);
    EXPECT_EQ(markerOf(0), "0");
    EXPECT_EQ(markerOf(1), "2");

    for (int i = 0; i < 7; ++i) makeLevel(i);
    ASSERT_TRUE(RemoveOldestUndoLevels(user, 2, 6, &failed));
    EXPECT_EQ(CountUndoLevelsOnDisk(user), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(markerOf(i), QString::number(i + 2));

    // Sizes and usage: every file counts, minus one byte.
    const std::vector<qint64> sizes = UndoLevelSizes(user, 4);
    ASSERT_EQ(sizes.size(), 5u);
    EXPECT_EQ(sizes[0], 1);
    EXPECT_DOUBLE_EQ(UndoDiskUsageGB(user, 4), 4.0 / 1073741824.0);
    EXPECT_LT(UndoDiskUsageGB(user, -1), 0.0);
}

TEST_F(UndoLevelsTest, ABlockedFolderStopsTheRenumbering) {
    for (int i = 0; i < 4; ++i) makeLevel(i);
    LockedUndoFolder lock(user + "temp2");
    if (!lock.locked()) GTEST_SKIP() << "folders cannot be locked here";
    QString failed;
    EXPECT_FALSE(RemoveUndoLevel(user, 0, 3, &failed));
    EXPECT_EQ(failed, user + "temp2");
    // temp1 moved down, temp2 stayed: the dense levels on disk are one.
    EXPECT_EQ(markerOf(0), "1");
    EXPECT_EQ(CountUndoLevelsOnDisk(user), 1);
    EXPECT_TRUE(QFileInfo(user + "temp3").isDir());  // not moved past the failure
}

TEST_F(UndoLevelsTest, LevelCompleteness) {
    EXPECT_FALSE(IsUndoLevelComplete(user, 0));
    writeUndoFile(UndoProjectPath(user, 0), "[General]\n");
    EXPECT_EQ(UndoProjectPath(user, 0), user + "temp0/undo.keenframeProject");
    EXPECT_FALSE(IsUndoLevelComplete(user, 0));
    QDir().mkpath(user + "temp0/undo.keenframedata");
    EXPECT_TRUE(IsUndoLevelComplete(user, 0));
    EXPECT_FALSE(IsUndoLevelComplete(user, -1));
}
