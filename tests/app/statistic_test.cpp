// Usage statistics: the file and its key order, sum and maximum counters,
// the report's number formats, counting from two threads, and the window.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <thread>

#include "app/statistic.h"
#include "app/statistic_window.h"
#include "app_support.h"
#include "gui_support.h"

namespace {

// A new fixture object, and with it a new empty folder, is made for each test. Counters therefore
// start at 0 unless the test itself writes the file before it creates the statistic.
class StatisticTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an unusable
    // folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // QTemporaryDir::path() ends without a slash. It is added here because file() simply appends
    // the file name.
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString file() const { return folder() + QStringLiteral("statistic.ini"); }
    // Reads the raw text because QSettings returns its keys sorted, which would hide the order in
    // which they were written.
    QStringList keysInFileOrder() const {
        QFile f(file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList keys;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const int eq = line.indexOf('=');
            // A section line such as "[General]" and the empty piece after the last newline have
            // no '=', so indexOf gives -1 and they are dropped.
            if (eq > 0) keys << QString::fromLatin1(line.left(eq));
        }
        return keys;
    }
    QTemporaryDir m_dir;
};

TEST_F(StatisticTest, FirstStartWritesHeadingsAndCountersInTableOrder) {
    HDRStatistic s(folder());
    QStringList expected = {"Title", "VERSION_FAMILY", "VERSION", "VERSION_MAJOR", "VERSION_MINOR", "VERSION_BUILD"};
    for (const char* key : HDRStatistic::Keys()) expected << QLatin1String(key);
    EXPECT_EQ(keysInFileOrder(), expected);
    // 6 headings plus 75 counters. A counter added to or removed from Keys() changes this number
    // too.
    EXPECT_EQ(expected.size(), 81);
    QSettings ini(file(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("Title").toString(), QStringLiteral("This values are generated for support and debug purposes."));
    EXPECT_EQ(ini.value("VERSION_FAMILY").toString(), QStringLiteral("Keenframe"));
    EXPECT_EQ(ini.value("VERSION").toInt(), 200);
    EXPECT_EQ(ini.value("VERSION_BUILD").toInt(), 2658);
    EXPECT_EQ(ini.value("m_iRawDevMotiv9").toInt(), 0);
}

TEST_F(StatisticTest, SumsAddAndMaximaOnlyRise) {
    HDRStatistic s(folder());
    // A maximum counter: 1500 is kept when 900 and then -5 follow, where a sum would end at 2395.
    s.count(QStringLiteral("m_iHighestPPCalcTime"), 1500);
    s.count(QStringLiteral("m_iHighestPPCalcTime"), 900);
    s.count(QStringLiteral("m_iHighestPPCalcTime"), -5);
    EXPECT_EQ(s.value(QStringLiteral("m_iHighestPPCalcTime")), 1500);
    // The counter holds thousandths of the displayed unit: 1500 is shown as 1.50.
    EXPECT_TRUE(s.reportHtml().contains(QStringLiteral("Aufwendigste Berechnung (in Sekunden): 1.50<br/>")));

    // A sum counter takes negative steps and is not held at zero: 1 - 1 - 1 = -1.
    s.count(QStringLiteral("m_iWindowsResetted"), 1);
    s.count(QStringLiteral("m_iWindowsResetted"), -1);
    s.count(QStringLiteral("m_iWindowsResetted"), -1);
    EXPECT_EQ(s.value(QStringLiteral("m_iWindowsResetted")), -1);
    EXPECT_TRUE(s.reportHtml().contains(QStringLiteral("Fenster zurückgesetzt: -1<br/>")));

    // Names are compared exactly.
    s.count(QStringLiteral("m_iprogramstarted"), 1);
    EXPECT_EQ(s.value(QStringLiteral("m_iProgramStarted")), 0);
    // Everything counted is in the file at once.
    EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value("m_iHighestPPCalcTime").toInt(), 1500);
}

TEST_F(StatisticTest, ReportNumberFormats) {
    HDRStatistic s(folder());
    const QString zero = s.reportHtml();
    // One space follows the colon, then the number is right-aligned in six places: "0.00" gets two
    // more spaces, "24.00" below gets one. The seconds line has no such padding.
    EXPECT_TRUE(zero.contains(QStringLiteral("Größte geladene Bilddatei (in Megapixel):   0.00<br/>")));
    EXPECT_TRUE(zero.contains(QStringLiteral("Aufwendigste Berechnung (in Sekunden): 0.00<br/>")));
    EXPECT_TRUE(zero.contains(QStringLiteral("Programmstarts: 0<br/>")));
    EXPECT_TRUE(zero.startsWith(QStringLiteral("<center><font size=\"5\">")));
    // The build number 2658 from the file appears here padded to five digits.
    EXPECT_TRUE(zero.contains(QStringLiteral(" - V1.19.02658 - Statistik<br/><br/></font>")));
    s.count(QStringLiteral("m_iLargestImageLoaded"), 24000000);
    EXPECT_TRUE(s.reportHtml().contains(QStringLiteral("(in Megapixel):  24.00<br/>")));
}

