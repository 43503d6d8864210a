// The single-instance channel: the first start of the program owns a local
// socket in the user's runtime folder; a later start finds it, hands over its
// command line and ends once the owner has taken it. The owner keeps the
// messages in the order they came, each with its sender waiting on the line,
// until it takes them; only then does the sender hear that its files are in
// good hands. A sender that hears nothing (the owner is closing, or busy for
// longer than the sender waits) opens a window of its own, so a file is
// never lost between two instances.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <deque>

class QLocalServer;
class QLocalSocket;

namespace kfapp {

class CSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    // How long a second start waits for the owner to take its message.
    static constexpr int kTakeTimeoutMs = 15000;

    // key: the instance key; the user id is appended to form the channel name.
    explicit CSingleInstanceChannel(const QString& key, QObject* parent = nullptr);
    ~CSingleInstanceChannel() override;

    // Another instance owned the channel when this one was created.
    bool isRunning() const { return m_bRunning; }
    // This instance listens on the channel.
    bool isOwner() const { return m_pServer != nullptr; }
    // Full path of the channel's socket.
    QString serverPath() const { return m_sPath; }

    // Forwards the text to the owner (only from a non-owning instance) and
    // waits up to takeTimeoutMs until the owner has taken it; true then. False
    // when the owner could not be reached, closed the line or did not take
    // the message in time (the line is then closed: the owner drops it).
    bool sendMessage(const QString& text, int takeTimeoutMs = kTakeTimeoutMs);
    // A message arrived whose sender still waits, and was not taken yet.
    bool hasMessage() const;
    // The oldest such message; its sender is told that it was taken.
    QString takeMessage();

    // The owner stops listening: later starts find no owner, and the
    // senders waiting on the line are let go without their messages being
    // taken (they open windows of their own). For an instance about to end.
    void stopListening();
    // Listens on the channel when no other instance does (an owner that
    // stopped listening and goes on, or a start whose owner let it go);
    // true when this instance owns the channel then.
    bool listen();

    // Folder of the channel: the user's runtime folder when it is private to
    // the user, else an own private folder below the temporary folder; empty
    // when no private folder can be had.
    static QString privateRuntimeFolder();

signals:
    // A complete message arrived (the owner keeps it until it is taken).
    void messageArrived();

private slots:
    void onNewConnection();

private:
    void readFrom(QLocalSocket* socket);
    // Drops the messages of a sender that is gone.
    void forget(QLocalSocket* socket);

    struct SPending {
        QLocalSocket* socket = nullptr;
        QString text;
    };

    bool m_bRunning = false;
    QString m_sPath;
    QLocalServer* m_pServer = nullptr;
    QLocalSocket* m_pClient = nullptr;
    QHash<QLocalSocket*, QByteArray> m_Buffers;
    std::deque<SPending> m_Pending;
};

}  // namespace kfapp
