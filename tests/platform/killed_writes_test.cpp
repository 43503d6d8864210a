// Settings writes killed at every step, by both ways the writer makes its
// temporary file (without a name first, where the file system can; under a
// name recorded as pending, where it cannot), into a plain file and through
// a link the user made to a file in another folder: the next start leaves
// no temporary file in either folder, keeps the old or the new settings
// whole, and removes nothing the journal does not name. A name recorded as
// pending proves nothing by itself: whatever stands under it that is not
// the empty file the killed writer made stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <linux/magic.h>

#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace killed_writes_test {
namespace {

using kf::platform::FileWrite;

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList temporaryFilesIn(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (kf::platform::isTemporaryFileName(name)) found << name;
    found.sort();
    return found;
}

// The child's kill: SIGKILL at the first time the write announces the step.
const char* g_killAt = nullptr;
void killAtStep(const char* step) {
    if (g_killAt && std::strcmp(step, g_killAt) == 0) ::raise(SIGKILL);
}

// A settings write of the program (a key set, the file's other keys kept)
// in a child process, killed at the step given (nullptr: never); named: the
// file system is taken for one without unnamed files. True when the child
// was killed; *wrote tells whether a child that was not killed wrote.
bool settingsWriteInChild(const QString& journal, const QString& target, const char* killAt, bool named,
                          const QString& scratch, bool* wrote = nullptr) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The scratch copy of the settings library stays within the test's
        // folder when the kill leaves it behind: the child's runtime folder.
        ::chmod(QFile::encodeName(scratch).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch));
        kf::platform::setTemporaryFileJournal(journal);
        if (named) kf::platform::setFailingWriteStep("create unnamed");
        g_killAt = killAt;
        kf::platform::setWriteStepHook(&killAtStep);
        const FileWrite r =
            kf::platform::updateUserIni(target, [](QSettings& ini) { ini.setValue(QStringLiteral("locale"), QStringLiteral("fr_FR")); });
        ::_exit(r == FileWrite::Ok ? 0 : 1);
    }
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (wrote) *wrote = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The folders the writes go to: the test's temporary folder, and a tmpfs
// where the machine has one (/dev/shm).
QStringList fileSystemRoots() {
    QStringList roots{QDir::tempPath()};
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0)
        roots << QStringLiteral("/dev/shm");
    else std::printf("no tmpfs at /dev/shm: the writes run on %s only\n", qPrintable(QDir::tempPath()));
    return roots;
}

