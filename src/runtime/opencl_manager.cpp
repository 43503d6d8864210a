#include "runtime/opencl_manager.h"

#include <algorithm>
#include <cstring>

#include "core/calculation_lock.h"
#include "core/geometry.h"
#include "core/log.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/splines.h"
#include "runtime/classification.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_table.h"
#include "runtime/param_sanitize.h"

OpenCLManager* g_OpenCLManager = nullptr;

namespace {
const char* calcModeName(int mode) {
    switch (mode) {
        case 1: return "CPU";
        case 2: return "OCL_CPU";
        case 3: return "OCL_GPU";
        default: return "none";
    }
}
}  // namespace

OpenCLManager::OpenCLManager() {
    m_waitList.reserve(2);
    m_eventList.reserve(1024);
}

OpenCLManager::~OpenCLManager() { release(); }

OpenCLManager* OpenCLManager::getInstance() {
    if (!g_OpenCLManager) g_OpenCLManager = new OpenCLManager();
    return g_OpenCLManager;
}

void OpenCLManager::deleteInstance() {
    if (!g_OpenCLManager) return;
    OpenCLManager* instance = g_OpenCLManager;
    g_OpenCLManager = nullptr;
    delete instance;  // the destructor releases
}

void OpenCLManager::release() {
    // Device buffers first (they belong to a context), which also resets the
    // slot bookkeeping so a later setup starts from empty slots.
    releaseBufferSlots();
    // Each object only when present; every status goes through checkErr.
    auto releaseProgram = [this](cl_program& program) {
        if (program && m_clReleaseProgram) checkErr(m_status = m_clReleaseProgram(program), "clReleaseProgram");
        program = nullptr;
    };
    auto releaseQueue = [this](cl_command_queue& queue) {
        if (queue && m_clReleaseCommandQueue)
            checkErr(m_status = m_clReleaseCommandQueue(queue), "clReleaseCommandQueue");
        queue = nullptr;
    };
    auto releaseContext = [this](cl_context& context, const char* name) {
        if (context && m_clReleaseContext) checkErr(m_status = m_clReleaseContext(context), name);
        context = nullptr;
    };
    releaseProgram(m_cpuProgram);
    releaseQueue(m_cpuQueue);
    releaseContext(m_cpuContext, "clReleaseContext");
    releaseProgram(m_gpuProgram);
    releaseQueue(m_gpuQueue);
    releaseContext(m_gpuContext, "clReleaseContext2");
    m_waitList.clear();
    m_eventList.clear();
}

bool OpenCLManager::hasOpenCL() const { return m_cpuProgram != nullptr || m_gpuProgram != nullptr; }

// runOnDevice: the stripe and whole-image passes, in opencl_dispatch.cpp.

int OpenCLManager::runOnCPU(const std::string& kernelName, unsigned int width, unsigned int height, uint16_t* source,
                            uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                            MP_Params* params, int progressStep, float progressStart, float progressRange) {
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    const int radius = MP_GetKernelRadius(kernelName.c_str(), params);
    buildKernelWidthTable(std::max(1, int(float(radius) * params->unit_kernel_multiplier)), params);
    return MP_calcPixelOnCPU(kernelName.c_str(), width, height, source, destination, int(bytesPerPixelIn),
                             int(bytesPerPixelOut), params, progressStep, progressStart, progressRange);
}

