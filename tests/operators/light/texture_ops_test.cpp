// The texture structure and overlay operators on small synthetic textures:
// what each leaves unchanged, what each does to the image, and the slot
// rules (own range only, the expected depth, an empty slot).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "../painterly/painterly_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/samplers.h"
#include "operators/light/light_entries.h"
#include "operators/common/texture_content.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_shared.h"
#include "operators/light/texture_frame.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::plainLayer;
using kftest::painterly::runWith;

namespace {

using TexelFn = std::function<void(int x, int y, int* rgb)>;

// Puts a synthetic texture into a slot (the slot owns the block).
void texSetSlot(int slot, int w, int h, int bytesPerTexel, const TexelFn& fn) {
    MP_UI_FreeTextureSlot(slot);
    const size_t n = size_t(w) * size_t(h) * 3;
    auto* block = static_cast<unsigned char*>(std::malloc(n * size_t(bytesPerTexel / 3)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int rgb[3];
            fn(x, y, rgb);
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) {
                if (bytesPerTexel == 3)
                    block[i + size_t(c)] = static_cast<unsigned char>(rgb[c]);
                else
                    reinterpret_cast<uint16_t*>(block)[i + size_t(c)] = static_cast<uint16_t>(rgb[c]);
            }
        }
    MP_UI_SetTextureSlot(slot, w, h, block, bytesPerTexel);
}

// A texture with structure in every channel (8-bit or 16-bit values).
TexelFn texBusy(int scale) {
    return [scale](int x, int y, int* rgb) {
        rgb[0] = ((x * 37 + y * 11) % 256) * scale;
        rgb[1] = ((x * 13 + y * 29 + 40) % 256) * scale;
        rgb[2] = ((x * 7 + y * 41 + 90) % 256) * scale;
    };
}
TexelFn texUniform(int v) {
    return [v](int, int, int* rgb) { rgb[0] = rgb[1] = rgb[2] = v; };
}

struct OpCase {
    const char* name;
    MP_OperatorEntry entry;
    int first;
    int count;
    int bytesPerTexel;
    int layerRow;
    std::function<void(MP_Params&)> neutral;  // sets the block to its no-effect values
};

void zeroCurve(MP_Params& p) {
    for (int k = 0; k < 6; ++k) {
        p.p[3][2 * k] = 0.2f * float(k);
        p.p[3][2 * k + 1] = 0.0f;
    }
}

const OpCase kTextureCases[] = {
    {"Cloth", MP_calcPixelStructureCloth, 4, 7, 3, 4, [](MP_Params& p) { p.p[2][0] = 0; p.p[3][0] = 0; }},
    {"Linen", MP_calcPixelStructureLinen, 46, 7, 3, 4, [](MP_Params& p) { p.p[2][0] = 0; p.p[3][0] = 0; }},
    {"Crack", MP_calcPixelStructureCrack, 11, 7, 3, 4, [](MP_Params& p) { p.p[2][0] = 0; p.p[3][0] = 0; }},
    {"Stone", MP_calcPixelStructureStone, 200, 28, 3, 6, [](MP_Params& p) { p.p[2][0] = 0; p.p[3][0] = 0; }},
    {"Paper", MP_calcPixelStructurePaper, 18, 7, 3, 4, [](MP_Params& p) { p.p[2][0] = 0; }},
    {"Metal", MP_calcPixelStructureMetal, 25, 7, 3, 5, [](MP_Params& p) { p.p[2][0] = 0; }},
    {"Wave", MP_calcPixelStructureWave, 400, 4, 3, 4, [](MP_Params& p) { p.p[1][0] = 0; }},
    {"GlasStruct", MP_calcPixelGlasStruct, 2, 1, 6, 3, [](MP_Params& p) { p.p[1][0] = 0; }},
    {"Cubify", MP_calcPixelCubify, 3, 1, 6, 4, zeroCurve},
    {"Filmframe", MP_calcPixelStructureFilmframe, 300, 30, 3, 2, [](MP_Params& p) { p.p[1][0] = 0; }},
    {"Vignette", MP_calcPixelStructureVignette, 240, 21, 3, 4, [](MP_Params& p) { p.p[1][0] = 0.5f; }},
    {"Flags", MP_calcPixelFlags, 360, 32, 3, 2, [](MP_Params& p) { p.p[1][0] = 0; }},
    {"Motiv", MP_calcPixelMotiv, 420, 10, 3, 2, [](MP_Params& p) { p.p[1][0] = 0; }},
    {"HWMotiv", MP_calcPixelHWMotiv, 480, 18, 3, 2, [](MP_Params& p) { p.p[1][0] = 0; }},
};

// A block with mid-range values everywhere and a plain layer row.
MP_Params typical(const OpCase& c) {
    MP_Params p = baseParams();
    for (int r = 0; r < 8; ++r) p.p[r][0] = p.p[r][1] = 0.6f;
    if (c.entry == MP_calcPixelCubify)
        for (int k = 0; k < 6; ++k) {
            p.p[3][2 * k] = 0.2f * float(k);
            p.p[3][2 * k + 1] = 0.2f * float(k);
        }
    plainLayer(p, c.layerRow);
    for (float& v : p.p[c.layerRow + 1]) v = 0.0f;  // no geometry shapes
    return p;
}

class TextureOpsTest : public CoreTest {
protected:
    void TearDown() override {
        MP_UI_FreeAllTextureSlots();
        CoreTest::TearDown();
    }
    // Fills every slot of the operator's range with a busy texture (the
    // cube texture: stamps in every band).
    static void fillRange(const OpCase& c, int w = 24, int h = 18) {
        for (int s = c.first; s < c.first + c.count; ++s) {
            if (c.entry == MP_calcPixelCubify)
                texSetSlot(s, 64, 512, 6, [](int x, int y, int* rgb) {
                    const bool stamp = (x % 9) < 6 && ((y % 64) % 9) < 6;
                    rgb[0] = stamp ? 30000 + (y / 64) * 1000 : 0;
                    rgb[1] = rgb[2] = stamp ? 43690 : 0;
                });
            else
                texSetSlot(s, w, h, c.bytesPerTexel, texBusy(c.bytesPerTexel == 6 ? 256 : 1));
        }
    }
};

// With its no-effect values every operator gives the image back, for 1
// and 8 jobs, in place and into another buffer.
TEST_F(TextureOpsTest, NeutralValuesLeaveTheImageUnchanged) {
    const Rgb16Image in = kftest::noisyGradient(70, 45, 0.05f, 3);
    for (const OpCase& c : kTextureCases) {
        SCOPED_TRACE(c.name);
        fillRange(c);
        MP_Params p = typical(c);
        c.neutral(p);
        for (const int jobs : {1, 8})
            for (const bool inPlace : {true, false}) {
                int rc = 7;
                const Rgb16Image out = runWith(c.entry, in, p, jobs, inPlace, &rc);
                EXPECT_EQ(rc, 0);
                EXPECT_EQ(maxDiff(out, in), 0) << jobs << " jobs, in place " << inPlace;
            }
        // The typical values change it, the same on every run.
        const MP_Params t = typical(c);
        const Rgb16Image a = runWith(c.entry, in, t, 1, true);
        EXPECT_GT(maxDiff(a, in), 100);
        EXPECT_EQ(maxDiff(a, runWith(c.entry, in, t, 8, false)), 0);
    }
}

// An empty slot, or a slot of another depth than the family's: -1 before
// any pass, the destination untouched.
TEST_F(TextureOpsTest, EmptyOrWrongDepthSlotGivesMinusOneAndLeavesDst) {
    const Rgb16Image in = kftest::noisyGradient(30, 20, 0.05f, 4);
    for (const OpCase& c : kTextureCases) {
        SCOPED_TRACE(c.name);
        for (const bool wrongDepth : {false, true}) {
            MP_UI_FreeAllTextureSlots();
            if (wrongDepth)
                for (int s = c.first; s < c.first + c.count; ++s)
                    texSetSlot(s, 16, 16, c.bytesPerTexel == 3 ? 6 : 3, texBusy(1));
            Rgb16Image src = in;
            Rgb16Image dst(in.width, in.height, 777);
            MP_Params p = typical(c);
            EXPECT_EQ(c.entry(unsigned(in.width), unsigned(in.height), src.data(), dst.data(), 6, 6, &p), -1);
            for (uint16_t v : dst.px) ASSERT_EQ(v, 777);
            EXPECT_EQ(maxDiff(src, in), 0);
        }
    }
}

// The slider picks a slot of the operator's own family only: a value
// beyond 1 takes the last slot (the literal rule would reach a crack
// texture from Cloth at 2), NaN and negative values the first.
TEST_F(TextureOpsTest, SlotChoiceStaysInsideTheFamily) {
    struct {
        float choice;
        int first, count, slot;
    } const cases[] = {{0.0f, 4, 7, 4}, {1.0f, 4, 7, 10}, {2.0f, 4, 7, 10}, {-3.0f, 4, 7, 4},
                       {NAN, 4, 7, 4},  {0.5f, 4, 7, 7},  {1.0f, 360, 32, 391}, {1e30f, 200, 28, 227},
                       {1.0f, 480, 18, 497}, {0.99f, 480, 18, 496}};
    for (const auto& t : cases) EXPECT_EQ(kf::light::textureSlotIndex(t.choice, t.first, t.count), t.slot);

    // Cloth at 2 reads slot 10, never the crack texture of slot 16.
    const Rgb16Image in = kftest::noisyGradient(40, 30, 0.05f, 6);
    texSetSlot(10, 16, 16, 3, texBusy(1));
    texSetSlot(16, 16, 16, 3, texUniform(0));
    MP_Params p = typical(kTextureCases[0]);
    p.p[0][0] = 1.0f;
    const Rgb16Image last = runWith(MP_calcPixelStructureCloth, in, p, 4, false);
    p.p[0][0] = 2.0f;
    int rc = 7;
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelStructureCloth, in, p, 4, false, &rc), last), 0);
    EXPECT_EQ(rc, 0);
}

