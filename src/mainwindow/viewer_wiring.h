// The main window's side of the image viewers (compare dock, variants
// browser, panorama viewer, gradient window, sequence player): what a new
// project does to them and how the compare dock is refreshed.
#pragma once

class HDRMainWindow;

namespace kfmain {
// Cancels a running variants browser (its caller sees -2).
void CancelViewersForNewProject(HDRMainWindow* w);
// Panorama direction and zoom, compare dock and sequence player settings
// back to their start.
void ResetViewersForNewProject(HDRMainWindow* w);
// CCompareDockWidget::Refresh; true when the dock redrew.
bool RefreshCompareDock(HDRMainWindow* w);
// Shows the sequence player modally.
void ShowSequencePlayer(HDRMainWindow* w);
}  // namespace kfmain
