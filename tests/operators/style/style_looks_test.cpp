// The style looks: one table over the eleven looks (status, the caller's
// block, repeatability, the stage chain as recording entries see it, the
// progress shares), the stage values that matter, the empty-first-stage
// fixture, and the looks on photographs with a contact sheet to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_looks.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_table.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

// Every stage operator a look calls.
const char* const kLooksStages[] = {
    "MP_calcPixelLightShadow",     "MP_calcPixelColorMix",        "MP_calcPixelSepia",
    "MP_calcPixelLocalContrast",   "MP_calcPixelBasicTools",      "MP_calcPixelDynamicLuminance",
    "MP_calcPixelAddGrain",        "MP_calcPixelChromaticMove",   "MP_calcPixelFocus",
    "MP_calcPixelCenterLight",     "MP_calcPixelImageSmooth",     "MP_calcPixelSoftRGBContrast",
    "MP_calcPixelGammaColor",      "MP_calcPixelGradationLagrange", "MP_calcPixelBleachBypass",
    "MP_calcPixelEnhance",         "MP_calcPixelSharpen",         "MP_calcPixelDeNoiseAverage",
    "MP_calcPixelImageBloom",      "MP_calcPixelColorFilter",     "MP_calcPixelColorIntensity",
    "MP_calcPixelColorTint",       "MP_calcPixelWeighedBW",       "MP_calcPixelColorGradation",
    "MP_calcPixelSoftBorderlight", "MP_calcPixelColorTemperature", "MP_calcPixelColorPalette"};
// Taken from the array, so a new stage name also gets its slot in g_looksReal and its own
// recorder.
constexpr int kLooksStageCount = int(std::size(kLooksStages));

// What one stage was given. The block is a copy, since a look can go on changing its block for the
// next stage. The two pointers serve only to compare buffers with each other: after record()
// returns, the images they pointed into are gone.
struct LooksStageCall {
    std::string name;
    MP_Params block;
    const uint16_t* source;
    uint16_t* destination;
    float start, range;
};

// The recorders are plain functions without a context argument, so the calls and the switches that
// steer them are globals. SetUp resets them for each test.
std::vector<LooksStageCall> g_looksCalls;
// The entries that the recorders displaced, under the same index as kLooksStages. They are needed
// to run the real stage and to restore the table.
MP_OperatorEntry g_looksReal[kLooksStageCount] = {};
bool g_record = false;
bool g_looksPassThrough = true;
int g_firstStatus = 0;  // status of a recorded stage that runs nothing

// An entry is not told under which name it was called, so each stage gets its own instance and N
// gives the name. The call is noted before the real stage runs, so the record shows the block and
// progress range as the look set them, not as the stage left them.
template <int N>
int looksRecordStage(unsigned int w, unsigned int h, uint16_t* s, uint16_t* d, int bi, int bo, MP_Params* p) {
    if (g_record) g_looksCalls.push_back({kLooksStages[N], *p, s, d, MP_ProgressStart, MP_ProgressRange});
    if (g_looksPassThrough && g_looksReal[N]) return g_looksReal[N](w, h, s, d, bi, bo, p);
    return g_firstStatus;
}
// The fold makes one replacement for each index and keeps the entry it displaced. It must find the
// real entries in the table: run twice without restoring, it would store the recorders as the real
// ones, and they would call themselves without end.
template <int... N>
void looksSwapIn(std::integer_sequence<int, N...>) {
    ((g_looksReal[N] = MP_ReplaceOperatorEntry(kLooksStages[N], &looksRecordStage<N>)), ...);
}

// One look: its entry, own layer row, and the default slider values its
// shipped preset uses (row, set, value).
struct Slider {
    int row, set;
    float value;
};
// The name does several jobs: it completes "MP_calcPixelStyle" for the operator lookup, selects
// the radii in kernelsOf and labels the contact sheet. The look's geometry row is the one after
// layerRow.
struct Look {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;
    std::vector<Slider> sliders;
    std::vector<std::string> stages;  // short names, in order
};

