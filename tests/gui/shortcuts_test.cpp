// Keyboard shortcuts read from the settings file, the sequences recorded for
// the help page, and the help page built from them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>

#include "gui/info_windows.h"
#include "gui/shortcut_manager.h"
#include "gui_support.h"

namespace {

// Gives each test its own temporary directory, so the ini file of one test is never read by
// another.
class ShortcutTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Writes the text under a fixed name, so a second call in the same test replaces the first
    // file. The file object is closed on return, which puts the whole text on disk before a
    // manager opens the path. EXPECT is used because the ASSERT macros need a function that
    // returns void.
    QString writeIni(const QByteArray& text) {
        const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
    QTemporaryDir dir;
};

// The portable form does not depend on the platform or the user's language, so the expected texts
// can be fixed strings.
QString seq(const QKeySequence& s) { return s.toString(QKeySequence::PortableText); }

TEST_F(ShortcutTest, QtKeyKindsAreRecordedOnceAcrossTwoWindows) {
    CShortcutManager m(writeIni("[CropWindow]\nmoveLeft=Qt::Key_Left\n"));
    m.SetCategory(QStringLiteral("CropWindow"));
    EXPECT_EQ(m.Category(), QStringLiteral("CropWindow"));
    // The second pass stands for another window of the same kind asking again. The count below
    // must stay at 3, not grow to 6, or the help page would list each key twice.
    for (int window = 0; window < 2; ++window) {
        // The kind chooses the modifier put before the key: 0 none, 1 Shift, 2 Ctrl.
        EXPECT_EQ(seq(m.GetKeySequence(QStringLiteral("moveLeft"), 0)), QStringLiteral("Left"));
        EXPECT_EQ(seq(m.GetKeySequence(QStringLiteral("moveLeft"), 1)), QStringLiteral("Shift+Left"));
        EXPECT_EQ(seq(m.GetKeySequence(QStringLiteral("moveLeft"), 2)), QStringLiteral("Ctrl+Left"));
    }
    const QString c = QStringLiteral("CropWindow"), n = QStringLiteral("moveLeft");
    ASSERT_EQ(m.GetShortcutCount(c, n), 3);
    EXPECT_EQ(seq(m.GetRecordedKeySequence(c, n, 0)), QStringLiteral("Left"));
    EXPECT_EQ(seq(m.GetRecordedKeySequence(c, n, 1)), QStringLiteral("Shift+Left"));
    EXPECT_EQ(seq(m.GetRecordedKeySequence(c, n, 2)), QStringLiteral("Ctrl+Left"));
    // Indexes on either side of the valid 0 to 2 give an empty sequence, so a caller may run past
    // the end without harm to its loop.
    EXPECT_TRUE(m.GetRecordedKeySequence(c, n, -1).isEmpty());
    EXPECT_TRUE(m.GetRecordedKeySequence(c, n, 3).isEmpty());
    EXPECT_EQ(m.GetShortcutCount(QStringLiteral("Other"), n), 0);
}

TEST_F(ShortcutTest, ValueFormsAndKinds) {
    CShortcutManager m(writeIni("[A]\n"
                                "std=QKeySequence::Open\n"
                                "lower=qt::Key_Left\n"
                                "text=F5\n"
                                "unknownStd=QKeySequence::Nothing\n"
                                "unknownQt=Qt::Key_Nothing\n"
                                "empty=\n"
                                "[B]\nstd=QKeySequence::Save\n"));
    // Nothing before a category is set.
    EXPECT_TRUE(m.GetKeySequence(QStringLiteral("std")).isEmpty());
    m.SetCategory(QStringLiteral("A"));
    // The binding of a standard key depends on the platform, so the expected value is asked from
    // Qt instead of being written down.
    const QKeySequence open = QKeySequence::keyBindings(QKeySequence::Open).value(0);
    // A standard key brings its own modifiers, so the kind adds nothing. The three requests give
    // the same sequence and leave one record, as the count shows.
    for (int kind : {0, 1, 2}) EXPECT_EQ(m.GetKeySequence(QStringLiteral("std"), kind), open) << kind;
    EXPECT_EQ(m.GetShortcutCount(QStringLiteral("A"), QStringLiteral("std")), 1);
    // A lower-case prefix is key text, not the arrow key.
    EXPECT_NE(seq(m.GetKeySequence(QStringLiteral("lower"))), QStringLiteral("Left"));
    EXPECT_EQ(seq(m.GetKeySequence(QStringLiteral("text"), 2)), QStringLiteral("Ctrl+F5"));
    EXPECT_EQ(seq(m.GetKeySequence(QStringLiteral("text"), 1)), QStringLiteral("Shift+F5"));
    // A kind other than 1 or 2, here 7, adds no modifier.
    EXPECT_EQ(seq(m.GetKeySequence(QStringLiteral("text"), 7)), QStringLiteral("F5"));
    EXPECT_TRUE(m.GetKeySequence(QStringLiteral("unknownStd")).isEmpty());
    EXPECT_TRUE(m.GetKeySequence(QStringLiteral("unknownQt"), 0).isEmpty());
    // An unknown key with a modifier kind is the modifier alone.
    EXPECT_FALSE(m.GetKeySequence(QStringLiteral("unknownQt"), 1).isEmpty());
    EXPECT_TRUE(m.GetKeySequence(QStringLiteral("empty")).isEmpty());
    EXPECT_TRUE(m.GetKeySequence(QStringLiteral("missing")).isEmpty());
    // A request that ends in an empty sequence is not recorded.
    EXPECT_EQ(m.GetShortcutCount(QStringLiteral("A"), QStringLiteral("empty")), 0);
    // The same name in another category is its own entry.
    m.SetCategory(QStringLiteral("B"));
    EXPECT_EQ(m.GetKeySequence(QStringLiteral("std")), QKeySequence::keyBindings(QKeySequence::Save).value(0));
    // Reading the name under B must not add to the entry under A, so each category still counts
    // one.
    EXPECT_EQ(m.GetShortcutCount(QStringLiteral("A"), QStringLiteral("std")), 1);
    EXPECT_EQ(m.GetShortcutCount(QStringLiteral("B"), QStringLiteral("std")), 1);
}

TEST_F(ShortcutTest, NameTables) {
    EXPECT_EQ(CShortcutManager::StandardKeyFromName(QStringLiteral("HelpContents")), 1);
    EXPECT_EQ(CShortcutManager::StandardKeyFromName(QStringLiteral("Quit")), 65);
    // Names are compared with their case, and a name that is not found gives 0, which is Qt's
    // UnknownKey.
    EXPECT_EQ(CShortcutManager::StandardKeyFromName(QStringLiteral("quit")), 0);
    // The numbering is the toolkit's own.
    EXPECT_EQ(CShortcutManager::StandardKeyFromName(QStringLiteral("SaveAs")), int(QKeySequence::SaveAs));
    EXPECT_EQ(CShortcutManager::StandardKeyFromName(QStringLiteral("Preferences")), int(QKeySequence::Preferences));
    EXPECT_EQ(CShortcutManager::QtKeyFromName(QStringLiteral("Key_Enter")), int(Qt::Key_Enter));
    // Qt has this key, but the table knows only Key_Enter of the two, so the answer is the 0 of an
    // unknown name.
    EXPECT_EQ(CShortcutManager::QtKeyFromName(QStringLiteral("Key_Return")), 0);
}

TEST_F(ShortcutTest, CreateShortcutOnlyForAKey) {
    // The first plus sign joins and the second is the key itself, so the value must not be split
    // at each plus.
    CShortcutManager m(writeIni("[W]\nzoomIn=Ctrl++\nnone=\n"));
    m.SetCategory(QStringLiteral("W"));
    // The window becomes the parent of the shortcut, which deletes it together with the window.
    // Nothing here has to free it.
    QWidget window;
    QShortcut* s = m.CreateShortcut(&window, QStringLiteral("zoomIn"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), &window);
    EXPECT_EQ(s->context(), Qt::WindowShortcut);
    EXPECT_EQ(seq(s->key()), QStringLiteral("Ctrl++"));
    // Without a key there is no object, so a caller must check the pointer before connecting to
    // it.
    EXPECT_EQ(m.CreateShortcut(&window, QStringLiteral("none")), nullptr);
}

TEST_F(ShortcutTest, ShippedFileHasEveryRequest) {
    // Reads the file from the source tree, not one written by the test, so a key lost from the
    // shipped settings shows up here.
    CShortcutManager m(QStringLiteral(KF_SOURCE_DIR "/data/settings/shortcuts.ini"));
    const struct {
        const char* category;
        QStringList names;
    } requests[] = {
        {"Menu", {"newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct", "loadImageAct",
                  "saveResultImageAct", "sendResultImageToAct", "setUndoAct", "timelineWindowAct", "exitAct",
                  "postProcessingAct", "rawDevelopmentAct", "restoreDefaultWindowStateAct", "propertiesAct",
                  "showExifAct", "showHistogramMenuAct", "showFullscreenAct", "frameColorAct",
                  "createExposureSeriesAct", "exportExposureSeriesAct"}},
        {"Other", {"zoomIn", "zoomOut", "zoomActualSize", "magnifierLock"}},
        {"StencilPainter", {"zoomIn", "zoomOut", "enableStencils", "newStencil", "deleteSelected", "sizePlus",
                            "sizeMinus", "selectPrevious", "selectNext", "moveLeft", "moveRight", "moveUp", "moveDown"}},
        {"HistoryViewer", {"previousPage", "nextPage", "toStart", "toEnd", "toPrev", "toNext"}},
        {"RawModule", {"zoomIn", "zoomOut"}},
        {"HDRAlgorithmBrowser",
         {"zoomIn", "zoomOut", "moveLeft", "moveRight", "moveUp", "moveDown", "toStart", "toCenter", "select"}},
        {"CropWindow", {"moveLeft", "moveRight", "moveUp", "moveDown"}},
    };
    // A request is covered only if it stands in the list above. A new one has to be added there
    // with its category, as the same name may have a key in one category and none in another.
    for (const auto& r : requests) {
        m.SetCategory(QLatin1String(r.category));
        for (const QString& name : r.names)
            EXPECT_FALSE(m.GetKeySequence(name).isEmpty()) << r.category << "/" << name.toStdString();
    }
}

// ---- the help page ----

TEST_F(ShortcutTest, HelpPageSpellsOutKeys) {
    CShortcutManager m(writeIni("[CropWindow]\nmoveLeft=Qt::Key_Left\n"
                                "[HistoryViewer]\npreviousPage=Shift+PgUp\n"
                                "[Other]\nzoomIn=Ctrl++\n"));
    m.SetCategory(QStringLiteral("CropWindow"));
    // The return value is not needed: asking for a key is what records it, and the page is built
    // from the records, not from the ini file.
    for (int kind : {0, 1, 2}) m.GetKeySequence(QStringLiteral("moveLeft"), kind);
    m.SetCategory(QStringLiteral("HistoryViewer"));
    m.GetKeySequence(QStringLiteral("previousPage"));
    m.SetCategory(QStringLiteral("Other"));
    m.GetKeySequence(QStringLiteral("zoomIn"));

    // Fixes the screen so that the page size can be checked: 1344 is 70 percent of 1920, and 672
    // is half of 1344.
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    HDRShortcutWindow window;
    EXPECT_EQ(window.pageSize(), QSize(1344, 672));
    window.buildHtml(&m);
    const QString page = window.page();
    // No translator is installed in this test, so the untranslated KEY_ names appear. The three
    // kinds stand in the order of their records, separated by commas.
    EXPECT_TRUE(page.contains(QStringLiteral("KEY_Left, KEY_Shift KEY_Left, KEY_Ctrl KEY_Left"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("KEY_Shift KEY_PgU"))) << page.toStdString();
    // The plus key is a plain character and keeps its sign, while Ctrl before it is named.
    EXPECT_TRUE(page.contains(QStringLiteral("KEY_Ctrl +"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Category [StencilPainter]")));  // heading without commands
    // The name zoomIn was asked for under Other, and must not show up under a category that made
    // no request.
    EXPECT_FALSE(page.contains(QStringLiteral("[StencilPainter]zoomIn")));
    EXPECT_TRUE(page.contains(QStringLiteral("V1.19.02658")));
    kftest::ShowAndWait(&window);
    kftest::Screenshot(&window, QStringLiteral("shortcut_window"));

    // A null manager empties the page only.
    window.buildHtml(nullptr);
    EXPECT_TRUE(window.page().isEmpty());
    // The set screen size outlasts the window, so it is taken back before other tests run.
    GUI::SetScreenSizeForTests(QSize());
}

TEST_F(ShortcutTest, HelpPageSizeOnASmallScreen) {
    GUI::SetScreenSizeForTests(QSize(800, 200));
    HDRShortcutWindow window;
    // By the rule for a large screen the page would be 560 by 280, which is higher than this
    // screen. It shrinks to 199, one less than the screen's height, and to 399 in width.
    EXPECT_EQ(window.pageSize(), QSize(399, 199));
    EXPECT_EQ(window.browser()->size(), QSize(399, 199));
    GUI::SetScreenSizeForTests(QSize());
}

TEST_F(ShortcutTest, HelpFileIsUtf8AndOpened) {
    // Opening goes through the desktop services; the test records it.
    kftest::UrlRecorder recorder;
    // A German title, to see the umlaut arrive intact.
    struct Translator : QTranslator {
        // Without a loaded file a translator counts as empty, and installTranslator returns false
        // for an empty one without announcing a language change.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override {
            if (QByteArray(context) == "HDRShortcutWindow" && QByteArray(source) == "Shortcut Title")
                return QStringLiteral("Tastenkürzel");
            // A null string means no translation, so Qt goes on to the source text.
            return {};
        }
    } german;
    // Has to be in place before buildHtml, because the title is put into the page there.
    QCoreApplication::installTranslator(&german);
    CShortcutManager m(writeIni("[Other]\nzoomIn=Ctrl++\n"));
    m.SetCategory(QStringLiteral("Other"));
    m.GetKeySequence(QStringLiteral("zoomIn"));
    HDRShortcutWindow window;
    window.buildHtml(&m);
    const QString path = QDir::homePath() + QStringLiteral("/Keenframe standard/shortcuts.html");
    // Without the per-user folder nothing is written or opened.
    QDir(QDir::homePath() + QStringLiteral("/Keenframe standard")).removeRecursively();
    window.browserClicked();
    EXPECT_TRUE(recorder.urls.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QDir::homePath() + QStringLiteral("/Keenframe standard")));
    window.browserClicked();
    window.browserClicked();  // a second write replaces the file
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The charset line has to come first, so that a browser reads the umlaut as UTF-8.
    EXPECT_TRUE(bytes.startsWith("<meta charset=\"utf-8\">\n<font face=Arial,Verdana><center>"));
    // One font tag after two clicks shows that the second write replaced the text and did not
    // append to it.
    EXPECT_EQ(bytes.count("<font face=Arial,Verdana>"), 1);
    QCoreApplication::removeTranslator(&german);
    // The umlaut takes the two bytes c3 bc in UTF-8, where Latin-1 would have the single byte fc.
    EXPECT_TRUE(bytes.contains("Tastenk\xc3\xbcrzel"));
    // Two clicks with the folder in place give two openings. The earlier click without the folder
    // adds none.
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls.at(0), QUrl::fromLocalFile(path));
}

}  // namespace

namespace {

TEST(ShortcutKeyText, EachPartIsNamedOnceInTheUsersLanguage) {
    // German key names: "Umschalt" holds "alt", which must stay as it is.
    struct Translator : QTranslator {
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override {
            // Other contexts stay untranslated, so only the key names of the help window can
            // change the result.
            if (QByteArray(context) != "HDRShortcutWindow") return {};
            const QByteArray key(source);
            if (key == "KEY_Shift") return QStringLiteral("Umschalt");
            if (key == "KEY_Ctrl") return QStringLiteral("Strg");
            if (key == "KEY_Alt") return QStringLiteral("Alt");
            if (key == "KEY_PgU") return QStringLiteral("Bild auf");
            if (key == "KEY_Left") return QStringLiteral("Pfeil links");
            if (key == "KEY_End") return QStringLiteral("Ende");
            return {};
        }
    } german;
    QCoreApplication::installTranslator(&german);
    // Each case has a trap for replacing names in finished text. A second pass over "Ende" would
    // find "End" again and give "Endee", the key E must not be taken for the start of End, and the
    // plus key must survive the split at plus signs. The last case has two chords, whose comma
    // stays.
    const struct {
        const char* sequence;
        const char* text;
    } cases[] = {
        {"Ctrl+Shift+S", "Strg Umschalt S"}, {"Alt+Shift+Left", "Alt Umschalt Pfeil links"},
        {"Shift+PgUp", "Umschalt Bild auf"}, {"Ctrl++", "Strg +"},
        {"End", "Ende"},                     {"Ctrl+E, Ctrl+Left", "Strg E, Strg Pfeil links"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HDRShortcutWindow::keyText(QKeySequence(QString::fromLatin1(c.sequence))), QString::fromUtf8(c.text))
            << c.sequence;
    QCoreApplication::removeTranslator(&german);
}

}  // namespace
