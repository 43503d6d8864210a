// The main window's doors to the result history and the project files: it
// gathers what only it knows (the current series, the picture shown, the
// project path, the undo level, the options) and hands it to the history
// store and the project writer, under the progress service.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "core/mp_timing.h"
#include "dialogs/historyview/history_view.h"
#include "dialogs/timeline/timeline_dock.h"
#include "core/mp_settings.h"
#include "files/history/history_store.h"
#include "files/project/project_writer.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "platform/file_names.h"

namespace {

// The browser's view of the program: the main window's lists with their
// progress window, the clearing and the options' safety switch.
class CMainWindowHistoryHost final : public IHistoryViewHost {
public:
    explicit CMainWindowHistoryHost(HDRMainWindow* window) : m_pWindow(window) {}
    void CreateHistoryLists(QStringList* projects, QStringList* images) override {
        // The browser asks for both lists with progress, so this call takes the branch of
        // CreateHistoryLists that puts up the progress service.
        m_pWindow->CreateHistoryLists(projects, images, true, true, true);
    }
    void ClearHistoryFolder() override { m_pWindow->ClearHistoryFolder(); }
    bool AskSafetyQuestions() const override {
        const HDROptionsWindow* options = m_pWindow->m_pOptionsWindow;
        // Without an options window or its checkbox the answer is false; both pointers are tested
        // because the host may be asked while either is absent.
        return options && options->m_pAutoSafeBoxCheckBox && options->m_pAutoSafeBoxCheckBox->isChecked();
    }

private:
    HDRMainWindow* m_pWindow;
};

}  // namespace

// ---- result history ----

void HDRMainWindow::createHistoryWindow() {
    // The start time is taken before the view is built, so that the logged step covers the whole
    // construction.
    const double t = MP_UI_GetTimeStamp();
    auto* host = new CMainWindowHistoryHost(this);
    m_pHistoryView = new HDRHistoryView(this, host);
    m_pHistoryView->setObjectName(QStringLiteral("history_window"));
    // The host is no QObject and has no parent to free it. Qt emits destroyed from the QObject
    // base destructor, after the view's own destructor has run, so the view can still use the host
    // while it is being torn down.
    connect(m_pHistoryView, &QObject::destroyed, [host] { delete host; });
    logStep(t, " ms - createHistoryWindow");
}

// The name is appended without a separator, so the user folder has to end in a slash. The stores
// built in the methods below all take their folder from here.
QString HDRMainWindow::GetHistoryFolder() const { return getUserFolder() + QStringLiteral("History/"); }

// Collects the entry's data from the document and the series, and returns true only when the store
// answers with an entry number other than 0.
bool HDRMainWindow::AddHistoryEntry(bool project) {
    kf::files::SHistoryEntryData data;
    data.isProject = project;
    data.projectPath = Document().m_strProjectPath;
    // A clock set in m_fnHistoryNow takes precedence over the system time.
    data.when = m_fnHistoryNow ? m_fnHistoryNow() : QDateTime::currentDateTime();
    data.locale = m_historyLocale;
    // The document's own series comes first and the current one is the fallback. Both may be
    // missing: the fill call then receives null and the picture fields below keep their initial
    // values.
    CExposureSeries* series = m_Document.m_pSeries ? m_Document.m_pSeries : CExposureSeries::GetCurrent();
    kf::files::FillHistoryEntryFromSeries(data, series);
    if (series) {
        // The picture shown: the series' result, or in the post-processing
        // stage the working buffer of the same size.
        int width = 0, height = 0;
        // GetCurrentImage reports the size through its two arguments, so the size fields can only
        // be set after this call.
        data.thumbnailSource = GetCurrentImage(width, height);
        data.sourceWidth = width;
        data.sourceHeight = height;
    }
    const quint64 n = kf::files::CHistoryStore(GetHistoryFolder()).AddEntry(data);
    // The view is told only about an entry that was really added, and only if createHistoryWindow
    // has already made one.
    if (n != 0 && m_pHistoryView) m_pHistoryView->ResetPosition(project);
    return n != 0;
}

