// The sharpening area of the post-processing dock: its start state, the
// fixed presets, the category buttons and their restore slots, the automatic
// buttons, the colour space, the dependent sliders and the value snapshot
// the run reads from other threads.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <atomic>
#include <cmath>
#include <thread>

#include "core/mp_settings.h"
#include "platform/clock.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/window_bases.h"
#include "postprocessing/sharpen_presets.h"
#include "pp_dock_support.h"

using namespace kfpptest;

namespace {

class SharpenTest : public DockTest {
protected:
    void SetUp() override {
        DockTest::SetUp();
        Build();
        m_stack.m_vOperators.clear();
        m_dock->SetPostProcessing(&m_stack);
        m_host.updates = 0;
        m_host.weights.clear();
    }
    HDRPostProcessingDockWidget* d() const { return m_dock; }
    QPushButton* category(int i) const { return d()->SharpenPresetCategoryButtons()[i - 1]; }
    int comboCode() const { return d()->m_pSharpenPresetComboBox->currentData(Qt::UserRole).toInt(); }
};

}  // namespace

TEST_F(SharpenTest, StartsOnCategoryOneWithRowOneAndNoPresetApplied) {
    EXPECT_TRUE(category(1)->isChecked());
    for (int i = 2; i <= 7; ++i) EXPECT_FALSE(category(i)->isChecked()) << i;
    EXPECT_TRUE(category(6)->isHidden());
    EXPECT_TRUE(category(7)->isHidden());
    EXPECT_FALSE(category(5)->isHidden());

    QComboBox* combo = d()->m_pSharpenPresetComboBox;
    ASSERT_EQ(combo->count(), 27);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(comboCode(), 1);
    // Row 1 was selected without applying its preset: method 2 (deblur) is
    // still the builder's, not preset 1's values put onto the sliders, and
    // nothing asked for a recompute.
    EXPECT_EQ(m_host.updates, 0);
    EXPECT_FALSE(m_stack.bChanged);

    EXPECT_EQ(d()->m_pSharpenCat1QualitySlider->value(), 2);
    EXPECT_NEAR(d()->m_pSharpenCat1QualitySlider->getDefaultValueF(), 1.0f / 9.0f, 1e-4);
    EXPECT_EQ(d()->m_pSharpenGeneralColorSlider->value(), 100);
    EXPECT_EQ(d()->m_pSharpenGeneralColorSlider->minimum(), -100);
    EXPECT_EQ(d()->m_pSharpenGeneralColorSlider->maximum(), 300);
    EXPECT_EQ(d()->m_pSharpenGeneralBrightnessSlider->value(), 0);
    EXPECT_EQ(d()->m_pSharpenGeneralDetailSlider->value(), 0);
    EXPECT_EQ(d()->m_pSharpenCat2RadiusSlider->value(), 50);
    EXPECT_EQ(d()->m_pSharpenCat2QualitySlider->value(), 100);

    // Method 2 shows only its head, strength and denoise; no reset enabled.
    EXPECT_TRUE(d()->m_pSharpenCategory2Button->isChecked());
    EXPECT_TRUE(d()->m_pSharpenCategory2Button->isHidden());
    EXPECT_FALSE(d()->m_pSharpenCat2IntensitySlider->isHidden());
    EXPECT_FALSE(d()->m_pSharpenCat2DeNoiseSlider->isHidden());
    EXPECT_TRUE(d()->m_pSharpenCat2RadiusSlider->isHidden());
    EXPECT_TRUE(d()->m_pSharpenCat1IntensitySlider->isHidden());
    EXPECT_TRUE(d()->m_pSharpenCat3IntensitySlider->isHidden());
    EXPECT_FALSE(d()->m_pSharpenCat2AutoButton->isHidden());
    EXPECT_TRUE(d()->m_pSharpenCat1AutoButton->isHidden());
    for (QPushButton* b : {d()->m_pSharpenCat1ResetButton, d()->m_pSharpenCat2ResetButton,
                           d()->m_pSharpenCat3ResetButton, d()->m_pSharpenGeneralResetButton})
        EXPECT_FALSE(b->isEnabled());
    const auto rgb = d()->SharpenRGBButtons();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rgb[i]->isChecked(), i == 9) << i;
    EXPECT_TRUE(d()->m_pSharpenCat1TypLumButton->isChecked());
    EXPECT_FALSE(d()->m_pSharpenGroupBox->isHidden());

    // The run reads the same start values.
    const kfpp::SSharpenValues v = d()->SharpenValues();
    EXPECT_EQ(v.iCategory, 1);
    EXPECT_FLOAT_EQ(v.fColor, 0.5f);
    EXPECT_FLOAT_EQ(v.fCat2Intensity, 0.0f);
    EXPECT_EQ(d()->GetSharpenCategory(), 1);
}

