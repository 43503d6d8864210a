// Local contrast, contour, colour/tone operators, edge-glow effects and the
// detail workers, on a photograph-like fixture (edges, fine texture, a flat
// noisy area) blurred by a known Gaussian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "operators/common/compose.h"
#include "operators/sharpen/detail_workers.h"
#include "operators/sharpen/sharpen_entries.h"
#include "runtime/blend.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {

constexpr int kDetailW = 192, kDetailH = 160;

// Grey scene 0..1 with edges (rectangle, disc), a grating and a flat area
// (x >= 110, y >= 95), blurred by a Gaussian of sigma, tinted per region,
// with seeded noise.
Rgb16Image scene(float sigma, float noise = 0.01f, int seed = 3) {
    // The scene is drawn as one float plane, so blurring happens before the tint, the noise and
    // the rounding to 16 bits. The noise therefore stays sharp and the edge width is set by sigma
    // alone.
    std::vector<float> s(size_t(kDetailW) * kDetailH);
    for (int y = 0; y < kDetailH; ++y)
        for (int x = 0; x < kDetailW; ++x) {
            float v = 0.3f;
            if (x >= 20 && x < 80 && y >= 20 && y < 70) v = 0.75f;
            const float dx = float(x - 50), dy = float(y - 118);
            // The disc around 50, 118 with radius 26 begins below row 92, while the rectangle ends
            // at row 69, so the two shapes do not overlap.
            if (dx * dx + dy * dy < 26.0f * 26.0f) v = 0.12f;
            if (x >= 110 && x < 185 && y >= 15 && y < 75)
                v = 0.5f + 0.12f * std::sin(float(x) * 0.5f) * std::cos(float(y) * 0.4f);
            s[size_t(y) * kDetailW + x] = v;
        }
    // Skipped for sigma 0, where the exponent below would divide by zero; edgeSharpness uses that
    // case as its unblurred reference.
    if (sigma > 0) {
        // Three sigmas on each side: sigma 1.5 gives r = 5 and a kernel of 11 weights. Dividing by
        // their sum afterwards keeps flat areas at their value.
        const int r = int(std::ceil(3 * sigma));
        std::vector<float> k(size_t(2 * r + 1));
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
        for (float& v : k) v /= sum;
        // The rows are blurred from s into t, then the columns from t back into s. The second
        // buffer is needed because a pass in place would read values it had already blurred.
        std::vector<float> t(s.size());
        for (int y = 0; y < kDetailH; ++y)
            for (int x = 0; x < kDetailW; ++x) {
                float a = 0;
                // Clamping the position repeats the border pixel, so the weights still add up to 1
                // at the image edge.
                for (int i = -r; i <= r; ++i) a += k[size_t(i + r)] * s[size_t(y) * kDetailW + std::clamp(x + i, 0, kDetailW - 1)];
                t[size_t(y) * kDetailW + x] = a;
            }
        for (int y = 0; y < kDetailH; ++y)
            for (int x = 0; x < kDetailW; ++x) {
                float a = 0;
                for (int i = -r; i <= r; ++i) a += k[size_t(i + r)] * t[size_t(std::clamp(y + i, 0, kDetailH - 1)) * kDetailW + x];
                s[size_t(y) * kDetailW + x] = a;
            }
    }
    Rgb16Image img(kDetailW, kDetailH);
    // A fixed seed gives the same noise on each call, so two scenes with equal arguments are
    // identical.
    std::mt19937 rng{static_cast<uint32_t>(seed)};
    std::normal_distribution<float> n(0.0f, noise);
    for (int y = 0; y < kDetailH; ++y)
        for (int x = 0; x < kDetailW; ++x) {
            const float v = s[size_t(y) * kDetailW + x];
            const float tint[3] = {1.05f, 1.0f, 0.9f};
            for (int c = 0; c < 3; ++c)
                img.at(x, y, c) = uint16_t(std::clamp((v * tint[c] + n(rng)) * 65535.0f, 0.0f, 65535.0f));
        }
    return img;
}

void curve(MP_Params& p, int row, float y = 1.0f) {
    for (int i = 0; i < 6; ++i) {
        p.p[row][2 * i] = 0.2f * float(i);
        p.p[row][2 * i + 1] = y;
    }
}

MP_Params detailBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

// Weighted brightness in 0 to 1. The weights add up to 1 and belong to the tests; a test that
// compares it with an operator's own luminance has to put the same weights into the block.
float lumOf(const Rgb16Image& img, int x, int y) {
    return (0.3f * img.at(x, y, 0) + 0.5f * img.at(x, y, 1) + 0.2f * img.at(x, y, 2)) / 65535.0f;
}

