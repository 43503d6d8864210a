// The colour family's position-dependent operators: RAW geometry (neutral
// mapping, auto-fit search, black corners), border, vignette and centre
// light, lens correction and chromatic move, each at the settings whose
// result is known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "color_cases.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/samplers.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/color_shared.h"

using kftest::Rgb16Image;
using kftest::maxDiff;

namespace {

class ColorPosition : public CoreTest {
protected:
    void TearDown() override {
        kf::color::setFullWorkerForced(false);
        CoreTest::TearDown();
    }
};

MP_Params positionBlock(int layerRow = -1) {
    MP_Params p;
    MP_InitParams(&p);
    if (layerRow >= 0) p.p[layerRow][1] = 100.0f;
    return p;
}

Rgb16Image run(MP_OperatorEntry entry, const Rgb16Image& src, MP_Params p) {
    Rgb16Image out(src.width, src.height, 0x5A5A);
    Rgb16Image in = src;
    EXPECT_EQ(entry(unsigned(src.width), unsigned(src.height), in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    return out;
}

bool black(const Rgb16Image& img, int x, int y) {
    return img.at(x, y, 0) == 0 && img.at(x, y, 1) == 0 && img.at(x, y, 2) == 0;
}

MP_Params geometryBlock() {
    MP_Params p = positionBlock();
    kftest::color::neutralGeometry(p);
    return p;
}

}  // namespace

// All cells neutral: the source magnified by 1 / 0.9995 about the centre,
// sampled bilinearly; the last column and row are sampled, not black.
TEST_F(ColorPosition, NeutralGeometryIsASlightMagnification) {
    const Rgb16Image src = kftest::noisyGradient(181, 97, 0.05f, 4);
    const Rgb16Image out = run(MP_calcPixelRAWGeometry, src, geometryBlock());
    const float cx = 181 * 0.5f, cy = 97 * 0.5f;
    int worst = 0;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const float X = cx + (float(x) - cx) * 0.9995f, Y = cy + (float(y) - cy) * 0.9995f;
            float rgb[3];
            MP_GetPixel16Bilinear(X, Y, src.width, src.height, src.data(), rgb);
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(rgb[c] * 65535.0f) - out.at(x, y, c)));
        }
    EXPECT_LE(worst, 2);
    EXPECT_FALSE(black(out, 180, 96));
    EXPECT_FALSE(black(out, 180, 0));
    EXPECT_GT(maxDiff(out, src), 0) << "not an exact copy";
    EXPECT_LT(kftest::psnr(out, src), 200.0);
}

// The auto-fit search on a neutral block ends just above 0.9995; a strong
// rotation turns the corners black unless auto-fit is on, and with auto-fit
// the zoom offset moves away from the fitted zoom.
TEST_F(ColorPosition, AutoFitAndBlackCorners) {
    for (const auto& size : {std::pair{300, 200}, std::pair{97, 181}}) {
        MP_Params p = geometryBlock();
        const float b = MP_RAWGeometryAutoFitZoom(size.first, size.second, &p);
        EXPECT_GT(b, 0.9995f);
        EXPECT_LE(b, 0.9995f + 2e-5f);
    }
    const Rgb16Image src = kftest::noisyGradient(300, 200, 0.03f, 5);
    MP_Params p = geometryBlock();
    p.p[3][0] = 1.0f;  // ten degrees
    const Rgb16Image rotated = run(MP_calcPixelRAWGeometry, src, p);
    for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 199}, {299, 199}}) EXPECT_TRUE(black(rotated, x, y));
    EXPECT_FALSE(black(rotated, 150, 100));

    p.p[8][0] = 1.0f;
    const float fit = MP_RAWGeometryAutoFitZoom(300, 200, &p);
    EXPECT_GT(fit, 1.1f);
    const Rgb16Image fitted = run(MP_calcPixelRAWGeometry, src, p);
    for (int x = 0; x < 300; ++x) {
        ASSERT_FALSE(black(fitted, x, 0)) << x;
        ASSERT_FALSE(black(fitted, x, 199)) << x;
    }
    for (int y = 0; y < 200; ++y) {
        ASSERT_FALSE(black(fitted, 0, y)) << y;
        ASSERT_FALSE(black(fitted, 299, y)) << y;
    }
    p.p[4][0] = -0.3f;  // the zoom offset is added to the fitted zoom
    const Rgb16Image shrunk = run(MP_calcPixelRAWGeometry, src, p);
    EXPECT_TRUE(black(shrunk, 0, 0));
}

