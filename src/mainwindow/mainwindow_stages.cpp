// The exposure stage's widget side: the exposure and merge operator docks'
// signals become the document's edits (switching exposures on and off, their
// weights and exposure values, synthetic exposures, the merge settings,
// de-ghosting, RAW development), and the document's signals renew the view.
// The document changes the series and merges it again under the progress
// window, only when the series differs from the snapshot taken before the
// change (except the forced variants).
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QSignalBlocker>
#include <cstdio>

#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/docks/exposure_dock.h"
#include "gui/hdr_slider.h"
#include "gui/raw/raw_development_window.h"
#include "gui/docks/operator_dock.h"
#include "mainwindow/mainwindow.h"
#include "preview/info_docks.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {

// The strength of the RAW development dialog's de-ghosting slider (0..1)
// while the dialog does not exist.
constexpr float kDefaultDeGhostStrength = 0.5f;

}  // namespace

// The document's exposure-stage edits reach the view here.
void HDRMainWindow::connectExposureStage() {
    connect(&m_Document, &kfdocument::CEditDocument::seriesChanged, this, &HDRMainWindow::RefreshView);
    connect(&m_Document, &kfdocument::CEditDocument::edited, this, &HDRMainWindow::markChanged);
    connect(&m_Document, &kfdocument::CEditDocument::displayChanged, this, &HDRMainWindow::showDisplayedExposure);
    connect(&m_Document, &kfdocument::CEditDocument::displayedExposureEdited, this, &HDRMainWindow::updateHistogram);
}

kfdocument::SMergeSettings HDRMainWindow::mergeSettings() const {
    kfdocument::SMergeSettings settings;
    if (const HDROperatorDockWidget* dock = OperatorDock()) {
        settings.kernel = dock->GetOperatorKernel();
        dock->GetOperatorParameters(&settings.params[0][0]);
        settings.dynamics = dock->GetDynamics();
    }
    return settings;
}

kfdocument::SMergeSettings HDRMainWindow::newProjectMergeSettings() {
    HDROperatorDockWidget* dock = OperatorDock();
    if (!dock) return mergeSettings();
    // The reset a new project makes of the dock (ShowStartScreen, then
    // newProject), tried and undone: what a photo opened now is merged with.
    const HDROperatorDockWidget::SSettingsState kept = dock->CaptureSettings();
    {
        const QSignalBlocker quiet(dock);
        dock->ResetOperators();
        dock->ResetPreset();
    }
    const kfdocument::SMergeSettings settings = mergeSettings();
    dock->RestoreSettings(kept);
    return settings;
}

void HDRMainWindow::activateExposure(CExposure* exposure, bool on) {
    m_Document.ActivateExposure(exposure, on);
    ShowWorkflowDocks(1);
}

void HDRMainWindow::globalWeightChanged(CExposure* exposure, float weight) {
    if (exposure && m_Document.m_pSeries) {
        // A weight the dock reports from a weight preset carries the marker -1
        // and keeps the preset; any other weight makes the weights custom.
        if (exposure->m_fGlobalWeight != -1.0f)
            if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock))
                dock->ResetPresetToIndex(HDRExposureDockWidget::eWeightCustom);
        m_Document.SetGlobalWeight(exposure, weight);
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::operatorUpdated() {
    const kfdocument::SMergeSettings settings = mergeSettings();
    m_Document.ChangeMergeSettings(OperatorDock() ? &settings : nullptr, false);
    ShowWorkflowDocks(2);
}

void HDRMainWindow::operatorUpdatedForced() {
    const kfdocument::SMergeSettings settings = mergeSettings();
    m_Document.ChangeMergeSettings(OperatorDock() ? &settings : nullptr, true);
    ShowWorkflowDocks(2);
}

void HDRMainWindow::RecalculateHDR(bool refresh) {
    if (!m_Document.m_pSeries) return;
    m_Document.RecalculateSeries();
    if (refresh) {
        RefreshView(false, true, false);
        ShowWorkflowDocks(1);
    }
}

void HDRMainWindow::UpdateOperatorIfLoaded() {
    if (m_Document.m_pSeries) operatorUpdatedForced();
}

void HDRMainWindow::ResetDeGhosting(bool rerunOperator) {
    if (!m_Document.m_pSeries) return;
    m_Document.ResetDeGhosting();
    if (rerunOperator) operatorUpdatedForced();
}

