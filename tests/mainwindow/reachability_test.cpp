// Every window, dialog and dock of the program, opened in the real main
// window the way a user opens it: by its menu command, its tool button or
// its dock button (or the documented path where there is no command). Each
// must become visible with a real title and close again. The batch window
// runs one real batch over a folder of three photographs with a shipped
// sharpening preset. While all of this runs, every call that lands in a
// host interface's do-nothing default is recorded: a feature that silently
// does nothing fails the test by name.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_window.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/statistic_window.h"
#include "dialogs/historyview/history_view.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_cameras.h"
#include "gui/raw/raw_development_window.h"
#include "gui/style_select_window.h"
#include "files/color_profiles.h"
#include "merge/import_corrections.h"
#include "merge/merge_engine.h"
#include "merge/pixel_files.h"
#include "merge/raw_adjust_chain.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "photo_support.h"
#include "platform/default_hooks.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/sharpen_presets.h"
#include "preview/image_preview.h"

namespace {

// A photograph of the test set (or, without them, a generated picture),
// resampled to w x h: at least 500 x 500, as the loader asks of an image
// that is processed at full size, and small enough for a quick run.
kftest::Rgb16Image testPhoto(const char* name, int w, int h, int seed) {
    const kftest::Rgb16Image photo = kftest::skimagePhoto(name);
    if (photo.px.empty()) return kftest::noisyGradient(w, h, 0.02f, seed);
    kftest::Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img.at(x, y, c) = photo.at(x * photo.width / w, y * photo.height / h, c);
    return img;
}

// What one run of a modal window showed.
struct SShown {
    QDialog* dialog = nullptr;
    QString objectName;
    QString title;
    bool visible = false;
    bool closed = false;
};

// Answers every modal window as a user who looks at it and closes it:
// shown, photographed, rejected. Windows with an own handler (the batch
// windows, the unsaved-work question) get that instead. Message boxes and
// file choosers are answered from the base class's queue.
class CLookingDialogs : public GUI::CAnsweringDialogService {
public:
    std::vector<SShown> shown;
    std::function<void(QDialog&)> once;  // the next window's handler

    int RunDialog(QDialog& dialog) override {
        SShown s;
        s.dialog = &dialog;
        s.objectName = dialog.objectName();
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            // The unsaved-work question: "Nein" (no project is saved here).
            s.title = box->informativeText();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("Nein")) b->click();
            shown.push_back(s);
            return dialog.result();
        }
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QApplication::processEvents();
        s.visible = dialog.isVisible();
        s.title = dialog.windowTitle();
        if (once) {
            auto act = std::move(once);
            once = nullptr;
            act(dialog);
        } else {
            const QString name = s.objectName.isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                        : s.objectName;
            kftest::Screenshot(&dialog, QStringLiteral("reach_") + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
            dialog.reject();
        }
        QApplication::processEvents();
        s.closed = !dialog.isVisible();
        shown.push_back(s);
        return dialog.result();
    }
};

