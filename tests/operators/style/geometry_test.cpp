// The geometric style operators: neutral settings against a plain bilinear
// reference, the cases where one setting shows the mapping (black bands of
// a quarter turn, the frame of the smallest size, streaks and blurs that
// leave pixels alone), in-place runs, and round trips on a real photograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/samplers.h"
#include "runtime/dispatcher.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_shared.h"
#include "operators/style/style_frame.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class GeometryTest : public CoreTest {
protected:
    void TearDown() override {
        kf::style::forceFullWorkerForTests(false);
        CoreTest::TearDown();
    }
};

// Smooth colour ramps: neighbouring samples differ little, so positions that
// differ by a hair give values within a level or two.
Rgb16Image smoothScene(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / float(w), fy = float(y) / float(h);
            img.at(x, y, 0) = uint16_t(3000.0f + 55000.0f * fx);
            img.at(x, y, 1) = uint16_t(5000.0f + 50000.0f * fy);
            img.at(x, y, 2) = uint16_t(20000.0f + 20000.0f * std::sin(3.0f * fx + 2.0f * fy));
        }
    return img;
}

// Gentle ramps (about 60 levels per pixel): a position a sixtieth of a pixel
// off changes a value by at most a level.
Rgb16Image gentleScene(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / float(w), fy = float(y) / float(h);
            img.at(x, y, 0) = uint16_t(20000.0f + 5800.0f * fx);
            img.at(x, y, 1) = uint16_t(30000.0f + 3600.0f * fy);
            img.at(x, y, 2) = uint16_t(25000.0f + 3000.0f * fx + 2000.0f * fy);
        }
    return img;
}

// The source resampled by `scale` about the image centre with the core's
// bilinear sampler, black outside.
Rgb16Image scaledReference(const Rgb16Image& src, float scale) {
    Rgb16Image out(src.width, src.height);
    const float cx = float(src.width) * 0.5f, cy = float(src.height) * 0.5f;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const float sx = (float(x) - cx) * scale + cx, sy = (float(y) - cy) * scale + cy;
            if (!(sx >= 0.0f && sx < float(src.width) && sy >= 0.0f && sy < float(src.height))) continue;
            int v[3];
            MP_GetPixel16BilinearInt(sx, sy, src.width, src.height, src.data(), &v[0], &v[1], &v[2]);
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = uint16_t(v[c]);
        }
    return out;
}

using Setter = std::function<void(MP_Params&)>;

struct Neutral {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    float scale;  // 0.9995: the operator enlarges by 1 / 0.9995 at its neutral settings
    Setter set;
    int tolerance = 1;
};

std::vector<Neutral> neutralCases() {
    return {
        {"Rotate 0.5/0.5/0", MP_calcPixelRotate, KF_ST_ROTATE_LAYER_ROW, 0.9995f,
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.5f;
             p.p[3][0] = p.p[3][1] = 0.5f;
         }},
        {"ChromaticZoom all 0.5", MP_calcPixelChromaticZoom, KF_ST_CHROMZOOM_LAYER_ROW, 1.0f,
         [](MP_Params& p) {
             p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f;
             p.p[4][0] = p.p[4][1] = 0.5f;
         }},
        {"Airbag k 1 d 1", MP_calcPixelAirbag, KF_ST_AIRBAG_LAYER_ROW, 1.0f,
         // The radius table's step and the 0.0001 the radius is divided
         // with move positions by up to a fortieth of a pixel.
         [](MP_Params& p) { p.p[2][0] = p.p[2][1] = 0.5f; }, 2},
        {"Horizon 0.5", MP_calcPixelHorizon, KF_ST_HORIZON_LAYER_ROW, 0.9995f,
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[2][0] = p.p[2][1] = 0.5f;
         }},
        {"AddFrame p 1", MP_calcPixelAddFrame, KF_ST_ADDFRAME_LAYER_ROW, 0.9995f,
         [](MP_Params& p) {
             p.p[0][0] = 1.0f;
             p.p[1][0] = p.p[1][1] = 0.5f;
         }},
        {"Trapez all 0.5", MP_calcPixelTrapez, KF_ST_TRAPEZ_LAYER_ROW, 1.0f,
         [](MP_Params& p) { p.p[0][0] = p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f; }},
        {"Perspective 0.5/0.5/0", MP_calcPixelPerspective, KF_ST_PERSPECTIVE_LAYER_ROW, 1.0f,
         [](MP_Params& p) {
             p.p[0][0] = p.p[1][0] = 0.5f;
             p.p[3][0] = p.p[3][1] = 0.5f;
         }},
        {"Twirl neutral", MP_calcPixelTwirl, KF_ST_TWIRL_LAYER_ROW, 0.9995f,
         [](MP_Params& p) {
             p.p[0][0] = 0.7f;
             p.p[1][0] = 0.5f;
             p.p[3][0] = p.p[3][1] = 0.5f;
         }},
        {"Magnet neutral", MP_calcPixelMagnet, KF_ST_MAGNET_LAYER_ROW, 1.0f,
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.4f;
             p.p[3][0] = p.p[3][1] = 0.5f;
         }},
        {"HorMirror 0.5", MP_calcPixelHorMirror, KF_ST_MIRROR_LAYER_ROW, 1.0f,
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][0] = 0.5f;
         }},
        {"VerMirror 0.5", MP_calcPixelVerMirror, KF_ST_MIRROR_LAYER_ROW, 1.0f,
         [](MP_Params& p) {
             p.p[0][0] = 0.5f;
             p.p[1][1] = 0.5f;
         }},
    };
}

}  // namespace

