// The road from a user's change to a recomputed preview: the post-processing
// slots, the preview mode, mirroring and rotation, the switch into the
// working view after a load, and printing of the result.
//
// Every slot runs on the GUI thread. The computations keep events flowing
// through the progress service, so a second slot may be entered before the
// first returns; the tile-refresh pause counter keeps the presets dock's tile
// timer stopped until the outermost computation has finished.
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <memory>
#include <vector>

#include "app/application.h"
#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "core/split_preview.h"
#include "gui/dialog_service.h"
#include "gui/docks/exposure_dock.h"
#include "gui/frame_host.h"
#include "gui/window_bases.h"
#include "gui/docks/operator_dock.h"
#include "mainwindow/mainwindow.h"
#include "postprocessing/postprocessing_dock.h"
#include "mainwindow/pixmap_bridge.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "dialogs/crop/crop_window.h"
#include "dialogs/geometry/geometry_painter.h"
#include "dialogs/timeline/timeline_dock.h"
#include "pipeline/post_processing.h"
#include "preview/info_docks.h"
#include "pipeline/presets_link.h"

namespace {

bool isShownNow(const QWidget* w) { return w && !w->isHidden(); }

bool realTimeMode() { return CProgramSettings::Instance()->m_bRealtimeMode; }

// Nesting enter and leave of the recomputations, on every way out.
class CTilePause {
public:
    CTilePause() { kfpipeline::PauseTileRefresh(); }
    ~CTilePause() { kfpipeline::ResumeTileRefresh(); }
    CTilePause(const CTilePause&) = delete;
    CTilePause& operator=(const CTilePause&) = delete;
};

kfpipeline::IPresetsDock* presets() { return kfpipeline::PresetsDock(); }

// The progress window over the document's work, its stop button and Escape
// for the main runs, and the real-time setting.
class CProgressRunControl final : public kfdocument::IRunControl {
public:
    void SetStoppable(bool on) override { HDRProgressThread::setStoppable(on); }
    void BeginProgress(int steps, int delayMs) override {
        m_open.push_back(std::make_unique<HDRProgressThread>(steps, delayMs));
    }
    void EndProgress() override {
        if (!m_open.empty()) m_open.pop_back();
    }
    bool RealTimeMode() const override { return realTimeMode(); }

private:
    std::vector<std::unique_ptr<HDRProgressThread>> m_open;
};

CProgressRunControl g_runControl;

}  // namespace

// ---- building blocks ----

void HDRMainWindow::markChanged(bool changed) {
    // The preview enables saveProjectAct, counts the change and refreshes
    // the title itself.
    if (m_pImagePreview) {
        m_pImagePreview->SetResultChanged(changed);
        return;
    }
    if (changed) {
        if (saveProjectAct) saveProjectAct->setEnabled(true);
        kfmodel::CountChange();
        UpdateWindowTitle();
    }
}

void HDRMainWindow::postProcessingProgressTexts() {
    HDRProgressThread::beginStep(5, false);
    HDRProgressThread::messageText(5, tr("Berechne Post Processing"), eMSG_INFO);
    HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Nachbearbeitung"));
}

kfpipeline::SRunInputs HDRMainWindow::runInputs() const {
    kfpipeline::SRunInputs inputs;
    if (m_pPostProcessingDockWidget) kfpipeline::ReadDockInputs(*m_pPostProcessingDockWidget, inputs);
    if (m_pOptionsWindow) {
        for (int k = 0; k < 3; ++k) inputs.luminanceWeights[k] = m_pOptionsWindow->m_fLuminanceWeight[k].load();
        inputs.hasLuminanceWeights = true;
    }
    inputs.stencil = kfpipeline::ReadStencilTable(kfpipeline::StencilProvider());
    return inputs;
}

void HDRMainWindow::mainRunBookkeeping() {
    if (saveProjectAct) saveProjectAct->setEnabled(true);
    kfmodel::CountChange();
    if (kfmodel::ChangeCounter() > 2 && Timeline()) Timeline()->ClearSelection();
    UpdateWindowTitle();
}

