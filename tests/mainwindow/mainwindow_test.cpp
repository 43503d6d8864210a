// The main window: construction order and counters, actions and menus, the
// recovery question, the event filter, title and undo indicator, window
// state, workflow stages and full screen, and screenshots of its states.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QTemporaryDir>
#include <QImage>
#include <QDragEnterEvent>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>
#include <memory>

#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/statistic.h"
#include "app_support.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "gui/info_windows.h"
#include "gui/style_select_window.h"
#include "gui_support.h"
#include "batch/batch_host.h"
#include "gui/docks/exposure_dock_host.h"
#include "gui/docks/operator_dock_host.h"
#include "gui/raw/raw_module_host.h"
#include "mainwindow/mainwindow.h"
#include "pipeline/pipeline_services.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "presets/presets_host.h"
#include "preview/viewer_host.h"
#include "selectivepainting/sepa_host.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace mainwindow_test {

namespace {

// Follows HOME, because QDir::homePath() reads it on Linux. The trailing slash is part of the
// result: callers append a bare file name, and the construction test compares the whole text with
// the window's getUserFolder().
QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// An empty command line is a start without a photo; a path there is opened during construction.
// The second argument comes back as m_strOSVersion. The caller owns the window, and ending it also
// clears HDRMainWindow::Instance(), so tests that check a second start end the first window before
// making the next.
std::unique_ptr<HDRMainWindow> makeWindow(const QString& commandLine = QString()) {
    return std::make_unique<HDRMainWindow>(commandLine, QStringLiteral("Linux"));
}

// Makes the parent folder first, so it also works before a window has created the user folder, and
// it can bring a data folder into being by writing a file into it. The ASSERT needs a void
// function and leaves just this helper on failure; the calling test goes on. The file is closed
// when f goes out of scope, so a window made afterwards reads the full text.
void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Records whether events of a type reach the object itself.
class EventRecorder : public QObject {
public:
    // Qt asks the filters on the application object before those on the receiver. A count that
    // stays the same therefore means that the event was stopped before it got to the target, and a
    // count that rises means it got through.
    EventRecorder(QObject* target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == m_type) ++count;
        // Returning false lets the event go on to the target, so recording doesn't change what the
        // target does with it.
        return false;
    }

private:
    QEvent::Type m_type;
};

// A work dock standing in for the docks of later features.
class StandInDock : public HDRDockWidget {
public:
    // The title doubles as object name. QMainWindow tells docks apart by object name when it saves
    // and restores a layout, so the titles used within one window have to differ.
    StandInDock(const QString& title, QWidget* parent) : HDRDockWidget(title, parent) {
        setObjectName(title);
    }
    void getInfoText(QString& text) override { text = QStringLiteral("<p>") + m_sTitle + QStringLiteral("</p>"); }
};

}  // namespace

// ---- construction ----

TEST(MainWindowConstruction, TimingLinesInOrderAndStartCounters) {
    // The lists are compared as a whole, so a start-up step that is added, dropped or moved needs
    // the same change at the same position here. The names are matched letter by letter against
    // the printed lines, including their odd spellings.
    const QStringList expected = {"LoadAllLumoraSeriesIniInformation", "LoadAllLinkIniInformation",
                                  "AddonLoadAllInformation", "Create m_pHDRStatistic", "setStyleSheetFromCSS",
                                  "createOptionsWindow", "createToolBars", "createExposureDock", "createHDROperatorDock", "createExifDock",
                                  "createHistogramDock", "createPostProcessingDock", "createPresetDock",
                                  "createStartScreen", "createInfoDock",
                                  "createInfoDockStart", "createRAWDevelopmentWindow", "createAboutWindow",
                                  "createShortcutWindow", "createRawformatWindow", "createGradientWindow", "createStyleSelectWindow", "createPanoramaWindow",
                                  "createHistoryWindow", "createAlgorithmBrowserWindow",
                                  "createGeometyPainterWindow", "createStencilPainterWindow",
                                  "createSequencePlayerWindow", "createCompareDock", "createTimelineDock",
                                  "createRAWModule", "createTextureSelector", "createStatisticWindow",
                                  "createBenchmarkWindow", "createCropWindow", "createBatchWindow",
                                  "createPresetCombineWindow", "createImagePreview", "createShortCuts",
                                  "MainWindow Init"};
    // Splits a line such as "12 ms - createInfoDock" into the time and the step. The steps alone
    // are compared, as the times differ from run to run; lines of another form are skipped.
    const QRegularExpression timing(QStringLiteral("^(\\d+) ms - (.*)$"));
    // The loop variable is also the expected start counter: the first window must report 1 and the
    // second 2, which shows that the count is kept between windows. This needs a home folder in
    // which no window has counted a start before. Each window ends with its pass, before the next
    // is made.
    for (int start = 1; start <= 2; ++start) {
        kftest::StdoutCapture capture;
        auto w = makeWindow();
        const QStringList lines = capture.Text().split(QLatin1Char('\n'));
        QStringList steps;
        for (const QString& line : lines) {
            const auto m = timing.match(line);
            if (m.hasMatch()) steps << m.captured(2);
        }
        EXPECT_EQ(steps, expected);
        ASSERT_NE(w->m_pHDRStatistic, nullptr);
        EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iProgramStarted")), start);
        EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iWindowsResetted")), 0);
        EXPECT_EQ(HDRMainWindow::Instance(), w.get());
        EXPECT_EQ(w->getUserFolder(), userFolder());
        EXPECT_EQ(w->getHomeFolder(), QDir::homePath() + QLatin1Char('/'));
        EXPECT_EQ(w->m_strOSVersion, QStringLiteral("Linux"));
        EXPECT_EQ(w->m_pOptionsWindow->objectName(), QStringLiteral("options_window"));
        EXPECT_EQ(w->m_pAboutWindow->objectName(), QStringLiteral("about_window"));
        EXPECT_EQ(w->m_pStyleSelectWindow->objectName(), QStringLiteral("styleseelect_window"));
        EXPECT_EQ(w->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_TRUE(w->acceptDrops());
    }
    EXPECT_EQ(HDRMainWindow::Instance(), nullptr);
    // Resetting by the user is counted.
    auto w = makeWindow();
    // Goes through the action, as a click would. Both starts above read 0 here, so building a
    // window does not count as a reset.
    w->restoreDefaultWindowStateAct->trigger();
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iWindowsResetted")), 1);
}

// The hosts a window installs answer for that window, and leave their layers
// with it: nothing below keeps a pointer into a window that is gone.
TEST(MainWindowConstruction, HostsAnswerForTheirWindowAndLeaveWithIt) {
    // Each entry asks for the current host anew when it is called, so the same table gives the
    // window's host while the window lives and whatever answers afterwards. The interfaces are
    // different types; plain addresses let one loop compare them.
    const std::vector<std::pair<const char*, std::function<const void*()>>> hosts = {
        {"presets", [] { return static_cast<const void*>(&kfpresets::PresetsHost()); }},
        {"batch", [] { return static_cast<const void*>(&kfbatch::Host()); }},
        {"raw module", [] { return static_cast<const void*>(&kfraw::RawModuleHost()); }},
        {"post-processing dock", [] { return static_cast<const void*>(&kfpp::DockHost()); }},
        {"pipeline services", [] { return static_cast<const void*>(&kfpipeline::Services()); }},
        {"operator dock", [] { return static_cast<const void*>(&kfops::OperatorDockHost()); }},
        {"exposure dock", [] { return static_cast<const void*>(&kfexposure::ExposureDockHost()); }},
        {"viewers", [] { return static_cast<const void*>(&Preview::ViewerHost()); }},
        {"selective painter", [] { return static_cast<const void*>(&SelectivePainting::PainterHost()); }},
        {"texture slots", [] { return static_cast<const void*>(&kfpipeline::TextureSlots()); }},
    };
    // Kept for comparing addresses. After the block the objects behind these pointers may be gone
    // with the window, so they must not be dereferenced.
    std::vector<const void*> installed;
    {
        std::unique_ptr<HDRMainWindow> w = makeWindow();
        for (const auto& [name, current] : hosts) installed.push_back(current());
        EXPECT_EQ(kfpresets::PresetsHost().UserFolder(), w->getUserFolder());
        EXPECT_EQ(kfpp::DockHost().UserFolder(), w->getUserFolder());
        EXPECT_EQ(kfraw::RawModuleHost().CurrentSeries(), nullptr);
        w->Document().m_pSeries = new CExposureSeries();
        // The host was installed before the document had a series, and null was the answer a
        // moment ago. It looks into the document on each call instead of keeping the pointer it
        // saw first.
        EXPECT_EQ(kfraw::RawModuleHost().CurrentSeries(), w->Document().m_pSeries);
    }
    // With the window gone the question is still answered, by a host that knows no series, rather
    // than with the old window's pointer.
    EXPECT_EQ(kfraw::RawModuleHost().CurrentSeries(), nullptr);
    // The first check compares a host with its own predecessor. The inner loop compares it with
    // the hosts of the other layers too, so a layer that ended up pointing at another of the
    // window's objects is also noticed.
    for (size_t k = 0; k < hosts.size(); ++k) {
        EXPECT_NE(hosts[k].second(), installed[k]) << hosts[k].first;
        for (const void* other : installed) EXPECT_NE(hosts[k].second(), other) << hosts[k].first;
    }
}

// The open filter is checked at its two ends, which leaves room for formats in between. The save
// filter is compared in full, so its order counts as well as its entries.
TEST(MainWindowConstruction, FileFilters) {
    auto w = makeWindow();
    EXPECT_TRUE(w->m_strImageOpenFilter.startsWith(QStringLiteral("Alle Dateien (*.*);;JPEG (*.jpeg *.jpg *.jp2 *.jif)")));
    EXPECT_TRUE(w->m_strImageOpenFilter.endsWith(QStringLiteral(";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)")));
    EXPECT_EQ(w->m_strImageSaveFilter,
              QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png);;"
                             "PPM 16-Bit (*.ppm);;Jpeg 16-Bit (*.jp2)"));
    EXPECT_EQ(w->m_strProjectSaveFilter, QStringLiteral("Keenframe Projektdatei(*.keenframeProject)"));
    EXPECT_EQ(w->m_strProjectOpenFilter,
              QStringLiteral("Keenframe Projektdatei(*.keenframeProject);;Keenframe Projektdatei(*UNUSED_STRING)"));
}

