// The main window's side of the image viewers (compare dock, variants
// browser, panorama viewer, gradient window, sequence player): what a new
// project does to them and how the compare dock is refreshed.
#pragma once

#include <QStringList>
#include <vector>

#include "postprocessing/postprocessing_host.h"
#include "presets/presets_host.h"

class HDRMainWindow;

namespace kfmain {
// Cancels a running variants browser (its caller sees -2).
void CancelViewersForNewProject(HDRMainWindow* w);
// Panorama direction and zoom, compare dock and sequence player settings
// back to their start.
void ResetViewersForNewProject(HDRMainWindow* w);
// CCompareDockWidget::Refresh; true when the dock redrew.
bool RefreshCompareDock(HDRMainWindow* w);
// Runs the variants browser over the images (at most 512) with their names;
// returns the chosen index, -1 for none, -2 when a new project cancelled it.
int RunVariantsBrowser(HDRMainWindow* w, const std::vector<kfpresets::SBrowserImage>& images,
                       const QStringList& names);
// The same browser over the post-processing dock's variant tiles.
int RunVariantTiles(HDRMainWindow* w, const std::vector<kfpp::SVariantTile>& tiles, const QStringList& names);
// The compare dock's default size rules (with adjustment when floating).
void ApplyCompareDockDefaultSize(HDRMainWindow* w);
// Shows the sequence player modally.
void ShowSequencePlayer(HDRMainWindow* w);
}  // namespace kfmain
