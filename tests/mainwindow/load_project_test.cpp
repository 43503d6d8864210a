// Pictures and projects coming into the window: the loading slots with their
// dialogs and check pass, drops, received messages, the way back to the
// start state and the close, opening project files and history entries.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "app/progress_window.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "gui/window_bases.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/project.h"

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// A w x h 8-bit JPEG with a gradient.
QString writeJpeg(const QString& path, int w, int h) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 180) / w);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(30 + (y * 200) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x + y) % 200);
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Screenshots of the boxes the window asks through the service.
class ShootingDialogs : public GUI::CAnsweringDialogService {
public:
    QStringList shots;  // names to use, in order
    bool RunMessageBox(HDRMessageBox& box) override {
        if (!shots.isEmpty()) kftest::Screenshot(&box, shots.takeFirst());
        return CAnsweringDialogService::RunMessageBox(box);
    }
    // The history-recording flag while the series dialog was asked.
    int recordingAtOpenFiles = -1;
    QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                          QString* selected) override {
        recordingAtOpenFiles = MP_UI_GetHistoryRecording();
        return CAnsweringDialogService::OpenFiles(parent, caption, dir, filter, selected);
    }
};

// Clicks "continue" on a progress window held by an error, and keeps its log.
class ErrorContinuer {
public:
    ErrorContinuer() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            HDRProgressThread* p = HDRProgressThread::Active();
            if (!p || !p->window() || !p->window()->continueButton()->isVisible()) return;
            log += p->window()->log()->toPlainText();
            p->window()->continueButton()->click();
        });
        m_timer.start();
    }
    QString log;

private:
    QTimer m_timer;
};

// The unsaved-project question answered by clicking one of its buttons.
void answerPrompt(GUI::CAnsweringDialogService& dialogs, const QString& button, const QString& shot = QString()) {
    dialogs.AnswerDialog([button, shot](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        EXPECT_EQ(box.text(), QStringLiteral("Warnung"));
        EXPECT_EQ(box.informativeText(), QStringLiteral("Projekt nicht gespeichert. Speichern?"));
        EXPECT_EQ(box.buttons().size(), 3);
        if (!shot.isEmpty()) kftest::Screenshot(&box, shot);
        for (QAbstractButton* b : box.buttons())
            if (b->text() == button) b->click();
    });
}

class LoadWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        QDir(userFolder()).removeRecursively();
        ask = MP_UI_GetAskToSaveProject();
        MP_UI_SetAskToSaveProject(1);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        jpeg = writeJpeg(dir.filePath(QStringLiteral("bild.jpg")), 640, 512);
        ASSERT_FALSE(jpeg.isEmpty());
    }
    void TearDown() override {
        w.reset();
        // The next tests start without this test's settings and counters.
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        MP_UI_SetAskToSaveProject(ask);
        MP_UI_SetCalculationRunning(0);
        MP_UI_SetHistoryRecording(1);
    }
    int counter(const char* name) const { return w->m_pHDRStatistic->value(QLatin1String(name)); }
    // A loaded image with a result change, as after editing.
    void loadEdited() {
        ASSERT_TRUE(w->loadImage(jpeg, true));
        w->saveProjectAct->setEnabled(true);
    }
    // Writes the open series as a project with the given main keys.
    QString writeProject(const QString& name, const QVariantMap& keys, bool withData = true) {
        const QString path = dir.filePath(name + QStringLiteral(".keenframeProject"));
        const QString data = dir.filePath(name + QStringLiteral(".keenframedata"));
        if (withData) QDir().mkpath(data);
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = keys.begin(); it != keys.end(); ++it) ini.setValue(it.key(), it.value());
        kfmodel::SetProjectCodingMode(8);
        if (withData) IProject::SaveAll(&ini, data);
        ini.sync();
        return path;
    }

    ShootingDialogs dialogs;
    QTemporaryDir dir;
    QString jpeg;
    int ask = 1;
    std::unique_ptr<HDRMainWindow> w;
};

}  // namespace

