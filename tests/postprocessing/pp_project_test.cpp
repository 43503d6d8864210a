// The dock's group of a project file, written by the project writer and read
// back through the project registry: what comes back, what starts over,
// what an empty group and bad values do.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "core/mp_settings.h"
#include "files/project/project_writer.h"
#include "gui/collapsible.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "model/project.h"
#include "pp_dock_support.h"

using namespace kfpptest;
using D = HDRPostProcessingDockWidget;

namespace {

// Runs the dock against a project file in a temporary folder. Write goes through the real project
// writer, WriteKeys builds a file with chosen keys only, and Read loads either one through the
// project registry. Host and presets are test doubles, so stencils and grey scales are checked
// there. The core settings are global and outlive the dock, so they are kept in m_core and put
// back afterwards.
class ProjectTest : public DockTest {
protected:
    void SetUp() override {
        DockTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.path() + QStringLiteral("/p.keenframeProject");
        // The order must match the indices in TearDown. Slot 1 is a fixed 0 and not a value read
        // from the core, so the radius display ends up off after each test.
        m_core = {MP_UI_GetPanoramaMode(), 0, MP_UI_GetFilmTypPrePost(), MP_UI_GetStencilActive(),
                  MP_UI_GetToneMappingMultiple()};
        kfpipeline::SetPresetsDock(&m_presets);
        // Nothing creates this file, so the dock is built without film types and its combo box
        // stays at index -1.
        HDRPostProcessingDockWidget::SetFilmTypeFile(m_folder.path() + QStringLiteral("/none.xml"));
        Build();
    }
    void TearDown() override {
        MP_UI_SetPanoramaMode(m_core[0]);
        MP_UI_SetRadiusDisplay(m_core[1]);
        MP_UI_SetFilmTypPrePost(m_core[2]);
        MP_UI_SetStencilActive(m_core[3]);
        MP_UI_SetToneMappingMultiple(m_core[4]);
        DockTest::TearDown();
    }
    // The assertion leaves only this helper when it fails; the calling test goes on.
    void Write() {
        kf::files::SProjectWriteRequest r;
        r.projectPath = m_path;
        r.userFolder = m_host.userFolder;
        ASSERT_TRUE(kf::files::WriteProjectFile(r));
    }
    void Read() {
        QSettings ini(m_path, QSettings::IniFormat);
        IProject::LoadAll(&ini, kf::files::ProjectDataFolder(m_path));
    }
    // Writes a project file of the given keys only.
    void WriteKeys(const std::vector<std::pair<const char*, QVariant>>& keys) {
        // QSettings writes its changes out at the latest when it is destroyed, so the file is
        // complete once this function returns and Read can open it.
        QSettings ini(m_path, QSettings::IniFormat);
        // Removes the keys of an earlier write, so that a test can load several files in turn
        // without one showing through in the next.
        ini.clear();
        ini.setValue(QStringLiteral("Version"), 200);
        // Callers give keys relative to the dock's group: "Stencil1/srcx" is stored as
        // "PostProcessingDock/Stencil1/srcx".
        for (const auto& k : keys) ini.setValue(QStringLiteral("PostProcessingDock/") + QLatin1String(k.first), k.second);
    }
    QTemporaryDir m_folder;
    QString m_path;
    std::array<int, 5> m_core{};
    RecordingPresets m_presets;
};

}  // namespace

