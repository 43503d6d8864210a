// What the batch and benchmark windows read of the program's main window.
// The main window builds these windows, so they cannot include it: it
// installs itself here when it is built and removes itself when it goes.
// Without a host (the windows' own tests) the answers are those of a
// program without main window: the format defaults, no remembered folder,
// no post-processing dock, no system line.
#pragma once

#include <QString>

#include "files/image_writer.h"

class HDRPostProcessingDockWidget;

namespace kfbatch {

class IBatchHost {
public:
    virtual ~IBatchHost() = default;
    // The options window's image format settings at the start of a run.
    virtual kf::files::SImageFormatOptions ImageFormatOptions() const { return {}; }
    // The folder a file chooser last showed, and remembering a new one.
    virtual QString LastDialogPath() const { return {}; }
    virtual void RememberDialogPath(const QString& folder) { (void)folder; }
    // The main window's post-processing dock, null while it has none.
    virtual HDRPostProcessingDockWidget* PostProcessingDock() const { return nullptr; }
    // The system and OpenCL lines of the benchmark's result page.
    virtual QString SystemVersion() const { return {}; }
    virtual QString OpenCLVersion() const { return {}; }
};

// The installed host; the do-nothing one when none is installed.
IBatchHost& Host();
// Null restores the do-nothing host.
void SetHost(IBatchHost* host);

}  // namespace kfbatch
