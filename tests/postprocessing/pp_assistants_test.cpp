// The dock's hidden assistant panels: the optimiser rows, trends and
// browser, the grey conversion's filters, the light effect and the structure
// assistant, and a screenshot of each panel shown once.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "model/model_services.h"
#include "pp_dock_support.h"

using namespace kfpptest;
using D = HDRPostProcessingDockWidget;

namespace {

// Builds the dock with a recorder in place of the presets, so that a test can see what the dock
// sends them. The tone-mapping settings and the preview mode belong to the process, not to the
// dock, and are put back after each test.
class AssistantTest : public DockTest {
protected:
    void SetUp() override {
        DockTest::SetUp();
        // Registered before Build(), so that a call made while the dock is being built already
        // reaches the recorder.
        kfpipeline::SetPresetsDock(&m_presets);
        // Saved because the browser tests switch the mode, and one of them ends with it on.
        m_previewMode = kfmodel::PreviewMode();
        Build();
    }
    void TearDown() override {
        kfmodel::SetPreviewMode(m_previewMode);
        // The light effect test expects mode 0 at its start, while other steps leave Night or Dusk
        // set.
        MP_UI_SetToneMappingMultiple(0);
        MP_UI_SetTMEdgeProtect(0.0f);
        DockTest::TearDown();
    }
    // A reference into the dock's own array: writing fTrend through it changes the dock without
    // moving the slider.
    D::SOptimizerRow& row(int i) { return m_dock->m_aOptimizer[i]; }
    RecordingPresets m_presets;
    bool m_previewMode = false;
};

}  // namespace

// ---- optimiser ----

TEST_F(AssistantTest, OptimizerStartsNeutralAndHidden) {
    EXPECT_EQ(m_dock->m_pOptimizeTypComboBox->count(), 8);
    EXPECT_EQ(m_dock->m_pOptimizeTypComboBox->currentIndex(), 0);
    EXPECT_EQ(m_dock->m_pOptimizeOpacitySlider->value(), 100);
    EXPECT_FALSE(m_dock->m_pOptimizeResetButton->isEnabled());
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(row(i).pButton->isChecked());
        // Base 0.5 plus trend 0 puts the slider at 50 of 100.
        EXPECT_EQ(row(i).pSlider->value(), 50);
        EXPECT_EQ(row(i).fBase, 0.5f);
        EXPECT_EQ(row(i).fTrend, 0.0f);
    }
    EXPECT_TRUE(m_dock->m_pOptimizeGroupBox->isHidden());
}

TEST_F(AssistantTest, OptimizerSliderStandsAtBasePlusTrendAndKeepsTheTrend) {
    D::SOptimizerRow& r = row(D::eOptimizerGamma);
    r.fTrend = 0.7f;
    m_dock->SetOptimizerRowBase(D::eOptimizerGamma, 0.5f);
    // 0.5 + 0.7 = 1.2 is cut to 1.0 for the slider alone. The trend keeps 0.7, so a lower base set
    // later can still use all of it. The slider's default is the base, without the trend.
    EXPECT_EQ(r.pSlider->value(), 100) << "limited to the end";
    EXPECT_FLOAT_EQ(r.fTrend, 0.7f);
    EXPECT_FLOAT_EQ(r.pSlider->getDefaultValueF(), 0.5f);

    // Moving the slider sets the trend; checking the button brings the
    // proposal (0) back; unchecking leaves the trend alone but still updates.
    m_dock->SetPostProcessing(&m_stack);
    // The trend is the distance from the base: 0.3 - 0.5 = -0.2. The test emits valueUpdated
    // itself, as the signal that makes the dock take over the position.
    r.pSlider->setValueF(0.3f);
    emit r.pSlider->valueUpdated();
    EXPECT_NEAR(r.fTrend, -0.2f, 1e-6f);
    // Read after the slider's own update, so the difference of 2 below comes from the two clicks.
    const int before = m_host.updates;
    r.pButton->click();
    EXPECT_TRUE(r.pButton->isChecked());
    EXPECT_EQ(r.fTrend, 0.0f);
    r.pButton->click();
    EXPECT_EQ(r.fTrend, 0.0f);
    EXPECT_EQ(m_host.updates, before + 2);
}