// Mean gradient magnitude over the pixels where the unblurred scene has an
// edge (the rectangle's and disc's borders).
double edgeSharpness(const Rgb16Image& img) {
    // Edges are looked up in a sharp, noiseless scene, so each image is measured at the same
    // pixels however blurred it is. Columns stop before 105 to leave out the grating, which starts
    // at 110.
    const Rgb16Image ref = scene(0.0f, 0.0f);
    double sum = 0;
    int n = 0;
    for (int y = 1; y < kDetailH - 1; ++y)
        for (int x = 1; x < 105; ++x) {
            const float g0 = std::fabs(lumOf(ref, x + 1, y) - lumOf(ref, x - 1, y)) +
                             std::fabs(lumOf(ref, x, y + 1) - lumOf(ref, x, y - 1));
            // The weaker of the two borders, 0.3 against 0.12, still gives a difference of about
            // 0.18, so 0.1 keeps both shapes and drops the flat parts.
            if (g0 < 0.1f) continue;
            sum += std::fabs(lumOf(img, x + 1, y) - lumOf(img, x - 1, y)) +
                   std::fabs(lumOf(img, x, y + 1) - lumOf(img, x, y - 1));
            ++n;
        }
    return sum / n;
}

// Noise level in the flat area, measured at least 5 pixels inside its borders so that blurred
// neighbours do not count.
double flatStd(const Rgb16Image& img) {
    double s = 0, s2 = 0;
    int n = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 120; x < 180; ++x) {
            const double v = lumOf(img, x, y);
            s += v;
            s2 += v * v;
            ++n;
        }
    const double m = s / n;
    // Rounding can make the difference of the two means slightly negative on a very even area; the
    // limit at 0 keeps the square root defined.
    return std::sqrt(std::max(0.0, s2 / n - m * m));
}

// Describes one operator so that the same tests can run over the whole table. layerRow and
// geometryRow name the rows of the block that hold the layer step and the shape, and -1 marks an
// entry without them.
struct DetailEntryCase {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    int geometryRow;
    void (*setup)(MP_Params&);       // an active setting
    void (*neutral)(MP_Params&);     // the neutral setting
};

void lcActive(MP_Params& p) {
    p.p[0][0] = 0.04f;
    p.p[1][0] = 0.8f;
    curve(p, 2);
    p.p[3][1] = 100;
}
// Builds on the active setting and resets only the strength, so the neutral test still runs with a
// real radius, curve and full opacity. The neutral strength is 0.25 here but 0.5 for the contour.
void lcNeutral(MP_Params& p) {
    lcActive(p);
    p.p[1][0] = 0.25f;
}
void mlcActive(MP_Params& p) {
    p.p[0][0] = 0.04f;
    p.p[1][0] = 0.8f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.05f;
    p.p[4][0] = 0.5f;
    curve(p, 7);
    p.p[8][1] = 100;
}
void mlcNeutral(MP_Params& p) {
    mlcActive(p);
    p.p[1][0] = 0.25f;
}
void contourActive(MP_Params& p) {
    lcActive(p);
    p.p[1][0] = 0.9f;
}
void contourNeutral(MP_Params& p) {
    lcActive(p);
    p.p[1][0] = 0.5f;
}
void cloudsActive(MP_Params& p) {
    p.p[0][0] = 0.02f;
    p.p[1][0] = 0.8f;
    curve(p, 2);
    p.p[3][1] = 100;
}
void cloudsNeutral(MP_Params& p) {
    cloudsActive(p);
    p.p[1][0] = 0.0f;
}
void balanceActive(MP_Params& p) {
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.7f;
    curve(p, 2);
    p.p[3][1] = 100;
}
// Two values have to go back for this operator: the amount in row 0 to 0 and the value in row 1 to
// its middle, 0.5.
void balanceNeutral(MP_Params& p) {
    balanceActive(p);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
}
// Starts from nine times 0.5, the neutral matrix, and moves two coefficients by 0.05 in opposite
// directions.
void cscActive(MP_Params& p) {
    for (int i = 0; i < 9; ++i) p.p[0][i] = 0.5f;
    p.p[0][0] = 0.55f;
    p.p[0][5] = 0.45f;
}
void cscNeutral(MP_Params& p) {
    for (int i = 0; i < 9; ++i) p.p[0][i] = 0.5f;
}
void protectActive(MP_Params& p) {
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.5f;
    p.p[3][1] = 100;
}
void protectNeutral(MP_Params& p) {
    protectActive(p);
    p.p[0][0] = 0.0f;
}
// Lowers the threshold because the scene is at most about 0.79 bright before noise; with the value
// of protectActive the recovery could find nothing to work on. Its neutral partner is
// protectNeutral, which switches the amount off.
void recoverActive(MP_Params& p) {
    protectActive(p);
    p.p[1][0] = 0.0f;  // clipping zone from 0.75: the bright rectangle is in it
}
void glowActive(MP_Params& p) {
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.6f;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.5f;
    p.p[8][1] = 100;
    p.p[3][1] = 100;
}
void glowNeutral(MP_Params& p) {
    glowActive(p);
    p.p[0][0] = 0.0f;
}
void smallGlowActive(MP_Params& p) {
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.6f;
    p.p[3][1] = 100;
}
void smallGlowNeutral(MP_Params& p) {
    smallGlowActive(p);
    p.p[0][0] = 0.0f;
}

