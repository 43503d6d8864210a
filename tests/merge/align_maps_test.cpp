// Level maps, highlight maps, the byte-map blurs, congruences and the memory
// probe; the alignment functions' results for images that need no search
// (null, black, white, flat, already aligned) and their log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_align_settings.h"
#include "core/mp_core.h"
#include "merge/align.h"
#include "merge/align_maps.h"
#include "platform/memory_info.h"

using kftest::Rgb16Image;

namespace {

// Checks the building blocks of image alignment against values worked out by hand or by a plain
// second implementation, then the alignment functions on inputs where no search is needed. Helpers
// turn a 16-bit image into a four-level map split at its 17, 50 and 83 % luminance percentiles,
// and blur it with radius 2 to get the reference map that the alignment calls take. The tests
// change shared core settings such as luminance weights, thread count and verbosity, so the
// fixture sets align quality and the zoom table again after the base set-up. Log tests switch
// verbosity on before they capture stdout.
class AlignMaps : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MP_UI_SetAlignQuality(1);
        MP_UI_CalcZoomTable(1);
    }
};

// Builds the unblurred level map. When t is given it must have room for three floats, which
// receive the 17, 50 and 83 % percentiles in that order, as fractions of full scale.
std::vector<uint8_t> levelMapOf(const Rgb16Image& img, float* t = nullptr) {
    std::vector<uint8_t> map(size_t(img.width) * size_t(img.height));
    float t17 = 0, t50 = 0, t83 = 0;
    MP_UI_ConvertRGB16ToGrey8(img.data(), map.data(), img.width, img.height, &t17, &t50, &t83);
    if (t) {
        t[0] = t17;
        t[1] = t50;
        t[2] = t83;
    }
    return map;
}

// The blurred level map alignment compares with.
std::vector<uint8_t> referenceMapOf(const Rgb16Image& img) {
    auto map = levelMapOf(img);
    std::vector<uint8_t> tmp(map.size());
    // The blur works in place: map is both input and result, and tmp is only working space of the
    // same size.
    MP_UI_ReduceGrey8(2, img.width, img.height, map.data(), tmp.data());
    return map;
}

// The same seed gives the same map on every platform, because mt19937's sequence is fixed by the
// standard. Values run from 0 to levels - 1, so levels must lie between 1 and 256.
std::vector<uint8_t> randomMap(int w, int h, int levels, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> m(size_t(w) * size_t(h));
    for (auto& v : m) v = uint8_t(rng() % unsigned(levels));
    return m;
}

// The blur written out literally: each output the sum of the 2r inputs
// x - r + 1 .. x + r (indices clamped) times 2^20 / 2r, shifted right by 20;
// rows first, then columns.
std::vector<uint8_t> literalBlur(std::vector<uint8_t> m, int w, int h, int r) {
    // The radius is limited by the width alone, for the column pass too. A 6 x 4 map with r = 9 is
    // blurred with r = 5, although that exceeds its height, and a map one column wide ends up with
    // r = 0 and comes back unchanged.
    if (r > w - 1) r = w - 1;
    if (r < 1) return m;
    // The division truncates, and the expected values depend on it. For r = 3 the factor is
    // 174762, so six inputs of 3 give 18 x 174762 = 3145716, just under 3 x 2^20, and the shift
    // yields 2 instead of 3. For r = 2 the factor is exactly 2^18 and a flat area keeps its value.
    const int64_t d = (int64_t(1) << 20) / (2 * r);
    // Takes the map as a parameter because the row pass reads m and the column pass reads t.
    // Clamping repeats the edge pixel for indices outside the map.
    auto at = [&](const std::vector<uint8_t>& v, int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return int64_t(v[size_t(y) * size_t(w) + size_t(x)]);
    };
    std::vector<uint8_t> t(m.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            // The window has an even number of inputs and leans to the right: for r = 2, output x
            // sums x - 1, x, x + 1 and x + 2.
            for (int i = x - r + 1; i <= x + r; ++i) s += at(m, i, y);
            t[size_t(y) * size_t(w) + size_t(x)] = uint8_t((s * d) >> 20);
        }
    // The column pass reads the already truncated row results from t, so rounding losses of the
    // two passes add up. Swapping the passes could change single pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int i = y - r + 1; i <= y + r; ++i) s += at(t, x, i);
            m[size_t(y) * size_t(w) + size_t(x)] = uint8_t((s * d) >> 20);
        }
    return m;
}

}  // namespace

