// The exposure-stage slots: switching exposures on and off, their weights
// and exposure values, synthetic exposures, the merge operator, de-ghosting
// and RAW development. Each changes the series and recomputes its result
// image under the progress window, and only when the series differs from the
// snapshot taken before the change (except the forced variants).
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/program_settings.h"
#include "app/progress_service.h"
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
#include "model/raw_data.h"

namespace {

bool realTimeModeMainwindowStages() { return CProgramSettings::Instance()->m_bRealtimeMode; }

// The strength of the RAW development dialog's de-ghosting slider (0..1)
// while the dialog does not exist.
constexpr float kDefaultDeGhostStrength = 0.5f;

}  // namespace

void HDRMainWindow::recomputeAndRefresh(bool showDisplayed, bool renew, bool thumbnails) {
    CExposureSeries* s = m_pCurrentSeries;
    if (!s) return;
    if (!realTimeModeMainwindowStages()) {
        markChanged(true);
        return;
    }
    HDRProgressThread progress(1, GetProgressDelay());
    if (s->CalculateHDR(false)) RefreshView(showDisplayed, renew, thumbnails);
}

void HDRMainWindow::activateExposure(CExposure* exposure, bool on) {
    if (exposure && m_pCurrentSeries) {
        m_pCurrentSeries->StoreCalcState();
        exposure->m_bActive = on;
        recomputeAndRefresh(false, true, false);
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::globalWeightChanged(CExposure* exposure, float weight) {
    if (exposure && m_pCurrentSeries) {
        // A weight the dock reports from a weight preset carries the marker -1
        // and keeps the preset; any other weight makes the weights custom.
        if (exposure->m_fGlobalWeight != -1.0f)
            if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock))
                dock->ResetPresetToIndex(HDRExposureDockWidget::eWeightCustom);
        m_pCurrentSeries->StoreCalcState();
        exposure->m_fGlobalWeight = weight;
        if (m_pCurrentSeries->HasCalcStateChanged(false)) recomputeAndRefresh(true, true, true);
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::operatorUpdated() {
    if (CExposureSeries* s = m_pCurrentSeries) {
        s->StoreCalcState();
        PrepareSeriesForOperator();
        if (s->HasCalcStateChanged(false)) recomputeAndRefresh(!m_bDisplayedExposureColour, true, true);
    }
    ShowWorkflowDocks(2);
}

void HDRMainWindow::operatorUpdatedForced() {
    if (CExposureSeries* s = m_pCurrentSeries) {
        PrepareSeriesForOperator();
        if (realTimeModeMainwindowStages()) {
            HDRProgressThread progress(1, GetProgressDelay());
            if (s->CalculateHDR(true)) RefreshView(!m_bDisplayedExposureColour, true, true);
        } else {
            markChanged(true);
        }
    }
    ShowWorkflowDocks(2);
}

void HDRMainWindow::RecalculateHDR(bool refresh) {
    CExposureSeries* s = m_pCurrentSeries;
    if (!s) return;
    {
        HDRProgressThread progress(1, GetProgressDelay());
        s->CalculateHDR(true);
    }
    if (refresh) {
        RefreshView(false, true, false);
        ShowWorkflowDocks(1);
    }
}

void HDRMainWindow::UpdateOperatorIfLoaded() {
    if (m_pCurrentSeries) operatorUpdatedForced();
}

void HDRMainWindow::ResetDeGhosting(bool rerunOperator) {
    if (!m_pCurrentSeries) return;
    m_pCurrentSeries->ClearWeightCorrections();
    if (rerunOperator) operatorUpdatedForced();
}

void HDRMainWindow::AutoDeGhost(bool rerunOperator) {
    CExposureSeries* s = m_pCurrentSeries;
    if (!s) return;
    {
        HDRProgressThread progress(1, 0);
        s->ClearWeightCorrections();
        s->AutomaticDeGhosting(m_pRAWDevelopmentWindow ? m_pRAWDevelopmentWindow->m_pDeGhostSlider->getValueF()
                                                       : kDefaultDeGhostStrength);
    }
    if (rerunOperator) operatorUpdatedForced();
}

void HDRMainWindow::deleteExposure(CExposure* exposure) {
    if (exposure && m_pCurrentSeries) {
        {
            HDRProgressThread progress(1, GetProgressDelay());
            // The model refuses the master: a series is never left without it.
            m_pCurrentSeries->RemoveExposure(exposure, true, false);
        }
        RefreshView(false, true, false);
        markChanged(false);
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::displayExposureColour(CExposure* exposure) {
    if (exposure) {
        if (m_bDisplayedExposureColour && exposure == m_pDisplayedExposure) {
            showResultImage();
        } else {
            showViewPixmap(exposure->GetPixmap(-1, -1));
            refreshHistogramOf(exposure);
            m_pDisplayedExposure = exposure;
            m_bDisplayedExposureColour = true;
            if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock)) exif->UpdateFromSeries(exposure);
        }
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::displayExposureWeightmap(CExposure* exposure) {
    if (exposure) {
        if (m_bDisplayedExposureColour || exposure != m_pDisplayedExposure) {
            showViewPixmap(exposure->GetWeightMapPixmap(-1, -1));
            refreshHistogramOf(exposure);
            m_pDisplayedExposure = exposure;
            m_bDisplayedExposureColour = false;
            if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock)) exif->UpdateFromSeries(exposure);
        } else {
            showResultImage();
        }
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::weightSliderUpdated() { showResultImage(); }

void HDRMainWindow::synExposureValueChanged(CExposure* exposure, float value) {
    CExposureSeries* s = m_pCurrentSeries;
    // A NaN on either side counts as a change.
    if (exposure && s && !(value == exposure->m_fExposureValue)) {
        s->StoreCalcState();
        bool computed = false;
        {
            HDRProgressThread progress(1, GetProgressDelay());
            if (exposure->m_bSynthetic) {
                if (s->m_pMaster) exposure->SetSynthetic(s->m_pMaster, value);
            } else {
                exposure->ReExpose(value);
                if (exposure == s->m_pMaster) s->UpdateSyntheticExposures();
            }
            if (realTimeModeMainwindowStages()) computed = s->CalculateHDR(false);
        }
        if (!realTimeModeMainwindowStages() || computed) RefreshView(true, true, true);
        if (m_pDisplayedExposure) updateHistogram();
        if (!realTimeModeMainwindowStages()) markChanged(true);
    }
    ShowWorkflowDocks(1);
}

void HDRMainWindow::syntheticExposure(CExposure* exposure) {
    CExposureSeries* s = m_pCurrentSeries;
    if (!s) return;
    const int count = s->GetExposureCount();
    int delay = GetProgressDelay();
    // A synthetic exposure with a file goes back to the pixels of its file.
    const bool reconversion = exposure && exposure->m_bSynthetic && !exposure->GetFileName().isEmpty();
    int steps = 1;
    if (reconversion) {
        if (const HDRRAWDevelopmentWindow* d = m_pRAWDevelopmentWindow)
            steps += int(d->AlignsOnImport()) + int(d->OptimizesOnImport()) + int(d->DeGhostsOnImport());
        delay = 0;
    }
    {
        HDRProgressThread progress(steps, delay);
        s->ToggleSynthetic(exposure, -1.0f, true, true);
        if (reconversion) {
            s->ApplyImportOptions(exposure);
            s->CalculateHDR(false);
        }
    }
    const bool countChanged = s->GetExposureCount() != count;
    RefreshView(!countChanged, true, false);
    if (!realTimeModeMainwindowStages() && countChanged) markChanged(true);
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
    if (!m_pCurrentSeries) {
        if (askPreparation) result = AskImportPreparation();
        if (HDROperatorDockWidget* dock = OperatorDock()) dock->SyncDeGhostOptions();
        m_pCurrentSeries = new CExposureSeries();
    }
    // The series gets a copy of the dock's choice on this thread; the merge
    // reads only the series.
    if (const HDROperatorDockWidget* dock = OperatorDock()) {
        m_pCurrentSeries->m_sMergeKernel = dock->GetOperatorKernel();
        dock->GetOperatorParameters(&m_pCurrentSeries->m_fParams[0][0]);
        m_pCurrentSeries->m_fDynamics = dock->GetDynamics();
    }
    return result;
}

void HDRMainWindow::editExposureLatitude() {
    MP_UI_SetEditMode(1);
    if (m_pImagePreview) m_pImagePreview->HideLimitsButton();
    RefreshView(false, true, false);
    if (!IsExposureStage()) showResultImage();
    m_pCurrentPostProcessing = nullptr;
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
    CExposureSeries* s = m_pCurrentSeries;
    if (!s || !rawModuleData) return;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(22, false);
        HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung"));
        HDRProgressThread::stepProgress(22, 0.0f);
        // The window keeps editing its block; the series works on a copy.
        SRawModuleValues copy;
        std::memcpy(&copy, rawModuleData, sizeof copy);
        s->ApplyRAWDevelopment(&copy);
        HDRProgressThread::stepProgress(22, 1.0f);
    }
    geometryClicked();
}
