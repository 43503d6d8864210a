// The light structures, glows, spot, tone and the luminance levels of the
// light family: what leaves the image unchanged, the placement and slot
// rules, the closing level stretch, the firework's jitter, the double
// exposure's own slot, and the behaviour on real photographs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../painterly/painterly_support.h"
#include "../texture_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/common/texture_content.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"

using kftest::Rgb16Image;
using kftest::maxDiff;
using kftest::painterly::baseParams;
using kftest::painterly::runWith;

namespace {

using TexelFn = std::function<void(int x, int y, int* rgb)>;

// Puts a w by h texture, computed texel by texel with fn, into a slot. The slot is freed first,
// the texels are packed row by row with three channels and no padding, and the finished block is
// handed over without being freed here. bytesPerTexel must be 3 (8-bit channels) or 6 (16-bit
// channels), since the size and the store below know just these two layouts.
void structSetSlot(int slot, int w, int h, int bytesPerTexel, const TexelFn& fn) {
    MP_UI_FreeTextureSlot(slot);
    const size_t n = size_t(w) * size_t(h) * 3;
    // bytesPerTexel / 3 is the size of one channel in bytes, so a 16 by 16 texture at 6 bytes per
    // texel takes 768 * 2 = 1536 bytes.
    auto* block = static_cast<unsigned char*>(std::malloc(n * size_t(bytesPerTexel / 3)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // fn writes plain ints in the range of the slot's depth. The casts below keep the low
            // 8 or 16 bits, so a value of 256 in an 8-bit slot would come out as 0.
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
// Fills the slots first to first + count - 1 with the same texture. Tests fill a whole family this
// way, so that the result does not depend on which of its slots the operator picks.
void fillSlots(int first, int count, int w, int h, int bpt, const TexelFn& fn) {
    for (int s = first; s < first + count; ++s) structSetSlot(s, w, h, bpt, fn);
}
// v is a raw code, not a share: 255 is full light in a 3-byte slot but almost black in a 6-byte
// one.
TexelFn structUniform(int v) {
    return [v](int, int, int* rgb) { rgb[0] = rgb[1] = rgb[2] = v; };
}
// A repeatable pattern with different steps per channel, so that a wrong offset or swapped
// channels change the result. Use scale 1 for 8-bit slots and 256 for 16-bit ones, where the
// largest value is 255 * 256 = 65280 and still fits.
TexelFn busy(int scale) {
    return [scale](int x, int y, int* rgb) {
        rgb[0] = ((x * 37 + y * 11) % 256) * scale;
        rgb[1] = ((x * 13 + y * 29 + 40) % 256) * scale;
        rgb[2] = ((x * 7 + y * 41 + 90) % 256) * scale;
    };
}

// Spline row `row` constant at y.
void structFlatCurve(MP_Params& p, int row, float y) {
    // The row holds six knots as interleaved x, y pairs, with x at 0, 0.2, 0.4 and so on up to
    // 1.0, so the curve takes up twelve floats of the row.
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y;
    }
}
// Sets the layer row to full opacity (entry 1 is in percent) and clears the whole row after it.
// Call it after the operator's own rows are set, and keep no setting in row layerRow + 1, as it
// would be lost.
void structPlain(MP_Params& p, int layerRow) {
    p.p[layerRow][0] = 0.0f;
    p.p[layerRow][1] = 100.0f;
    for (float& v : p.p[layerRow + 1]) v = 0.0f;
}

// Points at the three channels of a pixel inside the image's own storage. There is no bounds
// check, and the pointer holds only while the image lives and its pixels are not reallocated.
const uint16_t* structPix(const Rgb16Image& im, int x, int y) { return &im.px[(size_t(y) * size_t(im.width) + size_t(x)) * 3]; }

// The plain mean of the three channels, scaled to 0..1. It does not use the lumr, lumg and lumb
// weights of MP_Params, so it agrees with the operators' luminance for grey pixels but not for
// coloured ones.
float luminance(const uint16_t* px) { return (px[0] + px[1] + px[2]) / (3.0f * 65535.0f); }

// Frees all texture slots after a test, before the base class is torn down. Slots outlive the
// operator call that reads them, and a later test such as the tone one counts on finding a slot
// empty.
class LightStructuresTest : public CoreTest {
protected:
    void TearDown() override {
        MP_UI_FreeAllTextureSlots();
        CoreTest::TearDown();
    }
};

// ---- every operator: jobs and buffers do not change the result ----

struct StructOpRun {
    // Names the failing case in the trace and also selects the textures that
    // ScopedOperatorTextures sets up, so it must match the operator's real name.
    const char* name;
    MP_OperatorEntry entry;
    // Changes the rows that matter on top of baseParams; entries it does not touch keep their base
    // values.
    std::function<void(MP_Params&)> set;
};

// One set of parameters for each operator under test. The layer row passed to structPlain differs
// between them (3, 6, 7 or 8), because it follows the operator's own rows. The values must change
// the noisy gradient by more than 100 codes, or the test below fails.
const StructOpRun kStructOps[] = {
    {"MP_calcPixelStructureLight", MP_calcPixelStructureLight,
     [](MP_Params& p) { p.p[1][0] = 0.7f; p.p[2][0] = 0.3f; p.p[3][0] = 0.8f; structFlatCurve(p, 5, 0.8f); structPlain(p, 6); }},
    {"MP_calcPixelStructureGlow", MP_calcPixelStructureGlow,
     [](MP_Params& p) { p.p[1][0] = 0.3f; p.p[3][0] = 0.6f; p.p[6][0] = p.p[6][1] = 0.5f; structFlatCurve(p, 7, 1.0f); structPlain(p, 8); }},
    {"MP_calcPixelLightBorder", MP_calcPixelLightBorder,
     [](MP_Params& p) { p.p[3][0] = 0.6f; p.p[4][0] = 0.3f; structFlatCurve(p, 7, 1.0f); structPlain(p, 8); }},
    {"MP_calcPixelStructureFirework", MP_calcPixelStructureFirework,
     [](MP_Params& p) { p.p[1][0] = 0.8f; p.p[3][0] = 0.6f; p.p[6][0] = 0.5f; p.p[7][0] = p.p[7][1] = 0.5f; structPlain(p, 8); }},
    {"MP_calcPixelStructureSpot", MP_calcPixelStructureSpot,
     [](MP_Params& p) { p.p[1][0] = 0.3f; p.p[2][0] = 0.2f; p.p[3][0] = 0.8f; p.p[5][0] = p.p[5][1] = 0.4f;
                        p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f; structPlain(p, 7); }},
    {"MP_calcPixelFaultExposure", MP_calcPixelFaultExposure,
     [](MP_Params& p) { p.p[3][0] = 0.6f; p.p[4][0] = 0.3f; structFlatCurve(p, 7, 1.0f); structPlain(p, 8); }},
    {"MP_calcPixelStructureDouble", MP_calcPixelStructureDouble,
     [](MP_Params& p) { p.p[0][0] = 0.5f; p.p[1][0] = 0.7f; p.p[2][0] = 0.5f; p.p[3][0] = 0.6f; structFlatCurve(p, 5, 1.0f); structPlain(p, 6); }},
    {"MP_calcPixelStructureTone", MP_calcPixelStructureTone,
     [](MP_Params& p) { p.p[1][0] = 0.7f; p.p[2][0] = 0.3f; p.p[3][0] = 0.6f; p.p[4][0] = 0.7f; structFlatCurve(p, 7, 1.0f); structPlain(p, 8); }},
    {"MP_calcPixelpercentbwpoint", MP_calcPixelpercentbwpoint,
     [](MP_Params& p) { p.p[0][0] = p.p[1][0] = p.p[2][0] = 0.5f; structPlain(p, 3); }},
    {"MP_calcPixelBlackWhite", MP_calcPixelBlackWhite,
     [](MP_Params& p) { p.p[0][0] = 0.02f; p.p[1][0] = 0.5f; structFlatCurve(p, 2, 0.7f); structPlain(p, 3); }},
};

// Takes a run with one job and separate buffers as the reference, then asks for bit-equal output
// with 1 and 8 jobs, in place and not. An operator that reads pixels another job has already
// written in place would show up here.
TEST_F(LightStructuresTest, EveryOperatorGivesTheSameResultForAnyJobsAndBuffers) {
    const Rgb16Image in = kftest::noisyGradient(96, 70, 0.05f, 3);
    for (const StructOpRun& op : kStructOps) {
        SCOPED_TRACE(op.name);
        const kftest::ScopedOperatorTextures textures(op.name);
        MP_Params p = baseParams();
        op.set(p);
        // Starts at a value other than 0, so that a return code that was not written cannot pass
        // for success.
        int rc = 7;
        const Rgb16Image ref = runWith(op.entry, in, p, 1, false, &rc);
        EXPECT_EQ(rc, 0);
        // Without this, an operator that returned its input untouched would pass all the equality
        // checks below.
        EXPECT_GT(maxDiff(ref, in), 100);
        for (const int jobs : {1, 8})
            for (const bool inPlace : {true, false})
                EXPECT_EQ(maxDiff(runWith(op.entry, in, p, jobs, inPlace), ref), 0) << jobs << " jobs, in place " << inPlace;
    }
}

// ---- structure light ----

// With no added light the result is the level stretch of the source alone,
// as the automatic black and white point operator gives it.
TEST_F(LightStructuresTest, StructureLightWithoutStrengthIsTheLevelStretch) {
    Rgb16Image in = kftest::noisyGradient(64, 48, 0.03f, 5);
    // Maps 0..65535 to 10000..31845, so the stretch has room to work at both ends.
    for (uint16_t& v : in.px) v = uint16_t(10000 + v / 3);  // a narrow range to stretch
    // A lively texture in each slot of the family: if any light got through at strength 0, the
    // comparison would show it.
    fillSlots(kf::light::kLightFirst, kf::light::kLightCount, 32, 32, 6, busy(256));
    // Half opacity checks that the layer mix is applied once over the stretched image, just as the
    // black and white point operator does it.
    for (const float opacity : {100.0f, 50.0f}) {
        MP_Params p = baseParams();
        p.p[1][0] = 0.0f;
        p.p[2][0] = 0.2f;
        p.p[3][0] = 0.9f;
        structFlatCurve(p, 5, 1.0f);
        p.p[6][0] = 0.0f;
        p.p[6][1] = opacity;
        MP_Params stretch = baseParams();
        stretch.p[0][0] = 0.0f;
        stretch.p[0][1] = opacity;
        // The limits are measured on the source and stored in the reference block. The block p is
        // not given them here, so the light operator has to arrive at the same limits itself.
        MP_UI_GetMinMaxLuminance(float(in.width), float(in.height), in.data(), &stretch.lummin, &stretch.lummax);
        Rgb16Image expected = in;
        ASSERT_EQ(MP_calcPixelautomaticbwpoint(unsigned(in.width), unsigned(in.height), expected.data(),
                                               expected.data(), 6, 6, &stretch),
                  0);
        // Shows that the stretch really changes the image; otherwise equality with the expected
        // image would prove nothing.
        ASSERT_GT(maxDiff(expected, in), 1000);
        for (const int jobs : {1, 8})
            for (const bool inPlace : {true, false}) {
                // Receives the parameter block as the operator left it, for the row check below.
                MP_Params after;
                const Rgb16Image out = runWith(MP_calcPixelStructureLight, in, p, jobs, inPlace, nullptr, &after);
                EXPECT_EQ(maxDiff(out, expected), 0) << "opacity " << opacity << ", " << jobs << " jobs";
                // The stretch ran on a block of its own: the caller's rows stay.
                for (int r = 0; r < 7; ++r) EXPECT_EQ(std::memcmp(after.p[r], p.p[r], sizeof p.p[r]), 0) << r;
            }
    }
}

// The recolouring: no turn and no shift keep a colour; a turn of 0 and of
// 1 (half a turn either way) meet; the lowest shift leaves grey at the
// colour's value; a black light stays black.
TEST_F(LightStructuresTest, RecolouringKeepsOrTurnsTheLightColour) {
    using kf::light::recolourLight;
    // The largest channel is red, green and blue in turn, and the last colour has red and green
    // tied, which covers the different branches a hue computation can take.
    const MP_Float3 colours[] = {{0.9f, 0.3f, 0.1f}, {0.2f, 0.7f, 0.4f}, {0.3f, 0.2f, 0.95f}, {0.5f, 0.5f, 0.2f}};
    for (const MP_Float3 c : colours) {
        // The arguments are written as the mapping from a 0..1 parameter: 0.5 gives (0.5 - 0.5) *
        // 360 = 0 degrees and 0.5 * 2 - 1 = 0 shift. The ends 0 and 1 give -180 and 180 degrees.
        const MP_Float3 same = recolourLight(c, (0.5f - 0.5f) * 360.0f, 0.5f * 2.0f - 1.0f, true);
        EXPECT_NEAR(same.x, c.x, 1e-4f);
        EXPECT_NEAR(same.y, c.y, 1e-4f);
        EXPECT_NEAR(same.z, c.z, 1e-4f);
        const MP_Float3 a = recolourLight(c, -180.0f, 0.0f, true), b = recolourLight(c, 180.0f, 0.0f, true);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
        // The half turn must really change the colour, or the comparison of a and b would also
        // pass for a function that ignores the turn. With brightness and saturation kept, (0.9,
        // 0.3, 0.1) becomes (0.1, 0.7, 0.9), a sum of 1.6.
        EXPECT_GT(std::fabs(a.x - c.x) + std::fabs(a.z - c.z), 0.1f);
        const MP_Float3 grey = recolourLight(c, 0.0f, -1.0f, true);
        // The value is the largest channel, 0.9 for the first colour, not the mean of the three.
        const float v = std::max({c.x, c.y, c.z});
        EXPECT_NEAR(grey.x, v, 2e-3f);
        EXPECT_NEAR(grey.z, v, 2e-3f);
    }
    // Black has no hue to turn, and raising the saturation must not create light from it, so the
    // comparison is exact.
    const MP_Float3 black = recolourLight(MP_Float3{0, 0, 0}, 90.0f, 0.5f, true);
    EXPECT_EQ(black.x + black.y + black.z, 0.0f);
}

// ---- glow family ----

struct GlowCase {
    const char* name;
    MP_OperatorEntry entry;
    // The slot family the operator reads from, as first slot and number of slots.
    int first, count;
};
// Pairs each operator with its own slot family; filling the wrong family would leave the operator
// without its test texture.
const GlowCase kGlows[] = {
    {"Glow", MP_calcPixelStructureGlow, kf::light::kGlowFirst, kf::light::kGlowCount},
    {"Border", MP_calcPixelLightBorder, kf::light::kBorderFirst, kf::light::kBorderCount},
    {"Firework", MP_calcPixelStructureFirework, kf::light::kFireworkFirst, kf::light::kFireworkCount},
    {"Fault", MP_calcPixelFaultExposure, kf::light::kLeakFirst, kf::light::kLeakCount},
};

// Middle settings shared by the four glow operators. Row 7 ends up as a flat curve at 1, with 0
// and 1 in its first two entries, so a caller that needs other values there must set them after
// this call.
MP_Params glowParams() {
    MP_Params p = baseParams();
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.8f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = p.p[6][1] = 0.5f;
    p.p[7][0] = p.p[7][1] = 0.5f;
    structFlatCurve(p, 7, 1.0f);
    for (int k = 0; k < 6; ++k) p.p[7][2 * k] = 0.2f * float(k);
    structPlain(p, 8);
    return p;
}

// Black light has to leave the pixels exactly as they were, not merely close, so the way into and
// out of float must not shift a single code.
TEST_F(LightStructuresTest, BlackLightTextureLeavesTheImageUnchanged) {
    const Rgb16Image in = kftest::noisyGradient(60, 44, 0.05f, 8);
    for (const GlowCase& g : kGlows) {
        SCOPED_TRACE(g.name);
        fillSlots(g.first, g.count, 40, 40, 3, structUniform(0));
        MP_Params p = glowParams();
        if (g.entry == MP_calcPixelStructureFirework) {
            // glowParams leaves 0 and 1 here as the first curve knot; the firework run gets 0.5 in
            // both entries instead.
            p.p[7][0] = p.p[7][1] = 0.5f;
            p.p[6][0] = 0.7f;
        }
        for (const int jobs : {1, 8})
            for (const bool inPlace : {true, false}) {
                int rc = 7;
                EXPECT_EQ(maxDiff(runWith(g.entry, in, p, jobs, inPlace, &rc), in), 0);
                EXPECT_EQ(rc, 0);
            }
    }
}

// A placement twice as wide as the texture stretches it over the whole
// rectangle; dividing the texture width by the width in whole numbers
// would read column 0 everywhere and leave the layer black.
TEST_F(LightStructuresTest, WidePlacementStretchesTheGlowTexture) {
    const int W = 64, H = 64;
    // On a black image whatever is lit afterwards comes from the texture.
    const Rgb16Image in = kftest::uniformImage(W, H, 0, 0, 0);
    fillSlots(kf::light::kGlowFirst, kf::light::kGlowCount, 16, 16, 3, structUniform(200));
    MP_Params p = glowParams();
    // s = 64 * (p10 * 1.99 + 0.01) / 16 = 2: the placement is 32 pixels wide.
    p.p[1][0] = (2.0f * 16.0f / 64.0f - 0.01f) / 1.99f;
    p.p[5][0] = 0.0f;  // grey light: no hue question
    const Rgb16Image out = runWith(MP_calcPixelStructureGlow, in, p, 4, false);
    int lit = 0;
    // The placement is centred and covers about 16 to 48 in both directions. The counted square of
    // 20 to 43 stays four pixels inside it, clear of the edges.
    for (int y = 20; y < 44; ++y)
        for (int x = 20; x < 44; ++x) lit += structPix(out, x, y)[1] > 1000 ? 1 : 0;
    // All 576 pixels must be lit; a few dark columns would already mean that the texture was not
    // stretched evenly.
    EXPECT_EQ(lit, 24 * 24);
    // The corner lies outside the placement, so it must stay darker than the centre.
    EXPECT_LT(structPix(out, 2, 2)[1], structPix(out, 32, 32)[1]);
}

TEST_F(LightStructuresTest, FireworkJitterMapAndItsReseeding) {
    const int tw = 8, th = 4;
    // Three values per texel, of which the first two are compared with the reference below.
    std::vector<uint16_t> map(size_t(tw) * th * 3);
    // At strength 0 the map must hold the neutral code 16384 in all entries, the third channel
    // included.
    kf::light::fireworkJitterMap(tw, th, 0, map.data());
    for (uint16_t v : map) EXPECT_EQ(v, 16384);  // no jitter
    // j = 3: three re-seeds by (a << 15) + b, then the codes.
    kf::light::fireworkJitterMap(tw, th, 3, map.data());
    // Replays the random sequence independently for a given shift. The calls must come in the same
    // number and order as in the map, since one extra draw moves all later values.
    auto reference = [&](int shift) {
        MP_UI_SetRandomSeed(305419896);
        for (int i = 0; i < 3; ++i) {
            // Two declarators in one declaration are evaluated from left to right, so a is certain
            // to be the first draw. Two calls inside a single expression would have no such fixed
            // order.
            const uint32_t a = uint32_t(MP_UI_Random()), b = uint32_t(MP_UI_Random());
            MP_UI_SetRandomSeed(int((a << shift) + b));
        }
        std::vector<uint16_t> r;
        // Two offsets per texel, each taking two draws: first the size, then the sign. The sign is
        // drawn even when the size is 0, which keeps the sequence in step.
        for (int i = 0; i < tw * th * 2; ++i) {
            // The low 14 bits times the strength 3, divided by 1000 in whole numbers: a draw of
            // 10000 gives 30, the largest, 16383, gives 49149 / 1000 = 49.
            int q = ((MP_UI_Random() & 0x3FFF) * 3) / 1000;
            if (MP_UI_Random() & 1) q = -q;
            r.push_back(uint16_t(16384 + q));
        }
        return r;
    };
    const std::vector<uint16_t> r15 = reference(15), r16 = reference(16);
    // Shows that the two shifts lead to different sequences, so the match with r15 below really
    // tells them apart.
    EXPECT_NE(r15, r16);
    for (int i = 0; i < tw * th; ++i) {
        EXPECT_EQ(map[size_t(i) * 3], r15[size_t(i) * 2]);
        EXPECT_EQ(map[size_t(i) * 3 + 1], r15[size_t(i) * 2 + 1]);
        EXPECT_LE(std::abs(int(map[size_t(i) * 3]) - 16384), 49);  // |q| <= 16383 * 3 / 1000
    }
}

// Fault exposure: with p[4][0] = 0 the second pass has no strength and no
// blur, so the result is the first pass alone, computed here for a flat
// light texture; p[2][0] = 0 and 1 turn the texture the same.
TEST_F(LightStructuresTest, FaultExposureSecondPassAndTurn) {
    // Two parts: a flat texture is checked against the formula of the first pass, then an uneven
    // texture shows what the turn does.
    const int W = 48, H = 40;
    const Rgb16Image in = kftest::noisyGradient(W, H, 0.02f, 9);
    fillSlots(kf::light::kLeakFirst, kf::light::kLeakCount, 32, 32, 3, structUniform(128));
    MP_Params p = glowParams();
    p.p[1][0] = 0.0f;
    p.p[4][0] = 0.0f;
    p.p[6][0] = 0.5f;  // no saturation shift
    // With the strength 0.8 from glowParams the power is 1 + 1.2 * 0.8 = 1.96.
    const float strength = p.p[3][0], power = 1.0f + 1.2f * strength;
    const Rgb16Image out = runWith(MP_calcPixelFaultExposure, in, p, 8, true);
    // An 8-bit texel is widened by a factor of 256: 128 * 256 / 65535 is about 0.5, and white
    // would reach 65280, not 65535.
    const float g0 = 128.0f * 256.0f / 65535.0f;  // the widened texel, recoloured without turn or shift
    const MP_Float3 light = kf::light::recolourLight(MP_Float3{g0, g0, g0}, 0.0f, 0.0f, true);
    const float gl[3] = {light.x, light.y, light.z};
    // Counts the comparisons, so that a change to the image size or the margin cannot quietly
    // empty the loop. Now it is 24 * 32 * 3 = 2304.
    int checked = 0;
    // A margin of 8 pixels on all sides stays out of the comparison.
    for (int y = 8; y < H - 8; ++y)
        for (int x = 8; x < W - 8; ++x)
            for (int c = 0; c < 3; ++c) {
                // gs is the light times the strength, here about 0.5 * 0.8 = 0.4. For o = 0.5 the
                // power gives P = 0.257, and the result is 0.4 * 0.257 + 0.6 * 0.5 + 0.4 = 0.803.
                const float o = structPix(in, x, y)[c] / 65535.0f, gs = gl[c] * strength;
                // The value is cut back to a whole 16-bit code before the power is taken, which is
                // part of why the check below allows 40 codes.
                const float P = std::pow(float(int(o * 65535.0f)) / 65535.0f, power);
                const float e = std::min(gs * P + (1.0f - gs) * o + gs, 1.0f);
                EXPECT_NEAR(structPix(out, x, y)[c], e * 65535.0f, 40.0f) << x << "," << y;
                ++checked;
            }
    EXPECT_GT(checked, 1000);

    // The channels vary differently in x and y, so turning this texture changes the picture; the
    // flat one used above would look the same at any angle.
    fillSlots(kf::light::kLeakFirst, kf::light::kLeakCount, 32, 32, 3,
              [](int x, int y, int* rgb) { rgb[0] = x * 8; rgb[1] = y * 8; rgb[2] = (x * y) % 256; });
    // Brings the second pass back, so the turn is checked with both passes at work.
    p.p[4][0] = 0.5f;
    p.p[2][0] = 0.0f;
    const Rgb16Image a = runWith(MP_calcPixelFaultExposure, in, p, 4, false);
    p.p[2][0] = 1.0f;
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelFaultExposure, in, p, 4, false), a), 0);
    p.p[2][0] = 0.25f;
    // A quarter setting must differ clearly, or the equality of 0 and 1 would also hold if the
    // turn were ignored.
    EXPECT_GT(maxDiff(runWith(MP_calcPixelFaultExposure, in, p, 4, false), a), 500);
}

