// Construction and lifetime of the main window, its event filter, window
// title, undo indicator and the refusals of the filter plug-in mode.
#include <QShortcut>

#include "mainwindow/mainwindow.h"
#include "gui/docks/operator_dock.h"
#include "postprocessing/postprocessing_dock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <cstdio>

#include "app/image_file_types.h"
#include "app/options_window.h"
#include "app/statistic.h"
#include "app/statistic_window.h"
#include "app/version.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/controls.h"
#include "gui/cursors.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "gui/info_windows.h"
#include "gui/style_select_window.h"
#include "gui/window_bases.h"
#include "mainwindow/imagefiles.h"
#include "mainwindow/pixmap_bridge.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "platform/user_paths.h"
#include "preview/info_docks.h"
#include "preview/preview_host.h"
#include "runtime/opencl_manager.h"

// Set early in the constructor and cleared in the destructor, so it can point to a window that is
// still being built.
HDRMainWindow* g_pMainWindow = nullptr;

namespace {

// Atomic, so that other threads can read the switch without a lock while it is being changed.
std::atomic<bool> g_rotateByExif{false};

// Joined with the two endings below and the user folder, this names the recovery pair: the file
// Recover.keenframeProject and the folder Recover.keenframedata.
const char* const kRecoveryName = "Recover";
const char* const kProjectEnding = ".keenframeProject";
const char* const kDataEnding = ".keenframedata";

// What the widgets and dialogs ask of the program frame, answered by the
// main window.
class CMainWindowFrameHost : public GUI::IFrameHost {
public:
    // Keeps a bare pointer and owns nothing; the window's destructor unregisters and deletes the
    // host before the window is gone.
    explicit CMainWindowFrameHost(HDRMainWindow* window) : m_pWindow(window) {}
    void SetShowInfo(bool on) override { m_pWindow->SetShowInfo(on); }
    void showInfoClickedExternal(bool on) override { m_pWindow->showInfoClickedExternal(on); }
    // A missing action counts as unchecked: the host is installed before createActions runs.
    bool IsShowInfoChecked() const override {
        return m_pWindow->showInfoAct && m_pWindow->showInfoAct->isChecked();
    }
    QRect MainWindowGeometry() const override { return m_pWindow->geometry(); }
    QWidget* MainWindow() const override { return m_pWindow; }
    QString getUserFolder() const override { return m_pWindow->getUserFolder(); }
    int GetProgressDelay() const override { return m_pWindow->GetProgressDelay(); }
    // The crash handler's recovery save.
    bool saveProjectToPath(const QString& path) override { return m_pWindow->SaveRecoveryProject(path); }

    // -- information dock (the program-wide one, not the start screen's) --
    bool HasInfoDock() const override { return g_pInfoDock != nullptr; }
    // Without a dock the text is dropped, not kept for later. The dock is created late in the
    // window's constructor, so each of these calls tests the pointer anew.
    void SetInfoText(const QString& html) override {
        if (g_pInfoDock) g_pInfoDock->SetInfoText(html);
    }
    QString InfoText() const override { return g_pInfoDock ? g_pInfoDock->InfoText() : QString(); }
    QString getInfoHtml() const override { return g_pInfoDock ? g_pInfoDock->getInfoHtml() : QString(); }
    void SetInfoDockVisible(bool visible) override {
        if (g_pInfoDock) g_pInfoDock->setVisible(visible);
    }
    QString ReplaceStyleTags(const QString& text, int groups) const override {
        return m_pWindow->ReplaceStyleTags(text, groups);
    }

private:
    HDRMainWindow* m_pWindow;
};

// Created by the window's constructor and deleted by its destructor; GUI::SetFrameHost is given
// the same pointer.
CMainWindowFrameHost* g_frameHost = nullptr;

// A folder that does not exist counts as removed.
bool removeTree(const QString& path) {
    QDir dir(path);
    return !dir.exists() || dir.removeRecursively();
}

}  // namespace

HDRMainWindow* HDRMainWindow::Instance() { return g_pMainWindow; }

// This setter and the getter below are static and touch only the atomic flag, so they work without
// a window.
void HDRMainWindow::SetRotateByExifOrientation(bool on) { g_rotateByExif.store(on); }
bool HDRMainWindow::RotateByExifOrientationEnabled() { return g_rotateByExif.load(); }

