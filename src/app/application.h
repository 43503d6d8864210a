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
}

class HDRApplication : public QApplication {
    Q_OBJECT
public:
    HDRApplication(int& argc, char** argv, const QString& key);
    ~HDRApplication() override;

    bool isRunning() const;
    // Hands the text to the running instance and waits until that instance
    // has taken it; false in the owning instance, and when the running one
    // did not take it (it is closing, or busy for longer than a start waits).
    bool sendMessage(const QString& text);
    // A start whose files the running instance did not take goes on as a
    // program of its own: it owns the channel when the other no longer
    // does. True when it owns the channel.
    bool becomeOwner();
    // The instance is about to end: later starts find no owner and open their
    // own window, and starts waiting for their files to be taken are let go.
    void stopListening();
    // A close that was cancelled: the instance listens again when no other
    // took the channel meanwhile.
    void resumeListening();
    bool isListening() const;

    // While on, a file forwarded by a second start replaces the running job
    // (a load): the job is asked to stop, and the file is taken once it has
    // ended. Other jobs run to their end first. GUI thread only.
    static void SetJobReplacedByMessages(bool on);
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
    // A command line forwarded by a second start, taken when the program is
    // idle; program start connects it to the main window's receiveMessage
    // (nothing is taken before a receiver is connected).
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
    // A message taken is on its way to the window or loading there.
    bool m_bDelivering = false;
};