TEST_F(AssistantTest, OptimizerGrooveMarksTheStretchBetweenProposalAndPosition) {
    struct SCase {
        float a, s;
        const char* expected;
    };
    // a is the proposal and s the position. The marked stretch runs from the smaller to the larger
    // value, with the groove colour resuming 0.001 outside it: 0.25 to 0.75 has its outer stops at
    // 0.249 and 0.751. A position above the proposal gets the lighter #bfbfbf, one below it the
    // darker #9f9f9f. Equal values leave a single light mark.
    const SCase cases[] = {
        {0.5f, 0.5f,
         "stop:0 #5f5f5f, stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, stop:0.501000 #5f5f5f, stop:1 #5f5f5f"},
        {0.25f, 0.75f,
         "stop:0 #5f5f5f, stop:0.249000 #5f5f5f, stop:0.250000 #bfbfbf, stop:0.750000 #bfbfbf, stop:0.751000 #5f5f5f, "
         "stop:1 #5f5f5f"},
        {0.75f, 0.25f,
         "stop:0 #5f5f5f, stop:0.249000 #5f5f5f, stop:0.250000 #9f9f9f, stop:0.750000 #9f9f9f, stop:0.751000 #5f5f5f, "
         "stop:1 #5f5f5f"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(D::OptimizerGrooveGradient(c.a, c.s), QLatin1String(c.expected)) << c.a << " " << c.s;
}

TEST_F(AssistantTest, OptimizerResetDeletesTheUserFileOnlyAfterYes) {
    const QString ini = m_host.userFolder + QStringLiteral("optimizer.ini");
    // An empty file will do, as the test looks at its existence and not at its content.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Trend and proposal both leave zero, so the reset has to clear the two of them.
    row(0).fTrend = row(0).fTrendProposal = 0.3f;
    m_dialogs.AnswerNo();
    m_dock->optimizeResetButtonClicked();
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_EQ(row(0).fTrend, 0.3f);
    ASSERT_EQ(m_dialogs.Requests().size(), 1);

    // Cleared so that the list below holds nothing but what the confirmed reset causes: one
    // recalculation.
    m_presets.recalculations.clear();
    m_dialogs.AnswerYes();
    m_dock->optimizeResetButtonClicked();
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_EQ(row(0).fTrend, 0.0f);
    EXPECT_EQ(row(0).fTrendProposal, 0.0f);
    // With the trend at 0 the slider falls back to the base, 0.5.
    EXPECT_EQ(row(0).pSlider->value(), 50);
    EXPECT_EQ(m_presets.recalculations, std::vector<int>{1});
}

TEST_F(AssistantTest, OptimizerBrowserRestoresOrChoosesTheRow) {
    // Both rows on: no question.
    row(D::eOptimizerGamma).pButton->setChecked(true);
    row(D::eOptimizerContrast).pButton->setChecked(true);
    // 4 x 2 pixels of three 16-bit samples, 24 in all. High and low byte differ, 0x80 and 0x40, so
    // a tile that took the wrong one would show it. The host is given a bare pointer, so the
    // vector must outlive the browser calls.
    std::vector<unsigned short> image(4 * 2 * 3, 0x8040);
    m_host.result = image.data();
    m_host.width = 4;
    m_host.height = 2;
    m_dock->m_pOptimizeTypComboBox->setCurrentIndex(3);
    // Starts from off, so the checks after the browser closes can tell whether the mode was put
    // back.
    kfmodel::SetPreviewMode(false);

    // -1 closes the browser without a choice: the combo box stays at 3, which is also the tile
    // that was highlighted.
    m_host.browserAnswer = -1;
    m_dock->optimizeTypBrowserButtonClicked();
    EXPECT_TRUE(m_dialogs.Requests().isEmpty());
    ASSERT_EQ(m_host.browserTiles.size(), 8u);
    EXPECT_EQ(m_host.browserHighlighted, 3);
    EXPECT_EQ(m_host.browserTiles[0].pixels.size(), 24u);
    EXPECT_EQ(m_host.browserTiles[0].pixels[0], 0x80) << "the high byte of each sample";
    EXPECT_EQ(m_dock->m_pOptimizeTypComboBox->currentIndex(), 3);
    EXPECT_FALSE(kfmodel::PreviewMode()) << "switched back off";

    // An answer from 0 up is the index of the chosen tile and goes into the combo box unchanged.
    m_host.browserAnswer = 6;
    m_dock->optimizeTypBrowserButtonClicked();
    EXPECT_EQ(m_dock->m_pOptimizeTypComboBox->currentIndex(), 6);

    // Cancelled by a new project: the preview mode stays on.
    m_host.browserAnswer = -2;
    m_dock->optimizeTypBrowserButtonClicked();
    // This leaves the process-wide mode on; TearDown() restores it.
    EXPECT_TRUE(kfmodel::PreviewMode());
}

// Neither row is on at the start, so the dock has to ask first. No leaves the rows off and the
// browser unopened; Yes switches both rows on and carries on to the browser.
TEST_F(AssistantTest, OptimizerBrowserAsksForTheTwoRowsAndStopsOnNo) {
    m_dialogs.AnswerNo();
    m_dock->optimizeTypBrowserButtonClicked();
    EXPECT_EQ(m_host.browserCalls, 0);
    EXPECT_FALSE(row(D::eOptimizerGamma).pButton->isChecked());
    m_dialogs.AnswerYes();
    m_dock->optimizeTypBrowserButtonClicked();
    EXPECT_EQ(m_host.browserCalls, 1);
    EXPECT_TRUE(row(D::eOptimizerGamma).pButton->isChecked());
    EXPECT_TRUE(row(D::eOptimizerContrast).pButton->isChecked());
    // Without an image every tile is empty, yet each can be chosen.
    for (const kfpp::SVariantTile& t : m_host.browserTiles) EXPECT_TRUE(t.pixels.empty());
}

// ---- grey conversion ----

TEST_F(AssistantTest, ColourFiltersSetHueAndIntensity) {
    struct SCase {
        int button;  // -1: the reset button
        float hue, intensity;
    };
    // Hue is a fraction of the circle: 1/12 is 30 degrees, 2/3 is 240 and 5/6 is 300. Filter 0 and
    // the reset button both give the neutral pair, hue 0.5 with intensity 0. The reset comes last,
    // after a coloured filter, so it has something to undo.
    const SCase cases[] = {{1, 0.0f, 0.333f}, {2, 1.0f / 12.0f, 0.333f}, {6, 2.0f / 3.0f, 0.333f},
                           {0, 0.5f, 0.0f},   {7, 5.0f / 6.0f, 0.333f},  {-1, 0.5f, 0.0f}};
    for (const SCase& c : cases) {
        QPushButton* b = c.button < 0 ? m_dock->m_pFarbfilterResetButton : m_dock->m_pFarbfilterButtons[c.button];
        // click() does nothing on a disabled button, and the reset button is disabled while the
        // values are neutral.
        b->setEnabled(true);
        b->click();
        EXPECT_NEAR(m_dock->m_pGreyHueSlider->getValueF(), c.hue, 0.002f) << c.button;
        EXPECT_NEAR(m_dock->m_pGreyIntensitySlider->getValueF(), c.intensity, 0.002f) << c.button;
        ASSERT_FALSE(m_presets.greyScales.empty());
        // Compared with the slider's value and not with c.hue, since the slider may have rounded
        // it to one of its steps.
        EXPECT_FLOAT_EQ(m_presets.greyScales.back().first, m_dock->m_pGreyHueSlider->getValueF());
        EXPECT_EQ(m_dock->m_pFarbfilterResetButton->isEnabled(), c.intensity > 0.0f) << c.button;
    }
}

TEST_F(AssistantTest, GreyResetButtonRuleIsExactAtOneThousandth) {
    // A slider of 0..1000 steps reaches the edge values exactly.
    auto* hue = new HDRSlider(m_dock, QStringLiteral("h"), QString(), QString(), QString(), 0, 10000, 10, 1, false,
                              QString(), false);
    auto* intensity = new HDRSlider(m_dock, QStringLiteral("i"), QString(), QString(), QString(), 0, 10000, 10, 1,
                                    false, QString(), false);
    // The dock's pointers are redirected, so that GreyScaleResetButtonEnable() works from these
    // finer sliders.
    m_dock->m_pGreyHueSlider = hue;
    m_dock->m_pGreyIntensitySlider = intensity;
    struct SCase {
        int hue, intensity;
        bool enabled;
    };
    // In ten-thousandths around the neutral hue 5000 and intensity 0. A hue of 5005 is off by
    // 0.0005 and still counts as neutral, 5020 is off by 0.002 and does not. An intensity of 10 is
    // exactly 0.001 and already enables the button. Two deviations of 0.0005 in the last case are
    // not added up.
    const SCase cases[] = {{5000, 0, false}, {5005, 0, false}, {5020, 0, true}, {5000, 10, true}, {4995, 5, false}};
    for (const SCase& c : cases) {
        hue->setValue(c.hue);
        intensity->setValue(c.intensity);
        m_dock->GreyScaleResetButtonEnable();
        EXPECT_EQ(m_dock->m_pFarbfilterResetButton->isEnabled(), c.enabled) << c.hue << " " << c.intensity;
    }
}

TEST(ColourTones, ColoursOfAHueAndItsOpposite) {
    float c[3], o[3];
    // The channels run from 0.1 to 1.0 instead of 0 to 1. Hue 1/12 is (1, 0.5, 0) at full
    // saturation, so green becomes 0.1 + 0.9 * 0.5 = 0.55. For hue 0, red, the opposite is cyan:
    // (0.1, 1, 1).
    D::GetColorToneColors(1.0f / 12.0f, c, o);
    EXPECT_NEAR(c[0], 1.0f, 1e-5f);
    EXPECT_NEAR(c[1], 0.55f, 1e-5f);
    EXPECT_NEAR(c[2], 0.1f, 1e-5f);
    D::GetColorToneColors(0.0f, c, o);
    EXPECT_NEAR(c[1], 0.1f, 1e-6f);
    EXPECT_NEAR(o[0], 0.1f, 1e-5f);
    EXPECT_NEAR(o[1], 1.0f, 1e-5f);
    EXPECT_NEAR(o[2], 1.0f, 1e-5f);
}

// ---- light effect ----

TEST_F(AssistantTest, LightEffectModesAndEdgeProtection) {
    EXPECT_EQ(MP_UI_GetToneMappingMultiple(), 0);
    EXPECT_TRUE(m_dock->m_pTMMultipleDayButton->isChecked());
    m_dock->SetPostProcessing(&m_stack);
    const int before = m_host.updates;
    m_dock->m_pTMMultipleNightButton->click();
    EXPECT_EQ(MP_UI_GetToneMappingMultiple(), 2);
    EXPECT_EQ(m_host.updates, before + 1);
    EXPECT_FALSE(m_dock->m_pTMMultipleDayButton->isChecked());
    // Qt unchecks a checkable button on the second click, so the dock has to check it again;
    // otherwise no mode would appear chosen while 2 is still in force.
    m_dock->m_pTMMultipleNightButton->click();  // unchecks it as a user click would
    EXPECT_TRUE(m_dock->m_pTMMultipleNightButton->isChecked());
    EXPECT_EQ(MP_UI_GetToneMappingMultiple(), 2);
    EXPECT_EQ(m_host.updates, before + 1) << "no change, no recompute";

    m_dock->m_pTMEdgeProtectSlider->setValueF(1.0f);
    // One slider drives two values: at its end, 1.0, the exponent is 0.3 and the factor 1.
    emit m_dock->m_pTMEdgeProtectSlider->valueUpdated();
    EXPECT_NEAR(MP_UI_GetTMEdgeProtectExp(), 0.3f, 1e-5f);
    EXPECT_NEAR(MP_UI_GetTMEdgeProtectMul(), 1.0f, 1e-5f);
}

// ---- structure assistant ----

TEST_F(AssistantTest, StructureStartsAtTypeZeroWithItsButtonsDisabled) {
    EXPECT_EQ(m_dock->GetStructureDetectionTyp(), 0);
    EXPECT_TRUE(m_dock->m_pStructureTypButtons[0]->isChecked());
    EXPECT_FALSE(m_dock->m_pStructureShowButton->isEnabled());
    EXPECT_FALSE(m_dock->m_pStructureToZeroButton->isEnabled());
    EXPECT_FALSE(m_dock->m_pStructureToFullButton->isEnabled());
    // Type 0 has no classes to adjust, yet the sliders already stand at full, the value a type
    // starts with.
    for (HDRSlider* s : m_dock->m_pStructureSliders) EXPECT_EQ(s->value(), 100);
    EXPECT_EQ(m_dock->m_pStructureSmoothSlider->value(), 25);
    // The highest checked type counts.
    m_dock->m_pStructureTypButtons[3]->setChecked(true);
    // setChecked() emits no clicked(), so the dock's click handling does not run and several types
    // can be checked together.
    m_dock->m_pStructureTypButtons[7]->setChecked(true);
    EXPECT_EQ(m_dock->GetStructureDetectionTyp(), 7);
}

TEST_F(AssistantTest, StructureTypeTable) {
    struct SCase {
        int type;
        const char* label1;
        const char* label3;
        int colour1, colour4;
        bool fourthShown;
    };
    // Types 8, 9 and 10 have three classes, so the fourth slider is hidden and its colour is
    // 0x0F0F0F. Type 0 comes last on purpose of the checks: the sliders shown and the buttons
    // enabled by the types before it must be taken back.
    const SCase cases[] = {
        {1, "organisch", "Wolken/Nebel", 0x1FDF1F, 0xDF1FDF, true},
        {2, "Himmel", "Beton/Wolken", 0x1F1FDF, 0xDF1FDF, true},
        {6, "Sand/Steine", "Himmel/Wolken", 0xDF8F1F, 0xDF1FDF, true},
        {7, "Schnee/Wolken", "organisch", 0xDFDFDF, 0xDF1FDF, true},
        {8, "hohe Schärfe", "geringe Schärfe", 0xDF1F1F, 0x0F0F0F, false},
        {9, "Lichter", "Schatten", 0xDFDF7F, 0x0F0F0F, false},
        {10, "kräftige Farbe", "gringe Farbe", 0xDF1F1F, 0x0F0F0F, false},
        {0, "leer", "leer", 0xFFFFFF, 0xFFFFFF, false},
    };
    for (const SCase& c : cases) {
        m_dock->SetStructureDetectionTyp(c.type);
        EXPECT_EQ(m_dock->GetStructureDetectionTyp(), c.type);
        EXPECT_EQ(m_dock->m_pStructureSliders[0]->GetName(), QString::fromUtf8(c.label1)) << c.type;
        EXPECT_EQ(m_dock->m_pStructureSliders[2]->GetName(), QString::fromUtf8(c.label3)) << c.type;
        EXPECT_EQ(m_dock->m_aStructureColors[0], c.colour1) << c.type;
        EXPECT_EQ(m_dock->m_aStructureColors[3], c.colour4) << c.type;
        // isHidden() asks for the widget's own flag. isVisible() would be false throughout,
        // because the panel around the sliders is not shown here.
        EXPECT_EQ(!m_dock->m_pStructureSliders[3]->isHidden(), c.fourthShown) << c.type;
        EXPECT_EQ(!m_dock->m_pStructureSliders[0]->isHidden(), c.type != 0) << c.type;
        EXPECT_EQ(m_dock->m_pStructureToZeroButton->isEnabled(), c.type != 0) << c.type;
    }
}

TEST_F(AssistantTest, StructureTypesRememberTheirClassValues) {
    m_dock->m_pStructureTypButtons[1]->click();
    EXPECT_EQ(m_dock->GetStructureDetectionTyp(), 1);
    m_dock->m_pStructureSliders[0]->setValueF(0.3f);
    m_dock->m_pStructureSliders[2]->setValueF(0.6f);
    // One signal is sent, from the third slider, yet the first one's 0.3 must come back as well:
    // the values are kept per type for the whole set.
    emit m_dock->m_pStructureSliders[2]->valueUpdated();
    m_dock->m_pStructureTypButtons[2]->click();
    EXPECT_EQ(m_dock->GetStructureDetectionTyp(), 2);
    EXPECT_EQ(m_dock->m_pStructureSliders[0]->value(), 100) << "type 2's own values";
    m_dock->m_pStructureSliders[1]->setValueF(0.2f);
    // The second slider's 0.2 was set without a signal sent by the test. It must still be stored
    // when the type changes, or type 2 would return with 100 below.
    m_dock->m_pStructureTypButtons[1]->click();
    EXPECT_EQ(m_dock->m_pStructureSliders[0]->value(), 30);
    EXPECT_EQ(m_dock->m_pStructureSliders[2]->value(), 60);
    m_dock->m_pStructureTypButtons[2]->click();
    EXPECT_EQ(m_dock->m_pStructureSliders[1]->value(), 20);
    // Each click hands the settings to every preset.
    ASSERT_FALSE(m_presets.structures.empty());
    EXPECT_EQ(m_presets.structures.back().type, 2);
    // The second class colour of type 2, so the colours were sent along with the type.
    EXPECT_EQ(m_presets.structures.back().colours[1], 0xDFAF1F);

    // To zero: once, then nothing more.
    const size_t sent = m_presets.structures.size();
    m_dock->m_pStructureToZeroButton->click();
    for (HDRSlider* s : m_dock->m_pStructureSliders) EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(m_presets.structures.size(), sent + 1);
    m_dock->m_pStructureToZeroButton->click();
    EXPECT_EQ(m_presets.structures.size(), sent + 1);
}

TEST_F(AssistantTest, Screenshots) {
    m_main->resize(420, 1400);
    kftest::ShowAndWait(m_main.get());
    // Each picture is of one panel with its title; returns what it reads.
    auto shot = [&](QGroupBox* box, const char* name) {
        box->show();
        QApplication::processEvents();
        kftest::Screenshot(box, QLatin1String(name));
        kftest::ExpectShows(box, {box->title()});
        const QStringList texts = kftest::VisibleTexts(box);
        box->hide();
        return texts;
    };
    // Showing the group box does not bring back children that were hidden themselves, so these are
    // shown one by one.
    for (int i = 0; i < 5; ++i) m_dock->m_aOptimizer[i].pSlider->show();
    m_dock->m_pOptimizeOpacitySlider->show();
    m_dock->m_pOptimizeTypComboBox->show();
    m_dock->m_pOptimizeTypBrowserButton->show();
    m_dock->m_aOptimizer[1].fTrend = 0.2f;
    // Base 0.4 plus the trend 0.2 puts the second row's slider at 60. The button is then set with
    // setChecked(), because a click would bring back the proposal 0 and lose the trend.
    m_dock->SetOptimizerRowBase(1, 0.4f);
    m_dock->m_aOptimizer[1].pButton->setChecked(true);
    shot(m_dock->m_pOptimizeGroupBox, "pp_optimizer_panel");
    // The second optimiser row pressed, with its sliders.
    EXPECT_TRUE(m_dock->m_aOptimizer[1].pButton->isChecked());
    EXPECT_FALSE(m_dock->m_aOptimizer[0].pButton->isChecked());
    m_dock->m_pFarbfilterButtons[2]->click();
    shot(m_dock->m_pGreyGroupBox, "pp_grey_panel");
    // The orange filter: the hue of orange, 30 degrees.
    EXPECT_EQ(m_dock->m_pGreyHueSlider->value(), 30);
    // Hidden on its own like the optimiser's controls, so it has to be shown before the panel is
    // captured.
    m_dock->m_pTMEdgeProtectSlider->show();
    m_dock->m_pTMMultipleDuskButton->click();
    shot(m_dock->m_pLightEffectGroupBox, "pp_light_effect_panel");
    EXPECT_TRUE(m_dock->m_pTMMultipleDuskButton->isChecked());
    // The two detection types show different controls.
    m_dock->SetStructureDetectionTyp(1);
    const QStringList type1 = shot(m_dock->m_pStructureGroupBox, "pp_structure_type1");
    m_dock->SetStructureDetectionTyp(9);
    const QStringList type9 = shot(m_dock->m_pStructureGroupBox, "pp_structure_type9");
    // Type 1 names four surfaces, type 9 three levels of light, so the texts read from the same
    // panel must differ.
    EXPECT_NE(type1, type9);
}
