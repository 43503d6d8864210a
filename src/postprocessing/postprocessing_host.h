// What the post-processing dock asks of the program around it: the main
// window's recompute of the current stack, its options, its add-on table, its
// images and its exports. The main window installs an implementation when it
// builds the dock; until then (and in tests that install their own) the
// defaults answer: no recompute, safety questions on, no add-ons, no images.
#pragma once

#include <QString>

namespace kfpp {

class IPostProcessingDockHost {
public:
    virtual ~IPostProcessingDockHost() = default;

    // The main window's recompute of the current stack
    // (HDRMainWindow::updateCurrentPostProcessing, which holds the run lock).
    // Every dock edit that changes the image ends here.
    virtual void UpdateCurrentPostProcessing() {}
    // The option "Sicherheitsabfragen immer anzeigen".
    virtual bool SafetyQuestions() const { return true; }
    // The per-user folder, ending in "/".
    virtual QString UserFolder() const;
    // Add-on slot 0..127: active flag and its operator file name (package
    // key "Addon/ppxml"); empty when it has none.
    virtual bool IsAddonActive(int index) const { (void)index; return false; }
    virtual QString AddonOperatorFile(int index) const { (void)index; return QString(); }
    // The size of the current series' image (0 x 0 without one).
    virtual void ImageSize(int& width, int& height) const { width = height = 0; }
    // The merged image and the post-processing result of the current series,
    // 16-bit RGB; null when there is none.
    virtual const unsigned short* GetHDRImage(int& width, int& height) const {
        width = height = 0;
        return nullptr;
    }
    virtual const unsigned short* GetResultImage(int& width, int& height) const {
        width = height = 0;
        return nullptr;
    }
    // Whether the mouse is over the central preview's image.
    virtual bool PreviewMouseInside() const { return false; }
    // Recomputes the current series' merge (panorama mode switched).
    virtual void RecalculateSeries() {}
    // The main window's web-animation and video exports.
    virtual void SaveWebAnimation(int quality, const QString& title, const QString& author) {
        (void)quality; (void)title; (void)author;
    }
    virtual void SaveVideo(int quality, const QString& title, const QString& author) {
        (void)quality; (void)title; (void)author;
    }

    // The options window's luminance weights, which every luminance-based
    // operator uses. The default sets the core's weights directly.
    virtual void SetLuminanceWeights(float r, float g, float b);
    // The option "automatischen Undo-Punkt vor der Sensorfehlerkorrektur"
    // and the main window's undo point.
    virtual bool AutoUndoBeforeStencil() const { return false; }
    virtual void SetUndo() {}
    // Counts a usage statistic by one when the program keeps statistics.
    virtual void CountStatistic(const QString& name) { (void)name; }
    // Switches the preview mode through the image preview's button, which
    // recomputes the current stack. The default flips the model's flag and
    // asks for the recompute.
    virtual void TogglePreviewMode();
    // Opens the clone-and-patch painter on a 16-bit RGB result; 1 when the
    // user confirmed, 0 when cancelled or when there is no painter.
    virtual int ShowStencilPainter(const unsigned short* image, int width, int height) {
        (void)image; (void)width; (void)height;
        return 0;
    }
    // Finish-and-export of a plug-in hand-off: sends the result back to the
    // application that started the program.
    virtual void SendResultToImportApplication() {}
    // Closes the main window (the cancel button of a hand-off).
    virtual void CloseMainWindow() {}
};

IPostProcessingDockHost& DockHost();
// Passing null restores the defaults. Not owned.
void SetDockHost(IPostProcessingDockHost* host);

}  // namespace kfpp
