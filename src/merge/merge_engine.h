// The merge of an exposure series into its result image: a weight map per
// active exposure from the series' weight operator, the fixed-point fusion
// of the exposures with those weights and their corrections, and the
// series' dynamics as a luminance curve on the result.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/model_services.h"

class CExposure;
class CExposureSeries;
struct MP_Params;

namespace kf::merge {

// Weight operator of a series that names none (or one this program does not
// have): the constant weight of each exposure.
constexpr const char* kDefaultWeightOperator = "MP_calcPixelHDRaverage";

class CMergeEngine : public kfmodel::IMergeEngine {
public:
    bool merge(CExposureSeries* s, bool preview) override;
    bool buildWeightMaps(CExposureSeries* s) override;

    // De-ghosting intensity 0..1 that shapes the weight corrections (0.5:
    // each correction about as painted): the RAW development options'
    // intensity slider, read through the import settings at every merge.
    static float deGhostIntensity();

    // Status of the last weight-operator run that failed (MP_OUTOFMEMORY
    // when a weight map or a buffer could not be had), 0 after a merge that
    // ran through.
    int lastStatus() const { return m_iLastStatus; }

private:
    // The weight map of each active exposure into maps (one per exposure,
    // preview or full size), a focus stack's smoothed and measured against
    // each other; params holds the block the operator ran with. MP_SUCCESS,
    // a positive value when the user stopped, or the failing status.
    static int weighExposures(CExposureSeries* s, bool preview, const std::vector<CExposure*>& active,
                              const std::vector<uint16_t*>& maps, const char* kernel, MP_Params& params,
                              bool report);
    int m_iLastStatus = 0;
};

// Focus stacks: the weight maps of sharpness measures switch from pixel to
// pixel, which leaves a grain in the fused result, so they are smoothed
// (one blur job per exposure on the job pool) before the fusion.
bool IsFocusStackOperator(const char* name);
// Passes and total radius of that smoothing for a merge of width x height.
constexpr int kFocusSmoothingPasses = 2;
float FocusWeightSmoothing(int width, int height);
// Smooths each map in place with MP_calcPixelHDRlinBlurHorVer as jobs of
// the pool. MP_SUCCESS, or the first failing job's status.
int SmoothWeightMaps(const std::vector<uint16_t*>& maps, int width, int height, float radius);
// The smoothed maps measured against each other: every pixel's weights are
// divided by the pixel's largest and raised to kFocusWeightContrast, so the
// sharpest exposure leads with full weight and a weaker one keeps only a
// share that falls fast with its distance. Without this, measures of flat
// areas (a few levels each) stay close to the fusion's weight floor and
// blend a soft exposure into a sharp one; with it the stack keeps the
// sharpness of the in-focus parts while the smoothing still avoids seams.
constexpr int kFocusWeightContrast = 8;
void ContrastFocusWeights(const std::vector<uint16_t*>& maps, int width, int height);

// The dynamics curve of the result: the sigmoid the HDR dock draws for the
// value a (0..1), mapping a luminance in 0..1 to 0..1 (0 to 0, 1 to 1).
float DynamicsCurve(float a, float x);
// Applies the curve to the luminance of every pixel (the colour kept by
// scaling the three channels alike), in bands on the task pool.
void ApplyDynamics(uint16_t* rgb, int width, int height, float a, float lumr, float lumg, float lumb);

// The engine the program installs at start-up (kfmodel::SetMergeEngine).
CMergeEngine& ProgramMergeEngine();
void InstallMergeEngine();

}  // namespace kf::merge
