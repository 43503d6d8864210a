// Every operator kernel on PoCL's CPU device against its CPU entry on a real
// photograph, at low, typical and high settings, whole image and in stripes.
// Synthetic gradients hide differences that natural texture shows (similar
// but not equal patches, fine colour detail), so the comparison runs on the
// photo crop. The dispatcher's log shows that the device ran each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_params.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::flatGradation;

namespace {

// One row of the comparison. Rows are built from brace lists in member order, so a new member
// belongs at the end with a default, as panorama has, or the existing rows no longer fit. setting
// owns its text because the loops print into a local buffer that is gone after the iteration.
struct PhotoParityCase {
    const char* op;
    std::string setting;  // shown in the table
    MP_Params params;
    bool stripes;
    bool panorama = false;
};

MP_Params parityBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

// Rising gradation (0.7 in the shadows to 1) as the HD denoise stacks use.
void parityRisingGradation(MP_Params& p, int row) {
    // Six x, y pairs: 0.7 at 0, 0.8 at 0.2, 0.9 at 0.4, then 1 from 0.6 upwards.
    const float curve[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    for (int i = 0; i < 12; ++i) p.p[row][i] = curve[i];
}

// Rows 0 and 1 take strength and quality, row 2 the gradation, row 3 the blend method and the
// opacity in percent. medianParams has no quality row, so its gradation and layer step sit one row
// earlier.
MP_Params hdParams(float s, float q, int blend = 0, float opacity = 100.0f) {
    MP_Params p = parityBlock();
    p.p[0][0] = s;
    p.p[1][0] = q;
    parityRisingGradation(p, 2);
    p.p[3][0] = float(blend);
    p.p[3][1] = opacity;
    return p;
}

MP_Params medianParams(float s, int blend, float opacity) {
    MP_Params p = parityBlock();
    p.p[0][0] = s;
    const float curve[12] = {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 0};
    for (int i = 0; i < 12; ++i) p.p[1][i] = curve[i];
    p.p[2][0] = float(blend);
    p.p[2][1] = opacity;
    return p;
}

MP_Params bandingParams(float radius, float s) {
    MP_Params p = parityBlock();
    p.p[0][0] = radius;
    p.p[1][0] = s;
    flatGradation(p, 2, 1.0f);
    // Sets the opacity alone; the blend method stays as the initial block has it. The blend 3 case
    // overwrites both values afterwards.
    p.p[3][1] = 100.0f;
    return p;
}

MP_Params cloudsParams(float radius, float s) {
    MP_Params p = parityBlock();
    p.p[0][0] = radius;
    p.p[1][0] = s;
    const float ys[6] = {0.3f, 0.8f, 1.0f, 1.0f, 0.8f, 0.5f};
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * float(i);
        p.p[2][2 * i + 1] = ys[i];
    }
    p.p[3][1] = 100.0f;
    return p;
}

MP_Params cscParams(float mixAmount) {
    MP_Params p = parityBlock();
    const float m[9] = {0.6f, 0.45f, 0.48f, 0.52f, 0.55f, 0.47f, 0.5f, 0.43f, 0.62f};
    // Scales the distance of each coefficient from 0.5, the value that leaves the image unchanged.
    // 0.6 becomes 0.52 at an amount of 0.2, stays 0.6 at 1 and becomes 0.7 at 2.
    for (int i = 0; i < 9; ++i) p.p[0][i] = 0.5f + (m[i] - 0.5f) * mixAmount;
    return p;
}

std::vector<PhotoParityCase> parityCases() {
    std::vector<PhotoParityCase> v;
    // HD luminance denoise: the loader's and the sharpening chains' low
    // strengths, a typical stack value and a strong one, over the quality
    // levels, plus a layer effect.
    for (float s : {0.03f, 0.1f, 0.25f, 0.8f})
        for (float q : {0.112f, 0.445f, 1.0f}) {
            char t[64];
            std::snprintf(t, sizeof t, "s %.2f q %.3f", double(s), double(q));
            v.push_back({"MP_calcPixelDeNoiseLumHD", t, hdParams(s, q), false});
        }
    v.push_back({"MP_calcPixelDeNoiseLumHD", "s 0.00 q 0.445", hdParams(0.0f, 0.445f), false});
    v.push_back({"MP_calcPixelDeNoiseLumHD", "s 0.10 q 0.445 blend 6 70 %", hdParams(0.1f, 0.445f, 6, 70.0f), false});
    v.push_back({"MP_calcPixelDeNoiseLumHD", "s 0.25 q 0.445 stripes", hdParams(0.25f, 0.445f), true});
    for (float s : {0.2f, 0.6f, 1.0f}) {
        char t[64];
        std::snprintf(t, sizeof t, "s %.2f", double(s));
        v.push_back({"MP_calcPixelDeNoiseMedian", t, medianParams(s, 0, 100.0f), false});
    }
    v.push_back({"MP_calcPixelDeNoiseMedian", "s 0.60 blend 3 70 %", medianParams(0.6f, 3, 70.0f), false});
    v.push_back({"MP_calcPixelDeNoiseMedian", "s 0.60 panorama", medianParams(0.6f, 0, 100.0f), false, true});
    for (float s : {0.05f, 0.4f, 1.0f}) {
        char t[64];
        std::snprintf(t, sizeof t, "radius 0.02 s %.2f", double(s));
        v.push_back({"MP_calcPixelDeNoiseBanding", t, bandingParams(0.02f, s), false});
    }
    v.push_back({"MP_calcPixelDeNoiseBanding", "radius 0.04 s 0.40 stripes", bandingParams(0.04f, 0.4f), true});
    {
        MP_Params p = bandingParams(0.02f, 0.4f);
        p.p[3][0] = 3;
        p.p[3][1] = 70;
        v.push_back({"MP_calcPixelDeNoiseBanding", "radius 0.02 s 0.40 blend 3 70 %", p, false});
    }
    v.push_back({"MP_calcPixelDeNoiseBanding", "radius 0.02 s 0.40 panorama", bandingParams(0.02f, 0.4f), false, true});
    for (float s : {0.1f, 0.5f, 1.0f}) {
        char t[64];
        std::snprintf(t, sizeof t, "radius 0.02 s %.2f", double(s));
        v.push_back({"MP_calcPixelColorClouds", t, cloudsParams(0.02f, s), false});
    }
    for (float m : {0.2f, 1.0f, 2.0f}) {
        char t[64];
        std::snprintf(t, sizeof t, "matrix x %.1f", double(m));
        v.push_back({"MP_calcPixelColorSpaceConversion", t, cscParams(m), false});
    }
    return v;
}

}  // namespace

