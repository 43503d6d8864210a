// Alignment on real photographs: a second exposure, darker by about a stop
// and moved by a known shift, turn, zoom or smooth local warp, is aligned
// back to the first. The known move is found, the content rectangle holds
// only pixels with a source, and the results stand beside OpenCV's aligners
// on the same pairs.
#include <gtest/gtest.h>

#ifdef KF_TESTS_WITH_OPENCV

#include <opencv2/photo.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_align_settings.h"
#include "merge/align.h"
#include "merge/align_maps.h"
#include "merge/align_photos.h"

using kftest::Rgb16Image;

namespace {

constexpr double kDeg = 3.14159265358979 / 180.0;
const char* const kPhotos[] = {"coffee.png", "rocket.jpg", "astronaut.png"};

class AlignPhotos : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MP_UI_SetAlignQuality(1);
        MP_UI_CalcZoomTable(1);
    }
    // The photo at 2400 x 1600 (or another size), built once per run.
    static const Rgb16Image& photo(const std::string& name, int w = 2400, int h = 1600) {
        static std::map<std::string, Rgb16Image> built;
        const std::string key = name + std::to_string(w) + "x" + std::to_string(h);
        auto it = built.find(key);
        if (it == built.end()) it = built.emplace(key, kfalign::photo(name, w, h)).first;
        return it->second;
    }
};

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Which pixels of an image still come from the original picture: a step
// that reads pixel p from source s(p) keeps p valid when the truncated
// source lies inside and was valid itself.
struct Validity {
    int w, h;
    std::vector<uint8_t> ok;
    Validity(int width, int height) : w(width), h(height), ok(size_t(width) * size_t(height), 1) {}
    template <class Source>
    void step(Source source) {
        std::vector<uint8_t> next(ok.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sx, sy;
                source(x, y, &sx, &sy);
                const int ix = int(sx), iy = int(sy);
                next[size_t(y) * size_t(w) + size_t(x)] =
                    ix >= 0 && iy >= 0 && ix < w && iy < h && ok[size_t(iy) * size_t(w) + size_t(ix)];
            }
        ok.swap(next);
    }
    // Pixels of the rectangle (clamped to the image) without a source.
    int64_t invalidIn(const Rect& r) const {
        int64_t bad = 0;
        for (int y = std::max(0, r.y0); y < std::min(h, r.y1); ++y)
            for (int x = std::max(0, r.x0); x < std::min(w, r.x1); ++x) bad += !ok[size_t(y) * size_t(w) + size_t(x)];
        return bad;
    }
};

void turnSource(double angle, double cx, double cy, int x, int y, double* sx, double* sy) {
    const double c = std::cos(angle), s = std::sin(angle);
    *sx = cx + (x - cx) * c - (y - cy) * s;
    *sy = cy + (x - cx) * s + (y - cy) * c;
}

}  // namespace

TEST_F(AlignPhotos, ShiftFindsTheKnownMoveAsOpenCvDoes) {
    const int w = 2400, h = 1600;
    for (const char* name : kPhotos) {
        const Rgb16Image& a = photo(name);
        ASSERT_EQ(a.width, w);
        const auto ref = kfalign::levelMap(a);
        const Rgb16Image bOrig = kfalign::moved(kfalign::darkened(a), 3, -2);
        Rgb16Image b = bOrig;
        float before = 0, after = 0;
        Rect r{0, 0, w, h};
        MP_AlignFound found;
        const int rc = AlignScroll(nullptr, a.data(), b.data(), w, h, 1.0f, &before, &after, &r.x0, &r.y0, &r.x1,
                                   &r.y1, ref.data(), &found);
        ASSERT_EQ(rc, 0) << name;
        EXPECT_EQ(found.dx, 3) << name;
        EXPECT_EQ(found.dy, -2) << name;
        EXPECT_EQ(r.x0, -3);
        EXPECT_EQ(r.y0, 2);
        EXPECT_EQ(r.x1, w - 3);
        EXPECT_EQ(r.y1, h + 2);
        EXPECT_GT(after, before + 0.001f) << name;
        // The right three columns repeat the last column, the top two rows
        // the first row; inside, the pixels are the moved ones.
        for (int y = 0; y < h; y += 97)
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(b.at(w - 1, y, c), bOrig.at(w - 1, std::max(0, y - 2), c));
                EXPECT_EQ(b.at(w - 3, y, c), bOrig.at(w - 1, std::max(0, y - 2), c));
                EXPECT_EQ(b.at(100, y, c), bOrig.at(103, std::max(0, y - 2), c));
            }
        for (int x = 0; x < w; x += 101) EXPECT_EQ(b.at(x, 0, 1), bOrig.at(std::min(w - 1, x + 3), 0, 1));

        // OpenCV's median-threshold aligner on the same pair: it answers with
        // the move to apply to the second image, the opposite of the shift.
        const cv::Point cvShift = cv::createAlignMTB()->calculateShift(kfalign::grey8(a), kfalign::grey8(bOrig));
        EXPECT_EQ(cvShift.x, -found.dx) << name;
        EXPECT_EQ(cvShift.y, -found.dy) << name;
    }
}

