#include "runtime/opencl_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString MP_OpenCLCheckProgramPath() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromLatin1(MP_OPENCL_CHECK_PROGRAM));
}

bool MP_RunOpenCLCheck(const QString& absoluteProgramPath, int timeoutMs, const QStringList& arguments,
                       const QProcessEnvironment& environment, QString* output) {
    if (output) output->clear();
    const QFileInfo info(absoluteProgramPath);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) return false;

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(info.absoluteFilePath(), arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) return false;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        if (output) *output = QString::fromLocal8Bit(process.readAll());
        return false;
    }
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
