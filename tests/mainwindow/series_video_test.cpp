// The synthetic exposure series, the export of the series' exposures and the
// before/after video of the main window, on a real series: the choice box,
// the files written, the editor started through a recorder script, the
// movie read back and the faults that must not come back.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <functional>
#include <sys/resource.h>

#include "app/file_downloader.h"
#include "app/options_window.h"
#include "app/statistic.h"
#include "common/child_run.h"
#include "common/ffprobe_support.h"
#include "core/mp_timing.h"
#include "files/export/web_animation.h"
#include "gui/controls.h"
#include "error_continuer.h"
#include "gui_support.h"
#include "image_slots_support.h"
#include "operators/common/texture_content.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace series_video_test {

using namespace kfimgtest;

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;
Bitmap load(const QString& path) {
    return Bitmap(FreeImage_Load(FreeImage_GetFileType(QFile::encodeName(path).constData()),
                                 QFile::encodeName(path).constData()));
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t be32(const QByteArray& b, qsizetype at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

// The JPEG frames of a movie written by the program, by its sample table.
QList<QByteArray> movieFrames(const QByteArray& movie) {
    QList<QByteArray> frames;
    const qsizetype moov = movie.size() - 736;
    if (moov < 36 || movie.mid(moov + 4, 4) != "moov") return frames;
    const qsizetype stsz = movie.indexOf("stsz", moov) - 4;
    const uint32_t count = be32(movie, stsz + 16);
    qsizetype at = be32(movie, movie.indexOf("stco", moov) + 12);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = be32(movie, stsz + 20 + 4 * i);
        frames << movie.mid(at, size);
        at += size;
    }
    EXPECT_EQ(at, moov);
    return frames;
}

class SeriesWindowTest : public ImageWindowTest {
protected:
    void SetUp() override {
        ImageWindowTest::SetUp();
        GUI::SetDialogService(&shots);
        recorderOut = dir.filePath(QStringLiteral("editor_args.txt"));
        const QString script = dir.filePath(QStringLiteral("editor.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1.part'; done\nmv '%1.part' '%1'\n")
                    .arg(recorderOut)
                    .toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w->m_pOptionsWindow->m_pEditorLineEdit[0]->setText(script);
        w->m_pOptionsWindow->selectEditor(0);
        startsBefore = w->m_pHDRStatistic->value(QStringLiteral("m_iExposureSeriesExported"));
    }
    // Clicks the choice box's button with that text (and takes its picture).
    void answerChoice(const QString& button, const QString& shot = QString()) {
        shots.AnswerDialog([button, shot](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            if (!shot.isEmpty()) {
                box.show();
                QApplication::processEvents();
                kftest::Screenshot(&box, shot);
            }
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button) b->click();
        });
    }
    QStringList editorArguments() {
        if (!QTest::qWaitFor([&] { return QFile::exists(recorderOut); }, 10000)) return {};
        return QString::fromUtf8(readAll(recorderOut)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Starts counted by this test (the counters live on in the shared home).
    int editorStarts() const {
        return w->m_pHDRStatistic->value(QStringLiteral("m_iExposureSeriesExported")) - startsBefore;
    }
    int startsBefore = 0;
    int messageBoxes() const {
        int n = 0;
        for (const auto& r : shots.Requests()) n += r.kind == GUI::EDialogKind::eMessageBox;
        return n;
    }
    QStringList existing(const QString& pattern) const {
        return QDir(dir.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }

    kftest::ShootingDialogs shots;
    QString recorderOut;
};

}  // namespace

// ---- reaching the slots ----

TEST_F(SeriesWindowTest, ExtrasMenuActionsFollowTheImage) {
    EXPECT_FALSE(w->createExposureSeriesAct->isEnabled());
    EXPECT_FALSE(w->exportExposureSeriesAct->isEnabled());
    EXPECT_TRUE(w->extrasMenu->actions().contains(w->createExposureSeriesAct));
    EXPECT_TRUE(w->extrasMenu->actions().contains(w->exportExposureSeriesAct));
    EXPECT_EQ(w->createExposureSeriesAct->text(), QStringLiteral("Belichtungsreihe erzeugen..."));
    EXPECT_EQ(w->exportExposureSeriesAct->text(), QStringLiteral("Belichtungsreihe exportieren..."));
    Load(700, 525);
    w->RefreshView(false, true, false);
    EXPECT_TRUE(w->createExposureSeriesAct->isEnabled());
    EXPECT_TRUE(w->exportExposureSeriesAct->isEnabled());
    // The action runs the slot: its first question is the choice box.
    answerChoice(QStringLiteral("Abbrechen"));
    w->createExposureSeriesAct->trigger();
    ASSERT_EQ(shots.Requests().size(), 1);
    EXPECT_EQ(shots.Requests().at(0).objectName, QStringLiteral("exposure_series_choice"));
}

// ---- the synthetic series ----

TEST_F(SeriesWindowTest, NineImagesUnderTheChosenNameGoToTheEditor) {
    Load(700, 525);
    kftest::ShowAndWait(w.get());
    shots.shots << QStringLiteral("exposure_series_open_question");
    answerChoice(QStringLiteral("Neun (-4 .. 0 EV .. +4)"), QStringLiteral("exposure_series_choice"));
    shots.AnswerSaveFile(dir.filePath(QStringLiteral("Hafen.tiff")));
    shots.AnswerYes();
    EXPECT_TRUE(w->createExposureSeries());
    EXPECT_EQ(shots.Mismatches(), 0);
    const auto& asked = shots.Requests();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(1).title, QStringLiteral("Belichtungsreihe exportieren"));
    EXPECT_EQ(asked.at(1).filter, QStringLiteral("TIF 8-Bit (*.tif);;TIFF 16-Bit (*.tiff)"));
    EXPECT_EQ(asked.at(1).selectedFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    EXPECT_EQ(asked.at(2).title, QStringLiteral("Automatisch öffnen"));
    EXPECT_EQ(asked.at(2).text, QStringLiteral("Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?"));

    QStringList names;
    for (int k = 1; k <= 9; ++k) names << QStringLiteral("Hafen_%1.tiff").arg(k, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(existing(QStringLiteral("Hafen*")), names);
    // All 16-bit; the middle image (exponent 1) keeps the source, the first
    // (exponent 16) is far darker, the last far brighter.
    const unsigned short* source = w->Document().m_pSeries->GetImage();
    auto pixel = [](const Bitmap& b, int x, int y) {
        return reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b.get(), FreeImage_GetHeight(b.get()) - 1 - y))[x];
    };
    const int x = 400, y = 300;
    const uint16_t red = source[(size_t(y) * 700 + x) * 3];
    for (int k = 0; k < 9; ++k) {
        Bitmap b = load(dir.filePath(names.at(k)));
        ASSERT_TRUE(b) << k;
        EXPECT_EQ(FreeImage_GetImageType(b.get()), FIT_RGB16);
        EXPECT_EQ(FreeImage_GetWidth(b.get()), 700u);
        const uint16_t r = pixel(b, x, y).red;
        if (k < 4) { EXPECT_LT(r, red); }
        if (k == 4) { EXPECT_NEAR(r, red, 1); }
        if (k > 4) { EXPECT_GT(r, red); }
    }
    // "Ja": the editor gets the nine names in native separators.
    QStringList expected;
    for (const QString& n : names) expected << QDir::toNativeSeparators(dir.filePath(n));
    EXPECT_EQ(editorArguments(), expected);
    EXPECT_EQ(editorStarts(), 1);
}

TEST_F(SeriesWindowTest, ThreeCancelAndNo) {
    Load(700, 525);
    // "Abbrechen": nothing further is asked, nothing written.
    answerChoice(QStringLiteral("Abbrechen"));
    EXPECT_FALSE(w->createExposureSeries());
    EXPECT_EQ(shots.Requests().size(), 1);
    EXPECT_TRUE(existing(QStringLiteral("*_0*")).isEmpty());

    // "Drei" with a path given: no save dialog; "Nein" keeps the files and
    // starts nothing.
    shots.Clear();
    answerChoice(QStringLiteral("Drei (-2, 0 EV, +2)"));
    shots.AnswerNo();
    EXPECT_TRUE(w->createExposureSeries(dir.filePath(QStringLiteral("Bucht.tif"))));
    EXPECT_EQ(shots.Requests().size(), 2);
    EXPECT_EQ(existing(QStringLiteral("Bucht*")),
              (QStringList{"Bucht_01.tif", "Bucht_02.tif", "Bucht_03.tif"}));
    Bitmap b = load(dir.filePath(QStringLiteral("Bucht_01.tif")));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetBPP(b.get()), 24u);  // ".tif": 8 bits per channel
    EXPECT_EQ(editorStarts(), 0);

    // Numbered files that exist already are replaced only when the user says so.
    shots.Clear();
    answerChoice(QStringLiteral("Drei (-2, 0 EV, +2)"));
    shots.AnswerNo();
    const QDateTime before = QFileInfo(dir.filePath(QStringLiteral("Bucht_02.tif"))).lastModified();
    EXPECT_FALSE(w->createExposureSeries(dir.filePath(QStringLiteral("Bucht.tif"))));
    EXPECT_EQ(shots.Requests().last().title, QStringLiteral("Dateien überschreiben?"));
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("Bucht_02.tif"))).lastModified(), before);
}

