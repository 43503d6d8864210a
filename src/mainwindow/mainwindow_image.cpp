// Where every part of the program finds the picture now being worked on: the
// image getters, the before/after pictures, the refresh of the central
// preview and its companions after a change, the histogram pictures and the
// progress delay by image size.
#include <QCheckBox>
#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>

#include "core/mp_settings.h"
#include "dialogs/timeline/timeline_dock.h"
#include "gui/dialog_service.h"
#include "gui/docks/exposure_dock.h"
#include "gui/log.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/viewer_wiring.h"
#include "postprocessing/postprocessing_dock.h"
#include "preview/info_docks.h"
#include "mainwindow/pixmap_bridge.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/helpers.h"
#include "model/model_services.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/presets_link.h"

namespace {

// A null pointer counts as not shown. isHidden() is tested rather than isVisible(), so a dock that
// is invisible merely because its window is still counts as shown.
bool dockShown(const QWidget* w) { return w && !w->isHidden(); }

// The histogram dock's five channel check boxes, in their order, until the
// dock exists: luminance, red, green and blue on, cumulative off.
constexpr bool kHistogramChannels[5] = {true, true, true, true, false};

// A working buffer without memory, reported by the main window.
class CMainWindowRunHost final : public kfpipeline::IPostProcessingHost {
public:
    explicit CMainWindowRunHost(HDRMainWindow* window) : m_pWindow(window) {}
    void ReportOutOfMemory() override {
        GUI::Dialogs().Notice(m_pWindow, QCoreApplication::translate("IExposure", "Kritischer Fehler"),
                              QCoreApplication::translate("IExposure",
                                                          "Es steht nicht genug Arbeitsspeicher zur Verfügung."),
                              QCoreApplication::translate("IExposure", "Ok"), QMessageBox::Critical);
    }

private:
    HDRMainWindow* m_pWindow;
};

// Owned by this file and replaced through InstallPostProcessingHost. The host holds a bare pointer
// to the window, so a call with null has to come before that window is destroyed.
CMainWindowRunHost* g_runHost = nullptr;

}  // namespace

namespace kfmain {
void InstallPostProcessingHost(HDRMainWindow* window) {
    // The pipeline lets go of the old host before it is deleted; in the other order it would hold
    // a dangling pointer between the two steps. A null window ends here with no host registered.
    kfpipeline::SetHost(nullptr);
    delete g_runHost;
    g_runHost = window ? new CMainWindowRunHost(window) : nullptr;
    if (g_runHost) kfpipeline::SetHost(g_runHost);
}
}  // namespace kfmain

// ---- stage and image getters ----

bool HDRMainWindow::IsExposureStage() const { return dockShown(m_pExposureSeriesDock); }

bool HDRMainWindow::seriesImage(const unsigned short*& buffer, int& width, int& height) const {
    return m_Document.SeriesImage(buffer, width, height);
}

// The document is told the stage as a flag, read from the exposure series dock at each call, so
// showing or hiding that dock can change which picture the same call returns.
unsigned short* HDRMainWindow::GetCurrentImage(int& width, int& height) const {
    return m_Document.CurrentImage(IsExposureStage(), width, height);
}

unsigned short* HDRMainWindow::GetHDRImage(int& width, int& height) const { return m_Document.HDRImage(width, height); }

unsigned short* HDRMainWindow::GetMasterImage(int& width, int& height) const {
    return m_Document.MasterImage(width, height);
}

unsigned short* HDRMainWindow::GetResultImage(int& width, int& height) const {
    return m_Document.ResultImage(IsExposureStage(), width, height);
}

// ---- before/after pictures ----

namespace {
// A missing buffer or a size of zero or less gives a null pixmap, so callers may start with
// nullptr and 0 and pass on whatever the getters left there.
QPixmap pictureOf(const unsigned short* buffer, int width, int height) {
    if (!buffer || width <= 0 || height <= 0) return QPixmap();
    return Helper::PixmapFromRGB48(buffer, width, height, width, height);
}
}  // namespace

// The "before" picture depends on the stage being judged: with post-processing checked it is the
// series image, the input to compare the result with, otherwise the master image. No series gives
// a null pixmap.
QPixmap HDRMainWindow::CreateSwapBeforePixmap() {
    CExposureSeries* s = m_Document.m_pSeries;
    if (!s) return QPixmap();
    int width = 0, height = 0;
    const unsigned short* buffer = nullptr;
    if (postProcessingAct->isChecked()) {
        seriesImage(buffer, width, height);
    } else {
        buffer = GetMasterImage(width, height);
    }
    return pictureOf(buffer, width, height);
}

