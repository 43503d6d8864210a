// The local tone-mapping operators on their shared frame: the members'
// mappings at mid grey, the frame's row schedule, the invariants of the
// finishing chain (gradation, geometry, layer rows, rows that must not
// matter), in-place runs, panorama wrapping, the worker choice, bounded
// radii and allocation failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_core.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/classification.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"
#include "core/optables.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using namespace kf::operators::tonemap;

namespace {

using MapFn = MP_Float3 (*)(const Pixel&, const Stats&, float);

struct Member {
    const char* name;
    MP_OperatorEntry entry;
    MapFn map;
    float (*strength)(float);
};

float plus(float p) { return p + 0.001f; }
float diffStrength(float p) { return p * 0.99f + 0.01f; }

const Member kMembers[] = {
    {"MP_calcPixelTMfattal", MP_calcPixelTMfattal, mapFattal, plus},
    {"MP_calcPixelTMmeandiff", MP_calcPixelTMmeandiff, mapMeanDiff, diffStrength},
    {"MP_calcPixelTMmeanlog", MP_calcPixelTMmeanlog, mapMeanLog, plus},
    {"MP_calcPixelTMmeanlin", MP_calcPixelTMmeanlin, mapMeanLin, plus},
    {"MP_calcPixelTMmeanexp", MP_calcPixelTMmeanexp, mapMeanExp, plus},
    {"MP_calcPixelTMintense", MP_calcPixelTMintense, mapIntense, plus},
    {"MP_calcPixelTMgradlum", MP_calcPixelTMgradlum, mapGradLum, plus},
    {"MP_calcPixelTMconstgradlum", MP_calcPixelTMconstgradlum, mapConstGradLum, plus},
    {"MP_calcPixelTMsigmoid", MP_calcPixelTMsigmoid, mapSigmoid, plus},
    {"MP_calcPixelTMlummeangrad", MP_calcPixelTMlummeangrad, mapLumMeanGrad, plus},
};

MP_Params tonemapBlock(float radius = 0.02f, float strength = 0.65f, float licomp = 0.0f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    p.p[2][0] = licomp;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.0f;
    kftest::flatGradation(p, 5, 1.0f);
    p.p[6][0] = 0.0f;
    p.p[6][1] = 100.0f;
    p.tmedgeprotectexp = 0.3f;
    p.tmedgeprotectmul = 0.0f;
    return p;
}

// Fills the run-time fields the kernel dispatcher fills before a CPU run.
void prepare(const char* name, MP_Params& p) {
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier =
        MP_GetLoopstepFactor(name) * MP_UI_GetLoopstepMultiplier() * MP_LOOPSTEP_CONSTANT;
    OpenCLManager::buildKernelWidthTable(
        std::max(1, int(float(MP_GetKernelRadius(name, &p)) * p.unit_kernel_multiplier)), &p);
}

int run(const Member& m, const Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
    prepare(m.name, p);
    return m.entry(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), dst.data(), 6, 6,
                   &p);
}

// Smooth scene with a bright window, dark corner and texture; high dynamic
// range squeezed into 16 bits.
Rgb16Image tonemapScene(int w, int h, int seed = 5) {
    Rgb16Image img(w, h);
    std::mt19937 rng{uint32_t(seed)};
    std::normal_distribution<float> n(0.0f, 0.01f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0.15f + 0.1f * std::sin(float(x) * 0.3f) * std::cos(float(y) * 0.2f);
            if (x > w / 2 && y < h / 2) v = 0.9f;
            if (x < w / 4 && y > h / 2) v = 0.03f;
            const float tint[3] = {1.0f, 0.95f, 0.85f};
            for (int c = 0; c < 3; ++c)
                img.at(x, y, c) = uint16_t(std::clamp((v * tint[c] + n(rng)) * 65535.0f, 0.0f, 65535.0f));
        }
    return img;
}

void tonemapAddShape(MP_Params& p, int g) {
    float* s = p.p[g];
    s[0] = 1;
    s[1] = 0.3f;
    s[2] = 0.6f;
    s[3] = 0.5f;
    s[4] = 0.5f;
    s[5] = 1;
    s[6] = 0.25f;
    s[7] = 0.5f;
}

}  // namespace

using TonemapTest = CoreTest;

