// Undo levels and their timeline dock: writing the open project as a new
// level with its pictures, loading a level back in place of the open
// project, the undo actions, pruning old levels and the levels a project
// brings along.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "app/statistic.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "dialogs/timeline/timeline_dock.h"
#include "files/project/project_writer.h"
#include "files/undo/undo_levels.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "model/model_services.h"

namespace {

// Adapter through which the timeline dock reaches the main window. It keeps no state of its own,
// so each answer is current at the time of the call. The window pointer is borrowed;
// createTimelineDock ties the adapter's lifetime to the dock.
class CMainWindowTimelineHost final : public ITimelineHost {
public:
    explicit CMainWindowTimelineHost(HDRMainWindow* window) : m_pWindow(window) {}
    QString UserFolder() const override { return m_pWindow->getUserFolder(); }
    void SaveUndoPoint() override { m_pWindow->SaveUndoPoint(); }
    bool LoadUndoPoint(int level) override { return m_pWindow->LoadUndoPoint(level); }
    int UndoLevel() const override { return m_pWindow->Document().m_iUndoLevel; }
    void SetUndoLevel(int level) override { m_pWindow->SetUndoLevel(level); }
    void SyncTimelineWindow() override { m_pWindow->SyncTimelineWindow(); }
    int ChangeCounter() const override { return kfmodel::ChangeCounter(); }
    // Either pointer may be null when the caller wants one dimension only; the locals are there
    // because the window fills references.
    void HoverPreviewSize(int* width, int* height) const override {
        int w = 0, h = 0;
        m_pWindow->GetHoverPreviewSize(w, h);
        if (width) *width = w;
        if (height) *height = h;
    }
    QRect MainWindowGeometry() const override { return m_pWindow->geometry(); }
    double FreeDiskSpaceGB() const override {
        // A query that leaves freeGB untouched shows up as -1.0, which no real disk can report.
        double total = -1.0, freeGB = -1.0;
        MP_UI_GetDiskSpaceGB(m_pWindow->getUserFolder().toUtf8().constData(), &total, &freeGB);
        return freeGB;
    }
    bool AskSafetyQuestions() const override {
        const HDROptionsWindow* o = m_pWindow->m_pOptionsWindow;
        // False without an options window or check box. CheckUndoSpace consults the same box
        // before it asks its own question.
        return o && o->m_pAutoSafeBoxCheckBox && o->m_pAutoSafeBoxCheckBox->isChecked();
    }
    void ReportError(const QString& text) override {
        kf::log::write("%s\n", qPrintable(text));
        GUI::Dialogs().Notice(m_pWindow, QCoreApplication::translate("HDRMainWindow", "Warnung"), text,
                              QCoreApplication::translate("HDRMainWindow", "Ok"), QMessageBox::Warning);
    }
    void RemovalProgress(float fraction) override {
        // Works inside the step that CheckUndoSpace opens with the same constant before it starts
        // the removal.
        HDRProgressThread::stepProgress(kf::files::kClearUndoStep, fraction);
    }

private:
    HDRMainWindow* m_pWindow;
};

// Restores a process-wide core switch when the scope ends.
class CScopedSwitch {
public:
    // The old value is read in the initialiser list, before the body sets the new one; swapping
    // the two would restore the wrong value.
    CScopedSwitch(int (*get)(), void (*set)(int), int value) : m_set(set), m_old(get()) { set(value); }
    ~CScopedSwitch() { m_set(m_old); }
    // A copy would restore the switch a second time, possibly after someone else has changed it.
    CScopedSwitch(const CScopedSwitch&) = delete;
    CScopedSwitch& operator=(const CScopedSwitch&) = delete;

private:
    void (*m_set)(int);
    int m_old;
};

// The date follows the user's locale while the time keeps a fixed 24-hour form, such as 14:07:09.
QString undoDateTimeNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
           locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
}

}  // namespace

// An unchecked cast, valid because createTimelineDock stores exactly this type. It yields null
// before the dock exists, so callers test m_pTimelineDock first.
HDRTimelineDockWidget* HDRMainWindow::Timeline() const { return static_cast<HDRTimelineDockWidget*>(m_pTimelineDock); }