// ---- actions and menus ----

TEST(MainWindowActions, InitialStatesOfAllActions) {
    // One row for each named action, in the order in which the window creates them. checked can be
    // true just where checkable is.
    struct Row {
        const char* name;
        bool enabled, checkable, checked;
    };
    // The states at creation: the commands that need an image stay disabled
    // until one is loaded; every window of the program has its command.
    const Row rows[] = {
        {"newProjectAct", true, false, false},        {"openProjectAct", true, false, false},
        {"example1Act", true, false, false},          {"example2Act", true, false, false},
        {"example3Act", true, false, false},          {"saveProjectAct", false, false, false},
        {"saveProjectAsAct", false, false, false},    {"loadImageAct", true, false, false},
        {"exposureSeriesBrowseAct", true, false, false}, {"historyShowAct", true, false, false},
        {"saveResultImageAct", false, false, false},  {"printResultImageAct", false, false, false},
        {"sendResultImageToLumoraAct", false, false, false}, {"sendResultImageToAct", false, false, false},
        {"setUndoAct", false, false, false},          {"getUndoAct", false, false, false},
        {"timelineWindowAct", false, true, false},    {"sequencePlayerAct", true, false, false},
        {"panoramaViewAct", true, false, false},      {"compareWindowAct", true, true, false},
        {"exitAct", true, false, false},              {"postProcessingAct", false, true, false},
        {"rawDevelopmentAct", true, false, false},    {"restoreDefaultWindowStateAct", true, false, false},
        {"propertiesAct", true, false, false},        {"homepageAct", true, false, false},
        {"updatePageAct", true, false, false},        {"statisticAct", true, false, false},
        {"benchmarkAct", true, false, false},         {"aboutAct", true, false, false},
        {"shortcutAct", true, false, false},          {"rawformatAct", true, false, false},
        {"showInfoAct", false, true, false},          {"showExifAct", false, true, false},
        {"showHistogramAct", false, true, false},     {"showFullscreenAct", false, true, false},
        {"showHistogramMenuAct", false, true, false}, {"styleSheet1Act", true, true, false},
        {"styleSheet2Act", true, true, false},        {"styleSheet3Act", true, true, true},
        {"styleSheet4Act", true, true, false},        {"styleSheet5Act", true, true, false},
        {"styleSheet6Act", true, true, false},        {"styleSheet7Act", true, true, false},
        {"styleSheetFreeAct", true, true, false},     {"fontSize1Act", true, true, false},
        {"fontSize2Act", true, true, true},           {"fontSize3Act", true, true, false},
        {"frameColorAct", false, true, false},         {"importAddonAct", true, false, false},
        {"removeAddonAct", true, false, false},       {"infoAddonAct", true, false, false},
        {"createExposureSeriesAct", false, false, false}, {"exportExposureSeriesAct", false, false, false},
        {"batchProcessingAct", true, false, false},   {"batchProcessingHDR32Act", true, false, false},
        {"rawModuleAct", false, false, false},
    };
    // Guards the loop below, which indexes both the table and the list up to 57. A new action
    // needs its row at the right position and the number changed in all three places.
    ASSERT_EQ(std::size(rows), 57u);
    auto w = makeWindow();
    const auto named = w->NamedActions();
    ASSERT_EQ(named.size(), 57);
    // Two rows start checked: styleSheet3Act and fontSize2Act, the default style and font size.
    // The style also shows up in the view menu's entry "Styles... (StyleSheet 3)".
    for (int i = 0; i < 57; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(named.at(i).first, QLatin1String(r.name));  // creation order
        QAction* a = named.at(i).second;
        EXPECT_EQ(a->isEnabled(), r.enabled);
        EXPECT_EQ(a->isCheckable(), r.checkable);
        EXPECT_EQ(a->isChecked(), r.checked);
        // The window as parent means that Qt deletes the actions together with it.
        EXPECT_EQ(a->parent(), w.get());
    }
    // Created checked with no text; the default layout then turns it off,
    // which runs its slot and names the grey card.
    EXPECT_EQ(w->frameColorAct->text(), QStringLiteral("Rahmenfarbe: Graukarte"));
    EXPECT_EQ(w->sendResultImageToAct->menu(), w->sendResultImageToMenu);
    ASSERT_EQ(w->sendResultImageToMenu->actions().size(), 4);
    EXPECT_EQ(w->sendResultImageToMenu->actions().at(2)->text(), QStringLiteral("Bildbearbeiter LR4"));
    EXPECT_EQ(w->logoButton->size(), QSize(68, 38));
    EXPECT_EQ(w->m_pLumoraComboBox->maxVisibleItems(), 30);
    EXPECT_EQ(w->sendResultImageToLumoraAct->text(),
              QStringLiteral("<H4><p>Überträgt das aktuelle Bild an die ausgewählte Anwendung der "
                             "'Lumora'-Produktfamilie.</p></H4><p></p>"));
}