// The number is printed directly in front of text, which is why the callers' texts begin with " ms
// - ". The flush gets the line out even if the next start-up step crashes.
void HDRMainWindow::logStep(double start, const char* text) {
    std::printf("%d%s\n", int(MP_UI_GetElapsedMs(start)), text);
    std::fflush(stdout);
}

// Does nothing while there is no statistic object, so it may be called before that object is
// created and after it is deleted.
void HDRMainWindow::countStatistic(const char* name) {
    if (m_pHDRStatistic) m_pHDRStatistic->count(QLatin1String(name), 1);
}

// The result ends in a slash, so a file name can be appended directly.
QString HDRMainWindow::getHomeFolder() const { return QDir::homePath() + QLatin1Char('/'); }

// The order of the steps matters: the user folder comes before what is read from it, the statistic
// object before its window, the docks and windows before the layout is restored, and the recovery
// question last, when a project can be shown.
HDRMainWindow::HDRMainWindow(const QString& commandLine, const QString& osText) : QMainWindow(nullptr) {
    // 1-3: members, the program-wide pointer, the user folder.
    m_pLumoraComboBox = nullptr;
    // Stays null until the shortcut exists; the tool tip step near the end tests it.
    magnifierLock = nullptr;
    m_strOSVersion = osText;
    // Without OpenCL the version text is left alone.
    if (OpenCLManager* cl = OpenCLManager::getInstance(); cl && cl->hasOpenCL())
        m_strOpenCLVersion = QString::fromStdString(cl->getDeviceVersion());
    m_bFitOnFirstResult = true;
    Document().m_bExampleProject = false;
    const double construction = MP_UI_GetTimeStamp();
    m_bTexturesLoaded = false;
    // From here on Instance() returns this window, also to code called by the remaining
    // construction steps.
    g_pMainWindow = this;
    g_frameHost = new CMainWindowFrameHost(this);
    GUI::SetFrameHost(g_frameHost);
    // Must be known before the statistic object, the start screen and the recovery check, which
    // all build on it. mkpath also creates missing parent folders and accepts an existing one.
    m_strUserFolder = kf::platform::userSettingsFolder();
    QDir().mkpath(m_strUserFolder);
    m_strSourcePath.clear();
    m_strPluginType.clear();
    m_strExportImage.clear();

    // One variable serves all the step timings, so it has to be set anew before each measured
    // step; construction keeps the overall start.
    double t = MP_UI_GetTimeStamp();
    LoadAllLumoraSeriesIniInformation();
    logStep(t, " ms - LoadAllLumoraSeriesIniInformation");

    t = MP_UI_GetTimeStamp();
    LoadAllLinkIniInformation();
    logStep(t, " ms - LoadAllLinkIniInformation");

    t = MP_UI_GetTimeStamp();
    m_lstAddonsActivated.clear();
    m_lstAddonsDeactivated.clear();
    RemoveUnusedAddonFiles();
    LoadAddons();
    // The run's texture slots follow the add-ons of this start.
    kfmain::InstallTextureSlots(this);
    logStep(t, " ms - AddonLoadAllInformation");

    InitGlobalCursors();
    // The default connection type queues the call when the signal is emitted from another thread,
    // so the slot runs in the window's own thread.
    connect(this, &HDRMainWindow::CreatePixmapThreadSafeSignal, this, &HDRMainWindow::CreatePixmapThreadSafeSlot);
    // Image access and processing: the pixmap bridge serves the model's
    // pixmaps, the post-processing run reports to this window.
    kfmain::AttachPixmapBridge(this);
    kfmain::InstallPostProcessingHost(this);
    connectDocument();

    t = MP_UI_GetTimeStamp();
    // The object is registered before the first count, and the pointer is handed on to the
    // statistic window further down.
    m_pHDRStatistic = new HDRStatistic(m_strUserFolder);
    HDRStatistic::SetProgram(m_pHDRStatistic);
    countStatistic("m_iProgramStarted");
    logStep(t, " ms - Create m_pHDRStatistic");

    t = MP_UI_GetTimeStamp();
    // The user's theme, the main sheet and then the icon theme.
    ReadThemeFromFolderSettings();
    setStyleSheetFromCSS();
    GUI::InitIconTheme();
    logStep(t, " ms - setStyleSheetFromCSS");

    t = MP_UI_GetTimeStamp();
    m_pOptionsWindow = new HDROptionsWindow(this);
    m_pOptionsWindow->setObjectName(QStringLiteral("options_window"));
    logStep(t, " ms - createOptionsWindow");

    t = MP_UI_GetTimeStamp();
    createActions();
    connectImageSlots();
    connectFileSlots();
    createMenus();
    createToolBars();
    logStep(t, " ms - createToolBars");

    // Keeps QMainWindow's built-in popup, which lists docks and tool bars, from appearing on a
    // right click.
    setContextMenuPolicy(Qt::NoContextMenu);

    // 14-15: the work docks.
    createExposureDock();
    createHDROperatorDock();
    createExifDock();
    createHistogramDock();
    createPostProcessingDock();
    createPresetDock();

    // 16: the start screen.
    t = MP_UI_GetTimeStamp();
    // The page is the translation of this key. The replacements work on the translated text, so a
    // translation without the placeholders simply stays as it is.
    QString start = tr("Keenframe Start");
    start.replace(QStringLiteral("startup.png"), QStringLiteral("keenframestartup.png"), Qt::CaseInsensitive);
    start.replace(QStringLiteral("CODE_HOMEPAGEURL"), m_strHomepageUrl, Qt::CaseInsensitive);
    startWelcomeDownload();
    m_pWelcomeWindow = new HDRWelcomeWindow(start, m_strUserFolder, this);
    m_pWelcomeWindow->setObjectName(QStringLiteral("m_pWelcomeWindow"));
    UpdateStartPage();
    logStep(t, " ms - createStartScreen");

    // 17-18: the information docks.
    createInfoDock();
    createInfoDockStart();

    // 19: secondary windows.
    createRAWDevelopmentWindow();
    t = MP_UI_GetTimeStamp();
    m_pAboutWindow = new HDRAboutWindow(m_strHomepageUrl, this);
    m_pAboutWindow->setObjectName(QStringLiteral("about_window"));
    logStep(t, " ms - createAboutWindow");
    t = MP_UI_GetTimeStamp();
    m_pShortcutWindow = new HDRShortcutWindow(this);
    m_pShortcutWindow->setObjectName(QStringLiteral("shortcut_window"));
    logStep(t, " ms - createShortcutWindow");
    createRawformatWindow();
    createGradientWindow();
    t = MP_UI_GetTimeStamp();
    m_pStyleSelectWindow = new HDRStyleSelectWindow(this);
    m_pStyleSelectWindow->setObjectName(QStringLiteral("styleseelect_window"));
    logStep(t, " ms - createStyleSelectWindow");
    createPanoramaWindow();
    createHistoryWindow();
    createAlgorithmBrowserWindow();
    createGeometryPainterWindow();
    createStencilPainterWindow();
    createSequencePlayerWindow();

    // 20: compare and timeline docks.
    createCompareDock();
    createTimelineDock();

    // 21: more secondary windows.
    createRAWModule();
    createTextureSelector();
    t = MP_UI_GetTimeStamp();
    // Receives the statistic object itself, so the window has to be deleted before that object.
    m_pStatisticWindow = new HDRStatisticWindow(this, m_pHDRStatistic);
    m_pStatisticWindow->setObjectName(QStringLiteral("statistic_window"));
    logStep(t, " ms - createStatisticWindow");
    createBenchmarkWindow();
    createCropWindows();
    createBatchWindow();
    createPresetCombineWindow();

    // 22: the central area.
    createImagePreview();

    t = MP_UI_GetTimeStamp();
    createShortCuts();
    logStep(t, " ms - createShortCuts");

    // 24: the radar section's tool tip names the magnifier lock's key.
    if (m_pPostProcessingDockWidget && magnifierLock)
        m_pPostProcessingDockWidget->SetRadarToolTip(magnifierLock->key().toString(QKeySequence::PortableText));

    buildFileFilters();

    // 26: title, drops, the window state and the start screen.
    UpdateWindowTitle();
    setAcceptDrops(true);
    restoreDefaultWindowState();
    if (m_pHDRStatistic) m_pHDRStatistic->count(QStringLiteral("m_iWindowsResetted"), -1);
    SaveOrRestoreWindowState(false);
    ShowStartScreen();
    // Both information docks took the start page when they were built.
    logStep(construction, " ms - MainWindow Init");

    m_dDownloadStart = MP_UI_GetTimeStamp();

    // 28-30: the project saved when the program last ended abnormally.
    QString line = commandLine;
    bool asked = false, answeredYes = false;
    // Works on the local copy: after a yes, line holds the recovery project's path and the next
    // call loads it like a path from the command line.
    askForRecoveryProject(line, asked, answeredYes);
    const bool loaded = InterpretReceivedMessage(line, true);
    if (asked) {
        // The recovery files are the only copy of the crashed work: they go
        // once the user declined them or once they were loaded; after a
        // failed load they stay and the question comes again next time.
        if (!answeredYes || loaded) removeRecoveryProject();
        // The project path would still name the recovery file that has just been deleted. Clearing
        // it makes the title fall back to the image's name, and the enabled action lets the user
        // save the work.
        if (answeredYes && loaded) {
            Document().m_strProjectPath.clear();
            UpdateWindowTitle();
            saveProjectAct->setEnabled(true);
        }
    }

    // 31: the version list and the statistics text.
    startVersionDownloads();

    // Installed on the application, the filter sees the events of all widgets and not just this
    // window's. It comes last because eventFilter uses the members built above.
    QCoreApplication::instance()->installEventFilter(this);
}

