// Mirroring, resampling, polar twist, film strip and spline table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/image_ops.h"

using kftest::Rgb16Image;

namespace {

// Every pixel holds a value derived from its position, distinct per channel.
Rgb16Image makeCoordImage(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            img.at(x, y, 0) = uint16_t(x * 7 + 1);
            img.at(x, y, 1) = uint16_t(y * 11 + 2);
            img.at(x, y, 2) = uint16_t((x + y * w) & 0xFFFF);
        }
    return img;
}

class ImageOpsTest : public CoreTest {};

}  // namespace

TEST_F(ImageOpsTest, EqualSizeRectangleCopiesFromItsOrigin) {
    const Rgb16Image src = makeCoordImage(200, 200);
    Rgb16Image dst(100, 100);
    EXPECT_EQ(MP_UI_zoomPreviewPicture(100, 100, 100, 200, 200, 10, 20, 110, 120, src.data(), dst.data()), 0);
    for (int y : {0, 37, 99})
        for (int x : {0, 51, 99})
            for (int c = 0; c < 3; ++c) ASSERT_EQ(dst.at(x, y, c), src.at(x + 10, y + 20, c)) << x << "," << y;

    // The multi-threaded twin gives the same result, honouring the stride.
    std::vector<uint16_t> strided(size_t(120) * 100 * 3, 0xABCD);
    MP_MT_zoomPreviewPicture(100, 100, 120, 200, 200, 10, 20, 110, 120, src.data(), strided.data());
    EXPECT_EQ(strided[(size_t(42) * 120 + 13) * 3 + 1], src.at(23, 62, 1));
    EXPECT_EQ(strided[(size_t(42) * 120 + 110) * 3], 0xABCD);  // beyond the width: untouched
}

TEST_F(ImageOpsTest, MethodChoiceFollowsTheReduction) {
    // A horizontal ramp tells bilinear sampling (interpolates between
    // neighbours) from an area average (mean over a window).
    Rgb16Image src(1000, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 1000; ++x)
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = uint16_t(x * 60);

    // 1000 -> 600 (ratio 1.67) with a 4x height reduction is still bilinear:
    // column j samples u = j * 1000/600 between two source columns.
    Rgb16Image bil(600, 100);
    MP_MT_zoomPreviewPicture(600, 100, 600, 1000, 400, 0, 0, 1000, 400, src.data(), bil.data());
    for (int j : {1, 2, 299, 598}) {
        const float u = 0.0f + float(j) * 1000.0f / 600.0f;
        const int c0 = int(u);
        const int fx = int((u - std::trunc(u)) * 16384.0f);
        const int expect = (c0 * 60 * (16384 - fx) + (c0 + 1) * 60 * fx) >> 14;
        EXPECT_EQ(bil.at(j, 50, 0), expect) << j;
    }
    // The single-threaded form agrees pixel for pixel.
    Rgb16Image bil1(600, 100);
    MP_UI_zoomPreviewPicture(600, 100, 600, 1000, 400, 0, 0, 1000, 400, src.data(), bil1.data());
    EXPECT_EQ(bil.px, bil1.px);

    // 1000 -> 500 and half height: area average over columns 2j-1 .. 2j
    // (window centred on the footprint start, half width 1).
    Rgb16Image area(500, 200);
    MP_MT_zoomPreviewPicture(500, 200, 500, 1000, 400, 0, 0, 1000, 400, src.data(), area.data());
    EXPECT_EQ(area.at(0, 10, 0), 0);  // window is column 0 only (clipped)
    const float inv4 = 1.0f / 4.0f;
    EXPECT_EQ(area.at(100, 10, 0), uint16_t(float((199 + 200) * 60 * 2) * inv4));
}

TEST_F(ImageOpsTest, BilinearOnPixelAndBeyondTheLastColumn) {
    const Rgb16Image src = makeCoordImage(10, 10);
    Rgb16Image dst(30, 30);
    // Rectangle 0..15 into 30 pixels: u = j / 2, so j = 18 lies exactly on
    // the last column and later positions repeat it.
    MP_UI_zoomPreviewPicture(30, 30, 30, 10, 10, 0, 0, 15, 15, src.data(), dst.data());
    EXPECT_EQ(dst.at(18, 6, 0), src.at(9, 3, 0));
    EXPECT_EQ(dst.at(29, 6, 0), src.at(9, 3, 0));
    EXPECT_EQ(dst.at(8, 29, 1), src.at(4, 9, 1));
    EXPECT_EQ(dst.at(4, 4, 2), src.at(2, 2, 2));
}

