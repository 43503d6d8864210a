// The RAW development chain on real and synthetic pictures: a neutral block
// leaves the picture untouched, each wired slot moves the picture the way
// its slider says, the steps run in their fixed order, minimum image sides
// hold, and the geometry step turns and fills the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "merge/raw_adjust_chain.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/raw_data.h"

namespace {

using kftest::Rgb16Image;

// A block whose every float slot is at its neutral value; automatic fit on
// (the control's default), panorama off.
SRawModuleValues neutralBlock() {
    SRawModuleValues v{};
    for (int s = 0; s < 77; ++s) {
        const float n = kf::merge::RawSlotNeutral(s);
        if (s == 67) {
            v.iDistortionAutofit = 1;
        } else if (s == 76) {
            v.iPanoramaMode = 0;
        } else {
            std::memcpy(reinterpret_cast<char*>(&v) + s * 4, &n, 4);
        }
    }
    return v;
}

void setSlot(SRawModuleValues& v, int slot, float value) { std::memcpy(reinterpret_cast<char*>(&v) + slot * 4, &value, 4); }

std::vector<std::string> runChain(const SRawModuleValues& v, Rgb16Image& img) {
    std::vector<std::string> out;
    for (const char* s : kf::merge::RunRawChain(&v, img.width, img.height, img.data(), -1, 0.0f, 1.0f))
        out.emplace_back(s);
    return out;
}

double lum(const Rgb16Image& img, int x, int y) {
    return 0.3 * img.at(x, y, 0) + 0.5 * img.at(x, y, 1) + 0.2 * img.at(x, y, 2);
}
double meanLum(const Rgb16Image& img, int x0, int y0, int x1, int y1) {
    double s = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s += lum(img, x, y);
    return s / double((x1 - x0) * (y1 - y0));
}
double channelMean(const Rgb16Image& img, int c) {
    double s = 0.0;
    for (size_t i = size_t(c); i < img.px.size(); i += 3) s += img.px[i];
    return s / double(img.px.size() / 3);
}
// Mean distance of the channels from their pixel's mean: colourfulness.
double chroma(const Rgb16Image& img) {
    double s = 0.0;
    for (size_t i = 0; i < img.px.size(); i += 3) {
        const double m = (img.px[i] + img.px[i + 1] + img.px[i + 2]) / 3.0;
        s += std::fabs(img.px[i] - m) + std::fabs(img.px[i + 1] - m) + std::fabs(img.px[i + 2] - m);
    }
    return s / double(img.px.size() / 3);
}
// Mean absolute difference of horizontal neighbours' luminance: fine detail.
double detail(const Rgb16Image& img) {
    double s = 0.0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 1; x < img.width; ++x) s += std::fabs(lum(img, x, y) - lum(img, x - 1, y));
    return s / double(img.height * (img.width - 1));
}

class RawAdjustChain : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        coffee = kftest::skimagePhoto("coffee.png");
        if (coffee.px.empty()) coffee = kftest::scaledImage(kftest::photoCrop(), 600, 400);
        ASSERT_FALSE(coffee.px.empty());
    }
    Rgb16Image coffee;
};

TEST_F(RawAdjustChain, NeutralBlockLeavesARealPhotoBitIdentical) {
    Rgb16Image img = coffee;
    const SRawModuleValues v = neutralBlock();
    EXPECT_TRUE(runChain(v, img).empty());
    EXPECT_EQ(img.px, coffee.px);

    // The same through the series' frame, source and destination apart, and
    // with the chain installed as the program does it.
    kf::merge::InstallRawAdjustChain();
    std::vector<uint16_t> dst(coffee.px.size(), 7);
    CExposureSeries::CalcRAWAdjustOnBuffer(&v, coffee.width, coffee.height, coffee.data(), dst.data(), -1, 0.0f,
                                           1.0f, 1.0f);
    kfmodel::SetRawAdjustChain(nullptr);
    EXPECT_EQ(dst, coffee.px);
}

// One slot moved away from neutral: the step runs and the picture changes in
// the direction the slider names.
struct SlotCase {
    const char* name;
    int slot;
    float value;
    const char* step;
    bool large;  // needs an image of at least 500 pixels on its smaller side
    bool (*direction)(const Rgb16Image& before, const Rgb16Image& after);
};