// ---- loading slots ----

TEST_F(LoadWindowTest, ImageOnTheCommandLineShowsTheWorkingView) {
    w.reset();
    w = std::make_unique<HDRMainWindow>(jpeg, QStringLiteral("Linux"));
    ASSERT_NE(w->m_pCurrentSeries, nullptr);
    EXPECT_EQ(w->m_pCurrentSeries->GetExposureCount(), 1);
    EXPECT_TRUE(w->m_bWelcomeShown);
    EXPECT_TRUE(w->saveProjectAsAct->isEnabled());
    EXPECT_FALSE(w->m_pImagePreview->isHidden());
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->isHidden());
    EXPECT_EQ(counter("m_iSingleImagesLoaded"), 1);
    w->resize(1280, 800);
    kftest::ShowAndWait(w.get());
    kftest::Screenshot(w.get(), QStringLiteral("load_command_line_working_view"));
}

TEST_F(LoadWindowTest, NonImagesAreRefusedInTheLogAndTheOthersLoad) {
    const QString text = dir.filePath(QStringLiteral("notiz.txt"));
    writeText(text, "kein Bild");
    {
        ErrorContinuer cont;
        EXPECT_FALSE(w->loadExposureLatitude({text}, true));
        EXPECT_TRUE(cont.log.contains(QStringLiteral("notiz.txt: Datei ist kein Bild"))) << cont.log.toStdString();
    }
    EXPECT_EQ(w->m_pCurrentSeries, nullptr);
    {
        ErrorContinuer cont;
        EXPECT_TRUE(w->loadExposureLatitude({text, jpeg}, true));
        EXPECT_TRUE(cont.log.contains(QStringLiteral("notiz.txt: Datei ist kein Bild"))) << cont.log.toStdString();
    }
    ASSERT_NE(w->m_pCurrentSeries, nullptr);
    EXPECT_EQ(w->m_pCurrentSeries->GetExposureCount(), 1);
    // A ready list is no dialog choice: the series counters stay.
    EXPECT_EQ(counter("m_iExposureSeriesLoaded"), 0);
    EXPECT_EQ(counter("m_iExposureSeriesImagesLoaded"), 0);
    EXPECT_EQ(counter("m_iSingleImagesLoaded"), 0);
}

TEST_F(LoadWindowTest, DialogsRememberFilterAndFolderAcrossRuns) {
    // Cancelled: nothing loads, the filter entry is still kept.
    dialogs.AnswerOpenFile(QString(), QStringLiteral("PNG (*.png)"));
    EXPECT_FALSE(w->loadImage());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("keenframe Einzelbild laden"));
    EXPECT_EQ(dialogs.Requests().at(0).filter, w->m_strImageOpenFilter);
    EXPECT_EQ(counter("m_iSingleImagesLoaded"), 0);

    dialogs.AnswerOpenFile(jpeg, QStringLiteral("JPEG (*.jpeg *.jpg *.jp2 *.jif)"));
    EXPECT_TRUE(w->loadImage());
    EXPECT_EQ(counter("m_iSingleImagesLoaded"), 1);

    // The next run starts where the last one ended.
    w.reset();
    dialogs.Clear();
    w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    dialogs.AnswerOpenFiles({jpeg});
    EXPECT_TRUE(w->loadExposureLatitude());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Bildsequenz laden"));
    EXPECT_EQ(dialogs.Requests().at(0).value, dir.path());
    EXPECT_EQ(dialogs.Requests().at(0).selectedFilter, QStringLiteral("JPEG (*.jpeg *.jpg *.jp2 *.jif)"));
    EXPECT_EQ(counter("m_iExposureSeriesLoaded"), 1);
    EXPECT_EQ(counter("m_iExposureSeriesImagesLoaded"), 1);
    EXPECT_EQ(counter("m_iSeriesHighestImageAmount"), 1);

    // A folder set in the options: the dialog opens there and the remembered
    // folder stays.
    QTemporaryDir other;
    const QString there = writeJpeg(other.filePath(QStringLiteral("da.jpg")), 600, 500);
    w->m_pOptionsWindow->m_pPathLineEdit[2]->setText(other.path());
    dialogs.Clear();
    answerPrompt(dialogs, QStringLiteral("Nein"));
    dialogs.AnswerOpenFile(there);
    w->saveProjectAct->setEnabled(true);
    EXPECT_TRUE(w->loadImageFromAction());
    ASSERT_EQ(dialogs.Requests().size(), 2);
    EXPECT_EQ(dialogs.Requests().at(1).value, other.path());
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), dir.path());
}