// The first case that applies wins: the post-processing result, then the single exposure on
// display (in colour or as its weight map), then the series image. The last one asks just that the
// exposure dock exists, not that it is shown.
QPixmap HDRMainWindow::CreateSwapAfterPixmap() {
    if (postProcessingAct->isChecked()) {
        int width = 0, height = 0;
        const unsigned short* buffer = GetResultImage(width, height);
        return pictureOf(buffer, width, height);
    }
    if (m_Document.m_pDisplayedExposure)
        return m_Document.m_bDisplayedExposureColour ? m_Document.m_pDisplayedExposure->GetPixmap(-1, -1)
                                          : weightMapView(m_Document.m_pDisplayedExposure);
    if (m_Document.m_pSeries && m_pExposureSeriesDock) {
        int width = 0, height = 0;
        const unsigned short* buffer = nullptr;
        seriesImage(buffer, width, height);
        return pictureOf(buffer, width, height);
    }
    return QPixmap();
}

// ---- the central preview and its companions ----

void HDRMainWindow::showViewPixmap(const QPixmap& pixmap) {
    // The picture is remembered and counted before the preview widget is tested, so both stay
    // right while there is no preview.
    m_LastViewPixmap = pixmap;
    ++m_iViewPixmapsShown;
    // Which picture the view was given, and when, stands in the log with a
    // fingerprint of a grid of its pixels: that a stopped run left the
    // picture before it on show (given again, or not at all) is read there.
    const QImage image = pixmap.toImage();
    // Each sampled pixel is mixed in by xor and a multiplication that wraps at 32 bits, so the
    // order of samples matters. The 16 x 16 grid reaches both edges: at width 1600, gx 1 reads
    // column 1599 / 15 = 106 and gx 15 reads column 1599. A null picture leaves the start value,
    // logged as 811c9dc5. Equal fingerprints don't prove equal pictures, as pixels between the
    // samples are not read.
    quint32 fingerprint = 2166136261u;
    if (!image.isNull())
        for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < 16; ++gx)
                fingerprint = (fingerprint ^ quint32(image.pixel(gx * (image.width() - 1) / 15,
                                                                 gy * (image.height() - 1) / 15))) * 16777619u;
    kf::log::write("View picture %llu: %d x %d, fingerprint %08x\n",
                   static_cast<unsigned long long>(m_iViewPixmapsShown), pixmap.width(), pixmap.height(),
                   unsigned(fingerprint));
    // The preview gets the picture before the fit below, which uses up its one-time flag; fitting
    // first would spend it on the previous picture. Null pictures leave the flag for a later one.
    if (m_pImagePreview) m_pImagePreview->SetPixmap(pixmap);
    // A photo just opened fits the view by its own first picture, never by
    // the size of the one shown before it.
    if (!pixmap.isNull() && m_Document.m_pSeries) FitPreviewOnFirstResult();
}

QPixmap HDRMainWindow::weightMapView(CExposure* exposure) {
    if (!exposure) return QPixmap();
    // Outside preview mode the series is asked for its full weight maps before the exposure's
    // pixmap is fetched from them.
    if (!kfmodel::PreviewMode() && m_Document.m_pSeries) m_Document.m_pSeries->EnsureFullWeightMaps();
    return exposure->GetWeightMapPixmap(-1, -1);
}

void HDRMainWindow::clearView() {
    m_LastViewPixmap = QPixmap();
    if (m_pImagePreview) m_pImagePreview->Clear();
}

// The size of the dock's histogram label, once both its sides exceed 1 pixel. Before that, or
// without the dock or label, 256 x 128 stands in, so a histogram can be drawn before the dock has
// a usable size.
QSize HDRMainWindow::HistogramAreaSize() const {
    if (auto* dock = qobject_cast<HDRHistogramDockWidget*>(m_pHistogramDock))
        if (dock->m_pHistogramLabel && dock->m_pHistogramLabel->width() > 1 && dock->m_pHistogramLabel->height() > 1)
            return dock->m_pHistogramLabel->size();
    return QSize(256, 128);
}