TEST_F(SharpenTest, EveryPresetPutsItsValuesOntoTheControls) {
    struct SRow {
        int id;
        int method;
        bool colour;
        int cat1Intensity, cat1Quality, cat1DeNoise;
        int cat2Intensity, cat2Radius, cat2Quality, cat2Feinheit;
        int cat3Intensity, cat3Feinheit;
        int brightness, color, detail;
    };
    // Slider integers as the user reads them on the dock.
    const SRow rows[] = {
        {1, 1, false, 0, 2, 0, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {2, 0, false, 0, 2, 0, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {3, 2, false, 0, 2, 0, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {4, 0, false, 15, 2, 5, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {6, 0, false, 50, 3, 30, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {7, 0, false, 80, 4, 50, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {8, 0, true, 40, 2, 0, 0, 50, 100, 100, 0, 100, 0, 100, 0},
        {12, 1, false, 0, 2, 0, 0, 50, 100, 100, 0, 100, 30, 70, -15},
        {14, 1, false, 0, 2, 0, 70, 25, 100, 180, 0, 100, 0, 100, 0},
        {18, 1, false, 0, 2, 0, 95, 100, 200, 160, 0, 100, 0, 100, 20},
        {22, 2, false, 0, 2, 0, 0, 50, 100, 100, 80, 80, 0, 100, 0},
        {24, 2, false, 0, 2, 0, 0, 50, 100, 100, 55, 120, 0, -100, 20},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(r.id);
        d()->SetSharpenPresetByIndex(r.id);
        EXPECT_EQ(d()->m_pSharpenCategory1Button->isChecked(), r.method == 0);
        EXPECT_EQ(d()->m_pSharpenCategory2Button->isChecked(), r.method == 1);
        EXPECT_EQ(d()->m_pSharpenCategory3Button->isChecked(), r.method == 2);
        EXPECT_EQ(d()->m_pSharpenCat1TypRGBButton->isChecked(), r.colour);
        EXPECT_EQ(d()->m_pSharpenCat1TypLumButton->isChecked(), !r.colour);
        EXPECT_EQ(d()->m_pSharpenCat1IntensitySlider->value(), r.cat1Intensity);
        EXPECT_EQ(d()->m_pSharpenCat1QualitySlider->value(), r.cat1Quality);
        EXPECT_EQ(d()->m_pSharpenCat1DeNoiseSlider->value(), r.cat1DeNoise);
        EXPECT_EQ(d()->m_pSharpenCat2IntensitySlider->value(), r.cat2Intensity);
        EXPECT_EQ(d()->m_pSharpenCat2RadiusSlider->value(), r.cat2Radius);
        EXPECT_EQ(d()->m_pSharpenCat2QualitySlider->value(), r.cat2Quality);
        EXPECT_EQ(d()->m_pSharpenCat2FeinheitSlider->value(), r.cat2Feinheit);
        EXPECT_EQ(d()->m_pSharpenCat3IntensitySlider->value(), r.cat3Intensity);
        EXPECT_EQ(d()->m_pSharpenCat3FeinheitSlider->value(), r.cat3Feinheit);
        EXPECT_EQ(d()->m_pSharpenGeneralBrightnessSlider->value(), r.brightness);
        EXPECT_EQ(d()->m_pSharpenGeneralColorSlider->value(), r.color);
        EXPECT_EQ(d()->m_pSharpenGeneralDetailSlider->value(), r.detail);
    }
    // Every id reaches the run's snapshot within one slider step, and only
    // the chosen method's block is visible; nothing recomputes by itself.
    for (int id = 1; id <= kfpp::kSharpenPresetCount; ++id) {
        SCOPED_TRACE(id);
        d()->SetSharpenPresetByIndex(id);
        const kfpp::SSharpenPreset* p = kfpp::SharpenPreset(id);
        const kfpp::SSharpenValues v = d()->SharpenValues();
        EXPECT_EQ(v.iCategory, p->method);
        EXPECT_NEAR(v.fFog, p->fog, 0.011);
        EXPECT_NEAR(v.fBrillance, p->brillance, 0.011);
        EXPECT_NEAR(v.fColor, p->color, 0.011);
        EXPECT_NEAR(v.fCat2Intensity, p->cat2Intensity, 0.011);
        EXPECT_NEAR(v.fCat3DeNoise, p->cat3DeNoise, 0.011);
        EXPECT_EQ(d()->m_pSharpenCat1IntensitySlider->isHidden(), p->method != 0);
        EXPECT_EQ(d()->m_pSharpenCat2IntensitySlider->isHidden(), p->method != 1);
        EXPECT_EQ(d()->m_pSharpenCat3IntensitySlider->isHidden(), p->method != 2);
    }
    EXPECT_EQ(m_host.updates, 0);
    // An id below 1 writes its line and changes nothing.
    const int before = d()->m_pSharpenCat3IntensitySlider->value();
    kftest::StdoutCapture out;
    d()->SetSharpenPresetByIndex(0);
    EXPECT_TRUE(out.Text().contains(QLatin1String("HDRPostProcessingDockWidget::SetSharpenPresetByIndex: 0")));
    EXPECT_EQ(d()->m_pSharpenCat3IntensitySlider->value(), before);
}

// Radius and fineness moved by hand mark the camera-shake PSF as the
// user's, and keep as its anchor the radius and fineness from before the
// first move (the deblur starts the hand-set PSF from the picture they gave);
// the correction slider does not mark it, later moves keep the anchor, and a
// preset or the block's reset takes the mark away again. The run's snapshot
// carries both.
TEST_F(SharpenTest, HandSetPsfIsMarkedWithItsAnchorUntilAPresetOrResetComes) {
    auto expectAnchor = [&](float radius, float fineness) {
        EXPECT_FLOAT_EQ(d()->SharpenValues().fCat2PsfAnchorRadius, radius);
        EXPECT_FLOAT_EQ(d()->SharpenValues().fCat2PsfAnchorFeinheit, fineness);
    };
    auto move = [](HDRSlider* s, float v) {
        s->setValueFSilent(v);
        emit s->valueUpdated();
    };
    d()->SetSharpenPresetByIndex(14);  // radius 0.25, fineness 0.9
    EXPECT_FALSE(d()->SharpenValues().bCat2PsfByHand);
    expectAnchor(0.25f, 0.9f);
    move(d()->m_pSharpenCat2IntensitySlider, 0.8f);
    EXPECT_FALSE(d()->SharpenValues().bCat2PsfByHand);
    for (HDRSlider* s : {d()->m_pSharpenCat2RadiusSlider, d()->m_pSharpenCat2FeinheitSlider}) {
        d()->SetSharpenPresetByIndex(14);
        move(s, 0.8f);
        EXPECT_TRUE(d()->SharpenValues().bCat2PsfByHand);
        expectAnchor(0.25f, 0.9f);
        move(d()->m_pSharpenCat2RadiusSlider, 0.6f);
        move(d()->m_pSharpenCat2FeinheitSlider, 0.3f);
        expectAnchor(0.25f, 0.9f);
    }
    d()->SetSharpenPresetByIndex(15);  // radius 0.5, fineness 0.5
    EXPECT_FALSE(d()->SharpenValues().bCat2PsfByHand);
    expectAnchor(0.5f, 0.5f);
    move(d()->m_pSharpenCat2RadiusSlider, 0.51f);
    ASSERT_TRUE(d()->SharpenValues().bCat2PsfByHand);
    expectAnchor(0.5f, 0.5f);
    d()->SharpenCat2ResetButtonClicked();
    EXPECT_FALSE(d()->SharpenValues().bCat2PsfByHand);
    expectAnchor(d()->m_pSharpenCat2RadiusSlider->getValueF(), d()->m_pSharpenCat2FeinheitSlider->getValueF());
}

// A double press on the Radius handle restores its default: a reset, which
// neither marks the block as set by hand nor moves the anchor of a mark the
// hand made before; the block then gives the picture a preset gives at
// those positions. A drag of the same handle is a hand move.
TEST_F(SharpenTest, ADoublePressThatRestoresTheDefaultIsNotAHandMove) {
    kf::platform::CScopedManualCounter clock;
    m_main->resize(420, 1500);
    kftest::ShowAndWait(m_main.get());
    d()->SetSharpenPresetByIndex(14);  // radius 0.25
    HDRSlider* radius = d()->m_pSharpenCat2RadiusSlider;
    ASSERT_FALSE(radius->isHidden());
    _QSlider* bar = radius->innerSlider();
    auto doublePress = [&] {
        const QPoint handle = bar->handleRect().center();
        kftest::Press(bar, handle);
        kftest::Release(bar, handle);
        clock.advanceMs(120);
        kftest::Press(bar, handle);
        kftest::Release(bar, handle);
        clock.advanceMs(1000);
    };
    const int updates = m_host.updates;
    doublePress();
    EXPECT_EQ(radius->value(), radius->defaultValue());
    EXPECT_EQ(m_host.updates, updates + 1) << "the reset is computed";
    EXPECT_FALSE(d()->SharpenValues().bCat2PsfByHand);
    EXPECT_FLOAT_EQ(d()->SharpenValues().fCat2PsfAnchorRadius, 0.5f);

    // Fineness moved by hand first: the mark and its anchor stay.
    d()->SetSharpenPresetByIndex(14);
    d()->m_pSharpenCat2FeinheitSlider->setValueFSilent(0.6f);
    emit d()->m_pSharpenCat2FeinheitSlider->valueUpdated();
    ASSERT_TRUE(d()->SharpenValues().bCat2PsfByHand);
    doublePress();
    EXPECT_EQ(radius->value(), radius->defaultValue());
    EXPECT_TRUE(d()->SharpenValues().bCat2PsfByHand);
    EXPECT_FLOAT_EQ(d()->SharpenValues().fCat2PsfAnchorRadius, 0.25f);
    EXPECT_FLOAT_EQ(d()->SharpenValues().fCat2PsfAnchorFeinheit, 0.9f);

    // A drag is a hand move.
    d()->SetSharpenPresetByIndex(14);
    const QPoint from = bar->handleRect().center();
    kftest::Press(bar, from);
    for (int dx = 1; dx <= 30; ++dx) kftest::Move(bar, from + QPoint(dx, 0));
    kftest::Release(bar, from + QPoint(30, 0));
    EXPECT_GT(radius->getValueF(), 0.25f);
    EXPECT_TRUE(d()->SharpenValues().bCat2PsfByHand);
    EXPECT_FLOAT_EQ(d()->SharpenValues().fCat2PsfAnchorRadius, 0.25f);
}

TEST_F(SharpenTest, ComboListsFollowTheCategory) {
    const int counts[8] = {2, 27, 8, 7, 9, 9, 3, 3};
    const int original[8] = {-1, 1, 2, 1, 1, 3, 3, 2};
    for (int c = 0; c <= 7; ++c) {
        const std::vector<int> rows = kfpp::SharpenPresetRows(c);
        EXPECT_EQ(int(rows.size()), counts[c]) << c;
        if (c > 0) {
            EXPECT_EQ(rows[1], original[c]) << c;
        }
    }
    // Choosing the user row applies nothing and recomputes nothing.
    d()->m_pSharpenPresetComboBox->setCurrentIndex(5);  // code 6
    EXPECT_EQ(comboCode(), 6);
    EXPECT_EQ(d()->m_pSharpenCat1IntensitySlider->value(), 50);
    EXPECT_EQ(m_host.updates, 1);
    d()->m_pSharpenPresetComboBox->setCurrentIndex(0);
    EXPECT_EQ(m_host.updates, 1);
    EXPECT_EQ(d()->m_pSharpenCat1IntensitySlider->value(), 50);
}

TEST_F(SharpenTest, CategoryClicksApplyTheOriginalPresetAndKeepTheirSlots) {
    // A new category with an empty slot: its original-image preset is
    // applied and recomputed once, and the slot stays empty.
    category(4)->click();
    EXPECT_TRUE(category(4)->isChecked());
    EXPECT_FALSE(category(1)->isChecked());
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->count(), 9);
    EXPECT_EQ(comboCode(), 1);
    EXPECT_EQ(m_host.updates, 1);
    EXPECT_TRUE(m_stack.bChanged);
    EXPECT_FALSE(d()->m_pSharpenGeneralActiveValues[3]);

    // Portrait category: preset 3 (method 2).
    category(5)->click();
    EXPECT_EQ(comboCode(), 3);
    EXPECT_TRUE(d()->m_pSharpenCategory3Button->isChecked());
    EXPECT_EQ(m_host.updates, 2);

    // A preset chosen in category 5 fills its slot.
    d()->m_pSharpenPresetComboBox->setCurrentIndex(4);  // code 20
    EXPECT_EQ(comboCode(), 20);
    EXPECT_TRUE(d()->m_pSharpenGeneralActiveValues[4]);
    EXPECT_EQ(m_host.updates, 3);
    // A slider move puts the combo back on the user row and fills the slot.
    d()->m_pSharpenCat3IntensitySlider->setValue(70);
    emit d()->m_pSharpenCat3IntensitySlider->valueUpdated();
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 0);
    EXPECT_FLOAT_EQ(d()->m_pSharpenCat3IntensityValues[4], 0.7f);
    EXPECT_EQ(m_host.updates, 4);

    // Away and back: the slot survives and comes back with one recompute.
    category(2)->click();
    EXPECT_EQ(comboCode(), 2);
    EXPECT_EQ(m_host.updates, 5);
    category(5)->click();
    EXPECT_EQ(m_host.updates, 6);
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(d()->m_pSharpenCat3IntensitySlider->value(), 70);
    EXPECT_TRUE(d()->m_pSharpenCategory3Button->isChecked());

    // The checked category clicked again: still checked, no recompute.
    category(5)->click();
    EXPECT_TRUE(category(5)->isChecked());
    EXPECT_EQ(m_host.updates, 6);
    EXPECT_EQ(d()->m_pSharpenCat3IntensitySlider->value(), 70);
    // ... and with an empty slot it only moves the combo to row 1.
    category(2)->click();
    d()->m_pSharpenCat1IntensitySlider->setValue(30);
    const int updates = m_host.updates;
    category(2)->click();
    EXPECT_EQ(m_host.updates, updates);
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 1);
    EXPECT_EQ(d()->m_pSharpenCat1IntensitySlider->value(), 30);

    // Category 7 hides the automatic buttons.
    category(7)->click();
    for (QPushButton* b : {d()->m_pSharpenCat1AutoButton, d()->m_pSharpenCat2AutoButton, d()->m_pSharpenCat3AutoButton})
        EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->count(), 3);

    // A new project empties the slots and returns to category 1, preset 1.
    d()->ResetSharpenForNewProject();
    EXPECT_TRUE(category(1)->isChecked());
    EXPECT_FALSE(category(7)->isChecked());
    for (bool filled : d()->m_pSharpenGeneralActiveValues) EXPECT_FALSE(filled);
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 1);
    EXPECT_TRUE(d()->m_pSharpenCategory2Button->isChecked());
    EXPECT_TRUE(d()->m_pSharpenRGB9Button->isChecked());
}

TEST_F(SharpenTest, AutomaticButtonsSelectTheRowOfTheIntendedPreset) {
    struct SAuto {
        const char* name;
        void (HDRPostProcessingDockWidget::*slot)();
        int method;
        // the intended codes for PSF 0.005, 0.012, 0.024 and 0.043
        int codes[4];
    };
    const SAuto autos[] = {
        {"general", &HDRPostProcessingDockWidget::SharpenCat1AutoButtonClicked, 1, {4, 5, 6, 7}},
        {"deblur", &HDRPostProcessingDockWidget::SharpenCat2AutoButtonClicked, 2, {13, 14, 15, 16}},
        {"portrait", &HDRPostProcessingDockWidget::SharpenCat3AutoButtonClicked, 3, {19, 20, 21, 22}},
    };
    const float psfs[5] = {0.004f, 0.005f, 0.012f, 0.024f, 0.043f};
    for (const SAuto& a : autos) {
        for (int c = 1; c <= 7; ++c) {
            for (int k = 0; k < 5; ++k) {
                SCOPED_TRACE(QStringLiteral("%1 category %2 psf %3").arg(QLatin1String(a.name)).arg(c).arg(psfs[k]).toStdString());
                if (a.method == 2 && c == 3) continue;  // the haze branch reads the luminance levels
                d()->ResetSharpenForNewProject();
                if (c != 1) category(c)->click();
                d()->SharpenPresetComboBoxToIndex(0);
                m_dialogs.Clear();
                d()->SetPSFEstimate(psfs[k]);
                (d()->*a.slot)();
                if (k == 0) {
                    ASSERT_EQ(m_dialogs.Requests().size(), 1u);
                    EXPECT_EQ(m_dialogs.Requests()[0].title, QStringLiteral("Korrektur nicht notwendig"));
                    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 0);
                    continue;
                }
                EXPECT_TRUE(m_dialogs.Requests().empty());
                // The row chosen holds the intended code; a list without it
                // keeps the combo where it was.
                const int intended = a.codes[k - 1];
                if (d()->m_pSharpenPresetComboBox->findData(intended, Qt::UserRole) >= 0) {
                    EXPECT_EQ(comboCode(), intended);
                } else {
                    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 0);
                }
                // In category 1 and in the method's own category the preset is
                // always there.
                const int own = a.method == 1 ? 2 : a.method == 2 ? 4 : 5;
                if (c == 1 || c == own) {
                    EXPECT_EQ(comboCode(), intended);
                }
            }
        }
    }
}

