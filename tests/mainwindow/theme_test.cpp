// The theme engine: tag tables per theme, single-precision scaling, radius and
// font-size tags, group masks, the theme file, choosing a theme from the
// menus, and screenshots of the main window in every theme.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFontInfo>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <memory>

#include "app_support.h"
#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/info_windows.h"
#include "gui/style_select_window.h"
#include "gui/window_bases.h"
#include "gui_support.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/theme/style_tags.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace theme_test {

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }
QString styleFile() { return userFolder() + QStringLiteral("stylecode.ini"); }

void writeStyleFile(const QByteArray& text) {
    QDir().mkpath(userFolder());
    QFile f(styleFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QString replaced(int code, const char* tag, int colour = 0x5F5F5F, bool border = false, int size = 1) {
    return kftheme::ReplaceStyleTags(QLatin1String(tag), {code, colour, border, size}, kftheme::eAllGroups);
}

// Every test starts without a theme file and ends without one.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(styleFile()); }
    void TearDown() override {
        QFile::remove(styleFile());
        GUI::SetDialogService(nullptr);
    }
};

}  // namespace

// ---- tag tables ----

TEST(ThemeTags, FixedThemesDarkAndLight) {
    const struct {
        int code;
        const char* tag;
        const char* value;
    } cases[] = {
        // Code 2, the default (101, 101, 101), is dark.
        {2, "STYLE_BACKGROUND", "282828"},     {2, "STYLE_BORDERCOLOR", "191919"}, {2, "STYLE_BOXCOLOR", "323232"},
        {2, "STYLE_MAINCOLOR", "505050"},      {2, "STYLE_TEXTCOLOR", "cacaca"},   {2, "STYLE_SELECTCOLOR", "57af57"},
        {2, "STYLE_PROBARTEXTCOL", "f1e7df"},  {2, "STYLE_BACKGROUND+9", "656565"},
        // Code 3 (191, 191, 191) is light.
        {3, "STYLE_BACKGROUND", "989898"},     {3, "STYLE_BORDERCOLOR", "858585"}, {3, "STYLE_MAINCOLOR", "bfbfbf"},
        {3, "STYLE_TEXTCOLOR", "4c4c4c"},      {3, "STYLE_SELECTCOLOR", "7fff7f"},
        {3, "STYLE_PROBARTEXTCOL", "212121"},
        // A longer tag is never cut by its prefix.
        {2, "#STYLE_TEXTCOLOR-4;", "#b5b5b5;"}, {2, "STYLE_MAINCOLOR+5", "5d5d5d"},
        // A code of no theme looks like the default.
        {42, "STYLE_BACKGROUND", "282828"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaced(c.code, c.tag), QLatin1String(c.value)) << c.code << " " << c.tag;
}

TEST(ThemeTags, DisabledMenuEntriesAreDimmedInEveryTheme) {
    // The text of a disabled entry lies between the menu's ground and the
    // normal text, well apart from both, in the light and the dark themes.
    const auto grey = [](const QString& hex) {
        const uint v = hex.toUInt(nullptr, 16);
        return int(((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) / 3;
    };
    for (int code = 0; code < 7; ++code) {
        SCOPED_TRACE(code);
        const int ground = grey(replaced(code, "STYLE_BACKGROUND+3"));
        const int text = grey(replaced(code, "STYLE_TEXTCOLOR"));
        const QString dimmedHex = replaced(code, "STYLE_TEXTCOLORDISABLED");
        ASSERT_EQ(dimmedHex.size(), 6) << dimmedHex.toStdString();
        const int dimmed = grey(dimmedHex);
        EXPECT_GE(std::abs(dimmed - text), 40);
        EXPECT_GE(std::abs(dimmed - ground), 25);
        EXPECT_EQ(dimmed > ground, text > ground);
    }
    // The main window's sheet colours its disabled menu entries so.
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    const QString dimmed = w->ReplaceStyleTags(QStringLiteral("#STYLE_TEXTCOLORDISABLED"));
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("QMenu::item:disabled { color: ") + dimmed))
        << dimmed.toStdString();
}

TEST(ThemeTags, ScaledColourInSinglePrecision) {
    const struct {
        int r, g, b;
        float factor;
        const char* hex;
    } cases[] = {
        {100, 0, 0, 0.45f, "2d0000"},  // 100 x 0.45 -> 45 (a double product would give 44)
        {0, 180, 0, 0.65f, "007400"},  // 180 x 0.65 -> 116
        {0, 0, 30, 2.1f, "00003e"},    // 30 x 2.1 -> 62
        {255, 255, 255, 1.15f, "ffffff"}, {127, 127, 127, 2.1f, "ffffff"},  // clamped
        {1, 2, 3, 1.0f, "010203"},       // always six digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(HDRMainWindow::ScaledColorHex(c.r, c.g, c.b, c.factor), QLatin1String(c.hex)) << c.hex;
}

TEST(ThemeTags, FreeColourLightDarkBoundaryAndRadius) {
    // 127, 127, 128 averages 127: dark; 128, 128, 128: light.
    EXPECT_EQ(replaced(99, "STYLE_BACKGROUND", 0x7F7F80), QStringLiteral("323233"));
    EXPECT_EQ(replaced(99, "STYLE_BACKGROUND", 0x808080), QStringLiteral("666666"));
    EXPECT_EQ(replaced(99, "STYLE_MAINCOLOR+5", 0xFFFFFF), QStringLiteral("ffffff"));
    EXPECT_EQ(replaced(99, "STYLE_BACKGROUND+9", 0x010203), QStringLiteral("010203"));
    const char* radius = "STYLE_BORDERRADIUS-3 STYLE_BORDERRADIUS-2 STYLE_BORDERRADIUS-1 STYLE_BORDERRADIUS+1 "
                         "STYLE_BORDERRADIUS";
    EXPECT_EQ(replaced(99, radius, 0x5F5F5F, true), QStringLiteral("4px 5px 5px 6px 6px"));
    // A fixed theme has square corners whatever the flag.
    EXPECT_EQ(replaced(0, radius, 0x5F5F5F, true), QStringLiteral("0px 0px 1px 6px 1px"));
    EXPECT_EQ(replaced(99, radius, 0x5F5F5F, false), QStringLiteral("0px 0px 1px 6px 1px"));
}

TEST(ThemeTags, FontSizeStepsAndGroupMasks) {
    const char* fonts = "STYLE_FONTSIZEMENU STYLE_FONTSIZETOOLTIP STYLE_FONTSIZEHEADLINE STYLE_FONTSIZESPINBOX";
    EXPECT_EQ(replaced(2, fonts, 0, false, 0), QStringLiteral("11px 10px 10px 11px"));
    EXPECT_EQ(replaced(2, fonts, 0, false, 1), QStringLiteral("13px 11px 11px 11px"));
    EXPECT_EQ(replaced(2, fonts, 0, false, 2), QStringLiteral("16px 13px 13px 13px"));
    EXPECT_EQ(replaced(2, fonts, 0, false, 3), QLatin1String(fonts));
    // Mask 11: background, border colour and radius only.
    const QString text = QStringLiteral(
        "#STYLE_BACKGROUND+2 #STYLE_BORDERCOLOR STYLE_BORDERRADIUS #STYLE_BOXCOLOR #STYLE_TEXTCOLOR #STYLE_MAINCOLOR "
        "#STYLE_SELECTCOLOR #STYLE_PROBARTEXTCOL");
    EXPECT_EQ(kftheme::ReplaceStyleTags(text, {2, 0, false, 1}, 11),
              QStringLiteral("#323232 #191919 1px #STYLE_BOXCOLOR #STYLE_TEXTCOLOR #STYLE_MAINCOLOR "
                             "#STYLE_SELECTCOLOR #STYLE_PROBARTEXTCOL"));
    // 139 adds the selection colour.
    EXPECT_TRUE(kftheme::ReplaceStyleTags(text, {2, 0, false, 1}, 139).contains(QStringLiteral("#57af57")));
}

TEST(ThemeTags, CoreViewColoursFollowTheTheme) {
    kftheme::ReplaceStyleTags(QString(), {2, 0, false, 1}, kftheme::eAllGroups);
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x282828);
    kftheme::ReplaceStyleTags(QString(), {3, 0, false, 1}, kftheme::eAllGroups);
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x989898);
    // Without the bit nothing is handed over.
    kftheme::ReplaceStyleTags(QString(), {2, 0, false, 1}, 0xFF);
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x989898);
    kftheme::ReplaceStyleTags(QString(), {2, 0, false, 1}, kftheme::eAllGroups);
}

