// Painterly operators: chromatic aberration removal, comic and pencil paint,
// light paint, pop-art and psychedelic colour, erode, dilate and doppler,
// artifact removal and dithering. Values they fix on small fixtures (run with
// one and eight jobs, in place and with two buffers), the faults their
// inputs can provoke, and their effect on real photographs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "operators/common/table_workers.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "painterly_support.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;
using kftest::flatGradation;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::plainLayer;
using kftest::painterly::runWith;

namespace {

// The fixture for operators that depend on process-wide switches. Tests may replace the scratch
// provider, and the fixture undoes that after each one, so no test needs clean-up code of its own.
class PaintTest : public CoreTest {
protected:
    // Both settings are undone before the base class tears down. A provider that refuses memory
    // would otherwise stay installed, and operators in later tests of the same program would
    // return MP_OUTOFMEMORY.
    void TearDown() override {
        kf::painterly::setScratchProvider(nullptr);
        MP_UI_SetPanoramaMode(0);
        CoreTest::TearDown();
    }
};

struct PaintVariant {
    int jobs;
    bool inPlace;
};
// The four combinations of one or eight jobs with one or two buffers. A result that depends on how
// rows are split among jobs, or on reading pixels already overwritten, shows up in some of them
// and not in others.
constexpr PaintVariant kPaintVariants[] = {{1, true}, {1, false}, {8, true}, {8, false}};

// Scales a 16-bit sample to 0..1. The middle value 32768 becomes 0.500008, just above one half,
// which matters wherever a test sits on a step boundary.
constexpr float kK = 1.0f / 65535.0f;

// Copies red over green and blue, so each pixel is neutral. The erode and dilate checks compare
// sample by sample, and with equal channels that is the same as comparing the brightness of whole
// pixels.
Rgb16Image greyNoise(int w, int h, int seed) {
    Rgb16Image img = kftest::noisyGradient(w, h, 0.08f, seed);
    for (size_t i = 0; i < img.px.size(); i += 3) img.px[i + 1] = img.px[i + 2] = img.px[i];
    return img;
}

// Plain mean of the three channels in 16-bit units. The integer sum is at most 196605, so it
// cannot overflow, and dividing by 3.0 keeps the fraction.
double lum(const Rgb16Image& img, int x, int y) {
    return (img.at(x, y, 0) + img.at(x, y, 1) + img.at(x, y, 2)) / 3.0;
}

// One row of the value table. The image and the parameter block are built once per case, while the
// check runs after each of the four variants. It compares with the input or with computed numbers,
// so the variants may differ from each other within the tolerance of the check.
struct ValueCase {
    std::string name;
    MP_OperatorEntry entry;
    std::function<Rgb16Image()> image;
    std::function<void(MP_Params&)> setup;
    std::function<void(const Rgb16Image& in, const Rgb16Image& out)> check;
};

// The lambdas capture nothing and an image is only built when the test reaches its case. The row
// handed to plainLayer is the blend type and opacity row of that operator, for example 2 for
// chromatic aberration and 5 for comic paint. It must follow the operator when a case is copied.
std::vector<ValueCase> valueCases() {
    return {
        {"ChromaticUniformUnchanged", MP_calcPixelChromaticAberration,
         [] { return kftest::uniformImage(40, 30, 30000, 21000, 41000); },
         [](MP_Params& p) {
             p.p[0][0] = 0.3f;
             p.p[1][0] = 1.0f;
             plainLayer(p, 2);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) { EXPECT_LE(maxDiff(in, out), 1); }},
        {"ChromaticFringeTowardGrey", MP_calcPixelChromaticAberration,
         [] {
             // Black left, white right, a purple column on the white side of
             // the edge, of about the luminance of its white neighbours.
             Rgb16Image img = kftest::uniformImage(40, 30, 0, 0, 0);
             for (int y = 0; y < 30; ++y)
                 for (int x = 20; x < 40; ++x)
                     for (int c = 0; c < 3; ++c) img.at(x, y, c) = 60000;
             // The fringe column has the mean (65535 + 50000 + 65535) / 3 = 60357 against 60000
             // for the white beside it. It therefore differs from its white side mainly in colour,
             // with R - G = 15535.
             for (int y = 0; y < 30; ++y) {
                 img.at(20, y, 0) = 65535;
                 img.at(20, y, 1) = 50000;
                 img.at(20, y, 2) = 65535;
             }
             return img;
         },
         [](MP_Params& p) {
             p.p[0][0] = 0.1f;
             p.p[1][0] = 1.0f;
             plainLayer(p, 2);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             // R - G of the fringe shrinks, its grey stays.
             const int before = in.at(20, 15, 0) - in.at(20, 15, 1);
             const int after = out.at(20, 15, 0) - out.at(20, 15, 1);
             // With 15535 before, the difference must fall below 7767. The next check allows the
             // mean to move by 600 at most, so simply darkening the column would not pass.
             EXPECT_LT(after, before / 2);
             EXPECT_NEAR(lum(out, 20, 15), lum(in, 20, 15), 600.0);
             // Black and white away from the fringe keep their values.
             EXPECT_LE(std::abs(int(out.at(5, 15, 0)) - int(in.at(5, 15, 0))), 1);
             // Columns 5 and 35 both lie 15 pixels from the fringe column 20, one on the black
             // side and one on the white side.
             EXPECT_LE(std::abs(int(out.at(35, 15, 1)) - int(in.at(35, 15, 1))), 1);
         }},
        {"ComicStepsOfPoint302", MP_calcPixelComicPaint,
         [] { return kftest::uniformImage(30, 20, 32768, 32768, 32768); },
         [](MP_Params& p) {
             p.p[0][0] = 0.1f;
             // The posterise step comes from this row: 0 selects the step 0.302 that the check
             // confirms through comicSteps.
             p.p[3][0] = 0.0f;
             plainLayer(p, 5);
         },
         [](const Rgb16Image&, const Rgb16Image& out) {
             EXPECT_NEAR(kf::painterly::comicSteps(0.0f), 0.302f, 1e-6f);
             // Flat grey 0.5: no edge, the log-brightened mean times the
             // posterise ratio of the step 0.302 (0.302 / 0.5).
             const float v = 32768.0f * kK;
             // In numbers: v = 0.500008 contains one whole step, so v - fmod(v, 0.302) = 0.302 and
             // the ratio is 0.604. The brightened mean is log2(1.500008) = 0.585. Their product
             // 0.3533 is a sample of about 23155, and the tolerance 2e-4 is about 13 levels.
             const float expect = std::log(1.0f + v) / std::log(2.0f) * (v - std::fmod(v, 0.302f)) / v;
             for (uint16_t s : out.px) ASSERT_NEAR(float(s) * kK, expect, 2e-4f);
         }},
        {"PencilFlatIsPaperOverSource", MP_calcPixelPencilPaint,
         [] { return kftest::uniformImage(40, 30, 20000, 30000, 40000); },
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.5f;
             flatGradation(p, 2, 0.6f);
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             // A flat image has no edges to draw, so the curve value 0.6 mixes white paper with
             // the source. Red 20000 gives 39321 + 8000 = 47321, and green 30000 gives 39321 +
             // 12000 = 51321.
             for (size_t i = 0; i < in.px.size(); ++i)
                 ASSERT_NEAR(float(out.px[i]), 0.6f * 65535.0f + 0.4f * float(in.px[i]), 2.0f);
         }},
        {"LightPaintFlatKeepsShare", MP_calcPixelLightPaint,
         [] { return kftest::uniformImage(40, 30, 20000, 30000, 40000); },
         [](MP_Params& p) {
             p.p[0][0] = 0.8f;
             p.p[1][0] = 0.2f;
             p.p[3][0] = 1.0f;
             p.p[4][0] = 0.5f;
             plainLayer(p, 5);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             // The flat channels 20000, 30000 and 40000 must come out near 10000, 15000 and 20000.
             // The weights tested below belong to the first and the last of the ten layers, index
             // 0 and 9.
             for (size_t i = 0; i < in.px.size(); ++i)
                 ASSERT_NEAR(float(out.px[i]), 0.5f * float(in.px[i]), 2.0f);
             EXPECT_EQ(kf::painterly::lightPaintLayers(1.0f), 10);
             EXPECT_NEAR(kf::painterly::lightPaintLayerWeight(1.0f, 0), 0.30f, 1e-6f);
             EXPECT_NEAR(kf::painterly::lightPaintLayerWeight(1.0f, 9), 0.21f, 1e-6f);
         }},
        {"PopartTenByTenTiles", MP_calcPixelPopart,
         [] {
             // A saturated colour ramp: every tile shows the whole ramp.
             Rgb16Image img(100, 100);
             for (int y = 0; y < 100; ++y)
                 for (int x = 0; x < 100; ++x) {
                     img.at(x, y, 0) = 50000;
                     img.at(x, y, 1) = uint16_t(10000 + 200 * ((x + y) % 10));
                     img.at(x, y, 2) = 10000;
                 }
             return img;
         },
         [](MP_Params& p) {
             p.p[0][0] = 1.0f;
             p.p[1][0] = 0.5f;
             p.p[2][0] = 0.5f;
             p.p[3][0] = 0.5f;
             p.p[4][0] = 1.0f;
             plainLayer(p, 5);
         },
         [](const Rgb16Image&, const Rgb16Image& out) {
             EXPECT_EQ(kf::painterly::popartTiles(1.0f), 10);
             // Pixel (x, y) of tile (tx, ty) samples (10 x mod 100, 10 y mod
             // 100), the same pixel in every tile: tiles differ only by their
             // hue turn, so the colours along a row of tile corners differ.
             std::set<std::vector<uint16_t>> corners;
             // Tile t starts at ten times its column and row, so t = 37 looks at pixel (70, 30).
             // Ten times a corner coordinate is a multiple of 100, so each corner samples source
             // pixel (0, 0) and only the hue turn can make two corners differ.
             for (int t = 0; t < 100; ++t) {
                 const int x = (t % 10) * 10, y = (t / 10) * 10;
                 corners.insert({out.at(x, y, 0), out.at(x, y, 1), out.at(x, y, 2)});
             }
             // Up to ten of the hundred corners may share a colour with another tile, so the check
             // does not demand that each turn gives a distinct 16-bit colour.
             EXPECT_GE(corners.size(), 90u);
             // Tile indices are floor(v n / size), also for sizes that n
             // does not divide.
             for (int v = 0; v < 100; ++v) ASSERT_EQ(kf::painterly::popartTileIndex(v, 10, 100), v / 10);
             // Seven tiles over 37 pixels cannot be equally wide: v = 5 gives 35 / 37 = 0 and v =
             // 6 gives 42 / 37 = 1, so tile 0 is six pixels wide, while tile 1 covers only 6 to
             // 10. The last pixel, 36, gives 252 / 37 = 6 and stays inside the seven tiles.
             for (int v = 0; v < 37; ++v) ASSERT_EQ(kf::painterly::popartTileIndex(v, 7, 37), v * 7 / 37);
         }},
        // One pass: each pass may lower a value by the one-step truncation.
        {"ErodeUniformUnchanged", MP_calcPixelErode, [] { return kftest::uniformImage(30, 20, 30000, 21000, 41000); },
         [](MP_Params& p) {
             p.p[0][0] = 0.0f;
             p.p[1][0] = 0.5f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) { EXPECT_LE(maxDiff(in, out), 1); }},
        {"DilateUniformUnchanged", MP_calcPixelDilate, [] { return kftest::uniformImage(30, 20, 30000, 21000, 41000); },
         [](MP_Params& p) {
             p.p[0][0] = 0.0f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) { EXPECT_LE(maxDiff(in, out), 1); }},
        {"ErodeNeverRaises", MP_calcPixelErode, [] { return greyNoise(48, 36, 3); },
         [](MP_Params& p) {
             p.p[0][0] = 0.3f;
             p.p[1][0] = 0.2f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             int lowered = 0;
             for (size_t i = 0; i < in.px.size(); ++i) {
                 // No tolerance is needed in this direction, because truncation to an integer also
                 // lowers a value.
                 ASSERT_LE(out.px[i], in.px[i]) << i;
                 lowered += out.px[i] < in.px[i];
             }
             // The image has 48 * 36 * 3 = 5184 samples, so more than 1728 must really fall.
             // Without this count an operator that does nothing would pass.
             EXPECT_GT(lowered, int(in.px.size() / 3));
         }},
        {"DilateNeverLowers", MP_calcPixelDilate, [] { return greyNoise(48, 36, 4); },
         [](MP_Params& p) {
             p.p[0][0] = 0.3f;
             p.p[1][0] = 0.2f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             int raised = 0;
             for (size_t i = 0; i < in.px.size(); ++i) {
                 // The mean of values at or above the pixel, up to the float
                 // truncation of one step.
                 ASSERT_GE(int(out.px[i]), int(in.px[i]) - 1) << i;
                 raised += out.px[i] > in.px[i];
             }
             // Same guard as for erosion: more than 1728 of the 5184 samples must rise, so that an
             // unchanged image fails.
             EXPECT_GT(raised, int(in.px.size() / 3));
         }},
        {"DopplerUniformUnchanged", MP_calcPixelDoppler,
         [] { return kftest::uniformImage(30, 20, 30000, 21000, 41000); },
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.5f;
             flatGradation(p, 2, 1.0f);
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) { EXPECT_LE(maxDiff(in, out), 1); }},
        {"DitherZeroIsInputOrOneLower", MP_calcPixelDitherFS, [] { return kftest::noisyGradient(40, 30, 0.05f, 9); },
         [](MP_Params& p) {
             p.p[0][0] = 0.0f;
             plainLayer(p, 1);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             // At strength 0 no visible level reduction may remain. The float round trip may lose
             // one step, and a sample may not rise.
             for (size_t i = 0; i < in.px.size(); ++i) {
                 ASSERT_LE(out.px[i], in.px[i]);
                 ASSERT_GE(int(out.px[i]), int(in.px[i]) - 1);
             }
         }},
        {"DitherOneGives32Levels", MP_calcPixelDitherFS, [] { return kftest::noisyGradient(40, 30, 0.05f, 9); },
         [](MP_Params& p) {
             p.p[0][0] = 1.0f;
             plainLayer(p, 1);
         },
         [](const Rgb16Image&, const Rgb16Image& out) {
             EXPECT_FLOAT_EQ(kf::painterly::ditherLevels(1.0f), 32.0f);
             std::set<uint16_t> levels(out.px.begin(), out.px.end());
             for (uint16_t v : levels) {
                 // Levels lie 65535 / 32 = 2047.97 apart and are cut to integers, so a stored
                 // value can miss its level by almost 1. Level 1 stored as 2047 gives n = 0.99953.
                 // The error stays below 32 / 65535 = 0.0005, which the tolerance 0.001 covers.
                 const float n = float(v) * 32.0f / 65535.0f;
                 ASSERT_NEAR(n, std::round(n), 0.001f) << v;
             }
             // Steps 0 to 32 make 33 possible values, since both black and white count. The lower
             // bound of ten rejects an output collapsed to a few values.
             EXPECT_LE(levels.size(), 33u);
             EXPECT_GE(levels.size(), 10u);
         }},
        {"RemoveArtifactsWidthOneUsesScaleZero", MP_calcPixelRemoveArtifacts,
         [] { return kftest::noisyGradient(1, 64, 0.1f, 5); },
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 1.0f;
             p.p[2][0] = 0.0f;  // 65535 levels: the sweep adds nothing
             plainLayer(p, 3);
         },
         [](const Rgb16Image& in, const Rgb16Image& out) {
             // Any wider scale would smooth the noisy column.
             for (size_t i = 0; i < in.px.size(); ++i) {
                 ASSERT_LE(out.px[i], in.px[i]);
                 ASSERT_GE(int(out.px[i]), int(in.px[i]) - 2);
             }
         }},
    };
}

}  // namespace