TEST_F(SharpenTest, AutomaticButtonsAtTheEdgesOfTheirSteps) {
    // PSF exactly 0.005 does not refuse; general in category 1 takes code 4.
    d()->SharpenPresetComboBoxToIndex(0);
    d()->SetPSFEstimate(0.005f);
    d()->SharpenCat1AutoButtonClicked();
    EXPECT_EQ(comboCode(), 4);
    EXPECT_EQ(m_host.updates, 1);
    // The same position again reports no change and applies nothing.
    d()->SharpenCat1AutoButtonClicked();
    EXPECT_EQ(m_host.updates, 1);
    // Deblur in category 1 for a strong blur: code 18 (maximum).
    d()->SetPSFEstimate(0.2f);
    d()->SharpenCat2AutoButtonClicked();
    EXPECT_EQ(comboCode(), 18);
    // Category 2 lists no deblur presets: the combo stays as it is.
    category(2)->click();
    const int row = d()->m_pSharpenPresetComboBox->currentIndex();
    d()->SharpenCat2AutoButtonClicked();
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), row);
    // Category 6 lists one portrait entry only: unchanged as well.
    category(6)->click();
    d()->SetPSFEstimate(0.03f);
    d()->SharpenCat3AutoButtonClicked();
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 1);
    EXPECT_EQ(m_dialogs.Requests().size(), 0u);

    // Haze category: the luminance spread decides.
    category(3)->click();
    struct SLevels {
        float l5, l50, l95;
        int code;  // -1 refusal
    };
    const SLevels levels[] = {
        {0.02f, 0.5f, 0.98f, -1},   // h = 0.016
        {0.1f, 0.5f, 0.9f, 9},      // h = 0.08
        {0.2f, 0.45f, 0.8f, 10},    // h = 0.18
        {0.3f, 0.3f, 0.6f, 11},     // h = 0.36
        {0.5f, 0.1f, 0.5f, 12},     // h = 0.56
    };
    for (const SLevels& l : levels) {
        SCOPED_TRACE(l.code);
        d()->SharpenPresetComboBoxToIndex(0);
        m_dialogs.Clear();
        d()->SetLuminanceLevels(l.l5, l.l50, l.l95);
        d()->SharpenCat2AutoButtonClicked();
        if (l.code < 0) {
            ASSERT_EQ(m_dialogs.Requests().size(), 1u);
            EXPECT_TRUE(m_dialogs.Requests()[0].text.contains(QLatin1String("brillanten Eindruck")));
            EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 0);
        } else {
            EXPECT_EQ(comboCode(), l.code);
        }
    }
}