TEST_F(AlignMaps, LevelMapOfUniformAndGradientImages) {
    // A uniform image: all three percentiles at its one bin, every pixel at
    // level 3.
    const Rgb16Image flat = kftest::uniformImage(37, 23, 30000, 30000, 30000);
    float t[3];
    const auto m = levelMapOf(flat, t);
    EXPECT_EQ(t[0], t[1]);
    EXPECT_EQ(t[1], t[2]);
    // The tolerance of 2e-4 is a little over three histogram bins of about 6.1e-5 each.
    EXPECT_NEAR(t[0], 30000.0 / 65535.0, 2e-4);
    for (uint8_t v : m) ASSERT_EQ(v, 3);

    // A horizontal ramp: the four levels take about 17, 33, 33 and 17 % of
    // the columns, in order from dark to bright.
    Rgb16Image ramp(1000, 20);
    // The brightest column holds 999 x 65 = 64935, so the ramp stays within 16 bits and never
    // wraps back to dark.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 1000; ++x)
            for (int c = 0; c < 3; ++c) ramp.at(x, y, c) = uint16_t(x * 65);
    const auto r = levelMapOf(ramp, t);
    int count[4] = {};
    // The first row stands for all twenty, since the ramp depends on x alone and this map is not
    // blurred.
    for (int x = 0; x < 1000; ++x) ++count[r[size_t(x)]];
    EXPECT_NEAR(count[0], 170, 4);
    EXPECT_NEAR(count[1], 330, 4);
    EXPECT_NEAR(count[2], 330, 4);
    EXPECT_NEAR(count[3], 170, 4);
    for (int x = 1; x < 1000; ++x) ASSERT_GE(r[size_t(x)], r[size_t(x - 1)]);
    EXPECT_LT(t[0], t[1]);
    EXPECT_LT(t[1], t[2]);
}

// A pixel's level is the number of percentiles it reaches. At width 799 there are 399 black
// columns, 49.9 % of the pixels: black reaches the 17 % mark but the 50 % mark falls on grey,
// which gives black level 1 and grey level 3. The 800 x 10 case shows that the width decides, not
// the pixel count.
TEST_F(AlignMaps, LevelMapCountsEveryOtherColumnFrom800Wide) {
    // Even columns mid grey, odd columns black. From 800 columns on only the
    // even columns are counted: all percentiles fall on mid grey and black
    // maps to level 0. Below 800 every pixel counts: half the pixels are
    // black, so black reaches the 17 % boundary and maps to level 1.
    struct Case {
        int w, h, blackLevel;
    } cases[] = {{800, 600, 0}, {799, 600, 1}, {800, 10, 0}};
    for (const Case& c : cases) {
        // Only the even columns are written below; the odd ones keep the black of a newly
        // constructed image.
        Rgb16Image img(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; x += 2)
                for (int k = 0; k < 3; ++k) img.at(x, y, k) = 30000;
        const auto m = levelMapOf(img);
        EXPECT_EQ(m[0], 3) << c.w << "x" << c.h;
        EXPECT_EQ(m[1], c.blackLevel) << c.w << "x" << c.h;
    }
}

TEST_F(AlignMaps, AllPixelsInTheLastBinGiveTheLastPercentiles) {
    // Weights that add up to one put white into bin 16383; no bin below it
    // passes a limit, so the percentiles all count as 16383.
    MP_UI_SetLuminanceWeights(0.25f, 0.5f, 0.25f);
    // The weights have to be set before the map is built, as they decide which bin white falls
    // into.
    const Rgb16Image white = kftest::uniformImage(20, 20, 65535, 65535, 65535);
    float t[3];
    levelMapOf(white, t);
    for (float v : t) EXPECT_FLOAT_EQ(v, 16383 * 6.103888e-5f);
    EXPECT_GT(t[0], 0.999f);
    // Weights above one in sum do not wrap the luminance.
    MP_UI_SetLuminanceWeights(1.0f, 1.0f, 1.0f);
    levelMapOf(white, t);
    EXPECT_GT(t[0], 0.999f);
}

