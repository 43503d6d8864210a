// Progress reports of long core and operator runs. The core keeps only its
// progress value (MP_UI_SetProgress); the step reports go to one installed
// receiver, which the application's progress service puts in place. Without
// one a step report goes nowhere, so the core, the runtime and the operators
// run headless and never include a header of the layers above them.
#pragma once

namespace kf::core {

// Receiver of step reports (step >= 0, fraction 0..1). The default receiver
// does nothing.
class IProgressHook {
public:
    virtual ~IProgressHook() = default;
    virtual void stepProgress(int step, float progress) { (void)step; (void)progress; }
};

// The installed receiver; passing null restores the default. The object is
// not owned and must outlive its installation.
IProgressHook& progressHook();
void setProgressHook(IProgressHook* hook);

// Sets the core's progress value first, always; then, for step >= 0, sends
// the step's progress to the installed receiver.
void reportProgress(int step, float progress);
// Sends the step's progress to the installed receiver only.
void stepProgress(int step, float progress);

}  // namespace kf::core
