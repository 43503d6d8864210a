// The polygon mosaic: grid and region counts, repeatability over thread
// counts, flat regions, merging (the bucketed search against the plain pair
// loop), the long-panorama and density faults, and the input read from the
// destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/style/polygonize.h"
#include "operators/style/relief_shared.h"
#include "operators/style/style_entries.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class PolygonizeTest : public CoreTest {};

MP_Params polyBlock(float density) {
    MP_Params p = kfstyle::block(KF_ST_POLYGONIZE_LAYER_ROW);
    p.p[0][0] = 0.1f;  // edge radius 2
    p.p[1][0] = density;
    MP_calcKernelWidthTable(2, &p);
    return p;
}

// The operator reads its input from the destination buffer.
Rgb16Image runPoly(const Rgb16Image& src, MP_Params p, int* status = nullptr) {
    Rgb16Image garbage(src.width, src.height, 0x7777), img = src;
    const int rc = MP_calcPixelPolygonize(unsigned(src.width), unsigned(src.height), garbage.data(), img.data(), 6, 6, &p);
    if (status) *status = rc;
    return img;
}

size_t distinctColours(const Rgb16Image& img) {
    std::set<std::tuple<uint16_t, uint16_t, uint16_t>> s;
    for (size_t i = 0; i < img.px.size(); i += 3) s.emplace(img.px[i], img.px[i + 1], img.px[i + 2]);
    return s.size();
}

}  // namespace

// Density 0 on a square picture: 5 x 5 cells, 36 points, 50 triangles, and
// with outlines, relief, restore and merging off at most 50 flat colours
// (25 with quadrilaterals). Density 1: 200 x 200 cells.
TEST_F(PolygonizeTest, GridCountsAndFlatRegions) {
    const Rgb16Image src = kfstyle::colourScene(120, 120);
    MP_Params p = polyBlock(0.0f);
    int rc = -5;
    Rgb16Image out = runPoly(src, p, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    auto st = kf::style::polygonizeLastStats();
    EXPECT_EQ(st.points, 36);
    EXPECT_EQ(st.triangles, 50);
    EXPECT_EQ(st.highestLabel, 49);
    EXPECT_LE(distinctColours(out), 50u);
    EXPECT_GT(distinctColours(out), 10u);
    p.p[3][0] = 1.0f;  // quadrilaterals
    out = runPoly(src, p);
    EXPECT_EQ(kf::style::polygonizeLastStats().highestLabel, 24);
    EXPECT_LE(distinctColours(out), 25u);
    p.p[3][0] = 0.98f;
    runPoly(src, p);
    EXPECT_EQ(kf::style::polygonizeLastStats().highestLabel, 49);

    runPoly(kfstyle::colourScene(300, 300), polyBlock(1.0f));
    st = kf::style::polygonizeLastStats();
    EXPECT_EQ(st.points, 201 * 201);
    EXPECT_EQ(st.triangles, 80000);
}

// Fixed seed: the same picture on every run, whatever the thread count,
// with every stage on (relief, restore, outline, merging).
TEST_F(PolygonizeTest, RepeatableOverRunsAndThreadCounts) {
    const Rgb16Image src = kftest::noisyGradient(150, 110, 0.05f, 3);
    MP_Params p = polyBlock(0.4f);
    p.p[2][0] = 0.5f;
    p.p[4][0] = 0.6f;
    p.p[5][0] = 0.5f;
    p.p[6][0] = 0.05f;
    p.p[7][2] = 1.0f;
    std::vector<uint16_t> first;
    for (int threads : {1, 16, 4, 1}) {
        MP_UI_ApplyStartValues(threads);
        const Rgb16Image out = runPoly(src, p);
        if (first.empty()) {
            first = out.px;
            EXPECT_GT(kftest::maxDiff(out, src), 1000);
        } else {
            EXPECT_EQ(out.px, first) << threads << " threads";
        }
    }
}

// Merging with a tolerance: regions of similar colour share one colour, so
// fewer colours remain; a tolerance below one level merges nothing.
TEST_F(PolygonizeTest, MergingJoinsSimilarRegions) {
    const Rgb16Image src = kftest::noisyGradient(160, 160, 0.0f, 1);
    MP_Params p = polyBlock(0.5f);
    const size_t plain = distinctColours(runPoly(src, p));
    p.p[6][0] = 0.1f / 4096.0f;
    EXPECT_EQ(distinctColours(runPoly(src, p)), plain);
    p.p[6][0] = 0.3f;  // 1228 levels
    const Rgb16Image mo = runPoly(src, p);
    const size_t merged = distinctColours(mo);
    EXPECT_LT(merged, plain / 3) << plain;
    EXPECT_GE(merged, 2u);
}

// The bucketed candidate search gives the plain pair loop's parents exactly.
TEST_F(PolygonizeTest, BucketedMergeEqualsThePairLoop) {
    std::mt19937 rng(11);
    for (int tolerance : {1, 7, 300, 4096, 20000}) {
        for (int spread : {65535, 2000}) {
            SCOPED_TRACE(std::to_string(tolerance) + " " + std::to_string(spread));
            const int count = 3000;
            std::vector<uint16_t> colours(size_t(count) * 3);
            std::uniform_int_distribution<int> d(0, spread);
            for (auto& c : colours) c = uint16_t(d(rng));
            std::vector<int32_t> a(count), b(count);
            kf::style::polygonizeMergeRegions(colours.data(), count, tolerance, a.data(), false);
            kf::style::polygonizeMergeRegions(colours.data(), count, tolerance, b.data(), true);
            EXPECT_EQ(a, b);
        }
    }
}

// A restore of 1 gives every pixel the input's luminance (up to the clip)
// in its region's hue.
TEST_F(PolygonizeTest, FullRestoreKeepsTheLuminance) {
    const Rgb16Image src = kftest::noisyGradient(90, 90, 0.02f, 4);
    MP_Params p = polyBlock(0.3f);
    p.p[5][0] = 1.0f;
    const Rgb16Image out = runPoly(src, p);
    float worst = 0.0f;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) worst = std::max(worst, std::fabs(kfstyle::lum(out, x, y) - kfstyle::lum(src, x, y)));
    EXPECT_LT(worst, 0.002f);
}

