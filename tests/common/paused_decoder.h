// Changing a photo file while the decoder process reads it. With
// KF_DECODE_PAUSE_BEFORE_WALK in its environment, kf_decode stops itself
// (SIGSTOP) the moment its walk of the file begins, its file already
// handed over and mapped; the test changes the file then and lets the
// decoder go on (SIGCONT).
//
// A decoder keeps the environment it was started with, and the program
// keeps one started and waiting: CPausingDecoders names the decoder by a
// link of its own in a folder of the test's, so that the program starts a
// new one with the pause in its environment (and drops it again at the
// end).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <unistd.h>

#include "model/photo_reader.h"

namespace kftest {

class CPausingDecoders {
public:
    // `decoder`: kf_decode; `folder`: where the link is made.
    CPausingDecoders(const QString& decoder, const QString& folder) : m_decoder(decoder) {
        const QString link = QDir(folder).filePath(QStringLiteral("kf_decode"));
        m_ready = QFile::link(decoder, link);
        qputenv("KF_DECODE_PAUSE_BEFORE_WALK", "1");
        kfload::SetDecodeProgram(link);
    }
    ~CPausingDecoders() {
        qunsetenv("KF_DECODE_PAUSE_BEFORE_WALK");
        kfload::SetDecodeProgram(m_decoder);
    }
    CPausingDecoders(const CPausingDecoders&) = delete;
    CPausingDecoders& operator=(const CPausingDecoders&) = delete;
    bool ready() const { return m_ready; }

private:
    QString m_decoder;
    bool m_ready = false;
};

// A process of this one that has stopped (state T), -1 when none has
// within a hang guard's time.
inline pid_t StoppedChild() {
    const QString parent = QString::number(::getpid());
    for (int i = 0; i < 4000; ++i) {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const int pid = entry.toInt(&number);
            if (!number) continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            // "pid (name) state ppid ...": the name may hold anything but
            // ends at the last parenthesis.
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            if (close < 0) continue;
            const QList<QByteArray> fields = line.mid(close + 2).split(' ');
            if (fields.size() > 1 && fields[0] == "T" && fields[1] == parent.toLatin1()) return pid_t(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Waits on a thread of its own for the decoder to stop at its walk, then
// runs `change` and lets the decoder go on; done() tells whether it did.
class CChangeAtWalk {
public:
    explicit CChangeAtWalk(std::function<void()> change)
        : m_thread([this, change = std::move(change)] {
              const pid_t decoder = StoppedChild();
              if (decoder < 0) return;
              change();
              m_done = true;
              ::kill(decoder, SIGCONT);
          }) {}
    ~CChangeAtWalk() { wait(); }
    CChangeAtWalk(const CChangeAtWalk&) = delete;
    CChangeAtWalk& operator=(const CChangeAtWalk&) = delete;
    bool done() {
        wait();
        return m_done;
    }

private:
    void wait() {
        if (m_thread.joinable()) m_thread.join();
    }
    bool m_done = false;
    std::thread m_thread;
};

}  // namespace kftest
