/*
 * Draws histograms of 16-bit RGB images into 32-bit pixel buffers and checks chosen pixels of the
 * background, grid, fill and curves. A buffer is addressed as row * width + column, with row 0 at
 * the top, so a column that reaches row 0 has full height. Expected colours are worked out from
 * the column number, because the luminance fill is a grey that brightens to the right. The saved
 * pictures are for viewing and are not compared with anything.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/histogram_view.h"

namespace {

using HistogramViewTest = CoreTest;

// QImage uses the vector's memory without copying it, so the pixels must outlive the image, and
// rows must be packed at exactly w pixels.
void savePng(const std::vector<uint32_t>& px, int w, int h, const char* name) {
    QImage img(reinterpret_cast<const uchar*>(px.data()), w, h, w * 4, QImage::Format_ARGB32);
    img.save(QString::fromUtf8(kftest::outputDir()) + "/" + name);
}

constexpr uint32_t kBack = 0xFF202020u, kGrid = 0xFF606060u;

}  // namespace

TEST_F(HistogramViewTest, NullImageDrawsBackgroundAndGrid) {
    const int W = 100, H = 50;  // grid steps 20 columns, 10 rows
    std::vector<uint32_t> pic(size_t(W) * H, 0);
    // The call reports the missing image but still paints the empty chart, so the buffer is usable
    // in spite of the error code.
    EXPECT_EQ(MP_UI_calcHistogram(nullptr, pic.data(), W, 0, 0, W, H, 1, 1, 1, 1, 0, 1), MP_ZEROPOINTER);
    EXPECT_EQ(pic[size_t(5) * W + 5], kBack);
    EXPECT_EQ(pic[size_t(H - 1) * W + 0], kGrid);
    EXPECT_EQ(pic[size_t(H - 1) * W + 2], kGrid);
    EXPECT_EQ(pic[size_t(H - 1) * W + 3], kBack);     // dotted
    EXPECT_EQ(pic[size_t(H - 1 - 10) * W + 4], kGrid);  // inner row in grid mode 1
    EXPECT_EQ(pic[size_t(0) * W + 40], kGrid);          // inner column, row 0
    // Vertical lines are dotted too: row 0 has a dot, row 1 has none.
    EXPECT_EQ(pic[size_t(1) * W + 40], kBack);
    // Other grid modes keep only the lines on the border.
    EXPECT_EQ(MP_UI_calcHistogram(nullptr, pic.data(), W, 0, 0, W, H, 1, 1, 1, 1, 0, 0), MP_ZEROPOINTER);
    EXPECT_EQ(pic[size_t(H - 1 - 10) * W + 4], kBack);
    EXPECT_EQ(pic[size_t(2) * W + 40], kBack);
    // Column 0 belongs to the border, so its dots survive in grid mode 0 while column 40 loses its
    // own.
    EXPECT_EQ(pic[size_t(2) * W + 0], kGrid);
    EXPECT_EQ(pic[size_t(H - 1) * W + 4], kGrid);
    savePng(pic, W, H, "histogram_empty.png");
    // A chart of 4 x 4 pixels is refused as too small.
    EXPECT_EQ(MP_UI_calcHistogram(nullptr, pic.data(), 4, 0, 0, 4, 4, 1, 1, 1, 1, 0, 1), MP_RESULT_INVALID);
}

TEST_F(HistogramViewTest, BlackImageRisesAtTheLeftEdge) {
    const kftest::Rgb16Image img(300, 200, 0);
    const int W = 100, H = 50;  // r = 1: columns 0 and 1 rise to the top, M stays 1
    std::vector<uint32_t> pic(size_t(W) * H, 0);
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), pic.data(), W, 300, 200, W, H, 1, 1, 1, 1, 0, 1), MP_SUCCESS);
    // The grey is 1 * 255 / 100 = 2 in integer arithmetic, the same 0xFF020202 that is written out
    // for row 3.
    EXPECT_EQ(pic[size_t(1) * W + 1], 0xFF000000u + uint32_t(1 * 255 / 100) * 0x010101u);
    EXPECT_EQ(pic[size_t(3) * W + 1], 0xFF020202u);
    EXPECT_EQ(pic[size_t(25) * W + 2], kBack);
    EXPECT_EQ(pic[size_t(25) * W + 50], kBack);
    savePng(pic, W, H, "histogram_black.png");
}

TEST_F(HistogramViewTest, NarrowHistogramIsNotSmoothed) {
    // With red as the luminance the level stays exactly 32768, and 32768 * 40 / 65536 is bin 20
    // with no rounding in doubt.
    MP_UI_SetLuminanceWeights(1.0f, 0.0f, 0.0f);  // luminance = red
    const kftest::Rgb16Image img(64, 64, 32768);
    // 40 columns: the single level lands in bin 20 only. (The outline climbs
    // along columns 19 and 20, so the fill is read on row 0.)
    std::vector<uint32_t> pic(40 * 30, 0);
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), pic.data(), 40, 64, 64, 40, 30, 1, 0, 0, 0, 0, 1), MP_SUCCESS);
    // 20 * 255 / 40 = 127, a grey of 0x7F7F7F.
    EXPECT_EQ(pic[20], 0xFF000000u + uint32_t(20 * 255 / 40) * 0x010101u);
    EXPECT_EQ(pic[19], kBack);
    EXPECT_EQ(pic[21], kBack);
    EXPECT_EQ(pic[size_t(15) * 40 + 18], kBack);
    EXPECT_EQ(pic[size_t(15) * 40 + 21], kBack);
    // 100 columns are smoothed with radius 1: the neighbours rise as well.
    std::vector<uint32_t> wide(100 * 30, 0);
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), wide.data(), 100, 64, 64, 100, 30, 1, 0, 0, 0, 0, 1), MP_SUCCESS);
    // At 100 columns the level falls in bin 50. Smoothing lifts 49 and 51 too, with the greys 124
    // and 130.
    EXPECT_EQ(wide[49], 0xFF000000u + uint32_t(49 * 255 / 100) * 0x010101u);
    EXPECT_EQ(wide[51], 0xFF000000u + uint32_t(51 * 255 / 100) * 0x010101u);
    EXPECT_EQ(wide[47], kBack);
}

TEST_F(HistogramViewTest, GradientWithAllCurves) {
    kftest::Rgb16Image img = kftest::makeGradient(600, 400);
    // Halving the third channel sets its curve apart from the one it would otherwise have.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) img.at(x, y, 2) = uint16_t(img.at(x, y, 2) / 2);
    const int W = 256, H = 120;
    std::vector<uint32_t> pic(size_t(W) * H, 0);
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), pic.data(), W, 600, 400, W, H, 1, 1, 1, 1, 0, 1), MP_SUCCESS);
    for (uint32_t p : pic) ASSERT_EQ(p >> 24, 0xFFu);
    savePng(pic, W, H, "histogram_gradient.png");
    // Differs from the call above only in the argument before the last; the success code is
    // checked, the picture is just saved.
    ASSERT_EQ(MP_UI_calcHistogram(img.data(), pic.data(), W, 600, 400, W, H, 1, 1, 1, 1, 1, 1), MP_SUCCESS);
    savePng(pic, W, H, "histogram_cumulative.png");
}

TEST_F(HistogramViewTest, SegmentDots) {
    std::vector<uint32_t> pic(20 * 10, 0);
    EXPECT_EQ(MP_UI_DrawHistogramSegment(nullptr, 20, 20, 10, 0, 0, 5, 5, 1, 2, 3), MP_ZEROPOINTER);
    // The end point is left out: from 0 to 10 draws columns 0 to 9.
    ASSERT_EQ(MP_UI_DrawHistogramSegment(pic.data(), 20, 20, 10, 0, 5, 10, 5, 255, 0, 0), 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(pic[size_t(5) * 20 + x], 0xFFFF0000u) << x;
    EXPECT_EQ(pic[size_t(5) * 20 + 10], 0u);
    // At most `height` dots; shorter than one pixel draws nothing.
    std::fill(pic.begin(), pic.end(), 0u);
    // The segment is 20 px long but the height is 10, so the dots stop after column 9.
    ASSERT_EQ(MP_UI_DrawHistogramSegment(pic.data(), 20, 20, 10, 0, 1, 20, 1, 0, 0, 255), 0);
    EXPECT_EQ(pic[size_t(1) * 20 + 9], 0xFF0000FFu);
    EXPECT_EQ(pic[size_t(1) * 20 + 10], 0u);
    std::fill(pic.begin(), pic.end(), 0u);
    // The length is the root of 0.5² + 0.2², about 0.54 px, which is below one.
    ASSERT_EQ(MP_UI_DrawHistogramSegment(pic.data(), 20, 20, 10, 3, 3, 3.5f, 3.2f, 0, 0, 255), 0);
    for (uint32_t p : pic) ASSERT_EQ(p, 0u);
}
