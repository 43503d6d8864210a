// Preview renderers, magnifier, brush stamp, split tiles, conversions and
// the caption text shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/optables.h"
#include "core/preview_render.h"
#include "core/split_preview.h"

using kftest::Rgb16Image;

namespace {
class PreviewRenderTest : public CoreTest {};

uint32_t renderOne(uint16_t r, uint16_t g, uint16_t b, int gamma = 0) {
    Rgb16Image src(1, 1);
    src.at(0, 0, 0) = r;
    src.at(0, 0, 1) = g;
    src.at(0, 0, 2) = b;
    uint32_t view = 0;
    MP_UI_RenderPreview(1, 1, 1, 1.0f, 0, 0, 1, 1, src.data(), &view, gamma);
    return view;
}
}  // namespace

TEST_F(PreviewRenderTest, ShowLimitsColours) {
    MP_UI_SetShowLimits(1);
    struct Case {
        uint16_t v;
        uint32_t expect;
    } cases[] = {
        {57344, 0xFFFFFF00u},  // yellow at the threshold
        {65535, 0xFFFF0000u},  // pure red at the top
        {8191, 0xFFFF00FFu},   // violet just below the shadow limit
        {0, 0xFF0000FFu},      // pure blue
        {32768, 0xFF808080u},  // mid grey
    };
    for (const Case& c : cases) EXPECT_EQ(renderOne(c.v, c.v, c.v, 1), c.expect) << c.v;
}

TEST_F(PreviewRenderTest, PlainAndGammaForms) {
    EXPECT_EQ(renderOne(0x1234, 0xABCD, 0xFFFF), 0xFF12ABFFu);
    MP_UI_SetGamma(0.5f);
    const uint32_t g = renderOne(16384, 0, 65535, 1);
    const int t = int(std::pow(16384.0f / 65535.0f, 0.5f) * 65535.0f) >> 8;
    EXPECT_EQ(g, 0xFF000000u | uint32_t(t) << 16 | 0xFFu);
    EXPECT_EQ(MP_GammaTable[16384] >> 8, t);
}