// Sets the state, writes it, moves much of it elsewhere and loads. Values that were moved prove
// that the load restores them; the assistants and the radar are left alone after the write, so
// only the load can have reset them.
TEST_F(ProjectTest, SaveAndLoadGiveBackTheDocksOwnState) {
    D& d = *m_dock;
    // Sharpening panel and restore table.
    d.m_pSharpenPresetCat3Button->click();
    d.m_pSharpenGeneralFogSlider->setValueF(0.7f);
    d.m_pSharpenCategory2Button->click();
    d.m_pSharpenCat2RadiusSlider->setValueF(0.4f);
    d.m_pSharpenRGB4Button->setChecked(true);
    // These arrays hold one value per slot and are set directly, so the file has to carry slots
    // other than the one shown in the panel.
    d.m_pSharpenCat3FeinheitValues[5] = 0.66f;
    d.m_pSharpenPresetComboBoxValues[2] = 3;
    d.m_pSharpenGeneralActiveValues[6] = true;
    // Grey scale, toggles, sections, stencils.
    d.m_pGreyHueSlider->setValueF(0.25f);
    d.m_pGreyIntensitySlider->setValueF(0.5f);
    d.m_pPanoramaModeCheckBox->setChecked(true);
    d.m_pRadiusDisplayButton->setChecked(true);
    d.m_pTonemappingCollapsible->setExpanded(true);
    d.m_pFilterCollapsible->setExpanded(false);
    d.m_pFilterSmoothButton->click();  // unchecked
    d.m_pFilterPanoramaButton->click();  // checked
    // Each stencil differs from the defaults in other fields, so the checks after the load also
    // show that the order is kept.
    kfpp::SStencilParams a, b, c;
    a.dSrcX = 0.1;
    a.fRadius = 0.05f;
    b.fOpacity = 0.5f;
    b.bFindBestMatch = false;
    c.dDstY = 0.9;
    m_host.stencils = {a, b, c};
    d.m_pStencilActiveButton->setChecked(false);
    // Assistants and radar away from their start.
    d.m_pTMMultipleNightButton->click();
    d.SetStructureDetectionTyp(4);
    d.m_pStructureSmoothSlider->setValueF(0.8f);
    d.m_aOptimizer[2].fTrend = 0.3f;
    d.m_aOptimizer[2].pButton->setChecked(true);
    d.m_bRadarLocked = true;
    d.m_iRadarMode = 1;
    // Expected values are read back from the controls after all edits, which takes in any rounding
    // by the sliders and anything the clicks changed.
    const int combo = d.m_pSharpenPresetComboBox->currentIndex();
    const float fog = d.m_pSharpenGeneralFogSlider->getValueF();
    const bool cat2 = d.m_pSharpenCategory2Button->isChecked();
    const float radius = d.m_pSharpenCat2RadiusSlider->getValueF();
    ASSERT_TRUE(d.m_pSharpenPresetCat3Button->isChecked());
    Write();

    // Everything moved elsewhere before the load.
    d.m_pSharpenPresetCat1Button->click();
    d.m_pSharpenGeneralFogSlider->setValueF(0.1f);
    d.m_pSharpenRGB4Button->setChecked(false);
    d.m_pSharpenCat3FeinheitValues[5] = 0.0f;
    d.m_pGreyHueSlider->setValueF(0.5f);
    d.m_pPanoramaModeCheckBox->setChecked(false);
    d.m_pTonemappingCollapsible->setExpanded(false);
    // A second click checks the button again, so the load has to uncheck it.
    d.m_pFilterSmoothButton->click();
    m_host.stencils.clear();
    // The opposite of what was written; the load must change both the button and the core setting.
    d.m_pStencilActiveButton->setChecked(true);
    Read();

    EXPECT_TRUE(d.m_pSharpenPresetCat3Button->isChecked());
    EXPECT_FALSE(d.m_pSharpenPresetCat1Button->isChecked());
    EXPECT_EQ(d.m_pSharpenPresetComboBox->currentIndex(), combo);
    EXPECT_FLOAT_EQ(d.m_pSharpenGeneralFogSlider->getValueF(), fog);
    EXPECT_EQ(d.m_pSharpenCategory2Button->isChecked(), cat2);
    EXPECT_FLOAT_EQ(d.m_pSharpenCat2RadiusSlider->getValueF(), radius);
    EXPECT_TRUE(d.m_pSharpenRGB4Button->isChecked());
    EXPECT_FLOAT_EQ(d.m_pSharpenCat3FeinheitValues[5], 0.66f);
    EXPECT_EQ(d.m_pSharpenPresetComboBoxValues[2], 3);
    EXPECT_TRUE(d.m_pSharpenGeneralActiveValues[6]);
    // The hue slider runs to 360, so one step is about 0.0028. The tolerance allows for a single
    // step.
    EXPECT_NEAR(d.m_pGreyHueSlider->getValueF(), 0.25f, 0.003f);
    EXPECT_NEAR(d.m_pGreyIntensitySlider->getValueF(), 0.5f, 0.003f);
    EXPECT_TRUE(d.m_pFarbfilterResetButton->isEnabled());
    EXPECT_TRUE(d.m_pPanoramaModeCheckBox->isChecked());
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    EXPECT_TRUE(d.m_pRadiusDisplayButton->isChecked());
    EXPECT_TRUE(d.m_pTonemappingCollapsible->isExpanded());
    EXPECT_FALSE(d.m_pFilterCollapsible->isExpanded());
    EXPECT_FALSE(d.m_pFilterSmoothButton->isChecked());
    EXPECT_TRUE(d.m_pFilterEnhanceButton->isChecked());
    EXPECT_TRUE(d.m_pFilterPanoramaButton->isChecked());
    ASSERT_EQ(m_host.stencils.size(), 3u);
    EXPECT_NEAR(m_host.stencils[0].dSrcX, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(m_host.stencils[0].fRadius, 0.05f);
    EXPECT_FLOAT_EQ(m_host.stencils[1].fOpacity, 0.5f);
    EXPECT_FALSE(m_host.stencils[1].bFindBestMatch);
    EXPECT_NEAR(m_host.stencils[2].dDstY, 0.9, 1e-6);
    EXPECT_FALSE(d.m_pStencilActiveButton->isChecked());
    EXPECT_EQ(MP_UI_GetStencilActive(), 0);

    // Written, not read: these start over.
    QSettings ini(m_path, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("PostProcessingDock/StructureDetectionTyp")).toInt(), 4);
    EXPECT_EQ(ini.value(QStringLiteral("PostProcessingDock/TonemappingMultipleMode")).toInt(), 2);
    // The key is spelled this way in the file, and the test has to look for it in the same form.
    EXPECT_TRUE(ini.contains(QStringLiteral("PostProcessingDock/ParnoramaMode")));
    EXPECT_TRUE(ini.contains(QStringLiteral("PostProcessingDock/StructureDetectionRecoverTyp10/Value4")));
    EXPECT_EQ(ini.value(QStringLiteral("PostProcessingDock/StencilAmount")).toInt(), 3);
    // Type 4 was still set when the load began, so the 0 comes from the load itself.
    EXPECT_EQ(d.GetStructureDetectionTyp(), 0);
    EXPECT_EQ(d.m_pStructureSmoothSlider->value(), 25);
    EXPECT_EQ(MP_UI_GetToneMappingMultiple(), 0);
    EXPECT_TRUE(d.m_pTMMultipleDayButton->isChecked());
    EXPECT_FALSE(d.m_pTMMultipleNightButton->isChecked());
    EXPECT_EQ(d.m_pFilmTypComboBox->currentIndex(), -1) << "no film-type file in this test";
    EXPECT_EQ(d.GetFilmTypeSelection(), 0);
    EXPECT_EQ(d.m_aOptimizer[2].fTrend, 0.0f);
    EXPECT_FALSE(d.m_aOptimizer[2].pButton->isChecked());
    EXPECT_FALSE(d.m_bRadarLocked);
    EXPECT_EQ(d.m_iRadarMode, 0);
}