// Cloth: a relief of 128 shifts nothing; 255 reads the source at
// (x - 0.992c, y + 0.992c).
TEST_F(TextureOpsTest, ClothShiftFollowsTheRelief) {
    const Rgb16Image in = kftest::noisyGradient(60, 40, 0.08f, 7);
    MP_Params p = typical(kTextureCases[0]);
    p.p[0][0] = 0.0f;
    p.p[2][0] = 0.0f;   // no shading
    p.p[3][0] = 0.25f;  // c = 5 pixels
    // 128 reads 32768 / 65535: a shift of 0.00008 pixels, a weight of 2 in
    // 16384 on the neighbours of a noisy image.
    texSetSlot(4, 8, 8, 3, texUniform(128));
    EXPECT_LE(maxDiff(runWith(MP_calcPixelStructureCloth, in, p, 4, false), in), 8);

    texSetSlot(4, 8, 8, 3, texUniform(255));
    const Rgb16Image out = runWith(MP_calcPixelStructureCloth, in, p, 4, true);
    const float d = (2.0f * (65280.0f / 65535.0f) - 1.0f) * 5.0f;
    EXPECT_NEAR(d, 0.992f * 5.0f, 0.01f);
    for (int y = 0; y < in.height; y += 3)
        for (int x = 0; x < in.width; x += 3) {
            float P[3];
            MP_GetPixel16Bilinear(float(x) - d, float(y) + d, in.width, in.height, in.data(), P);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(out.at(x, y, c), P[c] * 65535.0f, 1.0f) << x << "," << y;
        }
}