// Whether files can be made without a name in the folder (ext4 and tmpfs
// can; some file systems cannot, and the writer then takes the named way).
bool makesUnnamedFiles(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

struct SStep {
    const char* step;
    bool unnamedWay, namedWay;  // whether the write passes the step that way
    bool written;               // the new settings are in place once it is passed
};

// Every step of a settings write, killed in a child, then the start: no
// temporary file is left beside the file nor beside a linked file's target,
// the files of the user's that merely look like temporary files stay (an
// empty one for the owner alone, as a killed writer's, too), and the
// settings are the old or the new ones, whole.
TEST(KilledWrites, AStartLeavesNoTemporaryFileOfAWriteKilledAtAnyStep) {
    const SStep steps[] = {
        {"create", true, true, false},
        {"create unnamed", true, true, false},
        {"record", true, true, false},
        {"name", true, true, false},
        {"record identity", false, true, false},
        {"write", true, true, false},
        {"sync", true, true, false},
        {"rename", true, true, false},
        {"sync folder", true, true, true},
    };
    int killed = 0;
    for (const QString& root : fileSystemRoots()) {
        const bool unnamedHere = makesUnnamedFiles(root);
        if (!unnamedHere) std::printf("%s makes no unnamed files: both ways take names\n", qPrintable(root));
        for (const bool named : {false, true}) {
            for (const bool linked : {false, true}) {
                for (const SStep& s : steps) {
                    SCOPED_TRACE(std::string(named ? "named" : "unnamed") + (linked ? ", through a link" : "") + ", on " +
                                 root.toStdString() + ", killed at " + s.step);
                    QTemporaryDir dir(root + QStringLiteral("/kf-killed-XXXXXX"));
                    ASSERT_TRUE(dir.isValid());
                    const QString user = dir.filePath(QStringLiteral("Keenframe standard"));
                    const QString dotfiles = dir.filePath(QStringLiteral("dotfiles"));
                    const QString scratch = dir.filePath(QStringLiteral("scratch"));
                    ASSERT_TRUE(QDir().mkpath(user) && QDir().mkpath(dotfiles) && QDir().mkpath(scratch));
                    const QString journal = user + QStringLiteral("/temporary-files.journal");
                    const QString target = user + QStringLiteral("/language.ini");
                    const QString real = linked ? dotfiles + QStringLiteral("/language.ini") : target;
                    writeText(real, "[General]\nlocale=de_DE\nkept=1\n");
                    if (linked) { ASSERT_TRUE(QFile::link(real, target)); }
                    // The user's own files named as temporary files are: one
                    // with content, one empty and for the owner alone.
                    for (const QString& folder : {user, dotfiles}) {
                        writeText(folder + QStringLiteral("/.language.ini.Ab12Cd.part"), "mine");
                        writeText(folder + QStringLiteral("/.language.ini.Zz9Zz9.part"), "");
                        ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("/.language.ini.Zz9Zz9.part"),
                                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
                    }
                    const QStringList mine = {QStringLiteral(".language.ini.Ab12Cd.part"),
                                              QStringLiteral(".language.ini.Zz9Zz9.part")};

                    bool wrote = false;
                    const bool wasKilled = settingsWriteInChild(journal, target, s.step, named, scratch, &wrote);
                    ASSERT_EQ(wasKilled, named || !unnamedHere ? s.namedWay : s.unnamedWay);
                    if (!wasKilled) { ASSERT_TRUE(wrote); }
                    killed += wasKilled;

                    kf::platform::setTemporaryFileJournal(journal);
                    kf::platform::removeJournalledLeftovers();
                    kf::platform::setTemporaryFileJournal(QString());

                    EXPECT_EQ(temporaryFilesIn(user).join(' ').toStdString(), mine.join(' ').toStdString());
                    EXPECT_EQ(temporaryFilesIn(dotfiles).join(' ').toStdString(), mine.join(' ').toStdString());
                    EXPECT_EQ(readAll(user + QStringLiteral("/.language.ini.Ab12Cd.part")), QByteArray("mine"));
                    if (linked) { EXPECT_EQ(QFile::symLinkTarget(target), real); }
                    const QSettings back(real, QSettings::IniFormat);
                    const bool isNew = !wasKilled || s.written;
                    EXPECT_EQ(back.value(QStringLiteral("locale")).toString(),
                              isNew ? QStringLiteral("fr_FR") : QStringLiteral("de_DE"));
                    EXPECT_EQ(back.value(QStringLiteral("kept")).toInt(), 1);
                    // Every record was done with: the journal went.
                    EXPECT_FALSE(kf::platform::pathExists(journal));
                }
            }
        }
    }
    std::printf("%d writes killed\n", killed);
}

// What may stand under a name recorded as pending when a writer was killed
// right after it created its file there, and before it recorded the file.
struct SPendingCase {
    const char* what;
    // Changes what stands at `at`; `older` is a file of the user's made
    // before the write began.
    std::function<void(const QString& at, const QString& older)> change;
    bool removed;
};

bool fileSystemKeepsBirthTimes(const QString& file) {
    struct statx sx {};
    return ::statx(AT_FDCWD, QFile::encodeName(file).constData(), 0, STATX_BTIME, &sx) == 0 &&
           (sx.stx_mask & STATX_BTIME) != 0;
}

TEST(KilledWrites, APendingNameProvesNothingAboutAnyOtherFile) {
    const SPendingCase cases[] = {
        {"the killed writer's empty file", [](const QString&, const QString&) {}, true},
        {"that file with bytes written into it", [](const QString& at, const QString&) { writeText(at, "data"); }, false},
        {"that file opened to others",
         [](const QString& at, const QString&) {
             ASSERT_TRUE(QFile::setPermissions(at, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
         },
         false},
        {"that file with a second name",
         [](const QString& at, const QString&) {
             ASSERT_EQ(::link(QFile::encodeName(at).constData(), QFile::encodeName(at + QStringLiteral(".second")).constData()), 0);
         },
         false},
        {"an older empty file of the user's put in its place",
         [](const QString& at, const QString& older) { ASSERT_EQ(::rename(QFile::encodeName(older).constData(), QFile::encodeName(at).constData()), 0); },
         false},
        {"a link to a file of the user's",
         [](const QString& at, const QString& older) {
             ASSERT_TRUE(QFile::remove(at));
             ASSERT_TRUE(QFile::link(older, at));
         },
         false},
        {"a folder",
         [](const QString& at, const QString&) {
             ASSERT_TRUE(QFile::remove(at));
             ASSERT_TRUE(QDir().mkpath(at));
         },
         false},
    };
    for (const SPendingCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString user = dir.filePath(QStringLiteral("user"));
        const QString scratch = dir.filePath(QStringLiteral("scratch"));
        ASSERT_TRUE(QDir().mkpath(user) && QDir().mkpath(scratch));
        const QString journal = user + QStringLiteral("/temporary-files.journal");
        const QString older = user + QStringLiteral("/older");
        writeText(older, "");
        ASSERT_TRUE(QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const bool putOlder = std::strcmp(c.what, "an older empty file of the user's put in its place") == 0;
        if (putOlder) {
            if (!fileSystemKeepsBirthTimes(older)) {
                std::printf("the file system keeps no birth times: an older file renamed there counts as new\n");
                continue;
            }
            // Made before the record by more than the writer allows for
            // coarse time stamps of file systems (2 s).
            struct statx sx {};
            ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(older).constData(), 0, STATX_BTIME, &sx), 0);
            for (int i = 0; i < 100 && ::time(nullptr) < time_t(sx.stx_btime.tv_sec) + 3; ++i) ::usleep(100000);
        }
        ASSERT_TRUE(settingsWriteInChild(journal, user + QStringLiteral("/language.ini"), "record identity", true, scratch));
        const QStringList left = temporaryFilesIn(user);
        ASSERT_EQ(left.size(), 1);
        const QString at = user + QLatin1Char('/') + left[0];
        EXPECT_EQ(QFileInfo(at).size(), 0);
        c.change(at, older);

        kf::platform::setTemporaryFileJournal(journal);
        EXPECT_EQ(kf::platform::removeJournalledLeftovers(), c.removed ? 1 : 0);
        kf::platform::setTemporaryFileJournal(QString());
        EXPECT_EQ(kf::platform::pathExists(at), !c.removed);
        // Nothing else went either.
        EXPECT_EQ(kf::platform::pathExists(older), !putOlder);
    }
}

// Writes beside a program that holds the folder (an installation run, a
// second start) are recorded in journals of their own, never in the
// program's. The start of a program (or any later such writer) cleans up
// after the own journals of processes that have ended: the temporary files
// they name go, and so do the journals. Those of a writer that still lives
// stay, with its file, until its write is done; then its journal goes too.
TEST(KilledWrites, OwnJournalsOfEndedWritersAreCleanedUpAndThoseOfLivingOnesKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString user = dir.filePath(QStringLiteral("Keenframe standard"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkpath(user) && QDir().mkpath(scratch));
    ::chmod(QFile::encodeName(scratch).constData(), 0700);
    const QString journal = user + QStringLiteral("/temporary-files.journal");
    writeText(journal, "");  // the program's, as it has it
    auto ownJournals = [&] { return QDir(user).entryList({QStringLiteral("temporary-files.??????.journal")}, QDir::Files); };

    // A writer that lives until told, one that was killed midway.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    const pid_t living = ::fork();
    if (living == 0) {
        // Told to go on, or ended when the test ends without telling it.
        ::close(go[1]);
        ::close(ready[0]);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch));
        if (!kf::platform::useOwnTemporaryFileJournal(user)) ::_exit(10);
        kf::platform::CSafeFileWriter writer(user + QStringLiteral("/plugin.ini"));
        char byte = 0;
        if (!writer.open() || !writer.write("[General]\n", 10) || ::write(ready[1], "r", 1) != 1 ||
            ::read(go[0], &byte, 1) != 1 || !writer.commit())
            ::_exit(11);
        kf::platform::endOwnTemporaryFileJournal();
        ::_exit(0);
    }
    int status = -1;
    // Let go and waited for on every way out of the test.
    struct SLiving {
        pid_t pid;
        int go, ready, *status;
        bool done = false;
        void finish() {
            if (done) return;
            done = true;
            (void)!::write(go, "g", 1);
            ::close(go);
            ::close(ready);
            ::waitpid(pid, status, 0);
        }
        ~SLiving() { finish(); }
    } livingWriter{living, go[1], ready[0], &status};
    ::close(go[0]);
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const pid_t killed = ::fork();
    if (killed == 0) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch));
        if (!kf::platform::useOwnTemporaryFileJournal(user)) ::_exit(10);
        auto* unfinished = new kf::platform::CSafeFileWriter(user + QStringLiteral("/language.ini"));
        ::_exit(unfinished->open() && unfinished->write("[General]\n", 10) ? 0 : 1);
    }
    int killedStatus = -1;
    ASSERT_EQ(::waitpid(killed, &killedStatus, 0), killed);
    ASSERT_TRUE(WIFEXITED(killedStatus) && WEXITSTATUS(killedStatus) == 0);
    ASSERT_EQ(ownJournals().size(), 2);
    ASSERT_EQ(temporaryFilesIn(user).size(), 2);
    // The program's journal names neither.
    EXPECT_EQ(readAll(journal), QByteArray());

    kf::platform::setTemporaryFileJournal(journal);
    EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 1);
    kf::platform::setTemporaryFileJournal(QString());
    const QStringList left = temporaryFilesIn(user);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first().startsWith(QLatin1String(".plugin.ini."))) << left.first().toStdString();
    EXPECT_EQ(ownJournals().size(), 1);

    livingWriter.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(temporaryFilesIn(user).isEmpty());
    EXPECT_TRUE(ownJournals().isEmpty()) << ownJournals().join(' ').toStdString();
    EXPECT_EQ(readAll(user + QStringLiteral("/plugin.ini")), QByteArray("[General]\n"));
}

}  // namespace
}  // namespace killed_writes_test
