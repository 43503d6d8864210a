// Window state, workflow docks, full screen and the openers of the
// secondary windows.
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QUrl>
#include <cstdio>

#include "app/blocked_close.h"
#include "app/options_window.h"
#include "app/ordered_ini.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "app/progress_window.h"
#include "app/statistic.h"
#include "app/statistic_window.h"
#include "batch/batch_window.h"
#include "core/mp_buffers.h"
#include "dialogs/timeline/timeline_dock.h"
#include "gui/dialog_service.h"
#include "gui/raw/raw_cameras.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_module.h"
#include "gui/window_bases.h"
#include "gui/docks/operator_dock.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/viewer_wiring.h"
#include "postprocessing/postprocessing_dock.h"
#include "model/project.h"
#include "pipeline/presets_link.h"
#include "preview/info_docks.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

// The dock layout's version in window.ini. Layouts of version 0 kept the
// EXIF, histogram and compare docks floating over the menu bar, placed
// before the window showed: such a layout gives way to the default one.
// Layouts of version 1 had the EXIF and histogram docks docked under the
// post-processing dock, which then showed only its magnifier: the rest of
// such a layout is kept, those two float at their default places again.
constexpr int kWindowStateVersion = 2;
constexpr int kDockedSideDocksVersion = 1;

// Where the EXIF and histogram docks float by default: their right edges 40
// pixels inside the window's right side (see placeSideDocks), the EXIF dock
// 120 pixels below the window's top and the histogram 50 pixels below the
// EXIF dock.
constexpr int kSideDockInset = 40;
constexpr int kExifDockTop = 120;
constexpr int kSideDockGap = 50;

void logLineMainwindowState(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void showIf(QWidget* w, bool visible) {
    if (w) w->setVisible(visible);
}

bool shownNow(QWidget* w) { return w && w->isVisible(); }

// Largest size a stored dock size may have; anything beyond is a damaged file.
constexpr int kMaxStoredSize = 32768;

// A stored bool: missing keeps the current value; anything but a bool's
// text is a damaged value, logged and ignored.
bool readBool(const QSettings& ini, const char* key, bool* out) {
    if (!ini.contains(QLatin1String(key))) return false;
    const QVariant v = ini.value(QLatin1String(key));
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) *out = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0")) *out = false;
    else {
        logLineMainwindowState(QStringLiteral("window.ini: bad value of %1 ignored").arg(QLatin1String(key)));
        return false;
    }
    return true;
}

// A stored size pair: both keys needed, each a whole number in range.
bool readSize(const QSettings& ini, const QString& group, QSize* out) {
    const QString w = group + QStringLiteral("/width"), h = group + QStringLiteral("/height");
    if (!ini.contains(w) || !ini.contains(h)) return false;
    bool okW = false, okH = false;
    const int width = ini.value(w).toString().toInt(&okW);
    const int height = ini.value(h).toString().toInt(&okH);
    if (!okW || !okH || width < 0 || height < 0 || width > kMaxStoredSize || height > kMaxStoredSize) {
        logLineMainwindowState(QStringLiteral("window.ini: bad size of %1 ignored").arg(group));
        return false;
    }
    *out = QSize(width, height);
    return true;
}

// The EXIF and histogram docks float, their home area the left one (where a
// double click on a title docks them): hidden while they move, shown later
// as their actions say. The EXIF dock takes its minimum size.
void floatSideDocks(QMainWindow* window, QDockWidget* exif, QDockWidget* histogram) {
    for (QDockWidget* d : {exif, histogram}) {
        if (!d) continue;
        d->hide();
        window->addDockWidget(Qt::LeftDockWidgetArea, d);
        d->setFloating(true);
    }
    if (exif) exif->resize(0, 0);
}

}  // namespace

// ---- default layout and window.ini ----

