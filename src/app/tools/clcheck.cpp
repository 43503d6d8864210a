// kf_clcheck: decides at program start whether OpenCL may be tried.
//
// Runs as a separate process so that a broken driver that crashes or hangs
// cannot take the program down: it loads the OpenCL runtime by name, lists the
// platforms and devices, and for every device creates a context, builds a
// trivial kernel and runs it once. Exit code 0 when at least one device (of
// the requested type) passed, non-zero otherwise.
//
// Usage: kf_clcheck [all|cpu|gpu]   (default: all)
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The codes follow the order of the checks in main(), and the first stage that fails decides the
// result.
enum Exit { kOk = 0, kNoLibrary = 1, kNoEntryPoint = 2, kNoPlatform = 3, kNoDevice = 4, kNoWorkingDevice = 5, kUsage = 6 };

// The pointer types are taken from the OpenCL header through decltype, which does not refer to the
// functions themselves. The executable therefore needs no OpenCL library to start, and a missing
// one can be reported as an exit code.
struct Api {
    decltype(&::clGetPlatformIDs) getPlatformIDs;
    decltype(&::clGetPlatformInfo) getPlatformInfo;
    decltype(&::clGetDeviceIDs) getDeviceIDs;
    decltype(&::clGetDeviceInfo) getDeviceInfo;
    decltype(&::clCreateContext) createContext;
    decltype(&::clReleaseContext) releaseContext;
    decltype(&::clCreateProgramWithSource) createProgramWithSource;
    decltype(&::clBuildProgram) buildProgram;
    decltype(&::clReleaseProgram) releaseProgram;
    decltype(&::clCreateCommandQueue) createCommandQueue;
    decltype(&::clReleaseCommandQueue) releaseCommandQueue;
    decltype(&::clCreateBuffer) createBuffer;
    decltype(&::clReleaseMemObject) releaseMemObject;
    decltype(&::clCreateKernel) createKernel;
    decltype(&::clReleaseKernel) releaseKernel;
    decltype(&::clSetKernelArg) setKernelArg;
    decltype(&::clEnqueueNDRangeKernel) enqueueNDRangeKernel;
    decltype(&::clEnqueueReadBuffer) enqueueReadBuffer;
    decltype(&::clFinish) finish;
};

// T is deduced from the slot that is passed, and nothing checks that it belongs to the name, so
// the two must be kept in step at each call.
template <typename T>
bool bind(void* lib, const char* name, T& fn) {
    fn = reinterpret_cast<T>(dlsym(lib, name));
    if (!fn) std::printf("missing entry point %s\n", name);
    return fn != nullptr;
}

// Each work item writes a value that depends on its index: item 0 gives 1, item 1 gives 4, item 63
// gives 190. checkDevice() repeats the formula, so both have to change together.
const char* kSource =
    "__kernel void kf_check(__global int* out) {\n"
    "    int i = get_global_id(0);\n"
    "    out[i] = i * 3 + 1;\n"
    "}\n";