const std::vector<Look>& looks() {
    // Built once and then kept, so references to single looks stay valid. A stage name can occur
    // more than once in a chain (Dragan has LocalContrast three times), which is why the tests
    // pick stages by position.
    static const std::vector<Look> all = {
        {"Buttercream", MP_calcPixelStyleButtercream, 4,
         {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.15f}, {3, 2, 1.0f}, {3, 3, 0.85f}, {3, 4, 0.6f}},
         {"LightShadow", "ColorMix", "Sepia", "LocalContrast", "BasicTools", "DynamicLuminance", "AddGrain"}},
        {"Holga", MP_calcPixelStyleHolga, 4, {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.25f}, {3, 0, 0.5f}, {3, 1, 0.5f}},
         {"ChromaticMove", "Focus", "LightShadow", "CenterLight", "DynamicLuminance", "AddGrain"}},
        {"Orton", MP_calcPixelStyleOrton, 3, {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.0f}},
         {"BasicTools", "ImageSmooth", "LocalContrast", "SoftRGBContrast", "DynamicLuminance", "AddGrain"}},
        {"Lomo", MP_calcPixelStyleLomo, 4, {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.15f}, {3, 0, 0.5f}, {3, 1, 0.5f}},
         {"CenterLight", "BasicTools", "Focus", "GammaColor", "GradationLagrange", "DynamicLuminance", "AddGrain"}},
        {"Dragan", MP_calcPixelStyleDragan, 4, {{0, 0, 0.4f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.4f}},
         {"BleachBypass", "LocalContrast", "Enhance", "LocalContrast", "LocalContrast", "Sharpen", "DeNoiseAverage",
          "Sharpen", "DynamicLuminance"}},
        {"LithPrint", MP_calcPixelStyleLithPrint, 4,
         {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.25f}, {3, 2, 0.95f}, {3, 3, 0.8f}, {3, 4, 0.65f}},
         {"GradationLagrange", "LocalContrast", "LocalContrast", "Sepia", "ImageBloom", "DynamicLuminance",
          "AddGrain"}},
        {"Infrared", MP_calcPixelStyleInfrared, 3, {{0, 0, 0.7f}, {1, 0, 0.5f}, {2, 0, 0.25f}},
         {"LocalContrast", "DynamicLuminance", "ColorFilter", "ColorFilter", "ImageBloom", "AddGrain"}},
        {"HighKey", MP_calcPixelStyleHighKey, 5, {{0, 0, 0.6f}, {1, 0, 0.4f}, {2, 0, 0.8f}, {3, 0, 0.3f}, {4, 0, 0.1f}},
         {"ColorIntensity", "LocalContrast", "LocalContrast", "GradationLagrange", "LocalContrast",
          "GradationLagrange", "LocalContrast", "GradationLagrange", "LocalContrast", "WeighedBW", "ColorTint"}},
        {"LowKey", MP_calcPixelStyleLowKey, 4, {{0, 0, 0.6f}, {1, 0, 0.4f}, {2, 0, 0.9f}, {3, 0, 0.3f}},
         {"ColorIntensity", "LocalContrast", "LocalContrast", "GradationLagrange", "LocalContrast",
          "GradationLagrange", "LocalContrast", "GradationLagrange", "LocalContrast", "WeighedBW"}},
        {"Cross", MP_calcPixelStyleCross, 6,
         {{0, 0, 0.6f}, {1, 0, 0.45f}, {2, 0, 0.35f}, {3, 0, 0.5f}, {4, 0, 0.15f}, {5, 0, 0.3f}},
         {"ColorGradation", "DynamicLuminance", "AddGrain", "SoftBorderlight"}},
        {"IndianSummer", MP_calcPixelStyleIndianSummer, 5,
         {{0, 0, 0.6f}, {1, 0, 0.5f}, {2, 0, 0.1f}, {3, 0, 0.5f}, {4, 0, 0.5f}},
         {"ColorTemperature", "ColorPalette", "LocalContrast", "BasicTools", "DynamicLuminance", "AddGrain"}},
    };
    return all;
}

