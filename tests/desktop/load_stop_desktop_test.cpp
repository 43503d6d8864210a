// Loads stopped by the user on a real desktop: the built program under Xvfb
// and openbox, a photograph of 24 megapixels loaded by every road a load
// takes (the file dialog, a second start, a drop from another program, the
// command line) and stopped by every input the progress window takes (its
// stop button, Escape, its close box), all sent through the X server. The
// open photo must stay as the user saw it: the picture and its zoom on the
// screen, the title, the undo level's files. Each stop must be taken by what
// the program did rather than by how fast it did it: the log's line of the
// stopped load tells the work begun after the stop (no job, operator run or
// slice of the picture's fill). How soon the load ends is a figure the tests
// print; its goal is measured by scripts/bench_desktop_stop.sh. Closing the
// main window during a job stops it and ends the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "common/desktop_session.h"
#include "common/test_images.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace load_stop_desktop_test {

namespace {

using kftest::DesktopNowMs;
using kftest::DesktopSession;

// Hang guards only, for a machine that runs tests side by side under the
// sanitizers: what proves a stop is the log, not the time.
constexpr int kHangGuardMs = 30000;

// The 24-megapixel photograph, written once and kept in the tests' output
// folder: every desktop test runs in a process of its own, and writing it
// takes seconds.
QString largePhoto() {
    static const QString path = kftest::SharedLargePhoto(6000, 4000);
    return path;
}

QRegularExpression naming(const QString& file) {
    return QRegularExpression(QRegularExpression::escape(QFileInfo(file).fileName()) + QStringLiteral("$"));
}

const QRegularExpression kProgressTitle(QStringLiteral("^Progress"));
const QRegularExpression kLoading(QStringLiteral("^Progress Loading"));
const QRegularExpression kDecoded(QStringLiteral("Decoded .*: 6000 x 4000"));
const QRegularExpression kLoadStopped(QStringLiteral("Load stopped: "));
const QRegularExpression kWorkAfterStop(QStringLiteral(
    "work begun after the stop: (\\d+) pool jobs, (\\d+) operator runs, (\\d+) fill slices, (\\d+) row blocks"));

// The stop was taken by what the program did: the log line of the stopped
// job tells that no job of the pool, no operator run and no slice of a
// picture's fill began after the stop (one each, or one per thread for the
// jobs, begun in the instant the flag was raised), and that the bands that
// were running ended at the next block of rows they reached. A load that
// filled its picture on after the stop counts the fill's slices (nine for
// this photo), one that went on computing its first result the jobs and
// operators it began.
void expectTheStopTaken(const QString& line) {
    const QRegularExpressionMatch m = kWorkAfterStop.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const long threads = std::max(1, QThread::idealThreadCount());
    EXPECT_LE(m.captured(1).toLong(), threads) << line.toStdString();
    EXPECT_LE(m.captured(2).toLong(), 1) << line.toStdString();
    EXPECT_LE(m.captured(3).toLong(), 1) << line.toStdString();
    EXPECT_LE(m.captured(4).toLong(), 4 * threads) << line.toStdString();
}
const QRegularExpression kSeriesLoaded(QStringLiteral("Series loaded: "));

// Every file below a folder with its size and time: the undo levels on disk.
std::map<QString, QString> filesBelow(const QString& folder) {
    std::map<QString, QString> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files[info.filePath()] = QString::number(info.size()) + QLatin1Char(' ') +
                                 QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    return files;
}

// Share of the pixels of the two pictures' common rectangle that differ by
// more than a little (0 for none, 1 for all).
double differingShare(const QImage& a, const QImage& b, const QRect& area) {
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    if (r.isEmpty()) return 1.0;
    qint64 differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 6)
                ++differing;
        }
    return double(differing) / double(qint64(r.width()) * r.height());
}

// A desktop with the program showing a photo: its window, and the files and
// picture of that photo as the user has them.
class CProgramOnADesktop {
public:
    CProgramOnADesktop() {
        // The English titles the tests look for.
        QDir().mkpath(desktop.userFile(QString()));
        QFile language(desktop.userFile(QStringLiteral("language.ini")));
        if (language.open(QIODevice::WriteOnly)) language.write("[General]\nlocale=en_GB\n");
    }