// Context, build and one run on one device; true when the result is right.
bool checkDevice(const Api& cl, cl_platform_id platform, cl_device_id device) {
    cl_int err = 0;
    // A list of name and value pairs that ends with 0; it ties the context to the platform the
    // device was listed under.
    const cl_context_properties props[3] = {CL_CONTEXT_PLATFORM, reinterpret_cast<cl_context_properties>(platform),
                                            0};
    cl_context ctx = cl.createContext(props, 1, &device, nullptr, nullptr, &err);
    if (err != CL_SUCCESS || !ctx) {
        std::printf("    clCreateContext failed (%d)\n", err);
        return false;
    }
    bool ok = false;
    // The error code is tested as the first step inside the block below, so that a failure here
    // also goes through the common release code.
    cl_command_queue queue = cl.createCommandQueue(ctx, device, 0, &err);
    cl_program program = nullptr;
    cl_kernel kernel = nullptr;
    cl_mem buffer = nullptr;
    const size_t n = 64;
    // Runs once; each break leads to the releases below. The handles start as null, so only what
    // was created is released.
    do {
        if (err != CL_SUCCESS) { std::printf("    clCreateCommandQueue failed (%d)\n", err); break; }
        const size_t length = std::strlen(kSource);
        program = cl.createProgramWithSource(ctx, 1, &kSource, &length, &err);
        if (err != CL_SUCCESS) { std::printf("    clCreateProgramWithSource failed (%d)\n", err); break; }
        // Without a callback the call returns after the build has finished, so the kernel can be
        // created right away.
        err = cl.buildProgram(program, 1, &device, "", nullptr, nullptr);
        if (err != CL_SUCCESS) { std::printf("    clBuildProgram failed (%d)\n", err); break; }
        kernel = cl.createKernel(program, "kf_check", &err);
        if (err != CL_SUCCESS) { std::printf("    clCreateKernel failed (%d)\n", err); break; }
        // Write-only describes the kernel's access; the host may still read the buffer. It holds
        // 64 values of 4 bytes, 256 in all.
        buffer = cl.createBuffer(ctx, CL_MEM_WRITE_ONLY, n * sizeof(cl_int), nullptr, &err);
        if (err != CL_SUCCESS) { std::printf("    clCreateBuffer failed (%d)\n", err); break; }
        // A buffer argument is passed as the address and size of its handle, not of its contents.
        err = cl.setKernelArg(kernel, 0, sizeof(cl_mem), &buffer);
        if (err != CL_SUCCESS) { std::printf("    clSetKernelArg failed (%d)\n", err); break; }
        // One dimension with 64 items; the null local size leaves the grouping to the driver.
        err = cl.enqueueNDRangeKernel(queue, kernel, 1, nullptr, &n, nullptr, 0, nullptr, nullptr);
        if (err != CL_SUCCESS) { std::printf("    clEnqueueNDRangeKernel failed (%d)\n", err); break; }
        // Filled with -1, which the kernel never produces (its results run from 1 to 190), so a
        // read that reports success but delivers nothing fails the comparison.
        std::vector<cl_int> out(n, -1);
        // The queue was created without out-of-order execution, so the read waits for the kernel,
        // and CL_TRUE holds the call until the data is in the vector.
        err = cl.enqueueReadBuffer(queue, buffer, CL_TRUE, 0, n * sizeof(cl_int), out.data(), 0, nullptr, nullptr);
        if (err == CL_SUCCESS) err = cl.finish(queue);
        if (err != CL_SUCCESS) { std::printf("    clEnqueueReadBuffer failed (%d)\n", err); break; }
        // Reached only when each call succeeded; a single wrong value then turns the result back
        // to false.
        ok = true;
        for (size_t i = 0; i < n; ++i)
            if (out[i] != cl_int(i * 3 + 1)) ok = false;
        if (!ok) std::printf("    wrong kernel result\n");
    } while (false);
    // The objects made from the context are released before the context itself.
    if (buffer) cl.releaseMemObject(buffer);
    if (kernel) cl.releaseKernel(kernel);
    if (program) cl.releaseProgram(program);
    if (queue) cl.releaseCommandQueue(queue);
    cl.releaseContext(ctx);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    cl_device_type wanted = CL_DEVICE_TYPE_ALL;
    // Without an argument all device types are tested. "all" passes the three comparisons and
    // leaves the preset value; any other word ends with the usage text.
    if (argc > 1) {
        if (std::strcmp(argv[1], "gpu") == 0) wanted = CL_DEVICE_TYPE_GPU;
        else if (std::strcmp(argv[1], "cpu") == 0) wanted = CL_DEVICE_TYPE_CPU;
        else if (std::strcmp(argv[1], "all") != 0) {
            std::fprintf(stderr, "usage: %s [all|cpu|gpu]\n", argv[0]);
            return kUsage;
        }
    }
    const char* libName = "libOpenCL.so.1";
    // RTLD_NOW resolves the library's symbols during loading, so an unresolved function shows up
    // here as a null handle instead of ending the process at a later call.
    void* lib = dlopen(libName, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::printf("%s could not be loaded\n", libName);
        return kNoLibrary;
    }
    std::printf("%s loaded\n", libName);
    Api cl{};
    // Joined with & rather than &&, which would stop at the first failure: this way each bind runs
    // and prints its missing name.
    bool bound = bind(lib, "clGetPlatformIDs", cl.getPlatformIDs) & bind(lib, "clGetPlatformInfo", cl.getPlatformInfo) &
                 bind(lib, "clGetDeviceIDs", cl.getDeviceIDs) & bind(lib, "clGetDeviceInfo", cl.getDeviceInfo) &
                 bind(lib, "clCreateContext", cl.createContext) & bind(lib, "clReleaseContext", cl.releaseContext) &
                 bind(lib, "clCreateProgramWithSource", cl.createProgramWithSource) &
                 bind(lib, "clBuildProgram", cl.buildProgram) & bind(lib, "clReleaseProgram", cl.releaseProgram) &
                 bind(lib, "clCreateCommandQueue", cl.createCommandQueue) &
                 bind(lib, "clReleaseCommandQueue", cl.releaseCommandQueue) &
                 bind(lib, "clCreateBuffer", cl.createBuffer) & bind(lib, "clReleaseMemObject", cl.releaseMemObject) &
                 bind(lib, "clCreateKernel", cl.createKernel) & bind(lib, "clReleaseKernel", cl.releaseKernel) &
                 bind(lib, "clSetKernelArg", cl.setKernelArg) &
                 bind(lib, "clEnqueueNDRangeKernel", cl.enqueueNDRangeKernel) &
                 bind(lib, "clEnqueueReadBuffer", cl.enqueueReadBuffer) & bind(lib, "clFinish", cl.finish);
    if (!bound) return kNoEntryPoint;

    cl_uint numPlatforms = 0;
    // The first call asks only for the number, which sizes the vector for the second.
    cl_int err = cl.getPlatformIDs(0, nullptr, &numPlatforms);
    if (err != CL_SUCCESS || numPlatforms == 0) {
        std::printf("no OpenCL platform (%d)\n", err);
        return kNoPlatform;
    }
    std::vector<cl_platform_id> platforms(numPlatforms);
    cl.getPlatformIDs(numPlatforms, platforms.data(), nullptr);

    int devicesSeen = 0, devicesOk = 0;
    for (cl_uint p = 0; p < numPlatforms; ++p) {
        // Zeroed, and filled with at most 511 bytes, so the text is terminated even if a query
        // fails.
        char name[512] = {}, version[512] = {};
        cl.getPlatformInfo(platforms[p], CL_PLATFORM_NAME, sizeof(name) - 1, name, nullptr);
        cl.getPlatformInfo(platforms[p], CL_PLATFORM_VERSION, sizeof(version) - 1, version, nullptr);
        std::printf("Platform %u: %s (%s)\n", p, name, version);
        cl_uint numDevices = 0;
        // A platform without a device of the wanted type is passed over, for example one with only
        // CPUs when "gpu" was asked for; the others still get their turn.
        if (cl.getDeviceIDs(platforms[p], wanted, 0, nullptr, &numDevices) != CL_SUCCESS || numDevices == 0) continue;
        std::vector<cl_device_id> devices(numDevices);
        cl.getDeviceIDs(platforms[p], wanted, numDevices, devices.data(), nullptr);
        for (cl_uint d = 0; d < numDevices; ++d) {
            char dname[512] = {};
            cl_device_type type = 0;
            cl.getDeviceInfo(devices[d], CL_DEVICE_NAME, sizeof(dname) - 1, dname, nullptr);
            cl.getDeviceInfo(devices[d], CL_DEVICE_TYPE, sizeof(type), &type, nullptr);
            // The type is a bit mask: a GPU prints as 4, a CPU as 2.
            std::printf("  Device %u: %s (type %d)\n", d, dname, int(type));
            ++devicesSeen;
            // Devices are tested even after one has passed, so the output names the result of
            // each.
            const bool ok = checkDevice(cl, platforms[p], devices[d]);
            std::printf("    %s\n", ok ? "OK" : "FAILED");
            if (ok) ++devicesOk;
        }
    }
    // Hands the buffered lines over now, so they are not lost if the process dies while it exits.
    std::fflush(stdout);
    if (devicesSeen == 0) {
        std::printf("no OpenCL device\n");
        return kNoDevice;
    }
    // One working device is enough: one of three gives exit code 0.
    return devicesOk > 0 ? kOk : kNoWorkingDevice;
}
