/*
 * Holds the process-wide settings behind the MP_UI_ getters and setters. Nearly all of them live
 * in one plain struct that setters write, some after clamping, masking or reducing to 0 or 1, and
 * getters read back. The stop flag, its counters and the progress value are separate atomics,
 * because worker threads touch them during a run. MP_UI_ResetAllSettingsToStatic restores the
 * initial values, and MP_UI_ApplyStartValues then lays the start values over part of them. Memory
 * limits must be stored before the calculation mode is chosen, since the choice falls back
 * according to them.
 */
#include "core/mp_settings.h"
#include "core/log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Every setting with its static initial value (the value before core start).
struct CoreSettings {
    int calcMode = 0;
    int calcForceMode = 0;
    // Bytes per calculation mode, indexed 0..3. Entries 2 and 3 decide whether MP_UI_SetCalcMode
    // may pick that mode; zero means it is not available.
    double maxMemAlloc[4] = {0, 0, 0, 0};
    int threadCount = 32;
    int maxPixelPerKernelPack = 8192;

    float previewMegapixel = 1.0f;
    float scalingFactor = 1.0f;
    int imageReductionFactor = 1;

    float kernelExponent = 1.0f;
    int loopstep = 1;
    float unitKernelMultiplier = 0.5f;
    float loopstepMultiplier = 0.5f;
    float animCount = 0;
    int panoramaMode = 0;
    float tmEdgeProtectExp = 1.0f;
    float tmEdgeProtectMul = 0.0f;
    // The weights add up to 1, as MP_UI_SetLuminanceWeights keeps them for any positive sum.
    float lumR = 0.3333f, lumG = 0.3334f, lumB = 0.3333f;
    int prePassFlags = 0;
    int tm3d = 0;

    float gamma = 1.0f;
    int mergeWeightKind = 0;
    float mergeSmoothing = 1.0f;
    float optimizeLatitudeExponent = 1.7f;
    int floatSource = 1;

    int alignPyramid = 0;
    int deGhostBitmapMode = 1;
    int deGhostLocalMethod = 0;
    int panoramaSource = 0;

    int compression = 1;
    int compressionLevel = 1;
    int undoSave = 1;
    int askToSaveProject = 1;
    int historyRecording = 1;
    int multiThreadedTasks = 1;
    int rawDevelopment = 1;
    int externalLoad = 0;

    int escapePressed = 0;
    int calculationRunning = 0;
    int batchMode = 0;
    int editMode = 0;
    int sliderSweep = 0;
    float sliderSweepStepTime = 0;
    int previewGenerationMode = 0;
    float previewGenerationProgress = 0;
    float previewGenerationTime = 0;
    int toneMappingMultiple = 0;
    int filmTypPrePost = 1;
    int stencilActive = 1;
    int displayQuality = 0;
    int showLimits = 0;
    int luminanceMapMode = 0;
    int ghostOptimizationState = 0;
    int radiusDisplay = 0;
    int hdrResultFlag = 0;
    int projectRunFlag = 0;
    float sliderValue = 1.0f;
    int verbose = 1;

    int backgroundColor = 0x2E2E2E;
    int foregroundColor = 0xFFFFFF;
    float shadeFactor = 0.0f;
    int markerColor = 0x8F8F8F;
    int midColor = 0x9F9F9F;
    int darkColor = 0x3F3F3F;

