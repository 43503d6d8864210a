// Services around the post-processing run that it does not own: the
// post-processing dock's values, the stencil painter's table, the
// application's options and statistics (which callers read into a run's
// inputs before it starts, see run_state.h), the kernel dispatcher and the
// texture slots (which the run calls). Each is a small interface; the layers
// above install the real objects at start-up. Without an installed object
// the inputs are those of a program without that window: no dock (film type
// unchanged, sliders neutral), no stencil step, the core's luminance
// weights; and the real dispatcher.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/default_hooks.h"

struct MP_Params;

namespace kfpipeline {

// Number of values of one film-type record, in this order: gradation,
// brightness, contrast, denoisesharp, saturation, temperature,
// grainstrength, grainsize, pal_red, pal_ora, pal_yel, pal_grn, pal_cya,
// pal_blu, pal_pur, pal_mag, infrared, colorize_i, colorize_r, colorize_g,
// colorize_b, aura, vignette, blackpoint, whitepoint.
constexpr int kFilmTypeValues = 25;
enum EFilmValue {
    eFilmGradation, eFilmBrightness, eFilmContrast, eFilmDenoiseSharp, eFilmSaturation, eFilmTemperature,
    eFilmGrainStrength, eFilmGrainSize, eFilmPalRed, eFilmPalOra, eFilmPalYel, eFilmPalGrn, eFilmPalCya,
    eFilmPalBlu, eFilmPalPur, eFilmPalMag, eFilmInfrared, eFilmColorizeI, eFilmColorizeR, eFilmColorizeG,
    eFilmColorizeB, eFilmAura, eFilmVignette, eFilmBlackpoint, eFilmWhitepoint,
};

// The sharpening values as the run reads them: slider positions 0..1.
struct SSharpenValues {
    float fFog = 0.0f;
    float fBrillance = 0.0f;
    float fBrightness = 0.5f;
    float fColor = 0.5f;
    float fDetail = 0.5f;
    int iCategory = 1;  // sharpening method: 0 general, 1 deblur, 2 portrait
    int iCat1Typ = 0;   // method 0: 0 luminance, 1 colour
    float fCat1Intensity = 0.0f;
    float fCat1Quality = 0.112f;
    float fCat1DeNoise = 0.0f;
    float fCat2Intensity = 0.0f;
    float fCat2Radius = 0.5f;
    float fCat2Quality = 0.5f;
    float fCat2Feinheit = 0.5f;
    float fCat2DeNoise = 0.0f;
    // Radius or fineness of method 1 moved by hand since its last preset or
    // reset, and the radius and fineness in force before the first such move
    // (the anchor; while unmarked, the current ones): the PSF then follows
    // the two controls from the picture the anchor gave, beyond the measured
    // blur too (see the deblur operator).
    bool bCat2PsfByHand = false;
    float fCat2PsfAnchorRadius = 0.5f;
    float fCat2PsfAnchorFeinheit = 0.5f;
    float fCat3Intensity = 0.0f;
    float fCat3Feinheit = 0.5f;
    float fCat3DeNoise = 0.0f;
    bool bAutoWeights = false;  // the colour space measured from the image
};

// The post-processing dock as a run's inputs are read from it (before the
// run) and its outputs given back (after it). Sliders are normalised
// positions 0..1. An implementation answers from values it keeps, never by
// touching widgets off the GUI thread.
class IPostProcessingDock {
public:
    virtual ~IPostProcessingDock() = default;
    // Whether the dock's loaded operators include the kernel, ignoring case.
    virtual bool HasOperator(const QString& kernel) const = 0;
    // The loaded definition's own spelling of the kernel (found ignoring
    // case), so that a stack names it as the operator runtime does; the
    // name itself when there is no other.
    virtual QString OperatorKernelSpelling(const QString& kernel) const { return kernel; }
    virtual float GetSharpenGeneralFog() const = 0;
    virtual float GetSharpenGeneralBrillance() const = 0;
    virtual float GetSharpenGeneralBrightness() const = 0;
    virtual float GetSharpenGeneralColor() const = 0;
    virtual float GetSharpenGeneralDetail() const = 0;
    // 0, 1 or 2: the checked sharpening method.
    virtual int GetSharpenCategory() const = 0;
    // 1 for the colour type of method 0, else 0 (luminance).
    virtual int GetSharpenCat1Typ() const = 0;
    virtual float GetSharpenCat1Intensity() const = 0;
    virtual float GetSharpenCat1Quality() const = 0;
    virtual float GetSharpenCat1DeNoise() const = 0;
    virtual float GetSharpenCat2Intensity() const = 0;
    virtual float GetSharpenCat2Radius() const = 0;
    virtual float GetSharpenCat2Quality() const = 0;
    virtual float GetSharpenCat2Feinheit() const = 0;
    virtual float GetSharpenCat2DeNoise() const = 0;
    // Radius or fineness of method 1 moved by hand since its last preset, and
    // the radius and fineness before the first such move (by default the
    // current ones).
    virtual bool GetSharpenCat2PsfByHand() const { return false; }
    virtual float GetSharpenCat2PsfAnchorRadius() const { return GetSharpenCat2Radius(); }
    virtual float GetSharpenCat2PsfAnchorFeinheit() const { return GetSharpenCat2Feinheit(); }
    virtual float GetSharpenCat3Intensity() const = 0;
    virtual float GetSharpenCat3Feinheit() const = 0;
    virtual float GetSharpenCat3DeNoise() const = 0;
    // The automatic-weights button is checked.
    virtual bool AutomaticLuminanceWeights() const = 0;
    // Every sharpening value above at once: the copy a run's inputs hold.
    // The default asks the getters one by one; a dock whose values change
    // on another thread answers under one lock.
    virtual SSharpenValues SharpenValues() const;
    // The item data of the film-type list's current entry, intensity and
    // graining sliders.
    virtual int GetFilmTypeSelection() const = 0;
    virtual float GetFilmIntensity() const = 0;
    virtual float GetFilmGraining() const = 0;
    // The film-type table: its number of records and record t (25 floats);
    // null for t outside 0 .. count - 1.
    virtual int GetFilmTypeCount() const = 0;
    virtual const float* GetFilmTypeRecord(int t) const = 0;
    // Results of a main run (its outputs) for the dock's automatic settings.
    virtual void SetPSFEstimate(float psf) = 0;
    virtual void SetLuminanceLevels(float l1, float l2, float l3) = 0;
};

// The installed dock, null when none. The main window installs its
// post-processing dock here when it builds it.
IPostProcessingDock* PostProcessingDock();
void SetPostProcessingDock(IPostProcessingDock* dock);

// What the run's callers cannot report themselves: a working buffer for
// which there was no memory (CRunState::InitBuffer). The main window
// installs itself; the default does nothing.
class IPostProcessingHost {
public:
    virtual ~IPostProcessingHost() = default;
    // Not enough memory for a working buffer: the critical notice
    // "Kritischer Fehler" / "Es steht nicht genug Arbeitsspeicher zur
    // Verfügung." (context "IExposure") through the dialog service.
    virtual void ReportOutOfMemory() { kf::hooks::NoteDefault("IPostProcessingHost::ReportOutOfMemory");}
};

IPostProcessingHost& Host();
void SetHost(IPostProcessingHost* host);

// Runs `work` on the application's GUI thread: at once when called there (or
// when there is no application object), else queued to its event loop
// without waiting. It never blocks: a batch run posts while it holds the run
// lock, and the GUI thread may be waiting for that very lock.
void PostToGuiThread(std::function<void()> work);
// True on the application's GUI thread (or without application object).
bool OnGuiThread();

// The clone-and-patch painter's corrections, read into a run's inputs.
// Arrays of up to 200 entries.
class IStencilProvider {
public:
    virtual ~IStencilProvider() = default;
    // Fills the five arrays (relative 0..1) and returns the number of used
    // slots.
    virtual unsigned int GetStencilTable(float* dstx, float* dsty, float* srcx, float* srcy, float* radius) = 0;
};
constexpr int kStencilSlots = 200;
// The clone-and-patch painter installs its provider; without one a run's
// inputs have no stencil table and the stencil step is left out.
IStencilProvider* StencilProvider();
void SetStencilProvider(IStencilProvider* provider);

// The one way the run calls an operator. The default is the runtime's
// kernel dispatcher (OpenCLManager::executeKernel).
class IKernelRunner {
public:
    virtual ~IKernelRunner() = default;
    virtual int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination,
                    int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int progressStep,
                    float progressStart, float progressRange, bool upload, bool readBack);
};
IKernelRunner& KernelRunner();
void SetKernelRunner(IKernelRunner* runner);

