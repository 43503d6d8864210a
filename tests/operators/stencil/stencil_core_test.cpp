// The clone-patch core: painting a table of stencils, the automatic source
// search and the variation map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/blur.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/stencil/stencil_core.h"

namespace {

using kftest::Rgb16Image;
using StencilCore = CoreTest;

// Every pixel different: a ramp in red and green, a pattern in blue.
Rgb16Image ramp(int w, int h) {
    // Both sides must be at least 2, because the ramps divide by w - 1 and h - 1. That divisor
    // makes the last column and row reach exactly 65535; blue stays at or below 63 * 1000.
    Rgb16Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* p = &im.px[(size_t(y) * w + x) * 3];
            p[0] = uint16_t(x * 65535 / (w - 1));
            p[1] = uint16_t(y * 65535 / (h - 1));
            p[2] = uint16_t(((x * 7 + y * 13) % 64) * 1000);
        }
    return im;
}

struct Table {
    std::vector<float> dx, dy, r, sx, sy;
    void add(float dstx, float dsty, float radius, float srcx, float srcy) {
        dx.push_back(dstx);
        dy.push_back(dsty);
        r.push_back(radius);
        sx.push_back(srcx);
        sy.push_back(srcy);
    }
    // Only the destination's size is passed, so src must have the same dimensions. Passing one
    // image as both arguments paints in place.
    void paint(Rgb16Image& dst, const Rgb16Image& src) const {
        MP_StencilPaint(int(dx.size()), dx.data(), dy.data(), r.data(), sx.data(), sy.data(), dst.width,
                        dst.height, dst.data(), src.px.data());
    }
    // The source columns are not passed, so the sx and sy given to add() have no influence on a
    // search. index must name an existing row.
    int find(int index, const Rgb16Image& im, float& x, float& y) const {
        return MP_StencilFindBestMatch(int(dx.size()), index, dx.data(), dy.data(), r.data(), im.width, im.height,
                                       im.px.data(), &x, &y);
    }
};

// Both images must have the same size, since the pixels are compared by buffer index. minX and
// maxX are folded into the caller's values, so the caller has to seed them with something larger
// and smaller than any column.
size_t changedPixels(const Rgb16Image& a, const Rgb16Image& b, int* minX = nullptr, int* maxX = nullptr) {
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); i += 3)
        if (a.px[i] != b.px[i] || a.px[i + 1] != b.px[i + 1] || a.px[i + 2] != b.px[i + 2]) {
            ++n;
            const int x = int((i / 3) % size_t(a.width));
            if (minX) *minX = std::min(*minX, x);
            if (maxX) *maxX = std::max(*maxX, x);
        }
    return n;
}

TEST_F(StencilCore, PaintCases) {
    const Rgb16Image orig = ramp(200, 100);
    struct Case {
        const char* name;
        Table t;
        size_t minChanged, maxChanged;
    };
    // The vector value-initialises its elements, so a case that sets no bounds expects exactly 0
    // changed pixels. That is the real check for cases 1, 3 and 4.
    std::vector<Case> cases(6);
    cases[0] = {"count 0", {}, 0, 0};
    cases[1].name = "source = destination";
    cases[1].t.add(0.3f, 0.5f, 0.05f, 0.3f, 0.5f);
    cases[2].name = "radius 0 copies one pixel";
    // On 200 x 100 the destination centre is column 50, row 50 and the source centre is column
    // 150, row 25; the exact check after the loop uses these positions.
    cases[2].t.add(0.25f, 0.5f, 0.0f, 0.75f, 0.25f);
    cases[2].minChanged = cases[2].maxChanged = 1;
    cases[3].name = "dstx 1.0001 is skipped";
    cases[3].t.add(1.0001f, 0.5f, 0.05f, 0.5f, 0.5f);
    cases[4].name = "NaN and huge radius paint nothing";
    // The centres are all valid here, so it is the radius alone that must make each of the three
    // stencils leave the image untouched.
    cases[4].t.add(0.5f, 0.5f, NAN, 0.2f, 0.2f);
    cases[4].t.add(0.5f, 0.5f, 1e30f, 0.2f, 0.2f);
    cases[4].t.add(0.5f, 0.5f, 1.5f, 0.2f, 0.2f);
    cases[5].name = "a normal stencil paints its disc";
    cases[5].t.add(0.25f, 0.5f, 0.1f, 0.75f, 0.5f);
    // R is 0.1 * 100 = 10, and 305 integer offsets satisfy dx * dx + dy * dy < 100, which sits
    // well inside the bounds.
    cases[5].minChanged = 250, cases[5].maxChanged = 330;  // pi * 10^2 minus the rim
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rgb16Image im = orig;
        c.t.paint(im, orig);
        const size_t n = changedPixels(im, orig);
        EXPECT_GE(n, c.minChanged);
        EXPECT_LE(n, c.maxChanged);
    }
    // Radius 0: the centre pixel takes the source centre exactly.
    Rgb16Image im = orig;
    cases[2].t.paint(im, orig);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(im.px[(50 * 200 + 50) * 3 + k], orig.px[(25 * 200 + 150) * 3 + k]);
}

