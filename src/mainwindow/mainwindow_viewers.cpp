// Creation and wiring of the image viewers around the preview.
#include <QCheckBox>
#include <QDockWidget>
#include <algorithm>

#include "app/options_window.h"
#include "core/mp_timing.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/viewer_wiring.h"
#include "preview/algorithm_browser.h"
#include "preview/compare_dock.h"
#include "preview/gradient_window.h"
#include "preview/panorama_view.h"
#include "preview/sequence_player.h"
#include "preview/viewer_host.h"

namespace {

// The viewers' view of the main window.
class CMainViewerHost : public Preview::IViewerHost {
public:
    // Keeps only the pointer: the calls below go straight through it without a null check, so the
    // host needs a live window for as long as viewers can reach it.
    explicit CMainViewerHost(HDRMainWindow* window) : m_pWindow(window) {}
    const unsigned short* GetMasterImage(int& width, int& height) const override {
        return m_pWindow->GetMasterImage(width, height);
    }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        return m_pWindow->GetHDRImage(width, height);
    }
    const unsigned short* GetResultImage(int& width, int& height) const override {
        return m_pWindow->GetResultImage(width, height);
    }
    const unsigned short* GetCurrentImage(int& width, int& height) const override {
        return m_pWindow->GetCurrentImage(width, height);
    }
    // Reads as off while the action has not been created, so a viewer may ask at any stage of the
    // window's construction.
    bool PostProcessingWorkflow() const override {
        return m_pWindow->postProcessingAct && m_pWindow->postProcessingAct->isChecked();
    }
    // Both the options window and its check box may still be null; the short-circuit order
    // matters, and a missing one counts as unchecked.
    bool HdrGammaInDisplay() const override {
        return m_pWindow->m_pOptionsWindow && m_pWindow->m_pOptionsWindow->m_pGammaViewCheckBox &&
               m_pWindow->m_pOptionsWindow->m_pGammaViewCheckBox->isChecked();
    }
    QString GetOpenCurveFileName() override {
        return m_pWindow->GetOpenCurveFileName();
    }
    QString GetSaveCurveFileName() override {
        return m_pWindow->GetSaveCurveFileName();
    }

private:
    HDRMainWindow* m_pWindow;
};

// The cast is unchecked and relies on createCompareDock being what fills m_pCompareDock. A null
// dock stays null through it, so callers test the member before they use the result.
CCompareDockWidget* compareDock(HDRMainWindow* w) { return static_cast<CCompareDockWidget*>(w->m_pCompareDock); }

}  // namespace

void HDRMainWindow::createGradientWindow() {
    // Both hosts go in before the gradient window is constructed, so the window can already query
    // them from its constructor.
    m_Hosts.Install<CMainViewerHost>(&Preview::ViewerHost, &Preview::SetViewerHost, this);
    installSelectivePainterHost();
    const double t = MP_UI_GetTimeStamp();
    m_pGradientWindow = new HDRGradientWindow(this);
    m_pGradientWindow->setObjectName(QStringLiteral("gradient_window"));
    logStep(t, " ms - createGradientWindow");
}

void HDRMainWindow::createPanoramaWindow() {
    const double t = MP_UI_GetTimeStamp();
    m_pPanoramaView = new HDRPanoramaView(this);
    m_pPanoramaView->setObjectName(QStringLiteral("panorama_window"));
    // The action is enabled only after the view exists, so triggering it cannot meet a null view;
    // a window without this action is skipped.
    if (panoramaViewAct) panoramaViewAct->setEnabled(true);
    logStep(t, " ms - createPanoramaWindow");
}

void HDRMainWindow::createAlgorithmBrowserWindow() {
    const double t = MP_UI_GetTimeStamp();
    m_pAlgorithmBrowser = new HDRAlgorithmBrowser(this);
    m_pAlgorithmBrowser->setObjectName(QStringLiteral("HDRalgorithmbrowser"));
    logStep(t, " ms - createAlgorithmBrowserWindow");
}

void HDRMainWindow::createSequencePlayerWindow() {
    const double t = MP_UI_GetTimeStamp();
    m_pSequencePlayer = new CSequencePlayer(this);
    m_pSequencePlayer->setObjectName(QStringLiteral("sequence_player_window"));
    if (sequencePlayerAct) sequencePlayerAct->setEnabled(true);
    logStep(t, " ms - createSequencePlayerWindow");
}