TEST_F(SeriesWindowTest, FailedWritesStopAndStartNothing) {
    Load(700, 525);
    kftest::ErrorContinuer cont;
    // A folder that does not exist: the first file fails, nothing follows.
    answerChoice(QStringLiteral("Fünf (-2 .. 0 EV .. +2)"));
    EXPECT_FALSE(w->createExposureSeries(dir.filePath(QStringLiteral("missing/Hafen.tiff"))));
    // An ending no writer knows.
    answerChoice(QStringLiteral("Fünf (-2 .. 0 EV .. +2)"));
    EXPECT_FALSE(w->createExposureSeries(dir.filePath(QStringLiteral("Hafen.xyz"))));
    EXPECT_TRUE(existing(QStringLiteral("Hafen*")).isEmpty());
    EXPECT_EQ(messageBoxes(), 0);  // no question about the editor
    // The export writes RGBA TIFFs only.
    EXPECT_FALSE(w->exportExposureSeries(dir.filePath(QStringLiteral("Hafen.png"))));
    EXPECT_TRUE(existing(QStringLiteral("Hafen*")).isEmpty());
    EXPECT_EQ(editorStarts(), 0);
    EXPECT_FALSE(QFile::exists(recorderOut));
    EXPECT_TRUE(cont.log.contains(QStringLiteral("Unbekanntes Dateiformat"))) << cont.log.toStdString();
}

