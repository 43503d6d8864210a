// The bounded reader, the per-user writes and the journal of temporary
// files: what is no regular file (a pipe, a folder, a device behind a link,
// a link that leads nowhere, a file beyond the bound) is refused without
// waiting, named in the log, and reads as an empty set of settings; a link
// the user made to a regular file of theirs is read and written through
// (the file it leads to replaced, the link kept); a temporary file recorded
// in the journal stays recorded while a long session compacts it, and a
// journal beyond any sane size is emptied at the start without being read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "common/child_run.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

using kf::platform::FileRead;
using kf::platform::Links;

void writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// While it lives, a reader that opened one of the pipes by name and waits
// for a writer is let go after a few seconds (a writer opens the pipe, then
// closes it: the read ends empty) and noted, so that a fault fails the test
// instead of holding it.
class PipeWatch {
public:
    explicit PipeWatch(QStringList pipes) : m_pipes(std::move(pipes)), m_thread([this] { run(); }) {}
    ~PipeWatch() {
        m_done = true;
        m_thread.join();
    }
    bool readerWaited() const { return m_waited; }

private:
    void run() {
        for (int tick = 0; !m_done; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (tick < 60) continue;  // 3 s
            for (const QString& p : m_pipes) {
                // Opens only while a reader waits on the other end.
                const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_waited = true;
                    ::close(fd);
                }
            }
        }
    }
    QStringList m_pipes;
    std::atomic<bool> m_done{false}, m_waited{false};
    std::thread m_thread;
};

TEST(BoundedReader, WhatIsNoRegularFileIsRefusedByNameWithoutWaiting) {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("real.ini"));
    writeText(settings, "[General]\nkey=value\n");
    const QString big = dir.filePath(QStringLiteral("big.ini"));
    writeText(big, QByteArray(4096, 'x'));
    const QString pipe = dir.filePath(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(settings, link));
    const QString pipeLink = dir.filePath(QStringLiteral("pipelink.ini"));
    ASSERT_TRUE(QFile::link(pipe, pipeLink));
    const QString device = dir.filePath(QStringLiteral("device.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = dir.filePath(QStringLiteral("missing.ini"));
    const QString dangling = dir.filePath(QStringLiteral("dangling.ini"));
    ASSERT_TRUE(QFile::link(missing, dangling));
    const QString folderLink = dir.filePath(QStringLiteral("folderlink.ini"));
    ASSERT_TRUE(QFile::link(folder, folderLink));

    const struct {
        const char* what;
        QString path;
        Links links;
        FileRead expected;
    } cases[] = {
        {"a regular file", settings, Links::Refuse, FileRead::Ok},
        {"a link, followed", link, Links::Follow, FileRead::Ok},
        {"a link where the program's own file belongs", link, Links::Refuse, FileRead::Link},
        {"a pipe", pipe, Links::Follow, FileRead::NotRegular},
        {"a pipe of the program's own", pipe, Links::Refuse, FileRead::NotRegular},
        {"a link to a pipe", pipeLink, Links::Follow, FileRead::NotRegular},
        {"a link to a device", device, Links::Follow, FileRead::NotRegular},
        {"a folder", folder, Links::Follow, FileRead::NotRegular},
        {"beyond the bound", big, Links::Follow, FileRead::TooLarge},
        {"nothing", missing, Links::Refuse, FileRead::Missing},
        {"a link to nothing, followed", dangling, Links::Follow, FileRead::Missing},
        // The program's own files: a link the user made is followed to a
        // regular file, one to nothing is a fault, not a missing file.
        {"a link the user made to their file", link, Links::FollowOwn, FileRead::Ok},
        {"a link the user made to nothing", dangling, Links::FollowOwn, FileRead::BrokenLink},
        {"a link the user made to a pipe", pipeLink, Links::FollowOwn, FileRead::NotRegular},
        {"a link the user made to a device", device, Links::FollowOwn, FileRead::NotRegular},
        {"a link the user made to a folder", folderLink, Links::FollowOwn, FileRead::NotRegular},
        {"a pipe of the program's own, to follow", pipe, Links::FollowOwn, FileRead::NotRegular},
        {"a huge file of the program's own", big, Links::FollowOwn, FileRead::TooLarge},
        {"nothing of the program's own", missing, Links::FollowOwn, FileRead::Missing},
    };
    const PipeWatch watch({pipe});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray content;
        EXPECT_EQ(kf::platform::readRegularFile(c.path, 1024, &content, c.links), c.expected);
        EXPECT_EQ(content.isEmpty(), c.expected != FileRead::Ok);

        testing::internal::CaptureStdout();
        const kf::platform::CBoundedSettings ini(c.path, 1024, c.links);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(ini.status(), c.expected);
        EXPECT_EQ(ini.settings().value(QStringLiteral("key")).toString(),
                  c.expected == FileRead::Ok ? QStringLiteral("value") : QString());
        // A refusal is named in the log; a missing file is no fault.
        const bool refused = c.expected != FileRead::Ok && c.expected != FileRead::Missing;
        EXPECT_EQ(log.contains(kf::platform::describe(c.expected, c.path) + QStringLiteral(", its defaults are used")),
                  refused)
            << log.toStdString();
        if (!refused) { EXPECT_TRUE(log.isEmpty()) << log.toStdString(); }
    }
    // The per-user readers follow the user's link and refuse one to
    // nothing; both name a refused file in their log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(kf::platform::CUserSettingsFile(link).status(), FileRead::Ok);
    EXPECT_EQ(kf::platform::CUserSettingsFile(dangling).status(), FileRead::BrokenLink);
    EXPECT_EQ(kf::platform::readUserFile(pipe, 1024, nullptr), FileRead::NotRegular);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_FALSE(log.contains(link + QLatin1Char(':'))) << log.toStdString();
    EXPECT_TRUE(log.contains(dangling + QStringLiteral(": is a symbolic link to nothing, not read"))) << log.toStdString();
    EXPECT_TRUE(log.contains(pipe + QStringLiteral(": is not a regular file"))) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A stream for the libraries that read one: only a regular file.
    FileRead why = FileRead::Ok;
    EXPECT_EQ(kf::platform::openRegularStream(pipe, 1024, &why), nullptr);
    EXPECT_EQ(why, FileRead::NotRegular);
    FILE* stream = kf::platform::openRegularStream(settings, 1024, &why);
    ASSERT_NE(stream, nullptr);
    char first[9] = {};
    EXPECT_EQ(std::fread(first, 1, 8, stream), 8u);
    std::fclose(stream);
    EXPECT_STREQ(first, "[General");
    EXPECT_FALSE(watch.readerWaited());
}

