// The OpenCL CPU device of the installed runtime for the benchmarks that
// compare a kernel's CPU path with its OpenCL path: set up once per program
// (startOpenCLCpu as the runBenchmarks setup, stopOpenCL as its teardown),
// then each run forces its calc mode with forceCalcMode.
#pragma once

#include <benchmark/benchmark.h>

#include "core/mp_core.h"
#include "runtime/opencl_manager.h"

namespace bench {

struct OpenCLCpuDevice {
    bool available = false;
    double memLimit = 0.0;  // the device's allocation limit as found at the start
};

inline OpenCLCpuDevice& openclCpu() {
    static OpenCLCpuDevice d;
    return d;
}

inline void startOpenCLCpu() {
    OpenCLManager* m = OpenCLManager::getInstance();
    if (m->loadLibrary() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0) {
        openclCpu().memLimit = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
        openclCpu().available = m->init(MP_CALCMODE_OPENCL_CPU) == 0 && m->m_cpuProgram;
        m->calcPixelPerKernelPack();
    }
}

inline void stopOpenCL() { OpenCLManager::deleteInstance(); }

// Forces the calc mode of the following runs; for the OpenCL CPU device also
// restores its allocation limit. False, with the run skipped, when that
// device is missing.
inline bool forceCalcMode(benchmark::State& st, int mode) {
    if (mode == MP_CALCMODE_OPENCL_CPU) {
        if (!openclCpu().available) {
            st.SkipWithError("no OpenCL CPU device");
            return false;
        }
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, openclCpu().memLimit);
    }
    MP_UI_SetCalcForceMode(mode);
    return true;
}

}  // namespace bench
