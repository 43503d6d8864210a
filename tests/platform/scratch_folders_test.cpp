// The scratch folders of processes (the settings library's copies and the
// scratch files of writes by name): a process killed while it has them
// leaves nothing once the next process has started, in the runtime folder
// nor in the temporary folder; the folder of a process that still lives is
// never removed by another, which goes on writing and reading through it;
// a process that ends removes its own; and the clean-up removes nothing
// but folders of the scratch folders' name that are folders of the user's
// whose process is gone, never following a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "common/child_run.h"
#include "platform/file_names.h"
#include "platform/runtime_folder.h"
#include "platform/safe_file.h"

namespace scratch_folders_test {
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

// Every entry of a folder (hidden ones too), sorted.
QStringList entriesOf(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Every file below a folder, links not followed, as paths relative to it.
QStringList filesBelow(const QString& folder, const QString& prefix = QString()) {
    QStringList found;
    for (const QString& name : entriesOf(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            found << filesBelow(path, prefix + name + QLatin1Char('/'));
        else found << prefix + name;
    }
    return found;
}

// A folder for the user alone, as a runtime folder must be.
QString privateFolder(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    EXPECT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0) << path.toStdString();
    return path;
}

// The name the scratch folder of a process starts with.
QString scratchPrefixOf(pid_t pid) { return QStringLiteral("keenframe-scratch-%1-").arg(pid); }

// Runs body in a forked child with the runtime and temporary folders given
// (its standard output into outFile when given); the child ends with
// body's result, without the parent's exit handlers.
pid_t startChild(const QString& runtime, const QString& temp, const std::function<int()>& body,
                 const QString& outFile = QString()) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child == 0) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qputenv("TMPDIR", QFile::encodeName(temp));
        if (!outFile.isEmpty()) {
            const int out = ::open(QFile::encodeName(outFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0) ::dup2(out, 1);
        }
        const int result = body();
        std::fflush(nullptr);
        ::_exit(result);
    }
    return child;
}

// How a child ended: its exit code, or -signal when a signal ended it.
int waitFor(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

// The kill of a child: at the first time a write announces the step.
const char* g_killAt = nullptr;
void killAtStep(const char* step) {
    if (g_killAt && std::strcmp(step, g_killAt) == 0) ::raise(SIGKILL);
}

// A start of the program as far as the scratch folder goes: its first
// settings read. Exit code 0 when the read saw the file's value.
int startAndRead(const QString& settings) {
    const kf::platform::CUserSettingsFile ini(settings);
    return ini.settings().value(QStringLiteral("locale")).toString() == QLatin1String("de_DE") ? 0 : 1;
}

struct SKilledCase {
    const char* what;
    // What the child does before it is killed (in a folder for its files).
    std::function<void(const QString& folder)> untilKilled;
};

// A process killed while it has scratch files, then a start: nothing of the
// killed process is left, neither in the runtime folder nor in the
// temporary folder; what remains is the starting process's own folder.
TEST(ScratchFolders, AStartRemovesWhatAKilledProcessLeft) {
    const SKilledCase cases[] = {
        {"a settings write killed as it commits its scratch copy",
         [](const QString& folder) {
             g_killAt = "sync";
             kf::platform::setWriteStepHook(&killAtStep);
             kf::platform::updateUserIni(folder + QStringLiteral("/written.ini"),
                                         [](QSettings& ini) { ini.setValue(QStringLiteral("locale"), QStringLiteral("fr_FR")); });
         }},
        {"a settings write killed within the settings library's write",
         [](const QString& folder) {
             kf::platform::updateUserIni(folder + QStringLiteral("/written.ini"), [](QSettings& ini) {
                 ini.setValue(QStringLiteral("locale"), QStringLiteral("fr_FR"));
                 ini.sync();
                 ::raise(SIGKILL);
             });
         }},
        {"settings being read, and a settings write killed as it commits",
         [](const QString& folder) {
             new kf::platform::CUserSettingsFile(folder + QStringLiteral("/language.ini"));  // in use at the kill
             new kf::platform::CBoundedSettings(folder + QStringLiteral("/language.ini"));
             g_killAt = "rename";
             kf::platform::setWriteStepHook(&killAtStep);
             kf::platform::updateUserIni(folder + QStringLiteral("/written.ini"),
                                         [](QSettings& ini) { ini.setValue(QStringLiteral("locale"), QStringLiteral("fr_FR")); });
         }},
        {"settings being read",
         [](const QString& folder) {
             new kf::platform::CUserSettingsFile(folder + QStringLiteral("/language.ini"));
             ::raise(SIGKILL);
         }},
    };
    for (const SKilledCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString runtime = privateFolder(dir, QStringLiteral("runtime"));
        const QString temp = privateFolder(dir, QStringLiteral("temp"));
        const QString files = privateFolder(dir, QStringLiteral("files"));
        writeText(files + QStringLiteral("/language.ini"), "[General]\nlocale=de_DE\n");

        const pid_t killed = startChild(runtime, temp, [&] {
            c.untilKilled(files);
            return 3;  // not killed
        });
        ASSERT_EQ(waitFor(killed), -SIGKILL);
        // The kill left the scratch files behind (somewhere).
        ASSERT_FALSE(filesBelow(runtime).isEmpty() && filesBelow(temp).isEmpty());

        const QString log = dir.filePath(QStringLiteral("start.log"));
        const pid_t start = startChild(runtime, temp, [&] { return startAndRead(files + QStringLiteral("/language.ini")); }, log);
        EXPECT_EQ(waitFor(start), 0);

        EXPECT_EQ(entriesOf(temp).join(' ').toStdString(), "");
        for (const QString& name : entriesOf(runtime))
            EXPECT_TRUE(name.startsWith(scratchPrefixOf(start))) << name.toStdString() << " is left";
        EXPECT_TRUE(readAll(log).contains("Removed 1 scratch folders of ended processes")) << readAll(log).toStdString();
    }
}

// Whether a byte came through the pipe within the hang guard.
bool receive(int fd) {
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, 120000) == 1 && ::read(fd, &byte, 1) == 1;
}