TEST_F(PaintTest, ValuesWithOneAndEightJobsInPlaceAndWithTwoBuffers) {
    for (const ValueCase& c : valueCases()) {
        const Rgb16Image in = c.image();
        MP_Params p = baseParams();
        c.setup(p);
        for (const PaintVariant& v : kPaintVariants) {
            SCOPED_TRACE(c.name + " jobs " + std::to_string(v.jobs) + (v.inPlace ? " in place" : " two buffers"));
            // The start value -5 is not a success code, so a status that runWith did not store
            // cannot pass as 0. The block p goes in by value, so whatever an operator writes into
            // it does not reach the next variant.
            int rc = -5;
            const Rgb16Image out = runWith(c.entry, in, p, v.jobs, v.inPlace, &rc);
            ASSERT_EQ(rc, 0);
            c.check(in, out);
        }
    }
}

TEST_F(PaintTest, PosterizeTableOfStepOneHalf) {
    MP_TableArgs a;
    // MP_CurveTable is shared by the program, so its entries must be read straight after this
    // pass, before another pass refills it. The task only points at a, which therefore has to
    // outlive the run.
    a.posterizeStep = kf::painterly::popartPosterizeStep(0.0f);
    EXPECT_NEAR(a.posterizeStep, 0.5f, 1e-6f);
    TaskFuncParams t;
    t.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcPosterizeTable, t);
    // Entry 0 stands for v = 0, where the ratio of posterised to original value has no meaning. It
    // must be exactly 0, not the 0.005 of its neighbours.
    EXPECT_EQ(MP_CurveTable[0], 0.0f);
    // Up to 32767, which is 0.49999, the value holds no whole step of 0.5. The ratio is 0 and only
    // the offset 0.005 remains.
    for (int i : {1, 1000, 32767}) EXPECT_NEAR(MP_CurveTable[i], 0.005f, 1e-6f) << i;
    for (int i : {32768, 40000, 65534}) {
        // From 32768 on, one step fits and the ratio is 0.5 / v. For i = 40000, v = 0.61036 gives
        // 0.99 * 0.81919 + 0.005 = 0.816.
        const float v = float(i) * kK;
        EXPECT_NEAR(MP_CurveTable[i], 0.99f * 0.5f / v + 0.005f, 1e-5f) << i;
    }
    // At v = 1 two whole steps fit, the ratio is 1 and the entry is 0.99 + 0.005. The entry just
    // below, 65534, is still near 0.5, so the table jumps here.
    EXPECT_NEAR(MP_CurveTable[65535], 0.995f, 1e-6f);
}

