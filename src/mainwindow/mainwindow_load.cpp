// How pictures and projects come into the window: the command line, the
// command line of a second start and dropped files (interpreted by
// kf::files::InterpretMessage), and the loading slots with their file
// dialogs, the check pass over the files and the new series.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "files/handoff.h"
#include "gui/dialog_service.h"
#include "gui/raw/raw_development_window.h"
#include "gui/docks/operator_dock.h"
#include "gui/window_bases.h"
#include "batch/batch_window.h"
#include "mainwindow/mainwindow.h"

#include <utility>
#include "platform/file_names.h"
#include "platform/safe_file.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "pipeline/presets_link.h"

namespace {

HDRMainWindow::MessageInterpreter g_messageInterpreterForTests;

void logLine(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// A load in its stoppable part: a file forwarded by a second start meanwhile
// replaces it (the load stops, the file is taken after). Nested scopes (the
// check pass, the decoding inside a load) leave the outer one in charge.
class CReplaceableLoad {
public:
    CReplaceableLoad() : m_bOuter(!s_active) {
        if (!m_bOuter) return;
        s_active = true;
        HDRApplication::SetJobReplacedByMessages(true);
    }
    ~CReplaceableLoad() {
        if (!m_bOuter) return;
        HDRApplication::SetJobReplacedByMessages(false);
        s_active = false;
    }
    CReplaceableLoad(const CReplaceableLoad&) = delete;
    CReplaceableLoad& operator=(const CReplaceableLoad&) = delete;

private:
    static inline bool s_active = false;
    bool m_bOuter;
};

// Preset tiles wait while the load runs.
struct CLoadTilePause {
    CLoadTilePause() { kfpipeline::PauseTileRefresh(); }
    ~CLoadTilePause() { kfpipeline::ResumeTileRefresh(); }
    CLoadTilePause(const CLoadTilePause&) = delete;
    CLoadTilePause& operator=(const CLoadTilePause&) = delete;
};

// The window as the message interpreter sees it.
class CWindowMessageTarget : public kf::files::IMessageTarget {
public:
    explicit CWindowMessageTarget(HDRMainWindow* window) : w(window) {}

    bool IsBusy() const override { return HDRProgressThread::Active() != nullptr; }
    void DeferWhileBusy(const QString& message) override { w->deferMessage(message); }
    QString PluginType() const override { return w->m_strPluginType; }
    void ShowFilterPluginModeMessage(int index) override { w->ShowFilterPluginModeMessage(index); }
    bool ShowPreparationOnImport() const override {
        return w->m_pOptionsWindow && w->m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox &&
               w->m_pOptionsWindow->m_pAutoRawDevOnImportCheckBox->isChecked();
    }
    void SaveGroupStates() override {
        if (w->m_pRAWDevelopmentWindow) w->m_pRAWDevelopmentWindow->SaveGroupStates();
    }
    void RestoreGroupStates() override {
        if (w->m_pRAWDevelopmentWindow) w->m_pRAWDevelopmentWindow->RestoreGroupStates();
    }
    void ClearGroupStates() override {
        if (w->m_pRAWDevelopmentWindow) w->m_pRAWDevelopmentWindow->ClearGroupStates();
    }
    void BringToFront() override {
        w->activateWindow();
        w->raise();
    }
    void MarkWelcomeShown() override { w->m_bWelcomeShown = true; }
    void Count(const char* counter, int amount) override {
        if (w->m_pHDRStatistic) w->m_pHDRStatistic->count(QLatin1String(counter), amount);
    }
    bool OpenProject(const QString& path) override { return w->openProject(path); }
    bool LoadImage(const QString& path, bool force) override { return w->loadImage(path, force); }
    bool LoadImageList(const QStringList& paths, bool force) override { return w->loadExposureLatitude(paths, force); }
    void ApplyHandOff(const kf::files::SHandOff& h) override {
        w->m_strPluginType = h.pluginType;
        w->m_strSourcePath = h.sourcePath;
        w->m_strExportImage = h.exportImage;
        w->m_strImportPath = h.importPath;
        w->m_strExportPath = h.exportPath;
        w->SetImportApplication(h.sourceApplication, h.pluginType);
        w->UpdateWindowTitle();
    }
    bool IsExistingFile(const QString& path) const override {
        return kf::platform::checkRegularFile(path, INT64_MAX) == kf::platform::FileRead::Ok;
    }
    void Log(const QString& line) override { logLine(line); }
    void RefuseFurtherFiles(const QStringList& paths) override {
        if (paths.isEmpty()) return;
        // In the progress window's log, as a load refuses a second image:
        // the refusal waits there for the user.
        HDRProgressThread progress(1, 1000);
        for (const QString& path : paths)
            kfmodel::Progress().error(-1, kfload::DisplayName(path) + QStringLiteral(": ") +
                                              QCoreApplication::translate("CExposureSeries",
                                                                          "Nur ein Bild kann geladen werden."));
    }
    void ShowBadHandOff(const QString& path, const QString& reason) override {
        logLine(QStringLiteral("Hand-off refused (") + reason + QStringLiteral("): ") + path);
        HDRMessageBox box(w, QMessageBox::Warning, HDRMainWindow::tr("Warnung"),
                          HDRMainWindow::tr("Die Übergabedatei kann nicht gelesen werden oder nennt kein Bild:") +
                              QLatin1Char('\n') + QDir::toNativeSeparators(path),
                          QString(), HDRMainWindow::tr("Ok"));
        GUI::Dialogs().RunMessageBox(box);
    }

private:
    HDRMainWindow* w;
};

// The start folder of an open dialog: the remembered one, replaced by the
// options' folder when set, else the pictures folder, else the home folder
// (a pictures folder that does not exist opened the dialog one level up with
// "Pictures" typed in as the file name).
QString startFolder(const QString& remembered, const QString& optionsPath) {
    QString start = remembered;
    if (!optionsPath.isEmpty()) start = optionsPath;
    if (start.isEmpty()) {
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (start.isEmpty() || !QDir(start).exists()) start = QDir::homePath();
    }
    return start;
}

}  // namespace

// ---- command line, second start, drops ----

void HDRMainWindow::SetMessageInterpreterForTests(MessageInterpreter interpreter) {
    g_messageInterpreterForTests = std::move(interpreter);
}

void HDRMainWindow::receiveMessage(QString message) {
    logLine(QStringLiteral("Message received: ") + kf::files::ReadableMessage(message));
    // The file that replaced a load is the next one handed over: the answer
    // given for that load holds for it, so the user is not asked twice
    // about the same changes.
    if (!std::exchange(m_bUnsavedWorkCarried, false)) {
        InterpretReceivedMessage(message, false);
        return;
    }
    logLine(QStringLiteral("The answer about unsaved work given for the replaced load holds for this file"));
    m_bUnsavedWorkAnswered = true;
    InterpretReceivedMessage(message, false);
    m_bUnsavedWorkAnswered = false;
    // Replaced once more: it carries on to the next file.
    m_bUnsavedWorkCarried = HDRApplication::TakeLastLoadReplaced();
}

void HDRMainWindow::deferMessage(const QString& message) {
    logLine(QStringLiteral("Message kept until the running job has ended: ") + kf::files::ReadableMessage(message));
    // Back to the head of the program's queue, which hands it over again
    // once the program is idle, before any newer one.
    auto* app = qobject_cast<HDRApplication*>(QCoreApplication::instance());
    if (app && app->keepMessage(message)) return;
    m_DeferredMessages << message;
    if (!m_pDeferredMessageTimer) {
        m_pDeferredMessageTimer = new QTimer(this);
        m_pDeferredMessageTimer->setInterval(50);
        connect(m_pDeferredMessageTimer, &QTimer::timeout, this, [this] {
            // Taken in the order they came, each once the program is idle
            // again.
            if (m_bCloseRequested || !HDRApplication::IsIdleForMessages()) return;
            if (m_DeferredMessages.isEmpty()) {
                m_pDeferredMessageTimer->stop();
                return;
            }
            InterpretReceivedMessage(m_DeferredMessages.takeFirst(), false);
        });
    }
    m_pDeferredMessageTimer->start();
}

bool HDRMainWindow::InterpretReceivedMessage(const QString& message, bool startup) {
    if (g_messageInterpreterForTests) return g_messageInterpreterForTests(this, message, startup);
    CWindowMessageTarget target(this);
    return kf::files::InterpretMessage(target, message, startup);
}

void HDRMainWindow::dropEvent(QDropEvent* event) {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        event->ignore();
        return;
    }
    const QMimeData* mime = event->mimeData();
    if (!mime || !mime->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    raise();
    const QList<QUrl> urls = mime->urls();
    if (urls.size() > 1) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Bitte nur eine Datei einladen."), QString(),
                          tr("Ok"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        GUI::Dialogs().RunMessageBox(box);
        return;
    }
    if (urls.isEmpty()) return;
    const QString path = kf::platform::fileNameFromUrl(urls.first());
    logLine(path);
    if (path.isEmpty()) return;
    if (path.endsWith(QLatin1String(kf::files::kProjectEnding))) {
        countStatistic("m_iDragDropLoadProject");
        openProject(path);
    } else if (path.endsWith(QLatin1String(kf::files::kHandOffEnding))) {
        InterpretReceivedMessage(path, false);
    } else if (kf::platform::isFolder(path)) {
        countStatistic("m_iDragDropLoadFolder");
        if (auto* batch = qobject_cast<HDRBatchWindow*>(m_pBatchWindow)) batch->SetSourcePath(path);
        QTimer::singleShot(10, this, &HDRMainWindow::exposureSeriesBrowse);
    } else {
        countStatistic("m_iDragDropLoadImage");
        loadImage(path, true);
    }
}

// ---- loading slots ----

bool HDRMainWindow::loadImageFromAction(QString path, bool forceNewProject) {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return false;
    }
    return loadImage(path, forceNewProject);
}

