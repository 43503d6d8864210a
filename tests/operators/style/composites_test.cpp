// The composites: which stages they run, in which order, with which rows and
// progress slices (stages of other families swapped for recording entries in
// the name table), what they do to the caller's block, their faults'
// fixtures and their looks on photographs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "core/optables.h"
#include "operators/style/composite.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_table.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

const char* const kStages[] = {"MP_calcPixelLocalContrast",    "MP_calcPixelSoftContrast",  "MP_calcPixelLightShadow",
                               "MP_calcPixelColorLightShadow", "MP_calcPixelautomaticbwpoint", "MP_calcPixelRGBTransform",
                               "MP_calcPixelColorTemperature", "MP_calcPixelColorIntensity", "MP_calcPixelSoftDetail",
                               "MP_calcPixelbwpoint"};
constexpr int kStageCount = int(std::size(kStages));

struct StageCall {
    std::string name;
    MP_Params block;
    const uint16_t* source;
    uint16_t* destination;
    float start, range;
};

std::vector<StageCall> g_calls;
MP_OperatorEntry g_real[kStageCount] = {};
bool g_passThrough = false;
int g_status = 0;

template <int N>
int recordStage(unsigned int w, unsigned int h, uint16_t* s, uint16_t* d, int bi, int bo, MP_Params* p) {
    g_calls.push_back({kStages[N], *p, s, d, MP_ProgressStart, MP_ProgressRange});
    if (g_passThrough && g_real[N]) return g_real[N](w, h, s, d, bi, bo, p);
    return g_status;
}

template <int... N>
void swapIn(std::integer_sequence<int, N...>) {
    ((g_real[N] = MP_ReplaceOperatorEntry(kStages[N], &recordStage<N>)), ...);
}

class Composites : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_calls.clear();
        g_passThrough = false;
        g_status = 0;
        swapIn(std::make_integer_sequence<int, kStageCount>());
        MP_ProgressStep = -1;
        MP_ProgressStart = 0.2f;
        MP_ProgressRange = 0.6f;
    }
    void TearDown() override {
        for (int i = 0; i < kStageCount; ++i) MP_ReplaceOperatorEntry(kStages[i], g_real[i]);
        CoreTest::TearDown();
    }
    static std::vector<std::string> names() {
        std::vector<std::string> n;
        for (const StageCall& c : g_calls) n.push_back(c.name);
        return n;
    }
    static bool rowZero(const MP_Params& p, int row) {
        for (float v : p.p[row])
            if (v != 0.0f) return false;
        return true;
    }
    // A caller's block with values in every row (so that a row the
    // composite should leave alone shows it) and the layer row set.
    static MP_Params callerBlock(int layerRow) {
        MP_Params p = kfstyle::block(layerRow);
        for (int r = 0; r < MP_MAX_PARAMETER; ++r) {
            if (r == layerRow) continue;
            for (int s = 0; s < 16; ++s) p.p[r][s] = 0.01f * float(r * 16 + s) + 0.003f;
        }
        p.p[layerRow][0] = 0.0f;
        p.p[layerRow][1] = 100.0f;
        MP_calcKernelWidthTable(37, &p);
        p.lummin = 0.123f;
        p.lummax = 0.876f;
        return p;
    }
    // Every row but `geometryRow` and the head fields the same.
    static void expectUnchangedBut(const MP_Params& before, const MP_Params& after, int geometryRow) {
        for (int r = 0; r < MP_MAX_PARAMETER; ++r)
            if (r != geometryRow) { EXPECT_EQ(std::memcmp(before.p[r], after.p[r], sizeof(before.p[r])), 0) << r; }
        EXPECT_EQ(before.lummin, after.lummin);
        EXPECT_EQ(before.lummax, after.lummax);
        EXPECT_EQ(std::memcmp(before.lx, after.lx, sizeof(before.lx)), 0);
    }
};

