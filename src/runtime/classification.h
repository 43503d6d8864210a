// Classification of operators by kernel name ("MP_calcPixel" + operator
// name): whether a parameter block has any effect, where the operator may
// run, which rows of p hold its spline and geometry, its kernel radius and
// loop-step factor. Names are matched exactly; a name in no list gets each
// function's default. None of these functions changes any state.
#pragma once

struct MP_Params;

// 0 when the parameters are neutral (the run can be skipped), else 1.
int MP_HasKernelEffect(const char* kernelName, const MP_Params* params);
// 1 for position-dependent operators (an OpenCL run covers the whole image).
int MP_IsGeometricKernel(const char* kernelName);
// Non-zero when the operator runs only on the CPU; for some operators the
// value of their force-CPU flag. 0 for names outside the operator table.
int MP_IsFullImageKernel(const char* kernelName);
int MP_IsMaskKernel(const char* kernelName);
int MP_IsTonemappingKernel(const char* kernelName);
// 1 for operators that read the unprocessed image.
int MP_NeedsOriginalImage(const char* kernelName);
// Kernel radius in pixels; 500 for a name in no list.
int MP_GetKernelRadius(const char* kernelName, const MP_Params* params);
// Row of p with the gradation spline points, -1 for none.
int MP_GetSplineRow(const char* kernelName);
// Row of p with the geometry shapes, -1 for none.
int MP_GetGeometryRow(const char* kernelName);
// 0.9 for the iterative tone-mapping operators, else 1.0.
float MP_GetLoopstepFactor(const char* kernelName);
