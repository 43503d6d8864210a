// The relief-lighting operators: the shared slope measurement against a
// plain reference, the flat-image and neutral cases, panorama wrap, in-place
// runs, the radius and memory faults, and the lighting direction on a real
// photograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/style/relief.h"
#include "operators/style/relief_shared.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class ReliefTest : public CoreTest {
protected:
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        kf::style::failReliefWrapTableForTests(false);
        kf::style::forceFullWorkerForTests(false);
        CoreTest::TearDown();
    }
};

// A block of the relief operators: weights 0.3 / 0.59 / 0.11, kernel widths
// filled for the window radius `ks` as the dispatcher fills them.
MP_Params reliefBlock(int layerRow, int ks) {
    MP_Params p = kfstyle::block(layerRow);
    p.p[0][0] = (float(ks) + 0.5f) / 25.0f;  // trunc(p * 50 * 0.5) = ks
    MP_calcKernelWidthTable(ks, &p);
    return p;
}

// Textured picture with soft and hard edges.
Rgb16Image texture(int w, int h) {
    Rgb16Image img = kfstyle::colourScene(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const float t = 0.5f + 0.5f * std::sin(float(x * (c + 2)) * 0.37f + float(y) * 0.23f);
                img.at(x, y, c) = uint16_t(std::clamp(int(img.at(x, y, c)) / 2 + int(t * 30000.0f), 0, 65535));
            }
    return img;
}

// ---- reference of the measurement, written plainly from its definition ----
struct ReliefReference {
    int w = 0, h = 0, ks = 1;
    bool panorama = false;
    std::vector<float> plane;
    std::vector<int> half;
    float scale = 10.0f;

    ReliefReference(const Rgb16Image& img, const MP_Params& p, int radius, float slopeScale, bool pano)
        : w(img.width), h(img.height), ks(radius), panorama(pano), plane(size_t(w) * size_t(h)), half(1001, 0),
          scale(slopeScale) {
        const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[size_t(y) * w + x] =
                    float((wb * img.at(x, y, 2) + wr * img.at(x, y, 0) + wg * img.at(x, y, 1)) >> 14) *
                    (1.0f / 65535.0f);
        for (int k = -ks; k <= ks; ++k) half[500 + k] = std::clamp(int(p.lx[500 + k]), 0, std::min(w, 500));
    }
    // Normalised slopes at (x, y) with centre l0 and weights wgt (offset o at 500 + o).
    void slopes(int x, int y, float l0, const std::vector<float>& wgt, float& sx, float& sy) const {
        float Sx = 0, Sy = 0, Ax = 0, Ay = 0;
        for (int ky = -ks; ky <= ks; ++ky) {
            if (y + ky < 0 || y + ky >= h) continue;
            const int hw = half[500 + ky];
            float r = 0;
            int n = 0;
            for (int kx = -hw; kx <= hw; ++kx) {
                int col = x + kx;
                if (panorama)
                    col = ((col % w) + w) % w;
                else if (col < 0 || col >= w)
                    continue;
                const float d = l0 - plane[size_t(y + ky) * w + col];
                Sx += d * wgt[500 + kx];
                Ax += std::fabs(wgt[500 + kx]);
                r += d;
                ++n;
            }
            Sy += r * wgt[500 + ky];
            Ay += float(n) * std::fabs(wgt[500 + ky]);
        }
        sx = Ax > 0 ? Sx * scale / Ax : Sx;
        sy = Ay > 0 ? Sy * scale / Ay : Sy;
    }
};

std::vector<float> hyperbolic(int ks) {
    std::vector<float> w(1001, 0.0f);
    for (int o = -ks; o <= ks; ++o) w[500 + o] = (o > 0 ? 1.0f : o < 0 ? -1.0f : 0.0f) * float(ks) / float(std::abs(o) + 1);
    return w;
}

