// The thread-safe pixmap bridge: code on any thread has a finished QImage
// turned into a QPixmap on the GUI thread (Qt makes pixmaps only there).
//
// The main window holds the request state (HDRMainWindow::
// CreatePixmapThreadSafe); this file installs it as the model's pixmap
// factory. The factory object itself lives as long as the program, so a
// worker that asks for a pixmap while the window is being destroyed, or
// after it is gone, gets a null pixmap instead of a dangling window.
#pragma once

#include <QImage>
#include <QPixmap>

#include "pipeline/run_lock.h"

class HDRMainWindow;

namespace kfmain {

// Makes the window the target of the model's pixmap factory.
void AttachPixmapBridge(HDRMainWindow* window);
// Ends the window's bridge: requests in flight and later requests from
// worker threads get a null pixmap. Returns once no worker is inside the
// window's bridge any more. GUI thread only.
void DetachPixmapBridge(HDRMainWindow* window);

// For a GUI thread that must wait (for the run lock, for a worker): serves a
// pending worker request at once, so that the worker it waits for is not
// itself waiting for the GUI thread. Returns whether it served one.
bool ServePendingPixmapRequest();

// The program-wide post-processing run lock as the GUI thread takes it
// (see kfpipeline::CGuiRunGuard): waiting, it serves this bridge's pending
// requests.
using CGuiRunLock = kfpipeline::CGuiRunGuard;

// Makes the window the post-processing run's host (fit of the first result,
// save action, title); null restores the run's default.
void InstallPostProcessingHost(HDRMainWindow* window);

}  // namespace kfmain