void HDRMainWindow::restoreDefaultWindowState() {
    countStatistic("m_iWindowsResetted");
    toolBar->setVisible(true);
    addToolBar(Qt::TopToolBarArea, toolBar);
    addToolBar(Qt::TopToolBarArea, toolBarImage);
    for (QDockWidget* d : {static_cast<QDockWidget*>(m_pHDROperatorDock), static_cast<QDockWidget*>(m_pExposureSeriesDock),
                           static_cast<QDockWidget*>(m_pPresetsDockWidget)}) {
        if (!d) continue;
        d->setFloating(false);
        addDockWidget(Qt::LeftDockWidgetArea, d);
    }
    if (m_pPostProcessingDockWidget) {
        m_pPostProcessingDockWidget->setFloating(false);
        addDockWidget(Qt::RightDockWidgetArea, m_pPostProcessingDockWidget);
    }
    // The EXIF and histogram docks float (their home area the left one), so
    // that the post-processing dock keeps the right side's whole height. They
    // take their places beside that dock below, once the window shows.
    floatSideDocks(this, m_pExifDock, m_pHistogramDock);
    m_bSideDocksUnplaced = true;
    if (m_pInfoDockWidget) {
        m_pInfoDockWidget->setFloating(false);
        addDockWidget(Qt::BottomDockWidgetArea, m_pInfoDockWidget);
        m_pInfoDockWidget->hide();
        if (auto* info = qobject_cast<HDRInfoDockWidget*>(m_pInfoDockWidget))
            info->SetFixedDockSize(m_Document.m_pSeries != nullptr);
    }
    showInfoAct->setChecked(false);
    if (m_pInfoDockWidgetStart) {
        m_pInfoDockWidgetStart->setFloating(false);
        addDockWidget(Qt::TopDockWidgetArea, m_pInfoDockWidgetStart);
        m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled());
    }
    if (frameColorAct->isChecked()) frameColorAct->toggle();
    if (m_pImagePreview) m_pImagePreview->AdditionalButton()->setChecked(false);

    const QSize screen = GUI::DefaultScreenSize();
    resize(int(float(screen.width()) * 0.8f), int(float(screen.height()) * 0.8f));
    QRect area(QPoint(0, 0), screen);
    if (QScreen* s = QGuiApplication::primaryScreen(); s && !GUI::DefaultScreenSize().isEmpty() &&
                                                       s->geometry().size() == screen)
        area = s->availableGeometry();
    const QPoint centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    QRect frame = frameGeometry();
    frame.moveCenter(centre);
    move(frame.topLeft());

    placeSideDocks();
    ShowSideDock(m_pExifDock, showExifAct->isChecked());
    ShowSideDock(m_pHistogramDock, showHistogramAct->isChecked());

    const int x = pos().x(), y = pos().y();
    // The compare dock opens docked on the left like the other docks: placed
    // floating before the window first shows, it covered the menu bar.
    if (m_pCompareDock) {
        m_pCompareDock->setFloating(false);
        addDockWidget(Qt::LeftDockWidgetArea, m_pCompareDock);
        m_pCompareDock->setVisible(compareWindowAct->isChecked());
        kfmain::ApplyCompareDockDefaultSize(this);
    }
    if (m_pTimelineDock) {
        m_pTimelineDock->setFloating(false);
        addDockWidget(Qt::BottomDockWidgetArea, m_pTimelineDock);
        m_pTimelineDock->setVisible(timelineWindowAct->isChecked());
        m_pTimelineDock->move(x + 40, y + 120);
        if (Timeline()) Timeline()->AdjustSizeIfFloating(true);
        if (m_pInfoDockWidget) tabifyDockWidget(m_pInfoDockWidget, m_pTimelineDock);
    }
}

void HDRMainWindow::resetWindowState() {
    restoreDefaultWindowState();
    if (m_pWelcomeWindow) m_pWelcomeWindow->resetShowAlways();
}

