// Creation of the docks and windows that later features build. Each function
// runs at its place in the constructor's order; until its feature exists it
// leaves its members null and writes no timing line, and every use of those
// members tests them for null.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "app/options_window.h"
#include "app/statistic.h"
#include "batch/batch_host.h"
#include "batch/batch_window.h"
#include "batch/benchmark_window.h"
#include "core/mp_timing.h"
#include "dialogs/crop/crop_window.h"
#include "gui/docks/exposure_dock.h"
#include "gui/docks/exposure_dock_host.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_cameras.h"
#include "gui/raw/raw_development_window.h"
#include "gui/docks/operator_dock.h"
#include "gui/docks/operator_dock_host.h"
#include "dialogs/geometry/geometry_painter.h"
#include "dialogs/stencil/stencil_painter.h"
#include "dialogs/stencil/stencil_provider.h"
#include "dialogs/texture/texture_selector.h"
#include "dialogs/tool_dialog_options.h"
#include "pipeline/pipeline_services.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/viewer_wiring.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_picker.h"
#include "gui/hdr_slider.h"
#include "preview/image_preview.h"
#include "preview/preview_label.h"
#include "presets/preset_combine_window.h"
#include "presets/presets_dock.h"
#include "presets/presets_host.h"

namespace {
// The presets dock's view of the main window; every answer asks the window
// that exists at the time.
class CMainPresetsHost : public kfpresets::IPresetsHost {
public:
    QString UserFolder() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->getUserFolder() : kfpresets::IPresetsHost::UserFolder();
    }
    QString GetLastUsedValue(const QString& key) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->GetLastUsedValue(key) : QString();
    }
    bool SafetyQuestions() const override {
        HDROptionsWindow* o = options();
        return !o || !o->m_pAutoSafeBoxCheckBox || o->m_pAutoSafeBoxCheckBox->isChecked();
    }
    QString PresetsPath() const override { return options() ? options()->getPresetsPath() : QString(); }
    QString ResultsPath() const override { return options() ? options()->getResultsPath() : QString(); }
    void Count(const QString& name, int value) override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        if (w && w->m_pHDRStatistic) w->m_pHDRStatistic->count(name, value);
    }
    void TogglePreviewMode() override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        if (w && w->m_pImagePreview && w->m_pImagePreview->PreviewModeButton())
            w->m_pImagePreview->PreviewModeButton()->toggle();
        else
            kfpresets::IPresetsHost::TogglePreviewMode();
    }
    const unsigned short* GetCurrentImage(int& width, int& height) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        width = height = 0;
        return w ? w->GetCurrentImage(width, height) : nullptr;
    }
    const unsigned short* GetMasterImage(int& width, int& height) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        width = height = 0;
        return w ? w->GetMasterImage(width, height) : nullptr;
    }
    QString CameraModel() const override {
        CExposureSeries* s = series();
        return s && s->m_pMaster ? s->m_pMaster->GetCameraModel() : QString();
    }
    int Iso() const override {
        CExposureSeries* s = series();
        return s && s->m_pMaster ? s->m_pMaster->m_iIso : 0;
    }
    bool IsAddonActive(int index) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w && w->IsAddonActive(index);
    }
    QString GetAddonPresets(int index) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->GetAddonPresets(index) : QString();
    }
    // The gallery's pictures, written with the options window's format settings.
    bool SaveImageFile(const QString& path, const unsigned short* rgb16, int quality, int width,
                       int height) override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w && rgb16 && w->SaveImageFile(path, rgb16, quality, false, width, height, QString(), nullptr);
    }
    int RunVariantsBrowser(const std::vector<kfpresets::SBrowserImage>& images, const QStringList& names,
                           int start) override {
        (void)start;  // the browser opens on the whole grid
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? kfmain::RunVariantsBrowser(w, images, names) : -1;
    }