// The settings library keeps parsed files by name while their size and time
// stamp look unchanged: a file rewritten within the same moment with the
// same size must still read as its new content.
TEST(BoundedReader, AFileRewrittenInTheSameMomentReadsAnew) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("same.ini"));
    for (const char* value : {"aaaa", "bbbb", "cccc"}) {
        writeText(path, QByteArray("[General]\nkey=") + value + "\n");
        EXPECT_EQ(kf::platform::CUserSettingsFile(path).settings().value(QStringLiteral("key")).toString(),
                  QLatin1String(value));
    }
}

// A child that creates a temporary file, leaves it open, writes many other
// files (enough for the journal to be compacted several times) and is then
// killed: its record is still there for the next start.
TEST(BoundedReaderChild, DISABLED_WriterKilledAfterALongSession) {
    kf::platform::setTemporaryFileJournal(qEnvironmentVariable("KF_CHILD_JOURNAL"));
    const QString folder = qEnvironmentVariable("KF_CHILD_FOLDER");
    auto* pending = new kf::platform::CSafeFileWriter(folder + QStringLiteral("/pending.ini"));
    ASSERT_TRUE(pending->open());
    ASSERT_TRUE(pending->write("half", 4));
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(kf::platform::writeFileSafely(folder + QStringLiteral("/settings %1.ini").arg(i % 7), "x"),
                  kf::platform::FileWrite::Ok);
    std::printf("journal: %lld bytes\n", (long long)QFileInfo(qEnvironmentVariable("KF_CHILD_JOURNAL")).size());
    std::fflush(stdout);
    ::raise(SIGKILL);
}

TEST(BoundedReader, ARecordOutlivesTheCompactionOfALongSession) {
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("temporary-files.journal"));
    const QString folder = dir.filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString child = QStringLiteral("BoundedReaderChild.DISABLED_WriterKilledAfterALongSession");
    const kftest::SChildResult r = kftest::RunChildTest(
        child, {QStringLiteral("KF_CHILD_JOURNAL=") + journal, QStringLiteral("KF_CHILD_FOLDER=") + folder}, 120000);
    ASSERT_TRUE(kftest::RanOnly(r, child));
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, -1);  // killed
    // Compacted: 2000 writes would take far more than this.
    EXPECT_LT(QFileInfo(journal).size(), 300 * 1024);
    QStringList left;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (kf::platform::isTemporaryFileName(name)) left << name;
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral(".pending.ini."))) << left[0].toStdString();

    kf::platform::setTemporaryFileJournal(journal);
    EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 1);
    kf::platform::setTemporaryFileJournal(QString());
    EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + left[0]));
    EXPECT_FALSE(QFileInfo::exists(journal));  // nothing left to record
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 7);
}