// One texture spans the shorter side / f pixels in both directions, so the
// tiles stay square on a 3:2 image.
TEST_F(TextureOpsTest, ClothTilesStaySquareOnAWideImage) {
    const Rgb16Image in = kftest::uniformImage(3000, 2000, 30000, 30000, 30000);
    // One bright texel in a dark texture marks each tile.
    texSetSlot(4, 16, 16, 3, [](int x, int y, int* rgb) { rgb[0] = rgb[1] = rgb[2] = (x == 3 && y == 5) ? 255 : 60; });
    MP_Params p = typical(kTextureCases[0]);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.2f;  // f = 2: a tile of 1000 x 1000 pixels
    p.p[2][0] = 1.0f;
    p.p[3][0] = 0.0f;
    const Rgb16Image out = runWith(MP_calcPixelStructureCloth, in, p, 8, true);
    int brightest = 0, bx = 0, by = 0;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            if (out.at(x, y, 1) > brightest) {
                brightest = out.at(x, y, 1);
                bx = x;
                by = y;
            }
    ASSERT_GT(brightest, 30000);
    for (const auto& step : {std::pair{1000, 0}, std::pair{2000, 0}, std::pair{0, 1000}, std::pair{1000, 1000}})
        EXPECT_NEAR(out.at(bx + step.first, by + step.second, 1), brightest, 3) << step.first << "," << step.second;
    EXPECT_LT(out.at(bx + 500, by, 1), brightest);
    EXPECT_LT(out.at(bx, by + 500, 1), brightest);
}