TEST_F(Composites, PolfilterRunsItsStagesInOrderOnTheWorkBuffer) {
    // The stages really run: with a separate destination that destination is
    // the work buffer, and the measure before the last stage must see what
    // the stages wrote there.
    g_passThrough = true;
    MP_Params p = callerBlock(KF_ST_POLFILTER_LAYER_ROW);
    p.p[0][0] = 0.6f;
    p.p[1][0] = 0.3f;
    p.p[2][0] = 0.7f;
    std::memset(p.p[KF_ST_POLFILTER_GEOMETRY_ROW], 0, sizeof(p.p[0]));
    const MP_Params before = p;
    Rgb16Image src = kfstyle::colourScene(40, 30), out(40, 30);
    MP_calcPixelPolfilter(40, 30, src.data(), out.data(), 6, 6, &p);
    expectUnchangedBut(before, p, KF_ST_POLFILTER_GEOMETRY_ROW);
    ASSERT_EQ(names(), (std::vector<std::string>{"MP_calcPixelLocalContrast", "MP_calcPixelSoftContrast",
                                                 "MP_calcPixelLightShadow", "MP_calcPixelColorLightShadow",
                                                 "MP_calcPixelautomaticbwpoint"}));
    const StageCall& lc = g_calls[0];
    uint16_t* work = lc.destination;
    EXPECT_EQ(lc.source, src.data());
    EXPECT_EQ(work, out.data());  // a separate destination is the work buffer itself
    EXPECT_FLOAT_EQ(lc.block.p[1][0], 0.25f + 0.75f * 0.6f);
    EXPECT_FLOAT_EQ(lc.block.p[2][3], 0.8f);
    EXPECT_EQ(lc.block.p[3][1], 100.0f);
    EXPECT_TRUE(rowZero(lc.block, 4));
    EXPECT_EQ(std::memcmp(lc.block.lx, before.lx, sizeof(before.lx)), 0);  // the caller's kernel widths
    const StageCall& sc = g_calls[1];
    EXPECT_EQ(sc.source, src.data());
    EXPECT_EQ(sc.destination, work);
    EXPECT_FLOAT_EQ(sc.block.p[1][0], 0.5f - 0.15f * 0.6f);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(g_calls[size_t(i)].source, work);
        EXPECT_EQ(g_calls[size_t(i)].destination, work);
    }
    EXPECT_FLOAT_EQ(g_calls[2].block.p[2][0], 0.3f);
    EXPECT_TRUE(rowZero(g_calls[2].block, 5));
    EXPECT_FLOAT_EQ(g_calls[3].block.p[0][0], 0.7f);
    EXPECT_TRUE(rowZero(g_calls[3].block, 3));
    const StageCall& bw = g_calls[4];
    EXPECT_TRUE(rowZero(bw.block, 1));
    EXPECT_EQ(bw.block.p[0][1], 100.0f);
    EXPECT_LT(bw.block.lummin, bw.block.lummax);
    EXPECT_NE(bw.block.lummin, before.lummin);
    // Every stage reports over the composite's whole slice.
    for (const StageCall& c : g_calls) EXPECT_FLOAT_EQ(c.range, 0.6f);

    // In place the composite works in a frame of its own (the final compose
    // reads the untouched source) and gives the same picture.
    g_calls.clear();
    MP_Params q = before;
    Rgb16Image same = src;
    MP_calcPixelPolfilter(40, 30, same.data(), same.data(), 6, 6, &q);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_NE(g_calls[0].destination, same.data());
    EXPECT_EQ(same.px, out.px);
}

TEST_F(Composites, ReduceFogSplitsItsSliceInThirdsAndRefillsTheKernelWidths) {
    kfstyle::ProgressRecorder rec;
    MP_ProgressStep = 2;
    MP_Params p = callerBlock(KF_ST_REDUCEFOG_LAYER_ROW);
    p.p[0][0] = 0.64f;
    std::memset(p.p[KF_ST_REDUCEFOG_GEOMETRY_ROW], 0, sizeof(p.p[0]));
    const MP_Params before = p;
    Rgb16Image src = kfstyle::colourScene(40, 30), out(40, 30);
    MP_calcPixelReduceFog(40, 30, src.data(), out.data(), 6, 6, &p);
    expectUnchangedBut(before, p, KF_ST_REDUCEFOG_GEOMETRY_ROW);
    ASSERT_EQ(names(), (std::vector<std::string>{"MP_calcPixelbwpoint", "MP_calcPixelLightShadow",
                                                 "MP_calcPixelLocalContrast"}));
    // WeighedBW reports inside the first third (its levels stage at 80 %).
    ASSERT_GE(rec.reports.size(), 2u);
    EXPECT_FLOAT_EQ(rec.reports[0], 0.2f + 0.1f);
    EXPECT_FLOAT_EQ(rec.reports[1], 0.2f + 0.2f);
    EXPECT_EQ(g_calls[0].source, src.data());
    EXPECT_FLOAT_EQ(g_calls[1].start, 0.2f + 0.2f);
    EXPECT_FLOAT_EQ(g_calls[1].range, 0.2f);
    EXPECT_FLOAT_EQ(g_calls[1].block.p[2][0], 0.5f - 0.32f);
    EXPECT_TRUE(rowZero(g_calls[1].block, 5));
    const StageCall& lc = g_calls[2];
    EXPECT_FLOAT_EQ(lc.start, 0.2f + 0.4f);
    EXPECT_FLOAT_EQ(lc.block.p[1][0], 0.25f + 0.32f);
    EXPECT_TRUE(rowZero(lc.block, 4));
    MP_Params widths = before;
    MP_calcKernelWidthTable(int(1.0f * 250.0f * 0.5f), &widths);
    EXPECT_EQ(std::memcmp(lc.block.lx, widths.lx, sizeof(widths.lx)), 0);
    EXPECT_EQ(lc.block.lx_max, widths.lx_max);
    // The slice stays advanced.
    EXPECT_FLOAT_EQ(MP_ProgressStart, 0.8f);
    EXPECT_FLOAT_EQ(MP_ProgressRange, 0.2f);

    // Below 0.001 the local-contrast stage is skipped; the slice advances all
    // the same.
    g_calls.clear();
    MP_ProgressStart = 0.2f;
    MP_ProgressRange = 0.6f;
    p.p[0][0] = 0.0009f;
    MP_calcPixelReduceFog(40, 30, src.data(), out.data(), 6, 6, &p);
    EXPECT_EQ(names(), (std::vector<std::string>{"MP_calcPixelbwpoint", "MP_calcPixelLightShadow"}));
    EXPECT_FLOAT_EQ(MP_ProgressStart, 0.8f);
}