// The paint written out pixel by pixel, rows and columns ascending.
void plainPaint(const Table& t, Rgb16Image& dst, const uint16_t* src) {
    const int W = dst.width, H = dst.height;
    // Both ends are accepted, so a centre at exactly 1.0 still paints. NaN fails both comparisons
    // and the stencil is skipped.
    auto unit = [](float v) { return v >= 0.0f && v <= 1.0f; };
    for (size_t i = 0; i < t.dx.size(); ++i) {
        if (!unit(t.dx[i]) || !unit(t.dy[i]) || !unit(t.sx[i]) || !unit(t.sy[i])) continue;
        // Truncation turns 1.0 into column W, one past the last. The centre is then outside the
        // image, but the part of the disc to its left can still be painted.
        const int cdx = int(float(W) * t.dx[i]), cdy = int(float(H) * t.dy[i]);
        const int csx = int(float(W) * t.sx[i]), csy = int(float(H) * t.sy[i]);
        // Radii have to be small enough for R to fit an int, and not NaN, because R is converted
        // without a check; the random test draws them from 0 to 0.3.
        float R = float(std::min(W, H)) * t.r[i];
        const int Rint = int(R);
        // Rint is already 0 at this point, so the loops visit just the centre. The tiny radius
        // keeps the reciprocal finite and lets d2 = 0 pass the strict d2 < R * R test, which gives
        // radius 0 its one pixel.
        if (R <= 0.0f) R = 0.001f;
        const float inv2 = (1.0f / R) * (1.0f / R);
        for (int dy = -Rint; dy <= Rint; ++dy)
            for (int dx = -Rint; dx <= Rint; ++dx) {
                // A pixel is dropped when either its destination or its source falls outside the
                // image, so a source near the border also cuts the painted disc.
                if (cdy + dy < 0 || cdy + dy >= H || csy + dy < 0 || csy + dy >= H) continue;
                if (cdx + dx < 0 || cdx + dx >= W || csx + dx < 0 || csx + dx >= W) continue;
                const float d2 = float(dx * dx + dy * dy);
                if (!(d2 < R * R)) continue;
                const float q = d2 * inv2;
                // The weight is in 4096ths and falls with the fourth power of the distance: 4096
                // at the centre, a plain copy, and 3840 at half the radius, where q = 0.25 and q *
                // q = 0.0625.
                const int a = int((1.0f - q * q) * 4096.0f);
                uint16_t* d = &dst.px[(size_t(cdy + dy) * W + size_t(cdx + dx)) * 3];
                const uint16_t* s = src + (size_t(csy + dy) * W + size_t(csx + dx)) * 3;
                // The weights add up to 4096, so the sum is at most 4096 * 65535 and fits an int.
                // When src points into dst, pixels written earlier are read back here, which makes
                // the loop order part of the result.
                for (int c = 0; c < 3; ++c) d[c] = uint16_t((a * int(s[c]) + (4096 - a) * int(d[c])) >> 12);
            }
    }
}

