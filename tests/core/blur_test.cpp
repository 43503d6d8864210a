// Box blurs: exact integer results, radius schedules, edge rules, threading.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/blur.h"
#include "core/mp_core.h"
#include "core/mp_params.h"

namespace {

// Straightforward one-iteration box blur of a single-channel 16-bit plane,
// summing each window directly (no running sums).
template <typename T>
std::vector<T> referencePass(const std::vector<T>& in, int w, int h, int r, bool wrap, bool wrapRows) {
    // The cap depends on the width alone, yet it also sets the radius of the vertical pass. A
    // plane one pixel wide is therefore blurred with radius 0 whatever its height.
    r = std::min(r, w - 1);
    // The weight of one tap in 1/65536 units, rounded down. Radius 1 gives 65536 / 3 = 21845, and
    // three of these add up to 65535, so the weights fall just short of a whole.
    const int64_t f = 65536 / (2 * r + 1);
    // A C++ remainder keeps the sign of its left operand, so n is added before the second
    // remainder. In a row of 6, index -1 wraps to 5, while clamping gives 0.
    auto idx = [&](int i, int n) {
        const bool wrapped = n == w ? wrap : wrapRows;
        return wrapped ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
    };
    std::vector<T> tmp(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int k = -r; k <= r; ++k) s += in[size_t(y) * w + idx(x + k, w)];
            // Shifting by 8 before and after the multiplication is part of the expected result. At
            // radius 1 a row of 65535 sums to 196605, which becomes 767 and then 21845 * 767 >> 8
            // = 65449; a single shift by 16 at the end would give 65534.
            tmp[size_t(y) * w + x] = T((f * (s >> 8)) >> 8);
        }
    // The vertical pass reads the finished horizontal plane. Both passes truncate, so merging them
    // or swapping their order could change the low bits that the tests compare exactly.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            int64_t s2 = 0;
            // The radius is not limited by the height, so a window can hold more rows than the
            // plane. With radius 30 and 23 rows, the clamped sum counts an edge row many times
            // over.
            for (int k = -r; k <= r; ++k) s2 += tmp[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
            if (wrapRows)
                for (int k = -r; k <= r; ++k) s += tmp[size_t(((y + k) % h + h) % h) * w + x];
            else
                s = s2;
            out[size_t(y) * w + x] = T((f * (s >> 8)) >> 8);
        }
    return out;
}
// Applies one edge rule to columns and rows alike. The longer form is needed where columns wrap
// but rows clamp.
template <typename T>
std::vector<T> referencePass(const std::vector<T>& in, int w, int h, int r, bool wrap) {
    return referencePass(in, w, h, r, wrap, wrap);
}

// Fills a plane with repeatable values from lo to hi, both included. The generator relies on
// unsigned arithmetic wrapping at 32 bits, and the same seed gives the same plane on each run, so
// a failing pixel can be reproduced.
template <typename T>
std::vector<T> noisePlane(int w, int h, int lo, int hi, uint32_t seed) {
    std::vector<T> v(size_t(w) * h);
    for (auto& e : v) {
        seed = seed * 214013u + 2531011u;
        // The lowest 8 bits of the state are dropped because they repeat after short periods in a
        // generator of this kind.
        e = T(lo + int((seed >> 8) % uint32_t(hi - lo + 1)));
    }
    return v;
}

// Builds the block for the variants that read radius and iteration count from parameters, in the
// first column of rows 0 and 1. The static block is shared by all calls, so it is cleared first,
// and the caller receives a copy that later calls leave alone.
MP_Params blockFor(float radius, float iterations) {
    static MP_Params p;  // large block; keep it off the stack
    p.clear();
    p.p[0][0] = radius;
    p.p[1][0] = iterations;
    return p;
}

class BlurTest : public CoreTest {};

}  // namespace

