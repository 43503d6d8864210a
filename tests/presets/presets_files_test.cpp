// The preset combine window, import, export, gallery and variants browser,
// and the presets shipped with the program.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTabWidget>
#include <QComboBox>

#include "core/mp_settings.h"
#include "gui/exposure_label.h"
#include "presets/preset_combine_window.h"
#include "presets/system_presets.h"
#include "presets_support.h"
#include "runtime/operator_registry.h"

using namespace kfpresettest;

namespace {

// The old file goes first because QSettings merges new keys into what a file already holds, so a
// key left out of the list could survive from an earlier write. The settings object writes to disk
// at the latest when it is destroyed on return, so callers can read or import the file at once.
void writeIni(const QString& path, const QList<QPair<QString, QVariant>>& keys) {
    QFile::remove(path);
    QSettings s(path, QSettings::IniFormat);
    for (const auto& k : keys) s.setValue(k.first, k.second);
}

// Returns paths relative to the folder, sorted because QDirIterator promises no order. The size
// plus one cuts off the folder and the slash after it, so the folder has to be passed without a
// trailing slash or each name would lose its first character.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(folder.size() + 1);
    out.sort();
    return out;
}

}  // namespace

// ---- combine window ----

TEST_F(PresetsTest, CombineWindowAddsBToAAndCleansUp) {
    StandardPresets();
    MakeDock();
    ShowDock();
    Tile(1)->SetSelected(true);
    HDRPresetCombineWindow window(main.get(), dock);
    window.show();
    // List A starts on the applied preset, list B on the first.
    EXPECT_EQ(window.ListA()->currentData().toInt(), 1);
    EXPECT_EQ(window.ListB()->currentData().toInt(), 0);
    EXPECT_EQ(window.ListA()->count(), 5);
    // A with A: A's operators twice.
    window.ListB()->setCurrentIndex(1);
    // The landscape preset on tile 1 has two operators, so A with A gives four: 0 and 1 from list
    // A, 2 and 3 from list B. Operators 0 and 2 are therefore the same first operator.
    CPostProcessing* result = window.ResultTile()->GetPostProcessing();
    ASSERT_EQ(result->m_vOperators.size(), 4);
    EXPECT_EQ(result->m_vOperators[0].Kernel, result->m_vOperators[2].Kernel);
    EXPECT_EQ(result->GetDisplayName(), QStringLiteral("Landschaft Weite + Landschaft Weite"));
    EXPECT_EQ(result->GetCategory(), QStringLiteral("user"));
    EXPECT_FALSE(window.ResultTile()->GetLabel()->pixmap().isNull());
    // The path is read while the window is still open, so that the checks after closing look for
    // the file that really was there.
    const QString path = window.ResultPath();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QFile::exists(HDRPresetCombineWindow::TempPathA()));
    window.ListB()->setCurrentIndex(3);
    kftest::Screenshot(&window, QStringLiteral("presets_combine_window"));
    // Escape: the result and both temporary files go.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the checks can follow without running an
    // event loop.
    QCoreApplication::sendEvent(&window, &esc);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(HDRPresetCombineWindow::TempPathA()));
    EXPECT_FALSE(QFile::exists(HDRPresetCombineWindow::TempPathB()));
    // Cancel and the close box do the same.
    for (int way = 0; way < 2; ++way) {
        window.show();
        // Each way of closing removes the result file, so the path is asked for again after every
        // show instead of reusing the earlier one.
        const QString p = window.ResultPath();
        EXPECT_TRUE(QFile::exists(p));
        if (way == 0) window.CancelButton()->click();
        else window.close();
        EXPECT_FALSE(QFile::exists(p));
        EXPECT_FALSE(QFile::exists(HDRPresetCombineWindow::TempPathB()));
    }
    // Confirm keeps only the result, with its own stamp, as a new tile.
    window.show();
    const QString kept = window.ResultPath();
    // The answer has to be in place before the click, since the name is asked for while the click
    // is being handled.
    dialogs.AnswerText(QStringLiteral("Kombi"));
    window.ConfirmButton()->click();
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(HDRPresetCombineWindow::TempPathA()));
    // Two user presets come from StandardPresets and the third is the confirmed result.
    EXPECT_EQ(filesBelow(user.path()).filter(QStringLiteral("keenframepp_vu_")).size(), 3);
    QSettings k(kept, QSettings::IniFormat);
    EXPECT_EQ(k.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Kombi"));
    EXPECT_NE(k.value(QStringLiteral("TimeStamp")).toInt(), 0);
    // Five standard presets plus the new one make six, so the new tile has index 5 and must also
    // be the selected one.
    ASSERT_EQ(dock->PresetCount(), 6);
    EXPECT_TRUE(Tile(5)->IsSelected());
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetCreated")), 1);
}

