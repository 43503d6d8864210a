// Neighbourhood-walk operators: banding, colour, flatten and recover denoise,
// colour and sky smoothing, image bloom and neon light, and the combined
// pre-pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_core.h"
#include "operators/denoise/bloom_neon.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/classification.h"
#include "runtime/combined_prepass.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_table.h"
#include "core/optables.h"

using kftest::Rgb16Image;
using kftest::flatGradation;
using kftest::maxDiff;
using kftest::uniformImage;

namespace {

// A block with the operator's settings and full opacity on layer row L.
MP_Params makeParams(float radius, float strength, int layerRow, int splineRow) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = radius;
    p.p[1][0] = strength;
    if (splineRow >= 0) flatGradation(p, splineRow, 1.0f);
    p.p[layerRow][0] = 0.0f;
    p.p[layerRow][1] = 100.0f;
    return p;
}

// Fills the run-time fields the kernel dispatcher would fill, then calls the
// entry directly (so that neutral settings are not skipped).
int runDirect(const char* name, MP_OperatorEntry entry, const Rgb16Image& src, Rgb16Image& dst, MP_Params& p) {
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    p.cpu_loopstep_mulitplier = p.gpu_loopstep_mulitplier = MP_UI_GetLoopstepMultiplier() * MP_LOOPSTEP_CONSTANT;
    OpenCLManager::buildKernelWidthTable(
        std::max(1, int(float(MP_GetKernelRadius(name, &p)) * p.unit_kernel_multiplier)), &p);
    dst = src;
    return entry(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), dst.data(), 6, 6,
                 &p);
}

// Standard deviation of channel c over the rectangle.
double channelStd(const Rgb16Image& img, int c, int x0, int x1, int y0, int y1) {
    double s = 0, s2 = 0, n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double v = img.at(x, y, c);
            s += v;
            s2 += v * v;
            n += 1;
        }
    const double m = s / n;
    return std::sqrt(std::max(0.0, s2 / n - m * m));
}

class NeighbourhoodTest : public CoreTest {};

}  // namespace

// ---------------------------------------------------------------------------
// The walk itself

TEST_F(NeighbourhoodTest, WalkFollowsTheLatticeAndTheEdgeRules) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    MP_calcKernelWidthTable(4, &p);
    auto visited = [&](int w, int h, int k, int s, bool pano, int x, int y) {
        MP_Walk walk;
        MP_WalkInit(&walk, w, h, MP_WalkRadius{k, k, s}, &p, pano);
        const std::vector<int> cols = MP_WalkColumnTable(walk);
        std::set<std::pair<int, int>> seen;  // (column, row) of the neighbour
        MP_WalkNeighbourhood(walk, cols.data(), x, y, [&](int kx, int ky, size_t n) {
            EXPECT_LT(n, size_t(w) * size_t(h));
            EXPECT_EQ(int(n / size_t(w)), y + ky);
            seen.insert({int(n % size_t(w)), int(n / size_t(w))});
            if (!pano) {
                EXPECT_EQ(int(n % size_t(w)), x + kx);
            }
        });
        return seen;
    };
    // Step 4, radius 4 in the middle: rows -4, 0, 4; columns from -lx in steps of 4.
    auto mid = visited(40, 40, 4, 4, false, 20, 20);
    std::set<int> rows;
    for (auto& q : mid) rows.insert(q.second);
    EXPECT_EQ(rows, (std::set<int>{16, 20, 24}));
    // At the top-left corner nothing outside the image is visited, and the
    // raised rows stay on the lattice.
    auto corner = visited(40, 40, 4, 4, false, 1, 1);
    for (auto& q : corner) {
        EXPECT_GE(q.first, 0);
        EXPECT_EQ((q.second - 1 + 4) % 4, 0);
    }
    // Panorama: the left edge sees the right edge; the top starts at row 0.
    auto pano = visited(40, 40, 4, 1, true, 0, 2);
    EXPECT_TRUE(pano.count({39, 2}));
    EXPECT_TRUE(pano.count({0, 0}));
    // Panorama on an image narrower than the half-width: every neighbour lies
    // inside the image (checked above for each visit).
    visited(3, 12, 4, 1, true, 1, 5);
    visited(1, 12, 4, 1, true, 0, 5);
}