float cosine(float sx, float sy, float lx, float ly, float lz) {
    return (sx * lx + sy * ly + lz) / (std::sqrt(sx * sx + sy * sy + 1.0f) * std::sqrt(lx * lx + ly * ly + lz * lz));
}

// The boosted power curve at |c|.
float boosted(float c, float P) {
    const int i = std::clamp(int(std::fabs(c) * 65535.0f), 0, 65535);
    return std::pow(float(i) * (1.0f / 65535.0f), P) * (P * 0.5f + 1.0f);
}

Rgb16Image rotate180(const Rgb16Image& img) {
    Rgb16Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) out.at(img.width - 1 - x, img.height - 1 - y, c) = img.at(x, y, c);
    return out;
}

Rgb16Image rollX(const Rgb16Image& img, int by) {
    Rgb16Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) out.at((x + by) % img.width, y, c) = img.at(x, y, c);
    return out;
}

struct ReliefOp {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
};
const ReliefOp kReliefOps[] = {
    {"WaxPaint", MP_calcPixelWaxPaint, KF_ST_WAXPAINT_LAYER_ROW},
    {"LightTuner", MP_calcPixelLightTuner, KF_ST_LIGHTTUNER_LAYER_ROW},
    {"SoftRelief", MP_calcPixelSoftRelief, KF_ST_SOFTRELIEF_LAYER_ROW},
    {"Plastics", MP_calcPixelPlastics, KF_ST_PLASTICS_LAYER_ROW},
    {"AddReflector", MP_calcPixelAddReflector, KF_ST_REFLECTOR_LAYER_ROW},
};

// A block of each operator with its own settings away from neutral.
MP_Params opBlock(const ReliefOp& op, int ks) {
    MP_Params p = reliefBlock(op.layerRow, ks);
    const std::string n = op.name;
    if (n == "AddReflector") {
        // Light positions whose mirror 1 - p is exact.
        p.p[0][0] = 0.25f;
        p.p[0][1] = 0.625f;
        p.p[1][2] = 0.9f;
        p.p[1][3] = 0.6f;
        p.p[1][4] = 0.2f;
    } else if (n == "SoftRelief") {
        p.p[1][0] = 0.5f;
        p.p[2][0] = 0.2f;
        p.p[3][0] = 0.6f;
        p.p[4][0] = 0.25f;
        p.p[4][1] = 0.375f;
        p.p[5][2] = 1.0f;
        p.p[5][3] = 0.8f;
        p.p[5][4] = 0.3f;
    } else {
        p.p[1][0] = 0.4f;
        p.p[2][0] = 0.125f;
        p.p[2][1] = 0.375f;
    }
    return p;
}

}  // namespace

// A flat picture with the light overhead: no slope, a = 1, so every channel
// is multiplied by 1 + P / 2 = 1.0005 + hardness and clipped.
TEST_F(ReliefTest, WaxPaintOnAFlatPictureScalesByTheHardness) {
    const Rgb16Image src = kftest::uniformImage(23, 17, 20000, 40000, 61000);
    for (float hard : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(hard);
        MP_Params p = reliefBlock(KF_ST_WAXPAINT_LAYER_ROW, 5);
        p.p[1][0] = hard;
        p.p[2][0] = p.p[2][1] = 0.5f;
        const Rgb16Image out = kfstyle::run(MP_calcPixelWaxPaint, src, p);
        const float P = hard * 2.0f + 0.001f, f = P * 0.5f + 1.0f;
        for (int c = 0; c < 3; ++c) {
            const uint16_t v = src.at(0, 0, c);
            const uint16_t expect = uint16_t(std::min(65535.0f, float(v) * f));
            for (int i = 0; i < src.width * src.height; ++i) ASSERT_EQ(out.px[size_t(i) * 3 + c], expect) << i;
        }
    }
}