// On a constant field clamping and wrapping both fetch the same value, so border pixels and inner
// pixels must agree on one number. That leaves the rounding of the two passes as the only thing
// under test.
TEST_F(BlurTest, ConstantFieldDarkensByTruncation) {
    // Radius 1: 65535 -> 65449 after the horizontal pass -> 65364 after the vertical.
    const int w = 9, h = 7;
    {
        std::vector<uint16_t> a(size_t(w) * h, 65535);
        ASSERT_EQ(MP_MT_BoxBlurGrey16(1, 1, w, h, a.data(), a.data(), 0, 2), 0);
        for (auto v : a) ASSERT_EQ(v, 65364);
        ASSERT_EQ(MP_MT_BoxBlurGrey16(1, 1, w, h, a.data(), a.data(), 0, 2), 0);
        // Second iteration: 3 * 65364 >> 8 = 765 -> 65279, then 3 * 65279 >> 8 = 764 -> 65193.
        for (auto v : a) ASSERT_EQ(v, 65193);
    }
    {
        // The last argument follows the pixel size in bytes in these calls: 2 for one 16-bit
        // channel, 6 for three, 4 for a float and 12 for three floats.
        kftest::Rgb16Image img(w, h, 65535);
        ASSERT_EQ(MP_MT_BoxBlurRGB16(1, 1, w, h, img.data(), img.data(), 0, 6), 0);
        for (auto v : img.px) ASSERT_EQ(v, 65364);
    }
    {
        std::vector<uint16_t> a(size_t(w) * h, 65535);
        MP_Params p = blockFor(1, 1);
        ASSERT_EQ(MP_BoxBlurGrey16Stepped(w, h, a.data(), a.data(), 0, 2, &p), 0);
        for (auto v : a) ASSERT_EQ(v, 65364);
    }
    {
        std::vector<uint16_t> zero(size_t(w) * h, 0);
        ASSERT_EQ(MP_MT_BoxBlurGrey16(3, 1, w, h, zero.data(), zero.data(), 0, 2), 0);
        for (auto v : zero) ASSERT_EQ(v, 0);
    }
    {
        // Negative sums round toward minus infinity: -100 -> -171 -> -256.
        std::vector<int16_t> a(size_t(w) * h, -100), b(size_t(w) * h, -100);
        // The right shift of a negative sum rounds down. Here -300 >> 8 is -2 and 21845 * -2 >> 8
        // is -171; the second pass turns -513 into -3 and that into -256. A division would round
        // toward zero and miss these values.
        ASSERT_EQ(MP_MT_BoxBlurSignedGrey16(1, 1, w, h, a.data(), a.data(), 0, 2), 0);
        MP_Params p = blockFor(1, 1);
        ASSERT_EQ(MP_BoxBlurGrey16(w, h, b.data(), b.data(), 0, 2, &p), 0);
        for (size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i], -256);
            ASSERT_EQ(b[i], -256);
        }
    }
}