// Derived radii index lx and the weight tables: whatever the parameters,
// they stay within 1..500.
TEST_F(PaintTest, RadiiFromLargeParametersStayWithinTheTables) {
    MP_Params p = baseParams();
    p.p[0][0] = 100.0f;
    EXPECT_EQ(kf::painterly::chromaticRadius(&p), 500);
    p.p[0][0] = -3.0f;
    EXPECT_EQ(kf::painterly::chromaticRadius(&p), 1);
    p.previewscalingfactor = 40.0f;
    EXPECT_EQ(kf::painterly::pencilRadius(&p), 500);
    p.previewscalingfactor = 0.01f;
    EXPECT_EQ(kf::painterly::pencilRadius(&p), 2);
    // And the operators run with them (the sanitizer run checks the reads).
    const Rgb16Image in = kftest::noisyGradient(24, 18, 0.05f, 2);
    // Both the slider value and the preview factor are far out of range, and the 24 x 18 image is
    // much smaller than a radius of 500. Only the status is checked, as no particular picture is
    // expected from such settings.
    for (MP_OperatorEntry e : {MP_calcPixelChromaticAberration, MP_calcPixelComicPaint, MP_calcPixelPencilPaint}) {
        MP_Params q = baseParams();
        q.p[0][0] = 40.0f;
        q.previewscalingfactor = 30.0f;
        flatGradation(q, 2, 1.0f);
        int rc = -5;
        runWith(e, in, q, 8, true, &rc);
        EXPECT_EQ(rc, 0);
    }
}