TEST_F(StatisticTest, CountsFromTwoThreadsAreAllKept) {
    HDRStatistic s(folder());
    // Both threads add to the same key of the same object, so a lost update would leave the total
    // below 2 x 150 = 300.
    auto counter = [&s] {
        for (int i = 0; i < 150; ++i) s.count(QStringLiteral("m_iSingleImagesLoaded"), 1);
    };
    std::thread a(counter), b(counter);
    a.join();
    b.join();
    EXPECT_EQ(s.value(QStringLiteral("m_iSingleImagesLoaded")), 300);
    // The file is checked separately from memory: a thread writing an older total last would leave
    // fewer than 300 here.
    EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value("m_iSingleImagesLoaded").toInt(), 300);
}

TEST_F(StatisticTest, ForeignKeysAndFileValuesSurvive) {
    {
        // The inner scope matters: the QSettings destructor writes the values out before the
        // statistic below reads the file.
        QSettings ini(file(), QSettings::IniFormat);
        ini.setValue("m_iVrmlCreated", 12);
        // Text that is not a number has to read as 0.
        ini.setValue("m_iLuminanceMapViewed", "keine Zahl");
        ini.setValue("EigenerSchluessel", "bleibt");
    }
    HDRStatistic s(folder());
    EXPECT_EQ(s.value(QStringLiteral("m_iVrmlCreated")), 12);
    EXPECT_EQ(s.value(QStringLiteral("m_iLuminanceMapViewed")), 0);
    // This count causes a write, so the checks below show that the write keeps both the earlier
    // count and the unknown key.
    s.count(QStringLiteral("m_iProgramStarted"), 1);
    QSettings ini(file(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("m_iVrmlCreated").toInt(), 12);
    EXPECT_EQ(ini.value("EigenerSchluessel").toString(), QStringLiteral("bleibt"));

    // A file deleted while the program runs comes back with what is held.
    QFile::remove(file());
    // The name is no known counter, yet the call must still write the file, bringing back the 1
    // counted above.
    s.count(QStringLiteral("kein Schluessel"), 1);
    EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value("m_iProgramStarted").toInt(), 1);
}

TEST_F(StatisticTest, WindowPicture) {
    kftest::FakeFrameHost host;
    kftest::ScopedTranslation german("de_DE");
    // This fatal check stands before SetProgram; the later ones are EXPECTs, so a failed check
    // cannot leave the test with the pointer still set.
    ASSERT_TRUE(german.loaded());
    HDRStatistic s(folder());
    const struct {
        const char* key;
        int value;
    } counts[] = {{"m_iProgramStarted", 42},      {"m_iSingleImagesLoaded", 318}, {"m_iImagesSaved", 207},
                  {"m_iProjectsLoaded", 12},      {"m_iProjectsSaved", 9},        {"m_iLargestImageLoaded", 45700000},
                  {"m_iImagesExported", 31},      {"m_iUndoSaved", 88},           {"m_iUndoLoaded", 14},
                  {"m_iDragDropLoadImage", 57},   {"m_iHighestPPCalcTime", 8312}, {"m_iPresetCreated", 6},
                  {"m_iImageBrowserOpened", 4},   {"m_iExifViewed", 19},          {"m_iOptionsOpened", 7},
                  {"m_iAboutOpened", 2},          {"m_iHMirrorClicked", 3},       {"m_iRotateLeftClicked", 11}};
    // Starting from 0, one call per key gives exactly the listed value, for sums and maxima alike.
    for (const auto& c : counts) s.count(QLatin1String(c.key), c.value);
    // The window's constructor is given no statistic, so the program-wide pointer is set before
    // the window is created.
    HDRStatistic::SetProgram(&s);
    HDRStatisticWindow window;
    kftest::ShowAndWait(&window);
    EXPECT_TRUE(window.m_pTextBrowser->toPlainText().contains(QStringLiteral("Programmstarts: 42")));
    kftest::Screenshot(&window, QStringLiteral("statistic_window"));
    window.m_pExitButton->click();
    EXPECT_FALSE(window.isVisible());
    // The pointer refers to a local object and must be cleared before that object goes out of
    // scope.
    HDRStatistic::SetProgram(nullptr);
}

}  // namespace