TEST_F(Composites, AutoRGBTransformSearchesWithFiveToElevenLevelRuns) {
    Rgb16Image src = kfstyle::colourScene(30, 20), out(30, 20);
    for (float precision : {0.0f, 1.0f}) {
        g_calls.clear();
        MP_ProgressStart = 0.2f;
        MP_ProgressRange = 0.6f;
        MP_Params p = callerBlock(KF_ST_AUTORGB_LAYER_ROW);
        p.p[0][0] = 0.5f;
        p.p[1][0] = precision;
        std::memset(p.p[KF_ST_AUTORGB_GEOMETRY_ROW], 0, sizeof(p.p[0]));
        const MP_Params before = p;
        MP_calcPixelAutoRGBTransform(30, 20, src.data(), out.data(), 6, 6, &p);
        expectUnchangedBut(before, p, KF_ST_AUTORGB_GEOMETRY_ROW);
        const size_t runs = precision == 0.0f ? 5 : 11;
        ASSERT_EQ(g_calls.size(), runs);
        for (size_t i = 0; i < runs; ++i) {
            EXPECT_EQ(g_calls[i].source, src.data());
            EXPECT_TRUE(rowZero(g_calls[i].block, 10));
            EXPECT_EQ(g_calls[i].block.p[9][1], 100.0f);
            EXPECT_NEAR(g_calls[i].start, 0.2f + 0.6f / float(runs) * float(i), 1e-6f);
        }
        EXPECT_FLOAT_EQ(g_calls[0].block.p[1][0], 0.5f);
        EXPECT_FLOAT_EQ(std::fabs(g_calls[1].block.p[1][0] - 0.5f), 0.25f);
        EXPECT_NEAR(MP_ProgressStart, 0.8f, 1e-6f);
        EXPECT_NEAR(MP_ProgressRange, 0.6f / float(runs), 1e-6f);
    }
}

// A first stage that fails without writing leaves the picture as it was.
TEST_F(Composites, AFailingFirstStageLeavesTheSource) {
    g_status = -1;
    const Rgb16Image src = kfstyle::colourScene(30, 20);
    MP_Params p = kfstyle::block(KF_ST_AUTORGB_LAYER_ROW);
    p.p[1][0] = 0.0f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelAutoRGBTransform, src, p).px, src.px);
    MP_Params f = kfstyle::block(KF_ST_FLATTEN_LAYER_ROW);
    EXPECT_EQ(kfstyle::run(MP_calcPixelFlattenLuminance, src, f).px, src.px);  // strength 0: the flattening adds nothing
    // Polfilter's first stage writes straight into a separate destination;
    // when it fails, what the destination held before must not show through.
    MP_Params pf = kfstyle::block(KF_ST_POLFILTER_LAYER_ROW);
    Rgb16Image in = src, dark(30, 20, 0), bright(30, 20, 60000);
    MP_Params pf2 = pf;
    MP_calcPixelPolfilter(30, 20, in.data(), dark.data(), 6, 6, &pf);
    MP_calcPixelPolfilter(30, 20, in.data(), bright.data(), 6, 6, &pf2);
    EXPECT_EQ(dark.px, bright.px);
    EXPECT_EQ(in.px, src.px);
}

