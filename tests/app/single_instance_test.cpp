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
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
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

// In-process: the owner keeps the messages in the order they came, each
// sender waiting until its message is taken; a sender whose message is not
// taken in time, or whose owner stops listening, hears so and may open a
// window of its own, and the owner then drops that message.
TEST(SingleInstanceChannel, MessagesWaitInOrderUntilTheOwnerTakesThem) {
    QTemporaryDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        auto owner = std::make_unique<kfapp::CSingleInstanceChannel>(QStringLiteral("KF_CHANNEL_TEST"));
        ASSERT_TRUE(owner->isOwner());
        EXPECT_FALSE(owner->isRunning());
        EXPECT_FALSE(owner->sendMessage(QStringLiteral("x")));  // the owner never forwards

        // A sender in a thread of its own, so that the owner's loop can
        // accept; its answer once it returns.
        struct SSender {
            std::atomic<int> result{-1};  // -1 while it waits
            QThread* thread = nullptr;
        };
        const auto send = [](const QString& text, int timeoutMs) {
            auto sender = std::make_shared<SSender>();
            sender->thread = QThread::create([sender, text, timeoutMs] {
                kfapp::CSingleInstanceChannel channel(QStringLiteral("KF_CHANNEL_TEST"));
                sender->result = channel.isRunning() && channel.sendMessage(text, timeoutMs) ? 1 : 0;
            });
            sender->thread->start();
            return sender;
        };
        const auto pump = [](int ms, const std::function<bool()>& until) {
            QElapsedTimer timer;
            timer.start();
            while (!until() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return until();
        };
        const auto finish = [&](const std::shared_ptr<SSender>& sender) {
            pump(20000, [&] { return sender->thread->isFinished(); });
            sender->thread->wait();
            delete sender->thread;
            return sender->result.load();
        };
        int arrived = 0;
        QObject::connect(owner.get(), &kfapp::CSingleInstanceChannel::messageArrived, [&] { ++arrived; });
        std::deque<std::shared_ptr<SSender>> senders;
        // One after the other, each once the one before has arrived.
        for (const QString& text : {QStringLiteral("erste.tif"), QStringLiteral("zweite.tif"), QString()}) {
            const int before = arrived;
            senders.push_back(send(text, 20000));
            ASSERT_TRUE(pump(5000, [&] { return arrived > before; }));
        }
        // Nothing is taken yet: every sender still waits.
        pump(300, [] { return false; });
        for (const auto& sender : senders) EXPECT_EQ(sender->result.load(), -1);
        EXPECT_EQ(owner->takeMessage(), QStringLiteral("erste.tif"));
        EXPECT_EQ(finish(senders.at(0)), 1);
        EXPECT_EQ(senders.at(1)->result.load(), -1);
        EXPECT_EQ(owner->takeMessage(), QStringLiteral("zweite.tif"));
        EXPECT_EQ(finish(senders.at(1)), 1);
        ASSERT_TRUE(owner->hasMessage());
        EXPECT_EQ(owner->takeMessage(), QString());
        EXPECT_EQ(finish(senders.at(2)), 1);
        EXPECT_FALSE(owner->hasMessage());

        // Not taken in time: the sender hears "no", and the owner drops it.
        const auto late = send(QStringLiteral("spät.tif"), 300);
        EXPECT_EQ(finish(late), 0);
        EXPECT_TRUE(pump(2000, [&] { return !owner->hasMessage(); }));

        // An owner that stops listening lets its waiting sender go at once,
        // and a later start finds no owner.
        const auto waiting = send(QStringLiteral("dritte.tif"), 20000);
        ASSERT_TRUE(pump(5000, [&] { return owner->hasMessage(); }));
        QElapsedTimer letGo;
        letGo.start();
        owner->stopListening();
        EXPECT_FALSE(owner->isOwner());
        EXPECT_EQ(finish(waiting), 0);
        EXPECT_LT(letGo.elapsed(), 5000);
        EXPECT_FALSE(owner->hasMessage());
        {
            kfapp::CSingleInstanceChannel next(QStringLiteral("KF_CHANNEL_TEST"));
            EXPECT_FALSE(next.isRunning());
            EXPECT_TRUE(next.isOwner());
            // The first cannot listen again while the new one owns the channel.
            EXPECT_FALSE(owner->listen());
        }
        EXPECT_TRUE(owner->listen());
        EXPECT_TRUE(owner->isOwner());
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