class Reachability : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid() && source.isValid() && target.isValid());
        GUI::SetDialogService(&dialogs);
        // What the program's start-up installs before the window is built.
        kf::merge::InstallMergeEngine();
        kf::merge::InstallPixelFileServices();
        kf::merge::InstallImportCorrections();
        kf::files::InstallColorConversion();
        kf::merge::InstallRawAdjustChain();
        MP_UI_SetAskToSaveProject(0);
        kf::hooks::SetRecording(true);
        // The program's texts as its start-up installs them before the
        // window is built: titles read as a user reads them, not as keys.
        CProgramSettings::Instance()->Init();
        QCoreApplication::installTranslator(&CProgramSettings::Instance()->m_Translator);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        // A desktop-sized window (a fresh one opens maximised, which on the
        // small offscreen screen folds the preview's tool bar).
        w->setWindowState(Qt::WindowNoState);
        w->resize(1400, 900);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        kf::hooks::SetRecording(false);
        QCoreApplication::removeTranslator(&CProgramSettings::Instance()->m_Translator);
        w.reset();
        kfmodel::SetMergeEngine(nullptr);
        kfmodel::SetPixelFileJobs(nullptr);
        kfmodel::SetBufferCodec(nullptr);
        kfmodel::SetImportCorrections(nullptr);
        kfmodel::SetColorConversion(nullptr);
        kfmodel::SetRawAdjustChain(nullptr);
        GUI::SetDialogService(nullptr);
        MP_UI_SetAskToSaveProject(1);
        MP_UI_SetBatchMode(0);
        CProgramSettings::Instance()->SetPreviewMode(true);
        CProgramSettings::Instance()->m_bRealtimeMode = true;
    }

    // The modal window the command ran: shown, titled and closed again.
    void ExpectModal(const char* what, const std::function<void()>& userStep, QDialog* expected) {
        SCOPED_TRACE(what);
        const size_t before = dialogs.shown.size();
        userStep();
        QApplication::processEvents();
        ASSERT_GT(dialogs.shown.size(), before) << "no window opened";
        const SShown& s = dialogs.shown.at(before);
        if (expected) { EXPECT_EQ(s.dialog, expected) << s.objectName.toStdString(); }
        EXPECT_TRUE(s.visible);
        EXPECT_FALSE(s.title.trimmed().isEmpty());
        EXPECT_FALSE(s.title.contains(QStringLiteral("Title"))) << s.title.toStdString();
        EXPECT_TRUE(s.closed);
        titles << s.title;
    }

    // The dock the command switched on: visible with its title; the same
    // command switches it off again.
    void ExpectDock(const char* what, QAction* action, QDockWidget* dock) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(action && dock);
        ASSERT_TRUE(action->isEnabled());
        if (action->isChecked()) action->trigger();  // start from switched off
        QApplication::processEvents();
        EXPECT_FALSE(dock->isVisible());
        action->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(dock->isVisible());
        // A dock with its own title bar shows its own heading.
        EXPECT_TRUE(dock->titleBarWidget() || !dock->windowTitle().trimmed().isEmpty());
        kftest::Screenshot(dock, QStringLiteral("reach_dock_") + dock->objectName());
        titles << dock->windowTitle();
        action->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(dock->isVisible());
    }

    // Loads the photograph as the user does: the load command and the file
    // chooser.
    void LoadPhoto(const char* name, int seed) {
        const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".tif"));
        ASSERT_FALSE(kfphototest::writeTiff16(path, testPhoto(name, 640, 520, seed)).isEmpty());
        dialogs.AnswerOpenFile(path);
        w->loadImageAct->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(w->Document().m_pSeries);
        ASSERT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
    }

    void ExpectNoSilentDefaults() {
        const std::vector<std::string> calls = kf::hooks::Recorded();
        std::string list;
        for (const std::string& c : calls) list += "\n  " + c;
        EXPECT_TRUE(calls.empty()) << "calls that landed in a do-nothing default:" << list;
    }

    CLookingDialogs dialogs;
    QTemporaryDir folder, source, target;
    std::unique_ptr<HDRMainWindow> w;
    QStringList titles;
};

}  // namespace

