/*
 * Binds an OpenCL library at run time and sets up one device per calc mode, 2 for the CPU and 3
 * for the GPU. The steps build on each other: loadLibrary fills the manager's function pointers
 * and sets m_device.loaded, setMaxMemAllocSize probes the device and stores an allocation limit,
 * and init goes on only with the library loaded and a limit above zero. init then creates context,
 * queue and program, the last from a block of defines joined to the kernel text, and keeps them in
 * the manager's fields for that mode. The check functions log a failure and return false, leaving
 * the consequence to the caller.
 */
#include "runtime/opencl_runtime.h"

#include <vector>

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "runtime/kernel_source.h"
#include "runtime/opencl_manager.h"

namespace {

// The text goes in as an argument and not as the format, so a percent sign in it is printed as it
// stands.
void logLine(const char* text) {
    kf::log::write("%s\n", text);
}

void separator() { logLine("_____________________________________________________________"); }

// The 49 lines in the order in which they stand in the built text.
const char* const kHeaderNames[49] = {
    "CL_DISABLE_PixelEnhance",
    "CL_DISABLE_PixelColorEnhance",
    "CL_DISABLE_PixelArtworkEnhance",
    "CL_DISABLE_PixelOilpaint",
    "CL_DISABLE_PixelDeNoiseHD",
    "CL_DISABLE_PixelDeNoiseLumIterHD",
    "CL_DISABLE_PixelDeNoiseLumUHD",
    "CL_DISABLE_PixelDeNoiseVariance",
    "CL_DISABLE_PixelLocalWhitebalance",
    "CL_DISABLE_PixelColorIntensity",
    "CL_DISABLE_PixelComicPaint",
    "CL_DISABLE_PixelColorPencilPaint",
    "CL_DISABLE_PixelChannelSmooth",
    "CL_DISABLE_PixelImageSmooth",
    "CL_DISABLE_PixelVeilingGlare",
    "CL_DISABLE_PixelLocalContrast",
    "CL_DISABLE_PixelBalanceChroma",
    "CL_DISABLE_PixelLocalContour",
    "CL_DISABLE_PixelColorContrast",
    "CL_DISABLE_PixelDeNoiseColor",
    "CL_DISABLE_PixelDeNoiseFlatten",
    "CL_DISABLE_PixelColorSmooth",
    "CL_DISABLE_PixelSkySmooth",
    "CL_DISABLE_PixelImageBloom",
    "CL_DISABLE_PixelSharpen",
    "CL_DISABLE_PixelHDSharpen",
    "CL_DISABLE_PixelUHDLumSharpen",
    "CL_DISABLE_PixelFocus",
    "CL_DISABLE_PixelTiltShift",
    "CL_DISABLE_PixelLightTuner",
    "CL_DISABLE_PixelWaxPaint",
    "CL_DISABLE_PixelPlastics",
    "CL_DISABLE_PixelAddReflector",
    "CL_DISABLE_PixelRotate",
    "CL_DISABLE_PixelDirBlur",
    "CL_DISABLE_PixelDirSharpen",
    "CL_DISABLE_PixelRadialBlur",
    "CL_DISABLE_PixelTMlummeangrad",
    "CL_DISABLE_PixelTMconstgradlum",
    "CL_DISABLE_PixelTMgradlum",
    "CL_DISABLE_PixelTMmeanlin",
    "CL_DISABLE_PixelTMmeandiff",
    "CL_DISABLE_PixelTMsigmoid",
    "CL_DISABLE_PixelTMmeanexp",
    "CL_DISABLE_PixelTMmeanlog",
    "CL_DISABLE_PixelTMfattal",
    "FEATURE_FILTERLIST_GEOMETRY",
    "FEATURE_FILTERLIST_LAYEREFFECT_EXT",
    "FEATURE_FILTERLIST_LAYEREFFECT",
};

}  // namespace