// The fast worker (centre from the plane, interior columns measured a run at
// a time) and the full worker (centre from the colour in floats) against the
// plain measurement, in normal and panorama mode.
TEST_F(ReliefTest, WaxPaintMatchesThePlainMeasurement) {
    const Rgb16Image src = texture(97, 61);
    const int ks = 6;
    for (bool pano : {false, true})
        for (bool full : {false, true}) {
            SCOPED_TRACE(std::string(pano ? "panorama" : "normal") + (full ? " full" : " fast"));
            MP_UI_SetPanoramaMode(pano ? 1 : 0);
            kf::style::forceFullWorkerForTests(full);
            MP_Params p = reliefBlock(KF_ST_WAXPAINT_LAYER_ROW, ks);
            p.p[1][0] = 0.35f;
            p.p[2][0] = 0.1f;
            p.p[2][1] = 0.8f;
            const Rgb16Image out = kfstyle::run(MP_calcPixelWaxPaint, src, p);
            const ReliefReference ref(src, p, ks, 10.0f, pano);
            const std::vector<float> wgt = hyperbolic(ks);
            const float P = 0.35f * 2.0f + 0.001f;
            int worst = 0;
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x) {
                    float l0 = ref.plane[size_t(y) * src.width + x];
                    if (full)
                        l0 = p.lumr * (src.at(x, y, 0) / 65535.0f) + p.lumg * (src.at(x, y, 1) / 65535.0f) +
                             p.lumb * (src.at(x, y, 2) / 65535.0f);
                    float sx, sy;
                    ref.slopes(x, y, l0, wgt, sx, sy);
                    const float f = boosted(cosine(sx, sy, 0.1f - 0.5f, 0.8f - 0.5f, 0.1f), P);
                    for (int c = 0; c < 3; ++c) {
                        const int expect = int(std::min(65535.0f, float(src.at(x, y, c)) * f));
                        worst = std::max(worst, std::abs(expect - int(out.at(x, y, c))));
                    }
                }
            EXPECT_LE(worst, full ? 1 : 0);
            EXPECT_GT(kftest::maxDiff(out, src), 5000);
        }
}

// One row: every window has one row and the row weight at offset 0 is 0, so
// Sy = 0 and moving the light from above to below changes nothing; one
// column likewise has Sx = 0, and the light may move from left to right.
TEST_F(ReliefTest, OneRowOrColumnHasNoSlopeAcross) {
    const Rgb16Image row = texture(80, 1), col = texture(1, 60);
    for (const ReliefOp& op : kReliefOps) {
        SCOPED_TRACE(op.name);
        const std::string n = op.name;
        const int light = n == "AddReflector" ? 0 : n == "SoftRelief" ? 4 : 2;
        MP_Params p = opBlock(op, 5);
        // Mirror positions (exact in binary): the light's length stays the same.
        p.p[light][0] = 0.25f;
        p.p[light][1] = 0.25f;
        MP_Params q = p;
        q.p[light][1] = 0.75f;
        const Rgb16Image a = kfstyle::run(op.entry, row, p);
        EXPECT_EQ(a.px, kfstyle::run(op.entry, row, q).px);
        EXPECT_GT(kftest::maxDiff(a, row), 500);
        q = p;
        q.p[light][0] = 0.75f;
        EXPECT_EQ(kfstyle::run(op.entry, col, p).px, kfstyle::run(op.entry, col, q).px);
    }
    // The measured row against the plain reference with Sy = 0.
    MP_Params p = reliefBlock(KF_ST_WAXPAINT_LAYER_ROW, 5);
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[2][1] = 0.9f;
    const ReliefReference ref(row, p, 5, 10.0f, false);
    const std::vector<float> wgt = hyperbolic(5);
    const Rgb16Image out = kfstyle::run(MP_calcPixelWaxPaint, row, p);
    for (int x = 0; x < row.width; ++x) {
        float sx, sy;
        ref.slopes(x, 0, ref.plane[x], wgt, sx, sy);
        ASSERT_EQ(sy, 0.0f);
        const float f = boosted(cosine(sx, 0.0f, 0.3f - 0.5f, 0.9f - 0.5f, 0.1f), 0.5f * 2.0f + 0.001f);
        EXPECT_EQ(out.at(x, 0, 1), uint16_t(std::min(65535.0f, float(row.at(x, 0, 1)) * f))) << x;
    }
}

