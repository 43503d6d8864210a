// The command line of the built program on a real desktop (Xvfb and
// openbox). Of several files named at the start or handed over by a second
// start the first opens and the others are refused in the program's own
// words, whatever their endings, their case and the blanks in their names.
// The installation run writes its files and ends with 0 beside a program
// that runs on the same folder as well as alone, and the running program
// goes on as it was. What the tests look at is what a user has: the
// windows and their titles, the files, the program's log.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <map>

#include "common/desktop_session.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace command_line_desktop_test {

namespace {

using kftest::DesktopSession;

// Hang guards only: what proves a step is the window or the log line.
constexpr int kHangGuardMs = 90000;

const QRegularExpression kProgressTitle(QStringLiteral("^Progress"));

QRegularExpression naming(const QString& file) {
    return QRegularExpression(QRegularExpression::escape(QFileInfo(file).fileName()) + QStringLiteral("$"));
}

// The refusal of a file beyond the first, as the log has it.
QRegularExpression onlyOne(const QString& file) {
    return QRegularExpression(QStringLiteral("^Error: ") + QRegularExpression::escape(QFileInfo(file).fileName()) +
                              QStringLiteral(": Only one image can be loaded\\.$"),
                              QRegularExpression::MultilineOption);
}

// A desktop with the English program (the titles and words the tests look
// for).
class CDesktop {
public:
    CDesktop() {
        QDir().mkpath(desktop.userFile(QString()));
        QFile language(desktop.userFile(QStringLiteral("language.ini")));
        if (language.open(QIODevice::WriteOnly)) language.write("[General]\nlocale=en_GB\n");
    }
    // A photo of the home's photo folder.
    QString photo(const QString& name, int w = 900, int h = 600) {
        const QString path = desktop.home() + QStringLiteral("/photos/") + name;
        return kftest::WriteLargePhoto(path, w, h) ? path : QString();
    }
    // The refusal waits in the load's window for the user, which then
    // shows its log (it grows tall); Escape ends the wait. (Escape while
    // the load still runs would stop it.)
    void answerRefusal() {
        QString refusal;
        for (int i = 0; i < kHangGuardMs / 100 && refusal.isEmpty(); ++i) {
            for (const kftest::SDesktopWindow& w : desktop.windows(pid))
                if (kProgressTitle.match(w.title).hasMatch() && desktop.windowGeometry(w.id).height() > 150) refusal = w.id;
            if (refusal.isEmpty()) QThread::msleep(100);
        }
        ASSERT_FALSE(refusal.isEmpty()) << desktop.programLog().toStdString();
        ASSERT_TRUE(desktop.activate(refusal) && desktop.key(QStringLiteral("Escape")));
        EXPECT_TRUE(desktop.waitForNoWindow(kProgressTitle, kHangGuardMs, pid)) << "the refusal's window stayed";
    }
    // A line of the program's output from `from` on: of its own log, or
    // at its start of the start-up log and what follows.
    QString waitForLine(const QRegularExpression& line, bool atStart, int from) {
        return atStart ? desktop.waitForOutput(line, kHangGuardMs) : desktop.waitForLog(line, kHangGuardMs, 0, from);
    }
    QString said(bool atStart, int from) const {
        return atStart ? desktop.output() : desktop.programLog().mid(from);
    }
    // The refusal of `refused` in the program's log (from `from` on), its
    // window answered with Escape; then the main window names `opened`.
    void expectOpenedAndRefused(const QString& opened, const QString& refused, bool atStart, int from) {
        EXPECT_FALSE(waitForLine(onlyOne(refused), atStart, from).isEmpty()) << said(atStart, from).toStdString();
        answerRefusal();
        window = desktop.waitForWindow(naming(opened), kHangGuardMs, pid);
        EXPECT_FALSE(window.isEmpty()) << said(atStart, from).toStdString();
        EXPECT_FALSE(waitForLine(QRegularExpression(QStringLiteral("Series loaded: 1 exposure")), atStart, from).isEmpty());
    }