// ---- the theme file ----

TEST_F(ThemeTest, DefaultsWithoutTheFileZeroForMissingKeys) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    kftest::StdoutCapture capture;
    EXPECT_EQ(w->StyleCodeFromFolderSettings(), 2);
    EXPECT_EQ(w->StyleColorFromFolderSettings(), 0x5F5F5F);
    EXPECT_FALSE(w->StyleBorderFromFolderSettings());
    EXPECT_EQ(w->StyleFontSizeFromFolderSettings(), 1);
    const QString log = capture.Text();
    for (const char* line : {"StyleCodeFromFolderSettings: 2", "StyleColorFromFolderSettings: 5f5f5f",
                             "StyleBorderFromFolderSettings: 0", "StyleFontSizeFromFolderSettings: 1"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
    writeStyleFile("[General]\nstyleborder=true\nstylecolor=banana\n");
    EXPECT_EQ(w->StyleCodeFromFolderSettings(), 0);
    EXPECT_EQ(w->StyleColorFromFolderSettings(), 0);
    EXPECT_TRUE(w->StyleBorderFromFolderSettings());
    EXPECT_EQ(w->StyleFontSizeFromFolderSettings(), 0);
}

TEST_F(ThemeTest, TheStartReadsTheFileAndThemesTheWindow) {
    writeStyleFile("[General]\nstylecode=4\nstylecolor=1234\nstyleborder=true\nstylefontsize=3\n");
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    EXPECT_EQ(w->m_iStyleCode, 4);
    EXPECT_EQ(w->m_iStyleFontSize, 3);
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("QMainWindow")));
    EXPECT_FALSE(w->styleSheet().contains(QStringLiteral("#STYLE_")));
    // Step 3 leaves the font tags and checks no size action.
    EXPECT_TRUE(w->styleSheet().contains(QStringLiteral("STYLE_FONTSIZEMENU")));
    for (QAction* a : {w->fontSize1Act, w->fontSize2Act, w->fontSize3Act}) EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(w->styleSheet5Act->isChecked());
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles... (StyleSheet 5)"));
    // Widgets of the widget library get the same replacement.
    EXPECT_EQ(GUI::FrameHost().ReplaceStyleTags(QStringLiteral("STYLE_BACKGROUND")),
              w->ReplaceStyleTags(QStringLiteral("STYLE_BACKGROUND")));
}