// The ramp rises by the same step per column, so the top 5 % are the last 50 of 1000 columns. The
// ramp ends at 64935 rather than 65535, so column 950 lies at 61750 / 65535 = 0.942, which the
// tolerance of 0.01 around 0.95 allows for.
TEST_F(AlignMaps, HighlightMapMarksTheBrightestFivePercent) {
    Rgb16Image ramp(1000, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 1000; ++x)
            for (int c = 0; c < 3; ++c) ramp.at(x, y, c) = uint16_t(x * 65);
    std::vector<uint8_t> m(4000);
    float t17 = 0, t50 = 0, t95 = 0;
    MP_UI_CalcHighlightBitmap(ramp.data(), m.data(), 1000, 4, &t17, &t50, &t95);
    int ones = 0;
    for (int x = 0; x < 1000; ++x) {
        ASSERT_LE(m[size_t(x)], 1);
        ones += m[size_t(x)];
        if (x > 0) {
            // A map that never falls along the ramp, together with the count of ones, places the
            // marked columns at the bright end.
            ASSERT_GE(m[size_t(x)], m[size_t(x - 1)]);
        }
    }
    EXPECT_NEAR(ones, 50, 3);
    EXPECT_NEAR(t95, 0.95, 0.01);
    EXPECT_NEAR(t17, 0.17, 0.01);
    EXPECT_NEAR(t50, 0.50, 0.01);
}

// The sizes cover maps hardly wider than the window, radii that get limited by the width (6 x 4
// with r = 9), a single column that must stay unchanged, and values up to 59 as well as the four
// levels.
TEST_F(AlignMaps, BothBlursComputeTheLiteralBoxMean) {
    struct Case {
        int w, h, r, levels;
    } cases[] = {{640, 480, 2, 4}, {17, 9, 2, 4},  {5, 5, 2, 4},  {4, 7, 2, 4}, {3, 3, 2, 4},
                 {31, 12, 1, 4},   {31, 12, 3, 4}, {31, 12, 5, 4}, {6, 4, 9, 4}, {64, 40, 20, 4},
                 {64, 40, 2, 60},  {1, 5, 2, 4}};
    for (const Case& c : cases) {
        const auto src = randomMap(c.w, c.h, c.levels, unsigned(c.w * 31 + c.h + c.r));
        const auto want = literalBlur(src, c.w, c.h, c.r);
        std::vector<uint8_t> tmp(src.size());
        // Each blur overwrites its input, so every variant starts from its own copy of src. The
        // shared tmp may hold leftovers from the previous variant, which must not affect the
        // result.
        auto general = src;
        MP_BoxBlurGrey8(c.r, c.w, c.h, general.data(), tmp.data());
        EXPECT_EQ(general, want) << c.w << "x" << c.h << " r" << c.r;
        auto reduced = src;
        MP_UI_ReduceGrey8(c.r, c.w, c.h, reduced.data(), tmp.data());
        EXPECT_EQ(reduced, want) << c.w << "x" << c.h << " r" << c.r;
        // This variant takes no radius argument, so it can only be compared in the cases with r =
        // 2.
        if (c.r == 2) {
            auto r2 = src;
            MP_BoxBlurGrey8Radius2(c.w, c.h, r2.data(), tmp.data());
            EXPECT_EQ(r2, want) << c.w << "x" << c.h;
        }
    }
}