// Each operator at its neutral settings reproduces the source, resampled
// about the centre by its fixed factor, with the fast and the full worker.
TEST_F(GeometryTest, NeutralSettingsMatchABilinearResample) {
    const Rgb16Image src = gentleScene(97, 61);
    for (const Neutral& c : neutralCases()) {
        const Rgb16Image ref = scaledReference(src, c.scale);
        for (bool full : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (full ? " full" : " fast"));
            kf::style::forceFullWorkerForTests(full);
            MP_Params p = kfstyle::block(c.layerRow);
            c.set(p);
            int rc = -5;
            const Rgb16Image out = kfstyle::run(c.entry, src, p, &rc);
            EXPECT_EQ(rc, 0);
            EXPECT_LE(kftest::maxDiff(out, ref), c.tolerance);
        }
    }
}

// A quarter turn about the centre of a landscape image: the turned source
// is as wide as the image is high, so bands at the left and right stay
// black; the middle holds the picture.
TEST_F(GeometryTest, RotateByAQuarterTurnLeavesBlackSideBands) {
    const Rgb16Image src = kfstyle::colourScene(120, 60);
    for (float turn : {0.25f, 0.75f}) {
        MP_Params p = kfstyle::block(KF_ST_ROTATE_LAYER_ROW);
        p.p[0][0] = turn;
        p.p[1][0] = 0.5f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        const Rgb16Image out = kfstyle::run(MP_calcPixelRotate, src, p);
        for (int y = 0; y < 60; ++y)
            for (int x : {0, 10, 25, 95, 110, 119})
                for (int c = 0; c < 3; ++c) ASSERT_EQ(out.at(x, y, c), 0) << turn << " " << x << "," << y;
        // The middle column of the result is the middle row of the source.
        for (int y = 5; y < 55; ++y) EXPECT_GT(int(out.at(60, y, 0)) + out.at(60, y, 1) + out.at(60, y, 2), 0);
    }
}

// Turning a photograph by +theta and back by -theta loses only the
// resampling blur inside the inscribed circle.
TEST_F(GeometryTest, RotatingAPhotographThereAndBackKeepsItInsideTheCircle) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.width == 0) FAIL() << "astronaut.png not installed (the set-up installs python3-skimage)";
    for (float turn : {0.45f, 0.3f}) {
        MP_Params p = kfstyle::block(KF_ST_ROTATE_LAYER_ROW);
        p.p[0][0] = turn;
        p.p[1][0] = 0.5f;
        p.p[3][0] = p.p[3][1] = 0.5f;
        const Rgb16Image there = kfstyle::run(MP_calcPixelRotate, photo, p);
        p.p[0][0] = 1.0f - turn;
        const Rgb16Image back = kfstyle::run(MP_calcPixelRotate, there, p);
        const int w = photo.width, h = photo.height;
        const float r = 0.45f * float(std::min(w, h));
        double se = 0.0;
        size_t n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = float(x) - 0.5f * float(w), dy = float(y) - 0.5f * float(h);
                if (dx * dx + dy * dy > r * r) continue;
                for (int c = 0; c < 3; ++c) {
                    const double d = (double(back.at(x, y, c)) - double(photo.at(x, y, c))) / 65535.0;
                    se += d * d;
                    ++n;
                }
            }
        const double psnr = 10.0 * std::log10(1.0 / (se / double(n)));
        EXPECT_GT(psnr, 30.0) << turn;
    }
}