private:
    static HDROptionsWindow* options() {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_pOptionsWindow : nullptr;
    }
    static CExposureSeries* series() {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_pCurrentSeries : nullptr;
    }
};
CMainPresetsHost g_presetsHost;

// The batch and benchmark windows' view of the main window.
class CMainBatchHost : public kfbatch::IBatchHost {
public:
    kf::files::SImageFormatOptions ImageFormatOptions() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->GetImageFormatOptions() : kfbatch::IBatchHost::ImageFormatOptions();
    }
    QString LastDialogPath() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->GetLastUsedValue(QStringLiteral("lastDialogPath")) : QString();
    }
    void RememberDialogPath(const QString& folder) override {
        if (HDRMainWindow* w = HDRMainWindow::Instance())
            w->SetLastUsedValue(folder, QStringLiteral("lastDialogPath"), true);
    }
    HDRPostProcessingDockWidget* PostProcessingDock() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_pPostProcessingDockWidget : nullptr;
    }
    QString SystemVersion() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_strOSVersion : QString();
    }
    QString OpenCLVersion() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_strOpenCLVersion : QString();
    }
};
CMainBatchHost g_batchHost;

// The RAW adjust window's view of the main window.
class CMainRawModuleHost : public kfraw::IRawModuleHost {
public:
    CExposureSeries* CurrentSeries() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->m_pCurrentSeries : nullptr;
    }
    void ApplyRawDevelopment(const void* values77) override {
        if (HDRMainWindow* w = HDRMainWindow::Instance()) w->ApplyRawDevelopment(values77);
    }
    bool SafetyQuestions() const override { return g_presetsHost.SafetyQuestions(); }
    QString HomeFolder() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->getHomeFolder() : IRawModuleHost::HomeFolder();
    }
};
CMainRawModuleHost g_rawModuleHost;

