// Pictures and projects coming into the window: the loading slots with their
// dialogs and check pass, drops, received messages, the way back to the
// start state and the close, opening and saving project files (with the
// recovery save and the undo levels a project brings), history entries and
// the filter plug-in mode of a hand-off.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "app/options_window.h"
#include "common/byte_names.h"
#include "app/progress_service.h"
#include "error_continuer.h"
#include "app/progress_window.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "dialogs/timeline/timeline_dock.h"
#include "files/color_profiles.h"
#include "files/metadata_carry.h"
#include "files/metadata_readback.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "platform/safe_file.h"
#include "platform/file_names.h"
#include "gui/frame_host.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_development_window.h"
#include "gui/window_bases.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model_fixtures.h"
#include "model/model_services.h"
#include "model/project.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace load_project_test {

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
class ShootingDialogs : public kftest::ShootingDialogs {
public:
    // The history-recording flag while the series dialog was asked.
    int recordingAtOpenFiles = -1;
    QStringList OpenFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                          QString* selected) override {
        recordingAtOpenFiles = MP_UI_GetHistoryRecording();
        return CAnsweringDialogService::OpenFiles(parent, caption, dir, filter, selected);
    }
};

using kftest::ErrorContinuer;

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
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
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
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    {
        ErrorContinuer cont;
        EXPECT_TRUE(w->loadExposureLatitude({text, jpeg}, true));
        EXPECT_TRUE(cont.log.contains(QStringLiteral("notiz.txt: Datei ist kein Bild"))) << cont.log.toStdString();
    }
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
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
    // Nothing remembered: the dialog starts in a folder that exists.
    EXPECT_TRUE(QFileInfo(dialogs.Requests().at(0).value).isDir()) << dialogs.Requests().at(0).value.toStdString();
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
    // The question about the changed photo comes before the dialog.
    answerPrompt(dialogs, QStringLiteral("Nein"));
    dialogs.AnswerOpenFile(there);
    w->saveProjectAct->setEnabled(true);
    EXPECT_TRUE(w->loadImageFromAction());
    ASSERT_EQ(dialogs.Requests().size(), 2);
    EXPECT_EQ(dialogs.Requests().at(0).kind, GUI::EDialogKind::eDialog);
    EXPECT_EQ(dialogs.Requests().at(1).value, other.path());
    EXPECT_EQ(dialogs.Mismatches(), 0);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), dir.path());
}

