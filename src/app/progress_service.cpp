#include "app/progress_service.h"

#include <atomic>

#include "core/mp_settings.h"
#include "core/progress_hook.h"

namespace {
std::atomic<HDRProgressThread::ProgressObserver> g_observer{nullptr};
std::atomic<int> g_progressBarSetting{-1};

// Hands the core's step reports to the service.
class ServiceHook final : public kf::core::IProgressHook {
public:
    void stepProgress(int step, float progress) override { HDRProgressThread::stepProgress(step, progress); }
};
ServiceHook g_serviceHook;
}  // namespace

void HDRProgressThread::install() { kf::core::setProgressHook(&g_serviceHook); }

bool HDRProgressThread::displayOff() {
    // The progress display can only be switched off in the options window;
    // before that window exists the display counts as on.
    return false;
}

bool HDRProgressThread::hasActive() {
    // No progress window is active until the window part of the service
    // registers one; the observer stands in for it.
    return g_observer.load() != nullptr;
}

void HDRProgressThread::setProgressObserver(ProgressObserver observer) {
    install();
    g_observer.store(observer);
}

void HDRProgressThread::reportProgress(int step, float progress) {
    MP_UI_SetProgress(progress);
    if (displayOff()) return;
    if (step >= 0) stepProgress(step, progress);
}

void HDRProgressThread::stepProgress(int step, float progress) {
    if (displayOff() || !hasActive()) return;
    if (const ProgressObserver observer = g_observer.load()) observer(step, progress);
}

void HDRProgressThread::SetProgressBarSetting(int index) { g_progressBarSetting.store(index); }
int HDRProgressThread::ProgressBarSetting() { return g_progressBarSetting.load(); }
