// The mask operators through a small operator-stack run that follows the
// post-processing run's contract (buffers before a mask operator, blend after
// any other operator, copy after every operator, free at the end): blending
// through the mask, intersection of two masks, the end of a masked section,
// missing and wrong-size buffers, the grey preview, the blur passes of the
// softness row, inversion, the MinMax window and short images; and a real
// photograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_mask.h"
#include "runtime/mask_workers.h"

using kftest::Rgb16Image;
using namespace kf::operators::tonemap;

namespace {

// Overwrites the whole image with white whatever the input was, so after the blend the result
// depends only on the mask and the earlier picture.
KF_OPERATOR_ENTRY(paintWhite) {
    (void)source, (void)bytesPerPixelIn, (void)bytesPerPixelOut, (void)params;
    std::fill(destination, destination + size_t(width) * height * 3, uint16_t(65535));
    return MP_SUCCESS;
}

// The mask flag decides how runStack treats the operator: buffers are allocated before a mask
// operator, and the blend through the mask follows only the others.
struct Step {
    MP_OperatorEntry entry;
    MP_Params params;
    bool mask;
};

// One operator stack on the working image, in place. `after` sees the
// global buffers after each step (before the run frees them).
std::vector<int> runStack(Rgb16Image& img, std::vector<Step> steps,
                          const std::function<void(size_t)>& after = {}) {
    const int w = img.width, h = img.height;
    const size_t px = size_t(w) * size_t(h);
    std::vector<int> results;
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        // Called again before a second mask operator too. The intersection test relies on the
        // first mask still being there after that call.
        if (s.mask) MP_UI_AllocGlobalBuffers(w, h);
        results.push_back(s.entry(unsigned(w), unsigned(h), img.data(), img.data(), 6, 6, &s.params));
        // Looked up after the operator has run, because MP_calcPixelMaskRemove frees the buffers
        // during its step. Without buffers of this size the result is neither blended nor copied.
        const bool sized = MP_UI_GetGlobalImageBuffer() && MP_UI_GetGlobalBufferWidth() == w &&
                           MP_UI_GetGlobalBufferHeight() == h;
        // The global image buffer still holds the picture from before this operator and img its
        // full result. The blend writes the mixture into img.
        if (!s.mask && sized)
            MP_MT_BlendWithGlobalMask(w, h, MP_UI_GetGlobalImageBuffer(), img.data(), MP_UI_GetGlobalMaskBuffer());
        // Has to come after the blend: copied earlier, the buffer would hold the new result, and
        // the blend would mix it with itself. Six bytes are three 16-bit samples, and the copy is
        // the next step's earlier picture.
        if (sized) std::memcpy(MP_UI_GetGlobalImageBuffer(), img.data(), px * 6);
        if (after) after(i);
    }
    // The masks are gone after this, so a test has to copy what it needs inside the callback.
    MP_UI_FreeGlobalBuffers();
    return results;
}

// Neutral settings for the feature masks apart from row 0, whose meaning depends on the operator.
// Tests switch on one row at a time, so an effect can be traced to it.
MP_Params maskParams(float p0 = 0.5f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.previewscalingfactor = 1.0f;
    p.p[0][0] = p0;
    p.p[1][0] = 0.0f;  // no softening
    p.p[2][0] = 0.5f;  // no admixture
    p.p[3][0] = 0.0f;  // no inversion
    p.p[4][0] = 0.0f;  // no preview
    p.p[5][0] = 0.0f;
    return p;
}

// MinMax needs two bounds in rows 0 and 1, which pushes softness and admixture one row down, to 2
// and 3. Rows 4 and 5 keep the zeros from maskParams, so inversion and preview stay off.
MP_Params minMaxParams(float lower, float upper) {
    MP_Params p = maskParams(lower);
    p.p[1][0] = upper;
    p.p[2][0] = 0.0f;
    p.p[3][0] = 0.5f;
    return p;
}

MP_Params plainParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

