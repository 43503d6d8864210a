// What the image viewers around the preview (compare dock, panorama viewer,
// position picker) ask of the main window: its images, the state of two of
// its switches and the curve-file choosers. The main window installs an
// implementation; until then the defaults answer "nothing there", so the
// viewers run on their own in tests and tools.
#pragma once

#include <QString>

#include "platform/default_hooks.h"

namespace Preview {

class IViewerHost {
public:
    virtual ~IViewerHost() = default;

    // 16-bit RGB images with their sizes; null (and 0 x 0) when missing.
    // The master exposure's own image, the series' merged image, the
    // post-processing result and the image the preview shows now.
    virtual const unsigned short* GetMasterImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IViewerHost::GetMasterImage");
        return none(width, height);
    }
    virtual const unsigned short* GetHDRImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IViewerHost::GetHDRImage");
        return none(width, height);
    }
    virtual const unsigned short* GetResultImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IViewerHost::GetResultImage");
        return none(width, height);
    }
    virtual const unsigned short* GetCurrentImage(int& width, int& height) const {
        kf::hooks::NoteDefault("IViewerHost::GetCurrentImage");
        return none(width, height);
    }

    // The main window's post-processing workflow action is checked.
    virtual bool PostProcessingWorkflow() const {
        kf::hooks::NoteDefault("IViewerHost::PostProcessingWorkflow");
        return false;
    }
    // The options' "HDR gamma in the image display" box is checked.
    virtual bool HdrGammaInDisplay() const { kf::hooks::NoteDefault("IViewerHost::HdrGammaInDisplay"); return false; }

    // Curve-file choosers (through the dialog service); empty when cancelled.
    virtual QString GetOpenCurveFileName() {
        kf::hooks::NoteDefault("IViewerHost::GetOpenCurveFileName");
        return QString();
    }
    virtual QString GetSaveCurveFileName() {
        kf::hooks::NoteDefault("IViewerHost::GetSaveCurveFileName");
        return QString();
    }

protected:
    static const unsigned short* none(int& width, int& height) {
        width = height = 0;
        return nullptr;
    }
};

// The installed host; passing null restores the default. Not owned.
IViewerHost& ViewerHost();
void SetViewerHost(IViewerHost* host);

}  // namespace Preview