// The twist is given per pixel of the full-size image: a half-size preview
// turns twice as much per pixel of radius.
TEST_F(GeometryTest, RotateTwistFollowsThePreviewScale) {
    const Rgb16Image big = kfstyle::colourScene(160, 160);
    Rgb16Image half(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            for (int c = 0; c < 3; ++c) half.at(x, y, c) = big.at(2 * x, 2 * y, c);
    MP_Params p = kfstyle::block(KF_ST_ROTATE_LAYER_ROW);
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.2f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    const Rgb16Image full = kfstyle::run(MP_calcPixelRotate, big, p);
    p.previewscalingfactor = 0.5f;
    const Rgb16Image preview = kfstyle::run(MP_calcPixelRotate, half, p);
    // Same picture at half size: compare on a coarse grid, away from edges.
    int close = 0, total = 0;
    for (int y = 10; y < 70; y += 3)
        for (int x = 10; x < 70; x += 3) {
            ++total;
            close += std::abs(int(preview.at(x, y, 0)) - int(full.at(2 * x, 2 * y, 0))) < 4000;
        }
    EXPECT_GT(close, total * 9 / 10);
    // And a preview scale of 0 is taken as full size, not as an endless twist.
    p.previewscalingfactor = 0.0f;
    const Rgb16Image zero = kfstyle::run(MP_calcPixelRotate, big, p);
    EXPECT_EQ(zero.px, full.px);
}

// Waves without amplitude and zoom do not move the picture; the caustic curve
// alone brightens it by 1.001 .. 1.501 where it is above 0.
TEST_F(GeometryTest, WaveDistortWithoutAmplitudeOnlyAddsTheCaustic) {
    const Rgb16Image src = smoothScene(64, 48);
    MP_Params p = kfstyle::block(KF_ST_WAVE_LAYER_ROW);
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.7f;
    p.anim_count = 3.0f;
    const Rgb16Image same = kfstyle::run(MP_calcPixelWaveDistort, src, p);
    EXPECT_LE(kftest::maxDiff(same, src), 1);
    const float one[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    kfstyle::knots(p, KF_ST_WAVE_CURVE_ROW, one);
    const Rgb16Image bright = kfstyle::run(MP_calcPixelWaveDistort, src, p);
    for (size_t i = 0; i < src.px.size(); ++i) {
        if (src.px[i] < 100) continue;
        const float r = float(bright.px[i]) / float(src.px[i]);
        ASSERT_GE(r, 1.0f) << i;
        ASSERT_LE(r, 1.502f) << i;
    }
    // With amplitudes the picture moves.
    p.p[2][0] = p.p[3][0] = 0.5f;
    kfstyle::knots(p, KF_ST_WAVE_CURVE_ROW, {0, 0, 0.2f, 0, 0.4f, 0, 0.6f, 0, 0.8f, 0, 1, 0});
    EXPECT_GT(kftest::maxDiff(kfstyle::run(MP_calcPixelWaveDistort, src, p), src), 1000);
}

// Red zoomed out alone: green and blue are only scaled by the common zoom,
// red is sampled farther out and so differs from them towards the edges.
TEST_F(GeometryTest, ChromaticZoomSeparatesTheChannelsTowardsTheEdges) {
    const Rgb16Image grey = [] {
        Rgb16Image g = smoothScene(101, 81);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) g.at(x, y, 0) = g.at(x, y, 2) = g.at(x, y, 1);
        return g;
    }();
    MP_Params p = kfstyle::block(KF_ST_CHROMZOOM_LAYER_ROW);
    p.p[0][0] = p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    p.p[4][0] = p.p[4][1] = 0.5f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelChromaticZoom, grey, p);
    EXPECT_EQ(out.at(50, 40, 0), out.at(50, 40, 1));                 // centre
    EXPECT_GT(std::abs(int(out.at(50, 2, 0)) - int(out.at(50, 2, 1))), 100);  // top edge
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) ASSERT_EQ(out.at(x, y, 1), out.at(x, y, 2));
}

// The smallest size puts the whole picture into the middle half, framed in
// black; with the fixed point in the top left corner the frame lies only at
// the right and bottom.
TEST_F(GeometryTest, AddFrameShrinksThePictureIntoABlackFrame) {
    const Rgb16Image src = smoothScene(100, 80);
    MP_Params p = kfstyle::block(KF_ST_ADDFRAME_LAYER_ROW);
    p.p[1][0] = p.p[1][1] = 0.5f;
    const Rgb16Image mid = kfstyle::run(MP_calcPixelAddFrame, src, p);
    auto black = [](const Rgb16Image& img, int x, int y) {
        return img.at(x, y, 0) == 0 && img.at(x, y, 1) == 0 && img.at(x, y, 2) == 0;
    };
    for (int x : {0, 20, 24, 76, 99}) EXPECT_TRUE(black(mid, x, 40)) << x;
    for (int y : {0, 19, 61, 79}) EXPECT_TRUE(black(mid, 50, y)) << y;
    for (int x : {26, 50, 73}) EXPECT_FALSE(black(mid, x, 40)) << x;
    // The corner of the picture sits at about (W/4, H/4).
    EXPECT_NEAR(mid.at(26, 21, 0), src.at(0, 0, 0), 2500);
    p.p[1][0] = p.p[1][1] = 0.0f;
    const Rgb16Image corner = kfstyle::run(MP_calcPixelAddFrame, src, p);
    EXPECT_FALSE(black(corner, 0, 0));
    EXPECT_FALSE(black(corner, 48, 38));
    EXPECT_TRUE(black(corner, 60, 10));
    EXPECT_TRUE(black(corner, 10, 50));
}

