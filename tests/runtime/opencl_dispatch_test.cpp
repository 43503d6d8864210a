// The OpenCL routes of the kernel dispatcher on PoCL's CPU device (mode 2):
// stripes and whole-image passes against the CPU operators, device-resident
// chains whose steps fall back, are skipped or fail, and the fallback after
// any OpenCL error.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/opencl_support.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "runtime/classification.h"
#include "runtime/operator_table.h"

using kftest::OpenCLCpuTest;
using kftest::Rgb16Image;
using kftest::hdLumParams;
using kftest::maxDiff;

namespace {

bool hasCpuEntry(const char* name) {
    const int row = MP_FindOperator(name);
    return row >= 0 && MP_OperatorNames[row].entry != nullptr;
}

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

cl_int CL_API_CALL failingSetKernelArg(cl_kernel, cl_uint, size_t, const void*) { return CL_INVALID_ARG_VALUE; }

// One step of a chain: operator, block, flags.
struct Step {
    const char* name;
    MP_Params params;
};

}  // namespace

class OpenCLDispatchTest : public OpenCLCpuTest {
protected:
    void SetUp() override {
        OpenCLCpuTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(hasCpuEntry("MP_calcPixelDeNoiseLumHD")) << "the HD luminance denoise has no CPU registration";
    }
};

TEST_F(OpenCLDispatchTest, LumHDInStripesMatchesCPUAndLogsTheStripePass) {
    const int w = 160, h = 1200;
    Rgb16Image src = noisy(w, h, 11), dev(w, h), cpu(w, h);
    const MP_Params p = hdLumParams(0.8f, 1.0f);
    ASSERT_EQ(runCPU("MP_calcPixelDeNoiseLumHD", src, cpu, p), 0);

    // A limit that takes stripes but not the whole image.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1.5e6);
    MP_Params pd = p;
    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    const int r = mgr()->executeKernel("MP_calcPixelDeNoiseLumHD", w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetVerbose(0);
    EXPECT_EQ(r, 0);
    EXPECT_NE(log.find("MP_calcPixelDeNoiseLumHD/OCL_CPU/zerlegt("), std::string::npos) << log;
    EXPECT_LE(maxDiff(dev, cpu), 2);
}

TEST_F(OpenCLDispatchTest, PackWithoutRowFallsBackToCPU) {
    ASSERT_TRUE(hasCpuEntry("MP_calcPixelDeNoiseMedian")) << "the median denoise has no CPU registration";
    const int w = 20000, h = 3;
    Rgb16Image src = noisy(w, h, 9), dev(w, h), cpu(w, h);
    const MP_Params p = medianParams(0.7f, false);
    ASSERT_EQ(runCPU("MP_calcPixelDeNoiseMedian", src, cpu, p), 0);
    MP_UI_SetMaxPixelPerKernelPack(64);  // at most 256 * 64 pixels per pack: no row of 20000 fits
    MP_Params pd = p;
    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mgr()->executeKernel("MP_calcPixelDeNoiseMedian", w, h, src.data(), dev.data(), 6, 6, &pd, -1, 0, 0), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    MP_UI_SetVerbose(0);
    EXPECT_NE(log.find("MP_calcPixelDeNoiseMedian/CPU/komplett"), std::string::npos) << log;
    EXPECT_EQ(dev.px, cpu.px);
    EXPECT_EQ(mgr()->m_bufferSlots[0], nullptr);
    EXPECT_EQ(mgr()->m_bufferSlots[1], nullptr);
}

// Runs the steps as a device chain (upload on the first, download on the last)
// in place on img.
static void runChain(OpenCLManager* m, std::vector<Step> steps, Rgb16Image& img,
                     const std::vector<int>& forcedModes = {}) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const int saved = MP_UI_GetCalcForceMode();
        if (i < forcedModes.size() && forcedModes[i] >= 0) MP_UI_SetCalcForceMode(forcedModes[i]);
        m->executeKernel(steps[i].name, img.width, img.height, img.data(), img.data(), 6, 6, &steps[i].params, -1, 0,
                         0, i == 0, i + 1 == steps.size());
        MP_UI_SetCalcForceMode(saved);
    }
}

static void runCPUChain(OpenCLManager* m, std::vector<Step> steps, Rgb16Image& img) {
    const int saved = MP_UI_GetCalcForceMode();
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    for (Step& s : steps)
        m->executeKernel(s.name, img.width, img.height, img.data(), img.data(), 6, 6, &s.params, -1, 0, 0);
    MP_UI_SetCalcForceMode(saved);
}

