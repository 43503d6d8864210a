/*
 * Starts a helper executable, waits for it under a time limit and reduces the outcome to one
 * integer, which the bool variant compares with 0.
 */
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
    return MP_RunOpenCLCheckCode(absoluteProgramPath, timeoutMs, arguments, environment, output) == 0;
}

int MP_RunOpenCLCheckCode(const QString& absoluteProgramPath, int timeoutMs, const QStringList& arguments,
                          const QProcessEnvironment& environment, QString* output) {
    // Cleared first, so an early -2 leaves no text from a previous call.
    if (output) output->clear();
    const QFileInfo info(absoluteProgramPath);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) return -2;

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(info.absoluteFilePath(), arguments, QIODevice::ReadOnly);
    // Starting and finishing each get the full timeoutMs: with 15000 a call can wait about 30
    // seconds, plus 2 after a kill.
    if (!process.waitForStarted(timeoutMs)) return -2;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Lets the killed process end before its remaining output is read and the QProcess is
        // destroyed.
        process.waitForFinished(2000);
        if (output) *output = QString::fromLocal8Bit(process.readAll());
        return -2;
    }
    if (output) *output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}
