// Undo levels through the real window (writing, loading, the undo actions,
// a failed write, a missing level, levels a project brings along) and
// saving the result image through the dialog service.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "error_continuer.h"
#include "app/progress_window.h"
#include "core/mp_settings.h"
#include "dialogs/timeline/timeline_dock.h"
#include "files/undo/undo_levels.h"
#include "gui/dialog_service.h"
#include "gui/controls.h"
#include "gui/info_windows.h"
#include "gui/window_bases.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "merge/raw_adjust_chain.h"
#include "model/raw_data.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace undo_result_test {

namespace {

// The path ends in a slash, so callers append names such as "temp0/" directly. The fixture deletes
// this folder recursively before and after a test, so the home directory of the test process must
// not hold one that is still needed.
QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// A w x h 8-bit image with a gradient (JPEG or PNG by the ending).
QString writeImage(const QString& path, int w, int h) {
    // The result is an empty string when FreeImage cannot save, which callers turn into a failed
    // assertion.
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            // Integer arithmetic keeps the channels inside a byte: at w = 900 red runs from 40 to
            // 40 + 899 * 180 / 900 = 219, and at h = 600 green runs from 30 to 229. FreeImage
            // counts scan lines from the bottom, so green grows upwards in the picture.
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 180) / w);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(30 + (y * 200) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(90);
        }
    }
    const bool png = path.endsWith(QStringLiteral(".png"));
    // FreeImage takes a byte path here, hence encodeName. The last argument is the JPEG quality,
    // 95; PNG gets the default flags.
    const bool ok = FreeImage_Save(png ? FIF_PNG : FIF_JPEG, b, QFile::encodeName(path).constData(), png ? 0 : 95);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

// Answers dialogs through the base class, but can first take a screenshot of one message box. A
// test sets shot to the picture's name just before the call that raises the box.
class ShootingDialogs : public GUI::CAnsweringDialogService {
public:
    QString shot;
    bool RunMessageBox(HDRMessageBox& box) override {
        if (!shot.isEmpty()) kftest::Screenshot(&box, shot);
        // Clearing the name makes the screenshot a one-off, so later boxes in the same test do not
        // overwrite it.
        shot.clear();
        return CAnsweringDialogService::RunMessageBox(box);
    }
};

using kftest::ErrorContinuer;

// Detects the format from the file's content rather than from its ending, so a file with a
// misleading name still loads as what it is. An unknown format gives null. The caller owns the
// bitmap and must unload it.
FIBITMAP* load(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    return FreeImage_Load(FreeImage_GetFileType(p.constData(), 0), p.constData(), 0);
}

// Builds a real main window per test, with scripted dialog answers, a fixed screen size and an
// empty user folder. Settings that live outside the window are process-wide, so TearDown has to
// put them back for the tests that follow.
class UndoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the window is built, so that a dialog raised during construction would
        // already reach the scripted service.
        GUI::SetDialogService(&dialogs);
        GUI::SetScreenSizeForTests(QSize(1920, 1080));
        // Levels left by an aborted run would otherwise be found in temp0, temp1 and so on, and
        // upset the checks on files and numbering.
        QDir(userFolder()).removeRecursively();
        // Both values are read before anything changes them; TearDown writes them back.
        ask = MP_UI_GetAskToSaveProject();
        preview = kfmodel::PreviewMode();
        MP_UI_SetAskToSaveProject(0);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        int n = 0;
        // A predictable clock: two successive calls share a minute, so calls 1 and 2 give 06:10, 3
        // and 4 give 06:11. The expected titles rely on two calls per saved level, which gives
        // level i the minute 10 + i. A change in how often the window asks for the time shifts
        // them.
        w->m_fnUndoDateTimeText = [n]() mutable { return QStringLiteral("14.12.26 - 06:%1:00").arg(10 + n++ / 2); };
        image = writeImage(dir.filePath(QStringLiteral("bild.jpg")), 900, 600);
        ASSERT_FALSE(image.isEmpty());
    }
    void TearDown() override {
        // The window goes first, while the dialog service and the user folder it works with are
        // still there.
        w.reset();
        QDir(userFolder()).removeRecursively();
        // The service is a member of this fixture, so the global pointer must be cleared before
        // the fixture is destroyed.
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
        MP_UI_SetAskToSaveProject(ask);
        // Undo saving and the scaling factor go back to fixed values, not to remembered ones,
        // because single tests change them.
        MP_UI_SetUndoSave(0);
        kfmodel::SetPreviewMode(preview);
        MP_UI_SetScalingFactor(1.0f);
    }
    HDRTimelineDockWidget* timeline() const { return w->Timeline(); }

    ShootingDialogs dialogs;
    QTemporaryDir dir;
    QString image;
    int ask = 1;
    bool preview = true;
    std::unique_ptr<HDRMainWindow> w;
};

}  // namespace

