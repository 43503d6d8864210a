// Progress reports of long core and operator runs. The core keeps only its
// progress value (MP_UI_SetProgress); the step reports go to one installed
// receiver, which the application's progress service puts in place. Without
// one a step report goes nowhere, so the core, the runtime and the operators
// run headless and never include a header of the layers above them.
#pragma once

#include <QString>

namespace kf::core {

// Receiver of step reports (step >= 0, fraction 0..1), of log lines (type 0
// information, 1 warning, 2 error; progress negative for none), of step
// registrations, of the window title of the running job and of the moments
// between two passes of a computation at which the user's stop request may
// be taken (takeUserInput, called often: a receiver answers at once when it
// has nothing to do). The default receiver does nothing.
class IProgressHook {
public:
    virtual ~IProgressHook() = default;
    virtual void stepProgress(int step, float progress) { (void)step; (void)progress; }
    virtual void beginStep(int step, bool lock) { (void)step; (void)lock; }
    virtual void message(int step, const QString& text, int type, float progress) {
        (void)step; (void)text; (void)type; (void)progress;
    }
    virtual void setProgressTitle(const QString& title) { (void)title; }
    virtual void takeUserInput() {}
};

// The installed receiver; passing null restores the default. The object is
// not owned and must outlive its installation.
IProgressHook& progressHook();
void setProgressHook(IProgressHook* hook);

// Sets the core's progress value first, always; then, for step >= 0, sends
// the step's progress to the installed receiver, for a negative step gives it
// the chance to take the user's input.
void reportProgress(int step, float progress);
// Sends the step's progress to the installed receiver only.
void stepProgress(int step, float progress);
// Registers a step of the running job (lock: the calls below it add none).
void beginStep(int step, bool lock);
// A log line of the running job.
void message(int step, const QString& text, int type, float progress = -1.0f);
// The title of the running job's progress window.
void setProgressTitle(const QString& title);
// A long computation on the calling thread is between two passes: the
// receiver may take the user's input now (a stop request sets the core's
// abort flag). The task pool calls it in and after every pass its caller
// waits for; a long job and serial work of more than a few milliseconds
// call stopRequested() between their parts.
void takeUserInput();
// takeUserInput(), then whether a stop was requested (the abort flag).
bool stopRequested();
// stopRequested(), counting a row block reached after the stop when it
// answers true (see MP_UI_CountWorkAfterStop).
bool stopRequestedAtRowBlock();
// The work begun after the last stop (MP_UI_WorkAfterStop), as the log
// gives it: "work begun after the stop: J pool jobs, O operator runs, S fill
// slices, R row blocks".
QString workAfterStopText();
// For a loop over the rows of a long job (a band, one of a few per pass):
// at every 16th value of `row`, stopRequested(); otherwise false. The loop
// then ends and leaves its other rows as they are (a stopped run's result
// is thrown away).
inline bool stopRequestedAtRow(int row) { return (row & 15) == 0 && stopRequestedAtRowBlock(); }

}  // namespace kf::core