TEST_F(NeighbourhoodTest, RadiusAndStepRules) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 11.375f;
    p.loopstep = 1;
    p.p[0][0] = 0.1f;  // k0 = 50, s = 1 + 50 / 11 = 5, k = 50
    MP_WalkRadius r = MP_WalkRadiusLoopstep(&p, 500.0f);
    EXPECT_EQ(r.k0, 50);
    EXPECT_EQ(r.s, 5);
    EXPECT_EQ(r.k, 50);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(MP_WalkRadiusLoopstep(&p, 500.0f).k, 1);
    // A radius above 500 (raised kernel multiplier) is limited to 500.
    p.p[0][0] = 1.0f;
    p.unit_kernel_multiplier = 4.0f;
    r = MP_WalkRadiusLoopstep(&p, 500.0f);
    EXPECT_LE(r.k, 500);
    EXPECT_EQ(r.k % r.s, 0);
    // Fixed step 4: k0 < 4 gives k = 1 with step 1; 4..7 gives 4 with step 4.
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = 0.2f;  // 50 / 3 * 0.2 = 3.33
    r = MP_WalkRadiusStep4(&p, 50.0f, 3.0f);
    EXPECT_EQ(r.k, 1);
    EXPECT_EQ(r.s, 1);
    p.p[0][0] = 0.4f;  // 6.67
    r = MP_WalkRadiusStep4(&p, 50.0f, 3.0f);
    EXPECT_EQ(r.k, 4);
    EXPECT_EQ(r.s, 4);
}

// ---------------------------------------------------------------------------
// Banding

TEST_F(NeighbourhoodTest, BandingSmoothsQuantisedStepsAndKeepsHardEdges) {
    const int w = 2000, h = 1500;
    auto quantised = [&](int levels) {
        Rgb16Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t v;
                if (x >= 1700)
                    v = y < 750 ? 8000 : 56000;  // hard edge
                else
                    v = uint16_t((int(float(y) / float(h) * float(levels)) * 65535) / (levels - 1));
                img.at(x, y, 0) = v;
                img.at(x, y, 1) = v;
                img.at(x, y, 2) = v;
            }
        return img;
    };
    auto maxRowJump = [](const Rgb16Image& im, int x) {
        int m = 0;
        for (int y = 100; y < im.height - 100; ++y) m = std::max(m, std::abs(int(im.at(x, y + 1, 1)) - int(im.at(x, y, 1))));
        return m;
    };
    // The range weight 1 / (dL + 0.01) is meant for steps of a few codes: a
    // step of 1/64 of the range keeps 0.39 of the weight of the pixel's own
    // band, and a wider radius does not help because the detail measure
    // reaches t = 1 once the mean difference spans about two bands. So
    // 64 levels lose a third of their jump at the default radius and about
    // 40 % at a small one; 8-bit steps (256 levels) drop by more than half.
    struct Case {
        int levels;
        float radius;
        int num, den;  // after * num < before * den
    };
    for (const Case c : {Case{64, 0.2f, 3, 2}, Case{64, 0.04f, 8, 5}, Case{256, 0.04f, 2, 1}}) {
        const Rgb16Image img = quantised(c.levels);
        MP_Params p = makeParams(c.radius, 1.0f, 3, 2);
        Rgb16Image out = img;
        ASSERT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelDeNoiseBanding", w, h,
                                                               const_cast<uint16_t*>(img.data()), out.data(), 6, 6,
                                                               &p, -1, 0, 0),
                  0);
        for (int x : {300, 800, 1300}) {
            const int before = maxRowJump(img, x);
            const int after = maxRowJump(out, x);
            EXPECT_GE(before, 65535 / c.levels);
            EXPECT_LT(after * c.num, before * c.den)
                << c.levels << " levels, radius " << c.radius << ", column " << x << ": " << before << " -> " << after;
        }
        const int edge = int(out.at(1850, 760, 1)) - int(out.at(1850, 739, 1));
        EXPECT_GT(edge, 48000 * 9 / 10) << c.levels << " levels, radius " << c.radius;
    }

    // A flat image is unchanged (up to the last code of the mean).
    Rgb16Image flat = uniformImage(120, 80, 30000, 20000, 10000), flatOut;
    MP_Params q = makeParams(0.3f, 0.5f, 3, 2);
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, flat, flatOut, q), 0);
    EXPECT_LE(maxDiff(flat, flatOut), 1);
}

