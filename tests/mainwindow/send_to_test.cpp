// Sending the result to other programs and the web animation, on a real
// series: the editor started through a recorder script with the written
// file, the private export folder, names next to the source, the refusals,
// the filter plug-in's target and the animation's frames and page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/options_window.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "files/export/export_target.h"
#include "gui/controls.h"
#include "gui_support.h"
#include "image_slots_support.h"
#include "platform/process_starter.h"
#include "postprocessing/postprocessing_dock.h"

using namespace kfimgtest;

namespace {

// An unopenable file yields an empty array, the same as an empty file. The comparisons with "old"
// and with page text still tell the cases apart, because neither of those is empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Leaves exactly the three bytes "old", which later checks compare against or expect to be
// outgrown. The assertion returns from this helper alone, so a test goes on after a failed open,
// with the failure recorded.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("old");
}

// Records detached starts instead of running programs.
class RecordingStarter : public kf::platform::IProcessStarter {
public:
    // An empty path means no program was found, and the -2 below is the value QProcess::execute
    // gives for a process that could not start. Launches that these tests count must therefore
    // come through startDetached.
    QString findProgram(const QString&) const override { return QString(); }
    int execute(const QString&, const QStringList&, int) override { return -2; }
    // Reports success so that the window continues as after a real launch. The program and its
    // arguments are kept in call order, which the index-based checks rely on.
    bool startDetached(const QString& program, const QStringList& arguments) override {
        starts << QPair<QString, QStringList>(program, arguments);
        return true;
    }
    QList<QPair<QString, QStringList>> starts;
};

class SendToTest : public ImageWindowTest {
protected:
    // The base set-up comes first because the lines after it use the window and the temporary
    // folder. The rest pins what decides a file's name and destination: editor, folder choice,
    // format, affixes and clock.
    void SetUp() override {
        ImageWindowTest::SetUp();
        GUI::SetDialogService(&shots);
        editor = dir.filePath(QStringLiteral("editor.sh"));
        QFile f(editor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        // Without the owner's execute bit the system could not run the script. The recorder does
        // not need it, but the test with the real starter does.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The four slots share one script, so whichever numbered send a test uses, the recorded
        // program can be compared with the same path.
        w->m_pOptionsWindow->m_pEditorLineEdit[0]->setText(editor);
        w->m_pOptionsWindow->m_pEditorLineEdit[1]->setText(editor);
        w->m_pOptionsWindow->m_pEditorLineEdit[2]->setText(editor);
        w->m_pOptionsWindow->m_pEditorLineEdit[3]->setText(editor);
        w->m_pOptionsWindow->selectEditor(0);
        w->m_pOptionsWindow->m_pOriginalPathCheckBox->setChecked(false);
        // With index 2 the tests expect names ending in ".tiff"; index 1, chosen in the affix
        // test, gives ".jpg".
        w->m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(2);
        w->m_pOptionsWindow->m_pExportPrefixLineEdit->setText(QString());
        w->m_pOptionsWindow->m_pExportSuffixLineEdit->setText(QString());
        // A fixed clock makes the time stamp in a file name predictable, and makes two sends in
        // one test collide on the same stamp.
        w->m_fnExportNow = [] { return QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)); };
        kf::platform::SetProcessStarter(&starter);
        // The counter may already hold earlier exports, so its value is taken as a baseline and
        // exported() returns the difference. A test that exports once reads 1, whatever the
        // counter started at.
        exportedBefore = w->m_pHDRStatistic->value(QStringLiteral("m_iImagesExported"));
    }
    // The starter is a member of this fixture, so the global pointer to it is withdrawn before the
    // fixture is destroyed. Null selects the system's starter again.
    void TearDown() override {
        kf::platform::SetProcessStarter(nullptr);
        ImageWindowTest::TearDown();
    }
    // Joins the argument lists of the recorded starts into one list. Position n belongs to start n
    // as long as a start passes a single file, which the size checks in the tests depend on.
    QStringList startedFiles() const {
        QStringList files;
        for (const auto& s : starter.starts) files << s.second;
        return files;
    }
    int exported() const { return w->m_pHDRStatistic->value(QStringLiteral("m_iImagesExported")) - exportedBefore; }

    kftest::ShootingDialogs shots;
    RecordingStarter starter;
    QString editor;
    int exportedBefore = 0;
};

}  // namespace

