// Mosaics: cells filled exactly with the best tile of the set, recoloured
// towards the cell's mean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "paint_support.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

struct TileSet {
    std::vector<uint16_t> tiles;
    int count = 0, tw = 0, th = 0;
};

void keepTiles(const kf::style::MosaicTiles& t, void* context) {
    auto* set = static_cast<TileSet*>(context);
    set->count = t.count;
    set->tw = t.tileWidth;
    set->th = t.tileHeight;
    set->tiles.assign(t.tiles, t.tiles + size_t(t.count) * size_t(t.tileWidth) * size_t(t.tileHeight) * 3);
}

class Mosaic : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        kf::style::setMosaicTileObserver(keepTiles, &set);
    }
    void TearDown() override {
        kf::style::setMosaicTileObserver(nullptr, nullptr);
        CoreTest::TearDown();
    }
    TileSet set;
};

MP_Params fotoBlock(float regions, float blend) {
    MP_Params p = kfstyle::block(KF_ST_MOSAIC_LAYER_ROW);
    p.p[0][0] = 0.0f;  // cells of 3 % of the image
    p.p[1][0] = regions;
    p.p[2][0] = blend;
    return p;
}

Rgb16Image coffee() {
    Rgb16Image img = kftest::skimagePhoto("coffee.png");
    return img.px.empty() ? kftest::photoCrop() : img;
}

// The cell's error against tile t as the cell pass forms it.
uint32_t cellError(const Rgb16Image& src, const TileSet& s, int t, int x0, int y0) {
    const int cols = std::min(s.tw, src.width - x0), rows = std::min(s.th, src.height - y0);
    const uint16_t* tile = s.tiles.data() + size_t(t) * size_t(s.tw) * size_t(s.th) * 3;
    uint32_t e = 0;
    for (int j = 0; j < rows; ++j) {
        uint32_t row = 0;
        for (int k = 0; k < cols; ++k)
            for (int c = 0; c < 3; ++c)
                row += uint32_t(std::abs(int(src.at(x0 + k, y0 + j, c)) - int(tile[(size_t(j) * s.tw + k) * 3 + c])));
        e += row >> 8;
    }
    return e;
}

TEST_F(Mosaic, EveryCellIsTheBestTilePixelForPixel) {
    const Rgb16Image src = coffee();
    ASSERT_FALSE(src.px.empty());
    const Rgb16Image out = kfstyle::run(MP_calcPixelFotoMosaik, src, fotoBlock(0.25f, 0.0f));
    ASSERT_EQ(set.count, 20 * 3 * 3);  // n = 3
    ASSERT_GE(set.tw, 5);
    int cells = 0;
    for (int y0 = 0; y0 < src.height; y0 += set.th)
        for (int x0 = 0; x0 < src.width; x0 += set.tw) {
            int best = 0;
            uint32_t bestError = cellError(src, set, 0, x0, y0);
            for (int t = 1; t < set.count; ++t) {
                const uint32_t e = cellError(src, set, t, x0, y0);
                if (e < bestError) {
                    bestError = e;
                    best = t;
                }
            }
            const uint16_t* tile = set.tiles.data() + size_t(best) * size_t(set.tw) * size_t(set.th) * 3;
            for (int j = 0; j < std::min(set.th, src.height - y0); ++j)
                for (int k = 0; k < std::min(set.tw, src.width - x0); ++k)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(out.at(x0 + k, y0 + j, c), tile[(size_t(j) * set.tw + k) * 3 + c])
                            << "cell " << x0 << "," << y0 << " tile " << best;
            ++cells;
        }
    EXPECT_GT(cells, 1000);
}

TEST_F(Mosaic, FullBlendTakesTheCellsMeanColour) {
    // Fully recoloured, every tile pixel is the cell's mean colour scaled by
    // the tile pixel's brightness against the cell's mean grey: the cell's
    // colour balance comes back within 1 % wherever no channel clipped.
    const Rgb16Image src = coffee();
    const Rgb16Image out = kfstyle::run(MP_calcPixelFotoMosaik, src, fotoBlock(0.6f, 1.0f));
    int checked = 0;
    for (int y0 = 0; y0 + set.th <= src.height; y0 += set.th)
        for (int x0 = 0; x0 + set.tw <= src.width; x0 += set.tw) {
            double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            bool clipped = false;
            for (int j = 0; j < set.th; ++j)
                for (int k = 0; k < set.tw; ++k)
                    for (int c = 0; c < 3; ++c) {
                        a[c] += src.at(x0 + k, y0 + j, c);
                        b[c] += out.at(x0 + k, y0 + j, c);
                        clipped = clipped || out.at(x0 + k, y0 + j, c) == 65535;
                    }
            if (clipped || a[1] < 2000.0 * set.tw * set.th) continue;
            for (int c : {0, 2}) EXPECT_NEAR(b[c] / b[1], a[c] / a[1], 0.01 * a[c] / a[1]) << x0 << "," << y0;
            ++checked;
        }
    EXPECT_GT(checked, 100);
}

