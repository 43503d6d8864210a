// Access to the OpenCL kernel source carried in the program's resources.
#pragma once
#include <QByteArray>

// Makes the resources of the runtime library available (static library).
void MP_InitRuntimeResources();
// The whole kernel source ":/kernels/MP_calc.cl".
QByteArray MP_KernelSource();
