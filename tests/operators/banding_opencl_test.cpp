// Banding denoise: the OpenCL kernel (PoCL CPU device, in stripes) against
// the CPU entry. The kernel computes weights and powers exactly where the CPU
// reads tables, so the two agree within a few codes, not bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/test_images.h"
#include "core/mp_params.h"
#include "common/opencl_support.h"

using kftest::Rgb16Image;

class BandingOpenCLTest : public kftest::OpenCLCpuTest {};

TEST_F(BandingOpenCLTest, KernelStripesMatchTheCPU) {
    const int w = 240, h = 1100;  // three stripes of 500 rows
    Rgb16Image src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t v = uint16_t((int(float(y) / float(h) * 64.0f) * 65535) / 63);
            src.at(x, y, 0) = v;
            src.at(x, y, 1) = uint16_t(v / 2 + 8000);
            src.at(x, y, 2) = uint16_t(x * 200);
        }
    auto params = [] {
        MP_Params p;
        MP_InitParams(&p, 1.0f);
        p.p[0][0] = 0.05f;
        p.p[1][0] = 1.0f;
        for (int k = 0; k < 6; ++k) {
            p.p[2][2 * k] = 0.2f * float(k);
            p.p[2][2 * k + 1] = 1.0f;
        }
        p.p[3][1] = 100.0f;
        return p;
    };
    Rgb16Image dev = src, cpu = src;
    MP_Params pd = params();
    ASSERT_EQ(mgr()->executeKernel("MP_calcPixelDeNoiseBanding", w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0), 0);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
    useCPU();
    MP_Params pc = params();
    ASSERT_EQ(mgr()->executeKernel("MP_calcPixelDeNoiseBanding", w, h, src.data(), cpu.data(), 6, 6, &pc, -1, 0, 0), 0);
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < src.px.size(); ++i) {
        const int d = std::abs(int(dev.px[i]) - int(cpu.px[i]));
        sum += d;
        worst = std::max(worst, d);
    }
    const double mean = sum / double(src.px.size());
    EXPECT_LT(mean, 150.0) << "worst " << worst;
    EXPECT_LT(worst, 1500) << "mean " << mean;
    EXPECT_GT(kftest::psnr(dev, cpu), 45.0);
}