TEST_F(SharpenTest, ColourSpaceButtonsHandTheirWeightsOn) {
    d()->m_pSharpenRGB2Button->click();
    ASSERT_EQ(m_host.weights.size(), 1u);
    EXPECT_FLOAT_EQ(m_host.weights[0][0], 0.8f);
    EXPECT_FLOAT_EQ(m_host.weights[0][1], 0.1f);
    EXPECT_FLOAT_EQ(m_host.weights[0][2], 0.1f);
    EXPECT_EQ(m_host.updates, 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d()->SharpenRGBButtons()[i]->isChecked(), i == 2) << i;
    EXPECT_EQ(d()->m_pSharpenPresetComboBox->currentIndex(), 1);
    // The row-1 start of an empty slot is not stored.
    EXPECT_FALSE(d()->m_pSharpenGeneralActiveValues[0]);

    // The checked button again: the weights again, nothing stored, no
    // recompute; it stays checked.
    d()->m_pSharpenRGB2Button->click();
    EXPECT_EQ(m_host.weights.size(), 2u);
    EXPECT_EQ(m_host.updates, 1);
    EXPECT_TRUE(d()->m_pSharpenRGB2Button->isChecked());

    // The automatic button tells the run to measure the weights.
    EXPECT_FALSE(d()->AutomaticLuminanceWeights());
    d()->m_pSharpenRGB0Button->click();
    EXPECT_TRUE(d()->AutomaticLuminanceWeights());
    d()->ResetSharpenRGBButtons();
    EXPECT_FALSE(d()->AutomaticLuminanceWeights());
    EXPECT_FLOAT_EQ(m_host.weights.back()[1], 0.5f);
}