bool HDRMainWindow::loadExposureLatitudeFromAction(QStringList paths, bool forceNewProject) {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return false;
    }
    return loadExposureLatitude(paths, forceNewProject);
}

// The answer to the question about the open photo's unsaved work, asked
// once at the start of the outermost load; it holds until that load ends.
struct HDRMainWindow::SUnsavedWorkAnswer {
    explicit SUnsavedWorkAnswer(HDRMainWindow* w) : window(w), outer(!w->m_bUnsavedWorkAnswered) {}
    ~SUnsavedWorkAnswer() {
        if (!outer) return;
        const bool replaced = HDRApplication::TakeLastLoadReplaced();
        window->m_bUnsavedWorkCarried = window->m_bUnsavedWorkAnswered && replaced;
        window->m_bUnsavedWorkAnswered = false;
    }
    SUnsavedWorkAnswer(const SUnsavedWorkAnswer&) = delete;
    SUnsavedWorkAnswer& operator=(const SUnsavedWorkAnswer&) = delete;
    // False when the user cancelled: the load ends before anything is done.
    bool ask(bool replacesTheProject) {
        if (!replacesTheProject || window->m_bUnsavedWorkAnswered) return true;
        if (!window->AskAboutUnsavedWork()) {
            logLine(QStringLiteral("Load cancelled at the question about unsaved work"));
            return false;
        }
        window->m_bUnsavedWorkAnswered = true;
        return true;
    }
    HDRMainWindow* window;
    bool outer;
};

