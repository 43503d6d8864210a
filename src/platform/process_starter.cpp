#include "platform/process_starter.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

#include "platform/file_names.h"

namespace kf::platform {
namespace {
class CSystemProcessStarter : public IProcessStarter {
public:
    QString findProgram(const QString& name) const override { return QStandardPaths::findExecutable(name); }
    int execute(const QString& program, const QStringList& arguments, int timeoutMs) override {
        QProcess process;
        process.start(program, arguments, QIODevice::ReadOnly);
        if (!process.waitForStarted(timeoutMs)) return -2;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(2000);
            return -2;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};
CSystemProcessStarter g_system;
IProcessStarter* g_starter = nullptr;
}  // namespace

namespace {

// Starts program (a whole path) with the arguments as they are, detached:
// a child makes a grandchild that runs it and ends at once, so no process
// is left to wait for. A pipe closed on exec tells whether the program ran.
// Between fork and exec only calls that are safe there: everything is
// prepared before.
bool spawnDetached(const QByteArray& program, const QList<QByteArray>& arguments) {
    std::vector<QByteArray> texts{program};
    for (const QByteArray& a : arguments) texts.push_back(a);
    std::vector<char*> argv;
    for (QByteArray& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(argv[0], argv.data());
            const int error = errno;
            (void)!::write(ready[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(ready[1]);
    bool started = false;
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got = 0;
        while ((got = ::read(ready[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
    }
    ::close(ready[0]);
    return started;
}

}  // namespace

bool IProcessStarter::startDetached(const QString& program, const QStringList& arguments) {
    // Qt encodes arguments as text, turning the bytes of a file name that
    // are no UTF-8 (an old Latin-1 name) into others: the program would be
    // handed a file that does not exist. Such arguments go by their bytes.
    bool text = QFile::encodeName(program) == encodeFileName(program);
    for (const QString& a : arguments) text = text && QFile::encodeName(a) == encodeFileName(a);
    if (text) return QProcess::startDetached(program, arguments);
    const QString whole = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (whole.isEmpty()) return false;
    QList<QByteArray> bytes;
    for (const QString& a : arguments) bytes << encodeFileName(a);
    return spawnDetached(encodeFileName(whole), bytes);
}

IProcessStarter& ProcessStarter() { return g_starter ? *g_starter : g_system; }
void SetProcessStarter(IProcessStarter* starter) { g_starter = starter; }

}  // namespace kf::platform
