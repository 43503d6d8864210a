// The batch run on a desktop, driven as a user drives it: File > Batch
// processing... from the menu, the target format and a slow sharpening
// chosen with the keyboard, the folders typed, Start clicked. Once the first
// result is on disk, one stop input each: Escape, the progress window's stop
// button or close box, the batch window's close box (the window manager's
// request and a click on its frame's button), the main window's close box.
// Each is taken by what the program does, whatever the machine's speed: the
// log says the stop was requested, the photo in progress completes and no
// other starts (two of the four photos written, none begun after the stop,
// no file after the run's end); afterwards the batch
// window shows its defaults again (its format box as at its opening), or it
// closes, or with the main window the program ends. All six run one after
// the other in one session of the program, the batch window opened afresh
// from the menu for each, as a user who stops runs again and again would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "common/desktop_session.h"

namespace {

constexpr int kPhotos = 4;

// The photos, written once (about 16 MP each: a photo's run then lasts well
// over the time a stop input takes to arrive, on any machine); each run
// links them into a source folder of its own.
QString PhotoFolder() {
    static QTemporaryDir folder;
    static const bool written = [] {
        if (!folder.isValid()) return false;
        const QString first = folder.filePath(QStringLiteral("p1.jpg"));
        if (!kftest::WriteLargePhoto(first, 4896, 3264)) return false;
        for (int i = 2; i <= kPhotos; ++i)
            if (!QFile::copy(first, folder.filePath(QStringLiteral("p%1.jpg").arg(i)))) return false;
        return true;
    }();
    return written ? folder.path() : QString();
}

// The finished files of a folder: a writer's hidden temporary file is left out.
QStringList finishedFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

QRegularExpression exactly(const QString& title) {
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'));
}

// The rectangle where two screenshots differ, within `area`.
QRect differenceIn(const QImage& a, const QImage& b, const QRect& area) {
    QRect found;
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    return found;
}

enum class Input { Escape, StopButton, ProgressCloseBox, BatchCloseRequest, BatchCloseButton, MainCloseBox };

// What the batch window does after the run.
enum class After { ShowsDefaults, Closes, ProgramEnds };

struct StopCase {
    const char* name;
    Input input;
    After after;
};

const StopCase kStopCases[] = {
    {"Escape", Input::Escape, After::ShowsDefaults},
    {"StopButton", Input::StopButton, After::ShowsDefaults},
    {"ProgressWindowCloseBox", Input::ProgressCloseBox, After::ShowsDefaults},
    {"BatchWindowCloseRequest", Input::BatchCloseRequest, After::Closes},
    {"BatchWindowCloseButtonClicked", Input::BatchCloseButton, After::Closes},
    {"MainWindowCloseBox", Input::MainCloseBox, After::ProgramEnds},
};

class BatchStopOnADesktop : public ::testing::Test {
protected:
    bool keys(const QStringList& list) {
        for (const QString& k : list)
            if (!desktop.key(k)) return false;
        return true;
    }
    bool repeatKey(const QString& k, int times) { return keys(QStringList(times, k)); }

    // File > Batch processing... (the fifth entry of the File menu).
    QString OpenBatchWindow(const QString& main) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            desktop.activate(main);
            if (!desktop.clickInWindow(main, 25, 12)) return {};
            QThread::msleep(400);
            repeatKey(QStringLiteral("Down"), 5);
            desktop.key(QStringLiteral("Return"));
            const QString batch = desktop.waitForWindow(exactly(QStringLiteral("Batch processing")), 5000, pid);
            if (!batch.isEmpty()) return batch;
            desktop.key(QStringLiteral("Escape"));
        }
        return {};
    }

    void stopOneRun(const StopCase& c, const QString& main);

    kftest::DesktopSession desktop;
    qint64 pid = 0;
};