class PhotoOpenCLParityTest : public OpenCLCpuTest {};

TEST_F(PhotoOpenCLParityTest, EveryKernelMatchesItsCpuEntryOnAPhotograph) {
    const Rgb16Image photo = kftest::photoCrop();
    ASSERT_GT(photo.width, 0) << "no photograph";
    // A taller image for the striped cases: the crop stacked five times.
    Rgb16Image tall(photo.width, photo.height * 5);
    // px holds the rows one after another and both images have the same width, so copying whole
    // pixel blocks end to end stacks the crops vertically.
    for (int k = 0; k < 5; ++k)
        std::copy(photo.px.begin(), photo.px.end(), tall.px.begin() + ptrdiff_t(k) * ptrdiff_t(photo.px.size()));

    std::printf("%-34s %-30s %8s %9s\n", "kernel", "setting", "max diff", "changed");
    for (const PhotoParityCase& c : parityCases()) {
        SCOPED_TRACE(std::string(c.op) + " " + c.setting);
        Rgb16Image src = c.stripes ? tall : photo;
        const int w = src.width, h = src.height;
        Rgb16Image cpu(w, h), dev(w, h);
        // The mode is global state and not part of the params, so it is set before both runs;
        // otherwise the CPU reference and the device would not compute the same case.
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        ASSERT_EQ(runCPU(c.op, src, cpu, c.params), 0);
        // The low limit is there to make the striped cases split, which the log check below then
        // demands. It is set again for each case because the limit of the previous one would
        // otherwise stay in force.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, c.stripes ? 2.5e6 : kftest::openclCpuLimit());
        MP_Params pd = c.params;
        MP_UI_SetVerbose(1);
        // Capturing starts once verbose output is on and ends before the table line is printed, so
        // log holds the dispatcher's output and the table still reaches the console.
        testing::internal::CaptureStdout();
        const int r = mgr()->executeKernel(c.op, w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0);
        const std::string log = testing::internal::GetCapturedStdout();
        MP_UI_SetVerbose(0);
        EXPECT_EQ(r, 0);
        // The text looked for is, for example, MP_calcPixelDeNoiseLumHD/OCL_CPU/komplett. Without
        // this check a call that ended up on the CPU entry would be compared with itself and pass
        // with a difference of 0.
        const std::string ran = std::string(c.op) + "/OCL_CPU/" + (c.stripes ? "zerlegt" : "komplett");
        EXPECT_NE(log.find(ran), std::string::npos) << log;
        int worst = 0;
        size_t changed = 0;
        for (size_t i = 0; i < cpu.px.size(); ++i) {
            const int d = std::abs(int(dev.px[i]) - int(cpu.px[i]));
            worst = std::max(worst, d);
            changed += d > 0;
        }
        // Skips the 12 characters of MP_calcPixel, so an op needs that prefix to print properly.
        // The percentage counts channel samples, three per pixel, not pixels.
        std::printf("%-34s %-30s %8d %8.2f%%\n", c.op + 12, c.setting.c_str(), worst, 100.0 * double(changed) / double(cpu.px.size()));
        // EXPECT instead of ASSERT, so one kernel over the limit does not keep the remaining cases
        // from running and printing their row.
        EXPECT_LE(worst, 2);
    }
    MP_UI_SetPanoramaMode(0);
}