TEST_F(ProjectTest, AStencilWithoutRadiusGetsTheDefault) {
    // Three stencils are announced but only 1 and 2 have keys. Stencil 0 must still be created, or
    // the others would move down one index.
    WriteKeys({{"StencilAmount", 3u},
               {"Stencil1/srcx", 0.3},
               {"Stencil1/opacity", 0.4f},
               {"Stencil2/radius", 0.2f}});
    Read();
    ASSERT_EQ(m_host.stencils.size(), 3u);
    // Only the missing radius is filled in, with 0.025; the position and opacity stored beside it
    // are kept.
    EXPECT_FLOAT_EQ(m_host.stencils[1].fRadius, 0.025f);
    EXPECT_NEAR(m_host.stencils[1].dSrcX, 0.3, 1e-6);
    EXPECT_FLOAT_EQ(m_host.stencils[1].fOpacity, 0.4f);
    EXPECT_FLOAT_EQ(m_host.stencils[2].fRadius, 0.2f);
}

TEST_F(ProjectTest, AGroupWithoutKeysResetsWhatTheLoadOwns) {
    // Set so that the check after the load can tell a button left alone from one that is switched
    // off.
    m_dock->m_pFilterMaskButton->setChecked(true);
    // One button is off beforehand because a load that toggled the buttons, and did not set them,
    // would turn it on.
    m_dock->m_pFilterSmoothButton->click();  // already off before the load
    m_dock->m_pFilterPanoramaButton->click();
    m_dock->m_pPanoramaModeCheckBox->setChecked(true);
    m_dock->m_pGreyHueSlider->setValueF(0.1f);
    m_dock->m_pSharpenGeneralFogSlider->setValueF(0.9f);
    m_dock->m_pSharpenCat3FeinheitValues[1] = 0.42f;
    m_host.stencils = {kfpp::SStencilParams()};
    // Moved away from 1, the value that a missing key has to give.
    MP_UI_SetFilmTypPrePost(0);
    // The file now holds nothing but the version, so the dock's group has no keys at all.
    WriteKeys({});
    Read();
    EXPECT_FALSE(m_dock->m_pTonemappingCollapsible->isExpanded());
    EXPECT_FALSE(m_dock->m_pFilterCollapsible->isExpanded());
    for (QPushButton* b : {m_dock->m_pFilterEnhanceButton, m_dock->m_pFilterGeometryButton,
                           m_dock->m_pFilterExposureButton, m_dock->m_pFilterColorizeButton,
                           m_dock->m_pFilterSmoothButton, m_dock->m_pFilterArtisticButton})
        EXPECT_FALSE(b->isChecked()) << "whatever the button held before";
    // The mask button keeps its state, unlike the six buttons above and the panorama button below.
    EXPECT_TRUE(m_dock->m_pFilterMaskButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFilterPanoramaButton->isChecked());
    EXPECT_FALSE(m_dock->m_pPanoramaModeCheckBox->isChecked());
    EXPECT_FALSE(m_dock->m_pRadiusDisplayButton->isChecked());
    // A missing hue counts as 0.5, which is 180 on the slider's 0 to 360.
    EXPECT_EQ(m_dock->m_pGreyHueSlider->value(), 180);
    EXPECT_EQ(m_dock->m_pGreyIntensitySlider->value(), 0);
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(m_presets.greyScales.empty());
    // The presets dock must hear of the reset too; its last grey scale carries the same hue of
    // 0.5.
    EXPECT_FLOAT_EQ(m_presets.greyScales.back().first, 0.5f);
    EXPECT_TRUE(m_host.stencils.empty());
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);
    EXPECT_TRUE(m_dock->m_pFilmTypPostButton->isChecked());
    EXPECT_NEAR(m_dock->m_pSharpenGeneralFogSlider->getValueF(), 0.9f, 0.01f) << "kept";
    EXPECT_FLOAT_EQ(m_dock->m_pSharpenCat3FeinheitValues[1], 0.42f) << "kept";
}