void HDRMainWindow::createTimelineDock() {
    const double t = MP_UI_GetTimeStamp();
    m_pTimelineHost = new CMainWindowTimelineHost(this);
    auto* dock = new HDRTimelineDockWidget(tr("Timeline Window"), this, m_pTimelineHost);
    dock->setObjectName(QStringLiteral("timeline_window"));
    dock->hide();
    connect(dock, &HDRTimelineDockWidget::SigClosed, this, &HDRMainWindow::OnTimelineWindowClosed);
    // The lambda captures the bare pointer instead of this, as the dock may go down while the
    // window itself is being destroyed. QObject emits destroyed from its base destructor, so the
    // host is still there while the dock's own destructor runs.
    ITimelineHost* host = m_pTimelineHost;
    connect(dock, &QObject::destroyed, [host] { delete host; });
    m_pTimelineDock = dock;
    logStep(t, " ms - createTimelineDock");
}

// Keeps the timeline action checked exactly while undo points exist. With 3 points and an
// unchecked action it triggers once; with 0 points and a checked one it triggers once; otherwise
// nothing happens. It uses trigger and not setChecked so that the handlers of the action's
// triggered signal run as well.
void HDRMainWindow::SyncTimelineWindow() {
    if (!m_pTimelineDock || !timelineWindowAct) return;
    const int points = Timeline()->GetUndoPointCount();
    if (points > 0 && !timelineWindowAct->isChecked()) timelineWindowAct->trigger();
    else if (points == 0 && timelineWindowAct->isChecked()) timelineWindowAct->trigger();
}

