// Second starts of the built program on a real desktop (Xvfb and openbox):
// the program is ONE per user folder. A second start hands its file to the
// running program and ends, whatever that program is doing: loading a large
// photo, starting up with one, holding a refusal or a question for the user,
// closing. What the tests look at is what a user has: the program processes
// of the test's home, their windows and titles, the files opened (the
// program's log), never how fast.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

#include "common/desktop_session.h"
#include "common/test_images.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace second_start_desktop_test {

namespace {

using kftest::DesktopSession;

// The 24-megapixel photograph, written once and kept in the tests' output
// folder (the load-stop tests share it).
QString largePhoto() {
    static const QString path = [] {
        const QString file = QString::fromUtf8(kftest::outputDir()) + QStringLiteral("/desktop-photo-6000x4000.png");
        if (QImageReader(file).size() == QSize(6000, 4000)) return file;
        const QString part = QString::fromUtf8(kftest::outputDir()) +
                             QStringLiteral("/desktop-photo-writing-%1.png").arg(qint64(::getpid()));
        if (!kftest::WriteLargePhoto(part, 6000, 4000)) return QString();
        QFile::remove(file);
        return QFile::rename(part, file) ? file : QString();
    }();
    return path;
}

QRegularExpression naming(const QString& file) {
    return QRegularExpression(QRegularExpression::escape(QFileInfo(file).fileName()) + QStringLiteral("$"));
}

const QRegularExpression kProgressTitle(QStringLiteral("^Progress"));
const QRegularExpression kMainTitle(QStringLiteral("^Keenframe"));
// The question about unsaved work: a message box of the program without a
// title of its own.
const QRegularExpression kQuestion(QStringLiteral("^keenframe$"));

// The program processes of this desktop's home: the built program's
// processes (by their executable) whose HOME is the test's.
QList<qint64> programProcesses(const DesktopSession& desktop) {
    const QString program = QFileInfo(kftest::BuiltProgram()).canonicalFilePath();
    const QByteArray home = "HOME=" + QFile::encodeName(desktop.home());
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) continue;
        const QString proc = QStringLiteral("/proc/") + entry;
        if (QFileInfo(proc + QStringLiteral("/exe")).canonicalFilePath() != program) continue;
        QFile environ(proc + QStringLiteral("/environ"));
        if (!environ.open(QIODevice::ReadOnly)) continue;
        if (environ.readAll().split('\0').contains(home)) found << pid;
    }
    return found;
}

// Waits until exactly `count` program processes of the home remain; the
// processes then.
QList<qint64> waitForPrograms(const DesktopSession& desktop, int count, int boundMs) {
    QElapsedTimer clock;
    clock.start();
    QList<qint64> found = programProcesses(desktop);
    while (found.size() != count && clock.elapsed() < boundMs) {
        QThread::msleep(100);
        found = programProcesses(desktop);
    }
    return found;
}

// The files a program took from second starts, in the order it took them.
QStringList received(const QString& log) {
    static const QRegularExpression line(QStringLiteral("^Message received: (.*)$"),
                                         QRegularExpression::MultilineOption);
    QStringList files;
    for (auto it = line.globalMatch(log); it.hasNext();) files << it.next().captured(1);
    return files;
}


// A desktop with the English program (the titles the tests look for) and
// photos of the home.
class CDesktop {
public:
    CDesktop() {
        QDir().mkpath(desktop.userFile(QString()));
        QFile language(desktop.userFile(QStringLiteral("language.ini")));
        if (language.open(QIODevice::WriteOnly)) language.write("[General]\nlocale=en_GB\n");
    }
    // Ends the programs of the home that the session did not start itself
    // (one started for files a closing program still owed), by their ids.
    ~CDesktop() {
        for (const qint64 other : programProcesses(desktop))
            if (!m_Pids.contains(other)) ::kill(pid_t(other), SIGKILL);
    }