TEST_F(LoadWindowTest, CancelInAnOpenDialogKeepsTheOpenPhotoAndAnUntouchedPhotoAsksNothing) {
    ASSERT_TRUE(w->loadImage(jpeg, true));
    QCoreApplication::processEvents();
    CExposureSeries* series = w->Document().m_pSeries;
    ASSERT_NE(series, nullptr);
    // The first result of a photo just opened is not a change of the user's.
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(w->windowTitle().contains(QLatin1Char('*')));

    // Every open dialog cancelled, or only a file that is no picture chosen:
    // the photo stays on show and nothing is asked about it.
    const QString text = dir.filePath(QStringLiteral("notiz.txt"));
    writeText(text, "kein Bild");
    const struct {
        const char* name;
        std::function<void()> answer;
        std::function<bool()> open;
    } cases[] = {
        {"single image", [&] { dialogs.AnswerOpenFile(QString()); }, [&] { return w->loadImageFromAction(); }},
        {"series", [&] { dialogs.AnswerOpenFiles({}); }, [&] { return w->loadExposureLatitudeFromAction(); }},
        {"project", [&] { dialogs.AnswerOpenFile(QString()); }, [&] { return w->openProject(); }},
        {"no picture", [&] { dialogs.AnswerOpenFile(text); }, [&] { return w->loadImageFromAction(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        c.answer();
        ErrorContinuer cont;
        EXPECT_FALSE(c.open());
        EXPECT_EQ(w->Document().m_pSeries, series);
        EXPECT_FALSE(w->m_pImagePreview->isHidden());
        EXPECT_TRUE(w->m_pInfoDockWidgetStart->isHidden());
        EXPECT_EQ(dialogs.Requests().size(), 1);
        EXPECT_EQ(dialogs.Mismatches(), 0);
    }

    // Another photo replaces the untouched one without a question.
    const QString other = writeJpeg(dir.filePath(QStringLiteral("anderes.jpg")), 600, 500);
    dialogs.Clear();
    dialogs.AnswerOpenFile(other);
    EXPECT_TRUE(w->loadImageFromAction());
    EXPECT_EQ(dialogs.Requests().size(), 1);
    EXPECT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());

    // Changed by the user: the question comes first, and its cancel ends
    // the load before the dialog, with the photo as it was.
    series = w->Document().m_pSeries;
    w->m_pImagePreview->SetResultChanged(true);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    dialogs.Clear();
    answerPrompt(dialogs, QStringLiteral("Abbrechen"));
    EXPECT_FALSE(w->loadImageFromAction());
    EXPECT_EQ(w->Document().m_pSeries, series);
    EXPECT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Mismatches(), 0);

    // Quitting with the untouched photo asks nothing.
    dialogs.Clear();
    w->saveProjectAct->setEnabled(false);
    QCloseEvent e;
    QApplication::sendEvent(w.get(), &e);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_TRUE(dialogs.Requests().isEmpty());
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
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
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
    EXPECT_EQ(w->Document().m_pSeries, nullptr);

    drop(w.get(), {QUrl::fromLocalFile(jpeg)});
    ASSERT_NE(w->Document().m_pSeries, nullptr);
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

TEST_F(LoadWindowTest, ADroppedPhotoWithALatin1NameOpens) {
    // The desktop hands the name over percent-coded; its bytes are no UTF-8.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/Caf\xe9 am Hafen.jpg";
    QFile source(jpeg);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_EQ(kf::platform::writeFileSafely(kf::platform::decodeFileName(bytes), source.readAll()),
              kf::platform::FileWrite::Ok);
    drop(w.get(), {QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    ASSERT_NE(w->Document().m_pSeries->m_pMaster, nullptr);
    EXPECT_EQ(kf::platform::encodeFileName(w->Document().m_pSeries->m_pMaster->GetFilePath()), bytes);
    EXPECT_EQ(counter("m_iDragDropLoadImage"), 1);
    // A URL that names no local file is passed over.
    dialogs.Clear();
    drop(w.get(), {QUrl(QStringLiteral("https://example.org/bild.jpg"))});
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(counter("m_iDragDropLoadImage"), 1);
}

// A photo whose name is no UTF-8 (an old Latin-1 name) keeps that name
// through a project saved beside it and through the recent list: opened
// again from the project or from either recent entry, the master is that
// very file, and a result saved then carries its metadata (the program's
// IPTC tags, which only a carried master brings, read by the image library).
TEST_F(LoadWindowTest, ALatin1PhotoKeepsItsNameThroughAProjectAndTheRecentList) {
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/Caf\xe9 am Hafen.jpg";
    struct Remover {
        QByteArray path;
        ~Remover() { kftest::RemoveByteTree(path); }
    } remover{bytes};
    QFile source(jpeg);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString photo = kf::platform::decodeFileName(bytes);
    ASSERT_EQ(kf::platform::writeFileSafely(photo, source.readAll()), kf::platform::FileWrite::Ok);
    ASSERT_TRUE(w->loadImage(photo));
    ASSERT_TRUE(w->AddHistoryEntry(false));
    const QString project = dir.filePath(QStringLiteral("hafen.keenframeProject"));
    w->saveProjectAct->setEnabled(true);
    dialogs.AnswerSaveFile(project);
    ASSERT_TRUE(w->saveProjectAs());
    ASSERT_TRUE(w->AddHistoryEntry(true));
    QStringList projects, images;
    w->CreateHistoryLists(&projects, &images, true, true, false);
    ASSERT_EQ(projects.size(), 1);
    ASSERT_EQ(images.size(), 1);

    const struct {
        const char* road;
        std::function<bool()> open;
    } roads[] = {
        {"project", [&] { return w->openProject(project); }},
        {"recent photo", [&] { return w->OpenHistoryEntry(images.first()); }},
        {"recent project", [&] { return w->OpenHistoryEntry(projects.first()); }},
    };
    int k = 0;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        ASSERT_TRUE(w->newProject());
        ASSERT_TRUE(r.open());
        ASSERT_NE(w->Document().m_pSeries, nullptr);
        ASSERT_NE(w->Document().m_pSeries->m_pMaster, nullptr);
        EXPECT_EQ(kf::platform::encodeFileName(w->Document().m_pSeries->m_pMaster->GetFilePath()), bytes);
        const QString out = dir.filePath(QStringLiteral("out%1.jpg").arg(k++));
        ASSERT_TRUE(w->saveResultImage(out));
        FIBITMAP* b = FreeImage_Load(FIF_JPEG, QFile::encodeName(out).constData(), 0);
        ASSERT_NE(b, nullptr);
        FITAG* tag = nullptr;
        EXPECT_TRUE(FreeImage_GetMetadata(FIMD_IPTC, b, "OriginatingProgram", &tag));
        FreeImage_Unload(b);
    }
}

// A second start's file that comes while a job runs is neither refused nor
// lost: it waits, and loads once the job has ended.
TEST_F(LoadWindowTest, SecondStartWhileBusyWaitsForTheJobsEnd) {
    {
        HDRProgressThread busy(1, 100000);
        w->receiveMessage(jpeg);
        QElapsedTimer during;
        during.start();
        while (during.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(w->Document().m_pSeries, nullptr);
    }
    QElapsedTimer after;
    after.start();
    while (!w->Document().m_pSeries && after.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    ASSERT_NE(w->Document().m_pSeries->m_pMaster, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->m_pMaster->GetFilePath(), jpeg);
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

TEST_F(LoadWindowTest, ASecondStartAsksBeforeReplacingUnsavedWork) {
    loadEdited();
    CExposureSeries* before = w->Document().m_pSeries;
    const QString other = writeJpeg(dir.filePath(QStringLiteral("anderes.jpg")), 600, 500);
    answerPrompt(dialogs, QStringLiteral("Abbrechen"), QStringLiteral("unsaved_project_prompt"));
    w->receiveMessage(other);
    EXPECT_EQ(w->Document().m_pSeries, before);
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
    CExposureSeries* series = w->Document().m_pSeries;
    answerPrompt(dialogs, QStringLiteral("Abbrechen"));
    EXPECT_FALSE(w->newProject());
    EXPECT_EQ(w->Document().m_pSeries, series);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());

    w->m_strPluginType = QStringLiteral("PLUGIN");
    w->m_strExportImage = QStringLiteral("r.tif");
    w->Document().m_bExampleProject = false;
    w->Document().m_strProjectPath = dir.filePath(QStringLiteral("p.keenframeProject"));
    w->SetUndoLevel(2);
    answerPrompt(dialogs, QStringLiteral("Nein"));
    EXPECT_TRUE(w->newProject());
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());
    EXPECT_TRUE(w->m_strPluginType.isEmpty());
    EXPECT_TRUE(w->m_strExportImage.isEmpty());
    EXPECT_EQ(w->Document().m_iUndoLevel, -1);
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
    // Written while the picture is loaded: each holds its pixel files.
    const QVariantMap bad = {{"nan", "nan"}, {"text", "acht"}, {"empty", ""}, {"large", 99},
                             {"negative", -1}, {"fraction", "3.5"}};
    QStringList refused = {none};
    for (auto it = bad.begin(); it != bad.end(); ++it)
        refused << writeProject(it.key(), {{"Version", 200}, {"SaveMode", it.value()}});
    const QString three = writeProject(QStringLiteral("three"), {{"Version", 200}, {"SaveMode", 3}});
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();

    EXPECT_TRUE(w->openProject(v200));
    EXPECT_EQ(w->Document().m_strProjectPath, v200);
    EXPECT_EQ(w->m_iSaveMode, 8);
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_TRUE(w->windowTitle().endsWith(v200));

    dialogs.shots << QStringLiteral("project_incompatible_warning");
    EXPECT_FALSE(w->openProject(v201));
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).text, QStringLiteral("Projektdateien sind nicht kompatibel."));

    // Without a valid coding the pixels cannot be decoded as saved: the
    // project is refused with a message, never shown as other pixels.
    for (const QString& project : refused) {
        dialogs.Clear();
        EXPECT_FALSE(w->openProject(project)) << project.toStdString();
        ASSERT_EQ(dialogs.Requests().size(), 1) << project.toStdString();
        EXPECT_TRUE(dialogs.Requests().at(0).text.contains(QStringLiteral("SaveMode")));
        EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());
        EXPECT_EQ(w->Document().m_pSeries, nullptr);
    }
    EXPECT_TRUE(w->openProject(three));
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
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());

    // A project without an exposure ends silently in a new project.
    const QString empty = dir.filePath(QStringLiteral("leer.keenframeProject"));
    writeText(empty, "[General]\nVersion=200\n");
    QDir().mkpath(dir.filePath(QStringLiteral("leer.keenframedata")));
    dialogs.Clear();
    EXPECT_FALSE(w->openProject(empty));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());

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
    EXPECT_EQ(w->Document().m_strProjectPath, project);
    ASSERT_TRUE(w->newProject());
    drop(w.get(), {QUrl::fromLocalFile(project)});
    EXPECT_EQ(w->Document().m_strProjectPath, project);
    EXPECT_EQ(counter("m_iDragDropLoadProject"), 1);
}

