// Device twins of the exposure and black-and-white point operators against
// their CPU entries on the OpenCL CPU device (PoCL), over a parameter table
// with the edge settings, in place and with two buffers.
//
// Tolerance 1 level: the CPU entries tabulate pow() once per level in single
// precision and look the result up; the kernels call OpenCL's pow() per
// pixel, which may differ in the last bits. A difference that small changes
// the truncated level by at most one. (bwpoint has no pow and agrees
// exactly, which the test checks too.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "operators/color/color_entries.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {

class ColorOpenCL : public OpenCLCpuTest {
protected:
    // Runs the kernel `name` of the device program over the whole image;
    // inPlace uses one buffer as source and destination.
    static bool runKernel(const char* name, const Rgb16Image& src, Rgb16Image& dst, MP_Params p, bool inPlace) {
        OpenCLManager* m = mgr();
        cl_int st = CL_SUCCESS;
        cl_kernel kernel = m->m_clCreateKernel(m->m_cpuProgram, name, &st);
        if (st != CL_SUCCESS || !kernel) return false;
        const size_t bytes = src.px.size() * sizeof(uint16_t);
        cl_mem in = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, bytes,
                                        const_cast<uint16_t*>(src.data()), &st);
        cl_mem out = inPlace ? in : m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_WRITE, bytes, nullptr, &st);
        cl_mem block = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                           sizeof(MP_Params), &p, &st);
        const cl_int w = src.width, h = src.height;
        bool ok = in && out && block;
        ok = ok && m->m_clSetKernelArg(kernel, 0, sizeof(cl_int), &w) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 1, sizeof(cl_int), &h) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 2, sizeof(cl_mem), &in) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 3, sizeof(cl_mem), &out) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 4, sizeof(cl_mem), &block) == CL_SUCCESS;
        const size_t global[2] = {size_t(w), size_t(h)};
        ok = ok && m->m_clEnqueueNDRangeKernel(m->m_cpuQueue, kernel, 2, nullptr, global, nullptr, 0, nullptr,
                                               nullptr) == CL_SUCCESS;
        ok = ok && m->m_clFinish(m->m_cpuQueue) == CL_SUCCESS;
        ok = ok && m->m_clEnqueueReadBuffer(m->m_cpuQueue, out, CL_TRUE, 0, bytes, dst.data(), 0, nullptr,
                                            nullptr) == CL_SUCCESS;
        if (block) m->m_clReleaseMemObject(block);
        if (out && out != in) m->m_clReleaseMemObject(out);
        if (in) m->m_clReleaseMemObject(in);
        m->m_clReleaseKernel(kernel);
        return ok;
    }
};

// Every level in every channel (shifted per channel), and an odd size so
// that the work size has a ragged edge.
Rgb16Image testImage() {
    Rgb16Image img(257, 256);
    for (size_t i = 0; i < size_t(257) * 256; ++i) {
        img.px[i * 3] = uint16_t(i & 0xFFFF);
        img.px[i * 3 + 1] = uint16_t((i * 7 + 11) & 0xFFFF);
        img.px[i * 3 + 2] = uint16_t(65535 - (i & 0xFFFF));
    }
    return img;
}

struct Case {
    const char* name;
    MP_OperatorEntry entry;
    float a, b;  // p[0][0] / p[1][0], or lummin / lummax for bwpoint
    int tolerance;
};

const Case kCases[] = {
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, 0.0f, 0.0f, 1},
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, 0.2f, 0.0f, 1},
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, 0.5f, 0.0f, 1},
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, 0.7f, 0.0f, 1},
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, 1.0f, 0.0f, 1},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, 0.5f, 0.5f, 1},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, 0.5f, 1.0f, 1},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, 0.0f, 1.0f, 1},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, 1.0f, 0.0f, 1},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, 0.3f, 0.8f, 1},
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 0.0f, 1.0f, 0},
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 0.1f, 0.9f, 0},
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 0.4f, 0.4f, 0},  // empty range: scale 1 on both paths
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 0.6f, 0.3f, 0},  // reversed range
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, 0.0f, 0.5f, 0},
};

TEST_F(ColorOpenCL, KernelsMatchTheCpuEntries) {
    const Rgb16Image src = testImage();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        MP_Params p;
        MP_InitParams(&p);
        if (std::string(c.name) == "MP_calcPixelbwpoint") {
            p.lummin = c.a;
            p.lummax = c.b;
        } else {
            p.p[0][0] = c.a;
            p.p[1][0] = c.b;
        }
        MP_Params pc = p;
        Rgb16Image cpu(src.width, src.height);
        ASSERT_EQ(c.entry(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), cpu.data(), 6,
                          6, &pc),
                  MP_SUCCESS);
        for (bool inPlace : {false, true}) {
            Rgb16Image dev(src.width, src.height, 0x5A5A);
            ASSERT_TRUE(runKernel(c.name, src, dev, p, inPlace));
            EXPECT_LE(maxDiff(dev, cpu), c.tolerance) << (inPlace ? "in place" : "two buffers");
        }
    }
}

// Through the kernel dispatcher with a device forced: the re-exposure may go
// to the device (its force-CPU flag is not set here) and the result is the
// CPU's within the tolerance above.
TEST_F(ColorOpenCL, ReExposeThroughTheDispatcher) {
    const Rgb16Image src = testImage();
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = 0.3f;
    p.p[1][0] = 0.8f;
    Rgb16Image cpu(src.width, src.height), dev = src;
    ASSERT_EQ(runCPU("MP_calcPixelReExposePicture", const_cast<Rgb16Image&>(src), cpu, p), 0);
    MP_Params pd = p;
    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mgr()->executeKernel("MP_calcPixelReExposePicture", unsigned(src.width), unsigned(src.height),
                                   dev.data(), dev.data(), 6, 6, &pd, -1, 0, 0),
              0);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetVerbose(0);
    EXPECT_NE(log.find("MP_calcPixelReExposePicture/OCL"), std::string::npos) << log;
    EXPECT_LE(maxDiff(dev, cpu), 1);
    EXPECT_GT(maxDiff(dev, src), 1000);
}

}  // namespace