    DesktopSession desktop;
    qint64 pid = 0;
    QString window;
};

// Every file below a folder with its size and time.
std::map<QString, QString> filesBelow(const QString& folder) {
    std::map<QString, QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files[info.filePath()] = QString::number(info.size()) + QLatin1Char(' ') +
                                 QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    return files;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// At the start and by second starts: the first file opens (the title names
// it), the second is refused with the program's words; a missing second
// file leaves the first opening all the same.
TEST(DesktopCommandLine, OfSeveralFilesTheFirstOpensAndTheOthersAreRefused) {
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString upper = p.photo(QStringLiteral("a.JPG"));
    const QString png = p.photo(QStringLiteral("b.png"), 800, 640);
    const QString blanks = p.photo(QStringLiteral("my photo.jpg"), 700, 700);
    const QString other = p.photo(QStringLiteral("other.png"), 640, 800);
    const QString missing = p.desktop.home() + QStringLiteral("/photos/gone.png");
    for (const QString& photo : {upper, png, blanks, other}) ASSERT_FALSE(photo.isEmpty());
    {
        SCOPED_TRACE("at the start: a.JPG b.png");
        p.pid = p.desktop.startProgram({upper, png});
        ASSERT_GT(p.pid, 0);
        p.expectOpenedAndRefused(upper, png, true, 0);
    }
    const struct {
        QString first, second;
    } handedOver[] = {{blanks, other}, {png, upper}};
    for (const auto& c : handedOver) {
        SCOPED_TRACE((QStringLiteral("a second start: ") + QFileInfo(c.first).fileName() + QLatin1Char(' ') +
                      QFileInfo(c.second).fileName())
                         .toStdString());
        const int from = int(p.desktop.programLog().size());
        QString said;
        EXPECT_EQ(p.desktop.runProgram({c.first, c.second}, kHangGuardMs, &said), 0) << said.toStdString();
        p.expectOpenedAndRefused(c.first, c.second, false, from);
    }
    {
        SCOPED_TRACE("a second start: other.png and a missing file");
        const int from = int(p.desktop.programLog().size());
        QString said;
        EXPECT_EQ(p.desktop.runProgram({other, missing}, kHangGuardMs, &said), 0) << said.toStdString();
        // The missing file is told of, and the told waits for the user.
        EXPECT_FALSE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("^Error: gone\\.png: "),
                                                             QRegularExpression::MultilineOption),
                                          kHangGuardMs, 0, from)
                         .isEmpty())
            << p.desktop.programLog().mid(from).toStdString();
        p.answerRefusal();
        p.window = p.desktop.waitForWindow(naming(other), kHangGuardMs, p.pid);
        EXPECT_FALSE(p.window.isEmpty()) << p.desktop.programLog().mid(from).toStdString();
        EXPECT_FALSE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("Series loaded: 1 exposure")), kHangGuardMs, 0, from)
                         .isEmpty());
    }
    p.desktop.screenshot(QStringLiteral("desktop_several_files"));
    ASSERT_TRUE(p.desktop.closeWindow(p.window));
    EXPECT_EQ(p.desktop.waitForEnd(kHangGuardMs), 0) << p.desktop.programLog().toStdString();
}