TEST_F(AlignPhotos, ShiftOfAnUnmovedExposureChangesNothing) {
    const Rgb16Image& a = photo("coffee.png");
    const auto ref = kfalign::levelMap(a);
    const Rgb16Image dark = kfalign::darkened(a);
    Rgb16Image b = dark;
    float before = 0, after = 0;
    Rect r{0, 0, a.width, a.height};
    const int rc = AlignScroll(nullptr, a.data(), b.data(), a.width, a.height, 1.0f, &before, &after, &r.x0, &r.y0,
                               &r.x1, &r.y1, ref.data());
    EXPECT_TRUE(rc == -4 || rc == -5) << rc;
    EXPECT_EQ(b.px, dark.px);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.x1, a.width);
}

TEST_F(AlignPhotos, RotationIsRecovered) {
    const int w = 2400, h = 1600;
    struct Case {
        const char* photo;
        double angleDeg;
        double cx, cy;
        bool exact;  // on the coarse grid
    } cases[] = {
        {"coffee.png", -0.8, 1200, 800, true},     {"rocket.jpg", 0.8, 1200, 800, true},
        {"astronaut.png", 1.0, 1200, 800, false},  {"coffee.png", -1.0, 1200, 800, false},
        {"astronaut.png", 0.8, 1600, 800, true},  // off-centre: two thirds of the width
    };
    for (const Case& c : cases) {
        const Rgb16Image& a = photo(c.photo);
        const auto ref = kfalign::levelMap(a);
        Rgb16Image b = kfalign::warpedForAlignment(kfalign::darkened(a), kfalign::turn(c.angleDeg * kDeg, c.cx, c.cy));
        const auto mapBefore = kfalign::levelMap(b);
        float before = 0, after = 0;
        Rect r{0, 0, w, h};
        MP_AlignFound found;
        const int rc = AlignRotate(nullptr, a.data(), b.data(), w, h, 1, &before, &after, &r.x0, &r.y0, &r.x1, &r.y1,
                                   ref.data(), &found);
        const std::string what = std::string(c.photo) + " " + std::to_string(c.angleDeg);
        ASSERT_EQ(rc, 0) << what;
        if (c.exact) {
            EXPECT_NEAR(found.angle / kDeg, c.angleDeg, 1e-4) << what;
            EXPECT_FLOAT_EQ(found.cx, float(c.cx)) << what;
            EXPECT_FLOAT_EQ(found.cy, float(c.cy)) << what;
        } else {
            // Between the coarse steps 0.8 and 1.8 the fine pass tries 1.25.
            EXPECT_NEAR(found.angle / kDeg, c.angleDeg, 0.25) << what;
        }
        // Every pixel of the rectangle has a source.
        Validity v(w, h);
        v.step([&](int x, int y, double* sx, double* sy) { turnSource(found.angle, found.cx, found.cy, x, y, sx, sy); });
        EXPECT_EQ(v.invalidIn(r), 0) << what;
        EXPECT_GT(double(r.x1 - r.x0) * double(r.y1 - r.y0), 0.85 * w * h) << what;
        const auto mapAfter = kfalign::levelMap(b);
        const double cBefore = kfalign::congruenceIn(ref, mapBefore, w, r.x0, r.y0, r.x1, r.y1);
        const double cAfter = kfalign::congruenceIn(ref, mapAfter, w, r.x0, r.y0, r.x1, r.y1);
        // On the grid the share of differing levels shrinks to less than
        // half; between grid angles the rise is still clear.
        if (c.exact) {
            EXPECT_LT(1.0 - cAfter, 0.5 * (1.0 - cBefore)) << what << " " << cBefore << " -> " << cAfter;
        }
        EXPECT_GT(cAfter, cBefore + 0.05) << what << " " << cBefore << " -> " << cAfter;
    }
}