// Returns a copy, since the run frees the buffer at its end, and an empty vector when there is no
// mask.
std::vector<uint16_t> globalMask(int w, int h) {
    const uint16_t* g = MP_UI_GetGlobalMaskBuffer();
    return g ? std::vector<uint16_t>(g, g + size_t(w) * h) : std::vector<uint16_t>();
}

// The stretch to 0..65532 of a mask whose range is not constant.
std::vector<uint16_t> stretched(std::vector<uint16_t> m) {
    // The mask must hold at least one sample, because both iterators are dereferenced at once.
    const auto [lo, hi] = std::minmax_element(m.begin(), m.end());
    // Taken as values because the iterators point into m, which the loop overwrites.
    const int mn = *lo, mx = *hi;
    // A constant mask stays as it is; the division below would otherwise be by zero.
    if (mn == mx) return m;
    // Integer steps of 4, so the top is 16383 * 4 = 65532. With a range of 1000 to 3000, the value
    // 2000 gives 1000 * 16383 / 2000 = 8191 and then 32764. The largest product, 65535 * 16383,
    // still fits in an int.
    for (auto& v : m) v = uint16_t(std::clamp(((int(v) - mn) * 16383 / (mx - mn)) * 4, 0, 65535));
    return m;
}

// Smooth colourful scene: luminance grows to the right, colours vary downwards.
Rgb16Image maskScene(int w = 48, int h = 32) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The left column is black and the right one brightest. From top to bottom the red
            // factor rises from 0.6 to 1 and the blue one falls from 1 to 0.5, while green stays
            // at 0.8, so hue and saturation vary as well.
            const float l = float(x) / float(w - 1);
            const float t = float(y) / float(h - 1);
            img.at(x, y, 0) = uint16_t(65535.0f * std::clamp(l * (0.6f + 0.4f * t), 0.0f, 1.0f));
            img.at(x, y, 1) = uint16_t(65535.0f * l * 0.8f);
            img.at(x, y, 2) = uint16_t(65535.0f * std::clamp(l * (1.0f - 0.5f * t), 0.0f, 1.0f));
        }
    return img;
}