TEST_F(Composites, BWcorrectionAtHalfIsACopyAndOneSliderRunsOneCurve) {
    g_passThrough = true;
    const Rgb16Image src = kfstyle::colourScene(50, 31);
    MP_Params p = kfstyle::block(KF_ST_BWCORRECTION_LAYER_ROW);
    for (int r = 0; r < 8; ++r) p.p[r][0] = 0.5f;
    EXPECT_EQ(kfstyle::run(MP_calcPixelBWcorrection, src, p).px, src.px);
    EXPECT_EQ(kfstyle::runInPlace(MP_calcPixelBWcorrection, src, p).px, src.px);

    // Only the highlight tone: one gradation through the highlight curve,
    // whose knots follow the median luminance, straight from the source.
    p.p[0][0] = 0.8f;
    const float s = (2.0f * 0.8f - 1.0f) * 1.1f;
    const float m = (float(kf::style::medianLuminanceBin(src.data(), 50, 31, &p)) / 16384.0f - 0.5f) * 2.0f;
    MP_Params g = p;
    kf::style::clearRows(g);
    const float x[4] = {0.2f + 0.05f * m, 0.5f + 0.12f * m, 0.65f + 0.09f * m, 0.8f + 0.04f * m};
    kfstyle::knots(g, 0, {0.0f, 0.0f, x[0], x[0] + 0.02f * s, x[1], x[1] + 0.05f * s, x[2], x[2] + 0.1f * s, x[3],
                          x[3] + 0.15f * s, 1.0f, 1.0f});
    g.p[1][1] = 100.0f;
    const Rgb16Image expected = kfstyle::run(MP_calcPixelGradationLagrange, src, g);
    EXPECT_EQ(kfstyle::run(MP_calcPixelBWcorrection, src, p).px, expected.px);
    EXPECT_NE(expected.px, src.px);
    // A shadow-balance slider brightens the shadows of its channel's partners.
    p.p[0][0] = 0.5f;
    p.p[5][0] = 0.0f;
    const Rgb16Image tinted = kfstyle::run(MP_calcPixelBWcorrection, src, p);
    EXPECT_GT(tinted.at(5, 5, 1), src.at(5, 5, 1));
}

TEST_F(Composites, ToneCalibrateAtNeutralKeepsTheSourceAndDrawsInsideTinyPictures) {
    g_passThrough = true;
    const Rgb16Image src = kfstyle::colourScene(60, 40);
    MP_Params p = kfstyle::block(KF_ST_TONECAL_LAYER_ROW);
    for (int r = 0; r < 4; ++r) p.p[r][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[6][2] = 0.3f;
    p.p[6][3] = 0.6f;
    p.p[6][4] = 0.5f;
    // Neutral: both stages run with curves on the diagonal through the
    // target's knots, so the result is the source up to the precision of
    // those curve tables.
    {
        MP_Params c = p;
        kf::style::clearRows(c);
        const float t[4] = {0.3f, 0.6f, 0.5f, (0.3f + 0.6f + 0.5f) / 3.0f};
        auto diagonal = [](MP_Params& q, int row, float v) {
            const float x[6] = {0.0f, 0.54f * v, 0.9f * v, v + 0.1f * (1.0f - v), v + 0.46f * (1.0f - v), 1.0f};
            for (int k = 0; k < 6; ++k) q.p[row][2 * k] = q.p[row][2 * k + 1] = x[k];
        };
        for (int k = 0; k < 3; ++k) diagonal(c, k, t[k]);
        c.p[3][1] = 100.0f;
        const Rgb16Image colours = kfstyle::run(MP_calcPixelColorGradation, src, c);
        MP_Params l = p;
        kf::style::clearRows(l);
        diagonal(l, 0, t[3]);
        l.p[1][1] = 100.0f;
        const Rgb16Image expected = kfstyle::run(MP_calcPixelGradationLagrange, colours, l);
        const Rgb16Image neutral = kfstyle::run(MP_calcPixelToneCalibrate, src, p);
        EXPECT_EQ(neutral.px, expected.px);
        // Mid-tones stay within a few codes.
        for (int c2 = 0; c2 < 3; ++c2) EXPECT_NEAR(neutral.at(30, 20, c2), src.at(30, 20, c2), 64);
    }
    // Graph on a 3 x 3 picture: the marks land on the centre and its four
    // neighbours, the corners stay.
    p.p[5][0] = 1.0f;
    p.p[0][0] = 0.9f;
    const Rgb16Image small = kfstyle::colourScene(3, 3);
    const Rgb16Image drawn = kfstyle::run(MP_calcPixelToneCalibrate, small, p);
    MP_Params noGraph = p;
    noGraph.p[5][0] = 0.0f;
    const Rgb16Image plain = kfstyle::run(MP_calcPixelToneCalibrate, small, noGraph);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(drawn.at(0, 0, c), plain.at(0, 0, c));
        EXPECT_EQ(drawn.at(2, 2, c), plain.at(2, 2, c));
        EXPECT_EQ(drawn.at(1, 1, c), 65534);  // the last level's grey
    }
    // Pictures without room for the marks keep the curves alone.
    for (int w : {1, 2})
        for (int h : {1, 2, 5}) {
            const Rgb16Image tiny = kfstyle::colourScene(w, h);
            EXPECT_EQ(kfstyle::run(MP_calcPixelToneCalibrate, tiny, p).px,
                      kfstyle::run(MP_calcPixelToneCalibrate, tiny, noGraph).px)
                << w << "x" << h;
        }
    // A strength pulls its channel.
    p.p[5][0] = 0.0f;
    const Rgb16Image red = kfstyle::run(MP_calcPixelToneCalibrate, src, p);
    EXPECT_GT(red.at(30, 20, 0), src.at(30, 20, 0));
}