// Keystone and stretch cases where the mapping is known in closed form.
TEST_F(GeometryTest, TrapezKeystoneAndStretch) {
    const Rgb16Image src = smoothScene(120, 90);
    MP_Params p = kfstyle::block(KF_ST_TRAPEZ_LAYER_ROW);
    p.p[0][0] = p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.5f;
    // Vertical stretch 1: the top half fills the whole height.
    p.p[2][0] = 1.0f;
    Rgb16Image out = kfstyle::run(MP_calcPixelTrapez, src, p);
    EXPECT_NEAR(out.at(60, 88, 1), src.at(60, 44, 1), 400);
    EXPECT_NEAR(out.at(60, 0, 1), src.at(60, 0, 1), 1);
    // Vertical keystone 1: the top row stays, the bottom row shows about
    // the middle half of the source's bottom row.
    p.p[2][0] = 0.5f;
    p.p[0][0] = 1.0f;
    out = kfstyle::run(MP_calcPixelTrapez, src, p);
    for (int x = 0; x < 120; x += 7) EXPECT_NEAR(out.at(x, 0, 0), src.at(x, 0, 0), 1) << x;
    EXPECT_NEAR(out.at(0, 89, 0), src.at(30, 89, 0), 700);
    EXPECT_NEAR(out.at(119, 89, 0), src.at(89, 89, 0), 700);
}

// Perspective with zoom 1 (z = 0.5) and no tilt enlarges twice about the centre.
TEST_F(GeometryTest, PerspectiveZoomEnlargesAboutTheCentre) {
    const Rgb16Image src = smoothScene(80, 60);
    MP_Params p = kfstyle::block(KF_ST_PERSPECTIVE_LAYER_ROW);
    p.p[0][0] = p.p[1][0] = 0.5f;
    p.p[2][0] = 1.0f;
    p.p[3][0] = p.p[3][1] = 0.5f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelPerspective, src, p);
    EXPECT_LE(kftest::maxDiff(out, scaledReference(src, 0.5f)), 1);
    // A tilt changes the picture and keeps the centre lines.
    p.p[2][0] = 0.0f;
    p.p[0][0] = 0.8f;
    const Rgb16Image tilted = kfstyle::run(MP_calcPixelPerspective, src, p);
    EXPECT_GT(kftest::maxDiff(tilted, src), 1000);
    for (int x = 0; x < 80; x += 5) EXPECT_NEAR(tilted.at(x, 30, 0), src.at(x, 30, 0), 1) << x;
}

// Horizon turns by at most 10 degrees: the corners go black at the ends of
// the range, a zoom brings them back.
TEST_F(GeometryTest, HorizonTurnsTheCornersBlackAndZoomFillsThem) {
    const Rgb16Image src = smoothScene(120, 80);
    MP_Params p = kfstyle::block(KF_ST_HORIZON_LAYER_ROW);
    p.p[2][0] = p.p[2][1] = 0.5f;
    for (float end : {0.0f, 1.0f}) {
        p.p[0][0] = end;
        p.p[1][0] = 0.0f;
        const Rgb16Image out = kfstyle::run(MP_calcPixelHorizon, src, p);
        const int blackCorners = (out.at(0, 0, 1) == 0) + (out.at(119, 0, 1) == 0) + (out.at(0, 79, 1) == 0) +
                                 (out.at(119, 79, 1) == 0);
        EXPECT_EQ(blackCorners, 4) << end;
        p.p[1][0] = 0.3f;
        const Rgb16Image zoomed = kfstyle::run(MP_calcPixelHorizon, src, p);
        EXPECT_NE(zoomed.at(0, 0, 1), 0);
        EXPECT_NE(zoomed.at(119, 79, 1), 0);
    }
}