// Looks at the window straight after construction, before an image is loaded: the dock exists,
// holds no points, and its menu action is off.
TEST_F(UndoWindowTest, TheTimelineDockReplacesTheStandIn) {
    ASSERT_NE(timeline(), nullptr);
    EXPECT_EQ(timeline()->objectName(), QStringLiteral("timeline_window"));
    EXPECT_EQ(timeline()->GetUndoPointCount(), 0);
    EXPECT_FALSE(w->timelineWindowAct->isChecked());
}

// Covers both sides of saving a level: what lands in the level's folder, and what must stay
// unchanged in the open project.
TEST_F(UndoWindowTest, SavingALevelWritesItsFilesAndAPoint) {
    ASSERT_TRUE(w->loadImage(image, true));
    w->saveProjectAct->setEnabled(true);
    w->Document().m_strProjectPath = dir.filePath(QStringLiteral("mein.keenframeProject"));
    // A start value other than 2, so that the check for 2 below proves that saving the level set
    // the counter.
    kfmodel::SetChangeCounter(7);
    ASSERT_TRUE(w->SaveUndoPoint());

    const QString level = userFolder() + QStringLiteral("temp0/");
    EXPECT_TRUE(QFileInfo(level + "undo.keenframeProject").isFile());
    EXPECT_TRUE(QFileInfo(level + "undo.keenframedata").isDir());
    EXPECT_EQ(QFileInfo(level + "undo.dat").size(), 115200);
    // The thumbnail is expected at 640 x 480 even though the photo is 900 x 600, so its size does
    // not follow the photo's proportions.
    FIBITMAP* png = load(level + "undo.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(png), 640u);
    EXPECT_EQ(FreeImage_GetHeight(png), 480u);
    EXPECT_EQ(FreeImage_GetBPP(png), 24u);
    FreeImage_Unload(png);
    EXPECT_EQ(kf::files::ReadUndoDateTime(level), QStringLiteral("14.12.26 - 06:10:00"));
    // The undo mark belongs in the level's own project file only. The document in memory must have
    // it off again afterwards, or a later normal save could carry it along.
    const QSettings project(level + "undo.keenframeProject", QSettings::IniFormat);
    EXPECT_TRUE(project.value("IsActualProjectUndo").toBool());

    // Levels count from zero and -1 means none, so the first saved level is 0.
    EXPECT_EQ(w->Document().m_iUndoLevel, 0);
    EXPECT_EQ(kfmodel::ChangeCounter(), 2);
    EXPECT_FALSE(w->Document().m_bIsActualProjectUndo);
    // The project's own state is as it was.
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(w->Document().m_strProjectPath, dir.filePath(QStringLiteral("mein.keenframeProject")));
    EXPECT_TRUE(w->getUndoAct->isEnabled());
    ASSERT_EQ(timeline()->GetUndoPointCount(), 1);
    EXPECT_EQ(timeline()->Frame(0)->title(), QStringLiteral("14.12.26 - 06:10:00"));
    // The action was off at startup; the first point switches it on.
    EXPECT_TRUE(w->timelineWindowAct->isChecked());

    // In a freshly saved project the save action stays off.
    w->saveProjectAct->setEnabled(false);
    ASSERT_TRUE(w->SaveUndoPoint());
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(timeline()->GetUndoPointCount(), 2);
    EXPECT_EQ(w->Document().m_iUndoLevel, 1);
}

// A level counts only once it is written. The test makes the second write fail and checks that
// level, maximum and timeline all stay at the state after the first.
TEST_F(UndoWindowTest, AFailedWriteCountsNoLevel) {
    ASSERT_TRUE(w->loadImage(image, true));
    ASSERT_TRUE(w->SaveUndoPoint());
    // A file where the next level's folder belongs: the project cannot be written.
    QFile blocker(userFolder() + QStringLiteral("temp1"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        // The inner scope limits this helper to the one call that is expected to fail; the later
        // save runs without it.
        ErrorContinuer cont;
        EXPECT_FALSE(w->SaveUndoPoint());
    }
    EXPECT_EQ(w->Document().m_iUndoLevel, 0);
    EXPECT_EQ(w->Document().m_iMaxUndoLevel, 0);
    EXPECT_EQ(timeline()->GetUndoPointCount(), 1);
    EXPECT_EQ(timeline()->HighestIndex(), 0);
    // The next level goes where the failed one would have been.
    QFile::remove(userFolder() + QStringLiteral("temp1"));
    ASSERT_TRUE(w->SaveUndoPoint());
    EXPECT_EQ(w->Document().m_iUndoLevel, 1);
    EXPECT_EQ(timeline()->GetUndoPointCount(), 2);
}

// Loading a level replaces the series but must keep what belongs to the session: the plugin
// hand-off values, the project path and the current level number.
TEST_F(UndoWindowTest, LoadingKeepsHandOffPathAndLevel) {
    ASSERT_TRUE(w->loadImage(image, true));
    w->m_strPluginType = QStringLiteral("FILTER");
    w->m_strImportApplication = QStringLiteral("Bildbearbeitung");
    w->m_strExportImage = QStringLiteral("/tmp/export.tif");
    w->Document().m_strProjectPath = dir.filePath(QStringLiteral("mein.keenframeProject"));
    ASSERT_TRUE(w->SaveUndoPoint());
    ASSERT_TRUE(w->SaveUndoPoint());
    CExposureSeries* before = w->Document().m_pSeries;

    timeline()->SetSwitching(true);
    // Level 0 is loaded while level 1 is current. Unlike getUndo, this neither moves the level
    // number nor removes a point, so 1 and two points are expected afterwards.
    ASSERT_TRUE(w->LoadUndoPoint(0));
    EXPECT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_TRUE(w->IsFilterPluginMode());
    EXPECT_EQ(w->m_strImportApplication, QStringLiteral("Bildbearbeitung"));
    EXPECT_EQ(w->m_strExportImage, QStringLiteral("/tmp/export.tif"));
    EXPECT_EQ(w->Document().m_strProjectPath, dir.filePath(QStringLiteral("mein.keenframeProject")));
    EXPECT_EQ(w->Document().m_iUndoLevel, 1);
    EXPECT_EQ(timeline()->GetUndoPointCount(), 2);
    EXPECT_EQ(timeline()->HighestIndex(), 1);
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 0);

    // A missing level leaves the open project alone.
    before = w->Document().m_pSeries;
    // Drops earlier requests, so that the count of one below belongs to the failed load.
    dialogs.Clear();
    EXPECT_FALSE(w->LoadUndoPoint(5));
    // The same pointer shows that the files are checked before the open series is given up.
    EXPECT_EQ(w->Document().m_pSeries, before);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("Projektdateien unvollständig."));
    // So does a level whose folder lost its data.
    QDir(userFolder() + QStringLiteral("temp1/undo.keenframedata")).removeRecursively();
    // The folder temp1 and its project file are still there; the missing data folder alone must be
    // enough to refuse the level.
    EXPECT_FALSE(w->LoadUndoPoint(1));
    EXPECT_EQ(w->Document().m_pSeries, before);
}

