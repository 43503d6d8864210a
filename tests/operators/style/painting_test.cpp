// Region painters: seeds in centre-out rings, regions grown on an explicit
// stack, painted with their mean colour (Oelbild then waxed).
#include <gtest/gtest.h>

#include <algorithm>
#include <pthread.h>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "core/mp_settings.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "paint_support.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class Painting : public CoreTest {};

MP_Params paintingBlock(float size, float tolerance) {
    MP_Params p = kfstyle::block(KF_ST_PAINTING_LAYER_ROW);
    p.p[0][0] = size;
    p.p[1][0] = tolerance;
    return p;
}

// Region size, tolerance, wax light in the centre.
MP_Params oelbildBlock(float size, float tolerance) {
    MP_Params p = kfstyle::block(KF_ST_OELBILD_LAYER_ROW);
    p.p[0][0] = 0.1f;
    p.p[1][0] = size;
    p.p[2][0] = tolerance;
    p.p[3][0] = p.p[3][1] = 0.5f;
    return p;
}

TEST_F(Painting, RegionSizeZeroReturnsTheSourceAndOnePixelImagesWork) {
    const Rgb16Image src = kfstyle::colourScene(61, 43);
    EXPECT_EQ(kfstyle::run(MP_calcPixelPainting, src, paintingBlock(0.0f, 0.5f)).px, src.px);
    EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelPainting, src, paintingBlock(0.0f, 0.5f)).px, src.px);

    const Rgb16Image one = kftest::uniformImage(1, 1, 20000, 30000, 40000);
    int rc = -5;
    EXPECT_EQ(kfstyle::run(MP_calcPixelPainting, one, paintingBlock(1.0f, 1.0f), &rc).px, one.px);
    EXPECT_EQ(rc, 0);
    // Oelbild paints the pixel its own colour, then the wax light in the
    // centre multiplies a flat picture by 1 + P / 2 = 1.5005.
    const Rgb16Image waxed = kfstyle::run(MP_calcPixelOelbild, one, oelbildBlock(1.0f, 1.0f), &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_NEAR(waxed.at(0, 0, 0), 30010, 2);
    EXPECT_NEAR(waxed.at(0, 0, 1), 45015, 2);
    EXPECT_NEAR(waxed.at(0, 0, 2), 60020, 3);
}

TEST_F(Painting, RegionsJoinSimilarColoursAndTheResultIgnoresTheThreadCount) {
    const Rgb16Image src = kfstyle::colourScene(97, 71);
    std::vector<Rgb16Image> painting, oelbild;
    for (int threads : {1, 3, 16}) {
        kfpaint::ScopedThreads scope(threads);
        painting.push_back(kfstyle::run(MP_calcPixelPainting, src, paintingBlock(0.3f, 0.2f)));
        oelbild.push_back(kfstyle::run(MP_calcPixelOelbild, src, oelbildBlock(0.3f, 0.5f)));
    }
    for (const Rgb16Image& o : painting) EXPECT_EQ(o.px, painting[0].px);
    for (const Rgb16Image& o : oelbild) EXPECT_EQ(o.px, oelbild[0].px);
    EXPECT_NE(painting[0].px, src.px);
    // Fewer distinct colours than the source: pixels share their region's mean.
    auto distinct = [](const Rgb16Image& img) {
        std::vector<uint64_t> c;
        for (size_t i = 0; i < img.px.size(); i += 3)
            c.push_back((uint64_t(img.px[i]) << 32) | (uint64_t(img.px[i + 1]) << 16) | img.px[i + 2]);
        std::sort(c.begin(), c.end());
        return size_t(std::unique(c.begin(), c.end()) - c.begin());
    };
    EXPECT_LT(distinct(painting[0]) * 4, distinct(src));
}

TEST_F(Painting, OelbildWithToleranceZeroMakesOnePixelRegions) {
    // One-pixel regions paint the source itself, so the result is the wax
    // pass over the source, as with a step limit of one.
    const Rgb16Image flat = kftest::uniformImage(40, 30, 30000, 30000, 30000);
    const Rgb16Image src = kfstyle::colourScene(50, 37);
    for (const Rgb16Image* img : {&flat, &src}) {
        const Rgb16Image zero = kfstyle::run(MP_calcPixelOelbild, *img, oelbildBlock(1.0f, 0.0f));
        const Rgb16Image single = kfstyle::run(MP_calcPixelOelbild, *img, oelbildBlock(0.0f, 0.5f));
        EXPECT_EQ(zero.px, single.px);
    }
    EXPECT_NE(kfstyle::run(MP_calcPixelOelbild, src, oelbildBlock(1.0f, 0.5f)).px,
              kfstyle::run(MP_calcPixelOelbild, src, oelbildBlock(1.0f, 0.0f)).px);
}

struct BigRun {
    int painting = -5, oelbild = -5;
    bool paintingUniform = false;
};

void* bigRun(void* arg) {
    auto* r = static_cast<BigRun*>(arg);
    const int w = 4000, h = 3000;
    Rgb16Image img = kftest::uniformImage(w, h, 30000, 30000, 30000);
    MP_Params p = paintingBlock(1.0f, 1.0f);  // a step limit of 1001
    r->painting = MP_calcPixelPainting(w, h, img.data(), img.data(), 6, 6, &p);
    r->paintingUniform = true;
    for (size_t i = 3; i < img.px.size(); ++i)
        if (img.px[i] != img.px[i % 3]) {
            r->paintingUniform = false;
            break;
        }
    Rgb16Image flat = kftest::uniformImage(w, h, 30000, 30000, 30000);
    MP_Params o = oelbildBlock(1.0f, 1.0f);
    r->oelbild = MP_calcPixelOelbild(w, h, flat.data(), flat.data(), 6, 6, &o);
    return nullptr;
}

TEST_F(Painting, LongGrowthPathsRunOnASmallThreadStack) {
    // Paths of a thousand steps over a flat 12-megapixel picture, on a
    // thread with a 512 KB stack (batch threads are no larger).
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    BigRun r;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, bigRun, &r), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(r.painting, 0);
    EXPECT_EQ(r.oelbild, 0);
}

TEST_F(Painting, PanoramaRegionsCrossTheLeftAndRightEdges) {
    // Two bands of nearly the same colour at the left and right edges, a
    // different colour between them.
    const int w = 30, h = 11;
    Rgb16Image src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t v = 50000;
            if (x < 4) v = 20000;
            if (x >= w - 4) v = 20300;
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = v;
        }
    const MP_Params p = paintingBlock(1.0f, 0.02f);  // tolerance 786 levels
    const Rgb16Image plain = kfstyle::run(MP_calcPixelPainting, src, p);
    EXPECT_EQ(plain.at(0, 5, 0), 20000);
    EXPECT_EQ(plain.at(w - 1, 5, 0), 20300);
    MP_UI_SetPanoramaMode(1);
    const Rgb16Image wrapped = kfstyle::run(MP_calcPixelPainting, src, p);
    MP_UI_SetPanoramaMode(0);
    EXPECT_EQ(wrapped.at(0, 5, 0), wrapped.at(w - 1, 5, 0));
    EXPECT_GT(wrapped.at(0, 5, 0), 20000);
    EXPECT_LT(wrapped.at(0, 5, 0), 20300);
    EXPECT_NEAR(wrapped.at(15, 5, 0), 50000, 1);
}

}  // namespace
