// The colour family's neighbourhood and position operators on real
// photographs ("astronaut.png", "coffee.png" and "rocket.jpg" of
// python3-skimage, CC0 / public domain, read where the package installs them
// and scaled to 2000 x 1500):
//  - vignette and border keep a mirror-symmetric picture symmetric about
//    their centres, and the vignette darkens steadily towards the corners;
//  - lens correction undoes the distortion of its own radial model (grid
//    lines come out straight, the photo comes back);
//  - RAW geometry with a rotation matches a plain rotation written here;
//  - local white balance removes a cast on one half and leaves the other;
//  - enhance raises the local contrast without large halos at edges.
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

namespace {

constexpr int kW = 2000;
constexpr int kH = 1500;

// Bilinear sample of channel c at (x, y) in double precision, edges clamped.
double sample(const Rgb16Image& img, double x, double y, int c) {
    x = std::clamp(x, 0.0, double(img.width - 1));
    y = std::clamp(y, 0.0, double(img.height - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const double fx = x - x0, fy = y - y0;
    const double top = img.at(x0, y0, c) * (1 - fx) + img.at(x1, y0, c) * fx;
    const double bottom = img.at(x0, y1, c) * (1 - fx) + img.at(x1, y1, c) * fx;
    return top * (1 - fy) + bottom * fy;
}

Rgb16Image scaled(const Rgb16Image& src, int w, int h) {
    Rgb16Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out.at(x, y, c) = uint16_t(std::lround(sample(src, (x + 0.5) * src.width / w - 0.5,
                                                              (y + 0.5) * src.height / h - 0.5, c)));
    return out;
}

Rgb16Image photo(const char* name) {
    const Rgb16Image img = kftest::skimagePhoto(name);
    return img.px.empty() ? img : scaled(img, kW, kH);
}

Rgb16Image resampleRun(MP_OperatorEntry entry, const Rgb16Image& src, MP_Params p) {
    Rgb16Image out(src.width, src.height);
    Rgb16Image in = src;
    EXPECT_EQ(entry(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    return out;
}

MP_Params resampleBlock(int layerRow) {
    MP_Params p;
    MP_InitParams(&p);
    p.p[layerRow][1] = 100.0f;
    return p;
}

// Picture mirrored onto itself: pixel (x, y) equals (ox - x, oy - y) where
// both lie in the image.
Rgb16Image mirrored(const Rgb16Image& src, int ox, int oy) {
    Rgb16Image out = src;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int sx = x > ox / 2 && ox - x >= 0 ? ox - x : x;
            const int sy = y > oy / 2 && oy - y >= 0 ? oy - y : y;
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = src.at(sx, sy, c);
        }
    return out;
}

// Largest difference between (x, y) and its mirror (ox - x, oy - y).
int asymmetry(const Rgb16Image& img, int ox, int oy) {
    int worst = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int mx = ox - x, my = oy - y;
            if (mx < 0 || mx >= img.width || my < 0 || my >= img.height) continue;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(img.at(x, y, c) - img.at(mx, y, c)));
                worst = std::max(worst, std::abs(img.at(x, y, c) - img.at(x, my, c)));
            }
        }
    return worst;
}

class ColorResamplePhoto : public CoreTest, public testing::WithParamInterface<const char*> {};

}  // namespace

