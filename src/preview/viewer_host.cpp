/*
 * Keeps only a raw pointer to the installed host, which must therefore outlive its installation.
 */
#include "preview/viewer_host.h"

namespace Preview {

namespace {
IViewerHost g_defaultViewerHost;
IViewerHost* g_viewerHost = nullptr;
}  // namespace

IViewerHost& ViewerHost() { return g_viewerHost ? *g_viewerHost : g_defaultViewerHost; }
void SetViewerHost(IViewerHost* host) { g_viewerHost = host; }

}  // namespace Preview