// Panorama: the left and right edges join, so rolling the picture sideways
// rolls the result with it, bit for bit.
TEST_F(ReliefTest, PanoramaWindowsWrapAcrossTheSides) {
    MP_UI_SetPanoramaMode(1);
    const Rgb16Image src = texture(90, 40);
    for (const ReliefOp& op : kReliefOps) {
        SCOPED_TRACE(op.name);
        const MP_Params p = opBlock(op, 8);
        const Rgb16Image a = kfstyle::run(op.entry, src, p);
        const Rgb16Image b = kfstyle::run(op.entry, rollX(src, 37), p);
        if (std::string(op.name) == "SoftRelief") {
            // Its blur wraps in both modes but runs in fixed point: equal
            // within the blur's rounding.
            EXPECT_LE(kftest::maxDiff(rollX(a, 37), b), 1);
        } else {
            EXPECT_EQ(rollX(a, 37).px, b.px);
        }
    }
    // Without the wrap the edges differ.
    MP_UI_SetPanoramaMode(0);
    const MP_Params p = opBlock(kReliefOps[0], 8);
    EXPECT_NE(rollX(kfstyle::run(MP_calcPixelWaxPaint, src, p), 37).px,
              kfstyle::run(MP_calcPixelWaxPaint, rollX(src, 37), p).px);
}

TEST_F(ReliefTest, InPlaceEqualsTwoBuffers) {
    const Rgb16Image src = texture(70, 45);
    for (bool full : {false, true})
        for (const ReliefOp& op : kReliefOps) {
            SCOPED_TRACE(std::string(op.name) + (full ? " full" : " fast"));
            kf::style::forceFullWorkerForTests(full);
            const MP_Params p = opBlock(op, 6);
            const Rgb16Image two = kfstyle::run(op.entry, src, p);
            EXPECT_EQ(kfstyle::runInPlace(op.entry, src, p).px, two.px);
            EXPECT_GT(kftest::maxDiff(two, src), 500);
        }
}

// Plastics on a flat picture with the light overhead: f = 1 + P / 2 > 1
// lifts every channel to full scale. A black reflector adds nothing.
TEST_F(ReliefTest, PlasticsFlatIsWhiteAndABlackReflectorChangesNothing) {
    const Rgb16Image flat = kftest::uniformImage(31, 20, 9000, 30000, 50000);
    MP_Params p = reliefBlock(KF_ST_PLASTICS_LAYER_ROW, 5);
    p.p[2][0] = p.p[2][1] = 0.5f;
    const Rgb16Image white = kfstyle::run(MP_calcPixelPlastics, flat, p);
    for (uint16_t v : white.px) ASSERT_EQ(v, 65535);

    const Rgb16Image src = texture(60, 40);
    for (bool full : {false, true}) {
        kf::style::forceFullWorkerForTests(full);
        MP_Params r = reliefBlock(KF_ST_REFLECTOR_LAYER_ROW, 12);
        r.p[0][0] = 0.1f;
        r.p[0][1] = 0.9f;
        EXPECT_EQ(kfstyle::run(MP_calcPixelAddReflector, src, r).px, src.px) << full;
    }
    // A flat picture under an overhead reflector gains 3.0005 * 0.95 * 0.15 *
    // L0 * colour: white light on a grey of plane value L0.
    MP_Params r = reliefBlock(KF_ST_REFLECTOR_LAYER_ROW, 12);
    r.p[0][0] = r.p[0][1] = 0.5f;
    r.p[1][2] = r.p[1][3] = r.p[1][4] = 1.0f;
    const Rgb16Image grey = kftest::uniformImage(20, 20, 20000, 20000, 20000);
    const Rgb16Image lit = kfstyle::run(MP_calcPixelAddReflector, grey, r);
    const float l0 = float((int(0.3f * 16384) * 20000 + int(0.59f * 16384) * 20000 + int(0.11f * 16384) * 20000) >> 14) /
                     65535.0f;
    const float expect = (20000.0f / 65535.0f + 0.42757f * l0 / 1.001f) * 65535.0f;
    EXPECT_NEAR(float(lit.at(10, 10, 0)), expect, 3.0f);
}