void HDRMainWindow::CreateHistoryLists(QStringList* projects, QStringList* images, bool collectProjects,
                                       bool collectImages, bool progress) {
    const kf::files::CHistoryStore store(GetHistoryFolder());
    // The quiet path returns before a progress service is constructed; the last argument tells the
    // store the same choice.
    if (!progress) {
        store.CreateLists(projects, images, collectProjects, collectImages, false);
        return;
    }
    // The service is a local object that has to outlive the list building: it is destroyed when
    // the method returns, after CreateLists is done.
    HDRProgressThread service(1, 125);
    HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Verlauf aktualisieren"));
    store.CreateLists(projects, images, collectProjects, collectImages, true);
}

// No store is kept between calls. This method and the others that need the folder build a
// temporary one, so a changed user folder takes effect at the next call.
void HDRMainWindow::ClearHistoryFolder() { kf::files::CHistoryStore(GetHistoryFolder()).Clear(); }

unsigned HDRMainWindow::GetHistoryIndex() const {
    return unsigned(kf::files::CHistoryStore(GetHistoryFolder()).GetIndex());
}
void HDRMainWindow::SetHistoryIndex(unsigned index) { kf::files::CHistoryStore(GetHistoryFolder()).SetIndex(index); }
bool HDRMainWindow::IsHistoryEntryProject(unsigned n) const {
    return kf::files::CHistoryStore(GetHistoryFolder()).IsEntryProject(n);
}
bool HDRMainWindow::IsHistoryEntryValid(unsigned n) const {
    return kf::files::CHistoryStore(GetHistoryFolder()).IsEntryValid(n);
}
// This query and those below that take a path go to static functions of the store: they need no
// history folder, unlike the ones that take an entry number.
bool HDRMainWindow::IsHistoryFileValid(const QString& p) { return kf::files::CHistoryStore::IsFileValid(p); }
QString HDRMainWindow::GetHistoryDateTime(const QString& p) { return kf::files::CHistoryStore::DateTimeOf(p); }
int HDRMainWindow::GetHistoryImageCount(const QString& p) { return kf::files::CHistoryStore::ImageCountOf(p); }
qint64 HDRMainWindow::GetHistoryNumberOfDay(const QString& p) { return kf::files::CHistoryStore::NumberOfDayOf(p); }
QString HDRMainWindow::GetHistoryCameraData(const QString& p) { return kf::files::CHistoryStore::CameraDataOf(p); }
int HDRMainWindow::GetHistoryWidth(const QString& p) { return kf::files::CHistoryStore::WidthOf(p); }
int HDRMainWindow::GetHistoryHeight(const QString& p) { return kf::files::CHistoryStore::HeightOf(p); }
QString HDRMainWindow::GetHistoryProjectPath(const QString& p) { return kf::files::CHistoryStore::ProjectPathOf(p); }
QStringList HDRMainWindow::GetHistoryImagePaths(const QString& p) { return kf::files::CHistoryStore::ImagePathsOf(p); }
void HDRMainWindow::RemoveDuplicateHistoryEntries(unsigned n) {
    kf::files::CHistoryStore(GetHistoryFolder()).RemoveDuplicates(n);
}
void HDRMainWindow::CleanupHistoryEntries() { kf::files::CHistoryStore(GetHistoryFolder()).Cleanup(); }

// ---- project files ----

bool HDRMainWindow::WriteProjectFile() {
    // The mode is stored in the window's member, not just in the request, so it stays set after
    // the method returns, even when the write fails.
    m_iSaveMode = kfmodel::kLosslessCodingMode;
    kf::files::SProjectWriteRequest request;
    request.projectPath = Document().m_strProjectPath;
    request.userFolder = getUserFolder();
    request.postProcessing = !IsExposureStage();
    request.saveMode = m_iSaveMode;
    request.isActualProjectUndo = Document().m_bIsActualProjectUndo;
    request.undoLevel = Document().m_iUndoLevel;
    request.undoSave = MP_UI_GetUndoSave() != 0;
    bool written = false;
    {
        // The inner block ends the progress service as soon as the writer returns, before the
        // action and the title are touched.
        HDRProgressThread service(1, 0);
        written = kf::files::WriteProjectFile(request);
    }
    if (!written) return false;
    // Reached only after a successful write. A failed one leaves the save action as it was, so the
    // user can try again.
    if (saveProjectAct) saveProjectAct->setEnabled(false);
    UpdateWindowTitle();
    return true;
}