    uint32_t randomSeed = 0x7F3DCB49u;
    // Eight independent generator states. Slots that were never seeded all start at 0 and
    // therefore deliver the same sequence.
    uint32_t randomSeeds[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// Plain, unsynchronised storage: a field written on one thread while another reads it is a data
// race, so a value that workers poll during a run belongs in an atomic below.
CoreSettings g;
// Polled from worker threads while the GUI thread writes them.
std::atomic<int> g_abort{0};
// Runs on for the life of the process: neither the reset nor a new stop clears it, so callers
// compare two readings.
std::atomic<long> g_stopsNoticed{0};
// One counter per kind of work, cleared when the stop flag goes from zero to non-zero.
std::atomic<long> g_workAfterStop[MP_STOPWORK_KINDS] = {};
std::atomic<float> g_progress{0.0f};

constexpr int kAccentColor = 0xFF8528;

// Forces a mode into the index range of maxMemAlloc.
int clampMode(int mode) { return std::clamp(mode, 0, 3); }
int bool01(int v) { return v ? 1 : 0; }

// Advances the state in place, wrapping modulo 2^32 through unsigned arithmetic, and returns its
// bits 16 to 30, a value of 0..32767. From seed 0 the state becomes 2531011 and the result is 38.
uint32_t lcgStep(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFFu;
}

}  // namespace

// Assigning a fresh struct brings back every member initialiser, so a new field needs no line
// here. The atomics lie outside the struct and must be reset one by one; the two stop counters
// keep their values.
void MP_UI_ResetAllSettingsToStatic() {
    g = CoreSettings();
    g_abort = 0;
    g_progress = 0.0f;
}

// Overwrites only the fields listed, so memory limits, calculation mode, random seeds and marker
// colours survive. Several values differ from the static ones: kernel exponent 4 instead of 1,
// loopstep multiplier 0.65 instead of 0.5, gamma 2.2 instead of 1 and float source 0 instead of 1.
void MP_UI_ApplyStartValues(int threadCount) {
    // Zero or a negative count becomes 1, so the getter reports at least one thread after this
    // call.
    g.threadCount = threadCount > 0 ? threadCount : 1;
    g.previewMegapixel = 1.0f;
    g.loopstep = 1;
    MP_UI_SetLuminanceWeights(0.3333f, 0.3334f, 0.3333f);
    g.verbose = 1;
    g.kernelExponent = 4.0f;
    g.loopstepMultiplier = 0.65f;
    g.unitKernelMultiplier = 0.5f;
    g.gamma = 2.2f;
    g.optimizeLatitudeExponent = 1.7f;
    g.imageReductionFactor = 1;
    g.floatSource = 0;
    g.historyRecording = 1;
    g.backgroundColor = 0x2E2E2E;
    g.foregroundColor = 0xFFFFFF;
    g.shadeFactor = 0.0f;
    g.deGhostBitmapMode = 1;
    g.compression = 1;
    g.compressionLevel = 1;
    g.undoSave = 1;
    g.askToSaveProject = 1;
    g.rawDevelopment = 1;
    g.multiThreadedTasks = 1;
    g.filmTypPrePost = 1;
    g.stencilActive = 1;
    g.displayQuality = 0;
    g.showLimits = 0;
    g.luminanceMapMode = 0;
    g.panoramaMode = 0;
    g.radiusDisplay = 0;
    g.tm3d = 0;
    g.externalLoad = 0;
    g.sliderSweep = 0;
    g.ghostOptimizationState = 0;
    g.editMode = 0;
    g.toneMappingMultiple = 0;
    g.calculationRunning = 0;
    // Written directly, so the per-kind counts of the last stop stay readable; the next
    // MP_UI_SetAbort with a non-zero value finds 0 here and clears them.
    g_abort = 0;
    g.batchMode = 0;
    g.panoramaSource = 0;
    g.previewGenerationMode = 0;
    g.prePassFlags = 0;
}

// ---- calculation and memory ----
void MP_UI_SetCalcMode(int mode) {
    // Picks the best mode whose memory limit is above zero: a GPU request gives 3, else 2, else 1.
    // With limits {0, 0, 4e9, 0} it ends at 2. The choice is made once, so changing a limit later
    // does not alter the stored mode.
    switch (mode) {
    case MP_CALCMODE_CPU: g.calcMode = 1; break;
    case MP_CALCMODE_OPENCL_CPU: g.calcMode = g.maxMemAlloc[2] > 0 ? 2 : 1; break;
    case MP_CALCMODE_OPENCL_GPU:
        g.calcMode = g.maxMemAlloc[3] > 0 ? 3 : (g.maxMemAlloc[2] > 0 ? 2 : 1);
        break;
    default: break;  // other values leave the mode unchanged
    }
}
int MP_UI_GetCalcMode() { return g.calcMode; }
void MP_UI_SetCalcForceMode(int mode) { g.calcForceMode = mode; }
int MP_UI_GetCalcForceMode() { return g.calcForceMode; }
void MP_UI_SetMaxMemAllocSize(int mode, double bytes) {
    if (mode >= 0 && mode <= 3) g.maxMemAlloc[mode] = bytes;
}
double MP_UI_GetMaxMemAllocSize(int mode) { return (mode >= 0 && mode <= 3) ? g.maxMemAlloc[mode] : 0.0; }
// Counts 12 bytes per pixel, so a limit of 1.2e9 bytes gives 100 megapixels. An out-of-range mode
// is clamped here and reads the nearest entry, whereas MP_UI_GetMaxMemAllocSize returns 0 for it.
double MP_UI_GetMaxPictureMegapixel(int mode) { return MP_UI_GetMaxMemAllocSize(clampMode(mode)) / 12.0 / 1000000.0; }
int MP_UI_GetThreadCount() { return g.threadCount; }
void MP_UI_SetMaxPixelPerKernelPack(int pixels) { g.maxPixelPerKernelPack = pixels; }
int MP_UI_GetMaxPixelPerKernelPack() { return g.maxPixelPerKernelPack; }

// ---- image size and scaling ----
float MP_UI_GetPreviewMegapixel() { return g.previewMegapixel; }
void MP_UI_SetScalingFactor(float f) { g.scalingFactor = std::clamp(f, 0.0f, 1.0f); }
float MP_UI_GetScalingFactor() { return g.scalingFactor; }
// Halves both sides together until each is at most 32767 and the area at most 536870911 pixels.
// 40000 x 20000 becomes 20000 x 10000 with factor 2. 30000 x 30000 passes the side limit but has
// 9e8 pixels, so it becomes 15000 x 15000. Odd sizes round down.
void MP_UI_LimitImageSize(int w, int h, int* outW, int* outH) {
    // When both sides are below 500 the size passes through and the stored factor is left alone,
    // so a small image does not overwrite the factor of a large one.
    if (w >= 500 || h >= 500) {
        int factor = 1;
        while (w > 32767 || h > 32767 || double(w) * double(h) > 536870911.0) {
            w /= 2;
            h /= 2;
            factor *= 2;
        }
        g.imageReductionFactor = factor;
    }
    if (outW) *outW = w;
    if (outH) *outH = h;
}
int MP_UI_GetImageReductionFactor() { return g.imageReductionFactor; }
// Ratio of the longer sides: 6000 x 4000 shown as 1500 x 1000 gives 0.25. The result is not
// capped, so a preview larger than the image gives more than 1, and an empty image gives 1 instead
// of dividing by zero. Nothing is stored; MP_UI_SetScalingFactor does that.
float MP_UI_CalcPreviewScalingFactor(int w, int h, int previewW, int previewH) {
    const float full = float(std::max(w, h));
    if (full <= 0.0f) return 1.0f;
    return float(std::max(previewW, previewH)) / full;
}

// ---- values that shape operator runs ----
void MP_UI_SetKernelExponent(float v) { g.kernelExponent = v; }
float MP_UI_GetKernelExponent() { return g.kernelExponent; }
int MP_UI_GetLoopstep() { return g.loopstep; }
void MP_UI_SetUnitKernelMultiplier(float v) { g.unitKernelMultiplier = v; }
float MP_UI_GetUnitKernelMultiplier() { return g.unitKernelMultiplier; }
void MP_UI_SetLoopstepMultiplier(float v) { g.loopstepMultiplier = v; }
float MP_UI_GetLoopstepMultiplier() { return g.loopstepMultiplier; }
void MP_UI_SetAnimCount(float v) { g.animCount = v; }
float MP_UI_GetAnimCount() { return g.animCount; }
void MP_UI_SetPanoramaMode(int v) { g.panoramaMode = bool01(v); }
int MP_UI_GetPanoramaMode() { return g.panoramaMode; }
// Stores the strength v and an exponent that falls as v grows, and returns the reduction, not the
// exponent. v = 0 gives exponent 1 and returns 0; v = 1 gives exponent 0.3 and returns 0.7. v must
// not be negative, as pow would then yield NaN.
float MP_UI_SetTMEdgeProtect(float v) {
    const float e = 0.7f * std::pow(v, 0.4f);
    g.tmEdgeProtectMul = v;
    g.tmEdgeProtectExp = 1.0f - e;
    return e;
}
float MP_UI_GetTMEdgeProtectExp() { return g.tmEdgeProtectExp; }
float MP_UI_GetTMEdgeProtectMul() { return g.tmEdgeProtectMul; }
// Looks up a preset without applying it; the caller passes the result to
// MP_UI_SetLuminanceWeights. Presets count from 1, and an unknown number leaves the outputs
// untouched, so callers should initialise them.
void MP_UI_GetLuminancePreset(int preset, float* r, float* g_, float* b) {
    static const float presets[3][3] = {{0.3333f, 0.3333f, 0.3333f}, {0.2125f, 0.7154f, 0.0721f}, {0.299f, 0.587f, 0.114f}};
    if (preset < 1 || preset > 3) return;
    if (r) *r = presets[preset - 1][0];
    if (g_) *g_ = presets[preset - 1][1];
    if (b) *b = presets[preset - 1][2];
}
// Scales the weights to a sum of 1: 2, 1, 1 is stored as 0.5, 0.25, 0.25. A getter may thus return
// other numbers than were set.
void MP_UI_SetLuminanceWeights(float r, float gg, float b) {
    const float s = r + gg + b;
    if (s > 0) {
        g.lumR = r / s;
        g.lumG = gg / s;
        g.lumB = b / s;
    } else {
        // A sum of zero or less cannot be normalised, so the values are kept as given.
        g.lumR = r;
        g.lumG = gg;
        g.lumB = b;
    }
}
void MP_UI_GetLuminanceWeights(float* r, float* gg, float* b) {
    if (r) *r = g.lumR;
    if (gg) *gg = g.lumG;
    if (b) *b = g.lumB;
}
void MP_UI_SetPrePassFlags(int flags) { g.prePassFlags = flags; }
int MP_UI_GetPrePassFlags() { return g.prePassFlags; }
void MP_UI_SetTM3d(int v) { g.tm3d = std::max(v, 0); }
int MP_UI_GetTM3d() { return g.tm3d; }

// ---- merging and output ----
void MP_UI_SetGamma(float v) { g.gamma = std::clamp(v, 0.01f, 9.99f); }
float MP_UI_GetGamma() { return g.gamma; }
void MP_UI_SetMergeWeightKind(int kind) { g.mergeWeightKind = kind; }
int MP_UI_GetMergeWeightKind() { return g.mergeWeightKind; }
void MP_UI_SetMergeSmoothing(float v) { g.mergeSmoothing = std::clamp(v, 0.0f, 31.0f); }
float MP_UI_GetMergeSmoothing() { return g.mergeSmoothing; }
float MP_UI_GetOptimizeLatitudeExponent() { return g.optimizeLatitudeExponent; }
void MP_UI_SetFloatSource(int v) { g.floatSource = bool01(v); }
int MP_UI_GetFloatSourceFlag() { return g.floatSource; }

// ---- alignment and de-ghosting ----
void MP_UI_SetAlignPyramid(int v) { g.alignPyramid = v; }
int MP_UI_GetAlignPyramid() { return g.alignPyramid; }
void MP_UI_SetDeGhostBitmapMode(int v) { g.deGhostBitmapMode = v; }
int MP_UI_GetDeGhostBitmapMode() { return g.deGhostBitmapMode; }
void DeGhostLocalMethod(int method) {
    g.deGhostLocalMethod = method;
    kf::log::write("DeGhostLocalMethod: %d\n", method);
}
int MP_UI_GetDeGhostLocalMethod() { return g.deGhostLocalMethod; }
void MP_UI_SetPanoramaSource(int v) { g.panoramaSource = v; }
int MP_UI_GetPanoramaSource() { return g.panoramaSource; }

// ---- files and project ----
void MP_UI_SetCompression(int v) { g.compression = bool01(v); }
int MP_UI_GetCompression() { return g.compression; }
// Levels outside 0..5 are pulled to the nearest end, not rejected.
void MP_UI_SetCompressionLevel(int v) { g.compressionLevel = std::clamp(v, 0, 5); }
int MP_UI_GetCompressionLevel() { return g.compressionLevel; }
void MP_UI_SetUndoSave(int v) { g.undoSave = bool01(v); }
int MP_UI_GetUndoSave() { return g.undoSave; }
void MP_UI_SetAskToSaveProject(int v) { g.askToSaveProject = bool01(v); }
int MP_UI_GetAskToSaveProject() { return g.askToSaveProject; }
void MP_UI_SetHistoryRecording(int v) { g.historyRecording = bool01(v); }
int MP_UI_GetHistoryRecording() { return g.historyRecording; }
void MP_UI_SetMultiThreadedTasks(int v) { g.multiThreadedTasks = bool01(v); }
int MP_UI_GetMultiThreadedTasks() { return g.multiThreadedTasks; }
void MP_UI_SetRawDevelopment(int v) { g.rawDevelopment = bool01(v); }
int MP_UI_GetRawDevelopment() { return g.rawDevelopment; }
void MP_UI_SetExternalLoad(int v) { g.externalLoad = bool01(v); }
int MP_UI_GetExternalLoad() { return g.externalLoad; }

// ---- application state ----
void MP_UI_SetAbort(int v) {
    // A stop raised afresh starts its own count of the work begun after it.
    if (g_abort.exchange(v, std::memory_order_relaxed) == 0 && v != 0)
        for (std::atomic<long>& n : g_workAfterStop) n.store(0, std::memory_order_relaxed);
}
// Workers call this as they begin a piece of work; it counts only while a stop is raised. It reads
// the flag directly, because MP_UI_GetAbort would also add to the stops noticed.
void MP_UI_CountWorkAfterStop(int kind) {
    if (kind >= 0 && kind < MP_STOPWORK_KINDS && g_abort.load(std::memory_order_relaxed) != 0)
        g_workAfterStop[kind].fetch_add(1, std::memory_order_relaxed);
}
long MP_UI_WorkAfterStop(int kind) {
    return kind >= 0 && kind < MP_STOPWORK_KINDS ? g_workAfterStop[kind].load(std::memory_order_relaxed) : 0;
}
// Not a pure read: each call that sees a raised stop adds one to g_stopsNoticed, so polling
// repeatedly after a stop counts repeatedly. Relaxed order suffices for the flag itself but does
// not publish other data written before it.
int MP_UI_GetAbort() {
    const int v = g_abort.load(std::memory_order_relaxed);
    if (v) g_stopsNoticed.fetch_add(1, std::memory_order_relaxed);
    return v;
}
long MP_UI_StopsNoticed() { return g_stopsNoticed.load(std::memory_order_relaxed); }
void MP_UI_SetEscapePressed(int v) { g.escapePressed = v; }
int MP_UI_GetEscapePressed() { return g.escapePressed; }
void MP_UI_SetCalculationRunning(int v) { g.calculationRunning = v; }
int MP_UI_GetCalculationRunning() { return g.calculationRunning; }
void MP_UI_SetBatchMode(int v) { g.batchMode = v; }
int MP_UI_GetBatchMode() { return g.batchMode; }
void MP_UI_SetEditMode(int v) { g.editMode = v; }
int MP_UI_GetEditMode() { return g.editMode; }
void MP_UI_SetSliderSweep(int v) { g.sliderSweep = v; }
int MP_UI_GetSliderSweep() { return g.sliderSweep; }
void MP_UI_SetSliderSweepStepTime(float ms) { g.sliderSweepStepTime = ms; }
void MP_UI_SetPreviewGenerationMode(int v) { g.previewGenerationMode = v; }
int MP_UI_GetPreviewGenerationMode() { return g.previewGenerationMode; }
void MP_UI_SetPreviewGenerationProgress(float v) { g.previewGenerationProgress = v; }
float MP_UI_GetPreviewGenerationProgress() { return g.previewGenerationProgress; }
void MP_UI_SetPreviewGenerationTime(float v) { g.previewGenerationTime = v; }
float MP_UI_GetPreviewGenerationTime() { return g.previewGenerationTime; }
void MP_UI_SetToneMappingMultiple(int v) { g.toneMappingMultiple = v; }
int MP_UI_GetToneMappingMultiple() { return g.toneMappingMultiple; }
void MP_UI_SetFilmTypPrePost(int v) { g.filmTypPrePost = v; }
int MP_UI_GetFilmTypPrePost() { return g.filmTypPrePost; }
void MP_UI_SetStencilActive(int v) { g.stencilActive = v; }
int MP_UI_GetStencilActive() { return g.stencilActive; }
void MP_UI_SetDisplayQuality(int v) { g.displayQuality = v; }
int MP_UI_GetDisplayQuality() { return g.displayQuality; }
void MP_UI_SetShowLimits(int v) { g.showLimits = v; }
int MP_UI_GetShowLimitsFlag() { return g.showLimits; }
int MP_UI_GetLuminanceMapMode() { return g.luminanceMapMode; }
int MP_UI_GetGhostOptimizationState() { return g.ghostOptimizationState; }
void MP_UI_SetRadiusDisplay(int v) { g.radiusDisplay = v; }
void MP_UI_SetHdrResultFlag(int v) { g.hdrResultFlag = v; }
void MP_UI_SetProjectRunFlag(int v) { g.projectRunFlag = v; }
void MP_UI_SetSliderValue(float v) { g.sliderValue = v; }
void MP_UI_SetVerbose(int v) { g.verbose = v; }
int MP_UI_GetVerbose() { return g.verbose; }

// ---- view colours ----
void MP_UI_SetBackgroundColor(int rgb) { g.backgroundColor = rgb & 0xFFFFFF; }
// Colours are packed with 8 bits per channel in the low 24 bits; the setters mask off the top
// byte.
int MP_UI_GetBackgroundColor() { return g.backgroundColor; }
void MP_UI_SetForegroundColor(int rgb) { g.foregroundColor = rgb & 0xFFFFFF; }
int MP_UI_GetForegroundColorValue() { return g.foregroundColor; }
void MP_UI_SetShadeFactor(float f) { g.shadeFactor = f; }
void MP_UI_SetMarkerColor(int rgb) { g.markerColor = rgb & 0xFFFFFF; }
void MP_UI_SetMidColor(int rgb) { g.midColor = rgb & 0xFFFFFF; }
void MP_UI_SetDarkColor(int rgb) { g.darkColor = rgb & 0xFFFFFF; }

// Mixes seven parts accent with three parts background per channel, so it follows background
// changes. With background 0x2E2E2E the low channel is (40 * 7 + 46 * 3) / 10 = 41, and the whole
// colour is 0xC06A29.
int MP_UI_GetAccentColor() {
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (kAccentColor >> shift) & 0xFF;
        const int b = (g.backgroundColor >> shift) & 0xFF;
        out |= (((a * 7 + b * 3) / 10) & 0xFF) << shift;
    }
    return out;
}

