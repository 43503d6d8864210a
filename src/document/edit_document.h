// The photo being edited and its post-processing runs, without widgets.
//
// The document holds what is being edited as far as a run reads it (the
// series, the current post-processing stack, the exposure on display) and
// the working buffers its runs keep between them. It runs on the GUI thread:
// the main run of the current stack on the series image, the preset tiles'
// runs into the preset buffer, and it hands their results on as signals:
//
//     changed()          a main run begins on a freshly filled buffer
//     runFinished(out)   a run ended: its measurements, whether it stopped
//     result(pixmap)     the main buffer's picture, after a main run
//     histogramChanged() the main buffer's histogram is new
//
// The exposure-stage edits (exposures on and off, their weights and
// exposure values, synthetic exposures, the merge settings, de-ghosting,
// RAW development) change the series here and merge it again under the
// progress window; the window hears of it through seriesChanged(), edited()
// and displayChanged() and keeps only the docks and dialogs.
//
// A run's inputs are one value, asked for from the inputs source before
// every run (the window reads its post-processing dock, the options and the
// stencil painter there); the run calls nothing above it while it lasts.
//
// Main runs never nest. A change made while one lasts (a slider moved on
// during the run: the progress service lets events through) makes it
// useless, so SupersedeRunningMainRun stops it and the run is made again
// with the newest inputs. Every run holds the program-wide run lock.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>

#include "model/exposure_series.h"
#include "pipeline/run_state.h"

class CExposure;
class CPostProcessing;
class HDRPresetGroupBox;

namespace kfdocument {

// What surrounds the document's work: the progress window (with its stop
// button and Escape for a main run) and the real-time setting. The defaults
// show nothing and merge at once (a document without window).
class IRunControl {
public:
    virtual ~IRunControl() = default;
    // On while a main run lasts, off after it.
    virtual void SetStoppable(bool on) { (void)on; }
    // A progress window over a stretch of work: steps divide its bar, delayMs
    // passes before it shows. Pairs nest; End closes the latest Begin.
    virtual void BeginProgress(int steps, int delayMs) { (void)steps; (void)delayMs; }
    virtual void EndProgress() {}
    // On: an exposure-stage change merges the series at once; off: it is
    // only marked as pending.
    virtual bool RealTimeMode() const { return true; }
};

// The merge operator's choice as the series keeps a copy of it.
struct SMergeSettings {
    QString kernel;
    float params[CExposureSeries::kParamRows][CExposureSeries::kParamColumns] = {};
    float dynamics = 0.5f;
};

class CEditDocument : public QObject {
    Q_OBJECT
public:
    explicit CEditDocument(QObject* parent = nullptr);
    ~CEditDocument() override;

    // ---- what is being edited ----
    CExposureSeries* m_pSeries = nullptr;
    // The post-processing stack whose result the main buffer shows.
    CPostProcessing* m_pStack = nullptr;
    // The exposure shown instead of the series in the exposure stage (its
    // colours or its weight map); null: the series.
    CExposure* m_pDisplayedExposure = nullptr;
    bool m_bDisplayedExposureColour = false;
    // The project the photo belongs to (empty: none yet), whether it is one
    // of the shipped examples, and the undo levels written for it (-1: none).
    QString m_strProjectPath;
    bool m_bExampleProject = false;
    int m_iUndoLevel = -1;
    int m_iMaxUndoLevel = -1;
    // The undo level on display is the project as saved.
    bool m_bIsActualProjectUndo = false;

    // ---- what a run reads and who hears of it ----
    using InputsSource = std::function<kfpipeline::SRunInputs()>;
    // Asked before every run; without a source the inputs are the defaults
    // (neutral sharpening, no film type, the core's weights, no stencil).
    void SetInputsSource(InputsSource source);
    // Null: the do-nothing default.
    void SetRunControl(IRunControl* control);

    // ---- the pictures by stage ----
    // The series image of the preview mode (the preview-sized or the full
    // image) with its size; false without a series.
    bool SeriesImage(const unsigned short*& buffer, int& width, int& height) const;
    // The picture now worked on: the series image in the exposure stage,
    // the main working buffer (at the series image's size) in the
    // post-processing stage. The stage is the window's; it passes it in.
    unsigned short* CurrentImage(bool exposureStage, int& width, int& height) const;
    unsigned short* HDRImage(int& width, int& height) const;
    unsigned short* MasterImage(int& width, int& height) const;
    // The post-processing result (the main buffer); null in the exposure
    // stage, without series or stack.
    unsigned short* ResultImage(bool exposureStage, int& width, int& height) const;
    // The main buffer's picture and histogram, under the run lock.
    QPixmap ResultPixmap() const;
    QPixmap ResultHistogramPixmap(int width, int height, const bool channels[5]) const;
    const kfpipeline::CRunState& RunState() const { return m_RunState; }
    // Frees the working buffers (a new series, the program's end).
    void FreeBuffers();

