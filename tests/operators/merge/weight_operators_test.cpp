// The weight-map operators: all fifteen members on a photograph-sized
// exposure, the constant weight, the table members against a
// double-precision reference, the uniform and black images, the choice
// between cross and window, oversized radii and runs in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/merge/merge_entries.h"
#include "operators/merge/weight_frame.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;

namespace {

const char* const kAllMembers[] = {
    "MP_calcPixelHDRaverage",        "MP_calcPixelFastHDRentropy",   "MP_calcPixelFastHDRmaxentropy",
    "MP_calcPixelFastHDRabsdist",    "MP_calcPixelFastHDRrgbabsdist", "MP_calcPixelFastHDRdistance",
    "MP_calcPixelFastHDRrgrbgb",     "MP_calcPixelHDRdetail",        "MP_calcPixelHDRrgbdetail",
    "MP_calcPixelHDRlinear",         "MP_calcPixelHDRlumrgb",        "MP_calcPixelHDRloglinear",
    "MP_calcPixelHDRquadriclinear",  "MP_calcPixelHDRsatlig",        "MP_calcPixelHDRlumentropy",
};

// Rows as a merge panel leaves them: radius 0.1 (5 px), bilateral power
// 0.5, weight 0.5, day/night 0.5, exposure value 1.
MP_Params rows(float radius = 0.1f, float weight = 0.5f, float ev = 1.0f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 1000.0f;  // loop step 1 for every radius here
    p.loopstep = 1;
    p.p[0][0] = radius;
    p.p[1][0] = 0.5f;
    p.p[2][0] = weight;
    p.p[3][0] = 0.5f;
    p.p[5][0] = ev;
    return p;
}

std::vector<uint16_t> run(const char* name, const Rgb16Image& img, MP_Params p, int* status = nullptr) {
    std::vector<uint16_t> out(size_t(img.width) * size_t(img.height), 0);
    std::vector<uint16_t> src = img.px;
    const int rc = MP_calcPixelOnCPU(name, unsigned(img.width), unsigned(img.height), src.data(), out.data(), 6, 2,
                                     &p, -1, 0.0f, 1.0f);
    if (status) *status = rc;
    EXPECT_EQ(src, img.px) << name << " wrote its source";
    return out;
}

bool allIn(const std::vector<uint16_t>& v, int lo, int hi) {
    return std::all_of(v.begin(), v.end(), [&](uint16_t s) { return s >= lo && s <= hi; });
}
bool allEqual(const std::vector<uint16_t>& v, uint16_t x) {
    return std::all_of(v.begin(), v.end(), [&](uint16_t s) { return s == x; });
}

// A 2000 x 1500 exposure from the astronaut photograph (smoothly scaled),
// or from the committed crop when the package is absent.
const Rgb16Image& bigExposure() {
    static const Rgb16Image img = [] {
        Rgb16Image base = kftest::skimagePhoto("astronaut.png");
        if (base.width == 0) base = kftest::photoCrop();
        return kftest::scaledImage(base, 2000, 1500);
    }();
    return img;
}

class WeightOperators : public CoreTest {};

}  // namespace

TEST_F(WeightOperators, EveryMemberWritesWeightsOnAPhotograph) {
    const Rgb16Image& img = bigExposure();
    ASSERT_EQ(img.width, 2000);
    for (const char* name : kAllMembers) {
        for (float radius : {0.02f, 0.1f}) {  // cross and window
            SCOPED_TRACE(std::string(name) + " radius " + std::to_string(radius));
            int rc = -5;
            const std::vector<uint16_t> w = run(name, img, rows(radius), &rc);
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(allIn(w, 1, 65535));
            // a measure, not a constant, for every member but the average
            const auto [lo, hi] = std::minmax_element(w.begin(), w.end());
            if (std::string(name) != "MP_calcPixelHDRaverage") { EXPECT_LT(*lo, *hi); }
        }
    }
    EXPECT_FALSE(kf::operators::merge::familyBusy());
}

