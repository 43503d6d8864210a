// The widget-free parts of batch processing: which files a scan offers and
// in which order, series titles, output names that never overwrite, the
// resort masks and the remaining-time line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "batch/batch_logic.h"

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

QStringList names(const QStringList& paths) {
    QStringList out;
    for (const QString& p : paths) out << QFileInfo(p).fileName();
    return out;
}

class ScanFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* n : {"a.jpg", "B.JPG", "c.jpg", "notes.txt", "sub/d.tif", "e.tif32"})
            touch(dir.filePath(QString::fromLatin1(n)));
    }
    QTemporaryDir dir;
};

TEST_F(ScanFolder, ListsDescendingIgnoringCaseSoTheListReadsAscendingFromTheTop) {
    const QStringList all = kfbatch::ListFolderFiles(dir.path(), false);
    EXPECT_EQ(names(kfbatch::FilterFiles(all, kfbatch::eGroupJpeg, QString())),
              (QStringList{"c.jpg", "B.JPG", "a.jpg"}));
}

TEST_F(ScanFolder, FileTypeGroupsAcceptTheirEndingsInAnyCaseAndNeverText) {
    const QStringList flat = kfbatch::ListFolderFiles(dir.path(), false);
    const QStringList deep = kfbatch::ListFolderFiles(dir.path(), true);
    struct Case {
        int bits;
        bool recursive;
        QStringList expected;
    } cases[] = {
        {kfbatch::eGroupAll, false, {"e.tif32", "c.jpg", "B.JPG", "a.jpg"}},
        {kfbatch::eGroupJpeg, false, {"c.jpg", "B.JPG", "a.jpg"}},
        {kfbatch::eGroupTif, false, {"e.tif32"}},
        {kfbatch::eGroupTif, true, {"d.tif", "e.tif32"}},
        {kfbatch::eGroupPng, false, {}},
        {kfbatch::eGroupAll, true, {"d.tif", "e.tif32", "c.jpg", "B.JPG", "a.jpg"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(kfbatch::FilterFiles(c.recursive ? deep : flat, c.bits, QString())), c.expected)
            << c.bits << " recursive " << c.recursive;
    EXPECT_FALSE(names(deep).filter(QStringLiteral("notes")).isEmpty());
    EXPECT_TRUE(names(kfbatch::FilterFiles(deep, kfbatch::eGroupAll, QString())).filter(QStringLiteral("notes")).isEmpty());
}

TEST_F(ScanFolder, TheTextFilterLooksAtTheLastPathPartOnly) {
    const QStringList deep = kfbatch::ListFolderFiles(dir.path(), true);
    // "sub" names the folder of d.tif, not the file: nothing is kept.
    EXPECT_TRUE(kfbatch::FilterFiles(deep, kfbatch::eGroupAll, QStringLiteral("sub")).isEmpty());
    EXPECT_EQ(names(kfbatch::FilterFiles(deep, kfbatch::eGroupAll, QStringLiteral("D"))), (QStringList{"d.tif"}));
    EXPECT_EQ(names(kfbatch::FilterFiles(deep, kfbatch::eGroupAll, QStringLiteral("/b"))), (QStringList{"B.JPG"}));
}

TEST_F(ScanFolder, ACancelledListingStopsEarly) {
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(kfbatch::ListFolderFiles(dir.path(), true, &cancel).isEmpty());
}

TEST(SeriesTitle, JoinsBaseAndEnding) {
    EXPECT_EQ(kfbatch::SeriesTitle(QStringLiteral("IMG_0001.CR2")), QStringLiteral("IMG_0001_CR2"));
    EXPECT_EQ(kfbatch::SeriesTitle(QStringLiteral("scan")), QStringLiteral("scan_scan"));
    EXPECT_EQ(kfbatch::SeriesTitle(QStringLiteral("a.b.jpg")), QStringLiteral("a.b_jpg"));
}

TEST(OutputNames, ANameInUseGetsTheFirstFreeNumber) {
    QTemporaryDir dir;
    const QString d = dir.path();
    struct Case {
        const char* extension;
        const char* existing;  // the file the writer would write, present already
        const char* first;     // name returned with it present
    } cases[] = {
        {".jpg", "a_jpg.jpg", "a_jpg_0.jpg"},
        {".exr", "a_jpg.exr", "a_jpg_0.exr"},
        // ".tif32" is written as ".tif": that is the name that must be free.
        {".tif32", "a_jpg.tif", "a_jpg_0.tif32"},
    };
    for (const Case& c : cases) {
        const QString ext = QString::fromLatin1(c.extension);
        EXPECT_EQ(kfbatch::FreeOutputPath(d, QStringLiteral("a_jpg"), ext), d + QStringLiteral("/a_jpg") + ext);
        touch(d + QLatin1Char('/') + QLatin1String(c.existing));
        EXPECT_EQ(kfbatch::FreeOutputPath(d, QStringLiteral("a_jpg"), ext), d + QLatin1Char('/') + QLatin1String(c.first));
    }
    // Titles are names, never formats: "%1", "%2" and "%%" stay as they are.
    for (const char* title : {"a%1b_tif", "%2%3_%1", "x%%_jpg", "%L1_png"}) {
        const QString t = QString::fromLatin1(title);
        touch(d + QLatin1Char('/') + t + QStringLiteral(".tif"));
        EXPECT_EQ(kfbatch::FreeOutputPath(d, t, QStringLiteral(".tif")), d + QLatin1Char('/') + t + QStringLiteral("_0.tif"))
            << title;
    }
    // A ".tif32" whose ".tif" twin is free is not held back by a plain ".tif32".
    touch(d + QStringLiteral("/b_jpg.tif32"));
    EXPECT_EQ(kfbatch::FreeOutputPath(d, QStringLiteral("b_jpg"), QStringLiteral(".tif32")),
              d + QStringLiteral("/b_jpg.tif32"));
}

TEST(ResortMask, RunsOfHashesBecomeNumberFields) {
    struct Case {
        const char* mask;
        const char* format;
        const char* name;  // series 1, image 1
    } cases[] = {
        {"Name_###_##", "Name_%03d_%02d", "Name_001_01"},
        {"", "_%03d_%02d", "_001_01"},
        {"Urlaub", "Urlaub_%03d_%02d", "Urlaub_001_01"},
        {"Serie#", "Serie%01d_%02d", "Serie1_01"},
        {"#-#-#", "%01d-%01d-%01d", "1-1-0"},
    };
    for (const Case& c : cases) {
        const QString format = kfbatch::ResortFormatOfMask(QString::fromLatin1(c.mask));
        EXPECT_EQ(format, QString::fromLatin1(c.format)) << c.mask;
        EXPECT_EQ(kfbatch::ResortName(format, 1, 1), QString::fromLatin1(c.name)) << c.mask;
    }
    EXPECT_EQ(kfbatch::ResortName(QStringLiteral("Name_%03d_%02d"), 12, 3), QStringLiteral("Name_012_03"));
}

TEST(ResortMask, CharactersOutsideTheSetBecomeUnderscores) {
    EXPECT_EQ(kfbatch::CleanNameMask(QStringLiteral("a/b*c%d")), QStringLiteral("a_b_c_d"));
    EXPECT_EQ(kfbatch::CleanNameMask(QStringLiteral("Name (1) #&$+-")), QStringLiteral("Name (1) #&$+-"));
}

TEST(ProgressLine, RemainingTimeFromTheTimesSoFar) {
    struct Case {
        int k, j;
        double sumMs;
        const char* line;
    } cases[] = {
        {2, 5, 50000, "2/5 abgeschlossen - geschätze Restzeit: 1 Minute 15 Sekunden"},
        {5, 5, 50000, "5/5 abgeschlossen"},
        {1, 2, 500, "1/2 abgeschlossen"},
        {1, 2, 1000, "1/2 abgeschlossen - geschätze Restzeit: 1 Sekunde"},
        {1, 3, 61000, "1/3 abgeschlossen - geschätze Restzeit: 2 Minuten 2 Sekunden"},
        {1, 2, 60000, "1/2 abgeschlossen - geschätze Restzeit: 1 Minute "},
    };
    for (const Case& c : cases) EXPECT_EQ(kfbatch::ProgressLine(c.k, c.j, c.sumMs), QString::fromUtf8(c.line));
}

}  // namespace

// The enlarged preview of a hovered label: above the label where it fits,
// else below, right or left, scaled down only where no side holds it; always
// on the screen and never over the label, where the pointer rests.
TEST(HoverGeometry, AboveWhereItFitsElseBesideAndNeverOverTheLabel) {
    const QRect screen(0, 0, 1600, 1000);
    const struct {
        const char* name;
        QRect label;
        QSize picture;
        QRect expected;
    } cases[] = {
        {"above, centred", {700, 500, 84, 68}, {300, 200}, {592, 290, 300, 200}},
        {"below at the top", {700, 50, 84, 68}, {300, 200}, {592, 128, 300, 200}},
        {"below, kept on the screen at its left edge", {0, 50, 84, 68}, {300, 200}, {0, 128, 300, 200}},
        {"right when too tall for above and below", {700, 500, 84, 68}, {300, 900}, {794, 84, 300, 900}},
        {"scaled into the side that holds it largest", {700, 500, 84, 68}, {4000, 3000}, {794, 232, 806, 604}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kfbatch::HoverGeometry(c.label, c.picture, screen), c.expected);
    }
    EXPECT_TRUE(kfbatch::HoverGeometry({10, 10, 84, 68}, {}, screen).isEmpty());
    EXPECT_TRUE(kfbatch::HoverGeometry({10, 10, 84, 68}, {300, 200}, {}).isEmpty());

    // Labels all over a screen that does not start at 0 (a second screen),
    // pictures of every shape: on the screen, off the label by the gap, the
    // picture's shape kept, and above a label on the screen whenever there is
    // room.
    const QRect second(1600, -200, 1280, 800);
    for (int x = second.left() - 40; x < second.right() + 40; x += 97)
        for (int y = second.top() - 30; y < second.bottom() + 30; y += 53)
            for (const QSize picture : {QSize(300, 200), QSize(200, 300), QSize(84, 68), QSize(1500, 900), QSize(40, 2000)}) {
                const QRect label(x, y, 84, 68);
                const QRect r = kfbatch::HoverGeometry(label, picture, second);
                SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(x).arg(y).arg(picture.width()).arg(picture.height()).toStdString());
                if (r.isEmpty()) {
                    // Only a label off the screen on every side leaves no room.
                    EXPECT_FALSE(second.intersects(label));
                    continue;
                }
                EXPECT_TRUE(second.contains(r));
                EXPECT_FALSE(r.intersects(label.adjusted(-9, -9, 9, 9)));
                EXPECT_NEAR(double(r.width()) / r.height(), double(picture.width()) / picture.height(),
                            0.02 * double(picture.width()) / picture.height() + 2.0 / r.height());
                if (second.contains(label) && label.top() - 10 - second.top() >= picture.height() &&
                    picture.width() <= second.width()) {
                    EXPECT_EQ(r.bottom(), label.top() - 11);
                }
            }
}
