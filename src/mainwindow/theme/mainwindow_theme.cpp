// The main window's theme: the user's theme in "stylecode.ini", the main
// sheet from the resources, the Styles and Fontsize menus, the fixed button
// and send-to menu sheets, and the re-theming when the user picks a theme.
#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <cstdio>

#include "app/ordered_ini.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/style_select_window.h"
#include "gui/docks/operator_dock.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/theme/style_tags.h"
#include "postprocessing/postprocessing_dock.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"
#include "preview/info_docks.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

// Keeps four theme values, the style code, colour, corner flag and font step, in the window's
// members and in stylecode.ini, and builds concrete sheets from them. Sheet text carries tags that
// ReplaceStyleTags fills from the members, so these must be loaded or stored before a sheet is
// built. A menu click goes through styleSheetActClicked, which reads the file, works out the new
// values, stores them and then refreshes menus, sheets, docks and preview. The resource function
// stands outside any namespace because Q_INIT_RESOURCE declares an external function and would not
// link from inside one.
static void initThemeResources() { Q_INIT_RESOURCE(theme_resources); }

namespace {

const char* const kStyleFile = "stylecode.ini";

// Flushes after each line, so the log is up to date even when stdout goes to a file or pipe and is
// buffered.
void logLine(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// One key of the theme file: the default when the file is missing (or
// refused: a link, a pipe or a device in its place), 0 when the key is
// missing or holds no whole number.
int readThemeInt(const QString& path, const char* key, int fileMissing) {
    const kf::platform::CUserSettingsFile file(path);
    if (file.status() != kf::platform::FileRead::Ok) return fileMissing;
    const QSettings& ini = file.settings();
    // Tested first so that a missing key gives 0 silently; without this the empty text would fail
    // toInt below and be logged as a bad value.
    if (!ini.contains(QLatin1String(key))) return 0;
    bool ok = false;
    // toInt reads base 10, so the colour must stand in the file as a decimal number: 0x5F5F5F is
    // 6250335, and the text "0x5F5F5F" would be refused.
    const int v = ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    if (!ok) {
        logLine(QByteArray(kStyleFile) + ": bad value of " + key + " ignored");
        return 0;
    }
    return v;
}

// The fixed button sheets differ only in the normal state's gradient.
QString buttonSheet(const char* top, const char* bottom) {
    // Only %1 and %2 are filled here; the STYLE tags stay in the text for ReplaceStyleTags. The #
    // belongs to the sheet, since a colour tag is replaced by bare hex digits. Single-state rules
    // weigh the same in Qt and the later one wins, so :pressed has to follow :hover, which also
    // holds during a mouse click.
    return QStringLiteral(
               "QPushButton { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); "
               "border: 1px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f1f1f, stop:1 #3f3f3f); "
               "color: #STYLE_TEXTCOLOR+1; border-radius: STYLE_BORDERRADIUS-1; }"
               "QPushButton:disabled { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 #STYLE_BACKGROUND+4, stop:1 #STYLE_BACKGROUND+5); border: 1px solid "
               "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BORDERCOLOR+1, stop:1 #STYLE_BORDERCOLOR+3); "
               "color: #STYLE_TEXTCOLOR-4; border-radius: STYLE_BORDERRADIUS-1; }"
               "QPushButton:hover { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 #STYLE_MAINCOLOR, stop:1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR+3; "
               "color: #STYLE_TEXTCOLOR+1; border-radius: STYLE_BORDERRADIUS-1; }"
               "QPushButton:hover:checked { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 #STYLE_MAINCOLOR+1, stop:1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; "
               "color: #STYLE_TEXTCOLOR+1; border-radius: STYLE_BORDERRADIUS-1; }"
               "QPushButton:checked { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 #STYLE_MAINCOLOR, stop:1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR; "
               "color: #STYLE_TEXTCOLOR+1; border-radius: STYLE_BORDERRADIUS-1; }"
               "QPushButton:pressed { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
               "stop:0 #STYLE_MAINCOLOR-2, stop:1 #STYLE_MAINCOLOR-1); border: 1px solid "
               "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BORDERCOLOR+1, stop:1 #STYLE_BORDERCOLOR+3); "
               "color: #STYLE_TEXTCOLOR+1; border-radius: STYLE_BORDERRADIUS-1; }")
        .arg(QLatin1String(top), QLatin1String(bottom));
}

const char* const kSendToMenuSheet =
    "QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+3, stop: 1 "
    "#STYLE_BACKGROUND+2); font: bold 11px; border: 1px solid #STYLE_BORDERCOLOR; color: #STYLE_TEXTCOLOR; } "
    "QMenu::item { spacing: 25px; padding: 8px 40px 8px 40px; border: 1px solid transparent; color: "
    "#STYLE_TEXTCOLOR; } QMenu::item:selected { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-1, stop: 1 #STYLE_MAINCOLOR); color: #STYLE_TEXTCOLOR; }";

}  // namespace

// ---- tag replacement ----

QString HDRMainWindow::MessageBoxStyleSheet(int buttonMinWidth) const {
    // The question boxes with several buttons: text and background of the
    // theme, buttons with its gradient and a highlight on hover.
    static const char* const kSheet =
        "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
        "min-width:%1px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
        "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
        "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
        "#STYLE_MAINCOLOR+3; }";
    // Fills the width and then the tags; a width of 90 gives "min-width:90px". The groups argument
    // is left to its declared default.
    return ReplaceStyleTags(QString::fromLatin1(kSheet).arg(buttonMinWidth));
}

// The braces fill SThemeState by position (code, colour, border, font size). Code and colour are
// both int, so swapping those fields in the struct would still compile and give wrong themes. The
// values come from the members, not from the file.
QString HDRMainWindow::ReplaceStyleTags(const QString& text, int groups) const {
    return kftheme::ReplaceStyleTags(text, {m_iStyleCode, m_iStyleColor, m_bStyleBorder, m_iStyleFontSize}, groups);
}

// Works from the given base colour instead of the theme members, and leaves font-size tags in the
// text.
QString HDRMainWindow::ReplaceColorTags(const QString& text, int r, int g, int b, bool rounded, int groups) const {
    return kftheme::ReplaceColorTags(text, r, g, b, rounded, groups);
}

QString HDRMainWindow::ScaledColorHex(int r, int g, int b, float factor) {
    return kftheme::ScaledColorHex(r, g, b, factor);
}

// ---- stylecode.ini ----

int HDRMainWindow::StyleCodeFromFolderSettings() const {
    // Without a readable file the code is 2, but a file that lacks the key gives 0, which is the
    // first fixed theme.
    const int v = readThemeInt(m_strUserFolder + QLatin1String(kStyleFile), "stylecode", 2);
    logLine("StyleCodeFromFolderSettings: " + QByteArray::number(v));
    return v;
}

int HDRMainWindow::StyleColorFromFolderSettings() const {
    const int v = readThemeInt(m_strUserFolder + QLatin1String(kStyleFile), "stylecolor", 0x5F5F5F);
    // Logged in hexadecimal although the file holds decimal; the default appears as 5f5f5f. The
    // cast to uint prints a negative value as its bit pattern.
    logLine("StyleColorFromFolderSettings: " + QByteArray::number(uint(v), 16));
    return v;
}

bool HDRMainWindow::StyleBorderFromFolderSettings() const {
    const QString path = m_strUserFolder + QLatin1String(kStyleFile);
    bool v = false;
    if (kf::platform::pathExists(path)) {  // a link to nothing too: its reader names it
        const kf::platform::CUserSettingsFile file(path);
        const QString text = file.settings().value(QStringLiteral("styleborder")).toString().trimmed().toLower();
        // After trimming and lower-casing, "True" and "1" count as set; other text, and a missing
        // key, means square corners.
        v = text == QLatin1String("true") || text == QLatin1String("1");
    }
    logLine("StyleBorderFromFolderSettings: " + QByteArray::number(v ? 1 : 0));
    return v;
}

int HDRMainWindow::StyleFontSizeFromFolderSettings() const {
    // The range is not checked here. A step such as 5 is returned as it is; ReplaceFontSizeTags
    // then leaves its tags alone and UpdateFontSizeMenu checks no entry.
    const int v = readThemeInt(m_strUserFolder + QLatin1String(kStyleFile), "stylefontsize", 1);
    logLine("StyleFontSizeFromFolderSettings: " + QByteArray::number(v));
    return v;
}

// Writes the four values and takes them over into the members, but rebuilds no sheet; the caller
// does that afterwards.
void HDRMainWindow::StyleToFolderSettings(int code, int colour, bool border, int fontSize) {
    kfapp::COrderedIniWriter ini;
    ini.set(QStringLiteral("stylecode"), code);
    ini.set(QStringLiteral("stylecolor"), colour);
    ini.set(QStringLiteral("styleborder"), border);
    ini.set(QStringLiteral("stylefontsize"), fontSize);
    if (!ini.write(m_strUserFolder + QLatin1String(kStyleFile))) logLine("stylecode.ini: could not be written");
    // The members change even when the write failed, so the chosen theme still applies until the
    // values are next read from the file.
    m_iStyleCode = code;
    m_iStyleColor = colour;
    m_bStyleBorder = border;
    m_iStyleFontSize = fontSize;
}

// Loads the members only. A sheet that is already set keeps its old colours until
// setStyleSheetFromCSS or one of the other sheet methods runs again.
void HDRMainWindow::ReadThemeFromFolderSettings() {
    m_iStyleCode = StyleCodeFromFolderSettings();
    m_iStyleColor = StyleColorFromFolderSettings();
    m_bStyleBorder = StyleBorderFromFolderSettings();
    m_iStyleFontSize = StyleFontSizeFromFolderSettings();
}

// ---- sheets ----

void HDRMainWindow::setStyleSheetFromCSS() {
    // The static runs the registration once, on the first call, and the comma expression gives it
    // a value to hold. It has to come before the file below is opened, because resources linked in
    // from a static library are not registered on their own.
    static const bool resources = (initThemeResources(), true);
    (void)resources;
    // The palette and the small application sheet follow the theme too, for
    // windows outside the main window and for what a sheet does not reach.
    GUI::ApplyDefaultDarkLook();
    QFile css(QStringLiteral(":/styles/style_flat.css"));
    // On failure the window keeps the sheet it had.
    if (!css.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    const QString text = QString::fromUtf8(css.readAll());
    css.close();
    // eAllGroups contains the eGroupCoreViewColours bit, so this call also hands the theme's view
    // colours to the core.
    setStyleSheet(ReplaceStyleTags(text, kftheme::eAllGroups));
}

void HDRMainWindow::UpdateSendToMenuStyle() {
    if (sendResultImageToMenu)
        sendResultImageToMenu->setStyleSheet(ReplaceStyleTags(QLatin1String(kSendToMenuSheet), kftheme::eAllGroups));
}

// The sheet is set with the colours in force at the time of the call, so it has to be called again
// after a theme change. Only the normal state has the fixed green; the other states follow the
// theme.
void HDRMainWindow::SetGreenButtonStyle(QPushButton* button) {
    if (button) button->setStyleSheet(ReplaceStyleTags(buttonSheet("#6f8f6f", "#5f7f5f"), kftheme::eAllGroups));
}

// Same as the green style, with a red gradient for the normal state.
void HDRMainWindow::SetRedButtonStyle(QPushButton* button) {
    if (button) button->setStyleSheet(ReplaceStyleTags(buttonSheet("#8f6f6f", "#7f5f5f"), kftheme::eAllGroups));
}

// ---- menus ----

QList<QAction*> HDRMainWindow::StyleActions() const {
    // The position in this list is the style code: UpdateStyleMenu checks entry i for code i, and
    // styleSheetActClicked stores the index it finds. Reordering the list would change which theme
    // an entry selects.
    return {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act, styleSheet5Act, styleSheet6Act,
            styleSheet7Act};
}

void HDRMainWindow::UpdateStyleMenu() {
    const QList<QAction*> styles = StyleActions();
    if (styleMenu) {
        QString text, icon;
        // Titles and icon names count from one, so code 2 shows "StyleSheet 3" with the icon
        // StyleSheet3.
        if (m_iStyleCode >= 0 && m_iStyleCode < kftheme::kFixedStyleCount) {
            text = tr("StyleSheet %1").arg(m_iStyleCode + 1);
            icon = QStringLiteral("StyleSheet%1").arg(m_iStyleCode + 1);
        } else if (m_iStyleCode == kftheme::kFreeStyleCode) {
            text = tr("StyleSheet free");
            icon = QStringLiteral("StyleSheetFree");
        }
        // A code that is neither 0..6 nor 99 leaves the text empty, and the menu keeps its
        // previous title and icon.
        if (!text.isEmpty()) {
            styleMenu->setTitle(tr("Styles...") + QStringLiteral(" (") + text + QLatin1Char(')'));
            styleMenu->setIcon(QIcon::fromTheme(icon, QIcon()));
        }
    }
    // With the free theme, or a code of neither kind, no fixed entry matches and each one is
    // unchecked.
    for (int i = 0; i < styles.size(); ++i)
        if (styles[i]) styles[i]->setChecked(m_iStyleCode == i);
    if (styleSheetFreeAct) styleSheetFreeAct->setChecked(m_iStyleCode == kftheme::kFreeStyleCode);
}

void HDRMainWindow::UpdateFontSizeMenu() {
    QAction* const sizes[] = {fontSize1Act, fontSize2Act, fontSize3Act};
    // The range test keeps the icon as it was for a step outside 0..2; step 0 uses the icon
    // FontSize1.
    if (fontMenu && m_iStyleFontSize >= 0 && m_iStyleFontSize <= 2)
        fontMenu->setIcon(QIcon::fromTheme(QStringLiteral("FontSize%1").arg(m_iStyleFontSize + 1), QIcon()));
    for (int i = 0; i < 3; ++i)
        if (sizes[i]) sizes[i]->setChecked(m_iStyleFontSize == i);
}

// ---- choosing a theme ----

void HDRMainWindow::styleSheetActClicked() {
    // The values in force as the file holds them, not as the members do.
    const int oldCode = StyleCodeFromFolderSettings();
    const int oldColour = StyleColorFromFolderSettings();
    const bool oldBorder = StyleBorderFromFolderSettings();
    const int oldSize = StyleFontSizeFromFolderSettings();

    int code = oldCode, colour = oldColour, size = oldSize;
    bool border = true;
    QObject* from = sender();
    const QList<QAction*> styles = StyleActions();
    // Without a sender the cast gives null, which could match a null entry of the list, so the
    // test below asks for a sender as well.
    const int fixed = styles.indexOf(qobject_cast<QAction*>(from));
    if (from && fixed >= 0) {
        // The list has as many entries as there are fixed themes, so the index is a valid code and
        // the pointer is not null.
        const kftheme::SFixedTheme* theme = kftheme::FixedTheme(fixed);
        code = fixed;
        colour = theme->storedColour;
        border = theme->storedBorder;
    } else if (from && from == styleSheetFreeAct) {
        // Starts from the stored flag, so that the window opens with the values in force and
        // confirming them unchanged counts as no change.
        border = oldBorder;
        if (m_pStyleSelectWindow) {
            m_pStyleSelectWindow->SetStyle(colour, border);
            GUI::Dialogs().RunDialog(*m_pStyleSelectWindow);
            // Keeps the low 24 bits, so that a value with a filled top byte compares equal to the
            // stored colour: 0xFF676767 becomes 0x676767.
            const int chosenColour = int(m_pStyleSelectWindow->confirmedColor() & 0xFFFFFFu);
            const bool chosenBorder = m_pStyleSelectWindow->confirmedBorder();
            // The code turns into 99 only if colour or corners differ from what the window was
            // given. Opening it under fixed theme 2 and keeping 0x676767 and its flag leaves the
            // code at 2.
            if (chosenColour != colour || chosenBorder != border) code = kftheme::kFreeStyleCode;
            colour = chosenColour;
            border = chosenBorder;
        }
    }
    if (from && from == fontSize1Act) size = 0;
    else if (from && from == fontSize2Act) size = 1;
    else if (from && from == fontSize3Act) size = 2;

    // Stored before anything is redrawn, because the calls below build their sheets from the
    // members. It also runs when nothing changed, which brings the members in line with the file
    // before the early return.
    StyleToFolderSettings(code, colour, border, size);
    if (code == oldCode && colour == oldColour && border == oldBorder && size == oldSize) return;

    UpdateStyleMenu();
    UpdateFontSizeMenu();
    setStyleSheetFromCSS();
    if (m_pImagePreview) m_pImagePreview->updateFrameColor(frameColorAct && frameColorAct->isChecked());
    UpdateSendToMenuStyle();
    if (HDROperatorDockWidget* dock = OperatorDock()) {
        dock->UpdateStyleSheet();
        dock->UpdateSendToButtonStyles();
    }
    if (auto* presets = qobject_cast<HDRPresetsDockWidget*>(m_pPresetsDockWidget)) {
        // With the presets dock hidden the view is refreshed directly. With it visible the
        // selected tile's click handler runs instead, and only if a tile is selected and the
        // document has a stack.
        if (!presets->isVisible()) {
            RefreshView(false, true, false);
        } else if (HDRPresetGroupBox* tile = presets->GetSelectedPresetGroupBox(); tile && m_Document.m_pStack) {
            tile->labelClicked();
            tile->SetSelected(true);
            tile->repaint();
        }
    }
    if (m_pPostProcessingDockWidget) {
        m_pPostProcessingDockWidget->SetDynamicStyleSheets();
        if (m_pPostProcessingDockWidget->isVisible()) m_pPostProcessingDockWidget->repaint();
    }
    RefreshCompareDock();
    UpdateStartPage();
    if (auto* start = qobject_cast<HDRInfoDockWidget*>(m_pInfoDockWidgetStart)) start->SetInfoText(m_strStartPage);
    if (m_Document.m_pSeries && m_pImagePreview) m_pImagePreview->OnSwapImage(false);
}