// ---- import and export ----

TEST_F(PresetsTest, CheckImportPresetCodes) {
    StandardPresets();
    MakeDock();
    QTemporaryDir in;
    // Builds a complete set of keys for version 1.19 with the given build and family. Build 2658
    // with family 11 is accepted, so one step up in either number is enough to make a preset
    // incompatible.
    const auto base = [](int build, int family) {
        return QList<QPair<QString, QVariant>>{{QStringLiteral("Category"), QStringLiteral("user")},
                                               {QStringLiteral("DisplayName"), QStringLiteral("X")},
                                               {QStringLiteral("TimeStamp"), 77},
                                               {QStringLiteral("VersionMajor"), 1},
                                               {QStringLiteral("VersionMinor"), 19},
                                               {QStringLiteral("VersionBuild"), build},
                                               {QStringLiteral("VersionFamily"), family}};
    };
    struct Row {
        const char* name;
        QList<QPair<QString, QVariant>> keys;
        int code;
    };
    // The list comes in by value, so dropping keys changes only this row's copy. Keys are matched
    // by their exact name.
    auto without = [](QList<QPair<QString, QVariant>> k, std::initializer_list<const char*> drop) {
        for (const char* d : drop) k.removeIf([&](const auto& p) { return p.first == QLatin1String(d); });
        return k;
    };
    // The rows with two faults fix the order of the checks. A missing category (3) wins over a
    // missing stamp (1), and so does a newer version (4). With VersionMinor gone, build 2659 gives
    // 0 instead of 4: an incomplete version does not count as newer. The last row has faultless
    // keys and gets its 6 from the file name alone.
    const Row rows[] = {
        {"ok.ini", base(2658, 11), 0},
        {"nostamp.ini", without(base(2658, 11), {"TimeStamp"}), 1},
        {"noname.ini", without(base(2658, 11), {"DisplayName"}), 2},
        {"nocategory.ini", without(base(2658, 11), {"Category"}), 3},
        {"nocategorynostamp.ini", without(base(2658, 11), {"Category", "TimeStamp"}), 3},
        {"newer.ini", base(2659, 11), 4},
        {"family.ini", base(2658, 12), 4},
        {"newernostamp.ini", without(base(2659, 11), {"TimeStamp"}), 4},
        {"noversion.ini", without(base(2659, 11), {"VersionMinor"}), 0},
        {"keenframepp_va_x.ini", base(2658, 11), 6},
    };
    for (const Row& r : rows) {
        const QString path = in.path() + QLatin1Char('/') + QLatin1String(r.name);
        writeIni(path, r.keys);
        EXPECT_EQ(dock->CheckImportPreset(path), r.code) << r.name;
    }
    // Already present: same stamp, name and category as a user preset.
    const QString same = in.path() + QStringLiteral("/same.ini");
    // The copy has a different file name, so code 5 can come only from the contents and not from a
    // name clash.
    QFile::copy(UserFile(QStringLiteral("keenframepp_vu_000000.ini")), same);
    EXPECT_EQ(dock->CheckImportPreset(same), 5);
}

