// The desktop tests' own support: a display that does not come up says why,
// an action on a window that has gone does nothing, and the shared large
// photo is never seen half written by another test program.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

#include "common/desktop_session.h"

namespace {

const QRegularExpression kSourceTitle(QStringLiteral("^kf drag source$"));

// The tests' small drag source: a window of another program, titled
// "kf drag source", that the test can end whenever it likes.
struct SOtherWindow {
    explicit SOtherWindow(kftest::DesktopSession& desktop) {
        program.setProcessEnvironment(desktop.environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(kftest::DragSourceProgram(), {QStringLiteral("/dev/null")});
    }
    ~SOtherWindow() { end(); }
    void end() {
        if (program.state() == QProcess::NotRunning) return;
        program.kill();
        program.waitForFinished(5000);
    }
    QProcess program;
};

}  // namespace

TEST(DesktopSupport, AServerThatCannotStartShowsWhatItPrinted) {
    // A screen of no width: the server refuses it at once, and the
    // session's error carries the server's own words, for every try.
    kftest::DesktopSession desktop(-5, 480);
    ASSERT_FALSE(desktop.ok());
    const QString error = desktop.error();
    EXPECT_TRUE(error.contains(QLatin1String("Xvfb gave no usable display"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("it printed:"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("Fatal server error"))) << error.toStdString();
    EXPECT_EQ(error.count(QLatin1String("it printed:")), 5) << error.toStdString();
}

TEST(DesktopSupport, AWindowThatWentIsNotActedOnAndOneThatMatchesIsFoundAfresh) {
    kftest::DesktopSession desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    auto first = std::make_unique<SOtherWindow>(desktop);
    const QString id = desktop.waitForWindow(kSourceTitle, 30000);
    ASSERT_FALSE(id.isEmpty()) << desktop.serverLog().toStdString();
    EXPECT_TRUE(desktop.shown(id));
    EXPECT_EQ(desktop.findWindow(kSourceTitle), id);
    first->end();
    ASSERT_TRUE(desktop.waitForNoWindow(kSourceTitle, 10000));

    // The id seen before names no window now: nothing is sent to it, and
    // the calls say so at once instead of waiting out their bound.
    EXPECT_FALSE(desktop.shown(id));
    EXPECT_TRUE(desktop.findWindow(kSourceTitle).isEmpty());
    const qint64 before = kftest::DesktopNowMs();
    EXPECT_FALSE(desktop.activate(id, 20000));
    EXPECT_TRUE(desktop.lastFailure().contains(id)) << desktop.lastFailure().toStdString();
    EXPECT_FALSE(desktop.clickInWindow(id, 10, 10));
    EXPECT_FALSE(desktop.closeWindow(id));
    EXPECT_LT(kftest::DesktopNowMs() - before, 15000);
    EXPECT_FALSE(desktop.clickInWindowTitled(kSourceTitle, 10, 10, 500));
    EXPECT_TRUE(desktop.lastFailure().contains(QLatin1String("no shown window"))) << desktop.lastFailure().toStdString();

    // A window with that title that comes later is the one acted on, found
    // by what it shows.
    SOtherWindow second(desktop);
    ASSERT_TRUE(desktop.activateTitled(kSourceTitle, 30000)) << desktop.lastFailure().toStdString();
    const QString now = desktop.findWindow(kSourceTitle);
    ASSERT_FALSE(now.isEmpty());
    EXPECT_EQ(desktop.activeWindow().toULongLong(nullptr, 16), now.toULongLong(nullptr, 16));
    EXPECT_TRUE(desktop.clickInWindowTitled(kSourceTitle, -5, -5, 10000, 0, 3)) << desktop.lastFailure().toStdString();
    // The click (the right button, which the source ignores) went to the
    // point asked for: the pointer is there, counted from the window's
    // right and bottom edges.
    QString where;
    ASSERT_EQ(desktop.tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &where),
              0);
    const QRect client = desktop.clientArea(now);
    EXPECT_TRUE(where.contains(QStringLiteral("X=%1\n").arg(client.right() - 4))) << where.toStdString();
    EXPECT_TRUE(where.contains(QStringLiteral("Y=%1\n").arg(client.bottom() - 4))) << where.toStdString();
    // The same point once more: a pointer already there is clicked too.
    EXPECT_TRUE(desktop.clickInWindowTitled(kSourceTitle, -5, -5, 5000, 0, 3)) << desktop.lastFailure().toStdString();
    EXPECT_TRUE(desktop.closeWindowTitled(kSourceTitle)) << desktop.lastFailure().toStdString();
    EXPECT_TRUE(desktop.waitForNoWindow(kSourceTitle, 10000));
}

TEST(DesktopFixtures, ALargePhotoBeingWrittenIsNeverSeenHalfWritten) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    // Two writers at once, as two test programs asking for the same fixture,
    // and a reader that opens the path all the while: it finds no file or
    // the whole picture, never a part.
    std::atomic<bool> writing{true};
    std::atomic<int> partial{0}, whole{0};
    std::thread reader([&] {
        while (writing.load()) {
            if (QFileInfo::exists(path)) {
                const QImage seen(path);
                (seen.size() == QSize(2400, 1600) ? whole : partial)++;
            }
            QThread::msleep(5);
        }
    });
    bool ok[2] = {false, false};
    std::thread a([&] { ok[0] = kftest::WriteLargePhoto(path, 2400, 1600) && kftest::WriteLargePhoto(path, 2400, 1600); });
    std::thread b([&] { ok[1] = kftest::WriteLargePhoto(path, 2400, 1600) && kftest::WriteLargePhoto(path, 2400, 1600); });
    a.join();
    b.join();
    writing = false;
    reader.join();
    ASSERT_TRUE(ok[0] && ok[1]) << "python3-skimage's photographs are part of the set-up";
    EXPECT_EQ(partial.load(), 0) << whole.load() << " reads saw the whole picture";
    EXPECT_EQ(QImage(path).size(), QSize(2400, 1600));
    // Nothing of the writers is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.png")});
}

TEST(DesktopFixtures, TheSharedPhotoIsWrittenOnceIntoTheBuildsOutputFolder) {
    const QString path = kftest::SharedLargePhoto(640, 480);
    ASSERT_FALSE(path.isEmpty()) << "python3-skimage's photographs are part of the set-up";
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(QString::fromUtf8(kftest::outputDir())).absolutePath());
    EXPECT_EQ(QImage(path).size(), QSize(640, 480));
    const QDateTime written = QFileInfo(path).lastModified();
    QThread::msleep(20);
    EXPECT_EQ(kftest::SharedLargePhoto(640, 480), path);
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}
