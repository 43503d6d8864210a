// The main window's tool bars with and without family applications, the
// remembered family choice, starting other programs, and the keyboard
// shortcuts read from the shortcut file of the current folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "app_support.h"
#include "gui/controls.h"
#include "gui/info_windows.h"
#include "gui/window_bases.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace toolbars_family_test {

namespace {

// This path ends in a slash, so a file name is appended directly; familyFolder() has none, so its
// callers add one.
QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }
QString familyFolder() { return QDir::homePath() + QStringLiteral("/Lumora Series"); }
QString selectedFile() { return userFolder() + QStringLiteral("selectedexternal.ini"); }

// Creates the parent folder first and replaces old content. The ASSERT only leaves this helper: on
// failure the calling test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& text, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    // Closing flushes the text to disk; Linux also refuses to run a script that is still open for
    // writing.
    f.close();
    if (executable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Flattens the bar into names in display order, so one list comparison checks content, order and
// separators. An action without an object name counts as "widget"; that is how the logo and the
// combo box appear, since addWidget() wraps them in an unnamed action.
QStringList toolBarEntries(const HDRMainWindow& w) {
    QStringList list;
    for (QAction* a : w.toolBar->actions()) {
        if (a->isSeparator()) list << QStringLiteral("|");
        else if (a->objectName().isEmpty()) list << QStringLiteral("widget");
        else list << a->objectName();
    }
    return list;
}

// Registers family applications (family, version) with executable scripts
// in the home folder while it lives.
class FamilyTest : public ::testing::Test {
protected:
    // The home folder outlives a single test, so leftovers of an aborted run are removed here.
    // Tests register applications and write the remembered choice before they build the window,
    // because its constructor reads both.
    void SetUp() override {
        QDir(familyFolder()).removeRecursively();
        QFile::remove(selectedFile());
    }
    void TearDown() override {
        QDir(familyFolder()).removeRecursively();
        QDir(QDir::homePath() + QStringLiteral("/apps")).removeRecursively();
        QFile::remove(selectedFile());
    }
    // Writes the registration file and, unless withProgram is false, the script it points to.
    // Without the script the entry names a program that does not exist.
    void registerApp(const char* file, const QString& name, int family, int version, bool withProgram = true) {
        const QString apps = QDir::homePath() + QStringLiteral("/apps");
        if (withProgram) writeFile(apps + QLatin1Char('/') + name, "#!/bin/sh\nexit 0\n", true);
        // The two-argument arg() fills both places of %1 and the one of %2 in one pass; the
        // following calls then take the lowest marker left, %3 for the family and %4 for the
        // version.
        writeFile(familyFolder() + QLatin1Char('/') + QLatin1String(file),
                  QStringLiteral("[General]\nApplication=%1/%2\nPath=%1\nDisplay_Name=%2\nVersion_Family=%3\n"
                                 "Version_Version=%4\n")
                      .arg(apps, name)
                      .arg(family)
                      .arg(version)
                      .toUtf8());
    }
    // Four entries have a program and the fifth has none. The file names are deliberately out of
    // version order: a to d hold 11.2, 11.3, 12.0 and 10.4.
    void registerFour() {
        registerApp("a.ini", QStringLiteral("Lumora Self"), 11, 2);
        registerApp("b.ini", QStringLiteral("Lumora Eleven"), 11, 3);
        registerApp("c.ini", QStringLiteral("Lumora Twelve"), 12, 0);
        registerApp("d.ini", QStringLiteral("Lumora Ten"), 10, 4);
        registerApp("e.ini", QStringLiteral("Lumora Missing"), 10, 3, false);
    }
};

}  // namespace

// ---- tool bars ----