// Puzzle with exponent 0: F = 1.2 everywhere, clipped at white.
TEST_F(TextureOpsTest, PuzzleWithoutExponentBrightensByAFifth) {
    Rgb16Image in = kftest::noisyGradient(50, 30, 0.05f, 8);
    in.at(3, 3, 0) = 65000;
    texSetSlot(33, 32, 24, 3, texBusy(1));
    MP_Params p = typical(kTextureCases[0]);
    p.p[0][0] = 0.0f;
    p.p[2][0] = 0.0f;
    plainLayer(p, 4);
    p.p[5][0] = 0.0f;
    for (const bool wildLight : {false, true}) {
        // Light values far beyond 0..1 keep the cosine's table index in range.
        p.p[3][0] = wildLight ? 40.0f : 0.5f;
        p.p[3][1] = wildLight ? -25.0f : 0.5f;
        int rc = 7;
        const Rgb16Image out = runWith(MP_calcPixelStructurePuzzle, in, p, 8, false, &rc);
        EXPECT_EQ(rc, 0);
        if (wildLight) continue;
        for (size_t i = 0; i < in.px.size(); ++i)
            ASSERT_EQ(out.px[i], uint16_t(std::min(float(in.px[i]) * 1.2f, 65535.0f)));
        EXPECT_EQ(out.at(3, 3, 0), 65535);
    }
}

// Cubify: a curve of 1 shows only the cube layer (black between stamps);
// the size slider at 1 or far beyond picks band 8.
TEST_F(TextureOpsTest, CubifyCurveAndSizeBand) {
    const Rgb16Image in = kftest::uniformImage(80, 60, 20000, 30000, 40000);
    // Only band 8 holds a stamp, of one texel per box corner region.
    texSetSlot(3, 64, 512, 6, [](int x, int y, int* rgb) {
        const bool stamp = y >= 7 * 64 && y < 7 * 64 + 4 && x < 4;
        rgb[0] = rgb[1] = rgb[2] = stamp ? 43690 : 0;
    });
    MP_Params p = typical(kTextureCases[8]);
    for (int k = 0; k < 6; ++k) p.p[3][2 * k + 1] = 1.0f;  // curve 1
    p.p[1][0] = 0.0f;                                      // flat mean colours
    p.p[2][0] = 0.0f;
    for (const float size : {1.0f, 3.0f}) {
        p.p[0][0] = size;
        int rc = 7;
        const Rgb16Image out = runWith(MP_calcPixelCubify, in, p, 4, false, &rc);
        EXPECT_EQ(rc, 0);
        int black = 0, stamped = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                if (out.at(x, y, 0) == 0 && out.at(x, y, 1) == 0 && out.at(x, y, 2) == 0) ++black;
                // A stamp of 43690 keeps the mean colour.
                if (out.at(x, y, 1) > 0) {
                    ++stamped;
                    EXPECT_NEAR(out.at(x, y, 1), 30000, 2);
                }
            }
        EXPECT_GT(black, out.width * out.height / 2) << size;
        EXPECT_GT(stamped, 0) << size;
    }
    // The first band is empty: size 0 stamps nothing, all black.
    p.p[0][0] = 0.0f;
    const Rgb16Image none = runWith(MP_calcPixelCubify, in, p, 4, false);
    for (uint16_t v : none.px) ASSERT_EQ(v, 0);
    EXPECT_EQ(kf::light::cubifySizeIndex(3.0f), 8);
    EXPECT_EQ(kf::light::cubifySizeIndex(-2.0f), 1);
    EXPECT_EQ(kf::light::cubifySizeIndex(NAN), 1);
}

