// Device twins of the colour-cloud reduction and the colour-space conversion
// against their CPU entries on the OpenCL CPU device (PoCL): whole image and
// in stripes of 500 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "runtime/operator_table.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {

// The generator is seeded from the argument, so equal size and seed give the same image on each
// call within a build.
Rgb16Image colourNoisy(int w, int h, int seed) {
    Rgb16Image img(w, h);
    std::mt19937 rng{static_cast<uint32_t>(seed)};
    std::normal_distribution<float> n(0.0f, 0.02f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Tiles of 40 x 50 pixels alternate between 0.2 and 0.8: x=40, y=0 gives (1 + 0) % 2 =
            // 1, hence 0.8.
            const float base = 0.2f + 0.6f * float((x / 40 + y / 50) % 2) + 0.1f * std::sin(float(y) * 0.05f);
            // Added to red and subtracted from green, while blue goes without, so it shifts colour
            // more than brightness.
            const float blotch = 0.05f * std::sin(float(x) * 0.2f) * std::cos(float(y) * 0.15f);
            // The clamp keeps the noise from pushing the value outside what uint16_t can hold.
            img.at(x, y, 0) = uint16_t(std::clamp(base + blotch + n(rng), 0.0f, 1.0f) * 65535.0f);
            img.at(x, y, 1) = uint16_t(std::clamp(base - blotch + n(rng), 0.0f, 1.0f) * 65535.0f);
            img.at(x, y, 2) = uint16_t(std::clamp(base * 0.9f + n(rng), 0.0f, 1.0f) * 65535.0f);
        }
    return img;
}

MP_Params cloudsParams(float radius, float strength, int blend, float opacity) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    const float ys[6] = {0.3f, 0.8f, 1.0f, 1.0f, 0.8f, 0.5f};
    // Curve points lie as x, y pairs in row 2: i = 3 puts 0.6 in column 6 and 1.0 in column 7.
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * float(i);
        p.p[2][2 * i + 1] = ys[i];
    }
    p.p[3][0] = float(blend);
    p.p[3][1] = opacity;
    return p;
}

MP_Params cscParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    const float m[9] = {0.6f, 0.45f, 0.48f, 0.52f, 0.55f, 0.47f, 0.5f, 0.43f, 0.62f};
    for (int i = 0; i < 9; ++i) p.p[0][i] = m[i];
    return p;
}

}  // namespace

class DetailOpenCLTest : public OpenCLCpuTest {
protected:
    void compare(const char* name, const MP_Params& p, int w, int h, bool stripes) {
        Rgb16Image src = colourNoisy(w, h, 5), cpu(w, h), dev(w, h);
        // A failed ASSERT leaves only this method, so a later compare in the same test still runs.
        ASSERT_EQ(runCPU(name, src, cpu, p), 0);
        // The limit stays set on return, so a whole-image case belongs before a striped one.
        if (stripes) MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1.5e6);
        MP_Params pd = p;
        MP_UI_SetVerbose(1);
        testing::internal::CaptureStdout();
        const int r = mgr()->executeKernel(name, w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0);
        // Ends the capture before the checks below, whose failure messages would otherwise be
        // swallowed by it.
        const std::string log = testing::internal::GetCapturedStdout();
        MP_UI_SetVerbose(0);
        EXPECT_EQ(r, 0);
        // For example "MP_calcPixelColorClouds/OCL_CPU/zerlegt". Without this check, a run that
        // took another path could still pass the pixel comparison.
        const std::string expect = std::string(name) + "/OCL_CPU/" + (stripes ? "zerlegt" : "komplett");
        EXPECT_NE(log.find(expect), std::string::npos) << log;
        EXPECT_LE(maxDiff(dev, cpu), 2);
        EXPECT_GT(maxDiff(cpu, src), 100);  // the comparison is not between two copies
    }
};

TEST_F(DetailOpenCLTest, ColorCloudsMatchesCPUWholeAndInStripes) {
    compare("MP_calcPixelColorClouds", cloudsParams(0.04f, 0.8f, 0, 100.0f), 200, 150, false);
    compare("MP_calcPixelColorClouds", cloudsParams(0.04f, 0.8f, 0, 100.0f), 160, 1200, true);
}

TEST_F(DetailOpenCLTest, ColorCloudsWithLayerMatchesCPU) {
    compare("MP_calcPixelColorClouds", cloudsParams(0.02f, 1.0f, 3, 70.0f), 200, 150, false);
}

TEST_F(DetailOpenCLTest, ColorSpaceConversionMatchesCPUWholeAndInStripes) {
    compare("MP_calcPixelColorSpaceConversion", cscParams(), 200, 150, false);
    // 1200 rows need at least three stripes of 500, so stripe borders are compared too.
    compare("MP_calcPixelColorSpaceConversion", cscParams(), 160, 1200, true);
}