TEST_F(SharpenTest, DependentSlidersAtTheirThreshold) {
    EXPECT_TRUE(kfpp::SharpenDependentVisible(1, 0.001f));
    EXPECT_FALSE(kfpp::SharpenDependentVisible(2, 0.001f));
    EXPECT_FALSE(kfpp::SharpenDependentVisible(3, 0.001f));
    EXPECT_FALSE(kfpp::SharpenDependentVisible(1, 0.0009f));
    EXPECT_TRUE(kfpp::SharpenDependentVisible(2, 0.0011f));

    // On the dock: the first step of each block's strength shows them.
    d()->SetSharpenPresetByIndex(2);
    EXPECT_TRUE(d()->m_pSharpenCat1QualitySlider->isHidden());
    d()->m_pSharpenCat1IntensitySlider->setValue(1);
    emit d()->m_pSharpenCat1IntensitySlider->valueUpdated();
    EXPECT_FALSE(d()->m_pSharpenCat1QualitySlider->isHidden());
    EXPECT_TRUE(d()->m_pSharpenCat1ResetButton->isEnabled());
    d()->m_pSharpenCat1ResetButton->click();
    EXPECT_TRUE(d()->m_pSharpenCat1QualitySlider->isHidden());
    EXPECT_FALSE(d()->m_pSharpenCat1ResetButton->isEnabled());

    d()->SetSharpenPresetByIndex(1);
    d()->m_pSharpenCat2IntensitySlider->setValue(1);
    emit d()->m_pSharpenCat2IntensitySlider->valueUpdated();
    EXPECT_FALSE(d()->m_pSharpenCat2RadiusSlider->isHidden());
    EXPECT_FALSE(d()->m_pSharpenCat2FeinheitSlider->isHidden());

    // The colour type alone enables block 1's reset.
    d()->SetSharpenPresetByIndex(8);
    d()->m_pSharpenCat1IntensitySlider->setValue(0);
    d()->SharpenResetCat1ButtonEnable();
    EXPECT_TRUE(d()->m_pSharpenCat1ResetButton->isEnabled());
    // A photographic slider enables the general reset, which restores it.
    d()->m_pSharpenGeneralFogSlider->setValue(40);
    emit d()->m_pSharpenGeneralFogSlider->valueUpdated();
    EXPECT_TRUE(d()->m_pSharpenGeneralResetButton->isEnabled());
    d()->m_pSharpenGeneralResetButton->click();
    EXPECT_EQ(d()->m_pSharpenGeneralFogSlider->value(), 0);
    EXPECT_FALSE(d()->m_pSharpenGeneralResetButton->isEnabled());
}