// ---- choosing a theme ----

TEST_F(ThemeTest, AThemeActionWritesAndRethemesTheSameAgainOnlyWrites) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    ASSERT_EQ(w->m_iStyleCode, 2);
    const QString before = w->styleSheet();
    w->styleSheet5Act->trigger();
    QSettings ini(styleFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("stylecode")).toInt(), 4);
    EXPECT_EQ(ini.value(QStringLiteral("stylecolor")).toInt(), 0x5F5F67);
    EXPECT_EQ(ini.value(QStringLiteral("styleborder")).toBool(), true);
    EXPECT_EQ(ini.value(QStringLiteral("stylefontsize")).toInt(), 1);
    EXPECT_NE(w->styleSheet(), before);
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles... (StyleSheet 5)"));
    EXPECT_TRUE(w->styleSheet5Act->isChecked());
    EXPECT_FALSE(w->styleSheet3Act->isChecked());
    EXPECT_EQ(MP_UI_GetBackgroundColor(), 0x1f1f28);

    // The same theme again: the file is written, nothing is re-themed, so the
    // action keeps the state its own trigger gave it.
    QFile::remove(styleFile());
    writeStyleFile("[General]\nstylecode=4\nstylecolor=6250343\nstyleborder=true\nstylefontsize=1\n");
    w->setStyleSheet(QStringLiteral("/* marker */"));
    w->styleSheet5Act->trigger();
    EXPECT_TRUE(QFile::exists(styleFile()));
    EXPECT_EQ(w->styleSheet(), QStringLiteral("/* marker */"));
    EXPECT_FALSE(w->styleSheet5Act->isChecked());
}