    // Starts the program with the photo (none: the start page) and waits
    // until its window shows it.
    bool start(const QString& photo, const QStringList& extraEnv = {}) {
        pid = desktop.startProgram(photo.isEmpty() ? QStringList{} : QStringList{photo}, extraEnv);
        if (pid <= 0) return false;
        window = desktop.waitForWindow(
            photo.isEmpty() ? QRegularExpression(QStringLiteral("^Keenframe")) : naming(photo), 60000, pid);
        if (window.isEmpty()) return false;
        if (!photo.isEmpty() && desktop.waitForOutput(kSeriesLoaded, 60000).isEmpty()) return false;
        // The window settles (the first result fitted to it).
        QThread::msleep(1500);
        return true;
    }
    // The progress window of the program, once it shows.
    QString waitForProgress(int boundMs = 30000) { return desktop.waitForWindow(kProgressTitle, boundMs, pid); }
    QString title() const { return desktop.windowTitle(window); }
    // The screen with the pointer out of the picture (its magnifier follows
    // the pointer).
    QImage screen(const QString& name = {}) {
        desktop.movePointer(desktop.windowGeometry(window).center().x(), 3);
        QThread::msleep(300);
        return desktop.screenshot(name);
    }
    // The part of the main window that shows the photo and its zoom: all but
    // the dock on the right, whose magnifier and navigator show where the
    // pointer last was.
    QRect viewArea() const {
        const QRect frame = desktop.windowGeometry(window);
        return QRect(frame.left(), frame.top(), frame.width() * 3 / 4, frame.height());
    }

    DesktopSession desktop;
    qint64 pid = 0;
    QString window;
};

// The inputs that stop a load, sent to its progress window.
enum class EInput { StopButton, Escape, CloseBox };
const char* name(EInput input) {
    switch (input) {
        case EInput::StopButton: return "stop button";
        case EInput::Escape: return "Escape";
        case EInput::CloseBox: return "close box";
    }
    return "?";
}

// The program's window that has the keyboard focus, if any.
bool programHasTheFocus(const DesktopSession& desktop, qint64 pid) {
    const quint64 active = desktop.activeWindow().toULongLong(nullptr, 16);
    for (const kftest::SDesktopWindow& w : desktop.windows(pid))
        if (w.id.toULongLong(nullptr, 16) == active) return true;
    return false;
}

bool send(DesktopSession& desktop, const QString& progress, EInput input, qint64 pid) {
    switch (input) {
        case EInput::StopButton: {
            // The stop button sits at the right end of the bar: 34 pixels
            // square, 10 from the window's edge.
            const QRect r = desktop.windowGeometry(progress);
            return !r.isEmpty() && desktop.click(r.right() - 10 - 17, r.center().y());
        }
        case EInput::Escape:
            // The key goes to the program's window with the focus, whichever
            // it is; the test gives the focus to the load's window only when
            // another program has it (the drag source after a drop).
            return (programHasTheFocus(desktop, pid) || desktop.activate(progress)) &&
                   desktop.key(QStringLiteral("Escape"));
        case EInput::CloseBox:
            return desktop.closeWindow(progress);
    }
    return false;
}

constexpr EInput kInputs[] = {EInput::StopButton, EInput::Escape, EInput::CloseBox};

// When the input comes: while the file is decoded, or later, while the
// decoded photo is made ready (converted, its first result computed), when
// the load's window has taken the title of that step.
enum class EPhase { Decoding, Preparing };
const char* name(EPhase phase) { return phase == EPhase::Decoding ? "decoding" : "preparing"; }

// Sends the input to the load's progress window in the phase and waits for
// the load to end: the milliseconds from the input to the log's "Load
// stopped", or -1 when the load was not stopped.
qint64 stopTheLoad(CProgramOnADesktop& p, EInput input, EPhase phase, int logFrom, int logIndex = 0) {
    // The load's window (titled by its first step once it has begun).
    QString progress = p.desktop.waitForWindow(kLoading, 30000, p.pid);
    EXPECT_FALSE(progress.isEmpty()) << "no load window: " << p.desktop.programLog(logIndex).toStdString();
    if (progress.isEmpty()) return -1;
    // After the decoding the photo is converted and its first result
    // computed: the longer part of a load, where it must stop as well.
    if (phase == EPhase::Preparing) {
        EXPECT_FALSE(p.desktop.waitForLog(kDecoded, 30000, logIndex, logFrom).isEmpty())
            << "the photo was never decoded: " << p.desktop.programLog(logIndex).mid(logFrom).toStdString();
    }
    // The load still runs.
    EXPECT_FALSE(p.desktop.windowTitle(progress).isEmpty()) << "the load had ended before the input";
    const qint64 sent = DesktopNowMs();
    EXPECT_TRUE(send(p.desktop, progress, input, p.pid));
    const QString stopped = p.desktop.waitForLog(kLoadStopped, kHangGuardMs, logIndex, logFrom);
    const qint64 ended = DesktopNowMs();
    const QString log = p.desktop.programLog(logIndex).mid(logFrom);
    EXPECT_FALSE(stopped.isEmpty()) << log.toStdString();
    EXPECT_FALSE(kSeriesLoaded.match(log).hasMatch()) << log.toStdString();
    EXPECT_TRUE(p.desktop.waitForNoWindow(kProgressTitle, kHangGuardMs, p.pid));
    if (stopped.isEmpty()) return -1;
    std::printf("[ measure ] %s\n", stopped.toUtf8().constData());
    expectTheStopTaken(stopped);
    return ended - sent;
}

