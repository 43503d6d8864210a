// What the central preview and its docks ask of the program frame above them:
// the main window's geometry operations, the before/after pictures, the
// project's change bookkeeping, statistics and the post-processing dock's
// radar. The main window installs an implementation; until then the default
// answers do nothing (no pictures, no radar), so the widgets run on their own
// in tests and tools.
#pragma once

#include <QPixmap>

class HDRImagePreview;
class _QPreviewLabel;
class HDRInfoDockWidget;

namespace Preview {

class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;

    // -- tool-bar buttons --
    virtual void PreviewModeToggled(bool on) { (void)on; }
    virtual void ImageCrop() {}
    virtual void Mirror() {}
    virtual void Flip() {}
    virtual void RotateLeft() {}
    virtual void RotateRight() {}

    // -- before/after swap on the right mouse button --
    virtual QPixmap CreateSwapBeforePixmap() { return QPixmap(); }
    virtual QPixmap CreateSwapAfterPixmap() { return QPixmap(); }

    // -- a new result --
    // Enables the main window's save-project action.
    virtual void EnableSaveProject() {}
    // Adds one to the count of result changes since the last undo point and
    // returns the new count.
    virtual int CountResultChange() { return 0; }
    virtual void ClearTimelineSelection() {}
    virtual void UpdateWindowTitle() {}

    // -- statistics and the post-processing dock --
    virtual void CountStatistic(const char* name) { (void)name; }
    virtual bool HasPostProcessingDock() const { return false; }
    // Relative position (0..1) of the pixel under the mouse.
    virtual void UpdateRadar(float fx, float fy) { (void)fx; (void)fy; }
};

// The installed host; passing null restores the default. Not owned.
IPreviewHost& PreviewHost();
void SetPreviewHost(IPreviewHost* host);

}  // namespace Preview

// Program-wide pointers, set once by the constructors and read without going
// through the main window (null until then and after destruction).
extern HDRImagePreview* g_pImagePreview;
extern _QPreviewLabel* g_pPreviewLabel;
extern HDRInfoDockWidget* g_pInfoDock;
// The position picker's application-wide pick mode (-1 none, 4 colour
// picking, which shows the magnifier over the preview).
extern int g_iPickMode;