// A process that reads settings and has a settings write half done while
// another is killed and a third starts: the start removes the killed one's
// folder and leaves the living one's, which then finishes its write and
// still reads its settings.
TEST(ScratchFolders, ALivingProcessKeepsItsFolderWhileAnotherStarts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = privateFolder(dir, QStringLiteral("runtime"));
    const QString temp = privateFolder(dir, QStringLiteral("temp"));
    const QString files = privateFolder(dir, QStringLiteral("files"));
    const QString language = files + QStringLiteral("/language.ini");
    const QString written = files + QStringLiteral("/written.ini");
    writeText(language, "[General]\nlocale=de_DE\n");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);

    const pid_t living = startChild(runtime, temp, [&] {
        kf::platform::CUserSettingsFile reading(language);
        kf::platform::CSafeFileWriter writer(written);
        writer.setLinkAtTarget(kf::platform::LinkAtTarget::Follow);
        if (!writer.open()) return 10;
        {
            QSettings ini(writer.temporaryPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("locale"), QStringLiteral("fr_FR"));
            ini.sync();
            if (ini.status() != QSettings::NoError) return 11;
        }
        if (::write(ready[1], "r", 1) != 1 || !receive(go[0])) return 12;
        // The settings library reads the copy again when asked to.
        reading.settings().sync();
        if (reading.settings().value(QStringLiteral("locale")).toString() != QLatin1String("de_DE")) return 13;
        const kf::platform::CUserSettingsFile again(language);
        if (again.settings().value(QStringLiteral("locale")).toString() != QLatin1String("de_DE")) return 14;
        return writer.commit() ? 0 : 15;
    });
    // Let go and waited for on every way out of the test, so that a failure
    // leaves no child waiting.
    int livingEnd = -1000;
    const auto finishLiving = [&] {
        if (livingEnd != -1000) return;
        (void)!::write(go[1], "g", 1);
        livingEnd = waitFor(living);
        for (const int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    };
    struct SGuard {
        std::function<void()> f;
        ~SGuard() { f(); }
    } guard{finishLiving};
    ASSERT_TRUE(receive(ready[0]));
    const QStringList livingFolder = entriesOf(runtime);
    ASSERT_EQ(livingFolder.size(), 1);
    EXPECT_TRUE(livingFolder[0].startsWith(scratchPrefixOf(living))) << livingFolder[0].toStdString();
    const QStringList livingFiles = filesBelow(runtime + QLatin1Char('/') + livingFolder[0]);
    EXPECT_EQ(livingFiles.size(), 2) << livingFiles.join(' ').toStdString();  // the copy read, the scratch copy

    const pid_t killed = startChild(runtime, temp, [&] {
        new kf::platform::CUserSettingsFile(language);
        ::raise(SIGKILL);
        return 3;
    });
    ASSERT_EQ(waitFor(killed), -SIGKILL);
    ASSERT_EQ(entriesOf(runtime).size(), 2);

    const pid_t start = startChild(runtime, temp, [&] { return startAndRead(language); });
    EXPECT_EQ(waitFor(start), 0);
    for (const QString& name : entriesOf(runtime)) {
        if (name == livingFolder[0]) continue;
        EXPECT_TRUE(name.startsWith(scratchPrefixOf(start))) << name.toStdString() << " is left";
    }
    EXPECT_TRUE(entriesOf(runtime).contains(livingFolder[0]));
    EXPECT_EQ(filesBelow(runtime + QLatin1Char('/') + livingFolder[0]), livingFiles);

    finishLiving();
    EXPECT_EQ(livingEnd, 0);
    EXPECT_EQ(QSettings(written, QSettings::IniFormat).value(QStringLiteral("locale")).toString(), QStringLiteral("fr_FR"));
}