// Returns true when path may be written. The text needs a %1, which takes the path in the
// platform's notation.
bool HDRMainWindow::confirmCompletedName(const QString& chosen, const QString& path, const QString& title,
                                         const QString& text) {
    // The save dialog asked about the name as typed when it could see the
    // file; a file under the completed name, or under a byte name Qt's file
    // classes cannot reach (a Latin-1 name, say), would be replaced without
    // a word - the user's own photo among them.
    if (!kf::platform::pathExists(path)) return true;
    // Both conditions are needed for the dialog to have asked already. If "sunset" was typed and
    // completed to "sunset.tiff", the names differ and the question follows, since the dialog only
    // knew "sunset".
    if (path == chosen && QFileInfo::exists(path)) return true;
    return GUI::Dialogs().Question(this, title, text.arg(QDir::toNativeSeparators(path)), tr("Ja"), tr("Nein"), false,
                                   QMessageBox::Warning);
}

bool HDRMainWindow::saveProjectAs() {
    QString start = DialogStartFolder();
    const QString projectsPath = m_pOptionsWindow ? m_pOptionsWindow->getProjectsPath() : QString();
    // A projects folder from the options wins over the folder the dialogs last used.
    if (!projectsPath.isEmpty()) start = projectsPath;
    const CExposureSeries* series = m_Document.m_pSeries ? m_Document.m_pSeries : CExposureSeries::GetCurrent();
    QString name = series ? series->GetDefaultFileName(30) : QString();
    if (name.isEmpty()) name = tr("MyProject");
    const QString chosen = GUI::Dialogs().SaveFile(this, tr("Projekt speichern"), start + QLatin1Char('/') + name,
                                                   m_strProjectSaveFilter, nullptr);
    if (chosen.isEmpty()) return false;
    // The folder is remembered only when none is set in the options. This happens before the
    // overwrite question, so a declined question still moves the start folder.
    if (projectsPath.isEmpty()) SetLastUsedValue(chosen, QStringLiteral("lastDialogPath"), true);
    const QString path = kf::files::WithProjectEnding(chosen);
    if (!confirmCompletedName(chosen, path, tr("Projekt überschreiben?"),
                              tr("Die Projektdatei %1 existiert bereits. Wollen Sie sie ersetzen?")))
        return false;
    const QString previous = Document().m_strProjectPath;
    // The path must be in the document before WriteProjectFile is called, because that method
    // reads its target from there. The old value is kept for the failure branch.
    Document().m_strProjectPath = path;
    countStatistic("m_iProjectsSaved");
    if (!WriteProjectFile()) {
        // Nothing was saved there: later plain saves keep the old place.
        Document().m_strProjectPath = previous;
        return false;
    }
    // The entry comes after the write, when the document holds the new path that AddHistoryEntry
    // reads. Its result is not passed on: a missing history entry does not make the save a
    // failure.
    AddHistoryEntry(true);
    return true;
}

bool HDRMainWindow::copyDir(const QString& source, const QString& destination, bool overwrite) {
    return kf::files::CopyDir(source, destination, overwrite);
}

bool HDRMainWindow::removeDir(const QString& folder) { return kf::files::RemoveDir(folder); }

void HDRMainWindow::clearUndo() {
    {
        // The progress service covers only the deletion of the folders; the level and the timeline
        // are reset once it is gone.
        HDRProgressThread service(1, 0);
        kf::files::ClearUndoFolders(getUserFolder());
    }
    Document().m_iMaxUndoLevel = -1;
    if (Timeline()) {
        Timeline()->SetSwitching(false);
        Timeline()->Clear();
    }
}