TEST_F(Reachability, EveryWindowWithoutAnImageOpensFromItsCommand) {
    kftest::Screenshot(w.get(), QStringLiteral("reach_main_start"));
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->isVisible());

    const struct {
        const char* what;
        QAction* action;
        QDialog* window;
    } rows[] = {
        {"options", w->propertiesAct, w->m_pOptionsWindow},
        {"RAW development options", w->rawDevelopmentAct, w->m_pRAWDevelopmentWindow},
        {"about", w->aboutAct, w->m_pAboutWindow},
        {"shortcuts", w->shortcutAct, w->m_pShortcutWindow},
        {"RAW formats", w->rawformatAct, w->m_pRawformatWindow},
        {"free style", w->styleSheetFreeAct, w->m_pStyleSelectWindow},
        {"history browser", w->historyShowAct, w->m_pHistoryView},
        {"statistics", w->statisticAct, w->m_pStatisticWindow},
        {"benchmark", w->benchmarkAct, w->m_pBenchmarkWindow},
        {"image browser", w->exposureSeriesBrowseAct, w->m_pBatchWindow},
        {"panorama viewer", w->panoramaViewAct, w->m_pPanoramaView},
        {"sequence player", w->sequencePlayerAct, w->m_pSequencePlayer},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(r.action && r.window) << r.what;
        EXPECT_TRUE(r.action->isEnabled()) << r.what;
        ExpectModal(r.what, [&] { r.action->trigger(); }, r.window);
    }
    // The history browser, the statistics and both batch commands are in
    // the menus where a user looks for them.
    EXPECT_TRUE(w->fileMenu->actions().contains(w->historyShowAct));
    EXPECT_TRUE(w->fileMenu->actions().contains(w->batchProcessingAct));
    EXPECT_TRUE(w->fileMenu->actions().contains(w->batchProcessingHDR32Act));
    EXPECT_TRUE(w->infoMenu->actions().contains(w->statisticAct));
    EXPECT_TRUE(w->editMenu->actions().contains(w->rawModuleAct));

    // The welcome window opens from the reply of its text download.
    w->showWelcomeWindow();
    QApplication::processEvents();
    EXPECT_TRUE(w->m_pWelcomeWindow->isVisible());
    EXPECT_FALSE(w->m_pWelcomeWindow->windowTitle().isEmpty());
    kftest::Screenshot(w->m_pWelcomeWindow, QStringLiteral("reach_welcome"));
    w->m_pWelcomeWindow->close();
    EXPECT_FALSE(w->m_pWelcomeWindow->isVisible());

    ExpectDock("compare dock", w->compareWindowAct, w->m_pCompareDock);

    // 32-bit batch processing: the window in its 32-bit mode offers the
    // floating-point formats.
    bool floatFormats = false;
    dialogs.once = [&](QDialog& d) {
        auto& b = static_cast<HDRBatchWindow&>(d);
        floatFormats = b.m_pFormatCombo->findData(QStringLiteral(".pfm")) >= 0;
        kftest::Screenshot(&b, QStringLiteral("reach_batch_32bit"));
        b.close();
    };
    ExpectModal("batch 32-bit", [&] { w->batchProcessingHDR32Act->trigger(); }, w->m_pBatchWindow);
    EXPECT_TRUE(floatFormats);
    ExpectNoSilentDefaults();
}