void HDRMainWindow::UpdateHistogramPixmaps(IExposure* image, bool useResult, int width, int height, bool toDock) {
    // The dock's five channel check boxes, or the defaults without it.
    bool channels[5] = {kHistogramChannels[0], kHistogramChannels[1], kHistogramChannels[2], kHistogramChannels[3],
                        kHistogramChannels[4]};
    if (auto* dock = qobject_cast<HDRHistogramDockWidget*>(m_pHistogramDock)) {
        // This order must match kHistogramChannels and the five flags passed to GetHistogramPixmap
        // and ResultHistogramPixmap. A missing box keeps its default.
        const QCheckBox* boxes[5] = {dock->m_pLuminanceCheckBox, dock->m_pRedCheckBox, dock->m_pGreenCheckBox,
                                     dock->m_pBlueCheckBox, dock->m_pCumulativeCheckBox};
        for (int i = 0; i < 5; ++i)
            if (boxes[i]) channels[i] = boxes[i]->isChecked();
    }
    const bool* c = channels;
    QPixmap big, small;
    if (image) {
        big = image->GetHistogramPixmap(width, height, c[0], c[1], c[2], c[3], c[4]);
        // The small one becomes the icon of the histogram action, drawn with the same channels as
        // the large one.
        small = image->GetHistogramPixmap(32, 28, c[0], c[1], c[2], c[3], c[4]);
    } else if (useResult) {
        big = m_Document.ResultHistogramPixmap(width, height, c);
        small = m_Document.ResultHistogramPixmap(32, 28, c);
    }
    // The two pixmaps are judged separately: a null one leaves the last histogram, or the icon, as
    // it was.
    if (!big.isNull()) {
        m_LastHistogramPixmap = big;
        if (toDock) {
            if (auto* dock = qobject_cast<HDRHistogramDockWidget*>(m_pHistogramDock)) dock->SetHistogramPixmap(big);
        } else {
            showViewPixmap(big);
        }
    }
    if (!small.isNull() && showHistogramAct) showHistogramAct->setIcon(QIcon(small));
}

void HDRMainWindow::refreshHistogramOf(IExposure* image) {
    const QSize area = HistogramAreaSize();
    UpdateHistogramPixmaps(image, false, area.width(), area.height(), true);
}

// Puts the histogram into the central preview. In the exposure stage it is that of the exposure on
// display, else of the series; in the result stage a stack is needed too, and without one the view
// stays untouched.
void HDRMainWindow::showHistogram() {
    if (!m_Document.m_pSeries) return;
    if (IsExposureStage()) {
        IExposure* image = m_Document.m_pDisplayedExposure ? static_cast<IExposure*>(m_Document.m_pDisplayedExposure)
                                                : static_cast<IExposure*>(m_Document.m_pSeries);
        UpdateHistogramPixmaps(image, false, -1, -1, false);
    } else {
        if (!m_Document.m_pStack) return;
        const bool preview = kfmodel::PreviewMode();
        // The result histogram is requested at the picture's own size, taken from the preview or
        // the full dimensions according to the mode.
        UpdateHistogramPixmaps(nullptr, true, preview ? m_Document.m_pSeries->m_iPreviewWidth : m_Document.m_pSeries->m_iWidth,
                               preview ? m_Document.m_pSeries->m_iPreviewHeight : m_Document.m_pSeries->m_iHeight, false);
    }
    if (m_pImagePreview) m_pImagePreview->fitToScreenClicked();
}

// Chooses its source as showHistogram does, but draws at the label's size into the dock. Its early
// returns also skip the renewal of the large histogram at the end.
void HDRMainWindow::updateHistogram() {
    if (!m_Document.m_pSeries) return;
    if (IsExposureStage()) {
        refreshHistogramOf(m_Document.m_pDisplayedExposure ? static_cast<IExposure*>(m_Document.m_pDisplayedExposure)
                                                : static_cast<IExposure*>(m_Document.m_pSeries));
    } else {
        if (!m_Document.m_pStack) return;
        const QSize area = HistogramAreaSize();
        UpdateHistogramPixmaps(nullptr, true, area.width(), area.height(), true);
    }
    // A large histogram on display is renewed.
    if (m_pImagePreview && m_pImagePreview->IsFitOnce()) showHistogram();
}

