// Process-wide settings of the computation core, reached through plain
// accessor pairs. Core start gives every value its start value.
#pragma once

#include "core/mp_types.h"

// Calculation and memory
void MP_UI_SetCalcMode(int mode);
int MP_UI_GetCalcMode();
void MP_UI_SetCalcForceMode(int mode);
int MP_UI_GetCalcForceMode();
void MP_UI_SetMaxMemAllocSize(int mode, double bytes);
double MP_UI_GetMaxMemAllocSize(int mode);
double MP_UI_GetMaxPictureMegapixel(int mode);
int MP_UI_GetThreadCount();
void MP_UI_SetMaxPixelPerKernelPack(int pixels);
int MP_UI_GetMaxPixelPerKernelPack();

// Image size and scaling
float MP_UI_GetPreviewMegapixel();
void MP_UI_SetScalingFactor(float f);
float MP_UI_GetScalingFactor();
void MP_UI_LimitImageSize(int w, int h, int* outW, int* outH);
int MP_UI_GetImageReductionFactor();
float MP_UI_CalcPreviewScalingFactor(int w, int h, int previewW, int previewH);

// Values that shape operator runs
void MP_UI_SetKernelExponent(float v);
float MP_UI_GetKernelExponent();
int MP_UI_GetLoopstep();
void MP_UI_SetUnitKernelMultiplier(float v);
float MP_UI_GetUnitKernelMultiplier();
void MP_UI_SetLoopstepMultiplier(float v);
float MP_UI_GetLoopstepMultiplier();
void MP_UI_SetAnimCount(float v);
float MP_UI_GetAnimCount();
void MP_UI_SetPanoramaMode(int v);
int MP_UI_GetPanoramaMode();
float MP_UI_SetTMEdgeProtect(float v);
float MP_UI_GetTMEdgeProtectExp();
float MP_UI_GetTMEdgeProtectMul();
void MP_UI_GetLuminancePreset(int preset, float* r, float* g, float* b);
void MP_UI_SetLuminanceWeights(float r, float g, float b);
void MP_UI_GetLuminanceWeights(float* r, float* g, float* b);
void MP_UI_SetPrePassFlags(int flags);
int MP_UI_GetPrePassFlags();
void MP_UI_SetTM3d(int v);
int MP_UI_GetTM3d();

// Merging and output
void MP_UI_SetGamma(float g);
float MP_UI_GetGamma();
void MP_UI_SetMergeWeightKind(int kind);
int MP_UI_GetMergeWeightKind();
void MP_UI_SetMergeSmoothing(float v);
float MP_UI_GetMergeSmoothing();
float MP_UI_GetOptimizeLatitudeExponent();
void MP_UI_SetFloatSource(int v);
int MP_UI_GetFloatSourceFlag();  // internal: for tests and the conversions

// Alignment and de-ghosting
void MP_UI_SetAlignPyramid(int v);
int MP_UI_GetAlignPyramid();
void MP_UI_SetDeGhostBitmapMode(int v);
int MP_UI_GetDeGhostBitmapMode();
void DeGhostLocalMethod(int method);
int MP_UI_GetDeGhostLocalMethod();
void MP_UI_SetPanoramaSource(int v);
int MP_UI_GetPanoramaSource();

// Files and project
void MP_UI_SetCompression(int v);
int MP_UI_GetCompression();
void MP_UI_SetCompressionLevel(int v);
int MP_UI_GetCompressionLevel();
void MP_UI_SetUndoSave(int v);
int MP_UI_GetUndoSave();
void MP_UI_SetAskToSaveProject(int v);
int MP_UI_GetAskToSaveProject();
void MP_UI_SetHistoryRecording(int v);
int MP_UI_GetHistoryRecording();
void MP_UI_SetMultiThreadedTasks(int v);
int MP_UI_GetMultiThreadedTasks();
void MP_UI_SetRawDevelopment(int v);
int MP_UI_GetRawDevelopment();
void MP_UI_SetExternalLoad(int v);
int MP_UI_GetExternalLoad();