// With no tint strength both tint steps return the shaded colour: the plain
// relief shading, measured on the (here unblurred) half-scale grey.
TEST_F(ReliefTest, SoftReliefWithoutTintIsThePlainShading) {
    const Rgb16Image src = texture(64, 48);
    const int ks = 5;
    MP_Params p = reliefBlock(KF_ST_SOFTRELIEF_LAYER_ROW, ks);
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.0f;  // blur radius 0 below 2000 pixels
    p.p[3][0] = 0.0f;
    p.p[4][0] = 0.2f;
    p.p[4][1] = 0.7f;
    p.p[5][2] = 1.0f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelSoftRelief, src, p);
    ReliefReference ref(src, p, ks, 40.0f, false);
    const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            ref.plane[size_t(y) * src.width + x] =
                float((wr * src.at(x, y, 0) + wg * src.at(x, y, 1) + wb * src.at(x, y, 2)) >> 15) * 0.000030517578f;
    const std::vector<float> wgt = hyperbolic(ks);
    const float P = 0.6f * 1.5f + 0.001f;
    int worst = 0;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const float s[3] = {src.at(x, y, 0) / 65535.0f, src.at(x, y, 1) / 65535.0f, src.at(x, y, 2) / 65535.0f};
            const float l0 = p.lumr * s[0] + p.lumg * s[1] + p.lumb * s[2];
            float sx, sy;
            ref.slopes(x, y, l0, wgt, sx, sy);
            const float f = boosted(cosine(sx, sy, (0.2f - 0.5f) * 0.95f, (0.7f - 0.5f) * 0.95f, 0.1f), P);
            for (int c = 0; c < 3; ++c) {
                const int expect = int(std::clamp(s[c] * f, 0.0f, 1.0f) * 65535.0f);
                worst = std::max(worst, std::abs(expect - int(out.at(x, y, c))));
            }
        }
    EXPECT_LE(worst, 1);
    // A tint changes it.
    p.p[3][0] = 0.8f;
    EXPECT_GT(kftest::maxDiff(kfstyle::run(MP_calcPixelSoftRelief, src, p), out), 1000);
}

// A window radius past the 500 offsets of the weights (a large preview
// scale from a file), kernel widths of 500 in every row and a panorama
// narrower than those widths: the run stays inside its tables.
TEST_F(ReliefTest, HugeRadiusAndNarrowPanoramaStayInBounds) {
    const Rgb16Image src = texture(7, 9);
    for (int pano : {0, 1}) {
        MP_UI_SetPanoramaMode(pano);
        for (const ReliefOp& op : kReliefOps) {
            SCOPED_TRACE(std::string(op.name) + (pano ? " panorama" : ""));
            MP_Params p = opBlock(op, 6);
            p.p[0][0] = 1.0f;
            p.previewscalingfactor = 24.0f;  // ks = 1 * 50 * 24 * 0.5 = 600
            for (auto& l : p.lx) l = 500;
            p.lx_max = 500;
            int rc = -5;
            const Rgb16Image out = kfstyle::run(op.entry, src, p, &rc);
            EXPECT_EQ(rc, MP_SUCCESS);
        }
    }
}