// What a link of the user's leads to, for the writes of per-user files.
struct SWriteCase {
    const char* what;
    // Makes what stands at `at` (the per-user file's name); `elsewhere` is
    // a folder outside the user's.
    std::function<void(const QString& at, const QString& elsewhere)> make;
    kf::platform::FileWrite expected;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList temporaryFilesIn(const QString& folder) {
    QStringList left;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (kf::platform::isTemporaryFileName(name)) left << name;
    return left;
}

// The three ways per-user files are written (whole, INI keys kept, a writer
// by name), each at every kind of thing in the file's place: a link the user
// made to a regular file of theirs has that file replaced in its own folder
// (its other keys and permissions kept) and the link stays; a link to
// nothing, round in a circle, to a pipe, a device or a folder, a pipe of its
// own, and an INI file too large to keep its keys are refused by name
// without waiting, and nothing is created or left behind.
TEST(UserFiles, ALinkTheUserMadeIsWrittenThroughEverythingElseIsRefused) {
    using kf::platform::FileWrite;
    auto writeInto = [](const QString& at, const QString& elsewhere, const QByteArray& text) {
        writeText(elsewhere + QStringLiteral("/real.ini"), text);
        ASSERT_TRUE(QFile::setPermissions(elsewhere + QStringLiteral("/real.ini"),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/real.ini"), at));
    };
    const SWriteCase cases[] = {
        {"a link to a regular file of the user's",
         [&](const QString& at, const QString& elsewhere) { writeInto(at, elsewhere, "[General]\nold=1\n"); },
         FileWrite::Ok},
        {"a relative link to a link to a regular file",
         [&](const QString& at, const QString& elsewhere) {
             writeText(elsewhere + QStringLiteral("/real.ini"), "[General]\nold=1\n");
             ASSERT_TRUE(QFile::setPermissions(elsewhere + QStringLiteral("/real.ini"),
                                               QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup));
             ASSERT_EQ(::symlink("real.ini", QFile::encodeName(elsewhere + QStringLiteral("/second")).constData()), 0);
             ASSERT_EQ(::symlink("../elsewhere/second", QFile::encodeName(at).constData()), 0);
         },
         FileWrite::Ok},
        {"a link to nothing",
         [](const QString& at, const QString& elsewhere) {
             ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/real.ini"), at));
         },
         FileWrite::LinkNotFollowed},
        {"a link round in a circle",
         [](const QString& at, const QString& elsewhere) {
             ASSERT_EQ(::symlink(QFile::encodeName(at).constData(),
                                 QFile::encodeName(elsewhere + QStringLiteral("/real.ini")).constData()), 0);
             ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/real.ini"), at));
         },
         FileWrite::LinkNotFollowed},
        {"a link to a pipe",
         [](const QString& at, const QString& elsewhere) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere + QStringLiteral("/real.ini")).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/real.ini"), at));
         },
         FileWrite::TargetNotRegular},
        {"a pipe", [](const QString& at, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); },
         FileWrite::TargetNotRegular},
        {"a link to a device",
         [](const QString& at, const QString&) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), at)); },
         FileWrite::TargetNotRegular},
        {"a link to a folder",
         [](const QString& at, const QString& elsewhere) { ASSERT_TRUE(QFile::link(elsewhere, at)); },
         FileWrite::TargetNotRegular},
    };
    enum class Way { Whole, Keys, ByName };
    for (const Way way : {Way::Whole, Way::Keys, Way::ByName}) {
        for (const SWriteCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (way == Way::Whole ? " (whole)" : way == Way::Keys ? " (keys)" : " (by name)"));
            QTemporaryDir dir;
            const QString home = dir.filePath(QStringLiteral("home")), elsewhere = dir.filePath(QStringLiteral("elsewhere"));
            ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(elsewhere));
            const QString at = home + QStringLiteral("/settings.ini");
            c.make(at, elsewhere);
            const QString pointsTo = QFile::symLinkTarget(at);
            const PipeWatch watch({elsewhere + QStringLiteral("/real.ini"), at});
            FileWrite result = FileWrite::Ok;
            if (way == Way::Whole) {
                result = kf::platform::writeUserFile(at, "[General]\nkey=2\n");
            } else if (way == Way::Keys) {
                result = kf::platform::updateUserIni(at, [](QSettings& ini) { ini.setValue(QStringLiteral("key"), 2); });
            } else {
                kf::platform::CSafeFileWriter writer(at);
                writer.setLinkAtTarget(kf::platform::LinkAtTarget::Follow);
                if (writer.open()) {
                    QSettings ini(writer.temporaryPath(), QSettings::IniFormat);
                    ini.setValue(QStringLiteral("key"), 2);
                    ini.sync();
                    writer.commit();
                }
                result = writer.result();
            }
            EXPECT_EQ(result, c.expected);
            EXPECT_FALSE(watch.readerWaited());
            EXPECT_TRUE(kf::platform::describe(result, at).startsWith(at + QStringLiteral(": ")));
            // The link (or the pipe) stays as it was.
            EXPECT_EQ(QFile::symLinkTarget(at), pointsTo);
            const QString real = elsewhere + QStringLiteral("/real.ini");
            if (c.expected == FileWrite::Ok) {
                const QSettings back(real, QSettings::IniFormat);
                EXPECT_EQ(back.value(QStringLiteral("key")).toInt(), 2);
                // The keys the write did not set are kept where the write kept them.
                EXPECT_EQ(back.value(QStringLiteral("old")).toInt(), way == Way::Keys ? 1 : 0);
                struct stat st {};
                ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 0777, 0640u);
            } else {
                // Nothing was created where a link to nothing leads.
                const kf::platform::EntryKind kind = kf::platform::entryKind(real);
                EXPECT_NE(kind, kf::platform::EntryKind::RegularFile);
            }
            EXPECT_TRUE(temporaryFilesIn(home).isEmpty()) << temporaryFilesIn(home).join(' ').toStdString();
            EXPECT_TRUE(temporaryFilesIn(elsewhere).isEmpty()) << temporaryFilesIn(elsewhere).join(' ').toStdString();
        }
    }

    // An INI file too large to be read keeps its keys: it is not replaced.
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.ini"));
    writeText(big, "[General]\nold=1\n");
    ASSERT_EQ(::truncate(QFile::encodeName(big).constData(), kf::platform::kMaxSettingsFileBytes + 1), 0);
    EXPECT_EQ(kf::platform::updateUserIni(big, [](QSettings& ini) { ini.setValue(QStringLiteral("key"), 2); }),
              FileWrite::TargetTooLarge);
    EXPECT_EQ(QFileInfo(big).size(), kf::platform::kMaxSettingsFileBytes + 1);
    EXPECT_TRUE(temporaryFilesIn(dir.path()).isEmpty());
}

