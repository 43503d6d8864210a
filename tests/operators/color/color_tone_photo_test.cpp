// The per-pixel colour operators on real photographs ("coffee.png",
// "chelsea.png" and "astronaut.png" of python3-skimage, CC0 / public
// domain, read where the package installs them): white balance on a grey
// card under a cast, temperature moving the blue/red balance both ways,
// hue shift turning hues forward, greyscale keeping the luminance order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "color_cases.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"

using kftest::Rgb16Image;
using kftest::color::flatCurve;

namespace {

class ColorTonePhoto : public CoreTest, public testing::WithParamInterface<const char*> {};

// A block with the operator's opacity (layer row `layerRow`) at 100 %.
MP_Params tonePhotoBlock(int layerRow) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[layerRow][1] = 100.0f;
    return p;
}

Rgb16Image tonePhotoRun(MP_OperatorEntry entry, const Rgb16Image& src, MP_Params p) {
    Rgb16Image out(src.width, src.height);
    EXPECT_EQ(entry(unsigned(src.width), unsigned(src.height), const_cast<uint16_t*>(src.data()), out.data(), 6, 6, &p),
              MP_SUCCESS);
    return out;
}

// Mean of channel c over a rectangle.
double meanOf(const Rgb16Image& img, int x0, int y0, int w, int h, int c) {
    double s = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) s += img.at(x, y, c);
    return s / (double(w) * h * 65535.0);
}