TEST_F(StencilCore, PaintMatchesThePixelByPixelOrderInPlaceAndFromASource) {
    // Sources a few pixels beside their destinations on the same rows make
    // the source and destination runs overlap in both directions; radius 0
    // and discs over the border are mixed in.
    std::mt19937 rng(9);
    for (int w : {301, 64, 7}) {
        Rgb16Image src(w, 211);
        for (auto& v : src.px) v = uint16_t(rng());
        // Positions reach 5% past the image on each side, so some stencils are skipped entirely.
        // near shifts a source by up to 8% of the side, about 24 px at width 301.
        std::uniform_real_distribution<float> pos(-0.05f, 1.05f), rad(0.0f, 0.3f), near(-0.08f, 0.08f);
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(testing::Message() << "width " << w << " trial " << trial);
            Table t;
            // The trial number picks the mix. Trial 10, for example, has 1 + 3 = 4 stencils,
            // radius 0 since 10 is a multiple of 5, unrelated source columns since it is even, and
            // source rows equal to the destination rows since 10 % 3 is 1.
            for (int i = 0; i < 1 + trial % 7; ++i) {
                const float dx = pos(rng), dy = pos(rng);
                t.add(dx, dy, trial % 5 == 0 ? 0.0f : rad(rng), trial % 2 ? dx + near(rng) : pos(rng),
                      trial % 3 ? dy : dy + near(rng));
            }
            Rgb16Image expect = src, got = src;
            // The source pointer is the destination's own buffer, so the reference also reads back
            // what it has just painted.
            plainPaint(t, expect, expect.px.data());
            t.paint(got, got);
            EXPECT_TRUE(got.px == expect.px) << "in place";
            // Both images are reset, because the in-place round has changed them and the second
            // round must start from the unpainted picture.
            expect = src;
            got = src;
            plainPaint(t, expect, src.px.data());
            t.paint(got, src);
            EXPECT_TRUE(got.px == expect.px) << "from a separate source";
        }
    }
}

TEST_F(StencilCore, DestinationOnTheRightEdgePaintsOnlyItsLeftHalf) {
    const Rgb16Image orig = ramp(200, 100);
    Table t;
    // The centre lands on column 200 with R = 10, so the painted columns are 191 to 199: dx = -9
    // is the furthest offset with a square below 100. By plainPaint's rule that is 143 pixels.
    t.add(1.0f, 0.5f, 0.1f, 0.5f, 0.5f);
    Rgb16Image im = orig;
    t.paint(im, orig);
    // Seeds outside the possible columns, so the first changed pixel replaces both.
    int minX = 1 << 30, maxX = -1;
    EXPECT_GT(changedPixels(im, orig, &minX, &maxX), 100u);
    EXPECT_EQ(maxX, 199);
    EXPECT_GE(minX, 190);
}

TEST_F(StencilCore, InPlacePaintingSeesEarlierStencils) {
    const Rgb16Image orig = ramp(200, 100);
    Table t;
    // With R = 20 the first disc covers about columns 41 to 79, and the second one reads around
    // column 70, so the two overlap widely.
    t.add(0.3f, 0.5f, 0.2f, 0.6f, 0.5f);
    t.add(0.7f, 0.5f, 0.2f, 0.35f, 0.5f);  // reads where the first one painted
    // The same table is painted twice. One run reads the untouched original, the other its own
    // output, so they can differ only where the second stencil picks up paint from the first.
    Rgb16Image separate = orig, inPlace = orig;
    t.paint(separate, orig);
    t.paint(inPlace, inPlace);
    EXPECT_GT(changedPixels(separate, inPlace), 100u);
}

// Flat grey on the left half, colour stripes on the right, destinations in
// the stripes.
Rgb16Image halfStripes(int w, int h) {
    Rgb16Image im(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* p = &im.px[(size_t(y) * w + x) * 3];
            if (x < w / 2) {
                p[0] = p[1] = p[2] = 30000;
            } else {
                // Stripes are 6 px wide and follow the absolute column, not the distance from the
                // middle. At width 120 the right half starts at 60 with the first colour, and 66
                // is the first column of the second.
                const bool a = (x / 6) % 2 == 0;
                p[0] = a ? 60000 : 8000;
                p[1] = a ? 20000 : 50000;
                p[2] = a ? 5000 : 30000;
            }
        }
    return im;
}

