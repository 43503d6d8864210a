#include "app/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>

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
    probe->connectToServer(m_sPath, QIODevice::WriteOnly);
    if (probe->waitForConnected(kConnectTimeoutMs)) {
        m_bRunning = true;
        m_pClient = probe;
        return;
    }
    delete probe;

    // Nobody answers: a socket file left by an instance that crashed is
    // removed so that it does not make every later start a forwarder.
    QLocalServer::removeServer(m_sPath);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_sPath)) {
        kf::log::write("Unable to create single instance. \"%s\"\n", qPrintable(server->errorString()));
        delete server;
        return;
    }
    m_pServer = server;
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstanceChannel::onNewConnection);
    if (locked) lock.unlock();
}

CSingleInstanceChannel::~CSingleInstanceChannel() {
    if (m_pServer) m_pServer->close();
}

bool CSingleInstanceChannel::sendMessage(const QString& text) {
    if (!m_bRunning) return false;
    if (!m_pClient || m_pClient->state() != QLocalSocket::ConnectedState) {
        delete m_pClient;
        m_pClient = new QLocalSocket(this);
        m_pClient->connectToServer(m_sPath, QIODevice::WriteOnly);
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
    m_pClient->disconnectFromServer();
    if (m_pClient->state() != QLocalSocket::UnconnectedState) m_pClient->waitForDisconnected(kWriteTimeoutMs);
    return true;
}

QString CSingleInstanceChannel::takeMessage() {
    m_bPending = false;
    QString text;
    text.swap(m_sPending);
    return text;
}

void CSingleInstanceChannel::onNewConnection() {
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        m_Buffers.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readFrom(socket);
            m_Buffers.remove(socket);
            socket->deleteLater();
        });
        readFrom(socket);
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
        m_sPending = kf::platform::decodeFileName(QByteArray(buffer.constData() + 4, int(length)));
        m_bPending = true;
        buffer.remove(0, int(4 + length));
        emit messageArrived();
    }
}

}  // namespace kfapp