// ---- history entries ----

TEST_F(LoadWindowTest, HistoryEntriesOpenProjectsOrImages) {
    ASSERT_TRUE(w->loadImage(jpeg));
    const QString project = writeProject(QStringLiteral("hist"), {{"Version", 200}, {"SaveMode", 8}});
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();

    const QString projectEntry = dir.filePath(QStringLiteral("hist_000000001.ini"));
    writeText(projectEntry, "[General]\nIsProject=true\nProjectPath=" + project.toUtf8() + "\n");
    EXPECT_TRUE(w->OpenHistoryEntry(projectEntry));
    EXPECT_EQ(w->Document().m_strProjectPath, project);
    EXPECT_EQ(MP_UI_GetHistoryRecording(), 1);

    const QString imageEntry = dir.filePath(QStringLiteral("hist_000000002.ini"));
    writeText(imageEntry, "[General]\nIsProject=false\nImages=1\nImagePath_00000=" + jpeg.toUtf8() + "\n");
    EXPECT_TRUE(w->OpenHistoryEntry(imageEntry));
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());
    ASSERT_NE(w->Document().m_pSeries, nullptr);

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

// ---- saving, the recovery save and the undo levels a project brings ----

namespace {
// The history entries that claim a saved project.
int projectEntries(const HDRMainWindow& w) {
    int n = 0;
    const QDir history(w.GetHistoryFolder());
    for (const QString& e : history.entryList({QStringLiteral("hist_*.ini")}))
        if (QSettings(history.filePath(e), QSettings::IniFormat).value(QStringLiteral("IsProject")).toBool()) ++n;
    return n;
}
}  // namespace

TEST_F(LoadWindowTest, SavedProjectReopensWithItsValuesPictureAndStage) {
    ASSERT_TRUE(w->loadImage(jpeg));
    CExposure* e = w->Document().m_pSeries->GetExposure(0);
    ASSERT_NE(e, nullptr);
    e->m_fGlobalWeight = 0.75f;
    e->m_fExposureValue = 0.25f;
    e->m_iIso = 400;
    w->saveProjectAct->setEnabled(true);
    const QString project = dir.filePath(QStringLiteral("wieder.keenframeProject"));
    dialogs.AnswerSaveFile(project);
    ASSERT_TRUE(w->saveProject());
    EXPECT_EQ(w->Document().m_strProjectPath, project);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(projectEntries(*w), 1);
    // The picture as written (a lossy coding replaces the one in memory).
    const int width = e->m_iWidth, height = e->m_iHeight;
    const std::vector<uint16_t> pixels = e->m_vImage;
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height) * 3);
    const bool postProcessing = QSettings(project, QSettings::IniFormat).value(QStringLiteral("PostProcessing")).toBool();

    // Saved: the way back asks nothing.
    ASSERT_TRUE(w->newProject());
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    ASSERT_TRUE(w->openProject(project));
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    ASSERT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
    const CExposure* back = w->Document().m_pSeries->GetExposure(0);
    EXPECT_FLOAT_EQ(back->m_fGlobalWeight, 0.75f);
    EXPECT_FLOAT_EQ(back->m_fExposureValue, 0.25f);
    EXPECT_EQ(back->m_iIso, 400);
    EXPECT_EQ(back->m_iWidth, width);
    EXPECT_EQ(back->m_iHeight, height);
    EXPECT_TRUE(back->m_vImage == pixels);
    EXPECT_EQ(w->postProcessingAct->isChecked(), postProcessing);
    EXPECT_EQ(w->Document().m_strProjectPath, project);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(dialogs.Requests().size(), 1);  // the save dialog only
}

