// The process-wide OpenCL manager and kernel dispatcher. Every operator run
// of the program passes through executeKernel, which completes the run-time
// fields of the parameter block, chooses the calculation mode and runs the
// operator on an OpenCL device or, whenever OpenCL is not chosen or fails,
// on the CPU (MP_calcPixelOnCPU).
//
// The device side (runtime binding, device set-up, stripe and whole-image
// passes, pack pass) lives in the opencl_*.cpp sources; without it the
// manager reports no OpenCL and every run takes the CPU route.
#pragma once

#include <CL/cl.h>

#include <QLibrary>
#include <QVarLengthArray>
#include <cstdint>
#include <string>

#include "runtime/opencl_runtime.h"

struct MP_Params;

// True when status is 0; otherwise prints "ERROR checkErr: <name> (<status>)".
bool checkErr(cl_int status, const char* name);
// As checkErr, then prints the program's build log for the device.
bool checkBuildErr(cl_int status, const char* name, cl_device_id device, cl_program program);
// Prints "SUCCESS"/"ERROR" "checkFuncPtr: <name> <pointer>"; true for non-null.
bool checkFuncPtr(const void* pointer, const char* name);

// Largest image the OpenCL routes accept: three samples per pixel must fit a
// signed 32-bit count.
constexpr double MP_OPENCL_MAX_PIXELS = 715827882.0;
// Loop-step constant of the kernels.
constexpr float MP_LOOPSTEP_CONSTANT = 17.5f;
// Size of the parameter block on the device side of a run.
constexpr size_t MP_PARAMS_BUFFER_SIZE = 13768;

using MP_EventList = QVarLengthArray<cl_event, 256>;

class OpenCLManager {
public:
    static OpenCLManager* getInstance();
    // Runs release() and frees the instance; a second call does nothing.
    static void deleteInstance();
    void release();

    // --- Runtime binding and device set-up (device sources) ---
    bool loadLibrary();
    int setMaxMemAllocSize(int mode);
    int init(int mode);
    void calcPixelPerKernelPack();
    // True once a device program has been built for mode 2 or 3.
    bool hasOpenCL() const;
    std::string getDeviceVersion() const { return m_deviceVersion; }

    // --- Kernel settings ("kernel.ini") ---
    bool readKernelIni();
    void writeKernelIni();

    // --- Kernel dispatcher ---
    // Runs the operator named kernelName ("MP_calcPixel" + operator name).
    // Returns 0 when the run was done with OpenCL, skipped (abort, neutral
    // parameters, unknown name) or aborted; else the CPU run's status.
    // uploadSource/downloadResult only matter for a whole-image device run.
    int executeKernel(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                      uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                      MP_Params* params, int progressStep, float progressStart, float progressRange,
                      bool uploadSource = true, bool downloadResult = true);
    int executeKernelWhole(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                           uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                           MP_Params* params, int progressStep, float progressStart, float progressRange,
                           bool uploadSource, bool downloadResult);

    // --- Packs and work sizes ---
    int calcWorkSizes(cl_kernel kernel, int firstRow, unsigned int width, unsigned int rows, int pixelsPerPack,
                      cl_command_queue queue, int progressStep, float progressStart, float progressRange);
    // Fills lx and lx_max of the block for the (scaled) radius.
    static void buildKernelWidthTable(int radius, MP_Params* params);

    // --- Kernel benchmark ---
    void benchmarkKernels();
    // Times one kernel with the forced CPU mode and without; true when it is
    // to be forced to the CPU.
    bool compareKernelSpeeds(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                             uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                             MP_Params* params, bool uploadSource, bool downloadResult, double copyTimeMs);

    // --- Device-resident chains ---
    // Before a run that does not continue a chain on the device (CPU run,
    // stripe pass, skipped run that ends the chain): with uploadSource the
    // host image is the current one and the slots are marked stale;
    // otherwise a slot holding the chain's current image of `bytes` bytes is
    // read back into `host`, and both slots are released.
    void syncChainToHost(uint16_t* host, size_t bytes, bool uploadSource);
    // Releases both whole-image slots.
    void releaseBufferSlots();
    // Releases every event of the list (when the runtime offers it) and empties it.
    void releaseEvents(MP_EventList& events);

private:
    OpenCLManager();
    ~OpenCLManager();
    OpenCLManager(const OpenCLManager&) = delete;
    OpenCLManager& operator=(const OpenCLManager&) = delete;

