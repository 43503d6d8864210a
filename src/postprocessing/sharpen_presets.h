// The fixed sharpening presets of the post-processing dock, the preset lists
// of the seven preset categories, the colour-space weights and the plain value
// set that the post-processing run reads. Pure data and small functions, no
// widgets, so that batch runs and tests use them without a dock.
#pragma once

#include <array>
#include <vector>

#include "pipeline/pipeline_services.h"

namespace kfpp {

// The sharpening values as the run reads them (the pipeline's record).
using SSharpenValues = kfpipeline::SSharpenValues;

// One fixed preset: the method, the five photographic sliders, the block 1
// colour type (0 luminance, 1 colour) and the eleven block sliders.
struct SSharpenPreset {
    int id;
    const char* text;  // combo text, translated in the dock's context
    int method;
    float fog, brillance, brightness, color, detail;
    float cat1Typ;
    float cat1Intensity, cat1Quality, cat1DeNoise;
    float cat2Intensity, cat2Radius, cat2Quality, cat2Feinheit, cat2DeNoise;
    float cat3Intensity, cat3Feinheit, cat3DeNoise;
};

constexpr int kSharpenPresetCount = 24;
// Preset `id` 1..24; null for any other id.
const SSharpenPreset* SharpenPreset(int id);
// The combo text of code 0..24 ("ShPr: Benutzer" for 0); null otherwise.
const char* SharpenPresetText(int code);

// The combo rows of a preset category 1..7 (0: none checked): preset codes,
// -1 for a separator row.
std::vector<int> SharpenPresetRows(int category);

// Luminance weights (R, G, B) of colour-space button 0..9.
std::array<float, 3> SharpenColorSpaceWeights(int button);

// The preset code an automatic button aims at, by its threshold step
// (0 = the first step above the refusal). The codes are those the buttons'
// positions denote in the preset list they were laid out for; the dock
// selects the row holding the code, so a category whose list lacks it
// keeps its combo as it is.
//   method 1 .. 3: the auto button of that method block;
//   haze: method 2's button in the haze category.
int SharpenAutoCode(int method, bool haze, int step);

// Whether a method block's dependent sliders show at the block's first
// slider position: block 1 shows its quality slider from 0.001 on; blocks 2
// and 3 show theirs only above 0.001.
bool SharpenDependentVisible(int block, float intensity);

}  // namespace kfpp
