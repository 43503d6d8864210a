// The merge record's row operations: the fixed-point fusion (exactness,
// the weight floor, band independence, no entry), the luminance map and the
// weight normalisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "core/optables.h"
#include "merge/merge_record.h"

using kf::merge::EMergeRowOp;
using kf::merge::SMergeData;

namespace {

// Owns the buffers of one test exposure: three image samples per pixel, but one weight and one
// correction per pixel.
struct Exposure {
    std::vector<uint16_t> image, weight;
    std::vector<int16_t> correction;
};

// The image is pseudo-random but repeatable, since the same seed gives the same samples. Weight
// and correction are constant over the whole map, and tests that need varied maps overwrite them
// afterwards.
Exposure exposure(int w, int h, uint16_t weight, int16_t correction, uint32_t seed) {
    Exposure e;
    std::mt19937 rng(seed);
    e.image.resize(size_t(w) * size_t(h) * 3);
    for (auto& v : e.image) v = uint16_t(rng());
    e.weight.assign(size_t(w) * size_t(h), weight);
    e.correction.assign(size_t(w) * size_t(h), correction);
    return e;
}

// The returned record holds bare pointers into `ex` and `result`, so both must outlive it and must
// not be resized while it is in use. Calling this again with the same result vector also resets
// that vector.
SMergeData record(int w, int h, std::vector<Exposure>& ex, std::vector<uint16_t>& result) {
    SMergeData d;
    d.width = w;
    d.height = h;
    for (size_t k = 0; k < ex.size(); ++k)
        d.entries[k] = {ex[k].image.data(), ex[k].weight.data(), ex[k].correction.data()};
    d.entryCount = int(ex.size());
    // 777 marks samples nobody has written, which lets tests detect untouched rows. The fill comes
    // before data() is taken because assign may reallocate.
    result.assign(size_t(w) * size_t(h) * 3, 777);
    d.result = result.data();
    return d;
}

class MergeRecord : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MP_MT_CalcSignedPowerTable(0.5f);  // every correction about itself
    }
};

}  // namespace

