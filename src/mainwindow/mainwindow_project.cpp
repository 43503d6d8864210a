// The project's life in the window: the question about unsaved work,
// closing the window, the way back to the start state, the recovery save,
// the undo slots, example projects, the history entries, and opening and
// saving project files.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <cstdio>
#include <limits>

#include "app/application.h"
#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "app/progress_window.h"
#include "app/statistic.h"
#include "core/log.h"
#include "merge/buffer_coding.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "files/handoff.h"
#include "files/project/project_writer.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"
#include "gui/controls.h"
#include "gui/raw/raw_cameras.h"
#include "gui/dialog_service.h"
#include "gui/docks/exposure_dock.h"
#include "gui/info_windows.h"
#include "gui/window_bases.h"
#include "batch/benchmark_window.h"
#include "gui/docks/operator_dock.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/viewer_wiring.h"
#include "postprocessing/postprocessing_dock.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/project.h"
#include "dialogs/crop/crop_window.h"
#include "dialogs/historyview/history_view.h"
#include "dialogs/timeline/timeline_dock.h"
#include "dialogs/stencil/stencil_painter.h"
#include "presets/presets_dock.h"
#include "preview/info_docks.h"

namespace {

const char* const kDataEnding = ".keenframedata";

void logLineMainwindowProject(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void hideIfVisible(QWidget* w) {
    if (w && w->isVisible()) w->hide();
}

void rejectIfVisible(QDialog* d) {
    if (d && d->isVisible()) d->reject();
}

void closeControlled(QDialog* d) {
    if (auto* c = qobject_cast<GUI::CDialog*>(d)) c->CloseControlled();
    else if (d) d->close();
}

// The largest count of a history entry's image list that is read.
constexpr int kMaxHistoryImages = 10000;

}  // namespace

void HDRMainWindow::connectFileSlots() {
    connect(newProjectAct, &QAction::triggered, this, [this] { newProjectFromAction(); });
    connect(openProjectAct, &QAction::triggered, this, [this] { openProjectFromAction(); });
    connect(saveProjectAct, &QAction::triggered, this, [this] { saveProject(); });
    connect(loadImageAct, &QAction::triggered, this, [this] { loadImageFromAction(); });
    connect(setUndoAct, &QAction::triggered, this, &HDRMainWindow::setUndo);
    connect(getUndoAct, &QAction::triggered, this, &HDRMainWindow::getUndo);
}

// ---- the question about unsaved work ----

int HDRMainWindow::UnsavedProjectPrompt() {
    if (Document().m_bExampleProject) return 0;
    QMessageBox box(QMessageBox::Question, QString(), tr("Warnung"), QMessageBox::NoButton, nullptr);
    box.setObjectName(QStringLiteral("unsaved_project_prompt"));
    box.setInformativeText(tr("Projekt nicht gespeichert. Speichern?"));
    QPushButton* yes = box.addButton(tr("Ja"), QMessageBox::ActionRole);
    QPushButton* no = box.addButton(tr("Nein"), QMessageBox::ActionRole);
    box.addButton(tr("Abbrechen"), QMessageBox::ActionRole);
    box.setStyleSheet(MessageBoxStyleSheet(85));
    GUI::Dialogs().RunDialog(box);
    const QAbstractButton* clicked = box.clickedButton();
    // "Ja" counts only once the project is really on disk: a cancelled or
    // failed save keeps the project open.
    if (clicked == yes) return saveProject() ? 1 : -1;
    if (clicked == no) return 0;
    return -1;
}

bool HDRMainWindow::AskAboutUnsavedWork() {
    if (MP_UI_GetAskToSaveProject() != 1 || !saveProjectAct || !saveProjectAct->isEnabled()) return true;
    return UnsavedProjectPrompt() != -1;
}

// ---- closing the window ----

namespace {

// A job holds the GUI thread in a loop of its own (a load, a run, a slider
// sweep, a tile run, a save): the window must not go while it lasts, or the
// program would go on invisibly until the job's end.
bool jobRunning() {
    return HDRProgressThread::Active() != nullptr || HDRApplication::IsCoreBusy() ||
           MP_UI_GetCalculationRunning() != 0 || MP_UI_GetSliderSweep() != 0;
}

HDRApplication* application() { return qobject_cast<HDRApplication*>(QCoreApplication::instance()); }

// The active job's window holds an error (a refusal) until the user goes
// on: a close request answers it as its continue button does.
bool answerWaitingRefusal() {
    HDRProgressThread* active = HDRProgressThread::Active();
    HDRProgressWindow* window = active ? active->window() : nullptr;
    if (!window || !window->continueButton() || !window->continueButton()->isVisible()) return false;
    active->continueClicked();
    return true;
}

}  // namespace

void HDRMainWindow::closeEvent(QCloseEvent* event) {
    if (jobRunning()) {
        // The job is stopped, and the close follows as soon as it has ended,
        // with the usual question about unsaved work.
        event->ignore();
        if (!m_bCloseRequested) {
            m_bCloseRequested = true;
            logLineMainwindowProject(QStringLiteral("Close requested during a job: stopping it"));
            // A second start from now on waits for this program's end and
            // then opens its files as the program.
            if (HDRApplication* app = application(); app && !app->isClosing()) {
                app->beginClosing();
                m_bListeningStoppedForClose = true;
            }
        }
        if (answerWaitingRefusal())
            logLineMainwindowProject(QStringLiteral("Close requested while a refusal waits: going on"));
        if (HDRProgressThread::stoppable()) HDRProgressThread::requestStop();
        if (MP_UI_GetSliderSweep() != 0) MP_UI_SetSliderSweep(0);
        if (!m_pCloseTimer) {
            m_pCloseTimer = new QTimer(this);
            m_pCloseTimer->setInterval(20);
            connect(m_pCloseTimer, &QTimer::timeout, this, [this] {
                // A refusal shown since the close was asked is answered too.
                answerWaitingRefusal();
                // The close follows in the window's own loop, never from
                // within a dialog still open.
                if (QApplication::activeModalWidget()) return;
                if (jobRunning()) {
                    // A job that ended with an error log waits for nobody.
                    if (HDRProgressThread* active = HDRProgressThread::Active()) active->continueClicked();
                    if (HDRProgressThread::stoppable()) HDRProgressThread::requestStop();
                    return;
                }
                m_pCloseTimer->stop();
                close();
            });
        }
        m_pCloseTimer->start();
        return;
    }
    if (m_pCloseTimer) m_pCloseTimer->stop();
    // A program that is closing hands no files to its window; later starts
    // wait for its end (and become the program), or, when the close is
    // cancelled, their files open here.
    HDRApplication* app = application();
    if (app && !app->isClosing()) {
        app->beginClosing();
        m_bListeningStoppedForClose = true;
    }
    const auto cancelClose = [&] {
        m_bCloseRequested = false;
        if (app && m_bListeningStoppedForClose) app->cancelClosing();
        m_bListeningStoppedForClose = false;
        event->ignore();
    };
    pausePresets();
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->SaveRadarState();
    if (showFullscreenAct && showFullscreenAct->isChecked()) showFullscreenAct->trigger();
    if (!IsFilterPluginMode() && MP_UI_GetAskToSaveProject() == 1 && saveProjectAct && saveProjectAct->isEnabled()) {
        if (UnsavedProjectPrompt() == -1) {
            cancelClose();
            return;
        }
    }
    logLineMainwindowProject(QStringLiteral("Main window closes"));
    clearUndoLevels();
    HDRProgressThread::finishActive();
    event->accept();
    SaveOrRestoreWindowState(true);
    QMainWindow::closeEvent(event);
}

// ---- back to the start state ----

bool HDRMainWindow::newProject() {
    const double start = MP_UI_GetTimeStamp();

    // Secondary windows.
    hideIfVisible(m_pAboutWindow);
    hideIfVisible(m_pShortcutWindow);
    rejectIfVisible(m_pRawformatWindow);
    rejectIfVisible(m_pGradientWindow);
    rejectIfVisible(m_pHistoryView);
    if (auto* bench = qobject_cast<HDRBenchmarkWindow*>(m_pBenchmarkWindow); bench && bench->isVisible())
        bench->exitClicked();
    if (m_pOptionsWindow && m_pOptionsWindow->isVisible()) m_pOptionsWindow->close();
    kfmain::CancelViewersForNewProject(this);
    for (QDialog* d : {m_pRawModule, m_pSequencePlayer, m_pCropWindow, m_pCropWindowSeries, m_pStencilPainter,
                       m_pGeometryPainter})
        closeControlled(d);
    if (showFullscreenAct && showFullscreenAct->isChecked()) showFullscreenAct->trigger();

    if (!m_Document.m_pSeries) return true;

    if (m_pOptionsWindow) m_pOptionsWindow->applyLuminanceWeights();
    MP_UI_SetEditMode(0);
    if (HDROperatorDockWidget* dock = OperatorDock()) dock->SyncDeGhostOptions();

    // A load that replaces the project asked at its start already.
    if (!m_bUnsavedWorkAnswered && !AskAboutUnsavedWork()) return false;
    pausePresets();

    Document().m_bExampleProject = false;
    m_strSourcePath.clear();
    m_strExportImage.clear();
    m_strPluginType.clear();
    m_strImportPath.clear();
    m_strExportPath.clear();
    SetImportApplication(QStringLiteral("none"), QString());

    // The sharpening area starts over (in batch mode only its colour space).
    if (m_pPostProcessingDockWidget) m_pPostProcessingDockWidget->ResetSharpenForNewProject();
    m_bFitOnFirstResult = true;
    if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock))
        dock->ResetDisplayToggle(m_Document.m_pSeries);
    delete m_Document.m_pSeries;
    m_Document.m_pSeries = nullptr;
    m_Document.m_pDisplayedExposure = nullptr;
    m_Document.m_pStack = nullptr;

    editExposureLatitude();
    RefreshView(false, true, false);
    ShowStartScreen();
    MP_UI_FreeBuffer();

    CProgramSettings::Instance()->Init();
    if (m_pImagePreview) m_pImagePreview->ResetToolButtons();
    if (frameColorAct) frameColorAct->setEnabled(false);

    // Every preset tile goes back to its stored preset, without the previous
    // image's pictures.
    if (auto* presets = qobject_cast<HDRPresetsDockWidget*>(m_pPresetsDockWidget)) {
        const double reload = MP_UI_GetTimeStamp();
        presets->ReloadAllPresets();
        if (MP_UI_GetVerbose())
            logLineMainwindowProject(QStringLiteral("m_pPresetsDockWidget->ResetAllPresets() -> %1 ms")
                        .arg(qint64(MP_UI_GetElapsedMs(reload))));
        presets->StopTileTimer();
        presets->ClearPreviews();
    }
    if (m_pPostProcessingDockWidget) {
        m_pPostProcessingDockWidget->ResetRadar();
        m_pPostProcessingDockWidget->ResetAllFilterButtons();
        m_pPostProcessingDockWidget->ResetRadarImage();
    }
    if (HDROperatorDockWidget* dock = OperatorDock()) {
        // The preset is applied inside the dock, but its update must not
        // switch the start screen to the operator stage.
        {
            const QSignalBlocker quiet(dock);
            dock->ResetPreset();
        }
        dock->ResetDepthMap();
    }
    if (auto* dock = qobject_cast<HDRExposureDockWidget*>(m_pExposureSeriesDock))
        dock->ResetPresetToIndex(HDRExposureDockWidget::eWeightEqual);
    if (auto* exif = qobject_cast<HDRExifDockwidget*>(m_pExifDock)) exif->ResetGroups();
    kfmain::ResetViewersForNewProject(this);  // panorama view, compare dock, sequence player
    for (QDialog* crop : {m_pCropWindow, m_pCropWindowSeries})
        if (auto* window = qobject_cast<CCropWindow*>(crop)) window->Reset();
    if (Timeline()) Timeline()->Clear();
    if (auto* stencil = qobject_cast<CStencilPainter*>(m_pStencilPainter)) stencil->Reset();

    if (saveProjectAct) saveProjectAct->setEnabled(false);
    if (saveProjectAsAct) saveProjectAsAct->setEnabled(false);
    Document().m_strProjectPath.clear();

    SyncTimelineWindow();
    SetUndoLevel(-1);
    kfmodel::ResetChangeCounter();
    for (QAction* a : {setUndoAct, getUndoAct, timelineWindowAct})
        if (a) a->setEnabled(false);

    FillMainToolBar(false);
    ShowWorkflowDocks(0);

    if (auto* info = qobject_cast<HDRInfoDockWidget*>(m_pInfoDockWidget)) {
        info->hide();
        info->SetFixedDockSize(false);
        info->SetInfoText(m_strStartPage);
    }
    if (showInfoAct) showInfoAct->setEnabled(false);
    if (auto* start = qobject_cast<HDRInfoDockWidget*>(m_pInfoDockWidgetStart)) {
        start->SetInfoText(m_strStartPage);
        start->show();
    }

    UpdateWindowTitle();
    if (MP_UI_GetVerbose()) logLineMainwindowProject(QStringLiteral("newProject() - %1 ms").arg(qint64(MP_UI_GetElapsedMs(start))));
    return true;
}

