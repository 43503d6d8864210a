#include "app/single_instance.h"

#include <poll.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <vector>

#include "core/log.h"
#include "platform/file_names.h"
#include "platform/runtime_folder.h"

namespace kfapp {
namespace single_instance {
// Frames: 4-byte big-endian length, then the text as UTF-8. A forwarded
// command line is small; anything beyond this is not ours.
constexpr quint32 kMaxMessageBytes = 16u * 1024u * 1024u;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 3000;
// The program's answers: it keeps the text; it is closing (wait for its end).
constexpr char kTakenByte = 'T';
constexpr char kWaitByte = 'W';
// Pause between two tries to reach a program that is not listening yet (or
// any more).
constexpr int kRetryMs = 50;

// The sender closed its end of the line: it does not wait for an answer.
bool senderGone(QLocalSocket* socket) {
    pollfd probe{};
    probe.fd = int(socket->socketDescriptor());
    if (probe.fd < 0) return true;
    probe.events = POLLRDHUP;
    return ::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

QByteArray frameOf(const QString& text) {
    // Names that are no valid UTF-8 keep their bytes on the way.
    const QByteArray payload = kf::platform::encodeFileName(text);
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    return frame + payload;
}
}  // namespace single_instance

// The program's side of the line, in a thread of its own: accepts senders,
// reads their texts, hands them to the channel's queue and answers.
class CChannelListener : public QThread {
public:
    CChannelListener(CSingleInstanceChannel* channel, const QString& path) : m_pChannel(channel), m_sPath(path) {}
    ~CChannelListener() override { stop(); }

    // Starts the thread and waits until it listens (or failed to).
    bool start() {
        QThread::start();
        m_Ready.acquire();
        return m_bListening.load();
    }
    void stop() {
        if (!isRunning()) return;
        quit();
        wait();
    }
    bool listening() const { return m_bListening.load() && isRunning(); }
    // The closing was cancelled: the held senders' texts join the queue.
    void releaseHeldLater() {
        if (QObject* context = m_pContext.load())
            QMetaObject::invokeMethod(context, [this] { releaseHeld(); }, Qt::QueuedConnection);
    }
    int held() const { return m_iHeld.load(); }

protected:
    void run() override {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        // Only the program holding the folder comes here: a socket file left
        // by one that crashed is stale and goes.
        QLocalServer::removeServer(m_sPath);
        if (!server.listen(m_sPath)) {
            kf::log::write("Unable to create single instance. \"%s\"\n", qPrintable(server.errorString()));
            m_Ready.release();
            return;
        }
        m_bListening = true;
        m_pContext = &server;
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket* socket = server.nextPendingConnection()) accept(socket);
        });
        m_Ready.release();
        exec();
        m_pContext = nullptr;
        m_bListening = false;
        // The program ends: senders still on the line hear it close and take
        // the folder over once it is free.
        m_Held.clear();
        m_iHeld = 0;
        m_Buffers.clear();
        for (QLocalSocket* socket : server.findChildren<QLocalSocket*>()) {
            socket->disconnect();
            socket->abort();
        }
        server.close();
    }