TEST_F(Reachability, BatchProcessingRunsAFolderWithAShippedPreset) {
    const char* photos[] = {"astronaut.png", "coffee.png", "chelsea.png"};
    QStringList inputs;
    int seed = 1;
    for (const char* p : photos) {
        const QString name = QString::fromLatin1(p).section(QLatin1Char('.'), 0, 0);
        const QString path = source.filePath(name + QStringLiteral(".tif"));
        ASSERT_FALSE(kfphototest::writeTiff16(path, testPhoto(p, 600 + 20 * seed, 520, seed)).isEmpty());
        inputs << path;
        ++seed;
    }
    QStringList written;
    QString preset;
    dialogs.once = [&](QDialog& d) {
        auto& b = static_cast<HDRBatchWindow&>(d);
        b.m_pSourceEdit->setText(source.path());
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.PreviewsDone() && !b.IsLoading(); }, 120000));
        EXPECT_EQ(b.SeriesCount(), 3);
        // A sharpening preset shipped with the program, chosen on the window.
        for (int i = 1; i < b.m_pSharpenCombo->count() && preset.isEmpty(); ++i)
            if (!b.m_pSharpenCombo->itemText(i).isEmpty()) {
                b.m_pSharpenCombo->setCurrentIndex(i);
                preset = b.m_pSharpenCombo->itemText(i);
            }
        ASSERT_FALSE(preset.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.PreviewsDone() && !b.IsLoading(); }, 120000));
        b.m_pFormatCombo->setCurrentIndex(b.m_pFormatCombo->findData(QStringLiteral(".jpg")));
        b.m_pTargetEdit->setText(target.path());
        kftest::Screenshot(&b, QStringLiteral("reach_batch"));
        b.startClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b.IsRunning() && !b.Progress(); }, 300000));
        written = b.LastWrittenFiles();
        b.close();
    };
    ExpectModal("batch processing", [&] { w->batchProcessingAct->trigger(); }, w->m_pBatchWindow);
    ASSERT_EQ(written.size(), 3) << preset.toStdString();
    for (const QString& in : inputs) {
        SCOPED_TRACE(in.toStdString());
        const QString out = target.filePath(QFileInfo(in).completeBaseName() + QStringLiteral("_tif.jpg"));
        ASSERT_TRUE(written.contains(out)) << written.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(FreeImage_GetFileType(QFile::encodeName(out).constData(), 0), FIF_JPEG);
        const QImage result = kfphototest::readBack(out, nullptr);
        const QImage original = kfphototest::readBack(in, nullptr);
        ASSERT_EQ(result.size(), original.size());
        EXPECT_NE(result.convertToFormat(QImage::Format_RGB888), original.convertToFormat(QImage::Format_RGB888));
    }
    EXPECT_EQ(MP_UI_GetBatchMode(), 0);
    ExpectNoSilentDefaults();
}

TEST_F(Reachability, EveryWindowOfAnImageOpensFromItsCommandOrButton) {
    LoadPhoto("astronaut.png", 3);
    kftest::Screenshot(w.get(), QStringLiteral("reach_main_image"));

    // The post-processing stage (its action keeps the stage when clicked
    // again), then the docks of the views.
    w->postProcessingAct->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    EXPECT_TRUE(w->m_pPostProcessingDockWidget->isVisible());
    kftest::Screenshot(w->m_pPostProcessingDockWidget, QStringLiteral("reach_dock_postprocessing"));
    ExpectDock("EXIF dock", w->showExifAct, w->m_pExifDock);
    ExpectDock("histogram dock", w->showHistogramAct, w->m_pHistogramDock);
    ExpectDock("information dock", w->showInfoAct, w->m_pInfoDockWidget);
    // The timeline follows the first undo point.
    w->setUndoAct->trigger();
    ExpectDock("timeline", w->timelineWindowAct, w->m_pTimelineDock);

    ExpectModal("RAW adjust", [&] { w->rawModuleAct->trigger(); }, w->m_pRawModule);
    // The crop button is one of the preview's additional functions.
    QPushButton* crop = w->m_pImagePreview->CropButton();
    if (!crop->isVisible()) w->m_pImagePreview->AdditionalButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(crop->isVisible());
    ASSERT_TRUE(crop->isEnabled());
    ExpectModal("crop of the images", [&] { crop->click(); }, w->m_pCropWindowSeries);

    // The post-processing dock's own windows.
    if (!w->postProcessingAct->isChecked()) w->postProcessingAct->trigger();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_TRUE(dock->isVisible());
    ExpectModal("clone-and-patch painter", [&] { dock->m_pStencilOpenButton->click(); }, w->m_pStencilPainter);
    ExpectModal("variants browser", [&] { dock->m_pFilmTypBrowserButton->click(); }, w->m_pAlgorithmBrowser);

    // A second image starts a new project: the previous one's sharpening
    // category and colour space go back to their defaults, and with them
    // the luminance weights the options window keeps.
    dock->SharpenPresetCategoryButtons()[2]->click();
    dock->SharpenRGBButtons()[0]->click();
    // The colour-space button goes through the options window.
    const auto zero = kfpp::SharpenColorSpaceWeights(0);
    // (The options' sliders keep two decimals.)
    EXPECT_NEAR(w->m_pOptionsWindow->m_fLuminanceWeight[0].load(), zero[0], 0.006);
    EXPECT_NEAR(w->m_pOptionsWindow->m_fLuminanceWeight[2].load(), zero[2], 0.006);
    LoadPhoto("coffee.png", 4);
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
    EXPECT_TRUE(dock->SharpenPresetCategoryButtons()[0]->isChecked());
    EXPECT_FALSE(dock->SharpenPresetCategoryButtons()[2]->isChecked());
    EXPECT_EQ(dock->m_pSharpenPresetComboBox->currentIndex(), 1);
    EXPECT_TRUE(dock->SharpenRGBButtons()[9]->isChecked());
    EXPECT_FALSE(dock->SharpenRGBButtons()[0]->isChecked());
    const auto nine = kfpp::SharpenColorSpaceWeights(9);
    EXPECT_NEAR(w->m_pOptionsWindow->m_fLuminanceWeight[0].load(), nine[0], 0.006);
    EXPECT_NEAR(w->m_pOptionsWindow->m_fLuminanceWeight[2].load(), nine[2], 0.006);
    ExpectNoSilentDefaults();
}

