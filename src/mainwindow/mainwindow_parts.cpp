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
#include "core/mp_settings.h"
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

// The options window's "safety questions" switch (on without the window).
bool SafetyQuestionsOn(const HDRMainWindow* w) {
    const HDROptionsWindow* o = w->m_pOptionsWindow;
    return !o || !o->m_pAutoSafeBoxCheckBox || o->m_pAutoSafeBoxCheckBox->isChecked();
}

// The presets dock's view of the main window.
class CMainPresetsHost : public kfpresets::IPresetsHost {
public:
    explicit CMainPresetsHost(HDRMainWindow* window) : m_pWindow(window) {}
    QString UserFolder() const override {
        return m_pWindow->getUserFolder();
    }
    QString GetLastUsedValue(const QString& key) const override {
        return m_pWindow->GetLastUsedValue(key);
    }
    bool SafetyQuestions() const override { return SafetyQuestionsOn(m_pWindow); }
    QString PresetsPath() const override { return options() ? options()->getPresetsPath() : QString(); }
    QString ResultsPath() const override { return options() ? options()->getResultsPath() : QString(); }
    void Count(const QString& name, int value) override {
        if (m_pWindow->m_pHDRStatistic) m_pWindow->m_pHDRStatistic->count(name, value);
    }
    void TogglePreviewMode() override { m_pWindow->TogglePreviewModeSwitch(); }
    const unsigned short* GetCurrentImage(int& width, int& height) const override {
        width = height = 0;
        return m_pWindow->GetCurrentImage(width, height);
    }
    const unsigned short* GetMasterImage(int& width, int& height) const override {
        width = height = 0;
        return m_pWindow->GetMasterImage(width, height);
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
        return m_pWindow->IsAddonActive(index);
    }
    QString GetAddonPresets(int index) const override {
        return m_pWindow->GetAddonPresets(index);
    }
    // The gallery's pictures, written with the options window's format settings.
    bool SaveImageFile(const QString& path, const unsigned short* rgb16, int quality, int width,
                       int height) override {
        return rgb16 && m_pWindow->SaveImageFile(path, rgb16, quality, false, width, height, QString(), nullptr);
    }
    int RunVariantsBrowser(const std::vector<kfpresets::SBrowserImage>& images, const QStringList& names,
                           int start) override {
        (void)start;  // the browser opens on the whole grid
        return kfmain::RunVariantsBrowser(m_pWindow, images, names);
    }

private:
    HDRMainWindow* m_pWindow;
    HDROptionsWindow* options() const {
        return m_pWindow->m_pOptionsWindow;
    }
    CExposureSeries* series() const {
        return m_pWindow->Document().m_pSeries;
    }
};

// The batch and benchmark windows' view of the main window (both install it:
// either may be built alone).
class CMainBatchHost : public kfbatch::IBatchHost {
public:
    explicit CMainBatchHost(HDRMainWindow* window) : m_pWindow(window) {}
    kf::files::SImageFormatOptions ImageFormatOptions() const override {
        return m_pWindow->GetImageFormatOptions();
    }
    QString LastDialogPath() const override {
        return m_pWindow->DialogStartFolder();
    }
    void RememberDialogPath(const QString& folder) override {
        m_pWindow->SetLastUsedValue(folder, QStringLiteral("lastDialogPath"), true);
    }
    HDRPostProcessingDockWidget* PostProcessingDock() const override {
        return m_pWindow->m_pPostProcessingDockWidget;
    }
    QString SystemVersion() const override {
        return m_pWindow->m_strOSVersion;
    }
    QString OpenCLVersion() const override {
        return m_pWindow->m_strOpenCLVersion;
    }

private:
    HDRMainWindow* m_pWindow;
};

// The RAW adjust window's view of the main window.
class CMainRawModuleHost : public kfraw::IRawModuleHost {
public:
    explicit CMainRawModuleHost(HDRMainWindow* window) : m_pWindow(window) {}
    CExposureSeries* CurrentSeries() const override {
        return m_pWindow->Document().m_pSeries;
    }
    void ApplyRawDevelopment(const void* values77) override {
        m_pWindow->ApplyRawDevelopment(values77);
    }
    bool SafetyQuestions() const override { return SafetyQuestionsOn(m_pWindow); }
    QString HomeFolder() const override {
        return m_pWindow->getHomeFolder();
    }

private:
    HDRMainWindow* m_pWindow;
};