private:
    struct SHeld {
        QLocalSocket* socket = nullptr;
        QString text;
    };

    void accept(QLocalSocket* socket) {
        m_Buffers.insert(socket, QByteArray());
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
            // A sender that is gone (answered, or given up) leaves nothing
            // behind; one that was held takes its text with it.
            m_Held.erase(std::remove_if(m_Held.begin(), m_Held.end(),
                                        [socket](const SHeld& h) { return h.socket == socket; }),
                         m_Held.end());
            m_iHeld = int(m_Held.size());
            m_Buffers.remove(socket);
            socket->deleteLater();
        });
        readFrom(socket);
    }

    void answer(QLocalSocket* socket, char byte) {
        socket->write(&byte, 1);
        socket->flush();
    }

    void readFrom(QLocalSocket* socket) {
        auto it = m_Buffers.find(socket);
        if (it == m_Buffers.end()) return;
        QByteArray& buffer = it.value();
        buffer += socket->readAll();
        QStringList texts;
        bool foreign = false;
        while (buffer.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(buffer.constData());
            if (length > single_instance::kMaxMessageBytes) {
                foreign = true;
                break;
            }
            if (quint32(buffer.size()) < 4 + length) break;
            texts << kf::platform::decodeFileName(QByteArray(buffer.constData() + 4, int(length)));
            buffer.remove(0, int(4 + length));
        }
        // (The buffer is not touched below: an answer may find the line
        // closed, which forgets the socket.)
        if (!texts.isEmpty() && single_instance::senderGone(socket)) {
            // The sender gave up before this program read its text (the
            // program was stopped, say) and has told its user that nothing
            // was opened: the text is not taken now.
            kf::log::write("A second start's text came after its sender had given up: not taken\n");
            socket->abort();
            return;
        }
        if (foreign) {
            // Not a frame of ours: the line goes.
            socket->abort();
            return;
        }
        for (const QString& text : texts) {
            // Senders held earlier come first.
            releaseHeld();
            if (m_pChannel->received(text)) {
                answer(socket, single_instance::kTakenByte);
            } else {
                m_Held.push_back(SHeld{socket, text});
                m_iHeld = int(m_Held.size());
                kf::log::write("A second start waits until this program has ended\n");
                answer(socket, single_instance::kWaitByte);
            }
        }
    }

    void releaseHeld() {
        while (!m_Held.empty()) {
            const SHeld next = m_Held.front();
            if (!m_pChannel->received(next.text)) return;
            m_Held.erase(m_Held.begin());
            m_iHeld = int(m_Held.size());
            answer(next.socket, single_instance::kTakenByte);
        }
    }

    CSingleInstanceChannel* m_pChannel;
    QString m_sPath;
    QSemaphore m_Ready;
    std::atomic<bool> m_bListening{false};
    std::atomic<QObject*> m_pContext{nullptr};
    std::atomic<int> m_iHeld{0};
    // Owned by the thread.
    QHash<QLocalSocket*, QByteArray> m_Buffers;
    std::vector<SHeld> m_Held;
};

QString CSingleInstanceChannel::privateRuntimeFolder() { return kf::platform::privateRuntimeFolder(); }

QString CSingleInstanceChannel::socketPath(const QString& runtimeFolder, const QString& key, const QString& userFolder) {
    // One channel per folder: a program of another home of the same user
    // is another program.
    const QByteArray folder = kf::platform::encodeFileName(kf::platform::CFolderLock::normalisedFolder(userFolder));
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(8));
    return runtimeFolder + QLatin1Char('/') + key + QLatin1Char('_') + QString::number(kf::platform::currentUserId()) +
           QLatin1Char('_') + hash;
}

CSingleInstanceChannel::CSingleInstanceChannel(const QString& key, const QString& userFolder, ETake take,
                                               QObject* parent)
    : QObject(parent), m_Lock(userFolder) {
    const QString runtime = privateRuntimeFolder();
    if (runtime.isEmpty()) kf::log::write("Unable to create single instance: no private runtime folder.\n");
    else m_sPath = socketPath(runtime, key, userFolder);
    if (take == ETake::WhenFree && becomeOwner()) return;
    m_bRunning = true;
}

CSingleInstanceChannel::~CSingleInstanceChannel() { release(); }

void CSingleInstanceChannel::release() {
    // Senders on the line hear it close before the folder is let go, and
    // take it over once it is free.
    m_pListener.reset();
    m_Lock.unlock();
    m_bOwner = false;
}

bool CSingleInstanceChannel::someoneListens() const {
    if (m_sPath.isEmpty()) return false;
    QLocalSocket probe;
    probe.connectToServer(m_sPath, QIODevice::ReadWrite);
    const bool reached = probe.waitForConnected(single_instance::kConnectTimeoutMs);
    probe.abort();
    return reached;
}

bool CSingleInstanceChannel::becomeOwner() {
    if (m_bOwner) return true;
    const bool locked = m_Lock.tryLock();
    if (m_Lock.why() != m_sToldWhy) {
        // Said once: the folder cannot be locked (the stand-in lock decides
        // then), or nothing can be locked at all.
        m_sToldWhy = m_Lock.why();
        if (!m_sToldWhy.isEmpty()) kf::log::write("%s\n", qPrintable(m_sToldWhy));
    }
    if (!locked) {
        if (m_Lock.usable()) return false;
        // No lock can be had at all (neither the folder nor a lock file in a
        // private runtime folder): the channel alone decides.
        if (someoneListens()) return false;
    }
    m_bOwner = true;
    m_bRunning = false;
    startListening();
    return true;
}