// Mirror at full strength: one half becomes the mirror image of the other;
// the axis column keeps its colour; columns whose mirror lies outside keep
// theirs.
TEST_F(GeometryTest, MirrorsCopyOneSideOntoTheOther) {
    const Rgb16Image src = kfstyle::colourScene(64, 40);
    MP_Params p = kfstyle::block(KF_ST_MIRROR_LAYER_ROW);
    p.p[1][0] = 0.5f;  // axis column 32
    p.p[0][0] = 0.0f;  // left takes the right
    Rgb16Image out = kfstyle::run(MP_calcPixelHorMirror, src, p);
    for (int y = 0; y < 40; y += 3) {
        for (int x = 1; x < 32; ++x) ASSERT_EQ(out.at(x, y, 0), src.at(64 - x, y, 0)) << x;
        EXPECT_EQ(out.at(0, y, 0), src.at(0, y, 0));  // mirror column 64 is outside
        for (int x = 32; x < 64; ++x) ASSERT_EQ(out.at(x, y, 2), src.at(x, y, 2)) << x;
    }
    p.p[0][0] = 1.0f;  // right takes the left
    out = kfstyle::run(MP_calcPixelHorMirror, src, p);
    for (int x = 33; x < 64; ++x) ASSERT_EQ(out.at(x, 7, 1), src.at(64 - x, 7, 1)) << x;
    // The vertical mirror does the same with rows.
    p.p[0][0] = 0.0f;
    p.p[1][1] = 0.5f;
    out = kfstyle::run(MP_calcPixelVerMirror, src, p);
    for (int y = 1; y < 20; ++y) ASSERT_EQ(out.at(9, y, 1), src.at(9, 40 - y, 1)) << y;
    // Axis at the right edge: every mirror position of the right side is
    // outside, so nothing changes.
    p.p[0][0] = 1.0f;
    p.p[1][0] = 1.0f;
    EXPECT_LE(kftest::maxDiff(kfstyle::run(MP_calcPixelHorMirror, src, p), src), 0);
}

// The swirl turns most at a third of its radius and not at all beyond it;
// the magnet moves only pixels inside its circle.
TEST_F(GeometryTest, TwirlAndMagnetMoveOnlyInsideTheirRadius) {
    const Rgb16Image src = kfstyle::colourScene(96, 96);
    MP_Params p = kfstyle::block(KF_ST_TWIRL_LAYER_ROW);
    p.p[0][0] = 0.5f;  // radius 24
    p.p[1][0] = 0.0f;
    p.previewscalingfactor = 0.02f;  // a strong swirl on a small image
    p.p[3][0] = p.p[3][1] = 0.5f;
    const Rgb16Image twirl = kfstyle::run(MP_calcPixelTwirl, src, p);
    const Rgb16Image ref = scaledReference(src, 0.9995f);
    EXPECT_GT(std::abs(int(twirl.at(56, 48, 0)) - int(ref.at(56, 48, 0))) +
                  std::abs(int(twirl.at(56, 48, 1)) - int(ref.at(56, 48, 1))),
              300);
    for (int x : {0, 10, 85, 95}) EXPECT_NEAR(twirl.at(x, 48, 0), ref.at(x, 48, 0), 2) << x;
    p = kfstyle::block(KF_ST_MAGNET_LAYER_ROW);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.25f;  // radius 24
    p.p[3][0] = p.p[3][1] = 0.5f;
    const Rgb16Image magnet = kfstyle::run(MP_calcPixelMagnet, src, p);
    for (int x : {0, 20, 75, 95}) EXPECT_EQ(magnet.at(x, 48, 0), src.at(x, 48, 0)) << x;
    EXPECT_GT(kftest::maxDiff(magnet, src), 500);
    // A radius of 0 leaves every pixel, the centre one too.
    p.p[1][0] = 0.0f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelMagnet, src, p).px, src.px);
}