bool HDRMainWindow::newProjectFromAction() {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return false;
    }
    return newProject();
}

// The undo slots are in mainwindow_undo.cpp.

// ---- example projects, the open action, history ----

QString HDRMainWindow::ProgramFolder() {
    const QString over = qEnvironmentVariable("KEENFRAME_PROGRAM_DIR");
    if (!over.isEmpty()) return over;
    return QCoreApplication::applicationDirPath();
}

void HDRMainWindow::exampleProject() {
    QObject* from = sender();
    if (from == example1Act) m_iLastExample = 1;
    else if (from == example2Act) m_iLastExample = 2;
    else if (from == example3Act) m_iLastExample = 3;
    else return;
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return;
    }
    const QString path = ProgramFolder() + QStringLiteral("/examples/") + QStringLiteral("keenframe/") +
                         QString::number(m_iLastExample) + QLatin1String(kf::files::kProjectEnding);
    // The open project goes first: closing it clears the example mark, which
    // must stay on the example from here on.
    if (m_Document.m_pSeries && !newProject()) return;
    Document().m_bExampleProject = true;
    if (!openProject(path)) Document().m_bExampleProject = false;
}

bool HDRMainWindow::openProjectFromAction(QString path) {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return false;
    }
    return openProject(path);
}

bool HDRMainWindow::OpenHistoryEntry(const QString& path) {
    const kf::platform::CUserSettingsFile file(path);
    const QSettings& entry = file.settings();
    const int recording = MP_UI_GetHistoryRecording();
    MP_UI_SetHistoryRecording(0);
    bool loaded = false;
    if (entry.value(QStringLiteral("IsProject"), false).toBool()) {
        loaded = openProject(kf::platform::fileNameFromSetting(entry.value(QStringLiteral("ProjectPath"))));
    } else {
        bool ok = false;
        int count = entry.value(QStringLiteral("Images"), 0).toInt(&ok);
        if (!ok || count < 0 || count > kMaxHistoryImages) {
            kf::log::write("%s: Images is not a count, using 0\n", QFileInfo(path).fileName().toUtf8().constData());
            count = 0;
        }
        QStringList images;
        for (int i = 0; i < count; ++i)
            images << kf::platform::fileNameFromSetting(entry.value(QString::asprintf("ImagePath_%05d", i)));
        loaded = loadExposureLatitude(images, true);
    }
    MP_UI_SetHistoryRecording(recording);
    return loaded;
}