// ---- structure spot ----

TEST_F(LightStructuresTest, StructureSpotStrengthAndPlacement) {
    const int W = 120, H = 100;
    // White in all slots, so a pixel on the black image below is bright just where the texture
    // lands.
    fillSlots(kf::light::kSpotFirst, kf::light::kSpotCount, 600, 600, 3, structUniform(255));
    MP_Params p = baseParams();
    p.p[1][0] = 0.0f;      // e = 120 * 0.01 / 1174 * 587 = 0.6 ... made wide below
    p.p[2][0] = 0.375f;    // unturned
    p.p[3][0] = 1.0f;
    p.p[4][0] = 0.0f;      // unshaped
    p.p[5][0] = p.p[5][1] = 0.5f;
    p.p[6][2] = p.p[6][3] = p.p[6][4] = 1.0f;
    structPlain(p, 7);
    const Rgb16Image grey = kftest::noisyGradient(W, H, 0.03f, 2);
    // A copy that differs in strength alone. At strength 0 the spot must return the image exactly,
    // whatever the placement.
    MP_Params none = p;
    none.p[3][0] = 0.0f;
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelStructureSpot, grey, none, 8, true), grey), 0);

    // e = 120 * (p10 * 2.99 + 0.01) / 1174 * 587 = 60: the canvas covers
    // x 0..120, y -10..110; the texture (canvas 499..1098) lands at
    // image x 51..112 and y 41..102 (clipped at 100).
    p.p[1][0] = (1.0f - 0.01f) / 2.99f;
    // The factor p10 * 2.99 + 0.01 is now 1, so the 1174 canvas units span the 120 pixels. Canvas
    // position 499 lands at 499 * 120 / 1174 = 51 in x, and at 51 - 10 = 41 in y.
    const Rgb16Image black = kftest::uniformImage(W, H, 0, 0, 0);
    const Rgb16Image out = runWith(MP_calcPixelStructureSpot, black, p, 8, false);
    auto lit = [&](int x, int y) { return structPix(out, x, y)[0] > 60000; };
    // The lit points sit near two opposite corners and in the middle of the texture. The first two
    // dark ones lie just three pixels outside its left and top edges, so a small shift of the
    // placement is caught.
    EXPECT_TRUE(lit(55, 45));
    EXPECT_TRUE(lit(110, 98));
    EXPECT_TRUE(lit(80, 70));
    EXPECT_FALSE(lit(48, 70));
    EXPECT_FALSE(lit(80, 38));
    EXPECT_FALSE(lit(20, 20));
}

