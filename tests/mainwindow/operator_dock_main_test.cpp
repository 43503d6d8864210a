// The merge operator dock in the real main window: three bracketed exposures
// of a photograph form one series, the dock's operator choice and its
// dynamics reach the merged result through the series, the hand-off texts
// reach the dock, a new project resets it, and a series merged with
// "Entropie" goes on through post-processing into saved files.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "app/program_settings.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/docks/operator_dock.h"
#include "gui/hdr_slider.h"
#include "gui/raw/raw_development_window.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "merge/merge_engine.h"
#include "photo_support.h"
#include "postprocessing/postprocessing_dock.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"

namespace {

using kfphototest::PhotoExposure;

// The photograph smoothly enlarged to twice its size (so the loader takes
// it), as a 16-bit TIFF.
QString writePhoto(const QString& path, const kftest::Rgb16Image& small) {
    return kfphototest::writeTiff16(path, kftest::scaledImage(small, small.width * 2, small.height * 2));
}

// Mean luminance (0.3 R + 0.5 G + 0.2 B) of a 16-bit RGB result.
double meanLuminance(const std::vector<unsigned short>& rgb) {
    double sum = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) sum += 0.3 * rgb[i] + 0.5 * rgb[i + 1] + 0.2 * rgb[i + 2];
    return rgb.empty() ? 0.0 : sum / double(rgb.size() / 3);
}

// Mean absolute difference of two results of the same size, per sample.
double meanDifference(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b) {
    if (a.size() != b.size() || a.empty()) return 0.0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

kftest::Rgb16Image coffeePhoto() {
    kftest::Rgb16Image photo = kftest::skimagePhoto("coffee.png");
    if (photo.width == 0) photo = kftest::photoCrop();
    return photo;
}

class OperatorDockInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        kfpipeline::SetKernelRunner(nullptr);
        kf::merge::InstallMergeEngine();
        CProgramSettings::Instance()->m_bRealtimeMode = true;
        CProgramSettings::Instance()->SetPreviewMode(true);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        dock = w->OperatorDock();
    }
    void TearDown() override {
        w.reset();
        stack.reset();
        kfmodel::SetMergeEngine(nullptr);
        GUI::SetDialogService(nullptr);
        CProgramSettings::Instance()->m_bRealtimeMode = true;
        CProgramSettings::Instance()->SetPreviewMode(true);
        MP_UI_SetAskToSaveProject(1);
    }

    // Three bracketed exposures of the coffee photograph (or the committed
    // crop when the photograph is not installed): darkened, as taken (the
    // master) and brightened, made in memory and handed to the window the
    // way a finished load leaves them (the program opens one photograph per
    // series, so the bracket cannot come from three files).
    CExposureSeries* MakeBracketedSeries() {
        const kftest::Rgb16Image photo = coffeePhoto();
        if (photo.width == 0) return nullptr;
        auto* s = new CExposureSeries();
        EXPECT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("coffee.png"), 0.5f)));
        EXPECT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("coffee_dunkel.png"), 0.25f)));
        EXPECT_TRUE(s->AppendExposure(PhotoExposure(photo, QStringLiteral("coffee_hell.png"), 0.75f)));
        delete w->Document().m_pSeries;
        w->Document().m_pSeries = s;
        // The series takes the dock's current choice, as at the start of a load.
        w->PrepareSeriesForOperator();
        s->CalculateHDR(true, true);
        w->SwitchToWorkingView(true, false);
        return s->GetExposureCount() == 3 ? s : nullptr;
    }

    std::vector<unsigned short> Result() const {
        int width = 0, height = 0;
        const unsigned short* p = w->GetHDRImage(width, height);
        return p ? std::vector<unsigned short>(p, p + size_t(width) * height * 3) : std::vector<unsigned short>();
    }

    QTemporaryDir dir;
    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<HDRMainWindow> w;
    std::unique_ptr<CPostProcessing> stack;
    HDROperatorDockWidget* dock = nullptr;
};

}  // namespace