// No translation is loaded in this test, so the menus show the German source texts. The umlauts in
// the expected lists are read as UTF-8, and this file has to stay in that encoding.
TEST(MainWindowActions, MenusAndTheirContents) {
    auto w = makeWindow();
    QStringList titles;
    for (QAction* a : w->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Datei", "Bearbeiten", "Ansicht", "Extras", "Addons", "Information"}));

    // Writes a separator as "|", so that the grouping of a menu is compared along with its
    // entries. An entry that opens a submenu appears with its own text; the submenu's contents are
    // checked separately.
    auto texts = [](QMenu* m) {
        QStringList list;
        for (QAction* a : m->actions()) list << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return list;
    };
    EXPECT_EQ(texts(w->fileMenu),
              (QStringList{"Startseite", "|", "Keenframe Einzelbild laden...", "Bilddaten-Browser...",
                           "Verlauf anzeigen...", "|", "Stapelverarbeitung...", "Stapelverarbeitung 32-Bit...", "|",
                           "Ergebnisbild speichern...", "Ergebnisbild extern öffnen", "|",
                           "Projekte...", "|", "Beenden"}));
    EXPECT_EQ(texts(w->projectMenu),
              (QStringList{"Projekt öffnen...", "Projekt speichern", "Projekt speichern unter..."}));
    EXPECT_EQ(texts(w->styleMenu), (QStringList{"StyleSheet free", "StyleSheet 1", "StyleSheet 2", "StyleSheet 3",
                                                "StyleSheet 4", "StyleSheet 5", "StyleSheet 6", "StyleSheet 7"}));
    EXPECT_EQ(texts(w->fontMenu), (QStringList{"Fontsize 1", "Fontsize 2", "Fontsize 3"}));
    EXPECT_EQ(texts(w->viewMenu), (QStringList{"Exif", "Histogramm", "Interface ein/ausblenden", "|",
                                               "Styles... (StyleSheet 3)", "Fontsize...", "|", "Rahmenfarbe: Graukarte", "|",
                                               "Fenster zurücksetzen"}));
    EXPECT_EQ(texts(w->extrasMenu), (QStringList{"RAW-Entwicklung keenframe...", "|", "Benchmark", "|",
                                                 "Belichtungsreihe erzeugen...", "Belichtungsreihe exportieren...",
                                                 "|", "Einstellungen...", "|", "Undopunkt setzen", "Timeline"}));
    EXPECT_EQ(texts(w->editMenu), (QStringList{"Tonemapping/Post-Processing", "RAW-Anpassung..."}));
    EXPECT_EQ(texts(w->infoMenu), (QStringList{"Keenframe Homepage", "Shortcut Window...", "Rawformat Window...",
                                               "Statistik", "|", "Über Keenframe..."}));
    // Every menu command shows an icon of the program's set.
    for (QMenu* m : {w->fileMenu, w->editMenu, w->infoMenu})
        for (QAction* a : m->actions())
            if (!a->isSeparator() && !a->menu()) { EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString(); }
    EXPECT_EQ(texts(w->addonsMenu), (QStringList{"Addon importieren", "Addon entfernen", "Addon Informationen"}));
    // Separators count in this index: Exif 0, Histogramm 1, Interface 2, separator 3, Styles 4,
    // Fontsize 5, separator 6, frame colour 7. An entry put in above it moves the number.
    EXPECT_EQ(w->viewMenu->actions().at(7), w->frameColorAct);
}

TEST(MainWindowActions, ExamplesByTheirSenderAndSeparateHistogramActions) {
    // Without example projects in the program folder each request ends in
    // the warning about incomplete project files.
    GUI::CAnsweringDialogService dialogs;
    // Answers the warnings below in place of real message boxes, which would wait for a click. The
    // service is held as a plain pointer to a local object, so it is taken back further down,
    // before that object ends.
    GUI::SetDialogService(&dialogs);
    // Points to a folder that this test does not create. It is set before the window exists and
    // removed again below, since an environment variable would otherwise reach the tests that
    // follow in the same process.
    qputenv("KEENFRAME_PROGRAM_DIR", QDir::tempPath().toUtf8() + "/kf-no-examples");
    auto w = makeWindow();
    EXPECT_EQ(w->LastExampleRequested(), 0);
    // The order 2, 3, 1 differs from the creation order, so a simple count of the clicks could not
    // give the expected numbers.
    w->example2Act->trigger();
    EXPECT_EQ(w->LastExampleRequested(), 2);
    w->example3Act->trigger();
    EXPECT_EQ(w->LastExampleRequested(), 3);
    w->example1Act->trigger();
    EXPECT_EQ(w->LastExampleRequested(), 1);
    // A direct call has no sending action and changes nothing.
    w->exampleProject();
    EXPECT_EQ(w->LastExampleRequested(), 1);
    // Three triggers, three warnings: the direct call in between added none.
    ASSERT_EQ(dialogs.Requests().size(), 3);
    EXPECT_EQ(dialogs.Requests().at(0).text, QStringLiteral("Projektdateien unvollständig."));
    EXPECT_FALSE(w->Document().m_bExampleProject);
    qunsetenv("KEENFRAME_PROGRAM_DIR");
    GUI::SetDialogService(nullptr);

    EXPECT_NE(w->showHistogramAct, w->showHistogramMenuAct);
    EXPECT_EQ(w->showHistogramAct->text(), w->showHistogramMenuAct->text());
    // Both actions are disabled at the start, and QAction::trigger() does nothing on a disabled
    // action.
    w->showHistogramAct->setEnabled(true);
    w->showHistogramMenuAct->setEnabled(true);
    // The tool-bar action passes its state on to the menu one and back.
    w->showHistogramAct->trigger();
    EXPECT_TRUE(w->showHistogramAct->isChecked());
    EXPECT_TRUE(w->showHistogramMenuAct->isChecked());
    w->showHistogramMenuAct->trigger();
    EXPECT_FALSE(w->showHistogramAct->isChecked());
    // Each keeps its own state when set alone.
    w->showHistogramMenuAct->setChecked(true);
    EXPECT_FALSE(w->showHistogramAct->isChecked());
    // The state is on just in the menu action at this point, so the check shows that closing the
    // dock switches that one off as well.
    w->histogramDockClosed();
    EXPECT_FALSE(w->showHistogramMenuAct->isChecked());

    // The frame colour's text follows its state.
    w->frameColorAct->setChecked(false);
    EXPECT_EQ(w->frameColorAct->text(), QStringLiteral("Rahmenfarbe: Graukarte"));
    // The text follows the state itself and not a click: setChecked() emits toggled, also for an
    // action that is still disabled, as this one is.
    w->frameColorAct->setChecked(true);
    EXPECT_EQ(w->frameColorAct->text(), QStringLiteral("Rahmenfarbe: Ambient"));
}

// ---- recovery project ----

class MainWindowRecovery : public ::testing::Test {
protected:
    // What can be recovered consists of a project file and a data folder; writing a file into the
    // folder is what creates it here. The dialog service has to be in place before a test makes
    // its window, because the question is asked during construction.
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        project = userFolder() + QStringLiteral("Recover.keenframeProject");
        data = userFolder() + QStringLiteral("Recover.keenframedata");
        writeText(project, "[General]\nSaveMode=8\n");
        writeText(data + QStringLiteral("/exposure0.dat"), "x");
    }
    // The interpreter captures this fixture, and the service points to a member of it. Both are
    // dropped here, before the fixture is destroyed.
    void TearDown() override {
        HDRMainWindow::SetMessageInterpreterForTests(nullptr);
        GUI::SetDialogService(nullptr);
    }
    // The interpretation loads (or fails to load) what it is given.
    void interpretAs(bool loads) {
        // Takes the place of the window's own loading. It records each message, empty ones
        // included, and on success enters the path in the document as a loaded project would have
        // it, so that a test can see whether the recovery clears that path again. The return value
        // tells the window whether the load worked.
        HDRMainWindow::SetMessageInterpreterForTests([this, loads](HDRMainWindow* w, const QString& m, bool startup) {
            messages << m;
            EXPECT_TRUE(startup);
            if (loads && !m.isEmpty()) w->Document().m_strProjectPath = m;
            return loads && !m.isEmpty();
        });
    }
    // True as soon as one of the two is left, so expecting false demands that both the file and
    // the folder are gone.
    bool filesThere() const { return QFile::exists(project) || QDir(data).exists(); }

    GUI::CAnsweringDialogService dialogs;
    QString project, data;
    QStringList messages;
};

TEST_F(MainWindowRecovery, YesLoadsItUntitledAndRemovesTheFiles) {
    interpretAs(true);
    dialogs.AnswerYes();
    auto w = makeWindow();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Automatisch gespeichertes Projekt"));
    EXPECT_EQ(dialogs.Requests().at(0).yesText, QStringLiteral("Ja"));
    EXPECT_EQ(dialogs.Requests().at(0).noText, QStringLiteral("Nein"));
    EXPECT_EQ(messages, QStringList{project});
    // The interpreter had set this path. A recovered project has to be untitled, or a later save
    // would go to the recovery file that has just been removed. The enabled save command below
    // marks it as unsaved.
    EXPECT_TRUE(w->Document().m_strProjectPath.isEmpty());
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("Recover")));
    EXPECT_FALSE(filesThere());
}

TEST_F(MainWindowRecovery, NoRemovesTheFilesAndLoadsNothing) {
    interpretAs(true);
    dialogs.AnswerNo();
    auto w = makeWindow();
    EXPECT_EQ(dialogs.Requests().size(), 1);
    // Declining still runs the interpretation once, with an empty message. interpretAs(true) would
    // load a path if one came, so the disabled save command below also shows that nothing was
    // loaded.
    EXPECT_EQ(messages, QStringList{QString()});
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_FALSE(filesThere());
}

TEST_F(MainWindowRecovery, YesWithAFailedLoadKeepsTheOnlyCopy) {
    interpretAs(false);
    dialogs.AnswerYes();
    auto w = makeWindow();
    EXPECT_EQ(dialogs.Requests().size(), 1);
    // Agreeing to the recovery is not enough to delete the files; the load must have succeeded
    // first. Until then they are the user's sole copy of the work.
    EXPECT_TRUE(QFile::exists(project));
    EXPECT_TRUE(QDir(data).exists());
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    // The next start asks again; declining then removes the files.
    w.reset();
    // Empties the list of requests, so the count of 1 below belongs to the second start alone.
    dialogs.Clear();
    dialogs.AnswerNo();
    // The first window was ended above. Without that, the assignment would build the new window
    // while the old one still lived, and the two would overlap in Instance().
    w = makeWindow();
    EXPECT_EQ(dialogs.Requests().size(), 1);
    EXPECT_FALSE(filesThere());
}

TEST_F(MainWindowRecovery, AnImageOnTheCommandLineAsksNothing) {
    interpretAs(true);
    // The path need not exist, as the interpreter above takes it instead of a real load. The
    // recovery files stay where they are and are still there for a later start without a photo.
    auto w = makeWindow(QStringLiteral("/tmp/photo.jpg"));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_EQ(messages, QStringList{QStringLiteral("/tmp/photo.jpg")});
    EXPECT_TRUE(QFile::exists(project));
    EXPECT_TRUE(QDir(data).exists());
}

TEST_F(MainWindowRecovery, WithoutARecoveryFileNothingIsAsked) {
    QFile::remove(project);
    interpretAs(false);
    auto w = makeWindow();
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_TRUE(QDir(data).exists());  // a stray data folder alone is left alone
}

// ---- event filter ----

