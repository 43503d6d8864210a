/*
 * Builds three dialogs that show HTML in read-only text browsers. Each is laid out alike:
 * contentLayout adds a column to the base's main layout, the browsers go into it, and a row with
 * the buttons follows. The shortcut page is collected by buildHtml in m_sHtml and shown, and
 * browserClicked later writes the same string to disk, so buildHtml has to run first. The welcome
 * window keeps a checkbox in step with welcome.ini. Links in the welcome and about texts go
 * through openLinksInBrowser.
 */
#include "gui/info_windows.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "files/ini_file.h"
#include "gui/helper.h"
#include "gui/log.h"
#include "gui/shortcut_manager.h"
#include "platform/safe_file.h"
#include "platform/user_paths.h"

namespace GUI {
namespace {
QSize g_screenSize;

QString tooltip(const QString& text) { return Helper::RichToolTip(text); }

// Links of the pages open in the system's browser, web addresses only.
void openLinksInBrowser(QTextBrowser* browser) {
    // With both switches off the browser does not navigate by itself: the page stays in place and
    // a click only emits anchorClicked, which leaves the decision to the slot below.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl& url) {
        // A relative link has an empty scheme and a "file:" or "mailto:" link another one, so
        // these are logged and not opened.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        else
            GUI::Log(QStringLiteral("Link not opened (only web addresses are): ") + url.toString());
    });
}

// The layout starts without a parent; addLayout hands it to the dialog's main layout, which then
// owns it, so callers must not delete it.
QVBoxLayout* contentLayout(HDRInfoDialog* dialog) {
    auto* layout = new QVBoxLayout();
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    dialog->mainLayout()->addLayout(layout);
    return layout;
}
}  // namespace

// Tries the size set for tests, then the primary screen, then falls back to 1920 x 1080 when there
// is no screen to ask.
QSize DefaultScreenSize() {
    if (g_screenSize.isValid()) return g_screenSize;
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
    return QSize(1920, 1080);
}

// Passing a default QSize(), which is -1 x -1 and thus invalid, brings the real screen back.
void SetScreenSizeForTests(const QSize& size) { g_screenSize = size; }

// On 1920 x 1080 the first pass gives 1344 x 672, which is lower than 1080 and returned at once.
// On 2000 x 660 the first pass gives 1400 x 700, too high, and the second, with a factor of 0.65,
// about 1300 x 650.
QSize InfoPageSize(const QSize& screen) {
    const float sw = float(screen.width());
    const float sh = float(screen.height());
    // The page is half as high as wide; shrink it until it fits the screen.
    float f = 0.7f;
    // Counts the passes; together with the lower bound on f it ends the loop even when no height
    // fits, as for a screen of height 0. The last size computed is then returned.
    int tries = 0;
    int width = 0;
    int height = 0;
    do {
        const float w = sw * f;
        width = int(w);
        height = int(w * 0.5f);
        f -= 0.05f;
        ++tries;
    } while (float(height) >= sh && f > 0.05f && tries < 13);
    return QSize(width, height);
}

bool WritePageAndOpen(const QString& path, const QByteArray& bytes) {
    // A page that could not be written (a link in its place) is not opened:
    // the browser would show whatever stands there.
    if (!kf::files::WriteWholeFile(path, bytes)) return false;
    // The result of openUrl is not passed on: true tells that the file was written, not that a
    // browser came up.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

QString ProgramVersionLine() {
    // All five places are filled in one call, so a "%1" inside a translated name would not be
    // filled again. With %3 and %5 empty, the "-" is followed by one blank and the version.
    return QStringLiteral("%1 %2 -%3 %4%5")
        .arg(QCoreApplication::translate("Program", "VERSION_NAME keenframe"),
             QCoreApplication::translate("Program", "keenframe VERSION_NORMAL"), QString(),
             QStringLiteral("V1.19.02658"), QString());
}
}  // namespace GUI

// ---- shortcut help ----

HDRShortcutWindow::HDRShortcutWindow(QWidget* parent) : HDRInfoDialog(parent) {
    setWindowTitle(tr("Shortcut Window Title"));
    const QSize page = GUI::InfoPageSize(GUI::DefaultScreenSize());
    m_iWidth = page.width();
    m_iHeight = page.height();

    QVBoxLayout* layout = GUI::contentLayout(this);
    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(m_iWidth, m_iHeight);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_pTextBrowser);

    auto* buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    m_pBrowserButton = new QPushButton(tr("im Browser öffnen"), this);
    // At least the usual width, wider when the language's text needs it.
    m_pBrowserButton->setFixedSize(
        std::max(126, m_pBrowserButton->fontMetrics().horizontalAdvance(m_pBrowserButton->text()) + 32), 34);
    m_pBrowserButton->setToolTip(GUI::tooltip(tr("Tooltip im Browser öffnen")));
    buttons->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRShortcutWindow::browserClicked);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(126, 34);
    m_pCloseButton->setToolTip(GUI::tooltip(tr("Shortcut Window verlassen")));
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRShortcutWindow::confirmClicked);
}

