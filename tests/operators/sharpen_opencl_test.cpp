// HD luminance sharpening on PoCL's CPU device against the CPU entry, whole
// image and in stripes.
#include <algorithm>
#include <cstdlib>

#include "common/test_images.h"
#include "runtime/mp_params.h"
#include "runtime/opencl_support.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;

namespace {

MP_Params hdLumParams(float strength, float quality) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = strength;
    p.p[1][0] = quality;
    const float curve[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[2][i] = curve[i];
    p.p[3][1] = 100.0f;
    return p;
}

int maxDiff(const Rgb16Image& a, const Rgb16Image& b) {
    int d = 0;
    for (size_t i = 0; i < a.px.size(); ++i) d = std::max(d, std::abs(int(a.px[i]) - int(b.px[i])));
    return d;
}

}  // namespace

class SharpenOpenCLTest : public OpenCLCpuTest {
protected:
    int runCPU(Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
        const int forced = MP_UI_GetCalcForceMode();
        useCPU();
        const int r = mgr()->executeKernel("MP_calcPixelHDLumSharpen", src.width, src.height, src.data(), dst.data(),
                                           6, 6, &p, -1, 0, 0);
        MP_UI_SetCalcForceMode(forced);
        return r;
    }
};

TEST_F(SharpenOpenCLTest, HDLumSharpenMatchesCPUWholeAndInStripes) {
    struct Case {
        int w, h;
        double limit;  // 1e9: whole image; 1.5e6: stripes
        float s, q;
        float blend, opacity;  // layer row 3
    };
    for (const Case& c : {Case{200, 150, 1e9, 0.6f, 0.112f, 0, 100}, Case{160, 1200, 1.5e6, 0.8f, 0.3f, 0, 100},
                          Case{200, 150, 1e9, 0.6f, 0.112f, 6, 70}, Case{160, 1200, 1.5e6, 0.5f, 0.112f, 6, 100}}) {
        SCOPED_TRACE(testing::Message() << c.h << " blend " << c.blend << " opacity " << c.opacity);
        Rgb16Image src = kftest::makeGradient(c.w, c.h);
        kftest::addNoise(src, 0.03f, 13);
        Rgb16Image cpu(c.w, c.h), dev(c.w, c.h);
        MP_Params p = hdLumParams(c.s, c.q);
        p.p[3][0] = c.blend;
        p.p[3][1] = c.opacity;
        ASSERT_EQ(runCPU(src, cpu, p), 0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, c.limit);
        MP_Params pd = p;
        EXPECT_EQ(mgr()->executeKernel("MP_calcPixelHDLumSharpen", c.w, c.h, src.data(), dev.data(), 6, 6, &pd, -1,
                                       0, 0),
                  0);
        EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
        EXPECT_LE(maxDiff(dev, cpu), 2);
    }
}