// With two levels saved, the first undo takes level 1, deletes its folder and point, and makes
// level 0 current.
TEST_F(UndoWindowTest, GetUndoTakesTheLevelAndDropsItsPoint) {
    ASSERT_TRUE(w->loadImage(image, true));
    ASSERT_TRUE(w->SaveUndoPoint());
    ASSERT_TRUE(w->SaveUndoPoint());
    w->getUndo();
    EXPECT_EQ(w->Document().m_iUndoLevel, 0);
    EXPECT_EQ(timeline()->GetUndoPointCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("temp1")));
    ASSERT_NE(w->Document().m_pSeries, nullptr);

    // A level whose files are gone is reported and keeps its point.
    QDir(userFolder() + QStringLiteral("temp0")).removeRecursively();
    dialogs.Clear();
    w->getUndo();
    EXPECT_EQ(timeline()->GetUndoPointCount(), 1);
    EXPECT_EQ(w->Document().m_iUndoLevel, 0);
}

TEST_F(UndoWindowTest, RawDevelopmentIsUndoneExactlyWhenTheOptionsAskForAPoint) {
    ASSERT_TRUE(w->loadImage(image, true));
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    ASSERT_NE(w->Document().m_pSeries->m_pMaster, nullptr);
    // A copy, not a reference: the development changes the samples and the undo replaces the
    // series, yet the last check needs the original values.
    const std::vector<uint16_t> undeveloped = w->Document().m_pSeries->m_pMaster->m_vImage;

    // Off (the default): opening the RAW window sets no point.
    w->m_pOptionsWindow->m_pAutoUndoRAWCheckBox->setChecked(false);
    w->rawModule();
    // Still -1, so no level was written.
    EXPECT_EQ(w->Document().m_iUndoLevel, -1);

    // On: the point comes before the window, then the development changes
    // the picture in place and the undo brings back every sample.
    w->m_pOptionsWindow->m_pAutoUndoRAWCheckBox->setChecked(true);
    w->rawModule();
    ASSERT_EQ(w->Document().m_iUndoLevel, 0);
    SRawModuleValues values{};
    // The values are filled as 77 consecutive 4-byte slots, slot n starting at byte n * 4. Neutral
    // values everywhere mean that a difference in the picture comes from the few fields set
    // afterwards.
    for (int slot = 0; slot < 77; ++slot) {
        const float n = kf::merge::RawSlotNeutral(slot);
        std::memcpy(reinterpret_cast<char*>(&values) + slot * 4, &n, 4);
    }
    // Has to follow the loop, which writes over the whole range of slots and would undo these
    // assignments.
    values.iDistortionAutofit = 1;
    values.iPanoramaMode = 0;
    const float brighter = 0.75f;
    // Uses the same slot addressing as the loop, with the enum value as the slot number.
    std::memcpy(reinterpret_cast<char*>(&values) + eEXPOSE_GAMMA * 4, &brighter, 4);
    // The chain is installed globally, so it is set only around the development and removed again
    // before the undo runs.
    kf::merge::InstallRawAdjustChain();
    w->ApplyRawDevelopment(&values);
    kfmodel::SetRawAdjustChain(nullptr);
    // Without this check an ineffective development would let the final comparison pass without
    // testing the undo.
    ASSERT_NE(w->Document().m_pSeries->m_pMaster->m_vImage, undeveloped);

    w->getUndo();
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    ASSERT_NE(w->Document().m_pSeries->m_pMaster, nullptr);
    EXPECT_EQ(w->Document().m_pSeries->m_pMaster->m_vImage, undeveloped);
}