// Calls QDialog and not the direct base, so that any handling HDRInfoDialog adds on showing is
// left out; done() does the same for closing.
void HDRShortcutWindow::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void HDRShortcutWindow::done(int result) { QDialog::done(result); }
void HDRShortcutWindow::confirmClicked() { close(); }

// Ctrl+Shift+PgUp becomes the translations of KEY_Ctrl, KEY_Shift and KEY_PgU with blanks between
// them; a second key of the same sequence follows after ", ". An empty sequence gives an empty
// string.
QString HDRShortcutWindow::keyText(const QKeySequence& sequence) {
    // Each key of the sequence as its modifiers and its key, every part named
    // in the user's language; parts are looked up one by one, so that no
    // translated name is taken apart again ("Umschalt" holds "alt").
    static const struct {
        const char* portable;
        const char* key;
    } kNamedKeys[] = {{"PgUp", QT_TR_NOOP("KEY_PgU")},   {"PgDown", QT_TR_NOOP("KEY_PgD")},
                      {"Up", QT_TR_NOOP("KEY_Up")},      {"Down", QT_TR_NOOP("KEY_Down")},
                      {"Left", QT_TR_NOOP("KEY_Left")},  {"Right", QT_TR_NOOP("KEY_Right")},
                      {"Del", QT_TR_NOOP("KEY_Del")},    {"Space", QT_TR_NOOP("KEY_Space")},
                      {"Enter", QT_TR_NOOP("KEY_Enter")}, {"Home", QT_TR_NOOP("KEY_Home")},
                      {"End", QT_TR_NOOP("KEY_End")}};
    QStringList keys;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        QStringList parts;
        if (modifiers & Qt::ControlModifier) parts << tr("KEY_Ctrl");
        if (modifiers & Qt::AltModifier) parts << tr("KEY_Alt");
        if (modifiers & Qt::ShiftModifier) parts << tr("KEY_Shift");
        if (modifiers & Qt::MetaModifier) parts << QStringLiteral("Meta");
        // Only the bare key is turned into text; with its modifiers it would read like "Ctrl+PgUp"
        // and match no entry. Keys without an entry, such as "F5" or "A", keep their portable
        // text.
        QString key = QKeySequence(combination.key()).toString(QKeySequence::PortableText);
        for (const auto& named : kNamedKeys)
            if (key.compare(QLatin1String(named.portable), Qt::CaseInsensitive) == 0) key = tr(named.key);
        parts << key;
        keys << parts.join(QLatin1Char(' '));
    }
    return keys.join(QStringLiteral(", "));
}

void HDRShortcutWindow::rowHtml(const QString& category, const QString& name, const QString& title,
                                CShortcutManager* manager) {
    const int n = manager->GetShortcutCount(category, name);
    // A command without a shortcut gets no row at all, not a title with nothing under it.
    if (n == 0) return;
    m_sHtml += QStringLiteral("<center><p><font size=5>") + title + QStringLiteral("</font><br><font size=4><b>");
    for (int i = 0; i < n; ++i) {
        m_sHtml += keyText(manager->GetRecordedKeySequence(category, name, i));
        if (i + 1 < n) m_sHtml += QStringLiteral(", ");
    }
    m_sHtml += QStringLiteral("</b></font></p></center>");
}

// The titles of the windows' own commands on the page, looked up by key
// when the page is built (the main window's are beside its actions).
extern const char* const kShortcutWindowTexts[];
// buildHtml puts these keys together at run time, where the translation tool cannot see them; the
// table spells them out so that they are collected. A command added to one of these categories in
// buildHtml needs its "[category]command" here too. The extern declaration above gives the const
// array external linkage, which it would not have by itself.
const char* const kShortcutWindowTexts[] = {
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]previousPage"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]nextPage"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toStart"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toEnd"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toPrev"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[HistoryViewer]toNext"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]zoomIn"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]zoomOut"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveLeft"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveRight"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveUp"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]moveDown"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]selectPrevious"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]selectNext"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]enableStencils"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]newStencil"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]deleteSelected"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]sizePlus"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[StencilPainter]sizeMinus"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveLeft"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveRight"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveUp"),
    QT_TRANSLATE_NOOP("HDRShortcutWindow", "[CropWindow]moveDown"),
};

