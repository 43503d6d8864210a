// HD luminance sharpening on PoCL's CPU device against the CPU entry, whole
// image and in stripes.
#include <algorithm>
#include <cstdlib>

#include "common/test_images.h"
#include "core/mp_params.h"
#include "common/opencl_support.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::hdLumParams;
using kftest::maxDiff;

namespace {

}  // namespace

using SharpenOpenCLTest = OpenCLCpuTest;

TEST_F(SharpenOpenCLTest, HDLumSharpenMatchesCPUWholeAndInStripes) {
    struct Case {
        int w, h;
        double limit;  // 1e9: whole image; 1.5e6: stripes
        float s, q;
        float blend, opacity;  // layer row 3
    };
    // The first two cases leave layer row 3 at blend 0 and opacity 100; the last two set blend 6,
    // once at opacity 70, so the layer step is compared both whole and in stripes.
    for (const Case& c : {Case{200, 150, 1e9, 0.6f, 0.112f, 0, 100}, Case{160, 1200, 1.5e6, 0.8f, 0.3f, 0, 100},
                          Case{200, 150, 1e9, 0.6f, 0.112f, 6, 70}, Case{160, 1200, 1.5e6, 0.5f, 0.112f, 6, 100}}) {
        SCOPED_TRACE(testing::Message() << c.h << " blend " << c.blend << " opacity " << c.opacity);
        Rgb16Image src = kftest::noisyGradient(c.w, c.h, 0.03f, 13);
        Rgb16Image cpu(c.w, c.h), dev(c.w, c.h);
        MP_Params p = hdLumParams(c.s, c.q);
        p.p[3][0] = c.blend;
        p.p[3][1] = c.opacity;
        ASSERT_EQ(runCPU("MP_calcPixelHDLumSharpen", src, cpu, p), 0);
        // The limit differs between cases and outlives the call, so it is set before each device
        // run; a value left from the previous case would change how the image is split.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, c.limit);
        MP_Params pd = p;
        EXPECT_EQ(mgr()->executeKernel("MP_calcPixelHDLumSharpen", c.w, c.h, src.data(), dev.data(), 6, 6, &pd, -1,
                                       0, 0),
                  0);
        // Agreement with the CPU says something about the device only if OpenCL is still the
        // active mode after the run.
        EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
        EXPECT_LE(maxDiff(dev, cpu), 2);
    }
}