TEST_F(ThemeTest, FontSizeTurnsCornersRoundAndChecksItsAction) {
    writeStyleFile("[General]\nstylecode=99\nstylecolor=3158064\nstyleborder=false\nstylefontsize=1\n");
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    EXPECT_EQ(w->ReplaceStyleTags(QStringLiteral("STYLE_BORDERRADIUS")), QStringLiteral("1px"));
    w->fontSize3Act->trigger();
    EXPECT_EQ(w->m_iStyleFontSize, 2);
    EXPECT_TRUE(w->m_bStyleBorder);
    EXPECT_EQ(w->ReplaceStyleTags(QStringLiteral("STYLE_BORDERRADIUS STYLE_FONTSIZEMENU")), QStringLiteral("6px 16px"));
    EXPECT_TRUE(w->fontSize3Act->isChecked());
    EXPECT_FALSE(w->fontSize2Act->isChecked());
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles... (StyleSheet free)"));
}

TEST_F(ThemeTest, FreeStyleRunsTheStyleWindowThroughTheDialogService) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);
    // Closed without confirming: nothing changes, the code stays.
    dialogs.AnswerDialog([](QDialog& d) {
        auto& style = static_cast<HDRStyleSelectWindow&>(d);
        style.styleColorSelected(0.2f, 0.3f);
        style.discardClicked();
    });
    w->styleSheetFreeAct->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).objectName, QStringLiteral("styleseelect_window"));
    EXPECT_EQ(w->m_iStyleCode, 2);
    EXPECT_EQ(w->m_iStyleColor, 0x5F5F5F);
    EXPECT_FALSE(w->m_bStyleBorder);

    // A confirmed colour makes the free theme with that colour.
    QRgb chosen = 0;
    dialogs.AnswerDialog([&](QDialog& d) {
        auto& style = static_cast<HDRStyleSelectWindow&>(d);
        style.styleColorSelected(0.7f, 0.6f);
        chosen = style.selectedColor();
        style.confirmClicked();
    });
    w->styleSheetFreeAct->trigger();
    EXPECT_EQ(w->m_iStyleCode, 99);
    EXPECT_EQ(w->m_iStyleColor, int(chosen & 0xFFFFFF));
    EXPECT_EQ(w->styleMenu->title(), QStringLiteral("Styles... (StyleSheet free)"));
    EXPECT_TRUE(w->styleSheetFreeAct->isChecked());
    EXPECT_EQ(QSettings(styleFile(), QSettings::IniFormat).value(QStringLiteral("stylecode")).toInt(), 99);
}

TEST_F(ThemeTest, ButtonAndSendToMenuSheets) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    QPushButton green, red;
    w->SetGreenButtonStyle(&green);
    w->SetRedButtonStyle(&red);
    w->SetGreenButtonStyle(nullptr);
    EXPECT_TRUE(green.styleSheet().contains(QStringLiteral("stop:0 #6f8f6f, stop:1 #5f7f5f")));
    EXPECT_TRUE(red.styleSheet().contains(QStringLiteral("stop:0 #8f6f6f, stop:1 #7f5f5f")));
    EXPECT_FALSE(green.styleSheet().contains(QStringLiteral("STYLE_")));
    EXPECT_TRUE(w->sendResultImageToMenu->styleSheet().startsWith(QStringLiteral(
        "QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #373737, stop: 1 #323232);")));
}

// ---- screenshots in every theme ----

namespace {
// The colour most pixels of the picture have.
QRgb dominantColour(const QImage& image) {
    QHash<QRgb, int> count;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) ++count[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}
}  // namespace

