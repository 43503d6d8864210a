// The central preview's and its docks' view of the main window: the answers
// to what the preview asks of the program frame, and the creation of the
// preview, the information, histogram and EXIF docks at their places in the
// constructor's order.
#include <QAction>
#include <QDir>
#include <QTextBrowser>

#include "app/statistic.h"
#include "core/mp_timing.h"
#include "dialogs/timeline/timeline_dock.h"
#include "mainwindow/mainwindow.h"
#include "postprocessing/postprocessing_dock.h"
#include "model/model_services.h"
#include "preview/info_docks.h"
#include "preview/preview_host.h"

namespace {

// Lives as a child of the main window and uninstalls itself with it.
class CMainWindowPreviewHost : public QObject, public Preview::IPreviewHost {
public:
    // Registering in the constructor makes a bare new enough to install the host. The window
    // becomes the QObject parent and so owns it.
    explicit CMainWindowPreviewHost(HDRMainWindow* window) : QObject(window), m_pWindow(window) {
        Preview::SetPreviewHost(this);
    }
    // Clears the registration only while it still points here, so a host set later stays in place.
    // When Qt deletes the window's children, the HDRMainWindow part is already destroyed, so
    // m_pWindow must not be used here.
    ~CMainWindowPreviewHost() override {
        if (&Preview::PreviewHost() == this) Preview::SetPreviewHost(nullptr);
    }

    void PreviewModeToggled(bool on) override { m_pWindow->previewModeToggled(on); }
    void ImageCrop() override { m_pWindow->OnImageCrop(); }
    void Mirror() override { m_pWindow->Mirror(); }
    void Flip() override { m_pWindow->Flip(); }
    void RotateLeft() override { m_pWindow->RotateLeft(); }
    void RotateRight() override { m_pWindow->RotateRight(); }
    QPixmap CreateSwapBeforePixmap() override { return m_pWindow->CreateSwapBeforePixmap(); }
    QPixmap CreateSwapAfterPixmap() override { return m_pWindow->CreateSwapAfterPixmap(); }

    void EnableSaveProject() override {
        // The enabled save action doubles as the mark of unsaved work: AskAboutUnsavedWork and
        // closeEvent put their question only while it is enabled.
        if (m_pWindow->saveProjectAct) m_pWindow->saveProjectAct->setEnabled(true);
    }
    int CountResultChange() override {
        // Count first, then read, so that the returned number comes after the caller's own change.
        // newProject resets this counter.
        kfmodel::CountChange();
        return kfmodel::ChangeCounter();
    }
    void ClearTimelineSelection() override {
        if (m_pWindow->Timeline()) m_pWindow->Timeline()->ClearSelection();
    }
    void UpdateWindowTitle() override { m_pWindow->UpdateWindowTitle(); }
    void CountStatistic(const char* name) override {
        if (m_pWindow->m_pHDRStatistic) m_pWindow->m_pHDRStatistic->count(QLatin1String(name), 1);
    }
    bool HasPostProcessingDock() const override { return m_pWindow->m_pPostProcessingDockWidget != nullptr; }
    // Without the dock the position is dropped silently; HasPostProcessingDock tells the caller
    // beforehand.
    void UpdateRadar(float fx, float fy) override {
        if (m_pWindow->m_pPostProcessingDockWidget) m_pWindow->m_pPostProcessingDockWidget->UpdateRadar(fx, fy);
    }

private:
    // Not owned and used without a null check, so the constructor needs a valid window.
    HDRMainWindow* m_pWindow;
};

}  // namespace

void HDRMainWindow::createExifDock() {
    const double t = MP_UI_GetTimeStamp();
    auto* dock = new HDRExifDockwidget(tr("Exif-Informationen"), this);
    // QMainWindow's saveState and restoreState match docks by object name, so a renamed dock would
    // not find its place in a stored layout.
    dock->setObjectName(QStringLiteral("m_pExifDock"));
    connect(dock, &HDRExifDockwidget::closeClicked, this, &HDRMainWindow::exifDockClosed);
    // The local pointer carries the concrete type the connect above needs; newProject gets it back
    // from the member with qobject_cast.
    m_pExifDock = dock;
    logStep(t, " ms - createExifDock");
}