// The installation run (as an installer runs it, while the user may have
// the program open): beside the running program it writes the files other
// programs find this one by and the language, ends with 0 and hands
// nothing over; the program's journal, undo levels and every other file of
// its folder stay as they were, and the program still takes a second
// start's file. Alone it does the same.
TEST(DesktopInstallation, BesideARunningProgramAndAloneItWritesItsFiles) {
    CDesktop p;
    ASSERT_TRUE(p.desktop.ok()) << p.desktop.error().toStdString();
    const QString photo = p.photo(QStringLiteral("harbour.png"));
    const QString next = p.photo(QStringLiteral("lighthouse.png"), 800, 640);
    ASSERT_FALSE(photo.isEmpty());
    ASSERT_FALSE(next.isEmpty());
    p.pid = p.desktop.startProgram({photo});
    ASSERT_GT(p.pid, 0);
    p.window = p.desktop.waitForWindow(naming(photo), kHangGuardMs, p.pid);
    ASSERT_FALSE(p.window.isEmpty()) << p.desktop.output().toStdString();
    ASSERT_FALSE(p.desktop.waitForOutput(QRegularExpression(QStringLiteral("Series loaded: 1 exposure")), kHangGuardMs).isEmpty());
    // The window settles (the first result computed and its undo level written).
    QThread::msleep(3000);

    const QString user = p.desktop.userFile(QString());
    const QString family = p.desktop.home() + QStringLiteral("/Lumora Series/Keenframe standard.ini");
    const QString programFolder = QFileInfo(kftest::BuiltProgram()).absolutePath();
    // An undo level on disk (Ctrl+Z keeps one).
    ASSERT_TRUE(p.desktop.activate(p.window) && p.desktop.key(QStringLiteral("ctrl+z")));
    for (int i = 0; i < 300 && filesBelow(user + QStringLiteral("temp0")).empty(); ++i) QThread::msleep(100);
    ASSERT_FALSE(filesBelow(user + QStringLiteral("temp0")).empty()) << "Ctrl+Z made no undo level";
    QThread::msleep(2000);
    // What the program owns in the folder (its journal, undo levels,
    // settings, history, log): all but the installation's two files.
    const auto owned = [&] {
        std::map<QString, QString> files = filesBelow(user);
        files.erase(user + QStringLiteral("plugin.ini"));
        files.erase(user + QStringLiteral("language.ini"));
        return files;
    };
    const std::map<QString, QString> before = owned();
    ASSERT_TRUE(before.count(user + QStringLiteral("temporary-files.journal")));
    const QByteArray journal = readFile(user + QStringLiteral("temporary-files.journal"));
    const int from = int(p.desktop.programLog().size());

    QString said;
    EXPECT_EQ(p.desktop.runProgram({QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_FR")}, kHangGuardMs, &said), 0)
        << said.toStdString();
    EXPECT_EQ(readFile(user + QStringLiteral("plugin.ini")),
              "[General]\r\nApplicationPath=" + programFolder.toUtf8() + "\r\nMaxImages=1\r\n");
    EXPECT_EQ(QSettings(user + QStringLiteral("language.ini"), QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
              QStringLiteral("fr_FR"));
    EXPECT_EQ(QSettings(family, QSettings::IniFormat).value(QStringLiteral("Path")).toString(), programFolder);
    // Nothing of the program's changed, nothing of the run's is left.
    EXPECT_EQ(readFile(user + QStringLiteral("temporary-files.journal")), journal);
    EXPECT_EQ(owned(), before);
    // Nothing was handed over, and the program goes on: it shows its photo
    // and takes a second start's file.
    EXPECT_TRUE(p.desktop.waitForLog(QRegularExpression(QStringLiteral("Message received")), 1000, 0, from).isEmpty());
    EXPECT_TRUE(naming(photo).match(p.desktop.windowTitle(p.window)).hasMatch()) << p.desktop.windowTitle(p.window).toStdString();
    EXPECT_EQ(p.desktop.runProgram({next}, kHangGuardMs, &said), 0) << said.toStdString();
    // (A question about unsaved work, should one come, is answered "No".)
    p.window.clear();
    for (int i = 0; i < kHangGuardMs / 100 && p.window.isEmpty(); ++i) {
        const QString question = p.desktop.findWindow(QRegularExpression(QStringLiteral("^keenframe$")), p.pid);
        const QRect box = question.isEmpty() ? QRect() : p.desktop.windowGeometry(question);
        if (!box.isEmpty() && p.desktop.activate(question)) p.desktop.click(box.center().x(), box.bottom() - 22);
        p.window = p.desktop.findWindow(naming(next), p.pid);
        if (p.window.isEmpty()) QThread::msleep(100);
    }
    ASSERT_FALSE(p.window.isEmpty()) << p.desktop.programLog().mid(from).toStdString();
    ASSERT_TRUE(p.desktop.closeWindow(p.window));
    EXPECT_EQ(p.desktop.waitForEnd(kHangGuardMs), 0) << p.desktop.programLog().toStdString();

    // Alone.
    QFile::remove(user + QStringLiteral("plugin.ini"));
    QFile::remove(family);
    EXPECT_EQ(p.desktop.runProgram({QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_DE")}, kHangGuardMs, &said), 0)
        << said.toStdString();
    EXPECT_EQ(readFile(user + QStringLiteral("plugin.ini")),
              "[General]\r\nApplicationPath=" + programFolder.toUtf8() + "\r\nMaxImages=1\r\n");
    EXPECT_EQ(QSettings(user + QStringLiteral("language.ini"), QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
              QStringLiteral("de_DE"));
    EXPECT_EQ(QSettings(family, QSettings::IniFormat).value(QStringLiteral("Path")).toString(), programFolder);
    EXPECT_TRUE(QDir(user).entryList({QStringLiteral("temporary-files.??????.journal")}, QDir::Files).isEmpty());
}

}  // namespace command_line_desktop_test