// A clean-up at the moment a process has made its scratch folder and not
// locked it yet: the folder looks like an ended process's and goes. Run
// once per process, at its first folder.
std::atomic<bool> g_cleanedUpOnce{false};
void cleanUpOnce(const char*) {
    if (!g_cleanedUpOnce.exchange(true)) kf::platform::removeAbandonedScratchFolders();
}

// Processes that make their folders while others clean up without pause:
// a clean-up that comes upon a folder between its making and its lock never
// leaves its process without one (the process makes another), and never
// takes a folder in use. Each process meets such a clean-up for certain (its
// own, at that very moment) besides the others' at any time. Each process
// reads and writes settings through its folder; every read and write must
// succeed.
TEST(ScratchFolders, FoldersMadeWhileOthersCleanUpAreKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = privateFolder(dir, QStringLiteral("runtime"));
    const QString temp = privateFolder(dir, QStringLiteral("temp"));
    const QString files = privateFolder(dir, QStringLiteral("files"));
    const QString language = files + QStringLiteral("/language.ini");
    writeText(language, "[General]\nlocale=de_DE\n");
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    std::vector<pid_t> cleaners;
    for (int i = 0; i < 2; ++i) {
        cleaners.push_back(startChild(runtime, temp, [&] {
            ::close(stop[1]);  // the end of the test ends the loop, however it ends
            pollfd p{stop[0], POLLIN, 0};
            // The bound is a hang guard only.
            for (int round = 0; round < 10000000 && ::poll(&p, 1, 0) == 0; ++round)
                kf::platform::removeAbandonedScratchFolders();
            return 0;
        }));
    }
    constexpr int kMakers = 4, kRounds = 40;
    int failed = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<pid_t> makers;
        for (int m = 0; m < kMakers; ++m) {
            const QString written = files + QStringLiteral("/written %1.ini").arg(m);
            makers.push_back(startChild(runtime, temp, [&] {
                kf::platform::setScratchFolderMadeHook(&cleanUpOnce);
                if (startAndRead(language) != 0) return 1;
                if (!g_cleanedUpOnce.load()) return 3;
                const FileWrite w = kf::platform::updateUserIni(
                    written, [&](QSettings& ini) { ini.setValue(QStringLiteral("round"), round); });
                return w == FileWrite::Ok && startAndRead(language) == 0 ? 0 : 2;
            }));
        }
        for (const pid_t maker : makers) failed += waitFor(maker) != 0;
    }
    ASSERT_EQ(::write(stop[1], "s", 1), 1);
    for (const pid_t cleaner : cleaners) EXPECT_EQ(waitFor(cleaner), 0);
    ::close(stop[0]);
    ::close(stop[1]);
    EXPECT_EQ(failed, 0) << "of " << kMakers * kRounds << " processes";
    for (int m = 0; m < kMakers; ++m)
        EXPECT_EQ(QSettings(files + QStringLiteral("/written %1.ini").arg(m), QSettings::IniFormat).value(QStringLiteral("round")).toInt(),
                  kRounds - 1);
}