TEST_F(AlignMaps, Congruences) {
    // Sampled: every 4th column of every 4th row over w x h / 16, not capped.
    const auto a8 = randomMap(8, 8, 4, 1);
    // An 8 x 8 map has 2 x 2 = 4 samples, and 64 / 16 = 4, so a map compared with itself scores
    // exactly 1.
    EXPECT_FLOAT_EQ(MP_UI_CalcBitmapCongruence(a8.data(), a8.data(), 8, 8), 1.0f);
    const auto a10 = randomMap(10, 10, 4, 2);
    // Columns and rows 0, 4 and 8 give 9 samples, divided by 100 / 16 = 6.25: the score is 1.44
    // although no map can be more than equal to itself. Sizes that are multiples of four do not
    // show this excess.
    EXPECT_FLOAT_EQ(MP_UI_CalcBitmapCongruence(a10.data(), a10.data(), 10, 10), 1.44f);
    EXPECT_FLOAT_EQ(MP_UI_CalcBitmapCongruenceFull(a10.data(), a10.data(), 10, 10), 1.0f);
    EXPECT_EQ(MP_UI_CalcBitmapCongruence(nullptr, a10.data(), 10, 10), 0.0f);
    EXPECT_EQ(MP_UI_CalcBitmapCongruenceFull(a10.data(), nullptr, 10, 10), 0.0f);
    EXPECT_EQ(MP_MT_CalcBitmapCongruence(nullptr, nullptr, 10, 10), 0.0f);

    // The banded form equals the full one for any band split.
    struct Case {
        int w, h, threads;
    } cases[] = {{1, 1, 8}, {3, 2, 8}, {640, 481, 8}, {1000, 7, 3}, {257, 300, 1}};
    // The cases include fewer rows than threads (1 and 2 rows with 8) and heights that do not
    // divide evenly, such as 481 rows among 8 threads, where a row skipped or counted twice would
    // change the score.
    for (const Case& c : cases) {
        MP_UI_ApplyStartValues(c.threads);
        const auto a = randomMap(c.w, c.h, 4, unsigned(c.w + c.h));
        auto b = randomMap(c.w, c.h, 4, unsigned(c.w * c.h + 7));
        // Copying every third value raises the expected share of equal pixels to about 1/3 + 2/3 x
        // 1/4 = 1/2 on large maps, well away from both 0 and 1.
        for (size_t i = 0; i < b.size(); i += 3) b[i] = a[i];
        const float full = MP_UI_CalcBitmapCongruenceFull(a.data(), b.data(), c.w, c.h);
        EXPECT_FLOAT_EQ(MP_MT_CalcBitmapCongruence(a.data(), b.data(), c.w, c.h), full) << c.w << "x" << c.h;
        // A direct count checks the full form itself; agreement between the two forms alone would
        // not reveal an error they share.
        int64_t same = 0;
        for (size_t i = 0; i < a.size(); ++i) same += a[i] == b[i];
        EXPECT_FLOAT_EQ(full, float(double(same) / double(a.size())));
    }
}

TEST_F(AlignMaps, CompareGrey8BuildsBlursAndCompares) {
    const Rgb16Image img = kftest::noisyGradient(120, 80, 0.02f, 3);
    auto ref = levelMapOf(img);
    std::vector<uint8_t> tmp(ref.size()), buf(ref.size());
    MP_UI_ReduceGrey8(2, 120, 80, ref.data(), tmp.data());
    // The call gets the raw image and must build its map in buf. The score alone would not prove
    // that, so buf is then compared with the separately blurred ref.
    EXPECT_FLOAT_EQ(MP_UI_CompareGrey8(ref.data(), tmp.data(), buf.data(), img.data(), 120, 80), 1.0f);
    EXPECT_EQ(buf, ref);
}

