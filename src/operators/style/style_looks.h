// The frame of the style looks: a look runs a fixed chain of other
// operators' entries (its stages) with values derived from a few sliders of
// its own, in place on one work buffer, and composes the result with the
// source through its own layer row and geometry row.
//
// Per run: the look reads its own values from the caller's block first (the
// stages overwrite the local copy, so a value read later could be a stage's);
// the work buffer starts as a copy of the source, so that a first stage that
// cannot run leaves the picture as it was; all stages get one local copy of
// the caller's block, with the stage's geometry row cleared (the own shapes
// weight only the final compose) and the kernel widths refilled when the
// stage names a kernel radius K; stage k reports within the k-th of S equal
// shares of the look's progress range. Stages are reached through their
// name-table entries, never through the dispatcher (which would replace the
// progress slice and the kernel widths of the running look).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mp_params.h"
#include "core/mp_types.h"
#include "operators/style/composite.h"
#include "runtime/dispatcher.h"

// Own layer and geometry rows of the looks.
#define KF_ST_BUTTERCREAM_LAYER_ROW 4
#define KF_ST_HOLGA_LAYER_ROW 4
#define KF_ST_ORTON_LAYER_ROW 3
#define KF_ST_LOMO_LAYER_ROW 4
#define KF_ST_DRAGAN_LAYER_ROW 4
#define KF_ST_LITHPRINT_LAYER_ROW 4
#define KF_ST_INFRARED_LAYER_ROW 3
#define KF_ST_HIGHKEY_LAYER_ROW 5
#define KF_ST_LOWKEY_LAYER_ROW 4
#define KF_ST_CROSS_LAYER_ROW 6
#define KF_ST_INDIANSUMMER_LAYER_ROW 5

namespace kf::style {

// The two curves the looks use most, as knot heights at x = 0, 0.2, ..., 1.
inline constexpr float kLookFlat[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kLookBell[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};

// One run of a look. Construct after reading the own values; test the
// object (false: the work buffer could not be had, return MP_OUTOFMEMORY);
// run the stages in order; finish with the own compose worker.
class LookFrame {
public:
    LookFrame(unsigned width, unsigned height, const uint16_t* source, uint16_t* destination, MP_Params* caller,
              int stageCount, int layerRow);
    ~LookFrame();
    LookFrame(const LookFrame&) = delete;
    LookFrame& operator=(const LookFrame&) = delete;

    explicit operator bool() const { return bool(work_); }

    // The local copy the next stage will get.
    MP_Params& local() { return local_; }

    // One stage: `set` writes the stage's values into the local copy; then
    // the kernel widths are refilled for radius K (K > 0), the stage's
    // geometry row is cleared and the stage runs on the work buffer (from
    // the source for the first stage). `layerRow` >= 0 sets the stage's
    // blend row to mode 0 and opacity 100 first (before `set`, which may
    // give a mode or opacity of its own).
    template <class Set>
    void stage(const char* entryName, int layerRow, int clearedRow, int kernelRadius, Set&& set) {
        if (layerRow >= 0) {
            local_.p[layerRow][0] = 0.0f;
            local_.p[layerRow][1] = 100.0f;
        }
        set(local_);
        runStage(entryName, clearedRow, kernelRadius);
    }
    // The stage every look ends with: DynamicLuminance with the dynamic
    // slider, no range compression.
    void dynamicStage(float dynamic);
    // The grain stage: AddGrain with the grain slider, size 0.1 and the
    // mid-tone bell.
    void grainStage(float grain);

    // Prepares the own geometry row of the caller's block and composes the
    // work buffer with the source (or copies it); returns MP_SUCCESS.
    int finish(MP_TaskFunc compose);

private:
    void runStage(const char* entryName, int clearedRow, int kernelRadius);

    int w_, h_;
    const uint16_t* source_;
    uint16_t* destination_;
    MP_Params* caller_;
    int geometryRow_;
    MP_LayerSettings own_;
    WorkBuffer work_;
    MP_Params local_;
    bool first_ = true;
    float start_, range_, share_;
};

// Six knots at x = 0, 0.2, ..., 1 with the heights y.
void lookCurve(MP_Params& p, int row, const float (&y)[6]);

// The own slider p[row][set] of a look limited to 0..1 (NaN as `fallback`):
// presets and project files can hold any value.
float lookSlider(const MP_Params* params, int row, int set, float fallback = 0.0f);

}  // namespace kf::style