TEST_F(SeriesWindowTest, PreviewModeIsLeftForTheSeriesAndEnteredAgain) {
    CProgramSettings::Instance()->SetPreviewMode(true);
    Load(1600, 1200);
    w->previewModeToggled(true);
    ASSERT_TRUE(kfmodel::PreviewMode());
    // Held below full size: the preview's share of the full width.
    MP_UI_SetScalingFactor(float(PreviewSize().width()) / 1600.0f);
    ASSERT_LT(MP_UI_GetScalingFactor(), 1.0f);
    QPushButton* button = w->m_pImagePreview->PreviewModeButton();
    ASSERT_NE(button, nullptr);
    button->setChecked(true);
    ASSERT_TRUE(kfmodel::PreviewMode());

    answerChoice(QStringLiteral("Drei (-2, 0 EV, +2)"));
    shots.AnswerNo();
    EXPECT_TRUE(w->createExposureSeries(dir.filePath(QStringLiteral("Gross.tiff"))));
    Bitmap b = load(dir.filePath(QStringLiteral("Gross_02.tiff")));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b.get()), 1600u);
    EXPECT_EQ(FreeImage_GetHeight(b.get()), 1200u);
    EXPECT_TRUE(kfmodel::PreviewMode());
    EXPECT_TRUE(button->isChecked());

    // The export, too, writes the full size in preview mode.
    EXPECT_TRUE(w->exportExposureSeries(dir.filePath(QStringLiteral("Export.tiff"))));
    b = load(dir.filePath(QStringLiteral("Export_01.tiff")));
    ASSERT_TRUE(b);
    EXPECT_EQ(FreeImage_GetWidth(b.get()), 1600u);
    EXPECT_TRUE(kfmodel::PreviewMode());
}

// ---- the export of the series' exposures ----