// Cleared geometry row and kernel radius K of each stage operator as the
// looks call it (K per look and stage below).
int clearedRowOf(const std::string& stage) {
    static const std::pair<const char*, int> rows[] = {
        {"LightShadow", 5},     {"ColorMix", 3},        {"Sepia", 3},         {"LocalContrast", 4},
        {"BasicTools", 5},      {"DynamicLuminance", 3}, {"AddGrain", 4},      {"ChromaticMove", 6},
        {"Focus", 4},           {"CenterLight", 5},     {"ImageSmooth", 4},   {"SoftRGBContrast", 4},
        {"GammaColor", 4},      {"GradationLagrange", 2}, {"BleachBypass", 4}, {"Enhance", 5},
        {"Sharpen", 3},         {"DeNoiseAverage", 3},  {"ImageBloom", 5},    {"ColorFilter", 4},
        {"ColorIntensity", 3},  {"ColorTint", 3},       {"WeighedBW", 2},     {"ColorGradation", 4},
        {"SoftBorderlight", 8}, {"ColorTemperature", 3}, {"ColorPalette", 9}};
    for (const auto& r : rows)
        if (stage == r.first) return r.second;
    // The result is used as a row index, so a stage added to a look needs its line in the table
    // above; -1 is no valid row.
    return -1;
}
// One radius for each stage, in the order of the look's stage list, so the two must be changed
// together. A 0 means that the stage sets no widths of its own and sees those left before it: in
// Dragan the last four stages still have the widths for 500. An empty list means that the caller's
// widths hold for the whole chain.
std::vector<int> kernelsOf(const std::string& look) {
    if (look == "Dragan") return {0, 50, 50, 150, 500, 0, 0, 0, 0};
    if (look == "LithPrint") return {0, 50, 500, 0, 75, 0, 0};
    if (look == "Infrared") return {50, 0, 0, 0, 50, 0};
    if (look == "HighKey") return {0, 25, 50, 0, 100, 0, 150, 0, 50, 0, 0};
    if (look == "LowKey") return {0, 25, 50, 0, 100, 0, 150, 0, 50, 0};
    if (look == "IndianSummer") return {0, 0, 100, 0, 0, 0};
    return {};
}

// A caller's block with a value in every row (so that a row the look must
// leave alone shows it), the look's sliders, its layer row at 0/100 and its
// geometry row empty; kernel widths as the dispatcher fills them for 37.
MP_Params callerBlock(const Look& look) {
    MP_Params p = kfstyle::block(look.layerRow);
    for (int r = 0; r < MP_MAX_PARAMETER; ++r)
        for (int s = 0; s < 16; ++s) p.p[r][s] = 0.01f * float(r * 16 + s) + 0.003f;
    for (const Slider& s : look.sliders) p.p[s.row][s.set] = s.value;
    std::memset(p.p[look.layerRow], 0, sizeof(p.p[0]));
    p.p[look.layerRow][1] = 100.0f;
    std::memset(p.p[look.layerRow + 1], 0, sizeof(p.p[0]));
    // 37 is none of the radii in kernelsOf, which helps to tell the caller's table from one that a
    // look has made.
    MP_calcKernelWidthTable(37, &p);
    return p;
}

// The block a shipped preset gives: the sliders, the layer row, every other
// value zero; kernel widths for the look's own radius at preview scale 1.
MP_Params presetBlock(const Look& look) {
    MP_Params p = kfstyle::block(look.layerRow);
    for (const Slider& s : look.sliders) p.p[s.row][s.set] = s.value;
    MP_calcKernelWidthTable(50, &p);
    return p;
}