TEST_F(ImageOpsTest, AreaAverageOfConstantTruncatesTheSinglePrecisionProduct) {
    // Destination pixel 1 of a 10x reduction in x and 11x in y averages a
    // window of 10 x 11 pixels (half widths 5 and 5 -> start-5 .. start+4,
    // rows start-5 .. start+4 plus clipping): use a source big enough that
    // the window is 10 x 10 in x and check the exact 10 x 11 case separately.
    Rgb16Image src(40, 44, 65535);
    Rgb16Image dst(4, 4);
    // sx = 10 -> hx = 5 -> 10 columns; sy = 11 -> hy = 5 -> 10 rows.
    MP_UI_zoomPreviewPicture(4, 4, 4, 40, 44, 0, 0, 40, 44, src.data(), dst.data());
    EXPECT_EQ(dst.at(1, 1, 0), uint16_t(float(65535 * 100) * (1.0f / 100.0f)));
    // A window of 10 columns by 11 rows: sy = 22 (hy = 11) clipped at row 0
    // gives rows 0 .. 10.
    Rgb16Image tall(40, 88, 65535);
    Rgb16Image d2(4, 4);
    MP_UI_zoomPreviewPicture(4, 4, 4, 40, 88, 0, 0, 40, 88, tall.data(), d2.data());
    EXPECT_EQ(d2.at(1, 0, 2), 65534);
}

TEST_F(ImageOpsTest, NullOrEmptyDestinationDoesNothing) {
    const Rgb16Image src = makeCoordImage(8, 8);
    Rgb16Image dst(4, 4, 77);
    MP_MT_zoomPreviewPicture(0, 4, 4, 8, 8, 0, 0, 8, 8, src.data(), dst.data());
    MP_MT_zoomPreviewPicture(4, -1, 4, 8, 8, 0, 0, 8, 8, src.data(), dst.data());
    MP_MT_zoomPreviewPicture(4, 4, 4, 8, 8, 0, 0, 8, 8, nullptr, dst.data());
    EXPECT_EQ(MP_UI_zoomPreviewPicture(4, 4, 4, 8, 8, 0, 0, 8, 8, src.data(), nullptr), 0);
    for (uint16_t v : dst.px) ASSERT_EQ(v, 77);
}

TEST_F(ImageOpsTest, GreyBilinearAndSignedShrink) {
    std::vector<uint16_t> grey(size_t(4) * 4);
    for (int i = 0; i < 16; ++i) grey[size_t(i)] = uint16_t(i * 1000);
    std::vector<uint16_t> out(size_t(8) * 8);
    MP_MT_ResampleRectBilinear(8, 8, 8, 4, 4, 0, 0, 4, 4, grey.data(), out.data());
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[size_t(2) * 8 + 2], grey[size_t(1) * 4 + 1]);     // on a source pixel
    EXPECT_EQ(out[1], (0 * 8192 + 1000 * 8192) >> 14);             // half way along x
    EXPECT_EQ(out[size_t(7) * 8 + 7], grey[15]);                   // clamped at the end

    // Signed area average with inclusive windows, truncated toward zero.
    std::vector<int16_t> map(size_t(4) * 4);
    for (int i = 0; i < 16; ++i) map[size_t(i)] = int16_t(i % 2 ? -301 : -300);
    std::vector<int16_t> small(size_t(2) * 2, 5);
    MP_UI_ShrinkGrey16(2, 2, 2, 4, 4, 0, 0, 4, 4, map.data(), small.data());
    // Pixel (1,1): start 2, hx = 1 -> columns 1..3, rows 1..3: 9 values.
    int sum = 0;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) sum += map[size_t(r) * 4 + size_t(c)];
    EXPECT_EQ(small[3], int16_t(std::trunc(float(sum) / 9.0f)));
    EXPECT_LT(small[3], 0);
}

