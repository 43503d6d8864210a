// Sixteen-colour blocks, halftone dots and bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "paint_support.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class RetroBubble : public CoreTest {};

MP_Params c64Block(float size) {
    MP_Params p = kfstyle::block(KF_ST_C64_LAYER_ROW);
    p.p[0][0] = size;
    return p;
}

MP_Params halftoneBlock(float spacing, float strength, float tone) {
    MP_Params p = kfstyle::block(KF_ST_HALFTONE_LAYER_ROW);
    p.p[0][0] = spacing;
    p.p[1][0] = strength;
    p.p[2][0] = tone;
    return p;
}

TEST_F(RetroBubble, C64PaintsBlocksWithTheNearestPaletteColour) {
    struct Case {
        const char* name;
        int w, h;
        uint16_t v;
        float size;
        uint16_t expected;
    };
    const Case cases[] = {
        {"mid-grey", 33, 17, 32768, 0.3f, 27648},
        {"white", 33, 17, 65535, 0.0f, 65280},
        // Block height 2, width 4 cut to the 3 columns there are: the mean
        // of white over 3 x 2 pixels is white, not three quarters of it.
        {"3 wide", 3, 2, 65535, 0.12f, 65280},
        {"black", 5, 5, 0, 1.0f, 0},
    };
    for (const Case& c : cases) {
        const Rgb16Image src = kftest::uniformImage(c.w, c.h, c.v, c.v, c.v);
        const Rgb16Image out = kfstyle::run(MP_calcPixelC64, src, c64Block(c.size));
        for (uint16_t v : out.px) ASSERT_EQ(v, c.expected) << c.name;
    }
    // A block is the mean of its pixels: 3 x 2 pixels, half black, half
    // white, average to grey.
    Rgb16Image half(3, 2);
    for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 3; ++c) {
            half.at(x, 0, c) = 65535;
            half.at(x, 1, c) = 0;
        }
    EXPECT_EQ(kfstyle::run(MP_calcPixelC64, half, c64Block(0.12f)).at(2, 1, 0), 27648);
}

TEST_F(RetroBubble, C64OnAPhotoUsesOnlyPaletteColoursAndWorksInPlace) {
    static const int kPalette[16][3] = {
        {0, 0, 0},       {255, 255, 255}, {104, 55, 43},  {112, 164, 178}, {111, 61, 134}, {88, 141, 67},
        {53, 40, 121},   {184, 199, 111}, {111, 79, 37},  {67, 57, 0},     {154, 103, 89}, {68, 68, 68},
        {108, 108, 108}, {154, 210, 132}, {108, 94, 181}, {149, 149, 149},
    };
    Rgb16Image src = kftest::photoCrop();
    if (src.px.empty()) src = kfstyle::colourScene(256, 192);
    const Rgb16Image out = kfstyle::run(MP_calcPixelC64, src, c64Block(0.2f));
    std::vector<int> used(16, 0);
    for (size_t i = 0; i < out.px.size(); i += 3) {
        int found = -1;
        for (int k = 0; k < 16; ++k)
            if (out.px[i] == kPalette[k][0] * 256 && out.px[i + 1] == kPalette[k][1] * 256 &&
                out.px[i + 2] == kPalette[k][2] * 256)
                found = k;
        ASSERT_GE(found, 0) << "pixel " << i / 3;
        used[size_t(found)] = 1;
    }
    EXPECT_GE(std::count(used.begin(), used.end(), 1), 4);
    EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelC64, src, c64Block(0.2f)).px, out.px);
}

TEST_F(RetroBubble, HalftoneDotsFollowTheDarkness) {
    // White: no dot is larger than the threshold, the source comes back.
    const Rgb16Image white = kftest::uniformImage(40, 30, 65535, 65535, 65535);
    EXPECT_EQ(kfstyle::run(MP_calcPixelHalftone, white, halftoneBlock(0.2f, 1.0f, 0.0f)).px, white.px);
    // Mid-grey, exponent 1, full strength: the dot centres become 0 (grid
    // step 11: centres at (0, 0), (22, 0), (11, 22), (33, 22) ...), pixels
    // between the dots keep the grey.
    const Rgb16Image grey = kftest::uniformImage(60, 50, 32768, 32768, 32768);
    const Rgb16Image out = kfstyle::run(MP_calcPixelHalftone, grey, halftoneBlock(0.2f, 1.0f, 0.0f));
    for (auto [x, y] : {std::pair{0, 0}, {22, 0}, {44, 0}, {11, 22}, {33, 22}, {0, 44}, {22, 44}})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out.at(x, y, c), 0) << x << "," << y;
    EXPECT_EQ(out.at(11, 0, 0), 32768);
    // Half strength keeps half the grey at the centres.
    const Rgb16Image half = kfstyle::run(MP_calcPixelHalftone, grey, halftoneBlock(0.2f, 0.5f, 0.0f));
    EXPECT_EQ(half.at(22, 0, 1), 16384);
}