TEST(MainWindowEvents, WheelOnPlainComboBoxesIsSwallowed) {
    // The combo boxes below are not children of the window, and yet its filter decides about their
    // events: it works for the whole program. Index 1 of three leaves room in both directions, so
    // a wheel event that got through would show.
    auto w = makeWindow();
    QComboBox plain;
    plain.addItems({"a", "b", "c"});
    plain.setCurrentIndex(1);
    GUI::CComboBox own;
    own.addItems({"a", "b", "c"});
    EventRecorder plainSeen(&plain, QEvent::Wheel), ownSeen(&own, QEvent::Wheel);
    // Sends one notch downwards (an angle delta of -120) straight to the widget, without a real
    // mouse. On a plain box at index 1 it would select index 2 if it arrived.
    auto wheel = [](QWidget* target) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    // Starts just before the event, so the log holds what the filter prints and not the output of
    // the window's construction.
    kftest::StdoutCapture capture;
    wheel(&plain);
    const QString log = capture.Text();
    EXPECT_TRUE(log.contains(QStringLiteral("HDRMainWindow::eventFilter() -> Wheel event of a 'QComboBox' caught.")));
    EXPECT_EQ(plainSeen.count, 0);
    EXPECT_EQ(plain.currentIndex(), 1);
    kftest::StdoutCapture second;
    wheel(&own);
    EXPECT_FALSE(second.Text().contains(QStringLiteral("Wheel event")));
    EXPECT_EQ(ownSeen.count, 1);
}

TEST(MainWindowEvents, ToolTipsFollowTheOptionsCheckBox) {
    auto w = makeWindow();
    QWidget target;
    target.setToolTip(QStringLiteral("tip"));
    EventRecorder seen(&target, QEvent::ToolTip);
    // Sends the help event directly, without the delay Qt waits for under a resting mouse pointer.
    // The check box is changed while the window lives, so the filter has to read it at each event.
    auto tip = [&] {
        QHelpEvent e(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(&target, &e);
    };
    QCheckBox* box = w->m_pOptionsWindow->m_pToolTipsCheckBox;
    ASSERT_NE(box, nullptr);
    box->setChecked(false);
    tip();
    EXPECT_EQ(seen.count, 0);
    box->setChecked(true);
    tip();
    EXPECT_EQ(seen.count, 1);
}

TEST(MainWindowEvents, EscapeLeavesFullScreenOnlyWhileItIsOn) {
    auto w = makeWindow();
    QWidget focused;
    EventRecorder seen(&focused, QEvent::KeyPress);
    // The receiver is a widget outside the window. In the three calls the count goes 1, 1, 2:
    // passed on, swallowed while full screen is on, passed on again. The Shift key held here does
    // not keep Escape from working.
    auto escape = [&] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
        QApplication::sendEvent(&focused, &e);
    };
    escape();
    EXPECT_EQ(seen.count, 1);
    // Starts out disabled, and a disabled action would ignore the trigger.
    w->showFullscreenAct->setEnabled(true);
    w->showFullscreenAct->trigger();
    EXPECT_TRUE(w->isFullScreen());
    escape();
    EXPECT_EQ(seen.count, 1);  // swallowed
    EXPECT_FALSE(w->showFullscreenAct->isChecked());
    EXPECT_FALSE(w->isFullScreen());
    escape();
    EXPECT_EQ(seen.count, 2);
}

TEST(MainWindowEvents, DragsWithUrlsAreAcceptedPlainTextIsNot) {
    auto w = makeWindow();
    QMimeData urls;
    urls.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
    QDragEnterEvent withUrls(QPoint(10, 10), Qt::CopyAction, &urls, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &withUrls);
    EXPECT_TRUE(withUrls.isAccepted());
    EXPECT_EQ(withUrls.dropAction(), Qt::CopyAction);
    // The same path as above, but as text: what counts is the kind of data, not whether the text
    // looks like a file.
    QMimeData text;
    text.setText(QStringLiteral("/tmp/a.jpg"));
    QDragEnterEvent withText(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &withText);
    EXPECT_FALSE(withText.isAccepted());
}

// ---- title, undo indicator, plug-in mode ----

TEST(MainWindowTitle, UndoIndicatorIcons) {
    const std::pair<int, const char*> cases[] = {{-5, "UndoLaden"},   {-1, "UndoLaden"},   {0, "UndoLaden01"},
                                                 {8, "UndoLaden09"},  {9, "UndoLaden10"},  {10, "UndoLaden10p"},
                                                 {12, "UndoLaden10p"}};
    // The number in the name is the level plus one: level 0 gives 01 and level 8 gives 09. Above
    // level 9 the name stays at "10p", and a negative level has a name without a number.
    for (const auto& [level, name] : cases) EXPECT_EQ(HDRMainWindow::UndoIconName(level), QLatin1String(name)) << level;
    auto w = makeWindow();
    w->SetUndoLevel(12);
    // The cap applies to the icon alone; the document keeps the level as given.
    EXPECT_EQ(w->Document().m_iUndoLevel, 12);
    EXPECT_TRUE(w->getUndoAct->isEnabled());
    EXPECT_EQ(w->getUndoAct->property("kfIconName").toString(), QStringLiteral("UndoLaden10p"));
    EXPECT_FALSE(w->getUndoAct->icon().isNull());
    // A level below -1 is stored as -1, which stands for nothing to undo, and the undo command
    // goes off with it.
    w->SetUndoLevel(-5);
    EXPECT_EQ(w->Document().m_iUndoLevel, -1);
    EXPECT_FALSE(w->getUndoAct->isEnabled());
    EXPECT_EQ(w->getUndoAct->property("kfIconName").toString(), QStringLiteral("UndoLaden"));
    EXPECT_EQ(w->Document().m_iMaxUndoLevel, 12);  // never lowered
}

TEST(MainWindowTitle, DocumentPartByState) {
    // The title's text comes from the translation, so it is installed before the window is made.
    // Being declared first, it also outlives the window.
    kftest::ScopedTranslation english("en_GB");
    ASSERT_TRUE(english.loaded());
    auto w = makeWindow();
    const QString base = QStringLiteral("Keenframe Standard (64-bit) - V1.19.02658");
    EXPECT_EQ(w->windowTitle(), base);

    w->Document().m_strProjectPath = QStringLiteral("/p/a.keenframeProject");
    // Writing to the document does not touch the title; it changes when this is called.
    w->UpdateWindowTitle();
    EXPECT_EQ(w->windowTitle(), base + QStringLiteral(" - /p/a.keenframeProject"));
    // The save command's enabled state serves as the mark for unsaved changes: it puts the "*" in
    // front of the project path.
    w->saveProjectAct->setEnabled(true);
    w->UpdateWindowTitle();
    EXPECT_EQ(w->windowTitle(), base + QStringLiteral(" - */p/a.keenframeProject"));
    // In filter mode the title is the bare program name, even with a project open. The comparison
    // is exact: "filter" in small letters does not count.
    w->SetPluginType(QStringLiteral("FILTER"));
    EXPECT_TRUE(w->IsFilterPluginMode());
    w->UpdateWindowTitle();
    EXPECT_EQ(w->windowTitle(), base);
    w->SetPluginType(QStringLiteral("filter"));
    EXPECT_FALSE(w->IsFilterPluginMode());
    w->SetPluginType(QString());
    EXPECT_FALSE(w->IsFilterPluginMode());

    w->Document().m_strProjectPath.clear();
    {
        // The series is not handed to the document here, and the title below still finds its
        // exposures: constructing it is enough. The inner block ends it before the window.
        CExposureSeries series;
        w->UpdateWindowTitle();
        EXPECT_EQ(w->windowTitle(), base);  // no exposures: neither path nor counter
        for (int i = 0; i < 3; ++i) {
            auto* e = new CExposure();
            e->m_sFilePath = QStringLiteral("/photos/img%1.jpg").arg(i);
            series.m_vExposures.push_back(e);
        }
        // The master is the middle one of three, which shows that the title names the master and
        // not the first exposure. The counter gives the others: 3 - 1 = 2. The save command is
        // still enabled from above, but a photo's path gets no "*".
        series.m_pMaster = series.m_vExposures.at(1);
        w->UpdateWindowTitle();
        EXPECT_EQ(w->windowTitle(), base + QStringLiteral(" - /photos/img1.jpg (+2)"));
        delete series.m_vExposures.at(2);
        delete series.m_vExposures.at(0);
        // The vector is replaced before the title is rebuilt, so no pointer to a deleted exposure
        // is read. With the master alone there are no others, and the counter is left out.
        series.m_vExposures = {series.m_pMaster};
        w->UpdateWindowTitle();
        EXPECT_EQ(w->windowTitle(), base + QStringLiteral(" - /photos/img1.jpg"));
    }
    // Double blanks collapse.
    EXPECT_EQ(HDRMainWindow::BuildWindowTitle(QStringLiteral("  beta  "), QString()), base + QStringLiteral(" beta "));
}

