// Force-CPU flags of the measured OpenCL kernels and the start counter, kept
// in "kernel.ini" in the per-user settings folder. The benchmark sets the
// flags; the classification reads them (a set flag makes the operator a
// whole-image, CPU-only operator). OpenCLManager::readKernelIni and
// OpenCLManager::writeKernelIni load and store them.
#pragma once

#include <QString>
#include <string_view>

constexpr int MP_FORCECPU_FLAG_COUNT = 14;
// The first eight flags are measured and read back; the six merge-weight
// flags are only written.
constexpr int MP_FORCECPU_MEASURED_COUNT = 8;
// Measurement is repeated when the start counter reaches this value.
constexpr int MP_KERNELINI_REMEASURE_COUNT = 20;

// Kernel names of the flags, in the order of the file: the operator whose
// facts own each slot (runtime/operator_registry.h).
struct MP_ForceCPUKernelNameList {
    const char* operator[](int slot) const;
};
extern const MP_ForceCPUKernelNameList MP_ForceCPUKernelNames;

struct MP_KernelSettingsState {
    int startCounter = 0;
    int forceCPU[MP_FORCECPU_FLAG_COUNT] = {};
};

// The process-wide values (all 0 at program start).
MP_KernelSettingsState& MP_KernelSettings();

// Flag of the kernel named exactly kernelName, 0 for any other name.
int MP_GetForceCPUFlag(std::string_view kernelName);
// Sets the flag of a listed kernel; other names change nothing.
void MP_SetForceCPUFlag(std::string_view kernelName, int flag);

// Full path of "kernel.ini" in the per-user settings folder.
QString MP_KernelIniPath();