HDRMainWindow::~HDRMainWindow() {
    // The base classes destroy the docks and other children after this
    // body, hiding them on the way; their signals must no longer reach this
    // window's slots, whose members are gone by then.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // No worker may wait for this window any more, and no run reports to it.
    kfmain::DetachPixmapBridge(this);
    // Null takes this window out of the post-processing and texture layers, whose hosts the
    // constructor had pointed at it.
    kfmain::InstallPostProcessingHost(nullptr);
    kfmain::InstallTextureSlots(nullptr);
    // Events still arrive while the members are being taken down, so the filter has to go first.
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_Document.m_pSeries) {
        delete m_Document.m_pSeries;
        m_Document.m_pSeries = nullptr;
    }
    // Unregistered here and deleted further down, so that no call in between or afterwards reaches
    // a dead object.
    HDRStatistic::SetProgram(nullptr);
    // The layer lets go of the host before it is deleted, and only if the host in place answers
    // for this window.
    if (GUI::FrameHost().MainWindow() == this) GUI::SetFrameHost(nullptr);
    delete g_frameHost;
    g_frameHost = nullptr;
    // The statistic window shows the statistic object: it goes first.
    delete m_pStatisticWindow;
    // Deleting a child by hand takes it off its parent's list, so the base class does not delete
    // it again.
    m_pStatisticWindow = nullptr;
    delete m_pHDRStatistic;
    m_pHDRStatistic = nullptr;
    // The combo box and the editors' menu have no parent until a tool bar
    // takes them.
    if (m_pLumoraComboBox && !m_pLumoraComboBox->parent()) delete m_pLumoraComboBox;
    m_pLumoraComboBox = nullptr;
    // With a parent the menu is deleted by that parent; deleting it here as well would free it
    // twice.
    if (sendResultImageToMenu && !sendResultImageToMenu->parent()) delete sendResultImageToMenu;
    sendResultImageToMenu = nullptr;
    // Leaves the pointer alone if another window has taken it over.
    if (g_pMainWindow == this) g_pMainWindow = nullptr;
}