TEST_F(MergeRecord, OneExposureIsScaledBy8191Over8192OrKeptExactly) {
    const struct {
        uint16_t weight;
        // True where the factor comes out as exactly 8192. Weights 1 and 17 are raised to the
        // floor of 32 and so count as a power of two. For 40000: 2^30 / 40000 = 26843, halved to
        // 13421, times 20000 is 268420000, and >> 15 gives 8191, so the value is scaled down
        // slightly.
        bool exact;
    } cases[] = {{65535, false}, {32, true}, {64, true}, {1024, true}, {32768, true}, {1, true}, {17, true},
                 {40000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        std::vector<Exposure> ex{exposure(19, 7, c.weight, 0, 5)};
        std::vector<uint16_t> result;
        SMergeData d = record(19, 7, ex, result);
        d.FuseRows(0, 7);
        for (size_t i = 0; i < result.size(); ++i) {
            const uint16_t v = ex[0].image[i];
            const uint16_t expect = c.exact ? v : uint16_t((uint32_t(v) * 8191u) >> 13);
            ASSERT_EQ(result[i], expect) << i;
        }
    }
    // The example of the fixed point: 65535 at weight 65535 becomes 65527.
    std::vector<Exposure> ex{exposure(3, 1, 65535, 0, 1)};
    std::fill(ex[0].image.begin(), ex[0].image.end(), 65535);
    std::vector<uint16_t> result;
    record(3, 1, ex, result).FuseRows(0, 1);
    EXPECT_EQ(result[0], 65527);
}

// A correction that drives a weight below 32 is raised to 32: the weight
// sum never becomes 0 and the pixel keeps its value.
TEST_F(MergeRecord, WeightFloorKeepsEveryPixelDefined) {
    std::vector<Exposure> ex{exposure(8, 4, 40, -32768, 2), exposure(8, 4, 1, -20000, 3)};
    std::vector<uint16_t> result;
    SMergeData d = record(8, 4, ex, result);
    // The floored weights sum to 64: 2^30 / 64 halved is 8388608, times 16 (half of 32) and >> 15
    // gives 4096. The products are added before the single shift; shifting each one alone would
    // turn two samples of 1 into 0 instead of 1.
    d.FuseRows(0, 4);
    // both weights at 32: the plain mean (f = 4096 each)
    for (size_t i = 0; i < result.size(); ++i)
        ASSERT_EQ(result[i], uint16_t((4096u * ex[0].image[i] + 4096u * ex[1].image[i]) >> 13));
}

TEST_F(MergeRecord, FusionIsTheSameForAnyBandSplit) {
    const int w = 61, h = 97;
    std::vector<Exposure> ex{exposure(w, h, 0, 0, 11), exposure(w, h, 0, 0, 12), exposure(w, h, 0, 0, 13)};
    std::mt19937 rng(4);
    for (auto& e : ex) {
        // Gives 1 to 65535, so no base weight is 0.
        for (auto& v : e.weight) v = uint16_t(1 + rng() % 65535);
        // The cast to int comes before the subtraction because rng() is unsigned and would wrap;
        // the result covers the full range from -32768 to 32767.
        for (auto& v : e.correction) v = int16_t(int(rng() % 65536) - 32768);
    }
    std::vector<uint16_t> whole, banded, pooled, odd;
    record(w, h, ex, whole).FuseRows(0, h);
    SMergeData b = record(w, h, ex, banded);
    // 97 is not a multiple of 5, so the last band starts at row 95 and is cut to two rows.
    for (int y = 0; y < h; y += 5) b.FuseRows(y, std::min(h, y + 5));
    EXPECT_TRUE(kf::merge::RunMergeBands(EMergeRowOp::FuseRows, record(w, h, ex, pooled)));
    EXPECT_TRUE(kf::merge::RunMergeBands(EMergeRowOp::FuseRows, record(w, h, ex, odd), 7));
    EXPECT_EQ(banded, whole);
    EXPECT_EQ(pooled, whole);
    EXPECT_EQ(odd, whole);
    // Had no run written anything, all four results would still be filled with 777 and the
    // comparisons above would pass.
    EXPECT_NE(std::count(whole.begin(), whole.end(), 777), std::ptrdiff_t(whole.size()));
}

// An entry without a correction map fuses as one whose map is all zeros (a
// photo whose corrections were never painted holds none).
TEST_F(MergeRecord, NoCorrectionMapFusesAsZeros) {
    const int w = 37, h = 23;
    std::vector<Exposure> ex{exposure(w, h, 0, 0, 21), exposure(w, h, 0, 0, 22)};
    std::mt19937 rng(9);
    for (auto& e : ex)
        for (auto& v : e.weight) v = uint16_t(1 + rng() % 65535);
    // Each entry loses its map in turn, so the first and the last position are both covered.
    for (int blank : {0, 1}) {
        SCOPED_TRACE(blank);
        std::vector<uint16_t> zeros, none;
        SMergeData a = record(w, h, ex, zeros);
        SMergeData b = record(w, h, ex, none);
        b.entries[size_t(blank)].correction = nullptr;
        // A missing correction leaves the entry in the fusion, unlike a missing weight map, which
        // takes it out.
        EXPECT_EQ(b.FusionCount(), 2);
        a.FuseRows(0, h);
        b.FuseRows(0, h);
        EXPECT_EQ(none, zeros);
    }
}

// Without a complete entry there is nothing to divide by: the rows stay as
// they were (an integer division by zero otherwise).
TEST_F(MergeRecord, NoCompleteEntryLeavesTheResult) {
    std::vector<Exposure> ex{exposure(5, 5, 100, 0, 1)};
    std::vector<uint16_t> result;
    SMergeData d = record(5, 5, ex, result);
    d.entries[0].weight = nullptr;
    d.FuseRows(0, 5);
    d.entryCount = 0;
    d.FuseRows(0, 5);
    d.LuminanceMapRows(0, 5);
    // 5 x 5 pixels with three samples each make 75, so not one sample was touched.
    EXPECT_EQ(std::count(result.begin(), result.end(), 777), 75);
    // an empty or reversed band changes nothing either
    d = record(5, 5, ex, result);
    // The fresh record has its weight map and entry count back, so only the row range can keep
    // these calls from writing.
    d.FuseRows(3, 3);
    d.FuseRows(4, 2);
    d.LuminanceMapRows(5, 1);
    EXPECT_EQ(std::count(result.begin(), result.end(), 777), 75);
}

TEST_F(MergeRecord, LuminanceMapColoursBlackAndWhite) {
    const auto& ramp = kf::merge::LuminanceRamp();
    EXPECT_EQ(ramp[0], (std::array<uint16_t, 3>{65535, 0, 65535}));
    EXPECT_EQ(ramp[255], (std::array<uint16_t, 3>{65535, 1279, 0}));
    const struct {
        uint16_t level;
        std::array<uint16_t, 3> colour;
    } cases[] = {{0, {65535, 0, 65535}}, {65535, {65535, 1279, 0}}, {32768, ramp[128]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<Exposure> ex{exposure(6, 4, 1, 0, 1), exposure(6, 4, 1, 0, 2)};
        // With every sample of both exposures at one level, the expected colour does not depend on
        // how channels or exposures are combined. Level 32768 is 128 * 256 and lands on ramp entry
        // 128.
        for (auto& e : ex) std::fill(e.image.begin(), e.image.end(), c.level);
        std::vector<uint16_t> result;
        SMergeData d = record(6, 4, ex, result);
        EXPECT_TRUE(kf::merge::RunMergeBands(EMergeRowOp::LuminanceMapRows, d));
        for (size_t i = 0; i < result.size(); i += 3)
            ASSERT_EQ((std::array<uint16_t, 3>{result[i], result[i + 1], result[i + 2]}), c.colour);
    }
}

TEST_F(MergeRecord, WeightNormalisationFillsTheFlagsConstant) {
    std::vector<Exposure> ex{exposure(7, 6, 100, 0, 1)};
    // One map value per pixel, 7 x 6 = 42, preset to 5, which is neither of the two constants the
    // operation writes.
    std::vector<uint16_t> result, map(42, 5);
    SMergeData d = record(7, 6, ex, result);
    d.outputMap = map.data();
    kf::merge::RunMergeRowOp(EMergeRowOp::NormalizeRows, d, 0, 3, 1);
    // The last argument is the flag: 1 fills rows 0 to 2 (the first 21 values) with 65535, and 0
    // fills the other three rows with 0.
    kf::merge::RunMergeRowOp(EMergeRowOp::NormalizeRows, d, 3, 6, 0);
    EXPECT_TRUE(std::all_of(map.begin(), map.begin() + 21, [](uint16_t v) { return v == 65535; }));
    EXPECT_TRUE(std::all_of(map.begin() + 21, map.end(), [](uint16_t v) { return v == 0; }));
    std::fill(map.begin(), map.end(), 5);
    // Without its weight map the entry is skipped, so the output map keeps its 5s even with the
    // flag set.
    d.entries[0].weight = nullptr;
    d.NormalizeWeightRows(0, 6, 1);
    EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](uint16_t v) { return v == 5; }));
}

TEST(MergeBands, LastBandEndsAtTheHeight) {
    for (int h : {1, 31, 32, 33, 1000, 4321}) {
        int start = 0, rows = 0;
        // Each band starts where the previous one ended, so there are no gaps or overlaps. Heights
        // below 32 leave some bands empty, which is why an end may equal its start.
        for (int j = 0; j < 32; ++j) {
            const int end = kf::merge::MergeBandEnd(j, 32, h);
            EXPECT_GE(end, start);
            rows += end - start;
            start = end;
        }
        EXPECT_EQ(start, h);
        EXPECT_EQ(rows, h);
    }
}