TEST_P(ColorTonePhoto, WhitebalanceOnAGreyCardUnderACast) {
    Rgb16Image photo = kftest::skimagePhoto(GetParam());
    if (photo.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    // An 18 % grey card (0.46 on the 16-bit scale) in the middle, then a
    // warm cast over the whole photo.
    const int cw = photo.width / 8, ch = photo.height / 8, cx = photo.width / 2 - cw / 2, cy = photo.height / 2 - ch / 2;
    for (int y = cy; y < cy + ch; ++y)
        for (int x = cx; x < cx + cw; ++x)
            for (int c = 0; c < 3; ++c) photo.px[(size_t(y) * photo.width + x) * 3 + c] = uint16_t(0.46 * 65535);
    const double cast[3] = {1.15, 1.0, 0.85};
    for (size_t i = 0; i < photo.px.size(); ++i)
        photo.px[i] = uint16_t(std::min(65535.0, std::floor(photo.px[i] * cast[i % 3])));
    float target[3];
    for (int c = 0; c < 3; ++c) target[c] = float(meanOf(photo, cx, cy, cw, ch, c));

    MP_Params p = tonePhotoBlock(KF_CO_WHITEBALANCE_LAYER_ROW);
    p.p[0][2] = target[0];
    p.p[0][3] = target[1];
    p.p[0][4] = target[2];
    const Rgb16Image out = tonePhotoRun(MP_calcPixelWhitebalance, photo, p);
    // The card's spread between channels shrinks to a quarter or less (the
    // squared gains pull the cast towards grey, not exactly onto it).
    double card[3];
    for (int c = 0; c < 3; ++c) card[c] = meanOf(out, cx, cy, cw, ch, c);
    const double before = target[0] - target[2];
    EXPECT_LT(std::fabs(card[0] - card[2]), 0.25 * before);
    EXPECT_NEAR(card[1], 0.46, 0.01);
    // The rest of the photo follows the same gains (where nothing clips).
    float gains[3];
    MP_WhitebalanceGains(target[0], target[1], target[2], gains);
    int worst = 0;
    for (size_t i = 0; i < out.px.size(); i += 997) {
        const double expected = photo.px[i] * double(gains[i % 3]);
        if (expected < 65000) worst = std::max(worst, int(std::fabs(expected - out.px[i])));
    }
    EXPECT_LE(worst, 2);
}

TEST_P(ColorTonePhoto, TemperatureMovesTheBlueRedBalanceBothWays) {
    const Rgb16Image photo = kftest::skimagePhoto(GetParam());
    if (photo.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    auto blueOverRed = [](const Rgb16Image& img) {
        double r = 0, b = 0;
        for (size_t i = 0; i < img.px.size(); i += 3) {
            r += img.px[i];
            b += img.px[i + 2];
        }
        return b / r;
    };
    auto at = [&](float t) {
        MP_Params p = tonePhotoBlock(KF_CO_TEMPERATURE_LAYER_ROW);
        p.p[0][0] = t;
        flatCurve(p, 1, 1.0f);
        return tonePhotoRun(MP_calcPixelColorTemperature, photo, p);
    };
    const double base = blueOverRed(photo);
    // Cool (t = 0): red to a power above 1, blue below, so blue gains on
    // red; warm (t = 1) the other way round.
    EXPECT_GT(blueOverRed(at(0.0f)), base * 1.05);
    EXPECT_LT(blueOverRed(at(1.0f)), base * 0.95);
    EXPECT_LE(kftest::maxDiff(at(KF_CO_TEMPERATURE_NEUTRAL), photo), 1);
}

// Hue of a pixel in degrees (plain HSV on the 0..1 channels).
double hueOf(double r, double g, double b, double* sat) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    *sat = mx > 0 ? d / mx : 0;
    if (d <= 0) return 0;
    double h = mx == r ? (g - b) / d : (mx == g ? (b - r) / d + 2 : (r - g) / d + 4);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST_P(ColorTonePhoto, HueShiftTurnsSaturatedHuesForward) {
    const Rgb16Image photo = kftest::skimagePhoto(GetParam());
    if (photo.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    MP_Params p = tonePhotoBlock(KF_CO_HUE_LAYER_ROW);
    for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f + 30.0f / 360.0f;
    const Rgb16Image out = tonePhotoRun(MP_calcPixelHueShift, photo, p);
    double sum = 0;
    int n = 0, backwards = 0;
    for (size_t i = 0; i < photo.px.size(); i += 3 * 7) {
        double s0, s1;
        const double h0 = hueOf(photo.px[i], photo.px[i + 1], photo.px[i + 2], &s0);
        const double h1 = hueOf(out.px[i], out.px[i + 1], out.px[i + 2], &s1);
        if (s0 < 0.3 || photo.px[i] + photo.px[i + 1] + photo.px[i + 2] < 6000) continue;
        double d = h1 - h0;
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        sum += d;
        ++n;
        if (d < -2) ++backwards;
    }
    ASSERT_GT(n, 100);
    const double mean = sum / n;
    // The shift is full at a sector's centre and fades towards its borders.
    EXPECT_GT(mean, 3.0);
    EXPECT_LT(mean, 32.0);
    EXPECT_LT(backwards, n / 20) << "hues move forward, not back";
}

TEST_P(ColorTonePhoto, NeutralGreyscaleFollowsTheLuminance) {
    const Rgb16Image photo = kftest::skimagePhoto(GetParam());
    if (photo.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    MP_Params p = tonePhotoBlock(KF_CO_GREYSCALE_LAYER_ROW);
    for (int k = 0; k < 6; ++k) p.p[k][0] = 0.5f;
    const Rgb16Image out = tonePhotoRun(MP_calcPixelGreyscale, photo, p);
    std::vector<double> a, b;
    for (size_t i = 0; i < out.px.size(); i += 3) {
        ASSERT_EQ(out.px[i], out.px[i + 1]);
        ASSERT_EQ(out.px[i + 1], out.px[i + 2]);
        a.push_back(out.px[i]);
        b.push_back(p.lumr * photo.px[i] + p.lumg * photo.px[i + 1] + p.lumb * photo.px[i + 2]);
    }
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= a.size();
    mb /= b.size();
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    EXPECT_GT(sab / std::sqrt(saa * sbb), 0.99);
}

INSTANTIATE_TEST_SUITE_P(Photos, ColorTonePhoto, testing::Values("coffee.png", "chelsea.png", "astronaut.png"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
