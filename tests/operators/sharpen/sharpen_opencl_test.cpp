// HD luminance sharpening with an OpenCL device forced: the operator has no
// kernel (it measures the whole image and deconvolves a denoised copy), so
// the dispatcher runs its CPU entry, whole image and whatever the memory
// limit, and the result is the CPU's.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/test_images.h"
#include "core/mp_params.h"
#include "common/opencl_support.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::hdLumParams;

using SharpenOpenCLTest = OpenCLCpuTest;

TEST_F(SharpenOpenCLTest, HDLumSharpenRunsOnTheCpuWithADeviceForced) {
    struct Case {
        int w, h;
        double limit;  // 1e9: whole image; 1.5e6: stripes would be cut
    };
    for (const Case& c : {Case{200, 150, 1e9}, Case{160, 1200, 1.5e6}}) {
        SCOPED_TRACE(c.h);
        Rgb16Image src = kftest::noisyGradient(c.w, c.h, 0.03f, 13);
        Rgb16Image cpu(c.w, c.h), dev(c.w, c.h);
        MP_Params p = hdLumParams(0.6f, 0.112f);
        ASSERT_EQ(runCPU("MP_calcPixelHDLumSharpen", src, cpu, p), 0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, c.limit);
        MP_Params pd = p;
        MP_UI_SetVerbose(1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(mgr()->executeKernel("MP_calcPixelHDLumSharpen", c.w, c.h, src.data(), dev.data(), 6, 6, &pd, -1,
                                       0, 0),
                  0);
        const std::string log = testing::internal::GetCapturedStdout();
        MP_UI_SetVerbose(0);
        EXPECT_EQ(log.find("MP_calcPixelHDLumSharpen/OCL"), std::string::npos) << log;
        EXPECT_EQ(dev.px, cpu.px);
    }
}