// In an ordinary folder and in one whose name is no UTF-8 (an old Latin-1
// name, reached only by its bytes).
TEST_F(LoadWindowTest, SaveOpenSaveOpenKeepsThePixelsAndTheProjectText) {
    ASSERT_TRUE(w->loadImage(jpeg));
    const CExposure* e = w->Document().m_pSeries->GetExposure(0);
    ASSERT_NE(e, nullptr);
    // The picture before anything was saved: the project must give it back.
    const std::vector<uint16_t> pixels = e->m_vImage;
    ASSERT_FALSE(pixels.empty());
    const QByteArray latin1 = kf::platform::encodeFileName(dir.path()) + "/pr\xf6j";
    // The temporary folder cannot remove it: removed by its bytes, also when
    // the test stops early.
    struct Remover {
        QByteArray path;
        ~Remover() { kftest::RemoveByteTree(path); }
    } remover{latin1};
    const QString folders[] = {dir.path(), kf::platform::decodeFileName(latin1)};
    for (const QString& folder : folders) {
        SCOPED_TRACE(kf::platform::encodeFileName(folder).toStdString());
        ASSERT_TRUE(kf::platform::makeFolders(folder));
        w->saveProjectAct->setEnabled(true);
        const QString project = folder + QStringLiteral("/zyklus.keenframeProject");
        dialogs.AnswerSaveFile(project);
        ASSERT_TRUE(w->saveProjectAs());
        EXPECT_TRUE(w->Document().m_pSeries->GetExposure(0)->m_vImage == pixels) << "saving changed the picture in memory";
        auto text = [&] {
            QByteArray bytes;
            kf::platform::readRegularFile(project, 1 << 20, &bytes);
            return bytes;
        };
        const QByteArray first = text();
        EXPECT_TRUE(first.contains("SaveMode=17")) << first.toStdString();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(w->newProject());
            ASSERT_TRUE(w->openProject(project));
            ASSERT_NE(w->Document().m_pSeries, nullptr);
            ASSERT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
            const CExposure* back = w->Document().m_pSeries->GetExposure(0);
            EXPECT_TRUE(back->m_vImage == pixels) << "the opened picture differs";
            // Saved again over itself: the same project text, line for line.
            ASSERT_TRUE(w->WriteProjectFile());
            const QByteArrayList before = first.split('\n'), after = text().split('\n');
            ASSERT_EQ(after.size(), before.size());
            int compared = 0;
            for (qsizetype i = 0; i < before.size(); ++i) {
                // Each save names its own pixel files' save id.
                if (before[i].startsWith("PixelFiles=")) continue;
                EXPECT_EQ(after[i].toStdString(), before[i].toStdString()) << "line " << i;
                ++compared;
            }
            EXPECT_GT(compared, 20);
        }
    }
    // Nothing went to a look-alike folder named with U+FFFD.
    EXPECT_EQ(kftest::ByteListing(latin1), (QList<QByteArray>{"zyklus.keenframeProject", "zyklus.keenframedata"}));
}

