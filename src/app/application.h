// The program's application object: keeps the program to one running
// instance and carries a second start's command line to the first, accepts
// the platform's file-open event, locks user input out while the core is
// busy (Escape becomes the stop request), and catches whatever escapes an
// event handler: recovery save, report, end of the event loop with code 1.
#pragma once

#include <QApplication>
#include <QString>
#include <memory>

class QAbstractNativeEventFilter;
class QTimer;

namespace kfapp {
class CSingleInstanceChannel;
enum class EHandOver;
}

class HDRApplication : public QApplication {
    Q_OBJECT
public:
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    // Another program holds the per-user folder: this start is a second
    // start, which hands its command line over and ends.
    bool isRunning() const;
    // A second start hands the text to the running program (see
    // CSingleInstanceChannel::handOver): kept there, or this start has
    // become the program (the other one ended while it waited; this one
    // listens from then on), or no answer came.
    kfapp::EHandOver handOver(const QString& text);
    // This instance is the program and listens for second starts.
    bool isListening() const;
    // The program is closing: later second starts wait on the line until it
    // has ended and then become the program themselves; texts kept already
    // are no longer handed to the window. Cancelled closing takes them all
    // (those who waited last) in the order they came.
    void beginClosing();
    void cancelClosing();
    bool isClosing() const;
    // The program has written its last file in the per-user folder: it
    // stops listening and lets the folder go (a start waiting for its end
    // goes on as the program).
    void releaseFolder();
    // Texts kept and not handed to the window yet, oldest first (the queue
    // is empty afterwards): what a program that ends still owes.
    QStringList takeUndeliveredMessages();
    // A text handed to the window that must wait (a job started meanwhile)
    // goes back to the head of the queue; false (nothing kept) when the
    // queue hands nothing to a window.
    bool keepMessage(const QString& text);

    // While on, a file forwarded by a second start replaces the running job
    // (a load): the job is asked to stop, and the file is taken once it has
    // ended. Other jobs run to their end first. GUI thread only.
    static void SetJobReplacedByMessages(bool on);
    // Whether the load that ended last gave way to a second start's newer
    // file; reading it clears it.
    static bool TakeLastLoadReplaced();
    // The program is idle: no progress operation, no busy core, no modal
    // window. A forwarded file is taken only then.
    static bool IsIdleForMessages();

    // The file named by the last file-open event.
    QString fileOpenPath() const { return m_sFileOpenPath; }
    // "Betriebssystem: " and the system's name, as the crash report shows it.
    QString operatingSystemText() const { return m_sOperatingSystem; }

    // While the core reports one of its busy states, user input is locked out.
    static bool IsCoreBusy();
    // Widgets of a window marked with this property (and the window itself)
    // stay reachable while the core is busy: the progress window.
    static constexpr const char* kPassesBusyFilter = "kfPassesBusyFilter";
    static void MarkPassesBusyFilter(QWidget* window);
    // The sliders and spin boxes inside a widget marked with this property
    // stay reachable during a job the user may stop (a main post-processing
    // run): moving one on makes the running job useless, and the job's owner
    // stops it and runs again with the newest value.
    static constexpr const char* kPassesDuringRun = "kfPassesDuringRun";

    bool notify(QObject* receiver, QEvent* e) override;

signals:
    // A command line of a second start, handed over from the queue in the
    // order they came when the program is idle; program start connects it
    // to the main window's receiveMessage (nothing is handed over before a
    // receiver is connected).
    void messageAvailable(QString message);

public slots:
    void checkForMessage();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void startPolling();
    // Recovery save, report and end of the loop; never re-entered.
    void handleCrash(QObject* receiver, QEvent* e, const char* what, bool outOfMemory);

    QString m_sFileOpenPath;
    kfapp::CSingleInstanceChannel* m_pChannel = nullptr;
    QString m_sOperatingSystem;
    QTimer* m_pPollTimer = nullptr;
    bool m_bHandlingCrash = false;
    // Hands the window manager's close requests for blocked windows to
    // those windows (app/blocked_close.h); null off X11.
    std::unique_ptr<QAbstractNativeEventFilter> m_pBlockedCloseFilter;
    // A stop already asked of the job that a waiting message replaces.
    bool m_bReplacementAsked = false;
    bool m_bLastLoadReplaced = false;
    // A message taken is on its way to the window or loading there.
    bool m_bDelivering = false;
};