// Gains at a uniform mid grey before the finishing steps, and the whole
// chain on a uniform mid-grey image.
TEST_F(TonemapTest, MidGreyGains) {
    struct Case {
        MapFn map;
        float strength;
        float expected;
    };
    const Case cases[] = {
        {mapFattal, 0.651f, 1.1855f},      {mapMeanExp, 0.651f, 1.7026f},
        {mapIntense, 0.651f, 1.0812f},     {mapGradLum, 0.651f, 1.3033f},
        {mapConstGradLum, 0.651f, 1.3064f}, {mapLumMeanGrad, 0.651f, 1.6255f},
        {mapSigmoid, 0.651f, 0.8772f},
        // At full strength the mean-diff colour is the mean times f.
        {mapMeanDiff, 1.0f, 1.6784f},
    };
    Pixel px;
    px.c0b = {0.5f, 0.5f, 0.5f};
    px.lum0 = 0.5f;
    px.L0 = 32767;
    Stats st;
    st.lumsum = 0.5f;
    st.meanIndex = 32767;
    st.colora = px.c0b;
    for (const Case& c : cases) {
        const MP_Float3 r = c.map(px, st, c.strength);
        EXPECT_NEAR(r.x / 0.5f, c.expected, 2e-4f);
        EXPECT_FLOAT_EQ(r.x, r.y);
        EXPECT_FLOAT_EQ(r.y, r.z);
    }
}

TEST_F(TonemapTest, UniformMidGreyRunsTheWholeChain) {
    const uint16_t g = 32768;
    const Rgb16Image src = kftest::uniformImage(40, 30, g, g, g);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        Rgb16Image out(40, 30);
        ASSERT_EQ(run(m, src, out, tonemapBlock(0.02f, 0.65f, 0.0f)), 0);
        // Expected: the mapping, then brightness damping (dark compression is
        // zero at mid grey, the gradation is flat 1).
        Pixel px;
        px.lum0 = float(g) / 65535.0f;
        px.L0 = g;
        px.c0b = {px.lum0, px.lum0, px.lum0};
        Stats st;
        st.lumsum = px.lum0;
        st.meanIndex = g;
        st.colora = px.c0b;
        const MP_Float3 ce = m.map(px, st, m.strength(0.65f));
        const float Y = std::clamp((ce.x + ce.y + ce.z) / 3.0f, 0.0f, 1.0f);
        const float q = 1.0f - 0.7f * Y;
        const float t = (0.5f - px.lum0) * 2.0f;
        const float D = std::pow(t, 6.0f);
        const float expect = px.lum0 + q * (1.0f - D) * (ce.x - px.lum0);
        for (int i = 0; i < 40 * 30 * 3; ++i)
            ASSERT_NEAR(float(out.px[size_t(i)]), std::clamp(expect, 0.0f, 1.0f) * 65535.0f, 3.0f) << i;
    }
}

TEST_F(TonemapTest, DispatcherRunsAFullSizeImage) {
    const Rgb16Image src = tonemapScene(2000, 1500);
    Rgb16Image out(2000, 1500);
    MP_Params p = tonemapBlock(0.05f);
    prepare("MP_calcPixelTMfattal", p);
    EXPECT_EQ(MP_calcPixelOnCPU("MP_calcPixelTMfattal", 2000, 1500, const_cast<uint16_t*>(src.data()), out.data(), 6,
                                6, &p, -1, 0.0f, 1.0f),
              0);
    EXPECT_GT(maxDiff(out, src), 1000);
}

// Every row is written, and the result does not depend on how the rows are
// cut into jobs and bands.
TEST_F(TonemapTest, EveryRowIsWrittenForAnyHeightAndThreadCount) {
    const int w = 12;
    for (const int h : {1, 63, 64, 1001, 1500}) {
        const Rgb16Image src = tonemapScene(w, h, h);
        Rgb16Image reference(w, h);
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << "h=" << h << " threads=" << threads);
            MP_UI_ApplyStartValues(threads);
            MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
            Rgb16Image out(w, h);
            std::fill(out.px.begin(), out.px.end(), uint16_t(0xDEAD));
            ASSERT_EQ(run(kMembers[0], src, out, tonemapBlock(0.01f)), 0);
            if (threads == 1) {
                reference = out;
                // A sentinel left in place means a row was skipped (no output
                // of this image can reach 0xDEAD in all three channels).
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_FALSE(out.at(x, y, 0) == 0xDEAD && out.at(x, y, 1) == 0xDEAD &&
                                     out.at(x, y, 2) == 0xDEAD)
                            << "row " << y;
            } else {
                ASSERT_EQ(out.px, reference.px);
            }
        }
    }
}

