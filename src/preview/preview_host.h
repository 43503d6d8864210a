// What the central preview and its docks ask of the program frame above them:
// the main window's geometry operations, the before/after pictures, the
// project's change bookkeeping, statistics and the post-processing dock's
// radar. The main window installs an implementation; until then the default
// answers do nothing (no pictures, no radar), so the widgets run on their own
// in tests and tools.
#pragma once

#include <QPixmap>

#include "platform/default_hooks.h"

class HDRImagePreview;
class _QPreviewLabel;
class HDRInfoDockWidget;

namespace Preview {

class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;

    // -- tool-bar buttons --
    virtual void PreviewModeToggled(bool on) { kf::hooks::NoteDefault("IPreviewHost::PreviewModeToggled"); (void)on; }
    virtual void ImageCrop() { kf::hooks::NoteDefault("IPreviewHost::ImageCrop");}
    virtual void Mirror() { kf::hooks::NoteDefault("IPreviewHost::Mirror");}
    virtual void Flip() { kf::hooks::NoteDefault("IPreviewHost::Flip");}
    virtual void RotateLeft() { kf::hooks::NoteDefault("IPreviewHost::RotateLeft");}
    virtual void RotateRight() { kf::hooks::NoteDefault("IPreviewHost::RotateRight");}

    // -- before/after swap on the right mouse button --
    virtual QPixmap CreateSwapBeforePixmap() {
        kf::hooks::NoteDefault("IPreviewHost::CreateSwapBeforePixmap");
        return QPixmap();
    }
    virtual QPixmap CreateSwapAfterPixmap() {
        kf::hooks::NoteDefault("IPreviewHost::CreateSwapAfterPixmap");
        return QPixmap();
    }

    // -- a new result --
    // Enables the main window's save-project action.
    virtual void EnableSaveProject() { kf::hooks::NoteDefault("IPreviewHost::EnableSaveProject");}
    // Adds one to the count of result changes since the last undo point and
    // returns the new count.
    virtual int CountResultChange() { kf::hooks::NoteDefault("IPreviewHost::CountResultChange"); return 0; }
    virtual void ClearTimelineSelection() { kf::hooks::NoteDefault("IPreviewHost::ClearTimelineSelection");}
    virtual void UpdateWindowTitle() { kf::hooks::NoteDefault("IPreviewHost::UpdateWindowTitle");}

    // -- statistics and the post-processing dock --
    virtual void CountStatistic(const char* name) {
        kf::hooks::NoteDefault("IPreviewHost::CountStatistic");
        (void)name;
    }
    virtual bool HasPostProcessingDock() const {
        kf::hooks::NoteDefault("IPreviewHost::HasPostProcessingDock");
        return false;
    }
    // Relative position (0..1) of the pixel under the mouse.
    virtual void UpdateRadar(float fx, float fy) {
        kf::hooks::NoteDefault("IPreviewHost::UpdateRadar");
        (void)fx;
        (void)fy;
    }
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