bool brighter(const Rgb16Image& a, const Rgb16Image& b) {
    return meanLum(b, 0, 0, b.width, b.height) > meanLum(a, 0, 0, a.width, a.height) + 500.0;
}
bool moreContrast(const Rgb16Image& a, const Rgb16Image& b) {
    return kftest::luminanceSpread(b, 0, 0, b.width, b.height) >
           kftest::luminanceSpread(a, 0, 0, a.width, a.height) * 1.05;
}
bool warmer(const Rgb16Image& a, const Rgb16Image& b) {
    return channelMean(b, 0) / channelMean(b, 2) > channelMean(a, 0) / channelMean(a, 2) * 1.02;
}
bool darker(const Rgb16Image& a, const Rgb16Image& b) { return brighter(b, a); }
// A cast towards red: red gains on green and blue.
bool redder(const Rgb16Image& a, const Rgb16Image& b) {
    const auto cast = [](const Rgb16Image& m) { return channelMean(m, 0) - 0.5 * (channelMean(m, 1) + channelMean(m, 2)); };
    return cast(b) > cast(a) * 1.05;
}
// Mean luminance of the pixels darker than a quarter of full scale before.
bool brighterShadows(const Rgb16Image& a, const Rgb16Image& b) {
    double sa = 0.0, sb = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (lum(a, x, y) < 16384.0) {
                sa += lum(a, x, y);
                sb += lum(b, x, y);
            }
    return sb > sa * 1.05;
}
bool morecolour(const Rgb16Image& a, const Rgb16Image& b) { return chroma(b) > chroma(a) * 1.03; }
// Red loses against green and blue while the mean brightness stays.
bool lessRedSameBrightness(const Rgb16Image& a, const Rgb16Image& b) {
    const double ra = channelMean(a, 0) / channelMean(a, 1), rb = channelMean(b, 0) / channelMean(b, 1);
    const double la = meanLum(a, 0, 0, a.width, a.height), lb = meanLum(b, 0, 0, b.width, b.height);
    return rb < ra * 0.9 && std::fabs(lb - la) < 0.1 * la;
}
// A cast towards red in the pixels brighter than half of full scale.
bool redderLights(const Rgb16Image& a, const Rgb16Image& b) {
    double ca = 0.0, cb = 0.0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (lum(a, x, y) > 32768.0) {
                ca += a.at(x, y, 0) - 0.5 * (a.at(x, y, 1) + a.at(x, y, 2));
                cb += b.at(x, y, 0) - 0.5 * (b.at(x, y, 1) + b.at(x, y, 2));
            }
    return cb > ca + 100.0 * a.width * a.height / 50.0;
}
bool moreDetail(const Rgb16Image& a, const Rgb16Image& b) { return detail(b) > detail(a) * 1.02; }
bool lessDetail(const Rgb16Image& a, const Rgb16Image& b) { return detail(b) < detail(a) * 0.98; }
bool changed(const Rgb16Image& a, const Rgb16Image& b) { return kftest::maxDiff(a, b) > 0; }
bool darkerCorners(const Rgb16Image& a, const Rgb16Image& b) {
    // Kept fraction of the light in the top-left corner and in the centre.
    const int w = a.width, h = a.height, cw = w / 8, ch = h / 8;
    const double corner = meanLum(b, 0, 0, cw, ch) / meanLum(a, 0, 0, cw, ch);
    const int x0 = w / 2 - cw / 2, y0 = h / 2 - ch / 2;
    const double centre = meanLum(b, x0, y0, x0 + cw, y0 + ch) / meanLum(a, x0, y0, x0 + cw, y0 + ch);
    return corner < 0.8 && corner < centre - 0.15;
}