// ---- opening projects ----

bool HDRMainWindow::openProject(QString path) {
    if (path.isEmpty()) {
        QString start = DialogStartFolder();
        const QString projects = m_pOptionsWindow ? m_pOptionsWindow->getProjectsPath() : QString();
        if (!projects.isEmpty()) start = projects;
        path = GUI::Dialogs().OpenFile(this, tr("Projekt laden"), start, m_strProjectOpenFilter, nullptr);
        if (!path.isEmpty() && projects.isEmpty()) SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
        countStatistic("m_iProjectsLoaded");
    }
    // A cancelled dialog leaves the open photo as it was.
    if (path.isEmpty()) return false;
    if (m_Document.m_pSeries && !newProject()) return false;
    Document().m_strProjectPath = path;
    return LoadProjectFile();
}

bool HDRMainWindow::LoadProjectFile() {
    const QString path = Document().m_strProjectPath;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString folder = path.left(slash);
    QString base = path.mid(slash + 1);
    if (base.contains(QLatin1Char('.'))) base = base.left(base.lastIndexOf(QLatin1Char('.')));
    const QString data = folder + QLatin1Char('/') + base + QLatin1String(kDataEnding);

    // Every name here goes by its bytes: a project in a folder whose name is
    // no UTF-8 opens as it was saved.
    // A save that was interrupted is finished or undone first.
    if (kf::platform::checkRegularFile(path, std::numeric_limits<int64_t>::max()) == kf::platform::FileRead::Ok)
        kf::files::RecoverProjectSave(path);
    // The project file is outside input: a regular file of a sane size
    // (a pipe in its place would block the reader, a huge one fill memory).
    kf::platform::CBoundedSettings project(path, kf::platform::kMaxSettingsFileBytes);
    if (project.status() != kf::platform::FileRead::Ok || !kf::platform::isFolder(data)) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Projektdateien unvollständig."), QString(),
                          tr("Abbrechen"));
        GUI::Dialogs().RunMessageBox(box);
        Document().m_strProjectPath.clear();
        UpdateWindowTitle();
        return false;
    }

    QSettings& ini = project.settings();
    // The coding of the pixel files: decoding with a guessed one shows other
    // pixels than were saved, so a project without a valid one is refused.
    int saveMode = ProjectSaveMode(ini.value(QStringLiteral("SaveMode")));
    // A project without pixel files has nothing to decode.
    if (saveMode < 0 && ini.value(QStringLiteral("ExposureSeries/Count"), 0).toInt() == 0 &&
        !ini.contains(QStringLiteral("SaveMode")))
        saveMode = 8;
    if (saveMode < 0) {
        kf::log::write("%s: SaveMode missing or invalid\n", QFileInfo(path).fileName().toUtf8().constData());
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                          tr("Die Projektdatei nennt keine gültige Kodierung ihrer Bilddaten (SaveMode) und kann "
                             "nicht geladen werden."),
                          QString(), tr("Ok"));
        GUI::Dialogs().RunMessageBox(box);
        Document().m_strProjectPath.clear();
        UpdateWindowTitle();
        return false;
    }
    m_iSaveMode = saveMode;
    kfmodel::SetProjectCodingMode(saveMode);
    logLineMainwindowProject(QStringLiteral("Loading with Mode: %1").arg(saveMode));

    if (ini.value(QStringLiteral("Version"), 0).toInt() > 200) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Projektdateien sind nicht kompatibel."),
                          QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        GUI::Dialogs().RunMessageBox(box);
        Document().m_strProjectPath.clear();
        UpdateWindowTitle();
        return false;
    }

    delete m_Document.m_pSeries;
    m_Document.m_pSeries = new CExposureSeries();
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(10, false);
        HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt laden"));
        HDRProgressThread::stepProgress(10, 0.001f);
        IProject::LoadAll(&ini, data);
    }
    // The merge operator of the operator dock.
    PrepareSeriesForOperator();
    if (!m_Document.m_pSeries || m_Document.m_pSeries->GetExposureCount() == 0) {
        newProject();
        return false;
    }
    {
        HDRProgressThread progress(1, GetProgressDelay());
        m_Document.m_pSeries->HasCalcStateChanged(true);
        m_Document.m_pSeries->CalculateHDR(true);
    }
    SwitchToWorkingView(true, ini.value(QStringLiteral("PostProcessing"), false).toBool());
    if (saveProjectAct) saveProjectAct->setEnabled(false);

    if (kf::platform::pathExists(data + QStringLiteral("/timeline.ini"))) RecoverUndoLevels(data);

    UpdateWindowTitle();
    return true;
}