int OpenCLManager::executeKernel(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                                 uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                                 MP_Params* params, int progressStep, float progressStart, float progressRange,
                                 bool uploadSource, bool downloadResult) {
    if (MP_UI_GetAbort() != 0) return 0;
    MP_UI_CountWorkAfterStop(MP_STOPWORK_OPERATORS);
    const MP_CalculationLock oneAtATime;
    MP_UI_StartTimer();

    // The name is kept as a string of its own: names come from preset and
    // operator-definition files, and one of 256 characters or more is no
    // kernel name at all.
    const size_t length = kernelName ? strnlen(kernelName, MP_MAX_KERNEL_NAME_LENGTH) : 0;
    if (length == 0 || length >= MP_MAX_KERNEL_NAME_LENGTH) {
        kf::log::write("OpenCLManager::executeKernel: invalid kernel name - nothing run\n");
        return 0;
    }
    const std::string name(kernelName, length);
    const char* cname = name.c_str();
    if (!params) return MP_ZEROPOINTER;
    // NaN, infinities and absurd values from files and sliders are settled
    // before the classification and the operator look at the block.
    MP_SanitizeParams(cname, params);

    if (MP_HasKernelEffect(cname, params) == 0) {
        // A skipped last step of a device-resident chain still delivers the
        // chain's image.
        if (downloadResult)
            syncChainToHost(destination, size_t(width) * size_t(height) * size_t(bytesPerPixelOut), uploadSource);
        return 0;
    }

    // Geometry: the number of the last used shape slot of the operator's row.
    params->geometry_needed = 0;
    const int g = MP_GetGeometryRow(cname);
    if (g >= 0 && g < MP_MAX_PARAMETER) {
        for (int j = 0; j < MP_MAX_GEOMETRYSETS; ++j)
            if (MP_GeometryShapeType(params->p[g][8 * j]) != 0) params->geometry_needed = j + 1;
    }

    const int s = MP_GetSplineRow(cname);
    if (s >= 0 && s < MP_MAX_PARAMETER) {
        const float* q = params->p[s];
        MP_calcSplineCoefficients(q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3], q[5], q[7], q[9], q[11], params);
    }

    params->panoramamode = MP_UI_GetPanoramaMode();
    params->tmedgeprotectexp = MP_UI_GetTMEdgeProtectExp();
    params->tmedgeprotectmul = MP_UI_GetTMEdgeProtectMul();
    params->height = int32_t(height);
    params->width = int32_t(width);
    params->y_offset = 0;

    const int r = std::max(1, MP_GetKernelRadius(cname, params));

    // Mode choice: the GPU wins over the OpenCL CPU device when both fit; the
    // setter refuses a mode without memory limit (no device).
    const int fullImage = MP_IsFullImageKernel(cname);
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    if (double(width) * double(height) <= MP_OPENCL_MAX_PIXELS && fullImage == 0) {
        const double need = double(2 * r + MP_KERNELSTRIPE_HEIGHT) * double(bytesPerPixelIn + bytesPerPixelOut) *
                            double(width);
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > need) MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) > need) MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
    }
    const int forced = MP_UI_GetCalcForceMode();
    if (forced != 0 && fullImage == 0) MP_UI_SetCalcMode(forced);

    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    params->anim_count = MP_UI_GetAnimCount();
    const float loopstep = MP_GetLoopstepFactor(cname) * MP_UI_GetLoopstepMultiplier() * MP_LOOPSTEP_CONSTANT;
    params->gpu_loopstep_mulitplier = loopstep;
    params->cpu_loopstep_mulitplier = loopstep;

    const int scaledRadius = std::max(1, int(float(r) * params->unit_kernel_multiplier));
    buildKernelWidthTable(scaledRadius, params);

    int result = 0;
    const char* splitName = "komplett";
    const int mode = MP_UI_GetCalcMode();
    bool done = false;
    if (mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU)
        done = runOnDevice(name, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params,
                           progressStep, progressStart, progressRange, uploadSource, downloadResult, scaledRadius,
                           &result, &splitName);
    if (!done) {
        splitName = "komplett";
        // The CPU run reads the host source: a chain's image on the device comes back first.
        syncChainToHost(source, size_t(width) * size_t(height) * size_t(bytesPerPixelIn), uploadSource);
        result = runOnCPU(name, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params,
                          progressStep, progressStart, progressRange);
    }

    const double ms = MP_UI_StopTimer();
    kf::log::verbose("%11.4f ms %s/%s/%s(%d,%d),Err:%d\n", ms, cname, calcModeName(MP_UI_GetCalcMode()), splitName,
                     scaledRadius, MP_KERNELSTRIPE_HEIGHT, result);
    return result;
}
