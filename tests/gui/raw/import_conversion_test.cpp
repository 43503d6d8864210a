// Loading through the real model with the options of the RAW development
// dialog: colour space and white balance change the loaded pixels only while
// their groups are checked; the colour space is the one the pixels end up in.
#include <gtest/gtest.h>

#include <QFile>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/gui_support.h"
#include "files/color_profiles.h"
#include "gui/raw/raw_development_window.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {

const char* const kPhoto = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

struct SMeans {
    double red = 0, blue = 0, saturation = 0;
};

class ImportConversion : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(QLatin1String(kPhoto))) FAIL() << "astronaut.png not installed (the set-up installs python3-skimage)";
        QFile::remove(HDRRAWDevelopmentWindow::SettingsPath(QStringLiteral("rawdev")));
        dialog = std::make_unique<HDRRAWDevelopmentWindow>();
        kfmodel::SetImportSettingsProvider(&provider);
        kf::files::InstallColorConversion();
    }
    void TearDown() override {
        kfmodel::SetImportSettingsProvider(nullptr);
        kfmodel::SetColorConversion(nullptr);
    }

    // The loaded image of the photo with the dialog's options as they stand;
    // *space receives the colour space the exposure says it is in.
    std::vector<uint16_t> load(int* space = nullptr) {
        CExposureSeries s;
        VecSExp list(1);
        list[0].path = QLatin1String(kPhoto);
        EXPECT_EQ(s.LoadImages(list), 1);
        if (s.GetExposureCount() != 1) return {};
        if (space) *space = s.GetExposure(0)->m_iColorSpace;
        return s.GetExposure(0)->m_vImage;
    }

    static SMeans means(const std::vector<uint16_t>& rgb) {
        SMeans m;
        const size_t n = rgb.size() / 3;
        for (size_t i = 0; i < n; ++i) {
            const uint16_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
            m.red += r;
            m.blue += b;
            m.saturation += std::max({r, g, b}) - std::min({r, g, b});
        }
        m.red /= double(n);
        m.blue /= double(n);
        m.saturation /= double(n);
        return m;
    }

    kftest::FakeFrameHost host;
    GUI::CRawDevelopmentSettingsProvider provider;
    std::unique_ptr<HDRRAWDevelopmentWindow> dialog;
};

TEST_F(ImportConversion, UncheckedGroupsConvertNothing) {
    const std::vector<uint16_t> plain = load();
    kfmodel::SetImportSettingsProvider(nullptr);
    const std::vector<uint16_t> reference = load();
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain, reference);

    // Values chosen inside unchecked groups change nothing either.
    kfmodel::SetImportSettingsProvider(&provider);
    dialog->m_pColorspaceComboBox->setCurrentIndex(2);
    dialog->m_pWhiteBalanceListWidget->setCurrentRow(1);
    EXPECT_EQ(load(), plain);
    // The colour-space group with sRGB converts nothing.
    dialog->m_pColorspaceGroupBox->setChecked(true);
    dialog->m_pColorspaceComboBox->setCurrentIndex(0);
    EXPECT_EQ(load(), plain);
}

// The chosen space is where the values go: the same colours in the wider
// Adobe RGB or ProPhoto RGB are less saturated numbers, and the exposure
// says which space they are in (its saves carry that profile). The photo,
// a PNG without a profile, is sRGB.
TEST_F(ImportConversion, TheChosenSpaceIsTheOneThePixelsAreIn) {
    int space = 0;
    const SMeans plain = means(load(&space));
    EXPECT_EQ(space, -1);
    dialog->m_pColorspaceGroupBox->setChecked(true);
    dialog->m_pColorspaceComboBox->setCurrentIndex(1);
    const SMeans adobe = means(load(&space));
    EXPECT_EQ(space, 1);
    EXPECT_LT(adobe.saturation, plain.saturation * 0.95);
    dialog->m_pColorspaceComboBox->setCurrentIndex(2);
    const SMeans proPhoto = means(load(&space));
    EXPECT_EQ(space, 2);
    EXPECT_LT(proPhoto.saturation, adobe.saturation * 0.95);
}

TEST_F(ImportConversion, WarmLightLowersTheRedToBlueRatio) {
    dialog->m_pWhiteBalanceGroupBox->setChecked(true);
    dialog->whiteBalanceSelected(6500.0f);
    const SMeans daylight = means(load());
    dialog->m_pWhiteBalanceListWidget->setCurrentRow(4);  // 3000 K
    const SMeans warm = means(load());
    EXPECT_LT(warm.red / warm.blue, 0.8 * daylight.red / daylight.blue);
    // 6500 K is neutral.
    dialog->m_pWhiteBalanceGroupBox->setChecked(false);
    const SMeans plain = means(load());
    EXPECT_NEAR(daylight.red / daylight.blue, plain.red / plain.blue, 0.02);
}

// Mean absolute difference of horizontally neighbouring samples: noise.
double roughness(const std::vector<uint16_t>& rgb, int width) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 3; i < rgb.size(); ++i) {
        if ((i / 3) % size_t(width) == 0) continue;
        sum += std::abs(int(rgb[i]) - int(rgb[i - 3]));
        ++n;
    }
    return n ? sum / double(n) : 0.0;
}

TEST_F(ImportConversion, DenoiseSmoothsAndTheShadowStepLiftsDarkTones) {
    const std::vector<uint16_t> plain = load();
    ASSERT_EQ(plain.size(), size_t(512) * 512 * 3);
    dialog->m_pDenoiseGroupBox->setChecked(true);
    dialog->m_pDenoiseSlider->setValue(100);
    dialog->m_pDenoiseHotPixelCheckBox->setChecked(true);
    const std::vector<uint16_t> smooth = load();
    EXPECT_LT(roughness(smooth, 512), 0.9 * roughness(plain, 512));
    dialog->m_pDenoiseGroupBox->setChecked(false);

    dialog->m_pOptimizeGroupBox->setChecked(true);
    dialog->m_pOptimizeDarkGreyCheckBox->setChecked(true);
    const std::vector<uint16_t> lifted = load();
    // Every dark pixel gets lighter or stays; light ones stay as they were.
    size_t darker = 0, changedLight = 0, lighter = 0;
    for (size_t i = 0; i + 2 < plain.size(); i += 3) {
        const double lum = 0.3 * plain[i] + 0.59 * plain[i + 1] + 0.11 * plain[i + 2];
        const int sumBefore = plain[i] + plain[i + 1] + plain[i + 2];
        const int sumAfter = lifted[i] + lifted[i + 1] + lifted[i + 2];
        if (lum > 0.6 * 65535.0) changedLight += std::abs(sumAfter - sumBefore) > 3;
        else if (sumAfter + 3 < sumBefore) ++darker;
        else if (sumAfter > sumBefore + 3) ++lighter;
    }
    EXPECT_EQ(darker, 0u);
    EXPECT_EQ(changedLight, 0u);
    EXPECT_GT(lighter, plain.size() / 3 / 10);
}

}  // namespace