// A one-pixel image keeps its pixel under the neutral mapping (both
// bilinear neighbours are that pixel).
TEST_F(ColorPosition, GeometryOfATinyImage) {
    const Rgb16Image src = kftest::uniformImage(1, 1, 1000, 2000, 3000);
    const Rgb16Image out = run(MP_calcPixelRAWGeometry, src, geometryBlock());
    EXPECT_LE(maxDiff(out, src), 1);
}

// Known results of the point operators (fast and full worker alike).
TEST_F(ColorPosition, KnownResultsOfTheLightOperators) {
    const Rgb16Image photo = kftest::noisyGradient(120, 80, 0.05f, 6);
    const Rgb16Image dark = kftest::uniformImage(120, 80, 0, 0, 0);
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "fast");
        kf::color::setFullWorkerForced(full);
        // Vignette at strength 0 returns the source, whatever the tint.
        MP_Params v = positionBlock(KF_CO_VIGNETTE_LAYER_ROW);
        v.p[0][0] = 0.5f;
        v.p[1][0] = 0.7f;
        v.p[3][0] = 0.3f;
        v.p[3][1] = 0.6f;
        v.p[4][2] = 1.0f;
        EXPECT_EQ(run(MP_calcPixelVignette, photo, v).px, photo.px);
        // Darkening strength: the corners lose more than the centre.
        v.p[0][0] = 0.4f;
        v.p[1][0] = 0.2f;
        v.p[3][0] = v.p[3][1] = 0.5f;
        v.p[4][2] = 0.0f;
        const Rgb16Image grey = kftest::uniformImage(120, 80, 40000, 40000, 40000);
        const Rgb16Image vig = run(MP_calcPixelVignette, grey, v);
        EXPECT_LT(vig.at(0, 0, 0), vig.at(30, 20, 0));
        EXPECT_LT(vig.at(30, 20, 0), vig.at(60, 40, 0));
        EXPECT_GT(vig.at(0, 0, 0), 0);
        // Centre light: all exponents 1 at 0.5 / 0.5; exponent 0 at the centre
        // with p0 = 1 makes the centre white, even on black.
        MP_Params c = positionBlock(KF_CO_CENTERLIGHT_LAYER_ROW);
        c.p[0][0] = c.p[1][0] = 0.5f;
        c.p[3][0] = c.p[3][1] = 0.5f;
        EXPECT_LE(maxDiff(run(MP_calcPixelCenterLight, photo, c), photo), 1);
        c.p[0][0] = 1.0f;
        const Rgb16Image lit = run(MP_calcPixelCenterLight, dark, c);
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(lit.at(60, 40, ch), 65535);
        EXPECT_EQ(lit.at(0, 0, 0), 0);
        // Border: a hard edge keeps the inside, the frame is the colour; a
        // width of 0 still draws a frame of 0.001 of the longer side.
        MP_Params b = positionBlock(KF_CO_BORDER_LAYER_ROW);
        b.p[0][0] = 0.0f;
        b.p[1][0] = 0.1f;
        b.p[2][2] = 1.0f;
        const Rgb16Image framed = run(MP_calcPixelBorder, photo, b);
        EXPECT_EQ(framed.at(0, 0, 0), 65535);
        EXPECT_EQ(framed.at(0, 0, 1), 0);
        for (int x = 10; x < 110; ++x) EXPECT_EQ(framed.at(x, 40, 1), photo.at(x, 40, 1)) << x;
        const int frame = int(0.032f * 120.0f + 0.5f);  // b = 0.1 * 0.32 + 0.001 of the longer side
        EXPECT_EQ(framed.at(60, frame - 2, 1), 0);
        EXPECT_EQ(framed.at(60, frame + 2, 1), photo.at(60, frame + 2, 1));
        b.p[1][0] = 0.0f;
        const Rgb16Image wide = kftest::noisyGradient(2000, 30, 0.05f, 2);
        const Rgb16Image thin = run(MP_calcPixelBorder, wide, b);
        EXPECT_EQ(thin.at(1000, 0, 1), 0);  // 2 pixels of frame on a 2000-pixel side
        EXPECT_EQ(thin.at(0, 15, 1), 0);
        EXPECT_EQ(thin.at(5, 15, 1), wide.at(5, 15, 1));
    }
}

