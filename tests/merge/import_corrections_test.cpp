// Import corrections on real photographs: exposures of a rocket moved by
// known shifts and of other brightness are aligned to the master, matched to
// its brightness and the series cropped to what all of them show; the
// series' automatic de-ghosting finds a pasted patch and logs its steps.
#include <gtest/gtest.h>

#ifdef KF_TESTS_WITH_OPENCV

#include <QStringList>
#include <memory>
#include <mutex>
#include <string>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "merge/align_photos.h"
#include "merge/alignment_jobs.h"
#include "merge/import_corrections.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

using kftest::Rgb16Image;

namespace {

// Runs the import steps of a CExposureSeries end to end, with a recording message sink and an
// adjustable settings provider standing in for the application. The fixture registers both with
// the model layer and installs the corrections before a test starts; the tests then build
// exposures from photographs, append them to a series and call its import or de-ghosting method.
// Results are read from the changed series, from the recorded messages and, for de-ghosting, from
// captured standard output. The registered pointers refer to fixture members, so tear-down must
// clear them before the fixture is destroyed.
struct Messages : kfmodel::IProgressSink {
    std::mutex m;
    QStringList infos, errors;
    void info(int, const QString& text, float) override {
        // Appending to a QStringList is not atomic, so the lock keeps the list intact if messages
        // arrive from several threads. The tests read the lists without it, after the series call
        // has returned.
        std::lock_guard<std::mutex> lock(m);
        infos << text;
    }
    void error(int, const QString& text) override {
        std::lock_guard<std::mutex> lock(m);
        errors << text;
    }
};

struct Settings : kfmodel::IImportSettingsProvider {
    kfmodel::SImportSettings s;
    // Hands out a copy of s at the time of the call, so a test can change s between two import
    // calls and the later query sees the new values.
    kfmodel::SImportSettings settings() const override { return s; }
};

// Builds an exposure as if it had been loaded from disk. The pixels go in before the preview and
// the mean luminance are refreshed, since both describe the image. The folder is only a prefix:
// messages and GetFileName() show the bare file name.
CExposure* exposureOf(const Rgb16Image& img, const QString& file) {
    auto* e = new CExposure();
    EXPECT_TRUE(e->Allocate(img.width, img.height));
    e->m_vImage = img.px;
    e->UpdatePreview();
    e->UpdateAverageLuminance();
    e->SetFile("/photos/" + file);
    return e;
}

// Raises each normalised sample to the power 0.75, which lifts the mid-tones and leaves 0 and
// 65535 where they are: 16384 becomes 23170. The result stays within 0 to 65535, so the cast
// cannot wrap.
Rgb16Image brightened(const Rgb16Image& img) {
    Rgb16Image out = img;
    for (auto& v : out.px) v = uint16_t(std::lround(std::pow(v / 65535.0, 0.75) * 65535.0));
    return out;
}

class ImportCorrections : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        kfmodel::SetProgressSink(&messages);
        kfmodel::SetImportSettingsProvider(&settings);
        kf::merge::InstallImportCorrections();
        MP_UI_SetMultiThreadedTasks(1);
    }
    void TearDown() override {
        // Clearing the three registrations here matters because they outlive the test, while
        // messages and settings do not.
        kfmodel::SetImportCorrections(nullptr);
        kfmodel::SetImportSettingsProvider(nullptr);
        kfmodel::SetProgressSink(nullptr);
        CoreTest::TearDown();
    }
    Messages messages;
    Settings settings;
};

}  // namespace