// The post-processing dock's view of the main window.
class CMainPostProcessingDockHost : public kfpp::IPostProcessingDockHost {
public:
    void UpdateCurrentPostProcessing() override {
        if (HDRMainWindow* w = HDRMainWindow::Instance()) w->updateCurrentPostProcessing();
    }
    bool SafetyQuestions() const override { return g_presetsHost.SafetyQuestions(); }
    QString UserFolder() const override { return g_presetsHost.UserFolder(); }
    bool IsAddonActive(int index) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w && w->IsAddonActive(index);
    }
    QString AddonOperatorFile(int index) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w ? w->GetAddonPPXml(index) : QString();
    }
    void ImageSize(int& width, int& height) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        CExposureSeries* s = w ? w->m_pCurrentSeries : nullptr;
        width = s ? s->m_iWidth : 0;
        height = s ? s->m_iHeight : 0;
    }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        width = height = 0;
        return w ? w->GetHDRImage(width, height) : nullptr;
    }
    const unsigned short* GetResultImage(int& width, int& height) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        width = height = 0;
        return w ? w->GetResultImage(width, height) : nullptr;
    }
    bool PreviewMouseInside() const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        return w && w->m_pImagePreview && w->m_pImagePreview->Label() && w->m_pImagePreview->Label()->IsMouseInside();
    }
    // The panorama switch changes how the merge wraps at the edges: the
    // series is merged again whether or not its own state changed.
    void RecalculateSeries() override {
        if (w()) w()->RecalculateHDR(false);
    }
    void SetLuminanceWeights(float r, float g, float b) override {
        // Through the options window, so that its sliders and the weights
        // every later run applies agree with the dock's colour-space button.
        if (HDROptionsWindow* o = w() ? w()->m_pOptionsWindow : nullptr) o->setLuminanceWeights(r, g, b);
        else kfpp::IPostProcessingDockHost::SetLuminanceWeights(r, g, b);
    }
    bool AutoUndoBeforeStencil() const override {
        HDROptionsWindow* o = w() ? w()->m_pOptionsWindow : nullptr;
        return o && o->m_pAutoUndoStencilCheckBox && o->m_pAutoUndoStencilCheckBox->isChecked();
    }
    void SetUndo() override {
        if (w()) w()->setUndo();
    }
    void CountStatistic(const QString& name) override {
        if (w() && w()->m_pHDRStatistic) w()->m_pHDRStatistic->count(name, 1);
    }
    int RunVariantBrowser(const std::vector<kfpp::SVariantTile>& tiles, const QStringList& names,
                          int highlighted) override {
        (void)highlighted;  // the browser marks no tile
        return w() ? kfmain::RunVariantTiles(w(), tiles, names) : -1;
    }
    void SaveWebAnimation(int quality, const QString& title, const QString& author) override {
        if (w()) w()->SaveWebAnimation(quality, author, title);
    }
    void SaveVideo(int quality, const QString& title, const QString& author) override {
        if (w()) w()->ExportVideo(quality, author, title);
    }
    void SendResultToImportApplication() override {
        if (w()) w()->SendResultToImportApplication();
    }
    void UpdateWindowTitle() override {
        if (w()) w()->UpdateWindowTitle();
    }
    void ShowSliderStatus(const QString& text) override {
        QLabel* status = w() && w()->m_pImagePreview ? w()->m_pImagePreview->StatusLabel(HDRImagePreview::eFileInfo)
                                                      : nullptr;
        if (status) status->setText(text);
    }
    // The cancel button of a hand-off: the dock has switched the unsaved-work
    // question off already.
    void CloseMainWindow() override {
        if (w()) w()->close();
    }

    int ShowGeometryPainter(kfpp::CParameterPicker* picker, const QString& title) override {
        CGeometryPainter* p = w() ? qobject_cast<CGeometryPainter*>(w()->m_pGeometryPainter) : nullptr;
        return p && p->Show(picker, title) ? 1 : 0;
    }
    int SelectTexture(HDRSlider* slider) override {
        CTextureSelector* t = w() ? qobject_cast<CTextureSelector*>(w()->m_pTextureSelector) : nullptr;
        return t ? t->SelectTexture(slider) : -1;
    }
    int ShowStencilPainter(const unsigned short* image, int width, int height) override {
        CStencilPainter* p = stencil();
        return p && p->Show(image, width, height) ? 1 : 0;
    }
    int StencilCount() const override { return stencil() ? int(stencil()->GetStencilCount()) : 0; }
    kfpp::SStencilParams Stencil(int index) const override {
        return stencil() && index >= 0 ? stencil()->GetStencil(unsigned(index)) : kfpp::SStencilParams();
    }
    void ResetStencils() override {
        if (stencil()) stencil()->Reset();
    }
    void SetStencil(int index, const kfpp::SStencilParams& params) override {
        if (stencil() && index >= 0) stencil()->SetStencil(unsigned(index), params);
    }

private:
    static HDRMainWindow* w() { return HDRMainWindow::Instance(); }
    static CStencilPainter* stencil() { return w() ? qobject_cast<CStencilPainter*>(w()->m_pStencilPainter) : nullptr; }
};
CMainPostProcessingDockHost g_postProcessingDockHost;

// The options and the statistics as the callers of runs without values of
// their own (preset tiles, batch) read and count them. The options window
// keeps its weights in atomics and the statistics object counts under its
// lock, so the batch thread may count here.
class CMainPipelineServices : public kfpipeline::IPipelineServices {
public:
    bool LuminanceWeights(float* rgb) const override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        if (!w || !w->m_pOptionsWindow) return false;
        for (int k = 0; k < 3; ++k) rgb[k] = w->m_pOptionsWindow->m_fLuminanceWeight[k].load();
        return true;
    }
    void CountStatistic(const QString& name, int value) override {
        HDRMainWindow* w = HDRMainWindow::Instance();
        if (w && w->m_pHDRStatistic) w->m_pHDRStatistic->count(name, value);
    }
};
CMainPipelineServices g_pipelineServices;

std::unique_ptr<CStencilTableProvider> g_stencilProvider;

