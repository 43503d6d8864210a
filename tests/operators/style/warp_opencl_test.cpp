// The streak kernel on PoCL's CPU device against the CPU entry on a real
// photograph: the speed test's values and a small table around them (short
// and longest streaks, no glow, centres at the edges, a layer blend), every
// sample within 2 levels. The kernel evaluates the tone curve from the
// spline coefficients where the CPU reads a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "operators/style/geometry_shared.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;

namespace {

struct WarpCase {
    const char* setting;
    float length, glow, cx, cy;
    bool flatCurve;  // curve 1 everywhere, else a rising curve
    float blend, opacity;
};

const WarpCase kWarpCases[] = {
    {"speed test stage", 0.4f, 0.9f, 0.5f, 0.85f, true, 0, 100},
    {"speed test stage, later", 0.4f, 0.9f, 0.16f, 0.3f, true, 0, 100},
    {"longest streak, no glow", 1.0f, 0.0f, 0.5f, 0.5f, true, 0, 100},
    {"length 0 (identity)", 0.0f, 0.0f, 0.5f, 0.5f, true, 0, 100},
    {"centre in a corner, rising curve", 0.7f, 0.3f, 1.0f, 1.0f, false, 0, 100},
    {"blend 3, 70 %", 0.4f, 0.5f, 0.3f, 0.6f, false, 3, 70},
};

MP_Params warpBlock(const WarpCase& c) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.lumr = 0.2125f;
    p.lumg = 0.7154f;
    p.lumb = 0.0721f;
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = c.length;
    p.p[1][0] = c.glow;
    p.p[2][0] = c.cx;
    p.p[2][1] = c.cy;
    const float rising[6] = {0.0f, 0.3f, 0.5f, 0.8f, 1.0f, 1.0f};
    for (int k = 0; k < 6; ++k) {
        p.p[KF_ST_WARP_CURVE_ROW][2 * k] = 0.2f * float(k);
        p.p[KF_ST_WARP_CURVE_ROW][2 * k + 1] = c.flatCurve ? 1.0f : rising[k];
    }
    p.p[KF_ST_WARP_LAYER_ROW][0] = c.blend;
    p.p[KF_ST_WARP_LAYER_ROW][1] = c.opacity;
    return p;
}

}  // namespace

class WarpOpenCLParityTest : public OpenCLCpuTest {};

TEST_F(WarpOpenCLParityTest, KernelMatchesTheCpuEntryOnAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.width == 0) FAIL() << "astronaut.png not installed (the set-up installs python3-skimage)";
    const char* op = "MP_calcPixelWarp";
    for (const WarpCase& c : kWarpCases) {
        SCOPED_TRACE(c.setting);
        const int w = photo.width, h = photo.height;
        Rgb16Image src = photo, cpu(w, h), dev(w, h);
        ASSERT_EQ(runCPU(op, src, cpu, warpBlock(c)), 0);
        MP_Params pd = warpBlock(c);
        MP_UI_SetVerbose(1);
        testing::internal::CaptureStdout();
        const int r = mgr()->executeKernel(op, w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0);
        const std::string log = testing::internal::GetCapturedStdout();
        MP_UI_SetVerbose(0);
        EXPECT_EQ(r, 0);
        EXPECT_NE(log.find(std::string(op) + "/OCL_CPU/"), std::string::npos) << log;
        int worst = 0;
        size_t beyond = 0;
        for (size_t i = 0; i < cpu.px.size(); ++i) {
            const int d = std::abs(int(dev.px[i]) - int(cpu.px[i]));
            worst = std::max(worst, d);
            beyond += d > 2;
        }
        EXPECT_LE(worst, 2) << beyond << " samples beyond 2";
        if (c.length > 0.0f) {
            EXPECT_GT(kftest::maxDiff(cpu, photo), 1000);  // the streaks are there
        }
    }
}