namespace {

// A command as its menu names it, "File > Save result image (Ctrl+E)":
// without accelerator marks, the dots of a command that opens a dialog,
// and with its key when it has one.
QString menuCommand(const QMenu* menu, const QAction* action) {
    auto plain = [](QString text) {
        text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        text = text.trimmed();
        for (const QString& dots : {QStringLiteral("..."), QStringLiteral("\u2026")})
            if (text.endsWith(dots)) text.chop(dots.size());
        return text.trimmed();
    };
    QString command = plain(menu->title()) + QStringLiteral(" > ") + plain(action->text());
    if (!action->shortcut().isEmpty())
        command += QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    return command;
}

}  // namespace

void HDRMainWindow::updateOutdatedNote() {
    if (!m_pImagePreview) return;
    if (IsExposureStage() || !fileMenu || !saveResultImageAct) {
        m_pImagePreview->SetOutdatedNoteText(QString());
        return;
    }
    // No refresh command exists here: a save computes the picture before it
    // writes it, and a change of any setting runs at once.
    m_pImagePreview->SetOutdatedNoteText(
        tr("Berechnung abgebrochen: das Bild zeigt noch den vorigen Stand. %1 oder die nächste Änderung einer "
           "Einstellung berechnet es neu.")
            .arg(menuCommand(fileMenu, saveResultImageAct)));
}

void HDRMainWindow::takeRunOutputs(const kfpipeline::SRunOutputs& outputs) {
    if (outputs.measured && m_pPostProcessingDockWidget) {
        m_pPostProcessingDockWidget->SetPSFEstimate(outputs.psfEstimate);
        m_pPostProcessingDockWidget->SetLuminanceLevels(outputs.luminanceLevels[0], outputs.luminanceLevels[1],
                                                         outputs.luminanceLevels[2]);
    }
    // The log tells how soon a stop took effect (and a run a newer change
    // superseded, which no request stopped).
    if (outputs.stopped && outputs.mainRun) {
        const qint64 ms = HDRProgressThread::msSinceStopRequest();
        if (ms >= 0)
            kf::log::write("Post-processing run stopped, %lld ms after the stop request; %s\n", (long long)ms,
                           qPrintable(kf::core::workAfterStopText()));
        else kf::log::write("Post-processing run stopped by a newer change\n");
    }
    if (outputs.stopped && m_pImagePreview) {
        updateOutdatedNote();
        m_pImagePreview->SetResultChanged(true);
        m_pImagePreview->SetAborted(true);
    } else if (outputs.mainRun && m_pImagePreview) {
        // A main run that went through, by a slider as by a refresh, shows
        // the picture the controls describe: it is no longer outdated.
        m_pImagePreview->SetAborted(false);
    }
}

void HDRMainWindow::connectDocument() {
    m_Document.SetRunControl(&g_runControl);
    m_Document.SetInputsSource([this] { return runInputs(); });
    connectExposureStage();
    connect(&m_Document, &kfdocument::CEditDocument::changed, this, &HDRMainWindow::mainRunBookkeeping);
    connect(&m_Document, &kfdocument::CEditDocument::runFinished, this, &HDRMainWindow::takeRunOutputs);
    connect(&m_Document, &kfdocument::CEditDocument::result, this, &HDRMainWindow::showViewPixmap);
    connect(&m_Document, &kfdocument::CEditDocument::histogramChanged, this, &HDRMainWindow::showResultHistogram);
}

void HDRMainWindow::showResultHistogram() {
    const QSize area = HistogramAreaSize();
    UpdateHistogramPixmaps(nullptr, true, area.width(), area.height(), true);
}

void HDRMainWindow::showPostProcessingResult() { m_Document.PublishResult(); }

void HDRMainWindow::mainRun(CPostProcessing* stack) {
    // The dock's sliders keep taking input while the run lasts: a change
    // supersedes the run.
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->setProperty(HDRApplication::kPassesDuringRun, true);
    m_Document.MainRun(stack);
}

void HDRMainWindow::postProcessingCompanions() {
    RefreshCompareDock();
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->UpdateRadar(-1.0f, -1.0f);
}

// ---- post-processing slots ----

