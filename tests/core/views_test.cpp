/*
 * Renders small synthetic 16-bit images into 32-bit view buffers and compares chosen pixels, or
 * whole views, with values worked out here from the fit, blend and shift arithmetic. A typical
 * test builds a source, calls a renderer, asserts its return value before reading the buffer, then
 * drops alpha and compares colours. Success is reported in two ways: the compare, luminance, crop,
 * geometry and texture slot views return 1, while the sequence and zoom compare views return 0 and
 * give an error code for a null pointer. Texture slots and the calculation flag are set through
 * global calls, so the tests that use them free or clear them again. Saved PNGs are for looking at
 * and decide no result.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/samplers.h"
#include "core/views_compare.h"
#include "core/views_panorama.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace views_test {

using kftest::Rgb16Image;
using kftest::uniformImage;

namespace {

using ViewsTest = CoreTest;

// The QImage wraps the vector's memory without copying it, so px must stay alive and unchanged
// until save returns. The row stride is w * 4 bytes, which means the view must be packed without
// padding. The result of save is ignored, so a missing output folder does not fail a test.
void savePng(const std::vector<uint32_t>& px, int w, int h, const char* name) {
    QImage img(reinterpret_cast<const uchar*>(px.data()), w, h, w * 4, QImage::Format_ARGB32);
    img.save(QString::fromUtf8(kftest::outputDir()) + "/" + name);
}

// Drops the alpha byte, so comparisons through this helper say nothing about opacity; where alpha
// matters the tests look at the top byte or the whole pixel.
inline uint32_t rgb(uint32_t px) { return px & 0xFFFFFFu; }
// The grey expected in the parts of a view that the fitted image leaves uncovered.
constexpr uint32_t kBg = 0x2E2E2E;

}  // namespace

// Expected edges are fractions of the view. An image of 400 x 300 in a view of 200 x 200 is scaled
// by 0.5 to 200 x 150, which leaves 25 rows above and below: 25 / 200 = 0.125 and 175 / 200 =
// 0.875.
TEST_F(ViewsTest, CompareRectFitsImageIntoView) {
    float l = -1, t = -1, r = -1, b = -1;
    EXPECT_EQ(MP_UI_CalcCompareViewRect(200, 200, 400, 300, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(l, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.125f);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.875f);
    // A tall image is padded left and right; null outs are skipped.
    EXPECT_EQ(MP_UI_CalcCompareViewRect(200, 200, 300, 400, &l, nullptr, &r, nullptr), 1);
    // 300 x 400 shrinks to 150 x 200, so the 25 spare pixels now lie to the left and right.
    EXPECT_FLOAT_EQ(l, 0.125f);
    EXPECT_FLOAT_EQ(r, 0.875f);
    // An image width of zero has no fit and is answered with 0.
    EXPECT_EQ(MP_UI_CalcCompareViewRect(200, 200, 0, 300, &l, &t, &r, &b), 0);
}

TEST_F(ViewsTest, CompareViewSplitsHorizontallyAndVertically) {
    const Rgb16Image a = uniformImage(400, 300, 0xC000, 0x2000, 0x2000);  // red
    const Rgb16Image b = uniformImage(400, 300, 0x2000, 0x2000, 0xC000);  // blue
    // The fitted picture is 150 rows high and starts at row 25, the same fit as in the rectangle
    // test above.
    const int W = 200, H = 200, top = 25, ih = 150;
    std::vector<uint32_t> view(size_t(W) * H, 0);
    ASSERT_EQ(MP_UI_RenderCompareView(W, H, view.data(), 400, 300, a.data(), b.data(), 0, 0, 0.2f, 0.5f, 0.8f,
                                      0.5f, 0, 0.1f, 0.9f, 0, 1),
              1);
    // The view keeps the high byte of each 16-bit channel: 0xC000 becomes 0xC0 and 0x2000 becomes
    // 0x20.
    const uint32_t red = 0xC02020, blue = 0x2020C0;
    // The line lies at half height: int(149 * 0.5) = 74 rows below the top of the picture. View
    // rows 25 to 98 therefore show the first image and rows 99 to 174 the second.
    const int A = int(float(ih - 1) * 0.5f);
    EXPECT_EQ(rgb(view[0]), kBg);
    EXPECT_EQ(rgb(view[size_t(H - 1) * W + 5]), kBg);
    EXPECT_EQ(view[size_t(top) * W] >> 24, 0xFFu);
    for (int r = top; r < top + ih; ++r) {
        const uint32_t* row = view.data() + size_t(r) * W;
        // A level line has no column at which to split a row, so rows above it belong to the first
        // image up to the clamped last column, and rows from the line on belong wholly to the
        // second.
        if (r < top + A) {
            ASSERT_EQ(rgb(row[0]), red) << r;
            ASSERT_EQ(rgb(row[W - 2]), red) << r;
            ASSERT_EQ(rgb(row[W - 1]), blue) << r;  // the split column is clamped to the last one
        } else {
            ASSERT_EQ(rgb(row[0]), blue) << r;
            ASSERT_EQ(rgb(row[W - 1]), blue) << r;
        }
    }
    savePng(view, W, H, "compare_horizontal.png");

    // Vertical line: every row splits at the middle column; swap exchanges sides.
    ASSERT_EQ(MP_UI_RenderCompareView(W, H, view.data(), 400, 300, a.data(), b.data(), 0, 0, 0.5f, 0.1f, 0.5f,
                                      0.9f, 1, 0.1f, 0.9f, 0, 1),
              1);
    // int(199 * 0.5) = 99. With the sides swapped, columns up to 98 show the second image and
    // column 99 is the first one to show the first image, so the split column itself belongs to
    // the right side.
    const int s = int(float(W - 1) * 0.5f);
    for (int r = top; r < top + ih; ++r) {
        ASSERT_EQ(rgb(view[size_t(r) * W + s - 1]), blue);
        ASSERT_EQ(rgb(view[size_t(r) * W + s]), red);
    }
    // Without the colour switch the pixel is the grey mean.
    ASSERT_EQ(MP_UI_RenderCompareView(W, H, view.data(), 400, 300, a.data(), b.data(), 0, 0, 0.5f, 0.1f, 0.5f,
                                      0.9f, 0, 0.1f, 0.9f, 0, 0),
              1);
    // (192 + 32 + 32) / 3 = 85. Multiplying by 0x010101 copies that byte into the three colour
    // channels.
    const uint32_t g = (0xC0 + 0x20 + 0x20) / 3;
    EXPECT_EQ(rgb(view[size_t(100) * W + 10]), g * 0x010101u);
}

// Image and view have the same size here, so there is no padding and the line's fractions map
// straight onto rows and columns of the view.
TEST_F(ViewsTest, CompareViewSlantedLinePassesThroughFirstPoint) {
    const Rgb16Image a = uniformImage(200, 200, 0xFFFF, 0, 0);
    const Rgb16Image b = uniformImage(200, 200, 0, 0, 0xFFFF);
    const int W = 200, H = 200;
    std::vector<uint32_t> view(size_t(W) * H, 0);
    // Points given bottom first are exchanged.
    ASSERT_EQ(MP_UI_RenderCompareView(W, H, view.data(), 200, 200, a.data(), b.data(), 0, 0, 0.75f, 0.8f, 0.25f,
                                      0.2f, 0, 0, 1, 0, 1),
              1);
    // After the exchange the upper point is (0.25, 0.2) and the lower one (0.75, 0.8). Truncation
    // gives row A = 39 and columns P = 49 and Q = 149.
    const int A = int(199.0f * 0.2f), P = int(199.0f * 0.25f), Q = int(199.0f * 0.75f);
    // int(159.2) - 39 - 1 = 119 rows from the upper point down to the last row tested, which is
    // row 158.
    const int D = int(199.0f * 0.8f) - A - 1;
    EXPECT_EQ(rgb(view[size_t(A) * W + P - 1]), 0xFF0000u);
    EXPECT_EQ(rgb(view[size_t(A) * W + P]), 0x0000FFu);
    // Row A + D lies on the line through Q (computed as the renderer does).
    const float k = 1.0f / float(D), tD = float(D) * k;
    // D times its rounded reciprocal may fall just short of 1 in float, and truncation then gives
    // column 148 instead of 149. Hence the tolerance of one below, and the pixel checks use sD
    // rather than Q.
    const int sD = int((1.0f - tD) * float(P) + tD * float(Q));
    EXPECT_NEAR(sD, Q, 1);
    EXPECT_EQ(rgb(view[size_t(A + D) * W + sD - 1]), 0xFF0000u);
    EXPECT_EQ(rgb(view[size_t(A + D) * W + sD]), 0x0000FFu);
    savePng(view, W, H, "compare_slanted.png");
}

TEST_F(ViewsTest, CompareViewMarkerModeThreeHatchesExtremes) {
    // Left half black, right half mid grey; the dark tones get hatched.
    Rgb16Image a(64, 64, 0x8000);
    // Columns 0 to 31 become black, below the lower limit of 0.1; the rest keeps 0x8000, which
    // lies between the limits of 0.1 and 0.9 and must stay unmarked.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) a.at(x, y, 0) = a.at(x, y, 1) = a.at(x, y, 2) = 0;
    std::vector<uint32_t> view(64 * 64, 0);
    // The same image is passed for both sides, so the position of the split line cannot affect the
    // result.
    ASSERT_EQ(MP_UI_RenderCompareView(64, 64, view.data(), 64, 64, a.data(), a.data(), 0, 0, 0.5f, 0.1f, 0.5f,
                                      0.9f, 0, 0.1f, 0.9f, 3, 1),
              1);
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            // Two crossing diagonals with a period of four pixels. Row 0 is hatched at columns 0,
            // 2, 4 and so on, row 1 at columns 1, 5, 9, where both conditions meet.
            const bool hatch = (c % 4 == r % 4) || ((r + c) % 4 == 2);
            const uint32_t expect = c < 32 ? (hatch ? 0xFFFFFFu : 0u) : 0x808080u;
            ASSERT_EQ(rgb(view[size_t(r) * 64 + c]), expect) << c << "," << r;
        }
    savePng(view, 64, 64, "compare_markers.png");
}

// A missing second image and a missing view buffer are both refused with 0, although the other
// arguments are usable.
TEST_F(ViewsTest, CompareViewRejectsNullBuffers) {
    std::vector<uint32_t> view(16, 0);
    const Rgb16Image a(4, 4);
    EXPECT_EQ(MP_UI_RenderCompareView(4, 4, view.data(), 4, 4, a.data(), nullptr, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1), 0);
    EXPECT_EQ(MP_UI_RenderCompareView(4, 4, nullptr, 4, 4, a.data(), a.data(), 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1), 0);
}

TEST_F(ViewsTest, LuminanceScaleRampTicksAndHatch) {
    const int W = 220, H = 24;
    std::vector<uint32_t> view(size_t(W) * H, 0);
    // A view without width is refused before the real renders below.
    EXPECT_EQ(MP_UI_RenderLuminanceView(0, H, view.data(), 0.2f, 0.8f, 0, 0), 0);
    ASSERT_EQ(MP_UI_RenderLuminanceView(W, H, view.data(), 0.2f, 0.8f, 0, 0), 1);
    // Mode 0: dimmed ramp c / 4 + 63; tick columns at k * W / 11 show (303 - c) >> 1.
    const int c7 = 7 * 255 / W;
    EXPECT_EQ(rgb(view[7]), uint32_t(c7 / 4 + 63) * 0x010101u);
    // 220 / 11 = 20, so the first tick is column 20 with level 23, drawn as (303 - 23) >> 1 = 140.
    const int tick = int(1.0f * (float(W) / 11.0f)), ct = tick * 255 / W;
    EXPECT_EQ(rgb(view[tick]), uint32_t((303 - ct) >> 1) * 0x010101u);
    // Mode 2: levels above trunc(0.2 * 255) up to trunc(0.8 * 255) carry the hatch.
    ASSERT_EQ(MP_UI_RenderLuminanceView(W, H, view.data(), 0.2f, 0.8f, 2, 3), 1);
    // Column 110 stands for level 127, well inside the marked range of 51 to 204, and ticks fall
    // on multiples of 20.
    const int i = 110, c = i * 255 / W;  // a marked level, not a tick
    int hatched = 0;
    for (int j = 0; j < H; ++j) {
        // The last argument, 3, shifts the hatch by rows. Column 110 leaves remainder 2 in both
        // conditions, so the rows with (3 + j) % 6 == 2 are on the hatch: 5, 11, 17 and 23.
        const int l = (3 + j) % 6;
        const bool onHatch = i % 6 == l || 5 - ((i + 1) % 6) == l;
        const uint32_t expect = uint32_t(onHatch ? (c * 176 + (255 - c) * 80) >> 8 : c) * 0x010101u;
        ASSERT_EQ(rgb(view[size_t(j) * W + i]), expect) << j;
        hatched += onHatch;
    }
    EXPECT_GT(hatched, 0);
    // Column 5 has level 5, below the marked range, and mode 2 shows it without the dimming of
    // mode 0.
    EXPECT_EQ(rgb(view[5]), uint32_t(5 * 255 / W) * 0x010101u);  // unmarked: plain grey
    savePng(view, W, H, "luminance_scale.png");
}

TEST_F(ViewsTest, CropViewDrawsFrameAndReportsRectangle) {
    const Rgb16Image img = uniformImage(400, 300, 0xF000, 0x1000, 0x1000);
    const int W = 200, H = 200;
    std::vector<uint32_t> view(size_t(W) * H, 0);
    float l, t, r, b;
    // With all four outs the window only learns the rectangle: nothing drawn.
    ASSERT_EQ(MP_UI_RenderCropView(W, H, view.data(), 400, 300, img.data(), 0, 0, 1, 1, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(t, 0.125f);
    EXPECT_FLOAT_EQ(b, 0.875f);
    // The buffer was filled with zeros, so a zero in the middle of the picture shows that the
    // rectangle query left it alone.
    EXPECT_EQ(view[100 * W + 100], 0u);

    ASSERT_EQ(MP_UI_RenderCropView(W, H, view.data(), 400, 300, img.data(), 0, 0, 1, 1, nullptr, nullptr,
                                   nullptr, nullptr),
              1);
    const uint32_t colour = 0xF01010;
    // Greyed pixels are a weighted mean, pulled halfway towards 32: (240 + 16 + 32) >> 2 = 72,
    // then (72 + 32) >> 1 = 52.
    const uint32_t grey = uint32_t((((0xF0 + 0x10 + 2 * 0x10) >> 2) + 32) >> 1) * 0x010101u;
    EXPECT_EQ(rgb(view[0]), kBg);
    // With the full crop, the frame is the outermost ring of the fitted picture, rows 25 to 174
    // and columns 0 to 199; the checks at (1, 26) and (198, 173) show that it is one pixel wide.
    EXPECT_EQ(rgb(view[size_t(25) * W + 100]), grey);   // top row of the rectangle
    EXPECT_EQ(rgb(view[size_t(174) * W + 100]), grey);  // bottom row
    EXPECT_EQ(rgb(view[size_t(100) * W + 0]), grey);    // left column
    EXPECT_EQ(rgb(view[size_t(100) * W + 199]), grey);  // right column
    EXPECT_EQ(rgb(view[size_t(26) * W + 1]), colour);
    EXPECT_EQ(rgb(view[size_t(173) * W + 198]), colour);

    // A user crop: the outside is grey.
    ASSERT_EQ(MP_UI_RenderCropView(W, H, view.data(), 400, 300, img.data(), 0.25f, 0.25f, 0.75f, 0.75f, nullptr,
                                   nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(rgb(view[size_t(100) * W + 100]), colour);
    // Row 30, column 10 lies inside the fitted picture but outside the crop, so it is greyed and
    // not background.
    EXPECT_EQ(rgb(view[size_t(30) * W + 10]), grey);
    savePng(view, W, H, "crop_view.png");

    // The start value 5 makes the -1 below proof of a write: a missing image returns 0 and still
    // marks the outs that were given, while the null one is skipped.
    l = t = r = b = 5;
    EXPECT_EQ(MP_UI_RenderCropView(W, H, view.data(), 400, 300, nullptr, 0, 0, 1, 1, &l, &t, &r, nullptr), 0);
    EXPECT_EQ(l, -1.0f);
    EXPECT_EQ(t, -1.0f);
    EXPECT_EQ(r, -1.0f);
}

TEST_F(ViewsTest, GeometryRectAndView) {
    float l, t, r, b;
    ASSERT_EQ(MP_UI_CalcGeometryViewRect(200, 200, 400, 300, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(l, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.125f);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.875f);
    // The image fits at its own size, 100 of 300 columns, centred: it starts at one third and ends
    // at two thirds.
    ASSERT_EQ(MP_UI_CalcGeometryViewRect(300, 100, 100, 100, &l, &t, &r, &b), 1);
    EXPECT_FLOAT_EQ(l, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(r, 2.0f / 3.0f);

    const Rgb16Image img = uniformImage(100, 100, 0xFF00, 0x8000, 0x4000);
    // The 100 x 100 image covers columns 10 to 109 of the view, so column 5 is background and
    // column 60 is image.
    const int W = 120, H = 100;
    std::vector<uint32_t> view(size_t(W) * H, 0);
    // Without a shape table the image is shown as it is.
    ASSERT_EQ(MP_UI_RenderGeometryView(W, H, view.data(), 100, 100, img.data(), nullptr, 0, 1.0f), 1);
    EXPECT_EQ(rgb(view[size_t(50) * W + 60]), 0xFF8040u);
    EXPECT_EQ(rgb(view[5]), kBg);
    // A table without active shapes: half brightness dimmed by the opacity.
    std::vector<float> shapes(MP_MAX_PARAMETERSETS, 0.0f);
    ASSERT_EQ(MP_UI_RenderGeometryView(W, H, view.data(), 100, 100, img.data(), shapes.data(), int(shapes.size()),
                                       0.5f),
              1);
    // The weight 128 is 256 - int(0.5 * 256). The shift by 17 takes off 8 bits for the weight, 8
    // for going from 16 to 8 bits and one for half brightness: 0xFF00 gives 63, 0x8000 gives 32
    // and 0x4000 gives 16.
    EXPECT_EQ(rgb(view[size_t(50) * W + 60]), uint32_t(((128 * 0xFF00) >> 17) << 16 | ((128 * 0x8000) >> 17) << 8 |
                                                      ((128 * 0x4000) >> 17)));
    // One additive shape in the middle: lifted to mid grey at full opacity.
    const float shape[8] = {1.0f, 0.2f, 0.2f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f};
    // A shape takes eight consecutive floats, so this fills the first entry and leaves the others
    // at zero, which is inactive.
    std::copy(shape, shape + 8, shapes.begin());
    ASSERT_EQ(MP_UI_RenderGeometryView(W, H, view.data(), 100, 100, img.data(), shapes.data(), int(shapes.size()),
                                       1.0f),
              1);
    // At opacity 1 the image has weight 0 and the shape alone is seen. Full shape opacity gives
    // (256 * 65535) >> 17 = 127, and the limit of 120 leaves room for a centre slightly below
    // full.
    const uint32_t centre = rgb(view[size_t(50) * W + 60]);
    EXPECT_GE(centre & 0xFF, 120u);
    // This view pixel is image position (2, 2), outside the shape, and with no weight left for the
    // image it is black.
    EXPECT_EQ(rgb(view[size_t(2) * W + 12]), 0u);
    savePng(view, W, H, "geometry_view.png");

    MP_UI_SetCalculationRunning(1);
    // The same arguments drew the view at the start of this test; with a calculation marked as
    // running the renderer returns 0 instead.
    EXPECT_EQ(MP_UI_RenderGeometryView(W, H, view.data(), 100, 100, img.data(), nullptr, 0, 1.0f), 0);
    MP_UI_SetCalculationRunning(0);
}

// The geometry view with its per-frame column taps and row blocks gives,
// pixel for pixel, the bilinear sample and the shape opacity of every view
// pixel worked out on their own; views narrower, wider and taller than the
// image, on one and on several threads.
TEST_F(ViewsTest, GeometryViewEqualsPerPixelSamplingAndOpacity) {
    const int w = 237, h = 151;
    Rgb16Image img(w, h);
    uint32_t seed = 77;
    // A repeatable noise image: the 32-bit state wraps around by unsigned arithmetic and its upper
    // half becomes the channel value. Neighbouring pixels differ strongly, so a sample taken
    // slightly off shows up.
    for (auto& v : img.px) v = uint16_t((seed = seed * 1664525u + 1013904223u) >> 16);
    std::vector<float> shapes(MP_MAX_PARAMETERSETS, 0.0f);
    // Twelve entries with different sizes, positions and strengths; numbers 3, 7 and 11 take 2 in
    // the first field and the others 1, so both values are mixed in one table.
    for (int i = 0; i < 12; ++i) {
        float* s = &shapes[size_t(8 * i)];
        s[0] = i % 4 == 3 ? 2.0f : 1.0f;
        s[1] = 0.05f + 0.03f * float(i % 5);
        s[2] = 0.08f + 0.02f * float(i % 3);
        s[3] = 0.1f * float(i % 7);
        s[4] = 0.15f * float(i % 6);
        s[5] = 0.6f + 0.04f * float(i);
        s[6] = 0.08f * float(i) + 0.02f;
        s[7] = 0.9f - 0.07f * float(i);
    }
    struct Size {
        int W, H;
    };
    // The three sizes reach both branches of the fit: 97 x 61 gives a picture 95 wide at left 1,
    // 400 x 150 one 235 wide at left 82, and 120 x 300 one 76 high at top 112.
    for (const Size v : {Size{97, 61}, Size{400, 150}, Size{120, 300}})
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << v.W << " x " << v.H << " on " << threads << " threads");
            MP_UI_ApplyStartValues(threads);
            MP_UI_SetVerbose(0);
            std::vector<uint32_t> view(size_t(v.W) * v.H, 0);
            ASSERT_EQ(MP_UI_RenderGeometryView(v.W, v.H, view.data(), w, h, img.data(), shapes.data(),
                                               int(shapes.size()), 0.7f),
                      1);
            // The image rectangle: the integer fit, centred.
            int left = 0, top = 0, iw = v.W, ih = v.H;
            // The width the picture would have at full view height. The truncation must match the
            // renderer's, since one column of difference would shift the comparison of the whole
            // view.
            const int wi = int(float(v.H) * float(w) / float(h));
            if (v.W < wi) {
                ih = int(float(v.W) * float(h) / float(w));
                top = (v.H - ih) / 2;
            } else {
                iw = wi;
                left = (v.W - wi) / 2;
            }
            MP_Params params{};
            std::copy(shapes.begin(), shapes.end(), params.p[0]);
            // The shapes must be copied into the parameters first, and this preparation must
            // precede the opacity calls below, which read the same params with the same picture
            // size.
            ASSERT_EQ(MP_calcGeometryPrepare(iw, ih, 0, &params), MP_SUCCESS);
            // Without an active shape the comparison would pass without testing any shape opacity.
            ASSERT_GT(params.geometry_needed, 0);
            // int(0.7 * 256) = 179, which leaves the image a weight of 77 out of 256.
            const int k = int(0.7f * 256.0f);
            for (int y = 0; y < ih; ++y)
                for (int x = 0; x < iw; ++x) {
                    int R, G, B;
                    // Dividing by iw + 1 and ih + 1 keeps the last sample inside the image: for iw
                    // = 95 the last column reads near 232 of 237. The order of multiplying and
                    // dividing differs between x and y; keep it, because float rounding depends on
                    // it and the comparison is exact.
                    MP_GetPixel16BilinearInt(float(x) * float(w) / float(iw + 1), float(y) / float(ih + 1) * float(h),
                                             w, h, img.data(), &R, &G, &B);
                    const int m = int(MP_calcGeometryMethodOpacity(x, y, iw, ih, 0, &params) * 65535.0f);
                    // Image and shape are mixed with weights that add up to 256, then shifted by
                    // 17, so white under full opacity ends at 127. The largest sum, 256 * 65535,
                    // still fits an int.
                    const uint32_t want = uint32_t(((256 - k) * R + k * m) >> 17) << 16 |
                                          uint32_t(((256 - k) * G + k * m) >> 17) << 8 |
                                          uint32_t(((256 - k) * B + k * m) >> 17);
                    ASSERT_EQ(rgb(view[size_t(top + y) * v.W + size_t(left + x)]), want) << x << ", " << y;
                }
        }
}

TEST_F(ViewsTest, TextureSlotPreviewByTag) {
    const int W = 64, H = 32;
    // The buffer starts with a recognisable value, so the check after the two refused slot numbers
    // shows that nothing was drawn.
    std::vector<uint32_t> view(size_t(W) * H, 0x12345678u);
    EXPECT_EQ(MP_UI_RenderTextureSlotPreview(W, H, view.data(), 1024), 0);
    EXPECT_EQ(MP_UI_RenderTextureSlotPreview(W, H, view.data(), -1), 0);
    EXPECT_EQ(view[0], 0x12345678u);
    const int slot = 1000;
    // The slot is emptied first, so the 0 expected for a slot without data does not depend on
    // earlier use.
    MP_UI_FreeTextureSlot(slot);
    EXPECT_EQ(MP_UI_RenderTextureSlotPreview(W, H, view.data(), slot), 0);

    // 8-bit colour with magenta key (tag 1): magenta shows the checkerboard.
    MP_UI_AllocTextureSlot(slot, 32, 32, 3, 1);
    uint8_t* t = MP_UI_GetTextureSlotData(slot);
    ASSERT_NE(t, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = t + (size_t(y) * 32 + x) * 3;
            // The left 16 texture columns hold the key colour (255, 0, 255), the right 16 an
            // ordinary colour.
            const bool key = x < 16;
            p[0] = key ? 255 : 10;
            p[1] = key ? 0 : 200;
            p[2] = key ? 255 : 30;
        }
    ASSERT_EQ(MP_UI_RenderTextureSlotPreview(W, H, view.data(), slot), 1);
    EXPECT_EQ(rgb(view[0]), kBg);  // the 32 x 32 texture is centred in 64 x 32
    // Texture column 0 is view column 16. The checkerboard changes shade 8 pixels to the right and
    // changes back 8 rows further down, so its squares are 8 x 8.
    EXPECT_EQ(rgb(view[size_t(0) * W + 16]), 0x2F2F2Fu);
    EXPECT_EQ(rgb(view[size_t(0) * W + 24]), 0x4F4F4Fu);
    EXPECT_EQ(rgb(view[size_t(8) * W + 24]), 0x2F2F2Fu);
    // View column 40 is texture column 24, in the part without the key: 10, 200 and 30 come
    // through unchanged as 0x0AC81E.
    EXPECT_EQ(rgb(view[size_t(5) * W + 40]), 0x0AC81Eu);
    savePng(view, W, H, "texture_slot_keyed.png");
    MP_UI_FreeTextureSlot(slot);

    // 16-bit textures: tag 0 grey from green, tag 2 half brightness, tag 3 (R + G) >> 9.
    const struct { int tag; uint32_t expect; } cases[] = {
        {0, 0x808080u}, {2, ((0xF000 + 32767) >> 9) << 16 | ((0x8000 + 32767) >> 9) << 8 | ((0x1000 + 32767) >> 9)},
        {3, uint32_t((0xF000 + 0x8000) >> 9) * 0x010101u}};
    for (const auto& c : cases) {
        // Six bytes a pixel are three 16-bit channels. Every round allocates anew and fetches the
        // pointer again, because the slot was freed at the end of the round before.
        MP_UI_AllocTextureSlot(slot, 8, 8, 6, c.tag);
        uint16_t* p = reinterpret_cast<uint16_t*>(MP_UI_GetTextureSlotData(slot));
        for (int i = 0; i < 64; ++i) {
            p[i * 3] = 0xF000;
            p[i * 3 + 1] = 0x8000;
            p[i * 3 + 2] = 0x1000;
        }
        ASSERT_EQ(MP_UI_RenderTextureSlotPreview(W, H, view.data(), slot), 1);
        // Centred at its own size, an 8 x 8 texture would cover rows 12 to 19. Row 10 showing the
        // texture colour means that small textures are enlarged. For tag 2 the expected channels
        // are 183, 127 and 71, for tag 3 the grey is 184.
        EXPECT_EQ(rgb(view[size_t(10) * W + 32]), c.expect) << c.tag;
        MP_UI_FreeTextureSlot(slot);
    }
}

TEST_F(ViewsTest, ClampedSamplers) {
    Rgb16Image img(3, 2);
    // Red holds the pixel's index times 1000, so the value read tells which pixel was picked.
    for (int i = 0; i < 6; ++i) img.px[size_t(i) * 3] = uint16_t(i * 1000);
    int r, g, b;
    MP_GetPixel16Clamped(-5.0f, 0.5f, 3, 2, img.data(), &r, &g, &b);
    EXPECT_EQ(r, 0);
    MP_GetPixel16Clamped(9.0f, 7.0f, 3, 2, img.data(), &r, &g, &b);
    // Both coordinates are past the end and are held at column 2, row 1: index 5.
    EXPECT_EQ(r, 5000);
    const uint8_t px8[6] = {1, 2, 3, 4, 5, 6};
    MP_GetPixel8Clamped(1.9f, 0.0f, 2, 1, px8, &r, &g, &b);
    // x = 1.9 is cut to column 1, the pixel (4, 5, 6), and 8-bit values come back shifted up into
    // the 16-bit range.
    EXPECT_EQ(r, 4 << 8);
    EXPECT_EQ(b, 6 << 8);
}

// ---- panorama, sequence and zoom compare ----

namespace {

// A source that varies smoothly around the full circle (no seam of its own)
// with a grid of lines to look at.
Rgb16Image panoramaSource(int w, int h) {
    // Needs w of at least 16 and h of at least 8, since the line spacing w / 16 or h / 8 would
    // otherwise be zero and used as a divisor.
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = 2.0f * 3.1415927f * float(x) / float(w);
            const bool line = x % (w / 16) == 0 || y % (h / 8) == 0;
            // Red runs between about 2768 and 62768, which stays inside 16 bits, and it carries no
            // grid lines; the mean error check further down relies on this smooth channel.
            img.at(x, y, 0) = uint16_t(32768 + 30000 * std::sin(a));
            img.at(x, y, 1) = line ? 65535 : uint16_t(65535 * y / h);
            img.at(x, y, 2) = uint16_t(32768 + 30000 * std::cos(a));
        }
    return img;
}

}  // namespace

TEST_F(ViewsTest, PanoramaCentreLooksAtQuarterWidth) {
    float u, v;
    // The middle of a 640 x 320 view, with no yaw or pitch, must hit column 2048 / 4 = 512 and the
    // middle row 1024 / 2 = 512.
    MP_PanoramaProject(0.0f, 0.0f, 1.0f, 640, 320, 2048, 1024, 320.0f, 160.0f, &u, &v);
    EXPECT_NEAR(u, 512.0f, 1e-3f);
    EXPECT_NEAR(v, 512.0f, 1e-3f);
}

TEST_F(ViewsTest, PanoramaSeamBlocksEqualPerPixelProjection) {
    const int Ws = 1024, Hs = 512, W = 320, H = 160;
    const Rgb16Image src = panoramaSource(Ws, Hs);
    // Yaw so that u = 0 / Ws (the seam) crosses the middle of the view.
    const float yaw = 3.1415927f / 2.0f;
    std::vector<uint32_t> block(size_t(W) * H, 0), exact(size_t(W) * H, 0);
    MP_UI_RenderPanoramaView(yaw, 0.2f, 1.0f, W, H, W, Ws, Hs, src.data(), block.data());
    MP_UI_RenderPanoramaViewExact(yaw, 0.2f, 1.0f, W, H, W, Ws, Hs, src.data(), exact.data());
    int seamBlocks = 0;
    for (int by = 0; by < H; by += 16)
        for (int bx = 0; bx < W; bx += 16) {
            float u[4], v[4];
            // The four corners of a block: bit 0 of k picks the right side, bit 1 the bottom.
            for (int k = 0; k < 4; ++k)
                MP_PanoramaProject(yaw, 0.2f, 1.0f, W, H, Ws, Hs, float(bx + (k & 1) * 16), float(by + (k >> 1) * 16),
                                   &u[k], &v[k]);
            // Corners on either side of the seam have columns such as 1020 and 4, a span far above
            // half the source width. Interpolating between them would sweep across the whole
            // picture, so these blocks have to match the exact projection pixel for pixel.
            const float span = *std::max_element(u, u + 4) - *std::min_element(u, u + 4);
            if (span < Ws / 2.0f) continue;
            ++seamBlocks;
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x)
                    ASSERT_EQ(block[size_t(y) * W + x], exact[size_t(y) * W + x]) << x << "," << y;
        }
    // Without a single seam block the comparison above would have checked nothing.
    EXPECT_GT(seamBlocks, 0);
    // Interpolated blocks stay close to the exact projection: no visible band.
    double err = 0;
    // Mean difference of the red channel over the whole view, in 8-bit steps.
    for (size_t i = 0; i < block.size(); ++i) err += std::abs(int(block[i] >> 16 & 0xFF) - int(exact[i] >> 16 & 0xFF));
    EXPECT_LT(err / double(block.size()), 2.0);
    savePng(block, W, H, "panorama_seam.png");
}

TEST_F(ViewsTest, PanoramaFillsViewsOfAnySize) {
    const Rgb16Image src = panoramaSource(512, 256);
    // Neither 200 nor 100 is a multiple of the block size of 16, so partial blocks occur at the
    // right and bottom. The stride exceeds the width by 8 pixels, and these must stay zero.
    const int W = 200, H = 100, stride = 208;
    std::vector<uint32_t> view(size_t(stride) * H, 0);
    MP_UI_RenderPanoramaView(0.5f, -0.3f, 1.5f, W, H, stride, 512, 256, src.data(), view.data());
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) ASSERT_EQ(view[size_t(y) * stride + x] >> 24, 0xFFu) << x << "," << y;
        for (int x = W; x < stride; ++x) ASSERT_EQ(view[size_t(y) * stride + x], 0u);
    }
}

TEST_F(ViewsTest, SequenceViewBlendsAndShowsWeights) {
    MP_MT_CalcSignedPowerTable(1.0f);
    const int Ws = 64, Hs = 32, W = 64, H = 32;
    const Rgb16Image a = uniformImage(Ws, Hs, 0x8000, 0x4000, 0x2000);
    const Rgb16Image b = uniformImage(Ws, Hs, 0x0000, 0xC000, 0xE000);
    std::vector<uint16_t> wa(size_t(Ws) * Hs, 0), wb(size_t(Ws) * Hs, 0xFFFF);
    std::vector<int16_t> ca(size_t(Ws) * Hs, 0), cb(size_t(Ws) * Hs, 0);
    // The first image has no weight in columns 0 to 15, then a ramp that ends at 47 * 1365 =
    // 64155, still inside 16 bits.
    for (int x = 0; x < Ws; ++x)
        for (int y = 0; y < Hs; ++y) wa[size_t(y) * Ws + x] = uint16_t(x < 16 ? 0 : (x - 16) * 1365);
    std::vector<uint32_t> view(size_t(W) * H, 0);

    // Weight blend 0: the blended image, unchanged on both halves of mode 2.
    ASSERT_EQ(MP_UI_RenderSequenceView(Ws, Hs, a.data(), wa.data(), ca.data(), b.data(), wb.data(), cb.data(), W, H,
                                       view.data(), 0.5f, 0.0f, 2, 1),
              0);
    // A mix of 0.5 gives both images the weight 128 of 256. Red becomes 0x40, green and blue 0x80.
    const int g = 128, t = 128;
    const uint32_t blended = uint32_t(((g * 0x0000 + t * 0x8000) >> 8) >> 8) << 16 |
                             uint32_t(((g * 0xC000 + t * 0x4000) >> 8) >> 8) << 8 |
                             uint32_t(((g * 0xE000 + t * 0x2000) >> 8) >> 8);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(view[size_t(y) * W + x], 0xFF000000u | blended) << x << "," << y;

    // Without continuous blending 0.3 snaps to the first image.
    ASSERT_EQ(MP_UI_RenderSequenceView(Ws, Hs, a.data(), wa.data(), ca.data(), b.data(), wb.data(), cb.data(), W, H,
                                       view.data(), 0.3f, 0.0f, 0, 0),
              0);
    // The mix is the same kind of argument as before, but the last one is now 0: a result of
    // exactly 0x804020 means that nothing of the second image is mixed in.
    EXPECT_EQ(rgb(view[0]), 0x804020u);

    // Weight as opacity: zero weight shows the checkerboard of the background.
    ASSERT_EQ(MP_UI_RenderSequenceView(Ws, Hs, a.data(), wa.data(), ca.data(), b.data(), wb.data(), cb.data(), W, H,
                                       view.data(), 0.0f, 1.0f, 0, 0),
              0);
    // Even at weight 0 the image keeps 1 part in 256 and the background gets 255, so the expected
    // blue still contains a trace of 0x2000.
    const int h = 255, u = 1;
    // The light square: K = 46 * 256 = 11776, and (255 * 11776 + 8192) >> 16 = 45.
    const int K = (256 * 0x2E * 256) >> 8;  // 0x2E has its lowest bit clear
    EXPECT_EQ(view[0] & 0xFF, uint32_t((h * K + u * 0x2000) >> 16));
    const int Kd = (256 * (0x2E >> 1) * 256) >> 8;
    // Column 8 is the next square, with the background halved to 23, and it is still inside the
    // columns of zero weight.
    EXPECT_EQ(view[8] & 0xFF, uint32_t((h * Kd + u * 0x2000) >> 16));
    savePng(view, W, H, "sequence_checker.png");
    ASSERT_EQ(MP_UI_RenderSequenceView(Ws, Hs, a.data(), wa.data(), ca.data(), b.data(), wb.data(), cb.data(), W, H,
                                       view.data(), 0.0f, 1.0f, 2, 0),
              0);
    savePng(view, W, H, "sequence_mode2.png");

    // One missing weight plane is enough to have the call refused.
    EXPECT_EQ(MP_UI_RenderSequenceView(Ws, Hs, a.data(), nullptr, ca.data(), b.data(), wb.data(), cb.data(), W, H,
                                       view.data(), 0.0f, 1.0f, 0, 0),
              MP_ZEROPOINTER);
}

TEST_F(ViewsTest, ZoomCompareModes) {
    // First image: red ramp; second image: constant blue.
    Rgb16Image first(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) first.at(x, y, 0) = uint16_t(x * 600);
    const Rgb16Image second = uniformImage(100, 50, 0, 0, 0xFF00);
    std::vector<uint32_t> view(100 * 50, 0);
    MP_ZoomCompareRecord rec;
    rec.firstImage = first.data();
    rec.firstWidth = 100;
    rec.firstHeight = 50;
    rec.secondImage = second.data();
    rec.secondWidth = 100;
    rec.secondHeight = 50;
    rec.view = view.data();
    rec.viewWidth = 100;
    rec.viewHeight = 50;
    // Columns 0 to 39 form the left half of the view and columns 40 to 99 the right half.
    rec.split = 40;
    rec.x0 = 0.2f;
    rec.x1 = 0.7f;
    rec.y0 = 0.0f;
    rec.y1 = 1.0f;
    // Repeats the nearest lookup: cut to a source column, take the high byte, move it to red. For
    // x = 0.2 this is column 20, 12000 >> 8 = 46.
    auto firstAt = [&](float x) { return uint32_t((int(float(100) * x) * 600) >> 8) << 16; };
    // The rectangle spans half the image over 100 view columns, so one view column advances by
    // 0.005 of the image width.
    const float dx = (rec.x1 - rec.x0) / 100.0f;

    rec.mode = 0;
    ASSERT_EQ(MP_UI_RenderZoomCompareView(&rec), 0);
    EXPECT_EQ(rgb(view[39]), 0xFFu);
    // In modes 0 and 1 the two images keep the position of the full view: column 40 reads at x0 +
    // 40 * dx, about 0.4, whichever side the first image is on.
    EXPECT_EQ(rgb(view[40]), firstAt(rec.x0 + 40.0f * dx));
    rec.mode = 1;
    ASSERT_EQ(MP_UI_RenderZoomCompareView(&rec), 0);
    EXPECT_EQ(rgb(view[39]), firstAt(rec.x0 + 39.0f * dx));
    EXPECT_EQ(rgb(view[40]), 0xFFu);
    rec.mode = 2;  // the first image's half starts at the rectangle's left edge
    ASSERT_EQ(MP_UI_RenderZoomCompareView(&rec), 0);
    EXPECT_EQ(rgb(view[39]), 0xFFu);
    // In contrast to mode 0, column 40 now reads at x0 itself, and column 50 ten steps further on.
    EXPECT_EQ(rgb(view[40]), firstAt(rec.x0));
    EXPECT_EQ(rgb(view[50]), firstAt(rec.x0 + 10.0f * dx));
    savePng(view, 100, 50, "zoom_compare_mode2.png");
    rec.mode = 3;
    ASSERT_EQ(MP_UI_RenderZoomCompareView(&rec), 0);
    // The first image is back on the left, starting at the left edge. The second image has one
    // colour, so these checks show which side it is on but not where it starts.
    EXPECT_EQ(rgb(view[39]), firstAt(rec.x0 + 39.0f * dx));
    EXPECT_EQ(rgb(view[40]), 0xFFu);
    // Smooth: bilinear on a constant image gives the constant.
    rec.smooth = 1;
    rec.mode = 0;
    ASSERT_EQ(MP_UI_RenderZoomCompareView(&rec), 0);
    EXPECT_EQ(rgb(view[10]), 0xFFu);

    rec.view = nullptr;
    // A record without a view buffer and a missing record give the same error code.
    EXPECT_EQ(MP_UI_RenderZoomCompareView(&rec), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_RenderZoomCompareView(nullptr), MP_ZEROPOINTER);
}

TEST_F(ViewsTest, ViewSamplers) {
    Rgb16Image img(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) img.at(x, y, 0) = uint16_t(1000 * (x + 1) + 10000 * y);
    int r, g, b;
    MP_GetPixel16NearestU(-1.0f, 0.0f, 4, 2, img.data(), &r, &g, &b);
    // The horizontal coordinate wraps around: -1 on a width of 4 is column 3.
    EXPECT_EQ(r, 4000);  // last column
    MP_GetPixel16NearestU(1.7f, 5.0f, 4, 2, img.data(), &r, &g, &b);
    // The vertical one is held at the edge: v = 5 reads row 1, and u = 1.7 is cut to column 1.
    EXPECT_EQ(r, 12000);  // last row
    MP_GetPixel16BilinearU(0.5f, 0.5f, 4, 2, img.data(), &r, &g, &b);
    // Halfway between four pixels: the two columns average to 6000 and 7000, together 6500.
    EXPECT_EQ(r, (((1000 + 11000) / 2) + ((2000 + 12000) / 2)) / 2);
    MP_GetPixel16BilinearU(3.5f, 1.5f, 4, 2, img.data(), &r, &g, &b);
    // At the last column and row the sample stays on pixel (3, 1) alone; mixing in column 0 would
    // have given less than 14000.
    EXPECT_EQ(r, 14000);
    float fr, fg, fb;
    MP_GetPixel16Wrapped(-1.0f, 3.0f, 4, 2, img.data(), &fr, &fg, &fb);
    // This sampler returns floats, with 65535 scaled to 1. Position (-1, 3) is read at column 3,
    // row 1.
    EXPECT_FLOAT_EQ(fr, 14000.0f * (1.0f / 65535.0f));
    MP_GetPixel16Wrapped(9.5f, -2.0f, 4, 2, img.data(), &fr, &fg, &fb);
    // 9.5 on a width of 4 is 1.5 after two turns and reads column 1 without interpolation; v = -2
    // reads row 0.
    EXPECT_FLOAT_EQ(fr, 2000.0f * (1.0f / 65535.0f));
}

}  // namespace views_test