// Saves a project with five levels, empties the timeline, and opens the project twice: first
// without trimming, then with a limit of one level.
TEST_F(UndoWindowTest, AProjectBringsItsLevelsBack) {
    ASSERT_TRUE(w->loadImage(image, true));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(w->SaveUndoPoint());
    ASSERT_EQ(w->Document().m_iUndoLevel, 4);
    // Switched on only while the project is written, which is what makes the file carry the
    // levels.
    MP_UI_SetUndoSave(1);
    w->Document().m_strProjectPath = dir.filePath(QStringLiteral("mit_undo.keenframeProject"));
    ASSERT_TRUE(w->WriteProjectFile());
    MP_UI_SetUndoSave(0);
    ASSERT_TRUE(w->newProject());
    // The timeline must be empty before reopening; otherwise the five points found later could be
    // the old ones.
    w->clearUndo();
    EXPECT_EQ(timeline()->GetUndoPointCount(), 0);

    dialogs.Clear();
    ASSERT_TRUE(w->openProject(dir.filePath(QStringLiteral("mit_undo.keenframeProject"))));
    ASSERT_EQ(timeline()->GetUndoPointCount(), 5);
    // The newest level is the selected one, matching the current level 4.
    EXPECT_TRUE(timeline()->IsSelected(4));
    EXPECT_EQ(timeline()->Frame(2)->title(), QStringLiteral("14.12.26 - 06:12:00"));
    EXPECT_EQ(w->Document().m_iUndoLevel, 4);
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_TRUE(w->timelineWindowAct->isChecked());
    // The dock counts as visible only once its window is shown, so the window is sized and shown
    // before the checks.
    w->resize(1280, 800);
    kftest::ShowAndWait(w.get());
    EXPECT_TRUE(timeline()->isVisible());
    EXPECT_FALSE(timeline()->isFloating());
    kftest::Screenshot(w.get(), QStringLiteral("mainwindow_timeline_5_points"));

    // The count limit applies on opening without a question, even with the
    // safety questions on.
    HDROptionsWindow* options = w->m_pOptionsWindow;
    options->m_pUndoMaxAmount->setCurrentIndex(0);  // one level
    options->m_pAutoSafeBoxCheckBox->setChecked(true);
    ASSERT_TRUE(w->newProject());
    w->clearUndo();
    dialogs.Clear();
    ASSERT_TRUE(w->openProject(dir.filePath(QStringLiteral("mit_undo.keenframeProject"))));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // Of the five levels the newest survives: the title 06:14 belonged to index 4 and now stands
    // at index 0, so the remaining level is renumbered.
    ASSERT_EQ(timeline()->GetUndoPointCount(), 1);
    EXPECT_EQ(timeline()->Frame(0)->title(), QStringLiteral("14.12.26 - 06:14:00"));
    EXPECT_EQ(w->Document().m_iUndoLevel, 0);

    // A new level asks before the oldest goes; "Nein" keeps both.
    dialogs.AnswerNo();
    w->setUndo();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Undo-Speicherplatz"));
    EXPECT_EQ(timeline()->GetUndoPointCount(), 2);
    // Without the safety questions (switching them off warns once) the
    // oldest goes at once.
    options->m_pAutoSafeBoxCheckBox->setChecked(false);
    // Drops the warning raised by the checkbox, so the check for no requests concerns setUndo
    // alone.
    dialogs.Clear();
    w->setUndo();
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // Two points stood before this call, so a count of 1 means that trimming goes down to the
    // limit and does not stop after one removal.
    EXPECT_EQ(timeline()->GetUndoPointCount(), 1);
    EXPECT_EQ(w->Document().m_iUndoLevel, 0);
}