// Streaks of length 1 without glow are the pixels themselves; streaks with
// the full curve darken a bright dot's surroundings towards the centre only.
TEST_F(GeometryTest, WarpOfLengthOneWithoutGlowIsTheIdentity) {
    const Rgb16Image src = kfstyle::colourScene(70, 50);
    MP_Params p = kfstyle::block(KF_ST_WARP_LAYER_ROW);
    const float one[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    kfstyle::knots(p, KF_ST_WARP_CURVE_ROW, one);
    p.p[2][0] = p.p[2][1] = 0.5f;
    for (bool full : {false, true}) {
        kf::style::forceFullWorkerForTests(full);
        EXPECT_EQ(kfstyle::run(MP_calcPixelWarp, src, p).px, src.px) << full;
    }
    // Glow alone moves each channel towards min(1, 1.414 o^2).
    p.p[1][0] = 1.0f;
    const Rgb16Image glow = kfstyle::run(MP_calcPixelWarp, src, p);
    for (size_t i = 0; i < src.px.size(); i += 97) {
        const float o = float(src.px[i]) / 65535.0f;
        EXPECT_NEAR(float(glow.px[i]) / 65535.0f, std::min(1.0f, 2.0f * o * o * 0.707f), 2e-4f) << i;
    }
    // A long streak takes the colours between the pixel and the centre.
    p.p[1][0] = 0.0f;
    p.p[0][0] = 1.0f;
    EXPECT_GT(kftest::maxDiff(kfstyle::run(MP_calcPixelWarp, src, p), src), 2000);
}

// A single white dot on black, blurred along a drawn line, spreads into a
// segment along that line: the principal axis of the bright pixels lies
// within 2 degrees of the line.
TEST_F(GeometryTest, DirBlurSpreadsADotAlongTheDrawnLine) {
    const int n = 121;
    Rgb16Image dot(n, n);
    for (int c = 0; c < 3; ++c) dot.at(60, 60, c) = 65535;
    for (float deg : {0.0f, 30.0f, 90.0f, 135.0f}) {
        SCOPED_TRACE(deg);
        const float rad = deg * 3.14159265f / 180.0f;
        MP_Params p = kfstyle::block(KF_ST_DIRBLUR_LAYER_ROW);
        const float one[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
        kfstyle::knots(p, KF_ST_DIRBLUR_CURVE_ROW, one);
        // A line of 100 pixels through the middle: segments of 25 pixels.
        p.p[1][0] = 0.5f - 50.0f * std::cos(rad) / float(n);
        p.p[1][1] = 0.5f - 50.0f * std::sin(rad) / float(n);
        p.p[1][2] = 0.5f + 50.0f * std::cos(rad) / float(n);
        p.p[1][3] = 0.5f + 50.0f * std::sin(rad) / float(n);
        const Rgb16Image out = kfstyle::run(MP_calcPixelDirBlur, dot, p);
        double sw = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double w = out.at(x, y, 1);
                sw += w;
                sx += w * x;
                sy += w * y;
            }
        ASSERT_GT(sw, 0.0);
        const double mx = sx / sw, my = sy / sw;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double w = out.at(x, y, 1);
                sxx += w * (x - mx) * (x - mx);
                syy += w * (y - my) * (y - my);
                sxy += w * (x - mx) * (y - my);
            }
        double axis = 0.5 * std::atan2(2.0 * sxy, sxx - syy) * 180.0 / 3.14159265;
        double diff = std::fmod(std::fabs(axis - deg), 180.0);
        diff = std::min(diff, 180.0 - diff);
        EXPECT_LT(diff, 2.0) << axis;
        // A segment, not a blob: the second moments across and along differ widely.
        const double mean = 0.5 * (sxx + syy), dev = std::sqrt(0.25 * (sxx - syy) * (sxx - syy) + sxy * sxy);
        EXPECT_GT(mean + dev, 20.0 * (mean - dev));
    }
}

// With a zero-length line the only sample is the pixel itself: the blur
// changes pixels only through the glow, the deblur not at all.
TEST_F(GeometryTest, ZeroLengthLineChangesPixelsOnlyThroughTheGlow) {
    const Rgb16Image src = kfstyle::colourScene(50, 40);
    MP_Params p = kfstyle::block(KF_ST_DIRBLUR_LAYER_ROW);
    const float one[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    kfstyle::knots(p, KF_ST_DIRBLUR_CURVE_ROW, one);
    p.p[1][0] = p.p[1][2] = 0.3f;
    p.p[1][1] = p.p[1][3] = 0.6f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelDirBlur, src, p).px, src.px);
    p.p[0][0] = 1.0f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelDirSharpen, src, p).px, src.px);
    const Rgb16Image glow = kfstyle::run(MP_calcPixelDirBlur, src, p);
    for (size_t i = 0; i < src.px.size(); i += 31) {
        const float o = float(src.px[i]) / 65535.0f;
        EXPECT_NEAR(float(glow.px[i]) / 65535.0f, std::min(1.0f, 2.0f * o * o * 0.707f), 2e-4f) << i;
    }
}

// A very long line whose sample step does not divide the sample count: the
// streak mean then exceeds 1 slightly, and the deblur's difference must stay
// inside its table (the sanitizer build checks the reads).
TEST_F(GeometryTest, DirSharpenOfALongLineStaysInsideItsTable) {
    const int w = 8000, h = 16;
    Rgb16Image src(w, h, 65535);
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c) src.at(4000, y, c) = 0;
    MP_Params p = kfstyle::block(KF_ST_DIRBLUR_LAYER_ROW);
    const float one[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    kfstyle::knots(p, KF_ST_DIRBLUR_CURVE_ROW, one);
    p.previewscalingfactor = 0.998f;  // n = 499, step 2
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;
    p.p[1][2] = 1.0f;
    p.p[1][1] = p.p[1][3] = 0.5f;
    int rc = -5;
    const Rgb16Image out = kfstyle::run(MP_calcPixelDirSharpen, src, p, &rc);
    EXPECT_EQ(rc, 0);
    // Far from the black column the mean exceeds white by 1/499, which the
    // deblur answers with a slight darkening (kept: the weights are step / n).
    EXPECT_GT(out.at(100, 8, 0), 63000);
    // The black column sees a mean above 1: the difference, more than the
    // table holds, takes its last entry and the column stays black.
    EXPECT_EQ(out.at(4000, 8, 0), 0);
}