// The post-processing dock's view of the main window.
class CMainPostProcessingDockHost : public kfpp::IPostProcessingDockHost {
public:
    explicit CMainPostProcessingDockHost(HDRMainWindow* window) : m_pWindow(window) {}
    void UpdateCurrentPostProcessing() override {
        m_pWindow->updateCurrentPostProcessing();
    }
    bool SafetyQuestions() const override { return SafetyQuestionsOn(m_pWindow); }
    QString UserFolder() const override { return m_pWindow->getUserFolder(); }
    bool IsAddonActive(int index) const override {
        return m_pWindow->IsAddonActive(index);
    }
    QString AddonOperatorFile(int index) const override {
        return m_pWindow->GetAddonPPXml(index);
    }
    void ImageSize(int& width, int& height) const override {
        CExposureSeries* s = m_pWindow->Document().m_pSeries;
        width = s ? s->m_iWidth : 0;
        height = s ? s->m_iHeight : 0;
    }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        width = height = 0;
        return m_pWindow->GetHDRImage(width, height);
    }
    const unsigned short* GetResultImage(int& width, int& height) const override {
        width = height = 0;
        return m_pWindow->GetResultImage(width, height);
    }
    bool PreviewMouseInside() const override {
        return m_pWindow->m_pImagePreview && m_pWindow->m_pImagePreview->Label() && m_pWindow->m_pImagePreview->Label()->IsMouseInside();
    }
    // The panorama switch changes how the merge wraps at the edges: the
    // series is merged again whether or not its own state changed.
    void RecalculateSeries() override {
        m_pWindow->RecalculateHDR(false);
    }
    void SetLuminanceWeights(float r, float g, float b) override {
        // Through the options window, so that its sliders and the weights
        // every later run applies agree with the dock's colour-space button.
        if (HDROptionsWindow* o = m_pWindow->m_pOptionsWindow) o->setLuminanceWeights(r, g, b);
        else MP_UI_SetLuminanceWeights(r, g, b);
    }
    bool AutoUndoBeforeStencil() const override {
        HDROptionsWindow* o = m_pWindow->m_pOptionsWindow;
        return o && o->m_pAutoUndoStencilCheckBox && o->m_pAutoUndoStencilCheckBox->isChecked();
    }
    void SetUndo() override {
        m_pWindow->setUndo();
    }
    void CountStatistic(const QString& name) override {
        if (m_pWindow->m_pHDRStatistic) m_pWindow->m_pHDRStatistic->count(name, 1);
    }
    int RunVariantBrowser(const std::vector<kfpp::SVariantTile>& tiles, const QStringList& names,
                          int highlighted) override {
        (void)highlighted;  // the browser marks no tile
        return kfmain::RunVariantTiles(m_pWindow, tiles, names);
    }
    void SaveWebAnimation(int quality, const QString& title, const QString& author) override {
        m_pWindow->SaveWebAnimation(quality, author, title);
    }
    void SaveVideo(int quality, const QString& title, const QString& author) override {
        m_pWindow->ExportVideo(quality, author, title);
    }
    void SendResultToImportApplication() override {
        m_pWindow->SendResultToImportApplication();
    }
    void UpdateWindowTitle() override {
        m_pWindow->UpdateWindowTitle();
    }
    void TogglePreviewMode() override { m_pWindow->TogglePreviewModeSwitch(); }
    void ShowSliderStatus(const QString& text) override {
        QLabel* status =
            m_pWindow->m_pImagePreview ? m_pWindow->m_pImagePreview->StatusLabel(HDRImagePreview::eFileInfo) : nullptr;
        if (status) status->setText(text);
    }
    // The cancel button of a hand-off: the dock has switched the unsaved-work
    // question off already.
    void CloseMainWindow() override {
        m_pWindow->close();
    }

    int ShowGeometryPainter(kfpp::CParameterPicker* picker, const QString& title) override {
        CGeometryPainter* p = qobject_cast<CGeometryPainter*>(m_pWindow->m_pGeometryPainter);
        return p && p->Show(picker, title) ? 1 : 0;
    }
    int SelectTexture(HDRSlider* slider) override {
        CTextureSelector* t = qobject_cast<CTextureSelector*>(m_pWindow->m_pTextureSelector);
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
    HDRMainWindow* m_pWindow;
    CStencilPainter* stencil() const { return qobject_cast<CStencilPainter*>(m_pWindow->m_pStencilPainter); }
};

// The options and the statistics as the callers of runs without values of
// their own (preset tiles, batch) read and count them. The options window
// keeps its weights in atomics and the statistics object counts under its
// lock, so the batch thread may count here.
class CMainPipelineServices : public kfpipeline::IPipelineServices {
public:
    explicit CMainPipelineServices(HDRMainWindow* window) : m_pWindow(window) {}
    bool LuminanceWeights(float* rgb) const override {
        if (!m_pWindow->m_pOptionsWindow) return false;
        for (int k = 0; k < 3; ++k) rgb[k] = m_pWindow->m_pOptionsWindow->m_fLuminanceWeight[k].load();
        return true;
    }
    void CountStatistic(const QString& name, int value) override {
        if (m_pWindow->m_pHDRStatistic) m_pWindow->m_pHDRStatistic->count(name, value);
    }

private:
    HDRMainWindow* m_pWindow;
};

// What the model counts itself (the largest picture loaded); the batch
// thread loads through the same series code, and the statistics object
// counts under its lock.
class CMainUsageCounter : public kfmodel::IUsageCounter {
public:
    explicit CMainUsageCounter(HDRMainWindow* window) : m_pWindow(window) {}
    void count(const char* name, int value) override {
        if (m_pWindow->m_pHDRStatistic) m_pWindow->m_pHDRStatistic->count(QLatin1String(name), value);
    }

private:
    HDRMainWindow* m_pWindow;
};