TEST_F(LoadWindowTest, FilterModeRefusesTheImageSlots) {
    w->SetPluginType(QStringLiteral("FILTER"));
    dialogs.shots << QStringLiteral("load_filter_mode_refusal");
    EXPECT_FALSE(w->loadImageFromAction(jpeg));
    EXPECT_FALSE(w->loadImage(jpeg));
    EXPECT_FALSE(w->loadExposureLatitudeFromAction({jpeg}));
    EXPECT_FALSE(w->newProjectFromAction());
    EXPECT_FALSE(w->openProjectFromAction(QStringLiteral("/p/x.keenframeProject")));
    ASSERT_EQ(dialogs.Requests().size(), 5);
    for (const GUI::SDialogRequest& r : dialogs.Requests())
        EXPECT_EQ(r.text, QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
    EXPECT_EQ(w->m_pCurrentSeries, nullptr);
}

// ---- drops and received messages ----

namespace {
void drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    // A drop goes to the widget that took the drag in.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent e(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}
}  // namespace

TEST_F(LoadWindowTest, DropsOfOneFileOneFolderOrSeveralFiles) {
    dialogs.shots << QStringLiteral("drop_several_files_warning");
    drop(w.get(), {QUrl::fromLocalFile(jpeg), QUrl::fromLocalFile(jpeg)});
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Warnung"));
    EXPECT_EQ(dialogs.Requests().at(0).text, QStringLiteral("Bitte nur eine Datei einladen."));
    EXPECT_EQ(w->m_pCurrentSeries, nullptr);

    drop(w.get(), {QUrl::fromLocalFile(jpeg)});
    ASSERT_NE(w->m_pCurrentSeries, nullptr);
    EXPECT_EQ(counter("m_iDragDropLoadImage"), 1);

    // A folder opens the image browser a moment later.
    w->m_pBatchWindow = new QDialog(w.get());
    w->saveProjectAct->setEnabled(false);
    drop(w.get(), {QUrl::fromLocalFile(dir.path())});
    EXPECT_EQ(counter("m_iDragDropLoadFolder"), 1);
    EXPECT_EQ(counter("m_iImageBrowserOpened"), 0);
    QTest::qWait(60);
    EXPECT_EQ(counter("m_iImageBrowserOpened"), 1);
}

TEST_F(LoadWindowTest, SecondStartWhileBusyIsRefusedWithABox) {
    dialogs.shots << QStringLiteral("message_busy_refusal");
    {
        HDRProgressThread busy(1, 100000);
        w->receiveMessage(jpeg);
    }
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Ladevorgang abgelehnt"));
    EXPECT_EQ(dialogs.Requests().at(0).text,
              QStringLiteral("Während einer Berechnung können keine neue Bilddaten geladen werden."));
    EXPECT_EQ(w->m_pCurrentSeries, nullptr);
}

TEST_F(LoadWindowTest, ASecondStartAsksBeforeReplacingUnsavedWork) {
    loadEdited();
    CExposureSeries* before = w->m_pCurrentSeries;
    const QString other = writeJpeg(dir.filePath(QStringLiteral("anderes.jpg")), 600, 500);
    answerPrompt(dialogs, QStringLiteral("Abbrechen"), QStringLiteral("unsaved_project_prompt"));
    w->receiveMessage(other);
    EXPECT_EQ(w->m_pCurrentSeries, before);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(dialogs.Mismatches(), 0);
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 1);
    // At start-up nothing is asked.
    dialogs.Clear();
    EXPECT_TRUE(w->InterpretReceivedMessage(other, true));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

// ---- new project and closing ----

TEST_F(LoadWindowTest, NewProjectWithoutSeriesClosesSecondaryWindows) {
    w->m_pAboutWindow->show();
    EXPECT_TRUE(w->newProject());
    EXPECT_FALSE(w->m_pAboutWindow->isVisible());
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

TEST_F(LoadWindowTest, NewProjectCancelKeepsNoResetsToTheStartState) {
    loadEdited();
    CExposureSeries* series = w->m_pCurrentSeries;
    answerPrompt(dialogs, QStringLiteral("Abbrechen"));
    EXPECT_FALSE(w->newProject());
    EXPECT_EQ(w->m_pCurrentSeries, series);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());

    w->m_strPluginType = QStringLiteral("PLUGIN");
    w->m_strExportImage = QStringLiteral("r.tif");
    w->m_bExampleProject = false;
    w->m_strProjectPath = dir.filePath(QStringLiteral("p.keenframeProject"));
    w->SetUndoLevel(2);
    answerPrompt(dialogs, QStringLiteral("Nein"));
    EXPECT_TRUE(w->newProject());
    EXPECT_EQ(w->m_pCurrentSeries, nullptr);
    EXPECT_TRUE(w->m_strProjectPath.isEmpty());
    EXPECT_TRUE(w->m_strPluginType.isEmpty());
    EXPECT_TRUE(w->m_strExportImage.isEmpty());
    EXPECT_EQ(w->m_iUndoLevel, -1);
    EXPECT_EQ(kfmodel::ChangeCounter(), 0);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(w->saveProjectAsAct->isEnabled());
    EXPECT_FALSE(w->getUndoAct->isEnabled());
    EXPECT_FALSE(w->setUndoAct->isEnabled());
    EXPECT_FALSE(w->timelineWindowAct->isEnabled());
    EXPECT_TRUE(w->m_bFitOnFirstResult);
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->isHidden());
    EXPECT_TRUE(w->m_pImagePreview->isHidden());
    EXPECT_EQ(dialogs.Mismatches(), 0);
}

