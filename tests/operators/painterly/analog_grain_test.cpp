// Analog grain: the slot rule and the empty slot, grain without a bias whose
// spread follows the strength and whose grain size follows the size slider
// on a real photograph, the tinted grain's sign at the largest overlap, and
// the same grain on every run and for any job count.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../texture_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "operators/common/texture_content.h"
#include "operators/painterly/analog_grain.h"
#include "operators/painterly/painterly_entries.h"
#include "painterly_support.h"

using kftest::Rgb16Image;
using kftest::painterly::baseParams;
using kftest::painterly::runWith;

namespace {

class AnalogGrainTest : public CoreTest {};

// Grain weighted 1 at every luminance, untinted, plain layer.
MP_Params grainParams(float strength, float size) {
    MP_Params p = baseParams();
    // This value picks the grain texture; 0.5 leads to slot 908.
    p.p[0][0] = 0.5f;
    p.p[1][0] = strength;
    p.p[2][0] = size;
    p.p[3][0] = 0.0f;
    // The curve is six pairs of position and weight, at 0, 0.2 and so on up to 1, each with weight
    // 1.
    const float curve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 12; ++i) p.p[4][i] = curve[i];
    p.p[5][2] = p.p[5][3] = p.p[5][4] = 0.0f;
    kftest::painterly::plainLayer(p, 6);
    return p;
}

// Mean and standard deviation of out - in over the green channel.
void grainStats(const Rgb16Image& in, const Rgb16Image& out, double* mean, double* sd) {
    // One pass gathers the sum and the sum of squares, and the spread is the root of the mean
    // square less the squared mean. Differences of 1 and 3 give sums 4 and 10, so mean 2 and
    // spread sqrt(5 - 4) = 1.
    double s = 0, q = 0;
    const size_t n = size_t(in.width) * size_t(in.height);
    for (size_t i = 0; i < n; ++i) {
        const double d = double(out.px[i * 3 + 1]) - double(in.px[i * 3 + 1]);
        s += d;
        q += d * d;
    }
    *mean = s / double(n);
    *sd = std::sqrt(q / double(n) - *mean * *mean);
}

TEST_F(AnalogGrainTest, SlotRuleAndEmptySlot) {
    // The range 0 to 1 covers the 18 slots 900 to 917. The middle lies 8.5 steps up and is cut to
    // 908; values above 1 stay at the last slot, and NaN falls to the first.
    EXPECT_EQ(kf::painterly::analogGrainSlot(0.0f), 900);
    EXPECT_EQ(kf::painterly::analogGrainSlot(0.5f), 908);
    EXPECT_EQ(kf::painterly::analogGrainSlot(1.0f), 917);
    EXPECT_EQ(kf::painterly::analogGrainSlot(7.0f), 917);
    EXPECT_EQ(kf::painterly::analogGrainSlot(NAN), 900);
    // No loader fills the grain slots: without them the operator refuses.
    const Rgb16Image img = kftest::noisyGradient(40, 30, 0.02f, 3);
    // An earlier test in the same process may have filled the slots, so they are emptied first.
    for (int s = 900; s < 918; ++s) MP_UI_FreeTextureSlot(s);
    // The fill value 9 makes a refused call checkable: the output must still hold it everywhere
    // afterwards.
    Rgb16Image src = img, dst(40, 30, 9);
    MP_Params p = grainParams(0.5f, 0.5f);
    EXPECT_EQ(MP_calcPixelAnalogGrain(40, 30, src.data(), dst.data(), 6, 6, &p), -1);
    EXPECT_EQ(dst.px, Rgb16Image(40, 30, 9).px);
    // Only the chosen slot is needed.
    const kftest::ScopedOperatorTextures textures("MP_calcPixelAnalogGrain");
    // With the selector at 0.5 the missing slot 908 stops the operator. Moving the selector to 0
    // needs slot 900 instead, which is still loaded, so the same call succeeds.
    MP_UI_FreeTextureSlot(908);
    EXPECT_EQ(MP_calcPixelAnalogGrain(40, 30, src.data(), dst.data(), 6, 6, &p), -1);
    p.p[0][0] = 0.0f;
    EXPECT_EQ(MP_calcPixelAnalogGrain(40, 30, src.data(), dst.data(), 6, 6, &p), 0);
}

TEST_F(AnalogGrainTest, GrainHasNoBiasAndGrowsWithStrength) {
    const kftest::ScopedOperatorTextures textures("MP_calcPixelAnalogGrain");
    // On a flat grey the difference between output and input is the grain alone.
    const Rgb16Image grey(256, 192, 32768);
    double previous = 0.0;
    for (float strength : {0.1f, 0.4f, 1.0f}) {
        SCOPED_TRACE(strength);
        const Rgb16Image out = runWith(MP_calcPixelAnalogGrain, grey, grainParams(strength, 0.3f), 4, true);
        double mean, sd;
        grainStats(grey, out, &mean, &sd);
        // The limit is about 328 codes of 65535.
        EXPECT_LT(std::fabs(mean), 0.005 * 65535.0);
        // The first strength only has to give some spread, since previous starts at 0; each later
        // one must exceed the one before by a fifth.
        EXPECT_GT(sd, previous * 1.2);
        previous = sd;
    }
    // No strength: the source through the grain step, unchanged.
    EXPECT_EQ(runWith(MP_calcPixelAnalogGrain, grey, grainParams(0.0f, 0.3f), 4, true).px, grey.px);
}

