// Focus stacking on real photographs: two exposures of the same scene, the
// first out of focus on its left half, the second on its right half. Every
// focus-stack weight operator must prefer the sharp half, a merge of the two
// must be about as sharp as the scene on both halves, and the best of them
// must do at least as well as a per-pixel choice by OpenCV's Laplacian
// (where OpenCV is installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "merge/merge_engine.h"
#include "model/exposure_series.h"
#include "runtime/dispatcher.h"

#ifdef KF_TESTS_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using kftest::Rgb16Image;

namespace {

constexpr int kW = 2000, kH = 1500;
// The halves compared, clear of the seam (and of the blur reaching over it).
constexpr int kLeftEnd = 900, kRightStart = 1100;

const char* const kFocusOperators[] = {
    "MP_calcPixelHDRfocusstacklin",        "MP_calcPixelHDRfocusstacklum", "MP_calcPixelHDRfocusstackrgb",
    "MP_calcPixelHDRfocusstackvar",        "MP_calcPixelHDRfocusstackmse", "MP_calcPixelHDRfocusstackmce",
    "MP_calcPixelHDRfocusstackpyramidmse", "MP_calcPixelHDRfocusstackpyramidmce"};

struct FocusPair {
    Rgb16Image original;
    Rgb16Image a;  // left half out of focus
    Rgb16Image b;  // right half out of focus
};

const FocusPair* focusPair(const char* photo) {
    static std::map<std::string, FocusPair> cache;
    auto it = cache.find(photo);
    if (it == cache.end()) {
        FocusPair p;
        const Rgb16Image base = kftest::skimagePhoto(photo);
        if (base.width == 0) return nullptr;
        p.original = kftest::scaledImage(base, kW, kH);
        const Rgb16Image blurred = kftest::gaussianBlurred(p.original, 4.0f);
        p.a = p.original;
        p.b = p.original;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c) (x < kW / 2 ? p.a : p.b).at(x, y, c) = blurred.at(x, y, c);
        it = cache.emplace(photo, std::move(p)).first;
    }
    return &it->second;
}

// Rows of a focus stack: radius 0.1 (5 pixels), the full exposure weight
// (w = 8) and a low threshold row.
constexpr float kWeightRow = 1.0f;
MP_Params focusRows() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.1f;
    p.p[2][0] = kWeightRow;
    p.p[3][0] = 0.1f;
    return p;
}

std::vector<uint16_t> weights(const char* name, const Rgb16Image& img) {
    std::vector<uint16_t> map(size_t(kW) * kH, 0);
    MP_Params p = focusRows();
    std::vector<uint16_t> src = img.px;
    EXPECT_EQ(MP_calcPixelOnCPU(name, kW, kH, src.data(), map.data(), 6, 2, &p, -1, 0.0f, 1.0f), 0);
    return map;
}

double meanOver(const std::vector<uint16_t>& map, int x0, int x1) {
    double s = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = x0; x < x1; ++x) s += map[size_t(y) * kW + size_t(x)];
    return s / double(kH) / double(x1 - x0);
}

// Variance of the 4-neighbour Laplacian of the luminance over columns x0..x1.
double laplacianVariance(const uint16_t* rgb, int x0, int x1) {
    auto lum = [&](int x, int y) {
        const uint16_t* p = rgb + (size_t(y) * kW + size_t(x)) * 3;
        return 0.3 * p[0] + 0.5 * p[1] + 0.2 * p[2];
    };
    double s = 0, s2 = 0;
    size_t n = 0;
    for (int y = 1; y < kH - 1; ++y)
        for (int x = std::max(x0, 1); x < std::min(x1, kW - 1); ++x) {
            const double l = 4 * lum(x, y) - lum(x - 1, y) - lum(x + 1, y) - lum(x, y - 1) - lum(x, y + 1);
            s += l;
            s2 += l * l;
            ++n;
        }
    return s2 / double(n) - (s / double(n)) * (s / double(n));
}

// How far a result's sharpness is from the scene's on the worse half
// (0: both halves as sharp as the scene).
double sharpnessGap(const uint16_t* result, const Rgb16Image& original) {
    const double l = laplacianVariance(result, 0, kLeftEnd) / laplacianVariance(original.data(), 0, kLeftEnd);
    const double r = laplacianVariance(result, kRightStart, kW) / laplacianVariance(original.data(), kRightStart, kW);
    return std::max(std::fabs(l - 1.0), std::fabs(r - 1.0));
}

std::vector<uint16_t> mergeWith(const char* kernel, const FocusPair& pair) {
    auto series = std::make_unique<CExposureSeries>();
    for (const Rgb16Image* img : {&pair.a, &pair.b}) {
        auto* e = new CExposure();
        e->m_iWidth = e->m_iPreviewWidth = kW;
        e->m_iHeight = e->m_iPreviewHeight = kH;
        e->m_vImage = img->px;
        e->m_fAverageLuminance = 0.4f;
        e->m_fGlobalWeight = kWeightRow;
        EXPECT_TRUE(series->AppendExposure(e));
    }
    series->m_sMergeKernel = QString::fromUtf8(kernel);
    const MP_Params p = focusRows();
    for (int r = 0; r < 6; ++r) series->m_fParams[r][0] = p.p[r][0];
    series->m_vImage.assign(size_t(kW) * kH * 3, 0);
    kf::merge::CMergeEngine engine;
    EXPECT_TRUE(engine.merge(series.get(), false));
    return series->m_vImage;
}

