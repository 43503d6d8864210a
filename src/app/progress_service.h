// Program-wide progress service. A long operation constructs one
// HDRProgressThread on its stack for its duration; everything else reports
// through the static functions, which act on that active progress. A small
// watchdog thread shows the progress window once the delay has passed; every
// report keeps the window painted; an operation that reported an error holds
// its end until the user has read the log and clicked continue. The core, the
// operators and the model report here through the hooks that install()
// fills, so there is one progress path.
#pragma once

#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>
#include <QWaitCondition>
#include <atomic>
#include <climits>
#include <cstdint>

#include "core/mp_settings.h"

class HDRProgressWindow;
class QPushButton;

typedef float f32;

enum EMessageType { eMSG_INFO = 0, eMSG_WARNING = 1, eMSG_ERROR = 2 };

// One report: the step it belongs to, a log line (empty for a pure progress
// report), its type and the step's progress 0..1 (negative: none). Pure
// progress reports reach the window at most every 100 ms (the last one is
// never lost); log lines go at once.
struct SMessage {
    int iStep = 0;
    QString sText;
    int iType = eMSG_INFO;
    float fProgress = -1.0f;
    // Hands the report to the active progress (on the calling thread).
    void send() const;
};
Q_DECLARE_METATYPE(SMessage)

struct SProgressStep {
    int iStep = 0;
    float fProgress = 0.0f;
};

class HDRProgressThread : public QThread {
    Q_OBJECT
public:
    // steps: the divisor of the overall progress; delayMs: time before the
    // window shows (the options' progress setting may override it).
    HDRProgressThread(int steps, int delayMs);
    ~HDRProgressThread() override;

    // ---- the API every operation reports through ----
    static void setProgressTitle(const QString& title);
    static void beginStep(int step, bool lock);
    // The step's recorded progress goes back to 0 (the bar follows at the
    // next report): a later phase of the job reports 0..1 of its own.
    static void restartStep(int step);
    static void message(int step, const QString& text, int type, float progress);
    static void messageText(int step, const QString& text, int type);
    static void stepProgress(int step, float progress);
    // Sets the core's progress value first, always; then, for step >= 0,
    // reports the step's progress.
    static void reportProgress(int step, float progress);
    static void finish(HDRProgressThread* thread);
    static void finishActive();

    // The active progress, or null.
    static HDRProgressThread* Active();
    HDRProgressWindow* window() const { return m_pWindow; }
    bool isInert() const { return m_pWindow == nullptr; }
    // Milliseconds before the watchdog shows the window.
    int delayMs() const { return m_iDelay; }

    // The options window's progress-bar setting (0 "never" .. 3 "always"),
    // -1 while no options window exists. The watchdog reads this copy, never
    // the combo box.
    static void SetProgressBarSetting(int index);
    static int ProgressBarSetting();

    // A job that the user may stop (a main post-processing run, a load):
    // while on, the progress window shows its stop button, and the reports
    // take the user's input as well, which the application's filter swallows
    // except Escape (a stop request), the progress window and, when
    // controlsPass, the controls marked to pass during a run (only a main
    // run, which a newer value supersedes, lets them through). GUI thread
    // only; the job switches it off again.
    static void setStoppable(bool on, bool controlsPass = true);
    static bool stoppable();
    static bool controlsPass();
    // A stoppable job other than a main run for the length of a scope: the
    // stop button shows, Escape and the button set the core's abort flag,
    // which the scope's end clears again (stopped() tells whether it was
    // set). Inside a job that is stoppable already it changes nothing.
    class CStoppableJob {
    public:
        CStoppableJob();
        ~CStoppableJob();
        CStoppableJob(const CStoppableJob&) = delete;
        CStoppableJob& operator=(const CStoppableJob&) = delete;
        // Whether the user stopped the job (read after the work, before the
        // scope ends).
        static bool stopRequested() { return MP_UI_GetAbort() != 0; }
        // Ends the stoppable state before the scope does: a job made
        // stoppable before its progress window (which then shows with its
        // stop button from the start) ends it before that window's end, where
        // an error log must wait for the user.
        void end();
    private:
        bool m_bWasStoppable = false;
        bool m_bEnded = false;
    };
    // The stop request: the core's abort flag, which the task pool, the
    // dispatcher and the run check.
    static void requestStop();
    // Milliseconds since the first stop request of the stoppable job now
    // running or last run; -1 when the job had none.
    static qint64 msSinceStopRequest();
    // During a stoppable job on the GUI thread: hands the user's input
    // waiting there (Escape, the stop button) to its receivers, at most every
    // few tens of milliseconds; otherwise nothing. Every progress report
    // calls it, whether or not a window shows, so does the core between the
    // passes of its computations (through the core's hook), and so can a
    // job's own waiting loop.
    static void takeUserInput();

    // Observer of the step reports that reach an active progress (step,
    // fraction); null for none. For diagnostics and tests of the report
    // cadence.
    using ProgressObserver = void (*)(int step, float progress);
    static void setProgressObserver(ProgressObserver observer);

    // Installs the service as the receiver of the core's and the model's
    // progress reports. Program start calls it; repeating it is harmless.
    static void install();

signals:
    void showWindow();
    void repaintWindow();
    void sendMessage(SMessage message, f32 overallProgress);
    void updateWindowTitle(QString Title);

public slots:
    void continueClicked();

protected:
    void run() override;

private:
    static bool displayOff();
    void addStep(int step);
    SProgressStep* findStep(int step);
    // Records the report in the step list; the overall progress, or -1 when
    // the report is dropped (its step is not registered).
    float record(const SMessage& m);
    // Sum of the steps' progress over the step count, 0..1 (lock held).
    float overallLocked() const;
    friend struct SMessage;

    // Hands a report to the window now; sends the value held back, if any.
    void deliver(const SMessage& m, int64_t now);
    void flushPending();
    // The watchdog's part: sends the value held back once the delivery
    // interval since the last delivery has passed.
    void deliverHeldWhenDue();

    static constexpr int64_t kNever = INT64_MIN;
    static constexpr int64_t kDeliveryIntervalMs = 100;

    QVector<SProgressStep> m_Steps;
    int m_iStepCount = 1;
    bool m_bStepsLocked = false;
    QMutex m_Mutex;
    bool m_bFinished = false;
    bool m_bPaused = false;
    int m_iDelay = 0;
    QWaitCondition m_WaitCondition;
    HDRProgressWindow* m_pWindow = nullptr;
    std::atomic<int> m_iHighestType{0};
    std::atomic<int64_t> m_iLastDelivery{kNever};
    std::atomic<bool> m_bDeliveryPending{false};
};