TEST_F(PresetsTest, ImportReportsEverySectionAndImportsOnlyTheGoodOnes) {
    StandardPresets();
    MakeDock();
    ShowDock();
    QTemporaryDir in;
    const QString good = in.path() + QStringLiteral("/good.ini");
    // The stamp 4242 is a marker: the imported copy must no longer carry it.
    WritePreset(good, QStringLiteral("user"), QStringLiteral("Import"), 4242);
    const QString newer = in.path() + QStringLiteral("/newer.ini");
    writeIni(newer, {{QStringLiteral("Category"), QStringLiteral("user")}, {QStringLiteral("DisplayName"), QStringLiteral("N")},
                     {QStringLiteral("TimeStamp"), 1}, {QStringLiteral("VersionMajor"), 1},
                     {QStringLiteral("VersionMinor"), 19}, {QStringLiteral("VersionBuild"), 2659},
                     {QStringLiteral("VersionFamily"), 11}});
    // Only the display name is present, so category, stamp and version are all missing.
    const QString faulty = in.path() + QStringLiteral("/faulty.ini");
    writeIni(faulty, {{QStringLiteral("DisplayName"), QStringLiteral("F")}});
    const QString present = in.path() + QStringLiteral("/present.ini");
    QFile::copy(UserFile(QStringLiteral("keenframepp_vu_000001.ini")), present);
    // Both folders are set to different values, so the recorded request shows that the presets
    // folder takes precedence over the last used one.
    host.presetsPath = QStringLiteral("/presets/folder");
    host.lastDialogPath = QStringLiteral("/last");
    // One file for each outcome except the add-on section, which must then be absent from the
    // report instead of appearing empty.
    dialogs.AnswerOpenFiles({good, newer, faulty, present});
    dialogs.AnswerNo();  // the report's only button
    dock->importButtonClicked();
    EXPECT_EQ(dialogs.Requests()[0].value, QStringLiteral("/presets/folder"));
    const QString report = dock->LastImportReport();
    EXPECT_TRUE(report.startsWith(QStringLiteral("<font color=\"#5fbf5f\">Importierte Presets:<br/> - good.ini</font>")));
    EXPECT_TRUE(report.contains(QStringLiteral("Inkompatible Presets:<br/> -  newer.ini</font>")));
    EXPECT_TRUE(report.contains(QStringLiteral("Fehlerhafte Presets:<br/> - faulty.ini")));
    EXPECT_TRUE(report.contains(QStringLiteral("Bereits vorhandene Presets:<br/> - present.ini")));
    EXPECT_FALSE(report.contains(QStringLiteral("Addons")));
    ASSERT_EQ(dock->PresetCount(), 6);
    // Numbers 000000 and 000001 are taken by the standard user presets, so the import has to land
    // on 000002 without overwriting either.
    const QString imported = UserFile(QStringLiteral("keenframepp_vu_000002.ini"));
    ASSERT_TRUE(QFile::exists(imported));
    EXPECT_NE(QSettings(imported, QSettings::IniFormat).value(QStringLiteral("TimeStamp")).toInt(), 4242);
    // The copy keeps the source's other keys.
    EXPECT_EQ(QSettings(imported, QSettings::IniFormat).value(QStringLiteral("DisplayName")).toString(),
              QStringLiteral("Import"));
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetsImported")), 1);
    // The report box, as the user sees it.
    HDRMessageBox box(dock, QMessageBox::Information, QStringLiteral("Preset Import"), report, QString(),
                      QStringLiteral("Ok"));
    box.show();
    kftest::Screenshot(&box, QStringLiteral("presets_import_report"));
}

TEST_F(PresetsTest, ExportWritesAUserCopyWithAFreshStamp) {
    StandardPresets();
    MakeDock();
    QTemporaryDir out;
    // Nothing selected: nothing asked.
    dock->exportButtonClicked();
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // Tile 1 is a system preset of category landscape and tile 4 a user preset; both have to be
    // exported as category user. The highlights are reset in each pass so that just one tile is
    // selected.
    for (int t : {1, 4}) {
        dock->resetLabelHighlights();
        Tile(t)->SetSelected(true);
        const QString path = out.path() + QStringLiteral("/e%1.ini").arg(t);
        dialogs.AnswerSaveFile(path);
        dock->exportButtonClicked();
        QSettings s(path, QSettings::IniFormat);
        EXPECT_EQ(s.value(QStringLiteral("Category")).toString(), QStringLiteral("user"));
        EXPECT_NE(s.value(QStringLiteral("TimeStamp")).toInt(), Tile(t)->GetPostProcessing()->m_iTimeStamp);
        // The preset in the tile must keep its own file path. If the export changed it, later work
        // on the tile would go to the exported file.
        EXPECT_EQ(Tile(t)->GetPostProcessing()->GetFilePath().contains(QStringLiteral("/e")), false);
    }
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetsExported")), 2);
    // Without a presets folder in the options the chooser starts in the
    // last used folder.
    host.lastDialogPath = QStringLiteral("/last");
    // An empty path stands for a cancelled chooser. Tile 4 is still selected from the loop, so the
    // chooser does open, but the export count has to stay at 2.
    dialogs.AnswerSaveFile(QString());
    dock->exportButtonClicked();
    EXPECT_TRUE(dialogs.Requests().last().value.startsWith(QStringLiteral("/last/")));
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetsExported")), 2);
}

// ---- gallery ----

