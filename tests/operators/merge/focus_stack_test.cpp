// The focus-stack weights and the weight-map blur: the threshold's radius
// and size factors, every member against a plain double-precision disc
// reference, the pyramid's level sizes, and the blur's fixed-point boxes,
// its panorama seam and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/merge/focus_stack.h"
#include "operators/merge/merge_entries.h"
#include "operators/merge/weight_frame.h"
#include "runtime/dispatcher.h"

using kftest::Rgb16Image;

namespace {

const char* const kSingleLevel[] = {"MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstacklum",
                                    "MP_calcPixelHDRfocusstackrgb", "MP_calcPixelHDRfocusstackvar",
                                    "MP_calcPixelHDRfocusstackmse", "MP_calcPixelHDRfocusstackmce"};
const char* const kPyramids[] = {"MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce"};

MP_Params focusRows(float radius, float weight, float threshold) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 1000.0f;
    p.loopstep = 1;
    p.p[0][0] = radius;
    p.p[2][0] = weight;
    p.p[3][0] = threshold;
    return p;
}

std::vector<uint16_t> runFocus(const char* name, const Rgb16Image& img, MP_Params p, int* status = nullptr) {
    std::vector<uint16_t> out(size_t(img.width) * size_t(img.height), 0);
    std::vector<uint16_t> src = img.px;
    const int rc = MP_calcPixelOnCPU(name, unsigned(img.width), unsigned(img.height), src.data(), out.data(), 6, 2,
                                     &p, -1, 0.0f, 1.0f);
    if (status) *status = rc;
    return out;
}

class FocusStack : public CoreTest {};

}  // namespace

TEST_F(FocusStack, ThresholdFollowsRadiusAndImageSize) {
    const struct {
        float radius;
        float factor;
    } radii[] = {{0.75f, 1.0f}, {0.76f, 0.982f}, {0.74f, 1.035f}, {0.0f, 3.625f}, {1.0f, 0.55f}};
    for (const auto& c : radii) {
        SCOPED_TRACE(c.radius);
        EXPECT_NEAR(MP_calcFocusThreshold(0.1f, 0.45f, c.radius, 1000, 1000), 0.1f * c.factor, 1e-6);
    }
    // m is a float quotient: one megapixel is not scaled, one pixel more is.
    const float oneMp = MP_calcFocusThreshold(0.1f, 0.45f, 0.75f, 1000, 1000);
    EXPECT_FLOAT_EQ(oneMp, 0.1f);
    EXPECT_LT(MP_calcFocusThreshold(0.1f, 0.45f, 0.75f, 1000001, 1), oneMp);
    EXPECT_NEAR(MP_calcFocusThreshold(0.1f, 0.45f, 0.75f, 2000, 1500), 0.1f / std::pow(3.0f, 0.45f), 1e-6);
    // exponent 0 leaves large images alone; the pixel count does not
    // overflow for images past 2^31 pixels
    EXPECT_FLOAT_EQ(MP_calcFocusThreshold(0.1f, 0.0f, 0.75f, 6000, 4000), 0.1f);
    EXPECT_NEAR(MP_calcFocusThreshold(0.1f, 0.5f, 0.75f, 100000, 40000), 0.1f / std::sqrt(4000.0f), 1e-7);
}

namespace {

// Every member by the plain rule: visit every position of the clipped disc,
// sum in double precision, encode.
struct Reference {
    const Rgb16Image& img;
    const kf::operators::merge::WindowShape& shape;
    int rp;
    double w, t;
    double lr, lg, lb;  // luminance weights as given