// Asks the timeline how many of the oldest levels have to go for the configured level count and
// disk reserve, then removes them under a progress display. Without the reserve spin box the
// reserve is 0.0.
void HDRMainWindow::CheckUndoSpace(bool ask) {
    if (!m_pOptionsWindow || !m_pTimelineDock) return;
    auto reserve = [this] {
        return m_pOptionsWindow->m_pUndoSafetySpinBox ? m_pOptionsWindow->m_pUndoSafetySpinBox->value() : 0.0;
    };
    const int count = m_pOptionsWindow->getUndoLevelCount();
    const int n = Timeline()->CalcUndoPointsToRemove(count, reserve());
    if (n <= 0) return;
    // The question needs both the caller's wish and the option. If either is missing the levels
    // are removed without asking; answering no leaves them all in place.
    if (ask && m_pOptionsWindow->m_pAutoSafeBoxCheckBox && m_pOptionsWindow->m_pAutoSafeBoxCheckBox->isChecked()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Undo-Speicherplatz"),
                          tr("Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie "
                             "die Undo-Punkte automatisch bereinigen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.setYesDefault();
        if (!GUI::Dialogs().RunMessageBox(box)) return;
    }
    // Has to stay in scope until the removal returns, because RemovalProgress reports into it.
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(kf::files::kClearUndoStep, false);
    HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen"));
    Timeline()->RemoveOldestUndoPoints(count, reserve(), n);
}

// ---- writing a level ----

bool HDRMainWindow::SaveUndoPoint() {
    // SaveUndoPoint lets the normal project writer do the work by pointing the document at the
    // level's folder for a while. Path, save switch and action state are therefore remembered
    // first and put back on success and failure alike. It returns true only if the project and,
    // where there is an image, both picture files were written.
    const QString projectPath = Document().m_strProjectPath;
    const bool saveEnabled = saveProjectAct && saveProjectAct->isEnabled();
    const int undoSave = MP_UI_GetUndoSave();
    MP_UI_SetUndoSave(0);
    const int previousLevel = Document().m_iUndoLevel, previousMax = Document().m_iMaxUndoLevel;
    const int previousChanges = kfmodel::ChangeCounter();

    // From level 2 this moves to 3, and n names the folder used from here on. Level and maximum
    // were saved above so that a failure can undo the step.
    SetUndoLevel(Document().m_iUndoLevel + 1);
    const int n = Document().m_iUndoLevel;
    // Stays at this value if the level succeeds; the failure branch puts the earlier count back.
    kfmodel::SetChangeCounter(2);
    Document().m_bIsActualProjectUndo = true;
    const QString user = getUserFolder();
    const QString folder = kf::files::UndoLevelFolder(user, n);
    Document().m_strProjectPath = kf::files::UndoProjectPath(user, n);

    bool written = false;
    {
        // Both switches apply to the project file alone: the closing brace restores them before
        // any picture is written.
        const CScopedSwitch compression(MP_UI_GetCompression, MP_UI_SetCompression, 1);
        const CScopedSwitch tasks(MP_UI_GetMultiThreadedTasks, MP_UI_SetMultiThreadedTasks, 1);
        written = WriteProjectFile();
    }
    if (getUndoAct) getUndoAct->setEnabled(true);
    // Writing a level is not a save of the user's project, so the action returns to the state it
    // had before.
    if (saveProjectAct) saveProjectAct->setEnabled(saveEnabled);

    bool pictures = false;
    kf::files::SRgb16Picture thumb;
    if (written) {
        int width = 0, height = 0;
        const unsigned short* image = GetCurrentImage(width, height);
        int canvasWidth = 0, canvasHeight = 0;
        kf::files::UndoCanvasSize(GUI::DefaultScreenSize().width(), &canvasWidth, &canvasHeight);
        // Without a picture (no series, empty result) the level holds the
        // project only.
        const kf::files::SRgb16Picture canvas = kf::files::BuildUndoCanvas(
            image, width, height, canvasWidth, canvasHeight, MP_UI_GetBackgroundColor());
        if (!canvas.IsEmpty()) {
            // Made from the canvas and not from the image, so that both pictures show the same
            // framing.
            thumb = kf::files::BuildUndoThumbnail(canvas);
            HDRProgressThread service(1, 0);
            // The thumbnail is attempted only after the canvas picture was saved. Failure of
            // either clears written and leads to the removal of the whole level below.
            written = SaveImageFile(folder + QStringLiteral("undo.pn8"), canvas.pixels.data(), 98, false,
                                    canvas.width, canvas.height, QString(), nullptr) &&
                      kf::files::WriteUndoThumbnail(folder + QLatin1String(kf::files::kUndoThumbFile), thumb);
            if (!written)
                HDRProgressThread::message(kf::files::kWriteStep,
                                           tr("Dateifehler:") + QLatin1Char(' ') + folder +
                                               QLatin1Char(' ') + tr("konnte nicht erstellt werden"),
                                           2, -1.0f);
            // Set even after a failed write, which has no effect because it is read only when
            // written is true.
            pictures = true;
        }
    }

    if (written) {
        // The hook m_fnUndoDateTimeText, when set, replaces the clock, which gives a fixed text.
        const QString text = m_fnUndoDateTimeText ? m_fnUndoDateTimeText() : undoDateTimeNow();
        if (m_pTimelineDock)
            Timeline()->AddUndoPoint(pictures ? thumb.pixels.data() : nullptr, kf::files::kUndoThumbWidth,
                                     kf::files::kUndoThumbHeight, n, text, true);
        kf::files::WriteUndoDateTime(folder, m_fnUndoDateTimeText ? m_fnUndoDateTimeText() : undoDateTimeNow());
        countStatistic("m_iUndoSaved");
    } else {
        // A level that is not complete on disk is no level: the count, the
        // strip and the folders stay as they were.
        kf::files::RemoveDir(user + QStringLiteral("temp%1").arg(n));
        // Assigned on both sides of SetUndoLevel: the call sees the old maximum, and whatever it
        // does to the maximum is overwritten afterwards.
        Document().m_iMaxUndoLevel = previousMax;
        SetUndoLevel(previousLevel);
        Document().m_iMaxUndoLevel = previousMax;
        kfmodel::SetChangeCounter(previousChanges);
        // Levels count from 0, so a negative level means there is nothing to go back to.
        if (getUndoAct) getUndoAct->setEnabled(Document().m_iUndoLevel >= 0);
    }

    Document().m_bIsActualProjectUndo = false;
    MP_UI_SetUndoSave(undoSave);
    // From here the document names the user's file again; the title is refreshed only after that.
    Document().m_strProjectPath = projectPath;
    UpdateWindowTitle();
    SyncTimelineWindow();
    return written;
}

// ---- loading a level ----

bool HDRMainWindow::LoadUndoPoint(int level) {
    const QString user = getUserFolder();
    // Checked before anything is reset: a level that is not there must not
    // cost the open project.
    if (!kf::files::IsUndoLevelComplete(user, level)) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Projektdateien unvollständig."), QString(),
                          tr("Abbrechen"));
        GUI::Dialogs().RunMessageBox(box);
        return false;
    }
    // Everything that belongs to the session and not to the level is remembered before newProject
    // and put back after it. From newProject on the open project is gone, so the restoring below
    // also runs when openProject fails, and the caller learns of it through the return value.
    const QString projectPath = Document().m_strProjectPath;
    const bool saveEnabled = saveProjectAct && saveProjectAct->isEnabled();
    const QString levelPath = kf::files::UndoProjectPath(user, level);

    const int ask = MP_UI_GetAskToSaveProject();
    // Held at 0 across newProject and openProject, so that both run under the same setting, and
    // given back after them.
    MP_UI_SetAskToSaveProject(0);
    const int compression = MP_UI_GetCompression();
    MP_UI_SetCompression(1);

    // Loading must not change the numbering. If level 1 is loaded while m_iUndoLevel is 4, it is 4
    // again afterwards and the next SaveUndoPoint goes for 5.
    const int undoLevel = Document().m_iUndoLevel;
    const int highest = m_pTimelineDock ? Timeline()->HighestIndex() : -1;
    const QString importApplication = m_strImportApplication, sourcePath = m_strSourcePath,
                  exportImage = m_strExportImage, pluginType = m_strPluginType, importPath = m_strImportPath,
                  exportPath = m_strExportPath;

    newProject();
    m_strImportApplication = importApplication;
    m_strSourcePath = sourcePath;
    m_strExportImage = exportImage;
    m_strPluginType = pluginType;
    m_strImportPath = importPath;
    m_strExportPath = exportPath;
    // Comes after the strings are back in place, and before the level is opened.
    SetImportApplication(importApplication, pluginType);

    const bool loaded = openProject(levelPath);

    // The strip's highest index goes back too, so it stays in step with the document's level.
    if (m_pTimelineDock) Timeline()->SetHighestIndex(highest);
    Document().m_iUndoLevel = undoLevel;
    MP_UI_SetCompression(compression);
    MP_UI_SetAskToSaveProject(ask);

    if (getUndoAct) getUndoAct->setEnabled(Document().m_iUndoLevel >= 0);
    if (saveProjectAct) saveProjectAct->setEnabled(saveEnabled);
    countStatistic("m_iUndoLoaded");
    // Without this a later save would go into the level's folder instead of the user's project
    // file.
    Document().m_strProjectPath = projectPath;
    UpdateWindowTitle();
    if (m_pTimelineDock) Timeline()->UpdateTitle();
    return loaded;
}