void HDRMainWindow::placeSideDocks() {
    // Before the window shows, its place on the screen is not known yet.
    if (!m_bSideDocksUnplaced || !isVisible()) return;
    m_bSideDocksUnplaced = false;
    const int x = pos().x(), y = pos().y();
    // The right side they keep their distance from: the window's edge, or,
    // with the post-processing dock docked on the right (shown or not, it is
    // where that dock stands in the working view), that dock's left edge,
    // so that the sharpening controls stay in view beside them.
    int right = x + geometry().width();
    if (m_pPostProcessingDockWidget && !m_pPostProcessingDockWidget->isFloating() &&
        dockWidgetArea(m_pPostProcessingDockWidget) == Qt::RightDockWidgetArea)
        right -= m_pPostProcessingDockWidget->width();
    if (m_pExifDock && m_pExifDock->isFloating())
        m_pExifDock->move(right - m_pExifDock->geometry().width() - kSideDockInset, y + kExifDockTop);
    if (m_pHistogramDock && m_pHistogramDock->isFloating())
        m_pHistogramDock->move(right - m_pHistogramDock->geometry().width() - kSideDockInset,
                               y + kExifDockTop + (m_pExifDock ? m_pExifDock->geometry().height() : 0) + kSideDockGap);
}

void HDRMainWindow::ShowSideDock(QDockWidget* dock, bool visible) {
    if (!dock || (dock != m_pExifDock && dock != m_pHistogramDock)) return;
    bool& waits = dock == m_pExifDock ? m_bExifDockWaits : m_bHistogramDockWaits;
    // A floating dock is a window of its own: shown before the main window
    // (a photo of the command line opens during the start) it would stand
    // alone on the screen.
    waits = visible && dock->isFloating() && !isVisible();
    if (waits) return;
    if (visible) placeSideDocks();
    dock->setVisible(visible);
}

void HDRMainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_bExifDockWaits && !m_bHistogramDockWaits) return;
    // Once the window system has the window: the docks follow it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const bool exif = m_bExifDockWaits, histogram = m_bHistogramDockWaits;
            if (exif) ShowSideDock(m_pExifDock, true);
            if (histogram) ShowSideDock(m_pHistogramDock, true);
        },
        Qt::QueuedConnection);
}