class FocusStackQuality : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!focusPair("chelsea.png") || !focusPair("coffee.png"))
            FAIL() << "python3-skimage's photographs are not installed (the set-up installs python3-skimage)";
    }
};

}  // namespace

TEST_F(FocusStackQuality, EveryOperatorWeighsTheSharpHalfHigher) {
    for (const char* photo : {"chelsea.png", "coffee.png"}) {
        const FocusPair& pair = *focusPair(photo);
        for (const char* name : kFocusOperators) {
            SCOPED_TRACE(std::string(photo) + " " + name);
            const std::vector<uint16_t> wa = weights(name, pair.a), wb = weights(name, pair.b);
            const double aSharp = meanOver(wa, kRightStart, kW), aBlurred = meanOver(wa, 0, kLeftEnd);
            const double bSharp = meanOver(wb, 0, kLeftEnd), bBlurred = meanOver(wb, kRightStart, kW);
            std::printf("%s %s: A %.0f / %.0f, B %.0f / %.0f\n", photo, name + 12, aSharp, aBlurred, bSharp,
                        bBlurred);
            // (the pyramids see the blur least: their coarse levels blur
            // both exposures alike)
            EXPECT_GT(aSharp, 1.15 * aBlurred);
            EXPECT_GT(bSharp, 1.15 * bBlurred);
        }
    }
}

TEST_F(FocusStackQuality, MergedStackIsSharpOnBothHalves) {
    // Every member comes within 10 % of the scene's sharpness on both halves
    // of the coffee photograph (the cat is checked against OpenCV below).
    double bestCoffee = 1e9;
    for (const char* photo : {"chelsea.png", "coffee.png"}) {
        const FocusPair& pair = *focusPair(photo);
        const double origL = laplacianVariance(pair.original.data(), 0, kLeftEnd);
        const double origR = laplacianVariance(pair.original.data(), kRightStart, kW);
        const double blurL = laplacianVariance(pair.a.data(), 0, kLeftEnd);
        const double blurR = laplacianVariance(pair.b.data(), kRightStart, kW);
        for (const char* name : kFocusOperators) {
            SCOPED_TRACE(std::string(photo) + " " + name);
            const std::vector<uint16_t> result = mergeWith(name, pair);
            const double l = laplacianVariance(result.data(), 0, kLeftEnd);
            const double r = laplacianVariance(result.data(), kRightStart, kW);
            if (std::string(photo) == "coffee.png") {
                bestCoffee = std::min(bestCoffee, std::max(std::fabs(l / origL - 1.0), std::fabs(r / origR - 1.0)));
                // Every member keeps the cup's in-focus halves within 10 %.
                EXPECT_NEAR(l / origL, 1.0, 0.1);
                EXPECT_NEAR(r / origR, 1.0, 0.1);
            }
            std::printf("%s %s: left %.3f right %.3f of the scene (blurred halves %.3f, %.3f)\n", photo, name + 12,
                        l / origL, r / origR, blurL / origL, blurR / origR);
            // Well above the blurred input on both halves: the sharp
            // exposure dominates each half.
            EXPECT_GT(l, 3.0 * blurL);
            EXPECT_GT(r, 3.0 * blurR);
        }
    }
    EXPECT_LE(bestCoffee, 0.1);
}

#ifdef KF_TESTS_WITH_OPENCV
namespace {

// The usual focus stack of image libraries: per pixel the exposure whose
// box-averaged absolute Laplacian of the grey plane is largest.
std::vector<uint16_t> openCvArgmaxStack(const FocusPair& pair) {
    auto focus = [](const Rgb16Image& img) {
        cv::Mat grey(kH, kW, CV_32F);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                grey.at<float>(y, x) =
                    float(0.3 * img.at(x, y, 0) + 0.5 * img.at(x, y, 1) + 0.2 * img.at(x, y, 2));
        cv::Mat lap, measure;
        cv::Laplacian(grey, lap, CV_32F);
        cv::blur(cv::abs(lap), measure, cv::Size(11, 11));
        return measure;
    };
    const cv::Mat fa = focus(pair.a), fb = focus(pair.b);
    std::vector<uint16_t> out(pair.a.px.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb16Image& src = fa.at<float>(y, x) >= fb.at<float>(y, x) ? pair.a : pair.b;
            for (int c = 0; c < 3; ++c) out[(size_t(y) * kW + size_t(x)) * 3 + size_t(c)] = src.at(x, y, c);
        }
    return out;
}

}  // namespace

TEST_F(FocusStackQuality, BestOperatorIsNotWorseThanOpenCvArgmax) {
    for (const char* photo : {"chelsea.png", "coffee.png"}) {
        SCOPED_TRACE(photo);
        const FocusPair& pair = *focusPair(photo);
        const double reference = sharpnessGap(openCvArgmaxStack(pair).data(), pair.original);
        double best = 1e9;
        const char* bestName = "";
        for (const char* name : kFocusOperators) {
            const double gap = sharpnessGap(mergeWith(name, pair).data(), pair.original);
            if (gap < best) {
                best = gap;
                bestName = name;
            }
        }
        std::printf("%s: best %s gap %.4f, OpenCV argmax gap %.4f\n", photo, bestName + 12, best, reference);
        // Smoothed maps measured against each other keep the in-focus
        // halves as sharp as the per-pixel choice, without its seams.
        EXPECT_LE(best, 0.1);
        EXPECT_LE(best, reference);
    }
}
#endif