// ---- the undo actions ----

void HDRMainWindow::setUndo() {
    // The new level is written first, so the space check that follows already takes it into
    // account. The check runs whatever the save returned.
    SaveUndoPoint();
    CheckUndoSpace(true);
}

// Steps back by loading the current level and then dropping it from the strip. Does nothing
// without a level or a dock.
void HDRMainWindow::getUndo() {
    const int level = Document().m_iUndoLevel;
    if (level < 0 || !m_pTimelineDock) return;
    // Marks the load as a switch between levels; it is cleared before RemoveUndoPoint and also
    // after a failed load.
    Timeline()->SetSwitching(true);
    const bool loaded = LoadUndoPoint(level);
    Timeline()->SetSwitching(false);
    // Only a level that was really taken over leaves the strip.
    if (loaded) Timeline()->RemoveUndoPoint(level);
}

// ---- levels a project brings along ----

void HDRMainWindow::AddRecoveredUndoPoints(int level) {
    // Rebuilds the strip from the level folders on disk, from 0 up to and including the given
    // level. A level of -1 leaves an empty strip, and the loop with its division by level + 1 is
    // not entered.
    if (!m_pTimelineDock) return;
    Timeline()->SetSwitching(false);
    Timeline()->Clear();
    const QString user = getUserFolder();
    for (int i = 0; i <= level; ++i) {
        const QString folder = kf::files::UndoLevelFolder(user, i);
        kf::files::SRgb16Picture thumb;
        if (!kf::files::ReadUndoThumbnail(folder + QLatin1String(kf::files::kUndoThumbFile), &thumb))
            kf::log::write("%s%s is missing or not a thumbnail\n", qPrintable(folder), kf::files::kUndoThumbFile);
        // A level with no readable thumbnail is still added, with null pixels, so that the strip's
        // entries keep matching the folder numbers.
        Timeline()->AddUndoPoint(thumb.IsEmpty() ? nullptr : thumb.pixels.data(), thumb.width, thumb.height, i,
                                 kf::files::ReadUndoDateTime(folder), true);
        // Covers the last fifth of the step: with level 3 the four passes report 0.85, 0.9, 0.95
        // and 1.0.
        HDRProgressThread::stepProgress(16, 0.8f + 0.2f * float(i + 1) / float(level + 1));
    }
    SyncTimelineWindow();
}