    // The OpenCL route of one run (stripe or whole-image pass) in the current
    // calc mode 2 or 3. Returns false when it did not run the operator (no
    // device, any OpenCL failure); the dispatcher then runs it on the CPU.
    // On true, *result holds the run's result and *splitName "komplett" or
    // "zerlegt".
    bool runOnDevice(const std::string& kernelName, unsigned int width, unsigned int height, uint16_t* source,
                     uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                     MP_Params* params, int progressStep, float progressStart, float progressRange,
                     bool uploadSource, bool downloadResult, int scaledRadius, int* result,
                     const char** splitName);

    // CPU run of the dispatcher (also the fallback after any OpenCL failure).
    int runOnCPU(const std::string& kernelName, unsigned int width, unsigned int height, uint16_t* source,
                 uint16_t* destination, unsigned int bytesPerPixelIn, unsigned int bytesPerPixelOut,
                 MP_Params* params, int progressStep, float progressStart, float progressRange);

public:
    // State, in declaration order.
    cl_int m_status = 0;
    cl_context m_cpuContext = nullptr;
    cl_command_queue m_cpuQueue = nullptr;
    cl_program m_cpuProgram = nullptr;
    cl_context m_gpuContext = nullptr;
    cl_command_queue m_gpuQueue = nullptr;
    cl_program m_gpuProgram = nullptr;
    cl_mem m_bufferSlots[2] = {nullptr, nullptr};
    int m_inputSlot = 0;
    int m_outputSlot = 1;
    MP_EventList m_waitList;
    MP_EventList m_eventList;
    std::string m_deviceVersion;
    QLibrary m_library;
    // Library name, device handles, built source and slot bookkeeping.
    MP_CLDeviceState m_device;

    // Entry points bound at run time by loadLibrary, in binding order.
    decltype(&::clGetPlatformIDs) m_clGetPlatformIDs = nullptr;
    decltype(&::clGetPlatformInfo) m_clGetPlatformInfo = nullptr;
    decltype(&::clGetDeviceIDs) m_clGetDeviceIDs = nullptr;
    decltype(&::clGetDeviceInfo) m_clGetDeviceInfo = nullptr;
    decltype(&::clCreateContext) m_clCreateContext = nullptr;
    decltype(&::clReleaseContext) m_clReleaseContext = nullptr;
    decltype(&::clCreateProgramWithSource) m_clCreateProgramWithSource = nullptr;
    decltype(&::clBuildProgram) m_clBuildProgram = nullptr;
    decltype(&::clGetProgramBuildInfo) m_clGetProgramBuildInfo = nullptr;
    decltype(&::clReleaseProgram) m_clReleaseProgram = nullptr;
    decltype(&::clCreateCommandQueue) m_clCreateCommandQueue = nullptr;
    decltype(&::clReleaseCommandQueue) m_clReleaseCommandQueue = nullptr;
    decltype(&::clEnqueueWriteBuffer) m_clEnqueueWriteBuffer = nullptr;
    decltype(&::clEnqueueReadBuffer) m_clEnqueueReadBuffer = nullptr;
    decltype(&::clCreateBuffer) m_clCreateBuffer = nullptr;
    decltype(&::clReleaseMemObject) m_clReleaseMemObject = nullptr;
    decltype(&::clCreateKernel) m_clCreateKernel = nullptr;
    decltype(&::clSetKernelArg) m_clSetKernelArg = nullptr;
    decltype(&::clEnqueueNDRangeKernel) m_clEnqueueNDRangeKernel = nullptr;
    decltype(&::clReleaseKernel) m_clReleaseKernel = nullptr;
    decltype(&::clFlush) m_clFlush = nullptr;
    decltype(&::clFinish) m_clFinish = nullptr;
};

// The instance (null before the first getInstance and after deleteInstance).
extern OpenCLManager* g_OpenCLManager;