// Scales each channel by kind: 0 halves it, 2 takes 150 percent, 3 takes 300 percent, and other
// kinds return it unchanged. A channel of 143 gives 71, 214 and 255, the last capped from 429 so
// that it cannot spill into the next channel.
int MP_UI_GetMarkerColor(int kind) {
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int c = (g.markerColor >> shift) & 0xFF;
        switch (kind) {
        case 0: c = c / 2; break;
        case 2: c = std::min(c * 150 / 100, 255); break;
        case 3: c = std::min(c * 300 / 100, 255); break;
        default: break;
        }
        out |= c << shift;
    }
    return out;
}

int MP_UI_GetScaledBackgroundColor(int percent) {
    percent = std::clamp(percent, 0, 1000);
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int c = (g.backgroundColor >> shift) & 0xFF;
        // Each channel is first lifted to half of c + 60, so a black background still gives 30 at
        // 100 percent. For c = 46 that is 53, then 106 at 200 percent; the cap at 255 keeps high
        // percentages inside the channel. Zero percent gives black.
        out |= std::min(((c + 60) * 50 / 100) * percent / 100, 255) << shift;
    }
    return out;
}

// ---- random generator ----
void MP_UI_SetRandomSeed(int seed) { g.randomSeed = uint32_t(seed); }
int MP_UI_GetRandomSeed() { return int(g.randomSeed); }
int MP_UI_Random() { return int(lcgStep(g.randomSeed)); }
// Makes the drawn number itself the new seed, replacing the full state that lcgStep just wrote.
// Seed 0 thus becomes 38, while MP_UI_Random would leave 2531011; afterwards the seed lies in
// 0..32767.
void MP_UI_AdvanceRandomSeed() { g.randomSeed = lcgStep(g.randomSeed); }
void MP_UI_SetRandomSeedAt(int index, int seed) {
    if (index >= 0 && index < 8) g.randomSeeds[index] = uint32_t(seed);
}
// A bad index returns 0, which is also a possible draw, so the result does not reveal the error.
// Drawing from one slot leaves the others and the main seed unchanged.
int MP_UI_RandomAt(int index) {
    if (index < 0 || index >= 8) return 0;
    return int(lcgStep(g.randomSeeds[index]));
}

// ---- progress ----
void MP_UI_ResetProgress() { g_progress.store(0.0f); }
// Progress only moves forward here, so workers may report out of order: after 0.6, a late 0.4 is
// ignored. Going back needs MP_UI_ResetProgress or the full reset.
void MP_UI_SetProgress(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    float cur = g_progress.load();
    // A failed exchange reloads cur with the value another thread stored, so the loop either
    // retries against it or ends once that value is at least x.
    while (x > cur && !g_progress.compare_exchange_weak(cur, x)) {
    }
}
float MP_UI_GetProgress() { return std::clamp(g_progress.load(), 0.0f, 1.0f); }