TEST_F(LoadWindowTest, UndoLevelsTravelWithAProjectInAFolderNamedByBytes) {
    ASSERT_TRUE(w->loadImage(jpeg));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(w->SaveUndoPoint());
    ASSERT_EQ(w->Document().m_iUndoLevel, 1);
    // Every file of a level (its own project with a data folder) with its
    // content, by the names' bytes below the level's folder.
    auto level = [](const QString& folder) {
        QMap<QByteArray, QByteArray> files;
        const QByteArray root = kf::platform::encodeFileName(folder);
        for (const QString& file : kf::platform::filesInFolder(folder, true)) {
            QByteArray content;
            EXPECT_EQ(kf::platform::readRegularFile(file, int64_t(1) << 32, &content), kf::platform::FileRead::Ok);
            files.insert(kf::platform::encodeFileName(file).mid(root.size()), content);
        }
        return files;
    };
    const QString user = w->getUserFolder();
    QList<QMap<QByteArray, QByteArray>> levels;
    for (int i = 0; i < 2; ++i) {
        levels << level(user + QStringLiteral("temp%1").arg(i));
        ASSERT_GT(levels.back().size(), 1) << i;
    }

    const QByteArray latin1 = kf::platform::encodeFileName(dir.path()) + "/pr\xf6j";
    struct Remover {
        QByteArray path;
        ~Remover() { kftest::RemoveByteTree(path); }
    } remover{latin1};
    ASSERT_TRUE(kf::platform::makeFolders(kf::platform::decodeFileName(latin1)));
    const QString project = kf::platform::decodeFileName(latin1) + QStringLiteral("/zyklus.keenframeProject");
    const int undoSave = MP_UI_GetUndoSave();
    MP_UI_SetUndoSave(1);  // the undo levels are kept with the project
    w->saveProjectAct->setEnabled(true);
    dialogs.AnswerSaveFile(project);
    const bool saved = w->saveProjectAs();
    MP_UI_SetUndoSave(undoSave);
    ASSERT_TRUE(saved);

    // The levels are in the project's own data folder, and no look-alike
    // folder named with U+FFFD took them.
    const QByteArray data = latin1 + "/zyklus.keenframedata";
    const QList<QByteArray> names = kftest::ByteListing(data);
    for (const char* name : {"temp0", "temp1", "timeline.ini"})
        EXPECT_TRUE(names.contains(name)) << name;
    for (const QByteArray& name : kftest::ByteListing(kf::platform::encodeFileName(dir.path())))
        EXPECT_FALSE(name.contains("\xef\xbf\xbd")) << name.toStdString();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(level(kf::platform::decodeFileName(data + "/temp" + QByteArray::number(i))) == levels[i]) << i;

    // Opened afresh, the project brings its levels back into the user folder.
    ASSERT_TRUE(w->newProject());
    w->clearUndo();
    ASSERT_FALSE(kf::platform::pathExists(user + QStringLiteral("temp0")));
    ASSERT_TRUE(w->openProject(project));
    EXPECT_EQ(w->Document().m_iUndoLevel, 1);
    EXPECT_EQ(w->Timeline()->GetUndoPointCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(level(user + QStringLiteral("temp%1").arg(i)) == levels[i]) << i;
}

TEST_F(LoadWindowTest, YesWithAFailedOrCancelledSaveKeepsTheProject) {
    loadEdited();
    CExposureSeries* series = w->Document().m_pSeries;
    // The data folder's name is taken by a file: the save fails.
    const QString project = dir.filePath(QStringLiteral("blockiert.keenframeProject"));
    writeText(dir.filePath(QStringLiteral("blockiert.keenframedata")), "kein Ordner");
    w->Document().m_strProjectPath = project;
    ErrorContinuer cont;

    answerPrompt(dialogs, QStringLiteral("Ja"));
    EXPECT_FALSE(w->newProject());
    EXPECT_EQ(w->Document().m_pSeries, series);

    answerPrompt(dialogs, QStringLiteral("Ja"));
    {
        QCloseEvent e;
        QApplication::sendEvent(w.get(), &e);
        EXPECT_FALSE(e.isAccepted());
    }
    EXPECT_EQ(w->Document().m_pSeries, series);

    // A new project: "Ja" opens the save dialog; cancelling it cancels all.
    w->Document().m_strProjectPath.clear();
    answerPrompt(dialogs, QStringLiteral("Ja"));
    dialogs.AnswerSaveFile(QString());
    EXPECT_EQ(w->UnsavedProjectPrompt(), -1);

    // Nothing claims a saved project.
    EXPECT_FALSE(QFileInfo::exists(project));
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(projectEntries(*w), 0);
    EXPECT_EQ(dialogs.Mismatches(), 0);
    EXPECT_EQ(dialogs.Requests().size(), 4);
}

TEST_F(LoadWindowTest, RecoverySaveWritesSilentlyAndReportsTheOutcome) {
    const QString recover = userFolder() + QStringLiteral("Recover.keenframeProject");
    // Without a project nothing is written.
    EXPECT_FALSE(w->SaveRecoveryProject(recover));
    EXPECT_FALSE(QFileInfo::exists(recover));

    loadEdited();
    // Even an example project is kept, and no box is shown.
    w->Document().m_bExampleProject = true;
    const int display = HDRProgressThread::ProgressBarSetting();
    EXPECT_TRUE(w->SaveRecoveryProject(recover));
    EXPECT_TRUE(QFileInfo(recover).isFile());
    EXPECT_TRUE(QFileInfo(userFolder() + QStringLiteral("Recover.keenframedata")).isDir());
    EXPECT_EQ(HDRProgressThread::ProgressBarSetting(), display);
    // The crash handler reaches it through the program frame.
    const QString viaFrame = dir.filePath(QStringLiteral("Rahmen.keenframeProject"));
    EXPECT_TRUE(GUI::FrameHost().saveProjectToPath(viaFrame));
    EXPECT_TRUE(QFileInfo(viaFrame).isFile());

    // A place that cannot be written: false, still without a box or a wait.
    const QString blocked = dir.filePath(QStringLiteral("kaputt.keenframeProject"));
    writeText(dir.filePath(QStringLiteral("kaputt.keenframedata")), "kein Ordner");
    EXPECT_FALSE(w->SaveRecoveryProject(blocked));
    EXPECT_FALSE(QFileInfo::exists(blocked));
    EXPECT_EQ(HDRProgressThread::ProgressBarSetting(), display);
    EXPECT_TRUE(dialogs.Requests().isEmpty());

    // The recovery project loads again.
    w->Document().m_bExampleProject = false;
    w->saveProjectAct->setEnabled(false);
    ASSERT_TRUE(w->newProject());
    EXPECT_TRUE(w->openProject(recover));
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
}

TEST_F(LoadWindowTest, UndoLevelsOfAProjectAreBoundedByItsFolders) {
    struct Case {
        const char* name;
        QByteArray stored;  // undolevel in timeline.ini
        int folders;        // temp0 .. temp<folders - 1> in the data folder
        int level;          // the level taken over
    };
    const Case cases[] = {
        {"vier", "4", 6, 4},
        {"riesig", "2147483647", 2, 1},
        {"keine", "3", 0, -1},
        {"negativ", "-7", 2, -1},
        {"text", "viele", 3, 0},
    };
    ASSERT_TRUE(w->loadImage(jpeg));
    QStringList projects;
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        projects << writeProject(name, {{"Version", 200}, {"SaveMode", 8}});
        const QString data = dir.filePath(name + QStringLiteral(".keenframedata"));
        for (int i = 0; i < c.folders; ++i)
            writeText(data + QStringLiteral("/temp%1/undo.dat").arg(i), QByteArray::number(i));
        writeText(data + QStringLiteral("/timeline.ini"), "[General]\nundolevel=" + c.stored + "\n");
    }
    answerPrompt(dialogs, QStringLiteral("Nein"));  // the loaded picture is not kept
    ASSERT_TRUE(w->newProject());
    dialogs.Clear();

    for (int k = 0; k < int(std::size(cases)); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        w->clearUndo();
        ASSERT_TRUE(w->openProject(projects.at(k)));
        EXPECT_EQ(w->Document().m_iUndoLevel, c.level);
        for (int i = 0; i <= c.level; ++i) {
            QFile f(userFolder() + QStringLiteral("temp%1/undo.dat").arg(i));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
            EXPECT_EQ(f.readAll(), QByteArray::number(i));
        }
        EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("temp%1").arg(c.level + 1)));
    }
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

TEST(UndoLevelBound, TheStoredLevelIsBoundedByTheFoldersAndTheLargestLevel) {
    // Fifty thousand folders: made and removed in memory where the system
    // has such a folder (on a disk the removal alone takes half a minute).
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir data((QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) +
                       QStringLiteral("/kf-undo-XXXXXX"));
    ASSERT_TRUE(data.isValid());
    const QByteArray root = QFile::encodeName(data.path());
    EXPECT_EQ(HDRMainWindow::RecoverableUndoLevel(data.path(), 4), -1);
    // One folder more than the largest level the program keeps.
    for (int i = 0; i <= HDRMainWindow::kMaxUndoLevel + 1; ++i)
        ASSERT_EQ(::mkdir((root + "/temp" + QByteArray::number(i)).constData(), 0700), 0) << i;
    EXPECT_EQ(HDRMainWindow::kMaxUndoLevel, 49999);
    EXPECT_EQ(HDRMainWindow::RecoverableUndoLevel(data.path(), 4), 4);
    EXPECT_EQ(HDRMainWindow::RecoverableUndoLevel(data.path(), -9), -1);
    EXPECT_EQ(HDRMainWindow::RecoverableUndoLevel(data.path(), 2147483647), 49999);
}

