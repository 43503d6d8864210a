// The noise reduction family's OpenCL kernels (PoCL CPU device) against
// their CPU entries: the median exactly, in stripes and whole, with and
// without panorama; the HD luminance denoise within two codes; the banding
// denoise, whose kernel computes weights and powers exactly where the CPU
// reads tables, within a few codes, not bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"

using kftest::Rgb16Image;
using kftest::hdLumParams;
using kftest::maxDiff;

namespace {

// Row 1 holds six (x, y) curve points. With the flat curve each y is 1, so a strength of 1 should
// leave the median undiluted and a mismatch points at the median itself.
MP_Params medianParams(float strength, bool flat) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[0][0] = strength;
    const float flatCurve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    const float curve[12] = {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 0};
    for (int i = 0; i < 12; ++i) p.p[1][i] = flat ? flatCurve[i] : curve[i];
    p.p[2][1] = 100.0f;
    return p;
}

Rgb16Image noisy(int w, int h, int seed) { return kftest::noisyGradient(w, h, 0.04f, seed); }

}  // namespace

class DenoiseOpenCLTest : public kftest::OpenCLCpuTest {};


TEST_F(DenoiseOpenCLTest, BandingKernelStripesMatchTheCPU) {
    const int w = 240, h = 1100;  // three stripes of 500 rows
    Rgb16Image src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cuts the height into 64 flat steps of about 17 rows, spread over the full 16-bit
            // range: row 550 gives step 32 and 32 * 65535 / 63 = 33287, and the last row gives
            // step 63 and 65535.
            const uint16_t v = uint16_t((int(float(y) / float(h) * 64.0f) * 65535) / 63);
            src.at(x, y, 0) = v;
            // Peaks at 32767 + 8000 = 40767, and blue at 239 * 200 = 47800, so neither channel
            // wraps in 16 bits.
            src.at(x, y, 1) = uint16_t(v / 2 + 8000);
            src.at(x, y, 2) = uint16_t(x * 200);
        }
    // Builds a fresh block for each run, since executeKernel takes a non-const pointer and nothing
    // one run writes there may reach the other.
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
    // Without this check a run that ended up on the CPU would compare the CPU with itself and
    // pass.
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
    // Has to come after the device run, because the next executeKernel call is the same except for
    // the mode it runs in.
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
    // The mean catches a broad shift and the worst case a single bad sample; on the 65535 scale
    // the limits are about 0.23 % and 2.3 %.
    EXPECT_LT(mean, 150.0) << "worst " << worst;
    EXPECT_LT(worst, 1500) << "mean " << mean;
    EXPECT_GT(kftest::psnr(dev, cpu), 45.0);
}

TEST_F(DenoiseOpenCLTest, LumHDWholeImageMatchesCPU) {
    const int w = 200, h = 150;
    Rgb16Image src = noisy(w, h, 5), dev(w, h), cpu(w, h);
    const MP_Params p = hdLumParams(0.5f, 0.3f);
    ASSERT_EQ(runCPU("MP_calcPixelDeNoiseLumHD", src, cpu, p), 0);
    MP_Params pd = p;
    EXPECT_EQ(mgr()->executeKernel("MP_calcPixelDeNoiseLumHD", w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0), 0);
    // Also shows that the preceding runCPU did not leave the manager in CPU mode.
    EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
    EXPECT_LE(maxDiff(dev, cpu), 2);
}

TEST_F(DenoiseOpenCLTest, MedianMatchesCPUExactly) {
    const int w = 123, h = 1100;  // stripes and a partial work group
    Rgb16Image src = noisy(w, h, 7);
    // An outlier that a 3x3 median must drop, so a kernel that merely copies its input cannot
    // pass.
    src.at(50, 60, 1) = 65535;  // a hot pixel
    for (int panorama = 0; panorama <= 1; ++panorama) {
        MP_UI_SetPanoramaMode(panorama);
        // The large limit is for the whole-image run, the small one for stripes. Both are held to
        // the same CPU result, so a wrong neighbour row at a stripe border would show.
        for (double limit : {1e9, 1.5e6}) {
            Rgb16Image dev(w, h), cpu(w, h);
            const MP_Params p = medianParams(1.0f, true);
            ASSERT_EQ(runCPU("MP_calcPixelDeNoiseMedian", src, cpu, p), 0);
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, limit);
            MP_Params pd = p;
            EXPECT_EQ(mgr()->executeKernel("MP_calcPixelDeNoiseMedian", w, h, src.data(), dev.data(), 6, 6, &pd, -1,
                                           0, 0),
                      0);
            EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU);
            EXPECT_EQ(dev.px, cpu.px) << "panorama " << panorama << " limit " << limit;
        }
    }
    // The mode is global and outlives the test, so it is set back to normal edges for the tests
    // that follow.
    MP_UI_SetPanoramaMode(0);
}