// The runtime folder the child reads and writes in (a fresh process: its
// start made no scratch folder yet).
TEST(ScratchFoldersChild, DISABLED_ReadsAndWritesThenEnds) {
    qputenv("XDG_RUNTIME_DIR", qgetenv("KF_CHILD_RUNTIME"));
    const QString files = qEnvironmentVariable("KF_CHILD_FOLDER");
    const kf::platform::CUserSettingsFile reading(files + QStringLiteral("/language.ini"));
    EXPECT_EQ(reading.settings().value(QStringLiteral("locale")).toString(), QStringLiteral("de_DE"));
    EXPECT_EQ(kf::platform::updateUserIni(files + QStringLiteral("/written.ini"),
                                          [](QSettings& ini) { ini.setValue(QStringLiteral("locale"), QStringLiteral("fr_FR")); }),
              FileWrite::Ok);
    // Made in the runtime folder given, and still there until the end.
    const QStringList made = entriesOf(qEnvironmentVariable("KF_CHILD_RUNTIME"));
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made[0].startsWith(scratchPrefixOf(::getpid())));
}

// A process that ends normally takes its scratch folder along.
TEST(ScratchFolders, AProcessThatEndsRemovesItsOwnFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = privateFolder(dir, QStringLiteral("runtime"));
    const QString files = privateFolder(dir, QStringLiteral("files"));
    writeText(files + QStringLiteral("/language.ini"), "[General]\nlocale=de_DE\n");
    const QString child = QStringLiteral("ScratchFoldersChild.DISABLED_ReadsAndWritesThenEnds");
    const kftest::SChildResult r = kftest::RunChildTest(
        child, {QStringLiteral("KF_CHILD_RUNTIME=") + runtime, QStringLiteral("KF_CHILD_FOLDER=") + files}, 120000);
    ASSERT_TRUE(kftest::PassedAlone(r, child));
    EXPECT_EQ(entriesOf(runtime).join(' ').toStdString(), "");
}

// What may stand in the runtime folder beside the scratch folders of ended
// processes; `outside` is a folder of the user's elsewhere, with files.
struct SSweepCase {
    const char* what;
    std::function<void(const QString& runtime, const QString& outside)> make;
    int removed;
    QStringList staying;  // the runtime folder's entries afterwards
};

