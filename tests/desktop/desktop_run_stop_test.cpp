// A full-size recompute on a desktop, stopped as a user stops it: the built
// program on two cores with a 24 MP photograph (preview mode off, as a photo
// opens),
// camera-shake correction, haze removal and structure set through the
// value boxes of the post-processing dock, then a change of the correction
// typed there, and Escape pressed through the X server at a random moment
// while the progress window names each step of the run in turn (the
// stack's sharpening and local contrast, the photographic settings, the
// sharpening). Each time the run ends stopped, and the program's log tells
// that the stop was taken by what the program did, not by how fast: no job,
// operator run or fill began after the stop, and the bands that were running
// ended at the next block of rows they reached. The picture on show stays
// the one before the change: the log names every picture the view is given,
// with a fingerprint of its pixels, and any given from the change on is the
// one before it again. How soon the run ends is a figure the
// test prints; the goal for it (half a second) is measured by
// scripts/bench_desktop_stop.sh on a quiet machine.
#include <gtest/gtest.h>

#include <sched.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "common/desktop_session.h"
#include "common/test_images.h"

namespace {

// Where the dock's value boxes are: their centres, from the right edge and
// the top of the main window's client area (the dock is on the right, its
// boxes in a fixed order from its top; the desktop's screen is 1600 x 1000),
// as a photo opens. A correction above 0 shows the camera-shake block's
// finer sliders and moves the boxes below it down.
struct SValueBox {
    const char* name;
    int fromRight, fromTop;
};
constexpr SValueBox kCorrection{"Correction", 114, 606};
constexpr SValueBox kHaze{"Remove haze", 114, 721};
constexpr SValueBox kStructure{"Structure", 114, 891};

// The part of the main window that shows the picture (left of the dock,
// below the tool bar).
QRect viewArea(const QRect& client) {
    return QRect(client.left() + 12, client.top() + 90, client.width() - 500, client.height() - 140);
}

// The share of the pixels of `area` in which two screenshots differ by more
// than a little (a redraw of the same picture may move a value by one).
double differingShare(const QImage& a, const QImage& b, const QRect& area) {
    const QRect r = area.intersected(a.rect()).intersected(b.rect());
    if (r.isEmpty()) return 1.0;
    qint64 differing = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y))) + std::abs(qGreen(a.pixel(x, y)) - qGreen(b.pixel(x, y))) +
                    std::abs(qBlue(a.pixel(x, y)) - qBlue(b.pixel(x, y))) >
                6)
                ++differing;
    return double(differing) / double(qint64(r.width()) * r.height());
}

// The log line of each picture the view is given, with its fingerprint.
const QRegularExpression kViewPicture(QStringLiteral("^View picture \\d+: \\d+ x \\d+, fingerprint ([0-9a-f]{8})"),
                                      QRegularExpression::MultilineOption);