// ---- saving the result image ----

class ResultSaveTest : public UndoWindowTest {
protected:
    void SetUp() override {
        // The base part comes first, since it creates the window used below.
        UndoWindowTest::SetUp();
        large = writeImage(dir.filePath(QStringLiteral("gross.png")), 2000, 1500);
        ASSERT_FALSE(large.isEmpty());
        ASSERT_TRUE(w->loadImage(large, true));
        out.reset(new QTemporaryDir);
    }
    // Lies in the user folder that SetUp empties, so a test starts with no remembered format.
    QString formatIni() const { return userFolder() + QStringLiteral("lastsaveformat.ini"); }
    // Opens the file anew on each call and gives an invalid QVariant when the key is absent, which
    // tells "nothing stored" from code 0.
    QVariant storedCode() const { return QSettings(formatIni(), QSettings::IniFormat).value("lastSavedFormat"); }

    QString large;
    std::unique_ptr<QTemporaryDir> out;
};

TEST_F(ResultSaveTest, FormatCodesAndPreselection) {
    EXPECT_EQ(HDRMainWindow::ResultSaveFilter(),
              QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png);;"
                             "PPM 16-Bit (*.ppm);;Jpeg 16-Bit (*.jp2)"));
    struct Case {
        const char* path;
        int code;
    } cases[] = {{"a.tif", 0}, {"a.JPG", 1}, {"a.TIFF", 2}, {"a.hdr", 3}, {"a.exr", 4}, {"a.tif32", 5},
                 {"a.pfm", 6}, {"a.png", 7}, {"a.jp2", 8},  {"a.ppm", 9}, {"a.bmp", -1}, {"tif", -1}};
    // Codes ignore case, need a dot, and are not positions in the filter: PNG is the fourth entry
    // but code 7. Codes 3 to 6 exist without an entry of their own.
    for (const Case& c : cases) EXPECT_EQ(HDRMainWindow::ResultFormatCode(c.path), c.code) << c.path;

    // First save ever: JPEG preselected; the dialog starts in the remembered
    // folder with the default name.
    const QString tiff = out->filePath(QStringLiteral("out.TIFF"));
    // Answers are queued before the call that opens the dialog.
    dialogs.AnswerSaveFile(tiff);
    ASSERT_TRUE(w->saveResultImage());
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].selectedFilter, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Ergebnisbild speichern"));
    EXPECT_EQ(dialogs.Requests()[0].filter, HDRMainWindow::ResultSaveFilter());
    // Nothing remembered yet: the dialog starts beside the photo, not in the
    // file system's root.
    EXPECT_EQ(QFileInfo(dialogs.Requests()[0].value).absolutePath(), QFileInfo(large).absolutePath())
        << dialogs.Requests()[0].value.toStdString();
    EXPECT_EQ(storedCode().toInt(), 2);
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), out->path());
    int cw = 0, ch = 0;
    w->GetCurrentImage(cw, ch);
    FIBITMAP* b = load(tiff);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(b), FIT_RGB16);
    // The file is compared with the image the window currently holds, not with the 2000 x 1500
    // photo.
    EXPECT_EQ(int(FreeImage_GetWidth(b)), cw);
    EXPECT_EQ(int(FreeImage_GetHeight(b)), ch);
    FreeImage_Unload(b);

    // The next dialog preselects the stored code and starts in that folder.
    dialogs.Clear();
    // The dialog preselects the code 2 stored by the previous save; the typed ending then stores
    // 5, although no filter entry offers it.
    dialogs.AnswerSaveFile(out->filePath(QStringLiteral("out.tif32")));
    w->saveResultImage();
    EXPECT_EQ(dialogs.Requests()[0].selectedFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
    EXPECT_TRUE(dialogs.Requests()[0].value.startsWith(out->path() + QLatin1Char('/')));
    EXPECT_EQ(storedCode().toInt(), 5);

    // An ending of no code keeps the stored one.
    dialogs.Clear();
    dialogs.AnswerSaveFile(out->filePath(QStringLiteral("out.bmp")));
    {
        ErrorContinuer cont;
        w->saveResultImage();
    }
    EXPECT_EQ(storedCode().toInt(), 5);

    // A file without the key preselects the 8-bit TIFF.
    {
        // The block destroys the settings object, which writes the removal to disk before the next
        // save reads the file.
        QSettings ini(formatIni(), QSettings::IniFormat);
        ini.remove("lastSavedFormat");
    }
    dialogs.Clear();
    dialogs.AnswerSaveFile(QString());
    // A dialog that ends without a file name makes the save return false and leaves the key
    // absent.
    EXPECT_FALSE(w->saveResultImage());
    EXPECT_EQ(dialogs.Requests()[0].selectedFilter, QStringLiteral("TIF 8-Bit (*.tif)"));
    EXPECT_FALSE(storedCode().isValid());
}

