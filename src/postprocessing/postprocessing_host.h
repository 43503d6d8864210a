// What the post-processing dock asks of the program around it: the main
// window's recompute of the current stack, its options, its add-on table, its
// images and its exports. The main window installs an implementation when it
// builds the dock; until then (and in tests that install their own) the
// defaults answer: no recompute, safety questions on, no add-ons, no images.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "operators/stencil/stencil_core.h"
#include "platform/default_hooks.h"

class HDRSlider;

namespace kfpp {

class CParameterPicker;

// One correction of the clone-and-patch painter: source and destination as
// fractions of width and height, radius as a fraction of the shorter side.
using SStencilParams = ::SStencilParams;
// The painter's number of stencil slots.
constexpr int kStencilSlots = 200;

// The variants browser's number of tiles.
constexpr int kMaxVariantTiles = 512;

// One rendering for the variants browser: 8-bit RGB, rows of exactly
// 3 x width bytes. Empty pixels (no image to copy) leave the tile empty.
struct SVariantTile {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

class IPostProcessingDockHost {
public:
    virtual ~IPostProcessingDockHost() = default;

    // The main window's recompute of the current stack
    // (HDRMainWindow::updateCurrentPostProcessing, which holds the run lock).
    // Every dock edit that changes the image ends here.
    virtual void UpdateCurrentPostProcessing() {
        kf::hooks::NoteDefault("IPostProcessingDockHost::UpdateCurrentPostProcessing");
    }
    // The option "Sicherheitsabfragen immer anzeigen".
    virtual bool SafetyQuestions() const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::SafetyQuestions");
        return true;
    }
    // The per-user folder, ending in "/".
    virtual QString UserFolder() const;
    // Add-on slot 0..127: active flag and its operator file name (package
    // key "Addon/ppxml"); empty when it has none.
    virtual bool IsAddonActive(int index) const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::IsAddonActive");
        (void)index;
        return false;
    }
    virtual QString AddonOperatorFile(int index) const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::AddonOperatorFile");
        (void)index;
        return QString();
    }
    // The size of the current series' image (0 x 0 without one).
    virtual void ImageSize(int& width, int& height) const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::ImageSize");
        width = height = 0;
    }
    // The merged image and the post-processing result of the current series,
    // 16-bit RGB; null when there is none.
    virtual const unsigned short* GetHDRImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::GetHDRImage");
        width = height = 0;
        return nullptr;
    }
    virtual const unsigned short* GetResultImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::GetResultImage");
        width = height = 0;
        return nullptr;
    }
    // Whether the mouse is over the central preview's image.
    virtual bool PreviewMouseInside() const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::PreviewMouseInside");
        return false;
    }
    // Recomputes the current series' merge (panorama mode switched).
    virtual void RecalculateSeries() { kf::hooks::NoteDefault("IPostProcessingDockHost::RecalculateSeries");}
    // The main window's web-animation and video exports.
    virtual void SaveWebAnimation(int quality, const QString& title, const QString& author) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::SaveWebAnimation");
        (void)quality; (void)title; (void)author;
    }
    virtual void SaveVideo(int quality, const QString& title, const QString& author) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::SaveVideo");
        (void)quality; (void)title; (void)author;
    }

    // The options window's luminance weights, which every luminance-based
    // operator uses. The default sets the core's weights directly.
    virtual void SetLuminanceWeights(float r, float g, float b);
    // The option "automatischen Undo-Punkt vor der Sensorfehlerkorrektur"
    // and the main window's undo point.
    virtual bool AutoUndoBeforeStencil() const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::AutoUndoBeforeStencil");
        return false;
    }
    virtual void SetUndo() { kf::hooks::NoteDefault("IPostProcessingDockHost::SetUndo");}
    // Counts a usage statistic by one when the program keeps statistics.
    virtual void CountStatistic(const QString& name) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::CountStatistic");
        (void)name;
    }
    // Switches the preview mode through the main window's preview-mode
    // switch, which recomputes the current stack. The default changes
    // nothing.
    virtual void TogglePreviewMode();
    // Opens the clone-and-patch painter on a 16-bit RGB result; 1 when the
    // user confirmed, 0 when cancelled or when there is no painter.
    virtual int ShowStencilPainter(const unsigned short* image, int width, int height) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::ShowStencilPainter");
        (void)image; (void)width; (void)height;
        return 0;
    }
    // Finish-and-export of a plug-in hand-off: sends the result back to the
    // application that started the program.
    virtual void SendResultToImportApplication() {
        kf::hooks::NoteDefault("IPostProcessingDockHost::SendResultToImportApplication");
    }
    // Closes the main window (the cancel button of a hand-off).
    virtual void CloseMainWindow() { kf::hooks::NoteDefault("IPostProcessingDockHost::CloseMainWindow");}
    // The main window's title after the dock counted a computation itself.
    virtual void UpdateWindowTitle() { kf::hooks::NoteDefault("IPostProcessingDockHost::UpdateWindowTitle");}
    // A slider's name, value and unit on the central preview's status row
    // while the dock plays the slider.
    virtual void ShowSliderStatus(const QString& text) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::ShowSliderStatus");
        (void)text;
    }

    // The variants browser, run modally on the tiles with their captions and
    // one highlighted tile: -2 when a new project cancelled it, -1 when it
    // was closed without a choice, else the chosen tile. The default runs a
    // browser of its own through the dialog service; the main window answers
    // with its single browser, which a new project cancels.
    virtual int RunVariantBrowser(const std::vector<SVariantTile>& tiles, const QStringList& names, int highlighted);
    // The geometry painter on a page's geometry picker: 1 when the user
    // confirmed, 0 when cancelled or when there is no painter.
    virtual int ShowGeometryPainter(CParameterPicker* picker, const QString& title) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::ShowGeometryPainter");
        (void)picker; (void)title;
        return 0;
    }
    // The texture chooser on a texture slider: the chosen slider value, the
    // current one when nothing was chosen, negative without a chooser.
    virtual int SelectTexture(HDRSlider* slider) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::SelectTexture");
        (void)slider;
        return -1;
    }
    // The main window shows the post-processing stage.
    virtual bool PostProcessingStageActive() const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::PostProcessingStageActive");
        return true;
    }
    // The clone-and-patch painter's stencils: the used slots run from 0 up.
    // The defaults hold none and forget what is set; the main window answers
    // with its stencil painter.
    virtual int StencilCount() const { kf::hooks::NoteDefault("IPostProcessingDockHost::StencilCount"); return 0; }
    virtual SStencilParams Stencil(int index) const {
        kf::hooks::NoteDefault("IPostProcessingDockHost::Stencil");
        (void)index;
        return SStencilParams();
    }
    virtual void ResetStencils() { kf::hooks::NoteDefault("IPostProcessingDockHost::ResetStencils");}
    virtual void SetStencil(int index, const SStencilParams& stencil) {
        kf::hooks::NoteDefault("IPostProcessingDockHost::SetStencil");
        (void)index;
        (void)stencil;
    }
};

IPostProcessingDockHost& DockHost();
// Passing null restores the defaults. Not owned.
void SetDockHost(IPostProcessingDockHost* host);

}  // namespace kfpp