TEST(MainWindowTitle, TitleInGerman) {
    kftest::ScopedTranslation german("de_DE");
    ASSERT_TRUE(german.loaded());
    auto w = makeWindow();
    // The translated texts have the words VERSION and URL where a value is to go in; neither may
    // be left in what the user sees.
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("VERSION")));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Keenframe "))) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->m_strHomepageUrl.contains(QStringLiteral("URL")));
}

TEST(MainWindowTitle, FilterPluginRefusalsGoThroughTheDialogService) {
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);
    {
        auto w = makeWindow();
        // Three calls and one request: two of the three numbers have no message and show nothing.
        w->ShowFilterPluginModeMessage(0);
        w->ShowFilterPluginModeMessage(6);
        w->ShowFilterPluginModeMessage(-1);
        ASSERT_EQ(dialogs.Requests().size(), 1);
        const GUI::SDialogRequest& r = dialogs.Requests().at(0);
        EXPECT_EQ(r.title, QStringLiteral("Info"));
        EXPECT_EQ(r.text, QStringLiteral("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."));
        // With an empty yes text and "Ok" as the no text, the request is a notice with a single
        // button.
        EXPECT_TRUE(r.yesText.isEmpty());
        EXPECT_EQ(r.noText, QStringLiteral("Ok"));
        // The batch commands and the image browser are refused in filter mode.
        w->SetPluginType(QStringLiteral("FILTER"));
        w->batchProcessing();
        w->exposureSeriesBrowse();
        ASSERT_EQ(dialogs.Requests().size(), 3);
        EXPECT_TRUE(dialogs.Requests().at(1).text.startsWith(QStringLiteral("Die Stapelverarbeitung")));
        EXPECT_TRUE(dialogs.Requests().at(2).text.startsWith(QStringLiteral("Bildbrowser")));
        kftest::StdoutCapture capture;
        w->SetImportApplication(QStringLiteral("Lightroom"), QStringLiteral("FILTER"));
        EXPECT_TRUE(capture.Text().contains(QStringLiteral("Set ImportApplication: Lightroom")));
        EXPECT_EQ(w->m_strImportApplication, QStringLiteral("Lightroom"));
    }
    GUI::SetDialogService(nullptr);
}

// ---- window state ----

class MainWindowState : public ::testing::Test {
protected:
    // Sizes and places are derived from the screen. A fixed 1920 x 1080 gives the same numbers on
    // every machine; the invalid size in TearDown takes the setting back.
    void SetUp() override { GUI::SetScreenSizeForTests(QSize(1920, 1080)); }
    void TearDown() override { GUI::SetScreenSizeForTests(QSize()); }
    QString ini() const { return userFolder() + QStringLiteral("window.ini"); }
};