TEST_F(OperatorDockInWindow, TheWindowBuildsTheDockWithItsNameTitleAndMirror) {
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->objectName(), QStringLiteral("m_pHDROperatorDock"));
    // The window's own reset after the dock's selects the second operator.
    EXPECT_EQ(dock->GetOperatorKernel(), QStringLiteral("MP_calcPixelFastHDRentropy"));
    EXPECT_EQ(dock->DevelopmentWindow(), w->m_pRAWDevelopmentWindow);
    // The parameter pages' tooltips are in the theme's colours: no tag left.
    const QString sheet = dock->m_pParameterStack->styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("QToolTip")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("STYLE_"))) << sheet.toStdString();
    // The hand-off texts reach the dock.
    w->SetImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    EXPECT_FALSE(dock->m_pExportPSButton->isHidden());
    EXPECT_FALSE(dock->m_pExportCancelButton->isHidden());
    w->SetImportApplication(QStringLiteral("none"), QString());
    EXPECT_TRUE(dock->m_pExportPSButton->isHidden());
    EXPECT_TRUE(dock->m_pExportCancelButton->isHidden());
}

TEST_F(OperatorDockInWindow, EntropyAndTheDynamicsChangeTheMergedResultOfABracketedSeries) {
    ASSERT_NE(dock, nullptr);
    CExposureSeries* s = MakeBracketedSeries();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(w->IsExposureStage());
    // "Durchschnitt" from the operator list.
    dock->m_pOperatorList->setCurrentRow(0);
    EXPECT_EQ(s->m_sMergeKernel, QStringLiteral("MP_calcPixelHDRaverage"));
    const std::vector<unsigned short> average = Result();
    ASSERT_FALSE(average.empty());

    // "Entropie" from the dock's presets, as a user picks it: the merge
    // weighs the exposures differently, so the picture changes visibly.
    dock->m_pPresetComboBox->setCurrentIndex(3);
    EXPECT_EQ(s->m_sMergeKernel, QStringLiteral("MP_calcPixelFastHDRentropy"));
    EXPECT_FLOAT_EQ(s->m_fParams[4][0], 0.2f);
    const std::vector<unsigned short> entropy = Result();
    ASSERT_EQ(entropy.size(), average.size());
    const double operatorChange = meanDifference(entropy, average);
    EXPECT_GT(operatorChange, 100.0) << "mean change per sample of 65535";

    // The dynamics slider reaches the series and the result again: above
    // its middle the curve lifts the mid-tones; back at the middle the
    // "Entropie" result returns unchanged.
    dock->m_pSigmoidSlider->setValueF(0.85f);
    dock->sigmoidSliderValueChanged();
    EXPECT_FLOAT_EQ(s->m_fDynamics, dock->GetDynamics());
    EXPECT_FLOAT_EQ(s->m_fDynamics, 0.85f);
    const std::vector<unsigned short> dynamic = Result();
    ASSERT_EQ(dynamic.size(), entropy.size());
    EXPECT_GT(meanLuminance(dynamic), meanLuminance(entropy) * 1.05)
        << meanLuminance(entropy) << " -> " << meanLuminance(dynamic);

    dock->m_pSigmoidSlider->setValueF(0.5f);
    dock->sigmoidSliderValueChanged();
    EXPECT_FLOAT_EQ(s->m_fDynamics, 0.5f);
    EXPECT_EQ(Result(), entropy);
    w->resize(1400, 900);
    kftest::ShowAndWait(w.get());
    kftest::Screenshot(w.get(), QStringLiteral("operator_dock_main_window_entropy"));
}