class MaskTest : public CoreTest {
protected:
    // Buffers and observer are global. Tests that call operators without runStack can end with
    // buffers still allocated, and the next test must not find them.
    void TearDown() override {
        MP_UI_FreeGlobalBuffers();
        setMaskStepObserver(nullptr);
        CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(MaskTest, LuminanceMaskConfinesTheNextOperatorToTheBrightPart) {
    const Rgb16Image src = maskScene();
    Rgb16Image img = src;
    std::vector<uint16_t> mask;
    const auto rc = runStack(img, {{MP_calcPixelMaskLuminance, maskParams(0.5f), true}, {paintWhite, plainParams(), false}},
                             [&](size_t i) {
                                 if (i == 0) mask = globalMask(src.width, src.height);
                             });
    EXPECT_EQ(rc, (std::vector<int>{0, 0}));
    ASSERT_EQ(mask.size(), size_t(src.width) * src.height);
    // At exponent 1 the mask follows the luminance, stretched to 0..65532.
    EXPECT_EQ(*std::min_element(mask.begin(), mask.end()), 0);
    EXPECT_EQ(*std::max_element(mask.begin(), mask.end()), 65532);
    // Looks at the first row only, where the scene brightens from left to right.
    for (int x = 1; x < src.width; ++x) EXPECT_GE(mask[size_t(x)], mask[size_t(x - 1)]);
    for (size_t i = 0; i < mask.size(); ++i) {
        // The blend weight is the mask without its two low bits, 0..16383 out of 16384, so even
        // full selection keeps a trace of the source. A black sample under mask 65532 becomes
        // 16383 * 65535 >> 14 = 65531, not 65535, and mask 0 returns the source exactly.
        const int m = mask[i] >> 2;
        for (int c = 0; c < 3; ++c) {
            const int expect = (m * 65535 + (16384 - m) * int(src.data()[i * 3 + c])) >> 14;
            ASSERT_EQ(img.data()[i * 3 + c], expect) << i;
        }
    }
    // No buffers survive the run.
    EXPECT_EQ(MP_UI_GetGlobalMaskBuffer(), nullptr);
}

TEST_F(MaskTest, TwoMasksIntersectAndAreStretchedAgain) {
    const Rgb16Image src = maskScene();
    const int w = src.width, h = src.height;
    Rgb16Image img = src;
    std::vector<uint16_t> first, work, combined;
    MP_Params channel = maskParams(0.3f);
    channel.p[1][0] = 0.05f;  // softened, so its range changes
    runStack(img, {{MP_calcPixelMaskLuminance, maskParams(0.7f), true}, {MP_calcPixelMaskChannelB, channel, true}},
             [&](size_t i) {
                 // Saved after the first step because the second operator replaces the global mask
                 // with the combined one.
                 if (i == 0) first = globalMask(w, h);
                 if (i == 1) {
                     // The work mask holds the second operator's own mask, so the intersection can
                     // be recomputed here from both inputs.
                     const uint16_t* wm = MP_UI_GetGlobalWorkMaskBuffer();
                     work.assign(wm, wm + size_t(w) * h);
                     combined = globalMask(w, h);
                 }
             });
    // stretched() needs at least one sample, so an empty result has to stop the test here.
    ASSERT_FALSE(combined.empty());
    std::vector<uint16_t> expect(first.size());
    // The intersection is the smaller of the two values at each pixel; the result is then
    // stretched to the full range again.
    for (size_t i = 0; i < expect.size(); ++i) expect[i] = std::min(first[i], work[i]);
    EXPECT_EQ(combined, stretched(expect));
    // A mask operator leaves the image as it was.
    EXPECT_EQ(kftest::maxDiff(img, src), 0);
}

TEST_F(MaskTest, MaskRemoveEndsTheMaskedSection) {
    Rgb16Image img = maskScene();
    bool freed = false;
    const auto rc = runStack(img,
                             {{MP_calcPixelMaskShadows, maskParams(), true},
                              {MP_calcPixelMaskRemove, plainParams(), true},
                              {paintWhite, plainParams(), false}},
                             [&](size_t i) {
                                 // Checked right after the remove step, since the end of the run
                                 // frees the buffers anyway and would hide a failure.
                                 if (i == 1) freed = MP_UI_GetGlobalMaskBuffer() == nullptr;
                             });
    EXPECT_EQ(rc, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(freed);
    // Exact white everywhere shows that no blend took place: through a mask, a black pixel would
    // reach 65531 at most.
    for (size_t i = 0; i < img.px.size(); ++i) ASSERT_EQ(img.px[i], 65535);
    // Removing without buffers is harmless.
    EXPECT_EQ(MP_calcPixelMaskRemove(1, 1, nullptr, nullptr, 6, 6, nullptr), MP_SUCCESS);
}

// Without buffers, or with buffers made for another size (the operators
// would write past their end), every feature mask refuses with -2 and
// touches nothing.
TEST_F(MaskTest, MissingOrWrongSizeBuffersAreRefused) {
    const MP_OperatorEntry entries[] = {MP_calcPixelMaskDetail,    MP_calcPixelMaskLuminance, MP_calcPixelMaskSaturation,
                                        MP_calcPixelMaskColor,     MP_calcPixelMaskHighlights, MP_calcPixelMaskShadows,
                                        MP_calcPixelMaskChannelR,  MP_calcPixelMaskChannelG,  MP_calcPixelMaskChannelB,
                                        MP_calcPixelMaskMinMax};
    const Rgb16Image src = maskScene(20, 10);
    for (MP_OperatorEntry e : entries) {
        MP_Params p = maskParams();
        // Both rows are set because MinMax has its preview one row lower than the other masks.
        p.p[4][0] = p.p[5][0] = 1.0f;  // preview on: would write the destination
        Rgb16Image dst = src;
        MP_UI_FreeGlobalBuffers();
        // The entries are called directly, since runStack would first allocate buffers of the
        // right size.
        EXPECT_EQ(e(20, 10, dst.data(), dst.data(), 6, 6, &p), MP_ZEROPOINTER);
        EXPECT_EQ(kftest::maxDiff(dst, src), 0);

        // One column short, one row short, and the sides swapped. The last has the same 200 pixels
        // as the image, so comparing areas alone would let it through.
        for (const auto& [bw, bh] : {std::pair{19, 10}, std::pair{20, 9}, std::pair{10, 20}}) {
            MP_UI_FreeGlobalBuffers();
            MP_UI_AllocGlobalBuffers(bw, bh);
            EXPECT_EQ(e(20, 10, dst.data(), dst.data(), 6, 6, &p), MP_ZEROPOINTER);
            EXPECT_EQ(kftest::maxDiff(dst, src), 0);
            const uint16_t* g = MP_UI_GetGlobalMaskBuffer();
            // A new mask buffer starts at 65535 throughout, so any other value means that the
            // refused operator wrote to it.
            EXPECT_TRUE(std::all_of(g, g + bw * bh, [](uint16_t v) { return v == 65535; }));
        }
    }
}

TEST_F(MaskTest, FullPreviewShowsTheGreyMask) {
    Rgb16Image img = maskScene();
    MP_Params p = maskParams(0.4f);
    p.p[4][0] = 1.0f;
    std::vector<uint16_t> mask;
    runStack(img, {{MP_calcPixelMaskSaturation, p, true}}, [&](size_t) { mask = globalMask(img.width, img.height); });
    for (size_t i = 0; i < mask.size(); ++i)
        for (int c = 0; c < 3; ++c) ASSERT_EQ(img.px[i * 3 + c], mask[i]);
    // Below 3/16384 nothing is drawn.
    Rgb16Image faint = maskScene();
    // 2.5 of 16384 steps lies just under the limit of 3, so the picture must stay exactly as it
    // was.
    p.p[4][0] = 2.5f / 16384.0f;
    runStack(faint, {{MP_calcPixelMaskSaturation, p, true}});
    EXPECT_EQ(kftest::maxDiff(faint, maskScene()), 0);
}

TEST_F(MaskTest, SoftnessGivesNoneOneOrTwoBlurPasses) {
    // Set to -1 before each run, so a mask operator that reports no blur can be told from one that
    // never calls the observer.
    static int passes = -1;
    setMaskStepObserver([](int n) { passes = n; });
    struct Case {
        float row;
        int passes;
    };
    const float one = 1.0f / 50.0f;
    // The one-pass case needs the product to be exactly 1. If float rounding missed it, that case
    // would test a neighbouring one instead.
    ASSERT_EQ(one * 50.0f * 1.0f, 1.0f);
    // Row times 50 decides: 0.019 gives 0.95 and no pass, exactly 1 gives one pass, and 0.021
    // gives 1.05 and two. A much larger value, 0.3, still gives two.
    for (const Case c : {Case{0.0f, 0}, Case{0.019f, 0}, Case{one, 1}, Case{0.021f, 2}, Case{0.3f, 2}}) {
        Rgb16Image img = maskScene();
        MP_Params p = maskParams();
        p.p[1][0] = c.row;
        passes = -1;
        runStack(img, {{MP_calcPixelMaskHighlights, p, true}});
        EXPECT_EQ(passes, c.passes) << c.row;
    }
}

TEST_F(MaskTest, InvertTakesEffectFromSixTenths) {
    struct Case {
        float row;
        bool inverted;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.59f, false}, Case{0.6f, true}, Case{1.0f, true}}) {
        Rgb16Image img = maskScene();
        MP_Params p = maskParams();
        p.p[3][0] = c.row;
        std::vector<uint16_t> mask;
        runStack(img, {{MP_calcPixelMaskLuminance, p, true}}, [&](size_t) { mask = globalMask(img.width, img.height); });
        // The brightest column is selected unless inverted.
        const uint16_t bright = mask[size_t(img.width - 1)], dark = mask[0];
        EXPECT_EQ(bright > dark, !c.inverted) << c.row;
    }
}

TEST_F(MaskTest, MinMaxSelectsItsWindowAndANarrowOneWhenTheBoundsCross) {
    // Grey pixels at the given luminances.
    const float levels[] = {0.2f, 0.45f, 0.499f, 0.5f, 0.5004f, 0.52f, 0.8f};
    Rgb16Image src(7, 1);
    for (int x = 0; x < 7; ++x)
        for (int c = 0; c < 3; ++c) src.at(x, 0, c) = uint16_t(levels[x] * 65535.0f + 0.5f);
    struct Case {
        float lower, upper;
        std::vector<bool> selected;
    };
    const Case cases[] = {
        {0.4f, 0.6f, {false, true, true, true, true, true, false}},
        // upper <= lower: the window is [0.999 lower, 0.999 lower + 0.001].
        {0.5f, 0.3f, {false, false, false, true, true, false, false}},
    };
    for (const Case& c : cases) {
        Rgb16Image img = src;
        std::vector<uint16_t> mask;
        runStack(img, {{MP_calcPixelMaskMinMax, minMaxParams(c.lower, c.upper), true}},
                 [&](size_t) { mask = globalMask(7, 1); });
        // Anything above 0 counts as selected. Softness is off, so no blur carries the selection
        // over to a neighbour.
        for (int x = 0; x < 7; ++x) EXPECT_EQ(mask[size_t(x)] > 0, c.selected[size_t(x)]) << c.lower << " x=" << x;
    }
}

TEST_F(MaskTest, ImagesWithFewerRowsThanStripes) {
    // Sixteen threads for three rows, so some stripes would have no row of their own.
    MP_UI_ApplyStartValues(16);
    Rgb16Image img = maskScene(40, 3);
    std::vector<uint16_t> mask;
    runStack(img, {{MP_calcPixelMaskLuminance, maskParams(), true}}, [&](size_t) { mask = globalMask(40, 3); });
    EXPECT_EQ(*std::min_element(mask.begin(), mask.end()), 0);
    EXPECT_EQ(*std::max_element(mask.begin(), mask.end()), 65532);
    // A single-row, single-column image runs as well.
    Rgb16Image dot = maskScene(1, 1);
    for (MP_OperatorEntry e : {MP_calcPixelMaskDetail, MP_calcPixelMaskColor}) {
        const auto rc = runStack(dot, {{e, maskParams(), true}});
        EXPECT_EQ(rc[0], MP_SUCCESS);
    }
}

TEST_F(MaskTest, LuminanceMaskSelectsTheBrightPartsOfAPhoto) {
    for (const char* name : {"astronaut.png", "coffee.png"}) {
        const Rgb16Image photo = kftest::skimagePhoto(name);
        if (photo.px.empty()) FAIL() << "python3-skimage not installed (the set-up installs python3-skimage)";
        Rgb16Image img = photo;
        std::vector<uint16_t> mask;
        runStack(img, {{MP_calcPixelMaskLuminance, maskParams(0.5f), true}},
                 [&](size_t) { mask = globalMask(img.width, img.height); });
        size_t bright = 0, brightSel = 0, dark = 0, darkSel = 0;
        for (size_t i = 0; i < mask.size(); ++i) {
            // A plain average of the channels, which need not equal the operator's own luminance.
            // Pixels between 0.4 and 0.6 are therefore left out of both counts.
            const float l = (float(photo.px[i * 3]) + float(photo.px[i * 3 + 1]) + float(photo.px[i * 3 + 2])) /
                            (3.0f * 65535.0f);
            const bool sel = mask[i] > 32767;
            if (l > 0.6f) bright++, brightSel += sel;
            if (l < 0.4f) dark++, darkSel += sel;
        }
        // With no bright or dark pixels the two ratio checks would compare 0 with 0 and pass
        // without testing anything.
        ASSERT_GT(bright, 0u);
        ASSERT_GT(dark, 0u);
        EXPECT_GE(double(brightSel), 0.9 * double(bright)) << name;
        EXPECT_LE(double(darkSel), 0.1 * double(dark)) << name;
    }
}