// ---- double exposure ----

TEST_F(LightStructuresTest, DoubleExposureTakesTheImageIntoSlot280) {
    const Rgb16Image in = kftest::makeGradient(200, 150);
    // The constant 7 marks the slots: a byte that still reads 7 has not been rewritten.
    fillSlots(kf::light::kDoubleFirst, kf::light::kDoubleCount, 768, 768, 3, structUniform(7));
    MP_Params p = baseParams();
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = p.p[4][1] = 0.5f;
    structFlatCurve(p, 5, 1.0f);
    structPlain(p, 6);
    p.p[0][0] = 0.09f;  // slot 281: slot 280 stays as it was
    runWith(MP_calcPixelStructureDouble, in, p, 4, false);
    EXPECT_EQ(MP_UI_GetTextureSlotData(280)[1000], 7);
    // A slightly smaller value selects slot 280, the one slot whose texture is replaced by the
    // image itself before the exposure.
    p.p[0][0] = 0.08f;
    runWith(MP_calcPixelStructureDouble, in, p, 4, false);
    // Fetched after the run, because the run replaces the slot's contents and an earlier pointer
    // might no longer hold.
    const unsigned char* t = MP_UI_GetTextureSlotData(280);
    // A fatal check, as the loop below computes its offsets with a side of 768.
    ASSERT_EQ(MP_UI_GetTextureSlotWidth(280), 768);
    int worst = 0;
    // Uneven steps of 37 and 41 sample 21 rows and 19 columns across the whole texture without
    // testing every texel.
    for (int y = 0; y < 768; y += 37)
        for (int x = 0; x < 768; x += 41) {
            // The source pixel is the scaled position cut to a whole number: x = 410 gives 410 *
            // 200 / 768 = 106.8, so column 106. The min keeps the last texels inside the image.
            const uint16_t* px = structPix(in, std::min(int(float(x) * 200.0f / 768.0f), 199), std::min(int(float(y) * 150.0f / 768.0f), 149));
            // The 16-bit source is reduced to its high byte for the comparison with the 8-bit
            // slot; the limit of 3 levels below leaves room for rounding and a slightly different
            // sample position.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(t[(size_t(y) * 768 + size_t(x)) * 3 + size_t(c)]) - (px[c] >> 8)));
        }
    EXPECT_LE(worst, 3);
    // The neighbouring slot keeps its marker, so the image went into slot 280 alone.
    EXPECT_EQ(MP_UI_GetTextureSlotData(281)[1000], 7);
}