// ---- filter plug-in mode ----

TEST_F(LoadWindowTest, FilterHandOffAtStartEntersFilterModeALaterOneIsRefused) {
    const QString lif = dir.filePath(QStringLiteral("Data.lif"));
    writeText(lif, "<?xml version=\"1.0\"?>\n<LIF><SourceApplication>Host</SourceApplication>"
                   "<ImageCount>1</ImageCount><ImportPath>" + dir.path().toUtf8() +
                       "</ImportPath><ExportPath>" + dir.path().toUtf8() +
                       "</ExportPath><PluginType>FILTER</PluginType><ExportImage>ergebnis.tif</ExportImage>"
                       "<SourcePath>NA</SourcePath><Image0000>bild.jpg</Image0000></LIF>\n");

    // Given at start: the picture loads and the window is in filter mode.
    w.reset();
    w = std::make_unique<HDRMainWindow>(lif, QStringLiteral("Linux"));
    EXPECT_TRUE(w->IsFilterPluginMode());
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
    EXPECT_EQ(w->m_strExportImage, QStringLiteral("ergebnis.tif"));
    EXPECT_EQ(w->m_strImportPath, dir.path());
    EXPECT_TRUE(w->m_strSourcePath.isEmpty());
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("bild.jpg")));
    EXPECT_TRUE(dialogs.Requests().isEmpty());

    // In filter mode a second start, a drop and the hand-off file itself
    // are refused; the picture stays.
    CExposureSeries* series = w->Document().m_pSeries;
    w->receiveMessage(jpeg);
    drop(w.get(), {QUrl::fromLocalFile(jpeg)});
    drop(w.get(), {QUrl::fromLocalFile(lif)});
    ASSERT_EQ(dialogs.Requests().size(), 3);
    for (const GUI::SDialogRequest& r : dialogs.Requests())
        EXPECT_EQ(r.text, QStringLiteral("Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden."));
    EXPECT_EQ(w->Document().m_pSeries, series);

    // Closing asks nothing, even with changes, and still clears the undo levels.
    w->saveProjectAct->setEnabled(true);
    const QString temp0 = userFolder() + QStringLiteral("temp0");
    QDir().mkpath(temp0);
    dialogs.Clear();
    {
        QCloseEvent e;
        QApplication::sendEvent(w.get(), &e);
        EXPECT_TRUE(e.isAccepted());
    }
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp0));

    // A running window in its own mode: the same file is refused with its
    // own message and the earlier hand-off stays as it was.
    w.reset();
    w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    w->m_strPluginType = QStringLiteral("EXPORT");
    w->m_strExportPath = QStringLiteral("/frueher/");
    w->m_strExportImage = QStringLiteral("frueher.tif");
    dialogs.Clear();
    dialogs.shots << QStringLiteral("handoff_filter_in_standalone_refusal");
    drop(w.get(), {QUrl::fromLocalFile(lif)});
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).text,
              QStringLiteral("Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte "
                             "schließen Sie den Stand-Alone-Modus."));
    EXPECT_FALSE(w->IsFilterPluginMode());
    EXPECT_EQ(w->m_strPluginType, QStringLiteral("EXPORT"));
    EXPECT_EQ(w->m_strExportPath, QStringLiteral("/frueher/"));
    EXPECT_EQ(w->m_strExportImage, QStringLiteral("frueher.tif"));
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
}

// ---- example projects ----

TEST_F(LoadWindowTest, ExampleProjectsOpenAndAreNeverSavedOver) {
    // The examples the build puts beside the program.
    qputenv("KEENFRAME_PROGRAM_DIR", QByteArrayLiteral(KF_PROGRAM_DIR));
    struct Example {
        QAction* action;
        int number;
    };
    const Example examples[] = {{w->example1Act, 1}, {w->example2Act, 2}, {w->example3Act, 3}};
    for (const Example& e : examples) {
        SCOPED_TRACE(e.number);
        e.action->trigger();
        EXPECT_TRUE(w->Document().m_bExampleProject);
        ASSERT_NE(w->Document().m_pSeries, nullptr);
        EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
        EXPECT_EQ(w->Document().m_pSeries->m_iWidth, 600);
        EXPECT_EQ(w->Document().m_pSeries->m_iHeight, 500);
        EXPECT_EQ(w->Document().m_strProjectPath,
                  QStringLiteral(KF_PROGRAM_DIR "/examples/keenframe/%1.keenframeProject").arg(e.number));
        // Changed, it is never asked about; the next example replaces it.
        w->saveProjectAct->setEnabled(true);
    }
    EXPECT_TRUE(dialogs.Requests().isEmpty());

    // Saving over an example is refused with a box.
    dialogs.shots << QStringLiteral("example_project_save_refused");
    EXPECT_FALSE(w->saveProject());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Projekt überschreiben nicht nöglich"));
    EXPECT_EQ(dialogs.Requests().at(0).text, QStringLiteral("Beispielprojekte können nicht überschrieben werden."));
    EXPECT_EQ(projectEntries(*w), 0);
    // A new project ends the example.
    EXPECT_TRUE(w->newProject());
    EXPECT_FALSE(w->Document().m_bExampleProject);
    EXPECT_EQ(dialogs.Requests().size(), 1);
    qunsetenv("KEENFRAME_PROGRAM_DIR");
}