// The texture vignette's image centre reads the centre of the texture
// window, whatever the warp exponent.
TEST_F(TextureOpsTest, VignetteCentreReadsTheWindowCentre) {
    const Rgb16Image in = kftest::uniformImage(64, 48, 40000, 40000, 40000);
    texSetSlot(240, 40, 40, 3, [](int x, int y, int* rgb) { rgb[0] = rgb[2] = 0, rgb[1] = (x * 5 + y * 2) % 256; });
    MP_Params p = typical(kTextureCases[10]);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;  // s = 2
    p.p[3][0] = 0.3f;
    p.p[3][1] = 0.8f;
    const uint8_t* tex = MP_UI_GetTextureSlotData(240);
    const float tx = (0.375f + (1.0f - 0.3f) * 0.25f) * 40.0f, ty = (0.375f + (1.0f - 0.8f) * 0.25f) * 40.0f;
    const int C = MP_GetPixel8BilinearG(tx, ty, 40, 40, tex);
    const float f = 2.0f * float(C) / 65535.0f + 1.0f - 2.0f;
    for (const float gamma : {0.0f, 0.5f, 1.0f, 3.0f}) {
        p.p[2][0] = gamma;
        const Rgb16Image out = runWith(MP_calcPixelStructureVignette, in, p, 4, false);
        EXPECT_NEAR(out.at(32, 24, 1), 40000.0f * f, 1.0f) << gamma;
    }
}

// Motiv covers a square image with the middle three quarters of a 4:3
// motif; a 4:3 image sees all of it.
TEST_F(TextureOpsTest, MotivFitsWithoutDistortion) {
    // 80 x 60: the outer eighth on each side black, the rest white.
    texSetSlot(420, 80, 60, 3, [](int x, int, int* rgb) { rgb[0] = rgb[1] = rgb[2] = (x < 10 || x >= 70) ? 0 : 255; });
    MP_Params p = typical(kTextureCases[12]);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    const Rgb16Image square = kftest::uniformImage(60, 60, 50000, 50000, 50000);
    const Rgb16Image out = runWith(MP_calcPixelMotiv, square, p, 4, false);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 54; ++x) ASSERT_GT(out.at(x, y, 0), 49000) << x << "," << y;
    const Rgb16Image wide = kftest::uniformImage(80, 60, 50000, 50000, 50000);
    const Rgb16Image all = runWith(MP_calcPixelMotiv, wide, p, 4, false);
    EXPECT_LT(all.at(2, 30, 0), 1000);
    EXPECT_LT(all.at(76, 30, 0), 1000);
    EXPECT_GT(all.at(40, 30, 0), 49000);
}

// Flags mixes the stretched picture in: at full strength the flag itself.
TEST_F(TextureOpsTest, FlagAtFullStrengthIsThePicture) {
    texSetSlot(391, 32, 24, 3, [](int x, int y, int* rgb) {
        rgb[0] = y < 12 ? 200 : 40;
        rgb[1] = x < 16 ? 100 : 180;
        rgb[2] = 90;
    });
    MP_Params p = typical(kTextureCases[11]);
    p.p[0][0] = 1.0f;  // the last flag
    p.p[1][0] = 1.0f;
    const Rgb16Image in = kftest::noisyGradient(64, 48, 0.05f, 9);
    const Rgb16Image out = runWith(MP_calcPixelFlags, in, p, 4, false);
    EXPECT_NEAR(out.at(10, 10, 0), 200 * 256, 2);
    EXPECT_NEAR(out.at(10, 40, 0), 40 * 256, 2);
    EXPECT_NEAR(out.at(50, 40, 1), 180 * 256, 2);
    EXPECT_NEAR(out.at(50, 40, 2), 90 * 256, 2);
}

// Film frame at full strength: a black texel gives black, white keeps the
// image.
TEST_F(TextureOpsTest, FilmframeDarkensByTheFrame) {
    texSetSlot(300, 20, 20, 3, [](int x, int y, int* rgb) {
        rgb[0] = rgb[1] = rgb[2] = (x < 3 || x >= 17 || y < 3 || y >= 17) ? 0 : 255;
    });
    MP_Params p = typical(kTextureCases[9]);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    const Rgb16Image in = kftest::uniformImage(100, 100, 40000, 30000, 20000);
    const Rgb16Image out = runWith(MP_calcPixelStructureFilmframe, in, p, 4, false);
    EXPECT_EQ(out.at(2, 50, 0), 0);
    EXPECT_NEAR(out.at(50, 50, 0), 40000.0f * 65280.0f / 65535.0f, 2.0f);
}