// ---- structure tone ----

TEST_F(LightStructuresTest, StructureToneZoomAndSlotChoice) {
    // The zoom repeats with each quarter of the turn: 0.95 at 0, 0.25, 0.5, 0.75 and 1, and 0.525
    // midway between two of them, at 0.125, 0.375 and 0.625.
    const struct {
        float turn, zoom;
    } zooms[] = {{0.5f, 0.95f}, {0.0f, 0.95f}, {1.0f, 0.95f}, {0.25f, 0.95f}, {0.75f, 0.95f},
                 {0.375f, 0.525f}, {0.625f, 0.125f + 0.4f}, {0.125f, 0.525f}};
    for (const auto& z : zooms) EXPECT_NEAR(kf::light::toneZoom(z.turn), z.zoom, 1e-5f) << z.turn;

    // p = 2 stays in the tone family (its last slot), never the 8-bit stone
    // texture of slot 202; an empty last slot gives -1 with dst untouched.
    const Rgb16Image in = kftest::noisyGradient(40, 30, 0.05f, 6);
    // A valid texture waits in slot 202, so an operator that stepped beyond its family would find
    // it and return success instead of -1.
    structSetSlot(202, 16, 16, 3, busy(1));
    MP_Params p = baseParams();
    p.p[0][0] = 2.0f;
    p.p[1][0] = 0.6f;
    structFlatCurve(p, 7, 1.0f);
    structPlain(p, 8);
    // 777 is a marker: any write to dst before the operator gives up would replace it.
    Rgb16Image dst(in.width, in.height, 777);
    Rgb16Image src = in;
    EXPECT_EQ(MP_calcPixelStructureTone(unsigned(in.width), unsigned(in.height), src.data(), dst.data(), 6, 6, &p), -1);
    for (uint16_t v : dst.px) ASSERT_EQ(v, 777);
    // With the last slot of the family filled, the same parameters must now succeed, which shows
    // that the -1 came from the empty slot and not from p = 2 itself.
    structSetSlot(kf::light::kToneFirst + kf::light::kToneCount - 1, 16, 16, 6, busy(256));
    int rc = 7;
    const Rgb16Image out = runWith(MP_calcPixelStructureTone, in, p, 4, false, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_GT(maxDiff(out, in), 100);
}

// ---- percentile points ----

MP_Params percentParams(float b, float m, float w) {
    MP_Params p = baseParams();
    // b, m and w set the black, middle and white points. A b of 0 takes no pixel to black, and a w
    // of 1 puts the white point at the brightest pixel.
    p.p[0][0] = b;
    p.p[1][0] = m;
    p.p[2][0] = w;
    structPlain(p, 3);
    return p;
}

TEST_F(LightStructuresTest, PercentPointsOnSyntheticImages) {
    // A grey ramp (no channel clips) from 500 up.
    Rgb16Image in(80, 60, 0);
    // The grey level rises by 13 from pixel to pixel in reading order, so no two are equal and the
    // last is the brightest: 500 + 4799 * 13 = 62887, which still fits in 16 bits.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            for (int c = 0; c < 3; ++c) in.at(x, y, c) = uint16_t(500 + (x + 80 * y) * 13);
    for (const int jobs : {1, 8})
        for (const bool inPlace : {true, false}) {
            // No black share: no pixel goes black.
            const Rgb16Image none = runWith(MP_calcPixelpercentbwpoint, in, percentParams(0.0f, 0.5f, 0.5f), jobs, inPlace);
            // The image is grey, so testing one channel per pixel is enough.
            for (size_t i = 0; i < none.px.size(); i += 3) ASSERT_GT(none.px[i], 0);
            // The white point at the brightest pixel: it comes out at white
            // (up to the curve's v / (v + 0.001)).
            const Rgb16Image top = runWith(MP_calcPixelpercentbwpoint, in, percentParams(0.5f, 0.5f, 1.0f), jobs, inPlace);
            const size_t last = in.px.size() - 3;
            // For the last pixel v = 62887 / 65535 = 0.9596, so the expected output is 0.9596 /
            // 0.9606 = 0.99896, just short of 1.
            const float v = luminance(&in.px[last]);
            EXPECT_NEAR(luminance(&top.px[last]), v / (v + 0.001f), 2e-4f);
        }
    // A flat image: one bin holds every point; each pixel lands in the top
    // segment (at about v / (v + 0.001)) or in the black one.
    for (const uint16_t v : {uint16_t(1000), uint16_t(30000), uint16_t(64000)}) {
        const Rgb16Image flat = kftest::uniformImage(30, 20, v, v, v);
        const Rgb16Image out = runWith(MP_calcPixelpercentbwpoint, flat, percentParams(0.5f, 0.5f, 0.5f), 4, false);
        // Equal input must give equal output over the whole image, so the check after this can
        // look at one pixel.
        for (size_t i = 0; i < out.px.size(); ++i) ASSERT_EQ(out.px[i], out.px[0]);
        const float l = luminance(out.data()), f = float(v) / 65535.0f;
        // Both outcomes are accepted, as the single bin is the black, middle and white point at
        // once. For 1000, f is 0.0153 and the bright result 0.0153 / 0.0163 = 0.94.
        EXPECT_TRUE(l == 0.0f || std::fabs(l - f / (f + 0.001f)) < 2e-3f) << v << " gives " << l;
    }
}

TEST_F(LightStructuresTest, PercentPointsOnPhotographs) {
    for (const char* name : {"coffee.png", "astronaut.png"}) {
        const Rgb16Image photo = kftest::skimagePhoto(name);
        // A missing photograph counts as a failure, not as a skipped test, and FAIL also leaves
        // the test before the empty image is used.
        if (photo.px.empty()) FAIL() << name << " of python3-skimage not installed (the set-up installs python3-skimage)";
        SCOPED_TRACE(name);
        MP_Params p = percentParams(0.5f, 0.5f, 0.5f);
        const Rgb16Image out = runWith(MP_calcPixelpercentbwpoint, photo, p, 8, false);
        const double n = double(photo.width) * photo.height;
        // The share of pixels below the black point for a setting of 0.5: 0.33 * 0.0625 = 0.0206,
        // about two percent.
        const float fb = 0.33f * 0.0625f;
        // Bins as the operator counts them; the median bin.
        std::vector<int64_t> hist(65536, 0);
        std::vector<int> bins(static_cast<size_t>(n));
        for (size_t i = 0; i < size_t(n); ++i) {
            const uint16_t* px = &photo.px[i * 3];
            // Luminance in fixed point: each weight becomes a whole number out of 16383 and the
            // sum is shifted down by 14 bits. Rounding the weights or using another factor would
            // move pixels to a neighbouring bin and spoil the comparison with the median.
            bins[i] = int(std::min<int64_t>((px[0] * int64_t(p.lumr * 16383.0f) + px[1] * int64_t(p.lumg * 16383.0f) +
                                             px[2] * int64_t(p.lumb * 16383.0f)) >> 14, 65535));
            ++hist[size_t(bins[i])];
        }
        // Finds the first bin at which the running count, that bin included, reaches half the
        // pixels. With counts 3, 4 and 5 the half is 6: bin 0 brings 3, bin 1 would bring 7, so
        // the median is bin 1.
        int64_t sum = 0;
        int median = 0;
        while (sum + hist[size_t(median)] < int64_t(n * 0.5)) sum += hist[size_t(median++)];
        int black = 0;
        double midSum = 0.0;
        int midCount = 0;
        for (size_t i = 0; i < size_t(n); ++i) {
            const uint16_t* o = &out.px[i * 3];
            // Only a pixel with all three channels at 0 counts as black; a dark colour with one
            // channel left does not.
            if (o[0] == 0 && o[1] == 0 && o[2] == 0) ++black;
            if (bins[i] == median) {
                midSum += o[0] * p.lumr + o[1] * p.lumg + o[2] * p.lumb;
                ++midCount;
            }
        }
        // Pixels turn black below the black point and in its own bin (the
        // curve starts at 0 there, and just above it rounds to 0); on 8-bit
        // data that bin can be wide.
        const int64_t tb = int64_t(n * double(fb));
        // below counts the pixels in bins under the black point, upTo also takes in its own bin. A
        // picture of 600 by 400 has a target of 240000 * 0.0206 = 4950 pixels.
        int64_t below = 0, upTo = 0, bin = 0;
        while (upTo + hist[size_t(bin)] < tb) upTo += hist[size_t(bin++)];
        // Must be taken before the next line adds the black point's bin, or both limits would be
        // the same.
        below = upTo;
        upTo += hist[size_t(bin)];
        EXPECT_GE(black, below);
        // One percent of the pixels is allowed on top for those just above the black point that
        // round to 0.
        EXPECT_LE(black, upTo + int64_t(0.01 * n));
        if (std::string(name) == "coffee.png") { EXPECT_NEAR(black / n, fb, 0.005); }
        // Protects the division below from an empty median bin.
        ASSERT_GT(midCount, 0);
        // The middle point does its work if the pixels of the median bin come out at half
        // luminance on average.
        EXPECT_NEAR(midSum / midCount / 65535.0, 0.5, 0.01);
    }
}

// ---- adaptive black and white ----

MP_Params bwParams(float radius, float percentile, float strength) {
    // The radius is a share of 500 pixels, so 0.06 means 30. The strength is the same for all
    // tones, because the curve in row 2 is flat.
    MP_Params p = baseParams();
    p.p[0][0] = radius;
    p.p[1][0] = percentile;
    structFlatCurve(p, 2, strength);
    structPlain(p, 3);
    return p;
}

TEST_F(LightStructuresTest, BlackWhiteCurveAndRadius) {
    // Flat mid-grey: the threshold sits at the upper edge of the one bin,
    // so every pixel goes towards black by the curve's strength.
    const Rgb16Image grey = kftest::uniformImage(40, 30, 30000, 30000, 30000);
    for (const int jobs : {1, 8})
        for (const bool inPlace : {true, false}) {
            // The grey falls into bin 30000 >> 8 = 117, whose upper edge 118 / 256 = 0.461 lies
            // above its luminance of 0.458. Strength 0.6 then leaves 0.4 * 30000 = 12000.
            const Rgb16Image out = runWith(MP_calcPixelBlackWhite, grey, bwParams(0.01f, 0.5f, 0.6f), jobs, inPlace);
            for (uint16_t v : out.px) ASSERT_NEAR(v, 0.4 * 30000, 2);
        }
    const Rgb16Image in = kftest::noisyGradient(50, 40, 0.08f, 11);
    // At strength 0 the result is the exact input, even in place and with eight jobs.
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelBlackWhite, in, bwParams(0.05f, 0.5f, 0.0f), 8, true), in), 0);
    // Radius 0 is raised to 1; a radius far beyond the tables is held at 500.
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelBlackWhite, in, bwParams(0.0f, 0.5f, 1.0f), 4, false),
                      runWith(MP_calcPixelBlackWhite, in, bwParams(1.0f / 500.0f, 0.5f, 1.0f), 4, false)),
              0);
    // 4.0 would mean 2000 pixels and must give the same result as 1.0, which is exactly 500.
    EXPECT_EQ(maxDiff(runWith(MP_calcPixelBlackWhite, in, bwParams(4.0f, 0.5f, 1.0f), 4, false),
                      runWith(MP_calcPixelBlackWhite, in, bwParams(1.0f, 0.5f, 1.0f), 4, false)),
              0);
    // Panorama mode wraps the window around the side edges.
    MP_Params pano = bwParams(0.02f, 0.5f, 1.0f);
    pano.panoramamode = 1;
    int rc = 7;
    // Here just the return code is looked at; the samples that the wrapped window takes are
    // checked in the next test.
    runWith(MP_calcPixelBlackWhite, in, pano, 4, false, &rc);
    EXPECT_EQ(rc, 0);
}