TEST_F(PreviewRenderTest, GammaViewOfEveryLevelFollowsTheTableAtEveryGamma) {
    // A 256 x 256 view (rendered in row bands) of every 16-bit level, the
    // channels at different levels, at both ends of the gamma setting and
    // back to a gamma rendered before.
    Rgb16Image src(256, 256);
    for (int v = 0; v < 65536; ++v) {
        uint16_t* p = src.data() + size_t(v) * 3;
        p[0] = uint16_t(v);
        p[1] = uint16_t(65535 - v);
        p[2] = uint16_t(v * 257);
    }
    std::vector<uint32_t> view(size_t(256) * 256);
    for (float gamma : {0.5f, 0.01f, 9.99f, 1.0f, 0.5f}) {
        MP_UI_SetGamma(gamma);
        MP_UI_RenderPreview(256, 256, 256, 256.0f, 0, 0, 256, 256, src.data(), view.data(), 1);
        int wrong = 0;
        for (int v = 0; v < 65536; ++v) {
            const uint16_t* p = src.data() + size_t(v) * 3;
            const uint32_t expected = 0xFF000000u | uint32_t(MP_GammaTable[p[0]] >> 8) << 16 |
                                      uint32_t(MP_GammaTable[p[1]] >> 8) << 8 | uint32_t(MP_GammaTable[p[2]] >> 8);
            const int reference = int(std::pow(float(p[0]) / 65535.0f, gamma) * 65535.0f);
            if (view[size_t(v)] != expected || MP_GammaTable[p[0]] != reference) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "gamma " << gamma;
    }
}

TEST_F(PreviewRenderTest, NearestSamplingOfTheRectangleAndGuards) {
    Rgb16Image src(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) src.at(x, y, 0) = uint16_t((x * 16 + y) << 8);
    // A 4 x 2 view of the whole 8 x 4 image with stride 6: every 2nd pixel.
    std::vector<uint32_t> view(size_t(6) * 2, 0x12345678u);
    MP_UI_RenderPreview(4, 2, 6, 8, 0, 0, 8, 4, src.data(), view.data(), 0);
    EXPECT_EQ(view[3] >> 16 & 0xFF, 3u * 32u);
    EXPECT_EQ(view[6 + 1] >> 16 & 0xFF, 1u * 32u + 2u);
    EXPECT_EQ(view[4], 0x12345678u);  // beyond the width: untouched

    std::vector<uint32_t> untouched(4, 7);
    MP_UI_RenderPreview(0, 2, 2, 8, 0, 0, 8, 4, src.data(), untouched.data(), 0);
    MP_UI_RenderPreview(2, -1, 2, 8, 0, 0, 8, 4, src.data(), untouched.data(), 0);
    MP_UI_RenderPreview(2, 2, 2, 8, 0, 0, 8, 4, nullptr, untouched.data(), 0);
    MP_UI_RenderBenchmarkView(2, 2, 2, 8, 4, 0, 0, 8, 4, nullptr, untouched.data());
    for (uint32_t v : untouched) EXPECT_EQ(v, 7u);

    MP_BenchmarkViewData rec{src.data()};
    std::vector<uint32_t> bench(4);
    MP_UI_RenderBenchmarkView(2, 2, 2, 8, 4, 0, 0, 8, 4, &rec, bench.data());
    EXPECT_EQ(bench[1] >> 16 & 0xFF, 4u * 16u);
}

TEST_F(PreviewRenderTest, WeightMapViewAddsTheCorrection) {
    MP_MT_CalcSignedPowerTable(1.0f);  // entry 32768 -> 0, 49152 -> 32767
    const uint16_t weight[4] = {0x4000, 0xFFFF, 0x1000, 0};
    const int16_t corr[4] = {0, 0, 16384, -32768};
    std::vector<uint32_t> view(4);
    MP_UI_RenderWeightMapView(4, 1, 4, 4, 1, 0, 0, 4, 1, weight, corr, view.data());
    EXPECT_EQ(view[0], 0xFF404040u);
    EXPECT_EQ(view[1], 0xFFFFFFFFu);  // clamped at 255
    EXPECT_EQ(view[2], 0xFFFFFFFFu);  // (0x1000 + 2 * 32767) >> 8 clamps
    EXPECT_EQ(view[3], 0xFF000000u);  // negative clamps to 0
}

TEST_F(PreviewRenderTest, MagnifierCells) {
    const int pw = 9, ph = 9, W = 100, H = 100;
    std::vector<uint32_t> patch(size_t(pw) * ph);
    for (int i = 0; i < pw * ph; ++i) patch[size_t(i)] = 0xFF000000u | uint32_t(i);
    std::vector<uint32_t> view(size_t(W) * H, 0x11111111u);
    MP_UI_RenderMagnifier(W, H, pw, ph, patch.data(), view.data());
    auto v = [&](int x, int y) { return view[size_t(y) * W + size_t(x)]; };
    // 11 x 11 cells: patch pixel (1, 2) fills view 12..20 x 23..31 inside.
    EXPECT_EQ(v(12, 23), patch[2 * 9 + 1]);
    EXPECT_EQ(v(20, 31), patch[2 * 9 + 1]);
    EXPECT_EQ(v(11, 23), 0xFF2E2E2Eu);  // cell border
    EXPECT_EQ(v(21, 23), 0xFF2E2E2Eu);
    // The centre cell (4, 4) at 44..54 has a white border.
    EXPECT_EQ(v(44, 50), 0xFFFFFFFFu);
    EXPECT_EQ(v(50, 54), 0xFFFFFFFFu);
    EXPECT_EQ(v(50, 50), patch[4 * 9 + 4]);
    // The view's outer edge is white.
    EXPECT_EQ(v(0, 50), 0xFFFFFFFFu);
    EXPECT_EQ(v(50, 0), 0xFFFFFFFFu);
    // Column and row 99 lie beyond the 9 cells and keep their contents.
    EXPECT_EQ(v(99, 50), 0x11111111u);
    EXPECT_EQ(v(50, 99), 0x11111111u);
}

TEST_F(PreviewRenderTest, BrushStampIsCachedByItsKey) {
    const int before = MP_UI_GetBrushStampBuildCount();
    MP_UI_RenderBrushStamp(129, 129, 255, 128, 0, 4.0f);
    const uint32_t* first = MP_UI_GetBrushStamp();
    ASSERT_NE(first, nullptr);
    MP_UI_RenderBrushStamp(129, 129, 255, 128, 0, 4.0f);
    EXPECT_EQ(MP_UI_GetBrushStampBuildCount(), before + 1);
    EXPECT_EQ(MP_UI_GetBrushStamp(), first);

    // Centre: a = 255 >> 3 = 31, alpha = trunc(31 * 4) = 124; corners stay 0.
    EXPECT_EQ(first[size_t(64) * 129 + 64], 124u << 24 | 0xFF8000u);
    EXPECT_EQ(first[0], 0u);
    // Symmetric: the pixel left of the centre equals the one right of it.
    EXPECT_EQ(first[size_t(64) * 129 + 10], first[size_t(64) * 129 + 118]);
    EXPECT_EQ(first[size_t(64) * 129 + 0], 0u);  // on the radius: outside

    MP_UI_RenderBrushStamp(129, 129, 255, 128, 0, 5.0f);  // strength changed
    EXPECT_EQ(MP_UI_GetBrushStampBuildCount(), before + 2);
    EXPECT_EQ(MP_UI_GetBrushStamp()[size_t(64) * 129 + 64] >> 24, 155u);
    MP_UI_RenderBrushStamp(129, 129, 255, 128, 0, 100.0f);
    EXPECT_EQ(MP_UI_GetBrushStamp()[size_t(64) * 129 + 64] >> 24, 255u);  // capped
}

TEST_F(PreviewRenderTest, EmptyTileCentreColumn) {
    MP_UI_SetBackgroundColor(0x2E2E2E);
    MP_UI_SetMarkerColor(0x8F8F8F);
    std::vector<uint32_t> tile(size_t(230) * 172, 0);
    EXPECT_EQ(MP_UI_RenderEmptySplitPreview(tile.data(), 230, 172, 230), 0);
    EXPECT_EQ(tile[115], 0xFF828282u);
    EXPECT_EQ(tile[size_t(171) * 230 + 115], 0xFF828282u);
    EXPECT_EQ(tile[size_t(50) * 230 + 3], 0xFF2E2E2Eu);
    EXPECT_EQ(MP_UI_RenderEmptySplitPreview(nullptr, 230, 172, 230), MP_ZEROPOINTER);
}

TEST_F(PreviewRenderTest, SplitTileModesFrameAndHighlight) {
    MP_UI_SetMarkerColor(0x8F8F8F);
    const int W = 20, H = 10;
    // Image smaller than the tile: outside positions are black.
    Rgb16Image before(12, 8, 0x4000), after(12, 8, 0xC000);
    std::vector<uint32_t> tile(size_t(W) * H, 0);
    EXPECT_EQ(MP_UI_RenderSplitPreview(tile.data(), W, H, W, 0.5f, 0.5f, 12, 8, before.data(), after.data(), 0, 0), 0);
    auto t = [&](int x, int y) { return tile[size_t(y) * W + size_t(x)]; };
    // First row and column become -2 and -8: image column j - 8, row i - 2.
    EXPECT_EQ(t(3, 3), 0xFF000000u);   // left of the image
    EXPECT_EQ(t(15, 1), 0xFF000000u);  // above the image
    EXPECT_EQ(t(8, 3), 0xFF404040u);   // before image, left half
    EXPECT_EQ(t(11, 3), 0xFFC0C0C0u);  // after image, right half
    EXPECT_EQ(t(19, 3), 0xFF606060u);  // frame column halves the picture
    EXPECT_EQ(t(8, 9), 0xFF202020u);   // frame row likewise
    EXPECT_EQ(t(10, 3), 0xFF000000u | (((0xC0C0C0u >> 1) & 0x7F7F7Fu) + 0x6B6B6Bu));

    // Side by side: both halves show the same image columns.
    Rgb16Image ramp(40, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) ramp.at(x, y, 0) = uint16_t(x << 8);
    EXPECT_EQ(MP_UI_RenderSplitPreview(tile.data(), W, H, W, 0.5f, 0.5f, 40, 10, ramp.data(), ramp.data(), 1, 0), 0);
    EXPECT_EQ(t(3, 4), t(13, 4));
    EXPECT_EQ((t(3, 4) >> 16) & 0xFF, uint32_t(int(40 * 0.5f - 20 * 0.25f) + 3));

    // Highlight: dashed frame in the strong marker colour.
    EXPECT_EQ(MP_UI_RenderSplitPreview(tile.data(), W, H, W, 0.5f, 0.5f, 40, 10, ramp.data(), ramp.data(), 0, 1), 0);
    EXPECT_EQ(t(0, 0), 0xFFFFFFFFu);
    EXPECT_NE(t(4, 0), 0xFFFFFFFFu);  // (0 + 4) & 4 != 0: gap
    EXPECT_EQ(MP_UI_RenderSplitPreview(nullptr, W, H, W, 0.5f, 0.5f, 40, 10, ramp.data(), ramp.data(), 0, 1),
              MP_ZEROPOINTER);
}

TEST_F(PreviewRenderTest, Conversions) {
    Rgb16Image src(3, 70);
    for (size_t k = 0; k < src.px.size(); ++k) src.px[k] = uint16_t(k * 977);
    std::vector<uint32_t> argb(size_t(3) * 70, 0);
    std::vector<uint8_t> rgb8(size_t(3) * 70 * 3, 0);
    MP_UI_RGB16ToARGB32(3, 70, src.data(), argb.data());
    MP_UI_RGB16ToRGB8(3, 70, src.data(), rgb8.data());
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint16_t* p = src.data() + i * 3;
        ASSERT_EQ(argb[i], 0xFF000000u + (uint32_t(p[0] >> 8) << 16) + (p[1] & 0xFF00u) + (p[2] >> 8u));
        ASSERT_EQ(rgb8[i * 3 + 1], p[1] >> 8);
    }
    std::vector<uint32_t> same(4, 9);
    MP_UI_RGB16ToARGB32(0, 2, src.data(), same.data());
    MP_UI_RGB16ToARGB32(2, 2, nullptr, same.data());
    for (uint32_t v : same) EXPECT_EQ(v, 9u);
}