// One run of the batch window, stopped by the case's input.
void BatchStopOnADesktop::stopOneRun(const StopCase& c, const QString& main) {
    const QString photos = PhotoFolder();
    ASSERT_FALSE(photos.isEmpty()) << "the photos could not be written (python3-skimage is part of the set-up)";
    const QString source = desktop.home() + QStringLiteral("/photos-") + QLatin1String(c.name);
    const QString target = desktop.home() + QStringLiteral("/results-") + QLatin1String(c.name);
    ASSERT_TRUE(QDir().mkpath(source) && QDir().mkpath(target));
    for (int i = 1; i <= kPhotos; ++i) {
        const QString name = QStringLiteral("/p%1.jpg").arg(i);
        ASSERT_EQ(::link(QFile::encodeName(photos + name).constData(), QFile::encodeName(source + name).constData()), 0);
    }

    const QString batch = OpenBatchWindow(main);
    ASSERT_FALSE(batch.isEmpty()) << desktop.output().toStdString();
    const QRect window = desktop.clientArea(batch);
    ASSERT_TRUE(window.isValid());

    // The source folder's edit has the focus; five tabs on is the format
    // box. What it shows at the opening, and one entry up ("TIF 8-Bit").
    ASSERT_TRUE(repeatKey(QStringLiteral("Tab"), 5));
    QThread::msleep(300);
    const QImage opened = desktop.screenshot();
    ASSERT_TRUE(desktop.key(QStringLiteral("Up")));
    QThread::msleep(300);
    const QImage chosen = desktop.screenshot(QStringLiteral("desktop_batch_format_chosen"));
    const QRect formatBox = differenceIn(opened, chosen, window);
    ASSERT_FALSE(formatBox.isEmpty()) << "the format box did not change";
    // Five tabs on is the sharpening: "Correct maximum camera shake", the
    // fifteenth entry after the first, for photos that take a while.
    ASSERT_TRUE(repeatKey(QStringLiteral("Tab"), 5));
    ASSERT_TRUE(desktop.key(QStringLiteral("Home")));
    ASSERT_TRUE(repeatKey(QStringLiteral("Down"), 15));
    // Back to the source folder, then the target folder three tabs on.
    ASSERT_TRUE(repeatKey(QStringLiteral("shift+Tab"), 10));
    int from = int(desktop.output().size());
    ASSERT_TRUE(desktop.type(source));
    ASSERT_TRUE(repeatKey(QStringLiteral("Tab"), 3));
    ASSERT_TRUE(desktop.type(target));
    ASSERT_FALSE(desktop.waitForOutput(QRegularExpression(QStringLiteral("previews of %1 series are done").arg(kPhotos)),
                                       180000, 0, from)
                     .isEmpty())
        << desktop.output().mid(from).toStdString();

    // Start (the right one of the buttons at the bottom right).
    from = int(desktop.output().size());
    ASSERT_TRUE(desktop.clickInWindow(batch, window.width() - 58, window.height() - 29));
    ASSERT_FALSE(desktop.waitForOutput(QRegularExpression(QStringLiteral("Batch run: started, %1 photos").arg(kPhotos)),
                                       10000, 0, from)
                     .isEmpty())
        << desktop.output().mid(from).toStdString();
    const QString progress = desktop.waitForWindow(QRegularExpression(QStringLiteral("^Progress")), 10000, pid);
    ASSERT_FALSE(progress.isEmpty());
    const qint64 started = kftest::DesktopNowMs();
    while (finishedFiles(target).isEmpty() && kftest::DesktopNowMs() - started < 300000) QThread::msleep(20);
    ASSERT_EQ(finishedFiles(target).size(), 1) << desktop.output().mid(from).toStdString();
    const qint64 firstOutput = kftest::DesktopNowMs();
    QThread::msleep(300);
    desktop.screenshot(QStringLiteral("desktop_batch_running"));

    // A click's pointer is placed first; the time runs from the start of
    // the tool that makes the input (a key, a click, a close request), whose
    // own start-up counts against the program.
    if (c.input == Input::StopButton) {
        // The stop button, at the right end of the progress bar's row.
        const QRect area = desktop.clientArea(progress);
        ASSERT_TRUE(desktop.movePointer(area.right() - 27, area.bottom() - 22));
    }
    if (c.input == Input::BatchCloseButton) {
        const QPoint button = desktop.closeButtonCentre(batch);
        ASSERT_FALSE(button.isNull());
        ASSERT_TRUE(desktop.movePointer(button.x(), button.y()));
    }
    const qint64 sent = kftest::DesktopNowMs();
    switch (c.input) {
    case Input::Escape: ASSERT_TRUE(desktop.key(QStringLiteral("Escape"))); break;
    case Input::StopButton:
    case Input::BatchCloseButton: ASSERT_TRUE(desktop.clickHere()); break;
    case Input::ProgressCloseBox: ASSERT_TRUE(desktop.closeWindow(progress)); break;
    case Input::BatchCloseRequest: ASSERT_TRUE(desktop.closeWindow(batch)); break;
    case Input::MainCloseBox: ASSERT_TRUE(desktop.closeWindow(main)); break;
    }
    const qint64 toolDone = kftest::DesktopNowMs();
    // Waits are hang guards only: the stop is proved by what was written.
    ASSERT_FALSE(desktop.waitForOutput(QRegularExpression(QStringLiteral("Batch run: stop requested")), 30000, 0, from)
                     .isEmpty())
        << desktop.output().mid(from).toStdString();
    const qint64 registered = kftest::DesktopNowMs();
    const QString end = desktop.waitForOutput(QRegularExpression(QStringLiteral("Batch run: (stopped|finished)")),
                                              300000, 0, from);
    const qint64 ended = kftest::DesktopNowMs();
    std::printf("[ measure ] %s: first output %lld ms after Start; the input's tool took %lld ms, the stop was "
                "registered %lld ms after its start, the run ended %lld ms after it\n",
                c.name, static_cast<long long>(firstOutput - started), static_cast<long long>(toolDone - sent),
                static_cast<long long>(registered - sent), static_cast<long long>(ended - sent));
    // The second photo was in progress: it completes, the third never starts.
    EXPECT_EQ(end.trimmed(), QStringLiteral("Batch run: stopped, 2 of %1 photos written").arg(kPhotos))
        << desktop.output().mid(from).toStdString();
    EXPECT_EQ(finishedFiles(target), (QStringList{QStringLiteral("p1_jpg.tif"), QStringLiteral("p2_jpg.tif")}));
    // Nor did the run begin one after the stop and drop it unwritten.
    const QString begun = desktop.waitForOutput(
        QRegularExpression(QStringLiteral("Batch run: \\d+ photos begun after the stop request")), 30000, 0, from);
    EXPECT_EQ(begun.trimmed().toStdString(), "Batch run: 0 photos begun after the stop request")
        << desktop.output().mid(from).toStdString();

    switch (c.after) {
    case After::ShowsDefaults: {
        ASSERT_TRUE(desktop.waitForNoWindow(QRegularExpression(QStringLiteral("^Progress")), 30000, pid));
        EXPECT_FALSE(desktop.windowTitle(batch).isEmpty());
        QThread::msleep(500);
        const QImage after = desktop.screenshot(QStringLiteral("desktop_batch_after_") + QLatin1String(c.name));
        // The format box shows what it showed at the opening again.
        EXPECT_EQ(after.copy(formatBox), opened.copy(formatBox));
        EXPECT_NE(after.copy(formatBox), chosen.copy(formatBox));
        // Closed for the next run, which opens it afresh.
        EXPECT_TRUE(desktop.closeWindow(batch));
        EXPECT_TRUE(desktop.waitForNoWindow(exactly(QStringLiteral("Batch processing")), 30000, pid));
        break;
    }
    case After::Closes:
        EXPECT_TRUE(desktop.waitForNoWindow(exactly(QStringLiteral("Batch processing")), 30000, pid));
        EXPECT_TRUE(desktop.running());
        EXPECT_FALSE(desktop.windowTitle(main).isEmpty());
        break;
    case After::ProgramEnds: {
        const int code = desktop.waitForEnd(30000);
        EXPECT_EQ(code, 0) << desktop.output().mid(from).toStdString();
        break;
    }
    }
    // Nothing was written after the run's end.
    EXPECT_EQ(finishedFiles(target).size(), 2);
}

TEST_F(BatchStopOnADesktop, EveryInputEndsTheRunAfterThePhotoInProgressAndTheWindowShowsItsDefaults) {
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    pid = desktop.startProgram({}, {QStringLiteral("LANG=en_GB.UTF-8"), QStringLiteral("LC_ALL=en_GB.UTF-8")});
    ASSERT_GT(pid, 0);
    const QString main = desktop.waitForWindow(QRegularExpression(QStringLiteral("^Keenframe")), 60000, pid);
    ASSERT_FALSE(main.isEmpty()) << desktop.output().toStdString();
    // The main window's close box last: it ends the program.
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        stopOneRun(c, main);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