bool HDRMainWindow::loadImage(QString path, bool forceNewProject) {
    if (IsFilterPluginMode()) {
        ShowFilterPluginModeMessage(1);
        return false;
    }
    // The question about the open photo's unsaved work comes first, before
    // the dialog and any work, so that its cancel costs nothing. The photo
    // itself is given up only once there is something to replace it: a
    // cancelled dialog, a stop or a refusal leave it as it was.
    SUnsavedWorkAnswer answer(this);
    if (!answer.ask(forceNewProject && m_Document.m_pSeries)) return false;
    if (path.isEmpty()) {
        const QString optionsPath = m_pOptionsWindow ? m_pOptionsWindow->getSingleImagesPath() : QString();
        const QString start = startFolder(DialogStartFolder(), optionsPath);
        QString filter = GetLastFileFilter();
        path = GUI::Dialogs().OpenFile(this, tr("keenframe Einzelbild laden"), start, m_strImageOpenFilter, &filter);
        SetLastFileFilter(filter);
        if (!path.isEmpty() && optionsPath.isEmpty()) SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
    }
    if (path.isEmpty()) return false;
    countStatistic("m_iSingleImagesLoaded");
    return loadExposureLatitude(QStringList{path}, forceNewProject);
}

bool HDRMainWindow::loadExposureLatitude(QStringList paths, bool forceNewProject) {
    SUnsavedWorkAnswer answer(this);
    if (!answer.ask(forceNewProject && m_Document.m_pSeries)) return false;
    if (paths.isEmpty()) {
        const QString optionsPath = m_pOptionsWindow ? m_pOptionsWindow->getSeriesPath() : QString();
        const QString start = startFolder(DialogStartFolder(), optionsPath);
        QString filter = GetLastFileFilter();
        paths = GUI::Dialogs().OpenFiles(this, tr("Bildsequenz laden"), start, m_strImageOpenFilter, &filter);
        SetLastFileFilter(filter);
        if (!paths.isEmpty() && optionsPath.isEmpty())
            SetLastUsedValue(paths.first(), QStringLiteral("lastDialogPath"), true);
        if (!paths.isEmpty() && m_pHDRStatistic) {
            m_pHDRStatistic->count(QStringLiteral("m_iExposureSeriesLoaded"), 1);
            m_pHDRStatistic->count(QStringLiteral("m_iExposureSeriesImagesLoaded"), int(paths.size()));
            m_pHDRStatistic->count(QStringLiteral("m_iSeriesHighestImageAmount"), int(paths.size()));
        }
    }
    if (paths.isEmpty()) return false;

    // Only files the image library can read go on; the loader reports the
    // others in the progress log, and the log waits for the user.
    // A series holds few pictures: the names are checked a group at a time
    // until it is full, and those after are refused in one line, so a
    // message naming thousands of files costs no more than a few groups.
    VecSExp list;
    bool stopped = false;
    {
        HDRProgressThread::CStoppableJob stoppable;
        CReplaceableLoad replaceable;
        HDRProgressThread progress(1, 1000);
        const qsizetype group = std::max(8, QThread::idealThreadCount());
        qsizetype from = 0;
        while (from < paths.size() && int(list.size()) < CExposureSeries::kMaxExposures &&
               !stoppable.stopRequested()) {
            CImageLoader checker;
            const qsizetype to = std::min(paths.size(), from + group);
            for (qsizetype i = from; i < to; ++i) checker.AddFile(paths.at(i), false);
            checker.Load();
            for (int i = 0; i < checker.Count(); ++i) {
                if (!checker.GetResult(i).ok || int(list.size()) >= CExposureSeries::kMaxExposures) continue;
                SExp e;
                e.path = paths.at(from + i);
                // Its decoder waits for the decode below: one decoder
                // process per file from the check to the picture.
                e.reader = checker.TakeReader(i);
                list.push_back(e);
            }
            from = to;
        }
        stopped = stoppable.stopRequested();
        if (stopped) {
            list.clear();
        } else if (from < paths.size()) {
            kfmodel::Progress().error(
                -1, kfload::DisplayName(paths.at(from)) + QStringLiteral(" (+%1): ").arg(paths.size() - from - 1) +
                        QCoreApplication::translate("CExposureSeries", "Nur ein Bild kann geladen werden."));
        }
        // A refusal in the log waits for the user when the window ends.
        stoppable.end();
    }
    if (stopped) logLoadStopped(paths.first());
    // Nothing readable chosen: the open photo stays.
    if (list.empty()) return false;
    // The preparation dialog comes before the open photo is given up, so that
    // its Cancel leaves that photo as it was.
    const bool newSeries = forceNewProject || !m_Document.m_pSeries;
    if (newSeries && !AskImportPreparation()) return false;
    if (!newSeries) {
        // Into the open series, which stays whatever happens to the file.
        if (!decodeAhead(list)) return false;
        return loadExposureLatitudeVecSExp(list, false, true);
    }
    // The open photo stays on screen, with its project, undo levels and
    // zoom, until the new one is complete: a stopped or failed load changes
    // nothing. The question about its unsaved work was answered above.
    std::unique_ptr<CExposureSeries> prepared = prepareSeries(list);
    if (!prepared) return false;
    if (m_Document.m_pSeries && !newProject()) return false;
    return installPreparedSeries(std::move(prepared));
}

