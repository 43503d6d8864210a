/*
 * Checks bilinear samplers for 16-bit and 8-bit three-channel images against values worked out in
 * fixed point, with fractions in steps of 1/16384. Apart from the zoom-table form, integer results
 * must match exactly, and float forms must equal the integer result times kInv. Positions outside
 * the image clamp to the border or wrap round, depending on the sampler. Several tests sample the
 * same synthetic image type, and the last compares interp3 with interp on seeded noise.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/mp_init.h"
#include "core/samplers.h"

namespace {

// Image whose channels are distinct functions of the position, so a wrong
// tap, channel or row stride shows.
struct Image16 {
    int w, h;
    std::vector<uint16_t> px;
    Image16(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t o = (size_t(y) * size_t(w) + size_t(x)) * 3;
                // The small sizes used here keep all three channels inside 16 bits, so the casts
                // cut nothing off: at 9 x 6 this channel peaks at 8 * 600 + 5 * 7 = 4835.
                px[o] = uint16_t(x * 600 + y * 7);
                px[o + 1] = uint16_t(30000 + x * 13 - y * 300);
                px[o + 2] = uint16_t(65535 - x * 500 - y * 11);
            }
    }
    int at(int x, int y, int c) const { return px[(size_t(y) * size_t(w) + size_t(x)) * 3 + c]; }
};

// Exact float comparisons work because the expected side multiplies the same integer by this same
// factor.
constexpr float kInv = 1.0f / 65535.0f;

}  // namespace

TEST(PixelSampler, CentreOfTwoByTwo) {
    // Left column 0, right column 65535.
    const uint16_t img[12] = {0, 0, 0, 65535, 65535, 65535, 0, 0, 0, 65535, 65535, 65535};
    int r, g, b;
    MP_GetPixel16BilinearInt(0.5f, 0.5f, 2, 2, img, &r, &g, &b);
    // Both fractions are 8192, so the blend is (0 * 8192 + 65535 * 8192) >> 14 = 32767.5, and the
    // shift drops the half.
    EXPECT_EQ(r, 32767);
    EXPECT_EQ(b, 32767);
    EXPECT_EQ(MP_GetPixel16BilinearGInt(0.5f, 0.5f, 2, 2, img), 32767);
    uint16_t sr, sg, sb;
    MP_GetPixel16BilinearShort(0.5f, 0.5f, 2, 2, img, &sr, &sg, &sb);
    EXPECT_EQ(sr, 32767);
    float rgb[3];
    MP_GetPixel16Bilinear(0.5f, 0.5f, 2, 2, img, rgb);
    EXPECT_EQ(rgb[0], 32767.0f * kInv);
    EXPECT_EQ(MP_GetPixel16BilinearR(0.5f, 0.5f, 2, 2, img), 32767.0f * kInv);
    EXPECT_EQ(MP_GetPixel16BilinearB(0.5f, 0.5f, 2, 2, img), 32767.0f * kInv);
    MP_GetPixel16BilinearWrappedInt(0.5f, 0.5f, 2, 2, img, &r, &g, &b);
    EXPECT_EQ(g, 32767);
}

TEST(PixelSampler, ClampedEdgesUseTheBorderPixel) {
    const Image16 im(7, 5);
    const struct {
        float x, y;
        // px, py name the one pixel expected. At x 6.7 both horizontal taps clamp to column 6, and
        // equal taps blend back to their own value whatever the fraction.
        int px, py;
    } cases[] = {{6.7f, 0.0f, 6, 0}, {-0.5f, 2.0f, 0, 2}, {-3.2f, 4.0f, 0, 4}, {3.0f, 4.9f, 3, 4}, {2.0f, -7.5f, 2, 0}};
    for (const auto& c : cases) {
        int r, g, b;
        MP_GetPixel16BilinearInt(c.x, c.y, im.w, im.h, im.px.data(), &r, &g, &b);
        EXPECT_EQ(r, im.at(c.px, c.py, 0)) << c.x << "," << c.y;
        EXPECT_EQ(g, im.at(c.px, c.py, 1)) << c.x << "," << c.y;
        EXPECT_EQ(b, im.at(c.px, c.py, 2)) << c.x << "," << c.y;
    }
}

TEST(PixelSampler, InteriorIsFixedPointBilinear) {
    const Image16 im(9, 6);
    const float x = 3.3f, y = 2.6f;
    // The casts truncate: 0.3 * 16384 gives 4915 and 0.6 * 16384 gives 9830.
    const int fx = int((x - 3.0f) * 16384.0f), fy = int((y - 2.0f) * 16384.0f);
    for (int c = 0; c < 3; ++c) {
        // Each column is blended vertically first, then the two results horizontally. Every shift
        // truncates, so the other order could differ in the last bit. The sums fit an int, since
        // the weights add up to 16384 and 65535 * 16384 is below 2^30.
        const int left = (im.at(3, 2, c) * (16384 - fy) + im.at(3, 3, c) * fy) >> 14;
        const int right = (im.at(4, 2, c) * (16384 - fy) + im.at(4, 3, c) * fy) >> 14;
        const int want = (left * (16384 - fx) + right * fx) >> 14;
        int v[3];
        MP_GetPixel16BilinearInt(x, y, im.w, im.h, im.px.data(), &v[0], &v[1], &v[2]);
        EXPECT_EQ(v[c], want) << c;
    }
    EXPECT_EQ(MP_GetPixel16BilinearG(x, y, im.w, im.h, im.px.data()),
              float(MP_GetPixel16BilinearGInt(x, y, im.w, im.h, im.px.data())) * kInv);
}

TEST(PixelSampler, WrappedTapsAndFraction) {
    // 100 x 2 image: column 99 holds 40000, column 0 holds 0, column 1 20000.
    std::vector<uint16_t> img(100 * 2 * 3, 1000);
    for (int y = 0; y < 2; ++y)
        for (int c = 0; c < 3; ++c) {
            // The remaining columns hold 1000, so a tap that lands one column too far to the left
            // of 99 or right of 1 changes the result.
            img[(size_t(y) * 100 + 99) * 3 + c] = 40000;
            img[(size_t(y) * 100 + 0) * 3 + c] = 0;
            img[(size_t(y) * 100 + 1) * 3 + c] = 20000;
        }
    int r, g, b;
    // x -0.25 -> 99.75: columns 99 and 0, fx 12288.
    MP_GetPixel16BilinearWrappedInt(-0.25f, 0.0f, 100, 2, img.data(), &r, &g, &b);
    EXPECT_EQ(r, (40000 * 4096) >> 14);
    // x 100.5: columns 0 and 1, fx 8192.
    MP_GetPixel16BilinearWrappedInt(100.5f, 0.0f, 100, 2, img.data(), &r, &g, &b);
    EXPECT_EQ(g, (20000 * 8192) >> 14);
    // Far left by several widths.
    MP_GetPixel16BilinearWrappedInt(-300.25f, 0.0f, 100, 2, img.data(), &r, &g, &b);
    // -300.25 needs four widths added to reach 99.75, so adding the width once would not be
    // enough.
    EXPECT_EQ(b, (40000 * 4096) >> 14);
    EXPECT_EQ(MP_GetPixel16BilinearWrappedG(-0.25f, 0.0f, 100, 2, img.data()), float((40000 * 4096) >> 14) * kInv);
    // Rows wrap too: the last row's lower neighbour is row 0.
    const Image16 im(4, 3);
    MP_GetPixel16BilinearWrappedInt(1.0f, 2.5f, 4, 3, im.px.data(), &r, &g, &b);
    // x is whole, so only column 1 counts: rows 2 and 0 hold 614 and 600, and half of each gives
    // 607.
    EXPECT_EQ(r, (im.at(1, 2, 0) * 8192 + im.at(1, 0, 0) * 8192) >> 14);
    float rgb[3];
    MP_GetPixel16BilinearWrapped(1.0f, 2.5f, 4, 3, im.px.data(), rgb);
    EXPECT_EQ(rgb[0], float(r) * kInv);
}

TEST(PixelSampler, EightBitTexturesScaleBy256) {
    const std::vector<uint8_t> white(5 * 4 * 3, 255);
    const float xs[] = {0.0f, 2.37f, 4.9f, -1.5f};
    for (float x : xs) {
        // 255 * 256 = 65280, not 65535, so white comes out as about 0.99611 in the float forms.
        EXPECT_EQ(MP_GetPixel8BilinearG(x, 1.4f, 5, 4, white.data()), 65280) << x;
        EXPECT_EQ(MP_GetPixel8BilinearWrappedGInt(x, 1.4f, 5, 4, white.data()), 65280) << x;
        EXPECT_NEAR(MP_GetPixel8BilinearWrappedG(x, 3.6f, 5, 4, white.data()), 0.99611f, 1e-5f) << x;
        float rgb[3], rg[2];
        MP_GetPixel8Bilinear(x, 2.2f, 5, 4, white.data(), rgb);
        EXPECT_EQ(rgb[2], 65280.0f * kInv);
        MP_GetPixel8BilinearRG(x, 2.2f, 5, 4, white.data(), rg);
        EXPECT_EQ(rg[0], 65280.0f * kInv);
        MP_GetPixel8BilinearWrapped(x, 2.2f, 5, 4, white.data(), rgb);
        EXPECT_EQ(rgb[1], 65280.0f * kInv);
    }
    // Channels stay apart and the 8-bit shift keeps the fraction: half-way
    // between 0 and 100 is 50 * 256.
    const uint8_t tex[6] = {0, 10, 200, 100, 30, 0};
    float rgb[3];
    MP_GetPixel8Bilinear(0.5f, 0.0f, 2, 1, tex, rgb);
    EXPECT_EQ(rgb[0], float(50 * 256) * kInv);
    EXPECT_EQ(rgb[1], float(20 * 256) * kInv);
    EXPECT_EQ(rgb[2], float(100 * 256) * kInv);
}

TEST(PixelSampler, AddAccumulates) {
    const Image16 im(6, 6);
    int r, g, b;
    MP_GetPixel16BilinearInt(2.25f, 3.5f, 6, 6, im.px.data(), &r, &g, &b);
    // The sampler adds to what the sums already hold, so a caller has to zero them before the
    // first call.
    int sr = 0, sg = 0, sb = 0;
    MP_AddPixel16Bilinear(2.25f, 3.5f, 6, 6, im.px.data(), &sr, &sg, &sb);
    MP_AddPixel16Bilinear(2.25f, 3.5f, 6, 6, im.px.data(), &sr, &sg, &sb);
    EXPECT_EQ(sr, 2 * r);
    EXPECT_EQ(sg, 2 * g);
    EXPECT_EQ(sb, 2 * b);
}

TEST(PixelSampler, ZoomTableWeightsDifferByAtMostOne) {
    // Core start fills the zoom table in its identity form.
    ASSERT_EQ(MP_ZoomTable[65535], 16384);
    const Image16 im(8, 8);
    for (float x = -0.6f; x < 8.0f; x += 0.37f)
        for (float y = 0.1f; y < 8.0f; y += 0.83f) {
            uint16_t px[3];
            MP_GetPixel16BilinearZoomTable(x, y, 8, 8, im.px.data(), px);
            int v[3];
            MP_GetPixel16BilinearInt(x, y, 8, 8, im.px.data(), &v[0], &v[1], &v[2]);
            // A weight off by 1/16384 moves a 16-bit value by at most ~4 per level.
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(px[c]), v[c], 8) << x << "," << y << " c" << c;
        }
}

// The three-channel sampler must give interp's integers exactly, for
// extreme values, every fraction and the image's last pixel (where the
// vector path would read past the image and the scalar path takes over).
TEST(PixelSampler, ThreeChannelPathMatchesChannelByChannel) {
    using namespace mp_sampler_detail;
    const int w = 9, h = 7;
    std::vector<uint16_t> img(size_t(w) * size_t(h) * 3);
    // A fixed seed makes each run draw the same image and positions, so a mismatch can be
    // reproduced.
    uint32_t seed = 12345u;
    for (auto& v : img) {
        seed = seed * 1664525u + 1013904223u;
        const uint32_t pick = seed >> 28;
        // The top four bits choose the kind of value: about one in sixteen is 0, one in sixteen is
        // 65535, and the rest lie between 8192 and 65535.
        v = pick == 0 ? 0 : (pick == 1 ? 65535 : uint16_t(seed >> 16));
    }
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The 24 bits kept fit a float exactly and scale to 0 up to 1, so x runs from -1 to about
        // 10 on 9 columns and clamping is hit on both sides.
        const float x = float(seed >> 8) / float(1u << 24) * float(w + 2) - 1.0f;
        seed = seed * 1664525u + 1013904223u;
        const float y = float(seed >> 8) / float(1u << 24) * float(h + 2) - 1.0f;
        // Both samplers get the same corners, so a mismatch can only come from the blending and
        // not from the position.
        const Corners c = clamped(x, y, w, h);
        int v[3];
        interp3(img.data(), c, img.size(), v);
        // Counting keeps a broken path from printing up to 60000 separate failures.
        for (int ch = 0; ch < 3; ++ch) mismatches += v[ch] != interp<14>(img.data(), c, ch);
    }
    EXPECT_EQ(mismatches, 0);
    // Exactly on the last pixel and just before it.
    for (const float x : {float(w - 1), float(w) - 1.5f})
        for (const float y : {float(h - 1), float(h) - 1.25f}) {
            // x takes 8 and 7.5, y takes 6 and 5.75. Random draws may miss the exact corner, so it
            // is tested on its own.
            const Corners c = clamped(x, y, w, h);
            int v[3];
            interp3(img.data(), c, img.size(), v);
            for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(v[ch], interp<14>(img.data(), c, ch)) << x << "," << y;
        }
}