// Compares each 16-bit variant with the direct sums for one iteration. The expected planes do not
// depend on the thread count, so a mistake where the work is divided shows up as a difference
// between thread counts.
TEST_F(BlurTest, MatchesDirectWindowSumsForAllVariantsAndThreadCounts) {
    // With 37 columns, radius 100 is cut to 36 while radius 30 is used as it is.
    const int w = 37, h = 23;
    // Radius 30 exceeds the height: vertical windows clamp or wrap several times.
    for (int r : {1, 4, 30, 100}) {
        for (int threads : {1, 3, 8}) {
            MP_UI_ApplyStartValues(threads);
            SCOPED_TRACE(testing::Message() << "r=" << r << " threads=" << threads);
            const auto u = noisePlane<uint16_t>(w, h, 0, 65535, 7);
            const auto s = noisePlane<int16_t>(w, h, -32767, 32767, 11);
            const auto ur = referencePass(u, w, h, r, false);
            const auto sr = referencePass(s, w, h, r, false);
            const auto srw = referencePass(s, w, h, r, true);
            // The wrapped references carry both columns and rows around, which is what the Wrap
            // and Stepped variants are held to below. The other variants are held to the clamped
            // ones.
            const auto urw = referencePass(u, w, h, r, true);

            auto a = u;
            ASSERT_EQ(MP_MT_BoxBlurGrey16(r, 1, w, h, a.data(), a.data(), 0, 2), 0);
            EXPECT_EQ(a, ur);
            auto b = s;
            ASSERT_EQ(MP_MT_BoxBlurSignedGrey16(r, 1, w, h, b.data(), b.data(), 0, 2), 0);
            EXPECT_EQ(b, sr);
            MP_Params p = blockFor(float(r), 1);
            auto c = s;
            ASSERT_EQ(MP_BoxBlurGrey16(w, h, c.data(), c.data(), 0, 2, &p), 0);
            EXPECT_EQ(c, sr);
            auto d = s;
            ASSERT_EQ(MP_BoxBlurGrey16Wrap(w, h, d.data(), d.data(), 0, 2, &p), 0);
            EXPECT_EQ(d, srw);
            auto e = u;
            ASSERT_EQ(MP_BoxBlurGrey16Stepped(w, h, e.data(), e.data(), 0, 2, &p), 0);
            EXPECT_EQ(e, urw);

            // RGB16 and RB16: every blurred channel equals the plane blur.
            kftest::Rgb16Image img(w, h), rb(w, h);
            for (size_t i = 0; i < u.size(); ++i)
                for (int ch = 0; ch < 3; ++ch) img.px[i * 3 + ch] = rb.px[i * 3 + ch] = u[i];
            // The output starts at 1234 and is separate from the input, so a write to the green
            // channel would show even if it carried the correct blurred value.
            kftest::Rgb16Image rbOut(w, h, 1234);
            ASSERT_EQ(MP_MT_BoxBlurRGB16(r, 1, w, h, img.data(), img.data(), 0, 6), 0);
            ASSERT_EQ(MP_MT_BoxBlurRB16(r, 1, w, h, rb.data(), rbOut.data(), 0, 6), 0);
            for (size_t i = 0; i < u.size(); ++i) {
                ASSERT_EQ(img.px[i * 3 + 0], ur[i]);
                ASSERT_EQ(img.px[i * 3 + 1], ur[i]);
                ASSERT_EQ(img.px[i * 3 + 2], ur[i]);
                ASSERT_EQ(rbOut.px[i * 3 + 0], ur[i]);
                ASSERT_EQ(rbOut.px[i * 3 + 1], 1234) << "green must not be written";
                ASSERT_EQ(rbOut.px[i * 3 + 2], ur[i]);
            }
        }
    }
}