std::unique_ptr<CExposureSeries> HDRMainWindow::prepareSeries(VecSExp& list) {
    const QString first = list.empty() ? QString() : list.front().path;
    // What the build of a series changes beyond it, given back when it is
    // stopped or fails: the open photo's scaling factor, source kind and
    // change count.
    const float scaling = MP_UI_GetScalingFactor();
    const int floatSource = MP_UI_GetFloatSourceFlag();
    const int changes = kfmodel::ChangeCounter();
    auto series = std::make_unique<CExposureSeries>(false);
    int loaded = 0;
    bool stopped = false;
    {
        // Stoppable before the progress window is made: it shows with its
        // stop button from the start, never as a modal window first.
        HDRProgressThread::CStoppableJob stoppable;
        CReplaceableLoad replaceable;
        // No preset tile is computed in the middle of the load.
        CLoadTilePause pause;
        {
            HDRProgressThread progress(loadSteps(), 0);
            if (decodeAhead(list)) {
                // Merged as it will be in the new project the photo opens in,
                // with its settings and its preview mode (the open photo's
                // comes back right after).
                const bool openProject = m_Document.m_pSeries != nullptr;
                const kfdocument::SMergeSettings merge = openProject ? newProjectMergeSettings() : mergeSettings();
                const bool openPreviewMode = kfmodel::PreviewMode();
                if (openProject) kfmodel::SetPreviewMode(CProgramSettings::StartPreviewMode());
                series->m_sMergeKernel = merge.kernel;
                std::memcpy(series->m_fParams, merge.params, sizeof series->m_fParams);
                series->m_fDynamics = merge.dynamics;
                series->StoreCalcState();
                m_PreparedMerge = merge;
                m_bPreparedInPreviewMode = kfmodel::PreviewMode();
                loaded = series->LoadImages(list);
                kfmodel::SetPreviewMode(openPreviewMode);
            }
            stopped = stoppable.stopRequested();
            stoppable.end();
        }
    }
    unloadDecoded(list);
    if (stopped || loaded == 0) {
        series.reset();
        MP_UI_SetScalingFactor(scaling);
        MP_UI_SetFloatSource(floatSource);
        kfmodel::SetChangeCounter(changes);
        if (stopped) logLoadStopped(first);
        return nullptr;
    }
    return series;
}