// The hand mark of the camera-shake block comes back with its anchor, in
// the block and in its category's slot. A project written before the anchor
// existed starts its hand-set PSF from the stored positions (where it gives
// the picture a preset gives) and says so in the log; an anchor out of range
// is limited.
TEST_F(ProjectTest, AHandSetPsfComesBackWithItsAnchor) {
    D& d = *m_dock;
    d.SetSharpenPresetByIndex(14);  // radius 0.25, fineness 0.9
    // The silent set moves the slider without the signal, which is then sent by hand, as if the
    // slider had been dragged. That marks the PSF as hand-set, while the anchor stays at the
    // preset's 0.25 and 0.9.
    d.m_pSharpenCat2RadiusSlider->setValueFSilent(0.6f);
    emit d.m_pSharpenCat2RadiusSlider->valueUpdated();
    ASSERT_TRUE(d.SharpenValues().bCat2PsfByHand);
    const int slot = d.SharpenCategoryIndex();
    // The slot is an index into the arrays used below, so a negative one must end the test here.
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(d.m_pSharpenCat2PsfByHandValues[slot]);
    Write();
    // Another preset and cleared slot values make sure that what is checked after the load came
    // from the file.
    d.SetSharpenPresetByIndex(15);
    d.m_pSharpenCat2PsfByHandValues[slot] = false;
    d.m_pSharpenCat2PsfAnchorRadiusValues[slot] = d.m_pSharpenCat2PsfAnchorFeinheitValues[slot] = 0.0f;
    Read();
    EXPECT_TRUE(d.SharpenValues().bCat2PsfByHand);
    EXPECT_FLOAT_EQ(d.SharpenValues().fCat2Radius, 0.6f);
    // The anchor is the preset's radius and not the 0.6 the slider was moved to.
    EXPECT_FLOAT_EQ(d.SharpenValues().fCat2PsfAnchorRadius, 0.25f);
    EXPECT_FLOAT_EQ(d.SharpenValues().fCat2PsfAnchorFeinheit, 0.9f);
    EXPECT_TRUE(d.m_pSharpenCat2PsfByHandValues[slot]);
    EXPECT_FLOAT_EQ(d.m_pSharpenCat2PsfAnchorRadiusValues[slot], 0.25f);
    EXPECT_FLOAT_EQ(d.m_pSharpenCat2PsfAnchorFeinheitValues[slot], 0.9f);

    {
        // Each case has its own capture, opened before the load, so the text it checks can't come
        // from another load.
        kftest::StdoutCapture out;
        // Hand marks without anchors, for the block and for slot 3. The block must take 0.6 and
        // 0.7 as its anchor, and the slot its own 0.4 and 0.2.
        WriteKeys({{"m_pSharpenCat2RadiusSlider", 0.6f},
                   {"m_pSharpenCat2FeinheitSlider", 0.7f},
                   {"m_bSharpenCat2PsfByHand", true},
                   {"m_bSharpenCat2PsfByHand3", true},
                   {"m_pSharpenCat2RadiusValues3", 0.4f},
                   {"m_pSharpenCat2FeinheitValues3", 0.2f}});
        Read();
        EXPECT_TRUE(d.SharpenValues().bCat2PsfByHand);
        EXPECT_FLOAT_EQ(d.SharpenValues().fCat2PsfAnchorRadius, 0.6f);
        EXPECT_FLOAT_EQ(d.SharpenValues().fCat2PsfAnchorFeinheit, 0.7f);
        EXPECT_TRUE(d.m_pSharpenCat2PsfByHandValues[3]);
        EXPECT_FLOAT_EQ(d.m_pSharpenCat2PsfAnchorRadiusValues[3], 0.4f);
        EXPECT_FLOAT_EQ(d.m_pSharpenCat2PsfAnchorFeinheitValues[3], 0.2f);
        EXPECT_TRUE(out.Text().contains(QLatin1String("has no anchor"))) << out.Text().toStdString();
    }
    {
        kftest::StdoutCapture out;
        // Two kinds of bad anchor: the number 3 is limited to 1, while text that is no number
        // falls back to the position of the fineness slider.
        WriteKeys({{"m_bSharpenCat2PsfByHand", true},
                   {"m_fSharpenCat2PsfAnchorRadius", 3.0f},
                   {"m_fSharpenCat2PsfAnchorFeinheit", QStringLiteral("abc")}});
        Read();
        EXPECT_FLOAT_EQ(d.SharpenValues().fCat2PsfAnchorRadius, 1.0f);
        EXPECT_FLOAT_EQ(d.SharpenValues().fCat2PsfAnchorFeinheit, d.m_pSharpenCat2FeinheitSlider->getValueF());
        EXPECT_TRUE(out.Text().contains(QLatin1String("m_fSharpenCat2PsfAnchorRadius")));
    }
}

