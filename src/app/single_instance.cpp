#include "app/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>

#include "core/log.h"
#include "platform/file_names.h"
#include "platform/runtime_folder.h"

namespace kfapp {
namespace {
// Frames: 4-byte big-endian length, then the text as UTF-8. A forwarded
// command line is small; anything beyond this is not ours.
constexpr quint32 kMaxMessageBytes = 16u * 1024u * 1024u;
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 3000;
// The owner's answer to a sender whose message it took.
constexpr char kTakenByte = 'T';
}  // namespace

QString CSingleInstanceChannel::privateRuntimeFolder() { return kf::platform::privateRuntimeFolder(); }

CSingleInstanceChannel::CSingleInstanceChannel(const QString& key, QObject* parent) : QObject(parent) {
    const QString folder = privateRuntimeFolder();
    if (folder.isEmpty()) {
        kf::log::write("Unable to create single instance.\n");
        return;
    }
    m_sPath = folder + QLatin1Char('/') + key + QLatin1Char('_') + QString::number(kf::platform::currentUserId());

    // Two starts at the same moment must not both take the channel over: the
    // test for an owner and the take-over happen under one lock.
    QLockFile lock(m_sPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(5000);

    auto* probe = new QLocalSocket(this);
    probe->connectToServer(m_sPath, QIODevice::ReadWrite);
    if (probe->waitForConnected(kConnectTimeoutMs)) {
        m_bRunning = true;
        m_pClient = probe;
        return;
    }
    delete probe;
    listen();
    if (locked) lock.unlock();
}

CSingleInstanceChannel::~CSingleInstanceChannel() { stopListening(); }

bool CSingleInstanceChannel::listen() {
    if (m_pServer) return true;
    if (m_sPath.isEmpty()) return false;
    // Somebody answers: the channel is taken.
    {
        QLocalSocket probe;
        probe.connectToServer(m_sPath, QIODevice::ReadWrite);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            probe.abort();
            return false;
        }
    }
    // Nobody answers: a socket file left by an instance that crashed is
    // removed so that it does not make every later start a forwarder.
    QLocalServer::removeServer(m_sPath);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_sPath)) {
        kf::log::write("Unable to create single instance. \"%s\"\n", qPrintable(server->errorString()));
        delete server;
        return false;
    }
    m_pServer = server;
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstanceChannel::onNewConnection);
    return true;
}

void CSingleInstanceChannel::stopListening() {
    if (!m_pServer) return;
    m_pServer->close();
    delete m_pServer;
    m_pServer = nullptr;
    // The waiting senders hear the line close without an answer.
    const QList<QLocalSocket*> sockets = m_Buffers.keys();
    m_Buffers.clear();
    m_Pending.clear();
    for (QLocalSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool CSingleInstanceChannel::sendMessage(const QString& text, int takeTimeoutMs) {
    if (!m_bRunning) return false;
    if (!m_pClient || m_pClient->state() != QLocalSocket::ConnectedState) {
        delete m_pClient;
        m_pClient = new QLocalSocket(this);
        m_pClient->connectToServer(m_sPath, QIODevice::ReadWrite);
        if (!m_pClient->waitForConnected(kConnectTimeoutMs)) return false;
    }
    // Names that are no valid UTF-8 keep their bytes on the way.
    const QByteArray payload = kf::platform::encodeFileName(text);
    if (quint32(payload.size()) > kMaxMessageBytes) return false;
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), frame.data());
    frame += payload;
    if (m_pClient->write(frame) != frame.size()) return false;
    while (m_pClient->bytesToWrite() > 0)
        if (!m_pClient->waitForBytesWritten(kWriteTimeoutMs)) return false;
    // The owner answers once it has taken the message; a line that closes
    // first, or no answer in time, means it was not taken.
    QElapsedTimer clock;
    clock.start();
    bool taken = false;
    while (!taken) {
        if (m_pClient->bytesAvailable() > 0) {
            taken = m_pClient->read(1) == QByteArray(1, kTakenByte);
            break;
        }
        const qint64 left = takeTimeoutMs - clock.elapsed();
        if (left <= 0 || m_pClient->state() != QLocalSocket::ConnectedState) break;
        m_pClient->waitForReadyRead(int(std::min<qint64>(left, 100)));
    }
    m_pClient->abort();
    return taken;
}

bool CSingleInstanceChannel::hasMessage() const { return !m_Pending.empty(); }

QString CSingleInstanceChannel::takeMessage() {
    if (m_Pending.empty()) return QString();
    SPending p = m_Pending.front();
    m_Pending.pop_front();
    if (p.socket && p.socket->state() == QLocalSocket::ConnectedState) {
        p.socket->write(QByteArray(1, kTakenByte));
        p.socket->flush();
    }
    return p.text;
}

void CSingleInstanceChannel::onNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        m_Buffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // A sender that gave up (or was answered) is gone: a message of
            // its that was not taken is its own again.
            forget(socket);
            m_Buffers.remove(socket);
            socket->deleteLater();
        });
        readFrom(socket);
    }
}

void CSingleInstanceChannel::forget(QLocalSocket* socket) {
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        if (it->socket == socket) it = m_Pending.erase(it);
        else ++it;
    }
}

void CSingleInstanceChannel::readFrom(QLocalSocket* socket) {
    auto it = m_Buffers.find(socket);
    if (it == m_Buffers.end()) return;
    QByteArray& buffer = it.value();
    buffer += socket->readAll();
    while (buffer.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(buffer.constData());
        if (length > kMaxMessageBytes) {
            // Not a frame of ours: drop the connection.
            buffer.clear();
            socket->abort();
            return;
        }
        if (quint32(buffer.size()) < 4 + length) return;
        m_Pending.push_back(
            SPending{socket, kf::platform::decodeFileName(QByteArray(buffer.constData() + 4, int(length)))});
        buffer.remove(0, int(4 + length));
        emit messageArrived();
    }
}

}  // namespace kfapp