TEST_F(AlignMaps, MemoryProbeCountsJobsIn64Bits) {
    const uint64_t gib = uint64_t(1) << 30;
    struct Case {
        uint64_t avail;
        int w, h, c, jobs;
    } cases[] = {
        {gib, 6000, 4000, 8, 5},               // 192 MB a job
        {100 * gib, 6000, 4000, 8, 32},        // never more than 32
        {100u << 20, 6000, 4000, 8, 1},        // never fewer than 1
        {16 * gib, 20000, 15000, 8, 7},        // 2.4 GB a job: 2 x s wraps in 32 bits
        {8 * gib, 5000, 3400, 8, 32},
        {1000, 10, 10, 8, 1},
        {gib, 0, 4000, 8, 32},
    };
    // The expected count is the available memory divided by w x h x c, truncated and held between
    // 1 and 32. With 1 GiB and 6000 x 4000 x 8 = 192,000,000 bytes that is 5.59, so 5. An empty
    // image needs no memory and gets the upper limit instead of a division by zero.
    for (const Case& c : cases)
        EXPECT_EQ(MP_UI_CalcMaxJobsForAvailable(c.avail, c.w, c.h, c.c), c.jobs) << c.avail << " " << c.w;

    // The figure in kB is returned in bytes, and a text without the MemAvailable line gives -1.
    EXPECT_EQ(kf::platform::parseMemAvailable("MemTotal: 100 kB\nMemFree: 5 kB\nMemAvailable:   2048 kB\n"), 2048 * 1024);
    EXPECT_EQ(kf::platform::parseMemAvailable("MemTotal: 100 kB\n"), -1);
    // This call asks the machine the test runs on, so only the limits of the result can be
    // checked.
    const int here = MP_UI_CalcMaxJobsForMemory(6000, 4000, 8);
    EXPECT_GE(here, 1);
    EXPECT_LE(here, 32);

    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    const int n = MP_UI_CalcMaxJobsForMemory(100, 100, 8);
    const std::string out = testing::internal::GetCapturedStdout();
    // The expected text uses the number just returned, because it depends on the machine's free
    // memory.
    EXPECT_NE(out.find("Using up to " + std::to_string(n) + " threads at 32BIT"), std::string::npos) << out;
}