const SlotCase kSlotCases[] = {
    {"temperature warmer", eWHITEBALANCE_TEMPERATURE, 0.6f, "white balance", false, warmer},
    {"noise", eDENOISE_NOISE, 0.6f, "noise", false, lessDetail},
    {"colour clouds", eDENOISE_COLORCLOUDS, 0.8f, "colour clouds", false, changed},
    {"banding", eDENOISE_BANDING, 0.8f, "banding", true, changed},
    {"hot pixels", eDENOISE_HOTPIXEL, 1.0f, "hot pixels", false, lessDetail},
    {"sharpen", eDENOISE_SHARPEN, 0.8f, "sharpen", false, moreDetail},
    {"brightness", eEXPOSE_GAMMA, 0.75f, "brightness and contrast", false, brighter},
    {"contrast", eEXPOSE_CONTRAST, 0.75f, "brightness and contrast", false, moreContrast},
    {"colour balance red", eCOLORBALANCE_CR, 0.8f, "colour balance", false, redder},
    {"dynamic brightness", eEXPOSE_DYN_BRIGHTNESS, 0.8f, "dynamic brightness", false, brighter},
    {"shadows", eEXPOSE_SHADOWS, 0.9f, "shadows and lights", false, brighterShadows},
    {"black point", eEXPOSE_BLACKPOINT, 0.4f, "black and white point", false, darker},
    {"white point", eEXPOSE_WHITEPOINT, 0.5f, "black and white point", false, brighter},
    {"colour lights", eCOLOR_LIGHTS, 0.9f, "colour", false, changed},
    {"palette red", ePALETTE_RED, 0.9f, "palette", false, changed},
    {"clarity", eDETAIL_CLARITY, 0.6f, "clarity", true, moreContrast},
    {"micro detail", eDETAIL_MICRODETAIL, 0.6f, "micro detail", false, moreDetail},
    {"vibrance", eCOLOR_DYNAMIC, 0.9f, "colour", false, morecolour},
    {"intensity", eCOLOR_INTENSITY, 0.8f, "colour", false, morecolour},
    {"vignette", eDISTORTION_VIGNETTE, 0.3f, "vignette", false, darkerCorners},
    {"smoothing", eDENOISE_SMOOTH, 0.6f, "smoothing", false, lessDetail},
    {"red level", eWHITEBALANCE_RED, 0.7f, "white balance", false, lessRedSameBrightness},
    {"lights red", eCOLORBALANCE_WHITE_CR, 0.9f, "colour balance", false, redderLights},
    {"lights tone", eCOLORBALANCE_WHITE, 0.9f, "colour balance", false, brighter},
    {"shadows tone", eCOLORBALANCE_BLACK, 0.9f, "colour balance", false, brighterShadows},
    {"brilliance", eEXPOSE_BRILLIANCE, 0.8f, "brilliance", false, moreContrast},
    {"chromatic shift red", eCOLOR_CA_RED, 0.9f, "chromatic shift", false, changed},
    {"aberration", eCOLOR_ABERRATION, 0.9f, "aberration", false, changed},
    {"lens distortion", eDISTORTION_LENS, 0.7f, "geometry", false, changed},
};

TEST_F(RawAdjustChain, EachWiredSlotMovesThePictureAsItsSliderSays) {
    const Rgb16Image large = kftest::scaledImage(coffee, 750, 500);
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(c.name);
        const Rgb16Image before = c.large ? large : coffee;
        Rgb16Image after = before;
        SRawModuleValues v = neutralBlock();
        setSlot(v, c.slot, c.value);
        const std::vector<std::string> ran = runChain(v, after);
        ASSERT_EQ(ran, std::vector<std::string>{c.step});
        EXPECT_TRUE(c.direction(before, after));
    }
}

TEST_F(RawAdjustChain, StepsBelowTheirMinimumImageSideDoNotRun) {
    // Clarity and banding apply from 500 pixels on the smaller side; the
    // photo has 400.
    ASSERT_LT(std::min(coffee.width, coffee.height), 500);
    for (int slot : {int(eDETAIL_CLARITY), int(eDENOISE_BANDING)}) {
        Rgb16Image img = coffee;
        SRawModuleValues v = neutralBlock();
        setSlot(v, slot, 0.8f);
        EXPECT_TRUE(runChain(v, img).empty()) << slot;
        EXPECT_EQ(img.px, coffee.px) << slot;
    }
}

TEST_F(RawAdjustChain, StepsRunInTheirFixedOrderWhateverTheSlotOrder) {
    Rgb16Image img = coffee;
    SRawModuleValues v = neutralBlock();
    setSlot(v, eDISTORTION_VIGNETTE, 0.2f);
    setSlot(v, eCOLOR_INTENSITY, 0.7f);
    setSlot(v, eWHITEBALANCE_TEMPERATURE, 0.5f);
    setSlot(v, eDENOISE_NOISE, 0.3f);
    setSlot(v, eDENOISE_HOTPIXEL, 0.5f);
    setSlot(v, eEXPOSE_CONTRAST, 0.6f);
    setSlot(v, eDENOISE_SHARPEN, 0.3f);
    const std::vector<std::string> expected = {"hot pixels", "noise", "white balance", "brightness and contrast",
                                               "sharpen", "colour", "vignette"};
    EXPECT_EQ(runChain(v, img), expected);

    // The order matters: brightening after a vignette is not a vignette
    // after brightening (the operators do not commute), so the fixed order is
    // what makes preview and full development agree.
    const std::vector<kf::merge::RawChainStep>& steps = kf::merge::RawChainSteps();
    std::vector<std::string> labels;
    for (const auto& s : steps) labels.emplace_back(s.label);
    size_t last = 0;
    for (const std::string& e : expected) {
        const auto it = std::find(labels.begin(), labels.end(), e);
        ASSERT_NE(it, labels.end()) << e;
        EXPECT_GE(size_t(it - labels.begin()), last) << e;
        last = size_t(it - labels.begin());
    }
}

