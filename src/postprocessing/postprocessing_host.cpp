/*
 * Provides the fallback answers to what the post-processing dock asks of its main window, and
 * keeps the one host in use. DockHost() returns the host last set through SetDockHost, or the
 * built-in default when none or null was set. The defaults here report themselves to NoteDefault,
 * then use the global settings, the frame host or a dialog.
 */
#include "postprocessing/postprocessing_host.h"

#include <QApplication>
#include <algorithm>

#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "preview/algorithm_browser.h"

namespace kfpp {

namespace {
IPostProcessingDockHost g_default;
// Not owned: a host must be replaced, or reset with null, before it is destroyed.
IPostProcessingDockHost* g_host = &g_default;
}  // namespace

QString IPostProcessingDockHost::UserFolder() const {
    kf::hooks::NoteDefault("IPostProcessingDockHost::UserFolder");
    return GUI::FrameHost().getUserFolder();
}

void IPostProcessingDockHost::SetLuminanceWeights(float r, float g, float b) {
    kf::hooks::NoteDefault("IPostProcessingDockHost::SetLuminanceWeights");
    MP_UI_SetLuminanceWeights(r, g, b);
}

void IPostProcessingDockHost::TogglePreviewMode() {
    // Only the main window's preview-mode switch may change the mode: its
    // button, the model's flag and the recompute must agree.
    kf::hooks::NoteDefault("IPostProcessingDockHost::TogglePreviewMode");
}

int IPostProcessingDockHost::RunVariantBrowser(const std::vector<SVariantTile>& tiles, const QStringList& names,
                                               int highlighted) {
    kf::hooks::NoteDefault("IPostProcessingDockHost::RunVariantBrowser");
    HDRAlgorithmBrowser browser(QApplication::activeWindow());
    // Surplus tiles are dropped. Tiles without pixels are skipped but keep their index.
    const int n = std::min(int(tiles.size()), HDRAlgorithmBrowser::kMaxVariants);
    for (int i = 0; i < n; ++i)
        if (!tiles[size_t(i)].pixels.empty())
            browser.SetVariantImage(tiles[size_t(i)].pixels.data(), i, tiles[size_t(i)].width, tiles[size_t(i)].height);
    browser.m_iVariantCount = n;
    browser.m_VariantNames = names;
    (void)highlighted;  // this browser marks no tile
    GUI::Dialogs().RunDialog(browser);
    // Read after RunDialog returns, so that call has to block until the user is done.
    return browser.m_iResult;
}

IPostProcessingDockHost& DockHost() { return *g_host; }
void SetDockHost(IPostProcessingDockHost* host) { g_host = host ? host : &g_default; }

}  // namespace kfpp
