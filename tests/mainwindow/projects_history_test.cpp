// The main window's project and history doors: "save as" through the dialog
// service with its history entry, the completed name's overwrite question,
// a failed save reported as such, image entries with their thumbnail, the
// browser built at start with its keys, and clearing the undo levels.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <unistd.h>

#include "app/options_window.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "dialogs/historyview/history_view.h"
#include "files/series_fixture.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace projects_history_test {

namespace {

// A home folder of its own with answered dialogs and a fixed clock and
// locale for the history's dates.
struct ProjectFixture {
    ProjectFixture() : m_oldHome(qgetenv("HOME")) {
        qputenv("HOME", m_home.path().toLocal8Bit());
        GUI::SetDialogService(&dialogs);
        window = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        window->m_fnHistoryNow = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); };
        window->m_historyLocale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        EXPECT_TRUE(m_work.isValid());
    }
    ~ProjectFixture() {
        window.reset();
        GUI::SetDialogService(nullptr);
        qputenv("HOME", m_oldHome);
    }
    QString user() const { return window->getUserFolder(); }
    QString work() const { return m_work.path(); }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QTemporaryDir m_work;
    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<HDRMainWindow> window;
};

// Stands for the exposure series dock: while it shows, the window is in the
// exposure stage and its picture is the series' result.
class StubSeriesDock : public HDRDockWidget {
public:
    using HDRDockWidget::HDRDockWidget;
    void getInfoText(QString& text) override { text.clear(); }
};

void enterExposureStage(HDRMainWindow* w) {
    auto* dock = new StubSeriesDock(QStringLiteral("Belichtungsreihe"), w);
    w->m_pExposureSeriesDock = dock;
    dock->show();
}

// Keeps the progress log away from the progress window while installed, so
// an error report does not wait for a click.
class LogRecorder final : public kf::core::IProgressHook {
public:
    LogRecorder() : m_previous(&kf::core::progressHook()) { kf::core::setProgressHook(this); }
    ~LogRecorder() override { kf::core::setProgressHook(m_previous); }
    void message(int, const QString& text, int type, float) override {
        if (type == 2) errors << text;
    }
    QStringList errors;

private:
    kf::core::IProgressHook* m_previous;
};

}  // namespace

TEST(ProjectFiles, SaveAsWritesTheProjectAndRecordsIt) {
    ProjectFixture f;
    kftest::FixtureImages images(1, 400, 300, QStringLiteral("Hafen"));
    auto series = kftest::LoadSeries(images.paths());
    HDRMainWindow* w = f.window.get();
    w->Document().m_pSeries = series.get();
    enterExposureStage(w);
    w->saveProjectAct->setEnabled(true);

    // Cancelled: nothing changes.
    f.dialogs.AnswerSaveFile(QString());
    EXPECT_FALSE(w->saveProjectAs());
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());
    ASSERT_EQ(f.dialogs.Requests().size(), 1);
    EXPECT_EQ(f.dialogs.Requests()[0].title, "Projekt speichern");
    // Nothing remembered yet: the dialog starts in the photo's folder, not
    // in the file system's root.
    EXPECT_EQ(f.dialogs.Requests()[0].value, QFileInfo(images.paths()[0]).absolutePath() + "/Hafen_0");
    EXPECT_EQ(f.dialogs.Requests()[0].filter, w->m_strProjectSaveFilter);

    // A name without the ending gets it; the folder is remembered.
    f.dialogs.AnswerSaveFile(f.work() + "/Hafen");
    ASSERT_TRUE(w->saveProjectAs());
    const QString project = f.work() + "/Hafen.keenframeProject";
    EXPECT_EQ(w->Document().m_strProjectPath, project);
    EXPECT_EQ(QSettings(project, QSettings::IniFormat).value("Version").toInt(), 200);
    EXPECT_EQ(QSettings(project, QSettings::IniFormat).value("PostProcessing").toString(), "false");
    EXPECT_TRUE(QFileInfo(f.work() + "/Hafen.keenframedata").isDir());
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(w->windowTitle().contains('*'));
    EXPECT_EQ(w->GetLastUsedValue("lastDialogPath"), f.work());

    // The project entry of the history with its thumbnail.
    const QString history = w->GetHistoryFolder();
    EXPECT_EQ(history, f.user() + "History/");
    const QSettings entry(history + "hist_000000001.ini", QSettings::IniFormat);
    EXPECT_EQ(entry.value("IsProject").toString(), "true");
    EXPECT_EQ(entry.value("ProjectPath").toString(), project);
    EXPECT_EQ(entry.value("ImagePath_00000").toString(), images.paths()[0]);
    EXPECT_EQ(entry.value("Date").toString(), "Monday, 14 December 2026");
    const QImage thumb(history + "image_000000001.png");
    EXPECT_EQ(thumb.size(), QSize(258, 193));

    // The completed name exists: asked first; no keeps the old file.
    const QByteArray before = [&] {
        QFile file(project);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    f.dialogs.AnswerSaveFile(f.work() + "/Hafen");
    f.dialogs.AnswerNo();
    EXPECT_FALSE(w->saveProjectAs());
    ASSERT_EQ(f.dialogs.Requests().size(), 4);
    EXPECT_EQ(f.dialogs.Requests()[3].title, "Projekt überschreiben?");
    EXPECT_TRUE(f.dialogs.Requests()[3].text.contains("Hafen.keenframeProject"));
    QFile again(project);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
    EXPECT_EQ(QDir(history).entryList({"hist_*"}).size(), 1);
    // Yes replaces it; the same project twice leaves one entry.
    f.dialogs.AnswerSaveFile(f.work() + "/Hafen");
    f.dialogs.AnswerYes();
    EXPECT_TRUE(w->saveProjectAs());
    EXPECT_EQ(QDir(history).entryList({"hist_*"}), QStringList({"hist_000000002.ini"}));
    EXPECT_EQ(f.dialogs.Mismatches(), 0);
    w->Document().m_pSeries = nullptr;
}

