// The merge of a series: bracketed exposures made from a photograph (linear
// light, exposed at -2, 0 and +2 stops, clipped and quantised to 8 bits as
// a camera would) merge into an image that keeps the highlights and the
// shadows that each single exposure loses; one active exposure comes back
// as itself; the dynamics curve; the series' result computed through the
// model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "merge/merge_engine.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

using kftest::Rgb16Image;

namespace {

double srgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// The scene in linear light, twice as bright as the photograph's full
// scale: its highlights lie above what the middle exposure can hold.
struct Scene {
    int width = 0, height = 0;
    std::vector<double> light;  // per sample
};

Scene makeScene() {
    Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.width == 0) photo = kftest::photoCrop();
    Scene s;
    s.width = photo.width;
    s.height = photo.height;
    s.light.resize(photo.px.size());
    for (size_t i = 0; i < photo.px.size(); ++i) s.light[i] = 2.0 * srgbToLinear(photo.px[i] / 65535.0);
    return s;
}

// One exposure of the scene at `stops`, clipped and quantised to 8 bits.
std::vector<uint16_t> expose(const Scene& s, int stops) {
    std::vector<uint16_t> out(s.light.size());
    const double gain = std::pow(2.0, stops);
    for (size_t i = 0; i < out.size(); ++i) {
        const double v = std::clamp(s.light[i] * gain, 0.0, 1.0);
        out[i] = uint16_t(std::lround(v * 255.0) * 257);
    }
    return out;
}

// How much of the scene's detail an image has lost, in stops: in every
// 4 x 4 block and channel, the scene's light is fitted by a straight line of
// the image's values (both as logarithms), and what the line cannot explain
// is lost. A clipped highlight (one value for a varying scene) or a shadow
// quantised to a few levels loses its block's variation; an image that keeps
// the variation, whatever its tone curve, loses little.
double lostDetail(const std::vector<uint16_t>& img, const Scene& s) {
    constexpr int B = 4;
    double lost = 0.0;
    size_t n = 0;
    for (int by = 0; by + B <= s.height; by += B)
        for (int bx = 0; bx + B <= s.width; bx += B)
            for (int c = 0; c < 3; ++c) {
                double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
                for (int y = by; y < by + B; ++y)
                    for (int x = bx; x < bx + B; ++x) {
                        const size_t i = (size_t(y) * size_t(s.width) + size_t(x)) * 3 + size_t(c);
                        const double v = std::log2(img[i] / 65535.0 + 1.0 / 4096.0);
                        const double l = std::log2(s.light[i] + 1.0 / 4096.0);
                        sx += v;
                        sy += l;
                        sxx += v * v;
                        sxy += v * l;
                        syy += l * l;
                    }
                const double vxx = sxx - sx * sx / (B * B), vxy = sxy - sx * sy / (B * B), vyy = syy - sy * sy / (B * B);
                lost += std::max(0.0, vxx > 1e-12 ? vyy - vxy * vxy / vxx : vyy);
                n += size_t(B * B);
            }
    return std::sqrt(lost / double(n));
}

int clippedPixels(const std::vector<uint16_t>& img) {
    int n = 0;
    for (size_t i = 0; i < img.size(); i += 3)
        if (std::max({img[i], img[i + 1], img[i + 2]}) >= 65280) ++n;
    return n;
}

CExposure* makeExposure(const std::vector<uint16_t>& img, int w, int h) {
    auto* e = new CExposure();
    e->m_iWidth = e->m_iPreviewWidth = w;
    e->m_iHeight = e->m_iPreviewHeight = h;
    e->m_vImage = img;
    e->m_vPreviewImage = img;
    double mean = 0.0;
    for (uint16_t v : img) mean += v;
    e->m_fAverageLuminance = float(mean / double(img.size()) / 65535.0);
    return e;
}

// A series of the three brackets with the merge panel's rows (the panel has
// no row 5: the merge takes each exposure's own exposure value there).
std::unique_ptr<CExposureSeries> bracketSeries(const Scene& s, const char* kernel) {
    auto series = std::make_unique<CExposureSeries>();
    for (int stops : {-2, 0, 2}) EXPECT_TRUE(series->AppendExposure(makeExposure(expose(s, stops), s.width, s.height)));
    series->m_sMergeKernel = QString::fromUtf8(kernel);
    series->m_fParams[0][0] = 0.05f;
    series->m_fParams[1][0] = 0.5f;
    series->m_fParams[3][0] = 0.5f;
    series->m_vPreviewImage.assign(size_t(s.width) * size_t(s.height) * 3, 0);
    return series;
}

