#include "postprocessing/postprocessing_host.h"

#include "gui/frame_host.h"

namespace kfpp {

namespace {
IPostProcessingDockHost g_default;
IPostProcessingDockHost* g_host = &g_default;
}  // namespace

QString IPostProcessingDockHost::UserFolder() const { return GUI::FrameHost().getUserFolder(); }

IPostProcessingDockHost& DockHost() { return *g_host; }
void SetDockHost(IPostProcessingDockHost* host) { g_host = host ? host : &g_default; }

}  // namespace kfpp