void HDRMainWindow::createCompareDock() {
    const double t = MP_UI_GetTimeStamp();
    // A local of the concrete type is kept because the connect below needs CCompareDockWidget's
    // own signal.
    auto* dock = new CCompareDockWidget(this);
    dock->setObjectName(QStringLiteral("compare_window"));
    // Hidden before SigClosed is connected, so this first hide cannot reach OnCompareWindowClosed.
    dock->hide();
    connect(dock, &CCompareDockWidget::SigClosed, this, &HDRMainWindow::OnCompareWindowClosed);
    m_pCompareDock = dock;
    if (compareWindowAct) compareWindowAct->setEnabled(true);
    logStep(t, " ms - createCompareDock");
}

namespace kfmain {

void CancelViewersForNewProject(HDRMainWindow* w) {
    // A browser that exists but is not on screen is left alone; only a visible one is cancelled.
    if (!w || !w->m_pAlgorithmBrowser || !w->m_pAlgorithmBrowser->isVisible()) return;
    static_cast<HDRAlgorithmBrowser*>(w->m_pAlgorithmBrowser)->Cancel();
}

// Each viewer is tested on its own, so one that was never created does not keep the others from
// being reset.
void ResetViewersForNewProject(HDRMainWindow* w) {
    if (!w) return;
    if (w->m_pPanoramaView) static_cast<HDRPanoramaView*>(w->m_pPanoramaView)->resetClicked();
    if (w->m_pCompareDock) compareDock(w)->Reset();
    if (w->m_pSequencePlayer) static_cast<CSequencePlayer*>(w->m_pSequencePlayer)->Reset();
}

// False also stands for a missing window or dock, so a caller cannot tell that case from a refresh
// that returned false.
bool RefreshCompareDock(HDRMainWindow* w) { return w && w->m_pCompareDock && compareDock(w)->Refresh(); }

// Fills the browser's slots from 0 upwards, sets count and names, then runs it as a dialog and
// reads m_iResult once RunDialog returns. A missing window or browser gives -1 without any dialog.
int RunVariantsBrowser(HDRMainWindow* w, const std::vector<kfpresets::SBrowserImage>& images,
                       const QStringList& names) {
    auto* browser = w ? static_cast<HDRAlgorithmBrowser*>(w->m_pAlgorithmBrowser) : nullptr;
    if (!browser) return -1;
    // Images beyond kMaxVariants are dropped from the end, while the names list is passed on
    // uncut. An empty list gives a count of 0 and the dialog still runs.
    const int n = std::min(int(images.size()), HDRAlgorithmBrowser::kMaxVariants);
    for (int i = 0; i < n; ++i) browser->SetVariantImage(images[size_t(i)].rgb, i, images[size_t(i)].width,
                                                         images[size_t(i)].height);
    browser->m_iVariantCount = n;
    browser->m_VariantNames = names;
    GUI::Dialogs().RunDialog(*browser);
    return browser->m_iResult;
}

// Same course as RunVariantsBrowser, but the pixels come from containers owned by the tiles and a
// tile may be empty.
int RunVariantTiles(HDRMainWindow* w, const std::vector<kfpp::SVariantTile>& tiles, const QStringList& names) {
    auto* browser = w ? static_cast<HDRAlgorithmBrowser*>(w->m_pAlgorithmBrowser) : nullptr;
    if (!browser) return -1;
    const int n = std::min(int(tiles.size()), HDRAlgorithmBrowser::kMaxVariants);
    // An empty tile is skipped without closing the gap, so the slot index keeps matching the tile
    // and its name: with three tiles and the middle one empty, slots 0 and 2 are set and the count
    // is still 3.
    for (int i = 0; i < n; ++i)
        if (!tiles[size_t(i)].pixels.empty())
            browser->SetVariantImage(tiles[size_t(i)].pixels.data(), i, tiles[size_t(i)].width,
                                     tiles[size_t(i)].height);
    browser->m_iVariantCount = n;
    browser->m_VariantNames = names;
    GUI::Dialogs().RunDialog(*browser);
    return browser->m_iResult;
}

// Does nothing until createCompareDock has run.
void ApplyCompareDockDefaultSize(HDRMainWindow* w) {
    if (w && w->m_pCompareDock) compareDock(w)->ApplyDefaultSize(true);
}

void ShowSequencePlayer(HDRMainWindow* w) {
    if (w && w->m_pSequencePlayer) static_cast<CSequencePlayer*>(w->m_pSequencePlayer)->Show();
}

}  // namespace kfmain
