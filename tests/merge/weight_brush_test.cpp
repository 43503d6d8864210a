// The weight-correction brushes: the hard brush's dome and saturation, its
// clipping, and the soft brush's smoothing (which leaves a constant map
// alone and takes its missing columns across a panorama's seam).
#include <gtest/gtest.h>

#include <vector>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "merge/weight_brush.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace weight_brush_test {

namespace {
constexpr int kW = 40, kH = 30;
int16_t at(const std::vector<int16_t>& m, int x, int y) { return m[size_t(y) * kW + size_t(x)]; }
}  // namespace

class WeightBrush : public CoreTest {};

TEST_F(WeightBrush, HardBrushDome) {
    std::vector<int16_t> map(kW * kH, 0);
    MP_UI_PaintWeightCorrection(kW, kH, 20.0f, 15.0f, map.data(), 8.0f, 1.0f);
    EXPECT_EQ(at(map, 20, 15), 32767);
    EXPECT_EQ(at(map, 25, 15), 19967);
    EXPECT_EQ(at(map, 15, 15), 19967);
    EXPECT_EQ(at(map, 20, 20), 19967);
    EXPECT_EQ(at(map, 28, 15), 0);
    EXPECT_EQ(at(map, 29, 15), 0);

    // Two full negative strokes saturate at -32767, never -32768.
    std::vector<int16_t> neg(kW * kH, 0);
    for (int i = 0; i < 2; ++i) MP_UI_PaintWeightCorrection(kW, kH, 20.0f, 15.0f, neg.data(), 8.0f, -1.0f);
    EXPECT_EQ(at(neg, 20, 15), -32767);
    for (int16_t v : neg) EXPECT_GE(v, -32767);
}

TEST_F(WeightBrush, HardBrushClipsAndIgnoresEmptyStrokes) {
    struct Case {
        float cx, cy, r;
        bool changes;
    } cases[] = {
        {20, 15, 0.5f, false},   // R = 0: the single pixel gets 0
        {-5, 15, 8, true},       // centre outside, disc reaching in
        {-9, 15, 8, false},      // square misses the map
        {45, 15, 4, false},
        {20, 38, 8, false},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> map(kW * kH, 0);
        MP_UI_PaintWeightCorrection(kW, kH, c.cx, c.cy, map.data(), c.r, 1.0f);
        bool changed = false;
        for (int16_t v : map) changed |= v != 0;
        EXPECT_EQ(changed, c.changes) << c.cx << "," << c.cy << " r " << c.r;
    }
    MP_UI_PaintWeightCorrection(kW, kH, 20, 15, nullptr, 8, 1);  // no map: nothing happens
}

TEST_F(WeightBrush, SoftBrushSmoothsOnlyWhereTheMapVaries) {
    std::vector<int16_t> constant(kW * kH, 1234);
    MP_UI_SmoothWeightCorrection(kW, kH, 20.0f, 15.0f, constant.data(), 10.0f);
    for (int16_t v : constant) EXPECT_EQ(v, 1234);

    // A spike is pulled down towards its blurred surroundings; the last row
    // and column of the map never change.
    std::vector<int16_t> spike(kW * kH, 0);
    spike[size_t(15) * kW + 20] = 30000;
    spike[size_t(kH - 1) * kW + 39] = 500;
    MP_UI_SmoothWeightCorrection(kW, kH, 20.0f, 15.0f, spike.data(), 10.0f);
    EXPECT_LT(at(spike, 20, 15), 3000);
    MP_UI_SmoothWeightCorrection(kW, kH, 39.0f, 29.0f, spike.data(), 10.0f);
    EXPECT_EQ(at(spike, 39, 29), 500);
}

TEST_F(WeightBrush, SoftBrushReadsAcrossThePanoramaSeam) {
    // Left border columns hold a value; near the right border the blurred
    // window takes its missing columns from there only in panorama mode.
    constexpr int w = 200;
    auto stroke = [](int panorama) {
        MP_UI_SetPanoramaSource(panorama);
        std::vector<int16_t> map(w * kH, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < 6; ++x) map[size_t(y) * w + size_t(x)] = 20000;
        MP_UI_SmoothWeightCorrection(w, kH, 195.0f, 15.0f, map.data(), 6.0f);
        return map[size_t(15) * w + 195];
    };
    EXPECT_EQ(stroke(0), 0);
    EXPECT_GT(stroke(1), 0);
    MP_UI_SetPanoramaSource(0);
}

}  // namespace weight_brush_test
