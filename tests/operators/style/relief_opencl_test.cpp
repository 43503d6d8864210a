// Device twins of the relief-lighting operators (wax paint, light tuner,
// plastics, reflector) against their CPU entries on the OpenCL CPU device
// (PoCL). The runtime never sends these whole-image operators to a device,
// so each kernel is launched directly from the manager's program, over a
// table of settings: plain and composed, normal and panorama.
//
// Tolerance 2 levels: the kernels evaluate the power (and the Gaussian
// weights) per pixel with the device's functions where the CPU reads a
// table, and store with a product where the CPU divides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/style/relief_shared.h"
#include "operators/style/style_entries.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {

// Runs each relief kernel and its CPU entry on the same image and the same parameter block, then
// compares the two results pixel by pixel. A table of cases supplies the kernel name, the CPU
// function and the settings; the test turns each row into a block, runs the CPU entry on copies,
// and hands the untouched block to the kernel launcher. The panorama mode is shared state outside
// the block, so it is set for each case and put back to 0 when the test ends.
class ReliefOpenCL : public OpenCLCpuTest {
protected:
    void TearDown() override {
        // Done here and not at the end of the test body, because a failed ASSERT leaves the body
        // early and would carry panorama mode into later tests.
        MP_UI_SetPanoramaMode(0);
        OpenCLCpuTest::TearDown();
    }
    // Runs the kernel `name` of the device program over the whole image.
    static bool runKernel(const char* name, const Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
        OpenCLManager* m = mgr();
        cl_int st = CL_SUCCESS;
        // The name must match a kernel in the built program; otherwise creation fails and the
        // function returns false before any buffer exists.
        cl_kernel kernel = m->m_clCreateKernel(m->m_cpuProgram, name, &st);
        if (st != CL_SUCCESS || !kernel) return false;
        const size_t bytes = src.px.size() * sizeof(uint16_t);
        // The host data is copied when the buffer is created, so the const_cast never leads to a
        // write into src. The status of the three buffer calls is not read; a null handle stops
        // the run through ok instead.
        cl_mem in = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, bytes,
                                        const_cast<uint16_t*>(src.data()), &st);
        cl_mem out = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_WRITE, bytes, nullptr, &st);
        // The block goes over as raw bytes, so the kernel's view of the structure must have the
        // same layout as MP_Params on the host.
        cl_mem block = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                           sizeof(MP_Params), &p, &st);
        const cl_int w = src.width, h = src.height;
        bool ok = in && out && block;
        // Each step runs only if the ones before it succeeded. A failure skips the remaining steps
        // but still reaches the releases below.
        ok = ok && m->m_clSetKernelArg(kernel, 0, sizeof(cl_int), &w) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 1, sizeof(cl_int), &h) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 2, sizeof(cl_mem), &in) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 3, sizeof(cl_mem), &out) == CL_SUCCESS;
        ok = ok && m->m_clSetKernelArg(kernel, 4, sizeof(cl_mem), &block) == CL_SUCCESS;
        // One work item per pixel. The local size is left null, so the runtime chooses the work
        // groups and odd sizes such as 131 x 77 need no padding.
        const size_t global[2] = {size_t(w), size_t(h)};
        ok = ok && m->m_clEnqueueNDRangeKernel(m->m_cpuQueue, kernel, 2, nullptr, global, nullptr, 0, nullptr,
                                               nullptr) == CL_SUCCESS;
        ok = ok && m->m_clFinish(m->m_cpuQueue) == CL_SUCCESS;
        // The read blocks, so dst is complete on return. The byte count comes from src, so dst
        // must have at least the same size.
        ok = ok && m->m_clEnqueueReadBuffer(m->m_cpuQueue, out, CL_TRUE, 0, bytes, dst.data(), 0, nullptr,
                                            nullptr) == CL_SUCCESS;
        if (block) m->m_clReleaseMemObject(block);
        if (out) m->m_clReleaseMemObject(out);
        if (in) m->m_clReleaseMemObject(in);
        m->m_clReleaseKernel(kernel);
        return ok;
    }
};

// Texture, soft ramps and hard edges; an odd size for a ragged work size.
Rgb16Image reliefClScene(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // At width 131 the bar covers columns 44 to 64, with a hard edge on each side.
            const bool bar = x > w / 3 && x < w / 2;
            for (int c = 0; c < 3; ++c) {
                // The wave's frequency along x grows with the channel number, so the three
                // channels differ and the luminance weights matter. t stays within 0.1 to 0.9,
                // which keeps the value outside the bar below 0.15 + 0.5 + 0.18 = 0.83.
                const float t = 0.5f + 0.4f * std::sin(float(x * (c + 1)) * 0.21f + float(y) * 0.13f);
                const float v = bar ? 0.9f : 0.15f + 0.5f * float(y) / float(h) + 0.2f * t;
                img.at(x, y, c) = uint16_t(std::fmin(v, 1.0f) * 65535.0f);
            }
        }
    return img;
}

// One row of settings. A lightRow of 0 also marks the reflector, for which radius and hardness are
// ignored.
struct ReliefClCase {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    int lightRow;
    float radius, hardness, lx, ly;
    float blend, opacity;
    bool panorama;
};