// Position matters here: loadLibrary resolves entry i and stores it through targets[i], so both
// lists must keep the same order and length. A swapped pair would still resolve and load, and
// later calls would reach the wrong function with the wrong signature.
const char* const MP_CLEntryPointNames[MP_CL_ENTRY_POINT_COUNT] = {
    "clGetPlatformIDs",      "clGetPlatformInfo",     "clGetDeviceIDs",      "clGetDeviceInfo",
    "clCreateContext",       "clReleaseContext",      "clCreateProgramWithSource",
    "clBuildProgram",        "clGetProgramBuildInfo", "clReleaseProgram",    "clCreateCommandQueue",
    "clReleaseCommandQueue", "clEnqueueWriteBuffer",  "clEnqueueReadBuffer", "clCreateBuffer",
    "clReleaseMemObject",    "clCreateKernel",        "clSetKernelArg",      "clEnqueueNDRangeKernel",
    "clReleaseKernel",       "clFlush",               "clFinish",
};

// Each name becomes one line of the form "#define NAME \r\n", so the text starts with
// CL_DISABLE_PixelEnhance and ends with FEATURE_FILTERLIST_LAYEREFFECT. The loop start of 48 is
// the last index of the 49-entry table and has to change together with its size. The macros carry
// no value and so suit #ifdef tests.
QByteArray MP_CLBuildHeader() {
    QByteArray header;
    // Put in front one at a time in reverse order, each before the text built
    // so far: the result reads in table order.
    for (int i = 48; i >= 0; --i) header.prepend(QByteArray("#define ") + kHeaderNames[i] + " \r\n");
    return header;
}

// No separator is needed: the last header line already ends in a line break, so the kernel text
// starts on a line of its own. The defines have to come first because the preprocessor applies a
// macro only to the text after it.
QByteArray MP_CLProgramSource(const QByteArray& kernelText) { return MP_CLBuildHeader() + kernelText; }

// The result 0 cannot clash with a device type, as those are non-zero bits. setMaxMemAllocSize and
// init return early on it, which also keeps init from using some other mode as an index into the
// four-entry m_device.device.
cl_device_type MP_CLDeviceType(int mode) {
    if (mode == 2) return CL_DEVICE_TYPE_CPU;
    if (mode == 3) return CL_DEVICE_TYPE_GPU;
    return 0;
}

// Success is silent; a failure is logged with the raw OpenCL status. The result matters only where
// the caller uses it: setMaxMemAllocSize returns on false, while init ignores it for most of its
// queries and merely leaves a line in the log.
bool checkErr(cl_int status, const char* name) {
    if (status == CL_SUCCESS) return true;
    kf::log::write("ERROR checkErr: %s (%d)\n", name, int(status));
    std::fflush(stdout);
    return false;
}

// Unlike checkErr this logs the good case too, so the log of a load lists the address of each
// required entry point up to the first one that was not found.
bool checkFuncPtr(const void* pointer, const char* name) {
    kf::log::write("%scheckFuncPtr: %s %p\n", pointer ? "SUCCESS " : "ERROR ", name, pointer);
    std::fflush(stdout);
    return pointer != nullptr;
}

// Adds the compiler's messages to the status line when a build fails. Being a free function, it
// reaches the bound entry point through g_OpenCLManager; without a manager, that entry point or a
// program, it logs the status alone.
bool checkBuildErr(cl_int status, const char* name, cl_device_id device, cl_program program) {
    if (status == CL_SUCCESS) return true;
    kf::log::write("ERROR checkBuildErr: %s (%d)\n", name, int(status));
    const OpenCLManager* m = g_OpenCLManager;
    if (m && m->m_clGetProgramBuildInfo && program) {
        // The build log takes two calls: the first passes no buffer and only asks for the size,
        // the second fetches that many bytes.
        size_t size = 0;
        m->m_clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size);
        // The extra zeroed byte keeps the text terminated. If the size query fails, size stays 0
        // and the buffer still holds an empty string to print.
        std::vector<char> log(size + 1, 0);
        m->m_clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(), nullptr);
        kf::log::write("%s\n", log.data());
    }
    std::fflush(stdout);
    return false;
}