TEST_F(SendToTest, ARealEditorScriptReceivesTheNativePathOfTheWrittenFile) {
    kf::platform::SetProcessStarter(nullptr);  // the system's starter runs the script
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    // Opening the existing script for writing replaces its text but keeps the permissions from
    // SetUp, so it stays executable.
    QFile f(editor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The arguments are gathered in a ".part" file that is renamed at the end, so the awaited name
    // appears with its content complete. Called without arguments, the script has nothing to
    // rename and the wait below times out.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1.part'; done\nmv '%1.part' '%1'\n")
                .arg(out)
                .toUtf8());
    f.close();
    Load(700, 525);
    w->sendResultImageTo();
    // The script runs detached, so its end is seen only through the file. The wait keeps
    // processing events and gives up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 10000));
    // One line stands for one argument, and the quoting in the script keeps a path with spaces on
    // one line. Skipping empty parts drops the piece after the last line break, so one argument
    // gives a size of 1.
    const QStringList args = QString::fromUtf8(readAll(out)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 1);
    EXPECT_EQ(args.at(0), QDir::toNativeSeparators(kf::files::PrivateExportFolder() + QStringLiteral("image_700x525.tiff")));
    EXPECT_TRUE(QFileInfo(args.at(0)).isFile());
    EXPECT_EQ(exported(), 1);
}

TEST_F(SendToTest, ThePrivateFolderIsCleanedOfTiffAndJpegOnlyAndALinkIsNotFollowed) {
    Load(700, 525);
    const QString folder = kf::files::PrivateExportFolder();
    // The folder has to exist before files and a link can be planted in it.
    ASSERT_TRUE(kf::files::PreparePrivateFolder(folder));
    touch(folder + QStringLiteral("older.jpg"));
    touch(folder + QStringLiteral("notes.txt"));
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.tif"));
    touch(victim);
    // A link cannot be created under a name that is taken, so the name is freed first.
    QFile::remove(folder + QStringLiteral("image_700x525.tiff"));  // an earlier test's export
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("image_700x525.tiff")));

    w->sendResultImageTo();
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("older.jpg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("notes.txt")));
    // Had the export written through the link, these three bytes would have been replaced by image
    // data.
    EXPECT_EQ(readAll(victim), QByteArray("old"));
    // The planted link keeps its name, so the result goes beside it.
    ASSERT_EQ(starter.starts.size(), 1);
    EXPECT_EQ(starter.starts.at(0).first, editor);
    EXPECT_EQ(startedFiles(), QStringList{folder + QStringLiteral("image_700x525_20260506_070809.tiff")});
    EXPECT_TRUE(QFileInfo(startedFiles().at(0)).isFile());
    // The mask covers reading by group and others and entering by others; a result of 0 means none
    // of the three is granted.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther), 0);
}