    // Starts the program; its pid (0 when it did not start). The session
    // numbers the programs in the order they were started.
    qint64 launch(const QStringList& args) {
        const qint64 id = desktop.startProgram(args);
        if (id > 0) m_Pids << id;
        return id;
    }
    int started() const { return int(m_Pids.size()); }
    // The session's index of a program started here, or -1.
    int indexOf(qint64 id) const { return int(m_Pids.indexOf(id)); }

    // A photo of w x h in the home's photo folder.
    QString photo(const QString& name, int w = 900, int h = 600) {
        const QString path = desktop.home() + QStringLiteral("/photos/") + name;
        return kftest::WriteLargePhoto(path, w, h) ? path : QString();
    }
    // Starts the program with the photo and waits until its window shows it.
    bool start(const QString& photo) {
        pid = launch({photo});
        if (pid <= 0) return false;
        window = desktop.waitForWindow(naming(photo), 90000, pid);
        if (window.isEmpty()) return false;
        if (desktop.waitForOutput(QRegularExpression(QStringLiteral("Series loaded: ")), 60000).isEmpty()) return false;
        // The window settles (the first result fitted to it).
        QThread::msleep(1500);
        return true;
    }
    QString title() const { return desktop.windowTitle(window); }
    // Every second start started so far (index 1 on) has ended with 0.
    void expectSecondStartsEnded(int boundMs = 60000) {
        for (int i = 1; i < started(); ++i) EXPECT_EQ(desktop.waitForEnd(boundMs, i), 0) << "second start " << i;
    }
    // The progress window once it holds a refusal: its log shows, which makes
    // it tall.
    QString waitForRefusal(int boundMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        do {
            for (const kftest::SDesktopWindow& w : desktop.windows(pid))
                if (kProgressTitle.match(w.title).hasMatch() && desktop.windowGeometry(w.id).height() > 150) return w.id;
            QThread::msleep(100);
        } while (clock.elapsed() < boundMs);
        return {};
    }
    // Moves the dock's first slider: the photo has unsaved work then.
    bool changeThePhoto() {
        const QRect frame = desktop.windowGeometry(window);
        return desktop.activate(window) && desktop.click(frame.right() - 100, frame.top() + 623);
    }

    DesktopSession desktop;
    qint64 pid = 0;
    QString window;

private:
    QList<qint64> m_Pids;
};

// Answers the question about unsaved work with its middle button, "No".
bool answerNo(DesktopSession& desktop, const QString& question) {
    const QRect r = desktop.windowGeometry(question);
    return !r.isEmpty() && desktop.activate(question) && desktop.click(r.center().x(), r.bottom() - 22);
}

// Starts one second start per photo, all within about a second.
void startBurst(CDesktop& p, const QStringList& photos) {
    for (const QString& photo : photos) {
        ASSERT_GT(p.launch({photo}), 0);
        QThread::msleep(40);
    }
}

}  // namespace

