// The single-instance channel between two real processes: a second start
// forwards its command line to the first and ends with 0; a first instance
// killed hard leaves a socket behind that must not capture later starts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QFileInfo>
#include <signal.h>
#include <unistd.h>

#include "app/single_instance.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    void TearDown() override {
        for (QProcess* p : m_started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }

    QProcess* start(const QStringList& args) {
        auto* p = new QProcess();
        p->setProcessEnvironment(m_env);
        p->start(QStringLiteral(KF_SINGLE_INSTANCE_HOST), args);
        m_started << p;
        return p;
    }
    // Starts an owner and waits until it listens.
    QProcess* startOwner(const QStringList& args = {}) {
        QProcess* p = start(args);
        EXPECT_TRUE(waitForLine(p, "Instance owner ready"));
        return p;
    }
    static bool waitForLine(QProcess* p, const QByteArray& line, int ms = 15000) {
        QElapsedTimer t;
        t.start();
        QByteArray seen;
        while (t.elapsed() < ms) {
            p->waitForReadyRead(100);
            seen += p->readAllStandardOutput();
            if (seen.contains(line)) {
                p->setProperty("seen", seen);
                return true;
            }
            if (p->state() == QProcess::NotRunning) break;
        }
        seen += p->readAllStandardOutput();
        p->setProperty("seen", seen);
        return seen.contains(line);
    }
    // Runs a forwarding start to its end; its exit code.
    int forward(const QStringList& args) {
        QProcess* p = start(args);
        if (!p->waitForFinished(15000)) return -1;
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
    }

    QTemporaryDir m_runtime;
    QProcessEnvironment m_env;
    QList<QProcess*> m_started;
};

TEST_F(SingleInstanceTest, SecondStartForwardsItsCommandLineAndEnds) {
    QProcess* owner = startOwner({QStringLiteral("--messages"), QStringLiteral("2")});
    EXPECT_EQ(forward({QStringLiteral("a.tif"), QStringLiteral("b.tif")}), 0);
    // Names outside ASCII arrive as they were given.
    EXPECT_EQ(forward({QStringLiteral("Ölfarbe.tif")}), 0);
    ASSERT_TRUE(owner->waitForFinished(15000));
    const QByteArray out = owner->property("seen").toByteArray() + owner->readAllStandardOutput();
    EXPECT_TRUE(out.contains("Message received: a.tif b.tif\n")) << out.constData();
    EXPECT_TRUE(out.contains(QStringLiteral("Message received: Ölfarbe.tif\n").toUtf8())) << out.constData();
    EXPECT_EQ(owner->exitCode(), 0);
}

TEST_F(SingleInstanceTest, LongMessagesArriveWhole) {
    QProcess* owner = startOwner();
    QStringList many;
    for (int i = 0; i < 600; ++i) many << QStringLiteral("/home/user/Bilder/Reise/IMG_%1.tif").arg(i, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(forward(many), 0);
    ASSERT_TRUE(owner->waitForFinished(15000));
    const QByteArray out = owner->property("seen").toByteArray() + owner->readAllStandardOutput();
    EXPECT_TRUE(out.contains(("Message received: " + many.join(QLatin1Char(' ')) + "\n").toUtf8()));
}

TEST_F(SingleInstanceTest, StartAfterAKilledOwnerBecomesTheOwner) {
    QProcess* first = startOwner();
    const QString socket = m_runtime.path() + QStringLiteral("/KEENFRAME_1_2_FCDF957E_%1").arg(getuid());
    ASSERT_TRUE(QFile::exists(socket));
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(5000));
    // The killed owner's socket file is still there.
    EXPECT_TRUE(QFile::exists(socket));

    QProcess* second = startOwner();
    EXPECT_EQ(second->state(), QProcess::Running);
    EXPECT_EQ(forward({QStringLiteral("c.tif")}), 0);
    ASSERT_TRUE(second->waitForFinished(15000));
    const QByteArray out = second->property("seen").toByteArray() + second->readAllStandardOutput();
    EXPECT_TRUE(out.contains("Message received: c.tif\n")) << out.constData();
}

// In-process: the owner keeps only the newest message until it is taken.
TEST(SingleInstanceChannel, LastMessageWinsAndEmptyTextArrives) {
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        kfapp::CSingleInstanceChannel owner(QStringLiteral("KF_CHANNEL_TEST"));
        ASSERT_TRUE(owner.isOwner());
        EXPECT_FALSE(owner.isRunning());
        EXPECT_FALSE(owner.sendMessage(QStringLiteral("x")));  // the owner never forwards

        // Senders in threads of their own, so that the owner's loop can accept.
        auto sendFromThread = [](const QString& text) {
            bool ok = false;
            QThread* t = QThread::create([&] {
                kfapp::CSingleInstanceChannel sender(QStringLiteral("KF_CHANNEL_TEST"));
                ok = sender.isRunning() && sender.sendMessage(text);
            });
            t->start();
            while (!t->wait(10)) QCoreApplication::processEvents();
            delete t;
            return ok;
        };
        auto drain = [&] {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        EXPECT_TRUE(sendFromThread(QStringLiteral("erste.tif")));
        EXPECT_TRUE(sendFromThread(QStringLiteral("zweite.tif")));
        drain();
        ASSERT_TRUE(owner.hasMessage());
        EXPECT_EQ(owner.takeMessage(), QStringLiteral("zweite.tif"));
        EXPECT_FALSE(owner.hasMessage());

        EXPECT_TRUE(sendFromThread(QString()));
        drain();
        ASSERT_TRUE(owner.hasMessage());
        EXPECT_EQ(owner.takeMessage(), QString());
    }
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(SingleInstanceChannel, RuntimeFolderOpenToOthersIsNotUsed) {
    QTemporaryDir open;
    QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::WriteOther | QFile::ExeOther);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", open.path().toLocal8Bit());
    const QString folder = kfapp::CSingleInstanceChannel::privateRuntimeFolder();
    EXPECT_NE(folder, open.path());
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup |
                                                 QFile::WriteGroup),
              QFile::Permissions());
    qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