    int level(int x, int y) const {
        const int wr = int(float(lr) * 16384.0f), wg = int(float(lg) * 16384.0f), wb = int(float(lb) * 16384.0f);
        return std::min(65535, (img.at(x, y, 0) * wr + img.at(x, y, 1) * wg + img.at(x, y, 2) * wb) >> 14);
    }
    int cx(int x) const { return std::clamp(x, 0, img.width - 1); }
    int cy(int y) const { return std::clamp(y, 0, img.height - 1); }
    double plane(const std::string& m, int x, int y) const {
        const int nx[4] = {x, x - 1, x + 1, x}, ny[4] = {y - 1, y, y, y + 1};
        if (m == "rgb" || m == "mse") {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                for (int c = 0; c < 3; ++c) {
                    const double d = double(img.at(cx(nx[k]), cy(ny[k]), c)) - img.at(x, y, c);
                    s += m == "rgb" ? std::fabs(d) : d * d;
                }
            return m == "rgb" ? std::floor(s / 12) : s;
        }
        if (m == "var") {
            int l[5] = {level(x, y)};
            for (int k = 0; k < 4; ++k) l[k + 1] = level(cx(nx[k]), cy(ny[k]));
            const int mean = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
            int dev = 0;
            for (int v : l) dev += std::abs(v - mean);
            return double(dev / 5);
        }
        // mce: the eight ring neighbours
        double acc = 0;
        const int s0 = img.at(x, y, 0) + img.at(x, y, 1) + img.at(x, y, 2);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                const int X = cx(x + dx), Y = cy(y + dy);
                const double e = std::abs(img.at(X, Y, 0) + img.at(X, Y, 1) + img.at(X, Y, 2) - s0) / 65535.0 * 0.33333;
                acc += e * e * e;
            }
        return std::sqrt(acc / 12);
    }
    double weight(const std::string& m, int x, int y) const {
        const double f = 1.0 / 65535.0;
        double s = 0;
        int n = 0;
        const int l0 = level(x, y);
        for (int ky = -rp; ky <= rp; ++ky) {
            if (y + ky < 0 || y + ky >= img.height) continue;
            const int hw = shape.hw[MP_MAX_KERNEL_HEIGHT + ky];
            for (int kx = -hw; kx <= hw; ++kx) {
                if (x + kx < 0 || x + kx >= img.width) continue;
                ++n;
                if (m == "lin") s += level(x + kx, y + ky);
                else if (m == "lum") s += std::abs(l0 - level(x + kx, y + ky));
                else s += plane(m, x + kx, y + ky);
            }
        }
        const double lum = (img.at(x, y, 0) * lr + img.at(x, y, 1) * lg + img.at(x, y, 2) * lb) * f;
        double M;
        if (m == "lin") M = std::fabs(n * double(l0) - s) * f / n;
        else if (m == "lum") M = s * f / n;
        else if (m == "rgb") M = 12 * s * f / (4.0 * n) * 0.3333 / (lum + 0.001);
        else if (m == "var") M = 5 * s * f / (5.0 * n) / (lum + 0.001);
        else if (m == "mse") M = std::sqrt(s * f * f) / n;
        else M = s / n;
        return std::floor(std::clamp(M * w - t, 0.0, 1.0) * 65534.0 + 1.0);
    }
};

}  // namespace

// Radius 1 (the clipped disc, not the cross) and 3, with and without a
// threshold, on a noisy image whose corners and edges clip the disc.
TEST_F(FocusStack, MembersMatchAPlainDiscReference) {
    Rgb16Image img = kftest::noisyGradient(37, 29, 0.12f, 11);
    for (int c = 0; c < 3; ++c) img.at(18, 14, c) = 65535;  // one bright pixel
    const struct {
        const char* name;
        const char* measure;
        float k, pw;
    } members[] = {{"MP_calcPixelHDRfocusstacklin", "lin", 0.13f, 0.0f},
                   {"MP_calcPixelHDRfocusstacklum", "lum", 0.29f, 0.01f},
                   {"MP_calcPixelHDRfocusstackrgb", "rgb", 0.32f, 0.05f},
                   {"MP_calcPixelHDRfocusstackvar", "var", 0.2f, 0.05f},
                   {"MP_calcPixelHDRfocusstackmse", "mse", 0.05f, 0.45f},
                   {"MP_calcPixelHDRfocusstackmce", "mce", 0.006f, 0.11f}};
    for (const auto& m : members)
        for (int radius : {1, 3})
            for (float thr : {0.0f, 0.3f}) {
                SCOPED_TRACE(std::string(m.name) + " r " + std::to_string(radius) + " t " + std::to_string(thr));
                const float row0 = float(radius) / 50.0f;
                MP_Params p = focusRows(row0, 0.7f, thr);
                kf::operators::merge::WindowShape shape;
                kf::operators::merge::buildWindowShape(&p, radius, &shape);
                const double w = std::pow(1.4, 3.0);
                const double t = MP_calcFocusThreshold(thr * m.k, m.pw, row0, 37, 29);
                const Reference ref{img, shape, radius, w, t, p.lumr, p.lumg, p.lumb};
                int rc = -5;
                const std::vector<uint16_t> out = runFocus(m.name, img, p, &rc);
                ASSERT_EQ(rc, 0);
                int worst = 0, above = 0;
                for (int y = 0; y < 29; ++y)
                    for (int x = 0; x < 37; ++x) {
                        const double e = ref.weight(m.measure, x, y);
                        worst = std::max(worst, int(std::fabs(out[size_t(y) * 37 + size_t(x)] - e)));
                        above += e > 1;
                    }
                EXPECT_LE(worst, 2);
                EXPECT_GT(above, 0) << "the fixture should give weights above the floor";
            }
}