void HDRMainWindow::SaveOrRestoreWindowState(bool save) {
    const QString path = m_strUserFolder + QStringLiteral("window.ini");
    if (save) {
        // Docks that never showed keep their default places too.
        placeSideDocks();
        kfapp::COrderedIniWriter ini;
        ini.set(QStringLiteral("window/geometry"), saveGeometry());
        ini.set(QStringLiteral("window/state"), saveState(kWindowStateVersion));
        if (m_pPresetsDockWidget) {
            ini.set(QStringLiteral("presetsdock/width"), m_pPresetsDockWidget->geometry().width());
            ini.set(QStringLiteral("presetsdock/height"), m_pPresetsDockWidget->geometry().height());
        }
        ini.set(QStringLiteral("infoact/checked"), showInfoAct->isChecked());
        if (m_pInfoDockWidget) {
            ini.set(QStringLiteral("infodock/width"), m_pInfoDockWidget->geometry().width());
            ini.set(QStringLiteral("infodock/height"), m_pInfoDockWidget->geometry().height());
        }
        ini.set(QStringLiteral("exifact/checked"), showExifAct->isChecked());
        ini.set(QStringLiteral("histogramact/checked"), showHistogramAct->isChecked());
        ini.set(QStringLiteral("framecoloract/checked"), frameColorAct->isChecked());
        if (m_pImagePreview)
            ini.set(QStringLiteral("imagepreview/additional/checked"), m_pImagePreview->AdditionalButton()->isChecked());
        ini.set(QStringLiteral("comparewindowact/checked"), compareWindowAct->isChecked());
        ini.set(QStringLiteral("timelinewindowact/checked"), timelineWindowAct->isChecked());
        if (!ini.write(path)) logLineMainwindowState(QStringLiteral("window.ini: could not be written"));
        return;
    }

    // Without a remembered geometry the window opens maximised (the default
    // size stays its normal size).
    const auto openMaximised = [this] { setWindowState(windowState() | Qt::WindowMaximized); };
    // A link to nothing counts: its reader names it in the log.
    if (!kf::platform::pathExists(path)) {
        openMaximised();
        return;
    }
    const kf::platform::CUserSettingsFile file(path);
    const QSettings& ini = file.settings();
    if (!ini.contains(QStringLiteral("window/geometry"))) {
        openMaximised();
    } else if (!restoreGeometry(ini.value(QStringLiteral("window/geometry")).toByteArray())) {
        logLineMainwindowState(QStringLiteral("window.ini: bad window geometry ignored"));
        openMaximised();
    }
    if (ini.contains(QStringLiteral("window/state"))) {
        const QByteArray state = ini.value(QStringLiteral("window/state")).toByteArray();
        if (restoreState(state, kWindowStateVersion)) {
            // The docks stand where they stood, floating ones included.
            m_bSideDocksUnplaced = false;
        } else if (restoreState(state, kDockedSideDocksVersion)) {
            floatSideDocks(this, m_pExifDock, m_pHistogramDock);
            m_bSideDocksUnplaced = true;
            logLineMainwindowState(QStringLiteral("window.ini: older window state, the EXIF and histogram docks float at their default places"));
        } else {
            logLineMainwindowState(QStringLiteral("window.ini: bad or older window state ignored, the docks take their default places"));
        }
    }
    QSize size;
    if (m_pPresetsDockWidget && readSize(ini, QStringLiteral("presetsdock"), &size)) m_pPresetsDockWidget->resize(size);
    if (m_pInfoDockWidget && readSize(ini, QStringLiteral("infodock"), &size)) m_pInfoDockWidget->resize(size);
    bool b = false;
    if (readBool(ini, "infoact/checked", &b)) showInfoAct->setChecked(b);
    if (readBool(ini, "exifact/checked", &b)) showExifAct->setChecked(b);
    if (readBool(ini, "histogramact/checked", &b)) {
        showHistogramAct->setChecked(b);
        showHistogramMenuAct->setChecked(b);
    }
    if (readBool(ini, "framecoloract/checked", &b) && frameColorAct->isChecked() != b) frameColorAct->toggle();
    if (m_pImagePreview && readBool(ini, "imagepreview/additional/checked", &b))
        m_pImagePreview->AdditionalButton()->setChecked(b);
    showIf(m_pInfoDockWidget, showInfoAct->isEnabled() && showInfoAct->isChecked());
    showIf(m_pInfoDockWidgetStart, !showInfoAct->isEnabled());
    if (readBool(ini, "comparewindowact/checked", &b)) compareWindowAct->setChecked(b);
    if (readBool(ini, "timelinewindowact/checked", &b)) timelineWindowAct->setChecked(b);
    SyncTimelineWindow();
}

void HDRMainWindow::ShowStartScreen() {
    if (m_pExposureSeriesDock) {
        m_pExposureSeriesDock->raise();
        m_pExposureSeriesDock->hide();
    }
    showIf(m_pHDROperatorDock, false);
    if (HDROperatorDockWidget* dock = OperatorDock()) {
        const QSignalBlocker quiet(dock);
        dock->ResetOperators();
    }
    if (m_pPresetsDockWidget) {
        m_pPresetsDockWidget->raise();
        m_pPresetsDockWidget->hide();
    }
    showIf(m_pPostProcessingDockWidget, false);
    m_Document.m_pStack = nullptr;
    ShowSideDock(m_pExifDock, false);
    ShowSideDock(m_pHistogramDock, false);
    showIf(m_pImagePreview, false);
    showIf(toolBarImage, false);
    showIf(m_pCompareDock, false);
    showIf(m_pTimelineDock, false);
}

// ---- workflow stages ----

void HDRMainWindow::ShowWorkflowDocks(int stage) {
    HDRDockWidget* docks[] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                              m_pPostProcessingDockWidget};
    // A dock whose feature does not exist yet counts as absent; the others
    // and the stage's action still follow the stage.
    for (HDRDockWidget* d : docks)
        if (d) d->blockSignals(true);
    const bool known = stage >= 1 && stage <= 4;
    showIf(m_pExposureSeriesDock, known && stage <= 2);
    showIf(m_pHDROperatorDock, known && stage <= 2);
    showIf(m_pPresetsDockWidget, false);
    showIf(m_pPostProcessingDockWidget, known && stage >= 3);
    if (known) {
        if (stage == 2 && m_pHDROperatorDock) m_pHDROperatorDock->raise();
        if (m_pPresetsDockWidget) m_pPresetsDockWidget->showInfo(stage == 3);
        if (m_pPostProcessingDockWidget) {
            m_pPostProcessingDockWidget->showInfo(stage == 4);
            if (stage == 4) m_pPostProcessingDockWidget->raise();
        }
    }
    postProcessingAct->setChecked(known && stage >= 3);
    for (HDRDockWidget* d : docks)
        if (d) d->blockSignals(false);
    if (HDROperatorDockWidget* dock = OperatorDock()) dock->UpdateDynamicRangeLabel();
    updateOutdatedNote();
}