TEST_F(Composites, YeartimeOutsideTheYearReadsAsItsEnd) {
    g_passThrough = true;
    const Rgb16Image src = kfstyle::colourScene(40, 24);
    MP_Params p = kfstyle::block(KF_ST_YEARTIME_LAYER_ROW);
    p.p[0][0] = 1.7f;
    const Rgb16Image past = kfstyle::run(MP_calcPixelYeartime, src, p);
    p.p[0][0] = 1.0f;
    const Rgb16Image end = kfstyle::run(MP_calcPixelYeartime, src, p);
    EXPECT_EQ(past.px, end.px);
    // The year closes on itself.
    p.p[0][0] = 0.0f;
    EXPECT_LE(kftest::maxDiff(kfstyle::run(MP_calcPixelYeartime, src, p), end), 64);
    // Its stages: the temperature and the light-shadow stage, twice per run.
    ASSERT_EQ(g_calls.size(), 6u);
    EXPECT_EQ(g_calls[0].name, "MP_calcPixelColorTemperature");
    EXPECT_EQ(g_calls[1].name, "MP_calcPixelLightShadow");
    EXPECT_NE(kfstyle::run(MP_calcPixelYeartime, src, p).px, src.px);
}

TEST_F(Composites, ReduceFogRaisesTheContrastOfAHazyPhotograph) {
    g_passThrough = true;
    const Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.px.empty()) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
    Rgb16Image hazy = photo;
    for (uint16_t& v : hazy.px) v = uint16_t(0.6f * float(v) + 0.4f * 32768.0f);
    MP_Params p = kfstyle::block(KF_ST_REDUCEFOG_LAYER_ROW);
    p.p[0][0] = 0.7f;
    MP_calcKernelWidthTable(50, &p);
    const Rgb16Image clear = kfstyle::run(MP_calcPixelReduceFog, hazy, p);
    const double before = kftest::luminanceSpread(hazy, 0, 0, hazy.width, hazy.height);
    const double after = kftest::luminanceSpread(clear, 0, 0, clear.width, clear.height);
    EXPECT_GT(after, before * 1.2);
}

TEST_F(Composites, OwnLayerRowAndShapesMergeTheResult) {
    g_passThrough = true;
    const Rgb16Image src = kfstyle::colourScene(40, 30);
    MP_Params p = kfstyle::block(KF_ST_POLFILTER_LAYER_ROW);
    p.p[0][0] = 0.8f;
    p.p[1][0] = 0.6f;
    p.p[2][0] = 0.5f;
    const Rgb16Image full = kfstyle::run(MP_calcPixelPolfilter, src, p);
    p.p[KF_ST_POLFILTER_LAYER_ROW][1] = 0.0f;
    const Rgb16Image none = kfstyle::run(MP_calcPixelPolfilter, src, p);
    EXPECT_LE(kftest::maxDiff(none, src), 0);
    EXPECT_GT(kftest::maxDiff(full, src), 1000);
}

}  // namespace