// The texture slots of the operators a run meets. Before an operator that
// reads texture slots runs, the run asks for its slot range (in the run's
// order, under the run lock). The default enables the range and fills each
// empty slot from the core's textures folder, else with the registered
// procedural content, so a run on a fresh program state has its textures.
// The main window installs its add-on texture loader here.
class ITextureSlots {
public:
    virtual ~ITextureSlots() = default;
    virtual void EnsureTextureSlots(int first, int count);
};
ITextureSlots& TextureSlots();
void SetTextureSlots(ITextureSlots* provider);

// The application's options and statistics. The defaults give no
// luminance weights (a run keeps the core's) and count nothing.
class IPipelineServices {
public:
    virtual ~IPipelineServices() = default;
    // The options' luminance weights (red, green, blue) for a run's inputs;
    // false when there are none.
    virtual bool LuminanceWeights(float* rgb) const {
        kf::hooks::NoteDefault("IPipelineServices::LuminanceWeights");
        (void)rgb;
        return false;
    }
    // The program's statistics object, when it exists.
    virtual void CountStatistic(const QString& name, int value) {
        kf::hooks::NoteDefault("IPipelineServices::CountStatistic");
        (void)name;
        (void)value;
    }
};
// The main window installs the options window's weights and the program's
// statistics object here when it builds the post-processing dock.
IPipelineServices& Services();
void SetServices(IPipelineServices* services);

// A main run's progress step starts over: the assistant chains report 0..1
// of their own after the stack's operators filled the bar. The progress
// service installs the receiver; without one nothing happens.
using ProgressRestart = void (*)(int step);
void SetProgressRestart(ProgressRestart restart);
void RestartProgress(int step);

}  // namespace kfpipeline