// Pins how a total radius is divided among iterations. The signed variants use the truncated
// quotient each time, so (3, 2) gives 1, 1. The unsigned ones take the quotient rounded up until
// the radius is used up, giving 2, 1.
TEST_F(BlurTest, RadiusIsSpreadOverIterationsPerVariant) {
    const int w = 40, h = 30;
    const auto u = noisePlane<uint16_t>(w, h, 0, 65535, 3);
    const auto s = noisePlane<int16_t>(w, h, -20000, 20000, 5);
    // Runs the passes one after another in the order of the list. Each pass truncates its result,
    // so a chain is not interchangeable with one pass of the summed radius.
    auto chainU = [&](std::vector<int> radii, bool wrap) {
        auto v = u;
        for (int r : radii) v = referencePass(v, w, h, r, wrap);
        return v;
    };
    auto chainS = [&](std::vector<int> radii) {
        auto v = s;
        for (int r : radii) v = referencePass(v, w, h, r, false);
        return v;
    };

    // (R, I) = (3, 2)
    auto a = s;
    MP_MT_BoxBlurSignedGrey16(3, 2, w, h, a.data(), a.data(), 0, 2);
    EXPECT_EQ(a, chainS({1, 1}));
    auto b = u;
    MP_MT_BoxBlurGrey16(3, 2, w, h, b.data(), b.data(), 0, 2);
    EXPECT_EQ(b, chainU({2, 1}, false));
    auto c = u;
    MP_Params p = blockFor(3, 2);
    MP_BoxBlurGrey16Stepped(w, h, c.data(), c.data(), 0, 2, &p);
    EXPECT_EQ(c, chainU({2, 1}, true));
    auto c2 = s;
    MP_BoxBlurGrey16(w, h, c2.data(), c2.data(), 0, 2, &p);  // trunc(3 / 2) = 1, twice
    EXPECT_EQ(c2, chainS({1, 1}));

    // (R, I) = (1, 3)
    auto d = s;
    EXPECT_EQ(MP_MT_BoxBlurSignedGrey16(1, 3, w, h, d.data(), d.data(), 0, 2), 0);
    // Equality with the input also rules out passes of radius 0, since such a pass would clear the
    // low 8 bits of each value.
    EXPECT_EQ(d, s) << "1 / 3 = 0: nothing is blurred";
    auto e = u;
    MP_MT_BoxBlurGrey16(1, 3, w, h, e.data(), e.data(), 0, 2);
    // The first iteration uses up the whole radius and the remaining two must be skipped. The
    // expected chain is {1} and not {1, 0, 0}, which would clear low bits.
    EXPECT_EQ(e, chainU({1}, false));

    // Iteration counts below 1 blur nothing and succeed.
    auto f = u;
    EXPECT_EQ(MP_MT_BoxBlurGrey16(5, 0, w, h, f.data(), f.data(), 0, 2), 0);
    MP_Params p0 = blockFor(5, 0.5f);
    // This call works on the plane left by the previous one, so the single comparison below covers
    // both the count 0 and the count 0.5.
    EXPECT_EQ(MP_BoxBlurGrey16Stepped(w, h, f.data(), f.data(), 0, 2, &p0), 0);
    EXPECT_EQ(f, u);
}

// The pixel sits in row 4 of 9, so with radius 2 no vertical window that contains it leaves the
// plane. Differences between the two results therefore come from the column rule alone.
TEST_F(BlurTest, WrappingVariantsCarryAcrossTheEdges) {
    const int w = 20, h = 9;
    std::vector<int16_t> img(size_t(w) * h, 0);
    img[size_t(4) * w + 0] = 30000;  // bright pixel at column 0
    MP_Params p = blockFor(2, 1);
    auto clamped = img, wrapped = img;
    ASSERT_EQ(MP_BoxBlurGrey16(w, h, clamped.data(), clamped.data(), 0, 2, &p), 0);
    ASSERT_EQ(MP_BoxBlurGrey16Wrap(w, h, wrapped.data(), wrapped.data(), 0, 2, &p), 0);
    // Radius 2 reaches column 0 from the last two columns: the window of column 18 covers 16, 17,
    // 18, 19 and 0. Column 17 would no longer reach it.
    EXPECT_GT(wrapped[size_t(4) * w + (w - 1)], 0);
    EXPECT_GT(wrapped[size_t(4) * w + (w - 2)], 0);
    EXPECT_EQ(clamped[size_t(4) * w + (w - 1)], 0);
    EXPECT_EQ(clamped[size_t(4) * w + (w - 2)], 0);
    // At column 0 the clamped window counts the bright pixel three times, for offsets -2, -1 and
    // 0, and the wrapped window counts it once. By the reference arithmetic the final values are
    // 3583 and 1177.
    EXPECT_GT(clamped[size_t(4) * w + 0], wrapped[size_t(4) * w + 0]) << "clamping repeats the edge pixel";

    // Vertical wrap: a bright top row reaches the bottom rows only when wrapping.
    std::vector<uint16_t> top(size_t(w) * h, 0);
    for (int x = 0; x < w; ++x) top[x] = 60000;
    auto st = top;
    ASSERT_EQ(MP_BoxBlurGrey16Stepped(w, h, st.data(), st.data(), 0, 2, &p), 0);
    // The window of row 8 covers rows 6, 7, 8, 0 and 1 when rows wrap. Clamped, it covers row 6,
    // row 7 and three times row 8, all of them zero.
    EXPECT_GT(st[size_t(h - 1) * w + 5], 0);
    auto ct = top;
    ASSERT_EQ(MP_MT_BoxBlurGrey16(2, 1, w, h, ct.data(), ct.data(), 0, 2), 0);
    EXPECT_EQ(ct[size_t(h - 1) * w + 5], 0);
}

