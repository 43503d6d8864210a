// One program per user folder: the start that takes the folder is the
// program, a later one hands its command line over and ends. Between real
// processes (the application object in a small host program): texts arrive
// whole, a killed program's socket captures nobody, several starts at once
// make one program, a closing program keeps a second start waiting until it
// has ended (which then is the program), one that does not answer is given
// up on, and its undo levels
// are never removed by another start. In process: the queue answers at once
// and keeps the order, and a closing program holds its senders.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/single_instance.h"
#include "files/project/project_writer.h"
#include "platform/folder_lock.h"
#include "platform/runtime_folder.h"

namespace single_instance_test {
namespace {

const QString kKey = QStringLiteral("KEENFRAME_1_2_FCDF957E");

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    void TearDown() override {
        for (QProcess* p : m_started) {
            if (p->state() != QProcess::NotRunning) {
                ::kill(pid_t(p->processId()), SIGCONT);
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
    }

    QString userFolder() const { return m_home.path() + QStringLiteral("/Keenframe standard/"); }

    QProcess* start(const QStringList& args) {
        auto* p = new QProcess();
        p->setProcessEnvironment(m_env);
        p->start(QStringLiteral(KF_SINGLE_INSTANCE_HOST), args);
        // Kept: a process that has ended has no id any more.
        p->setProperty("pid", qint64(p->processId()));
        m_started << p;
        return p;
    }
    // Starts an owner and waits until it listens.
    QProcess* startOwner(const QStringList& args = {}) {
        QProcess* p = start(args);
        EXPECT_TRUE(waitForLine(p, "Instance owner ready"));
        return p;
    }
    static bool waitForLine(QProcess* p, const QByteArray& line, int ms = 30000) {
        QElapsedTimer t;
        t.start();
        QByteArray seen = p->property("seen").toByteArray();
        while (t.elapsed() < ms) {
            p->waitForReadyRead(100);
            seen += p->readAllStandardOutput();
            if (seen.contains(line)) break;
            if (p->state() == QProcess::NotRunning) break;
        }
        seen += p->readAllStandardOutput();
        p->setProperty("seen", seen);
        return seen.contains(line);
    }
    static QByteArray seen(QProcess* p) {
        const QByteArray all = p->property("seen").toByteArray() + p->readAllStandardOutput();
        p->setProperty("seen", all);
        return all;
    }
    // Runs a forwarding start to its end; its exit code.
    int forward(const QStringList& args) {
        QProcess* p = start(args);
        if (!p->waitForFinished(60000)) return -1;
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QProcessEnvironment m_env;
    QList<QProcess*> m_started;
};

TEST_F(SingleInstanceTest, SecondStartForwardsItsCommandLineAndEnds) {
    QProcess* owner = startOwner({QStringLiteral("--messages"), QStringLiteral("2")});
    EXPECT_EQ(forward({QStringLiteral("a.tif"), QStringLiteral("b.tif")}), 0);
    // Names outside ASCII arrive as they were given.
    EXPECT_EQ(forward({QStringLiteral("Ölfarbe.tif")}), 0);
    ASSERT_TRUE(owner->waitForFinished(30000));
    const QByteArray out = seen(owner);
    EXPECT_TRUE(out.contains("Message received: a.tif b.tif\n")) << out.constData();
    EXPECT_TRUE(out.contains(QStringLiteral("Message received: Ölfarbe.tif\n").toUtf8())) << out.constData();
    EXPECT_EQ(owner->exitCode(), 0);
}

TEST_F(SingleInstanceTest, LongMessagesArriveWhole) {
    QProcess* owner = startOwner();
    QStringList many;
    for (int i = 0; i < 600; ++i) many << QStringLiteral("/home/user/Bilder/Reise/IMG_%1.tif").arg(i, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(forward(many), 0);
    ASSERT_TRUE(owner->waitForFinished(30000));
    EXPECT_TRUE(seen(owner).contains(("Message received: " + many.join(QLatin1Char(' ')) + "\n").toUtf8()));
}

TEST_F(SingleInstanceTest, StartAfterAKilledOwnerBecomesTheOwner) {
    QProcess* first = startOwner();
    const QString socket = kfapp::CSingleInstanceChannel::socketPath(m_runtime.path(), kKey, userFolder());
    ASSERT_TRUE(QFile::exists(socket));
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(5000));
    // The killed owner's socket file is still there; its folder lock went
    // with the process.
    EXPECT_TRUE(QFile::exists(socket));
    EXPECT_FALSE(kf::platform::folderHeldElsewhere(userFolder()));

    QProcess* second = startOwner();
    EXPECT_NE(second->state(), QProcess::NotRunning);
    EXPECT_EQ(forward({QStringLiteral("c.tif")}), 0);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_TRUE(seen(second).contains("Message received: c.tif\n")) << seen(second).constData();
}

// Starts racing for the folder: exactly one becomes the program, every other
// hands its text to it, and each text arrives once.
TEST_F(SingleInstanceTest, StartsAtTheSameMomentMakeOneProgram) {
    constexpr int kStarts = 8;
    QList<QProcess*> starts;
    for (int i = 0; i < kStarts; ++i)
        starts << start({QStringLiteral("--messages"), QString::number(kStarts - 1), QStringLiteral("start%1.tif").arg(i)});
    QList<QProcess*> owners;
    for (QProcess* p : starts) {
        ASSERT_TRUE(p->waitForStarted(10000));
    }
    for (QProcess* p : starts) {
        if (waitForLine(p, "Instance owner ready", 100)) owners << p;
    }
    for (QProcess* p : starts) {
        if (p->state() != QProcess::NotRunning) ASSERT_TRUE(p->waitForFinished(60000)) << "a start did not end";
        if (seen(p).contains("Instance owner ready") && !owners.contains(p)) owners << p;
    }
    ASSERT_EQ(owners.size(), 1);
    QProcess* owner = owners.first();
    EXPECT_EQ(owner->exitCode(), 0) << "the program did not get every text";
    const QString out = QString::fromUtf8(seen(owner));
    for (QProcess* p : starts) {
        if (p == owner) continue;
        EXPECT_EQ(p->exitCode(), 0);
        const QString file = p->arguments().last();
        EXPECT_EQ(out.count(QStringLiteral("Message received: ") + file + QLatin1Char('\n')), 1) << out.toStdString();
    }
}

// A program that is closing keeps a second start waiting on the line; once it
// has ended, and only then, the start holds the folder and is the program
// itself: a third start's text goes to it. The order comes from what the
// programs write as it happens (one line each, appended to a shared file):
// the owner's end comes before the second start holds the folder. The owner
// ends when the test says so, once it has logged that it holds the start.
TEST_F(SingleInstanceTest, AClosingProgramKeepsTheSecondStartWaitingUntilItHasEnded) {
    const QString events = m_home.path() + QStringLiteral("/events.log");
    m_env.insert(QStringLiteral("KF_INSTANCE_EVENTS"), events);
    QProcess* owner = startOwner({QStringLiteral("--closing-after"), QStringLiteral("200"),
                                  QStringLiteral("--closing-until-input")});
    ASSERT_TRUE(waitForLine(owner, "Instance is closing"));
    QProcess* second = start({QStringLiteral("--messages"), QStringLiteral("1"), QStringLiteral("late.tif")});
    ASSERT_TRUE(waitForLine(owner, "A second start waits until this program has ended")) << seen(owner).constData();
    EXPECT_NE(second->state(), QProcess::NotRunning);
    EXPECT_FALSE(seen(second).contains("Instance became the owner")) << seen(second).constData();

    owner->write("end\n");
    ASSERT_TRUE(owner->waitForFinished(30000));
    ASSERT_TRUE(seen(owner).contains("Instance ends"));
    EXPECT_EQ(owner->exitCode(), 0);

    // The second start is the program now: it listens, and a later start's
    // text reaches it.
    ASSERT_TRUE(waitForLine(second, "Instance owner ready")) << seen(second).constData();
    EXPECT_TRUE(seen(second).contains("Instance became the owner (listening)")) << seen(second).constData();
    EXPECT_TRUE(kf::platform::folderHeldElsewhere(userFolder()));
    EXPECT_EQ(forward({QStringLiteral("third.tif")}), 0);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_TRUE(seen(second).contains("Message received: third.tif\n")) << seen(second).constData();
    EXPECT_EQ(second->exitCode(), 5);

    QFile file(events);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString ownerPid = QString::number(owner->property("pid").toLongLong());
    const QString secondPid = QString::number(second->property("pid").toLongLong());
    QStringList order;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(ownerPid + QLatin1Char(' '))) order << QStringLiteral("owner ") + line.section(QLatin1Char(' '), 1);
        if (line.startsWith(secondPid + QLatin1Char(' '))) order << QStringLiteral("second ") + line.section(QLatin1Char(' '), 1);
    }
    EXPECT_EQ(order.join(QStringLiteral(", ")).toStdString(),
              "owner is closing, second hands over, owner ends, second holds the folder");
}

// A program that gives no sign at all (stopped here) is given up on: the
// second start ends without its text taken, and the program still holds its
// folder.
TEST_F(SingleInstanceTest, AProgramThatDoesNotAnswerIsGivenUpOn) {
    QProcess* owner = startOwner();
    ASSERT_EQ(::kill(pid_t(owner->processId()), SIGSTOP), 0);
    EXPECT_EQ(forward({QStringLiteral("x.tif")}), 3);
    EXPECT_TRUE(kf::platform::folderHeldElsewhere(userFolder()));
    // Going on, the program does not take the text its sender gave up on
    // (it would end after one).
    ::kill(pid_t(owner->processId()), SIGCONT);
    EXPECT_FALSE(waitForLine(owner, "Message received", 3000)) << seen(owner).constData();
}

// The undo levels of a running program are its own: the clean-up of any
// other process leaves them alone, and removes them once that program has
// ended (even by a kill).
TEST_F(SingleInstanceTest, UndoLevelsOfARunningProgramAreNotRemovedByAnotherStart) {
    QProcess* owner = startOwner();
    for (const char* level : {"temp0", "temp1", "temp2"}) ASSERT_TRUE(QDir().mkpath(userFolder() + QLatin1String(level)));
    QFile picture(userFolder() + QStringLiteral("temp1/undo.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();
    EXPECT_EQ(kf::files::ClearUndoFolders(userFolder()), 0);
    for (const char* level : {"temp0", "temp1", "temp2"}) EXPECT_TRUE(QFileInfo(userFolder() + QLatin1String(level)).isDir());
    EXPECT_TRUE(picture.exists());
    ::kill(pid_t(owner->processId()), SIGKILL);
    ASSERT_TRUE(owner->waitForFinished(5000));
    EXPECT_EQ(kf::files::ClearUndoFolders(userFolder()), 3);
    EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("temp0")));
}

// What may stand in the per-user folder under the name of the lock file of
// earlier versions ("keenframe.lock"), or in the folder's own place; the
// files it made to be cleaned up afterwards in `undo`.
struct SLockPlace {
    const char* what;
    // Makes it in home (the HOME of the starts); false when it cannot be
    // made here (the reason printed).
    std::function<bool(const QString& home, std::function<void()>* undo)> make;
    bool folderUsable = true;  // the per-user folder is a folder
};

QString userFolderIn(const QString& home) { return home + QStringLiteral("/Keenframe standard/"); }
QString oldLockIn(const QString& home) { return userFolderIn(home) + QStringLiteral("keenframe.lock"); }

// Whether a lock on the folder's own descriptor (what a start takes) is
// refused because another holds one.
bool folderItselfLocked(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool refused = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // a lock taken here goes with the descriptor
    return refused;
}

// Removes everything but folders from a folder (hidden entries too), as a
// user tidying it might; what cannot be removed stays.
void removeFilesIn(const QString& folder) {
    const QByteArray bytes = QFile::encodeName(folder);
    DIR* dir = ::opendir(bytes.constData());
    if (!dir) return;
    QList<QByteArray> names;
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names << QByteArray(e->d_name);
    ::closedir(dir);
    for (const QByteArray& name : names) {
        struct stat st {};
        const QByteArray path = bytes + '/' + name;
        if (::lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.constData());
    }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets or clears the immutable flag (chattr +i); false when the file
// system or the process's rights do not allow it.
bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

const SLockPlace kLockPlaces[] = {
    {"nothing", [](const QString&, std::function<void()>*) { return true; }},
    {"a regular file", [](const QString& home, std::function<void()>*) { return writeFile(oldLockIn(home), ""); }},
    {"a pipe",
     [](const QString& home, std::function<void()>*) {
         return ::mkfifo(QFile::encodeName(oldLockIn(home)).constData(), 0600) == 0;
     }},
    {"a link to a file",
     [](const QString& home, std::function<void()>*) {
         return writeFile(home + QStringLiteral("/elsewhere"), "") &&
                QFile::link(home + QStringLiteral("/elsewhere"), oldLockIn(home));
     }},
    {"a link to nothing",
     [](const QString& home, std::function<void()>*) {
         return QFile::link(home + QStringLiteral("/nothing"), oldLockIn(home));
     }},
    {"a folder", [](const QString& home, std::function<void()>*) { return QDir().mkpath(oldLockIn(home)); }},
    {"a socket",
     [](const QString& home, std::function<void()>*) {
         const QByteArray name = QFile::encodeName(oldLockIn(home));
         sockaddr_un address{};
         if (size_t(name.size()) >= sizeof(address.sun_path)) return false;
         address.sun_family = AF_UNIX;
         std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
         const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
         if (fd >= 0) ::close(fd);
         return bound;
     }},
    {"a file nobody may read or write",
     [](const QString& home, std::function<void()>*) {
         return writeFile(oldLockIn(home), "") &&
                ::chmod(QFile::encodeName(oldLockIn(home)).constData(), 0) == 0;
     }},
    {"an immutable file",
     [](const QString& home, std::function<void()>* undo) {
         const QString at = oldLockIn(home);
         if (!writeFile(at, "") || !setImmutable(at, true)) {
             std::printf("an immutable file cannot be made here (chattr +i refused): not raced\n");
             return false;
         }
         *undo = [at] { setImmutable(at, false); };
         return true;
     }},
    // No folder can be had at all: the lock file in the private runtime
    // folder decides.
    {"a file in the per-user folder's place",
     [](const QString& home, std::function<void()>*) {
         return writeFile(home + QStringLiteral("/Keenframe standard"), "");
     },
     false},
};

// Two starts at the same moment, with each kind of thing at the old lock
// file's name (or a file in the folder's place): exactly one becomes the
// program and the other hands its text to it, every time; while it runs,
// no other process removes its undo levels. KF_RACE_PAIRS sets the pairs per
// kind (3 by default).
TEST_F(SingleInstanceTest, TwoStartsAtOnceMakeOneProgramWhateverStandsInTheFolder) {
    const int asked = qEnvironmentVariableIntValue("KF_RACE_PAIRS");
    const int pairs = asked > 0 ? asked : 3;
    // This process looks for the stand-in lock where the starts keep it.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    struct SRestore {
        QByteArray runtime;
        ~SRestore() { qputenv("XDG_RUNTIME_DIR", runtime); }
    } restore{savedRuntime};
    for (const SLockPlace& place : kLockPlaces) {
        SCOPED_TRACE(place.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        if (place.folderUsable) { ASSERT_TRUE(QDir().mkpath(userFolderIn(home.path()))); }
        // An immutable file is made removable again before its folder goes.
        struct SUndo {
            std::function<void()> undo;
            ~SUndo() {
                if (undo) undo();
            }
        } undoing;
        std::function<void()>& undo = undoing.undo;
        if (!place.make(home.path(), &undo)) {
            ASSERT_STREQ(place.what, "an immutable file") << "could not be made";
            continue;
        }
        m_env.insert(QStringLiteral("HOME"), home.path());
        int oneProgram = 0;
        for (int pair = 0; pair < pairs; ++pair) {
            QProcess* a = start({QStringLiteral("a%1.tif").arg(pair)});
            QProcess* b = start({QStringLiteral("b%1.tif").arg(pair)});
            ASSERT_TRUE(a->waitForStarted(10000) && b->waitForStarted(10000));
            // Until both have ended, or both are programs (each would wait
            // for a text that never comes).
            QElapsedTimer clock;
            clock.start();
            bool twoPrograms = false;
            while (clock.elapsed() < 60000 && (a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning)) {
                waitForLine(a, "Instance owner ready", 50);
                waitForLine(b, "Instance owner ready", 50);
                twoPrograms = seen(a).contains("Instance owner ready") && seen(b).contains("Instance owner ready");
                if (twoPrograms) break;
            }
            if (twoPrograms) {
                a->kill();
                b->kill();
            }
            for (QProcess* p : {a, b})
                if (p->state() != QProcess::NotRunning) ASSERT_TRUE(p->waitForFinished(10000));
            QProcess* owner = seen(a).contains("Instance owner ready") ? a : b;
            QProcess* other = owner == a ? b : a;
            const QString text = other->arguments().last();
            const bool one = !twoPrograms && seen(owner).contains("Instance owner ready") && owner->exitCode() == 0 &&
                             other->exitCode() == 0 &&
                             QString::fromUtf8(seen(owner)).count(QStringLiteral("Message received: ") + text + QLatin1Char('\n')) == 1;
            EXPECT_TRUE(one) << "pair " << pair << (twoPrograms ? ": two programs" : "") << "\n"
                             << seen(a).constData() << "\n" << seen(b).constData();
            oneProgram += one;
        }
        std::printf("%s: one program in %d of %d pairs\n", place.what, oneProgram, pairs);

        // The undo levels of a running program stay whatever other process
        // clears them.
        QProcess* owner = startOwner();
        if (place.folderUsable) {
            for (const char* level : {"temp0", "temp1"})
                ASSERT_TRUE(QDir().mkpath(userFolderIn(home.path()) + QLatin1String(level)));
        }
        EXPECT_TRUE(kf::platform::folderHeldElsewhere(userFolderIn(home.path())));
        EXPECT_EQ(kf::files::ClearUndoFolders(userFolderIn(home.path())), 0);
        if (place.folderUsable) { EXPECT_TRUE(QFileInfo(userFolderIn(home.path()) + QStringLiteral("temp1")).isDir()); }
        // The program holds the folder itself: a start after every file in
        // it was removed still finds it held and hands its text over.
        if (place.folderUsable) {
            EXPECT_TRUE(folderItselfLocked(userFolderIn(home.path())));
            removeFilesIn(userFolderIn(home.path()));
        }
        EXPECT_EQ(forward({QStringLiteral("last.tif")}), 0);
        ASSERT_TRUE(owner->waitForFinished(30000));
        EXPECT_TRUE(seen(owner).contains("Message received: last.tif\n")) << seen(owner).constData();
    }
}

// ---- in process ----

// A sender in a thread of its own; its answer once it returns.
struct SSender {
    std::atomic<int> result{-1};  // -1 while it waits, else the EHandOver
    QThread* thread = nullptr;
    std::atomic<bool> owner{false};
};

std::shared_ptr<SSender> send(const QString& folder, const QString& text, bool mayBecomeOwner = false) {
    auto sender = std::make_shared<SSender>();
    sender->thread = QThread::create([sender, folder, text, mayBecomeOwner] {
        kfapp::CSingleInstanceChannel channel(QStringLiteral("KF_CHANNEL_TEST"), folder);
        if (!channel.isRunning()) {
            sender->result = 99;
            return;
        }
        sender->result = int(channel.handOver(text, 20000, mayBecomeOwner));
        sender->owner = channel.isOwner() && channel.isListening();
    });
    sender->thread->start();
    return sender;
}

bool waitUntil(int ms, const std::function<bool()>& until, bool pumpEvents = true) {
    QElapsedTimer timer;
    timer.start();
    while (!until() && timer.elapsed() < ms) {
        if (pumpEvents) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        else QThread::msleep(10);
    }
    return until();
}

int finish(const std::shared_ptr<SSender>& sender, bool pumpEvents = true) {
    waitUntil(30000, [&] { return sender->thread->isFinished(); }, pumpEvents);
    sender->thread->wait();
    delete sender->thread;
    sender->thread = nullptr;
    return sender->result.load();
}

class SingleInstanceChannel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_TRUE(m_folder.isValid());
        m_saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_saved); }
    QString folder() const { return m_folder.path() + QLatin1Char('/'); }