TEST_F(RetroBubble, HalftoneInPlaceReadsItsOwnDots) {
    // In place the later dots and area greys see the darkened pixels, so
    // the picture differs from the run into another buffer.
    const Rgb16Image grey = kftest::uniformImage(60, 50, 20000, 20000, 20000);
    const MP_Params p = halftoneBlock(0.2f, 0.8f, 0.0f);
    EXPECT_NE(kfstyle::runInPlace(MP_calcPixelHalftone, grey, p).px, kfstyle::run(MP_calcPixelHalftone, grey, p).px);
}

TEST_F(RetroBubble, HalftoneWithoutItsScratchBlockReportsMissingMemory) {
    // Composed (opacity 50 %) the dots go to the scratch block; a size for
    // which it cannot be had gives -1 and leaves the destination alone.
    const unsigned huge = 1u << 20;
    Rgb16Image src(4, 4, 1000), dst(4, 4, 4321);
    MP_Params p = halftoneBlock(0.2f, 1.0f, 0.0f);
    p.p[KF_ST_HALFTONE_LAYER_ROW][1] = 50.0f;
    EXPECT_EQ(MP_calcPixelHalftone(huge, huge, src.data(), dst.data(), 6, 6, &p), MP_OUTOFMEMORY);
    for (uint16_t v : dst.px) ASSERT_EQ(v, 4321);
    // Composed on a real size it works and mixes dots with the source.
    const Rgb16Image grey = kftest::uniformImage(60, 50, 32768, 32768, 32768);
    const Rgb16Image out = kfstyle::run(MP_calcPixelHalftone, grey, p);
    EXPECT_NEAR(out.at(22, 0, 0), 16384, 2);
}

TEST_F(RetroBubble, BubbleCellsAndTheirBackground) {
    MP_Params p = kfstyle::block(KF_ST_BUBBLE_LAYER_ROW);
    p.p[2][0] = p.p[2][1] = 0.5f;  // light from the front
    EXPECT_EQ(kf::style::bubbleCellSide(&p, 400, 300), 3);
    p.p[0][0] = 1.0f;
    EXPECT_EQ(kf::style::bubbleCellSide(&p, 400, 300), 18);  // 300 x 0.05 + 3
    p.p[0][0] = 0.0f;
    // White 3 x 3 cells: bubbles centred at 1, 4, 7; their tops shine.
    const Rgb16Image white = kftest::uniformImage(9, 9, 65535, 65535, 65535);
    const Rgb16Image lit = kfstyle::run(MP_calcPixelBubble, white, p);
    for (int c : {1, 4, 7}) EXPECT_EQ(lit.at(c, c, 1), 65535);
    // Dark cells give bubbles of one pixel; at 50 % opacity the pixels
    // between them are half the source.
    const Rgb16Image dark = kftest::uniformImage(12, 12, 6554, 6554, 6554);
    Rgb16Image plain = kfstyle::run(MP_calcPixelBubble, dark, p);
    EXPECT_EQ(plain.at(0, 0, 0), 0);
    p.p[KF_ST_BUBBLE_LAYER_ROW][1] = 50.0f;
    const Rgb16Image halfOut = kfstyle::run(MP_calcPixelBubble, dark, p);
    EXPECT_NEAR(halfOut.at(0, 0, 0), 3277, 1);
    EXPECT_NEAR(halfOut.at(2, 0, 2), 3277, 1);
    EXPECT_NE(halfOut.at(1, 1, 0), halfOut.at(0, 0, 0));  // a bubble
}

}  // namespace