TEST_F(StencilCore, SearchFindsTexturedSourceClearOfEveryDestination) {
    const Rgb16Image im = halfStripes(600, 400);
    Table t;
    t.add(0.7f, 0.5f, 0.025f, 0.5f, 0.5f);
    t.add(0.8f, 0.3f, 0.05f, 0.5f, 0.5f);
    t.add(0.85f, 0.7f, 0.009f, 0.5f, 0.5f);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        float x = 0, y = 0;
        ASSERT_EQ(t.find(index, im, x, y), MP_SUCCESS);
        const int sx = int(x * 600), sy = int(y * 400);
        const float ri = t.r[size_t(index)] * 400.0f;
        // The flat half ends at column 299. Subtracting the radius demands that the whole source
        // disc, not just its centre, is in the stripes.
        EXPECT_GE(sx - int(ri), 300) << "the source disc lies in the stripes";
        // The searched stencil's own destination is included. Between stencils 0 and 1, with radii
        // of about 10 and 20 px, the centres must be at least 31 px apart.
        for (size_t i = 0; i < 3; ++i) {
            const float dx = float(sx - int(t.dx[i] * 600)), dy = float(sy - int(t.dy[i] * 400));
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), ri + t.r[i] * 400.0f + 1.0f) << "destination " << i;
        }
    }
}

TEST_F(StencilCore, SearchAnswerIsTheSameForEveryJobCountTiesIncluded) {
    // The stripes repeat every 12 px: many candidates tie exactly.
    const Rgb16Image im = halfStripes(300, 200);
    Table t;
    t.add(0.75f, 0.5f, 0.03f, 0.5f, 0.5f);
    float x1 = 0, y1 = 0;
    // The single-job answer is the reference. With exact ties, a merge that depended on which job
    // finished first could return another position of equal quality.
    MP_StencilSetSearchJobs(1);
    ASSERT_EQ(t.find(0, im, x1, y1), MP_SUCCESS);
    for (int jobs : {8, 32, 3}) {
        SCOPED_TRACE(jobs);
        MP_StencilSetSearchJobs(jobs);
        float x = 0, y = 0;
        ASSERT_EQ(t.find(0, im, x, y), MP_SUCCESS);
        EXPECT_EQ(x, x1);
        EXPECT_EQ(y, y1);
        // Confirms that the requested job count was really used; otherwise equal positions would
        // prove nothing about splitting the search.
        EXPECT_EQ(MP_StencilLastSearchStats().jobs, jobs);
    }
    // The job count stays in force between calls, so it is set back to 0 instead of leaving the
    // last value for later tests.
    MP_StencilSetSearchJobs(0);
}