    QTemporaryDir m_runtime;
    QTemporaryDir m_folder;
    QByteArray m_saved;
};

constexpr int kTaken = int(kfapp::EHandOver::Taken);
constexpr int kBecameOwner = int(kfapp::EHandOver::BecameOwner);

// The program keeps every text at once, whatever its own thread does (here:
// it processes no events at all while the senders wait), and hands them out
// in the order they came.
TEST_F(SingleInstanceChannel, TextsAreKeptAtOnceInTheOrderTheyCame) {
    kfapp::CSingleInstanceChannel owner(QStringLiteral("KF_CHANNEL_TEST"), folder());
    ASSERT_TRUE(owner.isOwner());
    ASSERT_TRUE(owner.isListening());
    EXPECT_FALSE(owner.isRunning());
    EXPECT_FALSE(owner.sendMessage(QStringLiteral("x")));  // the program never forwards
    // Another object on the same folder finds it held.
    {
        kfapp::CSingleInstanceChannel other(QStringLiteral("KF_CHANNEL_TEST"), folder());
        EXPECT_TRUE(other.isRunning());
        EXPECT_FALSE(other.isOwner());
    }
    const QStringList texts = {QStringLiteral("erste.tif"), QStringLiteral("zweite.tif"), QString(),
                               QStringLiteral("vierte.tif")};
    for (const QString& text : texts) EXPECT_EQ(finish(send(folder(), text), false), kTaken);
    QStringList taken;
    while (owner.hasMessage()) taken << owner.takeMessage();
    EXPECT_EQ(taken, texts);

    // A text put back comes first again.
    EXPECT_EQ(finish(send(folder(), QStringLiteral("fünfte.tif")), false), kTaken);
    const QString first = owner.takeMessage();
    owner.putBack(first);
    EXPECT_EQ(owner.takeAll(), QStringList{QStringLiteral("fünfte.tif")});
    EXPECT_FALSE(owner.hasMessage());
}