// The panorama column table is made once before the shading; when it cannot
// be had the run reports missing memory and writes nothing.
TEST_F(ReliefTest, MissingColumnTableIsReportedAndWritesNothing) {
    MP_UI_SetPanoramaMode(1);
    kf::style::failReliefWrapTableForTests(true);
    const Rgb16Image src = texture(40, 30);
    for (const ReliefOp& op : kReliefOps) {
        SCOPED_TRACE(op.name);
        MP_Params p = opBlock(op, 5);
        const MP_Params before = p;
        Rgb16Image in = src, out(src.width, src.height, 0x1234);
        EXPECT_EQ(op.entry(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p),
                  MP_OUTOFMEMORY);
        for (uint16_t v : out.px) ASSERT_EQ(v, 0x1234);
        EXPECT_EQ(std::memcmp(&before, &p, sizeof(p)), 0) << "the block was changed";
    }
    kf::style::failReliefWrapTableForTests(false);
    MP_Params p = opBlock(kReliefOps[0], 5);
    EXPECT_EQ(kfstyle::run(MP_calcPixelWaxPaint, src, p).px.size(), src.px.size());
}

// On a photograph: turning the picture by 180 degrees and the light with it
// turns the result (away from the border, where the windows are cut
// differently), for every relief operator.
TEST_F(ReliefTest, TurningPictureAndLightTurnsTheResult) {
    const Rgb16Image photo = kftest::skimagePhoto("chelsea.png");
    if (photo.px.empty()) FAIL() << "photo not installed (the set-up installs python3-skimage)";
    const Rgb16Image turned = rotate180(photo);
    const int ks = 6;
    for (const ReliefOp& op : kReliefOps) {
        SCOPED_TRACE(op.name);
        MP_Params p = opBlock(op, ks), q = p;
        const std::string n = op.name;
        const int row = n == "AddReflector" ? 0 : n == "SoftRelief" ? 4 : 2;
        q.p[row][0] = 1.0f - p.p[row][0];
        q.p[row][1] = 1.0f - p.p[row][1];
        const Rgb16Image a = rotate180(kfstyle::run(op.entry, photo, p));
        const Rgb16Image b = kfstyle::run(op.entry, turned, q);
        // SoftRelief's blur reaches furthest: keep clear of it.
        const int margin = n == "SoftRelief" ? 40 : 26;
        // The window's sums run in the opposite order on the turned
        // picture; where that moves |a| across a step of the 65,536-entry
        // curve the factor moves by one step, a few levels on a bright
        // channel. Elsewhere the two agree within one level.
        int worst = 0;
        size_t beyondOne = 0, count = 0;
        for (int y = margin; y < photo.height - margin; ++y)
            for (int x = margin; x < photo.width - margin; ++x)
                for (int c = 0; c < 3; ++c, ++count) {
                    const int d = std::abs(int(a.at(x, y, c)) - int(b.at(x, y, c)));
                    worst = std::max(worst, d);
                    if (d > 1) ++beyondOne;
                }
        EXPECT_LE(worst, 4);
        EXPECT_LT(beyondOne * 1000, count) << beyondOne << " of " << count;
    }
}

// A bright bar on a dark ground lit from the left: the bar's rising (left)
// edge faces the light and brightens, its falling (right) edge darkens.
TEST_F(ReliefTest, EdgeFacingTheLightBrightens) {
    Rgb16Image img = kftest::uniformImage(120, 40, 12000, 12000, 12000);
    for (int y = 0; y < 40; ++y)
        for (int x = 40; x < 80; ++x)
            for (int c = 0; c < 3; ++c) img.at(x, y, c) = 40000;
    for (const ReliefOp& op : kReliefOps) {
        SCOPED_TRACE(op.name);
        MP_Params p = opBlock(op, 6);
        const std::string n = op.name;
        const int row = n == "AddReflector" ? 0 : n == "SoftRelief" ? 4 : 2;
        p.p[row][0] = 0.0f;  // light on the left
        p.p[row][1] = 0.5f;
        if (n == "SoftRelief") p.p[3][0] = 0.0f;
        const Rgb16Image out = kfstyle::run(op.entry, img, p);
        // Symmetric places inside the bar next to each edge.
        const int rising = out.at(41, 20, 1), falling = out.at(78, 20, 1);
        EXPECT_GT(rising, falling);
    }
}