TEST_F(LoadWindowTest, CloseIsRefusedDuringACalculationAndAsksNothingInFilterMode) {
    loadEdited();
    MP_UI_SetCalculationRunning(1);
    {
        QCloseEvent e;
        QApplication::sendEvent(w.get(), &e);
        EXPECT_FALSE(e.isAccepted());
    }
    MP_UI_SetCalculationRunning(0);

    const QString temp0 = userFolder() + QStringLiteral("temp0");
    QDir().mkpath(temp0);
    w->SetPluginType(QStringLiteral("FILTER"));
    QCloseEvent e;
    QApplication::sendEvent(w.get(), &e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

// ---- projects ----

TEST_F(LoadWindowTest, ProjectVersionsAndSaveMode) {
    ASSERT_TRUE(w->loadImage(jpeg));
    const QString v200 = writeProject(QStringLiteral("v200"), {{"Version", 200}, {"SaveMode", 8}});
    const QString v201 = writeProject(QStringLiteral("v201"), {{"Version", 201}, {"SaveMode", 8}});
    const QString none = writeProject(QStringLiteral("none"), {{"PostProcessing", true}});
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();

    EXPECT_TRUE(w->openProject(v200));
    EXPECT_EQ(w->m_strProjectPath, v200);
    EXPECT_EQ(w->m_iSaveMode, 8);
    ASSERT_NE(w->m_pCurrentSeries, nullptr);
    EXPECT_EQ(w->m_pCurrentSeries->GetExposureCount(), 1);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_TRUE(w->windowTitle().endsWith(v200));

    dialogs.shots << QStringLiteral("project_incompatible_warning");
    EXPECT_FALSE(w->openProject(v201));
    EXPECT_TRUE(w->m_strProjectPath.isEmpty());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).text, QStringLiteral("Projektdateien sind nicht kompatibel."));

    EXPECT_TRUE(w->openProject(none));
    EXPECT_EQ(w->m_iSaveMode, 3);
}

