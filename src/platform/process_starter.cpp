#include "platform/process_starter.h"

#include <QProcess>
#include <QStandardPaths>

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

bool IProcessStarter::startDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

IProcessStarter& ProcessStarter() { return g_starter ? *g_starter : g_system; }
void SetProcessStarter(IProcessStarter* starter) { g_starter = starter; }

}  // namespace kf::platform