// The merge operator dock's view of the main window.
class CMainOperatorDockHost : public kfops::IOperatorDockHost {
public:
    bool SafetyQuestions() const override { return g_presetsHost.SafetyQuestions(); }
    bool DynamicRangeRatio(float& ratio) const override {
        CExposureSeries* s = w() ? w()->m_pCurrentSeries : nullptr;
        ratio = s ? s->m_fDynamicRangeRatio : 1.0f;
        return s != nullptr;
    }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        width = height = 0;
        return w() ? w()->GetHDRImage(width, height) : nullptr;
    }
    bool PreviewModeButtonVisible() const override {
        QPushButton* b = w() && w()->m_pImagePreview ? w()->m_pImagePreview->PreviewModeButton() : nullptr;
        return b && b->isVisible();
    }
    void TogglePreviewModeButton() override {
        QPushButton* b = w() && w()->m_pImagePreview ? w()->m_pImagePreview->PreviewModeButton() : nullptr;
        if (b) b->toggle();
    }
    void AutoDeGhost(bool rerun) override {
        if (w()) w()->AutoDeGhost(rerun);
    }
    void ResetDeGhosting(bool rerun) override {
        if (w()) w()->ResetDeGhosting(rerun);
    }
    void UpdateOperatorIfLoaded() override {
        if (w()) w()->UpdateOperatorIfLoaded();
    }
    void SendResultToImportApplication() override {
        if (w()) w()->SendResultToImportApplication();
    }
    void CloseMainWindow() override {
        if (w()) w()->close();
    }
    void SaveDepthMap() override {
        if (w()) w()->SaveDepthMap();
    }
    void CountStatistic(const QString& name) override {
        if (w() && w()->m_pHDRStatistic) w()->m_pHDRStatistic->count(name, 1);
    }
    void SetGreenButtonStyle(QPushButton* button) override {
        if (w()) w()->SetGreenButtonStyle(button);
    }
    void SetRedButtonStyle(QPushButton* button) override {
        if (w()) w()->SetRedButtonStyle(button);
    }

private:
    static HDRMainWindow* w() { return HDRMainWindow::Instance(); }
};
CMainOperatorDockHost g_operatorDockHost;
}  // namespace

// ---- work docks (the EXIF and histogram docks: mainwindow_preview.cpp) ----

// The exposure series dock's view of the main window.
namespace {
class CMainExposureDockHost : public kfexposure::IExposureDockHost {
public:
    void RefreshExposureDock() override {
        if (HDRMainWindow* w = HDRMainWindow::Instance()) w->RefreshExposureDock();
    }
};
CMainExposureDockHost g_exposureDockHost;
}  // namespace