void HDRMainWindow::updateCurrentPostProcessing() {
    // Called from within the running main run: it stops at its next check
    // and runs again with the values now set.
    if (m_Document.SupersedeRunningMainRun()) return;
    CTilePause pause;
    CPostProcessing* stack = m_Document.m_pStack;
    const unsigned short* image = nullptr;
    int width = 0, height = 0;
    m_Document.SeriesImage(image, width, height);
    QWidget* preview = m_pImagePreview ? static_cast<QWidget*>(m_pImagePreview) : centralWidget();
    if (!stack || !m_Document.m_pSeries || !image || !preview) return;

    ShowWorkflowDocks(4);
    kfpipeline::IPresetsDock* dock = presets();
    HDRPresetGroupBox* tile = dock ? dock->GetSelectedPresetGroupBox() : nullptr;
    // The dock's general controls (sharpening, optimiser, film type and the
    // like) mark the stack through bPanelChanged.
    if (!realTimeMode()) {
        markChanged(true);
        if (tile && !stack->bPanelChanged) dock->EnableTileButtons(tile);
        return;
    }
    if (MP_UI_GetSliderSweep() == 0 && tile) {
        if (stack->bChanged || stack->bForceRecompute) m_Document.RunPresetTile(stack, tile, image, width, height);
        if (stack->bChanged && !stack->bPanelChanged) dock->EnableTileButtons(tile);
    }
    if (stack->bChanged || stack->bForceRecompute) {
        const int superseded = m_Document.SupersededRuns();
        {
            HDRProgressThread progress(1, GetProgressDelay());
            postProcessingProgressTexts();
            mainRun(stack);
        }
        showPostProcessingResult();
        // The tile was computed with the values of the first run.
        if (superseded != m_Document.SupersededRuns() && MP_UI_GetSliderSweep() == 0 && tile)
            m_Document.RunPresetTile(stack, tile, image, width, height);
    }
    postProcessingCompanions();
    if (auto* geometry = qobject_cast<CGeometryPainter*>(m_pGeometryPainter); geometry && isShownNow(geometry))
        geometry->RefreshIfVisible();
    stack->bPanelChanged = false;
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile, bool tileOnly) {
    CTilePause pause;
    CExposureSeries* s = m_Document.m_pSeries;
    if (stack && s) {
        const unsigned short* image = nullptr;
        int width = 0, height = 0;
        if (tileOnly) {
            image = s->GetPreviewImage();
            width = s->m_iPreviewWidth;
            height = s->m_iPreviewHeight;
        } else {
            m_Document.SeriesImage(image, width, height);
        }
        if (tileOnly || stack->bForceRecompute) m_Document.RunPresetTile(stack, tile, image, width, height);
        if (!tileOnly || stack->bForceRecompute) {
            if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->SetPostProcessing(stack);
            bool ran = false;
            if ((stack != m_Document.m_pStack || stack->bForceRecompute) && image) {
                // Only a forced call with the tile-only switch on runs into the
                // preset buffer.
                if (tileOnly) {
                    m_Document.PresetBufferRun(stack, image, width, height);
                } else {
                    mainRun(stack);
                }
                showPostProcessingResult();
                ran = true;
            }
            if (ran || stack == m_Document.m_pStack) {
                if (kfpipeline::IPresetsDock* dock = presets()) {
                    dock->resetCalculatedStates();
                    if (tile) dock->SetTileCalculated(tile, true);
                }
                m_Document.m_pStack = stack;
            }
        }
        // The navigator follows the new result.
        if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->UpdateRadar(-1.0f, -1.0f);
        // A large histogram on display gives way to the main buffer's picture.
        if (!tileOnly && m_pImagePreview && m_pImagePreview->IsFitOnce()) {
            const QPixmap pixmap = m_Document.ResultPixmap();
            if (!pixmap.isNull()) showViewPixmap(pixmap);
        }
        stack->bForceRecompute = false;
    }
    if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock)) dock->resetLabelHighlights();
}

void HDRMainWindow::updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile) {
    CTilePause pause;
    ShowWorkflowDocks(3);
    markChanged(false);
    if (!stack) return;
    HDRProgressThread progress(1, GetProgressDelay());
    postProcessingProgressTexts();
    if (!realTimeMode()) stack->bForceRecompute = true;
    updatePostProcessing(stack, tile, false);
}

