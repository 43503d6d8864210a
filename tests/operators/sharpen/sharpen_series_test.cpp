// The Van Cittert series runs all its terms in one banded walk with rolling
// rows; its change must be bit for bit the one the recursion gives when
// every term is a pass over whole planes, for any band cut, radius, order,
// edge rule and thread count, also where a band is thinner than the rows its
// terms reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "common/core_fixture.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"

namespace {

// D <- D + P - G (P + D), n times from D = 0, each blur a row pass (columns
// clamped or wrapped) and then a column pass (rows clamped), every sum from
// 0 in tap order: the recursion with nothing fused.
std::vector<float> referenceSeries(const std::vector<float>& p, int w, int h, float sigma, int n, bool wrap) {
    const int r = MP_SharpenGaussRadius(sigma);
    const std::vector<float> taps = kf_sharpen::gaussTaps(sigma);
    const size_t count = size_t(w) * size_t(h);
    std::vector<float> d(count, 0.0f), s(count), rows(count), g(count);
    auto col = [&](int x) {
        if (wrap) return ((x % w) + w) % w;
        return std::clamp(x, 0, w - 1);
    };
    for (int k = 0; k < n; ++k) {
        for (size_t i = 0; i < count; ++i) s[i] = p[i] + d[i];
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float acc = 0.0f;
                for (int t = 0; t <= 2 * r; ++t)
                    acc += taps[size_t(t)] * s[size_t(y) * size_t(w) + size_t(col(x + t - r))];
                rows[size_t(y) * size_t(w) + size_t(x)] = acc;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float acc = 0.0f;
                for (int t = 0; t <= 2 * r; ++t)
                    acc += taps[size_t(t)] * rows[size_t(std::clamp(y + t - r, 0, h - 1)) * size_t(w) + size_t(x)];
                g[size_t(y) * size_t(w) + size_t(x)] = acc;
            }
        for (size_t i = 0; i < count; ++i) d[i] = d[i] + p[i] - g[i];
    }
    return d;
}