// ---- start-up pieces filled by later features ----

void HDRMainWindow::buildFileFilters() {
    m_strImageOpenFilter = kfapp::ImageOpenFilter(tr("Alle Dateien"));
    // Two semicolons separate the entries of a Qt file dialog. The ending also carries the depth:
    // tif stands for 8 bits and tiff for 16.
    m_strImageSaveFilter = QStringLiteral(
        "TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png);;PPM 16-Bit (*.ppm)"
        ";;Jpeg 16-Bit (*.jp2)");
    // Built from kProjectEnding, so the dialog and the recovery file use the same ending.
    m_strProjectSaveFilter = tr("Keenframe Projektdatei") + QStringLiteral("(*") + QLatin1String(kProjectEnding) +
                             QLatin1Char(')');
    m_strProjectOpenFilter = m_strProjectSaveFilter + QStringLiteral(";;") + tr("Keenframe Projektdatei") +
                             QStringLiteral("(*UNUSED_STRING)");
}

// ---- recovery project ----

void HDRMainWindow::askForRecoveryProject(QString& commandLine, bool& asked, bool& answeredYes) {
    // Both answers are set before the early return, so a caller that was not asked reads false
    // twice.
    asked = false;
    answeredYes = false;
    const QString project = m_strUserFolder + QLatin1String(kRecoveryName) + QLatin1String(kProjectEnding);
    // A start with a command line skips the question and leaves the recovery files in place, so it
    // comes up at the next plain start.
    if (!commandLine.isEmpty() || !QFile::exists(project)) return;
    HDRMessageBox box(this, QMessageBox::Question, tr("Automatisch gespeichertes Projekt"),
                      tr("Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?"),
                      tr("Ja"), tr("Nein"));
    box.setYesDefault();
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    asked = true;
    answeredYes = GUI::Dialogs().RunMessageBox(box);
    // A no leaves commandLine empty, as the test above let only an empty one through.
    if (answeredYes) commandLine = project;
}