std::unique_ptr<CStencilTableProvider> g_stencilProvider;

// The merge operator dock's view of the main window.
class CMainOperatorDockHost : public kfops::IOperatorDockHost {
public:
    explicit CMainOperatorDockHost(HDRMainWindow* window) : m_pWindow(window) {}
    bool SafetyQuestions() const override { return SafetyQuestionsOn(m_pWindow); }
    bool DynamicRangeRatio(float& ratio) const override {
        CExposureSeries* s = m_pWindow->Document().m_pSeries;
        ratio = s ? s->m_fDynamicRangeRatio : 1.0f;
        return s != nullptr;
    }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        width = height = 0;
        return m_pWindow->GetHDRImage(width, height);
    }
    bool PreviewModeButtonVisible() const override {
        QPushButton* b = m_pWindow->m_pImagePreview ? m_pWindow->m_pImagePreview->PreviewModeButton() : nullptr;
        return b && b->isVisible();
    }
    void TogglePreviewModeButton() override { m_pWindow->TogglePreviewModeSwitch(); }
    void AutoDeGhost(bool rerun) override {
        m_pWindow->AutoDeGhost(rerun);
    }
    void ResetDeGhosting(bool rerun) override {
        m_pWindow->ResetDeGhosting(rerun);
    }
    void UpdateOperatorIfLoaded() override {
        m_pWindow->UpdateOperatorIfLoaded();
    }
    void SendResultToImportApplication() override {
        m_pWindow->SendResultToImportApplication();
    }
    void CloseMainWindow() override {
        m_pWindow->close();
    }
    void SaveDepthMap() override {
        m_pWindow->SaveDepthMap();
    }
    void CountStatistic(const QString& name) override {
        if (m_pWindow->m_pHDRStatistic) m_pWindow->m_pHDRStatistic->count(name, 1);
    }
    void SetGreenButtonStyle(QPushButton* button) override {
        m_pWindow->SetGreenButtonStyle(button);
    }
    void SetRedButtonStyle(QPushButton* button) override {
        m_pWindow->SetRedButtonStyle(button);
    }

private:
    HDRMainWindow* m_pWindow;
};
}  // namespace

// ---- work docks (the EXIF and histogram docks: mainwindow_preview.cpp) ----

// The exposure series dock's view of the main window.
namespace {
class CMainExposureDockHost : public kfexposure::IExposureDockHost {
public:
    explicit CMainExposureDockHost(HDRMainWindow* window) : m_pWindow(window) {}
    void RefreshExposureDock() override {
        m_pWindow->RefreshExposureDock();
    }

private:
    HDRMainWindow* m_pWindow;
};
}  // namespace

void HDRMainWindow::createExposureDock() {
    const double t = MP_UI_GetTimeStamp();
    m_Hosts.Install<CMainExposureDockHost>(&kfexposure::ExposureDockHost, &kfexposure::SetExposureDockHost, this);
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
    m_Hosts.Install<CMainOperatorDockHost>(&kfops::OperatorDockHost, &kfops::SetOperatorDockHost, this);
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
    m_Hosts.Install<CMainPostProcessingDockHost>(&kfpp::DockHost, &kfpp::SetDockHost, this);
    m_Hosts.Install<CMainPipelineServices>(&kfpipeline::Services, &kfpipeline::SetServices, this);
    m_Hosts.Install<CMainUsageCounter>(&kfmodel::Usage, &kfmodel::SetUsageCounter, this);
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
    m_Hosts.Install<CMainPresetsHost>(&kfpresets::PresetsHost, &kfpresets::SetPresetsHost, this);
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

// The geometry and stencil painters ask the options window before they
// discard work.
void HDRMainWindow::installToolDialogSafetyQuestions() {
    kfdialogs::SetSafetyQuestions([this] { return SafetyQuestionsOn(this); });
    m_Hosts.OnRemoval([] { kfdialogs::SetSafetyQuestions({}); });
}

void HDRMainWindow::createGeometryPainterWindow() {
    const double t = MP_UI_GetTimeStamp();
    installToolDialogSafetyQuestions();
    m_pGeometryPainter = new CGeometryPainter(this, [this](int& width, int& height) -> const unsigned short* {
        return GetCurrentImage(width, height);
    });
    m_pGeometryPainter->setObjectName(QStringLiteral("geometry_painter_window"));
    logStep(t, " ms - createGeometyPainterWindow");
}

void HDRMainWindow::createStencilPainterWindow() {
    const double t = MP_UI_GetTimeStamp();
    installToolDialogSafetyQuestions();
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
    m_Hosts.Install<CMainRawModuleHost>(&kfraw::RawModuleHost, &kfraw::SetRawModuleHost, this);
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
    m_Hosts.Install<CMainBatchHost>(&kfbatch::Host, &kfbatch::SetHost, this);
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
    m_Hosts.Install<CMainBatchHost>(&kfbatch::Host, &kfbatch::SetHost, this);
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