// The fingerprints of the pictures the view was given in `log`, in order.
QStringList viewFingerprints(const QString& log) {
    QStringList found;
    for (QRegularExpressionMatchIterator it = kViewPicture.globalMatch(log); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The log line of a stopped run, with the work begun after the stop.
const QRegularExpression kStopped(QStringLiteral(
    "Post-processing run stopped, (\\d+) ms after the stop request; work begun after the stop: (\\d+) pool jobs, "
    "(\\d+) operator runs, (\\d+) fill slices, (\\d+) row blocks"));

struct SWorkAfterStop {
    bool read = false;
    long jobs = 0, operators = 0, slices = 0, rowBlocks = 0;
};

SWorkAfterStop workAfterStop(const QString& line) {
    const QRegularExpressionMatch m = kStopped.match(line);
    if (!m.hasMatch()) return {};
    return {true, m.captured(2).toLong(), m.captured(3).toLong(), m.captured(4).toLong(), m.captured(5).toLong()};
}

// The stop was taken by what the program did: on its two cores no job of the
// pool, no operator and no fill began after it (one each at most, begun in
// the instant the flag was raised), and each band that was running reached
// one block of rows with the stop pending, a few in all for the passes the
// step was in. A step that went on after the stop begins jobs or operators,
// a band that looked and went on reaches a block every 16 of its rows
// (hundreds in a band of a 24 MP photo).
void expectTheStopTaken(const SWorkAfterStop& work, const QString& line) {
    EXPECT_LE(work.jobs, 2) << line.toStdString();
    EXPECT_LE(work.operators, 1) << line.toStdString();
    EXPECT_LE(work.slices, 1) << line.toStdString();
    EXPECT_LE(work.rowBlocks, 16) << line.toStdString();
}

class RunStopOnTheDesktop : public ::testing::Test {
protected:
    // Types a value into a value box of the dock (the box selects its text
    // on the click; Return hands the value to the slider).
    bool setValue(const SValueBox& box, int value) {
        const QRect client = desktop.clientArea(main);
        if (!client.isValid()) return false;
        const int x = client.right() + 1 - box.fromRight, y = client.top() + box.fromTop;
        // The pointer may rest on the box from the last value: a move to
        // where it is already never ends.
        return desktop.movePointer(x - 40, y) && desktop.click(x, y) && desktop.key(QStringLiteral("ctrl+a")) &&
               desktop.type(QString::number(value)) && desktop.key(QStringLiteral("Return"));
    }
    // The title of the progress window of the program, empty without one.
    QString progressTitle() {
        bool listed = false;
        return progressTitle(&listed);
    }
    // The same; *listed false when the window list could not be read (a
    // window manager busy on a loaded machine): the program's main window
    // is always on the list, so an empty one tells nothing.
    QString progressTitle(bool* listed) {
        const std::vector<kftest::SDesktopWindow> list = desktop.windows(pid);
        *listed = !list.empty();
        for (const kftest::SDesktopWindow& w : list)
            if (w.title.startsWith(QLatin1String("Progress"))) return w.title;
        return {};
    }
    // Waits until a run the last input started has shown its progress
    // window and ended.
    bool runEnds(int boundMs) {
        const qint64 t0 = kftest::DesktopNowMs();
        while (progressTitle().isEmpty() && kftest::DesktopNowMs() - t0 < 5000) QThread::msleep(20);
        return desktop.waitForNoWindow(QRegularExpression(QStringLiteral("^Progress")), boundMs, pid);
    }

    // Waits until no run has shown its progress window for a while (the
    // window of one step may close just before the next step's opens) and
    // the picture on show has stopped changing: on a loaded machine a run's
    // last picture may reach the screen after its window went.
    bool settled(int boundMs) {
        const qint64 t0 = kftest::DesktopNowMs();
        qint64 quietSince = -1;
        QImage quietPicture;
        while (kftest::DesktopNowMs() - t0 < boundMs) {
            bool listed = false;
            const bool running = !progressTitle(&listed).isEmpty() || !listed;
            if (running) {
                quietSince = -1;
            } else if (quietSince < 0) {
                quietSince = kftest::DesktopNowMs();
                quietPicture = desktop.screenshot();
            } else if (kftest::DesktopNowMs() - quietSince >= 800) {
                const QImage now = desktop.screenshot();
                const QRect client = desktop.clientArea(main);
                if (!quietPicture.isNull() && !now.isNull() && client.isValid() &&
                    differingShare(quietPicture, now, viewArea(client)) < 0.001)
                    return true;
                quietSince = kftest::DesktopNowMs();
                quietPicture = now;
            }
            QThread::msleep(50);
        }
        return false;
    }

    kftest::DesktopSession desktop;
    qint64 pid = 0;
    QString main;
};

TEST_F(RunStopOnTheDesktop, EscapeStopsAFullSizeRecomputeInEveryStepWithNoWorkBegunAfterTheStop) {
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    const QString photo = desktop.home() + QStringLiteral("/photos/field.jpg");
    ASSERT_TRUE(kftest::WriteLargePhoto(photo, 6000, 4000)) << "python3-skimage's photographs are part of the set-up";
    // The program on two cores, where the steps of a full-size run take
    // longest: it takes this thread's cores when it starts.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    pid = desktop.startProgram({photo}, {QStringLiteral("LANG=en_GB.UTF-8"), QStringLiteral("LC_ALL=en_GB.UTF-8")});
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    ASSERT_GT(pid, 0);
    main = desktop.waitForWindow(QRegularExpression(QRegularExpression::escape(QFileInfo(photo).fileName())), 90000, pid);
    ASSERT_FALSE(main.isEmpty()) << desktop.output().toStdString();
    ASSERT_FALSE(desktop.waitForOutput(QRegularExpression(QStringLiteral("Series loaded: 1 exposure")), 60000).isEmpty())
        << desktop.output().toStdString();
    // The photo's first run at full size.
    ASSERT_TRUE(desktop.waitForNoWindow(QRegularExpression(QStringLiteral("^Progress")), 120000, pid));
    QThread::msleep(1000);
    ASSERT_TRUE(desktop.waitForNoWindow(QRegularExpression(QStringLiteral("^Progress")), 120000, pid));

    // Every step of the run does work: haze and structure fill the
    // photographic settings, the correction sharpens (set last: its finer
    // sliders move the boxes below it).
    for (const auto& [box, value] : {std::pair{kStructure, 40}, std::pair{kHaze, 50}, std::pair{kCorrection, 60}}) {
        SCOPED_TRACE(box.name);
        const int changed = int(desktop.output().size());
        ASSERT_TRUE(setValue(box, value));
        ASSERT_TRUE(runEnds(180000)) << desktop.output().toStdString();
        // The run's picture has reached the view (a hang guard only).
        ASSERT_FALSE(desktop.waitForOutput(kViewPicture, 180000, 0, changed).isEmpty())
            << desktop.output().mid(changed).toStdString();
    }
    desktop.screenshot(QStringLiteral("desktop_run_stop_settings"));

    const char* const steps[] = {"Post-processing: Sharpen", "Post-processing: Local contrast", "Image settings",
                                 "Sharpening"};
    std::mt19937 random(20261216u);
    int correction = 60;
    for (const char* step : steps) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(step) + ", round " + std::to_string(round));
            // The progress window names the step: Escape at a random moment
            // of it. A short step may pass between two looks at the
            // window's title; the run then ends, and the next change tries
            // again.
            int from = 0;
            QString title;
            for (int attempt = 0; attempt < 8 && !title.contains(QLatin1String(step)); ++attempt) {
                // A run of the last attempt that went through has given the
                // view its picture before the next change (a hang guard only).
                if (attempt > 0) {
                    ASSERT_FALSE(desktop.waitForOutput(kViewPicture, 180000, 0, from).isEmpty())
                        << desktop.output().mid(from).toStdString();
                }
                ASSERT_TRUE(settled(180000));
                from = int(desktop.output().size());
                correction = correction == 60 ? 65 : 60;
                ASSERT_TRUE(setValue(kCorrection, correction));
                const qint64 t0 = kftest::DesktopNowMs();
                bool shown = false;
                while (kftest::DesktopNowMs() - t0 < 180000) {
                    title = progressTitle();
                    shown = shown || !title.isEmpty();
                    const bool over = title.isEmpty() && (shown || kftest::DesktopNowMs() - t0 > 5000);
                    if (title.contains(QLatin1String(step)) || over) break;
                }
            }
            ASSERT_TRUE(title.contains(QLatin1String(step))) << "the runs passed the step unseen";
            QThread::msleep(std::uniform_int_distribution<int>(0, 60)(random));
            const qint64 sent = kftest::DesktopNowMs();
            ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
            // A hang guard only: a stop that is taken ends the run long before.
            const QString line = desktop.waitForOutput(kStopped, 60000, 0, from);
            const qint64 ended = kftest::DesktopNowMs();
            ASSERT_FALSE(line.isEmpty()) << desktop.output().mid(from).toStdString();
            std::printf("[ measure ] %s: Escape sent, the run ended %lld ms later (%s)\n", step,
                        static_cast<long long>(ended - sent), qPrintable(line.trimmed()));
            const SWorkAfterStop work = workAfterStop(line);
            ASSERT_TRUE(work.read) << line.toStdString();
            expectTheStopTaken(work, line);
            ASSERT_TRUE(desktop.waitForNoWindow(QRegularExpression(QStringLiteral("^Progress")), 30000, pid));
            // Once the program is idle again (whatever the stopped run would
            // have shown has been handed over by then), every picture the
            // view was given since the change is the one before it, which
            // stays under the note that it is outdated.
            ASSERT_TRUE(settled(180000));
            const QStringList before = viewFingerprints(desktop.output().left(from));
            ASSERT_FALSE(before.isEmpty());
            const QString since = desktop.output().mid(from);
            for (const QString& shown : viewFingerprints(since))
                EXPECT_EQ(shown, before.last()) << since.toStdString();
            if (round == 0)
                desktop.screenshot(QStringLiteral("desktop_run_stop_") +
                                   QString::fromLatin1(step).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")),
                                                                     QStringLiteral("_")));
        }
    }
}

}  // namespace