void HDRMainWindow::AutoDeGhost(bool rerunOperator) {
    if (!m_Document.m_pSeries) return;
    m_Document.AutoDeGhost(m_pRAWDevelopmentWindow ? m_pRAWDevelopmentWindow->m_pDeGhostSlider->getValueF()
                                                   : kDefaultDeGhostStrength);
    if (rerunOperator) operatorUpdatedForced();
}

void HDRMainWindow::deleteExposure(CExposure* exposure) {
    m_Document.DeleteExposure(exposure);
    ShowWorkflowDocks(1);
}

void HDRMainWindow::displayExposureColour(CExposure* exposure) {
    m_Document.ToggleDisplayedExposure(exposure, true);
    ShowWorkflowDocks(1);
}

void HDRMainWindow::displayExposureWeightmap(CExposure* exposure) {
    m_Document.ToggleDisplayedExposure(exposure, false);
    ShowWorkflowDocks(1);
}

void HDRMainWindow::showDisplayedExposure(CExposure* exposure, bool colour) {
    if (!exposure) {
        showResultImage();
        return;
    }
    showViewPixmap(colour ? exposure->GetPixmap(-1, -1) : weightMapView(exposure));
    refreshHistogramOf(exposure);
    if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock)) exif->UpdateFromSeries(exposure);
}

void HDRMainWindow::weightSliderUpdated() { showResultImage(); }

void HDRMainWindow::synExposureValueChanged(CExposure* exposure, float value) {
    m_Document.SetExposureValue(exposure, value);
    ShowWorkflowDocks(1);
}

void HDRMainWindow::syntheticExposure(CExposure* exposure) {
    if (!m_Document.m_pSeries) return;
    int importSteps = 0;
    if (const HDRRAWDevelopmentWindow* d = m_pRAWDevelopmentWindow)
        importSteps = int(d->AlignsOnImport()) + int(d->OptimizesOnImport()) + int(d->DeGhostsOnImport());
    m_Document.ToggleSynthetic(exposure, importSteps);
    ShowWorkflowDocks(1);
}

bool HDRMainWindow::AskImportPreparation() {
    if (MP_UI_GetRawDevelopment() == 1 && m_pRAWDevelopmentWindow &&
        m_pRAWDevelopmentWindow->m_pShowAgainCheckBox->isChecked()) {
        rawDevelopment();
        return m_bRawDevelopmentConfirmed;
    }
    return true;
}

bool HDRMainWindow::PrepareSeriesForOperator(bool askPreparation) {
    bool result = true;
    if (!m_Document.m_pSeries) {
        if (askPreparation) result = AskImportPreparation();
        if (HDROperatorDockWidget* dock = OperatorDock()) dock->SyncDeGhostOptions();
        m_Document.m_pSeries = new CExposureSeries();
    }
    // The series gets a copy of the dock's choice on this thread; the merge
    // reads only the series.
    if (OperatorDock()) m_Document.SetMergeSettings(mergeSettings());
    return result;
}

void HDRMainWindow::editExposureLatitude() {
    MP_UI_SetEditMode(1);
    if (m_pImagePreview) m_pImagePreview->HideLimitsButton();
    RefreshView(false, true, false);
    if (!IsExposureStage()) showResultImage();
    m_Document.m_pStack = nullptr;
    ShowWorkflowDocks(1);
    RefreshCompareDock();
}

void HDRMainWindow::editWeightMaps(bool unused) {
    (void)unused;
    MP_UI_SetEditMode(1);
    if (m_pImagePreview) m_pImagePreview->HideLimitsButton();
    RefreshView(false, true, false);
    RefreshCompareDock();
}

void HDRMainWindow::rawDevelopment() {
    if (m_pRAWDevelopmentWindow) {
        GUI::Dialogs().RunDialog(*m_pRAWDevelopmentWindow);
        m_bRawDevelopmentConfirmed = m_pRAWDevelopmentWindow->m_bConfirmed;
    }
    if (MP_UI_GetVerbose()) {
        std::printf("rawDevelopment: %d\n", m_bRawDevelopmentConfirmed ? 1 : 0);
        std::fflush(stdout);
    }
}

void HDRMainWindow::ApplyRawDevelopment(const void* rawModuleData) {
    if (!m_Document.m_pSeries || !rawModuleData) return;
    m_Document.ApplyRawDevelopment(rawModuleData);
    geometryClicked();
}