// Puts a recorder in front of every stage operator for the length of a test. By default the
// recorders hand the call on and the look really runs; record() turns that off and collects the
// calls instead.
class StyleLooks : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        g_looksCalls.clear();
        g_record = false;
        g_looksPassThrough = true;
        g_firstStatus = 0;
        looksSwapIn(std::make_integer_sequence<int, kLooksStageCount>());
        MP_ProgressStep = -1;
        // Deliberately not 0 and 1: a look that ignored the caller's start or range, or did not
        // put them back, would fail the checks in the chain test.
        MP_ProgressStart = 0.2f;
        MP_ProgressRange = 0.6f;
    }
    void TearDown() override {
        // The real entries must be back before the next SetUp, which stores whatever it finds in
        // the table as real.
        for (int i = 0; i < kLooksStageCount; ++i) MP_ReplaceOperatorEntry(kLooksStages[i], g_looksReal[i]);
        CoreTest::TearDown();
    }
    static bool rowZero(const MP_Params& p, int row) {
        for (float v : p.p[row])
            if (v != 0.0f) return false;
        return true;
    }
    static const Look& look(const char* name) {
        for (const Look& l : looks())
            if (std::string(l.name) == name) return l;
        // A misspelt look name ends the test here, so callers can use the returned reference
        // without checking it.
        throw std::runtime_error(name);
    }
    // The stage calls of one recorded run (stages run nothing).
    static std::vector<LooksStageCall> record(const Look& l, MP_Params p, int w = 24, int h = 16) {
        // Earlier calls are dropped first, so the indices of the result are the stage positions of
        // this run alone. The parameter block came in by value, so nothing the look writes to it
        // reaches the test.
        g_looksCalls.clear();
        g_record = true;
        g_looksPassThrough = false;
        Rgb16Image src = kfstyle::colourScene(w, h), out(w, h);
        EXPECT_EQ(l.entry(unsigned(w), unsigned(h), src.data(), out.data(), 6, 6, &p), 0);
        g_record = false;
        g_looksPassThrough = true;
        // Returned as a copy, so a test can hold the calls of two runs side by side although the
        // next run clears the global list.
        return g_looksCalls;
    }
};

TEST_F(StyleLooks, EveryStageOfEveryLookHasAnEntry) {
    // The slots start as null, so a null here means that the swap found no entry for that stage
    // name.
    for (int i = 0; i < kLooksStageCount; ++i) EXPECT_NE(g_looksReal[i], nullptr) << kLooksStages[i];
    for (const Look& l : looks())
        EXPECT_EQ(MP_OperatorNames[MP_FindOperator((std::string("MP_calcPixelStyle") + l.name).c_str())].entry, l.entry)
            << l.name;
}

// The table over the eleven looks with the shipped sliders: status, the
// caller's block, a changed picture, and repeatability after the same seed
// (the second run from the same block against the first). The picture has
// many bands on every thread count; the band and grain code is the same at
// any size, so a larger one would check nothing more.
TEST_F(StyleLooks, EachLookRunsRepeatablyAndLeavesTheCallersBlockAlone) {
    const int w = 1000, h = 750;
    const Rgb16Image src = kfstyle::colourScene(w, h);
    for (const Look& l : looks()) {
        SCOPED_TRACE(l.name);
        MP_Params p = callerBlock(l);
        const MP_Params before = p;
        // The look gets a copy of the source, which is compared with the original afterwards: with
        // two buffers the input must not change.
        Rgb16Image out(src.width, src.height), in = src;
        MP_UI_SetRandomSeed(4711);
        ASSERT_EQ(l.entry(unsigned(w), unsigned(h), in.data(), out.data(), 6, 6, &p), 0);
        EXPECT_EQ(in.px, src.px);
        for (int r = 0; r < MP_MAX_PARAMETER; ++r)
            if (r != l.layerRow + 1) { EXPECT_EQ(std::memcmp(before.p[r], p.p[r], sizeof(p.p[r])), 0) << "row " << r; }
        EXPECT_EQ(std::memcmp(before.lx, p.lx, sizeof(p.lx)), 0);
        EXPECT_EQ(before.lumr, p.lumr);
        EXPECT_EQ(before.previewscalingfactor, p.previewscalingfactor);
        EXPECT_NE(out.px, src.px);
        MP_UI_SetRandomSeed(4711);
        // Starts from the saved block and the same seed. Without the second seeding the random
        // numbers would go on from where the first run stopped, and the grain would differ.
        EXPECT_EQ(kfstyle::run(l.entry, src, before).px, out.px);
    }
}

