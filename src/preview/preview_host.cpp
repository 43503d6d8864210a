/*
 * Defines the program-wide widget pointers and resolves which frame host answers: the installed
 * one, or a static default while none is set.
 */
#include "preview/preview_host.h"

HDRImagePreview* g_pImagePreview = nullptr;
_QPreviewLabel* g_pPreviewLabel = nullptr;
HDRInfoDockWidget* g_pInfoDock = nullptr;
int g_iPickMode = -1;

namespace Preview {

namespace {
IPreviewHost g_defaultHost;
IPreviewHost* g_host = nullptr;
}  // namespace

IPreviewHost& PreviewHost() { return g_host ? *g_host : g_defaultHost; }
void SetPreviewHost(IPreviewHost* host) { g_host = host; }

}  // namespace Preview
