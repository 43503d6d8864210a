// Brush stamps and chalk strokes: reproducible stamps, the texture slots
// they read, and the race-free cone stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "operators/common/texture_content.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "paint_support.h"
#include "style_support.h"
#include "../texture_support.h"

using kftest::Rgb16Image;

namespace {

class BrushChalk : public CoreTest {};

// The brush tests pair value 0.3 in row 0 with slot KF_ST_BRUSH_FIRST_SLOT + 9, the one they fill
// or empty, so change the value and the slot together. Row 4 picks the variation: moving it from
// 0.25 to 0.26 must change the picture.
MP_Params brushBlock(float strength) {
    MP_Params p = kfstyle::block(KF_ST_PAINTBRUSH_LAYER_ROW);
    p.p[0][0] = 0.3f;   // brush
    p.p[1][0] = 0.05f;  // 9 passes
    p.p[2][0] = 0.1f;   // half-size about 19
    p.p[3][0] = strength;
    p.p[4][0] = 0.25f;
    return p;
}

// The flat-image test repeats some of these numbers by hand: row 4 is its P, and columns 2 to 4 of
// row 5 are its K for R, G and B. A change here needs the same change there.
MP_Params chalkBlock() {
    MP_Params p = kfstyle::block(KF_ST_CHALK_LAYER_ROW);
    p.p[0][0] = 0.0f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.3f;
    p.p[3][0] = 0.2f;
    p.p[4][0] = 0.4f;
    p.p[5][2] = 0.2f;
    p.p[5][3] = 0.5f;
    p.p[5][4] = 0.8f;
    return p;
}

// 64 x 64 brush: a disc of full coverage in G.
std::vector<uint16_t> discBrush() {
    std::vector<uint16_t> t(64 * 64 * 3, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
            // The disc is centred between texels 31 and 32. Along row 31, x = 31 lies 0.7 from the
            // centre and gets 65535, x = 61 lies 29.5 away and gets 800, and x = 63 lies 31.5 away
            // and stays 0. The rim is thus non-zero but below the 1024 that the generated-slot
            // test counts as brush. R and B stay 0 everywhere.
            t[size_t(y * 64 + x) * 3 + 1] = d < 28.0f ? 65535 : (d < 31.0f ? 800 : 0);
        }
    return t;
}

// 32 x 32 chalk grain, 8-bit.
std::vector<uint8_t> grain() {
    std::vector<uint8_t> t(32 * 32 * 3);
    // The value depends on the index alone, so each run sees the same grain: byte 0 is 128 and
    // byte 1 is 128 + 79 = 207.
    for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(128 + ((i * 2654435761u) >> 25));
    return t;
}

TEST_F(BrushChalk, PaintbrushIsReproducibleWhateverTheSeedAndThreads) {
    const std::vector<uint16_t> brush = discBrush();
    // The 6 is bytes per texel, three 16-bit channels; chalk slots use 3. The texels are declared
    // before the slot and so outlive it.
    const kfpaint::ScopedSlot slot(KF_ST_BRUSH_FIRST_SLOT + 9, 64, 64, 6, brush.data());
    const Rgb16Image src = kfstyle::colourScene(90, 64);
    std::vector<Rgb16Image> outs;
    for (int threads : {1, 5, 16}) {
        kfpaint::ScopedThreads scope(threads);
        // Seed and thread count change together (77, 385, 1232), so equal outputs show that
        // neither one reaches the result.
        MP_UI_SetRandomSeed(threads * 77);
        // Starts at a value the check below rejects, so a code that is never written fails the
        // test.
        int rc = -5;
        outs.push_back(kfstyle::run(MP_calcPixelPaintbrush, src, brushBlock(0.8f), &rc));
        EXPECT_EQ(rc, 0);
    }
    for (const Rgb16Image& o : outs) EXPECT_EQ(o.px, outs[0].px);
    // Without this, a run that merely copied the source would pass the comparison above.
    EXPECT_NE(outs[0].px, src.px);
    // Another variation, another jitter.
    MP_Params other = brushBlock(0.8f);
    other.p[4][0] = 0.26f;
    EXPECT_NE(kfstyle::run(MP_calcPixelPaintbrush, src, other).px, outs[0].px);
    // Colour strength 0 leaves the painted copy of the source unchanged.
    EXPECT_EQ(kfstyle::run(MP_calcPixelPaintbrush, src, brushBlock(0.0f)).px, src.px);
}

TEST_F(BrushChalk, EmptyOrWrongSlotsGiveMinusOneAndLeaveTheDestination) {
    const Rgb16Image src = kfstyle::colourScene(20, 12);
    {
        const kfpaint::ScopedSlot brush(KF_ST_BRUSH_FIRST_SLOT + 9, 0, 0, 6, nullptr);
        MP_Params p = brushBlock(0.5f);
        // The destination is filled with a marker value, so a write by the refused run shows up.
        // The entry is called directly to keep hold of that buffer.
        Rgb16Image in = src, out(20, 12, 0x2345);
        EXPECT_EQ(MP_calcPixelPaintbrush(20, 12, in.data(), out.data(), 6, 6, &p), MP_OUTOFMEMORY);
        for (uint16_t v : out.px) ASSERT_EQ(v, 0x2345);
    }
    {
        const kfpaint::ScopedSlot chalk(KF_ST_CHALK_FIRST_SLOT, 0, 0, 3, nullptr);
        MP_Params p = chalkBlock();
        Rgb16Image in = src, out(20, 12, 0x2345);
        EXPECT_EQ(MP_calcPixelChalkPaint(20, 12, in.data(), out.data(), 6, 6, &p), MP_OUTOFMEMORY);
        for (uint16_t v : out.px) ASSERT_EQ(v, 0x2345);
    }
}

TEST_F(BrushChalk, ChalkOnAFlatImageIsThePaperBackground) {
    const std::vector<uint8_t> g = grain();
    const kfpaint::ScopedSlot chalk(KF_ST_CHALK_FIRST_SLOT, 32, 32, 3, g.data());
    const Rgb16Image src = kftest::uniformImage(33, 21, 30000, 20000, 10000);
    const MP_Params p = chalkBlock();
    int rc = -5;
    const Rgb16Image out = kfstyle::run(MP_calcPixelChalkPaint, src, p, &rc);
    EXPECT_EQ(rc, 0);
    const float P = 0.4f, K[3] = {0.2f, 0.5f, 0.8f};
    const uint16_t s[3] = {30000, 20000, 10000};
    for (int c = 0; c < 3; ++c) {
        // The source keeps the share P and the paper colour K takes the rest. For R that is 30000
        // * 0.4 + 0.6 * 0.2 * 65535 = 19864; G gives 27660 and B 35456. The grain does not enter
        // the expected value, and the tolerance of 1 leaves room for rounding.
        const int expected = int(float(s[c]) * P + (1.0f - P) * K[c] * 65535.0f);
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) ASSERT_NEAR(out.at(x, y, c), expected, 1) << x << "," << y;
    }
}