class MergeEngine : public CoreTest {
protected:
    void TearDown() override {
        kfmodel::SetMergeEngine(nullptr);
        CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(MergeEngine, BracketsMergeIntoMoreThanAnySingleExposure) {
    const Scene scene = makeScene();
    ASSERT_GT(scene.width, 0);
    const std::vector<uint16_t> under = expose(scene, -2), middle = expose(scene, 0), over = expose(scene, 2);
    const double lostUnder = lostDetail(under, scene), lostMiddle = lostDetail(middle, scene),
                 lostOver = lostDetail(over, scene);
    const int clippedMiddle = clippedPixels(middle);
    // the scene is one the middle exposure cannot hold
    ASSERT_GT(clippedMiddle, scene.width * scene.height / 50);
    for (const char* kernel : {"MP_calcPixelHDRaverage", "MP_calcPixelFastHDRentropy"}) {
        SCOPED_TRACE(kernel);
        auto series = bracketSeries(scene, kernel);
        kf::merge::CMergeEngine engine;
        ASSERT_TRUE(engine.merge(series.get(), true));
        const std::vector<uint16_t>& merged = series->m_vPreviewImage;
        const double lost = lostDetail(merged, scene);
        const int clipped = clippedPixels(merged);
        std::printf("%s: lost detail %.4f (exposures -2: %.4f, 0: %.4f, +2: %.4f); clipped %d (middle %d)\n", kernel,
                    lost, lostUnder, lostMiddle, lostOver, clipped, clippedMiddle);
        EXPECT_LT(clipped * 10, clippedMiddle);
        EXPECT_LT(lost, 0.85 * std::min({lostUnder, lostMiddle, lostOver}));
        // every exposure got its weight map
        for (CExposure* e : series->m_vExposures) EXPECT_EQ(e->m_vPreviewWeightMap.size(), size_t(scene.width) * size_t(scene.height));
    }
}

// One exposure is fused with itself: each sample is scaled by its factor
// f = ((2^30 / w >> 1) * (w >> 1)) >> 15 of 8192, 8191 for the constant
// weight 65535 (so 65535 becomes 65527) and 8192 for weights that are
// powers of two.
TEST_F(MergeEngine, OneActiveExposureComesBackAsItself) {
    const Scene scene = makeScene();
    for (const char* kernel : {"MP_calcPixelHDRaverage", "MP_calcPixelFastHDRentropy"}) {
        SCOPED_TRACE(kernel);
        auto series = bracketSeries(scene, kernel);
        CExposure* only = series->m_vExposures[1];
        for (CExposure* e : series->m_vExposures) e->m_bActive = e == only;
        only->m_fGlobalWeight = 1.0f;
        kf::merge::CMergeEngine engine;
        ASSERT_TRUE(engine.merge(series.get(), true));
        const std::vector<uint16_t>& r = series->m_vPreviewImage;
        const std::vector<uint16_t>& v = only->m_vPreviewImage;
        const std::vector<uint16_t>& w = only->m_vPreviewWeightMap;
        size_t near = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            const int32_t wk = std::max<int32_t>(w[i / 3], 32);
            const int32_t f = (((int32_t(1) << 30) / wk >> 1) * (wk >> 1)) >> 15;
            ASSERT_EQ(r[i], uint16_t((int32_t(v[i]) * f) >> 13)) << i;
            near += f >= 8191;
        }
        if (std::string(kernel) == "MP_calcPixelHDRaverage") {
            EXPECT_EQ(near, r.size());
            EXPECT_EQ(r[0], uint16_t((uint32_t(v[0]) * 8191u) >> 13));
        } else {
            EXPECT_GT(near, r.size() / 2);
        }
    }
}

// A single photo at full size merges with nothing, so it keeps no full-size
// maps: the result is the one a merge into held maps gives, and a reader
// that asks for the maps afterwards gets them as that merge made them
// (whatever the weight operator; a focus stack smooths its map). Painted
// corrections are kept and weigh in.
TEST_F(MergeEngine, ASinglePhotoKeepsNoFullSizeMapsAndBuildsThemAlike) {
    const Scene scene = makeScene();
    ASSERT_GT(scene.width, 0);
    const size_t pixels = size_t(scene.width) * size_t(scene.height);
    kf::merge::InstallMergeEngine();
    auto single = [&](const char* kernel) {
        auto series = std::make_unique<CExposureSeries>();
        EXPECT_TRUE(series->AppendExposure(makeExposure(expose(scene, 0), scene.width, scene.height)));
        series->m_sMergeKernel = QString::fromUtf8(kernel);
        series->m_fParams[0][0] = 0.05f;
        series->m_fParams[1][0] = 0.5f;
        series->m_fParams[3][0] = 0.5f;
        series->m_vImage.assign(pixels * 3, 0);
        series->m_vExposures[0]->m_fGlobalWeight = 0.8f;  // not the neutral weight
        return series;
    };
    for (const char* kernel : {"MP_calcPixelHDRaverage", "MP_calcPixelFastHDRentropy", "MP_calcPixelHDRfocusstacklum"}) {
        for (const bool painted : {false, true}) {
            SCOPED_TRACE(std::string(kernel) + (painted ? " painted" : ""));
            auto held = single(kernel), lazy = single(kernel);
            CExposure* h = held->m_vExposures[0];
            CExposure* l = lazy->m_vExposures[0];
            ASSERT_TRUE(h->EnsureFullMaps());
            if (painted) {
                ASSERT_TRUE(l->EnsureFullCorrection());
                for (size_t i = 0; i < pixels; i += 7) h->m_vWeightCorrection[i] = l->m_vWeightCorrection[i] = -9000;
            }
            kf::merge::CMergeEngine engine;
            ASSERT_TRUE(engine.merge(held.get(), false));
            ASSERT_TRUE(engine.merge(lazy.get(), false));
            EXPECT_EQ(lazy->m_vImage, held->m_vImage);
            EXPECT_TRUE(l->m_vWeightMap.empty());
            EXPECT_EQ(l->m_vWeightCorrection.empty(), !painted);
            // the maps the merge would have kept, made for the reader
            ASSERT_TRUE(lazy->EnsureFullWeightMaps());
            EXPECT_EQ(l->m_vWeightMap, h->m_vWeightMap);
            EXPECT_EQ(l->m_vWeightCorrection, h->m_vWeightCorrection);
            EXPECT_NE(std::count(h->m_vWeightMap.begin(), h->m_vWeightMap.end(), uint16_t(32768)),
                      std::ptrdiff_t(pixels));
        }
    }
    // An inactive photo gets neutral maps; with a second photo both keep theirs.
    auto two = single("MP_calcPixelFastHDRentropy");
    two->m_vExposures[0]->m_bActive = false;
    ASSERT_TRUE(two->EnsureFullWeightMaps());
    EXPECT_EQ(std::count(two->m_vExposures[0]->m_vWeightMap.begin(), two->m_vExposures[0]->m_vWeightMap.end(),
                         uint16_t(32768)),
              std::ptrdiff_t(pixels));
    two->m_vExposures[0]->m_bActive = true;
    ASSERT_TRUE(two->AppendExposure(makeExposure(expose(scene, 2), scene.width, scene.height)));
    std::vector<uint16_t>().swap(two->m_vExposures[0]->m_vWeightMap);
    kf::merge::CMergeEngine engine;
    ASSERT_TRUE(engine.merge(two.get(), false));
    for (CExposure* e : two->m_vExposures) EXPECT_EQ(e->m_vWeightMap.size(), pixels);
}

// The level measures raise the luminance level to the power of row 5. The
// operator panel's block leaves that row at 0, which would give every pixel
// the same weight (level^0 = 1); the merge puts the exposure's own exposure
// value there, so "Entropie" weighs by brightness and merges differently
// from "Durchschnitt", and a re-exposed exposure weighs differently again.
TEST_F(MergeEngine, TheLevelMeasuresTakeEachExposuresOwnExposureValue) {
    const Scene scene = makeScene();
    ASSERT_GT(scene.width, 0);
    auto average = bracketSeries(scene, "MP_calcPixelHDRaverage");
    auto entropy = bracketSeries(scene, "MP_calcPixelFastHDRentropy");
    entropy->m_fParams[5][0] = 0.0f;  // whatever the block holds there
    kf::merge::CMergeEngine engine;
    ASSERT_TRUE(engine.merge(average.get(), true));
    ASSERT_TRUE(engine.merge(entropy.get(), true));
    const std::vector<uint16_t>& a = average->m_vPreviewImage;
    const std::vector<uint16_t>& e = entropy->m_vPreviewImage;
    ASSERT_EQ(a.size(), e.size());
    double diff = 0.0;
    for (size_t i = 0; i < a.size(); ++i) diff += std::abs(int(a[i]) - int(e[i]));
    EXPECT_GT(diff / double(a.size()), 200.0);
    // the entropy weights follow the brightness: a map of many values
    const std::vector<uint16_t>& map = entropy->m_vExposures[1]->m_vPreviewWeightMap;
    const auto [lo, hi] = std::minmax_element(map.begin(), map.end());
    EXPECT_GT(int(*hi) - int(*lo), 10000);

    // another exposure value of the same pixels: another weight map
    const std::vector<uint16_t> before = map;
    entropy->m_vExposures[1]->m_fExposureValue = 0.8f;
    ASSERT_TRUE(engine.merge(entropy.get(), true));
    EXPECT_NE(entropy->m_vExposures[1]->m_vPreviewWeightMap, before);
    // a value outside 0..1 from a project is held to the nearer end, one
    // that is not a number counts as "as taken" (0.5)
    struct Case {
        float bad, same;
    } cases[] = {{-3.0f, 0.0f}, {7.0f, 1.0f}, {std::nanf(""), 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        entropy->m_vExposures[1]->m_fExposureValue = c.same;
        ASSERT_TRUE(engine.merge(entropy.get(), true));
        const std::vector<uint16_t> expected = entropy->m_vPreviewImage;
        entropy->m_vExposures[1]->m_fExposureValue = c.bad;
        ASSERT_TRUE(engine.merge(entropy.get(), true));
        EXPECT_EQ(entropy->m_vPreviewImage, expected);
    }
}

TEST_F(MergeEngine, NothingActiveLeavesTheResultToTheSeries) {
    const Scene scene = makeScene();
    auto series = bracketSeries(scene, "MP_calcPixelHDRaverage");
    for (CExposure* e : series->m_vExposures) e->m_bActive = false;
    kf::merge::CMergeEngine engine;
    EXPECT_FALSE(engine.merge(series.get(), true));
    // an unknown weight operator falls back to the constant weight
    series->m_vExposures[0]->m_bActive = true;
    series->m_sMergeKernel = QStringLiteral("MP_calcPixelNoSuchWeight");
    EXPECT_TRUE(engine.merge(series.get(), true));
    EXPECT_EQ(series->m_vExposures[0]->m_vPreviewWeightMap.front(), 32768);
}

TEST_F(MergeEngine, DynamicsCurveRunsFromBlackToWhite) {
    for (float a : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(kf::merge::DynamicsCurve(a, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(kf::merge::DynamicsCurve(a, 1.0f), 1.0f, 1e-5f);
        float last = -1.0f;
        for (int i = 0; i <= 100; ++i) {
            const float y = kf::merge::DynamicsCurve(a, float(i) / 100.0f);
            EXPECT_GE(y, last);
            last = y;
        }
    }
    // 0.5 is close to the identity; towards 1 the curve lifts the shadows
    // and mid-tones, towards 0 it steepens them into more contrast.
    for (int i = 0; i <= 20; ++i) EXPECT_NEAR(kf::merge::DynamicsCurve(0.5f, i / 20.0f), i / 20.0f, 0.03f);
    EXPECT_GT(kf::merge::DynamicsCurve(1.0f, 0.25f), 0.5f);
    auto slope = [](float a) {
        return kf::merge::DynamicsCurve(a, 0.6f) - kf::merge::DynamicsCurve(a, 0.5f);
    };
    EXPECT_GT(slope(0.0f), 1.5f * slope(0.5f));
}

TEST_F(MergeEngine, DynamicsChangeTheResultOnlyAwayFromTheMiddle) {
    const Scene scene = makeScene();
    auto series = bracketSeries(scene, "MP_calcPixelHDRaverage");
    kf::merge::CMergeEngine engine;
    ASSERT_TRUE(engine.merge(series.get(), true));
    const std::vector<uint16_t> plain = series->m_vPreviewImage;
    series->m_fDynamics = 0.9f;
    ASSERT_TRUE(engine.merge(series.get(), true));
    EXPECT_NE(series->m_vPreviewImage, plain);
    series->m_fDynamics = 0.5f;
    ASSERT_TRUE(engine.merge(series.get(), true));
    EXPECT_EQ(series->m_vPreviewImage, plain);
}

// The series computes its result through the installed merge, not by
// copying its master.
TEST_F(MergeEngine, CalculateHdrFillsTheResultFromTheMerge) {
    const Scene scene = makeScene();
    auto series = bracketSeries(scene, "MP_calcPixelFastHDRentropy");
    kf::merge::CMergeEngine engine;
    ASSERT_TRUE(engine.merge(series.get(), true));
    const std::vector<uint16_t> expected = series->m_vPreviewImage;

    auto fresh = bracketSeries(scene, "MP_calcPixelFastHDRentropy");
    kf::merge::InstallMergeEngine();
    ASSERT_TRUE(fresh->CalculateHDR(true));
    EXPECT_EQ(fresh->m_vPreviewImage, expected);
    ASSERT_NE(fresh->m_pMaster, nullptr);
    EXPECT_NE(fresh->m_vPreviewImage, fresh->m_pMaster->m_vPreviewImage);
}

// With the abort flag set no weight map is computed and the merge leaves the
// result to the series.
TEST_F(MergeEngine, AbortStopsTheMerge) {
    const Scene scene = makeScene();
    auto series = bracketSeries(scene, "MP_calcPixelHDRaverage");
    MP_UI_SetAbort(1);
    kf::merge::CMergeEngine engine;
    EXPECT_FALSE(engine.merge(series.get(), true));
    MP_UI_SetAbort(0);
    EXPECT_TRUE(engine.merge(series.get(), true));
}