TEST_F(FamilyTest, WorkingSetWithFamilyApplicationsAndSwitchingBack) {
    registerFour();
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    // Ascending by family: 10.4, 11.3, 12.0. Reading the files by name would put Lumora Ten last,
    // so the order proves a sort. Lumora Self (11.2) and Lumora Missing, which has no program,
    // must not appear.
    EXPECT_EQ(w->m_listLumoraNames, (QStringList{"Lumora Ten", "Lumora Eleven", "Lumora Twelve"}));
    EXPECT_EQ(w->m_listLumoraApplications.at(0), QDir::homePath() + QStringLiteral("/apps/Lumora Ten"));
    ASSERT_EQ(w->m_pLumoraComboBox->count(), 3);
    EXPECT_EQ(w->m_pLumoraComboBox->itemText(2), QStringLiteral("Lumora Twelve"));
    w->FillMainToolBar(true);
    EXPECT_EQ(toolBarEntries(*w),
              (QStringList{"newProjectAct", "|", "historyShowAct", "|", "saveProjectAct", "|", "postProcessingAct", "|",
                           "saveResultImageAct", "sendResultImageToLumoraAct", "widget", "|", "sendResultImageToAct",
                           "|", "setUndoAct", "timelineWindowAct", "|", "compareWindowAct", "|",
                           "showHistogramAct"}));
    // isVisible() is true only when the parents are shown too, so the window has to be on screen
    // before the checks in the loop.
    kftest::ShowAndWait(w.get());
    // Back to the start set and forward again: the logo and the combo box show each time.
    for (int round = 0; round < 2; ++round) {
        w->FillMainToolBar(false);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->logoButton->isVisible());
        // The same two widgets are reused at each refill. Checking the parent as well as the
        // visibility shows that the bar has taken the widget back; the second round would catch
        // one lost when the bar was emptied.
        EXPECT_EQ(w->logoButton->parentWidget(), w->toolBar);
        w->FillMainToolBar(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->m_pLumoraComboBox->isVisible());
        EXPECT_EQ(w->m_pLumoraComboBox->parentWidget(), w->toolBar);
    }
    kftest::Screenshot(w.get(), QStringLiteral("mainwindow_toolbar_working_family"));
}