TEST_F(WeightOperators, AverageWritesTheEncodedGlobalWeight) {
    const Rgb16Image img = kftest::noisyGradient(67, 41, 0.05f, 3);
    const struct {
        float weight;
        uint16_t expected;
    } cases[] = {{0.5f, 32768}, {0.0f, 1}, {1.0f, 65535}, {3.0f, 65535}, {-2.0f, 1}, {0.25f, 16384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        EXPECT_TRUE(allEqual(run("MP_calcPixelHDRaverage", img, rows(0.1f, c.weight)), c.expected));
    }
}

// Every result is a product with w = (2 p[2][0])^3: weight 0 gives 1.
TEST_F(WeightOperators, ZeroGlobalWeightGivesOneEverywhere) {
    const Rgb16Image img = kftest::noisyGradient(90, 70, 0.08f, 9);
    for (const char* name : kAllMembers)
        for (float radius : {0.02f, 0.06f}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(radius));
            EXPECT_TRUE(allEqual(run(name, img, rows(radius, 0.0f)), 1));
        }
}

// No differences, no measure: the detail members, linear, quadriclinear and
// satlig give v = 0 on a uniform image, through the cross and the window.
TEST_F(WeightOperators, UniformImageGivesOneForTheDifferenceMembers) {
    const Rgb16Image img = kftest::uniformImage(40, 33, 30000, 20000, 12000);
    for (const char* name : {"MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail", "MP_calcPixelHDRlinear",
                             "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRsatlig"})
        for (float radius : {0.02f, 0.04f, 0.2f}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(radius));
            EXPECT_TRUE(allEqual(run(name, img, rows(radius, 1.0f)), 1));
        }
    // The entropy table member writes its table value at the image's level
    // everywhere.
    const std::vector<uint16_t> e = run("MP_calcPixelFastHDRentropy", img, rows());
    EXPECT_TRUE(allEqual(e, e[0]));
    EXPECT_GT(e[0], 1);
}

namespace {

// Double-precision weight tables of the table members.
double encodeRef(double v) { return std::floor(std::clamp(v, 0.0, 1.0) * 65534.0 + 1.0); }

double tableRef(const std::string& name, int i, double dn, double ev, double w, double bp) {
    const double f = 1.0 / 65535.0;
    if (name == "MP_calcPixelFastHDRentropy") {
        const double c = std::pow(i * f, ev);
        return encodeRef((1 - std::fabs(dn - c)) * ev * w * std::fabs(1 - c));
    }
    if (name == "MP_calcPixelFastHDRmaxentropy") {
        const double c = std::pow((0.999 * i + 0.001) * f, ev);
        const double h = -c * std::log2(c);
        return encodeRef((1 - std::fabs(dn - h)) * h * w);
    }
    if (name == "MP_calcPixelFastHDRabsdist" || name == "MP_calcPixelFastHDRrgbabsdist") {
        const double c = i * f, m = 1 + 0.5 * dn;
        return encodeRef((1 - std::fabs(dn - c)) * w * ev * std::fabs(m - c) / m);
    }
    // distance
    const double c = std::pow(std::log2(2 - 2 * std::fabs(0.5 - std::pow(i * f, ev))), bp);
    return encodeRef((1 - std::fabs(dn - c)) * c * w);
}

}  // namespace