// The rows must agree with what the setups fill in, for example layer row 8 for glowActive and 3
// for smallGlowActive. The names matter too: the glow test picks its entries by Kirlian, Fire and
// Smoke, so a new glow effect needs a matching name or a change there.
const DetailEntryCase kEntries[] = {
    {"LocalContrast", MP_calcPixelLocalContrast, 3, 4, lcActive, lcNeutral},
    {"MaskLocalContrast", MP_calcPixelMaskLocalContrast, 8, 9, mlcActive, mlcNeutral},
    {"LocalContour", MP_calcPixelLocalContour, 3, 4, contourActive, contourNeutral},
    {"ColorContrast", MP_calcPixelColorContrast, 3, 4, lcActive, lcNeutral},
    {"ColorClouds", MP_calcPixelColorClouds, 3, 4, cloudsActive, cloudsNeutral},
    {"BalanceChroma", MP_calcPixelBalanceChroma, 3, 4, balanceActive, balanceNeutral},
    {"ColorSpaceConversion", MP_calcPixelColorSpaceConversion, -1, -1, cscActive, cscNeutral},
    {"HighlightProtect", MP_calcPixelHighlightProtect, 3, 4, protectActive, protectNeutral},
    {"HighlightRecover", MP_calcPixelHighlightRecover, 3, 4, recoverActive, protectNeutral},
    {"Kirlian", MP_calcPixelKirlian, 8, 9, glowActive, glowNeutral},
    {"Fire", MP_calcPixelFire, 8, 9, glowActive, glowNeutral},
    {"Smoke", MP_calcPixelSmoke, 8, 9, glowActive, glowNeutral},
    {"SoftKirlian", MP_calcPixelSoftKirlian, 3, 4, smallGlowActive, smallGlowNeutral},
    {"FluidKirlian", MP_calcPixelFluidKirlian, 3, 4, smallGlowActive, smallGlowNeutral},
};

// Takes the block by value, so repeated runs of one case start from the same settings whatever an
// entry does to its block.
int run(const DetailEntryCase& e, Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
    return e.entry(unsigned(src.width), unsigned(src.height), src.data(), dst.data(), 6, 6, &p);
}

// A shape covering the left half softly, in geometry row g.
void addShape(MP_Params& p, int g) {
    float* s = p.p[g];
    s[0] = 1;       // additive
    s[1] = 0.3f;    // half-width
    s[2] = 0.6f;    // half-height
    s[3] = 0.5f;    // softness
    s[4] = 0.5f;    // shape
    s[5] = 1;       // opacity
    s[6] = 0.25f;   // centre x
    s[7] = 0.5f;    // centre y
}

}  // namespace

using DetailTest = CoreTest;