namespace {
const char* g_relinkTo = nullptr;
QString g_relinkAt;
// Points the link elsewhere once the new file is written, before it goes into place.
void relinkBeforeRename(const char* step) {
    if (std::strcmp(step, "sync") != 0 || !g_relinkTo) return;
    QFile::remove(g_relinkAt);
    (void)::symlink(g_relinkTo, QFile::encodeName(g_relinkAt).constData());
    g_relinkTo = nullptr;
}
}  // namespace

// A link pointed elsewhere while the file was written: the write is
// refused rather than put where the link no longer leads, and neither file
// changes.
TEST(UserFiles, ALinkChangedDuringTheWriteIsNotFollowed) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.ini")), second = dir.filePath(QStringLiteral("second.ini"));
    writeText(first, "first");
    writeText(second, "second");
    g_relinkAt = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(QFile::link(first, g_relinkAt));
    const QByteArray secondName = QFile::encodeName(second);
    g_relinkTo = secondName.constData();
    kf::platform::setWriteStepHook(&relinkBeforeRename);
    EXPECT_EQ(kf::platform::writeUserFile(g_relinkAt, "new"), kf::platform::FileWrite::LinkNotFollowed);
    kf::platform::setWriteStepHook(nullptr);
    EXPECT_EQ(readAll(first), QByteArray("first"));
    EXPECT_EQ(readAll(second), QByteArray("second"));
    EXPECT_TRUE(temporaryFilesIn(dir.path()).isEmpty());
}

