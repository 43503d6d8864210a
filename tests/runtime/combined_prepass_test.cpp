// The runtime's own operator, the combined pre-pass: identity settings,
// the channel gains and the shadow lift.
#include <gtest/gtest.h>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "runtime/combined_prepass.h"

using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {
class CombinedPrePassTest : public CoreTest {};
}  // namespace

TEST_F(CombinedPrePassTest, IdentityAndShadowLift) {
    auto params = [](float s, float d, float v) {
        MP_Params p;
        MP_InitParams(&p, 1.0f);
        p.p[0][0] = s;
        p.p[1][0] = d;
        p.p[2][0] = p.p[2][1] = p.p[2][2] = v;
        for (int i = 0; i < 3; ++i) p.p[3][4 * i] = p.p[4][4 * i] = 1.0f;
        return p;
    };
    Rgb16Image img = kftest::makeGradient(120, 80);
    kftest::addNoise(img, 0.02f, 21);
    Rgb16Image out = img;
    MP_Params p = params(-1.0f, 0.0f, 0.0f);
    ASSERT_EQ(MP_calcPixelCombinedPrePass(120, 80, img.data(), out.data(), 6, 6, &p), 0);
    EXPECT_EQ(maxDiff(img, out), 0);
    // Equal balance 1 gives the gain 0.99999; s = 0 leaves the equalisation out.
    MP_Params g = params(0.0f, 0.0f, 1.0f);
    ASSERT_EQ(MP_calcPixelCombinedPrePass(120, 80, img.data(), out.data(), 6, 6, &g), 0);
    for (size_t i = 0; i < img.px.size(); ++i) ASSERT_EQ(out.px[i], uint16_t(float(img.px[i]) * 0.99999f)) << i;

    // Shadow step on a grey ramp: only tones below half luminance rise,
    // black stays black, and the ramp stays monotone.
    Rgb16Image ramp(256, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            for (int c = 0; c < 3; ++c) ramp.at(x, y, c) = uint16_t(x * 257);
    Rgb16Image lifted = ramp;
    MP_Params d = params(-1.0f, 1.0f, 0.0f);
    ASSERT_EQ(MP_calcPixelCombinedPrePass(256, 4, ramp.data(), lifted.data(), 6, 6, &d), 0);
    EXPECT_EQ(lifted.at(0, 1, 1), 0);
    for (int x = 1; x < 256; ++x) {
        const int in = ramp.at(x, 1, 1), o = lifted.at(x, 1, 1);
        if (in < 24000) {
            EXPECT_GT(o, in) << x;
        }
        if (in < 32768) {
            EXPECT_GE(o, in) << x;
        }
        if (in >= 32768) {
            EXPECT_EQ(o, in) << x;
        }
        EXPECT_GE(o, int(lifted.at(x - 1, 1, 1))) << x;
    }
    EXPECT_STREQ(MP_CombinedPrePassShadowText, "dunkle Bereiche werden optimiert");
}