// Each operator has a plain case, a panorama case and one with a non-zero blend at reduced
// opacity. The name is used to look up the kernel, so it must belong to the same operator as the
// entry beside it.
const ReliefClCase kReliefClCases[] = {
    {"MP_calcPixelWaxPaint", MP_calcPixelWaxPaint, 3, 2, 0.24f, 0.3f, 0.1f, 0.8f, 0, 100, false},
    {"MP_calcPixelWaxPaint", MP_calcPixelWaxPaint, 3, 2, 0.5f, 1.0f, 0.5f, 0.5f, 0, 100, false},
    {"MP_calcPixelWaxPaint", MP_calcPixelWaxPaint, 3, 2, 0.24f, 0.2f, 0.9f, 0.2f, 0, 100, true},
    {"MP_calcPixelWaxPaint", MP_calcPixelWaxPaint, 3, 2, 0.24f, 0.3f, 0.1f, 0.8f, 3, 70, false},
    {"MP_calcPixelLightTuner", MP_calcPixelLightTuner, 3, 2, 0.3f, 0.4f, 0.2f, 0.9f, 0, 100, false},
    {"MP_calcPixelLightTuner", MP_calcPixelLightTuner, 3, 2, 0.3f, 0.4f, 0.8f, 0.1f, 0, 100, true},
    {"MP_calcPixelLightTuner", MP_calcPixelLightTuner, 3, 2, 0.3f, 0.4f, 0.2f, 0.9f, 9, 60, false},
    {"MP_calcPixelPlastics", MP_calcPixelPlastics, 3, 2, 0.24f, 0.8f, 0.3f, 0.6f, 0, 100, false},
    {"MP_calcPixelPlastics", MP_calcPixelPlastics, 3, 2, 0.24f, 0.8f, 0.3f, 0.6f, 0, 100, true},
    {"MP_calcPixelPlastics", MP_calcPixelPlastics, 3, 2, 0.24f, 0.8f, 0.3f, 0.6f, 1, 50, false},
    {"MP_calcPixelAddReflector", MP_calcPixelAddReflector, 2, 0, 0.0f, 0.0f, 0.2f, 0.7f, 0, 100, false},
    {"MP_calcPixelAddReflector", MP_calcPixelAddReflector, 2, 0, 0.0f, 0.0f, 0.9f, 0.4f, 0, 100, true},
    {"MP_calcPixelAddReflector", MP_calcPixelAddReflector, 2, 0, 0.0f, 0.0f, 0.2f, 0.7f, 4, 80, false},
};

}  // namespace

TEST_F(ReliefOpenCL, KernelsMatchTheCpuEntries) {
    const Rgb16Image src = reliefClScene(131, 77);
    for (const ReliefClCase& c : kReliefClCases) {
        SCOPED_TRACE(std::string(c.name) + " light " + std::to_string(c.lx) + "," + std::to_string(c.ly) + " blend " +
                     std::to_string(c.blend) + (c.panorama ? " panorama" : ""));
        MP_Params p;
        MP_InitParams(&p);
        p.lumr = 0.3f;
        p.lumg = 0.59f;
        p.lumb = 0.11f;
        p.previewscalingfactor = 1.0f;
        p.unit_kernel_multiplier = 0.5f;
        p.kernel_exponent = 4.0f;
        const bool reflector = c.lightRow == 0;
        if (!reflector) {
            p.p[0][0] = c.radius;
            p.p[1][0] = c.hardness;
        } else {
            // The reflector keeps its light position in row 0, where the others keep the radius,
            // and its light colour in slots 2 to 4 of row 1.
            p.p[1][2] = 0.9f;
            p.p[1][3] = 0.7f;
            p.p[1][4] = 0.3f;
        }
        p.p[c.lightRow][0] = c.lx;
        p.p[c.lightRow][1] = c.ly;
        p.p[c.layerRow][0] = c.blend;
        p.p[c.layerRow][1] = c.opacity;
        // Truncates to whole pixels: a radius of 0.24 gives 6, 0.3 gives 7 (from 7.5) and 0.5
        // gives 12 (from 12.5). The 0.5 repeats unit_kernel_multiplier above, so the two must
        // change together.
        const int ks = reflector ? 12 : int(c.radius * 50.0f * 0.5f);
        MP_calcKernelWidthTable(ks, &p);
        // The kernel receives only the block, so the mode has to be stored there as well as in the
        // global setting.
        p.panoramamode = c.panorama ? 1 : 0;
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        // The CPU entry takes non-const pointers, so it works on copies; the kernel then starts
        // from the same block, and src stays intact for the next case.
        MP_Params pc = p;
        Rgb16Image cpu(src.width, src.height);
        Rgb16Image in = src;
        ASSERT_EQ(c.entry(unsigned(src.width), unsigned(src.height), in.data(), cpu.data(), 6, 6, &pc), MP_SUCCESS);
        Rgb16Image dev(src.width, src.height, 0x5A5A);
        ASSERT_TRUE(runKernel(c.name, src, dev, p));
        EXPECT_LE(maxDiff(dev, cpu), 2);
        EXPECT_GT(maxDiff(cpu, src), 300);  // the comparison is not between two copies
    }
}