TEST_F(LoadWindowTest, IncompleteOrEmptyProjects) {
    ASSERT_TRUE(w->loadImage(jpeg));
    const QString lone = writeProject(QStringLiteral("lone"), {{"Version", 200}}, false);
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();
    dialogs.shots << QStringLiteral("project_incomplete_warning");
    EXPECT_FALSE(w->openProject(lone));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).text, QStringLiteral("Projektdateien unvollständig."));
    EXPECT_TRUE(w->m_strProjectPath.isEmpty());

    // A project without an exposure ends silently in a new project.
    const QString empty = dir.filePath(QStringLiteral("leer.keenframeProject"));
    writeText(empty, "[General]\nVersion=200\n");
    QDir().mkpath(dir.filePath(QStringLiteral("leer.keenframedata")));
    dialogs.Clear();
    EXPECT_FALSE(w->openProject(empty));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(w->m_pCurrentSeries, nullptr);
    EXPECT_TRUE(w->m_strProjectPath.isEmpty());

    // The open dialog counts also when cancelled.
    dialogs.AnswerOpenFile(QString());
    EXPECT_FALSE(w->openProjectFromAction());
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Projekt laden"));
    EXPECT_EQ(dialogs.Requests().last().filter, w->m_strProjectOpenFilter);
    EXPECT_EQ(counter("m_iProjectsLoaded"), 1);
}

TEST_F(LoadWindowTest, ProjectMessageAndDropOpenTheProject) {
    ASSERT_TRUE(w->loadImage(jpeg));
    const QString project = writeProject(QStringLiteral("projekt"), {{"Version", 200}, {"SaveMode", 8}});
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();
    EXPECT_TRUE(w->InterpretReceivedMessage(project, true));
    EXPECT_EQ(w->m_strProjectPath, project);
    ASSERT_TRUE(w->newProject());
    drop(w.get(), {QUrl::fromLocalFile(project)});
    EXPECT_EQ(w->m_strProjectPath, project);
    EXPECT_EQ(counter("m_iDragDropLoadProject"), 1);
}

// ---- history entries ----

TEST_F(LoadWindowTest, HistoryEntriesOpenProjectsOrImages) {
    ASSERT_TRUE(w->loadImage(jpeg));
    const QString project = writeProject(QStringLiteral("hist"), {{"Version", 200}});
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();

    const QString projectEntry = dir.filePath(QStringLiteral("hist_000000001.ini"));
    writeText(projectEntry, "[General]\nIsProject=true\nProjectPath=" + project.toUtf8() + "\n");
    EXPECT_TRUE(w->OpenHistoryEntry(projectEntry));
    EXPECT_EQ(w->m_strProjectPath, project);
    EXPECT_EQ(MP_UI_GetHistoryRecording(), 1);

    const QString imageEntry = dir.filePath(QStringLiteral("hist_000000002.ini"));
    writeText(imageEntry, "[General]\nIsProject=false\nImages=1\nImagePath_00000=" + jpeg.toUtf8() + "\n");
    EXPECT_TRUE(w->OpenHistoryEntry(imageEntry));
    EXPECT_TRUE(w->m_strProjectPath.isEmpty());
    ASSERT_NE(w->m_pCurrentSeries, nullptr);

    // No images: the series dialog asks, with recording off meanwhile.
    const QString noImages = dir.filePath(QStringLiteral("hist_000000003.ini"));
    writeText(noImages, "[General]\nIsProject=false\nImages=0\n");
    w->saveProjectAct->setEnabled(false);
    dialogs.Clear();
    dialogs.AnswerOpenFiles({});
    EXPECT_FALSE(w->OpenHistoryEntry(noImages));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Bildsequenz laden"));
    EXPECT_EQ(dialogs.recordingAtOpenFiles, 0);
    EXPECT_EQ(MP_UI_GetHistoryRecording(), 1);
}