    // ---- the runs (GUI thread) ----
    // Whether a main run lasts now (this call may come from inside it).
    bool MainRunActive() const { return m_bMainRunActive; }
    // Called with a change while a main run lasts: the run stops at its
    // next check and runs again with the inputs then. False (nothing done)
    // when no main run lasts.
    bool SupersedeRunningMainRun();
    // The main run of the stack on the series image into the main buffer,
    // made again while changes supersede it. Reached from inside a running
    // main run it supersedes that one. Emits changed() when it fills the
    // buffer and runFinished() after every pass; a stopped run leaves the
    // previous result in the buffer.
    void MainRun(CPostProcessing* stack);
    // A preset tile's run on an image into the preset buffer, scaled to fit
    // the box; returns the tile's picture (null when nothing ran).
    QPixmap TileRun(CPostProcessing* stack, const unsigned short* image, int width, int height, const QSize& box);
    // A preset tile's run as the presets dock shows it: into the tile's
    // label box, the picture handed to the dock.
    void RunPresetTile(CPostProcessing* stack, HDRPresetGroupBox* tile, const unsigned short* image, int width,
                       int height);
    // A forced run of the stack into the preset buffer at the image's size.
    void PresetBufferRun(CPostProcessing* stack, const unsigned short* image, int width, int height);
    // Emits result() with the main buffer's picture (when there is one),
    // then histogramChanged().
    void PublishResult();
    // How many main runs were stopped and made again because a change
    // arrived while they ran.
    int SupersededRuns() const { return m_iSupersededRuns; }

    // ---- the exposure stage (GUI thread) ----
    // Milliseconds before the progress window shows for work on the series
    // image: at once above the preview's megapixels, else after half a second.
    int ProgressDelay() const;
    // Merges the series again (forced) under the progress window.
    void RecalculateSeries();
    // An exposure switched on or off; merged again at once.
    void ActivateExposure(CExposure* exposure, bool on);
    // An exposure's weight; merged again when the series' state changed.
    void SetGlobalWeight(CExposure* exposure, float weight);
    // A new exposure value (a synthetic exposure is made again from the
    // master; the master's change renews the synthetic ones).
    void SetExposureValue(CExposure* exposure, float value);
    // Makes an exposure synthetic or real again; a synthetic exposure with a
    // file goes back to its file's pixels, through the import options
    // (importSteps: how many of them the import runs, for the progress bar).
    void ToggleSynthetic(CExposure* exposure, int importSteps);
    // Removes an exposure (never the master).
    void DeleteExposure(CExposure* exposure);
    // The series keeps a copy of the merge operator's choice.
    void SetMergeSettings(const SMergeSettings& settings);
    // The merge operator's choice changed: merged again when the series'
    // state changed, or always when forced. Null settings: the series keeps
    // the copy it has.
    void ChangeMergeSettings(const SMergeSettings* settings, bool forced);
    // Automatic de-ghosting at a strength of 0..1, and its reset.
    void AutoDeGhost(float strength);
    void ResetDeGhosting();
    // Develops the series' RAW data again with the RAW window's values (a
    // block the window keeps editing: the series works on a copy).
    void ApplyRawDevelopment(const void* rawModuleData);
    // The exposure shown instead of the series: its colours or its weight
    // map. Asked again for what is shown, the series is shown again.
    void ToggleDisplayedExposure(CExposure* exposure, bool colour);

signals:
    // The series' picture is new (or its exposures changed): the view shows
    // the displayed exposure (showDisplayed) or the series again, renews the
    // picture (renew) and the dock's thumbnails (thumbnails).
    void seriesChanged(bool showDisplayed, bool renew, bool thumbnails);
    // The series was edited; pending: it is not merged again yet (real-time
    // mode off).
    void edited(bool pending);
    // The exposure on display changed (null: the series again).
    void displayChanged(CExposure* exposure, bool colour);
    // The displayed exposure's pixels are new.
    void displayedExposureEdited();
    void changed();
    void runFinished(const kfpipeline::SRunOutputs& outputs);
    void result(const QPixmap& pixmap);
    void histogramChanged();

private:
    kfpipeline::SRunInputs inputs() const;
    // Merges the series again (forced: even when its state did not change)
    // or, with real-time mode off, only marks it as edited.
    void recomputeAndRefresh(bool showDisplayed, bool renew, bool thumbnails, bool forced = false);
    void finishRun(const kfpipeline::SRunOutputs& outputs);

    kfpipeline::CRunState m_RunState;
    InputsSource m_fnInputs;
    IRunControl m_DefaultControl;
    IRunControl* m_pControl = &m_DefaultControl;
    bool m_bMainRunActive = false;
    bool m_bRerunRequested = false;
    int m_iSupersededRuns = 0;
};

}  // namespace kfdocument