// The vignette's distances run from x / W - cx, so its mirror pairs are x and
// W - x; the border measures rows from (H - 1 - y) / H, its pairs are x and
// W - 2 - x. A picture symmetric about those centres stays symmetric.
TEST_P(ColorResamplePhoto, VignetteAndBorderStaySymmetric) {
    const Rgb16Image src = photo(GetParam());
    if (src.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    const Rgb16Image grey = kftest::uniformImage(kW, kH, 40000, 40000, 40000);
    for (float shape : {0.0f, 1.0f}) {
        MP_Params v = resampleBlock(KF_CO_VIGNETTE_LAYER_ROW);
        v.p[0][0] = 0.15f;
        v.p[1][0] = 0.4f;
        v.p[2][0] = shape;
        v.p[3][0] = v.p[3][1] = 0.5f;
        v.p[4][2] = 0.9f;
        v.p[4][3] = 0.6f;
        v.p[4][4] = 0.3f;
        EXPECT_LE(asymmetry(resampleRun(MP_calcPixelVignette, grey, v), kW, kH), 1);
        EXPECT_LE(asymmetry(resampleRun(MP_calcPixelVignette, mirrored(src, kW, kH), v), kW, kH), 1);
        // Along the diagonal from the centre to a corner the grey darkens
        // steadily.
        v.p[4][2] = v.p[4][3] = v.p[4][4] = 0.0f;
        const Rgb16Image g = resampleRun(MP_calcPixelVignette, grey, v);
        int previous = 65535, rises = 0;
        for (int i = 0; i <= 100; ++i) {
            const int x = kW / 2 - i * (kW / 2) / 100, y = kH / 2 - i * (kH / 2) / 100;
            rises += g.at(x, y, 1) > previous + 1;
            previous = g.at(x, y, 1);
        }
        EXPECT_EQ(rises, 0);
        EXPECT_LT(g.at(0, 0, 1), g.at(kW / 2, kH / 2, 1) / 2);
    }
    MP_Params b = resampleBlock(KF_CO_BORDER_LAYER_ROW);
    b.p[0][0] = 0.6f;
    b.p[1][0] = 0.3f;
    b.p[2][2] = 0.2f;
    b.p[2][3] = 0.4f;
    b.p[2][4] = 0.9f;
    EXPECT_LE(asymmetry(resampleRun(MP_calcPixelBorder, grey, b), kW - 2, kH - 2), 1);
    EXPECT_LE(asymmetry(resampleRun(MP_calcPixelBorder, mirrored(src, kW - 2, kH - 2), b), kW - 2, kH - 2), 1);
}

namespace {

// The lens model at cell p with the centre in the middle: an output pixel at
// distance R (pixels) from the image centre samples the source at distance
// R * g * z, g = rho / lambda (p < 0.5), rho = sqrt((R / M)^2 + lambda^2).
struct LensModel {
    double lambda, z, M;
    explicit LensModel(float p) {
        const float d = std::fabs(p - 0.5f);
        const float sign = p > 0.5f ? 1.0f : -1.0f;
        const float u = 0.5f + sign * std::pow(d * 2.0f, 0.5f) * 0.5f;
        lambda = 10.0 - 9.5 * std::pow(std::fabs(u - 0.5f) * 2.0f, 0.25f);
        const double dd = d * 2.0;
        z = 1.0 / (1.0 + 0.4 * dd * dd * dd * dd);
        M = std::min(kW, kH);
    }
    double forward(double R) const { return R * std::sqrt(R * R / (M * M) + lambda * lambda) / lambda * z; }
    double inverse(double S) const {
        double lo = 0.0, hi = S * 2.0 + 10.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (forward(mid) < S ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
};

// The picture the lens correction at p maps back onto `src`: pixel y of the
// result holds src at the model's inverse of y.
Rgb16Image distorted(const Rgb16Image& src, const LensModel& m) {
    Rgb16Image out(src.width, src.height);
    const double cx = src.width * 0.5, cy = src.height * 0.5;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const double dx = x - cx, dy = y - cy, s = std::sqrt(dx * dx + dy * dy);
            const double f = s > 0.0 ? m.inverse(s) / s : 1.0 / m.z;
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = uint16_t(std::lround(sample(src, cx + dx * f, cy + dy * f, c)));
        }
    return out;
}

// Largest distance of a dark vertical line's centre (per row, in the band
// x0 +- 40) from the straight line fitted through those centres.
double lineDeviation(const Rgb16Image& img, int x0, int y0, int y1) {
    std::vector<double> ys, xs;
    for (int y = y0; y < y1; ++y) {
        if (y % 250 < 40 || y % 250 > 210) continue;  // away from the horizontal lines
        double w = 0.0, s = 0.0;
        for (int x = x0 - 40; x <= x0 + 40; ++x) {
            const double dark = std::max(0.0, 40000.0 - img.at(x, y, 1));
            w += dark;
            s += dark * x;
        }
        if (w > 0.0) {
            ys.push_back(y);
            xs.push_back(s / w);
        }
    }
    const double n = double(ys.size());
    double my = 0, mx = 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        my += ys[i];
        mx += xs[i];
    }
    my /= n;
    mx /= n;
    double sxy = 0, syy = 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        sxy += (ys[i] - my) * (xs[i] - mx);
        syy += (ys[i] - my) * (ys[i] - my);
    }
    const double b = sxy / syy;
    double worst = 0;
    for (size_t i = 0; i < ys.size(); ++i) worst = std::max(worst, std::fabs(xs[i] - (mx + b * (ys[i] - my))));
    return worst;
}

double psnrInside(const Rgb16Image& a, const Rgb16Image& b, int margin) {
    double se = 0;
    size_t n = 0;
    for (int y = margin; y < a.height - margin; ++y)
        for (int x = margin; x < a.width - margin; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = double(a.at(x, y, c)) - double(b.at(x, y, c));
                se += d * d;
                ++n;
            }
    return 10.0 * std::log10(65535.0 * 65535.0 / std::max(se / double(n), 1e-9));
}

}  // namespace