// The blur along the drawn line on a photograph: the mean derivative along
// the line drops by a large factor, across it far less; the deblur raises
// the one across the line.
TEST_F(GeometryTest, DirBlurOnAPhotographActsAlongItsLine) {
    const Rgb16Image photo = kftest::skimagePhoto("chelsea.png");
    if (photo.width == 0) FAIL() << "chelsea.png not installed (the set-up installs python3-skimage)";
    const int w = photo.width, h = photo.height;
    MP_Params p = kfstyle::block(KF_ST_DIRBLUR_LAYER_ROW);
    const float one[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    kfstyle::knots(p, KF_ST_DIRBLUR_CURVE_ROW, one);
    p.p[1][0] = 0.3f;
    p.p[1][2] = 0.7f;  // horizontal line of 0.4 W: segments of 0.1 W
    p.p[1][1] = p.p[1][3] = 0.5f;
    auto derivative = [&](const Rgb16Image& img, int ddx, int ddy) {
        double s = 0;
        size_t n = 0;
        for (int y = 40; y < h - 40; y += 2)
            for (int x = 60; x < w - 60; x += 2) {
                s += std::abs(int(img.at(x + ddx, y + ddy, 1)) - int(img.at(x, y, 1)));
                ++n;
            }
        return s / double(n);
    };
    const Rgb16Image blurred = kfstyle::run(MP_calcPixelDirBlur, photo, p);
    const double along0 = derivative(photo, 1, 0), across0 = derivative(photo, 0, 1);
    const double along1 = derivative(blurred, 1, 0), across1 = derivative(blurred, 0, 1);
    EXPECT_GT(along0 / along1, 5.0);
    EXPECT_LT(across0 / across1, along0 / along1 / 2.0);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.45f;
    p.p[1][2] = 0.55f;
    p.p[1][1] = 0.2f;  // a short vertical line: sharpening across rows
    p.p[1][3] = 0.8f;
    p.p[1][0] = p.p[1][2] = 0.5f;
    const Rgb16Image sharp = kfstyle::run(MP_calcPixelDirSharpen, photo, p);
    EXPECT_GT(derivative(sharp, 0, 1), across0 * 1.1);
}

// Without an arc every sample falls on the pixel itself (or, after the
// table's truncation, a neighbour): the spin blur leaves a smooth picture.
TEST_F(GeometryTest, RadialBlurWithoutAnArcLeavesPixelsAlone) {
    const Rgb16Image src = kfstyle::colourScene(60, 40);
    MP_Params p = kfstyle::block(KF_ST_RADIALBLUR_LAYER_ROW);
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    const Rgb16Image same = kfstyle::run(MP_calcPixelRadialBlur, src, p);
    int moved = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // The sample is the pixel or its left, upper or upper-left neighbour
    // (within the level the float mean can lose).
            bool match = false;
            for (int dy = 0; dy <= 1 && !match; ++dy)
                for (int dx = 0; dx <= 1 && !match; ++dx)
                    match = x - dx >= 0 && y - dy >= 0 &&
                            std::abs(int(same.at(x, y, 0)) - int(src.at(x - dx, y - dy, 0))) <= 1 &&
                            std::abs(int(same.at(x, y, 2)) - int(src.at(x - dx, y - dy, 2))) <= 1;
            moved += !match;
        }
    EXPECT_EQ(moved, 0);
    // No samples at all: every pixel keeps its colour.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.1f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelRadialBlur, src, p).px, src.px);
    // An arc blurs, most at the rim.
    p.p[0][0] = 1.0f;
    const Rgb16Image spun = kfstyle::run(MP_calcPixelRadialBlur, src, p);
    EXPECT_GT(kftest::maxDiff(spun, src), 3000);
    // A preview scale of 0 is taken as full size, not as an endless arc.
    p.previewscalingfactor = 0.0f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelRadialBlur, src, p).px, spun.px);
}

// The kaleidoscope reports one step per pass: n - 1 passes for n segments,
// then the range stretch and the composition.
TEST_F(GeometryTest, KaleidoskopRunsOnePassLessThanItsSegments) {
    const Rgb16Image src = kfstyle::colourScene(40, 30);
    for (const auto& [slider, n] : {std::pair{0.0f, 3}, std::pair{1.0f, 16}}) {
        MP_Params p = kfstyle::block(KF_ST_KALEIDO_LAYER_ROW);
        p.p[0][0] = slider;
        p.p[1][0] = 0.5f;
        p.p[3][0] = 0.1f;
        p.p[4][0] = p.p[4][1] = 0.5f;
        kfstyle::ProgressRecorder rec;
        MP_ProgressStep = 1;
        MP_ProgressStart = 0.0f;
        MP_ProgressRange = 1.0f;
        const Rgb16Image out = kfstyle::run(MP_calcPixelKaleidoskop, src, p);
        // Reports before the one at 0.8 (after the passes).
        int passes = 0;
        for (float v : rec.reports) {
            if (std::fabs(v - 0.8f) < 1e-6f) break;
            ++passes;
        }
        MP_ProgressStep = -1;
        EXPECT_EQ(passes, n - 1) << n;
        EXPECT_GT(kftest::maxDiff(out, src), 1000);
    }
}