TEST_F(AlignPhotos, RotationRectangleHoldsOnlyPixelsWithASource) {
    // Centres away from the middle of the image, where taking the rectangle
    // from the turned corners would mirror it.
    const int w = 2400, h = 1600;
    struct Case {
        double angleDeg, cx, cy;
    } cases[] = {{1.0, 0.75 * w, 0.5 * h}, {-1.0, 0.75 * w, 0.5 * h}, {2.0, 0.25 * w, 0.8 * h},
                 {-3.2, 0.5 * w, 0.5 * h}, {0.5, 0.0, 0.0}};
    for (const Case& c : cases) {
        Rect r{0, 0, w, h};
        MP_AlignRotateRect(w, h, float(c.angleDeg * kDeg), float(c.cx), float(c.cy), &r.x0, &r.y0, &r.x1, &r.y1);
        Validity v(w, h);
        v.step([&](int x, int y, double* sx, double* sy) { turnSource(c.angleDeg * kDeg, c.cx, c.cy, x, y, sx, sy); });
        EXPECT_EQ(v.invalidIn(r), 0) << c.angleDeg << " about " << c.cx << "," << c.cy;
    }
    // The worked example: about (0.75 w, 0.5 h) the top edge lies near
    // 0.75 w sin(a), not 0.25 w sin(a).
    Rect r{0, 0, w, h};
    MP_AlignRotateRect(w, h, float(1.0 * kDeg), 0.75f * w, 0.5f * h, &r.x0, &r.y0, &r.x1, &r.y1);
    EXPECT_NEAR(r.y0, 0.75 * w * std::sin(kDeg), 2.0);
}

TEST_F(AlignPhotos, ZoomIsRecoveredWithItsRectangle) {
    const int w = 1000, h = 800;
    const Rgb16Image& a = photo("rocket.jpg", w, h);
    const auto ref = kfalign::levelMap(a);
    Rgb16Image b = kfalign::warpedForAlignment(kfalign::darkened(a), kfalign::zoom(1.02, 500, 400));
    float before = 0, after = 0;
    Rect r{0, 0, w, h};
    MP_AlignFound found;
    ASSERT_EQ(AlignZoom(nullptr, a.data(), b.data(), w, h, 1, &before, &after, &r.x0, &r.y0, &r.x1, &r.y1, ref.data(),
                        &found),
              0);
    // On the coarse step 1.02; the fine search may settle up to two of its
    // steps (a quarter pixel at the border) beside it.
    EXPECT_NEAR(found.scale, 1.02f, 0.00051f);
    EXPECT_FLOAT_EQ(found.cx, 500.0f);
    EXPECT_FLOAT_EQ(found.cy, 400.0f);
    EXPECT_GT(after, before + 0.001f);
    Validity v(w, h);
    v.step([&](int x, int y, double* sx, double* sy) {
        *sx = found.cx + (x - found.cx) * double(found.scale);
        *sy = found.cy + (y - found.cy) * double(found.scale);
    });
    EXPECT_EQ(v.invalidIn(r), 0);

    // The rectangle of a zoom alone, and a reduction that keeps it.
    struct Case {
        float z;
        Rect in, out;
    } cases[] = {
        {1.02f, {0, 0, w, h}, {10, 8, 990, 792}},
        {0.98f, {0, 0, w, h}, {0, 0, w, h}},
        {1.0f, {-3, 2, w - 3, h + 2}, {0, 2, w - 3, h}},
        // A reduction after a shift spreads the shifted-in edge: the
        // content follows the move instead of keeping its old place.
        {0.98f, {0, 0, w - 20, h}, {0, 0, 989, h}},
        {0.98f, {0, 0, w - 10, h}, {0, 0, w, h}},
    };
    for (const Case& c : cases) {
        Rect q = c.in;
        MP_AlignZoomRect(w, h, c.z, 500, 400, &q.x0, &q.y0, &q.x1, &q.y1);
        EXPECT_EQ(q.x0, c.out.x0) << c.z;
        EXPECT_EQ(q.y0, c.out.y0) << c.z;
        EXPECT_EQ(q.x1, c.out.x1) << c.z;
        EXPECT_EQ(q.y1, c.out.y1) << c.z;
    }
}

