// The single-instance channel: the first start of the program owns a local
// socket in the user's runtime folder; a later start finds it, hands over its
// command line and ends. The owner keeps only the newest message until its
// 100 ms poll takes it (last message wins).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace kfapp {

class CSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    // key: the instance key; the user id is appended to form the channel name.
    explicit CSingleInstanceChannel(const QString& key, QObject* parent = nullptr);
    ~CSingleInstanceChannel() override;

    // Another instance owned the channel when this one was created.
    bool isRunning() const { return m_bRunning; }
    // This instance listens on the channel.
    bool isOwner() const { return m_pServer != nullptr; }
    // Full path of the channel's socket.
    QString serverPath() const { return m_sPath; }

    // Forwards the text to the owner (only from a non-owning instance); true
    // when it was handed over completely.
    bool sendMessage(const QString& text);
    // The newest message that arrived and was not taken yet.
    bool hasMessage() const { return m_bPending; }
    QString takeMessage();

    // Folder of the channel: the user's runtime folder when it is private to
    // the user, else an own private folder below the temporary folder; empty
    // when no private folder can be had.
    static QString privateRuntimeFolder();

signals:
    // A complete message arrived (the owner stores it for the poll).
    void messageArrived();

private slots:
    void onNewConnection();

private:
    void readFrom(QLocalSocket* socket);

    bool m_bRunning = false;
    bool m_bPending = false;
    QString m_sPending;
    QString m_sPath;
    QLocalServer* m_pServer = nullptr;
    QLocalSocket* m_pClient = nullptr;
    QHash<QLocalSocket*, QByteArray> m_Buffers;
};

}  // namespace kfapp