// A second start hands its file to the running window at any moment: during
// a load the newer file replaces it; while a refusal waits for the user the
// file waits for the answer; while the window closes the second start waits
// for the program's end and then opens its file as the program.
TEST(DesktopSecondStart, ItsFileIsNeverLost) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.photo(QStringLiteral("harbour.png"));
    const QString other = p.photo(QStringLiteral("lighthouse.png"), 800, 640);
    const QString third = p.photo(QStringLiteral("meadow.png"), 700, 700);
    const QString small = p.photo(QStringLiteral("stamp.png"), 400, 300);
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    {
        SCOPED_TRACE("during a load");
        const int from = int(p.desktop.programLog().size());
        ASSERT_GT(p.launch({large}), 0);
        ASSERT_FALSE(p.desktop.waitForWindow(kProgressTitle, 60000, p.pid).isEmpty());
        ASSERT_GT(p.launch({other}), 0);
        EXPECT_FALSE(p.desktop.waitForWindow(naming(other), 90000, p.pid).isEmpty())
            << p.desktop.programLog().mid(from).toStdString();
        const QString log = p.desktop.programLog().mid(from);
        EXPECT_EQ(received(log), (QStringList{large, other})) << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String("replaces the running load"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QLatin1String("Load stopped: "))) << log.toStdString();
        p.expectSecondStartsEnded();
    }
    {
        SCOPED_TRACE("while a refusal waits for the user");
        // Too small a photo: the load's window holds the refusal until the
        // user goes on.
        ASSERT_GT(p.launch({small}), 0);
        const QString refusal = p.waitForRefusal();
        ASSERT_FALSE(refusal.isEmpty()) << p.desktop.programLog().toStdString();
        const int from = int(p.desktop.programLog().size());
        ASSERT_GT(p.launch({third}), 0);
        // The second start ends at once: its file is kept.
        p.expectSecondStartsEnded();
        // Not opened yet: the window still shows the photo before.
        EXPECT_TRUE(naming(other).match(p.title()).hasMatch()) << p.title().toStdString();
        p.desktop.screenshot(QStringLiteral("desktop_second_start_kept_during_refusal"));
        // The continue button is where the stop button is.
        const QRect r = p.desktop.windowGeometry(refusal);
        ASSERT_TRUE(p.desktop.click(r.right() - 10 - 17, r.bottom() - 5 - 17));
        EXPECT_FALSE(p.desktop.waitForWindow(naming(third), 90000, p.pid).isEmpty())
            << p.desktop.programLog().mid(from).toStdString();
        EXPECT_EQ(received(p.desktop.programLog().mid(from)), QStringList{third});
    }
    {
        SCOPED_TRACE("while the window closes");
        ASSERT_TRUE(p.changeThePhoto());
        QThread::msleep(500);
        EXPECT_TRUE(p.desktop.waitForNoWindow(kProgressTitle, 60000, p.pid));
        ASSERT_TRUE(p.desktop.closeWindow(p.window));
        const QString question = p.desktop.waitForWindow(kQuestion, 30000, p.pid);
        ASSERT_FALSE(question.isEmpty()) << "the changed photo asked nothing";
        const qint64 next = p.launch({other});
        ASSERT_GT(next, 0);
        const int index = p.indexOf(next);
        // It waits while the question waits: no second program, no window.
        EXPECT_EQ(p.desktop.waitForEnd(2000, index), -2);
        EXPECT_EQ(programProcesses(p.desktop).size(), 2);  // the program and the waiting start
        EXPECT_TRUE(p.desktop.windows(next).empty());
        ASSERT_TRUE(answerNo(p.desktop, question));
        EXPECT_EQ(p.desktop.waitForEnd(30000), 0);
        // Then it is the program, with its photo.
        EXPECT_FALSE(p.desktop.waitForWindow(naming(other), 90000, next).isEmpty())
            << p.desktop.output(index).toStdString();
        EXPECT_EQ(waitForPrograms(p.desktop, 1, 30000), QList<qint64>{next});
        EXPECT_TRUE(p.desktop.output(index).contains(QLatin1String("this start is the program now")));
        p.desktop.screenshot(QStringLiteral("desktop_second_start_after_close"));
    }
}