// ---- saving projects ----

bool HDRMainWindow::saveProject() {
    if (Document().m_strProjectPath.isEmpty()) return saveProjectAs();
    if (Document().m_bExampleProject) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Projekt überschreiben nicht nöglich"),
                          tr("Beispielprojekte können nicht überschrieben werden."), QString(), tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton {min-width:60px; min-height: 25px}"));
        GUI::Dialogs().RunMessageBox(box);
        return false;
    }
    if (!WriteProjectFile()) return false;
    AddHistoryEntry(true);
    return true;
}

bool HDRMainWindow::saveProjectUndo() {
    if (Document().m_strProjectPath.isEmpty()) return saveProjectAs();
    return WriteProjectFile();
}

bool HDRMainWindow::SaveRecoveryProject(const QString& path) {
    // Called from the crash handler: no question, no example check and no
    // window; the answer is whether the file is really there.
    if (!m_Document.m_pSeries || !saveProjectAsAct || !saveProjectAsAct->isEnabled()) return false;
    Document().m_strProjectPath = path;
    const int display = HDRProgressThread::ProgressBarSetting();
    HDRProgressThread::SetProgressBarSetting(0);
    const bool written = WriteProjectFile();
    HDRProgressThread::SetProgressBarSetting(display);
    return written;
}