TEST_F(BrushChalk, ChalkConesGiveTheSameResultOnAnyThreadCount) {
    // Cones reach across band borders; their maximum must not depend on the
    // split or on the order the jobs ran in.
    const kftest::ScopedOperatorTextures textures("MP_calcPixelChalkPaint");
    Rgb16Image src = kftest::photoCrop();
    // The photograph may be absent; a drawn scene then takes its place, so the test still runs.
    if (src.px.empty()) src = kfstyle::colourScene(256, 192);
    MP_Params p = chalkBlock();
    p.p[2][0] = 0.0f;  // the largest cones
    std::vector<Rgb16Image> outs;
    for (int threads : {1, 4, 16}) {
        kfpaint::ScopedThreads scope(threads);
        outs.push_back(kfstyle::run(MP_calcPixelChalkPaint, src, p));
    }
    for (const Rgb16Image& o : outs) EXPECT_EQ(o.px, outs[0].px);
    EXPECT_NE(outs[0].px, src.px);
}

TEST_F(BrushChalk, GeneratedSlotsHoldUsableContent) {
    // Brushes: some texels at or above the brush threshold, some empty;
    // chalk: grain in G over a range; themes: varied colour. Deterministic.
    for (int s = KF_ST_BRUSH_FIRST_SLOT; s < KF_ST_BRUSH_FIRST_SLOT + KF_ST_BRUSH_SLOT_COUNT; ++s) {
        kf::textures::TextureFormat f;
        ASSERT_TRUE(kf::textures::textureFormat(s, &f));
        ASSERT_EQ(f.width, 64);
        std::vector<unsigned char> a(f.bytes()), b(f.bytes());
        ASSERT_TRUE(kf::textures::generateTexture(s, a.data()));
        ASSERT_TRUE(kf::textures::generateTexture(s, b.data()));
        EXPECT_EQ(a, b);
        const auto* t = reinterpret_cast<const uint16_t*>(a.data());
        int brush = 0, empty = 0;
        // Texels from 1 to 1023 count as neither brush nor empty. The limits below ask for more
        // than 150 and 200 of the 4096 texels.
        for (int i = 0; i < 64 * 64; ++i) {
            if (t[i * 3 + 1] >= 1024) ++brush;
            if (t[i * 3 + 1] == 0) ++empty;
        }
        EXPECT_GT(brush, 150) << s;
        EXPECT_GT(empty, 200) << s;
    }
    for (int s = KF_ST_CHALK_FIRST_SLOT; s < KF_ST_CHALK_FIRST_SLOT + KF_ST_CHALK_SLOT_COUNT; ++s) {
        kf::textures::TextureFormat f;
        ASSERT_TRUE(kf::textures::textureFormat(s, &f));
        EXPECT_EQ(f.bytesPerTexel, 3);
        std::vector<unsigned char> a(f.bytes());
        ASSERT_TRUE(kf::textures::generateTexture(s, a.data()));
        int lo = 255, hi = 0;
        // Starting at 1 in steps of 3 visits G only.
        for (size_t i = 1; i < a.size(); i += 3) {
            lo = std::min<int>(lo, a[i]);
            hi = std::max<int>(hi, a[i]);
        }
        EXPECT_LT(lo, 60);
        EXPECT_GT(hi, 200);
    }
    for (int s = KF_ST_THEME_FIRST_SLOT; s < KF_ST_THEME_FIRST_SLOT + KF_ST_THEME_SLOT_COUNT; ++s) {
        kf::textures::TextureFormat f;
        ASSERT_TRUE(kf::textures::textureFormat(s, &f));
        // 384 is 6 * 64: the theme is a grid of 6 by 6 pictures, each 64 texels square. The index
        // below relies on this width.
        ASSERT_EQ(f.width, 384);
        std::vector<unsigned char> a(f.bytes());
        ASSERT_TRUE(kf::textures::generateTexture(s, a.data()));
        const auto* t = reinterpret_cast<const uint16_t*>(a.data());
        // The 36 pictures differ from each other in their mean colour.
        std::vector<std::array<uint64_t, 3>> means;
        for (int gy = 0; gy < 6; ++gy)
            for (int gx = 0; gx < 6; ++gx) {
                // Sums stand in for means, since each picture has the same 4096 texels. A sum
                // reaches at most 4096 * 65535, far inside 64 bits.
                std::array<uint64_t, 3> m{0, 0, 0};
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        for (int c = 0; c < 3; ++c) m[c] += t[(size_t(gy * 64 + y) * 384 + size_t(gx * 64 + x)) * 3 + c];
                means.push_back(m);
            }
        // Sorting puts equal triples side by side, where std::unique finds them; it returns the
        // end only if no two pictures match in all three channels.
        std::sort(means.begin(), means.end());
        EXPECT_EQ(std::unique(means.begin(), means.end()), means.end()) << s;
    }
}

}  // namespace