// The preview-mode switch, the mode and the recompute agree on every road:
// the clone-and-patch painter switches to preview mode through the main
// window's switch, and after a cancelled painter the switch shows the mode
// that is on, so that answering "Ja" to the full-size question on save
// writes the picture at its full size.
TEST_F(Reachability, ACancelledPainterLeavesThePreviewSwitchInStepAndSavesFullSize) {
    const QString path = folder.filePath(QStringLiteral("large.tif"));
    ASSERT_FALSE(kfphototest::writeTiff16(path, testPhoto("astronaut.png", 1600, 1200, 5)).isEmpty());
    dialogs.AnswerOpenFile(path);
    w->loadImageAct->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(w->Document().m_pSeries);
    w->postProcessingAct->trigger();
    QApplication::processEvents();
    QPushButton* previewSwitch = w->m_pImagePreview->PreviewModeButton();
    ASSERT_NE(previewSwitch, nullptr);
    // The user works at full size.
    if (previewSwitch->isChecked()) previewSwitch->click();
    ASSERT_FALSE(kfmodel::PreviewMode());
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ExpectModal("clone-and-patch painter", [&] { dock->m_pStencilOpenButton->click(); }, w->m_pStencilPainter);
    EXPECT_EQ(previewSwitch->isChecked(), kfmodel::PreviewMode()) << "the switch and the mode disagree";

    const QString saved = target.filePath(QStringLiteral("saved.tif"));
    if (kfmodel::PreviewMode() && MP_UI_GetScalingFactor() < 1.0f) dialogs.AnswerYes();
    ASSERT_TRUE(w->saveResultImage(saved));
    const QImage back = kfphototest::readBack(saved, nullptr);
    EXPECT_EQ(back.size(), QSize(1600, 1200)) << "the preview-size picture was written";
    EXPECT_EQ(previewSwitch->isChecked(), kfmodel::PreviewMode());
    ExpectNoSilentDefaults();
}

// The guard itself: a default reached while recording is listed once by
// name; outside recording nothing is kept.
TEST(HostDefaultGuard, ListsEachDefaultReachedWhileRecording) {
    kfpp::IPostProcessingDockHost plain;
    plain.SetUndo();
    kf::hooks::SetRecording(true);
    plain.SetUndo();
    plain.SetUndo();
    EXPECT_FALSE(plain.AutoUndoBeforeStencil());
    kf::hooks::SetRecording(false);
    plain.CountStatistic(QStringLiteral("m_iStencilWindowOpened"));
    EXPECT_EQ(kf::hooks::Recorded(), (std::vector<std::string>{"IPostProcessingDockHost::SetUndo",
                                                              "IPostProcessingDockHost::AutoUndoBeforeStencil"}));
    kf::hooks::SetRecording(true);
    EXPECT_TRUE(kf::hooks::Recorded().empty());
    kf::hooks::SetRecording(false);
}