TEST_F(OperatorDockInWindow, ANewProjectResetsTheDockWithoutLeavingTheStartScreen) {
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(MakeBracketedSeries(), nullptr);
    w->resize(1400, 900);
    kftest::ShowAndWait(w.get());
    ASSERT_TRUE(dock->isVisible());
    dock->m_pDepthmapInvertButton->setChecked(true);
    dock->m_pDepthmapSmoothSlider->setValueF(0.9f);
    dock->m_pPresetComboBox->setCurrentIndex(1);
    ASSERT_NE(dock->GetOperatorKernel(), QString());
    MP_UI_SetAskToSaveProject(0);

    QSignalSpy updated(dock, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(dock, &HDROperatorDockWidget::operatorUpdatedForced);
    ASSERT_TRUE(w->newProject());
    QApplication::processEvents();
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    // The dock is back at the window's start choice: "HDR Preset Entropie
    // weich", the depth map plain and half smoothed.
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->GetOperatorKernel(), QStringLiteral("MP_calcPixelFastHDRentropy"));
    EXPECT_FALSE(dock->m_pDepthmapInvertButton->isChecked());
    EXPECT_FLOAT_EQ(dock->m_pDepthmapSmoothSlider->getValueF(), 0.5f);
    // The reset told the window nothing, so it stays on the start screen:
    // no work dock, no picture.
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(forced.count(), 0);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(w->m_pExposureSeriesDock->isVisible());
    EXPECT_FALSE(w->m_pPostProcessingDockWidget->isVisible());
    EXPECT_FALSE(w->IsExposureStage());
    EXPECT_FALSE(w->postProcessingAct->isChecked());
    kftest::Screenshot(w.get(), QStringLiteral("operator_dock_main_window_new_project"));

    // The next series gets the reset choice.
    CExposureSeries* next = MakeBracketedSeries();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->m_sMergeKernel, QStringLiteral("MP_calcPixelFastHDRentropy"));
    EXPECT_FLOAT_EQ(next->m_fParams[4][0], 0.2f);
}

