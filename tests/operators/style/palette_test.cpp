// Colour palette and colour spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

// Runs the palette and spectrum operators on small synthetic images and checks the colours that
// come back. The cases share one pattern: a block with all eight sliders equal, sometimes with one
// slider then changed, is run over a scene or a one-row strip of chosen colours. Results are
// judged per channel where the exact value is known, and by saturation or luminance where only the
// direction of the change matters.
class Palette : public CoreTest {};

MP_Params sliders(float v) {
    MP_Params p = kfstyle::block(KF_ST_PALETTE_LAYER_ROW);
    for (int k = 0; k < 8; ++k) p.p[k][0] = v;
    return p;
}

// Builds a strip one pixel high, so a colour's place in the list is its x. Channel values must lie
// in 0 to 65535, since the cast would wrap anything larger.
Rgb16Image palettePixels(std::initializer_list<std::array<int, 3>> list) {
    Rgb16Image img(int(list.size()), 1);
    int x = 0;
    for (const auto& c : list) {
        for (int k = 0; k < 3; ++k) img.at(x, 0, k) = uint16_t(c[size_t(k)]);
        ++x;
    }
    return img;
}

float saturation(const Rgb16Image& img, int x) {
    // Saturation is (max - min) / max: the dull red 39321, 26214, 26214 gives 13107 / 39321 =
    // 0.333. Black has max 0 and returns 0 instead of dividing by it.
    const int M = std::max({img.at(x, 0, 0), img.at(x, 0, 1), img.at(x, 0, 2)});
    const int m = std::min({img.at(x, 0, 0), img.at(x, 0, 1), img.at(x, 0, 2)});
    return M > 0 ? float(M - m) / float(M) : 0.0f;
}

TEST_F(Palette, MiddleSlidersRoundTripColoursGreysAndBlack) {
    const Rgb16Image colours = kfstyle::colourScene(64, 64);
    const Rgb16Image out = kfstyle::run(MP_calcPixelColorPalette, colours, sliders(0.5f));
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Greys are left out because they come back about 66 levels lower in two channels,
            // which would break the limit of 1 below; they get their own check.
            const bool grey = colours.at(x, y, 0) == colours.at(x, y, 1) && colours.at(x, y, 1) == colours.at(x, y, 2);
            if (grey) continue;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(out.at(x, y, c) - colours.at(x, y, c)));
        }
    EXPECT_LE(worst, 1);

    // Grey v comes back as (v, v - 0.001, v - 0.001); black stays black.
    const Rgb16Image greys = palettePixels({{30000, 30000, 30000}, {65535, 65535, 65535}, {500, 500, 500}, {0, 0, 0}});
    const Rgb16Image g = kfstyle::run(MP_calcPixelColorPalette, greys, sliders(0.5f));
    for (int x = 0; x < 3; ++x) {
        const int v = greys.at(x, 0, 0);
        EXPECT_NEAR(g.at(x, 0, 0), v, 1) << x;
        // The offset is 0.001 * 65535 = 65.5 levels, hence 66 with a tolerance of 1.
        EXPECT_NEAR(g.at(x, 0, 1), v - 66, 1) << x;
        EXPECT_NEAR(g.at(x, 0, 2), v - 66, 1) << x;
    }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.at(3, 0, c), 0);

    // The spectrum raises black to a value of 0.001.
    const Rgb16Image s = kfstyle::run(MP_calcPixelColorSpectrum, greys, sliders(0.5f));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(s.at(3, 0, c), 65, 1);
}

TEST_F(Palette, AnchorSlidersChangeTheirColoursOnly) {
    const Rgb16Image src = palettePixels({{65535, 0, 0}, {39321, 26214, 26214}, {0, 0, 52000}, {20000, 45000, 20000}});
    MP_Params redUp = sliders(0.5f);
    redUp.p[0][0] = 1.0f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelColorPalette, src, redUp);
    EXPECT_NEAR(out.at(0, 0, 0), 65535, 1);  // pure red stays red
    EXPECT_LE(out.at(0, 0, 1), 1);
    EXPECT_GT(saturation(out, 1), saturation(src, 1) + 0.05f);  // a dull red gains
    EXPECT_NEAR(saturation(out, 2), saturation(src, 2), 0.02f);  // blue hardly moves
    EXPECT_NEAR(saturation(out, 3), saturation(src, 3), 0.05f);

    // All sliders at 0: every colour turns nearly grey; the spectrum also
    // brightens.
    const Rgb16Image grey = kfstyle::run(MP_calcPixelColorPalette, src, sliders(0.0f));
    const Rgb16Image spectrum = kfstyle::run(MP_calcPixelColorSpectrum, src, sliders(0.0f));
    // Starts at the dull red. Its saturation of 0.333 has to fall below 0.167, and the green's
    // 0.556 below 0.278.
    for (int x = 1; x < 4; ++x) {
        EXPECT_LT(saturation(grey, x), saturation(src, x) * 0.5f) << x;
        EXPECT_GT(kfstyle::lum(spectrum, x, 0), kfstyle::lum(grey, x, 0)) << x;
    }
}

TEST_F(Palette, OneRowAndOneColumnImagesRun) {
    for (auto [w, h] : {std::pair{1, 300}, std::pair{300, 1}}) {
        const Rgb16Image src = kfstyle::colourScene(w, h);
        MP_Params p = sliders(0.3f);
        // Starts away from success, so a status that is never written fails the check.
        int rc = -5;
        const Rgb16Image out = kfstyle::run(MP_calcPixelColorSpectrum, src, p, &rc);
        EXPECT_EQ(rc, MP_SUCCESS);
        EXPECT_GT(kftest::maxDiff(out, src), 100);
    }
}

}  // namespace