TEST_F(OpenCLDispatchTest, ChainsKeepTheImageWhateverTheMiddleStepDoes) {
    const int w = 96, h = 80;
    const Rgb16Image start = noisy(w, h, 21);
    const Step a{"MP_calcPixelDeNoiseLumHD", hdLumParams(0.9f, 0.6f)};
    const Step b{"MP_calcPixelDeNoiseLumHD", hdLumParams(0.4f, 0.2f)};
    const Step neutral{"MP_calcPixelDeNoiseLumHD", hdLumParams(0.0f, 0.2f)};
    MP_Params noEffect = neutral.params;
    const bool neutralSkips = MP_HasKernelEffect(neutral.name, &noEffect) == 0;

    Rgb16Image cpu2 = start;
    runCPUChain(mgr(), {a, b}, cpu2);
    Rgb16Image cpu3 = start;
    runCPUChain(mgr(), {a, b, a}, cpu3);

    {  // two chained whole-image runs equal two CPU runs; both slots empty after
        Rgb16Image dev = start;
        runChain(mgr(), {a, b}, dev);
        EXPECT_LE(maxDiff(dev, cpu2), 3);
        EXPECT_EQ(mgr()->m_bufferSlots[0], nullptr);
        EXPECT_EQ(mgr()->m_bufferSlots[1], nullptr);
    }
    {  // middle step forced to the CPU
        Rgb16Image dev = start;
        runChain(mgr(), {a, b, a}, dev, {-1, MP_CALCMODE_CPU, -1});
        EXPECT_LE(maxDiff(dev, cpu3), 3);
    }
    {  // middle step in stripes (a limit too small for the whole image)
        Rgb16Image dev = start;
        std::vector<Step> steps{a, b, a};
        for (size_t i = 0; i < steps.size(); ++i) {
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, i == 1 ? 1.0 : kftest::openclCpuLimit());
            // height < R + 500 always takes the whole-image pass; the tiny
            // limit sends this step to the CPU instead, which must also work
            mgr()->executeKernel(steps[i].name, w, h, dev.data(), dev.data(), 6, 6, &steps[i].params, -1, 0, 0, i == 0,
                                 i == 2);
        }
        EXPECT_LE(maxDiff(dev, cpu3), 3);
    }
    if (neutralSkips) {  // neutral middle step and neutral last step
        Rgb16Image dev = start;
        runChain(mgr(), {a, neutral, b}, dev);
        EXPECT_LE(maxDiff(dev, cpu2), 3);
        Rgb16Image dev2 = start;
        Rgb16Image cpu1 = start;
        runCPUChain(mgr(), {a}, cpu1);
        runChain(mgr(), {a, neutral}, dev2);
        EXPECT_LE(maxDiff(dev2, cpu1), 2);
        EXPECT_EQ(mgr()->m_bufferSlots[0], nullptr);
    }
    {  // a chain on an image of another size after an unfinished chain
        Rgb16Image dev = start;
        runChain(mgr(), {a}, dev, {});  // upload and download in one run
        Rgb16Image other = noisy(50, 40, 3), otherCpu = other;
        Step s = b;
        mgr()->executeKernel(a.name, w, h, dev.data(), dev.data(), 6, 6, &s.params, -1, 0, 0, true, false);
        runCPUChain(mgr(), {b}, otherCpu);
        Step t = b;
        mgr()->executeKernel(b.name, 50, 40, other.data(), other.data(), 6, 6, &t.params, -1, 0, 0, false, true);
        EXPECT_LE(maxDiff(other, otherCpu), 2);
    }
}


TEST_F(OpenCLDispatchTest, InjectedOpenCLFailureFallsBackWithTheCPUResult) {
    const int w = 90, h = 70;
    const Rgb16Image start = noisy(w, h, 33);
    const Step a{"MP_calcPixelDeNoiseLumHD", hdLumParams(0.9f, 0.6f)};
    const Step b{"MP_calcPixelDeNoiseLumHD", hdLumParams(0.4f, 0.2f)};
    OpenCLManager* m = mgr();
    const auto realSetArg = m->m_clSetKernelArg;

    {  // a single run
        Rgb16Image cpu(w, h), dev(w, h);
        Rgb16Image src = start;
        runCPU(a.name, src, cpu, a.params);
        m->m_clSetKernelArg = failingSetKernelArg;
        MP_Params p = a.params;
        testing::internal::CaptureStdout();
        EXPECT_EQ(m->executeKernel(a.name, w, h, src.data(), dev.data(), 6, 6, &p, -1, 0, 0), 0);
        const std::string log = testing::internal::GetCapturedStdout();
        m->m_clSetKernelArg = realSetArg;
        EXPECT_NE(log.find("ERROR checkErr: clSetKernelArg"), std::string::npos) << log;
        EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_CPU);
        EXPECT_EQ(dev.px, cpu.px);
    }
    {  // the second step of a device chain fails: the first step's image is kept
        Rgb16Image cpu = start;
        runCPUChain(m, {a, b, a}, cpu);
        Rgb16Image dev = start;
        std::vector<Step> steps{a, b, a};
        for (size_t i = 0; i < steps.size(); ++i) {
            if (i == 1) m->m_clSetKernelArg = failingSetKernelArg;
            testing::internal::CaptureStdout();
            m->executeKernel(steps[i].name, w, h, dev.data(), dev.data(), 6, 6, &steps[i].params, -1, 0, 0, i == 0,
                             i == 2);
            testing::internal::GetCapturedStdout();
            m->m_clSetKernelArg = realSetArg;
        }
        EXPECT_LE(maxDiff(dev, cpu), 3);
        EXPECT_EQ(m->m_bufferSlots[0], nullptr);
        EXPECT_EQ(m->m_bufferSlots[1], nullptr);
    }
}

