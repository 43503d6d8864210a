#include "postprocessing/postprocessing_host.h"

#include "core/mp_settings.h"
#include "gui/frame_host.h"
#include "model/model_services.h"

namespace kfpp {

namespace {
IPostProcessingDockHost g_default;
IPostProcessingDockHost* g_host = &g_default;
}  // namespace

QString IPostProcessingDockHost::UserFolder() const { return GUI::FrameHost().getUserFolder(); }

void IPostProcessingDockHost::SetLuminanceWeights(float r, float g, float b) { MP_UI_SetLuminanceWeights(r, g, b); }

void IPostProcessingDockHost::TogglePreviewMode() {
    kfmodel::SetPreviewMode(!kfmodel::PreviewMode());
    UpdateCurrentPostProcessing();
}

IPostProcessingDockHost& DockHost() { return *g_host; }
void SetDockHost(IPostProcessingDockHost* host) { g_host = host ? host : &g_default; }

}  // namespace kfpp