// The window rule counted pixel by pixel: the operator slides its windows
// and must see the same samples for every radius, step and edge.
TEST_F(LightStructuresTest, BlackWhiteWindowsMatchTheirDefinition) {
    const Rgb16Image in = kftest::noisyGradient(37, 29, 0.25f, 12);
    // These radii give 2, 20, 50 and 250 pixels. The last two reach beyond the 37 by 29 image on
    // all sides, which tests the clipping and the repeated wrapping.
    for (const float radius : {0.004f, 0.04f, 0.1f, 0.5f})
        for (const int loopstep : {1, 3})
            for (const int panorama : {0, 1}) {
                MP_Params p = bwParams(radius, 0.4f, 1.0f);
                p.loopstep = loopstep;
                p.panoramamode = panorama;
                int R = std::clamp(int(radius * 500.0f), 1, 500);
                // Larger windows are sampled more coarsely: with loopstep 1 a radius of 50 gives a
                // step of 1 + 50 / 17 = 3.
                const int S = loopstep + R / 17;
                // The radius is cut to a multiple of the step, so that the samples run evenly from
                // -R to R: 50 with step 3 becomes 48.
                if (R % S) R -= R % S;
                // The cut can reach 0, as for radius 2 with step 3, and the window must keep a
                // radius of at least 1.
                R = std::max(R, 1);
                // The width table is built in a copy, so the block p handed to the operator stays
                // free of it.
                MP_Params lxBlock = p;
                MP_calcKernelWidthTable(R, &lxBlock);
                const int W = in.width, H = in.height;
                const int wr = int(p.lumr * 16384.0f), wg = int(p.lumg * 16384.0f), wb = int(p.lumb * 16384.0f);
                auto plane = [&](int x, int y) {
                    const uint16_t* q = structPix(in, x, y);
                    // The shift binds tighter than the mask: the sum is shifted by 14, masked to
                    // 16 bits and then reduced to one of 256 bins.
                    return ((int64_t(wr) * q[0] + int64_t(wg) * q[1] + int64_t(wb) * q[2]) >> 14 & 0xFFFF) >> 8;
                };
                Rgb16Image expected(W, H, 0);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        int hist[256] = {};
                        int n = 0;
                        // The two modes start at different rows. For y = 5, R = 20 and S = 2
                        // panorama mode starts at the top edge with dy = -5, while the normal mode
                        // steps up from -20 to the first row inside, dy = -4, and so keeps its
                        // samples on multiples of S from the window's edge.
                        int dy = panorama ? std::max(-R, -y) : -R;
                        while (!panorama && y + dy < 0) dy += S;
                        // Rows are clipped at the bottom in both modes, as the wrap applies to the
                        // side edges alone.
                        for (; dy <= std::min(R, H - 1 - y); dy += S) {
                            // The half width of the window in this row; the entry for the centre
                            // row is at index 500.
                            const int w = lxBlock.lx[500 + dy];
                            int dx = -w;
                            while (!panorama && x + dx < 0) dx += S;
                            // In panorama mode the row keeps its full width. If it is wider than
                            // the image, the same pixel is counted more than once, just as the
                            // wrapped window sees it.
                            const int end = panorama ? w : std::min(w, W - 1 - x);
                            for (; dx <= end; dx += S) {
                                // The double modulo brings negative columns back into range, since
                                // % keeps the sign in C++: for W = 37, -40 % 37 is -3, and -3 + 37
                                // gives column 34.
                                ++hist[plane(((x + dx) % W + W) % W, y + dy)];
                                ++n;
                            }
                        }
                        // The threshold is the upper edge of the first bin at which the count
                        // exceeds t. With 5 samples t is 2; if bin 10 holds 2 and bin 11 holds 3,
                        // a count of 2 is not enough, so the loop ends with k = 12 and the
                        // threshold is 12 / 256.
                        const int t = int(float(n) * 0.4f);
                        int k = 0, sum = 0;
                        while (k < 256) {
                            sum += hist[k++];
                            if (sum > t) break;
                        }
                        const uint16_t* q = structPix(in, x, y);
                        // The terms are added in the order green, red, blue. Another order can
                        // round differently in float and flip a pixel that lies right on the
                        // threshold.
                        const float L = p.lumg * q[1] / 65535.0f + p.lumr * q[0] / 65535.0f + p.lumb * q[2] / 65535.0f;
                        // At strength 1 a pixel becomes pure white or pure black, so one wrong
                        // sample that moves a threshold can show up as a full-scale difference.
                        for (int c = 0; c < 3; ++c) expected.at(x, y, c) = L >= float(k) / 256.0f ? 65535 : 0;
                    }
                for (const int jobs : {1, 8})
                    EXPECT_EQ(maxDiff(runWith(MP_calcPixelBlackWhite, in, p, jobs, jobs == 1), expected), 0)
                        << "radius " << radius << ", step " << loopstep << ", panorama " << panorama << ", jobs " << jobs;
            }
}