namespace {
// Stands in for an allocator that has run out of memory: whatever the size, the request fails.
void* refuse(size_t) { return nullptr; }
}  // namespace

// Without scratch memory the colour operators report it and leave the
// destination alone (the pipeline must know the effect was skipped).
TEST_F(PaintTest, RefusedScratchGivesOutOfMemoryAndLeavesTheDestination) {
    kf::painterly::setScratchProvider(refuse);
    const Rgb16Image src = kftest::noisyGradient(20, 10, 0.05f, 1);
    for (MP_OperatorEntry e : {MP_calcPixelPopart, MP_calcPixelPsycho, MP_calcPixelChromaticAberration,
                               MP_calcPixelPencilPaint, MP_calcPixelComicPaint, MP_calcPixelErode,
                               MP_calcPixelDoppler, MP_calcPixelDitherFS}) {
        MP_Params p = baseParams();
        // The destination starts at 7 in each sample, so any write of another value is seen. The
        // entry is called directly so that the source buffer can be compared afterwards as well.
        Rgb16Image in = src, dst(20, 10, 7);
        EXPECT_EQ(e(20, 10, in.data(), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
        EXPECT_TRUE(std::all_of(dst.px.begin(), dst.px.end(), [](uint16_t v) { return v == 7; }));
        EXPECT_EQ(maxDiff(in, src), 0);
    }
}

// Above 1.375 the largest scale index would overrun the scale weights; the
// count stays at ten.
TEST_F(PaintTest, RemoveArtifactsWithManyScalesStaysInItsWeights) {
    // The largest scale is an index, so ten scales end at index 9. Setting 1 already reaches it, 4
    // must not go beyond it, and 0 still leaves index 1.
    EXPECT_EQ(kf::painterly::artifactLargestScale(4.0f), kf::painterly::kArtifactMaxScales - 1);
    EXPECT_EQ(kf::painterly::artifactLargestScale(1.0f), 9);
    EXPECT_EQ(kf::painterly::artifactLargestScale(0.0f), 1);
    const Rgb16Image in = kftest::noisyGradient(600, 8, 0.05f, 3);
    MP_Params p = baseParams();
    p.p[0][0] = 0.5f;
    p.p[1][0] = 4.0f;
    p.p[2][0] = 0.5f;
    plainLayer(p, 3);
    int rc = -5;
    const Rgb16Image out = runWith(MP_calcPixelRemoveArtifacts, in, p, 8, true, &rc);
    EXPECT_EQ(rc, 0);
    // A success code alone would also come from a run that skipped the work, so the image must
    // have changed.
    EXPECT_GT(maxDiff(in, out), 0);
}

// The two operators that work on the destination take a separate source
// into it first: two buffers give what the run in place gives.
TEST_F(PaintTest, DestinationOperatorsWithTwoBuffersEqualTheRunInPlace) {
    const Rgb16Image in = kftest::noisyGradient(50, 40, 0.05f, 8);
    for (MP_OperatorEntry e : {MP_calcPixelDitherFS, MP_calcPixelRemoveArtifacts}) {
        MP_Params p = baseParams();
        p.p[0][0] = 0.8f;
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.8f;
        // One block serves both operators: row 1 is the layer row of dithering and row 3 that of
        // artifact removal.
        plainLayer(p, 1);
        plainLayer(p, 3);
        const Rgb16Image a = runWith(e, in, p, 4, true);
        const Rgb16Image b = runWith(e, in, p, 4, false);
        // The two ways must agree bit for bit. The check after it makes sure they do not agree
        // merely because neither changed the image.
        EXPECT_EQ(maxDiff(a, b), 0);
        EXPECT_GT(maxDiff(a, in), 0);
    }
}

// ------------------------------------------------------------ photographs

namespace {

// Luminance gradient magnitude (central differences) in 16-bit units.
// Neighbours beyond the border repeat the edge pixel.
double gradient(const Rgb16Image& img, int x, int y) {
    // Callers scan windows that reach past the border, so the coordinates are clamped before use.
    // The difference spans two pixels and is not halved: a ramp of 1000 per pixel gives 2000
    // inside the image, and 1000 at the border where one neighbour is the pixel itself.
    const int cx = std::clamp(x, 0, img.width - 1), cy = std::clamp(y, 0, img.height - 1);
    const int xl = std::max(cx - 1, 0), xr = std::min(cx + 1, img.width - 1);
    const int yt = std::max(cy - 1, 0), yb = std::min(cy + 1, img.height - 1);
    const double gx = lum(img, xr, cy) - lum(img, xl, cy);
    const double gy = lum(img, cx, yb) - lum(img, cx, yt);
    return std::sqrt(gx * gx + gy * gy);
}

}  // namespace

TEST_F(PaintTest, ChromaticAberrationHalvesASyntheticLateralShift) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.width == 0) FAIL() << "astronaut.png not installed (the set-up installs python3-skimage)";
    // Red one pixel to the right, blue one to the left: 2 px between them.
    Rgb16Image shifted = photo;
    const int W = photo.width, H = photo.height;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Red and blue are read from photo, not from shifted. Reading red from the copy would
            // fetch the value just written at x - 1 and smear the first column along the row.
            shifted.at(x, y, 0) = photo.at(std::max(x - 1, 0), y, 0);
            shifted.at(x, y, 2) = photo.at(std::min(x + 1, W - 1), y, 2);
        }
    MP_Params p = baseParams();
    p.p[0][0] = 0.1f;
    p.p[1][0] = 1.0f;
    plainLayer(p, 2);
    int rc = -5;
    const Rgb16Image out = runWith(MP_calcPixelChromaticAberration, shifted, p, 8, true, &rc);
    ASSERT_EQ(rc, 0);
    // The fringe: red against blue where the photograph itself is nearly
    // neutral but its luminance changes strongly.
    double before = 0.0, after = 0.0, flatWorst = 0.0;
    int edges = 0;
    for (int y = 2; y < H - 2; ++y)
        for (int x = 2; x < W - 2; ++x) {
            // Edges are chosen on the unshifted photograph, so the selection does not depend on
            // the fringe being measured. With |R - B| below 3000 there, most of the difference in
            // the shifted copy comes from the shift.
            const double g = gradient(photo, x, y);
            const int d0 = std::abs(int(photo.at(x, y, 0)) - int(photo.at(x, y, 2)));
            if (g > 12000.0 && d0 < 3000) {
                before += std::abs(int(shifted.at(x, y, 0)) - int(shifted.at(x, y, 2)));
                after += std::abs(int(out.at(x, y, 0)) - int(out.at(x, y, 2)));
                ++edges;
            } else if (g <= 12000.0) {
                // An area counts as flat only if no pixel of the 9 x 9 window has a gradient of
                // 1500 or more in the shifted image. This keeps pixels near an edge, which the
                // operator may rightly change, out of flatWorst.
                double local = 0.0;
                for (int dy = -4; dy <= 4; ++dy)
                    for (int dx = -4; dx <= 4; ++dx) local = std::max(local, gradient(shifted, x + dx, y + dy));
                if (local < 1500.0)
                    for (int c = 0; c < 3; ++c)
                        flatWorst = std::max(
                            flatWorst, double(std::abs(int(out.at(x, y, c)) - int(shifted.at(x, y, c)))));
            }
        }
    // Guards against a check on no data, and keeps the means printed below from dividing by zero.
    ASSERT_GT(edges, 200);
    std::printf("fringe: mean |R-B| %.0f -> %.0f over %d edge pixels; flat areas change at most %.0f\n",
                before / edges, after / edges, edges, flatWorst);
    // Both sums run over the same pixels, so comparing them is the same as comparing the means.
    EXPECT_LE(after, 0.5 * before);
    EXPECT_LE(flatWorst, 257.0);  // one 8-bit level
}

