// The exposure series dock inside the real main window: its place in the
// constructor and the work stages, and a series of three exposures of a
// photograph (darkened, as taken, brightened) edited through the dock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "common/test_images.h"
#include "gui/controls.h"
#include "gui/docks/exposure_dock.h"
#include "gui/docks/exposure_group_box.h"
#include "gui/exposure_label.h"
#include "gui/hdr_slider.h"
#include "gui/spin_boxes.h"
#include "gui_support.h"
#include "image_slots_support.h"
#include "photo_support.h"
#include "model/project.h"
#include "presets/presets_dock.h"

namespace {

using kfphototest::PhotoExposure;

// The main window with its real exposure dock (the shared fixture puts
// stand-ins in the work docks' places).
class ExposureDockWindowTest : public kfimgtest::ImageWindowTest {
protected:
    void SetUp() override {
        ImageWindowTest::SetUp();
        dock = w->findChild<HDRExposureDockWidget*>(QStringLiteral("m_pExposureSeriesDock"));
        ASSERT_NE(dock, nullptr);
        delete static_cast<QObject*>(w->m_pExposureSeriesDock);
        w->m_pExposureSeriesDock = dock;
        box = dock->GroupBox();
    }

    // Darkened, as taken (the master) and brightened, sorted darkest first.
    CExposureSeries* LoadThree() {
        kftest::Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
        if (photo.width == 0) photo = kftest::photoCrop();
        auto* s = new CExposureSeries();
        EXPECT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("astronaut.png"), 0.5f)));
        EXPECT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("astronaut_dunkel.png"), 0.3f)));
        EXPECT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("astronaut_hell.png"), 0.7f)));
        s->CalculateHDR(true, true);
        delete w->Document().m_pSeries;
        w->Document().m_pSeries = s;
        merges.calls = 0;
        w->SwitchToWorkingView(true, false);
        return s;
    }
    bool shown(QWidget* widget) const { return widget->isVisibleTo(w.get()); }

    HDRExposureDockWidget* dock = nullptr;
    HDRExposureGroupBox* box = nullptr;
};

}  // namespace

TEST_F(ExposureDockWindowTest, TheDockIsBuiltFirstAndFollowsTheStages) {
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungsreihe"));
    EXPECT_EQ(dock->parent(), w.get());
    // Its project keys are saved and loaded before the other docks'.
    ASSERT_TRUE(dock->IsRegistered());
    EXPECT_LT(dock->Slot(), static_cast<IProject*>(w->m_pPostProcessingDockWidget)->Slot());
    if (auto* presets = w->findChild<HDRPresetsDockWidget*>()) {
        EXPECT_LT(dock->Slot(), static_cast<IProject*>(presets)->Slot());
    }

    w->restoreDefaultWindowState();
    kftest::ShowAndWait(w.get());
    struct Row {
        int stage;
        bool shown;
    } rows[] = {{1, true}, {2, true}, {3, false}, {4, false}, {0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        w->ShowWorkflowDocks(r.stage);
        EXPECT_EQ(shown(dock), r.shown);
    }
    // Brought to the front by the user, the dock switches to stage 1.
    w->ShowWorkflowDocks(4);
    ASSERT_TRUE(w->postProcessingAct->isChecked());
    emit dock->visibilityChanged(true);
    EXPECT_FALSE(w->postProcessingAct->isChecked());
    EXPECT_TRUE(shown(dock));
    EXPECT_TRUE(w->IsExposureStage());
}

TEST_F(ExposureDockWindowTest, ANewProjectSelectsEqualWeights) {
    LoadThree();
    kftest::Click(box->ColourLabel(), QPoint(20, 20));
    ASSERT_TRUE(box->DisplayToggle());
    dock->ResetPresetToIndex(3);
    w->saveProjectAct->setEnabled(false);  // nothing to save: no question
    EXPECT_TRUE(w->newProject());
    EXPECT_FALSE(box->DisplayToggle());
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), HDRExposureDockWidget::eWeightEqual);
    EXPECT_TRUE(box->isHidden());
}

TEST_F(ExposureDockWindowTest, ThumbnailsSwitchTheCentralPreview) {
    CExposureSeries* s = LoadThree();
    CExposure* first = s->GetExposure(0);
    ASSERT_NE(first, s->m_pMaster);
    EXPECT_TRUE(w->IsExposureStage());
    EXPECT_EQ(box->Exposure(), first);
    EXPECT_EQ(dock->ShownCount(), 1);
    EXPECT_TRUE(dock->m_sTitle.contains(QStringLiteral("3"))) << dock->m_sTitle.toStdString();
    const QImage result = w->LastViewPixmap().toImage();

    kftest::Click(box->ColourLabel(), QPoint(20, 20));
    EXPECT_EQ(w->Document().m_pDisplayedExposure, first);
    EXPECT_TRUE(w->Document().m_bDisplayedExposureColour);
    EXPECT_NE(w->LastViewPixmap().toImage(), result);
    EXPECT_TRUE(box->ColourLabel()->IsSelected());
    EXPECT_FALSE(box->WeightLabel()->IsSelected());

    kftest::Click(box->WeightLabel(), QPoint(20, 20));
    EXPECT_EQ(w->Document().m_pDisplayedExposure, first);
    EXPECT_FALSE(w->Document().m_bDisplayedExposureColour);
    EXPECT_FALSE(box->ColourLabel()->IsSelected());
    EXPECT_TRUE(box->WeightLabel()->IsSelected());
    EXPECT_EQ(w->LastViewPixmap().toImage().pixel(10, 10), first->GetWeightMapPixmap(-1, -1).toImage().pixel(10, 10));

    w->resize(1400, 900);
    kftest::ShowAndWait(w.get());
    // The stand-ins of the other docks are empty: the picture shows this dock.
    for (QWidget* standIn : {static_cast<QWidget*>(w->m_pHDROperatorDock), static_cast<QWidget*>(w->m_pPresetsDockWidget)})
        standIn->hide();
    QApplication::processEvents();
    kftest::Screenshot(w.get(), QStringLiteral("mainwindow_exposure_weightmap"));

    // The selected thumbnail again: the result returns, nothing selected.
    kftest::Click(box->WeightLabel(), QPoint(20, 20));
    EXPECT_EQ(w->Document().m_pDisplayedExposure, nullptr);
    EXPECT_EQ(w->LastViewPixmap().toImage(), result);
    EXPECT_FALSE(box->ColourLabel()->IsSelected());
    EXPECT_FALSE(box->WeightLabel()->IsSelected());
}