// Before the first image of a new series the RAW development dialog comes up
// when the RAW development on load is on and "Fenster immer anzeigen" is
// checked; leaving it without confirming abandons the load. The image type
// chosen in it is counted after the load.
TEST_F(LoadWindowTest, RawDevelopmentDialogGuardsTheFirstImage) {
    const int rawDevelopment = MP_UI_GetRawDevelopment();
    MP_UI_SetRawDevelopment(1);
    struct Case {
        bool showAgain;
        bool confirm;
        bool loaded;
        int dialogRuns;
    };
    const Case cases[] = {{false, false, true, 0}, {true, false, false, 1}, {true, true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showAgain * 10 + c.confirm);
        w.reset();
        dialogs.Clear();
        QDir(userFolder()).removeRecursively();
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        HDRRAWDevelopmentWindow* d = w->m_pRAWDevelopmentWindow;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(g_pRAWDevelopmentWindow, d);
        EXPECT_TRUE(w->rawDevelopmentAct->isEnabled());
        d->m_pShowAgainCheckBox->setChecked(c.showAgain);
        d->m_pTyp5Button->setChecked(true);
        dialogs.AnswerDialog([confirm = c.confirm](QDialog& dialog) {
            auto& raw = static_cast<HDRRAWDevelopmentWindow&>(dialog);
            raw.show();
            if (confirm)
                raw.m_pConfirmButton->click();
            else
                QTest::keyClick(&raw, Qt::Key_Escape);
        });
        EXPECT_EQ(w->loadImage(jpeg, true), c.loaded);
        EXPECT_EQ(w->Document().m_pSeries != nullptr, c.loaded);
        EXPECT_EQ(dialogs.Pending(), 1 - c.dialogRuns);
        EXPECT_EQ(counter("m_iRawDevMotiv5"), c.loaded ? 1 : 0);
        EXPECT_EQ(counter("m_iRawDevMotiv0"), 0);
    }
    MP_UI_SetRawDevelopment(rawDevelopment);
}

// The RAW development options' colour space is the one a developed photo's
// values are in: what the window saves of it carries that space's profile,
// and so does what it saves after the photo's project is opened again, when
// the options say otherwise by then. With the group unchecked the photo is
// sRGB and its saves carry no profile, as its file has none.
TEST_F(LoadWindowTest, ADevelopedPhotoKeepsItsColourSpaceThroughAProject) {
    kf::files::InstallColorConversion();
    struct SRestore {
        ~SRestore() { kfmodel::SetColorConversion(nullptr); }
    } restore;
    HDRRAWDevelopmentWindow* d = w->m_pRAWDevelopmentWindow;
    ASSERT_NE(d, nullptr);
    d->m_pShowAgainCheckBox->setChecked(false);
    d->m_pColorspaceGroupBox->setChecked(true);
    d->m_pColorspaceComboBox->setCurrentIndex(1);
    const uint16_t colour[3] = {9000, 30000, 14000};
    const QString dng = dir.filePath(QStringLiteral("kamera.dng"));
    ASSERT_TRUE(kfmodeltest::WriteLinearDng(dng, 640, 520, colour));
    const QByteArray adobe = kf::files::ColorSpaceProfile(1);
    auto master = [this] { return w->Document().m_pSeries->m_pMaster; };

    ASSERT_TRUE(w->loadImage(dng, true));
    EXPECT_EQ(master()->m_iColorSpace, 1);
    const QString first = dir.filePath(QStringLiteral("first.tiff"));
    ASSERT_TRUE(w->saveResultImage(first));
    EXPECT_EQ(kf::files::ReadSourceProfile(first), adobe);

    const QString project = dir.filePath(QStringLiteral("kamera.keenframeProject"));
    w->saveProjectAct->setEnabled(true);
    dialogs.AnswerSaveFile(project);
    ASSERT_TRUE(w->saveProjectAs());
    d->m_pColorspaceGroupBox->setChecked(false);
    ASSERT_TRUE(w->newProject());
    ASSERT_TRUE(w->openProject(project));
    EXPECT_EQ(master()->m_iColorSpace, 1);
    const QString again = dir.filePath(QStringLiteral("again.jpg"));
    ASSERT_TRUE(w->saveResultImage(again));
    EXPECT_EQ(kf::files::ReadSourceProfile(again), adobe);

    ASSERT_TRUE(w->newProject());
    ASSERT_TRUE(w->loadImage(dng, true));
    EXPECT_EQ(master()->m_iColorSpace, 0);
    const QString plain = dir.filePath(QStringLiteral("plain.tiff"));
    ASSERT_TRUE(w->saveResultImage(plain));
    EXPECT_TRUE(kf::files::ReadSourceProfile(plain).isEmpty());
}

