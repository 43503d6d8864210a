// The composite frame of the style family: a composite runs a fixed chain of
// other operators' entries on a local copy of its block into one work
// buffer, then merges the work buffer with the source through its own layer
// row and geometry row. What the composites share lives here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mp_params.h"
#include "operators/common/heap_block.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_entries.h"

namespace kf::style {

// The CPU entry in the name-table row of `kernelName` (null when that
// operator is not built in). Stages of other families are reached only
// this way: never through their headers, and never through the dispatcher,
// which would replace the progress slice the composite is running in.
MP_OperatorEntry tableEntry(const char* kernelName);

// Runs the stage `kernelName` through its table entry with the local block;
// a missing entry runs nothing. Returns the stage's status (ignored by the
// composites, which carry on whatever a stage did).
int runTableStage(const char* kernelName, int width, int height, uint16_t* source, uint16_t* destination,
                  MP_Params* local);

// Rows of a stage block.
void clearRow(MP_Params& p, int row);
void clearRows(MP_Params& p);  // all eleven rows
// Layer row: mode, opacity in percent, the rest of the row zero.
void layerRow(MP_Params& p, int row, float mode = 0.0f, float opacity = 100.0f);
// Six knots at x = 0, 0.2, ..., 1 with the heights y.
void curveRow(MP_Params& p, int row, const float (&y)[6]);
// Six knots (x0, y0, ..., x5, y5).
void knotRow(MP_Params& p, int row, const float (&xy)[12]);

// The work buffer of a composite: width x height RGB16 pixels, holding a
// copy of the source from the start, so that a first stage that fails (its
// own memory, a missing entry) leaves the picture as it was instead of
// uninitialised memory.
//
// Given the source and the destination of the run, the work buffer is the
// destination itself when the two do not overlap: the stages write straight
// into it, the final compose reads each effect sample before it writes that
// sample, and a plain result needs no copy at all. Only a run in place gets
// a frame of its own. (An aborted run leaves part-written rows in the
// destination, which the pipeline discards with the aborted result.)
class WorkBuffer {
public:
    WorkBuffer(int width, int height);
    WorkBuffer(int width, int height, const uint16_t* source, uint16_t* destination);
    explicit operator bool() const { return target_ != nullptr; }
    uint16_t* get() const { return target_; }
    size_t bytes() const { return bytes_; }
    void fillFrom(const uint16_t* source);

private:
    kf::operators::HeapBlock block_;
    uint16_t* target_ = nullptr;
    size_t bytes_ = 0;
};

// Runs the first stage of a composite, source -> work buffer, through its
// table entry. That stage writes every pixel of the work buffer, so the
// buffer needs the copy of the source only when the stage is not built in
// or fails: then the picture stays as it was for the stages that follow.
void runFirstTableStage(const char* kernelName, int width, int height, const uint16_t* source, WorkBuffer& work,
                        MP_Params* local);

// Frame steps 5 and 6: prepares the own geometry row of the caller's block
// (after the stages, whose preparations replace the global geometry
// tables), then composes `effect` with the source through `compose` (the
// named compose worker of that geometry row, band plan without progress)
// when the own layer mode, opacity or geometry asks for it, else copies
// `effect` to the destination.
// `prepared`: the caller's row was prepared already (before the stages).
void finishComposite(MP_Params* caller, int width, int height, int geometryRow, MP_LayerSettings own,
                     MP_TaskFunc compose, const uint16_t* source, const uint16_t* effect, uint16_t* destination,
                     bool prepared = false);

// Median luminance bin (0 .. 16383) of every third pixel of every third
// row, with the block's weights x 16383; 8192 when the scan finds none.
uint32_t medianLuminanceBin(const uint16_t* image, int width, int height, const MP_Params* params);

// Progress at start + fraction x range of the running operator's slice.
void reportSlice(float fraction);

}  // namespace kf::style