TEST_F(PaintTest, PencilPaintDrawsDarkRimsOnWhitePaper) {
    const Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.width == 0) FAIL() << "coffee.png not installed (the set-up installs python3-skimage)";
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;  // the least sensitive strokes
    p.p[1][0] = 0.5f;
    flatGradation(p, 2, 1.0f);
    plainLayer(p, 3);
    int rc = -5;
    const Rgb16Image out = runWith(MP_calcPixelPencilPaint, photo, p, 8, true, &rc);
    ASSERT_EQ(rc, 0);
    const int W = photo.width, H = photo.height;
    int flatCount = 0, white = 0, edgeCount = 0;
    double edgeMean = 0.0;
    for (int y = 3; y < H - 3; ++y)
        for (int x = 3; x < W - 3; ++x) {
            double local = 0.0;
            // The step of 3 takes nine samples, not the whole 7 x 7 window. The outer loops leave
            // a margin of 3, so the samples stay inside the image.
            for (int dy = -3; dy <= 3; dy += 3)
                for (int dx = -3; dx <= 3; dx += 3) local = std::max(local, gradient(photo, x + dx, y + dy));
            const double o = lum(out, x, y) * kK;
            // Pixels that are neither flat nor on a strong edge enter neither count, since the
            // test makes no claim about weak strokes.
            if (local < 1500.0) {
                ++flatCount;
                white += o > 0.9;
            } else if (gradient(photo, x, y) > 20000.0) {
                ++edgeCount;
                edgeMean += o;
            }
        }
    ASSERT_GT(flatCount, 1000);
    ASSERT_GT(edgeCount, 100);
    edgeMean /= edgeCount;
    std::printf("pencil: %.1f %% of flat areas white, strong edges at %.2f\n", 100.0 * white / flatCount, edgeMean);
    EXPECT_GE(white, flatCount * 6 / 10);
    EXPECT_LT(edgeMean, 0.6);
}