TEST_F(TonemapTest, RowsThreeAndFourDoNotMatter) {
    const Rgb16Image src = tonemapScene(48, 40);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        Rgb16Image a(48, 40), b(48, 40);
        MP_Params p = tonemapBlock(0.02f);
        ASSERT_EQ(run(m, src, a, p), 0);
        p.p[3][0] = 0.97f;
        p.p[4][0] = 0.61f;
        ASSERT_EQ(run(m, src, b, p), 0);
        EXPECT_EQ(a.px, b.px);
    }
}

TEST_F(TonemapTest, FlatZeroGradationGivesTheSource) {
    const Rgb16Image src = tonemapScene(48, 40);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        Rgb16Image out(48, 40);
        MP_Params p = tonemapBlock(0.02f, 0.9f, 0.3f);
        kftest::flatGradation(p, 5, 0.0f);
        ASSERT_EQ(run(m, src, out, p), 0);
        EXPECT_LE(maxDiff(out, src), 1);
    }
}

TEST_F(TonemapTest, GeometryOfOpacityZeroPassesTheSource) {
    const Rgb16Image src = tonemapScene(48, 40);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        Rgb16Image out(48, 40);
        MP_Params p = tonemapBlock(0.02f, 0.9f, 0.3f);
        tonemapAddShape(p, 7);
        p.p[7][5] = 0.0f;
        ASSERT_EQ(run(m, src, out, p), 0);
        EXPECT_EQ(lastVariant(), Variant::Blend);
        EXPECT_LE(maxDiff(out, src), 1);
    }
}

TEST_F(TonemapTest, InPlaceEqualsSeparateBuffers) {
    const Rgb16Image src = tonemapScene(48, 40);
    for (const Member& m : kMembers) {
        for (const bool blend : {false, true}) {
            SCOPED_TRACE(testing::Message() << m.name << " blend=" << blend);
            MP_Params p = tonemapBlock(0.04f, 0.8f, 0.3f);
            if (blend) {
                p.p[6][0] = 3;
                p.p[6][1] = 70;
                tonemapAddShape(p, 7);
            }
            Rgb16Image out(48, 40), inPlace = src;
            ASSERT_EQ(run(m, src, out, p), 0);
            ASSERT_EQ(run(m, inPlace, inPlace, p), 0);
            EXPECT_EQ(out.px, inPlace.px);
            EXPECT_GT(maxDiff(out, src), 100);
        }
    }
}

// Blend worker whenever a layer or geometry step is due; otherwise the 3x3
// worker for k = 1 and the window worker above.
TEST_F(TonemapTest, WorkerChoiceFollowsRadiusAndLayerRows) {
    const Rgb16Image src = tonemapScene(32, 24);
    struct Case {
        float radius;
        float type, opacity;
        bool shape;
        Variant expected;
    };
    const Case cases[] = {
        {0.0f, 0, 100, false, Variant::Grid3x3},  {0.002f, 0, 100, false, Variant::Grid3x3},
        {0.02f, 0, 100, false, Variant::Window},  {0.02f, 2, 100, false, Variant::Blend},
        {0.02f, 0, 99, false, Variant::Blend},    {0.0f, 0, 100, true, Variant::Blend},
    };
    for (const Case& c : cases) {
        MP_Params p = tonemapBlock(c.radius);
        p.p[6][0] = c.type;
        p.p[6][1] = c.opacity;
        if (c.shape) tonemapAddShape(p, 7);
        Rgb16Image out(32, 24);
        ASSERT_EQ(run(kMembers[0], src, out, p), 0);
        EXPECT_EQ(lastVariant(), c.expected) << c.radius << " " << c.type << " " << c.opacity;
    }
}