TEST_F(BlurTest, RadiusIsCappedAtWidthMinusOne) {
    // A 1-pixel-wide image: the radius becomes 0 and each pass drops the low 8 bits.
    std::vector<uint16_t> col(10, 65535);
    // With radius 0 the weight is 65536, so a pass computes (v >> 8) << 8. The first pass turns
    // 65535 into 65280 and the second leaves that unchanged.
    ASSERT_EQ(MP_MT_BoxBlurGrey16(50, 1, 1, 10, col.data(), col.data(), 0, 2), 0);
    for (auto v : col) EXPECT_EQ(v, 65280);
    // Radius far beyond the width equals radius width - 1.
    const int w = 6, h = 5;
    const auto u = noisePlane<uint16_t>(w, h, 0, 65535, 9);
    auto a = u;
    ASSERT_EQ(MP_MT_BoxBlurGrey16(1000, 1, w, h, a.data(), a.data(), 0, 2), 0);
    EXPECT_EQ(a, referencePass(u, w, h, w - 1, false));
}

// The variants disagree on empty images: the RGB blur reports an invalid result for a zero or
// negative side, while the grey blur accepts 0 x 0 as success. Callers that check the return value
// depend on this difference.
TEST_F(BlurTest, InvalidSizesAndPointers) {
    uint16_t px[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(MP_MT_BoxBlurRGB16(2, 1, 0, 5, px, px, 0, 6), MP_RESULT_INVALID);
    EXPECT_EQ(MP_MT_BoxBlurRGB16(2, 1, 5, 0, px, px, 0, 6), MP_RESULT_INVALID);
    EXPECT_EQ(MP_MT_BoxBlurRGB16(2, 1, -3, 5, px, px, 0, 6), MP_RESULT_INVALID);
    EXPECT_EQ(MP_MT_BoxBlurGrey16(2, 1, 2, 1, nullptr, px, 0, 2), MP_ZEROPOINTER);
    EXPECT_EQ(MP_MT_BoxBlurGrey16(2, 1, 0, 0, px, px, 0, 2), MP_SUCCESS);
    EXPECT_EQ(px[0], 1);
}

// The float blurs do not truncate to integers, so results are compared within a tolerance. The
// exceptions are values that must be exactly zero.
TEST_F(BlurTest, FloatBlurs) {
    const int w = 31, h = 17;
    // Constant fields stay (nearly) constant; negative results become 0 in the vertical pass.
    std::vector<float> one(size_t(w) * h, 1.0f), neg(size_t(w) * h, -0.5f);
    ASSERT_EQ(MP_BoxBlurFloat(6, 2, w, h, one.data(), one.data(), 0, 4), 0);
    for (float v : one) ASSERT_NEAR(v, 1.0f, 1e-5f);
    ASSERT_EQ(MP_BoxBlurFloat(2, 1, w, h, neg.data(), neg.data(), 0, 4), 0);
    for (float v : neg) ASSERT_EQ(v, 0.0f);

    // Vec3: an impulse spreads into a (2r+1)^2 box of equal weights.
    std::vector<float> rgb(size_t(w) * h * 3, 0.0f);
    const int cx = 15, cy = 8, r = 2;
    // The impulse is 25 because the box has 5 x 5 pixels, which makes each of them 1. Its centre
    // lies more than 2 pixels from each border, so no edge rule disturbs the shape or the total.
    rgb[(size_t(cy) * w + cx) * 3 + 1] = 25.0f;
    ASSERT_EQ(MP_MT_BoxBlurVec3(r, 1, w, h, rgb.data(), rgb.data(), 0, 12), 0);
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float g = rgb[(size_t(y) * w + x) * 3 + 1];
            const bool inside = std::abs(x - cx) <= r && std::abs(y - cy) <= r;
            ASSERT_NEAR(g, inside ? 1.0f : 0.0f, 1e-5f) << x << "," << y;
            ASSERT_EQ(rgb[(size_t(y) * w + x) * 3 + 0], 0.0f);
            total += g;
        }
    EXPECT_NEAR(total, 25.0, 1e-3);
}