TEST_F(FocusStack, UniformImageGivesOneFromEveryMember) {
    const Rgb16Image img = kftest::uniformImage(41, 23, 30000, 21000, 9000);
    for (const char* name : kSingleLevel)
        for (float thr : {0.0f, 0.5f}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(thr));
            const std::vector<uint16_t> out = runFocus(name, img, focusRows(0.1f, 1.0f, thr));
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint16_t v) { return v == 1; }));
        }
    for (const char* name : kPyramids) {
        SCOPED_TRACE(name);
        const std::vector<uint16_t> out = runFocus(name, img, focusRows(0.1f, 1.0f, 0.0f));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint16_t v) { return v == 1; }));
    }
}

// Levels are truncated (101 x 51: 50 x 25 and 25 x 12) and resampled back to
// the whole map; images too small for a level still get weights.
TEST_F(FocusStack, PyramidLevelsAreTruncatedAndResampledBack) {
    using kf::operators::merge::focusPyramidLevel;
    EXPECT_EQ(focusPyramidLevel(101, 51, 0).width, 101);
    EXPECT_EQ(focusPyramidLevel(101, 51, 1).width, 50);
    EXPECT_EQ(focusPyramidLevel(101, 51, 1).height, 25);
    EXPECT_EQ(focusPyramidLevel(101, 51, 2).width, 25);
    EXPECT_EQ(focusPyramidLevel(101, 51, 2).height, 12);
    EXPECT_EQ(focusPyramidLevel(3, 2, 2).height, 0);

    // A sharp square in the middle: the average of the three level maps is
    // high around its edges, also in the last row and column of the map.
    Rgb16Image img = kftest::noisyGradient(101, 51, 0.0f, 1);
    for (int y = 15; y < 36; ++y)
        for (int x = 30; x < 71; ++x)
            for (int c = 0; c < 3; ++c) img.at(x, y, c) = 60000;
    for (const char* name : kPyramids)
        for (const auto& size : {std::pair{101, 51}, std::pair{3, 2}, std::pair{1, 1}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.first));
            Rgb16Image part(size.first, size.second);
            for (int y = 0; y < size.second; ++y)
                for (int x = 0; x < size.first; ++x)
                    for (int c = 0; c < 3; ++c) part.at(x, y, c) = img.at(x + 101 - size.first, y, c);
            int rc = -5;
            const std::vector<uint16_t> out = runFocus(name, part, focusRows(0.06f, 1.0f, 0.0f), &rc);
            ASSERT_EQ(rc, 0);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint16_t v) { return v >= 1; }));
            if (size.first == 101) {
                EXPECT_GT(out[size_t(15) * 101 + 30], 1000);  // corner of the square
            }
        }
}

// Out-of-range rows: radius rows far past the 500-pixel tables, NaN rows and
// a negative threshold all give weights in 1..65535.
TEST_F(FocusStack, OutOfRangeRowsStayInsideTheTables) {
    const Rgb16Image img = kftest::noisyGradient(45, 31, 0.05f, 2);
    const struct {
        float radius, multiplier, threshold;
    } cases[] = {{5.0f, 1.0f, 0.5f}, {1.0f, 400.0f, 0.5f}, {NAN, 1.0f, NAN}, {0.2f, 1.0f, -4.0f}};
    std::vector<const char*> all(std::begin(kSingleLevel), std::end(kSingleLevel));
    all.insert(all.end(), std::begin(kPyramids), std::end(kPyramids));
    for (const char* name : all)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.radius));
            MP_Params p = focusRows(c.radius, 0.5f, c.threshold);
            p.unit_kernel_multiplier = c.multiplier;
            int rc = -5;
            const std::vector<uint16_t> out = runFocus(name, img, p, &rc);
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint16_t v) { return v >= 1; }));
        }
}