void HDRMainWindow::createExposureDock() {
    const double t = MP_UI_GetTimeStamp();
    kfexposure::SetExposureDockHost(&g_exposureDockHost);
    // Built before the merge operator dock, so its project keys come first.
    auto* dock = new HDRExposureDockWidget(tr("Belichtungsreihe"), this);
    dock->setObjectName(QStringLiteral("m_pExposureSeriesDock"));
    dock->hide();
    // Shown by the work stages 1 and 2 (ShowWorkflowDocks); brought to the
    // front by the user, it switches to stage 1.
    connect(dock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    m_pExposureSeriesDock = dock;
    logStep(t, " ms - createExposureDock");
}

HDROperatorDockWidget* HDRMainWindow::OperatorDock() const {
    return qobject_cast<HDROperatorDockWidget*>(m_pHDROperatorDock);
}

void HDRMainWindow::createHDROperatorDock() {
    const double t = MP_UI_GetTimeStamp();
    kfops::SetOperatorDockHost(&g_operatorDockHost);
    auto* dock = new HDROperatorDockWidget(tr("HDR Algorithmen"), this);
    dock->setObjectName(QStringLiteral("m_pHDROperatorDock"));
    connect(dock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    // Direct: an optimisation step measures the image its last value made.
    connect(dock, &HDROperatorDockWidget::operatorUpdated, this, &HDRMainWindow::operatorUpdated,
            Qt::DirectConnection);
    connect(dock, &HDROperatorDockWidget::operatorUpdatedForced, this, &HDRMainWindow::operatorUpdatedForced,
            Qt::DirectConnection);
    m_pHDROperatorDock = dock;
    {
        const QSignalBlocker quiet(dock);
        dock->ResetOperators();
    }
    logStep(t, " ms - createHDROperatorDock");
}

void HDRMainWindow::createPostProcessingDock() {
    const double t = MP_UI_GetTimeStamp();
    kfpp::SetDockHost(&g_postProcessingDockHost);
    kfpipeline::SetServices(&g_pipelineServices);
    auto* dock = new HDRPostProcessingDockWidget(tr("Expertenmodus"), this);
    dock->setObjectName(QStringLiteral("m_pPostProcessingDockWidget"));
    dock->SetUserFolder(getUserFolder());
    dock->LoadRadarState();
    kfpipeline::SetPostProcessingDock(dock);
    connect(dock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    // Declared for connections by name; the dock recomputes through its host.
    connect(dock, &HDRPostProcessingDockWidget::updateCurrentPostProcessing, this,
            &HDRMainWindow::updateCurrentPostProcessing, Qt::DirectConnection);
    m_pPostProcessingDockWidget = dock;
    logStep(t, " ms - createPostProcessingDock");
}

void HDRMainWindow::createPresetDock() {
    const double t = MP_UI_GetTimeStamp();
    kfpresets::SetPresetsHost(&g_presetsHost);
    auto* dock = new HDRPresetsDockWidget(tr("Voreinstellungen"), this);
    dock->setObjectName(QStringLiteral("m_pPresetsDockWidget"));
    connect(dock, &QDockWidget::visibilityChanged, this, &HDRMainWindow::dockVisibilityChanged);
    connect(dock, &HDRPresetsDockWidget::combineClicked, this, &HDRMainWindow::presetCombineClicked);
    m_pPresetsDockWidget = dock;
    logStep(t, " ms - createPresetDock");
}

// The information docks are built in mainwindow_preview.cpp.

// ---- secondary windows ----

void HDRMainWindow::createRAWDevelopmentWindow() {
    const double t = MP_UI_GetTimeStamp();
    m_pRAWDevelopmentWindow = new HDRRAWDevelopmentWindow(this);
    // The dialog and the merge operator dock mirror each other's de-ghosting.
    if (HDROperatorDockWidget* dock = OperatorDock()) dock->SetDevelopmentWindow(m_pRAWDevelopmentWindow);
    // The loading code reads the dialog's options through the model's
    // provider, which answers with a copy made on this thread.
    static GUI::CRawDevelopmentSettingsProvider provider;
    kfmodel::SetImportSettingsProvider(&provider);
    QCheckBox* orientation = m_pRAWDevelopmentWindow->m_pOrientationCheckBox;
    SetRotateByExifOrientation(orientation->isChecked());
    connect(orientation, &QCheckBox::toggled, this, [](bool on) { SetRotateByExifOrientation(on); });
    logStep(t, " ms - createRAWDevelopmentWindow");
}

void HDRMainWindow::createRawformatWindow() {
    const double t = MP_UI_GetTimeStamp();
    m_pRawformatWindow = new HDRRawformatWindow(this);
    m_pRawformatWindow->setObjectName(QStringLiteral("Rawformat window"));
    logStep(t, " ms - createRawformatWindow");
}

// The history browser is built in mainwindow_projects.cpp. The gradient
// window, panorama viewer, variants browser, sequence player and compare dock
// are built in mainwindow_viewers.cpp.

void HDRMainWindow::createGeometryPainterWindow() {
    const double t = MP_UI_GetTimeStamp();
    kfdialogs::SetSafetyQuestions([] { return g_presetsHost.SafetyQuestions(); });
    m_pGeometryPainter = new CGeometryPainter(this, [this](int& width, int& height) -> const unsigned short* {
        return GetCurrentImage(width, height);
    });
    m_pGeometryPainter->setObjectName(QStringLiteral("geometry_painter_window"));
    logStep(t, " ms - createGeometyPainterWindow");
}

void HDRMainWindow::createStencilPainterWindow() {
    const double t = MP_UI_GetTimeStamp();
    kfdialogs::SetSafetyQuestions([] { return g_presetsHost.SafetyQuestions(); });
    auto* painter = new CStencilPainter(this);
    painter->setObjectName(QStringLiteral("stencil_painter_window"));
    m_pStencilPainter = painter;
    kfpipeline::SetStencilProvider(nullptr);
    g_stencilProvider = std::make_unique<CStencilTableProvider>(painter);
    kfpipeline::SetStencilProvider(g_stencilProvider.get());
    // The provider goes with the painter.
    connect(painter, &QObject::destroyed, [] {
        kfpipeline::SetStencilProvider(nullptr);
        g_stencilProvider.reset();
    });
    logStep(t, " ms - createStencilPainterWindow");
}

// ---- compare and timeline docks ----

// The timeline dock is built in mainwindow_undo.cpp.

// ---- more secondary windows ----

void HDRMainWindow::createRAWModule() {
    const double t = MP_UI_GetTimeStamp();
    kfraw::SetRawModuleHost(&g_rawModuleHost);
    m_pRawModule = new CRawModule(this);
    m_pRawModule->setObjectName(QStringLiteral("raw_adjust_window"));
    logStep(t, " ms - createRAWModule");
}

void HDRMainWindow::createTextureSelector() {
    const double t = MP_UI_GetTimeStamp();
    m_pTextureSelector = new CTextureSelector(this);
    m_pTextureSelector->setObjectName(QStringLiteral("texture_selector_window"));
    logStep(t, " ms - createTextureSelector");
}

void HDRMainWindow::createBenchmarkWindow() {
    const double t = MP_UI_GetTimeStamp();
    kfbatch::SetHost(&g_batchHost);
    m_pBenchmarkWindow = new HDRBenchmarkWindow(this);
    m_pBenchmarkWindow->setObjectName(QStringLiteral("benchmark_window"));
    logStep(t, " ms - createBenchmarkWindow");
}

void HDRMainWindow::createCropWindows() {
    const double t = MP_UI_GetTimeStamp();
    auto currentImage = [this](int& width, int& height) -> const unsigned short* {
        return GetCurrentImage(width, height);
    };
    m_pCropWindow = new CCropWindow(this, 0, currentImage);
    m_pCropWindow->setObjectName(QStringLiteral("crop_window"));
    m_pCropWindowSeries = new CCropWindow(this, 1, currentImage);
    m_pCropWindowSeries->setObjectName(QStringLiteral("crop_window_es"));
    logStep(t, " ms - createCropWindow");
}

void HDRMainWindow::createBatchWindow() {
    const double t = MP_UI_GetTimeStamp();
    kfbatch::SetHost(&g_batchHost);
    m_pBatchWindow =
        new HDRBatchWindow(this, OperatorDock(), qobject_cast<HDRPresetsDockWidget*>(m_pPresetsDockWidget));
    m_pBatchWindow->setObjectName(QStringLiteral("batch_window"));
    logStep(t, " ms - createBatchWindow");
}

void HDRMainWindow::createPresetCombineWindow() {
    auto* dock = qobject_cast<HDRPresetsDockWidget*>(m_pPresetsDockWidget);
    if (!dock) return;
    const double t = MP_UI_GetTimeStamp();
    m_pPresetCombineWindow = new HDRPresetCombineWindow(this, dock);
    m_pPresetCombineWindow->setObjectName(QStringLiteral("preset_combine_window"));
    logStep(t, " ms - createPresetCombineWindow");
}

// The central preview is built in mainwindow_preview.cpp.