// While the program closes its senders wait on the line: a cancelled close
// keeps their texts (in order, before any newer one); a close that goes on
// lets them take the folder.
TEST_F(SingleInstanceChannel, AClosingProgramHoldsItsSenders) {
    auto owner = std::make_unique<kfapp::CSingleInstanceChannel>(QStringLiteral("KF_CHANNEL_TEST"), folder());
    ASSERT_TRUE(owner->isListening());
    owner->setClosing(true);
    const auto a = send(folder(), QStringLiteral("a.tif"));
    const auto b = send(folder(), QStringLiteral("b.tif"));
    ASSERT_TRUE(waitUntil(10000, [&] { return owner->heldSenders() == 2; }));
    // Held well beyond a moment: nobody is answered "taken".
    QThread::msleep(500);
    EXPECT_EQ(a->result.load(), -1);
    EXPECT_EQ(b->result.load(), -1);
    EXPECT_FALSE(owner->hasMessage());
    owner->setClosing(false);
    EXPECT_EQ(finish(a), kTaken);
    EXPECT_EQ(finish(b), kTaken);
    EXPECT_EQ(owner->heldSenders(), 0);
    EXPECT_EQ(owner->takeAll().size(), 2);

    // The close goes on: the sender hears the line close, takes the folder
    // and listens itself.
    owner->setClosing(true);
    const auto c = send(folder(), QStringLiteral("c.tif"), true);
    ASSERT_TRUE(waitUntil(10000, [&] { return owner->heldSenders() == 1; }));
    owner.reset();
    EXPECT_EQ(finish(c), kBecameOwner);
    EXPECT_TRUE(c->owner.load());
}