// Twenty second starts within a second while a large photo loads: one
// program at the end, every file handed over taken once, in the order they
// came, and the last one open.
TEST(DesktopSecondStart, TwentyStartsDuringALoadLeaveOneProgramWithTheLastFile) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    QStringList photos;
    for (int i = 0; i < 20; ++i) photos << p.photo(QStringLiteral("burst%1.png").arg(i, 2, 10, QLatin1Char('0')), 900 + 8 * i, 600);
    ASSERT_FALSE(photos.contains(QString()));
    ASSERT_TRUE(p.start(p.photo(QStringLiteral("harbour.png")))) << p.desktop.output().toStdString();
    const int from = int(p.desktop.programLog().size());
    ASSERT_GT(p.launch({large}), 0);
    ASSERT_FALSE(p.desktop.waitForWindow(kProgressTitle, 60000, p.pid).isEmpty());
    startBurst(p, photos);
    p.expectSecondStartsEnded();
    EXPECT_EQ(waitForPrograms(p.desktop, 1, 30000), QList<qint64>{p.pid});
    // The last file taken stays open.
    QElapsedTimer clock;
    clock.start();
    QStringList taken;
    while (clock.elapsed() < 180000) {
        taken = received(p.desktop.programLog().mid(from));
        if (taken.size() >= 21 && naming(taken.last()).match(p.title()).hasMatch() &&
            p.desktop.windows(p.pid).size() == 1)
            break;
        QThread::msleep(200);
    }
    const QString log = p.desktop.programLog().mid(from);
    ASSERT_EQ(taken.size(), 21) << log.toStdString();
    EXPECT_EQ(taken.first(), large);
    // Each file once.
    EXPECT_EQ(QSet<QString>(taken.begin(), taken.end()).size(), 21);
    for (const QString& photo : photos) EXPECT_TRUE(taken.contains(photo)) << photo.toStdString();
    EXPECT_TRUE(naming(taken.last()).match(p.title()).hasMatch()) << p.title().toStdString();
    p.desktop.screenshot(QStringLiteral("desktop_second_start_twenty_during_a_load"));
    EXPECT_EQ(programProcesses(p.desktop).size(), 1);
}

// Twenty second starts within a second while the program starts with a
// large photo: one program, which opens its own photo and every file handed
// over once.
TEST(DesktopSecondStart, TwentyStartsDuringAStartWithALargePhotoLeaveOneProgram) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    QStringList photos;
    for (int i = 0; i < 20; ++i) photos << p.photo(QStringLiteral("burst%1.png").arg(i, 2, 10, QLatin1Char('0')), 900 + 8 * i, 600);
    ASSERT_FALSE(photos.contains(QString()));
    p.pid = p.launch({large});
    ASSERT_GT(p.pid, 0);
    // The program has taken its folder (its start-up log begins then).
    ASSERT_FALSE(p.desktop.waitForOutput(QRegularExpression(QStringLiteral("^Programm-ID")), 30000).isEmpty());
    startBurst(p, photos);
    p.expectSecondStartsEnded();
    EXPECT_EQ(waitForPrograms(p.desktop, 1, 30000), QList<qint64>{p.pid});
    QElapsedTimer clock;
    clock.start();
    QStringList taken;
    p.window = p.desktop.waitForWindow(kMainTitle, 120000, p.pid);
    ASSERT_FALSE(p.window.isEmpty()) << p.desktop.output().toStdString();
    while (clock.elapsed() < 180000) {
        taken = received(p.desktop.programLog());
        if (taken.size() >= 20 && naming(taken.last()).match(p.title()).hasMatch() &&
            p.desktop.windows(p.pid).size() == 1)
            break;
        QThread::msleep(200);
    }
    const QString log = p.desktop.output();
    ASSERT_EQ(taken.size(), 20) << log.toStdString();
    EXPECT_EQ(QSet<QString>(taken.begin(), taken.end()).size(), 20);
    for (const QString& photo : photos) EXPECT_TRUE(taken.contains(photo)) << photo.toStdString();
    // Its own photo was taken first (its load may have given way to the
    // files that came).
    const QString all = p.desktop.output();
    const qsizetype own = all.indexOf(QStringLiteral("Command Line Load:") + large);
    EXPECT_GE(own, 0) << all.toStdString();
    EXPECT_LT(own, all.indexOf(QStringLiteral("Message received: ")));
    EXPECT_TRUE(naming(taken.last()).match(p.title()).hasMatch()) << p.title().toStdString();
    p.desktop.screenshot(QStringLiteral("desktop_second_start_twenty_during_a_start"));
    EXPECT_EQ(programProcesses(p.desktop).size(), 1);
}