// The chain as recording entries see it: names in order, each stage's
// geometry row cleared, its blend row at the look's values, kernel widths
// for K (or the caller's), the first stage from the source and the rest in
// place on one work buffer, and stage k inside the k-th progress share.
TEST_F(StyleLooks, EachLookCallsItsStagesWithClearedRowsKernelsAndShares) {
    for (const Look& l : looks()) {
        SCOPED_TRACE(l.name);
        const MP_Params caller = callerBlock(l);
        const std::vector<LooksStageCall> calls = record(l, caller);
        ASSERT_EQ(calls.size(), l.stages.size());
        const std::vector<int> ks = kernelsOf(l.name);
        // The caller's range of 0.6 is split evenly. Cross has 4 stages, so each gets 0.15 and the
        // third starts at 0.2 + 2 x 0.15 = 0.5.
        const float share = 0.6f / float(calls.size());
        // Carried through the loop and not reset for each stage, because widths once set hold
        // until another stage sets new ones.
        MP_Params lxRef = caller;
        for (size_t k = 0; k < calls.size(); ++k) {
            const LooksStageCall& c = calls[k];
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(c.name, "MP_calcPixel" + l.stages[k]);
            EXPECT_TRUE(rowZero(c.block, clearedRowOf(l.stages[k])));
            const int K = ks.empty() ? 0 : ks[k];
            // The radius is scaled by the preview factor and the unit multiplier and cut to a
            // whole number, and the look has to do the same for the tables to match byte for byte.
            if (K > 0) MP_calcKernelWidthTable(int(caller.previewscalingfactor * float(K) * caller.unit_kernel_multiplier), &lxRef);
            EXPECT_EQ(std::memcmp(c.block.lx, lxRef.lx, sizeof(lxRef.lx)), 0);
            EXPECT_EQ(c.block.lx_max, lxRef.lx_max);
            EXPECT_NEAR(c.start, 0.2f + float(k) * share, 1e-5f);
            EXPECT_NEAR(c.range, share, 1e-6f);
            if (k == 0) {
                EXPECT_NE(c.source, c.destination);
            } else {
                EXPECT_EQ(c.source, calls[0].destination);
                EXPECT_EQ(c.destination, calls[0].destination);
            }
        }
        // Each stage ran with its own share in these globals, so the look has to put the caller's
        // values back at the end.
        EXPECT_FLOAT_EQ(MP_ProgressStart, 0.2f);
        EXPECT_FLOAT_EQ(MP_ProgressRange, 0.6f);
    }
}