// The multi-threaded 16-bit blurs over several iterations equal the chain of
// direct window sums, channel by channel, for boxes summed tap by tap (radius
// 2), by running sums (radius 12 and 17, the latter with rows long enough for
// an inner span without the edge rule) and beyond the fused passes (radius
// 70); odd sizes cut into many bands (211 rows) and into one, 1 and 8 jobs,
// in place and into a separate image, with even and odd iteration counts.
TEST_F(BlurTest, IteratedBlursEqualReferenceChainsInBandsAndInPlace) {
    // The last three sizes are narrower than some radius or have a single row or column. In the
    // 7-pixel row, radii 12, 17 and 70 all become 6, and in the 1-pixel row each radius becomes 0.
    const int sizes[][2] = {{53, 211}, {181, 67}, {7, 5}, {1, 9}, {40, 1}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        std::vector<uint16_t> plane[3];
        // Each channel gets its own seed, so swapped or mixed channels cannot pass unnoticed.
        for (int c = 0; c < 3; ++c) plane[c] = noisePlane<uint16_t>(w, h, 0, 65535, 20 + c);
        const auto signedPlane = noisePlane<int16_t>(w, h, -32767, 32767, 31);
        kftest::Rgb16Image img(w, h);
        for (size_t i = 0; i < plane[0].size(); ++i)
            for (int c = 0; c < 3; ++c) img.px[i * 3 + c] = plane[c][i];
        for (int jobs : {1, 8}) {
            MP_UI_ApplyStartValues(jobs);
            for (int r : {2, 12, 17, 70})
                for (int iterations : {1, 2, 3}) {
                    SCOPED_TRACE(testing::Message() << w << "x" << h << " r=" << r << " iterations=" << iterations
                                                    << " jobs=" << jobs);
                    // The total is a multiple of the count, so rounding the quotient up or down
                    // gives the same radius r for each iteration. The width cap must act on each
                    // step: for 7 columns and a total of 36 in three iterations each step has
                    // radius 6, while capping the total first would leave 2.
                    const int total = r * iterations;
                    std::vector<uint16_t> want[3];
                    for (int c = 0; c < 3; ++c) {
                        want[c] = plane[c];
                        for (int k = 0; k < iterations; ++k) want[c] = referencePass(want[c], w, h, r, false);
                    }
                    // The separate image is prefilled with 7 so that pixels a band fails to write
                    // differ from the expected noise.
                    kftest::Rgb16Image sep(w, h, 7), inPlace = img;
                    ASSERT_EQ(MP_MT_BoxBlurRGB16(total, iterations, w, h, img.data(), sep.data(), 0, 6), 0);
                    ASSERT_EQ(MP_MT_BoxBlurRGB16(total, iterations, w, h, inPlace.data(), inPlace.data(), 0, 6), 0);
                    kftest::Rgb16Image rb = img;
                    ASSERT_EQ(MP_MT_BoxBlurRB16(total, iterations, w, h, rb.data(), rb.data(), 0, 6), 0);
                    for (size_t i = 0; i < plane[0].size(); ++i)
                        for (int c = 0; c < 3; ++c) {
                            ASSERT_EQ(sep.px[i * 3 + c], want[c][i]) << "pixel " << i << " channel " << c;
                            ASSERT_EQ(inPlace.px[i * 3 + c], want[c][i]) << "in place, pixel " << i;
                            ASSERT_EQ(rb.px[i * 3 + c], c == 1 ? plane[1][i] : want[c][i]) << "red/blue " << i;
                        }

                    // Grey maps: unsigned with the radius in steps of
                    // ceil(R / I), signed, and columns wrapped around the seam.
                    std::vector<uint16_t> u = plane[0], uw(plane[0].size(), 0);
                    std::vector<int16_t> sg = signedPlane;
                    ASSERT_EQ(MP_MT_BoxBlurGrey16(total, iterations, w, h, u.data(), u.data(), 0, 2), 0);
                    ASSERT_EQ(MP_MT_BoxBlurGrey16WrapH(total, iterations, w, h, plane[0].data(), uw.data()), 0);
                    ASSERT_EQ(MP_MT_BoxBlurSignedGrey16(total, iterations, w, h, sg.data(), sg.data(), 0, 2), 0);
                    std::vector<uint16_t> wantWrap = plane[0];
                    std::vector<int16_t> wantSigned = signedPlane;
                    for (int k = 0; k < iterations; ++k) {
                        // This variant wraps columns but clamps rows, so the two edge rules are
                        // passed separately.
                        wantWrap = referencePass(wantWrap, w, h, r, true, false);
                        wantSigned = referencePass(wantSigned, w, h, r, false);
                    }
                    EXPECT_EQ(u, want[0]);
                    EXPECT_EQ(uw, wantWrap);
                    EXPECT_EQ(sg, wantSigned);
                }
        }
    }
}

