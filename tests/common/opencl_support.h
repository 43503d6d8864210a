// Shared set-up of the OpenCL tests: the manager bound to the installed
// runtime (PoCL) with its CPU device (calc mode 2) built once per process.
#pragma once

#include <gtest/gtest.h>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"

namespace kftest {

// Limit of mode 2 found by the set-up (0 when no device).
inline double& openclCpuLimit() {
    static double limit = 0.0;
    return limit;
}

// Binds the runtime and sets up mode 2 when not done yet; true when the
// device program exists.
inline bool ensureOpenCLCpu() {
    OpenCLManager* m = OpenCLManager::getInstance();
    if (m->m_cpuProgram) return true;
    if (!m->m_device.loaded && !m->loadLibrary()) return false;
    if (m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) != 0) return false;
    openclCpuLimit() = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
    if (m->init(MP_CALCMODE_OPENCL_CPU) != 0) return false;
    m->calcPixelPerKernelPack();
    return m->m_cpuProgram != nullptr;
}

// HD luminance block (denoise or sharpening): strength, quality, a rising
// gradation in row 2, full opacity.
inline MP_Params hdLumParams(float strength, float quality) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    const float curve[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[2][i] = curve[i];
    p.p[3][1] = 100.0f;
    return p;
}

// Fixture: core start values, then mode 2 usable with its limit and forced.
class OpenCLCpuTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!ensureOpenCLCpu()) GTEST_SKIP() << "no OpenCL CPU device";
        useDevice();
    }
    void TearDown() override {
        if (g_OpenCLManager) g_OpenCLManager->releaseBufferSlots();
        CoreTest::TearDown();
    }
    static void useDevice() {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, openclCpuLimit());
        MP_UI_SetMaxPixelPerKernelPack(8192);
        MP_UI_SetCalcForceMode(MP_CALCMODE_OPENCL_CPU);
    }
    static void useCPU() { MP_UI_SetCalcForceMode(MP_CALCMODE_CPU); }
    // Runs the operator on the CPU (forced) into dst; the forced mode is
    // restored afterwards.
    static int runCPU(const char* name, Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
        const int forced = MP_UI_GetCalcForceMode();
        useCPU();
        const int r = mgr()->executeKernel(name, src.width, src.height, src.data(), dst.data(), 6, 6, &p, -1, 0, 0);
        MP_UI_SetCalcForceMode(forced);
        return r;
    }
    static OpenCLManager* mgr() { return OpenCLManager::getInstance(); }
};

}  // namespace kftest