void HDRMainWindow::dockVisibilityChanged(bool visible) {
    if (!visible) return;
    QObject* from = sender();
    if (!from) return;
    if (from == m_pExposureSeriesDock) ShowWorkflowDocks(1);
    else if (from == m_pHDROperatorDock) ShowWorkflowDocks(2);
    else if (from == m_pPresetsDockWidget) ShowWorkflowDocks(3);
    else if (from == m_pPostProcessingDockWidget) ShowWorkflowDocks(4);
}

void HDRMainWindow::highlightPresetsDockWidget() {
    if (IProject::IsLoading()) return;
    if (postProcessingAct->isChecked()) ShowWorkflowDocks(3);
}

void HDRMainWindow::highlightPostProcessingDockWidget() {
    if (IProject::IsLoading()) return;
    if (shownNow(m_pPostProcessingDockWidget)) ShowWorkflowDocks(4);
}

// showHistogram and updateHistogram: mainwindow_image.cpp.

// ---- dock toggles ----

void HDRMainWindow::showInfoClicked() {
    showIf(m_pInfoDockWidget, showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showInfoClickedExternal(bool on) { showInfoAct->setChecked(on); }

void HDRMainWindow::infoDockClosed() { showInfoAct->setChecked(false); }

void HDRMainWindow::SetShowInfo(bool show) {
    const bool blocked = showInfoAct->blockSignals(true);
    showInfoAct->setChecked(show);
    showInfoAct->blockSignals(blocked);
    showIf(m_pInfoDockWidget, showInfoAct->isEnabled() && showInfoAct->isChecked());
}

void HDRMainWindow::showExifClicked() {
    if (showExifAct->isChecked()) countStatistic("m_iExifViewed");
    ShowSideDock(m_pExifDock, showExifAct->isChecked());
}

void HDRMainWindow::exifDockClosed() { showExifAct->setChecked(false); }

void HDRMainWindow::showHistogramClicked() {
    QObject* from = sender();
    QAction* other = nullptr;
    QAction* source = nullptr;
    if (from == showHistogramAct) source = showHistogramAct, other = showHistogramMenuAct;
    else if (from == showHistogramMenuAct) source = showHistogramMenuAct, other = showHistogramAct;
    else return;
    other->setChecked(source->isChecked());
    ShowSideDock(m_pHistogramDock, source->isChecked());
}

void HDRMainWindow::histogramDockClosed() {
    showHistogramAct->setChecked(false);
    showHistogramMenuAct->setChecked(false);
}

void HDRMainWindow::OnCompareWindowAct() { showIf(m_pCompareDock, compareWindowAct->isChecked()); }
void HDRMainWindow::OnCompareWindowClosed() { compareWindowAct->setChecked(false); }
void HDRMainWindow::OnTimelineWindowAct() { showIf(m_pTimelineDock, timelineWindowAct->isChecked()); }
void HDRMainWindow::OnTimelineWindowClosed() { timelineWindowAct->setChecked(false); }


void HDRMainWindow::HoverPreviewSizeForWidth(int screenWidth, int& width, int& height) {
    width = screenWidth / 3;
    height = width * 3 / 4;
}

void HDRMainWindow::GetHoverPreviewSize(int& width, int& height) const {
    HoverPreviewSizeForWidth(GUI::DefaultScreenSize().width(), width, height);
}

void HDRMainWindow::frameColorClicked(bool ambient) {
    frameColorAct->setText(ambient ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}

// ---- full screen ----

void HDRMainWindow::showFullscreenClicked() {
    QWidget* items[eFsCount] = {m_pExposureSeriesDock, m_pHDROperatorDock, m_pPresetsDockWidget,
                                m_pPostProcessingDockWidget, m_pHistogramDock, m_pExifDock, m_pInfoDockWidget,
                                toolBar, m_pCompareDock, m_pTimelineDock};
    QAction* guarded[] = {postProcessingAct, showInfoAct, showExifAct, showHistogramAct, showHistogramMenuAct,
                          restoreDefaultWindowStateAct};
    if (showFullscreenAct->isChecked()) {
        m_rectNormalGeometry = geometry();
        m_bWasMaximized = isMaximized();
        showFullScreen();
        if (m_pImagePreview && !m_pImagePreview->FitButton()->isChecked()) m_pImagePreview->FitButton()->click();
        for (int i = 0; i < eFsCount; ++i) {
            m_bFullscreenVisible[i] = shownNow(items[i]);
            showIf(items[i], false);
        }
        for (QAction* a : guarded)
            if (a) a->setEnabled(false);
    } else {
        setGeometry(m_rectNormalGeometry);
        if (m_bWasMaximized) showMaximized();
        else showNormal();
        if (m_pImagePreview) m_pImagePreview->ActualSizeButton()->click();
        for (int i = 0; i < eFsCount; ++i) showIf(items[i], m_bFullscreenVisible[i]);
        for (QAction* a : guarded)
            if (a) a->setEnabled(true);
    }
}

// ---- window openers ----

void HDRMainWindow::pausePresets() {
    if (postProcessingAct->isChecked() && m_pPresetsDockWidget)
        if (kfpipeline::IPresetsDock* dock = kfpipeline::PresetsDock()) dock->StopPreviewTimer();
}

void HDRMainWindow::resumePresets() {
    if (postProcessingAct->isChecked() && m_pPresetsDockWidget)
        if (kfpipeline::IPresetsDock* dock = kfpipeline::PresetsDock()) dock->RecalculatePresets(1);
}

void HDRMainWindow::statistic() {
    if (m_pStatisticWindow) GUI::Dialogs().RunDialog(*m_pStatisticWindow);
}

void HDRMainWindow::about() {
    countStatistic("m_iAboutOpened");
    if (m_pAboutWindow) GUI::Dialogs().RunDialog(*m_pAboutWindow);
}

void HDRMainWindow::shortcut() {
    if (m_pShortcutWindow) GUI::Dialogs().RunDialog(*m_pShortcutWindow);
}

void HDRMainWindow::rawformat() {
    if (m_pRawformatWindow) GUI::Dialogs().RunDialog(*m_pRawformatWindow);
}

void HDRMainWindow::sequencePlayer() {
    if (!m_pSequencePlayer) return;
    countStatistic("m_iSequencePlayerOpened");
    pausePresets();
    kfmain::ShowSequencePlayer(this);
    resumePresets();
}

void HDRMainWindow::panoramaView() {
    if (!m_pPanoramaView) return;
    countStatistic("m_iPanoramaViewerOpened");
    pausePresets();
    GUI::Dialogs().RunDialog(*m_pPanoramaView);
    resumePresets();
}

void HDRMainWindow::benchmark() {
    if (!m_pBenchmarkWindow) return;
    countStatistic("m_iBenchmarkOpened");
    logLineMainwindowState(QStringLiteral("IsPostProcessingModeActive(): %1").arg(postProcessingAct->isChecked() ? 1 : 0));
    pausePresets();
    GUI::Dialogs().RunDialog(*m_pBenchmarkWindow);
    resumePresets();
}

void HDRMainWindow::rawModule() {
    if (!m_pRawModule) return;
    // The development writes the loaded pictures in place: an undo point
    // first, when the options ask for one.
    if (m_pOptionsWindow && m_pOptionsWindow->m_pAutoUndoRAWCheckBox &&
        m_pOptionsWindow->m_pAutoUndoRAWCheckBox->isChecked())
        setUndo();
    countStatistic("m_iRawWindowOpened");
    MP_UI_FreeBuffer();
    pausePresets();
    static_cast<CRawModule*>(m_pRawModule)->Show();
    resumePresets();
}

void HDRMainWindow::presetCombineClicked() {
    if (!m_pPresetCombineWindow) return;
    // The tile previews pause while the window is open, on every way out.
    struct SPause {
        SPause() { kfpipeline::PauseTileRefresh(); }
        ~SPause() { kfpipeline::ResumeTileRefresh(); }
    } pause;
    GUI::Dialogs().RunDialog(*m_pPresetCombineWindow);
}

void HDRMainWindow::showWelcomeWindow() {
    if (m_bWelcomeShown || !m_pWelcomeWindow) return;
    m_bWelcomeShown = true;
    m_pWelcomeWindow->setModal(false);
    m_pWelcomeWindow->show();
}

void HDRMainWindow::help() {
    countStatistic("m_iHelpOpened");
    QString path = QDir::currentPath() + QStringLiteral("/help/") + QStringLiteral("keenframe") +
                   QStringLiteral("help%1_") + CProgramSettings::Instance()->m_sLocale + QStringLiteral(".pdf");
    path.replace(QStringLiteral("%1"), QStringLiteral("2"));
    logLineMainwindowState(QStringLiteral("Öffne: ") + path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void HDRMainWindow::openBatchWindow(int refusal, const char* counter, int browserMode, int hdr32Mode) {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(refusal);
        return;
    }
    if (!m_pBatchWindow) return;
    if (m_Document.m_pSeries && !newProject()) return;
    countStatistic(counter);
    auto* window = qobject_cast<HDRBatchWindow*>(m_pBatchWindow);
    if (!window) return;
    window->SetBrowserMode(browserMode);
    window->SetHDR32Mode(hdr32Mode);
    m_bCloseAfterBatchWindow = false;
    GUI::Dialogs().RunDialog(*window);
    MP_UI_FreeBuffer();
    if (m_bCloseAfterBatchWindow) {
        // The program ends: nothing is opened; the close runs from the event
        // loop, as the close box's own would.
        m_bCloseAfterBatchWindow = false;
        logLineMainwindowState(QStringLiteral("The batch window has closed: the main window closes"));
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    if (!window->m_SelectedSeries.empty()) {
        VecSExp series = window->m_SelectedSeries;
        loadExposureLatitudeVecSExp(series, true);
    } else if (!window->m_SelectedFiles.isEmpty()) {
        VecSExp files;
        for (const QString& path : window->m_SelectedFiles) {
            SExp one;
            one.path = path;
            files.push_back(one);
        }
        loadExposureLatitudeVecSExp(files, true);
    } else {
        newProject();
    }
}

bool HDRMainWindow::event(QEvent* event) {
    if (event->type() != CBlockedCloseEvent::eventType()) return QMainWindow::event(event);
    // Only the batch window (and its run's progress window) and a job's
    // window that holds a refusal are answered so: behind any other modal
    // window the close box does nothing, as before.
    auto* batch = qobject_cast<HDRBatchWindow*>(m_pBatchWindow);
    const QWidget* modal = QApplication::activeModalWidget();
    if (batch && batch->isVisible() && (modal == batch || batch->IsRunning())) {
        m_bCloseAfterBatchWindow = true;
        batch->StopAndClose("close box of the main window");
        return true;
    }
    // The refusal is answered as its continue button would, and the window
    // closes once the job has ended.
    HDRProgressThread* active = HDRProgressThread::Active();
    HDRProgressWindow* progress = active ? active->window() : nullptr;
    if (progress && modal == progress && progress->continueButton() && progress->continueButton()->isVisible())
        close();
    return true;
}

void HDRMainWindow::batchProcessing() { openBatchWindow(2, "m_iBatchProcessingOpened", 0, 0); }
void HDRMainWindow::batchProcessingHDR32() { openBatchWindow(2, "m_iBatchProcessingOpened", 0, 1); }
void HDRMainWindow::exposureSeriesBrowse() { openBatchWindow(3, "m_iImageBrowserOpened", 1, 0); }