TEST(ProjectFiles, OptionsFolderWinsAndAFailedSaveIsReported) {
    ProjectFixture f;
    kftest::FixtureImages images(1, 320, 240);
    auto series = kftest::LoadSeries(images.paths());
    HDRMainWindow* w = f.window.get();
    w->Document().m_pSeries = series.get();
    const QString projects = f.work() + "/Projekte";
    QDir().mkpath(projects);
    w->m_pOptionsWindow->m_pPathLineEdit[0]->setText(projects);
    w->SetLastUsedValue(f.work() + "/elsewhere/x", "lastDialogPath", true);

    // The data folder cannot be made: false, the old path kept, no entry.
    QFile blocker(projects + "/Mole.keenframedata");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w->Document().m_strProjectPath = "/old/place.keenframeProject";
    f.dialogs.AnswerSaveFile(projects + "/Mole.keenframeProject");
    {
        LogRecorder log;
        EXPECT_FALSE(w->saveProjectAs());
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_TRUE(log.errors[0].startsWith("Dateifehler: "));
    }
    EXPECT_TRUE(f.dialogs.Requests()[0].value.startsWith(projects + "/"));
    EXPECT_EQ(w->GetLastUsedValue("lastDialogPath"), f.work() + "/elsewhere");
    EXPECT_EQ(w->Document().m_strProjectPath, "/old/place.keenframeProject");
    EXPECT_FALSE(QFileInfo::exists(w->GetHistoryFolder() + "hist_000000001.ini"));
    w->Document().m_pSeries = nullptr;
}