// Blend rows and the stage values that carry the look's own sliders.
TEST_F(StyleLooks, StagesGetTheTabledValues) {
    {
        const Look& l = look("Lomo");
        MP_Params p = callerBlock(l);
        // The two sliders are moved off their common default of 0.5, so that swapping them would
        // show.
        p.p[3][0] = 0.3f;
        p.p[3][1] = 0.7f;
        const auto calls = record(l, p);
        const float i = 0.6f;
        // With intensity 0.6 this is 0.59. The other values that depend on i are 0.65 for the
        // basic tools, a focus weight of 60 and a curve knot at 0.224.
        EXPECT_FLOAT_EQ(calls[0].block.p[0][0], 0.5f + 0.15f * i);
        EXPECT_FLOAT_EQ(calls[0].block.p[3][0], 0.3f);
        EXPECT_FLOAT_EQ(calls[0].block.p[3][1], 0.7f);
        EXPECT_FLOAT_EQ(calls[1].block.p[1][0], 0.5f + 0.25f * i);
        EXPECT_FLOAT_EQ(calls[2].block.p[3][0], 6.0f);
        EXPECT_FLOAT_EQ(calls[2].block.p[3][1], 100.0f * i);
        EXPECT_FLOAT_EQ(calls[2].block.p[2][0], 0.3f);
        EXPECT_FLOAT_EQ(calls[4].block.p[0][3], 0.2f + 0.04f * i);
        EXPECT_FLOAT_EQ(calls[6].block.p[0][0], 0.15f);  // grain
        EXPECT_FLOAT_EQ(calls[6].block.p[1][0], 0.1f);
        EXPECT_FLOAT_EQ(calls[6].block.p[3][1], 100.0f);
        EXPECT_FLOAT_EQ(calls[5].block.p[0][0], 0.5f);  // dynamic
        EXPECT_FLOAT_EQ(calls[5].block.p[2][1], 100.0f);
    }
    {
        // Dragan's enhance stage writes only p[2][0] of row 2; the rest
        // is the flat curve of the local-contrast stage before.
        const auto calls = record(look("Dragan"), callerBlock(look("Dragan")));
        // Index 2 is the enhance stage. The 1.0 and 0.2 checked next are left over from the stage
        // before, so the block passes from stage to stage, and clearing a row in between would
        // change what later stages receive.
        EXPECT_FLOAT_EQ(calls[2].block.p[2][0], 0.4f);
        EXPECT_FLOAT_EQ(calls[2].block.p[2][1], 1.0f);
        EXPECT_FLOAT_EQ(calls[2].block.p[2][2], 0.2f);
        EXPECT_FLOAT_EQ(calls[0].block.p[1][0], 1.0f - 0.4f);
    }
    {
        // Own values read at entry: LithPrint's tint colour row is stage
        // 2's blend row, HighKey's tint row is stage 2's geometry row.
        const auto lith = record(look("LithPrint"), callerBlock(look("LithPrint")));
        // These are the values of the caller's row 3, sets 2 to 4. They must be read before the
        // second stage writes its blend values over that row.
        EXPECT_FLOAT_EQ(lith[3].block.p[1][2], 0.95f);
        EXPECT_FLOAT_EQ(lith[3].block.p[1][3], 0.8f);
        EXPECT_FLOAT_EQ(lith[3].block.p[1][4], 0.65f);
        EXPECT_FLOAT_EQ(lith[3].block.p[0][1], 1.0f);  // flat strength curve
        const auto high = record(look("HighKey"), callerBlock(look("HighKey")));
        // The tint slider in row 4 is 0.1, so the last stage gets 0.05. Read only after the second
        // stage's geometry row had been cleared, it would give 0.
        EXPECT_FLOAT_EQ(high[10].block.p[0][0], 0.5f * 0.1f);
        EXPECT_FLOAT_EQ(high[0].block.p[0][0], 0.5f * 0.8f);
        EXPECT_FLOAT_EQ(high[9].block.p[1][1], 100.0f);
    }
    {
        const auto cross = record(look("Cross"), callerBlock(look("Cross")));
        // 0.3 is the slider in row 5, which must reach all four rows. The caller's block has other
        // values in rows 2 to 4, so values merely left standing there would fail.
        for (int r = 2; r <= 5; ++r) EXPECT_FLOAT_EQ(cross[3].block.p[r][0], 0.3f);
        EXPECT_FLOAT_EQ(cross[3].block.p[7][1], 100.0f);
        EXPECT_FLOAT_EQ(cross[2].block.p[0][0], 0.15f);
    }
}

TEST_F(StyleLooks, IntensityZeroGivesTheBlendingStagesNoWeight) {
    struct Expect {
        const char* look;
        // The stage counts from 0, and the row is that stage's blend row, whose set 1 holds the
        // weight in per cent.
        int stage, row;
    };
    const Expect zeroed[] = {{"Holga", 0, 5}, {"Holga", 1, 3}, {"Orton", 1, 3}, {"Buttercream", 2, 2}, {"Lomo", 2, 3}};
    for (const Expect& e : zeroed) {
        SCOPED_TRACE(e.look);
        MP_Params p = callerBlock(look(e.look));
        p.p[0][0] = 0.0f;
        const auto calls = record(look(e.look), p);
        EXPECT_EQ(calls[size_t(e.stage)].block.p[e.row][1], 0.0f);
        p.p[0][0] = 1.0f;
        // The opposite end, full intensity, must give full weight. This rules out a weight that is
        // simply fixed at 0.
        EXPECT_EQ(record(look(e.look), p)[size_t(e.stage)].block.p[e.row][1], 100.0f);
    }
}