// Returns true only when the library and all required entry points were found. It stops at the
// first missing one, and pointers bound before it keep their values, so m_device.loaded and not a
// single pointer tells whether binding was completed.
bool OpenCLManager::loadLibrary() {
    // Cleared before anything can fail, so that a repeated call that fails does not leave the
    // result of an earlier load standing.
    m_device.loaded = false;
    m_device.boundEntryPoints = 0;
    const QByteArray libName = m_device.libraryFileName.toLocal8Bit();
    m_library.setFileName(m_device.libraryFileName);
    if (!m_library.load()) {
        kf::log::write("%s could not be loaded\n", libName.constData());
        std::fflush(stdout);
        return false;
    }
    kf::log::write("%s loaded\n", libName.constData());
    std::fflush(stdout);

    // Addresses of the manager's typed function pointers, viewed as void* slots so that one loop
    // can fill them all. This relies on function and data pointers having the same size and
    // representation, as POSIX dlsym does.
    void** targets[MP_CL_ENTRY_POINT_COUNT] = {
        reinterpret_cast<void**>(&m_clGetPlatformIDs),       reinterpret_cast<void**>(&m_clGetPlatformInfo),
        reinterpret_cast<void**>(&m_clGetDeviceIDs),         reinterpret_cast<void**>(&m_clGetDeviceInfo),
        reinterpret_cast<void**>(&m_clCreateContext),        reinterpret_cast<void**>(&m_clReleaseContext),
        reinterpret_cast<void**>(&m_clCreateProgramWithSource), reinterpret_cast<void**>(&m_clBuildProgram),
        reinterpret_cast<void**>(&m_clGetProgramBuildInfo),  reinterpret_cast<void**>(&m_clReleaseProgram),
        reinterpret_cast<void**>(&m_clCreateCommandQueue),   reinterpret_cast<void**>(&m_clReleaseCommandQueue),
        reinterpret_cast<void**>(&m_clEnqueueWriteBuffer),   reinterpret_cast<void**>(&m_clEnqueueReadBuffer),
        reinterpret_cast<void**>(&m_clCreateBuffer),         reinterpret_cast<void**>(&m_clReleaseMemObject),
        reinterpret_cast<void**>(&m_clCreateKernel),         reinterpret_cast<void**>(&m_clSetKernelArg),
        reinterpret_cast<void**>(&m_clEnqueueNDRangeKernel), reinterpret_cast<void**>(&m_clReleaseKernel),
        reinterpret_cast<void**>(&m_clFlush),                reinterpret_cast<void**>(&m_clFinish),
    };
    for (int i = 0; i < MP_CL_ENTRY_POINT_COUNT; ++i) {
        QFunctionPointer f = m_library.resolve(MP_CLEntryPointNames[i]);
        if (!checkFuncPtr(reinterpret_cast<const void*>(f), MP_CLEntryPointNames[i])) return false;
        *targets[i] = reinterpret_cast<void*>(f);
        // Counts what has been bound so far: if clReleaseContext at index 5 were missing, the
        // function would return with 5 in this field.
        m_device.boundEntryPoints = i + 1;
    }
    // A missing clReleaseEvent does not fail the load, so this pointer can be null while loaded is
    // true, and code that calls it has to test it first.
    m_device.clReleaseEvent =
        reinterpret_cast<decltype(m_device.clReleaseEvent)>(m_library.resolve("clReleaseEvent"));
    m_device.loaded = true;
    return true;
}