// Every level 0..65535 once: by the luminance level (grey pixels) or by the
// brightest channel; each weight within one unit of the reference.
TEST_F(WeightOperators, TableMembersMatchADoublePrecisionReference) {
    const struct {
        float dn, ev, weight, bpRow;
    } sets[] = {{0.5f, 1.0f, 0.5f, 0.5f}, {0.3f, 0.7f, 0.6f, 0.2f}, {0.8f, 1.6f, 0.45f, 0.9f}};
    const std::string byMax[] = {"MP_calcPixelFastHDRmaxentropy", "MP_calcPixelFastHDRrgbabsdist"};
    const std::string byLevel[] = {"MP_calcPixelFastHDRentropy", "MP_calcPixelFastHDRabsdist",
                                   "MP_calcPixelFastHDRdistance"};
    Rgb16Image grey(256, 256), coloured(256, 256);
    for (int i = 0; i < 65536; ++i) {
        const int x = i % 256, y = i / 256;
        for (int c = 0; c < 3; ++c) grey.at(x, y, c) = uint16_t(i);
        coloured.at(x, y, 0) = uint16_t(i / 3);
        coloured.at(x, y, 1) = uint16_t(i);
        coloured.at(x, y, 2) = uint16_t(i / 2);
    }
    for (const auto& s : sets) {
        MP_Params p = rows(0.1f, s.weight, s.ev);
        p.p[3][0] = s.dn;
        p.p[1][0] = s.bpRow;
        const double w = std::pow(2.0 * s.weight, 3.0);
        const double bp = (1.0 - s.bpRow) * 1.99 + 0.001;
        const int wr = int(p.lumr * 16383.0f), wg = int(p.lumg * 16383.0f), wb = int(p.lumb * 16383.0f);
        for (const std::string& name : byLevel) {
            SCOPED_TRACE(name + " dn " + std::to_string(s.dn));
            const std::vector<uint16_t> out = run(name.c_str(), grey, p);
            int worst = 0;
            for (int i = 0; i < 65536; ++i) {
                const int level = std::min(65535, (i * wr + i * wg + i * wb) >> 14);
                worst = std::max(worst, int(std::fabs(out[size_t(i)] - tableRef(name, level, s.dn, s.ev, w, bp))));
            }
            EXPECT_LE(worst, 1);
        }
        for (const std::string& name : byMax) {
            SCOPED_TRACE(name + " dn " + std::to_string(s.dn));
            const std::vector<uint16_t> out = run(name.c_str(), coloured, p);
            int worst = 0;
            for (int i = 0; i < 65536; ++i)
                worst = std::max(worst, int(std::fabs(out[size_t(i)] - tableRef(name, i, s.dn, s.ev, w, bp))));
            EXPECT_LE(worst, 1);
        }
    }
}

// At level 0 the maximum-entropy member takes c = (0.001 f)^ev, never 0.
TEST_F(WeightOperators, MaxEntropyStaysFiniteOnBlack) {
    const Rgb16Image black(30, 20, 0);
    const std::vector<uint16_t> w = run("MP_calcPixelFastHDRmaxentropy", black, rows(0.1f, 0.5f, 1.0f));
    const double c = 0.001 / 65535.0, h = -c * std::log2(c);
    EXPECT_TRUE(allEqual(w, uint16_t(encodeRef((1 - std::fabs(0.5 - h)) * h))));
}

// One bright pixel: the detail plane is non-zero at it and its four
// neighbours only. A pixel three columns away sees none of them through
// the cross (r = 1) and some through the window (r = 2).
TEST_F(WeightOperators, RadiusOneTakesTheCrossRadiusTwoTheWindow) {
    Rgb16Image img = kftest::uniformImage(21, 21, 8000, 8000, 8000);
    for (int c = 0; c < 3; ++c) img.at(10, 10, c) = 60000;
    const size_t probe = size_t(10) * 21 + 13;
    for (const char* name : {"MP_calcPixelHDRdetail", "MP_calcPixelHDRrgbdetail"}) {
        SCOPED_TRACE(name);
        const std::vector<uint16_t> cross = run(name, img, rows(1.0f / 50.0f, 1.0f));
        const std::vector<uint16_t> window = run(name, img, rows(2.0f / 50.0f, 1.0f));
        EXPECT_EQ(cross[probe], 1);
        EXPECT_GT(window[probe], 1);
        // next to the bright pixel both see it
        EXPECT_GT(cross[size_t(10) * 21 + 11], 1);
    }
    // The linear member's cross is the scaled sum of its four differences,
    // about sixteen times what the window's mean of the same differences
    // gives: the bright pixel's neighbour weighs more through the cross.
    const std::vector<uint16_t> cross = run("MP_calcPixelHDRlinear", img, rows(1.0f / 50.0f, 0.5f));
    const std::vector<uint16_t> window = run("MP_calcPixelHDRlinear", img, rows(2.0f / 50.0f, 0.5f));
    EXPECT_GT(cross[size_t(10) * 21 + 11], window[size_t(10) * 21 + 11]);
}