// The end-to-end path with the merge operator: the photograph opened
// through the window, two more exposures of it (darker, brighter) added on
// the exposure stage, "Entropie" chosen on this dock, then the sharpening
// area of the post-processing dock, and the result saved as 16-bit TIFF and
// as JPEG through the dialog service. Both files read back with the
// photograph's size, sharper at the edges than the merged picture, with its
// flat areas still clean.
TEST_F(OperatorDockInWindow, AnEntropyMergedBracketIsSharpenedAndSaved) {
    ASSERT_NE(dock, nullptr);
    // Interactive use keeps the full-size buffers.
    CProgramSettings::Instance()->SetPreviewMode(false);
    const kftest::Rgb16Image photo = coffeePhoto();
    ASSERT_GT(photo.width, 0);
    const QString file = writePhoto(dir.filePath(QStringLiteral("coffee.tif")), photo);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(w->loadExposureLatitude(QStringList{file}, true));
    CExposureSeries* s = w->Document().m_pSeries;
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetExposureCount(), 1);

    // Back to the exposure stage; two computed exposures of the photograph,
    // one darker and one brighter.
    w->editExposureLatitude();
    EXPECT_TRUE(w->IsExposureStage());
    const float values[2] = {0.25f, 0.75f};
    for (float value : values) {
        w->syntheticExposure(nullptr);
        CExposure* added = nullptr;
        for (int i = 0; i < s->GetExposureCount(); ++i)
            if (s->GetExposure(i)->m_bSynthetic && s->GetExposure(i)->m_fExposureValue == 0.5f)
                added = s->GetExposure(i);
        ASSERT_NE(added, nullptr) << value;
        w->synExposureValueChanged(added, value);
        EXPECT_FLOAT_EQ(added->m_fExposureValue, value);
    }
    ASSERT_EQ(s->GetExposureCount(), 3);

    // "Durchschnitt", then "Entropie" on this dock.
    dock->m_pOperatorList->setCurrentRow(0);
    EXPECT_EQ(s->m_sMergeKernel, QStringLiteral("MP_calcPixelHDRaverage"));
    const std::vector<unsigned short> average = Result();
    dock->m_pPresetComboBox->setCurrentIndex(3);
    EXPECT_EQ(s->m_sMergeKernel, QStringLiteral("MP_calcPixelFastHDRentropy"));
    const std::vector<unsigned short> merged = Result();
    ASSERT_EQ(merged.size(), size_t(photo.width) * 2 * photo.height * 2 * 3);
    EXPECT_GT(meanDifference(merged, average), 100.0);
    const QImage mergedPicture = kfphototest::toQImage(merged.data(), photo.width * 2, photo.height * 2);

    // On to post-processing, as the toolbar's action does.
    w->postProcessingAct->trigger();
    EXPECT_FALSE(w->IsExposureStage());
    HDRPostProcessingDockWidget* pp = w->m_pPostProcessingDockWidget;
    ASSERT_NE(pp, nullptr);
    if (!w->Document().m_pStack) {
        // No preset tile chose a stack: the sharpening assistant works alone.
        stack = std::make_unique<CPostProcessing>();
        w->updatePostProcessing(stack.get(), nullptr, false);
    }
    ASSERT_NE(w->Document().m_pStack, nullptr);
    EXPECT_EQ(pp->GetPostProcessing(), w->Document().m_pStack);

    // The picture as the chosen preset tile leaves it, saved once for
    // comparison.
    const QString plain = dir.filePath(QStringLiteral("coffee_preset.tiff"));
    dialogs.AnswerSaveFile(plain);
    ASSERT_TRUE(w->saveResultImage(QString(), false));
    const QImage plainPicture = kfphototest::readBack(plain, nullptr);
    ASSERT_EQ(plainPicture.size(), QSize(photo.width * 2, photo.height * 2));

    // The general sharpening category, its strong preset, then a stronger
    // block 1 strength by hand.
    pp->m_pSharpenPresetCat2Button->click();
    const int row = pp->m_pSharpenPresetComboBox->findData(6, Qt::UserRole);
    ASSERT_GE(row, 0);
    pp->m_pSharpenPresetComboBox->setCurrentIndex(row);
    pp->m_pSharpenCat1IntensitySlider->innerSlider()->setValue(80);
    EXPECT_NEAR(pp->GetSharpenCat1Intensity(), 0.8f, 0.001f);

    const QString tiff = dir.filePath(QStringLiteral("coffee_entropie.tiff"));
    const QString jpeg = dir.filePath(QStringLiteral("coffee_entropie.jpg"));
    for (const QString& target : {tiff, jpeg}) {
        dialogs.AnswerSaveFile(target);
        EXPECT_TRUE(w->saveResultImage(QString(), false)) << target.toStdString();
        EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
    }
    EXPECT_EQ(dialogs.Mismatches(), 0);

    const double g0 = kfphototest::meanEdgeGradient(mergedPicture);
    int flatBlocks = 0;
    const double n0 = kfphototest::flatBlockNoise(mergedPicture, mergedPicture, 1.5, &flatBlocks);
    ASSERT_GT(flatBlocks, 0);
    for (const QString& target : {tiff, jpeg}) {
        SCOPED_TRACE(target.toStdString());
        bool sixteen = false;
        const QImage out = kfphototest::readBack(target, &sixteen);
        ASSERT_EQ(out.size(), mergedPicture.size());
        if (target == tiff) {
            EXPECT_TRUE(sixteen);
            // the sharpening settings reached the file
            EXPECT_NE(out, plainPicture);
        }
        const double g1 = kfphototest::meanEdgeGradient(out);
        EXPECT_GT(g1, g0 * 1.1) << g0 << " -> " << g1;
        const double n1 = kfphototest::flatBlockNoise(out, mergedPicture, 1.5, nullptr);
        EXPECT_LT(n1, n0 + 1.5) << n0 << " -> " << n1;
    }
    w->resize(1400, 900);
    kftest::ShowAndWait(w.get());
    kftest::Screenshot(w.get(), QStringLiteral("operator_dock_e2e_sharpened"));
}