// Every operator gives the same result in place as with two buffers.
TEST_F(GeometryTest, InPlaceEqualsTwoBuffers) {
    const Rgb16Image src = kfstyle::colourScene(53, 37);
    struct Op {
        MP_OperatorEntry entry;
        int layerRow;
        std::vector<std::pair<int, float>> values;  // row * 16 + column, value
    };
    const Op ops[] = {
        {MP_calcPixelWaveDistort, KF_ST_WAVE_LAYER_ROW, {{0, 0.3f}, {16, 0.6f}, {32, 0.5f}, {48, 0.5f}, {81, 1.0f}}},
        {MP_calcPixelAirbag, KF_ST_AIRBAG_LAYER_ROW, {{0, 1.0f}, {16, 0.3f}, {32, 0.4f}, {33, 0.6f}}},
        {MP_calcPixelRotate, KF_ST_ROTATE_LAYER_ROW, {{0, 0.4f}, {16, 0.3f}, {32, 0.2f}, {48, 0.5f}, {49, 0.5f}}},
        {MP_calcPixelChromaticZoom, KF_ST_CHROMZOOM_LAYER_ROW, {{0, 1.0f}, {16, 0.2f}, {32, 0.7f}, {64, 0.5f}}},
        {MP_calcPixelAddFrame, KF_ST_ADDFRAME_LAYER_ROW, {{0, 0.2f}, {16, 0.4f}, {17, 0.5f}}},
        {MP_calcPixelTrapez, KF_ST_TRAPEZ_LAYER_ROW, {{0, 0.8f}, {16, 0.3f}, {32, 0.6f}, {48, 0.4f}}},
        {MP_calcPixelPerspective, KF_ST_PERSPECTIVE_LAYER_ROW, {{0, 0.8f}, {16, 0.3f}, {48, 0.5f}, {49, 0.5f}}},
        {MP_calcPixelHorizon, KF_ST_HORIZON_LAYER_ROW, {{0, 0.1f}, {16, 0.1f}, {32, 0.5f}, {33, 0.5f}}},
        {MP_calcPixelHorMirror, KF_ST_MIRROR_LAYER_ROW, {{0, 0.1f}, {16, 0.6f}}},
        {MP_calcPixelVerMirror, KF_ST_MIRROR_LAYER_ROW, {{0, 0.9f}, {17, 0.4f}}},
        {MP_calcPixelTwirl, KF_ST_TWIRL_LAYER_ROW, {{0, 0.8f}, {16, 0.1f}, {48, 0.5f}, {49, 0.5f}}},
        {MP_calcPixelMagnet, KF_ST_MAGNET_LAYER_ROW, {{0, 0.9f}, {16, 0.4f}, {48, 0.5f}, {49, 0.5f}}},
        {MP_calcPixelWarp, KF_ST_WARP_LAYER_ROW, {{0, 0.8f}, {16, 0.5f}, {32, 0.3f}, {33, 0.6f}, {49, 1.0f}}},
        {MP_calcPixelDirBlur, KF_ST_DIRBLUR_LAYER_ROW, {{0, 0.3f}, {16, 0.1f}, {17, 0.2f}, {18, 0.9f}, {19, 0.7f}}},
        {MP_calcPixelDirSharpen, KF_ST_DIRBLUR_LAYER_ROW, {{0, 0.8f}, {16, 0.1f}, {17, 0.2f}, {18, 0.9f}, {19, 0.7f}}},
        {MP_calcPixelRadialBlur, KF_ST_RADIALBLUR_LAYER_ROW, {{0, 0.5f}, {16, 0.2f}}},
        {MP_calcPixelKaleidoskop, KF_ST_KALEIDO_LAYER_ROW, {{0, 0.2f}, {16, 0.3f}, {64, 0.5f}, {65, 0.5f}}},
    };
    for (const Op& op : ops) {
        MP_Params p = kfstyle::block(op.layerRow);
        // Curves 1 everywhere where an operator has one (rows 2, 3 and 5).
        for (int row : {2, 3, 5})
            if (row != op.layerRow && row != op.layerRow + 1)
                for (int k = 0; k < 6; ++k) {
                    p.p[row][2 * k] = 0.2f * float(k);
                    p.p[row][2 * k + 1] = 1.0f;
                }
        for (const auto& [at, v] : op.values) p.p[at / 16][at % 16] = v;
        for (bool full : {false, true}) {
            kf::style::forceFullWorkerForTests(full);
            const Rgb16Image two = kfstyle::run(op.entry, src, p);
            const Rgb16Image one = kfstyle::runInPlace(op.entry, src, p);
            EXPECT_EQ(one.px, two.px) << &op - ops << (full ? " full" : " fast");
            EXPECT_GT(kftest::maxDiff(two, src), 100) << &op - ops;
        }
    }
}