void CSingleInstanceChannel::startListening() {
    if (m_sPath.isEmpty() || m_pListener) return;
    auto listener = std::make_unique<CChannelListener>(this, m_sPath);
    if (listener->start()) m_pListener = std::move(listener);
}

bool CSingleInstanceChannel::isListening() const { return m_pListener && m_pListener->listening(); }

CSingleInstanceChannel::EHandOver CSingleInstanceChannel::handOver(const QString& text, int noAnswerMs,
                                                                   bool mayBecomeOwner) {
    if (m_bOwner) return EHandOver::BecameOwner;
    const QByteArray frame = single_instance::frameOf(text);
    if (quint32(frame.size() - 4) > single_instance::kMaxMessageBytes) return EHandOver::NoAnswer;
    // Time without any sign of the program that holds the folder.
    QElapsedTimer silence;
    silence.start();
    for (;;) {
        if (mayBecomeOwner && becomeOwner()) return EHandOver::BecameOwner;
        if (m_sPath.isEmpty()) return EHandOver::NoAnswer;
        QLocalSocket line;
        line.connectToServer(m_sPath, QIODevice::ReadWrite);
        if (!line.waitForConnected(single_instance::kConnectTimeoutMs)) {
            // Not listening yet (it is starting) or no more (it is ending).
            if (silence.elapsed() >= noAnswerMs) return EHandOver::NoAnswer;
            QThread::msleep(single_instance::kRetryMs);
            continue;
        }
        bool written = line.write(frame) == frame.size();
        while (written && line.bytesToWrite() > 0) written = line.waitForBytesWritten(single_instance::kWriteTimeoutMs);
        // The answer: "taken", or "wait" from a program that is closing
        // (then the line closes when it has ended).
        bool waiting = false;
        QElapsedTimer unanswered;
        unanswered.start();
        while (written) {
            if (line.bytesAvailable() > 0) {
                const QByteArray answer = line.readAll();
                if (answer.contains(single_instance::kTakenByte)) {
                    line.abort();
                    return EHandOver::Taken;
                }
                if (answer.contains(single_instance::kWaitByte)) waiting = true;
                continue;
            }
            if (line.state() != QLocalSocket::ConnectedState) break;
            if (!waiting && unanswered.elapsed() >= noAnswerMs) {
                line.abort();
                return EHandOver::NoAnswer;
            }
            line.waitForReadyRead(100);
        }
        line.abort();
        // The line closed: the program ended (the folder is free, or a newer
        // program holds it), or it ended before it read the text. Either is
        // a sign; the text goes again.
        if (waiting) silence.restart();
        else if (silence.elapsed() >= noAnswerMs) return EHandOver::NoAnswer;
        else QThread::msleep(single_instance::kRetryMs);
    }
}

bool CSingleInstanceChannel::received(const QString& text) {
    {
        QMutexLocker lock(&m_Mutex);
        if (m_bClosing) return false;
        m_Queue.push_back(text);
    }
    emit messageArrived();
    return true;
}

bool CSingleInstanceChannel::hasMessage() const {
    QMutexLocker lock(&m_Mutex);
    return !m_Queue.empty();
}

QString CSingleInstanceChannel::takeMessage() {
    QMutexLocker lock(&m_Mutex);
    if (m_Queue.empty()) return QString();
    QString text = m_Queue.front();
    m_Queue.pop_front();
    return text;
}

void CSingleInstanceChannel::putBack(const QString& text) {
    {
        QMutexLocker lock(&m_Mutex);
        m_Queue.push_front(text);
    }
    emit messageArrived();
}

QStringList CSingleInstanceChannel::takeAll() {
    QMutexLocker lock(&m_Mutex);
    QStringList all;
    for (const QString& text : m_Queue) all << text;
    m_Queue.clear();
    return all;
}

void CSingleInstanceChannel::setClosing(bool closing) {
    {
        QMutexLocker lock(&m_Mutex);
        if (m_bClosing == closing) return;
        m_bClosing = closing;
    }
    if (!closing && m_pListener) m_pListener->releaseHeldLater();
}

bool CSingleInstanceChannel::isClosing() const {
    QMutexLocker lock(&m_Mutex);
    return m_bClosing;
}

int CSingleInstanceChannel::heldSenders() const { return m_pListener ? m_pListener->held() : 0; }

}  // namespace kfapp