namespace {

std::vector<uint16_t> blur(const std::vector<uint16_t>& src, int w, int h, float radius, float passes,
                           int sampleBytes = 2, int* status = nullptr, bool inPlace = false) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = radius;
    p.p[1][0] = passes;
    std::vector<uint16_t> out(src.size(), 7);
    std::vector<uint16_t> in = src;
    uint16_t* dst = inPlace ? in.data() : out.data();
    const int rc = MP_calcPixelHDRlinBlurHorVer(unsigned(w), unsigned(h), in.data(), dst, 2, sampleBytes, &p);
    if (status) *status = rc;
    return inPlace ? in : out;
}

// One pass of the even box of radius c by the plain rule (rows clamped,
// columns wrapped or clamped).
std::vector<uint16_t> boxReference(const std::vector<uint16_t>& src, int w, int h, int c, bool wrap) {
    const int64_t u = 65536 / (2 * c);
    std::vector<uint16_t> tmp(src.size()), out(src.size());
    auto col = [&](int x) { return wrap ? ((x % w) + w) % w : std::clamp(x, 0, w - 1); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int k = x - c + 1; k <= x + c; ++k) s += src[size_t(y) * size_t(w) + size_t(col(k))];
            tmp[size_t(y) * size_t(w) + size_t(x)] = uint16_t(((s >> 8) * u) >> 8);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int64_t s = 0;
            for (int k = y - c + 1; k <= y + c; ++k) s += tmp[size_t(std::clamp(k, 0, h - 1)) * size_t(w) + size_t(x)];
            out[size_t(y) * size_t(w) + size_t(x)] = uint16_t(((s >> 8) * u) >> 8);
        }
    return out;
}

std::vector<uint16_t> noiseMap(int w, int h, int seed) {
    const Rgb16Image img = kftest::noisyGradient(w, h, 0.2f, seed);
    std::vector<uint16_t> m(size_t(w) * size_t(h));
    for (size_t i = 0; i < m.size(); ++i) m[i] = img.px[i * 3 + 1];
    return m;
}

}  // namespace

// The fixed point truncates: a constant 1000 through the box of two becomes
// ((2000 >> 8) * 32768) >> 8 = 896 in the horizontal pass and stays 896.
TEST_F(FocusStack, BlurOfAConstantTruncatesTheFixedPoint) {
    const std::vector<uint16_t> flat(size_t(30) * 20, 1000);
    const std::vector<uint16_t> out = blur(flat, 30, 20, 1.0f, 1.0f);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint16_t v) { return v == 896; }));
}

// Each pass is the even box x - c + 1 .. x + c; passes compound; columns wrap
// only in panorama mode; the radius is held to the width.
TEST_F(FocusStack, BlurMatchesThePlainEvenBox) {
    const int w = 23, h = 17;
    const std::vector<uint16_t> src = noiseMap(w, h, 4);
    const struct {
        float radius, passes;
        bool panorama;
        int c;      // radius per pass after holding it to the width
        int times;  // passes
    } cases[] = {{2.0f, 2.0f, false, 1, 2}, {1.0f, 1.0f, true, 1, 1}, {7.9f, 2.0f, false, 3, 2},
                 {40.0f, 1.0f, false, 22, 1}, {40.0f, 1.0f, true, 22, 1}, {9.0f, 3.0f, true, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.radius) + "/" + std::to_string(c.passes) + (c.panorama ? " panorama" : ""));
        MP_UI_SetPanoramaMode(c.panorama ? 1 : 0);
        std::vector<uint16_t> expected = src;
        for (int k = 0; k < c.times; ++k) expected = boxReference(expected, w, h, c.c, c.panorama);
        EXPECT_EQ(blur(src, w, h, c.radius, c.passes), expected);
        EXPECT_EQ(blur(src, w, h, c.radius, c.passes, 2, nullptr, true), expected) << "in place";
    }
    MP_UI_SetPanoramaMode(0);
}