// Black pixels have no finite logarithm: the log-linear member takes level
// 1's for them (the sanitizer build shows that nothing undefined happens).
TEST_F(WeightOperators, LogLinearHandlesBlackAndMixedImages) {
    Rgb16Image black(37, 23, 0);
    Rgb16Image mixed = kftest::noisyGradient(37, 23, 0.1f, 4);
    for (int y = 0; y < 23; y += 3)
        for (int x = 0; x < 37; ++x)
            for (int c = 0; c < 3; ++c) mixed.at(x, y, c) = 0;
    for (const Rgb16Image* img : {&black, &mixed})
        for (float radius : {0.02f, 0.04f, 0.3f})
            for (float ev : {0.0f, 1.0f, 3.0f}) {
                SCOPED_TRACE(std::to_string(radius) + " ev " + std::to_string(ev));
                int rc = -5;
                const std::vector<uint16_t> w = run("MP_calcPixelHDRloglinear", *img, rows(radius, 0.5f, ev), &rc);
                EXPECT_EQ(rc, 0);
                EXPECT_TRUE(allIn(w, 1, 65535));
            }
}

// Radius rows and multipliers far beyond the 500-pixel tables are held to
// them: every member runs and writes weights.
TEST_F(WeightOperators, OversizedRadiiAreHeldToTheTables) {
    const Rgb16Image img = kftest::noisyGradient(45, 31, 0.05f, 2);
    const struct {
        float radius, scale, multiplier;
    } cases[] = {{5.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 400.0f}, {1.0f, 30.0f, 30.0f}, {-3.0f, 1.0f, 1.0f}};
    for (const char* name : kAllMembers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.radius) + " x" + std::to_string(c.multiplier));
            MP_Params p = rows(c.radius);
            p.previewscalingfactor = c.scale;
            p.unit_kernel_multiplier = c.multiplier;
            int rc = -5;
            const std::vector<uint16_t> w = run(name, img, p, &rc);
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(allIn(w, 1, 65535));
        }
}

// In place the destination is the first third of the source: the weights
// are those of a separate run.
TEST_F(WeightOperators, RunInPlaceGivesTheSameWeights) {
    const Rgb16Image img = kftest::noisyGradient(120, 150, 0.06f, 8);
    for (const char* name : kAllMembers) {
        SCOPED_TRACE(name);
        MP_Params p = rows(0.06f);
        const std::vector<uint16_t> apart = run(name, img, p);
        std::vector<uint16_t> buf = img.px;
        MP_Params q = rows(0.06f);
        ASSERT_EQ(MP_calcPixelOnCPU(name, 120, 150, buf.data(), buf.data(), 6, 2, &q, -1, 0.0f, 1.0f), 0);
        EXPECT_TRUE(std::equal(apart.begin(), apart.end(), buf.begin()));
    }
}

// The banded schedule covers every row once, for heights below and above
// one band per thread.
TEST_F(WeightOperators, EveryRowIsWrittenForAnyHeight) {
    for (int h : {1, 2, 63, 64 * 8 + 5, 1500}) {
        SCOPED_TRACE(h);
        const Rgb16Image img = kftest::noisyGradient(9, h, 0.05f, h);
        EXPECT_TRUE(allEqual(run("MP_calcPixelHDRaverage", img, rows()), 32768));
        EXPECT_TRUE(allIn(run("MP_calcPixelHDRlumentropy", img, rows(0.06f)), 1, 65535));
    }
}
