// One program per user folder. The program that holds the per-user folder's
// lock (platform/folder_lock.h) is the program; it listens on a local socket
// in the user's runtime folder, named after the instance key and the folder.
// A later start finds the folder held and hands its command line over
// through the socket; it ends once the program has answered that it keeps
// the text.
//
// The program answers from a thread of its own, whatever its window does (a
// load, a question waiting for the user, its own start-up): a text is kept
// in the program's queue at once and the sender is told "taken"; the window
// takes the texts from the queue in the order they came, once it is idle.
// A program that is closing keeps new senders waiting on the line ("wait"):
// when the close goes on the program ends, the line closes, and the sender
// takes the folder and becomes the program itself; when the close is
// cancelled their texts join the queue. A sender that hears nothing of the
// program holding the folder for kNoAnswerMs gives up and says so.
#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

#include "platform/folder_lock.h"

namespace kfapp {

class CChannelListener;

// How a second start's hand-over ended.
enum class EHandOver {
    Taken,        // the running program keeps the text
    BecameOwner,  // the program that held the folder has ended: this one holds it now
    NoAnswer,     // the program holding the folder gave no sign for the time allowed
};

class CSingleInstanceChannel : public QObject {
    Q_OBJECT
public:
    // How long a second start waits for any sign of the program that holds
    // the folder (an answer on the line, or the folder let go).
    static constexpr int kNoAnswerMs = 10000;

    using EHandOver = kfapp::EHandOver;

    // Whether the instance takes the folder when nobody holds it.
    enum class ETake { WhenFree, Never };

    // key: the instance key; userFolder: the per-user folder this program
    // works in. Takes the folder when nobody holds it (and listens then);
    // otherwise the instance is a second start (isRunning). With
    // ETake::Never it is only ever a sender.
    CSingleInstanceChannel(const QString& key, const QString& userFolder, ETake take = ETake::WhenFree,
                           QObject* parent = nullptr);
    ~CSingleInstanceChannel() override;

    // Another program held the folder when this instance was created (and
    // this one has not taken it over since).
    bool isRunning() const { return m_bRunning; }
    // This instance holds the folder.
    bool isOwner() const { return m_bOwner; }
    // This instance holds the folder and listens for second starts.
    bool isListening() const;

    // A second start hands its text over: waits until the program holding
    // the folder has kept it (Taken), or, when mayBecomeOwner, until that
    // program has ended and this one holds the folder (BecameOwner, and this
    // instance listens from then on), or gives up after noAnswerMs without
    // any sign of it (NoAnswer). A program that answers "closing" keeps the
    // sender waiting without a bound until it has ended or taken the text.
    EHandOver handOver(const QString& text, int noAnswerMs = kNoAnswerMs, bool mayBecomeOwner = true);
    // Hands the text over without ever taking the folder; true when taken.
    bool sendMessage(const QString& text, int noAnswerMs = kNoAnswerMs) {
        return handOver(text, noAnswerMs, false) == EHandOver::Taken;
    }
    // Takes the folder when nobody holds it and listens; true when this
    // instance holds it.
    bool becomeOwner();
    // The program has written its last file in the folder: it stops
    // listening (senders on the line hear it close) and lets the folder go.
    void release();

    // ---- the program's queue (any thread; the window takes from the GUI thread) ----
    bool hasMessage() const;
    // The oldest text kept, or an empty one when none waits.
    QString takeMessage();
    // A text taken that must wait after all goes back to the queue's head.
    void putBack(const QString& text);
    // Every text kept and not yet taken, oldest first; the queue is empty
    // afterwards.
    QStringList takeAll();
    // Closing: new senders are answered "wait" and held on the line; when
    // the closing is cancelled they are answered "taken" and their texts
    // join the queue in the order they came.
    void setClosing(bool closing);
    bool isClosing() const;
    // How many senders wait on the line for this program to end.
    int heldSenders() const;

    // Folder of the channel: the user's runtime folder when it is private to
    // the user, else an own private folder below the temporary folder; empty
    // when no private folder can be had.
    static QString privateRuntimeFolder();
    // The socket of a key and a per-user folder in the runtime folder.
    static QString socketPath(const QString& runtimeFolder, const QString& key, const QString& userFolder);

signals:
    // A text joined the queue (emitted in the thread of the channel's object).
    void messageArrived();

private:
    friend class CChannelListener;
    // Called by the listener's thread with a complete text; true when the
    // text was queued (the sender is told "taken"), false when it is held.
    bool received(const QString& text);
    void startListening();
    bool someoneListens() const;

    bool m_bRunning = false;
    bool m_bOwner = false;
    QString m_sPath;
    kf::platform::CFolderLock m_Lock;
    QString m_sToldWhy;  // what the log said last about the lock
    std::unique_ptr<CChannelListener> m_pListener;

    mutable QMutex m_Mutex;
    std::deque<QString> m_Queue;
    bool m_bClosing = false;
};

}  // namespace kfapp