// The search written out plainly: every candidate's whole ring summed in
// direction order, no early exit, the first strictly smaller sum in row
// order wins. The fast search must give the same position.
struct StencilReference {
    // The defaults are the answer for a failed search, a no-match code with both coordinates at
    // -1, so bruteForce() can return an untouched object.
    int rc = MP_STENCIL_NOMATCH;
    float x = -1.0f, y = -1.0f;
};
StencilReference bruteForce(const Table& t, int index, const Rgb16Image& im) {
    const int W = im.width, H = im.height, shorter = std::min(W, H);
    // Marks the candidate centres whose disc would come too close to a destination. The searched
    // stencil's own row is marked too, so it cannot choose itself as source.
    std::vector<uint8_t> forbidden(size_t(W) * size_t(H), 0);
    for (size_t i = 0; i < t.dx.size(); ++i) {
        const int cx = int(float(W) * t.dx[i]), cy = int(float(H) * t.dy[i]);
        // The minimum distance is both radii plus one pixel. Two radii of 0.05 on a shorter side
        // of 100 give 5 + 5 + 1 = 11 px; a centre at exactly that distance is still allowed.
        float rho = (t.r[i] + t.r[size_t(index)] + 1.0f / float(shorter)) * float(shorter);
        const int reach = int(rho);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int col = cx + dx, row = cy + dy;
                if (col < 0 || col >= W || row < 0 || row >= H) continue;
                if (float(dx) * float(dx) < rho * rho - float(dy) * float(dy))
                    forbidden[size_t(row) * size_t(W) + size_t(col)] = 1;
            }
    }
    const float R = float(shorter) * t.r[size_t(index)];
    const int Rint = int(R);
    // The number of directions grows with the radius: R = 10 gives tt = 15.7 and so 15 directions.
    // The angle step uses the unrounded tt, which leaves a wider gap after the last direction. The
    // minimum of 1 keeps one direction for tiny discs.
    const float tt = std::max(1.0f, R * 1.5707964f);
    const int cdx = int(float(W) * t.dx[size_t(index)]), cdy = int(float(H) * t.dy[size_t(index)]);
    auto px = [&](int x, int y) { return &im.px[(size_t(y) * size_t(W) + size_t(x)) * 3]; };
    // The error of two pixels is the sum of their channel differences plus 256 times the
    // differences of three bytes from the direction table. It is at most 392445, so five of them
    // still fit an int.
    auto err = [](const uint16_t* p, const uint16_t* q) {
        auto dir = [](const uint16_t* c) {
            // The top five bits of each channel form the index into a 32 x 32 x 32 table; pure
            // full red, for example, reads entry 31 * 1024 = 31744.
            return MP_DirectionTable[((c[0] >> 11) * 32 + (c[1] >> 11)) * 32 + (c[2] >> 11)];
        };
        const int32_t dp = dir(p), dq = dir(q);
        int e = 0, d = 0;
        for (int c = 0; c < 3; ++c) {
            e += std::abs(int(p[c]) - int(q[c]));
            d += std::abs(((dp >> (16 - 8 * c)) & 255) - ((dq >> (16 - 8 * c)) & 255));
        }
        return e + 256 * d;
    };
    std::vector<int> ox, oy;  // five offsets per counting direction
    for (int k = 0; k < int(tt); ++k) {
        const float th = float(k) / tt * 6.2831855f;
        // Tests the outermost point of the direction at the destination and drops all five samples
        // together. With the centre inside the image, the inner points lie closer to it and need
        // no test. Every candidate loses the same directions, so the sums stay comparable.
        if (cdx + int(R * std::sin(th)) < 0 || cdx + int(R * std::sin(th)) >= W || cdy + int(R * std::cos(th)) < 0 ||
            cdy + int(R * std::cos(th)) >= H)
            continue;
        // Compares only the rim of the disc, from the full radius down to three quarters in steps
        // of a sixteenth: 10, 9.375, 8.75, 8.125 and 7.5 px for R = 10, before truncation.
        for (float f : {1.0f, 0.9375f, 0.875f, 0.8125f, 0.75f}) {
            ox.push_back(int(R * f * std::sin(th)));
            oy.push_back(int(R * f * std::cos(th)));
        }
    }
    // A candidate must come in below this start value to count. It covers the largest channel
    // differences but not the added direction term, so a very poor match can still end as no
    // match.
    float best = tt * 5.0f * 3.0f * 65535.0f;
    StencilReference out;
    // Centres stay Rint away from each border, so no ring point of a candidate leaves the image.
    // If the disc does not fit, the loops are empty and the default no-match is returned.
    for (int y = Rint; y + Rint < H; ++y)
        for (int x = Rint; x + Rint < W; ++x) {
            if (forbidden[size_t(y) * size_t(W) + size_t(x)]) continue;
            float sum = 0.0f;
            for (size_t s = 0; s < ox.size(); s += 5) {
                int e = 0;
                for (size_t j = s; j < s + 5; ++j) e += err(px(cdx + ox[j], cdy + oy[j]), px(x + ox[j], y + oy[j]));
                // Five errors are added exactly as integers, and their sum is below 2^24, so the
                // conversion is exact too. The running float total can round once it grows past
                // that, so the order of directions can affect which candidate wins.
                sum += float(e);
            }
            // The strict comparison keeps the first of several equal sums. Without the test for an
            // empty offset list, a destination with no usable direction would give every candidate
            // a sum of 0 and the first would win.
            if (sum < best && !ox.empty()) {
                best = sum;
                out = {MP_SUCCESS, float(x) / float(W), float(y) / float(H)};
            }
        }
    return out;
}