void HDRMainWindow::clearUndoLevels() { clearUndo(); }

// ---- the history browser ----

void HDRMainWindow::historyShow() {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(3);
        return;
    }
    countStatistic("m_iHistoryBrowserOpened");
    pausePresets();
    if (!m_pHistoryView) return;
    GUI::Dialogs().RunDialog(*m_pHistoryView);
    const QString selected = m_pHistoryView->getSelectedPath();
    if (!selected.isEmpty()) OpenHistoryEntry(selected);
    else resumePresets();
}

// ---- the undo levels a project brings along ----

int HDRMainWindow::ProjectSaveMode(const QVariant& stored) {
    // A whole number naming coding flags (buffer_coding.h): the lossless
    // mode of today's saves, or a lossy one of older projects.
    if (!stored.isValid()) return -1;
    bool ok = false;
    const QString text = stored.toString().trimmed();
    const int mode = text.toInt(&ok);
    return ok && mode >= 0 && mode <= kCodeAllSteps ? mode : -1;
}

int HDRMainWindow::RecoverableUndoLevel(const QString& dataFolder, int stored) {
    // Only levels whose folders the project really holds are copied.
    int present = -1;
    while (present < kMaxUndoLevel && kf::platform::isFolder(dataFolder + QStringLiteral("/temp%1").arg(present + 1)))
        ++present;
    return std::min(std::max(stored, -1), present);
}