// The standard deviation of the mean luminance of 64 by 64 blocks, a measure of how unevenly light
// is spread over the picture. Incomplete blocks at the right and bottom are left out, and the
// image must hold at least one whole block, as the sums are divided by their number.
double blockMeanSpread(const Rgb16Image& img) {
    std::vector<double> means;
    for (int by = 0; by + 64 <= img.height; by += 64)
        for (int bx = 0; bx + 64 <= img.width; bx += 64) {
            double s = 0.0;
            for (int y = by; y < by + 64; ++y)
                for (int x = bx; x < bx + 64; ++x) s += luminance(structPix(img, x, y));
            means.push_back(s / 4096.0);
        }
    double m = 0.0;
    for (double v : means) m += v;
    m /= double(means.size());
    double var = 0.0;
    for (double v : means) var += (v - m) * (v - m);
    return std::sqrt(var / double(means.size()));
}

TEST_F(LightStructuresTest, BlackWhiteBalancesLocalMeansOnAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.px.empty()) FAIL() << "astronaut.png of python3-skimage not installed (the set-up installs python3-skimage)";
    const Rgb16Image out = runWith(MP_calcPixelBlackWhite, photo, bwParams(0.06f, 0.5f, 1.0f), 8, false);
    // A threshold that follows its surroundings of 30 pixels turns a similar share of each region
    // white, so the block means move closer together than in the photograph.
    EXPECT_LT(blockMeanSpread(out), blockMeanSpread(photo));
}