TEST_F(StencilCore, FastSearchFindsWhatThePlainScanFinds) {
    // Odd sizes leave partial lane groups at the row ends; the tiled image
    // repeats every 7 px, so its candidates tie exactly; the full-range noise
    // drives the sums high; a destination at the border loses directions.
    std::mt19937 rng(5611);
    struct Fixture {
        int w, h;
        int kind;  // 0 smooth blobs with noise, 1 tiled, 2 full-range noise
    };
    for (const Fixture& f : {Fixture{173, 131, 0}, Fixture{150, 97, 1}, Fixture{121, 140, 2}, Fixture{200, 160, 0}}) {
        Rgb16Image im(f.w, f.h);
        std::uniform_int_distribution<int> noise(0, f.kind == 2 ? 65535 : 4000);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                uint16_t* p = &im.px[(size_t(y) * f.w + x) * 3];
                for (int c = 0; c < 3; ++c) {
                    int v = noise(rng);
                    if (f.kind == 0)
                        v += int(20000.0 * (1.0 + std::sin(x * 0.07 * (c + 1) + y * 0.05) * std::cos(y * 0.09 - c)));
                    // The product can reach 90000, so the remainder brings it back into 16 bits.
                    // The noise value drawn above is discarded for this kind.
                    if (f.kind == 1) v = ((x % 7) * 9000 + (y % 7) * 2000 * (c + 1)) % 65536;
                    p[c] = uint16_t(std::clamp(v, 0, 65535));
                }
            }
        std::uniform_real_distribution<float> pos(0.0f, 1.0f), rad(0.03f, 0.09f);
        Table t;
        for (int i = 0; i < 4; ++i) t.add(pos(rng), pos(rng), rad(rng), 0.5f, 0.5f);
        // The centre moves to column 0, so directions whose outer point has a negative column are
        // left out of the sums.
        t.dx[1] = 0.0f;  // on the left border: some directions do not count
        for (int index = 0; index < 4; ++index) {
            const StencilReference ref = bruteForce(t, index, im);
            for (int jobs : {1, 8}) {
                SCOPED_TRACE(testing::Message() << f.w << "x" << f.h << " kind " << f.kind << " stencil " << index
                                                << " jobs " << jobs);
                MP_StencilSetSearchJobs(jobs);
                float x = 0, y = 0;
                // The return code is compared as well, so a search without a valid candidate must
                // fail in the same way and give the same -1 coordinates.
                EXPECT_EQ(t.find(index, im, x, y), ref.rc);
                EXPECT_EQ(x, ref.x);
                EXPECT_EQ(y, ref.y);
            }
        }
    }
    MP_StencilSetSearchJobs(0);
}

TEST_F(StencilCore, SearchFailures) {
    Table t;
    t.add(0.5f, 0.5f, 0.05f, 0.5f, 0.5f);
    float x = 7, y = 7;
    // An image smaller than the disc (R = 0.05 * 30 = 1.5 fits, 0.05 * 10 does
    // not matter: use a radius whose disc exceeds the image).
    Table big;
    // On 20 x 10 the radius is 0.6 * 10 = 6 px, so a centre row needs y >= 6 and y + 6 < 10 at
    // once, and no row qualifies.
    big.add(0.5f, 0.5f, 0.6f, 0.5f, 0.5f);
    const Rgb16Image small = ramp(20, 10);
    EXPECT_EQ(big.find(0, small, x, y), MP_STENCIL_NOMATCH);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, -1.0f);
    // Puts the marker values back, so that the -1 left by the previous failure cannot satisfy the
    // next check.
    x = y = 7;
    Table outside;
    outside.add(1.2f, 0.5f, 0.02f, 0.5f, 0.5f);
    EXPECT_EQ(outside.find(0, ramp(100, 100), x, y), MP_STENCIL_NOMATCH);
    EXPECT_EQ(x, -1.0f);
    x = y = 7;
    const Rgb16Image im = ramp(100, 100);
    // A null pointer is reported differently from a failed search: the outputs keep their old
    // values instead of becoming -1.
    EXPECT_EQ(MP_StencilFindBestMatch(1, 0, t.dx.data(), nullptr, t.r.data(), 100, 100, im.px.data(), &x, &y),
              MP_ZEROPOINTER);
    EXPECT_EQ(x, 7.0f);
}

