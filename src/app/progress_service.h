// Program-wide progress service: the static entry that the computation core
// and the operators report to (through the core's progress hook, which this
// service fills). The progress window and its watchdog attach to this entry
// as the active progress; while none is active, a report only moves the
// core's progress value.
#pragma once

class HDRProgressThread {
public:
    // Sets the core's progress value (MP_UI_SetProgress) first, always; then,
    // for step >= 0, sends the step's progress to the active progress.
    static void reportProgress(int step, float progress);
    // Sends a pure progress report (empty text, type 0) for the step to the
    // active progress; does nothing when no progress is active or the
    // progress display is switched off.
    static void stepProgress(int step, float progress);

    // Observer of the reports that reach an active progress (step, fraction);
    // null for none. For diagnostics and tests of the report cadence. Setting
    // one installs the service as the core's progress receiver.
    using ProgressObserver = void (*)(int step, float progress);
    static void setProgressObserver(ProgressObserver observer);

    // The options window's progress-bar setting (combo index 0 "never" to 3
    // "always"), or -1 while no options window exists.
    static void SetProgressBarSetting(int index);
    static int ProgressBarSetting();
    // Installs the service as the receiver of the core's step reports, so
    // that the dispatcher, the OpenCL passes, the converters and the
    // operators report here. Program start calls it; repeating it is harmless.
    static void install();

private:
    static bool displayOff();
    static bool hasActive();
};
