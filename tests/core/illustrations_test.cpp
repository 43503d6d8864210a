/*
 * Renders small explanatory pictures into buffers supplied by the tests and compares selected
 * pixels with values computed from the same formulas. The pictures include colour wheels, a
 * temperature strip, a colour field, curves and picker views. Functions that search for a colour
 * are tested by a round trip: take a colour from a position, look it up, and compare what is found
 * there. Buffers are often reused from one call to the next, so a check refers to the latest
 * drawing, and inserting a call between a drawing and its checks can change the result.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/illustrations.h"
#include "core/statistics.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace illustrations_test {

namespace {

using IllustrationsTest = CoreTest;

// The width doubles as the row stride, so a picture drawn narrower than its buffer cannot be saved
// this way. That is why the quality picture is drawn again into a buffer of its own size.
void savePng(const std::vector<uint32_t>& px, int w, int h, const char* name) {
    QImage img(reinterpret_cast<const uchar*>(px.data()), w, h, w * 4, QImage::Format_ARGB32);
    img.save(QString::fromUtf8(kftest::outputDir()) + "/" + name);
}

// Drops the top byte, so that comparisons concern the colour and not the alpha.
inline uint32_t rgb(uint32_t px) { return px & 0xFFFFFFu; }

}  // namespace

TEST_F(IllustrationsTest, ColorWheelPoints) {
    struct Case { float x, y, r, g, b; };
    // Half-way to the rim the largest channel is 0.5 and the smallest 0.25. A quarter turn from
    // red lies midway between yellow and green, so red is midway between those two: 0.375.
    const Case cases[] = {
        {0.5f, 0.5f, 1.0f, 1.0f, 1.0f},      // centre: white
        {0.5f, 0.0f, 0.0f, 0.0f, 0.0f},      // top rim: black
        {0.5f, 0.25f, 0.5f, 0.25f, 0.25f},   // half-saturated red at the top
        {0.75f, 0.5f, 0.375f, 0.5f, 0.25f},  // clockwise from red: toward green
        {0.05f, 0.05f, 0.0f, 0.0f, 0.0f},    // outside the circle
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that black outside the circle is really written, not just left
        // alone.
        float r = -1, g = -1, b = -1;
        MP_UI_ColorWheelToRGB(c.x, c.y, &r, &g, &b);
        EXPECT_FLOAT_EQ(r, c.r) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(g, c.g) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(b, c.b) << c.x << "," << c.y;
    }
}

TEST_F(IllustrationsTest, ColorWheelInverseReturnsToGridPoint) {
    // The points lie on the 1/256 grid and inside the circle. Outside it every position is black,
    // so no position could be recovered from the colour.
    const int points[][2] = {{128, 64}, {160, 100}, {100, 180}, {64, 128}, {200, 140}, {129, 131}};
    for (const auto& p : points) {
        float r, g, b, x = -1, y = -1;
        MP_UI_ColorWheelToRGB(float(p[0]) / 256.0f, float(p[1]) / 256.0f, &r, &g, &b);
        MP_UI_RGBToColorWheel(r, g, b, &x, &y);
        EXPECT_FLOAT_EQ(x, float(p[0]) / 256.0f) << p[0] << "," << p[1];
        EXPECT_FLOAT_EQ(y, float(p[1]) / 256.0f) << p[0] << "," << p[1];
    }
}

TEST_F(IllustrationsTest, ColorWheelTableBuiltAtStart) {
    // Entry (40, 20) is the wheel at (0.5, 0.25).
    const uint16_t* px = MP_ColorWheelTable + (20 * 80 + 40) * 3;
    EXPECT_EQ(px[0], uint16_t(0.5f * 65535.0f));
    EXPECT_EQ(px[1], uint16_t(0.25f * 65535.0f));
    EXPECT_EQ(px[2], uint16_t(0.25f * 65535.0f));
    const uint16_t* corner = MP_ColorWheelTable;
    // The samples are unsigned, so a sum of 0 means that each of the three is 0. The corner lies
    // outside the circle.
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

TEST_F(IllustrationsTest, WhiteBalanceMarkerAtOneIsLastColumn) {
    const int W = 120, H = 16;
    std::vector<uint32_t> pic(size_t(W) * H, 0);
    // Without a buffer the result is -2, which cannot be mistaken for a temperature in the range.
    EXPECT_FLOAT_EQ(MP_UI_RenderWhiteBalanceIllustration(nullptr, W, H, W, 2000, 12000, 0.5f), -2.0f);
    // Position 1 would be column 120, one past the end, so the marker goes to column 119 while the
    // returned temperature is still the full 12000.
    EXPECT_FLOAT_EQ(MP_UI_RenderWhiteBalanceIllustration(pic.data(), W, H, W, 2000, 12000, 1.0f), 12000.0f);
    float c[3];
    // The marker inverts the colour of its own column, which stands for 2000 + 119 / 120 * 10000,
    // about 11917, and not for the returned 12000.
    MP_UI_KelvinToRGB(2000.0f + float(W - 1) / float(W) * 10000.0f, &c[0], &c[1], &c[2]);
    const uint32_t inverted = uint32_t(int((1.0f - c[0]) * 255.0f)) << 16 |
                              uint32_t(int((1.0f - c[1]) * 255.0f)) << 8 | uint32_t(int((1.0f - c[2]) * 255.0f));
    for (int y = 0; y < H; ++y) EXPECT_EQ(rgb(pic[size_t(y) * W + W - 1]), inverted);
    EXPECT_NE(rgb(pic[W - 1]), rgb(pic[W - 4]));
    // 2000 + 0.4 * 10000 = 6000.
    EXPECT_FLOAT_EQ(MP_UI_RenderWhiteBalanceIllustration(pic.data(), W, H, W, 2000, 12000, 0.4f), 6000.0f);
    savePng(pic, W, H, "white_balance.png");
}

TEST_F(IllustrationsTest, StyleColorFieldAndSearch) {
    // Without a buffer a fixed grey is returned in place of a field colour.
    EXPECT_EQ(MP_UI_RenderStyleColorField(nullptr, 10, 10, 10, 0.5f, 0.5f, 0), 0x5F5F5F);
    const int W = 180, H = 90;
    std::vector<uint32_t> pic(size_t(W) * H, 0), other(size_t(W) * H, 0);
    const int under = MP_UI_RenderStyleColorField(pic.data(), W, H, W, 0.3f, 0.4f, 0);
    // The second field has its marker elsewhere, so it shows the plain colour at the first
    // marker's place, pixel (54, 36).
    MP_UI_RenderStyleColorField(other.data(), W, H, W, 0.9f, 0.9f, 0);
    const int mx = int(W * 0.3f), my = int(H * 0.4f);
    EXPECT_EQ(uint32_t(under), rgb(other[size_t(my) * W + mx]));  // colour before the marker
    // The marker is light at its centre, int(0.9 * 255) = 229, and dark three rows below, 25, so
    // it stands out on light and dark colours.
    EXPECT_EQ(rgb(pic[size_t(my) * W + mx]), uint32_t(int(0.9f * 255.0f)) * 0x010101u);
    EXPECT_EQ(rgb(pic[size_t(my + 3) * W + mx]), uint32_t(int(0.1f * 255.0f)) * 0x010101u);
    // Top-left is the first anchor: 100, 54, 54 / 256.
    EXPECT_EQ(rgb(other[0]), uint32_t(int(100.0f / 256.0f * 255.0f)) << 16 |
                                 uint32_t(int(54.0f / 256.0f * 255.0f)) << 8 | uint32_t(int(54.0f / 256.0f * 255.0f)));
    // A marker on the right edge reads the last column.
    EXPECT_EQ(uint32_t(MP_UI_RenderStyleColorField(other.data(), W, H, W, 1.0f, 0.0f, 0)), rgb(pic[W - 1]));
    savePng(pic, W, H, "style_field.png");

    float x = -1, y = -1;
    // The colour is compared, not the position, because another place in the field may have nearly
    // the same colour. A difference of 2 levels per channel is allowed.
    MP_UI_FindStyleColorPosition(W, H, under, 0, &x, &y);
    // Drawn again because the previous call left its marker in the top right corner of this
    // buffer.
    MP_UI_RenderStyleColorField(other.data(), W, H, W, 0.9f, 0.9f, 0);
    const uint32_t found = rgb(other[size_t(int(y * H)) * W + int(x * W)]);
    for (int s = 0; s < 24; s += 8)
        EXPECT_NEAR(int((found >> s) & 0xFF), int((uint32_t(under) >> s) & 0xFF), 2) << s;
    // A field without width has nothing to search, so the middle is returned.
    MP_UI_FindStyleColorPosition(0, H, under, 0, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
}

TEST_F(IllustrationsTest, SmallIllustrations) {
    const int W = 236, H = 150;
    std::vector<uint32_t> pic(size_t(W) * H, 0);
    EXPECT_EQ(MP_UI_RenderSigmoidIllustration(nullptr, W, H, W, 0.5f), MP_ZEROPOINTER);
    ASSERT_EQ(MP_UI_RenderSigmoidIllustration(pic.data(), W, H, W, 0.3f), 0);
    // In the last column the fill is 235 / 236 * 255, cut to 253. The grey depends on the column,
    // not on the height of the curve.
    EXPECT_EQ(rgb(pic[size_t(H - 1) * W + W - 1]), uint32_t(int(float(W - 1) / W * 255.0f)) * 0x010101u);
    EXPECT_EQ(rgb(pic[size_t(1) * W + 1]), 0x2E2E2Eu);  // background above the curve
    savePng(pic, W, H, "sigmoid.png");

    EXPECT_EQ(MP_UI_RenderQualityIllustration(nullptr, W, H, W, 1), MP_ZEROPOINTER);
    // The picture is 150 wide but the stride stays at 236, so the two must not be mixed up. Rows
    // are still found with W below.
    ASSERT_EQ(MP_UI_RenderQualityIllustration(pic.data(), 150, 150, W, 1.0f), 0);
    EXPECT_EQ(rgb(pic[size_t(75) * W + 2]), 0xFFFFFFu);  // the circle is widest in the middle
    EXPECT_EQ(rgb(pic[size_t(2) * W + 2]), 0x2E2E2Eu);
    EXPECT_EQ(rgb(pic[size_t(2) * W + 75]), 0xFFFFFFu);  // centre column
    std::vector<uint32_t> sq(150 * 150);
    MP_UI_RenderQualityIllustration(sq.data(), 150, 150, 150, 0.5f);
    savePng(sq, 150, 150, "quality.png");

    ASSERT_EQ(MP_UI_RenderOptimizeIllustration(pic.data(), W, H, W, 1.0f), 0);
    // At parameter 1 the curve is a straight diagonal: column 100 gives row int(0.576 * 150) = 86.
    // That row is filled with the grey 108 and the row above it is background.
    const int i = 100, row = int((1.0f - float(i) / W) * H);
    EXPECT_EQ(rgb(pic[size_t(row) * W + i]), uint32_t(int(float(i) / W * 255.0f)) * 0x010101u);
    EXPECT_EQ(rgb(pic[size_t(row - 1) * W + i]), 0x2E2E2Eu);
    MP_UI_RenderOptimizeIllustration(pic.data(), W, H, W, 1.7f);
    savePng(pic, W, H, "optimize.png");

    std::vector<uint32_t> wheel(120 * 120);
    ASSERT_EQ(MP_UI_RenderLuminanceColorField(wheel.data(), 120, 120, 120), 0);
    EXPECT_EQ(rgb(wheel[size_t(60) * 120 + 60]), 0xFFFFFFu);
    savePng(wheel, 120, 120, "luminance_color_field.png");
    // With the weights 1, 0, 0 the luminance equals the red channel. At (0.5, 0.25) red is 0.5, so
    // the pixel is the grey 127.
    ASSERT_EQ(MP_UI_RenderLuminanceColorWheel(wheel.data(), 120, 120, 120, 1.0f, 0.0f, 0.0f), 0);
    float r, g, b;
    MP_UI_ColorWheelToRGB(60.0f / 120.0f, 30.0f / 120.0f, &r, &g, &b);
    EXPECT_EQ(rgb(wheel[size_t(30) * 120 + 60]), uint32_t(int(r * 255.0f)) * 0x010101u);
    MP_UI_RenderLuminanceColorWheel(wheel.data(), 120, 120, 120, 0.2125f, 0.7154f, 0.0721f);
    savePng(wheel, 120, 120, "luminance_color_wheel.png");
}

TEST_F(IllustrationsTest, DrawingPrimitives) {
    const int W = 20, H = 10;
    std::vector<uint16_t> s(size_t(W) * H * 3, 0);
    EXPECT_EQ(MP_UI_DrawLine16(nullptr, W, H, 0, 0, 1, 1, 1, 1, 1), MP_ZEROPOINTER);
    // The line runs to column 25 on a surface 20 wide. The part inside must be drawn and the rest
    // dropped, not wrapped into the next row.
    ASSERT_EQ(MP_UI_DrawLine16(s.data(), W, H, 0, 2, 25, 2, 100, 200, 300), 0);  // clipped at the right
    for (int x = 0; x < W; ++x) EXPECT_EQ(s[(size_t(2) * W + x) * 3 + 1], 200) << x;
    ASSERT_EQ(MP_UI_DrawLineBlend16(s.data(), W, H, 0, 2, 4, 2, 1100, 1200, 1300, 0.5f), 0);
    // Blends over the line drawn just before: 100 * 0.5 + 1100 * 0.5 = 600. Without that first
    // line the result would differ.
    EXPECT_EQ(s[(size_t(2) * W + 1) * 3 + 0], uint16_t(100 * 0.5f + 1100 * 0.5f));
    ASSERT_EQ(MP_UI_DrawThickLine16(s.data(), W, H, 10, 6, 11, 6, 7, 7, 7), 0);
    // The thick line reaches one pixel to each side, so a line starting at (10, 6) covers at least
    // rows 5 to 7 and columns 9 to 11.
    for (int y = 5; y <= 7; ++y)
        for (int x = 9; x <= 11; ++x) EXPECT_EQ(s[(size_t(y) * W + x) * 3], 7);
    // The marker centre is kept one pixel inside the surface.
    std::fill(s.begin(), s.end(), 0);
    // The centre (-5, -5) is moved to (1, 1). Around the white centre lies a darker ring, so (0,
    // 0) and (2, 2) carry 0x3FFF and (3, 3) stays clear. The surface was emptied first, as the
    // earlier lines crossed row 2.
    MP_UI_DrawMarker16(-5, -5, W, H, W, 1, s.data());
    EXPECT_EQ(s[(size_t(1) * W + 1) * 3], 0xFFFF);
    EXPECT_EQ(s[0], 0x3FFF);
    EXPECT_EQ(s[(size_t(2) * W + 2) * 3], 0x3FFF);
    EXPECT_EQ(s[(size_t(3) * W + 3) * 3], 0);
}

TEST_F(IllustrationsTest, PickerIllustrations) {
    const int W = 160, H = 120;
    std::vector<uint32_t> pic(size_t(W) * H, 0);
    // Six points on the diagonal (identity curve); values 2..4 double as the colour.
    float picker[12] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
    EXPECT_EQ(MP_UI_RenderPickerIllustration(0, 0, nullptr, W, H, nullptr, picker, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,
                                             0, 0),
              MP_ZEROPOINTER);
    const kftest::Rgb16Image src = kftest::makeGradient(320, 240);
    struct Mode { const char* name; int image, position, line, triangle, curve, colour, kind, curveKind; };
    const Mode modes[] = {
        {"picker_position.png", 1, 1, 0, 0, 0, 0, 0, 0}, {"picker_rays.png", 1, 1, 0, 0, 0, 0, 1, 0},
        {"picker_mandelbrot.png", 0, 1, 0, 0, 0, 0, 2, 0}, {"picker_line.png", 1, 0, 1, 0, 0, 0, 0, 0},
        {"picker_triangle.png", 1, 0, 0, 1, 0, 0, 0, 0},   {"picker_curve.png", 1, 0, 0, 0, 1, 0, 0, 1},
        {"picker_colour.png", 0, 0, 0, 0, 0, 1, 0, 0},
    };
    // Values 0 and 1 are the marker position, values 2 to 4 the colour in the colour mode.
    float pointPicker[12] = {0.3f, 0.6f, 0.7f, 0.2f, 0.5f, 0.9f, 0.6f, 0.6f, 0.8f, 0.8f, 1.0f, 1.0f};
    for (const Mode& m : modes) {
        // The curve gets points in rising order along the diagonal; the other modes use scattered
        // ones.
        float* pk = m.curve ? picker : pointPicker;
        ASSERT_EQ(MP_UI_RenderPickerIllustration(320, 240, src.data(), W, H, pic.data(), pk, 0, 0, 0, 0, m.image,
                                                 m.position, m.line, m.triangle, m.curve, m.colour, m.kind,
                                                 m.curveKind, 1),
                  0)
            << m.name;
        for (uint32_t p : pic) ASSERT_EQ(p >> 24, 0xFFu);
        savePng(pic, W, H, m.name);
        if (m.colour) {
            // Corner diamonds in the chosen colour (values 2, 3, 4).
            const uint32_t c = uint32_t(int(0.7f * 65535.0f) >> 8) << 16 | uint32_t(int(0.2f * 65535.0f) >> 8) << 8 |
                               uint32_t(int(0.5f * 65535.0f) >> 8);
            // 0.7, 0.2 and 0.5 of 65535, each reduced to the high byte, are 179, 51 and 127.
            // Opposite corners are tested, so a diamond missing at one end is noticed.
            EXPECT_EQ(rgb(pic[0]), c);
            EXPECT_EQ(rgb(pic[size_t(H - 1) * W + W - 1]), c);
        }
        if (m.position && m.kind == 0) {
            // The marker lies at column 48, row 72. The check is limited to kind 0, the plain
            // position view.
            const int px = int(0.3f * W), py = int(0.6f * H);
            EXPECT_EQ(rgb(pic[size_t(py) * W + px]), 0xFFFFFFu);  // marker centre
        }
    }
    // Fill switch: every pixel is the fill colour.
    ASSERT_EQ(MP_UI_RenderPickerIllustration(0, 0, nullptr, W, H, pic.data(), pointPicker, 0x1200, 0x3400, 0x5600, 1,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0),
              0);
    // The fill works without a source image. Of the 16-bit fill values the high bytes remain:
    // 0x1200 becomes 0x12. Pixel 777 has no special place.
    EXPECT_EQ(rgb(pic[777]), 0x123456u);
}

TEST_F(IllustrationsTest, StylePreviewFindsTheFieldColour) {
    const int W = 350, H = 150;
    std::vector<uint32_t> field(size_t(W) * H, 0);
    for (const int bright : {0, 1}) {
        const int colour = MP_UI_RenderStyleColorField(field.data(), W, H, W, 0.62f, 0.35f, bright);
        float x = -1, y = -1;
        MP_UI_RenderStylePreview(W, H, colour, bright, &x, &y);
        // Feeds the found position back into the field and compares colours, since the position
        // itself need not be the original one.
        const int again = MP_UI_RenderStyleColorField(field.data(), W, H, W, x, y, bright);
        for (int s = 0; s < 24; s += 8) EXPECT_NEAR((again >> s) & 0xFF, (colour >> s) & 0xFF, 2) << bright;
    }
    float x = -1, y = -1;
    // With a size of 0 there is nothing to search and both results are 0.5.
    MP_UI_RenderStylePreview(0, 0, 0x808080, 0, &x, &y);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    float untouched = -7;
    // If either pointer is null, nothing is written through the other one; the value -7 must
    // survive both calls.
    MP_UI_RenderStylePreview(W, H, 0x808080, 0, nullptr, &untouched);
    MP_UI_RenderStylePreview(W, H, 0x808080, 0, &untouched, nullptr);
    EXPECT_EQ(untouched, -7);
}

}  // namespace illustrations_test
