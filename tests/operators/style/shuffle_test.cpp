// Pointillist blotches and the reproducible dissolve.
#include <gtest/gtest.h>

#include <QThread>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "operators/style/style_entries.h"
#include "runtime/dispatcher.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class Shuffle : public CoreTest {};

TEST_F(Shuffle, DissolveIsTheSameForAnyThreadCountAndOnRepeat) {
    const Rgb16Image src = kfstyle::colourScene(70, 37);
    MP_Params p = kfstyle::block(KF_ST_DISSOLVE_LAYER_ROW);
    p.p[0][0] = 0.1f;  // 5 passes
    p.p[1][0] = 0.37f;
    p.p[2][0] = 0.5f;
    std::vector<Rgb16Image> outs;
    for (int threads : {1, 3, 16}) {
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
        outs.push_back(kfstyle::run(MP_calcPixelDissolve, src, p));
        outs.push_back(kfstyle::run(MP_calcPixelDissolve, src, p));
    }
    MP_UI_ApplyStartValues(QThread::idealThreadCount());
    for (const Rgb16Image& o : outs) EXPECT_EQ(o.px, outs[0].px);
    EXPECT_NE(outs[0].px, src.px);
    // Another pattern gives another picture; fewer rows than jobs still work.
    p.p[1][0] = 0.38f;
    EXPECT_NE(kfstyle::run(MP_calcPixelDissolve, src, p).px, outs[0].px);
    const Rgb16Image low = kfstyle::colourScene(30, 5);
    EXPECT_EQ(kfstyle::run(MP_calcPixelDissolve, low, p).px, kfstyle::run(MP_calcPixelDissolve, low, p).px);
}

TEST_F(Shuffle, DissolveWithoutKeepOnlyMovesPixels) {
    // Pixels of a two-colour picture stay one of the two colours.
    Rgb16Image src(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c) src.at(x, y, c) = ((x / 5 + y / 5) % 2) ? 60000 : 3000;
    MP_Params p = kfstyle::block(KF_ST_DISSOLVE_LAYER_ROW);
    p.p[0][0] = 0.05f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelDissolve, src, p);
    for (uint16_t v : out.px) EXPECT_TRUE(v == 60000 || v == 3000);
}

TEST_F(Shuffle, PointilizeWithoutKeepSpreadsTheMostVividColours) {
    // One vivid dot on a dull field: with keep 0 the dot's colour reaches
    // its neighbours, the dot (a local maximum) keeps its own, and the
    // outermost rows and columns stay as they were.
    Rgb16Image src = kftest::uniformImage(21, 17, 20000, 20000, 20000);
    src.at(10, 8, 0) = 60000;
    src.at(10, 8, 1) = 10000;
    src.at(10, 8, 2) = 5000;
    MP_Params p = kfstyle::block(KF_ST_POINTILIZE_LAYER_ROW);
    p.p[0][0] = 0.0f;  // one pass
    p.p[1][0] = 0.0f;
    const Rgb16Image out = kfstyle::run(MP_calcPixelPointilize, src, p);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(out.at(10, 8, c), src.at(10, 8, c));
        EXPECT_EQ(out.at(11, 9, c), src.at(10, 8, c));
        EXPECT_EQ(out.at(9, 7, c), src.at(10, 8, c));
    }
    for (int x = 0; x < 21; ++x)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(out.at(x, 0, c), src.at(x, 0, c));
            EXPECT_EQ(out.at(x, 16, c), src.at(x, 16, c));
        }
    // More passes spread it further; a flat picture never moves.
    p.p[0][0] = 0.1f;
    const Rgb16Image wide = kfstyle::run(MP_calcPixelPointilize, src, p);
    EXPECT_EQ(wide.at(13, 8, 0), 60000);
    const Rgb16Image flat = kftest::uniformImage(9, 9, 1234, 5678, 9012);
    EXPECT_EQ(kfstyle::run(MP_calcPixelPointilize, flat, p).px, flat.px);
    // Keep 1 holds 250/256 of the own colour in a pass.
    p.p[0][0] = 0.0f;
    p.p[1][0] = 1.0f;
    const Rgb16Image kept = kfstyle::run(MP_calcPixelPointilize, src, p);
    EXPECT_EQ(kept.at(11, 9, 0), (250 * 20000 + 6 * 60000) >> 8);
}

TEST_F(Shuffle, ProgressAndTinyImages) {
    kfstyle::ProgressRecorder rec;
    MP_ProgressStep = 3;
    MP_ProgressStart = 0.0f;
    MP_ProgressRange = 1.0f;
    MP_Params p = kfstyle::block(KF_ST_POINTILIZE_LAYER_ROW);
    p.p[0][0] = 0.2f;  // 10 passes: reports after passes 0 and 8, then the end
    kfstyle::run(MP_calcPixelPointilize, kfstyle::colourScene(12, 12), p);
    ASSERT_EQ(rec.reports.size(), 3u);
    EXPECT_FLOAT_EQ(rec.reports.back(), 1.0f);
    MP_ProgressStep = -1;
    for (int w : {1, 2})
        for (int h : {1, 2}) {
            const Rgb16Image src = kfstyle::colourScene(w, h);
            EXPECT_EQ(kfstyle::run(MP_calcPixelPointilize, src, p).px, src.px);
            kfstyle::run(MP_calcPixelDissolve, src, p);
        }
}

}  // namespace