// Lens correction at 0.5 is the identity, last row and column included; at
// 0 the corners fetch positions outside and turn black, the centre stays.
TEST_F(ColorPosition, LensCorrectionIdentityAndBlackCorners) {
    const Rgb16Image src = kftest::noisyGradient(161, 103, 0.05f, 8);
    for (bool full : {false, true}) {
        kf::color::setFullWorkerForced(full);
        MP_Params p = positionBlock(KF_CO_LENS_LAYER_ROW);
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.3f;  // the distortion centre does not matter at 0.5
        p.p[1][1] = 0.7f;
        EXPECT_EQ(run(MP_calcPixelLensCorrection, src, p).px, src.px) << (full ? "full" : "fast");
        p.p[0][0] = 0.0f;
        p.p[1][0] = p.p[1][1] = 0.5f;
        const Rgb16Image barrel = run(MP_calcPixelLensCorrection, src, p);
        EXPECT_TRUE(black(barrel, 0, 0));
        EXPECT_TRUE(black(barrel, 160, 102));
        EXPECT_FALSE(black(barrel, 80, 51));
    }
}

// Equal channel offsets magnify the three channels alike: a grey picture
// stays grey (no colour fringes); different offsets do fringe, and nothing
// samples outside for cells in 0..1.
TEST_F(ColorPosition, ChromaticMoveFringesOnlyWithDifferentOffsets) {
    Rgb16Image grey(150, 100);
    const Rgb16Image base = kftest::noisyGradient(150, 100, 0.08f, 11);
    for (size_t i = 0; i < grey.px.size(); i += 3) grey.px[i] = grey.px[i + 1] = grey.px[i + 2] = base.px[i + 1];
    MP_Params p = positionBlock(KF_CO_CHROMATIC_LAYER_ROW);
    p.p[0][0] = 1.0f;
    p.p[1][0] = p.p[2][0] = p.p[3][0] = 0.3f;
    p.p[4][0] = p.p[4][1] = 0.5f;
    for (bool full : {false, true}) {
        kf::color::setFullWorkerForced(full);
        const Rgb16Image out = run(MP_calcPixelChromaticMove, grey, p);
        int fringe = 0;
        for (size_t i = 0; i < out.px.size(); i += 3)
            fringe = std::max({fringe, std::abs(out.px[i] - out.px[i + 1]), std::abs(out.px[i + 2] - out.px[i + 1])});
        EXPECT_EQ(fringe, 0);
        EXPECT_GT(maxDiff(out, grey), 1000) << "a radial zoom";
    }
    p.p[1][0] = 0.0f;
    p.p[3][0] = 1.0f;
    const Rgb16Image fringed = run(MP_calcPixelChromaticMove, grey, p);
    int fringe = 0, zeros = 0;
    for (size_t i = 0; i < fringed.px.size(); i += 3) {
        fringe = std::max(fringe, std::abs(fringed.px[i] - fringed.px[i + 2]));
        zeros += grey.px[i] > 0 && fringed.px[i] == 0;
    }
    EXPECT_GT(fringe, 500);
    EXPECT_EQ(zeros, 0);
}