TEST_F(TonemapTest, PanoramaWrapsTheWindowAcrossTheSeam) {
    const int w = 64, h = 8;
    Rgb16Image src = kftest::uniformImage(w, h, 6000, 6000, 6000);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) src.at(0, y, c) = 60000;
    for (const float radius : {0.0f, 0.01f}) {  // 3x3 worker and window worker
        SCOPED_TRACE(radius);
        Rgb16Image flat(w, h), pano(w, h);
        MP_UI_SetPanoramaMode(0);
        ASSERT_EQ(run(kMembers[0], src, flat, tonemapBlock(radius)), 0);
        MP_UI_SetPanoramaMode(1);
        ASSERT_EQ(run(kMembers[0], src, pano, tonemapBlock(radius)), 0);
        MP_UI_SetPanoramaMode(0);
        // The last column sees the bright first column only across the seam.
        EXPECT_NE(flat.at(w - 1, h / 2, 1), pano.at(w - 1, h / 2, 1));
        EXPECT_EQ(flat.at(w / 2, h / 2, 1), pano.at(w / 2, h / 2, 1));
    }
}

// A radius row far beyond its slider range and a large unit multiplier stay
// within the 500-entry weight and width tables.
TEST_F(TonemapTest, OversizedRadiusIsBounded) {
    const Rgb16Image src = tonemapScene(64, 48);
    MP_UI_SetUnitKernelMultiplier(10.0f);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        MP_Params p = tonemapBlock(50.0f);
        int ls = 0;
        prepare(m.name, p);
        EXPECT_LE(windowRadius(p, &ls), 500);
        EXPECT_LE(int(p.lx_max), 501);
        Rgb16Image out(64, 48);
        ASSERT_EQ(run(m, src, out, tonemapBlock(50.0f)), 0);
        EXPECT_GT(maxDiff(out, src), 100);
    }
    MP_UI_SetUnitKernelMultiplier(1.0f);
}

// Loop step 3 with k = 1 in the blend worker: the top and bottom rows visit
// no sample at all; they stand for the centre alone, which on a uniform
// image gives exactly the interior's result.
TEST_F(TonemapTest, WindowWithoutSamplesUsesTheCentre) {
    const Rgb16Image src = kftest::uniformImage(9, 4, 20000, 21000, 22000);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        MP_Params p = tonemapBlock(0.001f);
        p.loopstep = 3;
        p.p[6][1] = 60.0f;  // opacity below 1: blend worker
        Rgb16Image out(9, 4);
        ASSERT_EQ(run(m, src, out, p), 0);
        ASSERT_EQ(lastVariant(), Variant::Blend);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x)
                for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y, c), out.at(4, 1, c), 1) << x << "," << y;
        EXPECT_NE(out.at(4, 1, 0), src.at(4, 1, 0));
    }
}

// A local mean of 0 takes the floor of the log table: a finite gain.
TEST_F(TonemapTest, MeanLogWithAZeroMeanStaysFinite) {
    const Rgb16Image src = tonemapScene(16, 12);
    Rgb16Image out(16, 12);
    ASSERT_EQ(run(kMembers[2], src, out, tonemapBlock(0.02f)), 0);
    Pixel px;
    px.c0b = {0.2f, 0.2f, 0.2f};
    px.lum0 = 0.2f;
    Stats st;
    st.meanIndex = 0;
    const MP_Float3 r = mapMeanLog(px, st, 0.651f);
    EXPECT_TRUE(std::isfinite(r.x));
    EXPECT_GT(r.x, 0.2f);
    Rgb16Image black = kftest::uniformImage(16, 12, 0, 0, 0), outBlack(16, 12);
    ASSERT_EQ(run(kMembers[2], black, outBlack, tonemapBlock(0.02f)), 0);
    EXPECT_EQ(maxDiff(outBlack, black), 0);
}

// Black pixels stay black among bright ones (the mapping scales a black
// colour, whatever the member computed for the surround).
TEST_F(TonemapTest, BlackPixelsStayBlack) {
    Rgb16Image src = tonemapScene(24, 20);
    for (int y = 4; y < 20; y += 5)
        for (int x = 3; x < 24; x += 7)
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = 0;
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        Rgb16Image out(24, 20);
        ASSERT_EQ(run(m, src, out, tonemapBlock(0.02f, 0.9f)), 0);
        for (int y = 4; y < 20; y += 5)
            for (int x = 3; x < 24; x += 7)
                for (int c = 0; c < 3; ++c) ASSERT_EQ(out.at(x, y, c), 0) << x << "," << y;
    }
}