bool HDRMainWindow::installPreparedSeries(std::unique_ptr<CExposureSeries> prepared) {
    if (HDROperatorDockWidget* dock = OperatorDock()) dock->SyncDeGhostOptions();
    m_Document.m_pSeries = prepared.release();
    m_Document.m_pSeries->BecomeCurrent();
    // The series was computed for the new project's start state; should that
    // state not be what the photo was prepared in, the result is computed
    // again rather than shown for other settings.
    const kfdocument::SMergeSettings merge = mergeSettings();
    const bool mergeChanged = merge.kernel != m_PreparedMerge.kernel || merge.dynamics != m_PreparedMerge.dynamics ||
                              std::memcmp(merge.params, m_PreparedMerge.params, sizeof merge.params) != 0;
    if (mergeChanged || kfmodel::PreviewMode() != m_bPreparedInPreviewMode) {
        logLine(QStringLiteral("The new project's merge settings or preview mode differ: result computed again"));
        HDRProgressThread progress(1, 0);
        if (OperatorDock()) m_Document.SetMergeSettings(merge);
        m_Document.m_pSeries->CalculateHDR(true);
    }
    // The result computed for the photo counts as the new project's first change.
    kfmodel::CountChange();
    finishSeriesLoad();
    return m_Document.m_pSeries != nullptr;
}

int HDRMainWindow::loadSteps() const {
    // One step each for de-ghosting and exposure optimisation when the
    // preparation dialog asks for them, four for a full alignment, else three.
    const HDRRAWDevelopmentWindow* d = m_pRAWDevelopmentWindow;
    return d ? (d->AlignsOnImport() ? 4 : 3) + int(d->DeGhostsOnImport()) + int(d->OptimizesOnImport()) : 3;
}

void HDRMainWindow::logLoadStopped(const QString& path) {
    const qint64 ms = HDRProgressThread::msSinceStopRequest();
    logLine(QStringLiteral("Load stopped: ") + path +
            (ms >= 0 ? QStringLiteral(" (%1 ms after the stop; %2)").arg(ms).arg(kf::core::workAfterStopText())
                     : QString()));
}