// A 6:1 panorama at density 0 has fewer than one cell on its short side
// (at least one is used), and a density above 1 from a file is held at
// the grid's 200 cells: both run inside their tables.
TEST_F(PolygonizeTest, LongPanoramaAndExcessDensityRunInBounds) {
    int K = 0, N = 0;
    kf::style::polygonizeGrid(600, 100, 5, &K, &N);
    EXPECT_EQ(K, 5);
    EXPECT_EQ(N, 1);
    const Rgb16Image pano = kfstyle::colourScene(600, 100);
    int rc = -5;
    Rgb16Image out = runPoly(pano, polyBlock(0.0f), &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(kf::style::polygonizeLastStats().triangles, 10);
    EXPECT_GT(distinctColours(out), 1u);
    MP_Params m = polyBlock(0.0f);
    m.p[6][0] = 0.5f;  // merging over the regions of the thin grid
    runPoly(pano, m, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);

    MP_Params p = polyBlock(1.5f);
    out = runPoly(kfstyle::colourScene(250, 250), p, &rc);
    EXPECT_EQ(rc, MP_SUCCESS);
    EXPECT_EQ(kf::style::polygonizeLastStats().points, 201 * 201);
    // A single column and a single row.
    for (auto [w, h] : {std::pair{1, 40}, std::pair{40, 1}, std::pair{1, 1}}) {
        runPoly(kfstyle::colourScene(w, h), polyBlock(0.5f), &rc);
        EXPECT_EQ(rc, MP_SUCCESS) << w << "x" << h;
    }
}

// Outlines of full opacity draw the outline colour on both sides of every
// region border; with the own layer row at 0 % nothing changes.
TEST_F(PolygonizeTest, OutlinesAndOwnOpacity) {
    const Rgb16Image src = kfstyle::colourScene(80, 80);
    MP_Params p = polyBlock(0.0f);
    p.p[4][0] = 1.0f;
    p.p[7][2] = 1.0f;
    p.p[7][3] = 0.0f;
    p.p[7][4] = 1.0f;
    const Rgb16Image out = runPoly(src, p);
    int outlined = 0;
    for (size_t i = 0; i < out.px.size(); i += 3)
        if (out.px[i] == 65535 && out.px[i + 1] == 0 && out.px[i + 2] == 65535) ++outlined;
    EXPECT_GT(outlined, 80 * 4);
    EXPECT_LT(outlined, 80 * 80 / 2);
    p.p[KF_ST_POLYGONIZE_LAYER_ROW][1] = 0.0f;
    EXPECT_EQ(runPoly(src, p).px, src.px);
}