TEST_F(PreviewRenderTest, TextShadowDarkensAroundTextOnly) {
    const int w = 40, h = 30;
    Rgb16Image image(w, h, 40000);
    Rgb16Image mask(w, h, 0);
    mask.at(20, 15, 0) = 65535;  // one text pixel
    image.at(20, 15, 1) = 123;
    MP_MT_PaintTextShadow(image.data(), mask.data(), w, w, h, 20, 21, 15, 16, 0, w, 0, h);
    EXPECT_EQ(image.at(20, 15, 1), 123);  // the text pixel itself is unchanged
    const int f = int(120.0f / 121.0f * 256.0f);
    ASSERT_EQ(f, 253);
    EXPECT_EQ(image.at(15, 15, 0), (40000 * f) >> 8);
    EXPECT_EQ(image.at(25, 12, 2), (40000 * f) >> 8);
    EXPECT_EQ(image.at(14, 15, 0), 40000);  // outside the box of the text
    EXPECT_EQ(image.at(20, 21, 0), 40000);  // outside the region
}

TEST_F(PreviewRenderTest, TwoTextureSamplerWraps) {
    // 2 x 1 textures: first texture red 0 then 255; second texture 10 / 20.
    const uint8_t first[6] = {0, 100, 200, 255, 100, 200};
    const uint8_t second[6] = {10, 0, 30, 20, 0, 40};
    float rgb[3] = {0, 0, 0};
    float other[3] = {-1, -1, -1};
    MP_GetPixel8BilinearWrapped256(0.5f, 0.0f, 2, 1, first, second, rgb, other);
    EXPECT_NEAR(rgb[0], float((255 * 256 * 8192) >> 14) / 65535.0f, 1e-6f);
    EXPECT_NEAR(rgb[1], 100.0f * 256.0f / 65535.0f, 1e-6f);
    EXPECT_NEAR(other[0], 15.0f * 256.0f / 65535.0f, 1e-6f);
    EXPECT_EQ(other[1], -1.0f);  // not written
    // Beyond the last column the neighbour is column 0; negative x wraps.
    MP_GetPixel8BilinearWrapped256(-0.5f, 0.0f, 2, 1, first, second, rgb, other);
    EXPECT_NEAR(rgb[0], float((255 * 256 * 8192) >> 14) / 65535.0f, 1e-6f);
}