TEST_F(AlignPhotos, ShiftTurnAndZoomOnOneRectangleKeepOnlyContent) {
    // One exposure moved, turned and scaled; shift, rotation and zoom
    // alignment run in turn on one rectangle, as a series alignment does.
    const int w = 2400, h = 1600;
    struct Case {
        const char* name;
        double zoom;
    } cases[] = {{"astronaut.png", 1.015}, {"coffee.png", 1.01}};
    for (const Case& c : cases) {
        const char* name = c.name;
        const Rgb16Image& a = photo(name);
        const auto ref = kfalign::levelMap(a);
        Rgb16Image b = kfalign::warpedForAlignment(kfalign::darkened(a), kfalign::turn(-0.8 * kDeg, 1200, 800));
        b = kfalign::warpedForAlignment(b, kfalign::zoom(c.zoom, 1200, 800));
        b = kfalign::moved(b, 7, -5);
        Rect r{0, 0, w, h};
        Validity v(w, h);
        float before = 0, after = 0;
        MP_AlignFound f;
        int rc = AlignScroll(nullptr, a.data(), b.data(), w, h, 1.0f, &before, &after, &r.x0, &r.y0, &r.x1, &r.y1,
                             ref.data(), &f);
        ASSERT_EQ(rc, 0) << name;
        v.step([&](int x, int y, double* sx, double* sy) {
            *sx = x + f.dx;
            *sy = y + f.dy;
        });
        EXPECT_EQ(v.invalidIn(r), 0) << name;
        // The shift's repeated edge rows and columns lie outside.
        for (int y = std::max(0, r.y0) + 1; y < std::min(h, r.y1); ++y)
            ASSERT_NE(0, std::memcmp(&b.at(0, y, 0), &b.at(0, y - 1, 0), size_t(w) * 6)) << name << " row " << y;

        rc = AlignRotate(nullptr, a.data(), b.data(), w, h, 1, &before, &after, &r.x0, &r.y0, &r.x1, &r.y1, ref.data(),
                         &f);
        ASSERT_EQ(rc, 0) << name;
        v.step([&](int x, int y, double* sx, double* sy) { turnSource(f.angle, f.cx, f.cy, x, y, sx, sy); });
        EXPECT_EQ(v.invalidIn(r), 0) << name;

        rc = AlignZoom(nullptr, a.data(), b.data(), w, h, 1, &before, &after, &r.x0, &r.y0, &r.x1, &r.y1, ref.data(),
                       &f);
        ASSERT_EQ(rc, 0) << name;
        v.step([&](int x, int y, double* sx, double* sy) {
                *sx = f.cx + (x - f.cx) * double(f.scale);
                *sy = f.cy + (y - f.cy) * double(f.scale);
            });
        EXPECT_EQ(v.invalidIn(r), 0) << name;
        EXPECT_GT(double(std::min(w, r.x1) - std::max(0, r.x0)) * double(std::min(h, r.y1) - std::max(0, r.y0)),
                  0.8 * w * h)
            << name;
        // No column inside repeats its neighbour.
        for (int x = std::max(0, r.x0) + 1; x < std::min(w, r.x1); ++x) {
            bool same = true;
            for (int y = std::max(0, r.y0); y < std::min(h, r.y1) && same; ++y)
                same = b.at(x, y, 0) == b.at(x - 1, y, 0) && b.at(x, y, 1) == b.at(x - 1, y, 1);
            ASSERT_FALSE(same) << name << " column " << x;
        }
    }
}