void HDRMainWindow::RecoverUndoLevels(const QString& dataFolder) {
    const QString timelinePath = dataFolder + QStringLiteral("/timeline.ini");
    // A pipe or a device in the file's place would block or flood the
    // reader; read by the name's bytes, as the data folder's name may be no
    // UTF-8.
    const kf::platform::CBoundedSettings timeline(timelinePath);
    if (timeline.status() != kf::platform::FileRead::Ok) {
        kf::log::write("timeline.ini is no regular file of a sane size, the undo levels stay behind\n");
        return;
    }
    pausePresets();
    bool ok = true;
    int stored = timeline.settings().value(QStringLiteral("undolevel"), 0).toInt(&ok);
    if (!ok) {
        kf::log::write("timeline.ini: undolevel is not a number, using 0\n");
        stored = 0;
    }
    const int level = RecoverableUndoLevel(dataFolder, stored);
    if (level != stored)
        kf::log::write("timeline.ini: undolevel %d, the project holds levels up to %d\n", stored, level);
    SetUndoLevel(level);
    if (level >= 0 && timelineWindowAct && !timelineWindowAct->isChecked()) timelineWindowAct->trigger();
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(16, false);
        HDRProgressThread::setProgressTitle(tr("Undo-Wiederherstellung"));
        HDRProgressThread::stepProgress(16, 0.0f);
        for (int i = 0; i <= level; ++i) {
            const QString from = dataFolder + QStringLiteral("/temp%1").arg(i);
            const QString to = m_strUserFolder + QStringLiteral("temp%1").arg(i);
            logLineMainwindowProject(QStringLiteral("copyDir: ") + from + QStringLiteral(" -> ") + to);
            removeDir(to);
            // The copy makes no folder for the files at the top of a level.
            kf::platform::makeFolders(to);
            copyDir(from, to, true);
            HDRProgressThread::stepProgress(16, float(i + 1) / float(level + 1) * 0.8f);
        }
        AddRecoveredUndoPoints(level);
        HDRProgressThread::stepProgress(16, 1.0f);
    }
    CheckUndoSpace(false);
    resumePresets();
}