// Runs each operator twice, plain and with a layer step plus a shape. Both times the result
// written to a second buffer must equal the in-place result exactly, and the source of the
// two-buffer run must be untouched.
TEST_F(DetailTest, EveryEntryChangesTheImageAndRunsInPlaceAsWithSeparateBuffers) {
    const Rgb16Image src = scene(1.5f);
    for (const DetailEntryCase& e : kEntries) {
        SCOPED_TRACE(e.name);
        for (int variant = 0; variant < 2; ++variant) {
            MP_Params p = detailBlock();
            e.setup(p);
            // An entry without a layer row simply repeats the plain run in the second variant;
            // indexing with -1 would leave the block.
            if (variant == 1 && e.layerRow >= 0) {
                p.p[e.layerRow][0] = 6;
                p.p[e.layerRow][1] = 70;
                addShape(p, e.geometryRow);
            }
            Rgb16Image a = src, outA(kDetailW, kDetailH), b = src;
            ASSERT_EQ(run(e, a, outA, p), 0);
            ASSERT_EQ(run(e, b, b, p), 0);
            EXPECT_EQ(a.px, src.px) << "source written";
            EXPECT_EQ(maxDiff(outA, b), 0);
            // The size of the effect is only checked for the plain variant, as the shape and the
            // 70 percent opacity reduce it in the other.
            if (variant == 0) {
                EXPECT_GT(maxDiff(outA, src), 100) << "no visible effect";
            }
        }
    }
}

TEST_F(DetailTest, NeutralSettingsGiveTheSourceBack) {
    const Rgb16Image src = scene(1.5f);
    for (const DetailEntryCase& e : kEntries) {
        SCOPED_TRACE(e.name);
        MP_Params p = detailBlock();
        e.neutral(p);
        Rgb16Image out(kDetailW, kDetailH);
        Rgb16Image in = src;
        // A neutral setting must be bit-identical, not merely close, so an operator may not lose a
        // level on its way through float.
        ASSERT_EQ(run(e, in, out, p), 0);
        EXPECT_EQ(maxDiff(out, src), 0);
    }
}

TEST_F(DetailTest, GeometryShapeOfOpacityZeroLeavesTheSource) {
    const Rgb16Image src = scene(1.5f);
    for (const DetailEntryCase& e : kEntries) {
        if (e.geometryRow < 0) continue;
        SCOPED_TRACE(e.name);
        MP_Params p = detailBlock();
        e.setup(p);
        addShape(p, e.geometryRow);
        // Has to come after addShape, which sets the same field to 1. The operator stays active,
        // so only the shape can hold its effect back.
        p.p[e.geometryRow][5] = 0.0f;  // shape opacity 0: nothing selected
        Rgb16Image in = src, out(kDetailW, kDetailH);
        ASSERT_EQ(run(e, in, out, p), 0);
        EXPECT_LE(maxDiff(out, src), 1);  // float round trip of the frame
    }
}

TEST_F(DetailTest, LocalContrastSharpensEdgesWithoutNoiseGainOrHalo) {
    const Rgb16Image src = scene(2.0f, 0.01f);
    MP_Params p = detailBlock();
    p.p[0][0] = 0.03f;  // radius 15 px at full size
    p.p[1][0] = 1.0f;   // strongest
    curve(p, 2);
    p.p[3][1] = 100;
    Rgb16Image out(kDetailW, kDetailH), in = src;
    ASSERT_EQ(MP_calcPixelLocalContrast(kDetailW, kDetailH, in.data(), out.data(), 6, 6, &p), 0);

    const double before = edgeSharpness(src), after = edgeSharpness(out);
    EXPECT_GT(after, before * 1.15) << before << " -> " << after;
    // The nested denoise keeps grain out of the amplification.
    EXPECT_LT(flatStd(out), flatStd(src) * 1.3) << flatStd(src) << " -> " << flatStd(out);

    // Halo: along a row through the rectangle, no value leaves the range of
    // the two sides by more than 12 % of the step.
    const Rgb16Image clean = scene(2.0f, 0.0f);
    Rgb16Image cin = clean, cout(kDetailW, kDetailH);
    MP_Params pc = detailBlock();
    pc.p[0][0] = 0.03f;
    pc.p[1][0] = 1.0f;
    curve(pc, 2);
    pc.p[3][1] = 100;
    ASSERT_EQ(MP_calcPixelLocalContrast(kDetailW, kDetailH, cin.data(), cout.data(), 6, 6, &pc), 0);
    // Column 5 lies left of the rectangle and column 50 inside it, both further from its border
    // than the 6 pixels the blur reaches. They give the undisturbed levels on either side of the
    // step.
    const float lo = lumOf(clean, 5, 45), hi = lumOf(clean, 50, 45);
    float mn = 1, mx = 0;
    // Ends at column 99, before the grating from 110 on and its blur, whose brighter stripes could
    // be taken for a halo.
    for (int x = 2; x < 100; ++x) {
        mn = std::min(mn, lumOf(cout, x, 45));
        mx = std::max(mx, lumOf(cout, x, 45));
    }
    EXPECT_LT(mx - hi, 0.12f * (hi - lo));
    EXPECT_LT(lo - mn, 0.12f * (hi - lo));
}