void HDRMainWindow::showResultImage() {
    if (CExposureSeries* s = m_Document.m_pSeries) {
        showViewPixmap(s->GetPixmap(-1, -1));
        if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock)) exif->UpdateFromSeries(s->m_pMaster);
        refreshHistogramOf(s);
        // From here on the series is what the view shows; with a pointer left in place,
        // showHistogram and CreateSwapAfterPixmap would still pick the single exposure.
        m_Document.m_pDisplayedExposure = nullptr;
    }
    if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock)) dock->resetLabelHighlights();
    if (dockShown(m_pPresetsDockWidget))
        if (kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock()) presets->resetLabelHighlights();
}

void HDRMainWindow::setResultActionsEnabled(bool enabled) {
    for (QAction* a : {saveResultImageAct, sendResultImageToLumoraAct, printResultImageAct, sendResultImageToAct,
                       postProcessingAct, showExifAct, showHistogramAct, createExposureSeriesAct, rawModuleAct})
        if (a) a->setEnabled(enabled);
}

// Brings the view, exposure dock and actions in line with the document. showDisplayed keeps a
// single exposure on show if there is one; otherwise the view returns to the series result. renew
// false skips the drawing but still updates selection, dock and actions. A series without
// exposures is treated like no series.
void HDRMainWindow::RefreshView(bool showDisplayed, bool renew, bool thumbnails) {
    CExposureSeries* s = m_Document.m_pSeries;
    const bool withImage = s && s->GetExposureCount() > 0;
    if (withImage) {
        if (showDisplayed && m_Document.m_pDisplayedExposure) {
            if (renew) {
                if (m_Document.m_bDisplayedExposureColour) {
                    showViewPixmap(m_Document.m_pDisplayedExposure->GetPixmap(-1, -1));
                } else {
                    showViewPixmap(weightMapView(m_Document.m_pDisplayedExposure));
                    // Done for the weight map view; the colour view above leaves the dock's
                    // histogram as it was.
                    refreshHistogramOf(m_Document.m_pDisplayedExposure);
                }
            }
        } else {
            if (renew) {
                showViewPixmap(s->GetPixmap(-1, -1));
                refreshHistogramOf(s);
            }
            // Cleared even when nothing is redrawn, so the document's state and the dock's
            // highlights change together.
            m_Document.m_pDisplayedExposure = nullptr;
            if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock)) dock->resetLabelHighlights();
        }
        if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock)) dock->UpdateExposures(s, thumbnails);
        setResultActionsEnabled(true);
    } else {
        clearView();
        if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock)) {
            dock->UpdateExposures(nullptr, thumbnails);
            dock->resetLabelHighlights();
        }
        setResultActionsEnabled(false);
        // The icon may still carry the last photo's small histogram, so the theme's icon is put
        // back.
        if (showHistogramAct) showHistogramAct->setIcon(QIcon::fromTheme(QStringLiteral("histogramm"), QIcon()));
    }
    if (showHistogramMenuAct) showHistogramMenuAct->setEnabled(withImage);
    if (exportExposureSeriesAct) exportExposureSeriesAct->setEnabled(withImage);
    if (showFullscreenAct) showFullscreenAct->setEnabled(withImage);
}

void HDRMainWindow::RefreshCompareDock() {
    if (!dockShown(m_pHDROperatorDock) && !dockShown(m_pPostProcessingDockWidget)) return;
    if (!m_pCompareDock) return;
    // The kfmain:: prefix is needed: the bare name would find this member function, which takes no
    // argument. The log line is written when the call reports true.
    if (kfmain::RefreshCompareDock(this)) GUI::Log(QStringLiteral("m_pCompareDock->Refresh()"));
}

void HDRMainWindow::RefreshExposureDock() {
    auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock);
    if (!dock || !m_Document.m_pSeries) return;
    dock->ResetDisplayToggle(m_Document.m_pSeries);
}

void HDRMainWindow::FitPreviewOnFirstResult() {
    // Batch mode returns with the flag still set, and so does a missing preview below, so the fit
    // is postponed rather than lost.
    if (MP_UI_GetBatchMode() != 0 || !m_bFitOnFirstResult) return;
    if (m_pImagePreview) {
        m_pImagePreview->ForceFitToScreen();
        // Cleared after one fit, so later results keep the zoom the user has chosen.
        m_bFitOnFirstResult = false;
    }
}

int HDRMainWindow::GetProgressDelay() const { return m_Document.ProgressDelay(); }