namespace {
int g_allowed = 0;
void* tonemapFailingAllocator(size_t bytes, bool scratch) {
    if (g_allowed-- > 0) return scratch ? MP_UI_GetBuffer(bytes) : std::malloc(bytes);
    return nullptr;
}
}  // namespace

TEST_F(TonemapTest, AllocationFailureLeavesTheDestinationUntouched) {
    const Rgb16Image src = tonemapScene(32, 24);
    for (const Member& m : kMembers) {
        for (int allowed = 0; allowed < 3; ++allowed) {
            SCOPED_TRACE(testing::Message() << m.name << " allowed=" << allowed);
            Rgb16Image out(32, 24);
            std::fill(out.px.begin(), out.px.end(), uint16_t(0x1234));
            g_allowed = allowed;
            setFrameAllocator(&tonemapFailingAllocator);
            const int st = run(m, src, out, tonemapBlock(0.02f));
            setFrameAllocator(nullptr);
            if (st == 0) {
                EXPECT_GT(maxDiff(out, src), 0);  // enough blocks for this member
                continue;
            }
            EXPECT_EQ(st, MP_OUTOFMEMORY);
            EXPECT_TRUE(std::all_of(out.px.begin(), out.px.end(), [](uint16_t v) { return v == 0x1234; }));
        }
    }
}

// The radius of the frame: slider value times 500, preview scale and unit
// multiplier, bounded to 500, on the loop-step lattice, at least 1.
TEST_F(TonemapTest, WindowRadiusRule) {
    struct Case {
        float p00, psf, ukm, mult;
        int loopstep;
        int k, ls;
    };
    const Case cases[] = {
        {0.5f, 1.0f, 1.0f, 1000.0f, 1, 250, 1},  {0.5f, 1.0f, 1.0f, 15.75f, 1, 238, 17},
        {0.001f, 1.0f, 1.0f, 15.75f, 3, 1, 3},   {2.0f, 1.0f, 1.0f, 1000.0f, 1, 500, 1},
        {50.0f, 1.0f, 10.0f, 1000.0f, 1, 500, 1}, {-1.0f, 1.0f, 1.0f, 15.0f, 1, 1, 1},
    };
    for (const Case& c : cases) {
        MP_Params p = tonemapBlock(c.p00);
        p.previewscalingfactor = c.psf;
        p.unit_kernel_multiplier = c.ukm;
        p.cpu_loopstep_mulitplier = c.mult;
        p.loopstep = c.loopstep;
        int ls = 0;
        EXPECT_EQ(windowRadius(p, &ls), c.k) << c.p00;
        EXPECT_EQ(ls, c.ls) << c.p00;
    }
}

// With the pre-pass flags set the plane weighs each pixel by its own base
// proportions (15-bit), otherwise by the block's luminance weights.
TEST_F(TonemapTest, LuminancePlaneFollowsThePrePassWeights) {
    const Rgb16Image src = kftest::uniformImage(4, 3, 40000, 20000, 10000);
    std::vector<uint16_t> base(4 * 3 * 3);
    for (size_t i = 0; i < base.size(); i += 3) {
        base[i] = 32767;  // all weight on red
        base[i + 1] = 0;
        base[i + 2] = 0;
    }
    std::vector<uint16_t> plane(12);
    MP_Params p = tonemapBlock();
    MP_UI_SetPrePassFlags(0);
    MP_MT_RunLuminancePlane(4, 3, src.data(), plane.data(), &p, base.data());
    const int32_t wr = int32_t(p.lumr * 16384.0f), wg = int32_t(p.lumg * 16384.0f), wb = int32_t(p.lumb * 16384.0f);
    EXPECT_EQ(plane[5], uint16_t((wr * 40000 + wg * 20000 + wb * 10000) >> 14));
    MP_UI_SetPrePassFlags(1);
    MP_MT_RunLuminancePlane(4, 3, src.data(), plane.data(), &p, base.data());
    MP_UI_SetPrePassFlags(0);
    EXPECT_EQ(plane[5], uint16_t((32767 * 40000) >> 15));
}