TEST_F(DetailTest, LocalContrastBelowNeutralSmoothsAboveIncreasesVariance) {
    const Rgb16Image src = scene(1.0f, 0.0f);
    // Variance over exactly the rectangle of the grating, as the mean of the squares minus the
    // square of the mean. The scene is free of noise, so it measures the texture alone.
    auto variance = [](const Rgb16Image& img) {
        double s = 0, s2 = 0;
        int n = 0;
        for (int y = 15; y < 75; ++y)
            for (int x = 110; x < 185; ++x) {
                const double v = lumOf(img, x, y);
                s += v, s2 += v * v, ++n;
            }
        return s2 / n - (s / n) * (s / n);
    };
    const double v0 = variance(src);
    // One strength on each side of the neutral 0.25: 0 must take at least 5 percent off the
    // variance and 0.6 must add at least 10 percent.
    for (float strength : {0.0f, 0.6f}) {
        MP_Params p = detailBlock();
        p.p[0][0] = 0.02f;
        p.p[1][0] = strength;
        curve(p, 2);
        p.p[3][1] = 100;
        Rgb16Image in = src, out(kDetailW, kDetailH);
        ASSERT_EQ(MP_calcPixelLocalContrast(kDetailW, kDetailH, in.data(), out.data(), 6, 6, &p), 0);
        if (strength < 0.25f)
            EXPECT_LT(variance(out), v0 * 0.95);
        else
            EXPECT_GT(variance(out), v0 * 1.1);
    }
}

TEST_F(DetailTest, LocalContrastUsesTheCallersWidthTable) {
    // A caller that refilled lx for a larger kernel gets a wider base: the
    // result differs from the one with the block's own radius.
    const Rgb16Image src = scene(1.0f);
    MP_Params p = detailBlock();
    lcActive(p);
    Rgb16Image in = src, own(kDetailW, kDetailH), wide(kDetailW, kDetailH);
    ASSERT_EQ(MP_calcPixelLocalContrast(kDetailW, kDetailH, in.data(), own.data(), 6, 6, &p), 0);
    MP_Params q = detailBlock();
    lcActive(q);
    // The only difference between the two blocks. It comes after the settings and directly before
    // the run, so a deviation above 50 can only stem from the refilled table.
    MP_calcKernelWidthTable(40, &q);
    ASSERT_EQ(MP_calcPixelLocalContrast(kDetailW, kDetailH, in.data(), wide.data(), 6, 6, &q), 0);
    EXPECT_GT(maxDiff(own, wide), 50);
}

TEST_F(DetailTest, ColorSpaceConversionSwapsChannelsAndKeepsIdentity) {
    const Rgb16Image src = scene(1.0f);
    MP_Params p = detailBlock();
    // 0.5 leaves a coefficient of the identity matrix as it is and a step of 0.25 changes it by 1.
    // So 0.25 on the diagonal turns 1 into 0 and 0.75 beside it turns 0 into 1.
    const float swap[9] = {0.25f, 0.5f, 0.75f, 0.5f, 0.5f, 0.5f, 0.75f, 0.5f, 0.25f};  // R <-> B
    for (int i = 0; i < 9; ++i) p.p[0][i] = swap[i];
    Rgb16Image in = src, out(kDetailW, kDetailH);
    ASSERT_EQ(MP_calcPixelColorSpaceConversion(kDetailW, kDetailH, in.data(), out.data(), 6, 6, &p), 0);
    int d = 0;
    for (int y = 0; y < kDetailH; ++y)
        for (int x = 0; x < kDetailW; ++x) {
            d = std::max(d, std::abs(int(out.at(x, y, 0)) - int(src.at(x, y, 2))));
            d = std::max(d, std::abs(int(out.at(x, y, 2)) - int(src.at(x, y, 0))));
            d = std::max(d, std::abs(int(out.at(x, y, 1)) - int(src.at(x, y, 1))));
        }
    EXPECT_LE(d, 1);
}