TEST_F(NeighbourhoodTest, BandingFullWorkerMatchesFastWorkerAndGradationZeroIsIdentity) {
    Rgb16Image img = kftest::makeGradient(160, 120);
    kftest::addNoise(img, 0.01f, 3);
    Rgb16Image fast, full, none;
    MP_Params p = makeParams(0.1f, 0.7f, 3, 2);
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, img, fast, p), 0);
    MP_Params f = makeParams(0.1f, 0.7f, 3, 2);
    f.p[3][1] = 99.9999f;  // opacity below 1: the full worker
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, img, full, f), 0);
    EXPECT_GT(maxDiff(img, fast), 50);
    EXPECT_LE(maxDiff(fast, full), 16);  // centre luminance: float vs plane
    MP_Params z = makeParams(0.1f, 0.7f, 3, 2);
    flatGradation(z, 2, 0.0f);
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, img, none, z), 0);
    EXPECT_LE(maxDiff(img, none), 1);
}

// The fast worker sums many pixels at once from padded planes; the plain
// reference here walks each pixel's neighbourhood on its own. Sizes narrower
// than the kernel, widths that are no multiple of the row kernel's chunk and
// both thread counts must give the reference bit for bit.
TEST_F(NeighbourhoodTest, BandingFastWorkerEqualsThePerPixelWalk) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{1, 1}, Size{7, 3}, Size{23, 17}, Size{97, 41}, Size{301, 29}}) {
        Rgb16Image img = kftest::makeGradient(sz.w, sz.h);
        kftest::addNoise(img, 0.05f, 5);
        for (const float radius : {0.02f, 0.1f, 0.5f}) {
            for (const int threads : {1, 8}) {
                MP_UI_ApplyStartValues(threads);
                MP_UI_SetVerbose(0);
                Rgb16Image fast;
                MP_Params p = makeParams(radius, 0.6f, 3, 2);
                ASSERT_EQ(runDirect("MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, img, fast, p), 0);

                // The run left its tables and kernel widths behind.
                MP_Walk walk;
                MP_WalkInit(&walk, sz.w, sz.h, MP_WalkRadiusLoopstep(&p, 500.0f), &p, false);
                std::vector<uint16_t> plane(size_t(sz.w) * size_t(sz.h));
                MP_MT_RunLuminancePlane(sz.w, sz.h, img.data(), plane.data(), &p);
                int differing = 0;
                for (int y = 0; y < sz.h; ++y)
                    for (int x = 0; x < sz.w; ++x) {
                        const size_t idx = size_t(y) * size_t(sz.w) + size_t(x);
                        const int l0 = plane[idx];
                        float sw = 0, sd = 0, sc[3] = {0, 0, 0};
                        MP_WalkNeighbourhood(walk, nullptr, x, y, [&](int kx, int ky, size_t n) {
                            const int d = int(plane[n]) - l0;
                            const float w =
                                MP_SignedDivisorTable[MP_SIGNED_TABLE_OFFSET + d] * MP_WalkWeightRow(ky)[kx];
                            sw += w;
                            sd += float(d < 0 ? -d : d) * w;
                            for (int c = 0; c < 3; ++c) sc[c] += w * float(img.data()[n * 3 + size_t(c)]);
                        });
                        const uint16_t* in = img.data() + idx * 3;
                        uint16_t ref[3] = {in[0], in[1], in[2]};
                        if (sw > 0.0f) {
                            const float q = sd / sw * 32.0f;
                            const float t = MP_CurveTable[q < 65535.0f ? int(q) : 65535];
                            const float v = MP_GradationTable[l0];
                            const float keep = 1.0f - v + v * t;
                            const float mix = (1.0f - t) * v / sw;
                            for (int c = 0; c < 3; ++c)
                                ref[c] = uint16_t(std::min(float(in[c]) * keep + sc[c] * mix, 65535.0f));
                        }
                        for (int c = 0; c < 3; ++c)
                            if (fast.data()[idx * 3 + size_t(c)] != ref[c]) ++differing;
                    }
                EXPECT_EQ(differing, 0) << sz.w << "x" << sz.h << " radius " << radius << " threads " << threads;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Colour and flatten denoise

TEST_F(NeighbourhoodTest, DeNoiseColorKeepsGreyGreyAndStrengthZeroIsIdentity) {
    Rgb16Image grey = kftest::makeGradient(150, 100);
    kftest::addNoise(grey, 0.02f, 5);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x) grey.at(x, y, 0) = grey.at(x, y, 2) = grey.at(x, y, 1);
    Rgb16Image out;
    MP_Params p = makeParams(0.9f, 1.0f, 3, 2);
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseColor", MP_calcPixelDeNoiseColor, grey, out, p), 0);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x) {
            ASSERT_EQ(out.at(x, y, 0), out.at(x, y, 1));
            ASSERT_EQ(out.at(x, y, 2), out.at(x, y, 1));
        }

    // Strength 0: exactly the input on the fast path, within a code on the full path.
    Rgb16Image colour = kftest::makeGradient(150, 100);
    kftest::addNoise(colour, 0.03f, 6);
    MP_Params z = makeParams(0.9f, 0.0f, 3, 2);
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseColor", MP_calcPixelDeNoiseColor, colour, out, z), 0);
    EXPECT_EQ(maxDiff(colour, out), 0);
    z.p[3][1] = 99.9999f;
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseColor", MP_calcPixelDeNoiseColor, colour, out, z), 0);
    EXPECT_LE(maxDiff(colour, out), 1);

    // Colour noise on a grey field shrinks, luminance stays.
    Rgb16Image noisy = uniformImage(150, 100, 30000, 30000, 30000);
    for (int y = 0; y < noisy.height; ++y)
        for (int x = 0; x < noisy.width; ++x) {
            const int n = ((x * 37 + y * 91) % 17 - 8) * 400;  // red against blue, luminance kept
            noisy.at(x, y, 0) = uint16_t(30000 + n);
            noisy.at(x, y, 2) = uint16_t(30000 - n);
        }
    MP_Params s = makeParams(0.9f, 1.0f, 3, 2);
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseColor", MP_calcPixelDeNoiseColor, noisy, out, s), 0);
    auto chroma = [](const Rgb16Image& im) {
        double s2 = 0;
        for (int y = 10; y < im.height - 10; ++y)
            for (int x = 10; x < im.width - 10; ++x) {
                const double d = double(im.at(x, y, 0)) - double(im.at(x, y, 2));
                s2 += d * d;
            }
        return s2;
    };
    EXPECT_LT(chroma(out) * 4, chroma(noisy));
}

TEST_F(NeighbourhoodTest, FlattenKeepsConstantLuminanceAndFlattensGrain) {
    // Different colours of one luminance (equal weights): the plane is flat.
    Rgb16Image img(120, 90);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int d = ((x * 7 + y * 13) % 21 - 10) * 500;
            img.at(x, y, 0) = uint16_t(30000 + d);
            img.at(x, y, 1) = uint16_t(30000);
            img.at(x, y, 2) = uint16_t(30000 - d);
        }
    for (bool full : {false, true}) {
        MP_Params p = makeParams(0.3f, 0.5f, 3, 2);
        if (full) p.p[3][1] = 99.9999f;
        Rgb16Image out;
        ASSERT_EQ(runDirect("MP_calcPixelDeNoiseFlatten", MP_calcPixelDeNoiseFlatten, img, out, p), 0);
        for (size_t i = 0; i < img.px.size(); ++i)
            ASSERT_LE(std::abs(int(out.px[i]) - int(img.px[i])), 2 + int(img.px[i]) * 3 / 1000) << i << " full " << full;
    }
    // Grain on a flat grey area is reduced; in place gives the same result.
    Rgb16Image grain = uniformImage(120, 90, 25000, 25000, 25000);
    kftest::addNoise(grain, 0.01f, 9);
    MP_Params p = makeParams(0.3f, 1.0f, 3, 2);
    Rgb16Image out;
    ASSERT_EQ(runDirect("MP_calcPixelDeNoiseFlatten", MP_calcPixelDeNoiseFlatten, grain, out, p), 0);
    auto lumStd = [](const Rgb16Image& im) {
        double s = 0, s2 = 0, n = 0;
        for (int y = 10; y < 80; ++y)
            for (int x = 10; x < 110; ++x) {
                const double v = (double(im.at(x, y, 0)) + im.at(x, y, 1) + im.at(x, y, 2)) / 3.0;
                s += v;
                s2 += v * v;
                n += 1;
            }
        return std::sqrt(s2 / n - (s / n) * (s / n));
    };
    EXPECT_LT(lumStd(out) * 2, lumStd(grain));
    Rgb16Image inPlace = grain;
    MP_Params q = makeParams(0.3f, 1.0f, 3, 2);
    q.unit_kernel_multiplier = p.unit_kernel_multiplier;
    q.cpu_loopstep_mulitplier = p.cpu_loopstep_mulitplier;
    std::copy(std::begin(p.lx), std::end(p.lx), std::begin(q.lx));
    q.lx_max = p.lx_max;
    ASSERT_EQ(MP_calcPixelDeNoiseFlatten(120, 90, inPlace.data(), inPlace.data(), 6, 6, &q), 0);
    EXPECT_EQ(maxDiff(inPlace, out), 0);
}

// ---------------------------------------------------------------------------
// Recover denoise

TEST_F(NeighbourhoodTest, RecoverIsIdentityForEqualImagesAndRestoresDetail) {
    Rgb16Image img = kftest::makeGradient(140, 100);
    kftest::addNoise(img, 0.03f, 11);
    // Source equal to destination.
    MP_Params p = makeParams(0.5f, 1.0f, 3, 2);
    Rgb16Image cur = img;
    p.unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();
    ASSERT_EQ(MP_calcPixelDeNoiseRecover(140, 100, img.data(), cur.data(), 6, 6, &p), 0);
    EXPECT_LE(maxDiff(img, cur), 2);

    // A flat current image gives M = 0: it stays as it is whatever the source holds.
    Rgb16Image flat = uniformImage(140, 100, 20000, 30000, 40000);
    Rgb16Image flatCur = flat;
    MP_Params q = makeParams(0.5f, 1.0f, 3, 2);
    ASSERT_EQ(MP_calcPixelDeNoiseRecover(140, 100, img.data(), flatCur.data(), 6, 6, &q), 0);
    // (up to the float/plane luminance mismatch of a few codes in Sd)
    EXPECT_LE(maxDiff(flat, flatCur), 4);

    // A softened image moves back towards the unprocessed one where it varies.
    Rgb16Image soft = img;
    for (int y = 0; y < soft.height; ++y)
        for (int x = 1; x < soft.width - 1; ++x)
            for (int c = 0; c < 3; ++c)
                soft.at(x, y, c) = uint16_t((int(img.at(x - 1, y, c)) + 2 * img.at(x, y, c) + img.at(x + 1, y, c)) / 4);
    Rgb16Image rec = soft;
    MP_Params r = makeParams(0.5f, 1.0f, 3, 2);
    ASSERT_EQ(MP_calcPixelDeNoiseRecover(140, 100, img.data(), rec.data(), 6, 6, &r), 0);
    EXPECT_GT(kftest::psnr(rec, img), kftest::psnr(soft, img));
}

// ---------------------------------------------------------------------------
// Colour and sky smoothing

TEST_F(NeighbourhoodTest, ColorSmoothSmoothsOnlyTheTargetColour) {
    const int w = 160, h = 100;
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool sky = x < w / 2;
            img.at(x, y, 0) = sky ? 20000 : 60000;
            img.at(x, y, 1) = sky ? 35000 : 30000;
            img.at(x, y, 2) = sky ? 60000 : 8000;
        }
    kftest::addNoise(img, 0.01f, 13);
    auto params = [](float opacity) {
        MP_Params p = makeParams(0.05f, 1.0f, 3, -1);
        p.p[2][2] = 0.33f;  // sky blue
        p.p[2][3] = 0.55f;
        p.p[2][4] = 0.92f;
        p.p[3][1] = opacity;
        return p;
    };
    Rgb16Image colour, sky, full;
    MP_Params pc = params(100.0f), ps = params(100.0f), pf = params(99.9999f);
    ASSERT_EQ(runDirect("MP_calcPixelColorSmooth", MP_calcPixelColorSmooth, img, colour, pc), 0);
    ASSERT_EQ(runDirect("MP_calcPixelSkySmooth", MP_calcPixelSkySmooth, img, sky, ps), 0);
    ASSERT_EQ(runDirect("MP_calcPixelColorSmooth", MP_calcPixelColorSmooth, img, full, pf), 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(channelStd(colour, c, 10, 70, 10, 90) * 2, channelStd(img, c, 10, 70, 10, 90)) << c;
        EXPECT_GT(channelStd(colour, c, 90, 150, 10, 90), 0.95 * channelStd(img, c, 90, 150, 10, 90)) << c;
    }
    // The fast paths differ from the full path by at most one step of the
    // colour-match index: a weight change below 1/65535 * 24, a code or two.
    EXPECT_LE(maxDiff(colour, full), 2);
    EXPECT_LE(maxDiff(sky, full), 2);
}

// ---------------------------------------------------------------------------
// Bloom and neon light

TEST_F(NeighbourhoodTest, BloomKeepsBlackAndIsIdentityAtStrengthZero) {
    auto params = [](float strength) {
        MP_Params p = makeParams(0.05f, strength, 4, 3);
        p.p[2][0] = 0.3f;
        return p;
    };
    Rgb16Image black(90, 70, 0), out;
    MP_Params p = params(1.0f);
    ASSERT_EQ(runDirect("MP_calcPixelImageBloom", MP_calcPixelImageBloom, black, out, p), 0);
    EXPECT_EQ(maxDiff(black, out), 0);

    Rgb16Image img = kftest::makeGradient(90, 70);
    kftest::addNoise(img, 0.02f, 17);
    MP_Params z = params(0.0f);
    ASSERT_EQ(runDirect("MP_calcPixelImageBloom", MP_calcPixelImageBloom, img, out, z), 0);
    EXPECT_LE(maxDiff(img, out), 1);
    MP_Params s = params(1.0f);
    ASSERT_EQ(runDirect("MP_calcPixelImageBloom", MP_calcPixelImageBloom, img, out, s), 0);
    EXPECT_GT(maxDiff(img, out), 100);

    // With pre-pass flags 0 the flags plane equals the plain luminance plane.
    std::vector<uint16_t> a(size_t(img.width) * img.height), b(a.size());
    MP_MT_RunLuminancePlane(img.width, img.height, img.data(), a.data(), &s);
    MP_LuminancePlaneFlagsArgs args;
    args.width = img.width;
    args.source = img.data();
    args.plane = b.data();
    TaskFuncParams job;
    job.params = &s;
    job.args = &args;
    job.y0 = 0;
    job.y1 = img.height;
    MP_MT_CalcLuminancePlaneFlags(job);
    EXPECT_EQ(a, b);
}

TEST_F(NeighbourhoodTest, NeonLightDarkensByGammaAndGlowsOnMatchingColour) {
    Rgb16Image img = kftest::makeGradient(100, 60);
    MP_Params p = makeParams(0.0f, 0.5f, 4, -1);  // gain 0
    p.p[2][0] = 0.6f;                              // gamma 4.6
    p.p[3][2] = p.p[3][3] = p.p[3][4] = 0.5f;
    Rgb16Image out;
    ASSERT_EQ(runDirect("MP_calcPixelNeonLight", MP_calcPixelNeonLight, img, out, p), 0);
    const float gamma = 0.6f * 0.6f * 10.0f + 1.0f;
    for (size_t i = 0; i < img.px.size(); ++i) {
        const float e = std::pow(float(img.px[i]) / 65535.0f, gamma) * 65535.0f;
        ASSERT_NEAR(float(out.px[i]), e, 1.5f) << i;
    }
    // A grey neon colour: grey pixels glow, saturated red ones get no glow.
    Rgb16Image two(400, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool grey = x < 200;
            two.at(x, y, 0) = grey ? 20000 : 60000;
            two.at(x, y, 1) = grey ? 20000 : 0;
            two.at(x, y, 2) = grey ? 20000 : 0;
        }
    MP_Params q = makeParams(0.2f, 0.0f, 4, -1);
    q.p[2][0] = 0.0f;  // gamma 1: the base image stays
    q.p[3][2] = q.p[3][3] = q.p[3][4] = 0.5f;
    ASSERT_EQ(runDirect("MP_calcPixelNeonLight", MP_calcPixelNeonLight, two, out, q), 0);
    EXPECT_GT(out.at(50, 50, 1), 20000 + 5000);
    EXPECT_LE(std::abs(int(out.at(350, 50, 0)) - 60000), 1);
    EXPECT_LE(out.at(350, 50, 1), 1);
}

// ---------------------------------------------------------------------------
// Faults: panorama walks on narrow images, radii above 500, aborted runs

TEST_F(NeighbourhoodTest, PanoramaNarrowImagesAndHugeRadiiStayInBounds) {
    struct Op {
        const char* name;
        MP_OperatorEntry entry;
        int layerRow, splineRow;
    };
    const Op ops[] = {{"MP_calcPixelDeNoiseBanding", MP_calcPixelDeNoiseBanding, 3, 2},
                      {"MP_calcPixelDeNoiseColor", MP_calcPixelDeNoiseColor, 3, 2},
                      {"MP_calcPixelDeNoiseFlatten", MP_calcPixelDeNoiseFlatten, 3, 2},
                      {"MP_calcPixelDeNoiseRecover", MP_calcPixelDeNoiseRecover, 3, 2},
                      {"MP_calcPixelColorSmooth", MP_calcPixelColorSmooth, 3, -1},
                      {"MP_calcPixelSkySmooth", MP_calcPixelSkySmooth, 3, -1},
                      {"MP_calcPixelImageBloom", MP_calcPixelImageBloom, 4, 3}};
    for (int pano : {1, 0}) {
        MP_UI_SetPanoramaMode(pano);
        for (int w : {1, 3, 17}) {
            Rgb16Image img = kftest::makeGradient(w, 40);
            kftest::addNoise(img, 0.05f, w);
            for (const Op& op : ops) {
                for (float ukm : {0.5f, 4.0f}) {
                    MP_Params p = makeParams(1.0f, 0.8f, op.layerRow, op.splineRow);
                    MP_UI_SetUnitKernelMultiplier(ukm);
                    Rgb16Image out;
                    EXPECT_EQ(runDirect(op.name, op.entry, img, out, p), 0) << op.name << " w " << w;
                }
            }
        }
    }
    MP_UI_SetPanoramaMode(0);
}

TEST_F(NeighbourhoodTest, AbortedRunsLeaveTheDestinationUnchanged) {
    Rgb16Image img = kftest::makeGradient(80, 60);
    kftest::addNoise(img, 0.03f, 23);
    const Rgb16Image before = uniformImage(80, 60, 1234, 2345, 3456);
    const MP_OperatorEntry entries[] = {MP_calcPixelDeNoiseBanding, MP_calcPixelDeNoiseColor,
                                        MP_calcPixelDeNoiseRecover, MP_calcPixelColorSmooth,
                                        MP_calcPixelImageBloom,     MP_calcPixelCombinedPrePass};
    for (MP_OperatorEntry e : entries) {
        MP_Params p = makeParams(0.2f, 1.0f, 3, 2);
        Rgb16Image dst = before;
        MP_UI_SetAbort(1);
        const int r = e(80, 60, img.data(), dst.data(), 6, 6, &p);
        MP_UI_SetAbort(0);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(maxDiff(dst, before), 0);
    }
}

TEST_F(NeighbourhoodTest, EntriesRejectNullBuffersAndAreInTheTable) {
    MP_Params p = makeParams(0.2f, 1.0f, 3, 2);
    Rgb16Image img(4, 4);
    EXPECT_EQ(MP_calcPixelDeNoiseBanding(4, 4, nullptr, img.data(), 6, 6, &p), MP_ZEROPOINTER);
    EXPECT_EQ(MP_calcPixelNeonLight(4, 4, img.data(), nullptr, 6, 6, &p), MP_ZEROPOINTER);
    for (const char* n : {"MP_calcPixelCombinedPrePass", "MP_calcPixelDeNoiseBanding", "MP_calcPixelDeNoiseColor",
                          "MP_calcPixelDeNoiseFlatten", "MP_calcPixelDeNoiseRecover", "MP_calcPixelColorSmooth",
                          "MP_calcPixelSkySmooth", "MP_calcPixelImageBloom", "MP_calcPixelNeonLight"}) {
        const int row = MP_FindOperator(n);
        ASSERT_GE(row, 0) << n;
        EXPECT_NE(MP_OperatorNames[row].entry, nullptr) << n;
    }
}
