// The kernel-side parameter record against the host block: a tiny kernel,
// compiled with the program's own source on the OpenCL CPU device, reports
// the byte offset of every field of `struct Params` as the device compiler
// lays it out, and each must equal offsetof in MP_Params. The dispatcher
// copies the block byte for byte, so a field added, widened or moved on one
// side only shows here.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/opencl_support.h"
#include "core/mp_params.h"
#include "runtime/kernel_source.h"
#include "runtime/opencl_manager.h"
#include "runtime/opencl_runtime.h"

namespace {

// Every field of the record, in declaration order.
#define KF_PARAMS_FIELDS(X)                                                                                       \
    X(loopstep) X(lumr) X(lumg) X(lumb) X(lummin) X(lummax) X(previewscalingfactor) X(kernel_exponent)          \
    X(anim_count) X(gpu_loopstep_mulitplier) X(cpu_loopstep_mulitplier) X(unit_kernel_multiplier)                 \
    X(tmedgeprotectexp) X(tmedgeprotectmul) X(panoramamode) X(geometry_needed) X(geometry_addidx)                 \
    X(geometry_addam) X(geometry_subidx) X(geometry_subam) X(width) X(height) X(y_offset) X(a) X(b) X(c) X(d)     \
    X(xp) X(p) X(p[10][255]) X(lx) X(lx_max) X(depthmapwidth) X(depthmapheight) X(depthmap)

struct Field {
    const char* name;
    size_t hostOffset;
};

#define KF_HOST_FIELD(f) \
    Field{#f, size_t(reinterpret_cast<const char*>(&probe.f) - reinterpret_cast<const char*>(&probe))},

std::vector<Field> hostFields() {
    static const MP_Params probe{};
    return {KF_PARAMS_FIELDS(KF_HOST_FIELD)};
}

// out[i] = byte offset of field i; the last entry is sizeof(struct Params).
std::string layoutKernel() {
    std::string k =
        "\n__kernel void KF_ParamsLayout(__global struct Params* params, __global int* out)\n{\n"
        "    __global char* base = (__global char*)params;\n    int i = 0;\n";
#define KF_DEVICE_FIELD(f) k += "    out[i++] = (int)((__global char*)&params->" #f " - base);\n";
    KF_PARAMS_FIELDS(KF_DEVICE_FIELD)
#undef KF_DEVICE_FIELD
    k += "    out[i] = (int)sizeof(struct Params);\n}\n";
    return k;
}

class ParamsLayout : public kftest::OpenCLCpuTest {};

TEST_F(ParamsLayout, DeviceRecordHasTheHostOffsets) {
    OpenCLManager* m = mgr();
    const cl_context context = m->m_cpuContext;
    const cl_command_queue queue = m->m_cpuQueue;
    cl_device_id device = m->m_device.device[MP_CALCMODE_OPENCL_CPU];
    ASSERT_TRUE(context && queue && device);

    const QByteArray source = MP_CLProgramSource(MP_KernelSource()) + QByteArray::fromStdString(layoutKernel());
    const char* strings[1] = {source.constData()};
    const size_t lengths[1] = {size_t(source.size())};
    cl_int st = 0;
    cl_program program = m->m_clCreateProgramWithSource(context, 1, strings, lengths, &st);
    ASSERT_EQ(st, CL_SUCCESS);
    ASSERT_EQ(m->m_clBuildProgram(program, 1, &device, "", nullptr, nullptr), CL_SUCCESS);
    cl_kernel kernel = m->m_clCreateKernel(program, "KF_ParamsLayout", &st);
    ASSERT_EQ(st, CL_SUCCESS);

    const std::vector<Field> fields = hostFields();
    std::vector<cl_int> out(fields.size() + 1, -1);
    MP_Params block{};
    cl_mem in = m->m_clCreateBuffer(context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof(MP_Params), &block, &st);
    ASSERT_EQ(st, CL_SUCCESS);
    cl_mem result = m->m_clCreateBuffer(context, CL_MEM_WRITE_ONLY, out.size() * sizeof(cl_int), nullptr, &st);
    ASSERT_EQ(st, CL_SUCCESS);
    ASSERT_EQ(m->m_clSetKernelArg(kernel, 0, sizeof(cl_mem), &in), CL_SUCCESS);
    ASSERT_EQ(m->m_clSetKernelArg(kernel, 1, sizeof(cl_mem), &result), CL_SUCCESS);
    const size_t one = 1;
    ASSERT_EQ(m->m_clEnqueueNDRangeKernel(queue, kernel, 1, nullptr, &one, &one, 0, nullptr, nullptr), CL_SUCCESS);
    // The queue runs out of order: the run must be finished before the read.
    ASSERT_EQ(m->m_clFinish(queue), CL_SUCCESS);
    ASSERT_EQ(m->m_clEnqueueReadBuffer(queue, result, CL_TRUE, 0, out.size() * sizeof(cl_int), out.data(), 0, nullptr,
                                       nullptr),
              CL_SUCCESS);

    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(size_t(out[i]), fields[i].hostOffset) << fields[i].name;
    // The device record ends 4 bytes before the host block, which the
    // dispatcher copies whole.
    EXPECT_EQ(size_t(out.back()), MP_PARAMS_DEVICE_SIZE);
    EXPECT_EQ(sizeof(MP_Params), MP_PARAMS_DEVICE_SIZE + 4);

    m->m_clReleaseMemObject(in);
    m->m_clReleaseMemObject(result);
    m->m_clReleaseKernel(kernel);
    m->m_clReleaseProgram(program);
}

}  // namespace