// The flags accumulate through the test. Shift and zoom alone give separate steps; adding rotation
// folds them into one combined step, and the genetic option swaps that for another combined step.
// Detail comes before micro detail in the list.
TEST_F(ImportCorrections, AlignmentOpsFollowTheCheckBoxes) {
    kfmodel::SImportSettings s;
    EXPECT_TRUE(kf::merge::AlignmentOps(s).isEmpty());
    s.alignment = true;
    s.alignShift = s.alignZoom = s.alignMicroDetail = true;
    EXPECT_EQ(kf::merge::AlignmentOps(s), (QVector<int>{eALIGN_SCROLL, eALIGN_ZOOM, eALIGN_MICRODETAIL}));
    s.alignRotation = true;
    EXPECT_EQ(kf::merge::AlignmentOps(s), (QVector<int>{eALIGN_SCROLL_ROTATE_ZOOM, eALIGN_MICRODETAIL}));
    s.alignGenetic = true;
    s.alignDetail = true;
    EXPECT_EQ(kf::merge::AlignmentOps(s),
              (QVector<int>{eALIGN_ROTATE_SCROLL_ZOOM, eALIGN_DETAIL, eALIGN_MICRODETAIL}));
}

TEST_F(ImportCorrections, ShiftedExposuresAlignAndTheSeriesIsCroppedToWhatAllShow) {
    const int w = 1200, h = 800;
    const Rgb16Image a = kfalign::photo("rocket.jpg", w, h);
    if (a.width == 0) FAIL() << "no photograph (the set-up installs python3-skimage)";
    auto s = std::make_unique<CExposureSeries>(false);
    CExposure* master = exposureOf(a, "rocket_0.jpg");
    // The flag is set before appending; the check of m_pMaster below confirms that the series
    // picked this exposure.
    master->m_bMaster = true;
    ASSERT_TRUE(s->AppendExposure(master));
    CExposure* dark = exposureOf(kfalign::moved(kfalign::darkened(a), 6, -4), "rocket_1.jpg");
    // This shift is opposite in sign to the dark exposure's on both axes, so the uncovered borders
    // lie on opposite sides and add up: 1200 - (6 + 5) = 1189 columns and 800 - (4 + 3) = 793 rows
    // remain. With equal signs only the larger shift would count.
    CExposure* bright = exposureOf(kfalign::moved(brightened(a), -5, 3), "rocket_2.jpg");
    ASSERT_TRUE(s->AppendExposure(dark));
    ASSERT_TRUE(s->AppendExposure(bright));
    ASSERT_EQ(s->m_pMaster, master);

    settings.s.alignment = true;
    settings.s.alignShift = true;
    settings.s.autoCrop = true;
    s->ApplyImportOptions(dark);
    s->ApplyImportOptions(bright);
    EXPECT_TRUE(messages.infos.contains("rocket_1.jpg wurde erfolgreich ausgerichtet")) << messages.infos.join("; ").toStdString();
    EXPECT_TRUE(messages.infos.contains("rocket_2.jpg wurde erfolgreich ausgerichtet"));
    // 6 + 5 columns and 4 + 3 rows are not shown by every exposure.
    EXPECT_EQ(s->m_iWidth, w - 11);
    EXPECT_EQ(s->m_iHeight, h - 7);
    // Cropping has to reach the master too, and the previews along with the full images, or pixel
    // positions would no longer agree between exposures.
    for (const CExposure* e : s->m_vExposures) {
        EXPECT_EQ(e->m_iWidth, s->m_iWidth);
        EXPECT_EQ(e->m_iHeight, s->m_iHeight);
        EXPECT_EQ(e->m_iPreviewWidth, s->m_iPreviewWidth);
    }
    // The aligned exposures now match the master's picture.
    Rgb16Image ref(s->m_iWidth, s->m_iHeight), moved(s->m_iWidth, s->m_iHeight);
    ref.px = master->m_vImage;
    moved.px = dark->m_vImage;
    // The dark exposure has not been matched in brightness at this point, so the two pictures are
    // compared through their level maps instead of sample by sample.
    const auto mapRef = kfalign::levelMap(ref), mapMoved = kfalign::levelMap(moved);
    EXPECT_GT(kfalign::congruenceIn(mapRef, mapMoved, s->m_iWidth, 0, 0, s->m_iWidth, s->m_iHeight), 0.9);

    // Brightness matching brings an exposure to the master's mean luminance;
    // an already aligned one needs no further alignment.
    settings.s.optimize = true;
    // The first round left the success message for rocket_2.jpg in the list; without clearing it,
    // both message checks below would fail.
    messages.infos.clear();
    s->ApplyImportOptions(bright);
    EXPECT_NEAR(bright->m_fAverageLuminance, master->m_fAverageLuminance, 0.01f);
    // Exactly one message names the file, and the next check shows that it is not the alignment
    // message, although alignment is still switched on.
    EXPECT_EQ(messages.infos.filter("rocket_2.jpg").size(), 1);
    EXPECT_FALSE(messages.infos.contains("rocket_2.jpg wurde erfolgreich ausgerichtet"));
}