std::vector<float> noisyPlane(int w, int h, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<float> p(size_t(w) * size_t(h));
    for (float& v : p) v = u(gen);
    return p;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class SharpenSeries : public CoreTest {};

TEST_F(SharpenSeries, OneBandedWalkGivesThePlaneByPlaneRecursionBitForBit) {
    struct Size {
        int w, h;
    };
    // Odd sizes, a single row and a single column, images thinner than the
    // reach of the series, and one wide enough for the vector loops.
    const Size sizes[] = {{37, 23}, {1, 19}, {23, 1}, {5, 3}, {70, 41}, {13, 90}};
    // Radii 1, 2, 3, 8, 24 and the largest (64).
    const float sigmas[] = {0.3f, 0.6f, 1.0f, 2.5f, 8.0f, 21.5f};
    ASSERT_EQ(MP_SharpenGaussRadius(21.5f), kf_sharpen::kMaxGaussRadius);
    for (const Size sz : sizes) {
        const std::vector<float> plane = noisyPlane(sz.w, sz.h, unsigned(sz.w * 131 + sz.h));
        for (const float sigma : sigmas)
            for (int n = 1; n <= 6; ++n)
                for (const bool wrap : {false, true}) {
                    const std::vector<float> expected = referenceSeries(plane, sz.w, sz.h, sigma, n, wrap);
                    for (const int threads : {1, 8}) {
                        SCOPED_TRACE(::testing::Message() << sz.w << "x" << sz.h << " sigma " << sigma << " order " << n
                                                          << " wrap " << wrap << " threads " << threads);
                        MP_UI_ApplyStartValues(threads);
                        MP_UI_SetVerbose(0);
                        std::vector<float> d(plane.size(), -1.0f);
                        kf_sharpen::vanCittertDetail(plane.data(), d.data(), sz.w, sz.h, sigma, n, wrap);
                        ASSERT_TRUE(sameBits(d, expected));
                    }
                }
    }
}

// Blocks cut anywhere in rows and columns (single rows and columns, blocks
// thinner than the series' reach) hand every row segment to the receiver
// once, rows in order within a block, with the values of the whole-plane
// pass; wrapped rows are handed whole. Order 0 gives a zero change.
TEST_F(SharpenSeries, BlocksHandTheirRowsToTheReceiver) {
    const int w = 29, h = 40;
    const std::vector<float> plane = noisyPlane(w, h, 7);
    struct Sink {
        std::vector<float> rows;
        std::vector<int> hits;
        int w = 0, lastY = -1;
        bool ordered = true;
    };
    auto receive = [](void* ctx, int y, int x0, int x1, const float* d) {
        auto* s = static_cast<Sink*>(ctx);
        s->ordered = s->ordered && y > s->lastY;
        s->lastY = y;
        for (int x = x0; x < x1; ++x) {
            s->rows[size_t(y) * size_t(s->w) + size_t(x)] = d[x - x0];
            ++s->hits[size_t(y) * size_t(s->w) + size_t(x)];
        }
    };
    const std::pair<int, int> rowCuts[] = {{0, 3}, {3, 4}, {4, 21}, {21, 40}};
    const std::pair<int, int> colCuts[] = {{0, 1}, {1, 6}, {6, 7}, {7, 29}};
    for (const float sigma : {0.6f, 2.5f})
        for (const int n : {0, 1, 4})
            for (const bool wrap : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "sigma " << sigma << " order " << n << " wrap " << wrap);
                const std::vector<float> expected =
                    n == 0 ? std::vector<float>(plane.size(), 0.0f) : referenceSeries(plane, w, h, sigma, n, wrap);
                const std::vector<float> taps = kf_sharpen::gaussTaps(sigma);
                kf_sharpen::SeriesSpec spec;
                spec.plane = plane.data();
                spec.width = w;
                spec.height = h;
                spec.taps = taps.data();
                spec.radius = MP_SharpenGaussRadius(sigma);
                spec.order = n;
                spec.wrap = wrap;
                Sink sink;
                sink.rows.assign(plane.size(), -1.0f);
                sink.hits.assign(plane.size(), 0);
                sink.w = w;
                std::vector<float> acc(plane.size(), -1.0f);
                for (const auto& [y0, y1] : rowCuts)
                    for (const auto& [x0, x1] : wrap ? std::vector<std::pair<int, int>>{{0, w}}
                                                     : std::vector<std::pair<int, int>>(std::begin(colCuts),
                                                                                        std::end(colCuts))) {
                        sink.lastY = -1;
                        kf_sharpen::vanCittertBand(spec, y0, y1, x0, x1, nullptr, receive, &sink);
                        kf_sharpen::vanCittertBand(spec, y0, y1, x0, x1, acc.data(), nullptr, nullptr);
                    }
                EXPECT_TRUE(sink.ordered);
                EXPECT_TRUE(std::all_of(sink.hits.begin(), sink.hits.end(), [](int c) { return c == 1; }));
                EXPECT_TRUE(sameBits(sink.rows, expected));
                EXPECT_TRUE(sameBits(acc, expected));
            }
}

// A wide image is cut into strips of columns (the more, the wider the
// reach); the result stays the whole-plane one.
TEST_F(SharpenSeries, StripsOfAWideImageGiveTheSameChange) {
    const int w = 2500, h = 12;
    const std::vector<float> plane = noisyPlane(w, h, 3);
    kf_sharpen::SeriesSpec spec;
    spec.width = w;
    spec.height = h;
    spec.radius = MP_SharpenGaussRadius(8.0f);
    spec.order = 6;
    ASSERT_GT(kf_sharpen::seriesStrips(spec), 1);
    for (const int threads : {1, 8}) {
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
        std::vector<float> d(plane.size(), -1.0f);
        kf_sharpen::vanCittertDetail(plane.data(), d.data(), w, h, 8.0f, 6, false);
        EXPECT_TRUE(sameBits(d, referenceSeries(plane, w, h, 8.0f, 6, false))) << threads;
    }
}

}  // namespace
