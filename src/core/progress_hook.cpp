/*
 * Passes each step report on to a receiver held in one atomic pointer, loaded afresh per call, so
 * a newly installed receiver takes effect from the next report. While the pointer is null a silent
 * object stands in, and callers need no check of their own.
 */
#include "core/progress_hook.h"

#include <atomic>

#include "core/mp_settings.h"

namespace kf::core {

namespace {
IProgressHook g_silent;
std::atomic<IProgressHook*> g_hook{nullptr};
}  // namespace

IProgressHook& progressHook() {
    IProgressHook* h = g_hook.load();
    return h ? *h : g_silent;
}

void setProgressHook(IProgressHook* hook) { g_hook.store(hook); }

void reportProgress(int step, float progress) {
    MP_UI_SetProgress(progress);
    if (step >= 0) stepProgress(step, progress);
    else takeUserInput();
}

void stepProgress(int step, float progress) { progressHook().stepProgress(step, progress); }
void beginStep(int step, bool lock) { progressHook().beginStep(step, lock); }
void message(int step, const QString& text, int type, float progress) {
    progressHook().message(step, text, type, progress);
}
void setProgressTitle(const QString& title) { progressHook().setProgressTitle(title); }
void takeUserInput() { progressHook().takeUserInput(); }
bool stopRequested() {
    // The receiver goes first, since a stop it takes here sets the flag that the next line reads;
    // the other order would notice that stop one call later.
    takeUserInput();
    return MP_UI_GetAbort() != 0;
}
QString workAfterStopText() {
    return QStringLiteral("work begun after the stop: %1 pool jobs, %2 operator runs, %3 fill slices, %4 row blocks")
        .arg(MP_UI_WorkAfterStop(MP_STOPWORK_JOBS))
        .arg(MP_UI_WorkAfterStop(MP_STOPWORK_OPERATORS))
        .arg(MP_UI_WorkAfterStop(MP_STOPWORK_FILL_SLICES))
        .arg(MP_UI_WorkAfterStop(MP_STOPWORK_ROW_BLOCKS));
}
bool stopRequestedAtRowBlock() {
    if (!stopRequested()) return false;
    MP_UI_CountWorkAfterStop(MP_STOPWORK_ROW_BLOCKS);
    return true;
}

}  // namespace kf::core