TEST_F(RawAdjustChain, WhiteBalanceLevelsCountOnlyWhenTheyDifferFromEachOther) {
    // Equal red, green and blue levels are neutral whatever their value; a
    // level that differs starts the white balance step.
    Rgb16Image img = coffee;
    SRawModuleValues v = neutralBlock();
    for (int s : {1, 2, 3}) setSlot(v, s, 0.6f);
    EXPECT_TRUE(runChain(v, img).empty());
    EXPECT_EQ(img.px, coffee.px);
    setSlot(v, eWHITEBALANCE_BLUE, 0.4f);
    EXPECT_EQ(runChain(v, img), std::vector<std::string>{"white balance"});
    EXPECT_LT(channelMean(img, 2) / channelMean(img, 1), channelMean(coffee, 2) / channelMean(coffee, 1) * 0.9);
}

// Dark sky over a light ground with a straight horizon; every pixel
// non-black, so an empty corner shows as 0.
Rgb16Image horizonImage(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) img.at(x, y, c) = y < h / 2 ? 12000 : 52000;
    return img;
}
// Row where column x crosses from sky to ground (interpolated).
double horizonRow(const Rgb16Image& img, int x) {
    for (int y = 1; y < img.height; ++y) {
        const double a = img.at(x, y - 1, 1), b = img.at(x, y, 1);
        if (a < 32000.0 && b >= 32000.0) return y - 1 + (32000.0 - a) / (b - a);
    }
    return -1.0;
}

TEST_F(RawAdjustChain, RotationTurnsTheHorizonAndAutomaticFitLeavesNoEmptyCorner) {
    const int w = 600, h = 400;
    const Rgb16Image before = horizonImage(w, h);
    // Rotation: 20 degrees per unit away from the middle, so +0.25 is 5 degrees.
    SRawModuleValues v = neutralBlock();
    setSlot(v, eDISTORTION_ROTATE, 0.75f);
    Rgb16Image fitted = before;
    ASSERT_EQ(runChain(v, fitted), std::vector<std::string>{"geometry"});
    const int x0 = w / 4, x1 = 3 * w / 4;
    const double y0 = horizonRow(fitted, x0), y1 = horizonRow(fitted, x1);
    ASSERT_GT(y0, 0.0);
    ASSERT_GT(y1, 0.0);
    const double degrees = std::atan2(std::fabs(y1 - y0), double(x1 - x0)) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(degrees, 5.0, 0.3);
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_GT(fitted.at(x, y, 1), 0) << x << "," << y;

    // Without the automatic fit the turned frame leaves black corners.
    v.iDistortionAutofit = 0;
    Rgb16Image plain = before;
    runChain(v, plain);
    int blackCorners = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        blackCorners += plain.at(x, y, 1) == 0;
    EXPECT_EQ(blackCorners, 4);
}

TEST_F(RawAdjustChain, EffectSlotsHaveNoStep) {
    // The effects group is never offered: its slots start nothing.
    Rgb16Image img = coffee;
    SRawModuleValues v = neutralBlock();
    for (int s = 68; s <= 75; ++s) setSlot(v, s, 0.9f);
    EXPECT_TRUE(runChain(v, img).empty());
    EXPECT_EQ(img.px, coffee.px);
}

