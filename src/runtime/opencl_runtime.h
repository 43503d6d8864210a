// Device-side helpers of the OpenCL manager: the runtime library binding, the
// program's build header and the extra state the device routes keep beside
// the manager's fields.
//
// The OpenCL headers are used for the types only; every call goes through the
// entry points bound at run time by OpenCLManager::loadLibrary, never through
// a linked libOpenCL.
#pragma once

#include <CL/cl.h>

#include <QByteArray>
#include <QString>
#include <cstddef>

// Number and names of the required entry points, in binding order.
constexpr int MP_CL_ENTRY_POINT_COUNT = 22;
extern const char* const MP_CLEntryPointNames[MP_CL_ENTRY_POINT_COUNT];

// File name the loader is asked for by default.
constexpr const char* MP_OPENCL_LIBRARY = "libOpenCL.so.1";

// The 49 feature and kernel-disabling lines put in front of the source.
QByteArray MP_CLBuildHeader();
// Header plus kernel text: what the program is built from.
QByteArray MP_CLProgramSource(const QByteArray& kernelText);
// Device type of an OpenCL calc mode (CL_DEVICE_TYPE_CPU for 2, GPU for 3), 0 otherwise.
cl_device_type MP_CLDeviceType(int mode);

// State of the device routes beyond the manager's declared fields.
struct MP_CLDeviceState {
    // Library file name; tests point it at a file that does not exist.
    QString libraryFileName = QString::fromLatin1(MP_OPENCL_LIBRARY);
    bool loaded = false;
    // Required entry points bound by the last loadLibrary().
    int boundEntryPoints = 0;
    // Not among the required entry points: bound when the loader has it (every
    // ICD loader does) so that the events of a run are released after it.
    decltype(&::clReleaseEvent) clReleaseEvent = nullptr;
    // Device of each mode (index 2 and 3) found by init().
    cl_device_id device[4] = {};
    // The text handed to the compiler by the last init().
    QByteArray builtSource;

    // Whole-image slots of a device-resident chain: bytes of the buffer in
    // each slot and whether it holds the chain's current image. Only a slot
    // that holds the current image with the run's size may stand in for the
    // host image.
    size_t slotBytes[2] = {0, 0};
    bool slotHoldsImage[2] = {false, false};
    // Calc mode whose context the slot buffers belong to.
    int slotMode = 0;
};