TEST_F(SendToTest, NextToTheSourceWithAffixesTimeStampAndNumber) {
    Load(700, 525);
    w->m_pOptionsWindow->m_pOriginalPathCheckBox->setChecked(true);
    w->m_pOptionsWindow->m_pExportPrefixLineEdit->setText(QStringLiteral("pre"));
    w->m_pOptionsWindow->m_pExportSuffixLineEdit->setText(QStringLiteral("suf"));
    w->m_pOptionsWindow->m_pExportFormatComboBox->setCurrentIndex(1);
    // Prefix and suffix are joined to the image's name with underscores: "pre", "image_700x525"
    // and "suf" give "pre_image_700x525_suf".
    const QString base = dir.path() + QStringLiteral("/pre_image_700x525_suf");
    // The three sends meet the same clock. The first takes the plain name, the second finds it
    // used and adds the time stamp, and the third finds the stamped name used as well and adds
    // "_2". This needs the earlier files to be really on disk, although the recorder starts
    // nothing.
    w->sendResultImageToNo2();
    w->sendResultImageToNo3();
    w->sendResultImageToNo4();
    EXPECT_EQ(startedFiles(), (QStringList{base + ".jpg", base + "_20260506_070809.jpg", base + "_20260506_070809_2.jpg"}));
    for (const QString& file : startedFiles()) EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    EXPECT_EQ(w->m_pOptionsWindow->getSelectedEditorPath(), editor);
    EXPECT_EQ(exported(), 3);

    // The hand-off's source folder wins over the master's.
    QTemporaryDir source;
    w->m_strSourcePath = source.path() + QLatin1Char('/');
    // The new folder is empty, so the plain name is free again and no stamp is added. The recorder
    // was not cleared, which makes this the fourth start.
    w->sendResultImageToNo1();
    ASSERT_EQ(starter.starts.size(), 4);
    EXPECT_EQ(startedFiles().last(), source.path() + QStringLiteral("/pre_image_700x525_suf.jpg"));
}

TEST_F(SendToTest, RefusalsAndAMissingEditor) {
    Load(700, 525);
    // An example project is not exported.
    w->Document().m_bExampleProject = true;
    shots.shots << QStringLiteral("send_to_example_refused");
    // Both ways of sending are tried, and each has to raise its own message, hence two requests.
    w->sendResultImageTo();
    w->sendResultImageToLumora();
    ASSERT_EQ(shots.Requests().size(), 2);
    EXPECT_EQ(shots.Requests().at(0).title, QStringLiteral("Export nicht möglich"));
    EXPECT_EQ(shots.Requests().at(0).text, QStringLiteral("Beispielprojekte können nicht exportiert werden."));
    w->Document().m_bExampleProject = false;
    // Forgets the two refusals so that the next count covers the editor chooser alone.
    shots.Clear();

    // No editor (or none that can run): the chooser is offered; cancelled,
    // nothing is written or started.
    w->m_pOptionsWindow->m_pEditorLineEdit[0]->setText(dir.filePath(QStringLiteral("missing_editor")));
    shots.AnswerOpenFile(QString());
    w->sendResultImageToNo1();
    EXPECT_EQ(shots.Requests().size(), 1);
    EXPECT_TRUE(starter.starts.isEmpty());

    // The Action slots are refused in filter plug-in mode.
    w->SetPluginType(QStringLiteral("FILTER"));
    shots.Clear();
    w->sendResultImageToNo2Action();
    w->sendResultImageToLumora();
    ASSERT_EQ(shots.Requests().size(), 2);
    for (const auto& r : shots.Requests())
        EXPECT_EQ(r.text, QStringLiteral("Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das "
                                         "Filter-Plugin versandt werden."));
    EXPECT_TRUE(starter.starts.isEmpty());
    EXPECT_EQ(exported(), 0);
}

TEST_F(SendToTest, FamilyApplicationOfTheComboIsStarted) {
    Load(700, 525);
    // The combo's index selects the entry of this list, so the two must keep the same order. The
    // labels "A" and "B" play no part: index 1 leads to the script, index 0 to the path that does
    // not exist.
    w->m_listLumoraApplications = {QStringLiteral("/nonexistent/app"), editor};
    w->m_pLumoraComboBox->clear();
    w->m_pLumoraComboBox->addItems({QStringLiteral("A"), QStringLiteral("B")});
    w->m_pLumoraComboBox->setCurrentIndex(1);
    w->sendResultImageToLumora();
    ASSERT_EQ(starter.starts.size(), 1);
    EXPECT_EQ(starter.starts.at(0).first, editor);
    // A program that does not exist is not started and nothing is written.
    w->m_pLumoraComboBox->setCurrentIndex(0);
    w->sendResultImageToLumora();
    // The count of 1 is the start from the first send; the second one added nothing.
    EXPECT_EQ(starter.starts.size(), 1);
}