TEST_F(PaintTest, DitherKeepsBlockMeansOnAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.width == 0) FAIL() << "coffee.png not installed (the set-up installs python3-skimage)";
    MP_Params p = baseParams();
    p.p[0][0] = 1.0f;
    plainLayer(p, 1);
    int rc = -5;
    const Rgb16Image out = runWith(MP_calcPixelDitherFS, photo, p, 8, false, &rc);
    ASSERT_EQ(rc, 0);
    const double level = 65535.0 / 32.0;
    double worst = 0.0;
    int blocks = 0, within = 0;
    // Only complete blocks are compared. A remainder of fewer than 16 columns or rows at the right
    // or bottom is left out, so dividing by 256 is right for each block.
    for (int by = 0; by + 16 <= photo.height; by += 16)
        for (int bx = 0; bx + 16 <= photo.width; bx += 16)
            for (int c = 0; c < 3; ++c) {
                double a = 0.0, b = 0.0;
                for (int y = by; y < by + 16; ++y)
                    for (int x = bx; x < bx + 16; ++x) {
                        a += photo.at(x, y, c);
                        b += out.at(x, y, c);
                    }
                worst = std::max(worst, std::abs(a - b) / 256.0);
                ++blocks;
                within += std::abs(a - b) / 256.0 <= level;
            }
    // The diffused error is weighted by the target's own value (up to four
    // times the error at white), so bright blocks drift up a little more.
    std::printf("dither: %.1f %% of 16 x 16 block means within one level, worst %.2f levels\n",
                100.0 * within / blocks, worst / level);
    // Single blocks may exceed one level of 2048, but no more than one in twenty. The worst one is
    // held to 1.5 levels, about 3072.
    EXPECT_GE(within, blocks * 95 / 100);
    EXPECT_LE(worst, 1.5 * level);
}