// Each theme paints the window in its own ground colour, the one its sheet
// names, and each font-size step gives the menus larger text.
TEST_F(ThemeTest, ScreenshotsInEveryThemeAndFontSize) {
    GUI::SetScreenSizeForTests(QSize(1280, 800));
    const struct {
        int code;
        int colour;
        bool border;
        const char* name;
    } themes[] = {{0, 0, false, "1"}, {1, 0, false, "2"}, {2, 0, false, "3"}, {3, 0, false, "4"},
                  {4, 0, false, "5"}, {5, 0, false, "6"}, {6, 0, false, "7"}, {99, 0x3a4a5c, true, "free"}};
    kftest::ScopedTranslation english("en_GB");
    QSet<QRgb> grounds;
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        int previousMenuHeight = 0, previousPixels = 0, firstMenuHeight = 0;
        for (int size = 0; size < 3; ++size) {
            SCOPED_TRACE(size);
            writeStyleFile(QStringLiteral("[General]\nstylecode=%1\nstylecolor=%2\nstyleborder=%3\nstylefontsize=%4\n")
                               .arg(t.code)
                               .arg(t.colour)
                               .arg(t.border ? "true" : "false")
                               .arg(size)
                               .toUtf8());
            auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
            w->FillMainToolBar(true);
            kftest::ShowAndWait(w.get());
            const QImage shot = kftest::Screenshot(
                w.get(), QStringLiteral("theme_%1_font%2").arg(QLatin1String(t.name)).arg(size + 1));
            // The ground of the picture is the theme's, as its sheet names it.
            const QRgb ground = dominantColour(shot);
            const QString expected = w->ReplaceStyleTags(QStringLiteral("STYLE_BACKGROUND"));
            EXPECT_EQ(QString::number(ground & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0')), expected);
            EXPECT_TRUE(w->styleSheet().contains(expected));
            if (size == 0) grounds.insert(ground);
            w->viewMenu->popup(w->mapToGlobal(QPoint(60, 30)));
            QCoreApplication::processEvents();
            const QImage menu = kftest::Screenshot(
                w->viewMenu, QStringLiteral("theme_%1_font%2_menu").arg(QLatin1String(t.name)).arg(size + 1));
            // Larger letters with every step, and a menu that grows with
            // them (its rows keep the icons' height at the smaller steps).
            const int pixels = QFontInfo(w->viewMenu->font()).pixelSize();
            EXPECT_GT(pixels, previousPixels);
            EXPECT_GE(menu.height(), previousMenuHeight);
            if (size == 0) firstMenuHeight = menu.height();
            if (size == 2) { EXPECT_GT(menu.height(), firstMenuHeight); }
            previousMenuHeight = menu.height();
            previousPixels = pixels;
            w->viewMenu->close();
        }
    }
    // No two themes look alike.
    EXPECT_EQ(grounds.size(), qsizetype(std::size(themes)));
    GUI::SetScreenSizeForTests(QSize());
}

TEST_F(ThemeTest, TheFontSizeReachesTheDocks) {
    // The size chosen in the menu applies to the docks' texts as well as to
    // the menus: larger with each step.
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    QDockWidget* dock = w->findChild<QDockWidget*>(QStringLiteral("postprocessing_dock"));
    if (!dock) dock = w->findChildren<QDockWidget*>().value(0);
    ASSERT_NE(dock, nullptr);
    QList<QCheckBox*> boxes = dock->findChildren<QCheckBox*>();
    ASSERT_FALSE(boxes.isEmpty());
    QCheckBox* box = boxes.first();
    int previous = 0;
    for (QAction* size : {w->fontSize1Act, w->fontSize2Act, w->fontSize3Act}) {
        size->trigger();
        box->ensurePolished();
        const int pixels = QFontInfo(box->font()).pixelSize();
        EXPECT_GT(pixels, previous) << size->objectName().toStdString();
        previous = pixels;
    }
    EXPECT_EQ(previous, 14);
}

}  // namespace theme_test
