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
                for (int t = 0; t <= 2 * r; ++t) acc += taps[size_t(t)] * s[size_t(y) * size_t(w) + size_t(col(x + t - r))];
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

// A band hands its rows to the receiver in order, each once, with the
// values of the whole-plane pass; order 0 gives a zero change.
TEST_F(SharpenSeries, BandRowsReachTheReceiverInOrder) {
    const int w = 29, h = 40;
    const std::vector<float> plane = noisyPlane(w, h, 7);
    const float sigma = 1.0f;
    const std::vector<float> taps = kf_sharpen::gaussTaps(sigma);
    for (const int n : {0, 4}) {
        const std::vector<float> expected =
            n == 0 ? std::vector<float>(plane.size(), 0.0f) : referenceSeries(plane, w, h, sigma, n, false);
        kf_sharpen::SeriesSpec spec;
        spec.plane = plane.data();
        spec.width = w;
        spec.height = h;
        spec.taps = taps.data();
        spec.radius = MP_SharpenGaussRadius(sigma);
        spec.order = n;
        struct Sink {
            std::vector<float> rows;
            std::vector<int> order;
            int w = 0;
        } sink;
        sink.rows.assign(plane.size(), -1.0f);
        sink.w = w;
        auto receive = [](void* ctx, int y, const float* d) {
            auto* s = static_cast<Sink*>(ctx);
            s->order.push_back(y);
            std::copy(d, d + s->w, s->rows.begin() + std::ptrdiff_t(size_t(y) * size_t(s->w)));
        };
        // Bands cut at rows 0, 3, 4, 21, 40 (one of a single row).
        for (const auto& [y0, y1] : {std::pair{0, 3}, std::pair{3, 4}, std::pair{4, 21}, std::pair{21, 40}})
            kf_sharpen::vanCittertBand(spec, y0, y1, nullptr, receive, &sink);
        std::vector<int> all(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) all[size_t(y)] = y;
        EXPECT_EQ(sink.order, all) << n;
        EXPECT_TRUE(sameBits(sink.rows, expected)) << n;
    }
}

}  // namespace