void HDRMainWindow::postProcessing() {
    if (sender() == postProcessingAct && !postProcessingAct->isChecked()) {
        // The user clicked the checked action: it stays the post-processing stage.
        ShowWorkflowDocks(3);
        postProcessingAct->setChecked(true);
        return;
    }
    MP_UI_SetEditMode(0);
    if (m_pImagePreview) m_pImagePreview->ShowLimitsButton();
    if (!realTimeMode() && IsExposureStage()) refreshClicked();
    HDRProgressThread progress(1, GetProgressDelay());
    postProcessingProgressTexts();
    if (kfpipeline::IPresetsDock* dock = presets()) dock->RecalculatePresets(1);
    markChanged(false);
    if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock))
        exif->UpdateFromSeries(m_Document.m_pSeries ? m_Document.m_pSeries->m_pMaster : nullptr);
    ShowWorkflowDocks(3);
    postProcessingCompanions();
}

void HDRMainWindow::refreshClicked() {
    // A run the user stops marks the picture outdated again.
    if (m_pImagePreview) m_pImagePreview->SetAborted(false);
    if (!IsExposureStage()) {
        CProgramSettings* settings = CProgramSettings::Instance();
        const bool realTime = settings->m_bRealtimeMode;
        settings->m_bRealtimeMode = true;
        if (m_Document.m_pStack) m_Document.m_pStack->bForceRecompute = true;
        updateCurrentPostProcessing();
        settings->m_bRealtimeMode = realTime;
        if (m_Document.m_pStack) m_Document.m_pStack->bForceRecompute = false;
    }
    const bool stopped = m_pImagePreview && m_pImagePreview->IsAborted();
    markChanged(false);
    if (stopped) m_pImagePreview->SetAborted(true);
}

bool HDRMainWindow::RenewOutdatedResult() {
    if (!m_pImagePreview || !m_pImagePreview->IsAborted() || IsExposureStage()) return true;
    refreshClicked();
    return !m_pImagePreview->IsAborted();
}

void HDRMainWindow::realTimeModeToggled(bool on) {
    CProgramSettings::Instance()->m_bRealtimeMode = on;
    if (on) refreshClicked();
    else markChanged(false);
}

void HDRMainWindow::TogglePreviewModeSwitch() {
    QPushButton* button = m_pImagePreview ? m_pImagePreview->PreviewModeButton() : nullptr;
    if (button) button->toggle();
    else previewModeToggled(!kfmodel::PreviewMode());
}

void HDRMainWindow::previewModeToggled(bool on) {
    CTilePause pause;
    CProgramSettings::Instance()->SetPreviewMode(on);
    CExposureSeries* s = m_Document.m_pSeries;
    if (!s || s->GetExposureCount() < 1) return;
    CPostProcessing* stack = m_Document.m_pStack;
    const bool withResult = stack && !IsExposureStage();
    {
        HDRProgressThread progress(withResult ? 2 : 1, GetProgressDelay());
        s->HasCalcStateChanged(true);
        s->CalculateHDR(false);
        if (withResult) {
            postProcessingProgressTexts();
            mainRun(stack);
            postProcessingCompanions();
        }
    }
    if (withResult) showPostProcessingResult();
    else RefreshView(true, true, true);
    markChanged(false);
    if (m_pImagePreview) m_pImagePreview->actualSizeClicked();
    if (HDROperatorDockWidget* dock = OperatorDock()) dock->UpdateDynamicRangeLabel();
}

// The rest of the border and geometry slots: a forced recomputation of the
// result and the selected preset, unless the exposure stage shows.
namespace {
void recomputeResultUnlessExposureStage(HDRMainWindow* w) {
    if (w->IsExposureStage()) return;
    CPostProcessing* stack = w->Document().m_pStack;
    if (stack) stack->bForceRecompute = true;
    w->updateCurrentPostProcessing();
    if (stack) stack->bForceRecompute = false;
    if (kfpipeline::IPresetsDock* dock = presets()) dock->RecalculatePresets(1);
}
}  // namespace

void HDRMainWindow::showLimitsClicked() {
    if (!m_Document.m_pSeries) return;
    RefreshView(true, IsExposureStage(), false);
    if (IsExposureStage()) return;
    recomputeResultUnlessExposureStage(this);
    markChanged(false);
}

void HDRMainWindow::geometryClicked() {
    CExposureSeries* s = m_Document.m_pSeries;
    if (!s) return;
    for (QDialog* crop : {m_pCropWindow, m_pCropWindowSeries})
        if (auto* window = qobject_cast<CCropWindow*>(crop)) window->Reset();
    {
        HDRProgressThread progress(1, GetProgressDelay());
        s->HasCalcStateChanged(true);
        s->CalculateHDR(true);
    }
    RefreshView(true, IsExposureStage(), true);
    if (IsExposureStage()) return;
    recomputeResultUnlessExposureStage(this);
    markChanged(false);
}