void report(const char* road, EInput input, EPhase phase, qint64 ms) {
    std::printf("[ measure ] %s, %s while %s: input to stop %lld ms\n", road, name(input), name(phase), (long long)ms);
    std::fflush(stdout);
}

// Moves the dock's first slider (Correction, in the camera-shake box the
// default preset opens): a change of the photo that recomputes it in full.
bool changeThePhoto(CProgramOnADesktop& p) {
    const QRect frame = p.desktop.windowGeometry(p.window);
    return p.desktop.activate(p.window) && p.desktop.click(frame.right() - 100, frame.top() + 623);
}

// The question about unsaved work: a message box of the program without a
// title of its own.
const QRegularExpression kQuestion(QStringLiteral("^keenframe$"));

// Answers the question with its middle button, "No".
bool answerNo(DesktopSession& desktop, const QString& question) {
    const QRect r = desktop.windowGeometry(question);
    return !r.isEmpty() && desktop.activate(question) && desktop.click(r.center().x(), r.bottom() - 22);
}

}  // namespace

// The roads of a load over an open photo, each stopped by each input: the
// load ends stopped, having begun no work after the input, and the photo
// stays as it was: its picture and zoom on the screen, its title, its undo
// level's files.
TEST(DesktopLoadStop, EveryRoadIsStoppedByEveryInputAndThePhotoStays) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    CProgramOnADesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.desktop.home() + QStringLiteral("/photos/harbour.png");
    ASSERT_TRUE(kftest::WriteLargePhoto(open, 900, 600));
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    // An undo level of the open photo: a load that went through would clear it.
    ASSERT_TRUE(p.desktop.activate(p.window));
    ASSERT_TRUE(p.desktop.key(QStringLiteral("ctrl+z")));
    const QString levels = p.desktop.userFile(QString());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && filesBelow(levels + QStringLiteral("temp0")).empty()) QThread::msleep(50);
    QThread::msleep(1500);
    const std::map<QString, QString> undoFiles = filesBelow(levels + QStringLiteral("temp0"));
    ASSERT_FALSE(undoFiles.empty()) << "Ctrl+Z made no undo level";
    const QString title = p.title();
    const QImage before = p.screen(QStringLiteral("desktop_load_stop_open_photo"));
    ASSERT_FALSE(before.isNull()) << "import (ImageMagick) is part of the set-up";

    struct SRoad {
        const char* name;
        std::function<bool()> begin;  // starts a load of the large photo
        int logIndex;                  // the program whose log tells of it
    };
    const SRoad roads[] = {
        {"file dialog",
         [&] {
             if (!p.desktop.activate(p.window) || !p.desktop.key(QStringLiteral("ctrl+i"))) return false;
             const QString dialog = p.desktop.waitForWindow(QRegularExpression(QStringLiteral("single image")), 15000, p.pid);
             if (dialog.isEmpty() || !p.desktop.activate(dialog)) return false;
             QThread::msleep(300);
             return p.desktop.type(large) && p.desktop.key(QStringLiteral("Return"));
         },
         0},
        {"second start", [&] { return p.desktop.startProgram({large}) > 0; }, 0},
        {"drop",
         [&] {
             QString why;
             const bool dropped = p.desktop.dropFile(large, p.desktop.windowGeometry(p.window).center(), &why);
             EXPECT_TRUE(dropped) << why.toStdString();
             return dropped;
         },
         0},
    };
    int k = 0;
    for (const SRoad& road : roads) {
        for (const EInput input : kInputs) {
            // Every road and every input meet both phases.
            const EPhase phase = k++ % 2 == 0 ? EPhase::Decoding : EPhase::Preparing;
            SCOPED_TRACE(std::string(road.name) + ", " + name(input) + " while " + name(phase));
            const int from = int(p.desktop.programLog(road.logIndex).size());
            ASSERT_TRUE(road.begin());
            const qint64 ms = stopTheLoad(p, input, phase, from, road.logIndex);
            report(road.name, input, phase, ms);
            EXPECT_GE(ms, 0);
            EXPECT_EQ(p.title(), title);
            EXPECT_TRUE(filesBelow(levels + QStringLiteral("temp0")) == undoFiles);
        }
        // The picture at its zoom, as before the loads.
        const QImage after = p.screen(QStringLiteral("desktop_load_stop_after_") +
                                      QString::fromLatin1(road.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        EXPECT_LT(differingShare(before, after, p.viewArea()), 0.002) << road.name;
    }
    // A second start that handed its file over ended with it.
    for (int i = 1; p.desktop.pid(i) != 0; ++i) EXPECT_EQ(p.desktop.waitForEnd(10000, i), 0) << i;
    {
        SCOPED_TRACE("a refused photo");
        // Too small a photo: its refusal waits in the load's window while the
        // open photo shows at its own zoom, and after it too.
        const QString small = p.desktop.home() + QStringLiteral("/photos/stamp.png");
        ASSERT_TRUE(kftest::WriteLargePhoto(small, 400, 300));
        ASSERT_GT(p.desktop.startProgram({small}), 0);
        const QString progress = p.waitForProgress();
        ASSERT_FALSE(progress.isEmpty());
        ASSERT_FALSE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("Message received: .*stamp")), 10000).isEmpty());
        QThread::msleep(1000);
        const QRect refusal = p.desktop.windowGeometry(progress).adjusted(-5, -30, 5, 5);
        QImage during = p.screen(QStringLiteral("desktop_load_stop_refusal"));
        // The refusal's window left out of the comparison.
        QImage reference = before;
        for (QImage* image : {&during, &reference})
            for (int y = std::max(0, refusal.top()); y <= std::min(image->height() - 1, refusal.bottom()); ++y)
                for (int x = std::max(0, refusal.left()); x <= std::min(image->width() - 1, refusal.right()); ++x)
                    image->setPixel(x, y, 0);
        EXPECT_LT(differingShare(reference, during, p.viewArea()), 0.002);
        const QRect r = p.desktop.windowGeometry(progress);
        ASSERT_TRUE(p.desktop.click(r.right() - 10 - 17, r.bottom() - 5 - 17));
        EXPECT_TRUE(p.desktop.waitForNoWindow(kProgressTitle, 10000, p.pid));
        EXPECT_EQ(p.title(), title);
        EXPECT_LT(differingShare(before, p.screen(), p.viewArea()), 0.002);
    }
    // The photo loads when nobody stops it, and gets its own fitting zoom.
    const int from = int(p.desktop.programLog().size());
    ASSERT_GT(p.desktop.startProgram({large}), 0);
    EXPECT_FALSE(p.desktop.waitForLog(kSeriesLoaded, 120000, 0, from).isEmpty()) << p.desktop.programLog().toStdString();
    EXPECT_FALSE(p.desktop.waitForWindow(naming(large), 30000, p.pid).isEmpty());
    EXPECT_TRUE(p.desktop.waitForNoWindow(kProgressTitle, 60000, p.pid));
    QThread::msleep(500);
    const QImage loaded = p.screen(QStringLiteral("desktop_load_stop_new_photo"));
    EXPECT_GT(differingShare(before, loaded, p.viewArea()), 0.2);
}