TEST_F(AlignPhotos, TurnAndZoomAlignAsWellAsOpenCvEcc) {
    // OpenCV's enhanced-correlation aligner (Euclidean: turn and shift) on
    // the same pair, its result warped back; both results are scored by the
    // level-map congruence with the reference over the middle of the image.
    // Rotation and zoom run in turn while they still gain, at most
    // MP_align_maxiterations rounds, as a series alignment repeats them:
    // one round lands on the angle grid, the next rounds' small angles take
    // up part of the rest. 1200 x 800 keeps the correlation aligner's run
    // short.
    const int w = 1200, h = 800;
    struct Case {
        const char* name;
        double angleDeg;
        double margin;  // below ECC's congruence that still passes
    } cases[] = {
        // Angles the quality-1 grid holds: the same result.
        {"coffee.png", 1.25, 0.005},
        {"rocket.jpg", -0.8, 0.005},
        // Between grid angles the grid's spacing shows (about 0.1 degree
        // left after the rounds, half a pixel at the border).
        {"coffee.png", 1.1, 0.025},
        {"rocket.jpg", 1.1, 0.025},
    };
    for (const Case& c : cases) {
        const char* name = c.name;
        const Rgb16Image& a = photo(name, w, h);
        const auto ref = kfalign::levelMap(a);
        const Rgb16Image b0 =
            kfalign::warpedForAlignment(kfalign::darkened(a), kfalign::turn(c.angleDeg * kDeg, 600, 400));
        Rgb16Image ours = b0;
        float before = 0, after = 0;
        Rect r{0, 0, w, h};
        int rounds = 0;
        for (bool gained = true; gained && rounds < MP_align_maxiterations; ++rounds) {
            const int rotRc = AlignRotate(nullptr, a.data(), ours.data(), w, h, 1, &before, &after, &r.x0, &r.y0,
                                          &r.x1, &r.y1, ref.data());
            const int zoomRc = AlignZoom(nullptr, a.data(), ours.data(), w, h, 1, &before, &after, &r.x0, &r.y0,
                                         &r.x1, &r.y1, ref.data());
            if (rounds == 0) {
                ASSERT_EQ(rotRc, 0) << name;
            }
            gained = rotRc == 0 || zoomRc == 0;
        }

        cv::Mat warp = cv::Mat::eye(2, 3, CV_32F);
        cv::Mat ta, tb;
        kfalign::grey8(a).convertTo(ta, CV_32F);
        kfalign::grey8(b0).convertTo(tb, CV_32F);
        cv::findTransformECC(ta, tb, warp, cv::MOTION_EUCLIDEAN,
                             cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 50, 1e-5), cv::noArray(),
                             5);
        cv::Mat eccOut;
        cv::warpAffine(kfalign::toMat(b0), eccOut, warp, cv::Size(w, h), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REFLECT_101);
        const Rgb16Image ecc = kfalign::fromMat(eccOut);

        const int x0 = w / 10, y0 = h / 10, x1 = w - w / 10, y1 = h - h / 10;
        const double cOurs = kfalign::congruenceIn(ref, kfalign::levelMap(ours), w, x0, y0, x1, y1);
        const double cEcc = kfalign::congruenceIn(ref, kfalign::levelMap(ecc), w, x0, y0, x1, y1);
        const double cStart = kfalign::congruenceIn(ref, kfalign::levelMap(b0), w, x0, y0, x1, y1);
        EXPECT_GT(cOurs, cStart) << name;
        EXPECT_GE(cOurs, cEcc - c.margin) << name << " " << c.angleDeg << " ours " << cOurs << " (" << rounds
                                          << " rounds) ECC " << cEcc;
        RecordProperty(std::string("congruence_") + name + "_" + std::to_string(c.angleDeg),
                       std::to_string(cOurs) + " vs ECC " + std::to_string(cEcc));
    }
}