TEST_F(SharpenTest, MethodButtonsStayExclusive) {
    d()->m_pSharpenCategory2Button->click();  // the checked one: no change
    EXPECT_TRUE(d()->m_pSharpenCategory2Button->isChecked());
    EXPECT_EQ(m_host.updates, 0);
    d()->m_pSharpenCategory3Button->click();
    EXPECT_TRUE(d()->m_pSharpenCategory3Button->isChecked());
    EXPECT_FALSE(d()->m_pSharpenCategory2Button->isChecked());
    EXPECT_FALSE(d()->m_pSharpenCat3IntensitySlider->isHidden());
    EXPECT_TRUE(d()->m_pSharpenCat2IntensitySlider->isHidden());
    EXPECT_EQ(m_host.updates, 1);
    EXPECT_EQ(d()->GetSharpenCategory(), 2);
}

TEST_F(SharpenTest, ARunReadsOneConsistentSnapshotWhileTheDockChanges) {
    // A batch thread copies the values while the GUI thread switches
    // presets: every copy is one whole preset, never a mix.
    d()->SetSharpenPresetByIndex(7);
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0}, reads{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const kfpp::SSharpenValues v = m_dock->SharpenValues();
            const bool deblur = v.iCategory == 1 && v.fCat2Intensity > 0.9f && v.fCat2Feinheit > 0.79f;
            const bool general = v.iCategory == 0 && v.fCat1Intensity > 0.79f && v.fCat2Intensity == 0.0f;
            if (!deblur && !general) ++mixed;
            ++reads;
        }
    });
    for (int i = 0; i < 400 || reads.load() < 100; ++i) d()->SetSharpenPresetByIndex(i % 2 ? 18 : 7);
    stop = true;
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