// The command line of the first start: its load is stopped by each input,
// and the window then comes up with the start page.
TEST(DesktopLoadStop, TheFirstStartsLoadIsStoppedByEveryInput) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    int k = 0;
    for (const EInput input : kInputs) {
        const EPhase phase = k++ % 2 == 0 ? EPhase::Preparing : EPhase::Decoding;
        SCOPED_TRACE(std::string(name(input)) + " while " + name(phase));
        CProgramOnADesktop p;
        ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
        p.pid = p.desktop.startProgram({large});
        ASSERT_GT(p.pid, 0);
        // Before the event loop runs, the program writes its start-up log.
        const QString progress = p.desktop.waitForWindow(kLoading, 60000, p.pid);
        ASSERT_FALSE(progress.isEmpty()) << p.desktop.output().toStdString();
        if (phase == EPhase::Preparing) {
            ASSERT_FALSE(p.desktop.waitForOutput(kDecoded, 30000).isEmpty());
        }
        ASSERT_FALSE(p.desktop.windowTitle(progress).isEmpty()) << "the load had ended before the input";
        const qint64 sent = DesktopNowMs();
        ASSERT_TRUE(send(p.desktop, progress, input, p.pid));
        const QString stopped = p.desktop.waitForOutput(kLoadStopped, kHangGuardMs);
        const qint64 ms = DesktopNowMs() - sent;
        if (!stopped.isEmpty()) std::printf("[ measure ] %s\n", stopped.toUtf8().constData());
        report("command line", input, phase, stopped.isEmpty() ? -1 : ms);
        ASSERT_FALSE(stopped.isEmpty()) << p.desktop.output().toStdString();
        expectTheStopTaken(stopped);
        // The window shows the start page, nothing of the photo.
        p.window = p.desktop.waitForWindow(QRegularExpression(QStringLiteral("^Keenframe")), 30000, p.pid);
        ASSERT_FALSE(p.window.isEmpty());
        EXPECT_FALSE(naming(large).match(p.title()).hasMatch()) << p.title().toStdString();
        EXPECT_FALSE(kSeriesLoaded.match(p.desktop.output()).hasMatch());
        if (input == EInput::StopButton) p.screen(QStringLiteral("desktop_load_stop_first_start"));
        // The close box ends the program, which held no photo.
        ASSERT_TRUE(p.desktop.closeWindow(p.window));
        EXPECT_EQ(p.desktop.waitForEnd(kHangGuardMs), 0);
    }
}