TEST_F(MainWindowState, WithoutWindowIniTheWindowTakes80PercentCentred) {
    QFile::remove(ini());
    auto w = makeWindow();
    // 80 % of 1920 is 1536 and of 1080 is 864. QRect::center() of the full screen is (1919 / 2,
    // 1079 / 2), that is (959, 539) in whole numbers; the tolerance of 1 below allows for
    // rounding.
    EXPECT_EQ(w->size(), QSize(1536, 864));
    const QPoint centre = w->frameGeometry().center();
    EXPECT_LE(std::abs(centre.x() - 959), 1);
    EXPECT_LE(std::abs(centre.y() - 539), 1);
    EXPECT_FALSE(w->showExifAct->isChecked());
    EXPECT_FALSE(w->showHistogramAct->isChecked());
    // The window has not been shown, so isVisible() would be false for both bars. isVisibleTo()
    // tells what would be seen once the window is.
    EXPECT_TRUE(w->toolBar->isVisibleTo(w.get()));
    EXPECT_FALSE(w->toolBarImage->isVisibleTo(w.get()));
    // Nothing remembered: the window opens maximised, and the 80 % stay its
    // normal size.
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainWindowState, APhotoOnTheCommandLineKeepsTheWindowState) {
    // The same state and size with a photo on the command line as without;
    // a remembered normal size is restored either way.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("hafen.png"));
    QImage picture(640, 560, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    ASSERT_TRUE(picture.save(photo));
    for (const bool remembered : {false, true}) {
        SCOPED_TRACE(remembered);
        QFile::remove(ini());
        if (remembered) {
            auto w = makeWindow();
            // A window without remembered settings opens maximised. It is set to normal first, so
            // that the saved state is a normal window of the size set next.
            w->setWindowState(Qt::WindowNoState);
            w->resize(1200, 760);
            w->SaveOrRestoreWindowState(true);
        }
        // The empty line comes first as the reference, then the photo. The check on the series
        // makes sure that the photo was really loaded, so the equal size is not due to a failed
        // load.
        for (const QString& line : {QString(), photo}) {
            auto w = makeWindow(line);
            EXPECT_EQ(w->Document().m_pSeries != nullptr, !line.isEmpty());
            EXPECT_EQ(w->windowState().testFlag(Qt::WindowMaximized), !remembered);
            EXPECT_EQ(w->size(), remembered ? QSize(1200, 760) : QSize(1536, 864));
        }
    }
    // The file lies in the home folder shared by these tests; left there, it would set the size of
    // the next window made.
    QFile::remove(ini());
}

TEST_F(MainWindowState, RoundTripRestoresTheCheckStates) {
    {
        auto w = makeWindow();
        w->showExifAct->setChecked(true);
        w->showHistogramAct->setChecked(true);
        w->compareWindowAct->setChecked(true);
        w->timelineWindowAct->setChecked(true);
        w->frameColorAct->setChecked(false);
        w->resize(1000, 700);
        // The argument true saves. The settings are read back without a call here, during the
        // construction of the next window.
        w->SaveOrRestoreWindowState(true);
    }
    QSettings stored(ini(), QSettings::IniFormat);
    // With the information and presets docks their sizes, with the preview
    // its extras button.
    EXPECT_EQ(stored.allKeys().size(), 13);
    EXPECT_TRUE(stored.contains(QStringLiteral("imagepreview/additional/checked")));
    EXPECT_TRUE(stored.value(QStringLiteral("exifact/checked")).toBool());
    auto w = makeWindow();
    EXPECT_TRUE(w->showExifAct->isChecked());
    EXPECT_TRUE(w->showHistogramAct->isChecked());
    // The first window checked just the tool-bar action, by setChecked(), which leaves the menu
    // action alone. Restoring has to bring both into step.
    EXPECT_TRUE(w->showHistogramMenuAct->isChecked());
    EXPECT_TRUE(w->compareWindowAct->isChecked());
    EXPECT_TRUE(w->timelineWindowAct->isChecked());
    EXPECT_FALSE(w->frameColorAct->isChecked());
    EXPECT_EQ(w->frameColorAct->text(), QStringLiteral("Rahmenfarbe: Graukarte"));  // toggled, so its slot ran
    EXPECT_EQ(w->size(), QSize(1000, 700));
    EXPECT_FALSE(w->showInfoAct->isChecked());
    // Closing the window writes the file too, with no temporary file left.
    QFile::remove(ini());
    w->close();
    EXPECT_TRUE(QFile::exists(ini()));
    // The pattern with the trailing star also matches names that a temporary or backup file beside
    // window.ini would have.
    EXPECT_EQ(QDir(userFolder()).entryList({QStringLiteral("window.ini*")}, QDir::Files),
              QStringList{QStringLiteral("window.ini")});
}

TEST_F(MainWindowState, PartialOrBadValuesChangeNothing) {
    QFile::remove(ini());
    // Made without a file, so it shows the default size. The checks below compare with it instead
    // of repeating the numbers.
    auto reference = makeWindow();
    const QSize size = reference->size();
    reference.reset();

    // A file with a single key: the other settings have to take their defaults, as if there were
    // no file.
    writeText(ini(), "[presetsdock]\nwidth=300\n");
    auto w = makeWindow();
    EXPECT_EQ(w->size(), size);
    EXPECT_FALSE(w->showExifAct->isChecked());
    EXPECT_FALSE(w->frameColorAct->isChecked());
    w.reset();

    // Each kind of bad value once: geometry and state that can't be decoded, a word in place of a
    // truth value, a negative and a far too large size. The last entry is good and must still be
    // read, so one bad value may not end the reading.
    writeText(ini(), "[window]\ngeometry=garbage\nstate=@ByteArray(xyz)\n[exifact]\nchecked=banana\n"
                     "[infodock]\nwidth=-4\nheight=99999999\n[comparewindowact]\nchecked=true\n");
    // The file is read while the window is built, so the capture has to begin before it.
    kftest::StdoutCapture capture;
    w = makeWindow();
    const QString log = capture.Text();
    EXPECT_TRUE(log.contains(QStringLiteral("window.ini: bad window geometry ignored"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("window.ini: bad value of exifact/checked ignored")));
    EXPECT_EQ(w->size(), size);
    EXPECT_FALSE(w->showExifAct->isChecked());
    EXPECT_TRUE(w->compareWindowAct->isChecked());  // good values still count
}

namespace {

// The post-processing dock's sliders a user sees: shown, and within the part
// of the dock's scroll area on show.
QList<HDRSlider*> slidersInView(HDRMainWindow* w) {
    // The list is empty when the dock has another type or is hidden. findChildren() goes through
    // the children in a fixed order, so two results can be compared directly as lists.
    QList<HDRSlider*> seen;
    auto* dock = qobject_cast<HDRDockWidget*>(w->m_pPostProcessingDockWidget);
    if (!dock || !dock->isVisible()) return seen;
    // The slider's rectangle is moved into the viewport's coordinates and has to lie wholly
    // inside. One scrolled up by 5 pixels starts at y = -5 there and does not count, although most
    // of it would show.
    QWidget* viewport = dock->m_pScrollArea->viewport();
    for (HDRSlider* s : dock->findChildren<HDRSlider*>())
        if (s->isVisible() && viewport->rect().contains(QRect(s->mapTo(viewport, QPoint(0, 0)), s->size()))) seen << s;
    return seen;
}

// Where a widget of the window stands on the screen, by the window's own
// geometry (which a move sets at once).
QRect onScreen(const QWidget* widget, const HDRMainWindow* w) {
    // mapTo() needs a widget that lies inside w. That holds for docked docks and their sliders; a
    // floating dock is a window of its own, and its geometry() or frameGeometry() is used instead.
    return QRect(w->geometry().topLeft() + widget->mapTo(w, QPoint(0, 0)), widget->size());
}

// The EXIF and histogram docks float, shown, at their default places: their
// right edges 40 pixels left of the post-processing dock (docked on the
// right), the EXIF dock 120 pixels below the window's top, the histogram 50
// pixels below the EXIF dock. No slider of the post-processing dock lies
// under them, and every one that was in view before is still.
void expectSideDocksBesideTheSliders(HDRMainWindow* w, const QList<HDRSlider*>& before) {
    QDockWidget* exif = w->m_pExifDock;
    QDockWidget* histogram = w->m_pHistogramDock;
    QDockWidget* sharpening = w->m_pPostProcessingDockWidget;
    // On failure this leaves just the helper, so the positions are not compared with those of a
    // hidden dock. The caller's test goes on.
    ASSERT_TRUE(sharpening->isVisible());
    EXPECT_FALSE(sharpening->isFloating());
    EXPECT_EQ(w->dockWidgetArea(sharpening), Qt::RightDockWidgetArea);
    const QRect right = onScreen(sharpening, w);
    for (QDockWidget* d : {exif, histogram}) {
        SCOPED_TRACE(d->objectName().toStdString());
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->isFloating());
        // Inside their frames, as the window is inside its own.
        EXPECT_EQ(d->geometry().right() + 1, right.left() - 40);
    }
    // Frame tops: the window's, the EXIF dock's, the histogram's.
    EXPECT_EQ(exif->pos().y(), w->pos().y() + 120);
    // pos() includes a window frame and height() does not, so the distance of 50 is counted from
    // the dock's top plus its inner height.
    EXPECT_EQ(histogram->pos().y(), exif->pos().y() + exif->height() + 50);
    const QList<HDRSlider*> after = slidersInView(w);
    EXPECT_FALSE(after.isEmpty());
    // The same sliders in the same order: the side docks may neither push one out of view nor
    // bring another in.
    EXPECT_EQ(after, before) << "sliders in view before: " << before.size() << ", with the docks: " << after.size();
    for (HDRSlider* s : after)
        for (QDockWidget* d : {exif, histogram})
            EXPECT_FALSE(onScreen(s, w).intersects(d->frameGeometry()))
                << s->objectName().toStdString() << " under " << d->objectName().toStdString();
}

// The window as the screen shows it: with its floating docks over it where
// they stand.
void shootWithFloatingDocks(HDRMainWindow* w, const QString& name) {
    // Grows to take in the floating docks, which may stand outside the window. Its top left corner
    // is then the origin of the picture: with the window at (100, 50) and a dock at (60, 80) the
    // origin is (60, 50), the window is drawn at (40, 0) and the dock at (0, 30).
    QRect all = w->frameGeometry();
    for (QDockWidget* d : w->findChildren<QDockWidget*>())
        if (d->isVisible() && d->isFloating()) all |= d->frameGeometry();
    QImage canvas(all.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.drawPixmap(w->pos() - all.topLeft(), w->grab());
    // A second pass after the window has been drawn, so the docks lie on top of it, as on the
    // screen.
    for (QDockWidget* d : w->findChildren<QDockWidget*>())
        if (d->isVisible() && d->isFloating()) painter.drawPixmap(d->pos() - all.topLeft(), d->grab());
    // Finishes the drawing before the image is saved.
    painter.end();
    const QString path = kftest::TestOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(canvas.save(path)) << path.toStdString();
}

// Gives an empty text when the picture can't be saved; the callers check for that. The file lasts
// as long as the caller's temporary folder.
QString writePhoto(const QTemporaryDir& dir) {
    const QString photo = dir.filePath(QStringLiteral("hafen.png"));
    QImage picture(640, 560, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    return picture.save(photo) ? photo : QString();
}

// trigger() switches over, so it is called just where the dock is still off; a dock that a
// restored layout already shows would be hidden by it. The events are processed so that the layout
// is settled before anything is measured.
void showSideDocks(HDRMainWindow* w) {
    for (QAction* a : {w->showExifAct, w->showHistogramAct})
        if (!a->isChecked()) a->trigger();
    QApplication::processEvents();
}

}  // namespace

// Showing the EXIF and histogram docks leaves the sharpening sliders in
// view: the two float beside the post-processing dock, with nothing
// remembered, after View > Reset windows, and after a restart.
TEST_F(MainWindowState, TheExifAndHistogramDocksFloatBesideTheSharpeningSliders) {
    // The screen the window system has: it keeps floating docks on it when
    // it restores them.
    GUI::SetScreenSizeForTests(QGuiApplication::primaryScreen()->size());
    QTemporaryDir dir;
    const QString photo = writePhoto(dir);
    ASSERT_FALSE(photo.isEmpty());
    QFile::remove(ini());
    // Declared outside the blocks, as it carries the place from the first window to the one after
    // the restart.
    QPoint exifMoved;
    {
        auto w = makeWindow(photo);
        kftest::ShowAndWait(w.get());
        // Taken before the side docks are shown; this is the reference for what they may not cover
        // or push away.
        const QList<HDRSlider*> before = slidersInView(w.get());
        {
            SCOPED_TRACE("nothing remembered");
            showSideDocks(w.get());
            expectSideDocksBesideTheSliders(w.get(), before);
            shootWithFloatingDocks(w.get(), QStringLiteral("mainwindow_side_docks"));
        }
        {
            // Docked under the post-processing dock by hand (as they once
            // opened), then View > Reset windows: floating again, beside the
            // sliders of the window's new size and place.
            for (QDockWidget* d : {w->m_pExifDock, w->m_pHistogramDock}) {
                w->addDockWidget(Qt::RightDockWidgetArea, d);
                d->setFloating(false);
            }
            QApplication::processEvents();
            // Makes sure that docking really costs sliders their room. Otherwise the reset below
            // would have nothing to repair, and its checks would say little.
            EXPECT_LT(slidersInView(w.get()).size(), before.size()) << "docked there, they take the sliders' room";
            w->restoreDefaultWindowStateAct->trigger();
            QApplication::processEvents();
            SCOPED_TRACE("after Reset windows");
            EXPECT_TRUE(w->showExifAct->isChecked());
            // The reset changes the window's size, so the list from the start is no longer a fair
            // reference and a fresh one is taken. Here the checks of the places and overlaps do
            // the work.
            expectSideDocksBesideTheSliders(w.get(), slidersInView(w.get()));
            shootWithFloatingDocks(w.get(), QStringLiteral("mainwindow_side_docks_reset"));
        }
        // The user moves the EXIF dock: a place of the user's is kept.
        exifMoved = w->m_pExifDock->pos() + QPoint(-60, 90);
        w->m_pExifDock->move(exifMoved);
        w->close();  // keeps window.ini
    }
    ASSERT_TRUE(QFile::exists(ini()));
    {
        // After a restart with a photo on the command line: the docks wait
        // for the window (alone on the screen they would come first), then
        // float where they stood.
        auto w = makeWindow(photo);
        EXPECT_TRUE(w->showExifAct->isChecked());
        EXPECT_FALSE(w->m_pExifDock->isVisible());
        EXPECT_FALSE(w->m_pHistogramDock->isVisible());
        kftest::ShowAndWait(w.get());
        QApplication::processEvents();
        SCOPED_TRACE("after a restart");
        EXPECT_TRUE(w->m_pExifDock->isVisible());
        EXPECT_TRUE(w->m_pHistogramDock->isFloating());
        EXPECT_EQ(w->m_pExifDock->pos(), exifMoved);
        const QList<HDRSlider*> inView = slidersInView(w.get());
        EXPECT_FALSE(inView.isEmpty());
        // Compared with the histogram dock alone: the EXIF dock stands where the user put it, and
        // that place is kept whatever it covers.
        for (HDRSlider* s : inView) EXPECT_FALSE(onScreen(s, w.get()).intersects(w->m_pHistogramDock->frameGeometry()));
        shootWithFloatingDocks(w.get(), QStringLiteral("mainwindow_side_docks_restart"));
    }
    QFile::remove(ini());
}

// Layouts of earlier versions: one that kept the EXIF, histogram and compare
// docks floating over the menu bar gives way to the default layout; one that
// had the EXIF and histogram docks under the post-processing dock keeps the
// rest, those two float beside the sliders again. The compare dock opens
// docked; floated by the user, it stays so.
TEST_F(MainWindowState, AnOlderLayoutGivesWay) {
    QTemporaryDir dir;
    const QString photo = writePhoto(dir);
    ASSERT_FALSE(photo.isEmpty());
    // One older layout: the version number its state is saved with, the log line expected on
    // reading it, and what is to become of the compare dock.
    struct SOlder {
        const char* name;
        int version;
        const char* log;
        bool compareFloating;  // after the restart: the user's choice kept
    };
    const SOlder layouts[] = {
        {"version 0: floating over the menu bar", 0, "window.ini: bad or older window state ignored", false},
        {"version 1: docked under the post-processing dock", 1,
         "window.ini: older window state, the EXIF and histogram docks float at their default places", true},
    };
    for (const SOlder& older : layouts) {
        SCOPED_TRACE(older.name);
        QFile::remove(ini());
        {
            auto w = makeWindow();
            if (older.version == 0) {
                for (QDockWidget* d : std::initializer_list<QDockWidget*>{w->m_pCompareDock, w->m_pExifDock, w->m_pHistogramDock})
                    d->setFloating(true);
            } else {
                for (QDockWidget* d : {w->m_pExifDock, w->m_pHistogramDock}) {
                    w->addDockWidget(Qt::RightDockWidgetArea, d);
                    d->setFloating(false);
                }
                // Floated by the user in this layout. It has to stay so after the restart, which
                // shows that the rest of the layout is kept while the EXIF and histogram docks are
                // moved.
                w->m_pCompareDock->setFloating(true);
            }
            // The number goes into the saved bytes, and QMainWindow::restoreState() accepts them
            // just when it is asked for the same number. That is how the window can tell an older
            // layout from its own.
            const QByteArray state = w->saveState(older.version);
            w->setWindowState(Qt::WindowNoState);
            w->resize(1100, 720);
            w->SaveOrRestoreWindowState(true);
            w.reset();
            QSettings stored(ini(), QSettings::IniFormat);
            // The file was written in the present form; this swaps the layout alone and keeps the
            // size of 1100 x 720. The window has ended before, so it can't write over the change,
            // and sync() puts it on disk before the next window reads it.
            stored.setValue(QStringLiteral("window/state"), state);
            stored.sync();
        }
        kftest::StdoutCapture capture;
        auto w = makeWindow(photo);
        EXPECT_TRUE(capture.Text().contains(QLatin1String(older.log))) << capture.Text().toStdString();
        EXPECT_EQ(w->size(), QSize(1100, 720));  // the geometry still counts
        kftest::ShowAndWait(w.get());
        const QList<HDRSlider*> before = slidersInView(w.get());
        showSideDocks(w.get());
        expectSideDocksBesideTheSliders(w.get(), before);
        // Version 0 is dropped as a whole, so the compare dock is docked again; version 1 keeps it
        // floating.
        EXPECT_EQ(w->m_pCompareDock->isFloating(), older.compareFloating);
    }
    // The compare dock opens docked inside the window, below the menu bar.
    QFile::remove(ini());
    {
        auto w = makeWindow(photo);
        kftest::ShowAndWait(w.get());
        w->compareWindowAct->trigger();
        QApplication::processEvents();
        QDockWidget* d = w->m_pCompareDock;
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->isFloating());
        EXPECT_NE(w->dockWidgetArea(d), Qt::NoDockWidgetArea);
        // geometry() of a docked dock is in the window's coordinates, the same as the menu bar's,
        // so the two can be compared directly.
        EXPECT_GE(d->geometry().top(), w->menuBar()->geometry().bottom());
        EXPECT_TRUE(w->rect().contains(d->geometry())) << d->geometry().x() << "," << d->geometry().y();
        // The user floats it: that choice is remembered.
        d->setFloating(true);
        w->SaveOrRestoreWindowState(true);
    }
    auto w = makeWindow();
    EXPECT_TRUE(w->m_pCompareDock->isFloating());
    QFile::remove(ini());
}

TEST(MainWindowStateSizes, HoverPreviewSize) {
    // The width is a third of the screen's and the height three quarters of that width, both cut
    // to whole numbers. 1366 gives 455 and then 341. For 2560 the width is 853 and the height 639,
    // not 640, because the height is taken from the width already cut.
    const std::tuple<int, int, int> cases[] = {{1920, 640, 480}, {1366, 455, 341}, {2560, 853, 639}, {0, 0, 0}};
    for (const auto& [screen, ew, eh] : cases) {
        // Starts at -1, so the row with screen width 0 shows that zeros are really written.
        int w = -1, h = -1;
        HDRMainWindow::HoverPreviewSizeForWidth(screen, w, h);
        EXPECT_EQ(w, ew) << screen;
        EXPECT_EQ(h, eh) << screen;
    }
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    auto window = makeWindow();
    int w = 0, h = 0;
    window->GetHoverPreviewSize(w, h);
    EXPECT_EQ(QSize(w, h), QSize(640, 480));
    GUI::SetScreenSizeForTests(QSize());
}

// ---- stages and full screen ----

class MainWindowStages : public ::testing::Test {
protected:
    void SetUp() override {
        w = makeWindow();
        // Stand-ins for the work docks of the features still to come.
        w->m_pExposureSeriesDock = new StandInDock(QStringLiteral("exposures"), w.get());
        // The window is the parent and deletes these docks with itself; the members are plain
        // pointers.
        w->m_pHDROperatorDock = new StandInDock(QStringLiteral("operators"), w.get());
        w->m_pPresetsDockWidget = new StandInDock(QStringLiteral("presets"), w.get());
        // The post-processing dock is the window's own.
        w->m_pExifDock = new StandInDock(QStringLiteral("exif"), w.get());
        // Runs after the pointers are exchanged, so the default layout is applied to the new
        // docks. The window is shown last.
        w->restoreDefaultWindowState();
        kftest::ShowAndWait(w.get());
    }
    // Asks whether the dock itself is hidden or shown within the window, whatever the state of the
    // window on the screen.
    bool shown(QWidget* d) const { return d->isVisibleTo(w.get()); }
    std::unique_ptr<HDRMainWindow> w;
};

TEST_F(MainWindowStages, DocksAndThePostProcessingActionFollowTheStage) {
    struct Row {
        int stage;
        bool exposure, operators, postProcessing, actionChecked;
    };
    const Row rows[] = {{1, true, true, false, false}, {2, true, true, false, false}, {3, false, false, true, true},
                        {4, false, false, true, true}, {7, false, false, false, false}, {0, false, false, false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stage);
        // The stages follow one another in the same window, so each row also has to undo the one
        // before: going from 2 to 3 hides two docks and shows the post-processing dock. The
        // presets dock is hidden in every row.
        w->ShowWorkflowDocks(r.stage);
        EXPECT_EQ(shown(w->m_pExposureSeriesDock), r.exposure);
        EXPECT_EQ(shown(w->m_pHDROperatorDock), r.operators);
        EXPECT_EQ(shown(w->m_pPostProcessingDockWidget), r.postProcessing);
        EXPECT_FALSE(shown(w->m_pPresetsDockWidget));
        EXPECT_EQ(w->postProcessingAct->isChecked(), r.actionChecked);
    }
    // A dock brought to the front switches the stage by its sender.
    w->ShowWorkflowDocks(1);
    // Emitted by hand in place of a click on the dock's tab. Stage 1 had the action unchecked, so
    // the check below shows that the signal alone changed the stage.
    emit w->m_pPostProcessingDockWidget->visibilityChanged(true);
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    // Absent docks: the others and the action still follow.
    delete static_cast<QObject*>(w->m_pExposureSeriesDock);
    // Cleared right after the deletion, since a null pointer is what tells the window that the
    // dock is absent.
    w->m_pExposureSeriesDock = nullptr;
    w->ShowWorkflowDocks(2);
    EXPECT_TRUE(shown(w->m_pHDROperatorDock));
    EXPECT_FALSE(w->postProcessingAct->isChecked());
}

TEST_F(MainWindowStages, FullScreenAndEscapeRestoreTheVisibility) {
    w->ShowWorkflowDocks(4);
    // Hidden by hand, so that leaving full screen has to bring back each dock's own state. Simply
    // showing everything again would fail the check at the end.
    w->m_pExifDock->hide();
    w->showFullscreenAct->setEnabled(true);
    // Starts out disabled. It is enabled first, so that full screen visibly switches it off and
    // Escape on again.
    w->postProcessingAct->setEnabled(true);
    w->showFullscreenAct->trigger();
    EXPECT_TRUE(w->isFullScreen());
    EXPECT_FALSE(shown(w->m_pPostProcessingDockWidget));
    EXPECT_FALSE(shown(w->toolBar));
    EXPECT_FALSE(w->postProcessingAct->isEnabled());
    EXPECT_FALSE(w->restoreDefaultWindowStateAct->isEnabled());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &escape);
    EXPECT_FALSE(w->isFullScreen());
    EXPECT_TRUE(shown(w->m_pPostProcessingDockWidget));
    EXPECT_FALSE(shown(w->m_pExifDock));
    EXPECT_TRUE(shown(w->toolBar));
    EXPECT_TRUE(w->postProcessingAct->isEnabled());
    EXPECT_TRUE(w->restoreDefaultWindowStateAct->isEnabled());
}

TEST_F(MainWindowStages, StartScreenHidesTheWorkDocks) {
    w->ShowWorkflowDocks(1);
    // Stage 1 does not stand for this dock, so it is shown separately; the start screen has to
    // hide it as well.
    w->m_pExifDock->show();
    w->ShowStartScreen();
    for (QWidget* d : {static_cast<QWidget*>(w->m_pExposureSeriesDock), static_cast<QWidget*>(w->m_pHDROperatorDock),
                       static_cast<QWidget*>(w->m_pPostProcessingDockWidget), static_cast<QWidget*>(w->m_pExifDock)})
        EXPECT_FALSE(shown(d)) << d->objectName().toStdString();
    EXPECT_EQ(w->Document().m_pStack, nullptr);
}

// ---- openers and screenshots ----

namespace {
// Runs the action; the modal window it opens is photographed and closed.
QImage openAndShoot(QAction* action, const QString& name) {
    QImage shot;
    // The action has to open a modal window: trigger() then returns after that window is closed.
    // The timer is therefore set first and fires in the modal window's own event loop, while the
    // captured locals still exist. Closing the window is what lets trigger() return.
    QTimer::singleShot(50, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Without a modal window the picture stays null, and the callers' checks on isNull()
        // report it.
        if (!modal) return;
        QCoreApplication::processEvents();
        shot = kftest::Screenshot(modal, name);
        modal->close();
    });
    action->trigger();
    return shot;
}
}  // namespace