TEST_F(StencilCore, VariationOfAFlatImageAtFullIntensityIsBlack) {
    Rgb16Image im(64, 48, 40000);
    // Without any differences the map is 0, and the weight of 256 leaves nothing of the old
    // picture. At intensity 0 the weight is 245, so 11/256 of it would remain.
    MP_StencilVariation(1.0f, im.width, im.height, im.px.data(), im.data());
    for (uint16_t v : im.px) ASSERT_EQ(v, 0);
    EXPECT_EQ(MP_StencilVariationWeight(0.0f), 245);
    EXPECT_EQ(MP_StencilVariationWeight(1.0f), 256);
}

// The variation map plane by plane, pixel by pixel: the whole grey image,
// the core's single-threaded box blur on it, the neighbour sums, the blend,
// the luminance range of the whole destination and the automatic levels.
void plainVariation(float intensity, int w, int h, const uint16_t* src, uint16_t* dst) {
    std::vector<int16_t> grey(size_t(w) * h);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = int16_t((int(src[3 * i]) + 2 * int(src[3 * i + 1]) + int(src[3 * i + 2])) >> 3);
    MP_Params blur{};
    blur.p[0][0] = 6.0f;
    blur.p[1][0] = 2.0f;
    // The blur runs in place on the complete grey plane, before any neighbour is read. A failing
    // ASSERT returns from this helper only, which is why it has to be a void function.
    ASSERT_EQ(MP_BoxBlurGrey16(w, h, grey.data(), grey.data(), 0, 2, &blur), MP_SUCCESS);
    // The exponent 2 * c runs from 1.6 at intensity 0 to 0.6 at intensity 1. An input at half
    // scale becomes about 0.33 of full scale in the first case and 0.66 in the second, so higher
    // intensity lifts weak edges.
    const float c = 0.8f - 0.5f * intensity;
    std::vector<float> curve(65536);
    for (int i = 0; i < 65536; ++i) curve[size_t(i)] = std::pow(float(i) / 65535.0f, 2.0f * c) * 65535.0f;
    const int b = MP_StencilVariationWeight(intensity);
    // Scales the sum of eight squared differences, each at most 32767, to the range 0 to 1.
    const float k = 1.0f / (8.0f * 32767.0f * 32767.0f);
    // Coordinates are clamped, so a neighbour beyond the border repeats the nearest edge pixel. In
    // a 1 x 1 image all differences are therefore 0.
    auto g = [&](int x, int y) {
        return float(grey[size_t(std::clamp(y, 0, h - 1)) * w + size_t(std::clamp(x, 0, w - 1))]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    const float d = g(x, y) - g(x + dx, y + dy);
                    s += d * d * k;
                }
            // The inner minimum keeps the table index at 65535 or below even if rounding lifts the
            // root slightly above 1.
            const int v = int(curve[size_t(std::min(65535.0f * std::sqrt(s), 65535.0f))]);
            uint16_t* p = dst + (size_t(y) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch) p[ch] = uint16_t((int(p[ch]) * (256 - b) + v * b) >> 8);
        }
    MP_Params levels{};
    levels.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&levels.lumr, &levels.lumg, &levels.lumb);
    levels.kernel_exponent = MP_UI_GetKernelExponent();
    levels.previewscalingfactor = 1.0f;
    // The luminance range is measured on the blended destination, so this has to come after the
    // pixel loop and before the levels that use it.
    MP_UI_GetMinMaxLuminance(float(w), float(h), dst, &levels.lummin, &levels.lummax);
    levels.p[0][1] = 100.0f;
    MP_calcPixelautomaticbwpoint(w, h, dst, dst, 6, 6, &levels);
}