TEST_F(ProjectTest, BadValuesAreLimited) {
    kftest::StdoutCapture out;
    // The bad values fail in different ways: too large (2147483647, 7.5, 9, 999), not a number at
    // all ("abc"), and "nan", which Qt can parse into a real NaN that compares false against both
    // limits.
    WriteKeys({{"StencilAmount", 2147483647u},
               {"GreyScaleColor", 7.5f},
               {"GreyScaleSaturation", QStringLiteral("abc")},
               {"FilmTypPrePost", 9},
               {"Stencil0/radius", QStringLiteral("nan")},
               {"m_pSharpenPresetComboBox", 999}});
    Read();
    // The amount is cut to the number of slots before stencils are created; otherwise the load
    // would try to make over two billion.
    EXPECT_EQ(m_host.stencils.size(), size_t(kfpp::kStencilSlots));
    EXPECT_FLOAT_EQ(m_host.stencils[0].fRadius, 0.025f);
    // 7.5 is limited to 1, the top of the slider at 360. The unreadable saturation becomes 0.
    EXPECT_EQ(m_dock->m_pGreyHueSlider->value(), 360);
    EXPECT_EQ(m_dock->m_pGreyIntensitySlider->value(), 0);
    // 9 ends as 1, the same value that a missing key gives.
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1);
    // An index past the end selects the last entry and doesn't clear the selection.
    EXPECT_EQ(m_dock->m_pSharpenPresetComboBox->currentIndex(), m_dock->m_pSharpenPresetComboBox->count() - 1);
    const QString log = out.Text();
    // The log gives the value as it stood in the file, not the limited one.
    EXPECT_TRUE(log.contains(QLatin1String("StencilAmount = 2147483647")));
    EXPECT_TRUE(log.contains(QLatin1String("GreyScaleColor")));
    EXPECT_TRUE(log.contains(QLatin1String("FilmTypPrePost = 9")));
}

TEST_F(ProjectTest, TheFinishModeKeyLaysOutTheDock) {
    // Starts in expert mode, so the load has to switch the layout to reach the finish mode.
    m_dock->m_pExpertButton->click();
    WriteKeys({{"SplittedModeFinishChecked", true}, {"SplittedModeExpertChecked", false}});
    Read();
    EXPECT_TRUE(m_dock->m_pFinishButton->isChecked());
    // isHidden looks at the widget's own flag, so this holds without showing the window, where
    // isVisible would be false in either case.
    EXPECT_TRUE(m_dock->m_pChoosenFilterGroupBox->isHidden());
}
