// The keyboard shortcuts: read once at start from "settings/shortcuts.ini"
// under the current folder (the program folder). Nothing is built in: a
// command without an entry there has no key.
#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QShortcut>

#include "dialogs/historyview/history_view.h"
#include "gui/info_windows.h"
#include "dialogs/crop/crop_window.h"
#include "gui/raw/raw_module.h"
#include "dialogs/stencil/stencil_painter.h"
#include "gui/shortcut_manager.h"
#include "mainwindow/mainwindow.h"
#include "postprocessing/postprocessing_dock.h"
#include "preview/algorithm_browser.h"

namespace {

// A view shortcut of the main window for a slot of another window: looked up
// (so the shortcut page lists its key) and created only when the window
// exists and has the slot; null otherwise.
QShortcut* viewShortcut(CShortcutManager& manager, QWidget* window, const QString& name, QObject* target,
                        const char* slot) {
    if (!target || target->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot + 1)) < 0) {
        manager.GetKeySequence(name);
        return nullptr;
    }
    QShortcut* shortcut = manager.CreateShortcut(window, name);
    if (shortcut) QObject::connect(shortcut, SIGNAL(activated()), target, slot);
    return shortcut;
}

}  // namespace

void HDRMainWindow::createShortCuts() {
    CShortcutManager manager(QDir::currentPath() + QStringLiteral("/settings/shortcuts.ini"));
    manager.SetCategory(QStringLiteral("Menu"));
    QAction* const menu[] = {newProjectAct, openProjectAct, saveProjectAct, saveProjectAsAct, loadImageAct,
                             saveResultImageAct, sendResultImageToAct, setUndoAct, timelineWindowAct, exitAct,
                             postProcessingAct, rawDevelopmentAct, restoreDefaultWindowStateAct, propertiesAct,
                             homepageAct, aboutAct, showExifAct, showHistogramMenuAct, showFullscreenAct,
                             frameColorAct, createExposureSeriesAct, exportExposureSeriesAct};
    for (QAction* a : menu) {
        const QKeySequence keys = manager.GetKeySequence(a->objectName());
        if (!keys.isEmpty()) a->setShortcut(keys);
    }

    manager.SetCategory(QStringLiteral("Other"));
    // The central preview's zoom slots.
    zoomIn = viewShortcut(manager, this, QStringLiteral("zoomIn"), m_pImagePreview, SLOT(zoomInClicked()));
    zoomOut = viewShortcut(manager, this, QStringLiteral("zoomOut"), m_pImagePreview, SLOT(zoomOutClicked()));
    zoomActualSize =
        viewShortcut(manager, this, QStringLiteral("zoomActualSize"), m_pImagePreview, SLOT(actualSizeClicked()));
    magnifierLock = viewShortcut(manager, this, QStringLiteral("magnifierLock"), m_pPostProcessingDockWidget,
                                 SLOT(OnRadarLock()));

    // The other windows select their own categories.
    if (auto* stencil = qobject_cast<CStencilPainter*>(m_pStencilPainter)) stencil->InitShortcuts(&manager);
    if (m_pHistoryView) m_pHistoryView->CreateShortcuts(&manager);
    if (m_pRawModule) static_cast<CRawModule*>(m_pRawModule)->SetShortcuts(&manager);
    if (m_pAlgorithmBrowser) static_cast<HDRAlgorithmBrowser*>(m_pAlgorithmBrowser)->CreateShortcuts(&manager);
    for (QDialog* crop : {m_pCropWindow, m_pCropWindowSeries})
        if (auto* window = qobject_cast<CCropWindow*>(crop)) window->InitShortcuts(&manager);

    // Last: the page shows the keys recorded for every window above.
    if (m_pShortcutWindow) m_pShortcutWindow->buildHtml(&manager);
}