TEST_F(ImportCorrections, AutomaticDeGhostingOfThreeExposures) {
    const Rgb16Image coffee = kftest::skimagePhoto("coffee.png");
    const Rgb16Image cat = kftest::skimagePhoto("chelsea.png");
    if (coffee.width == 0 || cat.width == 0) FAIL() << "python3-skimage's photographs are not installed (the set-up installs python3-skimage)";
    // Pastes the same 64x64 piece of the cat into a fresh copy of the coffee picture. The two
    // positions used below do not overlap: columns 300 to 363 and rows 160 to 223, against columns
    // 100 to 163 and rows 250 to 313.
    auto withPatch = [&](int px, int py) {
        Rgb16Image g = coffee;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 3; ++c) g.at(px + x, py + y, c) = cat.at(100 + x, 60 + y, c);
        return g;
    };
    auto s = std::make_unique<CExposureSeries>(false);
    CExposure* master = exposureOf(coffee, "coffee_0.png");
    master->m_bMaster = true;
    ASSERT_TRUE(s->AppendExposure(master));
    ASSERT_TRUE(s->AppendExposure(exposureOf(withPatch(300, 160), "coffee_1.png")));
    ASSERT_TRUE(s->AppendExposure(exposureOf(withPatch(100, 250), "coffee_2.png")));
    MP_UI_SetDeGhostBitmapMode(1);
    // The timings and error lines go to standard output, so capturing has to start before the call
    // and end right after it.
    testing::internal::CaptureStdout();
    s->AutomaticDeGhosting(0.5f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Automatic De-Ghosting"), std::string::npos) << out;
    EXPECT_NE(out.find("ms Reference MTB"), std::string::npos);
    EXPECT_NE(out.find("ms CalcDeGhostWeights()"), std::string::npos);
    EXPECT_NE(out.find("ms CalcDeGhostBlur()-Fullsize"), std::string::npos);
    EXPECT_NE(out.find("ms CalcDeGhostBlur()-Preview"), std::string::npos);
    size_t lines = 0;
    for (size_t at = out.find("DeGhost MinError: "); at != std::string::npos; at = out.find("DeGhost MinError: ", at + 1))
        ++lines;
    // One line for each exposure compared with the master: three exposures less the master make
    // two.
    EXPECT_EQ(lines, 2u);
    EXPECT_TRUE(messages.infos.contains("Ermittle Geisterbilder"));
    EXPECT_TRUE(messages.infos.contains(QString::fromUtf8("Glätte Geisterbildbereiche")));
    // The master keeps its weight; each other exposure loses it over its
    // own patch only.
    for (int16_t v : master->m_vWeightCorrection) ASSERT_EQ(v, 0);
    for (CExposure* e : s->m_vExposures) {
        if (e == master) continue;
        const int px = e->GetFileName() == "coffee_1.png" ? 300 : 100, py = e->GetFileName() == "coffee_1.png" ? 160 : 250;
        const int w = e->m_iWidth;
        // Samples the centre of the exposure's own patch, (332, 192) for coffee_1.png and (132,
        // 282) for coffee_2.png. The map holds one value per pixel, hence the index without a
        // factor of three.
        EXPECT_LT(e->m_vWeightCorrection[size_t(py + 32) * size_t(w) + size_t(px + 32)], -1000) << e->GetFileName().toStdString();
        EXPECT_EQ(e->m_vWeightCorrection[0], 0);
    }
}

#endif  // KF_TESTS_WITH_OPENCV