TEST_F(SeriesWindowTest, ExportWritesWeightsAsAlphaAndStartsTheEditorWithoutAsking) {
    CProgramSettings::Instance()->SetPreviewMode(false);
    CExposureSeries* s = Load(700, 525);
    s->ToggleSynthetic(nullptr, 0.25f, false, false);
    ASSERT_EQ(s->GetExposureCount(), 2);
    CExposure* second = s->GetExposure(1);
    std::fill(second->m_vWeightMap.begin(), second->m_vWeightMap.end(), uint16_t(40000));
    std::fill(second->m_vWeightCorrection.begin(), second->m_vWeightCorrection.end(), int16_t(10000));

    EXPECT_TRUE(w->exportExposureSeries(dir.filePath(QStringLiteral("Reihe.tiff"))));
    EXPECT_EQ(messageBoxes(), 0);
    EXPECT_EQ(existing(QStringLiteral("Reihe*")), (QStringList{"Reihe_01.tiff", "Reihe_02.tiff"}));
    for (int k = 0; k < 2; ++k) {
        Bitmap b = load(dir.filePath(QStringLiteral("Reihe_0%1.tiff").arg(k + 1)));
        ASSERT_TRUE(b);
        EXPECT_EQ(FreeImage_GetImageType(b.get()), FIT_RGBA16);
        const auto* p = reinterpret_cast<const FIRGBA16*>(FreeImage_GetScanLine(b.get(), 100));
        EXPECT_EQ(p[50].alpha, k == 0 ? 65535 : 50000) << k;
    }
    EXPECT_EQ(editorArguments(), (QStringList{QDir::toNativeSeparators(dir.filePath(QStringLiteral("Reihe_01.tiff"))),
                                              QDir::toNativeSeparators(dir.filePath(QStringLiteral("Reihe_02.tiff")))}));
    EXPECT_EQ(editorStarts(), 1);
}

TEST_F(SeriesWindowTest, WithoutEditorTheOptionsAskForOneAndNoneStartsNothing) {
    Load(700, 525);
    w->m_pOptionsWindow->m_pEditorLineEdit[0]->setText(QString());
    shots.AnswerOpenFile(QString());  // the program chooser is cancelled
    EXPECT_TRUE(w->exportExposureSeries(dir.filePath(QStringLiteral("Solo.tif"))));
    ASSERT_GE(shots.Requests().size(), 1);
    EXPECT_EQ(shots.Requests().at(0).title, QStringLiteral("Programm auswählen"));
    EXPECT_EQ(existing(QStringLiteral("Solo*")), QStringList{"Solo_01.tif"});
    EXPECT_EQ(editorStarts(), 0);
}

// ---- the before/after video ----

namespace {
class VideoWindowTest : public SeriesWindowTest {
protected:
    QString frameFile(int n) const {
        return w->getUserFolder() + QStringLiteral("%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
    }
    void expectFramesRemoved() const {
        for (int n = 0; n < 14; ++n) EXPECT_FALSE(QFile::exists(frameFile(n))) << n;
    }
    kftest::UrlRecorder urls;
};
}  // namespace

TEST_F(VideoWindowTest, LandscapeMovieOfThePostProcessingStage) {
    CProgramSettings::Instance()->SetPreviewMode(false);
    Load(1200, 800);
    EnterPostProcessing();
    w->updateCurrentPostProcessing();
    // The processed picture differs from the result image everywhere.
    int width = 0, height = 0;
    unsigned short* work = w->GetCurrentImage(width, height);
    ASSERT_NE(work, nullptr);
    for (size_t i = 0; i < size_t(width) * height * 3; ++i) work[i] = uint16_t(65535 - work[i]);

    shots.AnswerSaveFile(dir.filePath(QStringLiteral("clip")));
    kftest::StdoutCapture log;
    EXPECT_TRUE(w->ExportVideo(90, QStringLiteral("Anna"), QStringLiteral("Hafen")));
    const QString out = log.Text();
    EXPECT_TRUE(out.contains(QStringLiteral("CropData.strText=Hafen - Anna"))) << out.toStdString();
    EXPECT_EQ(shots.Requests().at(0).title, QStringLiteral("Video speichern"));
    // The proposed name: program, date and time (hhmmss).
    EXPECT_TRUE(shots.Requests().at(0).value.contains(QRegularExpression(QStringLiteral("_\\d{8}_\\d{6}$"))))
        << shots.Requests().at(0).value.toStdString();
    EXPECT_TRUE(HDRMainWindow::DefaultVideoName(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)))
                    .endsWith(QStringLiteral("_20260304_090507")));

    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_EQ(urls.urls.at(0), QUrl::fromLocalFile(movie));
    expectFramesRemoved();
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iVideoCreated")), 1);

    const QByteArray file = readAll(movie);
    const QList<QByteArray> frames = movieFrames(file);
    ASSERT_EQ(frames.size(), 14);
    qsizetype sum = 0;
    for (const QByteArray& f : frames) sum += f.size();
    EXPECT_EQ(file.size(), 36 + sum + 736);
    EXPECT_EQ(be32(file, file.indexOf("stco", file.size() - 736) + 12), 36u);
    // 800 x 533 at row 33: black above, the picture below.
    const QImage first = QImage::fromData(frames.at(0), "JPG");
    ASSERT_EQ(first.size(), QSize(800, 600));
    EXPECT_LT(qGray(first.pixel(400, 20)), 8);
    EXPECT_GT(qGray(first.pixel(400, 200)), 20);
    EXPECT_LT(qGray(first.pixel(5, 590)), 8);
    // The wipe: the processed half of frame 2 differs from frame 0 on the left.
    const QImage wipe = QImage::fromData(frames.at(2), "JPG");
    EXPECT_GT(std::abs(qGray(wipe.pixel(100, 300)) - qGray(first.pixel(100, 300))), 40);
    EXPECT_LT(std::abs(qGray(wipe.pixel(700, 300)) - qGray(first.pixel(700, 300))), 6);
    first.save(kftest::TestOutputFolder() + QStringLiteral("/video_frame_00.png"));
    wipe.save(kftest::TestOutputFolder() + QStringLiteral("/video_frame_02.png"));

    if (kftest::FfprobePath().isEmpty()) FAIL() << "ffprobe (Debian package ffmpeg) is not installed (the set-up installs it)";
    kftest::ExpectPlayableMovie(movie, 14, 800, 600);
}

