/*
 * Checks the masked painting effects by filling an effects record by hand, running
 * MP_UI_CalcSPEffects on it and comparing the output pixels. A rig owns the images and masks,
 * while its record only points into them, so the rig has to outlive the call. An effect takes part
 * once its mask, its active flag and an intensity above 0 are set. The output starts as a copy of
 * the input; tests that must see which pixels were written fill it with a marker value first. The
 * region tests rely on a centre in image pixels and a half size given as a fraction of 512.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/selective_masks.h"
#include "operators/common/texture_content.h"
#include "operators/selective/selective_effects.h"

namespace {

using SelectiveEffects = CoreTest;
using kftest::Rgb16Image;

// A record over input/output/original of one size with masks at the image
// size (or the given one), everything off.
struct EffectsRig {
    // The record d holds raw pointers into these buffers. A copied rig would get its own buffers
    // while its record still addressed those of the first rig.
    Rgb16Image original, input, output;
    int mw, mh;
    // Growing the outer vector moves the inner ones and keeps their heap buffers, so mask pointers
    // handed out earlier stay valid when another mask is added.
    std::vector<std::vector<uint16_t>> masks;  // one per mask slot in use
    SSPEffectsData d;
    // A mask size of 0 means the image size. The output is initialised from the input, so pixels a
    // call leaves alone compare equal to the input.
    EffectsRig(const Rgb16Image& orig, const Rgb16Image& in, int maskW = 0, int maskH = 0)
        : original(orig), input(in), output(in), mw(maskW ? maskW : in.width), mh(maskH ? maskH : in.height) {
        d.width = in.width;
        d.height = in.height;
        d.original = original.data();
        d.input = input.data();
        d.output = output.data();
        d.maskWidth = mw;
        d.maskHeight = mh;
    }
    // Only allocates a mask of one value. The caller must still store the pointer in a slot of the
    // record and switch that slot on.
    uint16_t* newMask(uint16_t fill) {
        masks.emplace_back(size_t(mw) * size_t(mh), fill);
        return masks.back().data();
    }
    void standard(int i, uint16_t fill, float intensity = 1.0f) {
        d.standardMask[i] = newMask(fill);
        d.standardActive[i] = 1;
        d.standardIntensity[i] = intensity;
    }
};

TEST_F(SelectiveEffects, WithoutActiveMasksTheRegionIsTheInput) {
    const Rgb16Image in = kftest::noisyGradient(90, 70, 0.05f, 2);
    EffectsRig s(in, in);
    // Masks present but inactive or at intensity 0.
    s.d.standardMask[SP_BLUR] = s.newMask(65535);
    s.d.standardIntensity[SP_BLUR] = 1.0f;
    s.d.standardMask[SP_SHARPEN] = s.newMask(65535);
    s.d.standardActive[SP_SHARPEN] = 1;
    // A marker value: outside the region the output must still hold 777, which shows that the call
    // did not write there, not even a copy of the input.
    std::fill(s.output.px.begin(), s.output.px.end(), 777);
    s.d.regionX = 30;
    s.d.regionY = 20;
    // 10/512 gives a half size of 10 pixels. Around the centre 30, 20 the region is therefore x 20
    // to 39 and y 10 to 29, with the upper bounds 40 and 30 excluded.
    s.d.regionScale = 10.0f / 512.0f;  // half size 10 pixels
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), MP_SUCCESS);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const bool inside = x >= 20 && x < 40 && y >= 10 && y < 30;
                ASSERT_EQ(s.output.at(x, y, c), inside ? in.at(x, y, c) : 777) << x << "," << y;
            }
    // Null pointers: nothing written.
    SSPEffectsData bad = s.d;
    bad.input = nullptr;
    EXPECT_EQ(MP_UI_CalcSPEffects(&bad), MP_ZEROPOINTER);
    EXPECT_EQ(MP_UI_CalcSPEffects(nullptr), MP_ZEROPOINTER);
}

TEST_F(SelectiveEffects, FullWeightStandardEffectsOnSinglePixels) {
    struct Case {
        const char* name;
        int effect;
        uint16_t original, input, expect;
        int tolerance;
    };
    // Entry 65 of the table lies near the fourth root of 65/65535, which is 0.1775. The check
    // below ties it to 0.177, so that a wrong table cannot supply its own expected value.
    const uint16_t exposeZero = uint16_t(int(MP_Sqrt4Table[65] * 65535.0f));
    // With a weight of 16383/16384 the blend leaves 65535/16384 = 3.99, cut to 3, and takes 65531
    // of a full original. Exposure down on 32768 follows 0.5 to the fourth power, 0.0625, times
    // 0.996, about 4079. Contrast up moves 40000, which is 7233 above the middle, to about twice
    // that distance.
    const Case cases[] = {
        // The fixed weight of a full mask is 16383: 1/16384 of the value stays.
        {"original blend keeps 1/16384", SP_ORIGINAL_BLEND, 0, 65535, 3, 0},
        {"original blend takes the original", SP_ORIGINAL_BLEND, 65535, 0, 65531, 0},
        {"exposure up at 0", SP_EXPOSE_NEG, 0, 0, exposeZero, 0},
        {"exposure down darkens", SP_EXPOSE, 0, 32768, uint16_t(0.0625 * 0.996 * 65535), 60},
        {"contrast up keeps 0", SP_CONTRAST_UP, 0, 0, 0, 0},
        {"contrast up keeps full", SP_CONTRAST_UP, 0, 65535, 65535, 0},
        {"contrast up keeps the middle", SP_CONTRAST_UP, 0, 32767, 32767, 0},
        {"contrast up stretches", SP_CONTRAST_UP, 0, 40000, 47231, 2},
        {"contrast down flattens a dark value", SP_CONTRAST_DOWN, 0, 1000, 32767, 2},
        {"contrast down flattens a bright value", SP_CONTRAST_DOWN, 0, 65000, 32767, 2},
    };
    EXPECT_NEAR(exposeZero / 65535.0, 0.177, 0.001);
    for (const Case& c : cases) {
        EffectsRig s(kftest::uniformImage(4, 3, c.original, c.original, c.original),
                kftest::uniformImage(4, 3, c.input, c.input, c.input));
        s.standard(c.effect, 65535);
        ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), MP_SUCCESS) << c.name;
        for (uint16_t v : s.output.px) ASSERT_NEAR(v, c.expect, c.tolerance) << c.name;
    }
}

TEST_F(SelectiveEffects, TextureSlotsOutsideThePoolAreSkipped) {
    ASSERT_TRUE(kf::textures::fillTextureSlot(SP_TEXTURE_FIRST_SLOT + 5, ""));
    const Rgb16Image in = kftest::noisyGradient(64, 48, 0.03f, 8);
    // The first two indices must be ignored; the third is the slot filled above and must change
    // the picture. It is the control that shows the record is otherwise set up to have an effect.
    for (const int index : {-1, 1024, SP_TEXTURE_FIRST_SLOT + 5}) {
        EffectsRig s(in, in);
        s.d.textureMask[3] = s.newMask(65535);
        s.d.textureActive[3] = 1;
        s.d.textureIntensity[3] = 1.0f;
        s.d.textureIndex[3] = index;
        s.d.textureScale[3] = 2.0f;
        s.d.textureShininess[3] = 30.0f;
        s.d.textureLuminance[3] = 1.0f;
        s.d.textureStructure[3] = 1.0f;
        ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), MP_SUCCESS) << index;
        const bool valid = index == SP_TEXTURE_FIRST_SLOT + 5;
        EXPECT_EQ(s.output.px != in.px, valid) << index;
    }
    // The slot belongs to the shared pool and not to the rig, so it has to be given back here.
    MP_UI_FreeTextureSlot(SP_TEXTURE_FIRST_SLOT + 5);
}

TEST_F(SelectiveEffects, ExposureOverTheLeftHalfOfAPhoto) {
    Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.px.empty()) FAIL() << "coffee.png of python3-skimage is not installed (the set-up installs python3-skimage)";
    const int w = photo.width, h = photo.height;
    EffectsRig s(photo, photo);
    // Input and output are the same buffer, so s.output plays no part and photo remains the
    // untouched reference.
    s.d.output = s.input.data();  // in place, as the painter runs it
    uint16_t* mask = s.newMask(0);
    // The end of each fill is exclusive. With an odd width the middle column stays unmasked, which
    // agrees with the x < w / 2 test used for the comparison.
    for (int y = 0; y < h; ++y) std::fill(mask + size_t(y) * w, mask + size_t(y) * w + w / 2, 65535);
    s.d.standardMask[SP_EXPOSE_NEG] = mask;
    s.d.standardActive[SP_EXPOSE_NEG] = 1;
    s.d.standardIntensity[SP_EXPOSE_NEG] = 0.6f;
    const uint64_t generation = MP_UI_GetSPContentGeneration();
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), MP_SUCCESS);
    EXPECT_GT(MP_UI_GetSPContentGeneration(), generation);
    double before = 0, after = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                if (x < w / 2) {
                    before += photo.at(x, y, c);
                    after += s.input.at(x, y, c);
                    ASSERT_GE(s.input.at(x, y, c), photo.at(x, y, c));
                } else {
                    ASSERT_EQ(s.input.at(x, y, c), photo.at(x, y, c)) << x << "," << y;
                }
            }
    EXPECT_GT(after, before * 1.15);
}

// Every standard effect at once, each with its own mask over the rectangle
// [x0, x1) x [y0, y1) only.
EffectsRig allEffects(const Rgb16Image& original, const Rgb16Image& in, int x0, int y0, int x1, int y1) {
    EffectsRig s(original, in);
    for (int i = 0; i < SP_STANDARD_MASKS; ++i) {
        uint16_t* m = s.newMask(0);
        // Uses the image width as the mask's row stride, which holds because this rig is built
        // without a mask size of its own. The values rise by slot, 20000, 23000 and so on, and
        // would exceed 16 bits from i = 16.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m[size_t(y) * size_t(in.width) + size_t(x)] = uint16_t(20000 + 3000 * i);
        s.d.standardMask[i] = m;
        s.d.standardActive[i] = 1;
        s.d.standardIntensity[i] = 0.7f;
    }
    return s;
}

TEST_F(SelectiveEffects, UnmaskedPixelsNeverChange) {
    // Whatever the effects read of their neighbours, pixels under a mask
    // value of 0 stay bit-identical.
    const Rgb16Image photo = kftest::photoCrop();
    ASSERT_FALSE(photo.px.empty());
    // The original differs from the input by a blur, so the effects that draw on the original have
    // something to change.
    const Rgb16Image original = kftest::gaussianBlurred(photo, 1.5f);
    EffectsRig whole = allEffects(original, photo, 0, 0, 150, photo.height);
    ASSERT_EQ(MP_UI_CalcSPEffects(&whole.d), MP_SUCCESS);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 150; x < photo.width; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(whole.output.at(x, y, c), photo.at(x, y, c)) << x << "," << y;
    EXPECT_NE(whole.output.px, photo.px);
}

TEST_F(SelectiveEffects, ARegionGivesTheWholeCallsPixels) {
    // The work planes of a region cover only the region and the reach of
    // their blurs; the result must still be the whole call's, bit for bit.
    const Rgb16Image photo = kftest::photoCrop();
    ASSERT_FALSE(photo.px.empty());
    const Rgb16Image original = kftest::gaussianBlurred(photo, 1.5f);
    EffectsRig whole = allEffects(original, photo, 70, 60, 130, 120);
    ASSERT_EQ(MP_UI_CalcSPEffects(&whole.d), MP_SUCCESS);
    EffectsRig part = allEffects(original, photo, 70, 60, 130, 120);
    part.d.regionX = 100;
    part.d.regionY = 90;
    part.d.regionScale = 40.0f / 512.0f;
    const SSPRegion r = MP_CalcSPEffectsRegion(&part.d);
    EXPECT_EQ(r.x0, 60);
    EXPECT_EQ(r.x1, 140);
    EXPECT_EQ(r.y0, 50);
    EXPECT_EQ(r.y1, 130);
    ASSERT_EQ(MP_UI_CalcSPEffects(&part.d), MP_SUCCESS);
    // The whole image can be compared because the region, 60 to 140 by 50 to 130, encloses the
    // masked rectangle by 10 pixels on each side. Beyond it both outputs still hold the input.
    EXPECT_EQ(part.output.px, whole.output.px);
    EXPECT_NE(part.output.px, photo.px);
}

TEST_F(SelectiveEffects, TheRegionIsInImagePixelsWhateverTheMaskSize) {
    const Rgb16Image in = kftest::noisyGradient(400, 300, 0.02f, 3);
    // Masks at half the image size: the region is still centred on the
    // image pixel given, widened to the mask cells it touches.
    EffectsRig s(in, in, 200, 150);
    s.standard(SP_CONTRAST_DOWN, 65535);
    std::fill(s.output.px.begin(), s.output.px.end(), 0);
    // 201 and 151 with a half size of 25 give x 176 to 226 and y 126 to 176. These borders are
    // even and so already lie on the 2-pixel mask cells; widening adds nothing here.
    s.d.regionX = 201;
    s.d.regionY = 151;
    s.d.regionScale = 25.0f / 512.0f;
    ASSERT_EQ(MP_UI_CalcSPEffects(&s.d), MP_SUCCESS);
    // Start values that any written pixel replaces. If nothing were written, x1 and y1 would stay
    // at -1 and the checks below would fail.
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            if (s.output.at(x, y, 0) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    EXPECT_EQ(x0, 176);
    EXPECT_EQ(x1, 226);
    EXPECT_EQ(y0, 126);
    EXPECT_EQ(y1, 176);
}

}  // namespace