// Probes the first device of the mode's type and stores the allocation limit that init later
// requires to be above zero. Returns -1 for an unknown mode, an unloaded library, a failed query
// or an OpenCL 1.0 device. A return of 0 alone does not mean the device can be used: one that is
// unavailable or has no compiler also gives 0, but its limit stays at 0.0.
int OpenCLManager::setMaxMemAllocSize(int mode) {
    separator();
    logLine("OpenCLManager::setMaxMemAllocSize");
    const cl_device_type type = MP_CLDeviceType(mode);
    if (type == 0) return -1;
    // Zeroed ahead of the remaining checks, so that each early return below leaves the mode
    // disabled for init instead of keeping a limit from an earlier probe.
    MP_UI_SetMaxMemAllocSize(mode, 0.0);
    if (!m_device.loaded) return -1;
    kf::log::write("Device Type: %d\n", int(type));

    cl_uint numPlatforms = 0;
    logLine("call clGetPlatformIDs(0, NULL, &num_platforms)");
    // This first call only asks for the count, which goes to the log. The second fetches at most
    // two ids, of which only platforms[0] is used.
    m_status = m_clGetPlatformIDs(0, nullptr, &numPlatforms);
    kf::log::write("%d - num_platforms:%u\n", int(m_status), numPlatforms);
    if (!checkErr(m_status, "clGetPlatformIDs")) return -1;

    cl_platform_id platforms[2] = {nullptr, nullptr};
    logLine("call clGetPlatformIDs(num_entries, platforms, &num_platforms)");
    m_status = m_clGetPlatformIDs(2, platforms, &numPlatforms);
    kf::log::write("%d\n", int(m_status));
    if (!checkErr(m_status, "clGetPlatformIDs")) return -1;

    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    logLine("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)");
    // init picks its device with the same arguments and also takes the first, so the limit stored
    // here belongs to the device it opens as long as the driver keeps its order.
    m_status = m_clGetDeviceIDs(platforms[0], type, 2, devices, &numDevices);
    kf::log::write("%d\n", int(m_status));
    if (!checkErr(m_status, "clGetDeviceIDs")) return -1;

    cl_bool available = CL_FALSE;
    logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE , sizeof(available), &available, NULL)");
    m_status = m_clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE, sizeof(available), &available, nullptr);
    kf::log::write("%d\n", int(m_status));
    if (!checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_AVAILABLE")) return -1;

    cl_bool compilerAvailable = CL_FALSE;
    logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE  , sizeof(compileravailable), "
            "&compileravailable, NULL)");
    m_status = m_clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE, sizeof(compilerAvailable),
                                 &compilerAvailable, nullptr);
    kf::log::write("%d\n", int(m_status));
    if (!checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_COMPILER_AVAILABLE ")) return -1;

    if (!available || !compilerAvailable) return 0;

    cl_ulong maxAlloc = 131072;
    logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
            "&max_mem_alloc_size, NULL)");
    m_status = m_clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc, nullptr);
    kf::log::write("%d\n", int(m_status));
    if (!checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE")) return -1;

    char version[512] = {};
    size_t versionSize = 0;
    logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(device_version), device_version, "
            "&device_version_size_ret)");
    // One byte less than the buffer is offered, so the zeroed last byte keeps the string
    // terminated for the comparison below.
    m_status = m_clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(version) - 1, version, &versionSize);
    kf::log::write("%d\n", int(m_status));
    std::fflush(stdout);
    if (!checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_VERSION")) return -1;

    // Compares ten characters: "OpenCL 1.2" differs in the tenth and is accepted, while "OpenCL
    // 1.0" matches and falls through to -1.
    if (std::strncmp(version, "OpenCL 1.0", 10) != 0) {
        // Holds back 131072 bytes of the device's maximum, so 268435456 is stored as 268304384.
        // The conversion to double comes before the subtraction, so a smaller maximum gives a
        // negative limit, which init refuses, where unsigned arithmetic would wrap to a huge one.
        MP_UI_SetMaxMemAllocSize(mode, double(maxAlloc) - 131072.0);
        return 0;
    }
    return -1;  // OpenCL 1.0 devices are not used
}