// Several first starts at the same moment race for the folder: exactly one
// becomes the program, and it opens every photo of them once.
TEST(DesktopSecondStart, StartsRacingForTheFolderMakeOneProgram) {
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    QStringList photos;
    for (int i = 0; i < 6; ++i) photos << p.photo(QStringLiteral("race%1.png").arg(i), 900 + 8 * i, 600);
    ASSERT_FALSE(photos.contains(QString()));
    for (const QString& photo : photos) ASSERT_GT(p.launch({photo}), 0);
    const QList<qint64> programs = waitForPrograms(p.desktop, 1, 60000);
    ASSERT_EQ(programs.size(), 1);
    const int index = p.indexOf(programs.first());
    ASSERT_GE(index, 0);
    for (int i = 0; i < photos.size(); ++i)
        if (i != index) {
            EXPECT_EQ(p.desktop.waitForEnd(60000, i), 0) << i;
        }
    p.pid = programs.first();
    p.window = p.desktop.waitForWindow(kMainTitle, 120000, p.pid);
    ASSERT_FALSE(p.window.isEmpty());
    // Its own photo at start, the five others handed over.
    QElapsedTimer clock;
    clock.start();
    QStringList taken;
    while (clock.elapsed() < 120000) {
        taken = received(p.desktop.programLog(index));
        if (taken.size() >= 5 && naming(taken.last()).match(p.title()).hasMatch()) break;
        QThread::msleep(200);
    }
    QStringList expected = photos;
    expected.removeAt(index);
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, expected) << p.desktop.output(index).toStdString();
    EXPECT_EQ(programProcesses(p.desktop), QList<qint64>{p.pid});
}

// A close request while a refusal waits closes the program (the refusal is
// answered as its continue button would). A file handed over while the
// refusal waited is not lost: the program starts again for it.
TEST(DesktopSecondStart, AClosedWindowWithARefusalEndsAndItsKeptFileOpensAfterwards) {
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.photo(QStringLiteral("harbour.png"));
    const QString small = p.photo(QStringLiteral("stamp.png"), 400, 300);
    const QString kept = p.photo(QStringLiteral("meadow.png"), 700, 700);
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    ASSERT_GT(p.launch({small}), 0);
    ASSERT_FALSE(p.waitForRefusal().isEmpty()) << p.desktop.programLog().toStdString();
    ASSERT_GT(p.launch({kept}), 0);
    p.expectSecondStartsEnded();
    ASSERT_TRUE(p.desktop.closeWindow(p.window));
    EXPECT_EQ(p.desktop.waitForEnd(60000), 0) << p.desktop.programLog().toStdString();
    EXPECT_TRUE(p.desktop.programLog().contains(QLatin1String("Close requested while a refusal waits")));
    // The program that opens the kept file is the only one.
    const QString window = p.desktop.waitForWindow(naming(kept), 120000);
    EXPECT_FALSE(window.isEmpty()) << p.desktop.programLog().toStdString();
    EXPECT_EQ(waitForPrograms(p.desktop, 1, 30000).size(), 1);
    p.desktop.screenshot(QStringLiteral("desktop_second_start_kept_file_after_close"));
}

// A second start while the question about unsaved work (asked for the file
// of an earlier second start) waits: its file is kept, and opens after the
// answer, after the earlier one.
TEST(DesktopSecondStart, DuringTheUnsavedWorkQuestionItsFileWaitsForTheAnswer) {
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.photo(QStringLiteral("harbour.png"));
    const QString first = p.photo(QStringLiteral("lighthouse.png"), 800, 640);
    const QString second = p.photo(QStringLiteral("meadow.png"), 700, 700);
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    ASSERT_TRUE(p.changeThePhoto());
    QThread::msleep(500);
    EXPECT_TRUE(p.desktop.waitForNoWindow(kProgressTitle, 60000, p.pid));
    const int from = int(p.desktop.programLog().size());
    ASSERT_GT(p.launch({first}), 0);
    const QString question = p.desktop.waitForWindow(kQuestion, 30000, p.pid);
    ASSERT_FALSE(question.isEmpty()) << "the changed photo asked nothing";
    ASSERT_GT(p.launch({second}), 0);
    // Both second starts end: their files are kept.
    p.expectSecondStartsEnded();
    EXPECT_TRUE(naming(open).match(p.title()).hasMatch()) << p.title().toStdString();
    ASSERT_TRUE(answerNo(p.desktop, question));
    EXPECT_FALSE(p.desktop.waitForWindow(naming(second), 90000, p.pid).isEmpty())
        << p.desktop.programLog().mid(from).toStdString();
    EXPECT_EQ(received(p.desktop.programLog().mid(from)), (QStringList{first, second}));
    EXPECT_EQ(programProcesses(p.desktop), QList<qint64>{p.pid});
}