// A damaged photo named at the first start: its refusal waits in the load's
// window (the log tells it), and the close box or Escape ends the wait as
// the continue button does; the window then comes up with the start page:
// no photo opened, none named in its title. The close box ends the program.
TEST(DesktopLoadStop, TheCloseBoxAndEscapeEndARefusalsWait) {
    for (const EInput input : {EInput::CloseBox, EInput::Escape}) {
        SCOPED_TRACE(name(input));
        CProgramOnADesktop p;
        ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
        const QString cut = p.desktop.home() + QStringLiteral("/photos/cut harbour.png");
        ASSERT_TRUE(kftest::WriteLargePhoto(cut, 900, 600));
        {
            QFile f(cut);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.resize(f.size() / 2));
        }
        p.pid = p.desktop.startProgram({cut});
        ASSERT_GT(p.pid, 0);
        const QString progress = p.desktop.waitForWindow(kLoading, 60000, p.pid);
        ASSERT_FALSE(progress.isEmpty()) << p.desktop.output().toStdString();
        // The refusal: the window grows to show its log and waits.
        QElapsedTimer clock;
        clock.start();
        while (p.desktop.windowGeometry(progress).height() <= 150 && clock.elapsed() < 30000) QThread::msleep(100);
        ASSERT_GT(p.desktop.windowGeometry(progress).height(), 150) << p.desktop.programLog().toStdString();
        QThread::msleep(1000);
        ASSERT_FALSE(p.desktop.windowTitle(progress).isEmpty()) << "the refusal did not wait";
        if (input == EInput::CloseBox) p.screen(QStringLiteral("desktop_refusal_at_start"));
        ASSERT_TRUE(send(p.desktop, progress, input, p.pid));
        EXPECT_TRUE(p.desktop.waitForNoWindow(kLoading, kHangGuardMs, p.pid)) << "the refusal's window stayed" << p.desktop.output().toStdString();
        p.window = p.desktop.waitForWindow(QRegularExpression(QStringLiteral("^Keenframe")), 30000, p.pid);
        ASSERT_FALSE(p.window.isEmpty());
        // The refusal was of that photo, and it stays refused: nothing was
        // loaded, and the title names no file (a photo's title ends with
        // its path).
        EXPECT_FALSE(p.desktop.waitForOutput(QRegularExpression(QStringLiteral("^Error: cut harbour\\.png: "),
                                                                QRegularExpression::MultilineOption),
                                             10000)
                         .isEmpty())
            << p.desktop.output().toStdString();
        // (The window shows once the start has settled: whatever the start
        // opened is open by now.)
        QThread::msleep(1000);
        const QString title = p.desktop.windowTitle(p.window);
        EXPECT_FALSE(title.contains(QLatin1String("harbour")) || title.contains(QLatin1Char('/'))) << title.toStdString();
        EXPECT_FALSE(p.desktop.output().contains(QLatin1String("Series loaded"))) << p.desktop.output().toStdString();
        ASSERT_TRUE(p.desktop.closeWindow(p.window));
        EXPECT_EQ(p.desktop.waitForEnd(kHangGuardMs), 0);
    }
}