// Needs a successful loadLibrary and a setMaxMemAllocSize for the same mode beforehand. The modes
// differ in strictness during setup: for the GPU a missing program or a failed build gives -1, for
// the CPU it is only logged and the result stays 0.
int OpenCLManager::init(int mode) {
    const double t0 = MP_UI_GetTimeStamp();
    separator();
    logLine("OpenCLManager::init");
    const cl_device_type type = MP_CLDeviceType(mode);
    if (type == 0 || !m_device.loaded) {
        kf::log::write("%d ms - OpenCL Init\n", int(MP_UI_GetElapsedMs(t0)));
        std::fflush(stdout);
        return -1;
    }
    logLine(mode == 2 ? "Initializing OpenCL: CPU" : "Initializing OpenCL: GPU");
    // References to the manager's own fields, so each object created below is stored under its
    // mode at once and a later call finds it.
    cl_context& context = mode == 2 ? m_cpuContext : m_gpuContext;
    cl_command_queue& queue = mode == 2 ? m_cpuQueue : m_gpuQueue;
    cl_program& program = mode == 2 ? m_cpuProgram : m_gpuProgram;
    // One existing object is enough to skip the setup, since creating again would overwrite a
    // handle that still has to be released. If context creation failed, all three are still null
    // and the next call tries again.
    if (context || queue || program) {
        // Each mode is set up once; the objects live until release().
        kf::log::write("%d ms - OpenCL Init\n", int(MP_UI_GetElapsedMs(t0)));
        std::fflush(stdout);
        return program ? 0 : -1;
    }
    int result = 0;

    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    logLine("call clGetPlatformIDs(num_entries, platforms, &num_platforms)");
    m_status = m_clGetPlatformIDs(2, platforms, &numPlatforms);
    checkErr(m_status, "clGetPlatformIDs");

    // These five platform queries do not influence the setup. A failing one, for instance for a
    // value longer than the 511 bytes offered, is logged and the loop goes on.
    for (int i = 0; i < 5; ++i) {
        char value[512] = {};
        size_t size = 0;
        logLine("call clGetPlatformInfo(platforms[0], 0x0900+i, sizeof(param_value), param_value, "
                "&param_value_size_ret)");
        m_status = m_clGetPlatformInfo(platforms[0], cl_platform_info(0x0900 + i), sizeof(value) - 1, value, &size);
        checkErr(m_status, "clGetPlatformInfo");
    }

    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    logLine("call clGetDeviceIDs(platforms[0], device_type, num_entries, devices, &num_devices)");
    m_status = m_clGetDeviceIDs(platforms[0], type, 2, devices, &numDevices);
    // setMaxMemAllocSize leaves the limit at 0.0 for a device it turned down, so such a mode ends
    // here with -1 before any object is created.
    if (!checkErr(m_status, "clGetDeviceIDs") || !(MP_UI_GetMaxMemAllocSize(mode) > 0.0)) {
        result = -1;
    } else {
        cl_device_id dev = devices[0];
        m_device.device[mode] = dev;
        // The figures read from here to the device name decide nothing in the setup. That is why a
        // failed query is only reported and the variable keeps its initial value.
        cl_uint computeUnits = 0;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(max_compute_units), "
                "&max_compute_units, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(computeUnits), &computeUnits, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_COMPUTE_UNITS");
        kf::log::write("Compute units: %u\n", computeUnits);

        cl_uint dims = 0;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, "
                "sizeof(max_work_item_dimensions), &max_work_item_dimensions, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dims), &dims, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS");
        kf::log::write("Max. workitem dimensions: %u\n", dims);

        // Holds at least one element, so the query gets a real buffer even when dims is 0. The
        // print loop runs to dims and then writes no size.
        std::vector<size_t> sizes(dims > 0 ? dims : 1, 0);
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, "
                "max_work_item_dimensions*sizeof(size_t), max_work_item_sizes, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_ITEM_SIZES, sizes.size() * sizeof(size_t), sizes.data(),
                                     nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_SIZES");
        kf::log::write("Max. workitem sizes: ");
        // The slash precedes each size but the first, as in 1024/1024/64.
        for (size_t i = 0; i < dims; ++i) kf::log::write(i ? "/%zu" : "%zu", sizes[i]);
        kf::log::write("\n");

        size_t groupSize = 1;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(max_work_group_size), "
                "&max_work_group_size, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_GROUP_SIZE");
        kf::log::write("Max. workgroup size: %zu\n", groupSize);

        cl_ulong maxAlloc = 0;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
                "&max_mem_alloc_size, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxAlloc), &maxAlloc, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE");
        // Dividing by 1048576 turns bytes into the printed unit: 268435456 appears as 256.000000
        // MB.
        kf::log::write("Max. memory allocsize: %f MB\n", double(float(maxAlloc) * (1.0f / 1048576.0f)));

        cl_ulong globalMem = 0, constMem = 0, localMem = 0;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(global_mem_size), "
                "&global_mem_size, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(globalMem), &globalMem, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_GLOBAL_MEM_SIZE");
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, "
                "sizeof(max_constant_buffer_size), &max_constant_buffer_size, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(constMem), &constMem, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE");
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(local_mem_size), "
                "&local_mem_size, NULL)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_LOCAL_MEM_SIZE, sizeof(localMem), &localMem, nullptr);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_LOCAL_MEM_SIZE");

        char name[512] = {};
        size_t nameSize = 0;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(device_name), device_name, "
                "&device_name_size_ret)");
        m_status = m_clGetDeviceInfo(dev, CL_DEVICE_NAME, sizeof(name) - 1, name, &nameSize);
        checkErr(m_status, "clGetDeviceInfo:CL_DEVICE_NAME");
        kf::log::write("Device: %s\n", name);

        char cversion[512] = {};
        size_t cversionSize = 0;
        logLine("call clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(device_opencl_version), "
                "device_opencl_version, &device_opencl_version_size_ret)");
        // The status is not looked at here; if the device gives no answer, the zeroed buffer makes
        // m_deviceVersion an empty string.
        m_clGetDeviceInfo(dev, CL_DEVICE_OPENCL_C_VERSION, sizeof(cversion) - 1, cversion, &cversionSize);
        kf::log::write("%s\n", cversion);
        std::fflush(stdout);
        m_deviceVersion = cversion;

        // Context of the one device on the first platform.
        const cl_context_properties props[3] = {CL_CONTEXT_PLATFORM,
                                                reinterpret_cast<cl_context_properties>(platforms[0]), 0};
        logLine("call clCreateContext(context_properties, 1, devices, NULL, NULL, &err)");
        // A failure leaves context null, and the queue and program steps below are then skipped.
        context = m_clCreateContext(props, 1, &dev, nullptr, nullptr, &m_status);
        checkErr(m_status, "clCreateContext");

        if (context) {
            // Out-of-order execution is tried first, and a device that rejects the property gets
            // an in-order queue instead. Code using the queue therefore must not count on commands
            // running in the order they were enqueued; it needs events or a clFinish between
            // dependent ones.
            queue = m_clCreateCommandQueue(context, dev, CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE, &m_status);
            if (m_status == CL_INVALID_QUEUE_PROPERTIES) {
                logLine(mode == 2
                            ? "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)"
                            : "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)");
                queue = m_clCreateCommandQueue(context, dev, 0, &m_status);
            }
            checkErr(m_status, "clCreateCommandQueue");
        }

        const QByteArray text = MP_KernelSource();
        // The -1 does not come from an OpenCL call; it only makes checkErr write its line. Setup
        // continues, and the program text is then the header alone.
        if (text.isEmpty()) checkErr(-1, "MP_calc.cl");
        // Kept in a member, and not in a temporary, so that the pointer put into strings stays
        // valid during program creation. The text must not be changed between the two.
        m_device.builtSource = MP_CLProgramSource(text);

        logLine("Creating program from source");
        logLine("call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)");
        const char* strings[1] = {m_device.builtSource.constData()};
        // The terminating zero is counted in the length.
        const size_t lengths[1] = {size_t(m_device.builtSource.size()) + 1};
        if (context) {
            program = m_clCreateProgramWithSource(context, 1, strings, lengths, &m_status);
            checkErr(m_status, "clCreateProgramWithSource");
        }
        kf::log::write("%d ms - clCreateProgramWithSource\n", int(MP_UI_GetElapsedMs(t0)));
        std::fflush(stdout);

        // Lets the compiler replace a * b + c by a faster multiply-add of reduced accuracy, so
        // results can differ slightly from exact evaluation.
        const char* options = "-cl-mad-enable";
        if (program) {
            if (mode == 3) kf::log::write("call clBuildProgram(gpu_program, 1, devices, %s, NULL, NULL )\n", options);
            // Without a callback the call returns only after the build has ended, so checkBuildErr
            // can read the finished log right away.
            m_status = m_clBuildProgram(program, 1, &dev, options, nullptr, nullptr);
            // A CPU device that fails to build stays usable: every kernel
            // creation then fails and the runs fall back to the CPU.
            if (!checkBuildErr(m_status, "clBuildProgram", dev, program) && mode == 3) result = -1;
        } else if (mode == 3) {
            result = -1;
        }
    }
    kf::log::write("%d ms - OpenCL Init\n", int(MP_UI_GetElapsedMs(t0)));
    std::fflush(stdout);
    return result;
}

// The pack size is a fixed 8192 and no device is asked, so this works without a loaded library.
// The logged figure is read back through the getter and shows what the setting really holds.
void OpenCLManager::calcPixelPerKernelPack() {
    separator();
    logLine("Calculating PixelPerKernelPack");
    MP_UI_SetMaxPixelPerKernelPack(8192);
    kf::log::write("MaxPixelPerKernelPack: %d\n", MP_UI_GetMaxPixelPerKernelPack());
    separator();
}