void HDRShortcutWindow::buildHtml(CShortcutManager* manager) {
    m_sHtml.clear();
    // Returns after the clearing but before setHtml, so with null m_sHtml is empty while the text
    // browser keeps what it last showed.
    if (!manager) return;
    static const struct {
        const char* category;
        QStringList commands;
    } kCategories[] = {
        {"Menu",
         {"newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct", "loadImageAct",
          "saveResultImageAct", "sendResultImageToAct", "setUndoAct", "timelineWindowAct", "exitAct",
          "postProcessingAct", "rawDevelopmentAct", "restoreDefaultWindowStateAct", "propertiesAct", "homepageAct",
          "aboutAct", "showExifAct", "showHistogramMenuAct", "showFullscreenAct", "frameColorAct",
          "createExposureSeriesAct", "exportExposureSeriesAct"}},
        {"Other", {"zoomIn", "zoomOut", "zoomActualSize", "magnifierLock"}},
        {"HistoryViewer", {"previousPage", "nextPage", "toStart", "toEnd", "toPrev", "toNext"}},
        {"StencilPainter",
         {"zoomIn", "zoomOut", "moveLeft", "moveRight", "moveUp", "moveDown", "selectPrevious", "selectNext",
          "enableStencils", "newStencil", "deleteSelected", "sizePlus", "sizeMinus"}},
        {"CropWindow", {"moveLeft", "moveRight", "moveUp", "moveDown"}},
    };
    m_sHtml += QStringLiteral("<center><p><font size=6><b>") + tr("Shortcut Title") +
               QStringLiteral("</b></font></p></center>");
    m_sHtml += QStringLiteral("<center><p><font size=5>") + GUI::ProgramVersionLine() +
               QStringLiteral("</font></p></center>");
    for (const auto& c : kCategories) {
        const QString category = QLatin1String(c.category);
        // tr() takes a char pointer, so the composed key, such as "Category [Menu]", is held as
        // bytes. The heading is written even when none of its commands has a shortcut.
        const QByteArray heading = "Category [" + QByteArray(c.category) + "]";
        m_sHtml += QStringLiteral("<br><center><p><font size=6><u>") + tr(heading.constData()) +
                   QStringLiteral("</u></font></p></center>");
        bool first = true;
        for (const QString& command : c.commands) {
            // "zoomIn" gives "[Other]zoomIn" in one category and "[StencilPainter]zoomIn" in
            // another, so equal command names can carry different titles.
            QByteArray titleKey = ("[" + category + "]" + command).toUtf8();
            // The first Menu command, newProjectAct, is looked up under a key in lower case.
            // Translations are found by their exact source text, so "[Menu]newProjectAct" would be
            // a different key.
            if (first && category == QLatin1String("Menu")) titleKey = "[Menu]newprojectact";
            first = false;
            rowHtml(category, command, tr(titleKey.constData()), manager);
        }
    }
    m_sHtml += QStringLiteral("<br>");
    m_pTextBrowser->setHtml(m_sHtml);
}

// Writes the page as buildHtml left it; before that call the file would hold only the character
// set and font lines. The font is set in the file alone, not in the page the dialog shows.
void HDRShortcutWindow::browserClicked() {
    const QString path = kf::platform::userSettingsFolder() + QStringLiteral("shortcuts.html");
    // UTF-8 with its declaration, so that every browser reads the umlauts.
    GUI::WritePageAndOpen(path, "<meta charset=\"utf-8\">\n<font face=Arial,Verdana>" + m_sHtml.toUtf8() + "\n");
}

// ---- welcome ----

HDRWelcomeWindow::HDRWelcomeWindow(const QString& page, const QString& settingsFolder, QWidget* parent)
    : HDRInfoDialog(parent), m_sPage(page), m_sSettingsFolder(settingsFolder) {
    setWindowTitle(tr("Willkommen"));
    QVBoxLayout* layout = GUI::contentLayout(this);
    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->setHtml(m_sPage);
    m_pTextBrowser->setFixedSize(640, 670);
    GUI::openLinksInBrowser(m_pTextBrowser);
    layout->addWidget(m_pTextBrowser);

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pShowAlways = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAlways->setToolTip(GUI::tooltip(tr("tooltip Checkbox immer anzeigen")));
    row->addWidget(m_pShowAlways);
    loadShowAlways();
    // Connected only after loading, so that loading never writes the file.
    connect(m_pShowAlways, &QCheckBox::clicked, this, &HDRWelcomeWindow::showAlwaysClicked);

    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(76, 34);
    m_pCloseButton->setToolTip(GUI::tooltip(tr("Welcome verlassen")));
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRWelcomeWindow::confirmClicked);
}