TEST_F(Mosaic, OneRegionMakesTwentyTilesAndEqualErrorsTakeTheLowestNumber) {
    // A black picture: every variant of every orientation is black, all
    // errors are 0, and tile 0 fills every cell. A flat grey: the
    // exponent-1 tiles match best, and the lowest of them (8) wins.
    const Rgb16Image black = kftest::uniformImage(120, 90, 0, 0, 0);
    kfstyle::run(MP_calcPixelFotoMosaik, black, fotoBlock(0.0f, 0.0f));
    EXPECT_EQ(set.count, 20);
    const Rgb16Image grey = kftest::uniformImage(120, 90, 30000, 30000, 30000);
    const Rgb16Image out = kfstyle::run(MP_calcPixelFotoMosaik, grey, fotoBlock(0.0f, 0.0f));
    const uint16_t* tile8 = set.tiles.data() + size_t(8) * size_t(set.tw) * size_t(set.th) * 3;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(out.at(x, y, 0), tile8[(size_t(y % set.th) * set.tw + size_t(x % set.tw)) * 3]);
    EXPECT_NE(tile8[0], set.tiles[0]);
}

TEST_F(Mosaic, ThemeMosaicCutsOneHundredEightyTilesFromTheTheme) {
    // A 36 x 36 theme of 6 x 6 pictures of 6 x 6 texels, each its own grey
    // level; a 200 x 200 picture has cells of 6 x 6, so the exponent-1 tile
    // of each picture is the picture itself (through the float conversion).
    std::vector<uint16_t> theme(36 * 36 * 3);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x)
            for (int c = 0; c < 3; ++c)
                theme[size_t(y * 36 + x) * 3 + c] = uint16_t(1000 + 1800 * ((y / 6) * 6 + x / 6) + 10 * c);
    const kfpaint::ScopedSlot slot(KF_ST_THEME_FIRST_SLOT, 36, 36, 6, theme.data());
    MP_Params p = kfstyle::block(KF_ST_MOSAIC_LAYER_ROW);
    p.p[1][0] = 0.0f;
    int rc = -5;
    const Rgb16Image src = kfstyle::colourScene(200, 200);
    kfstyle::run(MP_calcPixelThemeMosaik, src, p, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(set.count, 180);
    EXPECT_EQ(set.tw, 6);
    for (int pic = 0; pic < 36; ++pic) {
        const uint16_t* tile = set.tiles.data() + size_t(5 * pic + 2) * 36 * 3;
        EXPECT_NEAR(tile[0], 1000 + 1800 * pic, 1) << pic;
    }
    // An empty theme slot: -1 and the destination untouched.
    const kfpaint::ScopedSlot empty(KF_ST_THEME_FIRST_SLOT, 0, 0, 6, nullptr);
    Rgb16Image in = src, out(200, 200, 0x3456);
    EXPECT_EQ(MP_calcPixelThemeMosaik(200, 200, in.data(), out.data(), 6, 6, &p), MP_OUTOFMEMORY);
    for (uint16_t v : out.px) ASSERT_EQ(v, 0x3456);
}

TEST_F(Mosaic, VectorisedRowErrorAgreesWithThePlainLoop) {
    std::vector<uint16_t> a(997), b(997);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = uint16_t((i * 40503u) & 0xFFFF);
        b[i] = uint16_t((i * 2654435761u) >> 16);
    }
    for (int n : {0, 1, 7, 15, 16, 17, 540, 997})
        EXPECT_EQ(kf::style::mosaicRowError(a.data(), b.data(), n), kf::style::mosaicRowErrorScalar(a.data(), b.data(), n));
}

}  // namespace