TEST_F(SendToTest, FilterPluginModeWritesThePluginsFileAndClosesOnlyWhenWritten) {
    Load(700, 525);
    // The window has to be visible first, or the later checks on whether it closed would prove
    // nothing.
    kftest::ShowAndWait(w.get());
    w->SetPluginType(QStringLiteral("FILTER"));
    MP_UI_SetAskToSaveProject(1);
    // Without a place to write, the window stays open with an error and the
    // unsaved-work question stays on.
    w->m_strExportPath.clear();
    w->m_strExportImage = QStringLiteral("result.tif32");
    shots.shots << QStringLiteral("send_to_filter_no_path");
    EXPECT_FALSE(w->saveResultImageAndSendTo(QString(), false, QStringLiteral(".tiff")));
    ASSERT_EQ(shots.Requests().size(), 1);
    EXPECT_EQ(shots.Requests().at(0).title, QStringLiteral("Export nicht möglich"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 1);
    EXPECT_EQ(exported(), 0);

    // ".tif32" is written as ".tif" and an existing file is replaced.
    QTemporaryDir target;
    // The old file has three bytes, so a size above 1000 further down shows that it was replaced
    // by an image.
    touch(target.filePath(QStringLiteral("result.tif")));
    w->m_strExportPath = QDir::toNativeSeparators(target.path());
    w->SendResultToImportApplication();  // no import application: nothing
    EXPECT_EQ(readAll(target.filePath(QStringLiteral("result.tif"))), QByteArray("old"));
    w->m_strImportApplication = QStringLiteral("Photoshop");
    w->SendResultToImportApplication();
    EXPECT_GT(QFileInfo(target.filePath(QStringLiteral("result.tif"))).size(), 1000);
    // A single entry shows that no ".tif32" file and no differently numbered or stamped copy was
    // left beside the result.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"result.tif"});
    EXPECT_FALSE(w->isVisible());
    // A written hand-off switches the unsaved-work question off, whereas the failed attempt above
    // left it at 1.
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 0);
    EXPECT_TRUE(starter.starts.isEmpty());
    EXPECT_EQ(exported(), 1);
    // This setting is reached through free functions rather than the window, so it is put back for
    // the tests that follow.
    MP_UI_SetAskToSaveProject(1);
    w->SetPluginType(QString());
}

TEST_F(SendToTest, TheHandOffsCancelButtonClosesTheWindowWithoutAsking) {
    Load(700, 525);
    kftest::ShowAndWait(w.get());
    w->SetPluginType(QStringLiteral("FILTER"));
    MP_UI_SetAskToSaveProject(1);
    // With the question switched on and the save action enabled, an ordinary close would have a
    // reason to ask. That gives the empty request list below its meaning.
    w->saveProjectAct->setEnabled(true);  // unsaved work
    ASSERT_NE(w->m_pPostProcessingDockWidget, nullptr);
    QPushButton* cancel = w->m_pPostProcessingDockWidget->m_pExportCancelButton;
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(shots.Requests().isEmpty());
    EXPECT_TRUE(starter.starts.isEmpty());
    EXPECT_EQ(exported(), 0);
    MP_UI_SetAskToSaveProject(1);
    w->SetPluginType(QString());
}