// A second start while the window closes during a load (the load stops,
// then the program ends): it waits for that end and opens its photo as the
// one program.
TEST(DesktopSecondStart, DuringACloseItWaitsAndBecomesTheProgram) {
    const QString large = largePhoto();
    ASSERT_FALSE(large.isEmpty()) << "the 24-megapixel photo could not be written";
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.photo(QStringLiteral("harbour.png"));
    const QString other = p.photo(QStringLiteral("lighthouse.png"), 800, 640);
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    ASSERT_GT(p.launch({large}), 0);
    ASSERT_FALSE(p.desktop.waitForWindow(kProgressTitle, 60000, p.pid).isEmpty());
    ASSERT_TRUE(p.desktop.closeWindow(p.window));
    ASSERT_FALSE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("Close requested during a job")), 30000).isEmpty());
    const qint64 next = p.launch({other});
    ASSERT_GT(next, 0);
    const int index = p.indexOf(next);
    EXPECT_EQ(p.desktop.waitForEnd(60000), 0);
    // The load's second start handed its file over before the close.
    EXPECT_EQ(p.desktop.waitForEnd(60000, 1), 0);
    EXPECT_FALSE(p.desktop.waitForWindow(naming(other), 90000, next).isEmpty()) << p.desktop.output(index).toStdString();
    EXPECT_EQ(waitForPrograms(p.desktop, 1, 30000), QList<qint64>{next});
}

// A program that does not answer at all (stopped here) is told to the user
// by the second start, which ends without touching the folder.
TEST(DesktopSecondStart, AProgramThatDoesNotAnswerIsToldToTheUser) {
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString open = p.photo(QStringLiteral("harbour.png"));
    const QString other = p.photo(QStringLiteral("lighthouse.png"), 800, 640);
    ASSERT_TRUE(p.start(open)) << p.desktop.output().toStdString();
    const QByteArray startLog = [&] {
        QFile f(p.desktop.userFile(QStringLiteral("startup.log")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_EQ(::kill(pid_t(p.pid), SIGSTOP), 0);
    const qint64 second = p.launch({other});
    ASSERT_GT(second, 0);
    const int index = p.indexOf(second);
    const QString message = p.desktop.waitForWindow(QRegularExpression(QStringLiteral("^Keenframe$")), 90000, second);
    ASSERT_FALSE(message.isEmpty()) << p.desktop.output(index).toStdString();
    QThread::msleep(500);
    p.desktop.screenshot(QStringLiteral("desktop_second_start_no_answer"));
    ::kill(pid_t(p.pid), SIGCONT);
    ASSERT_TRUE(p.desktop.activate(message));
    ASSERT_TRUE(p.desktop.key(QStringLiteral("Return")));
    EXPECT_EQ(p.desktop.waitForEnd(30000, index), 4);
    EXPECT_TRUE(p.desktop.output(index).contains(QLatin1String("does not answer"))) << p.desktop.output(index).toStdString();
    // The running program is untouched: its start-up log, its title, alone;
    // the text the second start had sent before it gave up is not opened
    // when the program goes on.
    EXPECT_TRUE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("Message received")), 3000).isEmpty());
    QFile f(p.desktop.userFile(QStringLiteral("startup.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), startLog);
    EXPECT_TRUE(naming(open).match(p.title()).hasMatch())
        << p.title().toStdString() << "\n" << p.desktop.programLog().toStdString();
    EXPECT_EQ(programProcesses(p.desktop), QList<qint64>{p.pid});
}

}  // namespace second_start_desktop_test