void HDRMainWindow::createHistogramDock() {
    const double t = MP_UI_GetTimeStamp();
    auto* dock = new HDRHistogramDockWidget(tr("HDR-Histogramm"), this);
    dock->setObjectName(QStringLiteral("m_pHistogramDock"));
    connect(dock, &HDRHistogramDockWidget::updateHistogram, this, &HDRMainWindow::updateHistogram);
    connect(dock, &HDRHistogramDockWidget::showHistogram, this, &HDRMainWindow::showHistogram);
    connect(dock, &HDRHistogramDockWidget::closeClicked, this, &HDRMainWindow::histogramDockClosed);
    m_pHistogramDock = dock;
    logStep(t, " ms - createHistogramDock");
}

void HDRMainWindow::createInfoDock() {
    const double t = MP_UI_GetTimeStamp();
    auto* dock = new HDRInfoDockWidget(tr("Informationen"), this);
    dock->setObjectName(QStringLiteral("m_pInfoDockWidget"));
    dock->SetFixedDockSize(false);
    // The browser looks up relative image names here. The path is fixed at creation: started in
    // /opt/app it stays /opt/app/images, even if the working directory changes later. It is set
    // before the text that may need it.
    dock->Browser()->setSearchPaths({QDir::currentPath() + QStringLiteral("/images")});
    dock->SetInfoText(m_strStartPage);
    // Starts hidden because the dock from createInfoDockStart shows the same start page;
    // newProject restores this pairing.
    dock->hide();
    connect(dock, &HDRInfoDockWidget::closeClicked, this, &HDRMainWindow::infoDockClosed);
    m_pInfoDockWidget = dock;
    // The global and the member name the same dock, which the window owns as parent. Whoever
    // replaces or deletes it must update both.
    g_pInfoDock = dock;
    logStep(t, " ms - createInfoDock");
}

void HDRMainWindow::createInfoDockStart() {
    const double t = MP_UI_GetTimeStamp();
    auto* dock = new HDRInfoDockWidget(QString(), this);
    dock->setObjectName(QStringLiteral("m_pInfoDockWidgetStart"));
    // An empty widget replaces the title bar, leaving no close button, which is why closeClicked
    // is not connected here.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->SetFixedDockSize(false);
    dock->SetStartMode(true);
    dock->Browser()->setFrameShape(QFrame::NoFrame);
    dock->Browser()->setSearchPaths({QDir::currentPath() + QStringLiteral("/images")});
    dock->SetInfoText(m_strStartPage);
    dock->show();
    m_pInfoDockWidgetStart = dock;
    logStep(t, " ms - createInfoDockStart");
}

void HDRMainWindow::createImagePreview() {
    const double t = MP_UI_GetTimeStamp();
    // Installed before the preview is built, so that questions asked as early as its constructor
    // reach this window. The pointer is not kept, as the window owns the object.
    new CMainWindowPreviewHost(this);
    m_pImagePreview = new HDRImagePreview(this, toolBarImage, false);
    m_pImagePreview->setObjectName(QStringLiteral("m_pImagePreview"));
    // The main window takes ownership of the preview here and would delete an earlier central
    // widget.
    setCentralWidget(m_pImagePreview);
    // frameColorAct must exist by now, since connecting from a null sender only prints a warning.
    // This connection runs from window to preview, the three below run back.
    connect(frameColorAct, &QAction::toggled, m_pImagePreview, &HDRImagePreview::updateFrameColor);
    connect(m_pImagePreview, &HDRImagePreview::showLimitsClicked, this, &HDRMainWindow::showLimitsClicked);
    connect(m_pImagePreview, &HDRImagePreview::showHeatmapClicked, this, &HDRMainWindow::showHeatmapClicked);
    connect(m_pImagePreview, &HDRImagePreview::geometryClicked, this, &HDRMainWindow::geometryClicked);
    // The preview's five alignment signals are declared for connections by
    // name but never emitted, so they have no receiver here.
    logStep(t, " ms - createImagePreview");
}