TEST_F(SharpenTest, RefusalBoxIsAnInformationWithOkOnly) {
    d()->SetPSFEstimate(0.001f);
    d()->SharpenCat1AutoButtonClicked();
    ASSERT_EQ(m_dialogs.Requests().size(), 1u);
    EXPECT_TRUE(m_dialogs.Requests()[0].text.contains(QLatin1String("scharfen Eindruck")));
    EXPECT_TRUE(m_dialogs.Requests()[0].yesText.isEmpty());
    EXPECT_EQ(m_dialogs.Requests()[0].noText, QStringLiteral("Ok"));
    EXPECT_EQ(m_host.updates, 0);
}

TEST_F(DockTest, SharpeningScreenshots) {
    QTranslator german;
    ASSERT_TRUE(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    Build();
    m_main->resize(420, 1500);
    kftest::ShowAndWait(m_main.get());
    // Each picture shows a category pressed and one of its presets chosen.
    auto shot = [&](int cat, int preset, const char* name) {
        SCOPED_TRACE(name);
        QPushButton* category = m_dock->SharpenPresetCategoryButtons()[cat - 1];
        category->click();
        const int row = m_dock->m_pSharpenPresetComboBox->findData(preset, Qt::UserRole);
        ASSERT_GE(row, 0) << "preset " << preset << " is not in category " << cat;
        m_dock->m_pSharpenPresetComboBox->setCurrentIndex(row);
        QApplication::processEvents();
        kftest::Screenshot(m_dock->m_pSharpenGroupBox, QLatin1String(name));
        EXPECT_TRUE(category->isChecked());
        for (QPushButton* other : m_dock->SharpenPresetCategoryButtons())
            if (other != category) { EXPECT_FALSE(other->isChecked()); }
        kftest::ExpectShows(m_dock->m_pSharpenGroupBox, {m_dock->m_pSharpenPresetComboBox->itemText(row)});
    };
    shot(1, 6, "pp_sharpen_category1_general");
    shot(3, 11, "pp_sharpen_category3_haze_deblur");
    shot(5, 21, "pp_sharpen_category5_portrait");
    shot(4, 16, "pp_sharpen_category4_deblur");

    std::unique_ptr<HDRMessageBox> box = HDRPostProcessingDockWidget::MakeSharpenRefusalBox(
        nullptr, HDRPostProcessingDockWidget::tr("Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer "
                                                 "Unschärfekorrektur wird abgeraten, um den Eindruck der "
                                                 "Überschärfung zu vermeiden."));
    box->show();
    kftest::Screenshot(box.get(), QStringLiteral("pp_sharpen_refusal_box"));
    kftest::ExpectShows(box.get(), {QStringLiteral("Ok")});
    EXPECT_TRUE(kftest::VisibleTexts(box.get()).join(QLatin1Char(' ')).contains(QLatin1String("scharfen Eindruck")));
    box->hide();
    QCoreApplication::removeTranslator(&german);
}