void HDRWelcomeWindow::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void HDRWelcomeWindow::done(int result) { QDialog::done(result); }
void HDRWelcomeWindow::confirmClicked() { close(); }
void HDRWelcomeWindow::showAlwaysClicked() { saveShowAlways(); }

// setChecked() does not emit clicked(), the signal showAlwaysClicked is connected to, so the new
// state has to be saved explicitly.
void HDRWelcomeWindow::resetShowAlways() {
    m_pShowAlways->setChecked(true);
    saveShowAlways();
}

void HDRWelcomeWindow::loadShowAlways() {
    const kf::platform::CUserSettingsFile file(m_sSettingsFolder + QStringLiteral("welcome.ini"));
    const QSettings& ini = file.settings();
    // contains() tells a stored false from a missing entry. toBool() on a missing value would give
    // false and clear the box, while a missing entry has to leave it checked.
    if (ini.contains(QStringLiteral("ShowAlways"))) {
        const bool on = ini.value(QStringLiteral("ShowAlways")).toBool();
        GUI::Log(QStringLiteral("WelcomeShowAlways %1").arg(on ? 1 : 0));
        m_pShowAlways->setChecked(on);
    } else {
        m_pShowAlways->setChecked(true);
    }
}

void HDRWelcomeWindow::saveShowAlways() {
    const bool on = m_pShowAlways->isChecked();
    kf::files::UpdateIniFile(m_sSettingsFolder + QStringLiteral("welcome.ini"),
                             [on](QSettings& ini) { ini.setValue(QStringLiteral("ShowAlways"), on); });
}

// ---- about ----

HDRAboutWindow::HDRAboutWindow(const QString& homepageUrl, QWidget* parent) : HDRInfoDialog(parent) {
    setWindowIcon(QIcon::fromTheme(QStringLiteral("About")));
    setWindowTitle(tr("Über Keenframe"));
    QVBoxLayout* layout = GUI::contentLayout(this);

    // arg() runs before the "+", so only the short version format is filled in; percent signs in
    // the translated notice stay as they are.
    m_sVersionText = QStringLiteral("<H4>%1 %2 -%3 %4%5 - ")
                         .arg(QCoreApplication::translate("Program", "VERSION_NAME keenframe"),
                              QCoreApplication::translate("Program", "keenframe VERSION_NORMAL"), QString(),
                              QStringLiteral("V1.19.02658"), QString()) +
                     tr("keenframe About copyright text & links");
    // Has to run before the table below copies m_sVersionText. Case is ignored, so
    // "code_homepageurl" would be replaced as well.
    m_sVersionText.replace(QStringLiteral("CODE_HOMEPAGEURL"), homepageUrl, Qt::CaseInsensitive);

    // Not static, unlike the tables above, since the texts depend on the homepage address given to
    // this window and on the current language.
    const struct {
        QString title;
        int height;
        QString text;
    } groups[] = {
        {tr("About Groupbox Version"), 80, m_sVersionText},
        {tr("About Groupbox Credits"), 120, tr("About credits Liste")},
        {tr("About Groupbox License"), 80, tr("About License Liste")},
    };
    for (const auto& g : groups) {
        auto* box = new QGroupBox(g.title, this);
        box->setFixedWidth(500);
        layout->addWidget(box);
        auto* inner = new QVBoxLayout(box);
        // Created under the dialog, but inner->addWidget() makes the group box its parent, as
        // inner is that box's layout. The dialog still owns it through the box.
        auto* browser = new QTextBrowser(this);
        browser->setReadOnly(true);
        browser->setFixedHeight(g.height);
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        GUI::openLinksInBrowser(browser);
        browser->setHtml(g.text);
        inner->addWidget(browser);
    }

    auto* row = new QHBoxLayout();
    layout->addLayout(row);
    m_pOkButton = new QPushButton(tr("OK"), this);
    m_pOkButton->setFixedSize(76, 34);
    m_pOkButton->setToolTip(GUI::tooltip(tr("About verlassen")));
    row->addWidget(m_pOkButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pOkButton, &QPushButton::clicked, this, &HDRAboutWindow::confirmClicked);
}

void HDRAboutWindow::showEvent(QShowEvent* event) { QDialog::showEvent(event); }
void HDRAboutWindow::done(int result) { QDialog::done(result); }
// OK takes no decision here: like the close buttons of the other two windows it calls close() and
// not accept().
void HDRAboutWindow::confirmClicked() { close(); }