// A journal of temporary files far beyond any the program writes (a sparse
// file of 2 GB) at the start: emptied with a log line, without being read;
// recording goes on afresh. Run in a child so that its peak memory is its own.
TEST(JournalChild, DISABLED_AHugeJournalAtTheStart) {
    const QString journal = qEnvironmentVariable("KF_CHILD_JOURNAL");
    kf::platform::setTemporaryFileJournal(journal);
    testing::internal::CaptureStdout();
    EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 0);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains(journal + QStringLiteral(": is too large (2147483648 bytes) for a journal of temporary "
                                                      "files, its records are dropped and recording starts afresh")))
        << log.toStdString();
    EXPECT_EQ(QFileInfo(journal).size(), 0);
    // Recording goes on: a writer that is killed leaves a record behind.
    // (Kept to the end of the process on purpose, as a killed one would be;
    // held by a static so that the leak checker does not count it.)
    static auto* pending =
        new kf::platform::CSafeFileWriter(qEnvironmentVariable("KF_CHILD_FOLDER") + QStringLiteral("/a.ini"));
    ASSERT_TRUE(pending->open());
    EXPECT_GT(QFileInfo(journal).size(), 0);
    EXPECT_LT(QFileInfo(journal).size(), 4096);
    std::fflush(stdout);
}

TEST(Journal, AHugeJournalAtTheStartIsEmptiedWithoutBeingRead) {
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("temporary-files.journal"));
    writeText(journal, "");
    ASSERT_EQ(::truncate(QFile::encodeName(journal).constData(), off_t(2) << 30), 0);
    const QString child = QStringLiteral("JournalChild.DISABLED_AHugeJournalAtTheStart");
    const kftest::SChildResult r = kftest::RunChildTest(
        child, {QStringLiteral("KF_CHILD_JOURNAL=") + journal, QStringLiteral("KF_CHILD_FOLDER=") + dir.path()}, 120000);
    EXPECT_TRUE(kftest::PassedAlone(r, child)) << r.output.toStdString();
    std::printf("start with a 2 GB journal: %.0f ms, peak %ld KiB\n", r.ms, r.maxRssKiB);
    // Reading it would take 2 GB and more; the test program alone takes a
    // few dozen megabytes.
    if (!kftest::UnderAddressSanitizer()) { EXPECT_LT(r.maxRssKiB, 400L * 1024); }
}

// The journal is a per-user file as any other: a link the user made to a
// regular file is followed (records land there, the link stays, even when
// nothing is left to record), a pipe or a link to nothing is refused once
// by name without waiting (nothing is created where the link leads), and
// the writes themselves go on either way.
TEST(Journal, ALinkTheUserMadeIsFollowedAPipeIsRefusedByName) {
    QTemporaryDir dir;
    const QString journal = dir.filePath(QStringLiteral("temporary-files.journal"));
    const QString real = dir.filePath(QStringLiteral("kept/journal.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(real).absolutePath()));
    const QString file = dir.filePath(QStringLiteral("a.ini"));

    writeText(real, "");
    ASSERT_TRUE(QFile::link(real, journal));
    kf::platform::setTemporaryFileJournal(journal);
    {
        kf::platform::CSafeFileWriter writer(file);
        ASSERT_TRUE(writer.open());
        EXPECT_TRUE(readAll(real).startsWith("+ ")) << readAll(real).constData();
    }
    EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 0);
    EXPECT_EQ(QFile::symLinkTarget(journal), real);
    EXPECT_EQ(QFileInfo(real).size(), 0);
    QFile::remove(journal);
    QFile::remove(real);

    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link to nothing");
        if (pipe) ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
        else ASSERT_TRUE(QFile::link(real, journal));
        const PipeWatch watch({journal});
        kf::platform::setTemporaryFileJournal(journal);
        testing::internal::CaptureStdout();
        EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 0);
        EXPECT_EQ(kf::platform::writeFileSafely(file, "one"), kf::platform::FileWrite::Ok);
        EXPECT_EQ(kf::platform::writeFileSafely(file, "two"), kf::platform::FileWrite::Ok);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        kf::platform::setTemporaryFileJournal(QString());
        EXPECT_EQ(readAll(file), QByteArray("two"));
        EXPECT_EQ(log.count(journal + QStringLiteral(": ")), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral(", temporary files are not recorded"))) << log.toStdString();
        EXPECT_FALSE(QFileInfo::exists(real));
        EXPECT_FALSE(watch.readerWaited());
        QFile::remove(journal);
    }
}

}  // namespace