// The clean-up removes the folders of ended processes with all they hold,
// never following a link, and nothing else.
TEST(ScratchFolders, TheCleanUpRemovesOnlyFoldersOfEndedProcesses) {
    // Held by a "living process" while its case runs.
    int held = -1;
    const auto mkdirIn = [](const QString& path) { ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0); };
    const auto linkTo = [](const QString& to, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0);
    };
    const SSweepCase cases[] = {
        {"an ended process's folder with files, a folder of files and links out",
         [&](const QString& runtime, const QString& outside) {
             const QString folder = runtime + QStringLiteral("/keenframe-scratch-123-aBc9Z0");
             mkdirIn(folder);
             writeText(folder + QStringLiteral("/read-1-language.ini"), "x");
             mkdirIn(folder + QStringLiteral("/write-2"));
             writeText(folder + QStringLiteral("/write-2/content"), "x");
             linkTo(outside + QStringLiteral("/keep.txt"), folder + QStringLiteral("/file link"));
             linkTo(outside, folder + QStringLiteral("/write-3"));
         },
         1,
         {}},
        {"two ended processes' folders, an empty one among them",
         [&](const QString& runtime, const QString&) {
             mkdirIn(runtime + QStringLiteral("/keenframe-scratch-1-aaaaaa"));
             mkdirIn(runtime + QStringLiteral("/keenframe-scratch-2-bbbbbb"));
             writeText(runtime + QStringLiteral("/keenframe-scratch-2-bbbbbb/read-1-language.ini"), "x");
         },
         2,
         {}},
        {"a link with a scratch folder's name, to a folder of the user's",
         [&](const QString& runtime, const QString& outside) {
             linkTo(outside, runtime + QStringLiteral("/keenframe-scratch-124-abcdef"));
         },
         0,
         {QStringLiteral("keenframe-scratch-124-abcdef")}},
        {"a file with a scratch folder's name",
         [&](const QString& runtime, const QString&) {
             writeText(runtime + QStringLiteral("/keenframe-scratch-125-abcdef"), "mine");
         },
         0,
         {QStringLiteral("keenframe-scratch-125-abcdef")}},
        {"folders and files of other names",
         [&](const QString& runtime, const QString&) {
             for (const char* name : {"keenframe-scratch-x", "keenframe-scratch-12-abcde", "keenframe-scratch-12-abcdefg",
                                      "keenframe-scratch--abcdef", "keenframe-scratch-12-abc.ef", "pulse"})
                 mkdirIn(runtime + QLatin1Char('/') + QLatin1String(name));
             writeText(runtime + QStringLiteral("/keenframe-folder-0123456789abcdef.lock"), "");
         },
         0,
         {QStringLiteral("keenframe-folder-0123456789abcdef.lock"), QStringLiteral("keenframe-scratch--abcdef"),
          QStringLiteral("keenframe-scratch-12-abc.ef"), QStringLiteral("keenframe-scratch-12-abcde"),
          QStringLiteral("keenframe-scratch-12-abcdefg"), QStringLiteral("keenframe-scratch-x"), QStringLiteral("pulse")}},
        {"a living process's folder beside an ended one's",
         [&](const QString& runtime, const QString&) {
             const QString living = runtime + QStringLiteral("/keenframe-scratch-126-abcdef");
             mkdirIn(living);
             writeText(living + QStringLiteral("/read-1-language.ini"), "x");
             held = ::open(QFile::encodeName(living).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
             mkdirIn(runtime + QStringLiteral("/keenframe-scratch-127-abcdef"));
         },
         1,
         {QStringLiteral("keenframe-scratch-126-abcdef")}},
    };
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    for (const SSweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString runtime = privateFolder(dir, QStringLiteral("runtime"));
        const QString outside = privateFolder(dir, QStringLiteral("outside"));
        writeText(outside + QStringLiteral("/keep.txt"), "kept");
        mkdirIn(outside + QStringLiteral("/inner"));
        writeText(outside + QStringLiteral("/inner/keep.txt"), "kept");
        c.make(runtime, outside);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const int removed = kf::platform::removeAbandonedScratchFolders();
        qputenv("XDG_RUNTIME_DIR", before);
        if (held >= 0) ::close(held);
        held = -1;
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(entriesOf(runtime).join(' ').toStdString(), c.staying.join(' ').toStdString());
        EXPECT_EQ(filesBelow(outside).join(' ').toStdString(), "inner/keep.txt keep.txt");
        EXPECT_EQ(readAll(outside + QStringLiteral("/keep.txt")), QByteArray("kept"));
    }
    // Another user's folder of that name is not this user's to remove (only
    // a process that may give a folder away can make one).
    if (::geteuid() == 0) {
        QTemporaryDir dir;
        const QString runtime = privateFolder(dir, QStringLiteral("runtime"));
        const QString foreign = runtime + QStringLiteral("/keenframe-scratch-128-abcdef");
        mkdirIn(foreign);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(kf::platform::removeAbandonedScratchFolders(), 0);
        qputenv("XDG_RUNTIME_DIR", before);
        EXPECT_TRUE(kf::platform::pathExists(foreign));
    } else {
        std::printf("not run by root: no folder of another user's to try\n");
    }
}

}  // namespace
}  // namespace scratch_folders_test