// Works without the fixture and so needs the family folder to be absent; FamilyTest::TearDown()
// removes it after each of its tests.
TEST(MainWindowToolBars, StartAndWorkingSetsWithoutFamily) {
    // This setting outlasts the test, hence the reset to an empty size at the end.
    GUI::SetScreenSizeForTests(QSize(1280, 800));
    kftest::ScopedTranslation english("en_GB");
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    // FillMainToolBar() has not been called here, so this is the set the constructor puts in. The
    // leading "widget" is the logo.
    EXPECT_EQ(toolBarEntries(*w), (QStringList{"widget", "|", "exposureSeriesBrowseAct", "|", "historyShowAct", "|",
                                               "loadImageAct", "openProjectAct"}));
    for (QToolBar* bar : {w->toolBar, w->toolBarImage}) {
        EXPECT_EQ(bar->iconSize(), QSize(38, 38));
        EXPECT_FALSE(bar->toggleViewAction()->isEnabled());
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(bar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    }
    EXPECT_EQ(w->toolBar->windowTitle(), QStringLiteral("Toolbar"));
    kftest::ShowAndWait(w.get());
    const QImage start = kftest::Screenshot(w.get(), QStringLiteral("mainwindow_toolbar_start"));
    // The tool bar is drawn dark.
    EXPECT_LT(qGray(start.pixel(start.width() - 20, w->toolBar->geometry().center().y())), 90);
    w->FillMainToolBar(true);
    EXPECT_FALSE(toolBarEntries(*w).contains(QStringLiteral("sendResultImageToLumoraAct")));
    // A distance of 2 means that just one entry, the separator, lies between the two actions; with
    // family applications it is 4. If both were missing, the comparison would be 1 against -1 and
    // still fail.
    EXPECT_EQ(toolBarEntries(*w).indexOf(QStringLiteral("saveResultImageAct")) + 2,
              toolBarEntries(*w).indexOf(QStringLiteral("sendResultImageToAct")));
    QCoreApplication::processEvents();
    kftest::Screenshot(w.get(), QStringLiteral("mainwindow_toolbar_working"));
    GUI::SetScreenSizeForTests(QSize());
}

// ---- remembered choice and starting programs ----

TEST_F(FamilyTest, RestoringTheChoiceDoesNotStoreItChoosingDoes) {
    registerFour();
    // The extra key shows whether the file was rewritten.
    writeFile(selectedFile(), "[General]\nSelected=Lumora Eleven\nUntouched=1\n");
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    // Lumora Eleven is second in the sorted list of Ten, Eleven and Twelve, so its index is 1.
    EXPECT_EQ(w->m_pLumoraComboBox->currentIndex(), 1);
    EXPECT_EQ(QSettings(selectedFile(), QSettings::IniFormat).value(QStringLiteral("Untouched")).toInt(), 1);
    // The index has to differ from the restored 1, because a combo box signals only a real change.
    w->m_pLumoraComboBox->setCurrentIndex(2);
    QSettings ini(selectedFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Selected")).toString(), QStringLiteral("Lumora Twelve"));
    // Choosing replaces the whole file rather than updating one key, so the extra key is gone.
    EXPECT_FALSE(ini.contains(QStringLiteral("Untouched")));
}

// Lumora Missing is registered but has no program, so the combo box does not offer it. The stored
// name matches no entry and the first one, index 0, stays selected.
TEST_F(FamilyTest, ARememberedApplicationNoLongerInstalledChangesNothing) {
    registerFour();
    writeFile(selectedFile(), "[General]\nSelected=Lumora Missing\n");
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    EXPECT_EQ(w->m_pLumoraComboBox->currentIndex(), 0);
}

TEST(MainWindowStartDetached, StartsTheProgramWithItsArgumentsAndReportsFailure) {
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/args.txt");
    const QString recorder = dir.path() + QStringLiteral("/recorder.sh");
    // Writes one line per argument into a .part file and renames it at the end, so args.txt never
    // exists half written and its existence alone tells the test that the script is done.
    writeFile(recorder, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1.part'; done\nmv '%1.part' '%1'\n")
                            .arg(out)
                            .toUtf8(),
              true);
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    // The space in the name is the point: an argument split there would arrive as two lines
    // instead of one.
    const QString image = dir.path() + QStringLiteral("/my result.tif");
    EXPECT_TRUE(w->StartDetached(QDir::toNativeSeparators(recorder), {QDir::toNativeSeparators(image)}));
    // The program runs on its own after the call returns, so its output has to be waited for, here
    // up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 10000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QDir::toNativeSeparators(image) + QLatin1Char('\n'));

    // Capturing starts after the successful call, so the message found can only come from the
    // failing one.
    kftest::StdoutCapture capture;
    EXPECT_FALSE(w->StartDetached(dir.path() + QStringLiteral("/missing"), {}));
    EXPECT_TRUE(capture.Text().contains(QStringLiteral("StartDetached: could not start")));
}

// ---- shortcut file ----

namespace {
// A program folder of the test's own as the current folder while it lives.
class ShortcutFolder {
public:
    // A null file means a folder without shortcuts.ini. Only the presets are copied from the
    // program folder, never its shortcut file, so that case stays truly empty.
    explicit ShortcutFolder(const QByteArray* file) : m_previous(QDir::currentPath()) {
        if (file) writeFile(m_dir.path() + QStringLiteral("/settings/shortcuts.ini"), *file);
        // The shipped presets, without which the window does not start.
        const QDir program(QStringLiteral(KF_PROGRAM_DIR "/settings"));
        // Needed for the null case, where writeFile() has not created the settings folder;
        // otherwise it does nothing.
        QDir(m_dir.path()).mkpath(QStringLiteral("settings"));
        for (const QString& f : program.entryList({QStringLiteral("keenframepp_v2_*.ini")}, QDir::Files))
            QFile::copy(program.filePath(f), m_dir.path() + QStringLiteral("/settings/") + f);
        QDir::setCurrent(m_dir.path());
    }
    // Runs before m_dir is destroyed, so the temporary folder is no longer the current one when it
    // is deleted.
    ~ShortcutFolder() { QDir::setCurrent(m_previous); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
}  // namespace

TEST(MainWindowShortcuts, TheFileGivesTheKeysAndTheShortcutPageListsThem) {
    // Covers the forms a value can take: a plain sequence, a standard key name, nothing at all,
    // and a Qt::Key_ name both inside and outside the accepted list.
    const QByteArray file =
        "[Menu]\nexitAct=Ctrl+Q\nsaveProjectAct=QKeySequence::Save\naboutAct=\n"
        "[Other]\nzoomIn=Qt::Key_Plus\nzoomOut=Qt::Key_F1\nmagnifierLock=L\n"
        "[HistoryViewer]\nnextPage=PgDown\n";
    std::unique_ptr<HDRMainWindow> w;
    {
        // The folder is needed only while the constructor reads it. The window is declared outside
        // the block and keeps its keys after the folder has gone.
        ShortcutFolder folder(&file);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    }
    EXPECT_EQ(w->exitAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The standard Save key depends on the platform, so it is compared as such and not as Ctrl+S.
    EXPECT_EQ(w->saveProjectAct->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_TRUE(w->aboutAct->shortcut().isEmpty());
    EXPECT_TRUE(w->newProjectAct->shortcut().isEmpty());
    // "Qt::Key_Plus" is the plain plus key; a key name outside the list gives none.
    const QString page = w->m_pShortcutWindow->page();
    EXPECT_TRUE(page.contains(HDRShortcutWindow::keyText(QKeySequence(Qt::Key_Plus)))) << page.toStdString();
    EXPECT_TRUE(page.contains(HDRShortcutWindow::keyText(QKeySequence(QStringLiteral("Ctrl+Q")))));
    EXPECT_TRUE(page.contains(HDRShortcutWindow::keyText(QKeySequence(QStringLiteral("L")))));
    EXPECT_FALSE(page.contains(QStringLiteral("F1")));
    // The view shortcuts exist only once their windows do.
    if (w->zoomIn) { EXPECT_EQ(w->zoomIn->key(), QKeySequence(Qt::Key_Plus)); }
    EXPECT_EQ(w->zoomOut, nullptr);
}

TEST(MainWindowShortcuts, WithoutTheFileThereAreNoShortcuts) {
    std::unique_ptr<HDRMainWindow> w;
    {
        ShortcutFolder folder(nullptr);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    }
    // Goes through the window's own table of actions, so a command added there is covered without
    // changing this test.
    for (const auto& [name, action] : w->NamedActions()) EXPECT_TRUE(action->shortcut().isEmpty()) << name.toStdString();
    EXPECT_EQ(w->zoomIn, nullptr);
    EXPECT_EQ(w->magnifierLock, nullptr);
}

TEST(MainWindowShortcuts, TheShippedFileNamesEveryCommand) {
    // The installation's file (copied next to the tests) gives every menu
    // command of the table a key and fills every other category.
    QSettings ini(QDir::currentPath() + QStringLiteral("/settings/shortcuts.ini"), QSettings::IniFormat);
    for (const char* name :
         {"newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct", "loadImageAct", "saveResultImageAct",
          "sendResultImageToAct", "setUndoAct", "timelineWindowAct", "exitAct", "postProcessingAct",
          "rawDevelopmentAct", "restoreDefaultWindowStateAct", "propertiesAct", "homepageAct", "aboutAct",
          "showExifAct", "showHistogramMenuAct", "showFullscreenAct", "frameColorAct", "createExposureSeriesAct",
          "exportExposureSeriesAct"})
        EXPECT_FALSE(ini.value(QStringLiteral("Menu/") + QLatin1String(name)).toString().isEmpty()) << name;
    for (const char* key : {"Other/zoomIn", "Other/zoomOut", "Other/zoomActualSize", "Other/magnifierLock",
                            "StencilPainter/selectNext", "HistoryViewer/toEnd", "RawModule/zoomOut",
                            "HDRAlgorithmBrowser/select", "CropWindow/moveDown"})
        EXPECT_FALSE(ini.value(QLatin1String(key)).toString().isEmpty()) << key;
}

}  // namespace toolbars_family_test