// The rows of one small box, walked in order (and, on a second walker,
// from a later row on and with a jump), are the rows the plane blurs give:
// columns clamped and wrapped, rows clamped at the top and bottom, a box
// wider than the row held to it, on the edge rows and inside.
TEST_F(BlurTest, RowWalkerEqualsTheRowsOfThePlaneBlur) {
    // Besides the ordinary plane, these sizes give a single column, a single row and a plane
    // smaller than the box in both directions.
    const int sizes[][2] = {{37, 23}, {1, 6}, {5, 1}, {2, 2}};
    for (const auto& sz : sizes) {
        const int w = sz[0], h = sz[1];
        const auto plane = noisePlane<uint16_t>(w, h, 0, 65535, 41);
        for (int r : {1, 3})
            for (bool wrap : {false, true}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " r=" << r << " wrap=" << wrap);
                std::vector<uint16_t> whole(plane.size());
                if (wrap) {
                    ASSERT_EQ(MP_MT_BoxBlurGrey16WrapH(r, 1, w, h, plane.data(), whole.data()), 0);
                } else {
                    std::vector<uint16_t> in = plane;
                    ASSERT_EQ(MP_MT_BoxBlurGrey16(r, 1, w, h, in.data(), whole.data(), 0, 2), 0);
                }
                std::vector<uint16_t> row(size_t(w), 7);
                // Two walkers read the same plane so that the jumps of one cannot disturb the rows
                // the other carries forward. Each must be started before its first row is
                // requested.
                MP_BoxBlurGrey16Rows all, some;
                all.start(r, w, h, plane.data(), wrap);
                some.start(r, w, h, plane.data(), wrap);
                for (int y = 0; y < h; ++y) {
                    all.row(y, row.data());
                    ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.begin() + std::ptrdiff_t(y) * w)) << "row " << y;
                }
                // Starts in the middle, jumps once by 2r + 2 rows and then goes row by row. With
                // 23 rows and r = 1 the order is 11, 15, 16 and so on. Row 11 needs rows 10 to 12
                // and row 15 needs 14 to 16, so nothing summed for the first can serve the second.
                // The smaller planes end before the jump lands.
                for (int y = h / 2; y < h; y += (y == h / 2 ? 2 * r + 2 : 1)) {
                    some.row(y, row.data());
                    ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.begin() + std::ptrdiff_t(y) * w))
                        << "row " << y << " after a start or jump";
                }
            }
    }
}