TEST_F(ResultSaveTest, ResultsFolderAndSendTo) {
    // A file path goes in, and its folder "/home/alt" comes out below. The results folder set in
    // the options must win over it and leave it unchanged.
    w->SetLastUsedValue(QStringLiteral("/home/alt/x.jpg"), QStringLiteral("lastDialogPath"), true);
    w->m_pOptionsWindow->m_pPathLineEdit[3]->setText(out->path());
    dialogs.AnswerSaveFile(out->filePath(QStringLiteral("r.jpg")));
    ASSERT_TRUE(w->saveResultImage());
    EXPECT_TRUE(dialogs.Requests()[0].value.startsWith(out->path() + QLatin1Char('/')));
    EXPECT_EQ(w->GetLastUsedValue(QStringLiteral("lastDialogPath")), QStringLiteral("/home/alt"));
    EXPECT_EQ(storedCode().toInt(), 1);

    // A given path: no dialog, the remembered values stay.
    const QByteArray before = [this] {
        QFile f(formatIni());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    dialogs.Clear();
    ASSERT_TRUE(w->saveResultImage(out->filePath(QStringLiteral("send.tiff")), true));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    QFile f(formatIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The ending .tiff would be code 2 while 1 is stored, so identical bytes prove that a save to
    // a given path remembers nothing.
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(QFileInfo::exists(out->filePath(QStringLiteral("send.tiff"))));
}

// The entry's ending is added only when the typed name has no image ending: "Hafen.v2" becomes
// "Hafen.v2.tiff", while "Mole.png" stays despite the JPEG entry. The file written by the first
// row is used again below for the overwrite question.
TEST_F(ResultSaveTest, ANameWithoutEndingTakesTheChosenEntrysEnding) {
    // The proposed name kept as it is, with the preselected entry or another
    // one chosen; a name whose dot starts no image ending; a typed ending of
    // another offered format wins over the entry.
    struct Case {
        const char* typed;
        const char* entry;  // empty: the preselected entry stays
        const char* written;
        FREE_IMAGE_FORMAT type;
    } cases[] = {
        {"astronaut", "", "astronaut.jpg", FIF_JPEG},
        {"astronaut", "PNG 16-Bit (*.png)", "astronaut.png", FIF_PNG},
        {"Hafen.v2", "TIFF 16-Bit (*.tiff)", "Hafen.v2.tiff", FIF_TIFF},
        {"Mole.png", "Jpeg 8-Bit (*.jpg)", "Mole.png", FIF_PNG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        {
            QSettings ini(formatIni(), QSettings::IniFormat);
            // Resets the preselection to JPEG for each row, because the row before has stored its
            // own code, such as 7 after the PNG.
            ini.setValue("lastSavedFormat", 1);
        }
        dialogs.Clear();
        dialogs.AnswerSaveFile(out->filePath(QLatin1String(c.typed)), QLatin1String(c.entry));
        ASSERT_TRUE(w->saveResultImage());
        const QString written = out->filePath(QLatin1String(c.written));
        // The type is read from the content, so a right name on wrongly encoded data fails too.
        EXPECT_EQ(FreeImage_GetFileType(QFile::encodeName(written).constData(), 0), c.type);
        // The bare typed name must not be left beside the completed file; the row where both are
        // equal has nothing to check.
        if (std::strcmp(c.typed, c.written) != 0) { EXPECT_FALSE(QFileInfo::exists(out->filePath(QLatin1String(c.typed)))); }
    }

    // A completed name that exists is replaced only after a yes.
    const QString existing = out->filePath(QStringLiteral("astronaut.jpg"));
    const QDateTime before = QFileInfo(existing).lastModified();
    dialogs.Clear();
    dialogs.AnswerSaveFile(out->filePath(QStringLiteral("astronaut")));
    // Two answers are queued: the file name for the save dialog, then the no for the overwrite
    // box, which is request 1.
    dialogs.AnswerNo();
    EXPECT_FALSE(w->saveResultImage());
    ASSERT_EQ(dialogs.Requests().size(), 2);
    EXPECT_EQ(dialogs.Requests()[1].title, QStringLiteral("Bild überschreiben?"));
    EXPECT_EQ(QFileInfo(existing).lastModified(), before);
    dialogs.AnswerSaveFile(out->filePath(QStringLiteral("astronaut")));
    dialogs.AnswerYes();
    EXPECT_TRUE(w->saveResultImage());
    EXPECT_EQ(dialogs.Mismatches(), 0);

    // A photo with a Latin-1 name, which Qt's dialog neither lists nor sees:
    // proposed (completed) or typed whole, it is replaced only after a yes.
    const QByteArray latin1 = QFile::encodeName(out->path()) + "/Caf\xe9.jpg";
    {
        QFile photo;
        // The POSIX call takes the bytes unchanged, and O_EXCL makes it fail if the file already
        // exists.
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        // The QFile takes over the descriptor and closes it at the end of the block, so the
        // content is on disk before the window looks at it.
        ASSERT_TRUE(photo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        photo.write("the user's photo");
    }
    const QString named = kf::platform::decodeFileName(latin1);
    // Chopping four characters removes ".jpg", so the first round needs the ending added and the
    // second has it typed; both lead to the same existing file.
    for (const QString& typed : {named.chopped(4), named}) {
        SCOPED_TRACE(typed.toStdString());
        dialogs.Clear();
        dialogs.AnswerSaveFile(typed, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
        dialogs.AnswerNo();
        EXPECT_FALSE(w->saveResultImage());
        ASSERT_EQ(dialogs.Requests().size(), 2);
        EXPECT_EQ(dialogs.Requests()[1].title, QStringLiteral("Bild überschreiben?"));
        QByteArray kept;
        // Reads through the platform helper, whose names match decodeFileName, so that the odd
        // byte leads back to the same file.
        ASSERT_EQ(kf::platform::readRegularFile(named, 1024, &kept), kf::platform::FileRead::Ok);
        EXPECT_EQ(kept, QByteArray("the user's photo"));
    }
}

// The question depends on two things together, preview mode and a scaling factor below 1. The
// steps go through full scale, a no, a yes, and the wording for the second argument.
TEST_F(ResultSaveTest, FullSizeQuestionOnlyInReducedPreview) {
    // Preview mode at full scale: nothing asked.
    w->m_pImagePreview->PreviewModeButton()->setChecked(true);
    ASSERT_TRUE(kfmodel::PreviewMode());
    MP_UI_SetScalingFactor(1.0f);
    ASSERT_TRUE(w->saveResultImage(out->filePath(QStringLiteral("a.jpg"))));
    EXPECT_TRUE(dialogs.Requests().isEmpty());

    // Reduced preview: asked; "Nein" writes the preview-size picture.
    MP_UI_SetScalingFactor(0.5f);
    dialogs.shot = QStringLiteral("result_full_size_question");
    dialogs.AnswerNo();
    ASSERT_TRUE(w->saveResultImage(out->filePath(QStringLiteral("b.jpg"))));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("Preview-Modus! Neu berechnen?"));
    EXPECT_EQ(dialogs.Requests()[0].yesText, QStringLiteral("Ja"));
    int pw = 0, ph = 0;
    w->GetCurrentImage(pw, ph);
    // Confirms that the window really holds a reduced picture; otherwise the size checks could not
    // tell the no from the yes.
    EXPECT_LT(pw, 2000);
    FIBITMAP* b = load(out->filePath(QStringLiteral("b.jpg")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(b)), pw);
    EXPECT_EQ(int(FreeImage_GetHeight(b)), ph);
    FreeImage_Unload(b);

    // "Ja" leaves preview mode for the save: the full size is written, and
    // the preview comes back afterwards.
    dialogs.Clear();
    dialogs.AnswerYes();
    ASSERT_TRUE(w->saveResultImage(out->filePath(QStringLiteral("voll.jpg"))));
    b = load(out->filePath(QStringLiteral("voll.jpg")));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(b), 2000u);
    EXPECT_EQ(FreeImage_GetHeight(b), 1500u);
    FreeImage_Unload(b);
    EXPECT_TRUE(kfmodel::PreviewMode());
    int aw = 0, ah = 0;
    // The width must equal the one noted before the yes, which shows that the reduced picture is
    // back and not just the mode flag.
    w->GetCurrentImage(aw, ah);
    EXPECT_EQ(aw, pw);

    dialogs.Clear();
    dialogs.AnswerNo();
    w->saveResultImage(out->filePath(QStringLiteral("c.jpg")), true);
    EXPECT_EQ(dialogs.Requests()[0].text, QStringLiteral("Preview-Modus! Neu berechnen für SendTo?"));
}

// Filter mode is set by the plugin type alone. The crop must then end with this one message.
TEST_F(ResultSaveTest, OnImageCropInFilterModeOnlyShowsTheMessage) {
    w->m_strPluginType = QStringLiteral("FILTER");
    w->OnImageCrop();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].text,
              QStringLiteral("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."));
}

TEST_F(UndoWindowTest, EndToEndSaveAndReopen) {
    ASSERT_TRUE(w->loadImage(image, true));
    QTemporaryDir out;
    int width = 0, height = 0;
    const unsigned short* shown = w->GetCurrentImage(width, height);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(width, 900);
    // Copies 900 * 600 * 3 = 1,620,000 samples, so the comparison does not depend on the window's
    // buffer staying untouched during the two saves.
    const std::vector<unsigned short> result(shown, shown + size_t(width) * height * 3);

    dialogs.AnswerSaveFile(out.filePath(QStringLiteral("ergebnis.tiff")));
    ASSERT_TRUE(w->saveResultImage());
    dialogs.AnswerSaveFile(out.filePath(QStringLiteral("ergebnis.jpg")));
    ASSERT_TRUE(w->saveResultImage());

    for (const char* name : {"ergebnis.tiff", "ergebnis.jpg"}) {
        FIBITMAP* b = load(out.filePath(QLatin1String(name)));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_EQ(int(FreeImage_GetWidth(b)), width);
        ASSERT_EQ(int(FreeImage_GetHeight(b)), height);
        const bool sixteen = FreeImage_GetImageType(b) == FIT_RGB16;
        EXPECT_EQ(sixteen, QByteArray(name).endsWith("tiff"));
        double worst = 0.0, sum = 0.0;
        for (int y = 0; y < height; ++y) {
            // FreeImage stores the bottom line first while the window's image starts at the top,
            // so row y is found at height - 1 - y.
            const BYTE* row = FreeImage_GetScanLine(b, height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const unsigned short* r = result.data() + (size_t(y) * width + x) * 3;
                double v[3];
                if (sixteen) {
                    const FIRGB16* p = reinterpret_cast<const FIRGB16*>(row) + x;
                    // Dividing by 257 maps 16-bit samples to the 8-bit scale, 65535 to 255, so
                    // both formats are measured in the same steps.
                    v[0] = p->red / 257.0, v[1] = p->green / 257.0, v[2] = p->blue / 257.0;
                } else {
                    const BYTE* p = row + x * 3;
                    // The byte order of a 24-bit FreeImage bitmap depends on the platform, hence
                    // the index constants.
                    v[0] = p[FI_RGBA_RED], v[1] = p[FI_RGBA_GREEN], v[2] = p[FI_RGBA_BLUE];
                }
                for (int c = 0; c < 3; ++c) {
                    const double d = std::abs(v[c] - r[c] / 257.0);
                    worst = std::max(worst, d);
                    sum += d;
                }
            }
        }
        // The TIFF is held to a limit per sample. JPEG loss may be larger at single pixels, so
        // there only the mean over all samples is limited.
        if (sixteen) EXPECT_LE(worst, 1.0) << name;  // 8-bit rounding at most
        else EXPECT_LE(sum / (double(width) * height * 3), 2.0) << name;  // JPEG rounding on average
    }
}

}  // namespace undo_result_test
