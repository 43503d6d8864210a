// The main window's actions, their companions and the menus.
#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QShortcut>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "app/options_window.h"
#include "gui/controls.h"
#include "gui/info_windows.h"
#include "gui/shortcut_manager.h"
#include "batch/benchmark_window.h"
#include "mainwindow/mainwindow.h"

namespace {
// "<H4><p>" + text + "</p></H4><p></p>": the rich-text frame of the tool tips.
QString richTip(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
}  // namespace

// Collects the window's actions together with the object names given in createActions. The filter
// is purely the "Act" suffix, so an action whose name ends otherwise is left out without notice.
// The returned pointers still belong to the window, and the list is a snapshot: actions created
// after the call are not in it.
QList<QPair<QString, QAction*>> HDRMainWindow::NamedActions() const {
    QList<QPair<QString, QAction*>> list;
    // Searching direct children only finds the actions that make() parents to the window.
    // Separators and the entries that stand for submenus are children of their menus, so they
    // never reach the name test.
    for (QAction* a : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (a->objectName().endsWith(QLatin1String("Act"))) list.append({a->objectName(), a});
    return list;
}

// Builds the actions and wires the slots. It has to run before createMenus, which adds the
// pointers assigned here. m_listLumoraNames must already be filled, because the combo box copies
// its entries from it once, and the editor names are likewise read once from the options window.
void HDRMainWindow::createActions() {
    // Every action: icon, text, the window as parent, its member name as
    // object name (the shortcut file's key) and its state at creation.
    auto make = [this](const char* member, const QString& text, const char* icon, bool enabled,
                       bool checkable = false, bool checked = false) {
        // The empty QIcon is the fallback for a theme name that is not found, so the action then
        // simply shows its text. The window as parent owns the action and is also what lets
        // NamedActions find it.
        auto* a = new QAction(QIcon::fromTheme(QLatin1String(icon), QIcon()), text, this);
        // The name has to keep the "Act" ending, or NamedActions drops the action. Since it is
        // also the key in the shortcut file, renaming it cuts the link to entries stored under the
        // old name.
        a->setObjectName(QLatin1String(member));
        a->setCheckable(checkable);
        // setChecked has no effect on an action that is not checkable, so setCheckable comes
        // first. The state is also set before the caller connects anything, so creating a checked
        // action does not run its slot.
        if (checkable) a->setChecked(checked);
        a->setEnabled(enabled);
        return a;
    };

    // 1: the logo button.
    logoButton = new QPushButton(this);
    logoButton->setObjectName(QStringLiteral("logoButton"));
    logoButton->setIcon(QIcon::fromTheme(QStringLiteral("Brelmont"), QIcon()));
    logoButton->setCheckable(false);
    logoButton->setEnabled(true);
    logoButton->setFixedSize(68, 38);
    connect(logoButton, &QPushButton::clicked, this, &HDRMainWindow::brelmontLogo);

    // 2: from the start page down to the send-to-family command.
    newProjectAct = make("newProjectAct", tr("Startseite"), "newProject", true);
    openProjectAct = make("openProjectAct", tr("Projekt öffnen..."), "openProject", true);
    // The three examples share one text and one slot, and triggered passes on only the checked
    // state. What tells them apart is the action itself, with its object name and icon.
    example1Act = make("example1Act", tr("Beispiel laden"), "Example1", true);
    example2Act = make("example2Act", tr("Beispiel laden"), "Example2", true);
    example3Act = make("example3Act", tr("Beispiel laden"), "Example3", true);
    for (QAction* a : {example1Act, example2Act, example3Act})
        connect(a, &QAction::triggered, this, &HDRMainWindow::exampleProject);
    saveProjectAct = make("saveProjectAct", tr("Projekt speichern"), "saveProject", false);
    saveProjectAsAct = make("saveProjectAsAct", tr("Projekt speichern unter..."), "saveProjectAs", false);
    loadImageAct = make("loadImageAct", tr("Keenframe Einzelbild laden..."), "loadImage", true);
    connect(saveProjectAsAct, &QAction::triggered, this, &HDRMainWindow::saveProjectAs);
    exposureSeriesBrowseAct = make("exposureSeriesBrowseAct", tr("Bilddaten-Browser..."), "batchbrowser", true);
    connect(exposureSeriesBrowseAct, &QAction::triggered, this, &HDRMainWindow::exposureSeriesBrowse);
    historyShowAct = make("historyShowAct", tr("Verlauf anzeigen..."), "History", true);
    connect(historyShowAct, &QAction::triggered, this, &HDRMainWindow::historyShow);
    saveResultImageAct = make("saveResultImageAct", tr("Ergebnisbild speichern..."), "saveResultImage", false);
    printResultImageAct = make("printResultImageAct", tr("Ergebnisbild drucken..."), "ErgebnisbildDrucken", false);
    // The rich text is passed as the action's text, not as a tool tip. Qt falls back to the text
    // when no tool tip is set, so hovering over a tool button shows the formatted sentence.
    sendResultImageToLumoraAct = make(
        "sendResultImageToLumoraAct",
        richTip(tr("Überträgt das aktuelle Bild an die ausgewählte Anwendung der 'Lumora'-Produktfamilie.")),
        "sendResultImageToLumora", false);
    sendResultImageToLumoraAct->setVisible(true);
    // The lambda takes no parameters and so drops the checked flag that triggered sends. Connected
    // directly, that bool could land in a parameter of saveResultImage.
    connect(saveResultImageAct, &QAction::triggered, this, [this] { saveResultImage(); });
    connect(sendResultImageToLumoraAct, &QAction::triggered, this, &HDRMainWindow::sendResultImageToLumora);

    // 3: the family applications' combo box.
    m_pLumoraComboBox = new GUI::CComboBox();
    m_pLumoraComboBox->setObjectName(QStringLiteral("m_pLumoraComboBox"));
    // The entries are appended in list order, so reordering m_listLumoraNames also shifts the
    // indexes that the box reports.
    for (const QString& name : m_listLumoraNames) m_pLumoraComboBox->addItem(name);
    m_pLumoraComboBox->setToolTip(
        richTip(tr("Wählen Sie eine Anwendung der 'Lumora'-Produktfamilie für die Übertragung.")));
    m_pLumoraComboBox->adjustSize();
    // Freezes the width that adjustSize has just worked out from the entries and the style. Both
    // calls must stay after the filling, and an entry added later does not widen the box.
    m_pLumoraComboBox->setFixedWidth(m_pLumoraComboBox->width());
    m_pLumoraComboBox->setMaxVisibleItems(30);
    // The remembered choice is restored before the connection, so restoring
    // it does not count as the user's choice.
    RestoreSelectedLumoraApplication();
    connect(m_pLumoraComboBox, &QComboBox::currentIndexChanged, this, &HDRMainWindow::SelectedLumoraComboBoxChanged);

    // 4-5: the external editors.
    sendResultImageToAct = make("sendResultImageToAct", tr("Ergebnisbild extern öffnen"), "sendResultImageTo_menu", false);
    sendResultImageToAct->setVisible(true);
    sendResultImageToMenu = new QMenu();
    sendResultImageToMenu->setObjectName(QStringLiteral("sendResultImageToMenu"));
    // There are four editor entries, counted from 0 in the options window and from 1 in object
    // names and slots. For i = 2 the text comes from getEditorName(2), the name is
    // sendResultImageToNo3 and the slot is editorSlots[2], which is sendResultImageToNo3.
    for (int i = 0; i < 4; ++i) {
        // Without an options window the entry is still created, only with an empty text. That
        // keeps four entries in the menu, so the slots connected by position below still match.
        auto* entry = new QAction(QIcon::fromTheme(QStringLiteral("sendResultImageTo_menu"), QIcon()),
                                  m_pOptionsWindow ? m_pOptionsWindow->getEditorName(i) : QString(), this);
        // These names end in a number and not in "Act", so NamedActions passes over them although
        // they are direct children of the window.
        entry->setObjectName(QStringLiteral("sendResultImageToNo%1").arg(i + 1));
        sendResultImageToMenu->addAction(entry);
    }
    // This is the action's own trigger, separate from the four entries. A tool button can offer
    // both, while in the file menu the action just opens its submenu.
    connect(sendResultImageToAct, &QAction::triggered, this, &HDRMainWindow::sendResultImageTo);
    {
        void (HDRMainWindow::*const editorSlots[4])() = {&HDRMainWindow::sendResultImageToNo1, &HDRMainWindow::sendResultImageToNo2,
                                                   &HDRMainWindow::sendResultImageToNo3, &HDRMainWindow::sendResultImageToNo4};
        const QList<QAction*> entries = sendResultImageToMenu->actions();
        // Pairs entries and slots purely by position, since actions() returns them in the order
        // they were added. A separator or further entry placed before them would shift every
        // editor to the wrong slot. The size check keeps the index inside the list.
        for (int i = 0; i < 4 && i < entries.size(); ++i) connect(entries[i], &QAction::triggered, this, editorSlots[i]);
    }
    UpdateSendToMenuStyle();
    sendResultImageToAct->setMenu(sendResultImageToMenu);

    // 6: the rest.
    setUndoAct = make("setUndoAct", tr("Undopunkt setzen"), "UndoSpeichern", false);
    getUndoAct = make("getUndoAct", tr("Undopunkt holen"), "UndoLaden", false);
    // The trailing flags of make() are enabled, checkable and checked. "false, true" therefore
    // means disabled, checkable and not checked, while a single "false" gives a plain disabled
    // command.
    timelineWindowAct = make("timelineWindowAct", tr("Timeline"), "Timeline", false, true);
    connect(timelineWindowAct, &QAction::triggered, this, &HDRMainWindow::OnTimelineWindowAct);
    // Enabled when the sequence player is built (mainwindow_viewers.cpp).
    sequencePlayerAct = make("sequencePlayerAct", tr("Bildsequenz Player"), "SequencePlayer", false);
    connect(sequencePlayerAct, &QAction::triggered, this, &HDRMainWindow::sequencePlayer);
    // Enabled when the panorama viewer is built (mainwindow_viewers.cpp).
    panoramaViewAct = make("panoramaViewAct", tr("Panorama Viewer"), "panorama", false);
    connect(panoramaViewAct, &QAction::triggered, this, &HDRMainWindow::panoramaView);
    // Enabled when the compare dock is built (mainwindow_viewers.cpp).
    compareWindowAct = make("compareWindowAct", tr("Compare Window"), "CompareWindow", false, true);
    connect(compareWindowAct, &QAction::triggered, this, &HDRMainWindow::OnCompareWindowAct);
    exitAct = make("exitAct", tr("Beenden"), "ProgramQuit", true);
    connect(exitAct, &QAction::triggered, this, &HDRMainWindow::exit);
    postProcessingAct = make("postProcessingAct", tr("Tonemapping/Post-Processing"), "postProcessing", false, true);
    rawDevelopmentAct = make("rawDevelopmentAct", tr("RAW-Entwicklung keenframe..."), "rawdevelopment", true);
    restoreDefaultWindowStateAct =
        make("restoreDefaultWindowStateAct", tr("Fenster zurücksetzen"), "ResetWindowPositions", true);
    connect(restoreDefaultWindowStateAct, &QAction::triggered, this, &HDRMainWindow::resetWindowState);
    propertiesAct = make("propertiesAct", tr("Einstellungen..."), "properties", true);
    homepageAct = make("homepageAct", tr("Keenframe Homepage"), "Web", true);
    updatePageAct = make("updatePageAct", tr("Keenframe updatePage"), "Web", true);
    connect(homepageAct, &QAction::triggered, this, &HDRMainWindow::homepage);
    connect(updatePageAct, &QAction::triggered, this, &HDRMainWindow::updatePage);
    statisticAct = make("statisticAct", tr("Statistik"), "Statistic", true);
    connect(statisticAct, &QAction::triggered, this, &HDRMainWindow::statistic);
    // The benchmark needs every one of its operators in the operator table.
    benchmarkAct = make("benchmarkAct", tr("Benchmark"), "Benchmark", kfbench::BenchmarkOperatorsAvailable());
    // The operators were tested once, when the action was created. If the test failed, the action
    // stays greyed out until something enables it, and the user cannot reach this slot through it.
    connect(benchmarkAct, &QAction::triggered, this, &HDRMainWindow::benchmark);
    aboutAct = make("aboutAct", tr("Über Keenframe..."), "About", true);
    connect(aboutAct, &QAction::triggered, this, &HDRMainWindow::about);
    shortcutAct = make("shortcutAct", tr("Shortcut Window..."), "ShortCutWindow", true);
    connect(shortcutAct, &QAction::triggered, this, &HDRMainWindow::shortcut);
    rawformatAct = make("rawformatAct", tr("Rawformat Window..."), "RawFormatWindow", true);
    connect(rawformatAct, &QAction::triggered, this, &HDRMainWindow::rawformat);
    showInfoAct = make("showInfoAct", tr("Informationsfenster"), "help", false, true);
    // triggered fires on a user's click but not on setChecked. Code can therefore bring the check
    // mark in line with a window's visibility without running the slot again.
    connect(showInfoAct, &QAction::triggered, this, &HDRMainWindow::showInfoClicked);
    showExifAct = make("showExifAct", tr("Exif"), "showExifInfo", false, true);
    connect(showExifAct, &QAction::triggered, this, &HDRMainWindow::showExifClicked);
    showHistogramAct = make("showHistogramAct", tr("Histogramm"), "histogramm", false, true);
    connect(showHistogramAct, &QAction::triggered, this, &HDRMainWindow::showHistogramClicked);
    showFullscreenAct = make("showFullscreenAct", tr("Interface ein/ausblenden"), "HideInterface", false, true);
    connect(showFullscreenAct, &QAction::triggered, this, &HDRMainWindow::showFullscreenClicked);
    // A second histogram action for the view menu, next to showHistogramAct. Both call the same
    // slot, but each has its own enabled and checked state, and Qt does not keep the two in step.
    // A change to one has to be made to the other as well.
    showHistogramMenuAct = make("showHistogramMenuAct", tr("Histogramm"), "histogramm", false, true);
    connect(showHistogramMenuAct, &QAction::triggered, this, &HDRMainWindow::showHistogramClicked);

    // Holds the addresses of the member pointers, so the loop assigns the members themselves. The
    // order matters: position 0 must be styleSheet1Act, because the object name is built from i +
    // 1.
    QAction** styles[] = {&styleSheet1Act, &styleSheet2Act, &styleSheet3Act, &styleSheet4Act,
                          &styleSheet5Act, &styleSheet6Act, &styleSheet7Act};
    for (int i = 0; i < 7; ++i) {
        // For i = 2 this gives the object name "styleSheet3Act", the icon "StyleSheet3" and the
        // text "StyleSheet 3". The byte arrays are named variables so that the constData pointers
        // stay valid during the call; make() copies the characters into QStrings.
        const QByteArray member = "styleSheet" + QByteArray::number(i + 1) + "Act";
        const QByteArray icon = "StyleSheet" + QByteArray::number(i + 1);
        *styles[i] = make(member.constData(), tr("StyleSheet %1").arg(i + 1), icon.constData(), true, true);
    }
    styleSheetFreeAct = make("styleSheetFreeAct", tr("StyleSheet free"), "StyleSheetFree", true, true);
    QAction** fonts[] = {&fontSize1Act, &fontSize2Act, &fontSize3Act};
    for (int i = 0; i < 3; ++i) {
        const QByteArray member = "fontSize" + QByteArray::number(i + 1) + "Act";
        const QByteArray icon = "FontSize" + QByteArray::number(i + 1);
        *fonts[i] = make(member.constData(), tr("Fontsize %1").arg(i + 1), icon.constData(), true, true);
    }
    // Style sheets and font sizes all arrive in one slot. No action group is set up here, so
    // checking one action does not uncheck its neighbours by itself.
    for (QAction* a : {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act, styleSheet5Act, styleSheet6Act,
                       styleSheet7Act, styleSheetFreeAct, fontSize1Act, fontSize2Act, fontSize3Act})
        connect(a, &QAction::triggered, this, &HDRMainWindow::styleSheetActClicked);

    frameColorAct = make("frameColorAct", QString(), "FrameColor", false, true, true);
    // This one listens to toggled, so the slot also runs when code changes the check mark with
    // setChecked. The action starts out checked, but that happened inside make(), before this
    // connection, and does not call the slot.
    connect(frameColorAct, &QAction::toggled, this, &HDRMainWindow::frameColorClicked);

    importAddonAct = make("importAddonAct", tr("Addon importieren"), "AddonImport", true);
    removeAddonAct = make("removeAddonAct", tr("Addon entfernen"), "AddonRemove", true);
    infoAddonAct = make("infoAddonAct", tr("Addon Informationen"), "AddonInfo", true);
    connect(importAddonAct, &QAction::triggered, this, &HDRMainWindow::importAddonClicked);
    connect(removeAddonAct, &QAction::triggered, this, &HDRMainWindow::removeAddonClicked);
    connect(infoAddonAct, &QAction::triggered, this, &HDRMainWindow::infoAddonClicked);

    // 7: the exposure series, made from the current image or exported from
    // the series' exposures.
    createExposureSeriesAct =
        make("createExposureSeriesAct", tr("Belichtungsreihe erzeugen..."), "createExposureSeries", false);
    // As with saving the result image, the lambda keeps the checked flag away from the function's
    // parameters.
    connect(createExposureSeriesAct, &QAction::triggered, this, [this] { createExposureSeries(); });
    exportExposureSeriesAct =
        make("exportExposureSeriesAct", tr("Belichtungsreihe exportieren..."), "exportExposureSeries", false);
    connect(exportExposureSeriesAct, &QAction::triggered, this, [this] { exportExposureSeries(); });

    // 8: batch processing of a folder (8/16-bit results and 32-bit ones) and
    // the RAW adjust window, which works on the loaded images and so waits
    // for one.
    batchProcessingAct = make("batchProcessingAct", tr("Stapelverarbeitung..."), "BatchProcessing", true);
    connect(batchProcessingAct, &QAction::triggered, this, &HDRMainWindow::batchProcessing);
    batchProcessingHDR32Act =
        make("batchProcessingHDR32Act", tr("Stapelverarbeitung 32-Bit..."), "BatchProcessingHDR32", true);
    connect(batchProcessingHDR32Act, &QAction::triggered, this, &HDRMainWindow::batchProcessingHDR32);
    rawModuleAct = make("rawModuleAct", tr("RAW-Anpassung..."), "RawModule", false);
    connect(rawModuleAct, &QAction::triggered, this, &HDRMainWindow::rawModule);
}

// Arranges the actions into menus, so createActions must have run first. The menus only refer to
// the actions, which stay owned by the window; enabling or checking one shows wherever it appears.
// Some actions get no entry here, for example getUndoAct and the three examples.
void HDRMainWindow::createMenus() {
    fileMenu = new QMenu(tr("Datei"), this);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->addAction(newProjectAct);
    fileMenu->addSeparator();
    fileMenu->addAction(loadImageAct);
    fileMenu->addAction(exposureSeriesBrowseAct);
    fileMenu->addAction(historyShowAct);
    fileMenu->addSeparator();
    fileMenu->addAction(batchProcessingAct);
    fileMenu->addAction(batchProcessingHDR32Act);
    fileMenu->addSeparator();
    fileMenu->addAction(saveResultImageAct);
    fileMenu->addAction(sendResultImageToAct);
    fileMenu->addSeparator();
    // addMenu creates the submenu, owned by fileMenu, and fixes its position at once. Its entries
    // can be added afterwards, but moving this call moves the submenu.
    projectMenu = fileMenu->addMenu(QIcon::fromTheme(QStringLiteral("menuProject"), QIcon()), tr("Projekte..."));
    projectMenu->setObjectName(QStringLiteral("projectMenu"));
    projectMenu->addAction(openProjectAct);
    projectMenu->addAction(saveProjectAct);
    projectMenu->addAction(saveProjectAsAct);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    editMenu = new QMenu(tr("Bearbeiten"), this);
    editMenu->setObjectName(QStringLiteral("editMenu"));
    editMenu->addAction(postProcessingAct);
    editMenu->addAction(rawModuleAct);

    viewMenu = new QMenu(tr("Ansicht"), this);
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    viewMenu->addAction(showExifAct);
    // Uses the menu's own histogram action, not showHistogramAct, so the check mark seen here is
    // that of showHistogramMenuAct.
    viewMenu->addAction(showHistogramMenuAct);
    viewMenu->addAction(showFullscreenAct);
    viewMenu->addSeparator();
    styleMenu = viewMenu->addMenu(QIcon::fromTheme(QStringLiteral("StyleMenu"), QIcon()), tr("Styles..."));
    styleMenu->setObjectName(QStringLiteral("styleMenu"));
    styleMenu->addAction(styleSheetFreeAct);
    for (QAction* a : {styleSheet1Act, styleSheet2Act, styleSheet3Act, styleSheet4Act, styleSheet5Act,
                       styleSheet6Act, styleSheet7Act})
        styleMenu->addAction(a);
    // Called only after the eight style entries are in place; any earlier and styleMenu would
    // still be incomplete. UpdateFontSizeMenu follows the filling of fontMenu in the same way.
    UpdateStyleMenu();
    fontMenu = viewMenu->addMenu(QIcon::fromTheme(QStringLiteral("FontMenu"), QIcon()), tr("Fontsize..."));
    fontMenu->setObjectName(QStringLiteral("fontMenu"));
    for (QAction* a : {fontSize1Act, fontSize2Act, fontSize3Act}) fontMenu->addAction(a);
    UpdateFontSizeMenu();
    viewMenu->addSeparator();
    viewMenu->addAction(frameColorAct);
    viewMenu->addSeparator();
    viewMenu->addAction(restoreDefaultWindowStateAct);

    extrasMenu = new QMenu(tr("Extras"), this);
    extrasMenu->setObjectName(QStringLiteral("extrasMenu"));
    extrasMenu->addAction(rawDevelopmentAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(benchmarkAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(createExposureSeriesAct);
    extrasMenu->addAction(exportExposureSeriesAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(propertiesAct);
    extrasMenu->addSeparator();
    extrasMenu->addAction(setUndoAct);
    extrasMenu->addAction(timelineWindowAct);

    infoMenu = new QMenu(tr("Information"), this);
    infoMenu->setObjectName(QStringLiteral("infoMenu"));
    infoMenu->addAction(homepageAct);
    infoMenu->addAction(shortcutAct);
    infoMenu->addAction(rawformatAct);
    infoMenu->addAction(statisticAct);
    infoMenu->addSeparator();
    infoMenu->addAction(aboutAct);

    addonsMenu = new QMenu(tr("Addons"), this);
    addonsMenu->setObjectName(QStringLiteral("addonsMenu"));
    addonsMenu->addAction(importAddonAct);
    addonsMenu->addAction(removeAddonAct);
    addonsMenu->addAction(infoAddonAct);

    // The order of this list is the order in the menu bar, not the order of creation: addonsMenu
    // is built last but stands before infoMenu. A new top-level menu appears only once it is added
    // here. The bar does not take ownership, which stays with the window as parent.
    for (QMenu* m : {fileMenu, editMenu, viewMenu, extrasMenu, addonsMenu, infoMenu}) menuBar()->addMenu(m);
}