TEST_F(PresetsTest, GalleryWritesRowsOfFourAndStaysInsideItsFolder) {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a.ini")), QStringLiteral("natural"), QStringLiteral("A"), 1);
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_b.ini")), QStringLiteral("natural"), QStringLiteral("B"), 2);
    // The name holds a step to the parent folder and an HTML tag, so one preset tests both the
    // file names and the escaping in the page.
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_000000.ini")), QStringLiteral("user"), QStringLiteral("../x<b>"), 3);
    MakeDock();
    ShowDock();
    kftest::UrlRecorder urls;
    QTemporaryDir target;
    host.camera = QStringLiteral("EOS <R>");
    host.iso = 200;
    dialogs.AnswerFolder(target.path());
    dock->galleryButtonClicked();
    const QStringList files = filesBelow(target.path());
    // Three presets give four pictures, one more than there are presets, and the page has a cell
    // for each.
    EXPECT_EQ(files.filter(QStringLiteral(".jpg")).size(), 4);
    // The path is split so that only a whole component of two dots fails. A file name that merely
    // contains dots, such as the one checked next, is allowed.
    for (const QString& f : files) EXPECT_FALSE(f.split(QLatin1Char('/')).contains(QStringLiteral(".."))) << f.toStdString();
    EXPECT_EQ(files.filter(QStringLiteral("003_user .._x_b_.jpg")).size(), 1);
    EXPECT_EQ(host.written.size(), 4);
    // filesBelow sees only what lies inside the target, so a picture written elsewhere would go
    // unnoticed there. The host's own list of written paths covers that case.
    for (const QString& w : host.written) EXPECT_TRUE(w.startsWith(target.path() + QLatin1Char('/')));
    const QString page = dock->LastGalleryPage();
    EXPECT_EQ(page.count(QStringLiteral("<table ")), 1);
    EXPECT_EQ(page.count(QStringLiteral("<td ")), 4);
    EXPECT_FALSE(page.contains(QStringLiteral("x<b>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("EOS &lt;R&gt; - ISO 200")));
    EXPECT_TRUE(page.contains(QStringLiteral("images/Alle/")));
    ASSERT_EQ(urls.urls.size(), 1);
    EXPECT_TRUE(QFile::exists(urls.urls[0].toLocalFile()));
    EXPECT_TRUE(urls.urls[0].toLocalFile().endsWith(QStringLiteral("/Alle.html")));
    // The gallery has to leave the global preview generation mode at 0 when it is done.
    EXPECT_EQ(MP_UI_GetPreviewGenerationMode(), 0);

    // Five presets: two tables.
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_c.ini")), QStringLiteral("natural"), QStringLiteral("C"), 4);
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_d.ini")), QStringLiteral("natural"), QStringLiteral("D"), 5);
    // The dock is built anew so that it picks up the two presets just written. The pointer is
    // cleared because TearDown deletes whatever it holds.
    delete dock;
    dock = nullptr;
    MakeDock();
    ShowDock();
    dock->FilterButton(0)->click();
    QTemporaryDir second;
    dialogs.AnswerFolder(second.path());
    dock->galleryButtonClicked();
    // Five presets give six pictures, and at four to a row that makes one full table and a second
    // with two cells.
    EXPECT_EQ(dock->LastGalleryPage().count(QStringLiteral("<table ")), 2);
    EXPECT_EQ(filesBelow(second.path()).filter(QStringLiteral(".jpg")).size(), 6);
}

TEST_F(PresetsTest, GalleryCancelledFolderRestoresPreviewMode) {
    StandardPresets();
    MakeDock();
    // With the safety question on and preview mode off, Yes switches preview on (first toggle).
    // The empty folder then cancels the gallery, which has to switch it off again (second toggle).
    host.safety = true;
    host.preview = false;
    dialogs.AnswerYes();
    dialogs.AnswerFolder(QString());
    dock->galleryButtonClicked();
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Vorschaumodus?"));
    EXPECT_FALSE(host.preview);
    EXPECT_EQ(host.toggles, 2);
}

TEST(PresetsNamesTest, SafeFileNames) {
    // In the first row the leading dots are dropped, leaving "/x<b>", and then the slash and both
    // angle brackets each become an underscore: "_x_b_". Dots that are not at the front stay, as
    // in the gallery's "003_user .._x_b_.jpg". A name with nothing left becomes "preset", and long
    // names are cut to 100 characters.
    struct Row {
        QString in, out;
    } rows[] = {{QStringLiteral("../x<b>"), QStringLiteral("_x_b_")},
                {QStringLiteral("...hidden"), QStringLiteral("hidden")},
                {QStringLiteral("a/b\\c:d*e?f\"g|h"), QStringLiteral("a_b_c_d_e_f_g_h")},
                {QStringLiteral("tab\there"), QStringLiteral("tab_here")},
                {QStringLiteral(".."), QStringLiteral("preset")},
                {QString(300, QLatin1Char('x')), QString(100, QLatin1Char('x'))}};
    for (const Row& r : rows) EXPECT_EQ(HDRPresetsDockWidget::SafeFileName(r.in), r.out) << r.in.toStdString();
}

// ---- browser ----

TEST_F(PresetsTest, BrowserAppliesTheChoiceOrRestoresTheSelection) {
    StandardPresets();
    MakeDock();
    ShowDock();
    host.preview = false;
    Tile(2)->SetSelected(true);
    // The fake host hands this back as the browser's result: 0 and up is the index of the chosen
    // preset, while negative values are the two ways of leaving without a choice.
    host.browserResult = 3;
    dock->presetBrowserButtonClicked();
    EXPECT_EQ(host.browserImages, 5);
    EXPECT_EQ(host.browserStart, 2);
    EXPECT_EQ(host.browserNames.size(), 5);
    EXPECT_TRUE(Tile(3)->IsSelected());
    // FakeMain sets current only on a full run, never on a preview run, so this shows that the
    // preset was applied and not just highlighted.
    EXPECT_EQ(main->current, Tile(3)->GetPostProcessing());
    EXPECT_FALSE(host.preview);  // switched back

    // Closed without a choice: the previous selection comes back.
    host.browserResult = -1;
    dock->presetBrowserButtonClicked();
    // The browser now starts on 3 because the first round left tile 3 selected.
    EXPECT_EQ(host.browserStart, 3);
    EXPECT_TRUE(Tile(3)->IsSelected());
    EXPECT_EQ(main->current, Tile(3)->GetPostProcessing());

    // Cancelled: the last computed preset stays applied.
    host.browserResult = -2;
    dock->presetBrowserButtonClicked();
    // All five presets were computed in order, so the last one is tile 4.
    EXPECT_TRUE(Tile(4)->IsSelected());
}

TEST_F(PresetsTest, BrowserCapsAt512Presets) {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a.ini")), QStringLiteral("natural"), QStringLiteral("A"), 1);
    // One system preset and 515 user presets make 516, four above the cap. The zero-padded numbers
    // keep the file names in numeric order, and each preset gets its own stamp.
    for (int i = 0; i < 515; ++i)
        WritePreset(UserFile(QString::asprintf("keenframepp_vu_%06d.ini", i)), QStringLiteral("user"),
                    QStringLiteral("U%1").arg(i), 10 + i);
    MakeDock();
    ShowDock();
    // Without the pipeline FakeMain only does its bookkeeping, which keeps hundreds of presets
    // from being rendered.
    main->runPipeline = false;
    host.safety = true;
    dialogs.AnswerYes();
    dock->presetBrowserButtonClicked();
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Viele Bilder zur Berechnung"));
    EXPECT_EQ(host.browserImages, 512);
}

// ---- shipped presets ----

TEST(ShippedPresetsTest, EveryCategoryHasTwoPresetsOfKnownOperators) {
    // The folder is found through the compiled-in source path, so the test reads the presets in
    // the source tree whatever the current directory is.
    const QString folder = QStringLiteral(KF_SOURCE_DIR) + QStringLiteral("/data/settings/");
    const QStringList files = QDir(folder).entryList({QStringLiteral("keenframepp_v2_*.ini")}, QDir::Files);
    // Six categories with at least two presets each need at least 12 files. The check also stops
    // an empty folder from passing the loop below unnoticed.
    ASSERT_GE(files.size(), 12);
    QMap<QString, int> perCategory;
    const QStringList names = kfpresets::ShippedPresetNames();
    for (const QString& f : files) {
        CPostProcessing p;
        // LoadPreset takes no path of its own, so the file path has to be set before it.
        p.SetFilePath(folder + f);
        EXPECT_TRUE(p.LoadPreset()) << f.toStdString();
        EXPECT_GE(p.m_vOperators.size(), 1) << f.toStdString();
        for (const SPPOperator& op : p.m_vOperators)
            EXPECT_NE(kf::runtime::findFacts(op.Kernel.toStdString()), nullptr) << op.Kernel.toStdString();
        EXPECT_TRUE(names.contains(p.m_strDisplayName)) << p.m_strDisplayName.toStdString();
        EXPECT_TRUE(kfpresets::PresetCategoryKeys().contains(p.GetCategory()));
        EXPECT_GT(p.m_iTimeStamp, 0);
        ++perCategory[p.GetCategory()];
    }
    // value() gives 0 for a category that never came up, so a missing category fails here and is
    // named in the message.
    for (const char* c : {"natural", "surreal", "landscape", "architecture", "portrait", "artistic"})
        EXPECT_GE(perCategory.value(QLatin1String(c)), 2) << c;
}