// The centre light takes its powers as exp2 of tabled logarithms; against
// the powers themselves the result stays within one level.
TEST_F(ColorPosition, CenterLightMatchesPlainPowers) {
    const Rgb16Image src = kftest::noisyGradient(240, 160, 0.1f, 12);
    for (float centre : {0.0f, 0.3f, 1.0f}) {
        for (float edge : {0.0f, 0.4f, 1.0f}) {
            MP_Params p = positionBlock(KF_CO_CENTERLIGHT_LAYER_ROW);
            p.p[0][0] = centre;
            p.p[1][0] = edge;
            p.p[2][0] = 0.3f;
            p.p[3][0] = 0.4f;
            p.p[3][1] = 0.55f;
            const Rgb16Image out = run(MP_calcPixelCenterLight, src, p);
            const float c = 2.0f * centre - 1.0f, o = 1.0f - 2.0f * edge, k = 0.3f;
            const float W = 240.0f, H = 160.0f, M = 160.0f;
            int worst = 0;
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 240; ++x) {
                    const float dx = (float(x) / W - 0.4f) * ((W / M) * (1.0f - k) + k);
                    const float dy = (float(y) / H - 0.55f) * ((H / M) * (1.0f - k) + k);
                    const float rho = std::sqrt(dx * dx + dy * dy);
                    const float j = 1.0f - (2.0f * rho - 0.5f);
                    float g;
                    if (j > 0.5f) {
                        g = 1.0f - std::min(j - 0.5f, 1.0f) * c;
                    } else {
                        const float t = std::clamp(1.0f - (j + 0.5f), 0.0f, 1.0f);
                        g = (1.0f + t * o) * (1.0f + t * o) * (1.0f + t * o);
                    }
                    for (int ch = 0; ch < 3; ++ch) {
                        const float v = std::clamp(std::pow(src.at(x, y, ch) / 65535.0f, g), 0.0f, 1.0f);
                        worst = std::max(worst, std::abs(int(v * 65535.0f) - out.at(x, y, ch)));
                    }
                }
            EXPECT_LE(worst, 1) << centre << " " << edge;
        }
    }
}

namespace {

// The backward mapping of RAW geometry without perspective, written out
// plainly per pixel from the cells, for the operator's run-based path.
struct PlainGeometry {
    float W, H, cx, cy, m, u, f, sx, sy, cosT, sinT, scale, a, b, c, d, e;
    bool lensOn, lensShrinks;

    PlainGeometry(const MP_Params& p, int w, int h) {
        W = float(w);
        H = float(h);
        cx = W * p.p[7][0];
        cy = H * p.p[7][1];
        m = std::min(W, H);
        const float s = 2.0f * std::fabs(p.p[0][0] - 0.5f);
        u = 10.0f - 9.5f * std::pow(std::sqrt(s), 0.25f);
        const float s4 = s * s * s * s;
        lensShrinks = p.p[0][0] > 0.5f;
        f = lensShrinks ? 1.0f + 0.4f * s4 : 1.0f / (1.0f + 0.4f * s4);
        lensOn = p.p[0][0] != 0.5f;
        sx = W * (0.4f * (p.p[6][0] - 0.5f));
        sy = H * (0.4f * (p.p[6][1] - 0.5f));
        const float theta = 2.0f * 3.1415927f * (0.75f - (p.p[3][0] - 0.5f) / 18.0f);
        cosT = std::cos(theta);
        sinT = std::sin(theta);
        scale = 0.9995f / (p.p[4][0] + 1.0f);
        a = 2.0f * (0.5f - p.p[9][0]);
        b = 2.0f * (0.5f - p.p[9][1]);
        c = 2.0f * (0.5f - p.p[9][2]);
        d = 2.0f * (0.5f - p.p[9][3]);
        e = 0.4f * (p.p[5][0] - 0.5f);
    }