TEST(MainWindowScreens, StartScreenMenusAndWindows) {
    kftest::ScopedTranslation english("en_GB");
    GUI::SetScreenSizeForTests(QSize(1280, 800));
    auto w = makeWindow();
    kftest::ShowAndWait(w.get());
    const QImage start = kftest::Screenshot(w.get(), QStringLiteral("mainwindow_start"));
    ASSERT_FALSE(start.isNull());
    // The dark theme: the window is dark on average (the start page's
    // picture in its middle has light parts).
    double grey = 0.0;
    for (int y = 0; y < start.height(); y += 4)
        for (int x = 0; x < start.width(); x += 4) grey += qGray(start.pixel(x, y));
    // Divides by the number of samples, one in four in each direction and rounded up: 800 rows
    // give 200 and 801 give 201. The limit is 90 on a scale to 255.
    EXPECT_LT(grey / (((start.height() + 3) / 4) * ((start.width() + 3) / 4)), 90.0);
    for (QMenu* m : {w->fileMenu, w->editMenu, w->viewMenu, w->extrasMenu, w->infoMenu}) {
        // popup() returns at once, unlike exec(), so the test can take the picture and close the
        // menu itself.
        m->popup(w->mapToGlobal(QPoint(10, 30)));
        QCoreApplication::processEvents();
        const QImage menu = kftest::Screenshot(m, QStringLiteral("mainwindow_menu_") + m->objectName());
        EXPECT_FALSE(menu.isNull());
        m->close();
    }
    w->viewMenu->popup(w->mapToGlobal(QPoint(10, 30)));
    w->styleMenu->popup(w->mapToGlobal(QPoint(200, 120)));
    QCoreApplication::processEvents();
    kftest::Screenshot(w->styleMenu, QStringLiteral("mainwindow_menu_styles"));
    w->styleMenu->close();
    w->viewMenu->close();

    kftest::StdoutCapture capture;
    EXPECT_FALSE(openAndShoot(w->aboutAct, QStringLiteral("mainwindow_about")).isNull());
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iAboutOpened")), 1);
    EXPECT_FALSE(openAndShoot(w->shortcutAct, QStringLiteral("mainwindow_shortcuts")).isNull());
    EXPECT_FALSE(openAndShoot(w->statisticAct, QStringLiteral("mainwindow_statistic")).isNull());
    GUI::SetScreenSizeForTests(QSize());
}