TEST_F(VideoWindowTest, PortraitMovieOfTheExposureStageShowsNoChange) {
    Load(800, 1200);
    w->ShowWorkflowDocks(1);
    ASSERT_TRUE(w->IsExposureStage());
    shots.AnswerSaveFile(dir.filePath(QStringLiteral("Hoch.MOV")));
    EXPECT_TRUE(w->ExportVideo(80, QString(), QString()));
    const QString movie = dir.filePath(QStringLiteral("Hoch.MOV"));  // kept as chosen
    ASSERT_TRUE(QFile::exists(movie));
    EXPECT_FALSE(QFile::exists(movie + QStringLiteral(".mov")));
    const QList<QByteArray> frames = movieFrames(readAll(movie));
    ASSERT_EQ(frames.size(), 14);
    for (int n = 1; n < 14; ++n) EXPECT_EQ(frames.at(n), frames.at(0)) << n;
    // 400 x 600 at column 200.
    const QImage first = QImage::fromData(frames.at(0), "JPG");
    EXPECT_LT(qGray(first.pixel(190, 300)), 8);
    EXPECT_GT(qGray(first.pixel(300, 300)), 20);
    EXPECT_LT(qGray(first.pixel(610, 300)), 8);
}

TEST_F(VideoWindowTest, NoMovieNoOpening) {
    Load(700, 525);
    // An existing movie under the completed name: asked about, kept on "Nein".
    const QString existingMovie = dir.filePath(QStringLiteral("alt.mov"));
    {
        QFile f(existingMovie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older movie");
    }
    shots.AnswerSaveFile(dir.filePath(QStringLiteral("alt")));
    shots.AnswerNo();
    EXPECT_FALSE(w->ExportVideo(90, QString(), QString()));
    EXPECT_EQ(shots.Requests().last().title, QStringLiteral("Video überschreiben?"));
    EXPECT_EQ(readAll(existingMovie), QByteArray("older movie"));
    // A folder that does not exist: frames written and removed, no movie, nothing opened.
    shots.AnswerSaveFile(dir.filePath(QStringLiteral("missing/clip.mov")));
    {
        kftest::ErrorContinuer cont;
        EXPECT_FALSE(w->ExportVideo(90, QString(), QString()));
        EXPECT_TRUE(cont.log.contains(QStringLiteral("konnte nicht erstellt werden"))) << cont.log.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/clip.mov"))));
    expectFramesRemoved();
    // Cancelled dialog: nothing at all.
    shots.AnswerSaveFile(QString());
    EXPECT_FALSE(w->ExportVideo(90, QString(), QString()));
    EXPECT_TRUE(urls.urls.isEmpty());
    EXPECT_EQ(shots.Mismatches(), 0);
}

// ---- links and failed writes at every output ----

namespace {
// Counts the safe writes' renames and remembers which one replaced the
// target (the last one announced while the target still held its old
// content); from the rename numbered g_failAt on, renames fail.
QString g_target;
QByteArray g_old;
int g_renames = 0, g_targetRename = 0, g_failAt = 0;
void watchRenames(const char* step) {
    if (std::strcmp(step, "rename") != 0) return;
    ++g_renames;
    if (readAll(g_target) == g_old) g_targetRename = g_renames;
    if (g_renames == g_failAt) kf::platform::setFailingWriteStep("rename");
}

struct OutputKind {
    const char* name;
    QString target;
    // A name the program chose for itself (a frame, or the target itself):
    // a link there is refused and left as it is.
    QString ownName;
    // The user named the target: a link there is replaced by the file.
    bool userChosen;
    // One of the program's per-user files: a link the user made there to a
    // regular file of theirs is written through (the file it leads to
    // replaced, the link kept).
    bool perUser;
    // What the failure's message says.
    QString failureText;
    // False when the output says it failed.
    std::function<bool()> run;
};
}  // namespace

TEST_F(VideoWindowTest, OutputsRefuseLinksAtTheirOwnNamesAndKeepTheOldFileWhenAWriteFails) {
    Load(700, 525);
    w->ShowWorkflowDocks(1);
    ASSERT_TRUE(w->IsExposureStage());
    const QString pointee = dir.filePath(QStringLiteral("elsewhere.txt"));
    const QByteArray pointeeText("not to be touched");
    {
        QFile f(pointee);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pointeeText);
    }
    const QDateTime now(QDate(2026, 12, 16), QTime(8, 0, 0));
    w->m_fnWebAnimationNow = [now] { return now; };
    const QString animation = dir.filePath(kf::files::WebAnimationFolderName(
        QCoreApplication::translate("Program", "VERSION_NAME keenframe"), now));
    const QString versions = dir.filePath(QStringLiteral("versions_direct.ini"));
    {
        QFile f(versions);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("News_en_GB=none\n");
    }
    const kf::textures::TextureFormat texture{4, 4, 3};
    const std::vector<unsigned char> texels(texture.bytes(), 77);
    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    const QString versionList = w->getUserFolder() + QStringLiteral("versiondownload.ini");
    const QString textureFile = dir.filePath(QStringLiteral("2d_Test01.dat"));

    const OutputKind kinds[] = {
        {"movie", movie, frameFile(0), true, false, QStringLiteral("konnte nicht erstellt werden"),
         [&] {
             shots.AnswerSaveFile(movie);
             return w->ExportVideo(80, QString(), QString());
         }},
        {"web animation", animation + QStringLiteral("/Web.html"), animation + QStringLiteral("/Web.html"), false, false,
         QStringLiteral("konnte nicht erstellt werden"),
         [&] {
             shots.AnswerFolder(dir.path());
             shots.AnswerDialog([](QDialog& d) { d.accept(); });
             return w->SaveWebAnimation(80, QString(), QString());
         }},
        {"version list", versionList, versionList, false, true, QStringLiteral("versiondownload.ini could not be written"),
         [&] {
             delete w->m_pVersionDownloader;
             w->m_pVersionDownloader = new FileDownloader(QUrl::fromLocalFile(versions), w.get());
             QSignalSpy arrived(w->m_pVersionDownloader, &FileDownloader::downloaded);
             if (!arrived.wait(10000)) return false;
             w->m_dDownloadStart = MP_UI_GetTimeStamp();
             w->getDownloadedVersionText();  // tells of a failure in its log only
             return true;
         }},
        {"texture", textureFile, textureFile, false, false, QStringLiteral("2d_Test01.dat"),
         [&] { return kf::textures::writeTextureFile(textureFile.toStdString(), texture, texels.data()); }},
    };
    auto plant = [](const QString& path, const QByteArray& content) {
        kf::platform::removeFile(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    auto isLink = [](const QString& path) { return kf::platform::entryKind(path) == kf::platform::EntryKind::Link; };
    kftest::ErrorContinuer cont;
    QString reported;
    // Whether the output was written as it says; reported holds what it told.
    auto attempt = [&](const OutputKind& kind) {
        const qsizetype before = cont.log.size();
        kftest::StdoutCapture out;
        const bool ran = kind.run();
        reported = out.Text() + cont.log.mid(before);
        return ran && !reported.contains(kind.failureText);
    };
    for (const OutputKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QDir().mkpath(QFileInfo(kind.ownName).absolutePath());

        // A link at a name the program chose: refused, the link and what it
        // points to stay as they were; at a per-user file, written through.
        kf::platform::removeFile(kind.ownName);
        ASSERT_TRUE(QFile::link(pointee, kind.ownName));
        EXPECT_EQ(attempt(kind), kind.perUser) << reported.toStdString();
        EXPECT_TRUE(isLink(kind.ownName));
        if (kind.perUser) {
            EXPECT_NE(readAll(pointee), pointeeText);
            plant(pointee, pointeeText);
        }
        EXPECT_EQ(readAll(pointee), pointeeText);
        kf::platform::removeFile(kind.ownName);

        // A link at the name the user chose is replaced by the file.
        if (kind.userChosen) {
            kf::platform::removeFile(kind.target);
            ASSERT_TRUE(QFile::link(pointee, kind.target));
            EXPECT_TRUE(attempt(kind)) << reported.toStdString();
            EXPECT_EQ(kf::platform::entryKind(kind.target), kf::platform::EntryKind::RegularFile);
            EXPECT_EQ(readAll(pointee), pointeeText);
        }

        // A write that works replaces the old file ...
        plant(kind.target, "old");
        g_target = kind.target;
        g_old = "old";
        g_renames = g_targetRename = g_failAt = 0;
        kf::platform::setWriteStepHook(watchRenames);
        EXPECT_TRUE(attempt(kind)) << reported.toStdString();
        EXPECT_NE(readAll(kind.target), QByteArray("old"));
        ASSERT_GT(g_targetRename, 0);

        // ... and one whose last step fails keeps it, reported as a failure.
        plant(kind.target, "old");
        g_failAt = g_targetRename;
        g_renames = 0;
        const bool written = attempt(kind);
        kf::platform::setWriteStepHook(nullptr);
        kf::platform::setFailingWriteStep(nullptr);
        EXPECT_FALSE(written);
        EXPECT_EQ(readAll(kind.target), QByteArray("old"));
        EXPECT_TRUE(reported.contains(kind.failureText)) << reported.toStdString();
        for (const QString& name : kf::platform::namesInFolder(QFileInfo(kind.target).absolutePath()))
            EXPECT_FALSE(kf::platform::isTemporaryFileName(name)) << name.toStdString();
    }
    QFile::remove(versionList);
    expectFramesRemoved();
    EXPECT_EQ(shots.Mismatches(), 0);
}

// ---- out of memory ----

// In a child process whose address space is capped just above what it uses
// after loading: the series' working buffer cannot be allocated, so nothing
// is written, no question asked and no editor started.
TEST_F(SeriesWindowTest, DISABLED_OutOfMemoryChild) {
    // Full size from the start: no recomputation runs under the cap.
    CProgramSettings::Instance()->SetPreviewMode(false);
    Load(4000, 3000);
    answerChoice(QStringLiteral("Drei (-2, 0 EV, +2)"));
    shots.AnswerYes();
    long vmKiB = 0;
    {
        QFile status(QStringLiteral("/proc/self/status"));
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) vmKiB = line.mid(7).trimmed().split(' ').value(0).toLong();
    }
    ASSERT_GT(vmKiB, 0);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    // 32 MB to spare: the 72 MB buffer cannot fit, the progress window can.
    rlimit capped = previous;
    capped.rlim_cur = rlim_t(vmKiB) * 1024 + 32ull * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
    kftest::ErrorContinuer cont;
    const bool written = w->createExposureSeries(dir.filePath(QStringLiteral("Voll.tiff")));
    setrlimit(RLIMIT_AS, &previous);
    EXPECT_TRUE(cont.log.contains(QStringLiteral("Nicht genug Arbeitsspeicher"))) << cont.log.toStdString();
    EXPECT_FALSE(written);
    EXPECT_TRUE(existing(QStringLiteral("Voll*")).isEmpty());
    EXPECT_EQ(messageBoxes(), 0);
    EXPECT_EQ(editorStarts(), 0);
}

TEST(SeriesOutOfMemory, WritesNothingAndStartsNothing) {
    if (kftest::UnderAddressSanitizer()) GTEST_SKIP() << "the address-space cap does not work under AddressSanitizer";
    const QString child = QStringLiteral("SeriesWindowTest.DISABLED_OutOfMemoryChild");
    const kftest::SChildResult r = kftest::RunChildTest(child, {}, 300000);
    EXPECT_TRUE(kftest::PassedAlone(r, child));
}

}  // namespace series_video_test
