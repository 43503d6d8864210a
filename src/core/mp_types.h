// Shared vocabulary of the computation core: status codes, calculation modes
// and the job record handed to every worker.
#pragma once

#include <cstddef>
#include <cstdint>

// Status codes returned by core functions that can fail.
constexpr int MP_SUCCESS = 0;
constexpr int MP_OUTOFMEMORY = -1;
constexpr int MP_ZEROPOINTER = -2;
constexpr int MP_NORESOLUTION = -7;
constexpr int MP_NOPATH = -8;
constexpr int MP_RESULT_INVALID = -99;

// Calculation modes.
using MP_CalcMode = int;
constexpr MP_CalcMode MP_CALCMODE_NONE = 0;
constexpr MP_CalcMode MP_CALCMODE_CPU = 1;
constexpr MP_CalcMode MP_CALCMODE_OPENCL_CPU = 2;
constexpr MP_CalcMode MP_CALCMODE_OPENCL_GPU = 3;

struct MP_Params;

// The job record. Workers receive it by value; the field order is fixed.
struct TaskFuncParams {
    int32_t x0 = 0;        // first column
    int32_t x1 = 0;        // end column (exclusive), 0 = whole rows
    int32_t y0 = 0;        // first row / first table entry
    int32_t y1 = 0;        // end row (exclusive)
    int32_t jobIndex = 0;  // number of the job within its pass
    int32_t extra = 0;     // second integer for the worker
    int64_t reserved0 = 0;
    int64_t reserved1 = 0;
    MP_Params* params = nullptr;  // operator parameter block, null for core functions
    void* args = nullptr;         // the calling unit's argument block
};

using MP_TaskFunc = void (*)(TaskFuncParams);