// Called after the user declined the project or after it was loaded, since the files may be the
// only copy of the work. A missing file or folder is no error.
void HDRMainWindow::removeRecoveryProject() {
    const QString base = m_strUserFolder + QLatin1String(kRecoveryName);
    const QString project = base + QLatin1String(kProjectEnding);
    if (QFile::exists(project) && !QFile::remove(project))
        std::printf("HDRMainWindow: could not remove %s\n", QFile::encodeName(project).constData());
    removeTree(base + QLatin1String(kDataEnding));
    std::fflush(stdout);
}

// Goes through close(), so the window's close event is delivered and may still refuse.
void HDRMainWindow::exit() { close(); }

// ---- events ----

bool HDRMainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Returning true swallows the event, so with the option off no widget in the program shows a
    // tool tip.
    case QEvent::ToolTip:
        if (m_pOptionsWindow && m_pOptionsWindow->m_pToolTipsCheckBox &&
            !m_pOptionsWindow->m_pToolTipsCheckBox->isChecked())
            return true;
        break;
    case QEvent::Wheel:
        // Stops a plain combo box from changing its value when the user scrolls across it; a
        // GUI::CComboBox still receives the wheel.
        if (qobject_cast<QComboBox*>(watched) && !qobject_cast<GUI::CComboBox*>(watched)) {
            std::printf("HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught.\n");
            std::fflush(stdout);
            return true;
        }
        break;
    case QEvent::KeyPress:
        // Escape is taken only in full screen; otherwise it goes on, for instance to a dialog that
        // closes on it.
        if (showFullscreenAct && showFullscreenAct->isChecked() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // setChecked emits toggled but not triggered, so the handler is called by hand, after
            // the action shows its new state.
            showFullscreenAct->setChecked(false);
            showFullscreenClicked();
            return true;
        }
        break;
    default:
        break;
    }
    // Calls QObject's version, which returns false and lets the event continue to its target.
    return QObject::eventFilter(watched, event);
}

void HDRMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Without this acceptance Qt would not deliver the drop. Only the presence of URLs is tested
    // here, not the kind of file.
    if (event->mimeData() && event->mimeData()->hasUrls()) event->acceptProposedAction();
    else event->ignore();
}

// ---- window title and undo indicator ----

QString HDRMainWindow::BuildWindowTitle(const QString& captionSuffix, const QString& documentPart) {
    // Depends on its arguments, the translations and the version text alone, not on the document.
    QString title = QCoreApplication::translate("Program", "VERSION_NAME keenframe") + QLatin1Char(' ') +
                    QCoreApplication::translate("Program", "keenframe VERSION_NORMAL") + QLatin1Char(' ') +
                    QLatin1Char('(') + tr("64-Bit") + QLatin1Char(')') + QStringLiteral(" - ") +
                    QLatin1String(kfapp::kVersionText) + captionSuffix + documentPart;
    // An empty translated part leaves neighbouring spaces. Each pass halves a run, rounded up, so
    // 5 spaces become 3, 2 and then 1; five passes reduce up to 32 to one.
    for (int pass = 0; pass < 5; ++pass) title.replace(QStringLiteral("  "), QStringLiteral(" "));
    return title;
}

void HDRMainWindow::UpdateWindowTitle() {
    // In batch mode the title keeps its last text.
    if (MP_UI_GetBatchMode() != 0) return;
    QString document;
    if (!IsFilterPluginMode()) {
        // A project path takes precedence over the loaded series; in filter plug-in mode neither
        // is shown.
        if (!Document().m_strProjectPath.isEmpty()) {
            document = QStringLiteral(" - ");
            // The enabled save action stands for unsaved changes, so code that switches it should
            // call this method again.
            if (saveProjectAct && saveProjectAct->isEnabled()) document += QLatin1Char('*');
            document += Document().m_strProjectPath;
        } else if (CExposureSeries* series = CExposureSeries::GetCurrent()) {
            if (series->m_pMaster) document = QStringLiteral(" - ") + series->m_pMaster->GetFilePath();
            // The master is named already, so only the others are counted: 5 exposures give (+4).
            if (series->GetExposureCount() > 1)
                document += QStringLiteral(" (+%1)").arg(series->GetExposureCount() - 1);
        }
    }
    setWindowTitle(BuildWindowTitle(m_strCaptionSuffix, document));
}