TEST_F(DetailTest, BalanceChromaRemovesACast) {
    Rgb16Image src = scene(1.0f);
    // Stepping by 3 from index 0 touches red only. The added 4000 is about 0.06 of full scale, and
    // the limit at 65535 prevents wrapping to dark values.
    for (size_t i = 0; i < src.px.size(); i += 3) src.px[i] = uint16_t(std::min(65535, src.px[i] + 4000));
    // Mean of red minus blue as a fraction of full scale. Differences keep their sign, so local
    // colours may cancel and what is left is the cast of the whole image.
    auto cast = [](const Rgb16Image& img) {
        double s = 0;
        for (int y = 0; y < kDetailH; ++y)
            for (int x = 0; x < kDetailW; ++x) s += img.at(x, y, 0) - img.at(x, y, 2);
        return s / (kDetailW * kDetailH) / 65535.0;
    };
    MP_Params p = detailBlock();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    curve(p, 2);
    p.p[3][1] = 100;
    Rgb16Image in = src, out(kDetailW, kDetailH);
    ASSERT_EQ(MP_calcPixelBalanceChroma(kDetailW, kDetailH, in.data(), out.data(), 6, 6, &p), 0);
    EXPECT_GT(std::fabs(cast(src)), 0.05);
    EXPECT_LT(std::fabs(cast(out)), 0.01);
}