// Projection unscaled (no zoom channel, zoom slider 1) shows 0.9 of the
// image; past 0.5 on the turn slider it is upside down.
TEST_F(TextureOpsTest, ProjectionShowsTheImageUprightOrTurned) {
    texSetSlot(340, 16, 16, 3, texUniform(0));
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;  // b = 0.9
    p.p[2][0] = 1.0f;  // c = 0
    plainLayer(p, 4);
    const Rgb16Image in = kftest::noisyGradient(40, 30, 0.1f, 10);
    for (const float turn : {0.5f, 0.51f}) {
        p.p[3][0] = turn;
        const Rgb16Image out = runWith(MP_calcPixelStructureProjection, in, p, 4, true);
        for (int y = 2; y < 28; y += 5)
            for (int x = 2; x < 38; x += 5) {
                float P[3];
                const float fx = turn > 0.5f ? 1.0f - float(x) / 40.0f : float(x) / 40.0f;
                const float fy = turn > 0.5f ? 1.0f - float(y) / 30.0f : float(y) / 30.0f;
                MP_GetPixel16Bilinear(fx * 40.0f, fy * 30.0f, 40, 30, in.data(), P);
                EXPECT_NEAR(out.at(x, y, 1), P[1] * 0.9f * 65535.0f, 2.0f) << x << "," << y << " turn " << turn;
            }
    }
}

// Metal on a flat texel with the light straight on: no shift, no tint, the
// gain 1 - e + sqrt(e / 0.4).
TEST_F(TextureOpsTest, MetalFlatTexelGivesThePlainGain) {
    texSetSlot(25, 16, 16, 3, texUniform(128));
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.5f;  // e = 0.2
    p.p[3][0] = 1.0f;
    p.p[4][0] = p.p[4][1] = 0.5f;
    plainLayer(p, 5);
    const Rgb16Image in = kftest::noisyGradient(40, 30, 0.1f, 11);
    const Rgb16Image out = runWith(MP_calcPixelStructureMetal, in, p, 4, false);
    const float gain = 1.0f - 0.2f + std::sqrt(0.2f / 0.4f);
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 40; x += 3)
            EXPECT_NEAR(out.at(x, y, 0), std::min(65535.0f, in.at(x, y, 0) * gain), 40.0f) << x << "," << y;
}

// On a real photograph with the program's own cloth texture: no pixel moves
// further than the shift c (its value stays within the source's range
// around it), and light shading keeps the picture's mean.
TEST_F(TextureOpsTest, ClothOnAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("chelsea.png");
    if (photo.px.empty()) FAIL() << "chelsea.png not installed (the set-up installs python3-skimage)";
    ASSERT_TRUE(kf::textures::fillTextureSlot(4, ""));
    MP_Params p = baseParams();
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.0f;
    p.p[3][0] = 0.5f;  // c = 10 pixels
    plainLayer(p, 4);
    const int c = 10;
    const Rgb16Image moved = runWith(MP_calcPixelStructureCloth, photo, p, 8, false);
    EXPECT_GT(maxDiff(moved, photo), 1000);
    for (int y = 0; y < photo.height; y += 5)
        for (int x = 0; x < photo.width; x += 5)
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 65535, hi = 0;
                for (int dy = -c - 1; dy <= c + 1; ++dy)
                    for (int dx = -c - 1; dx <= c + 1; ++dx) {
                        const int sx = std::clamp(x + dx, 0, photo.width - 1), sy = std::clamp(y + dy, 0, photo.height - 1);
                        lo = std::min<int>(lo, photo.at(sx, sy, ch));
                        hi = std::max<int>(hi, photo.at(sx, sy, ch));
                    }
                ASSERT_GE(moved.at(x, y, ch), lo - 1) << x << "," << y;
                ASSERT_LE(moved.at(x, y, ch), hi + 1) << x << "," << y;
            }
    // Shading at 0.25: the relief averages 128, which shades by
    // 1 - 0.1 g on average, so the mean stays within a few percent.
    p.p[2][0] = 0.25f;
    const Rgb16Image shaded = runWith(MP_calcPixelStructureCloth, photo, p, 8, false);
    double a = 0.0, b = 0.0;
    for (size_t i = 0; i < photo.px.size(); ++i) {
        a += photo.px[i];
        b += shaded.px[i];
    }
    EXPECT_NEAR(b / a, 1.0, 0.03);
    EXPECT_GT(maxDiff(shaded, moved), 1000);
}