TEST_F(ExposureDockWindowTest, UntickingWeightsAndPresetsRecompute) {
    CExposureSeries* s = LoadThree();
    CExposure* first = s->GetExposure(0);
    // Unticking switches the exposure off and recomputes; the dock follows.
    box->setChecked(false);
    emit box->clicked(false);
    EXPECT_FALSE(first->m_bActive);
    EXPECT_GE(merges.calls, 1);
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    emit box->clicked(true);
    EXPECT_TRUE(first->m_bActive);

    // A weight preset reaches the main window with the marker: the preset
    // stays selected and the exposure takes the slider's value.
    merges.calls = 0;
    dock->WeightPresetComboBox()->setCurrentIndex(HDRExposureDockWidget::eWeightLuminance);
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), HDRExposureDockWidget::eWeightLuminance);
    EXPECT_FLOAT_EQ(first->m_fGlobalWeight, float(box->WeightSlider()->value()) / 100.0f);
    EXPECT_GE(first->m_fGlobalWeight, 0.0f);
    EXPECT_GE(merges.calls, 1);

    // The user's own weight makes the weights custom.
    box->WeightSlider()->spinBox()->setValue(30);
    EXPECT_FLOAT_EQ(first->m_fGlobalWeight, 0.30f);
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), HDRExposureDockWidget::eWeightCustom);
}

TEST_F(ExposureDockWindowTest, SyntheticAndDeleteThroughTheDock) {
    CExposureSeries* s = LoadThree();
    CExposure* first = s->GetExposure(0);
    ASSERT_FALSE(box->DeleteButton()->isHidden());
    ASSERT_TRUE(box->MasterLabel()->isHidden());

    // Made synthetic, the exposure shows as synthetic with its exposure value.
    w->syntheticExposure(first);
    ASSERT_TRUE(first->m_bSynthetic);
    EXPECT_EQ(box->Exposure(), first);
    EXPECT_TRUE(box->SyntheticCheckBox()->isChecked());
    EXPECT_TRUE(shown(box->ExposureValueSlider()));
    EXPECT_TRUE(box->ExposureValueSlider()->isEnabled());
    box->ExposureValueSlider()->spinBox()->setValue(-40);  // darker: (−40 + 100) / 200
    EXPECT_FLOAT_EQ(first->m_fExposureValue, 0.3f);

    // Deleting it leaves two; the dock then shows the master.
    w->resize(1400, 900);
    kftest::ShowAndWait(w.get());
    kftest::Click(box->DeleteButton(), QPoint(5, 5));
    EXPECT_EQ(s->GetExposureCount(), 2);
    EXPECT_EQ(box->Exposure(), s->m_pMaster);
    EXPECT_FALSE(box->MasterLabel()->isHidden());
    EXPECT_TRUE(box->DeleteButton()->isHidden());
    EXPECT_TRUE(dock->m_sTitle.contains(QStringLiteral("2"))) << dock->m_sTitle.toStdString();
    EXPECT_TRUE(w->IsExposureStage());
}

// A photo alone in its series keeps no full-size weight maps after its
// merge; showing its weight map at natural size has them made as the merge
// made them, and the view shows them.
TEST_F(ExposureDockWindowTest, ASinglePhotosWeightMapIsMadeForItsView) {
    kftest::Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.width == 0) photo = kftest::photoCrop();
    // Outside the preview mode: the full size is what is merged and shown.
    const bool preview = kfmodel::PreviewMode();
    kfmodel::SetPreviewMode(false);
    struct Restore {
        bool on;
        ~Restore() { kfmodel::SetPreviewMode(on); }
    } restore{preview};
    auto* s = new CExposureSeries();
    ASSERT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("astronaut.png"), 0.5f)));
    s->CalculateHDR(true, true);
    ASSERT_FALSE(s->m_vImage.empty());
    delete w->Document().m_pSeries;
    w->Document().m_pSeries = s;
    w->SwitchToWorkingView(true, false);
    CExposure* only = s->GetExposure(0);
    ASSERT_NE(only, nullptr);
    EXPECT_TRUE(only->m_vWeightMap.empty());
    kftest::Click(box->WeightLabel(), QPoint(20, 20));
    ASSERT_EQ(only->m_vWeightMap.size(), size_t(only->m_iWidth) * size_t(only->m_iHeight));
    const QImage view = w->LastViewPixmap().toImage();
    EXPECT_EQ(view.size(), QSize(only->m_iWidth, only->m_iHeight));
    EXPECT_EQ(view.pixel(10, 10), only->GetWeightMapPixmap(-1, -1).toImage().pixel(10, 10));
}