// The banded, streaming map gives the plane-by-plane result bit for bit:
// tiny images where the boxes shrink or every row is a border, bands of one
// row and empty bands, in place and into a separate picture.
TEST_F(StencilCore, VariationMatchesThePlaneByPlaneMap) {
    std::mt19937 rng(56);
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{1, 1}, Size{1, 9}, Size{9, 1}, Size{2, 3}, Size{3, 2}, Size{4, 50}, Size{7, 7},
                          Size{8, 5}, Size{37, 23}, Size{301, 97}}) {
        // Smooth ramps with noise of changing strength and a few hard
        // edges: the curve is read over most of its range.
        Rgb16Image src(sz.w, sz.h);
        for (int y = 0; y < sz.h; ++y)
            for (int x = 0; x < sz.w; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    // The noise strength doubles from block to block, from 64 up to 32768, and
                    // starts again after ten steps. Halving amp below centres the noise around
                    // base.
                    const int amp = 64 << ((x / 5 + y / 3 + ch) % 10);
                    const int base = (x * 211 + y * 97 + ch * 5000) % 50000 + ((x / 13 + y / 7) % 2) * 12000;
                    src.px[(size_t(y) * sz.w + x) * 3 + ch] =
                        uint16_t(std::clamp(base + int(rng() % uint32_t(amp)) - amp / 2, 0, 65535));
                }
        Rgb16Image under(sz.w, sz.h);  // a different picture to blend into
        for (auto& v : under.px) v = uint16_t(rng());
        for (float intensity : {0.0f, 0.37f, 1.0f})
            for (int threads : {1, 3, 8, 32}) {
                SCOPED_TRACE(testing::Message() << sz.w << " x " << sz.h << ", intensity " << intensity << ", "
                                                << threads << " threads");
                // Has to come before the reference is computed, because plainVariation() reads the
                // loop step, luminance weights and kernel exponent from these settings. Both
                // results are then made under the same values.
                MP_UI_ApplyStartValues(threads);
                MP_UI_SetVerbose(0);
                Rgb16Image want = src;
                // Reading from src while writing to want equals an in-place run here, because the
                // reference finishes its grey plane before it changes the destination.
                plainVariation(intensity, sz.w, sz.h, src.px.data(), want.data());
                Rgb16Image got = src;
                MP_StencilVariation(intensity, sz.w, sz.h, got.px.data(), got.data());
                ASSERT_EQ(got.px, want.px) << "in place";
                want = under;
                plainVariation(intensity, sz.w, sz.h, src.px.data(), want.data());
                got = under;
                // The edges must come from src and the blended remainder from under, so mixing up
                // the two buffers would show in the comparison.
                MP_StencilVariation(intensity, sz.w, sz.h, src.px.data(), got.data());
                ASSERT_EQ(got.px, want.px) << "into another picture";
            }
    }
}

TEST_F(StencilCore, VariationMakesEdgesBrightAndFlatAreasDark) {
    Rgb16Image im = halfStripes(120, 60);
    MP_StencilVariation(0.5f, im.width, im.height, im.px.data(), im.data());
    // Reads the green channel. Column 20 is deep in the flat half, where a small share of the old
    // grey may survive the blend, so the limit is not 0.
    auto grey = [&](int x, int y) { return im.px[(size_t(y) * 120 + x) * 3 + 1]; };
    EXPECT_LT(grey(20, 30), 2000);
    EXPECT_GT(grey(66, 30), 20000);  // on a stripe edge
    // Null buffers change nothing.
    MP_StencilVariation(0.5f, 10, 10, nullptr, im.data());
}

}  // namespace
