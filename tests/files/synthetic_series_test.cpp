// The synthetic exposure series: its choices, the power curves in single
// precision, the banded mapping and the numbered file names.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "files/series/synthetic_series.h"

using namespace kf::files;

namespace {
// Checks the synthetic series from the choice table down to the file names. The tests share one
// helper that turns an exponent into a full lookup table, which is then checked entry by entry or
// used to map a random picture.
class SyntheticSeries : public CoreTest {};

// The builder gets only a bare pointer, so the table must have its full size before the call.
std::vector<uint16_t> curve(float exponent) {
    std::vector<uint16_t> t(kCurveEntries);
    BuildExposureCurve(exponent, t.data());
    return t;
}
}  // namespace

TEST_F(SyntheticSeries, ChoicesGiveTheirExponents) {
    // One row per choice, indexed by i below, so a new choice needs a row here. Powers of two are
    // exact in float, which allows comparison without a tolerance: -2 EV is 2^2 = 4, +2 EV is 2^-2
    // = 0.25.
    const std::vector<std::vector<float>> expected = {
        {4.0f, 1.0f, 0.25f},
        {4.0f, 2.0f, 1.0f, 0.5f, 0.25f},
        {16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f},
    };
    for (int i = 0; i < kSeriesChoiceCount; ++i) {
        const SSeriesChoice& c = SeriesChoice(i);
        // Must stop on a mismatch, since k indexes the expected row up to c.count.
        ASSERT_EQ(c.count, int(expected[i].size()));
        for (int k = 0; k < c.count; ++k) EXPECT_EQ(SeriesExponent(c, k), expected[i][k]) << i << "/" << k;
    }
    EXPECT_STREQ(SeriesChoice(0).text, "Drei (-2, 0 EV, +2)");
    EXPECT_STREQ(SeriesChoice(2).text, "Neun (-4 .. 0 EV .. +4)");
}

TEST_F(SyntheticSeries, CurvesInSinglePrecision) {
    const struct {
        float exponent;
        int in, out;
    } cases[] = {
        {4.0f, 32768, 4096},
        {0.25f, 32768, 55108},
        {1.0f, 257, 256},      // single precision lowers some values by one
        {1.0f, 32768, 32768},  // and keeps this one (a double product gives 32767)
        {1.0f, 1000, 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(curve(c.exponent)[c.in], c.out) << c.exponent << " " << c.in;
    // Black and white stay in every image of every choice, and the curves rise.
    for (int i = 0; i < kSeriesChoiceCount; ++i)
        for (int k = 0; k < SeriesChoice(i).count; ++k) {
            const auto t = curve(SeriesExponent(SeriesChoice(i), k));
            EXPECT_EQ(t[0], 0);
            EXPECT_EQ(t[65535], 65535);
            // Equal neighbours are allowed: with exponent 4 the inputs 999 and 1000 both give 0.
            for (int v = 1; v < kCurveEntries; ++v) ASSERT_GE(t[v], t[v - 1]) << v;
        }
}

TEST_F(SyntheticSeries, BandedMappingEqualsTheSingleLoop) {
    const int W = 997, H = 613;
    std::vector<uint16_t> source(size_t(W) * H * 3);
    std::mt19937 rng(7);
    for (auto& v : source) v = uint16_t(rng());
    const auto table = curve(0.5f);
    // Different fill values make a sample that neither call writes show up as 1 against 2.
    std::vector<uint16_t> banded(source.size(), 1), single(source.size(), 2);
    MapThroughCurve(source.data(), banded.data(), W, H, table.data(), true);
    MapThroughCurve(source.data(), single.data(), W, H, table.data(), false);
    EXPECT_EQ(banded, single);
    // Equal outputs could still both be wrong, so samples are checked against the table. The step
    // 4099 is not a multiple of 3 and so visits all three channels.
    for (size_t i = 0; i < source.size(); i += 4099) EXPECT_EQ(banded[i], table[source[i]]);
}

TEST_F(SyntheticSeries, NumberedFileNames) {
    // k counts from 0 and the name from 1, padded to two digits. Only the last dot of the file
    // name starts the ending; one in a folder name does not.
    const struct {
        const char* path;
        int k;
        const char* name;
    } cases[] = {
        {"/Fotos/Hafen.tiff", 0, "/Fotos/Hafen_01.tiff"},
        {"/Fotos/Hafen.tiff", 8, "/Fotos/Hafen_09.tiff"},
        {"/Fotos/Hafen.tif", 9, "/Fotos/Hafen_10.tif"},
        {"C:\\Fotos\\Hafen.tif", 1, "C:\\Fotos\\Hafen_02.tif"},
        {"/Fotos/Hafen.bild.tiff", 0, "/Fotos/Hafen.bild_01.tiff"},
        {"/Fotos.2024/Hafen", 2, "/Fotos.2024/Hafen_03"},
    };
    for (const auto& c : cases) EXPECT_EQ(SeriesFileName(QString::fromUtf8(c.path), c.k), QString::fromUtf8(c.name));
}