    bool map(int xi, int yi, float& X, float& Y) const {
        const float x = float(xi), y = float(yi);
        X = x;
        Y = y;
        if (lensOn) {
            const float rx = (x - cx) / m, ry = (y - cy) / m;
            const float r = std::sqrt(rx * rx + ry * ry + u * u);
            const float q = lensShrinks ? f * u / r : f * r / u;
            X = (x - W * 0.5f) * q + W * 0.5f;
            Y = (y - H * 0.5f) * q + H * 0.5f;
        }
        const float dx = X - cx, dy = Y - cy;
        X = cx - scale * (dy * cosT + dx * sinT);
        Y = cy + scale * (dx * cosT - dy * sinT);
        if (a < 0.0f) {
            Y = (2.0f / (2.0f - Y / H) - 1.0f) * (-a) * H + (1.0f + a) * Y;
            const float t = (1.0f - Y / H) * (W / 4.0f) * (-a);
            X = t + (W - 2.0f * t) * X / W;
        } else if (a > 0.0f) {
            Y = (1.0f - (2.0f / (1.0f + Y / H) - 1.0f)) * a * H + (1.0f - a) * Y;
            const float t = (W / 4.0f) * a * (Y / H);
            X = t + (W - 2.0f * t) * X / W;
        }
        if (b < 0.0f) {
            X = (2.0f / (2.0f - X / W) - 1.0f) * (-b) * W + (1.0f + b) * X;
            const float t = (1.0f - X / W) * (H / 4.0f) * (-b);
            Y = t + (H - 2.0f * t) * Y / H;
        } else if (b > 0.0f) {
            X = (1.0f - (2.0f / (1.0f + X / W) - 1.0f)) * b * W + (1.0f - b) * X;
            const float t = (H / 4.0f) * b * (X / W);
            Y = t + (H - 2.0f * t) * Y / H;
        }
        if (c < 0.0f)
            Y = H - (1.0f + c / 2.0f) * (H - Y);
        else if (c > 0.0f)
            Y = Y * (1.0f - c / 2.0f);
        if (d < 0.0f)
            X = W - (1.0f + d / 2.0f) * (W - X);
        else if (d > 0.0f)
            X = X * (1.0f - d / 2.0f);
        X = (X - cx) / (1.0f + e) + cx - sx;
        Y = (Y - cy) * (1.0f + e) + cy - sy;
        return X >= 0.0f && X < std::max(W - 1.0f, 1.0f) && Y >= 0.0f && Y < std::max(H - 1.0f, 1.0f);
    }
};

Rgb16Image plainGeometry(const Rgb16Image& src, const MP_Params& p) {
    const PlainGeometry g(p, src.width, src.height);
    Rgb16Image out(src.width, src.height, 0);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            float X, Y, rgb[3];
            if (!g.map(x, y, X, Y)) continue;
            MP_GetPixel16Bilinear(X, Y, src.width, src.height, src.data(), rgb);
            for (int ch = 0; ch < 3; ++ch) out.at(x, y, ch) = kf::color::truncLevel(rgb[ch]);
        }
    return out;
}

}  // namespace

// Without perspective the geometry maps whole runs of a row at once; every
// other cell (lens both ways, rotation, keystone and stretch both ways,
// aspect, shift, zoom) must give exactly the per-pixel mapping, on a width
// that ends in a partial run, on one job and on eight.
TEST_F(ColorPosition, GeometryWithoutPerspectiveMatchesThePlainMapping) {
    const Rgb16Image src = kftest::noisyGradient(301, 157, 0.05f, 3);
    struct Case {
        float lens, rotate, zoom, aspect, keyA, keyB, stretchV, stretchH;
    };
    const Case cases[] = {
        {0.5f, 0.52f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},  // rotation alone
        {0.7f, 0.45f, 0.1f, 0.6f, 0.3f, 0.8f, 0.4f, 0.7f},  // lens shrinking, keystone one way
        {0.2f, 0.58f, -0.05f, 0.4f, 0.8f, 0.2f, 0.7f, 0.3f},  // lens growing, keystone the other
    };
    const int threads = MP_UI_GetThreadCount();
    for (int jobs : {1, 8}) {
        MP_UI_ApplyStartValues(jobs);
        for (const Case& k : cases) {
            MP_Params p = geometryBlock();
            p.p[0][0] = k.lens;
            p.p[3][0] = k.rotate;
            p.p[4][0] = k.zoom;
            p.p[5][0] = k.aspect;
            p.p[6][0] = 0.55f;
            p.p[6][1] = 0.45f;
            p.p[9][0] = k.keyA;
            p.p[9][1] = k.keyB;
            p.p[9][2] = k.stretchV;
            p.p[9][3] = k.stretchH;
            const Rgb16Image out = run(MP_calcPixelRAWGeometry, src, p);
            EXPECT_EQ(out.px, plainGeometry(src, p).px) << "jobs " << jobs << " lens " << k.lens;
            int lit = 0;
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x) lit += black(out, x, y) ? 0 : 1;
            EXPECT_GT(lit, src.width * src.height / 2) << "the picture must mostly stay in view";
        }
    }
    MP_UI_ApplyStartValues(threads);
}