TEST(MainWindowScreens, HelpOpensThePdfOfTheLocale) {
    auto w = makeWindow();
    // Takes the address that help() opens, so the test can compare it. It has to exist before the
    // call.
    kftest::UrlRecorder urls;
    kftest::StdoutCapture capture;
    w->help();
    ASSERT_EQ(urls.urls.size(), 1);
    // The path is built from the current folder and the locale in the program settings, so the
    // test holds whatever language is set.
    const QString expected = QDir::currentPath() + QStringLiteral("/help/keenframehelp2_") +
                             CProgramSettings::Instance()->m_sLocale + QStringLiteral(".pdf");
    EXPECT_EQ(urls.urls.at(0).toLocalFile(), expected);
    EXPECT_TRUE(capture.Text().contains(QStringLiteral("Öffne: ") + expected));
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iHelpOpened")), 1);
}

// ---- tool bar and shortcuts ----

TEST(MainWindowToolBar, StartAndWorkingSetsAndMenuShortcuts) {
    auto w = makeWindow();
    // Lists the bar's content in order: "|" for a separator, "widget" for an entry without an
    // object name, and the action's name otherwise.
    auto entries = [&] {
        QStringList list;
        for (QAction* a : w->toolBar->actions())
            list << (a->isSeparator() ? QStringLiteral("|") : a->objectName().isEmpty() ? QStringLiteral("widget")
                                                                                          : a->objectName());
        return list;
    };
    EXPECT_EQ(entries(), (QStringList{"widget", "|", "exposureSeriesBrowseAct", "|", "historyShowAct", "|",
                                      "loadImageAct", "openProjectAct"}));
    EXPECT_EQ(w->toolBar->iconSize(), QSize(38, 38));
    // A disabled toggle keeps the user from hiding the main tool bar by it.
    EXPECT_FALSE(w->toolBar->toggleViewAction()->isEnabled());
    // Replaces the start set instead of adding to it: the "widget" entry in front and the image
    // loading are gone afterwards.
    w->FillMainToolBar(true);
    EXPECT_EQ(entries(), (QStringList{"newProjectAct", "|", "historyShowAct", "|", "saveProjectAct", "|",
                                      "postProcessingAct", "|", "saveResultImageAct", "|", "sendResultImageToAct", "|",
                                      "setUndoAct", "timelineWindowAct", "|", "compareWindowAct", "|",
                                      "showHistogramAct"}));
    // The installation's shortcut file gives the menu commands their keys;
    // an empty entry gives none.
    EXPECT_EQ(w->exitAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(w->showFullscreenAct->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(w->aboutAct->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
    // A view shortcut exists once the window it works on has its slot.
    EXPECT_EQ(w->zoomIn != nullptr,
              w->m_pImagePreview && w->m_pImagePreview->metaObject()->indexOfSlot("zoomInClicked()") >= 0);
    // The shortcut window lists the keys that were read.
    EXPECT_TRUE(w->m_pShortcutWindow->page().contains(HDRShortcutWindow::keyText(QKeySequence(QStringLiteral("Ctrl+Q")))));
}

// The window's end with its work docks shown and two of them tabbed: the
// docks are destroyed by the base classes after the window's own members,
// hiding on the way, and none of their signals may reach the window's slots
// then (the sanitizer pass of CI runs this under UBSan, which reports a slot
// of a half-destroyed window).
TEST(MainWindowDestruction, ShownAndTabbedDocksNoLongerReachTheWindow) {
    // The two stages show different docks: 1 the exposure and operator docks, 4 the
    // post-processing dock, which is one of the two tabbed below.
    for (const int stage : {1, 4}) {
        SCOPED_TRACE(stage);
        auto w = makeWindow();
        w->restoreDefaultWindowState();
        w->tabifyDockWidget(w->m_pPostProcessingDockWidget, w->m_pPresetsDockWidget);
        kftest::ShowAndWait(w.get());
        w->ShowWorkflowDocks(stage);
        // Lets the pending show and layout events run, so the docks are really on show when the
        // window ends.
        QCoreApplication::processEvents();
        // The step under test: a signal that still reached the window here would run a slot on an
        // object already partly destroyed. The check after it confirms that the window has signed
        // off.
        w.reset();
        EXPECT_EQ(HDRMainWindow::Instance(), nullptr);
    }
}

}  // namespace mainwindow_test