TEST_F(AnalogGrainTest, RepeatsForAnyJobCountAndWhateverRanBefore) {
    const kftest::ScopedOperatorTextures textures("MP_calcPixelAnalogGrain");
    const Rgb16Image img = kftest::noisyGradient(90, 70, 0.02f, 3);
    MP_Params p = grainParams(0.6f, 0.5f);
    p.p[5][2] = 0.5f, p.p[5][3] = 0.25f, p.p[5][4] = 0.1f;
    const Rgb16Image a = runWith(MP_calcPixelAnalogGrain, img, p, 1, true);
    // Both seeds are changed between the runs, so grain that drew on the shared random state would
    // differ from the first result.
    MP_UI_SetRandomSeed(4711);
    MP_UI_SetRandomSeedAt(3, 99);
    EXPECT_EQ(runWith(MP_calcPixelAnalogGrain, img, p, 8, false).px, a.px);
    EXPECT_EQ(runWith(MP_calcPixelAnalogGrain, img, p, 3, true).px, a.px);
    // Through the full worker at opacity 100 the same grain.
    p.p[6][1] = 99.999f;
    const Rgb16Image full = runWith(MP_calcPixelAnalogGrain, img, p, 3, true);
    // The remaining 0.001 % of the source can shift a sample by at most 0.66 codes, so rounding is
    // the only difference allowed for.
    EXPECT_LE(kftest::maxDiff(full, a), 2);
}

TEST_F(AnalogGrainTest, TintedGrainKeepsItsSignAtTheLargestOverlap) {
    // D spans 7 * (0 - 32639) .. 7 * (65535 - 32639).
    EXPECT_EQ(kf::painterly::analogGrainTinted(1.0f, -228473), -228473);
    // 7 * 32896 = 230272, and 7 * -32639 = -228473 for the other end. Both are far below 2^24, so
    // float holds them exactly and equality can be asked for.
    EXPECT_EQ(kf::painterly::analogGrainTinted(1.0f, 230272), 230272);
    EXPECT_EQ(kf::painterly::analogGrainTinted(0.5f, 230272), 115136);
    EXPECT_EQ(kf::painterly::analogGrainTinted(0.0f, -228473), 0);
}

// Correlation length of the grain: the first lag at which the horizontal
// autocorrelation of out - in falls below one half.
int correlationLength(const Rgb16Image& in, const Rgb16Image& out) {
    const int W = in.width, H = in.height;
    std::vector<double> d(size_t(W) * size_t(H));
    double mean = 0;
    for (size_t i = 0; i < d.size(); ++i) mean += d[i] = double(out.px[i * 3 + 1]) - double(in.px[i * 3 + 1]);
    mean /= double(d.size());
    // Without removing the mean, a constant offset would count as correlation at every lag and
    // lengthen the result.
    for (double& v : d) v -= mean;
    double c0 = 0;
    for (double v : d) c0 += v * v;
    for (int lag = 1; lag < 40; ++lag) {
        double c = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x + lag < W; ++x) c += d[size_t(y) * W + x] * d[size_t(y) * W + x + lag];
        // A lag leaves only W - lag products per row, so the sum is scaled up to compare with c0;
        // at width 512 and lag 32 the factor is 512 / 480. The image must be wider than 39 pixels,
        // or the divisor reaches zero.
        c *= double(W) / double(W - lag);
        if (c < 0.5 * c0) return lag;
    }
    // 40 means that no tested lag fell below half, which is also the answer when the two images do
    // not differ at all.
    return 40;
}

TEST_F(AnalogGrainTest, GrainSizeFollowsTheSizeSliderOnAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.width == 0) FAIL() << "coffee.png of python3-skimage is not installed (the set-up installs python3-skimage)";
    const kftest::ScopedOperatorTextures textures("MP_calcPixelAnalogGrain");
    int previous = 0;
    for (float size : {0.0f, 0.5f, 1.0f}) {
        const Rgb16Image out = runWith(MP_calcPixelAnalogGrain, photo, grainParams(0.8f, size), 4, true);
        const int length = correlationLength(photo, out);
        // Lengths are whole pixels capped at 40, so the growth must be at least one pixel per step
        // and the coarsest grain is the only one that may reach the cap.
        EXPECT_GT(length, previous) << size;
        previous = length;
    }
}

}  // namespace

namespace {

TEST(AnalogGrainTextures, FineToCoarseFilmGrainAroundTheMiddle) {
    int previous = 0;
    for (int slot : {900, 908, 917}) {
        SCOPED_TRACE(slot);
        kf::textures::TextureFormat f;
        ASSERT_TRUE(kf::textures::textureFormat(slot, &f));
        EXPECT_EQ(f.width, 512);
        EXPECT_EQ(f.height, 512);
        EXPECT_EQ(f.bytesPerTexel, 6);
        // The size is given in bytes and a sample has two: 512 * 512 * 6 / 2 = 786432 values,
        // three per texel, which is the layout of Rgb16Image.
        std::vector<uint16_t> t(f.bytes() / 2);
        ASSERT_TRUE(kf::textures::generateTexture(slot, reinterpret_cast<unsigned char*>(t.data())));
        // The flat image at 32768 stands in as the input, so the statistics describe the texture's
        // deviation from the middle.
        Rgb16Image mid(512, 512, 32768), grain(512, 512);
        grain.px = t;
        double mean, sd;
        grainStats(mid, grain, &mean, &sd);
        EXPECT_LT(std::fabs(mean), 100.0);
        EXPECT_GT(sd, 4000.0);
        const int length = correlationLength(mid, grain);
        // Equal lengths are accepted between neighbouring slots here; the check after the loop
        // makes sure that the coarsest one spans more than two pixels.
        EXPECT_GE(length, previous);
        previous = length;
    }
    EXPECT_GT(previous, 2);
    // File numbers start at 01, so the number is the slot less 899.
    EXPECT_EQ(kf::textures::textureFileName(900), "an_grain01.dat");
    EXPECT_EQ(kf::textures::textureFileName(917), "an_grain18.dat");
}

}  // namespace