TEST_F(DetailTest, HighlightProtectRollsOffOnlyAboveTheKnee) {
    Rgb16Image src(256, 1);
    // 255 * 257 is 65535, so 256 pixels span the full range in even steps.
    for (int x = 0; x < 256; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = uint16_t(x * 257);
    MP_Params p = detailBlock();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.0f;  // knee 0.5
    p.p[2][0] = 1.0f;
    p.p[3][1] = 100;
    Rgb16Image in = src, out(256, 1);
    ASSERT_EQ(MP_calcPixelHighlightProtect(256, 1, in.data(), out.data(), 6, 6, &p), 0);
    for (int x = 0; x < 256; ++x) {
        // Pixel 127 is at 0.498, just under the knee of 0.5. The check for exact equality stops
        // before it and leaves the pixels next to the knee to the test for rising values.
        if (x < 127) {
            EXPECT_EQ(out.at(x, 0, 0), src.at(x, 0, 0));
        }
        if (x > 0) {
            EXPECT_GE(out.at(x, 0, 0), out.at(x - 1, 0, 0));  // monotonic
        }
    }
    // With amount a = 1 and knee 0.5 white lands at 1 - 0.5 / 2 = 0.75.
    EXPECT_NEAR(out.at(255, 0, 0) / 65535.0, 0.75, 0.01);  // white lands at 1 - a (1 - knee) / 2
}

TEST_F(DetailTest, HighlightRecoverGivesBlownAreasTheSurroundingColour) {
    Rgb16Image src(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // A block of 19 by 19 white pixels, 39 to 57 in both directions, in a field whose
            // channels are clearly ordered red, green, blue.
            const bool blown = std::abs(x - 48) < 10 && std::abs(y - 48) < 10;
            src.at(x, y, 0) = blown ? 65535 : 52000;
            src.at(x, y, 1) = blown ? 65535 : 30000;
            src.at(x, y, 2) = blown ? 65535 : 20000;
        }
    MP_Params p = detailBlock();
    p.p[0][0] = 1.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[3][1] = 100;
    Rgb16Image in = src, out(96, 96);
    ASSERT_EQ(MP_calcPixelHighlightRecover(96, 96, in.data(), out.data(), 6, 6, &p), 0);
    const int r = out.at(48, 48, 0), g = out.at(48, 48, 1), b = out.at(48, 48, 2);
    // White has equal channels, so the order can only come from the surroundings. The margins rule
    // out a result that was merely darkened to grey.
    EXPECT_GT(r, g + 5000);
    EXPECT_GT(g, b + 2000);
    EXPECT_EQ(out.at(5, 5, 0), src.at(5, 5, 0));  // far from the blown area: unchanged
}

TEST_F(DetailTest, ColorCloudsRemovesChromaBlotchesAndKeepsLuminance) {
    Rgb16Image src(128, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            // Red rises by the blotch while green falls by 0.6 of it: 0.3 * 1 - 0.5 * 0.6 = 0. The
            // pattern is therefore pure colour and its luminance is constant.
            const float blotch = 0.04f * std::sin(float(x) * 0.35f) * std::sin(float(y) * 0.3f);
            src.at(x, y, 0) = uint16_t((0.5f + blotch) * 65535.0f);
            src.at(x, y, 1) = uint16_t((0.5f - 0.6f * blotch) * 65535.0f);
            src.at(x, y, 2) = uint16_t((0.5f) * 65535.0f);
        }
    MP_Params p = detailBlock();
    p.p[0][0] = 0.03f;
    p.p[1][0] = 1.0f;
    // The same weights as in lumOf, so the luminance the operator works with is the one measured
    // at the end of the test.
    p.lumr = 0.3f;
    p.lumg = 0.5f;
    p.lumb = 0.2f;
    curve(p, 2);
    p.p[3][1] = 100;
    Rgb16Image in = src, out(128, 96);
    ASSERT_EQ(MP_calcPixelColorClouds(128, 96, in.data(), out.data(), 6, 6, &p), 0);
    // Sums the distance between red and blue, leaving a margin of 20 pixels so that border
    // handling does not affect the comparison. Absolute values keep blotches of opposite sign from
    // cancelling.
    auto chroma = [](const Rgb16Image& img) {
        double s = 0;
        for (int y = 20; y < 76; ++y)
            for (int x = 20; x < 108; ++x) s += std::fabs(double(img.at(x, y, 0)) - img.at(x, y, 2));
        return s;
    };
    EXPECT_LT(chroma(out), chroma(src) * 0.5);
    double dl = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            dl = std::max(dl, double(std::fabs(lumOf(out, x, y) - lumOf(src, x, y))));
    EXPECT_LT(dl, 0.002);
}

TEST_F(DetailTest, GlowEffectsBrightenAtEdgesOnlyAndRepeat) {
    const Rgb16Image src = scene(0.5f, 0.0f);
    for (const DetailEntryCase& e : kEntries) {
        const std::string name = e.name;
        // Selects five rows of the table: the three with Kirlian in their name, Fire and Smoke.
        if (name.find("Kirlian") == std::string::npos && name != "Fire" && name != "Smoke") continue;
        SCOPED_TRACE(name);
        MP_Params p = detailBlock();
        e.setup(p);
        Rgb16Image in = src, a(kDetailW, kDetailH), b(kDetailW, kDetailH);
        ASSERT_EQ(run(e, in, a, p), 0);
        ASSERT_EQ(run(e, in, b, p), 0);
        EXPECT_EQ(a.px, b.px);
        // Allows one level of rounding loss. The addition is done in int, so a value of 65535 does
        // not wrap to 0.
        for (size_t i = 0; i < a.px.size(); ++i) ASSERT_GE(a.px[i] + 1, src.px[i]);  // screen never darkens
        EXPECT_EQ(a.at(150, 140, 1), src.at(150, 140, 1));  // flat, far from any edge
    }
}

// ---- workers ----

TEST_F(DetailTest, FloatLuminanceAndPowerTableFollowTheirFormulas) {
    Rgb16Image src = scene(1.0f);
    MP_Params p = detailBlock();
    p.lumr = 0.25f;
    p.lumg = 0.6f;
    p.lumb = 0.15f;
    std::vector<float> plane(size_t(kDetailW) * kDetailH);
    // Workers are called directly here, without an operator around them, so the test fills the
    // argument record itself. The record and the block travel together in TaskFuncParams to the
    // row bands.
    MP_DetailArgs a;
    a.sizex = kDetailW;
    a.sizey = kDetailH;
    a.source = src.data();
    a.plane = plane.data();
    TaskFuncParams t;
    t.params = &p;
    t.args = &a;
    MP_MT_RunRowBands(MP_MT_CalcFloatLuminanceRows, t, kDetailH);
    // The weights are cut to 14-bit fixed point: 4096, 9830 and 2457. They add up to 16383 and not
    // 16384, so white yields 65531. The largest sum, 65535 * 16383, still fits a 32-bit int.
    const int wr = int(0.25f * 16384), wg = int(0.6f * 16384), wb = int(0.15f * 16384);
    for (int y = 0; y < kDetailH; y += 7)
        for (int x = 0; x < kDetailW; ++x) {
            const int v = (wb * src.at(x, y, 2) + wr * src.at(x, y, 0) + wg * src.at(x, y, 1)) >> 14;
            ASSERT_EQ(plane[size_t(y) * kDetailW + x], float(v) * (1.0f / 65535.0f));
        }

    a.power = 0.5f;
    // Here the rows are table entries, one for each 16-bit value, and the result goes to the
    // shared MP_CurveTable instead of a plane.
    MP_MT_RunRowBandsAll(MP_MT_CalcPowerTable1, t, 65536);
    for (int i : {0, 1, 100, 32768, 65535}) EXPECT_EQ(MP_CurveTable[i], std::pow(float(i) * 1.5259022e-05f, 0.5f));
}

TEST_F(DetailTest, GradientSharpenPassIsZeroOnFlatAndLargerOnAStep) {
    const int w = 64, h = 32, R = 3;
    Rgb16Image src(w, h, 30000);
    for (int y = 0; y < h; ++y)
        for (int x = 32; x < w; ++x)
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = 50000;
    MP_Params p = detailBlock();
    MP_calcKernelWidthTable(R, &p);
    for (int k = -500; k <= 500; ++k) {
        // Fills the shared slope tables for differences of -500 to 500, with index 500 as zero.
        // For radius 3 a difference of 1 gives 3 / 2 = 1.5, -1 gives -1.5 and 500 only about
        // 0.006; the second table holds the magnitudes.
        MP_SlopeWeights[500 + k] = k == 0 ? 0.0f : (k > 0 ? 1.0f : -1.0f) * float(R) / float(std::abs(k) + 1);
        MP_SlopeWeightsAbs[500 + k] = std::fabs(MP_SlopeWeights[500 + k]);
    }
    // A straight line from 0 to 1, so the curve does not alter the tones.
    for (int i = 0; i < 65536; ++i) MP_CurveTable[i] = float(i) / 65535.0f;
    std::vector<float> plane(size_t(w) * h);
    // Preset to 1 so that the zeros expected in the flat parts prove the pass wrote them.
    std::vector<uint16_t> edges(size_t(w) * h, 1);
    MP_DetailArgs a;
    a.sizex = w;
    a.sizey = h;
    a.radius = R;
    a.source = src.data();
    a.plane = plane.data();
    a.dest = edges.data();
    TaskFuncParams t;
    t.params = &p;
    t.args = &a;
    // Fills plane from the source. It has to finish before the gradient pass, which gets the same
    // record.
    MP_MT_RunRowBands(MP_MT_CalcFloatLuminance, t, h);
    MP_MT_RunRowBands(MP_MT_CalcGradientSharpenPass, t, h);
    // Columns 10 and 55 are more than 20 pixels from the step between 31 and 32, far beyond the
    // radius of 3, so both must be exactly 0. The step itself is checked from both sides.
    EXPECT_EQ(edges[size_t(16) * w + 10], 0);
    EXPECT_EQ(edges[size_t(16) * w + 55], 0);
    EXPECT_GT(edges[size_t(16) * w + 31], 1000);
    EXPECT_GT(edges[size_t(16) * w + 32], 1000);
}

TEST_F(DetailTest, ComposeRowWorkersApplyTheLayerStepWithTheirGeometryRow) {
    const int w = 40, h = 30;
    Rgb16Image base(w, h), eff(w, h);
    std::mt19937 rng(7);
    for (auto& v : base.px) v = uint16_t(rng());
    for (auto& v : eff.px) v = uint16_t(rng());
    const MP_TaskFunc workers[3] = {MP_MT_FinalComposeRow5, MP_MT_FinalComposeRow6, MP_MT_FinalComposeRow7};
    for (int k = 0; k < 3; ++k) {
        MP_Params p = detailBlock();
        // With the geometry switched off the three workers must give the same result, whichever
        // row of the block they would read a shape from. The expected value below can then do
        // without a shape weight.
        p.geometry_needed = 0;
        MP_EffectArgs a;
        a.sizex = w;
        a.sizey = h;
        a.blendtype = 3;
        a.opacity = 0.6f;
        a.source = base.data();
        a.effect = eff.data();
        Rgb16Image out(w, h);
        a.dest = out.data();
        TaskFuncParams t;
        t.params = &p;
        t.args = &a;
        MP_MT_RunRowBands(workers[k], t, h);
        const float s = 1.0f / 65535.0f;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; ++x) {
                const MP_Float3 o{base.at(x, y, 0) * s, base.at(x, y, 1) * s, base.at(x, y, 2) * s};
                MP_Float3 e{eff.at(x, y, 0) * s, eff.at(x, y, 1) * s, eff.at(x, y, 2) * s};
                // Recomputes the layer step in float: first the blend method on original and
                // effect, then a mix of 0.4 original and 0.6 result for the opacity of 0.6. A
                // difference of one level is allowed for rounding.
                e = MP_calcLayerMethod(o, e, 3);
                e = MP_Float3{0.4f * o.x + 0.6f * e.x, 0.4f * o.y + 0.6f * e.y, 0.4f * o.z + 0.6f * e.z};
                const float ex[3] = {e.x, e.y, e.z};
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out.at(x, y, c), int(std::clamp(ex[c], 0.0f, 1.0f) * 65535.0f), 1);
            }
    }
}