// Negative levels give UndoLaden, 0 gives UndoLaden01, 8 gives UndoLaden09, 9 gives UndoLaden10
// and higher ones UndoLaden10p. The icon number is thus one above the level.
QString HDRMainWindow::UndoIconName(int level) {
    if (level < 0) return QStringLiteral("UndoLaden");
    if (level <= 8) return QStringLiteral("UndoLaden%1").arg(level + 1, 2, 10, QLatin1Char('0'));
    if (level == 9) return QStringLiteral("UndoLaden10");
    return QStringLiteral("UndoLaden10p");
}

// Every negative value is stored as -1, meaning nothing to undo; level 0 already enables the
// action.
void HDRMainWindow::SetUndoLevel(int level) {
    Document().m_iUndoLevel = level < 0 ? -1 : level;
    if (getUndoAct) getUndoAct->setEnabled(Document().m_iUndoLevel >= 0);
    // The maximum only rises here: going from 5 back to 2 leaves it at 5.
    if (Document().m_iUndoLevel > Document().m_iMaxUndoLevel) Document().m_iMaxUndoLevel = Document().m_iUndoLevel;
    if (getUndoAct) {
        const QString name = UndoIconName(Document().m_iUndoLevel);
        getUndoAct->setIcon(QIcon::fromTheme(name, QIcon()));
        // The name stays readable on the action even if the theme lacks the icon and the empty
        // fallback is used.
        getUndoAct->setProperty("kfIconName", name);
    }
}

// CheckUndoSpace is in mainwindow_undo.cpp.

void HDRMainWindow::ShowFilterPluginModeMessage(int index) {
    // The position in the array is the index callers pass, so new texts belong at the end.
    // QT_TR_NOOP only marks a text for the translators; tr translates it when the box is built.
    const char* const texts[] = {
        QT_TR_NOOP("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."),
        QT_TR_NOOP("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."),
        QT_TR_NOOP("Die Stapelverarbeitung kann im Filter-Plugin-Modus nicht gestartet werden."),
        QT_TR_NOOP("Bildbrowser können im Filter-Plugin-Modus nicht verwendet werden."),
        QT_TR_NOOP("Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte "
                   "schließen Sie den Stand-Alone-Modus."),
        QT_TR_NOOP("Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt "
                   "werden."),
    };
    // The upper bound has to grow with the array; any other index shows nothing.
    if (index < 0 || index > 5) return;
    HDRMessageBox box(this, QMessageBox::Information, tr("Info"), tr(texts[index]), QString(), tr("Ok"));
    box.setStyleSheet(QStringLiteral("QPushButton {min-width:50px; min-height: 20px}"));
    // Keeps the message above the windows of the application that started the plug-in.
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    GUI::Dialogs().RunMessageBox(box);
}

// Stores the name and passes it with the plug-in type to both docks; a dock that does not exist is
// skipped and is not told later.
void HDRMainWindow::SetImportApplication(const QString& application, const QString& pluginType) {
    m_strImportApplication = application;
    if (HDROperatorDockWidget* dock = OperatorDock()) dock->SetImportApplication(application, pluginType);
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->SetImportApplication(application, pluginType);
    std::printf("Set ImportApplication: %s\n", application.toUtf8().constData());
    std::fflush(stdout);
}

// Adds the program-wide switch to the free function. Go on with the returned pointer, as the given
// bitmap may have been replaced and unloaded.
FIBITMAP* HDRMainWindow::RotateByExifOrientation(FIBITMAP* bitmap) const {
    return kfimg::RotateByExifOrientation(bitmap, RotateByExifOrientationEnabled());
}

// ---- registration with program start ----

#include "app/startup.h"

namespace kfmain {
// Only registers the factory; no window is created until program start calls it. The caller
// receives a window without a parent and has to delete it.
void InstallMainWindow() {
    kfapp::SetMainWindowFactory(
        [](const QString& arguments, const QString& osText) -> QWidget* { return new HDRMainWindow(arguments, osText); });
}
}  // namespace kfmain