// What a save writes of the photo's metadata is what its load read: the
// photo's file replaced after the load (an import writing over it, another
// photo under its name) gives nothing of its own, neither to a save of the
// open photo nor, once its project is saved, to a save of the project
// opened again after the file is gone. The EXIF dock shows the same.
TEST_F(LoadWindowTest, SavesCarryTheMetadataThePhotosLoadRead) {
    auto tag = [this](const QString& file, const QString& model, const QString& caption, const QByteArray& icc) {
        const QString profile = dir.filePath(QStringLiteral("profile.icc"));
        QFile f(profile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(icc) != icc.size()) return false;
        f.close();
        QProcess p;
        p.start(QStringLiteral("exiftool"),
                {QStringLiteral("-q"), QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                 QStringLiteral("-EXIF:Make=Lumen"), QStringLiteral("-EXIF:Model=") + model,
                 QStringLiteral("-IPTC:Caption-Abstract=") + caption, QStringLiteral("-XMP-dc:Title=") + caption,
                 QStringLiteral("-ICC_Profile<=") + profile, file});
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    const QByteArray adobe = kf::files::ColorSpaceProfile(1), other = kf::files::ColorSpaceProfile(3);
    ASSERT_TRUE(tag(jpeg, QStringLiteral("Lumen X7"), QStringLiteral("the loaded photo"), adobe));
    const QString stranger = writeJpeg(dir.filePath(QStringLiteral("stranger.jpg")), 640, 512);
    ASSERT_TRUE(tag(stranger, QStringLiteral("Other Z1"), QStringLiteral("another photo"), other));
    auto carriesTheLoadedPhotos = [](const QString& written) {
        const QJsonObject tags = kftest::ReadMetadataBack({written}).value(written);
        EXPECT_EQ(tags.value(QStringLiteral("IFD0:Model")).toString(), QStringLiteral("Lumen X7"));
        EXPECT_EQ(tags.value(QStringLiteral("IPTC:Caption-Abstract")).toString(), QStringLiteral("the loaded photo"));
        EXPECT_EQ(tags.value(QStringLiteral("XMP-dc:Title")).toString(), QStringLiteral("the loaded photo"));
    };
    auto master = [this] { return w->Document().m_pSeries->m_pMaster; };

    ASSERT_TRUE(w->loadImage(jpeg, true));
    ASSERT_TRUE(QFile::remove(jpeg));
    ASSERT_TRUE(QFile::copy(stranger, jpeg));
    const QString first = dir.filePath(QStringLiteral("first.jpg"));
    ASSERT_TRUE(w->saveResultImage(first));
    carriesTheLoadedPhotos(first);
    EXPECT_EQ(kf::files::ReadSourceProfile(first), adobe);

    const QString project = dir.filePath(QStringLiteral("bild.keenframeProject"));
    w->saveProjectAct->setEnabled(true);
    dialogs.AnswerSaveFile(project);
    ASSERT_TRUE(w->saveProjectAs());
    ASSERT_TRUE(w->newProject());
    ASSERT_TRUE(QFile::remove(jpeg));
    ASSERT_TRUE(w->openProject(project));
    EXPECT_TRUE(master()->GetExif().tables.value(1).contains(QStringLiteral("Lumen X7")));
    const QString again = dir.filePath(QStringLiteral("again.tiff"));
    ASSERT_TRUE(w->saveResultImage(again));
    carriesTheLoadedPhotos(again);
    EXPECT_EQ(kf::files::ReadSourceProfile(again), adobe);
}

// With a photo open, the RAW preparation dialog comes before that photo is
// given up: its Cancel (Escape or the window's close) leaves the photo on
// show, with no question about saving it; confirmed, the RAW file replaces it.
TEST_F(LoadWindowTest, CancelledRawPreparationKeepsTheOpenPhoto) {
    const int rawDevelopment = MP_UI_GetRawDevelopment();
    MP_UI_SetRawDevelopment(1);
    HDRRAWDevelopmentWindow* d = w->m_pRAWDevelopmentWindow;
    ASSERT_NE(d, nullptr);
    d->m_pShowAgainCheckBox->setChecked(false);
    ASSERT_TRUE(w->loadImage(jpeg, true));
    CExposureSeries* series = w->Document().m_pSeries;
    ASSERT_NE(series, nullptr);
    d->m_pShowAgainCheckBox->setChecked(true);

    const uint16_t first[3] = {1000, 20000, 40000};
    const QString dng = dir.filePath(QStringLiteral("kamera.dng"));
    ASSERT_TRUE(kfmodeltest::WriteLinearDng(dng, 640, 520, first));
    auto leave = [](bool byEscape) {
        return [byEscape](QDialog& dialog) {
            auto& raw = static_cast<HDRRAWDevelopmentWindow&>(dialog);
            raw.show();
            if (byEscape)
                QTest::keyClick(&raw, Qt::Key_Escape);
            else
                raw.close();
        };
    };
    const struct {
        const char* name;
        QString file;
        bool changed, byEscape;
    } cases[] = {{"RAW, Escape", dng, false, true},
                 {"RAW, closed", dng, false, false},
                 {"RAW, changed photo", dng, true, true},
                 {"JPEG", jpeg, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w->saveProjectAct->setEnabled(c.changed);
        dialogs.Clear();
        // A changed photo is asked about first; its "No" keeps it until the
        // new one is complete.
        if (c.changed) answerPrompt(dialogs, QStringLiteral("Nein"));
        dialogs.AnswerOpenFile(c.file);
        dialogs.AnswerDialog(leave(c.byEscape));
        EXPECT_FALSE(w->loadImageFromAction());
        EXPECT_EQ(dialogs.Pending(), 0);
        // The file and the preparation, and the question about a changed photo.
        EXPECT_EQ(dialogs.Requests().size(), c.changed ? 3 : 2);
        EXPECT_EQ(dialogs.Mismatches(), 0);
        EXPECT_EQ(w->Document().m_pSeries, series);
        EXPECT_EQ(w->Document().m_pSeries->GetExposureCount(), 1);
        EXPECT_EQ(w->Document().m_pSeries->m_pMaster->GetFilePath(), jpeg);
        EXPECT_FALSE(w->m_pImagePreview->isHidden());
        EXPECT_TRUE(w->m_pInfoDockWidgetStart->isHidden());
        EXPECT_EQ(w->saveProjectAct->isEnabled(), c.changed);
    }

    // Confirmed: the RAW file replaces the untouched photo.
    w->saveProjectAct->setEnabled(false);
    dialogs.Clear();
    dialogs.AnswerOpenFile(dng);
    dialogs.AnswerDialog([](QDialog& dialog) {
        auto& raw = static_cast<HDRRAWDevelopmentWindow&>(dialog);
        raw.show();
        raw.m_pConfirmButton->click();
    });
    EXPECT_TRUE(w->loadImageFromAction());
    EXPECT_EQ(dialogs.Pending(), 0);
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->m_pMaster->GetFilePath(), dng);
    MP_UI_SetRawDevelopment(rawDevelopment);
}

}  // namespace load_project_test