TEST_F(SendToTest, ImportApplicationGetsTheFullSizeAndPreviewModeReturns) {
    // The picture is larger than the preview, so a file written from the preview would show up by
    // its smaller width and height.
    Load(2400, 1800);
    ASSERT_TRUE(kfmodel::PreviewMode());
    ASSERT_NE(w->m_pImagePreview->PreviewModeButton(), nullptr);
    w->m_strImportApplication = QStringLiteral("Lightroom");
    w->SendResultToImportApplication();
    ASSERT_EQ(startedFiles().size(), 1);
    // No question about preview mode was asked, the file has the full size,
    // and the window is back in preview mode.
    for (const auto& r : shots.Requests()) EXPECT_NE(r.title, QStringLiteral("Warnung"));
    // FreeImage takes a path in the file system's 8-bit encoding, hence encodeName. The bitmap
    // belongs to the test and is released below; the size checks in between do not return early,
    // so the release is reached.
    FIBITMAP* bmp = FreeImage_Load(FIF_TIFF, QFile::encodeName(startedFiles().at(0)).constData());
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 2400u);
    EXPECT_EQ(FreeImage_GetHeight(bmp), 1800u);
    FreeImage_Unload(bmp);
    EXPECT_TRUE(kfmodel::PreviewMode());
    EXPECT_EQ(w->m_pOptionsWindow->getSelectedEditorPath(), editor);
}

// ---- the web animation ----

namespace {
// Inherits the scripted dialogs, fixed settings and recorder of the sending tests, and adds a
// recorder for the page that the animation opens.
class WebAnimationTest : public SendToTest {
protected:
    // Queues the answer to the crop dialog. It has to be called before SaveWebAnimation, because
    // the dialog is answered while that call is running.
    void acceptCrop() { shots.AnswerDialog([](QDialog& d) { d.accept(); }); }
    kftest::UrlRecorder urls;
};
}  // namespace

TEST_F(WebAnimationTest, FourteenFramesWipeAtTheFifthsAndThePageOpens) {
    // Preview mode is switched off before loading so that the working picture has the full width
    // of 1000, on which the positions of the fifths are based.
    CProgramSettings::Instance()->SetPreviewMode(false);
    Load(1000, 600);
    EnterPostProcessing();
    w->updateCurrentPostProcessing();
    int width = 0, height = 0;
    unsigned short* work = w->GetCurrentImage(width, height);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(width, 1000);
    // Inverts the working picture in place, so processed and original differ clearly: a blue value
    // of 5000 becomes 60535. The result image is left alone and serves as the original.
    for (size_t i = 0; i < size_t(width) * height * 3; ++i) work[i] = uint16_t(65535 - work[i]);

    QTemporaryDir out;
    shots.AnswerFolder(out.path());
    acceptCrop();
    w->m_fnWebAnimationNow = [] { return QDateTime(QDate(2026, 12, 14), QTime(21, 30, 5)); };
    // The C locale gives English day and month names whatever the machine's language, which the
    // expected page text needs.
    w->m_webAnimationLocale = QLocale::c();
    // The page shows the third argument, a dash and then the second. Markup characters in the
    // title must arrive escaped, while the umlaut stays as it is.
    ASSERT_TRUE(w->SaveWebAnimation(90, QStringLiteral("Jo"), QStringLiteral("<b>\u00C4&")));
    // The program name comes from the translation; the date and time are fixed.
    const QStringList made = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.at(0).endsWith(QStringLiteral("_html_20261214_213005"))) << made.at(0).toStdString();
    const QString base = out.path() + QLatin1Char('/') + made.at(0) + QLatin1Char('/');
    const QString page = base + QStringLiteral("Web.html");
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_EQ(urls.urls.at(0), QUrl::fromLocalFile(page));
    const QString html = QString::fromUtf8(readAll(page));
    EXPECT_TRUE(html.contains(QStringLiteral(" <font size=\"6\" color=\"#cfcfcf\"> &lt;b&gt;\u00C4&amp; - Jo</font><br/>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Mon Dec 14 2026, 21:30:05</font>")));
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iWebAnimCreated")) > 0, true);

    // Blue stays dark across the picture; the processed one is
    // inverted. Frames 1-4 show the processed picture left of k fifths,
    // frames 10-13 the original left of (k - 9) fifths.
    auto processedAt = [](const QImage& img, int x) { return qBlue(img.pixel(x, 300)) > 128; };
    for (int k = 0; k < 14; ++k) {
        // Frame numbers are padded to four digits, from 0000.jpg to 0013.jpg.
        const QImage img(base + QStringLiteral("ImageSequence/%1.jpg").arg(k, 4, 10, QLatin1Char('0')));
        ASSERT_EQ(img.size(), QSize(1000, 600)) << k;
        if (k == 0 || k == 2 || k == 7 || k == 12) {
            QLabel view;
            view.setPixmap(QPixmap::fromImage(img.scaled(500, 300)));
            kftest::Screenshot(&view, QStringLiteral("web_animation_frame_%1").arg(k));
        }
        // The defaults describe frame 0, where no part has been wiped yet. For frame 2 the edge is
        // at 2 * 200 = 400 with the processed side on the left; for frame 12 it is at (12 - 9) *
        // 200 = 600 with the original on the left.
        int split = 0;
        bool processedLeft = true;
        if (k >= 1 && k <= 4) split = k * 200;
        if (k >= 10) {
            split = (k - 9) * 200;
            processedLeft = false;
        }
        // The middle frames show the processed picture across the full width, so both borders are
        // sampled and there is no edge to look for.
        if (k >= 5 && k <= 9) {
            EXPECT_TRUE(processedAt(img, 10) && processedAt(img, 990)) << k;
            continue;
        }
        // In frame 0 the edge is at 0, and a sample to its left would lie outside the image.
        if (split > 0) {
            EXPECT_EQ(processedAt(img, split - 4), processedLeft) << k;
        }
        // Samples are taken 4 pixels from the edge, clear of the blur that JPEG compression can
        // leave there. In frame 2 this reads x = 396 as processed and x = 404 as original.
        EXPECT_EQ(processedAt(img, split + 4), !processedLeft) << k;
    }
}