TEST_F(AlignMaps, QualityAndTableLogLines) {
    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    MP_UI_SetAlignQuality(7);
    MP_UI_CalcZoomTable(1);
    const std::string out = testing::internal::GetCapturedStdout();
    // Quality 7 is not accepted: the log shows the value in use, which is 1.
    EXPECT_NE(out.find("Align Quality: 1\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("MP_UI_CalcZoomTable: 1\r\n"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(MP_align_scroll_radius, 0.1f);
    EXPECT_EQ(MP_ZoomTable[32768], 8192);
}

// Runs all five functions through each early way out and checks the return code, that the image
// and the rectangle are left alone, and what happens to the score. In the table, -1 stands for a
// missing reference map, -2 for a missing image, -3 for too little to compare, -4 for already
// aligned and -5 for no better match found.
TEST_F(AlignMaps, ResultsOfImagesThatNeedNoSearch) {
    const int w = 96, h = 64;
    const Rgb16Image img = kftest::noisyGradient(w, h, 0.02f, 9);
    const auto ref = referenceMapOf(img);
    const Rgb16Image black(w, h);
    const Rgb16Image grey = kftest::uniformImage(w, h, 20000, 20000, 20000);
    std::vector<uint8_t> scratch(size_t(8) * w * h);

    enum Fn { Scroll, Rotate, Zoom, Detail, Micro };
    // One call of a function; scores and rectangle come back.
    auto call = [&](Fn fn, Rgb16Image* image, const uint8_t* refMap, const uint16_t* refImage, float* before,
                    float* after, int* rect) {
        uint16_t* px = image ? image->data() : nullptr;
        switch (fn) {
        case Scroll:
            return AlignScroll(scratch.data(), refImage, px, w, h, 1.0f, before, after, &rect[0], &rect[1], &rect[2],
                               &rect[3], refMap);
        case Rotate:
            return AlignRotate(nullptr, refImage, px, w, h, 1, before, after, &rect[0], &rect[1], &rect[2], &rect[3],
                               refMap);
        case Zoom:
            return AlignZoom(scratch.data(), refImage, px, w, h, 1, before, after, &rect[0], &rect[1], &rect[2],
                             &rect[3], refMap);
        case Detail:
            return AlignDetail(scratch.data(), refImage, px, w, h, 1, 0.5f, 1.0f, 64, 0.9f, before, after, refMap);
        case Micro:
            return AlignMicroDetail(nullptr, refImage, px, w, h, 1, before, after, refMap);
        }
        // No value of Fn gets here; 99 equals none of the expected codes, so an enumerator added
        // without a case would fail the test.
        return 99;
    };
    struct Case {
        const char* what;
        const Rgb16Image* image;
        bool refMap, refImage;
        int scroll, others;
    } cases[] = {
        {"identical", &img, true, true, -4, -4},
        {"black", &black, true, true, -3, -3},
        {"flat grey", &grey, true, true, -3, -5},
        {"null image", nullptr, true, true, -2, -2},
        {"null reference image", &img, true, false, -2, -2},
        {"null reference map", &img, false, true, -1, -1},
    };
    for (const Case& c : cases)
        for (Fn fn : {Scroll, Rotate, Zoom, Detail, Micro}) {
            // The functions work on the image in place, so each call gets a fresh copy and c.image
            // stays intact for the comparison below.
            Rgb16Image copy = c.image ? *c.image : Rgb16Image();
            // A congruence is never negative, so -7 shows whether a score was written at all.
            float before = -7, after = -7;
            int rect[4] = {0, 0, w, h};
            const int rc = call(fn, c.image ? &copy : nullptr, c.refMap ? ref.data() : nullptr,
                                c.refImage ? img.data() : nullptr, &before, &after, rect);
            const int want = fn == Scroll ? c.scroll : c.others;
            // Only the shift tests flatness; elsewhere a flat image finds no
            // better match.
            EXPECT_EQ(rc, want) << c.what << " fn " << fn;
            if (c.image && rc != 0) {
                EXPECT_EQ(copy.px, c.image->px) << c.what << " fn " << fn;
            }
            EXPECT_EQ(rect[0], 0);
            EXPECT_EQ(rect[2], w);
            if (rc == -4) {
                EXPECT_GE(before, 0.99f) << c.what << " fn " << fn;
            }
            // With a missing image the function returns before it writes the score.
            if (rc == -2) {
                EXPECT_EQ(before, -7.0f);
            }
        }
}

TEST_F(AlignMaps, DetailGridSizes) {
    struct Case {
        int w, h, cell, n;
    } cases[] = {{6000, 4000, 64, 76}, {1000, 1000, 10, 100}, {2000, 1000, 10, 101}, {50, 40, 64, 2}, {2400, 1600, 64, 30}};
    // The sizes agree with the square root of w x h divided by the cell size, truncated and held
    // between 2 and 101. For 6000 x 4000 and 64 that is 4899 / 64 = 76.5, so 76; 2000 x 1000 and
    // 10 would give 141 and is cut to 101; 50 x 40 and 64 would give 0 and is raised to 2.
    for (const Case& c : cases) EXPECT_EQ(MP_AlignDetailGridSize(c.w, c.h, c.cell), c.n) << c.w << "x" << c.h;
}

TEST_F(AlignMaps, LogLinesOfTheAlignmentFunctions) {
    const int w = 96, h = 64;
    const Rgb16Image img = kftest::noisyGradient(w, h, 0.02f, 9);
    const auto ref = referenceMapOf(img);
    // One copy serves all the calls: it is already aligned, so none of them changes it and each
    // reports a starting score of 1.
    Rgb16Image copy = img;
    float b = 0, a = 0;
    int r[4] = {0, 0, w, h};
    MP_UI_SetVerbose(1);
    testing::internal::CaptureStdout();
    AlignScroll(nullptr, img.data(), copy.data(), w, h, 1.0f, &b, &a, &r[0], &r[1], &r[2], &r[3], ref.data());
    AlignRotate(nullptr, img.data(), copy.data(), w, h, 1, &b, &a, &r[0], &r[1], &r[2], &r[3], ref.data());
    AlignZoom(nullptr, img.data(), copy.data(), w, h, 1, &b, &a, &r[0], &r[1], &r[2], &r[3], ref.data());
    AlignScroll(nullptr, nullptr, copy.data(), w, h, 1.0f, &b, &a, &r[0], &r[1], &r[2], &r[3], ref.data());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("AlignScroll 1.000000 -> 0.000000 | Time:"), std::string::npos) << out;
    EXPECT_NE(out.find("AlignRotate 1.000000 -> "), std::string::npos) << out;
    EXPECT_NE(out.find("AlignZoom   1.000000 -> "), std::string::npos) << out;
    EXPECT_NE(out.find(" ms \r\n"), std::string::npos) << out;
    // A null image prints nothing.
    size_t lines = 0;
    // Counts every "Align" in the output, one for each line printed. Capture starts after the
    // fixture's set-up, so its "Align Quality" line cannot be counted here.
    for (size_t p = out.find("Align"); p != std::string::npos; p = out.find("Align", p + 1)) ++lines;
    EXPECT_EQ(lines, 3u) << out;
}