// Cloth and the film frame find the texture taps once per column and row
// and the source taps without a library floor; the codes must be those of
// the plain per-pixel samplers, on odd texture and image sizes, single
// pixels and rows, and shifts reaching past every edge.
TEST_F(TextureOpsTest, ColumnAndRowTapsGiveThePerPixelSamplerCodes) {
    using namespace kf::light;
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{1, 1}, {5, 1}, {1, 4}, {2, 3}, {37, 29}, {64, 7}};
    const float settings[][3] = {{0.6f, 0.6f, 0.6f}, {0.0f, 1.0f, 3.0f}, {1.0f, 0.3f, -2.0f}};
    for (int slot = 4; slot < 11; ++slot) texSetSlot(slot, 23, 17, 3, texBusy(1));
    for (int slot = 300; slot < 330; ++slot) texSetSlot(slot, 31, 19, 3, texBusy(1));
    for (const Shape& sh : shapes)
        for (const auto& v : settings) {
            const Rgb16Image in = kftest::noisyGradient(sh.w, sh.h, 0.2f, sh.w + 7 * sh.h);
            const int W = sh.w, H = sh.h;
            // Cloth: density v[0], shading v[1], shift v[2].
            MP_Params p = baseParams();
            p.p[0][0] = 0.0f;
            p.p[1][0] = v[0];
            p.p[2][0] = v[1];
            p.p[3][0] = v[2];
            plainLayer(p, KF_LT_DISPLACE_LAYER_ROW);
            for (float& x : p.p[KF_LT_DISPLACE_GEOMETRY_ROW]) x = 0.0f;
            const TextureRef tex{MP_UI_GetTextureSlotData(4), 23, 17, 4};
            const float S = std::min(float(W), float(H));
            const float k = boundedScalar(p.p[1][0] * 5.0f + 1.0f) / S;
            const float kx = boundedScalar(23.0f * k), ky = boundedScalar(17.0f * k);
            const float ox = boundedScalar(float(W) * 0.5f * 23.0f * k + 0.0f * 23.0f);
            const float oy = boundedScalar(float(H) * 0.5f * 17.0f * k + 0.0f * 17.0f);
            const float g = boundedScalar(p.p[2][0]), c = boundedScalar(p.p[3][0] * 20.0f * p.previewscalingfactor);
            Rgb16Image want(W, H, 0);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const float t = MP_GetPixel8BilinearWrappedG(wrapCoord(float(x) * kx - ox, 23),
                                                                 wrapCoord(float(y) * ky - oy, 17), 23, 17, tex.data);
                    const float d = (2.0f * t - 1.0f) * c;
                    float P[3];
                    MP_GetPixel16Bilinear(clampCoord(float(x) - d, W), clampCoord(float(y) + d, H), W, H, in.data(),
                                          P);
                    const float sh2 = 1.0f - g + t * 1.8f * g;
                    for (int ch = 0; ch < 3; ++ch) want.at(x, y, ch) = toSample(P[ch] * sh2);
                }
            for (int jobs : {1, 8}) {
                const Rgb16Image got = runWith(MP_calcPixelStructureCloth, in, p, jobs, jobs == 1);
                ASSERT_EQ(got.px, want.px) << "cloth " << W << "x" << H << " density " << v[0] << " shift " << v[2];
            }

            // Film frame: strength v[2] (clamped to 0..1 on the fast path).
            MP_Params f = baseParams();
            f.p[0][0] = 0.0f;
            f.p[1][0] = v[2];
            plainLayer(f, KF_LT_FILMFRAME_LAYER_ROW);
            for (float& x : f.p[KF_LT_FILMFRAME_GEOMETRY_ROW]) x = 0.0f;
            const uint8_t* frame = MP_UI_GetTextureSlotData(300);
            const float s = std::clamp(boundedScalar(f.p[1][0]), 0.0f, 1.0f);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    float T[3];
                    MP_GetPixel8Bilinear((1.0f / float(W)) * 31.0f * float(x), float(y) / float(H) * 19.0f, 31, 19,
                                         frame, T);
                    for (int ch = 0; ch < 3; ++ch) {
                        const float o = float(in.at(x, y, ch)) * MP_SAMPLE_TO_FLOAT;
                        want.at(x, y, ch) = toSample(T[ch] * o * s + (1.0f - s) * o);
                    }
                }
            for (int jobs : {1, 8}) {
                const Rgb16Image got = runWith(MP_calcPixelStructureFilmframe, in, f, jobs, jobs == 8);
                ASSERT_EQ(got.px, want.px) << "film frame " << W << "x" << H << " strength " << v[2];
            }
        }
}

}  // namespace