TEST_F(StyleLooks, NeutralSlidersGiveIdentityCurves) {
    // A curve is six knots stored as x, y pairs in one row. Identity means that x and y are both
    // 0, 0.2, 0.4 and so on up to 1.
    auto expectIdentity = [](const MP_Params& b, int row) {
        for (int k = 0; k < 6; ++k) {
            EXPECT_FLOAT_EQ(b.p[row][2 * k], 0.2f * float(k)) << row;
            EXPECT_FLOAT_EQ(b.p[row][2 * k + 1], 0.2f * float(k)) << row;
        }
    };
    MP_Params cross = callerBlock(look("Cross"));
    // 0.5 is the middle position of the three channel sliders and must not bend the curves.
    cross.p[0][0] = cross.p[1][0] = cross.p[2][0] = 0.5f;
    const auto c = record(look("Cross"), cross);
    for (int row = 0; row < 3; ++row) expectIdentity(c[0].block, row);
    // Equal shifts: one curve on every channel (no colour cast).
    cross.p[0][0] = cross.p[1][0] = cross.p[2][0] = 0.8f;
    const auto d = record(look("Cross"), cross);
    EXPECT_EQ(std::memcmp(d[0].block.p[0], d[0].block.p[1], 12 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(d[0].block.p[0], d[0].block.p[2], 12 * sizeof(float)), 0);
    // Index 3 is the y of the second knot. The equal shifts lift it from 0.2 to 0.22925, which
    // shows that the curves compared above are not simply still neutral.
    EXPECT_FLOAT_EQ(d[0].block.p[0][3], 0.2f + 0.195f * 0.15f);
    for (const char* name : {"HighKey", "LowKey"}) {
        MP_Params p = callerBlock(look(name));
        p.p[0][0] = 0.0f;
        const auto calls = record(look(name), p);
        // The three GradationLagrange stages, which stand at the same positions in both looks.
        for (int k : {3, 5, 7}) expectIdentity(calls[size_t(k)].block, 0);
    }
}

// A first stage that writes nothing (its memory could not be had) leaves
// the picture as it was: the work buffer starts as the source.
TEST_F(StyleLooks, AFirstStageThatWritesNothingLeavesTheSource) {
    g_looksPassThrough = false;
    // All stages now fail, not only the first, and none writes a pixel. The look itself must still
    // return 0.
    g_firstStatus = -1;
    const Rgb16Image src = kfstyle::colourScene(40, 30);
    for (const Look& l : looks()) {
        // The destination starts with a value of its own, so it can equal the source only if the
        // look has written the source there.
        Rgb16Image out(40, 30, 0x5a5a), in = src;
        MP_Params p = callerBlock(l);
        EXPECT_EQ(l.entry(40, 30, in.data(), out.data(), 6, 6, &p), 0) << l.name;
        EXPECT_EQ(out.px, src.px) << l.name;
    }
}

TEST_F(StyleLooks, InPlaceEqualsTwoBuffersAndOwnLayerRowWeighs) {
    const Rgb16Image src = kfstyle::colourScene(96, 64);
    for (const Look& l : looks()) {
        SCOPED_TRACE(l.name);
        MP_Params p = callerBlock(l);
        MP_UI_SetRandomSeed(99);
        const Rgb16Image two = kfstyle::run(l.entry, src, p);
        // Seeded again before the second run, so that both draw the same random numbers and only
        // the buffers differ.
        MP_UI_SetRandomSeed(99);
        const Rgb16Image one = kfstyle::runInPlace(l.entry, src, p);
        EXPECT_EQ(one.px, two.px);
        // With the look's own weight at 0 the result must be the source exactly, whatever the
        // stages have done.
        p.p[l.layerRow][1] = 0.0f;
        EXPECT_EQ(kfstyle::run(l.entry, src, p).px, src.px);
    }
}

TEST_F(StyleLooks, ProgressOfARealRunStaysInsideTheLooksRange) {
    kfstyle::ProgressRecorder rec;
    MP_ProgressStep = 3;
    MP_ProgressStart = 0.25f;
    MP_ProgressRange = 0.5f;
    // The look with the most stages, eleven, so each has only 0.5 / 11, about 0.045, of the range,
    // and the run crosses the most borders between shares.
    const Look& l = look("HighKey");
    MP_Params p = callerBlock(l);
    kfstyle::run(l.entry, kfstyle::colourScene(200, 600), p);
    ASSERT_FALSE(rec.reports.empty());
    for (float r : rec.reports) {
        EXPECT_GE(r, 0.25f - 1e-5f);
        EXPECT_LE(r, 0.75f + 1e-5f);
    }
}

// ---- photographs ----

double meanAbsDiff(const Rgb16Image& a, const Rgb16Image& b) {
    double s = 0;
    // Runs over the samples of the first image, so the second must be the same size. The result is
    // a share of the full range: 0 for equal pictures, 1 for black against white.
    for (size_t i = 0; i < a.px.size(); ++i) s += std::abs(int(a.px[i]) - int(b.px[i]));
    return s / double(a.px.size()) / 65535.0;
}
// Weighted brightness from 0 to 1. The three weights add up to 1, so a white picture gives 1. The
// picture must not be empty, as the sum is divided by the pixel count.
double meanLum(const Rgb16Image& img) {
    double s = 0;
    for (size_t i = 0; i < img.px.size(); i += 3) s += 0.3 * img.px[i] + 0.59 * img.px[i + 1] + 0.11 * img.px[i + 2];
    return s / double(img.px.size() / 3) / 65535.0;
}
double meanSat(const Rgb16Image& img) {
    double s = 0;
    for (size_t i = 0; i < img.px.size(); i += 3) {
        const int mx = std::max({img.px[i], img.px[i + 1], img.px[i + 2]});
        const int mn = std::min({img.px[i], img.px[i + 1], img.px[i + 2]});
        // The spread of the channels relative to the largest: 60000, 30000, 15000 gives 0.75, and
        // any grey gives 0. Black counts as 0 too, which avoids dividing by zero.
        s += mx > 0 ? double(mx - mn) / double(mx) : 0.0;
    }
    return s / double(img.px.size() / 3);
}
QImage toQImage(const Rgb16Image& img) {
    QImage q(img.width, img.height, QImage::Format_RGB32);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            q.setPixel(x, y, qRgb(img.at(x, y, 0) >> 8, img.at(x, y, 1) >> 8, img.at(x, y, 2) >> 8));
    return q;
}

TEST_F(StyleLooks, LooksOnPhotographsAndTheirContactSheet) {
    for (const char* file : {"astronaut.png", "chelsea.png"}) {
        const Rgb16Image photo = kftest::skimagePhoto(file);
        if (photo.px.empty()) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
        SCOPED_TRACE(file);
        // Half-size tiles in 4 columns and 3 rows give 12 places: the photograph first, then the
        // eleven looks. One more look would need another row in the sheet.
        const int cols = 4, tw = photo.width / 2, th = photo.height / 2;
        QImage sheet(cols * tw, 3 * th, QImage::Format_RGB32);
        sheet.fill(Qt::black);
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, tw, th), toQImage(photo));
        int n = 1;
        for (const Look& l : looks()) {
            SCOPED_TRACE(l.name);
            MP_Params p = presetBlock(l);
            // The same seed for each look, so the grain in the sheet does not depend on which
            // looks ran before.
            MP_UI_SetRandomSeed(7);
            const Rgb16Image out = kfstyle::run(l.entry, photo, p);
            // The mean change must exceed 2 % of the full range. The checks below add the
            // direction: brighter for HighKey, darker for LowKey, and at least a quarter less
            // saturation for Infrared and LithPrint.
            EXPECT_GT(meanAbsDiff(out, photo), 0.02);
            const std::string name = l.name;
            if (name == "HighKey") {
                EXPECT_GT(meanLum(out), meanLum(photo) + 0.03);
            }
            if (name == "LowKey") {
                EXPECT_LT(meanLum(out), meanLum(photo) - 0.03);
            }
            if (name == "Infrared" || name == "LithPrint") {
                EXPECT_LT(meanSat(out), meanSat(photo) * 0.75);
            }
            // Tiles fill row by row: n = 5 goes to column 1, row 1. n starts at 1 because place 0
            // holds the photograph.
            painter.drawImage(QRect((n % cols) * tw, (n / cols) * th, tw, th), toQImage(out));
            painter.setPen(Qt::white);
            painter.drawText((n % cols) * tw + 6, (n / cols) * th + 16, QString::fromUtf8(l.name));
            ++n;
        }
        // Painting has to be finished before the sheet is saved and before the image goes out of
        // scope.
        painter.end();
        sheet.save(QString::fromUtf8(kftest::outputDir()) + "/style_looks_" + QString::fromUtf8(file));
    }
}

}  // namespace