TEST(ProjectFiles, ImageEntriesAndTheBrowser) {
    ProjectFixture f;
    HDRMainWindow* w = f.window.get();
    auto* view = qobject_cast<HDRHistoryView*>(w->findChild<QDialog*>("history_window"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, w->m_pHistoryView);
    // Its keys come from the program's shortcut file.
    EXPECT_EQ(view->findChildren<QShortcut*>().size(), 6);

    kftest::FixtureImages first(2, 320, 240, QStringLiteral("a")), second(1, 320, 240, QStringLiteral("b"));
    auto series = kftest::LoadSeries(first.paths());
    w->Document().m_pSeries = series.get();
    enterExposureStage(w);
    ASSERT_TRUE(w->AddHistoryEntry(false));
    ASSERT_TRUE(w->AddHistoryEntry(false));  // the same images: one entry remains
    EXPECT_TRUE(QFileInfo::exists(w->GetHistoryFolder() + "image_000000002.png"));
    auto other = kftest::LoadSeries(second.paths());
    w->Document().m_pSeries = other.get();
    ASSERT_TRUE(w->AddHistoryEntry(false));
    // The browser opens a quarter step before the newest entry; moved back
    // to the oldest it stays there until a new entry of the kind comes.
    view->InitView();
    EXPECT_EQ(view->currentList(), QStringList({w->GetHistoryFolder() + "hist_000000002.ini",
                                                w->GetHistoryFolder() + "hist_000000003.ini"}));
    EXPECT_FLOAT_EQ(view->shownPosition(), 0.75f);
    view->setShownPosition(0.0f);
    view->InitView();
    EXPECT_FLOAT_EQ(view->shownPosition(), 0.0f);
    w->Document().m_pSeries = series.get();
    ASSERT_TRUE(w->AddHistoryEntry(false));  // entry 4 replaces entry 2
    view->InitView();
    EXPECT_EQ(view->currentList().size(), 2);
    EXPECT_FLOAT_EQ(view->shownPosition(), 0.75f);

    // The browser in the program's own theme, on the image entries.
    view->show();
    if (view->refreshTimer()) view->refreshTimer()->stop();
    kftest::Move(view->label(), QPoint(view->viewWidth() / 2, int(view->viewHeight() * 0.55)), Qt::NoButton);
    for (int i = 0; i < 150; ++i) view->calcView();
    EXPECT_FALSE(view->hoveredPath().isEmpty());
    kftest::Screenshot(view, "history_view_program_theme");
    view->exitClicked();

    QStringList projectsList, imagesList;
    w->CreateHistoryLists(&projectsList, &imagesList, true, true, true);
    EXPECT_EQ(imagesList.size(), 2);
    EXPECT_TRUE(projectsList.isEmpty());
    // What reopening an entry reads.
    EXPECT_EQ(w->GetHistoryIndex(), 4u);
    EXPECT_FALSE(w->IsHistoryEntryProject(4));
    EXPECT_TRUE(w->IsHistoryEntryValid(4));
    EXPECT_FALSE(w->IsHistoryEntryValid(2));
    EXPECT_EQ(HDRMainWindow::GetHistoryImagePaths(imagesList.last()).size(), 2);
    EXPECT_EQ(HDRMainWindow::GetHistoryProjectPath(imagesList.last()), QString());

    // No entry while the batch window is open.
    MP_UI_SetBatchMode(1);
    EXPECT_FALSE(w->AddHistoryEntry(false));
    MP_UI_SetBatchMode(0);
    w->ClearHistoryFolder();
    EXPECT_TRUE(QDir(w->GetHistoryFolder()).entryList(QDir::Files).isEmpty());
    w->Document().m_pSeries = nullptr;
}

TEST(ProjectFiles, ClearUndoAndFolderDoors) {
    ProjectFixture f;
    HDRMainWindow* w = f.window.get();
    for (const char* name : {"temp0", "temp1", "temp2", "temp3", "Temp", "Attempt.keenframedata", "templates"}) {
        QDir().mkpath(f.user() + name + "/sub");
        QFile file(f.user() + name + "/sub/f.dat");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    w->Document().m_iMaxUndoLevel = 3;
    w->Document().m_iUndoLevel = 3;
    w->clearUndo();
    for (const char* name : {"temp0", "temp1", "temp2", "temp3"}) EXPECT_FALSE(QFileInfo::exists(f.user() + name));
    for (const char* name : {"Temp", "Attempt.keenframedata", "templates"})
        EXPECT_TRUE(QFileInfo::exists(f.user() + name + "/sub/f.dat")) << name;
    EXPECT_EQ(w->Document().m_iMaxUndoLevel, -1);
    EXPECT_EQ(w->Document().m_iUndoLevel, 3);

    EXPECT_TRUE(w->copyDir(f.user() + "Temp", f.work() + "/copy", true));
    EXPECT_TRUE(QFileInfo::exists(f.work() + "/copy/sub/f.dat"));
    EXPECT_TRUE(w->removeDir(f.work() + "/copy"));
    EXPECT_FALSE(QFileInfo::exists(f.work() + "/copy"));
}

}  // namespace projects_history_test