// Device-only checks that need no CPU operator: stripes equal the whole-image
// pass, and a device-resident chain equals the same runs done one by one.
TEST_F(OpenCLCpuTest, StripesAndChainsAgreeOnTheDevice) {
    const int w = 77, h = 1300;
    const Rgb16Image start = noisy(w, h, 41);
    for (const char* name : {"MP_calcPixelDeNoiseMedian", "MP_calcPixelDeNoiseLumHD"}) {
        const MP_Params p = std::string(name).find("Median") != std::string::npos ? medianParams(0.8f, false)
                                                                                  : hdLumParams(0.7f, 0.9f);
        Rgb16Image src = start, whole(w, h), striped(w, h);
        MP_Params p1 = p, p2 = p;
        EXPECT_EQ(mgr()->executeKernel(name, w, h, src.data(), whole.data(), 6, 6, &p1, -1, 0, 0), 0);
        EXPECT_EQ(MP_UI_GetCalcMode(), MP_CALCMODE_OPENCL_CPU) << name;
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 1.2e6);
        MP_UI_SetVerbose(1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(mgr()->executeKernel(name, w, h, src.data(), striped.data(), 6, 6, &p2, -1, 0, 0), 0);
        const std::string log = testing::internal::GetCapturedStdout();
        MP_UI_SetVerbose(0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, kftest::openclCpuLimit());
        EXPECT_NE(log.find("/OCL_CPU/zerlegt("), std::string::npos) << log;
        EXPECT_EQ(whole.px, striped.px) << name;
    }

    // Chain of three in place versus three separate device runs.
    const int cw = 120, ch = 90;
    const Rgb16Image small = noisy(cw, ch, 42);
    Step steps[3] = {{"MP_calcPixelDeNoiseLumHD", hdLumParams(0.9f, 0.6f)},
                     {"MP_calcPixelDeNoiseMedian", medianParams(0.6f, false)},
                     {"MP_calcPixelDeNoiseLumHD", hdLumParams(0.4f, 0.2f)}};
    Rgb16Image single = small, chained = small;
    for (Step s : steps)
        mgr()->executeKernel(s.name, cw, ch, single.data(), single.data(), 6, 6, &s.params, -1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        Step s = steps[i];
        mgr()->executeKernel(s.name, cw, ch, chained.data(), chained.data(), 6, 6, &s.params, -1, 0, 0, i == 0, i == 2);
        if (i < 2) { EXPECT_EQ(chained.px, small.px) << "the host image is untouched inside the chain"; }
    }
    EXPECT_EQ(chained.px, single.px);
    EXPECT_EQ(mgr()->m_bufferSlots[0], nullptr);
    EXPECT_EQ(mgr()->m_bufferSlots[1], nullptr);

    // The middle step fails: the device image of step one comes back to the
    // host for the fallback and the chain goes on.
    const auto realSetArg = mgr()->m_clSetKernelArg;
    Rgb16Image failed = small;
    int modeOfMiddle = 0;
    for (int i = 0; i < 3; ++i) {
        Step s = steps[i];
        if (i == 1) mgr()->m_clSetKernelArg = failingSetKernelArg;
        testing::internal::CaptureStdout();
        mgr()->executeKernel(s.name, cw, ch, failed.data(), failed.data(), 6, 6, &s.params, -1, 0, 0, i == 0, i == 2);
        testing::internal::GetCapturedStdout();
        if (i == 1) modeOfMiddle = MP_UI_GetCalcMode();
        mgr()->m_clSetKernelArg = realSetArg;
    }
    EXPECT_EQ(modeOfMiddle, MP_CALCMODE_CPU);
    if (hasCpuEntry("MP_calcPixelDeNoiseMedian")) {
        EXPECT_LE(maxDiff(failed, single), 2);
    } else {
        // Without the CPU median the fallback leaves the image as step one made it.
        Rgb16Image first = small;
        Step s = steps[0], t = steps[2];
        mgr()->executeKernel(s.name, cw, ch, first.data(), first.data(), 6, 6, &s.params, -1, 0, 0);
        mgr()->executeKernel(t.name, cw, ch, first.data(), first.data(), 6, 6, &t.params, -1, 0, 0);
        EXPECT_EQ(failed.px, first.px);
    }
}