TEST_F(LightStructuresTest, StructureGlowOnlyBrightensAPhotograph) {
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.px.empty()) FAIL() << "astronaut.png of python3-skimage not installed (the set-up installs python3-skimage)";
    const kftest::ScopedOperatorTextures textures("MP_calcPixelStructureGlow");
    MP_Params p = glowParams();
    p.p[0][0] = 0.3f;
    const Rgb16Image out = runWith(MP_calcPixelStructureGlow, photo, p, 8, false);
    int worst = 0;
    // Positive where the output is darker than the photograph. Brighter samples give a negative
    // difference and leave worst at 0.
    for (size_t i = 0; i < out.px.size(); ++i) worst = std::max(worst, int(photo.px[i]) - int(out.px[i]));
    // One code of darkening is allowed for rounding.
    EXPECT_LE(worst, 1);
    // The glow must also be clearly visible, as an unchanged photograph would pass the check
    // above.
    EXPECT_GT(maxDiff(out, photo), 5000);
}

// ---- procedural textures ----

TEST_F(LightStructuresTest, ProceduralTexturesHaveTheFamiliesFormatsAndLight) {
    // The expected size and bytes per texel for sample slots of the families, with first and later
    // slots among them.
    const struct {
        int slot, w, h, bpt;
    } cases[] = {{110, 512, 512, 6}, {139, 512, 512, 6}, {140, 128, 128, 6}, {280, 768, 768, 3},
                 {600, 600, 600, 3}, {611, 1400, 1400, 3}, {630, 1000, 1000, 3}, {680, 1024, 1024, 3},
                 {720, 512, 512, 3}, {760, 600, 600, 3}};
    for (const auto& s : cases) {
        SCOPED_TRACE(s.slot);
        kf::textures::TextureFormat f;
        // A fatal check, because f is filled by this call and the buffer size below depends on it.
        ASSERT_TRUE(kf::textures::textureFormat(s.slot, &f));
        EXPECT_EQ(f.width, s.w);
        EXPECT_EQ(f.height, s.h);
        EXPECT_EQ(f.bytesPerTexel, s.bpt);
        std::vector<unsigned char> data(f.bytes());
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(kf::textures::generateTexture(s.slot, data.data()));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // The time is written to the test report and not compared with a limit, so a slow machine
        // cannot fail the test.
        RecordProperty("generate_ms_" + std::to_string(s.slot), int(ms));
        size_t bright = 0;
        // Counts single bytes, not texels; in a 6-byte slot the low and high byte of a channel are
        // counted separately.
        for (unsigned char c : data) bright += c > 100 ? 1 : 0;
        // At least one byte in 200 must be bright, which rules out an empty texture: for 512 by
        // 512 at 6 bytes that is more than 7864 bytes.
        EXPECT_GT(bright, data.size() / 200);
        // The glows' rim is black, so the glow layer has no hard edge.
        if (s.slot >= 600 && s.slot < 612) {
            // Looks at the corner texel, which stands for the rim. In the table above slots 600
            // and 611 fall in this range.
            EXPECT_EQ(data[0] + data[1] + data[2], 0);
        }
    }
}

}  // namespace
