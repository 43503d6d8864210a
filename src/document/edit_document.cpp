/*
 * Runs the post-processing on the picture of an exposure series and applies edits to that series,
 * telling the views by signals. A run takes the run guard, loads the picture into m_RunState, lets
 * the stack process it and reports through finishRun. An edit of an exposure or of the merge
 * settings changes the series and then recomputes it in real-time mode; otherwise it is only
 * announced as pending. Both sides share m_pSeries, which may be null.
 */
#include "document/edit_document.h"

#include <QCoreApplication>
#include <cstring>

#include "core/mp_settings.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/raw_data.h"
#include "pipeline/post_processing.h"
#include "pipeline/presets_link.h"
#include "pipeline/run_lock.h"

namespace kfdocument {

namespace {

// A main run the user may stop: the control shows it while the run lasts.
class CStoppableMainRun {
public:
    // The flag is the document's m_bMainRunActive, by which a nested MainRun call recognises the
    // run in progress. The destructor clears it on every way out, exceptions included; a copy
    // would clear it too early, so copying is disabled.
    CStoppableMainRun(IRunControl& control, bool& active) : m_control(control), m_active(active) {
        m_active = true;
        m_control.SetStoppable(true);
    }
    ~CStoppableMainRun() {
        m_control.SetStoppable(false);
        m_active = false;
    }
    CStoppableMainRun(const CStoppableMainRun&) = delete;
    CStoppableMainRun& operator=(const CStoppableMainRun&) = delete;

private:
    IRunControl& m_control;
    bool& m_active;
};

// The progress window over one stretch of work, closed on every way out.
class CProgressScope {
public:
    CProgressScope(IRunControl& control, int steps, int delayMs) : m_control(control) {
        m_control.BeginProgress(steps, delayMs);
    }
    ~CProgressScope() { m_control.EndProgress(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

private:
    IRunControl& m_control;
};

// The progress step of a RAW development.
constexpr int kRawDevelopmentStep = 22;

}  // namespace

CEditDocument::CEditDocument(QObject* parent) : QObject(parent) {}

CEditDocument::~CEditDocument() = default;

void CEditDocument::SetInputsSource(InputsSource source) { m_fnInputs = std::move(source); }

// Null selects the document's own default control, so the methods can use m_pControl without
// testing it.
void CEditDocument::SetRunControl(IRunControl* control) { m_pControl = control ? control : &m_DefaultControl; }

kfpipeline::SRunInputs CEditDocument::inputs() const {
    return m_fnInputs ? m_fnInputs() : kfpipeline::SRunInputs();
}

void CEditDocument::FreeBuffers() {
    kfpipeline::CGuiRunGuard lock;
    m_RunState.Free();
}

// ---- the pictures by stage ----

bool CEditDocument::SeriesImage(const unsigned short*& buffer, int& width, int& height) const {
    // True means only that there is a series; its buffer may still be null, so MainRun tests that
    // separately. Without a series the outputs are null and 0 x 0, which HDRImage relies on when
    // it ignores the result.
    buffer = nullptr;
    width = height = 0;
    CExposureSeries* s = m_pSeries;
    if (!s) return false;
    if (kfmodel::PreviewMode()) {
        buffer = s->GetPreviewImage();
        width = s->m_iPreviewWidth;
        height = s->m_iPreviewHeight;
    } else {
        buffer = s->GetImage();
        width = s->m_iWidth;
        height = s->m_iHeight;
    }
    return true;
}

unsigned short* CEditDocument::CurrentImage(bool exposureStage, int& width, int& height) const {
    const unsigned short* buffer = nullptr;
    if (!SeriesImage(buffer, width, height)) return nullptr;
    // In post-processing the picture shown is the working buffer, filled at
    // the size of the series image.
    if (!exposureStage) buffer = m_RunState.WorkBuffer();
    return const_cast<unsigned short*>(buffer);
}

unsigned short* CEditDocument::HDRImage(int& width, int& height) const {
    const unsigned short* buffer = nullptr;
    SeriesImage(buffer, width, height);
    return const_cast<unsigned short*>(buffer);
}

unsigned short* CEditDocument::MasterImage(int& width, int& height) const {
    width = height = 0;
    CExposureSeries* s = m_pSeries;
    if (!s || !s->m_pMaster) return nullptr;
    const bool preview = kfmodel::PreviewMode();
    width = preview ? s->m_iPreviewWidth : s->m_iWidth;
    height = preview ? s->m_iPreviewHeight : s->m_iHeight;
    return preview ? s->m_pMaster->GetPreviewImage() : s->m_pMaster->GetImage();
}

unsigned short* CEditDocument::ResultImage(bool exposureStage, int& width, int& height) const {
    width = height = 0;
    if (!m_pSeries || exposureStage || !m_pStack) return nullptr;
    // The size comes from the working buffer itself, not from the series, and goes back to 0 x 0
    // without a buffer, so a null result never carries a size.
    m_RunState.WorkBufferSize(&width, &height);
    unsigned short* buffer = m_RunState.WorkBuffer();
    if (!buffer) width = height = 0;
    return buffer;
}

QPixmap CEditDocument::ResultPixmap() const {
    kfpipeline::CGuiRunGuard lock;
    return m_RunState.Pixmap(true, false);
}

// The array bound is not enforced by the language: the caller must pass at least five flags.
QPixmap CEditDocument::ResultHistogramPixmap(int width, int height, const bool channels[5]) const {
    kfpipeline::CGuiRunGuard lock;
    return m_RunState.HistogramPixmap(width, height, channels[0], channels[1], channels[2], channels[3],
                                      channels[4]);
}

// ---- the runs ----

void CEditDocument::finishRun(const kfpipeline::SRunOutputs& outputs) {
    // Called with the run guard still held. A slot of runFinished that calls MainRun during a main
    // run therefore only requests another pass.
    kfpipeline::CountRunTime(outputs);
    emit runFinished(outputs);
}

bool CEditDocument::SupersedeRunningMainRun() {
    if (!m_bMainRunActive) return false;
    m_bRerunRequested = true;
    // The core's abort flag: the task pool, the dispatcher and the run
    // check it and end the run at their next check.
    MP_UI_SetAbort(1);
    return true;
}

// Repeats the run until a pass ends with no new request. Several calls during one pass set the
// same flag and lead to a single further pass, counted once in m_iSupersededRuns. That pass uses
// the stack of the outer call.
void CEditDocument::MainRun(CPostProcessing* stack) {
    const unsigned short* image = nullptr;
    int width = 0, height = 0;
    if (!stack || !SeriesImage(image, width, height) || !image) return;
    // Reached from within the running main run: it is superseded.
    if (SupersedeRunningMainRun()) return;
    kfpipeline::CGuiRunGuard lock;
    CStoppableMainRun stoppable(*m_pControl, m_bMainRunActive);
    for (;;) {
        // Cleared before the work starts, so that a request made at any moment of this pass is
        // still seen at its end.
        m_bRerunRequested = false;
        stack->SetExposureSeries(m_pSeries);
        const int size[2] = {width, height};
        if (m_RunState.InitBuffer(image, size, size, false)) emit changed();
        const kfpipeline::SRunOutputs outputs =
            stack->Process(inputs(), m_RunState, m_pSeries->m_iWidth, m_pSeries->m_iHeight, false);
        // Done before finishRun, so listeners find the start picture in place when they hear of a
        // stopped run.
        if (outputs.stopped) m_RunState.PutBackStartPicture(image, size);
        finishRun(outputs);
        if (!m_bRerunRequested) break;
        ++m_iSupersededRuns;
    }
}

QPixmap CEditDocument::TileRun(CPostProcessing* stack, const unsigned short* image, int width, int height,
                               const QSize& box) {
    if (!stack || !m_pSeries || !image || width <= 0 || height <= 0) return QPixmap();
    // One guard spans the run and the reading of its pixmap, so no other guarded run can refill
    // the state in between.
    kfpipeline::CGuiRunGuard lock;
    stack->SetExposureSeries(m_pSeries);
    const int size[2] = {width, height};
    const int fit[2] = {box.width(), box.height()};
    m_RunState.InitBuffer(image, size, fit, true);
    finishRun(stack->Process(inputs(), m_RunState, m_pSeries->m_iWidth, m_pSeries->m_iHeight, true));
    return m_RunState.Pixmap(false, true);
}

void CEditDocument::RunPresetTile(CPostProcessing* stack, HDRPresetGroupBox* tile, const unsigned short* image,
                                  int width, int height) {
    kfpipeline::IPresetsDock* dock = kfpipeline::PresetsDock();
    if (!stack || !tile || !dock || !image || width <= 0 || height <= 0) return;
    const QPixmap pixmap = TileRun(stack, image, width, height, dock->TileLabelSize(tile));
    dock->SetTilePixmap(tile, pixmap);
}

// Unlike TileRun it keeps the picture's own size as the target and returns nothing: the outcome
// stays in m_RunState for the caller to fetch.
void CEditDocument::PresetBufferRun(CPostProcessing* stack, const unsigned short* image, int width, int height) {
    if (!stack || !m_pSeries || !image) return;
    kfpipeline::CGuiRunGuard lock;
    stack->SetExposureSeries(m_pSeries);
    const int size[2] = {width, height};
    m_RunState.InitBuffer(image, size, size, true);
    finishRun(stack->Process(inputs(), m_RunState, m_pSeries->m_iWidth, m_pSeries->m_iHeight, true));
}

// ---- the exposure stage ----

int CEditDocument::ProgressDelay() const {
    const unsigned short* buffer = nullptr;
    int width = 0, height = 0;
    if (!SeriesImage(buffer, width, height)) return 0;
    // Multiplied in 64 bits, as 50000 x 50000 exceeds the range of int. With a limit of 2
    // megapixels, 6000 x 4000 (24) shows the progress at once, while 1500 x 1000 (1.5) waits 500
    // ms.
    const float megapixels = float(qint64(width) * qint64(height)) / 1000000.0f;
    return megapixels > MP_UI_GetPreviewMegapixel() ? 0 : 500;
}

// Outside real-time mode the change stays in the series uncomputed and only edited is sent. In
// real-time mode seriesChanged follows only if CalculateHDR reports a new result.
void CEditDocument::recomputeAndRefresh(bool showDisplayed, bool renew, bool thumbnails, bool forced) {
    CExposureSeries* s = m_pSeries;
    if (!s) return;
    if (!m_pControl->RealTimeMode()) {
        emit edited(true);
        return;
    }
    // The view is renewed while the progress window is still up.
    CProgressScope progress(*m_pControl, 1, ProgressDelay());
    if (s->CalculateHDR(forced)) emit seriesChanged(showDisplayed, renew, thumbnails);
}

// Computes regardless of real-time mode and sends no signal, so refreshing the view is left to the
// caller.
void CEditDocument::RecalculateSeries() {
    if (!m_pSeries) return;
    CProgressScope progress(*m_pControl, 1, ProgressDelay());
    m_pSeries->CalculateHDR(true);
}

void CEditDocument::ActivateExposure(CExposure* exposure, bool on) {
    if (!exposure || !m_pSeries) return;
    m_pSeries->StoreCalcState();
    exposure->m_bActive = on;
    recomputeAndRefresh(false, true, false);
}

void CEditDocument::SetGlobalWeight(CExposure* exposure, float weight) {
    if (!exposure || !m_pSeries) return;
    // Has to come before the weight is written: HasCalcStateChanged compares with this state, and
    // one stored afterwards would already contain the change.
    m_pSeries->StoreCalcState();
    exposure->m_fGlobalWeight = weight;
    if (m_pSeries->HasCalcStateChanged(false)) recomputeAndRefresh(true, true, true);
}

// A synthetic exposure is derived anew from the master, any other is re-exposed itself; if that
// one is the master, the synthetic ones are updated after it. Outside real-time mode the views are
// still told of the new exposure, followed by edited for the merge yet to be computed.
void CEditDocument::SetExposureValue(CExposure* exposure, float value) {
    CExposureSeries* s = m_pSeries;
    // A NaN on either side counts as a change.
    if (!exposure || !s || value == exposure->m_fExposureValue) return;
    const bool realTime = m_pControl->RealTimeMode();
    s->StoreCalcState();
    bool computed = false;
    {
        CProgressScope progress(*m_pControl, 1, ProgressDelay());
        if (exposure->m_bSynthetic) {
            if (s->m_pMaster) exposure->SetSynthetic(s->m_pMaster, value);
        } else {
            exposure->ReExpose(value);
            if (exposure == s->m_pMaster) s->UpdateSyntheticExposures();
        }
        if (realTime) computed = s->CalculateHDR(false);
    }
    if (!realTime || computed) emit seriesChanged(true, true, true);
    if (m_pDisplayedExposure) emit displayedExposureEdited();
    if (!realTime) emit edited(true);
}

void CEditDocument::ToggleSynthetic(CExposure* exposure, int importSteps) {
    CExposureSeries* s = m_pSeries;
    if (!s) return;
    const int count = s->GetExposureCount();
    int delay = ProgressDelay();
    // A synthetic exposure with a file goes back to the pixels of its file.
    const bool reconversion = exposure && exposure->m_bSynthetic && !exposure->GetFileName().isEmpty();
    int steps = 1;
    if (reconversion) {
        steps += importSteps;
        delay = 0;
    }
    {
        CProgressScope progress(*m_pControl, steps, delay);
        s->ToggleSynthetic(exposure, -1.0f, true, true);
        if (reconversion) {
            s->ApplyImportOptions(exposure);
            s->CalculateHDR(false);
        }
    }
    const bool countChanged = s->GetExposureCount() != count;
    emit seriesChanged(!countChanged, true, false);
    if (!m_pControl->RealTimeMode() && countChanged) emit edited(true);
}

void CEditDocument::DeleteExposure(CExposure* exposure) {
    if (!exposure || !m_pSeries) return;
    {
        CProgressScope progress(*m_pControl, 1, ProgressDelay());
        // The model refuses the master: a series is never left without it.
        m_pSeries->RemoveExposure(exposure, true, false);
    }
    // The displayed exposure may be the one just freed.
    if (m_pDisplayedExposure == exposure) m_pDisplayedExposure = nullptr;
    // Sent after the displayed exposure was dropped, so no listener gets at a freed one through
    // the document.
    emit seriesChanged(false, true, false);
    emit edited(false);
}

void CEditDocument::SetMergeSettings(const SMergeSettings& settings) {
    CExposureSeries* s = m_pSeries;
    if (!s) return;
    s->m_sMergeKernel = settings.kernel;
    // Copies as many bytes as the series' array has, so settings.params must be at least that
    // large and of the same element type.
    std::memcpy(s->m_fParams, settings.params, sizeof s->m_fParams);
    s->m_fDynamics = settings.dynamics;
}

// Null settings keep the present ones. A forced call recomputes without comparing; otherwise equal
// settings cause no work.
void CEditDocument::ChangeMergeSettings(const SMergeSettings* settings, bool forced) {
    CExposureSeries* s = m_pSeries;
    if (!s) return;
    if (forced) {
        if (settings) SetMergeSettings(*settings);
        recomputeAndRefresh(!m_bDisplayedExposureColour, true, true, true);
        return;
    }
    s->StoreCalcState();
    if (settings) SetMergeSettings(*settings);
    if (s->HasCalcStateChanged(false)) recomputeAndRefresh(!m_bDisplayedExposureColour, true, true);
}

void CEditDocument::AutoDeGhost(float strength) {
    if (!m_pSeries) return;
    CProgressScope progress(*m_pControl, 1, 0);
    // Earlier corrections go first, so the new ones do not build on them.
    m_pSeries->ClearWeightCorrections();
    m_pSeries->AutomaticDeGhosting(strength);
}

void CEditDocument::ResetDeGhosting() {
    if (m_pSeries) m_pSeries->ClearWeightCorrections();
}

void CEditDocument::ApplyRawDevelopment(const void* rawModuleData) {
    CExposureSeries* s = m_pSeries;
    if (!s || !rawModuleData) return;
    CProgressScope scope(*m_pControl, 1, 0);
    kfmodel::IProgressSink& progress = kfmodel::Progress();
    progress.setTitle(kRawDevelopmentStep, QCoreApplication::translate("ProgressWindowTitle", "RAW-Entwicklung"));
    progress.progress(kRawDevelopmentStep, 0.0f);
    SRawModuleValues copy;
    // The caller must supply a whole SRawModuleValues. The byte copy asks no alignment of the
    // pointer and hands the series a separate object.
    std::memcpy(&copy, rawModuleData, sizeof copy);
    s->ApplyRAWDevelopment(&copy);
    progress.progress(kRawDevelopmentStep, 1.0f);
}

// The same exposure with the same colour flag switches the display off; with the other flag it
// stays and changes its mode. Switching off keeps the last flag, which ChangeMergeSettings goes on
// reading.
void CEditDocument::ToggleDisplayedExposure(CExposure* exposure, bool colour) {
    if (!exposure) return;
    if (exposure == m_pDisplayedExposure && colour == m_bDisplayedExposureColour) {
        m_pDisplayedExposure = nullptr;
    } else {
        m_pDisplayedExposure = exposure;
        m_bDisplayedExposureColour = colour;
    }
    emit displayChanged(m_pDisplayedExposure, m_bDisplayedExposureColour);
}

// The guard is released again before the signals go out. A null pixmap is not sent, but the
// histogram is announced either way.
void CEditDocument::PublishResult() {
    const QPixmap pixmap = ResultPixmap();
    if (!pixmap.isNull()) emit result(pixmap);
    emit histogramChanged();
}

}  // namespace kfdocument