// Closing the main window while a job runs: the job stops and the program
// closes as usual (with the question about unsaved work when there is any,
// asked only once the job has stopped), and ends.
TEST(DesktopClose, ClosingTheWindowDuringAJobStopsItAndEndsTheProgram) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    {
        SCOPED_TRACE("a load of a second start");
        CProgramOnADesktop p;
        ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
        const QString open = p.desktop.home() + QStringLiteral("/photos/harbour.png");
        ASSERT_TRUE(kftest::WriteLargePhoto(open, 900, 600));
        ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
        const int from = int(p.desktop.programLog().size());
        ASSERT_GT(p.desktop.startProgram({large}), 0);
        ASSERT_FALSE(p.waitForProgress().isEmpty()) << p.desktop.programLog().toStdString();
        const qint64 close = DesktopNowMs();
        ASSERT_TRUE(p.desktop.closeWindow(p.window));
        EXPECT_EQ(p.desktop.waitForEnd(kHangGuardMs), 0);
        const qint64 ms = DesktopNowMs() - close;
        std::printf("[ measure ] close during a load: close to end %lld ms\n", (long long)ms);
        const QString log = p.desktop.programLog().mid(from);
        const qsizetype requested = log.indexOf(QLatin1String("Close requested during a job"));
        EXPECT_GE(requested, 0) << log.toStdString();
        const QRegularExpressionMatch stopped = kLoadStopped.match(log, std::max<qsizetype>(requested, 0));
        ASSERT_TRUE(stopped.hasMatch()) << log.toStdString();
        expectTheStopTaken(log.mid(stopped.capturedStart()).section(QLatin1Char('\n'), 0, 0));
        // The second start handed its file to a window that took it.
        EXPECT_EQ(p.desktop.waitForEnd(10000, 1), 0);
    }
    {
        SCOPED_TRACE("a recompute of a changed photo");
        CProgramOnADesktop p;
        ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
        ASSERT_TRUE(p.start(large)) << p.desktop.output().toStdString();
        const int from = int(p.desktop.programLog().size());
        ASSERT_TRUE(changeThePhoto(p));
        // A hang guard only: on two busy cores the run may take its time to show.
        const QString run = p.waitForProgress(120000);
        ASSERT_FALSE(run.isEmpty()) << "the slider started no run";
        const qint64 close = DesktopNowMs();
        ASSERT_TRUE(p.desktop.closeWindow(p.window));
        // The run stops, and the close goes on with the question.
        const QString question = p.desktop.waitForWindow(kQuestion, kHangGuardMs, p.pid);
        const qint64 asked = DesktopNowMs();
        // The log as it stood when the question showed, before it was answered.
        const QString atQuestion = p.desktop.programLog().mid(from);
        ASSERT_FALSE(question.isEmpty()) << atQuestion.toStdString();
        std::printf("[ measure ] close during a recompute: close to question %lld ms\n", (long long)(asked - close));
        EXPECT_FALSE(p.desktop.windows(p.pid).empty());
        p.screen(QStringLiteral("desktop_close_question"));
        // The question came after the run had stopped: its stop is in the
        // log before anything answered the question, and after the close.
        const qsizetype requested = atQuestion.indexOf(QLatin1String("Close requested during a job"));
        ASSERT_GE(requested, 0) << atQuestion.toStdString();
        const QRegularExpressionMatch stopped =
            QRegularExpression(QStringLiteral("Post-processing run stopped, .*")).match(atQuestion, requested);
        ASSERT_TRUE(stopped.hasMatch()) << "the question was asked while the run went on:\n"
                                        << atQuestion.toStdString();
        expectTheStopTaken(stopped.captured(0));
        ASSERT_TRUE(answerNo(p.desktop, question));
        EXPECT_EQ(p.desktop.waitForEnd(kHangGuardMs), 0);
    }
}

}  // namespace load_stop_desktop_test