TEST(SingleInstanceRuntime, RuntimeFolderOpenToOthersIsNotUsed) {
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

// The folder itself is locked, once, whatever stands in it and whatever is
// removed from it; where no folder can be had, the lock file in the private
// runtime folder stands in for it.
TEST(FolderLock, TheFolderItselfIsLockedOnce) {
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/Keenframe standard");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/keenframe.lock")).constData(), 0600), 0);
    EXPECT_FALSE(folderItselfLocked(folder));
    kf::platform::CFolderLock first(folder);
    ASSERT_TRUE(first.tryLock());
    EXPECT_EQ(first.path(), folder);
    EXPECT_TRUE(first.why().isEmpty());
    // The lock is on the folder's own descriptor, not on a file in it.
    EXPECT_TRUE(folderItselfLocked(folder));
    // Another name of the same folder is the same lock, also once every
    // file in the folder is gone.
    kf::platform::CFolderLock second(folder + QStringLiteral("/"));
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(second.usable());
    removeFilesIn(folder);
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(folderItselfLocked(folder));
    // This process holds it: nobody else does.
    EXPECT_FALSE(kf::platform::folderHeldElsewhere(folder));
    first.unlock();
    EXPECT_FALSE(folderItselfLocked(folder));
    EXPECT_TRUE(second.tryLock());
    second.unlock();

    // A file where the folder belongs.
    const QString file = home.path() + QStringLiteral("/file");
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    kf::platform::CFolderLock standIn(file);
    ASSERT_TRUE(standIn.tryLock());
    EXPECT_EQ(standIn.path(), kf::platform::CFolderLock::standInPath(file));
    EXPECT_TRUE(standIn.path().startsWith(kf::platform::privateRuntimeFolder() + QLatin1Char('/')));
    EXPECT_FALSE(standIn.why().isEmpty());
    kf::platform::CFolderLock another(file);
    EXPECT_FALSE(another.tryLock());
    EXPECT_TRUE(another.usable());
    standIn.unlock();
    EXPECT_TRUE(another.tryLock());
}

}  // namespace
}  // namespace single_instance_test