// Application state shared between windows and the core
void MP_UI_SetAbort(int v);
int MP_UI_GetAbort();
// How many times MP_UI_GetAbort answered with a stop since the process
// started: what lets a test see that a run noticed the stop it was given.
long MP_UI_StopsNoticed();
// Work begun while a stop is pending, counted from the moment the abort flag
// is raised (the counts start again from 0 there) and read after the job
// ends: task pool jobs whose worker began, operator runs the dispatcher
// began, slices of a picture-sized fill, and the blocks of 16 rows a band
// reached that looked for the stop and found it (a band that takes it
// reaches one). A stop the program takes begins none of the first three,
// however slow the machine is (a few at most, begun in the instant the flag
// was raised), and reaches about one row block per running band: the log
// and the tests read them to tell a stop taken by what the program did from
// one outrun by a fast machine.
enum {
    MP_STOPWORK_JOBS = 0,
    MP_STOPWORK_OPERATORS = 1,
    MP_STOPWORK_FILL_SLICES = 2,
    MP_STOPWORK_ROW_BLOCKS = 3,
    MP_STOPWORK_KINDS = 4
};
// Counts one unit of the kind while the abort flag is raised; otherwise nothing.
void MP_UI_CountWorkAfterStop(int kind);
long MP_UI_WorkAfterStop(int kind);
void MP_UI_SetEscapePressed(int v);
int MP_UI_GetEscapePressed();
void MP_UI_SetCalculationRunning(int v);
int MP_UI_GetCalculationRunning();
void MP_UI_SetBatchMode(int v);
int MP_UI_GetBatchMode();
void MP_UI_SetEditMode(int v);
int MP_UI_GetEditMode();
void MP_UI_SetSliderSweep(int v);
int MP_UI_GetSliderSweep();
void MP_UI_SetSliderSweepStepTime(float ms);
void MP_UI_SetPreviewGenerationMode(int v);
int MP_UI_GetPreviewGenerationMode();
void MP_UI_SetPreviewGenerationProgress(float v);
float MP_UI_GetPreviewGenerationProgress();
void MP_UI_SetPreviewGenerationTime(float v);
float MP_UI_GetPreviewGenerationTime();
void MP_UI_SetToneMappingMultiple(int v);
int MP_UI_GetToneMappingMultiple();
void MP_UI_SetFilmTypPrePost(int v);
int MP_UI_GetFilmTypPrePost();
void MP_UI_SetStencilActive(int v);
int MP_UI_GetStencilActive();
void MP_UI_SetDisplayQuality(int v);
int MP_UI_GetDisplayQuality();
void MP_UI_SetShowLimits(int v);
int MP_UI_GetShowLimitsFlag();  // internal: read by the preview renderer
int MP_UI_GetLuminanceMapMode();
int MP_UI_GetGhostOptimizationState();
void MP_UI_SetRadiusDisplay(int v);
void MP_UI_SetHdrResultFlag(int v);
void MP_UI_SetProjectRunFlag(int v);
void MP_UI_SetSliderValue(float v);
void MP_UI_SetVerbose(int v);
int MP_UI_GetVerbose();

// View colours, 0xRRGGBB
void MP_UI_SetBackgroundColor(int rgb);
int MP_UI_GetBackgroundColor();
void MP_UI_SetForegroundColor(int rgb);
int MP_UI_GetForegroundColorValue();  // internal
void MP_UI_SetShadeFactor(float f);
void MP_UI_SetMarkerColor(int rgb);
void MP_UI_SetMidColor(int rgb);
void MP_UI_SetDarkColor(int rgb);
int MP_UI_GetAccentColor();
int MP_UI_GetMarkerColor(int kind);
int MP_UI_GetScaledBackgroundColor(int percent);

// Random generator (LCG 214013 / 2531011)
void MP_UI_SetRandomSeed(int seed);
int MP_UI_GetRandomSeed();
int MP_UI_Random();
void MP_UI_AdvanceRandomSeed();
void MP_UI_SetRandomSeedAt(int index, int seed);
int MP_UI_RandomAt(int index);

// Progress value 0..1 that only rises
void MP_UI_ResetProgress();
void MP_UI_SetProgress(float x);
float MP_UI_GetProgress();

// Sets every value core start owns to its start value; used by core start
// and by tests that need a clean state.
void MP_UI_ApplyStartValues(int threadCount);
// Restores the static initial values of every setting (as before core start).
void MP_UI_ResetAllSettingsToStatic();