void HDRMainWindow::properties() {
    countStatistic("m_iOptionsOpened");
    CExposureSeries* s = m_Document.m_pSeries;
    kfpipeline::IPresetsDock* dock = presets();
    if (s && postProcessingAct->isChecked() && dock) dock->StopPreviewTimer();
    if (!m_pOptionsWindow) return;
    m_pOptionsWindow->m_bApplied = false;
    GUI::Dialogs().RunDialog(*m_pOptionsWindow);
    s = m_Document.m_pSeries;
    if (s && m_pOptionsWindow->m_bApplied) {
        CheckUndoSpace(false);
        {
            HDRProgressThread progress(1, GetProgressDelay());
            s->HasCalcStateChanged(true);
            s->CalculateHDR(false);
        }
        if (IsExposureStage()) {
            RefreshView(true, true, false);
        } else {
            CPostProcessing* stack = m_Document.m_pStack;
            if (stack) stack->bForceRecompute = true;
            updateCurrentPostProcessing();
            if (stack) stack->bForceRecompute = false;
            markChanged(false);
        }
    }
    if (s && postProcessingAct->isChecked())
        if (kfpipeline::IPresetsDock* d = presets()) d->RecalculatePresets(1);
}

void HDRMainWindow::showHeatmapClicked() {
    CExposureSeries* s = m_Document.m_pSeries;
    if (!s) return;
    HDRProgressThread progress(1, GetProgressDelay() / 2);
    s->HasCalcStateChanged(true);
    s->CalculateHDR(false);
    RefreshView(true, IsExposureStage() || (showFullscreenAct && showFullscreenAct->isChecked()), true);
}

// ---- mirroring and rotation ----

void HDRMainWindow::turnImage(int step, const char* title, const char* counter, void (CExposureSeries::*turn)(),
                              bool guarded) {
    if (guarded && IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(0);
        return;
    }
    if (postProcessingAct->isChecked())
        if (kfpipeline::IPresetsDock* dock = presets()) dock->StopPreviewTimer();
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(step, false);
        HDRProgressThread::setProgressTitle(tr(title));
        HDRProgressThread::stepProgress(step, 0.01f);
        countStatistic(counter);
        if (m_Document.m_pSeries && m_Document.m_pSeries->GetExposureCount() >= 1) (m_Document.m_pSeries->*turn)();
        HDRProgressThread::stepProgress(step, 1.0f);
    }
    geometryClicked();
}

void HDRMainWindow::Mirror() {
    turnImage(26, QT_TR_NOOP("Bilddaten werden gespiegelt"), "m_iHMirrorClicked", &CExposureSeries::Mirror, false);
}

void HDRMainWindow::Flip() {
    turnImage(26, QT_TR_NOOP("Bilddaten werden gespiegelt"), "m_iVMirrorClicked", &CExposureSeries::Flip, false);
}

void HDRMainWindow::RotateLeft() {
    turnImage(25, QT_TR_NOOP("Bilddaten werden gedreht"), "m_iRotateLeftClicked", &CExposureSeries::RotateLeft, true);
}

void HDRMainWindow::RotateRight() {
    turnImage(25, QT_TR_NOOP("Bilddaten werden gedreht"), "m_iRotateRightClicked", &CExposureSeries::RotateRight,
              true);
}

// ---- the working view after a load ----