TEST_F(ImageOpsTest, MirrorAndFlipInPlace) {
    const Rgb16Image orig = makeCoordImage(5, 3);
    Rgb16Image img = orig;
    MP_MT_MirrorRGB16(img.data(), 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(img.at(x, y, c), orig.at(4 - x, y, c));
    // The middle column of the odd width stayed where it was.
    EXPECT_EQ(img.at(2, 1, 2), orig.at(2, 1, 2));

    img = orig;
    MP_MT_FlipRGB16(img.data(), 5, 3);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(img.at(x, 0, 1), orig.at(x, 2, 1));
        EXPECT_EQ(img.at(x, 1, 1), orig.at(x, 1, 1));
        EXPECT_EQ(img.at(x, 2, 2), orig.at(x, 0, 2));
    }

    std::vector<uint8_t> g = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    MP_MT_MirrorGrey8(g.data(), 3, 4);
    EXPECT_EQ(g, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    MP_MT_FlipGrey8(g.data(), 3, 4);
    EXPECT_EQ(g, (std::vector<uint8_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(ImageOpsTest, AbortFlagPreventsMirrorChanges) {
    const Rgb16Image orig = makeCoordImage(64, 48);
    Rgb16Image img = orig;
    MP_UI_SetAbort(1);
    MP_MT_MirrorRGB16(img.data(), 64, 48);
    MP_MT_FlipRGB16(img.data(), 64, 48);
    MP_UI_SetAbort(0);
    EXPECT_EQ(img.px, orig.px);
}

TEST_F(ImageOpsTest, PolarTwistIdentityAndQuarterTurn) {
    // A smooth image so that the factor 0.9995 and the sine table's rounding
    // move values only slightly.
    const int n = 65;
    Rgb16Image src(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            src.at(x, y, 0) = uint16_t(x * 1000);
            src.at(x, y, 1) = uint16_t(y * 1000);
            src.at(x, y, 2) = 30000;
        }
    Rgb16Image dst(n, n, 1);
    ASSERT_EQ(MP_MT_PolarTwist(n, n, src.data(), dst.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), 0);
    // Identity: interior pixels keep their value within the factor 0.9995.
    for (int y = 4; y < n - 4; y += 5)
        for (int x = 4; x < n - 4; x += 5) {
            ASSERT_NEAR(dst.at(x, y, 0), src.at(x, y, 0), 60) << x << "," << y;
            ASSERT_NEAR(dst.at(x, y, 1), src.at(x, y, 1), 60) << x << "," << y;
        }

    // Angle 0.75: source (cx - dy, cy + dx) -> the picture turns a quarter.
    ASSERT_EQ(MP_MT_PolarTwist(n, n, src.data(), dst.data(), 0.75f, 0.5f, 0.0f, 0.5f, 0.5f, 0), 0);
    const float c = 0.5f * n;
    for (int y = 10; y < n - 10; y += 7)
        for (int x = 10; x < n - 10; x += 7) {
            const float sx = c - (float(y) - c), sy = c + (float(x) - c);
            ASSERT_NEAR(dst.at(x, y, 0), sx * 1000.0f, 80) << x << "," << y;
            ASSERT_NEAR(dst.at(x, y, 1), sy * 1000.0f, 80) << x << "," << y;
        }
}

TEST_F(ImageOpsTest, PolarTwistOutsideIsBlackWithoutWrap) {
    const int n = 40;
    Rgb16Image src(n, n, 50000);
    Rgb16Image dst(n, n, 1);
    // Zoom argument -0.5 doubles the radius: corners map outside the image.
    ASSERT_EQ(MP_MT_PolarTwist(n, n, src.data(), dst.data(), 0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 0), 0);
    EXPECT_EQ(dst.at(0, 0, 0), 0);
    EXPECT_NEAR(dst.at(n / 2, n / 2, 0), 50000, 1);
    // With wrap every pixel reads the (constant) source.
    ASSERT_EQ(MP_MT_PolarTwist(n, n, src.data(), dst.data(), 0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 1), 0);
    EXPECT_NEAR(dst.at(0, 0, 0), 50000, 1);
    // Strong twist turns far from the centre (negative angles): still valid.
    ASSERT_EQ(MP_MT_PolarTwist(n, n, src.data(), dst.data(), 0.1f, -40.0f, 0.0f, 0.5f, 0.5f, 1), 0);
    EXPECT_NEAR(dst.at(3, 3, 1), 50000, 1);
    EXPECT_EQ(MP_MT_PolarTwist(n, n, nullptr, dst.data(), 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0), MP_ZEROPOINTER);
}

TEST_F(ImageOpsTest, FilmStripCellsAndPerforation) {
    // Three frames of constant brightness 0x1000, 0x8000, 0xF000.
    const int fw = 40, fh = 30;
    Rgb16Image f0(fw, fh, 0x1000), f1(fw, fh, 0x8000), f2(fw, fh, 0xF000);
    const uint16_t* frames[3] = {f0.data(), f1.data(), f2.data()};
    const int ow = 200, oh = 30;  // cell width 40 -> 5 cells, offsets 0, 40, 80, 120, 160
    std::vector<uint32_t> out(size_t(ow) * oh, 0);
    ASSERT_EQ(MP_UI_RelayoutToAspect(fw, fh, ow, oh, 3, frames, out.data(), 0), 0);
    auto px = [&](int x, int y) { return out[size_t(y) * ow + size_t(x)]; };
    // Frame index trunc(o * 3 / 200): 0, 0, 1, 1, 2.
    EXPECT_EQ(px(10, 15), 0xFF101010u);
    EXPECT_EQ(px(50, 15), 0xFF101010u);
    EXPECT_EQ(px(90, 15), 0xFF808080u);
    EXPECT_EQ(px(170, 15), 0xFFF0F0F0u);
    // Perforation: rows 0..2 and 6 grey everywhere; rows 3..5 keep the
    // picture where x mod 8 is 2..5; the same from the bottom edge.
    EXPECT_EQ(px(3, 0), 0xFF2E2E2Eu);
    EXPECT_EQ(px(3, 6), 0xFF2E2E2Eu);
    EXPECT_EQ(px(3, 4), 0xFF101010u);
    EXPECT_EQ(px(1, 4), 0xFF2E2E2Eu);
    EXPECT_EQ(px(6, 4), 0xFF2E2E2Eu);
    EXPECT_EQ(px(170, oh - 1 - 4), 0xFFF0F0F0u);  // 170 mod 8 = 2
    EXPECT_EQ(px(175, oh - 1 - 4), 0xFF2E2E2Eu);  // 175 mod 8 = 7
    EXPECT_EQ(px(90, 7), 0xFF808080u);

    // Blending: cell at offset 40 -> t = 2 * 40 / 200 = 0.4 -> a = 102.
    ASSERT_EQ(MP_UI_RelayoutToAspect(fw, fh, ow, oh, 3, frames, out.data(), 1), 0);
    const int a = int(0.4f * 256.0f);
    const uint32_t v = uint32_t((a * 0x8000 + (256 - a) * 0x1000) >> 8) >> 8;
    EXPECT_EQ(px(50, 15), 0xFF000000u | v << 16 | v << 8 | v);

    // An output narrower than one cell still draws one cell at offset 0.
    std::vector<uint32_t> narrow(size_t(20) * oh, 0);
    ASSERT_EQ(MP_UI_RelayoutToAspect(fw, fh, 20, oh, 3, frames, narrow.data(), 0), 0);
    EXPECT_EQ(narrow[size_t(15) * 20 + 10], 0xFF101010u);
}

TEST_F(ImageOpsTest, CubicSplineThroughALine) {
    const float x[3] = {0.0f, 0.5f, 1.0f};
    const float y[3] = {0.0f, 0.5f, 1.0f};
    float table[5];
    MP_CalcCubicSplineTable(0.0f, 1.0f, 4, table, 3, x, y);
    const float expect[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(table[i], expect[i], 1e-5f) << i;

    // Negative values are stored as 0.
    const float yn[3] = {0.0f, -0.5f, 0.0f};
    MP_CalcCubicSplineTable(0.0f, 1.0f, 4, table, 3, x, yn);
    for (float v : table) EXPECT_GE(v, 0.0f);
}

TEST_F(ImageOpsTest, CubicSplinePointCountIsGuarded) {
    // More points than the work arrays hold: only the first 500 shape the
    // table (x up to 499 / 799 = 0.6245), nothing is written past the arrays,
    // and the line holds over the points that were kept.
    const int n = 800;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) x[size_t(i)] = y[size_t(i)] = float(i) / float(n - 1);
    std::vector<float> table(11, -1.0f);
    MP_CalcCubicSplineTable(0.0f, 1.0f, 10, table.data(), n, x.data(), y.data());
    for (int j = 0; j <= 10; ++j) {
        EXPECT_TRUE(std::isfinite(table[size_t(j)])) << j;
        if (j <= 6) {
            EXPECT_NEAR(table[size_t(j)], float(j) / 10.0f, 1e-3f) << j;
        }
    }

    // Fewer than two points: no interval to fit; one point gives its value, none leaves the table.
    std::fill(table.begin(), table.end(), -1.0f);
    MP_CalcCubicSplineTable(0.0f, 1.0f, 10, table.data(), 0, x.data(), y.data());
    for (float v : table) EXPECT_EQ(v, -1.0f);
    const float one = 0.25f;
    MP_CalcCubicSplineTable(0.0f, 1.0f, 10, table.data(), 1, &one, &one);
    for (float v : table) EXPECT_EQ(v, 0.25f);
}