TEST_F(WebAnimationTest, LargeSourcesAreScaledAndCancellingWritesNothing) {
    CProgramSettings::Instance()->SetPreviewMode(false);
    // No series: nothing is asked or written.
    EXPECT_FALSE(w->SaveWebAnimation(80, QString(), QString()));
    EXPECT_TRUE(shots.Requests().isEmpty());

    Load(1600, 2000);
    w->ShowWorkflowDocks(1);
    QTemporaryDir out;
    shots.AnswerFolder(QString());  // cancelled folder
    EXPECT_FALSE(w->SaveWebAnimation(80, QString(), QString()));
    shots.AnswerFolder(out.path());
    // Here a folder was chosen and the crop refused. The empty folder afterwards shows that
    // nothing is created before the crop is accepted.
    shots.AnswerDialog([](QDialog& d) { d.reject(); });  // cancelled crop
    EXPECT_FALSE(w->SaveWebAnimation(80, QString(), QString()));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(urls.urls.isEmpty());

    shots.AnswerFolder(out.path());
    acceptCrop();
    ASSERT_TRUE(w->SaveWebAnimation(100, QString(), QString()));
    const QStringList folders = QDir(out.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    const QString seq = out.path() + QLatin1Char('/') + folders.at(0) + QStringLiteral("/ImageSequence");
    EXPECT_EQ(QDir(seq).entryList(QDir::Files).size(), 14);
    // The height is reduced from 2000 to 1024 and the width in proportion: 1600 * 1024 / 2000 =
    // 819.2, which gives 819.
    EXPECT_EQ(QImage(seq + QStringLiteral("/0013.jpg")).size(), QSize(819, 1024));
    const QString html = QString::fromUtf8(readAll(out.path() + QLatin1Char('/') + folders.at(0) + "/Web.html"));
    // With title and author both empty, the heading line is left out of the page altogether.
    EXPECT_FALSE(html.contains(QStringLiteral("<font size=\"6\"")));
}