// The last column's box of two is columns w - 1 and 0 in panorama mode and
// column w - 1 twice otherwise.
TEST_F(FocusStack, BlurWrapsTheLastColumnOnlyInPanoramaMode) {
    const int w = 8, h = 3;
    std::vector<uint16_t> src(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) src[size_t(y) * w] = 51200;  // first column bright
    MP_UI_SetPanoramaMode(1);
    const std::vector<uint16_t> wrapped = blur(src, w, h, 1.0f, 1.0f);
    MP_UI_SetPanoramaMode(0);
    const std::vector<uint16_t> clamped = blur(src, w, h, 1.0f, 1.0f);
    EXPECT_EQ(wrapped[size_t(w - 1)], ((51200 >> 8) * 32768) >> 8);
    EXPECT_EQ(clamped[size_t(w - 1)], 0);
    EXPECT_EQ(wrapped[0], clamped[0]);  // column 0 sees columns 0 and 1 either way
}

// No pass (fewer than one, none at all, a radius below one per pass, NaN):
// the destination keeps its contents and the result is 0. A work map that
// cannot be had gives -1; a sample size below 2 still sizes it for 16 bits.
TEST_F(FocusStack, BlurRefusalsAndTheWorkMapSize) {
    const std::vector<uint16_t> src = noiseMap(16, 9, 2);
    for (const auto& [radius, passes] : {std::pair{3.0f, 0.5f}, std::pair{3.0f, 0.0f}, std::pair{0.9f, 1.0f},
                                         std::pair{3.0f, -2.0f}, std::pair{NAN, 1.0f}, std::pair{3.0f, NAN}}) {
        SCOPED_TRACE(std::to_string(radius) + "/" + std::to_string(passes));
        int rc = -5;
        const std::vector<uint16_t> out = blur(src, 16, 9, radius, passes, 2, &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint16_t v) { return v == 7; }));
    }
    int rc = -5;
    EXPECT_EQ(blur(src, 16, 9, 4.0f, 2.0f, 1, &rc), blur(src, 16, 9, 4.0f, 2.0f, 2));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(blur(src, 16, 9, 4.0f, 2.0f, 0), blur(src, 16, 9, 4.0f, 2.0f, 2));

    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 2.0f;
    p.p[1][0] = 1.0f;
    uint16_t one = 5, dst = 9;
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(1u << 30, 1u << 30, &one, &dst, 2, 2, &p), MP_OUTOFMEMORY);
    EXPECT_EQ(dst, 9);
    // a pass row of 1e30 runs 64 passes (the map is flat long before),
    // not 2^31 of them
    p.p[0][0] = 1e30f;
    p.p[1][0] = 1e30f;
    std::vector<uint16_t> many = src;
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(16, 9, many.data(), many.data(), 2, 2, &p), 0);
    std::vector<uint16_t> expected = src;
    for (int k = 0; k < 64; ++k) expected = boxReference(expected, 16, 9, 1, false);
    EXPECT_EQ(many, expected);
    p.p[0][0] = 2.0f;
    p.p[1][0] = 1.0f;
    // a one-column map has no box of two: left as it is
    std::vector<uint16_t> column = {100, 200, 300};
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(1, 3, column.data(), column.data(), 2, 2, &p), 0);
    EXPECT_EQ(column, (std::vector<uint16_t>{100, 200, 300}));
}

// The weight-blur job of the merge hands the two integers 2 and 2: the
// result of a direct call is the blurred map and 0.
TEST_F(FocusStack, BlurAsTheMergeJobCallsIt) {
    const std::vector<uint16_t> src = noiseMap(40, 30, 6);
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 6.0f;
    p.p[1][0] = 3.0f;
    std::vector<uint16_t> reference = src, image(src.size(), 0);
    EXPECT_EQ(MP_calcPixelHDRlinBlurHorVer(40, 30, reference.data(), image.data(), 2, 2, &p), 0);
    std::vector<uint16_t> expected = src;
    for (int k = 0; k < 3; ++k) expected = boxReference(expected, 40, 30, 2, false);
    EXPECT_EQ(image, expected);
    EXPECT_EQ(reference, src);
}