bool HDRMainWindow::decodeAhead(VecSExp& list) {
    bool stopped = false;
    {
        // Inside a load's own stoppable progress these add nothing.
        HDRProgressThread::CStoppableJob stoppable;
        CReplaceableLoad replaceable;
        HDRProgressThread progress(1, 0);
        CImageLoader decoder;
        for (SExp& e : list) decoder.AddFile(e.path, true, std::move(e.reader));
        QElapsedTimer clock;
        clock.start();
        decoder.Load();
        stopped = stoppable.stopRequested();
        const qint64 decodeMs = clock.elapsed();
        for (int i = 0; i < decoder.Count() && !stopped; ++i)
            if (const FIBITMAP* b = decoder.GetResult(i).bitmap)
                logLine(QStringLiteral("Decoded %1: %2 x %3 in %4 ms")
                            .arg(list[size_t(i)].path)
                            .arg(FreeImage_GetWidth(const_cast<FIBITMAP*>(b)))
                            .arg(FreeImage_GetHeight(const_cast<FIBITMAP*>(b)))
                            .arg(decodeMs));
        for (int i = 0; i < decoder.Count(); ++i) {
            SExp& e = list[size_t(i)];
            const CImageLoader::Result& r = decoder.GetResult(i);
            e.bitmap = decoder.TakeBitmap(i);
            e.type = r.type;
            e.metadata = r.metadata;
            if (stopped) continue;
            // The refusals the series would make after the open photo had
            // gone are made here, while it is still on screen.
            if (!e.bitmap) {
                HDRProgressThread::message(-1, kfload::RefusalMessage(e.path, r.state, r.header), eMSG_ERROR, -1.0f);
            } else if (!CExposureSeries::LargeEnough(FreeImage_GetWidth(e.bitmap), FreeImage_GetHeight(e.bitmap))) {
                HDRProgressThread::message(-1, CExposureSeries::TooSmallRefusal(e.path), eMSG_ERROR, -1.0f);
                FreeImage_Unload(e.bitmap);
                e.bitmap = nullptr;
            }
        }
        stoppable.end();
    }
    if (stopped) unloadDecoded(list);
    // A file that gave no picture is not read a second time by the series.
    list.erase(std::remove_if(list.begin(), list.end(), [](const SExp& e) { return !e.bitmap; }), list.end());
    return !list.empty();
}

void HDRMainWindow::unloadDecoded(VecSExp& list) {
    for (SExp& e : list)
        if (e.bitmap) {
            FreeImage_Unload(e.bitmap);
            e.bitmap = nullptr;
        }
}

bool HDRMainWindow::loadExposureLatitudeVecSExp(VecSExp& list, bool forceNewProject, bool preparationAnswered) {
    (void)forceNewProject;
    const bool fresh = m_Document.m_pSeries == nullptr;
    if (!PrepareSeriesForOperator(!preparationAnswered)) {
        // The preparation dialog was cancelled: an empty new project.
        unloadDecoded(list);
        newProject();
        return false;
    }
    bool stopped = false;
    {
        // A series made for these files (the image browser's, the project
        // closed before) may be stopped like any load: the start page stays.
        std::optional<HDRProgressThread::CStoppableJob> stoppable;
        std::optional<CReplaceableLoad> replaceable;
        if (fresh) {
            stoppable.emplace();
            replaceable.emplace();
        }
        {
            HDRProgressThread progress(loadSteps(), 0);
            m_Document.m_pSeries->StoreCalcState();
            m_Document.m_pSeries->LoadImages(list);
            if (stoppable) {
                stopped = stoppable->stopRequested();
                stoppable->end();
            }
        }
    }
    if (stopped) {
        logLoadStopped(list.empty() ? QString() : list.front().path);
        delete m_Document.m_pSeries;
        m_Document.m_pSeries = nullptr;
        return false;
    }
    if (m_Document.m_pSeries->GetExposureCount() == 0) {
        delete m_Document.m_pSeries;
        m_Document.m_pSeries = nullptr;
        return false;
    }
    finishSeriesLoad();
    return m_Document.m_pSeries != nullptr;
}

void HDRMainWindow::finishSeriesLoad() {
    // The image type chosen in the dialog, 0 for none.
    const int motive = m_pRAWDevelopmentWindow ? m_pRAWDevelopmentWindow->GetImageType() : 0;
    countStatistic(QStringLiteral("m_iRawDevMotiv%1").arg(motive).toLatin1().constData());
    SwitchToWorkingView(false, false);
    AddHistoryEntry(false);
    // The first result of a photo just opened is the program's own work, not
    // the user's: nothing asks to save the photo until the user changes it.
    if (saveProjectAct) saveProjectAct->setEnabled(false);
    UpdateWindowTitle();
    std::printf("Series loaded: %d exposure(s)\n", m_Document.m_pSeries ? m_Document.m_pSeries->GetExposureCount() : 0);
    std::fflush(stdout);
}