TEST_F(AlignPhotos, DetailAndMicroDetailFollowASmoothWarp) {
    const int w = 2400, h = 1600;
    for (const char* name : {"coffee.png", "astronaut.png"}) {
        const Rgb16Image& a = photo(name);
        const auto ref = kfalign::levelMap(a);
        Rgb16Image b = kfalign::smoothlyWarped(kfalign::darkened(a), 3.0f);
        std::vector<uint8_t> scratch(size_t(8) * w * h);
        const double c0 = kfalign::congruenceIn(ref, kfalign::levelMap(b), w, 0, 0, w, h);
        float before = 0, after = 0;
        MP_AlignFound found;
        ASSERT_EQ(AlignDetail(scratch.data(), a.data(), b.data(), w, h, 1, 0.5f, 1.0f, 64, 0.9f, &before, &after,
                              ref.data(), &found),
                  0)
            << name;
        EXPECT_EQ(found.gridN, 30);
        EXPECT_GT(found.movedPoints, 30);
        const double c1 = kfalign::congruenceIn(ref, kfalign::levelMap(b), w, 0, 0, w, h);
        EXPECT_GT(c1, c0 + 0.01) << name;
        ASSERT_EQ(AlignMicroDetail(scratch.data(), a.data(), b.data(), w, h, 1, &before, &after, ref.data(), &found), 0)
            << name;
        EXPECT_EQ(found.gridN, 101);
        const double c2 = kfalign::congruenceIn(ref, kfalign::levelMap(b), w, 0, 0, w, h);
        EXPECT_GT(c2, c1) << name;
        RecordProperty(std::string("detail_") + name,
                       std::to_string(c0) + " -> " + std::to_string(c1) + " -> " + std::to_string(c2));
    }
}

TEST_F(AlignPhotos, DetailKeepsCornersAndBorders) {
    // Control points on the border move only along it, so the image's
    // outer rows and columns are only slid along themselves.
    const int w = 640, h = 480;
    const Rgb16Image& a = photo("astronaut.png", w, h);
    const auto ref = kfalign::levelMap(a);
    const Rgb16Image b0 = kfalign::smoothlyWarped(kfalign::darkened(a), 3.0f);
    Rgb16Image b = b0;
    float before = 0, after = 0;
    const int rc = AlignDetail(nullptr, a.data(), b.data(), w, h, 0, 0.5f, 1.0f, 32, 0.9f, &before, &after, ref.data());
    ASSERT_EQ(rc, 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(b.at(0, 0, c), b0.at(0, 0, c));
        EXPECT_EQ(b.at(w - 1, 0, c), b0.at(w - 1, 0, c));
        EXPECT_EQ(b.at(0, h - 1, c), b0.at(0, h - 1, c));
    }
}

TEST_F(AlignPhotos, ParallelShiftsMatchSequentialOnes) {
    // Eight alignment jobs at once, each on its own image and scratch block,
    // against one shared reference map.
    const int w = 800, h = 533;
    const Rgb16Image& a = photo("coffee.png", w, h);
    const auto ref = kfalign::levelMap(a);
    struct Job {
        Rgb16Image img;
        std::vector<uint8_t> scratch;
        float before = 0, after = 0;
        Rect r;
        int rc = 99;
    };
    auto makeJobs = [&] {
        std::vector<Job> jobs(8);
        for (int i = 0; i < 8; ++i) {
            jobs[size_t(i)].img = kfalign::moved(kfalign::darkened(a), i % 4 - 2, 3 - i % 3);
            jobs[size_t(i)].scratch.resize(size_t(8) * w * h);
            jobs[size_t(i)].r = Rect{0, 0, w, h};
        }
        return jobs;
    };
    auto run = [&](Job& j) {
        j.rc = AlignScroll(j.scratch.data(), a.data(), j.img.data(), w, h, 1.0f, &j.before, &j.after, &j.r.x0, &j.r.y0,
                           &j.r.x1, &j.r.y1, ref.data());
    };
    std::vector<Job> serial = makeJobs(), parallel = makeJobs();
    for (Job& j : serial) run(j);
    std::vector<std::thread> threads;
    for (Job& j : parallel) threads.emplace_back([&run, &j] { run(j); });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(parallel[i].rc, serial[i].rc) << i;
        EXPECT_EQ(parallel[i].after, serial[i].after) << i;
        EXPECT_EQ(parallel[i].r.x0, serial[i].r.x0) << i;
        EXPECT_EQ(parallel[i].r.y1, serial[i].r.y1) << i;
        EXPECT_EQ(parallel[i].img.px, serial[i].img.px) << i;
    }
}

#endif  // KF_TESTS_WITH_OPENCV