TEST_F(RawAdjustChain, DevelopmentChangesTheRealExposuresAndLeavesTheSyntheticOne) {
    // Three exposures: two loaded ones and one the program made itself. The
    // development writes the full buffers of the loaded ones in place and
    // rebuilds their previews; the synthetic one keeps both its buffers.
    const Rgb16Image half = kftest::scaledImage(coffee, 300, 200);
    const int w = half.width, h = half.height, pw = w / 2, ph = h / 2;
    const auto makeExposure = [&](bool synthetic) {
        auto* e = new CExposure();
        e->m_iWidth = w;
        e->m_iHeight = h;
        e->m_iPreviewWidth = pw;
        e->m_iPreviewHeight = ph;
        e->m_vImage = half.px;
        e->m_vPreviewImage.assign(size_t(pw) * size_t(ph) * 3, 0);
        e->m_bSynthetic = synthetic;
        return e;
    };
    CExposureSeries series;
    ASSERT_TRUE(series.AppendExposure(makeExposure(false)));
    ASSERT_TRUE(series.AppendExposure(makeExposure(true)));
    ASSERT_TRUE(series.AppendExposure(makeExposure(false)));

    SRawModuleValues v = neutralBlock();
    setSlot(v, eEXPOSE_GAMMA, 0.75f);
    Rgb16Image expected = half;
    runChain(v, expected);
    ASSERT_NE(expected.px, half.px);

    kf::merge::InstallRawAdjustChain();
    series.ApplyRAWDevelopment(&v);
    kfmodel::SetRawAdjustChain(nullptr);

    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        CExposure* e = series.m_vExposures[size_t(i)];
        EXPECT_EQ(e->m_vImage, expected.px);
        EXPECT_TRUE(std::any_of(e->m_vPreviewImage.begin(), e->m_vPreviewImage.end(), [](uint16_t x) { return x; }));
    }
    CExposure* synthetic = series.m_vExposures[1];
    EXPECT_EQ(synthetic->m_vImage, half.px);
    EXPECT_TRUE(std::all_of(synthetic->m_vPreviewImage.begin(), synthetic->m_vPreviewImage.end(),
                            [](uint16_t x) { return x == 0; }));
}

}  // namespace

// Every wired step at once, moderately: the block of the chain's benchmark.
SRawModuleValues everyStepBlock() {
    SRawModuleValues v = neutralBlock();
    const std::pair<int, float> settings[] = {
        {eWHITEBALANCE_TEMPERATURE, 0.45f}, {eDENOISE_NOISE, 0.3f},      {eDENOISE_COLORCLOUDS, 0.3f},
        {eDENOISE_BANDING, 0.3f},           {eDENOISE_HOTPIXEL, 0.3f},   {eDENOISE_SHARPEN, 0.3f},
        {eCOLORBALANCE_CR, 0.55f},          {eEXPOSE_GAMMA, 0.55f},      {eEXPOSE_DYN_BRIGHTNESS, 0.55f},
        {eEXPOSE_CONTRAST, 0.55f},          {eEXPOSE_SHADOWS, 0.6f},     {eEXPOSE_BLACKPOINT, 0.05f},
        {eDETAIL_CLARITY, 0.35f},           {eDETAIL_MICRODETAIL, 0.35f}, {eCOLOR_DYNAMIC, 0.6f},
        {eCOLOR_INTENSITY, 0.55f},          {eCOLOR_LIGHTS, 0.55f},      {ePALETTE_BLUE, 0.6f},
        {eDISTORTION_VIGNETTE, 0.4f},       {eDENOISE_SMOOTH, 0.3f},     {eWHITEBALANCE_RED, 0.9f},
        {eCOLORBALANCE_WHITE_CR, 0.55f},    {eCOLORBALANCE_BLACK, 0.55f}, {eEXPOSE_BRILLIANCE, 0.3f},
        {eCOLOR_CA_RED, 0.55f},             {eCOLOR_ABERRATION, 0.3f},   {eDISTORTION_LENS, 0.55f},
        {eDISTORTION_ROTATE, 0.52f},
    };
    for (const auto& [slot, value] : settings) setSlot(v, slot, value);
    return v;
}

uint64_t fnv1a(const std::vector<uint16_t>& px) {
    uint64_t h = 1469598103934665603ull;
    for (const uint16_t v : px) {
        h = (h ^ (v & 0xffu)) * 1099511628211ull;
        h = (h ^ (v >> 8)) * 1099511628211ull;
    }
    return h;
}

// The chain's steps split their work over the cores and keep their working
// blocks between runs; neither may change a single pixel. The checksum is
// the chain's result on this image as one thread computed it before the
// steps were spread over the cores.
TEST_F(RawAdjustChain, EveryStepGivesTheSamePixelsOnOneThreadAndOnAllCores) {
    const Rgb16Image source = kftest::noisyGradient(750, 500, 0.02f, 11);
    const SRawModuleValues v = everyStepBlock();
    std::vector<std::vector<uint16_t>> results;
    for (const int threads : {1, 8, 3, 8}) {
        SCOPED_TRACE(threads);
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
        Rgb16Image img = source;
        EXPECT_EQ(runChain(v, img).size(), kf::merge::RawChainSteps().size());
        results.push_back(img.px);
    }
    for (size_t i = 1; i < results.size(); ++i) EXPECT_TRUE(results[i] == results[0]) << "run " << i;
    EXPECT_EQ(fnv1a(results[0]), 0x82a94e55d1721667ull) << std::hex << fnv1a(results[0]);
}
