// A post-processing run as a value in and a value out, and the working
// buffers a caller keeps between its runs.
//
// A run reads nothing of the program around it while it lasts: whoever
// starts it fills one SRunInputs beforehand (the sharpening values, the
// film type and its record, the luminance weights, the stencil table) and
// reads its results afterwards from the SRunOutputs it returns (the blur
// estimate and luminance levels a dock shows, whether it was stopped, its
// time). A change made while a run lasts therefore reaches the next run and
// never half of this one, and a run on the batch thread touches no window.
//
// The working buffers belong to a CRunState that the caller keeps: the edit
// document's (main runs and the tiles it recomputes), the presets dock's
// tiles, each batch series. A sequence
//     state.InitBuffer -> stack.Process(inputs, state, ...) -> state.Pixmap
// is held under the program-wide run lock (run_lock.h): the core's global
// buffers and flags that every run uses are still shared.
#pragma once

#include <QPixmap>
#include <cstdint>
#include <memory>

#include "core/heap_block.h"
#include "operators/stencil/stencil_core.h"
#include "pipeline/pipeline_services.h"

class CPostProcessing;

namespace kfpipeline {

// The sharpening values of a run without post-processing dock: every
// slider neutral (detail 0.5 gives the local-contrast amount 0.25, its
// neutral point).
SSharpenValues NeutralSharpenValues();

// The film type a run applies: the dock's choice, its intensity and
// graining, and the record of the dock's table for that choice.
struct SFilmTypeInput {
    int type = 0;
    float intensity = 0.0f;
    float graining = 0.0f;
    // The choice names a record of the table (1 .. count - 1); type 0 and a
    // type beyond the table apply nothing.
    bool hasRecord = false;
    float record[kFilmTypeValues] = {};
};

// The clone-and-patch painter's corrections (relative 0..1), painted last:
// the table the stencil operator paints from.
using SStencilTable = ::SStencilTable;

// Everything a run reads besides its stack, its working buffer and the
// core's settings.
struct SRunInputs {
    // The values come from a post-processing dock. Without one the
    // sharpening is neutral, the stack keeps its own film-type settings and
    // applies none, and a main run measures nothing.
    bool fromDock = false;
    SSharpenValues sharpen = NeutralSharpenValues();
    SFilmTypeInput film;
    // The options' luminance weights, set into the core when the run
    // starts; without them the core's weights stay as they are.
    bool hasLuminanceWeights = false;
    float luminanceWeights[3] = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    // Painted while the core's stencil switch is on; null: no stencil step.
    std::shared_ptr<const SStencilTable> stencil;
};

// What a run hands back.
struct SRunOutputs {
    // A main run with a dock outside batch mode measures its picture after
    // the stack: the blur estimate and the 5 %, 50 % and 95 % luminance
    // levels the dock's automatic settings read.
    bool measured = false;
    float psfEstimate = 0.0f;
    float luminanceLevels[3] = {0.0f, 0.0f, 0.0f};
    // A main run stopped by the core's abort flag (its buffer was given
    // back as before the run).
    bool stopped = false;
    // The run found a working buffer and ran.
    bool ran = false;
    // The run made the main picture (not a preset tile or the presets' buffer).
    bool mainRun = false;
    double milliseconds = 0.0;
};

// A dock's values into the inputs (fromDock, sharpening, film type and its
// record).
void ReadDockInputs(const IPostProcessingDock& dock, SRunInputs& inputs);
// A copy of the painter's table; null without a provider.
std::shared_ptr<const SStencilTable> ReadStencilTable(IStencilProvider* provider);
// The inputs the installed dock, options and stencil painter
// (pipeline_services.h) hold now, for a caller without values of its own:
// the presets dock's tiles. Called before a run, never during it.
SRunInputs InstalledRunInputs();
// After a run: its measurements to the installed dock and its time to the
// statistics.
void DeliverRunOutputs(const SRunOutputs& outputs);
// After a run: its time to the statistics (every run counts, tiles too).
void CountRunTime(const SRunOutputs& outputs);

// One caller's working buffers: the main buffer (with the picture the last
// main run left, which a stopped run puts back) and the preset-tile buffer.
// Not copyable. The buffer getters answer without the run lock, as a caller
// that holds it or reads between runs on the GUI thread needs; the others
// take it.
class CRunState {
public:
    CRunState() = default;
    ~CRunState();
    CRunState(const CRunState&) = delete;
    CRunState& operator=(const CRunState&) = delete;

    // Fills the main (presetBuffer false) or preset buffer from the source
    // scaled to fit the box (-1, -1: the source size). False when the
    // source is empty or there is no memory for the buffer (then the host
    // reports it and the run is left out).
    bool InitBuffer(const unsigned short* source, const int sourceSize[2], const int box[2], bool presetBuffer);
    // The buffer as a pixmap at its own size. For GUI-thread callers.
    QPixmap Pixmap(bool measureBorderColour, bool presetBuffer) const;
    QPixmap HistogramPixmap(int width, int height, bool c1, bool c2, bool c3, bool c4, bool c5) const;
    unsigned short* WorkBuffer() const;
    void WorkBufferSize(int* width, int* height) const;
    unsigned short* PresetBuffer() const;
    void PresetBufferSize(int* width, int* height) const;
    // Whether the last main run over this state was stopped before its end.
    bool LastMainRunStopped() const;
    // For a caller that throws the result of a stopped main run away (the
    // batch): a stopped main run then leaves its buffer as it is.
    void DiscardStoppedRuns() { m_restoreOnStop = false; }
    // After a stopped main run that had no kept result to put back: fills
    // the main buffer again from the picture the run started from, which the
    // caller still holds (the same source as given to InitBuffer). No copy
    // of the start is kept while a run lasts: at full size that would be one
    // more picture in memory on every first run of a photo. False, and the
    // buffer is left, when nothing is to be put back or the source is no
    // longer the picture the run started from.
    bool PutBackStartPicture(const unsigned short* source, const int sourceSize[2]);
    // Hands the main buffer over to the caller, who owns it from then on;
    // the state is left without one.
    kf::core::HeapBlock<unsigned short> TakeWorkBuffer();
    void Free();

private:
    friend class ::CPostProcessing;
    struct SBuffer {
        kf::core::HeapBlock<unsigned short> data;
        int width = 0;
        int height = 0;
        uint64_t input = 0;  // main buffers: fingerprint of the picture the run started from
    };
    SBuffer& bufferOf(bool preset) { return preset ? m_preset : m_main; }
    bool previousResultFits() const;
    void restoreMainBuffer();
    static void fill(SBuffer& b, const unsigned short* source, const int sourceSize[2]);

    SBuffer m_main;
    SBuffer m_preset;
    // The main buffer's picture from before the running main run: the last
    // one a main run left. A stopped run puts it back when it was made from
    // the same picture at the same size, so that the preview and a save
    // never see a half-processed buffer; otherwise the caller puts back the
    // picture the run started from (PutBackStartPicture).
    SBuffer m_previousMain;
    bool m_mainSettled = false;  // the main buffer holds what a main run left
    bool m_startWanted = false;  // the main buffer holds a stopped run's unfinished pixels
    bool m_lastMainRunStopped = false;
    bool m_restoreOnStop = true;
};

}  // namespace kfpipeline