// Distorted by the inverse of the model at 0.3, a grid comes back with
// straight lines and the photo with a PSNR above 30 dB away from the border.
TEST_P(ColorResamplePhoto, LensCorrectionUndoesItsDistortion) {
    const Rgb16Image src = photo(GetParam());
    if (src.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    const LensModel model(0.3f);
    MP_Params p = resampleBlock(KF_CO_LENS_LAYER_ROW);
    p.p[0][0] = 0.3f;
    p.p[1][0] = p.p[1][1] = 0.5f;
    const Rgb16Image back = resampleRun(MP_calcPixelLensCorrection, distorted(src, model), p);
    EXPECT_GT(psnrInside(back, src, 200), 30.0);

    if (std::string(GetParam()) != "astronaut.png") return;  // the grid once
    Rgb16Image grid = kftest::uniformImage(kW, kH, 60000, 60000, 60000);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (x % 250 < 4 || y % 250 < 4)
                for (int c = 0; c < 3; ++c) grid.at(x, y, c) = 5000;
    const Rgb16Image bent = distorted(grid, model);
    const Rgb16Image straight = resampleRun(MP_calcPixelLensCorrection, bent, p);
    for (int x0 : {251, 501, 1501, 1751}) {
        SCOPED_TRACE(x0);
        // Rows between the horizontal lines near the middle third.
        EXPECT_GT(lineDeviation(bent, x0, 260, 1240), 3.0) << "the distortion must show";
        EXPECT_LT(lineDeviation(straight, x0, 260, 1240), 1.0);
    }
}

// A rotation of 3 degrees with auto-fit against the plain rotation about
// the centre (polar form, double precision) at the fitted zoom.
TEST_P(ColorResamplePhoto, RAWGeometryRotationMatchesAPlainRotation) {
    const Rgb16Image src = photo(GetParam());
    if (src.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    MP_Params p;
    MP_InitParams(&p);
    kftest::color::neutralGeometry(p);
    p.p[3][0] = 0.65f;
    p.p[8][0] = 1.0f;
    const float zoom = MP_RAWGeometryAutoFitZoom(kW, kH, &p);
    const Rgb16Image out = resampleRun(MP_calcPixelRAWGeometry, src, p);
    Rgb16Image ref(kW, kH);
    const double cx = kW * 0.5, cy = kH * 0.5;
    const double theta = 2.0 * 3.1415927 * (0.75 - (0.65 - 0.5) / 18.0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double dx = x - cx, dy = y - cy;
            const double rho = std::sqrt(dx * dx + dy * dy) * 0.9995 / zoom;
            const double phi = std::atan2(dy, dx) + theta;
            const double X = cx - rho * std::sin(phi), Y = cy + rho * std::cos(phi);
            for (int c = 0; c < 3; ++c) ref.at(x, y, c) = uint16_t(std::lround(sample(src, X, Y, c)));
        }
    EXPECT_GT(psnrInside(out, ref, 0), 35.0);
}

namespace {

struct Mean {
    double c[3] = {0, 0, 0};
};
Mean meanOf(const Rgb16Image& img, int x0, int x1) {
    Mean m;
    for (int y = 0; y < img.height; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) m.c[c] += img.at(x, y, c);
    for (double& v : m.c) v /= double(img.height) * double(x1 - x0);
    return m;
}
// Colour difference of two means: the largest difference of a channel's
// share of the grey level (c / mean of the three).
double castBetween(const Mean& a, const Mean& b) {
    const double ga = (a.c[0] + a.c[1] + a.c[2]) / 3.0, gb = (b.c[0] + b.c[1] + b.c[2]) / 3.0;
    double worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(a.c[c] / ga - b.c[c] / gb));
    return worst;
}

}  // namespace

// A cast on the left half only (red up, blue down): the white balance takes
// at least half of it away there, and the right half comes out within 2 % of
// the balance of the photo without the cast.
TEST_P(ColorResamplePhoto, LocalWhitebalanceRemovesAOneSidedCast) {
    Rgb16Image src = photo(GetParam());
    if (src.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    // Grey down the photo's own colours so that the cast is what stands out.
    for (size_t i = 0; i < src.px.size(); i += 3) {
        const int g = (src.px[i] + src.px[i + 1] + src.px[i + 2]) / 3;
        for (int c = 0; c < 3; ++c) src.px[i + c] = uint16_t((src.px[i + c] + 3 * g) / 4);
    }
    Rgb16Image tinted = src;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW / 2; ++x) {
            tinted.at(x, y, 0) = uint16_t(std::min(65535.0, tinted.at(x, y, 0) * 1.12));
            tinted.at(x, y, 2) = uint16_t(tinted.at(x, y, 2) * 0.88);
        }
    MP_Params p = resampleBlock(KF_CO_LOCALWB_LAYER_ROW);
    kftest::color::windowBlock(p, 0.1f);  // radius 50, step 3
    p.p[1][0] = 1.0f;
    const Rgb16Image out = resampleRun(MP_calcPixelLocalWhitebalance, tinted, p);
    const Rgb16Image plain = resampleRun(MP_calcPixelLocalWhitebalance, src, p);
    // The cast: how far the mean colour of the left half lies from that of
    // the same half without it (before: the photo; after: the photo
    // balanced alike), so that the photo's own colours do not count.
    const double before = castBetween(meanOf(tinted, 0, kW / 2 - 100), meanOf(src, 0, kW / 2 - 100));
    const double after = castBetween(meanOf(out, 0, kW / 2 - 100), meanOf(plain, 0, kW / 2 - 100));
    EXPECT_LT(after, before * 0.5) << before << " -> " << after;
    // The right half is balanced as it would be without the cast next door:
    // the correction stays local.
    const Mean right0 = meanOf(plain, kW / 2 + 100, kW), right1 = meanOf(out, kW / 2 + 100, kW);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(right1.c[c] / right0.c[c], 1.0, 0.02) << c;
}

namespace {

// Mean gradient magnitude of the green channel.
double meanGradient(const Rgb16Image& img) {
    double s = 0;
    for (int y = 1; y < img.height - 1; ++y)
        for (int x = 1; x < img.width - 1; ++x) {
            const double gx = img.at(x + 1, y, 1) - img.at(x - 1, y, 1);
            const double gy = img.at(x, y + 1, 1) - img.at(x, y - 1, 1);
            s += std::sqrt(gx * gx + gy * gy);
        }
    return s / (double(img.width - 2) * double(img.height - 2));
}

// Largest step of a result beyond the range of its source's 9 x 9
// neighbourhood, over the pixels whose neighbourhood holds a strong edge.
int edgeOvershoot(const Rgb16Image& src, const Rgb16Image& out) {
    int worst = 0;
    for (int y = 4; y < src.height - 4; y += 2)
        for (int x = 4; x < src.width - 4; x += 2) {
            int lo = 65535, hi = 0;
            for (int ky = -4; ky <= 4; ++ky)
                for (int kx = -4; kx <= 4; ++kx) {
                    lo = std::min(lo, int(src.at(x + kx, y + ky, 1)));
                    hi = std::max(hi, int(src.at(x + kx, y + ky, 1)));
                }
            if (hi - lo < 20000) continue;
            const int v = out.at(x, y, 1);
            worst = std::max({worst, v - hi, lo - v});
        }
    return worst;
}

}  // namespace

TEST_P(ColorResamplePhoto, EnhanceRaisesLocalContrastWithoutHalos) {
    const Rgb16Image src = photo(GetParam());
    if (src.px.empty()) FAIL() << "python3-skimage photo missing (the set-up installs python3-skimage)";
    MP_Params p = resampleBlock(KF_CO_ENHANCE_LAYER_ROW);
    kftest::color::windowBlock(p, 0.02f);  // radius 10
    p.p[1][0] = 0.7f;
    p.p[2][0] = 0.5f;
    kftest::color::flatCurve(p, 3, 1.0f);
    const Rgb16Image out = resampleRun(MP_calcPixelEnhance, src, p);
    EXPECT_GT(meanGradient(out), meanGradient(src) * 1.1);
    EXPECT_LT(edgeOvershoot(src, out), 15000);  // about 23 % of full scale
}

INSTANTIATE_TEST_SUITE_P(Photos, ColorResamplePhoto, testing::Values("astronaut.png", "coffee.png", "rocket.jpg"));
