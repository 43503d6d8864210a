// The bounded reader and the journal of temporary files: what is no regular
// file (a pipe, a folder, a device behind a link, a link where the program's
// own file belongs, a file beyond the bound) is refused without waiting,
// named in the log, and reads as an empty set of settings; a temporary file
// recorded in the journal stays recorded while a long session compacts it.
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
#include <thread>

#include "common/child_run.h"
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
    // The per-user reader refuses links; both name the file in their log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(kf::platform::CUserSettingsFile(link).status(), FileRead::Link);
    EXPECT_EQ(kf::platform::readUserFile(pipe, 1024, nullptr), FileRead::NotRegular);
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(log.contains(link + QStringLiteral(": is a symbolic link, not read"))) << log.toStdString();
    EXPECT_TRUE(log.contains(pipe + QStringLiteral(": is not a regular file"))) << log.toStdString();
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

}  // namespace
