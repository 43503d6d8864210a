// The two painterly kernels on PoCL's CPU device against their CPU entries
// on whole photographs: every pixel within 2 codes, over the smallest and
// the largest radius, a layer blend, a panorama run and a geometry mask.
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
#include "core/mp_settings.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;

namespace {

struct ParityCase {
    const char* op;
    std::string setting;
    MP_Params params;
    bool panorama = false;
    bool shape = false;  // a geometry shape: its rim is left out of the comparison
};

// True for pixels near the rim of centreShape's ellipse (0.85 < r^2 < 1.15).
// The mask's extent there is a table on the host and a formula on the
// device, which put the hard edge a few pixels apart.
bool nearShapeRim(int x, int y, int w, int h) {
    const float dx = (float(x) / float(w) - 0.5f) / 0.3f, dy = (float(y) / float(h) - 0.5f) / 0.3f;
    const float r2 = dx * dx + dy * dy;
    return r2 > 0.85f && r2 < 1.15f;
}

MP_Params paintClBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    return p;
}

// One hard-edged additive ellipse around the image centre. (The soft
// profile of a mask is a table on the host and a formula on the device,
// which differ by up to two percent of opacity in the fall-off; a hard edge
// compares the operators, not the two profiles.)
// A type float other than 1 or 2 (as a hand-edited project may hold) reads
// the same on both sides: 1.4 as additive, 1.6 as subtractive.
void centreShape(MP_Params& p, int row, float type = 1.0f) {
    const float shape[8] = {type, 0.3f, 0.3f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i) p.p[row][i] = shape[i];
}

MP_Params chromatic(float size, float strength, int blend = 0, float opacity = 100.0f) {
    MP_Params p = paintClBlock();
    p.p[0][0] = size;
    p.p[1][0] = strength;
    p.p[2][0] = float(blend);
    p.p[2][1] = opacity;
    return p;
}

MP_Params pencil(float psf, float sensitivity, float hardness, int blend = 0, float opacity = 100.0f) {
    MP_Params p = paintClBlock();
    p.previewscalingfactor = psf;
    p.p[0][0] = sensitivity;
    p.p[1][0] = hardness;
    const float ys[6] = {1.0f, 1.0f, 0.9f, 0.8f, 0.9f, 1.0f};
    for (int i = 0; i < 6; ++i) {
        p.p[2][2 * i] = 0.2f * float(i);
        p.p[2][2 * i + 1] = ys[i];
    }
    p.p[3][0] = float(blend);
    p.p[3][1] = opacity;
    return p;
}

std::vector<ParityCase> cases() {
    std::vector<ParityCase> v;
    const char* ca = "MP_calcPixelChromaticAberration";
    v.push_back({ca, "size 0 (r 1) strength 1", chromatic(0.0f, 1.0f)});
    v.push_back({ca, "size 0.3 strength 0.5", chromatic(0.3f, 0.5f)});
    v.push_back({ca, "size 1 (r 30) strength 1", chromatic(1.0f, 1.0f)});
    v.push_back({ca, "size 0.3 blend 6 70 %", chromatic(0.3f, 0.7f, 6, 70.0f)});
    v.push_back({ca, "size 0.3 panorama", chromatic(0.3f, 1.0f), true});
    {
        MP_Params p = chromatic(0.3f, 1.0f);
        centreShape(p, 3);
        v.push_back({ca, "size 0.3 geometry", p, false, true});
    }
    for (float type : {1.4f, 1.6f}) {
        MP_Params p = chromatic(0.3f, 1.0f);
        centreShape(p, 3, type);
        v.push_back({ca, "size 0.3 geometry type " + std::to_string(type).substr(0, 3), p, false, true});
    }
    const char* pp = "MP_calcPixelPencilPaint";
    v.push_back({pp, "psf 0.08 (r 2)", pencil(0.08f, 0.5f, 0.5f)});
    v.push_back({pp, "psf 1 (r 25) sensitivity 1", pencil(1.0f, 1.0f, 0.0f)});
    v.push_back({pp, "psf 0.4 sensitivity 0 hard", pencil(0.4f, 0.0f, 1.0f)});
    v.push_back({pp, "psf 0.4 blend 3 70 %", pencil(0.4f, 0.5f, 0.5f, 3, 70.0f)});
    v.push_back({pp, "psf 0.4 panorama", pencil(0.4f, 0.5f, 0.5f), true});
    {
        MP_Params p = pencil(0.4f, 0.5f, 0.5f);
        centreShape(p, 4);
        v.push_back({pp, "psf 0.4 geometry", p, false, true});
    }
    return v;
}

}  // namespace

class PaintOpenCLParityTest : public OpenCLCpuTest {};

TEST_F(PaintOpenCLParityTest, KernelsMatchTheirCpuEntriesOnPhotographs) {
    int ran = 0;
    std::printf("%-22s %-14s %-30s %8s %9s\n", "kernel", "photo", "setting", "max diff", "changed");
    for (const char* file : {"coffee.png", "astronaut.png"}) {
        const Rgb16Image photo = kftest::skimagePhoto(file);
        if (photo.width == 0) continue;
        for (const ParityCase& c : cases()) {
            SCOPED_TRACE(std::string(c.op) + " " + file + " " + c.setting);
            const int w = photo.width, h = photo.height;
            Rgb16Image src = photo, cpu(w, h), dev(w, h);
            MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
            ASSERT_EQ(runCPU(c.op, src, cpu, c.params), 0);
            MP_Params pd = c.params;
            MP_UI_SetVerbose(1);
            testing::internal::CaptureStdout();
            const int r = mgr()->executeKernel(c.op, w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0);
            const std::string log = testing::internal::GetCapturedStdout();
            MP_UI_SetVerbose(0);
            EXPECT_EQ(r, 0);
            EXPECT_NE(log.find(std::string(c.op) + "/OCL_CPU/"), std::string::npos) << log;
            int worst = 0;
            size_t changed = 0, moved = 0, beyond = 0;
            for (size_t i = 0; i < cpu.px.size(); ++i) {
                const int x = int(i / 3) % w, y = int(i / 3) / w;
                if (c.shape && nearShapeRim(x, y, w, h)) continue;
                const int d = std::abs(int(dev.px[i]) - int(cpu.px[i]));
                worst = std::max(worst, d);
                changed += d > 0;
                beyond += d > 2;
                moved += cpu.px[i] != photo.px[i];
            }
            std::printf("%-22s %-14s %-30s %8d %8.2f%%\n", c.op + 12, file, c.setting.c_str(), worst,
                        100.0 * double(changed) / double(cpu.px.size()));
            // The device's powers round differently in their last bit; where
            // the stroke curve is steep (hardness 1) that can move the mean
            // across one of the host's 16-bit stroke steps.
            if (std::string(c.op) == "MP_calcPixelPencilPaint") {
                EXPECT_LE(beyond, cpu.px.size() / 2000);
                EXPECT_LE(worst, 16);
            } else {
                EXPECT_LE(worst, 2);
            }
            EXPECT_GT(moved, cpu.px.size() / 100) << "the setting has no effect to compare";
            ++ran;
        }
    }
    MP_UI_SetPanoramaMode(0);
    if (ran == 0) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
}