void HDRMainWindow::SwitchToWorkingView(bool fromProject, bool postProcessingStage) {
    const bool exposureStage = fromProject && !postProcessingStage;
    MP_UI_SetEditMode(0);
    // Straight into post-processing with nothing in the view yet (the first
    // photo of a start): the run's result is the first picture, and the
    // series' own is drawn only if the run shows none. Drawing it first cost
    // a photo-sized picture in memory beside the run's planes, and its time.
    const bool resultFirst = !exposureStage && m_LastViewPixmap.isNull();
    RefreshView(false, !resultFirst, false);
    if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock))
        exif->UpdateFromSeries(m_Document.m_pSeries ? m_Document.m_pSeries->m_pMaster : nullptr);
    auto show = [](QWidget* w, bool visible) {
        if (w) w->setVisible(visible);
    };
    show(m_pExposureSeriesDock, exposureStage);
    show(m_pHDROperatorDock, exposureStage);
    ShowSideDock(m_pExifDock, showExifAct->isChecked());
    ShowSideDock(m_pHistogramDock, showHistogramAct->isChecked());
    show(m_pPresetsDockWidget, false);
    show(m_pPostProcessingDockWidget, !exposureStage);

    m_Document.m_pStack = nullptr;
    show(m_pImagePreview, true);
    show(toolBarImage, true);
    if (m_pImagePreview) m_pImagePreview->HidePreviewModeButton();
    if (m_Document.m_pSeries && m_Document.m_pSeries->HasCalcStateChanged(true)) markChanged(false);

    if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock)) dock->ScrollToTop();
    if (m_pInfoDockWidget) {
        if (auto* info = qobject_cast<HDRInfoDockWidget*>(m_pInfoDockWidget)) info->SetFixedDockSize(true);
        m_pInfoDockWidget->setVisible(showInfoAct->isChecked());
    }
    showInfoAct->setEnabled(true);
    show(m_pInfoDockWidgetStart, false);
    for (QAction* a : {saveProjectAsAct, frameColorAct, setUndoAct, timelineWindowAct})
        if (a) a->setEnabled(true);
    FillMainToolBar(true);
    if (!m_bTexturesLoaded) LoadAllTextures();
    if (exposureStage) {
        ShowWorkflowDocks(1);
    } else {
        const quint64 shown = m_iViewPixmapsShown;
        postProcessing();
        if (resultFirst && m_iViewPixmapsShown == shown) RefreshView(false, true, false);
    }
    show(m_pCompareDock, compareWindowAct->isChecked());
    show(m_pTimelineDock, timelineWindowAct->isChecked());
}

// ---- printing ----

QRect HDRMainWindow::PrintTargetRect(const QRect& viewport, const QSize& image) {
    QSize size = image;
    size.scale(viewport.size(), Qt::KeepAspectRatio);
    return QRect(viewport.x() + 15, viewport.y() + 15, size.width() - 30, size.height() - 30);
}

void HDRMainWindow::printResultImage() {
    QPrinter printer(QPrinter::ScreenResolution);
    int width = 0, height = 0;
    if (m_Document.m_pSeries) GetCurrentImage(width, height);
    if (height < width) printer.setPageOrientation(QPageLayout::Landscape);
    if (!GUI::Dialogs().Print(&printer, nullptr, tr("Ergebnisbild drucken"))) return;

    // The picture gets a block of its own: the core's shared scratch buffer
    // belongs to the calculation that uses it, which may be running on a
    // worker thread now. The image buffer is read under the run lock, so no
    // run rewrites the working buffer meanwhile.
    QImage image;
    {
        kfmain::CGuiRunLock lock;
        const unsigned short* buffer = m_Document.m_pSeries ? GetCurrentImage(width, height) : nullptr;
        if (buffer && width > 0 && height > 0) {
            image = QImage(width, height, QImage::Format_ARGB32);
            if (!image.isNull())
                MP_UI_RGB16ToARGB32(width, height, buffer, reinterpret_cast<uint32_t*>(image.bits()));
        }
    }
    if (image.isNull()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Nicht genug Arbeitsspeicher vorhanden."),
                          QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        GUI::Dialogs().RunMessageBox(box);
        return;
    }
    GUI::SThreadSafePixmap request;
    request.m_pImage = &image;
    CreatePixmapThreadSafe(&request);
    const QPixmap pixmap = request.m_Pixmap;

    QPainter painter(&printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setViewport(PrintTargetRect(painter.viewport(), pixmap.size()));
    painter.setWindow(pixmap.rect());
    painter.drawPixmap(0, 0, pixmap);
}

// ---- actions of these slots ----

void HDRMainWindow::connectImageSlots() {
    connect(postProcessingAct, &QAction::triggered, this, &HDRMainWindow::postProcessing);
    connect(printResultImageAct, &QAction::triggered, this, &HDRMainWindow::printResultImage);
    connect(propertiesAct, &QAction::triggered, this, &HDRMainWindow::properties);
    connect(rawDevelopmentAct, &QAction::triggered, this, &HDRMainWindow::rawDevelopment);
}
